// The driver of one sea state end to end: the tension statistics of a taut
// line moved in heave against the quasi-static estimate, the Rayleigh
// statistics of the result, the second pass for non-Rayleigh peaks, the
// spectrum carried over to the analysis grid, and the failures it reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fdlines/fdlines.hpp"
#include "fdlines/sea.hpp"
#include "line_fixture.hpp"
#include "sea_states.hpp"
#include "platform/fio.hpp"
#include "model/syssta.hpp"
#include "tests/support/test_support.hpp"

namespace {

fdtest::Line inclined() {
    fdtest::Line l = fdtest::taut_wire(20);
    l.xanc = 0.0f;
    l.danc = 100.0f;
    l.xfair = 300.0f;
    l.dfair = 10.0f;
    l.freq.clear();
    for (int i = 0; i < 41; ++i) l.freq.push_back(0.1f + 0.01f * i);
    return l;
}

/// Vessel heave 1 at all frequencies and directions (line model conventions).
fdlines::VesselTrf heave() { return fdtest::fairlead_motion(3); }

/// A narrow spectrum around 0.3 rad/s at the frequencies F (column 2 zero).
std::vector<double> spectrum(const std::vector<float>& f) {
    std::vector<double> s(2 * f.size(), 0.0);
    for (std::size_t i = 0; i < f.size(); ++i) s[i] = 2.0 * std::exp(-std::pow((f[i] - 0.3) / 0.05, 2));
    return s;
}

struct Outcome {
    int ierr = 0;
    std::vector<float> sd, sig, xmax, tz;
    std::vector<double> om, sea;
    std::string out;
};

Outcome run(const fdtest::Line& l, std::vector<double> sea, int maxit = 100) {
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    const std::string file = (dir / "fd.txt").string();
    constexpr int unit = 43;
    EXPECT_EQ(plat::fio::open({.unit = unit, .file = file, .status = "REPLACE"}), 0);
    fdlines::FdModel m;
    Outcome r;
    EXPECT_EQ(fdtest::build(l, m, unit), 0);
    m.IFDSOL.maxit = maxit;
    const int nnod = m.nnod();
    r.sd.assign(nnod, -1.0f);
    r.sig = r.xmax = r.tz = r.sd;
    r.om.assign(l.freq.begin(), l.freq.end());
    r.sea = std::move(sea);
    r.ierr = fdlines::FD_DVK(m, heave(), r.om, r.sea, 0.3f, r.sd, r.sig, r.xmax, r.tz, 10800.0f, unit);
    (void)plat::fio::close(unit);
    r.out = testsupport::read_file(file);
    return r;
}

class FdDvk : public ::testing::Test {
protected:
    void SetUp() override {
        model::SYSSTA = model::SysstaArea{};
        model::SYSSTA(model::SS_MAXKIND) = 0;
    }
};

TEST_F(FdDvk, HeaveOfATautLineGivesTheQuasiStaticTensionAndRayleighStatistics) {
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
    const fdtest::Line l = inclined();
    const std::vector<double> s0 = spectrum(l.freq);
    const Outcome r = run(l, s0);
    ASSERT_EQ(r.ierr, 0) << r.out;
    // An equidistant caller's grid: the spectrum is the caller's (up to the
    // single-precision step of the analysis grid).
    for (std::size_t i = 0; i < s0.size(); ++i) EXPECT_NEAR(r.sea[i], s0[i], 1e-5 * 2.0) << i;
    // Quasi-static: the tension follows the fairlead's heave along the chord.
    const double chord = std::hypot(300.0, 90.0), k = (1.0e8 + 1.0e6) / chord, ez = 90.0 / chord;
    double m0 = 0.0, m2 = 0.0;
    for (std::size_t i = 0; i + 1 < l.freq.size(); ++i) {
        const double d = r.om[i + 1] - r.om[i];
        m0 += 0.5 * (s0[i] + s0[i + 1]) * d;
        m2 += 0.5 * (r.om[i] * r.om[i] * s0[i] + r.om[i + 1] * r.om[i + 1] * s0[i + 1]) * d;
    }
    const double qs = k * ez * std::sqrt(m0);
    const int nnod = static_cast<int>(r.sd.size());
    for (int n = 1; n <= nnod; ++n) EXPECT_NEAR(r.sd[n - 1] / qs, 1.0, 0.03) << n;
    // Rayleigh statistics of the node's own spectrum.
    for (int n = 1; n <= nnod; ++n) {
        const double s = r.sd[n - 1], tz = r.tz[n - 1];
        EXPECT_NEAR(r.sig[n - 1], 2.0 * s, 1e-4 * s);
        EXPECT_NEAR(tz, 2 * M_PI * std::sqrt(m0 / m2), 0.02 * tz);  // the same shape as the wave spectrum
        const double ln = std::log(10800.0 / tz);
        EXPECT_NEAR(r.xmax[n - 1], std::sqrt(2 * s * s) * (std::sqrt(ln) + 0.2886 / std::sqrt(ln)), 1e-3 * s) << n;
    }
    EXPECT_EQ(r.sd[nnod - 1], r.sd[nnod - 2]);
    EXPECT_EQ(r.tz[nnod - 1], r.tz[nnod - 2]);
}

TEST_F(FdDvk, SecondPassScalesTheSpectrumByHalfTheSquaredPeakRatio) {
    const fdtest::Line l = inclined();
    const std::vector<double> s0 = spectrum(l.freq);
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
    const Outcome r1 = run(l, s0);
    ASSERT_EQ(r1.ierr, 0);
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 0;
    const Outcome r2 = run(l, s0);
    ASSERT_EQ(r2.ierr, 0) << r2.out;
    const int nnod = static_cast<int>(r1.sd.size());
    const double ratio = static_cast<double>(r1.xmax[nnod - 1] / r1.sd[nnod - 1]);
    for (std::size_t i = 0; i < s0.size(); ++i) {
        if (r1.sea[i] == 0.0) EXPECT_EQ(r2.sea[i], 0.0);  // the swell column
        else EXPECT_NEAR(r2.sea[i] / (r1.sea[i] * 0.5 * ratio * ratio), 1.0, 1e-12);
    }
    for (int n = 1; n <= nnod; ++n) {
        EXPECT_EQ(r2.sd[n - 1], r1.sd[n - 1]) << n;  // the first pass's standard deviation stays
        // The line is nearly linear: the second pass's standard deviation,
        // times sqrt(2), comes back near the first pass's extreme.
        EXPECT_NEAR(r2.xmax[n - 1] / r1.xmax[n - 1], 1.0, 0.03) << n;
        // The significant value is the first pass's, twice its standard
        // deviation, and stays below the extreme.
        EXPECT_EQ(r2.sig[n - 1], r1.sig[n - 1]) << n;
        EXPECT_NEAR(r2.sig[n - 1], 2.0f * r2.sd[n - 1], 1e-4f * r2.sig[n - 1]) << n;
        EXPECT_LT(r2.sig[n - 1], r2.xmax[n - 1]) << n;
    }
}

TEST_F(FdDvk, ZeroSpectrumGivesZeroStatisticsWithoutASecondPassDivision) {
    const fdtest::Line l = inclined();
    const Outcome r = run(l, std::vector<double>(2 * l.freq.size(), 0.0));
    ASSERT_EQ(r.ierr, 0) << r.out;
    for (std::size_t n = 0; n < r.sd.size(); ++n) {
        EXPECT_EQ(r.sd[n], 0.0f);
        EXPECT_EQ(r.sig[n], 0.0f);
        EXPECT_EQ(r.xmax[n], 0.0f);
        EXPECT_EQ(r.tz[n], 0.0f);
    }
}

TEST_F(FdDvk, SpectrumAtUnequalCallerFrequenciesIsCarriedOverToTheGrid) {
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
    fdtest::Line l = inclined();
    l.freq = {0.1f, 0.15f, 0.25f, 0.3f, 0.32f, 0.5f, 0.8f, 1.2f};
    const std::vector<double> s0 = spectrum(l.freq);
    const Outcome r = run(l, s0);
    ASSERT_EQ(r.ierr, 0) << r.out;
    const std::size_t n = l.freq.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double w = r.om[i];
        EXPECT_NEAR(w, static_cast<double>(0.1f) + i * static_cast<double>((1.2f - 0.1f) / 7.0f), 1e-6);
        std::size_t k = 1;
        while (k < n - 1 && l.freq[k] < w) ++k;
        const double ref = s0[k - 1] + (s0[k] - s0[k - 1]) * (w - l.freq[k - 1]) / (l.freq[k] - l.freq[k - 1]);
        EXPECT_NEAR(r.sea[i], ref, 1e-6) << i;
    }
}

}  // namespace

