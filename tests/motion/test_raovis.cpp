// The transfer-function pre-calculation: the Gauss-Jordan solver and the
// equation of motion against LAPACK, the response standard deviation, the
// element data file and its capacities, the drag loads of slender elements
// (closed-form properties), and the whole pre-calculation on the real WAMIT
// output of a tanker (added mass, damping, exciting forces, hydrostatics and
// mass, read by the import's reader), whose own motion RAOs it must
// reproduce.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "hydro/rwffwam.hpp"
#include "hydro/rwfmtra.hpp"
#include "frame/dvkerr.hpp"
#include "motion/precal.hpp"
#include "motion/raovis.hpp"
#include "platform/fio.hpp"
#include "platform/lapack.hpp"
#include "model/run.hpp"
#include "model/vessel_dat.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using cfloat = std::complex<float>;
using testsupport::read_file;
using testsupport::write_file;

class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        model::reset();
        frame::ERRCLR();
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        old_ = fs::current_path();
        fs::current_path(dir_);
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(0, 1, 1, 1, iaux, 1, 3, 11, 5, 6);
        ASSERT_EQ(plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        dialogue::reset_dialogue();
        (void)plat::fio::close(6);
        fs::current_path(old_);
        model::reset();
    }
    std::string listing() {
        EXPECT_EQ(plat::fio::flush(6), 0);
        return read_file(dir_ / "DORVAK.LIS");
    }
    fs::path dir_, old_;
};

TEST(Gjsolv, AgreesWithLapackOnRandomSystems) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int n : {1, 3, 7, 12}) {
        const int nrhs = 3;
        std::vector<float> a(static_cast<std::size_t>(n * n)), y(static_cast<std::size_t>(n * nrhs));
        for (float& v : a) v = u(gen);
        for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i + i * n)] += 0.5f;  // away from singular
        for (float& v : y) v = u(gen);
        std::vector<float> a2 = a, y2 = y;
        std::vector<int> iw(static_cast<std::size_t>(3 * n)), ipiv(static_cast<std::size_t>(n));
        ASSERT_EQ(motion::GJSOLV(a, n, n, y, nrhs, iw), 1);
        ASSERT_EQ(plat::lapack::SGESV(n, nrhs, a2, n, ipiv, y2, n), 0);
        for (std::size_t k = 0; k < y.size(); ++k) EXPECT_NEAR(y[k], y2[k], 2e-4f * (1.0f + std::fabs(y2[k]))) << n;
    }
}

TEST(Gjsolv, SingularSystemsAreRefused) {
    std::vector<float> a(144, 0.0f), y(12, 1.0f);
    std::vector<int> iw(36);
    EXPECT_EQ(motion::GJSOLV(a, 12, 12, y, 1, iw), 2);  // only zeros
    std::vector<float> b = {1, 2, 2, 4};                  // rank 1
    std::vector<float> z = {1, 1};
    std::vector<int> iw2(6);
    EXPECT_EQ(motion::GJSOLV(b, 2, 2, z, 1, iw2), 2);
}

// The equation of motion (R - w^2 M - i w (B + Bv)) X = F + Fv against the
// complex LAPACK solver on the same system.
TEST(Cmot, AgreesWithTheComplexLapackSolve) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    plat::Array2<float> m(6, 6), b(6, 6), bv(6, 6), r(6, 6);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            m(i, j) = (i == j ? 5.0f : 0.0f) + 0.3f * u(gen);
            b(i, j) = 0.5f * u(gen);
            bv(i, j) = 0.2f * u(gen);
            r(i, j) = (i == j ? 3.0f : 0.0f) + 0.3f * u(gen);
        }
    std::array<cfloat, 6> f{}, fv{}, x{};
    for (int i = 0; i < 6; ++i) {
        f[static_cast<std::size_t>(i)] = cfloat(u(gen), u(gen));
        fv[static_cast<std::size_t>(i)] = cfloat(u(gen), u(gen));
    }
    const std::array<cfloat, 6> rhs = [&] {
        std::array<cfloat, 6> t{};
        for (std::size_t i = 0; i < 6; ++i) t[i] = f[i] + fv[i];
        return t;
    }();
    const float w = 0.9f;
    ASSERT_EQ(motion::CMOT(w, m, b, bv, r, f, fv, 6, x), 0);
    std::vector<cfloat> z(36), y(rhs.begin(), rhs.end());
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            z[static_cast<std::size_t>((i - 1) + (j - 1) * 6)] =
                cfloat(r(i, j) - w * w * m(i, j), -w * (b(i, j) + bv(i, j)));
    std::vector<int> ipiv(6);
    ASSERT_EQ(plat::lapack::CGESV(6, 1, z, 6, ipiv, y, 6), 0);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(x[i].real(), y[i].real(), 1e-4f * (1.0f + std::abs(y[i])));
        EXPECT_NEAR(x[i].imag(), y[i].imag(), 1e-4f * (1.0f + std::abs(y[i])));
        EXPECT_EQ(f[i], rhs[i]);  // F returns F + Fv
    }
}

TEST_F(Scratch, SingularEquationOfMotionIsReportedAndFails) {
    plat::Array2<float> m(6, 6), b(6, 6), bv(6, 6), r(6, 6);
    std::array<cfloat, 6> f{}, fv{}, x{};
    EXPECT_EQ(motion::CMOT(0.0f, m, b, bv, r, f, fv, 6, x), -1);
    EXPECT_NE(listing().find("     *** THE COEFFICIENT MATRIX IN CMOT IS SINGULAR ***\n"), std::string::npos);
}

