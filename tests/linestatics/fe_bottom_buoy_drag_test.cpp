// The cable finite-element method on a sloped bottom, with a buoy whose lift
// changes with depth, and under a current along the line: the tables are
// built and rise, and agree with the catenary method or with independent
// solutions written here from the physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fixture.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "platform/fio.hpp"
#include "tests/support/scripted_port.hpp"

namespace fe_bottom_buoy_drag_test {

using namespace linestatics;
using lstest::Seg;

namespace {

constexpr int kRows = 20;
constexpr double kW = 1700.0;                                   // chain weight in water, N/m
constexpr double kEA = 5.41e10 * 0.7853982 * 0.01;              // 100 mm chain, N

// A chain of 100 mm, 1.7 kN/m in water, 50 elements; anchor 250 m deep,
// fairlead 20 m, bottom contact without friction at the angle ANBOT (rad,
// rising towards the fairlead when positive).  With BUOY the chain is two
// segments, 500 m and 400 m, with buoy 1 at their joint.
void chain_line(int linpty, float anbot, bool buoy, float fric = 0.0f) {
    lstest::clear_model();
    LICON2_reset();
    Seg s;
    s.length = 900;
    s.nel = 50;
    s.dia = 0.1f;
    s.ea = static_cast<float>(kEA);
    s.uwiw = static_cast<float>(kW);
    if (buoy) {
        Seg a = s, b = s;
        a.length = 500;
        a.nel = 25;
        b.length = 400;
        b.nel = 20;
        b.ibuoy = 1;
        lstest::define_characteristic(1, 1, {a, b}, 1, fric, anbot, linpty, kRows, 1, 20.0f, 250.0f, 3.0e6f);
        lstest::define_buoy(1, {0.0f, 2.0f, 4.0f, 100.0f, 200.0f}, {0.0f, 1.5e5f, 3.0e5f, 2.8e5f, 2.5e5f});
    } else {
        lstest::define_characteristic(1, 1, {s}, 1, fric, anbot, linpty, kRows, 1, 20.0f, 250.0f, 3.0e6f);
    }
    lstest::define_line(1, 1);
}

struct Table {
    std::array<float, kRows> xl{}, te{}, tx{}, ty{}, tz{}, su{}, ta{}, aux{};
    int istat = 0;
};

Table tabulate(int linpty) {
    Table t;
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testsupport::ScriptedPort user;
    testing::internal::CaptureStdout();
    if (linpty == 2)
        LICHA1(line_definition(1), 0.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, units, user,
               t.istat);
    else
        LICHA2(line_definition(1), 230.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, user, t.istat);
    EXPECT_EQ(plat::fio::flush(6), 0);
    (void)testing::internal::GetCapturedStdout();
    return t;
}

void expect_rising(const Table& t) {
    for (int i = 0; i < kRows; ++i) {
        EXPECT_GT(t.xl[static_cast<std::size_t>(i)], 0.0f) << "row " << i + 1;
        EXPECT_GE(t.ta[static_cast<std::size_t>(i)], 0.0f) << "row " << i + 1;
        if (i > 0) {
            EXPECT_GT(t.xl[static_cast<std::size_t>(i)], t.xl[static_cast<std::size_t>(i - 1)]) << "row " << i + 1;
            EXPECT_GT(t.te[static_cast<std::size_t>(i)], t.te[static_cast<std::size_t>(i - 1)]) << "row " << i + 1;
        }
    }
}

struct Catenary {
    float t = 0, ta = 0;
    int ierr = 0;
};
// The catenary method's fairlead and anchor tensions of line 1 at the span X.
Catenary catenary_at(float X) {
    const int n = 200;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), bw(n);
    const LineDefinition line = line_definition(1);
    Catenary c;
    float x = X, th = 0, tv = 0, su = 0, bl = 0, at = 0;
    int ib = 0;
    testing::internal::CaptureStdout();
    LICON1({.line = line, .ibcond = 2, .depth2 = 20.0f, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an,
            .botwrk = bw, .xhor = x, .ttop = c.t, .thtop = th, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = c.ta,
            .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = c.ierr});
    EXPECT_EQ(plat::fio::flush(6), 0);
    (void)testing::internal::GetCapturedStdout();
    return c;
}

// Over the bottom angle and the method: every table is built, holds positive
// distances and rises; each point of the element table has the fairlead and
// anchor tensions that the catenary method gives at its distance (within the
// element's resolution of the touch-down point, 18 m of chain).
TEST(SlopedBottomTables, BothMethodsBuildRisingTablesThatAgree) {
    for (const float deg : {-5.0f, 0.0f, 1.0f, 5.0f}) {
        SCOPED_TRACE(testing::Message() << "bottom angle " << deg);
        const float anbot = deg * 0.017453293f;
        chain_line(2, anbot, false);
        const Table cat = tabulate(2);
        ASSERT_GE(cat.istat, 0);
        expect_rising(cat);
        chain_line(3, anbot, false);
        const Table fem = tabulate(3);
        ASSERT_EQ(fem.istat, 0);
        expect_rising(fem);
        chain_line(2, anbot, false);
        for (int i = 0; i < kRows; i += 3) {
            const auto u = static_cast<std::size_t>(i);
            Catenary c = catenary_at(fem.xl[u]);
            // The first row on a rising bottom without friction is the
            // line's slack limit (nothing at the anchor); the elements put
            // it up to a metre short of the catenary's, where the catenary
            // has no configuration: it is compared a metre further out.
            if (i == 0 && deg > 0.0f && c.ierr != 0) {
                EXPECT_LT(fem.ta[u], 0.01f * fem.te[u]);
                c = catenary_at(fem.xl[u] + 1.0f);
            }
            ASSERT_EQ(c.ierr, 0) << "row " << i + 1;
            // Half an element of hanging chain (18 m) at the touch-down.
            EXPECT_NEAR(fem.te[u], c.t, std::max(0.01f * c.t, 0.5f * 18.0f * 1700.0f))
                << "row " << i + 1 << " at " << fem.xl[u] << " m";
            EXPECT_NEAR(fem.ta[u], c.ta, 0.015f * c.t) << "row " << i + 1 << " at " << fem.xl[u] << " m";
        }
    }
}

// With friction the element table is built and rises on a rising bottom too.
TEST(SlopedBottomTables, RisingBottomWithFrictionGivesARisingElementTable) {
    chain_line(3, 5.0f * 0.017453293f, false, 0.5f);
    const Table fem = tabulate(3);
    ASSERT_EQ(fem.istat, 0);
    expect_rising(fem);
}

// ---------------------------------------------------------------- buoy

// The lift of buoy 1 at DEPTH (its table, constant beyond its ends).
double lift(double depth) {
    const double z[] = {0, 2, 4, 100, 200}, f[] = {0, 1.5e5, 3.0e5, 2.8e5, 2.5e5};
    if (depth <= z[0]) return f[0];
    for (int k = 0; k < 4; ++k)
        if (depth <= z[k + 1]) return f[k] + (f[k + 1] - f[k]) * (depth - z[k]) / (z[k + 1] - z[k]);
    return f[4];
}

// The buoyed chain on the flat bottom at the horizontal force H, from the
// elastic catenary in closed form: the buoy at the joint (500 m from the
// anchor) lifts a hump of chain whose two sides leave the bottom tangentially,
// each carrying half the lift; beyond the hump the chain rests on the bottom
// again and then hangs to the fairlead 230 m above it.  Returns false when
// the chain is too short for that shape.
struct Hump {
    double X = 0, T = 0;
};
bool hump_shape(double H, Hump& s) {
    const double a = H / kW;
    // The rise of an elastic catenary whose vertical force grows from 0 to V.
    auto rise = [&](double V) { return a * (std::sqrt(1.0 + (V / H) * (V / H)) - 1.0) + V * V / (2.0 * kW * kEA); };
    double B = lift(250.0);
    for (int it = 0; it < 100; ++it) B = lift(250.0 - rise(0.5 * B));
    const double LA = 0.5 * B / kW;
    // The hanging length: the rise of its vertical force Ls w is 230 m.
    double lo = 0.0, hi = 900.0;
    for (int it = 0; it < 200; ++it) {
        const double m = 0.5 * (lo + hi);
        (rise(kW * m) < 230.0 ? lo : hi) = m;
    }
    const double Ls = 0.5 * (lo + hi);
    const double grounded = 900.0 - 500.0 - LA - Ls;
    if (grounded < 0.0 || LA > 500.0) return false;
    s.X = (500.0 - LA) + 2.0 * a * std::asinh(kW * LA / H) + grounded + a * std::asinh(kW * Ls / H) + H * 900.0 / kEA;
    s.T = std::hypot(H, kW * Ls);
    return true;
}

// A buoy whose lift changes with depth lifts a hump out of the chain on the
// bottom: the element table rises, its anchor tension is the horizontal force
// (a flat bottom without friction) and each point is the closed-form shape at
// its horizontal force.
TEST(DepthDependentBuoy, ElementTableIsTheHumpOfTheClosedForm) {
    chain_line(3, 0.0f, true);
    const Table fem = tabulate(3);
    ASSERT_EQ(fem.istat, 0);
    expect_rising(fem);
    int compared = 0;
    for (int i = 0; i < kRows; ++i) {
        const auto u = static_cast<std::size_t>(i);
        EXPECT_NEAR(fem.ta[u], fem.tx[u], 1e-3f * fem.te[u]) << "row " << i + 1;
        Hump h;
        if (!hump_shape(fem.tx[u], h)) continue;
        ++compared;
        // Three touch-down points, each resolved to an element (20 m).
        EXPECT_NEAR(fem.xl[u], h.X, 6.0) << "row " << i + 1 << " H " << fem.tx[u];
        EXPECT_NEAR(fem.te[u], h.T, 1e-2 * h.T) << "row " << i + 1 << " H " << fem.tx[u];
    }
    EXPECT_GE(compared, 5);
}

// ---------------------------------------------------------------- drag

// A suspended line in a uniform current along its plane, by a shot of the
// cable equations from the anchor: weight and tangential drag cdt ut |ut|
// per unstretched length (no normal drag), elastic, the anchor force (H0, V0)
// found so that the line ends at the fairlead (X, Z above the anchor).
struct Shot {
    double x, z, fx, fz;
};
Shot shoot(double H0, double V0, double L, double w, double EA, double cdt, double u) {
    const int n = 4000;
    const double ds = L / n;
    auto deriv = [&](const std::array<double, 4>& y) {
        const double T = std::hypot(y[2], y[3]), tx = y[2] / T, tz = y[3] / T;
        const double ut = u * tx, ft = cdt * ut * std::fabs(ut);
        return std::array<double, 4>{(1.0 + T / EA) * tx, (1.0 + T / EA) * tz, -ft * tx, -(ft * tz - w)};
    };
    std::array<double, 4> y{0.0, 0.0, H0, V0};
    for (int k = 0; k < n; ++k) {
        auto add = [&](const std::array<double, 4>& d, double h) {
            std::array<double, 4> r = y;
            for (int j = 0; j < 4; ++j) r[static_cast<std::size_t>(j)] += h * d[static_cast<std::size_t>(j)];
            return r;
        };
        const auto k1 = deriv(y), k2 = deriv(add(k1, 0.5 * ds)), k3 = deriv(add(k2, 0.5 * ds)), k4 = deriv(add(k3, ds));
        for (int j = 0; j < 4; ++j) {
            const auto i = static_cast<std::size_t>(j);
            y[i] += ds / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
        }
    }
    return {y[0], y[1], y[2], y[3]};
}

// The tangential drag follows the relative flow along the line: a current
// towards the anchor drags the line towards it and raises the fairlead's
// horizontal force, a current away from it lowers it, and both match the
// independent shot.  A drag that lost its sign would push both ways alike.
TEST(TangentialDrag, UniformCurrentAlongTheLineInBothDirections) {
    lstest::clear_model();
    LICON2_reset();
    Seg s;
    s.length = 700;
    s.nel = 40;
    s.cdn = 0.0f;
    s.cdl = 1.15f;
    lstest::define_characteristic(1, 1, {s});
    lstest::define_line(1, 1);
    const double w = 1100.0, EA = lstest::seg_ea(1), cdt = 512.5 * 1.15 * 0.076, X = 600.0, Z = 300.0;
    double still_h = 0.0;
    for (const float v : {0.0f, 1.5f, -1.5f}) {
        SCOPED_TRACE(testing::Message() << "current " << v << " m/s towards the anchor");
        const int n = 200;
        plat::Array2<float> xn(3, n);
        plat::Array1<float> tn(n), an(n), bw(n);
        const LineDefinition line = lstest::line_at(1, 300.0f, 1, {0.0f}, {v}, {0.0f});
        float x = static_cast<float>(X), tt = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
        int ib = 0, e = 0;
        LICON2({.line = line, .ibcond = 2, .depth2 = 0, .xnode = xn, .tnode = tn, .anode = an, .cnode = bw, .xhor = x,
                .ttop = tt, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl,
                .istart = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = e});
        ASSERT_EQ(e, 0);
        // The model's x runs from the anchor to the fairlead: a current
        // towards the anchor flows at -v there.
        // Unknowns kept positive: the anchor's horizontal force and its
        // vertical force plus the line's weight.
        double H0 = th, B = tv;
        const bool ok = lstest::newton2(
            [&](double h, double b) {
                const Shot r = shoot(h, b - w * 700.0, 700.0, w, EA, cdt, -static_cast<double>(v));
                return std::array<double, 2>{(r.x - X) / X, (r.z - Z) / X};
            },
            H0, B);
        ASSERT_TRUE(ok);
        const Shot r = shoot(H0, B - w * 700.0, 700.0, w, EA, cdt, -static_cast<double>(v));
        EXPECT_NEAR(th, r.fx, 5e-3 * r.fx);
        EXPECT_NEAR(tv, r.fz, 5e-3 * r.fz);
        if (v == 0.0f) still_h = th;
        else if (v > 0.0f) EXPECT_GT(th, still_h * 1.01);
        else EXPECT_LT(th, still_h * 0.99);
    }
}

}  // namespace

}  // namespace fe_bottom_buoy_drag_test
