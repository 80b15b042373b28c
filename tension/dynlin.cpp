// DYNLIN and UMOT: the drag-linearised one-degree-of-freedom model of a
// line's geometric motion and its motion-to-tension transfer function.
#include "tension/dynlin.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "frame/dvkerr.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace tension {

namespace fio = plat::fio;

namespace {

constexpr float kSqrt2OverPi = 0.7978845f;   // sqrt(2/pi)
constexpr float kSqrt8OverPi = 1.5957691f;   // sqrt(8/pi)
constexpr float kG = plat::fm::gravity_f;

void banner(int u) {
    frame::error_banner(u, frame::Banner::routine_wide, "DYNLIN", {.before = 2, .indent = 7, .after = 1});
}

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

namespace {

// One drag linearisation: the mean and the displaced configuration, the
// elastic and geometric stiffnesses, the reduction of mass, added mass and
// drag to the geometric motion, then the damping iterated to agree with the
// velocity it produces.  run() calls the steps in order and returns 0, or
// -1 after the error banner.
class DragLinearisation {
public:
    DragLinearisation(const LineMotion& m, float rho, float& tens, int iunit)
        : m_(m), rho_(rho), tens_(tens), iunit_(iunit), nnode_(std::max(m.nel, 0) + 1) {}

    int run(std::span<float> trf, float& gdampq, float& upstv, GeometricModel* model) {
        if (m_.nfre > MAXFRE) {
            banner(iunit_);
            fio::write(iunit_, "(/,7X,A)", "      Number of frequencies greater than");
            fio::write(iunit_, "(7X,A,I5)", "      maximum number of frequencies ! MAXFRE =", MAXFRE);
            return -1;
        }
        int ierr = 0;
        if (!configurations()) {
            fail(iunit_, ierr);
            return ierr;
        }
        if (!elastic_stiffness()) {
            fail(iunit_, ierr, "      Line length or axial stiffness of the line", "      is not positive !");
            return ierr;
        }
        stiffnesses();
        common_frame();
        reduce_to_geometric_motion();
        if (xg_ == 0.0f || larm_ == 0.0f || !std::isfinite(larm_) || !std::isfinite(xg_)) {
            fail(iunit_, ierr, "      No geometric motion or lever arm", "      in the reduction of the line !");
            return ierr;
        }
        const GeometricModel g = geometric_model();
        if (model != nullptr) *model = g;
        return transfer_function(g, trf, gdampq, upstv);
    }

private:
    int nseg() const { return static_cast<int>(m_.line.segments.size()); }
    const linestatics::SegmentDefinition& segment(int j) const { return m_.line.segment(j); }

    bool configurations();
    bool elastic_stiffness();
    void stiffnesses();
    void common_frame();
    void reduce_to_geometric_motion();
    GeometricModel geometric_model() const;
    int transfer_function(const GeometricModel& g, std::span<float> trf, float& gdampq, float& upstv);

