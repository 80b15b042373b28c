// A whole run in the window interface on a private X server, answered by
// keys typed into the menu window and by a pick in its pick list, against
// the same answers in the line interface.  In the window interface the
// listing is a transfer file: everything written to it goes into the menu
// window's command area, and the file keeps only what came after the last
// dialogue line.  So the command area's history followed by the final
// listing must give the line interface's listing, line by line (the history
// keeps 80 characters of a line), and the report files must be the same.
// The answers are typed as soon as the menu window shows: what the program
// has not read yet waits in the X server's queue, in order, so no step
// waits for time.  A start on a server that logs its clients opens the
// display once, and closing the window ends the run with 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "dialogue/vornwin.hpp"
#include "app/appmain.hpp"
#include "frame/pgexit.hpp"
#include "platform/ftext.hpp"
#include "run_fixture.hpp"
#include "shell/keys.hpp"
#include "tests/graphics/devices/xserver.hpp"
#include "tests/support/menu_window.hpp"

namespace test_window_run {

namespace {

using namespace apptest;
using testsupport::lines_of;

// Writes the command area's history, oldest line first, into HISTORY.TXT
// of the working directory when the run's process ends.
void dump_history() {
    const auto& v = dialogue::VORNWIN;
    std::string text;
    const int first = v.wrapped ? v.last_line + 1 : 1;
    for (int k = 0; k < v.lines_held; ++k) {
        int line = first + k;
        if (line > dialogue::kHistoryLines) line -= dialogue::kHistoryLines;
        text += std::string(plat::trim(v.lines[static_cast<std::size_t>(line)])) + "\n";
    }
    write_file("HISTORY.TXT", text);
}

// The lines of TEXT without trailing blanks, each cut to WIDTH characters.
std::vector<std::string> trimmed_lines(const std::string& text, std::size_t width) {
    std::vector<std::string> out;
    for (const std::string& l : lines_of(text)) {
        std::string t(plat::trim(l.substr(0, std::min(l.size(), width))));
        out.push_back(t);
    }
    return out;
}

class WindowRun : public WholeRun {
protected:
    // Runs the program in a child process in the test's directory on the
    // display, while STEER answers in the window; the exit code, or -1 when
    // it had to be stopped (after 300 seconds, far above what a run takes on
    // a loaded machine).  CHILD, when given, receives the child's process id.
    template <class Steer>
    int run_in_window(const std::string& display, Steer steer, pid_t* child = nullptr) {
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(300);   // a lost answer ends the child
            if (chdir(dir_.c_str()) != 0) _exit(120);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("HOME", dir_.c_str(), 1);
            setenv("TMPDIR", dir_.c_str(), 1);
            app::APPINI();
            const int keys = shell::eval_command_line("DORVAK", "");
            std::atexit(&dump_history);
            app::AppMain();
            frame::PGEXIT(keys == 0 ? 0 : 1);
        }
        if (child != nullptr) *child = pid;
        steer();
        int status = 0;
        for (int i = 0; i < 3000 && waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs ANSWERS in the line interface and in the window interface, the
    // first one picked as item PICK (1, 2, ...) of its pick list, the others
    // typed, and compares the two runs.
    void compare_runs(const std::vector<std::string>& answers, int pick) {
        if (!testsupport::xdotool_present()) GTEST_SKIP() << "xdotool is not installed";
        // A screen large enough for the prompts of the run questions.
        XServer x("1600x1200x24");
        if (!x.ok()) GTEST_SKIP() << x.reason();

        std::string inp;
        for (const std::string& a : answers) inp += a + "\n";
        input(inp);
        const Outcome line = run("-L", 300);
        ASSERT_EQ(line.code, 0) << line.err;
        fs::remove(dir_ / "DORVAK.INP");
        fs::rename(dir_ / "REPORT.DAT", dir_ / "line.REPORT.DAT");
        fs::remove(dir_ / "DORVAK.LIS.bak");

        // xdotool talks to the same server.
        setenv("DISPLAY", x.display().c_str(), 1);
        const int code = run_in_window(x.display(), [&] {
            const std::string picks = testsupport::menu_window(7);
            ASSERT_FALSE(picks.empty()) << "the pick list never showed";
            Display* d = XOpenDisplay(x.display().c_str());
            ASSERT_NE(d, nullptr);
            const int ch = testsupport::menu_character_height(d);
            XCloseDisplay(d);
            // Rows of ch + 6 pixels from 5 below the list's top.
            testsupport::click(picks, 30, 5 + ((2 * pick - 1) * (ch + 6)) / 2);
            for (std::size_t k = 1; k < answers.size(); ++k) testsupport::type_answer(answers[k]);
        });
        ASSERT_EQ(code, 0);
        EXPECT_FALSE(fs::exists(dir_ / "DORVAK.INP"));

        EXPECT_EQ(mask(read_file(dir_ / "REPORT.DAT")), mask(read_file(dir_ / "line.REPORT.DAT")));

        // The history (its last 1000 lines) and the final listing against the
        // line interface's listing.
        const auto history = trimmed_lines(read_file(dir_ / "HISTORY.TXT"), dialogue::kLineWidth);
        const auto rest = trimmed_lines(read_file(dir_ / "DORVAK.LIS"), 1000);
        const auto want = trimmed_lines(line.listing, 1000);
        ASSERT_FALSE(rest.empty());
        EXPECT_NE(read_file(dir_ / "DORVAK.LIS").find("Report written to file:"), std::string::npos);
        ASSERT_LE(history.size() + rest.size(), want.size());
        const std::size_t split = want.size() - rest.size();
        const std::size_t first = split - history.size();
        if (history.size() < static_cast<std::size_t>(dialogue::kHistoryLines)) {
            EXPECT_EQ(first, 0u);
        }
        for (std::size_t k = first; k < want.size(); ++k) {
            SCOPED_TRACE("listing line " + std::to_string(k + 1));
            if (k < split) {
                const std::string w = want[k].substr(0, std::min<std::size_t>(want[k].size(), dialogue::kLineWidth));
                EXPECT_EQ(mask(history[k - first]), mask(std::string(plat::trim(w))));
            } else {
                EXPECT_EQ(mask(rest[k - split]), mask(want[k]));
            }
        }
    }
};

TEST_F(WindowRun, TypedAndPickedAnswersGiveTheLineInterfacesListingAndReport) {
    // "NO" picked for the long-term simulation, the rest typed.
    compare_runs({"NO", "3", "REPORT.DAT", "N", "Test run one", "second line", "Terminate"}, 2);
}

TEST_F(WindowRun, SystemReadAndEnvironmentInTheWindowGiveTheLineInterfacesResults) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    // The system read, a wind defined and the environment printed to the
    // report: the application's printouts pass through the transfer file.
    compare_runs({"NO", "3", "REPORT.DAT", "N", "system run", "", "READ SYSTEM", "MOORING SYSTEM", "", "", "",
                  "DEFINE ENVIRONMENT", "Wind", "H", "20", "10", "-90", "1500", "0.003", "Return", "Y", "Terminate"},
                 2);
}

TEST_F(WindowRun, TheStartOpensTheDisplayOnceAndClosingTheWindowEndsTheRunWithZero) {
    if (!testsupport::xdotool_present()) GTEST_SKIP() << "xdotool is not installed";
    // The server logs each client's connection with the client's process id.
    const std::string log = (dir_ / "xserver.log").string();
    XServer x("1024x768x24", {"-audit", "4"}, log);
    if (!x.ok()) GTEST_SKIP() << x.reason();
    setenv("DISPLAY", x.display().c_str(), 1);
    pid_t child = 0;
    const int code = run_in_window(
        x.display(),
        [&] {
            // The first question stands in the menu window; the window is
            // closed as a window manager closes it (its close box).
            const std::string top = testsupport::menu_window(1);
            ASSERT_FALSE(top.empty()) << "the menu window never showed";
            Display* d = XOpenDisplay(x.display().c_str());
            ASSERT_NE(d, nullptr);
            XEvent ev{};
            ev.xclient.type = ClientMessage;
            ev.xclient.window = std::stoul(top);
            ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
            XSendEvent(d, ev.xclient.window, False, NoEventMask, &ev);
            XSync(d, False);
            XCloseDisplay(d);
        },
        &child);
    EXPECT_EQ(code, 0) << "closing the menu window is the user's own end of the run";
    // One connection of the program's process: the display check at the
    // start and the screen device share it.
    int connections = 0;
    for (const std::string& l : lines_of(read_file(log)))
        if (l.find("connected from") != std::string::npos &&
            l.find(" pid=" + std::to_string(child) + " ") != std::string::npos)
            ++connections;
    EXPECT_EQ(connections, 1) << read_file(log);
}

}  // namespace

}  // namespace test_window_run
