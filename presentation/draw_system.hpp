// The drawings of the mooring system at the present vessel position: the
// plan view (HORMOO, item "DRAW HORIZONTAL PROJECTION OF VESSEL") and the
// elevation on a vertical plane (VRTMOO, "DRAW VERTICAL PROJECTION OF
// VESSEL").  Each holds its whole dialogue: line and curve selection, vessel
// outline, plot limits, then plots on the screen and to plot files through
// the plot frame, as often as the user asks for new ranges.
//
//     int ierr = 0;
//     presentation::HORMOO(pos, ierr);   // pos: x, y, z (m), roll, pitch, heading (rad)
//
// Global axes: x North, y East; the plan view draws East along its
// horizontal axis and North up.  Depths (the third coordinate of the line
// profiles, anchors, fairleads and curve points) are positive downwards.
// The transforms (TRHPRO, TRHPCU, TRVPRO, TRVPCU, CRMUL) and the drawings
// (DHMOO, DVMOO) are exported for the tests.
#pragma once

#include <span>
#include <vector>

#include "platform/farray.hpp"
#include "presentation/plotframe.hpp"

namespace presentation {

/// The plan view of the mooring system at the vessel position POS (six
/// reals).  IERR -1 after an allocation failure, otherwise as the line
/// selection and configuration left it.
void HORMOO(std::span<const float> POS, int& IERR);

/// The elevation of the mooring system on a vertical plane at the angle
/// ROTZ about the global z axis, asked in the dialogue.
void VRTMOO(std::span<const float> POS, int& IERR);

/// A line profile P (3 x NPL: distance along the line from the fairlead,
/// offset across it, depth) to global plan coordinates XPL (North), YPL
/// (East): the fairlead (TPX1, TPX2) in vessel axes, the line direction ALFA
/// in vessel axes, the vessel at (X0, Y0) with heading HEAD (rad).
void TRHPRO(const plat::Array2<float>& P, int NPL, std::span<float> XPL, std::span<float> YPL, float TPX1, float TPX2,
            float ALFA, float X0, float Y0, float HEAD, int IMSG);

/// Curve points CP (3 x NPL, x y z) to global plan coordinates; KIND 1 the
/// points are in vessel axes (LOCAL), otherwise global.
void TRHPCU(std::span<const float> CP, int NPL, std::span<float> XPL, std::span<float> YPL, int KIND, float X0,
            float Y0, float HEAD, int IMSG);

/// A line profile to the projection plane at ROTZ (rad): XPL the distance
/// along the plane, ZPL the height (minus the profile's depth); DIR the line
/// direction in vessel axes.
void TRVPRO(const plat::Array2<float>& P, int NPL, std::span<float> XPL, std::span<float> ZPL, float TPX1, float TPX2,
            float DIR, float X0, float Y0, float HEAD, float ROTZ, int IMSG);

/// Curve points to the projection plane; ZPL the height (minus the depth).
void TRVPCU(std::span<const float> CP, int NPL, std::span<float> XPL, std::span<float> ZPL, int KIND, float X0,
            float Y0, float HEAD, float ROTZ, int IMSG);

/// Multiplies the NP values of A by FACT; NP below 1: a message on IMSG and
/// IERR -1.
void CRMUL(std::span<float> A, int NP, float FACT, int IMSG, int& IERR);

/// What a projection draws: the selected lines (each nnel + 1 points, with
/// its segments' element counts) and curves, in this order in XS/YS, the
/// vessel outline and the plot limits (XS range along the horizontal axis).
struct Projection {
    struct Line {
        int number = 0;
        std::vector<int> segment_elements;   // nel of each segment, from the anchor
        int points = 0;
    };
    std::vector<Line> lines;
    std::vector<int> curves;        // curve numbers
    std::vector<int> curve_points;  // point count of each
    std::vector<float> xs, ys;      // horizontal and vertical plot coordinates of every point
    std::vector<float> xves, yves;  // vessel outline
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

/// The plan view drawing in VDRAW: East (the ys of a Projection filled by
/// HORMOO with North in xs) horizontally; the limits xmin..xmax (North) and
/// ymin..ymax (East).
void DHMOO(int IROT, const Viewport& VDRAW, const Projection& pr);

/// The elevation drawing: plane distance (xs) horizontally, depth (ys)
/// vertically from DMIN to DMAX.
void DVMOO(int IROT, const Viewport& VDRAW, const Projection& pr, float DMIN, float DMAX);

}  // namespace presentation
