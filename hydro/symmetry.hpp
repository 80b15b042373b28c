// Completion of tables given over a sector of wave directions to the full
// circle by the mirror symmetry of the hull.
//
//   WFMSYM  motion transfer functions values(nfre, ndir, 6) over dir:
//           isympr 1 (0..pi, mirrored about the longitudinal plane) gives
//           2n-1 directions to 2 pi; isympr 2 (0..pi/2, both planes) gives
//           4n-3 directions in four quadrants.  The mirrored values are
//           multiplied by the sign of each degree of freedom under the mirror
//           (theta -> 2pi-theta reverses sway, roll, yaw; theta -> pi-theta
//           reverses surge, pitch, yaw).  isympr is 0 on return; any other
//           code changes nothing else.
//   SYMDRF  a drift table coef(nfre, m, ndof) whose first (m+1)/2 directions
//           end at pi: the rest mirrored about the longitudinal plane.
#pragma once

#include <complex>

#include "platform/farray.hpp"
#include "model/wfmsym.hpp"

namespace hydro {

/// The expansion of the model, shared with the transfer-function
/// pre-calculation of the vessel motion.
using model::WFMSYM;

void SYMDRF(plat::Array1<float>& dir, plat::Array3<float>& coef);

}  // namespace hydro
