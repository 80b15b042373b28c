// The slack end of a finite-element characteristic: a strong buoy whose
// fairlead tension falls at first as the horizontal force grows, a bottom
// rising towards the fairlead, a current along the line.  The table is
// built, rises and starts where the line has a configuration stretched from
// its anchor; a point without a configuration is named with its force and
// the reason.  And the suspended length of a line that rests on the seabed
// twice, against its node geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "platform/fio.hpp"
#include "tests/support/scripted_port.hpp"

namespace fe_slack_end_test {

using namespace linestatics;
using lstest::Seg;

namespace {

constexpr float kDeg = 0.017453293f;

// The chain (84 mm, 1.2 kN/m in water) and the wire (88 mm, 0.33 kN/m) of
// the example system, in coarse elements.
Seg chain(float length, int nel) {
    Seg s;
    s.length = length;
    s.nel = nel;
    s.dia = 0.084f;
    s.ea = 6.03e8f;
    s.uwiw = 1200.0f;
    s.cdn = 2.4f;
    s.cdl = 1.15f;
    return s;
}
Seg wire(float length, int nel, int buoy = 0) {
    Seg s;
    s.length = length;
    s.nel = nel;
    s.dia = 0.088f;
    s.ea = 6.51e8f;
    s.uwiw = 330.0f;
    s.cdn = 1.2f;
    s.cdl = 0.008f;
    s.ibuoy = buoy;
    return s;
}

// Line 1 of the segments SEGS, anchor DEPTH m deep, fairlead 20 m, bottom
// contact with friction 1 at the angle DEG (rising towards the fairlead when
// positive), NPTS points up to 3000 kN; buoy 1 lifts KN kN at every depth (a
// table of one row).  FRIC: another friction.
void define(const std::vector<Seg>& segs, float depth, float deg, float kn, int npts, float fric = 1.0f) {
    lstest::clear_model();
    LICON2_reset();
    lstest::define_characteristic(1, 1, segs, 1, fric, deg * kDeg, 3, npts, 1, 20.0f, depth, 3.0e6f);
    lstest::define_buoy(1, {0.0f}, {kn * 1000.0f});
    lstest::define_line(1, 1);
}

struct Table {
    std::vector<float> xl, te, tx, ty, tz, su, ta, aux;
    int istat = 0;
    std::string listing;
};

// The table of LINE at its level (fairlead 20 m deep), with the listing.
Table tabulate(const LineDefinition& line, int npts) {
    Table t;
    for (auto* c : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta}) c->assign(static_cast<std::size_t>(npts), 0.0f);
    t.aux.assign(40, 0.0f);
    testsupport::ScriptedPort user;
    testing::internal::CaptureStdout();
    LICHA2(line, line.x3ganc - 20.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, user, t.istat);
    t.listing = lstest::captured();
    return t;
}

// The table of LINE from the least horizontal force the user gives (IFLAG
// 1): the estimate that "Min. Horizontal Tension (kN)" proposes, answered.
// A lifted line's table from its estimate starts where its configurations
// begin (fe_lifted_start_test.cpp); from a least force the user gives, a
// point without a configuration takes dummy entries.
Table tabulate_given(const LineDefinition& line, int npts) {
    Table t;
    for (auto* c : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta}) c->assign(static_cast<std::size_t>(npts), 0.0f);
    t.aux.assign(40, 0.0f);
    testsupport::ScriptedPort proposal;
    proposal.answers.push_back(std::nullopt);
    testing::internal::CaptureStdout();
    LICHA2(line, line.x3ganc - 20.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 1, proposal, t.istat);
    (void)lstest::captured();
    EXPECT_FALSE(proposal.questions.empty());
    if (proposal.questions.empty()) return t;
    testsupport::ScriptedPort user;
    user.answers.push_back(proposal.questions.front().value);
    testing::internal::CaptureStdout();
    LICHA2(line, line.x3ganc - 20.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 1, user, t.istat);
    t.listing = lstest::captured();
    return t;
}

void expect_rising(const Table& t) {
    for (std::size_t i = 1; i < t.xl.size(); ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
    }
}

