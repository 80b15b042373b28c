// Where rows are put between the far rows of a lifted line's table: a
// first row found further down the slack end than the grid's start leaves
// the rows counted far apart as the grid's start gave them, so the knee
// above the slack end, where the tension turns up, keeps its rows.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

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
const RowBetween kBetween = [](const Row& lower, const Row& upper, float x, float) -> std::optional<Row> {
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

// The grid starts at 330 m, found by distance below the 425 m the
// estimate gave.  The knee's gap, 568 to 652 m, is over a quarter of the
// distances from 425 m (77 m) and under a quarter of those from 330 m
// (101 m): measured from where the estimate started, it gets rows.
TEST(TableRows, AFirstRowFoundFurtherDownLeavesTheKneeItsRows) {
    std::vector<Row> grid;
    for (const float x : {330.0f, 568.0f, 652.0f, 682.0f, 700.0f, 715.0f, 725.0f, 734.0f}) grid.push_back(row_at(x));
    const std::optional<std::vector<Row>> from_estimate = placed_rows(grid, true, kBetween, 0, 40, 6, 425.0f);
    ASSERT_TRUE(from_estimate.has_value());
    EXPECT_EQ(rows_inside(*from_estimate, 568.0f, 652.0f), 1);
    EXPECT_EQ(rows_inside(*from_estimate, 330.0f, 568.0f), 3);
    // Every row of the grid is held, beside the rows put in, and the rows
    // rise.
    for (const Row& g : grid) EXPECT_EQ(rows_inside(*from_estimate, g.xl - 0.001f, g.xl + 0.001f), 1) << g.xl;
    for (std::size_t k = 1; k < from_estimate->size(); ++k) {
        EXPECT_LT((*from_estimate)[k - 1].xl, (*from_estimate)[k].xl);
        EXPECT_LT((*from_estimate)[k - 1].tens, (*from_estimate)[k].tens);
    }
    // Measured from the grid's own first row, the knee is not far.
    const std::optional<std::vector<Row>> from_first = placed_rows(grid, true, kBetween, 0, 40, 6);
    ASSERT_TRUE(from_first.has_value());
    EXPECT_EQ(rows_inside(*from_first, 568.0f, 652.0f), 0);
}

}  // namespace table_rows_test
