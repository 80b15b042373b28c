// The shared routines of the line model: the reporter's blocks, the
// frequency integration, the wave number against the dispersion relation,
// the depth attenuation, the interpolations, the wet fractions and the
// element axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fdlines/util.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace {

/// The text that F writes on a scratch unit.
template <class F>
std::string printed(F&& f) {
    // Takes a callable that receives the unit number and hands back what it printed. The unit is
    // closed before the file is read, so the text is complete on disk by then.
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    const std::string file = (dir / "out.txt").string();
    constexpr int unit = 41;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value and so cannot stand in
    // a function that returns a string.
    EXPECT_EQ(plat::fio::open({.unit = unit, .file = file, .status = "REPLACE"}), 0);
    f(unit);
    (void)plat::fio::close(unit);
    return testsupport::read_file(file);
}

TEST(Errlab, WritesTheThreeBlocks) {
    int ierr = 0;
    // With IERR 0 the reporter takes the error as not yet marked: it prints the 0 with a question
    // mark, adds the NB line and lowers IERR to -1, which the next call starts from.
    std::string t = printed([&](int u) { fdlines::ERRLAB("FD1SEA", 7200, u, ierr); });
    EXPECT_EQ(t,
              "\n   *** ERROR RETURN FROM ROUTINE - FD1SEA - ***\n"
              "   *** AT OR NEAR LABEL 7200, IERR =    0?  ***\n"
              "   *** NB - IERR DECREMENTED TO -1          ***\n\n");
    EXPECT_EQ(ierr, -1);
    // The five digits of 12345 do not fit the four-column label field, which is then filled with
    // asterisks. IERR is already negative, so it stays at -1 and the NB line is left out.
    t = printed([&](int u) { fdlines::ERRLAB("PRINFD_DVK", 12345, u, ierr); });
    EXPECT_EQ(t,
              "\n   *** ERROR RETURN FROM ROUTINE - PRINFD_DVK - ***\n"
              "   *** AT OR NEAR LABEL ****, IERR =   -1   ***\n\n");
    EXPECT_EQ(ierr, -1);
    // A positive IERR makes the block a warning, and the value is left as it was.
    ierr = 2;
    t = printed([&](int u) { fdlines::ERRLAB("STADEV", 100, u, ierr); });
    EXPECT_EQ(t,
              "\n   *** WARNING FROM ROUTINE - STADEV -      ***\n"
              "   *** AT OR NEAR LABEL  100, IERR =    2   ***\n\n");
    EXPECT_EQ(ierr, 2);
}

TEST(Intsp, TrapezoidOnTheTrueStepsAndSimpson) {
    // Unequal steps: the trapezoidal rule is exact for a straight line.
    const std::vector<double> x{0.0, 0.1, 0.5, 0.6, 2.0}, f{1.0, 1.2, 2.0, 2.2, 5.0};
    double r = 0.0;
    int ierr = 0;
    fdlines::INTSP(f, x, r, 1, 5, 6, ierr);
    EXPECT_NEAR(r, 2.0 + 4.0 / 2.0 * 2.0 / 1.0, 1e-12);  // int_0^2 (1 + 2x) dx = 6
    EXPECT_EQ(ierr, 0);
    // Simpson is exact for a cubic on equal steps.
    std::vector<double> xs, fs;
    for (int i = 0; i <= 8; ++i) {
        xs.push_back(0.25 * i);
        fs.push_back(std::pow(0.25 * i, 3));
    }
    // Method 2 is Simpson's rule: nine points give eight equal steps from 0 to 2, and the integral
    // of x cubed there is 16 / 4 = 4.
    fdlines::INTSP(fs, xs, r, 2, 9, 6, ierr);
    EXPECT_NEAR(r, 4.0, 1e-12);
    // Three points are one Simpson panel, the smallest case tried here.
    fdlines::INTSP(fs, xs, r, 2, 3, 6, ierr);
    EXPECT_NEAR(r, 0.25 / 3.0 * (0.0 + 4.0 * fs[1] + fs[2]), 1e-15);
    // Four points leave three steps, and Simpson's rule needs an even number, so the routine
    // reports on the unit it was given and sets IERR to -1.
    const std::string t = printed([&](int u) { fdlines::INTSP(fs, xs, r, 2, 4, u, ierr); });
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(testsupport::has(t, "      *** ERROR IN SUBROUTINE INTSP.\n")) << t;
}

