// The line model's set-up and element matrices: control data, segment and
// EA tables, buoys, the consistent mass against its closed form, the
// drag damping of a submerged element, and the seabed springs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "line_fixture.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

TEST(Setup, ControlDataAndTablesOfTwoSegments) {
    fdtest::Line l = fdtest::taut_wire(3);
    l.segs.push_back(l.segs.front());
    l.segs[1].nel = 5;
    l.freq = {0.25f};
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    EXPECT_EQ(m.seg(1).first, 1);
    EXPECT_EQ(m.seg(1).last, 3);
    EXPECT_EQ(m.seg(2).first, 4);
    EXPECT_EQ(m.seg(2).last, 8);
    for (int e = 1; e <= 8; ++e) EXPECT_EQ(m.elseg(e), e <= 3 ? 1 : 2);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(m.IVCON(n), n == 9 ? 1 : 0);
    EXPECT_EQ(m.IFDDIM.nfreq, 1);
    EXPECT_FLOAT_EQ(m.RFDSOL.wmin, 0.25f);
    EXPECT_FLOAT_EQ(m.RFDSOL.wmax, 0.25f);
    EXPECT_EQ(m.IFDSOL.nip, 24);
    EXPECT_EQ(m.IFDSOL.nrow, 21);
    ASSERT_EQ(m.seg(1).ea.size(), 1u);
    EXPECT_NEAR(m.seg(1).ea[0], 1.0e8, 10.0);  // EA = emfact 0.7853982 D^2 emod
    EXPECT_EQ(m.seg(2).ea.size(), 1u);
    // The unstretched lengths: the chord share (the fixture spreads the nodes
    // by segment length, 2000 m over a 1000 m chord) shortened by EA / (EA + T).
    EXPECT_NEAR(m.l0(1), 1000.0 / 6.0 * 1.0e8 / (1.0e8 + 1.0e6), 1e-3);
    EXPECT_NEAR(m.l0(8), 1000.0 / 10.0 * 1.0e8 / (1.0e8 + 1.0e6), 1e-3);
    // Mass and added mass per unit length, area from the weights.
    const double mass = 100.0 / (0.85 * 9.81);
    EXPECT_NEAR(m.seg(1).mass, mass, 1e-4);
    EXPECT_NEAR(m.seg(1).area, (mass - 100.0 / 9.81) / 1025.0, 1e-7);
    EXPECT_NEAR(m.drag(2, 1), 1.2 * 817.83167 * 0.1, 1e-3);
    EXPECT_EQ(m.lindamp(2, 1), 0.0f);  // no linear damping
}

TEST(Setup, ConsistentMassOfASubmergedElementIsTheClosedForm) {
    // The assembled mass of a horizontal line: each inner node's diagonal is
    // 2/3 (m + a) L0 across the line and 2/3 m L0 along it; neighbours 1/6.
    fdtest::Line l = fdtest::taut_wire(4);
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    const double l0 = m.l0(1), mass = m.seg(1).mass, add = m.seg(1).added[1];
    auto diag = [&](int dof) { return m.sysm(m.MSKY(m.MDOFEQ(dof))); };
    EXPECT_NEAR(diag(4), 2.0 / 3.0 * mass * l0, 1e-9 * mass * l0);          // x of node 2
    EXPECT_NEAR(diag(5), 2.0 / 3.0 * (mass + add) * l0, 1e-9 * mass * l0);  // y
    EXPECT_NEAR(diag(6), 2.0 / 3.0 * (mass + add) * l0, 1e-9 * mass * l0);  // z
    const int q = m.MDOFEQ(7), p = m.MDOFEQ(4);  // x of nodes 3 and 2
    EXPECT_NEAR(m.sysm(m.MSKY(q) - (q - p)), mass * l0 / 6.0, 1e-9 * mass * l0);
    // The prescribed fairlead motion (node 5) loads node 4 through the
    // element's coupling stiffness: -(EA + N) / L along the line, -N / L
    // across it (columns 4 and 5: the fairlead's x and y).
    const int neq = m.MSAMP.neq;
    const double len = 1000.0 / 4.0;
    EXPECT_NEAR(m.rhs(m.MDOFEQ(3 * 3 + 1) + 3 * neq), -(1.0e8 + 1.0e6) / len, 1.0);
    EXPECT_NEAR(m.rhs(m.MDOFEQ(3 * 3 + 2) + 4 * neq), -1.0e6 / len, 1e-3);
    EXPECT_EQ(m.rhs(m.MDOFEQ(3 * 3 + 2) + 3 * neq), 0.0);
}

