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

bool batch_avx2_built() { return true; }

void solve_batch_avx2(const BatchData& d) { BatchKernel<Avx2>::solve(d); }

void point_integrals_avx2(const PointIntegral& p, double* out) {
    // The twelve spectra four by four, each lane with the operations of its
    // own spectrum.
    const __m256d c1 = _mm256_set1_pd(1.0 - p.xi), xi = _mm256_set1_pd(p.xi), half = _mm256_set1_pd(0.5);
    __m256d sum[3] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
    __m256d prev[3] = {sum[0], sum[1], sum[2]};
    const double* att = p.att;
    for (int f = 0; f < p.nf; ++f, att += p.att_stride) {
        const double a = p.omega[f] * p.omega[f];
        const double gh = att[0] * a, gv = att[1] * a;
        const __m256d g[3] = {_mm256_setr_pd(gh, gh, gv, gh), _mm256_setr_pd(gh, gh, gh, gv),
                              _mm256_setr_pd(gv, a, a, a)};
        const double* x = p.sa + 12L * f;
        const double* y = p.sb + 12L * f;
        __m256d cur[3];
        for (int k = 0; k < 3; ++k)
            cur[k] = _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(c1, _mm256_loadu_pd(x + 4 * k)),
                                                 _mm256_mul_pd(xi, _mm256_loadu_pd(y + 4 * k))),
                                   g[k]);
        if (f > 0) {
            const __m256d d = _mm256_set1_pd(p.dom[f]);
            for (int k = 0; k < 3; ++k)
                sum[k] = _mm256_add_pd(sum[k], _mm256_mul_pd(_mm256_mul_pd(half, _mm256_add_pd(prev[k], cur[k])), d));
        }
        for (int k = 0; k < 3; ++k) prev[k] = cur[k];
    }
    for (int k = 0; k < 3; ++k) _mm256_storeu_pd(out + 4 * k, sum[k]);
}

}  // namespace fdlines

#else

namespace fdlines {

// Without AVX2 in this build the caller never comes here; the lanes are
// left to the scalar path all the same.
bool batch_avx2_built() { return false; }

void solve_batch_avx2(const BatchData& d) {
    for (int l = 0; l < d.lanes; ++l) d.status[l] = kLaneSolve;
}

void point_integrals_avx2(const PointIntegral&, double*) {}

}  // namespace fdlines

#endif
