// The total force on the vessel at a vessel state and the hydrostatic
// restoring force of heave, roll and pitch.
#include "computations/fmtot.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "computations/fmmoor.hpp"
#include "positioning/thrall.hpp"
#include "model/curdat.hpp"
#include "environment/fmthru.hpp"
#include "environment/forces.hpp"
#include "environment/wafor.hpp"
#include "environment/wavspc.hpp"
#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "model/vessel_dat.hpp"
#include "model/syssta.hpp"

namespace computations {

// Sums the separate forces on the vessel into one vector in vessel axes. FMTOT turns the velocity
// into those axes, lets each part fill its own zeroed array, and adds the arrays only when no part
// has failed. FMHYDR supplies the hydrostatic part for six degrees of freedom: it multiplies
// heave, roll and pitch by the restoring matrix, reverses the sign, and turns force and moments
// through roll and pitch. It overwrites FORCE and adds nothing to earlier contents.
void FMHYDR(std::span<float, 6> FORCE, std::span<const float, 6> STATE, std::span<const float, 9> H) {
    const float z = STATE[2], phi = STATE[3], theta = STATE[4];
    // Column-wise storage with indices from 1, as FMTOT packs it: h(2, 3) is element 1 + 3 * 2 =
    // 7.
    auto h = [&](int i, int j) { return H[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; };
    const float fz = -(h(1, 1) * z + h(1, 2) * phi + h(1, 3) * theta);
    const float mx = -(h(2, 1) * z + h(2, 2) * phi + h(2, 3) * theta);
    const float my = -(h(3, 1) * z + h(3, 2) * phi + h(3, 3) * theta);
    const frame::Vec3 f = frame::ROTRP3({0.0f, 0.0f, fz}, phi, theta);
    const frame::Vec3 m = frame::ROTRP3({mx, my, 0.0f}, phi, theta);
    for (std::size_t k = 0; k < 3; ++k) {
        FORCE[k] = f[k];
        FORCE[k + 3] = m[k];
    }
}

void FMTOT(std::span<float> FORCE, std::span<const float> STATE, std::span<const float> VELOCITY, int IUNIT,
           int& ISTAT, std::span<float> TENS) {
    using model::CURDAT;
    using model::WINDAT;
    const auto& vd = model::VESSEL_DAT;
    const std::size_t n = FORCE.size();
    ISTAT = 0;
    // The length of FORCE chooses the model. STATE may be longer, but only its first n values are
    // used, with the heading taken from element n - 1.
    if ((n != 3 && n != 6) || STATE.size() < n) {
        frame::DVKERR("FMTOT", 1, "Number of DOFS must be 3 or 6", 1, IUNIT);
        ISTAT = -1;
        return;
    }
    // The application error flag tells the failures of this evaluation: a
    // flag left set by an earlier failure is put aside and set again after,
    // so that it does not fail every later evaluation.
    const frame::KeptErrorWord kept;
    const bool dof6 = n == 6;
    const std::span<const float> state = STATE.first(n);
    const float psi = state[n - 1];
    // Velocity components that the caller leaves out count as zero, so a short or empty VELOCITY
    // is accepted.
    auto vel = [&](std::size_t k) { return k < VELOCITY.size() ? VELOCITY[k] : 0.0f; };

    // Vessel-axes velocity: the horizontal components turned by the heading.
    std::array<float, 6> vr{};
    {
        // At a heading of 90 degrees a global velocity (1, 0) becomes (0, -1) in vessel axes. Only
        // the horizontal pair is turned; the other components are copied.
        const float co = std::cos(psi), si = std::sin(psi);
        vr[0] = vel(0) * co + vel(1) * si;
        vr[1] = -vel(0) * si + vel(1) * co;
        if (dof6)
            for (std::size_t k = 2; k < 6; ++k) vr[k] = vel(k);
        else
            vr[2] = vel(2);
    }
    const std::span<const float> vrn(vr.data(), n);

    // Starting from zero lets a part that is not evaluated, such as hyd with three degrees of
    // freedom, drop out of the final sum.
    std::array<float, 6> thr{}, drift{}, cur{}, wind{}, hyd{}, moor{}, fix{};
    const auto part = [&](std::array<float, 6>& a) { return std::span<float>(a.data(), n); };

    // The thruster routine is given the global velocity, unlike the drift and current routines,
    // which take vrn.
    std::array<float, 6> velocity{};
    for (std::size_t k = 0; k < n; ++k) velocity[k] = vel(k);
    environment::FMTHRU(state, std::span<const float>(velocity.data(), n), part(thr), IUNIT, ISTAT);
    if (ISTAT < 0) {
        ISTAT = -1;
        return;
    }

    if (vd.cwad_present != 0) {
        const dialogue::UserPort user;  // the spectrum is printed at the dialogue's file print level
        const environment::WaveTable sea = environment::WAVSPC(user);
        if (frame::ERRGET()) {
            ISTAT = -1;
            return;
        }
        // A spectrum table with fewer than two rows or columns gives zero wave drift and is not an
        // error.
        if (sea.rows() >= 2 && sea.cols() >= 2) {
            environment::WAFOR(part(drift), vrn, psi, CURDAT.CURSPD, CURDAT.CURDRN, sea, vd.cwad_dir, vd.cwad_fre,
                               vd.cwad, vd.wddc, vd.wdd_present, vd.curwdf, vd.icurwd, IUNIT, ISTAT);
            if (ISTAT < 0) return;
        }
    }

    // Current direction relative to the heading: a current towards 90 degrees with the vessel
    // heading 90 degrees lies wholly along the first vessel axis.
    const float b = CURDAT.CURDRN - psi;
    const std::array<float, 2> uc{CURDAT.CURSPD * std::cos(b), CURDAT.CURSPD * std::sin(b)};
    environment::CURFOR(part(cur), uc, vrn);
    environment::WINFOR(part(wind), WINDAT, frame::ANG2PI(WINDAT.WINDRN - psi));

    if (dof6) {
        std::array<float, 9> h{};
        for (int j = 1; j <= 3; ++j)
            for (int i = 1; i <= 3; ++i) h[static_cast<std::size_t>((i - 1) + 3 * (j - 1))] = vd.stif(i, j);
        std::array<float, 6> s6{};
        std::copy_n(state.begin(), 6, s6.begin());
        FMHYDR(hyd, s6, h);
    }

    if (model::SYSSTA(model::SS_MOORING) != 0) {
        // FMMOOR does not write its status when no line is intact, so ms must start at zero.
        int ms = 0;
        FMMOOR(state, part(moor), IUNIT, ms, TENS);
        if (ms < 0) {
            ISTAT = ms;
            return;
        }
    }

    environment::FIXFOR(part(fix), state);
    // Also catches a flag raised since the spectrum check by parts that return no status, such as
    // current and wind.
    if (frame::ERRGET()) {
        ISTAT = -1;
        return;
    }

    // Floating-point addition depends on order, so rearranging the terms can change the last
    // digits of the result.
    for (std::size_t k = 0; k < n; ++k) FORCE[k] = thr[k] + drift[k] + cur[k] + wind[k] + hyd[k] + moor[k] + fix[k];
}

}  // namespace computations
