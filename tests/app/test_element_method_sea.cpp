// Whole runs of MAXIMUM LINE TENSIONS by the element method in seas of one
// and of several directions.  The element method takes a sea of one
// direction only: a swell from another direction, a spread sea, or either
// carried over from an earlier keyword record of a long-term environment
// file makes every line fail with "Only unidir. wave allowed with FEM line
// dynamics".  Under @BATCH the run ends right after the first failure
// (exit code 7), so that its last lines name the cause; interactively every
// line is tried and the table names the failed ones.  A keyword record with
// the short-crested value 0 and a swell of height 0 gives a sea of one
// direction again, as the long-term guide says, and so does a swell that
// goes the way of a long-crested sea.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace test_element_method_sea {

namespace {

using namespace apptest;
using testsupport::count_of;
using testsupport::has;
using testsupport::lines_of;

const std::string kFatalLine = "DORVAK: Fatal error - program terminates (exit code 7)\n";
const std::string kCause = " Only unidir. wave allowed with FEM line dynamics";

// The run's start: a batch run, or an interactive one without pauses
// (@WAIT OFF); long-term simulation or not, 3 degrees of freedom, the
// mooring system and the transfer functions of the example batch job.
std::string start(bool batch, bool longterm) {
    return std::string(batch ? "@BATCH ON\n" : "@WAIT OFF\n") + (longterm ? "Y" : "N") +
           "\n3\nREPORT.DAT\nN\nelement method\nsea of one direction\n"
           "READ SYSTEM\nMOORING SYSTEM\nINFILE.DAT\nMOTION TRANSFER FUNCTIONS\nvessel.4\n";
}

// DEFINE ENVIRONMENT: a JONSWAP sea of 4 m and 10 s towards 180 degrees with
// the short-crested value N, and a swell of 2 m and 12 s towards SWELL_DIR
// (none when SWELL_DIR is empty).
std::string sea(const std::string& n, const std::string& swell_dir) {
    std::string a = "DEFINE ENVIRONMENT\n3\nJO\n4\n10\n/\n/\n/\n/\n180\n" + n + "\n";
    if (!swell_dir.empty()) a += "4\n2\n12\n/\n" + swell_dir + "\n";
    return a + "0\nN\n";
}

// MAXIMUM LINE TENSIONS of lines 1 and 7 under the WF motion by the element
// method, up to the computation; a long-term run first leaves the two pick
// menus of the static external forces.
std::string element_method(bool longterm) {
    return std::string("MOORING SYSTEM COMPUTATION\nN\n") + (longterm ? "Return\nReturn\n" : "") +
           "MAXIMUM LINE TENSIONS\nSPECIFY LINES\n1\n7\nE\nWF MOTION\nELEMENT METHOD\nN\nN\n";
}

// The listing's last lines that are not blank.
std::vector<std::string> last_lines(const std::string& listing, std::size_t n) {
    std::vector<std::string> all;
    for (const std::string& l : lines_of(listing))
        if (l.find_first_not_of(' ') != std::string::npos) all.push_back(l);
    if (all.size() > n) all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(n));
    return all;
}

class ElementMethodSea : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    }
};

struct Case {
    const char* label;
    bool longterm;
    const char* env;          // ENV.DAT of a long-term run
    std::string environment;  // the answers that set the sea
    bool one_direction;       // the element method computes
};

std::vector<Case> cases() {
    // A long-term run reads its two records: the first a keyword record with
    // a spread sea and a swell from the east (its menus: the times, the
    // JONSWAP values, direction and spreading, the swell), the second ...
    const std::string first = "READ ENVIRONMENT FILE\nENV.DAT\nReturn\nReturn\nReturn\nReturn\n";
    const char* spread_and_swell = " 2026 1 15 0 0  WAVE JO 4 10 / / / / 180 2 SWELL 2 12 1 90\n";
    static const std::string numeric = std::string(spread_and_swell) + " 2026 1 15 6 0  10 200 4.0 10.0 180 0.5 160\n";
    static const std::string reset =
        std::string(spread_and_swell) + " 2026 1 15 6 0  WAVE JO 4 10 / / / / 180 0 SWELL 0 / / /\n";
    return {
        {"SwellFromAnotherDirection", false, "", sea("0", "90"), false},
        {"SpreadSea", false, "", sea("2", ""), false},
        // ... a numeric record, which keeps the spreading and the swell ...
        {"SpreadAndSwellCarriedOverToANumericRecord", true, numeric.c_str(),
         first + "READ ENVIRONMENT FILE\n/\nJonswap\nReturn\n", false},
        // ... or a keyword record that resets both.
        {"KeywordRecordThatResetsSpreadAndSwell", true, reset.c_str(),
         first + "READ ENVIRONMENT FILE\n/\nReturn\nReturn\nReturn\nReturn\n", true},
        {"LongCrestedSeaWithoutSwell", false, "", sea("0", ""), true},
        {"SwellAlongTheWaves", false, "", sea("0", "180"), true},
    };
}