namespace {

TEST_F(FdDvk, WaveLoadsOnAVeryTautLineLinearisedOnTheWaterVelocity) {
    // With the wave kinematics switched on, a line held almost still is
    // damped by the water velocity alone: the vertical coefficient of a
    // horizontal line along the waves tends to the standard deviation of
    // the vertical particle velocity, the transverse one to zero.
    fdtest::Line l = fdtest::taut_wire(10);
    l.segs[0].emod *= 100.0f;
    l.tension = 1.0e8f;
    l.danc = l.dfair = 10.0f;
    l.watdep = 1000.0f;
    l.freq.clear();
    for (int i = 0; i < 21; ++i) l.freq.push_back(0.4f + 0.02f * i);
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    m.IFDDIM.wavekin = 1;
    fdlines::SeaWork w;
    fdlines::VesselTrf none = heave();
    none.trf.fill(0.0f);
    ASSERT_TRUE(w.allocate(m, none.nvdir, none.nvfre));
    std::vector<double> om(l.freq.begin(), l.freq.end());
    std::vector<double> sea = spectrum(l.freq);
    for (double& s : sea) s *= 0.05;
    int ierr = 0, iter = 0;
    fdlines::GENKIN(0, m, w, om, 6, ierr);
    fdlines::TRANOM(0, none.nvdir, none.nvfre, w.nfreq, none.dir, none.fre, om, none.trf, w.vtf.all(), 6, ierr);
    w.dirang(1) = 0.0;
    w.dirwgt(1) = 1.0;
    fdlines::TRADIR(0, m, w, none, om, 6, ierr);
    fdlines::WAVKIN(m, w);
    fdlines::FD1SEA(0, m, w, om, sea, 1, iter, 6, ierr);
    ASSERT_EQ(ierr, 0);
    const int nip = w.nip;
    for (int p = 2; p < nip; ++p) {
        EXPECT_NEAR(w.rel(2 * nip + p) / std::sqrt(w.pvar(2 * nip + p)), 1.0, 0.05) << p;  // z
        EXPECT_LT(w.rel(nip + p), 0.05 * w.rel(2 * nip + p)) << p;                          // y
        EXPECT_NEAR(w.pvar(p), w.pvar(2 * nip + p), 1e-12);  // waves along x: horizontal = vertical variance
    }
}

}  // namespace

