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
#include <vector>

#include "fdlines/matlib.hpp"
#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "platform/fio.hpp"

namespace fdlines {

namespace fio = plat::fio;
using cplx = std::complex<double>;

namespace {

inline cplx getc(const plat::Array1<double>& a, long k) { return {a(2 * k - 1), a(2 * k)}; }
inline void setc(plat::Array1<double>& a, long k, cplx v) {
    a(2 * k - 1) = v.real();
    a(2 * k) = v.imag();
}
/// Complex index of ZDISP(i, d, f).
inline long zidx(const SeaWork& w, int i, int d, int f) {
    return i + static_cast<long>(w.ndof) * ((d - 1) + static_cast<long>(w.ndir) * (f - 1));
}
/// Complex index of UP(d, p, f).
inline long upidx(const SeaWork& w, int d, int p, int f) {
    return d + static_cast<long>(w.ndir) * ((p - 1) + static_cast<long>(w.npres) * (f - 1));
}
inline double& att(SeaWork& w, int p, int f, int k) {
    return w.att(2L * ((p - 1) + static_cast<long>(w.nip) * (f - 1)) + k);
}
/// Complex index of the cross-spectral density CS_k(n, f).
inline long csidx(const SeaWork& w, int n, int f, int k) {
    return n + static_cast<long>(w.nnod) * ((f - 1) + static_cast<long>(w.nfreq) * (k - 1));
}
inline double& sauto(SeaWork& w, int n, int f, int k) {
    return w.sauto(n + static_cast<long>(w.nnod) * ((f - 1) + static_cast<long>(w.nfreq) * (k - 1)));
}

void TRVEC6T(double* v, const double* t) {
    for (int h = 0; h < 2; ++h) {
        double* x = v + 3 * h;
        double r[3];
        for (int i = 0; i < 3; ++i) r[i] = t[3 * i] * x[0] + t[3 * i + 1] * x[1] + t[3 * i + 2] * x[2];
        for (int i = 0; i < 3; ++i) x[i] = r[i];
    }
}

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
    if (ierr >= 0) ierr = -1;
    ERRLAB("FD1SEA", 7300, iw, ierr);
    fio::write(iw, "(7X,A,I4)", "Iteration no ", iter);
    fio::write(iw, "(7X,A,I4)", "Frequency no  ", f);
}

}  // namespace

