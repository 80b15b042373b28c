// The cairo drawing of the screen and printer devices, antialiasing off, on
// image surfaces: exact pixels of a unit square, a marker grid, a polygon
// with a hole and dashed lines, worked out from their definitions.
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <set>
#include <utility>

#include "graphics/devices/drvcore.hpp"
#include "graphics/devices/paint.hpp"
#include "graphics/kernel/ordblk.hpp"

namespace {

using devices::Pixel;
using devices::Rgb;

constexpr Rgb k_white = devices::rgb(255, 255, 255);
constexpr Rgb k_black = devices::rgb(0, 0, 0);

struct Image {
    cairo_surface_t* s;
    cairo_t* cr;
    Image(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), cr(cairo_create(s)) {
        devices::Painter(cr).rectangle(0, 0, w, h, k_white);
    }
    ~Image() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

// Every pixel that differs from EXPECTED (black where LIT says, else white).
std::set<std::pair<int, int>> wrong_pixels(cairo_surface_t* s, const std::function<bool(int, int)>& lit) {
    std::set<std::pair<int, int>> bad;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (devices::pixel_at(s, x, y) != (lit(x, y) ? k_black : k_white)) bad.insert({x, y});
    return bad;
}

TEST(Paint, UnitSquareLightsExactlyItsBorder) {
    Image im(16, 16);
    const Pixel p[5] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}};
    devices::Painter(im.cr).polyline(p, k_black, 1, 0);
    const auto bad = wrong_pixels(im.s, [](int x, int y) {
        const bool on_x = (x == 2 || x == 12) && y >= 2 && y <= 12;
        const bool on_y = (y == 2 || y == 12) && x >= 2 && x <= 12;
        return on_x || on_y;
    });
    EXPECT_TRUE(bad.empty()) << bad.size() << " pixels differ, first at " << bad.begin()->first << ","
                             << bad.begin()->second;
}

TEST(Paint, PolygonWithAHoleFillsTheRingOnly) {
    Image im(14, 14);
    // Outer square 1..11, inner square 4..8 run through a bridge from the
    // outer corner; the even-odd rule leaves the inner square empty.
    const Pixel p[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1}, {4, 4}, {4, 8}, {8, 8}, {8, 4}, {4, 4}, {1, 1}};
    devices::Painter(im.cr).polygon(p, k_black, k_black);
    const auto bad = wrong_pixels(im.s, [](int x, int y) {
        const bool outer = x >= 1 && x <= 11 && y >= 1 && y <= 11;
        const bool hole = x >= 5 && x <= 7 && y >= 5 && y <= 7;
        return outer && !hole;
    });
    EXPECT_TRUE(bad.empty()) << bad.size() << " pixels differ, first at " << bad.begin()->first << ","
                             << bad.begin()->second;
}

struct DashCase {
    int style;
    int period;
    std::function<bool(int)> on;   // lit at position i of the period
};

TEST(Paint, DashedLinesRepeatTheirPatternPixelForPixel) {
    const DashCase cases[] = {
        {3, 4, [](int i) { return i < 2; }},                      // dotted: 2 on, 2 off
        {4, 8, [](int i) { return i < 6; }},                      // dashed: 6 on, 2 off
        {5, 12, [](int i) { return i < 6 || (i >= 8 && i < 10); }},   // dash-dot
    };
    for (const DashCase& c : cases) {
        Image im(48, 8);
        const Pixel p[2] = {{0, 3}, {40, 3}};
        devices::Painter(im.cr).polyline(p, k_black, c.style, 1);
        const auto bad = wrong_pixels(im.s, [&](int x, int y) { return y == 3 && x <= 40 && c.on(x % c.period); });
        EXPECT_TRUE(bad.empty()) << "style " << c.style << ": " << bad.size() << " pixels differ, first at x "
                                 << bad.begin()->first;
    }
}

// The marker grid goes through the driver's order logic onto an image.
Image* g_marker_image = nullptr;
void image_polyline(std::span<const int> x, std::span<const int> y, int count, int /*colour*/, int style, int width) {
    std::vector<Pixel> p;
    for (int i = 0; i < count; ++i) p.push_back({double(x[i]), double(40 - y[i])});   // y upwards, 41 rows
    devices::Painter(g_marker_image->cr).polyline(p, k_black, style, width);
}
void no_fill(std::span<const int>, std::span<const int>, int, int, int) {}
void no_row(int, int, std::span<const int>, int) {}
void no_colours(int, std::span<const int>, int) {}
int no_text(std::string_view, const devices::TextBlock&, int, bool) { return 0; }

