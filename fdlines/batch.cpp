// The dynamic systems of several analysis frequencies solved side by side,
// one frequency per vector lane (fdlines/batch.hpp): the batch's data, the
// choice of the processor's registers (four lanes of AVX2 where the
// processor has them, else two of SSE2), and the two-lane operations.
#include "fdlines/batch.hpp"

#include <algorithm>
#include <complex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
#include "fdlines/batch_kernel.hpp"
#endif

namespace fdlines {

namespace {

#if defined(__SSE2__)
/// The vector operations of two lanes of SSE2 for BatchKernel.
struct Sse2 {
    using V = __m128d;
    static constexpr int L = 2;
    static V zero() { return _mm_setzero_pd(); }
    static V set1(double x) { return _mm_set1_pd(x); }
    static V load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, V v) { _mm_storeu_pd(p, v); }
    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V div(V a, V b) { return _mm_div_pd(a, b); }
    static V and_(V a, V b) { return _mm_and_pd(a, b); }
    static V andnot(V a, V b) { return _mm_andnot_pd(a, b); }  ///< ~a & b
    static V or_(V a, V b) { return _mm_or_pd(a, b); }
    static V xor_(V a, V b) { return _mm_xor_pd(a, b); }
    static V cmplt(V a, V b) { return _mm_cmplt_pd(a, b); }
    static V cmpgt(V a, V b) { return _mm_cmpgt_pd(a, b); }
    static V cmpeq(V a, V b) { return _mm_cmpeq_pd(a, b); }
    static V cmpneq(V a, V b) { return _mm_cmpneq_pd(a, b); }
    static V cmpunord(V a, V b) { return _mm_cmpunord_pd(a, b); }
    /// M ? A : B, lane by lane (M all bits set or none).
    static V blend(V m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
    // movemask gathers the sign bit of each lane, so 3 means that both lanes are set.
    static bool all(V m) { return _mm_movemask_pd(m) == 3; }
    // Looks at the bit pattern and not the value: a lane with all bits set is a NaN as a double,
    // and -0.0 counts as set here though it compares equal to zero.
    static bool bit(double x) {
        unsigned long long u = 0;
        __builtin_memcpy(&u, &x, sizeof u);
        return u != 0;
    }
    // Builds the same all-ones or all-zeros lane that the comparisons give, so that a scalar
    // decision can be stored among doubles and later loaded as a mask for blend.
    static double lane_mask(bool b) {
        const unsigned long long u = b ? ~0ULL : 0ULL;
        double x = 0.0;
        __builtin_memcpy(&x, &u, sizeof x);
        return x;
    }
};
#endif

}  // namespace

bool batch_avx2_available() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // Both tests are needed: in a build without AVX2 the AVX2 entry points are stubs, and
    // point_integrals_avx2 would leave its output unwritten.
    return batch_avx2_built() && __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

void solve_batch_sse2(const BatchData& d) {
#if defined(__SSE2__)
    // Two lanes at a time; the lanes beyond the batch's repeat its last.
    for (int l0 = 0; l0 < d.lanes; l0 += Sse2::L) {
        // The copy keeps the shared matrices and the same work pointer, so the pairs must run one
        // after the other; only the per-lane entries and the status pointer are moved.
        BatchData h = d;
        // With three lanes the first pass solves two and the second solves one.
        h.lanes = std::min(Sse2::L, d.lanes - l0);
        for (int l = 0; l < kBatch; ++l) {
            // For three lanes and l0 = 2 every k is 2, so the unused second lane works on valid
            // data instead of reading past the batch.
            const int k = std::min(l0 + l, d.lanes - 1);
            h.omega[l] = d.omega[k];
            h.loads[l] = d.loads[k];
            h.x[l] = d.x[k];
            h.spec[l] = d.spec[k];
            h.up[l] = d.up[k];
            h.phase[l] = d.phase[k];
            h.zdisp[l] = d.zdisp[k];
            h.sauto[l] = d.sauto[k];
            h.scr[l] = d.scr[k];
        }
        // The kernel counts its lanes from zero, so the status pointer moves along with the pair.
        h.status = d.status + l0;
        BatchKernel<Sse2>::solve(h);
    }
#else
    for (int l = 0; l < d.lanes; ++l) d.status[l] = kLaneSolve;
#endif
}

void point_integrals(const PointIntegral& p, double* out) {
    if (batch_avx2_available()) point_integrals_avx2(p, out);
    else point_integrals_pairs(p, out);
}

// Integrates twelve spectra over frequency by the trapezoidal rule and writes twelve doubles to
// OUT. The order of operations matches point_integrals_avx2, so keep the two in step.
void point_integrals_pairs(const PointIntegral& p, double* out) {
    // The twelve spectra two by two, each lane with the operations of its
    // own spectrum.
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));
    // The copy through memcpy allows input that is not aligned to a vector.
    auto at = [](const double* q) {
        Pair v;
        __builtin_memcpy(&v, q, sizeof v);
        return v;
    };
    // Linear interpolation between the spectra at SA and SB: xi = 0 gives SA, xi = 1 gives SB, and
    // xi = 0.25 takes three quarters of SA.
    const double c1 = 1.0 - p.xi;
    const Pair c1v = {c1, c1}, xiv = {p.xi, p.xi}, half = {0.5, 0.5};
    Pair sum[6] = {}, prev[6] = {};
    const double* att = p.att;
    for (int f = 0; f < p.nf; ++f, att += p.att_stride) {
        const double a = p.omega[f] * p.omega[f];
        const double gh = att[0] * a, gv = att[1] * a;
        // One weight per spectrum, in storage order: gh, gh, gv, gh, gh, gh, gh, gv, gv, a, a, a.
        // The AVX2 version holds the same sequence cut into fours.
        const Pair g[6] = {{gh, gh}, {gv, gh}, {gh, gh}, {gh, gv}, {gv, a}, {a, a}};
        const double* x = p.sa + 12L * f;
        const double* y = p.sb + 12L * f;
        Pair cur[6];
        for (int k = 0; k < 6; ++k) cur[k] = (c1v * at(x + 2 * k) + xiv * at(y + 2 * k)) * g[k];
        // The first frequency only fills prev, so dom[0] is never read, and fewer than two
        // frequencies give zero integrals.
        if (f > 0) {
            const Pair dv = {p.dom[f], p.dom[f]};
            for (int k = 0; k < 6; ++k) sum[k] += half * (prev[k] + cur[k]) * dv;
        }
        for (int k = 0; k < 6; ++k) prev[k] = cur[k];
    }
    __builtin_memcpy(out, sum, sizeof sum);
}

