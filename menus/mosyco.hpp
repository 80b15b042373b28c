// MOORING SYSTEM COMPUTATION: the branch menu of the main loop for the
// static computations of the moored vessel (branch code 4).  On entry it
// evaluates and prints the static external forces; its items act on the
// run's vessel position, and the jump items and Terminate return the next
// branch code.
//
//     computations::MOSYCO(position, dof6, branch, duration, refpnt, units, status);
#pragma once

#include <array>
#include <span>

namespace menus {

/// The menu.  POSITION: the run's vessel position (X1, X2, X3, roll, pitch,
/// heading; m, rad), changed by the items that move the vessel (in 3 degrees
/// of freedom only X1, X2 and the heading).  IBRANCH (out): 1 SYSTEM, 2
/// VESSEL RESPONSE, 3 SINGLE LINE, 5 Terminate.  DURATION: the short-term
/// statistics duration (s).  REFPNT: the reference point.  UNITS: the unit
/// list.  IERR: negative on a failure that ends the run (a failed item in a
/// batch run, a failed menu answer).
void MOSYCO(std::span<float, 6> POSITION, bool DOF6, int& IBRANCH, float& DURATION, std::span<const float, 3> REFPNT,
            std::span<const int> UNITS, int& IERR);

}  // namespace menus
