// Whole runs of the MOORING SYSTEM COMPUTATION branch: the example job's
// equilibrium, whose mooring force printed afterwards must balance the load
// (fixed force, and wind and current from the example's coefficient tables);
// a run without an equilibrium, which a batch run must end as a failure; and
// items that warn and return to the menu.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using apptest::Outcome;
using apptest::WholeRun;
using testsupport::count_of;
namespace fs = std::filesystem;

// The numbers of the first line after FROM that starts with " ! " or " !-"
// and holds numbers: the row of the static mooring force table.
std::vector<double> force_row(const std::string& text, std::size_t from) {
    std::istringstream in(text.substr(from));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(" !", 0) != 0 || line.find("comp.") != std::string::npos || line.find("(k") != std::string::npos ||
            line.find("!---") != std::string::npos)
            continue;
        std::vector<double> v;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '!'))
            if (cell.find_first_not_of(' ') != std::string::npos) v.push_back(std::stod(cell));
        return v;
    }
    return {};
}

// The numbers of the line that follows the underline of an equilibrium table.
std::vector<double> equilibrium_row(const std::string& text) {
    const std::size_t p = text.find("* EQUILIBRIUM POSITION *");
    if (p == std::string::npos) return {};
    std::istringstream in(text.substr(p));
    std::string line;
    for (int i = 0; i < 6 && std::getline(in, line); ++i) {}
    std::istringstream nums(line);
    std::vector<double> v;
    for (double d; nums >> d;) v.push_back(d);
    return v;
}

// Rows "identifier direction c1 .. c6" of the KVETO file TEXT whose
// identifiers are FIRST, FIRST + 1, ...: direction (deg) and the surge, sway
// and yaw values (first, second and sixth).
std::vector<std::array<double, 4>> kveto_rows(const std::string& text, int first) {
    std::vector<std::array<double, 4>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        int id = 0;
        if (!(f >> id) || id != first + static_cast<int>(rows.size())) continue;
        std::array<double, 7> v{};
        for (double& x : v) f >> x;
        if (f.fail()) break;
        rows.push_back({v[0], v[1], v[2], v[6]});
    }
    return rows;
}

// Surge, sway and yaw coefficients of a table given from 0 to 180 degrees at
// the direction A (deg, any value): mirrored about the centre plane (sway
// and yaw change sign) beyond 180, linear between the listed directions.
std::array<double, 3> coefficient_at(const std::vector<std::array<double, 4>>& rows, double a) {
    a = std::fmod(a, 360.0);
    if (a < 0.0) a += 360.0;
    const double s = a > 180.0 ? -1.0 : 1.0;
    if (a > 180.0) a = 360.0 - a;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (a > rows[i][0]) continue;
        const double t = (a - rows[i - 1][0]) / (rows[i][0] - rows[i - 1][0]);
        std::array<double, 3> c{};
        for (int k = 0; k < 3; ++k)
            c[static_cast<std::size_t>(k)] = rows[i - 1][static_cast<std::size_t>(k + 1)] +
                                             t * (rows[i][static_cast<std::size_t>(k + 1)] -
                                                  rows[i - 1][static_cast<std::size_t>(k + 1)]);
        return {c[0], s * c[1], s * c[2]};
    }
    return {0.0, 0.0, 0.0};
}

