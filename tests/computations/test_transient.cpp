// The transient simulation: the inverse of the mass matrix against the
// identity, one integration step against the closed form under a constant
// force, the Euler-angle accelerations against a numerical derivative of the
// angular velocity, the divergence check on magnitudes, and whole
// simulations (against the scheme's own recurrence, and a line break of a
// symmetric spread that must stay symmetric).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "positioning/matrix.hpp"
#include "computations/transient.hpp"
#include "frame/prtcom.hpp"
#include "tests/support/gfortran_oracle.hpp"
#include "platform/fio.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "transient_fixture.hpp"

namespace test_transient {

namespace {

using namespace computations;
using namespace transienttest;

constexpr double kPi = 3.141592653589793;

// ---------------------------------------------------------------- positioning::MINPD

TEST(Minpd, InverseTimesMatrixIsTheIdentity) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 2, 3, 6}) {
        for (int lda : {n, n + 2}) {
            // B B^T + n I with entries of very different scale (mass and inertia).
            std::vector<double> b(static_cast<std::size_t>(n * n));
            for (double& x : b) x = u(rng);
            std::vector<double> s(static_cast<std::size_t>(n)), a0(static_cast<std::size_t>(n * n));
            for (int i = 0; i < n; ++i) s[i] = std::pow(10.0, i % 3 * 2);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double v = i == j ? n : 0.0;
                    for (int k = 0; k < n; ++k) v += b[i + n * k] * b[j + n * k];
                    a0[i + n * j] = v * s[i] * s[j];
                }
            std::vector<float> a(static_cast<std::size_t>(lda * n), -7.0f);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) a[i + lda * j] = static_cast<float>(a0[i + n * j]);
            int ist = 5;
            positioning::MINPD(a, n, lda, ist);
            EXPECT_EQ(ist, 0);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    EXPECT_EQ(a[i + lda * j], a[j + lda * i]);  // both triangles written
                    double p = 0.0;
                    for (int k = 0; k < n; ++k) p += a0[i + n * k] * a[k + lda * j];
                    EXPECT_NEAR(p * s[j] / s[i], i == j ? 1.0 : 0.0, 2e-5) << n << " " << i << " " << j;
                }
            if (lda > n) {
                for (int j = 0; j < n; ++j) EXPECT_EQ(a[n + lda * j], -7.0f);  // padding untouched
            }
        }
    }
}

