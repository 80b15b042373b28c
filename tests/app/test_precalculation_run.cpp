// Whole runs of the motion transfer-function calculation: SYSTEM READ takes
// the tanker's WAMIT exciting forces (.3) with its added mass and damping,
// hydrostatics and force control file, the hand-over to VESSEL RESPONSE
// calculates the transfer functions with an element file "wam.inp" of no
// elements, and the wave-frequency motion statistics agree with those of a
// second run on WAMIT's own RAOs (.4) read directly; without the force
// control file the structural mass comes from the MASS data.  A missing element file
// fails the hand-over; RAOs read after the forces withdraw the calculation.
#include <map>
#include <string>
#include <utility>

#include "run_fixture.hpp"

namespace test_precalculation_run {

namespace {

using apptest::Outcome;
using apptest::WholeRun;
namespace fs = std::filesystem;

const fs::path TANKER = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";

// The start of a 6-degree-of-freedom run up to the SYSTEM READ menu.
const std::string kStart = "N\n6\nREPORT.DAT\nN\nTanker motions\nwhole run\nREAD SYSTEM\n";

// A unidirectional JONSWAP sea of 4 m and 10 s at 120 deg, then the WF
// motions of the vessel origin (positions), written to the report.
const std::string kSeaAndMotions =
    "DEFINE ENVIRONMENT\n3\nJO\n4\n10\n\n3.3\n\n\n120\n\n0\nN\n"
    "VESSEL RESPONSE COMPUTATION\nVESSEL MOTION\nWF MOTION\nVESSEL ORIGIN\n0\n\n\nY\n0\nTerminate\n";

class PreCalculation : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        ASSERT_TRUE(fs::exists(TANKER / "tanker.3")) << TANKER;
        for (const char* f : {"tanker.1", "tanker.3", "tanker.4", "tanker.hst", "tanker.frc", "tanker.out"})
            fs::copy_file(TANKER / f, dir_ / f);
    }
    /// The statistics of a run that reads tanker.4 itself: the reference.
    void statistics_of_the_raos(std::map<int, std::array<double, 3>>& ref);
};

/// The significant amplitude, standard deviation and zero-crossing period of
/// each degree of freedom of the report's first WF MOTION block.
std::map<int, std::array<double, 3>> statistics(const std::string& rep) {
    std::map<int, std::array<double, 3>> out;
    const auto block = rep.find("\n         * WF MOTION *\n");
    if (block == std::string::npos) return out;
    for (int dof = 1; dof <= 6; ++dof) {
        const auto p = rep.find("         " + std::to_string(dof) + ". degree of freedom:", block);
        if (p == std::string::npos) continue;
        std::array<double, 3> v{};
        int i = 0;
        for (const char* label : {"Significant amplitude ...................... :",
                                  "Standard deviation ......................... :",
                                  "Zero crossing period  ...................... :"}) {
            const auto q = rep.find(label, p);
            v[static_cast<std::size_t>(i++)] = q == std::string::npos ? -1.0 : std::stod(rep.substr(q + 46, 7));
        }
        out[dof] = v;
    }
    return out;
}

void PreCalculation::statistics_of_the_raos(std::map<int, std::array<double, 3>>& ref) {
    input(kStart + "MOTION TRANSFER FUNCTIONS\ntanker.4\n\n\n\n" + kSeaAndMotions);
    const Outcome direct = run("-L", 120);
    ASSERT_EQ(direct.code, 0) << direct.err;
    ref = statistics(direct.report);
    ASSERT_EQ(ref.size(), 6u) << direct.report;
}

TEST_F(PreCalculation, TankerMotionsFromItsWamitForcesAgreeWithItsRaos) {
    testsupport::write_file(dir_ / "wam.inp", "0 0 0\n0.0\n");
    input(kStart + "MOTION TRANSFER FUNCTIONS\ntanker.3\n\n\n" + kSeaAndMotions);
    const Outcome calc = run("-L", 120);
    ASSERT_EQ(calc.code, 0) << calc.err;
    EXPECT_NE(calc.listing.find("      10 of the 19 wave headings are taken, at a step of  2\n"), std::string::npos)
        << calc.listing;
    EXPECT_NE(calc.report.find("        * Wave exciting forces, added mass and damping\n"), std::string::npos);
    EXPECT_EQ(calc.listing.find("ERROR"), std::string::npos) << calc.listing;
    const auto got = statistics(calc.report);
    ASSERT_EQ(got.size(), 6u) << calc.report;
    std::map<int, std::array<double, 3>> ref;
    ASSERT_NO_FATAL_FAILURE(statistics_of_the_raos(ref));
    for (int dof = 1; dof <= 6; ++dof) {
        const auto& g = got.at(dof);
        const auto& r = ref.at(dof);
        EXPECT_GT(r[0], 0.1) << dof;  // every motion is clear in this oblique sea
        // Two decimals printed: the last digit and 1 %.
        EXPECT_NEAR(g[0], r[0], 0.01 + 0.01 * r[0]) << dof;
        EXPECT_NEAR(g[1], r[1], 0.01 + 0.01 * r[1]) << dof;
        EXPECT_NEAR(g[2], r[2], 0.01 + 0.01 * r[2]) << dof;
    }
}

