// Slow-drift wave-force spectra: against the closed form of a Gaussian sea,
// a direct evaluation of the mean-frequency sum, the weighting of direction
// columns, the current corrections and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "env_fixture.hpp"
#include "environment/wavfor.hpp"
#include "tests/support/scripted_port.hpp"

namespace test_wavfor {

namespace {

using namespace environment;
using envtest::EnvRun;
using model::VESSEL_DAT;

constexpr double kPi = 3.141592653589793;

// A numerical sea of NF frequencies w1, w1 + dw, ... over the directions DIRS,
// the density of column j being DENS(w, j).
void set_sea(int nf, float w1, float dw, const std::vector<float>& dirs,
             const std::function<double(double, int)>& dens) {
    plat::Array2<float> t(plat::Bounds{0, nf}, plat::Bounds{0, static_cast<int>(dirs.size())});
    t(0, 0) = 0.0f;
    for (int i = 1; i <= nf; ++i) t(i, 0) = w1 + static_cast<float>(i - 1) * dw;
    for (int j = 1; j <= static_cast<int>(dirs.size()); ++j) {
        t(0, j) = dirs[static_cast<std::size_t>(j - 1)];
        for (int i = 1; i <= nf; ++i) t(i, j) = static_cast<float>(dens(t(i, 0), j));
    }
    SET_WAVESPECTRUM(t);
}

// Drift coefficients COEF(w, direction index, component) on the given grids.
void set_drift(const std::vector<float>& fre, const std::vector<float>& dirs, int ncomp,
               const std::function<double(double, int, int)>& coef) {
    auto& vd = VESSEL_DAT;
    const int nf = static_cast<int>(fre.size()), nd = static_cast<int>(dirs.size());
    vd.cwad.allocate(nf, nd, ncomp);
    vd.cwad_fre.allocate(nf);
    vd.cwad_dir.allocate(nd);
    for (int k = 1; k <= nf; ++k) vd.cwad_fre(k) = fre[static_cast<std::size_t>(k - 1)];
    for (int l = 1; l <= nd; ++l) vd.cwad_dir(l) = dirs[static_cast<std::size_t>(l - 1)];
    for (int k = 1; k <= nf; ++k)
        for (int l = 1; l <= nd; ++l)
            for (int m = 1; m <= ncomp; ++m) vd.cwad(k, l, m) = static_cast<float>(coef(fre[k - 1], l, m));
    vd.cwad_present = 1;
}

struct Result {
    std::vector<float> om;
    plat::Array3<float> sf;
    int istat = 7;
    Result(int nfo, int n) : om(static_cast<std::size_t>(nfo), -5.0f), sf(nfo, n, n) { sf.fill(-1.0f); }
};

Result run(int nfo, int n, float heading = 0.0f) {
    Result r(nfo, n);
    WAVFOR(heading, r.om, r.sf, 6, r.istat, testsupport::ScriptedPort{});
    return r;
}

using SlowDrift = EnvRun;

// Gaussian sea S(w) = A exp(-(w - w0)^2 / (2 s^2)), long-crested, constant
// coefficients m D0 for component m: S_F(mu) = 8 m n D0^2 A^2 sqrt(pi) s exp(-mu^2 / (4 s^2)).
TEST_F(SlowDrift, LongCrestedGaussianSeaMatchesTheClosedForm) {
    const double a = 2.0, w0 = 0.8, s = 0.08, d0 = 3.0e4;
    const int nfw = 240;
    const float dw = 0.005f;
    set_sea(nfw, 0.2f, dw, {0.3f}, [&](double w, int) { return a * std::exp(-(w - w0) * (w - w0) / (2 * s * s)); });
    set_drift({0.1f, 3.0f}, {0.0f, 3.2f, 6.3f}, 6, [&](double, int, int m) { return m * d0; });
    Result r = run(nfw / 2, 6, 1.0f);
    EXPECT_EQ(r.istat, 7);
    for (int l = 0; l < nfw / 2; ++l) EXPECT_FLOAT_EQ(r.om[static_cast<std::size_t>(l)], l * dw) << l;
    for (int l : {0, 5, 20, 40}) {
        const double mu = l * dw;
        const double ref = 8.0 * d0 * d0 * a * a * std::sqrt(kPi) * s * std::exp(-mu * mu / (4 * s * s));
        for (int m = 1; m <= 6; ++m)
            for (int n = 1; n <= 6; ++n)
                EXPECT_NEAR(r.sf(l + 1, m, n) / (m * n * ref), 1.0, 2.0e-4) << l << " " << m << " " << n;
    }
}

// Coefficients that vary with frequency over part of the wave band: the sum
// over wave pairs evaluated directly, with the coefficient at the pair's mean
// frequency held constant beyond the drift table.
TEST_F(SlowDrift, MeanFrequencySumWithCoefficientsHeldBeyondTheTable) {
    const int nfw = 100;
    const float w1 = 0.3f, dw = 0.01f;
    auto dens = [](double w, int) { return 1.0 + std::sin(5.0 * w); };
    set_sea(nfw, w1, dw, {0.0f}, dens);
    auto c = [](double w, int m) { return m == 1 ? 1000.0 + 4000.0 * w : -500.0 * m * w * w; };
    const std::vector<float> fre{0.5f, 0.7f, 0.9f, 1.1f};
    set_drift(fre, {0.0f}, 3, [&](double w, int, int m) { return c(w, m); });
    auto coef = [&](double wb, int m) {  // piecewise linear through the table, constant outside
        if (wb <= fre.front()) return c(fre.front(), m);
        if (wb >= fre.back()) return c(fre.back(), m);
        for (std::size_t k = 0; k + 1 < fre.size(); ++k)
            if (wb < fre[k + 1]) {
                const double t = (wb - fre[k]) / (fre[k + 1] - fre[k]);
                return c(fre[k], m) * (1 - t) + c(fre[k + 1], m) * t;
            }
        return c(fre.back(), m);
    };
    Result r = run(nfw / 2, 3);
    EXPECT_EQ(r.istat, 7);
    for (int l : {0, 1, 17, 49}) {
        for (int m = 1; m <= 3; ++m)
            for (int n = 1; n <= 3; ++n) {
                double sum = 0.0;
                for (int i = 1; i <= nfw - l; ++i) {
                    const double wi = w1 + (i - 1) * static_cast<double>(dw), wl = wi + l * static_cast<double>(dw);
                    const double wt = (i == 1 || i == nfw - l) ? 0.5 : 1.0;
                    sum += wt * dens(wi, 1) * dens(wl, 1) * coef(wi + l * dw / 2.0, m) * coef(wi + l * dw / 2.0, n);
                }
                const double ref = 8.0 * dw * sum;
                EXPECT_NEAR(r.sf(l + 1, m, n), ref, 2.0e-4 * std::fabs(ref) + 1.0e-3) << l << " " << m << " " << n;
                EXPECT_EQ(r.sf(l + 1, m, n), r.sf(l + 1, n, m));
            }
    }
}

// Two columns of equal shape and energy give the mean of what each direction
// gives when it carries the whole sea; a column of negligible energy adds nothing.
TEST_F(SlowDrift, DirectionColumnsAreWeightedByTheirShareOfTheEnergy) {
    const int nfw = 60;
    const float dw = 0.02f;
    auto shape = [](double w) { return std::exp(-(w - 0.9) * (w - 0.9) / 0.02); };
    const std::vector<float> cdirs{0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.3f};
    auto coef = [](double, int l, int m) { return (l * 100.0 + 7.0) * (m == 2 ? -1.0 : 1.0); };
    set_drift({0.2f, 2.0f}, cdirs, 3, coef);
    set_sea(nfw, 0.4f, dw, {1.0f}, [&](double w, int) { return 2.0 * shape(w); });
    const Result ra = run(nfw / 2, 3);
    set_sea(nfw, 0.4f, dw, {3.0f}, [&](double w, int) { return 2.0 * shape(w); });
    const Result rb = run(nfw / 2, 3);
    set_sea(nfw, 0.4f, dw, {1.0f, 3.0f}, [&](double w, int) { return shape(w); });
    const Result rab = run(nfw / 2, 3);
    set_sea(nfw, 0.4f, dw, {1.0f, 5.0f}, [&](double w, int j) { return j == 1 ? 2.0 * shape(w) : 1.0e-9 * shape(w); });
    const Result rtiny = run(nfw / 2, 3);
    for (int l : {0, 3, 11})
        for (int m = 1; m <= 3; ++m)
            for (int n = 1; n <= 3; ++n) {
                const double mean = 0.5 * (ra.sf(l + 1, m, n) + rb.sf(l + 1, m, n));
                EXPECT_NEAR(rab.sf(l + 1, m, n), mean, 1.0e-4 * std::fabs(mean)) << l << m << n;
                EXPECT_NEAR(rtiny.sf(l + 1, m, n), ra.sf(l + 1, m, n), 1.0e-5 * std::fabs(ra.sf(l + 1, m, n)));
            }
    // The cross spectra of surge and sway carry the sign of the coefficients.
    EXPECT_LT(ra.sf(1, 1, 2), 0.0f);
    EXPECT_GT(ra.sf(1, 1, 1), 0.0f);
}

// The current corrects the coefficients by the wave-drift damping (surge and
// sway velocity terms) and scales surge and sway by the interaction rates.
TEST_F(SlowDrift, CurrentCorrectionsOfTheCoefficients) {
    const int nfw = 50;
    const float dw = 0.02f;
    set_sea(nfw, 0.5f, dw, {0.0f}, [](double, int) { return 1.0; });
    const float c0 = 2000.0f;
    set_drift({0.1f, 2.0f}, {0.0f, 6.3f}, 3, [&](double, int, int m) { return m == 2 ? -c0 : c0; });
    auto& vd = VESSEL_DAT;
    vd.wddc.allocate(2, 2, 3, 3);
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 2; ++l)
            for (int m = 1; m <= 3; ++m) {
                vd.wddc(k, l, m, 1) = 100.0f * m;
                vd.wddc(k, l, m, 2) = -30.0f;
                vd.wddc(k, l, m, 3) = 1.0e6f;  // the yaw term is not used here
            }
    const float uc = 1.5f, cdir = 0.4f, psi = 0.1f;
    model::CURDAT.CURSPD = uc;
    model::CURDAT.CURDRN = cdir;
    const double u = uc * std::cos(cdir - psi), v = uc * std::sin(cdir - psi);
    auto pair_sum = [&](int l) {  // sum of the pair weights of a constant unit density
        return nfw - l - 1.0;
    };
    // Without the switches the current changes nothing.
    Result plain = run(nfw / 2, 3, psi);
    vd.wdd_present = 1;
    Result damped = run(nfw / 2, 3, psi);
    vd.icurwd = 1;
    vd.curwdf = {0.05f, -0.2f};
    Result both = run(nfw / 2, 3, psi);
    EXPECT_EQ(both.istat, 0);  // WAFOR, called for the interaction, clears the status
    for (int l : {0, 4, 24}) {
        const double base = 8.0 * dw * pair_sum(l);
        std::array<double, 3> c{}, g{1.0, 1.0, 1.0};
        for (int m = 1; m <= 3; ++m) c[m - 1] = (m == 2 ? -c0 : c0) + 100.0 * m * u - 30.0 * v;
        // The sign of the interaction follows the mean drift force of the column against the current.
        g[0] = 1.0 + 0.05 * std::fabs(u) * (u * c[0] >= 0 ? 1.0 : -1.0);
        g[1] = 1.0 - 0.2 * std::fabs(v) * (v * c[1] * (1.0 - 0.2 * std::fabs(v)) >= 0 ? 1.0 : -1.0);
        for (int m = 1; m <= 3; ++m)
            for (int n = 1; n <= 3; ++n) {
                const double p0 = base * (m == 2 ? -c0 : c0) * (n == 2 ? -c0 : c0);
                EXPECT_NEAR(plain.sf(l + 1, m, n), p0, 1e-4 * std::fabs(p0));
                const double pd = base * c[m - 1] * c[n - 1];
                EXPECT_NEAR(damped.sf(l + 1, m, n), pd, 1e-4 * std::fabs(pd));
                const double pb = pd * g[m - 1] * g[n - 1];
                EXPECT_NEAR(both.sf(l + 1, m, n), pb, 1e-4 * std::fabs(pb)) << l << m << n;
            }
    }
}

TEST_F(SlowDrift, RefusalsAndTheSeaWithoutEnergy) {
    // No drift coefficients: message, status -1, spectra cleared, LF grid untouched.
    set_sea(20, 0.3f, 0.05f, {0.0f}, [](double, int) { return 1.0; });
    Result r = run(10, 3);
    EXPECT_EQ(r.istat, -1);
    EXPECT_EQ(r.om[3], -5.0f);
    for (float x : r.sf) EXPECT_EQ(x, 0.0f);
    std::string l = listing();
    EXPECT_NE(l.find("*********** ERROR  3 in WAVFOR ************\n There are no wave-drift coefficients\n"),
              std::string::npos)
        << l;

    // Unevenly spaced frequencies.
    set_drift({0.1f, 2.0f}, {0.0f}, 3, [](double, int, int) { return 1.0; });
    plat::Array2<float> t(plat::Bounds{0, 6}, plat::Bounds{0, 1});
    const float w[] = {0.3f, 0.4f, 0.5f, 0.61f, 0.7f, 0.8f};
    for (int i = 1; i <= 6; ++i) {
        t(i, 0) = w[i - 1];
        t(i, 1) = 1.0f;
    }
    SET_WAVESPECTRUM(t);
    r = run(3, 3);
    EXPECT_EQ(r.istat, -1);
    for (float x : r.sf) EXPECT_EQ(x, 0.0f);
    l = listing();
    EXPECT_NE(l.find(" Sea spectrum given for non-equidistant frequencies.\n"), std::string::npos) << l;

    // An LF grid longer than half the wave frequencies: a warning, status -1.
    set_sea(20, 0.3f, 0.05f, {0.0f}, [](double, int) { return 1.0; });
    r = run(11, 3);
    EXPECT_EQ(r.istat, -1);
    for (float x : r.sf) EXPECT_EQ(x, 0.0f);
    l = listing();
    EXPECT_NE(l.find("WARNING  4 from WAVFOR ************\n To little space reserved for slowdrift spectra(  11). "
                     "Truncates.\n"),
              std::string::npos)
        << l;
    EXPECT_EQ(run(10, 3).istat, 7);

    // A sea without energy: zero spectra, no failure, no NaN.
    set_sea(20, 0.3f, 0.05f, {0.0f, 1.0f}, [](double, int) { return 0.0; });
    r = run(10, 3);
    EXPECT_EQ(r.istat, 7);
    for (float x : r.sf) EXPECT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(r.om[9], 0.45f);
}

}  // namespace

}  // namespace test_wavfor
