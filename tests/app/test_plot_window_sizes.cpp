// A screen plot whose window is given a new size while the program waits at
// "Press <return> to continue", on a private X server, the window resized
// with xdotool and its pixels read back from the server.  After every new
// size (with 1 x 1 on the way in the line interface) the window must show
// the plot as a fresh plot at that size shows it:
// the A4 page upright on a surface higher than wide and rotated on a wide
// one (for a negative device number), within the same 12 % margins, nothing
// cut off.  The page's place is worked out here from the layout's rule
// (sides 1 : square root of 2 within 88 % of the surface, three quarters of
// the free width left of an upright page, three quarters of the free height
// below a rotated one), and the redrawn plot is compared pixel by pixel
// with the same plot drawn afresh at that size.
//
// Window interface: the line profile drawn in the menu window's graphics
// area, the menu window made higher than wide, then wide again.  Line
// interface: the answers come through a FIFO, so that the program waits on
// it at the pause while the plot's window "DRAK-F 01" is resized.
//
// The steps wait for what the window shows (read back until it stands
// still), within generous time limits, never for a fixed time.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_fixture.hpp"
#include "tests/graphics/devices/xserver.hpp"
#include "tests/support/menu_window.hpp"

namespace {

using namespace apptest;
using Clock = std::chrono::steady_clock;

// The example's answers up to the menu of COMPUTATION OF LINE DATA.
std::vector<std::string> to_line_data() {
    std::vector<std::string> out;
    std::istringstream in(example_interactive());
    for (std::string s; std::getline(in, s);) {
        out.push_back(s);
        if (s == "COMPUTATION OF LINE DATA") break;
    }
    return out;
}

// The answers of one line profile of line 1 at 1750 m from the anchor,
// plotted on DEVICE, up to the pause after the plot: no results to file, no
// printout, the plot on the screen, the offered x range and equal axes.
std::vector<std::string> profile_on(const std::string& device) {
    return {"Distance to anchor", "1750", "N", "N", "Y", device, "", ""};
}

// The answers after that pause: its return and no plot to file.
const std::vector<std::string> kAfterPause = {"", "N"};

// A window's pixels as the server has them.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Image& o) const { return width == o.width && height == o.height && px == o.px; }
};

// A window that the program has just taken away, or one that stands partly
// off the screen, is no error of the test: its image is empty.
int ignore_x_error(Display* /*d*/, XErrorEvent* /*e*/) { return 0; }

Image image_of(const std::string& display, unsigned long w) {
    Image out;
    XSetErrorHandler(&ignore_x_error);
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) return out;
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable) {
        XImage* im = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                               ZPixmap);
        if (im != nullptr) {
            out.width = a.width;
            out.height = a.height;
            out.px.reserve(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) out.px.push_back(XGetPixel(im, x, y) & 0xffffff);
            XDestroyImage(im);
        }
    }
    XCloseDisplay(d);
    return out;
}

// Pixels that differ from the background (the colour of the corner, which
// lies in the margin of any page).
int lit_count(const Image& im) {
    int n = 0;
    for (const std::uint32_t p : im.px) n += p != im.px[0] ? 1 : 0;
    return n;
}

struct Box {
    int left = 0, right = -1, top = 0, bottom = -1;
    [[nodiscard]] int width() const { return right - left + 1; }
    [[nodiscard]] int height() const { return bottom - top + 1; }
};

Box lit_box(const Image& im) {
    Box b{im.width, -1, im.height, -1};
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (im.at(x, y) != im.px[0]) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The lit pixels of A that have no lit pixel of B within two pixels (the
// screen's characters of a fresh plot may stand a pixel or two from where
// the same characters drawn again stand: their cells are whole pixels).
int unmatched(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) == a.px[0]) continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = u >= 0 && v >= 0 && u < b.width && v < b.height && b.at(u, v) != b.px[0];
                }
            n += near ? 0 : 1;
        }
    return n;
}

