// The result plots of the mooring system that other subsystems call: the
// restoring-force (or moment) and largest-tension curves for 11 offsets
// (PLTRES, drawing dres) and the tension columns of selected lines (dtens,
// with the hatching HATCH).
//
//     presentation::PLTRES(IUNIT, text, kind, thrust, dir, x1, x2, head, xoff, f, m, t, screen);
//     presentation::dtens(irot, page.draw, 0, lines, flags, nl, mean, tmax, brk, xcol);
#pragma once

#include <span>
#include <string>

#include "presentation/plotframe.hpp"

namespace presentation {

/// The restoring curves of 11 points on one page of the plot frame: KIND 0
/// force (N, drawn with its sign reversed), 1 moment (Nm); THRUST 1 when the
/// thrusters are included; DIR the offset direction (deg); X1, X2 (m) and
/// HEAD (rad) the present position; XOFF the offsets (m or deg), F, M, T the
/// force, moment and largest line tension (N); SCREEN a screen plot.
void PLTRES(std::span<const int> IUNIT, std::string& TEXT, int KIND, int THRUST, float DIR, float X1, float X2,
            float HEAD, std::span<const float> XOFF, std::span<const float> F, std::span<const float> M,
            std::span<const float> T, bool SCREEN);

/// Draws the tension curve (dashed) and the force or moment curve (solid) of
/// N points in VDRAW; WORK holds N reals.
void dres(int IROT, int KIND, int N, std::span<const float> XOFF, std::span<const float> F, std::span<const float> M,
          std::span<const float> T, std::span<float> WORK, const Viewport& VDRAW);

/// The tension columns of the NL lines of LINES in VDRAW: per line number the
/// FLAGS (0 no columns), MEAN, TMAX and breaking strength BRK (N); KIND -1
/// when TMAX is the tension at a specified point.  XCOL receives the slot
/// centres (NL values).
void dtens(int IROT, const Viewport& VDRAW, int KIND, std::span<const int> LINES, std::span<const int> FLAGS, int NL,
           std::span<const float> MEAN, std::span<const float> TMAX, std::span<const float> BRK, std::span<float> XCOL);

/// Hatches the rectangle X = (xL, xL, xR, xR), Y = (yB, yT, yT, yB) with
/// lines SP apart at ANGLE (rad); ASPECT the horizontal to vertical extent of
/// the area the window stretches onto a square.
void HATCH(std::span<const float> X, std::span<const float> Y, float SP, float ANGLE, float ASPECT);

}  // namespace presentation
