// The thruster dialogue (MODTHR) and the DP/ATA dialogue (MODATA).
#include <gtest/gtest.h>

#include <array>

#include "frame/prtcom.hpp"
#include "system/modthr.hpp"
#include "test_mod_fixture.hpp"

namespace test_mod_thr {

namespace {

using testsupport::script;

using namespace modtest;
using ModThr = ModRun;

const std::array<int, 11> kUnits{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};

void thruster(int k, int type, int ata, float force_kn, float dir_deg, float cap_kn, float x, float y) {
    auto& t = THRDAT;
    t.ithrty(k) = type;
    t.ithrdp(k) = ata;
    t.tforce(k) = force_kn * 1000.0f;
    t.tdir(k) = dir_deg / plat::fm::rad_to_deg_f;
    t.ftmax(k) = cap_kn * 1000.0f;
    t.ttpx1(k) = x;
    t.ttpx2(k) = y;
    t.nthr = std::max(t.nthr, k);
}

int run_modthr(int& sw) {
    std::array<float, 16> work{};
    int ist = 0;
    auto& t = THRDAT;
    MODTHR(12, t.nthr, t.ttpx1.all(), t.ttpx2.all(), t.tforce.all(), t.tdir.all(), t.ftmax.all(), t.ithrty.all(),
           t.ithrdp.all(), sw, frame::PRTCOM.thrtyp, work, kUnits, plat::fm::rad_to_deg_f, ist);
    return ist;
}

TEST_F(ModThr, RemovingTheFirstOfThree) {
    thruster(1, 1, 1, 10, 0, 100, 1, 2);
    thruster(2, 2, 2, 20, 90, 200, 3, 4);
    thruster(3, 1, 2, 30, 180, 300, 5, 6);
    // Number 2, remove 1; then an answer naming thruster 1 again is asked
    // again without a message... there is only one to remove here.
    input(script({
        "1",  // NUMBER OF THRUSTERS
        "2",  // Number of thrusters
        "1",  // Removal of thruster
        "0",  // Return
    }));
    int sw = 2;
    EXPECT_EQ(run_modthr(sw), 0);
    auto& t = THRDAT;
    ASSERT_EQ(t.nthr, 2);
    EXPECT_EQ(t.ithrty(1), 2);
    EXPECT_EQ(t.ithrdp(1), 2);
    EXPECT_FLOAT_EQ(t.tforce(1), 20000.0f);
    EXPECT_NEAR(t.tdir(1) * plat::fm::rad_to_deg_f, 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(t.ftmax(1), 200000.0f);
    EXPECT_FLOAT_EQ(t.ttpx1(1), 3.0f);
    EXPECT_FLOAT_EQ(t.ttpx2(2), 6.0f);
    EXPECT_FLOAT_EQ(t.tforce(2), 30000.0f);
    const std::string l = listing();
    // The default of the removal is the highest thruster not yet removed.
    EXPECT_NE(l.find(" Removal of thruster                  (                3 ) : 1"), std::string::npos) << l;
}

TEST_F(ModThr, RemovalAsksAgainForARemovedThruster) {
    for (int k = 1; k <= 4; ++k) thruster(k, 1, 1, 10.0f * static_cast<float>(k), 0, 100, 0, 0);
    // 4 -> 2: remove 4 (default), then 4 again (asked again), then 1.
    input(script({
        "1",  // NUMBER OF THRUSTERS
        "2",  // Number of thrusters
        "",   // Removal of thruster: the default
        "4",  // Removal of thruster
        "1",  // Removal of thruster
        "0",  // Return
    }));
    int sw = -1;
    EXPECT_EQ(run_modthr(sw), 0);
    ASSERT_EQ(THRDAT.nthr, 2);
    EXPECT_FLOAT_EQ(THRDAT.tforce(1), 20000.0f);
    EXPECT_FLOAT_EQ(THRDAT.tforce(2), 30000.0f);
    const std::string l = listing();
    EXPECT_EQ(count_of(l, " Removal of thruster"), 3) << l;
    EXPECT_NE(l.find("(                3 ) : 4"), std::string::npos) << l;
}

TEST_F(ModThr, NewThrusterDefaults) {
    // One new thruster with every default; the ATA switch 1 and "yes" gives 2.
    input(script({
        "1",  // NUMBER OF THRUSTERS
        "1",  // Number of thrusters
        "",   // Type - thruster 1: the default
        "",   // Force dir. of thruster 1 ( deg ): the default
        "",   // Force of thruster 1 ( kN ): the default
        "",   // Capacity of thruster 1 ( kN ): the default
        "",   // X - coord. of thruster 1 ( m ): the default
        "",   // Y - coord. of thruster 1 ( m ): the default
        "y",  // Is thruster 1 controlled by ATA system ?
        "0",  // Return
    }));
    int sw = 1;
    EXPECT_EQ(run_modthr(sw), 0);
    EXPECT_EQ(THRDAT.nthr, 1);
    EXPECT_EQ(THRDAT.ithrty(1), 1);
    EXPECT_FLOAT_EQ(THRDAT.ftmax(1), 400000.0f);
    EXPECT_EQ(THRDAT.ithrdp(1), 2);
    EXPECT_EQ(sw, 2);
    const std::string l = listing();
    EXPECT_NE(l.find(" \n Thruster  1 isAZIMUTH\n ( 1 = Azimuth,   2 = Fixed )\n \n"), std::string::npos) << l;
    EXPECT_NE(l.find(" Capacity of thruster 1 ( kN )        (     400.000      ) :"), std::string::npos) << l;
}

TEST_F(ModThr, NoAtaQuestionWhenUndefined) {
    input(script({
        "1",   // NUMBER OF THRUSTERS
        "1",   // Number of thrusters
        "2",   // Type - thruster 1
        "45",  // Force dir. of thruster 1 ( deg )
        "5",   // Force of thruster 1 ( kN )
        "50",  // Capacity of thruster 1 ( kN )
        "1",   // X - coord. of thruster 1 ( m )
        "2",   // Y - coord. of thruster 1 ( m )
        "0",   // Return
    }));
    int sw = -1;
    EXPECT_EQ(run_modthr(sw), 0);
    EXPECT_EQ(THRDAT.ithrty(1), 2);
    EXPECT_EQ(THRDAT.ithrdp(1), 1);
    EXPECT_NEAR(THRDAT.tdir(1), 45.0f / plat::fm::rad_to_deg_f, 1e-6);
    EXPECT_EQ(sw, -1);
    EXPECT_EQ(listing().find("controlled by ATA system"), std::string::npos);
}

TEST_F(ModThr, ZeroThrustersEmptiesTheList) {
    thruster(1, 1, 2, 10, 0, 100, 0, 0);
    input(script({
        "1",  // NUMBER OF THRUSTERS
        "0",  // Number of thrusters
        "2",  // FORCE FROM EACH THRUSTER
        "",   // continue
        "0",  // Return
    }));
    int sw = 2;
    EXPECT_EQ(run_modthr(sw), 0);
    EXPECT_EQ(THRDAT.nthr, 0);
    EXPECT_EQ(sw, 1);
    EXPECT_NE(listing().find("\n\n     * No thrusters exists\n\n\n Press <return> to continue : "), std::string::npos);
}

TEST_F(ModThr, ForceListAndReturn) {
    thruster(1, 1, 1, 12.5f, 0, 100, 0, 0);
    thruster(2, 2, 2, -3, 0, 100, 0, 0);
    // Force item: the list, an empty answer (default -1) returns.
    input(script({
        "2",    // FORCE FROM EACH THRUSTER
        "",     // Thruster number: the default
        "2",    // FORCE FROM EACH THRUSTER
        "2",    // Thruster number
        "7.5",  // Force of thruster 2 ( kN )
        "0",    // Return
    }));
    int sw = 0;
    EXPECT_EQ(run_modthr(sw), 0);
    EXPECT_FLOAT_EQ(THRDAT.tforce(2), 7500.0f);
    const std::string l = listing();
    EXPECT_NE(l.find(" \n Thruster             Force (kN)\n \n      1                    12.5\n      2                    -3.0\n"
                     " \n Neg. number => RETURN\n           0 => All thrust forces are modified\n \n"),
              std::string::npos)
        << l;
}

TEST_F(ModThr, AtaItemDefaults) {
    thruster(1, 1, 1, 0, 0, 100, 0, 0);
    thruster(2, 1, 2, 0, 0, 100, 0, 0);
    // All thrusters: empty answers take the defaults, which swap the flags.
    input(script({
        "6",  // ATA THRUSTER
        "0",  // Thruster number
        "",   // Is thruster 1 controlled by ATA system ?: the default
        "",   // Is thruster 2 controlled by ATA system ?: the default
        "0",  // Return
    }));
    int sw = 1;
    EXPECT_EQ(run_modthr(sw), 0);
    EXPECT_EQ(THRDAT.ithrdp(1), 2);
    EXPECT_EQ(THRDAT.ithrdp(2), 1);
    EXPECT_EQ(sw, 2);
}

TEST_F(ModThr, AtaItemWithoutAtaSystem) {
    thruster(1, 1, 1, 0, 0, 100, 0, 0);
    input(script({
        "6",  // ATA THRUSTER
        "",   // continue
        "0",  // Return
    }));
    int sw = -1;
    EXPECT_EQ(run_modthr(sw), 0);
    EXPECT_NE(listing().find("\n\n     * ATA system has NOT been defined\n\n Press <return> to continue : "), std::string::npos);
}

TEST_F(ModThr, BatchFailureReturnsInsteadOfRepeating) {
    thruster(1, 1, 1, 10, 0, 100, 0, 0);
    batch();
    input("1\n3\n1\n");  // input ends inside the second new thruster
    int sw = 0;
    EXPECT_LT(run_modthr(sw), 0);
    EXPECT_EQ(THRDAT.nthr, 1);  // the change under way is given up
}

TEST_F(ModThr, BatchFailureAtEveryRepeatedQuestion) {
    // Each answer list runs out (or is refused) at a question that the
    // interactive dialogue asks again: in batch mode the failure comes back
    // at once, each question asked once.
    struct Case {
        const char* answers;
        const char* question;
    };
    const Case cases[] = {
        {"1\n1\n", "Removal of thruster"},            // input ends at the removal
        {"1\n1\n7\n", "Removal of thruster"},        // a thruster that does not exist
        {"2\nx\n", "Thruster number"},               // no number
        {"2\n1\n", "Force of thruster"},
        {"3\n0\n50\n", "Capacity of thruster 2"},    // all thrusters: ends at the second
        {"4\n2\n3\n", "Type - thruster"},            // type 3 is outside 1 to 2
        {"4\n1\n2\n", "Force dir. of thruster"},
        {"5\n1\n9999\n", "X - coord. of thruster"},
        {"6\n1\n", "controlled by ATA system ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        reset_areas();
        thruster(1, 1, 1, 10, 0, 100, 1, 2);
        thruster(2, 2, 1, 20, 90, 200, 3, 4);
        restart(c.answers);
        batch();
        listing();
        int sw = 1;
        EXPECT_LT(run_modthr(sw), 0);
        const std::string l = listing();
        EXPECT_EQ(count_of(l, c.question), 1) << l;
        EXPECT_EQ(THRDAT.nthr, 2) << "the thruster list is not changed";
    }
}

TEST_F(ModThr, ModataStiffnessAndLeaving) {
    auto& a = ATADAT;
    input(script({
        "1",    // STIFFNESS MATRIX
        "",     // Stiffness element 1 1: the default
        "",     // Stiffness element 1 2: the default
        "",     // Stiffness element 1 3: the default
        "",     // Stiffness element 2 1: the default
        "",     // Stiffness element 2 2: the default
        "150",  // Stiffness element 2 3
        "",     // Stiffness element 3 1: the default
        "",     // Stiffness element 3 2: the default
        "",     // Stiffness element 3 3: the default
        "0",    // Return
    }));
    int ist = 0;
    a.ataswi = -1;
    MODATA(std::span<float, 9>(a.atastf.data(), 9), std::span<float, 9>(a.atadmp.data(), 9), a.atagrf, a.atavrf,
           a.atafst, a.dpmask, a.hdprio, a.ataswi, kUnits, plat::fm::rad_to_deg_f, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(a.atastf.data()[7], 150000.0f);
    EXPECT_FLOAT_EQ(a.atastf(2, 3), 150000.0f);
    EXPECT_EQ(a.ataswi, 1);
    EXPECT_NE(listing().find(" Stiffness element 2 3"), std::string::npos);
}

TEST_F(ModThr, ModataReferenceMaskAndPriority) {
    auto& a = ATADAT;
    input("3\n10\n-20\n90\n6\n1 0 1\n7\n0\n0\n");
    int ist = 0;
    a.ataswi = 0;
    MODATA(std::span<float, 9>(a.atastf.data(), 9), std::span<float, 9>(a.atadmp.data(), 9), a.atagrf, a.atavrf,
           a.atafst, a.dpmask, a.hdprio, a.ataswi, kUnits, plat::fm::rad_to_deg_f, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(a.atagrf[0], 10.0f);
    EXPECT_FLOAT_EQ(a.atagrf[1], -20.0f);
    EXPECT_NEAR(a.atagrf[2], 1.5707964f, 1e-6);
    EXPECT_EQ(a.dpmask, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(a.hdprio, 0);
    EXPECT_EQ(a.ataswi, 1);
    const std::string l = listing();
    EXPECT_NE(l.find(" Present control mask:"), std::string::npos) << l;
    EXPECT_NE(l.find(" New control mask:"), std::string::npos) << l;
}

TEST_F(ModThr, ModataBatchFailureKeepsTheSwitch) {
    auto& a = ATADAT;
    batch();
    input(script({
        "5",    // STATIC FORCE
        "100",  // Surge force (kN)
    }));
    int ist = 0;
    a.ataswi = 0;
    MODATA(std::span<float, 9>(a.atastf.data(), 9), std::span<float, 9>(a.atadmp.data(), 9), a.atagrf, a.atavrf,
           a.atafst, a.dpmask, a.hdprio, a.ataswi, kUnits, plat::fm::rad_to_deg_f, ist);
    EXPECT_LT(ist, 0);
    EXPECT_FLOAT_EQ(a.atafst[0], 100000.0f);
    EXPECT_EQ(a.ataswi, 0);
}

}  // namespace

}  // namespace test_mod_thr
