// The HP-GL/2 driver: the PCL header and the initial commands, the number
// writers and the polyline encoding, attributes, markers, labels, arcs,
// fills, colour tables and raster patterns as written, and whole pages
// rendered by hp2xx.
#include <gtest/gtest.h>

#include <unistd.h>

#include "drivers/hpgl2.hpp"
#include "feed.hpp"

using namespace drvtest;
using drivers::HG2STA;

namespace {

// Opens the HP-GL/2 device on a plot file through a Feed, sends it drawing orders and compares the
// bytes that reach the file with exact command strings. Single writers are tested through a
// capture that points the shared HG2STA state at a scratch file. Longer dialogues are cut into
// slices, each holding the output of one group of orders. A slice depends on the pen position,
// attributes and open PE command left by the orders before it, so the steps within a test cannot
// be reordered freely.
struct Hg2Test : DriverTest {
    Feed open(const std::string& name, std::vector<int> opts = {})
    {
        return open_device(drivers::HG2DRV, 93, name, std::move(opts));
    }
    /// What the driver wrote for BODY, after whatever was written before.
    template <class F>
    std::string part(Feed& f, const std::string& name, F body)
    {
        // Request 7 brings the file up to date before its length is taken; otherwise output still
        // pending from earlier orders would be counted as that of BODY.
        f.request(7);
        const auto before = testsupport::read_file(name).size();
        body();
        f.request(7);
        return testsupport::read_file(name).substr(before);
    }
    template <class F>
    std::string writers(F body)
    {
        const int h = open_plot("w.txt");
        HG2STA.IOUT = h;
        // Bytes left from a previous use must not enter the capture, and the flush after BODY must
        // come before the close for the last bytes to be in the file.
        HG2STA.NBUF = 0;
        body();
        drivers::HG2FLS();
        (void)frame::plotfile_close(h);
        return testsupport::read_file("w.txt");
    }
    /// Window making window units plotter units (7800 per unit, A4).
    static void device_window(Feed& f) { f.window(7800.0f, 3900.0f, 7800.0f, 3900.0f); }
};

const std::string ESC = "\x1b";

TEST_F(Hg2Test, NumberFormsAndPolylineEncoding)
{
    struct R {
        float v;
        const char* out;
    };
    // At most three decimals are written, rounded, and trailing zeros go, but one decimal stays:
    // 12.3456 gives 12.346 and 0.0004 gives .0. A zero before the point is left out.
    for (const R& r : {R{5.0f, "5.0"}, R{0.2f, ".2"}, R{2.25f, "2.25"}, R{1.125f, "1.125"}, R{-0.5f, "-.5"},
                       R{0.0004f, ".0"}, R{12.3456f, "12.346"}, R{0.36f, ".36"}})
        EXPECT_EQ(writers([&] { drivers::HG2REA(r.v); }), r.out) << r.v;
    // The integer writer adds no separator, so its callers have to supply the commas.
    EXPECT_EQ(writers([] { drivers::HG2INT(0); drivers::HG2INT(-17); drivers::HG2INT(123456789); }), "0-17123456789");
    struct P {
        int v;
        std::string out;
    };
    // The value is doubled, plus 1 if negative, and sent in base 32 with the lowest digit first;
    // digits add 63, the last one 95. For 100, 200 is 6*32+8, giving 71 'G' and 101 'e'. The
    // second argument, 0, gives the closing underscore.
    for (const P& p : {P{0, "_"}, P{1, "a"}, P{-1, "b"}, P{2, "c"}, P{-3, "f"}, P{16, "?`"}, P{100, "Ge"}, P{-100, "He"},
                       P{1950, "[Xb"}})
        EXPECT_EQ(writers([&] { drivers::HG2PEC(p.v, 0); }), p.out + "_") << p.v;
}

TEST_F(Hg2Test, PclHeaderAndInitialCommands)
{
    Feed f = open("p.hp2");
    f.request(7);
    const auto text = testsupport::read_file("p.hp2");
    // ESC %0B enters HP-GL/2, and DT makes BEL the label terminator, on which the label test
    // depends.
    EXPECT_EQ(text, ESC + "E" + ESC + "&l26a1o1h0E" + ESC + "*p0x0Y" + ESC + "*c8121x5710y0T" + ESC + "%0BINTR0AC;DT\x07");
    EXPECT_EQ(f.open_reply, (std::vector<int>{0, 0, 1033}));
    const auto all = finish(f, "p.hp2");
    EXPECT_EQ(all.substr(text.size()), ESC + "%0A" + ESC + "E\r\n");
}

TEST_F(Hg2Test, BareFilesByColourModeAndPaper)
{
    {
        Feed f = open("r.hp2", {0, 1, 0, 0, 0, 0, 1});
        EXPECT_EQ(finish(f, "r.hp2").substr(0, 19), "INRO90;IP;TR0AC;DT\x07");
    }
    {
        Feed f = open("c.hp2", {0, 1, 0, 1});
        const auto t = finish(f, "c.hp2");
        EXPECT_EQ(t.rfind("INNP256TR0AC;DT\x07PC0,255,255,255PC1,0,0,0", 0), 0u) << t;
        EXPECT_NE(t.find("PC7,255,255,0"), std::string::npos);
    }
    {
        Feed f = open("m2.hp2", {0, 1, 3, 2});
        EXPECT_EQ(HG2STA.PLTW, 15320);
        EXPECT_EQ(HG2STA.PLTH, 11440);
        EXPECT_EQ(f.open_reply[2], 1);
        const auto t = finish(f, "m2.hp2");
        EXPECT_EQ(t.rfind("INNP8;DT\x07", 0), 0u) << t;
        // The whole file is searched, so this mode must not define a pen colour later either.
        EXPECT_EQ(t.find("PC"), std::string::npos);
    }
    {
        Feed f = open("a3.hp2", {0, 1, 0, 0, 420, 297});
        // At 40 plotter units per millimetre, 420 by 297 is 16800 by 11880; both limits are 600
        // units less. UNITS takes the shorter side.
        EXPECT_EQ(HG2STA.PLTW, 16200);
        EXPECT_EQ(HG2STA.PLTH, 11280);
        EXPECT_EQ(HG2STA.UNITS, 11280.0f);
        finish(f, "a3.hp2");
    }
}

TEST_F(Hg2Test, FirstLineAttributesAndPositions)
{
    Feed f = open("l.hp2", {0, 1});
    const auto t = part(f, "l.hp2", [&] {
        f.picture(1);
        f.move(0.5f, 0.5f);
        f.draw(0.75f, 0.5f);
        f.move(0.5f, 0.75f);   // relative move by (-1950, 1950)
        f.draw(0.5f, 0.8f);
        f.picture(0);
    });
    // The first draw is (1950,0), "[Xb_". After "<" lifts the pen, "\Xb[Xb" moves by (-1950,1950),
    // "__" is a zero-length step that puts the pen down again, and "_Kw" draws (0,390).
    EXPECT_EQ(t, "SP1LTPW.2PA3900,3900PE7[Xb_<\\Xb[Xb___Kw;PU;");
    const auto end = finish(f, "l.hp2");
    EXPECT_EQ(end.substr(end.size() - 8), ";SPPG;\r\n");
}

TEST_F(Hg2Test, LineTypesWidthsAndDots)
{
    Feed f = open("t.hp2", {0, 1});
    f.picture(1);
    device_window(f);
    // Each segment has a height of its own, so it starts with a real move, and a changed line type
    // shows up when the segment is drawn.
    auto seg = [&](float y) {
        f.move(100.0f, y);
        f.draw(200.0f, y);
    };
    const auto t4 = part(f, "t.hp2", [&] {
        seg(100.0f);
        f.linetype(4);
        seg(200.0f);
    });
    EXPECT_NE(t4.find(";LT2,5.0,1"), std::string::npos) << t4;
    const auto t34 = part(f, "t.hp2", [&] {
        f.linetype(34);
        seg(300.0f);
    });
    EXPECT_NE(t34.find("LT2,3.0,0"), std::string::npos) << t34;
    const auto t103 = part(f, "t.hp2", [&] {
        f.linetype(103);
        seg(400.0f);
    });
    EXPECT_NE(t103.find("LA1,4LT-1,2.5,1PW.36"), std::string::npos) << t103;
    const auto t2 = part(f, "t.hp2", [&] {
        f.linetype(1);
        f.linetype(2);
        seg(500.0f);
    });
    // Dots: the draw goes out as a move with the pen put down after it; the
    // raised width of the dotted type 103 still holds.
    EXPECT_NE(t2.find(";LA1,4LTPE7<"), std::string::npos) << t2;
    EXPECT_EQ(t2.find("PW"), std::string::npos) << t2;
    finish(f, "t.hp2");
}

TEST_F(Hg2Test, MarkersLabelsArcsAndFills)
{
    Feed f = open("m.hp2", {0, 1, 0, 1});
    f.picture(1);
    device_window(f);
    f.move(500.0f, 500.0f);
    f.draw(1000.0f, 1000.0f);
    // Half of 80.5 is 40.25, so rounding in the float division cannot push the whole half size off
    // 40.
    f.marker_size(80.5f / 7800.0f);
    const auto mk = part(f, "m.hp2", [&] { f.marker(8); });
    // (1000,960)-(1000,1040), (960,1000)-(1040,1000), (960,960)-(1040,1040), (960,1040)-(1040,960).
    const std::string want = "<_Pa__" "_?d" "<PaPa__" "?d_" "<@dPa__" "?d?d" "<@d___" "?d@d";
    // There is no PE7 in front because the earlier draw left the encoded polyline open, and the
    // marker simply continues it from (1000,1000).
    EXPECT_EQ(mk, want);
    const auto lb = part(f, "m.hp2", [&] {
        f.spacing(0.7f, 0.5f);
        f.move(2000.0f, 2000.0f);
        f.point(9, 2000.0f, 2200.0f);
        f.point(5, 3200.0f, 2000.0f);
        // The count of 10 sits above the low byte, and each word packs two characters. The tenth
        // is BEL, which would end the label early, so it is expected as a space.
        f.order(7 + 16 + 256 * 10, {'A' * 256 + 'B', 'C' * 256 + 'D', 'E' * 256 + 'F', 'G' * 256 + 'H', 'I' * 256 + '\x07'});
    });
    // The base line of 1200 units over 10 characters gives 120 each; times 0.7 that is 84 units,
    // or .21 cm at 400 units per cm. The height of 200 times 0.5 gives .25 cm.
    EXPECT_EQ(lb, ";PUPA2000,2000SD1,4,2,1,5,0,6,0,7,48SSSI.21,.25DI127.0,.0LBABCDEFGHI \x07");
    const auto arc = part(f, "m.hp2", [&] {
        f.move(3000.0f, 3000.0f);
        f.arc(2500.0f, 3000.0f, 3000.0f, 3000.0f, 0);
    });
    // The end point equals the start point, which has to mean a full circle and not an empty arc.
    EXPECT_EQ(arc, "PA3000,3000PDAA2500,3000,360.0,5.0;");
    const auto fl = part(f, "m.hp2", [&] {
        f.fill(130);
        f.move(100.0f, 100.0f);
        f.draw(600.0f, 100.0f);
        f.draw(600.0f, 600.0f);
        f.draw(100.0f, 100.0f);
        f.fill(0);
    });
    // The trailing P proves that the shading parameter ends at 15.
    EXPECT_EQ(fl.substr(0, 8), "FT10,15P");
    EXPECT_NE(fl.find("PA100,100PMPE7"), std::string::npos) << fl;
    EXPECT_EQ(fl.substr(fl.size() - 6), ";PM2FP");
    const auto ct = part(f, "m.hp2", [&] { f.colour_table(1, {{{255, 0, 0}}, {{0, 0, 255}}}); });
    EXPECT_EQ(ct, "PC1,255,0,0PC2,0,0,255");
    const auto rf = part(f, "m.hp2", [&] {
        std::vector<std::int32_t> cells(116, 1);
        // Adding 256 to the first word announces that more cells follow. Two orders of 116 cells
        // and a last one of 24 make up the 256 cells of a 16 by 16 pattern.
        std::vector<std::int32_t> a{3 + 256, 16, 16};
        a.insert(a.end(), cells.begin(), cells.end());
        f.ints(11, 2, a);
        f.ints(11, 2, a);
        std::vector<std::int32_t> b{3, 16, 16};
        b.insert(b.end(), 24, 300);
        f.ints(11, 2, b);
    });
    EXPECT_EQ(rf.rfind("RF1,16,16,1,1", 0), 0u);
    std::size_t commas = 0;
    for (char c : rf) commas += c == ',';
    // Two commas separate the index, width and height, and one stands before each cell, so a cell
    // lost or repeated where orders join changes the count.
    EXPECT_EQ(commas, 2u + 256u);
    EXPECT_EQ(rf.back(), ';');
    finish(f, "m.hp2");
}

TEST_F(Hg2Test, EscapeRawOutputAndPageEnds)
{
    Feed f = open("e.hp2", {0, 1});
    f.picture(1);
    f.move(0.1f, 0.1f);
    f.draw(0.2f, 0.2f);
    const auto e1 = part(f, "e.hp2", [&] { f.escape(2324, {'A', 'B', 'C'}, {}); });
    // The semicolon closes the open polyline first; without it the raw text would be read as
    // encoded coordinates.
    EXPECT_EQ(e1, ";ABC");
    const auto e2 = part(f, "e.hp2", [&] { f.draw(0.3f, 0.3f); });
    // Raw output may have moved the pen, so the next draw starts again from an absolute position.
    EXPECT_EQ(e2.substr(0, 4), "PUPA");
    f.picture(0);
    const auto pg = part(f, "e.hp2", [&] { f.clear(0); });
    EXPECT_EQ(pg.substr(pg.size() - 5), "PG;\r\n");
    finish(f, "e.hp2");
}

TEST_F(Hg2Test, Hp2xxRendersWholePages)
{
    if (std::string(HP2XX_EXECUTABLE).empty()) GTEST_SKIP() << "hp2xx not found";
    for (int mode : {0, 1}) {
        const std::string name = "page" + std::to_string(mode) + ".hp2";
        // The second option leaves out the PCL header, so hp2xx is given plain HP-GL/2.
        Feed f = open(name, {0, 1, 0, mode});
        test_page(f, false);
        f.clear(0);
        test_page(f, false);
        finish(f, name);
        std::string out;
        const int st = run(std::string(HP2XX_EXECUTABLE) + " -q -m png -f " + name + ".png " + name, &out);
        EXPECT_EQ(st, 0) << out;
        EXPECT_TRUE(fs::exists(name + ".png")) << out;
        // EXPECT_TRUE does not stop the test, and file_size would throw on a missing file.
        if (fs::exists(name + ".png")) {
            EXPECT_GT(fs::file_size(name + ".png"), 500u);
        }
    }
}

}  // namespace
