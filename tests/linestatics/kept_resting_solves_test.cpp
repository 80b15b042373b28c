// The solves of lines resting on the seabed more than once are kept for the
// run and given again where a later one reads the same: a line's table made
// after another line's must be the table made afresh, to the bit, whether
// the solves of the first line serve it (its mirror across a current along
// the vessel) or not (another friction, another current).
//
// The lines: line 1 of the example system of tests/app/weak_buoy_run (chain
// 700 m, wire 950 m with a 10 kN buoy at its lower end, chain 150 m; a
// seabed falling 5 degrees towards the fairlead, 300 m deep, friction 1),
// 40 degrees off a current of 0.8 m/s, whose table rests the line on the
// seabed in two places near its start.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/catenary/catenary.hpp"

using namespace linestatics;

namespace kept_resting_solves_test {

constexpr int kRows = 30;  // the line's own number of points

// Line 1 of the example system, OFF degrees off a current of SPEED m/s,
// with the seabed friction FRIC.
LineDefinition line_in_current(float off_deg, float speed, float fric) {
    LineDefinition line = lstest::weak_buoy_line_in_current(1, off_deg, speed);
    line.fric = fric;
    return line;
}

// The solves kept so far, forgotten.
void forget_kept_solves() {
    cat::g_catenary.resting.clear();
    cat::g_catenary.resting_count = 0;
    cat::g_catenary.resting_words = 0;
}

// Whether two tables are the same to the bit, and what they printed.
void expect_same(const lstest::Table& a, const lstest::Table& b) {
    EXPECT_EQ(a.istat, b.istat);
    EXPECT_EQ(a.printed, b.printed);
    const std::vector<float> lstest::Table::* columns[] = {&lstest::Table::xl, &lstest::Table::te, &lstest::Table::tx,
                                                          &lstest::Table::ty, &lstest::Table::tz, &lstest::Table::su,
                                                          &lstest::Table::ta, &lstest::Table::aux};
    for (const auto column : columns)
        for (std::size_t k = 0; k < (a.*column).size(); ++k)
            EXPECT_EQ(std::bit_cast<std::uint32_t>((a.*column)[k]), std::bit_cast<std::uint32_t>((b.*column)[k]))
                << "row " << k + 1 << ": " << (a.*column)[k] << " against " << (b.*column)[k];
}

struct Case {
    const char* name;
    float off_deg, speed, fric;  // the second line
    bool served;                 // whether the first line's solves serve it
};

// The solves the first line's table made (40 degrees off the current of
// 0.8 m/s, friction 1), made once.
struct First {
    lstest::Table table;
    decltype(cat::g_catenary.resting) kept;
    std::size_t made = 0, words = 0;
};
const First& first_line() {
    static const First first = [] {
        const LineDefinition one = line_in_current(40.0f, 0.8f, 1.0f);
        forget_kept_solves();
        First f;
        f.table = lstest::tabulate(one, kRows);
        f.kept = cat::g_catenary.resting;
        f.made = cat::g_catenary.resting_count;
        f.words = cat::g_catenary.resting_words;
        return f;
    }();
    return first;
}

class KeptRestingSolves : public ::testing::TestWithParam<Case> {};

TEST_P(KeptRestingSolves, ATableAfterAnotherIsTheTableMadeAfresh) {
    const Case& c = GetParam();
    const First& first = first_line();
    ASSERT_GE(first.table.istat, 0) << first.table.printed;
    ASSERT_GT(first.made, 0u) << "the table rests the line on the seabed more than once";
    // (The line read before the solves are put back: a new run forgets what
    // was kept.)
    const LineDefinition second = line_in_current(c.off_deg, c.speed, c.fric);
    cat::g_catenary.resting = first.kept;
    cat::g_catenary.resting_count = first.made;
    cat::g_catenary.resting_words = first.words;
    const lstest::Table after = lstest::tabulate(second, kRows);
    const std::size_t made_after = cat::g_catenary.resting_count - first.made;
    forget_kept_solves();
    const lstest::Table afresh = lstest::tabulate(second, kRows);
    ASSERT_GE(afresh.istat, 0) << afresh.printed;
    expect_same(after, afresh);
    if (c.served)
        EXPECT_EQ(made_after, 0u) << "the mirror line's solves were made again";
    else
        EXPECT_EQ(made_after, cat::g_catenary.resting_count) << "a solve of the first line served another line";
}

INSTANTIATE_TEST_SUITE_P(Lines, KeptRestingSolves,
                         ::testing::Values(Case{"mirror", -40.0f, 0.8f, 1.0f, true},
                                           Case{"other_friction", 40.0f, 0.8f, 0.5f, false},
                                           Case{"mirror_other_current", -40.0f, 1.0f, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace kept_resting_solves_test
