// Mean wave-drift coefficients (and wave-drift damping) of one body from the
// current results interface file.
//
// RWDCZVF reads W2MDRIFT (six components) and W2HDRIFT (surge, sway, yaw) of
// every heading and frequency of WDRESREF, converts them to SI units (forces
// times M/L, moments times M, with the factors of gwunit) and transfers them
// from the body's axes and origin to the global ones with the body's WBODY
// matrix (rotation R, origin p): forces R F, moments R M + p x (R F).  The
// damping W2WDDMAT (3 x 3 over surge, sway, yaw, per heading and frequency)
// is scaled per column (DF w, DF w, M / w with DF = M / (G L L)) and
// transferred as B' = J^T B J, J the map from the global origin's velocity
// to the body origin's velocity in body axes.
//
// Arrays (allocated by the caller): CWAD(NDMAX, NFMAX, NDOF), WDD(NDMAX,
// NFMAX, NDOF, 3), FRE(NFMAX), DIR(NDMAX); headings and frequencies
// ascending; with NDOF 6 the damping rows are 1, 2 and 6.  IWDD: 1 damping
// read, 0 none on the file, -1 unreadable.  TXT (132 characters), LTXT 4 to
// 72; MSG four lines of 80 characters.
//
// IERR: 0 read (MSG the unit report or a note); 1 no WGLOBDEF record or
// arrays too small (a probe with limits of 1 returns the counts); 113 the
// body is not on the file; 114 a drift record missing; 115 a heading whose
// frequencies differ from the file's; 116 NDOF neither 3 nor 6; 117 the
// file holds W2WDDMAT records without defining the group with two reference
// values (it is none of the types registered before a copy); a toolkit flag
// otherwise.
#pragma once

#include <array>
#include <string>

#include "platform/farray.hpp"

namespace hydro {

void RWDCZVF(plat::Array3<float>& cwad, plat::Array4<float>& wdd, int& iwdd, plat::Array1<float>& fre,
             plat::Array1<float>& dir, int ibody, int nfmax, int ndmax, int ndof, int& nfre, int& ndir, int& ltxt,
             std::string& txt, std::array<std::string, 4>& msg, int& ierr);

}  // namespace hydro
