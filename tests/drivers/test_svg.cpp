// The SVG driver: writers, the document header, paths, text, markers, fills,
// the own-file succession, and whole documents checked by xmllint (well
// formed) and rendered by rsvg-convert.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <set>

#include "drivers/svg.hpp"
#include "feed.hpp"

using namespace drvtest;
using drivers::SVGSTA;

namespace {

// Tests reach the driver by two routes: open() feeds orders to the device entry, while writers()
// calls the output routines directly. Both work on the one global SVGSTA, so finish with one route
// before starting the other.
struct SvgTest : DriverTest {
    /// Opens the device writing into NAME (a handle of ours, option 1).
    Feed open(const std::string& name, std::vector<int> opts = {})
    {
        return open_device(drivers::SVGDRV, 95, name, std::move(opts));
    }
    // Gives the exact text BODY writes. It stands in for a device open by pointing SVGSTA at a
    // plain file with an empty buffer at column 0, so no document header gets into the result.
    template <class F>
    std::string writers(F body)
    {
        const int h = open_plot("w.txt");
        SVGSTA.IOUT = h;
        SVGSTA.NBUF = 0;
        SVGSTA.NCOLMN = 0;
        SVGSTA.NBUFMX = 280;
        body();
        // The writers collect text in the buffer, so it must be flushed before the file is closed
        // and read back, or the tail would be lost.
        drivers::SVGFLS();
        (void)frame::plotfile_close(h);
        return testsupport::read_file("w.txt");
    }
    /// Window making window units device units (8191 per unit).
    static void device_window(Feed& f) { f.window(8191.0f, 4095.5f, 8191.0f, 4095.5f); }
};

using testsupport::lines_of;

/// The lines of the first picture group, the group head and "</g>" excluded.
std::vector<std::string> group_body(const std::string& file)
{
    // Texts and markers nest groups of their own, so a "</g>" inside the picture does not end the
    // scan. Everything after the head is collected, and the last "</g>" in the file is then taken
    // as the picture's end. This needs a file with a single picture.
    std::vector<std::string> out;
    bool in = false;
    for (auto& s : lines_of(file)) {
        if (s.rfind("<g id=", 0) == 0) {
            in = true;
            continue;
        }
        if (!in) continue;
        // A "</g>" straight after the head means an empty picture, and the result is empty.
        if (s == "</g>" && out.empty()) break;
        out.push_back(s);
    }
    // Drop the group's own end.
    while (!out.empty() && out.back() != "</g>") out.pop_back();
    if (!out.empty()) out.pop_back();
    return out;
}

bool xml_ok(const std::string& name, std::string* out)
{
    // With --noout xmllint prints only its complaints, so output must be empty as well as the exit
    // status 0; a mere warning fails too.
    return run(std::string(XMLLINT_EXECUTABLE) + " --noout " + name, out) == 0 && out->empty();
}

TEST_F(SvgTest, WritersNumbersAndAngles)
{
    EXPECT_EQ(writers([] { drivers::SVGTXT(""); }), "");
    // A "^" ends the line, but only if something stands on it: the leading one and the second of
    // the pair write nothing.
    EXPECT_EQ(writers([] { drivers::SVGTXT("^a^^b^"); }), "a\nb\n");
    // The second argument asks for a trailing blank, which is why one follows -42 and none follows
    // 0.
    EXPECT_EQ(writers([] { drivers::SVGINT(0, false); drivers::SVGINT(-42, true); drivers::SVGINT(1234567, false); }),
              "0-42 1234567");
    EXPECT_EQ(writers([] { drivers::SVGREA(10.922f, 1); }), "10.9");
    // The second argument of SVGREA is the most decimals to write. Trailing zeros go, and the
    // point with them, so 4.0 becomes "4"; 0.25 to one decimal rounds up to "0.3", and -0.01 keeps
    // its sign as "-0".
    EXPECT_EQ(writers([] { drivers::SVGREA(4.0f, 2); }), "4");
    EXPECT_EQ(writers([] { drivers::SVGREA(0.25f, 1); }), "0.3");
    EXPECT_EQ(writers([] { drivers::SVGREA(-0.01f, 1); }), "-0");
    EXPECT_EQ(writers([] { drivers::SVGREA(21.847f, 1); }), "21.8");
    EXPECT_EQ(writers([] {
                  SVGSTA.NCOLMN = 0;
                  drivers::SVGTXT(std::string(60, 'x'));
                  // The column is exactly 60 here, which is not past the limit, so no break is
                  // written. After the "y" it is 61, and a limit of 0 then forces the line end.
                  drivers::SVGLBR(60);
                  drivers::SVGCHR('y');
                  drivers::SVGLBR(0);
              }),
              std::string(60, 'x') + "y\n");
    EXPECT_EQ(drivers::SVGANG(1, 0), 0.0f);
    EXPECT_EQ(drivers::SVGANG(0, 1), 90.0f);
    EXPECT_EQ(drivers::SVGANG(-1, 0), 180.0f);
    EXPECT_EQ(drivers::SVGANG(0, -1), 270.0f);
    // The angle is about -0.0006 degrees. It must come out as exactly 0, not as 359.9994, so that
    // a nearly level direction counts as level.
    EXPECT_EQ(drivers::SVGANG(1, -0.00001f), 0.0f);
}

TEST_F(SvgTest, DocumentHeaderAndEmptyPicture)
{
    // The name comes from the text options and the device is opened without a handle, so the
    // driver makes and owns plot.svg itself; OWNFIL records this.
    text_options({"plot"});
    Feed f(drivers::SVGDRV);
    f.open(95, {});
    ASSERT_TRUE(SVGSTA.OWNFIL);
    f.picture(1);
    f.picture(0);
    f.clear(255);
    f.entry(3);
    const auto l = lines_of(testsupport::read_file("plot.svg"));
    // The whole file is compared, so an additional line fails as well. A picture with nothing
    // drawn still writes its group.
    const std::vector<std::string> want = {
        "<?xml version=\"1.0\" standalone=\"no\"?>",
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"",
        "  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">",
        "<svg width=\"150mm\" height=\"150mm\" version=\"1.1\"",
        "     viewBox=\"0 0 8191 8191\" preserveAspectRatio=\"none\"",
        "     xmlns=\"http://www.w3.org/2000/svg\">",
        "<title>DRAK-F SVG</title>",
        "<rect x=\"0\" y=\"0\" width=\"8191\" height=\"8191\" fill=\"#ffffff\" />",
        "<g id=\"pic1\" stroke-width=\"10.9\">",
        "</g>",
        "</svg>"};
    EXPECT_EQ(l, want);
}

TEST_F(SvgTest, PageSizesViewBoxesAndBackground)
{
    struct Case {
        std::vector<int> opts;
        const char* svg;
        const char* view;
        bool rect;
    };
    // The last two of six options are the page size in mm. The shorter side always spans 8191
    // units and the longer follows in proportion: 8191 * 297 / 210 = 11584. If either side is 0,
    // the 150 mm square is used. A first option of -1 leaves out the background rectangle.
    const Case cases[] = {
        {{0, 0, 0, 0, 210, 297}, "<svg width=\"210mm\" height=\"297mm\" version=\"1.1\"", "viewBox=\"0 0 8191 11584\"", true},
        {{0, 0, 0, 0, 297, 210}, "<svg width=\"297mm\" height=\"210mm\" version=\"1.1\"", "viewBox=\"0 0 11584 8191\"", true},
        {{0, 0, 0, 0, 100, 0}, "<svg width=\"150mm\" height=\"150mm\" version=\"1.1\"", "viewBox=\"0 0 8191 8191\"", true},
        // Seven digits are written whole.
        {{0, 0, 0, 0, 1, 1000}, "<svg width=\"1mm\" height=\"1000mm\" version=\"1.1\"", "viewBox=\"0 0 8191 8191000\"", true},
        {{-1}, "<svg width=\"150mm\" height=\"150mm\" version=\"1.1\"", "viewBox=\"0 0 8191 8191\"", false},
    };
    int k = 0;
    for (const auto& c : cases) {
        // Each case gets its own file, so no case can read the output of an earlier one.
        const std::string name = "p" + std::to_string(k++) + ".svg";
        Feed f = open(name, c.opts);
        f.picture(1);
        f.picture(0);
        const auto text = finish(f, name);
        EXPECT_NE(text.find(c.svg), std::string::npos) << name;
        EXPECT_NE(text.find(c.view), std::string::npos) << name;
        EXPECT_EQ(text.find("<rect") != std::string::npos, c.rect) << name;
        std::string out;
        EXPECT_TRUE(xml_ok(name, &out)) << out;
    }
    // A positive first option picks the background colour; here 4 gives blue.
    Feed f = open("blue.svg", {4});
    f.picture(1);
    f.picture(0);
    EXPECT_NE(finish(f, "blue.svg").find("fill=\"#0000ff\" />"), std::string::npos);
}

TEST_F(SvgTest, PathsOfPolylinesMovesAndLineTypes)
{
    Feed f = open("l.svg");
    f.picture(1);
    // From here window and device units agree in size, but window y runs up and SVG y runs down: a
    // y of 4791 is written as 8191 - 4791 = 3400.
    device_window(f);
    f.colour(2);
    f.move(1200.0f, 4791.0f);
    f.draw(1700.0f, 4791.0f);
    f.draw(1680.0f, 4756.0f);
    // A move does not end the element. It becomes a relative "m" from the last point (1680, 3435)
    // to (3000, 5191), hence "m1320 1756".
    f.move(3000.0f, 3000.0f);
    f.draw(3000.0f, 3100.0f);
    // A change of line type or width has to start a new element, since dash pattern and stroke
    // width are attributes of the whole path.
    f.linetype(4);
    f.move(100.0f, 100.0f);
    f.draw(600.0f, 100.0f);
    f.linetype(1);
    // A line of no length would show nothing, so it is written as a dash as long as the line is
    // wide, centred on the point: 500 - 10 / 2 = 495, then h10.
    f.move(500.0f, 500.0f);   // a dot: W = 10 wide
    f.draw(500.0f, 500.0f);
    f.par(12, 2, 20);         // width 2 x nominal
    f.move(10.0f, 10.0f);
    f.draw(20.0f, 10.0f);
    f.picture(0);
    const auto body = group_body(finish(f, "l.svg"));
    // Long elements are broken into lines at token ends; compare them joined.
    std::string joined;
    for (auto& s : body) {
        EXPECT_LE(s.size(), 80u) << s;
        joined += s;
    }
    const std::string want = "<path fill=\"none\" stroke=\"#ff0000\" d=\"M1200 3400h500l-20 35m1320 1756v-100\" />"
                             "<path fill=\"none\" stroke=\"#ff0000\" stroke-dasharray=\"109,109\" d=\"M100 8091h500\" />"
                             "<path fill=\"none\" stroke=\"#ff0000\" d=\"M495 7691h10\" />"
                             "<path fill=\"none\" stroke=\"#ff0000\" stroke-width=\"21.8\" d=\"M10 8181h10\" />";
    EXPECT_EQ(joined, want);
}

TEST_F(SvgTest, LongPolylinesAndDots)
{
    Feed f = open("d.svg");
    f.picture(1);
    device_window(f);
    f.move(0.0f, 0.0f);
    for (int i = 1; i <= 700; ++i) f.draw(static_cast<float>(i), static_cast<float>(i % 2));
    f.linetype(2);
    f.move(100.0f, 100.0f);
    f.draw(200.0f, 100.0f);
    f.draw(300.0f, 100.0f);
    f.draw(400.0f, 100.0f);
    f.picture(0);
    const auto text = finish(f, "d.svg");
    // The 700-draw line: one element of 7 full buffers of 100 points, then a second element.
    std::size_t n = 0;
    for (std::size_t p = text.find("<path"); p != std::string::npos; p = text.find("<path", p + 1)) ++n;
    EXPECT_EQ(n, 3u);
    std::string joined;
    for (char c : text)
        if (c != '\n') joined += c;
    // Each draw leaves one dot 10 units long, centred on its end point, and the starting move
    // leaves none. The dots at 200, 300 and 400 thus start at 195, 295 and 395, with gaps of 90
    // between them.
    EXPECT_NE(joined.find("d=\"M195 8091h10m90 0h10m90 0h10\" />"), std::string::npos) << text;
    std::string out;
    EXPECT_TRUE(xml_ok("d.svg", &out)) << out;
}

TEST_F(SvgTest, TextsAreEscapedAndPlaced)
{
    Feed f = open("t.svg");
    f.picture(1);
    device_window(f);
    f.spacing(0.7f, 0.5f);
    f.justify(0.0f, 0.0f);
    f.font(1);
    f.colour(0);
    // "Hi" at (1000, 2000) with h = 100 (up point 200 above) and step 100: unscaled.
    auto text = [&](float x, float y, const std::string& s, bool mv = true) {
        if (mv) f.move(x, y);
        f.point(9, x, y + 200.0f);
        f.point(5, x + 100.0f * static_cast<float>(s.size()), y);
        std::vector<std::int32_t> d;
        for (std::size_t i = 0; i < s.size(); i += 2)
            d.push_back(static_cast<unsigned char>(s[i]) * 256 + (i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0));
        f.order(7 + 16 + 256 * static_cast<int>(s.size()), d);
    };
    text(1000.0f, 2000.0f, "Hi");
    // "Hi" ends at 1000 + 2 * 100 = 1200, just where this text starts. With no move between them
    // the driver appends to the open element, so both texts share one line below.
    text(1200.0f, 2000.0f, "<&>\"", false);   // continues the element
    // Language 2 replaces the brackets by national letters: "[" becomes character 198 and "]"
    // character 197. The byte 0xc8 goes out under its own number, 200.
    f.language(2);
    text(1000.0f, 3000.0f, "a[b]\xc8");
    f.justify(0.5f, 0.0f);
    text(1000.0f, 4000.0f, "mid");
    f.order(7 + 16, {});                        // an empty text: nothing
    f.picture(0);
    const auto body = group_body(finish(f, "t.svg"));
    const std::vector<std::string> want = {
        "<g transform=\"translate(1000,6191)\" >",
        "<text x=\"0\" y=\"0\" font-family=\"Arial, Helvetica\"",
        "font-size=\"140\"",
        "fill=\"#ffffff\" >",
        "Hi&#60;&#38;&#62;&#34;",
        "</text>",
        "</g>",
        "<g transform=\"translate(1000,5191)\" >",
        "<text x=\"0\" y=\"0\" font-family=\"Arial, Helvetica\"",
        "font-size=\"140\"",
        "fill=\"#ffffff\" >",
        "a&#198;b&#197;&#200;",
        "</text>",
        "</g>"};
    ASSERT_GE(body.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + static_cast<long>(want.size())), want);
    // The third line of the next group holds the font size; justification 0.5 adds the middle
    // anchor there.
    EXPECT_EQ(body[want.size() + 2], "font-size=\"140\" text-anchor=\"middle\"");
}

