// The catenary method on multi-segment lines, point loads, force-strain
// tables, a sloped bottom with friction, stiff segments and current.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"

using namespace linestatics;
using model::MOORSYS;
using lstest::Seg;

namespace {

struct Result {
    float xhor = 0, ttop = 0, th = 0, tv = 0, susl = 0, botl = 0, tlow = 0, atop = 0;
    int ibtel = 0, ierr = 0;
};

Result licon1(int ibcond, float depth, float xhor, float ttop = 0.0f, int ncur = 0, std::vector<float> zc = {},
              std::vector<float> v1 = {}, std::vector<float> v2 = {}) {
    const int n = 400;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), bw(n);
    Result r;
    r.xhor = xhor;
    r.ttop = ttop;
    const LineDefinition line = lstest::line_at(1, depth, ncur, zc, v1, v2);
    LICON1({.line = line, .ibcond = ibcond, .depth2 = 0.0f, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an,
            .botwrk = bw, .xhor = r.xhor, .ttop = r.ttop, .thtop = r.th, .tvtop = r.tv, .suslen = r.susl,
            .botlen = r.botl, .tlow = r.tlow, .idefa = 0, .atop = r.atop, .ibtel = r.ibtel, .iunit = 6,
            .ierr = r.ierr});
    return r;
}

// Span and height of a suspended multi-segment line from the fairlead force
// (H, V), the segments listed from the fairlead down, with the net upward
// force of a buoy (negative: a clump weight) below each segment.
void piecewise(double H, double V, const std::vector<int>& segs_top_down, const std::vector<double>& lift_below, double& X,
               double& Z) {
    X = 0;
    Z = 0;
    double vt = V;
    for (std::size_t k = 0; k < segs_top_down.size(); ++k) {
        const int is = segs_top_down[k];
        const double w = MOORSYS.uwiw(is), L = MOORSYS.sleng(is), EA = lstest::seg_ea(is);
        const double vb = vt - w * L;
        X += (H / w) * (std::asinh(vt / H) - std::asinh(vb / H)) + H * L / EA;
        Z += (H / w) * (std::sqrt(1 + (vt / H) * (vt / H)) - std::sqrt(1 + (vb / H) * (vb / H))) +
             (vt * vt - vb * vb) / (2 * w * EA);
        vt = vb + lift_below[k];
    }
}

TEST(CatenaryLines, ChainWireChainMatchesThePiecewiseCatenary) {
    lstest::clear_model();
    Seg c;
    c.length = 250;
    c.nel = 10;
    Seg w;
    w.length = 350;
    w.uwiw = 350;
    w.dia = 0.088f;
    w.ea = 7e8f;
    w.nel = 14;
    Seg t = c;
    t.length = 80;
    t.nel = 4;
    lstest::define_characteristic(1, 1, {c, w, t});
    lstest::define_line(1, 1);
    const auto r = licon1(2, 300.0f, 520.0f);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.xhor, 520.0f, 0.07f);
    double X, Z;
    piecewise(r.th, r.tv, {3, 2, 1}, {0, 0, 0}, X, Z);
    EXPECT_NEAR(X, r.xhor, 0.02);
    EXPECT_NEAR(Z, 300.0, 0.02);
    EXPECT_NEAR(r.susl, 680.0f, 2.0f);  // the whole line hangs, slightly stretched
    EXPECT_GT(r.susl, 680.0f);
}

TEST(CatenaryLines, ClumpWeightAndBuoyMatchThePiecewiseCatenary) {
    lstest::clear_model();
    Seg a;
    a.length = 300;
    a.nel = 10;
    a.ibuoy = 0;
    Seg b = a;
    b.length = 200;
    b.ibuoy = 1;  // clump weight 60 kN at the lower end of the middle segment
    Seg c = a;
    c.length = 200;
    c.ibuoy = 2;  // buoy of 40 kN net lift at the lower end of the top segment
    lstest::define_characteristic(1, 1, {a, b, c});
    lstest::define_buoy(1, {0.0f, 500.0f}, {-6.0e4f, -6.0e4f});
    lstest::define_buoy(2, {0.0f, 500.0f}, {4.0e4f, 4.0e4f});
    lstest::define_line(1, 1);
    const std::vector<float> before(MOORSYS.buorea.begin(), MOORSYS.buorea.end());
    const auto r = licon1(2, 300.0f, 560.0f);
    ASSERT_EQ(r.ierr, 0);
    double X, Z;
    piecewise(r.th, r.tv, {3, 2, 1}, {4.0e4, -6.0e4, 0.0}, X, Z);
    EXPECT_NEAR(X, r.xhor, 0.02);
    EXPECT_NEAR(Z, 300.0, 0.02);
    // The buoy tables are the same after the call (the shot works on a copy).
    EXPECT_EQ(std::vector<float>(MOORSYS.buorea.begin(), MOORSYS.buorea.end()), before);
    // Also after a failing call (a line shorter than the water depth).
    const auto f = licon1(2, 800.0f, 560.0f);
    EXPECT_LT(f.ierr, 0);
    EXPECT_EQ(std::vector<float>(MOORSYS.buorea.begin(), MOORSYS.buorea.end()), before);
}