void PARVAR(int iprint, FdModel& m, SeaWork& w, std::span<const double> omega, std::span<const double> wspec, int wavekin,
            int iw, int& ierr) {
    ierr = 0;
    const int nip = w.nip, nfreq = w.nfreq;
    w.pvar.fill(0.0);
    if (wavekin == 0) return;
    std::vector<double> w1(nfreq), w2(nfreq);
    const bool swell = m.IFDSOL.nresp_swell > 0;
    for (int p = 1; p <= nip; ++p) {
        if (w.zp(p) > 0.0) continue;
        for (int f = 1; f <= nfreq; ++f) {
            const double h = omega[f - 1] * att(w, p, f, 1);
            w1[f - 1] = wspec[f - 1] * h * h;
            w2[f - 1] = swell ? wspec[nfreq + f - 1] * h * h : 0.0;
        }
        double v1 = 0.0, v2 = 0.0;
        int e = 0;
        INTSP(w1, omega, v1, 1, nfreq, iw, e);
        if (swell) INTSP(w2, omega, v2, 1, nfreq, iw, e);
        w.pvar(p) = v1;
        w.pvar(nip + p) = v2;
    }
    double c1 = 0, s1 = 0, x1 = 0, c2 = 0, s2 = 0, x2 = 0;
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
    if (c1 > 1.0 || s1 > 1.0 || c2 > 1.0 || s2 > 1.0) {
        ierr = -2;
        ERRLAB("PARVAR", 900, iw, ierr);
        fio::write(iw, "(7X,A)", " *** DIRECTIONAL INTEGRAL GREATER THAN 1.");
        fio::write(iw, "(/)");
        return;
    }
    for (int p = 1; p <= nip; ++p) {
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

void HYDAMP(int iprint, FdModel& m, SeaWork& w, int iw, int& ierr) {
    ierr = 0;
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
        const int na = m.MELND(m.MPELND(e)), nb = m.MELND(m.MPELND(e + 1) - 1);
        const int nan = m.MPNDOF(na + 1) - m.MPNDOF(na);
        const int nedof = nan + m.MPNDOF(nb + 1) - m.MPNDOF(nb);
        const double l = w.elen(e);
        if (l < static_cast<double>(1.0e-6f)) {
            ierr = -1;
            ERRLAB("HYDAMP", 910, iw, ierr);
            fio::write(iw, "(7X,A)", "*** ELEMENT LENGTH IS TOO SMALL");
            fio::write(iw, "(7X,A,I5)", "*** ELEMENT NUMBER :", e);
            fio::write(iw, "(/)");
            return;
        }
        const double ds = l / (nipe - 1);
        double a[3], b[3], r[3], P[3] = {}, Q[3] = {}, R[3] = {};
        for (int k = 0; k < 3; ++k) {
            a[k] = m.lindamp(1 + k, e) * std::abs(ds) / 3.0;
            b[k] = m.drag(1 + k, e) * std::abs(ds) / 3.0;
            r[k] = b[k] > static_cast<double>(1.0e-6f) ? a[k] / b[k] : 0.0;
            b[k] = b[k] / (l * l);
        }
        for (int j = 0; j < nipe; ++j) {
            const int p = (e - 1) * nipe + j + 1;
            if (w.zp(p) > 0.0) continue;
            const double s = j * ds, t = l - s;
            for (int k = 0; k < 3; ++k) {
                const double lam = (r[k] + w.rel(k * nip + p)) * w.simp(j + 1);
                P[k] += lam * t * t;
                Q[k] += lam * s * s;
                R[k] += lam * s * t;
            }
        }
        double cl[36] = {};
        for (int k = 0; k < 3; ++k) {
            cl[k * 6 + k] = b[k] * P[k];
            cl[(k + 3) * 6 + k + 3] = b[k] * Q[k];
            cl[(k + 3) * 6 + k] = b[k] * R[k];
            cl[k * 6 + k + 3] = b[k] * R[k];
        }
        TRMAT6(cl, &m.tmat(1, e));
        std::vector<double> em(static_cast<std::size_t>(nedof) * nedof);
        EXPEM6(nan, 6, nedof, cl, em.data());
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
        for (int j = 1; j <= m.MSAMP.neq; ++j) fio::write(iw, "(18X,I5,13X,E10.3)", j, w.ch(m.MSKY(j)));
    }
}

void WAVELD(FdModel& m, SeaWork& w, int e, int f, double omega) {
    const int nipe = w.nipe, ndir = w.ndir, nip = w.nip, nedof = w.nedof;
    const double l = w.elen(e), ds = l / (nipe - 1), q = omega * ds / 3.0;
    double mi[3], b[3], r[3];
    for (int k = 0; k < 3; ++k) {
        mi[k] = m.inertia(1 + k, e) * omega * q;
        b[k] = m.drag(1 + k, e) * q;
        const double a = m.lindamp(1 + k, e) * q;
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
            const double hA = w.simp(j + 1) * att(w, p, f, 1), vA = w.simp(j + 1) * att(w, p, f, 2);
            const double lx = (r[0] + w.rel(p)) * hA, ly = (r[1] + w.rel(nip + p)) * hA,
                         lz = (r[2] + w.rel(2 * nip + p)) * vA;
            const long base = 12L * ((p - 1) + static_cast<long>(nip) * ((d - 1) + static_cast<long>(ndir) * (f - 1)));
            auto G = [&](int k) { return w.kin(base + k); };
            const double g[3] = {G(1) * b[0] * lx + G(4) * mi[0] * hA, G(2) * b[1] * ly + G(5) * mi[1] * hA,
                                 G(3) * b[2] * lz + G(6) * mi[2] * vA};
            const double h[3] = {G(7) * b[0] * lx + G(10) * mi[0] * hA, G(8) * b[1] * ly + G(11) * mi[1] * hA,
                                 G(9) * b[2] * lz + G(12) * mi[2] * vA};
            for (int k = 0; k < 3; ++k) {
                re[k] += g[k];
                im[k] += h[k];
                re[3 + k] += s * g[k];
                im[3 + k] += s * h[k];
            }
        }
        for (int k = 0; k < 3; ++k) {
            re[3 + k] /= l;
            re[k] -= re[3 + k];
            im[3 + k] /= l;
            im[k] -= im[3 + k];
        }
        TRVEC6T(im, t);
        TRVEC6T(re, t);
        for (int k = 1; k <= 3; ++k) {
            setc(w.fe, k + static_cast<long>(nedof) * (d - 1), {re[k - 1], im[k - 1]});
            setc(w.fe, nedof / 2 + k + static_cast<long>(nedof) * (d - 1), {re[2 + k], im[2 + k]});
        }
    }
}

