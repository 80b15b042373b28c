// Optimum forces in the positioning system: the new thrusts and winch-line
// tensions produce the same holding force as the lines and thrusters did
// before, the weight factors chosen in the dialogue take effect, and the
// dialogues' settings and failures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "computations/optadm.hpp"
#include "computations/linten.hpp"
#include "computations/optdlg.hpp"
#include "frame/prtcom.hpp"
#include "spread_fixture.hpp"

namespace {

using model::MOORSYS;
using model::THRDAT;

class Optadm : public testsupport::ScratchDialogueTest {
protected:
    Optadm() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        spread::clear();
        spread::g_scale = 100.0;
    }
    // Holding force in vessel axes (vessel at the origin, heading 0): the
    // intact lines' horizontal tensions from the tables (or THOR when
    // PRESENT) along their directions, and the positioning thrusts.
    static std::array<double, 3> holding(bool present) {
        std::array<double, 3> h{};
        for (int k = 1; k <= model::MOORING_PTRS.nlin; ++k) {
            const int il = MOORSYS.iline(k);
            if (MOORSYS.intact(il) == 0) continue;
            const double dx = MOORSYS.x1ganc(il) - MOORSYS.tpx1(il), dy = MOORSYS.x2ganc(il) - MOORSYS.tpx2(il);
            const double d = std::hypot(dx, dy), t = present ? MOORSYS.thor(il) : spread::th(d - MOORSYS.xwinch(il));
            h[0] += t * dx / d;
            h[1] += t * dy / d;
            h[2] += t * (MOORSYS.tpx1(il) * dy / d - MOORSYS.tpx2(il) * dx / d);
        }
        for (int i = 1; i <= THRDAT.nthr; ++i) {
            if (THRDAT.ithrdp(i) != 1) continue;
            const double t = THRDAT.tforce(i), a = THRDAT.tdir(i);
            h[0] += t * std::cos(a);
            h[1] += t * std::sin(a);
            h[2] += t * (THRDAT.ttpx1(i) * std::sin(a) - THRDAT.ttpx2(i) * std::cos(a));
        }
        return h;
    }
    static void lines(int nwinch) {
        spread::radial(6, 30, 500, 0.1f);
        // a little asymmetry so that the lines hold a force
        MOORSYS.xwinch(1) = -20.0f;
        for (int il = 1; il <= nwinch; ++il) MOORSYS.iwirun(il) = 1;
    }
};

TEST_F(Optadm, NewThrustsAndTensionsKeepTheHoldingForce) {
    lines(4);
    spread::thruster(1, -60, 0, 80000.0f, 0.5f, 500000.0f);
    spread::thruster(2, 40, 5, 50000.0f, 1.5707964f, 300000.0f);
    spread::thruster(1, 20, 0, 30000.0f, 0.0f, 300000.0f, 2);  // under ATA control: takes no part
    const auto before = holding(false);
    input("Y\nY\n\n\n\n\n\nY\nY\nY\n");
    std::array<float, 3> keep{-1, -1, -1};
    computations::OPTADM_WRAP(std::array<float, 6>{}, keep, frame::UNITNO.unit_list());
    const std::string lis = whole_listing();
    ASSERT_NE(lis.find("* OPTIMUM DISTRIBUTION OF FORCES IN POSITIONING SYSTEM *"), std::string::npos) << lis;
    const auto after = holding(true);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k], 1e-3 * std::fabs(before[0]) + 5.0) << k;
    EXPECT_EQ(THRDAT.tforce(3), 30000.0f);  // the ATA thruster keeps its thrust
    // the kept resultant of the positioning thrusters
    double fx = 0, fy = 0;
    for (int i = 1; i <= 2; ++i) {
        fx += THRDAT.tforce(i) * std::cos(THRDAT.tdir(i));
        fy += THRDAT.tforce(i) * std::sin(THRDAT.tdir(i));
    }
    EXPECT_NEAR(keep[0], std::hypot(fx, fy), 1.0);
    // fairlead tension and winch run follow the characteristic at the new horizontal tension
    for (int il = 1; il <= 4; ++il) {
        const double x = std::sqrt((MOORSYS.thor(il) / spread::g_scale - 1000.0) * 100.0);
        EXPECT_NEAR(MOORSYS.tens(il), spread::tension(x), 2e-4 * spread::tension(x)) << il;
        EXPECT_NEAR(MOORSYS.xwinch(il), MOORSYS.xhor(il) - x, 0.05) << il;
    }
}

TEST_F(Optadm, ThrusterWeightsFromTheDialogueTakeEffect) {
    // thrusters only: three azimuth thrusters, thruster 2 gets weight 0, thruster 3 weight 4
    spread::thruster(1, -50, 0, 100000.0f, 0.0f, 500000.0f);
    spread::thruster(1, 50, 0, 100000.0f, 0.0f, 500000.0f);
    spread::thruster(1, 0, 10, 0.0f, 0.0f, 500000.0f);
    const auto before = holding(false);
    input("2\n0\n3\n4\n\nY\nN\n");
    std::array<float, 3> keep{};
    computations::OPTADM_WRAP(std::array<float, 6>{}, keep, frame::UNITNO.unit_list());
    EXPECT_EQ(THRDAT.twght(2), 0.0f);
    EXPECT_EQ(THRDAT.twght(3), 4.0f);
    EXPECT_EQ(THRDAT.tforce(2), 0.0f);  // no share for weight 0
    const auto after = holding(true);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k], 1.0) << k;
    EXPECT_GT(THRDAT.tforce(3), THRDAT.tforce(1));
}

