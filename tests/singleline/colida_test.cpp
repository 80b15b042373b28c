// COMPUTATION OF LINE DATA: the report against configurations computed
// directly and against the tabulated characteristic, the prompts and their
// ranges, the warnings, the copy in the report file, the long-term pick and
// the error exit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/curdat.hpp"
#include "files/ltssav.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "singleline/singleline.hpp"
#include "singleline_fixture.hpp"

namespace {

using namespace sltest;
using plat::fio::format;

const std::array<float, 6> kPos{0, 0, 0, 0, 0, 0};
constexpr float kPi = 3.1415927f;

using Colida = DialogueRun;

int colida(int il, float tens, float xhor) {
    using model::CURDAT;
    int ierr = 99;
    singleline::COLIDA(il, 0, model::CURDAT.CURVLP.all(), model::CURDAT.CURVLN.all(), model::CURDAT.ZLEV.all(), tens, xhor, kPos, ierr);
    return ierr;
}

// A configuration computed directly by the line's method.
struct Config {
    int ierr = 0;
    float d = 0, t = 0, h = 0, hy = 0, v = 0, ls = 0, lb = 0, ta = 0, atop = 0;
    int w = 0;
    plat::Array2<float> xn;
    plat::Array1<float> tn, an, bw;
};
Config configure(int il, int mode, float value) {
    const int ic = MOORSYS.lichar(il);
    const int n = MOORSYS.nelt(ic) + 1;
    Config c;
    c.xn.allocate(3, n);
    c.tn.allocate(n);
    c.an.allocate(n);
    c.bw.allocate(n);
    (mode == 2 ? c.d : c.t) = value;
    const linestatics::LineDefinition line = linestatics::line_definition(il);
    if (line.linpty == 2)
        linestatics::LICON1({.line = line, .ibcond = mode, .depth2 = line.tpx3, .ielmod = 0, .xnode = c.xn,
                             .tnode = c.tn, .anode = c.an, .botwrk = c.bw, .xhor = c.d, .ttop = c.t, .thtop = c.h,
                             .tvtop = c.v, .suslen = c.ls, .botlen = c.lb, .tlow = c.ta, .idefa = 0, .atop = c.atop,
                             .ibtel = c.w, .iunit = 6, .ierr = c.ierr});
    else
        linestatics::LICON2({.line = line, .ibcond = mode, .depth2 = line.tpx3, .xnode = c.xn, .tnode = c.tn,
                             .anode = c.an, .cnode = c.bw, .xhor = c.d, .ttop = c.t, .thtop = c.h, .tytop = c.hy,
                             .tvtop = c.v, .suslen = c.ls, .botlen = c.lb, .tlow = c.ta, .istart = 0, .atop = c.atop,
                             .ibtel = c.w, .iunit = 6, .ierr = c.ierr});
    return c;
}

std::string row(const std::string& label, float v, const std::string& unit) {
    return "         " + label + format("(F11.2)", v) + unit + "\n";
}

// The number at the end of the report line that starts with LABEL.
float value_of(const std::string& text, const std::string& label) {
    const auto p = text.find("         " + label);
    if (p == std::string::npos) return NAN;
    return std::stof(text.substr(p + 9 + label.size(), 11));
}

// Lines 1 (catenary, three segments) and 2 (finite elements, one segment).
void two_lines(bool fem = false) {
    add_char(1, 2, chain_wire_chain());
    add_line(1, 1);
    if (fem) {
        add_char(2, 3, {{700.0f, 10}}, 5);
        add_line(2, 2, kPi);
    }
}

TEST_F(Colida, CatenaryDistanceAgreesWithTheConfigurationAndTheTable) {
    two_lines();
    ASSERT_TRUE(initialise(kPos));
    // distance 700 m; no copy, no profile, no plots; Return
    input("2\n700\nN\nN\nN\nN\n\n");
    EXPECT_EQ(colida(1, MOORSYS.tens(1), MOORSYS.xhor(1)), 0);
    const std::string lis = listing();
    const Config c = configure(1, 2, 700.0f);
    ASSERT_EQ(c.ierr, 0);
    const int np = MOORSYS.nelt(1) + 1;
    const std::string block =
        "\n\n\n\n"
        "         * COMPUTATION OF LINE DATA (CAT - analysis) *\n"
        "         ---------------------------------------------\n"
        "\n"
        "         Line number .................................. :      1\n" +
        row("Line tension ................................. :", c.t / 1000, " kN") +
        row("Horizontal component of tension  ............. :", c.h / 1000, " kN") +
        row("Vertical component of tension ................ :", c.v / 1000, " kN") +
        row("Tension at anchor ............................ :", c.ta / 1000, " kN") +
        row("Horizontal distance to anchor ................ :", c.xn(1, 1), " m") +
        row("Length on seabed ............................. :", c.lb, " m") +
        row("Suspended length ............................. :", c.ls, " m") +
        row("Horizontal projection of suspended length..... :", c.d - c.lb, " m") +
        row("Vertical projection of suspended length....... :", 290.0f, " m") +
        row("Angle at upper end from vertical ............. :", c.an(np) * 180.0f / kPi, " deg") +
        "         Tension at connection between segments  1 and 2:" + format("(F10.2)", c.tn(7) / 1000) + " kN\n" +
        "         Tension at connection between segments  2 and 3:" + format("(F10.2)", c.tn(15) / 1000) + " kN\n";
    EXPECT_NE(lis.find(block + " \n Results to file ? (N)"), std::string::npos) << lis << block;
    EXPECT_EQ(lis.find("Accuracy"), std::string::npos);
    EXPECT_NEAR(c.xn(1, 1), 700.0f, 0.05f);
    // the table of the characteristic says the same within its interpolation
    float t = 0;
    linestatics::GET_LINESTATIC_FROM_DISTANCE(1, 700.0f, 290.0f, &t, nullptr, nullptr, nullptr);
    EXPECT_NEAR(value_of(lis, "Line tension ................................. :"), t / 1000, 0.01 * t / 1000);
    EXPECT_EQ(report(), "");
}

TEST_F(Colida, CatenaryTensionAgreesWithTheInverseLookUp) {
    two_lines();
    ASSERT_TRUE(initialise(kPos));
    input("1\n900\nN\nN\nN\nN\n\n");
    EXPECT_EQ(colida(1, MOORSYS.tens(1), MOORSYS.xhor(1)), 0);
    const std::string lis = listing();
    EXPECT_NE(lis.find(row("Line tension ................................. :", 900.0f, " kN")), std::string::npos);
    float x = 0;
    linestatics::GET_LINESTATICS_FROM_TENSION(1, 9.0e5f, 290.0f, &x, nullptr, nullptr, nullptr);
    EXPECT_NEAR(value_of(lis, "Horizontal distance to anchor ................ :"), x, 0.5f) << lis;
}

TEST_F(Colida, TensionRangeStartsAtTheTableAndTooLowTensionWarns) {
    two_lines();
    ASSERT_TRUE(initialise(kPos));
    float t0 = 0;
    linestatics::GET_LINESTATIC_FROM_DISTANCE(1, 0.0f, 290.0f, &t0, nullptr, nullptr, nullptr);
    // 1 kN is refused by the range and asked again; 900 kN is computed
    input("1\n1\n900\nN\nN\nN\nN\n\n");
    EXPECT_EQ(colida(1, MOORSYS.tens(1), MOORSYS.xhor(1)), 0);
    const std::string lis = listing();
    EXPECT_NE(lis.find(" Valid range of parameter  1 is (" + format("(G15.6)", t0 / 1000) + " ," +
                       format("(G15.6)", 100000.0f) + " )"),
              std::string::npos)
        << lis;
    EXPECT_EQ(count_of(lis, " Tension (kN) "), 2);
    EXPECT_NE(lis.find(row("Line tension ................................. :", 900.0f, " kN")), std::string::npos);
}

TEST_F(Colida, TooLowTensionWarnsAndShowsTheMenuAgain) {
    two_lines();
    ASSERT_TRUE(initialise(kPos));
    dialogue::VORNSET(dialogue::vp::IRCK, 0);  // no range check: the tension below the table is tried
    input("1\n1\n\n\n");
    EXPECT_EQ(colida(1, MOORSYS.tens(1), MOORSYS.xhor(1)), 0);
    const std::string lis = listing();
    EXPECT_NE(lis.find("\n         *** Warning from routine COLIDA ***\n"
                       "         TOO LOW TENSION, TRY TO INCREASE DISTANCE OR TENSION\n"
                       " Press <return> to continue     : \n"),
              std::string::npos)
        << lis;
    EXPECT_EQ(count_of(lis, " I->  COMPUTATION OF LINE DATA\n"), 2);
    EXPECT_EQ(lis.find("CAT - analysis"), std::string::npos);
}

TEST_F(Colida, FiniteElementReportHasItsOwnBlockAndTheAccuracyNote) {
    two_lines(true);
    linestatics::LICON2_reset();
    input("2\n600\nN\nN\nN\nN\n\n");
    EXPECT_EQ(colida(2, 8.0e5f, 650.0f), 0);
    const std::string lis = listing();
    linestatics::LICON2_reset();
    const Config c = configure(2, 2, 600.0f);
    ASSERT_EQ(c.ierr, 0);
    const std::string block =
        "         * COMPUTATION OF LINE DATA (FEM - analysis) *\n"
        "         ---------------------------------------------\n"
        "\n"
        "         Line number .................................. :      2\n" +
        row("Line tension ................................. :", c.t / 1000, " kN") +
        row("Horizontal component of tension .............. :", std::sqrt(c.h * c.h + c.hy * c.hy) / 1000, " kN") +
        row("Vertical component of tension ................ :", c.v / 1000, " kN") +
        row("Tension at anchor ............................ :", c.ta / 1000, " kN") +
        row("Horizontal distance to anchor ................ :", 600.0f, " m") +
        row("Line length from anchor to first lift off .... :", c.lb, " m**") +
        row("Suspended length from fairl. to first touchdown:", c.ls, " m**") +
        row("Vertical projection of suspended length ...... :", 290.0f - c.lb * 0.0f, " m") +
        row("Angle from vertical at upper end ............. :", c.an(11) * 180.0f / kPi, " deg") +
        "\n"
        "         ** Accuracy is within the length of the element where \n"
        "            touchdown/lift-off occurs\n";
    EXPECT_NE(lis.find(block), std::string::npos) << lis << block;
    EXPECT_EQ(lis.find("Horizontal projection"), std::string::npos);
    EXPECT_EQ(lis.find("Tension at connection"), std::string::npos);  // one segment
}

// An element-method line whose buoy lifts a hump off the seabed, beyond
// which the wire rests on the seabed again: the report gives the length on
// the seabed (both stretches) and the suspended length (the rest) under the
// words of the catenary method, not as the length to the first lift-off.
TEST_F(Colida, FiniteElementLineRestingTwiceReportsAllItsLengthOnTheSeabed) {
    add_char(1, 3, {{150.0f, 10}, {900.0f, 30, 350.0f, 7.0e8f, 0.088f}, {100.0f, 5}}, 5);
    add_line(1, 1);
    MOORSYS.ibuoy(MOORSYS.iseg1(1) + 1) = 1;
    MOORSYS.nfz(1) = 1;
    MOORSYS.ibdty(1) = 1;
    MOORSYS.zbuoy(1, 1) = 0.0f;
    MOORSYS.fbuoy(1, 1) = 8.0e4f;
    model::MOORDIM.nbuoy() = 1;
    linestatics::LICON2_reset();
    input("2\n1000\nN\nN\nN\nN\n\n");
    EXPECT_EQ(colida(1, 8.0e5f, 1000.0f), 0);
    const std::string lis = listing();
    linestatics::LICON2_reset();
    const Config c = configure(1, 2, 1000.0f);
    ASSERT_EQ(c.ierr, 0);
    ASSERT_EQ(linestatics::LICON2_contact().stretches, 2);
    EXPECT_GT(c.lb, linestatics::LICON2_contact().first);
    const std::string block = row("Horizontal distance to anchor ................ :", 1000.0f, " m") +
                              row("Length on seabed ............................. :", c.lb, " m**") +
                              row("Suspended length ............................. :", c.ls, " m**") +
                              row("Vertical projection of suspended length ...... :", 290.0f, " m");
    EXPECT_NE(lis.find(block), std::string::npos) << lis << block;
    EXPECT_EQ(lis.find("first lift off"), std::string::npos);
    EXPECT_NE(lis.find("** Accuracy is within the length of the element where"), std::string::npos);
}

TEST_F(Colida, WithoutBottomContactTheProjectionsAreTheDistanceAndTheDepth) {
    add_char(1, 2, {{800.0f, 10}}, 20, 0);
    add_line(1, 1);
    ASSERT_TRUE(initialise(kPos));
    input("2\n650\nN\nN\nN\nN\n\n");
    EXPECT_EQ(colida(1, MOORSYS.tens(1), MOORSYS.xhor(1)), 0);
    const std::string lis = listing();
    EXPECT_NE(lis.find(row("Horizontal projection of suspended length..... :", 650.0f, " m")), std::string::npos)
        << lis;
    EXPECT_NE(lis.find(row("Vertical projection of suspended length....... :", 290.0f, " m")), std::string::npos);
    EXPECT_EQ(lis.find("Tension at connection"), std::string::npos);
}

TEST_F(Colida, ResultSwitchOffStillCopiesTheReportToTheFile) {
    two_lines();
    ASSERT_TRUE(initialise(kPos));
    dialogue::VORNSET(dialogue::vp::IRESU, 0);
    // copy yes; profile printed (one pause) and copied; no plots; Return
    input("2\n700\nY\nY\n\nY\nN\nN\n\n");
    EXPECT_EQ(colida(1, MOORSYS.tens(1), MOORSYS.xhor(1)), 0);
    const std::string lis = listing();
    const std::string rep = report();
    EXPECT_EQ(lis.find("CAT - analysis"), std::string::npos) << lis;
    EXPECT_EQ(count_of(rep, "* COMPUTATION OF LINE DATA (CAT - analysis) *"), 1) << rep;
    EXPECT_EQ(count_of(rep, "Tension at connection between segments"), 2);
    // "Results to file ?" once for the report and once for the profile
    EXPECT_EQ(count_of(lis, " Results to file ? (N)"), 2);
    const auto q = lis.find(" Results to file ? (N)"), p = lis.find(" Print profile ? (N)");
    EXPECT_LT(q, p);
    EXPECT_EQ(lis.substr(q, p - q).find("Results to file", 5), std::string::npos);
    // the profile: on the screen and in the report, 17 nodes from the fairlead to the anchor
    EXPECT_EQ(count_of(lis, "Line profile for tension"), 1);
    EXPECT_EQ(count_of(rep, "Line profile for tension"), 1);
    EXPECT_EQ(count_of(rep, " - Segm. connect.\n"), 2);
    EXPECT_EQ(count_of(rep, " - Anchor\n"), 1);
}

TEST_F(Colida, DefaultsStayTheCallersValues) {
    two_lines();
    ASSERT_TRUE(initialise(kPos));
    input("2\n650\nN\nN\nN\nN\n2\n\nN\nN\nN\nN\n1\n800\nN\nN\nN\nN\n1\n\nN\nN\nN\nN\n\n");
    EXPECT_EQ(colida(1, 7.5e5f, 720.0f), 0);
    const std::string lis = listing();
    EXPECT_EQ(count_of(lis, "( " + format("(G15.6)", 720.0f) + "  ) : "), 2) << lis;
    EXPECT_EQ(count_of(lis, "( " + format("(G15.6)", 750.0f) + "  ) : "), 2);
    // the second distance computation is at the caller's distance
    const auto second = lis.find("( " + format("(G15.6)", 720.0f) + "  ) : \n");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NEAR(value_of(lis.substr(second), "Horizontal distance to anchor ................ :"), 720.0f, 0.05f);
    EXPECT_EQ(count_of(lis, row("Line tension ................................. :", 750.0f, " kN")), 1);
}

TEST_F(Colida, LongTermPickOffersTenItemsAndOnePerSegment) {
    two_lines();
    ASSERT_TRUE(initialise(kPos));
    files::LTSSAV.flag = true;
    // no copy; pick items 1 and 11, end; no profile, no plots; Return
    input("2\n700\nN\n1\n11\n0\nN\nN\nN\n\n");
    EXPECT_EQ(colida(1, MOORSYS.tens(1), MOORSYS.xhor(1)), 0);
    const std::string lis = listing();
    const Config c = configure(1, 2, 700.0f);
    ASSERT_EQ(files::LTSSAV.count, 2);
    EXPECT_EQ(files::LTSSAV.texts[0], " Line 1 TENSION, kN");
    EXPECT_FLOAT_EQ(files::LTSSAV.values[0], c.t / 1000);
    EXPECT_EQ(files::LTSSAV.texts[1], " Line 1 Seg 1 AXFCAT, kN");
    EXPECT_FLOAT_EQ(files::LTSSAV.values[1], c.tn(1) / 1000);
    for (const char* item : {" Line 1 HTENS0, kN", " Line 1 VTENS0, kN", " Line 1 TENSA0, kN", " Line 1 DIST.ANCH.",
                             " Line 1 BTM.LGTH.", " Line 1 SUSPL", " Line 1 XCHORD", " Line 1 ZCHORD",
                             " Line 1 CATANG, deg", " Line 1 Seg 3 AXFCAT, kN"})
        EXPECT_NE(lis.find(item), std::string::npos) << item;
    EXPECT_EQ(lis.find("Seg 4"), std::string::npos);
}

TEST_F(Colida, LineNumberOfThreeDigitsShowsStarsInThePickList) {
    add_char(1, 2, chain_wire_chain());
    add_line(100, 1);
    ASSERT_TRUE(initialise(kPos));
    files::LTSSAV.flag = true;
    input("2\n700\nN\n1\n0\nN\nN\nN\n\n");
    EXPECT_EQ(colida(100, MOORSYS.tens(100), MOORSYS.xhor(100)), 0);
    EXPECT_EQ(files::LTSSAV.texts[0], " Line** TENSION, kN");
    EXPECT_NE(listing().find("Line number .................................. :    100\n"), std::string::npos);
}

TEST_F(Colida, FullStoreEndsWithTheErrorExit) {
    two_lines();
    ASSERT_TRUE(initialise(kPos));
    files::LTSSAV.flag = true;
    files::LTSSAV.count = files::LTS_MAXVAL;
    input("2\n700\nN\n\n");
    EXPECT_EQ(colida(1, MOORSYS.tens(1), MOORSYS.xhor(1)), -1);
    const std::string lis = listing();
    EXPECT_NE(lis.find("ERROR 11 in COLIDA"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" Number of values to be saved is exceeded\n"), std::string::npos);
    EXPECT_NE(lis.find("\n\n         *** Error in routine COLIDA ***\n         IERR =    -1\n"
                       " Press <return> to continue     : "),
              std::string::npos)
        << lis;
    EXPECT_EQ(lis.find("Print profile ?"), std::string::npos);
}

TEST_F(Colida, LineWithoutSegmentDataIsRefused) {
    add_table_char(1, 1);
    add_line(1, 1);
    input("");
    EXPECT_EQ(colida(1, 1.0e5f, 600.0f), -1);
    EXPECT_EQ(colida(0, 1.0e5f, 600.0f), -1);
    const std::string lis = listing();
    EXPECT_EQ(count_of(lis, "has no segment data to compute"), 2) << lis;
    EXPECT_EQ(lis.find("COMPUTATION OF LINE DATA"), std::string::npos);
}

}  // namespace

