// The allocation with heading priority, on a table of cases, against the
// rule as the positioning guide states it (docs/positioning.md, "A thruster
// at its capacity"), computed here on its own in double precision:
//
//  - the asked force is shared by the weighted least-squares rule (the
//    least sum of unknown^2 / capacity that gives the controlled axes);
//  - while no thruster is over its capacity that share is given;
//  - with heading priority 0, or the yaw not controlled, each thruster over
//    its capacity is cut to it, its direction kept;
//  - otherwise three ways of cutting the asked force down are tried:
//    scaling the sway force alone, the surge force alone, or both by one
//    factor.  Each keeps the largest part of the yaw moment with which
//    some scale from 0 to 1 fits every thruster, and then the largest such
//    scale: the scaled force is only ever cut down, never given beyond what
//    was asked nor reversed (two cases of the table have their fitting
//    scales above 1 or below 0 at the whole yaw moment).
//    When a way cannot keep the whole yaw moment, the way that keeps the
//    most yaw is taken (sway alone before surge alone before both, where
//    they keep equal parts); when all three keep it, the way that loses
//    the least force: (1 - scale) |surge| for surge alone, (1 - scale)
//    |sway| for sway alone, (1 - scale) |(surge, sway)| for both (sway
//    alone before surge alone before both, where equal).
//
// The oracle finds the largest yaw part and scale by a convex search (the
// worst thruster's excess over its capacity is convex in the scale and the
// yaw part): golden-section minimisation over the scale from 0 to 1 and
// bisection, neither of which the allocation uses.  Each case also names
// the way the rule takes, so that the table covers the sway-limited, the
// surge-limited and the both-scaled choices by the yaw kept and by the
// force lost, and the clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fio.hpp"
#include "positioning/thrall.hpp"
#include "tests/support/scripted_port.hpp"

namespace thrall_priority_test {

namespace {

using namespace positioning;

constexpr double kPi = 3.14159265358979323846;
constexpr double kN = 1000.0;  // the cases are given in kN and kNm

struct Thruster {
    double x, y;      // m, vessel axes
    bool azimuth;     // else fixed, pushing along dir
    double dir_deg;   // fixed thrusters
    double capacity;  // kN
};

// The unknowns' columns: an azimuth thruster's x and y thrust, a fixed
// thruster's thrust along its direction; each (surge, sway, yaw) per unit.
struct Unknown {
    int thruster;
    std::array<double, 3> col;
    double weight;
};

std::vector<Unknown> unknowns(const std::vector<Thruster>& t) {
    std::vector<Unknown> u;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        const Thruster& th = t[static_cast<std::size_t>(i)];
        if (th.azimuth) {
            u.push_back({i, {1.0, 0.0, -th.y}, th.capacity});
            u.push_back({i, {0.0, 1.0, th.x}, th.capacity});
        } else {
            const double a = th.dir_deg * kPi / 180.0;
            u.push_back({i, {std::cos(a), std::sin(a), th.x * std::sin(a) - th.y * std::cos(a)}, th.capacity});
        }
    }
    return u;
}

// The least-squares share of the force F over the controlled axes (MASK):
// x = W A' (A W A')^-1 F on those rows, by Gaussian elimination.
std::vector<double> share(const std::vector<Unknown>& u, const std::array<double, 3>& f, const std::array<int, 3>& mask) {
    std::vector<int> rows;
    for (int k = 0; k < 3; ++k)
        if (mask[static_cast<std::size_t>(k)] != 0) rows.push_back(k);
    const std::size_t m = rows.size();
    std::vector<std::vector<double>> c(m, std::vector<double>(m + 1, 0.0));
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < m; ++j)
            for (const Unknown& x : u)
                c[i][j] += x.col[static_cast<std::size_t>(rows[i])] * x.weight * x.col[static_cast<std::size_t>(rows[j])];
        c[i][m] = f[static_cast<std::size_t>(rows[i])];
    }
    for (std::size_t p = 0; p < m; ++p) {
        std::size_t best = p;
        for (std::size_t r = p + 1; r < m; ++r)
            if (std::fabs(c[r][p]) > std::fabs(c[best][p])) best = r;
        std::swap(c[p], c[best]);
        for (std::size_t r = 0; r < m; ++r) {
            if (r == p) continue;
            const double q = c[r][p] / c[p][p];
            for (std::size_t k = p; k <= m; ++k) c[r][k] -= q * c[p][k];
        }
    }
    std::vector<double> x;
    for (const Unknown& v : u) {
        double s = 0.0;
        for (std::size_t i = 0; i < m; ++i) s += v.col[static_cast<std::size_t>(rows[i])] * c[i][m] / c[i][i];
        x.push_back(v.weight * s);
    }
    return x;
}

