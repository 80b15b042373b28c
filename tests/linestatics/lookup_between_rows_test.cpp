// The look-up between a table's rows against the line's own configuration
// at the distance looked up: the three-point look-up of the table by
// distance, and by tension, between the table's first and last row, held
// against the line data by distance of the line's own method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "line_tables.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace {

using lstest::Table;

using lstest::look_up;

// How far the look-ups of a table miss the line between its rows: the worst
// relative miss of the tension looked up by distance, and of the distance
// looked up by tension expressed as the tension the line has at the
// distance found, each with the distance where it lies.
struct Misses {
    int rows = 0, samples = 0, unsolved = 0;
    float by_distance = 0.0f, x_distance = 0.0f;
    float by_tension = 0.0f, x_tension = 0.0f;
    // Each gap's worst miss by distance, and a distance where it lies.
    std::vector<float> gap_miss, gap_x;
};

// The line's fairlead tension at the distance X by its own method, X
// taking the distance of the configuration found (NaN where it finds none
// within 5 cm of X).  The catenary's table in a current holds the whole
// tension, its tension in the line's plane with the fairlead's share of the
// current's force across it (TY): so does its tension here.
float tension_at(const linestatics::LineDefinition& line, float& x) {
    // The element method's solve continues from the configuration before
    // (one distance after the other, as a table's searches go);
    // DORVAK_LOOKUP_STRAIGHT, from a straight start, as COMPUTATION OF LINE
    // DATA solves each distance.  Under a current, or where the seabed's
    // friction holds the grounded line where its path left it, the two can
    // find different configurations at one distance.
    const bool warm = line.linpty == 3 && std::getenv("DORVAK_LOOKUP_STRAIGHT") == nullptr;
    const lstest::ByDistance d = lstest::by_distance(line, x, warm ? 1 : 0);
    if (d.ierr < 0 || std::fabs(d.x - x) > 0.05f) return std::nanf("");
    x = d.x;
    if (line.linpty == 3 || line.current.levels() < 1) return d.ttop;
    float ftot = 0.0f, fy = 0.0f;
    linestatics::FairleadShare how;
    testing::internal::CaptureStdout();
    linestatics::CURFONO(plat::fm::water_density_f, line, d.ibtel, d.nodes, ftot, fy, 6, how);
    testing::internal::GetCapturedStdout();
    return std::hypot(d.ttop, fy);
}

// The misses of T's look-ups at SAMPLES points inside each gap between rows.
Misses misses(const linestatics::LineDefinition& line, const Table& t, int samples) {
    Misses m;
    m.rows = static_cast<int>(t.xl.size());
    for (std::size_t k = 0; k + 1 < t.xl.size(); ++k) {
        m.gap_miss.push_back(0.0f);
        m.gap_x.push_back(t.xl[k]);
        for (int s = 1; s <= samples; ++s) {
            float x = t.xl[k] + (t.xl[k + 1] - t.xl[k]) * static_cast<float>(s) / static_cast<float>(samples + 1);
            const float own = tension_at(line, x);
            if (std::isnan(own)) {
                ++m.unsolved;
                continue;
            }
            ++m.samples;
            const float e = look_up(t.xl, t.te, x) / own - 1.0f;
            if (std::getenv("DORVAK_LOOKUP_VERBOSE") != nullptr)
                std::printf("   row %2zu %9.2f %9.2f kN  x %9.2f  own %9.2f kN  miss %+7.3f %%\n", k + 1, t.xl[k],
                            t.te[k] / 1000.0f, x, own / 1000.0f, 100.0f * e);
            if (std::fabs(e) > std::fabs(m.by_distance)) {
                m.by_distance = e;
                m.x_distance = x;
            }
            if (std::fabs(e) > std::fabs(m.gap_miss.back())) {
                m.gap_miss.back() = e;
                m.gap_x.back() = x;
            }
            // By tension: the distance the table gives for the line's own
            // tension at X, and the tension the line has there (from the
            // slope of the table between the gap's rows).
            if (own > t.te.front() && own < t.te.back()) {
                const float xt = look_up(t.te, t.xl, own);
                const float slope = (t.te[k + 1] - t.te[k]) / (t.xl[k + 1] - t.xl[k]);
                const float et = (xt - x) * slope / own;
                if (std::fabs(et) > std::fabs(m.by_tension)) {
                    m.by_tension = et;
                    m.x_tension = x;
                }
            }
        }
    }
    return m;
}

