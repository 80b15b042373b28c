// The independent multi-contact catenary (indep_catenary.hpp) that the line
// statics are held against, checked itself: against the closed-form elastic
// catenary on flat and sloped seabeds, against limits worked out by hand,
// and against a second method, the least potential energy of the same line
// as a chain of short elastic bars with the seabed as an obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"

namespace indep_catenary_test {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

indep::Piece chain(double length) { return {length, 1044.0, 6.03e8, nullptr, 1200.0}; }
indep::Piece wire(double length) { return {length, 270.6, 6.5e8, nullptr, 330.0}; }
// A rope lighter than water (it weighs in air).
indep::Piece rope(double length) { return {length, -80.0, 1.57e8, nullptr, 266.7}; }
// The piece with a buoy (F > 0) or clump weight (F < 0) at its lower end.
indep::Piece with_lift(indep::Piece q, double f) {
    q.lift = [f](double) { return f; };
    return q;
}

// ------------------------------------------------------------ closed forms

// A homogeneous line of length L on a straight seabed of slope b (rising
// towards the fairlead) from the fairlead forces H, V: the suspended part
// leaves the seabed tangentially, where its vertical force is H tan b; on the
// seabed the tension falls towards the anchor by w (sin b + mu cos b) per
// length, cut at zero.  With V above the whole line's weight plus H tan b the
// anchor is lifted and the line hangs free.
struct Closed {
    double X, Z, grounded, tanchor;
};
Closed closed_form(double H, double V, double L, double w, double EA, double b, double mu) {
    const double vtp = H * std::tan(b);
    if (V - w * L >= vtp) {
        const double va = V - w * L;
        const double X = (H / w) * (std::asinh(V / H) - std::asinh(va / H)) + H * L / EA;
        const double Z = (H / w) * (std::hypot(1.0, V / H) - std::hypot(1.0, va / H)) + (V * V - va * va) / (2 * w * EA);
        return {X, Z, 0.0, std::hypot(H, va)};
    }
    const double ls = (V - vtp) / w, lb = L - ls;
    const double xs = (H / w) * (std::asinh(V / H) - std::asinh(vtp / H)) + H * ls / EA;
    const double zs = (H / w) * (std::hypot(1.0, V / H) - std::hypot(1.0, vtp / H)) + (V * V - vtp * vtp) / (2 * w * EA);
    const double ttp = H / std::cos(b), rate = w * (std::sin(b) + mu * std::cos(b));
    const double stretch = rate > 0 && ttp / rate < lb ? ttp * ttp / (2 * rate * EA) : (ttp * lb - 0.5 * rate * lb * lb) / EA;
    const double lbs = lb + stretch;
    return {xs + lbs * std::cos(b), zs + lbs * std::sin(b), lb, std::max(ttp - rate * lb, 0.0)};
}

struct SingleCase {
    const char* name;
    double deg, mu, X;
};
void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

class SingleLine : public ::testing::TestWithParam<SingleCase> {};

// One chain of 900 m, 1100 N/m, its fairlead 280 m above the anchor: the
// configuration at the span is the closed form at its own fairlead forces.
TEST_P(SingleLine, IsTheClosedFormAtItsFairleadForces) {
    const SingleCase& c = GetParam();
    const std::vector<indep::Piece> p{{900.0, 1100.0, 5.0e8, nullptr}};
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(p, {c.deg * kDeg, c.mu}, c.X, 280.0, s));
    const Closed q = closed_form(s.h, s.v, 900.0, 1100.0, 5.0e8, c.deg * kDeg, c.mu);
    EXPECT_NEAR(q.X, c.X, 1e-6);
    EXPECT_NEAR(q.Z, 280.0, 1e-6);
    EXPECT_NEAR(q.grounded, s.grounded, 1e-6);
    EXPECT_NEAR(q.tanchor, s.tanchor, 1e-6 * s.tension());
    EXPECT_GE(s.clearance, -1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleLine,
    ::testing::Values(SingleCase{"flat", 0.0, 0.0, 700.0}, SingleCase{"flat_friction", 0.0, 1.0, 700.0},
                      SingleCase{"flat_friction_takes_all", 0.0, 1.0, 640.0}, SingleCase{"rising", 5.0, 0.0, 700.0},
                      SingleCase{"rising_friction", 5.0, 0.3, 720.0}, SingleCase{"falling", -5.0, 0.0, 680.0},
                      SingleCase{"falling_friction", -5.0, 1.0, 650.0},
                      SingleCase{"falling_steeper_than_friction", -8.0, 0.1, 700.0},
                      SingleCase{"anchor_lifted", 5.0, 1.0, 855.0}),
    [](const ::testing::TestParamInfo<SingleCase>& i) { return std::string(i.param.name); });

// The flat limits: with friction 1 the slackest span leaves the anchor
// nothing, and no slope gives the single closed form of the flat seabed.
TEST(IndepCatenary, FrictionCutsTheAnchorTensionAtZero) {
    const std::vector<indep::Piece> p{{900.0, 1100.0, 5.0e8, nullptr}};
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(p, {0.0, 1.0}, 640.0, 280.0, s));
    EXPECT_EQ(s.tanchor, 0.0);
    EXPECT_GT(s.grounded, s.h / 1100.0);  // more line lies than the friction needs
    ASSERT_TRUE(indep::solve_at_span(p, {0.0, 0.0}, 640.0, 280.0, s));
    EXPECT_NEAR(s.tanchor, s.h, 1e-9 * s.h);
}

