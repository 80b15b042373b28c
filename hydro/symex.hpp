// Completion of KVETO coefficient tables given for the directions 0..180
// degrees to the full circle by the vessel's centre-plane symmetry.
//
// The direction list (radians, n slots) holds the given directions in slots
// 1..m, m = (n + 1) / 2, the m-th being pi.  For k = 1..m-1:
//   direction(m + k) = 2 pi - direction(m - k)   (2 pi: plat::fm::two_pi_f)
//   coefficient(.., m + k, j) = s(j) * coefficient(.., m - k, j)
// with s = (+,-,-) for 3 columns (surge, sway, yaw) and (+,-,+,-,+,-) for 6;
// a table with any other number of columns keeps its coefficients.
// SYMEX2: table (direction, column); SYMEX3: table (frequency, direction,
// column).  No messages, no status.
#pragma once

#include "platform/farray.hpp"

namespace hydro {

void SYMEX2(plat::Array1<float>& dir, plat::Array2<float>& table);
void SYMEX3(plat::Array1<float>& dir, plat::Array3<float>& table);

}  // namespace hydro
