// Each kind's own routines: what the dialogue derives from its answers, where
// its grid peaks, its densities on the grid and its parameter printout; and
// the sea state's values as the kinds' rows name them.
#include "environment/wave_kinds.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "environment/seastate.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace environment {

namespace fio = plat::fio;

float stored_value(const SeaState& s, SeaValue v) {
    const WaveShape& w = s.shape;
    switch (v) {
        case SeaValue::hs: return w.hs;
        case SeaValue::period: return w.period;
        case SeaValue::beta: return w.jonswap().beta;
        case SeaValue::gamma: return w.jonswap().gamma;
        case SeaValue::siga: return w.jonswap().siga;
        case SeaValue::sigb: return w.jonswap().sigb;
        case SeaValue::alfa: return w.jonswap().alfa;
        case SeaValue::lambda1: return w.ochi_hubble().lambda1;
        case SeaValue::dir: return s.dir;
        case SeaValue::hs2: return w.ochi_hubble().hs2;
        case SeaValue::tp2: return w.ochi_hubble().tp2;
        case SeaValue::lambda2: return w.ochi_hubble().lambda2;
        case SeaValue::dir2: return w.ochi_hubble().dir2;
        case SeaValue::dir2_turned: return frame::ANG2PI(w.ochi_hubble().dir2);
        case SeaValue::nf: return static_cast<float>(SPECTAB.NF);
        case SeaValue::nd: return static_cast<float>(SPECTAB.ND);
    }
    return 0.0f;
}

float sea_value(const SeaState& s, SeaValue v) {
    const float x = stored_value(s, v);
    return is_angle(v) ? x * plat::fm::rad_to_deg_f : x;
}

int sea_count(SeaValue v) { return v == SeaValue::nf ? SPECTAB.NF : v == SeaValue::nd ? SPECTAB.ND : 0; }

void store_value(SeaState& s, SeaValue v, float x) {
    WaveShape& w = s.shape;
    JonswapForm j = w.jonswap();
    OchiHubbleForm o = w.ochi_hubble();
    switch (v) {
        case SeaValue::hs: w.hs = x; return;
        case SeaValue::period: w.period = x; return;
        case SeaValue::dir: s.dir = x; return;
        case SeaValue::beta: j.beta = x; break;
        case SeaValue::gamma: j.gamma = x; break;
        case SeaValue::siga: j.siga = x; break;
        case SeaValue::sigb: j.sigb = x; break;
        case SeaValue::alfa: j.alfa = x; break;
        case SeaValue::lambda1: o.lambda1 = x; w.form = o; return;
        case SeaValue::hs2: o.hs2 = x; w.form = o; return;
        case SeaValue::tp2: o.tp2 = x; w.form = o; return;
        case SeaValue::lambda2: o.lambda2 = x; w.form = o; return;
        case SeaValue::dir2: o.dir2 = x; w.form = o; return;
        case SeaValue::dir2_turned:
        case SeaValue::nf:
        case SeaValue::nd: return;  // printed only
    }
    w.form = j;
}

bool holds_waves(const SpectrumKindRow& k, const SeaState& s) {
    return k.form == FormOf::ochi_hubble ? (s.shape.hs > 0.0f || s.shape.ochi_hubble().hs2 > 0.0f) : s.shape.hs > 0.0f;
}