// Per thruster its thrust vector (x, y in vessel axes) from the unknowns X.
std::vector<std::array<double, 2>> thrusts(const std::vector<Thruster>& t, const std::vector<Unknown>& u,
                                           const std::vector<double>& x) {
    std::vector<std::array<double, 2>> v(t.size(), {0.0, 0.0});
    for (std::size_t k = 0; k < u.size(); ++k) {
        auto& w = v[static_cast<std::size_t>(u[k].thruster)];
        w[0] += x[k] * u[k].col[0];
        w[1] += x[k] * u[k].col[1];
    }
    return v;
}

enum class Way { given, clipped, sway, surge, both };

const char* name(Way w) {
    switch (w) {
        case Way::given: return "given";
        case Way::clipped: return "clipped";
        case Way::sway: return "sway alone";
        case Way::surge: return "surge alone";
        default: return "both";
    }
}

struct RuleResult {
    Way way = Way::given;
    std::vector<std::array<double, 2>> t;  // per thruster, kN
};

// The rule of the guide for the asked force F (kN, kNm).
RuleResult rule(const std::vector<Thruster>& t, const std::array<double, 3>& f, int hdprio,
                const std::array<int, 3>& mask) {
    const auto u = unknowns(t);
    RuleResult r;
    r.t = thrusts(t, u, share(u, f, mask));
    auto over = [&](const std::vector<std::array<double, 2>>& v) {
        double e = -1.0e300;
        for (std::size_t i = 0; i < t.size(); ++i) e = std::max(e, std::hypot(v[i][0], v[i][1]) - t[i].capacity);
        return e;
    };
    if (over(r.t) <= 1.0e-9) return r;
    if (hdprio == 0 || mask[2] == 0) {
        r.way = Way::clipped;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double n = std::hypot(r.t[i][0], r.t[i][1]);
            if (n > t[i].capacity)
                for (double& c : r.t[i]) c *= t[i].capacity / n;
        }
        return r;
    }
    // The parts of the share of each component, per thruster.
    const std::array<std::vector<std::array<double, 2>>, 3> part{
        thrusts(t, u, share(u, {f[0], 0.0, 0.0}, mask)), thrusts(t, u, share(u, {0.0, f[1], 0.0}, mask)),
        thrusts(t, u, share(u, {0.0, 0.0, f[2]}, mask))};
    auto combined = [&](const std::array<double, 3>& s) {
        std::vector<std::array<double, 2>> v(t.size());
        for (std::size_t i = 0; i < t.size(); ++i)
            for (std::size_t c = 0; c < 2; ++c)
                v[i][c] = s[0] * part[0][i][c] + s[1] * part[1][i][c] + s[2] * part[2][i][c];
        return v;
    };
    struct Found {
        double mu, lambda;
    };
    auto scales = [&](Way w, double lambda, double mu) -> std::array<double, 3> {
        if (w == Way::surge) return {lambda, 1.0, mu};
        if (w == Way::sway) return {1.0, lambda, mu};
        return {lambda, lambda, mu};
    };
    auto excess = [&](Way w, double lambda, double mu) { return over(combined(scales(w, lambda, mu))); };
    // The least excess over the scale, by golden sections on [0, 1].
    auto least = [&](Way w, double mu) {
        double a = 0.0, b = 1.0;
        const double g = (std::sqrt(5.0) - 1.0) / 2.0;
        for (int k = 0; k < 200; ++k) {
            const double c = b - g * (b - a), d = a + g * (b - a);
            if (excess(w, c, mu) < excess(w, d, mu)) b = d;
            else a = c;
        }
        return (a + b) / 2.0;
    };
    auto search = [&](Way w) {
        double mu = 1.0;
        if (excess(w, least(w, 1.0), 1.0) > 0.0) {
            double lo = 0.0, hi = 1.0;
            for (int k = 0; k < 60; ++k) {
                const double m = (lo + hi) / 2.0;
                (excess(w, least(w, m), m) <= 0.0 ? lo : hi) = m;
            }
            mu = lo;
        }
        // The largest scale up to 1 that fits at that yaw part.
        double lo = least(w, mu), hi = 1.0;
        if (excess(w, hi, mu) <= 1.0e-9) return Found{mu, hi};
        for (int k = 0; k < 100; ++k) {
            const double m = (lo + hi) / 2.0;
            (excess(w, m, mu) <= 1.0e-9 ? lo : hi) = m;
        }
        return Found{mu, lo};
    };
    const Found s = search(Way::surge), w = search(Way::sway), h = search(Way::both);
    Found take{};
    if (s.mu < 1.0 || w.mu < 1.0 || h.mu < 1.0) {
        r.way = s.mu > w.mu ? Way::surge : Way::sway;
        take = r.way == Way::surge ? s : w;
        if (h.mu > take.mu) r.way = Way::both, take = h;
    } else {
        const double es = (1.0 - s.lambda) * std::fabs(f[0]), ew = (1.0 - w.lambda) * std::fabs(f[1]);
        const double eh = (1.0 - h.lambda) * std::hypot(f[0], f[1]);
        r.way = ew <= es ? Way::sway : Way::surge;
        take = r.way == Way::sway ? w : s;
        if (std::min(es, ew) > eh) r.way = Way::both, take = h;
    }
    r.t = combined(scales(r.way, take.lambda, take.mu));
    return r;
}

