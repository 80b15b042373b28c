// Files that cannot be written whole, old files that cannot be kept as
// ".bak", names with control characters, and the lock on the run's folder.
//
// A write failure is said by the file's name and the system's reason on the
// listing (on standard error when the listing itself failed or is closed),
// and only then handed to the batch end.  A full device (/dev/full) and a
// file-size limit (RLIMIT_FSIZE in a child process) are the failing targets.
// A rename to ".bak" is made to fail by a name that leaves no room for the
// ".bak" (ENAMETOOLONG) and by a folder without write permission for the
// user of the run (the test drops root's rights in a child when it has them).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "frame/pgexit.hpp"
#include "frame/plotfile.hpp"
#include "frame/start.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"
#include "test_status_helpers.hpp"
#include "tests/support/limited_child.hpp"

namespace test_write_failures {

namespace {

using namespace frametest;
namespace fio = plat::fio;
using testsupport::has;

constexpr int kListing = 6;  // the frame's print unit
constexpr int kUnit = 40;    // a unit of the run that is written

fs::path test_dir() {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return scratch("wf_" + name);
}

// The batch end as the main program enters it, observed: how often it was
// called, and what the listing held at the first call.
struct BatchEnd {
    int calls = 0;
    std::string listing_then;
};
BatchEnd g_end;
fs::path g_listing;

void observed_batch_end() {
    if (g_end.calls++ == 0) {
        (void)fio::flush(kListing);
        g_end.listing_then = read_file(g_listing);
    }
}

class WriteFailureReport : public testing::Test {
protected:
    void SetUp() override {
        dir_ = test_dir();
        in_ = std::make_unique<InDirectory>(dir_);
        g_listing = dir_ / "LISTING";
        g_end = BatchEnd{};
        (void)fio::take_write_failures();
        plat::reset_run();
        ASSERT_EQ(fio::open({.unit = kListing, .file = g_listing.string(), .status = "REPLACE"}), 0);
        frame::set_batch_failure_end(&observed_batch_end);
    }
    void TearDown() override {
        frame::set_batch_failure_end(nullptr);
        (void)fio::close(kListing);
        (void)fio::close(kUnit);
        in_.reset();
    }
    std::string listing() {
        (void)fio::flush(kListing);
        return read_file(g_listing);
    }
    fs::path dir_;
    std::unique_ptr<InDirectory> in_;
};

TEST_F(WriteFailureReport, NamesTheFileAndTheReasonThenEndsABatchRun) {
    ASSERT_EQ(fio::open({.unit = kUnit, .file = "/dev/full", .status = "OLD"}), 0);
    fio::write(kUnit, "(A)", "a record the device does not take");
    EXPECT_EQ(fio::close(kUnit), fio::err::WRITE_ERROR);
    EXPECT_EQ(frame::report_write_failures(), 1);
    const std::string l = listing();
    EXPECT_TRUE(has(l, " *********** ERROR in FILE WRITE ************\n")) << l;
    EXPECT_TRUE(has(l, " Writing the file /dev/full failed:\n " + std::string(std::strerror(ENOSPC)) + "\n")) << l;
    // The message stands on the listing before the batch end is called.
    EXPECT_EQ(g_end.calls, 1);
    EXPECT_TRUE(has(g_end.listing_then, "Writing the file /dev/full failed:"));
    // Nothing new: nothing said again, but the run stays failed for a batch
    // end (a run that switches to batch mode later still ends).
    EXPECT_EQ(frame::report_write_failures(), 0);
    EXPECT_EQ(testsupport::count_of(listing(), "FILE WRITE"), 1);
    EXPECT_EQ(g_end.calls, 2);
    // A new run starts without the failure.
    plat::reset_run();
    EXPECT_EQ(frame::report_write_failures(), 0);
    EXPECT_EQ(g_end.calls, 2);
}

TEST_F(WriteFailureReport, AFailedListingIsSaidOnStandardError) {
    ASSERT_EQ(fio::close(kListing), 0);
    ASSERT_EQ(fio::open({.unit = kListing, .file = "/dev/full", .status = "OLD"}), 0);
    fio::write(kListing, "(A)", "a listing line");
    (void)fio::flush_all();
    testing::internal::CaptureStderr();
    EXPECT_EQ(frame::report_write_failures(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "DORVAK: writing the file /dev/full failed: " + std::string(std::strerror(ENOSPC)) + "\n");
    EXPECT_EQ(g_end.calls, 1);
}

TEST_F(WriteFailureReport, AfterTheListingIsClosedNothingIsWrittenOnItsUnit) {
    ASSERT_EQ(fio::close(kListing), 0);
    ASSERT_EQ(fio::open({.unit = kUnit, .file = "/dev/full", .status = "OLD"}), 0);
    fio::write(kUnit, "(A)", "x");
    (void)fio::close(kUnit);
    testing::internal::CaptureStderr();
    EXPECT_EQ(frame::report_write_failures(), 1);
    EXPECT_TRUE(has(testing::internal::GetCapturedStderr(), "writing the file /dev/full failed"));
    EXPECT_FALSE(fs::exists(dir_ / ("fort." + std::to_string(kListing))));
}

// Plot files go to the disk through handles of their own: a failed write is
// kept for the close, which says it and fails.
TEST_F(WriteFailureReport, APlotFileCutByASizeLimitIsSaidAtItsClose) {
    constexpr long kLimit = 3000;
    const int code = testsupport::in_limited_child(kLimit, [&] {
        int bad = 0;
        const auto name = frame::words_of_text("dvk021.ps");
        const int h = frame::plotfile_open(name, static_cast<int>(name.size()));
        if (h < 0) return 100;
        const auto words = frame::words_of_text(std::string(4000, 'p'));
        frame::plotfile_write(h, words, static_cast<int>(words.size()));
        const std::string more(100, 'q');
        if (frame::plotfile_write_bytes(h, more.data(), more.size()) != -1) bad |= 1;
        if (frame::plotfile_close(h) != -1) bad |= 2;
        // A plot file that fits is closed without a word.
        const auto small = frame::words_of_text("dvk022.ps");
        const int h2 = frame::plotfile_open(small, static_cast<int>(small.size()));
        frame::plotfile_write(h2, words, 100);
        if (frame::plotfile_close(h2) != 0) bad |= 4;
        if (g_end.calls != 1) bad |= 8;
        (void)fio::close(kListing);
        return bad;
    });
    EXPECT_EQ(code, 0);
    const std::string l = read_file(g_listing);
    EXPECT_TRUE(has(l, " Writing the file dvk021.ps failed:\n " + std::string(std::strerror(EFBIG)) + "\n")) << l;
    EXPECT_FALSE(has(l, "dvk022.ps"));
    EXPECT_EQ(fs::file_size(dir_ / "dvk021.ps"), static_cast<std::uintmax_t>(kLimit));
    EXPECT_EQ(fs::file_size(dir_ / "dvk022.ps"), 100u);
}

// ---------------------------------------------------------------- renames

// A file whose ".bak" name is too long for the system cannot be kept: it is
// not replaced, and the reason is the system's.
TEST(KeepingAsBak, AFailedRenameReplacesNothingAndTellsWhy) {
    const fs::path dir = test_dir();
    const InDirectory in(dir);
    const std::string name(252, 'a');  // NAME.bak has 256 characters, one too many
    write_file(dir / name, "old contents\n");
    int ios = 0;
    frame::FILOPN(kUnit, "", name, "", "NEW", "FORMATTED", ios);
    EXPECT_EQ(ios, frame::IOS_NOT_KEPT);
    EXPECT_EQ(read_file(dir / name), "old contents\n");
    EXPECT_TRUE(frame::refused_open(ios));
    const auto lines = frame::open_failure_lines(ios, name);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "The file " + name + " cannot be kept as " + name + ".bak:");
    EXPECT_EQ(lines[1], std::strerror(ENAMETOOLONG));
    EXPECT_EQ(lines[2], "It is not replaced.");
}

// Runs BODY in a child process as a user without root's rights (when the
// test has them), so that a folder's permissions hold for it.
int as_plain_user(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(200);
        ::_exit(body());
    }
    int st = 0;
    if (::waitpid(pid, &st, 0) != pid) return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(KeepingAsBak, AFolderWithoutWritePermission) {
    const fs::path dir = test_dir();
    write_file(dir / "REPORT.DAT", "old report\n");
    ::chmod(dir.c_str(), 0555);
    const int code = as_plain_user([&] {
        if (::chdir(dir.c_str()) != 0) return 100;
        int ios = 0;
        frame::FILOPN(kUnit, "", "REPORT.DAT", "", "NEW", "FORMATTED", ios);
        if (ios != frame::IOS_NOT_KEPT) return 1;
        const auto lines = frame::open_failure_lines(ios, "REPORT.DAT");
        if (lines.size() != 3 || lines[1] != std::strerror(EACCES)) return 2;
        return 0;
    });
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file(dir / "REPORT.DAT"), "old report\n");
    EXPECT_FALSE(fs::exists(dir / "REPORT.DAT.bak"));
}

// ---------------------------------------------------------------- names

// No open of the frame takes a name with a control character: the system
// would cut the name at a NUL ("RE" for "RE\0PORT.DAT") or take a tab or an
// escape into it.  Nothing in the folder changes.
TEST(ControlCharacters, NoFileIsOpenedCreatedOrRenamedUnderSuchAName) {
    const fs::path dir = test_dir();
    const InDirectory in(dir);
    write_file(dir / "RE", "kept\n");
    write_file(dir / std::string("RE\tPORT"), "kept too\n");
    const std::string names[] = {std::string("RE\0PORT.DAT", 11), std::string("\0REPORT", 7), "RE\tPORT", "RE\x1bPORT",
                                 "REPORT\x7f", "RE\nPORT"};
    const std::vector<std::pair<const char*, std::function<int(const std::string&)>>> openers = {
        {"FILOPN NEW", [](const std::string& n) { int s = 0; frame::FILOPN(kUnit, "", n, "", "NEW", "FORMATTED", s); return s; }},
        {"FILOPN UNKNOWN", [](const std::string& n) { int s = 0; frame::FILOPN(kUnit, "", n, "", "UNKNOWN", "FORMATTED", s); return s; }},
        {"FILOPN OLD", [](const std::string& n) { int s = 0; frame::FILOPN(kUnit, "", n, "", "OLD", "FORMATTED", s); return s; }},
        {"FILOPD NEW", [](const std::string& n) { int s = 0; frame::FILOPD(kUnit, "", n, "", "NEW", 20, "UNFORMATTED", s); return s; }},
        {"prepare_new_file", [](const std::string& n) { return frame::prepare_new_file(n); }},
        {"check_output_file", [](const std::string& n) { return frame::check_output_file(n); }},
    };
    for (const auto& name : names) {
        for (const auto& [what, open] : openers)
            EXPECT_EQ(open(name), frame::IOS_BAD_NAME) << what << " of " << frame::shown_name(name);
        // The plot-file opener takes a name up to its NUL (the program's own
        // names, ended as a C text); before it no control character passes.
        if (name.find('\0') == std::string::npos) {
            const auto w = frame::words_of_text(name);
            EXPECT_EQ(frame::plotfile_open(w, static_cast<int>(w.size())), -1) << frame::shown_name(name);
        }
        const auto lines = frame::open_failure_lines(frame::IOS_BAD_NAME, name);
        EXPECT_EQ(lines.front(), "The file name " + frame::shown_name(std::string(plat::trim_both(name))) +
                                     " holds a control character (shown as ?).");
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"RE", "RE\tPORT"}));
    EXPECT_EQ(read_file(dir / "RE"), "kept\n");
    // Printable names, blanks and characters above 127 are names as before.
    EXPECT_FALSE(frame::has_control_character("REPORT.DAT"));
    EXPECT_FALSE(frame::has_control_character("my report.dat"));
    EXPECT_FALSE(frame::has_control_character("rapport_\xc3\xa9t\xc3\xa9.dat"));
    EXPECT_EQ(frame::shown_name(std::string("A\0B\tC\x1b", 6)), "A?B?C?");
}

// ---------------------------------------------------------------- the folder

// The lock is the folder's, held by this process: another process (a child
// with a descriptor of its own) cannot take it until it is given up.
TEST(RunFolder, OneProcessAtATime) {
    const fs::path dir = test_dir();
    const InDirectory in(dir);
    const auto other_process_takes_it = [] {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            frame::unlock_run_folder();  // the child's copy of the parent's lock
            ::_exit(frame::lock_run_folder() == 0 ? 0 : 1);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        return WIFEXITED(st) && WEXITSTATUS(st) == 0;
    };
    EXPECT_TRUE(other_process_takes_it());
    ASSERT_EQ(frame::lock_run_folder(), 0);
    EXPECT_EQ(frame::lock_run_folder(), 0);  // held already
    EXPECT_FALSE(other_process_takes_it());
    // A lock on another folder gives this one up.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    fs::current_path(other);
    ASSERT_EQ(frame::lock_run_folder(), 0);
    fs::current_path(dir);
    EXPECT_TRUE(other_process_takes_it());
    frame::unlock_run_folder();
}

}  // namespace

}  // namespace test_write_failures
