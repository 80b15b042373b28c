// The steady environmental load on the vessel at a vessel state, with the
// vessel at rest: wave drift, current, wind and the fixed external force.
//
//     std::array<float, 3> tot, drf, wnd, cur, fix;
//     int ist;
//     environment::FMENV(tot, drf, wnd, cur, fix, state, 6, ist, user);   // USER: the caller's port
#pragma once

#include <span>

#include "frame/dialogue_port.hpp"

namespace environment {

/// Forces (n components each, vessel axes about the vessel origin; n the
/// length of TOTAL, the other arrays as long) at the vessel STATE (3: x, y,
/// heading; 6: x, y, z, roll, pitch, heading): the wave-drift force DRIFT of
/// the present sea (only with wave-drift coefficients and a spectrum of at
/// least 2 rows), the current force CURRENT, the wind force WIND, the fixed
/// force FIXED, and their sum TOTAL.  ISTAT 0; -1 when the wave-drift force
/// fails (its report on IUNIT) or when the fixed-force store refuses the
/// number of components (application error flag set); TOTAL is then zero.
/// USER gives WAVSPC its print level.
void FMENV(std::span<float> total, std::span<float> drift, std::span<float> wind, std::span<float> current,
           std::span<float> fixed, std::span<const float> state, int iunit, int& istat,
           const frame::DialoguePort& user);

}  // namespace environment
