// SYSTEM READ of the vessel's hydrodynamic data from the real WAMIT output of
// a tanker: the whole dialogue, run on a fixture of answers, with the
// listing's and the report's lines checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

class HydroRead : public WholeRun {};

TEST_F(HydroRead, TankerTransferFunctionsDriftAndARefusedMassLog) {
    const fs::path tanker = fs::path(TEST_SHARED_DIR) / "data" / "wamit" / "tanker";
    ASSERT_TRUE(fs::exists(tanker / "tanker.4")) << tanker;
    // A table in a folder whose name holds a full stop: the run log is still
    // found beside it.
    fs::create_directories(dir_ / "runs.2");
    for (const char* f : {"tanker.out", "tanker.4", "tanker.9"}) fs::copy_file(tanker / f, dir_ / "runs.2" / f);
    input("N\n6\nREPORT.DAT\nN\nHydro import\nWAMIT tanker\nREAD SYSTEM\n"
          "MOTION TRANSFER FUNCTIONS\nruns.2/tanker.4\n\n\n"
          "WAVE-DRIFT COEFFICIENTS\nruns.2/tanker.9\n\n\n"
          "MASS\nruns.2/tanker.out\n\n\nTerminate\n");
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string& lis = r.listing;
    for (const char* line : {
             " New   : runs.2/tanker.4\n",
             "  Identifier : Motion transfer functions\n",
             "        * WF-motion transfer functions\n",
             "        * Transfer functions correspond to infinite water depth\n",
             " New   : runs.2/tanker.9\n",
             "  Identifier : Drift force coeff. from WAMIT file\n",
             "        * Wave drift force coefficients\n",
             // The real log holds no structural mass matrix: refused, said why.
             "   No mass matrix found in WAMIT file\n",
             "   **r*  ERROR RETURN FROM RMAWAM  ***\n",
             "       ***** Error in routine RMASS *****\n",
             " Vessel mass and added mass coefficients have not been read\n",
             "         ***     D O R V A K    T E R M I N A T E D     ***\n",
         })
        EXPECT_NE(lis.find(line), std::string::npos) << line << lis;
    EXPECT_EQ(lis.find("is not in this build"), std::string::npos);
    EXPECT_EQ(lis.find("Could not open Wamit file"), std::string::npos);
    EXPECT_EQ(lis.find("WARNING"), std::string::npos);  // gravity 9.80665 passes
    EXPECT_EQ(lis.find("not available for"), std::string::npos);
    for (const char* line : {"        Input file:  runs.2/tanker.4\n", "        Input file:  runs.2/tanker.9\n",
                             "        * Transfer functions correspond to infinite water depth\n",
                             "        No wave-drift damping coefficients found\n"})
        EXPECT_NE(r.report.find(line), std::string::npos) << line << r.report;
}

}  // namespace
