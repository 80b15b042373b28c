// A line with a floating section on a seabed falling 5 degrees, friction 1
// (data/buoyant_section_start.dat): along the slack end of its branch the
// rope lies on the seabed and the span grows by hundreds of metres within a
// thousandth of the fairlead tension.  Its catenary table had started a
// thousandth above the branch's end, at 544.44 m and 213.6 kN, while the
// line by distance lies there from 305 m at 213.38 kN: 240 m of the branch
// missed.  The table's first row is held against the line's least state as
// the line by distance (LICON1's distance mode, as the line data ask for
// it) and the independent catenary (indep_catenary.hpp) find it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace buoyant_section_start_test {

using namespace linestatics;
using lstest::Table;

namespace {

using lstest::height;
using lstest::least_tension;
using lstest::seabed;


// The first row stands at the slack end of the branch: its tension within
// two ten-thousandths of the least that the line by distance (scanned in
// 5 m from 200 m up to the first row) and the independent catenary find,
// and its span within a tenth of the line's length (115 m) of the shortest
// span at which the line by distance finds the line at its anchor's depth
// (a thousandth of the tension spans 240 m here).  The first
// row is itself the independent catenary's configuration at its span, and
// the table rises.
TEST(BuoyantSectionStart, FirstRowIsTheLeastStateOfTheBranch) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/buoyant_section_start.dat"), "");
    const LineDefinition line = line_definition(1);
    Table grid, t;
    ASSERT_NO_FATAL_FAILURE(lstest::grid_and_held(line, grid, t));
    ASSERT_EQ(t.xl[0], grid.xl[0]);
    float length = 0.0f;
    for (const SegmentDefinition& g : line.segments) length += g.sleng;
    float shortest = 0.0f, least = std::numeric_limits<float>::infinity();
    for (float X = 200.0f; X <= t.xl[0]; X += 5.0f) {
        const lstest::ByDistance d = lstest::by_distance(line, X);
        if (d.ierr < 0 || std::fabs(d.nz.front() - line.x3ganc) > 0.05f) continue;
        if (shortest == 0.0f) shortest = X;
        least = std::min(least, d.in_plane());
    }
    ASSERT_GT(shortest, 0.0f) << "the line by distance found nowhere below the first row at " << t.xl[0] << " m";
    const double indep_least = least_tension(line);
    ASSERT_TRUE(std::isfinite(indep_least));
    EXPECT_LE(t.xl[0] - shortest, 0.1f * length)
        << "first row at " << t.xl[0] << " m, the line by distance from " << shortest << " m";
    EXPECT_LE(t.te[0], least * (1.0f + 2e-4f)) << "least by distance " << least;
    EXPECT_GE(t.te[0], 0.99999 * indep_least);
    EXPECT_LE(t.te[0], indep_least * (1.0 + 2e-4)) << "independent least " << indep_least;
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(lstest::indep_pieces(line), seabed(line), t.xl[0], height(line), s));
    EXPECT_NEAR(t.te[0], s.tension(), 5e-5 * s.tension()) << "at " << t.xl[0] << " m";
    lstest::expect_rows_rise(t);
}

}  // namespace

}  // namespace buoyant_section_start_test
