// Mass data import for SYSTEM READ.
//
// RMAWAM reads the WAMIT run log on UNIT (rewound first): the structural
// mass matrix (the 6 records after a "mass matrix" line), the added mass of
// the longest period listed after the "POTEN" line, and the heave, roll and
// pitch restoring after "gravitational restoring", made dimensional with the
// file's own density, gravity and length scale (restoring rho g L^2..4 d,
// added mass rho L^3..5 d, d the mass unit from 1025 / rho).  n = 3 takes the
// file's freedoms 1, 2 and 6.  Period list, density and mass matrix come from
// this file alone: a file without one of them, or with an added-mass index
// outside 1..6, is refused (ierr = 1, messages on msgunit).
//
// RMASS (kind 3) allocates the store's matrices, calls RMAWAM and turns the
// matrices into the program's axes (sway, heave, pitch, yaw reversed): the
// mass matrices and the restoring alike, whose heave-roll and roll-pitch
// couplings change sign.
// Kind 1 (KVETO file, and any kind other than 2 and 3) reads through
// RMAKVT, which fills the store's items in the file's own axes.  Kind 2
// (results interface file, opened by wzvfin) asks "Body number", calls
// RMASZVF and forms structural mass, structural plus added mass and, with six
// degrees of freedom, the heave-roll-pitch restoring, all turned into the
// program's axes; any non-zero status of the reader (a missing body,
// matrix or frequency list as much as a read error) is a failure reported
// with the reader's lines.
#pragma once

#include <array>
#include <string>

#include "platform/farray.hpp"

namespace hydro {

void RMAWAM(int unit, int n, plat::Array2<float>& mass, plat::Array2<float>& smass, std::array<float, 3>& mref,
            plat::Array2<float>& restor, std::array<float, 2>& sref, std::string& mass_id, std::string& stif_id,
            int msgunit, int& ierr);

void RMASS(int kind, int unit, bool dof6, plat::Array2<float>& mass, plat::Array2<float>& smass,
           std::array<float, 3>& mref, plat::Array2<float>& restor, std::array<float, 2>& sref, std::string& mass_id,
           std::string& stif_id, int msgunit, int& ierr);

}  // namespace hydro
