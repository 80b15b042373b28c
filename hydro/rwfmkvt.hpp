// Wave-frequency motion transfer functions from a KVETO file.
//
// RWFMKVT rewinds LUN and reads: the 30000 line (identification text,
// columns 6 to 132), the 30100 line (number of frequencies) and the lists
// 30101.. (READ5), the 30200 line (number of directions, symmetry code) and
// the lists 30201.. (degrees), an optional 30300 line (water depth; without
// it INFINITE_DEPTH), then one record "identifier amplitude phase(deg)" per
// direction, degree of freedom (1..6) and frequency.
//
// Results in the caller's allocatable arrays: wfm(nfre, ndir, 6) complex
// (A cos phi, A sin phi), fre, dir (radians); ISYMPR the rounded symmetry
// code; DEPTH.  IERR 0; -1 (no 30000 block, a wrong identifier, an unreadable
// count line) or -2 (lists not increasing, READ5 or data records failing),
// each reported through ERRTXT under "RWFMKVT".
#pragma once

#include <complex>
#include <string>

#include "platform/farray.hpp"

namespace hydro {

void RWFMKVT(plat::Array3<std::complex<float>>& wfm, plat::Array1<float>& fre, plat::Array1<float>& dir, float& depth,
             std::string& idtext, int& isympr, int lun, int msgunit, int& ierr);

}  // namespace hydro
