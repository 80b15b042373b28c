// DYNLIN and UMOT: the drag-linearised one-degree-of-freedom model of a
// line's geometric motion and its motion-to-tension transfer function.
#include "tension/dynlin.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "linestatics/catenary/catenary.hpp"
#include "linestatics/fairgl.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace tension {

namespace fio = plat::fio;

namespace {

constexpr float kSqrt2OverPi = 0.7978845f;   // sqrt(2/pi)
constexpr float kSqrt8OverPi = 1.5957691f;   // sqrt(8/pi)
constexpr float kG = 9.81f;

void banner(int u) { fio::write(u, "(/,/,7X,A,/)", "***** ERROR IN ROUTINE DYNLIN *****"); }

void fail(int u, int& ierr, const char* l1 = nullptr, const char* l2 = nullptr) {
    banner(u);
    if (l1 != nullptr) fio::write(u, "(/,7X,A)", l1);
    if (l2 != nullptr) fio::write(u, "(7X,A)", l2);
    ierr = -1;
}

float at(std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; }

}  // namespace

void UMOT(const GeometricModel& g, int NFRE, std::span<const float> FREQ, std::span<const float> SMOT, float V,
          float& UPSTV, std::span<float> HRE, std::span<float> HIM, std::span<float> SV) {
    const float b = g.clin * V;
    const float k = g.kg + g.ke;
    for (int i = 1; i <= NFRE; ++i) {
        const std::size_t j = static_cast<std::size_t>(i - 1);
        const float w = at(FREQ, i);
        // The normal mass moves with the in-phase part of the response.
        const float cf = i == 1 ? 1.0f : std::cos(std::atan(b * w / k));
        const float m = std::sqrt(g.m2 * g.m2 + g.m1 * g.m1 * cf);
        const float kd = g.ke - m * w * w;
        if (kd > 0.0f) {
            const float d = b * b * w * w + k * k;
            HRE[j] = k * kd / d;
            HIM[j] = -kd * b * w / d;
        } else {
            HRE[j] = 0.0f;
            HIM[j] = 0.0f;
        }
        SV[j] = w * w * at(SMOT, i) * (HRE[j] * HRE[j] + HIM[j] * HIM[j]);
    }
    double var = 0.0;
    if (NFRE >= 2) {
        auto w = [&](int i) { return static_cast<double>(at(FREQ, i)); };
        auto s = [&](int i) { return static_cast<double>(SV[static_cast<std::size_t>(i - 1)]); };
        var = s(1) * (w(2) - w(1)) / 2.0 + s(NFRE) * (w(NFRE) - w(NFRE - 1)) / 2.0;
        for (int i = 2; i < NFRE; ++i) var += s(i) * (w(i + 1) - w(i - 1)) / 2.0;
    }
    UPSTV = static_cast<float>(std::sqrt(std::max(var, 0.0)));
}

int linearise_drag(const GeometricModel& g, int NFRE, std::span<const float> FREQ, std::span<const float> SMOT,
                   float V0, float& V, float& UPSTV, std::span<float> HRE, std::span<float> HIM, std::span<float> SV,
                   int& NEVAL) {
    float x1 = V0, f1 = V0, xa = -0.01f * V0, fa = -V0;
    NEVAL = 0;
    for (int it = 1; it <= MAXITE; ++it) {
        // Without a velocity to start from (V0 = 0) the step is undefined: the damping is 0.
        V = f1 != fa ? x1 - (x1 - xa) * f1 / (f1 - fa) : 0.0f;
        UMOT(g, NFRE, FREQ, SMOT, V, UPSTV, HRE, HIM, SV);
        ++NEVAL;
        const float f = V - UPSTV;
        if (std::fabs(f) <= 0.01f * std::fabs(UPSTV) || std::fabs(f) <= 1.0e-10f || f1 == fa) return 0;
        if (f1 * f > 0.0f) {
            fa = fa * f1 / (f1 + f);
        } else {
            xa = x1;
            fa = f1;
        }
        x1 = V;
        f1 = f;
    }
    return -1;
}

