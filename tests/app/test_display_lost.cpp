// Whole runs that lose their display: a private X server is stopped while
// the program has a window open on it, and the run must end in order with
// the exit code of a lost display, saying on the listing and on standard
// error which display was lost, with the report file closed and kept.
//
// Line interface: a screen plot of a line profile waits at "Press <return>
// to continue" (the answers come through a FIFO, on which the program then
// waits together with its window's connection).  Window interface: the menu
// window asks the run questions, the report file is open.
//
// The steps wait for what the program shows (its window, the pause on the
// listing, the report file on disk), within generous time limits, never for
// a fixed time; the server is stopped only once the program waits.  A plot
// file being drawn when the display goes is finished.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/appmain.hpp"
#include "drivers/register.hpp"
#include "frame/pgexit.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "run_fixture.hpp"
#include "tests/graphics/devices/xserver.hpp"
#include "tests/support/menu_window.hpp"

namespace test_display_lost {

namespace {

using namespace apptest;
using Clock = std::chrono::steady_clock;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The example's answers up to the menu of COMPUTATION OF LINE DATA, then
// one line profile of line 1 at 1750 m from the anchor on the screen (device
// 72), with its x range and equal axes: the plot then waits at its pause.
std::vector<std::string> to_profile_on_screen() {
    std::vector<std::string> out;
    std::istringstream in(example_interactive());
    for (std::string s; std::getline(in, s);) {
        out.push_back(s);
        if (s == "COMPUTATION OF LINE DATA") break;
    }
    for (const char* a : {"1", "Distance to anchor", "1750", "N", "N", "Y", "72", "", ""}) out.emplace_back(a);
    return out;
}

class DisplayLost : public WholeRun {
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
    // directory, its standard output and error in files of their own.
    void start(const std::string& display, const char* args) {
        pid_ = fork();
        if (pid_ == 0) {
            alarm(600);   // a lost step ends the program
            if (chdir(dir_.c_str()) != 0) _exit(120);
            const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || in < 0) _exit(121);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("HOME", dir_.c_str(), 1);
            setenv("TMPDIR", dir_.c_str(), 1);
            // The leak checker of the sanitized build keeps quiet about the
            // X and font libraries' caches, so that standard error holds the
            // program's own words only.
            setenv("LSAN_OPTIONS",
                   ("suppressions=" + std::string(TEST_SOURCE_DIR) + "/../graphics/devices/lsan.supp:print_suppressions=0")
                       .c_str(),
                   1);
            execl(DORVAK_BINARY, DORVAK_BINARY, args, static_cast<char*>(nullptr));   // ARGS nullptr: none
            _exit(127);
        }
    }
    // The program's exit code (-1 when it had to be stopped after two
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
    // True once CONDITION holds (within two minutes), looked at every 100 ms.
    template <class Condition>
    static bool eventually(Condition condition) {
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < end) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return condition();
    }
    // The lines with which the listing of a run that lost DISPLAY ends.
    static std::string lost_block(const std::string& display) {
        return "\n *********** ERROR  4 in DORVAK ************\n The display \"" + display +
               "\" was lost - program terminates\n \n";
    }
    pid_t pid_ = -1;
};

TEST_F(DisplayLost, AStoppedServerWhileALineInterfacePlotWaitsEndsTheRunInOrder) {
    std::optional<XServer> x;
    x.emplace("800x600x24");
    if (!x->ok()) GTEST_SKIP() << x->reason();
    if (!testsupport::xdotool_present()) GTEST_SKIP() << "xdotool is not installed";
    const std::string dpy = x->display();
    setenv("DISPLAY", dpy.c_str(), 1);   // xdotool talks to the same server
    ASSERT_EQ(mkfifo((dir_ / "DORVAK.INP").c_str(), 0600), 0);
    start(dpy, "-L");
    // Opened once the program opens it to read its first answer.
    int fifo = -1;
    ASSERT_TRUE(eventually([&] {
        fifo = open((dir_ / "DORVAK.INP").c_str(), O_WRONLY | O_NONBLOCK);
        return fifo >= 0;
    })) << "the program never opened its answers";
    (void)fcntl(fifo, F_SETFL, 0);
    std::string text;
    const std::vector<std::string> answers = to_profile_on_screen();
    for (const std::string& a : answers) text += a + "\n";
    ASSERT_EQ(write(fifo, text.data(), text.size()), static_cast<ssize_t>(text.size()));

    // The plot's window shows, and the program waits at the plot's pause:
    // the listing ends with its prompt, after the plot's last question.
    const std::string found = testsupport::xdotool("search --sync --onlyvisible --name '^DRAK-F 01$'");
    ASSERT_FALSE(found.empty()) << "the plot's window never showed";
    const auto at_pause = [](const std::string& listing) {
        return has(listing, "Equal scaling of axes?") && listing.ends_with(" Press <return> to continue : ");
    };
    ASSERT_TRUE(eventually([&] { return at_pause(read_file(dir_ / "DORVAK.LIS")); }))
        << "the program never reached the plot's pause";
    const std::string before = read_file(dir_ / "DORVAK.LIS");

    x.reset();   // the server is stopped and gone
    const int code = finish();
    close(fifo);
    const std::string listing = read_file(dir_ / "DORVAK.LIS");
    EXPECT_EQ(code, app::EXIT_DISPLAY_LOST) << read_file(dir_ / "stderr.txt") << listing;
    EXPECT_EQ(read_file(dir_ / "stderr.txt"),
              "DORVAK: The display \"" + dpy + "\" was lost - program terminates (exit code 10)\n");
    // The listing keeps all it held at the pause, and then says why the run
    // ended; the normal end's lines are not there.
    EXPECT_TRUE(listing.starts_with(before)) << listing;
    EXPECT_TRUE(listing.ends_with(lost_block(dpy))) << listing;
    EXPECT_FALSE(has(listing, "Report written to file:"));
    // The report is closed and kept: its heads and the line data printed
    // before the plot are in it.
    const std::string report = read_file(dir_ / "REPORT.DAT");
    EXPECT_TRUE(has(report, "DORVAK Version 6.3-06")) << report;
    EXPECT_TRUE(has(report, "Example batch job of DORVAK")) << report;
}

