// Look-ups of one mooring line: its position in the line list, whether it has
// a geometry, and the current profile resolved into the line's vertical
// plane.
#pragma once

#include <span>

#include "linestatics/line_definition.hpp"

namespace linestatics {

/// Position of line number IL in the list ILINE(1..NLIN), 0 when missing (with
/// the message "* Line nnn does not exist" on IUNIT when IREP is 1).
void LINOK(int IL, int NLIN, std::span<const int> ILINE, int IREP, int IUNIT, int& IPOS);

/// True when the line's characteristic is computed from its segments
/// (catenary or finite-element method).
bool LINGEO(const LineDefinition& line);

/// In-plane component SPEED(i) cos(A1 + A2 - DIR(i)) of every level; NLCUR 0
/// leaves everything as it is; a negative NLCUR gives IERR = -1 and a message.
void CURLI1(int NLCUR, std::span<const float> SPEED, std::span<const float> DIR, std::span<float> COMP, float A1,
            float A2, int IUNIT, int& IERR);
/// Normal component SPEED(i) sin(DIR(i) - A1 - A2) of every level.
void CURLI2(int NLCUR, std::span<const float> SPEED, std::span<const float> DIR, std::span<float> COMP, float A1,
            float A2, int IUNIT, int& IERR);

}  // namespace linestatics