class ElementMethodSeaCase : public ElementMethodSea, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ElementMethodSeaCase, ComputesInASeaOfOneDirectionAndEndsABatchRunAtTheCauseOtherwise) {
    const Case c = cases()[GetParam()];
    if (c.longterm) write_file(dir_ / "ENV.DAT", c.env);
    // A long-term run is in SYSTEM READ after its records; the other run
    // leaves it before DEFINE ENVIRONMENT.
    const std::string before = c.longterm ? c.environment + "Return\n" : "Return\n" + c.environment;
    // After the computation: the anchor and file questions, no line stored
    // (long-term), no plots.
    const std::string after = std::string("N\nN\n") + (c.longterm ? "E\n" : "") + "N\nN\nTerminate\n";
    input(start(true, c.longterm) + before + element_method(c.longterm) + after);
    const Outcome r = run("-L", 300);
    if (c.one_direction) {
        EXPECT_EQ(r.code, 0) << r.err << r.listing;
        EXPECT_FALSE(has(r.listing, kCause));
        EXPECT_TRUE(has(r.listing, "  WF tensions calculated using element model\n"));
        EXPECT_FALSE(has(r.listing, "Computation failed"));
        EXPECT_TRUE(has(r.listing, "D O R V A K    T E R M I N A T E D"));
        return;
    }
    // The run ends at the first line, right after its messages: the cause
    // stands among the listing's last lines, no question after it is asked.
    EXPECT_EQ(r.code, 7) << r.err << r.listing;
    EXPECT_EQ(r.err, kFatalLine);
    EXPECT_EQ(count_of(r.listing, kCause + "\n"), 1) << r.listing;
    EXPECT_TRUE(has(r.listing, "WAIT --- DORVAK is computing dynamic tension for Line  1\n"));
    EXPECT_FALSE(has(r.listing, "WAIT --- DORVAK is computing dynamic tension for Line  7\n"));
    EXPECT_FALSE(has(r.listing, "Show load on anchor ?"));
    const std::vector<std::string> want{" *********** ERROR in DYNTEN ************",
                                        kCause,
                                        " ********** WARNING  4 from MAXTEN ************",
                                        " Calculation of dynamic line tension failed",
                                        " *********** ERROR  2 in DORVAK ************",
                                        " Fatal error - program terminates"};
    EXPECT_EQ(last_lines(r.listing, want.size()), want) << r.listing;
}

INSTANTIATE_TEST_SUITE_P(Seas, ElementMethodSeaCase, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) { return cases()[i.param].label; });

// Interactively every line is tried and fails alike; the table names them,
// the questions after it are asked and the run goes on to its normal end.
TEST_F(ElementMethodSea, InteractivelyEveryLineFailsAndTheRunGoesOn) {
    // After the computation: the anchor and file questions, no plots.
    input(start(false, false) + "Return\n" + sea("0", "90") + element_method(false) + "N\nN\nN\nN\nTerminate\n");
    const Outcome r = run("-L", 300);
    EXPECT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(count_of(r.listing, kCause + "\n"), 2) << r.listing;
    EXPECT_EQ(count_of(r.listing, "       **  Computation failed  **\n"), 2) << r.listing;
    EXPECT_TRUE(has(r.listing, "   1       **  Computation failed  **\n"));
    EXPECT_TRUE(has(r.listing, "   7       **  Computation failed  **\n"));
    EXPECT_TRUE(has(r.listing, "D O R V A K    T E R M I N A T E D"));
}

}  // namespace

}  // namespace test_element_method_sea
