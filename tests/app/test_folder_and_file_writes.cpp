// Whole runs about the run's folder and the files written in it: two runs
// started in one folder (one of them ends at once, renaming nothing), a
// folder without write permission (the old listing cannot be kept as
// ".bak": said with the system's reason), files cut by a file-size limit
// (named with the system's reason: a batch run ends with 7 at once, an
// interactive run goes on), file names with control characters (refused
// at the question: asked again, or the end of a batch run; the answer
// echoed with its control bytes in caret form), and runs in two folders
// that write one file by its absolute name (the file that one run writes
// is refused to the other, and the older file stays kept as ".bak").
//
// The runs are started here as child processes (fork and exec), which can
// be given a file-size limit (RLIMIT_FSIZE, with SIGXFSZ at its default:
// the program ignores it itself), the rights of a plain user, and a FIFO as
// their answers file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "run_fixture.hpp"

namespace test_folder_and_file_writes {

namespace {

using namespace apptest;
using testsupport::count_of;
using testsupport::has;
using testsupport::script;

const std::string kFatal = "DORVAK: Fatal error - program terminates (exit code 7)\n";
const std::string kBusy =
    "DORVAK: another run is under way in this folder; no file is written or renamed (exit code 1)\n";

// How a run is started.
struct Start {
    std::string tag = "run";    // its standard output and error: TAG.out, TAG.err
    fs::path streams{};         // ... in this folder (empty: the run's folder)
    long limit = 0;             // bytes a file may hold (0: no limit)
    bool plain_user = false;    // without root's rights (when the test has them)
};

// Starts dorvak -L in DIR; returns its process id.
pid_t start_run(const fs::path& dir, const Start& s) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child: its streams, its folder, its limits, then the program.
    const fs::path streams = s.streams.empty() ? dir : s.streams;
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open((streams / (s.tag + ".out")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open((streams / (s.tag + ".err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(120);
    if (::chdir(dir.c_str()) != 0) ::_exit(121);
    ::unsetenv("DISPLAY");
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("TMPDIR", dir.c_str(), 1);
    if (s.limit > 0) {
        const rlimit r{static_cast<rlim_t>(s.limit), static_cast<rlim_t>(s.limit)};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(122);
    }
    if (s.plain_user && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(123);
    ::execl(DORVAK_BINARY, DORVAK_BINARY, "-L", static_cast<char*>(nullptr));
    ::_exit(127);
}

// The exit code of PID, waited for at most SECONDS (then it is killed: 124);
// -1 when a signal ended it.
int wait_for(pid_t pid, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int st = 0;
        const pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        if (r < 0) return -2;
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &st, 0);
            return 124;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class FolderRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    }
    // A whole run started as S says, waited for.
    Outcome run_as(const Start& s, int seconds = 120) {
        Outcome r;
        r.code = wait_for(start_run(dir_, s), seconds);
        const fs::path streams = s.streams.empty() ? dir_ : s.streams;
        r.out = read_file(streams / (s.tag + ".out"));
        r.err = read_file(streams / (s.tag + ".err"));
        r.listing = read_file(dir_ / "DORVAK.LIS");
        r.report = read_file(dir_ / "REPORT.DAT");
        return r;
    }
    // The older files of an earlier run: listing and report, each with its ".bak".
    void older_files() {
        write_file(dir_ / "DORVAK.LIS", "old listing\n");
        write_file(dir_ / "DORVAK.LIS.bak", "older listing\n");
        write_file(dir_ / "REPORT.DAT", "old report\n");
        write_file(dir_ / "REPORT.DAT.bak", "older report\n");
    }
    std::string tail(const std::string& text, std::size_t n = 3000) {
        return text.substr(text.size() > n ? text.size() - n : 0);
    }
};

// The start questions, the example spread and the end.
const std::string kStart = script({"N", "3", "REPORT.DAT", "N", "folder and files", "second line"});
const std::string kReadSpread = script({"READ SYSTEM", "MOORING SYSTEM", "", "Return"});
// The profile of line 1 to the PostScript plot file dvk021.ps (device
// 2190) in a batch run: no line for the pauses.
const std::string kProfileBatch = script({"SINGLE LINE COMPUTATION", "", "", "COMPUTATION OF LINE DATA", "1",
                                          "Distance to anchor", "1750", "N", "N", "N", "Y", "2190", "", "",
                                          "Return"});

// NAME with its control characters shown as "?".
std::string frame_safe(std::string n) {
    for (char& ch : n)
        if (static_cast<unsigned char>(ch) < 32) ch = '?';
    return n;
}

// ---------------------------------------------------------------- one folder, two runs

// Both runs read their answers from one FIFO, so that neither can end before
// the test feeds it: the run that has the folder waits for its first answer;
// the other must have ended at once, with the line on standard error, having
// renamed and written nothing.
TEST_F(FolderRun, TwoRunsStartedTogetherInOneFolder) {
    older_files();
    ASSERT_EQ(::mkfifo((dir_ / "DORVAK.INP").c_str(), 0644), 0);
    const pid_t a = start_run(dir_, {.tag = "a"});
    const pid_t b = start_run(dir_, {.tag = "b"});
    // The one that does not get the folder ends by itself.
    pid_t ended = 0;
    int code = -3;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ended == 0 && std::chrono::steady_clock::now() < until) {
        for (const pid_t p : {a, b}) {
            int st = 0;
            if (::waitpid(p, &st, WNOHANG) == p) {
                ended = p;
                code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(ended, 0) << "neither run ended by itself";
    const pid_t winner = ended == a ? b : a;
    const std::string loser_tag = ended == a ? "a" : "b", winner_tag = ended == a ? "b" : "a";
    EXPECT_EQ(code, 1);
    EXPECT_EQ(read_file(dir_ / (loser_tag + ".err")), kBusy);
    // The other run goes on with the answers fed now, and ends normally.
    {
        std::ofstream fifo(dir_ / "DORVAK.INP");
        fifo << kStart << "Terminate\n";
    }
    EXPECT_EQ(wait_for(winner, 120), 0) << read_file(dir_ / (winner_tag + ".err"));
    // Only the run that went on kept the older files, once.
    EXPECT_EQ(read_file(dir_ / "DORVAK.LIS.bak"), "old listing\n");
    EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "old report\n");
    EXPECT_TRUE(has(read_file(dir_ / "DORVAK.LIS"), "D O R V A K    T E R M I N A T E D"));
    EXPECT_TRUE(has(read_file(dir_ / "REPORT.DAT"), "folder and files"));
}

// A run started while another is under way in the folder ends at once: the
// first run's files and the older ones are exactly as they were.
TEST_F(FolderRun, ARunStartedWhileAnotherIsUnderWay) {
    older_files();
    ASSERT_EQ(::mkfifo((dir_ / "DORVAK.INP").c_str(), 0644), 0);
    const pid_t first = start_run(dir_, {.tag = "first"});
    // The first run has the folder once it has kept the old listing; it
    // waits for its first answer once its banner is out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!has(read_file(dir_ / "DORVAK.LIS"), "Mooring Analysis") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(read_file(dir_ / "DORVAK.LIS.bak"), "old listing\n");
    const std::vector<std::string> before = {read_file(dir_ / "DORVAK.LIS"), read_file(dir_ / "REPORT.DAT"),
                                             read_file(dir_ / "REPORT.DAT.bak")};
    const Outcome second = run_as({.tag = "second"}, 60);
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.err, kBusy);
    EXPECT_EQ(read_file(dir_ / "DORVAK.LIS.bak"), "old listing\n");
    EXPECT_EQ((std::vector<std::string>{read_file(dir_ / "DORVAK.LIS"), read_file(dir_ / "REPORT.DAT"),
                                        read_file(dir_ / "REPORT.DAT.bak")}),
              before);
    {
        std::ofstream fifo(dir_ / "DORVAK.INP");
        fifo << kStart << "Terminate\n";
    }
    EXPECT_EQ(wait_for(first, 120), 0);
    EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), "old report\n");
    // The folder is free again once the first run has ended.
    fs::remove(dir_ / "DORVAK.INP");
    input(kStart + "Terminate\n");
    EXPECT_EQ(run_as({.tag = "third"}).code, 0);
}

// ---------------------------------------------------------------- renames

// In a folder the user of the run may not write in, the old listing cannot
// be kept as ".bak": the run ends at once with the system's reason, and the
// old listing stays.
TEST_F(FolderRun, AFolderWithoutWritePermission) {
    input(kStart + "Terminate\n");
    write_file(dir_ / "DORVAK.LIS", "old listing\n");
    ::chmod(dir_.c_str(), 0555);
    // The run's own streams go to a folder it may write in.
    const fs::path streams = dir_.string() + ".streams";
    fs::create_directories(streams);
    ::chmod(streams.c_str(), 0777);
    const Outcome r = run_as({.streams = streams, .plain_user = true});
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Error: Error opening DORVAK.LIS\nError: The file DORVAK.LIS cannot be kept as DORVAK.LIS.bak: " +
                         std::string(std::strerror(EACCES)) + "\n");
    EXPECT_EQ(r.listing, "old listing\n");
    EXPECT_FALSE(fs::exists(dir_ / "DORVAK.LIS.bak"));
}

// Without an older listing to keep, the listing itself cannot be made in
// such a folder: the run ends as well, with the system's reason.
TEST_F(FolderRun, AFolderWithoutWritePermissionAndNoOlderListing) {
    input(kStart + "Terminate\n");
    ::chmod(dir_.c_str(), 0555);
    const fs::path streams = dir_.string() + ".streams";
    fs::create_directories(streams);
    ::chmod(streams.c_str(), 0777);
    const Outcome r = run_as({.streams = streams, .plain_user = true});
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Error: Error opening DORVAK.LIS\nError:     30:OPEN FAILURE: " + std::string(std::strerror(EACCES)) +
                         "\n");
    EXPECT_FALSE(fs::exists(dir_ / "DORVAK.LIS"));
    EXPECT_FALSE(fs::exists(dir_ / "REPORT.DAT"));
}

// ---------------------------------------------------------------- files cut by a limit

// The plot file is larger than the limit, the listing and the report are
// not: the batch run ends at once after the plot, naming the file.
TEST_F(FolderRun, ABatchRunEndsWhenAPlotFileIsCut) {
    input("@BATCH ON\n" + kStart + kReadSpread + kProfileBatch + "Terminate\n");
    const Outcome r = run_as({.limit = 20000});
    EXPECT_EQ(r.code, 7) << r.err << tail(r.listing);
    EXPECT_EQ(r.err, kFatal);
    const std::string banner = " *********** ERROR in FILE WRITE ************\n"
                               " Writing the file dvk021.ps failed:\n " +
                               std::string(std::strerror(EFBIG)) + "\n";
    const auto at = r.listing.find(banner);
    ASSERT_NE(at, std::string::npos) << tail(r.listing);
    // Nothing was asked after it: the run's end follows.
    const std::string after = r.listing.substr(at + banner.size());
    EXPECT_TRUE(has(after, "Fatal error - program terminates")) << after;
    EXPECT_FALSE(has(after, "Plotting device")) << after;
    EXPECT_FALSE(has(after, "D O R V A K    T E R M I N A T E D")) << after;
    EXPECT_EQ(fs::file_size(dir_ / "dvk021.ps"), 20000u);
}

// Without @BATCH the same run says it and goes on to its normal end.
TEST_F(FolderRun, AnInteractiveRunGoesOnAfterAPlotFileIsCut) {
    // With a line for each pause.
    input(kStart + script({"READ SYSTEM", "MOORING SYSTEM", "", "", "Return"}) +
          script({"SINGLE LINE COMPUTATION", "", "", "COMPUTATION OF LINE DATA", "1", "Distance to anchor", "1750",
                  "N", "N", "N", "Y", "2190", "", "", "", "SYSTEM", "Terminate"}));
    const Outcome r = run_as({.limit = 20000});
    EXPECT_EQ(r.code, 0) << r.err << tail(r.listing);
    EXPECT_EQ(count_of(r.listing, " Writing the file dvk021.ps failed:\n " + std::string(std::strerror(EFBIG))), 1)
        << tail(r.listing);
    EXPECT_TRUE(has(r.listing, "D O R V A K    T E R M I N A T E D"));
}

// The listing itself is cut: said on standard error (the listing cannot take
// it), and the batch run ends without writing on and on.  With the smaller
// limit the listing fails before @BATCH ON is read, among the start
// questions: the run still ends as a failure once it is in batch mode, as a
// failure there ends (exit code 6).
TEST_F(FolderRun, ABatchRunEndsWhenTheListingIsCut) {
    struct Case {
        long limit;
        int code;
        std::string end;
    };
    const Case cases[] = {
        {1000, 6, "DORVAK: Failed to open report file - program terminates (exit code 6)\n"},
        {6000, 7, kFatal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        input("@BATCH ON\n" + kStart + kReadSpread + kProfileBatch + "Terminate\n");
        const Outcome r = run_as({.limit = c.limit}, 120);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.err, "DORVAK: writing the file DORVAK.LIS failed: " + std::string(std::strerror(EFBIG)) + "\n" +
                             c.end);
        EXPECT_EQ(fs::file_size(dir_ / "DORVAK.LIS"), static_cast<std::uintmax_t>(c.limit));
        EXPECT_FALSE(fs::exists(dir_ / "dvk021.ps"));
    }
}

// A report appended to an older report that is already beyond the limit:
// its first lines fail, and the batch run ends, naming the report.
TEST_F(FolderRun, ABatchRunEndsWhenTheReportCannotBeWritten) {
    write_file(dir_ / "REPORT.DAT", std::string(30000, 'r') + "\n");
    input("@BATCH ON\n" + script({"N", "3", "REPORT.DAT", "Y", "appended", "second line"}) + kReadSpread +
          "Terminate\n");
    const Outcome r = run_as({.limit = 20000});
    EXPECT_EQ(r.code, 7) << r.err << tail(r.listing);
    EXPECT_EQ(r.err, kFatal);
    EXPECT_TRUE(has(r.listing, " Writing the file REPORT.DAT failed:\n " + std::string(std::strerror(EFBIG)) + "\n"))
        << tail(r.listing);
    EXPECT_EQ(fs::file_size(dir_ / "REPORT.DAT"), 30001u);  // nothing could be added
}

// "wfmtran.out", written at a hand-over at file-output level 5, is larger
// than the limit: the batch run ends there, naming it.
TEST_F(FolderRun, ABatchRunEndsWhenTheTransferFunctionFileIsCut) {
    for (const char* f : {"vessel.4", "vessel.out"}) fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    input("@BATCH ON\n" + kStart +
          script({"@FILE 5", "READ SYSTEM", "MOTION TRANSFER FUNCTIONS", "vessel.4", "Return",
                  "SINGLE LINE COMPUTATION", "never read", "Terminate"}));
    const Outcome r = run_as({.limit = 10000});
    EXPECT_EQ(r.code, 7) << r.err << tail(r.listing);
    EXPECT_EQ(r.err, kFatal);
    EXPECT_TRUE(has(r.listing, " Writing the file wfmtran.out failed:\n " + std::string(std::strerror(EFBIG)) + "\n"))
        << tail(r.listing);
    EXPECT_FALSE(has(r.listing, "never read"));
    EXPECT_EQ(fs::file_size(dir_ / "wfmtran.out"), 10000u);
}

// ---------------------------------------------------------------- names with control characters

TEST_F(FolderRun, AReportNameWithAControlCharacterEndsABatchRunAtIt) {
    input("@BATCH ON\nN\n3\n" + std::string("RE\0PORT.DAT", 11) + "\nN\nnever read\n\nTerminate\n");
    write_file(dir_ / "RE", "not to be touched\n");
    const Outcome r = run_as({});
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.err, "DORVAK: Failed to open report file - program terminates (exit code 6)\n");
    EXPECT_TRUE(has(r.listing, " *** The file name RE?PORT.DAT holds a control character (shown as ?).\n"))
        << tail(r.listing);
    EXPECT_EQ(read_file(dir_ / "RE"), "not to be touched\n");
    EXPECT_FALSE(fs::exists(dir_ / "RE.bak"));
    EXPECT_FALSE(fs::exists(dir_ / "REPORT.DAT"));
    EXPECT_FALSE(has(r.listing, "never read"));
}

