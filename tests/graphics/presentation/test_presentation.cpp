// The presentation layer: rounded ranges, scales and ticks, axes, labels,
// curves and markers, and error reports with their calling chain, against
// values worked out here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"
#include "tests/support/graphics_fixture.hpp"

using namespace graphics;
using namespace graphics_test;
using ::testing::ExitedWithCode;

using Presentation = GraphicsTest;

namespace {

// Recorder open, picture begun, page 0.15-0.85 both ways, axes 0-10 (step 2)
// and 0-100 (step 20); log cleared.
void plot_picture() {
    open_recorder();
    BGNPIC(1);
    DEFPAG(0.15f, 0.85f, 1);
    DEFPAG(0.15f, 0.85f, 2);
    DEFAX(0, 10, 2, 1);
    DEFAX(0, 100, 20, 2);
    REC.log.clear();
}

void expect_pos(const Pos& p, int sub, float x, float y, float tol = 1e-5f) {
    EXPECT_EQ(p.sub, sub);
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

}  // namespace

TEST_F(Presentation, RoundedRangesAndSteps) {
    (void)DRAK();
    struct Case { float vmin, vmax; int n; float amin, amax, step; };
    const Case cases[] = {
        {0, 10, 5, 0, 10, 2},          {2.5f, 97.3f, 5, 0, 100, 20}, {-12.5f, 3.2f, 6, -14, 4, 2},
        {-300, -0.5f, 6, -300, 50, 50}, {0.13f, 9.87f, 6, 0, 10, 2},  {0, 1, 5, 0, 1, 0.2f},
        {0, 1000, 6, 0, 1000, 200},    {1.0e5f, 2.5e5f, 5, 1.0e5f, 2.6e5f, 2.0e4f},
        {-0.7f, -0.2f, 5, -0.7f, -0.2f, 0.1f},
    };
    for (const Case& c : cases) {
        float amin = 0, amax = 0, step = 0;
        NICLAB(c.vmin, c.vmax, c.n, amin, amax, step);
        const float tol = 1e-5f * std::max(1.0f, std::fabs(c.amax));
        EXPECT_NEAR(amin, c.amin, tol) << c.vmin << " " << c.vmax;
        EXPECT_NEAR(amax, c.amax, tol) << c.vmin << " " << c.vmax;
        EXPECT_NEAR(step, c.step, tol) << c.vmin << " " << c.vmax;
    }
    EXPECT_EQ(reports(), 0);
}

TEST_F(Presentation, TableRangesAndAxesFromTables) {
    (void)DRAK();
    const float t[5] = {3, 10, 20, 30, 47};
    DEFAXA(t, -5, 1);
    EXPECT_FLOAT_EQ(PLOSTA.AXLIM(1, 1), 50.0f);
    EXPECT_FLOAT_EQ(PLOSTA.AXLIM(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(PLOSTA.STEP(1), -10.0f);
    DEFAXA(t, 5, 1);
    EXPECT_FLOAT_EQ(PLOSTA.AXLIM(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(PLOSTA.AXLIM(2, 1), 50.0f);
    const float u[3] = {1.0e30f, 2.0e30f, 1.0e30f};
    float tmin = 0, tmax = 0;
    MIMATB(u, 3, 1, tmin, tmax);
    EXPECT_EQ(tmin, 1.0e30f);
    EXPECT_EQ(tmax, -1.0e30f);
}

TEST_F(Presentation, ScalesGiveTheTicksOfEachAxis) {
    (void)DRAK();
    struct Case { float amin, amax, step, first; int ntick; };
    const Case cases[] = {{0, 10, 3, 0, 4}, {0.5f, 10, 2, 2, 5}, {10, 0, -3, 9, 4}, {4.0001f, 10, 2, 4, 4}};
    for (const Case& c : cases) {
        DEFAX(c.amin, c.amax, c.step, 1);
        DEFAX(0, 1, 0.5f, 2);
        PLSCAL();
        EXPECT_NEAR(PLOSTA.FIRST(1), c.first, 1e-5f) << c.amin;
        EXPECT_EQ(PLOSTA.NTICK(1), c.ntick) << c.amin;
    }
    float xp = 0, yp = 0;
    DEFAX(0, 10, 2, 1);
    PLOPAG(5, 0.25f, xp, yp);
    EXPECT_FLOAT_EQ(xp, 0.5f);
    EXPECT_FLOAT_EQ(yp, 0.325f);
}

TEST_F(Presentation, AxisAtTheBottomEdgeDrawsItsLineAndOutwardTicks) {
    plot_picture();
    AXIS(1, 1);
    const auto p = positions();
    // Line from the end back to the start, then 6 ticks of half a character
    // height (0.025 / 2) downward at 0.15 + 0.07 k.
    ASSERT_EQ(p.size(), 2u + 12u);
    expect_pos(p[0], 1, 0.85f, 0.15f);
    expect_pos(p[1], 3, 0.15f, 0.15f);
    for (int k = 0; k < 6; ++k) {
        expect_pos(p[static_cast<std::size_t>(2 + 2 * k)], 1, 0.15f + 0.14f * static_cast<float>(k), 0.15f);
        expect_pos(p[static_cast<std::size_t>(3 + 2 * k)], 3, 0.15f + 0.14f * static_cast<float>(k), 0.1375f);
    }
    EXPECT_NEAR(PLOSTA.POSN, -0.0125f, 1e-7f);
    REC.log.clear();
    AXIS(1, -2);   // axis 2 at the right edge, ticks to the right
    const auto q = positions();
    expect_pos(q[0], 1, 0.85f, 0.85f);
    expect_pos(q[1], 3, 0.85f, 0.15f);
    expect_pos(q[3], 3, 0.8625f, 0.15f);
    REC.log.clear();
    AXIS(-1, 2);   // placed only
    EXPECT_TRUE(REC.orders().empty());
    EXPECT_EQ(PLOSTA.CURAX, 2);
    EXPECT_EQ(PLOSTA.POSN, 0.0f);
}

TEST_F(Presentation, LabelsTitleAndTheSideStacking) {
    plot_picture();
    AXIS(1, 1);
    AXALAB();
    AXTIT("Distance*.");
    // Ticks 0.5 H, labels 1.25 H, title band 0.25 + 0.5 + 0.5 H: -3.0 H.
    EXPECT_NEAR(PLOSTA.POSN, -3.0f * 0.025f, 1e-6f);
    const auto texts = REC.orders_of(OC_POS).size();
    EXPECT_GT(texts, 14u);
    // The next axis placed next to the previous one starts at that POSN.
    AXIS(2, 1);
    EXPECT_NEAR(PLOSTA.POSN, -3.0f * 0.025f - 0.0125f, 1e-6f);
    REC.log.clear();
    AXIS(2, -1);   // nothing before on side 2: error 064, placed at the top edge
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(printed()[0], report_line("**DRAK ERROR", 64));
    expect_pos(positions()[0], 1, 0.85f, 0.85f);
}

TEST_F(Presentation, LabelFormatsChosenForTheAxisValues) {
    (void)DRAK();
    struct Case { float a, b, step; int ifmt, nw, nd; };
    const Case cases[] = {{0, 12, 2, 1, 2, 0},           {0, 1.2f, 0.2f, 2, 3, 1},     {-300, 100, 50, 1, 4, 0},
                          {0.15f, 0.4f, 0.05f, 2, 4, 2},  {-1.5f, 2, 0.5f, 2, 4, 1},    {1.0e5f, 2.8e5f, 2.0e4f, 1, 6, 0},
                          {0, 1.2e8f, 2.0e7f, 3, 7, 1},   {0, 1.2e-5f, 2.0e-6f, 3, 7, 1}};
    for (const Case& c : cases) {
        int ifmt = 0, nw = 0, nd = 0;
        NICFMT(c.a, c.b, c.step, ifmt, nw, nd);
        EXPECT_EQ(ifmt, c.ifmt) << c.a << " " << c.b;
        EXPECT_EQ(nw, c.nw) << c.a << " " << c.b;
        EXPECT_EQ(nd, c.nd) << c.a << " " << c.b;
    }
    struct Text { float v; int ifmt, nw, nd; const char* text; };
    const Text texts[] = {{0.5f, 2, 3, 2, ".50"}, {-0.5f, 2, 4, 2, "-.50"}, {-0.5f, 2, 5, 2, "-0.50"},
                          {1.5e5f, 3, 7, 1, "1.5E+05"}, {2.0e-6f, 3, 7, 1, "2.0E-06"}, {-7.6f, 1, 3, 0, "-8"},
                          {0.0f, 3, 7, 1, "0.0E+00"}};
    for (const Text& t : texts) {
        std::string buf;
        int l = 0;
        float w = 0;
        LABFMT(t.v, t.ifmt, t.nw, t.nd, l, buf, w);
        EXPECT_EQ(buf.substr(static_cast<std::size_t>(l - 1)), t.text);
        EXPECT_FLOAT_EQ(w, 0.0125f * static_cast<float>(std::string(t.text).size()));
    }
}

TEST_F(Presentation, TablesBreakAtUndefinedValuesAndEndAtThePageEdge) {
    plot_picture();
    const float x[4] = {0, 1, 2, 3}, y[4] = {0, 1.0e30f, 20, 30};
    PLOTAB(x, y, 4, 1);
    const auto p = positions();
    // Moves send nothing until a draw follows: the first point alone is
    // never drawn, the third is reached by a move and the fourth drawn.
    ASSERT_EQ(p.size(), 2u);
    expect_pos(p[0], 1, 0.29f, 0.29f);
    expect_pos(p[1], 3, 0.36f, 0.36f);
    float cx, cy, cz;
    DATUSR(cx, cy, cz);
    EXPECT_FLOAT_EQ(cx, 0.85f);
    EXPECT_NEAR(cy, 0.36f, 1e-6f);
}

TEST_F(Presentation, SmoothCurvesThroughTwoPointsAndWithOneStepPerInterval) {
    plot_picture();
    const float x2[2] = {0, 10}, y2[2] = {0, 100};
    PLOSMO(x2, y2, 2, 4, 1);
    auto p = positions();
    ASSERT_EQ(p.size(), 5u);
    for (int k = 1; k <= 4; ++k)
        expect_pos(p[static_cast<std::size_t>(k)], 3, 0.15f + 0.175f * static_cast<float>(k), 0.15f + 0.175f * static_cast<float>(k));
    REC.log.clear();
    const float x[5] = {0, 2, 4, 6, 8}, y[5] = {0, 40, 10, 70, 20};
    PLOSMO(x, y, 5, 1, 1);
    p = positions();
    ASSERT_EQ(p.size(), 5u);
    for (int k = 0; k < 5; ++k)
        expect_pos(p[static_cast<std::size_t>(k)], k == 0 ? 1 : 3, 0.15f + 0.014f * x[k] * 5.0f, 0.15f + 0.007f * y[k], 1e-5f);
    // A lone defined point between undefined ones draws nothing.
    REC.log.clear();
    const float yl[5] = {1.0e30f, 40, 1.0e30f, 70, 20};
    PLOSMO(x, yl, 5, 1, 1);
    p = positions();
    ASSERT_EQ(p.size(), 2u);
    expect_pos(p[0], 1, 0.57f, 0.64f);
}

TEST_F(Presentation, SmoothCurveMatchesTheSplineOfItsFirstWindow) {
    // Three points: one window, natural ends; tangents from the chord-length
    // spline solved here by hand for the page points (0,0), (1,1), (2,0)
    // scaled onto the page.
    open_recorder();
    BGNPIC(1);
    DEFPAG(0, 1, 1);
    DEFPAG(0, 1, 2);
    DEFAX(0, 1, 0.5f, 1);
    DEFAX(0, 1, 0.5f, 2);
    REC.log.clear();
    const float x[3] = {0, 0.5f, 1}, y[3] = {0, 0.5f, 0};
    PLOSMO(x, y, 3, 2, 1);
    const auto p = positions();
    ASSERT_EQ(p.size(), 5u);
    // By symmetry the middle tangent is horizontal and the curve peaks at
    // the middle point; the half-way points lie above the chords.
    expect_pos(p[2], 3, 0.5f, 0.5f);
    EXPECT_GT(p[1].y, 0.25f);
    EXPECT_NEAR(p[1].y, p[3].y, 1e-5f);
    EXPECT_NEAR(p[1].x + p[3].x, 1.0f, 1e-5f);
}

TEST_F(Presentation, MarkersOfThreeMillimetresWhenNoSizeIsSet) {
    plot_picture();
    // The recorder says 1 NDC unit = 0.001 m (fourth capability real), and
    // page = window = NDC here: 1 mm is one page unit; 3 mm is 3 units.
    REC.caps = {1.0f, 1.0f, 1.0f, 0.001f};
    const float x[1] = {5}, y[1] = {50};
    PLOMAR(x, y, 1, 2);
    // Marker 2: figure 51 = shape 1 (a triangle) turned twice, pointing down.
    // Shape 1 is strokes 5-7: (620, 7420, 24080) = (-34,-20), (34,-20), (0,40)
    // in 80ths; turned twice: (34,20), (-34,20), (0,-40).
    const float hs = 3.0f / 80.0f;
    const auto p = positions();
    ASSERT_GE(p.size(), 4u);
    expect_pos(p[0], 1, 0.5f + 34 * hs, 0.5f + 20 * hs, 1e-4f);
    expect_pos(p[1], 3, 0.5f - 34 * hs, 0.5f + 20 * hs, 1e-4f);
    expect_pos(p[2], 3, 0.5f, 0.5f - 40 * hs, 1e-4f);
    expect_pos(p[3], 3, 0.5f + 34 * hs, 0.5f + 20 * hs, 1e-4f);
    float xl = 0, yl = 0;
    MMLENG("PAGE", xl, yl);
    EXPECT_FLOAT_EQ(xl, 1.0f);
    MMLENG("NDC", xl, yl);
    EXPECT_FLOAT_EQ(xl, 1.0f);
    const int before = reports();
    MMLENG("XYZ", xl, yl);
    MMLENG("PL", xl, yl);
    EXPECT_EQ(reports(), before + 2);
}

TEST_F(Presentation, FilledCircleMarkerIsHatchedThenOutlined) {
    plot_picture();
    REC.caps = {1.0f, 1.0f, 1.0f, 0.001f};
    const float x[1] = {5}, y[1] = {50};
    PLOMAR(x, y, 1, 47);
    const auto p = positions();
    // Hatch lines every 0.3 page units across a circle of diameter 3 (radius
    // 1.5 x 34/40 ... the 16-gon's extent), then the 17-point outline.
    int hatch_draws = 0;
    for (std::size_t k = 0; k + 17 < p.size(); ++k)
        if (p[k].sub == 3) ++hatch_draws;
    EXPECT_GE(hatch_draws, 8);
    // Hatch lines are horizontal and 0.3 apart.
    EXPECT_NEAR(p[0].y, p[1].y, 1e-6f);
    EXPECT_NEAR(std::fmod(std::fabs(p[2].y - p[0].y) + 1e-4f, 0.3f), 0.0f, 2e-4f);
}

TEST_F(Presentation, ErrorBelowAPresentationRoutineShowsItsCaller) {
    open_recorder();
    DEFPAG(0.1f, 0.9f, 1);
    DEFPAG(0.1f, 0.9f, 2);
    // No picture: the move of DEFAX to (0.5, 1.0) reaches LINE, which
    // reports error 008 with DEFAX as its caller (and then stays silent).
    DEFAX(0, 1, 0.5f, 1);
    const auto p = printed();
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[0], report_line("**DRAK ERROR", 8));
    EXPECT_EQ(p[2], report_line("* CALL NO.", KENTRY.CALLS));
    EXPECT_EQ(p[3], report_line("* ROUTINE NO.", 106));
    EXPECT_EQ(p[7], report_line("* Called by", 601));
    DEFAX(0, 1, 0.5f, 2);
    const float x[2] = {0, 1}, y[2] = {0, 1};
    PLOTAB(x, y, 2, 1);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(KPLOSTK.DEPTH, 0);
    auto equal_values = [] {
        const std::array<float, 3> t{2, 2, 2};
        DEFAXA(t, 3, 1);
    };
    EXPECT_EXIT(equal_values(), ExitedWithCode(1), "");
    EXPECT_EXIT(SELAX(3), ExitedWithCode(1), "");
}
