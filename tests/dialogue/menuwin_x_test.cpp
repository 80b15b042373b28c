// The menu window on a real X server (a private Xvfb): its areas where the
// layout puts them, its colours, the command area's lines after appends and
// scrolls, a pick item of the full row length inside its frame, and answers
// given with xdotool: typed with a correction, picked after scrolling the
// pick list, a click beside the items, a window directive, an over-long
// input, and closing the window.  The steps that act on the window run on a
// thread of their own once the answer input waits for input (the screen
// device counts its waits); what they type or click before the program
// reads it waits in the server's queue, in order.  They never wait for time.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "dialogue/vornwin.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/devices/page.hpp"
#include "graphics/devices/xscreen.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "platform/ftext.hpp"
#include "tests/graphics/devices/xserver.hpp"
#include "tests/support/menu_window.hpp"

namespace {

using namespace dialogue;

std::unique_ptr<XServer> g_server;

// The window's greys: 0.753 and 0.501 of full intensity, which the device
// takes to 192 and 127 of 255.
constexpr std::uint32_t kLightGrey = 0xc0c0c0;
constexpr std::uint32_t kDarkGrey = 0x7f7f7f;
constexpr std::uint32_t kWhite = 0xffffff;
constexpr std::uint32_t kBlack = 0x000000;

class MenuWindowX : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_server = std::make_unique<XServer>("1024x768x24");
        if (g_server->ok()) setenv("DISPLAY", g_server->display().c_str(), 1);
    }
    static void TearDownTestSuite() {
        g_server.reset();
        unsetenv("DISPLAY");   // the server is gone: later tests see no display
    }

    void SetUp() override {
        if (!g_server->ok()) GTEST_SKIP() << g_server->reason();
        if (!testsupport::xdotool_present()) GTEST_SKIP() << "xdotool is not installed";
        // A lost event ends the process instead of hanging it; the limit is
        // far above what a test takes on a loaded machine.
        alarm(150);
        reset_dialogue();
        devices::register_devices();
        ASSERT_TRUE(graphics::DRAK());
        int st = 0;
        VORNGWS("DORVAK", "DORVAK", -10.0F, 8, 20, 0, st);
        ASSERT_TRUE(menu_window_open());
    }
    void TearDown() override {
        if (!g_server->ok() || !testsupport::xdotool_present()) return;
        for (std::thread& t : helpers_) t.join();
        (void)graphics::RLSDEV(kScreenDevice);
        reset_dialogue();
        alarm(0);
    }

    // Runs STEPS on a thread of its own once the test waits for an answer:
    // the next wait for input that the screen device begins, when every
    // area shows what was drawn into it.
    void meanwhile(std::function<void()> steps) {
        const int seen = devices::screen_input_waits();
        helpers_.emplace_back([steps, seen] {
            (void)devices::screen_await_input_wait(seen);
            steps();
        });
    }
    // On a helper thread: does ACT, then waits until the answer input has
    // handled what it caused and waits for input again.
    static void then_wait(const std::function<void()>& act) {
        const int seen = devices::screen_input_waits();
        act();
        (void)devices::screen_await_input_wait(seen);
    }
    static std::string handle(int k) { return std::to_string(devices::screen_window_handle(k)); }
    static int area_height(int k) { return static_cast<int>(VORNWIN.window[static_cast<std::size_t>(k - 1)][3]); }
    static int row_height() { return static_cast<int>(VORNWIN.ch) + 6; }
    static float area_width_of(int k) { return VORNWIN.window[static_cast<std::size_t>(k - 1)][1]; }

    // Area K's pixels as the server has them, row 0 at the top.  Read on the
    // test's own connection: from a helper thread once the device waits for
    // input, or from the test's thread after drawn_image's round trip.
    struct Image {
        int width = 0, height = 0;
        std::vector<std::uint32_t> px;
        std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
    };
    static Image image_of(int k) {
        Image out;
        Display* d = XOpenDisplay(nullptr);
        const Window w = devices::screen_window_handle(k);
        XWindowAttributes a{};
        XSync(d, False);
        if (XGetWindowAttributes(d, w, &a) != 0) {
            XImage* im = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                   AllPlanes, ZPixmap);
            if (im != nullptr) {
                out.width = a.width;
                out.height = a.height;
                for (int y = 0; y < a.height; ++y)
                    for (int x = 0; x < a.width; ++x) out.px.push_back(XGetPixel(im, x, y) & 0xffffff);
                XDestroyImage(im);
            }
        }
        XCloseDisplay(d);
        return out;
    }
    // On the test's thread: area K after the device's drawing has reached
    // the server and been processed there.
    static Image drawn_image(int k) {
        XSync(devices::screen_device_state.display, False);
        return image_of(k);
    }

    std::vector<std::thread> helpers_;
};

