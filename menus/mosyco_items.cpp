// The actions of the MOORING SYSTEM COMPUTATION items that stand in files of
// their own: each hands the menu's context to the routine that carries the
// item out.
#include "menus/mosyco_items.hpp"

#include <array>

#include "computations/linten.hpp"
#include "computations/move.hpp"
#include "computations/optadm.hpp"
#include "computations/pdres.hpp"
#include "computations/tenopt.hpp"
#include "menus/traadm.hpp"
#include "frame/prtcom.hpp"
#include "platform/fmath.hpp"
#include "tension/maxten.hpp"

namespace menus {

void restoring_force(MosycoContext& c) { computations::PDRES(c.dof6, c.position); }

// The move works on all six values in 6 degrees of freedom, and on X1, X2
// and the heading in 3, which are written back into words 1, 2 and 6.
void move_vessel(MosycoContext& c) {
    if (c.dof6) {
        computations::MOVE(c.position, c.refpnt, c.units, c.ierr);
        return;
    }
    std::array<float, 3> p{c.position[0], c.position[1], c.position[5]};
    computations::MOVE(p, c.refpnt, c.units, c.ierr);
    c.position[0] = p[0];
    c.position[1] = p[1];
    c.position[5] = p[2];
}

void line_tensions(MosycoContext& c) { tension::MAXTEN(c.units, c.mode, c.position, c.dof6, c.duration, c.ierr); }

// The lines are evaluated at the present position first (an equilibrium
// moves the vessel without doing so), so that the optimum tensions balance
// the load where the vessel is and the winch runs are measured from there.
void optimum_tensions(MosycoContext& c) {
    float fx = 0.0f, fy = 0.0f, mz = 0.0f;
    computations::lines_at_position(c.position[0], c.position[1], c.position[5], frame::UnitList{c.units}.screen(), fx,
                                    fy, mz);
    computations::TENOPT(c.position[5], c.fhor, c.fdir, c.fyaw, c.units);
}

void optimum_forces(MosycoContext& c) { computations::OPTADM_WRAP(c.position, c.optkeep, c.units); }

// TRANSIENT MOTION: the transient simulation, its menu and presentations.
void transient_motion(MosycoContext& c) { TRAADM(c.units, c.position); }

}  // namespace menus
