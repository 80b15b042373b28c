// OPTIMUM LINE TENSIONS of the MOORING SYSTEM COMPUTATION menu: new
// horizontal tensions of the lines whose winches may be run, chosen so that
// the lines balance the external force and moment with every chosen line
// at or above a minimum tension, and the largest line tension after a given
// offset of the vessel is brought down step by step.
//
//     computations::TENOPT(heading, fhor, fdir, fyaw, frame::UNITNO.unit_list());
//
// The lines are those of MOORSYS (directions relative to the vessel, the
// present horizontal tensions, distances and winch runs) with the first
// level of their characteristic tables.  Forces in N, shown in kN.
#pragma once

#include <span>

namespace computations {

/// Optimum line tensions for the vessel heading HEAD (rad), the external
/// force of magnitude FEXT (N) and direction FDIR (rad, relative to the
/// vessel) and the external moment FMOM (N m).  IUNIT: the unit list (1
/// input, 2 screen, 4 report, 11 message unit).  MOORSYS changes only when
/// the user takes the new tensions over.
void TENOPT(float HEAD, float FEXT, float FDIR, float FMOM, std::span<const int> IUNIT);

}  // namespace computations
