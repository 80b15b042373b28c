// The element library of the catenary method: the elastic catenary element in
// closed form, the element under weight, buoyancy and current drag, and the
// segment routines built on them.
#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "frame/geom.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics {

namespace fio = plat::fio;

// Table lookup with linear interpolation; XTAB must ascend. Outside the table, option 1 extends
// the end interval, 2 holds the end value, and other options return YLOW or YHIGH. An empty table
// gives 0 and a single point gives its value for any X, whatever the options.
void INTEXO(std::span<const float> XTAB, std::span<const float> YTAB, int N, float X, float YLOW, float YHIGH,
            int IOPTL, int IOPTU, float& Y) {
    if (N < 1) {
        Y = 0.0f;
        return;
    }
    auto x = [&](int i) { return XTAB[static_cast<std::size_t>(i - 1)]; };
    auto y = [&](int i) { return YTAB[static_cast<std::size_t>(i - 1)]; };
    if (N == 1) {
        Y = y(1);
        return;
    }
    auto line = [&](int i) {
        const float dx = x(i + 1) - x(i);
        // A repeated abscissa is a jump in the table; the later ordinate is returned instead of
        // dividing by zero.
        if (dx == 0.0f) return y(i + 1);
        return ((x(i + 1) - X) * y(i) + (X - x(i)) * y(i + 1)) / dx;
    };
    if (X < x(1)) {
        Y = IOPTL == 1 ? line(1) : IOPTL == 2 ? y(1) : YLOW;
        return;
    }
    if (X > x(N)) {
        Y = IOPTU == 1 ? line(N - 1) : IOPTU == 2 ? y(N) : YHIGH;
        return;
    }
    // Finds the first point from the second on that is not below X. For abscissae 0, 10, 20 with
    // ordinates 0, 1, 4 and X = 15, k stops at 3 and the interval from 10 to 20 gives 2.5.
    int k = 2;
    while (k < N && x(k) < X) ++k;
    Y = line(k - 1);
}

