// The rows of a lifted line's catenary table where the vessel works, and
// the rows put between far rows at its slack end.
//
// A line that a buoy lifts spans hundreds of metres more for a small rise of
// its tension at its slack end, so rows are put between the rows of its
// tension grid there.  They come on top of the grid's rows, never in their
// place: the rows around the pretension, where the tension rises fastest and
// the rows lie closest in distance, are what the look-ups by distance of the
// whole run interpolate between.
//
// The lines:
// - the deep-water buoyed line of data/deep_water_buoyed.dat (1126 m of
//   water, chain / chain / polyester / chain, a 150 kN buoy and a 60 kN
//   clump, seabed falling 2.122 degrees, friction 0.5, 20 rows up to
//   5000 kN).  When rows put in took the place of grid rows, the look-up
//   between twice its first row's tension and 60 % of its last row's missed
//   the line's configuration by up to 2.37 % (2,156.76 m: 1,046.9 kN read,
//   1,071.6 kN by the line data and by an independent chain).  The grid's
//   rows keep it within 0.6 %;
//   The same line by the element method (line 2 of the file): its grid of
//   horizontal forces left gaps of 400 and 377 m between its first rows,
//   where the look-up missed the line data by up to 1.9 %;
// - the line of far_rows_test.cpp (chain 300 m, a 200 kN buoy, wire 900 m,
//   chain 80 m on a flat seabed 400 m deep in 0.5 m/s along the line), whose
//   slack chain lies folded on the seabed at 244.6 kN from about 367 to
//   776 m: one configuration laid out to many distances, which the table
//   says once, by two rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "model/moorsys.hpp"

