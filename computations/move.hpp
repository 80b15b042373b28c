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
#include <string_view>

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
/// heading, as every other routine reads them), horizontal distances and
/// fairlead tensions at the new position are stored in MOORSYS only when it
/// is accepted.
void MOVE_6DOF(std::span<const int> IUNIT, std::span<float> POS, std::span<const float> REFPT, int& ISTAT);

/// The lines follow the vessel to its new position POS (3 components: X1,
/// X2, heading; 6: X1, X2, X3, roll, pitch, heading): each line's state there
/// becomes its present state, as an accepted MOVE VESSEL without winch runs
/// makes it, so that a line put in place again later (its table made again)
/// starts from where it stands.  With 3 components every line takes, from the
/// first level of its table, its direction relative to the heading (`alfa`),
/// fairlead tension (`tens`), horizontal and anchor tension, suspended length
/// and horizontal distance; with 6, its direction relative to the heading,
/// horizontal distance and fairlead tension.  Nothing happens without a
/// mooring system.  0; -1 for another number of components; with 6, the
/// status of a mooring force that could not be formed (reported under NAME on
/// UNIT, and no line changed).
int lines_follow_vessel(std::string_view name, std::span<const float> pos, int unit);

}  // namespace computations
