// The hatching of the tension columns (HATCH) and the column plot (dtens),
// recorded on a recording device: the hatch lines are checked against the
// geometry of the rectangle (slope, spacing, ends on its edges) and the
// columns against the tensions given.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/kernel/pictures.hpp"
#include "presentation/curveplots.hpp"
#include "tests/support/graphics_recorder.hpp"

namespace {

using graphics_test::positions;

struct Segment {
    float x0, y0, x1, y1;
};

// Move-draw pairs of the recorded positions.
std::vector<Segment> segments() {
    std::vector<Segment> s;
    const auto p = positions();
    for (std::size_t k = 0; k + 1 < p.size(); ++k)
        if (p[k].sub == 1 && p[k + 1].sub == 3) s.push_back({p[k].x, p[k].y, p[k + 1].x, p[k + 1].y});
    return s;
}

TEST(Hatch, LinesAt45DegreesSpacedAndEndingOnTheEdges) {
    struct Case {
        float xl, xr, yb, yt;
    };
    // square, tall and narrow (the lower ends reach the bottom first), wide and flat
    for (const Case c : {Case{0.2f, 0.6f, 0.1f, 0.5f}, Case{0.4f, 0.5f, 0.1f, 0.9f}, Case{0.1f, 0.9f, 0.4f, 0.5f}}) {
        SCOPED_TRACE(c.xl);
        graphics_test::open_recorder();
        graphics::BGNPIC(1);
        graphics_test::REC.log.clear();
        const float sp = 0.02f;
        const float x[4] = {c.xl, c.xl, c.xr, c.xr}, y[4] = {c.yb, c.yt, c.yt, c.yb};
        presentation::HATCH(x, y, sp, 0.785398f, 1.0f);
        const auto s = segments();
        // Lines k = 1, 2, ... cross the rectangle while x + y - (xl + yt) = k sp sqrt 2 stays
        // below the far corner's (xr - xl) + (yt - yb).
        const float diag = (c.xr - c.xl) + (c.yt - c.yb);
        const int expected = static_cast<int>(std::floor(diag / (sp * std::sqrt(2.0f)) - 1e-4f));
        EXPECT_NEAR(static_cast<int>(s.size()), expected, 1);
        for (std::size_t k = 0; k < s.size(); ++k) {
            const Segment& g = s[k];
            // at 45 degrees
            EXPECT_NEAR(g.y1 - g.y0, g.x1 - g.x0, 1e-4f);
            // the k-th line: x - y offset from the top-left corner by (k+1) sp sqrt 2
            const float off = (g.x0 - c.xl) - (g.y0 - c.yt);
            EXPECT_NEAR(off, static_cast<float>(k + 1) * sp * std::sqrt(2.0f), 1e-4f);
            // the lower end on the left or bottom edge, the upper end on the top or right edge
            EXPECT_TRUE(std::abs(g.x0 - c.xl) < 1e-5f || std::abs(g.y0 - c.yb) < 1e-5f);
            EXPECT_TRUE(std::abs(g.y1 - c.yt) < 1e-5f || std::abs(g.x1 - c.xr) < 1e-5f);
            EXPECT_GE(g.x0, c.xl - 1e-5f);
            EXPECT_LE(g.x1, c.xr + 1e-5f);
            EXPECT_GE(g.y0, c.yb - 1e-5f);
            EXPECT_LE(g.y1, c.yt + 1e-5f);
        }
        graphics::ENDPIC();
    }
}

TEST(Hatch, ColumnOfZeroHeightHasNoHatching) {
    graphics_test::open_recorder();
    graphics::BGNPIC(1);
    graphics_test::REC.log.clear();
    const float x[4] = {0.2f, 0.2f, 0.3f, 0.3f}, y[4] = {0.1f, 0.1f, 0.1f, 0.1f};
    presentation::HATCH(x, y, 0.01f, 0.785398f, 1.0f);
    EXPECT_TRUE(segments().empty());
    graphics::ENDPIC();
}

TEST(Dtens, ColumnsStandOnTheBaseLineAtTheirTensions) {
    graphics_test::open_recorder();
    // Lines 1 to 3 listed; line 2 has no result (flag 0).
    const std::vector<int> lines{1, 2, 3}, flags{1, 0, 1};
    const std::vector<float> mean{400e3f, 900e3f, 200e3f}, tmax{700e3f, 950e3f, 300e3f}, brk{1200e3f, 1e6f, 1.0f};
    std::vector<float> xcol(3);
    const presentation::Viewport v{0.0f, 1.0f, 0.0f, 1.0f};
    presentation::dtens(0, v, 0, lines, flags, 3, mean, tmax, brk, xcol);
    // The scale: NICLAB of 0 .. 1.01 x the largest of mean, max and half the
    // breaking strength of the lines with results: 707 kN -> 0 .. 800 kN.
    const float wy = 800.0f / 0.7f, wx = 3.0f / 0.7f;
    const float xa = 0.16f * wx, xb = 0.94f * wx, ya = 0.18f * wy, dx = (xb - xa) / 3.0f;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(xcol[static_cast<std::size_t>(i)], xa + dx * (0.5f + static_cast<float>(i)), 1e-4f);
    // The recorded positions are in the window (0, wx, 0, wy): the mean
    // column of line 1 rises to ya + 400 (kN).
    const auto p = positions();
    auto seen = [&](float x, float y) {
        for (const auto& q : p)
            if (std::abs(q.x - x) < 1e-4f && std::abs(q.y - y) < 1e-3f) return true;
        return false;
    };
    const float w = dx / 4.0f;
    EXPECT_TRUE(seen(xcol[0] - w, ya + 400.0f));
    EXPECT_TRUE(seen(xcol[0] + w, ya + 700.0f));
    EXPECT_TRUE(seen(xcol[2] + w, ya + 300.0f));
    // The marks across both columns at a third and a half of the breaking
    // strength: for line 1 only (line 3's strength of 1 N gives none, line 2
    // has no result).
    std::vector<float> marks;
    for (const auto& g : segments())
        if (std::abs(g.y1 - g.y0) < 1e-3f && std::abs((g.x1 - g.x0) - 2.0f * w) < 1e-4f) marks.push_back(g.y0 - ya);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], 400.0f, 1e-2f);
    EXPECT_NEAR(marks[1], 600.0f, 1e-2f);
    EXPECT_FALSE(seen(xcol[1] - w, ya + 900.0f));
    (void)graphics::RLSDEV(graphics_test::REC_CODE);
}

}  // namespace
