// Wind gust spectra (API, Davenport, Harris, ISO) as density per unit of
// angular frequency for a mean speed at a reference height.
#include "environment/gust.hpp"
#include "platform/fmath.hpp"
#include "model/run.hpp"

#include <cmath>

namespace environment {

namespace {

// The last profile inversion of ISOSPEC.
struct IsoCache {
    // Values that no call can match, since ISOSPEC passes on only speeds above 0, so the first
    // lookup always computes.
    float u = -999.0f, z = -999.0f, u0 = 0.0f;
};
IsoCache g_iso;
const bool g_iso_kept = model::keep_for_run(g_iso);

// The 10 m one-hour speed U0 with U = U0 (1 + C ln(Z/10)), C = 0.0573 sqrt(1 + 0.15 U0).
float iso_u10(float u, float z) {
    // Exact comparison is enough: a spectrum is evaluated at many frequencies for one unchanged
    // speed and height.
    if (u == g_iso.u && z == g_iso.z) return g_iso.u0;
    float u0;
    if (z == 10.0f) {
        u0 = u;
    } else {
        const float l10 = std::log(z / 10.0f);
        float c = 0.0573f * std::sqrt(1.0f + 0.15f * u);
        float a = u;
        float b = u / (1.0f + c * l10);
        int steps = 0;
        bool converged = true;
        while (a - b > 1.0e-6f) {
            if (steps == 100) {
                converged = false;
                break;
            }
            ++steps;
            const float den = 1.0f + c * l10;
            // Newton step on C. a is the U0 that would give this C, b the U0 that the profile
            // gives with it; they agree at the solution, and the divisor is the derivative of a -
            // b. For U = 20, Z = 20 the start is C = 0.1146 and b = 18.53.
            c = c - (a - b) / (2.0f * c / 0.000492493564f + u * l10 / (den * den));
            a = ((c / 0.0573f) * (c / 0.0573f) - 1.0f) / 0.15f;
            b = u / (1.0f + c * l10);
        }
        // If 100 steps do not meet the tolerance, the uncorrected speed U is used.
        u0 = converged ? b : u;
    }
    g_iso = IsoCache{u, z, u0};
    return u0;
}

}  // namespace

float APISPEC(float omega, float u, float z, float a) {
    if (u <= 0.0f) return 0.0f;
    // The height exponent changes at 20 m, where both forms give a factor of 1, so sigma has no
    // jump: U = 20 gives 3 m/s there.
    const float sigma = 0.15f * u * std::pow(z / 20.0f, z <= 20.0f ? -0.125f : -0.275f);
    const float fp = a * u / z;
    const float f = omega / plat::fm::two_pi_f;
    return sigma * sigma / (fp * std::pow(1.0f + 1.5f * f / fp, 5.0f / 3.0f)) / plat::fm::two_pi_f;
}

float ISOSPEC(float omega, float u, float z) {
    if (u <= 0.0f) return 0.0f;
    const float u0 = iso_u10(u, z);
    float f = omega / plat::fm::two_pi_f;
    if (f > 0.5f) return 0.0f;
    // Below 1/600 Hz the density is held at its value there; above 0.5 Hz it is cut to 0.
    if (f < 0.00166666671f) f = 0.00166666671f;
    const float ft = 172.0f * f * std::pow(z / 10.0f, 2.0f / 3.0f) * std::pow(u0 / 10.0f, -0.75f);
    return 320.0f * (u0 / 10.0f) * (u0 / 10.0f) * std::pow(z / 10.0f, 0.45f) /
           std::pow(1.0f + std::pow(ft, 0.468f), 3.56125355f) / plat::fm::two_pi_f;
}

float HARSPEC(float omega, float u, float& z, float kappa, float l) {
    // Done before the speed check, so the caller's height is corrected even when the density
    // returned is 0.
    if (z <= 0.0f) z = 0.001f;
    if (u <= 0.0f) return 0.0f;
    const float u10 = u * std::pow(10.0f / z, 0.125f);
    const float ft = omega / plat::fm::two_pi_f * l / u10;
    return 4.0f * kappa * l * u10 / std::pow(2.0f + ft * ft, 5.0f / 6.0f) / plat::fm::two_pi_f;
}

float DAVSPEC(float omega, float u, float z, float kappa, float l) {
    if (u <= 0.0f) return 0.0f;
    const float u10 = u * std::pow(10.0f / z, 0.125f);
    const float ft = omega / plat::fm::two_pi_f * l / u10;
    // The factor ft makes the density vanish at zero frequency, where the Harris form stays
    // finite. Z must be above 0, as it is not corrected here.
    return 4.0f * kappa * l * u10 * ft / std::pow(1.0f + ft * ft, 4.0f / 3.0f) / plat::fm::two_pi_f;
}

float ISOHMIN(float u) {
    const float c = 1.0f + 0.15f * u;
    const float q = -3.375f * ((1.0f / 3.0f - c) * (1.0f / 3.0f - c) - 1.0f);
    const float disc = q * q - c;
    if (disc < 0.0f) return 0.0f;
    // Smaller root of x^2 + 2 q x + c = 0. U = 20 gives c = 4, q = -42 and x = 0.0477, hence a
    // height of about 0.22 m.
    const float x = -q - std::sqrt(disc);
    return x > 0.0f ? 10.0f * std::exp(-std::sqrt(x) / 0.0573f) : 0.0f;
}


namespace gust_kinds {

// These adapters give the densities one signature for the GUST_KINDS rows. Z is a reference for
// the sake of Harris, the only kind that may change it.
float davenport(float omega, float u, float& z, const model::WindatArea& w) {
    return DAVSPEC(omega, u, z, w.WINCDR, w.WINSCL);
}
float harris(float omega, float u, float& z, const model::WindatArea& w) {
    return HARSPEC(omega, u, z, w.WINCDR, w.WINSCL);
}
float iso(float omega, float u, float& z, const model::WindatArea& /*w*/) { return ISOSPEC(omega, u, z); }
float api(float omega, float u, float& z, const model::WindatArea& w) { return APISPEC(omega, u, z, w.WINFRQ); }
// The ISO profile is inverted only above its lowest height: 10 % above it.
float iso_lowest_height(float u) { return 1.1f * ISOHMIN(u); }

}  // namespace gust_kinds

}  // namespace environment