namespace kinds {

// ------------------------------------------------------------ what the dialogue derives

// PM-1 is given by its height alone: Tz = 5 sqrt(Hs) / 1.408.
void pm1_complete(WaveShape& shape) { shape.period = 5.0f * std::sqrt(shape.hs) / 1.408f; }

// JONSWAP's Phillips constant for the answers given.  A sea without a usable
// peak period (below 0.01 s) gets 0 here; the spectrum refuses it where it is
// formed.
void jonswap_complete(WaveShape& shape) {
    JonswapForm j = shape.jonswap();
    const float hs = shape.hs, tp = shape.period;
    if (hs >= 0.01f && !(tp >= 0.01f)) {
        j.alfa = 0.0f;
    } else {
        const float wp = hs >= 0.01f ? 2.0f * plat::fm::pi_f / tp : 1.2566371f;
        j.alfa = JONALF(hs, wp, j.gamma);
    }
    shape.form = j;
}

// A numeric record of the environment file gives JONSWAP's gamma from its
// height and peak period; the other values of the form stay as stored.
void jonswap_file_form(WaveShape& shape) {
    JonswapForm j = shape.jonswap();
    j.gamma = GAMJON(shape.hs, shape.period);
    shape.form = j;
}

// ------------------------------------------------------------ where the grid peaks

namespace {
// Pierson-Moskowitz: Tz (5 s without height or period), peak at 2 pi / (1.408 Tz).
bool pm_peak(WindSea& ws) {
    if (ws.hs < 0.01f || ws.period < 0.01f) ws.period = 5.0f;
    ws.wp = plat::fm::two_pi_f / (1.408f * ws.period);
    return true;
}
}  // namespace

bool pm1_peak(WaveShape& /*shape*/, WindSea& ws) {
    ws.period = 5.0f * std::sqrt(ws.hs) / 1.408f;
    return pm_peak(ws);
}

bool pm2_peak(WaveShape& shape, WindSea& ws) {
    ws.period = shape.period;
    return pm_peak(ws);
}

bool jonswap_peak(WaveShape& shape, WindSea& ws) {
    const float hs = ws.hs;
    if (hs >= 0.01f && !(shape.period >= 0.01f)) return false;
    ws.wp = hs < 0.01f ? 1.2566371f : plat::fm::two_pi_f / shape.period;
    JonswapForm j = shape.jonswap();
    j.alfa = JONALF(hs, ws.wp, j.gamma);
    shape.form = j;
    return true;
}

bool dps_peak(WaveShape& shape, WindSea& ws) {
    ws.period = shape.period;
    if (ws.hs < 0.01f || ws.period < 0.01f) ws.period = 5.0f;
    ws.wp = plat::fm::two_pi_f / ws.period;
    return true;
}

bool ochi_hubble_peak(WaveShape& shape, WindSea& ws) {
    const OchiHubbleForm o = shape.ochi_hubble();
    ws.tp1 = ws.hs < 0.01f || shape.period < 0.01f ? 5.0f : shape.period;
    ws.tp2 = o.hs2 < 0.01f || o.tp2 < 0.01f ? 5.0f : o.tp2;
    ws.wp = std::max(plat::fm::two_pi_f / ws.tp1, plat::fm::two_pi_f / ws.tp2);
    return true;
}

// ------------------------------------------------------------ the densities on the grid

int pm_point(plat::Array2<float>& tab, const WaveShape& /*shape*/, const WindSea& ws, int nf, float /*dw*/,
             int /*n*/, float /*dir*/) {
    for (int i = 1; i <= nf; ++i) {
        float om = tab(i, 0);
        tab(i, 1) = PMSPEC(ws.hs, ws.period, om);
    }
    return 1;
}

int jonswap_point(plat::Array2<float>& tab, const WaveShape& shape, const WindSea& ws, int nf, float /*dw*/,
                  int /*n*/, float /*dir*/) {
    const JonswapForm j = shape.jonswap();
    for (int i = 1; i <= nf; ++i)
        tab(i, 1) = JOSPEC(ws.wp, j.alfa, j.beta, j.gamma, j.siga, j.sigb, tab(i, 0), plat::fm::gravity_f);
    return 1;
}

int dps_point(plat::Array2<float>& tab, const WaveShape& /*shape*/, const WindSea& ws, int nf, float dw, int /*n*/,
              float /*dir*/) {
    std::vector<float> s(static_cast<std::size_t>(nf));
    DPSPEC(plat::fm::gravity_f, nf, dw, dw, s, ws.hs, ws.period);
    for (int i = 1; i <= nf; ++i) tab(i, 1) = s[static_cast<std::size_t>(i - 1)];
    return 1;
}

// The second component merges with the first when the sea is long-crested
// (N 0) and both travel in the same direction; otherwise it takes column 2.
int ochi_hubble_point(plat::Array2<float>& tab, const WaveShape& shape, const WindSea& ws, int nf, float /*dw*/,
                      int n, float dir) {
    const OchiHubbleForm o = shape.ochi_hubble();
    const bool merge = n == 0 && frame::EQTOL(dir, o.dir2);
    // Two components in two directions need a second column.
    if (!merge && tab.ubound(2) < 2) return -1;
    std::vector<float> s1(static_cast<std::size_t>(nf)), s2(static_cast<std::size_t>(nf));
    const std::span<const float> wl = tab.span_at(static_cast<std::size_t>(nf), 1, 0);
    OHSPEC(wl, shape.hs, ws.tp1, o.lambda1, o.hs2, ws.tp2, o.lambda2, nf, s1, s2);
    for (int i = 1; i <= nf; ++i) {
        const float a = s1[static_cast<std::size_t>(i - 1)], b = s2[static_cast<std::size_t>(i - 1)];
        tab(i, 1) = merge ? a + b : a;
        if (!merge) tab(i, 2) = b;  // merged, column 2 stays as cleared before
    }
    if (merge) return 1;
    tab(0, 2) = o.dir2;
    return 2;
}

// ------------------------------------------------------------ the parameter printout

// "Pierson-Moskwitz" is the program's own spelling of this heading.
void pm_report(int unit, const WaveShape& /*shape*/, const WindSea& ws, float /*dir*/) {
    fio::write(unit, "(/,5X,A,/,5X,A,F6.2,A,5X,A,F6.2,A)", "Pierson-Moskwitz spectrum", "Hs =", ws.hs, " m", "Tz =",
               ws.period, " s");
}

void jonswap_report(int unit, const WaveShape& shape, const WindSea& /*ws*/, float /*dir*/) {
    const JonswapForm j = shape.jonswap();
    fio::write(unit, "(/,5X,A,/,5X,A,F8.5,3X,A,F5.2,5X,A,F6.2,A)", "Jonswap spectrum", "Alfa =", j.alfa, "Gamma =",
               j.gamma, "Tp =", shape.period, " s");
}

void dps_report(int unit, const WaveShape& /*shape*/, const WindSea& ws, float /*dir*/) {
    fio::write(unit, "(/,5X,A,/,5X,A,F6.2,A,5X,A,F6.2,A)", "DPS spectrum", "Hs =", ws.hs, " m", "Tp =", ws.period,
               " s");
}

void ochi_hubble_report(int unit, const WaveShape& shape, const WindSea& ws, float dir) {
    const OchiHubbleForm o = shape.ochi_hubble();
    fio::write(unit,
               "(/,5X,A,/,5X,A,F6.2,A,5X,A,F6.2,A,5X,A,F6.2,5X,A,F6.1,A,/,5X,A,F6.2,A,5X,A,F6.2,A,5X,A,F6.2,5X,A,F6.1,"
               "A,/)",
               "Ochi-Hubble spectrum", "Hs1 =", shape.hs, " m", "Tp1 =", ws.tp1, " s", "Lambda1 =", o.lambda1, "Dir1 =",
               dir * plat::fm::rad_to_deg_f, " deg", "Hs2 =", o.hs2, " m", "Tp2 =", ws.tp2, " s", "Lambda2 =",
               o.lambda2, "Dir2 =", o.dir2 * plat::fm::rad_to_deg_f, " deg");
}

}  // namespace kinds

}  // namespace environment