namespace {

TEST_F(FdDvk, DiagnosticPrintoutsOfTheLinearisationPasses) {
    fdtest::Line l = fdtest::taut_wire(2);
    l.freq = {0.3f, 0.4f, 0.5f};
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    const fdlines::VesselTrf trf = heave();
    fdlines::SeaWork w;
    ASSERT_TRUE(w.allocate(m, trf.nvdir, trf.nvfre));
    std::vector<double> om(l.freq.begin(), l.freq.end()), sea = spectrum(l.freq);
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    const std::string file = (dir / "diag.txt").string();
    ASSERT_EQ(plat::fio::open({.unit = 44, .file = file, .status = "REPLACE"}), 0);
    int ierr = 0, iter = 0;
    fdlines::GENKIN(4, m, w, om, 44, ierr);
    fdlines::TRANOM(4, trf.nvdir, trf.nvfre, w.nfreq, trf.dir, trf.fre, om, trf.trf, w.vtf.all(), 44, ierr);
    w.dirang(1) = 0.0;
    w.dirwgt(1) = 1.0;
    fdlines::TRADIR(4, m, w, trf, om, 44, ierr);
    fdlines::WAVKIN(m, w);
    fdlines::FD1SEA(4, m, w, om, sea, 0, iter, 44, ierr);
    (void)plat::fio::close(44);
    ASSERT_EQ(ierr, 0);
    const std::string t = testsupport::read_file(file);
    EXPECT_TRUE(testsupport::has(t, "1\n ITERATION NO    1\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "\n  FREQUENCY NO    3\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "                ---  MENTS AFTER ITERATION NO      1   ---\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "\n MAX RELATIVE CHANGES FROM LAST ITERATION \n\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "  NO     RC        SD         RC        SD        RC        SD\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "         PT NO    X-DIR.  S.D.      Y-DIR.  S.D.      Z-DIR.  S.D.\n")) << t;
    EXPECT_EQ(testsupport::count_of(t, "1\n ITERATION NO"), iter);
    EXPECT_TRUE(testsupport::has(t, " *** NIP =      6\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "*** INOD,IPDOF,IDIR,IW,IX,REAL,IMAG:     3     6     1     2     3        0.00000        1.00000\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "                 3          1\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "       --- DISPLACEMENT VECTOR ---\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "            --- DISPLACEMENT AUTOSPECTRAL DENSITY --- PRISPC\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "              --- HYDRODYNAMIC DAMPING MATRIX,  ---\n")) << t;
    EXPECT_TRUE(testsupport::has(t, "          -- ELEMENT  NO     2 --\n")) << t;
}

}  // namespace
