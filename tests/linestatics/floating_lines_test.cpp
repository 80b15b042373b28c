// Lines with a floating rope held down by a clump at its lower end
// (data/floating_lines.dat, read by the system-file reader), on flat and
// sloped seabeds, against the independent catenary (indep_catenary.hpp,
// whose floating pieces are held against the least energy of the same
// lines in indep_catenary_test.cpp):
// - the catenary table starts at the line's first configuration: not more
//   than its first step above the least fairlead tension at which the
//   independent catenary finds the line, and its first rows are the
//   independent catenary's configurations at their spans (the table of the
//   falling line had started at 873.45 m and 225.1 kN, 5 % above its least
//   tension, and the flat 1000 m line 5.2 % above the independent tension at
//   its first row);
// - the line by distance (LICON1's distance mode, as the line data and the
//   profile printout ask for it) ends at its anchor, on the seabed, and no
//   node of it lies below the seabed; its anchor takes what the independent
//   catenary's does (the flat 300 m line by distance at 1624.61 m had its
//   1350 m on the seabed 18.77 m below it, the flat 1000 m line its anchor
//   chain 202 m below it at its table's first row, and the clump on the
//   seabed passed the rope's whole tension into the grounded line).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace floating_lines_test {

using namespace linestatics;
using lstest::indep_pieces;
using lstest::Table;

namespace {

void read_lines() {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/floating_lines.dat"), "");
}

using lstest::height;
using lstest::least_tension;
using lstest::seabed;


// The tension of a table's second row less its first's.
double first_step(const LineDefinition& line, const Table& t) {
    const double n = line.npocha - 1;
    return (static_cast<double>(line.tmax) - t.te[0]) / (n * n);
}

struct FloatingCase {
    int line;
    const char* name;
};
void PrintTo(const FloatingCase& c, std::ostream* os) { *os << c.name; }

class FloatingLines : public ::testing::TestWithParam<FloatingCase> {};

TEST_P(FloatingLines, TableStartsAtTheFirstConfiguration) {
    read_lines();
    const LineDefinition line = line_definition(GetParam().line);
    const Table t = lstest::tabulate(line, line.npocha);
    ASSERT_GE(t.istat, 0) << t.printed;
    const double least = least_tension(line);
    ASSERT_TRUE(std::isfinite(least));
    EXPECT_GE(t.te[0], 0.999 * least);
    EXPECT_LE(t.te[0], least + first_step(line, t));
    // The first rows are configurations of the line: the tension at the
    // row's span within half a percent.
    const std::vector<indep::Piece> p = indep_pieces(line);
    for (const std::size_t u : {0u, 1u, 2u, 4u}) {
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(p, seabed(line), t.xl[u], height(line), s)) << "row " << u + 1;
        EXPECT_NEAR(t.te[u], s.tension(), 5e-3 * s.tension()) << "row " << u + 1 << " at " << t.xl[u] << " m";
    }
    for (std::size_t u = 1; u < t.xl.size(); ++u) {
        EXPECT_LT(t.xl[u - 1], t.xl[u]) << "row " << u + 1;
        EXPECT_LT(t.te[u - 1], t.te[u]) << "row " << u + 1;
    }
}

// The line at the distance X by LICON1's distance mode, as the line data ask
// for it: its status, what it wrote, its fairlead and anchor tensions, and
// the nodes (distance from the fairlead, depth).
struct AtDistance {
    int ierr = 0;
    float x = 0.0f, tension = 0.0f, anchor = 0.0f;
    std::vector<float> nx, nz;
    std::string printed;
};
AtDistance at_distance(const LineDefinition& line, float X) {
    const lstest::ByDistance b = lstest::by_distance(line, X);
    return {.ierr = b.ierr, .x = b.x, .tension = b.in_plane(), .anchor = b.anchor, .nx = b.nx, .nz = b.nz,
            .printed = b.printed};
}

// At the table's first four rows and the midpoints between them, the line
// by distance is found (or refused with a message) and ends at its anchor on
// the seabed: node 1 at the distance asked and the anchor's depth, no node
// below the seabed (the straight line of the bottom angle through the
// anchor), each as closely as the shooting meets the anchor's depth (a
// centimetre, or a ten-thousandth of the line's length).  Its anchor takes
// the independent catenary's tension at that distance.
TEST_P(FloatingLines, ByDistanceTheLineEndsAtItsAnchorOnTheSeabed) {
    read_lines();
    const int il = GetParam().line;
    const LineDefinition line = line_definition(il);
    const Table t = lstest::tabulate(line, line.npocha);
    ASSERT_GE(t.istat, 0) << t.printed;
    lstest::store_table(il, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    const LineDefinition stored = line_definition(il);
    const std::vector<indep::Piece> p = indep_pieces(line);
    float length = 0.0f;
    for (const SegmentDefinition& g : line.segments) length += g.sleng;
    const float tol = std::max(0.01f, length / 10000.0f);
    int found = 0, asked = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        for (const float X : {t.xl[i], 0.5f * (t.xl[i] + t.xl[i + 1])}) {
            ++asked;
            const AtDistance d = at_distance(stored, X);
            if (d.ierr < 0) {
                EXPECT_NE(d.printed.find("ERROR"), std::string::npos) << X << " m: refused without a word";
                continue;
            }
            ++found;
            EXPECT_NEAR(d.nx.front(), X, tol) << X << " m";
            EXPECT_NEAR(d.nz.front(), line.x3ganc, tol) << X << " m: the anchor off its depth";
            float deepest = -1.0e30f;
            for (std::size_t k = 0; k < d.nx.size(); ++k) {
                // Depth below the seabed at the node's distance from the
                // anchor (the seabed rises towards the fairlead).
                const float seabed_depth = line.x3ganc - std::tan(line.anbot) * (d.nx.front() - d.nx[k]);
                deepest = std::max(deepest, d.nz[k] - seabed_depth);
            }
            EXPECT_LE(deepest, tol) << X << " m: a node below the seabed";
            indep::Shape s;
            ASSERT_TRUE(indep::solve_at_span(p, seabed(line), d.nx.front(), height(line), s)) << X << " m";
            EXPECT_NEAR(d.tension, s.tension(), 5e-3 * s.tension()) << X << " m";
            EXPECT_NEAR(d.anchor, s.tanchor, 5e-3 * s.tension() + 100.0) << X << " m\n" << indep::describe(s);
        }
    }
    EXPECT_GE(found, asked - 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, FloatingLines,
                         ::testing::Values(FloatingCase{1, "clump50_flat_frictionless"},
                                           FloatingCase{2, "clump50_plus3_friction03"},
                                           FloatingCase{3, "clump50_minus3_friction03"},
                                           FloatingCase{4, "clump50_minus5_friction03_deeper"},
                                           FloatingCase{5, "clump100_flat_1000m"},
                                           FloatingCase{6, "clump50_plus5_frictionless"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace floating_lines_test
