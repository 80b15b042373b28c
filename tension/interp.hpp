// Linear interpolation in tables of one, two and three variables (POL1,
// POL2, POL3) and the search from the top of a table (NWFUNC).  The table
// look-up with end options, INTEXO, is the line statics' own
// (linestatics/catenary/catenary.hpp).
//
//     int ierr = 0;  float y = 0;
//     tension::POL1(5, 6, x, xtab, nx, ytab, y, ierr);
//     tension::POL3(5, 6, t, s, d, ten, 8, 8, sd, 6, 6, dep, 3, table, y, ierr);
//     int nw = tension::NWFUNC(nf, spectrum, 1.0e-6f, 6, ierr);
//
// Argument tables must ascend.  IUIN and IUOUT: the caller's input and
// output units; the error line goes on IUOUT, followed by the continue
// prompt unless the dialogue runs in batch mode.
#pragma once

#include <span>

namespace tension {

/// Y at X in the table XTAB(1..NX), YTAB(1..NX): linear between the
/// bracketing arguments, extrapolated linearly from the end intervals;
/// NX = 1 gives YTAB(1).  IERR 0; -1 (Y not written) for NX < 1 with
/// "*** ERROR IN POL1 *** NX1=", and for two equal arguments of the interval
/// used, where no line passes.
void POL1(int IUIN, int IUOUT, float X, std::span<const float> XTAB, int NX, std::span<const float> YTAB, float& Y,
          int& IERR);

/// Y at (X1, X2) in TABLE stored column by column with leading dimension
/// NDIM1 (X1 fastest): bilinear in the bracketing cell, a dimension of one
/// entry taking that column only.  Errors as POL1, "*** ERROR IN POL2 *** NX2="
/// for NX2 < 1.
void POL2(int IUIN, int IUOUT, float X1, float X2, std::span<const float> XTAB1, int NX1, int NDIM1,
          std::span<const float> XTAB2, int NX2, std::span<const float> TABLE, float& Y, int& IERR);

/// Y at (X1, X2, X3) in TABLE of planes of NDIM1 x NDIM2 values: trilinear,
/// built on POL2.  "*** ERROR IN POL3 *** NX3=" for NX3 < 1.
void POL3(int IUIN, int IUOUT, float X1, float X2, float X3, std::span<const float> XTAB1, int NX1, int NDIM1,
          std::span<const float> XTAB2, int NX2, int NDIM2, std::span<const float> XTAB3, int NX3,
          std::span<const float> TABLE, float& Y, int& IERR);

/// The last index i (from NNW down to 1) with TAB(i) > EPS; 1 when none.
/// NNW < 1: the error block of NWFUNC on IUNIT, IERR -1 and the result 0.
[[nodiscard]] int NWFUNC(int NNW, std::span<const float> TAB, float EPS, int IUNIT, int& IERR);

}  // namespace tension
