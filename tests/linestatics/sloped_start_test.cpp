// Where the catenary table of a buoyed line on a sloped seabed starts, and
// the line's configurations near its slack end (data/sloped_start_lines.dat,
// read by the system-file reader):
// - the 500 kN buoy on a chain-wire-wire-chain line in 1500 m of water on a
//   seabed falling 2 degrees starts within a 5 % step of the line's first
//   configuration (the element method's first row, 844.8 kN, as the issue
//   that reported it gives it), every row the equilibrium of the
//   independent catenary (indep_catenary.hpp) at its span;
// - without friction on a seabed rising 5 degrees no row is held by a
//   friction that is not there: the line lying on the slope is held by its
//   tension, the anchor's tension is what is left of it, and the table starts
//   within a 5 % step of the first configuration of a least-energy chain;
// - a distance inside a two-buoy table on +2 degrees, where the shooting
//   once ended with a NaN, gives the independent catenary's tension;
// - the first row of a table at no horizontal force lies at the line's
//   slack limit, its line lying on the seabed towards the anchor;
// - lines whose clumps rest on the seabed as point contacts, the line
//   leaving them at a kink (two clumps in two dips on +10 degrees, a buoy
//   between two clumps on +2 degrees) start within a 5 % step of their first
//   configuration, every row the independent catenary's.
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

