// The WAMIT output of one body that the transfer-function pre-calculation
// solves from, read for SYSTEM READ:
//
//   the wave exciting forces   numeric file 3 (diffraction) or 2 (Haskind),
//                              open on IUNIT (the file the user named):
//                              period, heading, mode, modulus, phase, Re, Im
//   added mass and damping     numeric file 1 of the same stem:
//                              period, i, j, A, B (periods 0 and below, the
//                              limits of zero and infinite period, skipped)
//   hydrostatic restoring      STEM.hst: i, j, C
//   external mass, damping     STEM.frc in its alternative form 2 (density,
//   and stiffness              centre of gravity, then a switch and six rows
//                              for each of mass, damping and stiffness);
//                              optional
//   gravity, length scale,     STEM.out, the run log (WAMPAR)
//   water depth, density
//
//     hydro::RWFFWAM("tanker.3", 30, 12, wff, fre, dir, isympr, amass, damp,
//                    mass6, stif, id, depth, 6, ierr);
//
// Everything is made dimensional with the run log's density rho, gravity g
// and length scale L, and stays in WAMIT's axes, headings and phases, which
// the pre-calculation expects of its data (the stiffness, which the store
// shares with the total force, is turned into the program's axes where the
// store takes it, and back by the pre-calculation):
//   wff(f, d, i)   = (Re, Im) rho g L^m, m = 2 for forces, 3 for moments
//   amass(i, j, f) = A rho L^k, damp(i, j, f) = B rho omega L^k + external
//                    damping; k = 3, 4, 5 for none, one or two rotations
//   stif(r, c)     = C(r+2, c+2) rho g L^k + external stiffness, heave, roll
//                    and pitch; k = 2, 3, 4 for none, one or two rotations
//   mass6          = the external mass matrix (kg, kg m, kg m^2); left
//                    unallocated when the stem has no force control file or
//                    the file has none
// Frequencies 2 pi / period ascending, one per period of the force file
// (each must be in file 1); headings in radians ascending, from 0 to pi
// (symmetry code 1), from 0 to pi/2 (2) or from 0 over the whole circle (0):
// a last heading above pi and below 2 pi is followed by 2 pi with the forces
// of heading 0.  More than MAXDIR headings (MAXDIR > 0) are thinned to
// every n-th, n the smallest step that keeps both ends and leaves at most
// MAXDIR of them; the thinning is reported.
// A line missing from file 1 or .hst leaves its entry 0 (WAMIT leaves out
// what is 0); the force file must give every period with every heading and
// the modes of its first block.  No table may give an entry twice.
//
// Status: 0 on success; -1 after a message on MSGUNIT: a file of the stem
// that cannot be opened (file 1, .hst, .out), a line that cannot be read, a
// mode or index outside 1..6, an entry given twice, a period, heading or
// mode missing from the force file (the message names the file, the line
// and what was expected), a period of the force file not in file 1,
// headings that do not run from 0 to pi, 0 to pi/2 or from 0 to more than
// pi and at most 2 pi, no period or heading, external stiffness outside
// heave, roll and pitch, a force control file that is not of the
// alternative form 2.  The output arrays may then be partly filled.
#pragma once

#include <complex>
#include <string>
#include <string_view>

#include "platform/farray.hpp"

namespace hydro {

void RWFFWAM(std::string_view fname, int iunit, int maxdir, plat::Array3<std::complex<float>>& wff,
             plat::Array1<float>& fre, plat::Array1<float>& dir, int& isympr, plat::Array3<float>& amass,
             plat::Array3<float>& damp, plat::Array2<float>& mass6, plat::Array2<float>& stif, std::string& idtext,
             float& watdep, int msgunit, int& status);

}  // namespace hydro
