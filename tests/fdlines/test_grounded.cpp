// The element method on a chain that lies partly on the seabed.  The line is
// a real catenary: the closed form of an elastic chain whose lower part rests
// on a frictionless bottom, flat or sloping from the anchor (the tension
// along it changes by the weight's component along the slope), and whose
// upper part hangs from the touch-down point, where it leaves the bottom
// tangentially, to the fairlead.  Three checks:
//
// - the seabed springs of the assembly sit under the nodes on the bottom
//   only, flat, rising or falling, with the stiffness per unit length spread
//   half to each end of the elements there;
// - the dynamic tension at the fairlead and at the anchor in narrow-banded
//   seas peaked at 5 to 20 s, the fairlead moved in surge or in heave, with the seabed springs on
//   and off, on a flat and on a sloping bottom, against an independent
//   frequency-domain solver (lumped_line.hpp):
//   lumped masses (structure and transverse added mass) at the nodes, axial
//   and geometric stiffness of each element, drag linearised stochastically
//   per component of each element's axes and lumped half to each end,
//   stiffness-proportional damping, seabed springs under the grounded nodes,
//   each frequency solved as a complex banded system by LAPACK (ZGBSV), the
//   linearisation iterated until it no longer moves;
// - a linearisation stopped before it has settled warns and returns its last
//   pass, the independent solver's after as many passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "fdlines/fdlines.hpp"
#include "line_fixture.hpp"
#include "lumped_line.hpp"
#include "sea_states.hpp"
#include "model/syssta.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_grounded {

namespace {

using lumped::dot;
using lumped::kG;
using lumped::kPi;
using lumped::kRho;
using lumped::sub;
using lumped::Vec3;

// ---------------------------------------------------------------------------
// The chain and its static shape.

/// A studless chain of 76 mm from an anchor in 100 m of water to a fairlead
/// 10 m down, 300 m of it on the seabed at a horizontal tension of 200 kN
/// where it leaves the bottom; the bottom flat, or rising from the anchor
/// towards the fairlead by the angle SLOPE (falling when negative).
struct Chain {
    double dia = 0.076;     ///< nominal diameter, m (drag and added mass)
    double ea = 5.6e8;      ///< axial stiffness, N
    double w = 1100.0;      ///< weight in water per unit length, N/m
    double watfac = 0.87;   ///< weight in water over weight in air
    double cdn = 2.4, cdl = 1.15;
    double depth = 100.0;   ///< water depth = anchor depth, m
    double dfair = 10.0;    ///< fairlead depth, m
    double h = 2.0e5;       ///< horizontal tension, N
    double grounded = 300.0;  ///< unstretched length on the seabed, m
    int ng = 30, ns = 20;   ///< elements on the seabed and in the suspended part
    double slope = 0.0;     ///< the seabed's angle from the horizontal, rad
};

/// The static shape: node coordinates (x along the line from the anchor, y
/// across, z up from the seabed at the anchor), the static tensions and
/// which nodes rest on the bottom.
struct Shape {
    std::vector<Vec3> x;
    std::vector<double> t;
    std::vector<bool> grounded;
    double suspended = 0.0;  ///< unstretched suspended length, m
};

/// The elastic catenary hanging from the touch-down point: at the
/// unstretched length S from there, its horizontal distance, height and
/// tension.
struct Hanging {
    double a, h, w, ea;
    double x(double s) const { return a * std::asinh(s / a) + h * s / ea; }
    double z(double s) const { return a * (std::sqrt(1.0 + (s / a) * (s / a)) - 1.0) + w * s * s / (2.0 * ea); }
    double t(double s) const { return std::hypot(h, w * s); }
};

Shape catenary(const Chain& c) {
    const Hanging k{c.h / c.w, c.h, c.w, c.ea};
    // The hanging part leaves the bottom along it: it starts at the
    // unstretched length S0 from the vertex of its catenary, where the
    // catenary's slope is the seabed's (negative on a falling bottom).
    const double s0 = k.a * std::tan(c.slope), ttd = k.t(s0);
    const double stretch = 1.0 + c.h / c.ea, ltd = c.grounded * stretch;
    const double xtd = ltd * std::cos(c.slope), ztd = ltd * std::sin(c.slope);
    const double rise = c.depth - c.dfair - ztd;
    auto lift = [&](double sj) { return k.z(s0 + sj) - k.z(s0); };
    double lo = 0.0, hi = 10.0 * (c.depth - c.dfair);  // the suspended length lifting the line by RISE
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (lift(mid) < rise ? lo : hi) = mid;
    }
    Shape s;
    s.suspended = 0.5 * (lo + hi);
    for (int j = 0; j <= c.ng; ++j) {
        const double f = static_cast<double>(j) / c.ng;
        s.x.push_back({f * xtd, 0.0, f * ztd});
        // Without friction the grounded chain's tension changes along the
        // slope by the weight's component along it.
        s.t.push_back(ttd - c.w * std::sin(c.slope) * (1.0 - f) * c.grounded);
        s.grounded.push_back(true);
    }
    for (int j = 1; j <= c.ns; ++j) {
        const double sj = s.suspended * j / c.ns;
        s.x.push_back({xtd + k.x(s0 + sj) - k.x(s0), 0.0, ztd + lift(sj)});
        s.t.push_back(k.t(s0 + sj));
        s.grounded.push_back(false);
    }
    return s;
}

