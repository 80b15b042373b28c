// The screen device in a real X window: a private Xvfb, the kernel opening
// device 72 on the connection of the display check, drawing, the window's
// image read back from the server, a kept page laid out again at every size
// the window is given (also by other clients, one pixel wide or high, or
// unmapped on the way), graphic input driven by xdotool (a pick, a key, a
// rubber band) and by the window manager's close message, and a display in
// front of the server that refuses connections, and a server that stops while
// the device is open.
// The other clients act once the device waits for input (it counts its
// waits), never after a time; what they send earlier waits in the server's
// queue.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/pgexit.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/devices/page.hpp"
#include "graphics/devices/xscreen.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/input.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "tests/graphics/devices/xrefuser.hpp"
#include "tests/graphics/devices/xserver.hpp"

namespace {

std::unique_ptr<XServer> g_server;

class Screen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_server = std::make_unique<XServer>();
        if (g_server->ok()) setenv("DISPLAY", g_server->display().c_str(), 1);
    }
    static void TearDownTestSuite() { g_server.reset(); }

    void SetUp() override {
        if (!g_server->ok()) GTEST_SKIP() << g_server->reason();
        // No test may hang: a lost event ends the process (the limit is far
        // above what a test takes on a loaded machine).
        alarm(150);
        devices::register_devices();
        ASSERT_TRUE(graphics::DRAK());
        // Window 1: 201 x 101 pixels at the top left, with an off-screen image.
        const std::int32_t io[8] = {0, 0, 0, 201, 499, 600, 1, 0};
        graphics::DEVOPT(io, 8, {}, 0, {}, 0);
        graphics::NITDEV(72);
        win_ = devices::screen_window_handle(1);
        ASSERT_NE(win_, 0u);
    }
    void TearDown() override {
        if (!g_server->ok()) return;
        for (std::thread& t : helpers_) t.join();   // nothing may talk to the server after it goes
        (void)graphics::RLSDEV(72);
        EXPECT_EQ(devices::screen_device_state.display, nullptr);   // the device let its display go
        alarm(0);
    }

    // The window's pixels as the server has them, once the device's drawing
    // has reached the server and been processed there.
    static std::uint32_t server_pixel(XImage* im, int x, int y) { return XGetPixel(im, x, y) & 0xffffff; }
    XImage* window_image() {
        XSync(devices::screen_device_state.display, False);
        Display* d = XOpenDisplay(nullptr);
        XSync(d, False);
        XImage* im = XGetImage(d, win_, 0, 0, 201, 101, AllPlanes, ZPixmap);
        XCloseDisplay(d);
        return im;
    }
    // Runs STEPS on a thread of its own once the device waits for input.
    void meanwhile(std::function<void()> steps) {
        const int seen = devices::screen_input_waits();
        helpers_.emplace_back([steps, seen] {
            (void)devices::screen_await_input_wait(seen);
            steps();
        });
    }
    void xdotool(const std::string& args) {
        const std::string cmd = "timeout 120 xdotool " + args + " >/dev/null 2>&1";
        meanwhile([cmd] { (void)std::system(cmd.c_str()); });
    }
    std::uint32_t win_ = 0;
    std::vector<std::thread> helpers_;
};

TEST_F(Screen, DrawnSquareIsInTheWindowImage) {
    // The unit square covers S x S pixels, S = 100 (the smaller extent).
    graphics::BGNPIC(1);
    graphics::LINE(0.1f, 0.1f, 0);
    graphics::LINE(0.5f, 0.1f, 1);
    graphics::LINE(0.5f, 0.5f, 1);
    graphics::LINE(0.1f, 0.1f, 0);
    graphics::ENDPIC();
    XImage* im = window_image();
    ASSERT_NE(im, nullptr);
    // Dark background: colour 0 black, lines in colour 1 white.  x pixel =
    // trunc(100 x + 0.5); the image row is 100 - the y pixel.
    int wrong = 0;
    for (int y = 0; y < 101; ++y) {
        for (int x = 0; x < 201; ++x) {
            const int py = 100 - y;
            const bool bottom = py == 10 && x >= 10 && x <= 50;
            const bool right = x == 50 && py >= 10 && py <= 50;
            const std::uint32_t want = (bottom || right) ? 0xffffff : 0x000000;
            if (server_pixel(im, x, y) != want) ++wrong;
        }
    }
    XDestroyImage(im);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Screen, AFilledPolygonAndAColourReachTheServer) {
    const float r[1] = {1.0f}, gg[1] = {0.0f}, b[1] = {0.0f};
    graphics::BGNPIC(1);
    graphics::COTRGB(5, r, gg, b, 1);
    graphics::COTIND(5);
    const float x[4] = {0.2f, 0.8f, 0.8f, 0.2f}, y[4] = {0.2f, 0.2f, 0.8f, 0.8f};
    graphics::POLY(x, y, 4, 1);
    graphics::ENDPIC();
    XImage* im = window_image();
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(server_pixel(im, 50, 50), 0xff0000u);     // inside
    EXPECT_EQ(server_pixel(im, 20, 100 - 20), 0xff0000u);   // the outline, same colour
    EXPECT_EQ(server_pixel(im, 10, 50), 0x000000u);     // outside
    EXPECT_EQ(server_pixel(im, 150, 50), 0x000000u);
    XDestroyImage(im);
}

TEST_F(Screen, DeviceTextStandsOnItsBaselineRightOfItsStart) {
    graphics::BGNPIC(1);
    graphics::CFONT(0);
    graphics::SOFCHA(0);
    graphics::CSIZES(0.05f, 0.1f);   // 5 x 10 pixels
    graphics::LINE(0.3f, 0.3f, 0);
    graphics::CHARC("HHHH");
    graphics::ENDPIC();
    XImage* im = window_image();
    ASSERT_NE(im, nullptr);
    // The baseline runs at y 30 from x 30; the cell is twice the height.
    int lit = 0, outside = 0;
    for (int row = 0; row < 101; ++row) {
        for (int x = 0; x < 201; ++x) {
            if (server_pixel(im, x, row) == 0) continue;
            ++lit;
            const int y = 100 - row;
            if (x < 30 || x > 30 + 4 * 20 || y < 30 || y > 30 + 20) ++outside;
        }
    }
    XDestroyImage(im);
    EXPECT_GT(lit, 40);
    EXPECT_EQ(outside, 0);
}

