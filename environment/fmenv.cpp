// FMENV: the steady environmental load on the vessel at rest, the sum of wave
// drift, current, wind and the fixed external force.
#include "environment/fmenv.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fmath.hpp"
#include "model/curdat.hpp"
#include "environment/forces.hpp"
#include "environment/wafor.hpp"
#include "environment/wavspc.hpp"
#include "frame/dvkerr.hpp"
#include "model/vessel_dat.hpp"

namespace environment {

namespace {

// Copies the first n values of SRC into DST (as many as it holds).
void put(std::span<float> dst, const std::vector<float>& src) {
    std::copy_n(src.begin(), std::min(dst.size(), src.size()), dst.begin());
}
}  // namespace

void FMENV(std::span<float> total, std::span<float> drift, std::span<float> wind, std::span<float> current,
           std::span<float> fixed, std::span<const float> state, int iunit, int& istat,
           const frame::DialoguePort& user) {
    const std::size_t n = total.size();
    for (auto s : {total, drift, wind, current, fixed}) std::fill(s.begin(), s.end(), 0.0f);
    istat = 0;
    if (state.empty()) {
        frame::DVKERR("FMENV", 1, "The vessel state has no components", 1, iunit);
        istat = -1;
        return;
    }
    const float psi = state.back();
    const std::vector<float> zero(n, 0.0f);
    std::vector<float> fd(n, 0.0f), fc(n, 0.0f), fw(n, 0.0f), ff(n, 0.0f);
    const auto& vd = model::VESSEL_DAT;

    // Wave drift.
    if (vd.cwad_present == 1) {
        const WaveTable sea = WAVSPC(user);
        if (wave_spectrum_status() < 0) {
            // The sea state was refused where its spectrum is formed (with
            // SPEC's message): no drift force can be given for it.
            istat = -1;
            return;
        }
        if (sea.rows() >= 2) {
            int st = 0;
            WAFOR(fd, zero, psi, model::CURDAT.CURSPD, model::CURDAT.CURDRN, sea, vd.cwad_dir, vd.cwad_fre, vd.cwad, vd.wddc,
                  vd.wdd_present, vd.curwdf, vd.icurwd, iunit, st);
            put(drift, fd);
            if (st < 0) {
                istat = -1;
                return;
            }
        }
    }

    // Current: the water velocity in vessel axes.
    const float b = model::CURDAT.CURDRN - psi;
    const std::array<float, 2> uc{model::CURDAT.CURSPD * std::cos(b), model::CURDAT.CURSPD * std::sin(b)};
    FMCURR(fc, uc, zero);
    put(current, fc);

    // Wind at the relative direction, in 0..2 pi.
    float alpha = model::WINDAT.WINDRN - psi;
    if (alpha < 0.0f) alpha += plat::fm::two_pi_f;
    alpha = std::fmod(alpha, plat::fm::two_pi_f);
    FMWIND(fw, model::WINDAT, alpha);
    put(wind, fw);

    // Fixed force: fetching it clears the application error flag, which is
    // set again only when the store cannot deliver n components.
    FMFIX(ff, state);
    put(fixed, ff);
    if (frame::ERRGET()) {
        istat = -1;
        return;
    }

    for (std::size_t i = 0; i < n; ++i) total[i] = fd[i] + fc[i] + fw[i] + ff[i];
}

}  // namespace environment
