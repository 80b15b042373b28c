// SPECIFIC FORCE of the VESSEL RESPONSE COMPUTATION menu: the force per unit
// mass that an accelerometer fixed at a point of the vessel senses along the
// vessel axes, f1 = a1 + g pitch, f2 = a2 - g roll, f3 = a3 (linearised), in
// the present sea: WF statistics from the motion transfer functions and the
// directional wave spectrum, LF statistics (the tilt terms only, 6 degrees
// of freedom) from the linearised LF model, and their combined extremes.
//
//     int ist = 0;
//     motion::SPEC_FORCE(units, state, 10800.0f, ist);
#pragma once

#include <array>
#include <complex>
#include <span>

namespace motion {

/// SPFDAT: the point of the last call (offered as the present answers) and
/// the results of the last computation.
struct SpfdatArea {
    std::array<float, 3> point{};
    bool wf = false, lf = false;
    std::array<float, 3> wf_max{}, wf_sig{}, wf_tz{}, wf_eps{}, wf_sd{};
    std::array<float, 2> lf_max{}, lf_sig{}, lf_tz{}, lf_sd{};
    std::array<float, 3> comb{};
};
inline SpfdatArea SPFDAT;

/// UNITS: entry 2 the screen unit, 4 the report-file unit; STATE the vessel
/// state (3 or 6 entries, heading last); DURATION of the sea state in s.
/// ISTAT 0 after a completed call, else negative (or the menu's status)
/// after a report (ERRTXT "SPEC_FORCE").
void SPEC_FORCE(std::span<const int> units, std::span<const float> state, float duration, int& istat);

/// The specific-force transfer functions F (3) at the point P of the motion
/// transfer functions H (6) at the circular frequency W.
void specific_force_tf(float w, std::span<const std::complex<float>, 6> h, std::span<const float, 3> p,
                       std::span<std::complex<float>, 3> f);

}  // namespace motion
