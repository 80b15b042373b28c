// Where rows are put between the far rows of a lifted line's table: a
// first row found further down the slack end than the grid's start leaves
// the rows counted far apart as the grid's start gave them, so the knee
// above the slack end, where the tension turns up, keeps its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "line_tables.hpp"
#include "linestatics/characteristic/table_rows.hpp"

namespace table_rows_test {

using linestatics::table::placed_rows;
using linestatics::table::Row;
using linestatics::table::RowBetween;

namespace {

// A lifted line's rows: the fairlead tension all but flat at the slack end
// (130 kN), turning up at a knee near 600 m and steep at the taut end; in
// the line's plane as much.
Row row_at(float x) {
    const float t = 130000.0f + 1000.0f * std::exp((x - 560.0f) / 30.0f);
    const float tx = 0.1f * t * x / 734.0f;
    return {x, t, tx, 0.0f, std::sqrt(t * t - tx * tx), 500.0f, tx, 0.0f, 0.0f, false, {}};
}

// The line has a configuration at every distance asked for.
const RowBetween kBetween = [](const Row& lower, const Row& upper, float x, float, float, bool) -> std::optional<Row> {
    if (!(x > lower.xl && x < upper.xl)) return std::nullopt;
    Row r = row_at(x);
    r.placed = true;
    return r;
};

int rows_inside(const std::vector<Row>& rows, float lo, float hi) {
    int n = 0;
    for (const Row& r : rows) n += r.xl > lo && r.xl < hi ? 1 : 0;
    return n;
}

}  // namespace

// The look-up between the rows of ROWS at X (the three-point rule the
// tables are read with), relative to the curve's own tension there.
float miss_at(const std::vector<Row>& rows, float x) {
    std::vector<float> xl, te;
    for (const Row& r : rows) {
        xl.push_back(r.xl);
        te.push_back(r.tens);
    }
    return lstest::look_up(xl, te, x) / row_at(x).tens - 1.0f;
}

// The worst miss of the look-up between the rows from LO to HI m.
float worst_miss(const std::vector<Row>& rows, float lo, float hi) {
    float worst = 0.0f;
    for (float x = lo; x <= hi; x += 0.25f) worst = std::max(worst, std::fabs(miss_at(rows, x)));
    return worst;
}

// The grid starts at 330 m, found by distance below the 425 m the
// estimate gave.  The knee's gap, 568 to 652 m, is over a quarter of the
// distances from 425 m (77 m) and under a quarter of those from 330 m
// (101 m): measured from where the estimate started, it gets a row put
// between far rows; from either start, rows go where the look-up misses,
// and the knee is read within half a per cent.
TEST(TableRows, AFirstRowFoundFurtherDownLeavesTheKneeItsRows) {
    std::vector<Row> grid;
    for (const float x : {330.0f, 568.0f, 652.0f, 682.0f, 700.0f, 715.0f, 725.0f, 734.0f}) grid.push_back(row_at(x));
    EXPECT_GT(worst_miss(grid, 568.0f, 652.0f), 0.04f);
    const std::optional<std::vector<Row>> from_estimate = placed_rows(grid, true, kBetween, 0, 40, 6, 425.0f);
    ASSERT_TRUE(from_estimate.has_value());
    EXPECT_GE(rows_inside(*from_estimate, 568.0f, 652.0f), 1);
    EXPECT_GE(rows_inside(*from_estimate, 330.0f, 568.0f), 3);
    // Every row of the grid is held, beside the rows put in, and the rows
    // rise.
    for (const Row& g : grid) EXPECT_EQ(rows_inside(*from_estimate, g.xl - 0.001f, g.xl + 0.001f), 1) << g.xl;
    for (std::size_t k = 1; k < from_estimate->size(); ++k) {
        EXPECT_LT((*from_estimate)[k - 1].xl, (*from_estimate)[k].xl);
        EXPECT_LT((*from_estimate)[k - 1].tens, (*from_estimate)[k].tens);
    }
    EXPECT_LT(worst_miss(*from_estimate, 330.0f, 734.0f), 0.005f);
    const std::optional<std::vector<Row>> from_first = placed_rows(grid, true, kBetween, 0, 40, 6);
    ASSERT_TRUE(from_first.has_value());
    EXPECT_GE(rows_inside(*from_first, 568.0f, 652.0f), 1);
    EXPECT_LT(worst_miss(*from_first, 330.0f, 734.0f), 0.005f);
}

// A line that nothing lifts, with a knee between rows that lie close (no
// gap is far): rows are put where the look-up misses, every row of the grid
// is kept, and a caller that fixes the number of rows gets the grid's.
// Without a knee (the steep stretch alone) the grid stands as it is.
TEST(TableRows, RowsGoWhereTheLookUpMissesNotWhereRowsLieFar) {
    std::vector<Row> grid;
    for (int i = 0; i < 20; ++i) grid.push_back(row_at(500.0f + 16.0f * static_cast<float>(i)));
    EXPECT_GT(worst_miss(grid, 500.0f, 804.0f), 0.005f);
    std::vector<linestatics::table::ReadsWorse> worse;
    const std::optional<std::vector<Row>> rows = placed_rows(grid, false, kBetween, 0, 40, 6, {}, &worse);
    ASSERT_TRUE(rows.has_value());
    EXPECT_GT(rows->size(), grid.size());
    EXPECT_LE(rows->size(), 40u);
    for (const Row& g : grid) EXPECT_EQ(rows_inside(*rows, g.xl - 0.001f, g.xl + 0.001f), 1) << g.xl;
    EXPECT_LT(worst_miss(*rows, 500.0f, 804.0f), 0.005f);
    EXPECT_TRUE(worse.empty());
    const std::optional<std::vector<Row>> fixed = placed_rows(grid, false, kBetween, 20, 40, 6);
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(fixed->size(), 20u);
    // The steep stretch alone: an exponential read closely by its grid.
    std::vector<Row> steep;
    for (int i = 0; i < 20; ++i) steep.push_back(row_at(640.0f + 3.0f * static_cast<float>(i)));
    ASSERT_LT(worst_miss(steep, 640.0f, 697.0f), 0.003f);
    const std::optional<std::vector<Row>> same = placed_rows(steep, false, kBetween, 0, 40, 6);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->size(), steep.size());
}

