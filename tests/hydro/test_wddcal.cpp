// Tests of the wave-drift damping estimate against closed forms of the
// difference formulas on tables whose derivatives are known.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "dialogue/vornpar.hpp"
#include "hydro/wddcal.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_wddcal {

namespace {

// Checks WDDCAL by feeding it small tables built here and comparing each coefficient with a value
// worked out independently. The first test uses a smooth function whose finite differences are
// known exactly, the second a table too small to have slopes, and the third reads back the printed
// report. All three first set the shared IFILE parameter: 0 for the numeric tests, 3 for the
// printout, which then puts it back to 0.
constexpr double PI = 3.14159265358979;

struct Grid {
    plat::Array3<float> f;
    plat::Array1<float> dir, fre;
};

/// F(w, b, k) = c_k * (w^2 + s sin b) over a closed circle of 5 directions.
Grid grid(int nfre, int ncomp, double s) {
    Grid g;
    const int nd = 5;
    g.f.allocate(nfre, nd, ncomp);
    g.dir.allocate(nd);
    g.fre.allocate(nfre);
    // Radians from 0 to 2 pi in quarter turns, so row 5 repeats row 1 and closes the circle.
    for (int j = 1; j <= nd; ++j) g.dir(j) = static_cast<float>((j - 1) * PI / 2);
    for (int i = 1; i <= nfre; ++i) g.fre(i) = 0.2f + 0.1f * i;
    for (int i = 1; i <= nfre; ++i)
        for (int j = 1; j <= nd; ++j)
            for (int k = 1; k <= ncomp; ++k)
                g.f(i, j, k) = static_cast<float>(k * (g.fre(i) * g.fre(i) + s * std::sin(g.dir(j))));
    return g;
}

TEST(Wddcal, ClosedFormsOfTheDifferences) {
    dialogue::VORNSET(dialogue::vp::IFILE, 0);
    for (int ncomp : {3, 6}) {
        SCOPED_TRACE(ncomp);
        Grid g = grid(4, ncomp, 0.5);
        plat::Array4<float> b;
        hydro::WDDCAL(b, g.f, g.dir, g.fre, 12.0f, 6);
        ASSERT_EQ(b.extent(4), 3);
        // Yaw is the last component either way: row 6 of six, row 3 of three.
        const int y = ncomp == 6 ? 6 : 3;
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 5; ++j) {
                // Frequencies run from 0.3 to 0.6, so at i = 1 the one-sided slope is (0.16 -
                // 0.09) / 0.1 = 0.7, where 2w would give 0.6.
                const double w = g.fre(i), be = g.dir(j), q = w / 9.81;
                // Frequency: central differences of w^2 are exact (2w);
                // the ends take w1 + w2 and w3 + w4.
                const double dw = i == 1 ? g.fre(1) + g.fre(2) : i == 4 ? g.fre(3) + g.fre(4) : 2 * w;
                // Direction: sin over steps of 90 degrees: cos b sin(h)/h.
                const double db = 0.5 * std::cos(be) * std::sin(PI / 2) / (PI / 2);
                for (int k : {1, 2, y}) {
                    const int c = k == y ? y : k;
                    // Here a is w dF/dw + 4F and d is dF/db. For i = j = k = 1, a = 0.3 * 0.7 + 4
                    // * 0.09 = 0.57 and d = 0.318.
                    const double a = c * (w * dw + 4 * (w * w + 0.5 * std::sin(be)));
                    const double d = c * db;
                    EXPECT_NEAR(b(i, j, k, 1), q * (std::cos(be) * a - 2 * std::sin(be) * d), 1e-5) << i << j << k;
                    EXPECT_NEAR(b(i, j, k, 2), q * (std::sin(be) * a + 2 * std::cos(be) * d), 1e-5) << i << j << k;
                }
                // The yaw-rate column is filled in the yaw row alone, as the sway-sway term times
                // the length argument 12.
                EXPECT_NEAR(b(i, j, y, 3), b(i, j, 2, 2) * 12.0, 1e-5);
                EXPECT_EQ(b(i, j, 1, 3), 0.0f);
                EXPECT_EQ(b(i, j, 2, 3), 0.0f);
                if (ncomp == 6) {
                    for (int k = 3; k <= 5; ++k)
                        for (int m = 1; m <= 3; ++m) EXPECT_EQ(b(i, j, k, m), 0.0f);
                }
            }
    }
}

TEST(Wddcal, SingleFrequencyTwoDirectionsZeroLength) {
    dialogue::VORNSET(dialogue::vp::IFILE, 0);
    plat::Array3<float> f(1, 2, 3);
    plat::Array1<float> dir(2), fre(1);
    dir(1) = 0;
    dir(2) = static_cast<float>(PI);
    fre(1) = 0.5f;
    // Values differ between the two directions (11 and 21 for k = 1), so a nonzero direction slope
    // would show up in the sway column.
    for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 3; ++k) f(1, j, k) = 10.0f * j + k;
    plat::Array4<float> b;
    hydro::WDDCAL(b, f, dir, fre, 0.0f, 6);
    const float q = 0.5f / 9.81f;
    // At 0 degrees: surge velocity q * 4F, sway velocity q * 2 D = 0.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(b(1, 1, k, 1), q * 4 * f(1, 1, k));
        EXPECT_FLOAT_EQ(b(1, 1, k, 2), 0.0f);
    }
    EXPECT_EQ(b(1, 1, 3, 3), 0.0f);
}

TEST(Wddcal, PrintoutOnTheReportFile) {
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    ASSERT_EQ(plat::fio::open({.unit = 71, .file = (dir / "rep.txt").string(), .status = "REPLACE"}), 0);
    dialogue::VORNSET(dialogue::vp::IFILE, 3);
    Grid g = grid(2, 6, 0.0);
    plat::Array4<float> b;
    hydro::WDDCAL(b, g.f, g.dir, g.fre, 1.0f, 71);
    // Parameters outlive the test, so the printout is switched off again for whatever runs next in
    // this process.
    dialogue::VORNSET(dialogue::vp::IFILE, 0);
    (void)plat::fio::close(71);
    const auto lines = testsupport::lines_of(testsupport::read_file(dir / "rep.txt"));
    // Three heading lines, one row for each of 2 frequencies times 5 directions, and one closing
    // line.
    ASSERT_EQ(lines.size(), 3u + 10u + 1u);
    EXPECT_EQ(lines[1], " Wave-drift damping coefficients");
    EXPECT_EQ(lines[2], " Freq  Dir. wddc11, wddc12, wddc13, wddc21, wddc22, wddc23, wddc61 , wddc62, wddc63");
    EXPECT_EQ(lines[3].size(), 20u + 9u * 12u);
    EXPECT_EQ(lines[3].substr(0, 20), "     0.300     0.000");
    // Frequency varies fastest: rows 3 and 4 hold both frequencies at 0 degrees, so row 5 is the
    // first at 90, printed in degrees although passed in radians.
    EXPECT_EQ(lines[5].substr(10, 10), "    90.000");
}

}  // namespace

}  // namespace test_wddcal