TEST_F(FolderRun, AnInteractiveRunAsksTheNameAgain) {
    input("N\n3\nRE\x1bPORT.DAT\nREPORT.DAT\nN\nasked again\n\nTerminate\n");
    const Outcome r = run_as({});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(count_of(r.listing, "Name of report file"), 2) << r.listing;
    EXPECT_TRUE(has(r.report, "asked again"));
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_FALSE(has(e.path().filename().string(), "\x1b"));
}

// A file written under a name asked in a branch (the system file): a tab in
// the name ends the batch run at it.
TEST_F(FolderRun, ASystemFileNameWithAControlCharacterEndsABatchRun) {
    input("@BATCH ON\n" + kStart + kReadSpread +
          script({"PRINT/DRAW/STORE SYSTEM", "MOORING SYSTEM TO FILE", "sys\tfile.dvk", "never read", "Return",
                  "Terminate"}));
    const Outcome r = run_as({});
    EXPECT_EQ(r.code, 7) << r.err << tail(r.listing);
    EXPECT_EQ(r.err, kFatal);
    EXPECT_TRUE(has(r.listing, " *** The file name sys?file.dvk holds a control character (shown as ?).\n"))
        << tail(r.listing);
    EXPECT_FALSE(has(r.listing, "never read"));
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_FALSE(has(e.path().filename().string(), "sys"));
}