TEST_F(Screen, DeviceTextKeepsToItsCharacterCells) {
    // N characters of a W-pixel cell: the ink starts at the text's start and
    // ends within N cells, and (the "M" filling its cell) not a cell short.
    // Fixed-pitch and proportional faces, narrower and wider than the faces'
    // own advance at the cell height H.
    struct Case {
        int face, w, h;
    };
    const Case cases[] = {{0, 5, 10}, {0, 8, 20}, {0, 10, 24}, {0, 12, 16}, {1, 6, 14}, {1, 10, 24}, {2, 8, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE("face " + std::to_string(k.face) + ", " + std::to_string(k.w) + " x " + std::to_string(k.h));
        const int n = 150 / k.w, x0 = 20;
        graphics::BGNPIC(1);
        // Wipe the previous case: the whole window in colour 0.
        const float wx[4] = {0.0f, 2.1f, 2.1f, 0.0f}, wy[4] = {0.0f, 0.0f, 1.1f, 1.1f};
        graphics::COTIND(0);
        graphics::POLY(wx, wy, 4, 1);
        graphics::COTIND(1);
        graphics::CFONT(k.face);
        graphics::SOFCHA(0);
        graphics::CSIZES(static_cast<float>(k.w) / 100.0f, static_cast<float>(k.h) / 100.0f);
        graphics::LINE(0.2f, 0.4f, 0);
        graphics::CHARC(std::string(static_cast<std::size_t>(n), 'M'));
        graphics::ENDPIC();
        XImage* im = window_image();
        ASSERT_NE(im, nullptr);
        int left = 201, right = -1;
        for (int row = 0; row < 101; ++row) {
            for (int x = 0; x < 201; ++x) {
                if (server_pixel(im, x, row) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        XDestroyImage(im);
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GE(left, x0 - 1);
        EXPECT_LE(right - x0 + 1, n * k.w + 1) << "the text runs past its " << n << " cells";
        EXPECT_GE(right - x0 + 1, (n - 1) * k.w) << "the text falls short of its cells";
    }
}

// A small picture: a square, its diagonal, with FILL a filled triangle, and
// stroke characters (font 1) of the size that turns into blobs when drawn in
// whole pixels.
void small_picture(bool fill = false) {
    graphics::BGNPIC(1);
    graphics::COTIND(1);
    graphics::LINE(0.1f, 0.1f, 0);
    graphics::LINE(0.5f, 0.1f, 1);
    graphics::LINE(0.5f, 0.5f, 1);
    graphics::LINE(0.1f, 0.5f, 1);
    graphics::LINE(0.1f, 0.1f, 1);
    graphics::LINE(0.5f, 0.5f, 1);
    if (fill) {
        const float tx[3] = {0.7f, 0.9f, 0.8f}, ty[3] = {0.1f, 0.1f, 0.3f};
        graphics::POLY(tx, ty, 3, 1);
    }
    graphics::SOFCHA(1);
    graphics::CFONT(1);
    graphics::CSIZES(0.04f, 0.06f);
    graphics::LINE(1.1f, 0.2f, 0);
    graphics::CHARC("AB");
    graphics::ENDPIC();
}

// The grey levels (0-255, the green channel) of the window's W x H pixels.
std::vector<int> greys(XImage* im, int w, int h) {
    std::vector<int> g;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.push_back(static_cast<int>((XGetPixel(im, x, y) >> 8) & 255));
    return g;
}

TEST_F(Screen, AKeptDrawingIsDrawnAgainAtTheWindowsNewSizeAsIfDrawnThere) {
    // Drawn at 201 x 101 pixels (scale 100), taken, the window made 401 x 201
    // (scale 200) and cleared, and drawn again: pixel for pixel what the
    // same picture drawn afresh at the new size gives.
    devices::screen_keep_window_drawing(1);
    small_picture();
    const devices::Drawing kept = devices::screen_take_window_drawing(1);
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(devices::screen_take_window_drawing(1).empty()) << "taken once";
    graphics::RSZDWI(1, 401, 201, 1);
    graphics::CLRDWI(1);
    devices::screen_redraw_window(1, kept);
    XSync(devices::screen_device_state.display, False);
    Display* d = XOpenDisplay(nullptr);
    XSync(d, False);
    XImage* again = XGetImage(d, win_, 0, 0, 401, 201, AllPlanes, ZPixmap);
    ASSERT_NE(again, nullptr);
    const std::vector<int> redrawn = greys(again, 401, 201);
    XDestroyImage(again);
    // The window's next clear wipes the drawing drawn again.
    graphics::CLRDWI(1);
    XSync(devices::screen_device_state.display, False);
    XSync(d, False);
    XImage* cleared = XGetImage(d, win_, 0, 0, 401, 201, AllPlanes, ZPixmap);
    ASSERT_NE(cleared, nullptr);
    int left = 0;
    for (const int g : greys(cleared, 401, 201)) left += g != 0 ? 1 : 0;
    XDestroyImage(cleared);
    EXPECT_EQ(left, 0);
    small_picture();
    XSync(devices::screen_device_state.display, False);
    XSync(d, False);
    XImage* afresh = XGetImage(d, win_, 0, 0, 401, 201, AllPlanes, ZPixmap);
    ASSERT_NE(afresh, nullptr);
    const std::vector<int> fresh = greys(afresh, 401, 201);
    XDestroyImage(afresh);
    XCloseDisplay(d);
    int lit = 0, differ = 0;
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        lit += fresh[k] != 0 ? 1 : 0;
        differ += std::abs(fresh[k] - redrawn[k]) > 8 ? 1 : 0;
    }
    EXPECT_GT(lit, 600);
    EXPECT_EQ(differ, 0);
}

TEST_F(Screen, AKeptFillIsDrawnAgainWithItsShape) {
    // A fill keeps whole pixels: drawn again at twice the size it covers the
    // same pixels as drawn afresh but for its edges.
    devices::screen_keep_window_drawing(1);
    small_picture(true);
    const devices::Drawing kept = devices::screen_take_window_drawing(1);
    graphics::RSZDWI(1, 401, 201, 1);
    graphics::CLRDWI(1);
    devices::screen_redraw_window(1, kept);
    XSync(devices::screen_device_state.display, False);
    Display* d = XOpenDisplay(nullptr);
    XSync(d, False);
    XImage* again = XGetImage(d, win_, 0, 0, 401, 201, AllPlanes, ZPixmap);
    ASSERT_NE(again, nullptr);
    const std::vector<int> redrawn = greys(again, 401, 201);
    XDestroyImage(again);
    graphics::CLRDWI(1);
    small_picture(true);
    XSync(devices::screen_device_state.display, False);
    XSync(d, False);
    XImage* afresh = XGetImage(d, win_, 0, 0, 401, 201, AllPlanes, ZPixmap);
    ASSERT_NE(afresh, nullptr);
    const std::vector<int> fresh = greys(afresh, 401, 201);
    XDestroyImage(afresh);
    XCloseDisplay(d);
    // The triangle from x 140 to 180, y 20 to 60 (rows 200 - y).
    int inside = 0, differ = 0;
    for (int row = 140; row <= 181; ++row) {
        for (int x = 139; x <= 181; ++x) {
            const std::size_t k = static_cast<std::size_t>(row * 401 + x);
            inside += fresh[k] != 0 ? 1 : 0;
            differ += (fresh[k] != 0) != (redrawn[k] != 0) ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 700);          // about half of the 40 x 40 box
    EXPECT_LT(differ, inside / 10);  // the edges only
}

// A page as a plot lays it out: the screen keeps it as a page, the surface
// comes from DATDEV, the page is placed on it by place_page, and the
// picture drawn in the page's own frame (1 across by the square root of 2
// up), turned by a quarter turn in the rotated layout (XLAT and ROTAD, as
// the plot frame turns its areas): the page's outline, a line across it,
// its diagonal, and a word of stroke characters and one of the screen's own
// characters near its top.
void page_picture(bool rotate_wide) {
    devices::screen_keep_page(rotate_wide);
    std::array<std::int32_t, 1> none{};
    std::array<float, 2> surface{};
    graphics::DATDEV(none, 0, surface, 2);
    const devices::PagePlace p = devices::place_page(surface[0], surface[1], rotate_wide);
    const float w = p.rotated ? p.along : p.across, h = p.rotated ? p.across : p.along;
    const std::array<float, 4> vp{p.x0, p.x0 + w, p.y0, p.y0 + h};
    graphics::VPORT(vp);
    const std::array<float, 4> win{0.0f, 1.0f, 0.0f, h / w};
    graphics::WINDW(win);
    if (p.rotated) {
        graphics::XLAT(1.0f, 0.0f);
        graphics::ROTAD(90.0f, 3);
    }
    // The frame: 1 by r upright, r by 1 rotated (r = h / w, the viewport's
    // height over its width).
    const float r = h / w;
    const float up = p.rotated ? 1.0f : r, across = p.rotated ? r : 1.0f;
    graphics::BGNPIC(1);
    graphics::COTIND(1);
    graphics::LINE(0.0f, 0.0f, 0);
    graphics::LINE(across, 0.0f, 1);
    graphics::LINE(across, up, 1);
    graphics::LINE(0.0f, up, 1);
    graphics::LINE(0.0f, 0.0f, 1);
    graphics::LINE(across, across, 1);
    graphics::LINE(0.0f, 0.8f * up, 0);
    graphics::LINE(across, 0.8f * up, 1);
    graphics::SOFCHA(1);
    graphics::CFONT(1);
    graphics::CSIZES(0.08f * across, 0.1f * up);
    graphics::LINE(0.1f * across, 0.85f * up, 0);
    graphics::CHARC("PAGE");
    graphics::SOFCHA(0);
    graphics::CFONT(0);
    graphics::CSIZES(0.06f * across, 0.06f * up);
    graphics::LINE(0.55f * across, 0.85f * up, 0);
    graphics::CHARC("TOP");
    graphics::ENDPIC();
    graphics::IDEN();
}

// The grey levels of window W (WIDTH x HEIGHT) as the server has them.
std::vector<int> window_greys(std::uint32_t w, int width, int height) {
    XSync(devices::screen_device_state.display, False);
    Display* d = XOpenDisplay(nullptr);
    XSync(d, False);
    XImage* im = XGetImage(d, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<int> g;
    if (im != nullptr) {
        g = greys(im, width, height);
        XDestroyImage(im);
    }
    XCloseDisplay(d);
    return g;
}

// The lit pixels (grey above 64) of A with no lit pixel of B within one
// pixel, in images of WIDTH columns.
int unmatched_in(const std::vector<int>& a, const std::vector<int>& b, int width) {
    const int height = static_cast<int>(a.size()) / width;
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (a[static_cast<std::size_t>(y * width + x)] <= 64) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = u >= 0 && v >= 0 && u < width && v < height && b[static_cast<std::size_t>(v * width + u)] > 64;
                }
            n += near ? 0 : 1;
        }
    return n;
}

int lit_in(const std::vector<int>& a) {
    return static_cast<int>(std::count_if(a.begin(), a.end(), [](int g) { return g > 64; }));
}

// The rows and columns that hold lit pixels: {left, right, top, bottom}.
std::array<int, 4> lit_extent(const std::vector<int>& a, int width) {
    std::array<int, 4> e{width, -1, static_cast<int>(a.size()) / width, -1};
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k] <= 64) continue;
        const int x = static_cast<int>(k) % width, y = static_cast<int>(k) / width;
        e = {std::min(e[0], x), std::max(e[1], x), std::min(e[2], y), std::max(e[3], y)};
    }
    return e;
}

