// The static external forces: the environmental forces at the vessel's
// present state with their total and the thrust, about the vessel origin and
// about the system's reference point, printed and offered to the long-term
// store.
//
//     std::array<float, 3> tot;
//     environment::EXTFOR(state, model::REFPNT.x, tot, frame::UNITNO.unit_list());
#pragma once

#include <array>
#include <span>

namespace environment {

/// Evaluates the static external forces at STATE (3: x, y, heading; 6: x,
/// y, z, roll, pitch, heading) and returns the environmental total (wave
/// drift + current + wind + fixed, without thrust) in TOTAL.  With the result
/// switch (VORNPAR word 4) above 0 it prints the report on the message unit
/// UNITS(2), asks "Result to file ?" and prints it again on the report unit
/// UNITS(4) for Yes, marks the static external forces as valid (SYSSTA word
/// 10) and offers the results to the long-term store.  A failure of the
/// environmental or the thruster force ends it early: nothing is printed and
/// the valid flag stays as it was.
void EXTFOR(std::span<const float> state, std::span<const float, 3> refpnt, std::span<float> total,
            std::span<const int> units);

/// The values of one report.  Sources in the order wind, wave drift,
/// current, fixed, total, thrust.
struct ExtforReport {
    int n = 3;                                         ///< 3 or 6 components
    std::array<std::array<float, 6>, 6> origin{};      ///< the arrays about the origin (n components used)
    std::array<std::array<float, 6>, 6> refp{};        ///< the six-component records about the reference point
    std::array<float, 3> point{};                      ///< the reference point, m
    float fh = 0.0f, thv = 0.0f, thn = 0.0f;           ///< environmental resultant (N) and its directions (rad)
    float th = 0.0f, tthv = 0.0f, tthn = 0.0f;         ///< thrust resultant (N; 0: below 10 N) and its directions
    bool thrust = false;                               ///< thrusters defined or the ATA/DP system on
};

/// Writes the STATIC EXTERNAL FORCES report of R on UNIT (kN, kNm, degrees).
void print_static_external_forces(int unit, const ExtforReport& r);

}  // namespace environment
