// Tests of the symmetry completion of motion transfer functions and of the
// motion transfer-function import from the real tanker output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "dialogue/vornpar.hpp"
#include "hydro/rwfmtra.hpp"
#include "hydro/symmetry.hpp"
#include "hydro/wamit.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_symmetry {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

constexpr double DEG = M_PI / 180.0;

/// A table whose value identifies frequency, direction and freedom.
std::complex<float> tag(int f, int j, int d) { return {100.0f * f + j, static_cast<float>(d)}; }

void make(const std::vector<double>& degs, int nfre, plat::Array3<std::complex<float>>& v, plat::Array1<float>& dir,
          plat::Array1<float>& fre) {
    const int n = static_cast<int>(degs.size());
    dir.allocate(n);
    fre.allocate(nfre);
    v.allocate(nfre, n, 6);
    for (int j = 1; j <= n; ++j) dir(j) = static_cast<float>(degs[j - 1] * DEG);
    for (int f = 1; f <= nfre; ++f) fre(f) = 0.1f * f;
    for (int f = 1; f <= nfre; ++f)
        for (int j = 1; j <= n; ++j)
            for (int d = 1; d <= 6; ++d) v(f, j, d) = tag(f, j, d);
}

struct SymCase {
    int code;
    std::vector<double> in;
    std::vector<double> out;                // directions after, degrees
    std::vector<int> from;                  // source direction index of each result
    std::vector<std::array<int, 6>> signs;  // sign per freedom of each result
};

TEST(Wfmsym, WorkedExamplesAndSigns) {
    const std::array<int, 6> P{1, 1, 1, 1, 1, 1}, L{1, -1, 1, -1, 1, -1}, T{-1, 1, 1, 1, -1, -1},
        B{-1, -1, 1, -1, -1, 1};
    const SymCase cases[] = {
        {1, {0, 45, 90, 135, 180}, {0, 45, 90, 135, 180, 225, 270, 315, 360}, {1, 2, 3, 4, 5, 4, 3, 2, 1},
         {P, P, P, P, P, L, L, L, L}},
        {2, {0, 30, 60, 90}, {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360},
         {1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 3, 2, 1}, {P, P, P, P, T, T, T, B, B, B, L, L, L}},
        {1, {0, 180}, {0, 180, 360}, {1, 2, 1}, {P, P, L}},
        {2, {0, 90}, {0, 90, 180, 270, 360}, {1, 2, 1, 2, 1}, {P, P, T, B, L}},
        {1, {10, 60, 170}, {10, 60, 170, 300, 350}, {1, 2, 3, 2, 1}, {P, P, P, L, L}},
        {1, {0}, {0}, {1}, {P}},
        {0, {0, 90, 180}, {0, 90, 180}, {1, 2, 3}, {P, P, P}},
        {3, {0, 90}, {0, 90}, {1, 2}, {P, P}},
        {-1, {0, 90}, {0, 90}, {1, 2}, {P, P}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " n " << c.in.size());
        plat::Array3<std::complex<float>> v;
        plat::Array1<float> dir, fre;
        make(c.in, 2, v, dir, fre);
        int code = c.code;
        hydro::WFMSYM(v, dir, fre, code);
        EXPECT_EQ(code, 0);
        ASSERT_EQ(dir.extent(1), static_cast<long>(c.out.size()));
        ASSERT_EQ(v.extent(2), static_cast<long>(c.out.size()));
        EXPECT_EQ(fre.extent(1), 2);
        for (std::size_t k = 0; k < c.out.size(); ++k) {
            const int j = static_cast<int>(k) + 1;
            EXPECT_NEAR(dir(j), c.out[k] * DEG, 2e-6) << k;
            for (int f = 1; f <= 2; ++f)
                for (int d = 1; d <= 6; ++d)
                    EXPECT_EQ(v(f, j, d), static_cast<float>(c.signs[k][d - 1]) * tag(f, c.from[k], d))
                        << "dir " << c.out[k] << " dof " << d;
        }
    }
}

TEST(Wfmsym, EmptyTables) {
    plat::Array3<std::complex<float>> v;
    plat::Array1<float> dir, fre;
    make({0, 90}, 0, v, dir, fre);
    int code = 2;
    hydro::WFMSYM(v, dir, fre, code);
    EXPECT_EQ(dir.extent(1), 5);
    EXPECT_EQ(v.extent(1), 0);
    make({}, 3, v, dir, fre);
    code = 1;
    hydro::WFMSYM(v, dir, fre, code);
    EXPECT_EQ(dir.extent(1), 0);
    EXPECT_EQ(v.extent(2), 0);
    EXPECT_EQ(code, 0);
}

