// Lifted lines whose table's first rows lie far apart in distance for a
// small change of tension: every distance between them is found by
// distance (LICON1's distance mode, with the table in the model's store as
// the system's initialisation leaves it), each a configuration of the line
// at that distance, and the table gets rows in between: no two neighbouring
// rows lie further apart than a quarter of its distances (the span from its
// first row to its last), those between the two rows no further apart than
// two grid steps of them, 2 / (NPOCHA - 1) (docs/system-file.md), but for
// one configuration laid out to many distances, which two rows say.
//
// The lines:
// - the reported line: chain 300 m, a 200 kN buoy (drag 0.5 kN/(m/s)^2) at
//   the lower end of the wire 500 m above it, wire 400 m, chain 80 m; flat
//   seabed 400 m deep, no friction, fairlead 20 m deep, a current of 0.5 m/s
//   along the line towards the anchor.  Its table started at 316.88 m
//   (241.4 kN) and went on at 827.45 m (249.0 kN); every distance between
//   was refused.  At the low tensions the current carries the buoy past the
//   anchor and the anchor's chain lies back under it; at 244.6 kN its chain
//   lies slack on the seabed, and the line spans anything from 367 to 776 m
//   as that slack chain lies folded one way or the other (the elements lay
//   it folded too);
// - the same line in 0.8 m/s, whose jump lies between its second and third
//   rows (415.21 m and 964.18 m);
// - the 1000 kN buoy holding up 800 m of chain in 2000 m of water on a
//   seabed falling 5 degrees without friction (data/lifted_lines.dat line
//   1), whose first two rows lie 1002 m apart for 22.6 kN: a steep branch,
//   checked against the independent catenary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace far_rows_test {

using namespace linestatics;
using lstest::Seg;
using lstest::Table;

namespace {

constexpr int kRows = 20;

using lstest::segment;
Seg chain(float length, int nel) { return segment(length, nel, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, 2.0f, 0.5f, 0); }
Seg wire(float length, int nel, int ibuoy = 0) {
    return segment(length, nel, 0.09f, 1.2e8f, 1.0f, 0.35f, 0.8f, 1.2f, 0.0f, ibuoy);
}

// The reported line in a current of V m/s along it, towards the anchor.
LineDefinition buoy_in_current(float v) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {chain(300.0f, 30), wire(500.0f, 50, 1), wire(400.0f, 40), chain(80.0f, 10)}, 1,
                                  0.0f, 0.0f, 2, kRows, 1, 20.0f, 400.0f, 3.0e6f);
    lstest::define_buoy(1, {0.0f}, {200.0e3f}, 0.5e3f);
    lstest::define_line(1, 1);
    LineDefinition line = line_definition(1);
    const std::vector<float> z{0.0f}, v1{v}, v2{0.0f};
    line.current = LineCurrent::first(1, z, v1, v2);
    return line;
}

// Whether rows A and B of T hold one configuration laid out to two
// distances (the slack chain folded on the seabed, said by the first and
// the last row found in it): all columns but the distance the same.
bool one_configuration(const Table& t, std::size_t a, std::size_t b) {
    const float tol = 1.0e-5f * std::max(t.te[a], t.te[b]);
    return std::fabs(t.te[a] - t.te[b]) <= tol && std::fabs(t.tx[a] - t.tx[b]) <= tol &&
           std::fabs(t.tz[a] - t.tz[b]) <= tol && std::fabs(t.ta[a] - t.ta[b]) <= tol &&
           std::fabs(t.su[a] - t.su[b]) <= 1.0e-3f;
}

// The line's table, stored for the look-ups by distance.  Its distances
// and tensions ascend, and no two neighbouring rows lie further apart than
// a quarter of its distances, but the two rows of one configuration laid
// out to many distances (the look-up holds it between them).  LINE then
// reads all the rows its slot holds.
Table stored_table(LineDefinition& line) {
    const Table t = lstest::tabulate_held(line);
    EXPECT_GE(t.istat, 0) << t.printed;
    EXPECT_GE(t.xl.size(), static_cast<std::size_t>(kRows));
    const float span = t.xl.back() - t.xl[0];
    for (std::size_t i = 1; i < t.xl.size(); ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
        if (!one_configuration(t, i - 1, i)) {
            EXPECT_LE(t.xl[i] - t.xl[i - 1], 0.25f * span) << "rows " << i << " and " << i + 1;
        }
    }
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    line.npoint = model::MOORSYS.npoint(1);
    return t;
}

// The distances of the rows of the grid of tensions the table was spaced on
// (quadratically in the tension in the line's plane, from its first row's
// to its last's) K-1 and K: the rows that were neighbours before rows were
// put between them.  NaN for a grid row that is not in the table.
std::pair<float, float> grid_rows(const Table& t, int k) {
    const auto inplane = [&](int i) {
        return std::hypot(t.tx[static_cast<std::size_t>(i)], t.tz[static_cast<std::size_t>(i)]);
    };
    const int n = static_cast<int>(t.xl.size());
    const float t1 = inplane(0), tn = inplane(n - 1);
    const auto row = [&](int g) {
        const float r = static_cast<float>(g - 1) / static_cast<float>(kRows - 1);
        const float tg = t1 + (tn - t1) * r * r;
        for (int i = 0; i < n; ++i)
            if (std::fabs(inplane(i) - tg) <= 1.0e-5f * tg) return t.xl[static_cast<std::size_t>(i)];
        return std::nanf("");
    };
    return {row(k - 1), row(k)};
}

