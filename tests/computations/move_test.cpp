// Line forces at a trial position and the vessel moves: the geometry and the
// interpolated states against a hand computation, winch runs that keep the
// tensions (checked with the mooring force at the new position), relative
// input, and the 6-degree-of-freedom move that stores its line state only on
// acceptance and with directions relative to the heading.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "computations/fmmoor.hpp"
#include "platform/fmath.hpp"
#include "computations/linten.hpp"
#include "computations/move.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "spread_fixture.hpp"

namespace {

using computations::LINTEN;
using model::MOORSYS;


struct Out {
    std::array<float, model::MXLIN> xhor, alfa, tens, tensx, tensa, susp;
    float fx = 0, fy = 0, m = 0, tmax = 0;
    int lmax = -1;
    Out() {
        for (auto* a : {&xhor, &alfa, &tens, &tensx, &tensa, &susp}) a->fill(-7.0f);
    }
};

Out linten(int mode, float x1, float x2, float head) {
    Out o;
    const int n = model::MOORING_PTRS.nlin;
    using computations::per_line;
    LINTEN({.mode = mode, .x1 = x1, .x2 = x2, .head = head, .xwinch = per_line(MOORSYS.xwinch(1)),
            .tpx1 = per_line(MOORSYS.tpx1(1)), .tpx2 = per_line(MOORSYS.tpx2(1)), .x1ganc = per_line(MOORSYS.x1ganc(1)),
            .x2ganc = per_line(MOORSYS.x2ganc(1)), .tab = computations::moorsys_tables(1),
            .npoint = computations::table_points(), .nlin = n, .iline = MOORSYS.iline.all(),
            .lichar = per_line(MOORSYS.lichar(1)), .intact = per_line(MOORSYS.intact(1)), .iout = 6,
            .xhor = o.xhor, .alfa = o.alfa, .tens = o.tens, .tensx = o.tensx, .tensa = o.tensa, .suspl = o.susp,
            .fx1 = o.fx, .fx2 = o.fy, .xmom = o.m, .tmax = o.tmax, .lmax = o.lmax});
    return o;
}

TEST(Linten, GeometryStatesAndResultantMatchTheHandComputation) {
    struct Case {
        float x1, x2, head;
    } cases[] = {{0, 0, 0}, {12, -30, 0.5f}, {-40, 8, -2.5f}, {3, 3, 6.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        spread::clear();
        spread::add({3, 20, 5, 520, 40});
        spread::add({7, -15, -10, -400, -300, 0});  // broken
        spread::add({2, 0, 12, 50, 612, 1, 1, 30.0f});
        const Out o = linten(3, c.x1, c.x2, c.head);
        double fx = 0, fy = 0, m = 0, tmax = 0;
        int lmax = 0;
        for (int k = 1; k <= 3; ++k) {
            const int il = MOORSYS.iline(k);
            const std::size_t l = static_cast<std::size_t>(il - 1);
            const double ch = std::cos(c.head), sh = std::sin(c.head);
            const double gx = c.x1 + MOORSYS.tpx1(il) * ch - MOORSYS.tpx2(il) * sh;
            const double gy = c.x2 + MOORSYS.tpx1(il) * sh + MOORSYS.tpx2(il) * ch;
            const double dx = MOORSYS.x1ganc(il) - gx, dy = MOORSYS.x2ganc(il) - gy, d = std::hypot(dx, dy);
            EXPECT_NEAR(o.xhor[l], d, 1e-4 * d);
            const double rel = std::atan2(dy, dx) - c.head;
            EXPECT_NEAR(std::remainder(o.alfa[l] - rel, 2 * M_PI), 0.0, 1e-5);
            const double xe = d - MOORSYS.xwinch(il);
            EXPECT_NEAR(o.tensx[l], spread::th(xe), 1e-4 * spread::th(xe));
            EXPECT_NEAR(o.tens[l], spread::tension(xe), 1e-3 * spread::th(xe));
            EXPECT_NEAR(o.susp[l], xe + 100.0, 1e-3 * xe);
            EXPECT_NEAR(o.tensa[l], 0.9 * spread::tension(xe), 1e-3 * spread::th(xe));
            if (MOORSYS.intact(il) == 0) continue;
            const double h = spread::th(xe);
            fx += h * dx / d;
            fy += h * dy / d;
            // moment about the vessel origin of the force at the fairlead
            m += (gx - c.x1) * h * dy / d - (gy - c.x2) * h * dx / d;
            if (o.tens[l] > tmax) tmax = o.tens[l], lmax = il;
        }
        EXPECT_NEAR(o.fx, fx, 1e-4 * spread::th(600) * 2);
        EXPECT_NEAR(o.fy, fy, 1e-4 * spread::th(600) * 2);
        EXPECT_NEAR(o.m, m, 1e-4 * spread::th(600) * 40);
        EXPECT_FLOAT_EQ(o.tmax, static_cast<float>(tmax));
        EXPECT_EQ(o.lmax, lmax);
        // entries of other line numbers are not written
        EXPECT_EQ(o.xhor[0], -7.0f);
        EXPECT_EQ(o.tens[99], -7.0f);
    }
}

TEST(Linten, ModeZeroGivesGeometryOnlyAndNoLinesGiveZero) {
    spread::clear();
    spread::radial(3, 10, 500);
    const Out o = linten(0, 0, 0, 0);
    EXPECT_NEAR(o.xhor[0], 500.0f, 1e-3f);
    EXPECT_EQ(o.tens[0], -7.0f);
    EXPECT_EQ(o.tensx[1], -7.0f);
    EXPECT_EQ(o.fx, 0.0f);
    EXPECT_EQ(o.tmax, 0.0f);
    EXPECT_EQ(o.lmax, 0);
    spread::clear();
    const Out e = linten(3, 0, 0, 0);
    EXPECT_EQ(e.fx, 0.0f);
    EXPECT_EQ(e.fy, 0.0f);
    EXPECT_EQ(e.lmax, 0);
}

TEST(Linten, ModeOneTakesTheLargestHorizontalTensionAndTiesGoToTheFirst) {
    spread::clear();
    spread::radial(4, 10, 500);  // all four equal
    const Out o = linten(1, 0, 0, 0);
    EXPECT_EQ(o.lmax, 1);
    EXPECT_NEAR(o.tmax, spread::th(500), 1e-3);
    EXPECT_EQ(o.tens[0], -7.0f);  // mode 1 gives the horizontal tension only
}

TEST(Linten, WinchRunOfTheDistanceChangeKeepsTheState) {
    spread::clear();
    spread::add({1, 0, 0, 500, 0, 1, 1});
    const Out a = linten(3, 0, 0, 0);
    MOORSYS.xwinch(1) = 12.5f;
    const Out b = linten(3, -12.5f, 0, 0);
    EXPECT_NEAR(b.xhor[0], a.xhor[0] + 12.5f, 1e-3f);
    EXPECT_FLOAT_EQ(b.tens[0], a.tens[0]);
    EXPECT_FLOAT_EQ(b.tensx[0], a.tensx[0]);
}

class Move : public testsupport::ScratchDialogueTest {
protected:
    Move() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        spread::clear();
    }
    std::array<int, 11> units() const {
        std::array<int, 11> u{};
        const auto l = frame::UNITNO.unit_list();
        std::copy(l.begin(), l.end(), u.begin());
        return u;
    }
};

// Four radial lines; lines 1 and 2 may be run.  Moving 10 m north with the
// winches run keeps their tensions: the mooring force at the new position,
// with the new runs, gives the old tensions again.
TEST_F(Move, WinchRunsKeepTheTensionsAtTheNewPosition) {
    spread::radial(4, 15, 500);
    MOORSYS.iwirun(1) = 1;
    MOORSYS.iwirun(2) = 1;
    MOORSYS.xwinch(2) = 4.0f;
    std::array<float, model::MXLIN> before{};
    std::array<float, 3> f{};
    int ist = 0;
    computations::FMMOOR(std::array<float, 3>{0, 0, 0}, f, 6, ist, before);
    input("r10\n\n\nY\nY\nY\n");
    std::array<float, 3> pos{0, 0, 0};
    const auto u = units();
    const std::array<float, 3> ref{0, 0, 0};
    computations::MOVE(pos, ref, u, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    EXPECT_FLOAT_EQ(pos[1], 0.0f);
    // line 1 points north: 10 m nearer its anchor, run -10 m; line 2 (east) a little further
    EXPECT_NEAR(MOORSYS.xwinch(1), -10.0f, 1e-3f);
    EXPECT_NEAR(MOORSYS.xwinch(2), 4.0f + (std::hypot(500.0, 10.0) - 500.0), 1e-3f);
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 0);
    std::array<float, model::MXLIN> after{};
    computations::FMMOOR(pos, f, 6, ist, after);
    EXPECT_NEAR(after[0], before[0], 1e-4f * before[0]);
    EXPECT_NEAR(after[1], before[1], 1e-4f * before[1]);
    EXPECT_GT(std::fabs(after[2] - before[2]), 10.0f);  // line 3 is fixed: its tension changes
    const std::string lis = whole_listing();
    EXPECT_NE(lis.find("         Line no.   Direction (deg)     winches (m)    initial position (m)\n"),
              std::string::npos)
        << lis;
    EXPECT_NE(lis.find(plat::fio::format("(12X,I2,8X,F8.1,4X,F13.1,12X,'(',F8.1,' )')", 1, 0.0f, -10.0f, -10.0f)),
              std::string::npos)
        << lis;
    // report copy with the moved line
    EXPECT_NE(report().find("         Vessel is moved to New Position !"), std::string::npos);
}

TEST_F(Move, RelativeAndWrongInputAndDeclinedMove) {
    spread::radial(3, 15, 500);
    const std::array<float, 3> ref{0, 0, 0};
    const auto u = units();
    struct Case {
        std::string answers;
        std::array<float, 3> expect;
        bool wrong;
    } cases[] = {
        {"r10\n120\nR-5\nN\nY\nN\n", {15, 120, 25}, false},
        {"abc\nr5\n\n\nN\nY\nN\n", {10, 2, 30}, true},
        {"rx\n5\n-3\n40\nN\nY\nN\n", {5, -3, 40}, true},
        {"7\n8\n9\nN\nN\nN\n", {5, 2, 30}, false},  // declined
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        restart(c.answers);
        new_listing();
        std::array<float, 3> pos{5, 2, 30.0f / 57.29578f};
        int ist = 0;
        const float t1 = MOORSYS.tens(1);
        computations::MOVE(pos, ref, u, ist);
        EXPECT_EQ(ist, 0);
        EXPECT_NEAR(pos[0], c.expect[0], 1e-4f);
        EXPECT_NEAR(pos[1], c.expect[1], 1e-4f);
        EXPECT_NEAR(pos[2] * 57.29578f, c.expect[2], 1e-3f);
        const std::string lis = new_listing();
        EXPECT_EQ(lis.find("****** WRONG INPUT ******") != std::string::npos, c.wrong) << lis;
        // declined: the lines keep the state of the present position
        if (c.answers.find("\nN\nN\nN\n") != std::string::npos) {
            EXPECT_FLOAT_EQ(MOORSYS.tens(1), linten(2, 5, 2, 30.0f / 57.29578f).tens[0]);
        }
        (void)t1;
    }
}

TEST_F(Move, SixDofStoresRelativeDirectionsOnlyOnAcceptance) {
    spread::radial(4, 15, 500, 0.4f);
    const std::array<float, 3> ref{0, 0, 0};
    const auto u = units();
    for (int il = 1; il <= 4; ++il) {
        MOORSYS.alfa(il) = -1.0f;
        MOORSYS.tens(il) = -1.0f;
    }
    // declined: nothing of the trial is kept
    input("10\n0\n0\n0\n0\n40\nN\nN\n");
    std::array<float, 6> pos{0, 0, 0, 0, 0, 0.4f};
    int ist = 0;
    computations::MOVE(pos, ref, u, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(pos[0], 0.0f);
    for (int il = 1; il <= 4; ++il) {
        EXPECT_EQ(MOORSYS.alfa(il), -1.0f);
        EXPECT_EQ(MOORSYS.tens(il), -1.0f);
    }
    // accepted: the directions relative to the heading, as the 3-degree-of-freedom evaluation gives them
    restart("10\n0\n0\n0\n0\n40\nY\nN\n");
    computations::MOVE(pos, ref, u, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(pos[0], 10.0f);
    EXPECT_NEAR(pos[5], 40.0f / 57.29578f, 1e-6f);
    const Out o = linten(2, pos[0], pos[1], pos[5]);
    std::array<float, model::MXLIN> t{};
    std::array<float, 6> f{};
    computations::FMMOOR(pos, f, 6, ist, t);
    for (int il = 1; il <= 4; ++il) {
        const std::size_t l = static_cast<std::size_t>(il - 1);
        EXPECT_NEAR(std::remainder(MOORSYS.alfa(il) - o.alfa[l], 2 * M_PI), 0.0, 1e-5) << il;
        EXPECT_FLOAT_EQ(MOORSYS.tens(il), t[l]);
    }
}

// The lines follow the vessel to a position it keeps (an accepted
// equilibrium, say) as an accepted MOVE VESSEL without winch runs leaves
// them: every line's distance, direction relative to the heading and states
// those of the tables at the new position, by the hand computation, and the
// same values the move stores.
TEST_F(Move, TheLinesFollowTheVesselAsAnAcceptedMoveLeavesThem) {
    spread::radial(4, 15, 500);
    MOORSYS.xwinch(3) = 6.0f;
    MOORSYS.intact(4) = 0;
    // MOVE VESSEL, accepted.
    input("12\n-7\n20\nN\nY\nN\n");
    std::array<float, 3> pos{0, 0, 0};
    const std::array<float, 3> ref{0, 0, 0};
    int ist = 0;
    const auto u = units();
    computations::MOVE(pos, ref, u, ist);
    ASSERT_EQ(ist, 0);
    ASSERT_NEAR(pos[2], 20.0f / 57.29578f, 1e-6f);
    const auto state = [](int il) {
        return std::array<float, 6>{MOORSYS.xhor(il), MOORSYS.alfa(il),   MOORSYS.tens(il),
                                    MOORSYS.thor(il), MOORSYS.suslen(il), MOORSYS.tanch(il)};
    };
    std::array<std::array<float, 6>, 4> moved{};
    for (int il = 1; il <= 4; ++il) {
        moved[static_cast<std::size_t>(il - 1)] = state(il);
        MOORSYS.xhor(il) = MOORSYS.alfa(il) = MOORSYS.tens(il) = MOORSYS.thor(il) = -1.0f;
        MOORSYS.suslen(il) = MOORSYS.tanch(il) = -1.0f;
    }
    // The lines following the vessel there.
    ASSERT_EQ(computations::lines_follow_vessel("TEST", pos, 6), 0);
    const double ch = std::cos(pos[2]), sh = std::sin(pos[2]);
    for (int il = 1; il <= 4; ++il) {
        SCOPED_TRACE(il);
        EXPECT_EQ(state(il), moved[static_cast<std::size_t>(il - 1)]);
        const double gx = pos[0] + MOORSYS.tpx1(il) * ch - MOORSYS.tpx2(il) * sh;
        const double gy = pos[1] + MOORSYS.tpx1(il) * sh + MOORSYS.tpx2(il) * ch;
        const double dx = MOORSYS.x1ganc(il) - gx, dy = MOORSYS.x2ganc(il) - gy, d = std::hypot(dx, dy);
        const double xe = d - MOORSYS.xwinch(il);
        EXPECT_NEAR(MOORSYS.xhor(il), d, 1e-4 * d);
        EXPECT_NEAR(std::remainder(MOORSYS.alfa(il) - (std::atan2(dy, dx) - pos[2]), 2 * M_PI), 0.0, 1e-5);
        EXPECT_NEAR(MOORSYS.tens(il), spread::tension(xe), 1e-3 * spread::th(xe));
        EXPECT_NEAR(MOORSYS.thor(il), spread::th(xe), 1e-4 * spread::th(xe));
        EXPECT_NEAR(MOORSYS.suslen(il), xe + 100.0, 1e-3 * xe);
        EXPECT_NEAR(MOORSYS.tanch(il), 0.9 * spread::tension(xe), 1e-3 * spread::th(xe));
    }
}

// In 6 degrees of freedom the lines take their distance, their direction
// relative to the heading and their fairlead tension at the new position;
// a mooring force that cannot be formed is reported and changes no line.
TEST_F(Move, SixDofLinesFollowTheVesselOrNothingChanges) {
    spread::radial(3, 15, 500, 0.4f);
    for (int il = 1; il <= 3; ++il) MOORSYS.thor(il) = -1.0f;
    const std::array<float, 6> pos{-9.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.4f - 3.0f / 57.29578f};
    ASSERT_EQ(computations::lines_follow_vessel("TEST", pos, 6), 0);
    const double ch = std::cos(pos[5]), sh = std::sin(pos[5]);
    for (int il = 1; il <= 3; ++il) {
        SCOPED_TRACE(il);
        const double gx = pos[0] + MOORSYS.tpx1(il) * ch - MOORSYS.tpx2(il) * sh;
        const double gy = pos[1] + MOORSYS.tpx1(il) * sh + MOORSYS.tpx2(il) * ch;
        const double dx = MOORSYS.x1ganc(il) - gx, dy = MOORSYS.x2ganc(il) - gy, d = std::hypot(dx, dy);
        EXPECT_NEAR(MOORSYS.xhor(il), d, 1e-4 * d);
        EXPECT_NEAR(std::remainder(MOORSYS.alfa(il) - (std::atan2(dy, dx) - pos[5]), 2 * M_PI), 0.0, 1e-5);
        EXPECT_NEAR(MOORSYS.tens(il), spread::tension(d), 1e-3 * spread::th(d));
        EXPECT_EQ(MOORSYS.thor(il), -1.0f);  // not a state this move keeps
    }
    MOORSYS.npocha(2) = 2;
    MOORSYS.tens(1) = -1.0f;
    const std::array<float, 6> further{-19.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.4f};
    testing::internal::CaptureStdout();
    EXPECT_LT(computations::lines_follow_vessel("TEST", further, 6), 0);
    (void)plat::fio::flush(6);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(MOORSYS.tens(1), -1.0f);
    EXPECT_NE(whole_listing().find("ERROR in TEST"), std::string::npos) << whole_listing();
}

TEST_F(Move, SixDofRangesAreCheckedByTheQuestion) {
    spread::radial(3, 15, 500);
    const std::array<float, 3> ref{0, 0, 0};
    const auto u = units();
    // X1 beyond 10 km and a heading beyond ten turns are refused; a heading
    // of 400 degrees is taken as 40.
    input("12000\n-10000\n0\n0\n0\n0\n4e5\n400\nY\nN\n");
    std::array<float, 6> pos{};
    int ist = 0;
    computations::MOVE(pos, ref, u, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(pos[0], -10000.0f);
    EXPECT_NEAR(pos[5], 40.0f / 57.29578f, 1e-5f);
}

TEST_F(Move, FailingMooringForceIsReportedAndNothingIsStored) {
    spread::radial(3, 15, 500);
    MOORSYS.npocha(2) = 2;
    MOORSYS.tens(1) = -1.0f;
    const std::array<float, 3> ref{0, 0, 0};
    const auto u = units();
    input("1\n0\n0\n0\n0\n0\nY\nN\n");
    std::array<float, 6> pos{};
    int ist = 0;
    testing::internal::CaptureStdout();
    computations::MOVE(pos, ref, u, ist);
    (void)plat::fio::flush(6);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(ist, 0);
    EXPECT_EQ(pos[0], 0.0f);
    EXPECT_EQ(MOORSYS.tens(1), -1.0f);
    EXPECT_NE(whole_listing().find("ERROR in MOVE_6DOF"), std::string::npos) << whole_listing();
}

}  // namespace

namespace {

// The report copy of a move with winch runs, against gfortran writing the
// same layouts with the values the move stored.
TEST_F(Move, ReportOfAMoveWithWinchRunsIsWhatGfortranWrites) {
    spread::radial(4, 15, 500);
    MOORSYS.iwirun(1) = 1;
    MOORSYS.iwirun(3) = 1;
    MOORSYS.intact(4) = 0;
    input("r10\nr-4\n12\nY\nY\nY\n");
    std::array<float, 3> pos{0, 0, 0};
    const std::array<float, 3> ref{20, 5, 0};
    int ist = 0;
    const auto u = units();
    computations::MOVE(pos, ref, u, ist);
    ASSERT_EQ(ist, 0);
    // values: position, reference point, then per line direction, tension or run, winch run
    float xg = 0, yg = 0;
    frame::TPXGL(pos[0], pos[1], pos[2], ref[0], ref[1], xg, yg);
    std::vector<float> v{pos[0], pos[1], pos[2] * plat::fm::rad_to_deg_f, xg, yg};
    for (int il = 1; il <= 4; ++il) {
        v.push_back(frame::ANG2PI(MOORSYS.alfa(il)) * plat::fm::rad_to_deg_f);
        v.push_back(MOORSYS.tens(il) / 1000.0f);
        v.push_back(MOORSYS.xwinch(il));
    }
    const std::string body = R"(
  open(20, file='rep.txt', status='replace')
  write(20, '(/,/,/,/,9X,A,/,9X,A,/,/,9X,A,F8.1,A,/,9X,A,F8.1,A,/,9X,A,F8.1,A)') '* MOVE VESSEL *', &
    '---------------', 'New Position  X1 (Northwards) .... :', v(1), ' m', &
    '              X2 (Eastwards) ..... :', v(2), ' m', 'Heading .......................... :', v(3), ' deg'
  write(20, '(/,9X,A,/,9X,A,F8.1,A,/,9X,A,F8.1,A)') 'Global position of reference point:', &
    '              X1 (Northwards) .... :', v(4), ' m', '              X2 (Eastwards) ..... :', v(5), ' m'
  write(20, '(/,/,39X,A,/,9X,A,A,/)') 'Run length of        Relative', &
    'Line no.   Direction (deg)     winches (m)    initial ', 'position (m)'
  do k = 1, 3, 2
    i = 6 + 3 * (k - 1)
    write(20, '(12X,I2,8X,F8.1,4X,F13.1,12X,''('',F8.1,'' )'')') k, v(i), v(i + 2), v(i + 2)
  end do
  write(20, '(/,/,52X,A,/,9X,A,A,/)') 'Run length of winches rel.', 'Line no.   Direction (deg)    Tension (kN)', &
    '    Initial position (m)'
  i = 9
  write(20, '(12X,I2,8X,F8.1,4X,F13.1,12X,''('',F8.1,'' )'')') 2, v(i), v(i + 1), v(i + 2)
  write(20, '(12X,I2,A)') 4, '        BROKEN'
  write(20, '(/,9X,A)') 'Vessel is moved to New Position !'
  close(20)
)";
    const std::string theirs = spread::gfortran(dir_, v, body, "rep.txt");
    if (theirs.empty()) GTEST_SKIP() << "gfortran not found";
    EXPECT_EQ(report(), theirs);
    EXPECT_NEAR(pos[0], 10.0f, 1e-5f);
    EXPECT_NEAR(pos[1], -4.0f, 1e-5f);
}

}  // namespace

namespace {

TEST_F(Move, WithoutMooringSystemOnlyThePositionIsAskedAndTakenOver) {
    input("r3\n4\n-10\nY\nN\n");
    std::array<float, 3> pos{1, 1, 0};
    const std::array<float, 3> ref{0, 0, 0};
    int ist = 0;
    const auto u = units();
    computations::MOVE(pos, ref, u, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(pos[0], 4.0f);
    EXPECT_FLOAT_EQ(pos[1], 4.0f);
    EXPECT_NEAR(pos[2], -10.0f / 57.29578f, 1e-6f);
    const std::string lis = whole_listing();
    EXPECT_EQ(lis.find("Run winches"), std::string::npos);
    EXPECT_EQ(lis.find("Line no."), std::string::npos);
}

// The long-term store offer holds two items for every line, also beyond 50 lines.
TEST_F(Move, StoreOfferHoldsEveryLineOfALargeSystem) {
    spread::radial(60, 15, 500);
    files::LTSSAV.flag = true;
    input("1\n0\n0\nN\nY\nN\n120\n0\n3\n0\n");
    std::array<float, 3> pos{0, 0, 0};
    const std::array<float, 3> ref{0, 0, 0};
    int ist = 0;
    const auto u = units();
    computations::MOVE(pos, ref, u, ist);
    EXPECT_EQ(ist, 0);
    ASSERT_EQ(files::LTSSAV.count, 2);
    EXPECT_EQ(files::LTSSAV.texts[0].trimmed(), "Line60 Tension (kN)");
    EXPECT_EQ(files::LTSSAV.texts[1].trimmed(), " Heading, deg");
    std::array<float, model::MXLIN> t{};
    std::array<float, 3> f{};
    computations::FMMOOR(pos, f, 6, ist, t);
    EXPECT_NEAR(files::LTSSAV.values[0], t[59] / 1000.0f, 1e-3f);
}

// The new position of a 3-degree-of-freedom move keeps to the ranges of the
// move in 6 degrees of freedom: an answer outside them (absolute or relative,
// however large; for the heading beyond ten turns) gets the dialogue's range
// message, the same as the 6-degree question prints, and is asked again; zero
// and an ordinary move are taken, and a heading past a full circle is reduced.
TEST_F(Move, ThreeDofAnswersOutOfRangeAreRefusedAndAskedAgain) {
    spread::radial(4, 15, 500);
    const std::array<float, 3> ref{0, 0, 0};
    const auto u = units();
    // The range message of the 6-degree-of-freedom question for X1 (m).
    input("12000\n0\n0\n0\n0\n0\n0\nN\nN\n");
    std::array<float, 6> p6{};
    int ist = 0;
    computations::MOVE(p6, ref, u, ist);
    ASSERT_EQ(ist, 0);
    const std::string six = new_listing();
    const auto w = six.find(" ** WARNING **\n");
    ASSERT_NE(w, std::string::npos) << six;
    const std::string x_message = six.substr(w, six.find('\n', six.find('\n', w) + 1) - w + 1);
    EXPECT_NE(x_message.find(" Valid range of parameter  1 is ("), std::string::npos) << x_message;
    struct Case {
        std::string answer;   // to X1 (m), or to "Heading (deg)" when HEADING
        bool heading;
        bool taken;
        float value;          // X1 (m) or the heading (deg) after the move
    };
    const Case cases[] = {
        {"1e9", false, false, 7.0f},     {"-1e9", false, false, 7.0f},  {"1e38", false, false, 7.0f},
        {"r1e38", false, false, 7.0f},   {"r-20000", false, false, 7.0f}, {"10001", false, false, 7.0f},
        {"0", false, true, 0.0f},        {"-10000", false, true, -10000.0f}, {"r12.5", false, true, 17.5f},
        {"120", false, true, 120.0f},    {"1e38", true, false, 9.0f},   {"4e5", true, false, 9.0f},
        {"r-3700", true, false, 9.0f},   {"R-5", true, true, 25.0f},    {"360", true, true, 360.0f},
        // Headings are periodic: past 360 or below -180 they are reduced into 0 .. 360.
        {"400", true, true, 40.0f},      {"-181", true, true, 179.0f},  {"r340", true, true, 10.0f},
        {"r-220", true, true, 170.0f},   {"-180", true, true, -180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A refused answer is followed by the one taken instead; then no
        // winch runs, the position used, no report copy.
        const std::string again = c.taken ? "" : (c.heading ? "9\n" : "7\n");
        restart(c.heading ? "5\n2\n" + c.answer + "\n" + again + "N\nY\nN\n"
                          : c.answer + "\n" + again + "2\n30\nN\nY\nN\n");
        new_listing();
        std::array<float, 3> pos{5, 2, 30.0f / 57.29578f};
        computations::MOVE(pos, ref, u, ist);
        EXPECT_EQ(ist, 0);
        const std::string lis = new_listing();
        if (c.heading) {
            EXPECT_NEAR(pos[2] * 57.29578f, c.value, 1e-3f);
            EXPECT_EQ(lis.find(" ** WARNING **\n Valid range of parameter  1 is (") != std::string::npos, !c.taken)
                << lis;
        } else {
            EXPECT_FLOAT_EQ(pos[0], c.value);
            EXPECT_EQ(lis.find(x_message) != std::string::npos, !c.taken) << lis;
        }
        // Every tension of the new position is a number.
        for (int il = 1; il <= 4; ++il) EXPECT_TRUE(std::isfinite(MOORSYS.tens(il))) << il;
        EXPECT_EQ(lis.find("****"), std::string::npos) << lis;
    }

    // In a batch run the refused answer fails the move: nothing is moved.
    restart("1e9\n7\n2\n30\nN\nY\nN\n");
    dialogue::VORNSET(dialogue::vp::IBATCH, 1);
    std::array<float, 3> pos{5, 2, 0.5f};
    computations::MOVE(pos, ref, u, ist);
    EXPECT_LT(ist, 0);
    EXPECT_EQ(pos, (std::array<float, 3>{5, 2, 0.5f}));
}

}  // namespace

namespace {

// A heading of a whole number of turns below zero (-720, or r-720 from 0)
// leaves the remainder -0.0, and -0 may be typed: the heading taken is 0 with
// a positive sign, so that the report says 0.0 deg, not -0.0 deg.  The same
// for the angles of the move in 6 degrees of freedom.
TEST_F(Move, WholeTurnsBelowZeroGiveTheHeadingZero) {
    spread::radial(4, 15, 500);
    const std::array<float, 3> ref{0, 0, 0};
    const auto u = units();
    struct Case {
        std::string heading;  // the answer to "Heading (deg)"
        float from;           // the heading before the move (deg)
    };
    const Case cases[] = {{"-720", 30.0f}, {"r-720", 0.0f}, {"-0", 30.0f}, {"-360", 0.0f}, {"r-30", 30.0f},
                          {"-3600", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        restart("5\n2\n" + c.heading + "\nN\nY\nY\n");
        std::array<float, 3> pos{5, 2, c.from / plat::fm::rad_to_deg_f};
        int ist = 0;
        computations::MOVE(pos, ref, u, ist);
        ASSERT_EQ(ist, 0);
        EXPECT_EQ(pos[2], 0.0f);
        EXPECT_FALSE(std::signbit(pos[2]));
        const std::string rep = report();
        const auto h = rep.rfind("         Heading .......................... :");
        ASSERT_NE(h, std::string::npos) << rep;
        EXPECT_EQ(rep.substr(h, rep.find('\n', h) - h), "         Heading .......................... :     0.0 deg");
    }
    // Six degrees of freedom: roll, pitch and yaw of whole turns below zero.
    restart("0\n0\n0\n-720\n-0\n-1080\nY\nN\n");
    std::array<float, 6> p6{0, 0, 0, 0.1f, 0.1f, 0.1f};
    int ist = 0;
    computations::MOVE(p6, ref, u, ist);
    ASSERT_EQ(ist, 0);
    for (std::size_t k = 3; k < 6; ++k) {
        EXPECT_EQ(p6[k], 0.0f) << k;
        EXPECT_FALSE(std::signbit(p6[k])) << k;
    }
}

}  // namespace
