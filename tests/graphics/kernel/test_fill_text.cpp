// Area fill (polygon clipping, hatching) and text (decoder, device and stroke
// characters, justification, clipping of text boxes): order streams against
// values worked out here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/fill.hpp"
#include "graphics/kernel/fonts.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/kernel/text.hpp"
#include "tests/support/graphics_fixture.hpp"

using namespace graphics;
using namespace graphics_test;
using ::testing::ExitedWithCode;

using Fill = GraphicsTest;
using Text = GraphicsTest;

namespace {

void expect_pos(const Pos& p, int sub, float x, float y, float tol = 1e-5f) {
    EXPECT_EQ(p.sub, sub);
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

void picture(int flags = 1, bool clip = false, float wmax = 1.0f) {
    open_recorder(4, 0, flags);
    const float w[4] = {0, wmax, 0, wmax};
    WINDW(w);
    CLICTL(clip ? 1 : 0);
    BGNPIC(1);
    REC.log.clear();
}

// The hatch lines of a square [a, b] x [a, b] in style 6 (horizontal lines
// 0.01 apart through y = 0), topmost first, alternating direction.
void expect_square_hatch(float a, float b) {
    const auto p = positions();
    std::vector<float> ys;
    for (int k = static_cast<int>(std::floor(b / 0.01f + 1e-4f)); static_cast<float>(k) * 0.01f >= a; --k)
        if (static_cast<float>(k) * 0.01f <= b) ys.push_back(static_cast<float>(k) * 0.01f);
    ASSERT_EQ(p.size(), 2 * ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const bool ltr = i % 2 == 0;
        expect_pos(p[2 * i], 1, ltr ? a : b, ys[i]);
        expect_pos(p[2 * i + 1], 3, ltr ? b : a, ys[i]);
    }
}

}  // namespace

TEST_F(Fill, SquareHatchedInSoftwareByHorizontalLines) {
    for (int style : {6, 14}) {
        picture();
        const float x[4] = {0.205f, 0.295f, 0.295f, 0.205f}, y[4] = {0.205f, 0.205f, 0.295f, 0.295f};
        POLY(x, y, 4, style);
        const auto o = REC.orders();
        ASSERT_FALSE(o.empty());
        EXPECT_EQ(o[0], (std::vector<std::int32_t>{12 + 16 + 256}));   // hatch variant
        expect_square_hatch(0.205f, 0.295f);
        EXPECT_EQ(o.size(), 1 + 2 * 9u) << style;
    }
}

TEST_F(Fill, DeviceHatchesWithinItsLimitAndDefinitionsGoOncePerOpening) {
    const int flags = 1 | 16 | (2 << 11);   // hatches itself, hatch-style limit 4
    picture(flags);
    const float x[4] = {0.1f, 0.2f, 0.2f, 0.1f}, y[4] = {0.1f, 0.1f, 0.2f, 0.2f};
    POLY(x, y, 4, 3);
    auto o = REC.orders();
    ASSERT_EQ(o.size(), 1u + 1 + 1 + 5 + 1);
    EXPECT_EQ(o[1], (std::vector<std::int32_t>{11 + 48 + 512, 3, 235}));   // 3 pi/4 x 100
    EXPECT_EQ(o[2], (std::vector<std::int32_t>{8 + 176 + 256 * 3}));
    EXPECT_EQ(o[3][0], 21);
    EXPECT_EQ(o[7][0], 53);
    EXPECT_FLOAT_EQ(real_of(o[7][1]), 0.1f);   // back to vertex 1
    EXPECT_EQ(o[8], (std::vector<std::int32_t>{8 + 176}));
    REC.log.clear();
    POLY(x, y, 4, 3);
    EXPECT_EQ(REC.orders().size(), 1u + 1 + 5 + 1);   // no second definition
    REC.log.clear();
    POLY(x, y, 4, 5);   // above the limit: software hatching at 45 degrees
    o = REC.orders();
    ASSERT_GT(o.size(), 3u);
    for (std::size_t k = 1; k < o.size(); ++k) EXPECT_EQ(order_class(o[k][0]), 5);
    // After a new opening the definition is sent again.
    open_recorder(4, 0, flags);
    BGNPIC(1);
    REC.log.clear();
    POLY(x, y, 4, 3);
    EXPECT_EQ(REC.orders()[1][0], 11 + 48 + 512);
}

TEST_F(Fill, DeviceFilledPolygonIsClippedToTheWindow) {
    picture(1, true, 10.0f);
    const float x[4] = {-5, 5, 5, -5}, y[4] = {2, 2, 8, 8};
    POLY(x, y, 4, 1);
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 7u);
    EXPECT_EQ(o.front(), (std::vector<std::int32_t>{8 + 176 + 256}));
    EXPECT_EQ(o.back(), (std::vector<std::int32_t>{8 + 176}));
    const auto p = positions();
    ASSERT_EQ(p.size(), 5u);
    expect_pos(p[0], 1, 0, 2);
    expect_pos(p[1], 3, 5, 2);
    expect_pos(p[2], 3, 5, 8);
    expect_pos(p[3], 3, 0, 8);
    expect_pos(p[4], 3, 0, 2);
    EXPECT_TRUE(KSTATE.CLIP);   // restored
}

