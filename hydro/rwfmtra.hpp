// Import of the vessel's wave-to-motion transfer functions for SYSTEM READ.
//
// RWFMTRA lets the reader of the source fill a working table, then brings it
// to the program's conventions: layout values(nfre, ndir, 6), directions in
// radians ascending over 0..2 pi, the program's direction convention and
// signs (WAMIT: code 0 tables theta = 2pi - beta with surge and roll negated;
// sector tables theta = beta with surge, sway and yaw negated), a sector
// (0..pi: code 1, 0..pi/2: code 2) completed by WFMSYM, and WATDEP.
//
// Kind 3 (WAMIT output): the table on IUNIT and the run log named after the
// chosen file's own name with the extension "out" (ship.4 -> ship.out,
// runs.2/ship.4 -> runs.2/ship.out) on unit 50.  The gravity of the run log
// is checked (9.7 to 9.9: else a warning, the import goes on).  Infinite
// depth is stored as INFINITE_DEPTH.
//
// Kind 1 (KVETO file, and any kind other than 2 and 3, as SYSTEM READ takes
// every file that is neither a results interface file nor WAMIT output for
// a KVETO file): RWFMKVT's table (water depth INFINITE_DEPTH when the
// file gives none) must start at direction 0; rotations are made per unit
// wave amplitude with the wave number (WAVN, g 9.81, the file's depth); code
// 0 tables (0..2 pi) are turned by half a circle with the file's 180-degree
// values at both ends, code 1 tables (0..pi) taken as pi - beta with sway,
// roll and yaw negated, code 2 tables (0..pi/2) keep their directions with
// surge, sway, roll and pitch negated; WFMSYM completes them.
//
// Kind 2 (results interface file, opened by wzvfin): "Body number" is asked
// and RWFMZVF reads the body's table (a probe first for its size); its
// message lines are written on MSGUNIT when it fails.
//
// Status: 0 success; 1 the direction range is unusable; -1 unreadable or
// unopenable files or a table without directions or frequencies; minus the
// allocation status.
#pragma once

#include <complex>
#include <string>
#include <string_view>

#include "platform/farray.hpp"

namespace hydro {

/// The run-log name of a WAMIT table file: the file's own name up to and
/// including its first full stop, followed by "out", in the file's folder.
std::string wamit_out_name(std::string_view fname);

void RWFMTRA(std::string_view fname, int kind, plat::Array3<std::complex<float>>& values, plat::Array1<float>& fre,
             plat::Array1<float>& dir, std::string& idtext, int& isympr, float& watdep, int iunit, int msgunit,
             int& status);

}  // namespace hydro