TEST(Minpd, MatricesThatAreNotPositiveDefinite) {
    struct Case {
        int n;
        std::vector<float> a;
    };
    for (const Case& c : {Case{3, {1, 0, 0, 0, 0, 0, 0, 0, 1}}, Case{3, {-2, 0, 0, 0, 1, 0, 0, 0, 1}},
                          Case{2, {1, 2, 2, 1}}, Case{1, {0}}}) {
        std::vector<float> a = c.a;
        int ist = 0;
        positioning::MINPD(a, c.n, c.n, ist);
        EXPECT_EQ(ist, -1) << c.n;
    }
    std::vector<float> one{4.0f};
    int ist = 3;
    positioning::MINPD(one, 1, 1, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(one[0], 0.25f);
}

// ---------------------------------------------------------------- ACCAL

std::array<float, 36> diag_inverse(std::array<float, 6> m) {
    std::array<float, 36> a{};
    for (int i = 0; i < 6; ++i) a[static_cast<std::size_t>(i * 7)] = 1.0f / m[static_cast<std::size_t>(i)];
    return a;
}

// Under a constant force the scheme gives x_n = x0 + a h^2 n(n+1)/2 and v_n = a h n,
// with the translational acceleration turned into global axes by the heading.
TEST(Accal, ConstantForceFollowsTheClosedForm) {
    struct Case {
        float h, yaw;
        std::array<float, 6> m, f;
    };
    const Case cases[] = {
        {0.5f, 0.0f, {1e6f, 1e6f, 1e6f, 1e9f, 1e9f, 1e9f}, {2e5f, 0, 0, 0, 0, 0}},
        {0.1f, 0.7f, {5e6f, 4e6f, 1e6f, 1e9f, 1e9f, 1e9f}, {1e6f, -3e6f, 5e5f, 0, 0, 0}},
        {2.0f, -2.5f, {1e7f, 1e7f, 1e7f, 1e9f, 1e9f, 1e9f}, {-3e6f, 2e6f, 0, 0, 0, 0}},
        {1.0f, 0.0f, {1e7f, 1e7f, 1e7f, 1e9f, 1e9f, 2e10f}, {0, 0, 0, 0, 0, 1e8f}},  // yaw moment
    };
    for (const Case& c : cases) {
        const auto ainv = diag_inverse(c.m);
        const std::array<float, 6> x0{100.0f, -50.0f, 2.0f, 0.0f, 0.0f, c.yaw};
        std::array<float, 6> x = x0, v{};
        const double cy = std::cos(c.yaw), sy = std::sin(c.yaw);
        const double bx = c.f[0] / c.m[0], by = c.f[1] / c.m[1];
        const std::array<double, 6> a{bx * cy - by * sy, bx * sy + by * cy, c.f[2] / c.m[2], 0.0, 0.0,
                                      c.f[5] / c.m[5]};
        for (int n = 1; n <= 40; ++n) {
            int ist = 9;
            ACCAL(n + 1, c.h, ainv, c.f, x, v, 6, ist);
            ASSERT_EQ(ist, 0);
            for (int i = 0; i < 6; ++i) {
                const double xn = x0[i] + a[i] * c.h * c.h * n * (n + 1) / 2.0;
                EXPECT_NEAR(x[i], xn, 1e-5 * (std::fabs(xn) + 1.0)) << n << " " << i;
                EXPECT_NEAR(v[i], a[i] * c.h * n, 1e-5 * (std::fabs(a[i] * c.h * n) + 1e-3)) << n << " " << i;
            }
        }
    }
}

// The Euler-angle accelerations are the exact inverse of the angular-velocity
// kinematics: d/dt omega(angles, rates) at the returned accelerations gives back
// the angular acceleration.
TEST(Accal, EulerAngleAccelerationsInvertTheAngularVelocity) {
    struct Case {
        std::array<double, 3> ang, rate, acc;
    };
    const Case cases[] = {{{0.3, -0.4, 1.1}, {0.2, -0.1, 0.3}, {0.5, 0.7, -0.2}},
                          {{-1.0, 0.9, 4.0}, {0.0, 0.05, -0.2}, {-0.01, 0.3, 0.02}},
                          {{0.0, 0.0, 0.0}, {0.1, 0.1, 0.1}, {1.0, 1.0, 1.0}}};
    auto omega = [](std::array<double, 3> a, std::array<double, 3> r) {
        std::array<float, 3> af{}, rf{}, o{};
        for (int i = 0; i < 3; ++i) {
            af[i] = static_cast<float>(a[i]);
            rf[i] = static_cast<float>(r[i]);
        }
        EULOMG(af, rf, o);
        return o;
    };
    for (const Case& c : cases) {
        const double e = 1e-3;
        std::array<double, 3> ap{}, am{}, rp{}, rm{};
        for (int i = 0; i < 3; ++i) {
            ap[i] = c.ang[i] + e * c.rate[i] + 0.5 * e * e * c.acc[i];
            am[i] = c.ang[i] - e * c.rate[i] + 0.5 * e * e * c.acc[i];
            rp[i] = c.rate[i] + e * c.acc[i];
            rm[i] = c.rate[i] - e * c.acc[i];
        }
        const auto op = omega(ap, rp), om = omega(am, rm), o0 = omega(c.ang, c.rate);
        std::array<float, 3> dom{}, ang{}, rate{}, acc{};
        for (int i = 0; i < 3; ++i) {
            dom[i] = static_cast<float>((static_cast<double>(op[i]) - om[i]) / (2 * e));
            ang[i] = static_cast<float>(c.ang[i]);
            rate[i] = static_cast<float>(c.rate[i]);
        }
        EULACC(ang, rate, o0, dom, acc);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(acc[i], c.acc[i], 2e-3) << i;
    }
    // At a pitch of 90 degrees the cosine is held away from 0: finite accelerations.
    std::array<float, 3> ang{0.1f, static_cast<float>(kPi / 2), 0.0f}, rate{0.1f, 0.1f, 0.1f}, o{}, acc{};
    EULOMG(ang, rate, o);
    const std::array<float, 3> dom{0.1f, 0.1f, 0.1f};
    EULACC(ang, rate, o, dom, acc);
    for (float a : acc) EXPECT_TRUE(std::isfinite(a));
}

// The rotation matrix turns vessel axes into global axes: a point ahead of a
// vessel heading East lies East of it; with pitch and roll, R is orthonormal.
TEST(Accal, RotationAndVesselPoint) {
    float g1, g2, g3;
    TRAPNT(10.0f, 20.0f, 3.0f, 0.0f, 0.0f, static_cast<float>(kPi / 2), 5.0f, 0.0f, 0.0f, g1, g2, g3);
    EXPECT_NEAR(g1, 10.0f, 1e-5f);
    EXPECT_NEAR(g2, 25.0f, 1e-5f);
    EXPECT_NEAR(g3, 3.0f, 1e-6f);
    TRAPNT(1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, g1, g2, g3);  // the origin is the position
    EXPECT_EQ(g1, 1.0f);
    EXPECT_EQ(g2, 2.0f);
    EXPECT_EQ(g3, 3.0f);
    std::array<float, 9> r{};
    EULROT(0.2f, -0.3f, 1.4f, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double d = 0.0;
            for (int k = 0; k < 3; ++k) d += r[k + 3 * i] * r[k + 3 * j];
            EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-6);
        }
    // Pitch turns the bow down (X3 downwards): a point ahead goes to +X3 for a positive pitch? No:
    // R(3,1) = -sin(pitch), so the bow rises for a positive pitch.
    TRAPNT(0, 0, 0, 0, 0.1f, 0, 10.0f, 0, 0, g1, g2, g3);
    EXPECT_NEAR(g3, -10.0f * std::sin(0.1f), 1e-5f);
}

