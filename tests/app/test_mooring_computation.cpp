// Whole runs of the MOORING SYSTEM COMPUTATION branch: the example job's
// equilibrium, whose mooring force printed afterwards must balance the load;
// a run without an equilibrium, which a batch run must end as a failure; and
// the items this build does not have.
#include <gtest/gtest.h>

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

TEST_F(WholeRun, ExampleEquilibriumBalancesTheLoad) {
    for (const char* f : {"DORVAK.INP", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.listing.find("NOT ACCEPTED"), std::string::npos);
    const std::vector<double> eq = equilibrium_row(r.listing);
    ASSERT_EQ(eq.size(), 3u) << r.listing;
    EXPECT_GT(std::hypot(eq[0], eq[1]), 1.0);  // the load moves the vessel
    EXPECT_NE(r.report.find("\n\n\n         Vessel is moved to equilibrium position\n"), std::string::npos);

    // The mooring force at the adopted position against the fixed load of the
    // job (-1500 kN, 800 kN global; 20000 kNm), in vessel axes.
    const std::size_t after = r.listing.find("Move vessel to equilibrium position?");
    const std::size_t table = r.listing.find("* STATIC MOORING FORCE *", after);
    ASSERT_NE(table, std::string::npos);
    const std::vector<double> f = force_row(r.listing, table);
    ASSERT_EQ(f.size(), 6u) << r.listing.substr(table, 900);
    const double psi = eq[2] * 3.141592653589793 / 180.0;
    const double lx = -1500.0 * std::cos(psi) + 800.0 * std::sin(psi);
    const double ly = 1500.0 * std::sin(psi) + 800.0 * std::cos(psi);
    EXPECT_NEAR(f[0], -lx, 1.0);  // four printed digits and a residual of at most ~0.2 kN
    EXPECT_NEAR(f[1], -ly, 1.0);
    EXPECT_NEAR(f[5], -20000.0, 10.0);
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
