// Finite-element configuration of a line: LICON2 builds the cable model of one
// mooring line and has the cable-system statics solve it, with a retry at
// small fixed increments, the step-wise transfer of the distributed load of
// elements on the bottom onto their nodes, and the current in force mode.
// The model and the configuration of the last successful solution are kept,
// so that a characteristic tabulated point by point starts each solution from
// the previous one.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/roots.hpp"
#include "model/run.hpp"

namespace linestatics {

namespace fio = plat::fio;

// What LICON2 keeps from one call to the next.  (Outside the anonymous
// namespace: Licon2Untouched keeps a copy of it.)
struct Licon2Store {
    fe::CableModel M;
    plat::Array2<double> backup;  // COORD saved by the bottom load-transfer stepping
    plat::Array2<double> start;   // start configuration
    plat::Array2<double> final;   // final configuration without current (a continued call's start)
    bool have_start = false;
    Licon2Failure failure = Licon2Failure::none;  // what the last call could not do
    Licon2Contact contact;                        // the bottom contact of the last solution
    bool outside = false;  // the last call refused its distance as outside the line's characteristic
};

namespace {

// The model and the start configuration, kept from one call to the next
// until the run ends.
Licon2Store g_store;
const bool g_store_kept = model::keep_for_run(g_store);

Licon2Store& store() { return g_store; }

}  // namespace

void LICON2_reset() { g_store = Licon2Store{}; }

Licon2Kept LICON2_kept() {
    const Licon2Store& S = store();
    if (!S.have_start) return {};
    return {S.start, S.final};
}

void LICON2_restore(const Licon2Kept& kept) {
    if (!kept.start.allocated()) return;
    Licon2Store& S = store();
    S.start = kept.start;
    S.final = kept.final;
    S.have_start = true;
}

struct Licon2Untouched::Saved {
    Licon2Store store;
};

Licon2Untouched::Licon2Untouched() : saved_(std::make_unique<Saved>(Saved{store()})) {}

Licon2Untouched::~Licon2Untouched() { store() = std::move(saved_->store); }

Licon2Failure LICON2_failure() { return store().failure; }

Licon2Contact LICON2_contact() { return store().contact; }

bool LICON2_outside() { return store().outside; }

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
    const CableLineCall& C;
    const LineDefinition& line;
    bool force_mode = false, warm = false;
    int nel = 0, natt = 0, nbmax = 0, npts = 0, nnod = 0, ndof = 0;
    float L = 0.0f;  // unstretched length of the line
    // The friction with which the seabed holds the line lying on it against
    // the current (0: none), in the solutions after the first (hold_on).
    float held = 0.0f;
    // From here on the seabed's friction holds the line lying on it against
    // the current: once the line has found its shape on the seabed (the
    // first solution, without current in force mode, from the straight start
    // or the configuration kept), where the load of the elements lying
    // there moves onto their nodes and the current is added.  The first
    // solution's path from a straight start is no path the line lies
    // along, and a friction along it leads its increments astray.
    void hold_on() { M.FRICTN = held; }

    void error(int number, const std::string& text, int severity = 1) const {
        S.failure = Licon2Failure::model;
        frame::DVKERR("LICON2", number, text, severity, C.iunit);
    }
    // On a bottom rising towards the upper end, a solution in force mode
    // (a characteristic's row) that has a cheaper way on when it fails
    // (GIVE_UP) is given up at its first load increment that does not
    // converge (QUICK): its caller takes a shorter step or a larger share of
    // the bottom load, which costs far less than the increments left (up to
    // a hundred of up to a hundred iterations each).
    bool quick = false;
    int solve(float botfac, bool give_up = false) { return solve_stopping(botfac, give_up && quick ? 1 : 0); }
    // The same, ended after STOP load increments in a row that do not
    // converge (0: never).
    int solve_stopping(float botfac, int stop) {
        M.ISTOP = stop;
        M.BOTFAC = botfac;
        fe::BRAX_CASANA(M);
        return M.IERR;
    }
    // Warning 5 for a solution that failed at the stage WHY, with what was
    // asked: the distance in distance mode, the horizontal force in force
    // mode (the span a failed configuration had reached is no distance
    // anyone asked for; it may even lie behind the anchor).
    void failed_line(bool distance, Licon2Failure why) const {
        S.failure = why;
        if (C.quiet) return;
        const std::string l1 = "Computation of cable configuration failed";
        const std::string l2 = distance && !force_mode
                                   ? fio::format("(A,F7.1,A)", "for horizontal distance", C.xhor, " m")
                                   : fio::format("(A,F7.1,A)", "for horizontal force", C.thtop / 1000.0f, " kN");
        const std::string lines[2] = {l1, l2};
        frame::DVKERR("LICON2", 5, lines, 3, C.iunit);
    }
};

