// The PostScript/EPSF driver: number and text writers, page geometry, the
// document structure comments, path chunks, attributes, text, markers, arcs
// and fills as written, and whole files rendered by Ghostscript (every page
// without an error; the bbox device agrees with the file's bounding box).
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>

#include "drivers/postscript.hpp"
#include "feed.hpp"

using namespace drvtest;
using drivers::PSDSTA;

namespace {

struct PsTest : DriverTest {
    /// Opens NAME and the device with options OPTS (option 1, the handle, is
    /// put in front).
    Feed open(const std::string& name, std::vector<int> opts = {}, int w1 = 0)
    {
        return open_device(drivers::PSCDRV, 90, name, std::move(opts), w1);
    }
    /// Writer output captured in a file of its own.
    template <class F>
    std::string writers(F body)
    {
        const int h = open_plot("w.txt");
        PSDSTA.IOUT = h;
        PSDSTA.NBUF = 0;
        PSDSTA.NCOLMN = 0;
        PSDSTA.NBUFMX = 300;
        body();
        drivers::PSCFLS();
        (void)frame::plotfile_close(h);
        return testsupport::read_file("w.txt");
    }
    /// A window that makes window units device units.
    static void device_window(Feed& f)
    {
        const float u = PSDSTA.UNITX;
        f.window(u, 0.5f * u, u, 0.5f * u);
    }
};

using testsupport::lines_of;

/// The lines between "%%Page: ? 1" + 2 lines and "PgEnd" of the first page.
std::vector<std::string> page_body(const std::string& file)
{
    auto l = lines_of(file);
    std::vector<std::string> out;
    bool in = false;
    int skip = 0;
    for (auto& s : l) {
        if (s.rfind("%%Page:", 0) == 0) {
            in = true;
            skip = 2;
            continue;
        }
        if (!in) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (s == "PgEnd") break;
        out.push_back(s);
    }
    return out;
}

bool contains_line(const std::vector<std::string>& l, const std::string& s)
{
    return std::find(l.begin(), l.end(), s) != l.end();
}

TEST_F(PsTest, NumberWritersFollowTheDecimalRules)
{
    struct Case {
        float x;
        int n;
        const char* out;
    };
    const Case cases[] = {{2.613f, 3, "2.613 "}, {1.5f, 2, "1.5 "},     {12.0f, 1, "12 "},     {0.24f, 3, "0.24 "},
                          {-0.0001f, 3, "-0 "},  {0.9996f, 3, "1 "},    {12.345f, 1, "12.3 "}, {12.34f, 1, "12.3 "},
                          {12.01f, 1, "12 "},    {-0.02f, 1, "-0 "},    {0.1f, 1, "0.1 "},     {-0.1f, 1, "-0.1 "},
                          {2.0f, 1, "2 "},       {1234567.0f, 1, "1234567 "}, {-9876543.0f, 2, "-9876543 "}};
    for (const auto& c : cases)
        EXPECT_EQ(writers([&] { drivers::PSCREL(c.x, c.n); }), c.out) << c.x << " " << c.n;
    EXPECT_EQ(writers([] { drivers::PSCINT(0); }), "0 ");
    EXPECT_EQ(writers([] { drivers::PSCINT(-7); }), "-7 ");
    // Seven digits are kept whole (the six-digit writer dropped the first).
    EXPECT_EQ(writers([] { drivers::PSCINT(1234567); }), "1234567 ");
    EXPECT_EQ(writers([] { drivers::PSCHEX(171); drivers::PSCHEX(5); }), "ab05");
}

TEST_F(PsTest, LineEndMarksNeverMakeEmptyLines)
{
    EXPECT_EQ(writers([] { drivers::PSCTXT("^^"); }), "");
    EXPECT_EQ(writers([] { drivers::PSCTXT("xy^^z"); }), "xy\nz");
    EXPECT_EQ(writers([] { drivers::PSCTXT("ab"); drivers::PSCLBR(1); drivers::PSCTXT("c"); drivers::PSCLBR(1); }), "ab\nc");
}

TEST_F(PsTest, PageGeometryOfThePaperCodes)
{
    struct Case {
        std::vector<int> opts;
        int wid, hgt;
        float unit;
        const char* pgsta;
    };
    const Case cases[] = {
        {{}, 791, 555, 2312.0f, "/PgSta{/drag save def 20 816 translate -90 rotate"},
        {{0, 0, 1}, 555, 791, 2312.0f, "/PgSta{/drag save def 20 25 translate"},
        {{0, 0, 2}, 1140, 801, 3337.0f, "/PgSta{/drag save def 20 1165 translate -90 rotate"},
        // Paper width given but height 0: the paper code decides.
        {{0, 0, 1, 0, 200, 0}, 555, 791, 2312.0f, "/PgSta{/drag save def 20 25 translate"},
    };
    int k = 0;
    for (const auto& c : cases) {
        const std::string name = "g" + std::to_string(k++) + ".ps";
        Feed f = open(name, c.opts);
        EXPECT_EQ(PSDSTA.PLTWID, c.wid);
        EXPECT_EQ(PSDSTA.PLTHGT, c.hgt);
        EXPECT_EQ(PSDSTA.UNITX, c.unit);
        const auto text = finish(f, name);
        EXPECT_TRUE(contains_line(lines_of(text), c.pgsta)) << name;
    }
    Feed f = open("a4.ps");
    EXPECT_NEAR(PSDSTA.CAPR[1], 1.425225f, 1e-5f);
    EXPECT_EQ(PSDSTA.CAPR[2], 1.0f);
    EXPECT_EQ(PSDSTA.PIXDEV, 2.0f);
    finish(f, "a4.ps");
    Feed g = open("p300.ps", {0, 0, 0, 300});
    EXPECT_EQ(PSDSTA.PIXDEV, 1.0f);
    // One device unit per pixel: PxR is 300 / 300.
    EXPECT_TRUE(contains_line(lines_of(finish(g, "p300.ps")), "/PxR 300 300 div def"));
}

TEST_F(PsTest, CapabilityReplyAndOpenReply)
{
    Feed f = open("c.ps");
    EXPECT_EQ(f.open_reply, (std::vector<int>{0, 0, 683}));
    for (int k = 1; k <= 80; ++k) ORDBLK.DATA(k) = -5;
    for (int k = 81; k <= 120; ++k) ORDBLK.set_data_real(k, 1.0f);
    f.request(1, {30, 1, 8, 81});
    const int expect[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 20, 1, 3, 1, 255, 1, 2, 5, 0, 1, 0};
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(ORDBLK.DATA(k), expect[k - 1]) << k;
    EXPECT_EQ(ORDBLK.DATA(25), -5);
    EXPECT_NEAR(ORDBLK.data_real(81), 1.425225f, 1e-5f);
    EXPECT_NEAR(ORDBLK.data_real(84), 2312.0f / 300.0f * 0.0254f, 1e-6f);
    EXPECT_EQ(ORDBLK.data_real(87), 1.0f);
    finish(f, "c.ps");
}

TEST_F(PsTest, HeaderCommentsAndTrailerAreTheStructuringConventions)
{
    Feed f = open("h.ps");
    const auto text = finish(f, "h.ps");
    const auto l = lines_of(text);
    ASSERT_GE(l.size(), 12u);
    EXPECT_EQ(l[0], "%!PS-Adobe-2.0 EPSF-1.2");
    EXPECT_EQ(l[1], "%%Title: DRAK-F PostScript file");
    EXPECT_EQ(l[2], "%%Creator: ZORVA(DRAK-F)");
    EXPECT_TRUE(std::regex_match(l[3], std::regex("%%CreationDate: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}")))
        << l[3];
    EXPECT_EQ(l[4], "%%For: ?");
    EXPECT_EQ(l[5], "%%Pages: (atend)");
    EXPECT_EQ(l[6], "%%BoundingBox: (atend)");
    EXPECT_EQ(l[7], "%%EndComments");
    EXPECT_EQ(l[8], "save/Dr$Ps exch def/Dr$Sta{Dr$Dict begin}def");
    EXPECT_TRUE(contains_line(l, "%%EndProlog"));
    EXPECT_TRUE(contains_line(l, "%%Page: ? 1 "));
    EXPECT_TRUE(contains_line(l, "0 SlC 0 SlJ 2.613 SmL"));
    EXPECT_EQ(l[l.size() - 5], "PgEnd");
    EXPECT_EQ(l[l.size() - 4], "%%Trailer");
    EXPECT_EQ(l[l.size() - 3], "Dr$End Dr$Ps restore");
    EXPECT_EQ(l.back(), "%%Pages: 1 ");
    for (auto& s : l) EXPECT_FALSE(s.empty());
    for (unsigned char c : text) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127));
    // Grey mode defines Gv and no RGB.
    EXPECT_NE(text.find("/Gv{setgray}def"), std::string::npos);
    EXPECT_EQ(text.find("/RGB{"), std::string::npos);
}

