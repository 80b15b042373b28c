// Wave spectra: variance against Hs^2/16, peak frequencies, the JONSWAP
// normalisation, gamma and GAMJON, spreading weights, and the discretised
// sea of SPEC with spreading, Ochi-Hubble columns and swell.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "env_fixture.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"
#include "model/run.hpp"
#include "platform/fmath.hpp"

namespace test_sea_state {

namespace {

using namespace environment;
using envtest::Env;

constexpr double kPi = 3.141592653589793;

// Trapezoidal integral of f over [a, b] in N steps, in double precision.
template <class F>
double integrate(F f, double a, double b, int n = 40000) {
    // The two ends count half and the n - 1 inner points whole, so f must be finite at a and b
    // themselves; a spectrum with negative powers of w cannot start at 0.
    const double h = (b - a) / n;
    double s = 0.5 * (f(a) + f(b));
    for (int i = 1; i < n; ++i) s += f(a + i * h);
    return s * h;
}

// Variance of column J of a SPEC table: the sum of densities times the step, as the program integrates.
double column_variance(const plat::Array2<float>& t, int nf, int j) {
    // Row 0 holds the directions and column 0 the frequencies, so densities start at row 1.
    double s = 0.0;
    for (int i = 1; i <= nf; ++i) s += t(i, j);
    // The step comes from the first two rows, so the grid must be uniform and hold at least two
    // frequencies.
    return s * (t(2, 0) - t(1, 0));
}

// A wind sea of height HS and period PERIOD with a zero form.
WaveShape height(float hs, float period = 0.0f) {
    return {.hs = hs, .period = period, .form = JonswapForm{0, 0, 0, 0, 0}};
}

// A JONSWAP wind sea.
WaveShape jonswap(float hs, float tp, float beta, float gamma, float siga, float sigb, float alfa = 0.0f) {
    return {.hs = hs, .period = tp, .form = JonswapForm{beta, gamma, siga, sigb, alfa}};
}

// An Ochi-Hubble wind sea.
WaveShape ochi_hubble(float hs1, float tp1, float lambda1, float hs2, float tp2, float lambda2, float dir2) {
    return {.hs = hs1, .period = tp1, .form = OchiHubbleForm{lambda1, hs2, tp2, lambda2, dir2}};
}

// One SPEC call with its table and results. build() replaces only the sea state: tab, nf, nd and
// istat go into SPEC as they stand, so a test can plant values beforehand and see whether SPEC
// keeps or clears them. Use a fresh Sea for each independent case.
struct Sea {
    plat::Array2<float> tab{plat::Bounds{0, MXWFRQ}, plat::Bounds{0, MXWDIR}};
    int nf = 0, nd = 0, istat = 0;
    void build(int iwind, int iswell, int type, float dir, int n, const WaveShape& shape, float hss = 0.0f,
               float tps = 10.0f, float sigs = 1.0f, float sdir = 0.0f) {
        sea = SeaState{.type = type, .shape = shape, .n = n, .dir = dir, .hss = hss, .tps = tps, .sigs = sigs,
                       .sdir = sdir};
        SPEC(iwind, iswell, sea, MXWFRQ, MXWDIR, nf, nd, tab, 0, 6, 20, istat);
    }
    SeaState sea;  // the sea as SPEC left it
    double total_variance() const {
        double v = 0.0;
        for (int j = 1; j <= nd; ++j) v += column_variance(tab, nf, j);
        return v;
    }
    // Returns a row, not a frequency; the frequency is tab(row, 0). On equal densities the lowest
    // row wins, and a column of zeros gives row 1.
    int peak_row(int j) const {
        int k = 1;
        for (int i = 1; i <= nf; ++i)
            if (tab(i, j) > tab(k, j)) k = i;
        return k;
    }
    // Looks at the whole table, also beyond nf and nd, so a bad value left outside the counted
    // part fails too.
    bool finite() const {
        for (float x : tab)
            if (!std::isfinite(x)) return false;
        return true;
    }
};

using Spectra = Env;

TEST_F(Spectra, PointSpectraHaveTheVarianceOfTheirHeight) {
    struct Case {
        const char* name;
        double hs, tp;
        std::function<double(double)> s;
    };
    // PMSPEC is given tz instead of the peak period: 10 / 1.408 = 7.10 s puts its peak at the same
    // wp as the JONSWAP cases.
    const double hs = 4.0, tp = 10.0, wp = 2 * kPi / tp, tz = tp / 1.408;
    const std::vector<Case> cases = {
        {"PM", hs, tp, [&](double w) { float om = static_cast<float>(w); return PMSPEC(hs, tz, om); }},
        {"JONSWAP gamma 1", hs, tp,
         [&](double w) { return JOSPEC(wp, JONALF(hs, wp, 1.0f), 1.25f, 1.0f, 0.07f, 0.09f, w, plat::fm::gravity_f); }},
        {"JONSWAP gamma 3.3", hs, tp,
         [&](double w) { return JOSPEC(wp, JONALF(hs, wp, 3.3f), 1.25f, 3.3f, 0.07f, 0.09f, w, plat::fm::gravity_f); }},
        {"JONSWAP gamma 5", hs, tp,
         [&](double w) { return JOSPEC(wp, JONALF(hs, wp, 5.0f), 1.25f, 5.0f, 0.07f, 0.09f, w, plat::fm::gravity_f); }},
    };
    for (const auto& c : cases) {
        // The range starts above 0 because the spectra divide by w. At 0.05 wp the factor
        // exp(-1.25 (wp/w)^4) is exp(-200000), which is zero, and above 60 wp the gamma 1 shape
        // has only about 1e-7 of its variance left, so the cuts do not show in the 0.003
        // tolerance.
        const double m0 = integrate(c.s, 0.05 * wp, 60.0 * wp, 200000);
        EXPECT_NEAR(m0 / (c.hs * c.hs / 16.0), 1.0, 0.003) << c.name;
        // The peak lies at 2 pi / Tp.
        double best = 0.0, wbest = 0.0;
        // The scan moves in steps of 1e-4 wp, so the tolerance of 0.002 is twenty steps wide.
        for (double w = 0.5 * wp; w < 2.0 * wp; w += 1.0e-4 * wp)
            if (c.s(w) > best) best = c.s(w), wbest = w;
        EXPECT_NEAR(wbest / wp, 1.0, 0.002) << c.name;
    }
}

TEST_F(Spectra, OchiHubbleAndDoublePeakedVariance) {
    // Each Ochi-Hubble component carries Hs_k^2 / 16 whatever its peakedness.
    for (float lambda : {0.5f, 1.0f, 2.0f, 6.0f, 30.0f}) {
        std::vector<float> w(300000), s1(w.size()), s2(w.size());
        const double dw = 30.0 / static_cast<double>(w.size());
        // Starts at one step, not at 0. The Ochi-Hubble tail falls as w^-(4 lambda + 1), slowest
        // for lambda 0.5 as w^-3; beyond 30 rad/s the 7 s component then still has about 0.0009 of
        // its variance, well inside the 0.01 allowed.
        for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>((i + 1) * dw);
        OHSPEC(w, 3.0f, 12.0f, lambda, 2.0f, 7.0f, lambda, static_cast<int>(w.size()), s1, s2);
        double v1 = 0, v2 = 0;
        for (std::size_t i = 0; i < w.size(); ++i) v1 += s1[i] * dw, v2 += s2[i] * dw;
        EXPECT_NEAR(v1 / (9.0 / 16.0), 1.0, 0.01) << lambda;
        EXPECT_NEAR(v2 / (4.0 / 16.0), 1.0, 0.01) << lambda;
    }
    // A peakedness of 100 stays finite and keeps its variance (no overflow of the constant).
    std::vector<float> w(30000), s1(w.size()), s2(w.size());
    // With this peakedness the peak is narrow, so a window from 0.5 to 0.8 rad/s in steps of 1e-5
    // is enough: the peak of the 10 s component lies at 0.628. The second component has height 0
    // and is not looked at.
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>((i + 1) * 1.0e-5 + 0.5);
    OHSPEC(w, 3.0f, 10.0f, 100.0f, 0.0f, 5.0f, 100.0f, static_cast<int>(w.size()), s1, s2);
    double v = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        ASSERT_TRUE(std::isfinite(s1[i]));
        v += s1[i] * 1.0e-5;
    }
    EXPECT_NEAR(v / (9.0 / 16.0), 1.0, 0.01);

