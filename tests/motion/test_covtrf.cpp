// The covariance of the rigid-body motion at a point and along a direction,
// against the motion of the point written as translation + rotation x point.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "motion/covtrf.hpp"

namespace {

using V6 = std::array<double, 6>;

// The covariance of a sum of independent motion patterns v_k: sum v_k v_k'.
plat::Array2<float> covariance(const std::vector<V6>& pats, int n) {
    plat::Array2<float> c(n, n);
    for (const auto& v : pats)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) c(i, j) += static_cast<float>(v[i - 1] * v[j - 1]);
    return c;
}

// Translation of the point r along the unit vector of the two angles.
double along(const V6& m, const std::array<double, 3>& r, double a1, double a2) {
    const double th[3] = {m[3], m[4], m[5]};
    const double u[3] = {m[0] + th[1] * r[2] - th[2] * r[1], m[1] + th[2] * r[0] - th[0] * r[2],
                         m[2] + th[0] * r[1] - th[1] * r[0]};
    const double e[3] = {std::cos(a1) * std::cos(a2), std::sin(a1) * std::cos(a2), -std::sin(a2)};
    return u[0] * e[0] + u[1] * e[1] + u[2] * e[2];
}

TEST(Covtrf, SixDegreesAgainstTheMotionOfThePoint) {
    const std::vector<V6> pats = {{0.5, -0.2, 0.3, 0.01, -0.02, 0.015},
                                  {-0.1, 0.4, 0.05, -0.03, 0.01, 0.02},
                                  {0.2, 0.1, -0.6, 0.02, 0.03, -0.01}};
    const std::array<double, 3> r{40.0, -12.0, 8.0};
    const std::array<float, 3> rf{40.0f, -12.0f, 8.0f};
    for (const auto& ang : {std::array<float, 2>{0.0f, 0.0f}, std::array<float, 2>{0.6f, 0.0f},
                            std::array<float, 2>{-1.1f, 0.4f}}) {
        plat::Array2<float> c = covariance(pats, 6);
        int istat = 9;
        motion::COVTRF(rf, ang, c, istat);
        ASSERT_EQ(istat, 0);
        double var = 0.0;
        for (const auto& v : pats) var += std::pow(along(v, r, ang[0], ang[1]), 2);
        EXPECT_NEAR(c(1, 1), var, 1e-4 * var) << ang[0] << " " << ang[1];
        if (ang[0] != 0.0f || ang[1] != 0.0f) {
            for (int k = 4; k <= 6; ++k) EXPECT_EQ(c(k, k), 0.0f);
        } else {
            // Unturned: the rotations keep their variances.
            double v4 = 0.0;
            for (const auto& v : pats) v4 += v[3] * v[3];
            EXPECT_NEAR(c(4, 4), v4, 1e-7);
        }
    }
}

TEST(Covtrf, ThreeDegreesAndBadSize) {
    // Surge, sway, yaw: at the point u1 - x2 psi, u2 + x1 psi.
    const std::vector<std::array<double, 3>> pats = {{0.5, -0.2, 0.01}, {0.1, 0.3, -0.02}};
    plat::Array2<float> c(3, 3);
    for (const auto& v : pats)
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) c(i, j) += static_cast<float>(v[i - 1] * v[j - 1]);
    const std::array<float, 3> p{30.0f, 5.0f, 99.0f};
    const std::array<float, 2> a{0.0f, 0.5f};
    int istat = 9;
    motion::COVTRF(p, a, c, istat);
    ASSERT_EQ(istat, 0);
    double v1 = 0.0, v3 = 0.0;
    for (const auto& v : pats) {
        v1 += std::pow((v[0] - 5.0 * v[2]) * std::cos(0.5), 2);
        v3 += std::pow(v[2] * std::cos(0.5), 2);
    }
    EXPECT_NEAR(c(1, 1), v1, 1e-4 * v1);
    EXPECT_NEAR(c(3, 3), v3, 1e-4 * v3);

    plat::Array2<float> bad(4, 4);
    bad(1, 1) = 7.0f;
    motion::COVTRF(p, a, bad, istat);
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(bad(1, 1), 7.0f);
}

}  // namespace
