// The slow-drift wave-force spectra of the present sea state: the
// cross-spectral matrix of the low-frequency wave-drift force on a regular
// grid of difference frequencies, from the discretised directional spectrum
// and the vessel's mean wave-drift coefficients in the mean-frequency
// (Newman-type) approximation.  Each direction column is a long-crested sea
// weighted by its share of the total energy.
//
//     std::vector<float> omlf(nfw / 2);
//     plat::Array3<float> sfw(omlf.size(), 6, 6);
//     int ist = 0;
//     environment::WAVFOR(psi, omlf, sfw, 6, ist, user);   // USER: the caller's port
//     if (ist < 0) ...              // reported through DVKERR
#pragma once

#include <span>

#include "frame/dialogue_port.hpp"
#include "platform/farray.hpp"

namespace environment {

/// Slow-drift force spectra for the vessel HEADING (rad).  OMLF receives the
/// LF grid 0, dw, 2 dw, ... (dw the wave-frequency step); SPECTRA(l, m, n)
/// the cross-spectral density of force components m and n at OMLF(l), in
/// force units squared s/rad (N = extent 2 of SPECTRA components, NFO the
/// smaller of OMLF's length and extent 1).  The drift coefficients come from
/// VESSEL_DAT (corrected for the current by the wave-drift damping and the
/// drift/current interaction when their switches are on), the current from
/// CURDAT, the sea from WAVSPC.  ISTAT is set to -1 on failure (reported
/// through DVKERR under "WAVFOR" on IUNIT) and left unchanged otherwise: no
/// drift coefficients, unevenly spaced wave frequencies, an LF grid longer
/// than half the wave frequencies, a work array that cannot be had.  A sea
/// without energy gives zero spectra.  USER gives WAVSPC its print level.
void WAVFOR(float heading, std::span<float> omlf, plat::Array3<float>& spectra, int iunit, int& istat,
            const frame::DialoguePort& user);

}  // namespace environment