// The allocation's tables for the thrusters T, all under the assistance.
struct Tables {
    int n;
    std::vector<float> ftmax, tforce, tdir, x, y, g, a, weights, work1, work2;
    std::vector<int> type, dp;
    OptforCounts counts;
    int isetup = 0;
    explicit Tables(const std::vector<Thruster>& t) : n(static_cast<int>(t.size())) {
        for (const Thruster& th : t) {
            ftmax.push_back(static_cast<float>(th.capacity * kN));
            tforce.push_back(0.0f);
            tdir.push_back(static_cast<float>(th.dir_deg * kPi / 180.0));
            x.push_back(static_cast<float>(th.x));
            y.push_back(static_cast<float>(th.y));
            type.push_back(th.azimuth ? 1 : 2);
            dp.push_back(2);
        }
        const auto un = static_cast<std::size_t>(n);
        g.assign(6 * un, 0.0f);
        a.assign(6 * un, 0.0f);
        weights.assign(un, 0.0f);
        work1.assign(6 * un, 0.0f);
        work2.assign(25 * un, 0.0f);
    }
    // The allocation of ASKED (kN, kN, kNm): its status, F the force given
    // (N, Nm), OUT what it wrote.
    int allocate(const std::array<double, 3>& asked, int hdprio, const std::array<int, 3>& mask,
                 std::array<float, 3>& f, std::string& out) {
        f = {static_cast<float>(asked[0] * kN), static_cast<float>(asked[1] * kN), static_cast<float>(asked[2] * kN)};
        testsupport::ScriptedPort talk;
        int istat = 0;
        testing::internal::CaptureStdout();
        THRALL(f, mask, hdprio,
               {.nt = n, .n = n, .ftmax = ftmax, .tforce = tforce, .tdir = tdir, .ttpx1 = x, .ttpx2 = y,
                .ithrty = type, .ithrdp = dp},
               {.g = g, .a = a, .counts = counts, .isetup = isetup, .weights = weights, .work1 = work1,
                .work2 = work2, .lwork2 = static_cast<int>(work2.size())},
               6, talk, istat);
        (void)plat::fio::flush(6);
        out = testing::internal::GetCapturedStdout();
        return istat;
    }
};

