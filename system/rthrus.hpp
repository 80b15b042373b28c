// The thruster group "THRUSTER DATA" of the system input file, into THRDAT.
#pragma once

#include <string>

namespace sysdef {

/// Searches the file open on LFU from its present position for "THRUSTER
/// DATA" and reads its description TEXT (72 characters), the number of
/// thrusters NTHR (at most MAXCNT, and never beyond the room of THRDAT) and
/// one record per thruster in any of the four layouts (7 to 9 items within
/// the first NW characters).  Positions in m, force and capacity in kN,
/// direction in degrees; stored in N and rad.  A type other than 1
/// (azimuth) or 2 (fixed) is refused also with the range check off.  IERR
/// 0; -1 after a failure
/// (reported on IWUNIT; NTHR is then 0), also when the file holds no
/// thruster data.
void RTHRUS(int lfu, int iwunit, int maxcnt, int& nthr, int nw, std::string& text, int& ierr);

}  // namespace sysdef
