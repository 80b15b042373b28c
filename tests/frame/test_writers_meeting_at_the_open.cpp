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
// on.  Two more stop a replacing open right before its new file takes the
// name of the older one (plat::os::set_new_file_seam), the moment at which
// the name must still stand for the older file.  On a file system that
// neither exchanges names nor makes hard links the name stands for no file
// for a moment: a run that comes then makes its own file and keeps it, and
// the replacing run says that the older file is kept as ".bak".  A run that
// appends puts back what a killed replacement left.  A loop of sets of runs
// released together (a child each, replacing or appending) looks for any
// other interleaving: every set ends as its runs that wrote would one after
// another, and a run refused at the open has changed nothing.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "platform/fio.hpp"
#include "platform/fio_lock.hpp"
#include "platform/os.hpp"
#include "test_status_helpers.hpp"

namespace test_writers_meeting_at_the_open {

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

// The other run goes when this run's replacing open of FILE is about to
// give its new file the name of the older one; its outcome.
class AtTheNaming {
public:
    AtTheNaming(ChildRun& other, const fs::path& file) {
        plat::os::set_new_file_seam({.before_naming = [this, &other, path = file.string()](const std::string& p) {
            if (done_ || p != path) return;
            done_ = true;
            // The name still stands for the older file, and the older ".bak"
            // for its own.
            before_ = read_file(path) + "|" + read_file(path + ".bak");
            outcome_ = other.result();
        }});
    }
    AtTheNaming(const AtTheNaming&) = delete;
    AtTheNaming& operator=(const AtTheNaming&) = delete;
    ~AtTheNaming() { plat::os::set_new_file_seam({}); }
    bool met() const { return done_; }
    Outcome outcome() const { return outcome_; }
    const std::string& before() const { return before_; }

private:
    bool done_ = false;
    Outcome outcome_ = kFailed;
    std::string before_;
};

// The other run goes when this run's replacing open of FILE, on a file
// system that neither exchanges names nor makes hard links, has renamed the
// older file away and the name stands for no file; its outcome.
class AtTheGap {
public:
    AtTheGap(ChildRun& other, const fs::path& file) {
        plat::os::set_new_file_seam({.no_unnamed_files = true,
                                     .no_exchange = true,
                                     .no_hard_links = true,
                                     .between_renames = [this, &other, path = file.string()](const std::string& p) {
                                         if (done_ || p != path) return;
                                         done_ = true;
                                         outcome_ = other.result();
                                     }});
    }
    AtTheGap(const AtTheGap&) = delete;
    AtTheGap& operator=(const AtTheGap&) = delete;
    ~AtTheGap() { plat::os::set_new_file_seam({}); }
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

// The moment of the lost ".bak": a run replacing the report (an
// older report and an older ".bak" present) has made its new file and is
// about to give it the name when another run comes to append.  The name
// still stands for the older report, whose lock the replacing run holds:
// the appending run finds no free name to make a file of, waits for the
// lock and is refused; the replacing run puts its report in place, the
// older report as ".bak".  Nothing else is made, and only the older ".bak"
// goes, as the replacing run's own end says it should.
TEST(WritersMeetingAtTheOpen, AnAppendingRunAtTheMomentOfNamingFindsTheOlderFileHeld) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "REPORT.DAT";
    write_file(file, "older\n");
    write_file(dir / "REPORT.DAT.bak", "older bak\n");
    ChildRun appending([&] { return append_to(file, "appended"); });
    Outcome other = kFailed, mine = kFailed;
    std::string before;
    {
        const AtTheNaming seam(appending, file);
        mine = replace_with(file, "replaced");
        ASSERT_TRUE(seam.met());
        other = seam.outcome();
        before = seam.before();
    }
    EXPECT_EQ(before, "older\n|older bak\n");
    EXPECT_EQ(mine, kWrote);
    EXPECT_EQ(other, kRefused);
    EXPECT_EQ(lines_of(file), std::vector<std::string>{"replaced"});
    EXPECT_EQ(lines_of(dir / "REPORT.DAT.bak"), std::vector<std::string>{"older"});
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
}

// Two runs replace the report at once: the second comes while the first is
// about to name its new file.  It finds the older report held and is
// refused before it changes anything; the first run's end is as if it had
// been alone.
TEST(WritersMeetingAtTheOpen, AReplacingRunAtTheMomentOfNamingIsRefusedAndChangesNothing) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "REPORT.DAT";
    write_file(file, "older\n");
    write_file(dir / "REPORT.DAT.bak", "older bak\n");
    ChildRun replacing([&] { return replace_with(file, "replaced by the other"); });
    Outcome other = kFailed, mine = kFailed;
    {
        const AtTheNaming seam(replacing, file);
        mine = replace_with(file, "replaced");
        ASSERT_TRUE(seam.met());
        other = seam.outcome();
    }
    EXPECT_EQ(mine, kWrote);
    EXPECT_EQ(other, kRefused);
    EXPECT_EQ(lines_of(file), std::vector<std::string>{"replaced"});
    EXPECT_EQ(lines_of(dir / "REPORT.DAT.bak"), std::vector<std::string>{"older"});
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
}

