// Plane and space geometry of the distance calculations: the plane line of
// an element's projection, point-on-line and point-on-element tests in
// plan, parallel and coincident plane lines and their crossing, heights of
// two elements above a plan point, the shortest distance between two
// elements in space, and the signed horizontal distance from a point to the
// two elements of a polyline that meet at one of its points.
//
// Points are frame::Vec3 (x North, y East, z up; m).  An element is the
// straight piece between two points.  A plane line is A x + B y = H; two of
// them are held column-wise: U = (A1, A2), V = (B1, B2), H = (H1, H2).
//
//     float a, b, h; int ierr;
//     presentation::LINFUN(p0, p1, a, b, h, ierr);        // ierr -1: vertical element
//     float d; frame::Vec3 pa, pb;
//     presentation::DIS2EL(a0, a1, b0, b1, d, pa, pb);     // shortest distance in space
//
// Several tests compare exactly, as the calculations were made to: a plan
// point "on" a line is one that satisfies its equation to the last bit.
#pragma once

#include <array>

#include "frame/geom.hpp"

namespace presentation {

using frame::Vec3;
using Pair = std::array<float, 2>;

/// The plane line through the projections of P0 and P1: A = y1 - y0,
/// B = x0 - x1, H = A x0 + B y0, IERR 0.  Coinciding projections (a vertical
/// element): IERR -1 and A, B, H unchanged.
void LINFUN(const Vec3& p0, const Vec3& p1, float& a, float& b, float& h, int& ierr);
/// True when A Px + B Py equals H exactly.
bool ONLIN(float a, float b, float h, const Vec3& p);
/// True when Q lies, in plan, within the element's length of both its ends.
bool ONELXY(const Vec3& p0, const Vec3& p1, const Vec3& q);
/// True when the two lines held column-wise are parallel:
/// |U1 V2 - U2 V1| < 0.0001 min(|U|, |V|).
bool PARAL(const Pair& u, const Pair& v);
/// The crossing of U1 x + V1 y = H1 and U2 x + V2 y = H2 by Cramer's rule
/// (no test of the determinant: test PARAL first).
void SOTLEQ(const Pair& u, const Pair& v, const Pair& h, Pair& x);
/// True when the two lines coincide (exact comparisons).
bool COLIN(const Pair& u, const Pair& v, const Pair& h);
/// Heights Z1 of element E1 (P10-P11) and Z2 of element E2 (P20-P21) above
/// the plan point P, and D = |Z2 - Z1|.  A vertical E2 gives the height of
/// its end nearer to Z1.  A vertical E1 returns at once with nothing set.
void VERDIS(const Vec3& p10, const Vec3& p11, const Vec3& p20, const Vec3& p21, const Vec3& p, float& z1, float& z2,
            float& d);
/// Horizontal distance between P and Q.
float HDIS2P(const Vec3& p, const Vec3& q);
/// Shortest distance D between the elements A0-A1 and B0-B1 in space, with
/// its end points PA on A and PB on B: the common perpendicular when its feet
/// lie on both elements, else the nearest of the end points' perpendiculars
/// that land inside the other element and of the four pairs of end points.
void DIS2EL(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1, float& d, Vec3& pa, Vec3& pb);
/// Signed horizontal distance D from P to the polyline elements Q0-Q1 and
/// Q1-Q2; ICODE 1 when Q1 is the polyline's first point, -1 its last, else
/// 0.  F the foot, ISHIFT -1 (previous element) or 0 (next element), left
/// unchanged when P lies outside the corner at Q1; IFLAG 1 (2) when P lies
/// beyond the first (last) end of the polyline, else 0.
void DITOLA(const Vec3& p, const Vec3& q0, const Vec3& q1, const Vec3& q2, int icode, float& d, Vec3& f,
            int& ishift, int& iflag);

}  // namespace presentation
