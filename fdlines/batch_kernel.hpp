// The lane-by-lane dynamic matrix, factorisation and substitutions of
// solve_batch (fdlines/batch.hpp), written once over a set of vector
// operations T (two lanes of SSE2 in batch.cpp, four of AVX2 in
// batch_avx2.cpp).  Only those two files include it; everything here has
// internal linkage and calls no inline function of a library, so that the
// file compiled for AVX2 keeps its instructions to itself.
//
// Each lane repeats the operations of DYNMAT and COMSOL for its frequency in
// their order, with the same roundings: a - b, a + b, a * b and a / b of
// doubles are the same in every lane width, and no multiply and add are
// fused (the library is built with -ffp-contract=off).  What the vector
// code cannot take over bit for bit marks its lane for the scalar path:
//   - a complex product whose parts are both NaN, for which the compiler's
//     product takes the runtime's careful path: the NaN reaches the
//     solution, which is tested for NaN at the end;
//   - a division whose parts are not all zero or between 2^-200 and 2^200 in
//     magnitude, where the runtime's careful division may scale or reorder
//     (fdlines/cdiv.hpp): every numerator and pivot is tested;
//   - a pivot that is zero or fails COMSOL's stability test.
//
// The displacement transfer functions and spectra of the lanes follow
// DINORE and PRISPC for one wave direction without swell in the same way;
// a lane whose spectra hold a NaN has them formed again by the scalar path.
//
// Storage: complex entry e of a lane array at d + 2 L e, the L real parts
// then the L imaginary parts; pivot e at p + 3 L e: ratio, denominator and
// the mask of the lanes whose imaginary part is the larger.
#pragma once

#include "fdlines/batch_data.hpp"

namespace fdlines {
namespace {

template <class T>
struct BatchKernel {
    using V = typename T::V;
    static constexpr int L = T::L;
    static constexpr double kEps = 1.0e-6;  // COMSOL's stability bound, as FD1SEA passes it

    struct CV {
        V re, im;
    };
    struct Piv {
        V ratio, denom, imag_larger;
    };

    static CV get(const double* d, long e) { return {T::load(d + 2 * L * e), T::load(d + 2 * L * e + L)}; }
    static void put(double* d, long e, const CV& v) {
        T::store(d + 2 * L * e, v.re);
        T::store(d + 2 * L * e + L, v.im);
    }
    static Piv get_piv(const double* p, long e) {
        return {T::load(p + 3 * L * e), T::load(p + 3 * L * e + L), T::load(p + 3 * L * e + 2 * L)};
    }

    static V vabs(V v) { return T::andnot(T::set1(-0.0), v); }

    /// All bits set in the lanes where V is neither zero nor between 2^-200
    /// and 2^200 in magnitude (a NaN is left to the final test).
    static V out_of_range(V v) {
        const V a = vabs(v);
        return T::or_(T::and_(T::cmplt(a, T::set1(0x1p-200)), T::cmpneq(a, T::zero())),
                      T::cmpgt(a, T::set1(0x1p+200)));
    }

    /// The complex product with the compiler's formula.
    static CV mul(const CV& a, const CV& b) {
        return {T::sub(T::mul(a.re, b.re), T::mul(a.im, b.im)), T::add(T::mul(a.re, b.im), T::mul(a.im, b.re))};
    }

    /// The pivot D with what its divisions share (Divisor's constructor).
    static void make_pivot(double* p, long e, const CV& d, V& bad) {
        const V il = T::cmplt(vabs(d.re), vabs(d.im));
        const V num = T::blend(il, d.re, d.im), den = T::blend(il, d.im, d.re);
        const V ratio = T::div(num, den);
        T::store(p + 3 * L * e, ratio);
        T::store(p + 3 * L * e + L, T::add(T::mul(num, ratio), den));
        T::store(p + 3 * L * e + 2 * L, il);
        bad = T::or_(bad, T::or_(out_of_range(d.re), out_of_range(d.im)));
        bad = T::or_(bad, T::and_(T::cmpeq(d.re, T::zero()), T::cmpeq(d.im, T::zero())));
    }