TEST_F(WholeRun, ExampleEquilibriumBalancesTheLoad) {
    for (const char* f : {"DORVAK.INP", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.listing.find("NOT ACCEPTED"), std::string::npos);
    EXPECT_NE(r.listing.find("* Wind force coefficients"), std::string::npos);
    EXPECT_NE(r.listing.find("* Current force coefficients"), std::string::npos);
    const std::vector<double> eq = equilibrium_row(r.listing);
    ASSERT_EQ(eq.size(), 3u) << r.listing;
    EXPECT_GT(std::hypot(eq[0], eq[1]), 1.0);  // the load moves the vessel
    EXPECT_NE(r.report.find("\n\n\n         Vessel is moved to equilibrium position\n"), std::string::npos);

    // The load at the adopted heading psi, in vessel axes (N, Nm): the fixed
    // force of the job (-1500 kN, 800 kN global; 20000 kNm), the wind of
    // 25 m/s towards 200 deg (the table is over the direction the wind comes
    // from, relative to the bow) and the current of 1 m/s towards 160 deg
    // (the table is over the direction of the flow relative to the bow), each
    // coefficient times the speed squared.
    const std::string kvt = testsupport::read_file(fs::path(DORVAK_EXAMPLES_DIR) / "vessel.kvt");
    const auto current = kveto_rows(kvt, 23101);
    const auto wind = kveto_rows(kvt, 24101);
    ASSERT_EQ(current.size(), 13u);
    ASSERT_EQ(wind.size(), 13u);
    const double psi_deg = eq[2];
    const double psi = psi_deg * 3.141592653589793 / 180.0;
    const std::array<double, 3> cw = coefficient_at(wind, 200.0 - psi_deg - 180.0);
    const std::array<double, 3> cc = coefficient_at(current, 160.0 - psi_deg);
    std::array<double, 3> load{-1500.0e3 * std::cos(psi) + 800.0e3 * std::sin(psi),
                               1500.0e3 * std::sin(psi) + 800.0e3 * std::cos(psi), 20000.0e3};
    for (std::size_t k = 0; k < 3; ++k) load[k] += cw[k] * 25.0 * 25.0 + cc[k] * 1.0 * 1.0;
    // Wind and current are a substantial part of it.
    EXPECT_GT(std::hypot(cw[0], cw[1]) * 625.0, 500.0e3);
    EXPECT_GT(std::hypot(cc[0], cc[1]), 300.0e3);

    // The mooring force at the adopted position balances it.
    const std::size_t after = r.listing.find("Move vessel to equilibrium position?");
    const std::size_t table = r.listing.find("* STATIC MOORING FORCE *", after);
    ASSERT_NE(table, std::string::npos);
    const std::vector<double> f = force_row(r.listing, table);
    ASSERT_EQ(f.size(), 6u) << r.listing.substr(table, 900);
    // Four printed digits, the printed heading's two decimals and a residual
    // of at most ~0.2 kN.
    EXPECT_NEAR(f[0], -load[0] / 1000.0, 1.5);
    EXPECT_NEAR(f[1], -load[1] / 1000.0, 1.5);
    EXPECT_NEAR(f[5], -load[2] / 1000.0, 20.0);
}

// A run with a fixed force and no mooring lines: no equilibrium exists.
std::string no_lines(bool batch) {
    return std::string("N\n3\nREPORT.DAT\nN\nno lines\n\n") + (batch ? "@BATCH ON\n" : "") +
           "MODIFY SYSTEM\nFIXED FORCE\n100\n0\n0\n0\n0\n0\nMOORING SYSTEM COMPUTATION\nN\nEQUILIBRIUM POSITION\n"
           "Terminate\n";
}

TEST_F(WholeRun, NoEquilibriumIsAFailureThatEndsABatchRun) {
    input(no_lines(false));
    Outcome r = run("-L");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.listing.find("Singular Jacobian"), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("Move vessel"), std::string::npos);
    EXPECT_EQ(r.listing.find("* EQUILIBRIUM POSITION *"), std::string::npos);
    EXPECT_EQ(count_of(r.listing, " I->  MOORING SYSTEM COMPUTATIONS\n"), 2);  // offered again

    input(no_lines(true));
    r = run("-L");
    EXPECT_EQ(r.code, 7) << r.err;
    EXPECT_NE(r.listing.find("Singular Jacobian"), std::string::npos);
    EXPECT_NE(r.err.find("Fatal error - program terminates"), std::string::npos) << r.err;
}

TEST_F(WholeRun, ItemsOfOtherPartsAndWarnings) {
    // MAXIMUM LINE TENSIONS for all lines of a system without lines: none chosen, a pause.
    input("N\n3\nREPORT.DAT\nN\nitems\n\nMOORING SYSTEM COMPUTATION\nN\nMAXIMUM LINE TENSIONS\n1\n\nRESTORING\n\n"
          "TRANSIENT\n\nSTATIC FORCE\nSYSTEM\nTerminate\n");
    Outcome r = run("-L");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(count_of(r.listing, "\n MAXIMUM LINE TENSIONS is not in this build\n"), 0) << r.listing;
    EXPECT_EQ(count_of(r.listing, " Less than 1 line specified for maximum tension calculation\n"), 1) << r.listing;
    EXPECT_NE(r.listing.find("     No Mooring or Thruster System exists !\n     Return to  :       SYSTEM.READ\n"),
              std::string::npos);
    EXPECT_NE(r.listing.find("     VESSEL MASS and/or CURRENT DRAG COEFFICIENTS do not exist\n"), std::string::npos);
    EXPECT_NE(r.listing.find("  No mooring system exists"), std::string::npos);
    // SYSTEM goes back to the SYSTEM menu, where Terminate ends the run.
    EXPECT_NE(r.listing.find("D O R V A K    T E R M I N A T E D"), std::string::npos);

    input("N\n3\nREPORT.DAT\nN\nitems\n\n@BATCH ON\nMOORING SYSTEM COMPUTATION\nN\nMAXIMUM LINE TENSIONS\nTerminate\n");
    r = run("-L");
    EXPECT_EQ(r.code, 7) << r.err;
}

}  // namespace
