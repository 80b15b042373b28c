// The assembled line model against closed forms: the natural frequencies of
// a taut line against the string and bar formulas; the tension transfer
// function at low frequency against the quasi-static stiffness times the
// fairlead motion; the phase conventions of the fairlead motion (pure heave
// and pure surge) against the line model's own wave kinematics, also on the
// whole way from a WAMIT table through the program's conventions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "frame/geom.hpp"
#include "hydro/rwfmtra.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"
#include "line_fixture.hpp"

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* b, const int* ldb, double* w, double* work, const int* lwork, int* info);

namespace {

using cplx = std::complex<double>;

/// Eigenfrequencies (rad/s) of the free degrees of freedom of direction DIR
/// (1 x, 2 y, 3 z) of the assembled line.
std::vector<double> frequencies(const fdlines::FdModel& m, int dir) {
    std::vector<int> eqs;
    for (int i = 1; i <= m.ndof(); ++i)
        if (m.MDOFEQ(i) > 0 && (i - 1) % 3 == dir - 1) eqs.push_back(m.MDOFEQ(i));
    const int n = static_cast<int>(eqs.size());
    std::vector<double> k(static_cast<std::size_t>(n) * n), mm(k.size());
    auto entry = [&](const plat::Array1<double>& s, int p, int q) {
        if (p > q) std::swap(p, q);
        const int h = m.MSKY(q) - (q == 1 ? 0 : m.MSKY(q - 1));
        return p < q - h + 1 ? 0.0 : s(m.MSKY(q) - (q - p));
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            k[j * n + i] = entry(m.sysk, eqs[i], eqs[j]);
            mm[j * n + i] = entry(m.sysm, eqs[i], eqs[j]);
        }
    std::vector<double> w(n), work(8 * n);
    int itype = 1, lwork = 8 * n, info = 0;
    dsygv_(&itype, "N", "U", &n, k.data(), &n, mm.data(), &n, w.data(), work.data(), &lwork, &info);
    EXPECT_EQ(info, 0);
    for (double& x : w) x = std::sqrt(x);
    return w;
}

TEST(LineModel, TautLineFrequenciesAreThoseOfAStringAndABar) {
    const fdtest::Line l = fdtest::taut_wire(60);
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    const double len = 1000.0, t = 1.0e6, ea = 1.0e8;
    const double mass = 100.0 / (0.85 * 9.81);                                   // kg/m
    const double added = 1025.0 * 3.14159265 / 4.0 * 0.1 * 0.1;                   // transverse added mass
    // The masses are per unstretched length: the stretched line carries them
    // over L0 / L = EA / (EA + T) of its length.
    const double stretch = ea / (ea + t);
    const std::vector<double> wy = frequencies(m, 2), wz = frequencies(m, 3), wx = frequencies(m, 1);
    for (int n = 1; n <= 4; ++n) {
        const double string = n * M_PI / len * std::sqrt(t / ((mass + added) * stretch));
        EXPECT_NEAR(wy[n - 1] / string, 1.0, 2e-3) << n;
        EXPECT_NEAR(wz[n - 1] / string, 1.0, 2e-3) << n;
        // The bar's axial stiffness is the tangent EA plus the tension
        // (the element's geometric stiffness acts along its axis too).
        const double bar = n * M_PI / len * std::sqrt((ea + t) / (mass * stretch));
        EXPECT_NEAR(wx[n - 1] / bar, 1.0, 2e-3) << n;
    }
}

/// A vessel transfer-function table in the line model's conventions with the
/// one component K set to V at every direction and frequency.
fdlines::VesselTrf one_component(int k, cplx v, float d1 = 0.0f, float d2 = 3.1415927f) {
    fdlines::VesselTrf trf;
    trf.nvdir = 2;
    trf.nvfre = 2;
    trf.trf.allocate(2, 2, 2, 6);
    trf.fre.allocate(2);
    trf.dir.allocate(2);
    trf.fre(1) = 0.0f;
    trf.fre(2) = 5.0f;
    trf.dir(1) = d1;
    trf.dir(2) = d2;
    for (int d = 1; d <= 2; ++d)
        for (int f = 1; f <= 2; ++f) {
            trf.trf(1, d, f, k) = static_cast<float>(v.real());
            trf.trf(2, d, f, k) = static_cast<float>(v.imag());
        }
    return trf;
}

/// The steps of the driver up to the solution, with a zero spectrum.
void solve(fdlines::FdModel& m, fdlines::SeaWork& w, const fdlines::VesselTrf& trf, std::vector<double>& om,
           double heading) {
    ASSERT_TRUE(w.allocate(m, trf.nvdir, trf.nvfre));
    int ierr = 0;
    fdlines::GENKIN(0, m, w, om, 6, ierr);
    ASSERT_EQ(ierr, 0);
    fdlines::TRANOM(0, trf.nvdir, trf.nvfre, w.nfreq, trf.dir, trf.fre, om, trf.trf, w.vtf.all(), 6, ierr);
    ASSERT_EQ(ierr, 0);
    w.dirang(1) = heading;
    w.dirwgt(1) = 1.0;
    fdlines::TRADIR(0, m, w, trf, om, 6, ierr);
    ASSERT_EQ(ierr, 0);
    fdlines::WAVKIN(m, w);
    std::vector<double> sea(2 * om.size(), 0.0);
    int iter = 0;
    fdlines::FD1SEA(0, m, w, om, sea, 0, iter, 6, ierr);
    ASSERT_EQ(ierr, 0);
}

/// The complex tension at the first end of element E at frequency F.
cplx tension(const fdlines::FdModel& m, const fdlines::SeaWork& w, int e, int f) {
    cplx t = 0.0;
    for (int i = 1; i <= 6; ++i) {
        const long z = (3 * (e - 1) + i) + static_cast<long>(w.ndof) * static_cast<long>(w.ndir) * (f - 1);
        t += m.ektr(i, e) * cplx(w.zdisp(2 * z - 1), w.zdisp(2 * z));
    }
    return t;
}

TEST(LineModel, LowFrequencyTensionIsTheQuasiStaticStiffnessTimesTheFairleadMotion) {
    fdtest::Line l = fdtest::taut_wire(20);
    l.xanc = 0.0f;
    l.danc = 100.0f;
    l.xfair = 300.0f;
    l.dfair = 10.0f;
    l.freq = {0.001f, 0.002f};
    const double chord = std::hypot(300.0, 90.0);
    const double ex = 300.0 / chord, ez = 90.0 / chord;
    const double k = (1.0e8 + 1.0e6) / chord;
    // Table: the vessel component, its value, and the expected complex
    // tension: the motion enters as i conj(value) (see TRANOM), the tension
    // at the anchor end is -k e.u.
    struct Case {
        int comp;
        cplx v;
        cplx want;
    };
    const Case cases[] = {
        {3, {1.0, 0.0}, cplx(0.0, -k * ez)},  // heave (1, 0): u_z = i
        {3, {0.0, 1.0}, cplx(-k * ez, 0.0)},  // heave (0, 1): u_z = 1
        {1, {1.0, 0.0}, cplx(0.0, -k * ex)},  // surge (1, 0): u_x = i
        {1, {0.5, -2.0}, cplx(2.0 * k * ex, -0.5 * k * ex)},
        {2, {1.0, 0.0}, cplx(0.0, 0.0)},      // sway across a straight line: no first-order tension
    };
    for (const Case& c : cases) {
        fdlines::FdModel m;
        ASSERT_EQ(fdtest::build(l, m), 0);
        fdlines::SeaWork w;
        std::vector<double> om(l.freq.begin(), l.freq.end());
        solve(m, w, one_component(c.comp, c.v), om, 0.5);
        for (int e : {1, 10, 20}) {
            const cplx t = tension(m, w, e, 1);
            EXPECT_NEAR(t.real(), c.want.real(), 2e-3 * k) << c.comp << " element " << e;
            EXPECT_NEAR(t.imag(), c.want.imag(), 2e-3 * k) << c.comp << " element " << e;
        }
        // The tension statistics routine forms the modulus of the same value.
        int ierr = 0;
        fdlines::CALFOR(m, w, 1, 1, 6, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_NEAR(w.resp(1), std::abs(tension(m, w, 1, 1)), 1e-9 * k);
        for (int r = 2; r <= 6; ++r) EXPECT_EQ(w.resp(r), 0.0);
    }
}

/// A line whose fairlead (its last point) lies at the water surface of deep
/// water at the vessel's origin.
fdtest::Line surface_fairlead() {
    fdtest::Line l = fdtest::taut_wire(10);
    l.xanc = -300.0f;
    l.danc = 100.0f;
    l.xfair = 0.0f;
    l.dfair = 0.0f;
    l.watdep = 1000.0f;
    l.freq = {0.3f, 0.6f};
    return l;
}

/// The prescribed fairlead motion UP of the solved model against the
/// displacement of the line model's own water particles at the fairlead
/// (from its wave kinematics, at every analysis frequency).
void expect_fairlead_moves_with_the_water(const fdlines::FdModel& m, const fdlines::SeaWork& w) {
    const int p = w.nip, e = w.ielp(p);
    const double* t = &m.tmat(1, e);
    auto global = [&](const double* v, double* out) {
        for (int i = 0; i < 3; ++i) out[i] = t[3 * i] * v[0] + t[3 * i + 1] * v[1] + t[3 * i + 2] * v[2];
    };
    for (int j = 1; j <= w.nfreq; ++j) {
        double g[12];
        const long base = static_cast<long>(p - 1) + static_cast<long>(w.nip) * static_cast<long>(w.ndir) * (j - 1);
        for (int k = 0; k < 12; ++k) g[k] = w.kin(12L * base + 1 + k);
        double re[3], im[3];
        global(g, re);      // drag factors, real part: the velocity's real part
        global(g + 6, im);  // and its imaginary part
        // Particle displacement = velocity / (-i w); the velocity is w (re + i im)
        // at the surface of deep water.
        for (int k = 0; k < 3; ++k) {
            const cplx disp = cplx(re[k], im[k]) * cplx(0.0, 1.0);
            const long o = 2L * static_cast<long>(w.ndir) * ((3 + k) + static_cast<long>(w.npres) * (j - 1));
            EXPECT_NEAR(w.up(o + 1), disp.real(), 1e-5) << "component " << k + 1 << " frequency " << j;
            EXPECT_NEAR(w.up(o + 2), disp.imag(), 1e-5) << "component " << k + 1 << " frequency " << j;
        }
    }
}

TEST(LineModel, VesselFollowingTheWavesMovesTheFairleadWithTheWaterSurface) {
    // A vessel in long waves follows the water surface: heave RAO 1 and surge
    // RAO -i cos(beta) in the vessel's convention (cosine wave, exp(+i w t)).
    // After TRANOM the fairlead (at the origin) must move as the water
    // particles of the line model's own wave kinematics at the surface.
    const fdtest::Line l = surface_fairlead();
    const double beta = static_cast<double>(0.4f);  // a table direction exactly
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    // The wave heading is a direction of the table, so that the
    // interpolation over directions is exact.
    fdlines::VesselTrf trf = one_component(3, {1.0, 0.0}, static_cast<float>(beta), 2.0f);
    for (int d = 1; d <= 2; ++d)
        for (int f = 1; f <= 2; ++f) {
            const double dir = trf.dir(d);
            trf.trf(1, d, f, 1) = 0.0f;
            trf.trf(2, d, f, 1) = static_cast<float>(-std::cos(dir));
            trf.trf(1, d, f, 2) = 0.0f;
            trf.trf(2, d, f, 2) = static_cast<float>(-std::sin(dir));
        }
    fdlines::SeaWork w;
    std::vector<double> om(l.freq.begin(), l.freq.end());
    solve(m, w, trf, om, beta);
    expect_fairlead_moves_with_the_water(m, w);
    EXPECT_NEAR(w.up(2L * 3 + 1), -std::cos(beta), 1e-6);  // surge: -cos(beta) + 0 i
    EXPECT_NEAR(w.up(2L * 5 + 2), 1.0, 1e-6);               // heave: 0 + 1 i
}

TEST(LineModel, WamitTablesOfAVesselFollowingTheWavesMoveTheFairleadWithTheWater) {
    // The whole way of the vessel's transfer functions into the line model:
    // a WAMIT table read as SYSTEM READ reads it (the program's axes and
    // directions), converted as the element method converts it (SETTRF),
    // and the wave direction handed over as the element method hands it.
    // The vessel is small against the waves and follows the water surface:
    // in WAMIT's convention (x forward, y to port, z up, exp(+i w t), phases
    // against the wave crest at the origin) surge -i cos(beta), sway
    // -i sin(beta), heave 1 per metre of wave.  Its fairlead at the origin
    // must move as the line model's own water particles there, for waves
    // from every side; half a period out would be UP = -particle.
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    fs::copy_file(fs::path(TEST_SOURCE_DIR) / ".." / ".." / "examples" / "vessel.out", dir / "raft.out");
    {
        std::ofstream f(dir / "raft.4");
        f << std::scientific << std::setprecision(6);
        for (const double per : {20.0, 10.0})
            for (int b = 0; b <= 360; b += 30) {
                const double br = b * 3.14159265358979 / 180.0;
                const cplx rao[6] = {cplx(0.0, -std::cos(br)), cplx(0.0, -std::sin(br)), 1.0, 0.0, 0.0, 0.0};
                for (int k = 0; k < 6; ++k)
                    f << "  " << per << "  " << static_cast<double>(b) << "  " << k + 1 << "  " << std::abs(rao[k]) << "  "
                      << std::arg(rao[k]) * 180.0 / 3.14159265358979 << "  " << rao[k].real() << "  " << rao[k].imag()
                      << "\n";
            }
    }
    constexpr int TAB = 41, MSG = 42;
    ASSERT_EQ(plat::fio::open({.unit = MSG, .file = (dir / "msg.txt").string(), .status = "REPLACE"}), 0);
    ASSERT_EQ(plat::fio::open({.unit = TAB, .file = (dir / "raft.4").string(), .status = "OLD", .action = "READ"}), 0);
    plat::Array3<std::complex<float>> wfm;
    plat::Array1<float> fre, vdir;
    std::string id(132, ' ');
    int isym = 0, status = 99;
    float depth = 0.0f;
    hydro::RWFMTRA((dir / "raft.4").string(), 3, wfm, fre, vdir, id, isym, depth, TAB, MSG, status);
    (void)plat::fio::close(TAB);
    (void)plat::fio::close(MSG);
    ASSERT_EQ(status, 0) << testsupport::read_file(dir / "msg.txt");
    fdlines::VesselTrf trf;
    fdlines::SETTRF(trf, wfm, fre, vdir);

    const fdtest::Line l = surface_fairlead();
    for (const int k : {1, 3, 4, 8, 10}) {
        // A direction of the program's table, relative to the vessel heading
        // (0 here), and the line model's wave heading FREADM makes of it.
        const float wdir = vdir(k);
        const double heading = frame::ANG2PI(-wdir);
        fdlines::FdModel m;
        ASSERT_EQ(fdtest::build(l, m), 0);
        fdlines::SeaWork w;
        std::vector<double> om(l.freq.begin(), l.freq.end());
        solve(m, w, trf, om, heading);
        SCOPED_TRACE(testing::Message() << "program direction " << wdir);
        expect_fairlead_moves_with_the_water(m, w);
    }
}

TEST(LineModel, SettrfReflectsTheDirectionsAndTurnsSurgeAndRoll) {
    plat::Array3<std::complex<float>> wfm(2, 4, 6);
    plat::Array1<float> fre(2), dir(4);
    fre(1) = 0.5f;
    fre(2) = 1.0f;
    const float d[4] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};
    for (int j = 1; j <= 4; ++j) dir(j) = d[j - 1];
    for (int f = 1; f <= 2; ++f)
        for (int j = 1; j <= 4; ++j)
            for (int k = 1; k <= 6; ++k) wfm(f, j, k) = {static_cast<float>(100 * f + 10 * j + k), static_cast<float>(-k)};
    fdlines::VesselTrf trf;
    fdlines::SETTRF(trf, wfm, fre, dir);
    ASSERT_EQ(trf.nvdir, 4);
    EXPECT_FLOAT_EQ(trf.dir(1), 6.2831855f - 4.712389f);
    EXPECT_FLOAT_EQ(trf.dir(4), 6.2831855f);
    for (int k = 1; k <= 6; ++k) {
        const float s = (k == 1 || k == 4) ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(trf.trf(1, 4, 2, k), s * (200 + 10 + k)) << k;  // vessel direction 0 sits last
        EXPECT_FLOAT_EQ(trf.trf(2, 1, 1, k), s * -k) << k;
    }
    plat::Array1<float> none;
    fdlines::SETTRF(trf, wfm, fre, none);
    EXPECT_EQ(trf.nvdir, 0);
}

}  // namespace