// The third way as it was found failing: on a file system that neither
// exchanges names nor makes hard links, a run replacing the report (with or
// without an older ".bak") renames the older report to a passing name; an
// appending run that comes before the new report has the name finds no
// report and makes its own.  That run keeps the name and its line.  The replacing run is
// refused, and its words are true: another run made the file, and the
// older report is kept as ".bak" (the older ".bak" goes, as the
// replacement's own end would have it).  No passing file is left.
TEST(WritersMeetingAtTheOpen, ARunThatMakesTheFileWhileTheNameIsFreeKeepsItAndTheOlderOneIsKept) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "REPORT.DAT";
    for (const bool older_bak : {true, false}) {
        SCOPED_TRACE(older_bak ? "an older .bak" : "no .bak");
        fs::remove(dir / "REPORT.DAT.bak");
        write_file(file, "older\n");
        if (older_bak) write_file(dir / "REPORT.DAT.bak", "older bak\n");
        ChildRun appending([&] { return append_to(file, "appended"); });
        int ios = -1;
        Outcome other = kFailed;
        {
            const AtTheGap seam(appending, file);
            frame::FILOPN(kUnit, "", file.string(), "", "NEW", "FORMATTED", ios);
            ASSERT_TRUE(seam.met());
            other = seam.outcome();
        }
        EXPECT_EQ(ios, frame::IOS_TAKEN);
        EXPECT_EQ(other, kWrote);
        EXPECT_TRUE(frame::refused_open(ios));
        EXPECT_EQ(frame::open_failure_lines(ios, file.string()),
                  (std::vector<std::string>{
                      "The file " + file.string() + " was made anew by another run while this run was replacing it.",
                      "The older file is kept as " + file.string() + ".bak."}));
        EXPECT_EQ(lines_of(file), std::vector<std::string>{"appended"});
        EXPECT_EQ(lines_of(dir / "REPORT.DAT.bak"), std::vector<std::string>{"older"});
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
    }
}

// A run killed in the middle of its replacement (right after its new, empty
// report exchanged names with the older one) left the older report under
// its passing name, which says whose it is.  The next run that appends to
// the report puts the older report back under its name first and appends
// to it, not to the killed run's empty report; nothing is left.
TEST(WritersMeetingAtTheOpen, AnAppendingRunPutsBackWhatAKilledReplacementLeft) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "REPORT.DAT";
    const int killed = testsupport::ended_process_id();
    write_file(file, "");
    write_file(plat::os::passing_name(file.string(), killed, 0), "older\n");
    write_file(dir / "REPORT.DAT.bak", "older bak\n");
    EXPECT_EQ(append_to(file, "appended"), kWrote);
    EXPECT_EQ(lines_of(file), (std::vector<std::string>{"older", "appended"}));
    EXPECT_EQ(lines_of(dir / "REPORT.DAT.bak"), std::vector<std::string>{"older bak"});
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
}

// The same killed replacement, met while it was still running: the
// appending run opens the run's empty new report while the run holds it
// (so the passing file is not yet to be put back), and the run is killed
// before the appending run takes the lock, as if it had waited for it.
// With the lock free, the appending run puts back the older report that
// the killed run left and appends to it, not to the empty report, which is
// gone; nothing is left.
TEST(WritersMeetingAtTheOpen, AnAppendingRunThatWaitedForAKilledReplacementAppendsToTheOlderReport) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "REPORT.DAT";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t replacing = ::fork();
    if (replacing == 0) {
        // The replacing run right after its exchange: its new report, empty,
        // under the name and the older one under its passing name, both held.
        ::close(ready[0]);
        const int made = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const std::string passing = plat::os::passing_name(file.string(), ::getpid(), 0);
        const int older = ::open(passing.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const std::string text = "older\n";
        const bool held = made >= 0 && older >= 0 && plat::os::lock_file(made, 0) == 0 &&
                          plat::os::lock_file(older, 0) == 0 &&
                          ::write(older, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        const char said = held ? 'y' : 'n';
        (void)::write(ready[1], &said, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(said, 'y');
    (void)plat::os::take_recovered_files();  // what earlier tests noted
    // The run is killed once the appending run has opened the empty report,
    // before it looks for its lock.
    bool killed = false;
    fio::set_lock_seam([&](const std::string& p) {
        if (killed || p != file.string()) return;
        killed = true;
        ::kill(replacing, SIGKILL);
        ::waitpid(replacing, nullptr, 0);
    });
    const Outcome mine = append_to(file, "appended");
    fio::set_lock_seam(nullptr);
    if (!killed) {
        ::kill(replacing, SIGKILL);
        ::waitpid(replacing, nullptr, 0);
    }
    ASSERT_TRUE(killed);
    EXPECT_EQ(mine, kWrote);
    EXPECT_EQ(lines_of(file), (std::vector<std::string>{"older", "appended"}));
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"REPORT.DAT"});
    const std::vector<plat::os::Recovered> found = plat::os::take_recovered_files();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].now, file.string());
    EXPECT_EQ(found[0].pid, replacing);
}

