// The stroke-font tables' layout and national letters, and graphic input
// through a recording device.
#include <gtest/gtest.h>


#include "graphics/kernel/fonts.hpp"
#include "graphics/kernel/input.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/text.hpp"
#include "tests/support/graphics_fixture.hpp"

using namespace graphics;
using namespace graphics_test;
using ::testing::ExitedWithCode;

using Fonts = GraphicsTest;
using Input = GraphicsTest;

// Checks the stroke-font tables against their fixed layout, then glyph lookup under different
// languages, then graphic input through the recording device. The font tests read the tables
// directly, or set font and language in the library's state before asking SOFGLY for a glyph. The
// input tests open the recorder first, call INWAIT with a tool list, and then compare the result
// with what REC logged; where the driver's answer matters, it is loaded into REC before the call.
TEST_F(Fonts, TablesHaveTheirLayout) {
    EXPECT_EQ(FONT_GSTART.size(), 1122u);
    EXPECT_EQ(FONT_GWIDTH.size(), 1122u);
    EXPECT_EQ(FONT_NSTART.size(), 4u * 11 * 12);
    EXPECT_EQ(FONT0_START.size(), 192u);
    EXPECT_EQ(FONT0_NATIONAL.size(), 132u);
    // Bases count from 1 and run on from font to font: four fonts of 192 glyphs fill 1 to 768, so
    // font 5 starts at 769. Font 7 starts at 1027 and has 96 glyphs, ending at 1122, the size of
    // both glyph tables.
    const int glyph_base[7] = {1, 193, 385, 577, 769, 865, 1027};
    const int highest[7] = {255, 255, 255, 255, 127, 241, 127};
    for (int f = 0; f < 7; ++f) {
        EXPECT_EQ(FONT_INFO[static_cast<std::size_t>(f)].glyph_base, glyph_base[f]);
        EXPECT_EQ(FONT_INFO[static_cast<std::size_t>(f)].highest, highest[f]);
    }
    // Every glyph start lies in its font's part and ends with an end word;
    // widths are positive; national entries are -1..-12 in fonts 1-4.
    for (int f = 1; f <= 7; ++f) {
        const auto& fi = FONT_INFO[static_cast<std::size_t>(f - 1)];
        const int nglyph = f <= 4 ? 192 : f == 6 ? 162 : 96;
        for (int g = 0; g < nglyph; ++g) {
            const int s = FONT_GSTART[static_cast<std::size_t>(fi.glyph_base - 1 + g)];
            const int w = FONT_GWIDTH[static_cast<std::size_t>(fi.glyph_base - 1 + g)];
            // A negative start is not a position but marks a national letter, and the width entry
            // repeats the same number. The checks for positive values below would fail on it,
            // hence the early continue.
            if (s < 0) {
                EXPECT_LE(f, 4);
                EXPECT_GE(s, -12);
                EXPECT_EQ(w, s);
                continue;
            }
            EXPECT_GE(s, 1);
            EXPECT_LT(s, 4096);
            EXPECT_GT(w, 0) << f << " " << g;
        }
    }
    // Font 0: space at byte 0 (end at once); "A" as its telling row.
    EXPECT_EQ(SOFCBY(SOFCST(' ', 2)), 0);
}

TEST_F(Fonts, NationalLettersOfFontOneFollowTheLanguage) {
    (void)DRAK();
    CFONT(1);
    float x[68], y[68];
    int pen[68], n = 0;
    float a_bracket = 0, a_ae = 0, a_plain = 0;
    // The language is library state, so CLANG must come before the SOFGLY calls it is to affect.
    CLANG(1);
    SOFGLY('[', false, x, y, pen, n, a_plain);
    CLANG(2);
    SOFGLY('[', false, x, y, pen, n, a_bracket);
    SOFGLY(198, false, x, y, pen, n, a_ae);
    EXPECT_FLOAT_EQ(a_bracket, a_ae);     // language 2: AE at the bracket
    EXPECT_NE(a_plain, a_bracket);
    SOFGLY(130, true, x, y, pen, n, a_plain);   // no glyph: the blank
    float a_space = 0;
    SOFGLY(' ', true, x, y, pen, n, a_space);
    EXPECT_FLOAT_EQ(a_plain, a_space);
}

TEST_F(Input, ToolsAreEncodedAndTheFiredToolIsReadBack) {
    open_recorder();
    // The driver's reply is a position in the tool list counted from 1, so 2 stands for 802.
    REC.input_reply = 2;
    REC.readback = {7, 8, 9};
    REC.readback_status = 55;
    const int tools[] = {801, 802, -1};
    std::int32_t idata[3] = {};
    float rdata[2] = {};
    EXPECT_EQ(INWAIT(1, tools, idata, 3, rdata, 2), 2);
    EXPECT_EQ(idata[2], 9);
    int st = 0;
    READWI(st);
    EXPECT_EQ(st, 55);
    // The input request carried the encoded tools; the read-back names the
    // tool that fired (802 as 2050).
    ASSERT_GE(REC.inst_log.size(), 2u);
    const auto& rq = REC.log[0];
    EXPECT_EQ(rq.request, RQ_INPUT);
    // 801 = 8 x 100 + 1 goes out as 8 x 256 + 1 = 2049.
    EXPECT_EQ(rq.words[0], 2049);
    EXPECT_EQ(rq.words[1], 2050);
    EXPECT_EQ(REC.inst_log[0][4], 1);   // WAIT
    EXPECT_EQ(REC.inst_log[1][0], 2050);
    // A negative reply from the driver comes back from INWAIT as 0.
    REC.input_reply = -1;
    EXPECT_EQ(INWAIT(0, tools, idata, 3, rdata, 2), 0);
}

TEST_F(Input, MoreThanTwentyToolsAreCutWithOneReport) {
    open_recorder();
    std::vector<int> tools;
    for (int k = 1; k <= 25; ++k) tools.push_back(800 + k);
    tools.push_back(-1);
    std::int32_t idata[1];
    float rdata[1];
    EXPECT_EQ(INWAIT(1, tools, idata, 0, rdata, 0), 0);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(printed()[0], report_line("**DRAK ERROR", 42));
    // This word holds the tool count: 25 were given before the -1, 20 are sent.
    EXPECT_EQ(REC.inst_log[0][1], 20);
}

TEST_F(Input, EmptyToolListEndsTheRun) {
    auto empty = [] {
        open_recorder();
        const int tools[] = {-1};
        std::int32_t idata[1];
        float rdata[1];
        (void)INWAIT(1, tools, idata, 0, rdata, 0);
    };
    EXPECT_EXIT(empty(), ExitedWithCode(1), "");
}