TEST_F(SvgTest, MarkersArcsAndFills)
{
    Feed f = open("m.svg");
    f.picture(1);
    device_window(f);
    // The size is given as a fraction of the window, so the markers are 109.2 units across. The
    // square is drawn 4 units wide and scaled by 109.2 / 4 = 27.3; its stroke is divided by the
    // same factor, 10.92 / 27.3 = 0.4, to keep the normal width on the page. The circle gets half
    // the size, 54.6, as radius.
    f.marker_size(109.2f / 8191.0f);
    f.move(4000.0f, 3000.0f);
    f.marker(5);
    f.marker(9);
    // A quarter circle of radius 500 from angle 0.
    f.move(1500.0f, 1000.0f);
    // The arc runs anticlockwise in window terms. With y turned over for SVG that is sweep flag 0.
    f.arc(1000.0f, 1000.0f, 1000.0f, 1500.0f, 0);
    f.move(0.0f, 0.0f);
    // A solid square of side 300 at (100, 200), colour 2.
    f.colour(2);
    f.fill(1);
    f.move(100.0f, 200.0f);
    f.draw(400.0f, 200.0f);
    f.draw(400.0f, 500.0f);
    f.draw(100.0f, 500.0f);
    f.draw(100.0f, 200.0f);
    f.fill(0);
    // A pattern area of style 200, twice: one definition.
    for (int k = 0; k < 2; ++k) {
        f.fill(200);
        f.move(1000.0f, 1000.0f);
        f.draw(2000.0f, 1000.0f);
        f.draw(1000.0f, 2000.0f);
        f.fill(0);
    }
    // An area with a single point still ends its element.
    f.fill(1);
    f.move(10.0f, 10.0f);
    f.draw(20.0f, 10.0f);
    f.fill(0);
    f.picture(0);
    const auto text = finish(f, "m.svg");
    const auto body = group_body(text);
    ASSERT_GE(body.size(), 12u);
    EXPECT_EQ(body[0], "<g transform=\"translate(4000,5191) scale(27.3)\" >");
    EXPECT_EQ(body[1], "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"0.4\" d=\"m-2 -2h4v4h-4z\" />");
    EXPECT_EQ(body[2], "</g>");
    EXPECT_EQ(body[3], "<circle cx=\"4000\" cy=\"5191\" r=\"54.6\" stroke=\"none\" fill=\"#000000\" />");
    EXPECT_EQ(body[4], "<path fill=\"none\" stroke=\"#000000\" d=\"M1500 7191 A500 500 0 0 0 1000 6691\" />");
    // The path starts at the first draw, not at the move: (400, 200) becomes "M400 7991". The last
    // draw returns to the moved-to corner, so no corner is missing. The element is broken over two
    // lines, hence the joined pair.
    EXPECT_EQ(body[5] + body[6], "<path fill=\"#ff0000\" stroke=\"#ff0000\" d=\"M400 7991v-300h-300v300\" />");
    EXPECT_EQ(body[7], "<defs><pattern id=\"p200\" patternUnits=\"userSpaceOnUse\" stroke-width=\"1\"");
    std::size_t defs = 0;
    for (std::size_t p = text.find("<pattern"); p != std::string::npos; p = text.find("<pattern", p + 1)) ++defs;
    EXPECT_EQ(defs, 1u);
    // The same rule leaves only the drawn point (20, 10) of this area, so the path is a lone "M".
    EXPECT_NE(text.find("<path fill=\"#ff0000\" stroke=\"#ff0000\" d=\"M20 8181\" />"), std::string::npos) << text;
    std::string out;
    EXPECT_TRUE(xml_ok("m.svg", &out)) << out;
}

