// The LINE CHARACTERISTICS DATA item of the SYSTEM.MODIFY menu (MODCHA) and
// the editor of a directly given characteristic table (MODLCT).
//
// Nothing is computed here: a change that makes a computed characteristic
// out of date raises its icompu, and the mooring-system initialisation run
// when the SYSTEM.MODIFY menu is left computes it again.
//
// Directly given tables.  The tables of MOORSYS are indexed by LINE number:
// a directly given characteristic lives in the slots of the lines that use
// it.  The dialogues keep one copy per characteristic in DIRTAB (taken from
// the lines when the SYSTEM.MODIFY menu is entered); an edited or copied
// table is written at once to every line that uses the characteristic (its
// lcflag set, its iniflg raised), and when the menu is left every line of a
// directly given characteristic that has lost its tables gets them back from
// DIRTAB.
#pragma once

#include <array>
#include <span>

#include "platform/farray.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"

namespace sysdef {

/// The copy of each directly given characteristic table, indexed (point,
/// level, characteristic) like the seven tables of MOORSYS, in their order:
/// xllc, tenslc, txlc, tylc, tzlc, susplc, tenalc.
struct DirtabArea {
    std::array<plat::Array3<float>, 7> tab{plat::Array3<float>{model::MXPOCH, model::MXLEV, model::MXCHA}, plat::Array3<float>{model::MXPOCH, model::MXLEV, model::MXCHA},
                                           plat::Array3<float>{model::MXPOCH, model::MXLEV, model::MXCHA}, plat::Array3<float>{model::MXPOCH, model::MXLEV, model::MXCHA},
                                           plat::Array3<float>{model::MXPOCH, model::MXLEV, model::MXCHA}, plat::Array3<float>{model::MXPOCH, model::MXLEV, model::MXCHA},
                                           plat::Array3<float>{model::MXPOCH, model::MXLEV, model::MXCHA}};
    plat::Array1<int> stored{model::MXCHA};   ///< 1: the characteristic's table is held here
};
inline DirtabArea DIRTAB;
inline const bool DIRTAB_kept = model::keep_for_run(DIRTAB);

/// Takes the table of every directly given characteristic 1..NCHA from the
/// lowest-numbered line of the list ILINE(1..NLIN) that uses it and holds
/// its tables; characteristics without such a line hold no table.
void capture_direct_tables(model::MoorsysArea& ms, int nlin, int ncha);
/// Writes the held table of characteristic IC to every line of the list that
/// uses it: lcflag := 1, iniflg := 1.
void spread_direct_table(model::MoorsysArea& ms, int nlin, int ic);
/// Gives every line of the list whose directly given characteristic (1..NCHA)
/// is held but whose own tables are gone (lcflag 0) the held table.
void restore_direct_tables(model::MoorsysArea& ms, int nlin, int ncha);

/// The characteristic dialogue on the characteristic part of MS (the lines
/// ILINE(1..NLIN) are reached only to hand them directly given tables).
/// NCHA, NSEGUS and MXELEM are updated; MXCHA, MXPOCH, MXSEG, MXSEGC and
/// MXBUOY are the limits (never beyond the arrays of MOORSYS).  Error
/// lines go to UNITS(2).  Returns when Return is chosen (ISTAT 0), at once on
/// an invalid count, or with the negative status of a question that failed in
/// batch mode.
void MODCHA(model::MoorsysArea& ms, int nlin, int& ncha, int mxcha, int mxpoch, int mxseg, int mxsegc, int& nsegus,
            int& mxelem, int mxbuoy, std::span<const int> units, int& istat);

/// Edits points 1..NP of one level of a directly given table: horizontal
/// distance (m), total and horizontal tension at the fairlead, suspended
/// length (m) and anchor tension (tensions asked in kN, stored in N).
/// ISTAT 0, or negative when a question failed in batch mode.
void MODLCT(int np, std::span<float> xllc, std::span<float> tenslc, std::span<float> txlc, std::span<float> susplc,
            std::span<float> tenalc, int unit, int& istat);

}  // namespace sysdef
