// Whole runs of the dorvak executable: each test runs it in a scratch
// directory of its own on a DORVAK.INP of its answers and reads back the
// exit code, standard output and error, the listing and the report.  The
// texts that change from run to run (dates, times, the machine facts of the
// banner) are masked before comparison.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/test_support.hpp"

namespace apptest {

namespace fs = std::filesystem;

using testsupport::read_file;

using testsupport::write_file;

/// TEXT with its variable fields masked: dates "DD-MMM-YYYY", times
/// "hh:mm:ss" and "hh:mm", and the banner's lines of machine facts (program
/// id, release date, access time, user, account, computer, operating system,
/// CPU id, installation) replaced by one line "<banner facts>".
inline std::string mask(const std::string& text) {
    static const std::regex date("[0-9]{2}-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-[0-9]{4}");
    static const std::regex time_s("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    static const std::regex time_m("[0-9]{2}:[0-9]{2}");
    static const std::regex facts(
        "^ *(Program id   :|Release date :|Access time  :|User id      :|Account      :|Computer         :|"
        "Impl\\. update     :|Operating system :|CPU id           :|Installation     :).*$");
    std::istringstream in(text);
    std::string line, out;
    bool in_facts = false;
    while (std::getline(in, line)) {
        if (std::regex_match(line, facts)) {
            if (!in_facts) out += "<banner facts>\n";
            in_facts = true;
            continue;
        }
        in_facts = false;
        line = std::regex_replace(line, date, "DD-MMM-YYYY");
        line = std::regex_replace(line, time_s, "hh:mm:ss");
        line = std::regex_replace(line, time_m, "hh:mm");
        out += line + "\n";
    }
    return out;
}

/// The example job's answers as an interactive run reads them: no comments,
/// no @BATCH, an empty line for each pause.  The tests that cut or edit the
/// example's answers at given places, or count its pauses, start from these.
inline std::string example_interactive() { return read_file(DORVAK_EXAMPLE_INTERACTIVE); }

/// The example's data files (system input file, vessel data) copied into DIR,
/// with the interactive answers as its DORVAK.INP.
inline void copy_example_interactive(const fs::path& dir) {
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir / f);
    write_file(dir / "DORVAK.INP", example_interactive());
}

struct Outcome {
    int code = -1;
    std::string out, err, listing, report;
};

class WholeRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    }
    /// The answers of the run, one per line.
    void input(const std::string& text) { write_file(dir_ / "DORVAK.INP", text); }
    /// Runs dorvak with ARGS in the test's directory, without standard input.
    /// With SECONDS > 0 a run that hangs is stopped after that time (exit
    /// code 124) and its files may not grow beyond 50 MB.
    /// ENV (NAME=VALUE ...) is set for the run.
    Outcome run(const std::string& args, int seconds = 0, const std::string& env = "") {
        const std::string q = "'";
        const std::string d = q + dir_.string() + q;
        const std::string limit =
            seconds > 0 ? "ulimit -f 100000 && timeout " + std::to_string(seconds) + " " : std::string();
        // The runs take place without a display, whatever the machine has.
        const std::string cmd = "cd " + d + " && unset DISPLAY && export " + env + " HOME=" + d + " TMPDIR=" + d + " && " + limit + q + DORVAK_BINARY + q +
                                " " + args + " </dev/null >stdout.txt 2>stderr.txt";
        const int w = std::system(cmd.c_str());
        Outcome r;
        r.code = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
        r.out = read_file(dir_ / "stdout.txt");
        r.err = read_file(dir_ / "stderr.txt");
        r.listing = read_file(dir_ / "DORVAK.LIS");
        r.report = read_file(dir_ / "REPORT.DAT");
        return r;
    }
    std::string expected(const std::string& name) { return read_file(fs::path(TEST_SOURCE_DIR) / "expected" / name); }
    fs::path dir_;
};

}  // namespace apptest