TEST_F(SvgTest, GroupIdsAreValidAndUniqueTitleIsEscaped)
{
    text_options({"", "Tension & <forces> \"A\""});
    Feed f = open("g.svg");
    // Picture 3 comes twice on purpose: ids must be unique within an XML document, so the number
    // alone cannot serve as the id.
    for (int p : {3, 3, 7}) {
        f.picture(p);
        f.move(0.1f, 0.1f);
        f.draw(0.2f, 0.2f);
        f.picture(0);
    }
    const auto text = finish(f, "g.svg");
    EXPECT_NE(text.find("<title>Tension &#38; &#60;forces&#62; &#34;A&#34;</title>"), std::string::npos) << text;
    std::regex id("<g id=\"([^\"]*)\"");
    std::set<std::string> ids;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it) {
        const std::string v = (*it)[1];
        // An XML id may not start with a digit, so the pattern demands a letter or underscore
        // first.
        EXPECT_TRUE(std::regex_match(v, std::regex("[A-Za-z_][A-Za-z0-9_.-]*"))) << v;
        EXPECT_TRUE(ids.insert(v).second) << "repeated id " << v;
    }
    EXPECT_EQ(ids.size(), 3u);
    std::string out;
    EXPECT_TRUE(xml_ok("g.svg", &out)) << out;
}

