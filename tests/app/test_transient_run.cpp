// Whole runs to the TRANSIENT MOTION item of the MOORING SYSTEM COMPUTATION
// menu: without vessel mass or current coefficients the item warns that they
// are missing and the menu is offered again; with the example's vessel data
// the time series of the motion are drawn on the device that the answer to
// "Plot on screen ?" chooses.
#include <gtest/gtest.h>

#include <string>

#include "app/appmain.hpp"
#include "run_fixture.hpp"

namespace test_transient_run {

namespace {

using namespace apptest;
using testsupport::count_of;

TEST_F(WholeRun, TransientMotionWithoutVesselMassWarns) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    input("N\n3\nREPORT.DAT\nN\ntransient run\n\n"
          "READ SYSTEM\nMOORING SYSTEM\n\n\n\n"
          "MOORING SYSTEM COMPUTATION\nN\n"
          "TRANSIENT\n\n"
          "10\n\n"
          "Terminate\n");
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string warning =
        "\n\n\n     *** WARNING ***\n     VESSEL MASS and/or CURRENT DRAG COEFFICIENTS do not exist\n"
        " Press <return> to continue     : \n";
    EXPECT_EQ(count_of(r.listing, warning), 2) << r.listing;
    EXPECT_EQ(count_of(r.listing, " I->  Select option : TRANSIENT\n"), 1);
    EXPECT_EQ(count_of(r.listing, " I->  Select option : 10\n"), 1);
    EXPECT_EQ(count_of(r.listing, "TRANSIENT MOTION is not in this build"), 0);
    EXPECT_EQ(count_of(r.listing, "D O R V A K    T E R M I N A T E D"), 1);
}

// DRAW TIME SERIES OF TRANSIENT MOTION: the answer to "Plot on screen ?"
// chooses the device offered.  Y offers the screen (72; without a display
// the plot is not drawn); N offers the plot-file device (-2190 in a fresh
// run), and the series are drawn on the device answered, a numbered plot;
// "Plot to file ?" then offers the same plot on a plot file again.
TEST_F(WholeRun, TimeSeriesGoToTheDeviceThatThePlotOnScreenAnswerOffers) {
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    input("N\n3\nREPORT.DAT\nN\ntime series\n\nREAD SYSTEM\nMOORING SYSTEM\n\n\nMASS\nvessel.out\n\n"
          "CURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\n\n\nReturn\nMOORING SYSTEM COMPUTATION\nN\n"
          "TRANSIENT\n2\n20\nTRANSIENT MOTION OF SELECTED POINT\n0 0 0\n"
          // Y: the screen offered and taken; N: the file device offered and taken; no second plot
          "DRAW TIME SERIES OF TRANSIENT MOTION\nY\n\nN\n"
          "DRAW TIME SERIES OF TRANSIENT MOTION\nN\n\nN\n"
          "Return\nReturn\nN\nTerminate\n");
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& lis = r.listing;
    const std::string screen = " Plot on screen ? (Y)                                             : ";
    const std::string device = " Plotting device (Negative value gives rotated plot)\n";
    const auto yes = lis.find(screen + "Y\n");
    ASSERT_NE(yes, std::string::npos) << lis;
    const auto no = lis.find(screen + "N\n", yes);
    ASSERT_NE(no, std::string::npos) << lis;
    // After Y: the screen offered; without a display the plot is not drawn.
    const std::string after_yes = lis.substr(yes, no - yes);
    EXPECT_NE(after_yes.find(device + "                                      (               72 ) : \n"),
              std::string::npos)
        << after_yes;
    EXPECT_NE(after_yes.find(" The screen device needs a display: the plot is not drawn\n"), std::string::npos);
    // After N: the plot-file device offered, the plot drawn in the numbered file.
    const std::string after_no = lis.substr(no);
    EXPECT_NE(after_no.find(device + "                                      (            -2190 ) : \n"),
              std::string::npos)
        << after_no;
    EXPECT_EQ(count_of(after_no, device), 1);
    EXPECT_NE(after_no.find(" Plot to file ? (N)"), std::string::npos);
    EXPECT_EQ(read_file(dir_ / "dvk021.ps").rfind("%!PS", 0), 0u);
    EXPECT_EQ(count_of(r.report, "! PLOT NO :"), 1) << r.report;
    EXPECT_FALSE(fs::exists(dir_ / "dvk022.ps"));

    // An answer that fails (under @BATCH ON) ends the run at that answer:
    // nothing is asked or drawn after it, and the listing names it.
    fs::remove(dir_ / "dvk021.ps");
    input("N\n3\nREPORT.DAT\nN\ntime series\n\nREAD SYSTEM\nMOORING SYSTEM\n\n\nMASS\nvessel.out\n\n"
          "CURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\n\n\nReturn\nMOORING SYSTEM COMPUTATION\nN\n@BATCH ON\n"
          "TRANSIENT\n2\n20\nTRANSIENT MOTION OF SELECTED POINT\n0 0 0\n"
          "DRAW TIME SERIES OF TRANSIENT MOTION\nMAYBE\nReturn\nReturn\nN\nTerminate\n");
    const Outcome b = run("-L", 300);
    EXPECT_EQ(b.code, app::EXIT_FATAL_ERROR) << b.err << b.listing;
    const auto failed = b.listing.find(screen + "MAYBE\n");
    ASSERT_NE(failed, std::string::npos) << b.listing;
    EXPECT_EQ(b.listing.find(device, failed), std::string::npos) << b.listing.substr(failed);
    EXPECT_NE(b.listing.find(" ***   Plot on screen ?\n ***   Answer (line 28 of DORVAK.INP): MAYBE\n", failed),
              std::string::npos)
        << b.listing.substr(failed);
    EXPECT_EQ(b.listing.find(" : ", failed + screen.size()), std::string::npos) << b.listing.substr(failed);
    EXPECT_FALSE(fs::exists(dir_ / "dvk021.ps"));
}

}  // namespace

}  // namespace test_transient_run