namespace cat {

// Elastic catenary from the force (H, V) that acts on its start end, with W per unstretched length
// L. T1 is an output, recomputed from the force, while H and V are left as they came. H2 and V2
// are the force on the far end. With H = 0, V = -100, W = 2 and L = 10 the element stands upright,
// V2 = 120, and DZ is 10 plus the stretch.
void MLOCAB(float& T1, float& H, float& V, float W, float L, float EA, float& T2, float& H2, float& V2, float& DX,
            float& DZ, float& S) {
    // Computed in double precision: the logarithmic forms lose digits in
    // single precision for long, nearly straight elements.
    double h = H, v = V, w = W;
    const double l = L, ea = EA;
    const bool mirrored = w < 0.0;
    if (mirrored) {  // a buoyant element: turn the problem by 180 degrees
        h = -h;
        v = -v;
        w = -w;
    }
    // Equilibrium of the element: the horizontal end forces cancel and the vertical ones together
    // carry the weight.
    double h2 = -h, v2 = w * l - v;
    // The searches call this with the same end force and another length: the
    // hypotenuse of the last force is kept.  (The forces are far from the
    // range where their squares would overflow a double: no hypot, which
    // costs several times a square root.)
    auto& last = g_catenary.end_force;
    // Compared by bits, after the mirroring, so a hit reproduces the same root exactly. A new
    // argument that affects t1 would have to join this comparison.
    if (std::bit_cast<std::uint64_t>(h) != std::bit_cast<std::uint64_t>(last.h) ||
        std::bit_cast<std::uint64_t>(v) != std::bit_cast<std::uint64_t>(last.v)) {
        last.t1 = std::sqrt(h * h + v * v);
        last.h = h;
        last.v = v;
    }
    const double t1 = last.t1, t2 = std::sqrt(h2 * h2 + v2 * v2);
    // Half the weight over the mean tension, a measure of how much the element bends. The closed
    // form divides by w and fails as w goes to zero, so small ratios take the chord form: w * l =
    // 10 with t1 + t2 = 200000 gives 5e-5 and goes there.
    const double r = (t1 + t2) > 0.0 ? w * l / (t1 + t2) : 0.0;
    double dx, dz, s;
    if (r >= 1.0e-4) {
        double lr;
        // Both quotients equal the same logarithm's argument, since (t + v)(t - v) = h * h at
        // either end. Where the line runs steeply downwards t1 - v and t2 + v2 would cancel, so
        // the sums are used: t1 = 100 and v = 99 give 199 rather than 1. A zero t1 makes the test
        // false through NaN.
        if (-v / t1 <= -0.9 && v2 / t2 <= -0.9) {
            lr = std::log((v + t1) / (t2 - v2));
        } else {
            // The floor keeps the logarithm finite for a vertical element, where t1 - v can be
            // zero; dx still vanishes there because it is multiplied by h.
            const double d = std::max({1.0e-8 * t1, t1 - v, DBL_MIN});
            lr = std::log((v2 + t2) / d);
        }
        dx = -h * (lr / w + l / ea);
        // The first term is the inextensible catenary, in which the tension rises by w per unit of
        // height; the second is the stretch.
        dz = (t2 - t1) * (1.0 / w + (t1 + t2) / (2.0 * w * ea));
        s = l + (h * h * lr + t2 * v2 + t1 * v) / (2.0 * w * ea);
    } else {
        // The chord is laid along the mean of the unit tension directions at the two ends. An end
        // without tension has no direction and is left out, and with none at either end the
        // displacement is zero.
        double cx = 0.0, cz = 0.0;
        if (t1 > 0.0) {
            cx -= h / t1;
            cz -= v / t1;
        }
        if (t2 > 0.0) {
            cx -= h / t2;
            cz += v2 / t2;
        }
        const double cl = std::hypot(cx, cz);
        if (cl > 0.0) {
            cx /= cl;
            cz /= cl;
        }
        // rp is half the angle through which the element turns, and the chord of a flat arc is
        // shorter than the arc by the factor 1 - rp * rp / 6.
        const double rp = r * cx;
        s = l * (1.0 + (t1 + t2) / (2.0 * ea));
        const double chord = s * (1.0 - rp * rp / 6.0);
        dx = cx * chord;
        dz = cz * chord;
    }
    // Turning back reverses forces and displacements; tensions and the stretched length are the
    // same in both positions.
    if (mirrored) {
        h2 = -h2;
        v2 = -v2;
        dx = -dx;
        dz = -dz;
    }
    T1 = static_cast<float>(t1);
    T2 = static_cast<float>(t2);
    H2 = static_cast<float>(h2);
    V2 = static_cast<float>(v2);
    DX = static_cast<float>(dx);
    DZ = static_cast<float>(dz);
    S = static_cast<float>(s);
}

// Fixes the angle convention used here: angles are measured from the upward z axis towards x, so 0
// points up and pi / 2 along positive x.
void ELCOOR(float X1, float Z1, float A, float L, float& X2, float& Z2) {
    X2 = X1 + L * std::sin(A);
    Z2 = Z1 + L * std::cos(A);
}

// Plain subtraction would put the directions 3.1 and -3.1 a distance of 6.2 rad apart although
// they differ by about 0.083, so the pair and the difference are both normalised.
float ANGDIF(float A, float B) {
    float a = A, b = B;
    ANGESI(a, b);
    return frame::ANGPI(a - b);
}

// Solves an element under a uniform tangential and normal load by turning the axes until the
// resultant acts like weight, calling MLOCAB there and turning the angles back. ALOAD is the
// direction to which QT and QN refer, A1 the line's angle at the start.
void CABEL2(float A1, float T, float DL, float QT, float QN, float ALOAD, float EA, float& CHORD, float& ACHORD,
            float& AEND, float& T2, float& S) {
    // The load direction and the end force components depend on the start
    // angle, tension and loads only.  The search for the touch-down point
    // solves one element again and again with these the same and only its
    // length changed: the last ones are kept, keyed by the bits of their
    // arguments.
    auto& last = g_catenary.cabel2;
    // DL and EA are left out because nothing stored depends on them. Whatever else enters the
    // stored values must be added to the key.
    const std::array<std::uint32_t, 5> key{std::bit_cast<std::uint32_t>(A1), std::bit_cast<std::uint32_t>(T),
                                           std::bit_cast<std::uint32_t>(QT), std::bit_cast<std::uint32_t>(QN),
                                           std::bit_cast<std::uint32_t>(ALOAD)};
    if (!last.valid || last.key != key) {
        // For a horizontal element with ALOAD = pi / 2, QT = 0 and QN = 2, beta is 0 and aq is pi
        // / 2, so the load acts along pi, straight down, with q = 2.
        const float beta = std::atan2(QT, QN);
        last.aq = ANGDIF(ALOAD, beta);  // the load acts along aq + pi/2
        const float theta = ANGDIF(A1, last.aq);
        last.h = -T * std::cos(theta);
        last.v = T * std::sin(theta);
        last.q = std::sqrt(QT * QT + QN * QN);
        last.key = key;
        last.valid = true;
    }
    const float aq = last.aq, q = last.q;
    // Copied because MLOCAB takes its forces by non-const reference and the stored ones must
    // survive for the next hit.
    float h = last.h, v = last.v;
    float t1 = T, h2, v2, dx, dz;
    MLOCAB(t1, h, v, q, DL, EA, T2, h2, v2, dx, dz, S);
    CHORD = std::sqrt(dx * dx + dz * dz);
    // Local angles run from the turned x axis in the opposite sense to the global ones, hence aq
    // minus the local angle.
    ACHORD = ANGDIF(aq, std::atan2(dz, dx));
    AEND = ANGDIF(aq, std::atan2(v2, h2));
}

// Approximate element: tension changes linearly along it and the shape follows from the mean
// tension. Weight (QNW) and drag (QND) come separately because stretching thins the weight per
// length but not the drag. On an error return not every output has been set.
void CABEL1(float A1, float T1, float S, float QT, float QNW, float QND, float EA, int ICAB, float& CHORD,
            float& ACHORD, float& AEND, float& T2, float& SSTR, int IZPRT, int IUNIT, int& IERR) {
    IERR = 0;
    // QT is positive along the line's direction and so relieves the far end. T1 = 100, QT = -2 and
    // S = 10, a line running upwards under its weight, give 120.
    T2 = T1 - QT * S;
    if (T1 <= 0.0f || T2 <= 0.0f) {
        IERR = -10;
        if (IZPRT == 1) {
            frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CABEL1", {.before = 1, .indent = 1});
            fio::write(IUNIT, "(A/A,G14.6/A,G14.6/A,G14.6/A,G14.6)", " TOO LOW TENSION ", " T1    = ", T1, " T2    = ",
                       T2, " S     = ", S, " QT    = ", QT);
        }
        return;
    }
    const float tav = 0.5f * (T1 + T2);
    const float eps = tav / EA;
    SSTR = S * (1.0f + eps);
    const float qn = QNW / (1.0f + eps) + QND;
    const float fn = (QNW + (1.0f + eps) * QND) * S;
    const float sinalf = 0.5f * fn / tav;
    // The catenary form divides by qn, so a nearly straight element takes the flat arc instead. At
    // sinalf = 0.1 that chord is 0.99833 of the stretched length.
    if (ICAB == 1 && sinalf > 0.001f) CHORD = ((T1 + T2) / qn) * std::asinh(sinalf);
    else CHORD = SSTR * (1.0f - sinalf * sinalf / 6.0f);
    const float s1 = 0.5f * fn / T1, s2 = 0.5f * fn / T2;
    // Half the normal load exceeds the tension at one end, so no angle can balance it and asin
    // would have no value.
    if (std::fabs(s1) > 1.0f || std::fabs(s2) > 1.0f) {
        IERR = -11;
        if (IZPRT == 1) {
            frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CABEL1", {.before = 1, .indent = 1});
            fio::write(IUNIT, "(A/9(A,G14.6/))", " ELEMENT DEFORMATION LIMIT EXEEDED", " T1    = ", T1, " T2    = ", T2,
                       " S     = ", S, " EPS   = ", eps, " QNW   = ", QNW, " QND   = ", QND, " QN    = ", qn,
                       " FN    = ", fn, " SINALF= ", std::fabs(s1) > 1.0f ? s1 : s2);
        }
        return;
    }
    // The line turns first from the start tangent to the chord, then from the chord to the end
    // tangent. A positive normal load lowers the angle in both steps.
    ACHORD = ANGDIF(A1, std::asin(s1));
    AEND = ANGDIF(ACHORD, std::asin(s2));
}

// The table holds IEA forces followed by IEA strains. The secant stiffness T / EPS lets the linear
// elastic element reproduce the tabulated strain at this tension: forces 0, 100, 300 with strains
// 0, 0.001, 0.002 give strain 0.0015 at T = 200, hence about 133333.
float secant_ea(int IEA, std::span<const float> easeg, float T, float& EPS) {
    if (IEA < 2) {
        const float ea = easeg[0];
        EPS = T / ea;
        return ea;
    }
    // Strain 0 below the first force, linear extrapolation above the last.
    INTEXO(easeg.subspan(0, static_cast<std::size_t>(IEA)), easeg.subspan(static_cast<std::size_t>(IEA)), IEA, T,
           0.0f, 0.0f, 3, 1, EPS);
    // No strain means no finite secant, so a practically rigid value is returned instead of
    // dividing by zero.
    if (EPS <= 0.0f) {
        EPS = 0.0f;
        return 1.0e20f;
    }
    return T / EPS;
}

namespace {

// Submerged fraction of an element entering at height z with angle a.
float fsub(float z, float a, float dl, float zwl) {
    if (z >= zwl) {
        // From above the water an element gets wet only if it points downwards and is long enough.
        // Entering at z = 2 with zwl = 0, dl = 10 and a = pi gives dz = -10 and a wet fraction of
        // 1 - 0.2 = 0.8.
        if (z - dl < zwl && (a >= plat::fm::half_pi_f || a <= -plat::fm::half_pi_f)) {
            const float dz = dl * std::cos(a);
            if (z + dz <= zwl && dz != 0.0f) return 1.0f - (zwl - z) / dz;
            return 0.0f;
        }
        return 0.0f;
    }
    if (zwl < z + dl) {
        if (a >= -plat::fm::half_pi_f && a <= plat::fm::half_pi_f) {
            const float dz = dl * std::cos(a);
            if (dz == 0.0f) return 1.0f;
            // Leaving the water upwards, the wet part is the rise to the surface over the whole
            // rise: z = -3, dl = 10 and a = 0 give 0.3.
            if (z + dz > zwl) return (zwl - z) / dz;
            return 1.0f;
        }
        return 1.0f;
    }
    return 1.0f;
}

// Whether CURSEG takes segment S with the stiffness table EASEG: a length,
// elements, and a positive constant EA.
bool input_possible(const SegData& S, std::span<const float> easeg) {
    return !(S.slgth <= 0.0f || S.nsel < 1 || (S.iea == 1 && easeg[0] <= 0.0f));
}

}  // namespace

// Mirrors the error returns of CURSEG: bad input, a failed current lookup, and CABEL1, which icab
// = 2 bypasses. A new error return there needs its condition here.
bool curseg_cannot_fail(const SegData& S, std::span<const float> easeg, const LineWork& L, const SegStep& P) {
    return input_possible(S, easeg) && P.icab == 2 &&
           (L.ncur <= 1 || current_lookup_cannot_fail(L.current_levels(), L.ncur));
}

// Marches from the entry node, whose X, Z and T must be set, and writes the far node of one
// element as the entry of the next. Direction -1 runs from local node nsel + 1 down to 1. After an
// error the nodes passed so far are already overwritten, while AOUT and SOUT are not set.
void CURSEG(const SegData& S, std::span<const float> easeg, const LineWork& L, float ANG, const SegStep& P,
            int ISETA, NodeView N, float& AOUT, float& SOUT, int& IELF, int IZPRT, int IUNIT, int& IERR) {
    const int IDIR = P.idir, NOINT = P.noint, IREFIN = P.irefin, ICAB = P.icab, IHALF = P.ihalf;
    const float ATOL = P.atol, ZWL = P.zwl;
    IERR = 0;
    const int nsel = S.nsel;
    const float ea0 = S.iea == 1 ? easeg[0] : 1.0f;
    if (!input_possible(S, easeg)) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CURSEG", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A/A,G14.6/A,I8/A,I8/A,G14.6)", " IMPOSSIBLE INPUT DATA :", " SSEG   = ", S.slgth,
                   " NSEL   = ", nsel, " NEA    = ", S.iea, " EA     = ", ea0);
        IELF = 1;
        IERR = -2;
        return;
    }
    const float atol = std::fabs(ATOL);
    const int noint = std::max(NOINT, 1);
    const float dl = S.slgth / static_cast<float>(nsel);
    const float W = S.segdat[0], B = S.segdat[1], CN = S.segdat[2], CT = S.segdat[3];
    const int ncur = L.ncur;
    const std::span<const float> zc = L.current_levels(), v1c = L.current_speeds1(), v2c = L.current_speeds2();
    float V1 = 0.0f, V2 = 0.0f;
    if (ncur == 1) {
        V1 = L.vcur1(1);
        V2 = L.vcur2(1);
    }
    const int kstart = IDIR == -1 ? nsel + 1 : 1;
    const int kstep = IDIR == -1 ? -1 : 1;
    if (ISETA == 1) N.A(kstart) = ANG;
    float eps0 = 0.0f;
    secant_ea(S.iea, easeg, N.T(kstart), eps0);
    const float lstr = S.slgth * (1.0f + eps0);
    const float zs = N.Z(kstart);
    // The segment cannot reach further than its stretched length, here estimated with the strain
    // at the entry tension, so these two tests spare most segments the surface check per element.
    const bool all_in_air = zs - lstr >= ZWL;
    const bool all_wet = zs + lstr <= ZWL;
    float ang = ANG;
    float sum = 0.0f;
    // Old coordinates of the entry node, for the load angle of the refinement.
    float xold = N.X(kstart), zold = N.Z(kstart);
    int k = kstart;
    for (int e = 1; e <= nsel; ++e, k += kstep) {
        const int kf = k + kstep;
        const float x = N.X(k), z = N.Z(k), t = N.T(k);
        float eps = 0.0f;
        const float ea = secant_ea(S.iea, easeg, t, eps);
        float xf = 0.0f, zf = 0.0f, tf = 0.0f, af = ang, sel = dl;
        bool in_air = all_in_air;
        if (!in_air) {
            float aload = ang;
            // The refinement takes the load angle from the previous configuration. N must
            // therefore still hold the old position of the far node, and the old entry position
            // comes from xold and zold.
            if (IREFIN == 1) {
                const float dxo = N.X(kf) - xold, dzo = N.Z(kf) - zold;
                if (dxo != 0.0f || dzo != 0.0f) aload = std::atan2(dxo, dzo);
            }
            // Moves the angle to about mid-element by half the turn that the weight causes. For dl
            // = 10, W - B = 2, t = 100 and a horizontal line that is 20 / 200 = 0.1 rad.
            if (IHALF == 1 && t > 0.0f) aload -= dl * (W - B) * std::sin(aload) / (2.0f * t);
            if (ncur > 1) {
                float za = z, zb = z + dl * std::cos(aload);
                // An element crossing z = 0 has its upper end looked up just below that level, so
                // the mean uses two speeds from the water side.
                if (za * zb < 0.0f) {
                    if (za > 0.0f) za = -0.001f;
                    if (zb > 0.0f) zb = -0.001f;
                }
                float va1, va2, vb1, vb2;
                int ierr = 0;
                CURV1V2(zc, v1c, v2c, ncur, za, va1, va2, ierr, IUNIT);
                if (ierr == 0) CURV1V2(zc, v1c, v2c, ncur, zb, vb1, vb2, ierr, IUNIT);
                if (ierr != 0) {
                    IELF = k;
                    IERR = -1;
                    frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CURSEG", {.before = 1, .indent = 1});
                    return;
                }
                V1 = 0.5f * (va1 + vb1);
                V2 = 0.5f * (va2 + vb2);
            }
            // The load depends on the direction of the element, which depends on the load, so the
            // chord angle is fed back as the next load angle. The current speeds stay those of the
            // first angle.
            float da_prev = 0.0f;
            for (int it = 1; it <= noint; ++it) {
                const float fs = all_wet ? 1.0f : fsub(z, aload, dl, ZWL);
                // A practically dry element leaves the loop and is solved under its weight alone
                // below, replacing the results of earlier passes.
                if (fs <= 0.0001f) {
                    in_air = true;
                    break;
                }
                const float weff = W - fs * B;
                // (The touch-down search starts element after element at one angle.)
                auto& last = g_catenary.load_angle;
                if (std::bit_cast<std::uint32_t>(aload) != std::bit_cast<std::uint32_t>(last.aload)) {
                    last.sa = std::sin(aload);
                    last.ca = std::cos(aload);
                    last.aload = aload;
                }
                const float sa = last.sa, ca = last.ca;
                const float qt = fs * CT * V1 * std::fabs(V1) * std::fabs(sa) * sa - weff * ca;
                const float qnw = weff * sa;
                // Quadratic drag taken with the full normal speed and then resolved in the plane.
                // V1 = 3, V2 = 4 and ca = 1 give 3 * 5 = 15 times the coefficient, not 9.
                const float qnd = fs * CN * V1 * ca * std::sqrt((V1 * ca) * (V1 * ca) + V2 * V2);
                float chord = 0.0f, achord = 0.0f, aend = 0.0f, t2 = 0.0f, s = 0.0f;
                int ierr = 0;
                if (ICAB == 2) {
                    CABEL2(ang, t, dl, qt, qnw + qnd, aload, ea, chord, achord, aend, t2, s);
                } else {
                    CABEL1(ang, t, dl, qt, qnw, qnd, ea, ICAB, chord, achord, aend, t2, s, IZPRT, IUNIT, ierr);
                }
                if (ierr != 0) {
                    IELF = k;
                    // Codes -10 and below are expected while a tension is being searched for, so
                    // they are reported in print only when IZPRT asks for it.
                    if (ierr > -10 || IZPRT == 1) {
                        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CURSEG", {.before = 1, .indent = 1});
                        fio::write(IUNIT, "(2A,I6/2A)", " ERROR IN CATENARY CALCULATIONS FOR LOCAL ", "ELEMENT NO : ",
                                   k, " CURSEG PARAMETERS BY ERROR RETURN FROM ", "ROUTINE CABEL1");
                        fio::write(IUNIT, "(A,I6/A,I6/A,I6/A,I6/5(A,G14.6/))", " NCUR   = ", ncur, " NOINT  = ",
                                   noint, " INT    = ", 0, " IDIR   = ", IDIR, " SSEG   = ", S.slgth, " ESSEG  = ",
                                   lstr, " Z1SEG  = ", zs, " V1     = ", V1, " ZSURF  = ", ZWL);
                    }
                    IERR = ierr <= -10 ? ierr : -1;
                    return;
                }
                ELCOOR(x, z, achord, chord, xf, zf);
                tf = t2;
                af = aend;
                sel = s;
                if (it == noint) break;  // the angle change would decide nothing more
                const float da = std::fabs(ANGDIF(aload, achord));
                // Accepts a small change, or one that no longer shrinks but is within 2 degrees,
                // which ends a slow oscillation. If neither happens the result of pass noint is
                // used as it is.
                if (da <= atol || (it >= 2 && da_prev <= da && da <= 2.0f * plat::fm::deg_to_rad_f)) break;
                da_prev = da;
                aload = achord;
            }
        }
        if (in_air) {
            // MLOCAB wants the force on the start end, which pulls back against the line's
            // direction, hence the minus signs.
            float t1 = t, h = -t * std::sin(ang), v = -t * std::cos(ang), h2, v2, dx, dz;
            MLOCAB(t1, h, v, W, dl, ea, tf, h2, v2, dx, dz, sel);
            xf = x + dx;
            zf = z + dz;
            af = std::atan2(h2, v2);
        }
        // Saved before the far node is overwritten; the next element needs the old position for
        // its load angle.
        xold = N.X(kf);
        zold = N.Z(kf);
        N.X(kf) = xf;
        N.Z(kf) = zf;
        N.T(kf) = tf;
        if (ISETA == 1) N.A(kf) = af;
        ang = af;
        sum += sel;
    }
    AOUT = ang;
    SOUT = sum;
}