/// Height of point X above the seabed of chain C.
double above_seabed(const Chain& c, const Vec3& x) { return x[2] - x[0] * std::tan(c.slope); }

/// The line as the element method's fixture takes it: one segment, the shape
/// in single precision with depths positive down.  The shape is then read
/// back from those single-precision values, so that both solvers start from
/// the same numbers.
fdtest::Line line_of(const Chain& c, Shape& s, int ibotco) {
    fdtest::Line l;
    const float dia = static_cast<float>(c.dia);
    const float emod = static_cast<float>(c.ea / (0.7853982 * c.dia * c.dia));
    l.segs.push_back(fdtest::Seg{static_cast<float>(c.grounded + s.suspended), dia, emod, static_cast<float>(c.w),
                                 static_cast<float>(c.watfac), static_cast<float>(c.cdn), static_cast<float>(c.cdl),
                                 c.ng + c.ns});
    for (std::size_t n = 0; n < s.x.size(); ++n) {
        const float px = static_cast<float>(s.x[n][0]), pd = static_cast<float>(c.depth - s.x[n][2]);
        const float pt = static_cast<float>(s.t[n]);
        l.shape.insert(l.shape.end(), {px, 0.0f, pd});
        l.tensions.push_back(pt);
        s.x[n] = {px, 0.0, c.depth - pd};
        s.t[n] = pt;
    }
    l.xanc = 0.0f;
    l.danc = static_cast<float>(c.depth);
    l.xfair = l.shape[l.shape.size() - 3];
    l.dfair = l.shape.back();
    l.watdep = static_cast<float>(c.depth);
    l.ibotco = ibotco;
    l.anbot = static_cast<float>(c.slope);
    return l;
}

// ---------------------------------------------------------------------------
// The independent solver (lumped_line.hpp) on chain C's shape S: one section,
// the element tensions the means of their nodes', SPRINGS laying the seabed
// springs under the grounded nodes.

class LumpedLine : public lumped::LumpedLine {
public:
    LumpedLine(const Chain& c, const Shape& s, bool springs) : lumped::LumpedLine(input(c, s, springs)) {}

private:
    static lumped::Input input(const Chain& c, const Shape& s, bool springs) {
        lumped::Input in;
        in.x = s.x;
        for (std::size_t e = 0; e + 1 < s.x.size(); ++e) {
            in.section.push_back({c.dia, c.ea, c.w, c.watfac, c.cdn, c.cdl});
            in.tension.push_back(0.5 * (s.t[e] + s.t[e + 1]));
        }
        in.resting.assign(s.x.size(), false);
        if (springs) in.resting = s.grounded;
        in.kv = c.w / (c.dia / 2.0);
        return in;
    }
};
using lumped::Ends;

// ---------------------------------------------------------------------------
// The element method's run and the sea states.

using fdtest::fairlead_motion;
using fdtest::narrow_sea;
using fdtest::Sea;

/// The element method's run of line L moved in component K in SEA with at
/// most MAXIT linearisation passes: its status, the statistics of the
/// dynamic tension at every node and what it wrote on its print unit.
struct ElementRun {
    int ierr = 0;
    std::vector<float> sd, sig, xmax, tz;
    std::string out;
};

