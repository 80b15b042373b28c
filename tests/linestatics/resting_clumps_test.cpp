// Clump weights resting on a sloped seabed, falling and rising, with and
// without friction: the tension at the anchor of each row of the catenary
// table against a closed form and against the cable finite elements, and by
// distance against the independent chain (indep_catenary.hpp).
//
// The closed form is the balance of the whole line.  Where nothing lifts
// the line and no current drives it, the line touches the seabed only along
// the stretch that ends at the anchor (a clump at its upper end may rest
// there at a kink, the line above it arriving steeper than the seabed).
// With the fairlead's forces H (horizontal, towards the fairlead) and V
// (vertical) and the line's whole weight in water W, the seabed at the angle
// a, the seabed's normal reaction on the line is R = W cos a + H sin a -
// V cos a, and where the friction mu acts in full along the stretch (its
// tension nowhere cut at zero) the anchor takes
//     T = H cos a + V sin a - W sin a - mu R,
// the same as walking the stretch from the touch-down point to the anchor,
// where the tension changes by w s (sin a + mu cos a) along a length s and
// by W (sin a + mu cos a) at a clump lying on it.  Where that is not above
// nought, the friction holds the rest and the anchor takes nothing.  A row
// for which T is below nought is a state that only an anchor pushing the
// line up the slope could hold.
//
// The line of the report: chain 200 m, wire 100 m, three 40 kN clumps at
// the lower ends of three wires of 100, 100 and 150 m, chain 30 m, in 300 m
// of water on a seabed rising 5 degrees without friction.  At 522.05 m the
// catenary gave 21.22 kN at the anchor where the elements give 11.27 kN,
// and the first two rows of its table needed a pushing anchor: the clump at
// the kink passed the whole tension of the line above it into the line on
// the seabed, where the seabed's reaction across it takes its part across
// the seabed (and the friction acts on what is left of the clump's weight).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace resting_clumps_test {

using namespace linestatics;
using lstest::Seg;
using lstest::Table;

namespace {

constexpr int kRows = 20;
constexpr float kClump = 40.0e3f;

Seg segment(float length, int nel, float dia, float e_kn, float factor, float w_kn, float watfac, int ibuoy) {
    return lstest::segment(length, nel, dia, e_kn, factor, w_kn, watfac, 0.0f, 0.0f, ibuoy);
}
Seg chain(float length, int nel) { return segment(length, nel, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, 0); }
Seg wire(float length, int nel, int ibuoy = 0) { return segment(length, nel, 0.09f, 1.2e8f, 1.0f, 0.35f, 0.8f, ibuoy); }

struct Case {
    int clumps = 3;
    float slope_deg = 0.0f;
    float friction = 0.0f;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.clumps << " clumps, " << c.slope_deg << " deg, friction " << c.friction;
}

// The report's line with three clumps, or the same line with one (the
// lower two wires joined into one of 200 m).
LineDefinition define(const Case& c) {
    lstest::clear_model();
    std::vector<Seg> segs;
    if (c.clumps == 3) {
        segs = {chain(200.0f, 20), wire(100.0f, 10), wire(100.0f, 10, 1), wire(100.0f, 10, 1), wire(150.0f, 15, 1),
                chain(30.0f, 10)};
    } else {
        segs = {chain(200.0f, 20), wire(200.0f, 20), wire(100.0f, 10), wire(150.0f, 15, 1), chain(30.0f, 10)};
    }
    lstest::define_characteristic(1, 1, segs, 1, c.friction, c.slope_deg * std::numbers::pi_v<float> / 180.0f, 2,
                                  kRows, 1, 20.0f, 300.0f, 3.0e6f);
    lstest::define_buoy(1, {0.0f}, {-kClump});
    lstest::define_line(1, 1);
    return line_definition(1);
}

double weight(const LineDefinition& line) {
    double w = 0.0;
    for (const SegmentDefinition& g : line.segments) {
        w += static_cast<double>(g.uwiw) * g.sleng;
        if (g.ibuoy > 0) w += kClump;
    }
    return w;
}

double length(const LineDefinition& line) {
    double l = 0.0;
    for (const SegmentDefinition& g : line.segments) l += g.sleng;
    return l;
}

// The balance of the whole line (see above) from the fairlead's forces H
// and V, with the friction acting in full along the stretch: towards the
// anchor (PULLED, the line pulled up the slope: the anchor's tension where
// that is above nought) or away from it (the line held from sliding down:
// below nought only an anchor pushing the line up the slope holds it).
double balanced_anchor(const LineDefinition& line, double h, double v, bool pulled) {
    const double a = line.anbot, w = weight(line);
    const double normal = w * std::cos(a) + h * std::sin(a) - v * std::cos(a);
    const double friction = line.fric * normal;
    return h * std::cos(a) + v * std::sin(a) - w * std::sin(a) + (pulled ? -friction : friction);
}

// The cable finite elements at the horizontal force H: their tension at the
// anchor, NaN without a configuration.
float element_anchor(const LineDefinition& catenary_line, float h) {
    LineDefinition line = catenary_line;
    line.linpty = 3;
    const int n = 200;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), cn(n);
    float x = 0, t = 0, th = h, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
    int ib = 0, ierr = 0;
    LICON2_reset();
    testing::internal::CaptureStdout();
    LICON2({.line = line, .ibcond = 1, .depth2 = line.tpx3, .xnode = xn, .tnode = tn, .anode = an, .cnode = cn,
            .xhor = x, .ttop = t, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl,
            .istart = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = ierr});
    (void)lstest::captured();
    return ierr == 0 ? tl : std::nanf("");
}

