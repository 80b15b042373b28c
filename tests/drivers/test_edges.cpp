// Edge cases of the drivers that the whole-page tests do not reach: arc
// extents and long pixel runs of the PostScript driver, SVG gradients,
// HP-GL/2 grey shading, generated and user patterns of the CGM driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include "drivers/cgm.hpp"
#include "drivers/hpgl2.hpp"
#include "drivers/postscript.hpp"
#include "drivers/svg.hpp"
#include "feed.hpp"

using namespace drvtest;

namespace {

// Each test drives one driver with a short run of orders and checks exact results. The arc test
// reads the box from the PostScript driver's own state while the picture is open; the others end
// the picture, then search or decode the text finish returns for the file name given to open.
// External readers run only where their path is configured, so the text checks hold without them.
struct EdgeTest : DriverTest {
    Feed open(Entry e, int code, const std::string& name, std::vector<int> opts)
    {
        return open_device(e, code, name, std::move(opts));
    }
};

TEST_F(EdgeTest, PostScriptArcAcrossTheRightAxisWidensTheBoxToTheRightOnly)
{
    Feed f = open(drivers::PSCDRV, 90, "a.ps", {0, 0, 1});
    f.picture(1);
    const float u = drivers::PSDSTA.UNITX;
    f.window(u, 0.5f * u, u, 0.5f * u);
    const float cx = 1000.0f, cy = 1000.0f, r = 200.0f;
    // From 350 to 10 degrees the arc passes 0, so its largest x lies at neither end point.
    const float a1 = 350.0f * 3.14159265f / 180.0f, a2 = 10.0f * 3.14159265f / 180.0f;
    f.move(cx + r * std::cos(a1), cy + r * std::sin(a1));
    f.arc(cx, cy, cx + r * std::cos(a2), cy + r * std::sin(a2), 0);
    // The ends reach only x = 1196.96 while the arc reaches 1200, so a box built from the end
    // points alone misses by about 3, well over the tolerance.
    EXPECT_NEAR(drivers::PSDSTA.BBXMAX, cx + r, 0.5f);
    EXPECT_NEAR(drivers::PSDSTA.BBXMIN, cx + r * std::cos(a1), 0.5f);
    EXPECT_NEAR(drivers::PSDSTA.BBYMAX, cy + r * std::sin(a2), 0.5f);
    EXPECT_NEAR(drivers::PSDSTA.BBYMIN, cy - r * std::sin(a2), 0.5f);
    finish(f, "a.ps");
}

TEST_F(EdgeTest, PostScriptLongGreyRunsAreCutAt127)
{
    Feed f = open(drivers::PSCDRV, 90, "r.ps", {0, 0, 1});
    f.picture(1);
    f.colour_table(40, {{{0, 0, 0}}});
    // Pattern 3: 201 cells of colour 40 in two orders.
    std::vector<std::int32_t> a{3 + 256, 201, 1};
    // 116 cells here and 85 in the second order make the 201 announced in both headers; the 256
    // added to the first word marks the order that has a continuation.
    a.insert(a.end(), 116, 40);
    f.ints(11, 2, a);
    std::vector<std::int32_t> b{3, 201, 1};
    b.insert(b.end(), 85, 40);
    f.ints(11, 2, b);
    f.fill(3);
    f.move(0.1f, 0.1f);
    f.draw(0.3f, 0.1f);
    f.draw(0.3f, 0.3f);
    f.draw(0.1f, 0.1f);
    f.fill(0);
    f.picture(0);
    const auto text = finish(f, "r.ps");
    // With the top bit off, ff and c9 are 127 and 73; with one cell for the leading 00 that makes
    // 201.
    EXPECT_NE(text.find("0 <00ffc9> 201 UdP"), std::string::npos);
    EXPECT_NE(text.find("Fudf"), std::string::npos);
    if (!std::string(GS_EXECUTABLE).empty()) {
        std::string out;
        EXPECT_EQ(run(std::string(GS_EXECUTABLE) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage r.ps", &out), 0) << out;
    }
}

TEST_F(EdgeTest, SvgSymmetricLinearGradientHasThreeStops)
{
    Feed f = open(drivers::SVGDRV, 95, "g.svg", {});
    f.picture(1);
    // Fill style 1316: gradient kind 1, symmetric, colours 2 and 4.
    f.order(12 + 16 + (9 << 10));
    for (int k = 0; k < 2; ++k) {
        // The 9 set from bit 10 of the order adds 9 * 128 to the style: 164 + 1152 = 1316.
        f.fill(164);
        f.move(0.1f, 0.1f);
        f.draw(0.5f, 0.1f);
        f.draw(0.5f, 0.5f);
        f.fill(0);
    }
    f.picture(0);
    const auto text = finish(f, "g.svg");
    const std::string defs = "<defs><linearGradient id=\"lg1316\">\n<stop offset=\"5%\" stop-color=\"#ff0000\" />\n"
                             "<stop offset=\"50%\" stop-color=\"#0000ff\" />\n<stop offset=\"95%\" stop-color=\"#ff0000\" />\n"
                             "</linearGradient></defs>\n";
    EXPECT_NE(text.find(defs), std::string::npos) << text;
    // A use of the gradient reads lg1316) and so does not match; only a second definition would,
    // though two areas were filled.
    EXPECT_EQ(text.find("lg1316\">", text.find(defs) + defs.size()), std::string::npos) << "defined once";
    EXPECT_NE(text.find("<path fill=\"url(#lg1316)\""), std::string::npos);
    if (!std::string(XMLLINT_EXECUTABLE).empty()) {
        std::string out;
        EXPECT_EQ(run(std::string(XMLLINT_EXECUTABLE) + " --noout g.svg", &out), 0) << out;
    }
}

TEST_F(EdgeTest, HpglTwoSolidFillInGreyModeIsShading)
{
    Feed f = open(drivers::HG2DRV, 93, "s.hp2", {0, 1});
    f.picture(1);
    f.colour(2);
    f.fill(1);
    f.move(0.1f, 0.1f);
    f.draw(0.5f, 0.1f);
    f.draw(0.5f, 0.5f);
    f.fill(0);
    f.picture(0);
    const auto text = finish(f, "s.hp2");
    // HP-GL/2 fill type 10 is shading with a percentage, so colour 2 has to come out as 70
    // percent, not as a solid fill.
    EXPECT_NE(text.find("FT10,70"), std::string::npos) << text;
}

TEST_F(EdgeTest, CgmGeneratedPatternSlotsAndUserPatternLength)
{
    Feed f = open(drivers::CGMDRV, 35, "p.cgm", {0, 3});
    f.picture(1);
    // Fill mode 2; style 128 (slot 0, colours 0 and 1), then 776 (slot 0,
    // colours 6 and 7): the slot is defined twice.
    f.order(12 + 16 + 256 * 2);
    auto area = [&](int style) {
        f.fill(style);
        f.move(0.1f, 0.1f);
        f.draw(0.5f, 0.1f);
        f.draw(0.5f, 0.5f);
        f.fill(0);
    };
    area(128);
    // Repeating the style must not write the table again: three areas give just two entries for
    // index 9.
    area(128);
    f.order(12 + 16 + 256 * 2 + (5 << 10));
    // 136 + 5 * 128 = 776, which takes the same slot with other colours and so forces a new
    // definition.
    area(136);
    // A user pattern of 10 x 10 cells in two orders.
    std::vector<std::int32_t> a{4 + 256, 10, 10};
    a.insert(a.end(), 64, 1);
    f.ints(11, 2, a);
    std::vector<std::int32_t> b{4, 10, 10};
    b.insert(b.end(), 36, 2);
    f.ints(11, 2, b);
    f.picture(0);
    const auto text = finish(f, "p.cgm");
    // Walk the binary elements and collect the PATTERN TABLE parameter lengths.
    std::vector<int> lens, indices;
    std::size_t i = 0;
    while (i + 2 <= text.size()) {
        // An element header holds the class in 4 bits, the id in 7 and the length in 5; a length
        // of 31 means the real one follows in the next word, as for 136 here.
        const int h = static_cast<unsigned char>(text[i]) * 256 + static_cast<unsigned char>(text[i + 1]);
        i += 2;
        int len = h & 31;
        if (len == 31) {
            len = (static_cast<unsigned char>(text[i]) & 127) * 256 + static_cast<unsigned char>(text[i + 1]);
            i += 2;
        }
        if ((h >> 12) == 5 && ((h >> 5) & 127) == 32) {
            lens.push_back(len);
            indices.push_back(static_cast<unsigned char>(text[i]) * 256 + static_cast<unsigned char>(text[i + 1]));
        }
        if ((h >> 12) == 1 && ((h >> 5) & 127) == 12) continue;   // the defaults hold whole elements
        // Parameters are padded to an even count, so a length of 5 advances 6 bytes; without this
        // the walk would lose step with the headers.
        i += static_cast<std::size_t>(len + len % 2);
    }
    // Each length is 8 bytes ahead of the cells plus 2 per cell: 8 + 64 * 2 = 136 and 8 + 100 * 2
    // = 208, so the user pattern's two orders were joined.
    EXPECT_EQ(lens, (std::vector<int>{136, 136, 208}));
    EXPECT_EQ(indices, (std::vector<int>{9, 9, 2}));
}

}  // namespace
