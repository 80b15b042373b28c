// Element-method tables of lifted lines whose estimated least force lies
// below where the rows from the top can be solved (data/
// element_lifted_starts.dat, read by the system-file reader): their first
// rows are configurations of the line, not dummy entries, and the table
// starts where the line's configurations begin, held against the
// independent catenary (indep_catenary.hpp) and the catenary method by
// distance.
// - a buoy between two clumps on a seabed rising 2 degrees: its estimate,
//   2.54 kN, lies below the line's configurations; its first row was a
//   dummy entry of 591.04 m (0.9999 times its second row), after "no
//   equilibrium with the weight on the bottom moved onto its nodes";
// - polyester with a 200 kN buoy on a flat seabed 1500 m deep: its rows 1
//   to 4 were dummy entries of 142.5 kN (1237.07 to 1237.39 m) after no
//   equilibrium at 54.7 kN, where the line has configurations with its buoy
//   in the water down to 1062.6 m (the independent catenary);
// - a chain/wire/chain with a 250 kN buoy on a seabed rising 2 degrees under
//   a current turning with depth: its lowest rows were dummy entries.
// A least force the user gives keeps the table from it, dummy entries and
// all (fe_slack_end_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "platform/fio.hpp"

namespace fe_lifted_start_test {

using namespace linestatics;
using lstest::Table;

namespace {

constexpr int kRows = 20;

void read_lines() {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/element_lifted_starts.dat"), "");
}

using lstest::height;
using lstest::seabed;

// A table without dummy entries: a status of 0 (1: dummy entries), no
// warning of a point not found, rows rising in distance and tension.
void expect_no_dummy_entries(const Table& t) {
    EXPECT_EQ(t.istat, 0) << t.printed;
    EXPECT_EQ(t.printed.find("Dummy entries inserted"), std::string::npos) << t.printed;
    EXPECT_EQ(t.printed.find("WARNING  5 from LICON2"), std::string::npos) << t.printed;
    for (std::size_t i = 1; i < t.xl.size(); ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
    }
}

// The line data at the distance X by the method of LINE (LICON1 or LICON2
// in distance mode, from the straight start, as COMPUTATION OF LINE DATA
// asks for it): the status and the fairlead tension.
struct AtDistance {
    int ierr = 0;
    float tension = 0.0f;
};
AtDistance at_distance(const LineDefinition& line, float X) {
    const lstest::ByDistance b = lstest::by_distance(line, X);
    return {.ierr = b.ierr, .tension = b.ttop};
}

// The least span of the independent catenary's configurations whose buoys
// and line all lie in the water, between LO (none) and HI (one), to a
// centimetre.
double least_span_in_water(const LineDefinition& line, double lo, double hi) {
    const std::vector<indep::Piece> p = lstest::indep_pieces(line);
    const auto in_water = [&](double X) {
        indep::Shape s;
        if (!indep::solve_at_span(p, seabed(line), X, height(line), s)) return false;
        for (const double z : s.zjoint)
            if (z > line.x3ganc) return false;
        return true;
    };
    EXPECT_FALSE(in_water(lo));
    EXPECT_TRUE(in_water(hi));
    while (hi - lo > 0.01) {
        const double mid = 0.5 * (lo + hi);
        (in_water(mid) ? hi : lo) = mid;
    }
    return hi;
}

struct StartCase {
    int line;
    const char* name;
};

class ElementLiftedStart : public ::testing::TestWithParam<StartCase> {};

// The table has no dummy entries.  Its first rows are configurations of the
// line: the catenary method by distance finds the line at the distances of
// rows 1 and 2 with their tensions, and the independent catenary at those
// of rows 2 and 3 (0.5 %).  The table starts no more than its first step
// above the least span at which the independent catenary has a
// configuration with its buoys in the water, and not below it by more than
// the elements resolve at the slack end (3 %).  (At the two clumps' slack
// end, where they rest on the slope, both of the program's methods have the
// line 12 m below the reference's least span, at 0.1 % of each other's
// tension; the reference lets the line lying on the seabed beyond the
// stretch grounded from the anchor slide without friction.)
TEST_P(ElementLiftedStart, FirstRowsAreConfigurationsOfTheLine) {
    read_lines();
    const LineDefinition line = line_definition(GetParam().line);
    ASSERT_EQ(line.linpty, 3);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    expect_no_dummy_entries(t);
    const std::vector<indep::Piece> p = lstest::indep_pieces(line);
    LineDefinition catenary = line;
    catenary.linpty = 2;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1 << ": " << t.xl[i] << " m, " << t.te[i] / 1000.0f
                                        << " kN, H " << t.tx[i] / 1000.0f << " kN");
        if (i > 0) {
            indep::Shape s;
            ASSERT_TRUE(indep::solve_at_span(p, seabed(line), t.xl[i], height(line), s));
            EXPECT_NEAR(t.te[i], s.tension(), 5e-3 * s.tension());
        }
        if (i < 2) {
            const AtDistance d = at_distance(catenary, t.xl[i]);
            ASSERT_EQ(d.ierr, 0);
            EXPECT_NEAR(t.te[i], d.tension, 5e-3f * d.tension);
        }
    }
    const double least = least_span_in_water(line, 0.3 * t.xl[0], t.xl[1]);
    SCOPED_TRACE(testing::Message() << "the independent catenary's least span in the water " << least << " m");
    EXPECT_LE(t.xl[0] - least, t.xl[1] - t.xl[0]);
    EXPECT_GE(t.xl[0], 0.97 * least);
}