namespace sloped_start_test {

using namespace linestatics;
using lstest::indep_pieces;
using lstest::Table;

namespace {

constexpr int kRows = 20;

// Reads the system file: the model's store holds its lines.
void read_lines() {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/sloped_start_lines.dat"), "");
}

Table tabulate(const LineDefinition& line) { return lstest::tabulate(line, kRows); }

using lstest::height;
using lstest::seabed;

// Rows I of the table against the independent catenary at their spans: the
// tension and the anchor's tension within 1 % (of the tension).
void expect_rows_are_equilibria(const LineDefinition& line, const Table& t, std::initializer_list<int> rows) {
    const std::vector<indep::Piece> p = indep_pieces(line);
    for (const int i : rows) {
        const auto u = static_cast<std::size_t>(i - 1);
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(p, seabed(line), t.xl[u], height(line), s)) << "row " << i;
        EXPECT_NEAR(t.te[u], s.tension(), 0.01 * s.tension()) << "row " << i << " at " << t.xl[u] << " m";
        EXPECT_NEAR(t.ta[u], s.tanchor, 0.01 * s.tension()) << "row " << i << " at " << t.xl[u] << " m";
    }
}

// The -2 degree line with the 500 kN buoy: its table started at 1355.1 kN
// (the shots failed in a band of tensions whose configurations rest twice),
// and its pretension of 1000 kN was refused.
TEST(SlopedStart, BuoyedLineInDeepWaterStartsAtItsFirstConfiguration) {
    read_lines();
    const LineDefinition line = line_definition(1);
    const Table t = tabulate(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    EXPECT_LE(t.te[0], 1.05f * 844.8e3f);
    EXPECT_LT(t.te[0], 1000.0e3f) << "the pretension of 1000 kN lies inside the table";
    for (std::size_t i = 1; i < kRows; ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
    }
    expect_rows_are_equilibria(line, t, {1, 3, 5, 6, 8});
}

// +5 degrees without friction: the first two rows were friction-held (the
// anchor's 220 m of chain on the slope at 0.0 kN).  A least-energy chain
// (a discretised elastic chain of 2 m elements on the frictionless seabed,
// minimised by Newton's method, written for this check in Python) gives the
// first configuration, the anchor's tension falling to nought with the line
// lying straight towards it, at 968 m and 252.5 kN; below it the chain would
// slide down and pile at the anchor.
TEST(SlopedStart, FrictionlessRisingSeabedHoldsItsLineByTension) {
    read_lines();
    const LineDefinition line = line_definition(2);
    const Table t = tabulate(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    EXPECT_GE(t.te[0], 0.995f * 252.5e3f);
    EXPECT_LE(t.te[0], 1.05f * 252.5e3f);
    for (std::size_t i = 0; i < kRows; ++i) EXPECT_GT(t.ta[i], 0.0f) << "row " << i + 1 << ": held by friction";
    expect_rows_are_equilibria(line, t, {1, 2, 4});

    // The line data at the first row's tension: along the anchor's stretch
    // the tension falls by the weight's component along the slope, and the
    // anchor takes what is left.
    const lstest::ByTension c = lstest::by_tension(line, t.te[0]);
    ASSERT_GE(c.ierr, 0);
    ASSERT_GT(c.ibtel, 1);
    const float w = line.segment(1).uwiw, sine = std::sin(line.anbot);
    // The nodes up to the touch-down element lie on the seabed (the first
    // segment's chain).
    for (int k = 2; k <= c.ibtel && k <= line.segment(1).nel + 1; ++k) {
        const float along = std::hypot(c.xn(1, k) - c.xn(1, 1), c.xn(3, k) - c.xn(3, 1));
        EXPECT_NEAR(c.tn(k) - c.tn(1), w * sine * along, 0.002f * w * sine * along + 1.0f) << "node " << k;
        EXPECT_EQ(c.bw(k), 0.0f) << "node " << k << ": nothing is cut off at zero";
    }
}

// Two buoys on +2 degrees: the line data at 977.26 m, inside the table,
// ended with "ZERR = NaN" and no configuration.
TEST(SlopedStart, DistanceInsideTwoBuoyTableIsFoundWithoutNaN) {
    read_lines();
    // The line's table in the store, as the system's initialisation leaves
    // it for the look-ups by distance.
    const Table t = tabulate(line_definition(3));
    ASSERT_GE(t.istat, 0) << t.printed;
    ASSERT_LT(t.xl[0], 977.26f);
    ASSERT_GT(t.xl[kRows - 1], 977.26f);
    lstest::store_table(3, line_definition(3).x3ganc - line_definition(3).tpx3,
                        {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    const LineDefinition line = line_definition(3);
    const lstest::ByDistance d = lstest::by_distance(line, 977.26f);
    ASSERT_GE(d.ierr, 0) << d.printed;
    EXPECT_EQ(d.printed.find("NaN"), std::string::npos) << d.printed;
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(indep_pieces(line), seabed(line), 977.26, height(line), s));
    EXPECT_NEAR(d.ttop, s.tension(), 0.005 * s.tension());
    EXPECT_NEAR(d.th, s.h, 0.005 * s.tension());
}

// A 40 kN buoy at the chain-rope joint of a line whose fairlead is 5 m above
// a flat seabed: with no horizontal force the buoy stands straight above the
// joint's touch-down, the chain hanging below it and the rope rising to it
// from the seabed, each for the height h at which the buoy carries both,
// 40 kN = (1.0 + 0.02) kN/m x h; the rest of the line lies straight along
// the seabed towards the anchor, so the slack limit is the line's length
// less the fairlead's 5 m and twice h.  (The table started at 264 m and
// 1.3 kN: the shots at the slack tensions found no configuration.)
TEST(SlopedStart, FirstRowAtNoHorizontalForceLiesAtTheSlackLimit) {
    read_lines();
    const LineDefinition line = line_definition(4);
    const Table t = tabulate(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    const double h = 40.0e3 / (1.0e3 + 0.02e3);
    const double slack = 150.0 + 161.0 - 5.0 - 2.0 * h;
    EXPECT_LT(t.tx[0], 0.01f * 40.0e3f) << "the first row's horizontal force";
    EXPECT_NEAR(t.xl[0], slack, 0.015 * slack);
    for (std::size_t i = 1; i < kRows; ++i) EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
}

// The least fairlead tension of the line's configurations: the independent
// catenary's over the horizontal force of its first suspended span, from
// 500 N to 500 kN in steps of a factor 10^(1/5).
double first_configuration(const LineDefinition& line) {
    const std::vector<indep::Piece> p = indep_pieces(line);
    double least = std::numeric_limits<double>::infinity();
    for (int k = 0; k <= 15; ++k) {
        indep::Shape s;
        if (indep::solve_at_force(p, seabed(line), 500.0 * std::pow(10.0, k / 5.0), height(line), s))
            least = std::min(least, s.tension());
    }
    return least;
}

// Lines 5 and 6 rest on the seabed at a clump as a point contact: a stretch
// ends at the clump, which takes part of its weight's normal share, and the
// line leaves it at a kink.  Line 5 (two clumps in two dips on +10 degrees)
// started at 1414.1 kN, its first configuration about 219 kN; line 6 (a
// buoy between two clumps on +2 degrees) at 297.5 kN where it had started at
// 257.0 kN, its first configuration about 232 kN.  Line 6 now starts at the
// end of its branch, 299.74 m and 231.38 kN, the buoy above the water
// surface as in the rows above it (from 332.70 m and 233.09 kN, where the
// walk down had stopped at the surface): the independent catenary finds the
// line down to 300.42 m and 231.41 kN (0.26 kN of horizontal force in its
// first span) and no configuration at a smaller span, so its row 1 is held
// to the independent catenary's least tension (231.39 kN) instead.
TEST(SlopedStart, ClumpsRestingAtAKinkStartTheTableAtTheFirstConfiguration) {
    read_lines();
    for (const int il : {5, 6}) {
        SCOPED_TRACE(testing::Message() << "line " << il);
        const LineDefinition line = line_definition(il);
        const double first = first_configuration(line);
        ASSERT_TRUE(std::isfinite(first));
        const Table t = tabulate(line);
        ASSERT_GE(t.istat, 0) << t.printed;
        EXPECT_GE(t.te[0], 0.99 * first);
        EXPECT_LE(t.te[0], 1.05 * first);
        for (std::size_t i = 1; i < static_cast<std::size_t>(line.npocha); ++i) {
            EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
            EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
        }
        if (il == 6) {
            const double least = lstest::least_tension(line);
            EXPECT_NEAR(t.te[0], least, 1e-3 * least);
            expect_rows_are_equilibria(line, t, {4, 8});
        } else {
            expect_rows_are_equilibria(line, t, {1, 4, 8});
        }
    }
}

}  // namespace

}  // namespace sloped_start_test
