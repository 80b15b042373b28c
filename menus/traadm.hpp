// The TRANSIENT action of the MOORING SYSTEM COMPUTATION menu: the time step
// and simulation time, the transient simulation, the summary of the largest
// tension and the smallest safety factor, the TRANSIENT menu with its
// settings (fixed point, critical direction) and presentations (motion of a
// chosen vessel point, tension of a chosen line), and the choice to keep the
// last position of the transient.
//
// The unit list is the menu's (UNITNO words 4 to 14): element 2 the print
// unit, 4 the report unit, 5 the default plot-file device, 10 the screen
// device, 11 the message unit.
//
//     computations::TRAADM(frame::UNITNO.unit_list(), pos);   // pos: 6 reals, in and out
#pragma once

#include <array>
#include <span>
#include <string>

#include "computations/transient.hpp"
#include "platform/farray.hpp"
#include "model/run.hpp"

namespace menus {

/// What the transient actions keep for the whole run: the line extremes of
/// the last simulation (indexed by line number, element L-1 for line L), the
/// lines of the largest tension and of the smallest safety factor, the
/// settings and the vessel point of the motion presentation.
struct TrasavArea {
    std::array<float, 100> tenmax{};   ///< largest tension, N
    std::array<float, 100> ttenmax{};  ///< its time, s
    std::array<float, 100> safmin{};   ///< smallest safety factor
    std::array<float, 100> tsafmin{};  ///< its time, s
    int maxline = 0;                   ///< line of the largest tension
    int minline = 0;                   ///< line of the smallest safety factor
    std::array<float, 3> fixpnt{};     ///< fixed point, global X1, X2, X3 (m)
    float critdir = 0.0f;              ///< critical direction rel. North, rad
    std::array<float, 3> point{};      ///< vessel point of the motion presentation, vessel axes (m)
};
inline TrasavArea TRASAV;
inline const bool TRASAV_kept = model::keep_for_run(TRASAV);

/// The TRANSIENT action at the vessel position POS (X1, X2, X3 m; roll,
/// pitch, yaw rad), which it replaces by the last position of the transient
/// when the user asks for it (the static external forces are then marked as
/// not valid).  Failures are reported through ERRTXT under "TRAADM".
void TRAADM(std::span<const int> units, std::span<float, 6> pos);
/// TRAADM under the total force routine FORCE in place of FMTOT.
void traadm_under(const computations::TotalForce& force, std::span<const int> units, std::span<float, 6> pos);

/// TRANSIENT. DATA MODIFICATION: the fixed point FIXPNT (global, m) and the
/// critical direction CRITDIR (rad; asked in degrees).
void TRAMOD(std::span<float, 3> fixpnt, float& critdir);

/// TRANSIENT MOTION OF SELECTED POINT for the motion history HIST (NT x 6):
/// PRES (NT x 6) receives the point's global coordinates in columns 1 to 3
/// (columns 4 to 6 hold the angles in degrees), TIME is lent to the plots.
void TRAMOT(std::span<const int> units, float dt, int nt, const plat::Array2<float>& hist, plat::Array2<float>& pres,
            std::span<float> time, float critdir, std::span<const float, 3> fixpnt);

/// TENSION DURING TRANSIENT: the tension of a chosen line over the motion
/// history HIST (NT x 6), in a table, a plot and the maximum-tension
/// estimate; MAXLINE the line offered first, TENMAX and TTENMAX the extremes
/// of the simulation, TIME and TENSION lent work arrays of NT reals.
void TRATEN(std::span<const int> units, float dt, int nt, const plat::Array2<float>& hist, std::span<float> time,
            int maxline, std::span<const float> tenmax, std::span<const float> ttenmax, std::span<float> tension);

}  // namespace menus
