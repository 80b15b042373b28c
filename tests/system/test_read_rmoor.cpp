// The mooring-system groups reader on the example system, on a small base
// system, and on every malformed variant of the base that matters.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "dialogue/ask.hpp"
#include "model/moorsys.hpp"
#include "system/rechck.hpp"
#include "system/rmoor.hpp"
#include "system/sysinp.hpp"
#include "test_read_support.hpp"

namespace test_read_rmoor {

namespace {

using namespace sysdef;
using namespace model;
using systest::has;

// Forces and loads stand in the files in kN and in the model in N, so expected values are written
// as the file's number times KN: 1200 in the file is checked as 1.2e6.
constexpr float KN = 1000.0f;
// Pi over 180. Angles are in degrees in the file and in radians after reading, so a heading of 30
// comes back as about 0.5236.
constexpr float DEG = 0.017453292f;

// Holds what RMOOR hands back besides the shared MOORSYS and MOORDIM, so that a test can look at
// the vessel position and the title after read() has returned the status.
class Rmoor : public systest::ReaderRun {
protected:
    int read(const std::string& text) {
        open_text(text);
        // Neither 0 nor negative, so a reader that left the status unset would fail both the tests
        // for success and those for failure.
        int ierr = 99;
        // The title is handed over as a blank field of the full LTXT characters. The tests trim it
        // before comparing.
        text_ = std::string(LTXT, ' ');
        // Unit 10 is the input unit. A test that reads more than once closes it between the reads.
        RMOOR(10, 6, x1, x2, x3, head, text_, ierr);
        return ierr;
    }
    float x1 = -1, x2 = -1, x3 = -1, head = -1;
    std::string text_;
};

// Replaces the first occurrence of FROM in TEXT.
std::string edit(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is changed, so a fragment that occurs several times needs enough
    // context to select the right one. " LINE DATA\n '" finds the group followed by a quoted
    // comment line, not just any LINE DATA.
    const auto p = text.find(from);
    // ASSERT_NE cannot be used here because it returns without a value, and this function returns
    // a string. The failure is recorded and the text goes on unchanged.
    EXPECT_NE(p, std::string::npos) << "not in the fixture: " << from;
    // std::string::replace throws when the position is npos, so the replacement is made only after
    // a match.
    if (p != std::string::npos) text.replace(p, from.size(), to);
    return text;
}

std::string base() { return systest::read_file(systest::fixture("sys_base.dat")); }

// Reads the full example and compares the model with known figures of the mooring: twelve lines
// sharing one characteristic of three segments, chain, wire and chain.
TEST_F(Rmoor, ExampleSystemReadsWithoutErrors) {
    const int ierr = read(systest::read_file(systest::example("INFILE.DAT")));
    const auto l = listing();
    EXPECT_EQ(ierr, 0) << l;
    EXPECT_FALSE(has(l, "Error")) << l;
    EXPECT_FALSE(has(l, "skipped")) << l;
    EXPECT_EQ(MOORDIM.nlin(), 12);
    EXPECT_EQ(MOORDIM.ncha(), 1);
    EXPECT_EQ(MOORDIM.nsegus(), 3);
    EXPECT_EQ(MOORDIM.nbuoy(), 0);
    EXPECT_EQ(MOORDIM.mxelem(), 50);
    auto& m = MOORSYS;
    for (int k = 1; k <= 12; ++k) {
        // iline gives the line number for the k-th line read. The other tables are indexed by that
        // number, not by k; in this file the two agree.
        const int il = m.iline(k);
        EXPECT_EQ(il, k);
        EXPECT_EQ(m.lichar(il), 1);
        EXPECT_FLOAT_EQ(m.tens(il), 1200.0f * KN);
        EXPECT_EQ(m.iniflg(il), 1);
        EXPECT_FLOAT_EQ(m.brklin(il), 7208.0f * KN) << "the load of the top chain";
    }
    EXPECT_NEAR(m.alfa(1), 40.0f * DEG, 1e-6f);
    EXPECT_NEAR(m.alfa(12), -140.0f * DEG, 1e-6f);
    EXPECT_FLOAT_EQ(m.tpx1(6), 114.0f);
    EXPECT_FLOAT_EQ(m.tpx2(6), -21.0f);
    EXPECT_EQ(m.linpty(1), 2);
    EXPECT_EQ(m.nseg(1), 3);
    EXPECT_FLOAT_EQ(m.x3ganc(1), 300.0f);
    EXPECT_FLOAT_EQ(m.tmax(1), 6000.0f * KN);
    float length = 0, weight = 0;
    for (int s = 1; s <= 3; ++s) {
        // Segment entries 1 to 3 can be used directly because the only characteristic starts at
        // the first entry.
        length += m.sleng(s);
        weight += m.sleng(s) * m.uwiw(s);
    }
    EXPECT_FLOAT_EQ(length, 1800.0f);
    // The submerged weights add up to 840 + 313.5 + 180 = 1333.5 kN. uwiw is in N/m, hence the
    // division by KN.
    EXPECT_NEAR(weight / KN, 700 * 1.2 + 950 * 0.33 + 150 * 1.2, 0.1);
    // Axial stiffness of the chain (two legs) and of the wire, kN.
    const float pi = 3.14159265f;
    // Stiffness is E times the factor emfact times the area of a round bar of diameter dia. A
    // 0.084 m chain with E = 5.44e7 kN/m2 and factor 2 gives 5.44e7 * 2 * 0.005542, about 6.03e5
    // kN.
    EXPECT_NEAR(m.emod(1) * m.emfact(1) * pi * m.dia(1) * m.dia(1) / 4 / KN, 6.03e5, 0.01e5);
    EXPECT_NEAR(m.emod(2) * m.emfact(2) * pi * m.dia(2) * m.dia(2) / 4 / KN, 6.5e5, 0.01e5);
    EXPECT_EQ(plat::trim(text_), "FPSO 250 m, 12 lines chain-wire-chain, water depth 300 m");
}

// Follows each record of the small base file into the model. The variants further down are edits
// of this same file, so the values checked here are also the starting point for them.
TEST_F(Rmoor, BaseSystem) {
    const int ierr = read(base());
    const auto l = listing();
    // The checks below mean nothing after a failed read, because that leaves the system empty; so
    // the test stops here.
    ASSERT_EQ(ierr, 0) << l;
    EXPECT_FLOAT_EQ(x1, 10.0f);
    EXPECT_FLOAT_EQ(x2, -5.0f);
    EXPECT_FLOAT_EQ(x3, 2.0f);
    EXPECT_NEAR(head, 30.0f * DEG, 1e-6f);
    EXPECT_EQ(plat::trim(text_), "Test system for the reader");
    EXPECT_EQ(MOORDIM.nlin(), 3);
    EXPECT_EQ(MOORDIM.ncha(), 2);
    // Two segments for characteristic 1 and one for characteristic 2: a characteristic given as a
    // table also takes a segment entry.
    EXPECT_EQ(MOORDIM.nsegus(), 3);
    EXPECT_EQ(MOORDIM.nbuoy(), 1);
    // The two segments of characteristic 1 have 10 elements each, which gives 20.
    EXPECT_EQ(MOORDIM.mxelem(), 20);

    auto& m = MOORSYS;
    EXPECT_EQ(m.iline(1), 1);
    EXPECT_EQ(m.iline(2), 2);
    EXPECT_EQ(m.iline(3), 3);
    // The entry after the last line stays 0, which marks it as unused.
    EXPECT_EQ(m.iline(4), 0);
    // The three initialisation modes.
    EXPECT_FLOAT_EQ(m.tens(1), 1000.0f * KN);
    EXPECT_NEAR(m.alfa(1), 45.0f * DEG, 1e-6f);
    EXPECT_EQ(m.iwirun(2), 1);
    EXPECT_FLOAT_EQ(m.xhor(2), 900.0f);
    EXPECT_FLOAT_EQ(m.xwinch(2), 2.5f);
    EXPECT_FLOAT_EQ(m.x1ganc(3), 100.0f);
    EXPECT_FLOAT_EQ(m.x2ganc(3), 1500.0f);
    EXPECT_EQ(m.intact(3), 0);
    // The computed characteristic and its segments.
    EXPECT_EQ(m.linpty(1), 2);
    EXPECT_EQ(m.iseg1(1), 1);
    EXPECT_EQ(m.nseg(1), 2);
    EXPECT_EQ(m.nelt(1), 20);
    EXPECT_EQ(m.ibotco(1), 1);
    EXPECT_EQ(m.icompu(1), 1);
    EXPECT_FLOAT_EQ(m.tpx3(1), 15.0f);
    EXPECT_FLOAT_EQ(m.fric(1), 1.0f);
    EXPECT_EQ(m.ibuoy(2), 1);
    EXPECT_EQ(m.nea(2), 3);
    EXPECT_EQ(m.istrain(2), 1);
    EXPECT_FLOAT_EQ(m.emod(1), 5.44e10f);
    EXPECT_FLOAT_EQ(m.uwiw(2), 330.0f);
    EXPECT_FLOAT_EQ(m.stress(1, 2), 1.0e6f);
    EXPECT_FLOAT_EQ(m.stress(3, 2), 3.0e6f);
    EXPECT_FLOAT_EQ(m.strain(3, 2), 0.004f);
    // The same number is reached through strain(3, 2) and through the raw column of segment 2,
    // which pins the packing that the accessors rely on.
    EXPECT_FLOAT_EQ(m.segrea(15, 2), 0.004f) << "strains packed after the stresses";
    EXPECT_FLOAT_EQ(m.segrea(10, 1), 0.0f) << "a linear segment holds no pairs";
    // The characteristic given as a table, stored for line 2.
    EXPECT_EQ(m.linpty(2), 1);
    EXPECT_EQ(m.npocha(2), 3);
    EXPECT_EQ(m.nseg(2), 1);
    // The table's entry follows directly after entries 1 and 2 of characteristic 1. Its breaking
    // load is kept there, as brkstr(3).
    EXPECT_EQ(m.iseg1(2), 3);
    EXPECT_EQ(m.icompu(2), 0);
    EXPECT_EQ(m.lcflag(2), 1);
    EXPECT_EQ(m.lcflag(1), 0);
    // The indices are point, level and line. The second row of the table starts with 1100.0, a
    // distance, so it is not scaled by KN.
    EXPECT_FLOAT_EQ(m.xllc(2, 1, 2), 1100.0f);
    EXPECT_FLOAT_EQ(m.tenslc(3, 1, 2), 1500.0f * KN);
    EXPECT_FLOAT_EQ(m.txlc(1, 1, 2), 400.0f * KN);
    EXPECT_FLOAT_EQ(m.susplc(1, 1, 2), 150.0f);
    EXPECT_FLOAT_EQ(m.tenalc(3, 1, 2), 1700.0f * KN);
    // A row of five columns has no transverse components, so they are stored as 0.
    EXPECT_FLOAT_EQ(m.tylc(3, 1, 2), 0.0f);
    // Breaking loads: the table's from its highest tension, the others from
    // the last segment of their characteristic.
    EXPECT_TRUE(has(l, "Break load not given for line   2")) << l;
    EXPECT_FLOAT_EQ(m.brkstr(3), 1500.0f * KN);
    EXPECT_FLOAT_EQ(m.brklin(2), 1500.0f * KN);
    EXPECT_FLOAT_EQ(m.brklin(1), 6500.0f * KN);
    EXPECT_FLOAT_EQ(m.brklin(3), 6500.0f * KN);
    // The buoy.
    EXPECT_EQ(m.nfz(1), 2);
    EXPECT_FLOAT_EQ(m.zbuoy(2, 1), 10.0f);
    EXPECT_FLOAT_EQ(m.fbuoy(2, 1), 150.0f * KN);
    EXPECT_FLOAT_EQ(m.cdh(1), 1.5f * KN);
    EXPECT_FLOAT_EQ(m.cdv(1), 2.0f * KN);
    // The file gives 20.0 and the model holds 20000, so the mass is scaled by 1000 just as the
    // forces are.
    EXPECT_FLOAT_EQ(m.bmass(1), 20000.0f);
    EXPECT_FLOAT_EQ(m.cmv(1), 1.0f);
}

TEST_F(Rmoor, ReadingAgainStartsFromAnEmptySystem) {
    ASSERT_EQ(read(base()), 0);
    (void)plat::fio::close(10);
    std::string small = edit(base(), " LINE DATA\n      3      1      3      0      0\n      0.0   20.0\n    100.0 1500.0  0.0\n", "");
    ASSERT_EQ(read(small), 0);
    EXPECT_EQ(MOORDIM.nlin(), 2);
    // Values left over from the first read would show here as line number 3, characteristic 1 and
    // an anchor coordinate of 1500.
    EXPECT_EQ(MOORSYS.iline(3), 0);
    EXPECT_EQ(MOORSYS.lichar(3), 0);
    EXPECT_FLOAT_EQ(MOORSYS.x2ganc(3), 0.0f);
}

// A malformed or unusual variant of the base system: the edits, the status,
// the lines the listing must hold, and what the model must look like.
struct Case {
    const char* name;
    // Pairs of old and new text, applied in order, each to the result of the one before. A later
    // edit can therefore match text that an earlier one put in.
    std::vector<std::pair<std::string, std::string>> edits;
    // True asks for status 0, false for a negative status.
    bool ok;
    // Each entry is looked for as one piece of the listing, so line breaks and the blanks in
    // number fields have to match exactly.
    std::vector<std::string> messages;
    // Called after the read, when the model holds the result. It must be callable for every case,
    // so cases with nothing to check give an empty lambda.
    std::function<void()> check;
    // Turns the general range check off for the case, to show which limits the reader still holds
    // by itself. It comes last and has a default, so most cases leave it out.
    bool range_off = false;
};

const std::string kBuoy = " BUOY DATA\n      1      2      1\n     0.0   100.0\n    10.0   150.0\n  1.5 2.0 20.0 0.5 1.0\n";
// Among the items are the segment number, the number of elements (third), the buoy number
// (fourth), the length, the number of stress-strain pairs, the breaking load and istrain. The
// edits below change one or two of these and leave the rest.
const std::string kSeg1 = "      1      0     10      0  500.0  1  7000.0     2";
const std::string kSeg2 = "      2      0     10      1  800.0  3  6500.0     1";
// The items are iline, lichar, inilin, iwirun and intact, in the order of the fixture's own header
// line.
const std::string kLine1 = "      1      1      1      0      1";
const std::string kChar2 = " LINE CHARACTERISTICS\n      2\n      1      3      1\n";
// In five columns: distance, tension, horizontal tension, suspended length and the tension stored
// in tenalc. In seven columns the two transverse components come between the third and the fourth.
const std::string kTable = "  1000.0   500.0   400.0   150.0   600.0\n  1100.0   800.0   700.0   120.0   900.0\n"
                           "  1200.0  1500.0  1400.0   100.0  1700.0\n";

// A failed read leaves no part of the system: every count 0, the tables clear.
void expect_empty_system() {
    EXPECT_EQ(MOORDIM.nlin(), 0);
    EXPECT_EQ(MOORDIM.ncha(), 0);
    EXPECT_EQ(MOORDIM.nsegus(), 0);
    EXPECT_EQ(MOORDIM.nbuoy(), 0);
    EXPECT_EQ(MOORDIM.mxelem(), 0);
    EXPECT_EQ(MOORSYS.iline(1), 0);
    EXPECT_EQ(MOORSYS.lichar(1), 0);
    EXPECT_EQ(MOORSYS.nseg(1), 0);
    EXPECT_EQ(MOORSYS.nfz(1), 0);
    EXPECT_FLOAT_EQ(MOORSYS.sleng(1), 0.0f);
}

std::vector<Case> cases() {
    // Refers to MOORSYS itself, so the lambdas see the model as it is when a check runs, not as it
    // was when the list was built.
    auto& m = MOORSYS;
    return {
        {"NoBuoyGroupIsOptional", {{kBuoy, ""}, {kSeg2, "      2      0     10      0  800.0  3  6500.0     1"}}, true, {},
         [&] { EXPECT_EQ(MOORDIM.nbuoy(), 0); }},
        {"MissingCharacteristics",
         {{" LINE CHARACTERISTICS\n      1\n", " WIND DATA\n      1\n"}, {kChar2, " WIND DATA\n"}},
         false,
         {" The following mandatory data group has not been read\n LINE CHARACTERISTICS"},
         [&] {
             expect_empty_system();
         }},
        {"TwoVesselPositions", {{" LINE DATA\n '", " VESSEL POSITION\n again\n 0 0 0 0\n LINE DATA\n '"}}, false,
         {" The following data group identifier has been given more than once\n VESSEL POSITION"}, [] {}},
        {"BreakingLoadWithTheLine",
         {{"     50.0   10.0\n", "     50.0   10.0  8000.0\n"},
          {kSeg1, "      1      0     10      0  500.0  1     0.0     2"},
          {kSeg2, "      2      0     10      1  800.0  3     0.0     1"}},
         true,
         {"  * WARNING *\n  Breaking load is given for line   1\n  Breaking load should be given with line  "
          "characteristic data"},
         [&] {
             EXPECT_FLOAT_EQ(m.brkstr(1), 8000.0f * KN);
             EXPECT_FLOAT_EQ(m.brkstr(2), 8000.0f * KN);
             EXPECT_FLOAT_EQ(m.brklin(1), 8000.0f * KN);
             EXPECT_FLOAT_EQ(m.brklin(3), 8000.0f * KN);
         }},
        {"SegmentWithSixItemsWarns", {{kSeg1, "      1      0     10      0  500.0  1"}}, true,
         {"    Breaking load is not given for\n    line characteristic   1 segment number  1"},
         [&] {
             // With the last two items left off, the breaking load stays 0 and istrain is 2. The
             // line's own load is not touched, because that comes from the last segment.
             EXPECT_FLOAT_EQ(m.brkstr(1), 0.0f);
             EXPECT_EQ(m.istrain(1), 2);
         }},
        {"SegmentWithFourItemsFails", {{kSeg1, "      1      0     10      0"}}, false,
         {"  Error in reading LINE CHARACTERISTIC DATA\n  ILCHAR =     1"}, [] {}},
        {"SegmentWithNineItemsFails", {{kSeg1, kSeg1 + " 7"}}, false, {"  ILCHAR =     1"}, [] {}},
        {"SegmentNumberOutOfOrder", {{kSeg1, "      2      0     10      0  500.0  1  7000.0     2"}}, false,
         {"  Segment number   2 read where expected   1"}, [] {}},
        {"TableOfFiveColumnsOnTwoLevels",
         {{"      1      3      1\n", "      1      3      2\n"},
          {"  1200.0  1500.0  1400.0   100.0  1700.0\n",
           "  1200.0  1500.0  1400.0   100.0  1700.0\n  1000.0 400.0 1 2 3\n 1100.0 700.0 1 2 3\n 1200.0 1800.0 1 2 3\n"}},
         true, {},
         [&] {
             EXPECT_EQ(m.nvl(2), 1) << "only level 1 is used afterwards";
             EXPECT_FLOAT_EQ(m.tylc(3, 2, 2), 0.0f);
             EXPECT_FLOAT_EQ(m.tzlc(3, 2, 2), 0.0f);
             // The last row of level 2 is "1200.0 1800.0 1 2 3", so its fourth column, the
             // suspended length, is 2.
             EXPECT_FLOAT_EQ(m.susplc(3, 2, 2), 2.0f);
             EXPECT_FLOAT_EQ(m.brklin(2), 1800.0f * KN) << "highest tension of the last point over the levels";
         }},
        {"TableOfSevenColumns", {{kTable, "  1000 500 400 10 20 150 600\n 1100 800 700 11 21 120 900\n 1200 1500 1400 12 22 100 1700\n"}},
         true, {},
         [&] {
             // The row is "1200 1500 1400 12 22 100 1700". The components 12 and 22 are forces and
             // are scaled; the suspended length 100, now in the sixth column, is not.
             EXPECT_FLOAT_EQ(m.tylc(3, 1, 2), 12.0f * KN);
             EXPECT_FLOAT_EQ(m.tzlc(3, 1, 2), 22.0f * KN);
             EXPECT_FLOAT_EQ(m.susplc(3, 1, 2), 100.0f);
             EXPECT_FLOAT_EQ(m.tenalc(3, 1, 2), 1700.0f * KN);
         }},
        {"TableOfSixColumnsFails", {{"  1000.0   500.0   400.0   150.0   600.0\n", "  1000.0 500.0 400.0 150.0 600.0 7\n"}},
         false,
         {"  Mooring line characteristic  2:\n  Number of items on each line on file must be 5 or 7.  Line read:1000.0 "
          "500.0 400.0 150.0 600.0 7"},
         [] {}},
        {"LinesInAnyOrder",
         {{" LINE DATA\n '  iline lichar inilin iwirun intact\n" + kLine1, " LINE DATA\n      3      1      3      0      0\n      0.0   20.0\n    100.0 1500.0  0.0\n LINE DATA\n" + kLine1},
          {" LINE DATA\n      3      1      3      0      0\n      0.0   20.0\n    100.0 1500.0  0.0\n LINE CHAR",
           " LINE CHAR"}},
         true, {},
         [&] {
             EXPECT_EQ(m.iline(1), 3);
             EXPECT_EQ(m.iline(2), 1);
             EXPECT_EQ(m.iline(3), 2);
         }},
        {"LineGivenTwice", {{"      3      1      3      0      0", "      1      1      3      0      0"}}, false,
         {"     LINE NUMBER =    1 GIVEN MORE THAN ONCE\n\n  Error in reading LINE DATA\n  IGROUP =     3"}, [] {}},
        {"SlashForTheLineNumber", {{kLine1, "      /      1      1      0      1"}}, false,
         {"  ** Line number =     0 is not given or outside   1 to 100: record refused\n     Record: / 1 1 0 1",
          "  Error in reading LINE DATA\n  IGROUP =     1"},
         [&] { EXPECT_EQ(m.iline(1), 0); }},
        {"SlashForTheCharacteristicOfALine", {{kLine1, "      1      /      1      0      1"}}, false,
         {"  ** Line characteristic number =     0 is not given or outside   1 to 100: record refused"}, [] {}},
        {"SlashForTheCharacteristicNumber", {{" LINE CHARACTERISTICS\n      1\n", " LINE CHARACTERISTICS\n      /\n"}}, false,
         {"  ** Line characteristic number =     0 is not given", "  ILCHAR =     1"}, [] {}},
        {"SlashForTheBuoyNumber", {{"      1      2      1\n     0.0", "      /      2      1\n     0.0"}}, false,
         {"  ** Buoy number =     0 is not given", "  Error reading BUOY DATA"},
         expect_empty_system},
        {"RangeOffStillRefusesLineNumbers", {{kLine1, "    150      1      1      0      1"}}, false,
         {"  ** Line number =   150 is not given or outside   1 to 100: record refused"}, [] {}, true},
        {"RangeOffStillRefusesSegmentCounts", {{"      2      1      0\n", "     25      1      0\n"}}, false,
         {"  ** Number of segments NSEG =    25 is not given or outside   1 to  20"}, [] {}, true},
        {"RangeOffStillRefusesStressStrainCounts", {{kSeg2, "      2      0     10      1  800.0 11  6500.0     1"}}, false,
         {"  ** Number of stress-strain pairs NEA =    11"}, [] {}, true},
        {"RangeOffStillRefusesElementCounts", {{kSeg1, "      1      0      0      0  500.0  1  7000.0     2"}}, false,
         {"  ** Number of elements NEL =     0 is not given or outside   1 to1000: record refused"}, [] {}, true},
        {"ElementCountOutOfRange", {{kSeg1, "      1      0   1001      0  500.0  1  7000.0     2"}}, false,
         {" Valid range of parameter  3 is (", "  ILCHAR =     1"}, [] {}},
        {"RangeOffStillRefusesBuoyNumbersOfSegments", {{kSeg2, "      2      0     10     21  800.0  3  6500.0     1"}},
         false, {"  ** Buoy number IBUOY =    21"}, [] {}, true},
        {"RangeOffStillRefusesPointCounts", {{"      2     20      1\n", "      2     41      1\n"}}, false,
         {"  ** Number of points NPOCHA =    41"}, [] {}, true},
        {"RangeOffStillRefusesLevels", {{"      2     20      1\n", "      2     20      3\n"}}, false,
         {"  ** Number of levels NVL =     3"}, [] {}, true},
        {"RangeOffStillRefusesBuoyPoints", {{"      1      2      1\n     0.0", "      1     -1      1\n     0.0"}}, false,
         {"  ** Number of force points NFZ =    -1"}, [] {}, true},
        {"RangeOffKeepsOtherValues", {{"      3      1      3      0      0", "      3      1      3      0      5"}}, true,
         {}, [&] { EXPECT_EQ(m.intact(3), 5); }, true},
        {"MissingEnd", {{" END\n", ""}}, false, {" A line containing \"END\" should mark end of input data"},
         expect_empty_system},
        {"EndOfFileInsideAGroup", {{"      0.0   20.0\n    100.0 1500.0  0.0\n", "      0.0   20.0\n"}}, false,
         {"  Error in reading LINE DATA\n  IGROUP =     3"}, [] {}},
        {"EndOfFileInsideACharacteristic",
         {{"  2000.0  0.002\n  3000.0  0.004\n" + kChar2 + kTable + kBuoy + " END\n", ""}},
         false,
         {"  Error in reading LINE CHARACTERISTIC DATA\n  ILCHAR =     1"},
         expect_empty_system},
        {"EndOfFileInsideABuoy", {{"    10.0   150.0\n  1.5 2.0 20.0 0.5 1.0\n END\n", ""}}, false,
         {"  Error reading BUOY DATA\n  IGROUP =     1"}, [] {}},
        {"UnknownGroupIsSkipped", {{" END\n", " WIND DATA\n 1 2 3\n END\n"}}, true,
         {"   2 lines on the file are not mooring data  - skipped"}, [] {}},
        {"IdentifierNotUnique", {{" LINE DATA\n '", " LINE\n '"}}, false,
         {" Identifier is not unique.  Text read from file :\n LINE"}, [] {}},
        {"DanglingReferences",
         {{"      3      1      3      0      0", "      3      3      3      0      0"},
          {kSeg2, "      2      0     10      2  800.0  3  6500.0     1"}},
         false,
         {" ** Line  3 is using line characteristics  3\n     Data for this characteristics has not been read",
          " ** Line segment  2 is using buoy number   2\n     Data for this buoy has not been read"},
         [&] { EXPECT_FLOAT_EQ(m.brklin(3), 0.0f) << "no segment of an unread characteristic is taken"; }},
        {"CharacteristicsOutOfOrder",
         {{" LINE CHARACTERISTICS\n      1\n", " LINE CHARACTERISTICS\n      2\n"}, {kChar2, " LINE CHARACTERISTICS\n      1\n      1      3      1\n"}},
         false,
         {" Error in reading LINE CHARACTERISTIC DATA. The characteristics must be\n given in increasing number "
          "starting with 1\n Expected number =  1  Read number =  2"},
         [] {}},
        {"BuoyWithSevenPoints", {{"      1      2      1\n", "      1      7      1\n"}}, false,
         {"  Error in reading BUOY DATA\n  Too many points in force characteristic:   7\n  Maximum is   6"}, [] {}},
        {"BuoyWithThreeValuesFails", {{"  1.5 2.0 20.0 0.5 1.0\n", "  1.5 2.0 20.0\n"}}, false,
         {"  Error reading BUOY DATA\n  IGROUP =     1\n 1.5 2.0 20.0"}, [] {}},
        {"BuoyWithTwoValues", {{"  1.5 2.0 20.0 0.5 1.0\n", "  1.5 2.0\n"}}, true, {},
         [&] {
             // The record gives only the two drag values. The mass and the values after it may be
             // left out together, but a record of three values is refused, as the case before
             // shows.
             EXPECT_FLOAT_EQ(m.cdv(1), 2.0f * KN);
             EXPECT_FLOAT_EQ(m.bmass(1), 0.0f);
         }},
        {"StressesNotIncreasing", {{"  2000.0  0.002\n", "   500.0  0.002\n"}}, false,
         {"  The stress values must be given in increasing order"}, [] {}},
        {"SingleStress", {{"  2000.0  0.002\n", "  2000.0\n"}}, false,
         {"  Single stress specified.\n  Both stress and strain must be given."}, [] {}},
        {"WaterFactorZero", {{"   1  0.0840 5.44E7 2.0 1.2  0.87", "   1  0.0840 5.44E7 2.0 1.2  0.0"}}, false,
         {"     WATFAC is equal to zero, must be less than or greater than zero"}, [] {}},
        {"InitialisationModeOutOfRange", {{kLine1, "      1      1      4      0      1"}}, false,
         {" Valid range of parameter  3 is (", "  *** Error in decoding. INDERR =     1 ***"}, [] {}},
        {"StressStrainWithFiniteElements", {{"      2     20      1\n", "      3     20      1\n"}}, false,
         {" ERROR: Stress-strain characteristic not allowed when finite elements method is used.\n        (LINPTY = 3.  NEA =  3)."},
         [] {}},
    };
}

// Runs each case through the same steps: clean model, range check on or off, edited base file,
// then status, messages and model.
TEST_F(Rmoor, MalformedAndUnusualRecords) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        // Without this, a check could pass on values left by the case before it.
        systest::reset_model();
        // Set for each case, both on and off, so that a case with the check off does not pass that
        // setting on to the next.
        dialogue::VORNSET(dialogue::vp::IRCK, c.range_off ? 0 : 1);
        std::string text = base();
        for (const auto& [from, to] : c.edits) text = edit(text, from, to);
        const int ierr = read(text);
        (void)plat::fio::close(10);
        const auto l = listing();
        if (c.ok) EXPECT_EQ(ierr, 0) << l;
        else EXPECT_LT(ierr, 0) << l;
        // The whole listing is printed with a message that is not found, since the reader may have
        // reported something else instead.
        for (const auto& msg : c.messages) EXPECT_TRUE(has(l, msg)) << "missing: " << msg << "\n" << l;
        // Runs even if the status or a message was wrong, because the expectations above do not
        // stop the test.
        c.check();
    }
}