std::string describe(const Misses& m) {
    char b[200];
    std::snprintf(b, sizeof b, "rows %2d  by distance %+7.3f %% at %8.2f m  by tension %+7.3f %% at %8.2f m  (%d of %d)",
                  m.rows, 100.0f * m.by_distance, m.x_distance, 100.0f * m.by_tension, m.x_tension, m.samples,
                  m.samples + m.unsolved);
    return b;
}

// Whether the warnings in PRINTED (a table's listing) name a gap that holds
// the distance X: one where the look-up misses by more than half a per cent
// ("up to  0.63 % from   1702.31 m to   1729.41 m"), or one where no
// configuration was found ("from      3.81 m to    670.09 m").
bool said_gap(const std::string& printed, float x) {
    std::istringstream in(printed);
    for (std::string text; std::getline(in, text);) {
        const std::size_t f = text.find(" from ");
        if (f == std::string::npos || text.find(" m to ") == std::string::npos) continue;
        float from = 0.0f, to = 0.0f;
        if (std::sscanf(text.c_str() + f, " from %f m to %f m", &from, &to) == 2 && from <= x && x <= to) return true;
    }
    return false;
}

// A floating rope's line (lifted_lines.dat line 6: chain 150 m, floating
// rope 200 m, chain 30 m in 80 m of water): the element method finds no
// configuration at the lowest two forces of its grid, which take dummy
// entries.  Above them its tension rises from 29 to 42 kN over the 16 m
// between its lowest two rows of the grid, and to 1200 kN within the 6 m
// after, where the look-up between the grid's rows missed the line by up
// to 14 %: the rows above the dummy entries take rows put in as any
// table's do, and the look-up at the quarters of every gap reads the line
// by distance within 1 % (0.69 % at worst, at the first quarter of a gap of
// 8 cm near 373 m where the tension climbs 7 %, too narrow for its quarters
// to be looked at while rows go in: looked at once they are set, the gap is
// said; it went unsaid before, its middle met within 0.2 %).  Each
// distance is solved from the line's straight start: on this seabed's
// friction the line continued from the distance before can hold another
// configuration at the same distance (at 370.96 m 51.06 kN where the
// straight start gives 49.72 kN, after the distances of another table's
// gaps).
TEST(LookUpBetweenRows, RowsGoInAboveDummyEntries) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/lifted_lines.dat"), "");
    linestatics::LineDefinition line = linestatics::line_definition(6);
    line.linpty = 3;
    const Table t = lstest::tabulate_held(line);
    ASSERT_EQ(t.istat, 1) << t.printed;
    ASSERT_NE(t.printed.find("Lowest  2 points of the characteristic could not be computed"), std::string::npos)
        << t.printed;
    ASSERT_GT(t.xl.size(), 30u);
    ASSERT_LE(t.xl.size(), 40u);
    // The dummy entries stay below the rows found, each a ten-thousandth
    // below the row above.
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(t.xl[k], 0.9999f * t.xl[k + 1]);
        EXPECT_FLOAT_EQ(t.te[k], 0.9999f * t.te[k + 1]);
    }
    float worst = 0.0f, at = 0.0f;
    for (std::size_t k = 2; k + 1 < t.xl.size(); ++k)
        for (const float f : {0.25f, 0.5f, 0.75f}) {
            const float x = t.xl[k] + f * (t.xl[k + 1] - t.xl[k]);
            const lstest::ByDistance d = lstest::by_distance(line, x, 0);
            ASSERT_EQ(d.ierr, 0) << x;
            ASSERT_NEAR(d.x, x, 0.001f);
            const float e = lstest::look_up(t.xl, t.te, x) / d.ttop - 1.0f;
            if (std::fabs(e) > std::fabs(worst)) {
                worst = e;
                at = x;
            }
        }
    EXPECT_LT(std::fabs(worst), 0.01f) << 100.0f * worst << " % at " << at << " m";
    if (std::fabs(worst) > 0.005f) {
        EXPECT_TRUE(said_gap(t.printed, at)) << at << " m\n" << t.printed;
    }
}

