// The LF force spectra: slow-drift wave forces from WAVFOR and the linearised
// wind-gust forces from the wind coefficients and the gust spectrum.
#include <algorithm>
#include <cmath>
#include <vector>

#include "environment/wavfor.hpp"
#include "environment/gust.hpp"
#include "frame/dialogue_port.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "motion/lfstat.hpp"
#include "model/curdat.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fmath.hpp"

namespace motion {

// Fills the wave part first, then the wind part, and adds them frequency by frequency. A negative
// ISTAT from either step returns before SFTOT is written.
void FOSPLF(float heading, std::span<float> omlf, plat::Array3<float>& sftot, plat::Array3<float>& sfwave,
            plat::Array3<float>& sfwind, int msgunit, int& istat, frame::DialoguePort& user) {
    istat = 0;
    frame::ERRCLR();
    environment::WAVFOR(heading, omlf, sfwave, msgunit, istat, user);
    if (istat < 0) return;
    // The sizes are read only after WAVFOR has run, and the shorter of the two frequency counts
    // bounds all loops below.
    const int nf = static_cast<int>(std::min<long>(static_cast<long>(omlf.size()), sfwave.extent(1)));
    const int n = static_cast<int>(sfwave.extent(2));
    const auto& vd = model::VESSEL_DAT;
    const auto& wd = model::WINDAT;
    if (vd.cwin_present == 0 || !vd.cwin.allocated()) {
        // Without wind coefficients the wind part must still be cleared, because the sum at the
        // end reads it.
        sfwind.fill(0.0f);
    } else {
        float beta = frame::ANG2PI(wd.WINDRN - heading);
        // The coefficient table runs from 0 to 2 pi, so a relative direction of -pi/2 is looked up
        // as 3pi/2.
        if (beta < 0.0f) beta += plat::fm::two_pi_f;
        std::vector<float> cw(static_cast<std::size_t>(n), 0.0f), slope(static_cast<std::size_t>(n));
        const int ndir = static_cast<int>(vd.cwin.extent(1));
        frame::INTROW(beta, vd.cwin_dir.all(), vd.cwin.all(), ndir, cw, slope, ndir);
        const float u = wd.WINSPD;
        for (int i = 1; i <= nf; ++i) {
            const float om = omlf[static_cast<std::size_t>(i - 1)];
            // A copy of the height, so that a spectrum that adjusts it leaves WINDAT alone.
            float z = wd.WINHGT;
            const environment::GustKindRow* kind = environment::gust_kind(wd.WINSPC);
            if (kind == nullptr) {
                istat = -2;
                frame::ERRTXT("FOSPLF", "Unknown type of wind spectrum. ", 1);
                (void)user.pause();
                return;
            }
            const float su = kind->density(om, u, z, wd);
            // The wind force goes with C u², so a small gust u' changes it by 2 C u u'. Squaring
            // gives 4 u² S times the two coefficients: u = 20 and S = 5 give 8000 Cj Ck. All
            // components follow the same gust, hence the full product matrix.
            for (int j = 1; j <= n; ++j)
                for (int k = 1; k <= n; ++k)
                    sfwind(i, j, k) =
                        4.0f * u * u * su * cw[static_cast<std::size_t>(j - 1)] * cw[static_cast<std::size_t>(k - 1)];
        }
    }
    for (int i = 1; i <= nf; ++i)
        for (int j = 1; j <= n; ++j)
            for (int k = 1; k <= n; ++k) sftot(i, j, k) = sfwave(i, j, k) + sfwind(i, j, k);
}

}  // namespace motion