// The catenary by distance at X: its fairlead's forces and anchor tension.
struct State {
    int ierr = 0;
    float x = 0, t = 0, h = 0, v = 0, anchor = 0, susp = 0;
};
State by_distance(const LineDefinition& line, float X) {
    const lstest::ByDistance b = lstest::by_distance(line, X);
    return {.ierr = b.ierr, .x = b.x, .t = b.ttop, .h = b.th, .v = b.tv, .anchor = b.anchor, .susp = b.suslen};
}

// A state of the line with line on the seabed (its fairlead's forces H, V,
// tension T, the anchor's tension TA): never one that only a pushing anchor
// holds, and its anchor's tension the balance's, to 0.2 % of T (the laid
// line's elements are stretched at their mean tension).
void expect_balanced(const LineDefinition& line, float t, float h, float v, float ta, const std::string& where) {
    const double tol = 0.002 * t;
    EXPECT_GT(balanced_anchor(line, h, v, false), -tol) << where << ": held only by a pushing anchor";
    EXPECT_NEAR(ta, std::max(balanced_anchor(line, h, v, true), 0.0), tol) << where;
}

class RestingClumps : public ::testing::TestWithParam<Case> {};

// Every row with line on the seabed, and the distances halfway between the
// first six rows, are balanced states; the first rows' anchor tension is
// the elements' at the same horizontal force, to 1 % of the tension (on
// +5 degrees the elements put 0.7 to 0.8 kN more on the anchor than their
// own fairlead's forces balance; the elements take the friction of a clump
// resting on the stretch, or at its kink what the line above leaves of
// it, as the catenary does); at the distances halfway the
// fairlead's and the anchor's tension are the independent chain's, to 0.2 %
// of the tension.
TEST_P(RestingClumps, AnchorTensionIsTheBalanceOfTheLine) {
    const Case& c = GetParam();
    const LineDefinition line = define(c);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    int grounded = 0;
    for (int i = 0; i < kRows; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (!(t.su[u] < length(line) - 1.0)) continue;
        ++grounded;
        const std::string row = "row " + std::to_string(i + 1) + " at " + std::to_string(t.xl[u]) + " m";
        expect_balanced(line, t.te[u], t.tx[u], t.tz[u], t.ta[u], row);
        // (The elements' force mode needs a horizontal force to start from.)
        if (i < 4 && t.tx[u] > 0.01f * t.te[u]) {
            const float fe = element_anchor(line, t.tx[u]);
            ASSERT_FALSE(std::isnan(fe)) << row << ": no element configuration";
            EXPECT_NEAR(t.ta[u], fe, 0.01 * t.te[u]) << row;
        }
        if (i >= 1 && i < 6) {
            const float mid = 0.5f * (t.xl[u - 1] + t.xl[u]);
            const State s = by_distance(line, mid);
            ASSERT_GE(s.ierr, 0) << "at " << mid << " m";
            if (s.susp < length(line) - 1.0) {
                const std::string at = "at " + std::to_string(mid) + " m";
                expect_balanced(line, s.t, s.h, s.v, s.anchor, at);
                // The independent chain at that span: its fairlead tension
                // and its anchor's.
                indep::Shape chain;
                ASSERT_TRUE(indep::solve_at_span(lstest::indep_pieces(line), {line.anbot, line.fric, line.x3ganc},
                                                 s.x, line.x3ganc - line.tpx3, chain))
                    << at;
                EXPECT_NEAR(s.t, chain.tension(), 0.002 * chain.tension()) << at;
                EXPECT_NEAR(s.anchor, chain.tanchor, 0.002 * s.t) << at;
            }
        }
    }
    EXPECT_GE(grounded, 4);
}