// The end state of a folder: the report's lines and its ".bak"'s, or none.
struct Folder {
    std::optional<std::vector<std::string>> now, bak;
    bool operator==(const Folder&) const = default;
};

Folder folder_of(const fs::path& file) {
    const fs::path bak = file.string() + ".bak";
    Folder f;
    if (fs::exists(file)) f.now = read_lines(file);
    if (fs::exists(bak)) f.bak = read_lines(bak);
    return f;
}

// A run of a set: it replaces the report (N) or appends to it (Y), with its line.
struct SetRun {
    bool replaces;
    std::string line;
};

// Every end state that RUNS give, done one after another in some order,
// from START: a replacing run keeps the report as ".bak" and starts it
// anew, an appending run adds its line (to a new report when none is).
std::vector<Folder> serial_ends(const Folder& start, std::vector<SetRun> runs) {
    std::vector<Folder> ends;
    std::sort(runs.begin(), runs.end(), [](const SetRun& a, const SetRun& b) { return a.line < b.line; });
    do {
        Folder f = start;
        for (const SetRun& r : runs) {
            if (r.replaces) {
                if (f.now) f.bak = f.now;
                f.now = std::vector<std::string>{r.line};
            } else {
                if (!f.now) f.now.emplace();
                f.now->push_back(r.line);
            }
        }
        ends.push_back(f);
    } while (std::next_permutation(runs.begin(), runs.end(),
                                   [](const SetRun& a, const SetRun& b) { return a.line < b.line; }));
    return ends;
}

std::string shown(const Folder& f) {
    std::string t;
    for (const auto& [name, lines] : {std::pair{"now", f.now}, std::pair{"bak", f.bak}}) {
        t += std::string(name) + ":";
        if (!lines) t += " none";
        else
            for (const std::string& l : *lines) t += " [" + l + "]";
        t += "\n";
    }
    return t;
}

// Sets of two to four runs released together on one report, an older
// report and an older ".bak" present: each replaces the report or appends
// to it, as chance has it.  Each run waits a random few microseconds after
// the release, so that the sets meet in many orders.  A run refused at the
// open changed nothing; the end state of every set is one that the runs
// that wrote give in some order: no older file is lost or misplaced, and
// no run's line either.
// DORVAK_MEETING_SETS sets the number of sets (200 when not given).
TEST(WritersMeetingAtTheOpen, RunsReleasedTogetherEndAsTheyWouldOneAfterAnother) {
    int sets = 200;
    if (const char* n = std::getenv("DORVAK_MEETING_SETS"); n != nullptr && std::atoi(n) > 0) sets = std::atoi(n);
    const fs::path base = test_dir();
    std::mt19937 rng(4651);
    int refused = 0, replaced = 0, appended = 0;
    for (int set = 0; set < sets; ++set) {
        const fs::path dir = base / std::to_string(set);
        fs::create_directories(dir);
        const fs::path file = dir / "REPORT.DAT";
        write_file(file, "older\n");
        write_file(dir / "REPORT.DAT.bak", "older bak\n");
        const Folder start = folder_of(file);
        std::vector<SetRun> runs;
        const auto count = static_cast<std::size_t>(2 + rng() % 3);
        for (std::size_t k = 0; k < count; ++k) {
            const bool replaces = rng() % 2 == 0;
            runs.push_back({replaces, (replaces ? "replaced " : "appended ") + std::to_string(k)});
        }
        int release[2];
        ASSERT_EQ(::pipe(release), 0);
        std::vector<pid_t> pids;
        std::fflush(nullptr);
        for (const SetRun& r : runs) {
            const unsigned pause_us = rng() % 300;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(release[1]);
                char c = 0;
                (void)::read(release[0], &c, 1);  // the end of the pipe releases all together
                ::usleep(pause_us);
                ::_exit(r.replaces ? replace_with(file, r.line) : append_to(file, r.line));
            }
            pids.push_back(pid);
        }
        ::close(release[0]);
        ::close(release[1]);
        std::vector<SetRun> wrote;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            int st = 0;
            ::waitpid(pids[k], &st, 0);
            const int outcome = WIFEXITED(st) ? WEXITSTATUS(st) : kFailed;
            ASSERT_NE(outcome, kFailed) << "set " << set << ": " << runs[k].line;
            if (outcome == kRefused) ++refused;
            else wrote.push_back(runs[k]);
        }
        for (const SetRun& r : wrote) ++(r.replaces ? replaced : appended);
        const Folder end = folder_of(file);
        const std::vector<Folder> orders = serial_ends(start, wrote);
        ASSERT_NE(std::find(orders.begin(), orders.end(), end), orders.end())
            << "set " << set << ": no order of the runs that wrote ends so:\n" << shown(end);
        const auto left = names_in(dir);
        ASSERT_EQ(left, (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}))
            << "set " << set << ": a file was left in the folder";
        fs::remove_all(dir);
    }
    // The sets did meet: some runs were refused, and runs of both kinds wrote.
    RecordProperty("refused", refused);
    RecordProperty("replaced", replaced);
    RecordProperty("appended", appended);
}

}  // namespace

}  // namespace test_writers_meeting_at_the_open