// Every question that asks a file's name refuses a name with a control
// character; in a batch run the run ends at that answer (the line after it
// is never read).
TEST_F(FolderRun, EveryFileNameQuestionRefusesAControlCharacter) {
    struct Case {
        const char* what;
        std::string answers;  // up to the refused name
        const char* shown;    // the name as the listing shows it
        bool long_term = false;
    };
    const std::string spread = script({"READ SYSTEM", "MOORING SYSTEM", "", "Return"});
    const Case cases[] = {
        {"system file", "READ SYSTEM\nMOORING SYSTEM\nIN\tFILE.DAT\n", "IN?FILE.DAT"},
        // The environment file is read in a long-term simulation.
        {"environment file", "READ SYSTEM\nREAD ENVIRONMENT FILE\nENV\tFILE.DAT\n", "ENV?FILE.DAT", true},
        {"KVETO file", "PRINT/DRAW/STORE SYSTEM\nWRITE DATA TO KVETO FILE\nk\tv.kvt\n", "k?v.kvt"},
        {"thruster file", "PRINT/DRAW/STORE SYSTEM\nTHRUSTER DATA TO FILE\nthr\x1b.dvk\n", "thr?.dvk"},
        {"line geometry file", spread + "PRINT/DRAW/STORE SYSTEM\nSTORE LINE GEOMETRY ON FILE\ncur\tve.dat\n",
         "cur?ve.dat"},
        {"wave spectrum file", "DEFINE ENVIRONMENT\nWave\nNUM\nnum\tspe.dat\n", "num?spe.dat"},
        {"plot command file",
         spread + "PRINT/DRAW/STORE SYSTEM\nDRAW HORIZONTAL PROJECTION OF VESSEL\nA\n\n-2200 2200 -2200 2200\nN\nY\n"
                  "8\ndr\takf.cmd\n",
         "dr?akf.cmd"},
        {"macro file replayed", "@DO MAC\tRO\n", "MAC?RO.MAC"},
        {"macro file recorded", "@OPEN REC\tORD\n", "REC?ORD.MAC"},
    };
    const fs::path base = dir_;
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir_ = base / ("case" + std::to_string(++k));
        fs::create_directories(dir_);
        fs::copy_file(base / "INFILE.DAT", dir_ / "INFILE.DAT");
        input("@BATCH ON\n" + (c.long_term ? "Y" + kStart.substr(1) : kStart) + c.answers +
              "never read\nReturn\nTerminate\n");
        const Outcome r = run_as({});
        EXPECT_EQ(r.code, 7) << r.err << tail(r.listing);
        EXPECT_EQ(r.err, kFatal);
        EXPECT_TRUE(has(r.listing, " *** The file name " + std::string(c.shown) +
                                       " holds a control character (shown as ?).\n"))
            << tail(r.listing);
        EXPECT_FALSE(has(r.listing, "never read")) << tail(r.listing);
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename().string();
            EXPECT_EQ(n.find_first_of("\t\x1b"), std::string::npos) << frame_safe(n);
        }
    }
}

