// Wave spectra: the point spectra (Pierson-Moskowitz, JONSWAP, Ochi-Hubble and
// others), cosine-power spreading, and the discretised directional sea.
#include "environment/seastate.hpp"

#include "environment/wave_kinds.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/run.hpp"

namespace environment {

namespace fio = plat::fio;

namespace {

constexpr float kFourPi = 4.0f * plat::fm::pi_f;  // upper limit of every frequency grid
constexpr int kSeaRows = 200;          // frequencies of a parametric wind sea
constexpr int kSpread = 11;            // directions of a short-crested wind sea

// What the sea-state routines keep from one call to the next.
struct SeastateState {
    float gamjon = 0.0f;  // the last result of GAMJON
};
SeastateState g_seastate;
const bool g_seastate_kept = model::keep_for_run(g_seastate);

// Coefficients c1..c26 of the power series 1/Gamma(x) = sum c_k x^k.
constexpr double kInvGamma[26] = {
    1.0,
    0.5772156649015329,
    -0.6558780715202538,
    -0.0420026350340952,
    0.1665386113822915,
    -0.0421977345555443,
    -0.0096219715278770,
    0.0072189432466630,
    -0.0011651675918591,
    -0.0002152416741149,
    0.0001280502823882,
    -0.0000201348547807,
    -0.0000012504934821,
    0.0000011330272320,
    -0.0000002056338417,
    0.0000000061160950,
    0.0000000050020075,
    -0.0000000011812746,
    0.0000000001043427,
    0.0000000000077823,
    -0.0000000000036968,
    0.0000000000005100,
    -0.0000000000000206,
    -0.0000000000000054,
    0.0000000000000014,
    0.0000000000000001,
};

void report(int unit, int number, std::string_view text) { frame::DVKERR("SPEC", number, text, 1, unit); }

}  // namespace

float PMSPEC(float hs, float tz, float& omega) {
    const float tz4 = plat::fm::ipow(tz, 4);
    const float a = 124.025116f * hs * hs / tz4;
    const float b = 496.100464f / tz4;
    if (omega <= 0.0001f) omega = 0.0001f;
    const float e = b / plat::fm::ipow(omega, 4);
    if (e > 160.0f) return 0.0f;
    const float s = a * std::exp(-e) / plat::fm::ipow(omega, 5);
    return s < 1.0e-10f ? 0.0f : s;
}

float JONALF(float hs, float wp, float gamma) {
    const float q = hs * wp * wp / 39.24f;
    return q * q / (0.065f * std::pow(std::max(gamma, 0.0f), 0.803f) + 0.135f);
}

float JOSPEC(float wp, float alfa, float beta, float gamma, float siga, float sigb, float omega, float g) {
    const float w = omega <= 0.0f ? 0.0001f : omega;
    const float sigma = w <= wp ? siga : sigb;
    const float d = w - wp;
    // Peak-enhancement exponent; a zero width leaves the factor gamma at the peak only.
    float r;
    if (d == 0.0f) r = 1.0f;
    else if (sigma == 0.0f) r = 0.0f;
    else r = std::exp(-d * d / (2.0f * sigma * sigma * wp * wp));
    const float shape = -beta * plat::fm::ipow(wp / w, 4);
    float ex;
    if (gamma > 0.0f) ex = std::exp(shape + std::log(gamma) * r);
    else ex = r > 0.0f ? 0.0f : std::exp(shape);  // gamma^r with gamma 0
    const float s = alfa * g * g / plat::fm::ipow(w, 5) * ex;
    return s < 1.0e-10f || !(s == s) ? 0.0f : s;
}

double GAMMA_D(double x) {
    if (x < 2.5) {
        double sum = 0.0, xk = 1.0;
        for (double c : kInvGamma) {
            xk *= x;
            sum += c * xk;
        }
        return 1.0 / sum;
    }
    const double x2 = x * x, x3 = x2 * x, x4 = x3 * x;
    return std::sqrt(plat::fm::two_pi) * std::pow(x, x - 0.5) * std::exp(-x) *
           (1.0 + 1.0 / (12.0 * x) + 1.0 / (288.0 * x2) - 139.0 / (51840.0 * x3) - 571.0 / (2488320.0 * x4));
}

float GAMMA(float x) { return static_cast<float>(GAMMA_D(x)); }

float GAMJON(float hs, float tp) {
    float g = hs > 0.0f ? std::exp(5.75f - 1.15f * tp / std::sqrt(hs)) : g_seastate.gamjon;
    g = std::clamp(g, 1.0f, 5.0f);
    g_seastate.gamjon = g;
    return g;
}

void OHSPEC(std::span<const float> w, float hs1, float tp1, float rl1, float hs2, float tp2, float rl2, int n,
            std::span<float> s1, std::span<float> s2) {
    n = std::min({n, static_cast<int>(w.size()), static_cast<int>(s1.size()), static_cast<int>(s2.size())});
    // Each component in logarithms: C = Hs^2 a^lambda / (4 wp Gamma(lambda)) overflows single precision for
    // large lambda although the densities themselves are small.  The exponential is not cut at a fixed
    // a / r^4 either: near the peak a / r^4 is about lambda, so a fixed cut would wipe out a peaked sea;
    // only values below the single-precision range are taken as 0.
    auto component = [&](float hs, float tp, float rl, std::span<float> s) {
        const double wp = plat::fm::two_pi / tp;
        const double a = (4.0 * rl + 1.0) / 4.0;
        const double lnc = std::log(static_cast<double>(hs) * hs) + rl * std::log(a) - std::log(4.0 * wp) -
                           std::log(GAMMA_D(rl));
        for (int i = 0; i < n; ++i) {
            const double om = w[static_cast<std::size_t>(i)];
            float v = 0.0f;
            if (om > 0.0) {
                const double r = om / wp;
                const double e = a / (r * r * r * r);
                const double lnv = lnc - e - (4.0 * rl + 1.0) * std::log(r);
                if (lnv > -80.0) v = static_cast<float>(std::exp(lnv));
            }
            s[static_cast<std::size_t>(i)] = v;
        }
    };
    component(hs1, tp1, rl1, s1);
    component(hs2, tp2, rl2, s2);
}

void DPSPEC(float g, int n, float w0, float dw, std::span<float> s, float hs, float tp) {
    n = std::min(n, static_cast<int>(s.size()));
    const float tl = 2.0f * std::sqrt(hs);
    const float tpf = 6.6f * std::cbrt(hs);
    float el, eu;
    if (tl >= tp || tp >= 25.0f) {
        el = eu = 1.0f;
    } else {
        el = (tpf - tp) / (tpf - tl);
        eu = (tp - tpf) / (25.0f - tpf);
    }
    float h1, t1, g1, h2, t2;
    if (tp > tpf) {
        const float r = 0.6f + 0.4f * std::exp(-(eu / 0.3f) * (eu / 0.3f));
        h1 = r * hs;
        t1 = tp;
        g1 = 35.0f * std::pow(plat::fm::two_pi_f * hs / (g * tpf * tpf), 0.857142866f) * (1.0f + 6.0f * eu);
        h2 = hs * std::sqrt(1.0f - r * r);
        t2 = 6.6f * std::cbrt(h2);
    } else {
        const float r = 0.7f + 0.3f * std::exp(-(el / 0.5f) * (el / 0.5f));
        h1 = r * hs;
        t1 = tp;
        g1 = 35.0f * std::pow(plat::fm::two_pi_f * h1 / (g * tp * tp), 0.857142866f);
        h2 = hs * std::sqrt(1.0f - r * r);
        t2 = tpf + 2.0f;
    }
    const float ag = g1 > 1.0f ? (1.0f + 1.1f * std::pow(std::log(g1), 1.19f)) / g1 : 1.0f / g1;
    const float a1 = 3.26f * (h1 * h1 * t1 / 16.0f) * ag / plat::fm::two_pi_f;
    const float w1 = plat::fm::two_pi_f / t1;
    for (int i = 0; i < n; ++i) {
        const float om = w0 + static_cast<float>(i) * dw;
        float v = 0.0f;
        if (om > 0.0f) {
            const float fn = om / w1;
            const float sig = fn > 1.0f ? 0.09f : 0.07f;
            const float q = (fn - 1.0f) / sig;
            const float f4 = 1.0f / plat::fm::ipow(fn, 4);
            v = a1 * std::pow(g1, std::exp(-0.5f * q * q)) * f4 * std::exp(-f4);
        }
        s[static_cast<std::size_t>(i)] = v;
    }
    if (t2 >= 1.0e-12f) {
        const float a2 = 3.26f * (h2 * h2 * t2 / 16.0f) / plat::fm::two_pi_f;
        const float w2 = plat::fm::two_pi_f / t2;
        for (int i = 0; i < n; ++i) {
            const float om = w0 + static_cast<float>(i) * dw;
            if (om <= 0.0f) continue;
            const float y = 1.0f / plat::fm::ipow(om / w2, 4);
            if (y <= 50.0f) s[static_cast<std::size_t>(i)] += a2 * y * std::exp(-y);
        }
    }
}

void DIRFAC(std::array<float, 2> par, int nd, std::span<float> dirs, std::span<float> wgt, int inorm) {
    nd = std::min({nd, static_cast<int>(dirs.size()), static_cast<int>(wgt.size())});
    if (nd < 1) return;
    const float dth = plat::fm::pi_f / static_cast<float>(nd + 1);
    float sum = 0.0f;
    for (int i = 1; i <= nd; ++i) {
        const float phi = -0.5f * plat::fm::pi_f + static_cast<float>(i) * dth;
        dirs[static_cast<std::size_t>(i - 1)] = par[0] + phi;
        const float w = std::pow(std::fabs(std::cos(phi)), par[1]);
        wgt[static_cast<std::size_t>(i - 1)] = w;
        sum += w;
    }
    if (inorm == 1 && sum > 0.0f)
        for (int i = 0; i < nd; ++i) wgt[static_cast<std::size_t>(i)] /= sum;
}

namespace {

// NF frequencies in TAB(., 0), evenly spaced up to min(4 wp, 4 pi); returns
// the step.
float frequency_grid(plat::Array2<float>& tab, int nf, float wp) {
    const float wmax = std::min(4.0f * wp, kFourPi);
    const float dw = wmax / static_cast<float>(nf);
    float w = 0.0f;
    for (int i = 1; i <= nf; ++i) {
        w += dw;
        tab(i, 0) = w;
    }
    return dw;
}

// Column 1 spread over kSpread directions about DIR with cosine power N; an
// Ochi-Hubble second component (direction DIR2) stays long-crested, after the
// spread columns.  Returns the number of columns.
int spread_wind_sea(plat::Array2<float>& tab, int nf, int n, float dir, int nsea, float dir2) {
    std::array<float, kSpread> dirs{}, wgt{};
    DIRFAC({dir, static_cast<float>(n)}, kSpread, dirs, wgt, 1);
    if (nsea == 2) {
        for (int i = 1; i <= nf; ++i) {
            tab(i, 12) = tab(i, 2);
            tab(i, 2) = 0.0f;
        }
        tab(0, 12) = dir2;
    }
    for (int j = kSpread; j >= 1; --j) {
        tab(0, j) = dirs[static_cast<std::size_t>(j - 1)];
        for (int i = 1; i <= nf; ++i) tab(i, j) = tab(i, 1) * wgt[static_cast<std::size_t>(j - 1)];
    }
    return nsea + kSpread - 1;
}

// The swell's own grid (no wind sea): step SIGMA / 10 up to WS + 4 SIGMA, at
// most MXF rows.  Returns the number of rows.
int swell_grid(float ws, float sigma, int mxf, float& dw) {
    dw = sigma / 10.0f;
    const float wmax = ws + 4.0f * sigma;
    int ns = static_cast<int>(wmax / dw + 0.5f);
    if (ns > mxf) {
        dw = wmax / static_cast<float>(mxf);
        ns = mxf;
    }
    return ns;
}

// The Gaussian swell spectrum of height HSS about WS in column K, rows 1..NS
// (frequencies into column 0), scaled to its variance; direction SDIR.
void swell_column(plat::Array2<float>& tab, int k, int ns, float dw, float ws, float sigma, float hss, float sdir) {
    float sum = 0.0f;
    const float amp = hss * hss / (40.1060524f * sigma);
    for (int i = 1; i <= ns; ++i) {
        const float w = static_cast<float>(i) * dw;
        tab(i, 0) = w;
        const float d = amp * std::exp(-(w - ws) * (w - ws) / (2.0f * sigma * sigma));
        tab(i, k) = d;
        sum += d;
    }
    if (sum >= 1.0e-10f) {
        const float scale = hss * hss / (16.0f * dw * sum);
        for (int i = 1; i <= ns; ++i) tab(i, k) *= scale;
        tab(0, k) = sdir;
    }
}

}  // namespace

void SPEC(int iwind, int iswell, SeaState& sea, int mxf, int mxd, int& nf, int& nd, plat::Array2<float>& tab,
          int iprint, int imsunit, int iprunit, int& istat) {
    const SpectrumKindRow* kind = spectrum_kind(sea.type);
    // The numerical spectrum is the stored table itself.
    if (kind != nullptr && kind->tabulated) return;
    const int rowmax = static_cast<int>(tab.ubound(1));
    const int colmax = static_cast<int>(tab.ubound(2));
    mxf = std::min(mxf, rowmax);
    int nsea = 0;     // wind-sea columns
    float dw = 0.0f;  // frequency step
    if (iwind == 0) {
        nf = 1;
    } else {
        nd = 0;
        nf = std::min(mxf, kSeaRows);
        for (long j = tab.lbound(2); j <= tab.ubound(2); ++j)
            for (int i = 0; i <= nf; ++i) tab(i, j) = 0.0f;
        if (kind == nullptr) {
            report(imsunit, 1,
                   fio::format("(A,I0,A)", "Unknown spectrum type (Should be between 1 and ", last_spectrum_kind(), ")"));
            istat = -1;
            return;
        }
        const SpectrumFormula& f = kind->formula;
        WindSea ws;
        ws.hs = sea.shape.hs;
        if (!f.peak(sea.shape, ws)) {
            report(imsunit, 2, f.refused);
            istat = -1;
            nf = 0;  // no table: no frequency row, no direction
            return;
        }
        dw = frequency_grid(tab, nf, ws.wp);
        nsea = f.point(tab, sea.shape, ws, nf, dw, sea.n, sea.dir);
        if (nsea < 0) {
            report(imsunit, 3, "Too many wave directions");
            istat = -1;
            nd = 0;
            return;
        }
        tab(0, 1) = sea.dir;
        if (iprint > 3) f.report(iprunit, sea.shape, ws, sea.dir);

        if (sea.n != 0) {
            if (mxd < 13 || colmax < 13) {
                report(imsunit, 3, "Too many wave directions");
                istat = -1;
                nd = nsea;
                return;
            }
            nsea = spread_wind_sea(tab, nf, sea.n, sea.dir, nsea, sea.shape.ochi_hubble().dir2);
        }
    }

    if (iswell != 1) {
        nd = nsea;
        return;
    }

    // Swell: a Gaussian spectrum in a column of its own.
    const int k = nsea + 1;
    if (k > colmax || k > mxd) {
        report(imsunit, 3, "Too many wave directions");
        istat = -1;
        nd = nsea;
        return;
    }
    sea.tps = std::max(sea.tps, 1.0f);
    sea.sigs = std::max(sea.sigs, 0.001f);
    const float t = sea.tps, sd = sea.sigs;
    if (sd >= t) {
        // 1/(T - s) would be infinite or negative: no spectrum of that width exists.
        report(imsunit, 4, "Standard deviation of the swell period must be less than its peak period");
        istat = -1;
        nd = nsea;
        return;
    }
    const float ws = plat::fm::two_pi_f / t;
    const float sigma = plat::fm::pi_f * (1.0f / (t - sd) - 1.0f / (t + sd));
    int ns = nf;
    if (iwind == 0) {
        ns = swell_grid(ws, sigma, mxf, dw);
        nf = ns;
    }
    nd = k;
    swell_column(tab, k, ns, dw, ws, sigma, sea.hss, sea.sdir);
    if (nd == 2 && frame::EQTOL(sea.sdir, sea.dir)) {
        for (int i = 1; i <= ns; ++i) {
            tab(i, 1) += tab(i, 2);
            tab(i, 2) = 0.0f;
        }
        nd = 1;
    }
}

}  // namespace environment