namespace working_range_test {

using namespace linestatics;
using lstest::Seg;

namespace {

constexpr int kGrid = 20;

// A table as the system's initialisation makes it, and how many rows it
// holds.
struct Held {
    lstest::Table t;
    int rows = 0;
    float first() const { return t.te.front(); }
    float last() const { return t.te[static_cast<std::size_t>(rows - 1)]; }
};
Held tabulate_with_room(const LineDefinition& line) {
    Held h;
    h.t = lstest::tabulate_held(line);
    h.rows = static_cast<int>(h.t.xl.size());
    return h;
}

// The table stored as line IL's, with all its rows, for the look-ups by
// distance.
void store(int il, const LineDefinition& line, const lstest::Table& t) {
    lstest::store_table(il, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
}

// The deep-water buoyed line.
LineDefinition deep_water_line() {
    EXPECT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/deep_water_buoyed.dat"), "");
    return line_definition(1);
}

// The tensions of the grid of a table from T1 to TN: row i of N at
// T1 + (TN - T1) ((i - 1) / (N - 1))^2.
std::vector<float> grid(float t1, float tn, int n) {
    std::vector<float> g;
    for (int i = 1; i <= n; ++i) {
        const float r = static_cast<float>(i - 1) / static_cast<float>(n - 1);
        g.push_back(t1 + (tn - t1) * r * r);
    }
    return g;
}

bool holds_tension(const Held& h, float t) {
    return std::any_of(h.t.te.begin(), h.t.te.end(), [&](float r) { return std::fabs(r - t) <= 1.0e-5f * t; });
}

// Distances inside the gaps between rows whose tensions lie from LO to HI,
// PER in each gap.
std::vector<float> between_rows(const Held& h, float lo, float hi, int per) {
    std::vector<float> x;
    for (int i = 0; i + 1 < h.rows; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (h.t.te[u] < lo || h.t.te[u + 1] > hi) continue;
        for (int k = 1; k <= per; ++k)
            x.push_back(h.t.xl[u] + (h.t.xl[u + 1] - h.t.xl[u]) * static_cast<float>(k) / static_cast<float>(per + 1));
    }
    return x;
}

// The rows' distances and tensions rise, and no two rows lie further apart
// than a quarter of the table's distances (the rows of the slack end
// neither).
void expect_rising_and_close(const Held& h) {
    const float span = h.t.xl.back() - h.t.xl.front();
    for (std::size_t i = 1; i < h.t.xl.size(); ++i) {
        EXPECT_LT(h.t.xl[i - 1], h.t.xl[i]) << "row " << i + 1;
        EXPECT_LT(h.t.te[i - 1], h.t.te[i]) << "row " << i + 1;
        EXPECT_LE(h.t.xl[i] - h.t.xl[i - 1], 0.25f * span) << "row " << i + 1;
    }
}

// The fairlead tension of the stored table of line IL at the distance X.
float looked_up(int il, float x, float zl) {
    frame::ERRCLR();
    float t = 0.0f;
    GET_LINESTATIC_FROM_DISTANCE(il, x, zl, &t, nullptr, nullptr, nullptr);
    EXPECT_FALSE(frame::ERRGET()) << x;
    return t;
}

}  // namespace

// The table keeps every row of its tension grid and holds the rows put in
// at its slack end beside them; between twice its first row's tension and
// 60 % of its last row's, its look-up by distance lies within 0.6 % of the
// line's configuration there, by the line data and by the independent
// chain.
TEST(WorkingRange, DeepWaterBuoyedLineKeepsItsGridBesideTheRowsPutIn) {
    const LineDefinition line = deep_water_line();
    const Held h = tabulate_with_room(line);
    ASSERT_GE(h.t.istat, 0) << h.t.printed;
    EXPECT_GT(h.rows, kGrid) << "no rows were put between far rows";
    ASSERT_LE(h.rows, model::MXPOCH);
    for (const float t : grid(h.first(), h.last(), kGrid)) EXPECT_TRUE(holds_tension(h, t)) << t / 1000.0f << " kN";
    expect_rising_and_close(h);

    store(1, line, h.t);
    const LineDefinition stored = line_definition(1);
    const float zl = line.x3ganc - line.tpx3;
    const std::vector<indep::Piece> pieces = lstest::indep_pieces(line);
    const indep::Seabed bed{line.anbot, line.fric, line.x3ganc};
    const std::vector<float> xs = between_rows(h, 2.0f * h.first(), 0.6f * h.last(), 2);
    ASSERT_GE(xs.size(), 10u);
    float worst = 0.0f;
    for (const float x : xs) {
        const lstest::ByDistance d = lstest::by_distance(stored, x);
        ASSERT_GE(d.ierr, 0) << x << d.printed;
        const float t = looked_up(1, x, zl);
        EXPECT_NEAR(t, d.ttop, 0.006f * d.ttop) << "at " << x << " m";
        worst = std::max(worst, std::fabs(t - d.ttop) / d.ttop);
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(pieces, bed, x, zl, s)) << x;
        EXPECT_NEAR(t, s.tension(), 0.008f * s.tension()) << "at " << x << " m\n" << indep::describe(s);
    }
    RecordProperty("worst_lookup_error_percent", std::to_string(100.0f * worst));
}

// The element method's table of the same line keeps every row of its grid
// of horizontal forces and holds rows put between its far first rows: no
// two rows lie further apart than a quarter of its distances, each row put
// in is the line's configuration at its distance (the element method by
// distance), and the look-up in the gaps after them and where the vessel
// works lies within 0.6 % of the line data.  Both levels of the
// characteristic hold as many rows, and the system's initialisation stores
// them all.
TEST(WorkingRange, ElementTableOfTheDeepWaterLineFillsItsSlackEnd) {
    (void)deep_water_line();
    const LineDefinition line = line_definition(2);
    ASSERT_EQ(line.linpty, 3);
    const Held h = tabulate_with_room(line);
    ASSERT_EQ(h.t.istat, 0) << h.t.printed;
    EXPECT_GT(h.rows, kGrid) << "no rows were put between far rows";
    ASSERT_LE(h.rows, model::MXPOCH);
    const std::vector<float> g = grid(h.t.tx.front(), h.t.tx.back(), kGrid);
    std::vector<char> placed(h.t.xl.size(), 1);
    for (const float tx : g) {
        const auto at = std::find_if(h.t.tx.begin(), h.t.tx.end(), [&](float r) { return std::fabs(r - tx) <= 1.0e-3f * tx; });
        ASSERT_NE(at, h.t.tx.end()) << "grid row of " << tx / 1000.0f << " kN";
        placed[static_cast<std::size_t>(at - h.t.tx.begin())] = 0;
    }
    expect_rising_and_close(h);
    store(2, line, h.t);
    const LineDefinition stored = line_definition(2);
    const float zl = line.x3ganc - line.tpx3;
    // The line data by distance, the distances ascending, each from the
    // configuration before (from the straight start where that fails).
    bool first = true;
    const auto line_data = [&](float x) {
        lstest::ByDistance d = lstest::by_distance(stored, x, first ? 0 : 1);
        if (d.ierr < 0 && !first) d = lstest::by_distance(stored, x);
        first = false;
        return d;
    };
    // The first, a middle and the last row put in (the element method by
    // distance at the slack end searches through the line's forces: each
    // look costs as much as the table).
    std::vector<std::size_t> put;
    for (std::size_t u = 0; u + 1 < h.t.xl.size(); ++u)
        if (placed[u] != 0) put.push_back(u);
    ASSERT_GE(put.size(), 3u);
    for (const std::size_t u : {put.front(), put[put.size() / 2], put.back()}) {
        const lstest::ByDistance d = line_data(h.t.xl[u]);
        ASSERT_GE(d.ierr, 0) << h.t.xl[u] << d.printed;
        EXPECT_NEAR(d.ttop, h.t.te[u], 2.0e-3f * h.t.te[u]) << "row " << u + 1 << " at " << h.t.xl[u] << " m";
        // Halfway to the next row.
        const float x = 0.5f * (h.t.xl[u] + h.t.xl[u + 1]);
        const lstest::ByDistance m = line_data(x);
        ASSERT_GE(m.ierr, 0) << x << m.printed;
        EXPECT_NEAR(looked_up(2, x, zl), m.ttop, 0.006f * m.ttop) << "at " << x << " m";
    }
    for (const float x : between_rows(h, 2.0f * h.first(), 0.6f * h.last(), 1)) {
        const lstest::ByDistance d = line_data(x);
        ASSERT_GE(d.ierr, 0) << x << d.printed;
        EXPECT_NEAR(looked_up(2, x, zl), d.ttop, 0.006f * d.ttop) << "at " << x << " m";
    }

    using model::MOORSYS;
    MOORSYS.nvl(2) = 2;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    int istat = 0;
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    INIMOOR(istat, pos, 0, user);
    const std::string out = lstest::captured();
    ASSERT_EQ(istat, 0) << out;
    const int n = MOORSYS.npoint(2);
    EXPECT_EQ(n, h.rows);
    for (int j = 1; j <= 2; ++j)
        for (int i = 2; i <= n; ++i) {
            EXPECT_LT(MOORSYS.xllc(i - 1, j, 2), MOORSYS.xllc(i, j, 2)) << "level " << j << ", row " << i;
            EXPECT_LT(MOORSYS.tenslc(i - 1, j, 2), MOORSYS.tenslc(i, j, 2)) << "level " << j << ", row " << i;
        }
    EXPECT_EQ(MOORSYS.xllc(n, 1, 2), h.t.xl.back());
}

// Where the caller fixes the number of rows, the table holds that many, its
// grid's first and last rows among them, and the rows it gives up are those
// that the look-up between the others misses least: the look-up in the
// working range stays within 1 % of the line's configuration.
TEST(WorkingRange, FixedNumberOfRowsIsChosenByTheLookUpsError) {
    const LineDefinition line = deep_water_line();
    const lstest::Table t = lstest::tabulate(line, kGrid);
    ASSERT_GE(t.istat, 0) << t.printed;
    Held h;
    h.t = t;
    h.rows = kGrid;
    const Held free = tabulate_with_room(line);
    EXPECT_EQ(h.first(), free.first());
    EXPECT_EQ(h.last(), free.last());
    store(1, line, h.t);
    const LineDefinition stored = line_definition(1);
    const float zl = line.x3ganc - line.tpx3;
    for (const float x : between_rows(h, 2.0f * h.first(), 0.6f * h.last(), 2)) {
        const lstest::ByDistance d = lstest::by_distance(stored, x);
        ASSERT_GE(d.ierr, 0) << x << d.printed;
        EXPECT_NEAR(looked_up(1, x, zl), d.ttop, 0.01f * d.ttop) << "at " << x << " m";
    }
}

namespace {

// Whether two rows hold one configuration laid out to two distances: all
// columns but the distance the same (to a hundred-thousandth of the
// tension, a millimetre of the suspended length).
bool one_configuration(const lstest::Table& t, std::size_t a, std::size_t b) {
    const float tol = 1.0e-5f * std::max(t.te[a], t.te[b]);
    return std::fabs(t.te[a] - t.te[b]) <= tol && std::fabs(t.tx[a] - t.tx[b]) <= tol &&
           std::fabs(t.tz[a] - t.tz[b]) <= tol && std::fabs(t.ta[a] - t.ta[b]) <= tol &&
           std::fabs(t.su[a] - t.su[b]) <= 1.0e-3f;
}

Seg chain(float length, int nel) { return lstest::segment(length, nel, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, 2.0f, 0.5f, 0); }
Seg wire(float length, int nel, int ibuoy = 0) {
    return lstest::segment(length, nel, 0.09f, 1.2e8f, 1.0f, 0.35f, 0.8f, 1.2f, 0.0f, ibuoy);
}

// The line whose slack chain lies folded at one tension, in a current of
// 0.5 m/s along it towards the anchor.
LineDefinition folded_chain_line() {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {chain(300.0f, 30), wire(500.0f, 50, 1), wire(400.0f, 40), chain(80.0f, 10)},
                                  1, 0.0f, 0.0f, 2, kGrid, 1, 20.0f, 400.0f, 3.0e6f);
    lstest::define_buoy(1, {0.0f}, {200.0e3f}, 0.5e3f);
    lstest::define_line(1, 1);
    LineDefinition line = line_definition(1);
    const std::vector<float> z{0.0f}, v1{0.5f}, v2{0.0f};
    line.current = LineCurrent::first(1, z, v1, v2);
    return line;
}

}  // namespace

