// The dialogues of OPTIMUM FORCES IN POSITIONING SYSTEM: the thruster weight
// factors (THRWGT, which also runs the line dialogues), the capacities and
// weight factors of the winch lines (WMOD) and their wanted tension levels
// (WTENLV).  Each shows a table of the present values and asks for a number
// that selects one line or thruster, all of them with one value, or all of
// them in turn; an empty answer ends it.
//
// Per winch line k (element k-1, lines in iline order): line number LIST,
// flag (the intact value), capacity, weight factor, wanted level.  Forces
// are held in N and shown and asked in kN.
#pragma once

#include <span>

namespace computations {

/// Thruster weight factors TWGHT (NT thrusters; those under ATA/DP control,
/// ITHRDP 2, end at 0) when THRUSTERS; with LINES also WMOD for the line
/// capacities CAP and then the line weight factors WLIN (set to the flags
/// first).  BRK: breaking strength by line number.  ISTAT 0, negative on a
/// dialogue failure in batch mode.
void THRWGT(bool LINES, bool THRUSTERS, std::span<float> TWGHT, int NT, std::span<const int> ITHRTY,
            std::span<const int> ITHRDP, int NLOPT, std::span<const int> LIST, std::span<float> WLIN,
            std::span<float> CAP, std::span<const float> BRK, std::span<const int> IFLAG, std::span<const int> IUNIT,
            int& ISTAT);

/// MODE 1: the capacities VAL (N) of the NLOPT winch lines LIST, shown with
/// their breaking strength BRK (by line number); MODE 2: their weight
/// factors.  A line whose flag is not 1 is shown as BROKEN.
void WMOD(std::span<const int> IUNIT, int NLOPT, std::span<const int> LIST, int MODE, std::span<const int> IFLAG,
          std::span<float> VAL, std::span<const float> BRK, int& ISTAT);

/// The wanted tension levels LEVEL (N) of the NLOPT winch lines LIST, all
/// set to 600 kN first; INTACT by line number.
void WTENLV(int NLOPT, std::span<const int> LIST, std::span<const int> INTACT, std::span<float> LEVEL,
            std::span<const int> IUNIT, int& ISTAT);

}  // namespace computations
