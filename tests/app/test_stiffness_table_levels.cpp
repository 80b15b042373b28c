// The 6 x 6 stiffness matrix of the example spar's lines (the restoring job
// of examples/spar) with one table per line characteristic (nvl 1, as the
// example has it) and with two (nvl 2), as the README and
// docs/system-file.md describe them.  The matrix is printed with the force
// or moment in the row and the motion in the column.  With one table a
// line's tension does not depend on its fairlead's depth: the heave column
// is zero and the roll and pitch columns miss the fairleads' vertical motion
// (the matrix is not symmetric); the surge, sway and yaw columns are the
// same with either.  With two tables the heave stiffness agrees with an
// elastic catenary solved here, and the matrix is symmetric.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

using Matrix = std::array<std::array<double, 6>, 6>;  // [row][column], 0-based

// The root of F in [A, B] (F(A) and F(B) of opposite signs) by bisection.
double root(const std::function<double(double)>& f, double a, double b) {
    double fa = f(a);
    for (int k = 0; k < 200 && b - a > 1e-12 * std::max(1.0, std::fabs(a)); ++k) {
        const double m = 0.5 * (a + b), fm = f(m);
        if ((fa <= 0) == (fm <= 0)) a = m, fa = fm;
        else b = m;
    }
    return 0.5 * (a + b);
}

// An elastic catenary of length L (m), weight W in water (N/m) and axial
// stiffness EA (N) on a frictionless flat seabed: the vertical force (N) at
// a fairlead X (m) from the anchor horizontally and H (m) above it.  For a
// horizontal tension T and suspended length S:
//   x = (L - S)(1 + T/EA) + T/W asinh(W S/T) + T S/EA
//   z = T/W (sqrt(1 + (W S/T)^2) - 1) + W S^2/(2 EA).
double vertical_force(double L, double W, double EA, double X, double H) {
    const auto x = [&](double t, double s) { return (L - s) * (1 + t / EA) + t / W * std::asinh(W * s / t) + t * s / EA; };
    const auto z = [&](double t, double s) { return t / W * (std::sqrt(1 + std::pow(W * s / t, 2)) - 1) + W * s * s / (2 * EA); };
    const auto suspended = [&](double t) { return root([&](double s) { return z(t, s) - H; }, 1e-6, L); };
    const double tmax = root([&](double t) { return z(t, L) - H; }, 1e3, 1e9) * (1 - 1e-9);
    const double t = root([&](double t) { return x(t, suspended(t)) - X; }, 1e3, tmax);
    return W * suspended(t);
}

class StiffnessTableLevels : public WholeRun {
protected:
    // The restoring job's stiffness matrix with NVL tables per characteristic.
    Matrix run_with(int nvl) {
        const fs::path spar = fs::path(DORVAK_EXAMPLES_DIR) / "spar";
        dir_ = base_ / ("nvl" + std::to_string(nvl));
        fs::create_directories(dir_);
        for (const char* f : {"spar.4", "spar.out"}) fs::copy_file(spar / f, dir_ / f);
        std::string sys = read_file(spar / "SPAR.DAT");
        const std::string one = "      2     30      1\n";
        const auto p = sys.find(one);
        EXPECT_NE(p, std::string::npos) << "the characteristic's record of linpty, npocha and nvl";
        if (p != std::string::npos) sys.replace(p, one.size(), "      2     30      " + std::to_string(nvl) + "\n");
        write_file(dir_ / "SPAR.DAT", sys);
        input(read_file(spar / "restoring.INP"));
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 0) << r.err;
        Matrix k{};
        const auto at = r.report.find("***** Mooring stiffness at position");
        EXPECT_NE(at, std::string::npos) << r.report;
        if (at == std::string::npos) return k;
        std::istringstream in(r.report.substr(at));
        std::string line;
        std::getline(in, line);  // the heading
        std::getline(in, line);  // an empty line
        for (auto& row : k) {
            std::getline(in, line);
            std::istringstream l(line);
            for (double& v : row) l >> v;
            EXPECT_FALSE(l.fail()) << line;
        }
        return k;
    }
    void SetUp() override {
        WholeRun::SetUp();
        base_ = dir_;
    }
    fs::path base_;
};

TEST_F(StiffnessTableLevels, HeaveRollAndPitchTermsNeedTwoTables) {
    const Matrix k1 = run_with(1), k2 = run_with(2);
    constexpr int surge = 0, sway = 1, heave = 2, roll = 3, pitch = 4, yaw = 5;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(k1[i][heave], 0.0) << "one table: no force from a heave motion";
        for (const int j : {surge, sway, yaw}) EXPECT_EQ(k1[i][j], k2[i][j]) << "column " << j + 1;
    }
    // Three chains of 900 m, 0.7 kN/m in water, EA 0.55e8 kN/m2 x pi 0.095^2/4,
    // their anchors 836 m out in 320 m of water, the fairleads 6 m from the
    // axis at 70 m: the heave stiffness is three times dV/dh at 830 m.
    const double ea = 0.55e11 * std::numbers::pi * 0.095 * 0.095 / 4.0;
    const double dv = vertical_force(900.0, 700.0, ea, 830.0, 250.5) - vertical_force(900.0, 700.0, ea, 830.0, 249.5);
    EXPECT_NEAR(k2[heave][heave], 3.0 * dv, 0.01 * 3.0 * dv) << "two tables: K33 of the catenary";
    EXPECT_GT(k2[heave][heave], 0.0);
    // Two tables: surge-pitch and sway-roll terms symmetric; one table: not.
    EXPECT_NEAR(k2[surge][pitch], k2[pitch][surge], 1e-3 * std::fabs(k2[pitch][surge]));
    EXPECT_NEAR(k2[sway][roll], k2[roll][sway], 1e-3 * std::fabs(k2[roll][sway]));
    EXPECT_GT(std::fabs(k1[surge][pitch] - k1[pitch][surge]), 0.02 * std::fabs(k1[pitch][surge]));
    EXPECT_GT(std::fabs(k1[pitch][pitch] - k2[pitch][pitch]), 0.01 * std::fabs(k2[pitch][pitch]));
}

}  // namespace
