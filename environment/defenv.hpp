// The environment definition dialogue: wind, current, waves and swell.
//
// The SYSTEM and SYSTEM.MODIFY menus call it with their static-external-
// forces-valid switch and four zeros; the environment file reader calls it in
// fed mode, with its answers prepared in the macro file one level below its
// own:
//
//     int four[4] = {0, 0, 0, 0};
//     environment::DEFENV(model::SYSSTA(model::SS_STATIC_VALID), four);
//     int feed[4] = {1, dialogue::VORNGET(8), dialogue::VORNGET(11), dialogue::VORNGET(12)};
//     environment::DEFENV(ivalid, feed);
#pragma once

#include <span>

#include "environment/wavepar.hpp"
#include "model/curdat.hpp"

namespace environment {

/// Runs the menu "DEFINE/MODIFY ENVIRONMENT" (Wind, Current, Wave, Swell)
/// until Return.  IVALID is set to 0 whenever an answer gives a new value and
/// never to anything else.  IFEED(1) = 1 selects fed mode: IFEED(2..4) are
/// the caller's VORNPAR words 8, 11 and 12, restored around each pick of the
/// long-term store.  Returns early when the long-term store refuses values
/// (error 11) or when a question fails in batch mode.  Returns -1 when a
/// question failed in batch mode (its answers ran out, or an answer did not
/// fit and is not asked again), else 0.
[[nodiscard]] int DEFENV(int& ivalid, std::span<const int, 4> ifeed);

/// What the dialogue may change: the wind, the current and the sea state
/// (with its change count and spectrum table).  A caller whose fed dialogue
/// is refused halfway (an environment file's keyword record) puts back what
/// it took before, so that nothing of the refused answers stays.
struct DefinedEnvironment {
    model::WindatArea wind{};
    model::CurdatArea current{};
    WaveRecord waves{};
};
DefinedEnvironment defined_environment();
void restore_environment(const DefinedEnvironment& e);

/// Sets VORNPAR words 8, 11 and 12 to the saved caller level + 1, 1 and 0:
/// answers come from the caller's prepared macro file, nothing is recorded.
void MACFEED();
/// Restores VORNPAR words 8, 11 and 12 to the saved caller values.
void MACBACK();

}  // namespace environment