TEST(Setup, DragDampingOfAnElementIsTheConsistentDampingMatrix) {
    fdtest::Line l = fdtest::taut_wire(2);
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    fdlines::SeaWork w;
    ASSERT_TRUE(w.allocate(m, 1, 1));
    std::vector<double> om(l.freq.begin(), l.freq.end());
    int ierr = 0;
    fdlines::GENKIN(0, m, w, om, 6, ierr);
    for (int k = 1; k <= 3 * w.nip; ++k) w.rel(k) = 0.7;
    fdlines::HYDAMP(0, m, w, 6, ierr);
    ASSERT_EQ(ierr, 0);
    // Node 2 (the middle) is free: its y diagonal gets DQ SD L / 3 from each
    // of the two elements; horizontal line, local y = global y.
    const double len = w.elen(1), dq = m.drag(2, 1);
    EXPECT_NEAR(w.ch(m.MSKY(m.MDOFEQ(5))), 2.0 * dq * 0.7 * len / 3.0, 1e-9 * dq * len);
    EXPECT_NEAR(w.ch(m.MSKY(m.MDOFEQ(4))), 2.0 * m.drag(1, 1) * 0.7 * len / 3.0, 1e-9 * dq * len);
}

TEST(Setup, SeabedSpringsUnderTheNodesOnTheBottom) {
    // The anchor's depth goes over as the program hands it, 100 m positive
    // down: the seabed lies at D/2 - 100.  A line lying on the bottom at the
    // anchor's depth gets the springs under every node; the same line rising
    // from its anchor to a fairlead 40 m up gets none under its free nodes.
    for (const float dfair : {100.0f, 60.0f}) {
        SCOPED_TRACE(testing::Message() << "fairlead depth " << dfair);
        fdtest::Line l = fdtest::taut_wire(4);
        l.danc = 100.0f;
        l.dfair = dfair;
        l.ibotco = 1;
        fdlines::FdModel with, without;
        ASSERT_EQ(fdtest::build(l, with), 0);
        l.ibotco = 0;
        ASSERT_EQ(fdtest::build(l, without), 0);
        auto added = [&](int dof) {
            const int q = with.MSKY(with.MDOFEQ(dof));
            return with.sysk(q) - without.sysk(q);
        };
        if (dfair < 100.0f) {
            for (int dof = 4; dof <= 12; ++dof) EXPECT_EQ(added(dof), 0.0) << dof;  // nodes 2 to 4
            continue;
        }
        const double kv = 100.0 / 0.05, len = 250.0;
        EXPECT_NEAR(added(6), kv * len, 1e-6 * kv * len);  // z of node 2: two halves of L/2
        EXPECT_NEAR(added(4), 0.01 * kv * len, 1e-6 * kv * len);
        EXPECT_NEAR(added(5), kv * len, 1e-6 * kv * len);
    }
}

TEST(Setup, OverlongElementStopsTheAssembly) {
    fdtest::Line l = fdtest::taut_wire(1);
    l.xfair = 2.0e12f;
    fdlines::FdModel m;
    EXPECT_EQ(fdtest::build(l, m, 0), -1);
}

}  // namespace

