// Wind gust spectra: their variances against the closed forms, the ISO
// profile inversion and its lowest height.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "env_fixture.hpp"
#include "environment/gust.hpp"
#include "model/run.hpp"

namespace test_gust_variance {

namespace {

using namespace environment;
using envtest::Env;

constexpr double kPi = 3.141592653589793;

// Integral of S over omega from 0 to infinity for a spectrum that falls off as
// omega^(-5/3): trapezoids in log omega from 1e-7 to 1e4 rad/s plus the tail.
double variance(const std::function<float(float)>& s) {
    const double lo = std::log(1.0e-7), hi = std::log(1.0e4);
    const int n = 60000;
    const double h = (hi - lo) / n;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double w = std::exp(lo + i * h);
        const double f = s(static_cast<float>(w)) * w;
        sum += (i == 0 || i == n) ? 0.5 * f : f;
    }
    const double wmax = 1.0e4;
    const double tail = s(static_cast<float>(wmax)) * wmax * 1.5;  // c w^(-5/3) integrated from wmax
    return sum * h + tail;
}

using GustSpectra = Env;

TEST_F(GustSpectra, VariancesMatchTheClosedForms) {
    struct Case {
        float u, z;
    };
    for (const Case c : {Case{20.0f, 10.0f}, Case{35.0f, 30.0f}, Case{8.0f, 55.0f}}) {
        const float kappa = 0.0025f, l = 1200.0f, a = 0.025f;
        const double u10 = c.u * std::pow(10.0 / c.z, 0.125);
        // API: the variance is sigma^2 itself.
        const double sig = 0.15 * c.u * std::pow(c.z / 20.0, c.z <= 20.0f ? -0.125 : -0.275);
        EXPECT_NEAR(variance([&](float w) { return APISPEC(w, c.u, c.z, a); }) / (sig * sig), 1.0, 2.0e-3);
        // Davenport: 6 kappa U10^2.
        EXPECT_NEAR(variance([&](float w) { return DAVSPEC(w, c.u, c.z, kappa, l); }) / (6.0 * kappa * u10 * u10), 1.0,
                    2.0e-3);
        // Harris: 4 kappa U10^2 2^(-1/3) sqrt(pi) Gamma(1/3) / (2 Gamma(5/6)).
        const double harris = 4.0 * kappa * u10 * u10 * std::pow(2.0, -1.0 / 3.0) * std::sqrt(kPi) *
                              std::tgamma(1.0 / 3.0) / (2.0 * std::tgamma(5.0 / 6.0));
        float z = c.z;
        EXPECT_NEAR(variance([&](float w) { return HARSPEC(w, c.u, z, kappa, l); }) / harris, 1.0, 2.0e-3);
    }
}

TEST_F(GustSpectra, IsoSpectrumOnItsProfile) {
    // At 10 m the profile speed is the given speed; the spectrum is the closed form per rad/s.
    const float u = 25.0f, w = 0.3f;
    const double f = w / (2 * kPi);
    const double ft = 172.0 * f * std::pow(u / 10.0, -0.75);
    const double expect = 320.0 * std::pow(u / 10.0, 2) / std::pow(1.0 + std::pow(ft, 0.468), 5.0 / (3.0 * 0.468)) /
                          (2 * kPi);
    EXPECT_NEAR(ISOSPEC(w, u, 10.0f) / expect, 1.0, 1.0e-5);
    // Above 0.5 Hz nothing, below 1/600 Hz constant.
    EXPECT_EQ(ISOSPEC(static_cast<float>(2 * kPi * 0.51), u, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(ISOSPEC(0.001f, u, 10.0f), ISOSPEC(0.005f, u, 10.0f));
    EXPECT_GT(ISOSPEC(0.2f, u, 10.0f), ISOSPEC(0.5f, u, 10.0f));

    // At 50 m the 10 m speed U0 satisfies U0 (1 + 0.0573 sqrt(1 + 0.15 U0) ln 5) = 30.
    model::reset();
    const float s50 = ISOSPEC(0.2f, 30.0f, 50.0f);
    double u0 = 30.0;
    for (int i = 0; i < 200; ++i) u0 = 30.0 / (1.0 + 0.0573 * std::sqrt(1.0 + 0.15 * u0) * std::log(5.0));
    auto iso = [](double om, double u0, double z) {
        const double fr = om / (2 * kPi);
        const double ftl = 172.0 * fr * std::pow(z / 10.0, 2.0 / 3.0) * std::pow(u0 / 10.0, -0.75);
        return 320.0 * std::pow(u0 / 10.0, 2) * std::pow(z / 10.0, 0.45) /
               std::pow(1.0 + std::pow(ftl, 0.468), 5.0 / (3.0 * 0.468)) / (2 * kPi);
    };
    EXPECT_NEAR(s50 / iso(0.2, u0, 50.0), 1.0, 1.0e-4);
    EXPECT_FLOAT_EQ(ISOSPEC(0.2f, 30.0f, 50.0f), s50);  // the same pair again: the stored speed

    // Below 10 m the first estimate is kept.
    const double est = 20.0 / (1.0 + 0.0573 * std::sqrt(1.0 + 0.15 * 20.0) * std::log(0.5));
    EXPECT_NEAR(ISOSPEC(0.2f, 20.0f, 5.0f) / iso(0.2, est, 5.0), 1.0, 1.0e-4);
}

TEST_F(GustSpectra, CalmWindAndHeightGuards) {
    for (float w : {0.01f, 0.3f, 2.0f}) {
        float z = 10.0f;
        EXPECT_EQ(APISPEC(w, 0.0f, 10.0f, 0.025f), 0.0f);
        EXPECT_EQ(ISOSPEC(w, 0.0f, 10.0f), 0.0f);
        EXPECT_EQ(HARSPEC(w, 0.0f, z, 0.0025f, 1200.0f), 0.0f);
        EXPECT_EQ(DAVSPEC(w, 0.0f, 10.0f, 0.0025f, 1200.0f), 0.0f);
    }
    float z = 0.0f;
    const float h = HARSPEC(0.1f, 10.0f, z, 0.0025f, 1200.0f);
    EXPECT_FLOAT_EQ(z, 0.001f);
    float z2 = 0.001f;
    EXPECT_FLOAT_EQ(h, HARSPEC(0.1f, 10.0f, z2, 0.0025f, 1200.0f));
    // At 10 m the Harris and Davenport spectra use the given speed as U10.
    float z10 = 10.0f;
    const double ft = 0.1 / (2 * kPi) * 1200.0 / 10.0;
    EXPECT_NEAR(HARSPEC(0.1f, 10.0f, z10, 0.0025f, 1200.0f),
                4 * 0.0025 * 1200 * 10 / std::pow(2 + ft * ft, 5.0 / 6.0) / (2 * kPi), 1.0e-5);
    // API at 20 m: sigma = 0.15 U; at 40 m 0.15 U 2^-0.275 (the spectra's ratio at equal peak frequency).
    EXPECT_NEAR(APISPEC(0.0f, 10.0f, 20.0f, 0.025f), 1.5 * 1.5 / (0.025 * 10.0 / 20.0) / (2 * kPi), 1.0e-4);
    const double sig40 = 1.5 * std::pow(2.0, -0.275);
    EXPECT_NEAR(APISPEC(0.0f, 10.0f, 40.0f, 0.025f) / (sig40 * sig40 / (0.025 * 10.0 / 40.0) / (2 * kPi)), 1.0, 1.0e-5);
}

TEST_F(GustSpectra, LowestIsoHeight) {
    EXPECT_NEAR(ISOHMIN(20.0f), 0.222f, 0.0015f);
    EXPECT_NEAR(ISOHMIN(40.0f), 0.675f, 0.003f);
    EXPECT_NEAR(ISOHMIN(5.0f), 0.0012f, 0.0001f);
    EXPECT_EQ(ISOHMIN(0.0f), 0.0f);
    EXPECT_EQ(ISOZMIN(20.0f), ISOHMIN(20.0f));
}

}  // namespace

}  // namespace test_gust_variance
