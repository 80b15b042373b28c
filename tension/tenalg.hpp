// Around the tension tables: the question on the line transfer functions
// read from file (ASKTRF), the column plot of the maximum tensions (TENCOL)
// and the tensions along the lines in the report (TENALG).
#pragma once

#include <span>
#include <string_view>

#include "linestatics/line_definition.hpp"

namespace tension {

/// Explains the use of file transfer functions and asks ITRFIL (0..MAXVAL,
/// the present value as default).  Returns the question's status (negative
/// after a batch failure).
[[nodiscard]] int ASKTRF(int MAXVAL, int& ITRFIL);

/// The column plot of the maximum tensions on the screen (SCREEN true) or
/// into a plot file.  IDYN 1 for the dynamic methods; MOTION 1 WF, 2 LF,
/// 3 WF + LF.  TENS and MAXTOT by line number; the columns are drawn for
/// the intact lines of SEL with their upper segments' breaking strengths.
void TENCOL(std::span<const int> IOPT, std::span<const int> SEL, int NSEL, std::span<const float> TENS,
            std::span<const float> MAXTOT, int IDYN, int MOTION, bool SCREEN);

/// The tensions along each intact selected line in the report (IOPT(4)):
/// from the line's static configuration at the extreme top tension (QS:
/// IDYN 0) or at the static tension raised by the dynamic increment (IDYN 1),
/// by the line's own method.  LINES: the definitions of the selected lines,
/// in the order of the selection, as the caller built them (their segments,
/// buoys, fairlead and anchor depths are read from there, nothing of them
/// from the store).  MAXTOT and STAT by line number (N).  ZVES: the vessel's
/// vertical coordinate.  IERR: 0, or negative when the last line's
/// configuration failed.
void TENALG(std::span<const int> IOPT, int IDYN, std::span<const linestatics::LineDefinition> LINES,
            std::span<const float> MAXTOT, std::span<const float> STAT, std::string_view CMODE, float ZVES, int& IERR);

}  // namespace tension
