// The stochastic drag linearisation: CUMNOR against std::erfc, the
// coefficients of LINCUR against expectations by numerical quadrature over
// the Gaussian velocity (the factor sqrt(8/pi) sigma without a mean), and
// STADEV's treatment of points out of the water and of negative variances.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "line_fixture.hpp"

namespace test_linearise {

namespace {

constexpr double kK = 1.5957690994025704;

TEST(Cumnor, AgreesWithErfc) {
    for (double u = -6.0; u <= 6.0; u += 0.173) {
        const double ref = 0.5 * std::erfc(-u / std::sqrt(2.0));
        if (std::abs(u) >= 5.0) EXPECT_EQ(fdlines::CUMNOR(u), u > 0 ? 1.0 : 0.0) << u;
        else EXPECT_NEAR(fdlines::CUMNOR(u), ref, 1e-8) << u;  // the series stops at terms below 1e-10
    }
    EXPECT_DOUBLE_EQ(fdlines::CUMNOR(0.0), 0.5);
}

/// E[f(v)] for v Gaussian with mean MU and standard deviation S (Simpson on +-10 s).
template <class F>
double expect(double mu, double s, F&& f) {
    const int n = 4000;
    const double a = mu - 10 * s, h = 20 * s / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const double v = a + i * h, wgt = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        sum += wgt * f(v) * std::exp(-0.5 * (v - mu) * (v - mu) / (s * s));
    }
    return sum * h / 3 / (s * std::sqrt(2 * M_PI));
}

TEST(Lincur, CoefficientsAreExpectationsOfTheDragLaw) {
    double r11, r12, r22, c1, c2;
    int ierr = 9;
    // Without a mean the coefficient is the standard deviation: the
    // linearised drag factor sqrt(8/pi) sigma over K.
    fdlines::LINCUR(1, 1, 1, 6, 4.0, 0.25, 0.0, 0.0, 0.0, 0.0, r11, r12, r22, c1, c2, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(r11, 2.0);
    EXPECT_DOUBLE_EQ(r22, 0.5);
    EXPECT_NEAR(kK * r11, std::sqrt(8.0 / M_PI) * 2.0, 1e-7);  // K holds pi in single precision
    EXPECT_EQ(c1, 0.0);
    // E[d(|v| v)/dv] = E[2 |v|]; the drag factor stored at set-up holds
    // rho/2 sqrt(8/pi): 817.83167 = 512.5 sqrt(8/pi).
    EXPECT_NEAR(817.83167 / 512.5, kK, 1e-7);
    EXPECT_NEAR(kK * 1.3, expect(0.0, 1.3, [](double v) { return 2 * std::abs(v); }), 1e-7);
    for (auto [mu, s] : {std::pair{0.4, 1.0}, std::pair{-1.5, 0.7}, std::pair{3.0, 0.5}, std::pair{0.0, 2.0}}) {
        fdlines::LINCUR(1, 2, 1, 6, s * s, s * s, 0.0, mu, -mu, 0.0, r11, r12, r22, c1, c2, ierr);
        const double e2 = expect(mu, s, [](double v) { return 2 * std::abs(v); });
        EXPECT_NEAR(r11 * kK, e2, 1e-6 * e2) << mu << " " << s;
        EXPECT_NEAR(r22 * kK, e2, 1e-6 * e2) << mu << " " << s;
        const double eq = expect(mu, s, [](double v) { return std::abs(v) * v; });
        if (mu != 0.0) {
            EXPECT_NEAR(c1 * mu, eq, 1e-6 * std::abs(eq)) << mu << " " << s;
        } else {
            EXPECT_NEAR(c1, 2 * s * 0.3989422748506426, 1e-14);
        }
    }
    // A zero variance with a mean: the coefficient 2U/K and the mean-drag U.
    fdlines::LINCUR(1, 2, 1, 6, 0.0, 0.0, 0.0, -0.8, 0.0, 0.0, r11, r12, r22, c1, c2, ierr);
    EXPECT_NEAR(r11, 2 * -0.8 / kK, 1e-15);
    EXPECT_DOUBLE_EQ(c1, -0.8);
    // A negative variance does not give NaN.
    fdlines::LINCUR(1, 1, 1, 6, -1e-9, 1.0, 0.0, 0.0, 0.0, 0.0, r11, r12, r22, c1, c2, ierr);
    EXPECT_EQ(r11, 0.0);
}

TEST(Stadev, PointsOutOfTheWaterAndNegativeVariances) {
    fdtest::Line l = fdtest::taut_wire(2);
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    fdlines::SeaWork w;
    ASSERT_TRUE(w.allocate(m, 1, 1));
    std::vector<double> om(l.freq.begin(), l.freq.end());
    int ierr = 0;
    fdlines::GENKIN(0, m, w, om, 6, ierr);
    const int nip = w.nip;
    ASSERT_EQ(nip, 6);
    for (int p = 1; p <= nip; ++p) {
        w.varr(p) = 4.0;            // x, along the horizontal line
        w.varr(nip + p) = -1.0e-9;  // y, round-off below zero
        w.varr(2 * nip + p) = -2.0e-9;
    }
    w.zp(2) = 1.0;  // one point above the surface
    fdlines::STADEV(0, m, w, 0, 6, ierr);
    EXPECT_EQ(ierr, 0);
    for (int p = 1; p <= nip; ++p) {
        if (p == 2) {
            for (int b = 0; b < 3; ++b) EXPECT_EQ(w.rel(b * nip + p), 0.0);
            continue;
        }
        EXPECT_NEAR(w.rel(p), 2.0, 1e-12) << p;  // tangential: sqrt(4)
        EXPECT_EQ(w.rel(nip + p), 0.0) << p;
        EXPECT_EQ(w.rel(2 * nip + p), 0.0) << p;  // both negatives are taken as zero
    }
}

}  // namespace

}  // namespace test_linearise
