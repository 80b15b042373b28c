// The thruster dialogue (MODTHR) and the DP/ATA dialogue (MODATA) of the
// SYSTEM.MODIFY menu.  Values are shown in kN, kNm and degrees and stored in
// N, Nm and radians.
//
//     int ist = 0;
//     sysdef::MODTHR(12, THRDAT.nthr, THRDAT.ttpx1.all(), ..., SYSSTA(model::SS_ATA), frame::PRTCOM.thrtyp,
//                     rwork, units, plat::fm::rad_to_deg_f, ist);
#pragma once

#include <array>
#include <span>

#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace sysdef {

/// Edits the thruster list: number of thrusters (adding asks every item of
/// each new thruster, removing asks which ones go), force, capacity, type and
/// direction, coordinates and ATA control of chosen thrusters.  MXTHR is the
/// largest number of thrusters (at most the arrays' size); NTHR, the arrays
/// (element k - 1 is thruster k) and the ATA switch ATASW are in/out: a
/// thruster put under ATA control raises a switch of 1 to 2, emptying the
/// list lowers 2 to 1.  TYPNAM holds the type names "AZIMUTH " and "FIXED   ";
/// RWORK is work space of at least MXTHR values; messages go to UNITS(2).
/// Returns when Return is chosen (ISTAT 0), or with the negative status of a
/// question that failed in batch mode; a change under way is then given up.
void MODTHR(int mxthr, int& nthr, std::span<float> ttpx1, std::span<float> ttpx2, std::span<float> tforce,
            std::span<float> tdir, std::span<float> ftmax, std::span<int> ithrty, std::span<int> ithrdp, int& atasw,
            const std::array<plat::Text<8>, 2>& typnam, std::span<float> rwork, std::span<const int> units,
            float raddeg, int& istat);

/// Edits the DP/ATA system: stiffness and damping matrices (3 x 3 by
/// columns), global reference position (x, y, heading), reference position on
/// the vessel, static force, control mask and heading priority.  Leaving with
/// Return sets the ATA switch to 1.  ISTAT 0, or the negative status of a
/// question that failed in batch mode (the switch is then left as it was).
void MODATA(std::span<float, 9> atastf, std::span<float, 9> atadmp, std::span<float, 3> atagrf,
            std::span<float, 2> atavrf, std::span<float, 3> atafst, std::span<int, 3> dpmask, int& hdprio, int& atasw,
            std::span<const int> units, float raddeg, int& istat);

}  // namespace sysdef
