// Small dense matrix helpers: products with diagonals, transposes, the 3 x 3
// cofactor inverse and the Cholesky inverse of a positive-definite matrix.
#include "positioning/matrix.hpp"

#include <cmath>
#include <cstddef>

namespace positioning {

namespace {

// Column-major element (i, j), 1-based, of leading dimension ld.
inline std::size_t at(int i, int j, int ld) {
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ld);
}

}  // namespace

void MULSYM(std::span<const float> A, std::span<const float> W, std::span<float> C, int N, int M, int LDA, int LDC) {
    for (int i = 1; i <= N; ++i)
        for (int k = 1; k <= i; ++k) {
            float s = 0.0f;
            for (int l = 1; l <= M; ++l) s += A[at(i, l, LDA)] * W[static_cast<std::size_t>(l - 1)] * A[at(k, l, LDA)];
            C[at(i, k, LDC)] = s;
            C[at(k, i, LDC)] = s;
        }
}

void INV33(std::span<const float, 9> C, std::span<float, 9> Cinv, int& STATUS) {
    auto a = [&](int i, int j) { return static_cast<double>(C[at(i, j, 3)]); };
    const double c11 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const double c12 = a(2, 1) * a(3, 3) - a(2, 3) * a(3, 1);
    const double c13 = a(2, 1) * a(3, 2) - a(2, 2) * a(3, 1);
    const double det = a(1, 1) * c11 - a(1, 2) * c12 + a(1, 3) * c13;
    // Dependent rows leave a determinant of rounding size against the product
    // of the row lengths (Hadamard's bound); such a matrix counts as singular.
    double bound = 1.0;
    for (int i = 1; i <= 3; ++i) bound *= std::sqrt(a(i, 1) * a(i, 1) + a(i, 2) * a(i, 2) + a(i, 3) * a(i, 3));
    if (det == 0.0 || !(std::fabs(det) > 1.0e-5 * bound)) {
        STATUS = -1;
        return;
    }
    STATUS = 0;
    const double r = 1.0 / det;
    Cinv[at(1, 1, 3)] = static_cast<float>(c11 * r);
    Cinv[at(2, 1, 3)] = static_cast<float>(-c12 * r);
    Cinv[at(3, 1, 3)] = static_cast<float>(c13 * r);
    Cinv[at(1, 2, 3)] = static_cast<float>(-(a(1, 2) * a(3, 3) - a(1, 3) * a(3, 2)) * r);
    Cinv[at(2, 2, 3)] = static_cast<float>((a(1, 1) * a(3, 3) - a(1, 3) * a(3, 1)) * r);
    Cinv[at(3, 2, 3)] = static_cast<float>(-(a(1, 1) * a(3, 2) - a(1, 2) * a(3, 1)) * r);
    Cinv[at(1, 3, 3)] = static_cast<float>((a(1, 2) * a(2, 3) - a(1, 3) * a(2, 2)) * r);
    Cinv[at(2, 3, 3)] = static_cast<float>(-(a(1, 1) * a(2, 3) - a(1, 3) * a(2, 1)) * r);
    Cinv[at(3, 3, 3)] = static_cast<float>((a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) * r);
}

void MTRSP(std::span<const float> A, std::span<float> B, int NROW, int NCOL, int LDA, int LDB) {
    for (int j = 1; j <= NCOL; ++j)
        for (int i = 1; i <= NROW; ++i) B[at(j, i, LDB)] = A[at(i, j, LDA)];
}

void MULT(std::span<const float> A, std::span<const float> B, std::span<float> C, int N, int L, int M, int LDA,
          int LDB, int LDC) {
    for (int j = 1; j <= M; ++j)
        for (int i = 1; i <= N; ++i) {
            float s = 0.0f;
            for (int k = 1; k <= L; ++k) s += A[at(i, k, LDA)] * B[at(k, j, LDB)];
            C[at(i, j, LDC)] = s;
        }
}

void MULTD(std::span<const float> D, std::span<const float> A, std::span<float> C, int N, int M, int LDA, int LDC) {
    for (int j = 1; j <= M; ++j)
        for (int i = 1; i <= N; ++i) C[at(i, j, LDC)] = D[static_cast<std::size_t>(i - 1)] * A[at(i, j, LDA)];
}

void MCHOL(std::span<float> A, int N, int LDA, int& STATUS) {
    STATUS = 0;
    for (int j = 1; j <= N; ++j) {
        float d = A[at(j, j, LDA)];
        for (int k = 1; k < j; ++k) d -= A[at(j, k, LDA)] * A[at(j, k, LDA)];
        if (!(d > 0.0f)) {
            STATUS = -1;
            return;
        }
        const float ljj = std::sqrt(d);
        A[at(j, j, LDA)] = ljj;
        for (int i = j + 1; i <= N; ++i) {
            float s = A[at(i, j, LDA)];
            for (int k = 1; k < j; ++k) s -= A[at(i, k, LDA)] * A[at(j, k, LDA)];
            A[at(i, j, LDA)] = s / ljj;
        }
    }
}

// MINPD keeps its own factor and inverse rather than LAPACK's SPOTRF and
// SPOTRI: those sum in another order and round the inverse differently in
// the last bit, and the transient simulation, which steps with this inverse
// of the mass matrix for hundreds of steps, then prints other last digits.
void MINPD(std::span<float> A, int N, int LDA, int& STATUS) {
    STATUS = 0;
    if (N < 1) return;
    if (N == 1) {
        if (!(A[0] > 0.0f)) {
            STATUS = -1;
            return;
        }
        A[0] = 1.0f / A[0];
        return;
    }
    MCHOL(A, N, LDA, STATUS);
    if (STATUS < 0) return;
    // L^-1 in place, column by column (lower triangle).
    for (int j = 1; j <= N; ++j) {
        A[at(j, j, LDA)] = 1.0f / A[at(j, j, LDA)];
        for (int i = j + 1; i <= N; ++i) {
            float s = 0.0f;
            for (int k = j; k < i; ++k) s += A[at(i, k, LDA)] * A[at(k, j, LDA)];
            A[at(i, j, LDA)] = -s / A[at(i, i, LDA)];
        }
    }
    // A^-1 = L^-T L^-1: element (i, j), i >= j, is sum over k >= i of Linv(k,i) Linv(k,j).
    for (int j = 1; j <= N; ++j)
        for (int i = j; i <= N; ++i) {
            float s = 0.0f;
            for (int k = i; k <= N; ++k) s += A[at(k, i, LDA)] * A[at(k, j, LDA)];
            A[at(i, j, LDA)] = s;  // only rows k >= i of column i are still needed
        }
    for (int j = 1; j <= N; ++j)
        for (int i = j + 1; i <= N; ++i) A[at(j, i, LDA)] = A[at(i, j, LDA)];
}

}  // namespace positioning