// The horizontal force of the warning that the table starts higher, in kN
// (NAN without it); the line and level are those of the warning.
float raised_start(const std::string& listing) {
    const std::string head = "Line  1, level 1: the table starts at the horizontal force";
    const auto p = listing.find(head);
    if (p == std::string::npos || listing.find("WARNING  9 from LICHA2") == std::string::npos) return NAN;
    return std::stof(listing.substr(p + head.size(), 9));
}

// A configuration computed directly: LICON2 from a cold start, in force
// mode (MODE 1, VALUE the horizontal force) or distance mode (2, the span).
struct Config {
    int ierr = 0;
    float span = 0, t = 0, h = 0, v = 0, susp = 0, bot = 0;
    plat::Array2<float> xn;
};
Config solve(const LineDefinition& line, int mode, float value) {
    const int n = 200;
    Config c;
    c.xn.allocate(3, n);
    plat::Array1<float> tn(n), an(n), cn(n);
    float ty = 0, tl = 0, at = 0;
    int ib = 0;
    (mode == 1 ? c.h : c.span) = value;
    LICON2_reset();
    testing::internal::CaptureStdout();
    LICON2({.line = line, .ibcond = mode, .depth2 = 20.0f, .xnode = c.xn, .tnode = tn, .anode = an, .cnode = cn,
            .xhor = c.span, .ttop = c.t, .thtop = c.h, .tytop = ty, .tvtop = c.v, .suslen = c.susp, .botlen = c.bot,
            .tlow = tl, .istart = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = c.ierr});
    (void)lstest::captured();
    return c;
}

// Whether the nodes of C, from the anchor on, never come back towards it:
// the line stretched from its anchor.
bool stretched(const Config& c, const LineDefinition& line) {
    const int nnod = lstest::node_count(line);
    for (int i = 2; i <= nnod; ++i)
        if (c.xn(1, i) > c.xn(1, i - 1) + 0.001f) return false;
    return true;
}

// ---------------------------------------------------------------- strong buoy

// Chain 150 m, wire 450 m + 450 m with a 600 kN buoy between the halves,
// chain 100 m, in 300 m of water, the seabed at DEG degrees, 8 points: at
// the slack end the buoy holds the wire up, and the fairlead tension first
// falls as the horizontal force grows.
LineDefinition strong_buoy_line(float deg) {
    define({chain(150, 3), wire(450, 5), wire(450, 5, 1), chain(100, 2)}, 300.0f, deg, 600.0f, 8);
    return line_definition(1);
}

// The table starts at the force from which it rises, says so, and the line
// at half that force has a fairlead tension no lower than the first row's:
// the table could not have started there.  Nor does the tension fall into
// the first gap: the line at forces between the first two rows is no slacker
// than the first row (where the start was judged by the table's first step
// alone, the tension fell from 118.4 kN at the first row to 117.0 kN a third
// of the way to the second on the flat seabed).
TEST(StrongBuoySlackEnd, TableStartsWhereTheTensionRisesAndTheListingSaysSo) {
    for (const float deg : {0.0f, -5.0f}) {
        SCOPED_TRACE(testing::Message() << "bottom angle " << deg);
        const LineDefinition line = strong_buoy_line(deg);
        const Table t = tabulate(line, 8);
        ASSERT_EQ(t.istat, 0) << t.listing;
        expect_rising(t);
        const float start = raised_start(t.listing);
        ASSERT_FALSE(std::isnan(start)) << t.listing;
        EXPECT_NE(t.listing.find("below it the fairlead tension or the distance does not rise with it"),
                  std::string::npos);
        EXPECT_NEAR(start, t.tx[0] / 1000.0f, 0.051f);
        const Config half = solve(line, 1, 0.5f * t.tx[0]);
        ASSERT_EQ(half.ierr, 0);
        EXPECT_GE(half.t, t.te[0]) << "at " << 0.5f * t.tx[0] << " N";
        for (const float f : {0.125f, 0.25f, 0.5f, 0.75f}) {
            const float h = t.tx[0] + f * (t.tx[1] - t.tx[0]);
            const Config in_gap = solve(line, 1, h);
            ASSERT_EQ(in_gap.ierr, 0) << "at " << h << " N";
            EXPECT_GE(in_gap.t, t.te[0]) << "at " << h << " N";
        }
    }
}