    /// N / D with the formula of the runtime's division (Divisor::divide).
    static CV divide(const CV& n, const Piv& p, V& bad) {
        const V pr = T::mul(n.re, p.ratio), qr = T::mul(n.im, p.ratio);
        const V nx = T::blend(p.imag_larger, T::add(pr, n.im), T::add(qr, n.re));
        const V ny = T::blend(p.imag_larger, T::sub(qr, n.re), T::sub(n.im, pr));
        bad = T::or_(bad, T::or_(out_of_range(n.re), out_of_range(n.im)));
        return {T::div(nx, p.denom), T::div(ny, p.denom)};
    }

    /// COMSOL's stability test |dj| < eps |ajj|: the moduli are formed only
    /// where the bounds max(|re|, |im|) <= |z| <= |re| + |im| cannot settle it.
    static void stability(const CV& dj, const CV& ajj, V& bad) {
        const V ar = vabs(dj.re), ai = vabs(dj.im);
        const V lower = T::blend(T::cmplt(ar, ai), ai, ar);
        const V upper = T::add(vabs(ajj.re), vabs(ajj.im));
        const V settled = T::cmpgt(lower, T::mul(T::set1(2.0 * kEps), upper));
        if (T::all(settled)) return;
        double dr[L], di[L], jr[L], ji[L], st[L], out[L];
        T::store(dr, dj.re);
        T::store(di, dj.im);
        T::store(jr, ajj.re);
        T::store(ji, ajj.im);
        T::store(st, settled);
        for (int l = 0; l < L; ++l)
            out[l] = T::lane_mask(!T::bit(st[l]) && batch_modulus(dr[l], di[l]) < kEps * batch_modulus(jr[l], ji[l]));
        bad = T::or_(bad, T::load(out));
    }

    static int height(const int* sky, int j) { return sky[j - 1] - (j == 1 ? 0 : sky[j - 2]); }
    static long pos(const int* sky, int i, int j) { return sky[j - 1] - 1 - (j - i); }

    /// A = K - w^2 M - i w (CH + alpha M + beta K), as DYNMAT forms it.
    static void dynamic_matrix(const BatchData& d, double* a) {
        const V om = T::load(d.omega);
        const V w2 = T::mul(om, om), wa = T::mul(om, T::set1(d.alpha)), wb = T::mul(om, T::set1(d.beta));
        const V mw = T::xor_(om, T::set1(-0.0));  // -w
        // A lumped mass is not in the skyline: its entries take a zero mass.
        const double* mass = d.lumped ? nullptr : d.sysm;
        for (long i = 0; i < d.nsky; ++i) {
            const V ki = T::set1(d.sysk[i]), mi = mass != nullptr ? T::set1(mass[i]) : T::zero();
            put(a, i,
                {T::sub(ki, T::mul(w2, mi)), T::sub(T::sub(T::mul(mw, T::set1(d.ch[i])), T::mul(wa, mi)), T::mul(wb, ki))});
        }
        if (d.lumped)
            for (int j = 1; j <= d.neq; ++j) {
                const long p = d.msky[j - 1] - 1;
                const V mj = T::set1(d.sysm[j - 1]);
                CV v = get(a, p);
                v.re = T::sub(v.re, T::mul(w2, mj));
                v.im = T::sub(v.im, T::mul(wa, mj));
                put(a, p, v);
            }
    }

