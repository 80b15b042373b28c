// Catenary lines that rest on the seabed more than once: a buoy (or a clump
// weight at the bottom of a dip) makes the free line from the fairlead sag
// onto the seabed before it rises to the buoy.  Their characteristics are
// built, rise strictly, and at every point no node of the line lies below
// the seabed through the anchor; the suspended length is the length not
// lying on the seabed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "platform/fio.hpp"
#include "tests/support/scripted_port.hpp"

namespace seabed_contacts_test {

using namespace linestatics;
using lstest::Seg;

namespace {

constexpr int kPoints = 12;
constexpr float kFairlead = 20.0f;

// 84 mm studless chain and 88 mm spiral strand wire (weights in water N/m,
// axial stiffness N, drag coefficients).
Seg chain(float length, int nel, int ibuoy = 0) {
    Seg s;
    s.length = length;
    s.dia = 0.084f;
    s.ea = 6.03e8f;
    s.uwiw = 1200.0f;
    s.watfac = 0.87f;
    s.cdn = 2.4f;
    s.cdl = 1.15f;
    s.nel = nel;
    s.ibuoy = ibuoy;
    return s;
}
Seg wire(float length, int nel, int ibuoy = 0) {
    Seg s;
    s.length = length;
    s.dia = 0.088f;
    s.ea = 6.5e8f;
    s.uwiw = 330.0f;
    s.watfac = 0.82f;
    s.cdn = 1.2f;
    s.cdl = 0.008f;
    s.nel = nel;
    s.ibuoy = ibuoy;
    return s;
}

struct Case {
    const char* name;
    std::vector<Seg> segs;     // from the anchor up; ibuoy names the buoy at a segment's lower end
    std::vector<float> lifts;  // net upward force of buoy 1, 2, ... (N; negative: a clump weight)
    float slope_deg = 0.0f;
    float friction = 0.0f;
    float anchor = 300.0f;
    float v_in = 0.0f, v_normal = 0.0f;  // a one-level current: along the line (towards the anchor) and across it
    bool rests_twice = true;             // some point of the table rests on the seabed more than once
    bool by_distance = true;             // each point is found again by its distance
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Table {
    std::array<float, kPoints> xl{}, te{}, tx{}, ty{}, tz{}, su{}, ta{}, aux{};
    int istat = 0;
    std::string printed;
};

LineDefinition define(const Case& c) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, c.segs, 1, c.friction, c.slope_deg * 0.017453293f, 2, kPoints, 1, kFairlead,
                                  c.anchor, 3.0e6f);
    for (std::size_t b = 0; b < c.lifts.size(); ++b)
        lstest::define_buoy(static_cast<int>(b) + 1, {0.0f, 2000.0f}, {c.lifts[b], c.lifts[b]}, 3220.0f);
    lstest::define_line(1, 1);
    LineDefinition line = line_definition(1);
    if (c.v_in != 0.0f || c.v_normal != 0.0f) {
        const std::vector<float> z{0.0f}, v1{c.v_in}, v2{c.v_normal};
        line.current = LineCurrent::first(1, z, v1, v2);
    }
    return line;
}

// The table of LINE from its own start, or with MIN_KN given as its
// minimum tension (in kN, as a user answers the question).
Table tabulate(const LineDefinition& line, float min_kn = 0.0f) {
    Table t;
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    if (min_kn > 0.0f) user.answers = {min_kn};
    LICHA1(line, 0.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, min_kn > 0.0f ? 1 : 0, units, user,
           t.istat);
    t.printed = lstest::captured();
    return t;
}

// The configuration at the in-plane fairlead tension T: the deepest node
// below the seabed through the anchor (m, positive below), with the
// stretched length and the length on the bottom.
struct Profile {
    int ierr = 0;
    float below = 0.0f, stretched = 0.0f, bottom = 0.0f, suspended = 0.0f, xhor = 0.0f;
    // Where the line rests more than once: the anchor's stretch as LICON1
    // gives it, and as the nodes lying on the seabed from the anchor show it
    // (to within the longest element they span).
    int stretches = 0;
    float first = 0.0f, first_nodes = 0.0f, longest = 0.0f;
};
Profile profile(const LineDefinition& line, float slope_rad, float T) {
    // As the line data ask for it: from the chord, else continued from the
    // tensions below it.
    const lstest::ByTension c = lstest::by_tension(line, T, {.depth2 = kFairlead, .rescue = true});
    Profile p;
    p.ierr = c.ierr;
    p.xhor = c.x;
    p.suspended = c.suslen;
    p.bottom = c.botlen;
    // The depth of the seabed under node K: through the anchor (node 1),
    // rising towards the fairlead.
    const auto seabed = [&](int k) { return c.xn(3, 1) - std::tan(slope_rad) * (c.xn(1, 1) - c.xn(1, k)); };
    for (int k = 1; k <= c.nodes; ++k) p.below = std::max(p.below, c.xn(3, k) - seabed(k));
    p.stretched = p.suspended + p.bottom;
    p.stretches = LICON1_contact().stretches;
    p.first = LICON1_contact().first;
    bool resting = true;
    for (int k = 2; k <= c.nodes; ++k) {
        const float chord = std::hypot(c.xn(1, k) - c.xn(1, k - 1), c.xn(3, k) - c.xn(3, k - 1));
        p.longest = std::max(p.longest, chord);
        resting = resting && std::fabs(c.xn(3, k) - seabed(k)) < 0.05f;
        if (resting) p.first_nodes += chord;
    }
    return p;
}

// The configuration at the horizontal distance X (LICON1's distance mode,
// as the line data, the dynamics and the transients ask for it): its status
// and its in-plane fairlead tension.
struct AtDistance {
    int ierr = 0;
    float tension = 0.0f;
};
AtDistance at_distance(const LineDefinition& line, float X) {
    const lstest::ByDistance b = lstest::by_distance(line, X, 0, kFairlead);
    return {.ierr = b.ierr, .tension = b.ttop};
}

class RestingLine : public ::testing::TestWithParam<Case> {};

TEST_P(RestingLine, TableRisesAndNoPointLiesBelowTheSeabed) {
    const Case& c = GetParam();
    LineDefinition line = define(c);
    const Table t = tabulate(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    // The table in the model's store, as the system's initialisation leaves
    // it for the line data.
    lstest::store_table(1, c.anchor - kFairlead, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    const LineCurrent current = line.current;
    line = line_definition(1);
    line.current = current;
    int twice = 0;
    float unstretched = 0.0f;
    for (const Seg& s : c.segs) unstretched += s.length;
    for (std::size_t i = 0; i < kPoints; ++i) {
        if (i > 0) {
            EXPECT_LT(t.xl[i - 1], t.xl[i]) << "point " << i + 1;
            EXPECT_LT(t.te[i - 1], t.te[i]) << "point " << i + 1;
        }
        const float inplane = std::hypot(t.tx[i], t.tz[i]);
        const Profile p = profile(line, c.slope_deg * 0.017453293f, inplane);
        ASSERT_GE(p.ierr, 0) << "point " << i + 1;
        // Near the slack end of a line hanging almost straight down the span
        // moves by decimetres per newton of tension, and the configurations
        // that shots from other start angles find at one tension (each to
        // its end's depth within a centimetre) spread by some centimetres:
        // a thousandth of the span there.
        EXPECT_NEAR(p.xhor, t.xl[i], std::max(0.05f, 1.0e-3f * t.xl[i])) << "point " << i + 1;
        EXPECT_LT(p.below, 0.3f) << "point " << i + 1 << " at " << t.xl[i] << " m";
        // Suspended and on the bottom make the whole (stretched) line.
        EXPECT_NEAR(t.su[i], p.suspended, 0.05f) << "point " << i + 1;
        EXPECT_GT(p.stretched, unstretched) << "point " << i + 1;
        EXPECT_LT(p.stretched, 1.01f * unstretched) << "point " << i + 1;
        // The anchor's stretch of a line resting more than once is the part
        // of the length on the bottom that lies on the seabed from the
        // anchor, not all of it.
        // The same configuration asked for by its distance.
        const AtDistance d = c.by_distance ? at_distance(line, t.xl[i]) : AtDistance{-1, 0.0f};
        if (c.by_distance) {
            EXPECT_GE(d.ierr, 0) << "point " << i + 1 << " at " << t.xl[i] << " m: no configuration by distance";
        }
        if (d.ierr >= 0) {
            EXPECT_NEAR(d.tension, inplane, 5e-3f * inplane) << "point " << i + 1 << " by distance";
        }
        if (p.stretches > 1) {
            ++twice;
            EXPECT_LE(p.first, p.bottom) << "point " << i + 1;
            EXPECT_NEAR(p.first, p.first_nodes, 1.05f * p.longest) << "point " << i + 1;
        }
    }
    EXPECT_EQ(twice > 0, c.rests_twice) << twice << " points rest more than once";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RestingLine,
    ::testing::Values(
        // A strong buoy at the chain-wire joint, current along the line
        // towards the fairlead and towards the anchor.
        Case{"current_towards_fairlead", {chain(150, 6), wire(900, 30, 1), chain(100, 5)}, {300.0e3f}, 0.0f, 0.0f,
             300.0f, -1.0f, 0.0f},
        // Towards the anchor on a falling seabed: at the slack end the wire
        // rests in its dip before the buoy, the anchor's stretch gone.
        Case{"current_towards_anchor_on_slope", {chain(150, 6), wire(900, 30, 1), chain(100, 5)}, {300.0e3f}, -5.0f,
             1.0f, 300.0f, 1.0f, 0.0f, true},
        // A strong buoy at the joint on a flat seabed with a current across
        // the line: its slack third rests twice, also found by distance.
        Case{"current_across_flat", {chain(150, 6), wire(900, 30, 1), chain(100, 5)}, {300.0e3f}, 0.0f, 1.0f, 300.0f,
             0.0f, 1.0f},
        // A very strong buoy mid-wire in deep water on a falling seabed:
        // the estimate of the slack end (the hanging weight less the lift)
        // lies far below the tension of any configuration.
        Case{"deep_water_strong_mid_wire", {chain(150, 6), wire(450, 15), wire(450, 15, 1), chain(100, 5)},
             {600.0e3f}, -5.0f, 0.0f, 1000.0f, 0.0f, 0.0f, false},
        // Two buoys: the line rests on the seabed before each of them.
        Case{"two_buoys", {chain(100, 4), wire(700, 20, 1), wire(700, 20, 2), chain(100, 5)}, {200.0e3f, 200.0e3f},
             2.0f, 1.0f, 300.0f, 0.0f, 0.0f, true},
        // A clump weight at the bottom of the dip before a buoy.
        Case{"clump_in_the_dip", {chain(200, 8), wire(400, 12, 1), wire(400, 12, 2), chain(100, 5)},
             {300.0e3f, -60.0e3f}, 0.0f, 0.0f, 300.0f, 0.0f, 0.0f, true}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The rows of a line that rests in a dip are configurations of the line:
// the element method, asked for the same distances, gives the same
// in-plane tension.
TEST(RestingLineCurrent, RowsRestingInTheDipAreTheElementMethodsToo) {
    Case c{"towards_anchor", {chain(150, 6), wire(900, 30, 1), chain(100, 5)}, {300.0e3f}, -5.0f, 1.0f, 300.0f, 1.0f};
    const LineDefinition line = define(c);
    const Table t = tabulate(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    lstest::define_characteristic(1, 1, c.segs, 1, c.friction, c.slope_deg * 0.017453293f, 3, kPoints, 1, kFairlead,
                                  c.anchor, 3.0e6f);
    LineDefinition fem = line_definition(1);
    fem.current = line.current;
    int compared = 0;
    for (std::size_t i = 0; i < kPoints; ++i) {
        const float inplane = std::hypot(t.tx[i], t.tz[i]);
        if (profile(line, c.slope_deg * 0.017453293f, inplane).stretches < 2) continue;
        const lstest::ByDistance d = lstest::by_distance(fem, t.xl[i], 0, kFairlead);
        ASSERT_EQ(d.ierr, 0) << "point " << i + 1;
        EXPECT_NEAR(d.in_plane(), inplane, 5e-3f * inplane) << "point " << i + 1 << " at " << t.xl[i] << " m";
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// The element loads give no drag in the line's plane for a current across
// it: the in-plane columns of the table equal those without current.  Each
// table starts at the end of its line's configurations, where the line
// hangs from its fairlead with almost no horizontal force and the ends found
// with and without the current differ within the search's steps; the two
// tables compared start from the same minimum, the larger of those ends.
TEST(RestingLineCurrent, CurrentAcrossTheLineLeavesItsPlaneAlone) {
    Case c{"across", {chain(150, 6), wire(900, 30, 1), chain(100, 5)}, {300.0e3f}, -5.0f, 0.0f};
    const LineDefinition still_line = define(c);
    c.v_normal = 1.0f;
    const LineDefinition across_line = define(c);
    const Table own_still = tabulate(still_line), own_across = tabulate(across_line);
    ASSERT_GE(own_still.istat, 0) << own_still.printed;
    ASSERT_GE(own_across.istat, 0) << own_across.printed;
    EXPECT_NEAR(std::hypot(own_across.tx[0], own_across.tz[0]), own_still.te[0], 5e-3f * own_still.te[0]);
    const float start = std::max(own_still.te[0], std::hypot(own_across.tx[0], own_across.tz[0]));
    const Table still = tabulate(still_line, 1.0e-3f * start), across = tabulate(across_line, 1.0e-3f * start);
    ASSERT_GE(still.istat, 0) << still.printed;
    ASSERT_GE(across.istat, 0) << across.printed;
    for (std::size_t i = 0; i < kPoints; ++i) {
        EXPECT_NEAR(across.xl[i] / still.xl[i], 1.0f, 5e-3f) << "point " << i + 1;
        EXPECT_NEAR(across.tx[i] / still.tx[i], 1.0f, 5e-3f) << "point " << i + 1;
        EXPECT_NEAR(across.tz[i] / still.tz[i], 1.0f, 5e-3f) << "point " << i + 1;
        EXPECT_NEAR(across.su[i] / still.su[i], 1.0f, 5e-3f) << "point " << i + 1;
        EXPECT_NEAR(across.ta[i] / still.ta[i], 1.0f, 5e-3f) << "point " << i + 1;
        EXPECT_GT(std::fabs(across.ty[i]), 0.0f) << "point " << i + 1;
    }
}

}  // namespace

}  // namespace seabed_contacts_test