TEST_F(Rmoor, FailedReadLeavesAnEmptySystem) {
    // A file that is one LINE DATA identifier, and a full system whose last
    // line is given twice: both fail, and neither leaves a line counted.
    for (const std::string& text : {std::string(" LINE DATA\n"),
                                    edit(base(), "      3      1      3      0      0", "      1      1      3      0      0")}) {
        systest::reset_model();
        EXPECT_LT(read(text), 0);
        (void)plat::fio::close(10);
        expect_empty_system();
    }
}

TEST_F(Rmoor, TableBeforeAnyLineUsesItIsSkipped) {
    // The characteristic comes before LINE DATA. Tables are stored by line, and at that point no
    // line uses characteristic 1, so there is nowhere to put it; the read still ends with status
    // 0.
    const int ierr = read(" VESSEL POSITION\n early table\n 0 0 0 0\n LINE CHARACTERISTICS\n 1\n 1 2 1\n"
                          " 100 10 10 50 10\n 200 20 20 60 20\n LINE DATA\n 1 1 1 0 1\n 0 0\n 0 1000 0\n END\n");
    const auto l = listing();
    EXPECT_EQ(ierr, 0) << l;
    EXPECT_TRUE(has(l, " No line number associated with characteristic number   1\n (LINE DATA must be given before "
                       "CHARACTERISTIC DATA)")) << l;
    // The two lines are the two rows of the table, which are then passed over like text of an
    // unknown group.
    EXPECT_TRUE(has(l, "   2 lines on the file are not mooring data  - skipped")) << l;
    EXPECT_EQ(MOORSYS.lcflag(1), 0);
    EXPECT_FLOAT_EQ(MOORSYS.xllc(1, 1, 1), 0.0f);
}

