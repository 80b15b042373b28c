// PDSSYS, the PRINT/DRAW/STORE SYSTEM DATA menu of the SYSTEM branch: the
// printouts of the positioning system, the line characteristics, the
// environment and the transfer functions, the drawings of the mooring
// system, the system, thruster, curve and KVETO files, the distance
// calculations, and (at the highest result level) the model scale of the
// printouts.
//
//     std::vector<float> work(25000);
//     int st = presentation::PDSSYS(work, pos, watdep);   // Return: 0
#pragma once

#include <span>

namespace presentation {

/// WORK: the work array of the SYSTEM menu (its first 5 M + 5 words, M the
/// largest number of elements of a line characteristic, are left alone; the
/// rest holds the curve points).  POS: x, y, z (m), roll, pitch, heading
/// (rad).  WATDEP: the water depth of the transfer functions (m).  The scale
/// starts at full scale (1.0, density 1.025) at every entry.  Returns 0 on
/// Return, or in a batch run (@BATCH) the negative status of the menu
/// question or of an action that failed; otherwise an action that fails is
/// reported and the menu shown again.
[[nodiscard]] int PDSSYS(std::span<float> work, std::span<const float, 6> pos, float watdep);

}  // namespace presentation