TEST_F(Screen, AKeptPageIsLaidOutAgainForTheWindowsNewShape) {
    // A page asked rotated on a wide window, the window then made high:
    // drawn again it stands upright where a page drawn afresh there stands,
    // and made wide again it turns back; each time as drawn afresh.
    struct Step {
        int width, height;
    };
    graphics::RSZDWI(1, 401, 281, 1);
    graphics::CLRDWI(1);
    page_picture(true);
    Step last{401, 281};
    for (const Step s : {Step{281, 401}, Step{401, 281}, Step{501, 201}}) {
        SCOPED_TRACE(std::to_string(last.width) + " x " + std::to_string(last.height) + " to " +
                     std::to_string(s.width) + " x " + std::to_string(s.height));
        const devices::Drawing kept = devices::screen_take_window_drawing(1);
        ASSERT_TRUE(kept.page);
        graphics::RSZDWI(1, s.width, s.height, 1);
        graphics::CLRDWI(1);
        devices::screen_redraw_window(1, kept);
        const std::vector<int> again = window_greys(win_, s.width, s.height);
        graphics::CLRDWI(1);
        page_picture(true);
        const std::vector<int> fresh = window_greys(win_, s.width, s.height);
        ASSERT_GT(lit_in(fresh), 500);
        EXPECT_LT(unmatched_in(fresh, again, s.width), lit_in(fresh) / 50);
        EXPECT_LT(unmatched_in(again, fresh, s.width), lit_in(again) / 50);
        // The page's outline where the rule puts it: 88 % of the window's
        // limiting side, upright (long side up) on a high window and
        // rotated on a wide one.
        const std::array<int, 4> e = lit_extent(again, s.width);
        const double xm = s.width - 1, ym = s.height - 1, S = std::min(xm, ym);
        const bool rotated = xm >= ym;
        const double along = rotated ? xm / S : ym / S, across = rotated ? ym / S : xm / S;
        const double l = std::min(0.88 * along, std::sqrt(2.0) * 0.88 * across), w = l / std::sqrt(2.0);
        EXPECT_NEAR(e[1] - e[0], (rotated ? l : w) * S, 3.0);
        EXPECT_NEAR(e[3] - e[2], (rotated ? w : l) * S, 3.0);
        last = s;
    }
}

