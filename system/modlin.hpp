// The LINE DATA item of the SYSTEM.MODIFY menu: create, delete and copy
// mooring lines and change every item of a line's definition.  Nothing is
// computed here: a change that needs a new initial state raises the line's
// iniflg, and one that invalidates its characteristic tables clears lcflag.
//
//     int ist = 0;
//     sysdef::MODLIN(SYSSTA(model::SS_MOORING), MOORDIM.mxlin(), MOORDIM.mxcha(), MOORING_PTRS.nlin, MOORSYS.iline.all(),
//                     MOORSYS.linint, MOORSYS.linrea, iwork.subspan(0, 100), iwork.subspan(100, 100),
//                     rwork, pos[5], units, ist);
#pragma once

#include <span>

#include "platform/farray.hpp"
#include "platform/fmath.hpp"
#include "model/run.hpp"

namespace sysdef {

/// The number last entered in the item LINE CHARACTERISTICS NUMBER TO BE
/// USED, offered as the default the next time (1 at the start of the run).
struct ModlinArea {
    int lastch = 1;
    float lastdir = 0.0f;   ///< direction used last in the fairlead placement (rad)
};
inline ModlinArea MODLIN_STATE;
inline const bool MODLIN_STATE_kept = model::keep_for_run(MODLIN_STATE);

/// MOORSW: the mooring-present switch, set on return to 1 when a line is
/// defined, else 0.  MXLIN, MXCHA: the limits of line and characteristic
/// numbers.  NLIN and ILINE: the count and the list of line numbers (kept
/// ascending).  LININT (line, 6) and LINREA (line, 12): the per-line integers
/// and reals of MOORSYS.  ISEL, ICAND: work lists of MXLIN numbers; RWORK:
/// work of MXLIN reals.  HEADING: the vessel heading (rad).  Messages of the
/// line selection go to UNITS(2).  Returns when Return is chosen (ISTAT 0),
/// at once on an invalid line count, or with the negative status of a
/// question that failed in batch mode.
void MODLIN(int& moorsw, int mxlin, int mxcha, int& nlin, std::span<int> iline, plat::Array2<int>& linint,
            plat::Array2<float>& linrea, std::span<int> isel, std::span<int> icand, std::span<float> rwork,
            float heading, std::span<const int> units, int& istat);

}  // namespace sysdef
