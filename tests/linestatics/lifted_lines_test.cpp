// Where the catenary table of a lifted line starts (data/lifted_lines.dat,
// read by the system-file reader): at its line's first configuration, within
// the thousandth of the tension by which a table starts above the end of its
// branch, against the independent catenary (indep_catenary.hpp):
// - a 1000 kN buoy in 2000 m of water on seabeds falling 5 and 2 degrees and
//   rising 2 degrees, with and without friction: the configurations reach
//   down to the line hanging straight from its buoy, within 3 % of the
//   tension over more than 1000 m of span, where the estimate from the
//   hanging weight started the table at 1606.74 m (as reported then: the
//   element method started at 590.71 m, the catenary by distance found
//   600 m at 839.49 kN);
// - a chain-wire-chain line on a seabed rising 5 degrees without friction:
//   its first configuration is the one whose anchor takes nothing, the line
//   lying on the slope held by its tension alone (the table started with
//   9.1 kN at the anchor);
// - a buoy that holds up part of a line on a flat seabed: at no horizontal
//   force the first row lies at the line's slack limit, its anchor chain
//   lying straight towards the anchor, never doubled back under the rest.
// And by distance (LICON1's distance mode, as the line data ask for it):
// - a line with a floating rope never lies with the rope on the seabed (the
//   seabed only pushes): its first rows are its own configurations;
// - a distance is either found (the line there, at that distance) or
//   refused, never a configuration the shooting left elsewhere after its
//   accuracy warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/characteristic/licha.hpp"