// The reported state: 522.05 m on +5 degrees without friction, where the
// catenary gave 21.22 kN at the anchor and the elements 11.27 kN (the
// independent chain of these data gives 10.42 kN).
TEST(RestingClumps, ReportedDistanceAgreesWithTheElements) {
    const LineDefinition line = define({3, 5.0f, 0.0f});
    const State s = by_distance(line, 522.05f);
    ASSERT_GE(s.ierr, 0);
    ASSERT_NEAR(s.x, 522.05f, 0.01f);
    expect_balanced(line, s.t, s.h, s.v, s.anchor, "522.05 m");
    EXPECT_NEAR(s.anchor, 11.27e3f, 0.01f * s.t);
    // The independent chain at the same span: its fairlead tension and its
    // anchor's.
    indep::Shape chain;
    ASSERT_TRUE(indep::solve_at_span(lstest::indep_pieces(line), {line.anbot, line.fric, line.x3ganc}, s.x,
                                     line.x3ganc - line.tpx3, chain));
    EXPECT_NEAR(s.t, chain.tension(), 0.001 * chain.tension());
    EXPECT_NEAR(s.anchor, chain.tanchor, 0.001 * s.t);
}

INSTANTIATE_TEST_SUITE_P(Slopes, RestingClumps,
                         ::testing::Values(Case{3, 5.0f, 0.0f}, Case{3, 5.0f, 0.3f}, Case{3, 5.0f, 1.0f},
                                           Case{3, 2.0f, 0.0f}, Case{3, -5.0f, 0.0f}, Case{3, -5.0f, 0.3f},
                                           Case{3, -5.0f, 1.0f}, Case{1, 5.0f, 0.0f}, Case{1, 5.0f, 1.0f},
                                           Case{1, -5.0f, 0.0f}, Case{1, -5.0f, 0.3f}, Case{3, 0.0f, 0.0f},
                                           Case{3, 0.0f, 1.0f}, Case{3, 2.0f, 0.1f}, Case{3, -2.0f, 0.1f},
                                           Case{1, 2.0f, 0.1f}, Case{3, 0.0f, 0.1f}, Case{1, 0.0f, 0.0f}));

// ---- a clump resting on the stretch that ends at the anchor, by both methods
//
// Chain 100 m / a 60 kN clump / chain 200 m / wire 1000 m / chain 100 m in
// 350 m of water, the fairlead 15 m deep, no current.  Between some 1,340 and
// 1,352 m the clump lies on the stretch grounded from the anchor; about
// 1,352 to 1,355 m it rests at the kink where the line leaves the seabed.
// Walking that stretch towards the anchor, the tension falls by the
// friction of the clump as it falls by the chain's, W (sin a + mu cos a) at
// the clump (only the part of W cos a not lifted by the line above at a
// kink).  The element method took the chain's friction only: its anchor
// tension lay 53 to 60 kN above the independent chain's where the clump
// rested (+10 % at 1,345 m on a flat seabed, friction 1).
//
// The element method's anchor tension also misses by what it takes for the
// chain's friction near the touch-down (the nodes its seabed lets sink
// count as lying there), the same with the clump and without it (-1.7 % to
// +1.5 % at 1,330-1,358 m on this line): the clump's share of the anchor
// tension (the line with it less the line without it, at the same
// distance) is held to 2 % of its weight, the anchor tension itself to 1 %
// where the chain's miss leaves room for it.

