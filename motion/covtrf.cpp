// Transformation of a motion covariance matrix to a point and a direction.
#include "motion/covtrf.hpp"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {

// C := (A C) A', in single precision through two intermediate matrices.
void congruence(const plat::Array2<float>& a, plat::Array2<float>& c, int n) {
    // Separate ac and r are needed because c is read throughout the first product and must not
    // change under it.
    plat::Array2<float> ac(n, n), r(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            float s = 0.0f;
            for (int k = 1; k <= n; ++k) s += a(i, k) * c(k, j);
            ac(i, j) = s;
        }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            float s = 0.0f;
            // Reading a(j, k) instead of a(k, j) is what applies the transpose of A.
            for (int k = 1; k <= n; ++k) s += ac(i, k) * a(j, k);
            r(i, j) = s;
        }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) c(i, j) = r(i, j);
}

bool any_nonzero(std::span<const float> v) {
    return std::any_of(v.begin(), v.end(), [](float x) { return x != 0.0f; });
}

}  // namespace

void COVTRF(std::span<const float> point, std::span<const float> angles, plat::Array2<float>& c, int& istat) {
    const int n = static_cast<int>(c.extent(1));
    if ((n != 3 && n != 6) || c.extent(2) != n) {
        istat = -1;
        return;
    }
    istat = 0;
    if (point.size() >= 3 && any_nonzero(point)) {
        plat::Array2<float> t(n, n);
        for (int i = 1; i <= n; ++i) t(i, i) = 1.0f;
        const float x1 = point[0], x2 = point[1], x3 = point[2];
        if (n == 6) {
            // Column 4 to 6 entries are the rotations' lever arms. For the point (10, 0, 0), sway
            // gains 10 times yaw and heave loses 10 times pitch.
            t(1, 5) = x3;
            t(1, 6) = -x2;
            t(2, 4) = -x3;
            t(2, 6) = x1;
            t(3, 4) = x2;
            t(3, 5) = -x1;
        } else {
            // With three degrees of freedom the third index is yaw, so x3 has no effect here.
            t(1, 3) = -x2;
            t(2, 3) = x1;
        }
        congruence(t, c, n);
    }
    // The turn must follow the move, because the lever arms are given in the vessel's own axes.
    // With angles (pi/2, 0) row 1 of S becomes (0, 1), so the new c(1, 1) is the old c(2, 2).
    if (angles.size() >= 2 && any_nonzero(angles)) {
        const float c1 = std::cos(angles[0]), s1 = std::sin(angles[0]);
        const float c2 = std::cos(angles[1]), s2 = std::sin(angles[1]);
        plat::Array2<float> s(n, n);
        s(1, 1) = c1 * c2;
        s(1, 2) = s1 * c2;
        s(2, 1) = -s1;
        s(2, 2) = c1;
        if (n == 6) {
            s(1, 3) = -s2;
            s(3, 1) = c1 * s2;
            s(3, 2) = s1 * s2;
            s(3, 3) = c2;
        } else {
            s(3, 3) = c2;
        }
        congruence(s, c, n);
    }
}

}  // namespace motion
