// The LINE CHARACTERISTICS DATA dialogue (MODCHA) and the table editor (MODLCT).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "test_mod_fixture.hpp"

namespace test_mod_cha {

namespace {

using testsupport::script;

// Characteristic 1 copied to one new number.
const std::string kCopyOneToANewNumber = script({
    "2",  // COPY DATA TO (NEW OR OLD) LINE CHARACTERISTIC
    "E",  // no old characteristic
    "1",  // one new one
    "1",  // copy from characteristic 1
    "0",  // Return
});

using namespace modtest;
using ModCha = ModRun;

const std::array<int, 11> kUnits{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};

int run_modcha() {
    int ist = 0;
    MODCHA(MOORSYS, MOORING_PTRS.nlin, MOORDIM.ncha(), 100, 40, 200, 20, MOORDIM.nsegus(), MOORDIM.mxelem(), 20, kUnits,
           ist);
    return ist;
}

/// The blocks of characteristics 1..ncha lie inside the entries in use,
/// never overlap and fill them.
void expect_consistent() {
    auto& ms = MOORSYS;
    std::vector<int> owner(static_cast<std::size_t>(MOORDIM.nsegus() + 1), 0);
    for (int ic = 1; ic <= MOORDIM.ncha(); ++ic)
        for (int k = 0; k < ms.nseg(ic); ++k) {
            const int s = ms.iseg1(ic) + k;
            ASSERT_GE(s, 1) << ic;
            ASSERT_LE(s, MOORDIM.nsegus()) << ic;
            EXPECT_EQ(owner[static_cast<std::size_t>(s)], 0) << "entry " << s;
            owner[static_cast<std::size_t>(s)] = ic;
        }
    for (int s = 1; s <= MOORDIM.nsegus(); ++s) EXPECT_NE(owner[static_cast<std::size_t>(s)], 0) << "entry " << s;
}

TEST_F(ModCha, CreateTwoDefaultCharacteristics) {
    input(script({
        "y",  // no characteristics exist; create new? yes
        "2",  // how many new characteristics
        "",   // the default characteristic shown: continue
        "",   // its segment shown: continue
        "0",  // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    auto& ms = MOORSYS;
    EXPECT_EQ(MOORDIM.ncha(), 2);
    EXPECT_EQ(MOORDIM.nsegus(), 2);
    EXPECT_EQ(MOORDIM.mxelem(), 30);
    for (const int ic : {1, 2}) {
        EXPECT_EQ(ms.linpty(ic), 2);
        EXPECT_EQ(ms.npocha(ic), 40);
        EXPECT_EQ(ms.nseg(ic), 1);
        EXPECT_EQ(ms.iseg1(ic), ic);
        EXPECT_EQ(ms.icompu(ic), 1);
        EXPECT_FLOAT_EQ(ms.x3ganc(ic), 100.0f);
        EXPECT_FLOAT_EQ(ms.tmax(ic), 6.0e6f);
        EXPECT_FLOAT_EQ(ms.sleng(ic), 900.0f);
        EXPECT_EQ(ms.nel(ic), 30);
        EXPECT_FLOAT_EQ(ms.emod(ic), 7.0e10f);
        EXPECT_FLOAT_EQ(ms.uwiw(ic), 195.5f);
    }
    expect_consistent();
}

TEST_F(ModCha, CopyComputedOntoDirect) {
    add_line(1, 2);
    add_cat_char(1, 3);
    add_direct_char(2, 5, 1);
    MOORSYS.icompu(1) = 0;
    input(script({
        "2",  // COPY DATA TO (NEW OR OLD) LINE CHARACTERISTIC
        "2",  // to the old characteristic 2
        "E",  // end of the old ones
        "0",  // no new ones
        "1",  // copy from characteristic 1
        "0",  // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    auto& ms = MOORSYS;
    EXPECT_EQ(ms.linpty(2), 2);
    EXPECT_EQ(ms.nseg(2), 3);
    EXPECT_EQ(MOORDIM.nsegus(), 6);
    EXPECT_EQ(ms.icompu(2), 1) << "the lines of the target need its new table";
    EXPECT_EQ(ms.nelt(2), ms.nelt(1));
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(ms.sleng(ms.iseg1(2) + k), ms.sleng(ms.iseg1(1) + k));
        EXPECT_EQ(ms.nel(ms.iseg1(2) + k), ms.nel(ms.iseg1(1) + k));
    }
    EXPECT_EQ(ms.nseg(1), 3);
    expect_consistent();
}

TEST_F(ModCha, CopyWithTooLittleRoom) {
    add_cat_char(1, 3);
    add_cat_char(2, 195);
    input(kCopyOneToANewNumber);
    EXPECT_EQ(run_modcha(), 0);
    auto& ms = MOORSYS;
    EXPECT_EQ(MOORDIM.ncha(), 3);
    EXPECT_EQ(ms.nseg(3), 2);
    EXPECT_EQ(ms.nseg(1), 3);
    EXPECT_EQ(MOORDIM.nsegus(), 200);
    EXPECT_EQ(ms.nelt(3), 10 + 20);
    EXPECT_NE(listing().find("NOT POSSIBLE TO ALOCATE SPACE FOR   3"), std::string::npos);
    expect_consistent();
}

TEST_F(ModCha, DeleteReleasesTheSegments) {
    for (int ic = 1; ic <= 5; ++ic) add_cat_char(ic, ic % 2 + 1);
    MOORSYS.nelt(5) = 999;
    MOORDIM.mxelem() = 999;
    // First "not sure", then sure.
    input(script({
        "1",  // DELETE DATA FOR LINE CHARACTERISTICS
        "2",  // the last two
        "n",  // are you sure? no
        "1",  // DELETE DATA FOR LINE CHARACTERISTICS
        "2",  // the last two
        "y",  // are you sure? yes
        "",   // the new count shown: continue
        "0",  // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    EXPECT_EQ(MOORDIM.ncha(), 3);
    EXPECT_EQ(MOORDIM.nsegus(), 2 + 1 + 2);
    EXPECT_EQ(MOORDIM.mxelem(), 30);
    EXPECT_EQ(MOORSYS.nseg(4), 0);
    EXPECT_EQ(MOORSYS.nseg(5), 0);
    const std::string l = listing();
    EXPECT_EQ(count_of(l, " Are you sure ? (N)"), 2);
    EXPECT_NE(l.find(" There exist NOW   3 line characteristcs"), std::string::npos);
    expect_consistent();
    // A later copy to a new number takes fresh entries after the packed ones.
    restart(kCopyOneToANewNumber);
    EXPECT_EQ(run_modcha(), 0);
    EXPECT_EQ(MOORDIM.ncha(), 4);
    EXPECT_EQ(MOORSYS.iseg1(4), 6);
    expect_consistent();
}

TEST_F(ModCha, DeleteInTheMiddleKeepsOtherBlocks) {
    // Characteristic 3's block lies below those of 1 and 2 (as a copy leaves it).
    auto& ms = MOORSYS;
    MOORDIM.ncha() = 3;
    ms.linpty(3) = 2, ms.iseg1(3) = 1, ms.nseg(3) = 2;
    ms.linpty(1) = 2, ms.iseg1(1) = 3, ms.nseg(1) = 1;
    ms.linpty(2) = 2, ms.iseg1(2) = 4, ms.nseg(2) = 2;
    MOORDIM.nsegus() = 5;
    for (int s = 1; s <= 5; ++s) ms.sleng(s) = static_cast<float>(s);
    input(script({
        "1",  // DELETE DATA FOR LINE CHARACTERISTICS
        "1",  // the last one
        "y",  // are you sure? yes
        "",   // the new count shown: continue
        "0",  // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    EXPECT_EQ(MOORDIM.nsegus(), 3);
    EXPECT_EQ(ms.iseg1(1), 1);
    EXPECT_EQ(ms.iseg1(2), 2);
    EXPECT_FLOAT_EQ(ms.sleng(ms.iseg1(1)), 3.0f);
    EXPECT_FLOAT_EQ(ms.sleng(ms.iseg1(2) + 1), 5.0f);
    expect_consistent();
}

TEST_F(ModCha, DirectToFem) {
    add_line(1, 1);
    add_direct_char(1, 5, 1);
    // Each segment: elements, buoy, length, diameter, modulus, factor,
    // weight, weight ratio, normal and longitudinal drag, breaking load.
    input(script({
        "3",     // METHOD FOR CALCULATION OF LINE CHARACTERISTICS
        "1",     // characteristic 1 (the only one)
        "3",     // To be computed by FEM
        "",      // table entries: the default
        "",      // vertical levels: the default
        "n",     // no cable/seafloor contact
        "",      // current on the line: the default (no)
        "",      // fairlead Z: the default
        "150",   // anchor Z (m)
        "3000",  // largest tension in the table (kN)
        "2",     // two segments
        "", "", "500", "", "7e7", "", "", "", "", "", "",  // segment 1: 500 m, 7e7 kN/m2
        "", "", "600", "", "7e7", "", "", "", "", "", "",  // segment 2: 600 m, 7e7 kN/m2
        "0",     // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    auto& ms = MOORSYS;
    EXPECT_EQ(ms.linpty(1), 3);
    EXPECT_EQ(ms.icompu(1), 1);
    EXPECT_EQ(ms.nseg(1), 2);
    EXPECT_EQ(ms.ibotco(1), 0);
    EXPECT_FLOAT_EQ(ms.x3ganc(1), 150.0f);
    EXPECT_FLOAT_EQ(ms.tmax(1), 3.0e6f);
    EXPECT_FLOAT_EQ(ms.sleng(ms.iseg1(1)), 500.0f);
    EXPECT_FLOAT_EQ(ms.sleng(ms.iseg1(1) + 1), 600.0f);
    EXPECT_FLOAT_EQ(ms.emod(ms.iseg1(1)), 7.0e10f);
    EXPECT_EQ(ms.nelt(1), 60);
    EXPECT_EQ(MOORDIM.mxelem(), 60);
    expect_consistent();
}

TEST_F(ModCha, CatToFemAsksOnlyEntriesAndLevels) {
    add_cat_char(1, 1);
    MOORSYS.icompu(1) = 0;
    input(script({
        "3",   // METHOD FOR CALCULATION OF LINE CHARACTERISTICS
        "1",   // characteristic 1 (the only one)
        "3",   // To be computed by FEM
        "25",  // table entries
        "2",   // vertical levels
        "0",   // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    EXPECT_EQ(MOORSYS.linpty(1), 3);
    EXPECT_EQ(MOORSYS.npocha(1), 25);
    EXPECT_EQ(MOORSYS.nvl(1), 2);
    EXPECT_EQ(MOORSYS.icompu(1), 1);
    EXPECT_EQ(listing().find("Z-coordinate"), std::string::npos);
}

TEST_F(ModCha, ComputedItemsRefuseDirectCharacteristics) {
    add_line(1, 1);
    add_direct_char(1, 5, 1);
    input(script({
        "7",  // FAIRLEAD Z-COORDINATE
        "1",  // characteristic 1 (the only one)
        "",   // not possible for a direct characteristic: continue
        "0",  // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    EXPECT_NE(listing().find(" Not possible to modify any of the selected line characteristics\n"), std::string::npos);
    EXPECT_EQ(MOORSYS.icompu(1), 0);
}

TEST_F(ModCha, FairleadHeightRaisesIcompu) {
    add_cat_char(1, 1);
    add_cat_char(2, 1);
    MOORSYS.icompu(1) = MOORSYS.icompu(2) = 0;
    input(script({
        "7",      // FAIRLEAD Z-COORDINATE
        "2",      // characteristic 2
        "E",      // end of the selection
        "-12.5",  // fairlead Z (m)
        "0",      // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    EXPECT_FLOAT_EQ(MOORSYS.tpx3(2), -12.5f);
    EXPECT_EQ(MOORSYS.icompu(2), 1);
    EXPECT_EQ(MOORSYS.icompu(1), 0);
    EXPECT_NE(listing().find(" Input to line characteristic number   2"), std::string::npos);
}

TEST_F(ModCha, DirectTableEditReachesEveryLineOfTheCharacteristic) {
    add_line(1, 1);
    add_line(2, 2);
    add_line(3, 1);
    add_direct_char(1, 3, 1);
    add_cat_char(2, 1);
    MOORSYS.iniflg(1) = MOORSYS.iniflg(3) = 0;
    input(script({
        "4",    // DIRECT INPUT DATA
        "1",    // characteristic 1
        "E",    // end of the selection
        "n",    // not all data: one index at a time
        "2",    // index 2
        "250",  // horizontal distance (m)
        "300",  // total tension (kN)
        "280",  // horizontal tension (kN)
        "120",  // suspended length (m)
        "50",   // tension at anchor (kN)
        "E",    // end of the table
        "0",    // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    auto& ms = MOORSYS;
    for (const int il : {1, 3}) {
        EXPECT_FLOAT_EQ(ms.xllc(2, 1, il), 250.0f) << il;
        EXPECT_FLOAT_EQ(ms.tenslc(2, 1, il), 3.0e5f);
        EXPECT_FLOAT_EQ(ms.txlc(2, 1, il), 2.8e5f);
        EXPECT_FLOAT_EQ(ms.susplc(2, 1, il), 120.0f);
        EXPECT_FLOAT_EQ(ms.tenalc(2, 1, il), 5.0e4f);
        EXPECT_FLOAT_EQ(ms.xllc(3, 1, il), 300.0f);
        EXPECT_EQ(ms.lcflag(il), 1);
        EXPECT_EQ(ms.iniflg(il), 1);
    }
    EXPECT_FLOAT_EQ(ms.xllc(2, 1, 2), 0.0f) << "a line of another characteristic is not touched";
    EXPECT_EQ(ms.icompu(1), 0);
    const std::string l = listing();
    EXPECT_NE(l.find(" \n * LINE CHARACTERISTICS TABLE *\n"
                     "  INDEX  DISTANCE    TENSION    H.TENSION    SUSPL    TEN.ANCH\n"
                     "    NO.  (m)         (kN)        (kN)       (m)       (kN)\n"
                     "     1     100.0       100.0       90.0        50.0      50.0\n"
                     "     2     200.0       200.0      180.0       100.0     100.0\n"
                     "     3     300.0       300.0      270.0       150.0     150.0\n"
                     " IP=integer: Index no IP in the table selected, IP=E: End of input\n"),
              std::string::npos)
        << l;
}

TEST_F(ModCha, ModlctRefusesIndexZero) {
    std::array<float, 3> x{}, t{}, h{}, s{}, a{};
    input(script({
        "n",  // not all data: one index at a time
        "0",  // index 0: refused
        "4",  // index 4: beyond the table, refused
        "E",  // end of the table
    }));
    int ist = 0;
    MODLCT(3, x, t, h, s, a, 6, ist);
    EXPECT_EQ(ist, 0);
    const std::string l = listing();
    EXPECT_NE(l.find("         **ERROR INPUT INDEX NUMBER =   0 NOT ACCEPTED"), std::string::npos) << l;
    EXPECT_NE(l.find("         **ERROR INPUT INDEX NUMBER =   4 NOT ACCEPTED"), std::string::npos);
    EXPECT_EQ(count_of(l, "Index no. to be modify"), 3);
}

TEST_F(ModCha, NumberOfSegmentsCountsTheOwnEntriesAsFree) {
    add_cat_char(1, 2);
    add_cat_char(2, 198);
    MOORSYS.icompu(1) = 0;
    // With the table full, characteristic 1 may still have 1 or 2 segments.
    input(script({
        "10",  // NUMBER OF SEGMENTS
        "1",   // characteristic 1
        "E",   // end of the selection
        "1",   // one segment
        "", "", "", "", "", "", "", "", "", "", "",  // its data: the defaults
        "0",   // Return
    }));
    EXPECT_EQ(run_modcha(), 0);
    EXPECT_EQ(MOORSYS.nseg(1), 1);
    EXPECT_EQ(MOORDIM.nsegus(), 199);
    EXPECT_EQ(MOORSYS.icompu(1), 1);
    EXPECT_NE(listing().find("Number of segments                   (                2 ) : 1"), std::string::npos);
    expect_consistent();
}

TEST_F(ModCha, CountOutOfRange) {
    MOORDIM.ncha() = 101;
    input(script({
        "",  // the error shown: continue
    }));
    EXPECT_EQ(run_modcha(), 0);
    EXPECT_NE(listing().find(" *** ERROR IN ROUTINE MODCHA ***\n Number of line characteristics = 101, Out of range\n"),
              std::string::npos);
}

TEST_F(ModCha, BatchFailureReturns) {
    add_cat_char(1, 1);
    batch();
    input(script({
        "13",  // LENGTH OF SEGMENT
        "1",   // characteristic 1: its segments find no answer
    }));
    EXPECT_LT(run_modcha(), 0);
}

}  // namespace

}  // namespace test_mod_cha
