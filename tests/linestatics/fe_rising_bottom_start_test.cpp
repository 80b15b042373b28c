// Where an element-method table starts on a bottom rising towards the
// fairlead, for lines whose buoy or clump lifts nothing off the anchor: the
// grounded part slides down the slope below some horizontal force, and the
// table starts there, at a configuration of the line, without a warning.
// Every row is held against an independent elastic catenary that may rest
// on the seabed anywhere (indep_catenary.hpp): at the row's horizontal force
// it has the row's distance, and at the row's distance the row's tension.
//
// The line: 300 m of water, fairlead 15 m deep, no friction; from the anchor
// chain 700 m (20 elements; 84 mm, E 5.44e7 kN/m2 with factor 2, 1.2 kN/m),
// wire 950 m (25; 88 mm, E 1.07e8 kN/m2, 0.33 kN/m), chain 150 m (5); a
// 20 kN buoy at the lower end of the upper chain, or a 50 kN clump in the
// middle of the wire; 30 points up to 6000 kN.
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

using namespace linestatics;
using lstest::Seg;

namespace {

constexpr int kRows = 30;
constexpr double kHeight = 285.0;  // the fairlead above the anchor, m
// The elements find a touch-down to a node: at the slack end, where it lies
// in the wire, the fairlead tension at a given distance is good to half a
// wire element's weight (38 m of 330 N/m).
constexpr double kWireElementWeight = 0.5 * 330.0 * 38.0;

Seg chain(float length, int nel, int buoy = 0) {
    Seg s;
    s.length = length;
    s.nel = nel;
    s.dia = 0.084f;
    s.ea = 5.44e10f * 2.0f * 0.7853982f * 0.084f * 0.084f;
    s.uwiw = 1200.0f;
    s.cdn = 2.4f;
    s.cdl = 1.15f;
    s.ibuoy = buoy;
    return s;
}
Seg wire(float length, int nel, int buoy = 0) {
    Seg s;
    s.length = length;
    s.nel = nel;
    s.dia = 0.088f;
    s.ea = 1.07e11f * 0.7853982f * 0.088f * 0.088f;
    s.uwiw = 330.0f;
    s.watfac = 0.82f;
    s.cdn = 1.2f;
    s.cdl = 0.008f;
    s.ibuoy = buoy;
    return s;
}

struct Case {
    const char* name;
    float deg;
    bool clump;  // the 50 kN clump in the wire, else the 20 kN buoy under the upper chain
};

// The line of case C in the model and for the reference.
LineDefinition define(const Case& c, std::vector<indep::Piece>& pieces) {
    lstest::clear_model();
    LICON2_reset();
    const std::vector<Seg> segs = c.clump
                                      ? std::vector<Seg>{chain(700, 20), wire(475, 12), wire(475, 13, 1), chain(150, 5)}
                                      : std::vector<Seg>{chain(700, 20), wire(950, 25), chain(150, 5, 1)};
    lstest::define_characteristic(1, 1, segs, 1, 0.0f, c.deg * std::numbers::pi_v<float> / 180.0f, 3, kRows, 1, 15.0f,
                                  300.0f, 6.0e6f);
    const float force = c.clump ? -50.0e3f : 20.0e3f;
    lstest::define_buoy(1, {0.0f}, {force});
    lstest::define_line(1, 1);
    pieces.clear();
    for (const Seg& s : segs) {
        indep::Piece q;
        q.length = s.length;
        q.w = s.uwiw;
        q.ea = lstest::seg_ea(static_cast<int>(pieces.size()) + 1);
        q.w_air = s.uwiw / s.watfac;
        if (s.ibuoy > 0) q.lift = [force](double) { return static_cast<double>(force); };
        pieces.push_back(q);
    }
    return line_definition(1);
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RisingBottomStart : public ::testing::TestWithParam<Case> {};

// The table is built and rises, without warning 9.  Its first row is where
// the line's grounded part still holds on the slope: the reference at the
// row's horizontal force has the row's distance (to 0.2 %: a row whose
// anchor element lay slack between its nodes, through the seabed, came out
// 29 m, 1.8 %, short on the +1 degree bottom) and its tension.  Every other
// row too: at its horizontal force the reference's distance, and at its
// distance the reference's fairlead tension (1 %, or half a wire element's
// weight).
TEST_P(RisingBottomStart, TableStartsAtAConfigurationWithoutAWarning) {
    const Case& c = GetParam();
    std::vector<indep::Piece> p;
    const LineDefinition line = define(c, p);
    std::vector<float> xl(kRows), te(kRows), tx(kRows), ty(kRows), tz(kRows), su(kRows), ta(kRows), aux(40);
    testsupport::ScriptedPort user;
    int istat = 0;
    testing::internal::CaptureStdout();
    LICHA2(line, 285.0f, xl, te, tx, ty, tz, su, ta, aux, 0, user, istat);
    const std::string listing = lstest::captured();
    ASSERT_EQ(istat, 0) << listing;
    EXPECT_EQ(listing.find("WARNING  9"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("WARNING"), std::string::npos) << listing;
    const indep::Seabed bed{c.deg * std::numbers::pi / 180.0, 0.0, 300.0};
    for (std::size_t i = 0; i < kRows; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1 << ": " << xl[i] << " m, " << te[i] / 1000.0f << " kN, H "
                                        << tx[i] / 1000.0f << " kN");
        if (i > 0) {
            EXPECT_LT(xl[i - 1], xl[i]);
            EXPECT_LT(te[i - 1], te[i]);
        }
        indep::Shape at_force, at_span;
        ASSERT_TRUE(indep::solve_at_force(p, bed, tx[i], kHeight, at_force));
        EXPECT_NEAR(xl[i], at_force.x, 0.002 * at_force.x);
        ASSERT_TRUE(indep::solve_at_span(p, bed, xl[i], kHeight, at_span));
        EXPECT_NEAR(te[i], at_span.tension(), std::max(0.01 * at_span.tension(), kWireElementWeight));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, RisingBottomStart,
                         ::testing::Values(Case{"buoy_plus1", 1.0f, false},
                                           Case{"buoy_plus5", 5.0f, false}, Case{"clump_plus2_5", 2.5f, true}),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
