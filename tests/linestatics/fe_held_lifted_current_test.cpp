// Lines that a floating rope lifts, lying on a seabed whose friction holds
// them against a current, by the element method: the drag of a current of
// 0.5 to 0.8 m/s on the grounded chain is a few newtons a metre, where the
// friction holds hundreds, so the current does not carry what lies on the
// seabed, and the slack end of such a line spans hundreds of metres within a
// thousandth of its tension, as in still water.  In still water the table
// of such a line is sought by distance below its first row, where the
// solutions on the force stop short of the end of its branch; under a
// current it was not, and its table started above configurations that the
// element method finds by distance, more than one catenary table step above
// the catenary table's first row:
// - chain 300 m, floating rope 400 m, wire 400 m, chain 50 m in 500 m of
//   water, seabed falling 5 degrees, friction 1 (data/
//   buoyant_section_start.dat), the current 0.8 m/s along the line towards
//   the fairlead: its table started at 794.69 m and 219.84 kN, 25.3 m (1.21
//   steps) above the catenary's 769.40 m, where the line by distance lies
//   at 218.6 kN 20 m lower;
// - chain 250 m, a 50 kN clump, rope 300 m, wire 300 m, chain 30 m in 300 m
//   of water, seabed falling 3 degrees, friction 0.3 (data/
//   floating_lines.dat, line 3), the current 0.5 m/s across the line: at
//   1474.71 m and 252.06 kN, 48 m (1.94 steps) above the catenary's
//   1426.66 m, where the line by distance lies at 251.81 kN.
// The second method is the catenary table; the element method by distance
// (from its straight start, as the line data ask for it) is the check that
// no configuration lies below the first row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"

namespace fe_held_lifted_current_test {

using namespace linestatics;
using lstest::Table;

namespace {

struct HeldCase {
    const char* file;
    int line;
    float speed, off;  // m/s, degrees off the line's plane (0: towards the anchor)
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const HeldCase& c) { return os << c.name; }

// The line of the case under its current, by the method LINPTY.
LineDefinition line_of(const HeldCase& c, int linpty) {
    EXPECT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/" + c.file), "");
    LineDefinition line = line_definition(c.line);
    line.current = lstest::current_off(c.speed, c.off);
    line.linpty = linpty;
    return line;
}

class HeldLiftedLine : public testing::TestWithParam<HeldCase> {};

// The element table, as the system's initialisation makes it, rises and
// starts within one catenary table step (the distance between the catenary
// table's first two rows) of the catenary table's first row, or below it
// at the same tension within a thousandth, the seabed's
// friction holding the grounded line (no word of it dragged).  The line data
// by distance find the line at the first row's tension (0.2 %), and 10, 20
// and 40 m below the first row find no configuration of the line 0.2 % or
// more below that tension (the table starts at the end of the branch, not
// above configurations of the line).
TEST_P(HeldLiftedLine, TableStartsWhereTheCatenarysDoes) {
    const LineDefinition line = line_of(GetParam(), 3);
    ASSERT_TRUE(LICON2_held(line));
    const Table t = lstest::tabulate_held(line);
    ASSERT_EQ(t.istat, 0) << t.printed;
    ASSERT_GE(t.xl.size(), 3u);
    lstest::expect_rows_rise(t);
    EXPECT_EQ(t.printed.find("WARNING 14 from LICHA2"), std::string::npos) << t.printed;
    const Table c = lstest::tabulate_held(line_of(GetParam(), 2));
    ASSERT_EQ(c.istat, 0) << c.printed;
    ASSERT_GE(c.xl.size(), 2u);
    const float step = c.xl[1] - c.xl[0];
    // More than a step below the catenary's first row only where that row
    // stands within a thousandth of the tension of the catenary branch's
    // end, the slack end spanning tens of metres at almost one tension (the
    // clumped rope across the current: the catenary's table starts at its
    // row at 1461.55 m and 251.699 kN, its branch ending 35 m lower): the
    // first rows' tensions then agree within that thousandth.
    if (t.xl[0] < c.xl[0] - step)
        EXPECT_NEAR(t.te[0], c.te[0], 1e-3f * c.te[0])
            << "element " << t.xl[0] << " m, catenary " << c.xl[0] << " m";
    else
        EXPECT_NEAR(t.xl[0], c.xl[0], step) << "element " << t.xl[0] << " m, catenary " << c.xl[0] << " m";
    const LineDefinition element = line_of(GetParam(), 3);
    const lstest::ByDistance d = lstest::by_distance(element, t.xl[0]);
    ASSERT_EQ(d.ierr, 0) << d.printed;
    EXPECT_NEAR(d.ttop, t.te[0], 2e-3f * t.te[0]);
    int found = 0;
    for (const float below : {10.0f, 20.0f, 40.0f}) {
        const lstest::ByDistance b = lstest::by_distance(element, t.xl[0] - below);
        if (b.ierr != 0 || std::fabs(b.nx[0] - (t.xl[0] - below)) > 0.05f || !(b.th > 0.0f) ||
            !LICON2_on_line(element, b.nodes))
            continue;
        ++found;
        EXPECT_GT(b.ttop, 0.998f * t.te[0])
            << below << " m below the first row at " << t.xl[0] << " m, " << t.te[0] / 1000.0f << " kN";
        std::printf("%s: %.0f m below the first row (%.2f m, %.3f kN): %.3f kN, H %.3f kN\n", GetParam().name, below,
                    t.xl[0], t.te[0] / 1000.0f, b.ttop / 1000.0f, b.th / 1000.0f);
    }
    std::printf("%s: element %.2f m %.3f kN, catenary %.2f m %.3f kN, step %.2f m; %d below\n", GetParam().name,
                t.xl[0], t.te[0] / 1000.0f, c.xl[0], c.te[0] / 1000.0f, step, found);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HeldLiftedLine,
    testing::Values(HeldCase{"buoyant_section_start.dat", 1, 0.8f, 180.0f, "rope_on_falling_seabed_along"},
                    HeldCase{"floating_lines.dat", 3, 0.5f, 90.0f, "clumped_rope_on_falling_seabed_across"}),
    [](const testing::TestParamInfo<HeldCase>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace fe_held_lifted_current_test
