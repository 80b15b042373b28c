// The KVETO file writers: the vessel's hydrodynamic data held in VESSEL_DAT
// written as a KVETO result file of numbered records, one layout for 6
// degrees of freedom (WRKVT6) and one for 3 (WRKVT3), with the index sort
// INDEXX that orders their direction lists.
//
//     int st = presentation::WRKVT6(WATDEP);   // asks "Name of KVETO file", writes it
//     if (st < 0) ...                          // a question, the open or a table failed (reported)
//
// Blocks (written when their data are held): 11000 mass and added mass,
// 12000 hydrostatic stiffness (6 degrees of freedom only, always), 20000 and
// 23xxx current coefficients and damping, 24100 wind coefficients (preceded
// by a 20000 record of the wind identification when no current block is
// written, since the wind reader finds the block behind a 20000 record),
// 30000 motion transfer functions, 40000 wave-drift coefficients with the
// wave-drift damping records 42000 + 100 j + i after them.
//
// Direction lists of the wind, transfer-function and drift blocks are
// prepared by prepare_directions: each held direction turned by 180 degrees
// into 0..360, sorted; a held list that is a full circle (its last direction
// the first one turned once round) is written without that repeated last
// direction and closed with the first prepared direction plus 360.
//
// The record identifiers of the transfer-function, drift and damping
// records hold at most 9 directions and 99 frequencies, those of the
// current and wind blocks at most 99 directions: a table beyond that is
// not written, with a message, and the writer returns -1 after writing the
// rest of the file.
#pragma once

#include <span>
#include <vector>

#include "platform/farray.hpp"

namespace presentation {

/// INDX(1..N) := the permutation that sorts ARR(1..N) ascending (a heap
/// sort; equal values end in no defined order).  N below 1: INDX untouched.
void INDEXX(int n, std::span<const float> arr, std::span<int> indx);

/// A direction list as written: the directions in degrees and, per entry,
/// the held direction (1-based) whose data it carries.
struct PreparedDirections {
    std::vector<float> deg;
    std::vector<int> held;
};
/// The first N held directions of DIR (radians) prepared for writing.
PreparedDirections prepare_directions(const plat::Array1<float>& dir, int n);

/// The KVETO writers.  WATDEP the water depth of the transfer functions (m).
/// They ask for the file name (present value "kvtfil.kvt"), open it on unit
/// 22 through the frame's checked open (an existing ordinary file is kept as
/// ".bak"), write and close it.  A name that is refused (open in this run,
/// not an ordinary file) or cannot be opened is reported and asked again,
/// except in a batch run, where nothing is written and the result is -1.
/// Returns 0, or -1 when the name question failed, a batch run's name was
/// refused, or a table did not fit the records.
[[nodiscard]] int WRKVT6(float watdep);
[[nodiscard]] int WRKVT3(float watdep);

}  // namespace presentation
