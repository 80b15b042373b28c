// The solution of one sea state: the linearisation passes of FD1SEA, each a
// complex solution per frequency (DYNMAT, wave loads, prescribed motions,
// COMSOL), the displacement spectra (DINORE, PRISPC), their integration into
// the line-velocity statistics (RESVA2), the relinearisation and the
// convergence test (CONTES); the drag damping (HYDAMP), the element wave
// loads (WAVELD) and the water-particle velocity statistics (PARVAR).
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "fdlines/batch.hpp"
#include "fdlines/matlib.hpp"
#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "platform/fio.hpp"

namespace fdlines {

namespace fio = plat::fio;
using cplx = std::complex<double>;

namespace {

// Complex arrays are stored as real ones with real and imaginary parts side by side, and both k
// and the array count from 1: k = 1 is elements 1 and 2, k = 3 is elements 5 and 6. The index
// helpers below return this k, not the position in the real array.
inline cplx getc(const plat::Array1<double>& a, long k) { return {a(2 * k - 1), a(2 * k)}; }
inline void setc(plat::Array1<double>& a, long k, cplx v) {
    a(2 * k - 1) = v.real();
    a(2 * k) = v.imag();
}
/// Complex index of ZDISP(i, d, f).
inline long zidx(const SeaWork& w, int i, int d, int f) {
    // The freedom runs fastest, then the direction, then the frequency, all from 1. With ndof = 6
    // and ndir = 2, freedom 1 of direction 2 at frequency 1 has index 7, that is real elements 13
    // and 14. The cast to long comes before the products, so that they are not formed in int.
    return i + static_cast<long>(w.ndof) * ((d - 1) + static_cast<long>(w.ndir) * (f - 1));
}
/// Complex index of UP(d, p, f).
inline long upidx(const SeaWork& w, int d, int p, int f) {
    return d + static_cast<long>(w.ndir) * ((p - 1) + static_cast<long>(w.npres) * (f - 1));
}
// Two attenuation factors per integration point and frequency: k = 1 goes with the horizontal
// terms, k = 2 with the vertical ones. RESVA2 steps through this array with a raw pointer and a
// stride of 2 nip per frequency, so a change of layout here must be made there too.
inline double& att(SeaWork& w, int p, int f, int k) {
    return w.att(2L * ((p - 1) + static_cast<long>(w.nip) * (f - 1)) + k);
}
/// Complex index of the cross-spectral density CS_k(n, f).
inline long csidx(const SeaWork& w, int n, int f, int k) {
    // Whole spectra follow one another, nnod * nfreq values apart. PRISPC uses that distance as a
    // pointer stride when it stores them, so the order of the indices cannot be changed here
    // alone.
    return n + static_cast<long>(w.nnod) * ((f - 1) + static_cast<long>(w.nfreq) * (k - 1));
}
/// The wave phase factor of node N for direction D at frequency F (node_phases).
inline cplx node_phase(const SeaWork& w, int n, int d, int f) {
    return getc(w.nodeph, n + static_cast<long>(w.nnod) * ((d - 1) + static_cast<long>(w.ndir) * (f - 1)));
}
// The same layout as csidx, with real values; k = 1, 2, 3 are the x, y and z displacement spectra.
// Since the node runs fastest, the spectrum of one node over the frequencies is not contiguous.
inline double& sauto(SeaWork& w, int n, int f, int k) {
    return w.sauto(n + static_cast<long>(w.nnod) * ((f - 1) + static_cast<long>(w.nfreq) * (k - 1)));
}

// Applies the 3 by 3 matrix t, read as consecutive triples, to both halves of v in place, one half
// per element end. The result is gathered in r first, because each new component still needs the
// old values of the other two.
void TRVEC6T(double* v, const double* t) {
    for (int h = 0; h < 2; ++h) {
        double* x = v + 3 * h;
        double r[3];
        for (int i = 0; i < 3; ++i) r[i] = t[3 * i] * x[0] + t[3 * i + 1] * x[1] + t[3 * i + 2] * x[2];
        for (int i = 0; i < 3; ++i) x[i] = r[i];
    }
}

// Spreads an element matrix with nl freedoms over one with n, of which the first na belong to the
// first end. The four blocks of size nl / 2 go to the leading freedoms of the two ends, and the
// rest stays zero. With nl = 6, na = 6 and n = 12, entry (3, 3) moves to (6, 6), counted from 0,
// and freedoms 3 to 5 and 9 to 11 get nothing.
void EXPEM6(int na, int nl, int n, const double* el, double* em) {
    const int h = nl / 2;
    std::fill(em, em + static_cast<long>(n) * n, 0.0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < h; ++i) {
            em[j * n + i] = el[j * nl + i];
            em[j * n + na + i] = el[j * nl + h + i];
            em[(na + j) * n + i] = el[(h + j) * nl + i];
            em[(na + j) * n + na + i] = el[(h + j) * nl + h + i];
        }
}

/// The 7300 report of a failed solution at a frequency.
void fail7300(int iter, int f, int iw, int& ierr) {
    // A negative code from the failing step is passed on unchanged; a zero or positive one becomes
    // -1, so the caller of FD1SEA sees a negative value after this report.
    if (ierr >= 0) ierr = -1;
    ERRLAB("FD1SEA", 7300, iw, ierr);
    fio::write(iw, "(7X,A,I4)", "Iteration no ", iter);
    fio::write(iw, "(7X,A,I4)", "Frequency no  ", f);
}

}  // namespace

// Fills six blocks of nip values in pvar: the x, y and z variances, the x-y covariance, and two
// blocks of zeros. The frequency integral is taken first, per point and sea system; the spreading
// over directions is then applied as factors common to all points, which works because the
// attenuation does not depend on the direction.
void PARVAR(int iprint, FdModel& m, SeaWork& w, std::span<const double> omega, std::span<const double> wspec, int wavekin,
            int iw, int& ierr) {
    ierr = 0;
    const int nip = w.nip, nfreq = w.nfreq;
    // Cleared before the early return, so without wave kinematics the water is at rest for
    // whatever reads pvar afterwards.
    w.pvar.fill(0.0);
    if (wavekin == 0) return;
    std::vector<double> w1(nfreq), w2(nfreq);
    const bool swell = m.IFDSOL.nresp_swell > 0;
    for (int p = 1; p <= nip; ++p) {
        // A point with positive zp is out of the water: it keeps the zero variance set above.
        // HYDAMP and WAVELD leave out the same points.
        if (w.zp(p) > 0.0) continue;
        for (int f = 1; f <= nfreq; ++f) {
            // The frequency times the attenuation is the velocity amplitude per unit wave
            // amplitude; its square turns the wave spectrum into a velocity spectrum. With omega =
            // 0.5 and attenuation 0.8, h = 0.4, and a spectral value of 10 becomes 1.6. The swell
            // spectrum is the second run of nfreq values in wspec.
            const double h = omega[f - 1] * att(w, p, f, 1);
            w1[f - 1] = wspec[f - 1] * h * h;
            w2[f - 1] = swell ? wspec[nfreq + f - 1] * h * h : 0.0;
        }
        double v1 = 0.0, v2 = 0.0;
        int e = 0;
        INTSP(w1, omega, v1, 1, nfreq, iw, e);
        if (swell) INTSP(w2, omega, v2, 1, nfreq, iw, e);
        // The first two blocks serve for a while as storage for the wind sea and swell integrals.
        // The last loop over the points replaces them with the x and y variances.
        w.pvar(p) = v1;
        w.pvar(nip + p) = v2;
    }
    double c1 = 0, s1 = 0, x1 = 0, c2 = 0, s2 = 0, x2 = 0;
    // Weighted sums of cos², sin² and sin cos over the directions. The wind sea has directions 1
    // to ndir_wind and the swell the ones after it, so each system gets its own three factors.
    for (int i = 1; i <= m.IFDSOL.ndir_wind; ++i) {
        const double cs = std::cos(w.dirang(i)), sn = std::sin(w.dirang(i));
        c1 += w.dirwgt(i) * cs * cs;
        s1 += w.dirwgt(i) * sn * sn;
        x1 += w.dirwgt(i) * sn * cs;
    }
    if (swell)
        for (int i = m.IFDSOL.ndir_wind + 1; i <= m.IFDSOL.ndir; ++i) {
            const double cs = std::cos(w.dirang(i)), sn = std::sin(w.dirang(i));
            c2 += w.dirwgt(i) * cs * cs;
            s2 += w.dirwgt(i) * sn * sn;
            x2 += w.dirwgt(i) * sn * cs;
        }
    // cos² and sin² add up to 1, so the two factors of a system add up to the sum of its weights.
    // Neither can pass 1 while non-negative weights add up to at most 1, and a larger value
    // therefore points to wrong direction weights.
    if (c1 > 1.0 || s1 > 1.0 || c2 > 1.0 || s2 > 1.0) {
        ierr = -2;
        ERRLAB("PARVAR", 900, iw, ierr);
        fio::write(iw, "(7X,A)", " *** DIRECTIONAL INTEGRAL GREATER THAN 1.");
        fio::write(iw, "(/)");
        return;
    }
    for (int p = 1; p <= nip; ++p) {
        // Both integrals are read before their places are overwritten below. For one wind
        // direction at 30 degrees with weight 1 and v1 = 2, the factors 0.75, 0.25 and 0.433 give
        // an x variance of 1.5, a y variance of 0.5, a z variance of 2 and a covariance of 0.866.
        const double v1 = w.pvar(p), v2 = w.pvar(nip + p);
        w.pvar(2 * nip + p) = v1 + v2;
        w.pvar(3 * nip + p) = x1 * v1 + x2 * v2;
        w.pvar(4 * nip + p) = 0.0;
        w.pvar(5 * nip + p) = 0.0;
        w.pvar(p) = c1 * v1 + c2 * v2;
        w.pvar(nip + p) = s1 * v1 + s2 * v2;
    }
    if (iprint >= 4) {
        fio::write(iw, "(/)");
        fio::write(iw, "(14X,A,A)", "--- WATER PARTICLE VELOCITY VARIANCES --- ", "PARVAR");
        fio::write(iw, "(12X,A,5X,A,6X,A,6X,A)", "PT. NO", "X-VARIANCE", "Y-VARIANCE", "Z-VARIANCE");
        fio::write(iw, "()");
        for (int p = 1; p <= nip; ++p)
            fio::write(iw, "(12X,I5,6X,E10.3,6X,E10.3,6X,E10.3)", p, w.pvar(p), w.pvar(nip + p), w.pvar(2 * nip + p));
    }
}

// Builds the damping matrix of the linearised drag for the current coefficients in w.rel. Per
// element the coefficient is integrated along the length against the linear shape functions of the
// two ends, in local axes; the 6 by 6 result is turned to global axes, widened to the element's
// freedoms and added into the skyline matrix w.ch. It runs at the start of each pass, before
// DYNMAT or the batches read w.ch.
void HYDAMP(int iprint, FdModel& m, SeaWork& w, int iw, int& ierr) {
    ierr = 0;
    // ADDEM accumulates, so the damping of the previous pass has to be removed first.
    w.ch.fill(0.0);
    if (iprint >= 5) {
        fio::write(iw, "(//)");
        fio::write(iw, "(14X,A,A)", "--- PRINTING OF INTERMEDIATE RESULTS OF   --- ", "HYDAMP");
        fio::write(iw, "(14X,A)", "--- HYDRODYNAMIC DAMPING CONTRIBUTIONS    ---");
        fio::write(iw, "(14X,A)", "--- FROM EACH ELEMENT - LOCAL COORDINATES ---");
        fio::write(iw, "()");
    }
    const int nel = m.IFDCTL.nel, nipe = w.nipe, nip = w.nip;
    std::vector<int> meleq(12);
    for (int e = 1; e <= nel; ++e) {
        // The element's first and last nodes, found through the pointer array. The number of
        // freedoms of a node is the difference of two neighbouring entries of MPNDOF, so the two
        // ends may differ in size.
        const int na = m.MELND(m.MPELND(e)), nb = m.MELND(m.MPELND(e + 1) - 1);
        const int nan = m.MPNDOF(na + 1) - m.MPNDOF(na);
        const int nedof = nan + m.MPNDOF(nb + 1) - m.MPNDOF(nb);
        const double l = w.elen(e);
        // Stops before the divisions by l and l² further down. The limit is a single precision
        // constant widened to double, which is not exactly the double 1.0e-6.
        if (l < static_cast<double>(1.0e-6f)) {
            ierr = -1;
            ERRLAB("HYDAMP", 910, iw, ierr);
            fio::write(iw, "(7X,A)", "*** ELEMENT LENGTH IS TOO SMALL");
            fio::write(iw, "(7X,A,I5)", "*** ELEMENT NUMBER :", e);
            fio::write(iw, "(/)");
            return;
        }
        // nipe points enclose nipe - 1 intervals, so at least two points are needed. The factor ds
        // / 3 below belongs to Simpson's rule, with the point weights taken from w.simp.
        const double ds = l / (nipe - 1);
        double a[3], b[3], r[3], P[3] = {}, Q[3] = {}, R[3] = {};
        for (int k = 0; k < 3; ++k) {
            a[k] = m.lindamp(1 + k, e) * std::abs(ds) / 3.0;
            b[k] = m.drag(1 + k, e) * std::abs(ds) / 3.0;
            // The linear damping is carried as a ratio to the drag, so that one common factor b
            // can be applied after the summation: b (r + rel) = a + b rel. The threshold keeps a
            // vanishing b out of the division. The ratio has to be formed before b is divided by
            // l² on the next line.
            r[k] = b[k] > static_cast<double>(1.0e-6f) ? a[k] / b[k] : 0.0;
            b[k] = b[k] / (l * l);
        }
        for (int j = 0; j < nipe; ++j) {
            const int p = (e - 1) * nipe + j + 1;
            if (w.zp(p) > 0.0) continue;
            // s is the distance from the first end and t that from the second. With b already
            // divided by l², the products t², s² and s t stand for the products of the linear
            // shape functions t / l and s / l.
            const double s = j * ds, t = l - s;
            for (int k = 0; k < 3; ++k) {
                const double lam = (r[k] + w.rel(k * nip + p)) * w.simp(j + 1);
                // For l = 10, three points with weights 1, 4, 1 and a coefficient of 1, P = 100 +
                // 4 * 25 + 0 = 200. Times ds / 3 = 5 / 3 and divided by l² = 100 this gives 3.33,
                // the exact l / 3 for the diagonal term of a linear element.
                P[k] += lam * t * t;
                Q[k] += lam * s * s;
                R[k] += lam * s * t;
            }
        }
        double cl[36] = {};
        for (int k = 0; k < 3; ++k) {
            // P is the term of the first end, Q that of the second and R the coupling between
            // them, stored on both sides of the diagonal. The three local axes are not coupled
            // with one another until the rotation to global axes.
            cl[k * 6 + k] = b[k] * P[k];
            cl[(k + 3) * 6 + k + 3] = b[k] * Q[k];
            cl[(k + 3) * 6 + k] = b[k] * R[k];
            cl[k * 6 + k + 3] = b[k] * R[k];
        }
        TRMAT6(cl, &m.tmat(1, e));
        std::vector<double> em(static_cast<std::size_t>(nedof) * nedof);
        // The damping acts on the three translations of each end; for beam nodes the rows and
        // columns of the remaining freedoms stay zero.
        EXPEM6(nan, 6, nedof, cl, em.data());
        // The work array is shared by the elements and only grows, for an element with more
        // freedoms than the ones before it.
        if (meleq.size() < static_cast<std::size_t>(nedof)) meleq.resize(nedof);
        std::array<double, 1> none{};
        int e2 = 0;
        ADDEM(em, m.CEQCOF.all(), m.MSAMP, m.MPNDOF.all(), m.MDOFEQ.all(), m.MPELND.all(), m.MELND.all(),
              m.MPMCEQ.all(), m.MCEQDF.all(), m.MSKY.all(), e, nedof, iw, 0, w.ch.all(), none, meleq, e2);
        if (e2 != 0) {
            ierr = e2;
            ERRLAB("HYDAMP", 920, iw, ierr);
            return;
        }
        if (iprint >= 4) {
            fio::write(iw, "(//)");
            fio::write(iw, "(10X,A,I5,A)", "-- ELEMENT  NO ", e, " --");
            fio::write(iw, "()");
            if (iprint >= 5) {
                const char* dirs[3] = {"X", "Y", "Z"};
                for (int k = 0; k < 3; ++k)
                    fio::write(iw, "(10X,A,A,A,E10.3)", "-- TOTAL ", dirs[k], "-DIRECTION CONTRIBUTION : ", P[k]);
                for (int k = 0; k < 3; ++k)
                    fio::write(iw, "(10X,A,A,A,E10.3)", "-- TOTAL ", dirs[k], "-DIRECTION \"MOMENT\"     : ", Q[k]);
                fio::write(iw, "(10X,A,E10.3)", "-- LENGH OF ELEMENT               : ", l);
                fio::write(iw, "()");
            }
            fio::write(iw, "(2X,A)", std::string(46, '*'));
            fio::write(iw, "(2X,A)", "--  NODE   X-DAMP.           Y-DAMP.           Z-DAMP   --");
            fio::write(iw, "()");
            fio::write(iw, "(2X,'--',I5,4X,E10.3,8X,E10.3,8X,E10.3,6X,'--')", na, P[0], P[1], P[2]);
            fio::write(iw, "(2X,'--',I5,4X,E10.3,8X,E10.3,8X,E10.3,6X,'--')", nb, Q[0], Q[1], Q[2]);
            fio::write(iw, "()");
        }
    }
    if (iprint >= 4) {
        fio::write(iw, "(//)");
        fio::write(iw, "(14X,A,A)", "---                               --- ", "HYDAMP");
        fio::write(iw, "(14X,A)", "--- HYDRODYNAMIC DAMPING MATRIX,  ---");
        fio::write(iw, "(14X,A)", "--- DIAGONAL TERMS - GLOBAL COORD ---");
        fio::write(iw, "(14X,A)", "---                               ---");
        fio::write(iw, "(/)");
        fio::write(iw, "(17X,A,10X,A)", "EQUATION", "DAMPING");
        fio::write(iw, "(17X,A,10X,A)", "NUMBER  ", "CONTRIBUTION");
        fio::write(iw, "()");
        // MSKY(j) is the position of the diagonal term of equation j in the skyline storage.
        for (int j = 1; j <= m.MSAMP.neq; ++j) fio::write(iw, "(18X,I5,13X,E10.3)", j, w.ch(m.MSKY(j)));
    }
}

// Integrates the drag and inertia loads of the waves along element e at one frequency, for each
// direction, and leaves the global end forces in w.fe as complex columns of nedof values. The
// length is used as a divisor without a check here; HYDAMP has refused shorter elements earlier in
// the same pass.
void WAVELD(FdModel& m, SeaWork& w, int e, int f, double omega) {
    const int nipe = w.nipe, ndir = w.ndir, nip = w.nip, nedof = w.nedof;
    // q joins the factor omega of the velocity with the Simpson factor ds / 3. The inertia term
    // takes omega once more below, since the acceleration grows with omega².
    const double l = w.elen(e), ds = l / (nipe - 1), q = omega * ds / 3.0;
    double mi[3], b[3], r[3];
    for (int k = 0; k < 3; ++k) {
        mi[k] = m.inertia(1 + k, e) * omega * q;
        b[k] = m.drag(1 + k, e) * q;
        const double a = m.lindamp(1 + k, e) * q;
        // The same ratio as in HYDAMP, so that the linearised coefficient acting on the water
        // velocity matches the one acting on the line.
        r[k] = b[k] > static_cast<double>(1.0e-6f) ? a / b[k] : 0.0;
    }
    std::fill(w.fe.begin(), w.fe.begin() + 2L * nedof * ndir, 0.0);
    const double* t = &m.tmat(1, e);
    for (int d = 1; d <= ndir; ++d) {
        double re[6] = {}, im[6] = {};
        for (int j = 0; j < nipe; ++j) {
            const int p = (e - 1) * nipe + j + 1;
            if (w.zp(p) > 0.0) continue;
            const double s = j * ds;
            // The Simpson weight is multiplied into the attenuation here once; the sums below must
            // not apply it again. Components 1 and 2 use the horizontal factor, component 3 the
            // vertical one.
            const double hA = w.simp(j + 1) * att(w, p, f, 1), vA = w.simp(j + 1) * att(w, p, f, 2);
            const double lx = (r[0] + w.rel(p)) * hA, ly = (r[1] + w.rel(nip + p)) * hA,
                         lz = (r[2] + w.rel(2 * nip + p)) * vA;
            // Twelve kinematic factors per point, direction and frequency: 1 to 3 go with the drag
            // and 4 to 6 with the inertia in the real part, 7 to 9 and 10 to 12 likewise in the
            // imaginary part. base is the offset in front of the first, so k counts from 1.
            const long base = 12L * ((p - 1) + static_cast<long>(nip) * ((d - 1) + static_cast<long>(ndir) * (f - 1)));
            auto G = [&](int k) { return w.kin(base + k); };
            const double g[3] = {G(1) * b[0] * lx + G(4) * mi[0] * hA, G(2) * b[1] * ly + G(5) * mi[1] * hA,
                                 G(3) * b[2] * lz + G(6) * mi[2] * vA};
            const double h[3] = {G(7) * b[0] * lx + G(10) * mi[0] * hA, G(8) * b[1] * ly + G(11) * mi[1] * hA,
                                 G(9) * b[2] * lz + G(12) * mi[2] * vA};
            // The first three sums collect the total load, the last three its moment about the
            // first end.
            for (int k = 0; k < 3; ++k) {
                re[k] += g[k];
                im[k] += h[k];
                re[3 + k] += s * g[k];
                im[3 + k] += s * h[k];
            }
        }
        for (int k = 0; k < 3; ++k) {
            // The moment divided by the length is the share of the second end, and the first end
            // keeps the remainder. A load of 10 at s = 2 on a length of 8 gives 20 / 8 = 2.5 to
            // the second end and 7.5 to the first. The division must come before the subtraction.
            re[3 + k] /= l;
            re[k] -= re[3 + k];
            im[3 + k] /= l;
            im[k] -= im[3 + k];
        }
        // The transformation is real, so the real and imaginary parts can be turned separately.
        TRVEC6T(im, t);
        TRVEC6T(re, t);
        for (int k = 1; k <= 3; ++k) {
            // Forces go to the three translations of each end. The second end starts at nedof / 2,
            // the offset that right_hand_sides uses when it reads w.fe; end moments stay at the
            // zeros set above.
            setc(w.fe, k + static_cast<long>(nedof) * (d - 1), {re[k - 1], im[k - 1]});
            setc(w.fe, nedof / 2 + k + static_cast<long>(nedof) * (d - 1), {re[2 + k], im[2 + k]});
        }
    }
}

// Forms A = K - omega² M - i omega (C + alpha M + beta K) over the skyline entries, where C is the
// drag damping from HYDAMP. The minus sign of the imaginary part fixes the time factor as exp(-i
// omega t); prescribed_loads uses the same sign. w.a is assigned, not added to, so nothing of the
// previous frequency remains.
void DYNMAT(const FdModel& m, SeaWork& w, double omega) {
    const double alpha = m.RFDSOL.alpha, beta = m.RFDSOL.beta;
    const int nsky = w.nsky;
    const bool lumped = m.IFDSOL.mass_switch == 0;
    const double w2 = omega * omega, wa = omega * alpha, wb = omega * beta, mw = -omega;
    const double* k = m.sysk.data();
    const double* mass = m.sysm.data();
    const double* ch = w.ch.data();
    double* a = w.a.data();
    for (int i = 0; i < nsky; ++i) {
        // With lumped masses sysm is indexed by equation and not by skyline position, so it must
        // not be read with i.
        const double mi = lumped ? 0.0 : mass[i];
        a[2 * i] = k[i] - w2 * mi;
        // With K = 100, M = 2, C = 3, omega = 2, alpha = 0.1 and beta = 0.01, the real part is 100
        // - 8 = 92 and the imaginary part is -6 - 0.4 - 2 = -8.4.
        a[2 * i + 1] = mw * ch[i] - wa * mi - wb * k[i];
    }
    if (lumped) {
        // A lumped mass is one value per equation: it sits on the diagonal.
        for (int j = 1; j <= w.neq; ++j) {
            const int p = m.MSKY(j);
            w.a(2 * p - 1) -= w2 * m.sysm(j);
            w.a(2 * p) -= wa * m.sysm(j);
        }
    }
}

// Expands the solution from equations to all freedoms, for each direction, and stores it in
// w.zdisp. It needs the solved w.x of frequency f, and PRISPC reads what it leaves.
void DINORE(int iprint, SeaWork& w, const FdModel& m, int f, int iw) {
    for (int d = 1; d <= w.ndir; ++d) {
        // The root of the direction weight goes into the amplitude, so a squared amplitude carries
        // the full weight. With weight 0.25 the amplitude is halved and its square becomes a
        // quarter; the sums over directions in DIRINT then need no weight for the autospectra.
        const double q = std::sqrt(w.dirwgt(d));
        for (int i = 1; i <= w.ndof; ++i) {
            // The sign selects the source: a positive number is an equation of the solution, a
            // negative one the prescribed motion -mq, and zero a freedom that does not move.
            const int mq = m.MDOFEQ(i);
            cplx v = 0.0;
            if (mq > 0) v = q * getc(w.x, mq + static_cast<long>(w.neq) * (d - 1));
            else if (mq < 0) v = q * getc(w.up, upidx(w, d, -mq, f));
            setc(w.zdisp, zidx(w, i, d, f), v);
        }
    }
    if (iprint < 4) return;
    fio::write(iw, "(/)");
    fio::write(iw, "(7X,A)", "---------------------------");
    fio::write(iw, "(7X,A)", "--- DISPLACEMENT VECTOR ---");
    fio::write(iw, "(7X,A)", "---      (DINORE)       ---");
    fio::write(iw, "(7X,A)", "---------------------------");
    fio::write(iw, "()");
    for (int d = 1; d <= w.ndir; ++d) {
        fio::write(iw, "(7X,A,I5)", "DIRECTION NO ", d);
        fio::write(iw, "()");
        fio::write(iw, "(7X,A)", "IDOF      REAL      IMAGINARY ");
        fio::write(iw, "()");
        for (int i = 1; i <= w.ndof; ++i) {
            const cplx v = getc(w.zdisp, zidx(w, i, d, f));
            fio::write(iw, "(7X,I4,2X,E10.3,3X,E10.3)", i, v.real(), v.imag());
        }
    }
}

namespace {

/// The direction sums of one sea system at node N (T(1..18)); 0, -1 or -2.
int DIRINT(const SeaWork& w, int f, int n, int mdof, int first, int nldir, int nlrv, double* T, int iw) {
    // T has 19 places so that the sums can be numbered from 1; place 0 is not used.
    std::fill(T, T + 19, 0.0);
    int ierr = 0;
    // Two zero counts mean that the system is absent, which is no error. A zero on one side only
    // is inconsistent: -1 without response directions, -2 without wave directions. A negative
    // response count leaves the sums at zero and returns 0.
    if (nlrv == 0) {
        if (nldir == 0) return 0;
        ierr = -1;
    } else if (nldir == 0) {
        ierr = -2;
    } else if (nlrv < 0) {
        return 0;
    }
    if (ierr != 0) {
        ERRLAB("DIRINT", 910, iw, ierr);
        fio::write(iw, "(7X,A,I4,A,I4)", "*** INCONSISTENCE: NLRV = ", nlrv, "  NLDIR = ", nldir);
        return ierr;
    }
    for (int d = first; d <= first + nlrv - 1; ++d) {
        // The displacements already contain the root of the direction weight; the second root here
        // completes the weight in the products with the wave. Where one response direction stands
        // for several wave directions the factor is 1.
        const double q = (nlrv == 1 && nldir > 1) ? 1.0 : w.dirq(d);
        const double cs = w.dircs(d), sn = w.dirsn(d);
        const cplx E = node_phase(w, n, d, f);
        // mdof must be the first of three consecutive freedoms x, y, z, since the six real values
        // behind this pointer are read as those three complex displacements.
        const double* z = &w.zdisp(2 * zidx(w, mdof, d, f) - 1);  // the node's x, y, z
        const cplx X(z[0], z[1]), Y(z[2], z[3]), Z(z[4], z[5]);
        // Multiplying by the conjugate phase factor removes the wave's phase at the node, leaving
        // the displacement relative to the local wave. The z terms are stored a quarter period
        // turned: for PZ = a + ib the pair T(6), T(9) receives -b and -a, which is -i times the
        // conjugate of PZ.
        const cplx PX = X * std::conj(E), PY = Y * std::conj(E), PZ = Z * std::conj(E);
        T[1] += std::norm(X);
        T[2] += std::norm(Y);
        T[3] += std::norm(Z);
        T[4] += q * cs * PX.real();
        T[5] += q * sn * PY.real();
        T[6] -= q * PZ.imag();
        T[7] += q * cs * PX.imag();
        T[8] += q * sn * PY.imag();
        T[9] -= q * PZ.real();
        T[10] += q * (X * std::conj(Z)).real();
        T[11] += q * (Y * std::conj(Z)).real();
        T[12] += q * (X * std::conj(Y)).real();
        T[13] -= q * cs * PZ.real();
        T[14] -= q * cs * PY.real();
        T[15] -= q * sn * PZ.real();
        T[16] -= q * sn * PX.real();
        T[17] += q * PX.imag();
        T[18] += q * PY.imag();
    }
    return 0;
}

}  // namespace

// Tabulates what DIRINT needs of the waves: the roots of the weights, the direction cosines, and
// exp(i phi) with phi = k (x cos + y sin) for each node, direction and frequency. None of it
// depends on the linearisation, so FD1SEA calls this once, before the first pass. For k = 0.1 and
// a node at x = 10, y = 0, a wave along x has phi = 1.
void node_phases(const FdModel& m, SeaWork& w) {
    for (int d = 1; d <= w.ndir; ++d) {
        w.dirq(d) = std::sqrt(w.dirwgt(d));
        w.dircs(d) = std::cos(w.dirang(d));
        w.dirsn(d) = std::sin(w.dirang(d));
    }
    for (int f = 1; f <= w.nfreq; ++f) {
        const double k = w.wavnum(f);
        for (int d = 1; d <= w.ndir; ++d) {
            const double cs = w.dircs(d), sn = w.dirsn(d);
            for (int n = 1; n <= w.nnod; ++n) {
                const double phi = k * (m.xnod(1, n) * cs + m.xnod(2, n) * sn);
                const long o = 2L * ((n - 1) + static_cast<long>(w.nnod) * ((d - 1) + static_cast<long>(w.ndir) * (f - 1)));
                w.nodeph(o + 1) = std::cos(phi);
                w.nodeph(o + 2) = std::sin(phi);
            }
        }
    }
}

// Combines the direction sums of the wind sea and the swell, each multiplied by its own wave
// spectrum, into the node spectra at frequency f. The wave spectrum enters the response here and
// not in the displacements, which is why kept displacements can be used again under a scaled
// spectrum.
void PRISPC(int iprint, FdModel& m, SeaWork& w, int f, std::span<const double> omega, std::span<const double> wspec, int iw,
            int& ierr) {
    ierr = 0;
    const int nfreq = w.nfreq;
    const int nldw = m.IFDSOL.ndir_wind, nlrvw = m.IFDSOL.nresp_wind, nlrvs = m.IFDSOL.nresp_swell;
    const int nlds = w.ndir - nldw;
    for (int n = 1; n <= w.nnod; ++n) {
        // The spectra of node n at this frequency, summed over the two sea
        // systems from zero.
        double sa[3] = {0.0, 0.0, 0.0};
        cplx cs[12] = {};
        const int mdof = m.MPNDOF(n);
        for (int sys = 0; sys < 2; ++sys) {
            if (sys == 1 && nlds <= 0) break;
            double T[19];
            // In w.zdisp the swell's directions come after the nresp_wind response directions of
            // the wind sea.
            const int first = sys == 0 ? 1 : nlrvw + 1;
            const int e = DIRINT(w, f, n, mdof, first, sys == 0 ? nldw : nlds, sys == 0 ? nlrvw : nlrvs, T, iw);
            if (e < 0) {
                ierr = -1;
                ERRLAB("PRISPC", 900, iw, ierr);
                return;
            }
            const double S = sys == 0 ? wspec[f - 1] : wspec[nfreq + f - 1];
            sa[0] += S * T[1];
            sa[1] += S * T[2];
            sa[2] += S * T[3];
            // The first three cross spectra pair a real and an imaginary sum, the others are real.
            // Their order is the one RESVA2 relies on: entries 1 to 9 become the blocks of covru,
            // and 10 to 12 (x-y, x-z, y-z) the covariance blocks of varr.
            cs[0] += S * cplx(T[4], T[7]);
            cs[1] += S * cplx(T[5], T[8]);
            cs[2] += S * cplx(T[6], T[9]);
            cs[3] += S * T[14];
            cs[4] += S * T[13];
            cs[5] += S * T[16];
            cs[6] += S * T[15];
            cs[7] += S * T[17];
            cs[8] += S * T[18];
            cs[9] += S * T[12];
            cs[10] += S * T[10];
            cs[11] += S * T[11];
        }
        const long na = static_cast<long>(w.nnod) * nfreq;  // the stride of a spectrum in sauto and scross
        double* au = &sauto(w, n, f, 1);
        for (int k = 0; k < 3; ++k) au[k * na] = sa[k];
        // The real parts are stored twelve at a time, with the frequencies of a node in one run,
        // so that RESVA2 can hand a node's spectra over as one pointer.
        double* re = &w.scr(12L * ((f - 1) + static_cast<long>(nfreq) * (n - 1)) + 1);
        for (int k = 0; k < 12; ++k) re[k] = cs[k].real();
        // FD1SEA allocates w.scross from this same print level on; the two conditions have to stay
        // equal.
        if (iprint >= 5) {
            double* cr = &w.scross(2 * csidx(w, n, f, 1) - 1);
            for (int k = 0; k < 12; ++k) {
                cr[2 * k * na] = cs[k].real();
                cr[2 * k * na + 1] = cs[k].imag();
            }
        }
    }
    if (iprint < 4) return;
    fio::write(iw, "(/)");
    fio::write(iw, "(14X,A,7X,I5,A)", "--- FREQUENCY NUMBER :", f, " ---");
    fio::write(iw, "(14X,A,1X,E11.4,A)", "--- FREQUENCY        :", omega[f - 1], " ---");
    fio::write(iw, "(14X,A,1X,E11.4,A)", "--- WAVE NUMBER      :", w.wavnum(f), " ---");
    fio::write(iw, "()");
    fio::write(iw, "(12X,A,A)", "--- DISPLACEMENT AUTOSPECTRAL DENSITY --- ", "PRISPC");
    fio::write(iw, "()");
    fio::write(iw, "(10X,A,1X,A,2X,A,2X,A)", "NODE", "X-DISPLACEMENT", "Y-DISPLACEMENT", "Z-DISPLACEMENT");
    for (int n = 1; n <= w.nnod; ++n)
        fio::write(iw, "(9X,I4,3X,E11.4,5X,E11.4,5X,E11.4)", n, sauto(w, n, f, 1), sauto(w, n, f, 2), sauto(w, n, f, 3));
    if (iprint < 5) return;
    fio::write(iw, "(/)");
    fio::write(iw, "(12X,A)", "--- NON-ATTENUATED                      ---");
    fio::write(iw, "(12X,A,A)", "--- DISPLACEMENT CROSS SPECTRAL DENSITY --- ", "PRISPC");
    fio::write(iw, "()");
    fio::write(iw, "(A)", " NODE X-DISP (RE) X-DISP (IM) Y-DISP (RE) Y-DISP (IM) Z-DISP (RE) Z-DISP (IM)");
    for (int n = 1; n <= w.nnod; ++n) {
        const cplx a = getc(w.scross, csidx(w, n, f, 1)), b = getc(w.scross, csidx(w, n, f, 2)),
                   c = getc(w.scross, csidx(w, n, f, 3));
        fio::write(iw, "(I4,1X,E11.4,1X,E11.4,1X,E11.4,1X,E11.4,1X,E11.4,1X,E11.4)", n, a.real(), a.imag(), b.real(),
                   b.imag(), c.real(), c.imag());
    }
}


// Turns the displacement spectra left by PRISPC for all frequencies into velocity variances and
// covariances at the integration points. The variances are integrated at the nodes and
// interpolated; the covariances are integrated by point_integrals from the spectra of the two end
// nodes. STADEV follows it in each pass of FD1SEA.
void RESVA2(int iprint, int iter, FdModel& m, SeaWork& w, std::span<const double> omega, int iw, int& ierr) {
    ierr = 0;
    const int nip = w.nip, nfreq = w.nfreq, nipe = w.nipe, nnod = w.nnod;
    for (int k = 1; k <= 3 * nip; ++k) {
        w.varr(k) = 0.0;
        w.covru(k) = 0.0;
    }
    std::vector<double> wk(nfreq);
    plat::Array1<double>* vn[3] = {&w.nw1, &w.nw2, &w.nw3};
    // The frequencies integrated over (the trapezoidal rule of INTSP with
    // option 1 refuses too few), and their steps.
    const int nf = omega.size() >= static_cast<std::size_t>(std::max(nfreq, 0)) ? nfreq : 0;
    std::vector<double> dom(static_cast<std::size_t>(std::max(nf, 1)), 0.0);
    // Entry f - 1 holds the step leading up to frequency f. The first entry stays zero, as no step
    // leads to the first frequency.
    for (int f = 2; f <= nf; ++f) dom[static_cast<std::size_t>(f - 1)] = omega[f - 1] - omega[f - 2];
    // The velocity variances of the nodes.
    for (int n = 1; n <= nnod; ++n)
        for (int c = 1; c <= 3; ++c) {
            double v = 0.0, prev = 0.0;
            for (int f = 1; f <= nf; ++f) {
                // The factor omega² turns a displacement spectrum into a velocity spectrum. With
                // omega = 0.5 and 1.0 and spectral values 4 and 2, the integrand is 1 and 2, and
                // the trapezoid adds 0.5 * 3 * 0.5 = 0.75.
                const double cur = sauto(w, n, f, c) * omega[f - 1] * omega[f - 1];
                if (f > 1) v += 0.5 * (prev + cur) * dom[static_cast<std::size_t>(f - 1)];
                prev = cur;
            }
            (*vn[c - 1])(n) = v;
        }
    // The velocity covariances of the integration points and the cross terms
    // with the water velocity: the cross spectra of the element's nodes,
    // interpolated along it, times the depth attenuation (the vertical one
    // for the z terms, none for the last three) and the squared frequency,
    // integrated over the frequencies.
    for (int e = 1; e <= w.nel; ++e) {
        const int na = m.MELND(m.MPELND(e)), nb = m.MELND(m.MPELND(e + 1) - 1);
        const double* sa = &w.scr(12L * static_cast<long>(nfreq) * (na - 1) + 1);
        const double* sb = &w.scr(12L * static_cast<long>(nfreq) * (nb - 1) + 1);
        for (int j = 1; j <= nipe; ++j) {
            const int p = (e - 1) * nipe + j;
            // The relative position is divided in single precision and then widened, so a fraction
            // such as 1/3 carries single precision rounding. Dividing in double would shift the
            // results in their last digits.
            const double xi = static_cast<double>(static_cast<float>(j - 1) / static_cast<float>(nipe - 1));
            double acc[12];
            // The attenuation pointer starts at the horizontal factor of point p at the first
            // frequency, with the vertical one next to it; the stride 2 nip leads to the same
            // point at the next frequency.
            const PointIntegral pi{sa, sb, &w.att(2L * (p - 1) + 1), 2L * nip, omega.data(), dom.data(), nf, xi};
            point_integrals(pi, acc);
            for (int k = 1; k <= 12; ++k) {
                // Integrals 1 to 9 fill nine blocks of covru. Integrals 10 to 12 go behind the
                // three variances in varr: k = 10 gives 3 + 10 - 9 - 1 = 3 blocks to skip, so it
                // lands in the fourth.
                if (k <= 9) w.covru((k - 1) * nip + p) = acc[k - 1];
                else w.varr((3 + k - 9 - 1) * nip + p) = acc[k - 1];
            }
            // The variance itself is interpolated linearly between the ends: end values of 2 and 4
            // give 3 at the middle point.
            for (int c = 0; c < 3; ++c) w.varr(c * nip + p) = (1.0 - xi) * (*vn[c])(na) + xi * (*vn[c])(nb);
        }
    }
    if (nf < 1) ierr = -1;
    if (iprint >= 4) {
        fio::write(iw, "(/)");
        fio::write(iw, "(14X,A,A)", "---  INTEGRATION POINT RESPONSE  --- ", "RESVA2");
        fio::write(iw, "(14X,A)", "---  VARIANCES AND COVARIANCES   --- ");
        fio::write(iw, "(14X,A)", "---    VARRi    and   COVRUi     --- ");
        fio::write(iw, "()");
        fio::write(iw, "(A,4X,A,7X,A,7X,A,7X,A,5X,A,5X,A)", " PT ", "X-VAR", "Y-VAR", "Z-VAR", "X-COVAR", "Y-COVAR", "Z-COVAR");
        for (int p = 1; p <= nip; ++p)
            fio::write(iw, "(I3,2X,E11.4,1X,E11.4,1X,E11.4,1X,E11.4,1X,E11.4,1X,E11.4)", p, w.varr(p), w.varr(nip + p),
                       w.varr(2 * nip + p), w.covru(p), w.covru(nip + p), w.covru(2 * nip + p));
    }
    if (iprint >= 3) {
        // The standard deviations of the node displacements replace the
        // node velocity variances in the node work arrays.
        for (int n = 1; n <= nnod; ++n)
            for (int c = 1; c <= 3; ++c) {
                // The values of one node lie nnod apart in sauto, so they are gathered into a
                // contiguous array for INTSP. No omega² is applied here, since displacements are
                // wanted. A variance slightly below zero is raised to zero before the root is
                // taken.
                for (int f = 1; f <= nfreq; ++f) wk[f - 1] = sauto(w, n, f, c);
                double v = 0.0;
                INTSP(wk, omega, v, 1, nfreq, iw, ierr);
                (*vn[c - 1])(n) = std::sqrt(std::max(v, 0.0));
            }
        fio::write(iw, "(//)");
        fio::write(iw, "(16X,A,A)", "---  STANDARD DEVIATIONS OF DISPLACE-  --- ", "RESVA2");
        fio::write(iw, "(16X,A,I6,A)", "---  MENTS AFTER ITERATION NO ", iter, "   ---");
        fio::write(iw, "(/)");
        fio::write(iw, "(A)", " NODE     X-DIRECTION          Y-DIRECTION         Z-DIRECTION");
        fio::write(iw, "(A)", std::string("  NO") + std::string(58, ' '));
        fio::write(iw, "()");
        for (int n = 1; n <= nnod; ++n)
            fio::write(iw, "(I4,8X,E12.5,8X,E12.5,8X,E12.5)", n, w.nw1(n), w.nw2(n), w.nw3(n));
    }
}


// Compares the new values sd with the previous ones, which arrive in rc and are overwritten by the
// relative changes. A caller that still needs the previous values has to copy them first.
void CONTES(int iprint, int nip, double eps, std::span<const double> sdx, std::span<const double> sdy,
            std::span<const double> sdz, std::span<double> rcx, std::span<double> rcy, std::span<double> rcz,
            int& conv, int iw) {
    double rmx = 0.0, rmy = 0.0, rmz = 0.0;
    for (int i = 0; i < nip; ++i) {
        // One scale is used for the three components of a point, so a component that is small
        // beside the others is not judged by its own size. New values 3, 6 and 0 give a scale of
        // 3, and an x value that was 2.7 has changed by 0.3 / 3 = 0.1.
        const double mm = (std::abs(sdx[i]) + std::abs(sdy[i]) + std::abs(sdz[i])) / 3.0;
        // If the three new values are zero there is no scale to divide by; rc then keeps the
        // previous value, and that value enters the maxima.
        if (mm != 0.0) {
            rcx[i] = (sdx[i] - rcx[i]) / mm;
            rcy[i] = (sdy[i] - rcy[i]) / mm;
            rcz[i] = (sdz[i] - rcz[i]) / mm;
        }
        rmx = std::max(rmx, std::abs(rcx[i]));
        rmy = std::max(rmy, std::abs(rcy[i]));
        rmz = std::max(rmz, std::abs(rcz[i]));
    }
    // The comparison is strict and must hold for the three directions at once, so eps = 0 cannot
    // be met and the passes run to the limit.
    conv = (eps > rmx && eps > rmy && eps > rmz) ? 1 : 0;
    if (iprint >= 4) {
        fio::write(iw, "(//)");
        fio::write(iw, "(16X,A,A)", "---  STANDARD DEVIATIONS AND RELATIVE  --- ", "CONTES");
        fio::write(iw, "(16X,A)", "---  STANDARD DEVIATION CHANGES FROM   ---");
        fio::write(iw, "(16X,A)", "---  LAST ITERATION.                   ---");
        fio::write(iw, "(/)");
        fio::write(iw, "(A)", " POINT    X-DIRECTION          Y-DIRECTION         Z-DIRECTION");
        fio::write(iw, "(A)", "  NO     RC        SD         RC        SD        RC        SD");
        fio::write(iw, "()");
        for (int i = 0; i < nip; ++i)
            fio::write(iw, "(I4,6E10.3)", i + 1, rcx[i], sdx[i], rcy[i], sdy[i], rcz[i], sdz[i]);
    }
    if (iprint >= 3) {
        fio::write(iw, "()");
        fio::write(iw, "(A)", " MAX RELATIVE CHANGES FROM LAST ITERATION ");
        fio::write(iw, "()");
        fio::write(iw, "(4X,E10.3,10X,E10.3,10X,E10.3)", rmx, rmy, rmz);
        fio::write(iw, "()");
    }
}

namespace {

/// The loads of the prescribed end motions, B UP with B = KC (1 - i w beta),
/// per equation, direction and frequency, into w.loads: they do not change
/// from one linearisation pass to the next, nor between the two passes.
void prescribed_loads(const FdModel& m, SeaWork& w, std::span<const double> omega) {
    const long neq = w.neq, ndir = w.ndir;
    std::vector<cplx>& loads = w.loads;
    // The array gets its full size of zeros even without prescribed motions, so the comparison
    // with the kept loads always has a definite content to work on.
    loads.assign(static_cast<std::size_t>(neq * ndir * std::max(w.nfreq, 0)), cplx(0.0, 0.0));
    if (w.npres <= 0) return;
    const double beta = m.RFDSOL.beta;
    for (int f = 1; f <= w.nfreq; ++f) {
        // kc (1 - i omega beta) is the stiffness with its proportional damping, with the same sign
        // as in DYNMAT.
        const double wb = -omega[f - 1] * beta;
        for (int d = 1; d <= w.ndir; ++d)
            for (long r = 1; r <= neq; ++r) {
                cplx s = 0.0;
                for (int p = 1; p <= w.npres; ++p) {
                    // Column p of m.rhs, neq values long, couples the equations to prescribed
                    // motion p.
                    const double kc = m.rhs(r + neq * (p - 1));
                    s += cplx(kc, wb * kc) * getc(w.up, upidx(w, d, p, f));
                }
                loads[static_cast<std::size_t>((r - 1) + neq * ((d - 1) + ndir * (f - 1)))] = s;
            }
    }
}

/// The right-hand sides of frequency F: the element wave loads (with the
/// wave kinematics) less the loads of the prescribed end motions.
void right_hand_sides(FdModel& m, SeaWork& w, int f, double om, int wavekin, const std::vector<cplx>& loads) {
    const long neq = w.neq;
    // Without wave loads the right-hand side is just the negated loads. Every entry is assigned,
    // so the clearing further down is not needed on this path.
    if (wavekin == 0 && w.npres > 0) {
        const cplx* s = &loads[static_cast<std::size_t>(neq * w.ndir * (f - 1))];
        // Written as zero minus s, not as -s: a zero load then gives +0, the same bits as the
        // general path that subtracts from a cleared array.
        for (long i = 1; i <= neq * w.ndir; ++i) setc(w.x, i, cplx(0.0, 0.0) - s[i - 1]);
        return;
    }
    w.x.fill(0.0);
    w.fe.fill(0.0);
    for (int e = 1; e <= w.nel; ++e) {
        if (wavekin == 0) continue;
        WAVELD(m, w, e, f, om);
        // ADDZEV: the element loads into the right-hand sides.
        const int na = m.MELND(2 * e - 1), nb = m.MELND(2 * e);
        for (int d = 1; d <= w.ndir; ++d) {
            for (int k = 1; k <= m.MPNDOF(na + 1) - m.MPNDOF(na); ++k) {
                const int q = m.MDOFEQ(m.MPNDOF(na) + k - 1);
                // Fixed and prescribed freedoms have no equation, so the wave load on them is
                // dropped.
                if (q > 0) {
                    const long xi = q + neq * (d - 1);
                    // Added rather than assigned, because elements that meet at a node contribute
                    // to the same equation.
                    setc(w.x, xi, getc(w.x, xi) + getc(w.fe, k + static_cast<long>(w.nedof) * (d - 1)));
                }
            }
            for (int k = 1; k <= m.MPNDOF(nb + 1) - m.MPNDOF(nb); ++k) {
                const int q = m.MDOFEQ(m.MPNDOF(nb) + k - 1);
                if (q > 0) {
                    const long xi = q + neq * (d - 1);
                    setc(w.x, xi, getc(w.x, xi) + getc(w.fe, w.nedof / 2 + k + static_cast<long>(w.nedof) * (d - 1)));
                }
            }
        }
    }
    if (w.npres > 0) {
        // PRESLD: X = X - B UP for every direction.
        const cplx* s = &loads[static_cast<std::size_t>(neq * w.ndir * (f - 1))];
        for (long i = 1; i <= neq * w.ndir; ++i) setc(w.x, i, getc(w.x, i) - s[i - 1]);
    }
}

/// The solution at frequency F of one linearisation pass: the complex
/// displacements and their spectra.  0, or the failing step's IERR.
int solve_frequency(int iprint, FdModel& m, SeaWork& w, int f, std::span<const double> omega,
                    std::span<const double> wspec, int wavekin, const std::vector<cplx>& loads, int iw) {
    // The right-hand sides and the matrix are rebuilt first; COMSOL then leaves the solution in
    // w.x, where DINORE picks it up. If COMSOL fails, the function returns before w.zdisp and the
    // spectra of this frequency are touched.
    const double om = omega[f - 1];
    if (iprint >= 4) {
        fio::write(iw, "()");
        fio::write(iw, "(A,I5)", "  FREQUENCY NO", f);
    }
    right_hand_sides(m, w, f, om, wavekin, loads);
    DYNMAT(m, w, om);
    int ierr = 0;
    COMSOL(w.a.all(), w.x.all(), m.MSKY.all(), 1.0e-6, 2 * w.neq, w.ndir, iw, 3, ierr);
    if (ierr != 0) return ierr;
    DINORE(iprint, w, m, f, iw);
    PRISPC(iprint, m, w, f, omega, wspec, iw, ierr);
    return ierr;
}

/// The first pass of the second solution of a sea state starts from the
/// same linearisation as the first solution's (the spectrum is scaled, the
/// line's response at rest is not): where its damping, frequencies and
/// loads are those kept from the first solution, so are its displacements.
bool first_pass_kept(const SeaWork& w, std::span<const double> omega, const std::vector<cplx>& loads) {
    const PassMemo& k = w.memo;
    auto same = [](const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; };
    // The comparison is bit by bit, with no tolerance: identical inputs give identical
    // displacements, and the slightest difference, even +0 against -0, just leads to a new
    // solution. The sizes are tested before the contents so that memcmp stays within both arrays.
    return k.kept && k.ch.size() == w.ch.size() && same(k.ch.data(), w.ch.data(), k.ch.size() * sizeof(double)) &&
           k.omega.size() == static_cast<std::size_t>(w.nfreq) &&
           same(k.omega.data(), omega.data(), k.omega.size() * sizeof(double)) && k.loads.size() == loads.size() &&
           same(k.loads.data(), loads.data(), loads.size() * sizeof(cplx));
}

// Stores the inputs that first_pass_kept compares, together with the displacements that follow
// from them. These are copies because w.ch and w.zdisp change in the next pass and w.loads is
// rebuilt for the next sea state. The flag is set last, once the contents are complete.
void keep_first_pass(SeaWork& w, std::span<const double> omega, const std::vector<cplx>& loads) {
    PassMemo& k = w.memo;
    k.ch.assign(w.ch.begin(), w.ch.end());
    k.zdisp.assign(w.zdisp.begin(), w.zdisp.end());
    k.omega.assign(omega.begin(), omega.begin() + w.nfreq);
    k.loads = loads;
    k.kept = true;
}

/// The frequencies of a pass in batches solved side by side (solve_batch);
/// what a batch leaves of a frequency is done here: its solution, or its
/// displacement transfer functions and spectra.  0, or the frequency that
/// failed.
int solve_batches(int iprint, FdModel& m, SeaWork& w, std::span<const double> omega, std::span<const double> wspec,
                  int wavekin, const std::vector<cplx>& loads, int iw, int& ierr) {
    const std::size_t nrow = static_cast<std::size_t>(w.neq) * static_cast<std::size_t>(w.ndir);
    std::vector<cplx>& xb = w.batch_x;
    // One block of nrow solution values, equations times directions, for each lane of a batch.
    xb.resize(kBatch * nrow);
    int status[kBatch] = {};
    for (int f = 1; f <= w.nfreq; f += kBatch) {
        // The last batch may be short: with 10 frequencies and a batch size of 4, the batch
        // starting at 9 has two lanes.
        const int nl = std::min(kBatch, w.nfreq - f + 1);
        solve_batch(m, w, omega, wspec, f, nl, loads.data(), xb.data(), status, w.batch_work);
        for (int l = 0; l < nl; ++l) {
            const int fl = f + l;
            // kLaneSolve asks for the whole ordinary solution of that frequency. For kLaneSpectra
            // the solution is ready in xb and is copied to w.x, where DINORE expects it. With
            // another status nothing is left to do here.
            if (status[l] == kLaneSolve) {
                ierr = solve_frequency(iprint, m, w, fl, omega, wspec, wavekin, loads, iw);
            } else if (status[l] == kLaneSpectra) {
                const cplx* xl = &xb[static_cast<std::size_t>(l) * nrow];
                for (std::size_t i = 0; i < nrow; ++i) setc(w.x, static_cast<long>(i) + 1, xl[i]);
                DINORE(iprint, w, m, fl, iw);
                PRISPC(iprint, m, w, fl, omega, wspec, iw, ierr);
            }
            // ierr is zero on entry, as HYDAMP has just succeeded, and changes only in the
            // branches above; the first failing frequency therefore ends the pass.
            if (ierr != 0) return fl;
        }
    }
    return 0;
}

/// One linearisation pass over the frequencies.  0, or the frequency that
/// failed with its IERR.  The displacements come from the kept first pass,
/// from the batches (the fairlead's motion alone, no diagnostics printed
/// between the frequencies), or frequency by frequency.
int solve_pass(int iprint, FdModel& m, SeaWork& w, int iter, std::span<const double> omega,
               std::span<const double> wspec, int wavekin, const std::vector<cplx>& loads, int iw, int& ierr) {
    // The kept displacements belong to a first pass without wave kinematics, whose loads are not
    // part of the comparison. From print level 4 on the frequencies are solved one by one, so that
    // the printing of each step comes out in order.
    const bool reuse = iter == 1 && wavekin == 0 && iprint < 4 && w.memo.active && first_pass_kept(w, omega, loads);
    if (reuse) {
        std::copy(w.memo.zdisp.begin(), w.memo.zdisp.end(), w.zdisp.begin());
        for (int f = 1; f <= w.nfreq; ++f) {
            // The spectra are formed anew from the copied displacements, because wspec may differ
            // from that of the first solution.
            PRISPC(iprint, m, w, f, omega, wspec, iw, ierr);
            if (ierr != 0) return f;
        }
    } else if (wavekin == 0 && iprint < 4) {
        if (const int f = solve_batches(iprint, m, w, omega, wspec, wavekin, loads, iw, ierr); f != 0) return f;
    } else {
        for (int f = 1; f <= w.nfreq; ++f) {
            ierr = solve_frequency(iprint, m, w, f, omega, wspec, wavekin, loads, iw);
            if (ierr != 0) return f;
        }
    }
    // Reached only when each frequency has succeeded. A pass already kept is not overwritten.
    if (iter == 1 && w.memo.active && !w.memo.kept && wavekin == 0) keep_first_pass(w, omega, loads);
    return 0;
}

}  // namespace

// Repeats a linear solution until the linearised drag coefficients in w.rel settle. Each pass
// builds the damping from w.rel, solves the frequencies, integrates the velocity statistics,
// derives new coefficients with STADEV and averages them with the old. On return iter is the
// number of the last pass; ierr is negative after a failure and 0 after convergence or when the
// pass limit is reached.
void FD1SEA(int iprint, FdModel& m, SeaWork& w, std::span<const double> omega, std::span<const double> wspec,
            int wavekin, int& iter, int iw, int& ierr) {
    const int nnodis = m.IFDSOL.nnodis;
    if (nnodis != 3 && nnodis != 6 && nnodis != 12) {
        ierr = -1;
        ERRLAB("FD1SEA", 7010, iw, ierr);
        fio::write(iw, "(7X,A,I4)", "WRONG ELEMENT TYPE - NNODIS = ", nnodis);
        fio::write(iw, "(7X,A)", "LEGAL VALUES 3, 6 AND 12 ( BAR AND BEAM )");
        fio::write(iw, "(7X,A)", "CHECK THE FEM PROGRAM OF THE INTERFACE");
        return;
    }
    ierr = 0;
    // nnodis counts the freedoms of one node for 3 and 6 but those of the whole element for 12, so
    // 3 gives 6 while 6 and 12 both give 12.
    w.nedof = nnodis == 12 ? 12 : 2 * nnodis;
    const int nip = w.nip, maxit = m.IFDSOL.maxit;
    const double eps = m.RFDSOL.eps;
    // The work arrays are reused between sea states. With the response statistics at zero, the
    // first coefficients from STADEV are those of a line that does not move.
    w.ch.fill(0.0);
    w.a.fill(0.0);
    w.zdisp.fill(0.0);
    w.pvar.fill(0.0);
    w.varr.fill(0.0);
    w.covru.fill(0.0);
    w.rel.fill(0.0);
    w.sauto.fill(0.0);
    // The complex cross spectra are only printed (print level 5); the
    // velocity statistics take their real parts from w.scr.
    if (iprint >= 5) w.scross.allocate(std::max(24L * w.nnod * w.nfreq, 1L));
    else w.scross.deallocate();
    w.scr.fill(0.0);
    w.pwork.fill(0.0);
    w.nodesd.fill(0.0);
    PARVAR(iprint, m, w, omega, wspec, wavekin, iw, ierr);
    if (ierr == 0) STADEV(iprint, m, w, wavekin, iw, ierr);
    if (ierr != 0) {
        ERRLAB("FD1SEA", 7100, iw, ierr);
        return;
    }
    iter = 1;
    // Without permitted passes the routine ends here with the starting coefficients and no
    // response; ierr is 0 and iter is 1.
    if (maxit < 1) return;
    // The prescribed loads and the node phases hold for the whole sea state and are formed once,
    // before the loop: the first pass already reads both.
    prescribed_loads(m, w, omega);
    const std::vector<cplx>& loads = w.loads;
    node_phases(m, w);
    // A pass that cannot be completed is a failure: its callee has reported
    // why, and no statistics of that linearisation exist.
    auto not_settled = [&]() {
        // The code carries the pass number: a failure in the third pass returns -3.
        ierr = -iter;
        ERRLAB("FD1SEA", 7200, iw, ierr);
        fio::write(iw, "(7X,A,I4)", "Iteration no ", iter);
    };
    // An iteration that has not settled after MAXIT passes is warned about
    // (the warning carries the number of passes) and its last pass stands:
    // in the cases seen, what kept it going was the drag coefficient of a
    // motion the line does not make (across a grounded stretch in a
    // current), while the tension statistics had long stopped changing.
    auto last_pass_stands = [&]() {
        // ERRLAB is given the positive pass count as a warning, after which ierr goes back to zero
        // so that the caller accepts the results.
        ierr = iter;
        ERRLAB("FD1SEA", 7200, iw, ierr);
        fio::write(iw, "(7X,A,I4)", "Iteration no ", iter);
        ierr = 0;
    };
    for (;;) {
        if (iprint >= 4) {
            fio::write(iw, "(A)", "1");
            fio::write(iw, "(A,I5)", " ITERATION NO", iter);
        }
        HYDAMP(iprint, m, w, iw, ierr);
        if (ierr != 0) return not_settled();
        if (const int f = solve_pass(iprint, m, w, iter, omega, wspec, wavekin, loads, iw, ierr); f != 0)
            return fail7300(iter, f, iw, ierr);
        RESVA2(iprint, iter, m, w, omega, iw, ierr);
        if (ierr != 0) return not_settled();
        // STADEV overwrites w.rel, so the coefficients used in this pass are saved first, both for
        // the averaging and for the convergence test.
        for (int k = 1; k <= 3 * nip; ++k) w.old(k) = w.rel(k);
        STADEV(iprint, m, w, wavekin, iw, ierr);
        if (ierr != 0) return not_settled();
        // Taking half the step damps an iteration that would otherwise swing from one side to the
        // other. An old value of 1.0 and a new one of 1.4 give 1.2, so the change that CONTES
        // tests is 0.2 and not 0.4.
        for (int k = 1; k <= 3 * nip; ++k) w.rel(k) = 0.5 * (w.rel(k) + w.old(k));
        int conv = 0;
        auto sd = [&](plat::Array1<double>& a, int b) { return a.all().subspan(static_cast<std::size_t>(b) * nip, nip); };
        // CONTES overwrites w.old with relative changes. That does no harm, as w.old is filled
        // again from w.rel in the next pass.
        CONTES(iprint, nip, eps, sd(w.rel, 0), sd(w.rel, 1), sd(w.rel, 2), sd(w.old, 0), sd(w.old, 1), sd(w.old, 2),
               conv, iw);
        if (conv == 1) return;
        // Tested after convergence, so a pass that settles exactly at the limit returns without
        // the warning.
        if (iter >= maxit) return last_pass_stands();
        ++iter;
    }
}

}  // namespace fdlines
