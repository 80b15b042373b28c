// Small dense matrix helpers of the force distribution and the transient
// simulation: products with a diagonal, the transpose, the 3 x 3 inverse by
// cofactors and the inverse of a symmetric positive-definite matrix through
// its Cholesky factor.
//
// Matrices are single precision, column-major, with explicit leading
// dimensions: element (i, j) of A with leading dimension LDA is
// A[(i-1) + (j-1)*LDA].  Sizes come first as the formulas name them.
//
//     std::array<float, 9> c{...}, ci{};
//     int ist = 0;
//     computations::INV33(c, ci, ist);           // ist -1: (numerically) singular
//     computations::MINPD(m, 6, 6, ist);          // m := inverse of m
#pragma once

#include <span>

namespace positioning {

/// C (N x N, symmetric, leading dimension LDC) = A diag(W) A^T for A of N
/// rows and M columns (leading dimension LDA): C(i,k) = sum_l A(i,l) W(l) A(k,l).
void MULSYM(std::span<const float> A, std::span<const float> W, std::span<float> C, int N, int M, int LDA, int LDC);

/// Cinv = inverse of the 3 x 3 matrix C by cofactors.  STATUS -1 (Cinv not
/// written) when C is singular: when its determinant is 0 or below 1.0E-5 of
/// the product of its row lengths (rows dependent to the precision of the
/// reals), else 0.
void INV33(std::span<const float, 9> C, std::span<float, 9> Cinv, int& STATUS);

/// B (NCOL x NROW, leading dimension LDB) = A^T for A of NROW x NCOL (LDA).
void MTRSP(std::span<const float> A, std::span<float> B, int NROW, int NCOL, int LDA, int LDB);

/// C (N x M) = A (N x L) B (L x M), leading dimensions LDA, LDB, LDC.
void MULT(std::span<const float> A, std::span<const float> B, std::span<float> C, int N, int L, int M, int LDA,
          int LDB, int LDC);

/// C (N x M) = diag(D) A: row i of A scaled by D(i).
void MULTD(std::span<const float> D, std::span<const float> A, std::span<float> C, int N, int M, int LDA, int LDC);

/// Cholesky factor of the symmetric positive-definite N x N matrix A (lower
/// triangle read), written into the lower triangle of A.  STATUS -1 when a
/// pivot is not positive (A then partly overwritten), else 0.
void MCHOL(std::span<float> A, int N, int LDA, int& STATUS);

/// A := inverse of the symmetric positive-definite N x N matrix A (both
/// triangles written).  STATUS -1 when A is not positive definite, else 0.
void MINPD(std::span<float> A, int N, int LDA, int& STATUS);

}  // namespace positioning
