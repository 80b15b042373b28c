// The table of the MOORING SYSTEM COMPUTATION items whose actions stand in
// files of their own.
#include "computations/mosyco_items.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "computations/move.hpp"
#include "computations/optadm.hpp"
#include "computations/pdres.hpp"
#include "computations/tenopt.hpp"
#include "computations/traadm.hpp"
#include "platform/fmath.hpp"

namespace computations {

namespace {

void restoring_force(MosycoContext& c) { PDRES(c.dof6, c.position); }

// The move works on all six values in 6 degrees of freedom, and on X1, X2
// and the heading in 3, which are written back into words 1, 2 and 6.
void move_vessel(MosycoContext& c) {
    if (c.dof6) {
        MOVE(c.position, c.refpnt, c.units, c.ierr);
        return;
    }
    std::array<float, 3> p{c.position[0], c.position[1], c.position[5]};
    MOVE(p, c.refpnt, c.units, c.ierr);
    c.position[0] = p[0];
    c.position[1] = p[1];
    c.position[5] = p[2];
}

void optimum_tensions(MosycoContext& c) { TENOPT(c.position[5], c.fhor, c.fdir, c.fyaw, plat::fm::pi_f, c.units); }

void optimum_forces(MosycoContext& c) { OPTADM_WRAP(c.position, c.optkeep, c.units); }

// TRANSIENT MOTION: the transient simulation, its menu and presentations.
void transient_motion(MosycoContext& c) { TRAADM(c.units, c.position); }

// The line tension items run before their action was installed: the
// program's wiring is wrong, and no answer of a user leads here.
[[noreturn]] void line_tensions_not_installed(MosycoContext&) {
    std::fputs("MAXIMUM/MINIMUM LINE TENSIONS run before tension::install_line_tensions\n", stderr);
    std::abort();
}

// The installed line tension action.
MosycoAction g_line_tensions = line_tensions_not_installed;

}  // namespace

void set_line_tensions(MosycoAction action) {
    g_line_tensions = action != nullptr ? action : line_tensions_not_installed;
}

const MosycoItems& mosyco_items() {
    static MosycoItems items{
        .restoring_force = restoring_force,
        .move_vessel = move_vessel,
        .line_tensions = line_tensions_not_installed,  // installed: set_line_tensions
        .optimum_tensions = optimum_tensions,
        .optimum_forces = optimum_forces,
        .transient_motion = transient_motion,
    };
    items.line_tensions = g_line_tensions;
    return items;
}

}  // namespace computations
