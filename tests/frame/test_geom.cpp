// Angles, rotations, vector algebra, distances and intersections against
// their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "frame/geom.hpp"

namespace {
using frame::Vec2;
using frame::Vec3;

// The single-precision value next to pi. Cases with tolerance 0 compare with it exactly, so more
// or fewer digits that round to another float would break them.
constexpr float kPi = 3.1415927f;

// A tolerance of 0 asks for exact equality. Components are numbered from 1 in the message.
void expect_vec(const Vec3& got, const Vec3& want, float tol = 1e-5f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << "component " << i + 1;
}

// DIRANG(x, y) is measured from the positive y axis towards positive x and lies in 0 to 2 pi: (1,
// 1) gives pi/4 and (-1, 1) gives 2 pi - pi/4 = 1.75 pi. ARCTAN takes its arguments in the order
// of atan2, so (0, -1) gives pi. Both return 0 for a zero vector, and DIRANG also for components
// as small as 1e-21.
TEST(GeomTest, AngleExamples) {
    struct Case {
        const char* what;
        float got, want, tol;
    };
    // The limits differ between the reductions. ANG2PI turns 2 pi into 0, while PIPI swaps its
    // ends: pi gives -pi and -pi gives pi. complex_phase works in degrees and returns 0 whenever
    // the imaginary part is zero, even for (-1, 0), where the usual phase would be 180.
    const Case cases[] = {
        {"DIRANG(0, -1)", frame::DIRANG(0.0f, -1.0f), kPi, 0.0f},
        {"DIRANG(-1, 0)", frame::DIRANG(-1.0f, 0.0f), 1.5f * kPi, 1e-6f},
        {"DIRANG(0, 0)", frame::DIRANG(0.0f, 0.0f), 0.0f, 0.0f},
        {"DIRANG(1e-21, -1e-21)", frame::DIRANG(1e-21f, -1e-21f), 0.0f, 0.0f},
        {"DIRANG(1, 1)", frame::DIRANG(1.0f, 1.0f), 0.25f * kPi, 1e-6f},
        {"DIRANG(-1, 1)", frame::DIRANG(-1.0f, 1.0f), 1.75f * kPi, 1e-6f},
        {"ARCTAN(0, 0)", frame::ARCTAN(0.0f, 0.0f), 0.0f, 0.0f},
        {"ARCTAN(-1, -1)", frame::ARCTAN(-1.0f, -1.0f), -0.75f * kPi, 1e-6f},
        {"ARCTAN(0, -1)", frame::ARCTAN(0.0f, -1.0f), kPi, 0.0f},
        {"ANGPI(7)", frame::ANGPI(7.0f), 0.7168147f, 1e-6f},
        {"ANGPI(-4)", frame::ANGPI(-4.0f), 2.2831853f, 1e-6f},
        {"ANGPI(1)", frame::ANGPI(1.0f), 1.0f, 0.0f},
        {"ANGPI(-20)", frame::ANGPI(-20.0f), -20.0f + 3.0f * 6.2831855f, 1e-5f},
        {"ANG2PI(-1)", frame::ANG2PI(-1.0f), 5.2831853f, 1e-6f},
        {"ANG2PI(pi)", frame::ANG2PI(kPi), kPi, 0.0f},
        {"ANG2PI(2 pi)", frame::ANG2PI(6.2831855f), 0.0f, 0.0f},
        {"ANG2PI(-pi/2)", frame::ANG2PI(-0.5f * kPi), 1.5f * kPi, 1e-6f},
        {"ANG2PI(7)", frame::ANG2PI(7.0f), 0.7168147f, 1e-6f},
        {"PIPI(3pi/2)", frame::PIPI(1.5f * kPi), -0.5f * kPi, 1e-6f},
        {"PIPI(pi)", frame::PIPI(kPi), -kPi, 0.0f},
        {"PIPI(-pi)", frame::PIPI(-kPi), kPi, 0.0f},
        {"PIPI(0.5)", frame::PIPI(0.5f), 0.5f, 0.0f},
        {"PIPI(-7)", frame::PIPI(-7.0f), -7.0f + 6.2831855f, 1e-6f},
        {"PIPI(13)", frame::PIPI(13.0f), 13.0f - 2.0f * 6.2831855f, 1e-5f},
        {"DEGRAD(180)", frame::DEGRAD(180.0f), kPi, 1e-6f},
        {"DEGRAD(-90)", frame::DEGRAD(-90.0f), -0.5f * kPi, 1e-6f},
        {"complex_phase(-1, 0)", frame::complex_phase({-1.0f, 0.0f}), 0.0f, 0.0f},
        {"complex_phase(0, 1)", frame::complex_phase({0.0f, 1.0f}), 90.0f, 1e-4f},
        {"complex_phase(-1, -1)", frame::complex_phase({-1.0f, -1.0f}), -135.0f, 1e-4f},
        {"complex_phase(5, 1e-38)", frame::complex_phase({5.0f, 1e-38f}), 0.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, c.tol) << c.what;
}

TEST(GeomTest, ReducedAnglesStayInTheirRanges) {
    // The range covers more than six full turns on either side, so taking off a single 2 pi would
    // not be enough.
    for (float a = -40.0f; a <= 40.0f; a += 0.37f) {
        const float p = frame::ANGPI(a);
        EXPECT_GE(p, -kPi);
        EXPECT_LE(p, kPi);
        // The reduced angle may differ from a by whole turns alone, so the remainder of the
        // difference by 2 pi must be near 0. The tolerance allows for single precision, whose
        // values near 40 lie about 4e-6 apart.
        EXPECT_NEAR(std::remainder(static_cast<double>(p) - a, 2.0 * std::numbers::pi), 0.0, 1e-5) << a;
        const float q = frame::ANG2PI(a);
        EXPECT_GE(q, 0.0f);
        // The upper limit is exclusive here, whereas ANGPI and PIPI may return either end of their
        // range.
        EXPECT_LT(q, 6.2831855f);
        EXPECT_NEAR(std::remainder(static_cast<double>(q) - a, 2.0 * std::numbers::pi), 0.0, 1e-5) << a;
        const float r = frame::PIPI(a);
        EXPECT_GE(r, -kPi);
        EXPECT_LE(r, kPi);
        EXPECT_NEAR(std::remainder(static_cast<double>(r) - a, 2.0 * std::numbers::pi), 0.0, 1e-5) << a;
    }
}

TEST(GeomTest, HeadingRotations) {
    // ROTV2G turns a vector by +h and ROTG2V by -h; both pass the third component through
    // unchanged. A quarter turn takes (1, 0) to (0, 1), and the second call takes it back.
    expect_vec(frame::ROTV2G(Vec3{1, 0, 5}, 0.5f * kPi), {0, 1, 5});
    expect_vec(frame::ROTG2V(Vec3{0, 1, 5}, 0.5f * kPi), {1, 0, 5});
    const Vec2 g2 = frame::ROTV2G(Vec2{2, 1}, kPi);
    EXPECT_NEAR(g2[0], -2.0f, 1e-6f);
    EXPECT_NEAR(g2[1], -1.0f, 1e-6f);
    const float h = 0.7f, c = std::cos(h), s = std::sin(h);
    const Vec3 v{3.0f, -2.0f, 1.5f};
    // The turn is x c - y s and x s + y c. With x = 3 and y = -2 this gives 3c + 2s and 3s - 2c.
    expect_vec(frame::ROTV2G(v, h), {3 * c + 2 * s, 3 * s - 2 * c, 1.5f});
    expect_vec(frame::ROTG2V(v, h), {3 * c - 2 * s, -3 * s - 2 * c, 1.5f});
    expect_vec(frame::ROTG2V(frame::ROTV2G(v, h), h), v);
    const Vec2 back = frame::ROTG2V(frame::ROTV2G(Vec2{3.0f, -2.0f}, h), h);
    EXPECT_NEAR(back[0], 3.0f, 1e-5f);
    EXPECT_NEAR(back[1], -2.0f, 1e-5f);

    float xr = 0, yr = 0;
    frame::ROTATE(3.0f, -2.0f, h, xr, yr);  // components in turned axes: the global-to-vessel turn
    const Vec3 r = frame::ROTG2V(v, h);
    EXPECT_FLOAT_EQ(xr, r[0]);
    EXPECT_FLOAT_EQ(yr, r[1]);
    // The outputs are the same variables as the inputs, so ROTATE must use both old values before
    // it stores a new one. The second turn adds up to 2h, hence 3 cos 2h - 2 sin 2h.
    frame::ROTATE(xr, yr, h, xr, yr);  // in place
    EXPECT_NEAR(xr, 3 * std::cos(2 * h) - 2 * std::sin(2 * h), 1e-5f);

    float xg = 0, yg = 0;
    // TPXGL adds the offset (3, -2), turned by the heading as in ROTV2G, to the position (10, 20).
    frame::TPXGL(10.0f, 20.0f, h, 3.0f, -2.0f, xg, yg);
    const Vec3 off = frame::ROTV2G(v, h);
    EXPECT_FLOAT_EQ(xg, 10.0f + off[0]);
    EXPECT_FLOAT_EQ(yg, 20.0f + off[1]);
    frame::TPXGL(0.0f, 0.0f, 0.5f * kPi, 1.0f, 0.0f, xg, yg);
    EXPECT_NEAR(xg, 0.0f, 1e-6f);
    EXPECT_NEAR(yg, 1.0f, 1e-6f);
}

// Expands along the first row. Each entry becomes a double before it is multiplied, so the
// products add next to nothing to the single-precision error of the matrix.
double det3(const std::array<Vec3, 3>& m) {
    auto e = [&](int i, int j) { return static_cast<double>(m[i][j]); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

TEST(GeomTest, TiltMatrixIsAProperRotationAboutAHorizontalAxis) {
    // Both signs and exact zero are included, so the 49 pairs cover single tilts, combined ones
    // and no tilt at all.
    const float angles[] = {-0.6f, -0.2f, -0.01f, 0.0f, 0.003f, 0.15f, 0.45f};
    for (float roll : angles) {
        for (float pitch : angles) {
            const auto t = frame::tilt_matrix(roll, pitch);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // The dot product of rows i and j is 1 on the diagonal and 0 elsewhere, so the
                    // transpose is the inverse. ROTRP3 depends on this to undo TILTUV.
                    double d = 0.0;
                    for (int k = 0; k < 3; ++k) d += static_cast<double>(t[i][k]) * t[j][k];
                    EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 2e-6) << roll << " " << pitch;
                }
            // Orthonormal rows alone would also allow a mirror image, whose determinant is -1.
            EXPECT_NEAR(det3(t), 1.0, 2e-6);
            // The vertical goes to (b, -a, 1) / norm under T and to (-b, a, 1) / norm under T'.
            const float a = std::tan(roll), b = std::tan(pitch);
            const float n = std::sqrt(1.0f + a * a + b * b);
            // For roll 0.45 and no pitch, a = 0.483 and n = 1.111, so the vertical goes to (0,
            // -0.435, 0.900), which is (0, -sin, cos) of the roll.
            expect_vec(frame::TILTUV({0, 0, 1}, roll, pitch), {b / n, -a / n, 1 / n});
            expect_vec(frame::ROTRP3({0, 0, 1}, roll, pitch), {-b / n, a / n, 1 / n});
            // The horizontal axis (a, b, 0) stays where it is.
            const Vec3 axis{a, b, 0.0f};
            // The axis is not scaled to unit length, which does not matter for a rotation. With
            // both tilts zero it is the zero vector and the check holds trivially.
            expect_vec(frame::TILTUV(axis, roll, pitch), axis);
            // T' undoes T.
            const Vec3 v{1.5f, -0.5f, 2.0f};
            expect_vec(frame::ROTRP3(frame::TILTUV(v, roll, pitch), roll, pitch), v);
        }
    }
}

TEST(GeomTest, TiltMatrixEntriesAndSmallTilts) {
    const Vec3 v{1.0f, 2.0f, 3.0f};
    // Without tilt the result must be v to the last bit, so the matrix has to be the exact
    // identity.
    expect_vec(frame::TILTUV(v, 0.0f, 0.0f), v, 0.0f);
    expect_vec(frame::ROTRP3(v, 0.0f, 0.0f), v, 0.0f);
    // Below the 1.0E-6 threshold the axis is (1, 0): T is then the turn about x.
    const auto t = frame::tilt_matrix(0.0f, 5e-7f);
    // The exact 1 and 0 show that the fixed axis was used. Although the tilt given is a pitch, it
    // appears in the y-z entries and not in the x-z ones, because so small a tilt gives no
    // direction to derive an axis from.
    EXPECT_EQ(t[0][0], 1.0f);
    EXPECT_EQ(t[0][1], 0.0f);
    EXPECT_EQ(t[0][2], 0.0f);
    EXPECT_EQ(t[1][2], -t[2][1]);
    EXPECT_NEAR(t[2][1], 5e-7f, 1e-12f);  // sg of the tilt, about x
    // Roll alone turns about x: the vertical goes to (0, -sin, cos).
    const float roll = 0.3f;
    expect_vec(frame::TILTUV({0, 0, 1}, roll, 0.0f), {0.0f, -std::sin(roll), std::cos(roll)});
    expect_vec(frame::TILTUV({1, 0, 0}, roll, 0.0f), {1.0f, 0.0f, 0.0f});
    // Pitch alone turns about y.
    const float pitch = -0.25f;
    // Negative pitch moves the top of the vertical towards negative x: the first component is
    // sin(-0.25), about -0.247.
    expect_vec(frame::TILTUV({0, 0, 1}, 0.0f, pitch), {std::sin(pitch), 0.0f, std::cos(pitch)});
    expect_vec(frame::TILTUV({0, 1, 0}, 0.0f, pitch), {0.0f, 1.0f, 0.0f});
}

TEST(GeomTest, CombinedTurns) {
    const Vec3 p{4.0f, -1.0f, 2.0f};
    const float roll = 0.1f, pitch = -0.2f, h = 1.1f;
    // The order matters, since turns about different axes do not commute: the tilt comes first,
    // then the heading. Tolerance 0 asks for the same result as the two separate calls.
    expect_vec(frame::TRPV2G(p, roll, pitch, h), frame::ROTV2G(frame::TILTUV(p, roll, pitch), h), 0.0f);
    // VECTIL also takes the tilt before the heading. It is therefore not the inverse of TRPV2G,
    // which would have to take off the heading first.
    expect_vec(frame::VECTIL(p, roll, pitch, h), frame::ROTG2V(frame::ROTRP3(p, roll, pitch), h), 0.0f);
    EXPECT_NEAR(frame::VECLEN(frame::TRPV2G(p, roll, pitch, h)), frame::VECLEN(p), 1e-5f);
    // Without tilt a quarter turn remains: (4, -1) becomes (1, 4) and the height 2 is kept.
    expect_vec(frame::TRPV2G(p, 0.0f, 0.0f, 0.5f * kPi), {1.0f, 4.0f, 2.0f});
}

TEST(GeomTest, VectorAlgebra) {
    const Vec3 e1{1, 0, 0}, e2{0, 1, 0}, e3{0, 0, 1};
    expect_vec(frame::cross_product(e1, e2), e3, 0.0f);
    expect_vec(frame::cross_product(e2, e3), e1, 0.0f);
    expect_vec(frame::cross_product(e3, e1), e2, 0.0f);
    const Vec3 a{1.5f, -2.0f, 3.0f}, b{-0.5f, 4.0f, 1.0f};
    const Vec3 axb = frame::cross_product(a, b);
    // The components are -14, -3 and 5, all exact in single precision, so no tolerance is needed.
    // Multiplied with a they give -21 + 6 + 15 = 0.
    expect_vec(axb, {-2.0f * 1.0f - 3.0f * 4.0f, 3.0f * -0.5f - 1.5f * 1.0f, 1.5f * 4.0f - -2.0f * -0.5f}, 0.0f);
    EXPECT_FLOAT_EQ(frame::SVECPR(axb, a), 0.0f);
    EXPECT_FLOAT_EQ(frame::SVECPR(axb, b), 0.0f);
    Vec3 r{};
    // The operands are swapped, which reverses the sign of each component.
    frame::XVECPR(b, a, r);
    expect_vec(r, {-axb[0], -axb[1], -axb[2]}, 0.0f);
    Vec3 alias = a;
    frame::XVECPR(alias, b, alias);  // the result may replace an operand
    expect_vec(alias, axb, 0.0f);
    EXPECT_FLOAT_EQ(frame::SVECPR(a, b), -0.75f - 8.0f + 3.0f);
    EXPECT_FLOAT_EQ(frame::VECLEN({3, 4, 12}), 13.0f);
    // The 9s show that UNIVEC writes its result even for a zero vector. That vector has no
    // direction, so it comes back as zero and is not divided by its length.
    Vec3 u{9, 9, 9};
    frame::UNIVEC({0, 0, 0}, u);
    expect_vec(u, {0, 0, 0}, 0.0f);
    frame::UNIVEC({0, -3, 4}, u);
    expect_vec(u, {0.0f, -0.6f, 0.8f});
    // VECP12 gives the vector from the first point to the second, that is, second minus first.
    frame::VECP12({1, 2, 3}, {4, 6, 8}, r);
    expect_vec(r, {3, 4, 5}, 0.0f);
    // The factor applies to the second vector alone: 1 + 2 * 1 = 3, 2 - 2 * 1 = 0 and 3 + 2 * 2 =
    // 7.
    frame::VECADD({1, 2, 3}, {1, -1, 2}, 2.0f, r);
    expect_vec(r, {3, 0, 7}, 0.0f);
    EXPECT_FLOAT_EQ(frame::complex_modulus({3.0f, -4.0f}), 5.0f);
    // Squares beyond the single-precision range: evaluated in double.
    EXPECT_NEAR(frame::complex_modulus({3e30f, 4e30f}), 5e30f, 1e24f);
    // At the other end, squares near 1e-59 would vanish to 0 in single precision and the modulus
    // with them.
    EXPECT_NEAR(frame::complex_modulus({3e-30f, 4e-30f}), 5e-30f, 1e-36f);
}

TEST(GeomTest, Vcopy) {
    std::vector<float> a{1, 2, 3, 4}, b(4, 0.0f);
    // The count stops the copy after three values, so the last element keeps its 0. A zero or
    // negative count copies nothing.
    frame::VCOPY(a, b, 3);
    EXPECT_EQ(b, (std::vector<float>{1, 2, 3, 0}));
    frame::VCOPY(a, b, 0);
    frame::VCOPY(a, b, -2);
    EXPECT_EQ(b, (std::vector<float>{1, 2, 3, 0}));
    std::vector<float> small(2, 0.0f);
    frame::VCOPY(a, small, 4);  // never beyond the target
    EXPECT_EQ(small, (std::vector<float>{1, 2}));
    std::vector<int> ia{7, 8}, ib(2, 0);
    frame::VCOPY(ia, ib, 2);
    EXPECT_EQ(ib, ia);
}

TEST(GeomTest, PointOnSegment) {
    EXPECT_TRUE(frame::ONELEM({0, 0, 0}, {10, 0, 0}, {5, 0, 0}));
    EXPECT_TRUE(frame::ONELEM({0, 0, 0}, {10, 0, 0}, {0, 0, 0}));
    // This point lies 3 off the line and is accepted all the same. Its distance to either end is
    // about 5.83, less than the length 10, while the two rejected points are 11 from the far end.
    // A true result does not mean that the point is on the line.
    EXPECT_TRUE(frame::ONELEM({0, 0, 0}, {10, 0, 0}, {5, 3, 0}));  // within reach of both ends
    EXPECT_FALSE(frame::ONELEM({0, 0, 0}, {10, 0, 0}, {-1, 0, 0}));
    EXPECT_FALSE(frame::ONELEM({0, 0, 0}, {10, 0, 0}, {11, 0, 0}));
}

TEST(GeomTest, DistanceToALine) {
    float dist = -1;
    Vec3 foot{};
    bool on = false;
    // The distance is taken to the unbounded line, and the flag tells whether the foot lies
    // between the two ends. For (12, 0, -5) the foot is (12, 0, 0), past the second end, so the
    // distance is still 5 but the flag is false.
    frame::DITOL2({0, 0, 0}, {10, 0, 0}, {3, 4, 0}, dist, foot, on);
    EXPECT_NEAR(dist, 4.0f, 1e-6f);
    expect_vec(foot, {3, 0, 0});
    EXPECT_TRUE(on);
    frame::DITOL2({0, 0, 0}, {10, 0, 0}, {12, 0, -5}, dist, foot, on);
    EXPECT_NEAR(dist, 5.0f, 1e-6f);
    expect_vec(foot, {12, 0, 0});
    EXPECT_FALSE(on);
    // Along the direction (1, 1, 1) the foot lies at -2/3 of the way from A, at 1 - 2/3 = 1/3 in
    // each component. That is before A, so the flag is false.
    frame::DITOL2({1, 1, 1}, {2, 2, 2}, {1, 0, 0}, dist, foot, on);
    EXPECT_NEAR(dist, std::sqrt(6.0f) / 3.0f, 1e-6f);
    expect_vec(foot, {1.0f / 3, 1.0f / 3, 1.0f / 3});
    EXPECT_FALSE(on);
    frame::DITOL2({0, 0, 0}, {2, 2, 0}, {1, 1, 0}, dist, foot, on);  // on the line
    EXPECT_EQ(dist, 0.0f);
    expect_vec(foot, {1, 1, 0}, 0.0f);
    EXPECT_TRUE(on);
    // Two equal ends give no direction to project on, so the foot is the point itself. The flag is
    // not checked in this case.
    frame::DITOL2({1, 2, 3}, {1, 2, 3}, {1, 2, 7}, dist, foot, on);  // no line: the distance to the point
    EXPECT_EQ(dist, 4.0f);
    expect_vec(foot, {1, 2, 3}, 0.0f);
}

// The distance is positive to the left of A to B and negative to the right. The code is 0 for a
// foot between the ends, 1 before A and 2 past B; a foot exactly on B still counts as between. The
// height of P is ignored: (4, 1, 7) has distance 1.
TEST(GeomTest, SignedDistanceInThePlane) {
    struct Case {
        Vec3 p;
        float dist;
        Vec3 foot;
        int code;
        bool on;
    };
    const Case cases[] = {
        {{5, 2, 0}, 2.0f, {5, 0, 0}, 0, true},
        {{-3, 2, 0}, 2.0f, {-3, 0, 0}, 1, false},
        {{13, -2, 0}, -2.0f, {13, 0, 0}, 2, false},
        {{10, -1, 0}, -1.0f, {10, 0, 0}, 0, true},
        {{4, 1, 7}, 1.0f, {4, 0, 0}, 0, true},  // the foot lies on the line itself
    };
    for (const auto& c : cases) {
        float dist = 0;
        Vec3 foot{};
        int code = -1;
        // Starting from the opposite of the expected flag makes a call that does not set it fail;
        // the -1 does the same for the code.
        bool on = !c.on;
        frame::DITOLP({0, 0, 0}, {10, 0, 0}, c.p, dist, foot, code, on);
        EXPECT_NEAR(dist, c.dist, 1e-6f);
        expect_vec(foot, c.foot);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(on, c.on);
    }
    // A slanted line: P to the left of the direction A -> B.
    float dist = 0;
    Vec3 foot{};
    int code = -1;
    bool on = false;
    // The direction is (3, 4) and P is offset from A by (-4, 3), square to it on the left. The
    // foot is therefore A itself, the distance is +5, and the code is 0 at this end too.
    frame::DITOLP({1, 1, 0}, {4, 5, 0}, {1 - 4, 1 + 3, 0}, dist, foot, code, on);
    EXPECT_NEAR(dist, 5.0f, 1e-5f);
    expect_vec(foot, {1, 1, 0});
    EXPECT_EQ(code, 0);
}

TEST(GeomTest, LineThroughTwoPlanes) {
    Vec3 x1{}, x2{};
    // The plane is given as a, b, c, d with a x + b y + c z = d, and the extra number is the right
    // side of a parallel plane. Here z = 2 is reached after 2 steps of (1, 0, 1) from (1, 1, 0),
    // at (3, 1, 2), and z = 5 after 5 steps, at (6, 1, 5).
    frame::PLALO2({1, 1, 0}, {1, 0, 1}, {0, 0, 1, 2}, 5.0f, x1, x2);
    expect_vec(x1, {3, 1, 2});
    expect_vec(x2, {6, 1, 5});
    // A tilted plane x + y + z = 3 and its parallel at 6.
    frame::PLALO2({0, 0, 0}, {1, 2, 3}, {1, 1, 1, 3}, 6.0f, x1, x2);
    // One step along (1, 2, 3) raises x + y + z by 6, so the sum 3 is met at half a step and 6 at
    // a full one.
    expect_vec(x1, {0.5f, 1.0f, 1.5f});
    expect_vec(x2, {1.0f, 2.0f, 3.0f});
    EXPECT_NEAR(x1[0] + x1[1] + x1[2], 3.0f, 1e-6f);
    // Parallel to the planes: no intersection, the point itself.
    frame::PLALO2({1, 2, 3}, {1, 0, 0}, {0, 0, 1, 2}, 5.0f, x1, x2);
    // No status is returned, so a caller can recognise this case by the two points being equal,
    // which cannot happen when the line crosses two different planes.
    expect_vec(x1, {1, 2, 3}, 0.0f);
    expect_vec(x2, {1, 2, 3}, 0.0f);
}

}  // namespace