// ------------------------------------------------------------ by hand

// A clump lying on the stretch grounded from the anchor: the tension there
// falls towards the anchor by w (sin b + mu cos b) per length and by the
// clump's W (sin b + mu cos b) at it, cut at zero (on the rising seabed the
// friction takes it all).
TEST(IndepCatenary, AClumpOnTheAnchorsStretchTakesItsShareOfTheFriction) {
    const double w = 1044.0, W = 50.0e3, mu = 0.2;
    for (const auto& [deg, X, cut] : {std::tuple{-3.0, 745.0, false}, std::tuple{0.0, 780.0, false},
                                      std::tuple{3.0, 780.0, true}}) {
        SCOPED_TRACE(testing::Message() << "slope " << deg);
        const double b = deg * kDeg;
        const std::vector<indep::Piece> p{chain(500.0), with_lift(chain(400.0), -W)};
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(p, {b, mu}, X, 250.0, s));
        ASSERT_EQ(s.stretches.size(), 1u);
        const double g = s.stretches[0].s1;
        ASSERT_GT(g, 500.0) << indep::describe(s);  // the clump lies on it
        const double rest = s.h1 / std::cos(b) - (w * g + W) * (std::sin(b) + mu * std::cos(b));
        EXPECT_EQ(rest < 0.0, cut);
        EXPECT_NEAR(s.tanchor, std::max(rest, 0.0), 1e-6 * s.tension());
    }
}

// A buoy of lift F on a homogeneous chain lying on a frictionless slope
// lifts a hump between two tangent points.  The horizontal force is the same
// on both sides of it, and so is the vertical force (H tan b, the slope's),
// so the hump's line weighs exactly F: it is F / w long, and the tension is
// the same at both its feet.  Along each grounded stretch the tension
// changes by w sin b per length; the anchor stretch ends with the tension
// the first tangent point has less w sin b times its length.
TEST(IndepCatenary, ABuoyLiftsAHumpOfItsOwnWeightOnAFrictionlessSlope) {
    const double w = 1044.0, F = 100.0e3;
    // Spans at which the anchor keeps a tension (on the rising slope a
    // slacker line leaves it none).
    for (const auto& [deg, X] : {std::pair{-4.0, 1800.0}, std::pair{0.0, 1800.0}, std::pair{4.0, 1975.0}}) {
        SCOPED_TRACE(testing::Message() << "slope " << deg);
        const double b = deg * kDeg;
        const std::vector<indep::Piece> p{chain(700.0), with_lift(chain(1300.0), F)};
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(p, {b, 0.0}, X, 200.0, s));
        ASSERT_EQ(s.stretches.size(), 2u) << indep::describe(s);
        const indep::Stretch& a = s.stretches[0];
        const indep::Stretch& c = s.stretches[1];
        EXPECT_NEAR(c.s0 - a.s1, F / w, 1e-6);
        const double t1 = s.h1 / std::cos(b);
        EXPECT_NEAR(s.tanchor, t1 - w * std::sin(b) * a.s1, 1e-6 * t1);
        // The last span's horizontal force is that of the second stretch's end.
        EXPECT_NEAR(s.h, (t1 + w * std::sin(b) * (c.s1 - c.s0)) * std::cos(b), 1e-6 * t1);
        // The last span is the closed form hung from its own tangent point.
        const Closed q = closed_form(s.h, s.v, 2000.0 - c.s1, w, 6.03e8, b, 0.0);
        EXPECT_NEAR(q.grounded, 0.0, 1e-6);
        EXPECT_NEAR(s.x - c.x1, q.X, 1e-6);
        EXPECT_NEAR(s.z - c.z1, q.Z, 1e-6);
    }
}