class AccalRun : public TransientDialogue {};

// A too large acceleration of either sign stops the step with a warning and moves nothing.
TEST_F(AccalRun, DivergenceCheckComparesMagnitudes) {
    struct Case {
        int idof;
        float acc, h;
        bool stops;
    };
    const Case cases[] = {{1, 99.0f, 1.0f, false},   {1, 101.0f, 1.0f, true},  {2, -150.0f, 1.0f, true},
                          {3, -99.5f, 0.5f, false},  {4, 3.9f, 0.5f, false},   {5, -4.1f, 0.5f, true},
                          {6, 101.0f, 0.05f, false}, {6, -401.0f, 0.05f, true}};
    std::string expected;
    for (const Case& c : cases) {
        std::array<float, 36> ainv{};
        for (int i = 0; i < 6; ++i) ainv[static_cast<std::size_t>(i * 7)] = 1.0f;
        std::array<float, 6> f{};
        f[static_cast<std::size_t>(c.idof - 1)] = c.acc;
        std::array<float, 6> x{1, 2, 3, 0, 0, 0}, v{0.5f, 0, 0, 0, 0, 0};
        const auto x0 = x, v0 = v;
        int ist = 0;
        ACCAL(7, c.h, ainv, f, x, v, 6, ist);
        EXPECT_EQ(ist, c.stops ? -1 : 0) << c.idof << " " << c.acc;
        if (c.stops) {
            EXPECT_EQ(x, x0);
            EXPECT_EQ(v, v0);
            expected += "idof=" + std::to_string(c.idof) + ";\n";
        } else {
            EXPECT_NE(x, x0);
        }
    }
    const std::string l = whole_listing();
    // The warning lines, against gfortran's rendering of the same layout.
    std::string body;
    for (const Case& c : cases)
        if (c.stops)
            body += "  write(6,'(A)') ''\n  write(6,'(1X,A)') '********** WARNING  1 from ACCAL ************'\n"
                    "  write(6,'(1X,A)') 'Too large acceleration'\n"
                    "  write(6,'(1X,''Acceleration'',G13.5,'' in IDOF'',I2,'' Time ='',F8.2)') " +
                    testsupport::real_lit(c.acc) + ", " + std::to_string(c.idof) + ", " + testsupport::real_lit(6.0f * c.h) +
                    "\n  write(6,'(1X,A)') ''\n";
    const std::string ref = testsupport::gfortran_output(dir_, body);
    if (ref.empty()) GTEST_SKIP() << "gfortran is not installed";
    EXPECT_NE(l.find(ref), std::string::npos) << l << "\n---\n" << ref;
}

