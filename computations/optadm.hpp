// OPTIMUM FORCES IN POSITIONING SYSTEM of the MOORING SYSTEM COMPUTATION
// menu: the horizontal holding force that the lines and the positioning
// thrusters (those whose thrust is given) produce at the present position is
// shared again, in the weighted minimum-norm way of OPTFOR, among the winch
// lines and the positioning thrusters; lines without winch keep their
// tension.  The new thrusts and line tensions replace the present ones when
// the user takes them over.
//
//     std::array<float, 3> keep{};   // resultant of the kept thrusts: magnitude, direction, moment
//     computations::OPTADM_WRAP(position, keep, frame::UNITNO.unit_list());
#pragma once

#include <array>
#include <span>

namespace computations {

/// The item at POS (6 reals; X1, X2 and the heading in words 1, 2 and 6).
/// When the new thrusts are taken over, KEEP receives the magnitude (N),
/// direction (rad, vessel axes, [0, 2 pi)) and yaw moment (N m) of the
/// resultant of the positioning thrusters.  IUNIT: the unit list (1 input,
/// 2 screen, 4 report, 11 message unit).
void OPTADM_WRAP(std::span<const float, 6> POS, std::array<float, 3>& KEEP, std::span<const int> IUNIT);

/// The dialogue and the computation at X1, X2, HEAD (rad).
void OPTADM(float X1, float X2, float HEAD, std::array<float, 3>& KEEP, std::span<const int> IUNIT);

}  // namespace computations