TEST_F(SvgTest, OwnFilesFollowTheSuccessionAndNeverOverwrite)
{
    // The last character of the base name steps through 0-9, A-Z, a-z and back to 0, a cycle of 62
    // names.
    EXPECT_EQ(drivers::svg_next_name("plot.svg"), "plou.svg");
    EXPECT_EQ(drivers::svg_next_name("plot9.svg"), "plotA.svg");
    EXPECT_EQ(drivers::svg_next_name("plotZ.svg"), "plota.svg");
    EXPECT_EQ(drivers::svg_next_name("plotz.svg"), "plot0.svg");
    testsupport::write_file("plot1.svg", "older file");
    text_options({"plot1"});
    Feed f(drivers::SVGDRV);
    f.open(95, {});
    // 64 documents are two more than the cycle holds, so the names starting at plot1 run out and
    // the driver must lengthen them instead of returning to plot1.svg.
    for (int d = 0; d < 64; ++d) {
        if (d > 0) f.clear(0);
        f.picture(1);
        f.move(0.1f, 0.1f);
        f.draw(0.9f, 0.9f);
        f.picture(0);
    }
    f.clear(255);
    f.entry(3);
    // The file that was there before the run is kept under a .bak name. That ending also keeps it
    // out of the count below.
    EXPECT_EQ(testsupport::read_file("plot1.svg.bak"), "older file");
    // 64 documents, 64 distinct complete files.
    int n = 0;
    for (auto& e : fs::directory_iterator(".")) {
        const auto name = e.path().filename().string();
        if (name.size() > 4 && name.substr(name.size() - 4) == ".svg") {
            ++n;
            const auto t = testsupport::read_file(e.path());
            EXPECT_EQ(t.rfind("<?xml", 0), 0u) << name;
            EXPECT_EQ(t.substr(t.size() - 7), "</svg>\n") << name;
        }
    }
    // The count holds only in a directory with no other .svg files, and so is taken before "my
    // plot.svg" is made.
    EXPECT_EQ(n, 64);
    EXPECT_TRUE(fs::exists("plot2.svg"));
    EXPECT_TRUE(fs::exists("plot10.svg"));
    // A base name with a blank keeps its whole name.
    text_options({"my plot"});
    Feed g(drivers::SVGDRV);
    g.open(95, {});
    g.picture(1);
    g.picture(0);
    g.clear(255);
    EXPECT_TRUE(fs::exists("my plot.svg"));
}

