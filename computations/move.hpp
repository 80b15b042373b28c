// MOVE VESSEL of the MOORING SYSTEM COMPUTATION menu: the user places the
// vessel at a new position and sees its mooring lines there (directions,
// tensions and, in 3 degrees of freedom, the winch runs that keep the
// tensions); on acceptance the position and the line state become the
// present state of the run.
//
//     int ist = 0;
//     computations::MOVE(pos3, model::REFPNT.x, frame::UNITNO.unit_list(), ist);   // X1, X2, heading
//     computations::MOVE(pos6, model::REFPNT.x, frame::UNITNO.unit_list(), ist);   // 6 components
//
// Units: the unit list of the menu (element 1 input, 2 print, 4 report,
// 11 message unit).  Positions in m and rad; the dialogue shows degrees.
#pragma once

#include <span>

namespace computations {

/// MOVE VESSEL with POS of 3 (X1, X2, heading) or 6 components.  POS is
/// changed only when the user accepts the new position.  ISTAT 0; negative
/// after a failure of the mooring force, a full long-term store or a
/// dialogue failure in batch mode.  The thruster state is refreshed at the
/// final position unless ISTAT is negative.
void MOVE(std::span<float> POS, std::span<const float> REFPT, std::span<const int> IUNIT, int& ISTAT);

/// The move in 3 degrees of freedom (X1, X2, HEAD changed on acceptance).
void MOVE_3DOF(std::span<const int> IUNIT, float& X1, float& X2, float& HEAD, std::span<const float> REFPT,
               int& ISTAT);

/// The move in 6 degrees of freedom.  The line directions (relative to the
/// heading, as every other routine reads them) and the fairlead tensions at
/// the new position are stored in MOORSYS only when it is accepted.
void MOVE_6DOF(std::span<const int> IUNIT, std::span<float> POS, std::span<const float> REFPT, int& ISTAT);

}  // namespace computations
