// A run killed while it waits for an answer: its answers come from a FIFO
// that the test keeps open, so after the start questions the run waits in
// the read of its next answer.  Killed there (SIGKILL, nothing of the
// process runs any more), its listing and its report show everything that
// was written before the answer was asked for.
//
// A run killed inside the replacement of its report left the older report
// under its passing name and its own empty report under the name: the next
// run puts the older report back, says so, and keeps it as ".bak".  An
// older file put back is never removed by the run that put it back, and a
// run that ended before it wrote anything costs no older report: its empty
// report never takes the place of the ".bak"; nor does a report that holds
// nothing but its head.  A killed run whose parent has not yet reaped it
// holds nothing, and keeps nothing under its passing names.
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
#include "platform/os.hpp"
#include "run_fixture.hpp"
#include "tests/support/child_writer.hpp"

namespace test_killed_run {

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

// A run of "dorvak -L" in DIR whose answers come from a FIFO as its
// DORVAK.INP, which the test keeps open for reading and writing, so that
// the run's open does not wait and its reads wait for more, never meet an
// end of file.  The run takes ANSWERS and then waits in the read of its
// next answer, where it is stopped by a signal.  The signals that end a
// process are left to end it, whatever the test process ignores.
class FedRun {
public:
    FedRun(const fs::path& dir, const std::string& answers) : fifo_(dir / "DORVAK.INP") {
        if (::mkfifo(fifo_.c_str(), 0600) != 0) return;
        feed_ = ::open(fifo_.c_str(), O_RDWR | O_CLOEXEC);
        if (feed_ < 0 || ::write(feed_, answers.data(), answers.size()) != static_cast<ssize_t>(answers.size()))
            return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            const int null_in = ::open("/dev/null", O_RDONLY);
            const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (null_in < 0 || out < 0 || err < 0) ::_exit(127);
            ::dup2(null_in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            for (const int sig : {SIGTERM, SIGHUP, SIGINT}) ::signal(sig, SIG_DFL);
            ::unsetenv("DISPLAY");
            ::setenv("HOME", dir.c_str(), 1);
            ::setenv("TMPDIR", dir.c_str(), 1);
            ::execl(DORVAK_BINARY, DORVAK_BINARY, "-L", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    FedRun(const FedRun&) = delete;
    FedRun& operator=(const FedRun&) = delete;
    ~FedRun() {
        if (pid_ > 0) (void)stop(SIGKILL);
        if (feed_ >= 0) ::close(feed_);
        std::error_code ec;
        fs::remove(fifo_, ec);  // the next run's answers are a file of that name
    }

    enum class State { waiting, ended, not_shown };
    // Waits until every answer has been taken and the run waits in the
    // read of the next one from DORVAK.INP (bounded, so that a run that
    // ends instead fails the test rather than hanging it).
    State wait_for_next_answer() {
        if (pid_ <= 0) return State::ended;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return State::ended;
            }
            const std::optional<int> fd = fd_read_by(pid_);
            if (!fd) return State::not_shown;
            int left = -1;
            if (*fd >= 0 && target_of(pid_, *fd) == fifo_.string() && ::ioctl(feed_, FIONREAD, &left) == 0 &&
                left == 0)
                return State::waiting;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return State::ended;
    }
    // Sends SIGNAL and waits for the run's end: its wait status.
    int stop(int signal) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        return status;
    }

private:
    fs::path fifo_;
    int feed_ = -1;
    pid_t pid_ = 0;
};

TEST_F(WholeRun, KilledWhileWaitingForAnAnswerTheListingAndReportShowWhereItStood) {
    FedRun fed(dir_, "N\n3\nREPORT.DAT\nN\nkilled while waiting\n\n");
    const FedRun::State state = fed.wait_for_next_answer();
    if (state == FedRun::State::not_shown) GTEST_SKIP() << "the system does not show the system call a process waits in";
    ASSERT_EQ(state, FedRun::State::waiting)
        << "the run did not wait for its next answer: " << read_file(dir_ / "stderr.txt")
        << read_file(dir_ / "DORVAK.LIS");
    const int status = fed.stop(SIGKILL);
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

// The warning under which a run's listing says what it found at an open.
std::string file_open_warning(const std::vector<std::string>& said) {
    std::string warning = " *********** WARNING from FILE OPEN ************\n";
    for (const std::string& l : frame::broken_lines(said)) warning += " " + l + "\n";
    return warning;
}

// A run that ends before it writes anything to its report (stopped by a
// signal at the identification question, or a batch run whose answers end
// there) leaves its new report empty and the older report as ".bak".  The
// next run that starts its report anew keeps that ".bak": the empty report
// never takes its place, and the listing says so.
TEST_F(WholeRun, ARunThatEndsBeforeItWritesItsReportCostsNoOlderReport) {
    struct Case {
        const char* what;
        int signal;  // 0: the answers end
    };
    const std::vector<Case> cases = {{"killed", SIGKILL},
                                     {"terminated", SIGTERM},
                                     {"hung up", SIGHUP},
                                     {"interrupted", SIGINT},
                                     {"a batch run whose answers end", 0}};
    const std::string start = "N\n3\nREPORT.DAT\nN\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        write_file(dir_ / "REPORT.DAT", "the older report\n");
        if (c.signal != 0) {
            FedRun fed(dir_, start);
            const FedRun::State state = fed.wait_for_next_answer();
            if (state == FedRun::State::not_shown)
                GTEST_SKIP() << "the system does not show the system call a process waits in";
            ASSERT_EQ(state, FedRun::State::waiting) << read_file(dir_ / "stderr.txt") << read_file(dir_ / "DORVAK.LIS");
            const int status = fed.stop(c.signal);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        } else {
            input("@BATCH ON\n" + start);
            EXPECT_EQ(run("-L", 120).code, 7);
        }
        ASSERT_EQ(read_file(dir_ / "REPORT.DAT"), "");
        ASSERT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "the older report\n");

        input(start + "after a run cut short\n\nTerminate\n");
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(has(r.report, "after a run cut short")) << r.report;
        EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "the older report\n");
        const std::vector<std::string> said = frame::not_kept_file_lines({.path = "REPORT.DAT", .kept = "REPORT.DAT.bak"});
        EXPECT_EQ(said, (std::vector<std::string>{"The file REPORT.DAT was empty: it is not kept as REPORT.DAT.bak.",
                                                  "REPORT.DAT.bak keeps the older file it held."}));
        EXPECT_TRUE(has(r.listing, file_open_warning(said))) << r.listing;
    }
    // The README quotes the warning as the program writes it.
    std::string readme;
    for (const char ch : read_file(fs::path(DORVAK_EXAMPLES_DIR) / ".." / "README.md"))
        if (ch != '\n' || (!readme.empty() && readme.back() != ' ')) readme += ch == '\n' ? ' ' : ch;
    EXPECT_TRUE(has(readme, "(\"The file REPORT.DAT was empty: it is not kept as REPORT.DAT.bak.\" / "
                            "\"REPORT.DAT.bak keeps the older file it held.\")"));
}