struct Case {
    const char* what;
    std::vector<Thruster> thrusters;
    std::array<double, 3> asked;  // kN, kN, kNm
    int hdprio;
    std::array<int, 3> mask;
    Way way;  // the way the rule takes
};

// Two azimuth thrusters of 200 kN on the centre line, 100 m fore and aft
// (the guide's example at its end), or across the ship; the example's four
// thrusters with its two tunnel thrusters under the assistance.
const std::vector<Thruster> kFourAndAft = {{100.0, 0.0, true, 0.0, 200.0}, {-100.0, 0.0, true, 0.0, 200.0}};
const std::vector<Thruster> kAcross = {{0.0, 100.0, true, 0.0, 200.0}, {0.0, -100.0, true, 0.0, 200.0}};
// An azimuth thruster and three fixed ones, unevenly placed, which fit the
// whole yaw moment with the surge force only with about three times the
// asked sway force.
const std::vector<Thruster> kBeyond = {{20.9727, 3.77825, true, 0.0, 90.9727},
                                       {-64.0165, 7.02303, false, 47.7116, 106.356},
                                       {19.8335, -16.7018, false, 154.2429, 200.825},
                                       {-17.2702, 25.8673, false, 62.5698, 187.318}};
// Fore and aft of unequal capacities (100 kN fore, 200 kN aft): with the
// whole yaw moment of the reversal case the fore thruster fits only with the
// sway force reversed (scales -0.711 to -0.394).
const std::vector<Thruster> kUnequal = {{100.0, 0.0, true, 0.0, 100.0}, {-100.0, 0.0, true, 0.0, 200.0}};
const std::vector<Thruster> kExample = {{100.0, 0.0, true, 0.0, 200.0},
                                        {-100.0, 0.0, true, 0.0, 200.0},
                                        {110.0, 0.0, false, 90.0, 100.0},
                                        {-110.0, 0.0, false, 90.0, 100.0}};

std::vector<Case> cases() {
    return {
        {"within capacity", kFourAndAft, {100.0, 150.0, 5000.0}, 1, {1, 1, 1}, Way::given},
        {"sway-limited (the guide's move): sway alone keeps the yaw, surge alone cannot",
         kFourAndAft, {-29.05, 1200.7, -3490.7}, 1, {1, 1, 1}, Way::sway},
        {"surge-limited: surge alone keeps the yaw, sway alone cannot", kFourAndAft, {1200.0, 30.0, 3490.7}, 1,
         {1, 1, 1}, Way::surge},
        {"both, by the yaw kept: neither alone keeps the yaw", kFourAndAft, {863.4, 693.4, 7854.0}, 1, {1, 1, 1},
         Way::both},
        {"both, by the force lost: all keep the yaw", kFourAndAft, {300.0, 300.0, 0.0}, 1, {1, 1, 1}, Way::both},
        {"sway alone, by the force lost", kFourAndAft, {100.0, 100.0, 29000.0}, 1, {1, 1, 1}, Way::sway},
        {"surge alone, by the force lost", kAcross, {100.0, 100.0, -29000.0}, 1, {1, 1, 1}, Way::surge},
        {"tunnel thrusters under the assistance too", kExample, {863.4, 693.4, 7854.0}, 1, {1, 1, 1}, Way::both},
        {"heading priority 0: each thruster cut to its capacity", kFourAndAft, {300.0, 300.0, 0.0}, 0, {1, 1, 1},
         Way::clipped},
        {"heading priority 0 on the sway-limited force", kFourAndAft, {-29.05, 1200.7, -3490.7}, 0, {1, 1, 1},
         Way::clipped},
        {"yaw not controlled: cut as with priority 0", kFourAndAft, {300.0, 300.0, 5000.0}, 1, {1, 1, 0},
         Way::clipped},
        {"sway alone keeps the yaw only with three times the asked sway: surge alone is cut instead", kBeyond,
         {130.357, 113.320, -9406.93}, 1, {1, 1, 1}, Way::surge},
        {"sway alone keeps the yaw only with the sway reversed: both are cut instead", kUnequal,
         {-250.0, -100.0, -15000.0}, 1, {1, 1, 1}, Way::both},
    };
}

