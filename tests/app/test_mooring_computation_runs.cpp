// Whole runs of the MOORING SYSTEM COMPUTATION items on the example spread
// with four winch lines: restoring curves with their files and the
// stiffness matrix, the optimum forces in the positioning system, a move
// with winch runs and the optimum line tensions, in one batch run.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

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

}  // namespace
