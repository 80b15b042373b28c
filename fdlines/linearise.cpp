// Stochastic linearisation of the quadratic drag: the coefficients of every
// integration point from the relative-velocity statistics (STADEV), the
// expectations for a pair of Gaussian velocity components (LINCUR), the
// normal distribution function (CUMNOR) by Kummer's series (HYPERC) and the
// turn of a covariance matrix into element axes (TRSYM3).
#include <algorithm>
#include <cmath>

#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace fdlines {

namespace fio = plat::fio;

namespace {

// The constants below are double copies of the platform's _f values and of float literals; writing
// them as double literals would change the last digits of the results.
const double kSqrt2Pi = std::sqrt(2.0 * static_cast<double>(plat::fm::pi_f));
constexpr double kHalfPi = static_cast<double>(plat::fm::half_pi_f);
// Below this a variance or a current component counts as absent when STADEV picks its options.
const double kTiny = static_cast<double>(1.0e-6f);
// STADEV forms a correlation coefficient only when both transverse variances exceed this; the
// quotient means little for smaller ones.
const double kSmall = static_cast<double>(1.0e-3f);
// A correlation beyond this in size is treated as complete.
const double kRhoMax = static_cast<double>(0.98f);

}  // namespace

// Works like HYPERG with one parameter fewer: term n is the last one times a * x / (n * b), after
// which a and b step up by one. ierr is written only on failure, so one variable set to zero can
// collect several calls, as LINCR2 does. con receives the sum even when nmax is reached.
void HYPERC(double a, double b, double x, int unit, int iprint, int nmax, double err, double& con, int& ierr) {
    const double a0 = a, b0 = b;
    double sum = 1.0, t = 1.0;
    int icount = nmax + 1;
    for (int n = 1; n <= nmax; ++n) {
        t = t / (n * b) * (x * a);
        sum += t;
        if (std::abs(t) < err) {
            icount = n;
            break;
        }
        a += 1.0;
        b += 1.0;
    }
    con = sum;
    if (icount > nmax) {
        fio::write(unit, "(//)");
        fio::write(unit, "(6X,A,I5,A,E14.5)", "NUMBER OF TERMS REQUIRED FOR HYPERGEOMETRIC FUNCTION LARGER THAN NMAX =",
                   nmax, "FOR ERR =", err);
        ierr = -1;
    }
    if (iprint >= 2) {
        fio::write(unit, "()");
        fio::write(unit, "(6X,A)", "COMPUTATION OF HYPERGEOMETRIC FUNCTION.");
        fio::write(unit, "(6X,'ARG1 =',E14.5,3X,'ARG2 =',E14.5,3X,'ARG3 =',E14.5)", a0, b0, x);
        fio::write(unit, "(6X,'NMAX =',I5,6X,'ERR =',E14.5,6X,'CON =',E14.5,6X,'ICOUNT =',I5)", nmax, err, con, icount);
    }
}

// The integral of exp(-t * t / 2) from 0 to a equals a * M(1/2, 3/2, -a * a / 2), where M is the
// Kummer function. For u = 1, M = 0.8556 and the result is 0.5 + 0.8556 / 2.5066 = 0.8413.
double CUMNOR(double u) {
    const double a = std::abs(u);
    double p = 1.0;
    // From 5 on the result is taken as one; the true value differs by less than 3e-7. The limit
    // also keeps the alternating series, whose terms grow before they fall, away from heavy
    // cancellation.
    if (a < 5.0) {
        double m = 0.0;
        int ierr = 0;
        HYPERC(0.5, 1.5, -a * a / 2.0, 6, 1, 500, static_cast<double>(1.0e-10f), m, ierr);
        p = 0.5 + a * m / kSqrt2Pi;
    }
    // The series is run for abs(u), and symmetry gives the negative side.
    return u < 0.0 ? 1.0 - p : p;
}