    const LineMotion& m_;
    const float rho_;
    float& tens_;
    const int iunit_, nnode_;
    plat::Array2<float> xyz1_{3, nnode_}, xyz2_{3, nnode_};  // the mean and the displaced nodes
    plat::Array1<float> ten1_{nnode_}, ten2_{nnode_};
    float dx0_ = 0, xhor2_ = 0, zup2_ = 0;  // the displaced upper end
    float t2_ = 0, ls_ = 0;                 // the displaced tension and suspended length
    int ibtel_ = 0;                         // the touchdown element
    float first_ = -1.0f;                   // the anchor's stretch on the seabed, -1: all of the length there
    double ltot_ = 0.0;                     // the line's length
    float ke_ = 0, kg_ = 0, xg_ = 0;        // elastic and geometric stiffness, geometric motion
    float larm_ = 0;                        // the lever arm of the upper-end motion about the touchdown point
    double m1_ = 0.0, m2_ = 0.0, cd_ = 0.0;  // the reduced masses and drag
};

// The mean configuration (its tension becomes TENS) and the configuration
// with the upper end displaced by twice the motion's standard deviation.
bool DragLinearisation::configurations() {
    const linestatics::LineDefinition& line = m_.line;
    plat::Array1<float> anod(nnode_), wnod(nnode_);
    float xhor = m_.xhor, thtop = 0, ty = 0, tv = 0, susl = 0, botl = 0, tlow = 0, atop = 0;
    int cerr = 0;
    ibtel_ = 0;
    linestatics::LICONF({.line = line, .ibcond = 2, .depth2 = m_.zup, .ielmod = 0, .xnode = xyz1_, .tnode = ten1_,
                         .anode = anod, .fourth = wnod, .xhor = xhor, .ttop = tens_, .thtop = thtop, .ty = ty,
                         .tvtop = tv, .suslen = susl, .botlen = botl, .tlow = tlow, .iopt = 0, .atop = atop,
                         .ibtel = ibtel_, .iunit = iunit_, .ierr = cerr});
    if (cerr < 0) return false;
    dx0_ = 2.0f * m_.sigma * std::cos(m_.angle);
    const float dz0 = 2.0f * m_.sigma * std::sin(m_.angle);
    xhor2_ = m_.xhor + dx0_, zup2_ = m_.zup + dz0;
    float x2 = xhor2_;
    t2_ = tens_, ls_ = 0.0f;
    int restart = 0;
    if (line.linpty == 2) restart = 1;
    else atop = 0.0f;
    ibtel_ = 0;
    linestatics::LICONF({.line = line, .ibcond = 2, .depth2 = zup2_, .ielmod = 0, .xnode = xyz2_, .tnode = ten2_,
                         .anode = anod, .fourth = wnod, .xhor = x2, .ttop = t2_, .thtop = thtop, .ty = ty, .tvtop = tv,
                         .suslen = ls_, .botlen = botl, .tlow = tlow, .iopt = restart, .atop = atop, .ibtel = ibtel_,
                         .iunit = iunit_, .ierr = cerr});
    // The touchdown point is where the line leaves the seabed from its
    // anchor (the touchdown element's): a line resting on the seabed again
    // nearer the fairlead has only the anchor's stretch before it, not all
    // of its length on the seabed.
    first_ = -1.0f;
    if (cerr == 0 && line.linpty == 3 && linestatics::LICON2_contact().stretches > 1)
        first_ = linestatics::LICON2_contact().first;
    if (cerr == 0 && line.linpty == 2 && linestatics::LICON1_contact().stretches > 1)
        first_ = linestatics::LICON1_contact().first;
    return cerr >= 0;
}

// The elastic stiffness of the line: its segments' compliances summed, a
// segment with a stress-strain table taken at the secant between the two
// configurations' tensions.  False for a line without positive length or
// axial stiffness.
bool DragLinearisation::elastic_stiffness() {
    double compliance = 0.0;
    ltot_ = 0.0;
    int k = 1;
    for (int j = 1; j <= nseg(); ++j) {
        const linestatics::SegmentDefinition& sg = segment(j);
        const int nea = sg.nea, istrain = sg.istrain;
        k += std::max(sg.nel, 0);
        const float dia = sg.dia, emod = sg.emod, emfact = sg.emfact, sleng = sg.sleng;
        const float a = plat::fm::pi_f * (dia / 2.0f) * (dia / 2.0f) * emfact;
        float e = emod;
        if (!(nea == 1 || (nea > 1 && istrain == 1)) && nea >= 1 && nea <= linestatics::kMaxStressStrain &&
            a > 0.0f && k <= nnode_) {
            std::vector<float> st(static_cast<std::size_t>(nea)), sn(st.size());
            for (int q = 1; q <= nea; ++q) st[q - 1] = sg.stress(q), sn[q - 1] = sg.strain(q);
            const float s1 = ten1_(k) / a, s2 = ten2_(k) / a;
            float e1 = 0, e2 = 0;
            linestatics::INTEXO(st, sn, nea, s1, 0.0f, 0.0f, 4, 1, e1);
            linestatics::INTEXO(st, sn, nea, s2, 0.0f, 0.0f, 4, 1, e2);
            // Two tensions on one strain (both below the table): keep the given modulus.
            if (e2 != e1) e = (s2 - s1) / (e2 - e1);
        }
        if (a * e > 0.0f) compliance += static_cast<double>(sleng) / (static_cast<double>(a) * e);
        ltot_ += sleng;
    }
    if (!(compliance > 0.0) || !(ltot_ > 0.0)) return false;
    ke_ = static_cast<float>(1.0 / compliance);
    return true;
}

// The total stiffness split into the elastic and the geometric part, and the
// geometric motion of the displaced configuration.
void DragLinearisation::stiffnesses() {
    const float ktot = (t2_ - tens_) / (2.0f * m_.sigma);
    if (ktot >= ke_) ke_ = 1.001f * ktot;
    kg_ = ktot * ke_ / (ke_ - ktot);
    xg_ = ke_ * 2.0f * m_.sigma / (kg_ + ke_);
}

// Common frame: the mean nodes moved with the upper end, then both taken
// from the touchdown point; the lever arm of the upper-end motion.
void DragLinearisation::common_frame() {
    for (int n = 1; n <= nnode_; ++n) xyz1_(1, n) += dx0_;
    const float lg = m_.line.ibotco == 0 ? 0.0f : first_ >= 0.0f ? first_ : static_cast<float>(ltot_) - ls_;
    const float xtd = xhor2_ - lg * std::cos(m_.line.anbot);
    const float ztd = m_.line.x3ganc - lg * std::sin(m_.line.anbot);
    for (int n = 1; n <= nnode_; ++n) {
        xyz1_(1, n) = xtd - xyz1_(1, n);
        xyz1_(3, n) = ztd - xyz1_(3, n);
        xyz2_(1, n) = xtd - xyz2_(1, n);
        xyz2_(3, n) = ztd - xyz2_(3, n);
    }
    const float dz = ztd - zup2_, dx = xtd;
    const float r = std::sqrt(dx * dx + dz * dz);
    larm_ = r * std::sin(-m_.angle - (dx != 0.0f ? std::atan(dz / dx) : std::atan2(dz, dx)));
}

// Reduction of mass, added mass and drag to the geometric motion, over the
// suspended elements.
void DragLinearisation::reduce_to_geometric_motion() {
    const int itd = ibtel_ == 0 ? 1 : ibtel_;
    const auto& xyz1 = xyz1_;
    const auto& xyz2 = xyz2_;
    int e0 = 0;
    for (int j = 1; j <= nseg(); ++j) {
        const linestatics::SegmentDefinition& sg = segment(j);
        const int nel = std::max(sg.nel, 0);
        const int efirst = e0 + 1, elast = e0 + nel;
        e0 += nel;
        if (nel == 0 || elast < itd) continue;
        const float sleng = sg.sleng, dia = sg.dia, uwiw = sg.uwiw, watfac = sg.watfac;
        const float cdn = sg.cdn, cdl = sg.cdl;
        if (watfac == 0.0f) continue;  // no mass without a weight ratio
        const float le = sleng / static_cast<float>(nel);
        const float mt = ((2.0f - watfac) / watfac) * uwiw / kG;
        const float ma = (uwiw / kG) / watfac;
        double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        for (int e = std::max(efirst, itd); e <= elast && e + 1 <= nnode_; ++e) {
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
        m1_ += mt * le * s1;
        m2_ += ma * le * s2;
        cd_ += le * dia * (cdl * s3 + cdn * s4);
    }
}

GeometricModel DragLinearisation::geometric_model() const {
    GeometricModel g;
    g.m1 = static_cast<float>(m1_ / (xg_ * larm_));
    g.m2 = static_cast<float>(m2_ / (2.0f * m_.sigma * larm_));
    g.clin = std::max(0.0f, static_cast<float>(rho_ * kSqrt2OverPi * cd_ / (xg_ * xg_ * larm_)));
    g.ke = ke_;
    g.kg = kg_;
    return g;
}

// The damping linearised from the velocity standard deviation of the
// quasi-static motion, and the transfer function of the converged model.
int DragLinearisation::transfer_function(const GeometricModel& g, std::span<float> trf, float& gdampq,
                                         float& upstv) {
    const float vsig = 2.0f * plat::fm::pi_f * m_.sigma / m_.tz;
    const float v0 = ke_ * vsig / (kg_ + ke_);
    const std::size_t nf = static_cast<std::size_t>(std::max(m_.nfre, 0));
    std::vector<float> hre(nf), him(nf), sv(nf);
    float v = 0.0f;
    int neval = 0;
    if (linearise_drag(g, m_.nfre, m_.freq, m_.smot, v0, v, upstv, hre, him, sv, neval) != 0) {
        banner(iunit_);
        fio::write(iunit_, "(/,7X,A)", "      Number of iterations when linearizing");
        fio::write(iunit_, "(7X,A,I3)", "      dragforces exceeded !  MAXITE =", MAXITE);
        return -1;
    }
    gdampq = g.clin / kSqrt8OverPi;
    for (std::size_t i = 0; i < nf; ++i) {
        const float re = (1.0f - hre[i]) * ke_, im = him[i] * ke_;
        trf[i] = std::sqrt(re * re + im * im);
    }
    return 0;
}

}  // namespace

void DYNLIN(const LineMotion& M, float RHO, float& TENS, std::span<float> TRF, float& GDAMPQ, float& UPSTV, int IUNIT,
            int& IERR, GeometricModel* MODEL) {
    DragLinearisation d(M, RHO, TENS, IUNIT);
    IERR = d.run(TRF, GDAMPQ, UPSTV, MODEL);
}

}  // namespace tension
