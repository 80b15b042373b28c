// A line with two buoys that rests on the seabed in three places, on a
// seabed falling 5 degrees, friction 0 (data/two_touchdowns_start.dat).
// Below 257.365 kN, the tension at which the line hangs straight down from
// the fairlead to the anchor's depth, the shot from the fairlead does not
// converge with one contact, and the solve of the line resting on the
// seabed in several places started from a seabed deeper under the fairlead
// than the line reaches: no configuration was found below that tension,
// and the table started there (658.24 m), 100 m of span and 2.9 % of
// tension above the slack end of its branch.  The table's first row is held
// against the least state of the branch as the independent catenary
// (indep_catenary.hpp) finds it, and distances below the old start against
// the line by distance and the independent catenary.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace two_touchdowns_start_test {

using namespace linestatics;
using lstest::Table;

using lstest::height;
using lstest::least_tension;
using lstest::seabed;

// The first row stands at the slack end of the branch: within a thousandth
// of the independent catenary's least tension (the table starts a
// thousandth above the end; it started 2.9 % above, and then 0.16 % above,
// a thousandth above where the shots stop, the line leaving its fairlead
// within a milliradian of the vertical, 0.06 % short of the end), and
// it is the independent catenary's configuration at its span, resting on
// the seabed in three places.  The table rises, by grid and as the system
// holds it.
TEST(TwoTouchdownsStart, FirstRowIsTheLeastStateOfTheBranch) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/two_touchdowns_start.dat"), "");
    const LineDefinition line = line_definition(1);
    Table grid, t;
    ASSERT_NO_FATAL_FAILURE(lstest::grid_and_held(line, grid, t));
    EXPECT_EQ(t.xl[0], grid.xl[0]);
    const double least = least_tension(line);
    ASSERT_TRUE(std::isfinite(least));
    EXPECT_GE(t.te[0], 0.99999 * least);
    EXPECT_LE(t.te[0], least * (1.0 + 1e-3)) << "independent least " << least << " N";
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(lstest::indep_pieces(line), seabed(line), t.xl[0], height(line), s))
        << "no independent configuration at the first row's " << t.xl[0] << " m";
    EXPECT_NEAR(t.te[0], s.tension(), 5e-5 * s.tension()) << "at " << t.xl[0] << " m";
    EXPECT_NEAR(t.tx[0], s.h, 5e-3 * s.tension()) << "at " << t.xl[0] << " m";
    EXPECT_EQ(s.stretches.size(), 3u) << indep::describe(s);
    lstest::expect_rows_rise(grid);
    lstest::expect_rows_rise(t);
}

// Distances between the first row and the old start (658.24 m) are found
// by distance, each at the independent catenary's tension.
TEST(TwoTouchdownsStart, DistancesBelowTheOldStartAreFound) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/two_touchdowns_start.dat"), "");
    const LineDefinition line = line_definition(1);
    lstest::expect_found_by_distance(line, {570.0f, 600.0f, 630.0f, 650.0f});
}

}  // namespace two_touchdowns_start_test
