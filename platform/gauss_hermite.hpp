// The Gauss-Hermite rule for the weight exp(-x^2): the nodes (ascending) and
// weights of the N-point rule, held to single precision, for N = 2..10, 12,
// 16 and 20.  The motion statistics take the rules of 2 to 10 points (scaled
// to a standard normal variable), the drag linearisation of the element
// method those of 12, 16 and 20.
//
//     std::array<float, 3> x, w;
//     if (plat::gauss_hermite(3, x, w)) ...  // x = -1.2247449, 0, 1.2247449
#pragma once

#include <span>

namespace plat {

/// Nodes X (ascending) and weights W of the N-point Gauss-Hermite rule into
/// the first N elements of X and W.  False, X and W not written, when the rule
/// of N points is not held or X or W is shorter than N.
[[nodiscard]] bool gauss_hermite(int n, std::span<float> x, std::span<float> w);

}  // namespace plat
