// Whole runs of the example spar's restoring job (examples/spar) with its
// line characteristic changed: geometries that no line has end the batch
// run as a failure with the line and the reason named; a fairlead below
// the anchor without bottom contact, and a chain that floats (negative
// weight in water), are computed, and their tensions agree with the
// elastic catenary in closed form.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "run_fixture.hpp"

namespace test_line_geometry_runs {

namespace {

using namespace apptest;
using testsupport::has;

constexpr int kFatal = 7;
const std::string kFatalLine = "DORVAK: Fatal error - program terminates (exit code 7)\n";

// The records of the spar's characteristic as shipped.
const std::string kSparCharacteristic = " 0.0          70.0         320.0        4000.0       1.0\n";
const std::string kSparSegmentData = "   1   0.0950  0.5500E+08  1.0000  0.7000     0.8700   1.2000   0.3000\n";
const std::string kSparContact = "      1      1      0\n 'anbot";

// The tension at the fairlead of a homogeneous elastic catenary of length L
// (m), weight w in water (N/m; negative: it floats) and axial stiffness EA
// (N), whose fairlead lies X (m) off and Z (m) above the anchor, the whole
// line suspended: Newton on the fairlead's horizontal and vertical force.
double catenary_tension(double X, double Z, double L, double w, double EA) {
    auto miss = [&](double h, double v) {
        const double va = v - w * L;
        const double x = (h / w) * (std::asinh(v / h) - std::asinh(va / h)) + h * L / EA;
        const double z = (h / w) * (std::sqrt(1 + (v / h) * (v / h)) - std::sqrt(1 + (va / h) * (va / h))) +
                         (v * v - va * va) / (2 * w * EA);
        return std::array<double, 2>{x - X, z - Z};
    };
    double h = 5.0e5, v = 0.5 * w * L;  // from half the line's weight carried at the fairlead
    for (int it = 0; it < 100; ++it) {
        const auto r = miss(h, v);
        const double dh = 1e-6 * h, dv = 1e-6 * h;
        const auto a = miss(h + dh, v), b = miss(h, v + dv);
        const double j11 = (a[0] - r[0]) / dh, j21 = (a[1] - r[1]) / dh, j12 = (b[0] - r[0]) / dv,
                     j22 = (b[1] - r[1]) / dv;
        const double det = j11 * j22 - j12 * j21;
        h -= (r[0] * j22 - r[1] * j12) / det;
        v -= (j11 * r[1] - j21 * r[0]) / det;
    }
    const auto r = miss(h, v);
    EXPECT_LT(std::fabs(r[0]) + std::fabs(r[1]), 1e-6);
    EXPECT_GT(h, 0.0);
    return std::hypot(h, v);
}

// The spar's chain: 900 m, 0.095 m, modulus 0.55E+08 kN/m2.
const double kChainEA = 5.5e10 * 0.7853982 * 0.095 * 0.095;

class SparLineRun : public WholeRun {
protected:
    /// The spar's system file with FROM replaced by TO (each a list of
    /// replacements in order), and ANSWERS as DORVAK.INP.
    Outcome run_with(const std::vector<std::pair<std::string, std::string>>& changes, const std::string& answers) {
        std::string spar = read_file(fs::path(DORVAK_EXAMPLES_DIR) / "spar" / "SPAR.DAT");
        for (const auto& [from, to] : changes) {
            const auto p = spar.find(from);
            EXPECT_NE(p, std::string::npos) << from;
            if (p != std::string::npos) spar.replace(p, from.size(), to);
        }
        write_file(dir_ / "SPAR.DAT", spar);
        write_file(dir_ / "DORVAK.INP", answers);
        return run("-L", 300);
    }
    Outcome restoring(const std::vector<std::pair<std::string, std::string>>& changes) {
        return run_with(changes, read_file(fs::path(DORVAK_EXAMPLES_DIR) / "spar" / "restoring.INP"));
    }
};

/// The maximum line tension (kN) of the restoring table's first row (no
/// offset), NAN without one.
double tension_at_no_offset(const std::string& listing) {
    const auto p = listing.find("         * RESTORING FORCE *\n");
    if (p == std::string::npos) return NAN;
    const auto q = listing.find("\n              0.0 ", p);
    if (q == std::string::npos) return NAN;
    std::istringstream in(listing.substr(q + 1, 80));
    double offset, force, transverse, moment, tension;
    in >> offset >> force >> transverse >> moment >> tension;
    return in ? tension : NAN;
}

struct Impossible {
    const char* name;
    std::vector<std::pair<std::string, std::string>> changes;
    const char* message;
};

// Each ends the batch run as a failure where the line's characteristic is
// built, with the line named; nothing is computed from it.
TEST_F(SparLineRun, ImpossibleGeometriesEndTheRunNamingTheLine) {
    const std::string table =
        " LINE CHARACTERISTIC DATA\n ' lichar\n      1\n 'linpty  npocha   nvl\n      1      5      1\n"
        " 800.0 300.0 280.0 700.0 100.0\n 790.0 400.0 380.0 720.0 200.0\n 820.0 500.0 480.0 740.0 300.0\n"
        " 840.0 600.0 580.0 760.0 400.0\n 860.0 700.0 680.0 780.0 500.0\n'End of data\n END\n";
    const std::string computed = read_file(fs::path(DORVAK_EXAMPLES_DIR) / "spar" / "SPAR.DAT");
    const auto from = computed.find(" LINE CHARACTERISTIC DATA\n");
    ASSERT_NE(from, std::string::npos);
    const Impossible cases[] = {
        {"FairleadBelowTheSeabed",
         {{kSparCharacteristic, " 0.0 70.0 50.0 4000.0 1.0\n"}},
         " Line  1 with bottom contact: fairlead depth    70.00 m, anchor depth    50.00 m\n"
         " The fairlead must lie above the seabed, at the anchor's depth\n"},
        {"AnchorAtTheFairleadDepth",
         {{kSparCharacteristic, " 0.0 70.0 70.0 4000.0 1.0\n"}},
         " Line  1 with bottom contact: fairlead depth    70.00 m, anchor depth    70.00 m\n"},
        {"GivenTableFolded",
         {{computed.substr(from), table}},
         " Line  1: distances of its characteristic (level 1) do not ascend at point  2\n"},
    };
    for (const Impossible& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = restoring(c.changes);
        EXPECT_EQ(r.code, kFatal) << r.err << r.listing;
        EXPECT_TRUE(has(r.listing, c.message)) << r.listing;
        EXPECT_TRUE(has(r.listing, " Fatal error - program terminates")) << r.listing;
        EXPECT_FALSE(has(r.listing, "* RESTORING FORCE *")) << r.listing;
        EXPECT_FALSE(has(r.report, "* RESTORING FORCE *"));
        EXPECT_EQ(r.err, kFatalLine);
    }
}

// Without bottom contact the anchor may lie above the fairlead (20 m here):
// an ordinary catenary, 830 m long in span, whose tension the restoring
// table gives up to the interpolation in the line's characteristic.
TEST_F(SparLineRun, FairleadBelowTheAnchorWithoutBottomContactIsComputed) {
    const Outcome r = restoring({{kSparContact, "      1      0      0\n 'anbot"},
                                 {kSparCharacteristic, " 0.0 70.0 50.0 4000.0 1.0\n"}});
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const double t = catenary_tension(830.0, -20.0, 900.0, 700.0, kChainEA) / 1000.0;
    EXPECT_NEAR(tension_at_no_offset(r.listing), t, 3e-3 * t) << r.listing;
}

// A chain of negative weight in water (it floats, held down by its anchor)
// has a characteristic: the restoring table gives its tension at 830 m up to
// the interpolation in the table, and the line data computed at that
// distance give it within the solution's accuracy.  The minimum tension
// proposed for its table is one from which the table is found, not the
// floor of the estimate from the weight (0.1 kN).
TEST_F(SparLineRun, FloatingChainIsComputed) {
    const std::vector<std::pair<std::string, std::string>> floating = {
        {kSparSegmentData, "   1   0.0950  0.5500E+08  1.0000  -0.7000    -0.8700   1.2000   0.3000\n"}};
    const double t = catenary_tension(830.0, 250.0, 900.0, -700.0, kChainEA) / 1000.0;

    Outcome r = restoring(floating);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_NEAR(tension_at_no_offset(r.listing), t, 3e-3 * t) << r.listing;

    r = run_with(floating, "N\n3\nREPORT.DAT\nN\nFloating chain\nline data\n@BATCH ON\nREAD SYSTEM\n"
                           "MOORING SYSTEM\nSPAR.DAT\nReturn\nSINGLE LINE COMPUTATION\n/\n/\n"
                           "COMPUTATION OF LINE DATA\n1\nDistance to anchor\n830\nN\nN\nN\nN\nReturn\nTerminate\n");
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string ask = " Min. Tension ( kN )                  (";
    const auto p = r.listing.find(ask);
    ASSERT_NE(p, std::string::npos) << r.listing;
    const double proposed = std::stod(r.listing.substr(p + ask.size(), 16));
    EXPECT_GT(proposed, 100.0);
    EXPECT_LT(proposed, t);
    const std::string label = "         Line tension ................................. :";
    const auto q = r.listing.find(label);
    ASSERT_NE(q, std::string::npos) << r.listing;
    EXPECT_NEAR(std::stod(r.listing.substr(q + label.size(), 11)), t, 1e-4 * t) << r.listing;
}

}  // namespace

}  // namespace test_line_geometry_runs
