// Lifted catenary lines asked for by their horizontal distance (LICON1's
// distance mode, as the line data, the projections and the line dynamics
// ask): every row of the line's characteristic and every midpoint between
// two rows gives a configuration, a row's tension comes back, and a
// midpoint's tension lies between its rows'.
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

namespace distance_mode_test {

using namespace linestatics;
using lstest::indep_pieces;
using lstest::Seg;
using lstest::Table;
using lstest::tabulate;

namespace {


using lstest::segment;
Seg chain(float length, int nel, int ibuoy = 0) { return segment(length, nel, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, 2.0f, 0.5f, ibuoy); }
Seg wire(float length, int nel, int ibuoy = 0) { return segment(length, nel, 0.09f, 1.2e8f, 1.0f, 0.35f, 0.8f, 1.2f, 0.0f, ibuoy); }
// The example spread's 84 mm chain and 88 mm wire.
Seg chain84(float length, int nel, int ibuoy = 0) {
    return segment(length, nel, 0.084f, 5.44e7f, 2.0f, 1.2f, 0.87f, 2.4f, 1.15f, ibuoy);
}
Seg wire88(float length, int nel, int ibuoy = 0) {
    return segment(length, nel, 0.088f, 1.07e8f, 1.0f, 0.33f, 0.82f, 1.2f, 0.008f, ibuoy);
}

struct Case {
    const char* name;
    std::vector<Seg> segs;
    std::vector<float> lifts;
    float slope_deg = 0.0f;
    float friction = 0.0f;
    float anchor = 300.0f;
    int points = 20;
    float tmax = 3.0e6f;
    bool stored = true;  // the table stands in the model's store, as after the system's initialisation
    int method = 2;      // 2 catenary, 3 finite elements
    float v_in = 0.0f, v_normal = 0.0f;  // a one-level current along the line (towards the anchor) and across it
    float fairlead = 20.0f;              // depth of the fairlead, m
    float dip = 0.0f;  // how far (a share) the fairlead tension may fall between two rows below the lower one
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

LineDefinition with_current(const Case& c, LineDefinition line) {
    if (c.v_in != 0.0f || c.v_normal != 0.0f) {
        const std::vector<float> z{0.0f}, v1{c.v_in}, v2{c.v_normal};
        line.current = LineCurrent::first(1, z, v1, v2);
    }
    return line;
}

LineDefinition define(const Case& c) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, c.segs, 1, c.friction, c.slope_deg * 0.017453293f, c.method, c.points, 1,
                                  c.fairlead, c.anchor, c.tmax);
    for (std::size_t b = 0; b < c.lifts.size(); ++b)
        lstest::define_buoy(static_cast<int>(b) + 1, {0.0f}, {c.lifts[b]}, 0.0f);
    lstest::define_line(1, 1);
    return with_current(c, line_definition(1));
}


// The line at the distance X by its own method (lstest::by_distance): the
// status, its fairlead tension (in the line's plane, as the table's
// in-plane columns give it, for the element method), the span found and
// what it wrote.
struct AtDistance {
    int ierr = 0;
    float tension = 0.0f, xhor = 0.0f;
    std::string printed;
};
AtDistance at_distance(const LineDefinition& line, float X) {
    const lstest::ByDistance b = lstest::by_distance(line, X);
    return {.ierr = b.ierr, .tension = line.linpty == 3 ? b.in_plane() : b.ttop, .xhor = b.x, .printed = b.printed};
}

// On a sloped seabed a configuration's span is known to the depth to which
// its end meets the anchor's (0.01 m) over the slope's tangent: the tension
// of a taut row, where a centimetre of span is kilonewtons, is known no
// better than that span at the table's slope between its neighbours.
float span_resolution(const Case& c, const Table& t, std::size_t i) {
    const float slope = std::tan(std::fabs(c.slope_deg) * std::numbers::pi_v<float> / 180.0f);
    if (slope <= 0.0f) return 0.0f;
    const std::size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, t.xl.size() - 1);
    const float dtdx = (std::hypot(t.tx[b], t.tz[b]) - std::hypot(t.tx[a], t.tz[a])) / (t.xl[b] - t.xl[a]);
    return 0.01f / slope * std::fabs(dtdx);
}

class DistanceMode : public ::testing::TestWithParam<Case> {};

