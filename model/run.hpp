// The state of a whole run and its one reset.  reset() puts every shared data
// area of the model (MOORDIM, MOORSYS, MOORING_PTRS, SYSSTA, REFPNT, THRDAT,
// ATADAT, CURVDAT, LTFDAT, the fixed force, VESSEL_DAT, WINDAT, CURDAT) and
// every work state that a subsystem keeps from one call to the next back to
// its value at program start.  A test that starts from a fresh run calls
// reset() and nothing else.
//
// A subsystem above the model keeps such state in a variable of its own,
// named after what it holds, and enters it here once with keep_for_run; the
// model cannot name the subsystems' types, so they register themselves:
//
//     namespace {
//     SeaState g_sea;                                       // kept between calls
//     const bool g_sea_kept = model::keep_for_run(g_sea);   // reset() makes it SeaState{}
//     int g_last = -1;
//     const bool g_last_kept = model::keep_for_run(g_last, -1);
//     }
#pragma once

#include <functional>
#include <utility>

namespace model {

/// Restores every data area and every kept work state to its value at
/// program start.
void reset();

/// Adds RESTORE to what reset() runs (in the order of registration; the
/// model's own areas register themselves beside their definitions).
void on_reset(std::function<void()> restore);

/// Registers AREA so that reset() assigns it INITIAL (by default a
/// value-initialised T).  Returns true, for the initialiser of a flag next
/// to AREA.
template <class T>
bool keep_for_run(T& area, T initial = T{}) {
    on_reset([&area, start = std::move(initial)] { area = start; });
    return true;
}

}  // namespace model