TEST_F(Fill, HatchedPolygonClippedByTheWindowIsHatchedInsideOnly) {
    picture(1, true);
    const float x[4] = {0.905f, 1.5f, 1.5f, 0.905f}, y[4] = {0.905f, 0.905f, 1.5f, 1.5f};
    POLY(x, y, 4, 6);
    expect_square_hatch(0.905f, 1.0f);
}

TEST_F(Fill, PolygonWhollyOutsideIsNotFilled) {
    picture(1, true);
    const float x[3] = {2, 3, 2.5f}, y[3] = {2, 2, 3};
    POLY(x, y, 3, 6);
    EXPECT_EQ(REC.orders().size(), 1u);   // only the variant order
}

TEST_F(Fill, TooManyCrossingsOnAScanLineEndTheRun) {
    auto star = [] {
        picture();
        std::vector<float> x, y;
        for (int i = 0; i <= 22; ++i) {
            x.push_back(0.04f * static_cast<float>(i));
            y.push_back(i % 2 == 0 ? 0.9f : 0.3f);
        }
        x.push_back(0.88f);
        y.push_back(0.1f);
        x.push_back(0.0f);
        y.push_back(0.1f);
        POLY(x, y, static_cast<int>(x.size()), 6);
    };
    EXPECT_EXIT(star(), ExitedWithCode(1), "");
}

TEST_F(Text, DecoderEscapeCommands) {
    (void)DRAK();
    struct Case { const char* text; int kind; std::vector<int> codes; int status; };
    const Case cases[] = {
        {"AB*.CD", 3, {'A', 'B'}, 2},
        {"A**B", 3, {'A', '*', 'B'}, 2},
        {"*LABC*UD", 3, {'a', 'b', 'c', 'D'}, 2},
        {"*L[\\]", 3, {'{', '|', '}'}, 2},
        {"*SA", 3, {193}, 2},
        {"A*.B", 5, {'A', '*', '.', 'B'}, 2},
        {"AB*NC", 3, {'A', 'B'}, 4},
        {"AB*CC", 3, {'A', 'B'}, 3},
        {"A\x01" "B", 3, {'A', ' ', 'B'}, 2},
    };
    for (const Case& c : cases) {
        int cs = 1, pos = 0;
        STRDEC(c.text, c.kind, cs, pos);
        EXPECT_EQ(KTEXT.STATUS, c.status) << c.text;
        EXPECT_EQ(std::vector<int>(KTEXT.BUF.begin(), KTEXT.BUF.begin() + KTEXT.NBUF), c.codes) << c.text;
    }
    EXPECT_EQ(reports(), 0);
    int cs = 1, pos = 0;
    STRDEC("AB*XCD", 3, cs, pos);
    EXPECT_EQ(KTEXT.STATUS, 6);
    EXPECT_EQ(KTEXT.NBUF, 2);
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(printed()[0], report_line("**DRAK ERROR", 17));
    // 200 characters: buffers of 80, 80 and 40.
    const std::string long_text(200, 'x');
    cs = 1;
    pos = 0;
    std::vector<int> sizes;
    do {
        STRDEC(long_text, 3, cs, pos);
        sizes.push_back(KTEXT.NBUF);
    } while (KTEXT.STATUS == 1);
    EXPECT_EQ(sizes, (std::vector<int>{80, 80, 40}));
}