TEST_F(SvgTest, CapabilitiesEscapesAndTextExtent)
{
    Feed f = open("c.svg");
    EXPECT_EQ(f.open_reply, (std::vector<int>{0, 0, 33}));
    // The mark -5 shows which words the driver fills: the 25th must still hold it after the
    // request.
    for (int k = 1; k <= 80; ++k) ORDBLK.DATA(k) = -5;
    f.request(1, {30, 1, 10, 81});
    const int want[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 33, 20, 1, 4, 0, 255, 1, 2, 0, 0, 0, 0};
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(ORDBLK.DATA(k), want[k - 1]) << k;
    EXPECT_EQ(ORDBLK.DATA(25), -5);
    EXPECT_NEAR(ORDBLK.data_real(82), 1.0f, 1e-6f);
    EXPECT_NEAR(ORDBLK.data_real(84), 0.15f, 1e-6f);
    f.escape(2336, {7}, {10.0f});
    // Values outside the range are brought to the nearest limit: join 7 becomes 2 and cap -3
    // becomes 0.
    EXPECT_EQ(SVGSTA.LJOIN, 2);
    EXPECT_EQ(SVGSTA.MITLIM, 10.0f);
    f.escape(2335, {-3}, {});
    EXPECT_EQ(SVGSTA.LCAP, 0);
    ORDBLK.ORDER = 64 + 10;
    ORDBLK.set_inst_real(2, 2.0f);
    ORDBLK.set_inst_real(3, 1.0f);
    // The answer overwrites the request in the same two words, each scaled by 0.99.
    f.entry(4);
    EXPECT_NEAR(ORDBLK.inst_real(2), 1.98f, 1e-6f);
    EXPECT_NEAR(ORDBLK.inst_real(3), 0.99f, 1e-6f);
    finish(f, "c.svg");
}