ElementRun element_method_run(fdtest::Line l, const Sea& sea, int k, int maxit) {
    const std::string file = (testsupport::fresh_test_dir(TEST_SCRATCH_DIR) / "fd.txt").string();
    constexpr int unit = 45;
    EXPECT_EQ(plat::fio::open({.unit = unit, .file = file, .status = "REPLACE"}), 0);
    l.freq = sea.freq;
    fdlines::FdModel m;
    EXPECT_EQ(fdtest::build(l, m, unit), 0);
    m.IFDSOL.maxit = maxit;
    std::vector<double> om = sea.om, s(2 * sea.s.size(), 0.0);
    std::copy(sea.s.begin(), sea.s.end(), s.begin());
    ElementRun r;
    r.sd.assign(m.nnod(), -1.0f);
    r.sig = r.xmax = r.tz = r.sd;
    r.ierr = fdlines::FD_DVK(m, fairlead_motion(k), om, s, 0.3f, r.sd, r.sig, r.xmax, r.tz, 10800.0f, unit);
    (void)plat::fio::close(unit);
    r.out = testsupport::read_file(file);
    return r;
}

/// The element method's standard deviations of the dynamic tension at the
/// fairlead (the last node) and at the anchor (the first).
Ends element_method_sd(const fdtest::Line& l, const Sea& sea, int k) {
    const ElementRun r = element_method_run(l, sea, k, fdlines::FdDims{}.maxit);
    EXPECT_EQ(r.ierr, 0) << r.out;
    EXPECT_EQ(r.out, "");
    return {r.sd.back(), r.sd.front()};
}

class GroundedCatenary : public ::testing::Test {
protected:
    void SetUp() override {
        model::SYSSTA = model::SysstaArea{};
        model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
        model::SYSSTA(model::SS_MAXKIND) = 0;
    }
};

/// The seabed springs of chain C's line: those it adds to the stiffness of
/// each free node, against the same line without bottom contact.
void seabed_springs_only_under_the_grounded_nodes(const Chain& c) {
    Shape s = catenary(c);
    fdlines::FdModel with, without;
    ASSERT_EQ(fdtest::build(line_of(c, s, 1), with), 0);
    ASSERT_EQ(fdtest::build(line_of(c, s, 0), without), 0);
    // The first node off the bottom lies clearly above the contact level (the
    // seabed plus the chain's radius and the radius of its displaced area).
    const double area = (c.w / (c.watfac * kG) - c.w / kG) / kRho;
    ASSERT_GT(above_seabed(c, s.x[c.ng + 1]), 2.0 * (c.dia / 2.0 + std::sqrt(area / kPi)));
    const double kv = c.w / (c.dia / 2.0);
    int springs = 0;
    for (int n = 2; n < static_cast<int>(s.x.size()); ++n) {  // the free nodes
        double lz = 0.0, lx = 0.0;  // the lengths of the node's elements, half each
        for (int e : {n - 1, n}) {
            const Vec3 d = sub(s.x[e], s.x[e - 1]);
            lz += 0.5 * std::sqrt(dot(d, d));
            lx += 0.5 * std::hypot(d[0], d[1]);
        }
        auto added = [&](int comp) {
            const int q = with.MSKY(with.MDOFEQ(3 * (n - 1) + comp));
            return with.sysk(q) - without.sysk(q);
        };
        if (!s.grounded[n - 1]) {
            // A hanging node: not a bit of its stiffness changes.
            for (int comp = 1; comp <= 3; ++comp) EXPECT_EQ(added(comp), 0.0) << "node " << n << " component " << comp;
            continue;
        }
        ++springs;
        EXPECT_NEAR(added(3), kv * lz, 1e-5 * kv * lz) << "node " << n;         // vertical
        EXPECT_NEAR(added(1), 0.01 * kv * lx, 1e-5 * kv * lx) << "node " << n;  // along the line
        EXPECT_NEAR(added(2), kv * lx, 1e-5 * kv * lx) << "node " << n;         // across it
    }
    EXPECT_EQ(springs, c.ng);  // the grounded nodes but the anchor
}

