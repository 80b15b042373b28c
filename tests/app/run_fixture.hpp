// Whole runs of the dorvak executable: each test runs it in a scratch
// directory of its own on a DORVAK.INP of its answers and reads back the
// exit code, standard output and error, the listing and the report.  The
// texts that change from run to run (dates, times, the machine facts of the
// banner) are masked before comparison.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

/// The files FILES of the fixture folder FIXTURE beside the test sources (a
/// whole run's answers and system input file) copied into DIR.
inline void copy_fixture(const fs::path& dir, const std::string& fixture,
                         std::initializer_list<const char*> files = {"DORVAK.INP", "INFILE.DAT"}) {
    for (const char* f : files) fs::copy_file(fs::path(TEST_SOURCE_DIR) / fixture / f, dir / f);
}

/// One row of a printed line profile: the distance from the fairlead, the
/// depth, the tension (kN); whether it is the anchor's row or a connection
/// of segments.
struct ProfileRow {
    double x = 0.0, depth = 0.0, tension = 0.0;
    bool anchor = false, connection = false;
};

/// The rows of the first line profile printed after AT in LISTING ("Line
/// profile for tension"), from the fairlead down to its anchor's row.
inline std::vector<ProfileRow> profile_after(const std::string& listing, std::size_t at) {
    std::vector<ProfileRow> rows;
    at = listing.find("Line profile for tension", at);
    if (at == std::string::npos) return rows;
    std::istringstream in(listing.substr(at));
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream row(text);
        ProfileRow r;
        double lateral = 0.0, angle = 0.0;
        if (!(row >> r.x >> r.depth >> lateral >> r.tension >> angle)) continue;
        r.anchor = text.find("- Anchor") != std::string::npos;
        r.connection = text.find("- Segm. connect.") != std::string::npos;
        rows.push_back(r);
        if (r.anchor) break;
    }
    return rows;
}

/// The rows of the characteristic of line LINE printed in LISTING: every
/// line after its title "LINE CHARACTERISTICS OF LINE NUMBER:" that holds
/// seven numbers and nothing else (distance, tension, horizontal tension X
/// and Y, vertical tension, suspended length, anchor tension).  None
/// without the title.
inline std::vector<std::array<double, 7>> characteristic_rows(const std::string& listing, int line = 1) {
    std::vector<std::array<double, 7>> rows;
    const std::string number = std::to_string(line);  // as I4 prints it
    const std::string title =
        "LINE CHARACTERISTICS OF LINE NUMBER:" + std::string(4 - std::min<std::size_t>(number.size(), 4), ' ') + number;
    const std::size_t at = listing.find(title);
    if (at == std::string::npos) return rows;
    std::istringstream in(listing.substr(at));
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream row(text);
        std::array<double, 7> v{};
        std::size_t k = 0;
        while (k < v.size() && row >> v[k]) ++k;
        std::string rest;
        if (k == v.size() && !(row >> rest)) rows.push_back(v);
    }
    return rows;
}

/// One row of a LINE INITIALIZING DATA table: direction (deg, from the
/// vessel's x axis), tension (kN), horizontal distance (m), anchor XG, YG (m).
struct Init {
    double dir = 0.0, tension = 0.0, distance = 0.0, xg = 0.0, yg = 0.0;
};

/// The rows of the N-th (from 0) LINE INITIALIZING DATA table of LISTING
/// (the POSITIONING SYSTEM PRINTOUT), by line.
inline std::map<int, Init> initializing(const std::string& listing, int n) {
    std::map<int, Init> rows;
    std::size_t at = 0;
    for (int k = 0; k <= n; ++k) {
        at = listing.find("LINE INITIALIZING DATA:", at + 1);
        if (at == std::string::npos) return rows;
    }
    std::istringstream in(listing.substr(at));
    std::string text;
    for (int k = 0; k < 6 && std::getline(in, text); ++k) {  // the title and the head of the table
    }
    while (std::getline(in, text)) {
        for (std::size_t p = text.find("*)"); p != std::string::npos; p = text.find("*)")) text.replace(p, 2, "  ");
        std::istringstream r(text);
        int line = 0;
        Init i;
        if (!(r >> line >> i.dir >> i.tension >> i.distance >> i.xg >> i.yg)) break;
        rows[line] = i;
    }
    return rows;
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
    /// Runs the example script SCRIPT (a path from the test's directory) on
    /// the executable with ARGS after it, in the test's directory, without
    /// a display or standard input: its exit code and what it printed (out,
    /// err).
    Outcome run_script(const std::string& script, const std::string& args = "") {
        const std::string q = "'";
        const std::string cmd = "cd " + q + dir_.string() + q + " && unset DISPLAY && HOME=" + q + dir_.string() + q +
                                " sh " + script + " " + q + DORVAK_BINARY + q + " " + args +
                                " </dev/null >script.out 2>script.err";
        const int w = std::system(cmd.c_str());
        Outcome r;
        r.code = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
        r.out = read_file(dir_ / "script.out");
        r.err = read_file(dir_ / "script.err");
        return r;
    }
    std::string expected(const std::string& name) { return read_file(fs::path(TEST_SOURCE_DIR) / "expected" / name); }
    fs::path dir_;
};

}  // namespace apptest