TEST_F(SvgTest, WholePagesAreWellFormedAndRender)
{
    if (std::string(XMLLINT_EXECUTABLE).empty() || std::string(RSVG_EXECUTABLE).empty()) GTEST_SKIP() << "tools missing";
    text_options({"", "Page & <test>"});
    Feed f = open("page.svg", {0, 0, 0, 0, 297, 210});
    test_page(f);
    f.clear(0);
    test_page(f);
    const auto text = finish(f, "page.svg");
    // Two documents in one file: split them and check each.
    const auto second = text.find("<?xml", 10);
    ASSERT_NE(second, std::string::npos);
    testsupport::write_file("doc1.svg", text.substr(0, second));
    testsupport::write_file("doc2.svg", text.substr(second));
    for (const char* name : {"doc1.svg", "doc2.svg"}) {
        std::string out;
        EXPECT_TRUE(xml_ok(name, &out)) << name << "\n" << out;
        EXPECT_EQ(run(std::string(RSVG_EXECUTABLE) + " -w 600 -o " + name + ".png " + name, &out), 0) << out;
        EXPECT_TRUE(fs::exists(std::string(name) + ".png"));
        // A size above 1000 bytes guards against an image file that exists but holds next to
        // nothing.
        EXPECT_GT(fs::file_size(std::string(name) + ".png"), 1000u);
    }
}

}  // namespace
