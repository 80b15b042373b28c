// The force of the thruster system on the vessel: the given thrust of the
// thrusters of THRDAT plus, with the ATA/DP system on, the controller force
// of ATADAT.  Forces in N, moments in Nm, in vessel axes; thruster
// directions in vessel axes from x towards y.
//
// The ATA/DP switch (SYSSTA word 9): 1 applies the controller force directly
// on the controlled axes; 2 hands it to the thruster allocation
// (positioning::allocate_dp_thrust).
//
//     std::array<float, 3> f;
//     int ist;
//     environment::FMTHRU(state, velocity, f, 6, ist);
#pragma once

#include <array>
#include <functional>
#include <span>

namespace environment {

/// Thruster force at STATE with VELOCITY (global axes; 3 or 6 components)
/// into FORCE (vessel axes, as many components).  ISTAT 0; -1 when the state
/// has neither 3 nor 6 components (reported under "FMTHRU" on IUNIT) or the
/// DP distribution fails.
void FMTHRU(std::span<const float> state, std::span<const float> velocity, std::span<float> force, int iunit,
            int& istat);

/// Sum of the given thrust: MODE 2 the thrusters of flag 2, 3 all, otherwise
/// those of flag 1.  FX, FY the force, MZ the yaw moment.
void THRSUM(int nt, std::span<const float> thrust, std::span<const float> dir, std::span<const float> x,
            std::span<const float> y, std::span<const int> flag, int mode, float& fx, float& fy, float& mz);

/// DP controller force F = K e + D w + F0 for the POS (X1, X2, heading) and
/// VEL (dX1/dt, dX2/dt, heading rate), with the 3 x 3 matrices K and D
/// (by columns), the global reference position REF, the reference point on
/// the vessel VREF (x, y) and the static force F0.
void DPFOR(std::span<const float, 3> pos, std::span<const float, 3> vel, std::span<const float, 9> k,
           std::span<const float, 9> d, std::span<const float, 3> ref, std::span<const float, 2> vref,
           std::span<const float, 3> f0, std::span<float, 3> f);

/// The controller force of the ATA/DP system with switch ISWI into F: switch
/// 1 the controller force on the masked axes, 2 the force the thruster
/// allocation produces (status negative when it fails, reported by the
/// allocation), any other switch F unchanged.
void DPFOTH(std::span<const float, 3> pos, std::span<const float, 3> vel, int iswi, std::span<float, 3> f,
            int iunit, int& istat);

}  // namespace environment