// A configuration by distance: its span, in-plane fairlead tension and the
// nodes' depths.
struct AtDistance {
    int ierr = 0;
    float x = 0.0f, t = 0.0f, anchor = 0.0f, anchor_depth = 0.0f, deepest = 0.0f;
};
AtDistance by_distance(const LineDefinition& line, float X, int istart = 0) {
    const lstest::ByDistance b = lstest::by_distance(line, X, istart);
    AtDistance d{.ierr = b.ierr, .x = b.x, .t = b.in_plane(), .anchor = b.anchor, .anchor_depth = b.nz.front()};
    for (const float z : b.nz) d.deepest = std::max(d.deepest, z);
    return d;
}

float length(const LineDefinition& line) {
    float l = 0.0f;
    for (const SegmentDefinition& g : line.segments) l += g.sleng;
    return l;
}

struct Case {
    const char* name;
    float current = 0.0f;  // m/s, 0: the 1000 kN buoy line
    int k = 2;             // the grid row that lay far from the one before
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FarRows : public ::testing::TestWithParam<Case> {};

// Distances evenly spread between the two grid rows (four on the current's
// lines, ten on the 1000 kN buoy's) are each found at that distance (to the
// shooting's tolerance), the anchor on the seabed and no node below it (the
// current's lines, on a flat seabed), the fairlead tension in the line's
// plane the independent catenary's (0.5 %) or, at two of them, the
// elements' (0.2 %; 1.2 % where the slack chain lies folded: the catenary
// takes no current on the line lying on the seabed, so the fold's tension
// stays, while the elements' current on the folded chain raises theirs
// across it, 244.8 to 245.9 kN in 0.5 m/s and 249.3 to 251.7 kN in 0.8 m/s).
TEST_P(FarRows, EveryDistanceBetweenIsFound) {
    const Case& c = GetParam();
    LineDefinition line;
    if (c.current > 0.0f) {
        line = buoy_in_current(c.current);
    } else {
        ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/lifted_lines.dat"), "");
        line = line_definition(1);
    }
    const Table t = stored_table(line);
    const auto [lo, hi] = grid_rows(t, c.k);
    const float span = t.xl.back() - t.xl[0];
    ASSERT_GT(hi - lo, 0.25f * span) << "the two grid rows lie far apart";
    // The rows put between them lie at most 2 / (NPOCHA - 1) of the
    // distances apart.
    for (std::size_t i = 1; i < t.xl.size(); ++i) {
        if (t.xl[i - 1] >= lo && t.xl[i] <= hi && !one_configuration(t, i - 1, i)) {
            EXPECT_LE(t.xl[i] - t.xl[i - 1], 2.0f * span / (kRows - 1)) << "rows " << i << " and " << i + 1;
        }
    }
    LineDefinition fe = line;
    fe.linpty = 3;
    const std::vector<indep::Piece> pieces = lstest::indep_pieces(line);
    const int n = c.current > 0.0f ? 4 : 10;
    for (int j = 1; j <= n; ++j) {
        const float X = lo + (hi - lo) * static_cast<float>(j) / static_cast<float>(n + 1);
        SCOPED_TRACE(testing::Message() << "at " << X << " m");
        const AtDistance d = by_distance(line, X);
        ASSERT_GE(d.ierr, 0);
        EXPECT_NEAR(d.x, X, std::max(0.01f, length(line) / 1.0e4f));
        if (c.current > 0.0f) {
            EXPECT_NEAR(d.anchor_depth, line.x3ganc, 0.01f);
            EXPECT_LE(d.deepest, line.x3ganc + 0.01f);
            if (j > 2) continue;  // the elements at two of the distances
            AtDistance e = by_distance(fe, X);
            if (e.ierr != 0 && j > 1) e = by_distance(fe, X, 1);
            ASSERT_EQ(e.ierr, 0);
            // (The slack chain folded: the catenary's tension, the fold's,
            // the elements' rising across it.)
            const bool fold = d.anchor < 1.0e-4f * d.t;
            EXPECT_NEAR(d.t, e.t, (fold ? 0.012f : 0.002f) * e.t) << (fold ? "folded" : "");
        } else {
            indep::Shape s;
            ASSERT_TRUE(
                indep::solve_at_span(pieces, {line.anbot, line.fric, line.x3ganc}, X, line.x3ganc - line.tpx3, s));
            EXPECT_NEAR(d.t, s.tension(), 0.005 * s.tension());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, FarRows,
                         ::testing::Values(Case{"buoy_in_half_a_metre_a_second", 0.5f, 2},
                                           Case{"buoy_in_0_8_metres_a_second", 0.8f, 3},
                                           Case{"buoy_of_1000_kN_falling_5_degrees", 0.0f, 2}));

}  // namespace

}  // namespace far_rows_test
