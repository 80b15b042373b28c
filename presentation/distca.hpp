// The distance calculations between two curves (mooring-line profiles or
// predefined curves): the minimum absolute distance in space (DIST2L), the
// minimum vertical distance where the curves cross in plan (VDIS2L), the
// horizontal distance from a curve's first point to another curve (HDISPC),
// and the dialogue DISTCA that chooses the curves and prints the result.
//
// The point store P holds both curves as consecutive (x, y, z) triples:
// curve 1's N1 points first, then curve 2's N2.  Element i of a curve joins
// its points i and i + 1; its global number is the start node IS + i - 1.
//
//     presentation::DistResult r;
//     presentation::DIST2L(p, is1, is2, n1, n2, r);   // r.dmin, r.pt1, r.pt2, r.iel1, r.iel2
#pragma once

#include <span>

#include "frame/geom.hpp"

namespace presentation {

struct DistResult {
    float dmin = 999999.9f;
    frame::Vec3 pt1{}, pt2{};
    int iel1 = 0, iel2 = 0;
};

/// Minimum absolute distance; of equal distances the first pair (curve 1's
/// element outer, curve 2's inner) wins.  Fewer than two points on a curve:
/// DMIN stays 999999.9.
void DIST2L(std::span<const float> p, int is1, int is2, int n1, int n2, DistResult& r);
/// Minimum vertical distance where the curves cross in plan; DMIN -1.0 when
/// they do not.
void VDIS2L(std::span<const float> p, int is1, int is2, int n1, int n2, DistResult& r);
/// Horizontal distance from P(1) to curve 2; IFLAG of DITOLA (1 or 2: P(1)
/// lies beyond the first or last end of the checked range of curve 2).
/// IEL2 counts along curve 2.  When the nearest point of curve 2 lies on
/// P(1) in plan, the distance is 0 with that point as the foot.
void HDISPC(std::span<const float> p, int is1, int n1, int n2, DistResult& r, int& iflag);

/// The DISTANCE CALCULATIONS dialogue.  IUNIT the unit list (2 screen, 4
/// report); MPT the room of WORK in points; VESSEL x, y, z (m), heading
/// (rad).  IERR 0, negative after a failure (reported).
void DISTCA(std::span<const int> iunit, int& mpt, std::span<float> work, std::span<const float, 4> vessel, int& ierr);

}  // namespace presentation