// The catenary's table of the same line starts at the same least tension:
// the buoy lies far above the water surface at every row of both tables
// (the model has no surface, and each table says so), and the walk down the
// branch below the catenary's first row goes on past the surface.  (It
// stopped there, and the table started at 769.49 m and 179.4 kN, 400 m and
// half as much again above the line's least tension on the flat seabed.)
// The proposal of its least tension is that start.
TEST(StrongBuoySlackEnd, TheCatenaryTableStartsAtTheSameLeastTension) {
    for (const float deg : {0.0f, -5.0f}) {
        SCOPED_TRACE(testing::Message() << "bottom angle " << deg);
        const LineDefinition elements = strong_buoy_line(deg);
        const Table e = tabulate(elements, 8);
        ASSERT_EQ(e.istat, 0) << e.listing;
        LineDefinition line = elements;
        line.linpty = 2;
        const lstest::Table c = lstest::tabulate(line, 8);
        ASSERT_EQ(c.istat, 0) << c.printed;
        EXPECT_NE(c.printed.find("lies above the water surface"), std::string::npos) << c.printed;
        EXPECT_NEAR(c.te[0], e.te[0], 2e-3 * e.te[0]);
        EXPECT_LE(std::fabs(c.xl[0] - e.xl[0]), c.xl[1] - c.xl[0]);
        // The "Min. Tension" proposed is that start, walked down the same way;
        // taken, it gives the same table.
        lstest::Table asked;
        for (auto* v : {&asked.xl, &asked.te, &asked.tx, &asked.ty, &asked.tz, &asked.su, &asked.ta, &asked.aux})
            v->assign(8, 0.0f);
        const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
        testsupport::ScriptedPort user;
        testing::internal::CaptureStdout();
        LICHA1(line, 0.0f, 0.0f, asked.xl, asked.te, asked.tx, asked.ty, asked.tz, asked.su, asked.ta, asked.aux, 1,
               units, user, asked.istat);
        asked.printed = lstest::captured();
        ASSERT_EQ(asked.istat, 0) << asked.printed;
        ASSERT_FALSE(user.questions.empty());
        EXPECT_EQ(user.questions[0].name, "Min. Tension ( kN )");
        EXPECT_NEAR(user.questions[0].value, c.te[0] / 1000.0f, 1e-4f * c.te[0] / 1000.0f);
        EXPECT_EQ(asked.xl, c.xl);
        EXPECT_EQ(asked.te, c.te);
    }
}

// ---------------------------------------------------------------- rising bottom

// Chain 100 m, wire 500 m, chain 50 m with a 600 kN buoy at the chain-wire
// joint, in 150 m of water on a bottom rising 2 degrees towards the
// fairlead.  The rows on the force below 8.7 kN have no configuration
// stretched from the anchor (the line slides down the slope and folds
// back), but the elements find such configurations by distance below the
// row there: the table starts at the lowest of them, the line's least
// tension (within 0.3 % of the independent catenary's), and says nothing.
// (It started at 397.52 m and 89.8 kN, 4.1 % above that least tension,
// and said that below it the line had no configuration stretched from its
// anchor; the catenary table starts at 356.29 m.)  Its first row solved
// directly in distance mode is that configuration, at its tension; at a
// tenth of its force the line slides down the slope and folds back (or has
// no configuration).
TEST(RisingBottomSlackEnd, TableStartsAtTheLowestStretchedConfiguration) {
    define({chain(100, 4), wire(500, 10, 1), chain(50, 2)}, 150.0f, 2.0f, 600.0f, 8);
    const LineDefinition line = line_definition(1);
    const Table t = tabulate(line, 8);
    ASSERT_EQ(t.istat, 0) << t.listing;
    expect_rising(t);
    EXPECT_TRUE(std::isnan(raised_start(t.listing))) << t.listing;
    const double least = lstest::least_tension(line);
    EXPECT_NEAR(t.te[0], least, 3.0e-3 * least) << "first row at " << t.xl[0] << " m";
    const Config first = solve(line, 2, t.xl[0]);
    ASSERT_EQ(first.ierr, 0);
    EXPECT_TRUE(stretched(first, line));
    EXPECT_NEAR(first.t, t.te[0], 0.01f * t.te[0]);
    const Config low = solve(line, 1, 0.1f * t.tx[0]);
    EXPECT_TRUE(low.ierr != 0 || !stretched(low, line)) << "span " << low.span;
}