// A killed replacement as it was found after another run appended to the
// killed run's new report: the older report under the killed run's
// passing name, the appended report under the name, no ".bak".  The next
// run that starts its report anew puts the older report back where its
// replacement does not go over it, as ".bak.1", keeps the appended report as
// ".bak" as every replacement does, and its listing says where the older
// report is.  The same for the KVETO file, which a run writes anew.
TEST_F(WholeRun, AnOlderFilePutBackIsNeverRemovedByTheRunThatPutItBack) {
    struct Case {
        const char* what;
        std::string name;
        std::string answers;
        std::string written;  // what the run writes into the file
    };
    const std::string start = "N\n3\nREPORT.DAT\nN\nput back\n\n";
    const std::vector<Case> cases = {
        {"the report", "REPORT.DAT", start + "Terminate\n", "put back"},
        {"the KVETO file (of the example vessel's mass)", "kvtfil.kvt",
         start + "READ SYSTEM\nMASS\nvessel.out\n\nReturn\nPRINT/DRAW/STORE SYSTEM\nWRITE DATA TO KVETO FILE\n"
                 "kvtfil.kvt\nReturn\nTerminate\n",
         "11000  WAMIT mass data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "vessel.out", dir_ / "vessel.out");
        const int killed = testsupport::ended_process_id();
        const std::string passing = "." + c.name + ".dvk" + std::to_string(killed) + "_0.tmp";
        write_file(dir_ / c.name, "the appended file\n");
        write_file(dir_ / passing, "the older file\n");
        input(c.answers);
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 0) << r.err << r.listing;
        EXPECT_TRUE(has(read_file(dir_ / c.name), c.written));
        EXPECT_EQ(read_file(dir_ / (c.name + ".bak")), "the appended file\n");
        EXPECT_EQ(read_file(dir_ / (c.name + ".bak.1")), "the older file\n");
        EXPECT_FALSE(fs::exists(dir_ / passing));
        const std::vector<std::string> said = frame::recovered_file_lines(
            {.path = c.name, .passing = passing, .now = c.name + ".bak.1", .pid = killed});
        EXPECT_EQ(said[1], "It is put back as " + c.name + ".bak.1.");
        EXPECT_TRUE(has(r.listing, file_open_warning(said))) << r.listing;
    }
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
    EXPECT_TRUE(has(r.listing, file_open_warning(said))) << r.listing;
    EXPECT_TRUE(has(said[0], "(process " + std::to_string(killed) + ")") && has(said[0], passing)) << said[0];
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".dvk"), std::string::npos) << e.path();
}

