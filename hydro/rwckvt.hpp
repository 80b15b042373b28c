// Wave-drift force coefficients (and wave-drift damping) from a KVETO file.
//
// RWCKVT rewinds LUN and reads: the 40000 line (identification text, columns
// 6 to 137), the 40100 line (numbers of frequencies and directions, and the
// optional key DAMPCOEFF), the frequencies 40201.. and the directions
// 40301.. (degrees, five to a line), then one drift record per direction and
// frequency (identifier and one value per degree of freedom; a 3-DOF read of
// six-value records keeps values 1, 2 and 6) and, with DAMPCOEFF, one damping
// record of nine values (rows surge, sway, yaw of columns surge, sway, yaw)
// per direction and frequency.  Directions must increase from 0 to 180 (the
// table is mirrored about the centre plane to 360: SYMEX3, damping signs
// s(r) s(c)) or to 360.  A 15000 record before 40000 refuses the file.
//
// Results in the caller's allocatable arrays: cwad(nfre, ndir, ndof),
// dir (radians), fre, wddc(nfre, ndir, ndof, 3) (extents 0 without damping).
// IWDD 1 with DAMPCOEFF, else 0.  IERR 0 or -1 (messages through ERRTXT or in
// fixed layouts on MSGUNIT).  The comparison tolerance is left at 0.001.
#pragma once

#include <string>

#include "platform/farray.hpp"

namespace hydro {

void RWCKVT(int lun, bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& dir, plat::Array1<float>& fre,
            plat::Array4<float>& wddc, int& iwdd, std::string& idtext, int msgunit, int& ierr);

}  // namespace hydro
