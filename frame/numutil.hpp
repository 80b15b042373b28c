// Shared numerical routines: table look-up and interpolation with their
// extrapolation rules, bisection search, sorting by index, running extremes,
// tolerance comparison, word counting, the line through two points, the wave
// number of linear wave theory, and numerical integration.
//
// Arrays are passed as spans; element i of a table (1-based, as the formulas
// count) is span[i - 1].  A count N beyond a span's length is cut to it.  A
// table of rows (TABLE) holds one row per abscissa, column-major with the
// leading dimension LD (N when LD is 0 or left out): element (i, j) is
// TABLE[(i - 1) + (j - 1) * LD]; the row length is the length of ROW.
//
// Messages go to the unit the caller passes; a negative unit suppresses the
// messages of LINEEX and LINCOF.
#pragma once

#include <span>
#include <string_view>

namespace frame {

/// Interval I and weight W of X in the increasing table XTAB: the value is
/// W*Y(I) + (1-W)*Y(I+1); outside the table the end values (I=1, W=1 at or
/// below the first abscissa, I=N-1, W=0 at or above the last).  A table of
/// one abscissa gives I=1, W=1.
void INTIDX(float x, std::span<const float> xtab, int& i, float& w);

/// Row of TABLE interpolated linearly at X, with the slopes; the end rows and
/// zero slopes outside the table.  The search starts at abscissa 2 on every call.
void INTROW(float x, std::span<const float> xtab, std::span<const float> table, int n, std::span<float> row,
            std::span<float> slope, int ld = 0);

/// INTROW with a search that resumes at K and only moves forward; K returns
/// the lower index of the interval used (1 below the table, N above it).  An X
/// below XTAB(K-1) is extrapolated along the interval (K-1, K).
void INTRW2(float x, std::span<const float> xtab, std::span<const float> table, int n, int& k, std::span<float> row,
            std::span<float> slope, int ld = 0);

/// Bisection in a monotone table: for an ascending table (XTAB(N) > XTAB(1))
/// the largest I with XTAB(I) <= X, otherwise the largest I with XTAB(I) >= X;
/// 0 before the first entry and for N < 1.
int BINSRC(std::span<const float> xtab, int n, float x);

/// Linear interpolation at X with the extrapolation options IEXL (below the
/// table) and IEXU (at or above its last point): 0 only the end abscissa
/// itself (else IERR -1 below, -2 above, Y = 0), 1 linear along the two end
/// points, 2 the end value, 3 YLOW or YUPP; any other value IERR -3, Y = 0.
/// A vertical segment, or a table too short for the step, gives IERR -3, Y = 0.
void LINEEX(std::span<const float> xtab, std::span<const float> ytab, int n, float x, float ylow, float yupp, int iexl,
            int iexu, int iunit, float& y, int& ierr);

/// Line Y = A*X + B through two points; IERR -1 (A and B unchanged) with a
/// message for equal abscissae.
void LINCOF(float x1, float y1, float x2, float y2, int iunit, float& a, float& b, int& ierr);

/// Y interpolated (LINEEX without extrapolation) on the points k-1 and k of
/// (XTAB, YTAB), k the first index from 2 on with XTAB(k) > X when X is above
/// XTAB(1), else with XTAB(k) < X; INRANGE = YMIN <= Y <= YMAX.  Y stays unchanged and INRANGE false when
/// no interval brackets X or N < 2.  IERR as from LINEEX (0 when not called).
void XLOCAT(float ymin, float ymax, std::span<const float> ytab, std::span<const float> xtab, int n, float x, int iunit,
            float& y, bool& inrange, int& ierr);

/// Interpolates the table (X, Y) of N non-decreasing abscissae at the M
/// non-decreasing values XNEW into YNEW: outside the table the end values for
/// IEXT 0, else linear extrapolation along the end intervals.  IERR -1 with a
/// report through DVKERR on IUNIT for N < 2 (error 1) or abscissae not in
/// order (error 2); YNEW is then not written.
void INTLIN(int iunit, int n, std::span<const float> x, std::span<const float> y, int m, std::span<const float> xnew,
            int iext, std::span<float> ynew, int& ierr);

/// Value at X of the parabola through three points; for IFLAG other than 1 a
/// negative linear coefficient selects the line through the first two points.
float QUADIN(int iflag, float x1, float y1, float x2, float y2, float x3, float y3, float x);

/// IDX(1..N) orders A ascending (A unchanged); equal values keep the order of
/// their indices.  N < 1 does nothing.
void SORT(int n, std::span<const float> a, std::span<int> idx);

/// AMIN and AMAX take in the first N values of A (the caller initialises them).
void MINMAX(std::span<const float> a, int n, float& amin, float& amax);

/// Largest element of A and its first index; for an empty A AMAX is
/// -3.4028235E+38 and IMAX unchanged.
void ARRMAX(std::span<const float> a, float& amax, int& imax);

/// Tolerance of EQTOL := |T| (1.0E-5 at program start).
void SETTOL(float t);
/// True when |A - B| is below the tolerance.
bool EQTOL(float a, float b);

/// Number of blank-separated items of the first 300 characters of TEXT: 1 plus
/// the number of non-blank characters that follow a blank (1 for a blank text).
int NWORDS(std::string_view text);

/// Wave number of circular frequency W at water depth H under gravity G from
/// W^2 = G k tanh(k H): k0 = W^2/G in deep water (2 PI / k0 / H < 0.3), else
/// Newton steps from k0.  0 for W = 0.  When 10 steps do not converge it
/// writes "ERROR IN WAVN.:" with W, H, the steps and the last k on unit 6 and
/// sets IERR to 1 (0 otherwise); the form without IERR then ends the run as a
/// failure (exit code 1).
float WAVN(float w, float g, float h, int& ierr);
float WAVN(float w, float g, float h);

/// Integral of Y over X from X(I1) to X(I2), the data being available from
/// index NLOW to NUP.  Each pair of intervals from I1 on is integrated by the
/// parabola through its three points, exactly for any spacing.  An odd last
/// interval takes the parabola through it and the next point (I2+1 <= NUP),
/// else through it and the point before.  A single interval (I2 = I1 + 1)
/// takes the mean of the parabolas through the point before and through the
/// point after, those that exist, else the trapezoid.  So the integral is exact
/// for quadratic Y whenever three points are at hand.  0 for I2 <= I1 or a
/// range outside NLOW..NUP.
float SIMPUE(int nlow, int nup, int i1, int i2, std::span<const float> x, std::span<const float> y);

/// Trapezoidal integral of the N points (X, Y); N < 2 ends the run with exit
/// code 1 after a message on IUNIT.
void TRAPZ(int n, std::span<const float> x, std::span<const float> y, int iunit, float& result);

}  // namespace frame
