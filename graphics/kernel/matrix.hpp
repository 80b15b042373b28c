// The 4 x 4 matrix routines of the kernel: point times matrix, product and
// inversion.  A matrix is 16 reals column by column (element (i, j) at index
// 4 (j - 1) + i - 1 here); a point is a column (x, y, z, w).
#pragma once

#include <span>

namespace graphics {

/// Q = M P; terms with a zero component of P are skipped.
void VECMAT(std::span<const float> p, std::span<const float> m, std::span<float> q);
/// C = A B; terms with a zero element of A are skipped.  C must not be A or B.
void MATMUL(std::span<const float> a, std::span<const float> b, std::span<float> c);
/// Replaces A by its inverse (scaled Gauss-Jordan with full pivoting); SINGULAR
/// is set when no inverse can be formed.
void MATINV(std::span<float> a, bool& singular);

}  // namespace graphics