// The segments of the line: the number of elements, of buoys attached and of
// the points of their spring tables.  False (after the message) on
// impossible data.
bool count_segments(Licon2Call& c) {
    const LineDefinition& line = c.line;
    // The definition holds the segments only when they lie in the system's
    // segment table.
    if (line.nseg < 1 || static_cast<int>(line.segments.size()) != line.nseg) {
        c.error(6, fio::format("(A,I4,A,I4)", " No segments for line", line.il, " characteristic", line.ic));
        return false;
    }
    std::vector<int> named;
    for (int k = 1; k <= line.nseg; ++k) {
        const SegmentDefinition& g = line.segment(k);
        const int s = line.iseg1 + k - 1;
        if (g.nel < 1 || g.dia <= 0.0f || g.sleng <= 0.0f) {
            c.error(6, fio::format("(A,I4)", " Impossible data of segment", s));
            return false;
        }
        c.nel += g.nel;
        const int b = g.ibuoy;
        if (b > 0) {
            const int nfz = b <= kMaxBuoys ? line.buoy(b).nfz : 0;
            if (b > std::clamp(line.nbuoy, 0, kMaxBuoys) || nfz < 1 || nfz > kMaxBuoyPoints) {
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
bool check_caller_arrays(const Licon2Call& c) {
    const CableLineCall& C = c.C;
    const int nnod = c.nnod;
    if (C.xnode.extent(1) < 3 || C.xnode.extent(2) < nnod || C.tnode.extent(1) < nnod || C.anode.extent(1) < nnod ||
        C.cnode.extent(1) < nnod) {
        c.error(7, fio::format("(A,I6)", " Node arrays too short for the number of nodes: ", nnod));
        return false;
    }
    const LineCurrent& cur = c.line.current;
    if (cur.levels() > 0 && static_cast<int>(std::min({cur.z.size(), cur.in_plane.size(), cur.normal.size()})) <
                                cur.levels()) {
        c.error(7, fio::format("(A,I6)", " Current arrays shorter than NCUR = ", cur.levels()));
        return false;
    }
    return true;
}

// The current profile in the model's axes.
void set_current(fe::CableModel& M, const LineCurrent& cur) {
    const int n = cur.levels();
    make(M.curlev, n);
    make(M.cuxvel, n);
    make(M.cuyvel, n);
    make(M.CUZVEL, n);
    // In the model x runs from the anchor to the upper end, opposite to
    // the caller's in-plane component; y is the negative transverse one.
    for (int i = 1; i <= n; ++i) {
        M.curlev(i) = -cur.z[static_cast<std::size_t>(i - 1)];
        M.cuxvel(i) = -cur.in_plane[static_cast<std::size_t>(i - 1)];
        M.cuyvel(i) = -cur.normal[static_cast<std::size_t>(i - 1)];
        M.CUZVEL(i) = 0.0f;
    }
}

// The model's sizes and arrays for the line, and whether the start
// configuration kept can serve.
void size_model(Licon2Call& c) {
    fe::CableModel& M = c.M;
    const int nel = c.nel, nnod = c.nnod, ndof = c.ndof;
    M.nel = nel;
    M.nnod = nnod;
    M.NDOF = ndof;
    M.LDCRS = 6;
    M.ibot = 0;
    M.BOTDAT.fill(0.0f);
    M.HLDFAC = 0.0f;
    M.FRICTN = 0.0f;
    M.NSLIDE = 0;
    M.ISTOP = 0;
    M.nforc = 0;
    M.LCUR = 0;
    M.ncur = 0;
    if (c.line.current.levels() >= 1) set_current(M, c.line.current);
    make(M.icrsmt, nel);
    make(M.eleng, nel);
    make(M.INODE, 2, nel);
    make(M.IBCEL, nel);
    make(M.IDOFST, ndof);
    make(M.IEQDOF, ndof);
    make(M.RESVEC, ndof);
    make(M.SCLVEC, ndof);
    make(M.REFVEC, ndof);
    make(M.CRSDAT, 6, c.line.nseg);
    make(M.ea, c.line.nseg);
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
void buoy_spring_table(fe::CableModel& M, const BuoyDefinition& y, int b, int& p) {
    const int nfz = y.nfz, n = nfz + 2;
    M.ISPRTD(1, b) = n;
    M.ISPRTD(2, b) = 2 * p + 1;
    const int f0 = 2 * p + 1, c0 = f0 + n;
    // The buoy's table extended by one point 5 m above and one
    // 5 m below, each with the force of its neighbour.  The
    // model's z axis points up: a buoy's net upward force is a
    // positive spring force there, as its heights are -zbuoy.
    M.SPRDAT(f0) = y.fbuoy(1);
    M.SPRDAT(c0) = 5.0 - y.zbuoy(1);
    for (int i = 1; i <= nfz; ++i) {
        M.SPRDAT(f0 + i) = y.fbuoy(i);
        M.SPRDAT(c0 + i) = -y.zbuoy(i);
    }
    M.SPRDAT(f0 + nfz + 1) = y.fbuoy(nfz);
    M.SPRDAT(c0 + nfz + 1) = -y.zbuoy(nfz) - 5.0;
    p += n;
    M.BTYDAT(3, b) = y.cdh();
}

// Cross section k of the model from segment g.
void cross_section(fe::CableModel& M, int k, const SegmentDefinition& g) {
    const SegmentSection sec = segment_section(g);
    M.CRSDAT(1, k) = sec.wair;
    M.CRSDAT(2, k) = sec.buoyancy;
    M.CRSDAT(3, k) = sec.cdn;
    M.CRSDAT(4, k) = sec.cdl;
    M.ea(k) = g.emod * g.emfact * plat::fm::quarter_pi_f * g.dia * g.dia;
}

// Springs and bodies of the buoys, cross sections and elements, segment by
// segment; the line's length summed on the way.
void fill_segments(Licon2Call& c) {
    fe::CableModel& M = c.M;
    int m = 0, ispr = 0, p = 0;
    c.L = 0.0f;
    std::vector<int> named;
    for (int k = 1; k <= c.line.nseg; ++k) {
        const SegmentDefinition& g = c.line.segment(k);
        const int b = g.ibuoy;
        if (b > 0) {
            ++ispr;
            M.ISPR(1, ispr) = 3 * (m + 1);
            M.ISPR(2, ispr) = b;
            M.IBODY(1, ispr) = m + 1;
            M.IBODY(2, ispr) = b;
            if (std::find(named.begin(), named.end(), b) == named.end()) {
                named.push_back(b);
                buoy_spring_table(M, c.line.buoy(b), b, p);
            }
        }
        c.L += g.sleng;
        cross_section(M, k, g);
        const int ne = g.nel;
        for (int e = m + 1; e <= m + ne; ++e) {
            M.icrsmt(e) = k;
            M.eleng(e) = g.sleng / static_cast<float>(ne);
            M.INODE(1, e) = e;
            M.INODE(2, e) = e + 1;
        }
        m += ne;
    }
}

// The share of the weight along a bottom rising towards the upper end that
// the friction of the stretch grounded from the anchor holds there:
// sin(angle) where the friction can hold the line at rest on the slope
// (friction x cos(angle) at least as large), else friction x cos(angle);
// 0 on a flat or falling bottom and without friction.  The weight that the
// seabed holds does not load the line's tension in the model; the tension
// reported is less by it (and by the friction) from the touch-down on
// towards the anchor, as the line lying there carries it, cut at zero.
float held_along_slope(const LineDefinition& line) {
    if (line.ibotco != 1 || !(line.anbot > 0.0f) || !(line.fric > 0.0f)) return 0.0f;
    return std::min(std::sin(line.anbot), line.fric * std::cos(line.anbot));
}

// The friction coefficient with which the seabed holds the line lying on
// it against the current's drag: the line's own with bottom friction
// (bottom contact option 1) under a current, else 0.  A chain lying on the
// seabed takes a drag of a few newtons a metre across it, where friction 1
// holds its weight's thousand; without friction the current carries it.
float held_against_current(const LineDefinition& line) {
    if (line.ibotco != 1 || line.current.levels() < 1 || !(line.fric > 0.0f)) return 0.0f;
    return line.fric;
}

// The line must reach from the anchor's depth to the upper end's; the bottom
// plane of the model (through the anchor) where the line may touch it.
bool set_bottom(Licon2Call& c) {
    fe::CableModel& M = c.M;
    const LineDefinition& line = c.line;
    if (c.L < std::fabs(line.x3ganc - c.C.depth2)) {
        c.error(1, fio::format("(A,I3,A)", "Line", line.il, " is too short"));
        return false;
    }
    if (line.ibotco > 0) {
        M.ibot = 2;
        M.BOTDAT = {0.0f, 0.0f, -line.x3ganc, std::sin(-line.anbot), 0.0f, std::cos(-line.anbot),
                    M.eleng(1) * line.segment(1).uwiw / (0.5f * line.segment(1).dia), 0.1f, 0.000001f};
        M.HLDFAC = held_along_slope(line);
        c.held = held_against_current(line);
        if (c.held > 0.0f) {
            make(M.FRCEL, c.nel);
            M.FRCEL.fill(0.0f);
        }
        c.quick = (line.anbot > 0.0f && c.force_mode) || c.C.alone;
    }
    M.IBCEL.fill(1);
    return true;
}

// A cold start: the straight line from the anchor to the upper end (in force
// mode at an estimated span).
bool straight_start(Licon2Call& c) {
    fe::CableModel& M = c.M;
    const float L = c.L;
    const CableLineCall& C = c.C;
    // The anchor at the line's anchor depth, the upper end at DEPTH2.
    if (c.force_mode) {
        const float h = std::fabs(-C.depth2 - -c.line.x3ganc);
        C.xhor = ((std::sqrt(std::max(L * L - h * h, 0.0f)) + L) - h) * 0.5f;
        if (C.xhor <= 0.0f) C.xhor = 0.001f * L;  // a line exactly as long as the depth: nearly vertical
    } else if (C.xhor <= 0.0f) {
        c.error(8, fio::format("(A,G12.4)", " Horizontal distance must be positive: XHOR =", C.xhor));
        return false;
    }
    const float slope = (-C.depth2 - -c.line.x3ganc) / C.xhor;
    float x = 0.0f;
    for (int e = 1; e <= c.nel; ++e) {
        const int n = M.INODE(1, e);
        M.COORD(1, n) = x;
        M.COORD(2, n) = 0.0;
        M.COORD(3, n) = slope * x - c.line.x3ganc;
        x = x + C.xhor * M.eleng(e) / L;
    }
    M.COORD(1, c.nnod) = C.xhor;
    M.COORD(2, c.nnod) = 0.0;
    M.COORD(3, c.nnod) = -C.depth2;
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
        if (span == 0.0 || c.C.xhor <= 0.0f) {
            c.error(8, fio::format("(A,G12.4)", " No start configuration for the horizontal distance", c.C.xhor));
            return false;
        }
        const float f = static_cast<float>(static_cast<double>(c.C.xhor) / span);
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
        M.FORCE(1) = c.C.thtop;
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

// A trial of the caller's search in distance mode under a current starts
// from a configuration it found near the span asked (warm and alone): its
// load goes on, and the bottom load moves onto the nodes after it, in
// increments of up to half of what is left, from half at once.  The
// solver's adaptive increments start at a twentieth and grow only past
// increments that converge in two iterations: such a trial took 25
// increments of some five iterations each for its first solution, and up
// to a hundred for a share of the bottom load, some 20 ms a trial on a
// clumped chain under 0.8 m/s, four times a row of its table's grid.  Its
// rows and the look-ups between them read the line's own configurations
// as they did (the element tables of 41 systems' lines under 0.8 m/s
// across: look-ups missing the line by distance by more than half a per
// cent at 120 of 7,636 points before, 109 of 7,690 with it).  In still
// water the trials cost little, and keep the usual increments.
constexpr float kNearStartIncrement = 0.5f;

// The first solution, without current in force mode, retried at small fixed
// increments from the start configuration.  The solver's status.
int first_solution(Licon2Call& c) {
    fe::CableModel& M = c.M;
    const int ncur = c.line.current.levels();
    set_parameters(M, false);
    M.LCUR = 0;
    M.ncur = 0;
    if (!c.force_mode && ncur > 0) {
        M.ncur = ncur;
        M.LCUR = 1;
        if (c.warm && c.C.alone) {
            for (int lc = 1; lc <= 2; ++lc) {
                M.RINC(1, lc) = kNearStartIncrement;
                M.RINC(4, lc) = kNearStartIncrement;
            }
        }
    }
    int ierr = c.solve(1.0f, c.C.alone);
    if (ierr != 0 && c.C.alone) {
        c.failed_line(false, Licon2Failure::solution);
        return ierr;
    }
    if (ierr != 0) {
        set_parameters(M, true);
        // From the start again: a warm start in distance mode stretched to
        // the span asked for, as the first attempt began.
        if (c.warm) (void)warm_start(c);
        else copy_coord(c.S.start, M.COORD);
        M.IBCEL.fill(1);
        ierr = c.solve(1.0f);
        if (ierr != 0) {
            c.failed_line(false, Licon2Failure::solution);
            return ierr;
        }
    }
    copy_coord(M.COORD, c.S.start);
    return 0;
}

// A continued call: one solution at the final bottom load share from the
// final configuration of the previous call (without current), in at most 20
// load increments of at most 25 iterations each, so that a step too long
// for it fails soon and the caller takes a shorter one.  F is the share the
// later solutions keep, as the load transfer leaves it.  The solver's
// status; on success the start configuration is the solution.
int continue_from_final(Licon2Call& c, float& f) {
    fe::CableModel& M = c.M;
    set_parameters(M, false);
    for (int lc = 1; lc <= 2; ++lc) {
        M.ICNTRL(1, lc) = 25;
        M.RINC(1, lc) = 0.25f;
        M.RINC(3, lc) = 0.05f;
        M.RINC(4, lc) = 0.5f;
    }
    M.LCUR = 0;
    M.ncur = 0;
    copy_coord(c.S.final, M.COORD);
    const int st = c.solve(M.ibot > 0 ? 0.01f : 1.0f, true);
    if (st != 0) return st;
    copy_coord(M.COORD, c.S.start);
    f = 0.01f;
    return 0;
}

// The bottom load transfer in steps towards 1 % kept, from the share f
// (1 % first) and the configuration in COORD (copied to the backup): after
// a success the share falls by the step, halved each time; after a failure
// it goes back by half the step from the share tried.  True with f the 1 %
// reached.  Every share tried after a failure lies above the share that
// failed (the step back is the step still to go), so once a share that
// failed lies above the 1 % that ends the transfer, none of the attempts
// left can reach it: the transfer has failed, and its dearest attempts
// (each a failure through all its load increments) are not made.
bool transfer_stepwise(Licon2Call& c, float& f) {
    fe::CableModel& M = c.M;
    constexpr float kReached = 0.0101f;
    // A failed share at or above this lies above kReached by more than the
    // rounding of the shares tried after it.
    constexpr float kOutOfReach = 0.0102f;
    float d = 1.0f - 0.01f;
    for (int attempt = 1; attempt <= 20; ++attempt) {
        const int ierr = c.solve(f);
        if (ierr == 0) {
            if (f < kReached) return true;
            d *= 0.5f;
            f = std::max(f - d, 0.01f);
            copy_coord(M.COORD, c.S.backup);
        } else {
            copy_coord(c.S.backup, M.COORD);
            if (f >= kOutOfReach) return false;
            d *= 0.5f;
            f += d;
        }
    }
    return false;
}

// The same on a bottom rising towards the upper end in force mode (QUICK):
// 1 % at once, giving up at the first load increment that does not
// converge; where that fails, the share falls from the last one reached
// to a quarter of it at a time (not below 1 %), and a share that fails is
// tried again half-way (in proportion) between it and the last one reached,
// each attempt giving up as soon.  The stepwise transfer above, from the
// last share reached, where 20 attempts do not reach 1 % (after a failure
// its steps never take it below the share that failed), unless the caller
// asked for the quick transfer only: the stepwise one, each failure through
// every load increment, may then cost a hundred times the quick one.
constexpr int kAloneTransfers = 6;

bool transfer_quickly(Licon2Call& c, float& f) {
    fe::CableModel& M = c.M;
    float reached = 1.0f, share = 0.01f;
    const int attempts = c.C.alone ? kAloneTransfers : 20;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (c.solve(share, true) == 0) {
            copy_coord(M.COORD, c.S.backup);
            if (share < 0.0101f) {
                f = share;
                return true;
            }
            reached = share;
            share = std::max(0.25f * reached, 0.01f);
        } else {
            copy_coord(c.S.backup, M.COORD);
            share = std::sqrt(reached * share);
        }
    }
    f = 0.01f;
    if (c.C.quick_only || c.C.alone) return false;
    return transfer_stepwise(c, f);
}

// Bottom load transfer: move the distributed load of the elements on the
// bottom onto their end nodes, in steps towards 1 % kept.  f is the share
// reached; false when no configuration was found at the last share.
bool transfer_bottom_load(Licon2Call& c, float& f) {
    fe::CableModel& M = c.M;
    if (M.ibot <= 0) return true;
    copy_coord(M.COORD, c.S.backup);
    if (!(c.quick ? transfer_quickly(c, f) : transfer_stepwise(c, f))) {
        // No configuration at the final load transfer: a failure, also
        // when the last attempt itself succeeded at a larger share.
        c.failed_line(true, Licon2Failure::bottom_transfer);
        return false;
    }
    return true;
}

// The current in force mode, at the bottom load share f: a trial alone
// given up at the first load increment that does not converge, any other
// solution at the kCurrentStalls-th in a row.  Where the line has a
// configuration with the current, the increments that do not converge come
// at the start, a dozen in a row at most on the 12-line run of buoyed
// chains and wires under a 0.8 m/s current; where it has none, every one
// of the hundred fails, a third of a second on such a line.  A line that
// the seabed's friction holds against the current moves little as the
// current comes on (what lies on the seabed stays): three in a row at most
// on the lines under 0.3 to 1 m/s checked, chains, wires, buoys and clumps;
// where the current's drag on its hanging part pushes it to its anchor
// harder than the fairlead pulls (no configuration of the line), each of
// the 24 cost up to a hundred iterations.  The solver's status.
constexpr int kCurrentStalls = 24;
constexpr int kHeldCurrentStalls = 6;

int current_in_force_mode(Licon2Call& c, float f) {
    fe::CableModel& M = c.M;
    const int ncur = c.line.current.levels();
    if (!(c.force_mode && ncur > 0)) return 0;
    M.ncur = ncur;
    M.LCUR = 1;
    const int ierr = c.solve_stopping(f, c.C.alone ? 1 : c.held > 0.0f ? kHeldCurrentStalls : kCurrentStalls);
    if (ierr > 0) c.failed_line(true, Licon2Failure::current);
    if (ierr < 0) c.S.failure = Licon2Failure::current;
    return ierr;
}

float seglen(const fe::CableModel& M, int i) {
    const double dx = M.COORD(1, i + 1) - M.COORD(1, i), dy = M.COORD(2, i + 1) - M.COORD(2, i),
                 dz = M.COORD(3, i + 1) - M.COORD(3, i);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The elements lying on the bottom: both their nodes at or below the bottom
// plane of the model, where its seabed spring bears them (a node on the
// bottom sinks a little into it).  Element e joins nodes e and e+1; none
// without bottom contact.
std::vector<char> elements_on_bottom(const Licon2Call& c) {
    const fe::CableModel& M = c.M;
    std::vector<char> on(static_cast<std::size_t>(c.nel) + 1, 0);
    if (c.line.ibotco <= 0) return on;
    const double nx = M.BOTDAT[3], ny = M.BOTDAT[4], nz = M.BOTDAT[5];
    const double pd = -(nx * M.BOTDAT[0] + ny * M.BOTDAT[1] + nz * M.BOTDAT[2]);
    bool below = fe::PLNDST(nx, ny, nz, pd, M.COORD(1, 1), M.COORD(2, 1), M.COORD(3, 1)) <= 0.0;
    for (int e = 1; e <= c.nel; ++e) {
        const bool next = fe::PLNDST(nx, ny, nz, pd, M.COORD(1, e + 1), M.COORD(2, e + 1), M.COORD(3, e + 1)) <= 0.0;
        on[static_cast<std::size_t>(e)] = below && next;
        below = next;
    }
    return on;
}

// The buoys and clump weights at the nodes 1 to K of the stretch grounded
// from the anchor are point loads on it, as the line's own weight is a load
// along it: walking towards the anchor the tension falls at each by its
// friction, FRIC times the part of its net weight W pressing it on the
// seabed (W cos(angle); none for a buoy that lifts), cut at zero.  The model
// carries the share of W along the slope in its elements' forces, but not
// at the anchor's node, whose loads the anchor takes directly: there the
// tension at the anchor falls by W sin(angle) too.  Added to R.
//
// The line leaving the seabed pulls the stretch off it at the touch-down
// node K by its force's component across the seabed.  On a rigid seabed that
// pull is the weight of what hangs clear: a clump at the kink where the line
// leaves it rests on it only with what is left of its weight.  The model's
// seabed gives way a little under every node (most under a clump), so the
// line comes off it over a few elements beyond the true touch-down, all
// below the seabed's plane; the pull at K is the weight of the line and
// clumps of that stretch.  It is taken off the weights nearest the
// touch-down first: walking from K towards the anchor, the line's weight of
// each element and every clump's W cos(angle) use it up, and a clump presses
// with what it leaves of its weight.
void resting_point_loads(const Licon2Call& c, int k, std::vector<double>& R) {
    const fe::CableModel& M = c.M;
    if (c.line.ibotco != 1 || M.nspri < 1 || k >= c.nnod) return;
    const double fric = c.line.fric;
    const double a = c.line.anbot, ca = std::cos(a), sa = std::sin(a);
    const double nx = M.BOTDAT[3], ny = M.BOTDAT[4], nz = M.BOTDAT[5];
    const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The pull of element K on node K: opposite to the force at its lower end.
    double lift = nl > 0.0 ? -(M.ELFORC(1, k) * nx + M.ELFORC(2, k) * ny + M.ELFORC(3, k) * nz) / nl : 0.0;
    lift = std::max(lift, 0.0);
    for (int n = k; n >= 1; --n) {
        const double w = -fe::node_spring_force(M, n);
        if (w > 0.0) {
            const double pressing = w * ca - lift;
            lift = std::max(-pressing, 0.0);
            double load = pressing > 0.0 ? fric * pressing : 0.0;
            if (n == 1) load += w * sa;
            // Every element below the node; at the anchor's node, the anchor's tension.
            for (int e = 1; e <= std::max(n - 1, 1); ++e) R[static_cast<std::size_t>(e)] += load;
        } else if (w < 0.0 && n == 1) {
            R[1] += w * sa;
        }
        if (n > 1) {
            const float uwiw = c.line.segment(M.icrsmt(n - 1)).uwiw;
            lift = std::max(lift - std::max(static_cast<double>(uwiw), 0.0) * M.eleng(n - 1) * ca, 0.0);
        }
    }
}

// The nodes on the bottom and the friction each element there takes from the
// tension (R, summed from the touch-down towards the anchor), the length on
// the bottom.  The first node of the suspended part seen from the anchor.
// A line that rests on the bottom again beyond it (lifted by a buoy between)
// has those elements on the bottom too (ON): their length is on the bottom,
// without friction taken from the tension.
int bottom_reaction(const Licon2Call& c, const std::vector<char>& on, std::vector<double>& R, float& BOTLEN,
                    int& IBTEL, Licon2Contact& contact) {
    const fe::CableModel& M = c.M;
    if (c.line.ibotco <= 0) return 1;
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
        const double mu =
            c.line.ibotco == 1 ? static_cast<double>(c.line.fric) * std::cos(-c.line.anbot) : 0.0;
        for (int e = k - 1; e >= 1; --e) {
            const float uwiw = c.line.segment(M.icrsmt(e)).uwiw;
            R[static_cast<std::size_t>(e)] = R[static_cast<std::size_t>(e + 1)] + uwiw * mu * M.eleng(e);
            BOTLEN += M.eleng(e);
        }
        resting_point_loads(c, k, R);
        contact.stretches = 1;
    }
    contact.first = BOTLEN;
    for (int e = k + 1; e <= c.nel; ++e) {
        if (!on[static_cast<std::size_t>(e)]) continue;
        if (!on[static_cast<std::size_t>(e - 1)]) ++contact.stretches;
        BOTLEN += M.eleng(e);
    }
    // The weight the seabed held along its slope at the nodes above each
    // element: the line lying there carries it in its tension.
    if (M.HLDFAC > 0.0f && M.HLDNOD.allocated()) {
        double held = 0.0;
        for (int e = c.nel; e >= 1; --e) {
            held += M.HLDNOD(e + 1);
            R[static_cast<std::size_t>(e)] += held;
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
void node_results(const Licon2Call& c, const std::vector<double>& R) {
    const fe::CableModel& M = c.M;
    const CableLineCall& C = c.C;
    const int nel = c.nel, nnod = c.nnod;
    for (int i = 1; i <= nel; ++i) {
        const float fh = static_cast<float>(std::hypot(M.ELFORC(1, i), M.ELFORC(2, i)));
        C.anode(i) = frame::DIRANG(fh, static_cast<float>(-M.ELFORC(3, i)));
        const double t = fmag(M, i, 0) - R[static_cast<std::size_t>(i)];
        C.tnode(i) = t > 0.0 ? static_cast<float>(t) : 0.0f;
        C.cnode(i) = t > 0.0 ? 0.0f : static_cast<float>(-t);
    }
    {
        const float fh = static_cast<float>(std::hypot(M.ELFORC(4, nel), M.ELFORC(5, nel)));
        C.anode(nnod) = frame::DIRANG(fh, static_cast<float>(M.ELFORC(6, nel)));
        const double t = fmag(M, nel, 3);
        C.tnode(nnod) = t > 0.0 ? static_cast<float>(t) : 0.0f;
        C.cnode(nnod) = t > 0.0 ? 0.0f : static_cast<float>(-t);
    }
    const double xtop = M.COORD(1, nnod);
    for (int i = 1; i <= nnod; ++i) {
        C.xnode(1, i) = static_cast<float>(xtop - M.COORD(1, i));
        C.xnode(2, i) = static_cast<float>(-M.COORD(2, i));
        C.xnode(3, i) = static_cast<float>(-M.COORD(3, i));
    }
}

// On a bottom rising towards the upper end, the stretch grounded from the
// anchor (nodes 1 to K on the seabed) lies straight along it, each element
// at its length stretched by its tension along the slope: the seabed bears
// it along its length.  The model keeps a share of every element's load
// distributed on the element (the rest on its nodes), which sags it between
// its nodes, through the seabed; where the tension along the stretch falls to
// almost nothing near the anchor (no friction holds the slope's share of the
// weight) that sag takes up much of an element's length, and the span would
// come out short by it.  The nodes of the stretch are laid along the seabed
// from the anchor and every node above it moves along by the length gained,
// in the caller's nodes and span.  Nothing where a node of the stretch lies
// behind the node before it (the line has slid down past its anchor: no
// configuration, which the caller sees in the nodes).
constexpr double kLaidStraight = 0.01;  // m: a sag shorter than this is left as the model has it

void lay_grounded_stretch(const Licon2Call& c, int k) {
    const fe::CableModel& M = c.M;
    const CableLineCall& C = c.C;
    if (c.line.ibotco <= 0 || !(c.line.anbot > 0.0f) || k < 2) return;
    for (int i = 2; i <= k; ++i)
        if (!(M.COORD(1, i) > M.COORD(1, i - 1))) return;
    const double ca = std::cos(static_cast<double>(c.line.anbot));
    // The length each node of the stretch moves along: what the sag of the
    // elements below it took from their stretched lengths.
    std::vector<double> along(static_cast<std::size_t>(k) + 1, 0.0);
    for (int e = 1; e < k; ++e) {
        const double t = 0.5 * (fmag(M, e, 0) + fmag(M, e, 3));
        const double ea = M.ea(M.icrsmt(e));
        const double len = M.eleng(e) * (ea > 0.0 ? 1.0 + t / ea : 1.0);
        along[static_cast<std::size_t>(e + 1)] = along[static_cast<std::size_t>(e)] + (len - seglen(M, e)) * ca;
    }
    const double gained = along[static_cast<std::size_t>(k)];
    if (!(gained > kLaidStraight)) return;
    const double xtop = M.COORD(1, c.nnod) + gained;
    for (int i = 1; i <= k; ++i)
        C.xnode(1, i) = static_cast<float>(xtop - (M.COORD(1, i) + along[static_cast<std::size_t>(i)]));
    C.xhor = static_cast<float>(xtop - M.COORD(1, 1));
}

// One call of LICON2: the model, its solutions and the results.
void solve_line(const CableLineCall& C) {
    Licon2Store& S = store();
    Licon2Call c{S, S.M, C, C.line, C.ibcond == 1, C.istart == 1 || C.istart == 2};
    fe::CableModel& M = c.M;
    S.failure = Licon2Failure::none;
    S.contact = {};
    if (c.warm && !S.have_start) {
        c.error(4, "Arrays containing start configuration are missing");
        C.ierr = -1;
        return;
    }

    // ---- the cable model of the line
    if (!count_segments(c) || !check_caller_arrays(c)) {
        C.ierr = -1;
        return;
    }
    size_model(c);
    fill_segments(c);
    if (!set_bottom(c)) {
        C.ierr = -1;
        return;
    }

    // ---- start configuration
    if (!(c.warm ? warm_start(c) : straight_start(c))) {
        C.ierr = -1;
        return;
    }
    boundary_conditions(c);

    // ---- the solutions
    float f = 0.01f;
    if (C.istart == 2 && c.force_mode && c.warm && S.final.allocated() && S.final.extent(2) == c.nnod) {
        const int st = continue_from_final(c, f);
        if (st != 0) {
            c.failed_line(false, Licon2Failure::solution);
            C.ierr = st;
            return;
        }
        c.hold_on();
    } else {
        const int first = first_solution(c);
        if (first != 0) {
            C.ierr = first;
            return;
        }
        c.hold_on();
        if (!transfer_bottom_load(c, f)) {
            C.ierr = -1;
            return;
        }
    }
    make(S.final, 3, c.nnod);
    copy_coord(M.COORD, S.final);
    const int ierr = current_in_force_mode(c, f);
    if (ierr != 0) {
        C.ierr = ierr;
        return;
    }
    // The span of the configuration returned (with the current in force mode).
    C.xhor = static_cast<float>(M.COORD(1, c.nnod) - M.COORD(1, 1));

    // ---- results: the suspended length is the stretched length of the
    // elements not lying on the bottom, wherever along the line they are.
    C.suslen = 0.0f;
    C.botlen = 0.0f;
    std::vector<double> R(static_cast<std::size_t>(c.nnod) + 1, 0.0);
    const std::vector<char> on = elements_on_bottom(c);
    const int k1 = bottom_reaction(c, on, R, C.botlen, C.ibtel, S.contact);
    S.contact.slides = M.FRICTN > 0.0f && M.ncur >= 1 && (M.NSLIDE > 0 || M.LATFRC > M.LATCAP);
    for (int i = k1; i <= c.nnod - 1; ++i)
        if (i == k1 || !on[static_cast<std::size_t>(i)]) C.suslen += seglen(M, i);
    C.thtop = static_cast<float>(M.ELFORC(4, c.nel));
    C.tytop = static_cast<float>(M.ELFORC(5, c.nel));
    C.tvtop = static_cast<float>(M.ELFORC(6, c.nel));
    const float H = std::sqrt(C.thtop * C.thtop + C.tytop * C.tytop);
    C.ttop = std::sqrt(C.tvtop * C.tvtop + H * H);
    C.atop = frame::DIRANG(C.tvtop, H);
    C.tlow = static_cast<float>(std::max(fmag(M, 1, 0) - R[1], 0.0));
    node_results(c, R);
    if (c.force_mode) lay_grounded_stretch(c, k1);
    C.ierr = 0;
}

// ------------------------------------------------ a distance through the forces of the line's table

// The rows of the line's table at the level nearest the upper end's depth
// DEPTH2: their distances X and horizontal forces H, both ascending; false
// without such a table.
bool table_rows(const LineDefinition& line, float depth2, std::vector<float>& x, std::vector<float>& h) {
    const LineTables& tab = line.tables;
    const int n = line.npoint;
    if (tab.xl.p == nullptr || tab.tx.p == nullptr || n < 2 || line.nvl < 1 ||
        static_cast<int>(tab.zllc.size()) < line.nvl)
        return false;
    const float zl = line.x3ganc - depth2;
    int lev = 1;
    for (int l = 2; l <= line.nvl; ++l)
        if (std::fabs(tab.zllc[static_cast<std::size_t>(l - 1)] - zl) <
            std::fabs(tab.zllc[static_cast<std::size_t>(lev - 1)] - zl))
            lev = l;
    for (int i = 1; i <= n; ++i) {
        const float xi = tab.xl(i, lev), hi = tab.tx(i, lev);
        if (!(hi >= 0.0f) || (i > 1 && !(xi > x.back() && hi > h.back()))) return false;
        x.push_back(xi);
        h.push_back(hi);
    }
    return true;
}

// A distance X that the line's straight start does not lead to (the line
// hangs far slacker than its chord, a buoy holding it up, or a current lays
// its grounded part folded on the seabed), found as the table was made, in
// force mode: the line's configuration at the horizontal force of the
// table's top row from a straight start, then down the rows' forces, each
// solution continued from the one before (LICON2_path; a warm start from it
// where that fails), to the rows on either side of X (below the first row,
// halving the force); then the force whose span is X, to half a printed
// centimetre, by the regula falsi, each trial continued from the
// configuration found nearest to it in force.  The configurations in
// between go to the caller's node arrays and are not reported; the result
// is the configuration at that force, its span in XHOR.  Where none is
// found, the table's range and the span found nearest to X say why.
constexpr int kAlongFailures = 6;  // distance solutions that may fail on the way to a distance

class ThroughForces {
public:
    explicit ThroughForces(const CableLineCall& C) : C_(C) {}
    bool find(float X);
    // Why X was not found: the line has a table (its range LO to HI), X lies
    // outside it, and the span reached nearest to X (none: NaN).
    bool table = false, outside = false;
    float lo = 0.0f, hi = 0.0f, reached = std::numeric_limits<float>::quiet_NaN();

private:
    // A configuration found: its force, span, what LICON2 kept after it,
    // and the results the caller takes when it is the one.
    struct Found {
        float h = 0.0f, x = 0.0f;
        Licon2Kept kept;
        Licon2Contact contact;
        std::array<float, 8> values{};  // TTOP, THTOP, TYTOP, TVTOP, SUSLEN, BOTLEN, TLOW, ATOP
        int ibtel = 0;
        std::vector<float> xnode, tnode, anode, cnode;
    };
    // One force-mode solution at the force H (ISTART as LICON2 takes it),
    // quiet; true when it is a configuration of the line.
    bool force(float h, int istart);
    // The solution just made, as a configuration found.
    Found found(float h) const;
    // On from the configuration FROM to the force H along the path of
    // LICON2_path (a warm start from FROM where that fails).
    bool path(const Found& from, float h, Found& at);
    // The span's miss of X at the force H, on from the configuration found
    // nearest to H; NaN without one.
    float miss(float h, float X);
    // One distance-mode solution at the span X, a warm start from the
    // configuration kept, quiet and alone (no search of its own); true when
    // it is a configuration of the line that the fairlead pulls.
    bool distance(float x);
    // X by distance from the configuration found nearest to it.
    bool along(float X);
    // None at X: the span of the configuration found nearest to it.
    bool none(float X);
    // The caller's results from F.
    void give(const Found& f) const;

    const CableLineCall& C_;
    std::vector<Found> found_;
    float xhor_ = 0.0f, ttop_ = 0.0f, thtop_ = 0.0f, tytop_ = 0.0f, tvtop_ = 0.0f, suslen_ = 0.0f, botlen_ = 0.0f,
          tlow_ = 0.0f, atop_ = 0.0f;
    int ibtel_ = 0, ierr_ = 0;
};

bool ThroughForces::force(float h, int istart) {
    thtop_ = h;
    solve_line({.line = C_.line, .ibcond = 1, .depth2 = C_.depth2, .xnode = C_.xnode, .tnode = C_.tnode,
                .anode = C_.anode, .cnode = C_.cnode, .xhor = xhor_, .ttop = ttop_, .thtop = thtop_, .tytop = tytop_,
                .tvtop = tvtop_, .suslen = suslen_, .botlen = botlen_, .tlow = tlow_, .istart = istart, .atop = atop_,
                .ibtel = ibtel_, .iunit = C_.iunit, .ierr = ierr_, .quiet = true});
    return ierr_ == 0 && LICON2_on_line(C_.line, C_.xnode);
}

bool ThroughForces::distance(float x) {
    xhor_ = x;
    solve_line({.line = C_.line, .ibcond = 2, .depth2 = C_.depth2, .xnode = C_.xnode, .tnode = C_.tnode,
                .anode = C_.anode, .cnode = C_.cnode, .xhor = xhor_, .ttop = ttop_, .thtop = thtop_, .tytop = tytop_,
                .tvtop = tvtop_, .suslen = suslen_, .botlen = botlen_, .tlow = tlow_, .istart = 1, .atop = atop_,
                .ibtel = ibtel_, .iunit = C_.iunit, .ierr = ierr_, .quiet = true, .alone = true});
    return ierr_ == 0 && thtop_ > 0.0f && LICON2_on_line(C_.line, C_.xnode);
}

ThroughForces::Found ThroughForces::found(float h) const {
    Found f;
    f.h = h;
    f.x = xhor_;
    f.kept = LICON2_kept();
    f.contact = LICON2_contact();
    f.values = {ttop_, thtop_, tytop_, tvtop_, suslen_, botlen_, tlow_, atop_};
    f.ibtel = ibtel_;
    f.xnode.assign(C_.xnode.begin(), C_.xnode.end());
    f.tnode.assign(C_.tnode.begin(), C_.tnode.end());
    f.anode.assign(C_.anode.begin(), C_.anode.end());
    f.cnode.assign(C_.cnode.begin(), C_.cnode.end());
    return f;
}

bool ThroughForces::path(const Found& from, float h, Found& at) {
    LICON2_restore(from.kept);
    const auto solve = [&](float f, bool) {
        (void)force(f, 2);
        return ierr_;
    };
    const auto stretched = [&] { return LICON2_on_line(C_.line, C_.xnode); };
    if (LICON2_path(from.h, h, solve, stretched) != 0 || !stretched()) {
        LICON2_restore(from.kept);
        if (!force(h, 1)) return false;
    }
    at = found(h);
    found_.push_back(at);
    return true;
}

float ThroughForces::miss(float h, float X) {
    const Found* near = nullptr;
    for (const Found& f : found_)
        if (near == nullptr || std::fabs(f.h - h) < std::fabs(near->h - h)) near = &f;
    Found at;
    if (near == nullptr || !path(Found(*near), h, at)) return std::numeric_limits<float>::quiet_NaN();
    return at.x - X;
}

bool ThroughForces::along(float X) {
    const Found* near = nullptr;
    for (const Found& f : found_)
        if (near == nullptr || std::fabs(f.x - X) < std::fabs(near->x - X)) near = &f;
    if (near == nullptr) return false;
    Found at = *near;
    float step = X - at.x;
    for (int failures = 0; failures < kAlongFailures;) {
        const bool last = std::fabs(X - at.x) <= std::fabs(step);
        const float to = last ? X : at.x + step;
        LICON2_restore(at.kept);
        if (distance(to)) {
            at = found(thtop_);
            found_.push_back(at);
            if (last) {
                give(at);
                return true;
            }
            step *= 2.0f;
        } else {
            ++failures;
            step *= 0.5f;
        }
    }
    return none(X);
}

bool ThroughForces::none(float X) {
    for (const Found& f : found_)
        if (std::isnan(reached) || std::fabs(f.x - X) < std::fabs(reached - X)) reached = f.x;
    return false;
}

void ThroughForces::give(const Found& f) const {
    LICON2_restore(f.kept);
    store().contact = f.contact;
    std::copy(f.xnode.begin(), f.xnode.end(), C_.xnode.begin());
    std::copy(f.tnode.begin(), f.tnode.end(), C_.tnode.begin());
    std::copy(f.anode.begin(), f.anode.end(), C_.anode.begin());
    std::copy(f.cnode.begin(), f.cnode.end(), C_.cnode.begin());
    C_.xhor = f.x;
    C_.ttop = f.values[0];
    C_.thtop = f.values[1];
    C_.tytop = f.values[2];
    C_.tvtop = f.values[3];
    C_.suslen = f.values[4];
    C_.botlen = f.values[5];
    C_.tlow = f.values[6];
    C_.atop = f.values[7];
    if (C_.line.ibotco > 0) C_.ibtel = f.ibtel;
    C_.ierr = 0;
}

bool ThroughForces::find(float X) {
    std::vector<float> xs, hs;
    if (!table_rows(C_.line, C_.depth2, xs, hs)) return false;
    table = true;
    lo = xs.front();
    hi = xs.back();
    // A distance the table does not hold (to half a printed centimetre).
    constexpr float kHalfPrintedStep = 0.005f;
    outside = X < xs.front() - kHalfPrintedStep || X > xs.back() + kHalfPrintedStep;
    if (X > xs.back() + kHalfPrintedStep) return false;
    const std::size_t n = xs.size();
    std::size_t b = 0;
    while (b + 1 < n && xs[b] < X) ++b;
    // The top row from a straight start, and down the rows to row B.
    if (!force(hs[n - 1], 0)) return false;
    Found cur = found(hs[n - 1]);
    found_.push_back(cur);
    for (std::size_t k = n - 1; k-- > b;)
        if (!path(cur, hs[k], cur)) return along(X);
    // The configurations on either side of X (or one within half a printed
    // centimetre of it): on down the rows, and below the first halving the
    // force (at most 4 times), or up them.
    Found lo_at = cur, hi_at = cur;
    if (cur.x >= X) {
        int halvings = 0;
        for (std::size_t k = b; lo_at.x > X + kHalfPrintedStep;) {
            hi_at = lo_at;
            float h = 0.5f * lo_at.h;
            if (k > 0) h = hs[--k];
            else if (++halvings > 4) return along(X);
            if (!path(hi_at, h, lo_at)) return along(X);
        }
    } else {
        for (std::size_t k = b; hi_at.x < X - kHalfPrintedStep;) {
            lo_at = hi_at;
            if (++k >= n || !path(lo_at, hs[k], hi_at)) return along(X);
        }
    }
    for (const Found* f : {&lo_at, &hi_at}) {
        if (std::fabs(f->x - X) <= kHalfPrintedStep) {
            give(*f);
            return true;
        }
    }
    const plat::roots::Function f = [&](float h) { return miss(h, X); };
    float p = 0.0f;
    if (!plat::roots::close_bracket(f, lo_at.h, lo_at.x - X, hi_at.h, hi_at.x - X, kHalfPrintedStep,
                                    1.0e-6f * hi_at.h, p))
        return along(X);
    // The configuration found at P, which must be at X.
    for (auto it = found_.rbegin(); it != found_.rend(); ++it) {
        if (it->h != p) continue;
        if (std::fabs(it->x - X) > kHalfPrintedStep) return along(X);
        give(*it);
        return true;
    }
    return along(X);
}

// The refusal of the distance X that no configuration was found at, with
// why (T: the search through the line's table, where it had one; FOLDED:
// the first solution laid a line that friction holds on its seabed folded
// back past its anchor).
void refuse_distance(const CableLineCall& C, float X, const ThroughForces& t, bool folded) {
    if (t.table && t.outside) {
        const std::string range[2] = {
            fio::format("(A,F9.2,A)", "The distance", X, " m lies outside the characteristic of the line:"),
            fio::format("(A,F9.2,A,F9.2,A)", "its distances run from", t.lo, " m to", t.hi, " m")};
        frame::DVKERR("LICON2", 9, range, 1, C.iunit);
        return;
    }
    const std::string reason =
        folded ? std::string("the element method has the line folded back past its anchor there")
        : std::isnan(t.reached)
            ? std::string("the element method's solution did not converge")
            : fio::format("(A,F9.2,A)", "the solutions continued towards it end at", t.reached, " m");
    const std::string lines[2] = {
        fio::format("(A,F9.2,A)", "No configuration of the line found at the distance", X, " m:"), reason};
    frame::DVKERR("LICON2", 9, lines, 1, C.iunit);
}

}  // namespace

void LICON2(const CableLineCall& C) {
    store().outside = false;
    if (C.ibcond == 1) {
        solve_line(C);
        return;
    }
    // A distance: the messages of the solution from the straight start (or
    // the configuration kept) are held back until it is known whether the
    // forces of the line's table lead to the configuration where it did
    // not.  A continued solution (ISTART 2) is the caller's step along a
    // path: it fails quietly.
    if (C.istart == 2) {
        solve_line(C);
        return;
    }
    const float X = C.xhor;
    plat::fio::HeldUnit held(C.iunit);
    CableLineCall first = C;
    first.iunit = held.unit();
    solve_line(first);
    // A line that friction holds on its seabed against the current, folded
    // back past its anchor by the solution, is at none of its states (the
    // friction holds what lies on the seabed where it was laid): sought as
    // where the solution fails.  One heaped up on the seabed
    // (LICON2_gathered: the current pushes its hanging part to the anchor
    // harder than the fairlead pulls) is returned as solved, for the caller
    // to say it is no state of the line, as one that a current folds where
    // nothing holds it.
    const bool folded = C.ierr == 0 && LICON2_held(C.line) && !LICON2_stretched(C.xnode);
    if ((C.ierr == 0 && !folded) || store().failure == Licon2Failure::model || C.alone) {
        held.pass_on();
        return;
    }
    const int ierr = folded ? -1 : C.ierr;
    const Licon2Failure why = folded ? Licon2Failure::solution : store().failure;
    const Licon2Kept kept = LICON2_kept();
    ThroughForces through(C);
    {
        plat::fio::HeldUnit trials(C.iunit);
        if (through.find(X)) {
            held.drop();
            return;
        }
    }
    // None: as the first solution left it, refused with why.
    LICON2_restore(kept);
    C.xhor = X;
    C.ierr = ierr;
    store().failure = why;
    store().contact = {};
    // Where the distance is refused as lying outside the characteristic
    // (the refusal names the table's range), what the first solution met on
    // the way says nothing more to the user and is not written.
    if (!C.quiet && through.table && through.outside) {
        held.drop();
        store().outside = true;
    }
    held.pass_on();
    if (!C.quiet) {
        refuse_distance(C, X, through, folded);
        C.ierr = -1;
    }
}

bool LICON2_stretched(const plat::Array2<float>& xnode) {
    const int nnod = xnode.extent(2);
    const float anchor = xnode(1, 1);
    for (int i = 2; i <= nnod; ++i)
        if (xnode(1, i) > anchor + 0.001f || xnode(1, i) > xnode(1, i - 1) + 0.001f) return false;
    return true;
}

bool LICON2_past_anchor(const plat::Array2<float>& xnode) {
    const int nnod = xnode.extent(2);
    const float anchor = xnode(1, 1);
    for (int i = 2; i <= nnod; ++i)
        if (xnode(1, i) > anchor + 0.001f) return true;
    return false;
}

bool LICON2_may_fold(const LineDefinition& line) {
    return line.current.levels() > 0 && line.ibotco > 0 && !(line.fric > 0.0f) && !(line.anbot > 0.0f);
}

bool LICON2_held(const LineDefinition& line) { return held_against_current(line) > 0.0f; }

double LICON2_grounded_shortfall(const LineDefinition& line, const plat::Array2<float>& xnode) {
    // The elements lying on the seabed from the anchor: both nodes within the
    // model's contact distance of the bottom plane through the anchor
    // (rising towards the upper end for a positive bottom angle).
    const double ta = std::tan(static_cast<double>(line.anbot)), ca = std::cos(static_cast<double>(line.anbot));
    const auto above = [&](int i) {
        const double s = static_cast<double>(xnode(1, 1)) - xnode(1, i);
        return (static_cast<double>(xnode(3, 1)) - s * ta - xnode(3, i)) * ca;
    };
    constexpr double kContact = 0.1;  // m, as the model's contact flags take it
    const int nnod = xnode.extent(2);
    double length = 0.0, chord = 0.0;
    int i = 1;
    for (const SegmentDefinition& g : line.segments) {
        for (int e = 1; e <= g.nel && i < nnod; ++e, ++i) {
            if (above(i) > kContact || above(i + 1) > kContact) return length > 0.0 ? 1.0 - chord / length : 0.0;
            double d2 = 0.0;
            for (int k = 1; k <= 3; ++k) {
                const double d = static_cast<double>(xnode(k, i + 1)) - xnode(k, i);
                d2 += d * d;
            }
            chord += std::sqrt(d2);
            length += static_cast<double>(g.sleng) / g.nel;
        }
    }
    return length > 0.0 ? 1.0 - chord / length : 0.0;
}

bool LICON2_gathered(const LineDefinition& line, const plat::Array2<float>& xnode) {
    return LICON2_held(line) && LICON2_grounded_shortfall(line, xnode) > kLicon2Gathered;
}

bool LICON2_on_line(const LineDefinition& line, const plat::Array2<float>& xnode) {
    if (LICON2_stretched(xnode)) return !LICON2_gathered(line, xnode);
    return LICON2_may_fold(line) && xnode(1, 1) > 0.0f;
}

int LICON2_path(float from, float to, const std::function<int(float, bool)>& solve,
                const std::function<bool()>& accept, float* reached, float finest) {
    float step = to - from;
    const float smallest = finest > 0.0f ? finest : std::fabs(step) / 256.0f;
    int status = -1;
    for (int k = 1; k <= 64; ++k) {
        const bool last = std::fabs(to - from) <= std::fabs(step);
        const float h = last ? to : from + step;
        const Licon2Kept before = LICON2_kept();
        const int st = solve(h, last);
        if (st == 0 && (last || accept())) {
            if (last) {
                status = 0;
                from = to;
                break;
            }
            from = h;
            step *= 2.0f;
            continue;
        }
        LICON2_restore(before);
        step *= 0.5f;
        if (!(std::fabs(step) >= smallest) || step == 0.0f) break;
    }
    if (reached != nullptr) *reached = from;
    return status;
}

}  // namespace linestatics