// Catenary tables whose line kinks between two rows where something lifts
// off the seabed, while the parabolas through the rows on either side meet
// in the gap: the gap is looked at and a row put in.  The look-up by
// distance and by tension at the quarters of every gap then reads the
// line's own line data within half a per cent, where it missed by:
// - a floating rope held down by a 60 kN clump on a seabed rising 10 deg,
//   whose clump lifts off at 666.5 m between rows at 662.6 and 673.3 m (its
//   suspended length reaches the clump's joint): 0.75 %;
// - a chain / wire / chain line whose 150 kN buoy lifts the chain under it
//   off the seabed at 835 m between rows at 806.4 and 848.8 m (the rate of
//   its suspended length falls fourfold in the next gap): 0.75 %;
// - a line touching down twice on a rising seabed whose tension rises by
//   19 % between its rows at 1054.5 and 1073.0 m, where the stretch between
//   its touch-downs lifts: 0.91 %.
// Each line (a system file under tests/linestatics and the line's number,
// in a current of SPEED m/s at every depth OFF degrees off its plane where
// SPEED is given) tabulated by METHOD: its look-up by distance and by
// tension at the quarters of every gap reads the line's own line data
// within half a per cent, every one of them solved (but for UNSOLVED,
// where the line data by distance find no configuration within 5 cm of the
// distance), in at most 40 rows.
struct KinkCase {
    const char* file;
    int line;
    float speed = 0.0f, off = 0.0f;
    int unsolved = 0;
};

// The table of C's line by METHOD (in C's current, where C gives a speed),
// with the line it was made for; its status -1 where the file is not read.
std::pair<linestatics::LineDefinition, Table> table_of(const KinkCase& c, int method = 2) {
    const std::string read = lstest::read_system_file(std::string(TEST_SOURCE_DIR) + c.file);
    EXPECT_EQ(read, "");
    if (!read.empty()) {
        Table none;
        none.istat = -1;
        return {linestatics::LineDefinition{}, none};
    }
    linestatics::LineDefinition line = linestatics::line_definition(c.line);
    line.linpty = method;
    if (c.speed > 0.0f) line.current = lstest::current_off(c.speed, c.off);
    return {line, lstest::tabulate_held(line)};
}

void expect_read_at_the_quarters(std::initializer_list<KinkCase> cases, int method) {
    for (const KinkCase& c : cases) {
        SCOPED_TRACE(c.file);
        const auto [line, t] = table_of(c, method);
        ASSERT_GE(t.istat, 0) << t.printed;
        ASSERT_LE(t.xl.size(), 40u);
        const Misses m = misses(line, t, 3);
        EXPECT_LE(m.unsolved, c.unsolved);
        EXPECT_LT(std::fabs(m.by_distance), 0.005f) << describe(m);
        EXPECT_LT(std::fabs(m.by_tension), 0.005f) << describe(m);
    }
}

TEST(LookUpBetweenRows, AKinkWhereSomethingLiftsOffIsRead) {
    expect_read_at_the_quarters({{"/data/clumped_rope_rising.dat", 1},
                                 {"/../app/buoy_connection/INFILE.DAT", 1},
                                 {"/data/two_touchdowns_rising_start.dat", 1}},
                                2);
}

// A plain line, the README example's (chain 700 m, wire 950 m, chain 150 m
// in 300 m of water, nothing on it), by the catenary: its grid of 30 rows
// read it 0.67 % off at its slack end.  A plain line's gaps are looked at in
// their middle alone, each by one shot at the tension the look-up gives
// there, and a row goes in where that misses: the look-ups both ways at the
// quarters of every gap read the line within half a per cent.
TEST(LookUpBetweenRows, APlainLineIsReadWithItsGapsLookedAtInTheMiddle) {
    expect_read_at_the_quarters({{"/../../examples/INFILE.DAT", 1}}, 2);
}

