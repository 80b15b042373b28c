// The thruster, DP/ATA, curve and line-transfer-function groups.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "model/thrdat.hpp"
#include "system/rata.hpp"
#include "system/rcurve.hpp"
#include "system/rltf.hpp"
#include "system/rthrus.hpp"
#include "system/sysinp.hpp"
#include "test_read_support.hpp"

namespace {

using namespace sysdef;
using namespace model;
using systest::has;

// Feeds whole group texts, taken from fixtures, edited copies of them or strings built in the
// test, to RTHRUS, RATA, RCURVE and RLTF on unit 10, then checks the error code, the filled tables
// and the listing. The input gives forces in kN and angles in degrees, while the tables hold them
// times 1000 and in radians. The tables are shared globals, so loops over several cases reset or
// preset them and close unit 10 before the next text is opened. The first three readers report
// failure as -1, RLTF as 1.
constexpr float KN = 1000.0f;
constexpr float DEG = 0.017453292f;

// Each helper opens the text, runs one reader and returns its error code. The code starts at 99, a
// value no test expects, so a reader that never sets it is noticed. The description starts as
// blanks of its full length, which is why the tests trim it before comparing.
class Groups : public systest::ReaderRun {
protected:
    int thrusters(const std::string& text) {
        open_text(text);
        int ierr = 99;
        desc = std::string(LTXT, ' ');
        RTHRUS(10, 6, MXTHR_READ, THRDAT.nthr, 70, desc, ierr);
        return ierr;
    }
    int ata(const std::string& text) {
        open_text(text);
        int ierr = 99;
        desc = std::string(LTXT, ' ');
        RATA(10, 6, desc, ierr);
        return ierr;
    }
    int curves(const std::string& text) {
        open_text(text);
        int ierr = 99;
        RCURVE(10, 6, MXCURV, ncurv, MXCUPT, ierr);
        return ierr;
    }
    std::string fix(const std::string& name) { return systest::read_file(systest::fixture(name)); }
    std::string desc;
    // Starts at -1 so that a count of 0 after a failed read must have been written by RCURVE.
    int ncurv = -1;
};

// A record holds number, x, y, force, direction, type and capacity, in that order. An eighth item
// is ambiguous: a value of 2 is taken as the ATA switch, and another value means that the record
// has a z coordinate and no switch. With nine items both are there.
TEST_F(Groups, ThrustersInTheFourLayouts) {
    ASSERT_EQ(thrusters(fix("thrusters.dat")), 0) << listing();
    auto& t = THRDAT;
    EXPECT_EQ(t.nthr, 5);
    EXPECT_EQ(plat::trim(desc), "Four azimuth thrusters and a tunnel thruster");
    // Seven items: no ATA control.
    EXPECT_FLOAT_EQ(t.ttpx1(1), 110.0f);
    EXPECT_NEAR(t.tdir(1), 90.0f * DEG, 1e-6f);
    EXPECT_FLOAT_EQ(t.ftmax(1), 1500.0f * KN);
    EXPECT_EQ(t.ithrty(1), 1);
    EXPECT_EQ(t.ithrdp(1), 1);
    // Eight items ending in 2 (also written 2.0): the ATA switch.
    EXPECT_EQ(t.ithrdp(2), 2);
    // Thruster 3 has its switch written as 2.0, so the test for 2 has to work on the number and
    // not on its text.
    EXPECT_EQ(t.ithrdp(3), 2);
    EXPECT_FLOAT_EQ(t.ttpx3(2), 0.0f);
    // Eight items ending in another value: the older layout with z.
    EXPECT_FLOAT_EQ(t.ttpx3(4), -20.0f);
    EXPECT_FLOAT_EQ(t.tforce(4), 50.0f * KN);
    EXPECT_NEAR(t.tdir(4), 45.0f * DEG, 1e-6f);
    EXPECT_FLOAT_EQ(t.ftmax(4), 1200.0f * KN);
    EXPECT_EQ(t.ithrdp(4), 1);
    // Nine items.
    EXPECT_FLOAT_EQ(t.ttpx3(5), -8.0f);
    EXPECT_EQ(t.ithrty(5), 2);
    EXPECT_FLOAT_EQ(t.ftmax(5), 600.0f * KN);
}

TEST_F(Groups, ThrustersNumberedOutOfOrderLeaveNone) {
    std::string text = fix("thrusters.dat");
    // Only the five columns of the number are overwritten, so the second record now calls itself
    // 3. Thruster 1 was read correctly by then, but the count must still be 0: a group is taken
    // whole or not at all.
    text.replace(text.find("    2    100.00"), 5, "    3");
    EXPECT_EQ(thrusters(text), -1);
    EXPECT_EQ(THRDAT.nthr, 0);
    const auto l = listing();
    EXPECT_TRUE(has(l, "     Error in reading THRUSTER DATA. The thrusters must \n     must be given in increasing order "
                       "and begin with 1.\n     Expected thruster number =   2  Read number =   3")) << l;
}

TEST_F(Groups, ThrusterRecordOfSixItemsIsObscure) {
    std::string text = fix("thrusters.dat");
    // The 56 characters replaced are the whole first record. The new one stops after the type, so
    // the capacity is lacking, and seven items are the fewest the reader accepts.
    text.replace(text.find("    1    110.00      0.00       0.    90.00   1    1500."), 56, "    1 110.0 0.0 0.0 90.0 1");
    EXPECT_EQ(thrusters(text), -1);
    EXPECT_EQ(THRDAT.nthr, 0);
    EXPECT_TRUE(has(listing(), "Obscure data specification for thruster number 1"));
}

TEST_F(Groups, ThrusterCountBeyondTheTablesIsRefusedWithRangeCheckOff) {
    // With the range check off the decoder lets 17 through, so the reader's own limit of 12 is
    // what keeps the count inside the tables.
    dialogue::VORNSET(dialogue::vp::IRCK, 0);
    std::string text = fix("thrusters.dat");
    text.replace(text.find("    5\n"), 6, "   17\n");
    EXPECT_EQ(thrusters(text), -1);
    EXPECT_EQ(THRDAT.nthr, 0);
    EXPECT_TRUE(has(listing(), "  ** Number of thrusters =    17 is not given or outside   1 to  12"));
}

// Malformed thruster groups: each fails with its message and leaves no thrusters.
TEST_F(Groups, MalformedThrusterGroups) {
    // All the messages of a case must be in the listing, in any order. range_off turns the
    // decoder's range check off for that case.
    struct Case {
        const char* name;
        std::string text;
        bool range_off;
        std::vector<std::string> messages;
    };
    const std::string base = fix("thrusters.dat");
    // Keeps the fixture up to and including the given line; the extra 1 is for its newline. The
    // line must stand in the fixture exactly as written here, blanks included.
    const auto cut_after = [&](const std::string& line) { return base.substr(0, base.find(line) + line.size() + 1); };
    // Changes the first occurrence only. If the fixture no longer holds the text, find gives npos
    // and replace throws std::out_of_range, so a changed fixture stops the test instead of letting
    // it run on unedited input.
    const auto edit = [&](const std::string& from, const std::string& to) {
        std::string t = base;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The first case ends after record 3 of 5. A direction of 400 is stopped by the decoder as
    // parameter 5, while type 3 is tried with the range check off and must be stopped by the
    // reader itself.
    const std::vector<Case> cases = {
        {"EndOfFileInsideTheGroup", cut_after("    3   -110.00      0.00       0.   180.00   1    1500.    2.0"), false,
         {"\n  Error in reading THRUSTER DATA\n"}},
        {"DirectionOutOfRange", edit("   -90.00   1    1500.    2", "   400.00   1    1500.    2"), false,
         {" Valid range of parameter  5 is (", "  *** Error in decoding. INDERR =     2 ***", "  Error in reading THRUSTER DATA"}},
        {"TypeOutsideTheNamesWithRangeCheckOff", edit("   -90.00   1    1500.    2", "   -90.00   3    1500.    2"), true,
         {"  ** Thruster type ITHRTY =     3 is not given or outside   1 to   2: record refused",
          "  Error in reading THRUSTER DATA"}},
        {"CountThatIsNoNumber", edit("    5\n", "    five\n"), false, {"  Error in reading THRUSTER DATA"}},
        {"MisspelledIdentifier", edit(" THRUSTER DATA", " THRUSTOR DATA"), false, {" No thruster data found in file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        systest::reset_model();
        // Written for each case, with 1 as well as 0, so that the case with the check off does not
        // affect those after it.
        dialogue::VORNSET(dialogue::vp::IRCK, c.range_off ? 0 : 1);
        EXPECT_EQ(thrusters(c.text), -1);
        (void)plat::fio::close(10);
        EXPECT_EQ(THRDAT.nthr, 0);
        const auto l = listing();
        for (const auto& m : c.messages) EXPECT_TRUE(has(l, m)) << "missing: " << m << "\n" << l;
    }
}

TEST_F(Groups, MalformedAtaGroups) {
    const std::string base = fix("ata.dat");
    const auto edit = [&](const std::string& from, const std::string& to) {
        std::string t = base;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // One case for each way to fail: a heading of 2000 is out of range, "two" is not a number, and
    // the changed identifier means that the group is never found.
    const std::pair<std::string, std::string> cases[] = {
        {edit("   10.0   -5.0     30.0", "   10.0   -5.0   2000.0"), " Valid range of parameter  3 is ("},
        {edit("    0.0  200.0      0.0", "    0.0  two      0.0"), "  *** Error in decoding. INDERR =     2 ***"},
        {edit(" DYNAMIC POSITIONING DATA", " DYNAMIC STATIONING DATA"), " No ATA data found in file"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        systest::reset_model();
        EXPECT_EQ(ata(text), -1);
        (void)plat::fio::close(10);
        const auto l = listing();
        EXPECT_TRUE(has(l, message)) << l;
        EXPECT_TRUE(has(l, "  Error during reading of ATA data")) << l;
        // RATA leaves the switch at -1 here, just as it does after a good read, so its value says
        // nothing about whether the group was read.
        EXPECT_EQ(ATADAT.ataswi, -1);
    }
}

TEST_F(Groups, MalformedCurveGroups) {
    const std::string base = fix("curves.dat");
    struct Case {
        std::string text;
        const char* message;
    };
    // The first text ends before point 12, the last of the three points of curve 1, which are
    // numbered 10 to 12. The second makes an x value too large for its range, and the third has no
    // curve group at all.
    const Case cases[] = {
        {base.substr(0, base.find("  12 900.0")), "  Error in reading CURVE DATA"},
        {std::string(base).replace(base.find("500.0  100.0"), 12, "5.0E11 100.0"), " Valid range of parameter  2 is ("},
        {" VESSEL POSITION\n x\n 0 0 0 0\n", " No curve data found in file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        systest::reset_model();
        EXPECT_EQ(curves(c.text), -1);
        (void)plat::fio::close(10);
        EXPECT_EQ(ncurv, 0);
        EXPECT_EQ(CURVDAT.ncurv, 0);
        EXPECT_TRUE(has(listing(), c.message));
    }
}

TEST_F(Groups, NoThrusterGroup) {
    EXPECT_EQ(thrusters(" VESSEL POSITION\n x\n 0 0 0 0\n END\n"), -1);
    EXPECT_EQ(THRDAT.nthr, 0);
    EXPECT_TRUE(has(listing(), "\n No thruster data found in file\n"));
}

TEST_F(Groups, AtaGroup) {
    ASSERT_EQ(ata(fix("ata.dat")), 0) << listing();
    auto& a = ATADAT;
    EXPECT_EQ(plat::trim(desc), "ATA for the FPSO, surge and sway controlled");
    EXPECT_FLOAT_EQ(a.atastf(1, 1), 100.0f * KN);
    EXPECT_FLOAT_EQ(a.atastf(3, 3), 5000.0f * KN);
    EXPECT_FLOAT_EQ(a.atadmp(2, 2), 2000.0f * KN);
    EXPECT_FLOAT_EQ(a.atagrf[1], -5.0f);
    // The heading is the one reference value that is converted, 30 degrees to about 0.5236 rad;
    // the two positions are stored as read.
    EXPECT_NEAR(a.atagrf[2], 30.0f / 57.295776f, 1e-6f);
    EXPECT_FLOAT_EQ(a.atavrf[0], 20.0f);
    EXPECT_FLOAT_EQ(a.atafst[2], 1000.0f * KN);
    EXPECT_EQ(a.dpmask[2], 0);
    EXPECT_EQ(a.hdprio, 0);
    EXPECT_EQ(a.ataswi, -1) << "the switch is SYSTEM READ's";
}

TEST_F(Groups, AtaGroupEndingAfterTheStaticForce) {
    // The presets differ from the values assumed for missing records, mask 1 1 1 and priority 1,
    // so the checks below cannot pass on values left alone.
    ATADAT.dpmask = {0, 1, 0};
    ATADAT.hdprio = 0;
    std::string text = fix("ata.dat");
    // The 29 characters are both optional records, 22 for the mask line and 7 for the priority
    // line, newlines included.
    text.replace(text.find("      1      1      0\n      0\n"), 29, "");
    EXPECT_EQ(ata(text), 0);
    EXPECT_EQ(ATADAT.dpmask, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(ATADAT.hdprio, 1);
    const auto l = listing();
    EXPECT_TRUE(has(l, " **** DP control mask not read. \n **** Control of all motions (surge, sway and yaw) assumed.")) << l;
    EXPECT_TRUE(has(l, " **** Heading priority flag not read.\n **** A value of 1.0 assumed (i.e. heading priority)")) << l;
}

TEST_F(Groups, AtaGroupWithoutHeadingPriority) {
    std::string text = fix("ata.dat");
    // The mask line also ends in a 0 and a newline, so END is part of the search text to make it
    // find the priority record. The eighth character removed is the blank before END, which then
    // starts in column one.
    text.replace(text.find("      0\n END"), 8, "");
    EXPECT_EQ(ata(text), 0);
    EXPECT_EQ(ATADAT.dpmask[2], 0);
    EXPECT_EQ(ATADAT.hdprio, 1);
    EXPECT_FALSE(has(listing(), "DP control mask not read"));
}

// The optional records left out, with another record after the group: the
// listing says what is assumed and reports no decoding error, for the
// group records are not the ATA group's.  A record that is there but wrong
// is refused by the decoder, and then the same is assumed.
TEST_F(Groups, AtaGroupLeavingOutItsOptionalRecords) {
    const std::string mask = "      1      1      0\n", priority = "      0\n";
    struct Case {
        const char* what;
        std::string tail;  // what follows the static force
        std::array<int, 3> mask;
        int hdprio;
        bool mask_note, priority_note, decoding_error;
    };
    // The case with a bad mask is followed by a good priority of 0, yet a priority of 1 and its
    // note are expected: once the mask is refused, the record after it is not used. The cases with
    // a missing record differ from those with a bad one only in the decoding error.
    const Case cases[] = {
        {"priority left out before END", mask + " END\n", {1, 1, 0}, 1, false, true, false},
        {"priority left out before another group", mask + " THRUSTER DATA\n x\n 0\n", {1, 1, 0}, 1, false, true, false},
        {"priority left out before the writer's dashes", mask + " " + std::string(78, '-') + "\n CURVE DATA\n",
         {1, 1, 0}, 1, false, true, false},
        {"priority left out at the file's end", mask, {1, 1, 0}, 1, false, true, false},
        {"mask and priority left out before END", " END\n", {1, 1, 1}, 1, true, true, false},
        {"mask and priority left out before a curve", " Curve data\n", {1, 1, 1}, 1, true, true, false},
        {"priority outside 0 to 1", mask + "      2\n END\n", {1, 1, 0}, 1, false, true, true},
        {"priority not a number", mask + "      yes\n END\n", {1, 1, 0}, 1, false, true, true},
        {"mask outside 0 to 1", "      1      2      0\n" + priority + " END\n", {1, 1, 1}, 1, true, true, true},
        {"both given", mask + priority + " END\n", {1, 1, 0}, 0, false, false, false},
    };
    const std::string whole = fix("ata.dat");
    // Everything up to the static force is the same for all cases, and each tail is put straight
    // after it.
    const std::string head = whole.substr(0, whole.find(mask));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects a mask of 0 0 0 or a priority of 7, so a reader that leaves either alone
        // fails. The old listing is fetched and dropped as well, since many of the checks are for
        // text that must not be there.
        ATADAT.dpmask = {0, 0, 0};
        ATADAT.hdprio = 7;
        (void)plat::fio::close(10);
        (void)listing();
        EXPECT_EQ(ata(head + c.tail), 0);
        EXPECT_EQ(ATADAT.dpmask, c.mask);
        EXPECT_EQ(ATADAT.hdprio, c.hdprio);
        const auto l = listing();
        EXPECT_EQ(has(l, " **** DP control mask not read. \n **** Control of all motions (surge, sway and yaw) assumed."),
                  c.mask_note)
            << l;
        EXPECT_EQ(has(l, "\n **** Heading priority flag not read.\n **** A value of 1.0 assumed (i.e. heading priority)\n"),
                  c.priority_note)
            << l;
        EXPECT_EQ(has(l, "Error in decoding"), c.decoding_error) << l;
    }
}

TEST_F(Groups, AtaGroupTooShort) {
    // The file ends after two rows of the first matrix. Only the mask and the priority may be left
    // out; a missing matrix row fails the group.
    EXPECT_EQ(ata(" AUTOMATIC THRUSTER ASSISTANCE DATA\n text\n 1 0 0\n 0 1 0\n"), -1);
    EXPECT_TRUE(has(listing(), "\n  Error during reading of ATA data\n"));
}

TEST_F(Groups, NoAtaGroup) {
    EXPECT_EQ(ata(" THRUSTER DATA\n x\n 0\n"), -1);
    EXPECT_TRUE(has(listing(), " No ATA data found in file"));
}

TEST_F(Groups, CurvesUpToEnd) {
    ASSERT_EQ(curves(fix("curves.dat")), 0) << listing();
    auto& c = CURVDAT;
    EXPECT_EQ(ncurv, 2);
    EXPECT_EQ(c.ncurv, 2);
    EXPECT_EQ(c.nptcur(1), 3);
    EXPECT_EQ(c.loccur(1), 0);
    EXPECT_EQ(c.ifpcur(1), 1);
    EXPECT_EQ(c.nrpcur(1), 10);
    EXPECT_EQ(c.nptcur(2), 4);
    EXPECT_EQ(c.loccur(2), 1);
    // The points of all curves lie one after the other in xyzcur, and ifpcur is the place of a
    // curve's first point: curve 1 takes places 1 to 3, so curve 2 starts at 4. nrpcur is the
    // number the first point has in the file, 10 for curve 1. loccur is 0 for GLOBAL and 1 for
    // local.
    EXPECT_EQ(c.ifpcur(2), 4);
    EXPECT_EQ(c.nrpcur(2), 1);
    EXPECT_FLOAT_EQ(c.xyzcur(2, 3), 400.0f);
    // Place 6 is the third point of curve 2, which fills places 4 to 7. The first index picks the
    // coordinate, 1 for x and 2 for y.
    EXPECT_FLOAT_EQ(c.xyzcur(1, 6), -125.0f);
    EXPECT_EQ(c.txtcur[1], "Deck outline");
}

TEST_F(Groups, CurveFaults) {
    struct Fault {
        const char* from;
        const char* to;
        const char* message;
    };
    // The count of 0 belongs to curve 2, so the good curve 1 must be dropped too. A slash in place
    // of the count leaves it at its default of 0, which the decoder does not check, so the reader
    // has to refuse it.
    const Fault faults[] = {
        {"   3  GLOBAL", "   3  POLAR", "  Error in reading CURVE DATA"},
        {"  11 500.0", "  12 500.0", "  Point number    12 read where expected    11"},
        {"   4  local", "   0  local", " Valid range of parameter  1 is ("},
        {"   3  GLOBAL", "   /  GLOBAL", "  ** Number of curve points =     0 is not given"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.to);
        systest::reset_model();
        std::string text = fix("curves.dat");
        text.replace(text.find(f.from), std::string(f.from).size(), f.to);
        EXPECT_EQ(curves(text), -1);
        (void)plat::fio::close(10);
        EXPECT_EQ(ncurv, 0);
        EXPECT_EQ(CURVDAT.ncurv, 0);
        EXPECT_TRUE(has(listing(), f.message));
    }
}

TEST_F(Groups, ElevenCurvesKeepTen) {
    std::string text;
    // With two points per curve the tenth starts at 1 + 9 * 2 = 19. The eleventh is left out with
    // a message, and the read still counts as good.
    for (int k = 1; k <= 11; ++k) text += " CURVE DATA\n curve " + std::to_string(k) + "\n 2 GLOBAL\n 1 0 0 0\n 2 1 1 0\n";
    text += " END\n";
    EXPECT_EQ(curves(text), 0);
    EXPECT_EQ(ncurv, 10);
    EXPECT_EQ(CURVDAT.ifpcur(10), 19);
    const auto l = listing();
    EXPECT_TRUE(has(l, "***** NUMBER OF CURVE DATA EXCEED  10 *****\n***** NO MORE CURVE DATA WILL BE READ  *****")) << l;
}

TEST_F(Groups, CurvePointsBeyondTheTableAreRefused) {
    // As with the thruster count, the decoder's check is off, so the limit of 500 points has to
    // come from the reader.
    dialogue::VORNSET(dialogue::vp::IRCK, 0);
    EXPECT_EQ(curves(" CURVE DATA\n big\n 600 GLOBAL\n END\n"), -1);
    EXPECT_TRUE(has(listing(), "  ** Number of curve points =   600 is not given or outside   1 to 500"));
}

TEST_F(Groups, LineTransferFunctions) {
    open_fixture("rao_line.dat");
    std::string text(LREC, ' ');
    int ierr = 99;
    RLTF(10, 6, text, ierr);
    ASSERT_EQ(ierr, 0) << listing();
    auto& d = LTFDAT;
    EXPECT_EQ(plat::trim(text), " Line 3, FPSO in 300 m");
    EXPECT_EQ(d.ntenlt, 2);
    EXPECT_EQ(d.nsdlt, 2);
    EXPECT_EQ(d.ndeplt, 1);
    EXPECT_EQ(d.nfrlt, 3);
    EXPECT_FLOAT_EQ(d.tenlt(2), 1500.0f);
    EXPECT_FLOAT_EQ(d.frlt(3), 0.8f);
    EXPECT_FLOAT_EQ(d.raolt(1, 1, 1, 1), 10.0f);
    EXPECT_FLOAT_EQ(d.raolt(1, 2, 1, 3), 31.0f);
    // The indices are tension, second parameter, depth and frequency. The row 12.0 22.0 32.0
    // belongs to I = 2, J = 1, K = 1, and its second number is the value at frequency 2.
    EXPECT_FLOAT_EQ(d.raolt(2, 1, 1, 2), 22.0f);
    EXPECT_FLOAT_EQ(d.raolt(2, 2, 1, 3), 33.0f);
}

TEST_F(Groups, LineTransferFunctionCountsAreCut) {
    std::string t = "RAO - LINE\n text\n 12\n";
    // Twelve tensions are given but eight are kept, 100 to 800. The other four must still be read
    // past, or the next count would be taken from the wrong place. Value rows follow for the eight
    // kept ones only, so row 8 gives 8.5. Too many tensions are cut, not refused as too many
    // thrusters are.
    for (int i = 1; i <= 12; ++i) t += " " + std::to_string(i * 100);
    t += "\n 1\n 1.0\n 1\n 100.0\n 1\n 0.5\n heading\n";
    for (int i = 1; i <= 8; ++i) t += " level " + std::to_string(i) + "\n " + std::to_string(i) + ".5\n";
    t += " end\n";
    open_text(t);
    std::string text(LREC, ' ');
    int ierr = 99;
    RLTF(10, 6, text, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(LTFDAT.ntenlt, 8);
    EXPECT_FLOAT_EQ(LTFDAT.tenlt(8), 800.0f);
    EXPECT_FLOAT_EQ(LTFDAT.raolt(8, 1, 1, 1), 8.5f);
}

TEST_F(Groups, LineTransferFunctionsEndingInsideTheGroup) {
    std::string t = systest::read_file(systest::fixture("rao_line.dat"));
    // The cut falls just before the rows for I = 2, so the indices in the message name the first
    // row that could not be read.
    t = t.substr(0, t.find(" ' i=2 j=1 k=1"));
    open_text(t);
    std::string text(LREC, ' ');
    int ierr = 0;
    RLTF(10, 6, text, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_TRUE(has(listing(), "\n    ERROR IN READING\n\n  I =  2  J =  1  K =  1"));
}

TEST_F(Groups, LineTransferFunctionFaults) {
    {
        open_text(" VESSEL POSITION\n END\n");
        std::string text(LREC, ' ');
        int ierr = 0;
        RLTF(10, 6, text, ierr);
        EXPECT_EQ(ierr, 1) << "no group";
        (void)plat::fio::close(10);
    }
    {
        std::string t = systest::read_file(systest::fixture("rao_line.dat"));
        // A value that is not a number gives the same code and message as a file that ends at this
        // row, so the listing tells where the read stopped but not why.
        t.replace(t.find(" 12.0 22.0 32.0"), 15, " 12.0 xx 32.0");
        open_text(t);
        std::string text(LREC, ' ');
        int ierr = 0;
        RLTF(10, 6, text, ierr);
        EXPECT_EQ(ierr, 1);
        EXPECT_TRUE(has(listing(), "\n    ERROR IN READING\n\n  I =  2  J =  1  K =  1"));
    }
}

}  // namespace