void DYNMAT(const FdModel& m, SeaWork& w, double omega) {
    const double alpha = m.RFDSOL.alpha, beta = m.RFDSOL.beta;
    const int nsky = w.nsky;
    const bool lumped = m.IFDSOL.mass_switch == 0;
    for (int i = 1; i <= nsky; ++i) {
        const double mass = lumped ? 0.0 : m.sysm(i);
        w.a(2 * i - 1) = m.sysk(i) - omega * omega * mass;
        w.a(2 * i) = -omega * w.ch(i) - omega * alpha * mass - omega * beta * m.sysk(i);
    }
    if (lumped) {
        // A lumped mass is one value per equation: it sits on the diagonal.
        for (int j = 1; j <= w.neq; ++j) {
            const int p = m.MSKY(j);
            w.a(2 * p - 1) -= omega * omega * m.sysm(j);
            w.a(2 * p) -= omega * alpha * m.sysm(j);
        }
    }
    const long nrow = w.neq;
    for (int p = 1; p <= w.npres; ++p)
        for (long j = 1; j <= nrow; ++j) {
            const long k = j + nrow * (p - 1);
            w.b(2 * k - 1) = m.rhs(k);
            w.b(2 * k) = -omega * beta * m.rhs(k);
        }
}

void DINORE(int iprint, SeaWork& w, const FdModel& m, int f, int iw) {
    for (int d = 1; d <= w.ndir; ++d) {
        const double q = std::sqrt(w.dirwgt(d));
        for (int i = 1; i <= w.ndof; ++i) {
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

/// The direction sums of one sea system at one node (T(1..18)); 0, -1 or -2.
int DIRINT(const SeaWork& w, int f, int mdof, int first, int nldir, int nlrv, double k, double xn, double yn,
           double* T, int iw) {
    std::fill(T, T + 19, 0.0);
    int ierr = 0;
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
        const double q = (nlrv == 1 && nldir > 1) ? 1.0 : std::sqrt(w.dirwgt(d));
        const double cs = std::cos(w.dirang(d)), sn = std::sin(w.dirang(d));
        const double phi = k * (xn * cs + yn * sn);
        const cplx E(std::cos(phi), std::sin(phi));
        const cplx X = getc(w.zdisp, zidx(w, mdof, d, f)), Y = getc(w.zdisp, zidx(w, mdof + 1, d, f)),
                   Z = getc(w.zdisp, zidx(w, mdof + 2, d, f));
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

void PRISPC(int iprint, FdModel& m, SeaWork& w, int f, std::span<const double> omega, std::span<const double> wspec, int iw,
            int& ierr) {
    ierr = 0;
    const int nfreq = w.nfreq;
    for (int n = 1; n <= w.nnod; ++n) {
        for (int k = 1; k <= 3; ++k) sauto(w, n, f, k) = 0.0;
        for (int k = 1; k <= 12; ++k) setc(w.scross, csidx(w, n, f, k), 0.0);
    }
    const int nldw = m.IFDSOL.ndir_wind, nlrvw = m.IFDSOL.nresp_wind, nlrvs = m.IFDSOL.nresp_swell;
    const int nlds = w.ndir - nldw;
    for (int n = 1; n <= w.nnod; ++n) {
        const int mdof = m.MPNDOF(n);
        const double xn = m.xnod(1, n), yn = m.xnod(2, n);
        for (int sys = 0; sys < 2; ++sys) {
            if (sys == 1 && nlds <= 0) break;
            double T[19];
            const int first = sys == 0 ? 1 : nlrvw + 1;
            const int e = DIRINT(w, f, mdof, first, sys == 0 ? nldw : nlds, sys == 0 ? nlrvw : nlrvs, w.wavnum(f), xn,
                                 yn, T, iw);
            if (e < 0) {
                ierr = -1;
                ERRLAB("PRISPC", 900, iw, ierr);
                return;
            }
            const double S = sys == 0 ? wspec[f - 1] : wspec[nfreq + f - 1];
            sauto(w, n, f, 1) += S * T[1];
            sauto(w, n, f, 2) += S * T[2];
            sauto(w, n, f, 3) += S * T[3];
            auto add = [&](int k, cplx v) { setc(w.scross, csidx(w, n, f, k), getc(w.scross, csidx(w, n, f, k)) + v); };
            add(1, S * cplx(T[4], T[7]));
            add(2, S * cplx(T[5], T[8]));
            add(3, S * cplx(T[6], T[9]));
            add(4, S * T[14]);
            add(5, S * T[13]);
            add(6, S * T[16]);
            add(7, S * T[15]);
            add(8, S * T[17]);
            add(9, S * T[18]);
            add(10, S * T[12]);
            add(11, S * T[10]);
            add(12, S * T[11]);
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

void RESVA2(int iprint, int iter, FdModel& m, SeaWork& w, std::span<const double> omega, int iw, int& ierr) {
    ierr = 0;
    const int nip = w.nip, nfreq = w.nfreq, nipe = w.nipe, nnod = w.nnod;
    for (int k = 1; k <= 3 * nip; ++k) {
        w.varr(k) = 0.0;
        w.covru(k) = 0.0;
    }
    std::vector<double> wk(nfreq);
    plat::Array1<double>* vn[3] = {&w.nw1, &w.nw2, &w.nw3};
    for (int n = 1; n <= nnod; ++n)
        for (int c = 1; c <= 3; ++c) {
            for (int f = 1; f <= nfreq; ++f) wk[f - 1] = sauto(w, n, f, c) * omega[f - 1] * omega[f - 1];
            double v = 0.0;
            INTSP(wk, omega, v, 1, nfreq, iw, ierr);
            (*vn[c - 1])(n) = v;
        }
    for (int e = 1; e <= w.nel; ++e) {
        const int na = m.MELND(m.MPELND(e)), nb = m.MELND(m.MPELND(e + 1) - 1);
        for (int j = 1; j <= nipe; ++j) {
            const int p = (e - 1) * nipe + j;
            const double xi = static_cast<double>(static_cast<float>(j - 1) / static_cast<float>(nipe - 1));
            for (int k = 1; k <= 12; ++k) {
                for (int f = 1; f <= nfreq; ++f) {
                    const double a = omega[f - 1] * omega[f - 1];
                    const double g = (k == 3 || k == 8 || k == 9) ? att(w, p, f, 2) * a
                                     : (k >= 10)                  ? a
                                                                  : att(w, p, f, 1) * a;
                    const double cs = (1.0 - xi) * w.scross(2 * csidx(w, na, f, k) - 1) + xi * w.scross(2 * csidx(w, nb, f, k) - 1);
                    wk[f - 1] = cs * g;
                }
                double v = 0.0;
                INTSP(wk, omega, v, 1, nfreq, iw, ierr);
                if (k <= 9) w.covru((k - 1) * nip + p) = v;
                else w.varr((3 + k - 9 - 1) * nip + p) = v;
            }
            for (int c = 0; c < 3; ++c) w.varr(c * nip + p) = (1.0 - xi) * (*vn[c])(na) + xi * (*vn[c])(nb);
        }
    }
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

void CONTES(int iprint, int nip, double eps, std::span<const double> sdx, std::span<const double> sdy,
            std::span<const double> sdz, std::span<double> rcx, std::span<double> rcy, std::span<double> rcz,
            int& conv, int iw) {
    double rmx = 0.0, rmy = 0.0, rmz = 0.0;
    for (int i = 0; i < nip; ++i) {
        const double mm = (std::abs(sdx[i]) + std::abs(sdy[i]) + std::abs(sdz[i])) / 3.0;
        if (mm != 0.0) {
            rcx[i] = (sdx[i] - rcx[i]) / mm;
            rcy[i] = (sdy[i] - rcy[i]) / mm;
            rcz[i] = (sdz[i] - rcz[i]) / mm;
        }
        rmx = std::max(rmx, std::abs(rcx[i]));
        rmy = std::max(rmy, std::abs(rcy[i]));
        rmz = std::max(rmz, std::abs(rcz[i]));
    }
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
    w.nedof = nnodis == 12 ? 12 : 2 * nnodis;
    const int nip = w.nip, nfreq = w.nfreq, nel = w.nel, maxit = m.IFDSOL.maxit;
    const double eps = m.RFDSOL.eps;
    w.ch.fill(0.0);
    w.a.fill(0.0);
    w.zdisp.fill(0.0);
    w.pvar.fill(0.0);
    w.varr.fill(0.0);
    w.covru.fill(0.0);
    w.rel.fill(0.0);
    w.sauto.fill(0.0);
    w.scross.fill(0.0);
    w.pwork.fill(0.0);
    w.nodesd.fill(0.0);
    PARVAR(iprint, m, w, omega, wspec, wavekin, iw, ierr);
    if (ierr == 0) STADEV(iprint, m, w, wavekin, iw, ierr);
    if (ierr != 0) {
        ERRLAB("FD1SEA", 7100, iw, ierr);
        return;
    }
    iter = 1;
    if (maxit < 1) return;
    // A pass that cannot be completed, or an iteration that does not settle
    // within MAXIT passes, is a failure: the statistics would not belong to
    // a linearisation that agrees with the response.
    auto not_settled = [&]() {
        ierr = -iter;
        ERRLAB("FD1SEA", 7200, iw, ierr);
        fio::write(iw, "(7X,A,I4)", "Iteration no ", iter);
    };
    std::vector<int> meleq(12);
    for (;;) {
        if (iprint >= 4) {
            fio::write(iw, "(A)", "1");
            fio::write(iw, "(A,I5)", " ITERATION NO", iter);
        }
        HYDAMP(iprint, m, w, iw, ierr);
        if (ierr != 0) return not_settled();
        for (int f = 1; f <= nfreq; ++f) {
            const double om = omega[f - 1];
            if (iprint >= 4) {
                fio::write(iw, "()");
                fio::write(iw, "(A,I5)", "  FREQUENCY NO", f);
            }
            w.x.fill(0.0);
            w.fe.fill(0.0);
            for (int e = 1; e <= nel; ++e) {
                if (wavekin == 0) continue;
                WAVELD(m, w, e, f, om);
                // ADDZEV: the element loads into the right-hand sides.
                const int na = m.MELND(2 * e - 1), nb = m.MELND(2 * e);
                for (int d = 1; d <= w.ndir; ++d) {
                    for (int k = 1; k <= m.MPNDOF(na + 1) - m.MPNDOF(na); ++k) {
                        const int q = m.MDOFEQ(m.MPNDOF(na) + k - 1);
                        if (q > 0) {
                            const long xi = q + static_cast<long>(w.neq) * (d - 1);
                            setc(w.x, xi, getc(w.x, xi) + getc(w.fe, k + static_cast<long>(w.nedof) * (d - 1)));
                        }
                    }
                    for (int k = 1; k <= m.MPNDOF(nb + 1) - m.MPNDOF(nb); ++k) {
                        const int q = m.MDOFEQ(m.MPNDOF(nb) + k - 1);
                        if (q > 0) {
                            const long xi = q + static_cast<long>(w.neq) * (d - 1);
                            setc(w.x, xi, getc(w.x, xi) + getc(w.fe, w.nedof / 2 + k + static_cast<long>(w.nedof) * (d - 1)));
                        }
                    }
                }
            }
            DYNMAT(m, w, om);
            if (w.npres > 0) {
                // PRESLD: X = X - B UP for every direction.
                for (int d = 1; d <= w.ndir; ++d)
                    for (int r = 1; r <= w.neq; ++r) {
                        cplx s = 0.0;
                        for (int p = 1; p <= w.npres; ++p)
                            s += getc(w.b, r + static_cast<long>(w.neq) * (p - 1)) * getc(w.up, upidx(w, d, p, f));
                        const long xi = r + static_cast<long>(w.neq) * (d - 1);
                        setc(w.x, xi, getc(w.x, xi) - s);
                    }
            }
            COMSOL(w.a.all(), w.x.all(), m.MSKY.all(), 1.0e-6, 2 * w.neq, w.ndir, iw, 3, ierr);
            if (ierr != 0) return fail7300(iter, f, iw, ierr);
            DINORE(iprint, w, m, f, iw);
            PRISPC(iprint, m, w, f, omega, wspec, iw, ierr);
            if (ierr != 0) return fail7300(iter, f, iw, ierr);
        }
        RESVA2(iprint, iter, m, w, omega, iw, ierr);
        if (ierr != 0) return not_settled();
        for (int k = 1; k <= 3 * nip; ++k) w.old(k) = w.rel(k);
        STADEV(iprint, m, w, wavekin, iw, ierr);
        if (ierr != 0) return not_settled();
        for (int k = 1; k <= 3 * nip; ++k) w.rel(k) = 0.5 * (w.rel(k) + w.old(k));
        int conv = 0;
        auto sd = [&](plat::Array1<double>& a, int b) { return a.all().subspan(static_cast<std::size_t>(b) * nip, nip); };
        CONTES(iprint, nip, eps, sd(w.rel, 0), sd(w.rel, 1), sd(w.rel, 2), sd(w.old, 0), sd(w.old, 1), sd(w.old, 2),
               conv, iw);
        if (conv == 1) return;
        if (iter >= maxit) return not_settled();
        ++iter;
    }
}

}  // namespace fdlines
