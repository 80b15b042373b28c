// Rows put between far rows of an element table where a current stalls the
// path on the horizontal force between them: the README example's line with
// a 100 kN buoy between two 20 kN clumps (data/clumped_buoy_lines.dat), on
// a seabed rising 2 degrees, in 0.8 m/s at OFF degrees off its plane, its
// seabed without friction, so that the current carries the chain lying on
// it across the seabed.  The table's rows lie far apart above 1225 m (195 m
// to the next); rows put into such a gap are found by distance where the
// look-up between their neighbours would miss the line, each is the line's
// configuration at its distance (the element method by distance finds its
// tensions there again), and the look-up anywhere in the gap reads the line
// within 0.5 %.  Here it does so without a row put in: the rows once spread
// evenly over the gap (three, between 1225.67 and 1337.13 m) gave their
// room to the knee at 1700-1780 m, where the look-up needed them.
// (On the file's friction 1 the line at 130 degrees off had two such gaps
// above 1273 m, where the current carried the grounded chain up to 350 m
// sideways; the seabed's friction now holds it, and that table starts at
// 1412.5 m, 27 m above the catenary table's start, without such gaps:
// fe_grounded_current_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace stalled_rows_test {

using namespace linestatics;

namespace {

// The line OFF degrees off a current of 0.8 m/s, as weak_buoy_line_in_current
// sets it, on its seabed without friction.
LineDefinition line_in_current(float off_deg) {
    EXPECT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/clumped_buoy_lines.dat"), "");
    LineDefinition line = line_definition(1);
    line.current = lstest::current_off(0.8f, off_deg);
    line.fric = 0.0f;
    return line;
}

struct Case {
    float off;                   // degrees off the current
    std::vector<float> far;      // the grid's rows that lie far apart, m
    int between;                 // the rows put between each two of them
};

// The line's tension at the distance X by distance, continued from the
// configuration at BELOW as the line data continue from the one before.
float tension_after(const LineDefinition& line, float below, float x) {
    (void)lstest::by_distance(line, below);
    const lstest::ByDistance d = lstest::by_distance(line, x, 1);
    EXPECT_EQ(d.ierr, 0) << x << " m\n" << d.printed;
    return d.ttop;
}

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.off << " degrees off"; }

class StalledRows : public ::testing::TestWithParam<Case> {};

TEST_P(StalledRows, RowsPutInAreTheLineAtTheirDistances) {
    const Case& c = GetParam();
    const LineDefinition line = line_in_current(c.off);
    const lstest::Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    const std::size_t n = t.xl.size();
    for (std::size_t k = 1; k < n; ++k) {
        EXPECT_GT(t.xl[k], t.xl[k - 1]) << "row " << k;
        EXPECT_GT(t.te[k], t.te[k - 1]) << "row " << k;
    }
    for (std::size_t g = 0; g + 1 < c.far.size(); ++g) {
        const float lo = c.far[g], hi = c.far[g + 1];
        std::vector<std::size_t> in;
        bool ends = false;
        for (std::size_t k = 0; k < n; ++k) {
            if (std::fabs(t.xl[k] - lo) < 0.01f) ends = true;
            if (t.xl[k] > lo + 0.01f && t.xl[k] < hi - 0.01f) in.push_back(k);
        }
        ASSERT_TRUE(ends) << "no row at " << lo << ": " << ::testing::PrintToString(t.xl);
        ASSERT_EQ(static_cast<int>(in.size()), c.between) << lo << " to " << hi << ": " << ::testing::PrintToString(t.xl);
        for (const std::size_t k : in) {
            // The line there by distance, continued from the row below it
            // as the line data continue from the configuration before.
            (void)lstest::by_distance(line, t.xl[k - 1]);
            const lstest::ByDistance d = lstest::by_distance(line, t.xl[k], 1);
            ASSERT_EQ(d.ierr, 0) << t.xl[k] << " m\n" << d.printed;
            EXPECT_NEAR(d.ttop, t.te[k], 1.0e-3f * t.te[k]) << t.xl[k] << " m";
            EXPECT_NEAR(d.th, t.tx[k], 1.0e-3f * t.te[k]) << t.xl[k] << " m";
        }
        // The look-up at a quarter, the middle and three quarters of every
        // gap from LO to HI against the line there.
        for (std::size_t k = 0; k + 1 < n && t.xl[k] < hi - 0.01f; ++k) {
            if (t.xl[k] < lo - 0.01f) continue;
            for (const float at : {0.25f, 0.5f, 0.75f}) {
                const float x = t.xl[k] + at * (t.xl[k + 1] - t.xl[k]);
                const float own = tension_after(line, t.xl[k], x);
                EXPECT_NEAR(lstest::look_up(t.xl, t.te, x), own, 0.005f * own) << x << " m";
            }
        }
    }
}

// 145 degrees off the current: the path on the force stalls in the gap
// above 1225 m, whose three rows are found by distance.
INSTANTIATE_TEST_SUITE_P(Lines, StalledRows, ::testing::Values(Case{145.0f, {1225.6708f, 1420.73f}, 0}));

}  // namespace

}  // namespace stalled_rows_test