// The refused answers are echoed on the listing with their control bytes in
// caret form: the listing holds no control byte but its line ends, and no
// escape sequence reaches a terminal that shows it.
TEST_F(FolderRun, TheListingShowsAnAnswersControlBytesVisibly) {
    input("N\n3\n" + std::string("RE\0PORT.DAT\n", 12) + "RE\tPORT.DAT\nRE\x1b[2JPORT.DAT\nRE\x7fPORT.DAT\n" +
          "REPORT.DAT\nN\nshown\n\nTerminate\n");
    const Outcome r = run_as({});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(count_of(r.listing, "Name of report file"), 5) << r.listing;
    for (const char* shown : {"RE^@PORT.DAT", "RE^IPORT.DAT", "RE^[[2JPORT.DAT", "RE^?PORT.DAT"})
        EXPECT_EQ(count_of(r.listing, std::string(" : ") + shown + "\n"), 1) << shown << "\n" << r.listing;
    for (const char c : r.listing)
        ASSERT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 32 && c != 127)) << static_cast<int>(c);
    EXPECT_TRUE(has(r.report, "shown"));
}

// ---------------------------------------------------------------- one file, two folders

// A run whose answers come from a FIFO that the test keeps open: the run
// waits for the next answer, its files open, until the test says more.
class FedRun {
public:
    FedRun(const fs::path& dir, const std::string& tag) : dir_(dir) {
        fs::create_directories(dir);
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir / "INFILE.DAT");
        ::mkfifo((dir / "DORVAK.INP").c_str(), 0644);
        // Read and write: the open does not wait for the run, and the run
        // never sees the end of its answers while the test holds them.
        fifo_ = ::open((dir / "DORVAK.INP").c_str(), O_RDWR | O_CLOEXEC);
        pid_ = start_run(dir, {.tag = tag});
        tag_ = tag;
    }
    FedRun(const FedRun&) = delete;
    FedRun& operator=(const FedRun&) = delete;
    ~FedRun() {
        if (pid_ > 0) (void)wait_for(pid_, 1);
        if (fifo_ >= 0) ::close(fifo_);
    }
    void say(const std::string& answers) {
        ASSERT_EQ(::write(fifo_, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    }
    // Whether the run has ended by itself; its exit code in CODE.
    bool ended(int& code) {
        if (pid_ <= 0) return true;
        int st = 0;
        if (::waitpid(pid_, &st, WNOHANG) != pid_) return false;
        code_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        pid_ = 0;
        code = code_;
        return true;
    }
    // The last answers, then the run's exit code.  The test's end of the
    // FIFO stays open until the run has ended: the answers in it would be
    // lost with the last open end, before the run has opened it.
    int finish(const std::string& answers) {
        say(answers);
        if (pid_ > 0) {
            code_ = wait_for(pid_, 120);
            pid_ = 0;
        }
        ::close(fifo_);
        fifo_ = -1;
        return code_;
    }
    std::string listing() const { return read_file(dir_ / "DORVAK.LIS"); }
    std::string err() const { return read_file(dir_ / (tag_ + ".err")); }

private:
    fs::path dir_;
    std::string tag_;
    int fifo_ = -1;
    pid_t pid_ = 0;
    int code_ = -1;
};

// Waits at most SECONDS for PRED.
bool eventually(const std::function<bool()>& pred, int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A folder of a short absolute name (a file's name is asked in 72
// characters), removed with the object.
class SharedFolder {
public:
    SharedFolder() {
        char name[] = "/tmp/dvkshared.XXXXXX";
        if (::mkdtemp(name) != nullptr) path_ = name;
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    ~SharedFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The names in DIR, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

// One run in its folder writes its report to a file of another folder by
// its absolute name and waits, the report open.  A batch run in a third
// folder that would write that file (MOORING SYSTEM TO FILE) is refused,
// says why and ends as a failure; the report and the older file kept as
// its ".bak" are as they were, and no other file is left beside them.
TEST_F(FolderRun, AFileThatAnotherRunWritesIsRefused) {
    const SharedFolder folder;
    const fs::path& shared = folder.path();
    ASSERT_FALSE(shared.empty());
    const std::string report = (shared / "REPORT.DAT").string();
    write_file(shared / "REPORT.DAT", "older report\n");
    FedRun a(dir_ / "a", "a");
    a.say("@BATCH ON\nN\n3\n" + report + "\nN\nthe run in a\nsecond line\n");
    ASSERT_TRUE(eventually([&] { return has(a.listing(), "Give text to identify the run"); })) << a.listing();
    ASSERT_EQ(read_file(shared / "REPORT.DAT.bak"), "older report\n");

    FedRun b(dir_ / "b", "b");
    const int code = b.finish("@BATCH ON\n" + kStart + kReadSpread +
                              script({"PRINT/DRAW/STORE SYSTEM", "MOORING SYSTEM TO FILE", report, "never read",
                                      "Return", "Terminate"}));
    EXPECT_EQ(code, 7) << b.err() << tail(b.listing());
    EXPECT_EQ(b.err(), kFatal);
    EXPECT_TRUE(has(b.listing(), " The file " + report + " is being written by another run.\n"
                                 " It is neither replaced nor renamed.\n"))
        << tail(b.listing());
    EXPECT_FALSE(has(b.listing(), "never read"));
    EXPECT_EQ(read_file(shared / "REPORT.DAT.bak"), "older report\n");

    EXPECT_EQ(a.finish("Terminate\n"), 0) << a.err();
    EXPECT_TRUE(has(read_file(shared / "REPORT.DAT"), "the run in a"));
    EXPECT_EQ(read_file(shared / "REPORT.DAT.bak"), "older report\n");
    EXPECT_EQ(names_in(shared), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
}

// Two runs in two folders, started together, give one absolute name for
// their report files and then wait, the reports open.  Whichever run opens
// it first writes it; the other is refused with the reason (a batch run
// ends at the report file's name, exit code 6).  In every try the older
// file is kept as ".bak", and the report is the run's that went on.
TEST_F(FolderRun, TwoRunsInTwoFoldersWriteOneFile) {
    const std::string refused = "DORVAK: Failed to open report file - program terminates (exit code 6)\n";
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const fs::path tries = dir_ / ("try" + std::to_string(k));
        const SharedFolder folder;
        const fs::path& shared = folder.path();
        ASSERT_FALSE(shared.empty());
        const std::string report = (shared / "REPORT.DAT").string();
        const std::string older = "older report " + std::to_string(k) + "\n";
        const std::string older_bak = "older bak " + std::to_string(k) + "\n";
        write_file(shared / "REPORT.DAT", older);
        write_file(shared / "REPORT.DAT.bak", older_bak);
        FedRun a(tries / "a", "a"), b(tries / "b", "b");
        a.say("@BATCH ON\nN\n3\n" + report + "\nN\nthe run in a\nsecond line\n");
        b.say("@BATCH ON\nN\n3\n" + report + "\nN\nthe run in b\nsecond line\n");
        int code = -3;
        FedRun* loser = nullptr;
        ASSERT_TRUE(eventually([&] {
            if (a.ended(code)) loser = &a;
            else if (b.ended(code)) loser = &b;
            return loser != nullptr;
        })) << "neither run was refused";
        FedRun& winner = loser == &a ? b : a;
        const std::string winner_text = loser == &a ? "the run in b" : "the run in a";
        EXPECT_EQ(code, 6) << loser->err();
        EXPECT_EQ(loser->err(), refused);
        EXPECT_TRUE(has(loser->listing(), " The file " + report + " is being written by another run.\n"))
            << tail(loser->listing());
        EXPECT_EQ(winner.finish("Terminate\n"), 0) << winner.err();
        EXPECT_EQ(read_file(shared / "REPORT.DAT.bak"), older);
        EXPECT_TRUE(has(read_file(shared / "REPORT.DAT"), winner_text));
        EXPECT_EQ(names_in(shared), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
    }
}

}  // namespace

namespace {

// Two runs wait at "Append data to file if it already exists ?" for the
// report they have named by one absolute name; meanwhile a run in a third
// folder writes that report and ends.  Each waiting run decides at its open,
// on the file as it is then: the one answered N keeps the other run's
// report as ".bak" and writes its own; the one answered Y after it writes
// after that report's lines.  No report is lost.
TEST_F(FolderRun, AReportMadeWhileTheAppendQuestionWaits) {
    const SharedFolder folder;
    const fs::path& shared = folder.path();
    ASSERT_FALSE(shared.empty());
    const std::string report = (shared / "REPORT.DAT").string();
    FedRun replacing(dir_ / "n", "n"), appending(dir_ / "y", "y");
    for (FedRun* r : {&replacing, &appending}) {
        r->say("@BATCH ON\nN\n3\n" + report + "\n");
        ASSERT_TRUE(eventually([&] { return has(r->listing(), "Append data to file if it already exists ?"); }))
            << r->listing();
    }
    ASSERT_FALSE(fs::exists(shared / "REPORT.DAT"));

    FedRun a(dir_ / "a", "a");
    ASSERT_EQ(a.finish("@BATCH ON\nN\n3\n" + report + "\nN\nthe run in a\nsecond line\nTerminate\n"), 0) << a.err();
    const std::string of_a = read_file(shared / "REPORT.DAT");
    ASSERT_TRUE(has(of_a, "the run in a")) << of_a;

    EXPECT_EQ(replacing.finish("N\nthe run answered N\nsecond line\nTerminate\n"), 0)
        << replacing.err() << tail(replacing.listing());
    EXPECT_EQ(read_file(shared / "REPORT.DAT.bak"), of_a);
    const std::string of_n = read_file(shared / "REPORT.DAT");
    EXPECT_TRUE(has(of_n, "the run answered N")) << of_n;
    EXPECT_FALSE(has(of_n, "the run in a")) << of_n;

    EXPECT_EQ(appending.finish("Y\nthe run answered Y\nsecond line\nTerminate\n"), 0)
        << appending.err() << tail(appending.listing());
    const std::string now = read_file(shared / "REPORT.DAT");
    EXPECT_EQ(now.substr(0, of_n.size()), of_n);
    EXPECT_TRUE(has(now.substr(of_n.size()), "the run answered Y")) << now;
    EXPECT_EQ(read_file(shared / "REPORT.DAT.bak"), of_a);
    EXPECT_EQ(names_in(shared), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
}

// The control bytes of the run's title and of a system file's description
// are written in their caret form, as the listing shows the answers: in the
// report's page head, and in the system file of MOORING SYSTEM TO FILE.
// SYSTEM READ reads that file back (its description shown as it stands),
// and the system written again from it is the same file, byte for byte.
TEST_F(FolderRun, ControlBytesOfTitlesAreWrittenInCaretForm) {
    const std::string title1 = "run\x1b[2J one\x7f", title2 = std::string("tab\there\x01\0end", 13);
    const std::string desc = "moored\x1b[31m red\x07";
    input("@BATCH ON\nN\n3\nREPORT.DAT\nN\n" + title1 + "\n" + title2 + "\n" + kReadSpread +
          script({"PRINT/DRAW/STORE SYSTEM", "MOORING SYSTEM TO FILE", "sys.dvk", desc, "Return",  //
                  "READ SYSTEM", "MOORING SYSTEM", "sys.dvk", "Return",                               //
                  "PRINT/DRAW/STORE SYSTEM", "MOORING SYSTEM TO FILE", "sys2.dvk", desc, "Return",  //
                  "Terminate"}));
    const Outcome r = run_as({});
    ASSERT_EQ(r.code, 0) << r.err << tail(r.listing);
    const auto plain = [](const std::string& text) {
        return std::none_of(text.begin(), text.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return (b < 32 && c != '\n') || b == 127;
        });
    };
    // The page head: the two halves of the title, each in 50 characters.
    const std::vector<std::string> report = testsupport::lines_of(r.report);
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[1], std::string(15, ' ') + "run^[[2J one^?" + std::string(50 - title1.size(), ' '));
    EXPECT_EQ(report[2], std::string(15, ' ') + "tab^Ihere^A^@end" + std::string(50 - title2.size(), ' '));
    EXPECT_TRUE(plain(r.report));
    EXPECT_TRUE(plain(r.listing));

    const std::string sys = read_file(dir_ / "sys.dvk");
    EXPECT_TRUE(has(sys, "'Text describing positioning system\n moored^[[31m red^G" +
                             std::string(72 - desc.size(), ' ') + "\n"))
        << sys;
    EXPECT_TRUE(plain(sys));
    EXPECT_EQ(read_file(dir_ / "sys2.dvk"), sys);
    EXPECT_EQ(count_of(r.report, "        Text : \n        moored^[[31m red^G\n"), 1) << r.report;
}

// A plot command file (device 8) named after a file that another run is
// writing (its report, by an absolute name) is refused in the words of
// every other writer, before the graphics library's fatal error ends the
// run (exit code 9); the other run's report is left as it is.
TEST_F(FolderRun, ACommandFileThatAnotherRunWritesIsRefused) {
    const SharedFolder folder;
    const fs::path& shared = folder.path();
    ASSERT_FALSE(shared.empty());
    const std::string report = (shared / "REPORT.DAT").string();
    FedRun a(dir_ / "a", "a");
    a.say("@BATCH ON\nN\n3\n" + report + "\nN\nthe run in a\nsecond line\n");
    ASSERT_TRUE(eventually([&] { return has(read_file(shared / "REPORT.DAT"), "the run in a"); }))
        << a.listing();

    FedRun b(dir_ / "b", "b");
    const int code = b.finish("@BATCH ON\n" + kStart + kReadSpread +
                              script({"PRINT/DRAW/STORE SYSTEM", "DRAW HORIZONTAL PROJECTION OF VESSEL", "A", "",
                                      "-2200 2200 -2200 2200", "N", "Y", "8", report, "N", "Return", "Terminate"}));
    EXPECT_EQ(code, 9) << b.err() << tail(b.listing());
    EXPECT_EQ(b.err(), "DORVAK: Fatal error in the graphics library - program terminates (exit code 9)\n");
    EXPECT_TRUE(has(b.listing(), " The file " + report + " is being written by another run.\n"
                                 " It is neither replaced nor renamed.\n"))
        << tail(b.listing());
    EXPECT_TRUE(has(b.listing(), " **DRAK ERROR            13\n")) << tail(b.listing());

    EXPECT_EQ(a.finish("Terminate\n"), 0) << a.err();
    EXPECT_TRUE(has(read_file(shared / "REPORT.DAT"), "the run in a"));
    EXPECT_EQ(names_in(shared), (std::vector<std::string>{"REPORT.DAT"}));
}

// Three runs in three folders share one report by its absolute name, an
// older report and an older ".bak" present.  Two wait at "Append data to
// file if it already exists ?" (one to answer Y, one N) while a third,
// answering Y, is started; then the two are released together with it.
// However they meet at the open, no report is lost: every run that ends
// normally has its report in the file or in its ".bak" (the older report
// once, in one of them), and a run refused at the open ends with 6, saying
// that the file is being written by another run, and has changed nothing:
// the older ".bak" goes only when the run that answered N ends normally.
// DORVAK_MEETING_RUNS sets the number of such sets (4 when not given).
TEST_F(FolderRun, ThreeRunsMeetingAtTheReportLoseNoReport) {
    int sets = 4;
    if (const char* n = std::getenv("DORVAK_MEETING_RUNS"); n != nullptr && std::atoi(n) > 0) sets = std::atoi(n);
    for (int k = 1; k <= sets; ++k) {
        SCOPED_TRACE(k);
        const fs::path tries = dir_ / ("set" + std::to_string(k));
        const SharedFolder folder;
        const fs::path& shared = folder.path();
        ASSERT_FALSE(shared.empty());
        const std::string report = (shared / "REPORT.DAT").string();
        const std::string older = "older report " + std::to_string(k) + "\n";
        const std::string older_bak = "older bak " + std::to_string(k) + "\n";
        write_file(shared / "REPORT.DAT", older);
        write_file(shared / "REPORT.DAT.bak", older_bak);
        FedRun yes(tries / "y", "y"), no(tries / "n", "n");
        for (FedRun* r : {&yes, &no}) {
            r->say("@BATCH ON\nN\n3\n" + report + "\n");
            ASSERT_TRUE(eventually([&] { return has(r->listing(), "Append data to file if it already exists ?"); }))
                << r->listing();
        }
        FedRun free(tries / "f", "f");
        free.say("@BATCH ON\nN\n3\n" + report + "\nY\nthe free run\nsecond line\nTerminate\n");
        yes.say("Y\nthe run answered Y\nsecond line\nTerminate\n");
        no.say("N\nthe run answered N\nsecond line\nTerminate\n");
        const std::vector<std::pair<FedRun*, std::string>> runs = {
            {&free, "the free run"}, {&yes, "the run answered Y"}, {&no, "the run answered N"}};
        std::vector<int> codes;
        for (const auto& [r, title] : runs) codes.push_back(r->finish(""));
        const std::string now = read_file(shared / "REPORT.DAT"), bak = read_file(shared / "REPORT.DAT.bak");
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& [r, title] = runs[i];
            EXPECT_TRUE(codes[i] == 0 || codes[i] == 6) << title << ": " << codes[i] << r->err();
            if (codes[i] == 6) {
                EXPECT_TRUE(has(r->listing(), " The file " + report + " is being written by another run.\n"))
                    << tail(r->listing());
            }
            if (codes[i] == 0) {
                EXPECT_TRUE(has(now, title) || has(bak, title)) << title << "'s report was lost";
            }
        }
        EXPECT_EQ(count_of(now, older) + count_of(bak, older), 1) << now << "\n.bak:\n" << bak;
        if (codes[2] != 0) {
            EXPECT_EQ(bak, older_bak) << "the run refused at the open lost the older .bak";
        } else {
            EXPECT_TRUE(has(bak, older)) << "the run that answered N kept another file than the older report";
            EXPECT_FALSE(has(now, older) || has(now, older_bak));
        }
        EXPECT_EQ(names_in(shared), (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
    }
}

}  // namespace

}  // namespace test_folder_and_file_writes
