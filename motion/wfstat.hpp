// Statistics of the wave-frequency motion of the vessel in a short-crested
// sea: response spectra from the moduli of the motion transfer functions and
// the directional wave spectrum, their moments, and the Rayleigh statistics
// over a duration, for the vessel origin (six motions), a point (three
// translations, then the rotations) or a point along a direction (one
// translation).
//
//     int istat = 0;
//     motion::WFSTAT(units, {.nr = 6, .ip = 0, .p = point}, {h, fre, dir, heading}, {s, wfre, wdir, 10800.0f},
//                    {sd, sig, xmax, tz, eps}, rs, istat);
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

/// The point and direction of the statistics and what is wanted of them.
struct WfPoint {
    int nr = 6;                        ///< components: 6 origin, 2..5 point, 1 point and direction
    int ip = 0;                        ///< power of the frequency: 0 position, 2 velocity, 4 acceleration
    std::span<const float, 3> p;       ///< the point
    float a3 = 0.0f, a2 = 0.0f;        ///< the direction: about x3, then about the turned x2
};

/// The vessel's motion transfer functions H(NTF, NTD, 6) with their
/// frequencies and directions, at the vessel HEADING.  H is changed during
/// the call and restored before it returns.
struct MotionTransfer {
    TransferTable& h;
    std::span<const float> fre, dir;
    float heading = 0.0f;
};

/// The sea: the spectral block S(NWF, NWD) over the wave frequencies WFRE
/// and directions WDIR, and the duration T.
struct WfSea {
    const plat::Array2<float>& s;
    std::span<const float> wfre, wdir;
    float t = 0.0f;
};

/// Per component: standard deviation SD, significant amplitude SIG, extreme
/// XMAX, zero-crossing period TZ and width parameter EPS.
struct WfStats {
    std::span<float> sd, sig, xmax, tz, eps;
};

/// UNITS(2) message unit.  The statistics OUT and the response spectrum
/// RS(., k) of the components AT asks for, from the transfer functions TF in
/// the sea SEA.  The kind of maxima and the quantile come from SYSSTA.
/// ISTAT 0, or -1 after a report when the transfer function cannot be
/// interpolated to the wave frequencies.
void WFSTAT(std::span<const int> units, const WfPoint& at, const MotionTransfer& tf, const WfSea& sea,
            const WfStats& out, plat::Array2<float>& rs, int& istat);

}  // namespace motion
