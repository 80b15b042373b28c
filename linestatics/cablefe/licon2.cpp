// Finite-element configuration of a line: LICON2 builds the cable model of one
// mooring line and has the cable-system statics solve it, with a retry at
// small fixed increments, the step-wise transfer of the distributed load of
// elements on the bottom onto their nodes, and the current in force mode.
// The model and the configuration of the last successful solution are kept,
// so that a characteristic tabulated point by point starts each solution from
// the previous one.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/lookup.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"

namespace linestatics {

namespace fio = plat::fio;
using model::MOORSYS;

namespace {

struct Licon2Store {
    fe::CableModel M;
    plat::Array2<double> backup;  // COORD saved by the bottom load-transfer stepping
    plat::Array2<double> start;   // start configuration
    bool have_start = false;
};

// The model and the start configuration, kept from one call to the next
// until the run ends.
Licon2Store g_store;
const bool g_store_kept = model::keep_for_run(g_store);

Licon2Store& store() { return g_store; }

}  // namespace

void LICON2_reset() { g_store = Licon2Store{}; }

namespace {

template <class A, class... E>
void make(A& a, E... extents) {
    bool same = a.allocated();
    const long e[] = {static_cast<long>(extents)...};
    for (std::size_t d = 0; d < sizeof...(E) && same; ++d) same = a.extent(static_cast<int>(d + 1)) == e[d];
    if (!same) a.allocate(extents...);
}

void set_parameters(fe::CableModel& M, bool retry) {
    M.RELTOL = 1.0e-16f;
    M.inorm = 3;
    M.icon = 1;
    M.tolnor = 0.0001f;
    for (int lc = 1; lc <= 2; ++lc) {
        M.ICNTRL(1, lc) = 100;
        M.ICNTRL(2, lc) = retry ? 99 : 0;
        M.ICNTRL(3, lc) = retry ? 1 : 2;
        M.RINC(1, lc) = retry ? 0.01f : 0.05f;
        M.RINC(2, lc) = 0.001f;
        M.RINC(3, lc) = 0.01f;
        M.RINC(4, lc) = retry ? 0.01f : 0.25f;
        M.RCNTRL(1, lc) = retry ? 1.0f : 0.0f;
        M.RCNTRL(2, lc) = 0.0f;
        M.RCNTRL(3, lc) = 3.0f;
        M.RCNTRL(4, lc) = 0.0f;
        M.RCNTRL(5, lc) = -1.0f;
    }
    M.IRAMP = retry ? 1 : 0;
    M.IREDIS = 1;
    M.IPRINT = 0;
    M.IOUT = 0;
    M.ISAVE = 0;
}

void copy_coord(const plat::Array2<double>& from, plat::Array2<double>& to) {
    std::copy(from.begin(), from.end(), to.begin());
}

// The working values of one LICON2 call, shared by its steps.
struct Licon2Call {
    Licon2Store& S;
    fe::CableModel& M;
    int IL = 0, IUNIT = 0;
    bool force_mode = false, warm = false;
    float& XHOR;
    float& THTOP;
    int ic = 0, nseg = 0, s0 = 0, ibotco = 0;
    float anbot = 0.0f;
    int nel = 0, natt = 0, nbmax = 0, npts = 0, nnod = 0, ndof = 0;
    float L = 0.0f;  // unstretched length of the line

