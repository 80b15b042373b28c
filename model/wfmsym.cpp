// The mirror-symmetry completion of motion transfer functions (WFMSYM).
#include "model/wfmsym.hpp"
#include "platform/fmath.hpp"

namespace model {

namespace {
constexpr float PI = plat::fm::pi_f;
constexpr float TWOPI = plat::fm::two_pi_f;
}  // namespace

void WFMSYM(plat::Array3<std::complex<float>>& values, plat::Array1<float>& dir, const plat::Array1<float>& fre,
            int& isympr) {
    const int code = isympr;
    isympr = 0;
    if (code != 1 && code != 2) return;
    const int n = static_cast<int>(dir.extent(1));
    const int m = static_cast<int>(fre.extent(1));
    // The direction where two sectors meet is counted once: with n = 3, code 1 gives 5 directions
    // and code 2 gives 9. An empty table needs its own case, as the formulas would give a negative
    // size.
    const int nn = n == 0 ? 0 : (code == 1 ? 2 * n - 1 : 4 * n - 3);
    plat::Array1<float> nd(nn);
    plat::Array3<std::complex<float>> nv(m, nn, 6);
    auto put = [&](int jnew, float theta, int jold, const std::array<float, 6>* s) {
        nd(jnew) = theta;
        for (int d = 1; d <= 6; ++d) {
            const float f = s ? (*s)[d - 1] : 1.0f;
            for (int i = 1; i <= m; ++i) nv(i, jnew, d) = f * values(i, jold, d);
        }
    };
    for (int j = 1; j <= n; ++j) put(j, dir(j), j, nullptr);
    if (code == 1) {
        // Old directions are taken backwards so that the new angles keep rising: 0, pi/2, pi is
        // continued by 3pi/2 (old 2) and 2pi (old 1).
        for (int k = 1; k <= n - 1; ++k) put(n + k, TWOPI - dir(n - k), n - k, &S_LONG);
    } else {
        for (int k = 1; k <= n - 1; ++k) put(n + k, PI - dir(n - k), n - k, &S_TRANS);
        // Starting at old direction 2 avoids a second pi, which the previous loop ended on.
        for (int k = 1; k <= n - 1; ++k) put(2 * n - 1 + k, PI + dir(k + 1), k + 1, &S_BOTH);
        for (int k = 1; k <= n - 1; ++k) put(3 * n - 2 + k, TWOPI - dir(n - k), n - k, &S_LONG);
    }
    dir = std::move(nd);
    values = std::move(nv);
}

}  // namespace model