namespace {

TEST(Setup, BuoyAtTheLowerEndOfASegment) {
    fdtest::Line l = fdtest::taut_wire(2);
    l.segs.push_back(l.segs.front());  // two segments of two elements
    fdlines::FdModel plain;
    ASSERT_EQ(fdtest::build(l, plain), 0);
    l.buoy_seg = 2;
    l.buoy_nfz = 2;
    // Buoyancy 5000 N at the surface, 4000 N at 50 m: it loses 20 N of lift
    // per metre it goes down, a spring of -20 N/m;
    // mass 1000 kg, drag 0.7/0.8, added-mass factors 0.5/1.5.
    l.buoy = {0.0f, 50.0f, 5000.0f, 4000.0f, 0.7f, 0.8f, 1000.0f, 0.5f, 1.5f};
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    EXPECT_EQ(m.seg(2).buoy_lower, 1);
    EXPECT_FLOAT_EQ(m.buoy(1).mass, 1000.0f);
    // Its net upward force of 4000 N at the table's last depth is the lift
    // of its displaced water less its weight in air.
    EXPECT_NEAR(1025.0 * 9.81 * m.buoy(1).volume - 9.81 * 1000.0, 4000.0, 0.01);
    EXPECT_FLOAT_EQ(m.buoy(1).added[0], 500.0f);
    EXPECT_FLOAT_EQ(m.buoy(1).added[2], 1500.0f);
    EXPECT_FLOAT_EQ(m.buoy(1).lift, -4000.0f);
    // The buoy sits at node 1 of element 3 (the first of segment 2).
    const int e = 3;
    EXPECT_NEAR(m.ekm(15, e) - plain.ekm(15, e), -20.0, 1e-3);  // entry (3, 3)
    EXPECT_NEAR(m.emm(1, e) - plain.emm(1, e), 1000.0 + 500.0, 1e-6);   // (1, 1): mass + added
    EXPECT_NEAR(m.emm(15, e) - plain.emm(15, e), 1000.0 + 1500.0, 1e-6);
    EXPECT_NEAR(m.emm(1, e - 1), plain.emm(1, e - 1), 1e-9);  // element 2 unchanged
}

}  // namespace

namespace {

// The set-up estimates a buoy's volume from its mass and its net upward
// force (the lift of the displaced water less the weight in air) and warns
// of a buoy whose volume so found is not positive, pausing through the
// dialogue port its caller hands in: run with a script, it asks the script
// for one pause after the warning and never the dialogue itself (the
// dialogue's listing shows no prompt).  Each case is a body of known volume
// and mass whose net upward force follows from Archimedes; only a table
// claiming more downward force than the body's weight in air has no volume.
// A clump weight given by its force alone (mass 0) has no volume to estimate
// and draws no warning: the estimate stored is then the force over rho g.
class SetupDialogue : public testsupport::ScratchDialogueTest {};

TEST_F(SetupDialogue, ABuoyWithoutVolumeIsWarnedAboutThenPausesThroughThePort) {
    input("\n");  // one answer: the pause of the dialogue itself below takes it
    constexpr double rho = 1025.0, g = 9.81;
    struct Case {
        const char* what;
        double mass, volume;  // kg, m3; the net upward force is rho g V - g m
        bool warned;
    };
    const Case cases[] = {
        {"buoyant", 1000.0, 1.0, false},
        {"buoyant, given without mass", 0.0, 0.5, false},
        {"strongly buoyant", 2000.0, 16.0, false},
        {"a clump weight", 1000.0, 0.2, false},
        {"a clump weight heavier than its weight in air", 1000.0, -0.3, true},
        {"a clump weight given without mass", 0.0, -0.3, false},
        {"neither force nor mass", 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        const float force = static_cast<float>(rho * g * c.volume - g * c.mass);
        fdtest::Line l = fdtest::taut_wire(2);
        l.segs.push_back(l.segs.front());
        l.buoy_seg = 2;
        l.buoy_nfz = 1;
        l.buoy = {0.0f, force, 0.7f, 0.8f, static_cast<float>(c.mass), 0.5f, 1.5f};
        testsupport::ScriptedPort user;
        fdlines::FdModel m;
        (void)fdtest::build(l, m, 6, &user);  // only the set-up is looked at
        const std::string out = new_listing();
        EXPECT_EQ(user.log, c.warned ? std::vector<std::string>{"pause"} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(out.find("Estimated volume of buoy No.") != std::string::npos, c.warned) << c.what << out;
        EXPECT_EQ(out.find("INISYS") != std::string::npos, c.warned) << c.what << out;
        EXPECT_EQ(out.find("Press <return>"), std::string::npos) << c.what << out;
        EXPECT_NEAR(m.buoy(1).volume, c.volume, 1e-4 * std::max(1.0, std::fabs(c.volume))) << c.what;
    }
    // The dialogue's own pause takes the one answer and shows its prompt.
    dialogue::UserPort dialogue_itself;
    (void)dialogue_itself.pause();
    EXPECT_NE(new_listing().find("Press <return>"), std::string::npos);
}

}  // namespace
