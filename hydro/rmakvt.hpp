// Vessel mass data from a KVETO file.
//
// RMAKVT rewinds LUN and reads, whichever group comes first:
//   11000  the newer type: mass (11101..) and added mass (11201..) matrices
//          of n values a row, n = 6, or 3 in a 3-DOF run (a 6-value file
//          then gives rows and columns 1, 2 and 6); with DOF6 the stiffness
//          group 12000 follows;
//   12000  the stiffness group: 12100 with the two reference values of
//          stif_r, 12101.. the 3 x 3 heave-roll-pitch restoring (exactly three
//          values a row);
//   15000  uncoupled roll and pitch data: refused;
//   20000  the old type (3 DOF only): record 22100 "id M I66 r1 r2 r6" gives
//          diag(M, M, I66) and diag((1+r1) M, (1+r2) M, (1+r6) I66).
// MASS (total) and SMASS (structural) are allocated ndof x ndof; MREF is set
// to 0; RESTOR (3 x 3, allocated here when it is not), SREF and STIF_ID only
// from a stiffness group.  IERR 0; 1 a read failure (fixed-layout lines on
// MSGUNIT); -1 a content failure (ERRTXT under "RMAKVT"), among them a
// matrix size other than 3 or 6 in a 3-DOF run and a row that cannot be read.
#pragma once

#include <array>
#include <string>

#include "platform/farray.hpp"

namespace hydro {

void RMAKVT(int lun, bool dof6, plat::Array2<float>& mass, plat::Array2<float>& smass, std::array<float, 3>& mref,
            plat::Array2<float>& restor, std::array<float, 2>& sref, std::string& mass_id, std::string& stif_id,
            int msgunit, int& ierr);

}  // namespace hydro
