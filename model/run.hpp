// The state of a whole run and its one reset.  reset() puts every shared data
// area of the model (MOORDIM, MOORSYS, MOORING_PTRS, SYSSTA, REFPNT, THRDAT,
// ATADAT, CURVDAT, LTFDAT, the fixed force, VESSEL_DAT, WINDAT, CURDAT) and
// every work state that a library or subsystem keeps from one call to the
// next back to its value at program start.  A test that starts from a fresh
// run calls reset() and nothing else.
//
// The registry of kept state is the platform's (platform/run.hpp), so that
// every library can enter its state; keep_for_run is its name here, for the
// subsystems above the model:
//
//     namespace {
//     SeaState g_sea;                                       // kept between calls
//     const bool g_sea_kept = model::keep_for_run(g_sea);   // reset() makes it SeaState{}
//     }
#pragma once

#include "platform/run.hpp"

namespace model {

/// Restores every data area and every kept work state to its value at
/// program start: plat::reset_run(), in which the model's own areas are
/// registered beside their definitions like every kept state.
void reset();

using plat::keep_for_run;

}  // namespace model