TEST_F(PsTest, EmptyFileGetsAValidEmptyBoundingBox)
{
    Feed f = open("e.ps");
    const auto l = lines_of(finish(f, "e.ps"));
    // Nothing placed: the box is empty, not inverted.
    EXPECT_EQ(l[l.size() - 2], "%%BoundingBox: 20 25 20 25 ");
}

TEST_F(PsTest, BoundingBoxOfOneLineOnBothOrientations)
{
    for (int paper : {1, 0}) {
        const std::string name = "b" + std::to_string(paper) + ".ps";
        Feed f = open(name, {0, 0, paper});
        f.picture(1);
        device_window(f);
        f.move(100.0f, 200.0f);
        f.draw(1100.0f, 700.0f);
        f.picture(0);
        const auto l = lines_of(finish(f, name));
        EXPECT_EQ(l[l.size() - 2], paper == 1 ? "%%BoundingBox: 44 73 285 194 " : "%%BoundingBox: 68 552 189 793 ");
    }
}

TEST_F(PsTest, PathChunksOfMovesAndDraws)
{
    Feed f = open("p.ps", {0, 0, 1});
    f.picture(1);
    device_window(f);
    f.move(100.0f, 200.0f);
    f.draw(150.0f, 200.0f);
    f.draw(150.0f, 260.04f);
    f.linetype(3);
    f.linetype(1);
    // Move, draw, move, draw: one stroke, the second piece relative.
    f.move(10.0f, 10.0f);
    f.draw(20.0f, 10.0f);
    f.move(30.0f, 40.0f);
    f.draw(30.0f, 50.0f);
    f.picture(0);
    const auto body = page_body(finish(f, "p.ps"));
    std::vector<std::string> want = {"0 Gv",        "Lt1",          "1.5 SlW", "100 200 DrS", "1 0 60 50 0 2 DrV", "3 30 Ldef",
                                     "Lt1",         "10 10 DrS",    "0 10 0 1 DrV", "1 0 10 1 10 30 DrR"};
    EXPECT_EQ(body, want);
}

