// The example spar's jobs (examples/spar/): each answer file run as shipped
// through its script, to exit 0, with its sections in the listing and the
// report, and its numbers checked against a second way of getting them: the
// stiffness matrix against the slope of the restoring curve and the lever
// arm of the fairleads, the equilibrium against the restoring curve and the
// mooring force that balances the load, the quasi-static tensions against
// the geometry of the spread.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "guide_dialogue.hpp"
#include "run_fixture.hpp"

namespace test_spar_examples {

namespace {

using namespace apptest;
using testsupport::has;
using testsupport::lines_of;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

/// The rows of the table that follows HEAD in TEXT: the lines after it
/// whose first word is a number, up to the first line that is not such a
/// row (after at least one row).
std::vector<std::vector<double>> rows_after(const std::string& text, const std::string& head) {
    std::vector<std::vector<double>> rows;
    const auto p = text.find(head);
    if (p == std::string::npos) return rows;
    for (const std::string& l : lines_of(text.substr(p + head.size()))) {
        const auto w = words(l);
        std::vector<double> v;
        for (const std::string& s : w) {
            try {
                std::size_t used = 0;
                const double x = std::stod(s, &used);
                if (used != s.size()) break;
                v.push_back(x);
            } catch (const std::exception&) {
                break;
            }
        }
        if (v.empty() || v.size() != w.size()) {
            if (!rows.empty()) break;
            continue;
        }
        rows.push_back(v);
    }
    return rows;
}

/// Two rows of a tension table that differ in their line number only.
void same_but_the_line_number(const std::vector<double>& a, const std::vector<double>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 1; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

struct Job {
    int code = -1;
    std::string printed, listing, report;
};

class SparExample : public WholeRun {
protected:
    /// Runs JOB of examples/spar (copied into the test's directory) through
    /// its script.
    Job job(const std::string& name) {
        const fs::path spar = dir_ / "spar";
        if (!fs::exists(spar)) {
            fs::create_directories(spar);
            for (const char* f : {"run.sh", "SPAR.DAT", "spar.4", "spar.out", "restoring.INP", "equilibrium.INP",
                                  "tensions.INP"})
                fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "spar" / f, spar / f);
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "example-run.sh", dir_ / "example-run.sh");
        }
        const Outcome r = run_script("spar/run.sh", name);
        Job j;
        j.code = r.code;
        j.printed = r.out;
        j.listing = read_file(spar / "out" / name / "DORVAK.LIS");
        j.report = read_file(spar / "out" / name / "REPORT.DAT");
        EXPECT_EQ(r.err, "");
        // Each answer goes to the question its comment names.
        answers_fit("examples/spar/" + name + ".INP", read_file(spar / (name + ".INP")), j.listing);
        return j;
    }

    /// The restoring table of the restoring job: offsets (m) and the force
    /// in the offset direction (kN).
    static std::vector<std::array<double, 2>> restoring_curve(const std::string& listing) {
        std::vector<std::array<double, 2>> c;
        for (const auto& r : rows_after(listing, "            (m)        (kN)        (kN)          (kNm)     (kN)"))
            if (r.size() == 6) c.push_back({r[0], r[1]});
        return c;
    }
};

TEST_F(SparExample, RestoringCurveAndStiffnessMatrix) {
    const Job j = job("restoring");
    ASSERT_EQ(j.code, 0) << j.listing;
    EXPECT_TRUE(has(j.printed, "==================== dorvak exit code: 0\n"));
    EXPECT_TRUE(has(j.listing, "D O R V A K    T E R M I N A T E D"));
    for (const std::string& t : {j.listing, j.report}) {
        EXPECT_TRUE(has(t, "         * RESTORING FORCE *\n")) << t;
        EXPECT_TRUE(has(t, "         Offset in Direction    0. deg. rel. North\n")) << t;
        EXPECT_TRUE(has(t, " ***** Mooring stiffness at position")) << t;
    }
    // The stiffness question is asked because the answers raised the result level.
    EXPECT_TRUE(has(j.listing, " Compute stiffness matrix of mooring system? (N)")) << j.listing;

    const auto curve = restoring_curve(j.listing);
    ASSERT_EQ(curve.size(), 11u) << j.listing;
    for (std::size_t i = 0; i < curve.size(); ++i) EXPECT_DOUBLE_EQ(curve[i][0], 2.0 * static_cast<double>(i));
    // The slope of the curve at the origin, one-sided to second order
    // (offsets 0, 2 and 4 m), in N/m; the force restores.
    const double slope = -(-3.0 * curve[0][1] + 4.0 * curve[1][1] - curve[2][1]) / (2.0 * 2.0) * 1000.0;
    EXPECT_GT(slope, 1.0e4);

    const auto s = j.listing.find("  ***** Mooring stiffness at position");
    ASSERT_NE(s, std::string::npos);
    const auto k = lines_of(j.listing.substr(s));
    ASSERT_GE(k.size(), 8u);
    std::array<std::array<double, 6>, 6> K{};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto w = words(k[2 + i]);
        ASSERT_EQ(w.size(), 6u) << k[2 + i];
        for (std::size_t c = 0; c < 6; ++c) K[i][c] = std::stod(w[c]);
    }
    // Surge stiffness against the curve's slope (the curve is printed to 0.1 kN).
    EXPECT_NEAR(K[0][0], slope, 0.015 * slope);
    // Three lines at 120 degrees: the same stiffness in every horizontal direction.
    EXPECT_NEAR(K[1][1], K[0][0], 1e-3 * K[0][0]);
    EXPECT_LT(std::abs(K[0][1]), 1e-4 * K[0][0]);
    // The fairleads stand 70 m below the origin: a rotation about a
    // horizontal axis moves them 70 m per radian, so surge-pitch and
    // sway-roll couple with the horizontal stiffness times 70 m.
    EXPECT_NEAR(std::abs(K[0][4]), 70.0 * K[0][0], 0.005 * 70.0 * K[0][0]);
    EXPECT_NEAR(std::abs(K[1][3]), 70.0 * K[0][0], 0.005 * 70.0 * K[0][0]);
}

