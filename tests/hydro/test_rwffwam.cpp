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

namespace test_rwffwam {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

// Runs RWFFWAM on small or edited WAMIT files in a scratch directory and compares its results with
// closed forms, with separately parsed source files or with a reference run. A test first writes
// or copies the files that share one stem, then read opens the force file on unit FORCE, calls the
// reader and returns its outputs in a Result. The status is left to the test, since refusals are
// expected results too. Messages gather on unit MSG, which stays open through a test unless the
// test reopens it.
constexpr int FORCE = 31, MSG = 32;
const fs::path TANKER = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";
using cfloat = std::complex<float>;

// The outputs of one call. The scalars start at values the tests do not expect, so an output the
// reader left alone would show up.
struct Result {
    // Indexed by frequency, heading and mode, each from 1.
    plat::Array3<cfloat> wff;
    // Frequencies in rad/s, ascending, and headings in radians.
    plat::Array1<float> fre, dir;
    // Symmetry code by the range of the headings: 0 for the whole circle, 1 for 0 to 180 deg, 2
    // for 0 to 90 deg.
    int isympr = -9;
    // Indexed by the two modes and then the frequency, unlike wff, where the frequency comes
    // first.
    plat::Array3<float> amass, damp;
    // mass6 is left unallocated when there is no force control file; stif is sized beforehand and
    // covers heave, roll and pitch only.
    plat::Array2<float> mass6, stif{3, 3};
    std::string id = std::string(132, ' ');
    float depth = -5.0f;
    // 0 after a successful read, -1 after a refusal.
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
    // Flushes instead of closing, so a test can look at the messages between reads; the text holds
    // everything written since the unit was last opened.
    std::string messages() {
        EXPECT_EQ(fio::flush(MSG), 0);
        return testsupport::read_file(dir_ / "msg.txt");
    }
    // The reader gets the force file both by name and as an open unit; the tests lay its
    // companions beside it under the same stem. With maxdir 0 the tests expect the headings
    // unthinned.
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
        // This file carries gravity, length scale, depth and density. No b.frc is written here; a
        // test that wants one adds it.
        write("b.out", " Gravity:     9.81000                Length scale:        2.00000\n"
                       " Water depth:        50.00000       Water density:     1000.00000\n");
        // Periods 10 and 5 s, headings 0, 45, 90 deg (in file order 90 first).
        std::string f3;
        // Columns 4 and 5 are zero, so the forces the tests expect can only come from the last two
        // columns, the real and imaginary parts.
        for (const char* per : {"10.0", "5.0"})
            for (const char* h : {"90.0", "0.0", "45.0"})
                for (int m = 1; m <= 6; ++m)
                    f3 += std::string(per) + " " + h + " " + std::to_string(m) + " 0 0 " + std::to_string(0.1 * m) + " " +
                          std::to_string(-0.01 * m) + "\n";
        write("b.3", f3);
        // The lines for periods -1 and 0 have no damping value and must not add a frequency. The
        // pair 3 5 stands without 5 3 to show what becomes of the missing partner.
        write("b.1", "-1.0 1 1 7.0\n 0.0 1 1 8.0\n10.0 1 1 0.5 0.25\n10.0 4 4 0.3 0.2\n10.0 2 4 0.1 0.05\n"
                     " 5.0 1 1 0.6 0.35\n 5.0 3 5 0.2 0.1\n");
        write("b.hst", "3 3 1.5\n3 5 0.5\n5 3 0.5\n4 4 0.2\n5 5 3.0\n1 1 0.0\n");
    }
};

