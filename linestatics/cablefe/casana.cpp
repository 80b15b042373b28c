// The entry of the cable-system static analysis and the services of the
// model: the bottom plane, the bottom-contact flags and the result tables.
#include <cmath>
#include <string>
#include <vector>

#include "linestatics/cablefe/cablefe.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"

namespace linestatics::fe {

namespace fio = plat::fio;

// Signed distance of a point from the plane, positive on the side the normal points to. Dividing
// by the normal's length allows any nonzero normal: (0, 0, 2) with d = 20 and z = -7 gives (-14 +
// 20) / 2 = 3.
double PLNDST(double nx, double ny, double nz, double d, double x, double y, double z) {
    return (nx * x + ny * y + nz * z + d) / std::sqrt(nx * nx + ny * ny + nz * nz);
}

// Flags an element as in contact when at least one of its end nodes lies within the distance
// contact of the plane or beyond it. The nodes are classified first, so that those shared by
// several elements are measured once.
void BOTCON(CableModel& M, double nx, double ny, double nz, double d, double contact) {
    std::vector<char> in(static_cast<std::size_t>(M.nnod) + 1, 0);
    for (int n = 1; n <= M.nnod; ++n)
        in[static_cast<std::size_t>(n)] = PLNDST(nx, ny, nz, d, M.COORD(1, n), M.COORD(2, n), M.COORD(3, n)) <= contact;
    for (int e = 1; e <= M.nel; ++e) {
        // Only the flags 0 and 1 are recomputed; an element with another value keeps it.
        if (M.IBCEL(e) != 0 && M.IBCEL(e) != 1) continue;
        M.IBCEL(e) = (in[static_cast<std::size_t>(M.INODE(2, e))] || in[static_cast<std::size_t>(M.INODE(1, e))]) ? 1 : 0;
    }
}

namespace {
// Pads the first name to 8 characters and the others to 12, the width of one 2X,G10.4 field, so
// that headings keep step with the columns. Longer names would be cut.
void table_header(int unit, std::initializer_list<const char*> names) {
    std::string h = "     ";
    bool first = true;
    for (const char* n : names) {
        std::string f(n);
        f.resize(first ? 8 : 12, ' ');
        h += f;
        first = false;
    }
    fio::write(unit, "(/A/)", h);
}
}  // namespace

// Prints up to three element tables, each only if its switch is exactly 1: end coordinates, end
// forces and distributed loads.
void CABPRE(const CableModel& M, int s1, int s2, int s3, int unit) {
    if (M.nel < 1) return;
    if (s1 == 1) {
        table_header(unit, {"iel", "x1", "y1", "z1", "x2", "y2", "z2"});
        for (int e = 1; e <= M.nel; ++e) {
            const int a = M.INODE(1, e), b = M.INODE(2, e);
            fio::write(unit, "(2X,I5,3X,6(2X,G10.4))", e, M.COORD(1, a), M.COORD(2, a), M.COORD(3, a), M.COORD(1, b),
                       M.COORD(2, b), M.COORD(3, b));
        }
    }
    if (s2 == 1) {
        table_header(unit, {"iel", "Fx1", "Fy1", "Fz1", "Fx2", "Fy2", "Fz2"});
        for (int e = 1; e <= M.nel; ++e)
            fio::write(unit, "(2X,I5,3X,6(2X,G10.4))", e, M.ELFORC(1, e), M.ELFORC(2, e), M.ELFORC(3, e),
                       M.ELFORC(4, e), M.ELFORC(5, e), M.ELFORC(6, e));
    }
    if (s3 == 1) {
        table_header(unit, {"iel", "qx", "qy", "qz"});
        for (int e = 1; e <= M.nel; ++e)
            fio::write(unit, "(2X,I5,3X,3(2X,G10.4))", e, M.ELLOAD(1, e), M.ELLOAD(2, e), M.ELLOAD(3, e));
    }
}

void CABPRN(const CableModel& M, int unit) {
    if (M.nnod < 1) return;
    table_header(unit, {"inod", "x", "y", "z"});
    for (int n = 1; n <= M.nnod; ++n)
        fio::write(unit, "(2X,I5,3X,3(2X,G10.4))", n, M.COORD(1, n), M.COORD(2, n), M.COORD(3, n));
}

// Settles the current specification, then runs the load cases and adds up the stored states in
// NSAVE. IERR is -2 for inconsistent input and otherwise comes from CABSOL.
void BRAX_CASANA(CableModel& M) {
    if (M.ncur <= 0) {
        M.LCUR = 0;
        M.ncur = 0;
    } else if (M.LCUR == 0) {
        // LCUR = 0 switches the current off, so a count left in the input is cleared as well.
        M.ncur = 0;
    } else if (M.LCUR == -1 && M.ncur != M.nnod) {
        // With LCUR = -1 there must be exactly one current entry per node. This return comes
        // before NSAVE is reset.
        M.IERR = -2;
        if (M.IOUT >= 1) {
            frame::error_banner(M.IOUT, frame::Banner::routine_mixed, "BRAX_CASANA", {.before = 1, .indent = 5});
            fio::write(M.IOUT, "(/5X,A/5X,A,I5,A,I5)", "Iconsistent current specification", "LCUR=", M.LCUR,
                       " NCUR=", M.ncur);
        }
        return;
    }
    if (M.IPRINT > 1) {
        fio::write(M.IOUT, "(/5X,A/5X,A/5X,A/)", std::string(41, '-'), "---         Cable system data        ----",
                   std::string(41, '-'));
        fio::write(M.IOUT, "(/5X,A/5X,A/)", "Key FE Parameters :", "-------------------");
        fio::write(M.IOUT, "(5(5X,A,I3/))", "Number of elements .......................: ", M.nel,
                   "Number of nodes...........................: ", M.nnod,
                   "Number of dofs ...........................: ", M.NDOF,
                   "Number of unknown dofs ...................: ", M.NEQ,
                   "Band width of system stiffness matrix.....: ", M.NBW);
        CABINP(M, 0, 0, {}, {}, 1, 0, M.IOUT);
    }
    M.NSAVE = 0;
    M.IERR = 0;
    // For ibot = 3 the system is solved twice. The second case starts from the coordinates of the
    // first and reads its own column of the control tables.
    const int ncase = M.ibot == 3 ? 2 : 1;
    for (int lc = 1; lc <= ncase; ++lc) {
        if (lc == 2) {
            const double nx = M.BOTDAT[3], ny = M.BOTDAT[4], nz = M.BOTDAT[5];
            // CABSOL renews the contact flags only for ibot = 2, so here they are set once, from
            // the shape found by the first case, and before the second starts.
            BOTCON(M, nx, ny, nz, -(nx * M.BOTDAT[0] + ny * M.BOTDAT[1] + nz * M.BOTDAT[2]), M.BOTDAT[7]);
        }
        if (M.IPRINT > 0)
            fio::write(M.IOUT, "(/5X,A/5X,A/5X,A/)", std::string(57, '-'),
                       "---  Test Print of Incrementation/Iteration Procedure ---", std::string(57, '-'));
        int nst = 0;
        CABSOL(M, lc, nst);
        // A positive IERR, meaning no convergence, stops the run just like a failure: the second
        // case would otherwise build its contact on an unbalanced shape. States stored by the
        // stopped case are not added to NSAVE.
        if (M.IERR != 0) {
            if (M.IOUT >= 1) frame::error_banner(M.IOUT, frame::Banner::routine_mixed, "BRAX_CASANA",
                                                 {.before = 1, .indent = 5});
            return;
        }
        M.NSAVE += nst;
    }
    if (M.IPRINT > 1) {
        CABPRE(M, 1, 1, 1, M.IOUT);
        CABPRN(M, M.IOUT);
    }
}

}  // namespace linestatics::fe