namespace lifted_lines_test {

using namespace linestatics;
using lstest::indep_pieces;
using lstest::Table;

namespace {

constexpr int kRows = 20;

void read_lines() {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/lifted_lines.dat"), "");
}

using lstest::height;
using lstest::seabed;

// The least fairlead tension of the independent catenary's configurations
// that HOLDS accepts, over its first span's horizontal force: a scan in
// steps of 2 %, then a ternary search around the least one found.
double least_tension(const LineDefinition& line, const std::function<bool(const indep::Shape&)>& holds) {
    const std::vector<indep::Piece> p = indep_pieces(line);
    double wt = 0.0;
    for (const indep::Piece& q : p) wt += q.w * q.length;
    const auto tension = [&](double h1) {
        indep::Shape s;
        return indep::solve_at_force(p, seabed(line), h1, height(line), s) && holds(s)
                   ? s.tension()
                   : std::numeric_limits<double>::infinity();
    };
    return lstest::least_of(tension, 1e-7 * wt, 0.2 * wt, 1.02);
}

// Rows I of the table against the independent catenary at their spans:
// the tension within 0.5 %.
void expect_rows_are_equilibria(const LineDefinition& line, const Table& t, std::initializer_list<int> rows) {
    const std::vector<indep::Piece> p = indep_pieces(line);
    for (const int i : rows) {
        const auto u = static_cast<std::size_t>(i - 1);
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(p, seabed(line), t.xl[u], height(line), s)) << "row " << i;
        EXPECT_NEAR(t.te[u], s.tension(), 5e-3 * s.tension()) << "row " << i << " at " << t.xl[u] << " m";
    }
}

void expect_rising(const Table& t) {
    for (std::size_t i = 1; i < t.xl.size(); ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
    }
}

struct StartCase {
    int line;
    const char* name;
    // The configurations the start is held against: a line on a slope that
    // its friction cannot hold needs its tension to keep the anchor's
    // stretch in place (the anchor then takes what is left, never less
    // than nothing).
    bool held_by_tension = false;
};

class LiftedStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(LiftedStart, TableStartsAtTheFirstConfiguration) {
    const StartCase& c = GetParam();
    read_lines();
    const LineDefinition line = line_definition(c.line);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    const double least = least_tension(line, [&](const indep::Shape& s) {
        return !c.held_by_tension || s.tanchor > 1e-6 * s.tension();
    });
    ASSERT_TRUE(std::isfinite(least));
    EXPECT_GE(t.te[0], 0.9995 * least);
    EXPECT_LE(t.te[0], 1.003 * least);
    expect_rising(t);
    expect_rows_are_equilibria(line, t, {1, 2, 5});
}

INSTANTIATE_TEST_SUITE_P(Lines, LiftedStart,
                         ::testing::Values(StartCase{1, "buoy1000_minus5_frictionless"},
                                           StartCase{2, "buoy1000_minus2_friction03"},
                                           StartCase{3, "buoy1000_plus2_friction1"},
                                           StartCase{4, "plain_plus5_frictionless", true},
                                           StartCase{9, "plain_plus5_frictionless_coarse_steps", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The distances the catenary by distance found below the table's former
// start (1000 m at 843.67 kN, 600 m at 839.49 kN) lie inside the table, and
// the element method's first row (590.71 m, 839.3 kN) does not lie below it
// by more than the table's start above the end of its branch.
TEST(LiftedStart, DeepBuoyTableHoldsTheDistancesFoundBelowItsFormerStart) {
    read_lines();
    const Table t = lstest::tabulate(line_definition(1), kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    EXPECT_LT(t.xl[0], 600.0f);
    EXPECT_LT(t.te[0], 839.49e3f);
    EXPECT_LT(t.te[0], 1.001f * 839.3e3f);
}

// The buoy at the lower end of the wire holds the wire up from the seabed:
// at no horizontal force the wire and the chains lie straight along the
// seabed towards the anchor, the buoy above its foot.  The first row lies
// at that slack limit, not with the anchor chain doubled back under the
// wire (145 m), and the table goes on from it.
TEST(LiftedStart, FirstRowAtNoForceLiesAtTheSlackLimit) {
    read_lines();
    const LineDefinition line = line_definition(5);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    indep::Shape slack;
    ASSERT_TRUE(indep::slackest(indep_pieces(line), seabed(line), height(line), slack));
    EXPECT_NEAR(t.xl[0], slack.x, 0.05);
    EXPECT_NEAR(t.tx[0], 0.0f, 1.0f);
    EXPECT_NEAR(t.te[0], slack.tension(), 1e-3 * slack.tension());
    expect_rising(t);
    expect_rows_are_equilibria(line, t, {2, 5});
}

// A 10 kN buoy at the lower end of the wire, on a seabed falling 5 degrees
// without friction: the line's configurations go down to its slack end,
// where the fairlead pulls with next to nothing horizontal, and the table
// starts there.  (It started 8 m further out, at 0.5 kN of horizontal
// force: below it the shots' seabed solves met the anchor's depth within
// their tolerance at their first offset of the seabed, stepped on past the
// edge of the offsets that hold a configuration, and threw the one they had
// met away.)
TEST(LiftedStart, WeakBuoyTableGoesDownToItsSlackEnd) {
    read_lines();
    const LineDefinition line = line_definition(10);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    // The independent catenary's least tension: the line hangs straight
    // down from the fairlead to the seabed, and the buoy lifts a short arc
    // between two stretches resting on it.
    const double least = least_tension(line, [](const indep::Shape&) { return true; });
    ASSERT_TRUE(std::isfinite(least));
    EXPECT_NEAR(t.te[0], least, 2e-4 * least);
    EXPECT_LT(t.tx[0], 1e-4f * t.te[0]);
    expect_rising(t);
    expect_rows_are_equilibria(line, t, {1, 2, 5});
}

// The line by distance: its status, the distance it reached, its in-plane
// fairlead tension, the least height above the seabed of the nodes of
// segment SEG (the seabed through the anchor at the bottom angle; with
// INTERIOR, of those between its end nodes), and what it wrote.
struct AtDistance {
    int ierr = 0;
    float x = 0.0f, tension = 0.0f, clear = std::numeric_limits<float>::infinity();
    std::string printed;
};
AtDistance at_distance(const LineDefinition& line, float X, int seg, bool interior = false) {
    int nn = 1, first = 0, last = 0;
    for (int k = 1; k <= static_cast<int>(line.segments.size()); ++k) {
        if (k == seg) first = nn;
        nn += line.segment(k).nel;
        if (k == seg) last = nn;
    }
    const lstest::ByDistance b = lstest::by_distance(line, X);
    AtDistance d{.ierr = b.ierr, .x = b.x, .printed = b.printed};
    if (d.ierr >= 0) {
        d.tension = b.in_plane();
        // (SEG 0: no segment's clearance.)
        for (int k = interior ? first + 1 : first; seg >= 1 && k <= (interior ? last - 1 : last); ++k) {
            // Node 1 is the anchor; depths positive down, distances from the
            // fairlead.
            const auto n = static_cast<std::size_t>(k - 1);
            const float seabed = b.nz[0] - std::tan(line.anbot) * (b.nx[0] - b.nx[n]);
            d.clear = std::min(d.clear, seabed - b.nz[n]);
        }
    }
    return d;
}

// Line IL's table T and the line with it in the model's store, as the
// system's initialisation leaves it for the line data (nothing stored
// where the table failed: T's status says so).
LineDefinition with_stored_table(int il, Table& t) {
    read_lines();
    const LineDefinition line = line_definition(il);
    t = lstest::tabulate(line, kRows);
    if (t.istat >= 0) lstest::store_table(il, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    return line_definition(il);
}

// The floating rope (line 6, 150 m of chain, 200 m of rope, 30 m of chain
// on a seabed rising 10 degrees): at the first three rows of its table and
// their midpoints the line data by distance gave 45-69 kN with 365.75 m on
// the seabed, the rope lying on it.  Each is the table's configuration: the
// rope clear of the seabed, the tension between its rows'.
TEST(LiftedDistance, FloatingRopeNeverLiesOnTheSeabed) {
    Table t;
    const LineDefinition stored = with_stored_table(6, t);
    ASSERT_GE(t.istat, 0) << t.printed;
    // The line at a distance as closely as the shooting meets one: a
    // centimetre, or a ten-thousandth of the line's length.  At the slack
    // end of the floating rope the span changes by 5 cm over 3 kN, and two
    // shots at one tension meet the anchor's depth a centimetre apart.
    float length = 0.0f;
    for (const SegmentDefinition& g : stored.segments) length += g.sleng;
    const float xtol = std::max(0.01f, length / 10000.0f);
    for (std::size_t i = 0; i < 3; ++i) {
        for (const float X : {t.xl[i], 0.5f * (t.xl[i] + t.xl[i + 1])}) {
            const AtDistance d = at_distance(stored, X, 2);
            ASSERT_GE(d.ierr, 0) << X << " m\n" << d.printed;
            EXPECT_NEAR(d.x, X, xtol);
            EXPECT_GT(d.clear, 0.05f) << X << " m: the rope lies on the seabed";
            EXPECT_GE(d.tension, 0.995f * t.te[i]) << X << " m";
            EXPECT_LE(d.tension, 1.005f * t.te[i + 1]) << X << " m";
        }
    }
}

// The floating rope held down by a 100 kN clump (line 7): between its first
// two rows (1538.85 and 1768.30 m) distances were refused, or printed with
// the line where the shooting had left it after its accuracy warning
// (1622 m at 1617.01 m, 1625 m at 1879.10 m).  Each distance now gives the
// line at that distance, its tension between those of the table's rows on
// either side of it, or the run says that none was found.
TEST(LiftedDistance, EveryDistanceIsTheLinesThereOrRefused) {
    Table t;
    const LineDefinition stored = with_stored_table(7, t);
    ASSERT_GE(t.istat, 0) << t.printed;
    int found = 0;
    for (const float X : {1545.0f, 1560.0f, 1580.0f, 1600.0f, 1622.0f, 1625.0f, 1630.0f, 1653.57f, 1680.0f}) {
        const AtDistance d = at_distance(stored, X, 0);
        std::size_t i = 0;
        while (i + 2 < t.xl.size() && t.xl[i + 1] <= X) ++i;
        if (d.ierr >= 0) {
            ++found;
            EXPECT_NEAR(d.x, X, 0.01f) << X << " m\n" << d.printed;
            EXPECT_GE(d.tension, 0.995f * t.te[i]) << X << " m";
            EXPECT_LE(d.tension, 1.005f * t.te[i + 1]) << X << " m";
        } else {
            EXPECT_NE(d.printed.find("ERROR"), std::string::npos) << X << " m: refused without a word";
        }
    }
    EXPECT_GE(found, 7);
}

// The same line on a seabed rising 3 degrees (line 8).  At some tensions the
// line lands on the seabed at the wire's lower end, where the floating rope
// begins: the stretch laid from there went on along the wire past its end
// (and from the anchor chain's lower end, past the first node of the node
// arrays).  By distance the line is now found there, the rope clear of the
// seabed between its ends (its upper end, on the wire's, may rest on it),
// or the run says that none was found.
TEST(LiftedDistance, ALandingAtASegmentsLowerEndLaysNothingPastIt) {
    Table t;
    const LineDefinition stored = with_stored_table(8, t);
    ASSERT_GE(t.istat, 0) << t.printed;
    std::vector<float> distances{1716.85f, 1717.35f, 1760.11f};
    for (std::size_t i = 0; i < 3; ++i) distances.insert(distances.end(), {t.xl[i], 0.5f * (t.xl[i] + t.xl[i + 1])});
    int found = 0;
    for (const float X : distances) {
        const AtDistance d = at_distance(stored, X, 2, true);
        if (d.ierr >= 0) {
            ++found;
            EXPECT_NEAR(d.x, X, 0.2f) << X << " m\n" << d.printed;
            EXPECT_GT(d.clear, 0.05f) << X << " m: the rope lies on the seabed";
        } else {
            EXPECT_NE(d.printed.find("ERROR"), std::string::npos) << X << " m: refused without a word";
        }
    }
    EXPECT_GE(found, 6);
}

// LINE by distance at X (the catenary's line data): found there, to a
// centimetre, at the tension of the independent catenary (PIECES) at X to a
// ten-thousandth.
void expect_found_at_independent_tension(const LineDefinition& line, const std::vector<indep::Piece>& pieces,
                                         float X) {
    const lstest::ByDistance d = lstest::by_distance(line, X);
    ASSERT_GE(d.ierr, 0) << X << " m\n" << d.printed;
    EXPECT_NEAR(d.x, X, 0.01f);
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(pieces, seabed(line), X, height(line), s)) << X << " m";
    EXPECT_NEAR(d.in_plane(), s.tension(), 1.0e-4 * s.tension()) << X << " m";
}

// The 1000 kN buoy's line on a seabed rising 2 degrees (line 3): its span
// grows by a metre for each 9 N of tension around 751 m, and its shots,
// meeting the anchor's depth to their own tolerance, come back metres apart
// at one tension (834.545 kN spanning 750.93 or 753.19 m), so that the
// search through its tensions closed on a tension whose configuration then
// missed the distance: 750.5 to 755.5 m were refused.  Every distance there
// is now found, at the independent catenary's tension.
TEST(LiftedDistance, DistancesWhereTheShotsScatterAreFound) {
    read_lines();
    const LineDefinition stored = line_definition(3);
    const Table t = lstest::tabulate_held(stored);
    ASSERT_GE(t.istat, 0) << t.printed;
    const std::vector<indep::Piece> pieces = lstest::indep_pieces(stored);
    for (float X = 745.0f; X <= 757.0f; X += 0.5f) expect_found_at_independent_tension(stored, pieces, X);
}

// The 1000 kN buoy's line on a seabed falling 2 degrees, friction 0.3
// (line 2), at its slack end: the wire hangs in a loop between the buoy and
// the fairlead, the loop's bottom resting on the seabed over a metre or two
// (434-441 m of span, 835.7-836.1 kN).  Its shots found no configuration
// there: the search on the seabed's offset started some decimetres above
// the offsets that hold the loop resting, and its secant steps went back
// and forth between the loop resting and the loop hanging clear by another
// fairlead angle, the miss of the anchor's depth jumping by metres between
// them; the line data by distance refused 434.23 m, between the table's
// first two rows.  Every tension there is now found from the chord, and
// every distance, each at the independent catenary's tension at its span.
TEST(LiftedDistance, ALoopRestingOnTheSeabedIsFound) {
    read_lines();
    const LineDefinition line = line_definition(2);
    const std::vector<indep::Piece> pieces = lstest::indep_pieces(line);
    for (float T = 835.2e3f; T <= 836.3e3f; T += 50.0f) {
        const lstest::ByTension b = lstest::by_tension(line, T);
        ASSERT_GE(b.ierr, 0) << T << " N\n" << b.printed;
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(pieces, seabed(line), b.x, height(line), s)) << b.x << " m";
        EXPECT_NEAR(T, s.tension(), 1.0e-4 * s.tension()) << T << " N at " << b.x << " m";
    }
    for (float X = 426.0f; X <= 441.0f; X += 1.0f) expect_found_at_independent_tension(line, pieces, X);
}

}  // namespace

}  // namespace lifted_lines_test
