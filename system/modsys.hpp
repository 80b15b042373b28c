// The SYSTEM.MODIFY menu: the single place from which every item of the
// mooring model can be changed after it has been read.  It hands lines,
// characteristics, buoys, thrusters, DP/ATA data, wave-drift damping and
// statistical parameters to their own dialogues, and handles itself the ATA
// on/off switch, the reference point, a new vessel position, the fixed force
// and the environment.  Leaving it makes the model consistent again: the
// reference check, the ATA check, the breaking loads, the directly given
// tables and the mooring-system initialisation, in that order.
//
//     sysdef::MODSYS(frame::UNITNO.unit_list(), rwork, iwork, dof6, pos, refpt, duration);
//     if (frame::ERRGET()) ...   // allocation failure, or an item failed in batch mode
#pragma once

#include <span>

namespace sysdef {

/// UNITS: the unit list of the main program (element 2 the print unit,
/// element 4 the report unit).  RWORK (25000) and IWORK (1000): work arrays
/// of the SYSTEM menu.  DOF6: 6 (true) or 3 degrees of freedom.  POS: the
/// vessel position (x, y, z in m; roll, pitch, heading in rad), changed by
/// RESET VESSEL POSITION.  REFPT: the reference point (m).  DURATION: the
/// short-term duration (s).  Returns after Return has been chosen and the
/// leaving sequence has run.  With the application error flag set it returns
/// after an allocation failure (at once), or, in batch mode, after a
/// question failed (the item is given up and the leaving sequence runs).
void MODSYS(std::span<const int> units, std::span<float> rwork, std::span<int> iwork, bool dof6,
            std::span<float, 6> pos, std::span<float, 3> refpt, float& duration);

/// The same, with the status: 0, or negative when an item failed in batch
/// mode (then also the error flag is set), -1 after an allocation failure.
void MODSYS(std::span<const int> units, std::span<float> rwork, std::span<int> iwork, bool dof6,
            std::span<float, 6> pos, std::span<float, 3> refpt, float& duration, int& istat);

/// The items of the menu that it handles itself; each returns 0, or the
/// negative status of a question that failed in batch mode.
/// FIXED FORCE: FORCE (6 or 3 components) and POINT (3 or 2) are filled
/// from the fixed-force store, asked in kN and kNm (3 forces, 3 coordinates
/// and 3 moments with 6 degrees of freedom; 2, 2 and 1 with 3) and stored
/// back in N and Nm; the static external forces must be evaluated again.
/// Arrays of other sizes: -1, nothing asked.
[[nodiscard]] int modify_fixed_force(std::span<float> force, std::span<float> point);
/// RESET VESSEL POSITION: a new position and heading; roll and pitch 0,
/// every line to be initialised again, and with a new z every computed
/// characteristic to be computed again.
[[nodiscard]] int reset_vessel_position(std::span<float, 6> pos);
/// DEFINE REFERENCE POINT.
[[nodiscard]] int modify_reference_point(std::span<float, 3> refpt);

/// The breaking load of every line of the list ILINE(1..NLIN) from the last
/// segment of its characteristic.  A line whose characteristic is not one of
/// 1..NCHA, or whose characteristic has no segment inside the table's
/// NSEGUS entries in use, keeps its breaking load.
void refresh_breaking_loads(int nlin, int ncha, int nsegus);

/// The ATA check of the leaving sequence.  Returns the number of thrust
/// components under ATA control when it is 1 or 2 (the menu cannot be left),
/// else 0 after bringing the switch and its copy into line.
int ata_check();

}  // namespace sysdef
