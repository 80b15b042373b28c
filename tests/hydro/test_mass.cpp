// Tests of the mass import from the WAMIT run log: the tanker's restoring and
// longest-period added mass against the printed values times rho g L^k and
// rho L^k, the structural mass of an inserted mass matrix, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "hydro/rmass.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_mass {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

// Feeds edited copies of a tanker run log to RMAWAM, directly or through RMASS, and checks the
// matrices, texts and messages that come back. The fixture keeps the log's text; a test edits a
// copy, and run writes it to case.out, opens it on LOG and calls the reader. Unit MSG is opened
// once in SetUp and closed by messages(), so a test may read the messages only after its last run.
// The expected values come from mass_block, from constants and from added(), which parses the log
// separately.
constexpr int LOG = 61, MSG = 62;

/// A structural mass matrix of the tanker's size, inserted after the line of
/// the centre of gravity (the real log has none).
const char* MASS_BLOCK =
    " Body mass matrix (kg, kg-m, kg-m^2):\n"
    "  9.4621E+07  0.0  0.0  0.0  2.3655E+08  0.0\n"
    "  0.0  9.4621E+07  0.0 -2.3655E+08  0.0  3.7186E+08\n"
    "  0.0  0.0  9.4621E+07  0.0 -3.7186E+08  0.0\n"
    "  0.0 -2.3655E+08  0.0  2.6178E+10  0.0  0.0\n"
    "  2.3655E+08  0.0 -3.7186E+08  0.0  3.6123E+11  0.0\n"
    "  0.0  3.7186E+08  0.0  0.0  0.0  3.6123E+11\n";

// The numbers of MASS_BLOCK with indices from 1: mass_block(2, 4) reads m[1][3], -2.3655E+08. The
// text and this table must be changed together.
double mass_block(int i, int j) {
    static const double m[6][6] = {{9.4621E+07, 0, 0, 0, 2.3655E+08, 0},
                                   {0, 9.4621E+07, 0, -2.3655E+08, 0, 3.7186E+08},
                                   {0, 0, 9.4621E+07, 0, -3.7186E+08, 0},
                                   {0, -2.3655E+08, 0, 2.6178E+10, 0, 0},
                                   {2.3655E+08, 0, -3.7186E+08, 0, 3.6123E+11, 0},
                                   {0, 3.7186E+08, 0, 0, 0, 3.6123E+11}};
    return m[i - 1][j - 1];
}