TEST_F(Scratch, ResponseStandardDeviationAndItsRefusals) {
    const std::vector<float> om = {0.2f, 0.6f, 1.0f, 1.4f}, h = {1.0f, 0.8f, 0.5f, 0.1f};
    // Constant spectrum 2 on [0.6, 1.0]: H linear from 0.8 to 0.5, int H^2 S exactly by trapezoid of the grid.
    const std::vector<float> ws = {0.6f, 0.8f, 1.0f}, s = {2.0f, 2.0f, 2.0f};
    float sig = -1.0f;
    ASSERT_EQ(motion::RESSIG(h, om, s, ws, sig), 0);
    const double m0 = 0.5 * (0.8 * 0.8 + 0.65 * 0.65) * 2 * 0.2 + 0.5 * (0.65 * 0.65 + 0.5 * 0.5) * 2 * 0.2;
    EXPECT_NEAR(sig, std::sqrt(m0), 1e-5);
    // Beyond the table: the straight line through the last two points.
    std::vector<float> y2(1);
    ASSERT_EQ(motion::LININ(om, h, std::vector<float>{1.6f}, y2), 0);
    EXPECT_NEAR(y2[0], 0.1f - 0.4f * 0.2f / 0.4f, 1e-6f);
    // A refused table gives a failure and no stale integral.
    const std::vector<float> bad = {0.2f, 0.6f, 0.6f, 1.4f};
    sig = -1.0f;
    EXPECT_EQ(motion::RESSIG(h, bad, s, ws, sig), -1);
    EXPECT_EQ(sig, 0.0f);
    EXPECT_NE(listing().find("ARGUMENTS NOT IN INCREASING ORDER  2  3"), std::string::npos);
    // More than 300 spectrum points overrun no table: refused.
    std::vector<float> wl(301), sl(301, 1.0f);
    for (std::size_t i = 0; i < wl.size(); ++i) wl[i] = 0.2f + 0.004f * static_cast<float>(i);
    EXPECT_EQ(motion::RESSIG(h, om, sl, wl, sig), -1);
    EXPECT_EQ(sig, 0.0f);
}

TEST_F(Scratch, ElementDataFileAndItsCapacities) {
    write_file(dir_ / "ok.inp",
               "1, 1, 1\n-5.0\n-20 0 -30 0 30 2.0 1.0 8.0 0.5\n10 0 -25\n  5 1.2 3\n0 0 -10 0 0 10 1 2 0.9\n");
    ASSERT_EQ(plat::fio::open({.unit = 10, .file = "ok.inp", .status = "OLD", .action = "READ"}), 0);
    motion::ElementData el;
    int ist = 0;
    motion::ELEMRD(10, el, 6, ist);
    (void)plat::fio::close(10);
    ASSERT_EQ(ist, 0);
    EXPECT_EQ(el.npont, 1);
    EXPECT_EQ(el.nvcyl, 1);
    EXPECT_EQ(el.ncyl, 1);
    EXPECT_FLOAT_EQ(el.zref, -5.0f);
    EXPECT_FLOAT_EQ(el.pont(9, 1), 0.5f);
    EXPECT_FLOAT_EQ(el.vcyl(6, 1), 3.0f);  // a record run on over two lines
    EXPECT_FLOAT_EQ(el.cyl(9, 1), 0.9f);
    for (const auto& [text, what] : std::vector<std::pair<std::string, std::string>>{
             {"21 0 0\n0\n", "Number of pontoon elements    21 exceeds the capacity 20"},
             {"0 17 0\n0\n", "Number of vertical cylinder elements    17 exceeds the capacity 16"},
             {"0 0 51\n0\n", "Number of cylinder elements    51 exceeds the capacity 50"},
             {"0 0 2\n0\n1 2 3 4 5 6 7 8 9\n", "Cylinder record   2 cannot be read"}}) {
        write_file(dir_ / "bad.inp", text);
        ASSERT_EQ(plat::fio::open({.unit = 10, .file = "bad.inp", .status = "OLD", .action = "READ"}), 0);
        motion::ELEMRD(10, el, 6, ist);
        (void)plat::fio::close(10);
        EXPECT_EQ(ist, -1) << text;
        EXPECT_EQ(el.ncyl + el.npont + el.nvcyl, 0);
        EXPECT_NE(listing().find(what), std::string::npos) << what;
    }
}

// Drag loads of slender elements: the cut at the still-water plane, the
// projection normal to the axis and the linear scaling with the sea.
struct Sea {
    std::vector<float> om = {0.3f, 0.5f, 0.7f, 0.9f, 1.1f};
    std::vector<float> k;
    std::vector<float> ws = {0.3f, 0.5f, 0.7f, 0.9f, 1.1f};
    std::vector<float> s = {0.5f, 2.0f, 1.5f, 0.6f, 0.2f};
    motion::CTable x{5, 1, 6};
    Sea() {
        for (float w : om) k.push_back(w * w / 9.81f);
    }
};

TEST(Slcyld7, ColumnIsCutAtTheWaterPlaneAndDampingIsSymmetric) {
    Sea sea;
    motion::CTable f(5, 6, 1);
    plat::Array3<float> b(5, 6, 6);
    std::array<float, 3> p1{3.0f, 4.0f, 5.0f}, p2{3.0f, 4.0f, -20.0f};
    motion::SLCYLD7(p1, p2, -2.0f, 1.0f, 8.0f, 0.4f, sea.om, 1025.0f, 1, sea.k, 10, sea.x, sea.s, sea.ws, f, b);
    EXPECT_EQ(p1, (std::array<float, 3>{3.0f, 4.0f, -20.0f}));
    EXPECT_EQ(p2, (std::array<float, 3>{3.0f, 4.0f, 0.0f}));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(f(i, 3, 1), cfloat{});  // no vertical load on a vertical column
        for (int j = 1; j <= 6; ++j)
            for (int l = 1; l <= 6; ++l) EXPECT_NEAR(b(i, j, l), b(i, l, j), 1e-3f * (1.0f + std::fabs(b(i, j, l))));
    }
    EXPECT_GT(b(1, 1, 1), 0.0f);
    // Above the water: nothing.
    std::array<float, 3> q1{0, 0, 0}, q2{0, 0, 5};
    motion::SLCYLD7(q1, q2, 0.0f, 1.0f, 8.0f, 0.4f, sea.om, 1025.0f, 1, sea.k, 10, sea.x, sea.s, sea.ws, f, b);
    EXPECT_EQ(b(2, 1, 1), 0.0f);
    EXPECT_EQ(f(2, 1, 1), cfloat{});
}

