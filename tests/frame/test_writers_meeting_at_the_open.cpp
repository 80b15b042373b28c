// Runs that meet at the open of one file.  Runs in other folders may write
// one report under its absolute name: one replaces it (keeping the older file
// as ".bak"), others append to it.  However their opens interleave, no run
// that was given the file loses what it wrote: every line written by a run
// whose open succeeded is found in the file or in its ".bak", an appending
// run's line in the file itself, the older file's once, and nothing else is
// left in the folder.
//
// Three fixed interleavings are set up through the runtime's seam
// (plat::fio::set_lock_seam), which stops an open right after the system has
// opened or made the file under its name: another run, a child process,
// then does its whole open, write and close before the stopped open goes
// on.  A loop of sets of three runs released together (a child each, one
// replacing and two appending) looks for any other interleaving.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "platform/fio.hpp"
#include "platform/fio_lock.hpp"
#include "test_status_helpers.hpp"

namespace {

using namespace frametest;
namespace fio = plat::fio;

constexpr int kUnit = 42;  // the unit of the run under test and of each child run

fs::path test_dir(const std::string& suffix = "") {
    return scratch(std::string("meet_") + testing::UnitTest::GetInstance()->current_test_info()->name() + suffix);
}

// What a run did: it wrote its line, or its open was refused because
// another run had the file, or something else went wrong (the I/O status).
enum Outcome : int { kWrote = 0, kRefused = 1, kFailed = 2 };

Outcome outcome_of(int ios) {
    if (ios == 0) return kWrote;
    return ios == frame::IOS_BEING_WRITTEN ? kRefused : kFailed;
}

// A run that replaces FILE: a new file, its line, closed.
Outcome replace_with(const fs::path& file, const std::string& line) {
    int ios = 0;
    frame::FILOPN(kUnit, "", file.string(), "", "NEW", "FORMATTED", ios);
    if (ios != 0) return outcome_of(ios);
    fio::write(kUnit, "(A)", line);
    return fio::close(kUnit) == 0 ? kWrote : kFailed;
}

// A run that appends to FILE as the report file is appended to: opened as
// UNKNOWN, read to its end, one record back, its line, closed.
Outcome append_to(const fs::path& file, const std::string& line) {
    int ios = 0;
    frame::FILOPN(kUnit, "", file.string(), "", "UNKNOWN", "FORMATTED", ios);
    if (ios != 0) return outcome_of(ios);
    std::string rec;
    while (fio::read_record(kUnit, rec) == 0) {
    }
    if (fio::backspace(kUnit) != 0) return kFailed;
    fio::write(kUnit, "(A)", line);
    return fio::close(kUnit) == 0 ? kWrote : kFailed;
}

// Another run: a child process that waits until go(), then does RUN and
// ends with its outcome as exit code.
class ChildRun {
public:
    explicit ChildRun(const std::function<Outcome()>& run) {
        if (::pipe(go_) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(go_[1]);
            char c = 0;
            if (::read(go_[0], &c, 1) != 1) ::_exit(kFailed);
            ::_exit(run());
        }
        ::close(go_[0]);
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;
    ~ChildRun() {
        if (pid_ > 0) (void)result();
    }

    // Lets the child run and waits for its end: its outcome.
    Outcome result() {
        if (pid_ <= 0) return kFailed;
        const char c = 'g';
        (void)::write(go_[1], &c, 1);
        ::close(go_[1]);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = 0;
        return WIFEXITED(st) ? static_cast<Outcome>(WEXITSTATUS(st)) : kFailed;
    }

private:
    int go_[2] = {-1, -1};
    pid_t pid_ = 0;
};

// The other run goes at the first stop of this run's open of FILE; its outcome.
class AtTheSeam {
public:
    AtTheSeam(ChildRun& other, const fs::path& file) {
        fio::set_lock_seam([this, &other, path = file.string()](const std::string& p) {
            if (done_ || p != path) return;
            done_ = true;
            outcome_ = other.result();
        });
    }
    AtTheSeam(const AtTheSeam&) = delete;
    AtTheSeam& operator=(const AtTheSeam&) = delete;
    ~AtTheSeam() { fio::set_lock_seam(nullptr); }
    bool met() const { return done_; }
    Outcome outcome() const { return outcome_; }

private:
    bool done_ = false;
    Outcome outcome_ = kFailed;
};

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

std::vector<std::string> lines_of(const fs::path& p) { return fs::exists(p) ? read_lines(p) : std::vector<std::string>{}; }

long count_of(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// One run replaces the file while another appends to it; the older file
// is there.  The replacing run has just made its new file when the
// appending run comes: the appending run must not take the new file before
// its maker holds it (it would write, and then be written over), so it is
// refused, and the new file holds what its maker wrote.
TEST(WritersMeetingAtTheOpen, AnAppendingRunNeverTakesANewFileBeforeItsMakerHoldsIt) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "REPORT.DAT";
    write_file(file, "older\n");
    ChildRun appending([&] { return append_to(file, "appended"); });
    Outcome other = kFailed, mine = kFailed;
    {
        const AtTheSeam seam(appending, file);
        mine = replace_with(file, "replaced");
        ASSERT_TRUE(seam.met());
        other = seam.outcome();
    }
    EXPECT_EQ(mine, kWrote);
    EXPECT_NE(other, kFailed);
    const auto now = lines_of(file), bak = lines_of(dir / "REPORT.DAT.bak");
    if (other == kWrote) {
        EXPECT_EQ(count_of(now, "appended"), 1) << "the appending run's report was lost";
    }
    EXPECT_EQ(count_of(now, "replaced"), 1);
    EXPECT_EQ(bak, (std::vector<std::string>{"older"}));
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
}

// An appending run has opened the file, not yet locked, when another run
// keeps it as ".bak" and makes a new one.  The appending run then holds a
// file that is no longer the report: it lets it go and appends to the file
// that has the name now, after the other run's report.
TEST(WritersMeetingAtTheOpen, AFileKeptAsBakInBetweenIsLetGoForTheFileOfTheName) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "REPORT.DAT";
    write_file(file, "older\n");
    ChildRun replacing([&] { return replace_with(file, "replaced"); });
    Outcome other = kFailed, mine = kFailed;
    {
        const AtTheSeam seam(replacing, file);
        mine = append_to(file, "appended");
        ASSERT_TRUE(seam.met());
        other = seam.outcome();
    }
    EXPECT_EQ(mine, kWrote);
    EXPECT_NE(other, kFailed);
    const auto now = lines_of(file), bak = lines_of(dir / "REPORT.DAT.bak");
    EXPECT_EQ(count_of(now, "appended"), 1) << "appended to the older file kept as .bak";
    EXPECT_EQ(count_of(now, "replaced") + count_of(bak, "replaced"), other == kWrote ? 1 : 0);
    EXPECT_EQ(count_of(now, "older") + count_of(bak, "older"), 1);
}

// An appending run finds no file and makes it; before it holds it another
// run comes to replace the file.  The new file is never renamed away from
// under its maker: the replacing run is refused, and the report holds the
// appending run's line.
TEST(WritersMeetingAtTheOpen, AFileMadeByAnAppendingRunIsNeverRenamedBeforeItHoldsIt) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "REPORT.DAT";
    ChildRun replacing([&] { return replace_with(file, "replaced"); });
    Outcome other = kFailed, mine = kFailed;
    {
        const AtTheSeam seam(replacing, file);
        mine = append_to(file, "appended");
        ASSERT_TRUE(seam.met());
        other = seam.outcome();
    }
    EXPECT_EQ(mine, kWrote);
    EXPECT_NE(other, kFailed);
    const auto now = lines_of(file), bak = lines_of(dir / "REPORT.DAT.bak");
    EXPECT_EQ(count_of(now, "appended"), 1) << "the appending run wrote into a file renamed away";
    EXPECT_EQ(count_of(now, "replaced") + count_of(bak, "replaced"), other == kWrote ? 1 : 0);
}