    // The double-peaked spectrum splits Hs^2/16 between its two peaks (the 3.26 factor normalises them).
    for (auto [hs, tp] : {std::pair{4.0f, 8.0f}, std::pair{4.0f, 14.0f}, std::pair{9.0f, 12.0f}}) {
        const int n = 40000;
        const float dw = 6.0f / n;
        std::vector<float> s(n);
        DPSPEC(plat::fm::gravity_f, n, dw, dw, s, hs, tp);
        double m0 = 0;
        for (float x : s) m0 += x * dw;
        EXPECT_NEAR(m0 / (hs * hs / 16.0), 1.0, 0.06) << hs << " " << tp;
    }
}

TEST_F(Spectra, GammaFunctionAndJonswapGamma) {
    // Compared as a ratio in double precision, since the values span many decades: the gamma
    // function of 50 is 49! = 6.1e62, beyond the range of a float.
    for (double x : {0.3, 0.5, 1.0, 1.5, 2.0, 2.49, 2.5, 3.0, 4.5, 7.0, 12.0, 50.0})
        EXPECT_NEAR(GAMMA_D(x) / std::tgamma(x), 1.0, 2.0e-5) << x;
    EXPECT_NEAR(GAMMA(0.5f), 1.7724539f, 2.0e-5f);

    // Gamma is exp(5.75 - 1.15 Tp / sqrt(Hs)) between the limits 5 and 1. Here Tp / sqrt(Hs) = 8 /
    // 2 = 4 gives exp(1.15); the next two cases have ratios 3 and 6 and end on the limits.
    EXPECT_NEAR(GAMJON(4.0f, 8.0f), std::exp(5.75f - 4.6f), 1.0e-4f);  // 3.158
    EXPECT_NEAR(GAMJON(4.0f, 8.0f), 3.158f, 1.0e-3f);
    EXPECT_FLOAT_EQ(GAMJON(4.0f, 6.0f), 5.0f);
    EXPECT_FLOAT_EQ(GAMJON(4.0f, 12.0f), 1.0f);
    // The order of these calls matters: without a positive height GAMJON repeats its last result,
    // here the 1 from the line above and further down the 5 from the call just before it.
    EXPECT_FLOAT_EQ(GAMJON(0.0f, 3.0f), 1.0f);   // the previous result
    EXPECT_FLOAT_EQ(GAMJON(4.0f, 6.0f), 5.0f);
    EXPECT_FLOAT_EQ(GAMJON(-1.0f, 3.0f), 5.0f);  // the previous result again
    // Clears the remembered gamma; without it the next call would still return 5.
    model::reset();
    EXPECT_FLOAT_EQ(GAMJON(0.0f, 3.0f), 1.0f);   // initially 0, raised to 1
}

TEST_F(Spectra, SpreadingWeightsAddUpToOne) {
    for (int n : {1, 2, 4, 10}) {
        std::array<float, 11> dirs{}, w{};
        DIRFAC({0.3f, static_cast<float>(n)}, 11, dirs, w, 1);
        double sum = 0.0;
        for (float x : w) sum += x;
        EXPECT_NEAR(sum, 1.0, 1.0e-6) << n;
        for (int i = 0; i < 11; ++i) {
            // Eleven directions 15 degrees apart, from -75 to +75 about the main direction 0.3.
            // The ends at 90 degrees are left out, where the cosine is zero. Index 5 has phi = 0,
            // so dividing by w[5] removes the normalisation.
            const double phi = -kPi / 2 + (i + 1) * kPi / 12;
            EXPECT_NEAR(dirs[static_cast<std::size_t>(i)], 0.3 + phi, 1.0e-6);
            EXPECT_NEAR(w[static_cast<std::size_t>(i)] / w[5], std::pow(std::cos(phi), n), 1.0e-5);
        }
        // The weights approximate the continuous normalised cos^n distribution.
        const double norm = std::tgamma(n / 2.0 + 1) / (std::sqrt(kPi) * std::tgamma(n / 2.0 + 0.5));
        // A weight divided by the 15 degree step is a density. For n = 1 the centre weight is
        // 0.1317, which gives 0.503 against the continuous 0.5.
        EXPECT_NEAR(w[5] / (kPi / 12), norm, 0.02 * norm + 1.0e-3) << n;
    }
}

TEST_F(Spectra, PiersonMoskowitzGridAndVariance) {
    Sea s;
    s.build(1, 0, SPEC_PM1, 0.0f, 0, height(4.0f));
    EXPECT_EQ(s.istat, 0);
    ASSERT_EQ(s.nf, 200);
    ASSERT_EQ(s.nd, 1);
    // Tp = 5 sqrt(Hs) = 10 s: omega_p = 0.6283, the grid up to 4 omega_p in 200 steps.
    EXPECT_NEAR(s.tab(1, 0), 0.012566f, 1.0e-6f);
    EXPECT_NEAR(s.tab(200, 0), 2.513274f, 1.0e-4f);
    EXPECT_NEAR(s.total_variance() / 1.0, 1.0, 0.01);  // Hs^2/16 = 1
    // The grid starts at one step, so tab(1, 0) is also the step and the tolerance is one row.
    // With 200 rows up to four peak frequencies the peak belongs on row 50.
    EXPECT_NEAR(s.tab(s.peak_row(1), 0), 2 * kPi / 10.0, s.tab(1, 0));

    Sea pm2;
    pm2.build(1, 0, SPEC_PM2, 0.0f, 0, height(3.0f, 6.0f));
    EXPECT_NEAR(pm2.total_variance() / (9.0 / 16.0), 1.0, 0.01);
    // PM-2 takes the period 6 s as given, so the peak period is 1.408 * 6 = 8.45 s.
    EXPECT_NEAR(pm2.tab(pm2.peak_row(1), 0), 2 * kPi / (1.408 * 6.0), pm2.tab(1, 0));

    // A calm sea defaults Tz to 5 s; densities stay finite and essentially 0.
    Sea calm;
    calm.build(1, 0, SPEC_PM1, 0.0f, 0, height(0.0f));
    EXPECT_NEAR(calm.tab(200, 0), 4 * 2 * kPi / (1.408 * 5.0), 1.0e-4);
    EXPECT_TRUE(calm.finite());
    EXPECT_LT(calm.total_variance(), 1.0e-6);
}

TEST_F(Spectra, JonswapGridWritesAlfaAndKeepsItsVariance) {
    for (float gamma : {1.0f, 3.3f}) {
        Sea s;
        s.build(1, 0, SPEC_JONSWAP, 0.0f, 0, jonswap(5.0f, 11.0f, 1.25f, gamma, 0.07f, 0.09f, 0.0f));
        const float wp = 2 * 3.1415927f / 11.0f;
        // alfa goes in as 0 and SPEC writes the computed value back into the sea state.
        EXPECT_FLOAT_EQ(s.sea.shape.jonswap().alfa, JONALF(5.0f, wp, gamma));
        EXPECT_NEAR(s.total_variance() / (25.0 / 16.0), 1.0, 0.015) << gamma;
        EXPECT_NEAR(s.tab(s.peak_row(1), 0), wp, s.tab(1, 0)) << gamma;
    }
    // Gamma 1 with beta 1.25 is the Pierson-Moskowitz shape of the same peak period.
    Sea jo, pm;
    jo.build(1, 0, SPEC_JONSWAP, 0.0f, 0, jonswap(4.0f, 10.0f, 1.25f, 1.0f, 0.07f, 0.09f, 0.0f));
    pm.build(1, 0, SPEC_PM1, 0.0f, 0, height(4.0f));
    // The rows can be compared directly because both seas have Tp = 10 s and so the same grid. The
    // tolerance is a share of the peak, since densities far below the peak frequency are
    // practically zero.
    for (int i = 1; i <= 200; i += 7) EXPECT_NEAR(jo.tab(i, 1), pm.tab(i, 1), 1.0e-3f * pm.tab(pm.peak_row(1), 1));
    // Below 0.01 m the peak frequency is 2 pi / 5 whatever Tp is.
    Sea low;
    low.build(1, 0, SPEC_JONSWAP, 0.0f, 0, jonswap(0.005f, 0.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f));
    EXPECT_EQ(low.istat, 0);
    EXPECT_NEAR(low.tab(200, 0), 4 * 1.2566371f, 1.0e-4f);
    EXPECT_FLOAT_EQ(low.sea.shape.jonswap().alfa, JONALF(0.005f, 1.2566371f, 3.3f));
}

TEST_F(Spectra, JonswapWithoutPeakPeriodIsRefused) {
    for (float tp : {0.0f, 0.001f, -1.0f}) {
        Sea s;
        // Spreading and swell are asked for as well: nd = 0 shows that neither adds a column once
        // the wind sea is refused.
        s.build(1, 1, SPEC_JONSWAP, 0.0f, 2, jonswap(3.0f, tp, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f), 2.0f);
        EXPECT_EQ(s.istat, -1) << tp;
        EXPECT_EQ(s.nd, 0);
        EXPECT_TRUE(s.finite());
        EXPECT_TRUE(std::isfinite(s.sea.shape.jonswap().alfa));
    }
    // Zero widths and a zero gamma give finite densities.
    EXPECT_TRUE(std::isfinite(JOSPEC(0.6f, 0.01f, 1.25f, 3.3f, 0.0f, 0.0f, 0.6f, plat::fm::gravity_f)));
    // At w = wp the distance from the peak is zero, so the full factor gamma applies even with
    // zero widths, where a plain quotient would be 0 / 0.
    EXPECT_FLOAT_EQ(JOSPEC(0.6f, 0.01f, 1.25f, 3.3f, 0.0f, 0.0f, 0.6f, plat::fm::gravity_f),
                    3.3f * JOSPEC(0.6f, 0.01f, 1.25f, 1.0f, 0.0f, 0.0f, 0.6f, plat::fm::gravity_f));
    EXPECT_FLOAT_EQ(JOSPEC(0.6f, 0.01f, 1.25f, 0.0f, 0.07f, 0.09f, 0.61f, plat::fm::gravity_f), 0.0f);
    // So far from the peak the exponent of gamma, about exp(-3320), underflows to zero, leaving 0
    // to the power 0; only a finite result is asked for.
    EXPECT_TRUE(std::isfinite(JOSPEC(0.6f, 0.01f, 1.25f, 0.0f, 0.07f, 0.09f, 5.0f, plat::fm::gravity_f)));
}

TEST_F(Spectra, ShortCrestedSeaSpreadsOverElevenColumns) {
    Sea lc, sc;
    lc.build(1, 0, SPEC_JONSWAP, 0.5f, 0, jonswap(4.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f));
    sc.build(1, 0, SPEC_JONSWAP, 0.5f, 4, jonswap(4.0f, 10.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f));
    ASSERT_EQ(sc.nd, 11);
    // The weights add up to one, so spreading shares out the variance without changing it, and
    // this also holds row by row below.
    EXPECT_NEAR(sc.total_variance(), lc.total_variance(), 1.0e-5 * lc.total_variance());
    for (int j = 1; j <= 11; ++j) EXPECT_NEAR(sc.tab(0, j), 0.5 - kPi / 2 + j * kPi / 12, 1.0e-5);
    for (int i = 1; i <= sc.nf; ++i) {
        double row = 0.0;
        for (int j = 1; j <= 11; ++j) row += sc.tab(i, j);
        EXPECT_NEAR(row, lc.tab(i, 1), 1.0e-5 * lc.tab(lc.peak_row(1), 1) + 1e-12);
    }
}

TEST_F(Spectra, OchiHubbleColumns) {
    // The second direction equals the main direction 0, so both components share one column with
    // 9/16 + 4/16 = 13/16.
    const WaveShape p = ochi_hubble(3.0f, 12.0f, 1.0f, 2.0f, 7.0f, 6.0f, 0.0f);
    Sea merged;
    merged.build(1, 0, SPEC_OH, 0.0f, 0, p);
    EXPECT_EQ(merged.nd, 1);
    EXPECT_NEAR(merged.total_variance() / (13.0 / 16.0), 1.0, 0.02);
    const WaveShape q = ochi_hubble(3.0f, 12.0f, 1.0f, 2.0f, 7.0f, 6.0f, 1.0f);
    Sea two;
    two.build(1, 0, SPEC_OH, 0.0f, 0, q);
    EXPECT_EQ(two.nd, 2);
    EXPECT_FLOAT_EQ(two.tab(0, 2), 1.0f);
    Sea spread;
    spread.build(1, 0, SPEC_OH, 0.0f, 2, q);
    // Only the first component is spread, over 11 columns; the second keeps a single column of its
    // own, with the same variance as in the unspread sea.
    EXPECT_EQ(spread.nd, 12);
    EXPECT_FLOAT_EQ(spread.tab(0, 12), 1.0f);
    EXPECT_NEAR(column_variance(spread.tab, spread.nf, 12), column_variance(two.tab, two.nf, 2), 1.0e-6);
    Sea swell;
    swell.build(1, 1, SPEC_OH, 0.0f, 2, q, 1.5f, 14.0f, 1.0f, 2.0f);
    EXPECT_EQ(swell.nd, 13);
    EXPECT_FLOAT_EQ(swell.tab(0, 13), 2.0f);
}

// A two-direction Ochi-Hubble sea in a table of one direction column is
// refused; the same sea in one direction still fits.
TEST_F(Spectra, OchiHubbleInTwoDirectionsNeedsASecondColumn) {
    plat::Array2<float> narrow{plat::Bounds{0, MXWFRQ}, plat::Bounds{0, 1}};
    SeaState sea{.type = SPEC_OH, .shape = ochi_hubble(3.0f, 12.0f, 1.0f, 2.0f, 7.0f, 6.0f, 1.0f)};
    int nf = 0, nd = 0, istat = 0;
    // The call still passes MXWDIR as the column limit, so the refusal has to come from the real
    // bounds of the table.
    SPEC(1, 0, sea, MXWFRQ, MXWDIR, nf, nd, narrow, 0, 6, 20, istat);
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(nd, 0);
    sea.shape = ochi_hubble(3.0f, 12.0f, 1.0f, 2.0f, 7.0f, 6.0f, 0.0f);
    istat = 0;
    SPEC(1, 0, sea, MXWFRQ, MXWDIR, nf, nd, narrow, 0, 6, 20, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(nd, 1);
}

TEST_F(Spectra, SwellAloneHasItsOwnGridAndExactVariance) {
    Sea s;
    s.build(0, 1, SPEC_JONSWAP, 0.0f, 0, height(0.0f), 2.0f, 10.0f, 1.0f, 1.2f);
    // Half the distance between the frequencies of the periods 10 - 1 and 10 + 1 s, 0.0635 rad/s.
    // The step is a tenth of it, so the peak at 0.6283 falls on row 99 and the 139 rows reach four
    // sigma beyond it.
    const double sigma = kPi * (1.0 / 9.0 - 1.0 / 11.0);
    EXPECT_EQ(s.istat, 0);
    EXPECT_EQ(s.nf, 139);
    EXPECT_EQ(s.nd, 1);
    EXPECT_NEAR(s.tab(1, 0), sigma / 10.0, 1.0e-6);
    EXPECT_NEAR(column_variance(s.tab, s.nf, 1), 4.0 / 16.0, 1.0e-4);
    EXPECT_FLOAT_EQ(s.tab(0, 1), 1.2f);
    EXPECT_NEAR(s.tab(s.peak_row(1), 0), 2 * kPi / 10.0, s.tab(1, 0));

    // Raised period and deviation are written back.
    Sea r;
    r.build(0, 1, SPEC_JONSWAP, 0.0f, 0, height(0.0f), 1.0f, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(r.sea.tps, 1.0f);
    EXPECT_FLOAT_EQ(r.sea.sigs, 0.001f);
    // The deviation of 0.001 s makes the step about 0.00063 rad/s, and the peak at 6.28 would need
    // some 10000 rows; the count stops at 500.
    EXPECT_EQ(r.nf, 500);
    EXPECT_TRUE(r.finite());

    // A deviation as large as the period has no spectrum: refused, never negative densities.
    Sea bad;
    bad.build(1, 1, SPEC_JONSWAP, 0.0f, 0, jonswap(2.0f, 8.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f), 2.0f, 5.0f, 8.0f);
    EXPECT_EQ(bad.istat, -1);
    // The wind sea stays in column 1 when the swell is refused, so nd alone does not tell a
    // failure: istat must be looked at.
    EXPECT_EQ(bad.nd, 1);
    for (int i = 1; i <= bad.nf; ++i) EXPECT_GE(bad.tab(i, 1), 0.0f);
}

TEST_F(Spectra, SwellMergesOnlyIntoALongCrestedColumnOfItsDirection) {
    const WaveShape p = jonswap(2.0f, 8.0f, 1.25f, 3.3f, 0.07f, 0.09f, 0.0f);
    Sea same, other, spread, wind;
    same.build(1, 1, SPEC_JONSWAP, 0.7f, 0, p, 1.0f, 12.0f, 1.0f, 0.7f);
    other.build(1, 1, SPEC_JONSWAP, 0.7f, 0, p, 1.0f, 12.0f, 1.0f, 0.2f);
    // The swell has the main direction here too, but a spread sea never takes it in: 11 columns
    // plus one.
    spread.build(1, 1, SPEC_JONSWAP, 0.7f, 2, p, 1.0f, 12.0f, 1.0f, 0.7f);
    wind.build(1, 0, SPEC_JONSWAP, 0.7f, 0, p);
    EXPECT_EQ(same.nd, 1);
    EXPECT_EQ(other.nd, 2);
    EXPECT_EQ(spread.nd, 12);
    EXPECT_NEAR(column_variance(other.tab, other.nf, 2), 1.0 / 16.0, 1.0e-4);  // exact on the wind-sea grid
    EXPECT_NEAR(same.total_variance(), wind.total_variance() + 1.0 / 16.0, 1.0e-4);
}

TEST_F(Spectra, SpecialTypesAndErrors) {
    Sea s;
    // Planted values: for a numerical spectrum SPEC must leave the table and both counts alone,
    // even with swell switched on.
    s.tab(3, 4) = 7.0f;
    s.nf = 17;
    s.nd = 3;
    s.build(1, 1, SPEC_NUM, 0.0f, 0, height(1.0f), 2.0f);
    EXPECT_EQ(s.nf, 17);
    EXPECT_EQ(s.nd, 3);
    EXPECT_FLOAT_EQ(s.tab(3, 4), 7.0f);
    EXPECT_EQ(s.istat, 0);

    Sea none;
    none.tab(2, 2) = 5.0f;
    none.build(0, 0, SPEC_JONSWAP, 0.0f, 0, height(0.0f));
    EXPECT_EQ(none.nf, 1);
    EXPECT_EQ(none.nd, 0);
    EXPECT_FLOAT_EQ(none.tab(2, 2), 5.0f);

    Sea bad;
    bad.tab(2, 2) = 5.0f;
    // An unknown type is refused only after the grid is set and the table cleared, so the old
    // contents are gone, unlike in the case with neither wind sea nor swell above.
    bad.build(1, 0, 9, 0.0f, 0, height(1.0f));
    EXPECT_EQ(bad.istat, -1);
    EXPECT_EQ(bad.nf, 200);
    EXPECT_EQ(bad.nd, 0);
    EXPECT_FLOAT_EQ(bad.tab(2, 2), 0.0f);

    // A short peak period caps the grid at 4 pi.
    Sea fast;
    // Four peak frequencies would be 4 * 2 pi / 1.5 = 16.8 rad/s, above the cap of 12.57.
    fast.build(1, 0, SPEC_DPS, 0.0f, 0, height(0.5f, 1.5f));
    EXPECT_NEAR(fast.tab(200, 0), 12.566371f, 1.0e-3f);
    EXPECT_TRUE(fast.finite());
}

}  // namespace

}  // namespace test_sea_state
