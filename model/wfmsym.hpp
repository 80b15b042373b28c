// Completion of motion transfer functions given over a sector of wave
// directions to the full circle by the mirror symmetry of the hull: the one
// expansion that the hydrodynamic import and the transfer-function
// pre-calculation share.
//
//   values(nfre, ndir, 6) over dir: isympr 1 (0..pi, mirrored about the
//   longitudinal plane) gives 2n-1 directions to 2 pi; isympr 2 (0..pi/2,
//   both planes) gives 4n-3 directions in four quadrants.  The mirrored
//   values are multiplied by the sign of each degree of freedom under the
//   mirror (theta -> 2pi-theta reverses sway, roll, yaw; theta -> pi-theta
//   reverses surge, pitch, yaw).  isympr is 0 on return; any other code
//   changes nothing else.
#pragma once

#include <array>
#include <complex>

#include "platform/farray.hpp"

namespace model {

/// Sign factors per degree of freedom for theta -> 2pi - theta, pi - theta
/// and pi + theta.
inline constexpr std::array<float, 6> S_LONG{1, -1, 1, -1, 1, -1};
inline constexpr std::array<float, 6> S_TRANS{-1, 1, 1, 1, -1, -1};
inline constexpr std::array<float, 6> S_BOTH{-1, -1, 1, -1, -1, 1};

void WFMSYM(plat::Array3<std::complex<float>>& values, plat::Array1<float>& dir, const plat::Array1<float>& fre,
            int& isympr);

}  // namespace model
