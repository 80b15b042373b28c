// SYMEX2 and SYMEX3: mirror completion of half-circle KVETO coefficient
// tables, in place.
#include "hydro/symex.hpp"

#include <array>

#include "platform/fmath.hpp"

namespace hydro {

namespace {

constexpr float TWOPI = plat::fm::two_pi_f;

// Slot count of the given half (m) after the directions are mirrored.
int mirror_directions(plat::Array1<float>& dir) {
    const int n = dir.allocated() ? static_cast<int>(dir.extent(1)) : 0;
    const int m = static_cast<int>(static_cast<float>(n + 1) * 0.5f);
    for (int k = 1; k <= m - 1; ++k) dir(m + k) = TWOPI - dir(m - k);
    return m;
}

// Column signs under the mirror image; empty for an unknown column count.
const float* signs(long ncol) {
    static const std::array<float, 3> s3{1.0f, -1.0f, -1.0f};
    static const std::array<float, 6> s6{1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
    return ncol == 3 ? s3.data() : ncol == 6 ? s6.data() : nullptr;
}

}  // namespace

void SYMEX2(plat::Array1<float>& dir, plat::Array2<float>& table) {
    const int m = mirror_directions(dir);
    const float* s = table.allocated() ? signs(table.extent(2)) : nullptr;
    if (s == nullptr) return;
    const int ncol = static_cast<int>(table.extent(2));
    for (int j = 1; j <= ncol; ++j)
        for (int k = 1; k <= m - 1; ++k) table(m + k, j) = s[j - 1] * table(m - k, j);
}

void SYMEX3(plat::Array1<float>& dir, plat::Array3<float>& table) {
    const int m = mirror_directions(dir);
    const float* s = table.allocated() ? signs(table.extent(3)) : nullptr;
    if (s == nullptr) return;
    const int nf = static_cast<int>(table.extent(1));
    const int ncol = static_cast<int>(table.extent(3));
    for (int j = 1; j <= ncol; ++j)
        for (int k = 1; k <= m - 1; ++k)
            for (int i = 1; i <= nf; ++i) table(i, m + k, j) = s[j - 1] * table(i, m - k, j);
}

}  // namespace hydro