// On a sloping seabed the grounded nodes lie on the plane through the anchor
// at the bottom angle: rising, they lie above the anchor's depth (up to
// 15.7 m at +3 degrees), falling, the hanging nodes past the touch-down
// point lie below it (the first seven of them at -3 degrees); a seabed taken
// flat at the anchor's depth misses the first and springs the second.
TEST_F(GroundedCatenary, SeabedSpringsOnlyUnderTheGroundedNodes) {
    for (const double degrees : {0.0, 3.0, -3.0}) {
        SCOPED_TRACE(testing::Message() << "seabed at " << degrees << " degrees");
        Chain c;
        c.slope = degrees * kPi / 180.0;
        // The hanging part is shorter on a rising bottom: elements of 12 m
        // keep its first node clearly off the bottom.
        if (degrees != 0.0) c.ns = 16;
        seabed_springs_only_under_the_grounded_nodes(c);
    }
}

// The element method against the lumped-mass solver, with the seabed springs
// on and off.  The two discretise the same line differently: consistent
// against lumped mass and drag over elements of 10 m, where the transverse
// wave of the hanging chain at 5 s is about 200 m long; and the element
// method ends its drag linearisation once no deviation changes by more than
// 0.5 %.  They agree within 1 % here (within 0.3 % with elements of 5 m and
// the same nodes on the bottom); 2.5 % leaves room for rounding, and stays far below what the
// seabed springs change (up to two thirds of the fairlead tension at 20 s):
// springs laid under hanging nodes, or missing under grounded ones, do not
// pass.
TEST_F(GroundedCatenary, EndTensionsAgreeWithAnIndependentLumpedMassSolver) {
    const Chain c;
    Shape s = catenary(c);
    const fdtest::Line on = line_of(c, s, 1), off = line_of(c, s, 0);
    const double beta = fdlines::FdSolReal{}.beta;
    LumpedLine lumped_on(c, s, true), lumped_off(c, s, false);
    constexpr double kTol = 0.025;
    struct Case {
        double tp;  ///< peak period, s
        int comp;   ///< the fairlead's motion: 1 surge (along the line), 3 heave
    };
    const Case cases[] = {{5.0, 1}, {8.0, 1}, {12.0, 1}, {20.0, 1}, {5.0, 3}, {8.0, 3}, {12.0, 3}, {20.0, 3}};
    double spring_effect = 0.0;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "Tp " << k.tp << " s, fairlead motion " << (k.comp == 1 ? "surge" : "heave"));
        const Sea sea = narrow_sea(k.tp);
        const Vec3 motion = k.comp == 1 ? Vec3{1.0, 0.0, 0.0} : Vec3{0.0, 0.0, 1.0};
        const Ends fem_on = element_method_sd(on, sea, k.comp), fem_off = element_method_sd(off, sea, k.comp);
        const Ends ind_on = lumped_on.tension_sd(motion, sea.om, sea.s, beta);
        const Ends ind_off = lumped_off.tension_sd(motion, sea.om, sea.s, beta);
        EXPECT_NEAR(fem_on.fairlead / ind_on.fairlead, 1.0, kTol) << "springs on, fairlead " << ind_on.fairlead;
        EXPECT_NEAR(fem_off.fairlead / ind_off.fairlead, 1.0, kTol) << "springs off, fairlead " << ind_off.fairlead;
        EXPECT_NEAR(fem_on.anchor / ind_on.anchor, 1.0, kTol) << "springs on, anchor " << ind_on.anchor;
        EXPECT_NEAR(fem_off.anchor / ind_off.anchor, 1.0, kTol) << "springs off, anchor " << ind_off.anchor;
        spring_effect = std::max(spring_effect, std::abs(ind_on.fairlead / ind_off.fairlead - 1.0));
    }
    // The table holds sea states where the springs matter many times more
    // than the tolerance.
    EXPECT_GT(spring_effect, 10.0 * kTol);
}