    /// COMSOL's factorisation A = U^T D U, lane by lane.  False for a profile
    /// that COMSOL refuses.
    static bool factorise(const int* sky, int neq, double* a, double* piv, V& bad) {
        make_pivot(piv, 0, get(a, 0), bad);
        for (int j = 2; j <= neq; ++j) {
            const int h = height(sky, j);
            if (h == 1) {
                make_pivot(piv, j - 1, get(a, pos(sky, j, j)), bad);
                continue;
            }
            const int r = j - h + 1;
            if (h < 1 || r < 1) return false;
            double* colj = a + 2 * L * pos(sky, r, j);  // rows r .. j of column j
            // The entries above the diagonal less their products with the
            // columns to the left, over the rows those columns share.
            for (int i = r + 1; i <= j - 1; ++i) {
                const int hi = height(sky, i) - 1, cnt = hi < i - r ? hi : i - r;
                if (cnt <= 0) continue;
                const double* x = a + 2 * L * pos(sky, i - cnt, i);
                const double* y = colj + 2 * L * (i - cnt - r);
                V sr = T::zero(), si = T::zero();
                for (int n = 0; n < cnt; ++n) {
                    const CV xn = get(x, n), yn = get(y, n);
                    sr = T::add(sr, T::sub(T::mul(xn.re, yn.re), T::mul(xn.im, yn.im)));
                    si = T::add(si, T::add(T::mul(xn.re, yn.im), T::mul(xn.im, yn.re)));
                }
                CV c = get(colj, i - r);
                c.re = T::sub(c.re, sr);
                c.im = T::sub(c.im, si);
                put(colj, i - r, c);
            }
            const CV ajj = get(colj, j - r);
            CV s{T::zero(), T::zero()};
            for (int i = r; i <= j - 1; ++i) {
                const CV g = get(colj, i - r);
                const CV t = divide(g, get_piv(piv, i - 1), bad);
                put(colj, i - r, t);
                const CV gt = mul(g, t);
                s.re = T::add(s.re, gt.re);
                s.im = T::add(s.im, gt.im);
            }
            const CV dj{T::sub(ajj.re, s.re), T::sub(ajj.im, s.im)};
            put(colj, j - r, dj);
            make_pivot(piv, j - 1, dj, bad);
            stability(dj, ajj, bad);
        }
        return true;
    }

    /// COMSOL's forward reduction and back substitution of one right-hand side.
    static void substitute(const int* sky, int neq, const double* a, const double* piv, double* b, V& bad) {
        for (int j = 2; j <= neq; ++j) {
            const int r = j - height(sky, j) + 1;
            const double* col = a + 2 * L * pos(sky, r, j);
            CV s{T::zero(), T::zero()};
            for (int i = r; i <= j - 1; ++i) {
                const CV t = mul(get(col, i - r), get(b, i - 1));
                s.re = T::add(s.re, t.re);
                s.im = T::add(s.im, t.im);
            }
            CV bj = get(b, j - 1);
            bj.re = T::sub(bj.re, s.re);
            bj.im = T::sub(bj.im, s.im);
            put(b, j - 1, bj);
        }
        for (int j = 1; j <= neq; ++j) put(b, j - 1, divide(get(b, j - 1), get_piv(piv, j - 1), bad));
        for (int j = neq; j >= 2; --j) {
            const int r = j - height(sky, j) + 1;
            const double* col = a + 2 * L * pos(sky, r, j);
            const CV bj = get(b, j - 1);
            for (int i = r; i <= j - 1; ++i) {
                const CV t = mul(get(col, i - r), bj);
                CV bi = get(b, i - 1);
                bi.re = T::sub(bi.re, t.re);
                bi.im = T::sub(bi.im, t.im);
                put(b, i - 1, bi);
            }
        }
    }

    static V nan_in(const CV& v) { return T::or_(T::cmpunord(v.re, v.re), T::cmpunord(v.im, v.im)); }
    static CV conj(const CV& v) { return {v.re, T::xor_(v.im, T::set1(-0.0))}; }

    /// A lane value from each lane's array P at offset K (a complex value).
    static CV gather(const double* const* p, long k) {
        double re[L], im[L];
        for (int l = 0; l < L; ++l) {
            re[l] = p[l][2 * k];
            im[l] = p[l][2 * k + 1];
        }
        return {T::load(re), T::load(im)};
    }

