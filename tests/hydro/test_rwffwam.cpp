// The WAMIT reader of the pre-calculation data: the scaling of a small
// made-up body of length scale 2 against the closed forms of the
// non-dimensional WAMIT quantities, the real tanker output against its own
// lines, the thinning of the headings, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/rwffwam.hpp"
#include "hydro/wamit.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

constexpr int FORCE = 31, MSG = 32;
const fs::path TANKER = fs::path(TEST_SHARED_DIR) / "data" / "wamit" / "tanker";
using cfloat = std::complex<float>;

struct Result {
    plat::Array3<cfloat> wff;
    plat::Array1<float> fre, dir;
    int isympr = -9;
    plat::Array3<float> amass, damp;
    plat::Array2<float> mass6, stif{3, 3};
    std::string id = std::string(132, ' ');
    float depth = -5.0f;
    int status = 99;
};

class Rwffwam : public ::testing::Test {
protected:
    fs::path dir_;
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        ASSERT_EQ(fio::open({.unit = MSG, .file = (dir_ / "msg.txt").string(), .status = "REPLACE"}), 0);
    }
    void TearDown() override { (void)fio::close(MSG); }
    std::string messages() {
        EXPECT_EQ(fio::flush(MSG), 0);
        return testsupport::read_file(dir_ / "msg.txt");
    }
    Result read(const std::string& file, int maxdir) {
        Result r;
        EXPECT_EQ(fio::open({.unit = FORCE, .file = (dir_ / file).string(), .status = "OLD", .action = "READ"}), 0);
        hydro::RWFFWAM((dir_ / file).string(), FORCE, maxdir, r.wff, r.fre, r.dir, r.isympr, r.amass, r.damp, r.mass6,
                       r.stif, r.id, r.depth, MSG, r.status);
        (void)fio::close(FORCE);
        return r;
    }
    void write(const std::string& name, const std::string& text) { testsupport::write_file(dir_ / name, text); }
    // A body of length scale 2 in water of density 1000 and depth 50 m.
    void small_body() {
        write("b.out", " Gravity:     9.81000                Length scale:        2.00000\n"
                       " Water depth:        50.00000       Water density:     1000.00000\n");
        // Periods 10 and 5 s, headings 0, 45, 90 deg (in file order 90 first).
        std::string f3;
        for (const char* per : {"10.0", "5.0"})
            for (const char* h : {"90.0", "0.0", "45.0"})
                for (int m = 1; m <= 6; ++m)
                    f3 += std::string(per) + " " + h + " " + std::to_string(m) + " 0 0 " + std::to_string(0.1 * m) + " " +
                          std::to_string(-0.01 * m) + "\n";
        write("b.3", f3);
        write("b.1", "-1.0 1 1 7.0\n 0.0 1 1 8.0\n10.0 1 1 0.5 0.25\n10.0 4 4 0.3 0.2\n10.0 2 4 0.1 0.05\n"
                     " 5.0 1 1 0.6 0.35\n 5.0 3 5 0.2 0.1\n");
        write("b.hst", "3 3 1.5\n3 5 0.5\n5 3 0.5\n4 4 0.2\n5 5 3.0\n1 1 0.0\n");
    }
};