// The same on a seabed rising or falling by 3 degrees from the anchor, with
// the seabed springs on, in a sea state of each slope where the springs
// change the fairlead's tension most (by 94 % in surge on the rising bottom,
// by 75 % in heave on the falling one).
TEST_F(GroundedCatenary, EndTensionsOnASlopingSeabedAgreeWithTheLumpedMassSolver) {
    const double beta = fdlines::FdSolReal{}.beta;
    constexpr double kTol = 0.025;
    struct Case {
        double degrees;  ///< the seabed's angle, rising towards the fairlead
        double tp;       ///< peak period, s
        int comp;        ///< the fairlead's motion: 1 surge, 3 heave
    };
    const Case cases[] = {{3.0, 20.0, 1}, {-3.0, 20.0, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "seabed at " << k.degrees << " degrees, Tp " << k.tp << " s, fairlead motion "
                                        << (k.comp == 1 ? "surge" : "heave"));
        Chain c;
        c.slope = k.degrees * kPi / 180.0;
        Shape s = catenary(c);
        LumpedLine lumped_on(c, s, true), lumped_off(c, s, false);
        const Sea sea = narrow_sea(k.tp);
        const Vec3 motion = k.comp == 1 ? Vec3{1.0, 0.0, 0.0} : Vec3{0.0, 0.0, 1.0};
        const Ends fem = element_method_sd(line_of(c, s, 1), sea, k.comp);
        const Ends on = lumped_on.tension_sd(motion, sea.om, sea.s, beta);
        const Ends off = lumped_off.tension_sd(motion, sea.om, sea.s, beta);
        EXPECT_NEAR(fem.fairlead / on.fairlead, 1.0, kTol) << "fairlead " << on.fairlead;
        EXPECT_NEAR(fem.anchor / on.anchor, 1.0, kTol) << "anchor " << on.anchor;
        EXPECT_GT(std::abs(on.fairlead / off.fairlead - 1.0), 10.0 * kTol) << "the springs matter here";
    }
}

// A linearisation that has not settled after MAXIT passes is warned about,
// with the passes made, and its last pass stands.  The first pass is
// linearised on the water's velocity alone, zero here (no wave loads, no
// current): the drag does not damp it, so one pass gives exactly what the
// same chain without drag gives, settled in its first pass without a word.
// The second pass is damped by the drag of the first pass's motion.
TEST_F(GroundedCatenary, AnUnsettledLinearisationWarnsAndReturnsItsLastPass) {
    Chain c, dragless;
    dragless.cdn = dragless.cdl = 0.0;
    Shape s = catenary(c), sd = catenary(dragless);
    const Sea sea = narrow_sea(8.0);
    const ElementRun one = element_method_run(line_of(c, s, 1), sea, 1, 1);
    const ElementRun two = element_method_run(line_of(c, s, 1), sea, 1, 2);
    const ElementRun without = element_method_run(line_of(dragless, sd, 1), sea, 1, 100);
    const auto warning = [](int passes) {
        return plat::fio::format("(A/A/A,I5,A/A/7X,A,I4)", "", "   *** WARNING FROM ROUTINE - FD1SEA -      ***",
                                 "   *** AT OR NEAR LABEL 7200, IERR =", passes, "   ***", "", "Iteration no ", passes) +
               "\n";
    };
    EXPECT_EQ(one.ierr, 0);
    EXPECT_EQ(one.out, warning(1));
    EXPECT_EQ(two.ierr, 0);
    EXPECT_EQ(two.out, warning(2));
    EXPECT_EQ(without.ierr, 0);
    EXPECT_EQ(without.out, "");
    EXPECT_EQ(one.sd, without.sd);
    EXPECT_EQ(one.sig, without.sig);
    EXPECT_EQ(one.xmax, without.xmax);
    EXPECT_EQ(one.tz, without.tz);
    // Both passes are those of the independent solver after as many
    // solutions, and far apart: the chain's drag pulls on it.
    LumpedLine lumped(c, s, true);
    const double beta = fdlines::FdSolReal{}.beta;
    const Ends first = lumped.tension_sd({1.0, 0.0, 0.0}, sea.om, sea.s, beta, 1);
    const Ends second = lumped.tension_sd({1.0, 0.0, 0.0}, sea.om, sea.s, beta, 2);
    EXPECT_NEAR(one.sd.back() / first.fairlead, 1.0, 0.025) << first.fairlead;
    EXPECT_NEAR(one.sd.front() / first.anchor, 1.0, 0.025) << first.anchor;
    EXPECT_NEAR(two.sd.back() / second.fairlead, 1.0, 0.025) << second.fairlead;
    EXPECT_NEAR(two.sd.front() / second.anchor, 1.0, 0.025) << second.anchor;
    EXPECT_GT(second.fairlead / first.fairlead, 1.2);
}

}  // namespace

}  // namespace test_grounded