TEST_F(Text, NumbersAreConvertedIntoTheirFields) {
    EXPECT_EQ(int_text(-42, 5), "  -42");
    EXPECT_EQ(int_text(123456, 3), "***");
    EXPECT_EQ(int_text(0, 1), "0");
    EXPECT_EQ(fixed_text(3.14159f, 6, 2), "  3.14");
    EXPECT_EQ(fixed_text(0.5f, 5, 3), "0.500");
    EXPECT_EQ(fixed_text(-0.125f, 6, 2), " -0.13");
    EXPECT_EQ(fixed_text(1.0e-31f, 4, 1), " 0.0");
    EXPECT_EQ(fixed_text(12345.0f, 5, 1), "*****");
    EXPECT_EQ(fixed_text(2.5f, 3, 0), " 3.");
}

TEST_F(Text, DeviceCharactersGoAsOneStringWithTheirReferencePoints) {
    picture(1, false, 10.0f);
    SOFCHA(0);
    CSIZES(0.5f, 1.0f);
    LINE(2, 3, 0);
    CHARI(-42, 5);
    auto o = REC.orders();
    // Language, font, the pending move to the start, up point, baseline
    // end, spacing, justification, text.
    ASSERT_EQ(o.size(), 8u);
    EXPECT_EQ(o[0], (std::vector<std::int32_t>{8 + 16 * 12 + 256 * 2}));
    EXPECT_EQ(o[1], (std::vector<std::int32_t>{8 + 16 * 13}));
    EXPECT_EQ(o[2][0], 21);
    EXPECT_FLOAT_EQ(real_of(o[2][1]), 2.0f);
    EXPECT_FLOAT_EQ(real_of(o[2][2]), 3.0f);
    o.erase(o.begin() + 2);
    EXPECT_EQ(o[2][0], 149);
    EXPECT_FLOAT_EQ(real_of(o[2][1]), 2.0f);
    EXPECT_FLOAT_EQ(real_of(o[2][2]), 4.0f);
    EXPECT_EQ(o[3][0], 85);
    EXPECT_FLOAT_EQ(real_of(o[3][1]), 4.5f);
    EXPECT_FLOAT_EQ(real_of(o[3][2]), 3.0f);
    EXPECT_EQ(o[4][0], 4 + 16 * 7 + 512);
    EXPECT_EQ(o[5][0], 4 + 16 * 4 + 512);
    EXPECT_EQ(o[6], (std::vector<std::int32_t>{7 + 16 + 256 * 5, 0x2020, 0x2D34, 0x3200}));
    float x, y, z;
    DATUSR(x, y, z);
    EXPECT_FLOAT_EQ(x, 4.5f);
    EXPECT_FLOAT_EQ(y, 3.0f);
}

TEST_F(Text, JustifiedTextStartsEarlierAndLeavesTheCurrentPoint) {
    picture(1, false, 10.0f);
    SOFCHA(0);
    CSIZES(0.5f, 1.0f);
    CJUST(0.5f, 0.0f);
    LINE(5, 5, 0);
    CHARC("ABCD");
    const auto p = positions();
    ASSERT_EQ(p.size(), 3u);
    expect_pos(p[0], 1, 4, 5);    // the start, 5 - 0.5 x 2
    expect_pos(p[1], 9, 4, 6);    // its up point
    expect_pos(p[2], 5, 6, 5);    // baseline end
    float x, y, z;
    DATUSR(x, y, z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    float w = 0;
    int nl = 0;
    DATCXC("AB*NCDEF", w, nl);
    EXPECT_FLOAT_EQ(w, 2.0f);
    EXPECT_EQ(nl, 2);
}

TEST_F(Text, DeviceCharactersOutsideTheWindowAreNotSent) {
    picture(1, true, 10.0f);
    SOFCHA(0);
    CSIZES(1.0f, 1.0f);
    LINE(7.5f, 5, 0);
    CHARC("ABCDEF");   // cells 7.5-8.5 ... 12.5-13.5: A and B inside
    const auto o = REC.orders_of(OC_TEXT);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0], (std::vector<std::int32_t>{7 + 16 + 512, 0x4142}));
    float x, y, z;
    DATUSR(x, y, z);
    EXPECT_FLOAT_EQ(x, 13.5f);
}

