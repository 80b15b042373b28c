// SYSTEM READ of the vessel's hydrodynamic data from the real WAMIT output of
// a tanker: the whole dialogue, run on a fixture of answers, with the
// listing's and the report's lines checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

class HydroRead : public WholeRun {};

TEST_F(HydroRead, TankerTransferFunctionsDriftAndARefusedMassLog) {
    const fs::path tanker = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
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

/// The lines of FILE, each with its line end.
std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l + "\n");
    return v;
}

const fs::path kTanker = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";

// A run log in feet and pounds (gravity 32.174): the motion import notes it
// in one line and does not pause, so the same answers as for a log in SI
// units reach the questions they were written for.  (The drift import keeps
// its warning and pause.)
TEST_F(HydroRead, GravityOfOtherUnitsIsANoteWithoutAPause) {
    fs::copy_file(kTanker / "tanker.4", dir_ / "tanker.4");
    std::string log = read_file(kTanker / "tanker.out");
    const auto p = log.find("Gravity:     9.80665");
    ASSERT_NE(p, std::string::npos);
    log.replace(p, 20, "Gravity:    32.17400");
    write_file(dir_ / "tanker.out", log);
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "@BATCH ON" : "line mode");
        input(std::string("N\n6\nREPORT.DAT\nN\nHydro import\nfeet\n") + (batch ? "@BATCH ON\n" : "") +
              "READ SYSTEM\nMOTION TRANSFER FUNCTIONS\ntanker.4\n\n\n"
              "MASS\ntanker.out\n\n\nTerminate\n");
        const Outcome r = run("-L", 120);
        ASSERT_EQ(r.code, batch ? 7 : 0) << r.err;  // the log holds no mass matrix: a batch run ends there
        const std::string& lis = r.listing;
        EXPECT_NE(lis.find("\n Note: gravitational acceleration       32.174 in file tanker.out, not in SI units\n"),
                  std::string::npos)
            << lis;
        EXPECT_EQ(lis.find("WARNING"), std::string::npos) << lis;
        EXPECT_NE(lis.find("        * WF-motion transfer functions\n"), std::string::npos) << lis;
        // The answers after the import: MASS from the run log, refused for
        // want of a mass matrix, as in a log of SI units.
        EXPECT_NE(lis.find("   No mass matrix found in WAMIT file\n"), std::string::npos) << lis;
        EXPECT_NE(lis.find(" Vessel mass and added mass coefficients have not been read\n"), std::string::npos) << lis;
        if (!batch) {
            EXPECT_NE(lis.find("         ***     D O R V A K    T E R M I N A T E D     ***\n"), std::string::npos);
        }
    }
}

// The tanker's tables with a block missing or two blocks swapped: refused,
// with the file, the line and what was expected; the menu says the item was
// not read, and a run under @BATCH ON ends as a failure (exit code 7).
TEST_F(HydroRead, TablesWithABlockMissingOrSwappedAreRefused) {
    fs::copy_file(kTanker / "tanker.out", dir_ / "tanker.out");
    fs::copy_file(kTanker / "tanker.out", dir_ / "swapped.out");
    // Without the block of 1.17 s and 40 deg (6 lines from line 253).
    auto l4 = lines_of(kTanker / "tanker.4");
    ASSERT_EQ(l4.size(), 6612u);
    l4.erase(l4.begin() + 252, l4.begin() + 258);
    std::string t4;
    for (const auto& l : l4) t4 += l;
    write_file(dir_ / "tanker.4", t4);
    // The drift blocks of 1.10 s and 20 and 60 deg (9 lines each, from lines
    // 190 and 226) swapped.
    auto l9 = lines_of(kTanker / "tanker.9");
    ASSERT_EQ(l9.size(), 9918u);
    std::swap_ranges(l9.begin() + 189, l9.begin() + 198, l9.begin() + 225);
    std::string t9;
    for (const auto& l : l9) t9 += l;
    write_file(dir_ / "swapped.9", t9);
    struct Case {
        const char* item;
        const char* file;
        std::vector<std::string> message;
        const char* not_read;
    };
    const Case cases[] = {
        {"MOTION TRANSFER FUNCTIONS", "tanker.4",
         {"     WAMIT table NOT read: line   253 of file tanker.4 does not fit the table\n"
          "     found: period 1.17000 s, heading 50.0000 deg, mode  1\n"
          "     expected: period 1.17000 s and heading 40.0000 deg (block   5 of period   3 of the table)\n"},
         " WF motion transfer functions have not been read\n"},
        {"WAVE-DRIFT COEFFICIENTS", "swapped.9",
         {"     WAMIT table NOT read: line   190 of file swapped.9 does not fit the table\n"
          "     found: period 1.10000 s, heading 60.0000 deg, mode  1\n"
          "     expected: period 1.10000 s and heading 20.0000 deg (block   3 of period   2 of the table)\n",
          "Error in reading drift force coeff. from WAMIT file"},
         " Wave drift force coefficients have not been read\n"},
    };
    for (const Case& c : cases) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (batch ? " @BATCH ON" : " line mode"));
            input(std::string("N\n6\nREPORT.DAT\nN\nHydro import\ndamaged tables\n") + (batch ? "@BATCH ON\n" : "") +
                  "READ SYSTEM\n" + c.item + "\n" + c.file + "\n\n\nReturn\nTerminate\n");
            const Outcome r = run("-L", 120);
            for (const std::string& m : c.message) EXPECT_NE(r.listing.find(m), std::string::npos) << m << r.listing;
            EXPECT_NE(r.listing.find(c.not_read), std::string::npos) << r.listing;
            if (batch) {
                EXPECT_EQ(r.code, 7);
                EXPECT_EQ(r.err, "DORVAK: Fatal error - program terminates (exit code 7)\n");
            } else {
                EXPECT_EQ(r.code, 0) << r.err;
                EXPECT_NE(r.listing.find("D O R V A K    T E R M I N A T E D"), std::string::npos) << r.listing;
            }
        }
    }
}

}  // namespace
