// The line profile plot (PLTPRO with the drawing DPROF) and the drawing of a
// line characteristic (DCHAR) that the single-line computations call.
//
// A profile has N points from the anchor (1) to the fairlead (N): X the
// horizontal distance from the fairlead (m), ELEV the elevation (m, negative
// below the surface); SEG holds LD integers per segment (from the anchor),
// word 2 its number of elements.
//
//     presentation::PLTPRO(IUNIT, text, il, x, elev, n, nseg, 5, seg, itd, tens, anbot, true);
//     presentation::DCHAR(page.irot, page.draw, th, t, x, n, work);
#pragma once

#include <span>
#include <string>

#include "presentation/plotframe.hpp"

namespace presentation {

/// The line profile of line LINENO for the fairlead tension TENS (N) on one
/// page: asks the device, "Xmax on plot (m)" (offered X(ITD) when ITD >= 2,
/// else X(1)) and "Equal scaling of axes?".
void PLTPRO(std::span<const int> IUNIT, std::string& TEXT, int LINENO, std::span<const float> X,
            std::span<const float> ELEV, int N, int NSEG, int LD, std::span<const int> SEG, int ITD, float TENS,
            float ANBOT, bool SCREEN);

/// Draws the profile in VDRAW: axes to XMAX (equal scales when IEQUAL is
/// 1), markers at the anchor and the segment ends, the seabed at ANBOT.
void DPROF(int IROT, const Viewport& VDRAW, std::span<const float> X, std::span<const float> ELEV, int N, int NSEG,
           int LD, std::span<const int> SEG, float ANBOT, float XMAX, int IEQUAL);

/// Draws a characteristic of N points in VDRAW: total tension T (solid) and
/// horizontal tension TH (dashed), N, against X (m); WORK holds N reals.
void DCHAR(int IROT, const Viewport& VDRAW, std::span<const float> TH, std::span<const float> T,
           std::span<const float> X, int N, std::span<float> WORK);

}  // namespace presentation