TEST_F(PsTest, LongPolylinesAreCutIntoChunksOfOneHundredPoints)
{
    Feed f = open("l.ps", {0, 0, 1});
    f.picture(1);
    device_window(f);
    f.move(0.0f, 0.0f);
    for (int i = 1; i <= 250; ++i) f.draw(static_cast<float>(i), static_cast<float>(i % 2));
    f.picture(0);
    const auto text = finish(f, "l.ps");
    // One DrS chunk, two continuation chunks of 100 and 53 points (99 and 52 segments).
    std::vector<int> counts;
    std::istringstream in(text);
    std::string tok, prev;
    int drs = 0;
    while (in >> tok) {
        if (tok == "DrV") counts.push_back(std::stoi(prev));
        if (tok == "DrS") ++drs;
        prev = tok;
    }
    EXPECT_EQ(drs, 1);
    EXPECT_EQ(counts, (std::vector<int>{99, 99, 52}));
}

TEST_F(PsTest, ShortSegmentsAreLengthenedToTheLineWidth)
{
    Feed f = open("s.ps", {0, 0, 1});
    f.picture(1);
    device_window(f);
    // A dot: one line width long, horizontal.
    f.move(500.0f, 500.0f);
    f.draw(500.0f, 500.0f);
    f.linetype(3);
    f.linetype(1);
    f.par(12, 2, 20);   // width 2 x nominal = 3.0
    f.move(100.0f, 100.0f);
    f.draw(101.0f, 100.0f);
    f.picture(0);
    const auto body = page_body(finish(f, "s.ps"));
    EXPECT_TRUE(contains_line(body, "499.3 500 DrS")) << ::testing::PrintToString(body);
    EXPECT_TRUE(contains_line(body, "1 1.5 0 1 DrV"));
    EXPECT_TRUE(contains_line(body, "3 SlW"));
    EXPECT_TRUE(contains_line(body, "99 100 DrS"));
    EXPECT_TRUE(contains_line(body, "1 3 0 1 DrV"));
}