// A run killed in the middle of the replacement of its report (right after
// its new report, empty, took the name and the older report its passing
// name), whose parent has not yet reaped it while the next run opens the
// report: its process id still stands for a process, a zombie, which holds
// no file and no lock.  The next run puts the older report back all the
// same and says so: a run that appends (Y) appends to the older report, not
// to the killed run's empty one; a run that starts the report anew (N) keeps
// the older report as ".bak".  Nothing of the passing name is left.
TEST_F(WholeRun, AKilledReplacementThatIsNotYetReapedLeavesNoOlderReportHidden) {
    struct Case {
        const char* what;
        const char* append;
    };
    for (const Case& c : {Case{"appending", "Y"}, Case{"starting anew", "N"}}) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        write_file(dir_ / "REPORT.DAT.bak", "the report before\n");
        const std::string report = (dir_ / "REPORT.DAT").string();
        testsupport::ChildWriter killed([&](int pid) {
            const int made = ::open(report.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
            const int older = ::open(plat::os::passing_name(report, pid, 0).c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
            const std::string text = "the older report\n";
            return made >= 0 && older >= 0 && plat::os::lock_file(made, 0) == 0 && plat::os::lock_file(older, 0) == 0 &&
                   ::write(older, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        });
        ASSERT_TRUE(killed.ready());
        if (!killed.kill_unreaped()) GTEST_SKIP() << "the system does not show a process that ended unreaped";
        const std::string passing = ".REPORT.DAT.dvk" + std::to_string(killed.pid()) + "_0.tmp";
        ASSERT_TRUE(fs::exists(dir_ / passing));
        input("N\n3\nREPORT.DAT\n" + std::string(c.append) + "\nafter a killed run\n\nTerminate\n");
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> said = frame::recovered_file_lines(
            {.path = "REPORT.DAT", .passing = passing, .now = "REPORT.DAT", .pid = killed.pid()});
        EXPECT_EQ(said[1], "It is put back under its name.");
        EXPECT_TRUE(has(r.listing, file_open_warning(said))) << r.listing;
        EXPECT_TRUE(has(r.report, "after a killed run")) << r.report;
        if (std::string(c.append) == "Y") {
            EXPECT_EQ(r.report.rfind("the older report\n", 0), 0u) << r.report;
            EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "the report before\n");
        } else {
            EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "the older report\n");
        }
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename().string().find(".dvk"), std::string::npos) << e.path();
    }
}

// A run cut short after it wrote the head of its report (page head, the
// run's title and the banner) and before its first result: a batch run
// whose answers end at the first menu, or a run killed there.  Its report
// holds nothing but the head, which counts as empty: the next run that
// starts the report anew keeps the older report as ".bak" and says why.  A
// report that holds more than its head (a result, or a head appended to an
// older report) is kept as ".bak" as every report is.
TEST_F(WholeRun, ARunCutShortAfterItsReportsHeadCostsNoOlderReport) {
    struct Case {
        const char* what;
        std::string answers;  // of the first run, after its start
        int signal;           // 0: the answers end
        bool appends;         // it appends to the older report
        bool head_only;       // its report holds nothing but its head
    };
    const std::string start = "N\n3\nREPORT.DAT\nN\ncut short\n\n";
    const std::vector<Case> cases = {
        {"a batch run whose answers end at the first menu", "@BATCH ON\n" + start, 0, false, true},
        {"a run killed at the first menu", start, SIGKILL, false, true},
        {"a run killed at the question of the system file", start + "READ SYSTEM\nMOORING SYSTEM\n", SIGKILL, false,
         true},
        {"a run that appended its head to the older report", "@BATCH ON\nN\n3\nREPORT.DAT\nY\ncut short\n\n", 0,
         true, false},
        {"a run killed after it read the system file", start + "READ SYSTEM\nMOORING SYSTEM\n/\n", SIGKILL, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
        write_file(dir_ / "REPORT.DAT", "the older report\n");
        if (c.signal != 0) {
            FedRun fed(dir_, c.answers);
            const FedRun::State state = fed.wait_for_next_answer();
            if (state == FedRun::State::not_shown)
                GTEST_SKIP() << "the system does not show the system call a process waits in";
            ASSERT_EQ(state, FedRun::State::waiting) << read_file(dir_ / "stderr.txt") << read_file(dir_ / "DORVAK.LIS");
            (void)fed.stop(c.signal);
        } else {
            input(c.answers);
            EXPECT_EQ(run("-L", 120).code, 7);
        }
        const std::string cut = read_file(dir_ / "REPORT.DAT");
        ASSERT_TRUE(has(cut, "cut short")) << cut;
        if (c.appends) {
            ASSERT_EQ(cut.rfind("the older report\n", 0), 0u) << cut;
            ASSERT_FALSE(fs::exists(dir_ / "REPORT.DAT.bak"));
        } else {
            ASSERT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "the older report\n");
        }

        input(start + "Terminate\n");
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(has(r.report, "cut short")) << r.report;
        const std::vector<std::string> said =
            frame::not_kept_file_lines({.path = "REPORT.DAT", .kept = "REPORT.DAT.bak", .head = true});
        if (c.head_only) {
            EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "the older report\n");
            EXPECT_EQ(said, (std::vector<std::string>{
                                "The file REPORT.DAT held nothing but the head its run wrote at the start: it is not "
                                "kept as REPORT.DAT.bak.",
                                "REPORT.DAT.bak keeps the older file it held."}));
            EXPECT_TRUE(has(r.listing, file_open_warning(said))) << r.listing;
        } else {
            EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), cut);
            EXPECT_FALSE(has(r.listing, "WARNING from FILE OPEN")) << r.listing;
        }
    }
}

}  // namespace

}  // namespace test_killed_run