// Without a force control file the structural mass comes from the MASS data
// (a KVETO file of the tanker's mass in the program's axes, turned back into
// WAMIT's here): surge, heave and pitch are those of the RAOs again, while
// the roll, now without the external roll damping of the force control
// file, is far larger.
TEST_F(PreCalculation, StructuralMassFromTheMassData) {
    fs::remove(dir_ / "tanker.frc");
    const double m[6][6] = {{94620210.0, 0, 0, 0, 236550525.0, 0},
                            {0, 94620210.0, 0, -236550525.0, 0, 0},
                            {0, 0, 94620210.0, 0, -371857425.30, 0},
                            {0, -236550525.0, 0, 27409620280.88, 0, 0},
                            {236550525.0, 0, -371857425.30, 0, 387080076077.14, 0},
                            {0, 0, 0, 0, 0, 417428070207.44}};
    const int s[6] = {1, -1, -1, 1, -1, -1};
    std::string kvt = "10000 tanker\n11000 Tanker structural mass\n";
    for (int i = 0; i < 6; ++i) {
        kvt += std::to_string(11101 + i);
        for (int j = 0; j < 6; ++j) kvt += " " + std::to_string(s[i] * s[j] * m[i][j]);
        kvt += "\n";
    }
    kvt += "11200 added\n";
    for (int i = 0; i < 6; ++i) kvt += std::to_string(11201 + i) + " 0 0 0 0 0 0\n";
    kvt += "12000 none\n12100 0 0\n12101 0 0 0\n12102 0 0 0\n12103 0 0 0\n";
    testsupport::write_file(dir_ / "tanker.kvt", kvt);
    testsupport::write_file(dir_ / "wam.inp", "0 0 0\n0.0\n");
    input(kStart + "MASS\ntanker.kvt\n\nMOTION TRANSFER FUNCTIONS\ntanker.3\n\n\n" + kSeaAndMotions);
    const Outcome calc = run("-L", 120);
    ASSERT_EQ(calc.code, 0) << calc.err;
    const auto got = statistics(calc.report);
    ASSERT_EQ(got.size(), 6u) << calc.report;
    std::map<int, std::array<double, 3>> ref;
    ASSERT_NO_FATAL_FAILURE(statistics_of_the_raos(ref));
    for (int dof : {1, 3, 5}) EXPECT_NEAR(got.at(dof)[1], ref.at(dof)[1], 0.01 + 0.01 * ref.at(dof)[1]) << dof;
    EXPECT_GT(got.at(4)[1], 1.5 * ref.at(4)[1]);
}

// Without the element file the hand-over fails: in batch the run ends as a
// failure, and the report shows no motions.
TEST_F(PreCalculation, MissingElementFileFailsTheHandOver) {
    // (In batch no pause takes an answer.)
    input("N\n6\nREPORT.DAT\nN\nTanker motions\nwhole run\n@BATCH ON\nREAD SYSTEM\n"
          "MOTION TRANSFER FUNCTIONS\ntanker.3\n\n" + kSeaAndMotions);
    const Outcome r = run("-L", 120);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.listing.find("Element data file wam.inp cannot be opened"), std::string::npos) << r.listing;
    EXPECT_EQ(r.report.find("* WF MOTION *"), std::string::npos);
}

// RAOs read after the forces stand: the calculation is withdrawn, so the
// missing element file is never asked for and the motions are those of the
// RAOs.
TEST_F(PreCalculation, RaosReadAfterTheForcesWithdrawTheCalculation) {
    input(kStart + "MOTION TRANSFER FUNCTIONS\ntanker.3\n\n"
                   "MOTION TRANSFER FUNCTIONS\ntanker.4\n\n\n\n" + kSeaAndMotions);
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.listing.find("wam.inp cannot be opened"), std::string::npos) << r.listing;
    EXPECT_EQ(statistics(r.report).size(), 6u) << r.report;
}

// A force file whose stem lacks the added mass and damping is refused at
// SYSTEM READ, and nothing is calculated.
TEST_F(PreCalculation, ForcesWithoutAddedMassAreRefused) {
    fs::remove(dir_ / "tanker.1");
    input("N\n6\nREPORT.DAT\nN\nTanker motions\nwhole run\n@BATCH ON\nREAD SYSTEM\n"
          "MOTION TRANSFER FUNCTIONS\ntanker.3\n\nTerminate\n");
    const Outcome r = run("-L", 60);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.listing.find("Could not open WAMIT file tanker.1"), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("Wave exciting forces have not been read"), std::string::npos) << r.listing;
}

// Neither a force control file nor mass data: no structural mass, refused.
TEST_F(PreCalculation, ForcesWithoutStructuralMassAreRefused) {
    fs::remove(dir_ / "tanker.frc");
    input("N\n6\nREPORT.DAT\nN\nTanker motions\nwhole run\n@BATCH ON\nREAD SYSTEM\n"
          "MOTION TRANSFER FUNCTIONS\ntanker.3\n\nTerminate\n");
    const Outcome r = run("-L", 60);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.listing.find("No structural mass: no mass matrix in the force control file and no mass data of 6 "
                             "degrees of freedom"),
              std::string::npos)
        << r.listing;
    EXPECT_NE(r.listing.find("Wave exciting forces have not been read"), std::string::npos);
}

}  // namespace

}  // namespace test_precalculation_run
