// A seabed that rises towards the fairlead passes the fairlead's depth at
// (anchor depth − fairlead depth) / tan(angle) from the anchor; beyond that
// distance the fairlead would lie below it.  A table that reaches that far
// ends short of it, by either method, and says where; a line whose every
// configuration lies beyond it is refused before any is computed (the
// whole runs of test_fairlead_below_seabed_run.cpp show the messages).
//
// The line: one chain of 1600 m (84 mm, EA 6.03e5 kN, 1.2 kN/m in water,
// 40 elements), anchor 300 m deep, fairlead 20 m, no friction, the seabed
// rising 10 degrees: the fairlead reaches the seabed's depth 1587.96 m from
// the anchor, where the chain lying up the slope is stretched by some
// 4800 kN, below the table's 6000 kN.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "tests/support/scripted_port.hpp"

namespace seabed_above_fairlead_test {

using namespace linestatics;

namespace {

constexpr int kRows = 20;
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

struct Table {
    std::vector<float> xl, te, tx, ty, tz, su, ta, aux;
    int istat = 0;
    std::string listing;
};

// The chain of LENGTH m on a seabed rising DEG degrees by METHOD (2 or 3).
LineDefinition chain_line(int method, float length, float deg) {
    lstest::clear_model();
    LICON2_reset();
    lstest::Seg s;
    s.length = length;
    s.nel = 40;
    s.dia = 0.084f;
    s.ea = 6.03e8f;
    s.uwiw = 1200.0f;
    lstest::define_characteristic(1, 1, {s}, 1, 0.0f, deg * kDeg, method, kRows, 1, 20.0f, 300.0f, 6.0e6f);
    lstest::define_line(1, 1);
    return line_definition(1);
}

Table tabulate(const LineDefinition& line) {
    Table t;
    for (auto* c : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta}) c->assign(kRows, 0.0f);
    t.aux.assign(40, 0.0f);
    testsupport::ScriptedPort user;
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testing::internal::CaptureStdout();
    if (line.linpty == 2)
        LICHA1(line, 0.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, units, user, t.istat);
    else
        LICHA2(line, 280.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, user, t.istat);
    t.listing = lstest::captured();
    return t;
}

class TableEndsBelowSeabed : public ::testing::TestWithParam<int> {};

// The table is built, rises and ends within 0.2 % short of 1587.96 m, where
// the fairlead reaches the seabed, with a warning that names the line, the
// angle, that distance and the last row; at that row's horizontal force the
// independent chain (indep_catenary.hpp) has the row's distance (0.2 %) and
// tension (1 %).
TEST_P(TableEndsBelowSeabed, AtTheDistanceWhereTheFairleadReachesTheSeabed) {
    const int method = GetParam();
    const LineDefinition line = chain_line(method, 1600.0f, 10.0f);
    const Table t = tabulate(line);
    ASSERT_GE(t.istat, 0) << t.listing;
    const double limit = 280.0 / std::tan(10.0 * std::numbers::pi / 180.0);
    ASSERT_NEAR(limit, 1587.96, 0.01);
    for (std::size_t i = 1; i < kRows; ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
    }
    EXPECT_LT(t.xl[kRows - 1], limit);
    EXPECT_GT(t.xl[kRows - 1], 0.998 * limit);
    EXPECT_LT(t.te[kRows - 1], 6.0e6f);
    const std::string head = method == 2 ? " ********** WARNING  9 from LICHA1 ************\n"
                                         : " ********** WARNING 11 from LICHA2 ************\n";
    const std::string text = head +
                             " Line  1: the seabed rises 10.00 deg towards the fairlead, which lies below it\n"
                             " beyond   1587.96 m from the anchor: the table ends before,\n"
                             " at";
    const auto at = t.listing.find(text);
    ASSERT_NE(at, std::string::npos) << t.listing;
    char last[80];
    std::snprintf(last, sizeof last, " at%10.2f m and the tension%9.1f kN\n", t.xl[kRows - 1],
                  t.te[kRows - 1] / 1000.0f);
    EXPECT_EQ(t.listing.substr(at + text.size() - 3, std::string(last).size()), last);
    const indep::Piece chain{1600.0, 1200.0, 6.03e8, {}, 0.0};
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_force({chain}, {10.0 * std::numbers::pi / 180.0, 0.0, 300.0}, t.tx[kRows - 1], 280.0, s));
    EXPECT_NEAR(t.xl[kRows - 1], s.x, 0.002 * s.x);
    EXPECT_NEAR(t.te[kRows - 1], s.tension(), 0.01 * s.tension());
}

INSTANTIATE_TEST_SUITE_P(Methods, TableEndsBelowSeabed, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 2 ? "catenary" : "element");
                         });

// The same chain 20 m longer reaches the fairlead's depth lying on the
// seabed (1612.5 m up the slope): no configuration keeps the fairlead above
// the seabed, and both methods refuse it before computing one.
TEST(TableEndsBelowSeabed, ALineLongerThanTheSeabedUpToTheFairleadIsRefused) {
    for (const int method : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        const LineDefinition line = chain_line(method, 1620.0f, 10.0f);
        const Table t = tabulate(line);
        EXPECT_EQ(t.istat, -1);
        EXPECT_NE(t.listing.find(" at every distance beyond   1587.96 m from the anchor (fairlead   20.00 m deep):\n"
                                 " the line,   1620.0 m long, reaches its depth lying on the seabed\n"),
                  std::string::npos)
            << t.listing;
        EXPECT_EQ(t.listing.find("DORVAK finite elements computation"), std::string::npos);
    }
}

}  // namespace

}  // namespace seabed_above_fairlead_test
