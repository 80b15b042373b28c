// PRSYS, the positioning-system printout: model scale, vessel position, the
// state of the automatic thruster assistance, the line data with their
// initialising data, and the thrusters; on the screen with pauses and on
// request once more to the report file, with the values the user picks for
// the long-term store.
//
//     std::array<float, 2> scale{1.0f, 1.025f};                // full scale
//     int st = presentation::PRSYS(scale, pos);                 // negative: a question failed in batch
#pragma once

#include <span>

namespace presentation {

/// SCALE: the scale factor (above 1.0 model scale: lengths / scale, forces
/// / scale^3 rho, moments / scale^4 rho) and the water density rho (t/m3).
/// POS: x, y, z (m), roll, pitch, heading (rad).  Returns 0, or the negative
/// status of a question that failed in batch mode.
[[nodiscard]] int PRSYS(std::span<const float, 2> scale, std::span<const float, 6> pos);

}  // namespace presentation