TEST_F(PsTest, LineTypesColoursAndWidths)
{
    Feed f = open("a.ps", {0, 0, 1});
    f.picture(1);
    f.linetype(6);          // 4 15 Ldef
    f.par(12, 3, 5);        // dash scale 0.5
    f.linetype(4);          // same line
    f.linetype(2);          // round caps
    f.linetype(3);          // caps back, 3 30 Ldef
    f.colour_table(20, {{{0, 0, 255}}, {{255, 255, 255}}, {{255, 128, 0}}});
    f.colour(20);
    f.colour(21);
    f.colour(22);
    f.colour(300);          // counts as 1
    f.picture(0);
    const auto body = page_body(finish(f, "a.ps"));
    const std::vector<std::string> want = {"0 Gv",  "Lt1",       "1.5 SlW", "4 15 Ldef", "4 8 Ldef", "4 15 Ldef", "1 SlC",
                                           "Lt1",   "0 SlC",     "3 15 Ldef", "0.11 Gv", "1 Gv",     "0.596 Gv",  "0 Gv"};
    EXPECT_EQ(body, want);
}

TEST_F(PsTest, ColourModeWritesRgbAndRewritesARedefinedCurrentColour)
{
    Feed f = open("r.ps", {1, 1, 1});
    f.picture(1);
    f.colour_table(30, {{{255, 128, 0}}});
    f.colour(30);
    f.colour_table(30, {{{0, 0, 255}}});
    f.colour_table(31, {{{0, 255, 0}}});
    f.picture(0);
    const auto text = finish(f, "r.ps");
    EXPECT_NE(text.find("/RGB{setrgbcolor}def"), std::string::npos);
    EXPECT_EQ(text.find("/Gv{"), std::string::npos);
    const auto body = page_body(text);
    const std::vector<std::string> want = {"0 0 0 RGB", "Lt1", "1.5 SlW", "1 0.5 0 RGB", "0 0 1 RGB"};
    EXPECT_EQ(body, want);
    // Option 2 = 1: no showpage.
    EXPECT_NE(text.find("/PgEnd{drag restore}def"), std::string::npos);
}

TEST_F(PsTest, TextsFontsEscapesAndPlacement)
{
    Feed f = open("t.ps", {0, 0, 1});
    f.picture(1);
    device_window(f);
    f.spacing(0.7f, 0.5f);
    f.justify(0.0f, 0.0f);
    f.language(1);   // no national replacements
    // Seven characters with a character step of 30 and a height of 40:
    // glyph width 21, height 20 -> matrix [17.15 0 0 20.58 0 0] for Courier... font 0.
    auto text = [&](float x, float y, const std::string& s, bool mv = true) {
        if (mv) f.move(x, y);
        f.point(9, x, y + 40.0f);
        f.point(5, x + 30.0f * static_cast<float>(s.size()), y);
        std::vector<std::int32_t> d;
        for (std::size_t i = 0; i < s.size(); i += 2)
            d.push_back(static_cast<unsigned char>(s[i]) * 256 + (i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0));
        f.order(7 + 16 + 256 * static_cast<int>(s.size()), d);
    };
    text(300.0f, 400.0f, "Ab(c)");
    text(450.0f, 400.0f, "\\x", false);   // continues the left-justified text
    f.language(4);
    f.font(18);
    f.move(0.0f, 0.0f);
    text(300.0f, 600.0f, "[a");      // Symbol: no replacement, no Cfont
    f.font(1);
    text(300.0f, 800.0f, "[\xe9");   // German: [ -> \304; 233 -> \351
    f.font(7);
    f.move(0.0f, 0.0f);
    text(300.0f, 1000.0f, "x");
    // An empty text and a text without base line write nothing.
    f.move(0.0f, 0.0f);
    f.order(7 + 16, {});
    f.move(0.0f, 0.0f);
    f.point(9, 10.0f, 10.0f);
    f.point(5, 0.0f, 0.0f);
    f.order(7 + 16 + 256 * 2, {0x4142});
    f.picture(0);
    const auto body = page_body(finish(f, "t.ps"));
    const std::vector<std::string> want = {
        "0 Gv", "Lt1", "1.5 SlW", "/Courier /GfA 0 Cfont", "[51.46 0 0 34.31 0 0] 0 Sfont", "(Ab\\(c\\)) 0 300 400 GtX",
        "(\\\\x) 0 0 Gtx2", "/Symbol findfont [44.58 0 0 29.72 0 0] makefont setfont", "([a) 0 300 600 GtX",
        "/Helvetica /GfB 1 Cfont", "[41.15 0 0 27.43 0 0] 1 Sfont", "(\\304\\351) 0 300 800 GtX",
        "/Helvetica-Bold /GfE 4 Cfont /GfH 7 4 MfO", "[41.15 0 0 27.43 0 0] 7 Sfont", "(x) 0 300 1000 GtX"};
    EXPECT_EQ(body, want);
}

