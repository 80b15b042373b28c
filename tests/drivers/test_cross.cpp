// The same page written by the PostScript, SVG and HP-GL/2 drivers and
// rasterised by their real readers (Ghostscript, rsvg-convert with
// pdftoppm, hp2xx) covers the same pixels within a small tolerance: each
// raster is cut to its ink extent (the page has a frame round the unit
// square), reduced to a grid of cells, and every inked cell of one must
// have ink within one cell in the other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "drivers/hpgl2.hpp"
#include "drivers/postscript.hpp"
#include "drivers/svg.hpp"
#include "feed.hpp"

using namespace drvtest;

namespace {

constexpr int kCells = 80;

/// A grey or bit map read from a binary PGM (P5) or PBM (P4) file; true = ink.
struct Raster {
    int w = 0, h = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const { return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; }
};

bool read_pnm(const std::string& name, Raster& r)
{
    std::ifstream in(name, std::ios::binary);
    std::string magic;
    in >> magic;
    auto number = [&]() {
        int v = 0;
        in >> std::ws;
        while (in.peek() == '#') {
            std::string skip;
            std::getline(in, skip);
            in >> std::ws;
        }
        in >> v;
        return v;
    };
    r.w = number();
    r.h = number();
    if (r.w <= 0 || r.h <= 0) return false;
    r.ink.assign(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h), false);
    if (magic == "P5") {
        const int maxv = number();
        in.get();
        for (std::size_t i = 0; i < r.ink.size(); ++i) r.ink[i] = in.get() < maxv * 3 / 4;
    } else if (magic == "P4") {
        in.get();
        const int row = (r.w + 7) / 8;
        for (int y = 0; y < r.h; ++y)
            for (int b = 0; b < row; ++b) {
                const int byte = in.get();
                for (int k = 0; k < 8 && b * 8 + k < r.w; ++k)
                    r.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w) + static_cast<std::size_t>(b * 8 + k)] = (byte >> (7 - k)) & 1;
            }
    } else {
        return false;
    }
    return static_cast<bool>(in);
}

/// The cells of the ink extent of R: kCells x kCells, a cell inked when any
/// of its pixels is.
std::vector<bool> cells(const Raster& r)
{
    int x0 = r.w, x1 = -1, y0 = r.h, y1 = -1;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (r.at(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    std::vector<bool> c(kCells * kCells, false);
    if (x1 < x0) return c;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (r.at(x, y)) {
                const int cx = std::min(kCells - 1, (x - x0) * kCells / (x1 - x0 + 1));
                const int cy = std::min(kCells - 1, (y - y0) * kCells / (y1 - y0 + 1));
                c[static_cast<std::size_t>(cy * kCells + cx)] = true;
            }
    return c;
}

/// Share of the inked cells of A that have ink within one cell in B.
double covered(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int n = 0, hit = 0;
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            if (!a[static_cast<std::size_t>(y * kCells + x)]) continue;
            ++n;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < kCells && yy < kCells && b[static_cast<std::size_t>(yy * kCells + xx)]) near = true;
                }
            hit += near;
        }
    return n == 0 ? 0.0 : static_cast<double>(hit) / n;
}

/// A page without text or patterns: a frame round the unit square, lines,
/// a solid area, markers and an arc.
void plain_page(Feed& f)
{
    f.picture(1);
    f.move(0.0f, 0.0f);
    f.draw(1.0f, 0.0f);
    f.draw(1.0f, 1.0f);
    f.draw(0.0f, 1.0f);
    f.draw(0.0f, 0.0f);
    f.move(0.1f, 0.1f);
    f.draw(0.9f, 0.5f);
    f.draw(0.3f, 0.8f);
    f.move(0.15f, 0.9f);
    f.draw(0.45f, 0.9f);
    f.fill(1);
    f.move(0.55f, 0.6f);
    f.draw(0.85f, 0.6f);
    f.draw(0.85f, 0.85f);
    f.draw(0.55f, 0.85f);
    f.draw(0.55f, 0.6f);
    f.fill(0);
    f.marker_size(0.04f);
    for (int m : {3, 4, 5}) {
        f.move(0.2f + 0.1f * static_cast<float>(m - 3), 0.3f);
        f.marker(m);
    }
    f.move(0.8f, 0.25f);
    f.arc(0.7f, 0.25f, 0.7f, 0.35f, 0);
    f.picture(0);
}

struct CrossTest : DriverTest {};

TEST_F(CrossTest, PostScriptSvgAndHpglTwoCoverTheSamePixels)
{
    if (std::string(GS_EXECUTABLE).empty() || std::string(RSVG_EXECUTABLE).empty() || std::string(HP2XX_EXECUTABLE).empty())
        GTEST_SKIP() << "tools missing";
    auto write = [](Entry e, int code, const std::string& name, std::vector<int> opts) {
        const int h = open_plot(name);
        ASSERT_GT(h, 2);
        opts.insert(opts.begin(), h);
        Feed f(e);
        f.open(code, opts);
        plain_page(f);
        f.clear(255);
        f.entry(3);
        (void)frame::plotfile_close(h);
    };
    // PostScript: a 150 mm square portrait page with 1 mm margins.
    write(drivers::PSCDRV, 90, "c.ps", {0, 0, 1, 0, 150, 150, 1, 1});
    write(drivers::SVGDRV, 95, "c.svg", {-1});
    write(drivers::HG2DRV, 93, "c.hp2", {0, 1});
    std::string out;
    ASSERT_EQ(run(std::string(GS_EXECUTABLE) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r100 -sOutputFile=ps.pgm c.ps", &out), 0) << out;
    ASSERT_EQ(run(std::string(RSVG_EXECUTABLE) + " -f pdf -o c.pdf c.svg", &out), 0) << out;
    ASSERT_EQ(run("pdftoppm -gray -r 100 c.pdf svg", &out), 0) << out;
    ASSERT_EQ(run(std::string(HP2XX_EXECUTABLE) + " -q -m pbm -d 100 -f hp.pbm c.hp2", &out), 0) << out;
    Raster ps, svg, hp;
    ASSERT_TRUE(read_pnm("ps.pgm", ps));
    std::string svgname = fs::exists("svg-1.pgm") ? "svg-1.pgm" : "svg-01.pgm";
    ASSERT_TRUE(read_pnm(svgname, svg));
    ASSERT_TRUE(read_pnm("hp.pbm", hp));
    const auto a = cells(ps), b = cells(svg), c = cells(hp);
    struct Pair {
        const char* name;
        const std::vector<bool>& x;
        const std::vector<bool>& y;
    };
    for (const Pair& p : {Pair{"ps/svg", a, b}, Pair{"svg/ps", b, a}, Pair{"ps/hpgl2", a, c}, Pair{"hpgl2/ps", c, a},
                          Pair{"svg/hpgl2", b, c}, Pair{"hpgl2/svg", c, b}})
        EXPECT_GE(covered(p.x, p.y), 0.95) << p.name;
    int inked = 0;
    for (bool v : a) inked += v;
    EXPECT_GT(inked, kCells * 6) << "the page has ink beyond its frame";
    // And a page that differs is told apart: the frame alone against the page.
    std::vector<bool> frame_only(kCells * kCells, false);
    for (int i = 0; i < kCells; ++i) {
        frame_only[static_cast<std::size_t>(i)] = frame_only[static_cast<std::size_t>((kCells - 1) * kCells + i)] = true;
        frame_only[static_cast<std::size_t>(i * kCells)] = frame_only[static_cast<std::size_t>(i * kCells + kCells - 1)] = true;
    }
    EXPECT_LT(covered(a, frame_only), 0.8);
}

}  // namespace
