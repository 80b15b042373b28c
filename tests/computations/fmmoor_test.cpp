// The mooring force on the vessel, checked against a hand computation of each
// line's pull from a characteristic table that the look-up reproduces
// exactly (quadratic in the distance).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "computations/fmmoor.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"

namespace fmmoor_test {

namespace {

using computations::FMMOOR;
using model::MOORSYS;

// The table of every line: distances 100 .. 1000 m, tension 1000 + x^2/100 N,
// components 0.8, 0.1 and 0.6 of it (along, normal, vertical).
double table_t(double x) { return 1000.0 + x * x / 100.0; }
constexpr double kAlong = 0.8, kNormal = 0.1, kVert = 0.6;

struct LineDef {
    int il;
    float px, py;  // fairlead, vessel axes
    float ax, ay;  // anchor, global
    int intact = 1;
    float xwinch = 0.0f;
    int npocha = 10;
};

void clear() {
    MOORSYS = model::MoorsysArea{};
    model::MOORDIM = model::MoordimArea{};
    model::MOORING_PTRS = model::MooringPtrsArea{};
    frame::ERRCLR();
}

// One characteristic per line (characteristic number = line number), fairlead
// depth 10 m, anchor depth 200 m.
void add(const LineDef& l) {
    const int k = ++model::MOORDIM.nlin();
    MOORSYS.iline(k) = l.il;
    MOORSYS.lichar(l.il) = l.il;
    MOORSYS.intact(l.il) = l.intact;
    MOORSYS.tpx1(l.il) = l.px;
    MOORSYS.tpx2(l.il) = l.py;
    MOORSYS.x1ganc(l.il) = l.ax;
    MOORSYS.x2ganc(l.il) = l.ay;
    MOORSYS.xwinch(l.il) = l.xwinch;
    const int ic = l.il;
    MOORSYS.linpty(ic) = 1;
    MOORSYS.npocha(ic) = l.npocha;
    MOORSYS.nvl(ic) = 1;
    MOORSYS.tpx3(ic) = 10.0f;
    MOORSYS.x3ganc(ic) = 200.0f;
    MOORSYS.zllc(1, ic) = 190.0f;
    for (int i = 1; i <= l.npocha; ++i) {
        const double x = 100.0 * i, t = table_t(x);
        MOORSYS.xllc(i, 1, l.il) = static_cast<float>(x);
        MOORSYS.tenslc(i, 1, l.il) = static_cast<float>(t);
        MOORSYS.txlc(i, 1, l.il) = static_cast<float>(kAlong * t);
        MOORSYS.tylc(i, 1, l.il) = static_cast<float>(kNormal * t);
        MOORSYS.tzlc(i, 1, l.il) = static_cast<float>(kVert * t);
    }
    model::MOORDIM.ncha() = std::max(model::MOORDIM.ncha(), ic);
    model::MOOPTR();
}

// The pull of one line at the vessel state (x0, y0, heading psi, z0; no roll
// or pitch) by hand, in vessel axes: force and moment about the origin.
struct Pull {
    double t;
    std::array<double, 6> f;
};
Pull hand(const LineDef& l, double x0, double y0, double psi) {
    const double c = std::cos(psi), s = std::sin(psi);
    const double gx = x0 + l.px * c - l.py * s, gy = y0 + l.px * s + l.py * c;
    const double dx = l.ax - gx, dy = l.ay - gy, d = std::hypot(dx, dy);
    const double t = table_t(d - l.xwinch);
    const double ux = dx / d, uy = dy / d;
    // global horizontal force: along the line towards the anchor, and normal to it
    const double fgx = kAlong * t * ux - kNormal * t * uy, fgy = kAlong * t * uy + kNormal * t * ux;
    const double fx = fgx * c + fgy * s, fy = -fgx * s + fgy * c, fz = kVert * t;
    const double px = l.px, py = l.py, pz = 10.0;
    return {t, {fx, fy, fz, py * fz - pz * fy, pz * fx - px * fz, px * fy - py * fx}};
}

std::string captured() {
    EXPECT_EQ(plat::fio::flush(6), 0);
    return testing::internal::GetCapturedStdout();
}

TEST(Fmmoor, FourSymmetricLinesAtZeroOffsetGiveNoForce) {
    clear();
    const std::vector<LineDef> lines{
        {1, 10, 0, 510, 0}, {2, 0, 10, 0, 510}, {3, -10, 0, -510, 0}, {4, 0, -10, 0, -510}};
    for (const auto& l : lines) add(l);
    for (const std::size_t n : {3u, 6u}) {
        SCOPED_TRACE(n);
        std::vector<float> pos(n, 0.0f), f(n, 99.0f);
        std::array<float, model::MXLIN> tens{};
        int istat = 5;
        FMMOOR(pos, f, 6, istat, tens);
        EXPECT_EQ(istat, 0);
        EXPECT_FALSE(frame::ERRGET());
        const double t = table_t(500.0);
        // opposite lines cancel; the normal components give no net force either
        for (std::size_t k = 0; k < n; ++k) {
            if (n == 6 && k == 2) {
                EXPECT_NEAR(f[k], 4 * kVert * t, 1e-3 * t);  // the vertical pulls add up
            } else if (n == 6 && k >= 3 && k <= 4) {
                EXPECT_NEAR(f[k], 0.0, 1e-3 * t);
            } else if (k == n - 1) {
                // the normal components give a yaw moment 4 * 10 m * 0.1 T
                EXPECT_NEAR(f[k], 4 * 10.0 * kNormal * t, 1e-3 * t);
            } else {
                EXPECT_NEAR(f[k], 0.0, 1e-4 * t);
            }
        }
        for (int il = 1; il <= 4; ++il) EXPECT_NEAR(tens[static_cast<std::size_t>(il - 1)], t, 1e-4 * t);
    }
}

TEST(Fmmoor, OneLineOffsetMatchesTheHandComputation) {
    struct Case {
        LineDef l;
        float x0, y0, psi;
    } cases[] = {
        {{1, 50, 20, 650, 300}, 0, 0, 0},
        {{1, 50, 20, 650, 300}, 12, -7, 0.4f},
        {{7, -80, -15, -500, 320}, 30, 25, -2.0f},
        {{2, 0, 0, 0, 600}, 0, 0, 1.5707964f},  // due east of the fairlead, heading east: along vessel x
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.l.il);
        clear();
        add(c.l);
        const Pull p = hand(c.l, c.x0, c.y0, c.psi);
        std::array<float, 3> f3{};
        std::array<float, model::MXLIN> tens{};
        int istat = 1;
        FMMOOR(std::array<float, 3>{c.x0, c.y0, c.psi}, f3, 6, istat, tens);
        ASSERT_EQ(istat, 0);
        const double tol = 2e-5 * p.t;
        EXPECT_NEAR(f3[0], p.f[0], tol);
        EXPECT_NEAR(f3[1], p.f[1], tol);
        EXPECT_NEAR(f3[2], p.f[5], 100 * tol);  // the yaw moment: x Fy - y Fx
        EXPECT_NEAR(tens[static_cast<std::size_t>(c.l.il - 1)], p.t, tol);

        // Six components, no roll or pitch: the same forces, the vertical pull and P x F.
        std::array<float, 6> f6{};
        FMMOOR(std::array<float, 6>{c.x0, c.y0, 0.0f, 0.0f, 0.0f, c.psi}, f6, 6, istat);
        ASSERT_EQ(istat, 0);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(f6[k], p.f[k], tol) << k;
        for (std::size_t k = 3; k < 6; ++k) EXPECT_NEAR(f6[k], p.f[k], 100 * tol) << k;
    }
}

TEST(Fmmoor, LineDueEastWithHeadingEastPullsAlongVesselX) {
    clear();
    const LineDef l{1, 0, 0, 0, 600};
    add(l);
    std::array<float, 3> f{};
    int istat = 0;
    FMMOOR(std::array<float, 3>{0, 0, 1.5707964f}, f, 6, istat);
    const double t = table_t(600.0);
    EXPECT_NEAR(f[0], kAlong * t, 1e-4 * t);
    EXPECT_NEAR(f[1], kNormal * t, 1e-4 * t);
}

TEST(Fmmoor, RollAndPitchTurnTheForceAndTheMomentFollows) {
    clear();
    const LineDef l{3, 40, -12, 540, 100};
    add(l);
    std::array<float, 6> flat{}, tilted{};
    int istat = 0;
    FMMOOR(std::array<float, 6>{0, 0, 0, 0, 0, 0.2f}, flat, 6, istat);
    FMMOOR(std::array<float, 6>{0, 0, 0, 0.05f, -0.03f, 0.2f}, tilted, 6, istat);
    ASSERT_EQ(istat, 0);
    const auto norm = [](const std::array<float, 6>& v) { return std::hypot(v[0], v[1], v[2]); };
    // the tilt moves the fairlead a little: the pull changes by little, the
    // turn keeps the length of the line force
    EXPECT_NEAR(norm(tilted), norm(flat), 5e-3 * norm(flat));
    EXPECT_GT(std::fabs(tilted[2] - flat[2]), 1e-3f * norm(flat));
    // the moment is the fairlead position times the turned force
    const double px = 40, py = -12, pz = 10;
    EXPECT_NEAR(tilted[3], py * tilted[2] - pz * tilted[1], 1e-4 * norm(flat) * 50);
    EXPECT_NEAR(tilted[4], pz * tilted[0] - px * tilted[2], 1e-4 * norm(flat) * 50);
    EXPECT_NEAR(tilted[5], px * tilted[1] - py * tilted[0], 1e-4 * norm(flat) * 50);
}

TEST(Fmmoor, BrokenLineAddsNothingAndReportsZeroTension) {
    clear();
    const LineDef a{1, 50, 20, 650, 300}, b{2, 30, 0, 30, -700, 0};
    add(a);
    add(b);
    std::array<float, model::MXLIN> tens;
    tens.fill(-1.0f);
    std::array<float, 3> f{};
    int istat = 0;
    FMMOOR(std::array<float, 3>{0, 0, 0}, f, 6, istat, tens);
    const Pull p = hand(a, 0, 0, 0);
    EXPECT_NEAR(f[0], p.f[0], 2e-5 * p.t);
    EXPECT_NEAR(f[1], p.f[1], 2e-5 * p.t);
    EXPECT_EQ(tens[1], 0.0f);
    EXPECT_NEAR(tens[0], p.t, 2e-5 * p.t);
    // entries of numbers that are not lines stay as they were
    EXPECT_EQ(tens[2], -1.0f);
    EXPECT_EQ(tens[99], -1.0f);
}

TEST(Fmmoor, NoIntactLineGivesZeroForceAndLeavesTheStatus) {
    for (const int nlines : {0, 2}) {
        clear();
        if (nlines > 0) {
            add({4, 50, 20, 650, 300, 0});
            add({9, 50, 20, 650, 300, 0});
        }
        std::array<float, 6> f;
        f.fill(3.0f);
        std::array<float, model::MXLIN> tens;
        tens.fill(-1.0f);
        int istat = 42;
        FMMOOR(std::array<float, 6>{1, 2, 0, 0, 0, 0.5f}, f, 6, istat, tens);
        EXPECT_EQ(istat, 42);
        for (float v : f) EXPECT_EQ(v, 0.0f);
        if (nlines > 0) {
            EXPECT_EQ(tens[3], 0.0f);
            EXPECT_EQ(tens[8], 0.0f);
        }
    }
}

TEST(Fmmoor, WinchRunShortensTheDistanceGivenToTheCharacteristic) {
    clear();
    LineDef l{1, 0, 0, 700, 0};
    l.xwinch = 250.0f;
    add(l);
    std::array<float, model::MXLIN> tens{};
    std::array<float, 3> f{};
    int istat = 0;
    FMMOOR(std::array<float, 3>{0, 0, 0}, f, 6, istat, tens);
    EXPECT_NEAR(tens[0], table_t(450.0), 1e-4 * table_t(450.0));
    // a winch run of the whole distance: distance 0, below the table, its first point
    MOORSYS.xwinch(1) = 700.0f;
    FMMOOR(std::array<float, 3>{0, 0, 0}, f, 6, istat, tens);
    EXPECT_FLOAT_EQ(tens[0], static_cast<float>(table_t(100.0)));
    EXPECT_FALSE(frame::ERRGET());
}

TEST(Fmmoor, WrongNumberOfDegreesOfFreedomIsReported) {
    clear();
    add({1, 50, 20, 650, 300});
    std::array<float, 4> pos{}, f;
    f.fill(7.0f);
    int istat = 0;
    testing::internal::CaptureStdout();
    FMMOOR(pos, f, 6, istat);
    const std::string out = captured();
    EXPECT_EQ(istat, -1);
    EXPECT_NE(out.find("ERROR  1 in FMMOOR"), std::string::npos) << out;
    EXPECT_NE(out.find(" Error in ANDIST_D. Wrong number of DOFS\n"), std::string::npos) << out;
    for (float v : f) EXPECT_EQ(v, 0.0f);

    // a force record shorter than the state is refused as well
    std::array<float, 2> shortf{};
    istat = 0;
    testing::internal::CaptureStdout();
    FMMOOR(std::array<float, 3>{0, 0, 0}, shortf, 6, istat);
    EXPECT_NE(captured().find("FMMOOR"), std::string::npos);
    EXPECT_EQ(istat, -1);
}

TEST(Fmmoor, FailedLookUpStopsTheSumAndStoresNoTension) {
    clear();
    const LineDef a{1, 50, 20, 650, 300};
    LineDef b{2, 30, 0, 30, -700};
    b.npocha = 2;  // too few points: the look-up fails
    const LineDef c{3, -50, 0, -650, 0};
    add(a);
    add(b);
    add(c);
    std::array<float, model::MXLIN> tens;
    tens.fill(-1.0f);
    std::array<float, 3> f{};
    int istat = 9;
    testing::internal::CaptureStdout();
    FMMOOR(std::array<float, 3>{0, 0, 0}, f, 6, istat, tens);
    const std::string out = captured();
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_EQ(istat, -1);  // a partial sum is not a valid force
    EXPECT_NE(out.find("ERROR in FMMOOR"), std::string::npos) << out;
    const Pull p = hand(a, 0, 0, 0);
    EXPECT_NEAR(f[0], p.f[0], 2e-5 * p.t);  // the first line only
    EXPECT_NEAR(f[1], p.f[1], 2e-5 * p.t);
    for (float t : tens) EXPECT_EQ(t, -1.0f);
}

TEST(Fmmoor, ErrorFlagAlreadySetIsKeptAndDoesNotStopTheSum) {
    clear();
    const LineDef a{1, 50, 20, 650, 300, 0};
    const LineDef b{2, 50, 20, 650, 300};
    const LineDef c{3, -50, 0, -650, 0};
    add(a);
    add(b);
    add(c);
    frame::ERRSET();
    std::array<float, 3> f{};
    std::array<float, model::MXLIN> tens;
    tens.fill(-1.0f);
    int istat = 3;
    FMMOOR(std::array<float, 3>{0, 0, 0}, f, 6, istat, tens);
    EXPECT_EQ(istat, 0);  // set by the geometry of line 3
    EXPECT_TRUE(frame::ERRGET());
    const Pull pb = hand(b, 0, 0, 0), pc = hand(c, 0, 0, 0);
    EXPECT_NEAR(f[0], pb.f[0] + pc.f[0], 2e-5 * (pb.t + pc.t));
    EXPECT_NEAR(f[2], pb.f[5] + pc.f[5], 2e-5 * 100 * (pb.t + pc.t));
    EXPECT_EQ(tens[0], 0.0f);
    EXPECT_NEAR(tens[1], pb.t, 1e-5 * pb.t);
    frame::ERRCLR();
}

TEST(Fmmoor, LineNumberOutsideTheTablesIsReported) {
    clear();
    add({1, 50, 20, 650, 300});
    MOORSYS.iline(1) = 101;
    std::array<float, 3> f{};
    int istat = 0;
    testing::internal::CaptureStdout();
    FMMOOR(std::array<float, 3>{0, 0, 0}, f, 6, istat);
    EXPECT_NE(captured().find("Line number out of range:   101"), std::string::npos);
    EXPECT_EQ(istat, -1);
}

TEST(Fmmoor, AnchorDistanceOfAVesselPoint) {
    struct Case {
        float xp, yp, xr, yr, h, xa, ya;
    };
    for (const Case c : {Case{10, 0, 0, 0, 1.5707964f, 0, 110}, Case{50, -20, 3, 4, 0.3f, 900, -700},
                         Case{-80, 15, -10, 2, 3.5f, -1000, 50}}) {
        float xg = 0, yg = 0, d = 0, a = 0;
        computations::ANDIST(c.xp, c.yp, c.xr, c.yr, c.h, c.xa, c.ya, xg, yg, d, a);
        const double gx = c.xr + c.xp * std::cos(c.h) - c.yp * std::sin(c.h);
        const double gy = c.yr + c.xp * std::sin(c.h) + c.yp * std::cos(c.h);
        EXPECT_NEAR(xg, gx, 1e-4);
        EXPECT_NEAR(yg, gy, 1e-4);
        EXPECT_NEAR(d, std::hypot(c.xa - gx, c.ya - gy), 1e-3);
        double dir = std::atan2(c.ya - gy, c.xa - gx);
        if (dir < 0) dir += 2 * 3.141592653589793;
        EXPECT_NEAR(a, dir, 1e-5);
    }
    // A point 10 m ahead of a vessel heading east sits at (0, 10): the anchor 100 m further east.
    float xg, yg, d, a;
    computations::ANDIST(10, 0, 0, 0, 1.5707964f, 0, 110, xg, yg, d, a);
    EXPECT_NEAR(d, 100.0f, 1e-3f);
    EXPECT_NEAR(a, 1.5707964f, 1e-5f);
}

}  // namespace

}  // namespace fmmoor_test
