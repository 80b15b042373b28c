// The three-dimensional cable element: an elastic catenary of unstretched
// length L0 and axial stiffness EA between two nodes under a uniform load per
// unit length, solved exactly in the plane of the load and the chord by a
// local Newton iteration, with its 6x6 tangent matrix.
#include <array>
#include <cmath>

#include "linestatics/cablefe/cablefe.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"

namespace linestatics::fe {

namespace fio = plat::fio;

namespace {
// Single-precision constants of the element, widened.
constexpr double k1_5e6 = 1.500000053056283e-06;
// In k1e12, k1e4 and k1_5e6 the exponent is negative although the name does not show it: the
// values are about 1e-12, 1e-4 and 1.5e-6.
constexpr double k1e12 = 9.999999960041972e-13;
constexpr double k0_95 = 0.949999988079071;
constexpr double k0_1 = static_cast<double>(0.1f);
constexpr double k0_8 = static_cast<double>(0.8f);
constexpr double k1_2 = static_cast<double>(1.2f);
constexpr double k0_2 = static_cast<double>(0.2f);
constexpr double k1e4 = 9.999999747378752e-05;
constexpr double k0_9 = 0.8999999761581421;
}  // namespace

// Builds the element's own axes: e3 against the load, e1 along the part of the chord across the
// load, and e2 = e3 x e1. X and Z are the chord's components on e1 and e3, X never negative; the
// load must not be zero. For q = (0, 0, -5) and a chord (30, 40, 10), w = 5, Z = 10, X = 50, e1 =
// (0.6, 0.8, 0) and e2 = (-0.8, 0.6, 0).
void LOCSYS(double qx, double qy, double qz, double x1, double y1, double z1, double x2, double y2, double z2,
            std::array<double, 3>& e1, std::array<double, 3>& e2, std::array<double, 3>& e3, double& w, double& X,
            double& Z) {
    w = std::sqrt(qx * qx + qy * qy + qz * qz);
    e3 = {-qx / w, -qy / w, -qz / w};
    const std::array<double, 3> d{x2 - x1, y2 - y1, z2 - z1};
    Z = d[0] * e3[0] + d[1] * e3[1] + d[2] * e3[2];
    const std::array<double, 3> p{d[0] - Z * e3[0], d[1] - Z * e3[1], d[2] - Z * e3[2]};
    X = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // A chord parallel to the load leaves e1 undetermined. Any unit vector normal to e3 will do,
    // and the two branches below pick one without dividing by zero.
    if (X > 0.0) {
        e1 = {p[0] / X, p[1] / X, p[2] / X};
    } else if (e3[2] != 0.0) {
        const double r = std::sqrt(e3[0] * e3[0] + e3[2] * e3[2]);
        e1 = {e3[2] / r, 0.0, -e3[0] / r};
    } else {
        e1 = {0.0, 0.0, 1.0};
    }
    e2 = {e3[1] * e1[2] - e3[2] * e1[1], e3[2] * e1[0] - e3[0] * e1[2], e3[0] * e1[1] - e3[1] * e1[0]};
}

// Estimates the tension of a shallow cable with chord c under the transverse load q. The unknown
// is u = 1/T, the root of u^3 + a u^2 + b u + c0 = 0, which balances sag and elastic stretch
// against the difference between chord and length.
void ELSTRT(double q, double L0, double EA, double c, double& T) {
    if (q <= 0.0) {  // no transverse load: a straight bar
        T = std::max(EA * (c - L0) / L0, 0.0);
        return;
    }
    const double cq = c * q;
    const double a = -(3.0 / EA) * std::pow(L0 / c, 3);
    const double b = 24.0 * q * (c - L0) / (cq * cq * cq);
    const double c0 = -24.0 * q * L0 / (EA * cq * cq * cq);
    const double t3 = 0.3333333432674408, t9 = 0.1111111119389534, t27 = 0.03703703731298447, t6 = 0.1666666716337204;
    // Substituting u = t - a/3 removes the quadratic term, and the sign of D then tells whether
    // the cubic has one real root or three.
    const double p3 = b * t3 - a * a * t9;
    const double q2 = a * a * a * t27 - a * b * t6 + c0 / 2.0;
    const double D = q2 * q2 + p3 * p3 * p3;
    double t;
    if (D >= 0.0) {
        const double s = std::sqrt(D);
        t = std::cbrt(s - q2) + std::cbrt(-(q2 + s));
    } else {
        // With three real roots the cosine form gives the largest t, hence the smallest tension. D
        // < 0 implies p3 < 0, so the square roots are real.
        t = 2.0 * std::sqrt(-p3) * std::cos(std::acos(-q2 / std::sqrt(-p3 * p3 * p3)) * t3);
    }
    T = 1.0 / (t - a * t3);
}

namespace {

// The element's end tensions T1 and T2 for the end-1 force (TX1, TZ1) under
// the load W (the end-2 force is TX2 = -TX1, TZ2 = W - TZ1): computed once
// for the catenary equations and their flexibility, which both need them.
struct EndTensions {
    double T1, T2;
};
inline EndTensions end_tensions(double TX1, double TZ1, double TX2, double TZ2) {
    return {std::sqrt(TX1 * TX1 + TZ1 * TZ1), std::sqrt(TX2 * TX2 + TZ2 * TZ2)};
}

// Catenary equations: from the force on end 1 they give the force on end 2 by equilibrium, and the
// chord (Xc, Zc) that an element of unstretched length L0 would then span. The horizontal force is
// the same along the cable, and the vertical end forces together carry the whole load W.
inline void cateq(double TX1, double TZ1, double w, double L0, double EA, double& TX2, double& TZ2, double& Xc, double& Zc,
           EndTensions& t) {
    const double W = w * L0;
    TX2 = -TX1;
    TZ2 = W - TZ1;
    t = end_tensions(TX1, TZ1, TX2, TZ2);
    const double T1 = t.T1, T2 = t.T2;
    const double rho = W / (T1 + T2);
    // When the load is tiny against the tension, the cable is almost straight and the general
    // formulas would subtract nearly equal numbers. The chord direction is taken from the sum of
    // the two end tangents, and its length from the stretched length less the small sag term
    // r^2/6.
    if (rho < k1e4) {
        double ux = TX2 / T2 - TX1 / T1, uz = TZ2 / T2 - TZ1 / T1;
        const double ul = std::sqrt(ux * ux + uz * uz);
        ux /= ul;
        uz /= ul;
        const double r = rho * ux;
        const double ls = L0 * (1.0 + (T1 + T2) / (2.0 * EA)) * (1.0 - r * r / 6.0);
        Xc = ux * ls;
        Zc = uz * ls;
        return;
    }
    Zc = (T2 - T1) / w * (1.0 + (T1 + T2) / (2.0 * EA));
    // Both logarithms are equal, since (T + TZ)(T - TZ) = TX^2 at each end. If end 1 pulls steeply
    // up and end 2 steeply down, T1 - TZ1 and T2 + TZ2 lose their digits by cancellation, so the
    // form with the large sums is used. Otherwise the divisor is kept above zero.
    if (TZ1 / T1 >= k0_9 && TZ2 / T2 <= -k0_9)
        Xc = -TX1 * (L0 / EA + std::log((TZ1 + T1) / (T2 - TZ2)) / w);
    else
        Xc = -TX1 * (L0 / EA + std::log((TZ2 + T2) / std::max(1.0e-14 * T1, T1 - TZ1)) / w);
}

// Derivatives of the spanned chord (Xc, Zc) with respect to TX1 and TZ1; the two mixed ones are
// equal. X is the wanted span rather than the computed one, and the two agree at the solution. TX1
// must not be zero.
inline void catflx(double w, double L0, double EA, double X, double TX1, double TZ1, double TZ2, const EndTensions& t,
            double& f11, double& f12, double& f21, double& f22) {
    const double T1 = t.T1, T2 = t.T2;
    const double S = TZ1 / T1 + TZ2 / T2;
    f11 = X / TX1 + S / w;
    f12 = f21 = TX1 * (1.0 / T2 - 1.0 / T1) / w;
    f22 = -L0 / EA - S / w;
}

}  // namespace

void CATEQ(double TX1, double TZ1, double w, double L0, double EA, double& TX2, double& TZ2, double& Xc, double& Zc) {
    EndTensions t{};
    cateq(TX1, TZ1, w, L0, EA, TX2, TZ2, Xc, Zc, t);
}

void CATFLX(double w, double L0, double EA, double X, double TX1, double TZ1, double TX2, double TZ2, double& f11,
            double& f12, double& f21, double& f22) {
    catflx(w, L0, EA, X, TX1, TZ1, TZ2, end_tensions(TX1, TZ1, TX2, TZ2), f11, f12, f21, f22);
}

// Finds by Newton iteration the end-1 force (TX1, TZ1) for which the catenary spans exactly (X,
// Z). K receives the stiffness for matrix = 1 and the flexibility for matrix = 2, and is otherwise
// untouched. X may be changed during the work but is restored on both exits; status is 0 or -1.
void LOCAFX(double w, double L0, double EA, double& X, double Z, double RELTOL, int matrix, double& TX1,
            double& TZ1, double& TX2, double& TZ2, std::array<double, 4>& K, int unit, int& status) {
    const double tol = std::fabs(RELTOL * L0);
    const double stall = k1_5e6 * L0;
    const double xtrue = X;
    // With no horizontal span the horizontal force would be zero and the equations would divide by
    // it. A span of 1e-12 L0 stands in for it, and the horizontal forces are scaled back at the
    // end.
    const bool replaced = X / L0 <= k1e12;
    if (replaced) X = k1e12 * L0;
    const double c = std::sqrt(X * X + Z * Z);
    // Starting force for an inextensible catenary of length lf. Its parameter satisfies
    // sinh(beta)/beta = 1/r, and the series up to beta^4 turns this into a quadratic in beta^2.
    // For r = 0.5, beta = sqrt(10 (sqrt(2.2) - 1)), about 2.198, where sinh(beta)/beta is 2.02
    // instead of 2.
    auto catenary_start = [&](double lf) {
        double den = lf * lf - Z * Z;
        double r = den > 0.0 ? std::fabs(X) / std::sqrt(den) : 0.999;
        if (!(r < 1.0)) r = 0.999;  // no real start parameter: start from a nearly taut shape
        const double beta = std::sqrt(10.0 * (std::sqrt(k1_2 / r - k0_2) - 1.0));
        TX1 = -X * w / (2.0 * beta);
        TZ1 = (w / 2.0) * (lf - Z / std::tanh(beta));
    };
    // A chord clearly shorter than the cable means a slack element, where stretch hardly matters
    // for the start. Nearer to taut, the elastic stretch has to be estimated first.
    if (c <= k0_95 * L0) {
        catenary_start(L0);
    } else {
        const double cx = X / c, cz = Z / c;
        // Splits the load into a part across the chord, which causes the sag and the tension T,
        // and a part along it.
        const double wt = w * cx, wa = w * cz;
        double T = 0.0;
        ELSTRT(std::fabs(wt), L0, EA, c, T);
        const double V = wt * L0 / 2.0;
        // dt is the stretch under the estimated end tension, and da the stretch caused by the load
        // along the chord.
        const double dt = L0 * std::sqrt(V * V + T * T) / EA;
        const double da = std::fabs(wa) * L0 * L0 / (2.0 * EA);
        // If the chord is no longer than the cable stretched by its own axial load, the element
        // still hangs, and the catenary start is used with the stretched length.
        if (c <= L0 + da) {
            // A taut element starts from the straight-chord force: T less half the axial load
            // along the chord, and half the transverse load across it. For a level chord this is
            // TX1 = -T and TZ1 = w L0 / 2. Very steep elements with little tension fall through to
            // the catenary start.
            catenary_start(L0 + da + dt);
        } else if (cx >= k0_1 || T / (std::fabs(w) * L0) >= k0_8) {
            const double A = wa * L0 / 2.0 - T;
            TX1 = A * cx - V * cz;
            TZ1 = A * cz + V * cx;
        } else {
            catenary_start(L0 + da + dt);
        }
    }
    double f11 = 0, f12 = 0, f21 = 0, f22 = 0, det = 1.0, err = 0.0, errp = 0.0;
    bool converged = false;
    for (int it = 1; it <= 60; ++it) {
        double Xc, Zc;
        EndTensions t{};
        cateq(TX1, TZ1, w, L0, EA, TX2, TZ2, Xc, Zc, t);
        const double ex = X - Xc, ez = Z - Zc;
        err = std::sqrt(ex * ex + ez * ez);
        catflx(w, L0, EA, X, TX1, TZ1, TZ2, t, f11, f12, f21, f22);
        det = f11 * f22 - f21 * f12;
        // Solves the 2x2 Newton system by Cramer's rule. TX1 is held back in tx_new until the
        // tests below are done, while TZ1 is updated at once; neither is used again before the
        // next pass.
        const double tx_new = TX1 + (ex * f22 - ez * f12) / det;
        TZ1 = TZ1 + (ez * f11 - ex * f21) / det;
        // Besides the requested tolerance, an error that has stopped falling is accepted if it is
        // below 1.5e-6 L0, because rounding can keep it above a very small tolerance. With L0 =
        // 100 and RELTOL = 1e-10 the limits are 1e-8 and 1.5e-4.
        if (err <= tol || (it >= 2 && err >= errp && err <= stall)) {
            TX1 = tx_new;
            converged = std::isfinite(err);
            break;
        }
        TX1 = tx_new;
        errp = err;
        // Once the error is infinite or not a number, further passes cannot recover, so the loop
        // ends and the failure is reported.
        if (!std::isfinite(err)) break;
    }
    if (!converged) {
        status = -1;
        if (unit >= 1) {
            frame::error_banner(unit, frame::Banner::routine_mixed, "LOCAFX", {.before = 1, .indent = 1});
            fio::write(unit, "(5X,A/A/8(5X,A,G15.8/),5X,A,I2/A)", "No convergence in element iteration", "",
                       "Error..................: ", err, "Specified error limit..: ", tol,
                       "Axial stiffness........: ", EA, "Local X-coord..........: ", X, "Local Z-coord..........: ", Z,
                       "Cord length............: ", c, "Element length.........: ", L0,
                       "Local load ............: ", w, "Max. no of iterations..: ", 60, "");
        }
        if (replaced) X = xtrue;
        return;
    }
    if (matrix == 1) {
        // The stiffness is the inverse of the symmetric 2x2 flexibility, stored as xx, xz, zx, zz.
        K = {f22 / det, -f12 / det, -f12 / det, f11 / det};
    } else if (matrix == 2) {
        K = {f11, f12, f12, f22};
    }
    // The horizontal forces shrink in proportion to the true span, to exactly zero for a vertical
    // chord. The matrix stays as computed for the substituted span and so remains finite.
    if (replaced) {
        const double s = xtrue / X;
        TX1 *= s;
        TX2 *= s;
        X = xtrue;
    }
    status = 0;
}

// Computes the forces F that hold the two ends and, for a nonzero matrix, the 6x6 tangent Ke. On a
// nonzero status F and Ke must not be used.
void CAST3D(const CableElement& el, int matrix, double RELTOL, std::array<double, 36>& Ke, std::array<double, 6>& F,
            int unit, int& status) {
    status = 0;
    const double w = std::sqrt(el.q[0] * el.q[0] + el.q[1] * el.q[1] + el.q[2] * el.q[2]);
    std::array<double, 9> K3{};  // row-major 3x3
    // The load is judged against the axial stiffness: with EA = 1e8 and L0 = 100, anything up to w
    // = 1e-6 counts as none. This also keeps LOCSYS from dividing by a zero load.
    if (!(w * el.L0 > 1.0e-12 * std::fabs(el.EA))) {
        // No distributed load: a straight elastic bar, which carries only
        // tension.  A slack unloaded element has no stiffness and is refused.
        const std::array<double, 3> d{el.end2[0] - el.end1[0], el.end2[1] - el.end1[1], el.end2[2] - el.end1[2]};
        const double c = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A length exactly equal to L0 is refused too, since without tension the bar has no
        // stiffness across its axis.
        if (!(c > el.L0) || el.EA <= 0.0) {
            status = -1;
            if (unit > 0) {
                frame::error_banner(unit, frame::Banner::routine_mixed, "CAST3D", {.before = 1, .indent = 1});
                fio::write(unit, "(5X,A)", "Element without distributed load is slack");
            }
            return;
        }
        const double T = el.EA * (c - el.L0) / el.L0;
        const std::array<double, 3> t{d[0] / c, d[1] / c, d[2] / c};
        // F: the forces on end 1, then on end 2.
        F[0] = -T * t[0];
        F[1] = -T * t[1];
        F[2] = -T * t[2];
        F[3] = -F[0];
        F[4] = -F[1];
        F[5] = -F[2];
        if (matrix != 0) {
            // Axial stiffness ka acts along the bar and kt, from the tension, across it. With EA =
            // 1e6, L0 = 100 and c = 100.1, T is 1000, ka is 10000 and kt about 10. K3 is the
            // derivative of the end-1 force with respect to the chord vector, hence its negative
            // sign.
            const double ka = el.EA / el.L0, kt = T / c;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    K3[static_cast<std::size_t>(3 * i + j)] = -(ka - kt) * t[static_cast<std::size_t>(i)] * t[static_cast<std::size_t>(j)] - (i == j ? kt : 0.0);
        }
    } else {
        std::array<double, 3> e1{}, e2{}, e3{};
        double ww, X, Z;
        LOCSYS(el.q[0], el.q[1], el.q[2], el.end1[0], el.end1[1], el.end1[2], el.end2[0], el.end2[1], el.end2[2], e1,
               e2, e3, ww, X, Z);
        double TX1 = 0, TZ1 = 0, TX2 = 0, TZ2 = 0;
        std::array<double, 4> k{};
        int st = 0;
        LOCAFX(ww, el.L0, el.EA, X, Z, RELTOL, matrix, TX1, TZ1, TX2, TZ2, k, unit, st);
        if (st != 0) {
            status = -1;
            if (unit > 0) frame::error_banner(unit, frame::Banner::routine_mixed, "CAST3D", {.before = 1, .indent = 1});
            return;
        }
        // Back to global axes. There is no e2 term, because the cable lies entirely in the plane
        // of load and chord.
        F[0] = TX1 * e1[0] + TZ1 * e3[0];
        F[1] = TX1 * e1[1] + TZ1 * e3[1];
        F[2] = TX1 * e1[2] + TZ1 * e3[2];
        F[3] = TX2 * e1[0] + TZ2 * e3[0];
        F[4] = TX2 * e1[1] + TZ2 * e3[1];
        F[5] = TX2 * e1[2] + TZ2 * e3[2];
        if (matrix != 0) {
            // LOCAFX knows only the plane of the cable, so the stiffness across it is formed here
            // as a force over a length, like kt of the bar. A level chord with X = 50 and TX2 =
            // 1000 gives -1000 * 50 / 2500 = -20.
            const double kt = -(std::fabs(TX2 * X) + std::fabs(TZ2 * Z)) / (X * X + Z * Z);
            const std::array<std::array<double, 3>, 3> E{{{e1[0], e2[0], e3[0]}, {e1[1], e2[1], e3[1]}, {e1[2], e2[2], e3[2]}}};
            const std::array<std::array<double, 3>, 3> Mm{{{k[0], 0.0, k[1]}, {0.0, kt, 0.0}, {k[2], 0.0, k[3]}}};
            // E Mm E^T, the terms in the order of the full double sum over
            // (a, b) but without the four zeros of Mm: each of those adds an
            // exact zero (E is finite here), which leaves the sum as it is.
            constexpr std::array<std::array<std::size_t, 2>, 5> nonzero{{{0, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 2}}};
            for (std::size_t i = 0; i < 3; ++i)
                for (std::size_t j = 0; j < 3; ++j) {
                    double s = 0.0;
                    for (const auto& [a, b] : nonzero) s += E[i][a] * Mm[a][b] * E[j][b];
                    K3[3 * i + j] = s;
                }
        }
    }
    if (matrix != 0) {
        // Ke = [[-K3, K3], [K3, -K3]], column-major 6x6 in (x1, y1, z1, x2, y2, z2).
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                // Both indices fold onto the same 3x3 block, and the sign depends on whether row
                // and column belong to the same end. Moving both ends together therefore causes no
                // force. For i = 4 and j = 1, Ke[10] receives K3[4] with its sign kept.
                const double v = K3[static_cast<std::size_t>(3 * (i % 3) + (j % 3))];
                Ke[static_cast<std::size_t>(i + 6 * j)] = ((i < 3) == (j < 3)) ? -v : v;
            }
    }
}

