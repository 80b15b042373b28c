// Lines with a buoy at a segment joint, weak and strong, near the seabed and
// in mid-water: their catenary characteristics rise strictly, and every point
// of a table is the equilibrium that an elastic catenary with point loads,
// written here from the physics alone, gives at the same span.
//
// A strong buoy lifts more than the line below it weighs; the line above it
// then turns down again and, at the slack end of the table, rests on the
// seabed a second time before it rises to the fairlead.  The tables start
// there: the buoy floats up from the seabed, it never lies on it, and no
// part of the line passes below the seabed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "indep_catenary_flat.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "platform/fio.hpp"
#include "tests/support/scripted_port.hpp"

namespace buoyed_catenary_test {

using namespace linestatics;
using model::MOORSYS;
using lstest::Seg;

namespace {

constexpr int kPoints = 30;
constexpr float kFairlead = 15.0f, kAnchor = 300.0f;

struct Table {
    std::array<float, kPoints> xl{}, te{}, tx{}, ty{}, tz{}, su{}, ta{}, aux{};
    int istat = 0;
    std::string printed;
};

// The catenary characteristic of line 1 by LICHA1 with its estimated range.
Table tabulate() {
    Table t;
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    LICHA1(line_definition(1), 0.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, units, user,
           t.istat);
    EXPECT_EQ(plat::fio::flush(6), 0);
    t.printed = testing::internal::GetCapturedStdout();
    return t;
}

// Studless chain of 84 mm and spiral strand wire of 88 mm, as a spread
// mooring has them (weights in water, N/m; axial stiffness, N).
Seg chain(float length, int nel) {
    Seg s;
    s.length = length;
    s.dia = 0.084f;
    s.ea = 6.03e8f;
    s.uwiw = 1200.0f;
    s.watfac = 0.87f;
    s.nel = nel;
    return s;
}
Seg wire(float length, int nel) {
    Seg s;
    s.length = length;
    s.dia = 0.088f;
    s.ea = 6.5e8f;
    s.uwiw = 330.0f;
    s.watfac = 0.82f;
    s.nel = nel;
    return s;
}

struct BuoyedLine {
    const char* name;
    std::vector<Seg> segs;  // from the anchor up
    int buoyed;             // the segment whose lower end carries the buoy
    float lift;             // its net upward force, N
    float tmax;             // N
};

void PrintTo(const BuoyedLine& c, std::ostream* os) { *os << c.name; }

// The same line for the solver written here: its segments from the anchor
// up with the buoy's constant lift at the lower end of its segment.
std::vector<indep::Piece> pieces(const BuoyedLine& c) {
    std::vector<indep::Piece> p;
    for (std::size_t k = 0; k < c.segs.size(); ++k) {
        const int is = static_cast<int>(k) + 1;
        indep::Piece q{MOORSYS.sleng(is), MOORSYS.uwiw(is), lstest::seg_ea(is), nullptr};
        if (is == c.buoyed) {
            const double f = c.lift;
            q.lift = [f](double) { return f; };
        }
        p.push_back(q);
    }
    return p;
}

// Whether the flat solver can describe the shape S: it lets the line rest
// on the seabed from the anchor and once more inside one piece (where a dip
// would pass below it), not on a second stretch reaching over a joint.
bool flat_form(const std::vector<indep::Piece>& p, const indep::Shape& s) {
    if (s.stretches.size() < 2) return true;
    if (s.stretches.size() > 2) return false;
    double end = 0.0;
    for (const indep::Piece& q : p) {
        const double start = end;
        end += q.length;
        if (s.stretches[1].s0 >= start && s.stretches[1].s1 <= end) return true;
    }
    return false;
}

class BuoyedCatenary : public ::testing::TestWithParam<BuoyedLine> {};

TEST_P(BuoyedCatenary, CharacteristicRisesAndIsTheEquilibriumWithPointLoads) {
    const BuoyedLine& c = GetParam();
    lstest::clear_model();
    std::vector<Seg> segs = c.segs;
    segs[static_cast<std::size_t>(c.buoyed - 1)].ibuoy = 1;
    lstest::define_characteristic(1, 1, segs, 1, 0.0f, 0.0f, 2, kPoints, 1, kFairlead, kAnchor, c.tmax);
    // Constant lift from the surface to below the seabed, drag 3.22 kN/(m/s)2.
    lstest::define_buoy(1, {0.0f, 400.0f}, {c.lift, c.lift}, 3220.0f);
    lstest::define_line(1, 1);
    const Table t = tabulate();
    ASSERT_GE(t.istat, 0) << t.printed;
    for (std::size_t i = 1; i < kPoints; ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "point " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "point " << i + 1;
    }
    const std::vector<indep::Piece> p = pieces(c);
    const double height = kAnchor - kFairlead;
    for (std::size_t i = 0; i < kPoints; ++i) {
        // The equilibrium at the table's span.
        const double x = t.xl[i];
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(p, {}, x, height, s)) << "point " << i + 1;
        // The buoy stays under water (above the surface the line would weigh
        // in air and the buoy lift nothing).
        EXPECT_LT(s.zjoint[static_cast<std::size_t>(c.buoyed - 1)], kAnchor) << "point " << i + 1;
        const double tension = s.tension();
        EXPECT_NEAR(t.te[i] / tension, 1.0, 5e-3) << "point " << i + 1 << " at " << x << " m: " << t.te[i] << " N";
        // The horizontal force to the same share of the tension (at the slack
        // end it is a few newtons of a hanging weight).
        EXPECT_NEAR(t.tx[i], s.h, 5e-3 * tension) << "point " << i + 1;
        EXPECT_GE(s.clearance, -1e-6) << "point " << i + 1;
        if (i % 6 != 0 || !flat_form(p, s)) continue;
        // The flat form it grew from, at the same horizontal force: the same
        // span and the same vertical force at the fairlead.
        indep::flat::Shape f;
        ASSERT_TRUE(indep::flat::solve(p, s.h, height, f)) << "point " << i + 1;
        EXPECT_NEAR(f.x, x, 1e-4) << "point " << i + 1;
        EXPECT_NEAR(f.vtop, s.v, 1e-6 * tension) << "point " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BuoyedCatenary,
    ::testing::Values(
        // Chain on the seabed, wire, chain to the fairlead; the buoy at the
        // chain/wire joint.
        BuoyedLine{"weak_at_seabed", {chain(700, 20), wire(950, 25), chain(150, 5)}, 2, 20.0e3f, 2.0e6f},
        BuoyedLine{"strong_at_seabed", {chain(700, 20), wire(950, 25), chain(150, 5)}, 2, 150.0e3f, 2.0e6f},
        BuoyedLine{"short_chain_strong_at_seabed", {chain(300, 10), wire(950, 25), chain(150, 5)}, 2, 150.0e3f,
                   2.0e6f},
        BuoyedLine{"very_strong_at_seabed", {chain(700, 20), wire(950, 25), chain(150, 5)}, 2, 300.0e3f, 2.0e6f},
        // The wire in two halves with the buoy at their joint, in mid-water.
        BuoyedLine{"weak_mid_water", {chain(500, 20), wire(500, 15), wire(500, 15), chain(300, 10)}, 3, 20.0e3f,
                   2.0e6f},
        BuoyedLine{"strong_mid_water", {chain(500, 20), wire(500, 15), wire(500, 15), chain(300, 10)}, 3, 150.0e3f,
                   2.0e6f},
        // The buoy at the joint of the wire and a heavy chain to the fairlead.
        BuoyedLine{"very_strong_mid_water", {chain(500, 20), wire(900, 30), chain(400, 10)}, 3, 300.0e3f, 2.0e6f}),
    [](const ::testing::TestParamInfo<BuoyedLine>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace buoyed_catenary_test