// A 200 kN buoy on polyester in 1500 m of water (bench's
// polyester_buoy_200_flat.dat: chain 100 m, polyester 1900 m with the buoy
// 300 m above its lower end, chain 50 m; flat seabed, friction 1), by the
// catenary: between its rows at 955.6 and 1049.7 m (92.3 to 101.4 kN)
// the parabolas of its tension by distance met within 0.2 %, and the gap
// was not looked at; the look-up by distance read the line 0.25 % off in
// it, and the look-up by tension 0.60 % (at 1002.7 m).  The parabolas of
// the distance by tension part there: the gap is looked at, and the look-ups
// both ways read the line within half a per cent.
TEST(LookUpBetweenRows, AGapThatTheLookUpByTensionMissesIsRead) {
    expect_read_at_the_quarters({{"/../../bench/data/polyester_buoy_200_flat.dat", 1}}, 2);
}

// The element method's line kinks each time a node lifts off the seabed,
// not only where a segment's end does: inside a gap that neither the parting
// of its parabolas nor the rise of its tension puts in doubt, the look-up
// missed the line by
// - 0.71 % (sloped_start_lines.dat line 5, a 0.95 m gap at 770 kN, a node
//   of its chain lifting off at about 1212.1 m),
// - 0.58 % (the rising_bottom_run fixture's line, at 805.1 m and 436 kN),
// - 0.51 % (the rose_before_run fixture's line, at 1648.8 m and 233 kN).
// A gap across which the suspended length passes a node is looked at, and
// where the look-up misses by more than half a per cent a row goes in: the
// look-up at the quarters of every gap reads the line's own line data within
// half a per cent.  Such a gap has its quarters looked at where its middle
// is missed by more than 0.3 %: sloped_start_lines.dat's line 5 under
// 0.8 m/s across it had a node lift off just past its row at 1212.07 m, its
// gap of 0.57 m missed by 0.33 % in the middle and 0.59 % at a quarter.
TEST(LookUpBetweenRows, AKinkWhereANodeLiftsOffIsRead) {
    expect_read_at_the_quarters({{"/data/sloped_start_lines.dat", 5},
                                 {"/data/sloped_start_lines.dat", 5, 0.8f, 90.0f},
                                 {"/../app/rising_bottom_run/INFILE.DAT", 1},
                                 {"/../app/rose_before_run/INFILE.DAT", 1}},
                                3);
}

// A floating rope held down by a 100 kN clump in 1000 m of water (line 5
// of floating_lines.dat: chain 600 m on a seabed with friction 0.3, rope
// 1000 m, wire 500 m, chain 100 m) in a current of 1 m/s 45 deg off its
// plane: its catenary table starts at 207.9 m, where the rope lifts the
// anchor, and from about 360 to 1,500 m the slack chain lies laid out at one
// tension.  The branch followed down from the next row, at 1,707.7 m, found
// none of it, and the two rows stood 1,500 m apart, the look-up between
// them 2.6 % off the line.  The rows put between far rows are sought by
// distance where the branch holds none: the laid-out chain is said by its
// two ends, and the look-up reads the line within half a per cent.
TEST(LookUpBetweenRows, FarRowsAreFoundWhereTheBranchFromAboveHoldsNone) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/floating_lines.dat"), "");
    linestatics::LineDefinition line = linestatics::line_definition(5);
    line.linpty = 2;
    line.current = lstest::current_off(1.0f, 45.0f);
    const Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    ASSERT_GT(t.xl.size(), 3u);
    EXPECT_LT(t.xl[0], 250.0f);
    const float quarter = 0.25f * (t.xl.back() - t.xl.front());
    for (std::size_t k = 0; k + 1 < t.xl.size(); ++k) {
        // The laid-out chain's two ends may lie as far apart as it reaches.
        if (t.te[k + 1] - t.te[k] <= 1.0e-5f * t.te[k]) continue;
        EXPECT_LE(t.xl[k + 1] - t.xl[k], quarter) << "rows " << k + 1 << " and " << k + 2;
    }
    const Misses m = misses(line, t, 3);
    EXPECT_EQ(m.unsolved, 0);
    EXPECT_LT(std::fabs(m.by_distance), 0.005f) << describe(m);
}