TEST(Slpond7, AxialFlowGivesNothingAndLoadsScaleWithTheSea) {
    Sea sea;
    motion::CTable f(5, 6, 1), f4(5, 6, 1);
    plat::Array3<float> b(5, 6, 6), b4(5, 6, 6);
    const std::array<float, 3> e1{-30.0f, 5.0f, -12.0f}, e2{30.0f, 5.0f, -12.0f};
    motion::SLPOND7(e1, e2, -3.0f, 4.0f, 0.5f, 2.0f, 1.2f, 0.3f, sea.om, 1025.0f, 1, sea.k, 10, sea.x, sea.s, sea.ws,
                    f, b);
    std::vector<float> s4 = sea.s;
    for (float& v : s4) v *= 4.0f;
    motion::SLPOND7(e2, e1, -3.0f, 4.0f, 0.5f, 2.0f, 1.2f, 0.3f, sea.om, 1025.0f, 1, sea.k, 10, sea.x, s4, sea.ws, f4,
                    b4);
    float bmax = 0.0f;
    for (float v : b4) bmax = std::max(bmax, std::fabs(v));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(f(i, 1, 1), cfloat{});
        for (int l = 1; l <= 6; ++l) {
            EXPECT_EQ(b(i, 1, l), 0.0f);
            EXPECT_EQ(b(i, l, 1), 0.0f);
        }
        // Ends exchanged and the sea four times as energetic: loads twice as large.
        for (int j = 1; j <= 6; ++j) {
            EXPECT_NEAR(std::abs(f4(i, j, 1)), 2.0f * std::abs(f(i, j, 1)), 1e-3f * (1.0f + std::abs(f4(i, j, 1))));
            for (int l = 1; l <= 6; ++l)
                EXPECT_NEAR(b4(i, j, l), 2.0f * b(i, j, l), 1e-5f * bmax);
        }
    }
    EXPECT_GT(b(1, 2, 2), 0.0f);
}

// ------------------------------------------------------------ the tanker

struct Wamit {
    std::vector<float> om;                                             // ascending
    std::map<std::tuple<int, int, int>, std::complex<double>> x4;      // (freq, dir deg, dof)
};

// The tanker's mass, hydrostatics, added mass, damping and exciting forces
// of its WAMIT output in VESSEL_DAT through the reader of the import, for
// the headings 0, 90 and 180 deg (the 19 of the file thinned to 3) as a half
// circle (symmetry code 1); with WAMIT's own RAOs (.4), parsed here, on the
// same frequencies.
Wamit set_tanker() {
    const fs::path src = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
    for (const char* f : {"tanker.1", "tanker.3", "tanker.hst", "tanker.frc", "tanker.out"})
        if (!fs::exists(f)) fs::copy_file(src / f, f);
    auto& vd = model::VESSEL_DAT;
    EXPECT_EQ(plat::fio::open({.unit = 30, .file = "tanker.3", .status = "OLD", .action = "READ"}), 0);
    std::string id(132, ' ');
    float depth = 0.0f;
    int st = 0;
    hydro::RWFFWAM("tanker.3", 30, 3, vd.wff1, vd.wff_fre, vd.wff_dir, vd.isympr_wff, vd.amass_w, vd.damp_w, vd.mass6,
                   vd.stif, id, depth, 6, st);
    (void)plat::fio::close(30);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(vd.isympr_wff, 1);
    Wamit w;
    for (int k = 1; k <= static_cast<int>(vd.wff_fre.extent(1)); ++k) w.om.push_back(vd.wff_fre(k));
    std::ifstream in(src / "tanker.4");
    double per, beta, mod, pha, re, im;
    int i;
    while (in >> per >> beta >> i >> mod >> pha >> re >> im) {
        const double omg = 2.0 * M_PI / per;
        for (std::size_t k = 0; k < w.om.size(); ++k)
            if (std::fabs(w.om[k] - omg) < 1e-4 * omg)
                w.x4[{static_cast<int>(k) + 1, static_cast<int>(std::lround(beta)), i}] = std::complex<double>(re, im);
    }
    return w;
}

