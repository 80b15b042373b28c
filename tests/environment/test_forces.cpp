// Current, wind and fixed forces, and the transfer of a force record to other points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "env_fixture.hpp"
#include "environment/forces.hpp"
#include "frame/geom.hpp"

namespace test_forces {

namespace {

using namespace environment;
using envtest::Env;
using model::VESSEL_DAT;

constexpr float kPi = 3.1415927f;

// A (direction, component) coefficient table: component k at direction i is base[k] * vals[i].
void table(plat::Array2<float>& t, plat::Array1<float>& d, const std::vector<float>& dirs,
           const std::vector<float>& vals, int ncomp) {
    t.allocate(static_cast<int>(dirs.size()), ncomp);
    d.allocate(static_cast<int>(dirs.size()));
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        d(static_cast<int>(i + 1)) = dirs[i];
        for (int k = 1; k <= ncomp; ++k) t(static_cast<int>(i + 1), k) = static_cast<float>(k) * vals[i];
    }
}

using Forces = Env;

TEST_F(Forces, CurrentForceInterpolatesBetweenTabulatedDirections) {
    std::array<float, 3> f{9, 9, 9};
    const std::array<float, 3> rest{};
    FMCURR(f, std::array<float, 2>{1.0f, 0.5f}, rest);
    EXPECT_EQ(f, (std::array<float, 3>{0, 0, 0}));  // no current data
    FMCURR(f, std::array<float, 2>{0.0f, 0.0f}, std::array<float, 3>{1.0f, 2.0f, 0.1f});
    EXPECT_EQ(f, (std::array<float, 3>{0, 0, 0}));  // no damping without data either

    model::VESSEL_DAT.ccur_present = 1;
    table(model::VESSEL_DAT.ccurq, model::VESSEL_DAT.ccurq_dir, {0.0f, 1.0f, 2.0f}, {10.0f, 20.0f, 40.0f}, 3);
    struct Case {
        float beta, coef;
    };
    for (const Case c : {Case{0.0f, 10.0f}, Case{0.25f, 12.5f}, Case{1.5f, 30.0f}, Case{2.0f, 40.0f},
                         Case{3.0f, 40.0f}, Case{6.0f, 40.0f}}) {
        const float u = 2.0f;
        FMCURR(f, std::array<float, 2>{u * std::cos(c.beta), u * std::sin(c.beta)}, rest);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[static_cast<std::size_t>(k)], (k + 1) * c.coef * u * u, 2e-3f * c.coef * u * u) << c.beta;
    }
    // The vessel moving ahead in still water sees the flow from bow to stern (direction pi).
    FMCURR(f, std::array<float, 2>{0.0f, 0.0f}, std::array<float, 3>{1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(f[0], 40.0f, 1e-4f);
    // Zero speed: zero force.
    FMCURR(f, std::array<float, 2>{0.0f, 0.0f}, rest);
    EXPECT_EQ(f, (std::array<float, 3>{0, 0, 0}));
    // Only linear coefficients: F = cl U.
    model::VESSEL_DAT.ccurq.deallocate();
    table(model::VESSEL_DAT.ccurl, model::VESSEL_DAT.ccurl_dir, {0.0f, 2.0f}, {4.0f, 8.0f}, 3);
    FMCURR(f, std::array<float, 2>{3.0f * std::cos(1.0f), 3.0f * std::sin(1.0f)}, rest);
    EXPECT_NEAR(f[1], 2 * 6.0f * 3.0f, 1e-3f);
    // A six-component vessel with a three-component table: the rest stays 0.
    std::array<float, 6> f6{1, 1, 1, 1, 1, 1};
    FMCURR(f6, std::array<float, 2>{3.0f, 0.0f}, std::array<float, 6>{});
    EXPECT_NEAR(f6[2], 3 * 4.0f * 3.0f, 1e-3f);
    EXPECT_EQ(f6[3], 0.0f);
    EXPECT_EQ(f6[5], 0.0f);
}

TEST_F(Forces, CurrentDampingOfTheVesselVelocity) {
    model::VESSEL_DAT.ccur_present = 1;
    model::VESSEL_DAT.cdmpq.allocate(3);
    model::VESSEL_DAT.cdmpq(1) = 2.0f;
    model::VESSEL_DAT.cdmpq(2) = 3.0f;
    model::VESSEL_DAT.cdmpq(3) = 5.0f;
    std::array<float, 3> f{};
    // Point at the origin: Fx = q1 h V1, Fy = q2 h V2, Mz = q3 w |w|.
    FMCURR(f, std::array<float, 2>{0.0f, 0.0f}, std::array<float, 3>{1.0f, 1.0f, -0.5f});
    const float h = std::sqrt(2.0f);
    EXPECT_NEAR(f[0], -2.0f * h, 1e-5f);
    EXPECT_NEAR(f[1], -3.0f * h, 1e-5f);
    EXPECT_NEAR(f[2], 5.0f * 0.25f, 1e-5f);
    // A pure yaw rate with the point 10 m ahead: the sway component loses q2 |10w| 10w, the yaw 10 times that + q3 w|w|.
    model::VESSEL_DAT.cdmpq_r = {10.0f, 0.0f, 0.0f};
    const float w = 0.2f;
    FMCURR(f, std::array<float, 2>{0.0f, 0.0f}, std::array<float, 3>{0.0f, 0.0f, w});
    EXPECT_NEAR(f[0], 0.0f, 1e-6f);
    EXPECT_NEAR(f[1], -3.0f * 2.0f * 2.0f, 1e-5f);
    EXPECT_NEAR(f[2], -(10.0f * 3.0f * 2.0f * 2.0f + 5.0f * w * w), 1e-4f);
    // Six components, point at the origin: each translational component squared by itself.
    model::VESSEL_DAT.cdmpq.allocate(6);
    for (int k = 1; k <= 6; ++k) model::VESSEL_DAT.cdmpq(k) = static_cast<float>(k);
    model::VESSEL_DAT.cdmpq_r = {0.0f, 0.0f, 0.0f};
    std::array<float, 6> f6{};
    FMCURR(f6, std::array<float, 2>{0.0f, 0.0f}, std::array<float, 6>{1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(f6[0], -1.0f, 1e-6f);
    EXPECT_NEAR(f6[1], -2.0f, 1e-6f);
    // Six components with a point: the moment of the damping force about the origin plus the rotational terms.
    model::VESSEL_DAT.cdmpq_r = {4.0f, 1.0f, 2.0f};
    const std::array<float, 6> v{0.5f, -0.3f, 0.2f, 0.01f, -0.02f, 0.03f};
    FMCURR(f6, std::array<float, 2>{0.0f, 0.0f}, v);
    const frame::Vec3 om{v[3], v[4], v[5]}, r{4.0f, 1.0f, 2.0f};
    const frame::Vec3 rot = frame::cross_product(om, r);
    frame::Vec3 fq{};
    for (int k = 0; k < 3; ++k) {
        const float u = v[static_cast<std::size_t>(k)] + rot[static_cast<std::size_t>(k)];
        fq[static_cast<std::size_t>(k)] = std::fabs(u) * static_cast<float>(k + 1) * u;
    }
    const frame::Vec3 m = frame::cross_product(r, fq);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(f6[static_cast<std::size_t>(k)], -fq[static_cast<std::size_t>(k)], 1e-6f);
        const float o = om[static_cast<std::size_t>(k)];
        EXPECT_NEAR(f6[static_cast<std::size_t>(k + 3)], -(m[static_cast<std::size_t>(k)] + std::fabs(o) * (k + 4) * o), 1e-6f);
    }
    // Linear damping: minus the matrix times the velocity.
    model::VESSEL_DAT.cdmpq.deallocate();
    model::VESSEL_DAT.cdmpl.allocate(3, 3);
    model::VESSEL_DAT.cdmpl(1, 1) = 10.0f;
    model::VESSEL_DAT.cdmpl(2, 3) = 7.0f;
    FMCURR(f, std::array<float, 2>{0.0f, 0.0f}, std::array<float, 3>{2.0f, 0.0f, 3.0f});
    EXPECT_EQ(f, (std::array<float, 3>{-20.0f, -21.0f, 0.0f}));
}

TEST_F(Forces, WindForceAtTheRelativeDirection) {
    std::array<float, 3> f{5, 5, 5};
    model::WindatArea w;
    w.WINSPD = 20.0f;
    FMWIND(f, w, 1.0f);
    EXPECT_EQ(f, (std::array<float, 3>{0, 0, 0}));
    model::VESSEL_DAT.cwin_present = 1;
    table(model::VESSEL_DAT.cwin, model::VESSEL_DAT.cwin_dir, {0.0f, kPi / 2, kPi, 3 * kPi / 2}, {1.0f, 3.0f, 5.0f, 7.0f}, 3);
    FMWIND(f, w, kPi / 4);
    EXPECT_NEAR(f[0], 2.0f * 400.0f, 0.05f);
    EXPECT_NEAR(f[2], 3 * 2.0f * 400.0f, 0.1f);
    FMWIND(f, w, -kPi / 2);  // used as 3 pi / 2
    EXPECT_NEAR(f[1], 2 * 7.0f * 400.0f, 0.1f);
    FMWIND(f, w, 1.9f * kPi);  // beyond the last direction: its coefficients
    EXPECT_NEAR(f[0], 7.0f * 400.0f, 0.1f);
    w.WINSPD = 0.0f;
    FMWIND(f, w, 1.0f);
    EXPECT_EQ(f, (std::array<float, 3>{0, 0, 0}));
}

TEST_F(Forces, FixedForceTurnedIntoVesselAxes) {
    const std::array<float, 3> f3{100.0f, 0.0f, 50.0f};
    const std::array<float, 2> p2{20.0f, -4.0f};
    model::set_fixedforce(std::span<const float>(f3), std::span<const float>(p2));
    std::array<float, 3> f{};
    FMFIX(f, std::array<float, 3>{500.0f, -30.0f, kPi / 2});  // heading East
    EXPECT_NEAR(f[0], 0.0f, 1e-4f);
    EXPECT_NEAR(f[1], -100.0f, 1e-4f);
    EXPECT_NEAR(f[2], 50.0f - 100.0f * 20.0f + 0.0f, 1e-3f);
    // Any heading: F' = R(-psi) F, Mz = M + P1 F'y - P2 F'x.
    for (float psi : {0.0f, 0.3f, 2.5f, -1.0f}) {
        FMFIX(f, std::array<float, 3>{0.0f, 0.0f, psi});
        const float fx = 100.0f * std::cos(psi), fy = -100.0f * std::sin(psi);
        EXPECT_NEAR(f[0], fx, 1e-3f);
        EXPECT_NEAR(f[1], fy, 1e-3f);
        EXPECT_NEAR(f[2], 50.0f + 20.0f * fy + 4.0f * fx, 2e-3f);
    }
    // Six components: the global force tilted and turned, moments = P x F' + M.
    const std::array<float, 6> f6{100.0f, -40.0f, 30.0f, 1.0f, 2.0f, 3.0f};
    const std::array<float, 3> p3{20.0f, -4.0f, 6.0f};
    model::set_fixedforce(std::span<const float>(f6), std::span<const float>(p3));
    std::array<float, 6> g{};
    const std::array<float, 6> state{1.0f, 2.0f, 3.0f, 0.05f, -0.03f, 0.8f};
    FMFIX(g, state);
    const frame::Vec3 ft = frame::VECTIL({100.0f, -40.0f, 30.0f}, 0.05f, -0.03f, 0.8f);
    const frame::Vec3 m = frame::cross_product({20.0f, -4.0f, 6.0f}, ft);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(g[static_cast<std::size_t>(k)], ft[static_cast<std::size_t>(k)]);
        EXPECT_NEAR(g[static_cast<std::size_t>(k + 3)], m[static_cast<std::size_t>(k)] + f6[static_cast<std::size_t>(k + 3)], 1e-3f);
    }
    // Turning keeps the magnitude; with roll and pitch 0 it is the heading rotation alone.
    EXPECT_NEAR(std::hypot(std::hypot(g[0], g[1]), g[2]), std::hypot(std::hypot(100.0f, 40.0f), 30.0f), 1e-3f);
    FMFIX(g, std::array<float, 6>{0, 0, 0, 0, 0, 0.8f});
    EXPECT_NEAR(g[0], 100.0f * std::cos(0.8f) - 40.0f * std::sin(0.8f), 1e-3f);
    EXPECT_NEAR(g[1], -100.0f * std::sin(0.8f) - 40.0f * std::cos(0.8f), 1e-3f);
    EXPECT_NEAR(g[2], 30.0f, 1e-4f);
    // Four components: the store's error, a zero force.
    frame::ERRCLR();
    std::array<float, 4> f4{1, 1, 1, 1};
    FMFIX(f4, std::array<float, 4>{});
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_EQ(f4, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(Forces, RecordsReferredToOtherPoints) {
    const std::array<float, 6> f{10.0f, -20.0f, 5.0f, 1.0f, 2.0f, 3.0f};
    const std::vector<float> pts{0, 0, 0, 3.0f, -2.0f, 7.0f};
    std::vector<float> res(12, -1.0f);
    FORPNT(f, 2, pts, res);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(res[static_cast<std::size_t>(k)], f[static_cast<std::size_t>(k)]);
    const frame::Vec3 rxf = frame::cross_product({3.0f, -2.0f, 7.0f}, {10.0f, -20.0f, 5.0f});
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(res[static_cast<std::size_t>(6 + k)], f[static_cast<std::size_t>(k)]);
        EXPECT_FLOAT_EQ(res[static_cast<std::size_t>(9 + k)], f[static_cast<std::size_t>(3 + k)] - rxf[static_cast<std::size_t>(k)]);
    }
    // Three components in positions 1, 2, 6: the yaw moment about (x, y, z) is M3 - x F2 + y F1.
    const std::array<float, 6> g{10.0f, -20.0f, 0.0f, 0.0f, 0.0f, 3.0f};
    std::array<float, 6> r{};
    FORPNT(g, 1, std::vector<float>{3.0f, -2.0f, 1.5f}, r);
    EXPECT_FLOAT_EQ(r[5], 3.0f - 3.0f * -20.0f + -2.0f * 10.0f);
    EXPECT_FLOAT_EQ(r[3], 1.5f * -20.0f);
    EXPECT_FLOAT_EQ(r[4], -1.5f * 10.0f);
    std::vector<float> none(6, -1.0f);
    FORPNT(g, 0, std::vector<float>{1, 1, 1}, none);
    EXPECT_EQ(none, std::vector<float>(6, -1.0f));
}

}  // namespace

}  // namespace test_forces
