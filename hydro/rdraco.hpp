// Import of the vessel's current force and damping coefficients from a KVETO
// file (the present generation with the records 20000/23000, 23100, 23101..,
// 23201.., 23500..23506 and 23600..23606).
//
// RDRACO fills the quadratic (ccurq) and linear (ccurl) current coefficients
// over their direction lists in radians (a table ending at 180 degrees is
// completed to the full circle by CURSYM), the quadratic damping vector with
// its three reference values, the linear damping matrix (ndof x ndof; its
// reference values set to 0) and the identification text (132 characters).
// ndof is 6 with DOF6, else 3 (surge, sway, yaw; six-value lines then give
// their first, second and sixth values).
//
// The generation of the file is decided from its content: a present-
// generation marker (23000, 23500, 23504, 23601, or 24100 with no 23501
// before it) or, at the end of the file, a 23100 block without damping lines
// in the old layout.  A file with neither current nor damping records is
// refused.  Old-generation files are recognised but not read by this build
// (refused with a message).
//
// PRESENT 1 after a complete read, else 0.  IERR 0, or -1 after a failure
// (reported through ERRTXT under "RDRACO").  IUNITS: element 2 the print
// unit, element 4 the report unit.
#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/farray.hpp"

namespace hydro {

/// Completes a table of rows 1..m (the last at pi) to n = 2m - 1 rows by
/// mirroring about the centre plane: direction(m + j) = 2 pi - direction(m - j),
/// coefficients times (+,-,-) for 3 columns, (+,-,+,-,+,-) for 6.
void CURSYM(plat::Array1<float>& dir, plat::Array2<float>& coef);

void RDRACO(int lun, bool dof6, plat::Array2<float>& ccurq, plat::Array1<float>& ccurq_dir,
            plat::Array2<float>& ccurl, plat::Array1<float>& ccurl_dir, plat::Array1<float>& cdmpq,
            std::array<float, 3>& cdmpq_r, plat::Array2<float>& cdmpl, std::array<float, 3>& cdmpl_r,
            std::string& ccurd_id, int& present, std::span<const int> iunits, int& ierr);

}  // namespace hydro
