// The registry of kept state and the one reset of a run.  Every variable that
// keeps state from one call to the next, in any library or subsystem, is a
// named variable (one state struct per library, or a few named areas) that
// is entered here once, next to its definition:
//
//     namespace {
//     struct SeaState { ... };
//     SeaState g_sea;                                        // kept between calls
//     const bool g_sea_kept = plat::keep_for_run(g_sea);     // reset_run() makes it SeaState{}
//     int g_last = -1;
//     const bool g_last_kept = plat::keep_for_run(g_last, -1);
//     }
//
// keep_for_run(AREA, RESTORE) lets reset_run() call RESTORE(AREA) instead of
// assigning a start value, for an area of which a part outlives the run.
// State that lives as long as the process (the table of open units, a
// display connection, the routine registry, memory handed out by handle)
// is entered with keep_for_process: reset_run() leaves it as it is, and
// the library's own reset (if any) is the only one that touches it.
//
// reset_run() is the start of a fresh run inside one process (the tests,
// the fuzz harnesses); a process that runs once never needs it.  The state
// check of the tests (tests/layers/test_state.cpp) fails on a mutable
// namespace-scope variable whose name is not the first argument of one of
// these calls, and on any mutable function static.
#pragma once

#include <concepts>
#include <functional>
#include <utility>

namespace plat {

/// Restores every area entered with keep_for_run to its start value, in the
/// order of registration.
void reset_run();

/// Adds RESTORE to what reset_run() runs.
void on_reset(std::function<void()> restore);

/// Registers AREA so that reset_run() assigns it INITIAL (by default a
/// value-initialised T).  Returns true, for the initialiser of a flag next
/// to AREA.
template <class T>
bool keep_for_run(T& area, T initial = T{}) {
    on_reset([&area, start = std::move(initial)] { area = start; });
    return true;
}

/// Registers AREA so that reset_run() calls RESTORE(AREA): for an area of
/// which a part (an open file, a connection) outlives a run.
template <class T, class F>
    requires std::invocable<F&, T&>
bool keep_for_run(T& area, F restore) {
    on_reset([&area, restore = std::move(restore)]() mutable { restore(area); });
    return true;
}

/// Names AREA as state kept for the whole process: reset_run() leaves it.
/// Returns true, for the initialiser of a flag next to AREA.  Not constexpr:
/// the flag is then initialised by a call, as keep_for_run's is, and not
/// taken for an unused constant (clang's -Wunused-const-variable).
template <class T>
bool keep_for_process(T& area) {
    (void)area;
    return true;
}

}  // namespace plat