INSTANTIATE_TEST_SUITE_P(Lines, ElementLiftedStart,
                         ::testing::Values(StartCase{1, "buoy_between_two_clumps_plus2"},
                                           StartCase{2, "polyester_buoy200_flat"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The chain/wire/chain with its 250 kN buoy under a current of 1 m/s
// turning with depth from along the line (towards the anchor) at the surface
// to 40 degrees off it at the seabed: the table has no dummy entries, the
// element method by distance finds its first two rows at their tensions
// (0.2 %), the table starts no further out than the catenary method's
// table, and at its second and third rows the catenary method by distance
// has the line within 5 % of their tensions (the two methods' drag on a
// line crossed by the current differs by that much here).
TEST(ElementLiftedStart, UnderATurningCurrentTheFirstRowsAreConfigurations) {
    read_lines();
    LineDefinition line = line_definition(3);
    const std::vector<float> z{0.0f, 250.0f, 500.0f}, along{1.0f, 0.9396926f, 0.7660444f},
        across{0.0f, 0.3420201f, 0.6427876f};
    line.current = LineCurrent::first(3, z, along, across);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    expect_no_dummy_entries(t);
    for (std::size_t i = 0; i < 2; ++i) {
        const AtDistance d = at_distance(line, t.xl[i]);
        ASSERT_EQ(d.ierr, 0) << "row " << i + 1 << " at " << t.xl[i] << " m";
        EXPECT_NEAR(t.te[i], d.tension, 2e-3f * t.te[i]) << "row " << i + 1;
    }
    LineDefinition catenary = line;
    catenary.linpty = 2;
    const Table c = lstest::tabulate(catenary, kRows);
    ASSERT_GE(c.istat, 0) << c.printed;
    EXPECT_LE(t.xl[0], c.xl[0]);
    for (std::size_t i = 1; i < 3; ++i) {
        const AtDistance d = at_distance(catenary, t.xl[i]);
        ASSERT_EQ(d.ierr, 0) << "row " << i + 1 << " at " << t.xl[i] << " m";
        EXPECT_NEAR(t.te[i], d.tension, 0.05f * d.tension) << "row " << i + 1;
    }
}

// The same line and current, its table in the store as a whole run has it:
// a distance below the table where the solution from the straight start and
// the search through the table's forces find no configuration is refused
// with a status below 0 and in words, the table's range named (the status
// was that of the failed solution, WARNING 5 alone, which the line data
// printed over with the values of the call before).
TEST(ElementLiftedStart, UnderATurningCurrentADistanceBelowTheTableIsRefusedInWords) {
    read_lines();
    LineDefinition line = line_definition(3);
    const std::vector<float> z{0.0f, 250.0f, 500.0f}, along{1.0f, 0.9396926f, 0.7660444f},
        across{0.0f, 0.3420201f, 0.6427876f};
    line.current = LineCurrent::first(3, z, along, across);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_EQ(t.istat, 0) << t.printed;
    lstest::store_table(3, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    LineDefinition stored = line_definition(3);
    stored.current = line.current;
    const float X = 0.6f * t.xl[0];
    const lstest::ByDistance d = lstest::by_distance(stored, X);
    ASSERT_LT(d.ierr, 0) << d.printed;
    EXPECT_NE(d.printed.find("ERROR  9 in LICON2"), std::string::npos) << d.printed;
    const std::string range = plat::fio::format("(A,F9.2,A)", "The distance", X,
                                                " m lies outside the characteristic of the line:") +
                              "\n" +
                              plat::fio::format("(A,F9.2,A,F9.2,A)", " its distances run from", t.xl.front(),
                                                " m to", t.xl.back(), " m");
    EXPECT_NE(d.printed.find(range), std::string::npos) << d.printed;
}

// Whether the nodes' distances from the upper end NX (the anchor first)
// lie stretched from the anchor: none beyond it, none further out than the
// node before (a line folded back past its anchor has some).
bool stretched(const std::vector<float>& nx) {
    for (std::size_t k = 1; k < nx.size(); ++k)
        if (nx[k] > nx[0] + 0.001f || nx[k] > nx[k - 1] + 0.001f) return false;
    return !nx.empty();
}

// Line 3 on friction FRIC under 1 m/s along it (towards the anchor) at
// every depth, and its table, which has no dummy entries and starts further
// out than 1100 m.
std::pair<LineDefinition, Table> along_the_current(float fric) {
    read_lines();
    LineDefinition line = line_definition(3);
    line.fric = fric;
    const std::vector<float> z{0.0f}, along{1.0f}, across{0.0f};
    line.current = LineCurrent::first(1, z, along, across);
    Table t = lstest::tabulate(line, kRows);
    EXPECT_GE(t.istat, 0) << t.printed;
    if (t.istat >= 0) {
        expect_no_dummy_entries(t);
        EXPECT_GT(t.xl[0], 1100.0f);
    }
    return {line, t};
}

// The same line without friction under 1 m/s along it (towards the anchor)
// at every depth (a whole run's line with its own distance, 1000 m, below
// its table, which LININI warns of): the table has no dummy entries and
// starts further out than 1100 m, and rightly so: at 1000 and 1100 m the
// element method by distance from the straight start (as the line data at
// a distance starts it) finds the line only folded back past its anchor,
// none of the line's configurations, which a table would read as states of
// the line.  (With friction the seabed holds the chain lying on it against
// the drag, and the current folds it no more: the next test.)
TEST(ElementLiftedStart, UnderACurrentAlongTheLineTheTableHoldsNoFoldedConfiguration) {
    const auto [line, t] = along_the_current(0.0f);
    ASSERT_GE(t.istat, 0);
    // The search below the rows met the line folded there too, and says
    // where (the warnings of a distance below the table name it): a distance
    // below the first row at which the line data find it folded as well.
    const float folded = LICHA2_folded();
    EXPECT_GE(folded, 1000.0f);
    EXPECT_LT(folded, t.xl[0]);
    for (const float X : {1000.0f, 1100.0f, folded}) {
        const lstest::ByDistance d = lstest::by_distance(line, X);
        ASSERT_EQ(d.ierr, 0) << X << " m";
        EXPECT_FALSE(stretched(d.nx)) << X << " m";
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const lstest::ByDistance d = lstest::by_distance(line, t.xl[i]);
        ASSERT_EQ(d.ierr, 0) << "row " << i + 1;
        EXPECT_TRUE(stretched(d.nx)) << "row " << i + 1 << " at " << t.xl[i] << " m";
    }
}

// The same line on friction 0.3: the seabed holds the chain lying on it
// against the drag along it (1 m/s on 100 mm chain, against 0.3 x 1.7 kN/m),
// so the current folds it no more back past its anchor (the whole run's
// line was found so at 1000 and 1100 m while the model let the current drag
// what lay on the seabed).  The table has no dummy entries and starts
// further out than 1100 m, within one catenary table step of the catenary
// table's start (1135.6 m against 1124.2 m); the search below its rows
// meets no fold; at 1000 and 1100 m, where the current's drag on the
// hanging part pushes it to the anchor harder than the fairlead pulls, the
// element method by distance has the line stretched from its anchor but
// heaped up on the seabed (LICON2_gathered), none of the line's
// configurations; the first two rows are found by distance, stretched.
TEST(ElementLiftedStart, UnderACurrentAlongTheLineFrictionHoldsTheChain) {
    const auto [line, t] = along_the_current(0.3f);
    ASSERT_GE(t.istat, 0);
    EXPECT_EQ(LICHA2_folded(), 0.0f);
    LineDefinition catenary = line;
    catenary.linpty = 2;
    const Table c = lstest::tabulate(catenary, kRows);
    ASSERT_GE(c.istat, 0) << c.printed;
    EXPECT_NEAR(t.xl[0], c.xl[0], c.xl[1] - c.xl[0]);
    for (const float X : {1000.0f, 1100.0f}) {
        const lstest::ByDistance d = lstest::by_distance(line, X);
        ASSERT_EQ(d.ierr, 0) << X << " m\n" << d.printed;
        EXPECT_TRUE(LICON2_stretched(d.nodes)) << X << " m";
        EXPECT_TRUE(LICON2_gathered(line, d.nodes)) << X << " m";
        EXPECT_FALSE(LICON2_on_line(line, d.nodes)) << X << " m";
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const lstest::ByDistance d = lstest::by_distance(line, t.xl[i]);
        ASSERT_EQ(d.ierr, 0) << "row " << i + 1;
        EXPECT_TRUE(stretched(d.nx)) << "row " << i + 1 << " at " << t.xl[i] << " m";
        EXPECT_NEAR(d.ttop, t.te[i], 2e-3f * t.te[i]) << "row " << i + 1;
    }
}

// ------------------------------------------------ lifted lines in still water

// Lifted lines in still water (data/element_first_rows_by_distance.dat)
// whose element tables started 85 to 131 m above their catenary tables: a
// floating rope held down by a clump on a flat seabed, a floating rope on a
// seabed falling 2 degrees, and two touch-downs on +2 degrees with friction
// 0.3.  The solutions on the force did not follow them down their branch
// (the floating rope's tension stays within 0.3 % over 150 m of span; the
// two touch-downs' grounded chain folds back past its anchor), where the
// element method by distance finds them.
struct StillWaterCase {
    int line;
    const char* name;
};

void PrintTo(const StillWaterCase& c, std::ostream* os) { *os << c.name; }

class ElementLiftedStartInStillWater : public ::testing::TestWithParam<StillWaterCase> {};

// The element table starts within a tenth of the catenary table's first
// distance of it, at a configuration of the line: the independent catenary
// at its span has its tension (0.5 %).  The element method by distance
// finds the line at the catenary's first row, at that row's tension (0.5 %).
TEST_P(ElementLiftedStartInStillWater, FirstRowLiesAtTheCatenarysFirstRow) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/element_first_rows_by_distance.dat"),
              "");
    const LineDefinition line = line_definition(GetParam().line);
    ASSERT_EQ(line.linpty, 3);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    expect_no_dummy_entries(t);
    LineDefinition catenary = line;
    catenary.linpty = 2;
    const Table c = lstest::tabulate(catenary, kRows);
    ASSERT_EQ(c.istat, 0) << c.printed;
    SCOPED_TRACE(testing::Message() << "element row 1: " << t.xl[0] << " m, " << t.te[0] / 1000.0f
                                    << " kN; catenary row 1: " << c.xl[0] << " m, " << c.te[0] / 1000.0f << " kN");
    EXPECT_NEAR(t.xl[0], c.xl[0], 0.1f * c.xl[0]);
    indep::Shape s;
    ASSERT_TRUE(indep::solve_at_span(lstest::indep_pieces(line), seabed(line), t.xl[0], height(line), s));
    EXPECT_NEAR(t.te[0], s.tension(), 5e-3 * s.tension());
    const AtDistance d = at_distance(line, c.xl[0]);
    ASSERT_EQ(d.ierr, 0);
    EXPECT_NEAR(d.tension, c.te[0], 5e-3f * c.te[0]);
}

INSTANTIATE_TEST_SUITE_P(Lines, ElementLiftedStartInStillWater,
                         ::testing::Values(StillWaterCase{1, "floating_rope_with_clump_flat"},
                                           StillWaterCase{2, "floating_rope_minus2"},
                                           StillWaterCase{3, "two_touch_downs_plus2_friction03"}),
                         [](const auto& info) { return std::string(info.param.name); });

// How much shorter than its length the stretch of LINE lying on the seabed
// from its anchor spans in the configuration found by distance D (nodes
// within 0.1 m of the bottom plane through the anchor): 1 less its chord
// over its length, 0 where none lies there.
double grounded_shortfall(const LineDefinition& line, const lstest::ByDistance& d) {
    const double ta = std::tan(static_cast<double>(line.anbot)), ca = std::cos(static_cast<double>(line.anbot));
    const auto above = [&](std::size_t i) {
        return (static_cast<double>(d.nz[0]) - (static_cast<double>(d.nx[0]) - d.nx[i]) * ta - d.nz[i]) * ca;
    };
    double length = 0.0, chord = 0.0;
    std::size_t i = 0;
    for (const SegmentDefinition& g : line.segments) {
        for (int e = 1; e <= g.nel && i + 1 < d.nx.size(); ++e, ++i) {
            if (above(i) > 0.1 || above(i + 1) > 0.1) return length > 0.0 ? 1.0 - chord / length : 0.0;
            chord += std::hypot(static_cast<double>(d.nx[i + 1]) - d.nx[i], static_cast<double>(d.nz[i + 1]) - d.nz[i]);
            length += static_cast<double>(g.sleng) / g.nel;
        }
    }
    return length > 0.0 ? 1.0 - chord / length : 0.0;
}

// The tables as the system holds them (rows put between far rows): the
// search below the first row by distance takes no configuration whose
// grounded chain the elements gather into less than its length.  The two
// touch-downs on +2 degrees with friction 0.3 started at 558.00 m, where the
// grounded chain spans 3.5 % less than its length (the search went on to
// 523 m, 23 % short, where no configuration of the line lies: the
// independent catenary has none there); now at 592.87 m, within one
// catenary table step of the catenary table (566.47 m, steps of 37.56 m).
// The first row is the element method's configuration at its distance, its
// grounded chain stretched to within 1 % of its length.
TEST(ElementLiftedStartInStillWater, FirstRowHoldsItsGroundedChainStretched) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/element_first_rows_by_distance.dat"),
              "");
    for (const int il : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "line " << il);
        const LineDefinition line = line_definition(il);
        const Table t = lstest::tabulate_held(line);
        ASSERT_EQ(t.istat, 0) << t.printed;
        lstest::expect_rows_rise(t);
        LineDefinition catenary = line;
        catenary.linpty = 2;
        const Table c = lstest::tabulate_held(catenary);
        ASSERT_EQ(c.istat, 0) << c.printed;
        SCOPED_TRACE(testing::Message() << "element row 1: " << t.xl[0] << " m, " << t.te[0] / 1000.0f
                                        << " kN; catenary row 1: " << c.xl[0] << " m, step " << c.xl[1] - c.xl[0]);
        EXPECT_LE(std::fabs(t.xl[0] - c.xl[0]), c.xl[1] - c.xl[0]);
        const lstest::ByDistance d = lstest::by_distance(line, t.xl[0]);
        ASSERT_EQ(d.ierr, 0) << d.printed;
        EXPECT_NEAR(d.ttop, t.te[0], 2e-3f * t.te[0]);
        EXPECT_LE(grounded_shortfall(line, d), 0.01);
    }
}

