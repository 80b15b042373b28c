// Spectral moments, Rayleigh and non-Rayleigh extremes and the Gauss-Hermite
// rule of the vessel-motion statistics.
#include "motion/stats.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/gauss_hermite.hpp"
#include "platform/fmath.hpp"

namespace motion {

// Each interval adds the sum of its two end ordinates times its width, which is twice the
// trapezoid, and the halving follows once after the loop. The outputs are zeroed first and set
// only after the last test, so an early return leaves zeros.
void MOMENT(std::span<const float> s, std::span<const float> w, int n, float& m0, float& m1, float& m2, float& m4,
            float& e2, float& q) {
    m0 = m1 = m2 = m4 = e2 = q = 0.0f;
    // A count beyond either table is refused as well, before any element is read.
    if (n < 2 || static_cast<std::size_t>(n) > s.size() || static_cast<std::size_t>(n) > w.size()) return;
    double sum0 = 0.0, sum1 = 0.0, sum2 = 0.0, sum4 = 0.0;
    for (int l = 0; l + 1 < n; ++l) {
        const double dw = static_cast<double>(w[l + 1]) - static_cast<double>(w[l]);
        const double wa = w[l], wb = w[l + 1];
        // The powers are rounded to single precision before they enter the double sums; keeping
        // them in double would change the last digits of m2 and m4.
        const float wa2 = static_cast<float>(wa * wa), wb2 = static_cast<float>(wb * wb);
        const float wa4 = wa2 * wa2, wb4 = wb2 * wb2;
        sum0 += (static_cast<double>(s[l]) + s[l + 1]) * dw;
        sum1 += (wa * s[l] + wb * s[l + 1]) * dw;
        sum2 += (static_cast<double>(wa2) * s[l] + static_cast<double>(wb2) * s[l + 1]) * dw;
        sum4 += (static_cast<double>(wa4) * s[l] + static_cast<double>(wb4) * s[l + 1]) * dw;
    }
    const double d0 = sum0 / 2.0, d1 = sum1 / 2.0, d2 = sum2 / 2.0, d4 = sum4 / 2.0;
    // Besides refusing a negligible spectrum, this keeps the divisors below above zero.
    if (static_cast<float>(d0) <= 1e-10f || static_cast<float>(d2) <= 1e-10f || static_cast<float>(d4) < 1e-10f) return;
    m0 = static_cast<float>(d0);
    m1 = static_cast<float>(d1);
    m2 = static_cast<float>(d2);
    m4 = static_cast<float>(d4);
    e2 = static_cast<float>(1.0 - (d2 / d0) * (d2 / d4));
    // Rounding can push the value of a very narrow spectrum just below zero.
    if (e2 < 0.0f) e2 = 0.0f;
    const float qq = static_cast<float>(1.0 - d1 * d1 / (d0 * d2));
    q = qq > 0.0f ? std::sqrt(qq) : 0.0f;
}

// With m0 = 1, m2 = 0.36 and t = 10800 the period is 10.47 s, n about 1031 and r 2.634; the most
// probable maximum is then 3.73 and the expected one 3.88. Nothing but zeros is stored until the
// last test is passed.
void RAYMAX(int iopt, float quant, float m0, float m2, float t, float& sig, float& xmax, float& tz) {
    sig = xmax = tz = 0.0f;
    if (t <= 0.0f || m0 <= 0.0f || m2 < 0.0f) return;
    if (iopt < 0 || iopt > 2) return;
    const float s = std::sqrt(m0);
    if (m2 == 0.0f) return;  // infinite period: no maximum in the duration
    const float tzv = (plat::fm::pi_f * 2.0f) * std::sqrt(m0 / m2);
    const float n = t / tzv;
    const float l = std::log(n);
    // Written as a negation so that a NaN leaves here too.
    if (!(l >= 0.0f)) return;
    const float r = std::sqrt(l);
    tz = tzv;
    sig = 2.0f * s;
    switch (iopt) {
        case 0:
            // The asymptotic expected largest peak divides by r; with one
            // maximum the expected value is the mean of one Rayleigh peak.
            xmax = r > 0.0f ? std::sqrt(2.0f * m0) * (r + 0.2886f / r) : s * std::sqrt(plat::fm::pi_f / 2.0f);
            break;
        case 1: xmax = std::sqrt(2.0f * m0) * r; break;
        // Solves (1 - exp(-x^2 / (2 m0)))^n = quant for x. With quant 0.9 and n = 1000 this gives
        // 4.28 standard deviations.
        default: xmax = s * std::sqrt(-2.0f * std::log(1.0f - std::pow(quant, 1.0f / n))); break;
    }
}

// Builds the location u and the scale beta of the Gumbel law, from which each kind is read. For r
// = 1, a and rm vanish and b, d and f are 1, so u = sigma log(nmax): 4.61 for sigma 1 and 100
// maxima, and 5.18 for the expected value.
float NRAYMX(int kind, float q, float sigma, float nmax, float r) {
    if (r <= 0.0f || sigma == 0.0f || nmax <= 0.0f) return 0.0f;
    if (kind < 0 || kind > 2) return 0.0f;
    const float s = std::sqrt(r);
    const float a = (r - 1.0f) / (r + 1.0f);
    const float b = 2.0f * s / (r + 1.0f);
    const float m = s + 4.0f + b;
    const float d = 1.0f / (1.0f / b - 2.0f * a * (r - 1.0f) * (r - 1.0f) / (3.0f * m * m * m));
    const float rm = (r - 1.0f) / m;
    const float f = 1.0f + 0.8f * r * a - rm * rm * (a / 3.0f) * (3.0f * m - 2.0f * b) / m;
    const float u = sigma * (d * (std::log(nmax) + f) - s);
    const float beta = sigma * d;
    switch (kind) {
        case 0: return u + 0.577f * beta;
        case 1: return u;
        // Both logarithms need q strictly between 0 and 1.
        default: return u - beta * std::log(-std::log(q));
    }
}

void GAUSHERM(int n, int m, plat::Array2<float>& x, plat::Array1<float>& w, int msgunit, int& istat) {
    if (m < 2 || m > 10) {
        istat = -1;
        std::string l1(51, ' '), l2(24, ' ');
        (void)plat::fio::write_str(l1, "(A,I3,A)", "Gauss-Hermite integration requested with", m, " points.");
        (void)plat::fio::write_str(l2, "(A,I3)", " Must be in range 2 -", 10);
        const std::vector<std::string> lines{l1, l2};
        frame::DVKERR("GAUSHERM", 1, lines, 1, msgunit);
        return;
    }
    if (n < 1) {
        istat = -1;
        frame::DVKERR("GAUSHERM", 2, "Number of dimensions must be positive", 1, msgunit);
        return;
    }
    long np = 1;
    for (int k = 0; k < n; ++k) np *= m;
    // Tested before the first write, so a refusal leaves both arrays as they were.
    if (x.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(np) || w.size() < static_cast<std::size_t>(np)) {
        istat = -1;
        frame::DVKERR("GAUSHERM", 3, "Arrays too small for the integration points", 1, msgunit);
        return;
    }
    istat = 0;
    std::array<float, 10> gx{}, gw{};
    (void)plat::gauss_hermite(m, gx, gw);  // m is within 2..10, every such rule is held
    // Changes the rule from the weight exp(-t^2) to the normal density: for m = 2 the nodes -0.707
    // and 0.707 become -1 and 1, each with weight 0.5.
    const float sqrt2 = std::sqrt(2.0f);
    const float rsqpi = 1.0f / std::sqrt(plat::fm::pi_f);
    std::vector<float> xi(static_cast<std::size_t>(m)), om(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        xi[static_cast<std::size_t>(i)] = sqrt2 * gx[static_cast<std::size_t>(i)];
        om[static_cast<std::size_t>(i)] = gw[static_cast<std::size_t>(i)] * rsqpi;
    }
    // Point p (0-based) takes in dimension k the node ((p / m^(k-1)) mod m):
    // the same grid that repeating the built block m times per dimension gives.
    for (long p = 0; p < np; ++p) {
        // The digits of p in base m select the nodes: with m = 3 and n = 2, p = 5 gives 2, then 1.
        long rest = p;
        float wp = 1.0f;
        for (int k = 1; k <= n; ++k) {
            const auto i = static_cast<std::size_t>(rest % m);
            rest /= m;
            x(k, static_cast<int>(p + 1)) = xi[i];
            wp *= om[i];
        }
        w(static_cast<int>(p + 1)) = wp;
    }
}

}  // namespace motion
