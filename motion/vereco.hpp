// The VESSEL RESPONSE COMPUTATION branch: its menu (VERECO) and the VESSEL
// MOTION item (MOTION) with its presentation.
//
//     int next = 0, ierr = 0;
//     motion::VERECO(units, state, duration, refpnt, next, ierr);   // state: 3 or 6 entries
//
// MOTION computes the wave-frequency (WFSTAT) and low-frequency (LFSTAT)
// motion statistics of the vessel origin, a point, a point along a direction
// or a fairlead along its line, and their combined extremes; prints them on
// the screen and, when asked, on the report file, and offers them to the
// long-term store.  SPECIFIC FORCE runs SPEC_FORCE.
#pragma once

#include <span>

namespace motion {

/// The branch menu.  UNITS the unit list (entry 2 screen, entry 4 report
/// file); STATE the vessel state (N = 3 or 6 entries, heading last); DURATION
/// of the short-term condition in s; REFPNT handed to the static external
/// forces; NEXT the next branch code (1 SYSTEM, 3 SINGLE LINE, 4 MOORING
/// SYSTEM, 5 end of run); IERR the error flag, -1 after a failure of VESSEL
/// MOTION in batch mode.
void VERECO(std::span<const int> units, std::span<float> state, float duration, std::span<const float, 3> refpnt,
            int& next, int& ierr);

/// VESSEL MOTION: the motion-type menu, then the point menu, each pass
/// computing and presenting the statistics of one location.  IERR -1 (or the
/// failing computation's status) after a failure, which is reported.
void MOTION(std::span<const int> units, std::span<float> state, float duration, int& ierr);

}  // namespace motion