// The first gap of a table has no row before it: its parabola was held
// against its chord alone.  The README example's line by the element method
// (chain / wire / chain, 300 m of water) starts at 1551.83 m, its next rows
// at 1571.95 and 1577.36 m, a node of the wire lifting off between those
// two: the look-up through the three read the line 0.81 % off in the first
// gap (229.76 kN at 1561.89 m).  The first gap is looked at, and read within
// half a per cent.
TEST(LookUpBetweenRows, TheFirstGapIsLookedAt) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/../../examples/INFILE.DAT"), "");
    linestatics::LineDefinition line = linestatics::line_definition(1);
    line.linpty = 3;
    const Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    ASSERT_GT(t.xl.size(), 3u);
    for (const float f : {0.25f, 0.5f, 0.75f}) {
        float x = t.xl[0] + f * (t.xl[1] - t.xl[0]);
        const float own = tension_at(line, x);
        ASSERT_FALSE(std::isnan(own)) << x;
        EXPECT_NEAR(lstest::look_up(t.xl, t.te, x), own, 0.005f * own) << "at " << x << " m";
    }
}

// A buoyed line between two clumps (bench/data/clump_buoy_clump_plus2.dat)
// in a current of 1 m/s 45 deg off its plane: the catenary finds it near its
// anchor (3.81 m, where the current holds the line up over it) and again
// from 670 m, and nowhere between, by its branch or by distance.  The table
// says that its look-up there reads between the two rows only.
TEST(LookUpBetweenRows, AFarGapWithoutAConfigurationIsSaid) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/../../bench/data/clump_buoy_clump_plus2.dat"),
              "");
    linestatics::LineDefinition line = linestatics::line_definition(1);
    line.linpty = 2;
    line.current = lstest::current_off(1.0f, 45.0f);
    const Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    ASSERT_GT(t.xl.size(), 3u);
    ASSERT_GT(t.xl[1] - t.xl[0], 0.25f * (t.xl.back() - t.xl.front()));
    for (const float f : {0.25f, 0.5f, 0.75f}) {
        float x = t.xl[0] + f * (t.xl[1] - t.xl[0]);
        EXPECT_TRUE(std::isnan(tension_at(line, x))) << x;
    }
    const std::string said = plat::fio::format("(A,F10.2,A,F10.2,A)", "  from", t.xl[0], " m to", t.xl[1], " m");
    const std::size_t w = t.printed.find("WARNING 14 from LICHA1");
    ASSERT_NE(w, std::string::npos) << t.printed;
    EXPECT_NE(t.printed.find("Line  1, level 1: no configuration of the line was found between", w), std::string::npos)
        << t.printed.substr(w);
    EXPECT_NE(t.printed.find(said, w), std::string::npos) << said << "\n" << t.printed.substr(w);
}

// Every gap of T whose look-up M found missing the line by more than half a
// per cent is named by T's warnings.
void expect_every_gap_missed_said(const Misses& m, const Table& t) {
    for (std::size_t k = 0; k < m.gap_miss.size(); ++k) {
        if (std::fabs(m.gap_miss[k]) > 0.005f) {
            EXPECT_TRUE(said_gap(t.printed, m.gap_x[k])) << m.gap_x[k] << " m\n" << t.printed;
        }
    }
}

// A full table (40 rows) says where its look-up still misses the line by
// more than half a per cent.  The README example's line with a 10 kN buoy
// at each chain-wire joint on a seabed falling 5 degrees
// (bench/data/weak_buoy_minus5.dat), by the element method: its tension
// kinks a quarter of the way into the gap from 1440.85 to 1453.53 m, where
// the look-up misses it by 0.65 %; in the middle of the gap by 0.47 %, and
// only the middle was looked at once the rows had run out, so the gap went
// unsaid.  The quarters are looked at too where the middle misses by less.
TEST(LookUpBetweenRows, AFullTableSaysAGapMissedAtItsQuarter) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/../../bench/data/weak_buoy_minus5.dat"), "");
    linestatics::LineDefinition line = linestatics::line_definition(1);
    line.linpty = 3;
    const Table t = lstest::tabulate_held(line);
    ASSERT_EQ(t.istat, 0) << t.printed;
    ASSERT_EQ(t.xl.size(), 40u);
    const Misses m = misses(line, t, 3);
    ASSERT_GT(std::fabs(m.by_distance), 0.005f) << describe(m);
    EXPECT_TRUE(said_gap(t.printed, m.x_distance)) << describe(m) << "\n" << t.printed;
}