// ---------------------------------------------------------------- TRACAL

std::array<float, 6> pos0{0, 0, 0, 0, 0, 0};

TEST(Tracal, SpringMotionFollowsTheSchemesRecurrence) {
    clear_moorings();
    set_mass(3, {2.0e6f, 3.0e6f, 4.0e9f});
    const float k = 1.0e5f, kt = 2.0e8f, dt = 0.2f;
    // A linear spring towards the origin in every direction; the heading stays small.
    TotalForce spring = [&](std::span<float> f, std::span<const float> x, std::span<const float> v, int, int& ist,
                            std::span<float>) {
        ASSERT_EQ(x.size(), 3u);
        ASSERT_EQ(v.size(), 3u);
        f[0] = -k * x[0];
        f[1] = -k * x[1];
        f[2] = -kt * x[2];
        ist = 0;
    };
    const int nt = 120;
    plat::Array2<float> hist(nt, 6);
    hist.fill(-99.0f);
    const std::array<float, 6> pos{5.0f, -3.0f, 7.0f, 0.01f, -0.02f, 0.0f};
    std::array<float, 100> tmax{}, ttmax{}, smin{}, tsmin{};
    int ist = 4;
    tracal_under(spring, frame::UNITNO.unit_list(), dt, nt, pos, hist, 0, {}, tmax, ttmax, smin, tsmin, ist);
    EXPECT_EQ(ist, 0);
    // Independent recurrence in double; yaw stays 0 so the axes do not turn.
    double x1 = 5.0, x2 = -3.0, x6 = 0.0, v1 = 0, v2 = 0, v6 = 0;
    for (int r = 1; r <= nt; ++r) {
        EXPECT_NEAR(hist(r, 1), x1, 3e-3) << r;  // single precision over 120 steps
        EXPECT_NEAR(hist(r, 2), x2, 3e-3) << r;
        EXPECT_NEAR(hist(r, 6), x6, 1e-6) << r;
        EXPECT_EQ(hist(r, 3), 7.0f);  // X3, roll and pitch keep their start values
        EXPECT_EQ(hist(r, 4), 0.01f);
        EXPECT_EQ(hist(r, 5), -0.02f);
        v1 += -k * x1 / 2.0e6 * dt;
        v2 += -k * x2 / 3.0e6 * dt;
        v6 += -kt * x6 / 4.0e9 * dt;
        x1 += v1 * dt;
        x2 += v2 * dt;
        x6 += v6 * dt;
    }
    // nt = 1: only the start, no force.
    int calls = 0;
    TotalForce count = [&](std::span<float>, std::span<const float>, std::span<const float>, int, int&,
                           std::span<float>) { ++calls; };
    plat::Array2<float> one(1, 6);
    tracal_under(count, frame::UNITNO.unit_list(), dt, 1, pos, one, 0, {}, tmax, ttmax, smin, tsmin, ist);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(one(1, 3), 7.0f);
    // A vessel at rest under no force stays where it is.
    plat::Array2<float> rest(10, 6);
    tracal_under(count, frame::UNITNO.unit_list(), dt, 10, pos, rest, 0, {}, tmax, ttmax, smin, tsmin, ist);
    EXPECT_EQ(calls, 9);
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(rest(r, c), pos[static_cast<std::size_t>(c - 1)]);
}

