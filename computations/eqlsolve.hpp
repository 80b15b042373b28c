// The static equilibrium position of the vessel: the position at which the
// total force (FMTOT) vanishes within a fixed scaled tolerance, found by a
// safeguarded Newton iteration in 3 (X1, X2, heading) or 6 (X1, X2, X3,
// roll, pitch, heading) degrees of freedom.
//
//     std::array<float, 3> x0{0, 0, 0}, x{};
//     int ist = 0;
//     computations::EQLSOLVE(3, x0, x, frame::UNITNO.unit_list(), ist);
//     if (ist < 0) ...                 // no equilibrium found (reported)
#pragma once

#include <span>

namespace computations {

/// Status of EQLSOLVE beyond the negative status of a failed total force.
inline constexpr int EQL_ITERATION_LIMIT = -2;  ///< 1000 iterations and trial points without convergence
inline constexpr int EQL_SINGULAR = -3;         ///< the Jacobian is singular

/// Solves for N (3 or 6) degrees of freedom from X0 into X (the last iterate
/// on every return).  UNITS: the unit list (element 11 the message unit,
/// element 4 the report-file unit).  ISTAT 0 on convergence (scaled residual
/// norm at most 1); negative when no equilibrium was found: the status of a
/// failed total force ("Error in FMTOT"), EQL_SINGULAR ("Singular Jacobian")
/// or EQL_ITERATION_LIMIT ("Max number of iterations (1000) exceeded", also
/// written to the report file); each reported under "EQLSOLVE".
void EQLSOLVE(int N, std::span<const float> X0, std::span<float> X, std::span<const int> UNITS, int& ISTAT);

/// The scaled residual norm sqrt(sum (r_i / s_i)^2 / N) with the residual
/// scales s of N (3 or 6) degrees of freedom (100 N for forces, 1000 Nm for
/// moments).
float EQLNORM(std::span<const float> R);

/// STEP scaled down as a whole so that no |STEP_i / LIMITS_i| exceeds 1.
void EQLLIMIT(std::span<float> STEP, std::span<const float> LIMITS);

}  // namespace computations
