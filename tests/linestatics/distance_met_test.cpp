// The line by distance (LICON1's distance mode, as the line data ask for
// it) ends at the distance asked for, to half the centimetre the line data
// print it with: the shooting stops within a centimetre of a distance, and
// where its shots stall within a ten-thousandth of the line's length (or
// the search through the tensions closes its bracket there), and its span
// then lay up to 17 cm off (the README example's line 1 at 1515.05 m
// answered at 1515.22 m, at 1611.24 m at 1611.34 m, at 1837.21 m at
// 1837.20 m).  The configuration is the line's: at the independent
// catenary's tension at its span.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"

namespace distance_met_test {

using namespace linestatics;

struct DistanceCase {
    const char* file;  // under tests/linestatics, or the README example's
    int line;
    float x;           // the distance asked for, m
    float was;         // the distance answered before, m
    const char* name;
};
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

std::string path(const DistanceCase& c) {
    const std::string f(c.file);
    return f == "INFILE.DAT" ? std::string(TEST_SOURCE_DIR) + "/../../examples/INFILE.DAT"
                             : std::string(TEST_SOURCE_DIR) + "/data/" + f;
}

class DistanceMet : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceMet, AtTheDistanceAsked) {
    const DistanceCase& c = GetParam();
    ASSERT_EQ(lstest::read_system_file(path(c)), "");
    const LineDefinition line = line_definition(c.line);
    const lstest::ByDistance d = lstest::by_distance(line, c.x);
    ASSERT_GE(d.ierr, 0) << d.printed;
    // The anchor (node 1) at the distance from the fairlead, as printed.
    EXPECT_NEAR(d.nx.front(), c.x, 0.005f) << "was " << c.was;
    EXPECT_NEAR(d.x, c.x, 0.005f);
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(lstest::indep_pieces(line), lstest::seabed(line), d.nx.front(),
                                     lstest::height(line), s));
    EXPECT_NEAR(d.in_plane(), s.tension(), 1e-3 * s.tension());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DistanceMet,
    ::testing::Values(DistanceCase{"INFILE.DAT", 1, 1837.21f, 1837.204f, "example_line1_1837"},
                      DistanceCase{"INFILE.DAT", 1, 1611.24f, 1611.338f, "example_line1_1611"},
                      DistanceCase{"INFILE.DAT", 1, 1515.05f, 1515.219f, "example_line1_near_start"},
                      DistanceCase{"floating_lines.dat", 3, 1584.26f, 1584.387f, "floating_rope_1584"},
                      DistanceCase{"lifted_lines.dat", 3, 2680.02f, 2679.872f, "lifted_taut_2680"},
                      DistanceCase{"lifted_lines.dat", 2, 2681.21f, 2681.062f, "lifted_taut_2681"},
                      DistanceCase{"lifted_lines.dat", 1, 1619.58f, 1619.669f, "lifted_slack_1619"},
                      DistanceCase{"deep_water_buoyed.dat", 1, 2218.94f, 2218.843f, "deep_buoyed_2218"}),
    [](const auto& i) { return std::string(i.param.name); });

// Where a taut line's tension rises by a per cent within a centimetre, the
// line data's tension at the distance asked is the line's there, not the
// tension of a configuration found within half the printed step of it: a
// floating rope's line in 80 m of water (lifted_lines.dat line 6, chain /
// floating rope / chain) rises 3.2 kN a centimetre at 236 kN.  Every
// centimetre of its steepest stretch, and every decimetre above it, within
// 0.1 % of the independent catenary at the distance asked: the 0.05 % that
// the distance is met to, and the two models' own difference (at 373.69 m
// the line data answered 262.39 kN at 373.699 m, where the line holds
// 259.16 kN: 1.25 % off).
TEST(DistanceMetInTension, ATautLinesTensionAtTheDistanceAsked) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/lifted_lines.dat"), "");
    const LineDefinition line = line_definition(6);
    float worst = 0.0f, worst_at = 0.0f;
    int asked = 0;
    const auto at = [&](float x) {
        SCOPED_TRACE(x);
        ++asked;
        const lstest::ByDistance d = lstest::by_distance(line, x);
        ASSERT_GE(d.ierr, 0) << d.printed;
        EXPECT_NEAR(d.nx.front(), x, 0.005f);
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(lstest::indep_pieces(line), lstest::seabed(line), x, lstest::height(line), s));
        const float e = static_cast<float>(d.in_plane() / s.tension() - 1.0);
        if (std::fabs(e) > std::fabs(worst)) {
            worst = e;
            worst_at = x;
        }
    };
    for (int k = 0; k <= 12; ++k) at(373.58f + 0.01f * static_cast<float>(k));
    for (int k = 0; k <= 12; ++k) at(374.0f + 0.1f * static_cast<float>(k));
    EXPECT_LE(std::fabs(worst), 1.0e-3f) << 100.0f * worst << " % at " << worst_at << " m of " << asked;
}

}  // namespace distance_met_test
