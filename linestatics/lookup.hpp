// Look-ups of one mooring line: its position in the line list, whether it has
// a geometry, the current profile resolved into the line's vertical plane, and
// the per-unit-length values of one of its segments.
#pragma once

#include <span>

namespace linestatics {

/// Position of line number IL in the list ILINE(1..NLIN), 0 when missing (with
/// the message "* Line nnn does not exist" on IUNIT when IREP is 1).
void LINOK(int IL, int NLIN, std::span<const int> ILINE, int IREP, int IUNIT, int& IPOS);

/// True when the line's characteristic is computed from its segments
/// (catenary or finite-element method).
bool LINGEO(int IL);

/// Per-unit-length values of segment IS of MOORSYS, as the catenary and the
/// finite-element line models take them: the weight in air (the weight in
/// water over WATFAC, the weight in water itself when WATFAC is 0), the
/// buoyancy (weight in air less weight in water) and the normal and tangential
/// drag factors 512.5 CDN DIA and 512.5 CDL DIA (half the sea water density).
struct SegmentSection {
    float wair = 0.0f, buoyancy = 0.0f, cdn = 0.0f, cdl = 0.0f;
};
SegmentSection segment_section(int IS);

/// In-plane component SPEED(i) cos(A1 + A2 - DIR(i)) of every level; NLCUR 0
/// leaves everything as it is; a negative NLCUR gives IERR = -1 and a message.
void CURLI1(int NLCUR, std::span<const float> SPEED, std::span<const float> DIR, std::span<float> COMP, float A1,
            float A2, int IUNIT, int& IERR);
/// Normal component SPEED(i) sin(DIR(i) - A1 - A2) of every level.
void CURLI2(int NLCUR, std::span<const float> SPEED, std::span<const float> DIR, std::span<float> COMP, float A1,
            float A2, int IUNIT, int& IERR);

}  // namespace linestatics