TEST(CatenaryLines, LinearForceStrainTableEqualsTheModulus) {
    auto run = [](bool table, float factor) {
        lstest::clear_model();
        Seg s;
        s.length = 700;
        s.nel = 20;
        if (table) {
            const float e = factor * s.ea / (0.7853982f * s.dia * s.dia);
            s.stresses = {0.0f, e * 0.005f, e * 0.02f};
            s.strains = {0.0f, 0.005f, 0.02f};
        }
        lstest::define_characteristic(1, 1, {s});
        lstest::define_line(1, 1);
        return licon1(2, 300.0f, 600.0f);
    };
    const auto lin = run(false, 1.0f), tab = run(true, 1.0f), soft = run(true, 0.5f);
    ASSERT_EQ(lin.ierr, 0);
    ASSERT_EQ(tab.ierr, 0);
    ASSERT_EQ(soft.ierr, 0);
    EXPECT_NEAR(tab.th, lin.th, 2e-3f * lin.th);
    EXPECT_NEAR(tab.tv, lin.tv, 2e-3f * lin.tv);
    EXPECT_LT(soft.th, lin.th);  // a softer line is less tense at the same span
}

struct SlopeCase {
    float anbot, mu, xhor;
};
class SlopedBottom : public ::testing::TestWithParam<SlopeCase> {};

// Closed form of a homogeneous line on a straight bottom of slope b (rising
// towards the fairlead): the free catenary leaves the bottom tangentially at
// the touch-down point; on the bottom the tension falls towards the anchor by
// w (sin b + mu cos b) per length, cut at zero.
lstest::CatResult sloped(double H, double V, double L, double w, double EA, double b, double mu) {
    const double vtp = H * std::tan(b), ls = (V - vtp) / w, lb = L - ls;
    const double xs = (H / w) * (std::asinh(V / H) - std::asinh(vtp / H)) + H * ls / EA;
    const double zs = (H / w) * (std::sqrt(1 + (V / H) * (V / H)) - std::sqrt(1 + (vtp / H) * (vtp / H))) +
                      (V * V - vtp * vtp) / (2 * w * EA);
    const double ttp = H / std::cos(b), rate = w * (std::sin(b) + mu * std::cos(b));
    double stretch;
    if (rate > 0 && ttp / rate < lb) stretch = ttp * ttp / (2 * rate * EA);
    else stretch = (ttp * lb - 0.5 * rate * lb * lb) / EA;
    const double lbs = lb + stretch;
    return {xs + lbs * std::cos(b), zs + lbs * std::sin(b), lb, std::max(ttp - rate * lb, 0.0)};
}

TEST_P(SlopedBottom, MatchesTheClosedForm) {
    const auto c = GetParam();
    lstest::clear_model();
    Seg s;
    s.length = 900;
    s.nel = 45;
    lstest::define_characteristic(1, 1, {s}, 1, c.mu, c.anbot);
    lstest::define_line(1, 1);
    const auto r = licon1(2, 300.0f, c.xhor);
    ASSERT_EQ(r.ierr, 0);
    const double EA = lstest::seg_ea(1);
    const auto q = sloped(r.th, r.tv, 900.0, 1100.0, EA, c.anbot, c.mu);
    EXPECT_NEAR(q.X, r.xhor, 0.03);
    EXPECT_NEAR(q.Z, 300.0, 0.03);
    EXPECT_NEAR(r.tlow, q.Tanchor, 300.0);
    EXPECT_NEAR(r.botl, q.Lb, 0.5);
    // Independent: solve the closed form for the span and depth.
    double H = 1.5e5, V = 4.0e5;
    auto f = [&](double a, double b) {
        const auto p = sloped(a, b, 900.0, 1100.0, EA, c.anbot, c.mu);
        return std::array<double, 2>{p.X - r.xhor, p.Z - 300.0};
    };
    ASSERT_TRUE(lstest::newton2(f, H, V));
    EXPECT_NEAR(r.th, H, 2e-3 * H);
    EXPECT_NEAR(r.tv, V, 2e-3 * V);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlopedBottom,
                         ::testing::Values(SlopeCase{0.05f, 0.3f, 700.0f}, SlopeCase{-0.05f, 0.3f, 700.0f},
                                           SlopeCase{0.05f, 0.0f, 700.0f}, SlopeCase{0.08f, 1.0f, 720.0f}),
                         [](const ::testing::TestParamInfo<SlopeCase>& i) {
                             return "case" + std::to_string(i.index);
                         });

