// The table of the MOORING SYSTEM COMPUTATION items whose actions stand in
// files of their own.
//
// ---------------------------------------------------------------------------
// NOT IN THIS BUILD: an entry left as nullptr makes its item write
// " <item> is not in this build" (and, in a batch run, end the run as a
// failure).  To wire an action in, include its header and put a function
// that calls it (taking the MosycoContext) in place of the nullptr.
// ---------------------------------------------------------------------------
#include "computations/mosyco_items.hpp"

namespace computations {

const MosycoItems& mosyco_items() {
    static const MosycoItems items{
        .restoring_force = nullptr,    // PDRES(DOF6, position)
        .move_vessel = nullptr,        // MOVE(Pos, refpnt, units, ierr)
        .line_tensions = nullptr,      // MAXTEN(units, mode, position, DOF6, duration, ierr)
        .optimum_tensions = nullptr,   // TENOPT(..., fhor, fdir, fyaw, ...)
        .optimum_forces = nullptr,     // OPTADM_WRAP(position, optkeep, units, heading, 80)
        .transient_motion = nullptr,   // TRAADM(units, position)
    };
    return items;
}

}  // namespace computations
