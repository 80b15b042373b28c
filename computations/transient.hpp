// The transient motion of the vessel in the time domain: starting at rest in
// its present position, the vessel moves under the total force until the
// simulation time has passed (typically after a line has been broken), and
// the largest tension and the smallest safety factor of every line are kept
// with their times.  The lines stay as they are: a broken line carries
// nothing, no line breaks during the run.
//
// The state is global: X1, X2, X3 of the vessel origin (m) and the Euler
// angles roll, pitch, yaw (rad, rotation R = Rz(yaw) Ry(pitch) Rx(roll) from
// vessel to global axes), with their time derivatives.  Forces are in vessel
// axes (N, Nm).  A 3-degree-of-freedom run moves X1, X2 and yaw only.
//
//     plat::Array2<float> hist(nt, 6);
//     std::array<float, 100> tmax{}, ttmax{}, smin, tsmin{};
//     smin.fill(1000.0f);
//     int ist = 0;
//     computations::TRACAL(frame::UNITNO.unit_list(), 2.0f, nt, pos, hist, nlin, lines, tmax, ttmax, smin, tsmin, ist);
#pragma once

#include <functional>
#include <span>

#include "platform/farray.hpp"

namespace computations {

/// The total force at a vessel state, with FMTOT's arguments: force (3 or 6
/// components, vessel axes), state, velocity (global, as long as the force),
/// message unit, status, tension per line number (element L-1 for line L).
using TotalForce = std::function<void(std::span<float> force, std::span<const float> state,
                                      std::span<const float> vel, int unit, int& istat, std::span<float> tens)>;

/// Transient simulation under the total force FMTOT: NT rows of HIST (NT x 6)
/// get the positions at times 0, DT, ..., (NT-1) DT, row 1 being POS.  For
/// the lines LINES(1..NLINES) the largest tension TENMAX (N) and the smallest
/// safety factor SAFMIN (breaking strength / tension) over the states of rows
/// 1..NT-1 are kept with their times TTENMAX, TSAFMIN (indexed by line
/// number; the caller resets the extremes).  UNITS is the unit list; its
/// element 11 takes the messages.  ISTAT 0, or negative (reported through
/// DVKERR) when the mass matrix is missing or not positive definite, the
/// total force fails or an acceleration grows beyond its limit; the rows not
/// reached stay unwritten.
void TRACAL(std::span<const int> units, float dt, int nt, std::span<const float, 6> pos, plat::Array2<float>& hist,
            int nlines, std::span<const int> lines, std::span<float> tenmax, std::span<float> ttenmax,
            std::span<float> safmin, std::span<float> tsafmin, int& istat);

/// TRACAL under the total force routine FORCE in place of FMTOT.
void tracal_under(const TotalForce& force, std::span<const int> units, float dt, int nt,
                  std::span<const float, 6> pos, plat::Array2<float>& hist, int nlines, std::span<const int> lines,
                  std::span<float> tenmax, std::span<float> ttenmax, std::span<float> safmin,
                  std::span<float> tsafmin, int& istat);

/// One step of the semi-implicit Euler scheme: the accelerations of the state
/// X, V (6 components each) under FORCE (vessel axes) with the inverse mass
/// matrix AINV (6 x 6 by columns), then V += a DT and X += V DT.  ISTAT 0, or
/// -1 with a warning through DVKERR on UNIT and nothing moved when a
/// translational acceleration exceeds 100 m/s2 or a rotational one 1/DT^2 in
/// magnitude.  ISTEP numbers the step (time (ISTEP-1) DT in the warning).
void ACCAL(int istep, float dt, std::span<const float, 36> ainv, std::span<const float, 6> force,
           std::span<float, 6> x, std::span<float, 6> v, int unit, int& istat);

/// The rotation from vessel to global axes for roll, pitch and yaw (R by
/// columns: R(i,j) = r[(i-1) + 3(j-1)]).
void EULROT(float roll, float pitch, float yaw, std::span<float, 9> r);
/// The angular velocity (p, q, r) in vessel axes from the angles and the
/// Euler-angle rates (roll, pitch, yaw rates).
void EULOMG(std::span<const float, 3> ang, std::span<const float, 3> rate, std::span<float, 3> omega);
/// Y = R X for a 3 x 3 matrix by columns.
void MATVC3(std::span<const float, 9> r, std::span<const float, 3> x, std::span<float, 3> y);
/// The Euler-angle accelerations from the angular acceleration in vessel axes
/// DOMEGA, the angles, their rates and the angular velocity OMEGA.
void EULACC(std::span<const float, 3> ang, std::span<const float, 3> rate, std::span<const float, 3> omega,
            std::span<const float, 3> domega, std::span<float, 3> acc);

/// Global coordinates G of the vessel point P (vessel axes) for the vessel
/// position X1, X2, X3, roll, pitch, yaw: G = X + R P.
void TRAPNT(float x1, float x2, float x3, float roll, float pitch, float yaw, float p1, float p2, float p3, float& g1,
            float& g2, float& g3);

}  // namespace computations
