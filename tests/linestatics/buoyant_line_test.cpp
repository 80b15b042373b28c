// Lines with a segment of negative weight in water: their catenary
// characteristics are computed, and every point of a table is an
// equilibrium of the elastic catenary, segment by segment in closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "platform/fio.hpp"
#include "tests/support/scripted_port.hpp"

using namespace linestatics;
using model::MOORSYS;
using lstest::Seg;

namespace {

constexpr int kPoints = 30;

struct Table {
    std::array<float, kPoints> xl{}, te{}, tx{}, ty{}, tz{}, su{}, ta{}, aux{};
    int istat = 0;
    std::string printed;
};

// The catenary characteristic of line 1 by LICHA1, with the range estimated
// (no question asked).
Table tabulate() {
    Table t;
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    LICHA1(line_definition(1), 0.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, units, user,
           t.istat);
    EXPECT_EQ(plat::fio::flush(6), 0);
    t.printed = testing::internal::GetCapturedStdout();
    return t;
}

// The span X, the height Z of the fairlead above the anchor and the height
// TOP of the line's highest point above the fairlead (0 at least), of the line of
// characteristic 1 whose fairlead pulls with the horizontal force H and the
// vertical force V: each segment, from the fairlead down, an elastic
// catenary in closed form; the lowest segment, when the vertical force
// reaches zero in it, lies on a flat bottom below that point, where the
// friction mu lowers the tension from H towards the anchor (cut at zero).
struct Shape {
    double X = 0, Z = 0, top = 0;
};
Shape closed_form(double H, double V, double mu) {
    Shape s;
    const int n = MOORSYS.nseg(1);
    double vt = V, depth = 0.0;  // vertical force and depth below the fairlead at the top of a segment
    for (int k = n; k >= 1; --k) {
        const double w = MOORSYS.uwiw(k), L = MOORSYS.sleng(k), EA = lstest::seg_ea(k);
        double Ls = L, vb = vt - w * L;
        const bool grounded = k == 1 && MOORSYS.ibotco(1) != 0 && w > 0.0 && vb < 0.0;
        if (grounded) {
            Ls = vt / w;
            vb = 0.0;
        }
        // The height of the point of the segment where the vertical force is
        // A above the one where it is B.
        auto rise = [&](double a, double b) {
            return (H / w) * (std::sqrt(1 + (a / H) * (a / H)) - std::sqrt(1 + (b / H) * (b / H))) +
                   (a * a - b * b) / (2 * w * EA);
        };
        if (vt * vb < 0.0) s.top = std::max(s.top, -(depth + rise(vt, 0.0)));  // a vertex inside the segment
        s.X += (H / w) * (std::asinh(vt / H) - std::asinh(vb / H)) + H * Ls / EA;
        const double dz = rise(vt, vb);
        s.Z += dz;
        depth += dz;
        s.top = std::max(s.top, -depth);
        if (grounded) {
            const double Lg = L - Ls;
            const double stretch = mu <= 0.0 || Lg <= H / (mu * w) ? (H * Lg - 0.5 * std::max(mu, 0.0) * w * Lg * Lg) / EA
                                                                 : H * H / (2.0 * mu * w * EA);
            s.X += Lg + stretch;
        }
        vt = vb;
    }
    return s;
}

struct BuoyantCase {
    const char* name;
    std::vector<Seg> segs;  // from the anchor up
    int ibotco;
    float fric;
    float fairlead, anchor;  // depths, m
    float tmax;              // N
};

Seg seg(float length, float w, int nel = 20) {
    Seg s;
    s.length = length;
    s.uwiw = w;
    s.watfac = w < 0.0f ? -0.5f : 0.87f;
    s.dia = w < 0.0f ? 0.5f : 0.095f;
    s.ea = 4.0e8f;
    s.nel = nel;
    return s;
}

class BuoyantLine : public ::testing::TestWithParam<BuoyantCase> {};

// The estimate from the weight is driven to its floor (0.1 kN) by the lift,
// where no line has a configuration; the table starts from the lowest
// minimum that gives one, and each of its points is a catenary equilibrium
// that reaches the anchor: the span and the height of the closed form from
// the fairlead force are the table's.  The depths keep the line under water
// (above the surface a part would weigh in air).
TEST_P(BuoyantLine, EveryPointIsACatenaryEquilibrium) {
    const BuoyantCase& c = GetParam();
    lstest::clear_model();
    lstest::define_characteristic(1, 1, c.segs, c.ibotco, c.fric, 0.0f, 2, kPoints, 1, c.fairlead, c.anchor, c.tmax);
    lstest::define_line(1, 1);
    const Table t = tabulate();
    ASSERT_GE(t.istat, 0) << t.printed;
    EXPECT_GT(t.te[0], 1000.0f);  // not the estimate's floor
    EXPECT_EQ(t.te[kPoints - 1], c.tmax);
    for (int i = 1; i < kPoints; ++i) {
        EXPECT_LT(t.xl[static_cast<std::size_t>(i - 1)], t.xl[static_cast<std::size_t>(i)]) << i;
        EXPECT_LT(t.te[static_cast<std::size_t>(i - 1)], t.te[static_cast<std::size_t>(i)]) << i;
    }
    for (std::size_t i = 0; i < kPoints; ++i) {
        const Shape s = closed_form(t.tx[i], t.tz[i], c.fric);
        EXPECT_LT(s.top, c.fairlead) << "point " << i + 1 << " reaches the surface";
        EXPECT_NEAR(s.Z, c.anchor - c.fairlead, 0.05) << "point " << i + 1;
        EXPECT_NEAR(s.X, t.xl[i], 0.05) << "point " << i + 1;
        EXPECT_NEAR(std::hypot(t.tx[i], t.tz[i]), t.te[i], 1e-4 * t.te[i]) << "point " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BuoyantLine,
    ::testing::Values(
        // A chain buoyant over its whole length from an anchor at 1500 m to
        // a fairlead 250 m higher: it floats up in an arch.
        BuoyantCase{"FloatingChain", {seg(900.0f, -700.0f)}, 1, 1.0f, 1250.0f, 1500.0f, 4.0e6f},
        // Chain on the bottom, a buoyant middle part lifting the line in a
        // hump, chain up to the fairlead (a lazy wave).
        BuoyantCase{"LazyWave", {seg(400.0f, 1100.0f), seg(200.0f, -1500.0f), seg(150.0f, 1100.0f, 10)}, 1, 0.5f,
                    20.0f, 300.0f, 3.0e6f},
        // The same without bottom contact: the whole line hangs.
        BuoyantCase{"LazyWaveSuspended", {seg(400.0f, 1100.0f), seg(200.0f, -1500.0f), seg(150.0f, 1100.0f, 10)}, 0,
                    0.0f, 20.0f, 300.0f, 3.0e6f}),
    [](const auto& info) { return std::string(info.param.name); });

// A buoyant part whose lift leaves the estimate from the weight positive:
// the table starts from that estimate, raised by 5 % for each start without
// a configuration, and then as low as a rising table starts between the
// last two raises (within a sixty-fourth of a raise): the floating part's
// configurations end somewhere inside the raise.  The estimate is the
// weight of 550 m hanging from the fairlead (half of depth plus length):
// the top 300 m of chain, the 200 m buoyant part and 50 m of the chain below.
TEST(BuoyantLineEstimate, ALiftThatLeavesAWeightStartsFromTheEstimate) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {seg(300.0f, 1100.0f), seg(200.0f, -600.0f), seg(300.0f, 1100.0f)}, 0, 0.0f,
                                  0.0f, 2, kPoints, 1, 0.0f, 300.0f, 3.0e6f);
    lstest::define_line(1, 1);
    const Table t = tabulate();
    ASSERT_GE(t.istat, 0) << t.printed;
    float tmin = 300.0f * 1100.0f - 200.0f * 600.0f + 50.0f * 1100.0f;
    int raises = 0;
    while (raises < 5 && t.te[0] > tmin) {
        tmin *= 1.05f;
        ++raises;
    }
    ASSERT_GE(raises, 1);
    EXPECT_LE(t.te[0], tmin) << "after " << raises << " raises of the estimate";
    EXPECT_GT(t.te[0], tmin / 1.05f) << "after " << raises << " raises of the estimate";
    // Not the raise itself: a lower minimum gives a rising table.
    EXPECT_LT(t.te[0], 0.99f * tmin) << "after " << raises << " raises of the estimate";
}

// A floating line whose range ends below any tension that gives a table:
// the failure names the line and says what to change.
TEST(BuoyantLineEstimate, NoTableBelowTheMaximumSaysWhatToChange) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {seg(900.0f, -700.0f)}, 1, 1.0f, 0.0f, 2, kPoints, 1, 70.0f, 320.0f, 3.0e5f);
    lstest::define_line(1, 1);
    const Table t = tabulate();
    EXPECT_EQ(t.istat, -1);
    EXPECT_NE(t.printed.find("No table of line  1 with a segment of negative weight in water up to"), std::string::npos)
        << t.printed;
    EXPECT_NE(t.printed.find(" TMAX =  300.0    kN: raise its max tension, or check its segments"), std::string::npos)
        << t.printed;
}

}  // namespace