// Chain 150 m, wire 450 m + 450 m with a 300 kN buoy between the halves,
// chain 100 m in 150 m of water on a bottom rising 5 degrees: the hanging
// length, so the estimate of the least horizontal force, is small.  Asked
// for the range, the proposal lies in the question's own range (1 to 10000
// kN), so that keeping it is an answer the question takes.
TEST(RisingBottomSlackEnd, ProposedLeastForceIsOneTheQuestionTakes) {
    define({chain(150, 3), wire(450, 5), wire(450, 5, 1), chain(100, 2)}, 150.0f, 5.0f, 300.0f, 8);
    std::vector<float> xl(8), te(8), tx(8), ty(8), tz(8), su(8), ta(8), aux(40);
    testsupport::ScriptedPort user;
    user.answers.push_back(std::nullopt);  // refused in a batch run: the tabulation ends there
    user.batch_run = true;
    int istat = 0;
    testing::internal::CaptureStdout();
    LICHA2(line_definition(1), 130.0f, xl, te, tx, ty, tz, su, ta, aux, 1, user, istat);
    (void)lstest::captured();
    EXPECT_EQ(istat, -1);
    ASSERT_FALSE(user.questions.empty());
    const auto& q = user.questions.front();
    EXPECT_EQ(q.name, "Min. Horizontal Tension (kN)");
    EXPECT_GE(q.value, q.lo);
    EXPECT_LE(q.value, q.hi);
}

// ---------------------------------------------------------------- current

// Chain 150 m, wire 900 m, chain 100 m with a buoy of KN kN at the
// chain-wire joint, 300 m of water, a uniform current of V m/s along the
// line towards the anchor (negative: towards the fairlead); 6 points.
LineDefinition buoyed_line_in_current(float kn, float v) {
    define({chain(150, 2), wire(900, 6, 1), chain(100, 1)}, 300.0f, 0.0f, kn, 6);
    return lstest::line_at(1, 300.0f, 1, {0.0f}, {v}, {0.0f});
}

// An 80 kN buoy with a current of 1 m/s towards the anchor: below some
// force the solutions of the rows from the row above (the line solved in
// still water, the current added after) fold the line past its anchor or
// fail.  The table is built, rises and starts without a word at the lowest
// configurations found below those rows, each one of the line in the
// current at its distance, solved directly.  (The table started at the
// force below which those solutions fold the line, at 1037 m, with warning
// 9; the line has configurations stretched from its anchor down to about
// 845 m.)
TEST(CurrentAlongTheLine, TowardsTheAnchorTheTableStartsAtTheLowestConfigurationsFound) {
    const LineDefinition line = buoyed_line_in_current(80.0f, 1.0f);
    const Table t = tabulate(line, 6);
    ASSERT_EQ(t.istat, 0) << t.listing;
    expect_rising(t);
    EXPECT_EQ(t.listing.find("WARNING"), std::string::npos) << t.listing;
    EXPECT_LT(t.xl[0], 900.0f);
    for (std::size_t i = 0; i < 2; ++i) {
        const Config c = solve(line, 2, t.xl[i]);
        ASSERT_EQ(c.ierr, 0) << "row " << i + 1;
        EXPECT_NEAR(c.t, t.te[i], 0.01f * t.te[i]) << "row " << i + 1;
    }
    // Below the first row's force the line has no configuration whose
    // span lies below the first row's that a solution from its straight
    // start finds (where it is none of the line, the table is not shorter
    // for it).
    const Config low = solve(line, 1, 0.5f * t.tx[0]);
    EXPECT_TRUE(low.ierr != 0 || !(low.span > 0.0f) || low.span >= t.xl[0]) << "span " << low.span;
}

