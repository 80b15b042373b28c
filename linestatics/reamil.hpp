// Line-number selection: lets the user choose at most MXRLIN line numbers,
// any number (ILCHCK 0), only numbers of the list ILIN (1) or only numbers
// not in it (2).  It stands with the line statics, below every subsystem that
// lets the user pick lines (the SYSTEM.MODIFY dialogues, the vessel motion at
// a fairlead, the line tension statistics).
//
//     std::array<int, 100> isel{};
//     int nsel = 0, ist = 0;
//     linestatics::REAMIL(100, nlin, iline, nsel, isel, nlin, 1, 6, ist);  // among the existing lines
#pragma once

#include <span>

namespace linestatics {

/// MXLIN the largest line number; ILIN(1..NLIN) the list.  With MXRLIN 1 one
/// integer "Line number" is asked (0 chooses nothing); with MXRLIN 2 or more
/// numbers are asked as texts until MXRLIN are chosen, "E" ends, "A" takes
/// every acceptable number.  Unacceptable numbers (and numbers already
/// chosen) are refused and asked again.  NSEL and ISEL return the numbers in
/// the order chosen.  MXRLIN outside 1..MXLIN (or beyond ISEL's size) or
/// ILCHCK outside 0..2: ISTAT -1, NSEL 0 and an error report on IUNIT.
/// ISTAT negative after a batch failure of a question.
void REAMIL(int mxlin, int nlin, std::span<const int> ilin, int& nsel, std::span<int> isel, int mxrlin, int ilchck,
            int iunit, int& istat);

}  // namespace linestatics