TEST(ThrallHeadingPriority, TheAllocationFollowsTheGuidesRule) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const RuleResult expected = rule(c.thrusters, c.asked, c.hdprio, c.mask);
        EXPECT_EQ(name(expected.way), std::string(name(c.way)));

        Tables tb(c.thrusters);
        std::array<float, 3> f{};
        std::string out;
        ASSERT_EQ(tb.allocate(c.asked, c.hdprio, c.mask, f, out), 0) << out;

        // Each thruster's thrust and the force they give, against the rule.
        const double tol = 0.002 * std::hypot(c.asked[0], c.asked[1]) + 0.05;
        std::array<double, 3> given{};
        std::array<double, 3> rule_force{};
        for (std::size_t i = 0; i < c.thrusters.size(); ++i) {
            const Thruster& th = c.thrusters[i];
            const double tf = tb.tforce[i] / kN, d = tb.tdir[i];
            const std::array<double, 2> got{tf * std::cos(d), tf * std::sin(d)};
            const auto& want = expected.t[i];
            EXPECT_NEAR(got[0], want[0], tol) << "thruster " << i + 1;
            EXPECT_NEAR(got[1], want[1], tol) << "thruster " << i + 1;
            EXPECT_LE(std::fabs(tf), th.capacity * 1.001) << "thruster " << i + 1;
            for (const auto& [v, sum] : {std::pair{got, &given}, std::pair{want, &rule_force}}) {
                (*sum)[0] += v[0];
                (*sum)[1] += v[1];
                (*sum)[2] += th.x * v[1] - th.y * v[0];
            }
        }
        // The force handed back is the thrusters' force.
        EXPECT_NEAR(f[0] / kN, given[0], 0.05);
        EXPECT_NEAR(f[1] / kN, given[1], 0.05);
        EXPECT_NEAR(f[2] / kN, given[2], 5.0);
        // What each way keeps of the asked force, as the guide says it.
        const double ytol = 1.0e-3 * std::fabs(c.asked[2]) + 5.0;
        switch (c.way) {
            case Way::sway:
                EXPECT_NEAR(given[0], c.asked[0], tol);
                EXPECT_NEAR(given[2], c.asked[2], ytol);
                EXPECT_LT(std::fabs(given[1]), std::fabs(c.asked[1]));
                break;
            case Way::surge:
                EXPECT_NEAR(given[1], c.asked[1], tol);
                EXPECT_NEAR(given[2], c.asked[2], ytol);
                EXPECT_LT(std::fabs(given[0]), std::fabs(c.asked[0]));
                break;
            case Way::both:
                EXPECT_NEAR(given[0] / c.asked[0], given[1] / c.asked[1], 1.0e-3);
                EXPECT_NEAR(given[2], rule_force[2], ytol);
                break;
            case Way::given:
                for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(given[k], c.asked[k], k == 2 ? ytol : tol);
                break;
            case Way::clipped: break;
        }
        // With the heading priority the surge and sway forces given lie
        // between 0 and the asked ones: never more, never reversed.
        if (c.way == Way::sway || c.way == Way::surge || c.way == Way::both)
            for (std::size_t k = 0; k < 2; ++k) {
                EXPECT_GE(given[k] * c.asked[k], -tol * std::fabs(c.asked[k])) << "axis " << k + 1;
                EXPECT_LE(std::fabs(given[k]), std::fabs(c.asked[k]) + tol) << "axis " << k + 1;
            }
    }
}

