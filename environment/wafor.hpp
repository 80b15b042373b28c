// The mean wave-drift force of a sea spectrum.
//
//     auto t = environment::WAVSPC();
//     if (t.rows() >= 2) environment::WAFOR(f, vel, psi, CURDAT.CURSPD, CURDAT.CURDRN, t,
//                                             vd.cwad_dir, vd.cwad_fre, vd.cwad, vd.wddc, vd.wdd_present,
//                                             vd.curwdf, vd.icurwd, 6, ist);
#pragma once

#include <array>
#include <span>

#include "environment/wavepar.hpp"
#include "platform/farray.hpp"

namespace environment {

/// The mean wave-drift force (n components, vessel axes) of the spectrum
/// SEA for the vessel HEADING: for each direction column the drift
/// coefficients CWAD (frequency, direction, component) are interpolated at
/// the relative wave direction, corrected by the wave-drift damping WDDC
/// (frequency, direction, component, relative velocity surge/sway/yaw) when
/// IDAMP >= 1 (and the table is there), interpolated at the spectrum's
/// frequencies, and integrated as 2 sum(coefficient x density) by the
/// trapezoidal rule; with ICURWD exactly 1 the surge and sway parts of each
/// column are scaled by 1 + RATES(k) s, s the relative current speed along
/// (+) or against (-) the force.  The relative velocity is the current
/// (CURSPD, CURDRN against HEADING) less the vessel velocity VEL (vessel
/// axes, laid out like the force).  ISTAT 0; -1 with a report through DVKERR
/// under "WAFOR" on IUNIT when the coefficient table has no direction or no
/// frequency.  An empty direction list of the spectrum gives a zero force.
void WAFOR(std::span<float> force, std::span<const float> vel, float heading, float curspd, float curdrn,
           const WaveTable& sea, const plat::Array1<float>& cwad_dir, const plat::Array1<float>& cwad_fre,
           const plat::Array3<float>& cwad, const plat::Array4<float>& wddc, int idamp,
           std::span<const float, 2> rates, int icurwd, int iunit, int& istat);

}  // namespace environment
