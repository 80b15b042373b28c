// The steady loads on the vessel of the current, the wind and the fixed
// external force, and the transfer of a force record to other points.
//
// Force records have n = 3 (surge, sway, yaw moment) or n = 6 (surge, sway,
// heave, roll, pitch, yaw moment) components in vessel axes about the vessel
// origin, N and Nm; the length of the caller's array decides.  Vessel axes: x
// forward, y to starboard, z down.  The coefficients come from VESSEL_DAT;
// a model whose data are missing gives a zero force, and components beyond
// the extent of a coefficient table are 0.
//
//     std::array<float, 3> f;
//     environment::FMCURR(f, {u, v}, std::array<float, 3>{});      // vessel at rest
#pragma once

#include <array>
#include <span>

#include "model/curdat.hpp"

namespace environment {

/// Current force with the vessel's own damping.  UC: the current velocity in
/// vessel axes (x, y; m/s); VEL: the vessel velocity in vessel axes, laid out
/// like the force (m/s, rad/s).  With U, beta the speed and direction (DIRANG)
/// of UC less the vessel's translation: F(k) = CQ_k(beta) U^2 + CL_k(beta) U,
/// the coefficient tables ccurq and ccurl interpolated in direction (end values
/// outside their lists; a table not allocated counts as 0), minus the linear
/// damping matrix times VEL, minus the quadratic damping of VEL at the damping
/// reference point cdmpq_r.  Zero when no current data are present.
void FMCURR(std::span<float> force, std::span<const float, 2> uc, std::span<const float> vel);

/// Wind force Cw_k(alpha) WINSPD^2 with the wind coefficients cwin
/// interpolated at the relative wind direction ALPHA (rad, brought into
/// 0..2 pi; end values outside the list).  Zero when no wind coefficients are
/// present.
void FMWIND(std::span<float> force, const model::WindatArea& windat, float alpha);

/// The fixed external force (get_fixedforce) in vessel axes at the vessel
/// STATE (3: x, y, heading; 6: x, y, z, roll, pitch, heading).  n = 6: the
/// global force turned by roll, pitch and heading (VECTIL), moments = point x
/// turned force + the stored moments; n = 3: the force turned by the heading
/// and yaw moment = P1 F'y - P2 F'x + the stored yaw moment.  Another n: the
/// store's error (application error flag set) and a zero force.
void FMFIX(std::span<float> force, std::span<const float> state);

/// The record F (3 forces, 3 moments about the vessel origin) about each of
/// the N POINTS (3 coordinates each, vessel axes): forces unchanged, moments
/// M - r x F.  RESULTS holds 6 values per point; N < 1 gives nothing.
void FORPNT(std::span<const float, 6> f, int n, std::span<const float> points, std::span<float> results);

/// The same models under the names the total-force computation uses.
inline void CURFOR(std::span<float> force, std::span<const float, 2> uc, std::span<const float> vel) {
    FMCURR(force, uc, vel);
}
inline void WINFOR(std::span<float> force, const model::WindatArea& windat, float alpha) { FMWIND(force, windat, alpha); }
inline void FIXFOR(std::span<float> force, std::span<const float> state) { FMFIX(force, state); }
inline void FMREFP(std::span<const float, 6> f, int n, std::span<const float> points, std::span<float> results) {
    FORPNT(f, n, points, results);
}

}  // namespace environment