TEST_F(Rmoor, DirectTablesNeverPassTheSegmentTables) {
    // Ten characteristics of twenty segments fill the 200 segment entries;
    // a characteristic given as a table then finds no room.
    std::string t = " VESSEL POSITION\n full\n 0 0 0 0\n LINE DATA\n 1 11 1 0 1\n 0 0\n 0 1000 0\n";
    // 10 * 20 = 200 entries are used up. Twenty is also the highest number of segments a
    // characteristic may have, so each of the ten is valid by itself.
    for (int c = 1; c <= 10; ++c) {
        t += " LINE CHARACTERISTICS\n " + std::to_string(c) + "\n 2 20 1\n 20 0 0\n 0 15 300 6000 1\n";
        // The first records of all twenty segments come before their property records, so this
        // takes two loops rather than one.
        for (int s = 1; s <= 20; ++s) t += " " + std::to_string(s) + " 0 1 0 10.0 1 100.0 2\n";
        for (int s = 1; s <= 20; ++s) t += " " + std::to_string(s) + " 0.08 5E7 2 1.2 0.87 2.4 1.15\n";
    }
    t += " LINE CHARACTERISTICS\n 11\n 1 2 1\n 100 10 10 50 10\n 200 20 20 60 20\n END\n";
    const int ierr = read(t);
    const auto l = listing();
    EXPECT_LT(ierr, 0);
    EXPECT_TRUE(has(l, "  ** The segment tables are full ( 200 entries): no room for characteristic  11")) << l;
    expect_empty_system();
}

