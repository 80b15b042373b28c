// The covariance matrix of the rigid-body motion moved from the vessel origin
// to a point of the vessel and turned into the axes of a direction:
//
//     int istat = 0;
//     motion::COVTRF(point, angles, cov, istat);   // cov n x n, n = 3 or 6
//
// The point's translations are the origin's translations plus the rotation
// vector crossed with the point (the same move as TFPOINT makes on the
// transfer functions); the direction turns the x1 axis by a1 about x3 and
// then by a2 about the turned x2.
#pragma once

#include <span>

#include "platform/farray.hpp"

namespace motion {

/// Replaces C (n x n, n its first extent) by T C T' for the lever arms of
/// POINT (when any coordinate is non-zero) and then by S C S' for the two
/// ANGLES (when any is non-zero).  With n = 6 the turned matrix keeps only
/// the translations (the rotation rows of S are zero); with n = 3 the yaw
/// row carries cos a2.  ISTAT 0, or -1 when n is neither 3 nor 6 (C
/// untouched).
void COVTRF(std::span<const float> point, std::span<const float> angles, plat::Array2<float>& c, int& istat);

}  // namespace motion
