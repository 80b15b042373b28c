// Every way a run under @BATCH ends, as a table of whole runs: the exit
// code, the line on standard error, and the row of the README's exit-code
// table that must name that end.  "@BATCH 2" is @BATCH ON (the command takes
// ON and OFF), so its run ends as every batch run whose answers ran out.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::has;

const std::string kStart = "N\n6\nREPORT.DAT\nN\nbatch ending\n\n";
const std::string kReadSystem = "READ SYSTEM\nMOORING SYSTEM\n\n\nReturn\n";
const char* const kFatal = "DORVAK: Fatal error - program terminates (exit code 7)\n";
const char* const kReport = "DORVAK: Failed to open report file - program terminates (exit code 6)\n";

struct Ending {
    const char* label;
    std::string answers;  // DORVAK.INP; nullopt-like "<none>": no answers file
    int code;
    const char* err;      // the whole standard error; nullptr: not checked
    const char* readme;   // words of the README's row for CODE
    std::function<void(const fs::path&)> setup = [](const fs::path&) {};
    // What must hold of the run's directory after the end.
    std::function<void(const fs::path&, const Outcome&)> verify = [](const fs::path&, const Outcome&) {};
};

std::vector<Ending> endings() {
    return {
        {"TerminateEndsNormally", kStart + "@BATCH ON\nTerminate\n", 0, "", "normal end: Terminate"},
        {"AnswersRunOutInABranchMenu", kStart + "@BATCH ON\n", 7, kFatal, "the answers ran out"},
        {"BatchTwoIsBatchOn", kStart + "@BATCH 2\n", 7, kFatal, "the answers ran out"},
        {"AnswersRunOutInAnOperation", kStart + kReadSystem + "@BATCH ON\nMOORING SYSTEM COMPUTATION\nMOVE VESSEL\n",
         7, kFatal, "the answers ran out"},
        {"AnswerThatFitsNoMenuItem", kStart + "@BATCH ON\nNO SUCH ITEM\nTerminate\n", 7, kFatal,
         "an answer did not fit its question"},
        {"MacroCommandThatFails", kStart + "@BATCH ON\n@DO NOSUCH\nTerminate\n", 7, kFatal,
         "a macro command failed"},
        {"FileNameRefused",
         kStart + "@BATCH ON\nPRINT/DRAW/STORE SYSTEM\nWRITE DATA TO KVETO FILE\nadir\nkv.kvt\nReturn\nTerminate\n", 7,
         kFatal, "a file name was refused", [](const fs::path& d) { fs::create_directory(d / "adir"); },
         [](const fs::path& d, const Outcome& r) {
             EXPECT_TRUE(fs::is_directory(d / "adir"));
             EXPECT_FALSE(fs::exists(d / "adir.bak"));
             EXPECT_FALSE(fs::exists(d / "kv.kvt"));
             EXPECT_TRUE(has(r.listing, " The file adir is a directory, not an ordinary file.\n")) << r.listing;
         }},
        {"InputFileNotFound", kStart + "@BATCH ON\nREAD SYSTEM\nMOORING SYSTEM\nmissing.dat\nReturn\nTerminate\n", 7,
         kFatal, "a file not found"},
        {"SystemFileWithoutLines",
         kStart + "@BATCH ON\nPRINT/DRAW/STORE SYSTEM\nMOORING SYSTEM TO FILE\nsys.dvk\nReturn\nTerminate\n", 7, kFatal,
         "MOORING SYSTEM TO FILE without lines", [](const fs::path&) {},
         [](const fs::path& d, const Outcome& r) {
             EXPECT_FALSE(fs::exists(d / "sys.dvk"));
             EXPECT_TRUE(has(r.listing, " The mooring system has no lines: no system file is written.\n")) << r.listing;
         }},
        // The element method in a spread sea: the run ends at the first line.
        {"LineTensionThatCannotBeComputed",
         kStart + "@BATCH ON\nREAD SYSTEM\nMOORING SYSTEM\n\nMOTION TRANSFER FUNCTIONS\nvessel.4\nReturn\n"
                  "DEFINE ENVIRONMENT\n3\nJO\n4\n10\n/\n/\n/\n/\n180\n2\n0\nN\nMOORING SYSTEM COMPUTATION\nN\n"
                  "MAXIMUM LINE TENSIONS\nALL LINES\nWF MOTION\nELEMENT METHOD\nN\nN\nN\nN\nE\nN\nN\nTerminate\n",
         7, kFatal, "a line tension that the element method cannot compute",
         [](const fs::path& d) {
             for (const char* f : {"vessel.out", "vessel.4"}) fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, d / f);
         },
         [](const fs::path&, const Outcome& r) {
             EXPECT_EQ(testsupport::count_of(r.listing, " Only unidir. wave allowed with FEM line dynamics\n"), 1)
                 << r.listing;
         }},
        {"AnswersRunOutAtTheReportQuestion", "@BATCH ON\nN\n3\n", 6, kReport, "has no answer left"},
        {"DegreesOfFreedomThatDoNotFit", "@BATCH ON\nN\n9\nREPORT.DAT\nN\nx\n\nTerminate\n", 6, kReport,
         "an answer that does not fit"},
        {"ReportNameRefused", "@BATCH ON\nN\n3\nDORVAK.INP\nN\nx\n\nTerminate\n", 6, kReport, "its name is refused"},
        {"SingleLineMenuWhoseAnswersRanOut", kStart + kReadSystem + "@BATCH ON\nSINGLE LINE\n", 7, kFatal,
         "the answers ran out"},
        // Questions that are asked until they get a fitting answer are not
        // asked again in a batch run: the next line was meant for the next
        // question.
        {"WindSpectrumTypeThatDoesNotFit",
         kStart + "@BATCH ON\nDEFINE ENVIRONMENT\nWind\nX\nD\n25\n\n\n\n\nReturn\nN\nTerminate\n", 7, kFatal,
         "an answer did not fit its question", [](const fs::path&) {},
         [](const fs::path&, const Outcome& r) { EXPECT_EQ(testsupport::count_of(r.listing, " *** ERROR ***"), 1) << r.listing; }},
        {"WaveSpectrumTypeThatDoesNotFit",
         kStart + "@BATCH ON\nDEFINE ENVIRONMENT\nWave\nXX\nJO\n4\n10\n\n\n\n\n\nReturn\nN\nTerminate\n", 7,
         kFatal, "an answer did not fit its question"},
        {"WaveHeightWhoseAnswersRanOut", kStart + "@BATCH ON\nDEFINE ENVIRONMENT\nWave\nPM-1\n", 7, kFatal,
         "the answers ran out"},
        {"AnswersRunOutWithoutBatch", kStart, 3, nullptr, "in a run without @BATCH"},
        {"NoAnswersFile", "<none>", 2, nullptr, "\"DORVAK.INP\" cannot be opened"},
        {"ListingThatIsADirectory", kStart + "@BATCH ON\nTerminate\n", 1, nullptr, "is never replaced",
         [](const fs::path& d) { fs::create_directory(d / "DORVAK.LIS"); },
         [](const fs::path& d, const Outcome&) {
             EXPECT_TRUE(fs::is_directory(d / "DORVAK.LIS"));
             EXPECT_FALSE(fs::exists(d / "DORVAK.LIS.bak"));
         }},
    };
}

