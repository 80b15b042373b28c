// The statistical linearisation of the LF model of the moored vessel:
//
//     EQVLIN   the equivalent damping and stiffness of the total force over the
//              Gaussian LF velocities and displacements (Gauss-Hermite points
//              mapped through the Cholesky factors of the covariances);
//     COVCAL   the LF displacement and velocity covariances of the linear model
//              under tabulated force spectra, through its modal form;
//     LFLINRZ  the under-relaxed fixed point of the two, started from the last
//              solution of the run.
//
//     int ist = 0;
//     bool stable = false;
//     motion::LFLINRZ(state, sftot, omlf, mass, damp, stif, eigval, eigvec, modinp,
//                     covpos, covvel, stable, 6, ist);   // 0, +1 at the limit, -1
//
// The total force is FMTOT of the mooring computations unless a caller hands
// another one (the tests give forces of known form).
#pragma once

#include <functional>
#include <span>

#include "motion/modal.hpp"
#include "platform/farray.hpp"

namespace motion {

/// Force(out, position, velocity, message unit, status): FMTOT's form.
using TotalForce = std::function<void(std::span<float>, std::span<const float>, std::span<const float>, int, int&)>;

/// FMTOT of the mooring computations in the form above.
TotalForce total_force();

/// Equivalent damping B and stiffness K (n x n, restoring sign: the linear
/// force is -B v - K x) of FORCE about POSITION (n = 3 or 6 = its length) for
/// the displacement covariance P and velocity covariance Q (lower triangles
/// read), over the Gauss-Hermite points X (n x N) with weights W.  WORK (n) is
/// scratch.  ISTAT -1 after a report (ERRTXT "EQVLIN") on a wrong n, point set
/// or factorisation; else what the last force evaluation left.
void EQVLIN(std::span<const float> position, const plat::Array2<float>& p, const plat::Array2<float>& q,
            const plat::Array2<float>& x, std::span<const float> w, plat::Array2<float>& b, plat::Array2<float>& k,
            std::span<float> work, int msgunit, int& istat, const TotalForce& force = total_force());

/// LF displacement covariance P and velocity covariance Q of
/// M x'' + B x' + K x = F under the one-sided force spectra S(NF, n, n) at the
/// frequencies OMEGA, with the eigen system (LAMBDA, V, GAMMA) of MODALREP
/// left in the outputs.  Modes damped below 1e-4 of critical (unstable ones
/// included) enter the covariances at that ratio.  ISTAT 0, or -1 after a
/// report: fewer than 2 frequencies, MODALREP's failures, a zero eigenvalue.
void COVCAL(const plat::Array2<float>& m, const plat::Array2<float>& b, const plat::Array2<float>& k,
            std::span<const float> omega, const plat::Array3<float>& s, plat::Array2<float>& p,
            plat::Array2<float>& q, CVector& lambda, CMatrix& v, CMatrix& gamma, int msgunit, int& istat);

/// The linearised LF model about POSITION (n = 3 or 6 its length) under the
/// force spectra S at OMEGA with the mass M: damping B, stiffness K, the eigen
/// system, the displacement and velocity covariances P and Q, and STABLE
/// (every eigenvalue with a negative real part).  ISTAT 0 converged, +1 at
/// the limit of 100 steps (results delivered), -1 after a report.
void LFLINRZ(std::span<const float> position, const plat::Array3<float>& s, std::span<const float> omega,
             const plat::Array2<float>& m, plat::Array2<float>& b, plat::Array2<float>& k, CVector& lambda,
             CMatrix& v, CMatrix& gamma, plat::Array2<float>& p, plat::Array2<float>& q, bool& stable, int msgunit,
             int& istat, const TotalForce& force = total_force());

}  // namespace motion
