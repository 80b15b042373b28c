// The data of the transient plots: figure texts against gfortran, the time
// axis, the widened value ranges, the arrow strokes and the arrow count.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "computations/traplot.hpp"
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
    const auto s = DARROW(pi, 1.0f, 1.0f, pi / 2, 2.0f);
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

}  // namespace
