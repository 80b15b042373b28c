// The SINGLE LINE COMPUTATIONS menu, driven by answer files: the jumps, the
// line selection and its warnings, the characteristic item with its plot
// questions, and the computation of line data with the winch run.
#include <gtest/gtest.h>

#include "drivers/register.hpp"
#include "graphics/kernel/kstate.hpp"

#include <array>
#include <string>
#include <vector>

#include "computations/fmmoor.hpp"
#include "files/ltssav.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "singleline/singleline.hpp"
#include "singleline_fixture.hpp"

namespace silico_test {

namespace {

using namespace sltest;
using singleline::SILICO;

const std::array<float, 6> kPos{0, 0, 0, 0, 0, 0};
// The pause after a warning.
const std::string kPause = " Press <return> to continue     : ";
// The listing is compared character for character, blank lines included, so a change to the
// program's wording has to be repeated here.
const std::string kW2 =
    "\n\n"
    "            ** WARNING **\n"
    "       The line chatacteristics table is given as direct input\n"
    "       Not possible to compute line data\n";

using Silico = DialogueRun;

// BRANCH starts at 3, a value none of the tests expects back, so a SILICO that returned without
// setting it would be noticed.
int run(const std::array<float, 6>& pos = kPos) {
    int branch = 3;
    SILICO(pos, branch);
    return branch;
}

// One line with a table given in the input (no computing needed).
void one_table_line(int il = 1) {
    add_table_char(1, il);
    add_line(il, 1);
}

// Menu numbers and menu words are both accepted, also with leading blanks. The numbers returned
// are not the ones typed: item 3 gives branch 1, and item 5 gives branch 4. The model is built
// once and serves each restarted run.
TEST_F(Silico, JumpsAndTerminateGiveTheNextBranch) {
    const std::pair<const char*, int> cases[] = {{"3", 1}, {"4", 2}, {"5", 4}, {"99", 5}, {"Terminate", 5},
                                                 {"  SYSTEM", 1}, {"VESSEL", 2}, {"MOORING", 4}};
    one_table_line();
    for (const auto& [answer, branch] : cases) {
        SCOPED_TRACE(answer);
        restart(std::string(answer) + "\n");
        EXPECT_EQ(run(), branch);
    }
    const std::string lis = listing();
    EXPECT_NE(lis.find("\n \n SINGLE LINE COMPUTATIONS                             DORVAK\n"), std::string::npos)
        << lis;
    EXPECT_NE(lis.find(" I      1 : CHARACTERISTICS ( Draw/Print )\n"
                       " I      2 : COMPUTATION OF LINE DATA ( Draw/Print line profile )\n"
                       " I      3 :   SYSTEM\n"
                       " I      4 :   VESSEL RESPONSE\n"
                       " I      5 :   MOORING SYSTEM COMPUTATION\n"
                       " I     99 : Terminate\n"),
              std::string::npos)
        << lis;
    // no default choice
    EXPECT_NE(lis.find(" I->  Select option : "), std::string::npos);
}

TEST_F(Silico, TensionsAreRefreshedAtTheVesselPositionOnEntry) {
    add_char(1, 2, chain_wire_chain());
    add_line(1, 1, 0.0f);
    add_line(2, 1, 3.1415927f);
    ASSERT_TRUE(initialise(kPos));
    MOORSYS.intact(2) = 0;
    const std::array<float, 6> moved{15.0f, 0, 0, 0, 0, 0};
    std::array<float, model::MXLIN> expected{};
    std::array<float, 6> f{};
    int istat = 0;
    computations::FMMOOR(moved, f, 6, istat, expected);
    ASSERT_EQ(istat, 0);
    // Impossible tensions, so that a value left over from the initialisation or from FMMOOR cannot
    // satisfy the checks after the run.
    MOORSYS.tens(1) = -5.0f;
    MOORSYS.tens(2) = -5.0f;
    input("99\n");
    EXPECT_EQ(run(moved), 5);
    EXPECT_EQ(MOORSYS.tens(1), expected[0]);
    EXPECT_LT(MOORSYS.tens(1), 7.9e5f);  // the vessel moved towards the anchor of line 1
    EXPECT_EQ(MOORSYS.tens(2), 0.0f);    // broken
}

TEST_F(Silico, NoLinesGivesTheWarningAndTheMenuAgain) {
    model::MOORING_PTRS.nlin = 0;
    // Items 1 and 2 each give the warning and wait for one empty answer. The menu is then shown
    // three times: on entry and after each warning.
    input("1\n\n2\n\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    const std::string w1 =
        "\n\n"
        "            ** WARNING **\n"
        "       No mooring system exists\n"
        "\n"
        "       Return to : SYSTEM READ\n"
        "              or : SYSTEM MODIFY\n" +
        kPause;
    EXPECT_EQ(count_of(lis, w1), 2) << lis;
    EXPECT_EQ(count_of(lis, "I->  SINGLE LINE COMPUTATIONS"), 3);
}

TEST_F(Silico, OneLineSystemGoesStraightToTheLine) {
    add_char(1, 2, chain_wire_chain());
    add_line(4, 1);
    ASSERT_TRUE(initialise(kPos));
    MOORSYS.intact(4) = 0;  // broken: no message in a one-line system
    // item 1: Print? no, both plots no; item 2: the menu of line data, Return
    input("1\nN\nN\nN\n2\n\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    EXPECT_EQ(lis.find("Line number"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("is broken"), std::string::npos);
    EXPECT_NE(lis.find(" Print ? (Y)"), std::string::npos);
    EXPECT_NE(lis.find(" I->  COMPUTATION OF LINE DATA\n"), std::string::npos);
}

TEST_F(Silico, OneLineSystemWithAGivenTableWarnsAtItemTwo) {
    one_table_line();
    input("2\n\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    EXPECT_NE(lis.find(kW2 + kPause), std::string::npos) << lis;
    EXPECT_EQ(lis.find("Line number"), std::string::npos);
    // The main menu also contains these words, so the search includes the spacing and the program
    // name that only the title of the line data menu has.
    EXPECT_EQ(lis.find("COMPUTATION OF LINE DATA                             DORVAK"), std::string::npos);
}

// Both lines refer to characteristic 1, whose method is the given table, so item 2 has no line to
// offer. The warning must come once, without a question for a line number.
TEST_F(Silico, EveryTableGivenWarnsWithoutAQuestion) {
    add_table_char(1, 1);
    add_line(1, 1);
    add_line(2, 1);
    input("2\n\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    EXPECT_EQ(count_of(lis, kW2 + kPause), 1) << lis;
    EXPECT_EQ(lis.find("Line number"), std::string::npos);
}

// Lines 3, 7 and 12 with a given table, the catenary and the finite-element method.
void three_methods() {
    add_table_char(1, 3);
    add_char(2, 2, chain_wire_chain());
    add_char(3, 3, {{700.0f, 8}}, 5);
    add_line(3, 1);
    add_line(7, 2, 1.0f);
    add_line(12, 3, 2.0f);
}

TEST_F(Silico, LineSelectionOffersTheFirstFittingLineAndChecksTheAnswer) {
    three_methods();
    ASSERT_TRUE(initialise(kPos));
    // item 1: 5 (no such line), 13 (out of range), 12; print without copy
    // (a pause before every 15th row), no plots; item 2: 3 (a given table:
    // warning and pause), then the offered 7, Return.
    const std::string pauses(static_cast<std::size_t>(MOORSYS.npoint(12) / 15), '\n');
    input("1\n5\n13\n12\nY\n" + pauses + "N\nN\nN\n2\n3\n\n\n\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    const std::string q3 = " Line number                          (                3 ) : ";
    const std::string q7 = " Line number                          (                7 ) : ";
    EXPECT_EQ(count_of(lis, q3), 3) << lis;
    EXPECT_NE(lis.find(q3 + "5\n\n\n     * Line  5 does not exist\n\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" Valid range of parameter  1 is (" + plat::fio::format("(G15.6)", 3.0f) + " ," +
                       plat::fio::format("(G15.6)", 12.0f) + " )"),
              std::string::npos)
        << lis;
    EXPECT_NE(lis.find("* LINE CHARACTERISTICS OF LINE NUMBER:  12 *"), std::string::npos) << lis;
    EXPECT_EQ(count_of(lis, q7), 2);
    EXPECT_NE(lis.find(q7 + "3\n" + kW2 + kPause), std::string::npos) << lis;
    EXPECT_EQ(count_of(lis, " I->  COMPUTATION OF LINE DATA\n"), 1);
}

// A broken line may still be chosen: after the message and one pause the print and plot questions
// follow as usual. Its tension is 0 from the refresh on entry.
TEST_F(Silico, BrokenLineIsAnnouncedAndTheItemGoesOn) {
    three_methods();
    ASSERT_TRUE(initialise(kPos));
    MOORSYS.intact(7) = 0;
    input("1\n7\n\nN\nN\nN\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    EXPECT_NE(lis.find("\n\n     Line  7 is broken\n\n\n" + kPause + "\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" Print ? (Y)"), std::string::npos);
    EXPECT_EQ(MOORSYS.tens(7), 0.0f);
}

TEST_F(Silico, AbandonedLineQuestionShowsTheMenuAgain) {
    three_methods();
    ASSERT_TRUE(initialise(kPos));
    dialogue::VORNSET(dialogue::vp::IBATCH, 1);  // a refused answer gives up the question
    input("1\nxyz\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    EXPECT_EQ(count_of(lis, "I->  SINGLE LINE COMPUTATIONS"), 2) << lis;
    EXPECT_EQ(lis.find("Print ?"), std::string::npos);
}

TEST_F(Silico, PlotQuestionsAreAlwaysTwoAndPlotAtMostOnceEach) {
    drivers::register_plot_drivers();
    (void)graphics::DRAK();
    // Each plot asks its device; 190 sends it to a numbered PostScript file.
    // The screen plot then pauses.
    struct Case {
        // Answers from the first plot question onwards, and the number of plots each set should
        // give. A screen plot needs an extra empty line for its pause, a file plot does not.
        const char* answers;
        int screen, file;
    } cases[] = {{"N\nN\n", 0, 0}, {"Y\n190\n\nN\n", 1, 0}, {"N\nY\n190\n", 0, 1}, {"Y\n190\n\nY\n190\n", 1, 1}};
    one_table_line();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        restart(std::string("1\nN\n") + c.answers + "99\n");
        EXPECT_EQ(run(), 5);
        const std::string lis = listing();
        EXPECT_EQ(count_of(lis, " Plot on screen ? (N)"), 1);
        EXPECT_EQ(count_of(lis, " Plot to file ? (N)"), 1);
        // The device is asked once for each plot made, so this count equals the number of plots.
        EXPECT_EQ(count_of(lis, " Plotting device (Negative value gives rotated plot)"), c.screen + c.file) << lis;
        const auto s = lis.find(" Plot on screen ? (N)"), f = lis.find(" Plot to file ? (N)");
        // Finds the first device question. Between the two plot questions it belongs to the screen
        // plot; after both it belongs to the file plot. With both plots wanted, the first one
        // found is the screen plot's.
        const auto p = lis.find(" Plotting device");
        if (c.screen == 1) {
            EXPECT_TRUE(p > s && p < f);
        } else if (c.file == 1) {
            EXPECT_GT(p, f);
        }
    }
}

TEST_F(Silico, CharacteristicPrintoutShowsTheFirstLevelOfTheTable) {
    add_char(1, 2, chain_wire_chain(), 12);
    // Has to follow add_char, which sets one level, and come before the initialisation, which
    // fills the table for both levels.
    MOORSYS.nvl(1) = 2;
    add_line(1, 1);
    ASSERT_TRUE(initialise(kPos));
    const std::string pauses(static_cast<std::size_t>(MOORSYS.npoint(1) / 15), '\n');   // before every 15th row
    input("1\nY\n" + pauses + "Y\nN\nN\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    const std::string rep = report();
    for (int i = 1; i <= 12; ++i) {
        // Rebuilds the first two columns of a row, distance in m and tension in kN. The newline in
        // front ties the match to the start of a line. The same pair from level 2 must be missing
        // from the listing.
        const std::string row =
            plat::fio::format("(3X,F8.2,F12.1)", MOORSYS.xllc(i, 1, 1), MOORSYS.tenslc(i, 1, 1) / 1000.0f);
        EXPECT_NE(lis.find("\n" + row), std::string::npos) << row;
        EXPECT_NE(rep.find("\n" + row), std::string::npos) << row;
        const std::string level2 =
            plat::fio::format("(3X,F8.2,F12.1)", MOORSYS.xllc(i, 2, 1), MOORSYS.tenslc(i, 2, 1) / 1000.0f);
        EXPECT_EQ(lis.find(level2), std::string::npos);
    }
    EXPECT_EQ(count_of(rep, "* LINE CHARACTERISTICS OF LINE NUMBER:   1 *"), 1);
}

// ------------------------------------------------------------ line data and the winch run

// The tension of a catenary configuration of line IL at distance D, with
// the characteristic's uppermost segment lengthened by RUN.
float licon1_tension(int il, float d, float run) {
    const int ic = MOORSYS.lichar(il);
    // Segments are stored from the anchor upwards, so the last one of the characteristic is the
    // uppermost: with first segment 1 and three segments it is 1 + 3 - 1 = 3.
    const int top = MOORSYS.iseg1(ic) + MOORSYS.nseg(ic) - 1;
    const float kept = MOORSYS.sleng(top);
    // Lengthened before the line definition is taken and put back only after LICON1 returns, so
    // both work with the same length and the caller finds the table unchanged.
    MOORSYS.sleng(top) = kept + run;
    // A line of N elements has N + 1 nodes, and the node arrays must have room for all of them.
    const int n = MOORSYS.nelt(ic) + 1;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), bw(n);
    float x = d, t = 0, th = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
    int ib = 0, ierr = 0;
    const linestatics::LineDefinition line = linestatics::line_definition(il);
    linestatics::LICON1({.line = line, .ibcond = 2, .depth2 = line.tpx3, .ielmod = 0, .xnode = xn, .tnode = tn,
                         .anode = an, .botwrk = bw, .xhor = x, .ttop = t, .thtop = th, .tvtop = tv, .suslen = su,
                         .botlen = bl, .tlow = tl, .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = ierr});
    MOORSYS.sleng(top) = kept;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_GE(ierr, 0);
    return t;
}

TEST_F(Silico, WinchRunLengthensTheTopSegmentOnlyForTheComputation) {
    add_char(1, 2, chain_wire_chain());
    add_line(1, 1);
    add_line(2, 1, 3.1415927f);
    MOORSYS.xwinch(1) = 50.0f;
    ASSERT_TRUE(initialise(kPos));
    const int top = MOORSYS.iseg1(1) + 2;
    const float before = MOORSYS.sleng(top);
    input("2\n1\n2\n700\nN\nN\nN\nN\n\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    EXPECT_EQ(MOORSYS.sleng(top), before);
    const float t_run = licon1_tension(1, 700.0f, 50.0f), t_plain = licon1_tension(1, 700.0f, 0.0f);
    // Guards the comparison below: if the 50 m made less than 1 kN of difference here, the printed
    // tension would hardly tell whether the run had been used.
    ASSERT_GT(std::fabs(t_run - t_plain), 1000.0f);  // the run matters at this distance
    EXPECT_NE(lis.find("Line tension ................................. :" +
                       plat::fio::format("(F11.2)", t_run / 1000.0f) + " kN\n"),
              std::string::npos)
        << lis << t_run;
}

// The length must be put back on the error path too. The script has a single N where the
// successful run needs four, since the error cuts the questions short.
TEST_F(Silico, SegmentLengthIsRestoredWhenTheComputationFails) {
    add_char(1, 2, chain_wire_chain());
    add_line(1, 1);
    add_line(2, 1, 3.1415927f);
    MOORSYS.xwinch(1) = 50.0f;
    ASSERT_TRUE(initialise(kPos));
    const int top = MOORSYS.iseg1(1) + 2;
    const float before = MOORSYS.sleng(top);
    // a full long-term store makes the line data end with an error
    files::LTSSAV.flag = true;
    files::LTSSAV.count = files::LTS_MAXVAL;
    input("2\n1\n2\n700\nN\n\n99\n");
    EXPECT_EQ(run(), 5);
    const std::string lis = listing();
    EXPECT_NE(lis.find("*** Error in routine COLIDA ***"), std::string::npos) << lis;
    EXPECT_EQ(MOORSYS.sleng(top), before);
    // The lower two segments are checked as well, so that a restore written to the wrong segment
    // is also found.
    EXPECT_EQ(MOORSYS.sleng(MOORSYS.iseg1(1)), 300.0f);
    EXPECT_EQ(MOORSYS.sleng(MOORSYS.iseg1(1) + 1), 400.0f);
}

TEST_F(Silico, LineDataOffersTheRefreshedTensionAndDistance) {
    add_char(1, 2, chain_wire_chain());
    add_line(1, 1);
    ASSERT_TRUE(initialise(kPos));
    const std::array<float, 6> moved{-10.0f, 0, 0, 0, 0, 0};
    // Tension, the present value kept; no copy, no profile, no plots; Return; Terminate
    input("2\n1\n\nN\nN\nN\nN\n\n99\n");
    EXPECT_EQ(run(moved), 5);
    const std::string lis = listing();
    // The tension is stored in N and offered in kN. The newline directly after the colon is the
    // empty answer, which keeps the offered value; the computed line tension must then equal it.
    const std::string shown = "( " + plat::fio::format("(G15.6)", MOORSYS.tens(1) / 1000.0f) + "  ) : \n";
    EXPECT_NE(lis.find(" Tension (kN)                         " + shown), std::string::npos) << lis;
    EXPECT_NE(lis.find("Line tension ................................. :" +
                       plat::fio::format("(F11.2)", MOORSYS.tens(1) / 1000.0f) + " kN\n"),
              std::string::npos);
}

}  // namespace

namespace {

using namespace sltest;

// With first segment 1 and no segments, the uppermost would be 1 + 0 - 1 = 0, ahead of the table,
// and the winch run of 50 m would be added there. SILICO must refuse the line before it gets that
// far.
TEST_F(Silico, CharacteristicWithoutSegmentsIsRefusedWithoutTouchingTheSegmentTable) {
    add_char(1, 2, chain_wire_chain());
    add_line(1, 1);
    add_line(2, 1, 3.1415927f);
    ASSERT_TRUE(initialise(kPos));
    // line 2 gets a characteristic of its own that has lost its segments
    MOORSYS.lichar(2) = 2;
    // Any method but the given table, since method 1 would stop at the table warning and never
    // reach the check on segments.
    MOORSYS.linpty(2) = 2;
    MOORSYS.nseg(2) = 0;
    MOORSYS.iseg1(2) = 1;
    MOORSYS.xwinch(2) = 50.0f;
    std::vector<float> before;
    for (int is = 1; is <= 3; ++is) before.push_back(MOORSYS.sleng(is));
    input("2\n2\n99\n");
    int branch = 3;
    singleline::SILICO(kPos, branch);
    EXPECT_EQ(branch, 5);
    EXPECT_NE(listing().find("Line   2 has no segment data to compute"), std::string::npos);
    for (int is = 1; is <= 3; ++is) EXPECT_EQ(MOORSYS.sleng(is), before[static_cast<std::size_t>(is - 1)]);
}

}  // namespace

}  // namespace silico_test