// The rows of the README's exit-code table, by code.
std::map<int, std::string> readme_rows() {
    std::istringstream in(testsupport::read_file(fs::path(DORVAK_EXAMPLES_DIR) / ".." / "README.md"));
    static const std::regex row(R"(^\| ([0-9]+) \| (.*) \|$)");
    std::map<int, std::string> rows;
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, row)) rows[std::stoi(m[1])] = m[2];
    return rows;
}

class BatchEnding : public WholeRun, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(BatchEnding, ExitCodeAgreesWithTheReadme) {
    const Ending e = endings()[GetParam()];
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    e.setup(dir_);
    if (e.answers != "<none>") input(e.answers);
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, e.code) << r.err << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    if (e.err != nullptr) {
        EXPECT_EQ(r.err, e.err);
    }
    e.verify(dir_, r);
    const auto rows = readme_rows();
    ASSERT_EQ(rows.count(e.code), 1u) << "no README row for exit code " << e.code;
    EXPECT_TRUE(has(rows.at(e.code), e.readme)) << "README row " << e.code << ": " << rows.at(e.code);
}

// The README says what "@BATCH 2" is, beside the stop it cannot reach.
TEST(BatchEndingReadme, BatchTwoIsSaidToBeBatchOn) {
    const auto rows = readme_rows();
    ASSERT_EQ(rows.count(4), 1u);
    EXPECT_TRUE(has(rows.at(4), "@BATCH does not set")) << rows.at(4);
    EXPECT_TRUE(has(rows.at(4), "\"2\" included, means ON")) << rows.at(4);
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, BatchEnding, ::testing::Range<std::size_t>(0, endings().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) { return endings()[i.param].label; });

}  // namespace
