// REAMIL: the one line-selection dialogue of the program.  The user chooses
// one or more line numbers, tested against a list: any number (ILCHCK 0),
// only numbers of the list (1) or only numbers not in it (2).  It stands with
// the line statics so that every branch below them can use it (the line
// modification, the vessel motion, the projections, the line tensions).
//
//     std::array<int, 100> isel{};
//     int nsel = 0, ist = 0;
//     linestatics::REAMIL(100, nlin, iline, nsel, isel, nlin, 1, 6, ist);  // among the existing lines
#pragma once

#include <span>

namespace linestatics {

/// MXLNO the largest line number; LLIST(1..NLIST) the list.  MXRLIN 1: one
/// integer "Line number" (0 chooses nothing and returns at once);
/// MXRLIN 2 or more: texts until MXRLIN are chosen, "E" ends, "A" takes every
/// listed number not yet chosen.  NSEL and LSEL return the numbers in the
/// order chosen.  IUNIT: unit of the lists and refusals (written while the
/// display switch is on).  IERR 0; -1 with "*** ERROR IN ROUTINE REAMIL ***"
/// and a pause when MXRLIN is outside 1..MXLNO (or beyond LSEL's size) or
/// ILCHCK outside 0..2 (nothing chosen), or when a number was refused during
/// the dialogue (the lines chosen stay chosen); negative after a batch
/// failure of a question (the lines chosen so far stay chosen).
void REAMIL(int MXLNO, int NLIST, std::span<const int> LLIST, int& NSEL, std::span<int> LSEL, int MXRLIN, int ILCHCK,
            int IUNIT, int& IERR);

}  // namespace linestatics
