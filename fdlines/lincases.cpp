// The linearisation of the drag for a pair of correlated Gaussian velocity
// components taken as one two-dimensional velocity (cases 2 to 4 of LINCUR):
// the Gauss hypergeometric series (HYPERG), the one-dimensional Gauss-Hermite
// rule along one direction (LINCR1), the two-dimensional rule and the
// angular integration with Kummer functions (LINCR2), and the Gauss-Hermite
// abscissae and weights of the rules of 12, 16 and 20 points (GAUHER).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fdlines/util.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/gauss_hermite.hpp"
#include "platform/fmath.hpp"

namespace fdlines {

namespace fio = plat::fio;

namespace {

// LINCR1 divides by plat::fm::pi instead; the two constants need not agree to the last digit, so
// swapping them can shift results.
constexpr double kPi = static_cast<double>(plat::fm::pi_f);

}  // namespace

// Builds each term from the one before and stops at the first term smaller than err. ierr is
// written only on failure, so the caller sets it to zero first. An argument above one leaves f as
// it was; a series cut off at nmax still returns its partial sum.
void HYPERG(double a, double b, double c, double x, int unit, int iprint, int nmax, double err, double& f, int& ierr) {
    if (x > 1.0) {
        fio::write(unit, "()");
        fio::write(unit, "(6X,A)", "ARGUMENT FOUR OF HYPERGEOMETRIC FUNCTION LARGER THAN");
        fio::write(unit, "(6X,A,E14.5)", "ONE.  ARG4 = ", x);
        ierr = -1;
        return;
    }
    const double a0 = a, b0 = b, c0 = c;
    double sum = 1.0, t = 1.0;
    int icount = nmax + 1;
    for (int n = 1; n <= nmax; ++n) {
        // a, b and c step up by one after each term. With a = b = 0.5, c = 1 and x = 0.5 the terms
        // are 1, 0.125 and 0.03516, which sum to 1.16016.
        t = t * a * b / (n * c) * x;
        sum += t;
        if (std::abs(t) < err) {
            icount = n;
            break;
        }
        a += 1.0;
        b += 1.0;
        c += 1.0;
    }
    f = sum;
    if (icount > nmax) {
        fio::write(unit, "()");
        fio::write(unit, "(6X,A)", "NUMBER OF TERMS REQUIRED FOR HYPERGEOMETRIC FUNCTION");
        fio::write(unit, "(6X,A,I5,A,E14.5)", "LARGER THAN NMAX = ", nmax, " FOR ERR = ", err);
        ierr = -1;
    }
    if (iprint >= 2) {
        fio::write(unit, "()");
        fio::write(unit, "(6X,A)", "COMPUTATION OF HYPERGEOMETRIC FUNCTION.");
        fio::write(unit, "(6X,'ARG1 =',E14.5,3X,'ARG2 =',E14.5,3X,'ARG3 =',E14.5,3X,'ARG4 =',E14.5)", a0, b0, c0, x);
        fio::write(unit, "(6X,'NMAX =',I5,6X,'ERR =',E14.5,6X,'F =',E14.5,6X,'ICOUNT =',I5)", nmax, err, f, icount);
    }
}

// Another n, or a span shorter than n, leaves w and x untouched without a message. LINCR1 and
// LINCR2 pass zero-filled vectors, so an n with no rule gives them zero weights and zero sums.
void GAUHER(int n, std::span<double> w, std::span<double> x) {
    if ((n != 12 && n != 16 && n != 20) || w.size() < static_cast<std::size_t>(n) || x.size() < static_cast<std::size_t>(n))
        return;
    // The call below takes abscissae before weights, the reverse of this routine's own argument
    // order.
    std::array<float, 20> xf{}, wf{};
    (void)plat::gauss_hermite(n, xf, wf);  // every rule of 12, 16 and 20 points is held
    std::copy_n(xf.begin(), n, x.begin());
    std::copy_n(wf.begin(), n, w.begin());
}

// The velocity moves on a line, v = u + t (cos theta, sin theta), with t Gaussian of variance s1 +
// s2, so one sum over t gives the expectations. a11, a12 and a22 are means of the derivatives of
// v|v|, not yet divided by kK; c1 and c2 are the means of v|v| over the current component.
void LINCR1(int n, double theta, double u1, double u2, double s1, double s2, double& a11, double& a12, double& a22,
            double& c1, double& c2) {
    std::vector<double> w(n), x(n);
    GAUHER(n, w, x);
    // The rule carries the weight exp(-x * x), so an abscissa x stands for t = sqrt(2) times the
    // standard deviation times x.
    const double h = std::sqrt(s1 + s2) * 1.4142135381698608;
    const double ct = std::cos(theta), st = std::sin(theta);
    a11 = a12 = a22 = 0.0;
    double b1 = 0.0, b2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = x[i] * h, v1 = u1 + t * ct, v2 = u2 + t * st;
        // The root of pi in m normalises the a sums, which divide by m. The b sums multiply by m
        // and so come out pi times too large, which the division by pi at the end removes.
        const double m = std::sqrt(v1 * v1 + v2 * v2) * std::sqrt(plat::fm::pi);
        // The integrands tend to zero with v, so a point at v = 0 may be skipped; it would
        // otherwise divide zero by zero.
        if (m > 0.0) {
            // For v = (3, 4) the speed is 5 and the three derivatives are 34/5 = 6.8, 41/5 = 8.2
            // and 12/5 = 2.4.
            a11 += (2 * v1 * v1 + v2 * v2) * w[i] / m;
            a22 += (v1 * v1 + 2 * v2 * v2) * w[i] / m;
            a12 += v1 * v2 * w[i] / m;
        }
        b1 += v1 * w[i] * m;
        b2 += v2 * w[i] * m;
    }
    const double tiny = static_cast<double>(1.0e-7f);
    c1 = std::abs(u1) > tiny ? b1 / plat::fm::pi / u1 : 0.0;
    c2 = std::abs(u2) > tiny ? b2 / plat::fm::pi / u2 : 0.0;
}

