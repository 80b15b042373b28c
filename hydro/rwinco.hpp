// Import of the vessel's wind force coefficients from a KVETO file.
//
// RWINCO reads the 20000 identification line and the 24100/24101.. block from
// the KVETO file open on LUN: one row per wind direction in degrees, over the
// half circle 0..180 (completed by mirroring about the centre plane with the
// signs (+,-,-) or (+,-,+,-,+,-)) or the full circle 0..360.  The stored
// directions are turned by 180 degrees into 0..2 pi, sorted ascending, with
// the file's 180-degree row at both 0 and 2 pi.  Columns: 6 (surge .. yaw)
// with DOF6, else 3 (surge, sway, yaw); a three-column read takes six-value
// lines as surge, sway and yaw.
//
// IDTEXT: 132 characters, the text of the last 20000 line before 24100.
// Messages: ERRTXT under "RWINCO", file faults in fixed layout on MSGUNIT.
// IERR 0 on success, -1 on any failure.
#pragma once

#include <string>

#include "platform/farray.hpp"

namespace hydro {

void RWINCO(int lun, bool dof6, plat::Array2<float>& cwin, plat::Array1<float>& cwin_dir, std::string& idtext,
            int msgunit, int& ierr);

}  // namespace hydro