TEST_F(PsTest, MarkersAndArcs)
{
    Feed f = open("m.ps", {0, 0, 1});
    f.picture(1);
    device_window(f);
    f.move(0.0f, 0.0f);
    f.draw(100.0f, 0.0f);
    f.marker_size(0.01f);                           // half size 11.56
    f.move(1200.0f, 950.0f);
    f.marker(3);
    f.marker_size(2.9f * 2.0f / PSDSTA.UNITX);    // half size 2.9 -> 14.7
    f.marker(12);
    f.move(600.0f, 400.0f);
    f.arc(500.0f, 400.0f, 500.0f, 500.0f, 0);
    f.arc(500.0f, 400.0f, 600.0f, 400.0f, 0);    // continues the arc path: n = 0
    f.move(600.0f, 400.0f);
    f.arc(500.0f, 400.0f, 600.0f, 400.0f, 1);
    f.picture(0);
    const auto body = page_body(finish(f, "m.ps"));
    const std::vector<std::string> want = {"0 Gv", "Lt1", "1.5 SlW", "0 0 DrS", "1 100 0 1 DrV", "3 11.6 1200 950 Mark",
                                           "0 14.7 1200 950 Mark", "500 400 100 0 90 0 1 GcA", "500 400 100 90 0 0 0 GcA",
                                           "DrE", "500 400 100 0 -360 1 1 GcA", "DrE"};
    EXPECT_EQ(body, want);
}

TEST_F(PsTest, FillsAndPixelCodes)
{
    Feed f = open("f.ps", {0, 0, 1});
    f.picture(1);
    device_window(f);
    f.fill(1);
    f.move(100.0f, 100.0f);
    f.draw(200.0f, 100.0f);
    f.draw(200.0f, 200.0f);
    f.draw(100.0f, 100.0f);
    f.fill(0);
    // An area of fewer than 3 points is dropped.
    f.fill(1);
    f.move(0.0f, 0.0f);
    f.draw(5.0f, 5.0f);
    f.fill(0);
    // Grey codes: 0, 0, 0, 25500, 25500 -> 00 82 7f 81.
    f.colour_table(40, {{{0, 0, 0}}, {{255, 255, 255}}});
    f.ints(11, 6, {10, 20, 40, 40, 40, 41, 41});
    // 117 pixels of one level (the most one order holds): the level and f4.
    std::vector<std::int32_t> row{0, 0};
    for (int i = 0; i < 117; ++i) row.push_back(40);
    f.ints(11, 6, row);
    f.picture(0);
    const auto body = page_body(finish(f, "f.ps"));
    // The outline is the targets of the draws; the fewer-than-3 area is dropped.
    const std::vector<std::string> want = {"0 Gv",     "Lt1", "1.5 SlW", "200 100 DrS", "1 -100 -100 0 100 2 DrP",
                                           "PsS",      "20 40 <00827f81> 5 PxW", "0 0 <00f4> 117 PxW", "PxE"};
    EXPECT_EQ(body, want);
}

TEST_F(PsTest, ColourPixelRunsPerPlane)
{
    Feed f = open("cp.ps", {0, 1, 1});
    f.picture(1);
    f.ints(11, 6, {0, 0, 2, 2, 2});
    f.picture(0);
    const auto body = page_body(finish(f, "cp.ps"));
    EXPECT_TRUE(contains_line(body, "0 0 <7f0000828282> 3 PxW")) << ::testing::PrintToString(body);
}

