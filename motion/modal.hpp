// The linear LF model of the vessel, M x'' + B x' + K x = F, in modal form and
// moved to a point of the vessel:
//
//     int istat = 0;
//     motion::MODALREP(6, m, b, k, lambda, v, gamma, istat);   // eigen system of (x, x')
//     motion::MODCOV(lambda, gamma, spectra, omega, psi);      // modal covariance
//     motion::MODTRF(point, angles, m, b, k, istat);           // model at the point
//     motion::SPCTRF(point, angles, spectra, istat);           // force spectra at the point
//     float bw = motion::SPCBWD(nf, omega, s);                 // (int S)^2 / int S^2
//
// Force and moment records at the point are (F, m - r x F): the moment taken
// about the point, the generalised force that does work on the point's
// motion (u + phi x r).  MODTRF and SPCTRF use that one lever-arm matrix, so
// the model and its excitation are moved alike.
#pragma once

#include <complex>
#include <span>

#include "platform/farray.hpp"

namespace motion {

using CVector = plat::Array1<std::complex<float>>;
using CMatrix = plat::Array2<std::complex<float>>;

/// Eigen system of the first-order form of M x'' + B x' + K x = F (n the first
/// extent of M, m = 2n states (x, x')): LAMBDA (m) the eigenvalues in the
/// eigensolver's order (conjugate pairs adjacent, positive imaginary part
/// first), V (m x m) the right eigenvectors by columns (unit norm), GAMMA
/// (m x n) the modal force matrix V^-1 (0; M^-1).  ISTAT -1 after a report
/// (ERRTXT "MODALREP", severity 1): "Singular mass matrix", "SGEEV failed to
/// compute eigensystem" or "CGESV failed"; left as it was on success.
void MODALREP(int msgunit, const plat::Array2<float>& m, const plat::Array2<float>& b, const plat::Array2<float>& k,
              CVector& lambda, CMatrix& v, CMatrix& gamma, int& istat);

/// Modal covariance PSI (m x m, Hermitian) of the modal coordinates under the
/// one-sided force cross-spectra S(NF, n, n) at the strictly ascending
/// frequencies OMEGA: the exact integral over [omega_1, omega_NF] of
/// H_l conj(H_j) z_lj with H_j = 1/(i w - lambda_j) and the projected
/// spectrum z_lj linear between the tabulated frequencies.  Fewer than two
/// frequencies give PSI = 0.  Needs Re(lambda_l) + Re(lambda_j) != 0.
void MODCOV(const CVector& lambda, const CMatrix& gamma, const plat::Array3<float>& s, std::span<const float> omega,
            CMatrix& psi);

/// M, B, K (n x n, n = 3 or 6) written for the motion of POINT along the
/// axes turned by ANGLES (about x3, then about the turned x2): lever-arm
/// congruence when any coordinate is non-zero, then the rotation.  ISTAT -1
/// (matrices untouched) when n is not 3 or 6 or B or K has another first
/// extent; left as it was otherwise.
void MODTRF(std::span<const float> point, std::span<const float> angles, plat::Array2<float>& m,
            plat::Array2<float>& b, plat::Array2<float>& k, int& istat);

/// The force cross-spectra S(NF, n, n) moved to POINT and ANGLES with the
/// same lever-arm and rotation matrices as MODTRF.  ISTAT -1 (S untouched)
/// when n (extent 2) is not 3 or 6 or extent 3 differs.
void SPCTRF(std::span<const float> point, std::span<const float> angles, plat::Array3<float>& s, int& istat);

/// Spectral bandwidth (sum 0.5 (S(i)+S(i+1)) dw)^2 / sum 0.5 (S(i)^2+S(i+1)^2) dw
/// over the first N points; 0 when N < 2 or the second sum is 0.
[[nodiscard]] float SPCBWD(int n, std::span<const float> omega, std::span<const float> s);
/// The same measure under its other name.
[[nodiscard]] inline float BNDWID(int n, std::span<const float> x, std::span<const float> y) {
    return SPCBWD(n, x, y);
}

}  // namespace motion