// Every row is a configuration of its own: no three rows in a row hold one
// configuration.  The folded chain's one tension is said by two rows, its
// first and its last found, the second at most a millionth above the first
// (the least step above it where both are the one configuration; the row
// found nearest the fold's start, by the look-up's probe below it, lies a
// hair below), and the look-up holds that tension between them.  Each row
// put in is the line's configuration at its distance.
TEST(WorkingRange, FoldedChainIsSaidOnceNotTabulatedAsRows) {
    const LineDefinition line = folded_chain_line();
    const Held h = tabulate_with_room(line);
    ASSERT_GE(h.t.istat, 0) << h.t.printed;
    int pairs = 0;
    std::size_t fold = 0;
    for (std::size_t i = 1; i < h.t.xl.size(); ++i) {
        if (!one_configuration(h.t, i - 1, i)) continue;
        ++pairs;
        fold = i - 1;
        if (i >= 2) {
            EXPECT_FALSE(one_configuration(h.t, i - 2, i - 1)) << "rows " << i - 1 << " to " << i + 1;
        }
    }
    ASSERT_EQ(pairs, 1) << "the fold is said by two rows";
    const float lo = h.t.xl[fold], hi = h.t.xl[fold + 1];
    EXPECT_LT(lo, 420.0f);
    EXPECT_GT(hi, 720.0f);
    EXPECT_GT(h.t.te[fold + 1], h.t.te[fold]);
    EXPECT_LE(h.t.te[fold + 1] - h.t.te[fold], 1.0e-6f * h.t.te[fold]);
    store(1, line, h.t);
    LineDefinition stored = line_definition(1);
    stored.current = line.current;
    const float zl = line.x3ganc - line.tpx3;
    for (const float x : {lo + 0.25f * (hi - lo), 0.5f * (lo + hi), lo + 0.75f * (hi - lo)})
        EXPECT_NEAR(looked_up(1, x, zl), h.t.te[fold], 1.0e-4f * h.t.te[fold]) << x;
    // Each row not of the grid is found at its distance.
    const std::vector<float> g = grid(std::hypot(h.t.tx.front(), h.t.tz.front()),
                                      std::hypot(h.t.tx.back(), h.t.tz.back()), kGrid);
    int placed = 0;
    for (int i = 0; i < h.rows; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const float inplane = std::hypot(h.t.tx[u], h.t.tz[u]);
        if (std::any_of(g.begin(), g.end(), [&](float t) { return std::fabs(t - inplane) <= 1.0e-5f * t; }))
            continue;
        ++placed;
        const lstest::ByDistance d = lstest::by_distance(stored, h.t.xl[u]);
        ASSERT_GE(d.ierr, 0) << h.t.xl[u] << d.printed;
        EXPECT_NEAR(d.in_plane(), inplane, 2.0e-3f * inplane) << "row " << i + 1 << " at " << h.t.xl[u] << " m";
    }
    EXPECT_GE(placed, 2);
}