TEST_F(Text, FontZeroGlyphHIsDrawnFromItsStrokeBytes) {
    picture();
    CSIZES(0.04f, 0.06f);   // x unit 0.175 W = 0.007, y unit H / 12 = 0.005
    LINE(0.1f, 0.1f, 0);
    CHARC("H");
    // D(0,6) M(4,6) D(4,0) M(4,3) D(0,3) from the origin (0.1, 0.1).
    const auto p = positions();
    ASSERT_EQ(p.size(), 6u);
    expect_pos(p[0], 1, 0.1f, 0.1f);
    expect_pos(p[1], 3, 0.1f, 0.13f);
    expect_pos(p[2], 1, 0.128f, 0.13f);
    expect_pos(p[3], 3, 0.128f, 0.1f);
    expect_pos(p[4], 1, 0.128f, 0.115f);
    expect_pos(p[5], 3, 0.1f, 0.115f);
    float x, y, z;
    DATUSR(x, y, z);
    EXPECT_NEAR(x, 0.14f, 1e-6f);
    EXPECT_NEAR(y, 0.1f, 1e-6f);
}

TEST_F(Text, FontOneCapitalAFollowsItsHersheyStrokes) {
    // The Hershey simplex "A" (record 501, "I[RFJ[ RRFZ[ RMTWT"): left -9,
    // right 9, apex (0,-12), feet (-8,9) and (8,9), bar from (-5,2) to (5,2);
    // on the grid: apex (9,21), feet (1,0) and (17,0), bar (4,7)-(14,7).
    picture();
    CFONT(1);
    CSIZES(0.021f, 0.042f);   // one grid unit = 0.001 both ways
    LINE(0, 0, 0);
    CHARC("A");
    const auto p = positions();
    ASSERT_EQ(p.size(), 6u);
    expect_pos(p[0], 1, 0.009f, 0.021f);
    expect_pos(p[1], 3, 0.001f, 0.0f);
    expect_pos(p[2], 1, 0.009f, 0.021f);
    expect_pos(p[3], 3, 0.017f, 0.0f);
    expect_pos(p[4], 1, 0.004f, 0.007f);
    expect_pos(p[5], 3, 0.014f, 0.007f);
    float x, y, z;
    DATUSR(x, y, z);
    EXPECT_NEAR(x, 0.018f, 1e-6f);
}

TEST_F(Text, FontZeroTextWhollyOutsideCostsOnlyAMove) {
    picture(1, true);
    LINE(2, 2, 0);
    CHARC("ABC");
    EXPECT_TRUE(REC.orders().empty());
    float x, y, z;
    DATUSR(x, y, z);
    EXPECT_NEAR(x, 2.0f + 3 * 0.0125f, 1e-6f);
}

TEST_F(Text, StrokeTextOnADeviceThatDrawsTextIsOneOrder) {
    open_recorder(4, 2, 1);
    BGNPIC(1);
    REC.log.clear();
    LINE(0.5f, 0.5f, 0);
    CHARC("XYZ");
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 5u);
    EXPECT_EQ(o[0][0], 4 + 16 * 7 + 512);      // body ratios
    EXPECT_EQ(o[1][0], 21);                   // move to the pending position
    EXPECT_EQ(o[2][0], 4 + 16 * 12 + 256 * 16);
    EXPECT_FLOAT_EQ(real_of(o[2][1]), 0.0125f);   // W cr
    EXPECT_FLOAT_EQ(real_of(o[2][6]), 0.025f);    // up y
    EXPECT_EQ(o[3], (std::vector<std::int32_t>{7 + 32 + 256 * 3, 0x5859, 0x5A00}));
    EXPECT_EQ(o[4], (std::vector<std::int32_t>{4 + 16 * 14}));
}

