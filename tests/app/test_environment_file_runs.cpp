// Whole runs of a long-term simulation whose environment file cannot be used
// to its end: a record cut short, a record with a value that the environment
// dialogue refuses, and files without a record.  Each step of the run reads
// the next record, picks two of its values for the long-term store and
// empties the store into the response file, so that the response file shows
// which states were kept.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ftext.hpp"
#include "run_fixture.hpp"

namespace test_environment_file_runs {

namespace {

using namespace apptest;
using testsupport::count_of;
using testsupport::has;

std::string answers(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\n";
    return s;
}

// The run questions of a long-term simulation in 3 degrees of freedom.
const std::string kStart = answers({"Y", "3", "REPORT.DAT", "N", "long-term run", ""});

// One step: the next record of ENV.DAT (JONSWAP waves for a numeric
// record), its peak period (item 9) and current speed (item 11) picked for
// the store, and the store emptied into RES.DAT, 5 values a record, its
// identification in ID_RES.DAT.
const std::string kStep = answers({"READ ENVIRONMENT FILE", "", "Jonswap", "9", "11", "Return",
                                   "WRITE RESPONSE FILE", "", "", ""});

// The numbers of each line of TEXT.
std::vector<std::vector<double>> rows_of(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::vector<double> row;
        for (double v = 0; l >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

const char* const kReadFailed = "\n     *** Error in reading from file containing environmental data ***\n"
                                "     Program terminated in routine ** REAENV **\n";

class EnvironmentFileRun : public WholeRun {};

// Two good records, then one that the run must refuse, then a good one: the
// run ends at the third step with exit code 8, the refused record named on
// the listing, and the response file holds the states of the first two
// records only (nothing of the refused record, nor of the one after it).
TEST_F(EnvironmentFileRun, RefusedRecordEndsTheRunAndKeepsTheStatesBeforeIt) {
    const std::string head = "' time series: times, wind, Hs, Tp, wave direction, current\n"
                             " 2001 1 15 0 0  12 -90 4 10 30 0.8 45\n"
                             " 2001 1 15 3 0  15 10 4.5 11 20 0.9 50\n";
    const std::string next = " 2001 1 15 9 0  18 20 5 12 10 1.0 60\n";
    struct Case {
        const char* what;
        std::string third;
        const char* said;
    };
    const Case cases[] = {
        // Cut after its wave height: the next record's year would be its peak
        // period, its month the wave direction and its day the current speed.
        {"a record cut short", " 2001 1 15 6 0  18 20 5\n", " Peak period (s) 2001.00 lies outside 0.0 to 100.0\n"},
        {"a current the dialogue refuses", " 2001 1 15 6 0  18 20 5 12 10 13 60\n",
         " Current speed (m/s) 13.0000 lies outside 0.0 to 10.0\n"},
    };
    const fs::path base = dir_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir_ = base / std::to_string(&c - cases);
        fs::create_directories(dir_);
        write_file(dir_ / "ENV.DAT", head + c.third + next);
        input(kStart + "READ SYSTEM\n" + kStep + kStep + kStep + kStep + answers({"Return", "Terminate"}));
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 8) << r.err;
        EXPECT_EQ(r.err, "DORVAK: the environment file is malformed (exit code 8)\n");
        EXPECT_TRUE(has(r.listing, "\n Record     3 of the environment file is refused:\n" + std::string(c.said)))
            << r.listing;
        EXPECT_TRUE(r.listing.ends_with("\n              2 records read from file unit  15\n" + std::string(kReadFailed)))
            << r.listing;
        EXPECT_EQ(count_of(r.listing, " I->  SPECTRUM TYPE\n"), 3) << "the refused record is the third read";
        const auto res = rows_of(read_file(dir_ / "RES.DAT"));
        const std::vector<std::vector<double>> kept{{10.0, 0.8}, {11.0, 0.9}};
        EXPECT_EQ(res, kept) << read_file(dir_ / "RES.DAT");
        EXPECT_EQ(read_file(dir_ / "ID_RES.DAT"), "    1  " + std::string("Peak wave period (s)") + std::string(44, ' ') +
                                                     "\n    2  " + std::string("Current speed (m/s)") +
                                                     std::string(45, ' ') + "\n");
    }
}

// A keyword record with an answer that the environment dialogue refuses (a
// swell height below 0, a direction that is no number) ends the run as a
// numeric record's refused value does: exit code 8, the record named with
// the question and the answer, the states before it kept, in a batch run
// and without @BATCH alike.  (The reader's own tests refuse the other
// answers.)
TEST_F(EnvironmentFileRun, RefusedKeywordRecordEndsTheRunAndKeepsTheStatesBeforeIt) {
    const std::string first = " 2001 1 15 0 0  12 -90 4 10 30 0.8 45\n";
    const std::string next = " 2001 1 15 9 0  18 20 5 12 10 1.0 60\n";
    struct Case {
        const char* swell;  // the swell record's answers: height, period, deviation, direction
        bool batch;
        const char* said;
    };
    const Case cases[] = {
        {"-1.5 12 1 210", true, " Significant swell height (m) -1.5 is not accepted\n"},
        {"1.5 12 1 nan", false, " Swell direction (deg) NAN is not accepted\n"},
    };
    // The keyword record's step: no spectrum type is asked, the five times
    // and the swell's values are offered for the store.
    const std::string keyword_step =
        answers({"READ ENVIRONMENT FILE", "Return", "Return", "WRITE RESPONSE FILE", "", "", ""});
    const fs::path base = dir_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swell);
        dir_ = base / std::to_string(&c - cases);
        fs::create_directories(dir_);
        write_file(dir_ / "ENV.DAT", first + " 2001 1 15 3 0  SW " + c.swell + "\n" + next);
        input(std::string(c.batch ? "@BATCH ON\n" : "") + kStart + "READ SYSTEM\n" + kStep + keyword_step + kStep +
              answers({"Return", "Terminate"}));
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 8) << r.err;
        EXPECT_EQ(r.err, "DORVAK: the environment file is malformed (exit code 8)\n");
        EXPECT_TRUE(has(r.listing, "\n Record     2 of the environment file is refused:\n" + std::string(c.said)))
            << r.listing;
        EXPECT_TRUE(r.listing.ends_with("\n              1 records read from file unit  15\n" + std::string(kReadFailed)))
            << r.listing;
        EXPECT_FALSE(has(r.listing, "MACRO file error")) << r.listing;
        const auto res = rows_of(read_file(dir_ / "RES.DAT"));
        const std::vector<std::vector<double>> kept{{10.0, 0.8}};
        EXPECT_EQ(res, kept) << read_file(dir_ / "RES.DAT");
    }
}

