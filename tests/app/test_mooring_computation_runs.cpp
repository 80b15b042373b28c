// Whole runs of the MOORING SYSTEM COMPUTATION items on the example spread
// with four winch lines: restoring curves with their files and the
// stiffness matrix, the optimum forces in the positioning system, a move
// with winch runs and the optimum line tensions, in one batch run.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace test_mooring_computation_runs {

namespace {

using namespace apptest;
using testsupport::has;
using testsupport::lines_of;

std::string answers(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\n";
    return s;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

class MooringRun : public WholeRun {
protected:
    // The example system with winches on lines 1, 4, 7 and 10 (one per cluster).
    void winch_system() const {
        std::string s = read_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT");
        for (const char* l : {"      1      1      1      0      1", "      4      1      1      0      1",
                              "      7      1      1      0      1", "     10      1      1      0      1"}) {
            const auto p = s.find(l);
            ASSERT_NE(p, std::string::npos) << l;
            s.replace(p + 27, 1, "1");
        }
        write_file(dir_ / "INFILE.DAT", s);
    }
};

TEST_F(MooringRun, RestoringCurvesOptimisationMoveAndOptimumTensions) {
    winch_system();
    input(answers({"N", "3", "REPORT.DAT", "N", "mooring computation run", "", "READ SYSTEM", "MOORING SYSTEM", "", "",
                   "", "  MOORING SYSTEM COMPUTATION", "", "@FILE 5", "@RESULT 4",
                   // restoring force northwards to 20 m, with files, a plot to the default device and the stiffness matrix
                   "RESTORING FORCE/MOMENT", "N", "0", "20", "Y", "N", "Y", "", "Y", "N",
                   // optimum forces: the winch lines at 600 kN wanted fairlead tension
                   "OPTIMUM FORCES IN POSITIONING SYSTEM", "", "", "", "", "Y", "Y",
                   // 10 m north with the winches run
                   "MOVE VESSEL", "r10", "", "", "Y", "Y", "Y",
                   // optimum tensions: 500 kN minimum, 10 m offset
                   "OPTIMUM LINE TENSIONS", "0", "500", "10", "", "Y", "Y", "Terminate"}));
    const Outcome r = run("/INTERFACE=LINE");
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& lis = r.listing;
    EXPECT_TRUE(has(lis, "D O R V A K    T E R M I N A T E D")) << lis;
    EXPECT_FALSE(has(lis, "is not in this build\n I->")) << lis;

    // The restoring table and restor.npl hold the same points.
    const auto p = lis.find("         * RESTORING FORCE *");
    ASSERT_NE(p, std::string::npos) << lis;
    const auto table = lines_of(lis.substr(p));
    const auto npl = lines_of(read_file(dir_ / "restor.npl"));
    ASSERT_EQ(npl.size(), 20u);
    EXPECT_EQ(npl[0], " Restoring force in    0.0 deg.");
    EXPECT_EQ(npl[1], "      6    1");
    EXPECT_EQ(npl[8], "   11");
    for (std::size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const auto t = words(table[10 + i]), f = words(npl[9 + i]);
        ASSERT_EQ(t.size(), 6u);
        ASSERT_EQ(f.size(), 6u);
        EXPECT_DOUBLE_EQ(std::stod(t[0]), std::stod(f[0]));   // offset
        EXPECT_NEAR(std::stod(t[1]), std::stod(f[1]), 0.05);  // force in the direction, kN
        EXPECT_NEAR(std::stod(t[4]), std::stod(f[4]), 0.05);  // largest tension, kN
        EXPECT_EQ(t[5], f[5]);                                 // its line
        EXPECT_DOUBLE_EQ(std::stod(f[0]), 2.0 * static_cast<double>(i));
    }
    // The force restores: against the offset, growing.
    EXPECT_LT(std::stod(words(npl[19])[1]), -1000.0);
    // ten_res.npl: 12 lines and the abscissa, two records per row
    const auto ten = lines_of(read_file(dir_ / "ten_res.npl"));
    ASSERT_EQ(ten.size(), 1u + 1u + 1u + 12u + 1u + 22u);
    EXPECT_EQ(ten[1], "     13    1");
    EXPECT_EQ(ten[3], " Tension in line  1 (kN)");
    EXPECT_EQ(words(ten[16]).size(), 10u);
    EXPECT_EQ(words(ten[17]).size(), 3u);
    // The plot went to the default device of a fresh run: rotated PostScript
    // in dvk021.ps, plot number 1 in the report.
    EXPECT_EQ(read_file(dir_ / "dvk021.ps").substr(0, 4), "%!PS");
    EXPECT_TRUE(has(r.report, "       ! PLOT NO :   1 !\n")) << r.report;

    // The stiffness matrix of the symmetric spread: equal surge and sway stiffness.
    const auto s = lis.find("  ***** Mooring stiffness at position");
    ASSERT_NE(s, std::string::npos);
    const auto k = lines_of(lis.substr(s));
    const double k11 = std::stod(words(k[2])[0]), k22 = std::stod(words(k[3])[1]);
    EXPECT_GT(k11, 1.0e5);
    EXPECT_NEAR(k22, k11, 1e-3 * k11);

    // The optimisation, the move and the optimum tensions, each taken over and reported.
    EXPECT_TRUE(has(lis, "         * OPTIMUM DISTRIBUTION OF FORCES IN POSITIONING SYSTEM *"));
    EXPECT_TRUE(has(r.report, "         Line tensions are used in further computations !")) << r.report;
    EXPECT_TRUE(has(r.report, "         Vessel is moved to New Position !"));
    EXPECT_TRUE(has(r.report, "         New Position  X1 (Northwards) .... :    10.0 m"));
    EXPECT_TRUE(has(lis, "         * OPTIMUM LINE TENSIONS *"));
    EXPECT_TRUE(has(r.report, "     Used in further computations !"));
    // the winch lines 7 and 10 are at the minimum tension of 500 kN
    const auto o = lis.rfind("     Line     Hor.        Total      length (m)    length (m)");
    ASSERT_NE(o, std::string::npos);
    const auto rows = lines_of(lis.substr(o));
    EXPECT_EQ(words(rows[8])[0], "7");
    EXPECT_EQ(words(rows[8])[1], "500.0");
}

// OPTIMUM LINE TENSIONS after EQUILIBRIUM POSITION has moved the vessel:
// every line of the example spread on a winch, the fixed load (-1500, 800) kN
// and 20000 kNm, the equilibrium at (-4.37, 2.30, 0.02 deg).  The tensions
// taken over must balance the load where the vessel is, and the winch runs
// must be measured from the present distances to the anchors.
// - Balance: the static mooring force afterwards (the program's own
//   evaluation of the lines at the present position with the new runs)
//   cancels the external force as well as the same optimisation does at the
//   start position (about 0.5 % from the tables' interpolation).
// - Runs: all lines at the minimum tension have one characteristic, so each
//   one's run is its present distance less one distance of the table; the
//   present distances follow from the geometry alone: anchors at the start
//   distance along each line's start direction from its fairlead (the
//   pretension is the same on every line), fairleads turned and moved with
//   the vessel.  Run minus the change of distance is then the same for all.
TEST_F(MooringRun, OptimumLineTensionsAfterAnEquilibriumMove) {
    std::string sys = read_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT");
    for (int il = 1; il <= 12; ++il) {
        const std::string w = (il < 10 ? "      " : "     ") + std::to_string(il) + "      1      1      ";
        const auto p = sys.find(w + "0      1");
        ASSERT_NE(p, std::string::npos) << il;
        sys[p + w.size()] = '1';
    }
    write_file(dir_ / "INFILE.DAT", sys);
    const std::string head = answers({"N", "3", "REPORT.DAT", "N", "optimum after equilibrium", "audit",
                                      "READ SYSTEM", "MOORING SYSTEM", "", "", "", "MODIFY SYSTEM", "FIXED FORCE",
                                      "-1500", "800", "0", "0", "20000", "0", "MOORING SYSTEM COMPUTATION", "N"});
    const std::string tail = answers({"OPTIMUM LINE TENSIONS", "0", "100", "5", "0", "Y", "Y",
                                      "STATIC FORCE FROM MOORING SYSTEM", "Y", "Terminate"});
    // The residual of the static mooring force against the external load.
    const auto residual = [&](const std::string& report) {
        const auto p = report.rfind("STATIC MOORING FORCE");
        EXPECT_NE(p, std::string::npos) << report;
        std::array<double, 3> r{1e9, 1e9, 1e9};
        if (p == std::string::npos) return r;
        const auto row = report.find(" !------------!", p);
        std::string line = report.substr(report.find('\n', row) + 1);
        line = line.substr(0, line.find('\n'));
        for (char& c : line)
            if (c == '!') c = ' ';
        const auto v = words(line);
        EXPECT_EQ(v.size(), 6u) << line;
        if (v.size() != 6) return r;
        return std::array<double, 3>{std::stod(v[0]) - 1500.0, std::stod(v[1]) + 800.0, std::stod(v[5]) + 20000.0};
    };

    input(head + tail);
    const Outcome start = run("-L", 180);
    ASSERT_EQ(start.code, 0) << start.err << start.listing;
    const auto r0 = residual(start.report);

    input(head + answers({"EQUILIBRIUM POSITION", "Y", "Y", "N"}) + tail);
    const Outcome moved = run("-L", 180);
    ASSERT_EQ(moved.code, 0) << moved.err << moved.listing;
    ASSERT_TRUE(has(moved.report, "                    -4.37      2.30      0.02\n")) << moved.report;
    const auto r1 = residual(moved.report);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_LT(std::fabs(r0[k]), k < 2 ? 15.0 : 150.0) << k;
        EXPECT_LT(std::fabs(r1[k]), k < 2 ? 15.0 : 150.0) << k;
    }

    // The runs of the lines at the minimum tension.
    const double x = -4.37, y = 2.30, psi = 0.02 * M_PI / 180.0, d0 = 1760.0;
    struct Fairlead {
        double tx, ty, alfa;
    };
    const std::array<Fairlead, 12> f{{{108, 21, 40}, {111, 21, 45}, {114, 21, 50}, {108, -21, -40},
                                      {111, -21, -45}, {114, -21, -50}, {-108, 21, 130}, {-111, 21, 135},
                                      {-114, 21, 140}, {-108, -21, -130}, {-111, -21, -135}, {-114, -21, -140}}};
    const auto table = moved.report.find("     Line     Hor.        Total      length (m)    length (m)\n");
    ASSERT_NE(table, std::string::npos) << moved.report;
    std::istringstream rows(moved.report.substr(table));
    std::string line;
    std::getline(rows, line);
    std::vector<double> base;
    while (std::getline(rows, line)) {
        const auto v = words(line);
        if (v.empty()) {
            if (base.empty()) continue;
            break;
        }
        ASSERT_EQ(v.size(), 7u) << line;  // line, hor., total, winched, ( run )
        const int il = std::stoi(v[0]);
        ASSERT_TRUE(il >= 1 && il <= 12) << line;
        if (std::stod(v[1]) != 100.0) continue;
        const Fairlead& l = f[static_cast<std::size_t>(il - 1)];
        const double a = l.alfa * M_PI / 180.0;
        const double ax = l.tx + d0 * std::cos(a), ay = l.ty + d0 * std::sin(a);
        const double fx = x + l.tx * std::cos(psi) - l.ty * std::sin(psi);
        const double fy = y + l.tx * std::sin(psi) + l.ty * std::cos(psi);
        const double change = std::hypot(ax - fx, ay - fy) - d0;
        base.push_back(std::stod(v[3]) - change);
    }
    ASSERT_GE(base.size(), 3u) << moved.report;
    for (const double b : base) EXPECT_NEAR(b, base.front(), 0.15) << moved.report.substr(table, 1200);
}

}  // namespace

}  // namespace test_mooring_computation_runs
