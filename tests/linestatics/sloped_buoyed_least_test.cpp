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
// tension).  Lines 2 and 6 (300 and 600 kN at the joint) do not yet (the
// test of them is disabled and holds what is to be found): their first rows
// lie 3.0 % and 3.6 % above it (183.585 kN against 178.246 kN, 184.743
// against 178.246).  The walk down the branch from the first row stops at
// once: the configurations below it rest on the seabed twice, and the shot
// from the chord finds them (180.68 kN, 734.7 m, 566 m on the seabed) but
// the shot from their own fairlead angle does not (the search of a line
// resting more than once starts on a seabed 23 m below theirs, where it
// finds none), so the walk takes them as none; raising that seabed as on a
// falling one finds them (the tables then start at 178.424 kN, +0.100 %)
// but puts the first rows of floating ropes on rising seabeds on another
// branch (FirstRowBranch).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"

namespace sloped_buoyed_least_test {

using namespace linestatics;

void expect_first_row_at_least(int il) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/sloped_buoyed_lines.dat"), "");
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
}

class SlopedBuoyedLeast : public ::testing::TestWithParam<int> {};

TEST_P(SlopedBuoyedLeast, FirstRowIsWithinAThousandthOfTheLeastTension) { expect_first_row_at_least(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Lines, SlopedBuoyedLeast, ::testing::Values(1, 3, 4, 5),
                         [](const auto& i) { return "line" + std::to_string(i.param); });

class SlopedBuoyedLeastNotYet : public ::testing::TestWithParam<int> {};

TEST_P(SlopedBuoyedLeastNotYet, DISABLED_FirstRowIsWithinAThousandthOfTheLeastTension) {
    expect_first_row_at_least(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lines, SlopedBuoyedLeastNotYet, ::testing::Values(2, 6),
                         [](const auto& i) { return "line" + std::to_string(i.param); });

}  // namespace sloped_buoyed_least_test
