// Where the catenary table of a line that nothing lifts starts under a
// current: the same rule as without it, and the same for a plain line and
// one with a clump weight (a clump lifts nothing).  The table starts at the
// end of the branch of the line's configurations, to a whole table step, so
// that the line data at a distance below its first row find no
// configuration more than a table step below that row's tension; a start
// where the raises of the estimate put it (235.8 kN at 1599.32 m for the
// line below in 1 m/s) left configurations the line data find (226.23 kN
// at 1566.97 m) out of the table.  (Below: where either method's table of a
// buoyed line starts under a current towards its fairlead.)
//
// The line: the README example's chain 700 m / wire 950 m / chain 150 m in
// 300 m of water, fairlead 15 m deep, flat seabed, no friction (line 1 of
// tests/app/weak_buoy_run, its 10 kN buoy taken off, or made a 40 kN clump
// at the chain-wire joint), 30 rows up to 6000 kN.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"

namespace current_start_test {

using namespace linestatics;
using lstest::Table;

namespace {

constexpr int kRows = 30;

struct Case {
    const char* name;
    float clump;    // kN; 0 for a plain line
    float speed;    // m/s, every depth
    float off_deg;  // the current's angle off the line's plane
};

LineDefinition line_of(const Case& c) {
    LineDefinition line = lstest::weak_buoy_line_in_current(1, c.off_deg, c.speed);
    const LineCurrent current = line.current;
    if (c.clump > 0.0f) lstest::define_buoy(1, {0.0f}, {-c.clump * 1000.0f});
    line = line_definition(1);
    if (c.clump == 0.0f) line.segments[1].ibuoy = 0;
    line.anbot = 0.0f;
    line.fric = 0.0f;
    if (c.speed > 0.0f) line.current = current;
    return line;
}

// The tension step of the table's first rows: the tension of its second row
// of the grid less that of its first, from the least tension up to the
// table's last (the step a walk down from the first row takes).
float first_step(const Table& t, const LineDefinition& line) {
    const auto n = static_cast<float>(line.npocha - 1);
    return (line.tmax - t.te.front()) / (n * n);
}

class CurrentStart : public testing::TestWithParam<Case> {};

TEST_P(CurrentStart, NoConfigurationAWholeStepBelowTheFirstRow) {
    const Case& c = GetParam();
    const LineDefinition line = line_of(c);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    const float step = first_step(t, line);
    ASSERT_GT(step, 0.0f);
    // The first row is the line's configuration at its distance.
    const lstest::ByDistance at = lstest::by_distance(line, t.xl.front());
    ASSERT_GE(at.ierr, 0) << at.printed;
    EXPECT_NEAR(at.in_plane(), t.te.front(), 2.0e-3f * t.te.front());
    // Below it, every configuration the line data find lies within a table
    // step of its tension.
    int found = 0;
    for (float X = t.xl.front() - 60.0f; X < t.xl.front(); X += 5.0f) {
        const lstest::ByDistance d = lstest::by_distance(line, X);
        if (d.ierr < 0 || std::fabs(d.x - X) > 0.05f) continue;
        ++found;
        EXPECT_GE(d.in_plane(), t.te.front() - step) << "at " << X << " m, the table's first row " << t.xl.front()
                                                    << " m / " << t.te.front() << " N";
    }
    RecordProperty("found_below", found);
}

const Case kCases[] = {
    {"plain_in_1_m_s", 0.0f, 1.0f, 10.0f},        {"clump_in_1_m_s", 40.0f, 1.0f, 10.0f},
    {"plain_in_1_5_m_s", 0.0f, 1.5f, 0.0f},       {"clump_in_1_5_m_s", 40.0f, 1.5f, 0.0f},
    {"plain_without_current", 0.0f, 0.0f, 0.0f},  {"clump_without_current", 40.0f, 0.0f, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Lines, CurrentStart, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The plain line and the line with a clump resting on the seabed at its
// chain-wire joint start at one configuration in the current, as without
// it: one rule for both.
TEST(CurrentStartRule, PlainAndClumpLinesStartAlike) {
    for (const float speed : {0.0f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << speed << " m/s");
        const Table plain = lstest::tabulate(line_of({"plain", 0.0f, speed, 10.0f}), kRows);
        const Table clump = lstest::tabulate(line_of({"clump", 40.0f, speed, 10.0f}), kRows);
        ASSERT_GE(plain.istat, 0) << plain.printed;
        ASSERT_GE(clump.istat, 0) << clump.printed;
        EXPECT_NEAR(clump.te.front(), plain.te.front(), 1.0e-3f * plain.te.front());
        EXPECT_NEAR(clump.xl.front(), plain.xl.front(), 0.5f);
    }
}

// A current along the line towards the fairlead drags the slack line towards
// it, and below some distance the fairlead's horizontal force turns away
// from the anchor.  The catenary table goes on there, its first rows with a
// negative horizontal force; the element table, stepped in that force up from
// a positive least, starts within its first step of the distance where the
// force vanishes, below which the element method has no state of the line;
// at the element table's first row the two methods hold the same line.  The
// weak buoy's line of tests/app/weak_buoy_run (its seabed falling 5 degrees)
// in 0.8 m/s: the catenary table from 1358.18 m and 264.6 kN (-18.1 kN), the
// element table from 1482.67 m and 284.5 kN (4.7 kN), its line followed by
// distance down to 1468.6 m (280.5 kN), where the force vanishes.
TEST(CurrentTowardsTheFairlead, TheElementTableStartsWhereTheLinesHorizontalForceVanishes) {
    LineDefinition line = lstest::weak_buoy_line_in_current(1, 180.0f, 0.8f);
    line.linpty = 2;
    const Table cat = lstest::tabulate_held(line);
    line.linpty = 3;
    const Table fem = lstest::tabulate_held(line);
    ASSERT_EQ(cat.istat, 0) << cat.printed;
    ASSERT_EQ(fem.istat, 0) << fem.printed;
    ASSERT_GE(fem.xl.size(), 2u);
    EXPECT_LT(cat.tx.front(), 0.0f) << "the catenary table from " << cat.xl.front() << " m";
    EXPECT_LT(cat.xl.front(), fem.xl.front());
    EXPECT_GT(fem.tx.front(), 0.0f);
    // The catenary's line data at the element table's first row.
    line.linpty = 2;
    const lstest::ByDistance c = lstest::by_distance(line, fem.xl.front());
    ASSERT_EQ(c.ierr, 0) << c.printed;
    EXPECT_NEAR(c.in_plane(), fem.te.front(), 5.0e-3f * fem.te.front());
    // The element method's line followed by distance from its second row
    // down, 2 m at a time, while it has a state of the line.
    line.linpty = 3;
    const float step = fem.xl[1] - fem.xl[0];
    lstest::ByDistance d = lstest::by_distance(line, fem.xl[1]);
    ASSERT_EQ(d.ierr, 0) << d.printed;
    float last_x = d.x, last_h = d.th;
    for (float x = fem.xl[1] - 2.0f; x > fem.xl[0] - 3.0f * step; x -= 2.0f) {
        d = lstest::by_distance(line, x, 1);
        if (d.ierr != 0 || !(d.th > 0.0f) || !LICON2_on_line(line, d.nodes)) break;
        last_x = d.x;
        last_h = d.th;
    }
    EXPECT_LT(last_h, 0.25f * fem.tx.front()) << "followed down to " << last_x << " m";
    EXPECT_GT(last_x, fem.xl.front() - step) << "the element table from " << fem.xl.front() << " m";
}

}  // namespace

}  // namespace current_start_test