// The segment without current. Uniform weight allows one closed-form step from end to end; only a
// segment that may cross the water level is taken element by element. The exit angle goes to AOUT
// as the entry angle of whatever follows.
void GRVSEG(const SegData& S, std::span<const float> easeg, float ANG, int IDIR, float ZWL, NodeView N,
            float& AOUT, float& SOUT, int IUNIT, int& IERR) {
    IERR = 0;
    const int nsel = S.nsel;
    const int kstart = IDIR == -1 ? nsel + 1 : 1;
    const int kend = IDIR == -1 ? 1 : nsel + 1;
    const int kstep = IDIR == -1 ? -1 : 1;
    const float t0 = N.T(kstart);
    const float ea = easeg[0];
    if (S.slgth <= 0.0f || nsel < 1 || (S.iea == 1 && ea <= 0.0f) || t0 <= 0.0f) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "GRVSEG", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A/A,G14.6/A,I8/A,I8/A,G14.6/A,G14.6)", " IMPOSSIBLE INPUT DATA :", " SSEG   = ", S.slgth,
                   " NSEL   = ", nsel, " NEA    = ", S.iea, " EA     = ", ea, " T1     = ", t0);
        IERR = -1;
        return;
    }
    const float W = S.segdat[0], B = S.segdat[1];
    N.A(kstart) = ANG;
    float h = -t0 * std::sin(ANG), v = -t0 * std::cos(ANG);
    const float ls = S.slgth * (1.0f + t0 / ea);
    const float z0 = N.Z(kstart);
    float sum = 0.0f;
    if (z0 - ls < ZWL && ZWL < z0 + ls) {
        // The segment may pierce the water level: element by element.
        const float dl = S.slgth / static_cast<float>(nsel);
        int k = kstart;
        float ang = ANG;
        for (int e = 1; e <= nsel; ++e, k += kstep) {
            const int kf = k + kstep;
            const float weff = W - fsub(N.Z(k), ang, dl, ZWL) * B;
            float t1 = N.T(k), t2, h2, v2, dx, dz, s;
            MLOCAB(t1, h, v, weff, dl, ea, t2, h2, v2, dx, dz, s);
            N.T(kf) = t2;
            ang = std::atan2(h2, v2);
            N.A(kf) = ang;
            N.X(kf) = N.X(k) + dx;
            N.Y(kf) = 0.0f;
            N.Z(kf) = N.Z(k) + dz;
            // The far end force of one element acts reversed on the start of the next.
            h = -h2;
            v = -v2;
            sum += s;
        }
        AOUT = ang;
    } else {
        // The crossing case is excluded here, so a segment that is not wholly above the water
        // level lies wholly below it.
        const float w = z0 - ls >= ZWL ? W : W - B;
        float t1 = t0, t2, h2, v2, dx, dz, s;
        MLOCAB(t1, h, v, w, S.slgth, ea, t2, h2, v2, dx, dz, s);
        N.T(kend) = t2;
        AOUT = std::atan2(h2, v2);
        N.A(kend) = AOUT;
        N.X(kend) = N.X(kstart) + dx;
        N.Z(kend) = N.Z(kstart) + dz;
        sum = s;
        // Inner nodes are placed afterwards; mark them as not computed.
        if (nsel >= 2) N.T(2) = -10.0f;
    }
    SOUT = sum;
}