    /// DINORE: the displacement transfer functions of the lanes into Z,
    /// from the solution B and the prescribed motions: q x for an equation,
    /// q UP for a prescribed degree of freedom, 0 for one without either.
    static void displacements(const BatchData& d, const double* b, double* z) {
        const V q = T::set1(d.q);
        for (int i = 1; i <= d.ndof; ++i) {
            const int mq = d.mdofeq[i - 1];
            if (mq == 0) {
                put(z, i - 1, {T::zero(), T::zero()});
                continue;
            }
            const CV v = mq > 0 ? get(b, mq - 1) : gather(d.up, -mq - 1);
            put(z, i - 1, {T::mul(v.re, q), T::mul(v.im, q)});
        }
    }

    /// PRISPC with DIRINT for one direction without swell: per node the
    /// three autospectra and the real parts of the twelve cross spectra of
    /// the lanes (written for the lanes marked in WRITE); NaN marks its lane
    /// in BAD.
    static void node_spectra(const BatchData& d, const double* z, const bool* write, V& bad) {
        const V q = T::set1(d.q), qcs = T::set1(d.q * d.cs), qsn = T::set1(d.q * d.sn), S = T::load(d.spec);
        const V zero = T::zero();
        for (int n = 1; n <= d.nnod; ++n) {
            const int mdof = d.mpndof[n - 1];
            const CV X = get(z, mdof - 1), Y = get(z, mdof), Z = get(z, mdof + 1);
            const CV E = conj(gather(d.phase, n - 1));
            const CV PX = mul(X, E), PY = mul(Y, E), PZ = mul(Z, E);
            // The direction sums T(1..18), each from zero (T(7), T(8) and T(9)
            // only make the imaginary parts of three cross spectra, which are
            // printed, not used).
            const V t1 = T::add(zero, T::add(T::mul(X.re, X.re), T::mul(X.im, X.im)));
            const V t2 = T::add(zero, T::add(T::mul(Y.re, Y.re), T::mul(Y.im, Y.im)));
            const V t3 = T::add(zero, T::add(T::mul(Z.re, Z.re), T::mul(Z.im, Z.im)));
            const V t4 = T::add(zero, T::mul(qcs, PX.re));
            const V t5 = T::add(zero, T::mul(qsn, PY.re));
            const V t6 = T::sub(zero, T::mul(q, PZ.im));
            const V t10 = T::add(zero, T::mul(q, mul(X, conj(Z)).re));
            const V t11 = T::add(zero, T::mul(q, mul(Y, conj(Z)).re));
            const V t12 = T::add(zero, T::mul(q, mul(X, conj(Y)).re));
            const V t13 = T::sub(zero, T::mul(qcs, PZ.re));
            const V t14 = T::sub(zero, T::mul(qcs, PY.re));
            const V t15 = T::sub(zero, T::mul(qsn, PZ.re));
            const V t16 = T::sub(zero, T::mul(qsn, PX.re));
            const V t17 = T::add(zero, T::mul(q, PX.im));
            const V t18 = T::add(zero, T::mul(q, PY.im));
            // The spectra from zero: S T for each, the real ones with a zero
            // imaginary part.
            const V sa[3] = {T::add(zero, T::mul(S, t1)), T::add(zero, T::mul(S, t2)), T::add(zero, T::mul(S, t3))};
            const V cr[12] = {T::add(zero, T::mul(S, t4)),  T::add(zero, T::mul(S, t5)),  T::add(zero, T::mul(S, t6)),
                              T::add(zero, T::mul(S, t14)), T::add(zero, T::mul(S, t13)), T::add(zero, T::mul(S, t16)),
                              T::add(zero, T::mul(S, t15)), T::add(zero, T::mul(S, t17)), T::add(zero, T::mul(S, t18)),
                              T::add(zero, T::mul(S, t12)), T::add(zero, T::mul(S, t10)), T::add(zero, T::mul(S, t11))};
            // A product that the compiler's formula would have taken to the
            // runtime's careful path has both parts NaN, and one of them
            // reaches these values.
            V nan = T::zero();
            for (int k = 0; k < 3; ++k) nan = T::or_(nan, T::cmpunord(sa[k], sa[k]));
            for (int k = 0; k < 12; ++k) nan = T::or_(nan, T::cmpunord(cr[k], cr[k]));
            bad = T::or_(bad, nan);
            double a[3][L], r[12][L];
            for (int k = 0; k < 3; ++k) T::store(a[k], sa[k]);
            for (int k = 0; k < 12; ++k) T::store(r[k], cr[k]);
            for (int l = 0; l < d.lanes; ++l) {
                if (!write[l]) continue;
                double* au = d.sauto[l] + (n - 1);
                double* re = d.scr[l] + (n - 1) * d.scr_stride;
                for (int k = 0; k < 3; ++k) au[k * d.spectrum_stride] = a[k][l];
                for (int k = 0; k < 12; ++k) re[k] = r[k][l];
            }
        }
    }