// The system's initialisation stores the table with the rows it holds, and
// every line of the characteristic gets them: its look-ups read them all.
TEST(WorkingRange, InitialisationStoresEveryRowForEveryLineOfTheCharacteristic) {
    (void)deep_water_line();
    using model::MOORSYS;
    // A second line of characteristic 1, copied from the first.
    MOORSYS.lichar(2) = 1;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    int istat = 0;
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    INIMOOR(istat, pos, 0, user);
    const std::string out = lstest::captured();
    ASSERT_EQ(istat, 0) << out;
    const int n = MOORSYS.npoint(1);
    EXPECT_GT(n, kGrid);
    EXPECT_EQ(MOORSYS.npocha(1), kGrid);
    EXPECT_EQ(MOORSYS.npoint(2), n);
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(MOORSYS.xllc(i, 1, 2), MOORSYS.xllc(i, 1, 1));
        EXPECT_EQ(MOORSYS.tenslc(i, 1, 2), MOORSYS.tenslc(i, 1, 1));
    }
    // The line placed at 900 kN (its initial state, the distance looked up
    // by the tension) reads 900 kN back at its distance, to 0.05 % (the
    // look-ups by tension and by distance take different parabolas; with
    // rows put in in place of the grid's it read 894.1 kN).
    const float zl = MOORSYS.zllc(1, 1);
    EXPECT_NEAR(looked_up(1, MOORSYS.xhor(1), zl), 9.0e5f, 450.0f);
    EXPECT_NEAR(MOORSYS.xllc(n, 1, 1), MOORSYS.xllc(n, 1, 2), 0.0f);
    EXPECT_EQ(MOORSYS.tenslc(n, 1, 1), 5.0e6f);
}