// The 80 kN buoy's line on a seabed without friction, 10 points, under the
// current of 1 m/s towards the anchor: the current lays the grounded chain
// folded on the seabed below the rows from the estimate (the table started
// at 907.71 m, the line's configurations by distance reach down to 650 m).
// The table rises without dummy entries or a warning and holds 800 m; at
// 700 m, with the table in the store as a whole run has it, the line by
// distance is found with a fairlead tension between the rows on either side
// of it, or refused in words.
TEST(CurrentAlongTheLine, WithoutFrictionTheTableReachesTheFoldedChain) {
    define({chain(150, 2), wire(900, 6, 1), chain(100, 1)}, 300.0f, 0.0f, 80.0f, 10, 0.0f);
    const LineDefinition line = lstest::line_at(1, 300.0f, 1, {0.0f}, {1.0f}, {0.0f});
    const Table t = tabulate(line, 10);
    ASSERT_EQ(t.istat, 0) << t.listing;
    expect_rising(t);
    EXPECT_EQ(t.listing.find("Dummy entries"), std::string::npos) << t.listing;
    EXPECT_EQ(t.listing.find("WARNING"), std::string::npos) << t.listing;
    EXPECT_LE(t.xl[0], 800.0f);
    lstest::store_table(1, line.x3ganc - 20.0f, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    LineDefinition stored = line_definition(1);
    stored.current = line.current;
    const lstest::ByDistance d = lstest::by_distance(stored, 700.0f, 0, 20.0f);
    if (d.ierr != 0) {
        EXPECT_NE(d.printed.find("ERROR  9 in LICON2"), std::string::npos) << d.printed;
        EXPECT_NE(d.printed.find("m:"), std::string::npos) << d.printed;
        return;
    }
    EXPECT_NEAR(d.x, 700.0f, 0.01f);
    std::size_t b = 1;
    while (b + 1 < t.xl.size() && t.xl[b] < 700.0f) ++b;
    ASSERT_LE(t.xl[b - 1], 700.0f);
    EXPECT_GE(d.ttop, 0.99f * t.te[b - 1]) << d.printed;
    EXPECT_LE(d.ttop, 1.01f * t.te[b]) << d.printed;
}

// The same line's table with the room the system's initialisation gives it
// (20 points of its grid): rows are put where the look-up between the rows
// of its grid misses the line, also where the current lays the chain folded
// on the seabed.  The table holds more rows than its grid, rising, and the
// look-up inside the fold reads the line's configuration at its distance.
// (Between about 780 and 960 m the element method finds no configuration of
// this line by distance.)
TEST(CurrentAlongTheLine, WithoutFrictionRowsArePutIntoTheFoldedStretch) {
    define({chain(150, 2), wire(900, 6, 1), chain(100, 1)}, 300.0f, 0.0f, 80.0f, 20, 0.0f);
    const LineDefinition line = lstest::line_at(1, 300.0f, 1, {0.0f}, {1.0f}, {0.0f});
    LICON2_reset();
    const lstest::Table t = lstest::tabulate_held(line);
    ASSERT_EQ(t.istat, 0) << t.printed;
    ASSERT_GT(t.xl.size(), 20u) << t.printed;
    for (std::size_t i = 1; i < t.xl.size(); ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
    }
    ASSERT_LT(t.xl.front(), 700.0f);
    lstest::store_table(1, line.x3ganc - 20.0f, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    LineDefinition stored = line_definition(1);
    stored.current = line.current;
    for (const float x : {700.0f, 750.0f}) {
        const lstest::ByDistance d = lstest::by_distance(stored, x, 0, 20.0f);
        ASSERT_EQ(d.ierr, 0) << d.printed;
        float looked = 0.0f;
        linestatics::GET_LINESTATIC_FROM_DISTANCE(1, d.x, model::MOORSYS.zllc(1, model::MOORSYS.lichar(1)), &looked, nullptr,
                                                  nullptr, nullptr);
        EXPECT_NEAR(looked, d.ttop, 0.01f * d.ttop) << "at " << x << " m";
    }
}

// A 600 kN buoy with a current of 1 m/s towards the fairlead: the table is
// built from the least force of its range and rises.
TEST(CurrentAlongTheLine, TowardsTheFairleadTheTableIsBuilt) {
    const Table t = tabulate(buoyed_line_in_current(600.0f, -1.0f), 6);
    ASSERT_EQ(t.istat, 0) << t.listing;
    expect_rising(t);
    EXPECT_TRUE(std::isnan(raised_start(t.listing))) << t.listing;
    EXPECT_EQ(t.listing.find("WARNING"), std::string::npos) << t.listing;
}

// A current of 3 m/s towards the anchor, from the least force the user
// gives (the estimate): below its third point the rows continued from the
// top find no equilibrium.  The warning names the line, the level, point
// 2, its horizontal force (on the table's quadratic spacing between its
// least force and the top point, read back from points 3 and 6) and the
// current; points 2 and 1 take dummy entries, each 0.9999 times the point
// above.
TEST(CurrentAlongTheLine, APointWithoutEquilibriumIsNamedAndTakesDummyEntries) {
    const Table t = tabulate_given(buoyed_line_in_current(80.0f, 3.0f), 6);
    ASSERT_EQ(t.istat, 1) << t.listing;
    expect_rising(t);
    const std::string head =
        " ********** WARNING  6 from LICHA2 ************\n Line  1, level 1: point  2, horizontal force";
    const auto p = t.listing.find(head);
    ASSERT_NE(p, std::string::npos) << t.listing;
    const std::string rest = t.listing.substr(p + head.size());
    const float force = std::stof(rest.substr(0, 9));
    const std::string lines =
        " kN, not found:\n"
        " no equilibrium with the current on the line\n"
        " Lowest  2 points of the characteristic could not be computed\n"
        " Dummy entries inserted\n";
    EXPECT_EQ(rest.substr(9, lines.size()), lines);
    // TX(i) = least + (top - least) ((i - 1) / 5)^2.
    const double span = (t.tx[5] - t.tx[2]) * 25.0 / 21.0, least = t.tx[5] - span;
    EXPECT_NEAR(force, (least + span / 25.0) / 1000.0, 0.051);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(t.xl[i], 0.9999f * t.xl[i + 1]) << "row " << i + 1;
        EXPECT_EQ(t.te[i], 0.9999f * t.te[i + 1]) << "row " << i + 1;
        EXPECT_EQ(t.su[i], 0.9999f * t.su[i + 1]) << "row " << i + 1;
    }
    EXPECT_NE(t.te[2], 0.9999f * t.te[3]);
}

// ---------------------------------------------------------------- suspended length

// The nodes of C lying on the flat seabed DEPTH (the seabed spring lets them
// sink a little below it), and the elements with both nodes there.
std::vector<bool> grounded_elements(const Config& c, int nel, float depth) {
    std::vector<bool> on(static_cast<std::size_t>(nel) + 1, false);
    for (int e = 1; e <= nel; ++e) on[static_cast<std::size_t>(e)] = c.xn(3, e) >= depth && c.xn(3, e + 1) >= depth;
    return on;
}

// Chain 150 m, wire 900 m, chain 100 m with an 80 kN buoy at the chain-wire
// joint on a flat seabed 300 m deep, 1000 m from the anchor: the buoy lifts
// a hump off the seabed, beyond it the wire rests on the seabed again before
// it rises to the fairlead.  The suspended length is the stretched length of
// the elements not on the seabed, the length on the seabed the unstretched
// length of all those on it (both stretches); together with the stretched
// length of the grounded elements it is the stretched length of the line.
// Without the buoy the line rests once, from the anchor.
TEST(SuspendedLength, IsTheLengthNotLyingOnTheSeabedWhereverItLies) {
    for (const float kn : {80.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "buoy " << kn << " kN");
        define({chain(150, 5), wire(900, 15, kn > 0.0f ? 1 : 0), chain(100, 4)}, 300.0f, 0.0f, kn, 8);
        const LineDefinition line = line_definition(1);
        const Config c = solve(line, 2, 1000.0f);
        ASSERT_EQ(c.ierr, 0);
        const int nel = 24;
        const std::vector<bool> on = grounded_elements(c, nel, 300.0f);
        double suspended = 0.0, grounded = 0.0, unstretched = 0.0;
        int stretches = 0;
        for (int e = 1; e <= nel; ++e) {
            const double l = std::hypot(c.xn(1, e + 1) - c.xn(1, e), c.xn(3, e + 1) - c.xn(3, e));
            if (on[static_cast<std::size_t>(e)]) {
                grounded += l;
                unstretched += e <= 5 ? 30.0 : e <= 20 ? 60.0 : 25.0;
                if (!on[static_cast<std::size_t>(e - 1)]) ++stretches;
            } else {
                suspended += l;
            }
        }
        EXPECT_EQ(stretches, kn > 0.0f ? 2 : 1);
        EXPECT_EQ(LICON2_contact().stretches, stretches);
        EXPECT_NEAR(c.susp, suspended, 1e-4 * suspended);
        EXPECT_NEAR(c.bot, unstretched, 1e-4 * unstretched);
        EXPECT_GT(grounded, 0.0);
        double total = 0.0;
        for (int e = 1; e <= nel; ++e)
            total += std::hypot(c.xn(1, e + 1) - c.xn(1, e), c.xn(3, e + 1) - c.xn(3, e));
        EXPECT_NEAR(c.susp + grounded, total, 1e-4 * total);
    }
}

}  // namespace