TEST_F(PsTest, OutputHandleIsOptionOneNotTheVariant)
{
    // Variant 2 (device 290) with a handle: the handle is used, never
    // standard error.
    Feed f = open("v.ps", {}, 2);
    EXPECT_GT(PSDSTA.IOUT, 2);
    const auto text = finish(f, "v.ps");
    EXPECT_EQ(text.rfind("%!PS-Adobe-2.0 EPSF-1.2", 0), 0u);
}

/// Writes the standard page (PAGES pages) with OPTS and returns the file name.
std::string write_test_file(PsTest& t, const std::string& name, std::vector<int> opts, int pages)
{
    Feed f = t.open(name, opts);
    for (int p = 0; p < pages; ++p) {
        if (p > 0) f.clear(0);
        test_page(f);
    }
    t.finish(f, name);
    return name;
}

TEST_F(PsTest, GhostscriptRendersEveryPageWithoutError)
{
    if (std::string(GS_EXECUTABLE).empty()) GTEST_SKIP() << "gs not found";
    struct Case {
        const char* name;
        std::vector<int> opts;
        int pages;
    };
    const Case cases[] = {{"grey_l.ps", {}, 2}, {"colour_l.ps", {0, 1, 0}, 1}, {"grey_p.ps", {0, 0, 1}, 1},
                          {"colour_p.ps", {0, 1, 3}, 3}, {"a3_eps.ps", {1, 1, 2, 150}, 1}};
    for (const auto& c : cases) {
        write_test_file(*this, c.name, c.opts, c.pages);
        std::string out;
        const int st = run(std::string(GS_EXECUTABLE) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + c.name, &out);
        EXPECT_EQ(st, 0) << c.name << "\n" << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << c.name << "\n" << out;
        // Every page is shown: count them with the bbox device.
        std::string bb;
        run(std::string(GS_EXECUTABLE) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + c.name, &bb);
        int n = 0;
        for (std::size_t p = bb.find("%%HiResBoundingBox"); p != std::string::npos; p = bb.find("%%HiResBoundingBox", p + 1)) ++n;
        // The EPSF variant without showpage shows its page at the end of the job.
        EXPECT_EQ(n, c.opts.size() > 0 && c.opts[0] == 1 ? 1 : c.pages) << c.name << "\n" << bb;
    }
}

TEST_F(PsTest, GhostscriptBoundingBoxAgreesWithTheFileBox)
{
    if (std::string(GS_EXECUTABLE).empty()) GTEST_SKIP() << "gs not found";
    for (int paper : {0, 1}) {
        const std::string name = "bb" + std::to_string(paper) + ".ps";
        Feed f = open(name, {0, 0, paper});
        // Lines, markers and arcs (texts stand out of their box by their
        // descenders; the box is that of the placed points).
        f.picture(1);
        f.move(0.1f, 0.2f);
        f.draw(0.7f, 0.3f);
        f.draw(0.4f, 0.8f);
        f.move(0.9f, 0.5f);
        f.arc(0.8f, 0.5f, 0.8f, 0.6f, 0);
        f.picture(0);
        const auto l = lines_of(finish(f, name));
        int fx0, fy0, fx1, fy1;
        ASSERT_EQ(std::sscanf(l[l.size() - 2].c_str(), "%%%%BoundingBox: %d %d %d %d", &fx0, &fy0, &fx1, &fy1), 4);
        std::string bb;
        ASSERT_EQ(run(std::string(GS_EXECUTABLE) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + name, &bb), 0);
        int gx0, gy0, gx1, gy1;
        const auto p = bb.find("%%BoundingBox:");
        ASSERT_NE(p, std::string::npos) << bb;
        ASSERT_EQ(std::sscanf(bb.c_str() + p, "%%%%BoundingBox: %d %d %d %d", &gx0, &gy0, &gx1, &gy1), 4);
        // The line width (1.5 units = 0.36 pt) and gs' rounding outward
        // allow one point on each side.
        EXPECT_NEAR(gx0, fx0, 1) << name;
        EXPECT_NEAR(gy0, fy0, 1) << name;
        EXPECT_NEAR(gx1, fx1, 1) << name;
        EXPECT_NEAR(gy1, fy1, 1) << name;
    }
}

}  // namespace