// Mode 1 sums over an n by n grid and needs positive variances and abs(rho) below one. Otherwise
// the integral is taken in polar coordinates about the principal axes, the radial part in closed
// form, and n, s1, s2 and rho are not used. That path needs gam * gam + eta * eta = 1.
void LINCR2(int mode, int n, double u1, double u2, double s1, double s2, double rho, double gam, double eta,
            double l1, double l2, double& a11, double& a12, double& a22, double& c1, double& c2, int unit) {
    a11 = a12 = a22 = c1 = c2 = 0.0;
    double b1 = 0.0, b2 = 0.0;
    if (mode == 1) {
        std::vector<double> w(n), x(n);
        GAUHER(n, w, x);
        const double d = s1 * s2 * (1.0 - rho * rho);
        const double sd1 = std::sqrt(s1), sd2 = std::sqrt(s2);
        // bb1 equals sd1 * sqrt(2 (1 - rho * rho)), and bb2 the same with sd2. This scaling turns
        // the squared terms of the Gaussian exponent into the weight of the rule.
        const double bb1 = std::sqrt(d) * 1.4142135381698608 / sd2, bb2 = std::sqrt(d) * 1.4142135381698608 / sd1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double v1 = u1 + bb1 * x[i], v2 = u2 + bb2 * x[j];
                const double m = std::sqrt(v1 * v1 + v2 * v2);
                // The cross term of the exponent is not part of the rule's weight and enters here
                // as a factor.
                const double wt = w[i] * w[j] * std::exp(2.0 * rho * x[i] * x[j]);
                if (m > 0.0) {
                    a11 += wt * (2 * v1 * v1 + v2 * v2) / m;
                    a22 += wt * (v1 * v1 + 2 * v2 * v2) / m;
                    a12 += wt * v1 * v2 / m;
                }
                b1 += wt * v1 * m;
                b2 += wt * v2 * m;
            }
        // Jacobian bb1 * bb2 times the density's constant 1 / (2 pi sqrt(d)). For rho = 0 it is 1
        // / pi, which cancels the sum of the weight products.
        const double f = d > 0.0 ? bb1 * bb2 / (std::sqrt(d) * static_cast<double>(plat::fm::two_pi_f)) : 0.0;
        a11 *= f;
        a12 *= f;
        a22 *= f;
        b1 *= f;
        b2 *= f;
        c1 = std::abs(u1) > 1e-30 ? b1 / u1 : 0.0;
        c2 = std::abs(u2) > 1e-30 ? b2 / u2 : 0.0;
        return;
    }
    const double sl1 = std::sqrt(l1), sl2 = std::sqrt(l2);
    // The current in principal axes, in units of the standard deviation there. An axis without
    // variance gets zero, to avoid the division.
    const double m1 = sl1 > 0.0 ? (u1 * gam - u2 * eta) / sl1 : 0.0;
    const double m2 = sl2 > 0.0 ? (gam * u2 + u1 * eta) / sl2 : 0.0;
    const double e0 = std::exp(-(m1 * m1 + m2 * m2) / 2.0);
    const double th0 = (m1 == 0.0 && m2 == 0.0) ? 0.0 : std::atan2(m2, m1);
    const double err = static_cast<double>(1.0e-6f);
    bool failed = false;
    // Adds one direction th with weight wt. c and s fix the direction in scaled principal axes, r
    // is the speed per unit radius, and del is the current's component along it.
    auto term = [&](double th, double wt, double& s11, double& s12, double& s22, double& t1, double& t2) {
        const double c = std::cos(th), s = std::sin(th);
        const double p1 = l1 * c * c, p2 = l2 * s * s, y = std::sqrt(l1 * l2) * s * c, r = std::sqrt(p1 + p2);
        const double del = m1 * c + m2 * s, x = del * del / 2.0;
        double k1 = 0, k2 = 0, k3 = 0, k4 = 0;
        int ie = 0;
        HYPERC(1.5, 0.5, x, unit, 1, 800, err, k1, ie);
        HYPERC(2.0, 1.5, x, unit, 1, 800, err, k2, ie);
        HYPERC(2.0, 0.5, x, unit, 1, 800, err, k3, ie);
        HYPERC(2.5, 1.5, x, unit, 1, 800, err, k4, ie);
        if (ie != 0) {
            failed = true;
            return;
        }
        // g1 and g2 are the radial integrals of the speed and of its square. g2 already holds the
        // division by 2 pi, while g1 still needs one by pi; this is why only the a sums are
        // divided by kPi at the end.
        const double g1 = 0.6266570773769109 * k1 + del * k2;
        const double g2 = k3 / kPi + del * k4 * 1.0606601238250732 / std::sqrt(kPi);
        if (r > 0.0) {
            // The bracket is 2 * v1 * v1 + v2 * v2 written in principal axes, with v1 = gam * sl1
            // * c + eta * sl2 * s and v2 = gam * sl2 * s - eta * sl1 * c.
            s11 += wt * g1 * (p1 * (1 + gam * gam) + p2 * (1 + eta * eta) + 2 * gam * eta * y) / r;
            s12 += wt * g1 * ((p2 - p1) * gam * eta + y * (gam * gam - eta * eta)) / r;
            s22 += wt * g1 * (p2 * (1 + gam * gam) + p1 * (1 + eta * eta) - 2 * gam * eta * y) / r;
        }
        t1 += wt * g2 * r * (eta * sl2 * s + gam * sl1 * c);
        t2 += wt * g2 * r * (gam * sl2 * s - eta * sl1 * c);
    };
    const double q4 = static_cast<double>(plat::fm::quarter_pi_f), q96 = static_cast<double>(plat::fm::pi_f / 96.0f),
                 q24 = static_cast<double>(plat::fm::pi_f / 24.0f);
    double r11 = 0, r12 = 0, r22 = 0, rb1 = 0, rb2 = 0;
    // Trapezoidal rule with halved end weights. The quarter turn on each side of the current's
    // direction, where del peaks, gets 48 steps of pi / 96.
    for (int k = 0; k <= 48 && !failed; ++k) term(th0 - q4 + k * q96, (k == 0 || k == 48) ? 0.5 : 1.0, r11, r12, r22, rb1, rb2);
    a11 = r11 * q96;
    a12 = r12 * q96;
    a22 = r22 * q96;
    b1 = rb1 * q96;
    b2 = rb2 * q96;
    // The other three quarters of the circle, 36 steps of pi / 24. The step sits in the weight
    // here because the sums already scaled by q96 are continued.
    for (int k = 0; k <= 36 && !failed; ++k)
        term(th0 + q4 + k * q24, ((k == 0 || k == 36) ? 0.5 : 1.0) * q24, a11, a12, a22, b1, b2);
    // With no current and unit variances, uncorrelated, a11 becomes 3 * 0.62666 = 1.88, which is
    // 1.5 times the mean speed.
    a11 = a11 * e0 / kPi;
    a12 = a12 * e0 / kPi;
    a22 = a22 * e0 / kPi;
    c1 = std::abs(u1) > 1e-30 ? b1 * e0 / u1 : 0.0;
    c2 = std::abs(u2) > 1e-30 ? b2 * e0 / u2 : 0.0;
}

