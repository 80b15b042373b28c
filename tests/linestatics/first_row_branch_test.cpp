// Lifted lines whose slack end folds: the catenary table's first row is a
// configuration on the side of the line's least tension that the table
// continues from (the rows above it and every distance between them on one
// branch, the span rising with the tension), not one on the far side of
// the least or on a short piece of rising spans that ends at a fold.
//
// The lines (chain: 0.1 m, E 5.41e7 kN/m2, factor 2, 1.7 kN/m in water;
// wire: 0.09 m, E 1.2e8, 0.35 kN/m; floating rope: 0.2 m, E 5e6, -0.08
// kN/m; fairlead 20 m deep, 20 rows up to 3000 kN):
// - a floating rope held down by a 60 kN clump: chain 250 m, the clump,
//   rope 250 m, wire 250 m, chain 30 m; 300 m of water, the seabed rising 5
//   degrees, friction 1.  Its first row was 249.09 m, 129.6 kN and no
//   horizontal force: the rope folded in vertical strands, its span growing
//   as the tension falls to 128.9 kN near 420 m; row 2 lay at 648.10 m, and
//   307.67 and 366.26 m were refused with a bare "ERROR 1 in LICON1";
// - a floating rope without a clump: chain 300 m, rope 400 m, wire 400 m,
//   chain 50 m; 500 m of water, rising 10 degrees, friction 0.3.  Its first
//   rows (329.52 to 442.84 m at 211.0 kN) lay on a short piece whose spans
//   rise to a fold near 432 m, while the branch of its rows from 896.33 m
//   goes on down to 205.8 kN near 710 m; distances between were refused.
// The first row is checked against the element method (its tension at the
// row's distance, and no configuration well below it over the 100 m
// below the row).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace first_row_branch_test {

using namespace linestatics;
using lstest::Seg;
using lstest::Table;

namespace {

constexpr int kRows = 20;

using lstest::segment;
Seg chain(float length, int nel) { return segment(length, nel, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, 2.0f, 0.5f, 0); }
Seg wire(float length, int nel) { return segment(length, nel, 0.09f, 1.2e8f, 1.0f, 0.35f, 0.8f, 1.2f, 0.0f, 0); }
Seg rope(float length, int nel, int ibuoy = 0) {
    return segment(length, nel, 0.2f, 5.0e6f, 1.0f, -0.08f, -0.3f, 1.2f, 0.0f, ibuoy);
}

struct Case {
    const char* name;
    bool clump = false;
    float slope_deg = 0.0f, fric = 0.0f, depth = 0.0f;
    float old_first = 0.0f;  // m, where the table started
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

LineDefinition line_of(const Case& c) {
    lstest::clear_model();
    const float slope = c.slope_deg * std::numbers::pi_v<float> / 180.0f;
    if (c.clump) {
        lstest::define_characteristic(1, 1, {chain(250.0f, 12), rope(250.0f, 12, 1), wire(250.0f, 12), chain(30.0f, 2)},
                                      1, c.fric, slope, 2, kRows, 1, 20.0f, c.depth, 3.0e6f);
        lstest::define_buoy(1, {0.0f}, {-60.0e3f});
    } else {
        lstest::define_characteristic(1, 1, {chain(300.0f, 15), rope(400.0f, 20), wire(400.0f, 20), chain(50.0f, 2)}, 1,
                                      c.fric, slope, 2, kRows, 1, 20.0f, c.depth, 3.0e6f);
    }
    lstest::define_line(1, 1);
    return line_definition(1);
}

class FirstRowBranch : public ::testing::TestWithParam<Case> {};

TEST_P(FirstRowBranch, StartsWhereTheRowsBranchEnds) {
    const Case& c = GetParam();
    const LineDefinition line = line_of(c);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    EXPECT_GT(t.xl[0], c.old_first + 100.0f) << "the first row left the far side of the fold";
    // The first row pulls (no folded strands) and its span rises with the
    // tension: just below it the line spans less at a lower tension.
    EXPECT_GT(t.tx[0], 1.0e-3f * t.te[0]);
    const lstest::ByDistance below = lstest::by_distance(line, t.xl[0] - 10.0f);
    ASSERT_GE(below.ierr, 0) << below.printed;
    EXPECT_LT(below.in_plane(), t.te[0]);
    // Every distance between the first four rows is found, at a tension
    // between the two rows' (one branch, the span rising with the tension).
    for (std::size_t i = 0; i + 1 < 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const float X = t.xl[i] + (t.xl[i + 1] - t.xl[i]) * static_cast<float>(j) / 5.0f;
            SCOPED_TRACE(testing::Message() << "at " << X << " m");
            const lstest::ByDistance d = lstest::by_distance(line, X);
            ASSERT_GE(d.ierr, 0) << d.printed;
            EXPECT_NEAR(d.x, X, 0.01f);
            EXPECT_GE(d.in_plane(), t.te[i] * (1.0f - 1.0e-5f));
            EXPECT_LE(d.in_plane(), t.te[i + 1] * (1.0f + 1.0e-5f));
        }
    }
    // The element method: the first row's tension at its distance (0.5 %),
    // and over the 100 m below it nothing below 99.5 % of it (the table
    // starts at the least tension of its branch, a thousandth above it).
    LineDefinition fe = line;
    fe.linpty = 3;
    const lstest::ByDistance e = lstest::by_distance(fe, t.xl[0]);
    ASSERT_EQ(e.ierr, 0) << e.printed;
    EXPECT_NEAR(e.in_plane(), t.te[0], 0.005f * t.te[0]);
    for (float X = t.xl[0] - 100.0f; X < t.xl[0]; X += 20.0f) {
        SCOPED_TRACE(testing::Message() << "elements at " << X << " m");
        const lstest::ByDistance g = lstest::by_distance(fe, X);
        if (g.ierr != 0) continue;
        EXPECT_GT(g.in_plane(), 0.995f * t.te[0]);
    }
}

// A distance the table no longer holds (the far side of the fold) is found
// by the shooting or refused with its reason, never with a bare message.
TEST_P(FirstRowBranch, AFarSideDistanceIsRefusedWithItsReason) {
    const Case& c = GetParam();
    const LineDefinition line = line_of(c);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    for (const float X : {c.old_first + 58.58f, c.old_first + 117.17f}) {
        SCOPED_TRACE(testing::Message() << "at " << X << " m");
        const lstest::ByDistance d = lstest::by_distance(line, X);
        if (d.ierr >= 0) {
            EXPECT_NEAR(d.x, X, 0.01f);
            continue;
        }
        EXPECT_TRUE(d.printed.find("lies outside the characteristic") != std::string::npos ||
                    d.printed.find("No configuration of the line found") != std::string::npos)
            << d.printed;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, FirstRowBranch,
                         ::testing::Values(Case{"rope_held_down_by_a_clump", true, 5.0f, 1.0f, 300.0f, 249.09f},
                                           Case{"rope_rising_10_degrees", false, 10.0f, 0.3f, 500.0f, 329.52f}));

}  // namespace

}  // namespace first_row_branch_test
