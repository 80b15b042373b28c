// Angles, rotations between vessel and global axes, vector algebra, and
// distances and intersections of points, lines and planes.  Single
// precision throughout; angles in radians unless degrees are named.
//
// The heading H turns the vessel x axis into the global direction
// (cos H, sin H): a positive H turns from x toward y.  Roll and pitch are
// components 4 and 5 of a 6-degree-of-freedom state.
//
//     frame::Vec3 g = frame::ROTV2G(frame::Vec3{1, 0, 5}, heading);  // vessel -> global
//     frame::Vec3 v = frame::VECTIL(force, roll, pitch, heading);     // global -> tilted vessel
#pragma once

#include <array>
#include <complex>
#include <span>

namespace frame {

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;

// ------------------------------------------------------------ angles

/// Direction of the plane vector (X, Y) in [0, 2 PI): ATAN2(Y, X) plus 2 PI
/// when negative; 0 when both components are below 1.0E-20 in magnitude.
float DIRANG(float y, float x);
/// ATAN2(Y, X) in (-pi, pi]; 0 when both are exactly 0.
float ARCTAN(float y, float x);
/// A brought into [-pi, pi] (remainder by 2 pi with the sign of A, then moved by 2 pi).
float ANGPI(float a);
/// A brought into [0, 2 pi).
float ANG2PI(float a);
/// A brought into -PI .. PI: the truncating remainder r by 2 PI, less 2 PI
/// times INT(r / PI); a remainder of exactly +-PI turns into -+PI.
float PIPI(float a);
/// Degrees to radians, as the vessel's heading and the directions of the sea
/// are turned wherever they are given (the system file, RESET VESSEL
/// POSITION, MOVE VESSEL, the waves and swell of the environment): D divided
/// by the degrees in one radian.  One conversion for both, so that a sea
/// along the heading lies at the relative direction 0 exactly; the division
/// also brings whole degrees back exactly through radians and degrees
/// (D / r * r), where most multiplications by the radians in one degree do
/// not.
float DEGRAD(float d);
/// Phase of Z in degrees; 0 when |Im Z| < 1.1754944E-37.
float complex_phase(std::complex<float> z);

// ------------------------------------------------------------ rotations

/// Vessel to global axes about the vertical by the heading H (a third component is copied).
Vec2 ROTV2G(const Vec2& v, float h);
Vec3 ROTV2G(const Vec3& v, float h);
/// Global to vessel axes about the vertical by the heading H.
Vec2 ROTG2V(const Vec2& v, float h);
Vec3 ROTG2V(const Vec3& v, float h);
/// Components of (X, Y) in axes turned by A: XR = X ca + Y sa, YR = Y ca - X sa.
void ROTATE(float x, float y, float a, float& xr, float& yr);
/// Point (XL, YL) of vessel axes with origin (XG0, YG0) and heading A, in global axes.
void TPXGL(float xg0, float yg0, float a, float xl, float yl, float& xg, float& yg);
/// The tilt matrix T of ROLL and PITCH: the rotation by the tilt angle
/// (tan = sqrt(tan^2 ROLL + tan^2 PITCH)) about the horizontal unit axis
/// (tan ROLL, tan PITCH, 0) / norm, (1, 0, 0) for a tilt below 1.0E-6.
/// Row-major: m[i][j] is row i+1, column j+1.
std::array<Vec3, 3> tilt_matrix(float roll, float pitch);
/// V turned by the transposed tilt matrix.
Vec3 ROTRP3(const Vec3& v, float roll, float pitch);
/// V turned by the tilt matrix.
Vec3 TILTUV(const Vec3& v, float roll, float pitch);
/// Point from vessel to global axes about the vessel origin: ROTV2G(TILTUV(P)).
Vec3 TRPV2G(const Vec3& p, float roll, float pitch, float h);
/// Vector from global to tilted vessel axes: ROTG2V(ROTRP3(V)).
Vec3 VECTIL(const Vec3& v, float roll, float pitch, float h);

// ------------------------------------------------------------ vector algebra

/// R = A x B (R may be A or B).
void XVECPR(const Vec3& a, const Vec3& b, Vec3& r);
Vec3 cross_product(const Vec3& a, const Vec3& b);
/// A . B
float SVECPR(const Vec3& a, const Vec3& b);
/// |V|
float VECLEN(const Vec3& v);
/// U = V / |V|; the zero vector for |V| = 0.
void UNIVEC(const Vec3& v, Vec3& u);
/// V = P2 - P1
void VECP12(const Vec3& p1, const Vec3& p2, Vec3& v);
/// R = A + S B
void VECADD(const Vec3& a, const Vec3& b, float s, Vec3& r);
/// B(i) := A(i), i = 1..N (at most the length of either array).
void VCOPY(std::span<const float> a, std::span<float> b, int n);
void VCOPY(std::span<const int> a, std::span<int> b, int n);
/// |Z| evaluated in double precision.
float complex_modulus(std::complex<float> z);

// ------------------------------------------------------------ distances and intersections

/// True when P lies within |B - A| of both A and B.
bool ONELEM(const Vec3& a, const Vec3& b, const Vec3& p);
/// Distance from P to the line through A and B, the foot of the
/// perpendicular, and ONELEM(A, B, FOOT).  For A = B the line is the point A:
/// DIST = |P - A|, FOOT = A.
void DITOL2(const Vec3& a, const Vec3& b, const Vec3& p, float& dist, Vec3& foot, bool& on);
/// Signed distance of P from the line through A and B (positive to the left
/// of the direction A -> B), the foot, and in the plane where it lies: CODE 0
/// between A and B (ON true), 1 beyond A, 2 beyond B.
void DITOLP(const Vec3& a, const Vec3& b, const Vec3& p, float& dist, Vec3& foot, int& code, bool& on);
/// Intersections of the line X = P + t D with the planes N.X = PL(4) and
/// N.X = D2, N = (PL(1), PL(2), PL(3)).  A line parallel to the planes gives
/// X1 = X2 = P.
void PLALO2(const Vec3& p, const Vec3& d, const std::array<float, 4>& pl, float d2, Vec3& x1, Vec3& x2);

}  // namespace frame