namespace {

// A chain line of 700 m in 20 elements, element method, on a frictionless
// seabed sloping DEG degrees (positive: rising towards the fairlead),
// without current: the line data at 100 m (the warnings written) and the
// nodes there, and whether the line at 500 m is a state of the line.
struct Slid {
    std::string at100;
    Config c;
    bool stretched500 = false;
};
class SlidChain : public Colida {
protected:
    Slid slid_chain(float deg);
};
Slid SlidChain::slid_chain(float deg) {
    add_char(1, 3, {{700.0f, 20}}, 5);
    MOORSYS.anbot(1) = deg * kPi / 180.0f;
    MOORSYS.fric(1) = 0.0f;
    add_line(1, 1);
    Slid r;
    linestatics::LICON2_reset();
    r.c = configure(1, 2, 100.0f);
    linestatics::LICON2_reset();
    r.stretched500 = linestatics::LICON2_on_line(linestatics::line_definition(1), configure(1, 2, 500.0f).xn);
    (void)listing();
    linestatics::LICON2_reset();
    input("2\n100\nN\nN\nN\nN\n\n");
    EXPECT_EQ(colida(1, 8.0e5f, 100.0f), 0);
    r.at100 = listing();
    return r;
}

// How far the node farthest from the fairlead lies behind the anchor (m;
// negative: short of it).
float behind_anchor(const Config& c) {
    float behind = -1.0e9f;
    for (int i = 2; i <= c.xn.extent(2); ++i) behind = std::max(behind, c.xn(1, i) - c.xn(1, 1));
    return behind;
}

const std::string kPast = "The line lies folded back past its anchor";
const std::string kHeaped = "The line lies heaped up on the seabed";

// On a seabed rising towards the anchor (falling 5 degrees towards the
// fairlead) the slack chain's grounded part slides down towards the
// fairlead and lies folded on itself, every node short of the anchor
// (34.9 m at the nearest): the line data at 100 m warn that it lies heaped
// up, not that it lies folded back past its anchor.  At 500 m it is a
// state of the line.
TEST_F(SlidChain, ElementLineFoldedShortOfItsAnchorIsNotSaidToLiePastIt) {
    const Slid r = slid_chain(-5.0f);
    ASSERT_EQ(r.c.ierr, 0);
    EXPECT_FALSE(linestatics::LICON2_stretched(r.c.xn));
    EXPECT_LT(behind_anchor(r.c), -30.0f);
    EXPECT_FALSE(linestatics::LICON2_past_anchor(r.c.xn));
    EXPECT_EQ(r.at100.find(kPast), std::string::npos) << r.at100;
    EXPECT_NE(r.at100.find(kHeaped), std::string::npos) << r.at100;
    EXPECT_TRUE(r.stretched500);
}

// On the seabed rising 5 degrees towards the fairlead the slack chain slides
// down past its anchor (174 m behind it at 100 m): that warning stays.
TEST_F(SlidChain, ElementLineSlidPastItsAnchorIsSaidToLieThere) {
    const Slid r = slid_chain(5.0f);
    ASSERT_EQ(r.c.ierr, 0);
    EXPECT_GT(behind_anchor(r.c), 100.0f);
    EXPECT_TRUE(linestatics::LICON2_past_anchor(r.c.xn));
    EXPECT_NE(r.at100.find(kPast), std::string::npos) << r.at100;
    EXPECT_EQ(r.at100.find(kHeaped), std::string::npos) << r.at100;
    EXPECT_TRUE(r.stretched500);
}

}  // namespace