// Two touch-downs on a seabed rising 2 degrees (two_touchdowns_rising_start.dat:
// chain, wire with a 40 kN buoy, wire with an 80 kN buoy, wire, chain in
// 300 m of water) by the catenary, in 0.8 m/s across its plane: a row went
// in at 1070.54 m, the middle of a gap where the look-up had missed the line
// by 0.99 %, and the half below it, whose parabolas met, was not looked at:
// its look-up missed the line by 0.59 % at 1067.08 m, unsaid, with 25 of 40
// rows.  The gaps beside a row put in where the catenary's look-up missed by
// more than half a per cent are looked at (the element method's keep their
// 1 %: its rows run out sooner), and the look-ups read the line within half
// a per cent.
TEST(LookUpBetweenRows, TheGapsBesideARowThatTheLookUpMissedAreLookedAt) {
    expect_read_at_the_quarters({{"/data/two_touchdowns_rising_start.dat", 1, 0.8f, 90.0f}}, 2);
}

// Where the line jumps from one configuration to the next within a few
// centimetres, the search by distance between the rows on either side of
// the jump can meet neither, and a gap where nothing was found went
// unsaid however far its look-up missed the line: the deep-water buoyed
// line (deep_water_buoyed.dat: chain 400 m with a 60 kN clump, chain 200 m,
// polyester 1700 m with a 150 kN buoy, chain 150 m in 1126 m of water on a
// seabed falling 2.1 degrees) by the catenary in 0.8 m/s across
// its plane jumps from 241.4 to 250.2 kN at 1608.4 m, read 2.3 % off between
// its full table's rows at 1608.26 and 1608.57 m; the floating rope of
// lifted_lines.dat (line 6) in still water, 1.0 % off in a gap of 6 cm at
// 373.06 m.  Such a gap is looked at again for the line as its line data
// find it, anywhere between the two rows, and said where the look-up
// misses that by more than half a per cent.
TEST(LookUpBetweenRows, AGapWhereNothingWasFoundIsSaid) {
    for (const KinkCase& c : {KinkCase{"/data/deep_water_buoyed.dat", 1, 0.8f, 90.0f},
                              KinkCase{"/data/lifted_lines.dat", 6}}) {
        SCOPED_TRACE(c.file);
        const auto [line, t] = table_of(c);
        ASSERT_GE(t.istat, 0) << t.printed;
        const Misses m = misses(line, t, 3);
        ASSERT_GT(std::fabs(m.by_distance), 0.005f) << describe(m);
        expect_every_gap_missed_said(m, t);
    }
}

// The README example's line by the catenary in 3.5 m/s 130 degrees off its
// plane: between its rows at 1484.8, 1564.5 and 1625.3 m the search along
// their branch found no configuration, and the look-up there missed the
// line by up to 9.1 % (1.0 % in the gap below), unsaid.  There the line is
// sought as its line data seek it, anywhere between the two rows: a gap
// read more than 1 % off now holds the line's jump from one configuration
// to the next (narrower than a metre), and every gap read more than half a
// per cent off is said.
TEST(LookUpBetweenRows, AGapWhereTheBranchHoldsNothingIsSoughtAsTheLineData) {
    const auto [line, t] = table_of({"/../../examples/INFILE.DAT", 1, 3.5f, 130.0f});
    ASSERT_GE(t.istat, 0) << t.printed;
    const Misses m = misses(line, t, 3);
    for (std::size_t k = 0; k < m.gap_miss.size(); ++k) {
        if (std::fabs(m.gap_miss[k]) > 0.01f) {
            EXPECT_LT(t.xl[k + 1] - t.xl[k], 1.0f) << "a gap read " << 100.0f * m.gap_miss[k] << " % off at "
                                                    << m.gap_x[k] << " m";
        }
    }
    expect_every_gap_missed_said(m, t);
}

