// The example job through SINGLE LINE COMPUTATIONS: the system of
// examples/INFILE.DAT is read and initialised, the characteristic of line 1
// is printed and its line data computed at 1750 m from the anchor.  The
// layout lines and the numbers that follow from the input alone are
// compared exactly; computed numbers are checked against each other.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::numbers;
using testsupport::count_of;
using testsupport::lines_of;

// The rows of a table: the lines after the line HEAD (and the lines of its
// heading that follow) up to the next empty line.
std::vector<std::string> table_after(const std::vector<std::string>& l, const std::string& head, int heading_lines) {
    std::vector<std::string> rows;
    for (std::size_t k = 0; k < l.size(); ++k) {
        if (l[k].find(head) == std::string::npos) continue;
        for (std::size_t j = k + static_cast<std::size_t>(heading_lines) + 1; j < l.size() && !l[j].empty(); ++j)
            rows.push_back(l[j]);
        break;
    }
    return rows;
}

// The number after the label of a line-data report line.
double value_after(const std::string& text, const std::string& label) {
    const auto p = text.find(label);
    if (p == std::string::npos) return NAN;
    return std::stod(text.substr(p + label.size(), 11));
}

class SingleLineExample : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        // The interactive form of the example's answers: its pauses are counted.
        copy_example_interactive(dir_);
        r_ = run("-L");
    }
    Outcome r_;
};

TEST_F(SingleLineExample, RunsToTheEndWithItsPauses) {
    EXPECT_EQ(r_.code, 0) << r_.err;
    const std::string& lis = r_.listing;
    EXPECT_NE(lis.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
    EXPECT_NE(lis.find(" I->  Select option : Terminate\n"), std::string::npos);
    // the mooring read, the vessel data (mass 1, transfer functions 2, drift
    // 2, damping and current 1, wind 1), two pauses in the characteristic (30
    // points), three in the profile (51 nodes), two in the vessel's six
    // wave-frequency motions, and four in the WF + LF pass (two WF, one LF,
    // one combined)
    EXPECT_EQ(count_of(lis, " Press <return> to continue : \n"), 1 + 7 + 2 + 3 + 2 + 4);
    EXPECT_EQ(lis.find("ERROR"), std::string::npos);
    EXPECT_EQ(lis.find("is not in this build"), std::string::npos);
}

TEST_F(SingleLineExample, CharacteristicPrintoutOfLineOne) {
    ASSERT_EQ(r_.code, 0);
    const char* const head =
        "\n\n\n\n"
        "         * LINE CHARACTERISTICS OF LINE NUMBER:   1 *\n"
        "         ------------------------------------------------\n"
        "\n"
        "    Distance    Tension    H.tens_X  H.tens_Y   Vert. tens   Suspl    Ten.anch\n"
        "      (m)         (kN)        (kN)      (kN)       (kN)       (m)       (kN)\n"
        "\n";
    EXPECT_EQ(count_of(r_.listing, head), 1);
    EXPECT_EQ(count_of(r_.report, head), 1);
    // The 30 rows of its grid and seven put between 1515 and 1750 m, where
    // the bottom chain lifts off and the look-up between the grid's rows
    // would miss the line.
    const auto rows = table_after(lines_of(r_.report), "* LINE CHARACTERISTICS OF LINE NUMBER:   1 *", 5);
    ASSERT_EQ(rows.size(), 37u);
    double xprev = 0, tprev = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 78u) << row;
        const auto v = numbers(row);
        ASSERT_EQ(v.size(), 7u) << row;
        EXPECT_GT(v[0], xprev);  // distances and tensions grow
        EXPECT_GT(v[1], tprev);
        EXPECT_NEAR(v[1] * v[1], v[2] * v[2] + v[4] * v[4], 0.01 * v[1] * v[1]);  // T^2 = H^2 + V^2
        EXPECT_EQ(v[3], 0.0);  // no current
        xprev = v[0];
        tprev = v[1];
    }
    // the table ends at the characteristic's largest tension, 6000 kN
    EXPECT_EQ(numbers(rows.back())[1], 6000.0);
}

TEST_F(SingleLineExample, LineDataAtTheGivenDistance) {
    ASSERT_EQ(r_.code, 0);
    const std::string& rep = r_.report;
    const std::vector<std::string> fixed = {
        "\n\n\n\n"
        "         * COMPUTATION OF LINE DATA (CAT - analysis) *\n"
        "         ---------------------------------------------\n"
        "\n"
        "         Line number .................................. :      1\n"
        "         Line tension ................................. :",
        "         Vertical projection of suspended length....... :     285.00 m\n",
        "         Tension at connection between segments  1 and 2:",
        "         Tension at connection between segments  2 and 3:"};
    // The example computes the line data twice (the second time for the
    // SVG plot of the profile) and sends the first to the report.
    for (const auto& f : fixed) {
        EXPECT_EQ(count_of(rep, f), 1) << f;
        EXPECT_EQ(count_of(r_.listing, f), 2) << f;
    }
    const double d = value_after(rep, "Horizontal distance to anchor ................ :");
    const double t = value_after(rep, "Line tension ................................. :");
    const double h = value_after(rep, "Horizontal component of tension  ............. :");
    const double v = value_after(rep, "Vertical component of tension ................ :");
    const double lb = value_after(rep, "Length on seabed ............................. :");
    const double ls = value_after(rep, "Suspended length ............................. :");
    const double xc = value_after(rep, "Horizontal projection of suspended length..... :");
    EXPECT_NEAR(d, 1750.0, 0.05);
    EXPECT_NEAR(t * t, h * h + v * v, 1e-3 * t * t);
    EXPECT_NEAR(lb + ls, 1800.0, 2.0);  // the whole line, stretched a little
    EXPECT_NEAR(xc, d - lb, 0.02);       // a flat bottom

    // the tension lies on the tabulated characteristic
    const auto rows = table_after(lines_of(rep), "* LINE CHARACTERISTICS OF LINE NUMBER:   1 *", 5);
    ASSERT_EQ(rows.size(), 37u);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const auto a = numbers(rows[k - 1]), b = numbers(rows[k]);
        if (a[0] <= d && d <= b[0]) {
            const double lin = a[1] + (b[1] - a[1]) * (d - a[0]) / (b[0] - a[0]);
            EXPECT_NEAR(t, lin, 0.02 * lin);
        }
    }
}