TEST(Dpwavn, SatisfiesTheDispersionRelation) {
    const double pi = static_cast<double>(3.1415927f), g = 9.81;
    for (double h : {10.0, 100.0, 1000.0})
        for (double w : {0.001, 0.01, 0.1, 0.3, 0.6, 1.0, 2.0}) {
            const double k = fdlines::DPWAVN(w, g, h, 6);
            ASSERT_GT(k, 0.0) << w << " " << h;
            // The deep-water wave length over the depth decides which result is expected. For w =
            // 1 the length is about 61.6 m: at 1000 m depth the ratio is 0.06 and k is w * w / g
            // exactly, at 100 m it is 0.62 and the full relation applies.
            if ((2.0 * pi / (w * w / g)) / h < 0.3) {
                EXPECT_DOUBLE_EQ(k, w * w / g);
            } else {
                EXPECT_NEAR(g * k * std::tanh(k * h) / (w * w), 1.0, 2e-4) << w << " " << h;
            }
        }
    EXPECT_EQ(fdlines::DPWAVN(0.0, g, 100.0, 6), 0.0);
}

TEST(Depatt, HyperbolicFactorsAndDeepWater) {
    double fh = 0, fv = 0;
    const double k = 0.05, h = 40.0, z = -12.0;
    fdlines::DEPATT(k, h, z, fh, fv);
    EXPECT_NEAR(fh, std::cosh(k * (z + h)) / std::sinh(k * h), 1e-12);
    EXPECT_NEAR(fv, std::sinh(k * (z + h)) / std::sinh(k * h), 1e-12);
    // Here k h = 60, where the hyperbolic ratios have become exp(k z), so both factors must equal
    // exp(-3).
    fdlines::DEPATT(1.0, 60.0, -3.0, fh, fv);
    EXPECT_DOUBLE_EQ(fh, std::exp(-3.0));
    EXPECT_DOUBLE_EQ(fv, std::exp(-3.0));
    // exp(-60) is about 9e-27 and no underflow, so the exact zero expected below comes from a
    // cut-off.
    fdlines::DEPATT(1.0, 600.0, -60.0, fh, fv);
    EXPECT_EQ(fh, 0.0);
}

TEST(Interpolation, DlintLint1LocintAndIntlin) {
    const std::vector<float> x{1.0f, 2.0f, 4.0f};
    const std::vector<double> y{10.0, 20.0, 0.0}, xi{0.0, 1.5, 3.0, 5.0};
    std::vector<double> yi(4);
    int check = 0, ierr = 0;
    fdlines::DLINT(y, yi, x, xi, 3, 4, check, 6, ierr);
    // The flag is raised because 0 and 5 lie outside the table, which runs from 1 to 4.
    EXPECT_EQ(check, 1);
    EXPECT_DOUBLE_EQ(yi[0], 0.0);   // extrapolated on the first interval
    EXPECT_DOUBLE_EQ(yi[1], 15.0);
    EXPECT_DOUBLE_EQ(yi[2], 10.0);
    EXPECT_DOUBLE_EQ(yi[3], -10.0); // and on the last
    // A repeated abscissa makes an interval of zero length, over which no slope exists.
    const std::vector<float> bad{1.0f, 1.0f, 2.0f};
    check = 0;
    const std::string t = printed([&](int u) { fdlines::DLINT(y, yi, bad, xi, 3, 4, check, u, ierr); });
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(testsupport::has(t, "LABEL 1011")) << t;

    EXPECT_EQ(fdlines::LOCINT(x, 3, 0.5f), 0);
    // A value on a tabulated point belongs to the interval that starts there, counted from 1.
    // Below the table the result is 0, at its last point the number of points.
    EXPECT_EQ(fdlines::LOCINT(x, 3, 2.0f), 2);
    EXPECT_EQ(fdlines::LOCINT(x, 3, 4.0f), 3);
    const std::vector<float> dec{4.0f, 2.0f, 1.0f};
    EXPECT_EQ(fdlines::LOCINT(dec, 3, 3.0f), 1);
    float y0 = 0, sl = 0;
    const std::vector<float> strain{0.0f, 0.01f, 0.02f}, force{0.0f, 1.0e6f, 3.0e6f};
    // Beyond the table the last slope goes on: 2e6 / 0.01 = 2e8, and 3e6 + 0.01 * 2e8 = 5e6.
    fdlines::LINT1(strain, force, 3, 0.03f, y0, sl, 6, ierr);
    EXPECT_NEAR(y0, 5.0e6f, 1.0f);
    EXPECT_NEAR(sl, 2.0e8f, 100.0f);
    double n = 0, ea = 0;
    // One array holds all strains first, then all forces. At 0.015 the force is 1e6 + 0.005 * 2e8
    // = 2e6.
    const std::vector<float> tab{0.0f, 0.01f, 0.02f, 0.0f, 1.0e6f, 3.0e6f};
    ierr = 0;
    fdlines::AXIALSTIFF(0.015, tab, 3, n, ea, 6, ierr);
    EXPECT_NEAR(n, 2.0e6, 1.0);
    EXPECT_NEAR(ea, 2.0e8, 100.0);
    // A table of one entry is a constant EA, so the force is 5e7 * 0.01.
    const std::vector<float> one{5.0e7f};
    fdlines::AXIALSTIFF(0.01, one, 1, n, ea, 6, ierr);
    EXPECT_DOUBLE_EQ(n, 5.0e5);
    // Buoyancy decreasing with depth: the buoy's spring is the slope, a
    // negative (unstable) stiffness.
    const std::vector<float> btab{0.0f, 10.0f, 20.0f, 1000.0f, 900.0f, 850.0f};
    EXPECT_FLOAT_EQ(fdlines::BUOYSTIFF(5.0f, 3, btab, 6, ierr), -10.0f);
    // One point has no slope, hence no spring.
    EXPECT_FLOAT_EQ(fdlines::BUOYSTIFF(5.0f, 1, btab, 6, ierr), 0.0f);
}

