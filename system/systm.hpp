// The SYSTEM branch of the main menu loop: reading the system, defining the
// environment, modifying the system, printing, drawing and storing it, and
// the jumps to the three other branches.
#pragma once

#include <span>

namespace sysdef {

/// The SYSTEM menu.  UNITS is the main program's unit list (11 units: 2 the
/// print unit, 4 the report unit, ...); POS the vessel position (x, y, z,
/// roll, pitch, heading; changed in place); DURATION the short-term
/// statistics duration (s) and REFPT the reference point, both handed to
/// SYSTEM.MODIFY.  IBRANCH (out): the next branch of the main loop, 2 VESSEL
/// RESPONSE COMPUTATION, 3 SINGLE LINE COMPUTATIONS, 4 MOORING SYSTEM
/// COMPUTATION, 5 end of the run (Terminate).  IERR (out): 0, or -1 when an
/// operation failed in batch mode (the main program then ends the run).
void SYSTM(std::span<const int> units, std::span<float, 6> pos, float& duration, std::span<float, 3> refpt,
           int& ibranch, int& ierr);

}  // namespace sysdef
