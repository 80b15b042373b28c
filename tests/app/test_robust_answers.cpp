// Robustness of a whole run against its answer file: deterministic mutants
// of the example DORVAK.INP (lines deleted, doubled, swapped, the file cut
// short, numbers and counts replaced by huge, negative, zero or garbage
// texts, "/" and "*" answers, long lines, binary bytes, an empty file, CRLF
// line ends) are answered by the dorvak executable in line mode.  Each run
// must end within its time limit with one of the documented exit codes,
// without a sanitizer report, and leave its input files as they were.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/app/run_fixture.hpp"
#include "tests/support/test_robust.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::write_file;

constexpr int kSeconds = 20;  // time limit of one run
constexpr int kTimedOut = 124;  // exit code of timeout(1) when the limit is reached

/// The exit codes a run may end with (the table of the README).
const std::set<int> kDocumented = {0, 1, 2, 3, 4, 5, 6, 7};

struct RunResult {
    int code = -1;
    std::string err, listing;
    /// A sanitizer or the C++ runtime reported a fault on standard error.
    bool fault() const {
        robust::Outcome o;
        o.err = err;
        return o.fault_reported();
    }
    std::string describe() const {
        return "\n  exit code " + std::to_string(code) + (code == kTimedOut ? " (time limit reached)" : "") +
               "\n  stderr:\n" + err.substr(0, 4000);
    }
};

class RobustAnswers : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR); }

    /// Runs dorvak -L on ANSWERS (with the example's system input file) in an
    /// empty directory, without standard input, within the time limit.
    RunResult run(const std::string& answers) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_, ec)) fs::remove_all(e.path(), ec);
        write_file(dir_ / "DORVAK.INP", answers);
        for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
        const std::string q = "'";
        const std::string d = q + dir_.string() + q;
        const std::string cmd = "cd " + d + " && HOME=" + d + " TMPDIR=" + d + " timeout -k 5 " +
                                std::to_string(kSeconds) + " " + q + DORVAK_BINARY + q +
                                " -L </dev/null >stdout.txt 2>stderr.txt";
        const int w = std::system(cmd.c_str());
        RunResult r;
        r.code = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
        r.err = read_file(dir_ / "stderr.txt");
        r.listing = read_file(dir_ / "DORVAK.LIS");
        return r;
    }
    /// "" when the run on ANSWERS ended well: a documented exit code, no
    /// fault reported, its input files untouched.
    std::string check(const std::string& answers, const RunResult& r) {
        if (r.code == kTimedOut || !kDocumented.count(r.code) || r.fault()) return r.describe();
        if (read_file(dir_ / "DORVAK.INP") != answers) return "DORVAK.INP changed by the run" + r.describe();
        if (read_file(dir_ / "INFILE.DAT") != read_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT"))
            return "INFILE.DAT changed by the run" + r.describe();
        return "";
    }
    fs::path dir_;
};

TEST_F(RobustAnswers, TheExampleRunsToItsEnd) {
    const std::string good = read_file(fs::path(DORVAK_EXAMPLES_DIR) / "DORVAK.INP");
    const RunResult r = run(good);
    EXPECT_EQ(check(good, r), "");
    EXPECT_EQ(r.code, 0) << r.describe();
}

TEST_F(RobustAnswers, MutatedAnswerFiles) {
    const std::string good = apptest::example_interactive();
    robust::Mutator mut(5001u, {3, 6, 99, 1750});
    constexpr int kMutants = 60;
    int failures = 0, normal = 0, stopped = 0;
    std::set<int> codes;
    for (int n = 0; n < kMutants && failures < 5; ++n) {
        robust::Mutant m = mut.next(good);
        // Every other run in batch mode: a refused answer then fails the
        // question instead of asking again.
        if (n % 2 == 1) {
            m.text = "@BATCH ON\n" + m.text;
            m.what += "; batch";
        }
        const RunResult r = run(m.text);
        codes.insert(r.code);
        normal += r.code == 0;
        stopped += r.code != 0;
        const std::string problem = check(m.text, r);
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << "mutant " << n << " (" << m.what << "):" << problem << "\n  answers:\n"
                          << robust::printable(m.text, 2000);
        }
    }
    // Runs that end normally and runs that stop must both occur, or the
    // mutants miss the dialogue.
    EXPECT_GE(normal, kMutants / 20) << "runs ended normally";
    EXPECT_GE(stopped, kMutants / 20) << "runs stopped";
    std::string seen;
    for (const int c : codes) seen += " " + std::to_string(c);
    RecordProperty("exit_codes", seen);
}

// A report file named after a file the run is using is refused (exit code
// 6) without renaming or writing that file.
TEST_F(RobustAnswers, ReportNamedAfterAFileInUse) {
    for (const std::string name : {"DORVAK.INP", "DORVAK.LIS"}) {
        const std::string answers = "N\n3\n" + name + "\nN\nA run\nof a test\nTerminate\n";
        const RunResult r = run(answers);
        EXPECT_EQ(check(answers, r), "") << name;
        EXPECT_EQ(r.code, 6) << name << r.describe();
        EXPECT_FALSE(fs::exists(dir_ / (name + ".bak"))) << name;
    }
}

}  // namespace