// Works in place. The product T A goes to w first because the second product overwrites a while it
// runs.
void TRSYM3(double* a, const double* t) {
    // A := T A T^T (column-major 3 x 3).
    double w[9];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += t[k * 3 + i] * a[j * 3 + k];
            w[j * 3 + i] = s;
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i <= j; ++i) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += w[k * 3 + i] * t[k * 3 + j];
            a[j * 3 + i] = s;
            a[i * 3 + j] = s;
        }
}

// With icase up to 1 each component is linearised by itself, rl12 is zero, and iopt, rho and theta
// have no effect; the higher cases pass everything on. Without a current (ncur other than 2) the
// coefficient is simply the standard deviation and the mean terms stay zero.
void LINCUR(int iopt, int ncur, int icase, int unit, double s1, double s2, double rho, double u1, double u2,
            double theta, double& rl11, double& rl12, double& rl22, double& rl11c, double& rl22c, int& ierr) {
    rl11c = 0.0;
    rl22c = 0.0;
    ierr = 0;
    if (icase > 1) {
        // The pair as one two-dimensional velocity.
        LINCUR_CORRELATED(iopt, ncur, icase, unit, s1, s2, rho, u1, u2, theta, rl11, rl12, rl22, rl11c, rl22c, ierr);
        return;
    }
    // A negative variance has no standard deviation: it counts as zero.
    s1 = std::max(s1, 0.0);
    s2 = std::max(s2, 0.0);
    rl12 = 0.0;
    if (ncur != 2) {
        rl11 = std::sqrt(s1);
        rl22 = std::sqrt(s2);
        return;
    }
    // One component with variance s and current um: coef goes with the fluctuating part and cmean
    // with the mean part.
    auto one = [](double s, double um, double& coef, double& cmean) {
        const double sd = std::sqrt(s);
        const double u = s == 0.0 ? 0.0 : um / sd;
        // With no variance there is no quotient um / sd; phi = 1 is its limit for a large positive
        // u and leaves coef = 2 * um / kK.
        const double phi = s == 0.0 ? 1.0 : CUMNOR(u);
        const double e = std::exp(-u * u / 2.0);
        coef = (2.0 * um * (2.0 * phi - 1.0) + 4.0 * sd * e * kQ) / kK;
        // um * (1 / (u * u) + 1) is (um * um + s) / um. For um = 2 and s = 1 it is 2 * 1.25 = 2.5.
        // The form divides by u, hence the separate branch for u = 0.
        cmean = u == 0.0 ? um + 2.0 * sd * e * kQ : um * (1.0 / (u * u) + 1.0) * (2.0 * phi - 1.0) + 2.0 * sd * e * kQ;
    };
    one(s1, u1, rl11, rl11c);
    one(s2, u2, rl22, rl22c);
}

