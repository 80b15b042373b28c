// Whole runs of MOORING SYSTEM COMPUTATION items that cannot be carried out
// as answered: an item without the data it needs, a plotting device code
// that cannot be plotted on, a vessel move out of range.  Interactively the
// item warns (a question is asked again) and the run goes on; under
// @BATCH ON the run ends as a failure, exit code 7, since the answers that
// follow were written for a result that was never computed.
#include <gtest/gtest.h>

#include <string>

#include "run_fixture.hpp"

namespace test_mooring_item_failures {

namespace {

using namespace apptest;
using testsupport::count_of;

constexpr int kFatal = 7;
const std::string kFatalLine = "DORVAK: Fatal error - program terminates (exit code 7)\n";
const std::string kStart = "N\n3\nREPORT.DAT\nN\nitem failures\n\n";

TEST_F(WholeRun, ItemsWithoutTheirDataWarnAndEndABatchRunAsAFailure) {
    struct Case {
        const char* item;
        const char* warning;
    };
    const std::string no_system =
        "\n\n\n     *** WARNING ***\n     No Mooring or Thruster System exists !\n"
        "     Return to  :       SYSTEM.READ\n                  or    SYSTEM.MODIFY\n";
    const std::string no_mass = "\n\n\n     *** WARNING ***\n     VESSEL MASS and/or CURRENT DRAG COEFFICIENTS do not exist\n";
    for (const Case c : {Case{"RESTORING FORCE/MOMENT", no_system.c_str()}, Case{"TRANSIENT MOTION", no_mass.c_str()},
                         Case{"OPTIMUM FORCES IN POSITIONING SYSTEM", no_system.c_str()}}) {
        SCOPED_TRACE(c.item);
        // Interactively: the warning, a pause, the menu again, a normal end.
        input(kStart + "MOORING SYSTEM COMPUTATION\nN\n" + c.item + "\n\nTerminate\n");
        Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(count_of(r.listing, c.warning), 1) << r.listing;
        EXPECT_EQ(count_of(r.listing, " I->  MOORING SYSTEM COMPUTATIONS\n"), 2);
        EXPECT_NE(r.listing.find("D O R V A K    T E R M I N A T E D"), std::string::npos);

        // Under @BATCH ON: the warning, then the run ends as a failure.
        input(kStart + "@BATCH ON\nMOORING SYSTEM COMPUTATION\nN\n" + c.item + "\nTerminate\n");
        r = run("-L", 120);
        EXPECT_EQ(r.code, kFatal) << r.err << r.listing;
        EXPECT_EQ(count_of(r.listing, c.warning), 1) << r.listing;
        EXPECT_EQ(count_of(r.listing, " I->  MOORING SYSTEM COMPUTATIONS\n"), 1);
        EXPECT_NE(r.listing.find(" Fatal error - program terminates"), std::string::npos);
        EXPECT_EQ(r.err, kFatalLine);
    }
}

TEST_F(WholeRun, RefusedDeviceCodeIsAskedAgainAndEndsABatchRunAsAFailure) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    const std::string restoring = "RESTORING FORCE/MOMENT\nN\n0\n10\nN\nN\nY\n7\n2190\nTerminate\n";
    const std::string device = " Plotting device (Negative value gives rotated plot)\n";
    const std::string refused = " Device code  7 cannot be plotted on; give another\n";

    // Interactively: the code is refused and the question asked again.
    input(kStart + "READ SYSTEM\nMOORING SYSTEM\n\n\n\nMOORING SYSTEM COMPUTATION\nN\n" + restoring);
    Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(count_of(r.listing, device), 2) << r.listing;
    EXPECT_EQ(count_of(r.listing, refused), 1) << r.listing;
    EXPECT_TRUE(fs::exists(dir_ / "dvk021.ps"));
    EXPECT_EQ(count_of(r.report, "! PLOT NO :"), 1);
    fs::remove(dir_ / "dvk021.ps");

