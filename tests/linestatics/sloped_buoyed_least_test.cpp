// The catenary tables of the buoyed chain-wire-chain lines of
// data/sloped_buoyed_lines.dat as the file gives them (a seabed rising 5
// degrees towards the fairlead, friction 1) start at the least state of
// their line's branch: the first row within a thousandth of the least
// tension the independent catenary (indep_catenary.hpp) finds on the line,
// as docs/system-file.md says a table starts.
//
// Lines 1 and 5 (a 150 kN and an 80 kN buoy at the chain-wire joint) start
// 0.099 % and 0.098 % above it; lines 3 and 4 (300 and 600 kN between the
// wire's halves) 0.090 % and 0.097 %: the shots below their first rows lift
// the line 140-160 m above the water surface, where the first rows lie
// already, and the walk down the branch goes on past the surface (it
// stopped there, and they started 3.5 % and 30.0 % above the least
// tension).  Lines 2 and 6 (300 and 600 kN at the joint) 0.100 %: below
// 183 kN they rest on the seabed on both sides of the buoy, and the shot
// from their own fairlead angle began its search for a line resting more
// than once on a seabed 23 m below theirs, where it found none.  That
// search now raises its seabed on a rising slope as on a falling one: they
// start at 178.424 kN (696 m), where their first rows lay 3.0 % and 3.6 %
// above the least tension (763 and 761 m; line 6's was not found again by
// distance).  So too data/lifted_lines.dat line 3, a 1000 kN buoy on a
// seabed rising 2 degrees (0.120 -> 0.100 %), and two clumps on a seabed
// rising 10 degrees (bench/data/two_clumps_plus10.dat: 0.61 % above it at
// 920 m, now 0.099 % at 865 m; its table takes seconds and is left out
// here).  The lines with a floating segment on rising seabeds keep their
// starts (first_row_branch_test.cpp).  Each first row is found again by the
// line data at its distance.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"

namespace sloped_buoyed_least_test {

using namespace linestatics;

void expect_first_row_at_least(const std::string& file, int il) {
    ASSERT_EQ(lstest::read_system_file(file), "");
    const LineDefinition line = line_definition(il);
    ASSERT_EQ(line.linpty, 2);
    const lstest::Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    ASSERT_FALSE(t.te.empty());
    const double least = lstest::least_tension(line);
    ASSERT_TRUE(std::isfinite(least));
    EXPECT_GE(t.te[0], 0.99999 * least);
    // (A thousandth above the end of the branch, and the float of the
    // table's tension.)
    EXPECT_LE(t.te[0], least * (1.0 + 1.0e-3) * (1.0 + 1.0e-5))
        << "first row " << t.te[0] << " N, independent least " << least << " N";
    // And the line data at its distance find the first row again.
    const lstest::ByDistance d = lstest::by_distance(line, t.xl[0]);
    ASSERT_GE(d.ierr, 0) << d.printed;
    EXPECT_NEAR(d.in_plane(), t.te[0], 0.005f * t.te[0]);
}

struct Case {
    const char* name;
    const char* file;  // from the tests' folder
    int line;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SlopedBuoyedLeast : public ::testing::TestWithParam<Case> {};

TEST_P(SlopedBuoyedLeast, FirstRowIsWithinAThousandthOfTheLeastTension) {
    expect_first_row_at_least(std::string(TEST_SOURCE_DIR) + "/" + GetParam().file, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Lines, SlopedBuoyedLeast,
                         ::testing::Values(Case{"line1", "data/sloped_buoyed_lines.dat", 1},
                                           Case{"line2", "data/sloped_buoyed_lines.dat", 2},
                                           Case{"line3", "data/sloped_buoyed_lines.dat", 3},
                                           Case{"line4", "data/sloped_buoyed_lines.dat", 4},
                                           Case{"line5", "data/sloped_buoyed_lines.dat", 5},
                                           Case{"line6", "data/sloped_buoyed_lines.dat", 6},
                                           Case{"buoy_rising_2", "data/lifted_lines.dat", 3}),
                         [](const auto& i) { return std::string(i.param.name); });

// By the element method lines 2 and 6 start at that least tension too (the
// elements' line lies within 0.02 % of the independent catenary's there):
// their lowest rows on the force had no configuration stretched from the
// anchor, and their tables started where the rows rise, at 718.81 m and
// 179.9 kN (0.93 % above it), where the elements by distance find the line
// 36 m lower at 178.3 kN; now they start there, within one catenary table
// step of the catenary table's first row, and the element method by
// distance finds the line no lower in tension over the 50 m below it.
TEST(SlopedBuoyedElementStart, StartsAtTheLeastTension) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/sloped_buoyed_lines.dat"), "");
    for (const int il : {2, 6}) {
        SCOPED_TRACE(testing::Message() << "line " << il);
        LineDefinition line = line_definition(il);
        const double least = lstest::least_tension(line);
        ASSERT_TRUE(std::isfinite(least));
        line.linpty = 3;
        const lstest::Table t = lstest::tabulate_held(line);
        ASSERT_GE(t.istat, 0) << t.printed;
        ASSERT_GE(t.te.size(), 2u);
        EXPECT_NEAR(t.te[0], least, 2.0e-3 * least) << "first row at " << t.xl[0] << " m";
        for (float below = 10.0f; below <= 50.0f; below += 10.0f) {
            const lstest::ByDistance d = lstest::by_distance(line, t.xl[0] - below);
            if (d.ierr < 0) continue;
            EXPECT_GT(d.ttop, (1.0f - 2.0e-3f) * t.te[0]) << below << " m below the first row";
        }
    }
}

}  // namespace sloped_buoyed_least_test
