// Motion transfer functions of one body from the current results interface
// file (opened by wzvfin).
//
// RWFMZVF reads W1MOTION (complex motions per unit wave amplitude of every
// heading and frequency of WDRESREF), converts them to SI units (rotations
// divided by the length factor of gwunit), and transfers them from the body's
// own axes and origin to the file's global axes and origin with the body's
// WBODY matrix T (rotation R = T(1..3,1..3), body origin p = T(1..3,4)):
// rotations R theta, translations R u - (R theta) x p, the rigid-body motion
// of the global origin.  Headings and frequencies come out ascending; every
// heading must hold the file's frequencies.
//
// Arrays: WFM(6, NFMAX, NDMAX), FRE(NFMAX), DIR(NDMAX), allocated by the
// caller; a probe with limits of 1 returns the counts (IERR 1 when the file
// holds more than one frequency or heading).  DEPTH: the water depth in
// metres, INFINITE_DEPTH for infinite depth.  TXT (132 characters) the
// identification text, LTXT its used length (4 to 72); MSG four lines of 80
// characters for the caller.
//
// IERR: 0 read (MSG holds the unit report); 1 no WGLOBDEF record or arrays
// too small; 112 real-only motion records; 113 body not on the file; 114 a
// W1MOTION record missing; 115 a heading whose frequencies differ from the
// file's; 116 NDOF-like size errors of the caller's arrays; a toolkit flag.
#pragma once

#include <array>
#include <complex>
#include <string>

#include "platform/farray.hpp"

namespace hydro {

void RWFMZVF(plat::Array3<std::complex<float>>& wfm, plat::Array1<float>& fre, plat::Array1<float>& dir, int ibody,
             int nfmax, int ndmax, int& nfre, int& ndir, float& depth, int& ltxt, std::string& txt,
             std::array<std::string, 4>& msg, int& ierr);

/// The identification text of the current result file: TEXT record 1, at
/// most three lines joined with one blank, cut so that the text ends by
/// column 71.  LTXT its used length, 4 to 72.  IERR 0 or a negative toolkit
/// flag.
void zvf_text(std::string& txt, int& ltxt, int& ierr);

}  // namespace hydro