TEST_F(Rwffwam, SmallBodyIsMadeDimensional) {
    small_body();
    write("b.frc", "small body\n1 0 1 1 0 0 0 0 1\n1000.0\n0.0 0.0 1.0\n1\n"
                   "5e5 0 0 0 0 0\n0 5e5 0 0 0 0\n0 0 5e5 0 0 0\n0 0 0 2e7 0 0\n0 0 0 0 3e7 0\n0 0 0 0 0 3e7\n"
                   "1\n100 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n"
                   "1\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 7 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0\n");
    Result r = read("b.3", 0);
    ASSERT_EQ(r.status, 0) << messages();
    const double rho = 1000.0, g = 9.81, L = 2.0, pi = 3.141592653589793;
    ASSERT_EQ(r.fre.extent(1), 2);
    EXPECT_FLOAT_EQ(r.fre(1), static_cast<float>(2 * pi / 10));  // ascending frequencies
    EXPECT_FLOAT_EQ(r.fre(2), static_cast<float>(2 * pi / 5));
    ASSERT_EQ(r.dir.extent(1), 3);
    EXPECT_FLOAT_EQ(r.dir(2), static_cast<float>(pi / 4));
    EXPECT_EQ(r.isympr, 2);
    EXPECT_FLOAT_EQ(r.depth, 50.0f);
    // Forces rho g L^2, moments rho g L^3.
    for (int m = 1; m <= 6; ++m) {
        const double s = rho * g * std::pow(L, m >= 4 ? 3 : 2);
        EXPECT_NEAR(r.wff(2, 1, m).real(), 0.1 * m * s, 1e-5 * 0.1 * m * s) << m;
        EXPECT_NEAR(r.wff(2, 1, m).imag(), -0.01 * m * s, 1e-5 * 0.01 * m * s) << m;
    }
    // Added mass rho L^k, damping rho omega L^k (+ external 100 in surge), k = 3, 4, 5.
    const double w1 = 2 * pi / 10;
    EXPECT_NEAR(r.amass(1, 1, 1), 0.5 * rho * 8, 1e-3);
    EXPECT_NEAR(r.damp(1, 1, 1), 0.25 * rho * w1 * 8 + 100.0, 1e-2);
    EXPECT_NEAR(r.amass(4, 4, 1), 0.3 * rho * 32, 1e-2);
    EXPECT_NEAR(r.damp(2, 4, 1), 0.05 * rho * w1 * 16, 1e-2);
    EXPECT_NEAR(r.amass(3, 5, 2), 0.2 * rho * 16, 1e-2);
    EXPECT_EQ(r.amass(5, 3, 2), 0.0f);  // a line not in the file
    EXPECT_NEAR(r.damp(1, 1, 2), 0.35 * rho * (2 * pi / 5) * 8 + 100.0, 1e-2);
    // Restoring rho g L^k, k = 2, 3, 4, heave-roll-pitch (+ external 7 in heave).
    EXPECT_NEAR(r.stif(1, 1), 1.5 * rho * g * 4 + 7.0, 1e-1);
    EXPECT_NEAR(r.stif(1, 3), 0.5 * rho * g * 8, 1e-1);
    EXPECT_NEAR(r.stif(2, 2), 0.2 * rho * g * 16, 1e-1);
    EXPECT_NEAR(r.stif(3, 3), 3.0 * rho * g * 16, 1.0);
    ASSERT_TRUE(r.mass6.allocated());
    EXPECT_FLOAT_EQ(r.mass6(4, 4), 2e7f);
    EXPECT_NE(plat::trim(r.id).find("b"), std::string_view::npos);
}

TEST_F(Rwffwam, WithoutForceControlFileNoMassAndNoExternalTerms) {
    small_body();
    Result r = read("b.3", 0);
    ASSERT_EQ(r.status, 0) << messages();
    EXPECT_FALSE(r.mass6.allocated());
    EXPECT_NEAR(r.damp(1, 1, 1), 0.25 * 1000.0 * (2 * 3.141592653589793 / 10) * 8, 1e-2);
}

