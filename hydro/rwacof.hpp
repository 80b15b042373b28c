// Import of the mean wave-drift coefficients for SYSTEM READ.
//
// RWACOF reads a table with the reader of its source, shows its
// identification, checks it and stores it in the program's form:
// cwad(nfre, ndir, ndof) over an ascending direction list 0..2 pi, the
// wave-drift damping wddc(nfre, ndir, ndof, 3) beside it.  ndof = 6 (surge,
// sway, heave, roll, pitch, yaw) with DOF6, else 3 (surge, sway, yaw).
//
// Kind 3 (WAMIT output): the table on unit list entry 3 and the run log named
// after the table's own name with the extension "out" (unit 50); a gravity
// outside 9.7..9.9 is reported as a warning; WAMIT gives no damping.
//
// Kind 1 (KVETO file, and any kind other than 2 and 3): RWCKVT's full-circle table (with its damping when the
// file has it) turned by half a circle: the entry at pi becomes 0, the last
// entry 2 pi with that entry's values, sorted; no signs change.
//
// Kind 2 (results interface file, opened by wzvfin): "Body number" is asked,
// RWDCZVF probes the table's size and reads it with its damping; the
// reader's lines are written on the message unit when it fails.
//
// drift_complete (rule for WAMIT and interface-file tables): W(n+1, nfre,
// ndof) direction first over theta(n+1) (entry n+1 spare) -> the store's
// arrays.  The last direction decides: pi/2 a quarter sector (mirrored about
// both planes), pi a half sector (mirrored about the centre plane), 2 pi the
// full circle (turned theta -> 2pi - theta), between pi and 2 pi a circle
// closed with the first direction; anything else is refused (status 2).
//
// Status: 0 success, -1 failure (reported through DVKERR under RWACOF).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/farray.hpp"

namespace hydro {

[[nodiscard]] int drift_complete(plat::Array3<float>& w, plat::Array4<float>& v, plat::Array1<float>& theta, int n,
                                 int nfre, int ndof, int idamp, plat::Array3<float>& cwad,
                                 plat::Array1<float>& cwad_dir, plat::Array4<float>& wddc);

void RWACOF(std::string_view fname, int kind, bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir,
            plat::Array1<float>& cwad_fre, plat::Array4<float>& wddc, int& iwdd, std::string& idtext,
            std::span<const int> iunits, int& ierr);

}  // namespace hydro
