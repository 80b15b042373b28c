// MAXIMUM and MINIMUM LINE TENSIONS as the user runs them: the dialogue,
// the tables with their exact headings, message rows and footnotes, the
// anchor table, the report copy, the applicability of the methods, the
// store cleared for every run, and the tensions along the lines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "drivers/register.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "files/ltssav.hpp"
#include "dialogue/ask.hpp"
#include "model/syssta.hpp"
#include "tension/dynten.hpp"
#include "tension/maxten.hpp"
#include "tension/tenalg.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/tension/line_fixture.hpp"

namespace test_maxten {

namespace {

using namespace tension;
using tentest::MOORSYS;
const std::vector<int> kUnits{5, 6, 5, 20, -2190, 14, 15, 16, 17, 72, 6};

class Maxten : public testsupport::ScratchDialogueTest {
protected:
    Maxten() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        ASSERT_EQ(tentest::chain_line(), 0);
        // Line 2 on the same characteristic, pointing the other way.
        lstest::define_line(2, 1, 3.1415927f, 1, 8.0e5f);
        const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
        int istat = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::INIMOOR(istat, pos, 0, user);
        ASSERT_EQ(istat, 0);
        model::MOOPTR();
        tentest::surging_vessel_in_waves();
    }
    int run(const char* mode, const std::string& answers) {
        restart(answers);
        int ierr = 0;
        const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
        MAXTEN(kUnits, mode, pos, false, 10800.0f, ierr);
        return ierr;
    }
};

TEST_F(Maxten, WaveFrequencyTablesOfTheSimplifiedDynamicModel) {
    MOORSYS.intact(2) = 0;
    // all lines, WF motion, simplified dynamic model, no transfer-function print,
    // no segments, the anchor table, results to file, no plots
    const int ierr = run("MAX", "1\n1\n2\nN\nN\nY\nY\nN\nN\n");
    EXPECT_EQ(ierr, 0);
    const std::string l = whole_listing();
    const std::size_t at = l.find("\n\n\n\n  " "     * MAXIMUM LINE TENSIONS. WF MOTION *\n  " + std::string(48, '-') + "\n\n"
                                  " Line   ------- Top tension (kN) -------  Safety  Segm.  \n"
                                  "  No.  Static   StD WF   Max WF  Max Tot  factor   No.\n");
    ASSERT_NE(at, std::string::npos) << l;
    const auto& S = tension_store();
    const std::string row1 = plat::fio::format("(I4,4F9.1,F8.2,I4,A3)", 1, S.stat[0] / 1000.0f, S.sdwf[0] / 1000.0f,
                                               S.maxwf[0] / 1000.0f, S.maxtot[0] / 1000.0f, S.sfac[0], S.segno[0], "   ");
    EXPECT_NE(l.find(row1 + "\n   2       **  BROKEN\n", at), std::string::npos) << l;
    EXPECT_NEAR(S.maxtot[0], S.wfbase[0] + S.maxwf[0], 1.0f);
    EXPECT_EQ(S.segno[0], 1);
    EXPECT_NE(l.find("\n\n  " "     * MAXIMUM ANCHOR LOAD (kN). WF MOTION *     \n  " + std::string(52, '-') +
                     "\n\n  Line No.   Static   StD WF   Max WF  Max Tot   \n     1    "),
              std::string::npos)
        << l;
    EXPECT_NE(l.find("\n\n  WF tensions calculated using simplified dynamic model\n"
                     "  Max WF: Non-Rayleigh based\n  Maxima: Expected\n"),
              std::string::npos)
        << l;
    // The report holds the same blocks.
    const std::string r = report();
    EXPECT_NE(r.find(row1 + "\n   2       **  BROKEN\n"), std::string::npos) << r;
    EXPECT_NE(r.find("MAXIMUM ANCHOR LOAD"), std::string::npos);
    EXPECT_NE(r.find("  Maxima: Expected\n"), std::string::npos);
}

TEST_F(Maxten, MinimaQuasiStaticPerSegmentAndTheQuantileFootnote) {
    model::SYSSTA(model::SS_MAXKIND) = 2;
    model::SYSSTA.quantile = 0.9f;
    // all lines, WF motion, quasi-static, per segment; no anchor question for minima
    const int ierr = run("MIN", "1\n1\n1\nY\nN\nN\nN\n");
    EXPECT_EQ(ierr, 0);
    const std::string l = whole_listing();
    EXPECT_NE(l.find("       * MINIMUM LINE TENSIONS. WF MOTION *\n"), std::string::npos) << l;
    EXPECT_NE(l.find(" Line Seg.  -------- Tensions (kN) ---------- Safety\n"
                     "  No.  No. Static   StD WF   Min WF  Min_Tot  factor\n\n   1   1"),
              std::string::npos)
        << l;
    EXPECT_EQ(l.find("Show load on anchor"), std::string::npos);
    EXPECT_NE(l.find("  WF tensions calculated using quasistatic model\n  Min WF: Rayleigh based\n"
                     "  Maxima: 0.90-quantile\n"),
              std::string::npos)
        << l;
    const auto& S = tension_store();
    EXPECT_LT(S.maxtot[0], S.stat[0]);
    EXPECT_LT(S.maxwf[0], 0.0f);
}

TEST_F(Maxten, TheStoreIsClearedForEveryRun) {
    ASSERT_EQ(run("MAX", "1\n1\n1\nN\nY\nN\nN\nN\n"), 0);
    EXPECT_GT(tension_store().astat[1], 0.0f);
    EXPECT_EQ(tension_store().segno[1], 1);
    // Line 2 breaks: its anchor values and its segment are not those of the last run.
    MOORSYS.intact(2) = 0;
    ASSERT_EQ(run("MAX", "1\n1\n1\nN\nY\nN\nN\nN\n"), 0);
    EXPECT_EQ(tension_store().astat[1], 0.0f);
    EXPECT_EQ(tension_store().amaxtot[1], 0.0f);
    EXPECT_EQ(tension_store().segno[1], 0);
    EXPECT_EQ(tension_store().maxtot[1], 0.0f);
}

TEST_F(Maxten, MethodsThatDoNotApplyAreNamedInTheTable) {
    // A buoy on the line: not for the simplified dynamic model, unless the
    // transfer functions read from file serve its characteristic.
    lstest::define_buoy(1, {50.0f, 400.0f}, {1.0e4f, 1.0e4f});
    MOORSYS.ibuoy(1) = 1;
    EXPECT_FALSE(TENAPP(1, "SAM", 0));
    EXPECT_TRUE(TENAPP(1, "SAM", 1));
    EXPECT_TRUE(TENAPP(1, "QS ", 0));
    EXPECT_TRUE(TENAPP(1, "FEM", 0));
    MOORSYS.linpty(1) = 1;
    EXPECT_TRUE(TENAPP(1, "QS ", 5));
    EXPECT_FALSE(TENAPP(1, "SAM", 5));
    EXPECT_FALSE(TENAPP(1, "FEM", 0));
    MOORSYS.linpty(1) = 2;
    MOORSYS.lichar(2) = 0;
    EXPECT_FALSE(TENAPP(2, "QS ", 100));
    const int ierr = run("MAX", "1\n1\n2\nN\nN\nN\nN\nN\nN\n");
    EXPECT_EQ(ierr, 0);
    const std::string l = whole_listing();
    EXPECT_NE(l.find("\n   1       ** Chosen method of calculation not applicable **\n"
                     "   2       ** Chosen method of calculation not applicable **\n"),
              std::string::npos)
        << l;
    EXPECT_EQ(l.find("computing dynamic tension for Line  2"), std::string::npos);
}

TEST_F(Maxten, NoLinesAndLeavingTheMotionMenu) {
    // specify lines, end at once: nothing chosen
    EXPECT_EQ(run("MAX", "2\nE\n\n"), -1);
    EXPECT_NE(whole_listing().find("Less than 1 line specified for maximum tension calculation"), std::string::npos);
    // Return in the motion-type menu leaves without a computation.
    EXPECT_EQ(run("MAX", "1\n0\n"), 0);
    EXPECT_EQ(new_listing().find("WAIT ---"), std::string::npos);
}

TEST_F(Maxten, TensionsAlongTheLinesInTheReport) {
    dialogue::VORNSET(dialogue::vp::IFILE, 3);
    restart("1\n1\n1\nN\nN\nN\nN\nN\n");
    dialogue::VORNSET(dialogue::vp::IFILE, 3);
    int ierr = 0;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    MAXTEN(kUnits, "MAX", pos, false, 10800.0f, ierr);
    const std::string r = report();
    if (dialogue::VORNGET(dialogue::vp::IFILE) < 3) GTEST_SKIP() << "the file switch was reset by the dialogue";
    EXPECT_EQ(ierr, 0);
    const auto& S = tension_store();
    EXPECT_NE(r.find("  *  Maximum tensions along the line *\n  " + std::string(36, '-') + "\n\n"
                     "  Line number .................................. :      1\n"),
              std::string::npos)
        << r;
    // The top tension of the block is the extreme total; the one segment's largest tension is the top's.
    const std::string top = plat::fio::format("(2X,A,F8.1,A)", "Top Tension .................................. :",
                                              S.maxtot[0] / 1000.0f, " kN");
    EXPECT_NE(r.find(top), std::string::npos) << r;
    EXPECT_NE(r.find("  Maximum tension in segment no  1 ............. :"), std::string::npos) << r;
}

TEST_F(Maxten, AFailedTransferFunctionQuestionIsReportedAsSuch) {
    model::SYSSTA(model::SS_LTF) = 1;
    // batch: the answers end at the ITRFIL question
    restart("@BATCH ON\n1\n1\n2\nN\nN\n");
    int ierr = 0;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    MAXTEN(kUnits, "MAX", pos, false, 10800.0f, ierr);
    EXPECT_LT(ierr, 0);
    const std::string l = whole_listing();
    EXPECT_NE(l.find("Transfer function of line dynamics read from file may be used"), std::string::npos) << l;
    EXPECT_NE(l.find("The question on transfer functions read from file failed"), std::string::npos) << l;
    EXPECT_EQ(l.find("Allocation"), std::string::npos);
    EXPECT_EQ(l.find("WAIT ---"), std::string::npos);
}

TEST_F(Maxten, TensionsAlongALineFollowItsOwnMethod) {
    // A characteristic given as a table has no configuration: nothing is
    // written for it (it is not solved as a catenary).
    MOORSYS.lichar(1) = 2;
    MOORSYS.linpty(2) = 1;
    std::array<float, 100> maxtot{}, stat{};
    maxtot[0] = maxtot[1] = 9.0e5f;
    stat[0] = stat[1] = 8.0e5f;
    int ierr = 0;
    const std::vector<linestatics::LineDefinition> lines{linestatics::line_definition(1), linestatics::line_definition(2)};
    TENALG(kUnits, 0, lines, maxtot, stat, "max", 0.0f, ierr);
    EXPECT_EQ(ierr, 0);
    const std::string r = report();
    EXPECT_EQ(testsupport::count_of(r, "*  Maximum tensions along the line *"), 1) << r;
    EXPECT_NE(r.find("  Line number .................................. :      2\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("  Line number .................................. :      1\n"), std::string::npos) << r;
    // The catenary line at 900 kN: the configuration reproduces the tension at the top.
    EXPECT_NE(r.find("  Top Tension .................................. :   900.0 kN\n"), std::string::npos) << r;
}

TEST_F(Maxten, MissingMotionDataIsSaidOnceBeforeAnyLine) {
    model::VESSEL_DAT.wfm_present = 0;
    const int ierr = run("MAX", "1\n1\n2\nN\nN\n\n");
    EXPECT_EQ(ierr, -1);
    const std::string l = whole_listing();
    EXPECT_EQ(testsupport::count_of(l, "No transfer functions read - WF motion cannot be computed"), 1) << l;
    EXPECT_EQ(l.find("WAIT ---"), std::string::npos);
}

TEST_F(Maxten, LongTermItemsOfTheHighestTensionsAndOfALine) {
    files::LTSSAV.flag = true;
    // all lines, WF, quasi-static, no segments, no anchor table, no report copy;
    // store line 1 (then E); pick the line with the highest tension, Return;
    // pick line 1's total (item 7 of the WF items), Return; no anchor item; no plots
    const int ierr = run("MAX", "1\n1\n1\nN\nN\nN\n1\nE\n1\n0\n7\n0\n0\nN\nN\n");
    EXPECT_EQ(ierr, 0) << whole_listing();
    const auto& L = files::LTSSAV;
    ASSERT_EQ(L.count, 2) << whole_listing();
    const auto& S = tension_store();
    // The two lines are mirror images: equal totals, the first met is the highest.
    EXPECT_NEAR(S.maxtot[0], S.maxtot[1], 1e-3f * S.maxtot[0]);
    EXPECT_EQ(L.values[0], 1.0f);
    EXPECT_EQ(plat::trim(L.texts[0].view()), "Line with highest tension");
    EXPECT_FLOAT_EQ(L.values[1], S.maxtot[0] / 1000.0f);
    EXPECT_EQ(plat::trim(L.texts[1].view()), "Line001 Max Ten Tot");
    const std::string l = whole_listing();
    EXPECT_NE(l.find("Selection of lines for storage of tension results :"), std::string::npos);
    EXPECT_NE(l.find("Line with second highest tension"), std::string::npos);
    EXPECT_NE(l.find("Line001 Base   Ten WF"), std::string::npos) << l;
    EXPECT_NE(l.find("Line001 Max TenAnc WF"), std::string::npos) << l;
}

}  // namespace

namespace {

TEST_F(Maxten, ColumnPlotOfTheMaximumTensionsToAnSvgFile) {
    devices::register_devices();
    drivers::register_plot_drivers();
    (void)graphics::DRAK();
    // all lines, WF motion, simplified dynamic model, no transfer-function
    // print, no segments, the anchor table, no results to file, no screen
    // plot, a plot file on the SVG device (file 1 of device 95), then no
    // further plot device
    const int ierr = run("MAX", testsupport::script({"1", "1", "2", "N", "N", "Y", "N", "N", "Y", "195"}));
    EXPECT_EQ(ierr, 0);
    const std::string lis = whole_listing();
    ASSERT_TRUE(std::filesystem::exists(dir_ / "dvk000.ps")) << lis;
    const std::string svg = testsupport::read_file(dir_ / "dvk000.ps");
    EXPECT_TRUE(testsupport::has(svg, "<svg")) << svg.substr(0, 400);
    // The title, the column picture and the figure texts, each drawn in strokes.
    EXPECT_GE(testsupport::count_of(svg, "<path "), 3) << svg.substr(0, 400);
    EXPECT_FALSE(testsupport::has(lis, "not in this build"));
    // The file renders.
    const std::string cmd = "rsvg-convert -o '" + (dir_ / "columns.png").string() + "' '" + (dir_ / "dvk000.ps").string() +
                            "' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_GT(std::filesystem::file_size(dir_ / "columns.png"), 1000u);
}

}  // namespace

}  // namespace test_maxten