TEST_F(Rwffwam, SmallBodyIsMadeDimensional) {
    small_body();
    // In this file a line with 1 announces a matrix of six rows: the mass, then a damping of 100
    // in surge, then a stiffness of 7 in heave.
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
    // The file gives 90 deg first, so 45 deg in second place shows that the headings were sorted.
    EXPECT_FLOAT_EQ(r.dir(2), static_cast<float>(pi / 4));
    EXPECT_EQ(r.isympr, 2);
    EXPECT_FLOAT_EQ(r.depth, 50.0f);
    // Forces rho g L^2, moments rho g L^3.
    for (int m = 1; m <= 6; ++m) {
        // The factor is 1000 * 9.81 * 4 = 39240 for the forces and twice that, 78480, for the
        // moments; surge is therefore expected as 3924.
        const double s = rho * g * std::pow(L, m >= 4 ? 3 : 2);
        EXPECT_NEAR(r.wff(2, 1, m).real(), 0.1 * m * s, 1e-5 * 0.1 * m * s) << m;
        EXPECT_NEAR(r.wff(2, 1, m).imag(), -0.01 * m * s, 1e-5 * 0.01 * m * s) << m;
    }
    // Added mass rho L^k, damping rho omega L^k (+ external 100 in surge), k = 3, 4, 5.
    const double w1 = 2 * pi / 10;
    EXPECT_NEAR(r.amass(1, 1, 1), 0.5 * rho * 8, 1e-3);
    // 0.25 * 1000 * 0.62832 * 8 gives 1256.64, and the external damping raises it to 1356.64. That
    // term is already dimensional and is added without scaling, at both frequencies.
    EXPECT_NEAR(r.damp(1, 1, 1), 0.25 * rho * w1 * 8 + 100.0, 1e-2);
    EXPECT_NEAR(r.amass(4, 4, 1), 0.3 * rho * 32, 1e-2);
    EXPECT_NEAR(r.damp(2, 4, 1), 0.05 * rho * w1 * 16, 1e-2);
    EXPECT_NEAR(r.amass(3, 5, 2), 0.2 * rho * 16, 1e-2);
    // Its partner (3, 5) is given, so a zero here means that the reader does not mirror entries
    // across the diagonal.
    EXPECT_EQ(r.amass(5, 3, 2), 0.0f);  // a line not in the file
    EXPECT_NEAR(r.damp(1, 1, 2), 0.35 * rho * (2 * pi / 5) * 8 + 100.0, 1e-2);
    // Restoring rho g L^k, k = 2, 3, 4, heave-roll-pitch (+ external 7 in heave).
    EXPECT_NEAR(r.stif(1, 1), 1.5 * rho * g * 4 + 7.0, 1e-1);
    // Mixed entries take L^3: 0.5 * 9810 * 8 = 39240.
    EXPECT_NEAR(r.stif(1, 3), 0.5 * rho * g * 8, 1e-1);
    EXPECT_NEAR(r.stif(2, 2), 0.2 * rho * g * 16, 1e-1);
    EXPECT_NEAR(r.stif(3, 3), 3.0 * rho * g * 16, 1.0);
    ASSERT_TRUE(r.mass6.allocated());
    // The mass matrix is taken as it stands in the force control file, without density or length
    // scale.
    EXPECT_FLOAT_EQ(r.mass6(4, 4), 2e7f);
    EXPECT_NE(plat::trim(r.id).find("b"), std::string_view::npos);
}

TEST_F(Rwffwam, WithoutForceControlFileNoMassAndNoExternalTerms) {
    small_body();
    // A missing b.frc is no error: the read succeeds, and the damping below lacks the 100 of the
    // test above.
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
            // Finds the frequency that belongs to the period of the line; k ends at 59 when none
            // fits, which the assertion below catches before k is used as an index.
            int k = 1;
            while (k <= 58 && std::fabs(r.fre(k) - 2 * 3.141592653589793 / per) > 1e-4 * r.fre(k)) ++k;
            ASSERT_LE(k, 58) << per;
            // The headings are 10 deg apart, so 40 deg is number 5.
            const int d = static_cast<int>(std::lround(beta / 10.0)) + 1;
            // The tolerance follows the modulus, because one part can be close to zero while the
            // other is large.
            EXPECT_NEAR(r.wff(k, d, m).real(), re * rho * g, 1e-5 * std::abs(mod) * rho * g + 1e-3);
            EXPECT_NEAR(r.wff(k, d, m).imag(), im * rho * g, 1e-5 * std::abs(mod) * rho * g + 1e-3);
            ++checked;
        }
    }
    // The extraction loop ends silently at text it cannot read; the count shows that it got
    // through all 6612 lines.
    EXPECT_EQ(checked, 58 * 19 * 6);
    {
        std::ifstream in(TANKER / "tanker.1");
        std::string line;
        int n = 0;
        // Read line by line, because lines of periods not above zero are skipped and a line may
        // lack the damping column.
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
            // The external damping expected from tanker.frc: 410000 in surge and 1.56e9 in roll,
            // on the diagonal only.
            const double ext = (i == j && i == 1) ? 410000.0 : (i == j && i == 4) ? 1.56e9 : 0.0;
            EXPECT_NEAR(r.damp(i, j, k), b * rho * w + ext, 1e-5 * (std::fabs(b * rho * w) + ext) + 1e-3);
            ++n;
        }
        // Guards against a loop that skips nearly every line and so passes without comparing much.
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
    // Each entry is the capacity, the headings kept and the step. The 19 headings have 18
    // intervals, and a step must divide 18 to keep both ends: for a capacity of 9, step 2 would
    // leave 10 headings, so step 3 with 7 is taken.
    for (const auto& [maxdir, n, step] : {std::tuple{12, 10, 2}, std::tuple{9, 7, 3}, std::tuple{3, 3, 9},
                                          std::tuple{2, 2, 18}, std::tuple{19, 19, 1}}) {
        Result r = read("tanker.3", maxdir);
        ASSERT_EQ(r.status, 0) << messages();
        ASSERT_EQ(r.dir.extent(1), n) << maxdir;
        for (int d = 1; d <= n; ++d)
            EXPECT_NEAR(r.dir(d), (d - 1) * step * 10.0f * 3.1415927f / 180.0f, 1e-5f) << maxdir << " " << d;
    }
    // Written by the first case, with capacity 12; the later reads append to the same message
    // file.
    EXPECT_NE(messages().find(" 10 of the 19 wave headings are taken, at a step of  2"), std::string::npos);
}