namespace {

// The warning of LICON2 for a configuration it did not find names what was
// asked: in the horizontal-force mode of the table, that force, the one
// warning 6 names too; not a span the failed configuration had reached
// (which could lie behind the anchor).  Chain 150 m, wire 900 m with an
// 80 kN buoy at the joint, chain 100 m, 300 m of water, a current of 1 m/s
// turning with depth from along the line towards the anchor at the surface
// to across it at the seabed: from the least force the user gives (the
// estimate), its second point has no equilibrium continued from the points
// above.
TEST(TurningCurrent, AFailedSolutionNamesTheForceAskedFor) {
    define({chain(150, 6), wire(900, 30, 1), chain(100, 5)}, 300.0f, 0.0f, 80.0f, 20);
    const LineDefinition line = lstest::line_at(1, 300.0f, 4, {0.0f, 100.0f, 200.0f, 300.0f},
                                                {1.0f, 0.8660254f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.8660254f, 1.0f});
    const Table t = tabulate_given(line, 20);
    ASSERT_GE(t.istat, 0) << t.listing;
    const std::string head =
        " ********** WARNING  5 from LICON2 ************\n"
        " Computation of cable configuration failed\n"
        " for horizontal force";
    const auto p = t.listing.find(head);
    ASSERT_NE(p, std::string::npos) << t.listing;
    const float asked = std::stof(t.listing.substr(p + head.size(), 7));
    const std::string named = ", horizontal force";
    const auto q = t.listing.find(" ********** WARNING  6 from LICHA2 ************\n Line  1, level 1: point");
    ASSERT_NE(q, std::string::npos) << t.listing;
    const auto r = t.listing.find(named, q);
    ASSERT_NE(r, std::string::npos) << t.listing;
    EXPECT_NEAR(asked, std::stof(t.listing.substr(r + named.size(), 9)), 0.051f);
    EXPECT_EQ(t.listing.find("for horizontal distance"), std::string::npos) << t.listing;
}

}  // namespace