void DYNLIN(int LINENO, float RHO, float& TENS, float XHOR, float ANGLE, int NFRE, std::span<const float> FREQ,
            std::span<const float> SMOT, float SIGMA, float TZ, int NSEG, int NEL, int IBOTCO, float ANBOT, float ZUP,
            float ZANC, int NREC, std::span<const int> ISEG, std::span<const float> RSEG, int LINPTY,
            std::span<float> TRF, float& GDAMPQ, float& UPSTV, int IUNIT, int& IERR, GeometricModel* MODEL) {
    IERR = 0;
    if (NFRE > MAXFRE) {
        banner(IUNIT);
        fio::write(IUNIT, "(/,7X,A)", "      Number of frequencies greater than");
        fio::write(IUNIT, "(7X,A,I5)", "      maximum number of frequencies ! MAXFRE =", MAXFRE);
        IERR = -1;
        return;
    }
    auto iseg = [&](int item, int j) { return ISEG[static_cast<std::size_t>((j - 1) * NREC + item - 1)]; };
    auto rseg = [&](int item, int j) { return RSEG[static_cast<std::size_t>((j - 1) * 29 + item - 1)]; };
    const int nnode = std::max(NEL, 0) + 1;
    plat::Array2<float> xyz1(3, nnode), xyz2(3, nnode);
    plat::Array1<float> ten1(nnode), ten2(nnode), anod(nnode), wnod(nnode);
    const std::array<float, 1> nocur{0.0f};

    // Mean configuration.
    float xhor = XHOR, thtop = 0, ty = 0, tv = 0, susl = 0, botl = 0, tlow = 0, atop = 0;
    int ibtel = 0, cerr = 0;
    linestatics::LICONF(LINENO, 2, ZANC, ZUP, 0, 0, nocur, nocur, nocur, xyz1, ten1, anod, wnod, xhor, TENS, thtop, ty,
                        tv, susl, botl, tlow, 0, atop, ibtel, IUNIT, cerr);
    if (cerr < 0) {
        fail(IUNIT, IERR);
        return;
    }
    // Displaced upper end.
    const float dx0 = 2.0f * SIGMA * std::cos(ANGLE), dz0 = 2.0f * SIGMA * std::sin(ANGLE);
    const float xhor2 = XHOR + dx0, zup2 = ZUP + dz0;
    float x2 = xhor2, t2 = TENS, ls = 0.0f;
    int restart = 0;
    if (LINPTY == 2) restart = 1;
    else atop = 0.0f;
    ibtel = 0;
    linestatics::LICONF(LINENO, 2, ZANC, zup2, 0, 0, nocur, nocur, nocur, xyz2, ten2, anod, wnod, x2, t2, thtop, ty, tv,
                        ls, botl, tlow, restart, atop, ibtel, IUNIT, cerr);
    if (cerr < 0) {
        fail(IUNIT, IERR);
        return;
    }

    // Elastic stiffness.
    double compliance = 0.0, ltot = 0.0;
    int k = 1;
    for (int j = 1; j <= NSEG; ++j) {
        const int nea = iseg(4, j), istrain = iseg(5, j);
        k += std::max(iseg(2, j), 0);
        const float dia = rseg(2, j), emod = rseg(3, j), emfact = rseg(4, j), sleng = rseg(1, j);
        const float a = plat::fm::pi_f * (dia / 2.0f) * (dia / 2.0f) * emfact;
        float e = emod;
        if (!(nea == 1 || (nea > 1 && istrain == 1)) && nea >= 1 && a > 0.0f && k <= nnode) {
            std::vector<float> st(static_cast<std::size_t>(nea)), sn(st.size());
            for (int q = 1; q <= nea; ++q) st[q - 1] = rseg(9 + q, j), sn[q - 1] = rseg(9 + nea + q, j);
            const float s1 = ten1(k) / a, s2 = ten2(k) / a;
            float e1 = 0, e2 = 0;
            linestatics::INTEXO(st, sn, nea, s1, 0.0f, 0.0f, 4, 1, e1);
            linestatics::INTEXO(st, sn, nea, s2, 0.0f, 0.0f, 4, 1, e2);
            // Two tensions on one strain (both below the table): keep the given modulus.
            if (e2 != e1) e = (s2 - s1) / (e2 - e1);
        }
        if (a * e > 0.0f) compliance += static_cast<double>(sleng) / (static_cast<double>(a) * e);
        ltot += sleng;
    }
    if (!(compliance > 0.0) || !(ltot > 0.0)) {
        fail(IUNIT, IERR, "      Line length or axial stiffness of the line", "      is not positive !");
        return;
    }
    float ke = static_cast<float>(1.0 / compliance);

    // Stiffnesses.
    const float ktot = (t2 - TENS) / (2.0f * SIGMA);
    if (ktot >= ke) ke = 1.001f * ktot;
    const float kg = ktot * ke / (ke - ktot);
    const float xg = ke * 2.0f * SIGMA / (kg + ke);

    // Common frame: the mean nodes moved with the upper end, then both taken
    // from the touchdown point.
    for (int n = 1; n <= nnode; ++n) xyz1(1, n) += dx0;
    const float lg = IBOTCO == 0 ? 0.0f : static_cast<float>(ltot) - ls;
    const float xtd = xhor2 - lg * std::cos(ANBOT);
    const float ztd = ZANC - lg * std::sin(ANBOT);
    for (int n = 1; n <= nnode; ++n) {
        xyz1(1, n) = xtd - xyz1(1, n);
        xyz1(3, n) = ztd - xyz1(3, n);
        xyz2(1, n) = xtd - xyz2(1, n);
        xyz2(3, n) = ztd - xyz2(3, n);
    }
    const float dz = ztd - zup2, dx = xtd;
    const float r = std::sqrt(dx * dx + dz * dz);
    const float larm = r * std::sin(-ANGLE - (dx != 0.0f ? std::atan(dz / dx) : std::atan2(dz, dx)));

    // Reduction of mass, added mass and drag to the geometric motion.
    const int itd = ibtel == 0 ? 1 : ibtel;
    double m1 = 0.0, m2 = 0.0, cd = 0.0;
    int e0 = 0;
    for (int j = 1; j <= NSEG; ++j) {
        const int nel = std::max(iseg(2, j), 0);
        const int efirst = e0 + 1, elast = e0 + nel;
        e0 += nel;
        if (nel == 0 || elast < itd) continue;
        const float sleng = rseg(1, j), dia = rseg(2, j), uwiw = rseg(5, j), watfac = rseg(6, j);
        const float cdn = rseg(7, j), cdl = rseg(8, j);
        if (watfac == 0.0f) continue;  // no mass without a weight ratio
        const float le = sleng / static_cast<float>(nel);
        const float mt = ((2.0f - watfac) / watfac) * uwiw / kG;
        const float ma = (uwiw / kG) / watfac;
        double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        for (int e = std::max(efirst, itd); e <= elast && e + 1 <= nnode; ++e) {
            const int a = e, b = e + 1;
            const float dxm = ((xyz2(1, a) + xyz2(1, b)) - (xyz1(1, a) + xyz1(1, b))) / 2.0f;
            const float dzm = ((xyz2(3, a) + xyz2(3, b)) - (xyz1(3, a) + xyz1(3, b))) / 2.0f;
            const float mxm = (xyz1(1, a) + xyz1(1, b)) / 2.0f, mzm = (xyz1(3, a) + xyz1(3, b)) / 2.0f;
            const float tx = ((xyz2(1, b) + xyz1(1, b)) - (xyz2(1, a) + xyz1(1, a))) / 2.0f;
            const float tz = ((xyz2(3, b) + xyz1(3, b)) - (xyz2(3, a) + xyz1(3, a))) / 2.0f;
            const float tl = std::sqrt(tx * tx + tz * tz);
            if (tl == 0.0f) continue;
            const float utx = tx / tl, utz = tz / tl;
            const float dt = dxm * utx + dzm * utz;
            const float nx0 = dxm - dt * utx, nz0 = dzm - dt * utz;
            const float nl = std::sqrt(nx0 * nx0 + nz0 * nz0);
            const float nx = nl > 0.0f ? nx0 / nl : 0.0f, nz = nl > 0.0f ? nz0 / nl : 0.0f;
            const float dnn = dxm * nx + dzm * nz;
            const float cn = nz * mxm - nx * mzm, ct = utz * mxm - utx * mzm;
            s1 += dnn * cn;
            s2 += dt * ct;
            s3 += dt * dt * ct;
            s4 += dnn * dnn * cn;
        }
        m1 += mt * le * s1;
        m2 += ma * le * s2;
        cd += le * dia * (cdl * s3 + cdn * s4);
    }
    if (xg == 0.0f || larm == 0.0f || !std::isfinite(larm) || !std::isfinite(xg)) {
        fail(IUNIT, IERR, "      No geometric motion or lever arm", "      in the reduction of the line !");
        return;
    }
    GeometricModel g;
    g.m1 = static_cast<float>(m1 / (xg * larm));
    g.m2 = static_cast<float>(m2 / (2.0f * SIGMA * larm));
    g.clin = std::max(0.0f, static_cast<float>(RHO * kSqrt2OverPi * cd / (xg * xg * larm)));
    g.ke = ke;
    g.kg = kg;
    if (MODEL != nullptr) *MODEL = g;
    const float vsig = 2.0f * plat::fm::pi_f * SIGMA / TZ;
    const float v0 = ke * vsig / (kg + ke);

    const std::size_t nf = static_cast<std::size_t>(std::max(NFRE, 0));
    std::vector<float> hre(nf), him(nf), sv(nf);
    float v = 0.0f;
    int neval = 0;
    const bool converged = linearise_drag(g, NFRE, FREQ, SMOT, v0, v, UPSTV, hre, him, sv, neval) == 0;
    if (!converged) {
        banner(IUNIT);
        fio::write(IUNIT, "(/,7X,A)", "      Number of iterations when linearizing");
        fio::write(IUNIT, "(7X,A,I3)", "      dragforces exceeded !  MAXITE =", MAXITE);
        IERR = -1;
        return;
    }
    GDAMPQ = g.clin / kSqrt8OverPi;
    for (std::size_t i = 0; i < nf; ++i) {
        const float re = (1.0f - hre[i]) * ke, im = him[i] * ke;
        TRF[i] = std::sqrt(re * re + im * im);
    }
}

}  // namespace tension