// Headings over the whole circle: symmetry code 0; a circle that stops
// short of 360 deg is closed with the forces of 0 deg, one that reaches it
// is taken as it stands.
TEST_F(Rwffwam, WholeCircleOfHeadings) {
    // The first list needs closing and the second ends at 360 deg. The third, unevenly spaced,
    // passes 180 deg by only 10 and still counts as a whole circle.
    for (const auto& heads : {std::vector<int>{0, 120, 240}, std::vector<int>{0, 90, 180, 270, 360},
                              std::vector<int>{0, 100, 190}}) {
        small_body();
        // The forces vary with the heading, so a force stored under the wrong one is noticed: mode
        // 1 at 120 deg is 0.1 + 0.12 = 0.22 and -0.01 - 0.24 = -0.25.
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
        // The expected list gets 360 deg only when the file does not already end there, so no
        // heading is expected twice.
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

// The tanker's force, added-mass and restoring files rearranged.  Their
// lines carry period, heading and mode (or the pair of modes), so two swapped
// blocks read as the file itself; a force block missing would leave forces of
// zero and a block or line given twice would keep the later one: both are
// refused, with the file, the line and what was expected.
TEST_F(Rwffwam, TankerFilesWithABlockMissingOrGivenTwice) {
    const auto lines_of = [](const fs::path& p) {
        std::ifstream in(p);
        std::vector<std::string> v;
        // getline drops the line end; it is put back so that joined lines make a file again.
        for (std::string l; std::getline(in, l);) v.push_back(l + "\n");
        return v;
    };
    // Joins the lines from index from up to, but not including, to.
    const auto join = [](const std::vector<std::string>& v, std::size_t from, std::size_t to) {
        std::string t;
        for (std::size_t k = from; k < to && k < v.size(); ++k) t += v[k];
        return t;
    };
    const auto f3 = lines_of(TANKER / "tanker.3");
    const auto f1 = lines_of(TANKER / "tanker.1");
    const auto hst = lines_of(TANKER / "tanker.hst");
    ASSERT_EQ(f3.size(), 58u * 19u * 6u);
    ASSERT_EQ(f1.size(), 60u * 18u);  // periods -1, 0 and the 58 of the forces, 18 pairs each
    // Force blocks of 6 lines from 0, 19 headings (0 .. 180 deg) to a period
    // (1.05, 1.10, 1.17 .. s).
    const auto block = [&](int period, int heading) {
        // Index from 0 of the block's first line: period 1 and heading 2 give 6 * 21 = 126, so the
        // block covers indices 126 to 131.
        const std::size_t b = 6u * static_cast<std::size_t>(19 * period + heading);
        return std::pair{b, b + 6};
    };
    const auto [s12, e12] = block(1, 2);
    const auto [s16, e16] = block(1, 6);
    const auto [s24, e24] = block(2, 4);
    // The messages name the files by full path, so the expected texts are built from the scratch
    // directory.
    const std::string n3 = (dir_ / "tanker.3").string(), n1 = (dir_ / "tanker.1").string(),
                      nh = (dir_ / "tanker.hst").string();
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::vector<std::string> message;  // empty: read as the file itself
    };
    const Case cases[] = {
        {"force blocks swapped", "tanker.3",
         join(f3, 0, s12) + join(f3, s16, e16) + join(f3, e12, s16) + join(f3, s12, e12) + join(f3, e16, f3.size()),
         {}},
        {"force block missing", "tanker.3", join(f3, 0, s24) + join(f3, e24, f3.size()),
         {"     WAMIT file " + n3 + " NOT read: no line for period 1.17000 s, heading 40.0000 deg, mode 1\n",
          "     expected among the lines   229 to   336 of that period: every period with every heading and the modes "
          "of the first block\n"}},
        {"force block twice", "tanker.3", join(f3, 0, f3.size()) + join(f3, 0, 6),
         {"     Error reading line  6613 of file " + n3 + "\n",
          "     period 1.05000 s, heading 0.00000 deg, mode 1 stands in line 1 already; expected: each period, heading "
          "and mode once\n"}},
        {"added-mass period twice", "tanker.1", join(f1, 0, f1.size()) + join(f1, 36, 54),
         {"     Error reading line  1081 of file " + n1 + "\n",
          "     period 1.05000 s, modes 1 1 stand in line 37 already; expected: each period and pair of modes once\n"}},
        {"added-mass period missing", "tanker.1", join(f1, 0, 54) + join(f1, 72, f1.size()),
         {"     Period  1.10000     of the exciting forces is not in file " + n1 + "\n"}},
        {"restoring entry twice", "tanker.hst", join(hst, 0, hst.size()) + "     3     3   1.000000E+04\n",
         {"     Error reading line    37 of file " + nh + "\n",
          "     entry 3 3 stands in line 15 already; expected: each entry once\n"}},
    };
    for (const char* f : {"tanker.1", "tanker.3", "tanker.hst", "tanker.frc", "tanker.out"})
        fs::copy_file(TANKER / f, dir_ / f);
    // The unchanged files are read first as the reference for the rearranged ones.
    const Result ref = read("tanker.3", 0);
    ASSERT_EQ(ref.status, 0) << messages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the edit of the previous case; the other two files are not edited by any case.
        for (const char* f : {"tanker.1", "tanker.3", "tanker.hst"})
            fs::copy_file(TANKER / f, dir_ / f, fs::copy_options::overwrite_existing);
        write(c.file, c.text);
        (void)fio::close(MSG);
        // Reopening with REPLACE empties the file, so a case cannot be satisfied by the messages
        // of an earlier one.
        ASSERT_EQ(fio::open({.unit = MSG, .file = (dir_ / "msg.txt").string(), .status = "REPLACE"}), 0);
        const Result r = read("tanker.3", 0);
        const std::string m = messages();
        if (c.message.empty()) {
            ASSERT_EQ(r.status, 0) << m;
            ASSERT_EQ(r.wff.extent(1), ref.wff.extent(1));
            ASSERT_EQ(r.wff.extent(2), ref.wff.extent(2));
            // Compared exactly, since the same printed numbers pass through the same arithmetic
            // whatever the order of the blocks.
            for (int k = 1; k <= ref.wff.extent(1); ++k)
                for (int d = 1; d <= ref.wff.extent(2); ++d)
                    for (int j = 1; j <= 6; ++j) EXPECT_EQ(r.wff(k, d, j), ref.wff(k, d, j));
            continue;
        }
        EXPECT_EQ(r.status, -1);
        for (const std::string& want : c.message) EXPECT_NE(m.find(want), std::string::npos) << want << "\n" << m;
    }
}