// ------------------------------------------------------------ least energy

// The same line as N short bars with the weight (and the buoys) lumped at
// the nodes, the anchor and the fairlead held: its equilibrium is where the
// potential energy, weight plus bar strain plus a stiff seabed penalty, is
// least.  A bar carries tension only; with constant buoy forces the energy
// is convex, so Newton's method (its geometric stiffness kept above a floor,
// steps cut back until the energy falls) finds the one minimum.  Friction is
// not conservative: the cases have none.
struct Bar {
    double len, w, ea, w_air;
};
struct Chain {
    std::vector<Bar> bars;          // from the anchor
    std::vector<double> lift;       // net upward force at each node, N
    double slope = 0.0;
    double surface = 1e30;          // height of the water surface above the anchor
    double stiff = 1.0e8;           // seabed penalty, N/m per node
};
struct Least {
    double h = 0.0, v = 0.0, grounded = 0.0, residual = 0.0;
};

Chain discretise(const std::vector<indep::Piece>& p, const indep::Seabed& bed, double ds) {
    Chain c;
    c.slope = bed.slope;
    c.surface = std::min(bed.surface, 1e30);
    c.lift.push_back(0.0);
    for (const indep::Piece& q : p) {
        const int n = std::max(1, static_cast<int>(std::lround(q.length / ds)));
        if (q.lift) c.lift.back() += q.lift(0.0);
        for (int k = 0; k < n; ++k) {
            c.bars.push_back({q.length / n, q.w, q.ea, q.w_air > 0.0 ? q.w_air : q.w});
            c.lift.push_back(0.0);
        }
    }
    return c;
}

using V2 = std::array<double, 2>;
using M2 = std::array<double, 4>;  // row by row
M2 inverse(const M2& a) {
    const double d = a[0] * a[3] - a[1] * a[2];
    return {a[3] / d, -a[1] / d, -a[2] / d, a[0] / d};
}
M2 product(const M2& a, const M2& b) {
    return {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3]};
}
V2 product(const M2& a, const V2& v) { return {a[0] * v[0] + a[1] * v[1], a[2] * v[0] + a[3] * v[1]}; }
M2 transpose(const M2& a) { return {a[0], a[2], a[1], a[3]}; }

