// The small numerical routines that every statistics computation shares:
// spectral moments of a tabulated one-sided spectrum (MOMENT), narrow-band
// Rayleigh statistics from the moments (RAYMAX), the non-Rayleigh extreme of
// the slow-drift response (NRAYMX) and the tensor-product Gauss-Hermite rule
// for expectations over a standard normal vector (GAUSHERM).
//
//     float m0, m1, m2, m4, e2, q;
//     motion::MOMENT(s, w, n, m0, m1, m2, m4, e2, q);
//     float sig, xmax, tz;
//     motion::RAYMAX(0, 0.9f, m0, m2, 10800.0f, sig, xmax, tz);
//
// Neither MOMENT, RAYMAX nor NRAYMX reports anything: input out of range
// gives zero results.  GAUSHERM reports its two errors through DVKERR.
#pragma once

#include <span>

#include "platform/farray.hpp"

namespace motion {

/// Trapezoid moments m0, m1, m2, m4 of S over the increasing frequencies W
/// (N points; sums in double precision), the width parameter
/// E2 = 1 - m2^2/(m0 m4) (at least 0, no root) and the bandwidth parameter
/// Q = sqrt(1 - m1^2/(m0 m2)) (0 when the radicand is not positive).  All six
/// are 0 when N < 2 or when m0 <= 1e-10, m2 <= 1e-10 or m4 < 1e-10.
void MOMENT(std::span<const float> s, std::span<const float> w, int n, float& m0, float& m1, float& m2, float& m4,
            float& e2, float& q);

/// Significant amplitude SIG = 2 sqrt(m0), mean zero-crossing period
/// TZ = 2 pi sqrt(m0/m2) and the extreme XMAX of the n = T/TZ Rayleigh peaks
/// over the duration T: IOPT 0 expected, 1 most probable, 2 the quantile
/// QUANT of the largest.  All three are 0 when T <= 0, m0 <= 0, m2 < 0,
/// n < 1 or IOPT is another value.  With exactly one maximum (n = 1) the
/// expected extreme is the mean of one Rayleigh peak, sqrt(pi m0 / 2), where
/// the asymptotic formula would divide by zero.
void RAYMAX(int iopt, float quant, float m0, float m2, float t, float& sig, float& xmax, float& tz);

/// Extreme of a slow-drift response with standard deviation SIGMA and NMAX
/// maxima, for the bandwidth ratio R (force / response), from a Gumbel law:
/// KIND 0 expected, 1 most probable, 2 the quantile Q; 0 for another kind,
/// for R = 0 and for SIGMA = 0.
[[nodiscard]] float NRAYMX(int kind, float q, float sigma, float nmax, float r);

/// N-dimensional Gauss-Hermite rule of M points per dimension (2..10) for the
/// standard normal density: X(k,p) the node of point p in dimension k, W(p)
/// its weight; the first dimension varies fastest.  X must hold N x M^N and W
/// M^N values.  ISTAT 0, or -1 after a report on MSGUNIT (M out of range,
/// then N < 1); X and W are then unchanged.
void GAUSHERM(int n, int m, plat::Array2<float>& x, plat::Array1<float>& w, int msgunit, int& istat);

}  // namespace motion
