// The LAPACK routines the program uses, declared once and each wrapped once.
//
// A wrapper takes the arguments by value and the arrays as spans (column-
// major, leading dimensions as LAPACK names them) and returns LAPACK's INFO
// as the integer status: 0 success, -i when argument i is illegal (also when
// an array is shorter than its dimensions say, checked before the call), and
// the routine's positive code otherwise (a zero pivot of ?GESV, a minor that
// is not positive definite for SPOTRF, a zero diagonal of SPOTRI, eigenvalues
// that did not converge for SGEEV).
//
//     std::vector<float> a(n * n), b(n * nrhs);
//     std::vector<int> ipiv(n);
//     if (plat::lapack::SGESV(n, nrhs, a, n, ipiv, b, n) != 0) ...singular...
#pragma once

#include <complex>
#include <span>

namespace plat::lapack {

/// Solves A X = B (A n x n, B n x nrhs) by LU with partial pivoting; A and IPIV
/// receive the factors, B the solution.
[[nodiscard]] int SGESV(int n, int nrhs, std::span<float> a, int lda, std::span<int> ipiv, std::span<float> b,
                        int ldb);

/// SGESV in single-precision complex.
[[nodiscard]] int CGESV(int n, int nrhs, std::span<std::complex<float>> a, int lda, std::span<int> ipiv,
                        std::span<std::complex<float>> b, int ldb);

/// Eigenvalues WR + i WI of the general n x n matrix A, with the left (JOBVL
/// 'V') and right (JOBVR 'V') eigenvectors in VL and VR; A is overwritten.
[[nodiscard]] int SGEEV(char jobvl, char jobvr, int n, std::span<float> a, int lda, std::span<float> wr,
                        std::span<float> wi, std::span<float> vl, int ldvl, std::span<float> vr, int ldvr,
                        std::span<float> work, int lwork);

/// Cholesky factor of the symmetric positive-definite n x n matrix A, in the
/// triangle UPLO ('L' or 'U') of A; the other triangle is not touched.
[[nodiscard]] int SPOTRF(char uplo, int n, std::span<float> a, int lda);

/// Solves A X = B with the Cholesky factor of A from SPOTRF.
[[nodiscard]] int SPOTRS(char uplo, int n, int nrhs, std::span<const float> a, int lda, std::span<float> b, int ldb);

/// Inverse of A from its Cholesky factor (SPOTRF), written into the triangle
/// UPLO of A.
[[nodiscard]] int SPOTRI(char uplo, int n, std::span<float> a, int lda);

}  // namespace plat::lapack
