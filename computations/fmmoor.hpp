// The static force of the mooring lines on the vessel.
//
// FMMOOR sums over the intact lines the fairlead force that each line's
// tabulated characteristic gives at the line's present horizontal distance to
// its anchor (less the winch run), and returns force and moment about the
// vessel origin in vessel axes.  The length of the state chooses the model:
// 3 components (x, y, heading) or 6 (x, y, z, roll, pitch, heading); the
// force record has as many components (surge, sway, yaw or surge, sway,
// heave, roll, pitch, yaw).  Forces in N, moments in N m.
//
//     std::array<float, 6> f{};
//     int istat = 0;
//     computations::FMMOOR(pos, f, 6, istat, model::MOORSYS.linrea.span_at(model::MXLIN, 1, 2));
//     if (istat < 0) ...                 // wrong number of degrees of freedom (reported)
//     if (frame::ERRGET()) ...           // a line's look-up failed (reported by the look-up)
#pragma once

#include <span>

namespace computations {

/// Mooring force FORCE at the vessel state POS.  FORCE is zeroed over its
/// whole length first.  ISTAT is set by the geometry of each intact line: 0,
/// or -1 for a state of neither 3 nor 6 components (reported through DVKERR
/// on IUNIT; FORCE then holds the sum of the lines before).  With no intact
/// line ISTAT is not written.  When a line's characteristic look-up fails (it
/// sets the application error flag and reports), FMMOOR reports under its own
/// name, returns ISTAT -1 with the partial sum (not a valid force) and stores
/// no tension.  An error flag already set on entry is kept, and does not stop
/// the sum.  TENS (optional, empty: not asked for),
/// indexed by line number (element L-1 for line L): each listed line's
/// fairlead tension, 0 for a broken line; other elements are not touched.
/// A FORCE shorter than the state, or a line or characteristic number
/// outside the tables, is reported and gives ISTAT -1.
void FMMOOR(std::span<const float> POS, std::span<float> FORCE, int IUNIT, int& ISTAT, std::span<float> TENS = {});

/// A point (XP, YP) of a vessel (3 degrees of freedom) whose origin is at
/// (XR, YR) with HEADING, against the anchor (XA, YA): the point in global
/// axes (XG, YG), the horizontal DISTANCE from it to the anchor and the
/// DIRECTION from it to the anchor (rad, 0 to 2 pi; 0 for a point on the
/// anchor).
void ANDIST(float XP, float YP, float XR, float YR, float HEADING, float XA, float YA, float& XG, float& YG,
            float& DISTANCE, float& DIRECTION);

}  // namespace computations