// The real tanker: 58 periods, 19 headings 0 .. 180 deg, against the lines
// of its files parsed here (length scale 1, density 1025, gravity 9.80665).
TEST_F(Rwffwam, TankerAgainstItsOwnLines) {
    for (const char* f : {"tanker.1", "tanker.3", "tanker.hst", "tanker.frc", "tanker.out"})
        fs::copy_file(TANKER / f, dir_ / f);
    Result r = read("tanker.3", 0);
    ASSERT_EQ(r.status, 0) << messages();
    ASSERT_EQ(r.fre.extent(1), 58);
    ASSERT_EQ(r.dir.extent(1), 19);
    EXPECT_EQ(r.isympr, 1);
    EXPECT_GE(r.depth, 100000.0f);
    for (int k = 2; k <= 58; ++k) EXPECT_GT(r.fre(k), r.fre(k - 1));
    const double rho = 1025.0, g = 9.80665;
    int checked = 0;
    {
        std::ifstream in(TANKER / "tanker.3");
        double per, beta, mod, pha, re, im;
        int m;
        while (in >> per >> beta >> m >> mod >> pha >> re >> im) {
            int k = 1;
            while (k <= 58 && std::fabs(r.fre(k) - 2 * 3.141592653589793 / per) > 1e-4 * r.fre(k)) ++k;
            ASSERT_LE(k, 58) << per;
            const int d = static_cast<int>(std::lround(beta / 10.0)) + 1;
            EXPECT_NEAR(r.wff(k, d, m).real(), re * rho * g, 1e-5 * std::abs(mod) * rho * g + 1e-3);
            EXPECT_NEAR(r.wff(k, d, m).imag(), im * rho * g, 1e-5 * std::abs(mod) * rho * g + 1e-3);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 58 * 19 * 6);
    {
        std::ifstream in(TANKER / "tanker.1");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            double per, a, b;
            int i, j;
            if (!(ls >> per >> i >> j >> a) || per <= 0.0 || !(ls >> b)) continue;
            const double w = 2 * 3.141592653589793 / per;
            int k = 1;
            while (k <= 58 && std::fabs(r.fre(k) - w) > 1e-4 * w) ++k;
            if (k > 58) continue;  // a period without exciting forces
            EXPECT_NEAR(r.amass(i, j, k), a * rho, 1e-5 * std::fabs(a * rho) + 1e-3);
            const double ext = (i == j && i == 1) ? 410000.0 : (i == j && i == 4) ? 1.56e9 : 0.0;
            EXPECT_NEAR(r.damp(i, j, k), b * rho * w + ext, 1e-5 * (std::fabs(b * rho * w) + ext) + 1e-3);
            ++n;
        }
        EXPECT_GT(n, 58 * 10);
    }
    EXPECT_NEAR(r.stif(3, 3), 4.347174E+07 * rho * g, 1e-5 * 4.347174E+07 * rho * g);
    EXPECT_NEAR(r.stif(1, 3), 3.191631E+04 * rho * g, 1e-5 * 3.191631E+04 * rho * g);
    ASSERT_TRUE(r.mass6.allocated());
    EXPECT_FLOAT_EQ(r.mass6(5, 5), 387080076077.14f);
    EXPECT_FLOAT_EQ(r.mass6(5, 3), -371857425.30f);
}

// More headings than the capacity: the smallest step that keeps 0 and 180 deg.
TEST_F(Rwffwam, HeadingsAreThinnedKeepingBothEnds) {
    for (const char* f : {"tanker.1", "tanker.3", "tanker.hst", "tanker.frc", "tanker.out"})
        fs::copy_file(TANKER / f, dir_ / f);
    for (const auto& [maxdir, n, step] : {std::tuple{12, 10, 2}, std::tuple{9, 7, 3}, std::tuple{3, 3, 9},
                                          std::tuple{2, 2, 18}, std::tuple{19, 19, 1}}) {
        Result r = read("tanker.3", maxdir);
        ASSERT_EQ(r.status, 0) << messages();
        ASSERT_EQ(r.dir.extent(1), n) << maxdir;
        for (int d = 1; d <= n; ++d)
            EXPECT_NEAR(r.dir(d), (d - 1) * step * 10.0f * 3.1415927f / 180.0f, 1e-5f) << maxdir << " " << d;
    }
    EXPECT_NE(messages().find(" 10 of the 19 wave headings are taken, at a step of  2"), std::string::npos);
}