    // Under @BATCH ON (no pauses): the refusal ends the run; no plot, and the
    // next answer is not read for the menu.
    input(kStart + "@BATCH ON\nREAD SYSTEM\nMOORING SYSTEM\n\n\nMOORING SYSTEM COMPUTATION\nN\n" + restoring);
    r = run("-L", 120);
    EXPECT_EQ(r.code, kFatal) << r.err << r.listing;
    EXPECT_EQ(count_of(r.listing, "\n" + device), 1) << r.listing;
    EXPECT_EQ(count_of(r.listing, refused), 1) << r.listing;
    // The listing names the question and the answer that ended the run.
    EXPECT_NE(r.listing.find(" *** Batch run ends: the answer is not accepted for the question\n"
                             " ***   Plotting device (Negative value gives rotated plot)\n"
                             " ***   Answer (line 21 of DORVAK.INP): 7\n"),
              std::string::npos)
        << r.listing;
    EXPECT_NE(r.listing.find(" Fatal error - program terminates"), std::string::npos);
    EXPECT_EQ(r.listing.find("INPUT NOT ACCEPTED"), std::string::npos) << r.listing;
    EXPECT_FALSE(fs::exists(dir_ / "dvk021.ps"));
    EXPECT_EQ(r.err, kFatalLine);
}

TEST_F(WholeRun, MoveVesselOutOfRangeIsAskedAgainAndEndsABatchRunAsAFailure) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    const std::string range_x = " ** WARNING **\n Valid range of parameter  1 is (   -10000.0     ,    10000.0     )\n";
    const std::string range_h = " ** WARNING **\n Valid range of parameter  1 is (   -3600.00     ,    3600.00     )\n";
    // Interactively: 1e38, -1e9 and 1e9 further are refused and asked again,
    // and so is a heading beyond ten turns; 120 m north, 0 east and 5 degrees
    // back are taken, the report copy made.
    input(kStart + "@RESULT 1\nREAD SYSTEM\nMOORING SYSTEM\n\n\n\nMOORING SYSTEM COMPUTATION\nN\n" +
          "MOVE VESSEL\n1e38\n-1e9\n120\nr1e9\n0\n4e5\nR-5\nN\nY\nY\nTerminate\n");
    Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(count_of(r.listing, range_x), 3) << r.listing;
    EXPECT_EQ(count_of(r.listing, range_h), 1) << r.listing;
    const auto move = r.report.find("         * MOVE VESSEL *");
    ASSERT_NE(move, std::string::npos) << r.report;
    const std::string rep = r.report.substr(move);
    EXPECT_NE(rep.find("         New Position  X1 (Northwards) .... :   120.0 m\n"
                       "                       X2 (Eastwards) ..... :     0.0 m\n"
                       "         Heading .......................... :    -5.0 deg\n"),
              std::string::npos)
        << rep;
    EXPECT_EQ(rep.find("*****"), std::string::npos) << rep;
    EXPECT_EQ(rep.find("NaN"), std::string::npos) << rep;
    EXPECT_NE(rep.find("         Vessel is moved to New Position !"), std::string::npos);

    // Under @BATCH ON the out-of-range answer ends the run: nothing is moved.
    input(kStart + "@BATCH ON\n@RESULT 1\nREAD SYSTEM\nMOORING SYSTEM\n\n\nMOORING SYSTEM COMPUTATION\nN\n" +
          "MOVE VESSEL\n1e9\n120\n0\n0\nN\nY\nY\nTerminate\n");
    r = run("-L", 120);
    EXPECT_EQ(r.code, kFatal) << r.err << r.listing;
    EXPECT_EQ(count_of(r.listing, range_x), 1) << r.listing;
    EXPECT_EQ(r.report.find("* MOVE VESSEL *"), std::string::npos) << r.report;
    EXPECT_EQ(r.err, kFatalLine);
}

// MOVE VESSEL's heading is periodic: absolute and relative turns that pass
// 360 or fall below -180 degrees land on the heading reduced into 0 to 360
// degrees, and the lines follow it: the move to 370 degrees gives the lines of
// the move to 10 degrees, and the relative turns 359 + 2 and 1 - 358 give the
// lines at 1 and 3 degrees.  Under @BATCH nothing is refused.
TEST_F(WholeRun, MoveVesselTurnsPastAFullCircleLandOnTheReducedHeading) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    const auto moved = [&](const std::string& turns) {
        input(kStart + "@BATCH ON\nREAD SYSTEM\nMOORING SYSTEM\n\n\nMOORING SYSTEM COMPUTATION\nN\n" + turns + "Terminate\n");
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 0) << r.err << r.listing;
        // The report from the last move on: the new position and its lines.
        const auto m = r.report.rfind("         * MOVE VESSEL *");
        EXPECT_NE(m, std::string::npos) << r.report;
        if (m == std::string::npos) return std::string();
        const auto p = r.report.find("         New Position  X1", m);
        return p == std::string::npos ? std::string() : r.report.substr(p);
    };
    const auto move = [](const std::string& heading) { return "MOVE VESSEL\n10\n-5\n" + heading + "\nN\nY\nY\n"; };
    const std::string at10 = moved(move("10"));
    ASSERT_NE(at10.find("         Heading .......................... :    10.0 deg\n"), std::string::npos) << at10;
    EXPECT_EQ(moved(move("370")), at10);
    EXPECT_EQ(moved(move("-350")), at10);
    EXPECT_EQ(moved(move("359") + move("r11")), at10);

    const std::string at1 = moved(move("1"));
    const std::string at3 = moved(move("3"));
    ASSERT_NE(at1, at3);
    EXPECT_EQ(moved(move("359") + move("r2")), at1);
    EXPECT_EQ(moved(move("1") + move("r-358")), at3);
    EXPECT_EQ(moved(move("-179") + move("r-180")), at1);
}

}  // namespace

}  // namespace test_mooring_item_failures
