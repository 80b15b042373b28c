// The dynamic line tension of one mooring line at a vessel position: the
// static tension and the extreme (maximum or minimum) tension under LF, WF or
// combined motion at the fairlead and at the anchor, the smallest safety
// factor along the line and, on request, the same per segment.  The LF part
// is quasi-static; the WF part by the quasi-static method ("QS "), the
// simplified dynamic model ("SAM") or the element method ("FEM").
//
//     std::array<float, 25> tenfl{}, tenan{};
//     plat::Array2<float> tenseg(25, nseg);
//     bool lfmot = true, newlf = true;  float extmot, dirrel, vang;  int ierr = 0;
//     tension::DYNTEN(il, "MAX", units, 0, 0, true, lfmot, "SAM", pos, dof6, newlf, false, 10800.0f,
//                     extmot, dirrel, vang, tenfl, tenan, tenseg, false, ierr);
//
// Positions of TENFL and TENAN: 1 static; 2..5 LF standard deviation,
// significant value, extreme part, period; 11..15 WF base, standard
// deviation, significant value, extreme part, period; 16 standard deviation
// of the WF motion ("QS "); 21 total extreme; TENFL 22 the smallest safety
// factor and 23 its segment.  TENSEG(row, segment) holds rows 1..5, 11..15,
// 21, 22 per segment.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/farray.hpp"

namespace tension {

/// LINENO, CMODE "MAX"/"MIN", IOPT the unit list (2 messages and outputs of
/// the safety factors, 4 report unit, 11 message unit), ITRFIL and IPRINT
/// for the simplified dynamic model, WFMOT and LFMOT the motions (LFMOT set
/// false without wave-drift coefficients), METHOD "QS ", "SAM" or "FEM",
/// POSVES the vessel position (heading in 6), DOF6, NEWLF the LF model switch
/// (cleared once the LF model is linearised), SEGRES, DUR the duration (s).
/// Out: EXTMOT, DIRREL, VANG, TENFL, TENAN (both cleared on entry, at least
/// 23 values), TENSEG (at least 22 rows by the characteristic's segments;
/// cleared), NOCOMB true without LF/WF combination.  IERR 0, or negative
/// after a report (its own, or the failing routine's).
void DYNTEN(int LINENO, std::string_view CMODE, std::span<const int> IOPT, int ITRFIL, int IPRINT, bool WFMOT,
            bool& LFMOT, std::string_view METHOD, std::span<const float, 6> POSVES, bool DOF6, bool& NEWLF,
            bool SEGRES, float DUR, float& EXTMOT, float& DIRREL, float& VANG, std::span<float> TENFL,
            std::span<float> TENAN, plat::Array2<float>& TENSEG, bool NOCOMB, int& IERR);

/// What the WF and LF parts need and this run lacks, as one line for the
/// user ("" when both can be computed): motion transfer functions and a
/// wave spectrum for the WF motion, the LF motion statistics for the LF
/// motion.
[[nodiscard]] std::string missing_motion_data(bool WFMOT, bool LFMOT);

/// Warning under "DYNTEN" that the tension T (N) of line LINENO lies outside
/// the tabulated range of its characteristic, then the continue pause.
void TENRNG(int LINENO, float T);

}  // namespace tension