    /// The L lanes of D (the lanes beyond d.lanes repeat the last one and
    /// are not written back).
    static void solve(const BatchData& d) {
        const long nrow = static_cast<long>(d.neq) * d.ndir;
        for (int l = 0; l < d.lanes; ++l) d.status[l] = kLaneSolve;
        if (d.neq < 1 || d.ndir < 1 || d.nsky < 1) return;  // COMSOL refuses it, and says so
        double* a = d.work;
        double* b = a + 2 * L * static_cast<long>(d.nsky);
        double* piv = b + 2 * L * nrow;
        double* z = piv + 3 * L * static_cast<long>(d.neq);
        dynamic_matrix(d, a);
        // The right-hand sides: 0 - B UP, part by part, as FD1SEA forms them.
        if (d.loads[0] == nullptr) {
            for (long i = 0; i < nrow; ++i) put(b, i, {T::zero(), T::zero()});
        } else {
            const double* src[L];
            for (int l = 0; l < L; ++l) src[l] = d.loads[l < d.lanes ? l : d.lanes - 1];
            for (long i = 0; i < nrow; ++i) {
                double re[L], im[L];
                for (int l = 0; l < L; ++l) {
                    re[l] = src[l][2 * i];
                    im[l] = src[l][2 * i + 1];
                }
                put(b, i, {T::sub(T::zero(), T::load(re)), T::sub(T::zero(), T::load(im))});
            }
        }
        V bad = T::zero();
        if (!factorise(d.msky, d.neq, a, piv, bad)) return;
        for (int k = 0; k < d.ndir; ++k) substitute(d.msky, d.neq, a, piv, b + 2 * L * static_cast<long>(k) * d.neq, bad);
        // A NaN in the solution: some product took, or would have taken, a
        // path of its own.
        for (long i = 0; i < nrow; ++i) {
            const CV v = get(b, i);
            bad = T::or_(bad, T::or_(T::cmpunord(v.re, v.re), T::cmpunord(v.im, v.im)));
        }
        double bl[L];
        T::store(bl, bad);
        bool solved[L] = {};
        for (int l = 0; l < d.lanes; ++l) {
            solved[l] = !T::bit(bl[l]);
            if (solved[l]) d.status[l] = kLaneSpectra;
        }
        if (d.spectra) {
            displacements(d, b, z);
            V sbad = T::zero();
            node_spectra(d, z, solved, sbad);
            double sl[L];
            T::store(sl, sbad);
            for (int l = 0; l < d.lanes; ++l) {
                if (!solved[l] || T::bit(sl[l])) continue;
                d.status[l] = kLaneDone;
                double* zl = d.zdisp[l];
                for (int i = 0; i < d.ndof; ++i) {
                    zl[2 * i] = z[2 * L * i + l];
                    zl[2 * i + 1] = z[2 * L * i + L + l];
                }
            }
        }
        // The solution of a lane whose displacements and spectra are left
        // to the caller.
        for (int l = 0; l < d.lanes; ++l) {
            if (d.status[l] != kLaneSpectra) continue;
            double* xl = d.x[l];
            for (long i = 0; i < nrow; ++i) {
                xl[2 * i] = b[2 * L * i + l];
                xl[2 * i + 1] = b[2 * L * i + L + l];
            }
        }
    }
};

}  // namespace
}  // namespace fdlines