// A characteristic of two levels holds as many rows on its second level
// (the fairlead 2 m deeper) as on its first, each level's distances and
// tensions ascending, and its look-up between the levels stays within the
// grid's accuracy where the vessel works.
TEST(WorkingRange, SecondLevelHoldsAsManyRowsAsTheFirst) {
    (void)deep_water_line();
    using model::MOORSYS;
    MOORSYS.nvl(1) = 2;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    int istat = 0;
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    INIMOOR(istat, pos, 0, user);
    const std::string out = lstest::captured();
    ASSERT_EQ(istat, 0) << out;
    const int n = MOORSYS.npoint(1);
    EXPECT_GT(n, kGrid);
    for (int j = 1; j <= 2; ++j)
        for (int i = 2; i <= n; ++i) {
            EXPECT_LT(MOORSYS.xllc(i - 1, j, 1), MOORSYS.xllc(i, j, 1)) << "level " << j << ", row " << i;
            EXPECT_LT(MOORSYS.tenslc(i - 1, j, 1), MOORSYS.tenslc(i, j, 1)) << "level " << j << ", row " << i;
        }
    // Halfway between the levels (the fairlead 1 m deeper), against the
    // line data there.
    const LineDefinition line = line_definition(1);
    const float zl = MOORSYS.zllc(1, 1) - 1.0f;
    for (const float x : {2120.0f, 2150.0f, 2180.0f}) {
        const lstest::ByDistance d = lstest::by_distance(line, x, 0, line.tpx3 + 1.0f);
        ASSERT_GE(d.ierr, 0) << x << d.printed;
        EXPECT_NEAR(looked_up(1, x, zl), d.ttop, 0.006f * d.ttop) << "at " << x << " m";
    }
}

}  // namespace working_range_test