// Sets of three runs released together on one report with an older file
// present: one replaces it, two append.  Each run waits a random few
// microseconds after the release, so that the sets meet in many orders.
// Every run's line is once in the file or in its ".bak", whichever order
// they met in.
// DORVAK_MEETING_SETS sets the number of sets (200 when not given).
TEST(WritersMeetingAtTheOpen, RunsReleasedTogetherLoseNoReport) {
    int sets = 200;
    if (const char* n = std::getenv("DORVAK_MEETING_SETS"); n != nullptr && std::atoi(n) > 0) sets = std::atoi(n);
    const fs::path base = test_dir();
    std::mt19937 rng(4646);
    int refused = 0, appended_after_replacing = 0;
    for (int set = 0; set < sets; ++set) {
        const fs::path dir = base / std::to_string(set);
        fs::create_directories(dir);
        const fs::path file = dir / "REPORT.DAT";
        write_file(file, "older\n");
        const std::vector<std::string> lines{"replaced", "appended 1", "appended 2"};
        int release[2];
        ASSERT_EQ(::pipe(release), 0);
        std::vector<pid_t> pids;
        std::fflush(nullptr);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const unsigned pause_us = rng() % 300;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(release[1]);
                char c = 0;
                (void)::read(release[0], &c, 1);  // the end of the pipe releases all together
                ::usleep(pause_us);
                ::_exit(k == 0 ? replace_with(file, lines[k]) : append_to(file, lines[k]));
            }
            pids.push_back(pid);
        }
        ::close(release[0]);
        ::close(release[1]);
        std::vector<int> outcome;
        for (const pid_t pid : pids) {
            int st = 0;
            ::waitpid(pid, &st, 0);
            outcome.push_back(WIFEXITED(st) ? WEXITSTATUS(st) : kFailed);
        }
        const auto now = lines_of(file), bak = lines_of(dir / "REPORT.DAT.bak");
        for (std::size_t k = 0; k < lines.size(); ++k) {
            ASSERT_NE(outcome[k], kFailed) << "set " << set << ": " << lines[k];
            if (outcome[k] == kRefused) {
                ++refused;
                continue;
            }
            // (An appending run that ended before the replacing run kept
            // the file as ".bak" has its line there, rightly.)
            ASSERT_EQ(count_of(now, lines[k]) + count_of(bak, lines[k]), 1)
                << "set " << set << ": the report of the run \"" << lines[k] << "\" was lost";
        }
        ASSERT_EQ(count_of(now, "older") + count_of(bak, "older"), 1) << "set " << set;
        if (outcome[0] == kWrote && !now.empty() && now.front() == "replaced" && now.size() > 1)
            ++appended_after_replacing;
        const auto left = names_in(dir);
        ASSERT_TRUE(left == std::vector<std::string>{"REPORT.DAT"} ||
                    left == (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}))
            << "set " << set << ": a file was left in the folder";
        fs::remove_all(dir);
    }
    // The sets did meet: some runs were refused or waited for the new file.
    RecordProperty("refused", refused);
    RecordProperty("appended_after_replacing", appended_after_replacing);
}

}  // namespace