constexpr float kRestingClump = 60.0e3f;

// The line with the clump 100 m from the anchor (CLUMP), at the anchor
// itself (AT_ANCHOR), or without it.
LineDefinition anchor_stretch_line(float slope_deg, float friction, int linpty, bool clump, bool at_anchor = false) {
    lstest::clear_model();
    const std::vector<Seg> segs{segment(100.0f, 10, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, at_anchor ? 1 : 0),
                                segment(200.0f, 20, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, clump ? 1 : 0),
                                wire(1000.0f, 50), chain(100.0f, 10)};
    lstest::define_characteristic(1, 1, segs, 1, friction, slope_deg * std::numbers::pi_v<float> / 180.0f, linpty,
                                  kRows, 1, 15.0f, 350.0f, 3.0e6f);
    lstest::define_buoy(1, {0.0f}, {-kRestingClump});
    lstest::define_line(1, 1);
    return line_definition(1);
}

// The anchor's tension of the line at the distance X by the catenary, the
// element method and the independent chain, with the length grounded from
// the anchor by each.
struct AnchorTensions {
    float catenary = 0.0f, elements = 0.0f, cat_grounded = 0.0f, fe_grounded = 0.0f;
    double chain = 0.0, chain_grounded = 0.0;
};
AnchorTensions anchor_tensions(float slope_deg, float friction, bool clump, float X) {
    AnchorTensions a;
    const LineDefinition cat = anchor_stretch_line(slope_deg, friction, 2, clump);
    const lstest::ByDistance c = lstest::by_distance(cat, X);
    EXPECT_EQ(c.ierr, 0) << c.printed;
    EXPECT_NEAR(c.x, X, 0.01f);
    a.catenary = c.anchor;
    a.cat_grounded = c.botlen;
    indep::Shape s;
    EXPECT_TRUE(indep::solve_at_span(lstest::indep_pieces(cat), lstest::seabed(cat), X, lstest::height(cat), s));
    a.chain = s.tanchor;
    a.chain_grounded = s.grounded;
    const LineDefinition fe = anchor_stretch_line(slope_deg, friction, 3, clump);
    const lstest::ByDistance e = lstest::by_distance(fe, X);
    EXPECT_EQ(e.ierr, 0) << e.printed;
    a.elements = e.anchor;
    a.fe_grounded = e.botlen;
    return a;
}

struct StretchCase {
    float slope_deg = 0.0f;
    float friction = 1.0f;
    float x = 0.0f;
    bool kink = false;  // the clump rests where the line leaves the seabed
};
void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << c.slope_deg << " deg, friction " << c.friction << ", " << c.x << " m" << (c.kink ? ", at the kink" : "");
}

class ClumpOnAnchorStretch : public ::testing::TestWithParam<StretchCase> {};

// The anchor's tension by both methods within 1 % of the independent
// chain's (the catenary within 0.2 %), the clump lying on the stretch
// grounded from the anchor (or at its end, at the kink) by all three.
TEST_P(ClumpOnAnchorStretch, AnchorTensionIsTheIndependentChains) {
    const StretchCase& k = GetParam();
    const AnchorTensions a = anchor_tensions(k.slope_deg, k.friction, true, k.x);
    for (const double g : {static_cast<double>(a.cat_grounded), static_cast<double>(a.fe_grounded), a.chain_grounded}) {
        if (k.kink) EXPECT_NEAR(g, 100.0, 10.0);
        else EXPECT_GT(g, 110.0);
    }
    EXPECT_NEAR(a.catenary, a.chain, 0.002 * a.chain);
    EXPECT_NEAR(a.elements, a.chain, 0.01 * a.chain);
    EXPECT_NEAR(a.elements, a.catenary, 0.01 * a.catenary);
}