// The tension extremes cover rows 1 to NT-1, strict tests keep the earlier time,
// a line without tension keeps its reset values.
TEST(Tracal, LineExtremesAndTheirTimes) {
    clear_moorings();
    set_mass(6, {1e6f, 1e6f, 1e6f, 1e9f, 1e9f, 1e9f});
    add_line(3, 0, 0, 500, 0, 8000.0f);
    add_line(7, 0, 0, -500, 0, 9000.0f);
    add_line(9, 0, 0, 0, 500, 5000.0f, 0);
    int call = 0;
    // Line 3: 1000, 3000, 2000, 3000, 500 N; line 7: 4000 N, then 1000 N; line 9 broken.
    TotalForce force = [&](std::span<float> f, std::span<const float> x, std::span<const float>, int, int&,
                           std::span<float> tens) {
        EXPECT_EQ(x.size(), 6u);
        const float t3[] = {1000, 3000, 2000, 3000, 500, 99999};
        tens[2] = t3[call];
        tens[6] = call == 0 ? 4000.0f : 1000.0f;
        tens[8] = 0.0f;
        f[0] = 0.0f;
        ++call;
    };
    const int nt = 6;
    plat::Array2<float> hist(nt, 6);
    std::array<float, 100> tmax{}, ttmax{}, smin{}, tsmin{};
    smin.fill(1000.0f);
    ttmax.fill(-1.0f);
    tsmin.fill(-1.0f);
    const int lines[] = {3, 7, 9};
    int ist = 0;
    tracal_under(force, frame::UNITNO.unit_list(), 0.5f, nt, pos0, hist, 3, lines, tmax, ttmax, smin, tsmin, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(call, 5);  // the state of the last row is never evaluated
    EXPECT_EQ(tmax[2], 3000.0f);
    EXPECT_EQ(ttmax[2], 0.5f);
    EXPECT_FLOAT_EQ(smin[2], 8000.0f / 3000.0f);
    EXPECT_EQ(tsmin[2], 0.5f);
    EXPECT_EQ(tmax[6], 4000.0f);
    EXPECT_EQ(ttmax[6], 0.0f);
    EXPECT_FLOAT_EQ(smin[6], 2.25f);
    EXPECT_EQ(tmax[8], 0.0f);
    EXPECT_EQ(ttmax[8], -1.0f);
    EXPECT_EQ(smin[8], 1000.0f);
    EXPECT_EQ(tsmin[8], -1.0f);
}

class TracalRun : public TransientDialogue {};

TEST_F(TracalRun, FailuresAreReportedAndLeaveTheHistory) {
    clear_moorings();
    std::array<float, 100> tmax{}, ttmax{}, smin{}, tsmin{};
    TotalForce push = [](std::span<float> f, std::span<const float>, std::span<const float>, int, int&,
                         std::span<float>) { f[0] = 5.0e8f; };
    plat::Array2<float> hist(5, 6);
    // A mass with a zero pivot.
    set_mass(3, {1e6f, 0.0f, 1e9f});
    hist.fill(-9.0f);
    int ist = 0;
    tracal_under(push, frame::UNITNO.unit_list(), 1.0f, 5, pos0, hist, 0, {}, tmax, ttmax, smin, tsmin, ist);
    EXPECT_LT(ist, 0);
    for (float x : hist) EXPECT_EQ(x, -9.0f);
    EXPECT_EQ(new_listing(),
              "\n *********** ERROR  1 in TRACAL ************\n Mass matrix is not positive definite\n Error in MINPD\n \n");
    // An acceleration of 500 m/s2: the run stops at the first step.
    set_mass(3, {1e6f, 1e6f, 1e9f});
    tracal_under(push, frame::UNITNO.unit_list(), 1.0f, 5, pos0, hist, 0, {}, tmax, ttmax, smin, tsmin, ist);
    EXPECT_LT(ist, 0);
    EXPECT_EQ(hist(1, 1), 0.0f);
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(hist(r, 1), -9.0f);
    const std::string l = new_listing();
    EXPECT_NE(l.find("WARNING  1 from ACCAL"), std::string::npos) << l;
    EXPECT_NE(l.find(" *********** ERROR  2 in TRACAL ************\n Transient simulation not completed\n"),
              std::string::npos)
        << l;
    // A force that fails at its third call (the state of row 3): rows 4 on stay unwritten.
    int calls = 0;
    TotalForce failing = [&](std::span<float> f, std::span<const float>, std::span<const float>, int, int& s,
                             std::span<float>) {
        f[0] = 1.0f;
        if (++calls == 3) s = -1;
    };
    hist.fill(-9.0f);
    tracal_under(failing, frame::UNITNO.unit_list(), 1.0f, 5, pos0, hist, 0, {}, tmax, ttmax, smin, tsmin, ist);
    EXPECT_LT(ist, 0);
    EXPECT_NE(hist(3, 1), -9.0f);
    EXPECT_EQ(hist(4, 1), -9.0f);
    EXPECT_EQ(hist(5, 1), -9.0f);
    EXPECT_EQ(new_listing(), "\n *********** ERROR  3 in TRACAL ************\n Error in the total force at time      2.00 s\n"
                             " Transient simulation not completed\n \n");
    // No mass at all.
    model::VESSEL_DAT.mass.deallocate();
    tracal_under(push, frame::UNITNO.unit_list(), 1.0f, 5, pos0, hist, 0, {}, tmax, ttmax, smin, tsmin, ist);
    EXPECT_LT(ist, 0);
    EXPECT_NE(new_listing().find("There is no vessel mass matrix"), std::string::npos);
}

// A line of a symmetric spread breaks: the vessel drifts away from the broken
// line's anchor along the line's axis; sway and yaw stay 0 and the two side
// lines carry the same tensions.  The intact spread stays at rest.
TEST(Tracal, LineBreakOfASymmetricSpreadStaysSymmetric) {
    for (int n : {3, 6}) {
        SCOPED_TRACE(n);
        clear_moorings();
        four_line_spread();
        set_mass(n, n == 6 ? std::vector<float>{2e6f, 2e6f, 2e6f, 1e9f, 1e9f, 5e9f}
                           : std::vector<float>{2e6f, 2e6f, 5e9f});
        const int nt = 301;
        const std::array<int, 4> lines{1, 2, 3, 4};
        std::array<float, 100> tmax{}, ttmax{}, smin{}, tsmin{};
        smin.fill(1000.0f);
        // Only the horizontal motion is integrated in 6 degrees of freedom: hold heave, roll, pitch
        // by a stiff vertical spring so the vertical pull of the lines does not run away.
        TotalForce force = [&](std::span<float> f, std::span<const float> x, std::span<const float> v, int u, int& s,
                               std::span<float> tens) {
            lines_only(f, x, v, u, s, tens);
            if (x.size() == 6)
                for (int i = 2; i <= 4; ++i) f[static_cast<std::size_t>(i)] = -1e9f * x[static_cast<std::size_t>(i)];
        };
        plat::Array2<float> hist(nt, 6);
        int ist = 0;
        tracal_under(force, frame::UNITNO.unit_list(), 0.5f, nt, pos0, hist, 4, lines, tmax, ttmax, smin, tsmin, ist);
        ASSERT_EQ(ist, 0);
        for (int r = 1; r <= nt; ++r) {
            EXPECT_NEAR(hist(r, 1), 0.0f, 1e-4f) << r;
            EXPECT_NEAR(hist(r, 2), 0.0f, 1e-4f) << r;
            EXPECT_NEAR(hist(r, 6), 0.0f, 1e-7f) << r;
        }
        // Line 1 (North) breaks.
        MOORSYS.intact(1) = 0;
        tmax.fill(0.0f);
        smin.fill(1000.0f);
        tracal_under(force, frame::UNITNO.unit_list(), 0.5f, nt, pos0, hist, 4, lines, tmax, ttmax, smin, tsmin, ist);
        ASSERT_EQ(ist, 0);
        float xmin = 0.0f;
        for (int r = 1; r <= nt; ++r) {
            xmin = std::min(xmin, hist(r, 1));
            EXPECT_NEAR(hist(r, 2), 0.0f, 1e-3f) << r;
            EXPECT_NEAR(hist(r, 6), 0.0f, 1e-6f) << r;
        }
        EXPECT_LT(xmin, -10.0f);  // pulled South by the opposite line
        EXPECT_EQ(tmax[0], 0.0f);
        EXPECT_EQ(smin[0], 1000.0f);
        // The South line slackens: its largest tension is the one at the start.
        EXPECT_FLOAT_EQ(tmax[2], static_cast<float>(table_t(500.0)));
        EXPECT_EQ(ttmax[2], 0.0f);
        EXPECT_NEAR(smin[2], 10000.0f / tmax[2], 1e-6f * smin[2]);
        // The side lines stretch alike.
        EXPECT_GT(tmax[1], static_cast<float>(table_t(500.1)));
        EXPECT_NEAR(tmax[1], tmax[3], 1e-4f * tmax[1]);
        EXPECT_EQ(ttmax[1], ttmax[3]);
    }
}

}  // namespace

}  // namespace test_transient
