// Whole runs of the VESSEL RESPONSE COMPUTATION branch: its menu, the
// wave-frequency motions of the example vessel in the example batch job, and
// a motion asked for without transfer functions, interactively and in batch.
#include <string>

#include "run_fixture.hpp"

namespace {

using apptest::Outcome;
using apptest::WholeRun;
using testsupport::count_of;
namespace fs = std::filesystem;

const std::string kStart = "N\n3\nREPORT.DAT\nN\nvessel response\n\n";

TEST_F(WholeRun, VesselResponseMenuItemsAndJumps) {
    input(kStart +
          "VESSEL RESPONSE COMPUTATION\nMAXIMUM FORCE (worst combination of environment)\n  SYSTEM\n"
          "VESSEL RESPONSE COMPUTATION\n  MOORING SYSTEM COMPUTATION\nN\n  VESSEL RESPONSE COMPUTATION\nTerminate\n");
    const Outcome r = run("-L", 60);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string& lis = r.listing;
    EXPECT_NE(lis.find(" VESSEL RESPONSE COMPUTATION                          DORVAK\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" I      4 : MAXIMUM FORCE (worst combination of environment)\n"
                       " I      5 :   SYSTEM\n"
                       " I      6 :   SINGLE LINE COMPUTATION\n"
                       " I      7 :   MOORING SYSTEM COMPUTATION\n"
                       " I     99 : Terminate\n"),
              std::string::npos);
    // One line, then the menu again.
    const auto p = lis.find("\n *** Routine FORMOM is temporarily removed *** \n");
    ASSERT_NE(p, std::string::npos) << lis;
    EXPECT_NE(lis.find(" I->  VESSEL RESPONSE COMPUTATION\n", p), std::string::npos);
    EXPECT_EQ(lis.find("is not in this build"), std::string::npos);
    EXPECT_NE(lis.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
}

TEST_F(WholeRun, VesselMotionWithoutTransferFunctions) {
    const std::string motion = "VESSEL RESPONSE COMPUTATION\nVESSEL MOTION\nWF MOTION\nVESSEL ORIGIN\n0\n\n";
    const std::string report = "\n ********** WARNING 21 from MOTION ************\n"
                               " No transfer functions read - Motion calculation impossible\n";
    // Interactively the menu comes back.
    input(kStart + motion + "Terminate\n");
    Outcome r = run("-L", 60);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.listing.find(report), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("Fatal error"), std::string::npos);
    // In batch the run ends as a failure.
    input(kStart + "@BATCH ON\n" + motion + "Terminate\n");
    r = run("-L", 60);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.listing.find(report), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("Fatal error - program terminates"), std::string::npos) << r.listing;
}

TEST_F(WholeRun, ExampleVesselMotionsInTheReport) {
    for (const char* f : {"DORVAK.INP", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string& rep = r.report;
    const auto origin = rep.find("\n         * WF MOTION *\n         -------------\n");
    ASSERT_NE(origin, std::string::npos) << rep;
    for (const char* dof : {"1. degree of freedom:    SURGE     \n", "3. degree of freedom:    HEAVE     \n",
                            "5. degree of freedom:    PITCH     \n", "6. degree of freedom:    YAW       \n"})
        EXPECT_NE(rep.find(std::string("         ") + dof, origin), std::string::npos) << dof;
    EXPECT_NE(rep.find("         Estimated maximum amplitude (  180 min. ) .. :"), std::string::npos);
    EXPECT_NE(rep.find("         Spectrum width parameter ................... : 0."), std::string::npos);
    // The transformed motion: header, point and direction, one component.
    EXPECT_NE(rep.find("         # TRANSFORMED MOTION #\n         ----------------------\n\n"
                       "         Specified point : X1 =  50.00 m       (vessel long. axis)\n"
                       "                           X2 =  10.00 m       (vessel transv. axis)\n"
                       "                           X3 =  -5.00 m       (positive downwards)\n\n"
                       "         Specified rotation about X3 - axis :  30.00 deg.\n"
                       "         and then  rotation about X2 - axis :   0.00 deg.\n"),
              std::string::npos)
        << rep;
    EXPECT_NE(rep.find("         1. degree of freedom:   Pt&Dir     \n"), std::string::npos);
    // The heave of the vessel in a 4 m sea: a clear motion below the wave height.
    const auto heave = rep.find("3. degree of freedom:    HEAVE", origin);
    const auto sig = rep.find("Significant amplitude ...................... :", heave);
    ASSERT_NE(sig, std::string::npos);
    const double h = std::stod(rep.substr(sig + 46, 7));
    EXPECT_GT(h, 0.05);
    EXPECT_LT(h, 4.0);
    EXPECT_EQ(count_of(rep, "* WF MOTION *"), 2);
}

}  // namespace