// For each integration point it forms the covariance of the relative velocity, turns it into
// element axes and has LINCUR linearise the components. Blocks 1 to 3 of w.rel end up with the
// coefficients, while blocks 4 to 6 keep the covariances from before the turn.
void STADEV(int iprint, FdModel& m, SeaWork& w, int wavekin, int iw, int& ierr) {
    ierr = 0;
    const int nip = w.nip;
    // The arrays are stored component by component: with nip = 10, block 2 of point 3 is entry 13.
    auto blk = [nip](plat::Array1<double>& a, int b, int i) -> double& { return a((b - 1) * nip + i); };
    for (int i = 1; i <= nip; ++i) {
        double v[3], cxy, cxz, cyz;
        if (wavekin == 0) {
            for (int k = 0; k < 3; ++k) v[k] = blk(w.varr, k + 1, i);
            cxy = blk(w.varr, 4, i);
            cxz = blk(w.varr, 5, i);
            cyz = blk(w.varr, 6, i);
        } else {
            for (int k = 0; k < 3; ++k) {
                const double pc = blk(w.pvar, k + 1, i) + 2.0 * blk(w.covru, k + 1, i);
                v[k] = blk(w.varr, k + 1, i) + pc;
                // If a negative cross term pushes the sum below zero, that term is dropped. With
                // varr = 1, pvar = 1 and covru = -1.5 the sum is -1, and the value becomes 2.
                if (pc < 0.0 && v[k] < 0.0) v[k] = blk(w.varr, k + 1, i) + blk(w.pvar, k + 1, i);
            }
            cxy = blk(w.pvar, 4, i) + blk(w.varr, 4, i) - blk(w.covru, 4, i) - blk(w.covru, 6, i);
            cxz = blk(w.pvar, 5, i) + blk(w.varr, 5, i) - blk(w.covru, 5, i) - blk(w.covru, 8, i);
            cyz = blk(w.pvar, 6, i) + blk(w.varr, 6, i) - blk(w.covru, 7, i) - blk(w.covru, 9, i);
        }
        blk(w.rel, 4, i) = cxy;
        blk(w.rel, 5, i) = cxz;
        blk(w.rel, 6, i) = cyz;
        // Every negative variance (round-off of a difference) is reported and
        // taken as zero, so that no square root of a negative number is taken.
        for (int k = 0; k < 3; ++k)
            if (v[k] < 0.0) {
                int code = k + 1;
                ERRLAB("STADEV", 100, iw, code);
                v[k] = 0.0;
            }
        // Provisional: these entries are overwritten by the coefficients, or by zeros when zp is
        // positive.
        for (int k = 0; k < 3; ++k) blk(w.rel, k + 1, i) = v[k];
        auto cm = [&](int k) -> double& { return w.cmean(3 * (i - 1) + k); };
        // A point with positive zp carries no drag: its coefficients and mean terms are cleared
        // and LINCUR is not called.
        if (w.zp(i) > 0.0) {
            for (int k = 1; k <= 3; ++k) {
                blk(w.rel, k, i) = 0.0;
                cm(k) = 0.0;
            }
            continue;
        }
        double mm[9] = {v[0], cxy, cxz, cxy, v[1], cyz, cxz, cyz, v[2]};
        const int e = w.ielp(i);
        // From here on axis 1 is the element's tangent and axes 2 and 3 are transverse. The matrix
        // is symmetric, so its storage order does not matter.
        TRSYM3(mm, &m.tmat(1, e));
        auto M = [&](int r, int c) { return mm[(c - 1) * 3 + (r - 1)]; };
        // The current is stored point by point, three values each: point 2 has entries 4, 5 and 6.
        const double U1 = w.ucur(3 * i - 2), U2 = w.ucur(3 * i - 1), U3 = w.ucur(3 * i);
        double sdx = 0.0, sdy = 0.0, sdz = 0.0, cx = 0.0, cy = 0.0, cz = 0.0;
        double r11 = 0.0, r12 = 0.0, r22 = 0.0, c1 = 0.0, c2 = 0.0;
        int le = 0;
        const int type = m.IETYPE(e);
        // Used just before returning: one failed point ends the routine, and the points after it
        // are not processed.
        auto lincur_fail = [&](bool transverse) {
            ierr = -2;
            ERRLAB("STADEV", 910, iw, ierr);
            fio::write(iw, "(7X,A)", transverse ? "Erroneous return from LINCUR - y/z dir (transverse)"
                                                : "Erroneous return from LINCUR - x dir (tangent) ");
            fio::write(iw, "(7X,A,I4,A,I4,A)", "detected for integration point no", i, " (el", e, ")");
            fio::write(iw, "()");
        };
        // These types take the two transverse components in one call and the tangential one in a
        // second.
        if (type == 1 || type == 14) {
            const double p = M(1, 1);
            double s1, s2, rho = 0.0;
            if (M(2, 2) <= kSmall || M(3, 3) <= kSmall) {
                s1 = std::max(M(2, 2), 0.0);
                s2 = std::max(M(3, 3), 0.0);
            } else {
                s1 = M(2, 2);
                s2 = M(3, 3);
                // Round-off can carry the quotient slightly past one, hence the clamp.
                rho = std::clamp(M(2, 3) / std::sqrt(M(2, 2) * M(3, 3)), -1.0, 1.0);
            }
            int iopt = 2;
            double theta = 0.0;
            if (s1 < kTiny || s2 < kTiny) {
                iopt = 1;
                // When the first variance vanishes the motion lies along the second component, a
                // quarter turn away.
                theta = s1 < kTiny ? kHalfPi : 0.0;
            }
            if (std::abs(rho) > kRhoMax) iopt = 1;
            const int ncur = (std::abs(U2) >= kTiny || std::abs(U3) >= kTiny) ? 2 : 1;
            LINCUR(iopt, ncur, 1, iw, s1, s2, rho, U2, U3, theta, r11, r12, r22, c1, c2, le);
            if (le < 0) {
                lincur_fail(true);
                return;
            }
            sdy = r11;
            sdz = r22;
            cy = c1;
            cz = c2;
            // The turn can leave a slightly negative tangential variance; the tangential
            // coefficients then stay zero.
            if (p >= 0.0) {
                LINCUR(1, ncur, 1, iw, p, 0.0, 0.0, U1, 0.0, 0.0, r11, r12, r22, c1, c2, le);
                if (le < 0) {
                    lincur_fail(false);
                    return;
                }
                sdx = r11;
                cx = c1;
            }
        } else if (type == 2) {
            const int ncur = std::abs(U2) >= kTiny ? 2 : 1;
            // Three separate components, each passed as the first of a pair whose second has no
            // variance. The tangent comes last, so k < 2 marks a transverse failure in the
            // message.
            const double var[3] = {M(2, 2), M(3, 3), M(1, 1)}, mean[3] = {U2, U3, U1};
            double* sd[3] = {&sdy, &sdz, &sdx};
            double* cc[3] = {&cy, &cz, &cx};
            for (int k = 0; k < 3; ++k) {
                LINCUR(1, ncur, 1, iw, var[k], 0.0, 0.0, mean[k], 0.0, 0.0, r11, r12, r22, c1, c2, le);
                if (le < 0) {
                    lincur_fail(k < 2);
                    return;
                }
                *sd[k] = r11;
                *cc[k] = c1;
            }
        }
        // Other element types get no drag coefficients (zero as set above).
        blk(w.rel, 1, i) = sdx;
        blk(w.rel, 2, i) = sdy;
        blk(w.rel, 3, i) = sdz;
        if (U1 != 0.0) cm(1) = cx / U1;
        if (U2 != 0.0) cm(2) = cy / U2;
        if (U3 != 0.0) cm(3) = cz / U3;
    }
    if (iprint >= 4) {
        fio::write(iw, "(/)");
        fio::write(iw, "(14X,A,A)", "---   LINEARIZATION COEFFICIENTS OF     --- ", "STADEV");
        fio::write(iw, "(14X,A)", "---   RELATIVE VELOCITIES               ---");
        fio::write(iw, "(14X,A)", "---   X-, Y- AND Z-COMPONENTS AT EACH   ---");
        fio::write(iw, "(14X,A)", "---   INTEGRATION POINT.                ---");
        fio::write(iw, "()");
        fio::write(iw, "(9X,'PT NO',4X,'X-DIR.  S.D.',6X,'Y-DIR.  S.D.',6X,'Z-DIR.  S.D.')");
        fio::write(iw, "()");
        for (int i = 1; i <= nip; ++i)
            fio::write(iw, "(7X,I5,5X,E12.5,6X,E12.5,6X,E12.5)", i, blk(w.rel, 1, i), blk(w.rel, 2, i), blk(w.rel, 3, i));
    }
}

}  // namespace fdlines