TEST_F(Optadm, TooFewUnknownsAndAllLinesFixed) {
    lines(2);  // two winch lines, no thrusters
    input("\n\n\n\n");
    std::array<float, 3> keep{};
    computations::OPTADM_WRAP(std::array<float, 6>{}, keep, frame::UNITNO.unit_list());
    EXPECT_NE(whole_listing().find(" *** Error: Too few thrusters and mooring lines\n            to do optimization ***"),
              std::string::npos)
        << whole_listing();
    spread::clear();
    spread::g_scale = 100.0;
    lines(0);
    restart("");
    new_listing();
    computations::OPTADM_WRAP(std::array<float, 6>{}, keep, frame::UNITNO.unit_list());
    EXPECT_NE(new_listing().find("     NB! No optimization possible.\n     All lines fixed. No thrusters exist.\n"),
              std::string::npos);
}

TEST_F(Optadm, WantedLevelsAndCapacitiesDialogues) {
    spread::radial(4, 30, 500);
    MOORSYS.intact(3) = 0;
    const std::array<int, 4> list{1, 2, 3, 4};
    std::array<float, 4> lev{};
    // one common level for all lines, then line 2 alone, then continue
    input("9\n250\n2\n300\n-1\n");
    int ist = 0;
    computations::WTENLV(4, list, computations::per_line(MOORSYS.intact(1)), lev, frame::UNITNO.unit_list(), ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(lev[0], 250000.0f);
    EXPECT_EQ(lev[1], 300000.0f);
    EXPECT_EQ(lev[3], 250000.0f);
    EXPECT_NE(whole_listing().find("       3    BROKEN         250.0"), std::string::npos) << whole_listing();

    // capacities of lines 1, 2 and 4: all 500 kN times their flag, line 3 is no winch line, line 4 alone, the end
    const std::array<int, 3> wl{1, 2, 4};
    std::array<int, 3> flags{1, 0, 1};
    std::array<float, 3> cap{1, 1, 1};
    restart("0\n500\n3\n4\n650\n\n");
    computations::WMOD(frame::UNITNO.unit_list(), 3, wl, 1, flags, cap, computations::per_line(MOORSYS.brklin(1)),
                       ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(cap[0], 500000.0f);
    EXPECT_EQ(cap[1], 0.0f);
    EXPECT_EQ(cap[2], 650000.0f);
    EXPECT_NE(whole_listing().find("* Line  3 does not exist"), std::string::npos) << whole_listing();
    EXPECT_NE(whole_listing().find("     2            BROKEN"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Optadm, ThreeWinchLinesOneBrokenGiveTheSingularMatrixMessage) {
    // three winch lines on three corners of a deck, one of them broken: the two left cannot hold the force
    spread::add({1, 50, 15, 400, 300, 1, 1});
    spread::add({2, -50, 15, -400, 300, 0, 1});
    spread::add({3, 0, -15, 0, -500, 1, 1});
    for (int il = 1; il <= 3; ++il) MOORSYS.thor(il) = 500000.0f;
    input("\n\n\n\n");
    std::array<float, 3> keep{-1, -1, -1};
    const float t1 = MOORSYS.tens(1);
    computations::OPTADM_WRAP(std::array<float, 6>{}, keep, frame::UNITNO.unit_list());
    const std::string lis = whole_listing();
    EXPECT_NE(lis.find("\n     *** ERROR ***\n     Singular matrix. No solution can be found\n"), std::string::npos)
        << lis;
    EXPECT_NE(lis.find("ERROR  3 in OPTFOR"), std::string::npos) << lis;
    EXPECT_EQ(MOORSYS.tens(1), t1);
    EXPECT_EQ(keep[0], -1.0f);
}

}  // namespace

namespace {

TEST_F(Optadm, DeclinedResultsGoToTheReportAndChangeNothing) {
    lines(4);
    spread::thruster(1, -60, 0, 80000.0f, 0.5f, 500000.0f);
    spread::thruster(2, 40, 5, 50000.0f, 1.5707964f, 300000.0f);
    // under ATA control: no part in the distribution, but its thrust above capacity is reported
    spread::thruster(1, 0, 0, 50000.0f, 0.0f, 10000.0f, 2);
    input("Y\nY\n\n\n\n\n\nN\nN\nY\n");
    std::array<float, 3> keep{-1, -1, -1};
    const float t1 = THRDAT.tforce(1), d1 = THRDAT.tdir(1), h1 = MOORSYS.thor(1), x1 = MOORSYS.xwinch(1);
    computations::OPTADM_WRAP(std::array<float, 6>{}, keep, frame::UNITNO.unit_list());
    const std::string rep = report();
    EXPECT_NE(rep.find("         *** WARNING *** : Thrust capacity is exceeded."), std::string::npos) << rep;
    EXPECT_NE(rep.find("\n         thruster forces are NOT used in further computations !\n"), std::string::npos);
    EXPECT_NE(rep.find("\n         Line tensions are NOT used in further computations !\n"), std::string::npos);
    EXPECT_NE(rep.find("           1     AZIMUTH"), std::string::npos);
    EXPECT_EQ(THRDAT.tforce(1), t1);
    EXPECT_EQ(THRDAT.tdir(1), d1);
    EXPECT_EQ(MOORSYS.xwinch(1), x1);
    EXPECT_EQ(keep[0], -1.0f);
    // the present state of the lines is refreshed all the same
    EXPECT_NE(MOORSYS.thor(1), h1);
}

}  // namespace