// Counts doubles for all kBatch lanes, with negative sizes taken as zero. For neq = 100, ndir = 1,
// nsky = 1000 and ndof = 120 each lane takes 2 * 1220 + 3 * 100 = 2740. The products are formed in
// long so that they don't overflow an int.
long batch_work_size(int neq, int ndir, int nsky, int ndof) {
    const long e = std::max(neq, 0), r = e * std::max(ndir, 0), k = std::max(nsky, 0), f = std::max(ndof, 0);
    return 2L * kBatch * (k + r + f) + 3L * kBatch * e;
}

// Defined out of line, so that code compiled for AVX2 can call it without instantiating the
// library's inline functions itself.
double batch_modulus(double re, double im) { return std::abs(std::complex<double>(re, im)); }

void solve_batch(const FdModel& m, SeaWork& w, std::span<const double> omega, std::span<const double> wspec, int f0,
                 int nl, const std::complex<double>* loads, std::complex<double>* x, int* status,
                 std::vector<double>& work, bool two_lanes) {
    nl = std::clamp(nl, 0, kBatch);
    // Set before the early return below, so that a batch that cannot be attempted still tells the
    // caller to solve each of its frequencies.
    std::fill(status, status + nl, static_cast<int>(kLaneSolve));
    const long nrow = static_cast<long>(w.neq) * w.ndir;
    if (nl < 1 || !m.sysk.allocated() || !m.sysm.allocated()) return;
    // Must come before work.data() is taken, since growing the vector can move it. Values from an
    // earlier batch may remain in it.
    work.resize(static_cast<std::size_t>(batch_work_size(w.neq, w.ndir, w.nsky, w.ndof)));
    BatchData d;
    d.neq = w.neq;
    d.ndir = w.ndir;
    d.nsky = w.nsky;
    d.lumped = m.IFDSOL.mass_switch == 0;
    d.alpha = m.RFDSOL.alpha;
    d.beta = m.RFDSOL.beta;
    d.sysk = m.sysk.data();
    d.sysm = m.sysm.data();
    d.ch = w.ch.data();
    d.msky = m.MSKY.data();
    d.work = work.data();
    // The displacement transfer functions and spectra go with the batch for
    // one wave direction without swell (as the set-up makes the sea).
    const FdSolution& sol = m.IFDSOL;
    // All lanes share this one choice. The size tests make sure that the node and
    // degree-of-freedom tables cover what the spectra will index.
    d.spectra = w.ndir == 1 && sol.ndir_wind == 1 && sol.nresp_wind == 1 && sol.nresp_swell == 0 &&
                m.MPNDOF.size() >= static_cast<std::size_t>(w.nnod) && w.ndof == m.ndof();
    d.ndof = w.ndof;
    d.nnod = w.nnod;
    d.mdofeq = m.MDOFEQ.data();
    d.mpndof = m.MPNDOF.data();
    d.q = w.dirq(1);
    d.cs = w.dircs(1);
    d.sn = w.dirsn(1);
    // The per-frequency offsets below step within one block of nnod values by nfreq frequencies;
    // this stride leads from one such block to the next.
    d.spectrum_stride = static_cast<long>(w.nnod) * w.nfreq;
    d.scr_stride = 12L * w.nfreq;
    // The lanes beyond NL repeat the last frequency.
    d.lanes = nl;
    for (int l = 0; l < kBatch; ++l) {
        // For f0 = 5 and nl = 2 the lanes take frequencies 5, 6, 6 and so on, and the repeated
        // lanes also share the output pointers of the last one.
        const int k = std::min(l, nl - 1);
        const long f = f0 + k;  // 1-based frequency
        d.omega[l] = omega[static_cast<std::size_t>(f - 1)];
        // LOADS is indexed from the first frequency of the analysis, whereas X below starts at the
        // first frequency of the batch. The casts rely on std::complex being laid out as a real
        // part followed by an imaginary part.
        d.loads[l] = w.npres > 0 ? reinterpret_cast<const double*>(loads + (f - 1) * nrow) : nullptr;
        d.x[l] = reinterpret_cast<double*>(x + static_cast<long>(k) * nrow);
        // Without spectra the remaining per-lane pointers are not set here, so they may be used
        // only when d.spectra holds.
        if (!d.spectra) continue;
        d.spec[l] = wspec[static_cast<std::size_t>(f - 1)];
        d.up[l] = w.up.data() + 2L * w.npres * (f - 1);
        d.phase[l] = w.nodeph.data() + 2L * w.nnod * (f - 1);
        d.zdisp[l] = w.zdisp.data() + 2L * w.ndof * (f - 1);
        d.sauto[l] = w.sauto.data() + static_cast<long>(w.nnod) * (f - 1);
        d.scr[l] = w.scr.data() + 12L * (f - 1);
    }
    d.status = status;
    // The two-lane path also serves processors without AVX2, and in a build without SSE2 it hands
    // every lane back through STATUS.
    if (!two_lanes && batch_avx2_available()) solve_batch_avx2(d);
    else solve_batch_sse2(d);
}

}  // namespace fdlines