TEST_F(Screen, AWindowGivenANewSizeWhileTheProgramWaitsElsewhereShowsItsPageAgain) {
    // The program waits on something other than the window (the terminal):
    // another client gives the window a new size, and the events it serves
    // meanwhile lay the page out again, as drawn afresh at that size.
    graphics::RSZDWI(1, 401, 281, 1);
    graphics::CLRDWI(1);
    page_picture(true);
    const int fd = devices::screen_events_fd();
    ASSERT_GE(fd, 0);
    Display* d = XOpenDisplay(nullptr);
    XResizeWindow(d, win_, 281, 401);
    XSync(d, False);
    XCloseDisplay(d);
    // The events come; they are served until the window has its new size.
    for (int k = 0; k < 600 && devices::screen_device_state.slot[1].width != 281; ++k) {
        pollfd p{fd, POLLIN, 0};
        (void)poll(&p, 1, 100);
        devices::screen_serve_events();
    }
    ASSERT_EQ(devices::screen_device_state.slot[1].width, 281);
    const std::vector<int> again = window_greys(win_, 281, 401);
    graphics::CLRDWI(1);
    page_picture(true);
    const std::vector<int> fresh = window_greys(win_, 281, 401);
    ASSERT_GT(lit_in(fresh), 500);
    EXPECT_LT(unmatched_in(fresh, again, 281), lit_in(fresh) / 50);
    EXPECT_LT(unmatched_in(again, fresh, 281), lit_in(again) / 50);
}

// Another client's request ACT, done when the server has done it.
void other_client(const std::function<void(Display*)>& act) {
    Display* d = XOpenDisplay(nullptr);
    act(d);
    XSync(d, False);
    XCloseDisplay(d);
}

TEST_F(Screen, APageWhereTheWindowShowsNothingIsLaidOutAfreshWhenItGetsRoom) {
    // A page drawn where the window shows nothing of it (no extent in x or
    // y, or unmapped), or a page shown and then drawn again at such a size,
    // and the window then given room: it shows the pixels of the page drawn
    // afresh at that size.
    struct Case {
        const char* what;
        int draw_w, draw_h;   // the window when the page is drawn
        bool unmapped;        // ... unmapped by another client meanwhile
        int via_w, via_h;     // a size it is drawn again at afterwards (0: none)
        int room_w, room_h;   // the size it is given at last
    };
    const Case cases[] = {
        {"drawn at 1 x 1", 1, 1, false, 0, 0, 401, 281},
        {"drawn at 300 x 1", 300, 1, false, 0, 0, 281, 401},
        {"drawn at 1 x 200", 1, 200, false, 0, 0, 401, 281},
        {"drawn while unmapped", 201, 101, true, 0, 0, 401, 281},
        {"made 1 x 1 and back", 401, 281, false, 1, 1, 401, 281},
        {"made 250 x 1 and then high", 401, 281, false, 250, 1, 281, 401},
    };
    const std::uint32_t w = win_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics::RSZDWI(1, c.draw_w, c.draw_h, 1);
        if (c.unmapped) other_client([w](Display* d) { XUnmapWindow(d, w); });
        graphics::CLRDWI(1);
        page_picture(true);
        if (c.unmapped) other_client([w](Display* d) { XMapWindow(d, w); });
        if (c.via_w > 0) {
            const devices::Drawing shown = devices::screen_take_window_drawing(1);
            ASSERT_TRUE(shown.page);
            graphics::RSZDWI(1, c.via_w, c.via_h, 1);
            graphics::CLRDWI(1);
            devices::screen_redraw_window(1, shown);
        }
        const devices::Drawing kept = devices::screen_take_window_drawing(1);
        ASSERT_TRUE(kept.page) << "the page is lost";
        graphics::RSZDWI(1, c.room_w, c.room_h, 1);
        graphics::CLRDWI(1);
        devices::screen_redraw_window(1, kept);
        const std::vector<int> again = window_greys(win_, c.room_w, c.room_h);
        graphics::CLRDWI(1);
        page_picture(true);
        const std::vector<int> fresh = window_greys(win_, c.room_w, c.room_h);
        ASSERT_GT(lit_in(fresh), 500);
        EXPECT_LT(unmatched_in(fresh, again, c.room_w), lit_in(fresh) / 50);
        EXPECT_LT(unmatched_in(again, fresh, c.room_w), lit_in(again) / 50);
        (void)devices::screen_take_window_drawing(1);
    }
}