// Fills the inner nodes of a segment whose start node already holds X, Z, T and A. The two end
// nodes are not written, and a segment of one element has nothing to fill.
void CONSEG(float WEFF, int IEA, std::span<const float> easeg, float SSEG, int NSEL, NodeView N, int IDIR,
            int IUNIT, int& IERR) {
    IERR = 0;
    const int kstart = IDIR == -1 ? NSEL + 1 : 1;
    const int kstep = IDIR == -1 ? -1 : 1;
    const float t0 = N.T(kstart);
    if (SSEG <= 0.0f || NSEL < 1 || (IEA == 1 && easeg[0] <= 0.0f) || t0 <= 0.0f) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CONSEG", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A/A,G14.6/A,I8/A,G14.6/A,G14.6)", " IMPOSSIBLE INPUT DATA :", " SSEG   = ", SSEG,
                   " NSEL   = ", NSEL, " EA     = ", easeg[0], " T1     = ", t0);
        IERR = -1;
        return;
    }
    float ea;
    if (IEA < 2) {
        ea = easeg[0];
    } else {
        float eps = 0.0f;
        // Unlike secant_ea this extrapolates below the first tabulated force as well; a strain
        // that is not positive again gives the practically rigid value.
        INTEXO(easeg.subspan(0, static_cast<std::size_t>(IEA)), easeg.subspan(static_cast<std::size_t>(IEA)), IEA,
               t0, 0.0f, 0.0f, 1, 1, eps);
        ea = eps > 0.0f ? t0 / eps : 1.0e20f;
    }
    const ConsegFrom f = conseg_from(WEFF, ea, SSEG, NSEL, N.X(kstart), N.Z(kstart), N.T(kstart), N.A(kstart));
    for (int k = 1; k <= NSEL - 1; ++k) {
        const int kn = kstart + k * kstep;
        f.node(k, N.X(kn), N.Z(kn), N.T(kn), N.A(kn));
    }
}

ConsegFrom conseg_from(float WEFF, float EA, float SSEG, int NSEL, float X0, float Z0, float T0, float A0) {
    // Every inner node hangs from the same end force.
    return {WEFF, EA, SSEG / static_cast<float>(NSEL), X0, Z0, T0, -T0 * std::sin(A0), -T0 * std::cos(A0)};
}

// Solves one catenary of length k * dl from the start instead of stepping from node to node, so
// rounding does not accumulate and nodes can be asked for in any order. With SSEG = 100 and NSEL =
// 4, node 3 is the end of a length of 75. The start force is the same each time, which suits the
// root kept by MLOCAB.
void ConsegFrom::node(int k, float& X, float& Z, float& T, float& A) const {
    float t1 = t0, h = h0, v = v0, t2, h2, v2, dx, dz, s;
    MLOCAB(t1, h, v, weff, static_cast<float>(k) * dl, ea, t2, h2, v2, dx, dz, s);
    T = t2;
    A = std::atan2(h2, v2);
    X = x0 + dx;
    Z = z0 + dz;
}

}  // namespace cat
}  // namespace linestatics