// Where 40 rows cannot bring the look-up within half a per cent, the gaps
// where it reads worse are given back.
TEST(TableRows, WhereTheRoomRunsOutTheGapsThatReadWorseAreSaid) {
    std::vector<Row> grid;
    for (int i = 0; i < 8; ++i) grid.push_back(row_at(400.0f + 48.0f * static_cast<float>(i)));
    std::vector<linestatics::table::ReadsWorse> worse;
    const std::optional<std::vector<Row>> rows = placed_rows(grid, false, kBetween, 0, 10, 6, {}, &worse);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 10u);
    ASSERT_FALSE(worse.empty());
    for (const auto& w : worse) {
        EXPECT_LT(w.from, w.to);
        EXPECT_GT(w.miss, 0.005f);
        EXPECT_GT(worst_miss(*rows, w.from, w.to), 0.005f) << w.from << " " << w.to;
    }
}

// A line whose clump lifts off the seabed between two rows: its tension
// rises along a straight line at the rows, and between the rows at 662 and
// 672 m bulges by 1.5 kN (0.65 %) where the clump comes off, so the
// parabolas through the rows on either side meet there and the gap is not
// in doubt.  Its suspended length reaches the clump's joint, 530 m from
// the fairlead, in that gap, its rate there a hundredfold the one after.
Row lifting_off(float x, bool su_knee) {
    const float t = 130000.0f + 600.0f * (x - 500.0f) + 1500.0f * std::exp(-std::pow((x - 667.0f) / 3.0f, 2.0f));
    const float tx = 0.1f * t * x / 734.0f;
    float su = x < 667.0f ? 520.0f + 0.5f * (x - 650.0f) : 530.0f + 0.001f * (x - 667.0f);
    // Without the joint: the suspended length stops short of every joint.
    if (su_knee) su -= 5.0f;
    return {x, t, tx, 0.0f, std::sqrt(t * t - tx * tx), su, 0.0f, 0.0f, 0.0f, false, {}};
}

float lifting_off_miss(const std::vector<Row>& rows) {
    std::vector<float> xl, te;
    for (const Row& r : rows) {
        xl.push_back(r.xl);
        te.push_back(r.tens);
    }
    float worst = 0.0f;
    for (float x = rows.front().xl; x <= rows.back().xl; x += 0.25f)
        worst = std::max(worst, std::fabs(lstest::look_up(xl, te, x) / lifting_off(x, false).tens - 1.0f));
    return worst;
}

// The gap where something lifts off is looked at, and the row found in it
// put in: where the suspended length reaches a joint (both methods), or
// where its rate parts by 2.5 times from a neighbouring gap's (the catenary,
// whose suspended length follows the touch-down; the element method's moves
// by whole elements).  Without either the bulge goes unseen.
TEST(TableRows, AGapWhereSomethingLiftsOffIsLookedAt) {
    const std::vector<float> joints{30.0f, 530.0f, 780.0f};
    for (const bool su_knee : {false, true}) {
        SCOPED_TRACE(su_knee ? "the rate of the suspended length" : "a joint");
        const RowBetween between = [su_knee](const Row& lower, const Row& upper, float x, float, float,
                                             bool) -> std::optional<Row> {
            if (!(x > lower.xl && x < upper.xl)) return std::nullopt;
            Row r = lifting_off(x, su_knee);
            r.placed = true;
            return r;
        };
        std::vector<Row> grid;
        for (const float x : {600.0f, 620.0f, 640.0f, 650.0f, 662.0f, 672.0f, 684.0f, 696.0f, 710.0f})
            grid.push_back(lifting_off(x, su_knee));
        const std::optional<std::vector<Row>> unseen = placed_rows(grid, false, between, 0, 40, 6);
        ASSERT_TRUE(unseen.has_value());
        EXPECT_EQ(unseen->size(), grid.size());
        EXPECT_GT(lifting_off_miss(*unseen), 0.006f);
        const linestatics::table::LiftOffs lift_offs{
            su_knee ? std::span<const float>{} : std::span<const float>{joints}, su_knee};
        const std::optional<std::vector<Row>> seen =
            placed_rows(grid, false, between, 0, 40, 6, {}, nullptr, false, lift_offs);
        ASSERT_TRUE(seen.has_value());
        EXPECT_GE(rows_inside(*seen, 662.0f, 672.0f), 1);
        EXPECT_LT(lifting_off_miss(*seen), 0.005f);
    }
}

}  // namespace table_rows_test