TEST_F(Rwffwam, Refusals) {
    // Expects status -1 together with the given text among the messages.
    const auto refused = [&](const std::string& why) {
        Result r = read("b.3", 0);
        EXPECT_EQ(r.status, -1) << why;
        EXPECT_NE(messages().find(why), std::string::npos) << why << "\n" << messages();
    };
    // Called again before each change to put back b.out, b.3, b.1 and b.hst. It does not remove
    // b.frc, so the cases that write one come last.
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
    // b.3 still has the periods 10 and 5 s, so the added mass for 5 s is missing.
    write("b.1", "10.0 1 1 0.5 0.25\n");
    refused(" of the exciting forces is not in file ");
    small_body();
    write("b.1", "10.0 1 7 0.5 0.25\n");
    refused("are not 1 to 6");
    small_body();
    // Only lines of a period above zero need a damping value; small_body itself has lines for -1
    // and 0 without one.
    write("b.1", "10.0 1 1 0.5\n");
    refused("no damping coefficient");
    small_body();
    write("b.3", "10.0 0.0 7 0 0 1 1\n");
    refused("mode number     7 is not 1 to 6");
    small_body();
    write("b.3", "10.0 0.0 1 0 0 1 x\n");
    refused("Error reading line     1 of file ");
    small_body();
    // Each list breaks the accepted ranges in its own way: ending at 150 deg, passing 360 deg
    // clearly or by half a degree, or starting above or below 0 deg.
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
    // Here the third line is followed by three rows of three values, in place of the matrices with
    // rows of six that the other files announce.
    write("b.frc", "form 1\n1 0 1 1 0 0 0 0 1\n2.5\n10 0 0\n0 40 0\n0 0 40\n0\n");
    refused("only the alternative form 2 of the force control file");
    small_body();
    // The two zeros leave out mass and damping; the stiffness matrix then has its only entry in
    // surge, which the 3 by 3 result cannot hold.
    write("b.frc", "t\n1 0 1 1 0 0 0 0 1\n1000\n0 0 0\n0\n0\n1\n1 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n"
                   "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n");
    refused("External stiffness outside heave, roll and pitch cannot be taken");
    small_body();
    // The mass matrix is announced, but its first row ends after three values.
    write("b.frc", "t\n1 0 1 1 0 0 0 0 1\n1000\n0 0 0\n1\n1 0 0\n");
    refused("a matrix row of six values was expected");
}

}  // namespace

}  // namespace test_rwffwam
