// Point times matrix, matrix product and scaled Gauss-Jordan inversion of the
// kernel's 4 x 4 transformations.
#include "graphics/kernel/matrix.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace graphics {
namespace {
// Transforms a homogeneous point, multiplies two matrices and inverts one in place, with 1-based
// rows and columns turned into span indices here: (2, 3) gives 4 x 2 + 2 - 1 = 9. The routines
// share no state and can be called in any order. Inversion scales the matrix, eliminates, undoes
// the row exchanges and removes the scaling, so its result is usable only when SINGULAR comes back
// false.
constexpr int at(int i, int j) { return 4 * (j - 1) + i - 1; }
}  // namespace

void VECMAT(std::span<const float> p, std::span<const float> m, std::span<float> q) {
    // The sum is built in a local array, so Q may be the same storage as P.
    std::array<float, 4> r{};
    for (int k = 1; k <= 4; ++k) {
        const float pk = p[k - 1];
        if (pk == 0.0f) continue;
        for (int i = 1; i <= 4; ++i) r[i - 1] += m[at(i, k)] * pk;
    }
    for (int i = 0; i < 4; ++i) q[i] = r[i];
}

void MATMUL(std::span<const float> a, std::span<const float> b, std::span<float> c) {
    for (int j = 1; j <= 4; ++j) {
        for (int i = 1; i <= 4; ++i) {
            float s = 0.0f;
            for (int k = 1; k <= 4; ++k) {
                const float aik = a[at(i, k)];
                if (aik != 0.0f) s += aik * b[at(k, j)];
            }
            // Stored while A and B are still being read: column 2 needs A's first column again,
            // which an overlapping C would have overwritten.
            c[at(i, j)] = s;
        }
    }
}

void MATINV(std::span<float> a, bool& singular) {
    singular = false;
    std::array<float, 5> cfac{1, 1, 1, 1, 1}, rfac{1, 1, 1, 1, 1};
    for (int j = 1; j <= 4; ++j) {
        float big = 0.0f;
        for (int i = 1; i <= 4; ++i) big = std::max(big, std::fabs(a[at(i, j)]));
        if (big > 0.0f) {
            cfac[j] = big;
            for (int i = 1; i <= 4; ++i) a[at(i, j)] /= big;
        }
    }
    for (int i = 1; i <= 4; ++i) {
        float big = 0.0f;
        for (int j = 1; j <= 4; ++j) big = std::max(big, std::fabs(a[at(i, j)]));
        // After column scaling no element exceeds 1 in size, so a row whose largest is 1 needs no
        // factor.
        if (big > 0.0f && big < 1.0f) {
            rfac[i] = big;
            for (int j = 1; j <= 4; ++j) a[at(i, j)] /= big;
        }
    }
    // Gauss-Jordan with full pivoting, in place.
    std::array<int, 5> used{}, prow{}, pcol{};
    for (int step = 1; step <= 4; ++step) {
        float big = -1.0f;
        int ir = 0, ic = 0;
        for (int i = 1; i <= 4; ++i) {
            // One array serves rows and columns, because the exchange below puts each pivot on the
            // diagonal at (ic, ic).
            if (used[i] == 1) continue;
            for (int j = 1; j <= 4; ++j) {
                if (used[j] == 1) continue;
                if (std::fabs(a[at(i, j)]) > big) {
                    big = std::fabs(a[at(i, j)]);
                    ir = i;
                    ic = j;
                }
            }
        }
        // The limit applies to scaled values, so 1.0e-5 times the identity still inverts. On this
        // return A is left scaled and partly reduced.
        if (ic == 0 || used[ic] != 0 || big <= 1.0e-6f) {
            singular = true;
            return;
        }
        used[ic] = 1;
        if (ir != ic)
            for (int j = 1; j <= 4; ++j) std::swap(a[at(ir, j)], a[at(ic, j)]);
        prow[step] = ir;
        pcol[step] = ic;
        const float piv = a[at(ic, ic)];
        // Putting 1 here before the division leaves 1 / piv, the inverse's own element, in the
        // pivot's place.
        a[at(ic, ic)] = 1.0f;
        for (int j = 1; j <= 4; ++j) a[at(ic, j)] /= piv;
        for (int i = 1; i <= 4; ++i) {
            if (i == ic) continue;
            const float f = a[at(i, ic)];
            a[at(i, ic)] = 0.0f;
            for (int j = 1; j <= 4; ++j) a[at(i, j)] -= a[at(ic, j)] * f;
        }
    }
    // Row exchanges made on A become column exchanges on its inverse, undone last to first.
    for (int step = 4; step >= 1; --step) {
        if (prow[step] != pcol[step])
            for (int i = 1; i <= 4; ++i) std::swap(a[at(i, prow[step])], a[at(i, pcol[step])]);
    }
    // Unscale: A = R C with R, C diagonal gives inverse = C^-1 inv(scaled) R^-1.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) a[at(i, j)] /= cfac[i] * rfac[j];
}

}  // namespace graphics
