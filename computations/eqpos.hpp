// The EQUILIBRIUM POSITION action: the static equilibrium of the vessel from
// its present position, printed with its change (and with the position of
// the reference point when one is defined), adopted on request and offered
// to the long-term store; and PNTV2G, points of the vessel in global axes.
//
//     int ist = 0;
//     computations::EQPOS(pos3, refpnt, units, ist);   // pos3: X1, X2, heading
#pragma once

#include <span>

namespace computations {

/// Finds, prints and (after "Move vessel to equilibrium position?") adopts
/// the equilibrium position; the lines then follow the vessel there
/// (lines_follow_vessel): their directions, tensions and distances become
/// those of the equilibrium.  POSITION: 3 (X1, X2, heading) or 6 (X1, X2,
/// X3, roll, pitch, heading) values, m and rad; REFPNT: the reference point
/// in vessel axes (defined when longer than 0.001 m); UNITS: the unit list
/// (2 the print unit, 4 the report-file unit, 11 the message unit).  ISTAT
/// 0; negative when the length is neither 3 nor 6, when no equilibrium was
/// found (nothing printed, nothing asked, the position unchanged), when a
/// question fails, when the lines' state at an adopted equilibrium could not
/// be formed (reported), or when the long-term store is full.  Before the
/// equilibrium's table, each intact line whose distance to its anchor (less
/// its winch run) lies outside its table there is named once on the
/// message unit, with its table's range (warning 2): its force at the
/// equilibrium is then the end of its table (its first row below it, a
/// linear extrapolation beyond it).
void EQPOS(std::span<float> POSITION, std::span<const float, 3> REFPNT, std::span<const int> UNITS, int& ISTAT);

/// The N POINTS (3 coordinates each, vessel axes) of the vessel at POS (X1,
/// X2, X3, roll, pitch, heading) in global axes: RESULT holds 6 values per
/// point, the global coordinates and the three angles of POS.
void PNTV2G(std::span<const float, 6> POS, int N, std::span<const float> POINTS, std::span<float> RESULT);

}  // namespace computations