    void error(int number, const std::string& line, int severity = 1) const {
        frame::DVKERR("LICON2", number, line, severity, IUNIT);
    }
    int solve(float botfac) {
        M.BOTFAC = botfac;
        fe::BRAX_CASANA(M);
        return M.IERR;
    }
    void failed_line(bool distance) const {
        const std::string l1 = "Computation of cable configuration failed";
        const std::string l2 = distance ? fio::format("(A,F7.1,A)", "for horizontal distance", XHOR, " m")
                                        : fio::format("(A,F7.1,A)", "for horizontal force", THTOP / 1000.0f, " kN");
        const std::string lines[2] = {l1, l2};
        frame::DVKERR("LICON2", 5, lines, 3, IUNIT);
    }
};

// The segments of the line: the number of elements, of buoys attached and of
// the points of their spring tables.  False (after the message) on
// impossible data.
bool count_segments(Licon2Call& c) {
    c.ic = (c.IL >= 1 && c.IL <= model::MXLIN) ? MOORSYS.lichar(c.IL) : 0;
    c.nseg = (c.ic >= 1 && c.ic <= model::MXCHA) ? MOORSYS.nseg(c.ic) : 0;
    c.s0 = c.nseg >= 1 ? MOORSYS.iseg1(c.ic) : 0;
    if (c.nseg < 1 || c.s0 < 1 || c.s0 + c.nseg - 1 > model::MXSEG) {
        c.error(6, fio::format("(A,I4,A,I4)", " No segments for line", c.IL, " characteristic", c.ic));
        return false;
    }
    c.ibotco = MOORSYS.ibotco(c.ic);
    c.anbot = MOORSYS.anbot(c.ic);
    std::vector<int> named;
    for (int k = 1; k <= c.nseg; ++k) {
        const int s = c.s0 + k - 1;
        if (MOORSYS.nel(s) < 1 || MOORSYS.dia(s) <= 0.0f || MOORSYS.sleng(s) <= 0.0f) {
            c.error(6, fio::format("(A,I4)", " Impossible data of segment", s));
            return false;
        }
        c.nel += MOORSYS.nel(s);
        const int b = MOORSYS.ibuoy(s);
        if (b > 0) {
            const int nfz = b <= model::MXBUOY ? MOORSYS.nfz(b) : 0;
            if (b > std::clamp(model::MOORDIM.nbuoy(), 0, model::MXBUOY) || nfz < 1 || nfz > model::MXNFZ) {
                c.error(6, fio::format("(A,I4,A,I4)", " Impossible buoy", b, " of segment", s));
                return false;
            }
            ++c.natt;
            c.nbmax = std::max(c.nbmax, b);
            if (std::find(named.begin(), named.end(), b) == named.end()) {
                named.push_back(b);
                c.npts += nfz + 2;
            }
        }
    }
    c.nnod = c.nel + 1;
    c.ndof = 3 * c.nnod;
    return true;
}

// The caller's node and current arrays must hold the line.
bool check_caller_arrays(const Licon2Call& c, const plat::Array2<float>& XNODE, const plat::Array1<float>& TNODE,
                         const plat::Array1<float>& ANODE, const plat::Array1<float>& CNODE, int NCUR,
                         std::span<const float> ZCUR, std::span<const float> VCUR1, std::span<const float> VCUR2) {
    const int nnod = c.nnod;
    if (XNODE.extent(1) < 3 || XNODE.extent(2) < nnod || TNODE.extent(1) < nnod || ANODE.extent(1) < nnod ||
        CNODE.extent(1) < nnod) {
        c.error(7, fio::format("(A,I6)", " Node arrays too short for the number of nodes: ", nnod));
        return false;
    }
    if (NCUR > 0 && static_cast<int>(std::min({ZCUR.size(), VCUR1.size(), VCUR2.size()})) < NCUR) {
        c.error(7, fio::format("(A,I6)", " Current arrays shorter than NCUR = ", NCUR));
        return false;
    }
    return true;
}

// The current profile in the model's axes.
void set_current(fe::CableModel& M, int NCUR, std::span<const float> ZCUR, std::span<const float> VCUR1,
                 std::span<const float> VCUR2) {
    make(M.curlev, NCUR);
    make(M.cuxvel, NCUR);
    make(M.cuyvel, NCUR);
    make(M.CUZVEL, NCUR);
    // In the model x runs from the anchor to the upper end, opposite to
    // the caller's in-plane component; y is the negative transverse one.
    for (int i = 1; i <= NCUR; ++i) {
        M.curlev(i) = -ZCUR[static_cast<std::size_t>(i - 1)];
        M.cuxvel(i) = -VCUR1[static_cast<std::size_t>(i - 1)];
        M.cuyvel(i) = -VCUR2[static_cast<std::size_t>(i - 1)];
        M.CUZVEL(i) = 0.0f;
    }
}

// The model's sizes and arrays for the line, and whether the start
// configuration kept can serve.
void size_model(Licon2Call& c, int NCUR, std::span<const float> ZCUR, std::span<const float> VCUR1,
                std::span<const float> VCUR2) {
    fe::CableModel& M = c.M;
    const int nel = c.nel, nnod = c.nnod, ndof = c.ndof;
    M.nel = nel;
    M.nnod = nnod;
    M.NDOF = ndof;
    M.LDCRS = 6;
    M.ibot = 0;
    M.BOTDAT.fill(0.0f);
    M.nforc = 0;
    M.LCUR = 0;
    M.ncur = 0;
    if (NCUR >= 1) set_current(M, NCUR, ZCUR, VCUR1, VCUR2);
    make(M.icrsmt, nel);
    make(M.eleng, nel);
    make(M.INODE, 2, nel);
    make(M.IBCEL, nel);
    make(M.IDOFST, ndof);
    make(M.IEQDOF, ndof);
    make(M.RESVEC, ndof);
    make(M.SCLVEC, ndof);
    make(M.REFVEC, ndof);
    make(M.CRSDAT, 6, c.nseg);
    make(M.ea, c.nseg);
    make(M.COORD, 3, nnod);
    make(c.S.backup, 3, nnod);
    make(M.ELFORC, 6, nel);
    make(M.ELLOAD, 3, nel);
    M.nspri = M.nbody = c.natt;
    M.nsprit = M.nbtyp = c.nbmax;
    if (c.natt > 0) {
        make(M.ISPR, 2, c.natt);
        make(M.IBODY, 2, c.natt);
        make(M.ISPRTD, 2, c.nbmax);
        make(M.BTYDAT, 3, c.nbmax);
        make(M.SPRDAT, 2 * c.npts);
        M.ISPRTD.fill(0);
    }
    // A warm start needs the nodes of the line solved last; for another line
    // the solution starts cold.
    if (c.warm && (c.S.start.extent(2) != nnod)) c.warm = false;
    if (!c.warm) {
        c.S.start.allocate(3, nnod);
        c.S.have_start = true;
    }
    M.COORD.fill(0.0);
    if (M.BTYDAT.allocated()) M.BTYDAT.fill(0.0f);
}

// The spring table of buoy b at position p of SPRDAT; p moves past it.
void buoy_spring_table(fe::CableModel& M, int b, int& p) {
    const int nfz = MOORSYS.nfz(b), n = nfz + 2;
    M.ISPRTD(1, b) = n;
    M.ISPRTD(2, b) = 2 * p + 1;
    const int f0 = 2 * p + 1, c0 = f0 + n;
    // The buoy's table extended by one point 5 m above and one
    // 5 m below, each with the force of its neighbour.  The
    // model's z axis points up: a buoy's net upward force is a
    // positive spring force there, as its heights are -zbuoy.
    M.SPRDAT(f0) = MOORSYS.fbuoy(1, b);
    M.SPRDAT(c0) = 5.0 - MOORSYS.zbuoy(1, b);
    for (int i = 1; i <= nfz; ++i) {
        M.SPRDAT(f0 + i) = MOORSYS.fbuoy(i, b);
        M.SPRDAT(c0 + i) = -MOORSYS.zbuoy(i, b);
    }
    M.SPRDAT(f0 + nfz + 1) = MOORSYS.fbuoy(nfz, b);
    M.SPRDAT(c0 + nfz + 1) = -MOORSYS.zbuoy(nfz, b) - 5.0;
    p += n;
    M.BTYDAT(3, b) = MOORSYS.cdh(b);
}

// Cross section k of the model from segment s.
void cross_section(fe::CableModel& M, int k, int s) {
    const SegmentSection sec = segment_section(s);
    M.CRSDAT(1, k) = sec.wair;
    M.CRSDAT(2, k) = sec.buoyancy;
    M.CRSDAT(3, k) = sec.cdn;
    M.CRSDAT(4, k) = sec.cdl;
    M.ea(k) = MOORSYS.emod(s) * MOORSYS.emfact(s) * plat::fm::quarter_pi_f * MOORSYS.dia(s) * MOORSYS.dia(s);
}

// Springs and bodies of the buoys, cross sections and elements, segment by
// segment; the line's length summed on the way.
void fill_segments(Licon2Call& c) {
    fe::CableModel& M = c.M;
    int m = 0, ispr = 0, p = 0;
    c.L = 0.0f;
    std::vector<int> named;
    for (int k = 1; k <= c.nseg; ++k) {
        const int s = c.s0 + k - 1;
        const int b = MOORSYS.ibuoy(s);
        if (b > 0) {
            ++ispr;
            M.ISPR(1, ispr) = 3 * (m + 1);
            M.ISPR(2, ispr) = b;
            M.IBODY(1, ispr) = m + 1;
            M.IBODY(2, ispr) = b;
            if (std::find(named.begin(), named.end(), b) == named.end()) {
                named.push_back(b);
                buoy_spring_table(M, b, p);
            }
        }
        c.L += MOORSYS.sleng(s);
        cross_section(M, k, s);
        const int ne = MOORSYS.nel(s);
        for (int e = m + 1; e <= m + ne; ++e) {
            M.icrsmt(e) = k;
            M.eleng(e) = MOORSYS.sleng(s) / static_cast<float>(ne);
            M.INODE(1, e) = e;
            M.INODE(2, e) = e + 1;
        }
        m += ne;
    }
}

// The line must reach from the anchor's depth to the upper end's; the bottom
// plane of the model where the line may touch it.
bool set_bottom(Licon2Call& c, float DEPTH1, float DEPTH2) {
    fe::CableModel& M = c.M;
    if (c.L < std::fabs(DEPTH1 - DEPTH2)) {
        c.error(1, fio::format("(A,I3,A)", "Line", c.IL, " is too short"));
        return false;
    }
    if (c.ibotco > 0) {
        M.ibot = 2;
        M.BOTDAT = {0.0f, 0.0f, -DEPTH1, std::sin(-c.anbot), 0.0f, std::cos(-c.anbot),
                    M.eleng(1) * MOORSYS.uwiw(c.s0) / (0.5f * MOORSYS.dia(c.s0)), 0.1f, 0.000001f};
    }
    M.IBCEL.fill(1);
    return true;
}

// A cold start: the straight line from the anchor to the upper end (in force
// mode at an estimated span).
bool straight_start(Licon2Call& c, float DEPTH1, float DEPTH2) {
    fe::CableModel& M = c.M;
    const float L = c.L;
    float& XHOR = c.XHOR;
    if (c.force_mode) {
        const float h = std::fabs(-DEPTH2 - -DEPTH1);
        XHOR = ((std::sqrt(std::max(L * L - h * h, 0.0f)) + L) - h) * 0.5f;
        if (XHOR <= 0.0f) XHOR = 0.001f * L;  // a line exactly as long as the depth: nearly vertical
    } else if (XHOR <= 0.0f) {
        c.error(8, fio::format("(A,G12.4)", " Horizontal distance must be positive: XHOR =", XHOR));
        return false;
    }
    const float slope = (-DEPTH2 - -DEPTH1) / XHOR;
    float x = 0.0f;
    for (int e = 1; e <= c.nel; ++e) {
        const int n = M.INODE(1, e);
        M.COORD(1, n) = x;
        M.COORD(2, n) = 0.0;
        M.COORD(3, n) = slope * x - DEPTH1;
        x = x + XHOR * M.eleng(e) / L;
    }
    M.COORD(1, c.nnod) = XHOR;
    M.COORD(2, c.nnod) = 0.0;
    M.COORD(3, c.nnod) = -DEPTH2;
    copy_coord(M.COORD, c.S.start);
    return true;
}

// A warm start: the configuration kept, stretched to the span asked for in
// distance mode.
bool warm_start(Licon2Call& c) {
    fe::CableModel& M = c.M;
    const int nnod = c.nnod;
    copy_coord(c.S.start, M.COORD);
    if (!c.force_mode) {
        const double span = M.COORD(1, nnod) - M.COORD(1, 1);
        if (span == 0.0 || c.XHOR <= 0.0f) {
            c.error(8, fio::format("(A,G12.4)", " No start configuration for the horizontal distance", c.XHOR));
            return false;
        }
        const float f = static_cast<float>(static_cast<double>(c.XHOR) / span);
        for (int i = 1; i <= nnod; ++i) M.COORD(1, i) *= f;
    }
    return true;
}

// Boundary conditions (the anchor fixed; the upper end fixed, or loaded by
// the horizontal force in force mode), equation numbers and band width.
void boundary_conditions(Licon2Call& c) {
    fe::CableModel& M = c.M;
    const int nnod = c.nnod;
    M.IDOFST.fill(0);
    for (int k = 1; k <= 3; ++k) M.IDOFST(k) = 1;
    if (c.force_mode) {
        M.IDOFST(3 * nnod - 1) = 1;
        M.IDOFST(3 * nnod) = 1;
        M.nforc = 1;
        make(M.IFORC, 1);
        make(M.FORCE, 1);
        M.IFORC(1) = 3 * nnod - 2;
        M.FORCE(1) = c.THTOP;
    } else {
        for (int k = 0; k < 3; ++k) M.IDOFST(3 * nnod - k) = 1;
    }
    int nneg = 0, nfix = 0;
    fe::EQNUMB(std::span<const int>(M.IDOFST.data(), M.IDOFST.size()), c.ndof,
               std::span<int>(M.IEQDOF.data(), M.IEQDOF.size()), M.NEQ, nneg, nfix);
    fe::BANDWD(std::span<const int>(M.INODE.data(), M.INODE.size()), c.nel,
               std::span<const int>(M.IEQDOF.data(), M.IEQDOF.size()), 2, 6, M.NBW);
    make(M.BANDK, static_cast<long>(c.ndof) * std::max(M.NBW, 1));
}

// The first solution, without current in force mode, retried at small fixed
// increments from the start configuration.  The solver's status.
int first_solution(Licon2Call& c, int NCUR) {
    fe::CableModel& M = c.M;
    set_parameters(M, false);
    M.LCUR = 0;
    M.ncur = 0;
    if (!c.force_mode && NCUR > 0) {
        M.ncur = NCUR;
        M.LCUR = 1;
    }
    int ierr = c.solve(1.0f);
    if (ierr != 0) {
        set_parameters(M, true);
        copy_coord(c.S.start, M.COORD);
        M.IBCEL.fill(1);
        ierr = c.solve(1.0f);
        if (ierr != 0) {
            c.failed_line(false);
            return ierr;
        }
    }
    copy_coord(M.COORD, c.S.start);
    return 0;
}

// Bottom load transfer: move the distributed load of the elements on the
// bottom onto their end nodes, in steps towards 1 % kept.  f is the share
// reached; false when no configuration was found at the last share.
bool transfer_bottom_load(Licon2Call& c, float& f) {
    fe::CableModel& M = c.M;
    float d = 1.0f - 0.01f;
    if (M.ibot <= 0) return true;
    copy_coord(M.COORD, c.S.backup);
    bool done = false;
    for (int attempt = 1; attempt <= 20 && !done; ++attempt) {
        const int ierr = c.solve(f);
        if (ierr == 0) {
            if (f < 0.0101f) {
                done = true;
            } else {
                d *= 0.5f;
                f = std::max(f - d, 0.01f);
                copy_coord(M.COORD, c.S.backup);
            }
        } else {
            copy_coord(c.S.backup, M.COORD);
            d *= 0.5f;
            f += d;
        }
    }
    if (!done) {
        // No configuration at the final load transfer: a failure, also
        // when the last attempt itself succeeded at a larger share.
        c.failed_line(true);
        return false;
    }
    return true;
}

// The current in force mode, at the bottom load share f.  The solver's status.
int current_in_force_mode(Licon2Call& c, int NCUR, float f) {
    fe::CableModel& M = c.M;
    if (!(c.force_mode && NCUR > 0)) return 0;
    M.ncur = NCUR;
    M.LCUR = 1;
    const int ierr = c.solve(f);
    if (ierr > 0) c.failed_line(true);
    return ierr;
}

float seglen(const fe::CableModel& M, int i) {
    const double dx = M.COORD(1, i + 1) - M.COORD(1, i), dy = M.COORD(2, i + 1) - M.COORD(2, i),
                 dz = M.COORD(3, i + 1) - M.COORD(3, i);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The nodes on the bottom and the friction each element there takes from the
// tension (R, summed from the touch-down towards the anchor), the length on
// the bottom.  The first node of the suspended part.
int bottom_reaction(const Licon2Call& c, std::vector<double>& R, float& BOTLEN, int& IBTEL) {
    const fe::CableModel& M = c.M;
    if (c.ibotco <= 0) return 1;
    const int nnod = c.nnod;
    // Nodes at or below the bottom plane of the model lie on the bottom.
    const double nx = M.BOTDAT[3], ny = M.BOTDAT[4], nz = M.BOTDAT[5];
    const double pd = -(nx * M.BOTDAT[0] + ny * M.BOTDAT[1] + nz * M.BOTDAT[2]);
    int k = nnod - 1;
    for (int i = 1; i <= nnod; ++i) {
        if (fe::PLNDST(nx, ny, nz, pd, M.COORD(1, i), M.COORD(2, i), M.COORD(3, i)) > 0.0) {
            k = std::max(i - 1, 1);
            break;
        }
    }
    IBTEL = k;
    if (k >= 2) {
        const double mu = c.ibotco == 1 ? static_cast<double>(MOORSYS.fric(c.ic)) * std::cos(-c.anbot) : 0.0;
        for (int e = k - 1; e >= 1; --e) {
            const int s = c.s0 + M.icrsmt(e) - 1;
            R[static_cast<std::size_t>(e)] = R[static_cast<std::size_t>(e + 1)] + MOORSYS.uwiw(s) * mu * M.eleng(e);
            BOTLEN += M.eleng(e);
        }
    }
    return k;
}

double fmag(const fe::CableModel& M, int e, int off) {
    const double fx = M.ELFORC(off + 1, e), fy = M.ELFORC(off + 2, e), fz = M.ELFORC(off + 3, e);
    return std::sqrt(fx * fx + fy * fy + fz * fz);
}

// Tension, angle and compression at every node, and the nodes in the
// caller's axes (from the upper end, z downward).
void node_results(const Licon2Call& c, const std::vector<double>& R, plat::Array2<float>& XNODE,
                  plat::Array1<float>& TNODE, plat::Array1<float>& ANODE, plat::Array1<float>& CNODE) {
    const fe::CableModel& M = c.M;
    const int nel = c.nel, nnod = c.nnod;
    for (int i = 1; i <= nel; ++i) {
        const float fh = static_cast<float>(std::hypot(M.ELFORC(1, i), M.ELFORC(2, i)));
        ANODE(i) = frame::DIRANG(fh, static_cast<float>(-M.ELFORC(3, i)));
        const double t = fmag(M, i, 0) - R[static_cast<std::size_t>(i)];
        TNODE(i) = t > 0.0 ? static_cast<float>(t) : 0.0f;
        CNODE(i) = t > 0.0 ? 0.0f : static_cast<float>(-t);
    }
    {
        const float fh = static_cast<float>(std::hypot(M.ELFORC(4, nel), M.ELFORC(5, nel)));
        ANODE(nnod) = frame::DIRANG(fh, static_cast<float>(M.ELFORC(6, nel)));
        const double t = fmag(M, nel, 3);
        TNODE(nnod) = t > 0.0 ? static_cast<float>(t) : 0.0f;
        CNODE(nnod) = t > 0.0 ? 0.0f : static_cast<float>(-t);
    }
    const double xtop = M.COORD(1, nnod);
    for (int i = 1; i <= nnod; ++i) {
        XNODE(1, i) = static_cast<float>(xtop - M.COORD(1, i));
        XNODE(2, i) = static_cast<float>(-M.COORD(2, i));
        XNODE(3, i) = static_cast<float>(-M.COORD(3, i));
    }
}

}  // namespace


void LICON2(const CableLineCall& call) {
    const int IL = call.il, IBCOND = call.ibcond, NCUR = call.ncur, ISTART = call.istart, IUNIT = call.iunit;
    const float DEPTH1 = call.depth1, DEPTH2 = call.depth2;
    const std::span<const float> ZCUR = call.zcur, VCUR1 = call.vcur1, VCUR2 = call.vcur2;
    plat::Array2<float>& XNODE = call.xnode;
    plat::Array1<float>&TNODE = call.tnode, &ANODE = call.anode, &CNODE = call.cnode;
    float &XHOR = call.xhor, &TTOP = call.ttop, &THTOP = call.thtop, &TYTOP = call.tytop, &TVTOP = call.tvtop;
    float &SUSLEN = call.suslen, &BOTLEN = call.botlen, &TLOW = call.tlow, &ATOP = call.atop;
    int &IBTEL = call.ibtel, &IERR = call.ierr;
    Licon2Store& S = store();
    Licon2Call c{S, S.M, IL, IUNIT, IBCOND == 1, ISTART == 1, XHOR, THTOP};
    fe::CableModel& M = c.M;
    if (c.warm && !S.have_start) {
        c.error(4, "Arrays containing start configuration are missing");
        IERR = -1;
        return;
    }

    // ---- the cable model of the line
    if (!count_segments(c) || !check_caller_arrays(c, XNODE, TNODE, ANODE, CNODE, NCUR, ZCUR, VCUR1, VCUR2)) {
        IERR = -1;
        return;
    }
    size_model(c, NCUR, ZCUR, VCUR1, VCUR2);
    fill_segments(c);
    if (!set_bottom(c, DEPTH1, DEPTH2)) {
        IERR = -1;
        return;
    }

    // ---- start configuration
    if (!(c.warm ? warm_start(c) : straight_start(c, DEPTH1, DEPTH2))) {
        IERR = -1;
        return;
    }
    boundary_conditions(c);

    // ---- the solutions
    int ierr = first_solution(c, NCUR);
    if (ierr != 0) {
        IERR = ierr;
        return;
    }
    float f = 0.01f;
    if (!transfer_bottom_load(c, f)) {
        IERR = -1;
        return;
    }
    ierr = current_in_force_mode(c, NCUR, f);
    if (ierr != 0) {
        IERR = ierr;
        return;
    }
    // The span of the configuration returned (with the current in force mode).
    XHOR = static_cast<float>(M.COORD(1, c.nnod) - M.COORD(1, 1));

    // ---- results
    SUSLEN = 0.0f;
    BOTLEN = 0.0f;
    std::vector<double> R(static_cast<std::size_t>(c.nnod) + 1, 0.0);
    const int k1 = bottom_reaction(c, R, BOTLEN, IBTEL);
    for (int i = k1; i <= c.nnod - 1; ++i) SUSLEN += seglen(M, i);
    THTOP = static_cast<float>(M.ELFORC(4, c.nel));
    TYTOP = static_cast<float>(M.ELFORC(5, c.nel));
    TVTOP = static_cast<float>(M.ELFORC(6, c.nel));
    const float H = std::sqrt(THTOP * THTOP + TYTOP * TYTOP);
    TTOP = std::sqrt(TVTOP * TVTOP + H * H);
    ATOP = frame::DIRANG(TVTOP, H);
    TLOW = static_cast<float>(std::max(fmag(M, 1, 0) - R[1], 0.0));
    node_results(c, R, XNODE, TNODE, ANODE, CNODE);
    IERR = 0;
}

void LICON2(int IL, int IBCOND, float DEPTH1, float DEPTH2, int NCUR, std::span<const float> ZCUR,
            std::span<const float> VCUR1, std::span<const float> VCUR2, plat::Array2<float>& XNODE,
            plat::Array1<float>& TNODE, plat::Array1<float>& ANODE, plat::Array1<float>& CNODE, float& XHOR,
            float& TTOP, float& THTOP, float& TYTOP, float& TVTOP, float& SUSLEN, float& BOTLEN, float& TLOW, int ISTART,
            float& ATOP, int& IBTEL, int IUNIT, int& IERR) {
    LICON2({.il = IL, .ibcond = IBCOND, .depth1 = DEPTH1, .depth2 = DEPTH2, .ncur = NCUR, .zcur = ZCUR,
            .vcur1 = VCUR1, .vcur2 = VCUR2, .xnode = XNODE, .tnode = TNODE, .anode = ANODE, .cnode = CNODE,
            .xhor = XHOR, .ttop = TTOP, .thtop = THTOP, .tytop = TYTOP, .tvtop = TVTOP, .suslen = SUSLEN,
            .botlen = BOTLEN, .tlow = TLOW, .istart = ISTART, .atop = ATOP, .ibtel = IBTEL, .iunit = IUNIT,
            .ierr = IERR});
}

}  // namespace linestatics