TEST_F(Screen, AWindowPassingThroughOnePixelWhileTheProgramWaitsElsewhereKeepsItsPage) {
    // The line interface's plot window, its events served while the program
    // waits on the terminal: other clients make it 1 x 1, or one pixel high,
    // and then larger; at the larger size it shows the page as drawn afresh.
    struct Size {
        int width, height;
    };
    const std::vector<std::vector<Size>> paths = {{{1, 1}, {281, 401}}, {{320, 1}, {401, 281}}, {{1, 1}, {401, 281}}};
    const std::uint32_t w = win_;
    for (const std::vector<Size>& path : paths) {
        SCOPED_TRACE(std::to_string(path[0].width) + " x " + std::to_string(path[0].height) + " on the way");
        graphics::RSZDWI(1, 401, 281, 1);
        graphics::CLRDWI(1);
        page_picture(true);
        const int fd = devices::screen_events_fd();
        ASSERT_GE(fd, 0);
        for (const Size s : path) {
            other_client([w, s](Display* d) {
                XResizeWindow(d, w, static_cast<unsigned>(s.width), static_cast<unsigned>(s.height));
            });
            // Served until the window has had that size.
            const devices::ScreenSlot& slot = devices::screen_device_state.slot[1];
            for (int k = 0; k < 600 && (slot.seen_width != s.width || slot.seen_height != s.height); ++k) {
                pollfd p{fd, POLLIN, 0};
                (void)poll(&p, 1, 100);
                devices::screen_serve_events();
            }
            ASSERT_EQ(slot.seen_width, s.width);
            ASSERT_EQ(slot.seen_height, s.height);
        }
        const Size last = path.back();
        const std::vector<int> again = window_greys(win_, last.width, last.height);
        graphics::CLRDWI(1);
        page_picture(true);
        const std::vector<int> fresh = window_greys(win_, last.width, last.height);
        ASSERT_GT(lit_in(fresh), 500);
        EXPECT_LT(unmatched_in(fresh, again, last.width), lit_in(fresh) / 50);
        EXPECT_LT(unmatched_in(again, fresh, last.width), lit_in(again) / 50);
    }
}

TEST_F(Screen, APageDrawnWhileTheWindowIsUnmappedIsLaidOutForItsSizeWhenMapped) {
    // The line interface's plot window, unmapped by another client (as a
    // window manager does when it minimises it) when the page is drawn, and
    // mapped again at the same size while the program waits elsewhere: the
    // events served show the page as drawn afresh there.
    graphics::RSZDWI(1, 401, 281, 1);
    graphics::CLRDWI(1);
    page_picture(true);   // kept as a page from now on
    const std::uint32_t w = win_;
    other_client([w](Display* d) { XUnmapWindow(d, w); });
    graphics::CLRDWI(1);
    page_picture(true);
    const devices::ScreenSlot& slot = devices::screen_device_state.slot[1];
    ASSERT_TRUE(slot.stand_in);
    other_client([w](Display* d) { XMapWindow(d, w); });
    const int fd = devices::screen_events_fd();
    ASSERT_GE(fd, 0);
    for (int k = 0; k < 600 && slot.stand_in; ++k) {
        pollfd p{fd, POLLIN, 0};
        (void)poll(&p, 1, 100);
        devices::screen_serve_events();
    }
    ASSERT_FALSE(slot.stand_in) << "the page was not laid out for the mapped window";
    const std::vector<int> again = window_greys(win_, 401, 281);
    graphics::CLRDWI(1);
    page_picture(true);
    const std::vector<int> fresh = window_greys(win_, 401, 281);
    ASSERT_GT(lit_in(fresh), 500);
    EXPECT_LT(unmatched_in(fresh, again, 401), lit_in(fresh) / 50);
    EXPECT_LT(unmatched_in(again, fresh, 401), lit_in(again) / 50);
}

TEST_F(Screen, ASizeReadBeforeItsReportComesIsReportedAsAResize) {
    // Another client gives the window a new size, and the program measures
    // the window (the first output after a clear) before the server's report
    // of it comes.  That report then brings nothing new, but a program that
    // laid its window out for the earlier size must hear of the new one all
    // the same: the wait reports the resize.  (A key typed once the wait
    // begins ends a wait that reports nothing.)
    std::array<std::int32_t, 1> on{1};
    graphics::WRITOL(911, on, 1, {}, 0);
    const std::uint32_t w = win_;
    other_client([w](Display* d) { XResizeWindow(d, w, 300, 150); });
    graphics::CLRDWI(1);
    small_picture();
    std::array<std::int32_t, 1> none{};
    std::array<float, 2> surface{};
    graphics::DATDEV(none, 0, surface, 2);
    EXPECT_NEAR(surface[0], 299.0f / 149.0f, 1e-5f);   // measured
    xdotool("mousemove --window " + std::to_string(win_) + " 20 20 key a");
    std::array<std::int32_t, 4> idata{};
    std::array<float, 4> rdata{};
    const int tools[] = {211, -1};
    ASSERT_EQ(graphics::INWAIT(1, tools, idata, 4, rdata, 2), 1);
    EXPECT_EQ(idata[1], 11) << "the new size is not reported";
    EXPECT_EQ(idata[0], 1);
    if (idata[1] == 11) {
        // Reported once: the next wait ends with the key.
        ASSERT_EQ(graphics::INWAIT(1, tools, idata, 4, rdata, 2), 1);
        EXPECT_EQ(idata[0], 'a');
    }
}

