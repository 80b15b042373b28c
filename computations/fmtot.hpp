// The total force on the vessel at a vessel state: thrusters, wave drift,
// current with the vessel's own damping, wind, the hydrostatic restoring
// force (6 degrees of freedom), the mooring lines and the fixed force, in
// vessel axes about the vessel origin.  It is the residual of the static
// equilibrium and the driving force of the time simulations.
//
// State and velocity are in global axes: 3 components (X1, X2, heading) or
// 6 (X1, X2, X3, roll, pitch, heading), velocities laid out alike.  The force
// has as many components (surge, sway, yaw or surge, sway, heave, roll,
// pitch, yaw); N and Nm.
//
//     std::array<float, 3> f, x{10, 0, 0}, v{};
//     int ist = 0;
//     computations::FMTOT(f, x, v, 6, ist);
//     if (ist < 0) ...                       // reported by the failing part
#pragma once

#include <span>

namespace computations {

/// Total force FORCE (n = its length: 3 with DOF6 false, 6 with it true) at
/// STATE with VELOCITY.  The partial forces are added in the order thruster,
/// wave drift, current, wind, hydrostatic, mooring, fixed.  ISTAT 0; -1 (or
/// the part's own negative status) when the thruster force, the wave-drift
/// force or the mooring force fails, or when the application error flag is
/// set (by this evaluation) after the spectrum or the fixed force; FORCE is
/// then left as it was.  A flag already set on entry is kept and does not
/// count as a failure.
/// TENS (optional, indexed by line number) receives the line tensions.
void FMTOT(std::span<float> FORCE, std::span<const float> STATE, std::span<const float> VELOCITY, int IUNIT,
           int& ISTAT, std::span<float> TENS = {});

/// Hydrostatic restoring force and moments (6 values) of the heave, roll and
/// pitch of STATE (6 values) with the 3 x 3 restoring matrix H (heave, roll,
/// pitch; by columns), turned by the heel transformation of roll and pitch.
void FMHYDR(std::span<float, 6> FORCE, std::span<const float, 6> STATE, std::span<const float, 9> H);

}  // namespace computations