TEST_F(SparExample, EquilibriumUnderASteadyLoad) {
    const Job curve_job = job("restoring");
    ASSERT_EQ(curve_job.code, 0);
    const auto curve = restoring_curve(curve_job.listing);
    ASSERT_EQ(curve.size(), 11u);

    const Job j = job("equilibrium");
    ASSERT_EQ(j.code, 0) << j.listing;
    for (const std::string& t : {j.listing, j.report})
        EXPECT_TRUE(has(t, "               * EQUILIBRIUM POSITION *\n")) << t;
    EXPECT_TRUE(has(j.report, "           Fixed                300.0 kN")) << j.report;

    // X, Y and yaw of the equilibrium.
    const auto e = j.listing.find("               * EQUILIBRIUM POSITION *");
    ASSERT_NE(e, std::string::npos);
    const auto eq = rows_after(j.listing.substr(e), "               ------------------------------\n");
    ASSERT_FALSE(eq.empty()) << j.listing;
    ASSERT_EQ(eq[0].size(), 3u);
    const double x = eq[0][0];
    EXPECT_NEAR(eq[0][1], 0.0, 0.005);  // the load runs along line 1, the spread's axis
    EXPECT_NEAR(eq[0][2], 0.0, 0.005);
    // The restoring curve towards North reaches 300 kN at the same offset.
    double want = -1.0;
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (-curve[i][1] >= 300.0) {
            const double f0 = -curve[i - 1][1], f1 = -curve[i][1];
            want = curve[i - 1][0] + (300.0 - f0) / (f1 - f0) * (curve[i][0] - curve[i - 1][0]);
            break;
        }
    ASSERT_GT(want, 0.0);
    EXPECT_NEAR(x, want, 0.05);

    // At the equilibrium the mooring force balances the load.
    const auto p = j.listing.rfind("             * STATIC MOORING FORCE *");
    ASSERT_NE(p, std::string::npos) << j.listing;
    const auto lines = lines_of(j.listing.substr(p));
    ASSERT_GE(lines.size(), 8u);
    std::string row = lines[7];
    for (char& c : row)
        if (c == '!') c = ' ';
    const auto f = words(row);
    ASSERT_EQ(f.size(), 6u) << lines[7];
    EXPECT_NEAR(std::stod(f[0]), -300.0, 0.05);
    EXPECT_NEAR(std::stod(f[1]), 0.0, 0.05);
    EXPECT_TRUE(has(j.report, "             * STATIC MOORING FORCE *")) << j.report;
}

TEST_F(SparExample, MaximumTensionsInAStorm) {
    const Job j = job("tensions");
    ASSERT_EQ(j.code, 0) << j.listing;
    EXPECT_TRUE(has(j.listing, "        * Transfer functions correspond to a water depth of   320. m\n")) << j.listing;
    for (const std::string& t : {j.listing, j.report}) {
        EXPECT_TRUE(has(t, "  WF tensions calculated using quasistatic model\n")) << t;
        EXPECT_TRUE(has(t, "  WF tensions calculated using simplified dynamic model\n")) << t;
    }
    EXPECT_TRUE(has(j.listing, "       * MAXIMUM ANCHOR LOAD (kN). WF MOTION *     \n")) << j.listing;

    const std::string head = "  No.  Static   StD WF   Max WF  Max Tot  factor   No.\n";
    const auto qs = rows_after(j.listing, head);
    ASSERT_EQ(qs.size(), 3u) << j.listing;
    for (const auto& r : qs) {
        ASSERT_EQ(r.size(), 7u);
        EXPECT_NEAR(r[1], 604.2, 0.05);                 // the static tension of every line
        EXPECT_NEAR(r[4], r[1] + r[3], 0.11);           // the total: static plus WF maximum
        EXPECT_NEAR(r[5], 6500.0 / r[4], 0.006);        // safety factor against the 6500 kN breaking load
    }
    // The waves run along line 1, so the spar moves along X only: lines 2
    // and 3 see the same motion, and by the quasi-static method their
    // tension varies with the part of it along the line, cos 120 deg = -1/2.
    // (Printed to 0.1 kN; the characteristic's curvature over the motion
    // adds under 1 %.)
    same_but_the_line_number(qs[1], qs[2]);
    EXPECT_NEAR(qs[1][2], 0.5 * qs[0][2], 0.1);
    EXPECT_NEAR(qs[1][3], 0.5 * qs[0][3], 0.1 + 0.01 * qs[0][3]);

    // The simplified dynamic model: the same static tensions and symmetry,
    // its dynamics above the quasi-static value.
    const auto p = j.listing.find("  WF tensions calculated using quasistatic model");
    ASSERT_NE(p, std::string::npos);
    const auto sam = rows_after(j.listing.substr(p), head);
    ASSERT_EQ(sam.size(), 3u);
    same_but_the_line_number(sam[1], sam[2]);
    EXPECT_NEAR(sam[0][1], 604.2, 0.05);
    EXPECT_GT(sam[0][2], qs[0][2]);
}

}  // namespace

}  // namespace test_spar_examples
