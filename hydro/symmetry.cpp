// Mirror-symmetry completion of drift tables given from 0 to 180 degrees
// (SYMDRF); that of the motion transfer functions is the model's WFMSYM.
#include "hydro/symmetry.hpp"

#include <array>

#include "platform/fmath.hpp"


namespace hydro {

namespace {
constexpr float TWOPI = plat::fm::two_pi_f;
using model::S_LONG;
}  // namespace

void SYMDRF(plat::Array1<float>& dir, plat::Array3<float>& coef) {
    const int m = static_cast<int>(dir.extent(1));
    const int n = (m + 1) / 2;
    const int nf = static_cast<int>(coef.extent(1));
    const int ndof = static_cast<int>(coef.extent(3));
    if (coef.extent(2) < m) return;
    for (int j = 1; j <= n - 1; ++j) {
        dir(n + j) = TWOPI - dir(n - j);
        for (int d = 1; d <= ndof; ++d) {
            float s = 1.0f;
            if (ndof == 6) s = S_LONG[d - 1];
            else if (ndof == 3) s = d == 1 ? 1.0f : -1.0f;
            else continue;
            for (int f = 1; f <= nf; ++f) coef(f, n + j, d) = s * coef(f, n - j, d);
        }
    }
}

}  // namespace hydro
