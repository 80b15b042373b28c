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
// refused.  Old-generation files (three degrees of freedom only) are read by
// RDRACO_OLD: its first table gives ccurq, its second ccurl, its damping
// values cdmpq(1..3) and the linear damping elements (1,1), (2,2), (2,3),
// (3,3) and (3,2).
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

/// A direction table of the old generation: room for MX rows (at most the
/// spans' length), N rows read, each a direction and three coefficients.
struct OldCoefTable {
    int mx = 0;
    int n = 0;
    std::span<float> dir, c1, c2, c3;
};

/// Where the damping terms of the old generation go: quadratic (q) and linear
/// (l) in surge, sway and yaw, with the two coupling terms l23 and l32.  Eight
/// distinct places; each is written as its record is read.
struct OldDamping {
    float &q1, &l11, &q2, &l22, &l23, &q3, &l33, &l32;
};

/// The old generation: from the 23100 record (counts of the two tables,
/// truncated), the records 23101.. and 23201.. (direction in degrees, three
/// coefficients; no 23201 records give the rows 0 and pi of zeros), 23501
/// (q1, l11), 23502 (q2, l22[, l23]) and 23503 (q3, l33[, l32]); a damping
/// record's third value is present when its own line holds it.  Directions,
/// l23 and l33 (per degree per second) and q3 (per square) come back in
/// radian measure.  IERR 1 after a failure (reported on MSGUNIT); unchanged
/// on success, which ends with a pause.
void RDRACO_OLD(int lun, int msgunit, OldCoefTable& current, OldCoefTable& linear, OldDamping& damping, int& ierr);

void RDRACO(int lun, bool dof6, plat::Array2<float>& ccurq, plat::Array1<float>& ccurq_dir,
            plat::Array2<float>& ccurl, plat::Array1<float>& ccurl_dir, plat::Array1<float>& cdmpq,
            std::array<float, 3>& cdmpq_r, plat::Array2<float>& cdmpl, std::array<float, 3>& cdmpl_r,
            std::string& ccurd_id, int& present, std::span<const int> iunits, int& ierr);

}  // namespace hydro
