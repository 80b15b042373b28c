// Floating ropes held down by a clump at their lower end on a seabed rising
// 10 degrees (data/clumped_rope_rising.dat), against the independent
// catenary (indep_catenary.hpp): the chain and the clump rest on the seabed,
// and the rope's lowest 20-30 m with them.
// - the table's rows are the line at their spans, and each is found again by
//   distance at its tension;
// - every distance between the rows is found by distance, at the
//   independent catenary's tension.  From 642.8 to 646.7 m (124.5 to
//   125.9 kN) the clump rests at a kink, the rope arches up from it and the
//   wire below the rope's top lies on the seabed for some 27 m: no shot
//   with one contact reaches the anchor's depth (its depth at the anchor
//   jumps past it as the fairlead angle turns), and the line is found by
//   the search of a line resting on the seabed more than once, whose
//   seabed must start near the anchor's (through the anchor's depth below
//   where the first shot, from the angle of a configuration next to it,
//   ended; the failed shots after it end hundreds of metres off).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"

namespace clumped_rope_rising_test {

using namespace linestatics;
using lstest::Table;

namespace {

LineDefinition read_line(int il) {
    EXPECT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/clumped_rope_rising.dat"), "");
    return line_definition(il);
}

// The tension of the independent catenary at the span X.
double indep_tension(const LineDefinition& line, float X) {
    indep::Shape s;
    if (!indep::solve_at_span(lstest::indep_pieces(line), lstest::seabed(line), X, lstest::height(line), s))
        return std::nan("");
    return s.tension();
}

}  // namespace

class ClumpedRopeRising : public ::testing::TestWithParam<int> {};

TEST_P(ClumpedRopeRising, RowsAreTheLineAndAreFoundAgainByDistance) {
    const LineDefinition line = read_line(GetParam());
    const Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    ASSERT_GE(t.xl.size(), 20u);
    std::size_t compared = 0;
    for (std::size_t k = 0; k < t.xl.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(k + 1) + " at " + std::to_string(t.xl[k]) + " m");
        // (The independent catenary's search by span finds these lines
        // from about 615 to 630 m on.)
        const double want = indep_tension(line, t.xl[k]);
        if (std::isfinite(want)) {
            ++compared;
            EXPECT_NEAR(t.te[k], want, 1e-3 * want);
        }
        const lstest::ByDistance d = lstest::by_distance(line, t.xl[k]);
        ASSERT_GE(d.ierr, 0) << d.printed;
        EXPECT_NEAR(d.in_plane(), t.te[k], 1e-3 * t.te[k]);
    }
    EXPECT_GE(compared + 8, t.xl.size());
}

TEST_P(ClumpedRopeRising, EveryDistanceBetweenTheRowsIsFound) {
    const LineDefinition line = read_line(GetParam());
    const Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    for (std::size_t k = 0; k + 1 < t.xl.size(); ++k) {
        for (const float f : {0.25f, 0.5f, 0.75f}) {
            const float X = t.xl[k] + f * (t.xl[k + 1] - t.xl[k]);
            SCOPED_TRACE("between rows " + std::to_string(k + 1) + " and " + std::to_string(k + 2) + " at " +
                         std::to_string(X) + " m");
            const lstest::ByDistance d = lstest::by_distance(line, X);
            ASSERT_GE(d.ierr, 0) << d.printed;
            EXPECT_NEAR(d.nx.front(), X, 0.005f);
            const double want = indep_tension(line, X);
            if (std::isfinite(want)) {
                EXPECT_NEAR(d.in_plane(), want, 1e-3 * want);
            }
        }
    }
}

// By the element method the same lines' tension falls as their slack end
// is pulled out, down to the least tension the catenary's table starts at
// (its branch's end), and rises from there.  The element table starts at
// that least tension, within 0.2 % of the catenary's first row and one of
// its table steps from it in distance, and the line by distance in its first
// gap is no slacker than its first row.  (Started where its rows rose at
// the table's first step, at 468.28 m and 116.93 kN, the tension fell to
// 116.17 kN at 538 m before it rose: the look-up read it 1.2 % high there.)
TEST_P(ClumpedRopeRising, TheElementTableStartsAtTheLeastTension) {
    const LineDefinition catenary = read_line(GetParam());
    const Table c = lstest::tabulate_held(catenary);
    ASSERT_GE(c.istat, 0) << c.printed;
    ASSERT_GE(c.xl.size(), 2u);
    LineDefinition line = catenary;
    line.linpty = 3;
    const Table t = lstest::tabulate_held(line);
    ASSERT_EQ(t.istat, 0) << t.printed;
    ASSERT_GE(t.xl.size(), 3u);
    EXPECT_NEAR(t.te[0], c.te[0], 2e-3 * c.te[0]);
    EXPECT_LE(std::fabs(t.xl[0] - c.xl[0]), c.xl[1] - c.xl[0]);
    for (const float f : {0.25f, 0.5f, 0.75f}) {
        const float X = t.xl[0] + f * (t.xl[1] - t.xl[0]);
        const lstest::ByDistance d = lstest::by_distance(line, X);
        ASSERT_EQ(d.ierr, 0) << d.printed;
        EXPECT_GE(d.ttop, t.te[0]) << "at " << X << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ClumpedRopeRising, ::testing::Values(1, 2, 3),
                         [](const auto& i) {
                             return std::string(i.param == 1   ? "clump60_friction1"
                                                : i.param == 2 ? "clump60_friction03"
                                                               : "clump100_friction1");
                         });

}  // namespace clumped_rope_rising_test