// Runs CAST3D over the elements and adds the results to the system: kstiff = 1 for the matrix,
// kres = 1 for the residual, kforce = 1 to keep the end forces in ELFORC. It adds to what BANDK
// and RESVEC already hold, so the caller must initialise them. The first failing element ends the
// loop with IERR = -1, leaving the sums incomplete.
void CABSK3(CableModel& M, int kstiff, int kres, int kforce, int unit, int& IERR) {
    std::array<double, 36> ke{};
    std::array<int, 6> lm{};
    std::array<double, 6> re{};
    for (int e = 1; e <= M.nel; ++e) {
        const int n1 = M.INODE(1, e), n2 = M.INODE(2, e);
        const double L0 = M.eleng(e), EA = M.ea(M.icrsmt(e));
        std::array<double, 6> f{};
        int st = 0;
        const CableElement el{{M.ELLOAD(1, e), M.ELLOAD(2, e), M.ELLOAD(3, e)},
                              {M.COORD(1, n1), M.COORD(2, n1), M.COORD(3, n1)},
                              {M.COORD(1, n2), M.COORD(2, n2), M.COORD(3, n2)},
                              L0,
                              EA};
        CAST3D(el, kstiff, M.RELTOL, ke, f, unit, st);
        if (st != 0) {
            IERR = -1;
            if (unit >= 1) {
                frame::error_banner(unit, frame::Banner::routine_mixed, "CABSK3", {.before = 1, .indent = 5});
                fio::write(unit, "(/A,I16,A,I16/A,I16,A,I16)", " iel   = ", e, " icrsmt = ", M.icrsmt(e), " inod1 = ", n1,
                           " inod2  = ", n2);
                fio::write(unit, "(A,G16.8,A,G16.8/A,G16.8/A,G16.8,A,G16.8/A,G16.8,A,G16.8/A,G16.8,A,G16.8/A,G16.8,A,G16.8)",
                           " QX    = ", M.ELLOAD(1, e), " QY     = ", M.ELLOAD(2, e), " QZ    = ", M.ELLOAD(3, e),
                           " X1    = ", M.COORD(1, n1), " X2     = ", M.COORD(1, n2), " Y1    = ", M.COORD(2, n1),
                           " Y2     = ", M.COORD(2, n2), " Z1    = ", M.COORD(3, n1), " Z2     = ", M.COORD(3, n2),
                           " SEL   = ", L0, " EA     = ", EA);
            }
            return;
        }
        if (kforce == 1)
            for (int k = 1; k <= 6; ++k) M.ELFORC(k, e) = f[k - 1];
        const std::array<int, 2> nodes{n1, n2};
        if (kres == 1 || kstiff == 1) ELDOFS(std::span<const int>(M.IEQDOF.data(), M.IEQDOF.size()), nodes, 2, 6, lm);
        const std::span<double> bandk(M.BANDK.data(), M.BANDK.size());
        const std::span<double> res(M.RESVEC.data(), M.RESVEC.size());
        if (kres == 1) {
            for (int k = 0; k < 6; ++k) re[static_cast<std::size_t>(k)] = f[k];
            // The element returns the forces needed to hold its ends; the nodes feel the opposite,
            // so the residual takes them with reversed sign.
            VSCAL(re, 6, -1.0);
            if (kstiff == 1) ADDEKR(lm, 6, M.NEQ, ke, bandk, re, res);
            else ADDER(lm, 6, re, res);
        } else if (kstiff == 1) {
            ADDEK(lm, 6, M.NEQ, ke, bandk);
        }
    }
    IERR = 0;
}

}  // namespace linestatics::fe
