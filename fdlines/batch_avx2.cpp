// The four-lane batch of solve_batch (fdlines/batch.hpp) in the 256-bit
// registers of AVX2.  This file alone is compiled for AVX2 (and only on
// x86-64); the caller takes it only on a processor that has AVX2.  It
// includes no library header and calls no inline function of one (see
// fdlines/batch_kernel.hpp), so that no instruction of AVX2 reaches code
// that other files share.
#include "fdlines/batch_data.hpp"

#if defined(__AVX2__)
#include <immintrin.h>

#include "fdlines/batch_kernel.hpp"

namespace fdlines {

namespace {

/// The vector operations of four lanes of AVX2 for BatchKernel.
struct Avx2 {
    using V = __m256d;
    static constexpr int L = 4;
    static V zero() { return _mm256_setzero_pd(); }
    static V set1(double x) { return _mm256_set1_pd(x); }
    static V load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V add(V a, V b) { return _mm256_add_pd(a, b); }
    static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V div(V a, V b) { return _mm256_div_pd(a, b); }
    static V and_(V a, V b) { return _mm256_and_pd(a, b); }
    static V andnot(V a, V b) { return _mm256_andnot_pd(a, b); }  ///< ~a & b
    static V or_(V a, V b) { return _mm256_or_pd(a, b); }
    static V xor_(V a, V b) { return _mm256_xor_pd(a, b); }
    static V cmplt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static V cmpgt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static V cmpeq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static V cmpneq(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ); }
    static V cmpunord(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_UNORD_Q); }
    /// M ? A : B, lane by lane (M all bits set or none).
    static V blend(V m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
    static bool all(V m) { return _mm256_movemask_pd(m) == 15; }
    static bool bit(double x) {
        unsigned long long u = 0;
        __builtin_memcpy(&u, &x, sizeof u);
        return u != 0;
    }
    static double lane_mask(bool b) {
        const unsigned long long u = b ? ~0ULL : 0ULL;
        double x = 0.0;
        __builtin_memcpy(&x, &u, sizeof x);
        return x;
    }
};

}  // namespace

void solve_batch_avx2(const BatchData& d) { BatchKernel<Avx2>::solve(d); }

}  // namespace fdlines

#else

namespace fdlines {

// Without AVX2 in this build the caller never comes here; the lanes are
// left to the scalar path all the same.
void solve_batch_avx2(const BatchData& d) {
    for (int l = 0; l < d.lanes; ++l) d.status[l] = kLaneSolve;
}

}  // namespace fdlines

#endif
