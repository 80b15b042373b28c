// Statistics of the wave-frequency motion of the vessel in a short-crested
// sea: response spectra from the moduli of the motion transfer functions and
// the directional wave spectrum, their moments, and the Rayleigh statistics
// over a duration, for the vessel origin (six motions), a point (three
// translations, then the rotations) or a point along a direction (one
// translation).
//
//     int istat = 0;
//     motion::WFSTAT(units, 6, 0, heading, h, fre, dir, s, wfre, wdir, 10800.0f,
//                    point, 0.0f, 0.0f, sd, sig, xmax, tz, eps, rs, istat);
#pragma once

#include <array>
#include <complex>
#include <span>

#include "platform/farray.hpp"

namespace motion {

using TransferTable = plat::Array3<std::complex<float>>;

/// Moves the translations of H(NTF, NTD, 6) to the point P in place: the
/// translation plus the rotation crossed with P.  The rotations stay.
void TFPOINT(std::span<const float, 3> p, TransferTable& h);

/// Replaces H(., ., 1) by the translation along the unit vector that the x1
/// axis becomes when turned by A3 about x3 and then by A2 about the turned x2.
void TFDIREC(float a3, float a2, TransferTable& h);

/// UNITS(2) message unit; NR components (6 origin, 2..5 point, 1 point and
/// direction); IP the power of the frequency (0 position, 2 velocity,
/// 4 acceleration); H the transfer functions with their frequencies FRE and
/// directions DIR (changed during the call, restored before it returns);
/// S(NWF, NWD) the spectral block over the wave frequencies WFRE and
/// directions WDIR; T the duration; P, A3, A2 the point and direction.
/// Out per component: standard deviation SD, significant amplitude SIG,
/// extreme XMAX, zero-crossing period TZ, width parameter EPS and the response
/// spectrum RS(., k).  The kind of maxima and the quantile come from SYSSTA.
/// ISTAT 0, or -1 after a report when the transfer function cannot be
/// interpolated to the wave frequencies.
void WFSTAT(std::span<const int> units, int nr, int ip, float heading, TransferTable& h, std::span<const float> fre,
            std::span<const float> dir, const plat::Array2<float>& s, std::span<const float> wfre,
            std::span<const float> wdir, float t, std::span<const float, 3> p, float a3, float a2,
            std::span<float> sd, std::span<float> sig, std::span<float> xmax, std::span<float> tz,
            std::span<float> eps, plat::Array2<float>& rs, int& istat);

}  // namespace motion