namespace {

// The catenary's transverse force at the fairlead under the same current
// (the deepest level at the seabed's depth) is smooth from row to row,
// also at the slack end where the wire lands on the seabed a second time
// beyond the buoy's hump: the wire lying there keeps the current it had
// just above the seabed (it lay a hair below the profile's deepest level,
// where the profile has none, and the force fell from 17 to 6 kN).
TEST(TurningCurrent, TheCatenarysTransverseForceIsSmoothWhereTheLineLandsAgain) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {chain(150, 6), wire(900, 30, 1), chain(100, 5)}, 1, 1.0f, 0.0f, 2, 20, 1,
                                  20.0f, 300.0f, 1.5e6f);
    lstest::define_buoy(1, {0.0f}, {80.0e3f});
    lstest::define_line(1, 1);
    const LineDefinition line = lstest::line_at(1, 300.0f, 4, {0.0f, 100.0f, 200.0f, 300.0f},
                                                {1.0f, 0.8660254f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.8660254f, 1.0f});
    std::vector<float> xl(20), te(20), tx(20), ty(20), tz(20), su(20), ta(20), aux(40);
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testsupport::ScriptedPort user;
    int istat = 0;
    testing::internal::CaptureStdout();
    LICHA1(line, 0.0f, 0.0f, xl, te, tx, ty, tz, su, ta, aux, 0, units, user, istat);
    const std::string listing = lstest::captured();
    ASSERT_GE(istat, 0) << listing;
    for (std::size_t i = 1; i < 20; ++i)
        EXPECT_NEAR(ty[i], ty[i - 1], 0.15f * std::max(ty[i], ty[i - 1]))
            << "rows " << i << " and " << i + 1 << " at " << xl[i - 1] << " and " << xl[i] << " m";
}


}  // namespace

}  // namespace fe_slack_end_test
