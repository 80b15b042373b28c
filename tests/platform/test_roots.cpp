// Roots of a function of one variable that may have no value at some points:
// the Illinois regula falsi closing a bracket, and the bracket sought from a
// start point, against roots known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "roots.hpp"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A cube root, where a plain regula falsi stalls at one end: the Illinois
// rule closes the bracket from both sides, in far fewer points than
// bisection needs.
TEST(Roots, TheBracketIsClosedFromBothSides) {
    int calls = 0;
    const plat::roots::Function f = [&](float x) {
        ++calls;
        return x * x * x - 2.0f;
    };
    float p = 0.0f;
    ASSERT_TRUE(plat::roots::close_bracket(f, 0.0f, f(0.0f), 2.0f, f(2.0f), 1.0e-6f, 1.0e-7f, p));
    EXPECT_NEAR(p, std::cbrt(2.0f), 1.0e-6f);
    EXPECT_LT(calls, 2 + 16);
    // An end already within the tolerance is the root, without a point more.
    calls = 0;
    ASSERT_TRUE(plat::roots::close_bracket(f, 0.0f, -2.0f, std::cbrt(2.0f), 0.0f, 1.0e-6f, 1.0e-7f, p));
    EXPECT_EQ(p, std::cbrt(2.0f));
    EXPECT_EQ(calls, 0);
}

// A steep function whose root lies between two neighbouring floats, where
// neither comes within the tolerance nor can the bracket narrow below the
// spacing of the numbers: the root is the neighbour nearer to it, and the
// last point evaluated is that one.  A jump between the two (no root at
// all, only a change of sign) is taken too: the caller judges the value.
TEST(Roots, ABracketClosedToNeighbouringNumbersGivesTheNearerOne) {
    const double root = 2.7674793;  // between two floats near 2.77
    float last = 0.0f;
    const plat::roots::Function f = [&](float x) {
        last = x;
        return static_cast<float>(3.0e6 * (static_cast<double>(x) - root));
    };
    const float near = static_cast<float>(root);
    const float below = static_cast<double>(near) < root ? near : std::nextafter(near, 0.0f);
    const float above = std::nextafter(below, 3.0f);
    ASSERT_LT(static_cast<double>(below), root);
    ASSERT_GT(static_cast<double>(above), root);
    ASSERT_GT(std::fabs(f(below)), 1.0e-3f);
    ASSERT_GT(std::fabs(f(above)), 1.0e-3f);
    float p = 0.0f;
    ASSERT_TRUE(plat::roots::close_bracket(f, 2.0f, f(2.0f), 3.0f, f(3.0f), 1.0e-4f, 1.0e-7f, p));
    const float nearer = std::fabs(f(below)) <= std::fabs(f(above)) ? below : above;
    EXPECT_EQ(p, nearer);
    ASSERT_TRUE(plat::roots::close_bracket(f, 2.0f, f(2.0f), 3.0f, f(3.0f), 1.0e-4f, 1.0e-7f, p));
    EXPECT_EQ(last, p);
    // A jump (a change of sign without a root) closes the same way.
    const plat::roots::Function none = [](float x) { return x < 2.5f ? -1.0f : 1.0f; };
    EXPECT_TRUE(plat::roots::close_bracket(none, 2.0f, -1.0f, 3.0f, 1.0f, 1.0e-4f, 1.0e-7f, p));
    EXPECT_NEAR(p, 2.5f, 1.0e-6f);
}

// Points without a value: a trial among them is replaced by the midpoint of
// the bracket; a bracket whose middle has none fails.
TEST(Roots, PointsWithoutAValue) {
    const plat::roots::Function gap = [](float x) { return x > 0.2f && x < 0.3f ? kNaN : x - 0.6f; };
    float p = 0.0f;
    ASSERT_TRUE(plat::roots::close_bracket(gap, 0.0f, -0.6f, 1.0f, 0.4f, 1.0e-6f, 1.0e-7f, p));
    EXPECT_NEAR(p, 0.6f, 1.0e-6f);
    const plat::roots::Function hole = [](float x) { return x > 0.1f && x < 0.9f ? kNaN : x - 0.5f; };
    EXPECT_FALSE(plat::roots::close_bracket(hole, 0.0f, -0.5f, 1.0f, 0.5f, 1.0e-6f, 1.0e-7f, p));
}

// From a start, the bracket is sought outward; where the function has no
// value on the way, the edge of its values is closed in on, so a root just
// before that edge is found.
TEST(Roots, TheBracketIsSoughtFromTheStart) {
    const plat::roots::Function f = [](float x) { return std::cos(x); };
    float p = 0.0f;
    ASSERT_TRUE(plat::roots::find_root(f, 0.0f, 3.0f, 0.2f, f(0.2f), 1.0e-6f, 1.0e-7f, p));
    EXPECT_NEAR(p, 1.5707964f, 1.0e-5f);
    const plat::roots::Function edge = [](float x) { return x > 1.0f ? kNaN : x - 0.995f; };
    ASSERT_TRUE(plat::roots::find_root(edge, 0.0f, 2.0f, 0.5f, edge(0.5f), 1.0e-6f, 1.0e-7f, p));
    EXPECT_NEAR(p, 0.995f, 1.0e-5f);
    const plat::roots::Function none = [](float x) { return x * x + 1.0f; };
    EXPECT_FALSE(plat::roots::find_root(none, -1.0f, 1.0f, 0.5f, none(0.5f), 1.0e-6f, 1.0e-7f, p));
}