TEST(Wetfrac, CasesOfTheWaterLevel) {
    struct C {
        double z1, z2;
        int status;
        // The wet parts of the element's first and second half. From -10 to 2 the middle lies at
        // -4: the first half is all wet, the second wet over 4 of its 6 m, so 2/3.
        float f1, f2;
    } cases[] = {
        {-10, -5, 2, 1, 1},    {5, 10, 0, 0, 0},      {-10, 10, 1, 1, 0},  {-10, 0, 2, 1, 1},
        {0, 10, 0, 0, 0},      {10, -10, -1, 0, 1},   {-10, 2, 1, 1, 2.0f / 3.0f}, {-2, 10, 1, 1.0f / 3.0f, 0},
    };
    for (const C& c : cases) {
        float f1 = -1, f2 = -1;
        int s = 9;
        fdlines::WETFRAC(c.z1, c.z2, 0.0, f1, f2, s);
        EXPECT_EQ(s, c.status) << c.z1 << " " << c.z2;
        EXPECT_FLOAT_EQ(f1, c.f1) << c.z1 << " " << c.z2;
        EXPECT_FLOAT_EQ(f2, c.f2) << c.z1 << " " << c.z2;
    }
}

TEST(Tramat, RowsAreTheElementAxes) {
    // The second element is vertical and the last nearly so: they have little or no horizontal
    // projection to take the other axes from.
    const double ends[][6] = {{0, 0, 0, 3, 4, 0}, {0, 0, 0, 0, 0, 5}, {1, 1, 1, -2, 1, 1}, {0, 0, 0, 1, 2, 3},
                              {0, 0, 0, 0.01, 0, 1}};
    for (const auto& p : ends) {
        double t[9];
        fdlines::TRAMAT(t, p, p + 3);
        const double l = std::sqrt((p[3] - p[0]) * (p[3] - p[0]) + (p[4] - p[1]) * (p[4] - p[1]) + (p[5] - p[2]) * (p[5] - p[2]));
        // The matrix is stored column by column, so row 1 is t[0], t[3] and t[6].
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(t[3 * j], (p[3 + j] - p[j]) / l, 1e-14);  // row 1 along the element
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                double s = 0;
                for (int j = 0; j < 3; ++j) s += t[3 * j + a] * t[3 * j + b];
                EXPECT_NEAR(s, a == b ? 1.0 : 0.0, 1e-12);
            }
        // Right-handed.
        const double det = t[0] * (t[4] * t[8] - t[7] * t[5]) - t[3] * (t[1] * t[8] - t[7] * t[2]) + t[6] * (t[1] * t[5] - t[4] * t[2]);
        EXPECT_NEAR(det, 1.0, 1e-12);
    }
}

TEST(Spmom, TrapezoidMomentsOnUnequalSteps) {
    const std::vector<double> w{0.5, 0.7, 1.2}, s{2.0, 2.0, 2.0};
    double m0, m1, m2, m4;
    fdlines::SPMOM(s, w, 3, m0, m1, m2, m4);
    EXPECT_NEAR(m0, 2.0 * 0.7, 1e-14);
    // The trapezoids are laid over w * s, not over s alone: 0.24 + 0.95 = 1.19.
    EXPECT_NEAR(m1, 0.5 * (0.5 * 2 + 0.7 * 2) * 0.2 + 0.5 * (0.7 * 2 + 1.2 * 2) * 0.5, 1e-14);
    fdlines::SPMOM(s, w, 1, m0, m1, m2, m4);
    EXPECT_EQ(m0, 0.0);
}

}  // namespace