TEST(Symdrf, MirrorsTheHalfCircle) {
    for (int ndof : {6, 3}) {
        plat::Array1<float> dir(5);
        plat::Array3<float> c(2, 5, ndof);
        dir(1) = 0;
        dir(2) = static_cast<float>(90 * DEG);
        dir(3) = static_cast<float>(M_PI);
        for (int f = 1; f <= 2; ++f)
            for (int j = 1; j <= 3; ++j)
                for (int d = 1; d <= ndof; ++d) c(f, j, d) = 10.0f * f + j + 0.1f * d;
        hydro::SYMDRF(dir, c);
        EXPECT_NEAR(dir(4), 270 * DEG, 1e-5);
        EXPECT_NEAR(dir(5), 360 * DEG, 1e-5);
        const std::vector<float> s6{1, -1, 1, -1, 1, -1}, s3{1, -1, -1};
        for (int f = 1; f <= 2; ++f)
            for (int d = 1; d <= ndof; ++d) {
                const float s = ndof == 6 ? s6[d - 1] : s3[d - 1];
                EXPECT_EQ(c(f, 4, d), s * c(f, 2, d));
                EXPECT_EQ(c(f, 5, d), s * c(f, 1, d));
            }
    }
}

class Import : public ::testing::Test {
protected:
    fs::path dir_;
    static constexpr int TAB = 41, MSG = 42;
    void SetUp() override {
        const fs::path tanker = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
        ASSERT_TRUE(fs::exists(tanker / "tanker.4")) << "real WAMIT data missing at " << tanker;
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        fs::create_directories(dir_ / "runs.2");
        for (const char* f : {"tanker.out", "tanker.4"}) fs::copy_file(tanker / f, dir_ / "runs.2" / f);
        dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
        ASSERT_EQ(fio::open({.unit = MSG, .file = (dir_ / "msg.txt").string(), .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        (void)fio::close(TAB);
        (void)fio::close(MSG);
    }
    std::string messages() {
        (void)fio::close(MSG);
        return testsupport::read_file(dir_ / "msg.txt");
    }
    int import(const fs::path& table, plat::Array3<std::complex<float>>& v, plat::Array1<float>& fre,
               plat::Array1<float>& dir, float& depth) {
        EXPECT_EQ(fio::open({.unit = TAB, .file = table.string(), .status = "OLD", .action = "READ"}), 0);
        std::string id(132, ' ');
        int isym = -5, status = 99;
        hydro::RWFMTRA(table.string(), 3, v, fre, dir, id, isym, depth, TAB, MSG, status);
        (void)fio::close(TAB);
        if (status == 0) {
            EXPECT_EQ(isym, 0);
        }
        return status;
    }
};

/// The tanker's half-circle table (0..180 degrees, hull symmetric about its
/// centre plane) in the program's convention: theta = beta with surge, sway
/// and yaw negated, and its mirror 360 - beta with the centre-plane signs;
/// every value compared with the file.
TEST_F(Import, TankerHalfCircleCompletedFromTheFile) {
    plat::Array3<std::complex<float>> v;
    plat::Array1<float> fre, dir;
    float depth = 1000.0f;
    ASSERT_EQ(import(dir_ / "runs.2" / "tanker.4", v, fre, dir, depth), 0) << messages();
    EXPECT_GE(depth, 100000.0f);
    ASSERT_EQ(dir.extent(1), 37);
    ASSERT_EQ(fre.extent(1), 58);
    EXPECT_FLOAT_EQ(dir(1), 0.0f);
    EXPECT_NEAR(dir(37), 2 * M_PI, 1e-6);
    for (int j = 2; j <= 37; ++j) EXPECT_LT(dir(j - 1), dir(j));
    const std::array<float, 6> read_sign{-1, -1, 1, 1, 1, -1}, mirror{1, -1, 1, -1, 1, -1};
    std::ifstream in(dir_ / "runs.2" / "tanker.4");
    double per, beta, mod, ph, re, im;
    int mode, n = 0;
    while (in >> per >> beta >> mode >> mod >> ph >> re >> im) {
        const int jb = static_cast<int>(std::lround(beta / 10)) + 1;
        int f = 0;
        for (int i = 1; i <= 58; ++i)
            if (std::abs(fre(i) - 2 * M_PI / per) < 1e-4 * fre(i)) f = i;
        ASSERT_GT(f, 0);
        const std::complex<float> file(static_cast<float>(re), static_cast<float>(im));
        EXPECT_EQ(v(f, jb, mode), read_sign[mode - 1] * file);
        const int jm = 38 - jb;  // 360 - beta; 180 is its own mirror line
        if (jb == 19) {
            ++n;
            continue;
        }
        EXPECT_NEAR(dir(jm), (360 - beta) * DEG, 1e-5);
        EXPECT_EQ(v(f, jm, mode), mirror[mode - 1] * read_sign[mode - 1] * file);
        ++n;
    }
    EXPECT_EQ(n, 6612);
    // Head and following seas are their own mirrors: the file's sway, roll
    // and yaw vanish there, so 0 and 360 degrees agree as the physics asks.
    for (int f = 1; f <= 58; ++f)
        for (int d = 1; d <= 6; ++d) EXPECT_NEAR(std::abs(v(f, 37, d) - v(f, 1, d)), 0.0f, 1e-12f);
    // The run log was found beside the table in a folder whose name holds a
    // full stop.
    EXPECT_EQ(messages().find("Could not open"), std::string::npos);
}

/// A quarter of the tanker's circle (0..90) read as a table of a hull
/// symmetric about both planes: the completion reproduces, at 180 - beta,
/// the file's values at beta with the transverse-plane signs applied.
TEST_F(Import, QuarterTableMirroredWithTheTwoPlaneSigns) {
    std::ifstream in(dir_ / "runs.2" / "tanker.4");
    std::ofstream out(dir_ / "runs.2" / "quarter.4");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream is(line);
        double per, beta;
        is >> per >> beta;
        if (beta <= 90.0) out << line << "\n";
    }
    out.close();
    fs::copy_file(dir_ / "runs.2" / "tanker.out", dir_ / "runs.2" / "quarter.out");
    plat::Array3<std::complex<float>> v;
    plat::Array1<float> fre, dir;
    float depth = 0;
    ASSERT_EQ(import(dir_ / "runs.2" / "quarter.4", v, fre, dir, depth), 0) << messages();
    ASSERT_EQ(dir.extent(1), 37);
    for (int k = 1; k <= 9; ++k) {  // 180 - beta for beta = 80 .. 0
        EXPECT_NEAR(dir(10 + k), (90 + 10 * k) * DEG, 1e-5);
        const std::array<float, 6> t{-1, 1, 1, 1, -1, -1};
        for (int f = 1; f <= 58; ++f)
            for (int d = 1; d <= 6; ++d) EXPECT_EQ(v(f, 10 + k, d), t[d - 1] * v(f, 10 - k, d));
    }
}

TEST_F(Import, GravityOfOtherUnitsAndMissingRunLog) {
    // A run log in feet: the gravity plays no part in the motions; it is
    // noted in one line, without a warning or a pause, and the import goes on.
    std::string log = testsupport::read_file(dir_ / "runs.2" / "tanker.out");
    const auto p = log.find("Gravity:     9.80665");
    ASSERT_NE(p, std::string::npos);
    log.replace(p, 20, "Gravity:    32.17400");
    testsupport::write_file(dir_ / "runs.2" / "tanker.out", log);
    plat::Array3<std::complex<float>> v;
    plat::Array1<float> fre, dir;
    float depth = 0;
    // Short relative names, so that the report lines (cut at 79) hold them.
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    EXPECT_EQ(import("runs.2/tanker.4", v, fre, dir, depth), 0);
    fs::copy_file("runs.2/tanker.4", "lone.4");
    EXPECT_EQ(import("lone.4", v, fre, dir, depth), -1);
    fs::current_path(here);
    const std::string m = messages();
    EXPECT_EQ(m.find("WARNING"), std::string::npos) << m;
    EXPECT_NE(m.find(" Note: gravitational acceleration       32.174 in file runs.2/tanker.out, not in SI units\n"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("ERROR  6 in RWFMTRA"), std::string::npos) << m;
    EXPECT_NE(m.find("Could not open Wamit file lone.4"), std::string::npos) << m;
}

/// A table whose last heading is 130 deg can be neither completed nor closed:
/// error 2 shows that heading in radians in free (list-directed) format.  The
/// line is the one gfortran writes for
///     WRITE (LINE, *) 'Largest direction angle of transfer functions is', D
/// with D = 130 * 0.017453292, put out by the error writer after one blank.
TEST_F(Import, LargestDirectionInFreeFormat) {
    std::ifstream in(dir_ / "runs.2" / "tanker.4");
    std::ofstream out(dir_ / "runs.2" / "part.4");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream is(line);
        double per, beta;
        is >> per >> beta;
        if (beta <= 130.0) out << line << "\n";
    }
    out.close();
    fs::copy_file(dir_ / "runs.2" / "tanker.out", dir_ / "runs.2" / "part.out");
    plat::Array3<std::complex<float>> v;
    plat::Array1<float> fre, dir;
    float depth = 0;
    EXPECT_EQ(import(dir_ / "runs.2" / "part.4", v, fre, dir, depth), 1);
    const std::string m = messages();
    EXPECT_NE(m.find("\n *********** ERROR  2 in RWFMTRA ************\n"
                     "  Largest direction angle of transfer functions is   2.26892805\n"),
              std::string::npos)
        << m;
}

}  // namespace

}  // namespace test_symmetry
