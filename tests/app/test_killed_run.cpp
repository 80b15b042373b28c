// A run killed while it waits for an answer: its answers come from a FIFO
// that the test keeps open, so after the start questions the run waits in
// the read of its next answer.  Killed there (SIGKILL, nothing of the
// process runs any more), its listing and its report show everything that
// was written before the answer was asked for.
//
// A run killed inside the replacement of its report left the older report
// under its passing name and its own empty report under the name: the next
// run puts the older report back, says so, and keeps it as ".bak".
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "frame/files.hpp"
#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::has;

// The descriptor that process PID waits on in read(), or -1 when it is not
// in a read.  Empty when the system does not show it.
std::optional<int> fd_read_by(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
    if (!f) return std::nullopt;
    std::string nr, arg;
    if (!(f >> nr >> arg)) return -1;
    if (nr != std::to_string(SYS_read)) return -1;
    return static_cast<int>(std::stol(arg, nullptr, 16));
}

std::string target_of(pid_t pid, int fd) {
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec);
    return ec ? std::string() : p.string();
}

TEST_F(WholeRun, KilledWhileWaitingForAnAnswerTheListingAndReportShowWhereItStood) {
    const fs::path fifo = dir_ / "DORVAK.INP";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Kept open for reading and writing, so that the run's open does not
    // wait and its reads wait for more, never meet an end of file.
    const int feed = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(feed, 0);
    const std::string start = "N\n3\nREPORT.DAT\nN\nkilled while waiting\n\n";
    ASSERT_EQ(::write(feed, start.data(), start.size()), static_cast<ssize_t>(start.size()));

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir_.c_str()) != 0) ::_exit(127);
        const int null_in = ::open("/dev/null", O_RDONLY);
        const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null_in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(null_in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::unsetenv("DISPLAY");
        ::setenv("HOME", dir_.c_str(), 1);
        ::setenv("TMPDIR", dir_.c_str(), 1);
        ::execl(DORVAK_BINARY, DORVAK_BINARY, "-L", static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // Wait until every answer has been taken and the run waits in the read
    // of the next one from DORVAK.INP (bounded, so a run that ends instead
    // fails the test rather than hanging it).
    bool waiting = false;
    bool shown = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) break;  // it ended on its own
        const std::optional<int> fd = fd_read_by(pid);
        if (!fd) {
            shown = false;
            break;
        }
        int left = -1;
        if (*fd >= 0 && target_of(pid, *fd) == fifo.string() && ::ioctl(feed, FIONREAD, &left) == 0 && left == 0) {
            waiting = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!shown) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(feed);
        GTEST_SKIP() << "the system does not show the system call a process waits in";
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(feed);
    ASSERT_TRUE(waiting) << "the run did not wait for its next answer: " << read_file(dir_ / "stderr.txt")
                         << read_file(dir_ / "DORVAK.LIS");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Everything up to the question the run waits for.
    const std::string lis = read_file(dir_ / "DORVAK.LIS");
    EXPECT_TRUE(has(lis, " Long-term simulation ? (N)")) << lis;
    EXPECT_TRUE(has(lis, "*** in the program: @HELP")) << lis;
    EXPECT_TRUE(has(lis, " Give text to identify the run.")) << lis;
    EXPECT_TRUE(has(lis, "killed while waiting")) << lis;
    EXPECT_TRUE(has(lis, "READ SYSTEM")) << lis;  // the SYSTEM menu, whose answer never came
    const std::string rep = read_file(dir_ / "REPORT.DAT");
    EXPECT_TRUE(has(rep, "DORVAK Version 6.3-06")) << rep;
    EXPECT_TRUE(has(rep, "killed while waiting")) << rep;
}

// A killed replacement as it was found: the killed run's new report (empty) has
// the name, the older report its passing name, which says whose it is
// (".REPORT.DAT.dvk<process>_0.tmp"), and an older ".bak" is there.  The
// next run, which starts its report anew, puts the older report back under
// its name first, so that its ".bak" is the older report, not the killed
// run's empty one; the listing says which file was found, under which
// name, and where it is now.  Nothing of the passing name is left.
TEST_F(WholeRun, TheOlderReportThatAKilledReplacementLeftIsPutBackByTheNextRun) {
    const int killed = testsupport::ended_process_id();
    const std::string passing = ".REPORT.DAT.dvk" + std::to_string(killed) + "_0.tmp";
    testsupport::write_file(dir_ / "REPORT.DAT", "");
    testsupport::write_file(dir_ / passing, "the older report\n");
    testsupport::write_file(dir_ / "REPORT.DAT.bak", "the report before\n");
    input("N\n3\nREPORT.DAT\nN\nafter a killed run\n\nTerminate\n");
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "the older report\n");
    EXPECT_TRUE(has(r.report, "after a killed run"));
    EXPECT_FALSE(fs::exists(dir_ / passing));
    const std::vector<std::string> said =
        frame::recovered_file_lines({.path = "REPORT.DAT", .passing = passing, .now = "REPORT.DAT", .pid = killed});
    EXPECT_EQ(said[1], "It is put back under its name.");
    std::string warning = " *********** WARNING from FILE OPEN ************\n";
    for (const std::string& l : frame::broken_lines(said)) warning += " " + l + "\n";
    EXPECT_TRUE(has(r.listing, warning)) << r.listing;
    EXPECT_TRUE(has(said[0], "(process " + std::to_string(killed) + ")") && has(said[0], passing)) << said[0];
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".dvk"), std::string::npos) << e.path();
}

}  // namespace
