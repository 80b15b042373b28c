// The geometry of the distance calculations and the three calculations,
// against closed forms (parallel, crossing and skew segments, a point on a
// line) and against a brute-force search of the shortest distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "presentation/distca.hpp"
#include "presentation/distgeo.hpp"

namespace {

using namespace presentation;
using frame::Vec3;

float dist(const Vec3& a, const Vec3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

TEST(PlaneGeometry, Cases) {
    float a = 9, b = 9, h = 9;
    int ierr = 5;
    LINFUN({1, 2, 0}, {4, 6, 5}, a, b, h, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(a, 4.0f);
    EXPECT_EQ(b, -3.0f);
    EXPECT_EQ(h, -2.0f);
    LINFUN({1, 2, 0}, {1, 2, 7}, a, b, h, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(a, 4.0f);  // unchanged
    EXPECT_TRUE(ONLIN(4, -3, -2, {4, 6, 100}));
    EXPECT_FALSE(ONLIN(4, -3, -2, {4, 6.001f, 0}));
    EXPECT_FALSE(PARAL({1, 2}, {2, 4.01f}));
    EXPECT_TRUE(PARAL({1, 2}, {2, 4}));
    Pair x{};
    SOTLEQ({1, 1}, {1, -1}, {2, 0}, x);
    EXPECT_FLOAT_EQ(x[0], 1.0f);
    EXPECT_FLOAT_EQ(x[1], 1.0f);
    EXPECT_TRUE(COLIN({1, 2}, {1, 2}, {3, 6}));
    EXPECT_FALSE(COLIN({1, 2}, {1, 2}, {3, 0}));
    EXPECT_TRUE(COLIN({1, 2}, {2, 4}, {0, 0}));
    EXPECT_TRUE(ONELXY({0, 0, 0}, {10, 0, 50}, {10, 0, -3}));
    EXPECT_FALSE(ONELXY({0, 0, 0}, {10, 0, 50}, {10.01f, 0, 0}));
    EXPECT_FLOAT_EQ(HDIS2P({0, 0, 5}, {3, 4, -7}), 5.0f);
}

TEST(PlaneGeometry, Verdis) {
    float z1 = 0, z2 = 0, d = 0;
    VERDIS({0, 0, 0}, {10, 0, 10}, {5, -5, 20}, {5, 5, 0}, {5, 0, 0}, z1, z2, d);
    EXPECT_FLOAT_EQ(z1, 5.0f);
    EXPECT_FLOAT_EQ(z2, 10.0f);
    EXPECT_FLOAT_EQ(d, 5.0f);
    // A vertical second element gives the height of its end nearer to Z1.
    VERDIS({0, 0, 0}, {10, 0, 10}, {5, 0, 2}, {5, 0, 9}, {5, 0, 0}, z1, z2, d);
    EXPECT_FLOAT_EQ(z2, 2.0f);
    EXPECT_FLOAT_EQ(d, 3.0f);
    // A vertical first element sets nothing.
    z1 = z2 = d = -42;
    VERDIS({5, 0, 0}, {5, 0, 10}, {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, z1, z2, d);
    EXPECT_EQ(z1, -42.0f);
    EXPECT_EQ(d, -42.0f);
}

struct SegCase {
    const char* name;
    Vec3 a0, a1, b0, b1;
    float d;
};

TEST(Dis2el, ClosedForms) {
    const std::vector<SegCase> cases = {
        {"crossing horizontal at heights 0 and 3", {-5, 0, 0}, {5, 0, 0}, {0, -5, 3}, {0, 5, 3}, 3.0f},
        {"skew: perpendicular lines 4 apart", {0, 0, 0}, {10, 0, 0}, {3, -2, 4}, {3, 2, 4}, 4.0f},
        {"skew, feet beyond an end: end point to line", {0, 0, 0}, {10, 0, 0}, {13, -2, 4}, {13, 2, 4}, 5.0f},
        {"parallel overlapping 2 apart", {0, 0, 0}, {10, 0, 0}, {2, 2, 0}, {8, 2, 0}, 2.0f},
        {"collinear with a gap of 3", {0, 0, 0}, {10, 0, 0}, {13, 0, 0}, {20, 0, 0}, 3.0f},
        {"parallel, no overlap: end to end", {0, 0, 0}, {10, 0, 0}, {13, 4, 0}, {20, 4, 0}, 5.0f},
        {"touching at a point", {0, 0, 0}, {10, 10, 10}, {10, 10, 10}, {20, 0, 5}, 0.0f},
    };
    for (const auto& c : cases) {
        float d = -1;
        Vec3 pa{}, pb{};
        DIS2EL(c.a0, c.a1, c.b0, c.b1, d, pa, pb);
        EXPECT_NEAR(d, c.d, 1e-4f) << c.name;
        EXPECT_NEAR(dist(pa, pb), c.d, 1e-4f) << c.name;
        // The end points lie on their own elements.
        EXPECT_NEAR(dist(c.a0, pa) + dist(pa, c.a1), dist(c.a0, c.a1), 1e-3f) << c.name;
        EXPECT_NEAR(dist(c.b0, pb) + dist(pb, c.b1), dist(c.b0, c.b1), 1e-3f) << c.name;
    }
}

TEST(Dis2el, AgreesWithABruteForceSearch) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-50.0f, 50.0f);
    for (int rep = 0; rep < 200; ++rep) {
        const Vec3 a0{u(rng), u(rng), u(rng)}, a1{u(rng), u(rng), u(rng)};
        const Vec3 b0{u(rng), u(rng), u(rng)}, b1{u(rng), u(rng), u(rng)};
        float d = 0;
        Vec3 pa{}, pb{};
        DIS2EL(a0, a1, b0, b1, d, pa, pb);
        // For each point of A on a fine grid, the nearest point of B in
        // closed form (the projection clamped to B).
        float best = 1e30f;
        const int n = 20000;
        const Vec3 e{b1[0] - b0[0], b1[1] - b0[1], b1[2] - b0[2]};
        const float ee = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
        for (int i = 0; i <= n; ++i) {
            const Vec3 q = lerp(a0, a1, static_cast<float>(i) / n);
            float t = ((q[0] - b0[0]) * e[0] + (q[1] - b0[1]) * e[1] + (q[2] - b0[2]) * e[2]) / ee;
            t = std::clamp(t, 0.0f, 1.0f);
            best = std::min(best, dist(q, lerp(b0, b1, t)));
        }
        EXPECT_LE(d, best + 1e-3f * (1.0f + best)) << rep;
        EXPECT_GE(d, best - 0.01f - 1e-4f * best) << rep;
        EXPECT_NEAR(dist(pa, pb), d, 1e-3f * (1.0f + d)) << rep;
    }
}

TEST(Ditola, CornerAndEnds) {
    float d = 0;
    Vec3 f{};
    int ishift = 7, iflag = 7;
    // P to the left of a straight run along x: the next element holds the foot.
    DITOLA({5, 3, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1, d, f, ishift, iflag);
    EXPECT_FLOAT_EQ(d, 3.0f);
    EXPECT_EQ(ishift, 0);
    EXPECT_EQ(iflag, 0);
    EXPECT_FLOAT_EQ(f[0], 5.0f);
    // Beyond the first end of a single element: IFLAG 1.
    DITOLA({-5, 3, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1, d, f, ishift, iflag);
    EXPECT_EQ(iflag, 1);
    EXPECT_EQ(d, 10000.0f);
    // Beyond the last end: IFLAG 2.
    DITOLA({15, 3, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, -1, d, f, ishift, iflag);
    EXPECT_EQ(iflag, 2);
    // Outside a left turn at (10, 0): the distance to the corner, signed by the turn.
    ishift = 7;
    DITOLA({13, -4, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 0, d, f, ishift, iflag);
    EXPECT_EQ(iflag, 0);
    EXPECT_FLOAT_EQ(d, -5.0f);
    EXPECT_EQ(f, (Vec3{10, 0, 0}));
    EXPECT_EQ(ishift, 7);
    // On the previous element (to the right: negative).
    DITOLA({4, -2, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 0, d, f, ishift, iflag);
    EXPECT_FLOAT_EQ(d, -2.0f);
    EXPECT_EQ(ishift, -1);
}

std::vector<float> store(std::initializer_list<Vec3> pts) {
    std::vector<float> p;
    for (const auto& v : pts) p.insert(p.end(), v.begin(), v.end());
    return p;
}

TEST(Distances, AbsoluteVerticalAndHorizontal) {
    // Curve 1 along x at height -100 (nodes 11..13), curve 2 along y at -95 (nodes 5..7).
    const auto p = store({{-50, 0, -100}, {0, 0, -100}, {50, 0, -100}, {20, -30, -95}, {20, 10, -95}, {20, 40, -95}});
    DistResult r;
    DIST2L(p, 11, 5, 3, 3, r);
    EXPECT_NEAR(r.dmin, 5.0f, 1e-4f);
    EXPECT_EQ(r.iel1, 12);
    EXPECT_EQ(r.iel2, 5);
    VDIS2L(p, 11, 5, 3, 3, r);
    EXPECT_NEAR(r.dmin, 5.0f, 1e-4f);
    EXPECT_EQ(r.pt1[0], r.pt2[0]);
    EXPECT_EQ(r.pt1[1], r.pt2[1]);
    EXPECT_NEAR(r.pt1[0], 20.0f, 1e-4f);
    EXPECT_NEAR(r.pt1[2], -100.0f, 1e-4f);
    EXPECT_NEAR(r.pt2[2], -95.0f, 1e-4f);
    EXPECT_EQ(r.iel1, 12);
    EXPECT_EQ(r.iel2, 5);
    // Projections that do not meet: -1.
    const auto q = store({{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}});
    VDIS2L(q, 1, 1, 2, 2, r);
    EXPECT_EQ(r.dmin, -1.0f);
    // A point on a line: distance 0 in both calculations.
    const auto o = store({{5, 0, 0}, {5, 0, -20}, {0, 0, 0}, {10, 0, 0}});
    DIST2L(o, 1, 1, 2, 2, r);
    EXPECT_NEAR(r.dmin, 0.0f, 1e-5f);
    VDIS2L(o, 1, 1, 2, 2, r);
    EXPECT_NEAR(r.dmin, 0.0f, 1e-5f);
    // Fewer than two points on a curve: no pair.
    DIST2L(o, 1, 1, 1, 2, r);
    EXPECT_FLOAT_EQ(r.dmin, 999999.9f);
    // The horizontal distance from (5, 3) to a polyline along x.
    const auto h = store({{5, 3, 0}, {0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}});
    int iflag = 9;
    HDISPC(h, 1, 1, 4, r, iflag);
    EXPECT_EQ(iflag, 0);
    EXPECT_NEAR(std::fabs(r.dmin), 3.0f, 1e-5f);
    EXPECT_NEAR(r.pt2[0], 5.0f, 1e-5f);
    EXPECT_NEAR(r.pt2[1], 0.0f, 1e-5f);
}

}  // namespace
