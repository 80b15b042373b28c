// Where an element-method table starts on a bottom rising towards the
// fairlead, for lines whose buoy or clump lifts nothing off the anchor.
// Without friction the grounded part slides down the slope below some
// horizontal force, and the table starts there, where the anchor just holds
// the line, without a warning; with friction enough to hold it on the slope
// the line has configurations down to no horizontal force at all, and the
// table starts at its least force, as on a flat bottom.  Every row is held
// against an independent elastic catenary that may rest on the seabed
// anywhere (indep_catenary.hpp): at the row's horizontal force it has the
// row's distance, and at the row's distance the row's tension; and the
// table starts within a step of that reference's first configuration.
//
// The lines:
// - the example system's line: 300 m of water, fairlead 15 m deep; from the
//   anchor chain 700 m (20 elements; 84 mm, E 5.44e7 kN/m2 with factor 2,
//   1.2 kN/m), wire 950 m (25; 88 mm, E 1.07e8 kN/m2, 0.33 kN/m), chain
//   150 m (5); a 20 kN buoy at the lower end of the upper chain, a 50 kN
//   clump in the middle of the wire, or nothing; 30 points up to 6000 kN;
// - a deeper chain-wire-chain line: 350 m of water, fairlead 15 m deep;
//   chain 300 m (30 elements; 100 mm, E 5.41e7 kN/m2 with factor 2,
//   1.7 kN/m), wire 700 m (70; 90 mm, E 1.2e8 kN/m2, 0.35 kN/m), chain
//   100 m (10), friction 1; nothing, or a 50 kN clump at the lower end of
//   the wire; 20 points up to 4000 kN.  On +3 degrees its table started at
//   911.49 m, 34.2 kN (with the clump 915.18 m, 36.9 kN): the model's
//   grounded chain carried the slope's share of its weight without the
//   friction that holds it, and slid down below that force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "tests/support/scripted_port.hpp"