// The reversal case in closed form.  Weighted by capacity the fore thruster
// (100 kN) takes a third of the surge force and the aft one (200 kN) two
// thirds; the sway force S and yaw moment M fix the sway thrusts, (S + M/100)/2
// fore and (S - M/100)/2 aft.  With M = -15000 kNm and the surge and sway
// forces scaled by L the fore thruster gives (-250 L/3, -50 L - 75) kN:
//  - sway alone (L on -100 kN, surge -250 kN whole) fits the fore thruster
//    only where |-50 L - 75| <= sqrt(100^2 - 83.33^2) = 55.28, L from -2.61
//    to -0.394, the sway reversed, so sway alone cannot keep the whole yaw
//    moment with a scale from 0 to 1;
//  - surge alone leaves the fore thruster's sway at -125 kN, beyond its
//    capacity at any scale;
//  - both by L fit while (250 L/3)^2 + (50 L + 75)^2 <= 100^2, that is
//    9444.4 L^2 + 7500 L - 4375 <= 0, so up to L = 0.39091, where the fore
//    thruster is at its capacity and the aft one at 85.6 kN.
TEST(ThrallHeadingPriority, AReversedSwayIsNotTakenBothAreCutInstead) {
    const std::array<double, 3> asked{-250.0, -100.0, -15000.0};
    const double qa = 250.0 * 250.0 / 9.0 + 2500.0, qb = 7500.0, qc = 75.0 * 75.0 - 100.0 * 100.0;
    const double l = (-qb + std::sqrt(qb * qb - 4.0 * qa * qc)) / (2.0 * qa);
    ASSERT_NEAR(l, 0.39091, 1.0e-5);
    // At the whole yaw moment the sway alone's fitting scales lie below 0.
    const double reach = std::sqrt(100.0 * 100.0 - 250.0 * 250.0 / 9.0);
    ASSERT_NEAR((reach - 75.0) / 50.0, -0.394, 1.0e-3);

    Tables tb(kUnequal);
    std::array<float, 3> f{};
    std::string out;
    ASSERT_EQ(tb.allocate(asked, 1, {1, 1, 1}, f, out), 0) << out;
    EXPECT_NEAR(f[0] / kN, asked[0] * l, 0.05);
    EXPECT_NEAR(f[1] / kN, asked[1] * l, 0.05);
    EXPECT_NEAR(f[2] / kN, asked[2], 1.0);
    const std::array<std::array<double, 2>, 2> want{
        {{asked[0] * l / 3.0, (asked[1] * l + asked[2] / 100.0) / 2.0},
         {asked[0] * l * 2.0 / 3.0, (asked[1] * l - asked[2] / 100.0) / 2.0}}};
    for (std::size_t i = 0; i < 2; ++i) {
        const double t = tb.tforce[i] / kN, d = tb.tdir[i];
        EXPECT_NEAR(t * std::cos(d), want[i][0], 0.05) << "thruster " << i + 1;
        EXPECT_NEAR(t * std::sin(d), want[i][1], 0.05) << "thruster " << i + 1;
    }
    EXPECT_NEAR(tb.tforce[0] / kN, 100.0, 0.01);
    EXPECT_NEAR(tb.tforce[1] / kN, std::hypot(want[1][0], want[1][1]), 0.05);
}

}  // namespace

}  // namespace thrall_priority_test
