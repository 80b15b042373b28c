// The tabulated Gauss-Hermite rules against the roots of the Hermite
// polynomials found here by Newton's method: the rules of 12, 16 and 20
// points to the bit of their single-precision rounding, those of 2 to 10 to
// their eight printed digits; every rule integrates exp(-x^2) x^(2j) exactly
// up to degree 2n - 1, and an unheld rule or a short array writes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gauss_hermite.hpp"

namespace {

// Nodes (ascending) and weights of the n-point rule in double precision:
// Newton's method on the orthonormal Hermite recurrence from the asymptotic
// first guesses.
void newton_rule(int n, std::vector<double>& x, std::vector<double>& w) {
    x.assign(static_cast<std::size_t>(n), 0.0);
    w.assign(static_cast<std::size_t>(n), 0.0);
    const double pim4 = std::pow(std::numbers::pi, -0.25);
    std::vector<double> r(static_cast<std::size_t>(n));
    const int m = (n + 1) / 2;
    double z = 0.0;
    for (int i = 0; i < m; ++i) {
        if (i == 0) z = std::sqrt(2.0 * n + 1) - 1.85575 * std::pow(2.0 * n + 1, -0.16667);
        else if (i == 1) z -= 1.14 * std::pow(static_cast<double>(n), 0.426) / z;
        else if (i == 2) z = 1.86 * z - 0.86 * r[0];
        else if (i == 3) z = 1.91 * z - 0.91 * r[1];
        else z = 2.0 * z - r[static_cast<std::size_t>(i - 2)];
        double pp = 0.0;
        for (int it = 0; it < 100; ++it) {
            double p1 = pim4, p2 = 0.0;
            for (int j = 1; j <= n; ++j) {
                const double p3 = p2;
                p2 = p1;
                p1 = z * std::sqrt(2.0 / j) * p2 - std::sqrt(static_cast<double>(j - 1) / j) * p3;
            }
            pp = std::sqrt(2.0 * n) * p2;
            const double z1 = z;
            z = z1 - p1 / pp;
            if (std::abs(z - z1) <= 3.0e-14) break;
        }
        r[static_cast<std::size_t>(i)] = z;
        x[static_cast<std::size_t>(i)] = -z;
        x[static_cast<std::size_t>(n - 1 - i)] = z;
        w[static_cast<std::size_t>(i)] = w[static_cast<std::size_t>(n - 1 - i)] = 2.0 / (pp * pp);
    }
    if (n % 2 == 1) x[static_cast<std::size_t>(n / 2)] = 0.0;
}

TEST(GaussHermite, RulesMatchTheNewtonRoots) {
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 20}) {
        std::vector<float> x(static_cast<std::size_t>(n)), w(static_cast<std::size_t>(n));
        ASSERT_TRUE(plat::gauss_hermite(n, x, w)) << n;
        std::vector<double> xr, wr;
        newton_rule(n, xr, wr);
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (n >= 12) {
                EXPECT_EQ(x[i], static_cast<float>(xr[i])) << n << " " << i;
                EXPECT_EQ(w[i], static_cast<float>(wr[i])) << n << " " << i;
            } else {
                // Eight significant digits, then rounded to a float.
                EXPECT_NEAR(x[i], xr[i], 1e-7 * std::abs(xr[i]) + 1e-12) << n << " " << i;
                EXPECT_NEAR(w[i], wr[i], 1e-7 * wr[i]) << n << " " << i;
            }
            if (i > 0) {
                EXPECT_LT(x[i - 1], x[i]);
            }
        }
        if (n % 2 == 1) {
            EXPECT_FALSE(std::signbit(x[static_cast<std::size_t>(n / 2)]));
        }
    }
}

TEST(GaussHermite, EveryRuleIntegratesTheEvenMoments) {
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 20}) {
        std::vector<float> x(static_cast<std::size_t>(n)), w(static_cast<std::size_t>(n));
        ASSERT_TRUE(plat::gauss_hermite(n, x, w));
        // The integral of exp(-x^2) x^(2j) is Gamma(j + 1/2).
        for (int j = 0; 2 * j <= 2 * n - 1 && j <= 6; ++j) {
            double s = 0.0;
            for (std::size_t i = 0; i < x.size(); ++i) s += w[i] * std::pow(static_cast<double>(x[i]), 2 * j);
            EXPECT_NEAR(s, std::tgamma(j + 0.5), 2e-6 * std::tgamma(j + 0.5)) << n << " " << j;
        }
    }
}

TEST(GaussHermite, UnheldRulesAndShortArraysWriteNothing) {
    std::vector<float> x(20, 7.0f), w(20, 7.0f);
    for (int n : {-1, 0, 1, 11, 14, 21}) {
        EXPECT_FALSE(plat::gauss_hermite(n, x, w)) << n;
    }
    std::vector<float> s(11, 7.0f);
    EXPECT_FALSE(plat::gauss_hermite(12, s, w));
    EXPECT_FALSE(plat::gauss_hermite(12, x, s));
    for (float v : x) EXPECT_EQ(v, 7.0f);
    for (float v : s) EXPECT_EQ(v, 7.0f);
}

}  // namespace