TEST_F(Text, NationalLettersOfFontZeroFollowTheLanguage) {
    (void)DRAK();
    // Language 1 gives the plain bracket, language 2 (the default) another
    // glyph at the same position; language 12 behaves as 2.
    EXPECT_NE(SOFCST('[', 1), SOFCST('[', 2));
    EXPECT_EQ(SOFCST('[', 12), SOFCST('[', 2));
    EXPECT_EQ(SOFCST(198, 2), SOFCST('[', 2));   // Latin-1 AE
    EXPECT_EQ(SOFCST(10, 2), SOFCST(' ', 2));
    EXPECT_EQ(SOFCBY(0), (FONT0_BYTES[0] >> 8) & 255);
    EXPECT_EQ(SOFCBY(3), FONT0_BYTES[1] & 255);
}

TEST_F(Fill, SoftwarePatternRunsAreAnchoredToTheDeviceRaster) {
    // A device that fills by interior style and prefers patterns, but fills
    // neither patterned polygons nor spans: the kernel sends pixel runs.
    // 100 raster steps per NDC unit; window = viewport = unit square.
    open_recorder(4, 0, 1 | 2 | 32);
    REC.caps = {1.0f, 1.0f, 1.0f, 0.001f, 0.01f, 1.0f, 0.01f};
    BGNPIC(1);
    REC.log.clear();
    const float x[4] = {0.102f, 0.207f, 0.207f, 0.102f}, y[4] = {0.1005f, 0.1005f, 0.1205f, 0.1205f};
    POLY(x, y, 4, 3);
    const auto o = REC.orders();
    // Variant 2, pattern area begin, two rows (y = 12 and 11) of pixels 10
    // to 20 (11 cells), pattern area end.  Pattern 3 is 2 x 2 with cells 2
    // and 3 set: row 12 uses pattern row 2 (cells 3, 4 = 1, 0), row 11
    // pattern row 1 (cells 1, 2 = 0, 1); pixel 10 starts at column 1.
    ASSERT_EQ(o.size(), 5u);
    EXPECT_EQ(o[0], (std::vector<std::int32_t>{12 + 16 + 512}));
    EXPECT_EQ(o[1], (std::vector<std::int32_t>{12 + 256}));
    EXPECT_EQ(o[2], (std::vector<std::int32_t>{11 + 96 + 256 * 13, 10, 12, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(o[3], (std::vector<std::int32_t>{11 + 96 + 256 * 13, 10, 11, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(o[4], (std::vector<std::int32_t>{12}));
}

TEST_F(Fill, PatternSpansAndDefinitionsOnADeviceThatFillsSpans) {
    open_recorder(4, 0, 1 | 4 | 32);
    REC.caps = {1.0f, 1.0f, 1.0f, 0.001f, 0.01f, 1.0f, 0.01f};
    BGNPIC(1);
    REC.log.clear();
    const float x[4] = {0.102f, 0.207f, 0.207f, 0.102f}, y[4] = {0.1005f, 0.1005f, 0.1205f, 0.1205f};
    POLY(x, y, 4, 6);
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 4u);
    // Pattern 6: 4 x 4, cells 1, 6, 8 and 11.
    EXPECT_EQ(o[1], (std::vector<std::int32_t>{11 + 32 + 256 * 19, 6, 4, 4, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0,
                                               0, 0, 0}));
    EXPECT_EQ(o[2], (std::vector<std::int32_t>{11 + 128 + 256 * 3, 10, 20, 12}));
    EXPECT_EQ(o[3], (std::vector<std::int32_t>{11 + 128 + 256 * 3, 10, 20, 11}));
}

TEST_F(Fill, CountsBeyondTheCallersTablesAreCutToThem) {
    picture(1, false, 10.0f);
    const std::array<float, 3> x{1, 5, 3}, y{1, 1, 4};
    POLY(x, y, 500, 1);   // 500 > 3 values: the three given vertices only
    const auto p = positions();
    ASSERT_EQ(p.size(), 4u);   // and the draw back to the first, closing the outline
    expect_pos(p[2], 3, 3, 4);
    expect_pos(p[3], 3, 1, 1);
    std::int32_t idata[2] = {-1, -1};
    float rdata[1] = {};
    DATDEV(idata, 80, rdata, 40);   // the reply is copied into two and one words only
    EXPECT_EQ(idata[1], 0);
    EXPECT_EQ(reports(), 0);
}