TEST_F(MenuWindowX, AreasStandWhereTheLayoutPutsThemInTheirColours) {
    Display* d = XOpenDisplay(nullptr);
    XWindowAttributes top{};
    ASSERT_NE(XGetWindowAttributes(d, devices::screen_window_handle(1), &top), 0);
    for (int k = 2; k <= 8; ++k) {
        SCOPED_TRACE("area " + std::to_string(k));
        XWindowAttributes a{};
        ASSERT_NE(XGetWindowAttributes(d, devices::screen_window_handle(k), &a), 0);
        if (VORNWIN.area[static_cast<std::size_t>(k - 1)] < 0) {
            EXPECT_NE(a.map_state, IsViewable);
            continue;
        }
        // The layout counts from the bottom left; X from the top left.
        const auto& p = VORNWIN.place[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(a.map_state, IsViewable);
        EXPECT_EQ(a.width, static_cast<int>(p[2]));
        EXPECT_EQ(a.height, static_cast<int>(p[3]));
        EXPECT_EQ(a.x, static_cast<int>(p[0]));
        EXPECT_EQ(a.y, top.height - static_cast<int>(p[1]) - a.height);
    }
    XCloseDisplay(d);
    EXPECT_EQ(VORNWIN.area[7], -8);   // graphics hidden at start-up
    EXPECT_GT(VORNWIN.visible_lines, 10);

    // The strip above the prompt line: light grey inside a sunken frame,
    // white at the bottom and the right, dark grey at the top and the left.
    const Image im = drawn_image(3);
    ASSERT_GT(im.height, 10);
    const int mx = im.width / 2, my = im.height / 2;
    EXPECT_EQ(im.at(mx, my), kLightGrey);
    auto seen = [&](std::uint32_t colour, int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (im.at(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(seen(kWhite, mx, mx, im.height - 3, im.height - 1));
    EXPECT_TRUE(seen(kWhite, im.width - 3, im.width - 1, my, my));
    EXPECT_TRUE(seen(kDarkGrey, mx, mx, 0, 2));
    EXPECT_TRUE(seen(kDarkGrey, 0, 2, my, my));
    EXPECT_FALSE(seen(kDarkGrey, mx, mx, im.height - 3, im.height - 1));
}

TEST_F(MenuWindowX, CommandAreaRowsFollowAppendsAndScrolls) {
    // Lines with text alternate with blank ones: every row band of the area
    // shows dark pixels exactly when its line has text, whether the area was
    // repainted or its pixels were moved and only the new rows drawn.
    const int nvis = VORNWIN.visible_lines;
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        VORNWRT(-3, 0, "");
        const Image im = drawn_image(5);
        const std::vector<int> rows = rows_in_view();
        ASSERT_EQ(static_cast<int>(rows.size()), nvis);
        const int ch = static_cast<int>(VORNWIN.ch);
        for (int i = 1; i <= nvis; ++i) {
            const int line = rows[static_cast<std::size_t>(i - 1)];
            const bool text = line > 0 && !plat::trim(VORNWIN.lines[static_cast<std::size_t>(line)]).empty();
            int dark = 0;
            for (int y = (i - 1) * ch + ch / 3; y < i * ch - 1; ++y)
                for (int x = 8; x < im.width - 8; ++x) dark += im.at(x, y) == kBlack ? 1 : 0;
            EXPECT_EQ(dark > 0, text) << "row " << i << " line " << line;
        }
    };
    for (int k = 1; k <= 5; ++k) VORNWRT(0, 0, k % 2 == 1 ? "HHHH " + std::to_string(k) : "");
    check("five lines");
    for (int k = 6; k <= 3 * nvis; ++k) VORNWRT(0, 0, k % 2 == 1 ? "HHHH " + std::to_string(k) : "");
    check("several areas of lines");
    VORNWRT(1, -3, "");
    check("three back");
    VORNWRT(1, -(nvis - 1), "");
    check("an area back");
    VORNWRT(1, 1, "");
    check("one forward");
    VORNWRT(0, 0, "HHHH new");
    check("a new line");
    EXPECT_EQ(VORNWIN.view_offset, 0);
}

TEST_F(MenuWindowX, TypedAnswerWithACorrectionIsEchoedAfterThePrompt) {
    VORNWRT(-1, 0, "Give text to identify the run.:");
    meanwhile([] {
        testsupport::point_at(handle(2), 20, 10);
        (void)testsupport::xdotool("type --delay 20 abx");
        (void)testsupport::xdotool("key BackSpace");
        testsupport::type_answer("c");
    });
    std::string answer(20, '?');
    int st = -1;
    VORNKEY(answer, " ", {}, 0, 0, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(answer, plat::pad("abc", 20));
    EXPECT_EQ(plat::trim(VORNWIN.lines[static_cast<std::size_t>(VORNWIN.last_line)]),
              "Give text to identify the run.: abc");
    EXPECT_EQ(VORNWIN.prompt_pending, 0);
}

TEST_F(MenuWindowX, PickAfterTheLowerArrowGivesTheSecondItem) {
    std::vector<std::string> items;
    for (int k = 1; k <= 30; ++k) items.push_back("ITEM" + std::string(k < 10 ? "0" : "") + std::to_string(k));
    ASSERT_LT((area_height(7) - 5) / row_height(), 30);   // the list must scroll
    VORNWRT(-1, 0, "Choose:");
    meanwhile([this] {
        const int bar_w = static_cast<int>(VORNWIN.window[5][1]);
        testsupport::click(handle(6), bar_w / 2, area_height(6) - 4);   // the lower arrow
        testsupport::click(handle(7), 30, 5 + row_height() / 2);          // row 1
    });
    std::string answer(10, ' ');
    int st = -1;
    VORNKEY(answer, " ", items, 30, 0, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(plat::trim(answer), "ITEM02");
    EXPECT_EQ(plat::trim(VORNWIN.lines[static_cast<std::size_t>(VORNWIN.last_line)]), "Choose: ITEM02");
}

TEST_F(MenuWindowX, ClickBelowTheItemsPicksNothing) {
    const std::vector<std::string> items = {"YES", "NO "};
    meanwhile([this] {
        testsupport::click(handle(7), 30, 5 + 3 * row_height() + row_height() / 2);   // row 4: empty
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("typed");
    });
    std::string answer(10, ' ');
    int st = -1;
    VORNKEY(answer, "Sure ?", items, 2, 0, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(plat::trim(answer), "typed");
    EXPECT_EQ(plat::trim(VORNWIN.lines[static_cast<std::size_t>(VORNWIN.last_line)]), "typed");
}

TEST_F(MenuWindowX, AnItemOfTheFullRowLengthStaysInsideItsFrame) {
    // As many wide characters as the row takes: their ink stays between the
    // row frame's left and right lines, which keep their colours.
    const int cw = static_cast<int>(VORNWIN.cw);
    const int w = static_cast<int>(area_width_of(7));
    const int chars = (w - 6 - cw) / cw;
    ASSERT_GT(chars, 5);
    std::string item;
    for (int k = 0; k < chars; ++k) item.push_back("MW"[k % 2]);
    const std::vector<std::string> items = {item, "NO"};
    Image im;
    meanwhile([&im] {
        im = image_of(7);
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("typed");
    });
    std::string answer(10, ' ');
    int st = -1;
    VORNKEY(answer, "Which:", items, 2, 0, st);
    EXPECT_EQ(st, 0);
    ASSERT_GE(im.width, w);
    // Row 1 lies 5 pixels below the area's top; its frame spans x0 to x1.
    const int x0 = cw / 2, x1 = w - cw / 2, y0 = 5 + 2, y1 = 5 + row_height() - 2;
    int ink = 0, left = w, right = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < w; ++x) {
            if (im.at(x, y) != kBlack) continue;
            ++ink;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GT(ink, 0);
    EXPECT_GT(left, x0 + 1);
    EXPECT_LT(right, x1 - 1) << "the item runs into or past the right frame line at " << x1 - 1;
    EXPECT_GT(right, x1 - 2 * cw) << "the item falls well short of its row";
    // The frame's right line (dark grey, the two columns up to x1) is whole.
    int frame = 0;
    for (int y = y0; y < y1; ++y) frame += im.at(x1 - 1, y) == kDarkGrey && im.at(x1, y) == kDarkGrey ? 1 : 0;
    EXPECT_EQ(frame, y1 - y0);
}

TEST_F(MenuWindowX, GraphicsDirectiveShowsTheAreaAndTheQuestionStays) {
    meanwhile([] {
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("@graphics on");
        testsupport::type_answer("5");
    });
    std::string answer(10, ' ');
    int st = -1;
    VORNKEY(answer, "Number:", {}, 0, 0, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(plat::trim(answer), "5");
    EXPECT_EQ(VORNWIN.area[7], 8);
    Display* d = XOpenDisplay(nullptr);
    XWindowAttributes a{};
    ASSERT_NE(XGetWindowAttributes(d, devices::screen_window_handle(8), &a), 0);
    EXPECT_EQ(a.map_state, IsViewable);
    XCloseDisplay(d);
    // Only the answer went into the history, not the directive.
    EXPECT_EQ(plat::trim(VORNWIN.lines[static_cast<std::size_t>(VORNWIN.last_line)]), "5");
    EXPECT_EQ(VORNWIN.lines_held, 1);
}

TEST_F(MenuWindowX, InputStopsAt132Characters) {
    meanwhile([] {
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer(std::string(140, 'x'));
    });
    std::string answer(200, ' ');
    int st = -1;
    VORNKEY(answer, "Text:", {}, 0, 0, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(plat::trim(answer), std::string(132, 'x'));
}

TEST_F(MenuWindowX, ANewWindowSizeLaysTheAreasOutAgain) {
    const std::string top = handle(1);
    meanwhile([top] {
        // The answer is typed once the new size has been laid out.
        then_wait([&top] { (void)testsupport::xdotool("windowsize " + top + " 700 500"); });
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("7");
    });
    std::string answer(10, ' ');
    int st = -1;
    VORNKEY(answer, "Number:", {}, 0, 0, st);
    EXPECT_EQ(plat::trim(answer), "7");
    // The command area and the pick list where the layout puts them for the
    // new size (the layout works from the device's extent of 700 x 500).
    Display* d = XOpenDisplay(nullptr);
    XWindowAttributes a{};
    ASSERT_NE(XGetWindowAttributes(d, devices::screen_window_handle(1), &a), 0);
    EXPECT_EQ(a.width, 700);
    EXPECT_EQ(a.height, 500);
    for (int k : {5, 7}) {
        ASSERT_NE(XGetWindowAttributes(d, devices::screen_window_handle(k), &a), 0);
        const auto& p = VORNWIN.place[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(a.width, static_cast<int>(p[2])) << k;
        EXPECT_EQ(a.height, static_cast<int>(p[3])) << k;
        EXPECT_EQ(a.y + a.height, 500 - static_cast<int>(p[1])) << k;
    }
    XCloseDisplay(d);
    EXPECT_NEAR(VORNWIN.place[0][2], 700.0F, 1.0F);
    EXPECT_EQ(VORNWIN.visible_lines, static_cast<int>((VORNWIN.place[4][3] - 8.0F) / VORNWIN.ch));
}

// A plot-like page in the graphics area (area 8): a square in the middle
// of the area, its diagonal and a line of stroke characters, in the area's
// normalised units (the same scale across and up).
void draw_page() {
    const auto& vp = VORNWIN.viewport[7];
    graphics::SELDWI(8);
    graphics::VPORT(vp);
    const std::array<float, 4> win{0.0F, vp[1], 0.0F, vp[3]};
    graphics::WINDW(win);
    const float m = std::min(vp[1], vp[3]), x0 = 0.5F * (vp[1] - m), y0 = 0.5F * (vp[3] - m);
    graphics::BGNPIC(1);
    graphics::COTIND(1);
    graphics::LINE(x0 + 0.1F * m, y0 + 0.1F * m, 0);
    graphics::LINE(x0 + 0.9F * m, y0 + 0.1F * m, 1);
    graphics::LINE(x0 + 0.9F * m, y0 + 0.9F * m, 1);
    graphics::LINE(x0 + 0.1F * m, y0 + 0.9F * m, 1);
    graphics::LINE(x0 + 0.1F * m, y0 + 0.1F * m, 1);
    graphics::LINE(x0 + 0.9F * m, y0 + 0.9F * m, 1);
    graphics::SOFCHA(1);
    graphics::CFONT(1);
    graphics::CSIZES(0.04F * m, 0.06F * m);
    graphics::LINE(x0 + 0.15F * m, y0 + 0.75F * m, 0);
    graphics::CHARC("DEPTH 50");
    graphics::ENDPIC();
}

// The pixels of IM that differ from its first pixel (the background).
std::vector<std::pair<int, int>> lit_pixels(const auto& im) {
    std::vector<std::pair<int, int>> out;
    if (im.px.empty()) return out;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (im.at(x, y) != im.px[0]) out.emplace_back(x, y);
    return out;
}

// How many pixels of A have no pixel of B within one pixel.
int unmatched(const auto& a, const auto& b) {
    int n = 0;
    for (const auto& [x, y] : lit_pixels(a)) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx) {
                const int u = x + dx, v = y + dy;
                near = u >= 0 && v >= 0 && u < b.width && v < b.height && b.at(u, v) != b.px[0];
            }
        n += near ? 0 : 1;
    }
    return n;
}

TEST_F(MenuWindowX, APlotInTheGraphicsAreaIsDrawnAgainAtTheWindowsNewSize) {
    // A page shown in the graphics area while the answer input waits (the
    // pause after a screen plot); the window is made larger: the layout
    // clears every area, and the page comes back fitted to the graphics
    // area's new size, where the same page drawn afresh at that size lies.
    int st = 0;
    SWAREA("GRAPHICS", "ON", 0, 0, st);
    ASSERT_EQ(VORNWIN.area[7], 8);
    draw_page();
    const Image before = drawn_image(8);
    ASSERT_GT(lit_pixels(before).size(), 300U);
    const std::string top = handle(1);
    Image after;
    meanwhile([top, &after] {
        then_wait([&top] { (void)testsupport::xdotool("windowsize " + top + " 900 720"); });
        after = image_of(8);
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("");
    });
    std::string answer(10, ' ');
    VORNKEY(answer, "Press <return> to continue :", {}, 0, 0, st);
    for (std::thread& t : helpers_) t.join();
    helpers_.clear();
    EXPECT_EQ(st, 0);
    ASSERT_GT(after.width, before.width) << "the graphics area did not grow";
    const auto shown = lit_pixels(after);
    ASSERT_GT(shown.size(), lit_pixels(before).size()) << "the page is gone after the new size";
    graphics::CLRDWI(8);
    draw_page();
    const Image fresh = drawn_image(8);
    ASSERT_EQ(fresh.width, after.width);
    const auto drawn = lit_pixels(fresh);
    EXPECT_LT(unmatched(fresh, after), static_cast<int>(drawn.size()) / 50);
    EXPECT_LT(unmatched(after, fresh), static_cast<int>(shown.size()) / 50);
    SWAREA("GRAPHICS", "OFF", 0, 0, st);
}

TEST_F(MenuWindowX, APlotHiddenForLackOfRoomComesBackWithTheRoomButNotAfterGraphicsOff) {
    int st = 0;
    SWAREA("GRAPHICS", "ON", 0, 0, st);
    draw_page();
    const std::string top = handle(1);
    bool hidden_while_small = false;
    Image regrown;
    meanwhile([top, &hidden_while_small, &regrown] {
        then_wait([&top] { (void)testsupport::xdotool("windowsize " + top + " 300 200"); });
        hidden_while_small = VORNWIN.area[7] < 0;
        then_wait([&top] { (void)testsupport::xdotool("windowsize " + top + " 900 720"); });
        regrown = image_of(8);
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("");
    });
    std::string answer(10, ' ');
    VORNKEY(answer, "Press <return> to continue :", {}, 0, 0, st);
    for (std::thread& t : helpers_) t.join();
    helpers_.clear();
    EXPECT_TRUE(hidden_while_small);
    EXPECT_GT(lit_pixels(regrown).size(), 300U) << "the page did not come back with the room";
    // The plot is over (GRAPHICS off): a new showing of the area starts empty.
    SWAREA("GRAPHICS", "OFF", 0, 0, st);
    SWAREA("GRAPHICS", "ON", 0, 0, st);
    EXPECT_EQ(lit_pixels(drawn_image(8)).size(), 0U);
    SWAREA("GRAPHICS", "OFF", 0, 0, st);
}

// A plot's page in the graphics area as the plot frame lays it out: the
// area keeps it as a page, its surface comes from DATDEV (the area's, or
// the screen's as a stand-in while the area is hidden), the page is placed
// on it by place_page, and its outline, its diagonal, a word of stroke
// characters and one of the screen's own characters are drawn in it.
void plot_page() {
    graphics::SELDWI(8);
    graphics::CLRDWI(8);
    devices::screen_keep_page(true);
    std::array<std::int32_t, 1> none{};
    std::array<float, 2> surface{};
    graphics::DATDEV(none, 0, surface, 2);
    const devices::PagePlace p = devices::place_page(surface[0], surface[1], true);
    const float w = p.rotated ? p.along : p.across, h = p.rotated ? p.across : p.along;
    graphics::VPORT(std::array<float, 4>{p.x0, p.x0 + w, p.y0, p.y0 + h});
    graphics::WINDW(std::array<float, 4>{0.0F, w, 0.0F, h});
    graphics::BGNPIC(1);
    graphics::COTIND(1);
    graphics::LINE(0.0F, 0.0F, 0);
    graphics::LINE(w, 0.0F, 1);
    graphics::LINE(w, h, 1);
    graphics::LINE(0.0F, h, 1);
    graphics::LINE(0.0F, 0.0F, 1);
    graphics::LINE(w, h, 1);
    graphics::SOFCHA(1);
    graphics::CFONT(1);
    graphics::CSIZES(0.04F * w, 0.08F * h);
    graphics::LINE(0.1F * w, 0.8F * h, 0);
    graphics::CHARC("TENSION 1");
    graphics::SOFCHA(0);
    graphics::CFONT(0);
    graphics::CSIZES(0.05F * w, 0.05F * h);
    graphics::LINE(0.1F * w, 0.6F * h, 0);
    graphics::CHARC("DEPTH");
    graphics::ENDPIC();
}

TEST_F(MenuWindowX, APlotDrawnWhileTheAreaHasNoRoomShowsWhenTheWindowGetsRoom) {
    // The window made too small for a graphics area, and a plot drawn there
    // (the program was asked for a screen plot at that size); the window is
    // then made larger while the pause waits: the area shows the plot as the
    // same plot drawn afresh at the area's size.
    const std::string top = handle(1);
    meanwhile([top] {
        then_wait([&top] { (void)testsupport::xdotool("windowsize " + top + " 400 300"); });
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("");
    });
    std::string answer(10, ' ');
    int st = -1;
    VORNKEY(answer, "Number:", {}, 0, 0, st);
    for (std::thread& t : helpers_) t.join();
    helpers_.clear();
    SWAREA("GRAPHICS", "ON", 0, 0, st);
    ASSERT_LT(VORNWIN.area[7], 0) << "the graphics area has room at 400 x 300";
    plot_page();
    Image regrown;
    meanwhile([top, &regrown] {
        then_wait([&top] { (void)testsupport::xdotool("windowsize " + top + " 900 720"); });
        regrown = image_of(8);
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("");
    });
    VORNKEY(answer, "Press <return> to continue :", {}, 0, 0, st);
    for (std::thread& t : helpers_) t.join();
    helpers_.clear();
    ASSERT_GT(VORNWIN.area[7], 0) << "the graphics area has no room at 900 x 720";
    const auto shown = lit_pixels(regrown);
    ASSERT_GT(shown.size(), 300U) << "the plot does not show";
    plot_page();
    const Image fresh = drawn_image(8);
    ASSERT_EQ(fresh.width, regrown.width);
    ASSERT_EQ(fresh.height, regrown.height);
    const auto drawn = lit_pixels(fresh);
    EXPECT_LT(unmatched(fresh, regrown), static_cast<int>(drawn.size()) / 50);
    EXPECT_LT(unmatched(regrown, fresh), static_cast<int>(shown.size()) / 50);
    SWAREA("GRAPHICS", "OFF", 0, 0, st);
}

TEST_F(MenuWindowX, ASizeReadBeforeItsReportComesIsLaidOutAllTheSame) {
    // Another client gives the window a new size, and the program reads
    // that size, as a layout does first (the device cleared, the extent of
    // window 1), before the server's report of it has come: the answer input
    // that follows lays the areas out for that size.
    Display* d = XOpenDisplay(nullptr);
    XResizeWindow(d, devices::screen_window_handle(1), 700, 500);
    XSync(d, False);
    XCloseDisplay(d);
    VORNSWS("ON");
    graphics::CLRDEV(kScreenDevice, 0);
    graphics::SELDWI(1);
    std::array<std::int32_t, 1> none{};
    std::array<float, 2> extent{};
    graphics::DATDEV(none, 0, extent, 2);
    VORNSWS("OFF");
    EXPECT_NEAR(extent[0] / extent[1], 699.0F / 499.0F, 1e-4F) << "the size was not read";
    meanwhile([] {
        // Typed at the window's top left, inside it at either layout.
        testsupport::point_at(handle(1), 5, 5);
        testsupport::type_answer("7");
    });
    std::string answer(10, ' ');
    int st = -1;
    VORNKEY(answer, "Number:", {}, 0, 0, st);
    EXPECT_EQ(plat::trim(answer), "7");
    EXPECT_NEAR(VORNWIN.place[0][2], 700.0F, 1.0F) << "not laid out for the size read";
    EXPECT_NEAR(VORNWIN.place[0][3], 500.0F, 1.0F);
    Display* c = XOpenDisplay(nullptr);
    XWindowAttributes a{};
    for (int k : {2, 5, 7}) {
        ASSERT_NE(XGetWindowAttributes(c, devices::screen_window_handle(k), &a), 0);
        const auto& p = VORNWIN.place[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(a.width, static_cast<int>(p[2])) << k;
        EXPECT_EQ(a.y + a.height, 500 - static_cast<int>(p[1])) << k;
    }
    XCloseDisplay(c);
}

TEST_F(MenuWindowX, UncoveredCommandAreaIsDrawnAgain) {
    // The command area keeps no image of its own: when it comes back into
    // sight the answer input redraws its lines.
    for (int k = 1; k <= 6; ++k) VORNWRT(0, 0, "HHHH " + std::to_string(k));
    VORNWRT(-3, 0, "");
    const std::string top = handle(1);
    int dark_after = -1;
    meanwhile([top, &dark_after] {
        then_wait([&top] {
            (void)testsupport::xdotool("windowunmap " + top);
            (void)testsupport::xdotool("windowmap " + top);
        });
        const Image im = image_of(5);
        dark_after = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = 8; x < im.width - 8; ++x) dark_after += im.at(x, y) == kBlack ? 1 : 0;
        testsupport::point_at(handle(2), 20, 10);
        testsupport::type_answer("1");
    });
    std::string answer(10, ' ');
    int st = -1;
    VORNKEY(answer, "Number:", {}, 0, 0, st);
    for (std::thread& t : helpers_) t.join();
    helpers_.clear();
    EXPECT_EQ(plat::trim(answer), "1");
    EXPECT_GT(dark_after, 6 * 20);   // the six lines' text is there again
}

TEST_F(MenuWindowX, ClosingTheWindowEndsTheRunWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto close_window = [] {
        // Another client takes the window away, as a window manager would
        // when its close box is pressed and the program does not answer.
        const std::string w = handle(1);
        const int seen = devices::screen_input_waits();
        std::thread t([w, seen] {
            (void)devices::screen_await_input_wait(seen);
            (void)testsupport::xdotool("windowclose " + w);
        });
        t.detach();
        std::string answer(10, ' ');
        int st = -1;
        VORNKEY(answer, "Number:", {}, 0, 0, st);
    };
    // The user's own end of the program: the code of a normal end.
    EXPECT_EXIT(close_window(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
