// The vertical spring of a buoy whose lift changes with depth, checked by
// the heave natural frequency of the buoy held by a short vertical line: the
// assembled stiffness and mass of its node against a mass on springs by
// hand.  A buoy that gains lift as it is pushed deeper is pushed back (its
// spring adds to the line's); one that loses lift is pushed on (its spring
// takes from the line's).  A constant lift adds no spring at all.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "line_fixture.hpp"

namespace {

/// The assembled entry (P, Q) of the skyline matrix S of model M (equation
/// numbers).
double entry(const fdlines::FdModel& m, const plat::Array1<double>& s, int p, int q) {
    if (p > q) std::swap(p, q);
    const int h = m.MSKY(q) - (q == 1 ? 0 : m.MSKY(q - 1));
    return p < q - h + 1 ? 0.0 : s(m.MSKY(q) - (q - p));
}

/// A vertical line of two 20 m segments from an anchor at 100 m depth to a
/// fairlead at 60 m, of one element each, with axial stiffness EA, static
/// tension 100 N and a nearly weightless thin section, and a buoy of 1000 kg
/// (vertical added-mass factor 1) at the joint, 80 m deep, whose lift rises
/// from F0 by SLOPE newtons per metre of depth.
fdtest::Line buoy_on_a_short_line(float ea, float slope) {
    fdtest::Line l;
    const float dia = 0.01f;
    const fdtest::Seg s{20.0f, dia, ea / (0.7853982f * dia * dia), 0.1f, 0.85f, 0.0f, 0.0f, 1};
    l.segs = {s, s};
    l.xanc = 0.0f;
    l.danc = 100.0f;
    l.xfair = 0.0f;
    l.dfair = 60.0f;
    l.tension = 100.0f;
    l.watdep = 100.0f;
    l.freq = {0.5f, 1.0f};
    l.buoy_seg = 2;
    l.buoy_nfz = 2;
    const float f0 = 5.0e5f;
    l.buoy = {70.0f, 90.0f, f0 - 10.0f * slope, f0 + 10.0f * slope, 0.0f, 0.0f, 1000.0f, 0.0f, 1.0f};
    return l;
}

/// The heave natural frequency of the buoy's node in the assembled model
/// (rad/s): its only free vertical degree of freedom.
double heave_frequency(const fdlines::FdModel& m) {
    const int eq = m.MDOFEQ(m.MPNDOF(2) + 2);  // node 2, vertical freedom
    EXPECT_GT(eq, 0);
    const double k = entry(m, m.sysk, eq, eq), mass = entry(m, m.sysm, eq, eq);
    return k > 0.0 && mass > 0.0 ? std::sqrt(k / mass) : -1.0;
}

TEST(BuoySpring, HeaveFrequencyOfABuoyOnAShortLineIsTheMassOnSpringsByHand) {
    struct Case {
        const char* what;
        float ea, slope;  // N; N/m of net upward force per metre of depth
    };
    const Case cases[] = {
        {"gains lift going down, soft line", 100.0f, 2.0e4f},
        {"gains lift going down, stiffer line", 4.0e5f, 2.0e4f},
        {"loses lift going down, stiff line", 1.0e6f, -2.0e4f},
        {"constant lift", 4.0e5f, 0.0f},
    };
    for (const Case& c : cases) {
        fdlines::FdModel m;
        ASSERT_EQ(fdtest::build(buoy_on_a_short_line(c.ea, c.slope), m), 0) << c.what;
        // By hand: two elastic bars of 20 m (stiffness (EA + T) / l each, the
        // tension's share a few parts in a thousand at most) and the buoy's
        // restoring spring, against the buoy's mass with its added mass; the
        // thin line's own mass is a few kilograms.
        const double k = 2.0 * (c.ea + 100.0) / 20.0 + c.slope;
        const double mass = 1000.0 * (1.0 + 1.0);
        const double want = std::sqrt(k / mass);
        EXPECT_NEAR(heave_frequency(m) / want, 1.0, 2e-3) << c.what << ": " << heave_frequency(m) << " / " << want;
    }
}

}  // namespace
