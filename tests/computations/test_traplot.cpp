// The data of the transient plots: figure texts against gfortran, the time
// axis, the widened value ranges, the arrow strokes and the arrow count; the
// axes of the tension plot and the time series drawn on the recording
// device for tensions that do not change, or change only in their last
// digits, and for more rows than a curve of the graphics library takes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "computations/traplot.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"
#include "tests/support/graphics_recorder.hpp"
#include "tests/support/gfortran_oracle.hpp"
#include "tests/support/test_support.hpp"

namespace {

using namespace computations;

TEST(TransientPlots, FigureTextsAsGfortranWritesThem) {
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    const float dts[] = {0.5f, 2.0f, 0.01f, 10.0f, 123.456f};
    const int lines[] = {1, 12, 100, 9999};
    std::string body, mine;
    for (float dt : dts) {
        body += "  write(6,\"(2X,'Time interval between arrows :',F8.1,' seconds*.')\") " +
                testsupport::real_lit(10.0f * dt) + "\n";
        mine += transient_motion_plot_texts(10.0f * dt, "first*.").figure[2] + "\n";
    }
    for (int l : lines) {
        body += "  write(6,\"(2X,'Tension in line no:',I4,'*.')\") " + std::to_string(l) + "\n";
        mine += transient_tension_plot_texts(l).figure[0] + "\n";
    }
    const std::string ref = testsupport::gfortran_output(dir, body);
    if (ref.empty()) GTEST_SKIP() << "gfortran is not installed";
    EXPECT_EQ(mine, ref);

    const auto m = transient_motion_plot_texts(20.0f, "  Transient of point :*.");
    EXPECT_EQ(m.title, "              TRANSIENT MOTION*.");
    EXPECT_EQ(m.figure[0], "  Transient of point :*.");
    EXPECT_EQ(m.figure[1], "  The arrows indicate the vessel heading.*.");
    EXPECT_EQ(m.figure[3], "*.");
    const auto t = transient_tension_plot_texts(7);
    EXPECT_EQ(t.title, "         LINE TENSION DURING TRANSIENT*.");
    EXPECT_EQ(t.figure[1], "*.");
    EXPECT_EQ(t.figure[3], "*.");
}

TEST(TransientPlots, RangesOfZeroWidthAreWidened) {
    struct Case {
        float lo, hi, wlo, whi;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f, 1.0f},     {5.0f, 5.0f, 4.95f, 5.05f}, {-5.0f, -5.0f, -5.05f, -4.95f},
                          {1.0f, 2.0f, 1.0f, 2.0f},     {2.0f, 1.0f, 2.0f, 1.0f},   {-3.0f, 0.0f, -3.0f, 0.0f}};
    for (const Case& c : cases) {
        float lo = c.lo, hi = c.hi;
        PRE_NICLAB(lo, hi);
        EXPECT_FLOAT_EQ(lo, c.wlo) << c.lo << " " << c.hi;
        EXPECT_FLOAT_EQ(hi, c.whi) << c.lo << " " << c.hi;
    }
}

