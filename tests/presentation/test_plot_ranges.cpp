// The value ranges of the plots' axes: a range of zero width, or one so
// narrow that single precision cannot place its values on a page, is widened
// as the transient plots widen a range of zero width (0 to 1 for 0, 1 % on
// either side of any other value) before the axis is defined; any other
// range, and the axis of a table with such a range, is left as the library's
// DEFAXA makes it.  Checked on the recording device: the axis ranges and
// steps against NICLAB of the widened range, the page coordinates of the
// values inside the page, and no error report of the library.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"
#include "presentation/curveplots.hpp"
#include "presentation/lineplots.hpp"
#include "presentation/plotframe.hpp"
#include "tests/support/graphics_fixture.hpp"
#include "tests/support/graphics_recorder.hpp"

namespace {

using graphics_test::GraphicsTest;

// V moved K units of its last digit upwards.
float ulps_above(float v, int k) {
    for (int i = 0; i < k; ++i) v = std::nextafter(v, 1.0e30f);
    return v;
}

TEST(PlotRanges, CollapsedRangesAreWidenedAsAZeroRangeOthersAreKept) {
    struct Case {
        float lo, hi;
        bool collapsed;
        float wlo, whi;   // after widen_range
    };
    const float m = 1199.5f;
    const std::vector<Case> cases = {
        // no width: 0 to 1 for 0, 1 % either side of another value
        {0.0f, 0.0f, true, 0.0f, 1.0f},
        {5.0f, 5.0f, true, 4.95f, 5.05f},
        {-5.0f, -5.0f, true, -5.05f, -4.95f},
        {1.0e-20f, 1.0e-20f, true, 0.99e-20f, 1.01e-20f},
        // a few units of the last digit: the value at the middle, widened
        {m, ulps_above(m, 3), true, 0.99f * m, 1.01f * m},
        {-m, ulps_above(-m, 5), true, -1.01f * m, -0.99f * m},
        {1000.0f, 1000.05f, true, 0.99f * 1000.025f, 1.01f * 1000.025f},
        // no value at all (MIMATB's range of a table of undefined values), or reversed
        {1.0e30f, -1.0e30f, true, 0.0f, 1.0f},
        {2.0f, 1.0f, true, 0.0f, 1.0f},
        // ranges an axis can be drawn for are kept
        {1000.0f, 1000.2f, false, 1000.0f, 1000.2f},
        {0.0f, 1.0e-6f, false, 0.0f, 1.0e-6f},
        {-1.0e-3f, 1.0e-3f, false, -1.0e-3f, 1.0e-3f},
        {1.0f, 2.0f, false, 1.0f, 2.0f},
        {-300.0f, -0.5f, false, -300.0f, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " " << c.hi);
        EXPECT_EQ(presentation::collapsed_range(c.lo, c.hi), c.collapsed);
        float lo = c.lo, hi = c.hi;
        presentation::widen_range(lo, hi);
        EXPECT_NEAR(lo, c.wlo, 1.0e-6f * std::fabs(c.wlo) + 1.0e-30f);
        EXPECT_NEAR(hi, c.whi, 1.0e-6f * std::fabs(c.whi) + 1.0e-30f);
        EXPECT_LT(lo, hi);
        // widened about the value: it still holds the data
        if (c.lo <= c.hi) {
            EXPECT_LE(lo, c.lo);
            EXPECT_GE(hi, c.hi);
        }
    }
}

class AxisRanges : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics_test::open_recorder();
        graphics::BGNPIC(2);
        graphics::DEFPAG(0.15f, 0.85f, 1);
        graphics::DEFPAG(0.15f, 0.85f, 2);
    }
    // The axis range and step NICLAB gives for LO..HI in five intervals.
    static std::array<float, 3> rounded(float lo, float hi) {
        std::array<float, 3> r{};
        graphics::NICLAB(lo, hi, 5, r[0], r[1], r[2]);
        return r;
    }
    static std::array<float, 3> axis(int a) {
        return {graphics::PLOSTA.AXLIM(1, a), graphics::PLOSTA.AXLIM(2, a), graphics::PLOSTA.STEP(a)};
    }
};

TEST_F(AxisRanges, TablesOfCollapsedRangeGetTheWidenedRoundedRange) {
    const float m = 1199.5f;
    struct Case {
        std::vector<float> t;
        float lo, hi;   // the range the axis is rounded from
    };
    const std::vector<Case> cases = {
        {std::vector<float>(11, 0.0f), 0.0f, 1.0f},                           // a maximum offset of 0
        {std::vector<float>(11, m), 0.99f * m, 1.01f * m},                    // a constant tension
        {{m, ulps_above(m, 1), m, ulps_above(m, 2), m}, 0.99f * m, 1.01f * m},  // an almost constant one
        {{-42.0f}, -1.01f * 42.0f, -0.99f * 42.0f},                           // one value
        {{1.0e30f, 2.0e30f}, 0.0f, 1.0f},                                     // no defined value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.front());
        presentation::axis_from_table(c.t, static_cast<int>(c.t.size()), 2);
        const auto want = rounded(c.lo, c.hi);
        EXPECT_FLOAT_EQ(axis(2)[0], want[0]);
        EXPECT_FLOAT_EQ(axis(2)[1], want[1]);
        EXPECT_FLOAT_EQ(axis(2)[2], want[2]);
        // a reversed axis of the same table
        presentation::axis_from_table(c.t, -static_cast<int>(c.t.size()), 1);
        EXPECT_FLOAT_EQ(axis(1)[0], want[1]);
        EXPECT_FLOAT_EQ(axis(1)[1], want[0]);
        EXPECT_FLOAT_EQ(axis(1)[2], -want[2]);
        // every defined value lands inside the page
        for (const float v : c.t) {
            if (v >= 1.0e30f) continue;
            float xp = 0.0f, yp = 0.0f;
            graphics::PLOPAG(want[1], v, xp, yp);
            EXPECT_GE(yp, 0.15f - 1.0e-4f) << v;
            EXPECT_LE(yp, 0.85f + 1.0e-4f) << v;
        }
    }
    EXPECT_EQ(reports(), 0);
}

