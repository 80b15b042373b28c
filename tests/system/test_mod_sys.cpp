// The SYSTEM.MODIFY menu: its own items, the leaving sequence and whole
// dialogues from an answer file.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "frame/dvkerr.hpp"
#include "system/modsys.hpp"
#include "test_mod_fixture.hpp"

namespace test_mod_sys {

namespace {

using testsupport::script;

using namespace modtest;
using ModSys = ModRun;

const std::array<int, 11> kUnits{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};

struct SysRun {
    std::vector<float> rwork = std::vector<float>(25000, 0.0f);
    std::vector<int> iwork = std::vector<int>(1000, 0);
    std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    std::array<float, 3> ref{0, 0, 0};
    float duration = 10800.0f;
    int istat = 0;
    void operator()(bool dof6 = false) {
        MODSYS(kUnits, rwork, iwork, dof6, pos, ref, duration, istat);
    }
};

const char* const kMenu =
    " \n \n SYSTEM.MODIFY                                        DORVAK\n"
    " \n I->  MODIFY SYSTEM\n I\n I      0 : Return\n I      1 : VESSEL MASS AND DAMPING DATA\n"
    " I      2 : LINE DATA\n I      3 : LINE CHARACTERISTICS DATA\n I      4 : BUOY DATA\n"
    " I      5 : WAVE-DRIFT DAMPING\n I      6 : THRUSTERS\n I      7 : ATA SYSTEM ON/OFF\n"
    " I      8 : AUTOMATIC THRUSTER ASSISTANCE DATA\n I      9 : STATISTICAL PARAMETERS\n"
    " I     10 : DEFINE REFERENCE POINT\n I     11 : RESET VESSEL POSITION\n I     12 : FIXED FORCE\n"
    " I     13 : ENVIRONMENTAL CONDITIONS\n I\n";

// Each menu of SYSTEM.MODIFY is headed by its name alone; only the page
// title written before it carries the program name.
TEST_F(ModSys, MenuHeadingsAreTheMenuNames) {
    add_cat_char(1, 1);
    add_line(1, 1);
    input(script({
        "2",  // LINE DATA
        "0",  // Return
        "3",  // LINE CHARACTERISTICS DATA
        "0",  // Return
        "6",  // THRUSTERS
        "0",  // Return
        "9",  // STATISTICAL PARAMETERS
        "0",  // Return
        "0",  // Return
    }));
    SysRun run;
    run();
    const std::string l = listing();
    const std::pair<const char*, const char*> menus[] = {
        {"SYSTEM.MODIFY", "MODIFY SYSTEM"},
        {"SYSTEM.MODIFY.LINE DATA", "MODIFY LINE DATA"},
        {"SYSTEM.MODIFY.LINE CHARACTERISTICS DATA", "MODIFY LINE CHARACTERISTICS DATA"},
        {"SYSTEM.MODIFY.THRUSTER SYSTEM", "MODIFY THRUSTER SYSTEM"},
    };
    for (const auto& [page, menu] : menus) {
        SCOPED_TRACE(menu);
        EXPECT_NE(l.find("\n " + plat::pad(page, 53) + "DORVAK\n \n I->  " + menu + "\n I\n"), std::string::npos) << l;
    }
    EXPECT_NE(l.find("\n I->  SET STATISTICAL PARAMETERS\n I\n"), std::string::npos);
    EXPECT_EQ(l.find("I->  MODIFY SYSTEM DORVAK"), std::string::npos);
    EXPECT_EQ(l.find("DORVAK\n I\n"), std::string::npos) << "no menu heading ends with the program name";
}

TEST_F(ModSys, OptionOneAndReturnListing) {
    input("1\n\n0\n");
    SysRun run;
    run();
    EXPECT_EQ(run.istat, 0);
    EXPECT_FALSE(frame::ERRGET());
    EXPECT_EQ(listing(), std::string(kMenu) + " I->  Select option (  0 ) : 1\n"
                             "\nThis option is no longer available - Sorry\n\n" +
                             kMenu + " I->  Select option (  0 ) : 0\n");
}

TEST_F(ModSys, WholeSystemCreatedAndInitialised) {
    // Lines 1 and 2 with the default line, one default characteristic, then
    // leave: the initialisation gives every line its table and state.
    input("2\ny\n1\n2\nE\n\n0\n"
          "3\ny\n1\n\n\n0\n"
          "0\n");
    SysRun run;
    run();
    EXPECT_EQ(run.istat, 0);
    auto& ms = MOORSYS;
    EXPECT_EQ(MOORDIM.nlin(), 2);
    EXPECT_EQ(MOORDIM.ncha(), 1);
    EXPECT_EQ(MOORDIM.nsegus(), 1);
    EXPECT_EQ(SYSSTA(SS_MOORING), 1);
    for (const int il : {1, 2}) {
        EXPECT_EQ(ms.iline(il), il);
        EXPECT_EQ(ms.lichar(il), 1);
        EXPECT_EQ(ms.iniflg(il), 0) << il;
        EXPECT_EQ(ms.lcflag(il), 1) << il;
        EXPECT_FLOAT_EQ(ms.tens(il), 1.0e6f);
        EXPECT_GT(ms.xhor(il), 100.0f);
        EXPECT_FLOAT_EQ(ms.brklin(il), ms.brkstr(1));  // the last segment of the characteristic
    }
    EXPECT_EQ(ms.icompu(1), 0);
    const std::string l = listing();
    EXPECT_NE(l.find("Wait..........< INITIALIZING >"), std::string::npos);
}

/// Two lines on characteristic 1 whose tables and states are up to date, so
/// that the initialisation on leaving has nothing to do.
void settled_model() {
    add_line(1, 1);
    add_line(2, 1);
    add_cat_char(1, 2);
    MOORSYS.icompu(1) = 0;
    for (const int il : {1, 2}) MOORSYS.lcflag(il) = 1;
}

void thruster(int k, int type, int ata) {
    THRDAT.ithrty(k) = type;
    THRDAT.ithrdp(k) = ata;
    THRDAT.ftmax(k) = 1.0e5f;
    THRDAT.nthr = std::max(THRDAT.nthr, k);
    SYSSTA(SS_THRUSTERS) = 1;
}

std::array<float, 6> stored_force() {
    std::array<float, 6> f{};
    get_fixedforce(std::span<float>(f));
    return f;
}
std::array<float, 3> stored_point() {
    std::array<float, 3> p{};
    get_fixedforce(std::nullopt, std::span<float>(p));
    return p;
}

int fixed_force(int ndof) {
    std::vector<float> f(static_cast<std::size_t>(ndof)), p(ndof == 6 ? 3u : 2u);
    return modify_fixed_force(f, p);
}

void ata(int sw) {
    ATADAT.ataswi = sw;
    SYSSTA(SS_ATA) = sw;
}

TEST_F(ModSys, AtaSystemOnOff) {
    struct Case {
        int sw;
        const char* answers;
        int want;
        const char* line;
    };
    const Case cases[] = {{-1, "7\n\n0\n", -1, " ATA system has not been defined\n \n Press <return> to continue : \n"},
                          {0, "7\n\n0\n", 1, " ATA system is OFF\n \n \n Turn ATA system ON ? (Y)"},
                          {2, "7\nn\n0\n", 0, " ATA system is ON\n"}};
    for (const Case& c : cases) {
        restart(c.answers);
        ata(c.sw);
        SysRun run;
        run();
        EXPECT_EQ(ATADAT.ataswi, c.want) << c.sw;
        EXPECT_EQ(SYSSTA(SS_ATA), c.want) << c.sw;
        const std::string l = listing();
        EXPECT_NE(l.find(c.line), std::string::npos) << l;
        if (c.sw < 0) {
            EXPECT_EQ(l.find("Turn ATA system ON"), std::string::npos);
        }
    }
}

TEST_F(ModSys, LeavingBringsTheAtaSwitchIntoLine) {
    struct Case {
        int t1, d1, t2, d2, nthr, want;
    };
    // Azimuth + fixed under control: 3 components; none under control; no thrusters.
    const Case cases[] = {{1, 2, 2, 2, 2, 2}, {1, 1, 2, 1, 2, 1}, {1, 2, 1, 2, 0, 1}};
    for (const Case& c : cases) {
        restart("0\n");
        reset_areas();
        thruster(1, c.t1, c.d1);
        thruster(2, c.t2, c.d2);
        THRDAT.nthr = c.nthr;
        ata(1);
        SysRun run;
        run();
        EXPECT_EQ(run.istat, 0);
        EXPECT_EQ(ATADAT.ataswi, c.want);
        EXPECT_EQ(SYSSTA(SS_ATA), c.want);
    }
}

TEST_F(ModSys, TwoFixedThrustersCannotLeave) {
    thruster(1, 2, 2);
    thruster(2, 2, 2);
    ata(1);
    // Leave: the message, the pause, the thruster dialogue (thruster 2 made
    // an azimuth thruster), the menu again, and leave.
    input("0\n\n4\n2\n1\n\n0\n0\n");
    SysRun run;
    run();
    EXPECT_EQ(run.istat, 0);
    EXPECT_EQ(THRDAT.ithrty(2), 1);
    EXPECT_EQ(ATADAT.ataswi, 2);
    const std::string l = listing();
    EXPECT_NE(l.find("\n ** ATA system must control at least 3 thrust components\n"
                     "  as for example one azimuth and one fixed thruster\n"
                     "    2 components is given\n"
                     "   Thruster  1 is defined to be controlled by ATA system\n"
                     "   Thruster  2 is defined to be controlled by ATA system\n"),
              std::string::npos)
        << l;
    EXPECT_EQ(count_of(l, "SYSTEM.MODIFY.THRUSTER SYSTEM"), 2);
    EXPECT_EQ(count_of(l, " SYSTEM.MODIFY                                        DORVAK"), 2);
}

TEST_F(ModSys, ResetVesselPosition) {
    for (const bool newz : {false, true}) {
        restart(newz ? "100\n-50\n-5\n270\n" : "100\n-50\n\n270\n");
        reset_areas();
        settled_model();
        add_cat_char(2, 1);
        MOORSYS.icompu(2) = 0;
        add_direct_char(3, 5, 2);
        std::array<float, 6> pos{1, 2, 0, 0.1f, 0.2f, 0};
        SYSSTA(SS_STATIC_VALID) = 1;
        EXPECT_EQ(reset_vessel_position(pos), 0);
        EXPECT_FLOAT_EQ(pos[0], 100.0f);
        EXPECT_FLOAT_EQ(pos[1], -50.0f);
        EXPECT_FLOAT_EQ(pos[2], newz ? -5.0f : 0.0f);
        EXPECT_NEAR(pos[5], 270.0f / plat::fm::rad_to_deg_f, 1e-6);
        EXPECT_EQ(pos[3], 0.0f);
        EXPECT_EQ(pos[4], 0.0f);
        EXPECT_EQ(SYSSTA(SS_STATIC_VALID), 0);
        for (const int il : {1, 2}) {
            EXPECT_EQ(MOORSYS.iniflg(il), 1);
            EXPECT_EQ(MOORSYS.lcflag(il), 0);
        }
        EXPECT_EQ(MOORSYS.icompu(1), newz ? 1 : 0);
        EXPECT_EQ(MOORSYS.icompu(2), newz ? 1 : 0);
        EXPECT_EQ(MOORSYS.icompu(3), 0) << "a directly given table is never computed";
    }
}

TEST_F(ModSys, HeadingRangeAndBatchFailure) {
    // -200 is refused and asked again; the item then takes 270.
    input("0\n0\n0\n-200\n270\n");
    std::array<float, 6> pos{};
    EXPECT_EQ(reset_vessel_position(pos), 0);
    EXPECT_NEAR(pos[5], 270.0f / plat::fm::rad_to_deg_f, 1e-6);
    EXPECT_NE(listing().find("** WARNING **"), std::string::npos);
    // In batch mode the item ends at the failed question; what was answered stays.
    restart("7\n8\n");
    batch();
    settled_model();
    std::array<float, 6> p2{1, 1, 1, 0, 0, 0.5f};
    EXPECT_LT(reset_vessel_position(p2), 0);
    EXPECT_FLOAT_EQ(p2[0], 7.0f);
    EXPECT_FLOAT_EQ(p2[1], 8.0f);
    EXPECT_FLOAT_EQ(p2[5], 0.5f);
    EXPECT_EQ(MOORSYS.iniflg(1), 0);
}

TEST_F(ModSys, FixedForceQuestionsAndUnits) {
    for (const int ndof : {3, 6}) {
        restart(ndof == 3 ? "12.5\n-4\n10\n2\n300\n" : "12.5\n-4\n1\n10\n2\n3\n4\n5\n60000000\n");
        reset_areas();
        EXPECT_EQ(fixed_force(ndof), 0);
        const std::string l = listing();
        EXPECT_EQ(count_of(l, " Static force in global"), ndof == 6 ? 3 : 2) << l;
        EXPECT_EQ(count_of(l, " Point of attack: Vessel"), ndof == 6 ? 3 : 2);
        EXPECT_EQ(count_of(l, " Static moment about vessel"), ndof == 6 ? 3 : 1);
        EXPECT_FLOAT_EQ(stored_force()[0], 12500.0f);
        EXPECT_FLOAT_EQ(stored_force()[1], -4000.0f);
        EXPECT_FLOAT_EQ(stored_point()[0], 10.0f);
        EXPECT_FLOAT_EQ(stored_force()[5], ndof == 6 ? 6.0e10f : 300000.0f);
        EXPECT_EQ(SYSSTA(SS_STATIC_VALID), 0);
    }
    // The next visit shows 12.5 again.
    restart("\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(fixed_force(6), 0);
    EXPECT_NE(listing().find("(     12.5000      )"), std::string::npos);
    EXPECT_FLOAT_EQ(stored_force()[0], 12500.0f);
    // The moment range is 100000 kNm with 3 degrees of freedom.
    restart("\n\n\n\n200000\n");
    batch();
    EXPECT_LT(fixed_force(3), 0);
}

TEST_F(ModSys, FixedForceBatchFailureEndsTheMenu) {
    settled_model();
    batch();
    input(script({
        "12",  // FIXED FORCE
        "5",   // Static force in global X-dir. (kN)
    }));
    SysRun run;
    run();
    EXPECT_LT(run.istat, 0);
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_FLOAT_EQ(stored_force()[0], 0.0f);  // nothing stored
    const std::string l = listing();
    EXPECT_EQ(count_of(l, "Static force in global Y-dir."), 1) << "asked once, not until the input runs out";
}

TEST_F(ModSys, BatchEndOfInputAtTheMenu) {
    settled_model();
    MOORSYS.lichar(2) = 5;  // a dangling reference is still reported
    batch();
    input("9\n");
    SysRun run;
    run();
    EXPECT_LT(run.istat, 0);
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_EQ(SYSSTA(SS_MOORING), 0);
}

TEST_F(ModSys, DanglingReferencesOnLeaving) {
    settled_model();
    add_cat_char(2, 1);
    add_cat_char(3, 1);
    add_cat_char(4, 1);
    MOORSYS.icompu(2) = MOORSYS.icompu(3) = MOORSYS.icompu(4) = 0;
    MOORSYS.lichar(2) = 5;
    MOORSYS.ibuoy(3) = 3;
    MOORDIM.nbuoy() = 2;
    input(script({
        "0",  // Return
        "",   // continue
    }));
    SysRun run;
    run();
    EXPECT_EQ(SYSSTA(SS_MOORING), 0);
    const std::string l = listing();
    EXPECT_NE(l.find(" ** Line  2 is using line characteristics  5"), std::string::npos) << l;
    EXPECT_NE(l.find(" ** Line segment  3 is using buoy number   3"), std::string::npos) << l;
    // The breaking load of a line whose characteristic does not exist is kept.
    EXPECT_FLOAT_EQ(MOORSYS.brklin(2), 0.0f);
    EXPECT_FLOAT_EQ(MOORSYS.brklin(1), MOORSYS.brkstr(2));
}

TEST_F(ModSys, BreakingLoadsFromTheLastSegment) {
    add_line(1, 1);
    add_line(2, 2);
    add_line(3, 3);
    add_line(4, 9);
    add_cat_char(1, 3, 500.0f);
    add_direct_char(2, 5, 2, 2000.0f);
    MOORDIM.ncha() = 3;  // characteristic 3 has no segment at all
    for (const int il : {1, 2, 3, 4}) MOORSYS.brklin(il) = 1.0f;
    refresh_breaking_loads(4, 3, MOORDIM.nsegus());
    EXPECT_FLOAT_EQ(MOORSYS.brklin(1), 1.5e6f);
    EXPECT_FLOAT_EQ(MOORSYS.brklin(2), 2.0e6f);
    EXPECT_FLOAT_EQ(MOORSYS.brklin(3), 1.0f);
    EXPECT_FLOAT_EQ(MOORSYS.brklin(4), 1.0f);
    // A block that reaches beyond the entries in use is not read either.
    MOORSYS.nseg(1) = 7;
    refresh_breaking_loads(4, 3, MOORDIM.nsegus());
    EXPECT_FLOAT_EQ(MOORSYS.brklin(1), 1.5e6f);
}

TEST_F(ModSys, StatisticsAndEnvironment) {
    MOORDIM.nlcur() = 3;
    input(script({
        "9",   // STATISTICAL PARAMETERS
        "5",   // MOST PROBABLE MAXIMA should be calculated
        "0",   // Return
        "13",  // ENVIRONMENTAL CONDITIONS
        "0",   // Return
        "n",   // Print environment data to file ?
        "0",   // Return
    }));
    SysRun run;
    run();
    EXPECT_EQ(run.istat, 0);
    EXPECT_EQ(SYSSTA(SS_MAXKIND), 1);
    EXPECT_EQ(MOORDIM.nlcur(), 3) << "the number of current depths goes through the environment dialogue";
    const std::string l = listing();
    EXPECT_NE(l.find("\n ** MOST PROBABLE MAXIMA will be calculated **\n\n"), std::string::npos) << l;
    EXPECT_NE(l.find("DEFINE/MODIFY ENVIRONMENT"), std::string::npos);
    EXPECT_NE(l.find(" Print environment data to file ? (N)"), std::string::npos);
}

TEST_F(ModSys, EnvironmentPrintedToTheReport) {
    // File output on (IFILE 1): the printout goes to the report unit, without pauses.
    input(script({
        "13",  // ENVIRONMENTAL CONDITIONS
        "0",   // Return
        "y",   // Print environment data to file ?
        "0",   // Return
    }));
    SysRun run;
    run();
    EXPECT_EQ(run.istat, 0);
    const std::string r = report();
    EXPECT_NE(r.find("         * ENVIRONMENTAL CONDITIONS *\n"), std::string::npos) << r;
    EXPECT_NE(r.find("         NO SWELL"), std::string::npos) << r;
    const std::string l = listing();
    EXPECT_EQ(l.find("not in this build"), std::string::npos) << l;
    EXPECT_EQ(l.find("Press <return>"), std::string::npos) << l;
}

TEST_F(ModSys, DirectTablesSurviveAVesselReset) {
    // Line 1 holds the directly given table of characteristic 1; line 2 uses
    // it too.  A new vessel position clears the lines' tables; on leaving
    // both get the table back and are initialised from it.
    add_line(1, 1, 1, 0.0f, 300.0f);
    add_line(2, 1, 1, 90.0f, 200.0f);
    add_direct_char(1, 5, 1);
    input(script({
        "11",  // RESET VESSEL POSITION
        "",    // Vessel position in global x-direction (m): the default
        "",    // Vessel position in global y-direction (m): the default
        "",    // Vessel position in global z-direction (m): the default
        "",    // Vessel heading rel. north. (deg): the default
        "0",   // Return
    }));
    SysRun run;
    run();
    EXPECT_EQ(run.istat, 0);
    auto& ms = MOORSYS;
    for (const int il : {1, 2}) {
        EXPECT_EQ(ms.lcflag(il), 1) << il;
        EXPECT_EQ(ms.iniflg(il), 0) << il;
        for (int p = 1; p <= 5; ++p) EXPECT_FLOAT_EQ(ms.xllc(p, 1, il), 100.0f * static_cast<float>(p));
    }
    EXPECT_NEAR(ms.xhor(1), 300.0f, 0.5f);
    EXPECT_NEAR(ms.xhor(2), 200.0f, 0.5f);
    EXPECT_EQ(ms.icompu(1), 0);
}

TEST_F(ModSys, ReferencePoint) {
    input(script({
        "10",   // DEFINE REFERENCE POINT
        "1.5",  // Specify X coordinate (m)
        "",     // Specify Y coordinate (m): the default
        "-3",   // Specify Z coordinate (m)
        "0",    // Return
    }));
    SysRun run;
    run.ref = {9, 8, 7};
    run();
    EXPECT_EQ(run.ref, (std::array<float, 3>{1.5f, 8.0f, -3.0f}));
}

}  // namespace

}  // namespace test_mod_sys
