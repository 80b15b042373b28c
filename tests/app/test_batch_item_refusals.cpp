// Batch runs that reach an answer the program refuses after its question
// took it (a line or thruster that is not there, an item that cannot be
// carried out, a device that is not there, a number beyond a count with the
// range check off), and batch runs whose computation or presentation fails
// before its questions are asked.  Under @BATCH ON either ends the run at
// once with exit code 7: a refused answer with the listing's last lines
// naming the question and the answer by its line in DORVAK.INP, a failure
// after its own message -- and in both no later answer is read by another
// question.  Each job runs on the system of tests/app/sweep/SWEEP.DAT (lines
// 1, 2, 3 and 5 with winches, three thrusters, an ATA system, a curve) or on
// the example's INFILE.DAT (lines without winches, no thrusters).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::lines_of;

struct Case {
    const char* name;
    // The answers after the start questions; the line that the run must end
    // at begins with ">" (the mark is not part of the answer).
    std::string answers;
    // A refused answer: the question the listing names.  A failure: empty.
    const char* question;
    // A failure: the text of its message in the listing.
    const char* message = "";
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

const std::string kRead = "READ SYSTEM\nMOORING SYSTEM\nSWEEP.DAT\n";
const std::string kThrusters = "THRUSTER DATA\nSWEEP.DAT\n";
const std::string kExampleRead = "READ SYSTEM\nMOORING SYSTEM\n/\nReturn\n";
const std::string kMooring = "MOORING SYSTEM COMPUTATION\nN\n";
const std::string kForces = kRead + kThrusters + "Return\n" + kMooring + "OPTIMUM FORCES IN POSITIONING SYSTEM\nY\nY\n";

const std::vector<Case> kCases = {
    // Refused answers.
    {"TensionsLineNotThere", kRead + "Return\n" + kMooring + "OPTIMUM LINE TENSIONS\n>4\n5\nTerminate\n", "Line number"},
    {"WantedLevelLineNotThere", kForces + ">4\n-1\nTerminate\n", "Give line number"},
    {"CapacityLineNotThere", kForces + "-1\n/\n>4\n/\nTerminate\n", "Line Number"},
    {"WeightOfAtaThruster", kForces + "-1\n>1\n/\nTerminate\n", "Thruster number"},
    {"TransientTensionLineNotThere",
     kRead + "MASS\nvessel.out\nCURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\nN\nReturn\n" + kMooring +
         "TRANSIENT MOTION\n1\n10\nTENSION DURING TRANSIENT\n>4\n1\nTerminate\n",
     "Line number"},
    {"RestoreWithoutBrokenLine", kRead + "Return\nMODIFY SYSTEM\nLINE DATA\n>RESTORE LINE(S)\nReturn\nReturn\nTerminate\n",
     "MODIFY LINE DATA"},
    {"DirectDataOfComputedCharacteristic",
     kRead + "Return\nMODIFY SYSTEM\nLINE CHARACTERISTICS DATA\nDIRECT INPUT DATA\n>1\nReturn\nReturn\nTerminate\n",
     "Line characteristic"},
    {"ThrusterItemWithoutThrusters", kRead + "Return\nMODIFY SYSTEM\nTHRUSTERS\n>FORCE\nReturn\nReturn\nTerminate\n",
     "MODIFY THRUSTER SYSTEM"},
    {"AtaThrusterWithoutAta",
     kRead + kThrusters + "Return\nMODIFY SYSTEM\nTHRUSTERS\n>ATA THRUSTER\nReturn\nReturn\nTerminate\n",
     "MODIFY THRUSTER SYSTEM"},
    {"ThrusterRemovedTwice",
     kRead + kThrusters + "Return\nMODIFY SYSTEM\nTHRUSTERS\nNUMBER OF THRUSTERS\n1\n3\n>3\n2\nReturn\nReturn\nTerminate\n",
     "Removal of thruster"},
    {"AtaSwitchWithoutAta", kRead + "Return\nMODIFY SYSTEM\n>ATA SYSTEM ON/OFF\nReturn\nTerminate\n", "MODIFY SYSTEM"},
    {"ItemNoLongerAvailable", kRead + "Return\nMODIFY SYSTEM\n>VESSEL MASS AND DAMPING DATA\nReturn\nTerminate\n",
     "MODIFY SYSTEM"},
    {"DampingWithoutDriftCoefficients",
     kRead + "Return\nMODIFY SYSTEM\nWAVE-DRIFT DAMPING\n>ESTIMATE\n200\nReturn\nTerminate\n", "Wave-drift damping"},
    {"TransferFunctionsNotRead",
     kRead + "Return\nPRINT/DRAW/STORE SYSTEM\n>TRANSFER FUNCTION PRINTOUT\nReturn\nTerminate\n",
     "PRINT/DRAW/STORE POSITIONING SYSTEM DATA"},
    {"CharacteristicsWithoutMooring", "PRINT/DRAW/STORE SYSTEM\n>LINE CHARACTERISTICS PRINTOUT\nN\nReturn\nTerminate\n",
     "PRINT/DRAW/STORE POSITIONING SYSTEM DATA"},
    {"CurveTypeReturn",
     kRead + "CURVE DATA\nSWEEP.DAT\nReturn\nPRINT/DRAW/STORE SYSTEM\nDISTANCE CALCULATIONS\n"
             "MINIMUM ABSOLUTE DISTANCE\n>Return\nMOORING LINE\nReturn\nTerminate\n",
     "WHAT TYPE OF CURVE ?"},
    {"LowFrequencySpecificForceIn3Dof",
     kRead + "Return\nVESSEL RESPONSE COMPUTATION\nSPECIFIC FORCE\n>LF MOTION\nWF MOTION\nSYSTEM\nTerminate\n",
     "CALCULATION OF SPECIFIC FORCE"},
    {"RemovedResponseItem", kRead + "Return\nVESSEL RESPONSE COMPUTATION\n>MAXIMUM FORCE\nSYSTEM\nTerminate\n",
     "VESSEL RESPONSE COMPUTATION"},
    {"ScreenWithoutDisplay",
     kRead + "Return\nSINGLE LINE COMPUTATION\n/\n/\nCHARACTERISTICS\n1\nN\nY\n>/\nN\nTerminate\n",
     "Plotting device (Negative value gives rotated plot)"},
    {"ElementCountBeyondLimitWithRangeOff",
     kRead + "Return\n@RANGE OFF\nMODIFY SYSTEM\nLINE CHARACTERISTICS DATA\nNUMBER OF ELEMENTS\n1\n>5000\n3\n"
             "Return\nReturn\nTerminate\n",
     "Number of elements"},
    {"SpectrumFileNotThere", "DEFINE ENVIRONMENT\n3\nNUM\n>nofile.dat\n0\nN\nTerminate\n",
     "File containing wave spectrum"},
    // Failures before the item's questions.
    {"NoOptimumForcesWithFixedLines",
     kExampleRead + kMooring + ">OPTIMUM FORCES IN POSITIONING SYSTEM\nY\nTerminate\n", "",
     "NB! No optimization possible."},
    {"NoOptimumTensionsWithFixedLines", kExampleRead + kMooring + ">OPTIMUM LINE TENSIONS\n500\nTerminate\n", "",
     "Minimum 3 lines have to be in use"},
    {"NothingToDraw",
     kRead + "Return\nPRINT/DRAW/STORE SYSTEM\nDRAW HORIZONTAL PROJECTION OF VESSEL\nE\n>NO VESSEL PLOT\n"
             "-2000 2000 -2000 2000\nN\nN\nN\nReturn\nTerminate\n",
     "", "No drawing specified"},
    {"ThrusterFileWithoutThrusters",
     kRead + "Return\nPRINT/DRAW/STORE SYSTEM\nTHRUSTER DATA TO FILE\n>thr.dvk\nSweep thrusters\nReturn\nTerminate\n", "",
     "No thrusters !"},
    {"SeaStateRefusedAtTheStaticForces",
     kRead + "WAVE-DRIFT COEFFICIENTS\nvessel.9\nReturn\nDEFINE ENVIRONMENT\n4\n1\n5\n10\n0\n0\nN\n"
             ">MOORING SYSTEM COMPUTATION\nN\nTerminate\n",
     "", "Standard deviation of the swell period must be less than its peak period"},
    {"CharacteristicNotThereOnLeaving",
     kRead + "Return\nMODIFY SYSTEM\nLINE DATA\nLINE CHARACTERISTICS NUMBER TO BE USED\nY\n2\nReturn\n>Return\n"
             "Terminate\n",
     "", "Data for this characteristics has not been read"},
    {"SpecificForceWithoutTransferFunctions",
     kRead + "Return\nVESSEL RESPONSE COMPUTATION\nSPECIFIC FORCE\nWF MOTION\n0\n0\n>0\nN\nSYSTEM\nTerminate\n", "",
     "Wave to motion transfer functions have not been read"},
    {"LineDataNotComputed",
     kRead + "Return\nSINGLE LINE COMPUTATION\n/\n/\nCOMPUTATION OF LINE DATA\n1\nDistance to anchor\n>200\nN\n"
             "Return\nTerminate\n",
     "", " m lies outside the characteristic of the line:"},
    {"AtaSystemControllingNothing",
     kRead + "AUTOMATIC THRUSTER ASSISTANCE DATA\n>ATA0.DAT\nY\nReturn\nTerminate\n", "",
     "At least one mode must be controlled by ATA system."},
};

// An ATA system whose control mask leaves every motion free.
const char* kAtaNothing =
    " AUTOMATIC THRUSTER ASSISTANCE DATA\n ATA system controlling nothing\n"
    " 100.0 0.0 0.0\n 0.0 100.0 0.0\n 0.0 0.0 1.0E5\n 1000.0 0.0 0.0\n 0.0 1000.0 0.0\n 0.0 0.0 1.0E6\n"
    " 0.0 0.0 0.0\n 0.0 0.0\n 0.0 0.0 0.0\n 0 0 0\n 1\n";

class BatchItemRefusal : public WholeRun, public ::testing::WithParamInterface<Case> {};

TEST_P(BatchItemRefusal, EndsTheRunAtTheAnswer) {
    const Case& c = GetParam();
    std::vector<std::string> lines = {"@BATCH ON", "N", "3", "REPORT.DAT", "N", "Batch refusal", c.name};
    std::size_t at_line = 0;
    std::string answer;
    for (std::string l : lines_of(c.answers)) {
        if (!l.empty() && l[0] == '>') {
            l = l.substr(1);
            at_line = lines.size() + 1;
            answer = l;
        }
        lines.push_back(l);
    }
    ASSERT_GT(at_line, 0u);
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    fs::copy_file(fs::path(TEST_SOURCE_DIR) / "sweep" / "SWEEP.DAT", dir_ / "SWEEP.DAT");
    testsupport::write_file(dir_ / "ATA0.DAT", kAtaNothing);
    input(text);
    const Outcome r = run("-L", 120);
    const std::string tail = r.listing.substr(r.listing.size() > 2000 ? r.listing.size() - 2000 : 0);
    EXPECT_EQ(r.code, 7) << r.err << tail;
    std::size_t at = std::string::npos;
    if (*c.question != '\0') {
        const std::string mark = " *** Batch run ends: the answer is not accepted for the question\n ***   " +
                                 std::string(c.question) + "\n ***   Answer (line " + std::to_string(at_line) +
                                 " of DORVAK.INP): " + answer + "\n";
        at = r.listing.rfind(mark);
        EXPECT_NE(at, std::string::npos) << "the listing does not end at line " << at_line << ":\n" << tail;
    } else {
        // The failure's message, then the run's fatal end: the answer marked
        // was read, and nothing after it.
        at = r.listing.rfind(c.message);
        EXPECT_NE(at, std::string::npos) << tail;
        EXPECT_NE(r.listing.find("Fatal error - program terminates", at == std::string::npos ? 0 : at),
                  std::string::npos)
            << tail;
        const std::string echo = " : " + answer + "\n";
        EXPECT_NE(r.listing.find(echo), std::string::npos) << "the answer at line " << at_line << " was not read\n"
                                                           << tail;
    }
    if (at != std::string::npos) {
        EXPECT_EQ(r.listing.find(" : ", at), std::string::npos) << "asked on after the end:\n" << tail;
    }
}

INSTANTIATE_TEST_SUITE_P(Items, BatchItemRefusal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
