// The LINE DATA dialogue (MODLIN).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "test_mod_fixture.hpp"

namespace test_mod_lin {

namespace {

using testsupport::script;

using namespace modtest;
using ModLin = ModRun;

const std::array<int, 11> kUnits{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};

int run_modlin(float heading = 0.0f) {
    std::array<int, 100> a{}, b{};
    std::array<float, 100> w{};
    int ist = 0;
    MODLIN(SYSSTA(SS_MOORING), 100, 100, MOORING_PTRS.nlin, MOORSYS.iline.all(), MOORSYS.linint, MOORSYS.linrea, a, b,
           w, heading, kUnits, ist);
    return ist;
}

std::vector<int> line_list() {
    std::vector<int> v;
    for (int k = 1; k <= MOORING_PTRS.nlin; ++k) v.push_back(MOORSYS.iline(k));
    return v;
}

float deg(int il) { return MOORSYS.alfa(il) * plat::fm::rad_to_deg_f; }

TEST_F(ModLin, DeleteOneOfThree) {
    add_line(1, 1);
    add_line(3, 1);
    add_line(5, 2, 2, 45.0f);
    input(script({
        "1",  // DELETE DATA FOR LINE(S)
        "3",  // line 3
        "E",  // end of the selection
        "0",  // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(line_list(), (std::vector<int>{1, 5}));
    EXPECT_EQ(MOORSYS.iline(3), 0);
    EXPECT_EQ(MOORSYS.lichar(5), 2);
    EXPECT_NEAR(deg(5), 45.0f, 1e-4);
    EXPECT_EQ(SYSSTA(SS_MOORING), 1);
}

TEST_F(ModLin, DeletingEveryLineClearsTheMooringSwitch) {
    add_line(2, 1);
    input(script({
        "1",  // DELETE DATA FOR LINE(S)
        "2",  // the only line (a single candidate ends the selection)
        "n",  // no lines are defined; create new ones? no
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(MOORING_PTRS.nlin, 0);
    EXPECT_EQ(SYSSTA(SS_MOORING), 0);
}

TEST_F(ModLin, CopyToNewLinesKeepsTheListSorted) {
    add_line(1, 1);
    add_line(2, 3, 2, 30.0f, 700.0f);
    auto& ms = MOORSYS;
    ms.tpx1(2) = 12.0f;
    ms.xwinch(2) = 4.0f;
    ms.brklin(2) = 5.0e6f;
    ms.iwirun(2) = 0;
    ms.lcflag(2) = 1;
    ms.lcflag(7) = 1;  // a slot used by an earlier line
    input(script({
        "2",  // COPY DATA TO (NEW OR OLD) LINE(S)
        "7",  // copy to line 7
        "4",  // and to line 4
        "E",  // end of the targets
        "2",  // copy from line 2
        "0",  // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(line_list(), (std::vector<int>{1, 2, 4, 7}));
    for (const int il : {4, 7}) {
        EXPECT_EQ(ms.lichar(il), 3);
        EXPECT_EQ(ms.inilin(il), 2);
        EXPECT_EQ(ms.iwirun(il), 0);
        EXPECT_NEAR(deg(il), 30.0f, 1e-4);
        EXPECT_FLOAT_EQ(ms.tens(il), 7.0e5f);
        EXPECT_FLOAT_EQ(ms.tpx1(il), 12.0f);
        EXPECT_FLOAT_EQ(ms.xwinch(il), 4.0f);
        EXPECT_FLOAT_EQ(ms.brklin(il), 5.0e6f);
        EXPECT_EQ(ms.lcflag(il), 0) << "a copied line gets tables of its own";
    }
}

TEST_F(ModLin, DefaultLinesWhenNoneExist) {
    input(script({
        "y",  // no lines are defined; create new ones? yes
        "5",  // line 5
        "6",  // line 6
        "E",  // end of the targets
        "",   // the default data shown: continue
        "0",  // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(line_list(), (std::vector<int>{5, 6}));
    auto& ms = MOORSYS;
    for (const int il : {5, 6}) {
        EXPECT_EQ(ms.lichar(il), 1);
        EXPECT_EQ(ms.inilin(il), 1);
        EXPECT_EQ(ms.iwirun(il), 1);
        EXPECT_EQ(ms.intact(il), 1);
        EXPECT_EQ(ms.iniflg(il), 1);
        EXPECT_FLOAT_EQ(ms.tens(il), 1.0e6f);
        EXPECT_FLOAT_EQ(ms.brklin(il), 6.0e6f);
        EXPECT_FLOAT_EQ(ms.alfa(il), 0.0f);
    }
    EXPECT_EQ(SYSSTA(SS_MOORING), 1);
    EXPECT_NE(listing().find(" Line characteristic No.   1\n Tension and angle are used in initialization\n"),
              std::string::npos);
}

TEST_F(ModLin, NoLinesAndNoCreation) {
    input(script({
        "n",  // no lines are defined; create new ones? no
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(SYSSTA(SS_MOORING), 0);
}

TEST_F(ModLin, EqualAngularDistribution) {
    struct Case {
        const char* answers;
        std::vector<float> want;  // lines 1, 2, 4 (line 3 keeps its anchor)
    };
    // HORIZONTAL ANGLE, one angle for all at a constant step, the start angle
    // (blank: half a step), Return.
    const std::string half_step = script({"9", "y", "", "0"});
    const std::string from_350 = script({"9", "y", "350", "0"});
    const Case cases[] = {{half_step.c_str(), {60.0f, 180.0f, 300.0f}}, {from_350.c_str(), {350.0f, 170.0f, 350.0f}}};
    for (const Case& c : cases) {
        restart(c.answers);
        reset_areas();
        add_line(1, 1);
        add_line(2, 1, 2);
        add_line(3, 1, 3, 17.0f);
        if (c.want[2] == 300.0f) add_line(4, 1);
        EXPECT_EQ(run_modlin(), 0);
        EXPECT_NEAR(deg(1), c.want[0], 1e-3);
        EXPECT_NEAR(deg(2), c.want[1], 1e-3);
        EXPECT_NEAR(deg(3), 17.0f, 1e-3);
        if (c.want[2] == 300.0f) {
            EXPECT_NEAR(deg(4), 300.0f, 1e-3);
        }
        EXPECT_EQ(MOORSYS.iniflg(1), 1);
        EXPECT_EQ(MOORSYS.lcflag(1), 0);
        EXPECT_EQ(MOORSYS.iniflg(3), 0);
    }
}

TEST_F(ModLin, EqualTensionNeedsTheFirstLineByTension) {
    add_line(1, 1, 2);
    add_line(2, 1, 1, 0.0f, 500.0f);
    input(script({
        "10",  // TENSION AT FAIRLEAD
        "y",   // one tension for all lines
        "0",   // Return (the first line is not initialised by tension)
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_FLOAT_EQ(MOORSYS.tens(2), 5.0e5f);
    EXPECT_EQ(MOORSYS.iniflg(2), 0);
    EXPECT_NE(listing().find(" \n Not possible to modify tension in any lines !\n \n"), std::string::npos);
}

TEST_F(ModLin, TensionListingAndChange) {
    add_line(1, 1, 1, 0.0f, 1200.0f);
    add_line(2, 1, 2);
    add_line(3, 1, 1, 0.0f, 800.0f);
    add_line(4, 1, 7);
    MOORSYS.intact(3) = 0;
    MOORSYS.intact(2) = 0;
    input(script({
        "10",   // TENSION AT FAIRLEAD
        "n",    // line by line
        "3",    // line 3
        "E",    // end of the selection
        "950",  // its tension (kN)
        "0",    // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_FLOAT_EQ(MOORSYS.tens(3), 9.5e5f);
    EXPECT_EQ(MOORSYS.iniflg(3), 1);
    EXPECT_EQ(MOORSYS.iniflg(1), 0);
    const std::string l = listing();
    EXPECT_NE(l.find(" \n \n MODIFY LINE DATA - TENSION AT FAIRLEAD\n"
                     " \n Line number          Tension (kN)\n \n"
                     "        1             1200.00\n"
                     "        2  BROKEN  Distance of line ends used\n"
                     "        3  BROKEN      800.00\n"
                     " *** ERROR Initialize parameter out of range for line No.   4\n"),
              std::string::npos)
        << l;
}

TEST_F(ModLin, FairleadPlacementForAllLines) {
    add_line(1, 1, 1, 90.0f);
    add_line(2, 1, 2, 225.0f);
    add_line(3, 1, 1, 0.3f);
    add_line(4, 1, 3);
    MOORSYS.x1ganc(4) = 0.0f;
    MOORSYS.x2ganc(4) = -500.0f;  // anchor due "south": -90 degrees less the heading
    input(script({
        "7",   // FAIRLEAD COORDINATES (HORIZONTAL)
        "y",   // for all lines, by their directions
        "40",  // X (m)
        "15",  // Y (m)
        "0",   // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    auto& ms = MOORSYS;
    EXPECT_FLOAT_EQ(ms.tpx1(1), 0.0f);
    EXPECT_FLOAT_EQ(ms.tpx2(1), 15.0f);
    EXPECT_FLOAT_EQ(ms.tpx1(2), -40.0f);
    EXPECT_FLOAT_EQ(ms.tpx2(2), -15.0f);
    EXPECT_FLOAT_EQ(ms.tpx1(3), 40.0f);
    EXPECT_FLOAT_EQ(ms.tpx2(3), 0.0f);
    EXPECT_FLOAT_EQ(ms.tpx1(4), 0.0f);
    EXPECT_FLOAT_EQ(ms.tpx2(4), -15.0f);
    for (const int il : {1, 2, 3, 4}) EXPECT_EQ(ms.iniflg(il), 1);
}

TEST_F(ModLin, CharacteristicNumberClearsStaleTables) {
    add_line(1, 1);
    add_line(2, 2);
    MOORSYS.lcflag(1) = MOORSYS.lcflag(2) = 1;
    input(script({
        "3",  // LINE CHARACTERISTICS NUMBER TO BE USED
        "y",  // the same for all lines
        "2",  // characteristic 2
        "3",  // LINE CHARACTERISTICS NUMBER TO BE USED again
        "n",  // line by line
        "1",  // line 1
        "E",  // end of the selection
        "",   // its characteristic: the default (the number entered last)
        "0",  // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(MOORSYS.lichar(1), 2);
    EXPECT_EQ(MOORSYS.lichar(2), 2);
    EXPECT_EQ(MOORSYS.lcflag(1), 0);
    EXPECT_EQ(MOORSYS.lcflag(2), 1) << "unchanged characteristic keeps its tables";
    EXPECT_EQ(MOORSYS.iniflg(1), 1);
    EXPECT_EQ(MOORSYS.iniflg(2), 1);
    // The default of the second visit is the number entered last.
    EXPECT_NE(listing().find(" Line charact. number for line 1      (                2 ) :"), std::string::npos);
}

TEST_F(ModLin, WinchRunLengthOfAnUninitialisedLine) {
    add_line(1, 1);
    MOORSYS.iniflg(1) = 1;
    add_line(2, 1);
    MOORSYS.iwirun(2) = 0;
    input(script({
        "13",  // RUN LENGTH OF WINCH
        "",    // no winch can be run: continue
        "0",   // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    const std::string l = listing();
    EXPECT_NE(l.find("        1          Line not initialized\n        2          Winch can not be run\n"),
              std::string::npos)
        << l;
    EXPECT_NE(l.find(" Not possible to change run length of any winch"), std::string::npos);
}

TEST_F(ModLin, WinchRunLengthOnlyWithANewValue) {
    add_line(1, 1);
    add_line(2, 1);
    MOORSYS.xwinch(2) = 3.0f;
    input(script({
        "13",  // RUN LENGTH OF WINCH
        "1",   // line 1
        "2",   // line 2 (all candidates chosen ends the selection)
        "",    // line 1: keep the present value
        "5",   // line 2: 5 m
        "0",   // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(MOORSYS.iniflg(1), 0) << "the present value kept";
    EXPECT_FLOAT_EQ(MOORSYS.xwinch(2), 5.0f);
    EXPECT_EQ(MOORSYS.iniflg(2), 1);
}

TEST_F(ModLin, InitialisationParameters) {
    add_line(3, 1);
    input(script({
        "8",                  // LINE INITIALIZATION PARAMETERS
        "3",                  // line 3 (the only candidate)
        "Horizontal anchor",  // initialised by its anchor coordinates
        "-200",               // anchor X (m)
        "300",                // anchor Y (m)
        "12",                 // run length of winch (m)
        "0",                  // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(MOORSYS.inilin(3), 3);
    EXPECT_FLOAT_EQ(MOORSYS.x1ganc(3), -200.0f);
    EXPECT_FLOAT_EQ(MOORSYS.x2ganc(3), 300.0f);
    EXPECT_FLOAT_EQ(MOORSYS.xwinch(3), 12.0f);
    EXPECT_EQ(MOORSYS.iniflg(3), 1);
}

TEST_F(ModLin, BreakAndRestore) {
    add_line(1, 1);
    add_line(2, 1);
    input(script({
        "5",  // BREAK LINE(S)
        "2",  // line 2
        "E",  // end of the selection
        "6",  // RESTORE LINE(S)
        "",   // line 2, the only broken line (the default)
        "5",  // BREAK LINE(S)
        "A",  // all intact lines
        "5",  // BREAK LINE(S) again: none is intact
        "",   // the warning: continue
        "0",  // Return
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_EQ(MOORSYS.intact(1), 0);
    EXPECT_EQ(MOORSYS.intact(2), 0);
    EXPECT_EQ(MOORSYS.iniflg(1), 0);
    EXPECT_NE(listing().find(" *** WARNING ***, No intact lines"), std::string::npos);
}

TEST_F(ModLin, LineCountOutOfRange) {
    MOORING_PTRS.nlin = 101;
    input(script({
        "",  // the error shown: continue
    }));
    EXPECT_EQ(run_modlin(), 0);
    EXPECT_NE(listing().find(" *** ERROR IN ROUTINE MODLIN ***\n Number of lines = 101, Out of range\n"), std::string::npos);
    EXPECT_EQ(SYSSTA(SS_MOORING), 1);
    EXPECT_EQ(MOORING_PTRS.nlin, 101);
}

TEST_F(ModLin, BatchFailureReturns) {
    add_line(1, 1);
    batch();
    input(script({
        "10",  // TENSION AT FAIRLEAD
        "n",   // line by line: the selection then finds no answer
    }));
    EXPECT_LT(run_modlin(), 0);
}

}  // namespace

}  // namespace test_mod_lin