// The last entry is the first plus the count minus one: 1 + 2 - 1 = 2 and 3 + 1 - 1 = 3.
TEST_F(Rmoor, LastSegmentOfACharacteristicNotRead) {
    ASSERT_EQ(read(base()), 0);
    EXPECT_EQ(last_segment(1), 2);
    EXPECT_EQ(last_segment(2), 3);
    // A characteristic that was not read has no segments, and 0 says so. The same answer is
    // expected for 0 and 101, which lie just outside the range 1 to 100.
    EXPECT_EQ(last_segment(3), 0);
    EXPECT_EQ(last_segment(0), 0);
    EXPECT_EQ(last_segment(101), 0);
}

}  // namespace

namespace {

// The example system is a working mooring: every line initialises at its
// pretension of 1200 kN with its anchor some 1760 m out from its fairlead.
TEST_F(Rmoor, ExampleSystemInitialises) {
    ASSERT_EQ(read(systest::read_file(systest::example("INFILE.DAT"))), 0);
    MOOPTR();
    dialogue::VORNSET(dialogue::vp::IBATCH, 1);
    // The vessel position as read, two zero rotations and then the heading, which RMOOR has
    // already turned into radians.
    const std::array<float, 6> pos{x1, x2, x3, 0.0f, 0.0f, head};
    int ist = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::INIMOOR(ist, pos, 0, user);
    ASSERT_EQ(ist, 0) << listing();
    auto& m = MOORSYS;
    for (int il = 1; il <= 12; ++il) {
        SCOPED_TRACE(il);
        // The lines are given by tension and direction, so the anchor coordinates are a result of
        // INIMOOR. This is the horizontal vector from the fairlead to the anchor.
        const float dx = m.x1ganc(il) - m.tpx1(il), dy = m.x2ganc(il) - m.tpx2(il);
        const float dist = std::sqrt(dx * dx + dy * dy);
        // The limits lie around the expected 1760 m, somewhat less than the 1800 m of line because
        // part of it hangs down to the seabed.
        EXPECT_GT(dist, 1700.0f);
        EXPECT_LT(dist, 1850.0f);
        EXPECT_NEAR(m.tens(il), 1200.0f * KN, 1.0f * KN);
        // atan2 gives angles from -pi to pi. Directions such as 40 and -140 degrees are stored in
        // that same range, so they compare without adding a full turn.
        EXPECT_NEAR(std::atan2(dy, dx), m.alfa(il), 1e-3f);
    }
}

}  // namespace

}  // namespace test_read_rmoor
