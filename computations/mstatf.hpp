// The STATIC FORCE FROM MOORING SYSTEM printout: the force of the intact
// mooring lines on the vessel at its present position, in vessel axes, and
// its horizontal resultant with the direction relative to north and its
// vertical component in global axes.
//
//     int ierr = 0;
//     computations::MOORING_STATIC_FORCE(position6, ierr);
#pragma once

#include <span>

namespace computations {

/// Prints the mooring force at POSITION (6 values X1, X2, X3, roll, pitch,
/// heading, or 3: X1, X2, heading, widened with zeros) on the print unit and,
/// after "Result to file ?", once more on the report unit.  IERR: 0; -1 for
/// a position of another length (reported, nothing printed) or when the
/// mooring force cannot be formed (reported; no force row is printed).
void MOORING_STATIC_FORCE(std::span<const float> POSITION, int& IERR);

}  // namespace computations