TEST(CatenaryLines, GivenTensionAndGivenSpanAreInverse) {
    lstest::clear_model();
    Seg s;
    s.length = 800;
    s.nel = 40;
    lstest::define_characteristic(1, 1, {s}, 1, 0.5f);
    lstest::define_line(1, 1);
    const auto byt = licon1(1, 300.0f, 0.0f, 6.0e5f);
    ASSERT_EQ(byt.ierr, 0);
    EXPECT_NEAR(byt.ttop, 6.0e5f, 1.0f);
    const auto byx = licon1(2, 300.0f, byt.xhor);
    ASSERT_EQ(byx.ierr, 0);
    EXPECT_NEAR(byx.ttop, 6.0e5f, 3e-3f * 6.0e5f);
}

TEST(CatenaryLines, ShortStiffSegmentBehavesLikeTheCable) {
    auto run = [](int ieltyp) {
        lstest::clear_model();
        Seg a;
        a.length = 350;
        a.nel = 10;
        Seg r = a;
        r.length = 10;
        r.nel = 2;
        r.ieltyp = ieltyp;
        Seg t = a;
        lstest::define_characteristic(1, 1, {a, r, t});
        lstest::define_line(1, 1);
        return licon1(2, 300.0f, 580.0f);
    };
    const auto cable = run(0), stiff = run(1);
    ASSERT_EQ(cable.ierr, 0);
    ASSERT_EQ(stiff.ierr, 0);
    EXPECT_NEAR(stiff.th, cable.th, 5e-3f * cable.th);
    EXPECT_NEAR(stiff.tv, cable.tv, 5e-3f * cable.tv);
}

TEST(CatenaryLines, CurrentProfileZeroBelowItsLastLevel) {
    lstest::clear_model();
    Seg s;
    s.length = 700;
    s.nel = 30;
    s.cdn = 2.4f;
    s.cdl = 1.0f;
    lstest::define_characteristic(1, 1, {s});
    lstest::define_line(1, 1);
    const auto still = licon1(2, 300.0f, 580.0f);
    // A profile from the surface to 100 m, and the same with a last level at
    // 400 m of zero speed just below: they differ only between 100 m and 400 m.
    const auto shallow = licon1(2, 300.0f, 580.0f, 0, 2, {0.0f, 100.0f}, {1.0f, 1.0f}, {0.5f, 0.5f});
    const auto deep = licon1(2, 300.0f, 580.0f, 0, 2, {0.0f, 400.0f}, {1.0f, 1.0f}, {0.5f, 0.5f});
    ASSERT_EQ(shallow.ierr, 0);
    ASSERT_EQ(deep.ierr, 0);
    EXPECT_GT(shallow.th, still.th);
    EXPECT_GT(deep.th, shallow.th);
    // The finite-element method takes the same profile alike.
    LICON2_reset();
    const int n = 31;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), cn(n);
    const std::vector<float> zc{0.0f, 100.0f}, v1{1.0f, 1.0f}, v2{0.5f, 0.5f};
    float x = 580, tt = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
    int ib = 0, ierr = 0;
    const LineDefinition line = lstest::line_at(1, 300.0f, 2, zc, v1, v2);
    LICON2({.line = line, .ibcond = 2, .depth2 = 0.0f, .xnode = xn, .tnode = tn, .anode = an, .cnode = cn, .xhor = x,
            .ttop = tt, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl, .istart = 0,
            .atop = at, .ibtel = ib, .iunit = 6, .ierr = ierr});
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(th, shallow.th, 0.01f * shallow.th);
    EXPECT_LT(th, deep.th);
}

}  // namespace