INSTANTIATE_TEST_SUITE_P(Distances, ClumpOnAnchorStretch,
                         ::testing::Values(StretchCase{0.0f, 1.0f, 1352.0f}, StretchCase{-2.0f, 1.0f, 1345.0f},
                                           StretchCase{0.0f, 1.0f, 1355.0f, true},
                                           StretchCase{-2.0f, 1.0f, 1352.0f, true}, StretchCase{0.0f, 0.0f, 1345.0f},
                                           StretchCase{-2.0f, 0.0f, 1345.0f}));

// The clump's share of the anchor's tension (the line with the clump less
// the same line without it, at the same distance) by both methods is the
// independent chain's, to 2 % of the clump's weight: W (sin a + mu cos a)
// where it lies on the stretch, W sin a without friction.
TEST(ClumpOnAnchorStretch, ClumpsShareIsItsFriction) {
    for (const StretchCase& k : {StretchCase{0.0f, 1.0f, 1345.0f}, StretchCase{0.0f, 1.0f, 1352.0f},
                                 StretchCase{-2.0f, 1.0f, 1340.0f}, StretchCase{-2.0f, 1.0f, 1345.0f},
                                 StretchCase{2.0f, 1.0f, 1345.0f}, StretchCase{2.0f, 1.0f, 1352.0f},
                                 StretchCase{0.0f, 0.0f, 1345.0f}, StretchCase{-2.0f, 0.0f, 1345.0f}}) {
        const AnchorTensions with = anchor_tensions(k.slope_deg, k.friction, true, k.x);
        const AnchorTensions without = anchor_tensions(k.slope_deg, k.friction, false, k.x);
        const double chain = with.chain - without.chain;
        const double a = k.slope_deg * std::numbers::pi / 180.0;
        const std::string at = std::to_string(k.slope_deg) + " deg, friction " + std::to_string(k.friction) + ", " +
                               std::to_string(k.x) + " m";
        // The independent chain's share is the closed form's.
        EXPECT_NEAR(chain, -kRestingClump * (std::sin(a) + k.friction * std::cos(a)), 0.02 * kRestingClump) << at;
        EXPECT_NEAR(with.catenary - without.catenary, chain, 0.02 * kRestingClump) << at;
        EXPECT_NEAR(with.elements - without.elements, chain, 0.02 * kRestingClump) << at;
    }
}

// A clump at the anchor's own node lies on the stretch too: the tension at
// the anchor is the line's tension there less W (sin a + mu cos a), by
// both methods (the line's shape is that of the line without the clump).
TEST(ClumpOnAnchorStretch, ClumpAtTheAnchorIsTakenOffItsTension) {
    for (const StretchCase& k : {StretchCase{0.0f, 1.0f, 1345.0f}, StretchCase{-2.0f, 1.0f, 1345.0f},
                                 StretchCase{-2.0f, 0.0f, 1345.0f}, StretchCase{2.0f, 0.3f, 1345.0f}}) {
        const double a = k.slope_deg * std::numbers::pi / 180.0;
        const double share = kRestingClump * (std::sin(a) + k.friction * std::cos(a));
        const std::string at = std::to_string(k.slope_deg) + " deg, friction " + std::to_string(k.friction);
        for (const int linpty : {2, 3}) {
            const lstest::ByDistance with =
                lstest::by_distance(anchor_stretch_line(k.slope_deg, k.friction, linpty, false, true), k.x);
            const lstest::ByDistance without =
                lstest::by_distance(anchor_stretch_line(k.slope_deg, k.friction, linpty, false), k.x);
            ASSERT_EQ(with.ierr, 0) << with.printed;
            ASSERT_EQ(without.ierr, 0) << without.printed;
            EXPECT_NEAR(with.ttop, without.ttop, 1e-4 * without.ttop) << at << ", method " << linpty;
            EXPECT_NEAR(with.anchor, without.anchor - share, 0.002 * kRestingClump) << at << ", method " << linpty;
        }
    }
}

}  // namespace

}  // namespace resting_clumps_test