TEST_F(Screen, SmallStrokeCharactersAreAntialiasedAndLinesOnTheGridStaySharp) {
    // The stroke characters' lines keep their fractions of a pixel: grey
    // levels between black and white appear; the square's sides (along x
    // and y, longer than six pixels) light whole pixels only.  The program's
    // own characters of font 0, which the screen draws as placed strings in
    // its device font, are antialiased too; the device characters of the
    // menu window (text strings) stay in whole pixels.
    small_picture();
    graphics::BGNPIC(1);
    graphics::SOFCHA(1);
    graphics::CFONT(0);
    graphics::CSIZES(0.04f, 0.06f);
    graphics::LINE(1.1f, 0.6f, 0);
    graphics::CHARC("AB5");
    graphics::SOFCHA(0);
    graphics::CSIZES(0.05f, 0.1f);
    graphics::LINE(1.1f, 0.85f, 0);
    graphics::CHARC("AB5");
    graphics::ENDPIC();
    XImage* im = window_image();
    ASSERT_NE(im, nullptr);
    const std::vector<int> g = greys(im, 201, 101);
    XDestroyImage(im);
    int between = 0, placed = 0, strings = 0, strings_lit = 0, side_grey = 0;
    for (int row = 0; row < 101; ++row) {
        for (int x = 0; x < 201; ++x) {
            const int v = g[static_cast<std::size_t>(row * 201 + x)];
            const int y = 100 - row;
            if (x >= 110 && y < 40 && v > 0 && v < 255) ++between;
            if (x >= 105 && y >= 50 && y < 75 && v > 0 && v < 255) ++placed;
            if (x >= 105 && y >= 80) {
                strings_lit += v > 0 ? 1 : 0;
                strings += v > 0 && v < 255 ? 1 : 0;
            }
            // The bottom side (y 10, x 10 to 50) and the left side (x 10).
            const bool near_side = (std::abs(y - 10) <= 1 && x > 12 && x < 48) || (std::abs(x - 10) <= 1 && y > 12 && y < 48);
            if (near_side && v > 0 && v < 255) ++side_grey;
        }
    }
    EXPECT_GT(between, 5) << "the stroke characters are drawn in whole pixels";
    EXPECT_GT(placed, 5) << "the placed string is drawn in whole pixels";
    EXPECT_GT(strings_lit, 20);
    EXPECT_EQ(strings, 0) << "the device characters are blurred";
    EXPECT_EQ(side_grey, 0) << "a side along x or y is blurred";
}

TEST_F(Screen, AResizedWindowIsReportedWithCloseNotification) {
    std::array<std::int32_t, 1> on{1};
    graphics::WRITOL(911, on, 1, {}, 0);
    const std::uint32_t w = win_;
    meanwhile([w] {
        Display* d = XOpenDisplay(nullptr);
        XResizeWindow(d, w, 300, 150);
        XSync(d, False);
        XCloseDisplay(d);
    });
    std::array<std::int32_t, 4> idata{};
    std::array<float, 4> rdata{};
    const int tools[] = {211, -1};
    ASSERT_EQ(graphics::INWAIT(1, tools, idata, 4, rdata, 2), 1);
    EXPECT_EQ(idata[1], 11);   // resized
    EXPECT_EQ(idata[0], 1);    // window 1
}

TEST_F(Screen, PastedTextArrivesCharacterByCharacter) {
    // A helper owns the clipboard with the text "xy"; Ctrl+V in the window
    // asks for it, and the helper answers the request when it comes.
    const std::uint32_t w = win_;
    meanwhile([w] {
        Display* d = XOpenDisplay(nullptr);
        const Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        const Atom clip = XInternAtom(d, "CLIPBOARD", False);
        XSetSelectionOwner(d, clip, owner, CurrentTime);
        XSync(d, False);
        (void)std::system(("timeout 120 xdotool mousemove --window " + std::to_string(w) +
                           " 30 30 key ctrl+v >/dev/null 2>&1").c_str());
        for (;;) {
            XEvent ev{};
            XNextEvent(d, &ev);
            if (ev.type != SelectionRequest) continue;
            const XSelectionRequestEvent& rq = ev.xselectionrequest;
            XChangeProperty(d, rq.requestor, rq.property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>("xy"), 2);
            XEvent re{};
            re.xselection.type = SelectionNotify;
            re.xselection.requestor = rq.requestor;
            re.xselection.selection = rq.selection;
            re.xselection.target = rq.target;
            re.xselection.property = rq.property;
            re.xselection.time = rq.time;
            XSendEvent(d, rq.requestor, False, NoEventMask, &re);
            XSync(d, False);
            break;
        }
        XDestroyWindow(d, owner);
        XCloseDisplay(d);
    });
    std::array<std::int32_t, 4> idata{};
    std::array<float, 4> rdata{};
    const int tools[] = {201, -1};
    ASSERT_EQ(graphics::INWAIT(1, tools, idata, 4, rdata, 2), 1);
    EXPECT_EQ(idata[0], 'x' + 538976256);
    ASSERT_EQ(graphics::INWAIT(1, tools, idata, 4, rdata, 2), 1);
    EXPECT_EQ(idata[0], 'y' + 538976256);
}