TEST_F(AxisRanges, OtherTablesGetDefaxasAxisAlsoBeyondItsLength) {
    // A table with a range: the axis DEFAXA gives.
    const std::vector<float> t{3, 10, 20, 30, 47};
    graphics::DEFAXA(t, 5, 1);
    const auto defaxa = axis(1);
    presentation::axis_from_table(t, 5, 2);
    EXPECT_EQ(axis(2), defaxa);
    // 12001 rows of a transient (more than DEFAXA takes): the same rounding.
    std::vector<float> time(12001);
    for (std::size_t k = 0; k < time.size(); ++k) time[k] = 0.01f * static_cast<float>(k);
    presentation::axis_from_table(time, static_cast<int>(time.size()), 1);
    const auto want = rounded(0.0f, time.back());
    EXPECT_FLOAT_EQ(axis(1)[0], want[0]);
    EXPECT_FLOAT_EQ(axis(1)[1], want[1]);
    EXPECT_FLOAT_EQ(axis(1)[2], want[2]);
    // Values that are not finite are left out of the range.
    const std::vector<float> odd{1.0f, -INFINITY, 2.0f, NAN, 3.0f};
    presentation::axis_from_table(odd, 5, 2);
    const auto w2 = rounded(1.0f, 3.0f);
    EXPECT_FLOAT_EQ(axis(2)[0], w2[0]);
    EXPECT_FLOAT_EQ(axis(2)[1], w2[1]);
    EXPECT_EQ(reports(), 0);
}

// The restoring curves of a maximum offset of 0 (eleven points at the
// present position, every column constant): both axes widened, the page
// range the layer's own whatever the plot drawn before left, no error.
TEST_F(AxisRanges, RestoringCurvesOfAZeroOffsetAreDrawn) {
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        graphics_test::open_recorder();
        graphics::DEFPAG(0.1f, 0.95f, 1);
        graphics::DEFPAG(0.03f, 0.27f, 2);
        const std::array<float, 11> xoff{}, f{}, t = [] {
            std::array<float, 11> a{};
            a.fill(1199.5e3f);
            return a;
        }();
        std::array<float, 11> m{};
        m.fill(132.0f);
        std::array<float, 11> work{};
        presentation::dres(0, kind, 11, xoff, f, m, t, work, presentation::Viewport{0.1f, 0.9f, 0.1f, 0.9f});
        EXPECT_FLOAT_EQ(graphics::PLOSTA.PAGE(1, 1), 0.15f);
        EXPECT_FLOAT_EQ(graphics::PLOSTA.PAGE(2, 2), 0.85f);
        const auto x = axis(1);
        const auto want_x = rounded(0.0f, 1.0f);
        EXPECT_FLOAT_EQ(x[0], want_x[0]);
        EXPECT_FLOAT_EQ(x[1], want_x[1]);
        // the second vertical scale: the force (0, so 0 to 1) or the moment (0.132 kNm)
        const auto y = axis(2);
        const auto want_y = kind == 0 ? rounded(0.0f, 1.0f) : rounded(0.99f * 0.132f, 1.01f * 0.132f);
        EXPECT_FLOAT_EQ(y[0], want_y[0]);
        EXPECT_FLOAT_EQ(y[1], want_y[1]);
    }
    EXPECT_EQ(reports(), 0);
}

// A profile without extent (a plot extent of 0 for a line hanging straight
// down from the surface) and a characteristic of one distance are drawn on
// widened axes.
TEST_F(AxisRanges, ProfileAndCharacteristicWithoutExtentAreDrawn) {
    const presentation::Viewport area{0.1f, 0.9f, 0.1f, 0.9f};
    const std::array<float, 3> zero{};
    const std::array<int, 5> seg{0, 2, 0, 0, 0};
    for (const int equal : {0, 1}) {
        graphics_test::open_recorder();
        presentation::DPROF(0, area, zero, zero, 3, 1, 5, seg, 0.0f, 0.0f, equal);
        EXPECT_FLOAT_EQ(axis(1)[0], 0.0f);
        EXPECT_GT(axis(1)[1], 0.0f);
        EXPECT_LT(axis(2)[0], axis(2)[1]);
    }
    graphics_test::open_recorder();
    const std::array<float, 3> x{500.0f, 500.0f, 500.0f}, t{1.0e6f, 1.1e6f, 1.2e6f}, th{0.9e6f, 1.0e6f, 1.1e6f};
    std::array<float, 3> work{};
    presentation::DCHAR(0, area, th, t, x, 3, work);
    const auto want = rounded(495.0f, 505.0f);
    EXPECT_FLOAT_EQ(axis(1)[0], want[0]);
    EXPECT_FLOAT_EQ(axis(1)[1], want[1]);
    EXPECT_EQ(reports(), 0);
}

}  // namespace