TEST_F(SingleLineExample, ProfileFromTheFairleadToTheAnchor) {
    ASSERT_EQ(r_.code, 0);
    const std::string& rep = r_.report;
    const char* const head =
        "   -------------------------------------\n"
        "\n"
        "   Distance from  Depth (m)  Lateral   Tension (kN)   Angle from\n"
        "   fairlead (m)             displ. (m) in line plane  vertical (deg)\n"
        "\n";
    EXPECT_EQ(count_of(rep, head), 1);
    EXPECT_EQ(count_of(rep, "   Line profile for tension"), 1);
    const auto rows = table_after(lines_of(rep), "   Line profile for tension", 5);
    ASSERT_EQ(rows.size(), 51u);  // 20 + 25 + 5 elements
    EXPECT_TRUE(rows.front().starts_with("       0.00       15.00      0.00")) << rows.front();
    EXPECT_TRUE(rows.back().ends_with(" - Anchor")) << rows.back();
    EXPECT_EQ(numbers(rows.back())[1], 300.0);             // the anchor on the seabed
    EXPECT_TRUE(rows[5].ends_with(" - Segm. connect."));   // 5 elements of the top chain
    EXPECT_TRUE(rows[30].ends_with(" - Segm. connect."));  // and 25 of the wire
    EXPECT_EQ(count_of(rep, " - Segm. connect.\n"), 2);
    // the first row carries the line tension
    const double t = value_after(rep, "Line tension ................................. :");
    EXPECT_NEAR(numbers(rows.front())[3], t, 0.051);
    EXPECT_NEAR(numbers(rows.back())[0], value_after(rep, "Horizontal distance to anchor ................ :"), 0.006);
}

// The profile plot offers the distance of the touch-down point as the end
// of its horizontal axis, not the anchor's, as the guide says with these
// figures: the offer leaves the line on the seabed and the anchor out.
TEST_F(SingleLineExample, ProfilePlotOffersTheTouchDownNotTheAnchor) {
    ASSERT_EQ(r_.code, 0);
    const auto rows = table_after(lines_of(r_.report), "   Line profile for tension", 5);
    ASSERT_EQ(rows.size(), 51u);
    double touchdown = NAN;
    for (const std::string& row : rows)
        if (row.ends_with(" - Touch-down")) touchdown = numbers(row)[0];
    ASSERT_FALSE(std::isnan(touchdown));
    const double anchor = numbers(rows.back())[0];
    const std::string offer = " Xmax on plot (m)                     (";
    std::size_t n = 0;
    for (std::size_t p = r_.listing.find(offer); p != std::string::npos; p = r_.listing.find(offer, p + 1), ++n)
        EXPECT_EQ(std::stod(r_.listing.substr(p + offer.size())), touchdown);
    EXPECT_EQ(n, 2u);  // both plots
    EXPECT_EQ(touchdown, 1084.71);
    EXPECT_EQ(anchor, 1750.0);
    const std::string guide = read_file(fs::path(DORVAK_EXAMPLES_DIR) / ".." / "README.md");
    EXPECT_NE(guide.find("line 1, 1750 m from its anchor, touches down 1084.71 m from its fairlead\n"
                         "(\"Xmax on plot (m) ( 1084.71 )\")"),
              std::string::npos);
}

}  // namespace

namespace {

// The example plots the profile of line 1 twice: to the default device of a
// fresh run (rotated PostScript, dvk021.ps) and to SVG as file 22 (the
// sequence goes on: dvk022.ps), both numbered in the report.
TEST_F(SingleLineExample, ProfilePlotFilesInPostScriptAndSvg) {
    ASSERT_EQ(r_.code, 0) << r_.err;
    const std::string ps = read_file(dir_ / "dvk021.ps"), svg = read_file(dir_ / "dvk022.ps");
    EXPECT_EQ(ps.substr(0, 4), "%!PS");
    EXPECT_NE(ps.find("%%Trailer"), std::string::npos);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(count_of(r_.report, "       ! PLOT NO :   1 !\n"), 1) << r_.report;
    EXPECT_EQ(count_of(r_.report, "       ! PLOT NO :   2 !\n"), 1) << r_.report;
    // Four plots in all: the plan view of the spread follows (dvk023.ps, dvk024.ps).
    EXPECT_EQ(count_of(r_.listing, " Plotting device (Negative value gives rotated plot)\n"), 4);
    EXPECT_EQ(read_file(dir_ / "dvk023.ps").substr(0, 4), "%!PS");
    EXPECT_NE(read_file(dir_ / "dvk024.ps").find("</svg>"), std::string::npos);
    EXPECT_NE(r_.listing.find("(            -2290 ) : 2295\n"), std::string::npos);
}

}  // namespace
