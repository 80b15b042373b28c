// Zeroth moments of the discretised sea on the program's own frequency grid
// (the densities summed times the step, as the force integrals see them)
// against closed forms: a Pierson-Moskowitz shape cut at four times its peak
// frequency keeps exp(-1.25/256) = 0.99513 of Hs^2/16, for PM-1, PM-2
// and JONSWAP with gamma 1 alike; each Ochi-Hubble component and the swell
// column carry Hs_k^2/16; the spread columns add up to the long-crested sea.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "env_fixture.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"

namespace {

using namespace environment;

struct Built {
    plat::Array2<float> tab{plat::Bounds{0, MXWFRQ}, plat::Bounds{0, MXWDIR}};
    int nf = 0, nd = 0, istat = 0;
    double m0(int j) const {
        double s = 0.0;
        for (int i = 1; i <= nf; ++i) s += tab(i, j);
        return s * (static_cast<double>(tab(nf, 0)) / nf);
    }
};

Built build(int iwind, int iswell, int type, int n, const WaveShape& shape, float dir = 0.0f, float hss = 0.0f,
            float tps = 10.0f, float sigs = 1.0f, float sdir = 0.0f) {
    Built b;
    SeaState sea{.type = type, .shape = shape, .n = n, .dir = dir, .hss = hss, .tps = tps, .sigs = sigs, .sdir = sdir};
    SPEC(iwind, iswell, sea, MXWFRQ, MXWDIR, b.nf, b.nd, b.tab, 0, 6, 20, b.istat);
    return b;
}

// A wind sea of height HS and period PERIOD (no form).
WaveShape height(float hs, float period = 0.0f) {
    return {.hs = hs, .period = period, .form = JonswapForm{0, 0, 0, 0, 0}};
}

// A JONSWAP wind sea.
WaveShape jonswap(float hs, float tp, float beta, float gamma, float siga, float sigb, float alfa) {
    return {.hs = hs, .period = tp, .form = JonswapForm{beta, gamma, siga, sigb, alfa}};
}

using Moments = envtest::Env;

TEST_F(Moments, PiersonMoskowitzShapesKeepTheirShareBelowFourPeakFrequencies) {
    const double kept = std::exp(-1.25 / 256.0);  // 0.995129: the integral up to w is m0 exp(-B / w^4)
    ASSERT_NEAR(kept, 0.99513, 5e-6);
    struct Case {
        std::string name;
        int type;
        WaveShape p;
    };
    std::vector<Case> cases;
    for (float hs : {1.0f, 4.0f, 9.0f}) {
        cases.push_back({"PM-1 " + std::to_string(hs), SPEC_PM1, height(hs)});
        cases.push_back({"PM-2 " + std::to_string(hs), SPEC_PM2, height(hs, 3.0f + hs)});
        cases.push_back({"JONSWAP gamma 1 " + std::to_string(hs), SPEC_JONSWAP,
                         jonswap(hs, 6.0f + hs, 1.25f, 1.0f, 0.07f, 0.09f, 0.0f)});
    }
    for (const auto& c : cases) {
        const Built b = build(1, 0, c.type, 0, c.p);
        ASSERT_EQ(b.istat, 0) << c.name;
        ASSERT_EQ(b.nd, 1);
        const double hs = c.p.hs;
        EXPECT_NEAR(b.m0(1) / (kept * hs * hs / 16.0), 1.0, 3e-4) << c.name;
    }
}

TEST_F(Moments, OchiHubbleComponentsAndSwellCarryTheirHeights) {
    for (float lambda : {1.0f, 2.5f, 6.0f}) {
        // Directions apart: one column per component.
        const WaveShape oh{.hs = 3.0f, .period = 13.0f, .form = OchiHubbleForm{lambda, 2.0f, 7.0f, lambda, 1.0f}};
        const Built b = build(1, 0, SPEC_OH, 0, oh);
        ASSERT_EQ(b.nd, 2);
        EXPECT_NEAR(b.m0(1) / (9.0 / 16.0), 1.0, 0.01) << lambda;
        EXPECT_NEAR(b.m0(2) / (4.0 / 16.0), 1.0, 0.01) << lambda;
    }
    // The swell column of a sea: exactly Hs^2/16 on the sea's grid, whatever the sea.
    for (float hss : {0.5f, 2.0f, 3.5f}) {
        const Built b = build(1, 1, SPEC_JONSWAP, 0, jonswap(4.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f), 0.0f, hss,
                              14.0f, 1.5f, 1.0f);
        ASSERT_EQ(b.nd, 2);
        EXPECT_NEAR(b.m0(2) / (hss * hss / 16.0), 1.0, 1e-5) << hss;
    }
}

TEST_F(Moments, SpreadColumnsAddUpToTheLongCrestedSea) {
    for (int n : {1, 2, 6}) {
        const Built lc = build(1, 0, SPEC_JONSWAP, 0, jonswap(5.0f, 11.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f), 0.4f);
        const Built sc = build(1, 0, SPEC_JONSWAP, n, jonswap(5.0f, 11.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f), 0.4f);
        ASSERT_EQ(sc.nd, 11);
        double sum = 0.0;
        for (int j = 1; j <= 11; ++j) sum += sc.m0(j);
        EXPECT_NEAR(sum / lc.m0(1), 1.0, 2e-6) << n;
    }
}

}  // namespace