// WRITE RESPONSE FILE takes the response file's name whole, up to the 80
// characters of its question: here an absolute one of 80 in another folder.
// The identification file goes beside the response file, "ID_" before its
// own name, and no file of a cut name is made, in the run's folder or any
// other.
TEST_F(EnvironmentFileRun, LongResponseFileNamesAreTakenWhole) {
    char folder_name[] = "/tmp/dvkresponses.XXXXXX";
    ASSERT_NE(::mkdtemp(folder_name), nullptr);
    const fs::path folder = folder_name;
    const std::string own = "long_term_simulation_of_the_storm_" + std::string(80, 'x');
    const fs::path response = (folder / own.substr(0, 80 - folder.string().size() - 1 - 4)).string() + ".DAT";
    ASSERT_EQ(response.string().size(), 80u);
    const fs::path identification = folder / ("ID_" + response.filename().string());
    write_file(dir_ / "ENV.DAT", " 2001 1 15 0 0  12 -90 4 10 30 0.8 45\n");
    input(kStart + "READ SYSTEM\n" +
          answers({"READ ENVIRONMENT FILE", "", "Jonswap", "9", "11", "Return", "WRITE RESPONSE FILE",
                   response.c_str(), "", "", "Return", "Terminate"}));
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(rows_of(read_file(response)), (std::vector<std::vector<double>>{{10.0, 0.8}}));
    EXPECT_EQ(read_file(identification), "    1  " + plat::pad("Peak wave period (s)", 64) + "\n    2  " +
                                             plat::pad("Current speed (m/s)", 64) + "\n");
    // Nothing else anywhere: no file or folder of a cut name.
    const auto names = [](const fs::path& d) {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(d)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    };
    EXPECT_EQ(names(folder), (std::vector<std::string>{identification.filename().string(),
                                                        response.filename().string()}));
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"DORVAK.INP", "DORVAK.LIS", "ENV.DAT", "REPORT.DAT",
                                                      "stderr.txt", "stdout.txt"}));
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// An environment file without a record ends the run at its first reading
// as a failure (exit code 8), not as the normal end of a long-term
// simulation: nothing has been computed and nothing is stored.
TEST_F(EnvironmentFileRun, FileWithoutARecordEndsAsAFailure) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"comments only", "' time series of environmental conditions\n' (to be filled in)\n"},
    };
    const fs::path base = dir_;
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        dir_ = base / what;
        fs::create_directories(dir_);
        write_file(dir_ / "ENV.DAT", text);
        input(kStart + "READ SYSTEM\n" + kStep + answers({"Return", "Terminate"}));
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 8) << r.err;
        EXPECT_EQ(r.err, "DORVAK: the environment file holds no record (exit code 8)\n");
        EXPECT_TRUE(has(r.listing, " The environment file holds no record:\n"
                                   " the long-term simulation has nothing to compute.\n"))
            << r.listing;
        EXPECT_TRUE(r.listing.ends_with("\n              0 records read from file unit  15\n" + std::string(kReadFailed)))
            << r.listing;
        EXPECT_FALSE(has(r.listing, "D O R V A K    T E R M I N A T E D"));
        EXPECT_FALSE(fs::exists(dir_ / "RES.DAT"));
    }
}

}  // namespace

}  // namespace test_environment_file_runs