// Where the line jumps from one configuration to the next between two rows
// of an element table, the line data by distance, continued from one
// distance to the next, hold the configurations on either side of the jump
// past it, where the rows follow the others:
// - the optimum fixture's plain chain (1000 m in 200 m of water), in still
//   water: between its rows at 854.14 and 854.16 m its tension jumps from
//   372.2 to 385.6 kN as its last node leaves the seabed, and its line data
//   continued from below keep the node on the seabed up to 854.4 m (372 to
//   375 kN): the look-up read 3.5 % above them there, and the jump's gap,
//   too narrow to be looked at, 2.8 % off, unsaid;
// - a floating rope held down by a 100 kN clump on a seabed rising 10 deg,
//   friction 1 (clumped_rope_rising.dat line 3), under 0.8 m/s across its
//   plane: its tension jumps from 134.2 to 138.6 kN between its rows at
//   654.51 and 654.58 m, and its line data continued from above hold the
//   upper configurations down to 648.7 m: the look-up read 3.5 % below them
//   in six gaps, unsaid.
// The line continued from the rows on either side of a jump, across it and
// along the gaps beside it while the look-up misses it there, is measured:
// every gap read more than half a per cent off is said.
TEST(LookUpBetweenRows, TheLineContinuedPastAJumpIsMeasured) {
    for (const KinkCase& c : {KinkCase{"/../app/optimum_beyond_tables/INFILE.DAT", 1},
                              KinkCase{"/data/clumped_rope_rising.dat", 3, 0.8f, 90.0f}}) {
        SCOPED_TRACE(c.file);
        const auto [line, t] = table_of(c, 3);
        ASSERT_GE(t.istat, 0) << t.printed;
        const Misses m = misses(line, t, 3);
        ASSERT_GT(std::fabs(m.by_distance), 0.03f) << describe(m);
        expect_every_gap_missed_said(m, t);
    }
}

// A configuration found to measure the look-up's miss, and a row put in
// and left out again where the rows ran out, is none of the table's and
// writes nothing: of the warnings that the current turns the fairlead force
// far out of the line's plane, the table writes at most one a row (the
// README example's line by the catenary, 3.5 m/s 60 degrees off its plane,
// wrote one for every configuration its look-ups sought as well).
// A floating rope held down by a 50 kN clump (floating_lines.dat line 1:
// chain 700 m, wire 650 m, rope 300 m, chain 150 m in 300 m of water, no
// friction) by the element method, in 0.8 m/s across its plane.  The rows
// between its grid's rows are trials of a search by distance, each started
// from a configuration found near it.  With their load taken up from a
// twentieth, its table held 26 rows and said that its look-up read the
// line 1.1 % off at 1363.9 m; taken up from half at once, it holds 30, and
// the look-ups read the line within half a per cent.
TEST(LookUpBetweenRows, AnElementTableUnderACurrentIsRead) {
    expect_read_at_the_quarters({{"/data/floating_lines.dat", 1, 0.8f, 90.0f}}, 3);
}

// Two clumps on a chain / wire / chain line on a seabed rising 10 deg
// (bench's two_clumps_plus10.dat) by the element method, in 0.8 m/s across
// its plane: a row went in at 1128.44 m, the middle of a gap of 25 m where
// the look-up missed the line by 2.4 %, and in the half below it the
// parabolas through its rows and their neighbours met while the look-up
// missed the line by 0.72 % at its first quarter, unsaid.  The gaps beside
// a row put in where the look-up missed by more than 1 % are looked at, and
// the look-ups read the line within half a per cent (at two of the 114
// distances looked at the line data find no configuration within 5 cm).
TEST(LookUpBetweenRows, TheGapsBesideAKneesRowAreLookedAt) {
    expect_read_at_the_quarters({{"/../../bench/data/two_clumps_plus10.dat", 1, 0.8f, 90.0f, 2}}, 3);
}

