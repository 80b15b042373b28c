// The simplified dynamic model of the wave-frequency line tension: the
// motion-to-tension transfer function of a line (computed by the drag
// linearisation, or interpolated in the line transfer functions read from
// file), the tension spectrum and its statistics, with a non-Rayleigh
// extreme that accounts for the line's quadratic drag (SIMPLEDYN); and the
// interpolation in the line transfer functions (LTFINT).
//
//     const tension::LineMotion m{.line = line, .xhor = xhor, .angle = angle, .nfre = nfre, .freq = freq, ...};
//     tension::TensionStats r;  int ierr = 0;
//     dialogue::UserPort user;                 // the results print level
//     tension::SIMPLEDYN(m, units, 0, 0, 20, tens, 10800.0f, r, ierr, user);
#pragma once

#include <span>

#include "frame/dialogue_port.hpp"
#include "tension/dynlin.hpp"

namespace tension {

/// The statistics of the WF dynamic tension at the upper end of a line (N, s).
struct TensionStats {
    float sigt = 0.0f;   ///< standard deviation
    float signt = 0.0f;  ///< significant value
    float text = 0.0f;   ///< extreme
    float tzt = 0.0f;    ///< mean period
};

/// The WF dynamic tension at the upper end of the line M (its statistics R)
/// for its upper-end motion of standard deviation M.sigma (m), period M.tz
/// and spectrum M.smot over M.freq, in the direction M.angle.  ITRFIL 0: the
/// transfer function by DYNLIN (TENS becomes the mean configuration's
/// tension); 1: from the line transfer functions at TENS, M.sigma and the
/// depth M.line.x3ganc - M.zup.  IPRINT 1 prints the transfer-function table on
/// IUNIT.  IOPT: (1) input unit, (2) message unit, (11) unit of the
/// interpolations.  With the WF Rayleigh switch of SYSSTA off and ITRFIL 0
/// the extreme is the non-Rayleigh one of the linear-plus-quadratic model
/// (only when the duration DUR holds more than one tension cycle; at the
/// results print level of USER 5 or more its factors are written on the
/// message unit).  M.sigma <
/// 0.02 m: no dynamics, all results 0 and the period M.tz.  IERR 0; -1 for
/// ITRFIL outside 0..1 (reported), a failed DYNLIN, or line transfer
/// functions that could not be interpolated (no statistics then: the results
/// are 0).
void SIMPLEDYN(const LineMotion& M, std::span<const int> IOPT, int ITRFIL, int IPRINT, int IUNIT, float& TENS,
               float DUR, TensionStats& R, int& IERR, frame::DialoguePort& user);

/// The transfer function TRF(1..NFRE) (N/m) from the line transfer functions
/// of LTFDAT at the tension TENS (N), motion standard deviation SIGMA and
/// DEPTH, for the frequencies FREQ: trilinear at each tabulated frequency,
/// then linear in frequency (extrapolated beyond the table), negative values
/// raised to 0.  IPRINT 1 prints the tabulated values on IUNIT.  IERR 0; -1
/// when any interpolation failed (each failure is reported by the
/// interpolation); TRF is then 0 at every frequency.
void LTFINT(int LINENO, int IUIN, int IUOUT, int IPRINT, int IUNIT, float TENS, float SIGMA, float DEPTH,
            std::span<const float> FREQ, int NFRE, std::span<float> TRF, int& IERR);

}  // namespace tension