TEST_F(Scratch, TankerRaosFromItsWamitForcesAndCoefficients) {
    const fs::path src = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
    ASSERT_TRUE(fs::exists(src / "tanker.1")) << src;
    const Wamit w = set_tanker();
    auto& vd = model::VESSEL_DAT;
    const int nf = static_cast<int>(w.om.size());
    ASSERT_EQ(nf, 58);
    const std::array<int, 3> dirs{0, 90, 180};
    write_file(dir_ / "wam.inp", "0 0 0\n0.0\n");
    std::vector<float> ws, s;
    for (int i = 0; i < 40; ++i) {
        ws.push_back(0.3f + 0.025f * static_cast<float>(i));
        s.push_back(1.0f);
    }
    int ist = 0;
    motion::WAMADM(vd, ws, s, "wam.inp", std::array<int, 11>{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6}, ist);
    ASSERT_EQ(ist, 0) << listing();
    ASSERT_EQ(vd.wfm_dir.extent(1), 5);
    EXPECT_NEAR(vd.wfm_dir(4), 1.5f * static_cast<float>(M_PI), 1e-5f);
    EXPECT_EQ(vd.isympr_wfm, 0);
    // Heave, roll in the beam sea and pitch in head and following seas
    // against WAMIT, complex values; signs of the given sector (-1,-1,+1,+1,+1,-1), of the
    // mirrored one (-1,+1,+1,-1,+1,+1).
    const std::array<double, 6> s1{-1, -1, 1, 1, 1, -1}, s2{-1, 1, 1, -1, 1, 1};
    // Only where the RAO is at least 3 % of its largest value over the
    // frequencies (the tails are noise of both single-precision solves).
    const auto peak = [&](int d, int m) {
        double p = 0.0;
        for (int k = 1; k <= nf; ++k) {
            const auto it = w.x4.find({k, dirs[static_cast<std::size_t>(d - 1)], m});
            if (it != w.x4.end()) p = std::max(p, std::abs(it->second));
        }
        return p;
    };
    int compared = 0;
    for (int k = 1; k <= nf; ++k)
        for (int d = 1; d <= 3; ++d)
            for (int m : {3, 4, 5}) {
                if ((m == 4 && d != 2) || (m == 5 && d == 2)) continue;  // roll in beam, pitch in head and following seas
                const auto it = w.x4.find({k, dirs[static_cast<std::size_t>(d - 1)], m});
                ASSERT_NE(it, w.x4.end());
                const std::complex<double> ref = it->second;
                if (std::abs(ref) < 0.03 * peak(d, m)) continue;
                const double tol = 0.01 * std::abs(ref) + 1e-4 * peak(d, m);
                const std::complex<double> got(vd.wfm(k, d, m));
                EXPECT_LT(std::abs(got - s1[static_cast<std::size_t>(m - 1)] * ref), tol)
                    << "k " << k << " dir " << dirs[static_cast<std::size_t>(d - 1)] << " dof " << m << " " << got
                    << " " << ref;
                ++compared;
                if (d == 2) {
                    const std::complex<double> mir(vd.wfm(k, 4, m));
                    EXPECT_LT(std::abs(mir - s2[static_cast<std::size_t>(m - 1)] * ref), tol);
                }
            }
    EXPECT_GT(compared, 150);
}

// The tanker with two bilge-keel-like horizontal cylinders on its starboard
// side and a column, in a sea of 4 m significant height: the viscous iteration converges, the
// drag damps the roll resonance in the beam sea below the potential-flow
// value, and at file-output level 5 the passes are traced in "rao.tst", six
// lines (one per motion) for every pass that did not end the iteration.
TEST_F(Scratch, ViscousIterationDampsTheTankerRoll) {
    const fs::path src = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
    ASSERT_TRUE(fs::exists(src / "tanker.1")) << src;
    (void)set_tanker();
    auto& vd = model::VESSEL_DAT;
    // Reference: the potential-flow solution without elements.
    write_file(dir_ / "wam.inp", "0 0 0\n0.0\n");
    std::vector<float> ws, s;
    for (int i = 0; i < 60; ++i) {
        const double w = 0.25 + 0.02 * i;
        ws.push_back(static_cast<float>(w));
        // Pierson-Moskowitz of Hs 4 m, Tp 12 s: 5/16 Hs^2 wp^4 / w^5 exp(-5/4 (wp/w)^4)
        const double wp = 2 * M_PI / 12.0;
        s.push_back(static_cast<float>(5.0 / 16.0 * 16.0 * std::pow(wp, 4) / std::pow(w, 5) *
                                       std::exp(-1.25 * std::pow(wp / w, 4))));
    }
    const std::array<int, 11> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    int ist = 0;
    motion::WAMADM(vd, ws, s, "wam.inp", units, ist);
    ASSERT_EQ(ist, 0);
    const motion::CTable pot = vd.wfm;
    (void)set_tanker();
    write_file(dir_ / "wam.inp",
               "0 1 2\n2.5\n"
               "30 10 -10 5 6 1\n"
               "-80 23.5 -9.5 80 23.5 -9.5 1.2 0 3.0\n"
               "-60 23.5 -8.5 60 23.5 -8.5 1.2 0 3.0\n");
    const int iaux[2] = {0, 0};
    dialogue::reset_dialogue();
    dialogue::VORNINI(0, 1, 5, 1, iaux, 1, 3, 11, 5, 6);
    motion::WAMADM(vd, ws, s, "wam.inp", units, ist);
    ASSERT_EQ(ist, 0) << listing();
    // Roll in the beam sea at its resonance.
    int kmax = 1;
    for (int k = 1; k <= static_cast<int>(pot.extent(1)); ++k)
        if (std::abs(pot(k, 2, 4)) > std::abs(pot(kmax, 2, 4))) kmax = k;
    EXPECT_LT(std::abs(vd.wfm(kmax, 2, 4)), 0.95f * std::abs(pot(kmax, 2, 4)));
    EXPECT_GT(std::abs(vd.wfm(kmax, 2, 4)), 0.05f * std::abs(pot(kmax, 2, 4)));
    const auto trace = testsupport::lines_of(read_file(dir_ / "rao.tst"));
    EXPECT_GT(trace.size(), 0u);
    EXPECT_EQ(trace.size() % 6, 0u);
}

