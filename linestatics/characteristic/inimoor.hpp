// Mooring-system initialisation: every line gets its characteristic table and
// its initial state (anchor position, pretension, horizontal distance).
//
//     int istat = 0;
//     std::array<float, 6> pos{x, y, zref, 0, 0, heading};
//     dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);   // the program's dialogue
//     linestatics::INIMOOR(istat, pos, 0, user);
//     if (istat < 0) ...   // a characteristic or an initial state failed
#pragma once

#include <array>
#include <span>

#include "frame/dialogue_port.hpp"

namespace linestatics {

/// Brings the mooring system up to date: computes each characteristic that
/// needs it once (catenary or finite-element method) and copies it to the
/// other lines that use it (a line loaded by current gets its own after a
/// current change), and establishes the initial state of every line that
/// needs it.  With each table goes the line's table of the friction excess at
/// the anchor (`frexlc`): the characteristic routine's for a computed
/// characteristic, zeros (no excess) for one given as a table.  POS: the vessel position (x, y, reference depth, roll, pitch,
/// heading).  IASK 1: the catenary tabulation asks for the tension range.
/// ISTAT: 0 success, negative on failure, unchanged when nothing needed doing.
/// USER shows the waiting text, asks the questions of the tabulation and
/// pauses after a failure; in a batch run (its batch()) a failure ends the
/// initialisation at once, interactively the user is asked to continue.
void INIMOOR(int& ISTAT, std::span<const float, 6> POS, int IASK, frame::DialoguePort& user);

/// Initial state of line IL from its characteristic table, by the
/// initialisation code INILIN: 1 pretension TENS and angle ALFA given, 2
/// horizontal distance XHOR and angle given, 3 anchor ANC given.  Returns the
/// missing ones of ALFA, TENS, XHOR, ANC and the horizontal tension HTENS,
/// the normal force TY, the vertical tension TZ, the suspended length SUSP and
/// the anchor tension TENANC.  FL: fairlead in vessel axes (depth below the
/// reference point); ANC: anchor in global axes (depth); XWINCH: winch run.
/// ISTAT 0 (also with a warning when outside the table), negative failure.
void LININI(int IL, int INILIN, float& ALFA, float& TENS, float& HTENS, float& TY, float& TZ, float& XHOR,
            float& SUSP, float& TENANC, const std::array<float, 3>& FL, std::array<float, 3>& ANC, float XWINCH,
            std::span<const float, 6> POS, int IUNIT, int& ISTAT);

}  // namespace linestatics