// A chain / wire / chain with a 10 kN buoy at the wire's lower end, on a
// seabed falling 5 degrees without friction (data/lifted_lines.dat, line
// 10, by the element method): its table from the estimate holds and rises
// from 1438.45 m and 350.2 kN, where the line's configurations go on down to
// its slack end within a twentieth of that distance (the search below the
// first row tried only a twentieth below it, 72 m, where the line has none,
// and the table stood 50 m above the catenary table's 1388.27 m and 344.7
// kN).  The search halves its step where none lies a twentieth below: the
// table starts at 1420.47 m and 344.0 kN, within one catenary table step
// of the catenary's first row and 0.5 % of its tension, at the element
// method's configuration at its distance, its grounded chain stretched.
//
// A floating rope held down by a 100 kN clump at its lower end (data/
// floating_lines.dat, line 5: chain 600 m, rope 1000 m, wire 500 m, chain
// 100 m in 1000 m of water, friction 0.3), by the element method: the
// solutions on the force found its first configuration at 839.31 m and
// 324.9 kN, and the table started there, 163 m above the catenary table
// (675.89 m, 324.8 kN; steps of 111.54 m), where the rope's slack end holds
// the tension within 0.1 kN over a hundred metres and more.  By distance
// below that configuration the elements find the line down to 713.42 m at
// 324.8 kN, and the table starts there: within one catenary table step of
// the catenary's first row and 0.1 % of its tension, at the element
// method's configuration at its distance, its grounded chain stretched.
struct NearStart {
    const char* file;        // in data/
    int il;
    float below_x;           // the element table starts below this distance, m
    float below_t;           // and below this fairlead tension, N
    float tension_share;     // its first row's tension within this share of the catenary's
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const NearStart& k) { return os << k.name; }