TEST_F(Screen, APickReturnsTheLocatorPosition) {
    const std::string w = std::to_string(win_);
    xdotool("mousemove --window " + w + " 60 30 click 1");
    std::array<std::int32_t, 4> idata{};
    std::array<float, 4> rdata{};
    const int tools[] = {3, -1};
    const int k = graphics::INWAIT(1, tools, idata, 2, rdata, 2);
    ASSERT_EQ(k, 1);
    int window = 0;
    graphics::READWI(window);
    EXPECT_EQ(window, 1);
    EXPECT_NEAR(rdata[0], 60.0f / 100.0f, 1e-4f);
    EXPECT_NEAR(rdata[1], (100.0f - 30.0f) / 100.0f, 1e-4f);
}

TEST_F(Screen, AKeyReturnsItsCharacter) {
    const std::string w = std::to_string(win_);
    xdotool("mousemove --window " + w + " 20 20 key a");
    std::array<std::int32_t, 4> idata{};
    std::array<float, 4> rdata{};
    const int tools[] = {201, -1};
    ASSERT_EQ(graphics::INWAIT(1, tools, idata, 4, rdata, 2), 1);
    EXPECT_EQ(idata[0], 'a' + 538976256);   // "a" and three blanks
    EXPECT_EQ(idata[1], 2);                 // a character
}

TEST_F(Screen, ARubberBandReturnsAnchorAndEnd) {
    std::array<std::int32_t, 1> mode{7};   // rubber-band line from the pressed point
    graphics::WRITOL(211, mode, 1, {}, 0);
    const std::string w = std::to_string(win_);
    xdotool("mousemove --window " + w + " 20 80 mousedown 1 mousemove --window " + w + " 120 40 mousemove --window " +
            w + " 150 30 mouseup 1");
    std::array<std::int32_t, 4> idata{};
    std::array<float, 4> rdata{};
    const int tools[] = {211, -1};
    ASSERT_EQ(graphics::INWAIT(1, tools, idata, 4, rdata, 4), 1);
    EXPECT_EQ(idata[0], 1);   // left button
    EXPECT_EQ(idata[1], 1);   // a pick
    EXPECT_NEAR(rdata[0], 1.50f, 1e-4f);
    EXPECT_NEAR(rdata[1], 0.70f, 1e-4f);
    EXPECT_NEAR(rdata[2], 0.20f, 1e-4f);
    EXPECT_NEAR(rdata[3], 0.20f, 1e-4f);
    // The band is erased: the window shows the background again.
    XImage* im = window_image();
    ASSERT_NE(im, nullptr);
    int lit = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 201; ++x) lit += server_pixel(im, x, y) != 0 ? 1 : 0;
    XDestroyImage(im);
    EXPECT_EQ(lit, 0);
}

TEST_F(Screen, ClosingTheWindowIsReportedNotDone) {
    std::array<std::int32_t, 1> on{1};
    graphics::WRITOL(911, on, 1, {}, 0);
    const std::uint32_t w = win_;
    meanwhile([w] {
        // What a window manager sends when the close box is pressed.
        Display* d = XOpenDisplay(nullptr);
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        XSendEvent(d, w, False, NoEventMask, &ev);
        XSync(d, False);
        XCloseDisplay(d);
    });
    std::array<std::int32_t, 4> idata{};
    std::array<float, 4> rdata{};
    const int tools[] = {211, -1};
    ASSERT_EQ(graphics::INWAIT(1, tools, idata, 4, rdata, 2), 1);
    EXPECT_EQ(idata[1], 13);   // window closed
    EXPECT_EQ(idata[0], 1);    // window 1
    EXPECT_EQ(devices::screen_window_handle(1), win_);   // still there
}

TEST_F(Screen, TheDeviceOpensOnTheConnectionOfTheDisplayCheck) {
    // Released, the device lets its display go; the check connects, and the
    // next opening draws over that same connection instead of a second one.
    (void)graphics::RLSDEV(72);
    ASSERT_EQ(devices::screen_device_state.display, nullptr);
    ASSERT_TRUE(devices::screen_display_available());
    const auto* checked = devices::screen_device_state.display;
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(devices::screen_display_available());   // asked again: still the one connection
    EXPECT_EQ(devices::screen_device_state.display, checked);
    const std::int32_t io[8] = {0, 0, 0, 201, 499, 600, 1, 0};   // window 1 as in SetUp
    graphics::DEVOPT(io, 8, {}, 0, {}, 0);
    graphics::NITDEV(72);
    EXPECT_EQ(devices::screen_device_state.display, checked);
    win_ = devices::screen_window_handle(1);
    ASSERT_NE(win_, 0u);
    graphics::BGNPIC(1);
    graphics::LINE(0.1f, 0.1f, 0);
    graphics::LINE(0.5f, 0.1f, 1);
    graphics::ENDPIC();
    XImage* im = window_image();
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(server_pixel(im, 30, 100 - 10), 0xffffffu);   // the line's middle
    XDestroyImage(im);
}