TEST(TransientPlots, TimeAxisAndArrows) {
    std::array<float, 5> t{};
    transient_time_axis(0.25f, t);
    EXPECT_EQ(t, (std::array<float, 5>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    struct Count {
        int nt, every, arrows;
    };
    for (const Count c : {Count{1, 10, 1}, Count{10, 10, 1}, Count{11, 10, 2}, Count{21, 10, 3}, Count{0, 10, 0}})
        EXPECT_EQ(transient_arrow_count(c.nt, c.every), c.arrows) << c.nt;

    // An arrow of length 2 pointing along the vertical axis, centred on (1, 1).
    const float pi = 3.1415927f;
    const auto s = DARROW(1.0f, 1.0f, pi / 2, 2.0f);
    EXPECT_NEAR(s[0][0], 1.0f, 1e-6f);
    EXPECT_NEAR(s[0][1], 0.0f, 1e-6f);
    EXPECT_NEAR(s[0][2], 1.0f, 1e-6f);
    EXPECT_NEAR(s[0][3], 2.0f, 1e-6f);
    // The head strokes start at the tip, 0.3 long, pointing back to either side.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(s[k][0], s[0][2]);
        EXPECT_EQ(s[k][1], s[0][3]);
        EXPECT_NEAR(std::hypot(s[k][2] - s[k][0], s[k][3] - s[k][1]), 0.3f, 1e-6f);
        EXPECT_LT(s[k][3], s[0][3]);
    }
    EXPECT_NEAR(s[1][2] - 1.0f, -(s[2][2] - 1.0f), 1e-6f);
    EXPECT_LT(s[1][2], 1.0f);  // angle + 0.75 pi: to the left of an upward arrow
}

// The axis of a tension that keeps its value, or changes only in its last
// digits, is the range of a constant widened by 1 % on either side (the rule
// of the ranges of zero width), rounded to five intervals: the curve lies in
// the middle of the page and the labels differ.  The page range is the
// layer's own, not the strip a plot of time series drawn before left.  More
// rows than a curve of the library takes are drawn too.
TEST(TransientPlots, TensionAxisOfAnAlmostConstantTensionIsTheWidenedRange) {
    const float m = 1199.5f;
    auto ulps = [](float v, int k) {
        for (int i = 0; i < k; ++i) v = std::nextafter(v, 1.0e30f);
        return v;
    };
    struct Case {
        std::vector<float> tension;
        float lo, hi;     // the range of the tension axis before rounding
    };
    std::vector<float> noisy(101, m);
    for (std::size_t k = 0; k < noisy.size(); ++k) noisy[k] = ulps(m, static_cast<int>(k % 4));
    std::vector<float> ramp(12001);
    for (std::size_t k = 0; k < ramp.size(); ++k) ramp[k] = 1000.0f + 0.05f * static_cast<float>(k);
    const std::vector<Case> cases = {
        {std::vector<float>(51, m), 0.99f * m, 1.01f * m},   // constant
        {noisy, 0.99f * m, 1.01f * m},                       // within four units of the last digit
        {std::vector<float>(21, 0.0f), 0.0f, 1.0f},          // a slack line
        {ramp, 1000.0f, ramp.back()},                        // 12001 rows, an ordinary range
    };
    const presentation::Viewport area{0.1f, 0.9f, 0.1f, 0.9f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tension.size());
        graphics_test::open_recorder();
        std::vector<float> time(c.tension.size());
        transient_time_axis(2.0f, time);
        const int nt = static_cast<int>(c.tension.size());
        // The strip that the time series leave as page range is not taken over.
        graphics::DEFPAG(0.03f, 0.27f, 2);
        DTRATE(0, nt, time, c.tension, area);
        EXPECT_FLOAT_EQ(graphics::PLOSTA.PAGE(1, 2), 0.15f);
        EXPECT_FLOAT_EQ(graphics::PLOSTA.PAGE(2, 2), 0.85f);
        float amin = 0, amax = 0, step = 0;
        graphics::NICLAB(c.lo, c.hi, 5, amin, amax, step);
        EXPECT_FLOAT_EQ(graphics::PLOSTA.AXLIM(1, 2), amin);
        EXPECT_FLOAT_EQ(graphics::PLOSTA.AXLIM(2, 2), amax);
        EXPECT_FLOAT_EQ(graphics::PLOSTA.STEP(2), step);
        // The time axis covers every row.
        EXPECT_LE(graphics::PLOSTA.AXLIM(1, 1), 0.0f);
        EXPECT_GE(graphics::PLOSTA.AXLIM(2, 1), time.back());
        // Every tension lands on the page range of the tension axis.
        for (const float v : c.tension) {
            float xp = 0, yp = 0;
            graphics::PLOPAG(0.0f, v, xp, yp);
            ASSERT_GE(yp, graphics::PLOSTA.PAGE(1, 2) - 1.0e-4f) << v;
            ASSERT_LE(yp, graphics::PLOSTA.PAGE(2, 2) + 1.0e-4f) << v;
        }
        // The curve was drawn: pen-down positions were recorded.
        int draws = 0;
        for (const auto& p : graphics_test::positions()) draws += p.sub == 3;
        EXPECT_GT(draws, 10);
    }
}

}  // namespace