namespace fe_rising_bottom_start_test {

using namespace linestatics;
using lstest::Seg;

namespace {

enum class Family { example, deep };
enum class Attached { none, buoy, clump };

struct Case {
    const char* name;
    Family family;
    float deg;
    float mu;
    Attached attached;
};

Seg segment(float length, int nel, float dia, float emod, float factor, float uwiw, float watfac, float cdn, float cdl,
            int buoy) {
    Seg s;
    s.length = length;
    s.nel = nel;
    s.dia = dia;
    s.ea = emod * factor * 0.7853982f * dia * dia;
    s.uwiw = uwiw;
    s.watfac = watfac;
    s.cdn = cdn;
    s.cdl = cdl;
    s.ibuoy = buoy;
    return s;
}
Seg chain84(float length, int nel, int buoy = 0) {
    return segment(length, nel, 0.084f, 5.44e10f, 2.0f, 1200.0f, 0.87f, 2.4f, 1.15f, buoy);
}
Seg wire88(float length, int nel, int buoy = 0) {
    return segment(length, nel, 0.088f, 1.07e11f, 1.0f, 330.0f, 0.82f, 1.2f, 0.008f, buoy);
}
Seg chain100(float length, int nel) { return segment(length, nel, 0.1f, 5.41e10f, 2.0f, 1700.0f, 0.87f, 2.0f, 0.5f, 0); }
Seg wire90(float length, int nel, int buoy = 0) {
    return segment(length, nel, 0.09f, 1.2e11f, 1.0f, 350.0f, 0.8f, 1.2f, 0.0f, buoy);
}

// A line of a case: its segments, depths, table and what its buoy does.
struct Layout {
    std::vector<Seg> segs;
    float anchor = 0.0f, fairlead = 15.0f, tmax = 0.0f;
    int rows = 0;
    float force = 0.0f;  // the buoy's net upward force, N (negative: a clump)
    // The elements find a touch-down to a node: at the slack end the
    // fairlead tension at a given distance is good to half the weight of an
    // element where the line lands.
    double element_weight = 0.0;
    // And where the line leaves the seabed is known to a node: the weight
    // the grounded stretch carries up the slope to an element's weight (its
    // heaviest, N).
    double heaviest = 0.0;
};

Layout layout(const Case& c) {
    Layout l;
    const bool buoy = c.attached == Attached::buoy, clump = c.attached == Attached::clump;
    if (c.family == Family::example) {
        l.segs = clump ? std::vector<Seg>{chain84(700, 20), wire88(475, 12), wire88(475, 13, 1), chain84(150, 5)}
                       : std::vector<Seg>{chain84(700, 20), wire88(950, 25), chain84(150, 5, buoy ? 1 : 0)};
        l.anchor = 300.0f;
        l.tmax = 6.0e6f;
        l.rows = 30;
        l.element_weight = 0.5 * 330.0 * 38.0;
        l.heaviest = 1200.0 * 35.0;
        l.force = clump ? -50.0e3f : 20.0e3f;
    } else {
        l.segs = {chain100(300, 30), wire90(700, 70, clump ? 1 : 0), chain100(100, 10)};
        l.anchor = 350.0f;
        l.tmax = 4.0e6f;
        l.rows = 20;
        l.element_weight = 0.5 * 1700.0 * 10.0;
        l.heaviest = 1700.0 * 10.0;
        l.force = -50.0e3f;
    }
    return l;
}

// The line of case C in the model and for the reference.
LineDefinition define(const Case& c, const Layout& l, std::vector<indep::Piece>& pieces) {
    lstest::clear_model();
    LICON2_reset();
    lstest::define_characteristic(1, 1, l.segs, 1, c.mu, c.deg * std::numbers::pi_v<float> / 180.0f, 3, l.rows, 1,
                                  l.fairlead, l.anchor, l.tmax);
    if (c.attached != Attached::none) lstest::define_buoy(1, {0.0f}, {l.force});
    lstest::define_line(1, 1);
    pieces.clear();
    for (const Seg& s : l.segs) {
        indep::Piece q;
        q.length = s.length;
        q.w = s.uwiw;
        q.ea = lstest::seg_ea(static_cast<int>(pieces.size()) + 1);
        q.w_air = s.uwiw / s.watfac;
        const double force = l.force;
        if (s.ibuoy > 0) q.lift = [force](double) { return force; };
        pieces.push_back(q);
    }
    return line_definition(1);
}

// The reference's first configuration: the least horizontal force of the
// line's first suspended span from which it holds on the slope.  Where the
// friction holds the grounded line at rest on the slope (mu cos >= sin)
// every force does: 0.  Else the anchor's tension (the tension of the
// grounded stretch falling towards it by the weight's share along the slope
// and the friction, cut at zero) must not vanish; below that force the
// grounded line slides down towards its anchor.  Found to 0.01 % between 0
// and HI, where it holds.
double first_configuration(const std::vector<indep::Piece>& p, const indep::Seabed& bed, double height, double hi) {
    if (bed.mu * std::cos(bed.slope) >= std::sin(bed.slope)) return 0.0;
    const auto holds = [&](double h) {
        indep::Shape s;
        return indep::solve_at_force(p, bed, h, height, s) && s.tanchor > 0.0;
    };
    double lo = 0.0;
    if (!holds(hi)) return hi;
    while (hi - lo > 1e-4 * hi) {
        const double mid = 0.5 * (lo + hi);
        (holds(mid) ? hi : lo) = mid;
    }
    return hi;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RisingBottomStart : public ::testing::TestWithParam<Case> {};

// The table is built and rises, without a warning.  Its first row is a
// configuration of the line: the reference at the row's horizontal force
// has the row's distance (to 0.2 %: a row whose anchor element lay slack
// between its nodes, through the seabed, came out 29 m, 1.8 %, short on the
// +1 degree bottom) and its tension; and it lies within a step of the
// reference's first configuration, never below it: it starts neither where
// the line has slid down its slope nor far above where it holds (the +3
// degree line with friction started at 34 kN, 911 m, where the reference
// has configurations down to 806 m).  Every other row too: at its
// horizontal force the reference's distance, and at its distance the
// reference's fairlead tension (1 %, or half an element's weight).
TEST_P(RisingBottomStart, TableStartsAtAConfigurationWithoutAWarning) {
    const Case& c = GetParam();
    const Layout l = layout(c);
    std::vector<indep::Piece> p;
    const LineDefinition line = define(c, l, p);
    const auto n = static_cast<std::size_t>(l.rows);
    std::vector<float> xl(n), te(n), tx(n), ty(n), tz(n), su(n), ta(n), aux(40);
    testsupport::ScriptedPort user;
    int istat = 0;
    testing::internal::CaptureStdout();
    LICHA2(line, l.anchor - l.fairlead, xl, te, tx, ty, tz, su, ta, aux, 0, user, istat);
    const std::string listing = lstest::captured();
    ASSERT_EQ(istat, 0) << listing;
    EXPECT_EQ(listing.find("WARNING"), std::string::npos) << listing;
    const double height = l.anchor - l.fairlead;
    const indep::Seabed bed{c.deg * std::numbers::pi / 180.0, c.mu, l.anchor};
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1 << ": " << xl[i] << " m, " << te[i] / 1000.0f << " kN, H "
                                        << tx[i] / 1000.0f << " kN");
        if (i > 0) {
            EXPECT_LT(xl[i - 1], xl[i]);
            EXPECT_LT(te[i - 1], te[i]);
        }
        indep::Shape at_force, at_span;
        ASSERT_TRUE(indep::solve_at_force(p, bed, tx[i], height, at_force));
        EXPECT_NEAR(xl[i], at_force.x, 0.002 * at_force.x);
        ASSERT_TRUE(indep::solve_at_span(p, bed, xl[i], height, at_span));
        EXPECT_NEAR(te[i], at_span.tension(), std::max(0.01 * at_span.tension(), l.element_weight));
    }
    // The start: within a step of the reference's first configuration, in
    // force and in distance, and not below it (to the weight an element
    // carries up the slope where the line leaves the seabed).
    const double first = first_configuration(p, bed, height, tx[1]);
    indep::Shape there;
    ASSERT_TRUE(first > 0.0 ? indep::solve_at_force(p, bed, first, height, there)
                            : indep::slackest(p, bed, height, there));
    SCOPED_TRACE(testing::Message() << "the reference's first configuration: " << indep::describe(there));
    const double up_slope = std::max(std::sin(bed.slope) - c.mu * std::cos(bed.slope), 0.0);
    EXPECT_GE(tx[0], first - l.heaviest * up_slope);
    EXPECT_LE(tx[0] - first, tx[1] - tx[0]);
    EXPECT_LE(xl[0] - there.x, xl[1] - xl[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RisingBottomStart,
    ::testing::Values(Case{"buoy_plus1", Family::example, 1.0f, 0.0f, Attached::buoy},
                      Case{"buoy_plus5", Family::example, 5.0f, 0.0f, Attached::buoy},
                      Case{"clump_plus2_5", Family::example, 2.5f, 0.0f, Attached::clump},
                      // The example line alone on +2.5 degrees: its table
                      // starts at 47.1 kN, 0.3 kN at the anchor.
                      Case{"plain_plus2_5", Family::example, 2.5f, 0.0f, Attached::none},
                      Case{"deep_plus3_friction1", Family::deep, 3.0f, 1.0f, Attached::none},
                      Case{"deep_clump_plus3_friction1", Family::deep, 3.0f, 1.0f, Attached::clump}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace fe_rising_bottom_start_test
