// The writers the text drivers share: the fixed-decimal number writer of
// PostScript and SVG, the column-counting text writer, and the HP-GL label
// settings kept in force and the arc sweep, on a state of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "drivers/hpgl.hpp"
#include "drivers/textbuf.hpp"

namespace {

// The words both kinds of writer read; the buffer limit is never reached.
struct State {
    int NBUF = 0, NBUFMX = 300, IOUT = -1, NCOLMN = 0;
    float SIWOUT = 0.0f, SIHOUT = 0.0f, DIXOUT = -1.0f, DIYOUT = -1.0f, SLOUT = 0.0f;
};

std::string taken(State& s)
{
    std::string r;
    for (int i = 1; i <= s.NBUF; ++i) r += static_cast<char>(drivers::DRVBUF.BUF[static_cast<std::size_t>(i)]);
    s.NBUF = 0;
    return r;
}

std::string fixed(float x, int n)
{
    std::string r;
    drivers::put_fixed(x, n, [&r](int c) { r += static_cast<char>(c); });
    return r;
}

TEST(SharedWriters, FixedDecimalsRoundAndDropTrailingZeros)
{
    EXPECT_EQ(fixed(-12.5f, 1), "-12.5");
    EXPECT_EQ(fixed(3.0f, 2), "3");
    EXPECT_EQ(fixed(0.25f, 3), "0.25");
    EXPECT_EQ(fixed(2.04f, 1), "2");      // rounded to one decimal
    EXPECT_EQ(fixed(0.0006f, 5), "0.001");  // at most three decimals
    EXPECT_EQ(fixed(1.26f, 0), "1.3");    // at least one
    EXPECT_EQ(fixed(std::numeric_limits<float>::quiet_NaN(), 2), "0");
    EXPECT_EQ(fixed(1.0e20f, 1), std::to_string(static_cast<unsigned long long>(1.0e15f)));  // the largest kept
}

TEST(SharedWriters, ColumnTextBreaksOnlyAfterSomething)
{
    State s;
    drivers::col_text(s, "^ab^^c");
    EXPECT_EQ(taken(s), "ab\nc");
    EXPECT_EQ(s.NCOLMN, 1);
    drivers::col_break(s, 1);
    EXPECT_EQ(taken(s), "");
    drivers::col_break(s, 0);
    EXPECT_EQ(taken(s), "\n");
}

TEST(SharedWriters, HpglLabelSettingsAreWrittenWhenTheyChange)
{
    State s;
    drivers::hpgl::label_size(s, 0.25f, 0.5f, 0.01f);
    EXPECT_EQ(taken(s), "SI.25,.5");
    drivers::hpgl::label_size(s, 0.255f, 0.505f, 0.01f);  // within the tolerance
    EXPECT_EQ(taken(s), "");
    drivers::hpgl::label_direction(s, 254.0f, -127.0f);  // scaled into -127..127
    EXPECT_EQ(taken(s), "DI127.0,-63.5");
    drivers::hpgl::label_direction(s, 127.5f, -63.0f);
    EXPECT_EQ(taken(s), "");
    drivers::hpgl::label_slant(s, 0.005f);  // below 0.01: the command alone
    EXPECT_EQ(taken(s), "SL");
    drivers::hpgl::label_slant(s, 0.005f);
    EXPECT_EQ(taken(s), "");
}

TEST(SharedWriters, HpglArcSweep)
{
    // From the pen at (0, 0) about the centre (1, 0): to (1, 1) is three
    // quarters counter-clockwise, one quarter clockwise; back to the pen a
    // full circle either way.
    EXPECT_NEAR(drivers::hpgl::arc_sweep(1.0f, 1.0f, 1.0f, 0.0f, 0), 270.0f, 1e-3f);
    EXPECT_NEAR(drivers::hpgl::arc_sweep(1.0f, 1.0f, 1.0f, 0.0f, 1), -90.0f, 1e-3f);
    EXPECT_EQ(drivers::hpgl::arc_sweep(0.0f, 0.0f, 1.0f, 0.0f, 1), 360.0f);
    EXPECT_EQ(drivers::hpgl::arc_sweep(2.0f, 0.0f, 1.0f, 0.0f, 0), 180.0f);
}

}  // namespace