TEST_F(Screen, APlotsRefusedConnectionIsTriedAgainAndTheServersReasonKept) {
    // A display in front of the server refuses clients as a server does that
    // cannot take one more.  Refused every time, the plot's connection fails
    // after its tries with the server's words; refused once, the next try
    // connects, and the device draws over that connection.
    const std::string reason = "Maximum number of clients reached";
    const std::string real = g_server->display();
    XRefuser once(real, 1, reason);
    if (!once.ok()) GTEST_SKIP() << "no display can be put in front of the server (/tmp/.X11-unix)";
    (void)graphics::RLSDEV(72);
    ASSERT_EQ(devices::screen_device_state.display, nullptr);
    std::string why;
    {
        XRefuser always(real, -1, reason);
        ASSERT_TRUE(always.ok());
        setenv("DISPLAY", always.display().c_str(), 1);
        EXPECT_FALSE(devices::screen_display_for_plot(why));
        setenv("DISPLAY", real.c_str(), 1);
        EXPECT_EQ(always.refused(), devices::kConnectTries);
        EXPECT_EQ(why, "X display \"" + always.display() + "\" refused the connection: " + reason);
    }
    setenv("DISPLAY", once.display().c_str(), 1);
    EXPECT_TRUE(devices::screen_display_for_plot(why));
    setenv("DISPLAY", real.c_str(), 1);   // the test's own reads go to the server
    EXPECT_EQ(once.refused(), 1);
    EXPECT_EQ(why, "");
    const std::int32_t io[8] = {0, 0, 0, 201, 499, 600, 1, 0};   // window 1 as in SetUp
    graphics::DEVOPT(io, 8, {}, 0, {}, 0);
    graphics::NITDEV(72);
    win_ = devices::screen_window_handle(1);
    ASSERT_NE(win_, 0u);
    graphics::BGNPIC(1);
    graphics::LINE(0.1f, 0.1f, 0);
    graphics::LINE(0.5f, 0.1f, 1);
    graphics::ENDPIC();
    XImage* im = window_image();
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(server_pixel(im, 30, 100 - 10), 0xffffffu);   // the line's middle
    XDestroyImage(im);
    // The device goes before the display in front of the server does; the
    // test ends with the device open on the server itself.
    (void)graphics::RLSDEV(72);
    graphics::DEVOPT(io, 8, {}, 0, {}, 0);
    graphics::NITDEV(72);
    win_ = devices::screen_window_handle(1);
}

TEST(ScreenAbsent, NoDisplayMeansNoScreen) {
    const char* old = std::getenv("DISPLAY");
    const std::string saved = old != nullptr ? old : "";
    unsetenv("DISPLAY");
    EXPECT_FALSE(devices::screen_display_available());
    // A plot's connection is not tried again when no display is named.
    std::string why;
    EXPECT_FALSE(devices::screen_display_for_plot(why));
    EXPECT_EQ(why, "No X display is named: DISPLAY is not set");
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

// The X server of an open screen device stops while the device waits on its
// connection, as a program waits for an answer elsewhere: the next serving
// of the window's events finds the connection broken, and the run ends
// through the frame's end after a lost display, handed the display's name,
// with every device closed (not with the X library's own words and exit
// code 1).  Without an application's end the library's own line names the
// display.  Each case runs in a child process with a server of its own.
// AFTER_OPEN runs once the device is open.
[[noreturn]] void lose_the_display_while_waiting(const std::function<void()>& after_open = {}) {
    std::optional<XServer> x;
    x.emplace("640x480x24");
    if (!x->ok()) {
        std::fprintf(stderr, "no server\n");
        std::_Exit(3);
    }
    alarm(120);   // a connection that is never found broken ends the child
    setenv("DISPLAY", x->display().c_str(), 1);
    devices::register_devices();
    (void)graphics::DRAK();
    const std::int32_t io[8] = {0, 0, 0, 201, 499, 600, 1, 0};
    graphics::DEVOPT(io, 8, {}, 0, {}, 0);
    graphics::NITDEV(72);
    if (after_open) after_open();
    graphics::BGNPIC(1);
    graphics::LINE(0.1f, 0.1f, 0);
    graphics::LINE(0.5f, 0.5f, 1);
    graphics::ENDPIC();
    devices::screen_serve_events();
    x.reset();   // the server is stopped and gone
    for (;;) {
        const int fd = devices::screen_events_fd();
        pollfd p{fd, POLLIN, 0};
        (void)poll(&p, 1, -1);
        devices::screen_serve_events();
    }
}

TEST(ScreenLost, AStoppedServerEndsTheRunThroughTheFramesEndNamingTheDisplay) {
    if (!XServer("640x480x24").ok()) GTEST_SKIP() << "Xvfb cannot start";
    auto with_end = [] {
        frame::set_display_lost_end([](std::string_view display) {
            std::fprintf(stderr, "devices closed: %d; connection dropped: %d; lost %s\n",
                         graphics::KSTATE.initialised ? 0 : 1, devices::screen_device_state.display == nullptr ? 1 : 0,
                         std::string(display).c_str());
            frame::PGEXIT(10);
        });
        lose_the_display_while_waiting();
    };
    EXPECT_EXIT(with_end(), ::testing::ExitedWithCode(10), "^devices closed: 1; connection dropped: 1; lost :[0-9]+\n$");
    auto alone = [] {
        frame::set_display_lost_end(nullptr);
        lose_the_display_while_waiting();
    };
    EXPECT_EXIT(alone(), ::testing::ExitedWithCode(1), "^The display \":[0-9]+\" was lost\n$");
}

#if defined(DRAK_X11_IO_ERROR_EXIT)
// Another part of the process replaces the X library's handler of a broken
// connection, for all connections, by one that returns: the end that the
// device bound to its own connection still ends the run in order.
int returning_handler(Display* /*d*/) {
    std::fprintf(stderr, "another handler\n");
    return 0;
}

TEST(ScreenLost, TheEndBoundToTheConnectionHoldsWhenTheProcesssHandlerIsReplaced) {
    if (!XServer("640x480x24").ok()) GTEST_SKIP() << "Xvfb cannot start";
    auto replaced = [] {
        frame::set_display_lost_end([](std::string_view display) {
            std::fprintf(stderr, "devices closed: %d; lost %s\n", graphics::KSTATE.initialised ? 0 : 1,
                         std::string(display).c_str());
            frame::PGEXIT(10);
        });
        lose_the_display_while_waiting([] { (void)XSetIOErrorHandler(&returning_handler); });
    };
    EXPECT_EXIT(replaced(), ::testing::ExitedWithCode(10), "^another handler\ndevices closed: 1; lost :[0-9]+\n$");
}
#endif

}  // namespace