// Headings over the whole circle: symmetry code 0; a circle that stops
// short of 360 deg is closed with the forces of 0 deg, one that reaches it
// is taken as it stands.
TEST_F(Rwffwam, WholeCircleOfHeadings) {
    for (const auto& heads : {std::vector<int>{0, 120, 240}, std::vector<int>{0, 90, 180, 270, 360},
                              std::vector<int>{0, 100, 190}}) {
        small_body();
        std::string f3;
        for (const char* per : {"10.0", "5.0"})
            for (const int h : heads)
                for (int m = 1; m <= 6; ++m)
                    f3 += fio::format("(A,I5,I3,A,2F9.3)", per, h, m, " 0 0", 0.1 * m + h / 1000.0, -0.01 * m - h / 500.0) +
                          "\n";
        write("b.3", f3);
        Result r = read("b.3", 0);
        ASSERT_EQ(r.status, 0) << messages();
        EXPECT_EQ(r.isympr, 0);
        std::vector<int> want = heads;
        if (want.back() != 360) want.push_back(360);
        ASSERT_EQ(r.dir.extent(1), static_cast<long>(want.size()));
        const double s = 1000.0 * 9.81 * 4.0;  // rho g L^2 of mode 1
        for (int d = 1; d <= static_cast<int>(want.size()); ++d) {
            const int h = want[static_cast<std::size_t>(d - 1)];
            EXPECT_NEAR(r.dir(d), h * 3.1415927f / 180.0f, 1e-5f);
            const int src = h == 360 && heads.back() != 360 ? 0 : h;  // the closing heading: heading 0's forces
            for (int k = 1; k <= 2; ++k) {
                EXPECT_NEAR(r.wff(k, d, 1).real(), (0.1 + src / 1000.0) * s, 2e-5 * s) << h;
                EXPECT_NEAR(r.wff(k, d, 1).imag(), (-0.01 - src / 500.0) * s, 2e-5 * s) << h;
            }
        }
    }
}

TEST_F(Rwffwam, Refusals) {
    const auto refused = [&](const std::string& why) {
        Result r = read("b.3", 0);
        EXPECT_EQ(r.status, -1) << why;
        EXPECT_NE(messages().find(why), std::string::npos) << why << "\n" << messages();
    };
    small_body();
    fs::remove(dir_ / "b.1");
    refused("Could not open WAMIT file " + (dir_ / "b.1").string());
    small_body();
    fs::remove(dir_ / "b.hst");
    refused("Could not open WAMIT file " + (dir_ / "b.hst").string());
    small_body();
    fs::remove(dir_ / "b.out");
    refused("Could not open WAMIT file " + (dir_ / "b.out").string());
    small_body();
    write("b.1", "10.0 1 1 0.5 0.25\n");
    refused(" of the exciting forces is not in file ");
    small_body();
    write("b.1", "10.0 1 7 0.5 0.25\n");
    refused("are not 1 to 6");
    small_body();
    write("b.1", "10.0 1 1 0.5\n");
    refused("no damping coefficient");
    small_body();
    write("b.3", "10.0 0.0 7 0 0 1 1\n");
    refused("mode number     7 is not 1 to 6");
    small_body();
    write("b.3", "10.0 0.0 1 0 0 1 x\n");
    refused("Error reading line     1 of file ");
    small_body();
    for (const char* heads : {"0.0 150.0", "0.0 90.0 380.0", "10.0 180.0", "-90.0 0.0 90.0", "0.0 180.0 360.5"}) {
        small_body();
        std::string f3;
        std::istringstream hs(heads);
        for (std::string h; hs >> h;) f3 += "10.0 " + h + " 1 0 0 1 1\n";
        write("b.3", f3);
        refused("The exciting forces must be given for headings from 0 to 180 deg, from 0 to 90 deg or from 0 deg "
                "over the whole circle");
    }
    small_body();
    write("b.3", "");
    refused("No exciting forces found in file ");
    small_body();
    write("b.frc", "form 1\n1 0 1 1 0 0 0 0 1\n2.5\n10 0 0\n0 40 0\n0 0 40\n0\n");
    refused("only the alternative form 2 of the force control file");
    small_body();
    write("b.frc", "t\n1 0 1 1 0 0 0 0 1\n1000\n0 0 0\n0\n0\n1\n1 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n"
                   "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n");
    refused("External stiffness outside heave, roll and pitch cannot be taken");
    small_body();
    write("b.frc", "t\n1 0 1 1 0 0 0 0 1\n1000\n0 0 0\n1\n1 0 0\n");
    refused("a matrix row of six values was expected");
}

}  // namespace