TEST_F(DisplayLost, AStoppedServerWhileTheMenuWindowAsksEndsTheRunInOrder) {
    std::optional<XServer> x;
    x.emplace("1024x768x24");
    if (!x->ok()) GTEST_SKIP() << x->reason();
    if (!testsupport::xdotool_present()) GTEST_SKIP() << "xdotool is not installed";
    const std::string dpy = x->display();
    setenv("DISPLAY", dpy.c_str(), 1);
    start(dpy, nullptr);
    ASSERT_FALSE(testsupport::menu_window(1).empty()) << "the menu window never showed";
    // The first three run questions answered; the report file is opened
    // after the third, and the window then asks for the run's text.
    testsupport::point_at(testsupport::menu_window(2), 20, 10);
    for (const char* a : {"NO", "3", "REPORT.DAT", "N"}) testsupport::type_answer(a);
    ASSERT_TRUE(eventually([&] { return fs::exists(dir_ / "REPORT.DAT"); })) << "the report file was never opened";

    x.reset();   // the server is stopped and gone
    const int code = finish();
    const std::string listing = read_file(dir_ / "DORVAK.LIS");
    EXPECT_EQ(code, app::EXIT_DISPLAY_LOST) << read_file(dir_ / "stderr.txt") << listing;
    EXPECT_EQ(read_file(dir_ / "stderr.txt"),
              "DORVAK: The display \"" + dpy + "\" was lost - program terminates (exit code 10)\n");
    // The listing, the window's transfer file, keeps what came after the
    // last line the window showed: the reason.
    EXPECT_TRUE(listing.ends_with(lost_block(dpy))) << listing;
    EXPECT_TRUE(fs::exists(dir_ / "REPORT.DAT"));
}

// A plot file that is being drawn on while the display of the screen device
// goes (the menu window's screen open beside it, as a plot to a file is
// drawn in the window interface) is finished as the graphics library
// finishes it at a release: the PostScript file ends with its trailer.
// The run ends through the main program's end after a lost display, here
// a stand-in that only names the display.
TEST(DisplayLostPlotFile, APlotFileBeingDrawnIsFinishedWhenTheDisplayGoes) {
    if (!XServer("640x480x24").ok()) GTEST_SKIP() << "Xvfb cannot start";
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    auto lose = [&dir] {
        if (chdir(dir.c_str()) != 0) std::_Exit(3);
        std::optional<XServer> x;
        x.emplace("640x480x24");
        if (!x->ok()) std::_Exit(3);
        alarm(120);   // a connection that is never found broken ends the child
        setenv("DISPLAY", x->display().c_str(), 1);
        frame::set_display_lost_end([](std::string_view display) {
            std::fprintf(stderr, "lost %s\n", std::string(display).c_str());
            frame::PGEXIT(app::EXIT_DISPLAY_LOST);
        });
        devices::register_devices();
        drivers::register_plot_drivers();
        (void)graphics::DRAK();
        graphics::NITDEV(72);
        const std::vector<std::int32_t> opt{graphics::OPNPLF(90, "lost.ps")};
        graphics::NITOPT(opt, 1);
        graphics::NITDEV(190);
        graphics::BGNPIC(1);
        graphics::LINE(0.1f, 0.1f, 0);
        graphics::LINE(0.5f, 0.5f, 1);
        x.reset();   // the server is stopped and gone
        for (;;) {
            pollfd p{devices::screen_events_fd(), POLLIN, 0};
            (void)poll(&p, 1, -1);
            devices::screen_serve_events();
        }
    };
    EXPECT_EXIT(lose(), ::testing::ExitedWithCode(app::EXIT_DISPLAY_LOST), "^lost :[0-9]+\n$");
    const std::string ps = read_file(dir / "lost.ps");
    EXPECT_TRUE(ps.starts_with("%!PS")) << ps;
    EXPECT_TRUE(has(ps, "%%Trailer")) << ps;
}

}  // namespace

}  // namespace test_display_lost