TEST_F(Scratch, PreCalculationRefusalsLeaveTheTransferFunctions) {
    auto& vd = model::VESSEL_DAT;
    vd.wfm.allocate(1, 1, 6);
    const std::array<int, 11> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    const std::vector<float> ws = {0.5f, 1.0f}, s = {1.0f, 1.0f};
    int ist = 0;
    motion::WAMADM(vd, ws, s, "wam.inp", units, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_NE(listing().find("Vessel structural mass 6DOF has not been defined"), std::string::npos);
    vd.mass6.allocate(6, 6);
    motion::WAMADM(vd, ws, s, "wam.inp", units, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_NE(listing().find("Element data file wam.inp cannot be opened"), std::string::npos);
    write_file(dir_ / "wam.inp", "25 0 0\n0.0\n");
    motion::WAMADM(vd, ws, s, "wam.inp", units, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_NE(listing().find("Number of pontoon elements    25 exceeds the capacity 20"), std::string::npos);
    std::vector<float> wl(301, 1.0f);
    motion::WAMADM(vd, wl, wl, "wam.inp", units, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_NE(listing().find("More than 300 points in the wave spectrum"), std::string::npos);
    EXPECT_EQ(vd.wfm.extent(1), 1);
}

}  // namespace

namespace {

// A vessel with two planes of symmetry given over 0 .. pi/2 (symmetry code
// 2): the stored circle 0, pi/2, pi, 3 pi/2, 2 pi takes its values from the
// source directions 1, 2, 1, 2, 1 with the signs of the mirror planes, as the
// blocks of the expansion say, written out here against the given sector.
TEST_F(Scratch, TwoPlaneSymmetryExpansionBlocks) {
    auto& vd = model::VESSEL_DAT;
    vd.mass6.allocate(6, 6);
    const int nf = 3;
    vd.amass_w.allocate(6, 6, nf);
    vd.damp_w.allocate(6, 6, nf);
    vd.wff_fre.allocate(nf);
    vd.wff_dir.allocate(2);
    vd.wff1.allocate(nf, 2, 6);
    for (int i = 1; i <= 6; ++i) {
        vd.mass6(i, i) = 1.0e6f * (i > 3 ? 100.0f : 1.0f);
        for (int k = 1; k <= nf; ++k) vd.damp_w(i, i, k) = 1.0e5f * (i > 3 ? 100.0f : 1.0f);
    }
    for (int i = 1; i <= 3; ++i) vd.stif(i, i) = 5.0e6f * (i > 1 ? 100.0f : 1.0f);
    for (int k = 1; k <= nf; ++k) {
        vd.wff_fre(k) = 0.4f + 0.3f * static_cast<float>(k);
        for (int d = 1; d <= 2; ++d)
            for (int m = 1; m <= 6; ++m) vd.wff1(k, d, m) = cfloat(1.0e5f * static_cast<float>(m + d), 3.0e4f * static_cast<float>(k));
    }
    vd.wff_dir(1) = 0.0f;
    vd.wff_dir(2) = 1.5707964f;
    vd.isympr_wff = 2;
    write_file(dir_ / "wam.inp", "0 0 0\n0.0\n");
    int ist = 0;
    motion::WAMADM(vd, std::vector<float>{0.5f, 1.0f}, std::vector<float>{1.0f, 1.0f}, "wam.inp",
                   std::array<int, 11>{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6}, ist);
    ASSERT_EQ(ist, 0) << listing();
    ASSERT_EQ(vd.wfm_dir.extent(1), 5);
    const float pi = 3.1415927f;
    const std::array<float, 5> dirs{0.0f, pi / 2, pi, 1.5f * pi, 2.0f * pi};
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(vd.wfm_dir(j), dirs[static_cast<std::size_t>(j - 1)], 1e-5f);
    // Block signs of the expansion: j = 1..2 (-1,-1,+1,+1,+1,-1), the given
    // sector as under symmetry code 1; j = 3 from source 1 mirrored fore and
    // aft (+1,-1,+1,+1,-1,+1); j = 4 from source 2 mirrored both ways
    // (+1,+1,+1,-1,-1,-1); j = 5 from source 1 mirrored port and starboard
    // (-1,+1,+1,-1,+1,+1).
    const std::array<std::array<float, 6>, 5> sign{{{-1, -1, 1, 1, 1, -1},
                                                    {-1, -1, 1, 1, 1, -1},
                                                    {1, -1, 1, 1, -1, 1},
                                                    {1, 1, 1, -1, -1, -1},
                                                    {-1, 1, 1, -1, 1, 1}}};
    const std::array<int, 5> src{1, 2, 1, 2, 1};
    for (int j = 3; j <= 5; ++j)
        for (int k = 1; k <= nf; ++k)
            for (int m = 1; m <= 6; ++m) {
                const int s = src[static_cast<std::size_t>(j - 1)];
                const float ratio = sign[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(m - 1)] /
                                    sign[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(m - 1)];
                EXPECT_EQ(vd.wfm(k, j, m), ratio * vd.wfm(k, s, m)) << j << " " << k << " " << m;
            }
}

}  // namespace

namespace {

// Pontoons, columns and bilge keels mirrored about the centre plane: in the
// following sea sway, roll and yaw are zero but for rounding noise (a few
// 1e-9), whose standard deviation wanders by percents from pass to pass.
// Measured against the largest motion of its kind the noise holds nothing
// back: the following sea ends its iteration as soon as surge, heave and
// pitch have settled (one traced pass, as for the head sea), where a test
// against its own size kept it going pass after pass.  The noise stays at
// the level of rounding.
TEST_F(Scratch, MirroredElementsConvergeWithMotionsThatAreZero) {
    (void)set_tanker();
    auto& vd = model::VESSEL_DAT;
    write_file(dir_ / "wam.inp",
               "2 4 2\n2.5\n"
               "-9 -60 20 60 20 8 6 2 3\n"
               "-9 -60 -20 60 -20 8 6 2 3\n"
               "50 20 -20 0 10 1\n50 -20 -20 0 10 1\n-50 20 -20 0 10 1\n-50 -20 -20 0 10 1\n"
               "-80 23.5 -9.5 80 23.5 -9.5 1.2 0 3.0\n"
               "-80 -23.5 -9.5 80 -23.5 -9.5 1.2 0 3.0\n");
    const int iaux[2] = {0, 0};
    dialogue::reset_dialogue();
    dialogue::VORNINI(0, 1, 5, 1, iaux, 1, 3, 11, 5, 6);
    std::vector<float> ws, s;
    for (int i = 0; i < 60; ++i) {
        const double w = 0.25 + 0.02 * i, wp = 2 * M_PI / 12.0;
        ws.push_back(static_cast<float>(w));
        s.push_back(static_cast<float>(5.0 / 16.0 * 16.0 * std::pow(wp, 4) / std::pow(w, 5) *
                                       std::exp(-1.25 * std::pow(wp / w, 4))));
    }
    int ist = 0;
    motion::WAMADM(vd, ws, s, "wam.inp", std::array<int, 11>{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6}, ist);
    ASSERT_EQ(ist, 0) << listing();
    EXPECT_EQ(listing().find("CONVERGENCE NOT OBTAINED"), std::string::npos);
    for (int d : {1, 3}) {
        float heave = 0.0f, sway = 0.0f;
        for (int k = 1; k <= static_cast<int>(vd.wfm.extent(1)); ++k) {
            heave = std::max(heave, std::abs(vd.wfm(k, d, 3)));
            sway = std::max(sway, std::abs(vd.wfm(k, d, 2)));
        }
        EXPECT_GT(heave, 0.5f);
        EXPECT_LT(sway, 1e-6f * heave);
    }
    // The trace in blocks of six lines per pass; a heading's passes start at 1.
    const auto trace = testsupport::lines_of(read_file(dir_ / "rao.tst"));
    ASSERT_EQ(trace.size() % 6, 0u);
    std::vector<int> passes;  // traced passes per heading that traced any
    for (std::size_t i = 0; i < trace.size(); i += 6) {
        const int pass = std::stoi(trace[i].substr(0, 3));
        if (pass == 1) passes.push_back(0);
        ASSERT_FALSE(passes.empty());
        ++passes.back();
    }
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0], 1);   // head sea
    EXPECT_GT(passes[1], 2);   // beam sea: the roll drag takes its passes
    EXPECT_EQ(passes[2], 1);   // following sea: as the head sea
}

TEST(MotionChange, ZeroMotionsAreMeasuredAgainstTheirKind) {
    using A = std::array<float, 6>;
    const auto change = [](const A& a, const A& b) { return motion::motion_change(a, b); };
    // Sway, roll and yaw at rounding noise, changing by 30 %.
    EXPECT_LT(change({0.2f, 4e-9f, 0.3f, 3e-10f, 0.007f, 1e-10f}, {0.2f, 5.2e-9f, 0.3f, 4e-10f, 0.007f, 1.3e-10f}), 1e-5f);
    // A clear motion (heave) that moves by 1e-3 of itself counts in full.
    EXPECT_NEAR(change({0.2f, 0.0f, 0.3f, 0.0f, 0.007f, 0.0f}, {0.2f, 0.0f, 0.3003f, 0.0f, 0.007f, 0.0f}), 1e-3f, 1e-5f);
    // A small motion at 5 % of the largest of its kind, against itself.
    EXPECT_NEAR(change({1.0f, 0.05f, 0.5f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.05005f, 0.5f, 0.0f, 0.0f, 0.0f}), 1e-3f, 2e-5f);
    // Below 1 % of its kind: against 1 % of the largest (here 0.01).
    EXPECT_NEAR(change({1.0f, 0.001f, 0.5f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.002f, 0.5f, 0.0f, 0.0f, 0.0f}), 0.1f, 1e-5f);
    // Rotations are not measured against translations: a roll of 1e-3 rad
    // among translations of metres changes by 1 % of itself.
    EXPECT_NEAR(change({1.0f, 1.0f, 1.0f, 1e-3f, 2e-4f, 1e-4f}, {1.0f, 1.0f, 1.0f, 1.01e-3f, 2e-4f, 1e-4f}), 1e-2f, 1e-4f);
    // Everything at or below 1e-9: no change counts.
    EXPECT_EQ(change({0, 0, 0, 0, 0, 0}, {1e-9f, 0, 0, 0, 0, 5e-10f}), 0.0f);
    // A motion that grows from zero: the full change.
    EXPECT_FLOAT_EQ(change({0, 0, 0, 0, 0, 0}, {0.5f, 0, 0, 0, 0, 0}), 1.0f);
}

}  // namespace

namespace {

// A body of diagonal mass, added mass, damping and restoring, and exciting
// forces force(k, d, mode) at the headings heads (deg) and the frequencies
// om: VESSEL_DAT gets the pre-calculation's data with symmetry code isym, and
// body.4 the RAOs X of (C - w^2 M + i w B) X = F as WAMIT writes them (period,
// heading, mode, modulus, phase in degrees, Re, Im; last period first).
// WAMADM then runs without elements, and its table must be the motion
// import's table of body.4, direction by direction and in every component.
template <class Force>
void expect_precalculation_is_the_import(const fs::path& dir, const std::vector<int>& heads, int isym, Force force,
                                         const std::function<std::string()>& listing) {
    auto& vd = model::VESSEL_DAT;
    const std::array<double, 3> om{0.5, 0.8, 1.1};
    const std::array<double, 6> m{2.0e6, 2.5e6, 3.0e6, 4.0e8, 6.0e8, 7.0e8}, b{1.0e5, 2.0e5, 3.0e5, 4.0e7, 5.0e7, 6.0e7},
        c{0.0, 0.0, 5.0e6, 3.0e8, 9.0e8, 0.0};
    const int nd = static_cast<int>(heads.size());
    vd.mass6.allocate(6, 6);
    vd.amass_w.allocate(6, 6, 3);
    vd.damp_w.allocate(6, 6, 3);
    vd.wff_fre.allocate(3);
    vd.wff_dir.allocate(nd);
    vd.wff1.allocate(3, nd, 6);
    for (int i = 1; i <= 6; ++i) {
        vd.mass6(i, i) = static_cast<float>(0.8 * m[static_cast<std::size_t>(i - 1)]);
        for (int k = 1; k <= 3; ++k) {
            vd.amass_w(i, i, k) = static_cast<float>(0.2 * m[static_cast<std::size_t>(i - 1)]);
            vd.damp_w(i, i, k) = static_cast<float>(b[static_cast<std::size_t>(i - 1)]);
        }
    }
    for (int i = 1; i <= 3; ++i) vd.stif(i, i) = static_cast<float>(c[static_cast<std::size_t>(i + 1)]);
    for (int d = 1; d <= nd; ++d)
        vd.wff_dir(d) = static_cast<float>(heads[static_cast<std::size_t>(d - 1)] * M_PI / 180.0);
    vd.isympr_wff = isym;
    std::string raos;
    for (int k = 3; k >= 1; --k) {
        const double w = om[static_cast<std::size_t>(k - 1)];
        vd.wff_fre(k) = static_cast<float>(w);
        for (int d = 1; d <= nd; ++d)
            for (int i = 1; i <= 6; ++i) {
                const std::complex<double> f = force(k, d, i);
                vd.wff1(k, d, i) = std::complex<float>(f);
                const auto q = static_cast<std::size_t>(i - 1);
                const std::complex<double> x = f / std::complex<double>(c[q] - w * w * m[q], w * b[q]);
                raos += plat::fio::format("(2E14.6,I6,4E14.6)", 2.0 * M_PI / w,
                                          static_cast<double>(heads[static_cast<std::size_t>(d - 1)]), i, std::abs(x),
                                          std::arg(x) * 180.0 / M_PI, x.real(), x.imag()) +
                        "\n";
            }
    }
    write_file(dir / "body.4", raos);
    write_file(dir / "body.out", " Gravity:     9.80665                Length scale:        1.00000\n"
                                 " Water depth:        infinite       Water density:     1025.00000\n");
    write_file(dir / "wam.inp", "0 0 0\n0.0\n");
    int ist = 0;
    motion::WAMADM(vd, std::vector<float>{0.5f, 1.0f}, std::vector<float>{1.0f, 1.0f}, "wam.inp",
                   std::array<int, 11>{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6}, ist);
    ASSERT_EQ(ist, 0) << listing();
    ASSERT_EQ(plat::fio::open({.unit = 31, .file = "body.4", .status = "OLD", .action = "READ"}), 0);
    plat::Array3<cfloat> imp;
    plat::Array1<float> fre, dir_tab;
    std::string id(132, ' ');
    int isym_imp = -1, status = 0;
    float depth = 0.0f;
    hydro::RWFMTRA("body.4", 3, imp, fre, dir_tab, id, isym_imp, depth, 31, 6, status);
    (void)plat::fio::close(31);
    ASSERT_EQ(status, 0) << listing();
    ASSERT_EQ(fre.extent(1), 3);
    const int nt = static_cast<int>(dir_tab.extent(1));
    ASSERT_EQ(vd.wfm_dir.extent(1), nt);
    for (int j = 1; j <= nt; ++j) {
        EXPECT_NEAR(vd.wfm_dir(j), dir_tab(j), 1e-5f) << j;
        if (j > 1) {
            EXPECT_GT(vd.wfm_dir(j), vd.wfm_dir(j - 1));
        }
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i <= 6; ++i)
                EXPECT_LT(std::abs(vd.wfm(k, j, i) - imp(k, j, i)), 1e-4f * std::abs(imp(k, j, i)) + 1e-12f)
                    << "headings " << nd << " dir " << j << " freq " << k << " mode " << i << " " << vd.wfm(k, j, i)
                    << " " << imp(k, j, i);
    }
}

// The same body given over 0 .. pi/2 (symmetry code 2): the calculated table
// is the import's table of the RAOs that solve the same equation of motion
// (a WAMIT file of them, read through the motion import), over the whole
// circle and in every component.  The given sector takes the same signs as
// under symmetry code 1 (the sector's own values do not depend on how it is
// completed), and the completion is the import's.
TEST_F(Scratch, TwoPlaneSymmetryGivesTheImportsTable) {
    const auto force = [](int k, int d, int mode) {
        return std::complex<double>(1.0e5 * mode * (d + 0.5) - 2.0e4 * k, 3.0e4 * k * (mode % 3 + 1) - 1.0e4 * d);
    };
    expect_precalculation_is_the_import(dir_, {0, 90}, 2, force, [this] { return listing(); });
}

// A body without any plane of symmetry given over the whole circle
// (symmetry code 0), for headings 0 .. 360 deg in an odd and in an even
// number: the calculated table is the motion import's table of the RAOs that
// solve the same equation of motion (a WAMIT file of them), direction by
// direction and in every component.
TEST_F(Scratch, WholeCircleGivesTheImportsTable) {
    for (const std::vector<int>& heads : {std::vector<int>{0, 90, 180, 270, 360}, std::vector<int>{0, 120, 240, 360},
                                          std::vector<int>{0, 45, 100, 180, 200, 315, 360}}) {
        SCOPED_TRACE(heads.size());
        model::reset();
        // Forces that differ at every heading, port from starboard included.
        const auto force = [&](int k, int d, int mode) {
            const double h = heads[static_cast<std::size_t>(d - 1)] % 360;
            return std::complex<double>(1.0e5 * mode * std::cos(0.02 * h + mode) - 2.0e4 * k,
                                        3.0e4 * k * (mode % 3 + 1) * std::sin(0.013 * h + 0.3) - 1.0e4 * mode);
        };
        expect_precalculation_is_the_import(dir_, heads, 0, force, [this] { return listing(); });
        EXPECT_EQ(model::VESSEL_DAT.isympr_wfm, 0);
    }
}

// The tanker's exciting forces mirrored into the whole circle (headings 0 ..
// 350 deg, port from starboard by the signs of a hull symmetric about its
// centre plane: sway, roll and yaw reversed), read by the import's reader
// (which closes the circle with 360 deg) and thinned to 0, 90, .. 360 deg:
// the pre-calculation gives the table of the half circle 0, 90, 180 deg
// completed by its mirror, and WAMIT's own RAOs (.4) as the motion import
// takes them over the whole circle.
TEST_F(Scratch, TankerOverTheWholeCircleAsOverTheHalf) {
    const fs::path src = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
    ASSERT_TRUE(fs::exists(src / "tanker.3")) << src;
    const Wamit w = set_tanker();
    auto& vd = model::VESSEL_DAT;
    write_file(dir_ / "wam.inp", "0 0 0\n0.0\n");
    std::vector<float> ws, s;
    for (int i = 0; i < 40; ++i) {
        ws.push_back(0.3f + 0.025f * static_cast<float>(i));
        s.push_back(1.0f);
    }
    const std::array<int, 11> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    int ist = 0;
    motion::WAMADM(vd, ws, s, "wam.inp", units, ist);
    ASSERT_EQ(ist, 0) << listing();
    const motion::CTable half = vd.wfm;
    ASSERT_EQ(half.extent(2), 5);

    // The whole circle of the same hull.
    for (const char* ext : {".1", ".hst", ".frc", ".out"}) fs::copy_file(std::string("tanker") + ext, std::string("ring") + ext);
    {
        std::ifstream in(src / "tanker.3");
        std::string out;
        const std::array<int, 6> mirror{1, -1, 1, -1, 1, -1};
        double per, beta, mod, pha, re, im;
        int i;
        for (std::string line; std::getline(in, line);) {
            std::istringstream ls(line);
            if (!(ls >> per >> beta >> i >> mod >> pha >> re >> im)) continue;
            out += line + "\n";
            if (beta > 0.5 && beta < 179.5) {  // all seven digits of the file kept
                const double sg = mirror[static_cast<std::size_t>(i - 1)];
                out += plat::fio::format("(1P,2E15.6,I6,4E15.6)", per, 360.0 - beta, i, mod,
                                         sg > 0 ? pha : pha + 180.0, sg * re, sg * im) +
                       "\n";
            }
        }
        write_file(dir_ / "ring.3", out);
    }
    model::reset();
    ASSERT_EQ(plat::fio::open({.unit = 30, .file = "ring.3", .status = "OLD", .action = "READ"}), 0);
    std::string id(132, ' ');
    float depth = 0.0f;
    int st = 0;
    hydro::RWFFWAM("ring.3", 30, 5, vd.wff1, vd.wff_fre, vd.wff_dir, vd.isympr_wff, vd.amass_w, vd.damp_w, vd.mass6,
                   vd.stif, id, depth, 6, st);
    (void)plat::fio::close(30);
    ASSERT_EQ(st, 0) << listing();
    EXPECT_EQ(vd.isympr_wff, 0);
    ASSERT_EQ(vd.wff_dir.extent(1), 5);
    EXPECT_NEAR(vd.wff_dir(5), 6.2831855f, 1e-5f);
    motion::WAMADM(vd, ws, s, "wam.inp", units, ist);
    ASSERT_EQ(ist, 0) << listing();
    ASSERT_EQ(vd.wfm_dir.extent(1), 5);
    const int nf = static_cast<int>(w.om.size());
    // Against the largest value of each motion over all directions: on the
    // mirror lines (0 and 180 deg) sway, roll and yaw are WAMIT's rounding
    // noise, which the two sign sets of the lines take either way.
    std::array<float, 6> peaks{};
    for (int d = 1; d <= 5; ++d)
        for (int m = 1; m <= 6; ++m)
            for (int k = 1; k <= nf; ++k)
                peaks[static_cast<std::size_t>(m - 1)] = std::max(peaks[static_cast<std::size_t>(m - 1)], std::abs(half(k, d, m)));
    for (int d = 1; d <= 5; ++d) {
        EXPECT_NEAR(vd.wfm_dir(d), (d - 1) * 1.5707964f, 1e-5f);
        for (int m = 1; m <= 6; ++m) {
            const float peak = peaks[static_cast<std::size_t>(m - 1)];
            for (int k = 1; k <= nf; ++k)
                EXPECT_LE(std::abs(vd.wfm(k, d, m) - half(k, d, m)), 1e-4f * peak + 1e-6f * std::abs(half(k, d, m)) + 1e-20f)
                    << "dir " << d << " mode " << m << " freq " << k << " " << vd.wfm(k, d, m) << " " << half(k, d, m);
        }
    }

    // WAMIT's RAOs through the motion import, over the whole circle.
    fs::copy_file(src / "tanker.4", "tanker.4");
    ASSERT_EQ(plat::fio::open({.unit = 31, .file = "tanker.4", .status = "OLD", .action = "READ"}), 0);
    plat::Array3<cfloat> imp;
    plat::Array1<float> fre, dir;
    int isym = -1, status = 0;
    hydro::RWFMTRA("tanker.4", 3, imp, fre, dir, id, isym, depth, 31, 6, status);
    (void)plat::fio::close(31);
    ASSERT_EQ(status, 0) << listing();
    ASSERT_EQ(dir.extent(1), 37);
    ASSERT_EQ(fre.extent(1), nf);
    int compared = 0;
    for (int d = 1; d <= 5; ++d) {
        const int j = 9 * (d - 1) + 1;  // 0, 90, 180, 270, 360 deg among the import's 10 deg steps
        ASSERT_NEAR(dir(j), vd.wfm_dir(d), 1e-5f);
        for (int m : {3, 4, 5}) {
            const bool beam = d == 2 || d == 4;
            if ((m == 4 && !beam) || (m == 5 && beam)) continue;  // roll in beam seas, pitch in the others
            float peak = 0.0f;
            for (int k = 1; k <= nf; ++k) peak = std::max(peak, std::abs(imp(k, j, m)));
            for (int k = 1; k <= nf; ++k) {
                const cfloat ref = imp(k, j, m);
                if (std::abs(ref) < 0.03f * peak) continue;
                EXPECT_LT(std::abs(vd.wfm(k, d, m) - ref), 0.01f * std::abs(ref) + 1e-4f * peak)
                    << "dir " << d << " dof " << m << " freq " << k << " " << vd.wfm(k, d, m) << " " << ref;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 200);
}

}  // namespace