class LiftedStartNearTheCatenary : public ::testing::TestWithParam<NearStart> {};

TEST_P(LiftedStartNearTheCatenary, ElementTableStartsWithinAStepOfTheCatenarys) {
    const NearStart& k = GetParam();
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/" + k.file), "");
    LineDefinition line = line_definition(k.il);
    LineDefinition catenary = line;
    line.linpty = 3;
    catenary.linpty = 2;
    const Table t = lstest::tabulate_held(line);
    ASSERT_EQ(t.istat, 0) << t.printed;
    lstest::expect_rows_rise(t);
    const Table c = lstest::tabulate_held(catenary);
    ASSERT_EQ(c.istat, 0) << c.printed;
    SCOPED_TRACE(testing::Message() << "element row 1: " << t.xl[0] << " m, " << t.te[0] / 1000.0f
                                    << " kN; catenary row 1: " << c.xl[0] << " m, " << c.te[0] / 1000.0f
                                    << " kN, step " << c.xl[1] - c.xl[0]);
    EXPECT_LT(t.xl[0], k.below_x);
    EXPECT_LT(t.te[0], k.below_t);
    EXPECT_LE(std::fabs(t.xl[0] - c.xl[0]), c.xl[1] - c.xl[0]);
    EXPECT_NEAR(t.te[0], c.te[0], k.tension_share * c.te[0]);
    const lstest::ByDistance d = lstest::by_distance(line, t.xl[0]);
    ASSERT_EQ(d.ierr, 0) << d.printed;
    EXPECT_NEAR(d.ttop, t.te[0], 2e-3f * t.te[0]);
    EXPECT_LE(grounded_shortfall(line, d), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    InStillWater, LiftedStartNearTheCatenary,
    ::testing::Values(NearStart{"lifted_lines.dat", 10, 1430.0f, 346000.0f, 5e-3f, "weak_buoy_near_its_slack_end"},
                      NearStart{"floating_lines.dat", 5, 800.0f, std::numeric_limits<float>::infinity(), 1e-3f,
                                "floating_rope_below_its_first_configuration_on_the_force"}),
    [](const ::testing::TestParamInfo<NearStart>& i) { return std::string(i.param.name); });

// One solution of LICON2 in force mode at the horizontal force H, started
// from the configuration kept (or straight, ISTART 0); QUICK_ONLY as asked.
struct ForceSolution {
    int ierr = 0;
    Licon2Failure why = Licon2Failure::none;
    float xhor = 0.0f, ttop = 0.0f, tlow = 0.0f;
};
ForceSolution solve_at_force(const LineDefinition& line, float H, int istart, bool quick_only) {
    const int nn = lstest::node_count(line);
    plat::Array2<float> xn(3, nn);
    plat::Array1<float> tn(nn), an(nn), bw(nn);
    float th = H, ty = 0, tv = 0, su = 0, bl = 0, at = 0;
    int ib = 0;
    ForceSolution f;
    LICON2({.line = line, .ibcond = 1, .depth2 = line.tpx3, .xnode = xn, .tnode = tn, .anode = an, .cnode = bw,
            .xhor = f.xhor, .ttop = f.ttop, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl,
            .tlow = f.tlow, .istart = istart, .atop = at, .ibtel = ib, .iunit = 6, .ierr = f.ierr, .quiet = true,
            .quick_only = quick_only});
    f.why = LICON2_failure();
    return f;
}

// The quick bottom load transfer alone (what the first pass over a lifted
// line's rows tries first) changes no configuration: down the forces of the
// buoy between two clumps, each started from the one above as the rows are,
// wherever it finds one it is the one the full solution finds, to the bit,
// and where it finds none the full solution finds none either or one the
// quick transfer cannot reach.  At the table's estimated least force
// (2.54 kN) neither finds one; above 10 kN both do.
TEST(ElementLiftedStart, TheQuickTransferAloneFindsTheFullSolutionsConfigurations) {
    read_lines();
    const LineDefinition line = line_definition(1);
    LICON2_reset();
    ASSERT_EQ(solve_at_force(line, 200000.0f, 0, false).ierr, 0);
    Licon2Kept above = LICON2_kept();
    int found = 0, none = 0;
    for (const float H : {100000.0f, 50000.0f, 20000.0f, 10000.0f, 6000.0f, 4500.0f, 2537.57f}) {
        SCOPED_TRACE(testing::Message() << "H " << H / 1000.0f << " kN");
        LICON2_restore(above);
        const ForceSolution quick = solve_at_force(line, H, 1, true);
        LICON2_restore(above);
        const ForceSolution full = solve_at_force(line, H, 1, false);
        if (quick.ierr == 0) {
            ++found;
            ASSERT_EQ(full.ierr, 0);
            EXPECT_EQ(quick.xhor, full.xhor);
            EXPECT_EQ(quick.ttop, full.ttop);
            EXPECT_EQ(quick.tlow, full.tlow);
        } else {
            ++none;
            EXPECT_EQ(quick.why, Licon2Failure::bottom_transfer);
        }
        if (H >= 10000.0f) {
            EXPECT_EQ(quick.ierr, 0);
        }
        if (H < 2600.0f) {
            EXPECT_NE(quick.ierr, 0);
            EXPECT_NE(full.ierr, 0);
        }
        if (full.ierr == 0) above = LICON2_kept();
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(none, 0);
}

}  // namespace

}  // namespace fe_lifted_start_test
