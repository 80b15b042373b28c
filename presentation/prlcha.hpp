// The line characteristic and buoy printout (PRLCHA) and the transfer-
// function printout (PRTRAF): full or model scale on the screen with pauses,
// then on request once more to the report file.
//
//     int st = presentation::PRLCHA(scale, iunit);               // iunit(2) screen, iunit(4) report
//     st = presentation::PRTRAF(iunit, watdep);                  // the menu of motions
#pragma once

#include <span>

namespace presentation {

/// Every line characteristic held in MOORSYS with its segments, then every
/// buoy.  SCALE: the scale factor (above 1.0: model scale) and the water
/// density (t/m3).  Returns 0, or the negative status of a question that
/// failed in batch mode.
[[nodiscard]] int PRLCHA(std::span<const float, 2> scale, std::span<const int> iunit);

/// The motion transfer functions held in VESSEL_DAT, one chosen motion at a
/// time, to the screen and/or the report; WATDEP the water depth of the
/// transfer functions (below 10 m taken as 10000 m for the wave slope).
/// Returns 0, or the negative status of a question that failed in batch.
[[nodiscard]] int PRTRAF(std::span<const int> iunit, float watdep);

}  // namespace presentation
