// A line with two buoys that rests on the seabed in three places, on a
// seabed rising 2 degrees towards the fairlead, friction 0
// (data/two_touchdowns_rising_start.dat).  Below 327.8 kN the solve of the
// line resting on the seabed in several places found nothing: walked from
// the fairlead at the last configuration's angle, the line touched down
// above the 80 kN buoy, and the stretch laid there, started at nothing,
// left the line lifting off at once and hanging clear of the seabed all the
// way down (its end 333 m above the anchor's depth), where the search gave
// up.  The table started at 1042.66 m and 327.8 kN, with 110.6 kN at the
// anchor: 200 m of span above the end of its branch, where the anchor's
// tension vanishes (236.6 kN at 835.6 m by the independent catenary,
// indep_catenary.hpp; below it the catenary holds no state, the grounded
// chain at the anchor slack on the slope).  The first row is held against
// that end, and distances below the old start against the line by distance
// and the independent catenary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace two_touchdowns_rising_start_test {

using namespace linestatics;
using lstest::Table;

namespace {

using lstest::height;
using lstest::seabed;

// The fairlead tension of the independent catenary where the anchor's
// tension vanishes: the first span's horizontal force scanned up in steps of
// 2 % to the first configuration that pulls at the anchor, then bisected
// between it and the one before (236.6 kN at 835.6 m).  NaN where the scan
// finds none.
double anchor_slack_tension(const LineDefinition& line) {
    const std::vector<indep::Piece> p = lstest::indep_pieces(line);
    const double wt = indep::detail::weight_scale(p);
    const auto pulls = [&](double h1, indep::Shape& s) {
        return indep::solve_at_force(p, seabed(line), h1, height(line), s) && s.tanchor > 0.0;
    };
    indep::Shape s;
    double lo = 1e-7 * wt, hi = lo;
    while (hi < 0.2 * wt && !pulls(hi, s)) {
        lo = hi;
        hi *= 1.02;
    }
    if (!pulls(hi, s)) return std::nan("");
    for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (lo + hi);
        (pulls(mid, s) ? hi : lo) = mid;
    }
    if (!indep::solve_at_force(p, seabed(line), hi, height(line), s)) return std::nan("");
    return s.tension();
}

}  // namespace

// The first row stands at the end of the branch: within two thousandths
// above the tension where the independent catenary's anchor goes slack (the
// table starts a thousandth above the end the shots reach; it started 38 %
// above), and it is the independent catenary's configuration at its span,
// resting on the seabed in three places with the anchor's small pull.  The
// table rises, by grid and as the system holds it.
TEST(TwoTouchdownsRisingStart, FirstRowIsTheEndOfTheBranch) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/two_touchdowns_rising_start.dat"), "");
    const LineDefinition line = line_definition(1);
    Table grid, t;
    ASSERT_NO_FATAL_FAILURE(lstest::grid_and_held(line, grid, t));
    EXPECT_EQ(t.xl[0], grid.xl[0]);
    const double end = anchor_slack_tension(line);
    ASSERT_TRUE(std::isfinite(end));
    EXPECT_GE(t.te[0], 0.99999 * end);
    EXPECT_LE(t.te[0], end * (1.0 + 2e-3)) << "independent end " << end << " N";
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(lstest::indep_pieces(line), seabed(line), t.xl[0], height(line), s))
        << "no independent configuration at the first row's " << t.xl[0] << " m";
    EXPECT_NEAR(t.te[0], s.tension(), 5e-5 * s.tension()) << "at " << t.xl[0] << " m";
    EXPECT_NEAR(t.tx[0], s.h, 5e-3 * s.tension()) << "at " << t.xl[0] << " m";
    EXPECT_NEAR(t.ta[0], s.tanchor, 1e-3 * s.tension()) << "at " << t.xl[0] << " m";
    EXPECT_EQ(s.stretches.size(), 3u) << indep::describe(s);
    lstest::expect_rows_rise(grid);
    lstest::expect_rows_rise(t);
}

// Distances between the first row and the old start (1042.66 m) are found
// by distance, each at the independent catenary's tension.
TEST(TwoTouchdownsRisingStart, DistancesBelowTheOldStartAreFound) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/two_touchdowns_rising_start.dat"), "");
    const LineDefinition line = line_definition(1);
    lstest::expect_found_by_distance(line, {850.0f, 900.0f, 960.0f, 1000.0f, 1030.0f});
}

}  // namespace two_touchdowns_rising_start_test