namespace {

// Writes the message only; the caller sets ierr and clears the coefficients.
void illegal_case(int unit) {
    fio::write(unit, "(//)");
    frame::error_banner(unit, frame::Banner::in_open, "LINCUR", {.indent = 6}, ":");
    fio::write(unit, "(9X,A)", "ILLEGAL OPTION FOR CHOICE OF LINEARIZATION METHOD");
    fio::write(unit, "()");
}

}  // namespace

// Case 4 uses the resultant current and the summed variance, case 2 gives a full 2 by 2 set, and
// case 3 reduces that set to one common coefficient. iopt = 1 treats the pair as fully correlated.
// ncur = 2 means that there is a current; without it rl11c and rl22c stay zero.
void LINCUR_CORRELATED(int iopt, int ncur, int icase, int unit, double s1, double s2, double rho, double u1,
                       double u2, double theta, double& rl11, double& rl12, double& rl22, double& rl11c, double& rl22c,
                       int& ierr) {
    rl11c = rl22c = 0.0;
    ierr = 0;
    const double sd1 = std::sqrt(std::max(s1, 0.0)), sd2 = std::sqrt(std::max(s2, 0.0));
    const double ssum = std::max(s1 + s2, 0.0);
    if (icase > 4) {
        rl11 = rl12 = rl22 = 0.0;
        illegal_case(unit);
        ierr = -1;
        return;
    }
    // Settled before iopt is looked at, since neither rho nor theta enters.
    if (icase == 4) {
        rl12 = 0.0;
        if (ncur != 2) {
            rl11 = rl22 = std::sqrt(ssum);
            return;
        }
        const double um = std::sqrt(u1 * u1 + u2 * u2), sg = std::sqrt(ssum);
        const double u = sg > 0.0 ? um / sg : 0.0;
        // Without variance phi = 1 is the limit for a large u, and the coefficient becomes 2 * um
        // / kK.
        const double phi = sg > 0.0 ? CUMNOR(u) : 1.0, e = std::exp(-u * u / 2.0);
        rl11 = rl22 = (2 * um * (2 * phi - 1) + 4 * sg * e * kQ) / kK;
        rl11c = rl22c = 2 * sg * e * kQ + (u > 0.0 ? um * (1 / (u * u) + 1) * (2 * phi - 1) : 0.0);
        return;
    }
    // Weights the derivatives by the covariance matrix and the mean coefficients by the squared
    // current. For u = (3, 4) the latter is (9 c1 + 16 c2) / 25.
    auto case3_mean = [&](double a11, double a12, double a22, double c1, double c2) {
        rl11 = rl22 = ssum > 0.0 ? ((a11 * s1 + a22 * s2 + 2 * rho * sd1 * sd2 * a12) / ssum) / kK : 0.0;
        rl12 = 0.0;
        const double v = u1 * u1 + u2 * u2;
        rl11c = rl22c = v > 0.0 ? (u1 * u1 * c1 + u2 * u2 * c2) / v : 0.0;
    };
    if (iopt == 1) {
        if (icase == 2) {
            // The comparison is exact: a rho of 0.999 is refused.
            if (std::abs(rho) != 1.0) {
                rl11 = rl12 = rl22 = 0.0;
                fio::write(unit, "(//)");
                frame::error_banner(unit, frame::Banner::in_open, "LINCUR", {.indent = 6},
                                    ". ABS(RHO) IS NOT EQUAL TO ONE");
                ierr = -1;
                return;
            }
            if (ncur != 2) {
                // For s1 = 9, s2 = 16 and rho = 1, d = 10 and the results are 3.4, 4.1 and 1.2.
                const double d = 2.0 * std::sqrt(ssum);
                rl11 = d > 0.0 ? (2 * s1 + s2) / d : 0.0;
                rl22 = d > 0.0 ? (2 * s2 + s1) / d : 0.0;
                rl12 = d > 0.0 ? sd1 * sd2 * rho / d : 0.0;
                return;
            }
            // The direction comes from theta alone; LINCR1 does not see rho, so the caller must
            // keep the two consistent.
            LINCR1(12, theta, u1, u2, s1, s2, rl11, rl12, rl22, rl11c, rl22c);
            rl11 /= kK;
            rl12 /= kK;
            rl22 /= kK;
            return;
        }
        // case 3
        if (ncur != 2) {
            rl11 = rl22 = std::sqrt(ssum);
            rl12 = 0.0;
            return;
        }
        double a11, a12, a22, c1, c2;
        LINCR1(12, theta, u1, u2, s1, s2, a11, a12, a22, c1, c2);
        case3_mean(a11, a12, a22, c1, c2);
        return;
    }
    // Principal axes of the covariance.
    const double d = s1 - s2, r = std::sqrt(4 * s1 * s2 * rho * rho + d * d);
    // l1 is the smaller principal variance and l2 the larger. For s1 = s2 = 1 and rho = 0.6, r =
    // 1.2, l1 = 0.4 and l2 = 1.6.
    const double l1 = (s1 + s2 - r) / 2.0, l2 = (s1 + s2 + r) / 2.0;
    // q is the length of the unscaled axis of l2, so that gam and eta form a unit vector. The same
    // example gives q = 0.8485 and gam = eta = 0.7071, an axis at 45 degrees.
    const double q = std::sqrt(std::max((r * d + d * d) / 2.0 + 2 * s1 * s2 * rho * rho, 0.0));
    // These values stand when rho = 0 and s1 <= s2, where the axes already lie along the
    // components in the order l1, l2.
    double gam = 1.0, eta = 0.0;
    if (q > 1e-30) {
        gam = rho * sd1 * sd2 / q;
        eta = ((r + d) / 2.0) / q;
    }
    // The cap keeps the series short. At an argument of one the terms of the first series fall off
    // like 1 / (pi n), still about 3e-4 after 1000 terms.
    const double karg = l2 > 0.0 ? std::min(1.0 - l1 / l2, static_cast<double>(0.99f)) : 0.0;
    if (ncur == 2) {
        const double rr = ssum > 0.0 ? std::sqrt(u1 * u1 + u2 * u2) / std::sqrt(ssum) : 0.0;
        // A current below two standard deviations takes the angular integration, a stronger one
        // the 12-point grid. At a ratio of exactly 2 case 2 takes the grid and case 3 the angular
        // path.
        const bool angular = icase == 2 ? rr < 2.0 : rr <= 2.0;
        double a11, a12, a22, c1, c2;
        LINCR2(angular ? 2 : 1, angular ? 0 : 12, u1, u2, s1, s2, rho, gam, eta, l1, l2, a11, a12, a22, c1, c2, unit);
        if (icase == 2) {
            rl11 = a11 / kK;
            rl12 = a12 / kK;
            rl22 = a22 / kK;
            rl11c = c1;
            rl22c = c2;
        } else {
            case3_mean(a11, a12, a22, c1, c2);
        }
        return;
    }
    double f1 = 0.0, f2 = 0.0;
    int e1 = 0, e2 = 0;
    // Without a current the angular integral reduces to two hypergeometric series. e1 and e2 start
    // at zero because HYPERG writes them only on failure.
    HYPERG(0.5, 0.5, 1.0, karg, unit, 1, 1000, static_cast<double>(1.0e-6f), f1, e1);
    HYPERG(0.5, 1.5, 2.0, karg, unit, 1, 1000, static_cast<double>(1.0e-6f), f2, e2);
    if (e1 != 0 || e2 != 0) {
        fio::write(unit, "(//)");
        frame::error_banner(unit, frame::Banner::return_from_open, "HYPERG", {.indent = 6}, " CALLED FROM LINCUR");
        fio::write(unit, "()");
        rl11 = rl12 = rl22 = 0.0;
        ierr = -1;
        return;
    }
    const double p = std::sqrt(l2);
    // The t factors carry the principal axes and the kK scaling. For s1 = s2 = 1 and rho = 0 both
    // series are 1, and rl11 = rl22 = pi / 4 * 2 - pi / 8 = 3 pi / 8 = 1.178.
    const double t1 = (eta * eta + 1) * p * kPi / 4, t2 = (l1 * gam * gam + (l1 - l2) - l2 * eta * eta) * kPi / (8 * p);
    const double t3 = (gam * gam + 1) * p * kPi / 4, t4 = ((l1 - l2) + l1 * eta * eta - l2 * gam * gam) * kPi / (8 * p);
    const double t5 = p * gam * eta * kPi / 4, t6 = gam * eta * (l1 + l2) * kPi / (8 * p);
    if (icase == 2) {
        rl11 = t1 * f1 + t2 * f2;
        rl12 = t5 * f1 - t6 * f2;
        rl22 = t3 * f1 + t4 * f2;
    } else {
        const double g = 2 * rho * sd1 * sd2;
        // The same covariance weighting as in case3_mean, applied to the closed forms.
        rl11 = rl22 = ssum > 0.0 ? ((t1 * s1 + t3 * s2 + g * t5) * f1 + (t2 * s1 + t4 * s2 - g * t6) * f2) / ssum : 0.0;
        rl12 = 0.0;
    }
}

}  // namespace fdlines
