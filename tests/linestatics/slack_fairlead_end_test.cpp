// Where the catenary table of a lifted line starts when its configurations
// end with the fairlead no longer pulling: the walk down the line's branch
// stops at the first step that meets the line slack at its fairlead, without
// the further steps it tries where a shot may have missed the line.  The
// table must then start where nothing pulling lies below it.
//
// The lines: the example system of tests/app/weak_buoy_run (chain 700 m,
// wire 950 m with a 10 kN buoy at its lower end, chain 150 m; a seabed
// falling 5 degrees towards the fairlead, 300 m deep, friction 1), its lines
// 7 to 9 (130, 135 and 140 degrees off a current of 0.8 m/s), which the
// current carries towards their fairleads: their horizontal force at the
// fairlead goes through nothing as the tension falls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/catenary/catenary.hpp"

using namespace linestatics;

namespace {

constexpr int kRows = 30;

struct SlackCase {
    int line;
    float off_current_deg;  // the line's direction less the current's
    const char* name;
};

// Line IL of the example system in the current of 0.8 m/s.
LineDefinition line_in_current(const SlackCase& c) {
    return lstest::weak_buoy_line_in_current(c.line, c.off_current_deg, 0.8f);
}

class SlackFairleadEnd : public ::testing::TestWithParam<SlackCase> {};

// The first row lies at the slack end (its horizontal force a small share
// of its tension), and at tensions down to two table steps below it no
// shot, from the first row's angle or from the chord, finds a configuration
// spanning less whose fairlead pulls and that is found again from its own
// angle: nothing the skipped steps could have found.
TEST_P(SlackFairleadEnd, NothingPullsBelowTheFirstRow) {
    const LineDefinition line = line_in_current(GetParam());
    const lstest::Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    const float t0 = std::hypot(t.tx[0], t.tz[0]);
    const float a0 = std::atan2(t.tx[0], t.tz[0]);
    EXPECT_GT(t.tx[0], 0.0f);
    EXPECT_LT(t.tx[0], 5.0e-3f * t0) << "the first row lies above the slack end";
    const float step = (line.tmax - t0) / static_cast<float>((kRows - 1) * (kRows - 1));
    int pushing = 0;
    for (int k = 1; k <= 8; ++k) {
        const float tt = t0 - 0.25f * static_cast<float>(k) * step;
        for (const int idefa : {1, 0}) {
            const lstest::ByTension s = lstest::by_tension(line, tt, {.idefa = idefa, .atop = a0});
            if (s.ierr < 0 || !(s.x > 0.0f && s.x < t.xl[0])) continue;
            if (!(s.th > 0.0f)) {
                ++pushing;
                continue;
            }
            const lstest::ByTension again =
                lstest::by_tension(line, std::hypot(s.th, s.tv), {.idefa = 1, .atop = std::atan2(s.th, s.tv)});
            EXPECT_LT(again.ierr, 0) << "a configuration pulling at " << tt << " N, " << s.x << " m, below the first row ("
                                     << t0 << " N, " << t.xl[0] << " m)";
        }
    }
    // The slack configurations the walk met lie below the first row.
    EXPECT_GT(pushing, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, SlackFairleadEnd,
                         ::testing::Values(SlackCase{7, 130.0f, "off_130"}, SlackCase{8, 135.0f, "off_135"},
                                           SlackCase{9, 140.0f, "off_140"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