TEST(Paint, MarkerGridThroughTheDriverOrders) {
    Image im(41, 41);
    g_marker_image = &im;
    const devices::Canvas cv = {&image_polyline, &no_fill, &no_row, &no_colours, &no_text};
    devices::DriverCore c;
    c.ax = 1.0f, c.bx = 0.0f, c.ay = 1.0f, c.by = 0.0f;
    c.mhalf = 8;   // grid unit h = 4: a marker covers 16 x 16 pixels
    using graphics::ORDBLK;
    struct M {
        int type, x, y;
    };
    const M marks[] = {{5, 10, 10}, {5, 30, 10}, {3, 10, 30}, {3, 30, 30}};
    for (const M& m : marks) {
        ORDBLK.DATA(1) = graphics::order_word(graphics::OC_POS, graphics::P_MOVE, 0);
        ORDBLK.set_data_real(2, float(m.x));
        ORDBLK.set_data_real(3, float(m.y));
        ORDBLK.NWORDS = 4;
        ASSERT_TRUE(devices::core_order(c, cv));
        ORDBLK.DATA(1) = graphics::order_word(graphics::OC_SET, graphics::S_MARKER, m.type);
        ORDBLK.NWORDS = 1;
        ASSERT_TRUE(devices::core_order(c, cv));
    }
    const auto bad = wrong_pixels(im.s, [&](int x, int row) {
        const int y = 40 - row;
        for (const M& m : marks) {
            const int dx = x - m.x, dy = y - m.y;
            if (m.type == 5 && ((std::abs(dx) == 8 && std::abs(dy) <= 8) || (std::abs(dy) == 8 && std::abs(dx) <= 8)))
                return true;
            if (m.type == 3 && ((dx == 0 && std::abs(dy) <= 8) || (dy == 0 && std::abs(dx) <= 8))) return true;
        }
        return false;
    });
    EXPECT_TRUE(bad.empty()) << bad.size() << " pixels differ, first at " << bad.begin()->first << ","
                             << bad.begin()->second;
    g_marker_image = nullptr;
}

TEST(Paint, TextWidthsFollowTheMetricFonts) {
    // Liberation Mono is a fixed-pitch face: every character advances 0.6 em,
    // the em being the cell height divided by ascent plus descent (1.1328 em).
    Image im(200, 40);
    devices::Painter p(im.cr);
    const double cell = 30.0;
    const double w10 = p.text("MMMMMMMMMM", {10, 30}, 0, cell, false, 0, 0, k_black, false);
    const double w5 = p.text("iiiii", {10, 30}, 0, cell, false, 0, 0, k_black, false);
    EXPECT_NEAR(w10, 10 * 0.6 * cell / 1.1328, 1.5);
    EXPECT_NEAR(w5 * 2.0, w10, 1.5);
    // A proportional face: "i" is narrower than "M".
    const double s10 = p.text("MMMMMMMMMM", {10, 30}, 1, cell, false, 0, 0, k_black, false);
    const double si = p.text("iiiiiiiiii", {10, 30}, 1, cell, false, 0, 0, k_black, false);
    EXPECT_LT(si * 2.0, s10);
}

TEST(Paint, TextWithACellWidthKeepsToItsCells) {
    // Mono at a 30-pixel cell advances 15.9 pixels of its own.  Given cells
    // of W pixels it advances exactly W per character, narrower or wider; a
    // proportional face is narrowed to its cells but never widened.
    Image im(200, 40);
    devices::Painter p(im.cr);
    const double cell = 30.0;
    for (double w : {7.0, 10.0, 12.5, 20.0}) {
        SCOPED_TRACE(w);
        EXPECT_NEAR(p.text("MMMMMMMMMM", {10, 30}, 0, cell, false, 0, 0, k_black, false, w), 10.0 * w, 0.5);
        EXPECT_NEAR(p.text("iiiii", {10, 30}, 4, cell, false, 0, 0, k_black, false, w), 5.0 * w, 0.5);
    }
    const double own_m = p.text("MMMMMMMMMM", {10, 30}, 1, cell, false, 0, 0, k_black, false);
    const double own_i = p.text("iiiiiiiiii", {10, 30}, 1, cell, false, 0, 0, k_black, false);
    EXPECT_NEAR(p.text("MMMMMMMMMM", {10, 30}, 1, cell, false, 0, 0, k_black, false, 10.0), 100.0, 0.5);
    EXPECT_NEAR(p.text("iiiiiiiiii", {10, 30}, 1, cell, false, 0, 0, k_black, false, 10.0), own_i, 0.5);
    EXPECT_GT(own_m, 100.0);
    EXPECT_LT(own_i, 100.0);
    EXPECT_TRUE(devices::is_fixed_pitch(0) && devices::is_fixed_pitch(12));
    EXPECT_FALSE(devices::is_fixed_pitch(1) || devices::is_fixed_pitch(2) || devices::is_fixed_pitch(3));
}

}  // namespace