// A stretch without values on the way out (a buoy lying on the seabed for a
// while, as a stretch of the line lengthens) hides nothing beyond it: the
// root past the gap is found and closed from the values after the gap,
// while a change of sign only across a gap is a jump, not a root.
TEST(Roots, TheBracketIsSoughtPastAGap) {
    const float lo = 0.0f, hi = 384.4f;
    // The scan's eighth step, a range's eighth, falls into the gap.
    const plat::roots::Function f = [](float x) {
        return (x > 47.0f && x < 50.0f) || x > 380.0f ? kNaN : 0.01f * (230.0f - x);
    };
    float p = 0.0f;
    ASSERT_TRUE(plat::roots::find_root(f, lo, hi, 0.0f, f(0.0f), 1.0e-5f, 1.0e-6f, p));
    EXPECT_NEAR(p, 230.0f, 1.0e-2f);
    const plat::roots::Function jump = [](float x) {
        return x > 47.0f && x < 50.0f ? kNaN : (x < 48.0f ? 1.0f : -1.0f);
    };
    EXPECT_FALSE(plat::roots::find_root(jump, lo, hi, 0.0f, jump(0.0f), 1.0e-5f, 1.0e-6f, p));
}

// Not probing again a gap an earlier halving closed in through (for a
// function whose gaps are whole intervals) changes nothing but the points
// evaluated: the same outcome, the same root, the last point evaluated the
// same (the caller's state is that of it), and the points evaluated a
// subsequence of those evaluated probing each.  The search past a gap that
// finds nothing beyond it then spends fewer points.
TEST(Roots, AGapBetweenTwoPointsWithoutAValueIsNotProbedAgain) {
    struct Case {
        const char* what;
        plat::roots::Function f;
        float lo, hi, p0;
        bool found;
        bool passes_gaps;  // the scan past gaps meets points without a value
    };
    const Case cases[] = {
        {"no root before the edge of the values", [](float x) { return x > 0.3f ? kNaN : 1.0f + x; }, 0.0f, 1.0f,
         0.1f, false, true},
        {"none before edges on both sides",
         [](float x) { return x < -0.45f || x > 0.3f ? kNaN : 2.0f + x; }, -1.0f, 1.0f, 0.0f, false, true},
        {"a root past a gap", [](float x) {
             return (x > 47.0f && x < 50.0f) || x > 380.0f ? kNaN : 0.01f * (230.0f - x);
         }, 0.0f, 384.4f, 0.0f, true, false},
        {"a root just before the edge", [](float x) { return x > 1.0f ? kNaN : x - 0.995f; }, 0.0f, 2.0f, 0.5f,
         true, false},
        // Past the first gap (0.1 to 0.52) the halvings from 0.25 and 0.5
        // find no value; the one from the range's end finds the island at
        // its first midpoint, beyond what they closed in through.
        {"a root on an island of values past a gap", [](float x) {
             return x <= 0.1f ? 1.0f : (x >= 0.52f && x <= 0.6f ? 0.58f - x : kNaN);
         }, 0.0f, 1.0f, 0.0f, true, true},
        {"a jump across a gap", [](float x) {
             return x > 47.0f && x < 50.0f ? kNaN : (x < 48.0f ? 1.0f : -1.0f);
         }, 0.0f, 384.4f, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> probed, held;
        const plat::roots::Function fp = [&](float x) {
            probed.push_back(x);
            return c.f(x);
        };
        const plat::roots::Function fh = [&](float x) {
            held.push_back(x);
            return c.f(x);
        };
        float pp = 0.0f, ph = 0.0f;
        const bool found_p = plat::roots::find_root(fp, c.lo, c.hi, c.p0, c.f(c.p0), 1.0e-6f, 1.0e-7f, pp);
        const bool found_h = plat::roots::find_root(fh, c.lo, c.hi, c.p0, c.f(c.p0), 1.0e-6f, 1.0e-7f, ph,
                                                    plat::roots::Gaps::hold_none);
        EXPECT_EQ(found_p, c.found);
        ASSERT_EQ(found_h, found_p);
        if (found_p) {
            EXPECT_EQ(ph, pp);
        }
        ASSERT_FALSE(held.empty());
        EXPECT_EQ(held.back(), probed.back());
        std::size_t k = 0;
        for (const float x : probed)
            if (k < held.size() && x == held[k]) ++k;
        EXPECT_EQ(k, held.size()) << "a point evaluated that probing each does not evaluate";
        if (c.passes_gaps)
            EXPECT_LT(held.size(), probed.size());
        else
            EXPECT_EQ(held, probed);
    }
}

}  // namespace
