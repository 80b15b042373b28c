// The BUOY DATA dialogue (MODBUO) and the marking of the characteristics
// that use a buoy (IBCHCK).
#include <gtest/gtest.h>

#include <array>

#include "system/modbuo.hpp"
#include "system/rmoor.hpp"
#include "test_mod_fixture.hpp"

namespace {

using testsupport::script;

// Buoy 1's drag, mass and added-mass questions, each answered with its default.
const std::string kBuoy1DragDefaults = script({
    "4",  // DRAG FORCE COEFFICIENTS
    "1",  // Buoy number
    "",   // Horizontal drag force coeff. for buoy no. 1 (kN/(m/s)2): the default
    "",   // Vertical drag force coeff. for buoy no. 1 (kN/(m/s)2): the default
    "",   // Mass of buoy No. 1 (tonnes): the default
    "",   // Horizontal added-mass coefficient of buoy No. 1 (non-dim): the default
    "",   // Vertical added mass coefficient of buoy No. 1 (non-dim): the default
    "0",  // Return
});

using namespace modtest;
using ModBuo = ModRun;

const std::array<int, 11> kUnits{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};

std::span<int> col(int c) { return MOORSYS.chaint.span_at(MXCHA, 1, c); }

int run_modbuo() {
    int ist = 0;
    MODBUO(20, MOORDIM.nbuoy(), 2, 17, MOORSYS.buoint, MOORSYS.buorea, MOORDIM.ncha(), col(1), col(3), col(4), col(8),
           MOORSYS.segint, MOORDIM.nsegus(), kUnits, ist);
    return ist;
}

void buoy(int ib, std::initializer_list<float> z, std::initializer_list<float> f_kn, float cdh, float cdv) {
    auto& ms = MOORSYS;
    ms.nfz(ib) = static_cast<int>(z.size());
    ms.ibdty(ib) = 1;
    int k = 1;
    for (const float v : z) ms.zbuoy(k++, ib) = v;
    k = 1;
    for (const float v : f_kn) ms.fbuoy(k++, ib) = v * 1000.0f;
    ms.cdh(ib) = cdh * 1000.0f;
    ms.cdv(ib) = cdv * 1000.0f;
    ms.bmass(ib) = 2000.0f;
    MOORDIM.nbuoy() = std::max(MOORDIM.nbuoy(), ib);
}

TEST_F(ModBuo, CreateTwoDefaultBuoys) {
    input(script({
        "y",  // No buoys exist - create ?
        "2",  // How many NEW buoy numbers ?
        "",   // continue
        "0",  // Return
    }));
    EXPECT_EQ(run_modbuo(), 0);
    EXPECT_EQ(MOORDIM.nbuoy(), 2);
    for (const int ib : {1, 2}) {
        EXPECT_EQ(MOORSYS.nfz(ib), 1);
        EXPECT_EQ(MOORSYS.ibdty(ib), 1);
        EXPECT_FLOAT_EQ(MOORSYS.zbuoy(1, ib), 0.0f);
        EXPECT_FLOAT_EQ(MOORSYS.fbuoy(1, ib), 1.0e4f);
        EXPECT_FLOAT_EQ(MOORSYS.cdh(ib), 0.0f);
        EXPECT_FLOAT_EQ(MOORSYS.bmass(ib), 0.0f);
    }
    EXPECT_NE(listing().find(" Buoy No.                                =   1\n"), std::string::npos);
}

TEST_F(ModBuo, MorePointsMovesTheCoefficients) {
    buoy(1, {-10.0f, -5.0f}, {50.0f, 80.0f}, 0.5f, 0.8f);
    // Three points: positions -10, -5, 2 and forces 50, 80, 90.
    input(script({
        "3",   // VERTICAL FORCE VERSUS POSITION
        "1",   // Buoy number
        "3",   // Number of points in the force-vertical position table
        "",    // Vertical position for point no 1(m): the default
        "",    // Vertical force for point no 1 (kN): the default
        "",    // Vertical position for point no 2(m): the default
        "",    // Vertical force for point no 2 (kN): the default
        "2",   // Vertical position for point no 3(m)
        "90",  // Vertical force for point no 3 (kN)
        "4",   // DRAG FORCE COEFFICIENTS
        "1",   // Buoy number
        "",    // Horizontal drag force coeff. for buoy no. 1 (kN/(m/s)2): the default
        "",    // Vertical drag force coeff. for buoy no. 1 (kN/(m/s)2): the default
        "",    // Mass of buoy No. 1 (tonnes): the default
        "",    // Horizontal added-mass coefficient of buoy No. 1 (non-dim): the default
        "",    // Vertical added mass coefficient of buoy No. 1 (non-dim): the default
        "0",   // Return
    }));
    EXPECT_EQ(run_modbuo(), 0);
    auto& ms = MOORSYS;
    EXPECT_EQ(ms.nfz(1), 3);
    EXPECT_FLOAT_EQ(ms.zbuoy(3, 1), 2.0f);
    EXPECT_FLOAT_EQ(ms.fbuoy(1, 1), 5.0e4f);
    EXPECT_FLOAT_EQ(ms.fbuoy(2, 1), 8.0e4f);
    EXPECT_FLOAT_EQ(ms.fbuoy(3, 1), 9.0e4f);
    EXPECT_FLOAT_EQ(ms.buorea(7, 1), 500.0f);
    EXPECT_FLOAT_EQ(ms.buorea(8, 1), 800.0f);
    EXPECT_FLOAT_EQ(ms.bmass(1), 2000.0f);
    const std::string l = listing();
    EXPECT_NE(l.find(" Horizontal drag force coeff. for buoy no. 1 (kN/(m/s)2)"), std::string::npos) << l;
    EXPECT_NE(l.find("(    0.500000      )"), std::string::npos) << l;
    EXPECT_NE(l.find("(    0.800000      )"), std::string::npos) << l;
}

TEST_F(ModBuo, PositionsMustIncrease) {
    buoy(1, {-10.0f, -5.0f}, {50.0f, 80.0f}, 0, 0);
    input(script({
        "3",    // VERTICAL FORCE VERSUS POSITION
        "1",    // Buoy number
        "2",    // Number of points in the force-vertical position table
        "-10",  // Vertical position for point no 1(m)
        "",     // Vertical force for point no 1 (kN): the default
        "-20",  // Vertical position for point no 2(m)
        "0",    // Vertical position for point no 2(m)
        "",     // Vertical force for point no 2 (kN): the default
        "0",    // Return
    }));
    EXPECT_EQ(run_modbuo(), 0);
    EXPECT_FLOAT_EQ(MOORSYS.zbuoy(2, 1), 0.0f);
    EXPECT_NE(listing().find("** WARNING **"), std::string::npos);
}

TEST_F(ModBuo, OnePointTableAsksNoPosition) {
    buoy(1, {-10.0f, -5.0f}, {50.0f, 80.0f}, 0.5f, 0.8f);
    input(script({
        "3",   // VERTICAL FORCE VERSUS POSITION
        "1",   // Buoy number
        "1",   // Number of points in the force-vertical position table
        "70",  // Vertical force for point no 1 (kN)
        "0",   // Return
    }));
    EXPECT_EQ(run_modbuo(), 0);
    EXPECT_EQ(MOORSYS.nfz(1), 1);
    EXPECT_FLOAT_EQ(MOORSYS.zbuoy(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(MOORSYS.fbuoy(1, 1), 7.0e4f);
    EXPECT_FLOAT_EQ(MOORSYS.cdh(1), 500.0f);
    EXPECT_EQ(listing().find("Vertical position for point"), std::string::npos);
}

TEST_F(ModBuo, DragMassUnits) {
    buoy(1, {0.0f}, {10.0f}, 0, 0);
    buoy(2, {0.0f}, {10.0f}, 0, 0);
    input(script({
        "4",    // DRAG FORCE COEFFICIENTS
        "2",    // Buoy number
        "E",    // Buoy number
        "1.5",  // Horizontal drag force coeff. for buoy no. 2 (kN/(m/s)2)
        "2.5",  // Vertical drag force coeff. for buoy no. 2 (kN/(m/s)2)
        "3",    // Mass of buoy No. 2 (tonnes)
        "0.4",  // Horizontal added-mass coefficient of buoy No. 2 (non-dim)
        "0.6",  // Vertical added mass coefficient of buoy No. 2 (non-dim)
        "0",    // Return
    }));
    EXPECT_EQ(run_modbuo(), 0);
    EXPECT_FLOAT_EQ(MOORSYS.cdh(2), 1500.0f);
    EXPECT_FLOAT_EQ(MOORSYS.cdv(2), 2500.0f);
    EXPECT_FLOAT_EQ(MOORSYS.bmass(2), 3000.0f);
    EXPECT_FLOAT_EQ(MOORSYS.cmh(2), 0.4f);
    EXPECT_FLOAT_EQ(MOORSYS.cmv(2), 0.6f);
    EXPECT_FLOAT_EQ(MOORSYS.bmass(1), 2000.0f);
}

TEST_F(ModBuo, DragReadFromTheSystemFileIsShownInKilonewtons) {
    // A buoy group as the system input file holds it (kN/(m/s)2, tonnes),
    // read by the group reader, then shown and kept by the dialogue.
    testsupport::write_file(fs::path("BUOY.DAT"), "      1      1      1\n     0.0   100.0\n  1.5 2.0 20.0 0.5 1.0\n");
    ASSERT_EQ(plat::fio::open({.unit = 10, .file = "BUOY.DAT", .status = "OLD"}), 0);
    int ierr = 0;
    REBUOY(10, 6, 1, ierr);
    (void)plat::fio::close(10);
    ASSERT_EQ(ierr, 0);
    MOORDIM.nbuoy() = 1;
    EXPECT_FLOAT_EQ(MOORSYS.cdh(1), 1500.0f);
    EXPECT_FLOAT_EQ(MOORSYS.cdv(1), 2000.0f);
    input(kBuoy1DragDefaults);
    EXPECT_EQ(run_modbuo(), 0);
    const std::string l = listing();
    EXPECT_NE(l.find(" Horizontal drag force coeff. for buoy no. 1 (kN/(m/s)2)\n"), std::string::npos) << l;
    EXPECT_NE(l.find("(     1.50000      )"), std::string::npos) << l;
    EXPECT_NE(l.find("(     2.00000      )"), std::string::npos) << l;
    EXPECT_NE(l.find("(     20.0000      )"), std::string::npos) << l;
    EXPECT_FLOAT_EQ(MOORSYS.cdh(1), 1500.0f);
    EXPECT_FLOAT_EQ(MOORSYS.cdv(1), 2000.0f);
    EXPECT_FLOAT_EQ(MOORSYS.bmass(1), 20000.0f);
}

TEST_F(ModBuo, ChangesMarkOnlyComputedCharacteristics) {
    add_cat_char(1, 2);
    add_direct_char(2, 3, 0);
    add_cat_char(3, 1);
    MOORSYS.icompu(1) = MOORSYS.icompu(3) = 0;
    MOORSYS.ibuoy(MOORSYS.iseg1(1) + 1) = 1;
    MOORSYS.ibuoy(MOORSYS.iseg1(2)) = 1;
    buoy(1, {0.0f}, {10.0f}, 0, 0);
    input(kBuoy1DragDefaults);
    EXPECT_EQ(run_modbuo(), 0);
    EXPECT_EQ(MOORSYS.icompu(1), 1);
    EXPECT_EQ(MOORSYS.icompu(2), 0);
    EXPECT_EQ(MOORSYS.icompu(3), 0);
}

TEST_F(ModBuo, DeleteTheLastTwoOfFive) {
    for (int ib = 1; ib <= 5; ++ib) buoy(ib, {0.0f}, {10.0f}, 0, 0);
    add_cat_char(1, 1);
    add_cat_char(2, 1);
    add_cat_char(3, 1);
    MOORSYS.icompu(1) = MOORSYS.icompu(2) = MOORSYS.icompu(3) = 0;
    MOORSYS.ibuoy(MOORSYS.iseg1(1)) = 4;
    MOORSYS.ibuoy(MOORSYS.iseg1(2)) = 5;
    MOORSYS.ibuoy(MOORSYS.iseg1(3)) = 2;
    input(script({
        "1",  // DELETE DATA FOR BUOYS
        "2",  // How many buoy numbers are to be deleted ?
        "y",  // Are you sure ?
        "",   // continue
        "0",  // Return
    }));
    EXPECT_EQ(run_modbuo(), 0);
    EXPECT_EQ(MOORDIM.nbuoy(), 3);
    EXPECT_EQ(MOORSYS.icompu(1), 1);
    EXPECT_EQ(MOORSYS.icompu(2), 1);
    EXPECT_EQ(MOORSYS.icompu(3), 0);
    EXPECT_NE(listing().find(" There exist NOW   3 buoys"), std::string::npos);
}

TEST_F(ModBuo, DeleteNeedsConfirmation) {
    for (int ib = 1; ib <= 3; ++ib) buoy(ib, {0.0f}, {10.0f}, 0, 0);
    input(script({
        "1",  // DELETE DATA FOR BUOYS
        "1",  // How many buoy numbers are to be deleted ?
        "",   // Are you sure ?: the default
        "0",  // Return
    }));
    EXPECT_EQ(run_modbuo(), 0);
    EXPECT_EQ(MOORDIM.nbuoy(), 3);
}

TEST_F(ModBuo, IbchckWithoutSegmentsDoesNothing) {
    add_cat_char(1, 1);
    MOORSYS.icompu(1) = 0;
    MOORSYS.ibuoy(1) = 1;
    IBCHCK(1, 1, col(1), col(3), col(4), col(8), 5, MOORSYS.segint, 0);
    EXPECT_EQ(MOORSYS.icompu(1), 0);
    IBCHCK(1, 1, col(1), col(3), col(4), col(8), 5, MOORSYS.segint, 1);
    EXPECT_EQ(MOORSYS.icompu(1), 1);
}

TEST_F(ModBuo, CountOutOfRangeAndBatchFailure) {
    MOORDIM.nbuoy() = 21;
    input("\n");
    EXPECT_EQ(run_modbuo(), 0);
    EXPECT_NE(listing().find(" *** ERROR IN ROUTINE MODBUO ***\n Number of buoys =  21 Out of range\n"), std::string::npos);
    MOORDIM.nbuoy() = 1;
    MOORSYS.nfz(1) = 1;
    restart("4\n1\n");
    batch();
    EXPECT_LT(run_modbuo(), 0);
}

}  // namespace