Least least_energy(const Chain& c, double X, double Z) {
    const std::size_t nb = c.bars.size(), nn = nb + 1;
    const double cb = std::cos(c.slope), sb = std::sin(c.slope);
    const V2 normal{-sb, cb};
    // Downward node loads under the water surface and above it.
    std::vector<double> load(nn, 0.0), load_air(nn, 0.0);
    double L = 0.0;
    for (std::size_t e = 0; e < nb; ++e) {
        load[e] += 0.5 * c.bars[e].w * c.bars[e].len;
        load[e + 1] += 0.5 * c.bars[e].w * c.bars[e].len;
        load_air[e] += 0.5 * c.bars[e].w_air * c.bars[e].len;
        load_air[e + 1] += 0.5 * c.bars[e].w_air * c.bars[e].len;
        L += c.bars[e].len;
    }
    for (std::size_t i = 0; i < nn; ++i) {
        load[i] -= c.lift[i];
        load_air[i] -= c.lift[i];
    }
    // The node's weight at the height z, its potential and the weight's
    // change with height: the weight goes over from water to air across a
    // band of 2 x 0.25 m at the surface, so that the energy stays smooth.
    const double band = 0.25;
    auto weight = [&](std::size_t i, double z) {
        const double u = std::clamp((z - c.surface + band) / (2.0 * band), 0.0, 1.0);
        return load[i] + (load_air[i] - load[i]) * u;
    };
    auto potential = [&](std::size_t i, double z) {
        const double d = load_air[i] - load[i], t = z - c.surface;
        if (t <= -band) return load[i] * z;
        if (t >= band) return load[i] * z + d * t;
        return load[i] * z + d * (t + band) * (t + band) / (4.0 * band);
    };
    auto weight_slope = [&](std::size_t i, double z) {
        return std::fabs(z - c.surface) < band ? (load_air[i] - load[i]) / (2.0 * band) : 0.0;
    };
    // Start: on the seabed from the anchor, then straight to the fairlead.
    double glo = 0.0, ghi = L;
    for (int it = 0; it < 200; ++it) {
        const double g = 0.5 * (glo + ghi);
        (std::hypot(X - g * cb, Z - g * sb) > L - g ? glo : ghi) = g;
    }
    const double g = glo, ex = X - g * cb, ez = Z - g * sb, el = std::hypot(ex, ez);
    std::vector<V2> p(nn);
    double s = 0.0;
    for (std::size_t i = 0; i < nn; ++i) {
        p[i] = s <= g ? V2{s * cb, s * sb} : V2{g * cb + (s - g) * ex / el, g * sb + (s - g) * ez / el};
        if (i < nb) s += c.bars[i].len;
    }
    p[nn - 1] = {X, Z};
    auto energy = [&](const std::vector<V2>& q) {
        double E = 0.0;
        for (std::size_t e = 0; e < nb; ++e) {
            const double d = std::hypot(q[e + 1][0] - q[e][0], q[e + 1][1] - q[e][1]);
            const double st = std::max(0.0, d - c.bars[e].len);
            E += 0.5 * c.bars[e].ea / c.bars[e].len * st * st;
        }
        for (std::size_t i = 0; i < nn; ++i) {
            E += potential(i, q[i][1]);
            const double cl = normal[0] * q[i][0] + normal[1] * q[i][1];
            if (cl < 0.0) E += 0.5 * c.stiff * cl * cl;
        }
        return E;
    };
    const double floor = 1000.0;  // N, the least geometric stiffness taken
    std::vector<M2> D(nn), C(nn), Dp(nn);
    std::vector<V2> G(nn), dx(nn), rp(nn);
    Least r;
    for (int it = 0; it < 200; ++it) {
        for (std::size_t i = 0; i < nn; ++i) {
            D[i] = C[i] = M2{};
            G[i] = {0.0, weight(i, p[i][1])};
            D[i][3] += weight_slope(i, p[i][1]);
            const double cl = normal[0] * p[i][0] + normal[1] * p[i][1];
            if (cl < 0.0)
                for (std::size_t a = 0; a < 2; ++a) {
                    G[i][a] += c.stiff * cl * normal[a];
                    for (std::size_t b = 0; b < 2; ++b) D[i][2 * a + b] += c.stiff * normal[a] * normal[b];
                }
        }
        for (std::size_t e = 0; e < nb; ++e) {
            const double ux = p[e + 1][0] - p[e][0], uz = p[e + 1][1] - p[e][1], d = std::hypot(ux, uz);
            const V2 u{ux / d, uz / d};
            const double k = c.bars[e].ea / c.bars[e].len, f = std::max(0.0, k * (d - c.bars[e].len));
            const double kt = d > c.bars[e].len ? k : 1e-6 * k, kg = std::max(f, floor) / d;
            for (std::size_t a = 0; a < 2; ++a) {
                G[e + 1][a] += f * u[a];
                G[e][a] -= f * u[a];
                for (std::size_t b = 0; b < 2; ++b) {
                    const double kab = kt * u[a] * u[b] + kg * ((a == b ? 1.0 : 0.0) - u[a] * u[b]);
                    D[e][2 * a + b] += kab;
                    D[e + 1][2 * a + b] += kab;
                    C[e][2 * a + b] -= kab;
                }
            }
        }
        r.residual = 0.0;
        for (std::size_t i = 1; i + 1 < nn; ++i) r.residual = std::max({r.residual, std::fabs(G[i][0]), std::fabs(G[i][1])});
        if (r.residual < 0.01) break;
        // The Newton step: a block tridiagonal system over the free nodes.
        for (std::size_t i = 1; i + 1 < nn; ++i) {
            Dp[i] = D[i];
            rp[i] = {-G[i][0], -G[i][1]};
            if (i > 1) {
                const M2 m = product(transpose(C[i - 1]), inverse(Dp[i - 1]));
                const M2 mc = product(m, C[i - 1]);
                const V2 mr = product(m, rp[i - 1]);
                for (std::size_t j = 0; j < 4; ++j) Dp[i][j] -= mc[j];
                rp[i][0] -= mr[0];
                rp[i][1] -= mr[1];
            }
        }
        for (std::size_t i = nn - 2; i >= 1; --i) {
            V2 rhs = rp[i];
            if (i + 2 < nn) {
                const V2 cx = product(C[i], dx[i + 1]);
                rhs[0] -= cx[0];
                rhs[1] -= cx[1];
            }
            dx[i] = product(inverse(Dp[i]), rhs);
        }
        double descent = 0.0;
        for (std::size_t i = 1; i + 1 < nn; ++i) descent += G[i][0] * dx[i][0] + G[i][1] * dx[i][1];
        const double e0 = energy(p);
        std::vector<V2> q = p;
        double step = 1.0;
        bool fell = false;
        for (int ls = 0; ls < 40 && !fell; ++ls, step *= 0.5) {
            for (std::size_t i = 1; i + 1 < nn; ++i) q[i] = {p[i][0] + step * dx[i][0], p[i][1] + step * dx[i][1]};
            fell = energy(q) <= e0 + 1e-4 * step * descent;
        }
        if (!fell) break;  // the energy's rounding: no step lowers it any more
        p = q;
    }
    // The fairlead's force: the last bar's tension and half its weight.
    const std::size_t e = nb - 1;
    const double ux = p[e + 1][0] - p[e][0], uz = p[e + 1][1] - p[e][1], d = std::hypot(ux, uz);
    const double f = std::max(0.0, c.bars[e].ea / c.bars[e].len * (d - c.bars[e].len));
    r.h = f * ux / d;
    r.v = f * uz / d + weight(nn - 1, p[nn - 1][1]);
    for (std::size_t i = 0; i + 1 < nn; ++i) {
        const double c0 = normal[0] * p[i][0] + normal[1] * p[i][1];
        const double c1 = normal[0] * p[i + 1][0] + normal[1] * p[i + 1][1];
        if (c0 < 1e-3 && c1 < 1e-3) r.grounded += c.bars[i].len;
    }
    return r;
}