TEST_P(DistanceMode, EveryRowAndMidpoint) {
    const Case& c = GetParam();
    LineDefinition line = define(c);
    const Table t = tabulate(line, c.points);
    ASSERT_GE(t.istat, 0) << t.printed;
    if (c.stored) {
        lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
        line = with_current(c, line_definition(1));
    }
    for (std::size_t i = 0; i < t.xl.size(); ++i) {
        const float inplane = std::hypot(t.tx[i], t.tz[i]);
        const AtDistance d = at_distance(line, t.xl[i]);
        EXPECT_GE(d.ierr, 0) << "row " << i + 1 << " at " << t.xl[i] << " m\n" << d.printed;
        if (d.ierr >= 0) {
            EXPECT_NEAR(d.tension, inplane, std::max(5e-3f * inplane, span_resolution(c, t, i))) << "row " << i + 1;
        }
        if (i + 1 < t.xl.size()) {
            const float xm = 0.5f * (t.xl[i] + t.xl[i + 1]);
            const AtDistance m = at_distance(line, xm);
            EXPECT_GE(m.ierr, 0) << "midpoint after row " << i + 1 << " at " << xm << " m\n" << m.printed;
            const float next = std::hypot(t.tx[i + 1], t.tz[i + 1]);
            if (m.ierr >= 0) {
                EXPECT_GE(m.tension, inplane * (1 - 1e-4f - c.dip)) << "midpoint after row " << i + 1;
                EXPECT_LE(m.tension, next * (1 + 1e-4f)) << "midpoint after row " << i + 1;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lifted, DistanceMode,
    ::testing::Values(
        Case{"two_buoys_flat", {chain(150, 15), wire(300, 30, 1), wire(300, 30, 2), wire(300, 30), chain(100, 10)},
             {120.0e3f, 120.0e3f}, 0.0f, 1.0f},
        Case{"two_buoys_plus10", {chain(150, 15), wire(300, 30, 1), wire(300, 30, 2), wire(300, 30), chain(100, 10)},
             {120.0e3f, 120.0e3f}, 10.0f, 1.0f},
        // On +2 degrees without friction the line rests three times, and
        // for a band of tensions the stretch in the dip ends only past
        // lengths at which the upper buoy lies on the seabed.
        Case{"two_buoys_plus2_frictionless",
             {chain(150, 15), wire(300, 30, 1), wire(300, 30, 2), wire(300, 30), chain(100, 10)},
             {120.0e3f, 120.0e3f}, 2.0f, 0.0f},
        // On -5 degrees under current the table's first row lies next to
        // tensions without a configuration.
        Case{"two_buoys_minus5_current",
             {chain(150, 15), wire(300, 30, 1), wire(300, 30, 2), wire(300, 30), chain(100, 10)},
             {120.0e3f, 120.0e3f}, -5.0f, 1.0f, 300.0f, 20, 3.0e6f, true, 2, 0.6128f, 0.5144f},
        Case{"two_buoys_plus10_no_table",
             {chain(150, 15), wire(300, 30, 1), wire(300, 30, 2), wire(300, 30), chain(100, 10)},
             {120.0e3f, 120.0e3f}, 10.0f, 1.0f, 300.0f, 20, 3.0e6f, false},
        // The example spread's line with a weak buoy at the chain-wire joint,
        // on a seabed falling at 5 degrees, under a current of 0.8 m/s at 40
        // degrees to the line.
        Case{"weak_buoy_current", {chain84(700, 20), wire88(950, 25, 1), chain84(150, 5)}, {10.0e3f}, -5.0f, 1.0f,
             300.0f, 30, 6.0e6f, true, 2, 0.6128f, 0.5142f, 15.0f},
        // A buoy at the joint of two wires and a clump weight at the bottom
        // of the dip between it and the fairlead.
        Case{"clump_in_the_dip", {chain(200, 8), wire(400, 12, 1), wire(400, 12, 2), chain(100, 5)},
             {300.0e3f, -60.0e3f}},
        // The element method: the two buoys on the rising seabed, and the
        // weak buoy under current.  The friction holds the anchor's chain on
        // the slope down to the slackest configurations, and at the slack
        // end the fairlead tension falls a little before it rises: the
        // independent chain of indep_catenary.hpp gives 216.68 kN at
        // 779.37 m (the table's first row), 216.56 kN at 820.89 m (the
        // midpoint) and 216.96 kN at 862.42 m (its second row).
        Case{"two_buoys_plus10_fem",
             {chain(150, 15), wire(300, 30, 1), wire(300, 30, 2), wire(300, 30), chain(100, 10)},
             {120.0e3f, 120.0e3f}, 10.0f, 1.0f, 300.0f, 20, 3.0e6f, true, 3, 0.0f, 0.0f, 20.0f, 1.0e-3f},
        Case{"weak_buoy_current_fem", {chain84(700, 20), wire88(950, 25, 1), chain84(150, 5)}, {10.0e3f}, -5.0f,
             1.0f, 300.0f, 30, 6.0e6f, true, 3, 0.6128f, 0.5142f, 15.0f}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

namespace {


// The fairlead tension of the independent chain at the span X of LINE
// (anchor 300 m deep, fairlead 20 m); NaN where it finds none.
double independent_tension(const LineDefinition& line, double X) {
    const indep::Seabed bed{static_cast<double>(line.anbot), static_cast<double>(line.fric), 300.0};
    indep::Shape s;
    return indep::solve_at_span(indep_pieces(line), bed, X, 280.0, s) ? s.tension() : std::nan("");
}

// Two buoys of 200 kN and two clumps of 80 kN in the two dips between them
// (chain 150 m, four wires of 300 m with the buoys and clumps at their lower
// ends in turn, chain 100 m) on a seabed falling 5 degrees towards the
// fairlead, friction 0.5, a table of 20 rows up to 1200 kN.  For a band of
// tensions (about 550 to 565 kN) the line rests in the anchor's stretch and
// in the lower dip, and the span above the upper clump turns parallel to
// the seabed at some of the fairlead angles tried and not at others: the
// landing in the lower dip, sought by the number of its vertex, was lost
// where that number changed, and no configuration was found in the band.
// A distance between the table's rows around it was missed, after one to
// three seconds of search.  Now every tension of the band rests where the
// independent chain puts it, and the distances between the rows around it
// are found.
TEST(TwoClumpsInTwoDips, TheBandOfTensionsAndItsDistancesAreFound) {
    const Case c{"two_clumps_minus5",
                 {chain(150, 15), wire(300, 30, 1), wire(300, 30, 2), wire(300, 30, 3), wire(300, 30, 4), chain(100, 10)},
                 {200.0e3f, -80.0e3f, 200.0e3f, -80.0e3f},
                 -5.0f,
                 0.5f,
                 300.0f,
                 20,
                 1.2e6f};
    LineDefinition line = define(c);
    // The tensions of the band, each shot from the chord.
    for (const float kn : {552.0f, 556.0f, 560.0f, 564.0f}) {
        const lstest::ByTension c = lstest::by_tension(line, kn * 1000.0f);
        ASSERT_EQ(c.ierr, 0) << kn << " kN\n" << c.printed;
        EXPECT_EQ(LICON1_contact().stretches, 2) << kn << " kN";
        EXPECT_NEAR(independent_tension(line, c.x), kn * 1000.0f, 5e-4 * kn * 1000.0f) << kn << " kN at " << c.x << " m";
    }
    // By distance, between the rows on either side of the band.
    const Table t = tabulate(line, c.points);
    ASSERT_GE(t.istat, 0) << t.printed;
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    line = line_definition(1);
    int asked = 0;
    for (std::size_t i = 0; i + 1 < t.xl.size(); ++i) {
        const float lo = std::hypot(t.tx[i], t.tz[i]), hi = std::hypot(t.tx[i + 1], t.tz[i + 1]);
        if (hi < 550.0e3f || lo > 565.0e3f) continue;
        for (const float f : {0.25f, 0.5f, 0.75f}) {
            const float X = t.xl[i] + f * (t.xl[i + 1] - t.xl[i]);
            const AtDistance d = at_distance(line, X);
            ++asked;
            ASSERT_GE(d.ierr, 0) << X << " m\n" << d.printed;
            EXPECT_GT(d.tension, lo) << X << " m";
            EXPECT_LT(d.tension, hi) << X << " m";
            EXPECT_NEAR(independent_tension(line, X), d.tension, 5e-3 * d.tension) << X << " m";
        }
    }
    EXPECT_GE(asked, 3);
}

// A distance asked as the table prints it (to the centimetre) lies within
// half a centimetre of its row, on either side of it: the table's first row
// asked so is that row, not a distance outside the table, also where the
// shooting in tension finds no configuration there and the tensions of the
// table are searched (a buoyed line under a current that turns with depth,
// two buoys and two clumps on a seabed falling 10 degrees).
struct FirstRow {
    const char* name;
    Case line;
    int levels = 0;  // a current of 1 m/s turning with depth, from along the line to across it
};
void PrintTo(const FirstRow& c, std::ostream* os) { *os << c.name; }

class FirstRowAsPrinted : public ::testing::TestWithParam<FirstRow> {};

TEST_P(FirstRowAsPrinted, IsTheRow) {
    const FirstRow& c = GetParam();
    const auto current = [&](LineDefinition line) {
        if (c.levels > 0) {
            const std::vector<float> z{0.0f, 100.0f, 200.0f, 300.0f}, v1{1.0f, 0.8660254f, 0.5f, 0.0f},
                v2{0.0f, 0.5f, 0.8660254f, 1.0f};
            line.current = LineCurrent::first(4, z, v1, v2);
        }
        return line;
    };
    LineDefinition line = current(define(c.line));
    const Table t = tabulate(line, c.line.points);
    ASSERT_GE(t.istat, 0) << t.printed;
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    line = current(line_definition(1));
    const float x1 = t.xl.front(), t1 = std::hypot(t.tx.front(), t.tz.front());
    const float printed = std::round(x1 * 100.0f) / 100.0f;
    for (const float X : {printed, x1 - 0.0049f, x1 + 0.0049f}) {
        const AtDistance d = at_distance(line, X);
        ASSERT_GE(d.ierr, 0) << X << " m, the table from " << x1 << " m\n" << d.printed;
        EXPECT_NEAR(d.tension, t1, 2e-3f * t1) << X << " m";
        EXPECT_EQ(d.printed.find("outside the characteristic"), std::string::npos) << d.printed;
    }
    // A centimetre below the row is outside the table: refused with its
    // range where the shooting finds no configuration either.
    const AtDistance below = at_distance(line, x1 - 0.011f);
    if (below.ierr < 0) {
        EXPECT_NE(below.printed.find("lies outside the characteristic of the line:"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FirstRowAsPrinted,
    ::testing::Values(
        FirstRow{"turning_current_minus5",
                 Case{"", {chain(150, 6), wire(900, 30, 1), chain(100, 5)}, {80.0e3f}, -5.0f, 1.0f, 300.0f, 20, 1.5e6f},
                 4},
        FirstRow{"two_clumps_minus10",
                 Case{"",
                      {chain(200, 8), wire(400, 12, 1), wire(400, 12, 2), wire(400, 12, 3), wire(400, 12, 4),
                       chain(100, 5)},
                      {300.0e3f, -60.0e3f, 300.0e3f, -60.0e3f},
                      -10.0f,
                      1.0f,
                      300.0f,
                      40}}),
    [](const ::testing::TestParamInfo<FirstRow>& i) { return std::string(i.param.name); });

// A buoyed line under a current turning with depth, on a seabed falling 5
// degrees with friction 0.5, resting twice: from 405 to 430 kN the seabed
// solver found no configuration (the landing was sought only from the
// fairlead angle at which the line, hanging almost straight down, ends on
// the seabed far through it), so the distance 1036.77 m between two rows of
// its table was not found.  Every tension between configurations has one,
// its distance between theirs.
TEST(TurningCurrentResting, TensionsBetweenTwoConfigurationsHaveOne) {
    const Case c{"", {chain(150, 6), wire(900, 30, 1), chain(100, 5)}, {80.0e3f}, -5.0f, 0.5f, 300.0f, 20, 1.5e6f};
    LineDefinition line = define(c);
    const std::vector<float> z{0.0f, 100.0f, 200.0f, 300.0f}, v1{1.0f, 0.8660254f, 0.5f, 0.0f},
        v2{0.0f, 0.5f, 0.8660254f, 1.0f};
    line.current = LineCurrent::first(4, z, v1, v2);
    float last = 0.0f;
    for (const float T : {400.0e3f, 405.0e3f, 412.5e3f, 420.0e3f, 427.5e3f, 435.0e3f}) {
        const lstest::ByTension c = lstest::by_tension(line, T);
        ASSERT_GE(c.ierr, 0) << T / 1000.0f << " kN\n" << c.printed;
        EXPECT_EQ(LICON1_contact().stretches, 2) << T / 1000.0f << " kN";
        EXPECT_GT(c.x, last) << T / 1000.0f << " kN";
        last = c.x;
    }
}

}  // namespace

}  // namespace distance_mode_test