// The window W once it shows WIDTH x HEIGHT pixels (any size for 0) with a
// plot in it and stands still: two reads a moment apart give the same
// pixels.  An empty image when that does not come within two minutes.
Image settled(const std::string& display, unsigned long w, int width = 0, int height = 0) {
    const auto end = Clock::now() + std::chrono::seconds(120);
    Image last;
    while (Clock::now() < end) {
        Image now = image_of(display, w);
        const bool sized = width == 0 || (now.width == width && now.height == height);
        if (sized && lit_count(now) > 2000 && now == last) return now;
        last = std::move(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return {};
}

// True once window W is viewable at WIDTH x HEIGHT (within two minutes).
bool sized(const std::string& display, unsigned long w, int width, int height) {
    const auto end = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < end) {
        const Image now = image_of(display, w);
        if (now.width == width && now.height == height) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// True once window W is no longer viewable (within two minutes).
bool gone(const std::string& display, unsigned long w) {
    const auto end = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < end) {
        Display* d = XOpenDisplay(display.c_str());
        XWindowAttributes a{};
        const bool viewable = d != nullptr && XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable;
        if (d != nullptr) XCloseDisplay(d);
        if (!viewable) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// Where the page stands in a window of WIDTH x HEIGHT pixels, worked out
// from the layout's rule: in pixels from the window's top left.
struct Page {
    bool rotated = false;
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
};

Page page_in(int width, int height, bool rotate_wide) {
    // The surface in units of its smaller extent (the last pixel's index).
    const double xm = width - 1, ym = height - 1, s = std::min(xm, ym);
    const double X = xm / s, Y = ym / s, r = std::sqrt(2.0);
    Page p;
    p.rotated = rotate_wide && X >= Y;
    const double along = p.rotated ? X : Y, across = p.rotated ? Y : X;
    // The largest page of sides r : 1 within 88 % of the surface.
    const double l = std::min(0.88 * along, r * 0.88 * across), w = l / r;
    double x0 = 0.0, y0 = 0.0, dx = 0.0, dy = 0.0;
    if (p.rotated) {
        x0 = (X - l) / 2.0;
        y0 = 0.75 * (Y - w);
        dx = l;
        dy = w;
    } else {
        x0 = 0.75 * (X - w);
        y0 = (Y - l) / 2.0;
        dx = w;
        dy = l;
    }
    p.left = x0 * s;
    p.right = (x0 + dx) * s;
    p.bottom = ym - y0 * s;
    p.top = ym - (y0 + dy) * s;
    return p;
}

// The plot in IM stands where the page of the rule stands: its frames
// (title box, drawing, caption box) span the page's short side exactly, and
// the texts at its top and bottom (run identification, caption) stay within
// a few per cent of the long side, well inside the window's margins.
void expect_page(const Image& im, bool rotate_wide, const std::string& what) {
    SCOPED_TRACE(what + ": " + std::to_string(im.width) + " x " + std::to_string(im.height));
    ASSERT_GT(lit_count(im), 2000) << "no plot";
    const Page p = page_in(im.width, im.height, rotate_wide);
    const Box b = lit_box(im);
    const double slack = 0.03 * std::max(p.right - p.left, p.bottom - p.top);
    if (p.rotated) {
        EXPECT_GT(b.width(), b.height()) << "the page is not rotated";
        EXPECT_NEAR(b.top, p.top, 3.0);
        EXPECT_NEAR(b.bottom, p.bottom, 3.0);
        EXPECT_GE(b.left, p.left - slack);
        EXPECT_LE(b.right, p.right + slack);
        EXPECT_GT(b.width(), 0.9 * (p.right - p.left));
    } else {
        EXPECT_GT(b.height(), b.width()) << "the page is not upright";
        EXPECT_NEAR(b.left, p.left, 3.0);
        EXPECT_NEAR(b.right, p.right, 3.0);
        EXPECT_GE(b.top, p.top - slack);
        EXPECT_LE(b.bottom, p.bottom + slack);
        EXPECT_GT(b.height(), 0.9 * (p.bottom - p.top));
    }
    // Nothing cut: the margins stay on all four sides.
    EXPECT_GT(b.left, 0.02 * im.width);
    EXPECT_LT(b.right, 0.98 * im.width);
    EXPECT_GT(b.top, 0.02 * im.height);
    EXPECT_LT(b.bottom, 0.98 * im.height);
}

// A redrawn plot against the same plot drawn afresh at the same size.
void expect_same_plot(const Image& redrawn, const Image& fresh, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(redrawn.width, fresh.width);
    ASSERT_EQ(redrawn.height, fresh.height);
    EXPECT_LT(unmatched(fresh, redrawn), lit_count(fresh) / 50) << "the fresh plot's pixels are missing";
    EXPECT_LT(unmatched(redrawn, fresh), lit_count(redrawn) / 50) << "pixels where the fresh plot has none";
}

class PlotWindowSizes : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Starts the program with ARGS (none: nullptr) on DISPLAY in the test's
    // directory.
    void start(const std::string& display, const char* args) {
        pid_ = fork();
        if (pid_ == 0) {
            alarm(600);   // a lost step ends the program
            if (chdir(dir_.c_str()) != 0) _exit(120);
            const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = open("/dev/null", O_RDONLY);
            if (out < 0 || in < 0) _exit(121);
            dup2(in, 0);
            dup2(out, 1);
            dup2(out, 2);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("HOME", dir_.c_str(), 1);
            setenv("TMPDIR", dir_.c_str(), 1);
            setenv("LSAN_OPTIONS",
                   ("suppressions=" + std::string(TEST_SOURCE_DIR) + "/../graphics/devices/lsan.supp").c_str(), 1);
            execl(DORVAK_BINARY, DORVAK_BINARY, args, static_cast<char*>(nullptr));   // ARGS nullptr: none
            _exit(127);
        }
    }
    // The exit code of the program (-1 when it had to be stopped after two
    // minutes).
    int finish() {
        int status = 0;
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < end && waitpid(pid_, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid_ = -1;
};

TEST_F(PlotWindowSizes, WindowInterfaceLaysThePageOutAgainForAHighAndAWideArea) {
    if (!testsupport::xdotool_present()) GTEST_SKIP() << "xdotool is not installed";
    XServer x("1600x1200x24");
    if (!x.ok()) GTEST_SKIP() << x.reason();
    const std::string& dpy = x.display();
    setenv("DISPLAY", dpy.c_str(), 1);   // xdotool talks to the same server
    start(dpy, nullptr);
    const std::string top = testsupport::menu_window(1);
    ASSERT_FALSE(top.empty()) << "the menu window never showed";
    // At the screen's top left, so that every size stands on the screen.
    (void)testsupport::xdotool("windowmove " + top + " 0 0");
    auto type_all = [](const std::vector<std::string>& answers) {
        testsupport::point_at(testsupport::menu_window(2), 20, 10);
        for (const std::string& a : answers) testsupport::type_answer(a);
    };
    std::vector<std::string> answers = to_line_data();
    answers.push_back("1");
    for (const std::string& a : profile_on("-72")) answers.push_back(a);
    type_all(answers);

    // The plot in the graphics area of the window's first size, which is
    // wider than high: the rotated page.
    const std::string area = testsupport::menu_window(8);
    ASSERT_FALSE(area.empty()) << "the graphics area never showed";
    const unsigned long a8 = std::stoul(area);
    const Image first = settled(dpy, a8);
    ASSERT_GT(first.width, first.height);
    expect_page(first, true, "first size");

    // Made higher than wide: the page upright, as a fresh plot there.
    (void)testsupport::xdotool("windowsize " + top + " 800 900");
    Image high;
    {
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < end && (high.width == 0 || high.width == first.width)) high = settled(dpy, a8);
    }
    ASSERT_GT(high.height, high.width) << "the graphics area did not become higher than wide";
    expect_page(high, true, "high after the new size");

    // The pause ends; the same plot drawn afresh at that size.
    type_all(kAfterPause);
    ASSERT_TRUE(gone(dpy, a8));
    type_all(profile_on("-72"));
    const Image high_fresh = settled(dpy, std::stoul(testsupport::menu_window(8)), high.width, high.height);
    expect_page(high_fresh, true, "high, drawn afresh");
    expect_same_plot(high, high_fresh, "high");

    // Made wide again: the rotated page, as a fresh plot there.
    (void)testsupport::xdotool("windowsize " + top + " 1590 1190");
    Image wide;
    {
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < end && (wide.width == 0 || wide.width == high.width)) wide = settled(dpy, a8);
    }
    ASSERT_GT(wide.width, wide.height) << "the graphics area did not become wider than high";
    expect_page(wide, true, "wide after the new size");
    type_all(kAfterPause);
    ASSERT_TRUE(gone(dpy, a8));
    type_all(profile_on("-72"));
    const Image wide_fresh = settled(dpy, std::stoul(testsupport::menu_window(8)), wide.width, wide.height);
    expect_same_plot(wide, wide_fresh, "wide");

    type_all({"", "N", "0", "Terminate"});   // the pause, no plot file, back, the end
    EXPECT_EQ(finish(), 0);
}

TEST_F(PlotWindowSizes, LineInterfaceWindowKeepsItsPlotAtEveryNewSizeWhileThePauseWaitsOnAFifo) {
    if (!testsupport::xdotool_present()) GTEST_SKIP() << "xdotool is not installed";
    XServer x("1600x1200x24");
    if (!x.ok()) GTEST_SKIP() << x.reason();
    const std::string& dpy = x.display();
    setenv("DISPLAY", dpy.c_str(), 1);
    for (const char* device : {"72", "-72"}) {
        SCOPED_TRACE(std::string("device ") + device);
        const bool rotate = device[0] == '-';
        fs::remove(dir_ / "DORVAK.INP");
        ASSERT_EQ(mkfifo((dir_ / "DORVAK.INP").c_str(), 0600), 0);
        start(dpy, "-L");
        // Opened once the program opens it to read its first answer.
        int fifo = -1;
        for (const auto end = Clock::now() + std::chrono::seconds(120); fifo < 0 && Clock::now() < end;) {
            fifo = open((dir_ / "DORVAK.INP").c_str(), O_WRONLY | O_NONBLOCK);
            if (fifo < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_GE(fifo, 0) << "the program never opened its answers";
        (void)fcntl(fifo, F_SETFL, 0);
        auto send = [fifo](const std::vector<std::string>& answers) {
            std::string text;
            for (const std::string& a : answers) text += a + "\n";
            ASSERT_EQ(write(fifo, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        };
        std::vector<std::string> answers = to_line_data();
        answers.push_back("1");
        for (const std::string& a : profile_on(device)) answers.push_back(a);
        send(answers);

        // The program now waits on the FIFO at the pause, the plot in its window.
        const std::string found = testsupport::xdotool("search --sync --onlyvisible --name '^DRAK-F 01$'");
        ASSERT_FALSE(found.empty()) << "the plot's window never showed";
        const std::string win = found.substr(0, found.find('\n'));
        const unsigned long w = std::stoul(win);
        (void)testsupport::xdotool("windowmove " + win + " 0 0");
        const Image first = settled(dpy, w);
        ASSERT_GT(first.width, 0) << "no plot in the window";
        expect_page(first, rotate, "first size");

        struct Size {
            int width, height;
        };
        // 1 x 1 on the way (as a window manager may make it when it shades
        // the window): the page is kept for the next size.
        for (const Size s : {Size{600, 500}, Size{1, 1}, Size{1500, 1100}, Size{700, 900}, Size{first.width, first.height}}) {
            const std::string size = std::to_string(s.width) + " " + std::to_string(s.height);
            (void)testsupport::xdotool("windowsize " + win + " " + size);
            if (s.width == 1) {
                ASSERT_TRUE(sized(dpy, w, 1, 1)) << "the window was not made 1 x 1";
                continue;
            }
            const Image now = settled(dpy, w, s.width, s.height);
            ASSERT_EQ(now.width, s.width) << "no plot in the window at " << size;
            expect_page(now, rotate, "new size " + size);
        }
        // Back at its first size the window shows the plot as it was drawn.
        const Image back = settled(dpy, w, first.width, first.height);
        expect_same_plot(back, first, "back at the first size");

        send({"", "N", "0", "Terminate"});
        close(fifo);
        EXPECT_EQ(finish(), 0) << read_file(dir_ / "stdout.txt");
    }
}

}  // namespace
