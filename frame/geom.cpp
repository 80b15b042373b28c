// Geometry in single precision: angle reduction and conversion, rotations
// between vessel and global axes, vector algebra, and point/line/plane distances.
#include "frame/geom.hpp"

#include <algorithm>
#include <cmath>

#include "platform/fmath.hpp"

namespace frame {
namespace {
}  // namespace

// ------------------------------------------------------------ angles

float DIRANG(float y, float x) {
    // Both components must be tiny for the zero result; a vector along an axis, with one component
    // exactly 0, still goes through atan2.
    if (std::fabs(y) < 1.0E-20f && std::fabs(x) < 1.0E-20f) return 0.0f;
    float a = std::atan2(y, x);
    // atan2 goes no lower than -pi, so one added turn is enough: (y, x) = (-1, 0) gives -pi/2 and
    // becomes 3 pi/2.
    if (a < 0.0f) a += plat::fm::two_pi_f;
    return a;
}

float ARCTAN(float y, float x) {
    if (y == 0.0f && x == 0.0f) return 0.0f;
    return std::atan2(y, x);
}

float ANGPI(float a) {
    // fmod is exact and returns a itself when |a| < 2 pi: the call is saved
    // for the angles that are already within one turn (NaN takes the call).
    float r = std::fabs(a) < plat::fm::two_pi_f ? a : std::fmod(a, plat::fm::two_pi_f);
    // The remainder is below one turn in magnitude, so a single shift suffices: 4 becomes about
    // -2.283. The strict comparisons leave +pi and -pi as they are, unlike PIPI.
    if (r > plat::fm::pi_f) r -= plat::fm::two_pi_f;
    if (r < -plat::fm::pi_f) r += plat::fm::two_pi_f;
    return r;
}

float ANG2PI(float a) {
    // After this line a is at most pi in magnitude, so one added turn lifts a negative value into
    // range: 4 becomes about -2.283 in ANGPI, then about 4 again.
    if (std::fabs(a) > plat::fm::pi_f) a = ANGPI(a);
    if (a < 0.0f) a += plat::fm::two_pi_f;
    return a;
}

float PIPI(float a) {
    const float t = plat::fm::two_pi_f;
    const float r = a - plat::fm::aint(a / t) * t;
    // The quotient is cut toward zero, so n is 1 in the upper half turn, -1 in the lower and 0
    // between: a = 4 gives 4 / pi = 1.27, n = 1 and a result of about -2.283.
    const int n = plat::fm::to_int(r / plat::fm::pi_f);
    return r - static_cast<float>(n) * t;
}

float DEGRAD(float d) { return d / plat::fm::rad_to_deg_f; }

float complex_phase(std::complex<float> z) {
    // The real part plays no role in this test: (-1, 0) gives 0 here, where atan2 would give 180.
    if (std::fabs(z.imag()) < 1.1754944E-37f) return 0.0f;
    return std::atan2(z.imag(), z.real()) * 180.0f / plat::fm::pi_f;
}

// ------------------------------------------------------------ rotations

Vec2 ROTV2G(const Vec2& v, float h) {
    const float ca = std::cos(h), sa = std::sin(h);
    return {v[0] * ca - v[1] * sa, v[0] * sa + v[1] * ca};
}

Vec3 ROTV2G(const Vec3& v, float h) {
    const float ca = std::cos(h), sa = std::sin(h);
    return {v[0] * ca - v[1] * sa, v[0] * sa + v[1] * ca, v[2]};
}

Vec2 ROTG2V(const Vec2& v, float h) {
    // This is the transpose of the matrix in ROTV2G, so the same h undoes that turn up to
    // rounding.
    const float ca = std::cos(h), sa = std::sin(h);
    return {v[0] * ca + v[1] * sa, -v[0] * sa + v[1] * ca};
}

Vec3 ROTG2V(const Vec3& v, float h) {
    const float ca = std::cos(h), sa = std::sin(h);
    return {v[0] * ca + v[1] * sa, -v[0] * sa + v[1] * ca, v[2]};
}

// Same turn as the Vec2 ROTG2V on separate scalars. x and y come by value, so xr and yr may be the
// caller's own x and y.
void ROTATE(float x, float y, float a, float& xr, float& yr) {
    const float ca = std::cos(a), sa = std::sin(a);
    const float rx = x * ca + y * sa;
    const float ry = y * ca - x * sa;
    xr = rx;
    yr = ry;
}

void TPXGL(float xg0, float yg0, float a, float xl, float yl, float& xg, float& yg) {
    const float ca = std::cos(a), sa = std::sin(a);
    // The offset is turned as in ROTV2G, then shifted by the origin: origin (10, 20), a = pi/2 and
    // offset (1, 0) give (10, 21).
    const float gx = xg0 + xl * ca - yl * sa;
    const float gy = yg0 + xl * sa + yl * ca;
    xg = gx;
    yg = gy;
}

std::array<Vec3, 3> tilt_matrix(float roll, float pitch) {
    const float a = std::tan(roll);
    const float b = std::tan(pitch);
    // q is the squared tangent of the tilt angle, so cg and sg are its cosine and sine without the
    // angle being computed. Roll 0.1 with pitch 0 gives q = 0.01007, cg = 0.995 and sg = 0.0998
    // about the axis (1, 0, 0).
    const float q = a * a + b * b;
    const float r = std::sqrt(q);
    const float cg = std::sqrt(1.0f / (1.0f + q));
    const float sg = std::sqrt(q / (1.0f + q));
    float u1 = 1.0f, u2 = 0.0f;
    // A zero tilt would divide 0 by 0. Below the limit sg is under 1.0E-6 as well, so the axis
    // chosen hardly matters.
    if (std::fabs(r) >= 1.0E-6f) {
        u1 = a / r;
        u2 = b / r;
    }
    const float c1 = (1.0f - cg) * u1 * u2;
    return {{{u1 * u1 + cg * u2 * u2, c1, u2 * sg},
             {c1, cg * u1 * u1 + u2 * u2, -u1 * sg},
             {-u2 * sg, u1 * sg, cg}}};
}

Vec3 TILTUV(const Vec3& v, float roll, float pitch) {
    const auto t = tilt_matrix(roll, pitch);
    Vec3 r{};
    for (int i = 0; i < 3; ++i) r[i] = t[i][0] * v[0] + t[i][1] * v[1] + t[i][2] * v[2];
    return r;
}

Vec3 ROTRP3(const Vec3& v, float roll, float pitch) {
    const auto t = tilt_matrix(roll, pitch);
    Vec3 r{};
    // The indices are swapped against TILTUV. The transpose of a rotation is its inverse, so this
    // undoes TILTUV for the same roll and pitch.
    for (int i = 0; i < 3; ++i) r[i] = t[0][i] * v[0] + t[1][i] * v[1] + t[2][i] * v[2];
    return r;
}

// The tilt comes first, while p is still in vessel axes, and the heading turns the result; the two
// turns do not commute in general.
Vec3 TRPV2G(const Vec3& p, float roll, float pitch, float h) { return ROTV2G(TILTUV(p, roll, pitch), h); }

Vec3 VECTIL(const Vec3& v, float roll, float pitch, float h) { return ROTG2V(ROTRP3(v, roll, pitch), h); }

// ------------------------------------------------------------ vector algebra

Vec3 cross_product(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

void XVECPR(const Vec3& a, const Vec3& b, Vec3& r) { r = cross_product(a, b); }

float SVECPR(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float VECLEN(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void UNIVEC(const Vec3& v, Vec3& u) {
    const float l = VECLEN(v);
    // A NaN length fails this comparison too and gives the zero vector.
    if (l > 0.0f) u = {v[0] / l, v[1] / l, v[2] / l};
    else u = {0.0f, 0.0f, 0.0f};
}

void VECP12(const Vec3& p1, const Vec3& p2, Vec3& v) { v = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}; }

void VECADD(const Vec3& a, const Vec3& b, float s, Vec3& r) {
    r = {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}

void VCOPY(std::span<const float> a, std::span<float> b, int n) {
    // A negative n would become a huge size_t below, and the minimum would then copy the whole
    // shorter array.
    if (n < 1) return;
    const std::size_t k = std::min({static_cast<std::size_t>(n), a.size(), b.size()});
    std::copy_n(a.begin(), k, b.begin());
}

void VCOPY(std::span<const int> a, std::span<int> b, int n) {
    if (n < 1) return;
    const std::size_t k = std::min({static_cast<std::size_t>(n), a.size(), b.size()});
    std::copy_n(a.begin(), k, b.begin());
}

float complex_modulus(std::complex<float> z) {
    // The square of a large float can overflow in single precision (1.0E30 squared), but fits in a
    // double.
    const double re = z.real(), im = z.imag();
    return static_cast<float>(std::sqrt(re * re + im * im));
}

// ------------------------------------------------------------ distances and intersections

bool ONELEM(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab{}, ap{}, bp{};
    VECP12(a, b, ab);
    VECP12(a, p, ap);
    VECP12(b, p, bp);
    const float l = VECLEN(ab);
    return VECLEN(ap) <= l && VECLEN(bp) <= l;
}

void DITOL2(const Vec3& a, const Vec3& b, const Vec3& p, float& dist, Vec3& foot, bool& on) {
    Vec3 va{}, vb{};
    VECP12(a, b, va);
    VECP12(a, p, vb);
    const float la = VECLEN(va);
    if (la == 0.0f) {  // no line: the distance to the point A
        dist = VECLEN(vb);
        foot = a;
        on = true;
        return;
    }
    // The length of k is la times the distance, and k x va points from p toward the line. With A =
    // (0, 0, 0), B = (2, 0, 0), P = (1, 3, 0): k = (0, 0, -6), dist = 3, d = (0, -12, 0), foot =
    // (1, 0, 0).
    const Vec3 k = cross_product(vb, va);
    const Vec3 d = cross_product(k, va);
    dist = VECLEN(k) / la;
    Vec3 u{};
    // For p on the line d is zero, UNIVEC returns the zero vector and the foot is p itself.
    UNIVEC(d, u);
    Vec3 f{};
    VECADD(p, u, dist, f);
    foot = f;
    on = ONELEM(a, b, foot);
}

void DITOLP(const Vec3& a, const Vec3& b, const Vec3& p, float& dist, Vec3& foot, int& code, bool& on) {
    Vec3 ab{}, u{}, w{};
    VECP12(a, b, ab);
    UNIVEC(ab, u);
    VECP12(a, p, w);
    const Vec3 k = cross_product(u, w);
    // ku is the part of w at right angles to the line, so p - ku is the foot. dist takes only the
    // z component of k, which carries the sign; it is the full distance when the three points
    // share one z.
    const Vec3 ku = cross_product(k, u);
    dist = k[2];
    const Vec3 f{p[0] - ku[0], p[1] - ku[1], p[2] - ku[2]};
    foot = f;
    const float dxb = f[0] - b[0], dyb = f[1] - b[1];
    const float dxa = f[0] - a[0], dya = f[1] - a[1];
    const float l2 = ab[0] * ab[0] + ab[1] * ab[1];
    // A foot farther from B than the length of AB lies beyond A. With A at x = 0 and B at x = 2, a
    // foot at -1 is 3 from B and gives code 1; at 3 it gives code 2. Equality, a foot on an end
    // point, counts as between.
    if (dxb * dxb + dyb * dyb > l2) {
        code = 1;
        on = false;
    } else if (dxa * dxa + dya * dya > l2) {
        code = 2;
        on = false;
    } else {
        code = 0;
        on = true;
    }
}

void PLALO2(const Vec3& p, const Vec3& d, const std::array<float, 4>& pl, float d2, Vec3& x1, Vec3& x2) {
    const Vec3 n{pl[0], pl[1], pl[2]};
    const float g = -SVECPR(n, p);
    const float e = SVECPR(n, d);
    if (e == 0.0f) {  // parallel to the planes: no intersection
        x1 = p;
        x2 = p;
        return;
    }
    // Putting P + t D into N.X = c gives t = (c - N.P) / N.D. From P = (0, 0, 5) along D = (0, 0,
    // -1) to the plane z = 0: g = -5, e = -1, t = 5.
    const float t1 = (pl[3] + g) / e;
    const float t2 = (d2 + g) / e;
    // Both points are finished before either output is written, so x1 or x2 may be the caller's p
    // or d.
    Vec3 r1{}, r2{};
    VECADD(p, d, t1, r1);
    VECADD(p, d, t2, r2);
    x1 = r1;
    x2 = r2;
}

}  // namespace frame
