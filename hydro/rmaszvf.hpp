// Mass data of one body from the current results interface file.
//
// RMASZVF reads the body's W1MATRIX records: body mass (kind 11), added mass
// at the lowest frequency of heading number 1 (kind 12), viscous damping
// (kind 22) and hydrostatic restoring (kind 31), each 6 x 6 by columns in the
// file's axes, converted to metres and kilogrammes with the factors of
// gwunit (element (i, j) times m L^(a_i + a_j), a = 0 for translations and 1
// for rotations).  A body whose WBODY record gives it axes of its own has
// its matrices moved to the global axes and origin, as the motions and the
// drift of the body are (lever arm and rotation: T^T K T with T the
// rigid-body transformation of the body origin's motion).  N = 3 takes the
// freedoms 1, 2 and 6 of the six so moved.  The matrices (N x N, allocated
// by the caller) are zero where no record was found.
//
// IERR 0 success (TXT, 72 characters, and LTXT, 4 to 72, set); 1 more
// frequencies than NFMAX; 113 the body is not in WBODCON; 114 no W1MATRIX
// record of the body; 116 N neither 3 nor 6; a toolkit flag otherwise.  MSG:
// four lines of 80 characters saying why (the unit report on success).
#pragma once

#include <array>
#include <string>

#include "platform/farray.hpp"

namespace hydro {

void RMASZVF(plat::Array2<float>& smass, plat::Array2<float>& added, plat::Array2<float>& damping,
             plat::Array2<float>& restoring, int ibody, int nfmax, int n, int& ltxt, std::string& txt,
             std::array<std::string, 4>& msg, int& ierr);

}  // namespace hydro