struct EnergyCase {
    const char* name;
    std::vector<indep::Piece> pieces;
    double deg, X, height;
    std::size_t stretches;  // on the seabed, the anchor's one counted
    bool point;             // the last one is a clump resting at a kink
    double clump = 0.0;     // the last one ends at a resting clump of this weight, N
    double surface = std::numeric_limits<double>::infinity();  // above the anchor
    bool surfaces = false;  // the buoy rises above the water surface
};
void PrintTo(const EnergyCase& c, std::ostream* os) { *os << c.name; }

class LeastEnergy : public ::testing::TestWithParam<EnergyCase> {};

// The walk's configuration and the chain's least energy (5 m bars) at the
// same span: fairlead forces within 0.05 %, length on the seabed within two
// bars.  Each case has the contacts it is named for.
TEST_P(LeastEnergy, AgreesWithTheWalk) {
    const EnergyCase& c = GetParam();
    const indep::Seabed bed{c.deg * kDeg, 0.0, c.surface};
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(c.pieces, bed, c.X, c.height, s));
    ASSERT_EQ(s.stretches.size(), c.stretches) << indep::describe(s);
    if (c.point || c.clump > 0.0) {
        // The seabed takes a part of the clump's weight.
        const indep::Stretch& k = s.stretches.back();
        EXPECT_EQ(k.s0 == k.s1, c.point) << indep::describe(s);
        EXPECT_GT(k.reaction, 0.0);
        if (c.clump > 0.0) {
            EXPECT_LT(k.reaction, c.clump * std::cos(c.deg * kDeg));
        }
    }
    EXPECT_GE(s.clearance, -1e-6);
    EXPECT_EQ(*std::max_element(s.zjoint.begin(), s.zjoint.end()) > c.surface, c.surfaces) << indep::describe(s);
    const Least r = least_energy(discretise(c.pieces, bed, 5.0), c.X, c.height);
    EXPECT_LT(r.residual, 0.5);  // N at a node that carries 1.4 to 5 kN
    EXPECT_NEAR(r.h, s.h, 5e-4 * s.tension()) << indep::describe(s);
    EXPECT_NEAR(r.v, s.v, 5e-4 * s.tension()) << indep::describe(s);
    EXPECT_NEAR(r.grounded, s.grounded, 10.0) << indep::describe(s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeastEnergy,
    ::testing::Values(
        // A strong buoy at the chain-wire joint lifts the anchor chain whole;
        // the wire rests on the seabed beyond it.
        EnergyCase{"strong_buoy_rising", {chain(150), with_lift(wire(900), 300e3), chain(100)}, 5.0, 900.0, 280.0, 1,
                   false},
        EnergyCase{"buoy_falling", {chain(150), with_lift(wire(900), 150e3), chain(100)}, -5.0, 1000.0, 280.0, 2,
                   false},
        // Two buoys, each followed by a stretch on the seabed.
        EnergyCase{"two_buoys_rising",
                   {chain(300), with_lift(wire(600), 150e3), with_lift(wire(600), 150e3), chain(100)},
                   3.0,
                   1300.0,
                   280.0,
                   3,
                   false},
        // A clump resting at the bottom of the dip after a buoy.
        EnergyCase{"clump_flat", {chain(200), with_lift(wire(300), 250e3), with_lift(wire(400), -80e3), chain(100)},
                   0.0, 940.0, 200.0, 2, true, 80e3},
        EnergyCase{"clump_rising",
                   {chain(200), with_lift(wire(300), 250e3), with_lift(wire(400), -80e3), chain(100)}, 4.0, 960.0,
                   200.0, 2, true, 80e3},
        EnergyCase{"clump_falling",
                   {chain(200), with_lift(wire(300), 250e3), with_lift(wire(400), -80e3), chain(100)}, -4.0, 900.0,
                   200.0, 2, true, 80e3},
        // The anchor's stretch ends at a clump that rests on the seabed.
        EnergyCase{"clump_ends_the_anchors_stretch", {chain(500), with_lift(chain(400), -50e3)}, 0.0, 790.0, 250.0, 1,
                   false, 50e3},
        // A floating rope held down by a clump at its lower end, which
        // rests on the seabed at the end of the anchor's stretch, the rope
        // arching up from it.
        EnergyCase{"floating_rope_on_a_clump",
                   {chain(700), wire(650), with_lift(rope(300), -50e3), chain(150)}, 0.0, 1500.0, 285.0, 1, false,
                   50e3},
        EnergyCase{"floating_rope_on_a_clump_rising",
                   {chain(700), wire(650), with_lift(rope(300), -50e3), chain(150)}, 3.0, 1725.0, 285.0, 1, false,
                   50e3},
        // The rope's arch lets the wire above it down onto the seabed again.
        EnergyCase{"floating_rope_then_the_wire_on_the_seabed",
                   {chain(300), with_lift(rope(400), -50e3), wire(600), chain(50)}, 0.0, 1000.0, 480.0, 2, false,
                   0.0},
        // A strong buoy in the middle of the wire lifts it above the water
        // surface, where it weighs its weight in air.
        EnergyCase{"buoy_above_the_surface",
                   {chain(150), wire(450), with_lift(wire(450), 300e3), chain(100)},
                   0.0,
                   880.0,
                   280.0,
                   1,
                   false,
                   0.0,
                   300.0,
                   true}),
    [](const ::testing::TestParamInfo<EnergyCase>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace indep_catenary_test