TEST(LookUpBetweenRows, OnlyTheTablesRowsWarnOfTheCurrentOutOfThePlane) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/../../examples/INFILE.DAT"), "");
    linestatics::LineDefinition line = linestatics::line_definition(1);
    line.linpty = 2;
    line.current = lstest::current_off(3.5f, 60.0f);
    const Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    std::size_t warned = 0;
    for (std::size_t p = t.printed.find("a simplified way"); p != std::string::npos;
         p = t.printed.find("a simplified way", p + 1))
        ++warned;
    EXPECT_GT(warned, 0u) << t.printed;
    EXPECT_LE(warned, t.xl.size()) << t.printed;
}

// The survey: every line characteristic of the system files named in
// DORVAK_LOOKUP_SURVEY (separated by ':'), by both methods, with the worst
// miss of each table's look-ups.  With DORVAK_LOOKUP_CURRENT="speed,off"
// every line lies in a current of that speed (m/s) at every depth, OFF
// degrees off its plane; DORVAK_LOOKUP_SAMPLES, the points looked at in
// each gap, evenly spread (3: its quarter, middle and three quarters);
// DORVAK_LOOKUP_STRAIGHT, each point of an element table solved from a
// straight start (on friction, a line that the current drags across the
// seabed holds another configuration at a distance after each path);
// DORVAK_LOOKUP_PRINTED, each table's messages after its points.  A
// measuring tool, run by hand.
TEST(LookUpSurvey, WorstMissPerTable) {
    const char* files = std::getenv("DORVAK_LOOKUP_SURVEY");
    if (files == nullptr) GTEST_SKIP() << "set DORVAK_LOOKUP_SURVEY to a list of system files";
    const char* methods_env = std::getenv("DORVAK_LOOKUP_METHODS");
    const std::string methods = methods_env != nullptr ? methods_env : "23";
    lstest::each_characteristic(files, [&](const std::string& path, int il) {
        for (const char mc : methods) {
            lstest::read_system_file(path);
            linestatics::LineDefinition line = linestatics::line_definition(il);
            line.linpty = mc - '0';
            if (const char* cur = std::getenv("DORVAK_LOOKUP_CURRENT"); cur != nullptr) {
                float speed = 0.0f, off = 0.0f;
                if (std::sscanf(cur, "%f,%f", &speed, &off) == 2) line.current = lstest::current_off(speed, off);
            }
            const Table t = lstest::tabulate_held(line);
            if (t.istat < 0 || t.xl.size() < 3) {
                std::printf("%s line %d method %d: no table\n", path.c_str(), il, line.linpty);
                continue;
            }
            const char* samples_env = std::getenv("DORVAK_LOOKUP_SAMPLES");
            const int samples = samples_env != nullptr ? std::max(1, std::atoi(samples_env)) : 3;
            const Misses m = misses(line, t, samples);
            if (std::getenv("DORVAK_LOOKUP_PRINTED") != nullptr) std::printf("%s\n", t.printed.c_str());
            // A worst miss over half a per cent: whether the table's warnings
            // name the gap it lies in.
            const char* said = "";
            if (std::fabs(m.by_distance) > 0.005f) said = said_gap(t.printed, m.x_distance) ? "  said" : "  unsaid";
            // And of the gaps a point of which misses by more, how many the
            // warnings name.
            int over = 0, unsaid = 0;
            for (std::size_t k = 0; k < m.gap_miss.size(); ++k)
                if (std::fabs(m.gap_miss[k]) > 0.005f) {
                    ++over;
                    if (!said_gap(t.printed, m.gap_x[k])) ++unsaid;
                }
            char gaps[80] = "";
            if (over > 0) std::snprintf(gaps, sizeof gaps, "  gaps over 0.5 %% %d, unsaid %d", over, unsaid);
            std::printf("%-40s line %3d method %d  %s%s%s\n", path.substr(path.rfind('/') + 1).c_str(), il,
                        line.linpty, describe(m).c_str(), said, gaps);
            std::fflush(stdout);
        }
    });
}

}  // namespace