class Mass : public ::testing::Test {
protected:
    fs::path dir_;
    std::string log_;
    // A fatal failure here keeps the test body from running, so no test works on a missing log.
    void SetUp() override {
        const fs::path src = fs::path(TEST_DATA_DIR) / "wamit" / "tanker" / "tanker.out";
        ASSERT_TRUE(fs::exists(src)) << src;
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        fs::copy_file(src, dir_ / "tanker.out");
        log_ = testsupport::read_file(dir_ / "tanker.out");
        ASSERT_EQ(fio::open({.unit = MSG, .file = (dir_ / "msg.txt").string(), .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        (void)fio::close(LOG);
        (void)fio::close(MSG);
    }
    // Closing the unit completes the file before it is read, and also ends the writing of messages
    // until the unit is opened again.
    std::string messages() {
        (void)fio::close(MSG);
        return testsupport::read_file(dir_ / "msg.txt");
    }
    // Takes the text by value, so log_ stays as it was read and each test starts from the same
    // log.
    std::string with_mass(std::string text) {
        const auto p = text.find('\n', text.find("Center of Gravity"));
        text.insert(p + 1, MASS_BLOCK);
        return text;
    }
    // Returns the reader's error code. On the direct path the caller's m and s are sized n by n
    // here; through RMASS they are handed over as they come, and the callers afterwards use the
    // size they got.
    int run(const std::string& text, int n, plat::Array2<float>& m, plat::Array2<float>& s, plat::Array2<float>& c,
            bool via_rmass = false) {
        testsupport::write_file(dir_ / "case.out", text);
        EXPECT_EQ(fio::open({.unit = LOG, .file = (dir_ / "case.out").string(), .status = "OLD", .action = "READ"}),
                  0);
        // The nines are there to be overwritten: the check of mref against zeros below then shows
        // that the reader set it.
        std::array<float, 3> mref{9, 9, 9};
        std::array<float, 2> sref{9, 9};
        std::string mid(132, ' '), sid(132, ' ');
        int ierr = 0;
        c.allocate(3, 3);
        if (via_rmass) {
            hydro::RMASS(3, LOG, n == 6, m, s, mref, c, sref, mid, sid, MSG, ierr);
        } else {
            m.allocate(n, n);
            s.allocate(n, n);
            hydro::RMAWAM(LOG, n, m, s, mref, c, sref, mid, sid, MSG, ierr);
        }
        (void)fio::close(LOG);
        // The references and texts are checked only after a successful read, because the refusal
        // test calls this method too.
        if (ierr == 0) {
            EXPECT_EQ(mref, (std::array<float, 3>{0, 0, 0}));
            EXPECT_EQ(plat::trim(mid), "WAMIT mass data (struct.+amass_LF)");
            EXPECT_EQ(plat::trim(sid), "Tanker Lpp = 246 m, B = 46 m, T = 10 m");
        }
        return ierr;
    }
    /// The added mass printed for the longest period (163.88 s).
    std::map<std::pair<int, int>, double> added() {
        std::map<std::pair<int, int>, double> a;
        const auto p = log_.find("Wave period (sec) =  1.638800E+02");
        // Starts at the end of the table's heading line; the loop then takes rows of two indices
        // and two numbers and stops at the first text that does not fit.
        std::istringstream in(log_.substr(log_.find('\n', log_.find("A(I,J)", p))));
        int i, j;
        double av, bv;
        while (in >> i >> j >> av >> bv) a[{i, j}] = av;
        return a;
    }
};

TEST_F(Mass, TankerRestoringAndAddedMassScaled) {
    // With L = 1 each power of L is 1, so only the second pass can tell a wrong exponent: L = 2
    // gives 4, 8 and 16 for L^2, L^3 and L^4.
    for (double L : {1.0, 2.0}) {
        SCOPED_TRACE(L);
        std::string text = with_mass(log_);
        if (L == 2.0) {
            const auto p = text.find("Length scale:        1.00000");
            // Old and new text are both 28 characters long, so the columns of the line stay in
            // place. The printed coefficients are not changed, only the factor applied to them.
            text.replace(p, 28, "Length scale:        2.00000");
        }
        plat::Array2<float> m, s, c;
        // The streamed messages() is evaluated only when the assertion fails, so MSG stays open
        // for the second pass.
        ASSERT_EQ(run(text, 6, m, s, c), 0) << messages();
        const double rg = 1025.0 * 9.80665;
        // Printed: C(3,3) 10222, C(3,5) 31916, C(4,4) 0.92149E+06, C(4,6)
        // 374.61 (not kept: yaw), C(5,5) 0.43472E+08.
        EXPECT_NEAR(c(1, 1), 10222 * rg * L * L, 1e-6 * c(1, 1));
        // Rows and columns 1 to 3 of c stand for modes 3 to 5, so c(1, 3) is the printed C(3,5).
        EXPECT_NEAR(c(1, 3), 31916 * rg * L * L * L, 1e-6 * c(1, 3));
        EXPECT_EQ(c(3, 1), c(1, 3));
        EXPECT_EQ(c(1, 2), 0.0f);
        EXPECT_NEAR(c(2, 2), 0.92149E+06 * rg * std::pow(L, 4), 1e-6 * c(2, 2));
        EXPECT_NEAR(c(3, 3), 0.43472E+08 * rg * std::pow(L, 4), 1e-6 * c(3, 3));
        const auto a = added();
        ASSERT_EQ(a.size(), 18u);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                // The exponent is 3 for two translations, 5 for two rotations and 4 for a mixed
                // pair: (2, 4) gives 4, a factor of 16 at L = 2.
                const int k = (i <= 3 && j <= 3) ? 3 : (i >= 4 && j >= 4 ? 5 : 4);
                const auto it = a.find({i, j});
                const double av = it == a.end() ? 0.0 : it->second * 1025.0 * std::pow(L, k);
                // m holds structural plus added mass, so s is taken off first. The share of s in
                // the tolerance covers the digits a float loses in that difference: near 3.6E+11
                // neighbouring floats lie 32768 apart.
                EXPECT_NEAR(m(i, j) - s(i, j), av, 1e-6 * std::abs(av) + 1e-3 * std::abs(s(i, j))) << i << j;
                // The structural mass is expected as printed, at both length scales.
                EXPECT_FLOAT_EQ(s(i, j), static_cast<float>(mass_block(i, j)));
            }
    }
}

TEST_F(Mass, ThreeFreedomsAndProgramAxes) {
    plat::Array2<float> m3, s3, c3, m6, s6, c6;
    ASSERT_EQ(run(with_mass(log_), 3, m3, s3, c3, true), 0) << messages();
    ASSERT_EQ(run(with_mass(log_), 6, m6, s6, c6, true), 0) << messages();
    // Freedom i of the small matrix is mode f[i - 1] of the full one, so m3(3, 3) is compared with
    // m6(6, 6).
    const int f[3] = {1, 2, 6};
    // RMASS returns the matrix in axes with modes 2, 3, 5 and 6 reversed. An entry takes the
    // product of its two signs: (2, 6) keeps 3.7186E+08, while (1, 5) becomes -2.3655E+08.
    const float sg[6] = {1, -1, -1, 1, -1, -1};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(m3(i, j), m6(f[i - 1], f[j - 1]));
            EXPECT_FLOAT_EQ(s6(f[i - 1], f[j - 1]),
                            sg[f[i - 1] - 1] * sg[f[j - 1] - 1] * static_cast<float>(mass_block(f[i - 1], f[j - 1])));
        }
    // Sway-yaw coupling keeps its sign (both reversed); surge-pitch changes.
    EXPECT_GT(s6(2, 6), 0.0f);
    EXPECT_LT(s6(1, 5), 0.0f);
}

TEST_F(Mass, RefusedLogs) {
    struct Case {
        std::string text;
        const char* msg;
    };
    // This log and the next two get the mass matrix, so that they are not refused for the lack of
    // one.
    std::string bad_index = with_mass(log_);
    {
        // The search includes the printed value to pick one particular row; only its first 12
        // characters, the two indices, are replaced, at the same width.
        const auto p = bad_index.find("     6     6   1.698256E+08");
        ASSERT_NE(p, std::string::npos);
        bad_index.replace(p, 12, "     7     6");
    }
    std::string no_density = with_mass(log_);
    no_density.replace(no_density.find("Water density"), 13, "Water dense  ");
    std::string no_periods = with_mass(log_);
    no_periods.replace(no_periods.find("POTEN"), 5, "PATEN");
    const Case cases[] = {
        {log_, "No mass matrix found in WAMIT file"},  // the real log has none
        {bad_index, "Added-mass index     7     6 outside 1..6"},
        {no_density, "No positive water density"},
        {no_periods, "No list of wave periods"},
    };
    for (const auto& c : cases) {
        plat::Array2<float> m, s, k;
        EXPECT_EQ(run(c.text, 6, m, s, k), 1) << c.msg;
    }
    // Read once after the four runs, since messages() closes the unit they all write to.
    const std::string msg = messages();
    for (const auto& c : cases) EXPECT_NE(msg.find(c.msg), std::string::npos) << c.msg;
    EXPECT_NE(msg.find("**r*  ERROR RETURN FROM RMAWAM  ***"), std::string::npos);
}

}  // namespace

}  // namespace test_mass
