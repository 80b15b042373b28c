// The linearisation of a correlated pair of velocity components as one
// two-dimensional velocity, against expectations by two-dimensional
// quadrature over the Gaussian density: the hypergeometric closed form
// without means, the angular integration for small means, the
// Gauss-Hermite rule for large ones, and the fully correlated rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fdlines/util.hpp"

namespace {

constexpr double kK = 1.5957690994025704;

struct Moments {
    double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
};

/// Expectations of (2 V1^2 + V2^2)/|V|, V1 V2/|V|, (V1^2 + 2 V2^2)/|V|,
/// V1 |V| and V2 |V| by Simpson's rule on a grid of the standardised normal.
Moments quadrature(double u1, double u2, double s1, double s2, double rho) {
    const int n = 1200;
    const double lim = 8.0, h = 2 * lim / n;
    const double a = std::sqrt(s1), c = rho * std::sqrt(s2), d = std::sqrt(s2 * (1 - rho * rho));
    Moments m;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double z1 = -lim + i * h, z2 = -lim + j * h;
            const double w = ((i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2)) * ((j == 0 || j == n) ? 1 : (j % 2 ? 4 : 2)) *
                             std::exp(-0.5 * (z1 * z1 + z2 * z2));
            const double v1 = u1 + a * z1, v2 = u2 + c * z1 + d * z2, r = std::hypot(v1, v2);
            if (r > 0) {
                m.a11 += w * (2 * v1 * v1 + v2 * v2) / r;
                m.a12 += w * v1 * v2 / r;
                m.a22 += w * (v1 * v1 + 2 * v2 * v2) / r;
            }
            m.b1 += w * v1 * r;
            m.b2 += w * v2 * r;
        }
    const double f = h * h / 9.0 / (2 * M_PI);
    m.a11 *= f;
    m.a12 *= f;
    m.a22 *= f;
    m.b1 *= f;
    m.b2 *= f;
    return m;
}

TEST(LincurCorrelated, PrincipalAxesMethodsAgreeWithQuadrature) {
    struct C {
        double s1, s2, rho, u1, u2;
    } cases[] = {
        {1.0, 0.5, 0.3, 0.0, 0.0},   // zero means: hypergeometric closed form
        {1.0, 0.5, 0.3, 0.3, -0.2},  // small means: angular integration
        {0.8, 1.3, -0.5, 2.5, 2.0},  // large means: two-dimensional Gauss-Hermite
    };
    for (const C& c : cases) {
        const Moments q = quadrature(c.u1, c.u2, c.s1, c.s2, c.rho);
        double r11, r12, r22, c1, c2;
        int ierr = 9;
        const int ncur = (c.u1 != 0.0 || c.u2 != 0.0) ? 2 : 1;
        fdlines::LINCUR(2, ncur, 2, 6, c.s1, c.s2, c.rho, c.u1, c.u2, 0.0, r11, r12, r22, c1, c2, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_NEAR(r11 * kK / q.a11, 1.0, 3e-3) << c.u1;
        EXPECT_NEAR(r22 * kK / q.a22, 1.0, 3e-3) << c.u1;
        EXPECT_NEAR(r12 * kK, q.a12, 3e-3 * q.a11) << c.u1;
        if (ncur == 2) {
            EXPECT_NEAR(c1 * c.u1 / q.b1, 1.0, 3e-3) << c.u1;
            EXPECT_NEAR(c2 * c.u2 / q.b2, 1.0, 3e-3) << c.u1;
        }
        // Case 3: one coefficient, the variance-weighted combination.
        fdlines::LINCUR(2, ncur, 3, 6, c.s1, c.s2, c.rho, c.u1, c.u2, 0.0, r11, r12, r22, c1, c2, ierr);
        const double w = (q.a11 * c.s1 + q.a22 * c.s2 + 2 * c.rho * std::sqrt(c.s1 * c.s2) * q.a12) / (c.s1 + c.s2) / kK;
        EXPECT_NEAR(r11 / w, 1.0, 3e-3) << c.u1;
        EXPECT_EQ(r11, r22);
    }
}

TEST(LincurCorrelated, FullyCorrelatedPairAlongItsDirection) {
    const double s1 = 0.64, s2 = 0.36, u1 = 0.7, u2 = -0.4;
    const double theta = std::atan2(std::sqrt(s2), std::sqrt(s1));
    const Moments q = quadrature(u1, u2, s1, s2, 0.99999);
    double r11, r12, r22, c1, c2;
    int ierr = 0;
    fdlines::LINCUR(1, 2, 2, 6, s1, s2, 1.0, u1, u2, theta, r11, r12, r22, c1, c2, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(r11 * kK / q.a11, 1.0, 5e-3);
    EXPECT_NEAR(r22 * kK / q.a22, 1.0, 5e-3);
    EXPECT_NEAR(c1 * u1 / q.b1, 1.0, 5e-3);
    // Zero means and S2 = 0: sqrt(S1), half of it, no coupling.
    fdlines::LINCUR(1, 1, 2, 6, 4.0, 0.0, 1.0, 0, 0, 0, r11, r12, r22, c1, c2, ierr);
    EXPECT_DOUBLE_EQ(r11, 2.0);
    EXPECT_DOUBLE_EQ(r22, 1.0);
    EXPECT_EQ(r12, 0.0);
    // Not fully correlated: an error for this method.
    fdlines::LINCUR(1, 1, 2, -1, 1.0, 1.0, 0.999, 0, 0, 0, r11, r12, r22, c1, c2, ierr);
    EXPECT_EQ(ierr, -1);
    fdlines::LINCUR(1, 1, 5, -1, 1.0, 1.0, 0.0, 0, 0, 0, r11, r12, r22, c1, c2, ierr);
    EXPECT_EQ(ierr, -1);
}

TEST(LincurCorrelated, GaussHermiteRuleIntegratesPolynomials) {
    for (int n : {12, 16, 20}) {
        std::vector<double> w(n), x(n);
        fdlines::GAUHER(n, w, x);
        double s0 = 0, s2 = 0, s4 = 0;
        for (int i = 0; i < n; ++i) {
            s0 += w[i];
            s2 += w[i] * x[i] * x[i];
            s4 += w[i] * std::pow(x[i], 4);
            if (i > 0) {
                EXPECT_LT(x[i - 1], x[i]);
            }
        }
        EXPECT_NEAR(s0, std::sqrt(M_PI), 1e-6);
        EXPECT_NEAR(s2, std::sqrt(M_PI) / 2, 1e-6);
        EXPECT_NEAR(s4, 3 * std::sqrt(M_PI) / 4, 1e-5);
    }
    std::vector<double> w(14, 7.0), x(14, 7.0);
    fdlines::GAUHER(14, w, x);
    EXPECT_EQ(w[0], 7.0);
    double f = 0;
    int ierr = 0;
    fdlines::HYPERG(0.5, 0.5, 1.0, 1.0000001, -1, 1, 1000, 1e-6, f, ierr);
    EXPECT_EQ(ierr, -1);
    ierr = 0;
    fdlines::HYPERG(0.5, 0.5, 1.0, 0.5, 6, 1, 1000, 1e-12, f, ierr);
    EXPECT_NEAR(f, 2.0 / M_PI * std::comp_ellint_1(std::sqrt(0.5)), 1e-10);  // 2F1(1/2,1/2;1;k^2) = 2K(k)/pi
}

}  // namespace
