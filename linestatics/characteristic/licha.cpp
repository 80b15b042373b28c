// Tabulation of one vertical level of a line characteristic by the catenary
// method (LICHA1) or the cable finite-element method (LICHA2).
#include "linestatics/characteristic/licha.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/run.hpp"

namespace linestatics {

namespace fio = plat::fio;

namespace {

// A configuration of the line at the fairlead tension T: its fairlead angle
// and its span, and how its shot started (IDEFA 1: from the fairlead angle
// START, 0: from the chord), so that the same shot finds it again.
struct Found1 {
    float t = 0.0f, atop = 0.0f, x = 0.0f;
    int idefa = 0;
    float start = 0.0f;
};

// The range of the catenary tabulation and the fairlead angle of the last
// solved point survive the call: the second level reuses the first's range.
struct Licha1State {
    float tmin = 0.0f, tmax = 0.0f, atop = 0.0f;
    // The fairlead angle of the first point of the last table computed.
    float first_atop = 0.0f;
    // The least minimum tension of the tables: the one the user typed in
    // place of the proposal (a table never starts below it), else 0.
    float floor = 0.0f;
    // The branch of configurations whose end was proposed as the minimum
    // tension (its end last), for the table that starts there.
    std::vector<Found1> proposed;
    plat::Array2<float> xnode;
    plat::Array1<float> tnode, anode, botwrk;
    std::vector<float> above;  // per row of the table, how far the line lies above the water surface
};
Licha1State g_l1;
const bool g_l1_kept = model::keep_for_run(g_l1);

struct Licha2State {
    float thmin = 0.0f, thmax = 0.0f, tmax = 0.0f;
    bool given = false;  // THMIN is the user's answer, not the estimate
    plat::Array2<float> xnode;
    plat::Array1<float> tnode, anode, cnode;
    std::vector<float> above;  // per row of the table, how far the line lies above the water surface
};
Licha2State g_l2;
const bool g_l2_kept = model::keep_for_run(g_l2);

// At most this many raises of the minimum tension before a characteristic is
// given up (1.05^100: the minimum grows 130 times).
constexpr int kMaxRaises = 100;

std::string gfmt(float v) { return fio::format("(G10.4)", v); }

}  // namespace

void CURANG(float FY, float FL, int IUNIT) {
    const float ang = frame::ARCTAN(FY, FL) * 57.3f;
    if (std::fabs(ang) > 10.0f) {
        fio::write(IUNIT, "(A/A/A/2A/2A/A)", "", " ****** WARNING ******", "",
                   " Current force on a mooring line is computed in", " a simplified way",
                   " Current forces IN and NORMAL to the line plane", " are computed separately", "");
        fio::write(IUNIT, "(A/A,G13.6,A/A,G13.6,A/A)", " COMPUTED FORCES AT UPPER END OF LINE:",
                   " Total force in line plane       FL :", FL / 1000.0f, " kN",
                   " Hor. force normal to line plane FY :", FY / 1000.0f, " kN", "");
        fio::write(IUNIT, "(A,F6.1,A/A,F6.1,A/A/A)", " Angle between forces FL and FY : ", ang, " deg.",
                   " is larger than TEST ANGLE      : ", 10.0f, " deg.", "", "");
    }
}

namespace {

// The nodes of NODES with their depths as the current profile reads them: a
// node that lies on the seabed where the profile ends (its deepest level at
// the water depth) sits there to within rounding, and a hair below the
// deepest level the profile has no current.  Such a node (deeper by at most
// a centimetre) is taken at the deepest level, so that a line that lands on
// the seabed in a further place beyond its touch-down keeps the current it
// had just above it.  NODES itself where no node needs it.
const plat::Array2<float>& at_profile_depths(const LineCurrent& cur, const plat::Array2<float>& nodes, int nn,
                                             plat::Array2<float>& copy) {
    if (cur.levels() < 2) return nodes;
    float deepest = cur.z[0];
    for (int k = 1; k < cur.levels(); ++k) deepest = std::max(deepest, cur.z[static_cast<std::size_t>(k)]);
    const auto hair = [&](int i) { return nodes(3, i) > deepest && nodes(3, i) <= deepest + 0.01f; };
    int i = 1;
    while (i <= nn && !hair(i)) ++i;
    if (i > nn) return nodes;
    copy = nodes;
    for (; i <= nn; ++i)
        if (hair(i)) copy(3, i) = deepest;
    return copy;
}

}  // namespace

void CURFONO(float RHO, const LineDefinition& line, int IBTEL, const plat::Array2<float>& NODES, float& FTOT,
             float& FY, int IUNIT) {
    const LineCurrent& cur = line.current;
    int nt = 1;
    for (const SegmentDefinition& g : line.segments) nt += g.nel;
    plat::Array2<float> copy;
    const plat::Array2<float>& XNODE = at_profile_depths(cur, NODES, nt, copy);
    const int nr = IBTEL < 2 ? 1 : IBTEL;
    const float dx = XNODE(1, nt) - XNODE(1, nr), dz = XNODE(3, nt) - XNODE(3, nr);
    const int iarm = std::fabs(dz) <= std::fabs(dx) ? 1 : 3;
    FTOT = 0.0f;
    float m = 0.0f;
    int node = 0;
    for (const SegmentDefinition& g : line.segments) {
        const int b = g.ibuoy;
        if (b > 0 && b <= kMaxBuoys && line.buoy(b).nfz >= 1) {
            // The buoy's drag at its depth, with its lever in the arm coordinate.
            const int nb = node + 1;
            float fn = 0.0f, fm = 0.0f;
            cat::CURPTNO(line.buoy(b).cdh(), cur.levels(), cur.normal, cur.z, XNODE(3, nb), 0.0f, fn, fm, IUNIT);
            FTOT += fn;
            m += fn * (XNODE(iarm, nb) - XNODE(iarm, nr));
        }
        float fn = 0.0f, fm = 0.0f;
        cat::CURLINO(g.cdn, g.dia, RHO, g.sleng, g.nel, cur.levels(), cur.in_plane, cur.normal, cur.z, XNODE, iarm,
                     node, nr, fn, fm, IUNIT);
        FTOT += fn;
        m += fm;
    }
    float a = XNODE(iarm, nt) - XNODE(iarm, nr);
    auto warning_head = [&]() {
        fio::write(IUNIT, "(A/A/A/A/A)", "", " *** WARNING from routine CURFONO ***", "",
                   "  Calculation of current force normal to line plane",
                   "  Force at fairlead is estimated by dividing current ");
    };
    if (std::fabs(a) < 1.0f) {
        warning_head();
        fio::write(IUNIT, "(A,I2/A)", "  moment with X or Z distance. IARM =", iarm, "");
        fio::write(IUNIT, "(A/A,G12.6,A)", "", " Vert. distance =", a, " adjusted to +- 1");
        a = a < 0.0f ? -1.0f : 1.0f;
    }
    FY = m / a;
    if (std::fabs(FTOT) < std::fabs(FY)) {
        warning_head();
        fio::write(IUNIT, "(A,I2/A)", "  moment with X or Z distance. IARM =", iarm, "");
        fio::write(IUNIT, "(A/A,G13.6,A,G13.6/A/A,G13.6,A)", "", "          Current force at top end : ", FY,
                   " is larger than total current force: ", FTOT, "", " Force at top end is set to  : ", 0.5f * FTOT,
                   " N");
        FY = 0.5f * FTOT;
    }
}

namespace {

// A line that may rest on the bottom has its anchor on the seabed, so its
// fairlead must lie above the anchor's depth: a fairlead at or below it
// would put the line's upper end into the ground, and a table computed for
// that (its distances need not even ascend) is no characteristic of a line.
// Without bottom contact the same depths are an ordinary line (the anchor
// may then lie above the fairlead).  False after a message naming the line
// and the two depths.
bool fairlead_above_seabed(std::string_view routine, int number, const LineDefinition& line, float fairlead,
                           int unit) {
    if (line.ibotco == 0 || fairlead < line.x3ganc) return true;
    const std::string lines[2] = {
        fio::format("(A,I3,A,F9.2,A,F9.2,A)", "Line", line.il, " with bottom contact: fairlead depth", fairlead,
                    " m, anchor depth", line.x3ganc, " m"),
        "The fairlead must lie above the seabed, at the anchor's depth"};
    frame::DVKERR(routine, number, lines, 1, unit);
    return false;
}

// A segment of negative weight in water: the line floats up where the
// estimate of the slack end assumes it hangs.
bool has_buoyant_segment(const LineDefinition& line) {
    for (const SegmentDefinition& g : line.segments)
        if (g.uwiw < 0.0f) return true;
    return false;
}

// A buoy on the line that lifts somewhere in its table (a positive net
// upward force).
bool has_lifting_buoy(const LineDefinition& line) {
    for (const SegmentDefinition& g : line.segments) {
        const int b = g.ibuoy;
        if (b < 1 || b > kMaxBuoys) continue;
        const BuoyDefinition& y = line.buoy(b);
        for (int j = 1; j <= y.nfz; ++j)
            if (y.fbuoy(j) > 0.0f) return true;
    }
    return false;
}

// ------------------------------------------------ a seabed rising above the fairlead

float line_length(const LineDefinition& line) {
    float len = 0.0f;
    for (const SegmentDefinition& g : line.segments) len += g.sleng;
    return len;
}

// The strain of segment G at the tension T: from its modulus, or from its
// stress-strain curve (beyond its last point along its last piece); NAN
// for a curve that gives none.
float strain_at(const SegmentDefinition& g, float t) {
    const float area = plat::fm::quarter_pi_f * g.dia * g.dia;
    if (!(area > 0.0f)) return std::numeric_limits<float>::quiet_NaN();
    const float stress = t / area;
    if (g.nea <= 1) {
        const float e = g.emod * g.emfact;
        return e > 0.0f ? stress / e : std::numeric_limits<float>::quiet_NaN();
    }
    // At most the strain at the upper end of the curve's piece that holds
    // the stress, whatever the factor of elasticity makes of it.
    if (!(g.emfact > 0.0f)) return std::numeric_limits<float>::quiet_NaN();
    const int n = std::min(g.nea, kMaxStressStrain);
    for (int k = 2; k <= n; ++k) {
        const float s0 = g.stress(k - 1), s1 = g.stress(k), e0 = g.strain(k - 1), e1 = g.strain(k);
        if (!(s1 > s0)) return std::numeric_limits<float>::quiet_NaN();
        if (stress <= s1 || k == n)
            return std::max(e0 + (e1 - e0) * (stress - s0) / (s1 - s0), e1) / std::min(g.emfact, 1.0f);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

// Whether a configuration of the line up to the fairlead tension TMAX can
// span LIMIT: the chord of the line stretched by the largest tension any part
// of it can carry (the fairlead's, its whole weight and every buoy's force)
// reaches it.  Lines that cannot leave every table as it was.
bool may_reach(const LineDefinition& line, float fairlead, float tmax, float limit) {
    if (!std::isfinite(limit)) return false;
    float load = tmax;
    for (const SegmentDefinition& g : line.segments) {
        load += std::fabs(g.uwiw) * g.sleng;
        const int b = g.ibuoy;
        if (b < 1 || b > kMaxBuoys) continue;
        const BuoyDefinition& y = line.buoy(b);
        float most = 0.0f;
        for (int j = 1; j <= y.nfz; ++j) most = std::max(most, std::fabs(y.fbuoy(j)));
        load += most;
    }
    float stretched = 0.0f;
    for (const SegmentDefinition& g : line.segments) {
        const float strain = strain_at(g, load);
        if (!std::isfinite(strain)) return true;
        stretched += g.sleng * (1.0f + strain);
    }
    const float v = line.x3ganc - fairlead;
    return stretched * stretched - v * v >= limit * limit;
}

// A line that nothing lifts rests on a seabed rising towards its fairlead
// from its anchor and hangs from its touch-down convex up to the fairlead;
// its least span is that of the line lying on the seabed up to the point
// below the fairlead and hanging straight down to it.  When the line is at
// least as long as the seabed from the anchor up to the fairlead's depth,
// (anchor depth − fairlead depth) / sin(bottom angle), even that
// configuration puts the fairlead on or below the seabed, and so does every
// other.
bool longer_than_seabed_to_fairlead(const LineDefinition& line, float fairlead) {
    if (has_lifting_buoy(line) || has_buoyant_segment(line)) return false;
    if (line.ibotco == 0 || !(line.anbot > 0.0f)) return false;
    return line_length(line) >= (line.x3ganc - fairlead) / std::sin(line.anbot);
}

// The refusal of a line whose fairlead lies below the seabed at every
// distance its table could hold: the line, the bottom angle, the distance
// LIMIT from which the fairlead lies below the seabed, and REASON.
void refuse_below_seabed(std::string_view routine, int number, const LineDefinition& line, float fairlead,
                         float limit, const std::string& reason, int unit) {
    const std::string lines[3] = {
        fio::format("(A,I3,A,F6.2,A)", "Line", line.il, ": the seabed rises", line.anbot * plat::fm::rad_to_deg_f,
                    " deg towards the fairlead, which lies below it"),
        fio::format("(A,F10.2,A,F8.2,A)", "at every distance beyond", limit, " m from the anchor (fairlead",
                    fairlead, " m deep):"),
        reason};
    frame::DVKERR(routine, number, lines, 1, unit);
}

// The warning that a table ends where the fairlead reaches the seabed: the
// line, the bottom angle, the distance LIMIT and the table's last row.
void table_ends_at_seabed(std::string_view routine, int number, const LineDefinition& line, float limit, float xl,
                          float tens, int unit) {
    const std::string lines[3] = {
        fio::format("(A,I3,A,F6.2,A)", "Line", line.il, ": the seabed rises", line.anbot * plat::fm::rad_to_deg_f,
                    " deg towards the fairlead, which lies below it"),
        fio::format("(A,F10.2,A)", "beyond", limit, " m from the anchor: the table ends before,"),
        fio::format("(A,F10.2,A,F9.1,A)", "at", xl, " m and the tension", tens / 1000.0f, " kN")};
    frame::DVKERR(routine, number, lines, 3, unit);
}

// How far the configuration NODES (depths below the water surface in row 3,
// the last node the fairlead) lies above the water surface: its highest
// node, leaving out the stretch that hangs from a fairlead above the surface
// down into the water; 0 where none lies above it.
float above_surface(const plat::Array2<float>& nodes) {
    int top = nodes.extent(2);
    while (top >= 1 && nodes(3, top) < 0.0f) --top;
    float most = 0.0f;
    for (int k = 1; k <= top; ++k) most = std::max(most, -nodes(3, k));
    return most;
}

// The warning that a buoy or part of the line lies above the water surface
// in some rows of its table (ABOVE: per row how far, 0 where nothing does):
// the model has no surface, so a buoy lifts there as it does in the water
// and the line rises into the air.  It names the line, the LEVEL, how many
// rows, the first and the last with their distances XL, and the highest
// point.  Nothing where no row has it.
void warn_above_surface(std::string_view routine, int number, const LineDefinition& line, int level,
                        std::span<const float> xl, std::span<const float> above, int unit) {
    const std::size_t n = std::min(xl.size(), above.size());
    std::size_t first = n, last = 0, count = 0;
    float most = 0.0f;
    for (std::size_t u = 0; u < n; ++u) {
        if (!(above[u] > 0.0f)) continue;
        first = std::min(first, u);
        last = u;
        ++count;
        most = std::max(most, above[u]);
    }
    if (count == 0) return;
    const int i1 = static_cast<int>(first) + 1, i2 = static_cast<int>(last) + 1;
    const std::string rows =
        count == 1 ? fio::format("(A,I3,A,F9.2,A)", "in row", i1, " (", xl[first], " m), up to")
                   : fio::format("(A,I3,A,I3,A,F9.2,A,I3,A,F9.2,A)", "in", static_cast<int>(count), " rows, from row",
                                 i1, " (", xl[first], " m) to row", i2, " (", xl[last], " m), up to");
    const std::string lines[4] = {
        fio::format("(A,I3,A,I2,A)", "Line", line.il, ", level", level,
                    ": a buoy or part of the line lies above the water surface"),
        rows,
        fio::format("(F8.1,A)", most, " m above it: the model has no surface, and a buoy lifts there as"),
        "in the water (a force table falling to 0 at the surface keeps a buoy in it)"};
    frame::DVKERR(routine, number, lines, 3, unit);
}

// One level of a catenary characteristic: the line (its anchor depth and
// current with it), the fairlead depth, and the columns LICHA1 fills.
struct Licha1Level {
    const LineDefinition& line;
    int iscr = 6;
    float depth2 = 0.0f;
    std::span<float> xl, tens, tx, ty, tz, susp, tenanc, aux;
};

// The configuration of BRANCH (tensions descending) nearest above the
// tension T, where T lies inside the branch; none otherwise.
const Found1* above(std::span<const Found1> branch, float t) {
    if (branch.empty() || t > branch.front().t || t < branch.back().t) return nullptr;
    const Found1* a = &branch.front();
    for (const Found1& f : branch)
        if (f.t >= t) a = &f;
    return a;
}

// The points of the level for the tensions from TMIN to TMAX, spaced
// quadratically so that they crowd at the slack end.  The first point
// starts from the chord; each other point from the angle of the point
// before.  With BRANCH (configurations found walking down the line's
// branch from a point that holds, tensions descending, the last at TMIN),
// each point inside its tensions starts from the configuration found
// nearest above it instead, so that the points follow the branch.  Returns
// the status of the first point without a configuration (negative), else
// the status of the last point (0, or 1 for the accuracy warning).  The
// fairlead angle of the first point is kept (g_l1.first_atop).
int tabulate(const Licha1Level& lv, float tmin, float tmax, std::span<const Found1> branch = {}) {
    int st = 0;
    for (int i = 1; i <= lv.line.npocha; ++i) {
        const auto u = static_cast<std::size_t>(i - 1);
        const float r = static_cast<float>(i - 1) / static_cast<float>(lv.line.npocha - 1);
        const float t = std::min(tmin + (tmax - tmin) * r * r, tmax);
        float botlen = 0.0f;
        int ibtel = 0;
        const auto shoot = [&](int idefa, float atop) {
            lv.tens[u] = t;
            g_l1.atop = atop;
            LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode,
                    .tnode = g_l1.tnode, .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = lv.xl[u],
                    .ttop = lv.tens[u], .thtop = lv.tx[u], .tvtop = lv.tz[u], .suslen = lv.susp[u], .botlen = botlen,
                    .tlow = lv.tenanc[u], .idefa = idefa, .atop = g_l1.atop, .ibtel = ibtel, .iunit = lv.iscr,
                    .ierr = st});
            // Along a branch a configuration whose fairlead does not pull
            // towards the anchor is none of the table's.
            if (!branch.empty() && st >= 0 && !(lv.xl[u] > 0.0f && lv.tx[u] > 0.0f)) st = -12;
        };
        if (branch.empty()) {
            shoot(i == 1 ? 0 : 1, g_l1.atop);
        } else {
            // A point at a configuration of the branch is its shot again,
            // one between two from the configuration above it.  Where that
            // shot misses the point (as a shot can where the line rests on
            // the seabed in several places): from the point before, then
            // from the chord.
            const float before = g_l1.atop;
            const Found1* a = above(branch, t);
            if (a == nullptr) {
                shoot(1, before);
            } else if (a->t == t) {
                shoot(a->idefa, a->start);
            } else {
                shoot(1, a->atop);
            }
            if (st < 0 && i > 1) shoot(1, before);
            if (st < 0) shoot(0, before);
        }
        lv.aux[u] = g_l1.botwrk(1);
        if (st < 0) return st;
        if (i == 1) g_l1.first_atop = g_l1.atop;
        g_l1.above[u] = above_surface(g_l1.xnode);
        lv.ty[u] = 0.0f;
        if (lv.line.current.levels() > 0) {
            float ftot = 0.0f, fy = 0.0f;
            CURFONO(plat::fm::water_density_f, lv.line, ibtel, g_l1.xnode, ftot, fy, lv.iscr);
            CURANG(fy, lv.tens[u], lv.iscr);
            lv.tens[u] = std::sqrt(lv.tens[u] * lv.tens[u] + fy * fy);
            lv.ty[u] = fy;
        }
    }
    return st;
}

// Distances and tensions both strictly ascending: a table that can be
// interpolated by either.
bool ascending(const Licha1Level& lv) {
    for (std::size_t u = 1; u < static_cast<std::size_t>(lv.line.npocha); ++u)
        if (!(lv.xl[u - 1] < lv.xl[u]) || !(lv.tens[u - 1] < lv.tens[u])) return false;
    return true;
}

// How the tabulation of a level ended.
enum class Tabulated { table, no_range, no_configuration, raises_exhausted, not_ascending };
struct Tabulation {
    Tabulated how = Tabulated::table;
    int status = 0;  // the status of the last point
};

// The table from TMIN, which goes up by 5 % after every start that met a
// point without a configuration (for a solver failure that is not a lack of
// tension, at most 5 times).  With CHECK_ASCENT a table whose distances or
// tensions do not ascend counts as none.
Tabulation raise_until_tabulated(const Licha1Level& lv, float& tmin, float tmax, bool check_ascent) {
    int raises = 0;
    for (;;) {
        if (!(tmin < tmax)) return {Tabulated::no_range, -1};
        const int st = tabulate(lv, tmin, tmax);
        if (st >= 0) {
            if (check_ascent && !ascending(lv)) return {Tabulated::not_ascending, -1};
            return {Tabulated::table, st};
        }
        if (st > -10 && raises >= 5) return {Tabulated::no_configuration, st};
        if (++raises > kMaxRaises) return {Tabulated::raises_exhausted, -1};
        tmin *= 1.05f;
    }
}

// Whether the whole table from the minimum T up to TMAX is computed with
// ascending distances and tensions.
bool rising_table_from(const Licha1Level& lv, float t, float tmax) { return tabulate(lv, t, tmax) >= 0 && ascending(lv); }

// Between a minimum LO that gives no rising table and HI that gives one,
// the lowest that does: the ratio between them halved six times.
float lowest_rising(const Licha1Level& lv, float lo, float hi, float tmax) {
    for (int k = 0; k < 6; ++k) {
        const float mid = std::sqrt(lo * hi);
        if (rising_table_from(lv, mid, tmax)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

// The lowest minimum tension above LO from which the whole table of a line
// with a buoyant segment is computed with ascending distances and tensions.
// Such a line has no configuration, or only a folded one (arched up to the
// water surface), at the slack tensions where the estimate from the weight
// starts it, while its taut range is solved: the minimum is doubled until a
// table is found, then the ratio between the last failing and the first
// working minimum is halved six times (to within about 1 %).  False when no
// minimum below TMAX gives a table.
bool buoyant_minimum(const Licha1Level& lv, float lo, float tmax, float& found) {
    lo = std::max(lo, 100.0f);
    float hi = 0.0f;
    for (float t = 2.0f * lo; t < tmax; t *= 2.0f) {
        if (rising_table_from(lv, t, tmax)) {
            hi = t;
            break;
        }
        lo = t;
    }
    if (hi == 0.0f) return false;
    found = lowest_rising(lv, lo, hi, tmax);
    return true;
}

// The start of a table of a line with a buoyant segment that its raises
// found at TMIN, raised from START: the raise before it gave none, and the
// least minimum that gives one lies between the two (a raise is 5 % of the
// tension, and the floating segment's configurations end within it).
float lowest_after_raises(const Licha1Level& lv, float start, float tmin, float tmax) {
    if (!(tmin > start)) return tmin;
    return lowest_rising(lv, std::max(start, tmin / 1.05f), tmin, tmax);
}

// The minimum tension proposed for a line with a buoyant segment: the
// least minimum from which a table is found (the estimate, or between the
// last two raises of it), else the lowest minimum that gives a table, when
// there is one.  The columns are overwritten by the table computed
// afterwards.
float buoyant_proposal(const Licha1Level& lv, float estimate, float tmax) {
    float t = estimate;
    if (raise_until_tabulated(lv, t, tmax, true).how == Tabulated::table)
        return lowest_after_raises(lv, estimate, t, tmax);
    float found = estimate;
    return buoyant_minimum(lv, estimate, tmax, found) ? found : estimate;
}

// The table of a level from the minimum tension TMIN (raised as needed,
// kept in the state for the next level) up to TMAX.  A line with a buoyant
// segment whose raises find no table starts again from the lowest minimum
// that gives one.  Returns ISTAT.
int tabulate_level(const Licha1Level& lv, float& tmin, float tmax, int ierru) {
    const bool buoyant = has_buoyant_segment(lv.line);
    const float start = tmin;
    Tabulation t = raise_until_tabulated(lv, tmin, tmax, buoyant);
    // A buoy that lifts more than the line below it weighs holds the line
    // up, so the estimate (which takes off the buoy's lift) can lie far
    // below the least tension of any configuration, and the slack end of
    // the table may fold.  Where the raises find no table, or a folded one,
    // the table starts from the lowest minimum that gives a rising one, as
    // for a buoyant line; where there is none, the first outcome stands.
    if (!buoyant && has_lifting_buoy(lv.line) &&
        (t.how == Tabulated::raises_exhausted || (t.how == Tabulated::table && !ascending(lv)))) {
        float found = start;
        const bool rising = buoyant_minimum(lv, start, tmax, found);
        tmin = rising ? found : start;
        t = raise_until_tabulated(lv, tmin, tmax, rising);
    }
    // A buoyant line's table found by raising the minimum starts from the
    // least minimum that gives one, not 5 % above it.
    if (buoyant && t.how == Tabulated::table && tmin > start) {
        const float least = lowest_after_raises(lv, start, tmin, tmax);
        if (least < tmin) {
            float from = least;
            const Tabulation lower = raise_until_tabulated(lv, from, tmax, true);
            if (lower.how == Tabulated::table && from == least) {
                tmin = least;
                t = lower;
            } else {
                t = raise_until_tabulated(lv, tmin, tmax, true);
            }
        }
    }
    if (buoyant && t.how != Tabulated::table) {
        float found = tmin;
        if (buoyant_minimum(lv, start, tmax, found)) {
            tmin = found;
            t = raise_until_tabulated(lv, tmin, tmax, true);
        }
        if (t.how != Tabulated::table) {
            const std::string lines[2] = {
                fio::format("(A,I3,A)", "No table of line", lv.line.il,
                            " with a segment of negative weight in water up to"),
                " TMAX = " + gfmt(tmax / 1000.0f) + "kN: raise its max tension, or check its segments"};
            frame::DVKERR("LICHA1", 7, lines, 1, ierru);
            return -1;
        }
    }
    switch (t.how) {
        case Tabulated::table:
        case Tabulated::no_configuration:
            return t.status;
        case Tabulated::raises_exhausted:
            frame::DVKERR("LICHA1", 4,
                          fio::format("(A,I4,A,I4)", "No configuration of line", lv.line.il, " found after raises:",
                                      kMaxRaises),
                          1, ierru);
            return -1;
        case Tabulated::no_range: {
            const std::string lines[2] = {fio::format("*", "Estimated minimum tension in line", lv.line.il,
                                                      " is larger than specified maximum tension:"),
                                          " TMIN = " + gfmt(tmin / 1000.0f) + "kN,  TMAX = " + gfmt(tmax / 1000.0f) +
                                              "kN"};
            frame::DVKERR("LICHA1", 1, lines, 1, ierru);
            return -1;
        }
        case Tabulated::not_ascending:
            break;  // checked for a buoyant line only, which is answered above
    }
    return -1;
}

// ------------------------------------------------ the slack end of a table
//
// The minimum tension a table starts from is an estimate: the weight of the
// line hanging from the fairlead at no horizontal force, raised by 5 % until
// a table is found.  For a line that a buoy or the slope's share of the
// grounded weight shapes, the line's configurations can reach well below
// that start.  They are found along the branch of
// configurations of the table's first row: walked towards lower tension,
// each step started from the configuration of the step before, until a step
// finds none; the end of the branch then lies between the last configuration
// and that tension, and a bisection (each trial continued from the last
// configuration found) narrows it.  The table then starts there.  A state
// that the shot refuses (a grounded line folded back past its anchor, a
// grounded line the slope would pull down, a lifting buoy or floating line
// lying on the seabed) ends the branch like any other tension without a
// configuration.

// How closely the end of a branch is found: a hundred-thousandth of its
// tension.  The tensions of a lifted line crowd at its slack end (a 1000 kN
// buoy holding its line up changes the fairlead tension by 3 % over 1300 m
// of span), so the start of its table needs them this close.
constexpr float kBranchEnd = 1.0e-5f;
// The most steps of one walk along a branch (the steps double, so this
// reaches far below any start).
constexpr int kMaxWalkSteps = 40;
// Steps tried past one that finds no configuration of a lifted line.
constexpr int kLookPast = 2;
// How far above the water surface (m) a node of a configuration found
// below a table's start may lie: within the rounding of a line that
// reaches the surface.
constexpr float kAboveSurface = 0.01f;
// How far above the end of its branch a table starts: a thousandth of the
// tension (the span of a lifted line then changes by some decimetres per
// newton of its tension).
constexpr float kStartAbove = 1.0e-3f;
// The configurations found above a table's start from which it is sought,
// and the step of tension (a share of it) by which a start is seen to span
// less as the tension falls.
constexpr std::size_t kStartTries = 4;
constexpr float kRiseProbe = 1.0e-4f;

// The line's configuration at the fairlead tension T that continues the
// branch below the configuration FROM: a shot started from FROM's fairlead
// angle, else from the chord (where the line comes to rest on the seabed in
// another place, the angle of the step before may lead to none).  Walking
// down the branch of a table the span shrinks with the tension: a
// configuration spanning more than FROM lies on the other side of a fold of
// the line's tensions, which no table holds, and counts as none; so does one
// whose fairlead does not pull towards the anchor (no span, or a horizontal
// force that is none or pushes), and one that lifts the line above the
// water surface.
bool continued(const Licha1Level& lv, const Found1& from, float t, Found1& f) {
    // One shot at TT from the angle A (IDEFA 1) or the chord: the span X and
    // the fairlead's forces TH, TV; false without a configuration.
    const auto shoot = [&](float tt, int idefa, float& a, float& x, float& th, float& tv) {
        float su = 0.0f, bl = 0.0f, tl = 0.0f;
        int ibtel = 0, st = 0;
        LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode,
                .tnode = g_l1.tnode, .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = x, .ttop = tt, .thtop = th,
                .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl, .idefa = idefa, .atop = a, .ibtel = ibtel,
                .iunit = lv.iscr, .ierr = st});
        return st >= 0;
    };
    for (const int idefa : {1, 0}) {
        float a = from.atop, x = 0.0f, th = 0.0f, tv = 0.0f;
        const bool ok = shoot(t, idefa, a, x, th, tv);
        if (!ok || !(x <= from.x && x > 0.0f && th > 0.0f) || above_surface(g_l1.xnode) > kAboveSurface) continue;
        // The configuration must be found again from its own fairlead angle
        // at its own tension, as its row of the table gives them to the
        // search by distance: at the very end of a branch a shot can hold
        // only from the angle it came from.
        float a2 = std::atan2(th, tv), x2 = 0.0f, th2 = 0.0f, tv2 = 0.0f;
        if (!shoot(std::hypot(th, tv), 1, a2, x2, th2, tv2)) continue;
        f = {t, a, x, idefa, from.atop};
        return true;
    }
    return false;
}

// Whether the span of the configuration F rises with the tension, as the
// rows of a table do: a shot a little lower, continued from it, spans less.
// (Past a turn of the span the tension rises again as the span shrinks; a
// shot there that lands on the near side of the turn spans more, never
// less.)
bool span_rises(const Licha1Level& lv, const Found1& f) {
    float x = 0.0f, tt = f.t * (1.0f - kRiseProbe), th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f,
          a = f.atop;
    int ibtel = 0, st = 0;
    LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode, .tnode = g_l1.tnode,
            .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = x, .ttop = tt, .thtop = th, .tvtop = tv,
            .suslen = su, .botlen = bl, .tlow = tl, .idefa = 1, .atop = a, .ibtel = ibtel, .iunit = lv.iscr,
            .ierr = st});
    return st >= 0 && x < f.x;
}

// The branch of configurations below FROM, walked as said above: the first
// step STEP below it, each further one twice the one before, none below
// FLOOR; where a step finds none, the end lies between the last
// configuration and that tension, and a bisection narrows it.  Where the
// first step finds none the table's start stands within that step of the
// end, and the end is narrowed only when PRECISE (a line that a buoy lifts,
// whose tensions crowd at its slack end).  The configurations found
// on the way (FROM first, tensions descending, the branch's end last).
std::vector<Found1> branch_below(const Licha1Level& lv, const Found1& from, float step, float floor, bool precise) {
    std::vector<Found1> found{from};
    // A floating segment's slack end is an arch that rises towards the
    // surface, its elements curved more and more sharply: the catenary's
    // elements do not follow its configurations there closely, and its
    // table starts where its own search put it (the lowest minimum from
    // which a rising table is found).
    if (has_buoyant_segment(lv.line)) return found;
    float t = std::max(from.t - step, floor);
    if (!(t < from.t)) return found;
    float none = 0.0f;
    for (int k = 0;; ++k) {
        Found1 f;
        if (k >= kMaxWalkSteps) return found;
        if (!continued(lv, found.back(), t, f)) {
            // A lifted line that rests on the seabed in several places can
            // have its configuration missed by a shot at some tensions: a
            // step or two further down is tried before the end is sought
            // above this one.
            bool past = false;
            const float miss = found.back().t - t;
            for (int j = 1; precise && j <= kLookPast && !past; ++j) {
                const float tj = t - static_cast<float>(j) * miss;
                past = tj >= floor && continued(lv, found.back(), tj, f);
            }
            if (!past) {
                none = t;
                break;
            }
        }
        found.push_back(f);
        if (!(f.t > floor)) return found;
        step *= 2.0f;
        t = std::max(f.t - step, floor);
    }
    if (found.size() == 1 && !precise) return found;
    for (int k = 0; k < kMaxWalkSteps && found.back().t - none > kBranchEnd * found.back().t; ++k) {
        const float mid = 0.5f * (found.back().t + none);
        Found1 f;
        if (continued(lv, found.back(), mid, f)) {
            found.push_back(f);
        } else {
            none = mid;
        }
    }
    // The branch ends where the span turns back or the shots find no more:
    // there the span changes by metres with the last digit of the tension,
    // and no distance can be found by its tension.  The table starts a
    // little above, continued from a configuration found above it.  Where
    // the span turns back, that tension has a configuration on either side
    // of the turn, and a shot may land on the far one (shorter spans whose
    // tension rises as the span shrinks): the start must lie where the span
    // rises with the tension, as the table's rows do, so that every
    // distance between its rows lies between their tensions.
    const float start = found.back().t * (1.0f + kStartAbove);
    if (!(start < from.t)) return found;
    while (found.size() > 1 && found.back().t < start) found.pop_back();
    // The configurations at the start continued from those found nearest
    // above it; of those on the side of the table's rows, the longest.
    std::optional<Found1> best;
    std::size_t seed = 0;
    for (std::size_t k = found.size(), tries = 0; k-- > 0 && tries < kStartTries; ++tries) {
        Found1 f;
        if (continued(lv, found[k], start, f) && (!best || f.x > best->x) && span_rises(lv, f)) {
            best = f;
            seed = k;
        }
    }
    if (best) {
        found.resize(seed + 1);
        found.push_back(*best);
        return found;
    }
    // None: the table starts at the last configuration found on that side.
    while (found.size() > 1 && !span_rises(lv, found.back())) found.pop_back();
    return found;
}

// A table's first step from the minimum TMIN to TMAX: the tension of its
// second point less that of its first.
float first_step(const Licha1Level& lv, float tmin, float tmax) {
    const auto n = static_cast<float>(lv.line.npocha - 1);
    return (tmax - tmin) / (n * n);
}

// Whether a line's first row (with the tension TENANC at its anchor) may lie
// above its first configuration by more than a table step even though
// nothing lifts it: the line rests on a slope whose friction cannot hold
// the grounded part, so its anchor still takes some of the pull there and
// the configurations go on down to where it takes none.  The end of its
// branch is sought as closely as a lifted line's.
bool held_by_tension(const LineDefinition& line, float tenanc) {
    if (line.ibotco == 0 || line.anbot == 0.0f || !(tenanc > 0.0f)) return false;
    return line.fric * std::cos(line.anbot) < std::fabs(std::sin(line.anbot));
}

// The output of a table held: LV writing to a scratch unit.
struct Held {
    plat::fio::HeldUnit unit;
    Licha1Level lv;
    explicit Held(const Licha1Level& to) : unit(to.iscr), lv(to) { lv.iscr = unit.unit(); }
};

// The proposal of the minimum tension: the end of the branch of the line's
// configurations below the first one found at TMIN or above it (raised by
// 5 % as a table's start is), where that end lies below TMIN; the branch is
// kept for the table that starts there.  The shots' messages are not
// written.
void propose_branch_end(const Licha1Level& lv, float& tmin, float tmax) {
    Held quiet(lv);
    Found1 from{tmin, 0.0f, 0.0f};
    for (int k = 0;; ++k) {
        if (k > kMaxRaises || !(from.t < tmax)) return;
        float tt = from.t, th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f;
        int ibtel = 0, st = 0;
        LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode,
                .tnode = g_l1.tnode, .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = from.x, .ttop = tt,
                .thtop = th, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl, .idefa = 0, .atop = from.atop,
                .ibtel = ibtel, .iunit = quiet.lv.iscr, .ierr = st});
        if (st >= 0) break;
        from.t *= 1.05f;
    }
    std::vector<Found1> branch = branch_below(quiet.lv, from, first_step(lv, from.t, tmax), 0.0f,
                                              has_lifting_buoy(lv.line));
    if (!(branch.back().t < tmin)) return;
    tmin = branch.back().t;
    g_l1.proposed = std::move(branch);
}

// The table of the level from the minimum tension TMIN (kept in the state
// for the next level) up to TMAX, started at the end of the branch of the
// line's configurations below its first point, never below the minimum the
// user typed: its points follow the branch.  A table from the end proposed
// to the user follows the branch found for the proposal.  Where a table
// from the branch's end does not rise throughout (or fails), the table from
// TMIN stands.  The messages of a table that does not stand are not
// written.  Returns ISTAT.
int tabulate_from_branch_end(const Licha1Level& lv, float& tmin, float tmax, int ierru) {
    if (!g_l1.proposed.empty() && tmin == g_l1.proposed.back().t) {
        Held at(lv);
        const int st = tabulate(at.lv, tmin, tmax, g_l1.proposed);
        if (st >= 0 && ascending(lv)) {
            at.unit.pass_on();
            return st;
        }
    }
    // The table from TMIN as its raises find it.
    Held first(lv);
    const int status = tabulate_level(first.lv, tmin, tmax, ierru == lv.iscr ? first.unit.unit() : ierru);
    if (status < 0) {
        first.unit.pass_on();
        return status;
    }
    std::vector<Found1> branch;
    {
        Held quiet(lv);
        branch = branch_below(quiet.lv, {tmin, g_l1.first_atop, lv.xl[0]}, first_step(lv, tmin, tmax), g_l1.floor,
                              has_lifting_buoy(lv.line) || held_by_tension(lv.line, lv.tenanc[0]));
    }
    if (!(branch.back().t < tmin)) {
        first.unit.pass_on();
        return status;
    }
    // The first table, kept to be put back.
    const std::array<std::span<float>, 8> cols{lv.xl, lv.tens, lv.tx, lv.ty, lv.tz, lv.susp, lv.tenanc, lv.aux};
    std::array<std::vector<float>, 8> kept;
    for (std::size_t c = 0; c < cols.size(); ++c) kept[c].assign(cols[c].begin(), cols[c].end());
    const float atop = g_l1.atop, first_atop = g_l1.first_atop;
    const std::vector<float> above = g_l1.above;
    Held lower(lv);
    const int st = tabulate(lower.lv, branch.back().t, tmax, branch);
    if (st >= 0 && ascending(lv)) {
        lower.unit.pass_on();
        tmin = branch.back().t;
        return st;
    }
    lower.unit.drop();
    for (std::size_t c = 0; c < cols.size(); ++c) std::copy(kept[c].begin(), kept[c].end(), cols[c].begin());
    g_l1.atop = atop;
    g_l1.first_atop = first_atop;
    g_l1.above = above;
    first.unit.pass_on();
    return status;
}

// The distance X of the line's configuration at the fairlead tension T, a
// shot from its own start angle; false when it has none.
bool distance_at(const Licha1Level& lv, float t, float& x) {
    float tt = t, th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f, atop = 0.0f;
    int ibtel = 0, st = 0;
    LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode, .tnode = g_l1.tnode,
            .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = x, .ttop = tt, .thtop = th, .tvtop = tv,
            .suslen = su, .botlen = bl, .tlow = tl, .idefa = 0, .atop = atop, .ibtel = ibtel, .iunit = lv.iscr,
            .ierr = st});
    return st >= 0;
}

// Where the table of a level ends on a seabed rising above the fairlead
// beyond LIMIT: NONE, its top row short of LIMIT; ENDS, at the tension
// TENSION, the highest whose configuration spans less than LIMIT; BEYOND, its
// least tension already spans LIMIT or more (SPAN); UNKNOWN, no shot found
// a configuration.
struct Licha1End {
    enum How { none, ends, beyond, unknown } how = unknown;
    float tension = 0.0f, span = 0.0f;
};

// The end of the table from TMIN to TMAX: shots at the table's own tensions
// find the last one short of LIMIT (by 0.1 %) before the first that reaches
// it (or has no configuration above one that has), and a bisection on the
// tension between the two, each trial a shot, the highest tension short of
// it.
Licha1End table_end(const Licha1Level& lv, float tmin, float tmax, float limit) {
    Licha1End e;
    // The last row stays a little short of the seabed: the fairlead just
    // above it.
    limit *= 0.999f;
    const int n = lv.line.npocha;
    float below = 0.0f, above = 0.0f;
    bool found = false;
    for (int i = 1; i <= n; ++i) {
        const float r = static_cast<float>(i - 1) / static_cast<float>(n - 1);
        const float t = std::min(tmin + (tmax - tmin) * r * r, tmax);
        float x = 0.0f;
        const bool ok = distance_at(lv, t, x);
        if (ok && x < limit) {
            below = t;
            found = true;
            continue;
        }
        if (ok && !found) {
            e.how = Licha1End::beyond;
            e.tension = t;
            e.span = x;
            return e;
        }
        if (found) {
            above = t;
            break;
        }
    }
    if (!found) return e;
    if (above == 0.0f) {
        e.how = Licha1End::none;
        return e;
    }
    for (int it = 0; it < 40 && above - below > 1.0e-4f * above; ++it) {
        const float mid = 0.5f * (below + above);
        float x = 0.0f;
        if (distance_at(lv, mid, x) && x < limit) {
            below = mid;
        } else {
            above = mid;
        }
    }
    e.how = Licha1End::ends;
    e.tension = below;
    return e;
}

}  // namespace

void LICHA1(const LineDefinition& line, float DZFL, float ZVES, std::span<float> XL, std::span<float> TENS,
            std::span<float> TX, std::span<float> TY, std::span<float> TZ, std::span<float> SUSP,
            std::span<float> TENANC, std::span<float> AUX, int IFLAG, std::span<const int> IUNITS,
            frame::DialoguePort& user, int& ISTAT, int level) {
    ISTAT = 0;
    const int iscr = frame::UnitList{IUNITS}.screen();
    const int ierru = frame::UnitList{IUNITS}.message();
    if (line.npocha < 2 ||
        static_cast<std::size_t>(line.npocha) >
            std::min({XL.size(), TENS.size(), TX.size(), TY.size(), TZ.size(), SUSP.size(), TENANC.size(), AUX.size()})) {
        frame::DVKERR("LICHA1", 5, fio::format("(A,I4)", "Wrong number of points of the characteristic:", line.npocha),
                      1, ierru);
        ISTAT = -1;
        return;
    }
    const float depth2 = DZFL + ZVES + line.tpx3;
    if (!fairlead_above_seabed("LICHA1", 6, line, depth2, ierru)) {
        ISTAT = -1;
        return;
    }
    const float limit = seabed_limit(line, depth2);
    if (longer_than_seabed_to_fairlead(line, depth2)) {
        refuse_below_seabed("LICHA1", 8, line, depth2, limit,
                            fio::format("(A,F9.1,A)", "the line,", line_length(line),
                                        " m long, reaches its depth lying on the seabed"),
                            ierru);
        ISTAT = -1;
        return;
    }
    int nelt = 0;
    for (const SegmentDefinition& g : line.segments) nelt += std::max(g.nel, 0);
    const int n1 = nelt + 1;
    g_l1.xnode.allocate(3, n1);
    g_l1.tnode.allocate(n1);
    g_l1.anode.allocate(n1);
    g_l1.botwrk.allocate(n1);
    g_l1.above.assign(static_cast<std::size_t>(line.npocha), 0.0f);
    const Licha1Level lv{.line = line, .iscr = iscr, .depth2 = depth2, .xl = XL, .tens = TENS, .tx = TX, .ty = TY,
                         .tz = TZ, .susp = SUSP, .tenanc = TENANC, .aux = AUX};

    if (IFLAG != -1) {
        g_l1.tmax = line.tmax;
        g_l1.tmin = hanging_weight(line, depth2);
        g_l1.floor = 0.0f;
        g_l1.proposed.clear();
        if (IFLAG == 1) {
            // The minimum proposed to the user must give a table: for a line
            // with a buoyant segment the estimate from the weight may not.
            if (has_buoyant_segment(line)) g_l1.tmin = buoyant_proposal(lv, g_l1.tmin, g_l1.tmax);
            // Where the line's configurations reach below it, the end of
            // their branch.
            propose_branch_end(lv, g_l1.tmin, g_l1.tmax);
            const float proposal = g_l1.tmin;
            // A tension range that a batch run could not give fails the
            // characteristic (interactively a failed question is asked again).
            const auto head = [&]() { fio::write(iscr, "(A/A/A,I3)", "", "", "     Characteristic of line", line.il); };
            if (user.ask_kn("Min. Tension ( kN )", 0.0f, 10000.0f, g_l1.tmin, head) < 0 ||
                user.ask_kn("Max. Tension ( kN )", g_l1.tmin / 1000.0f, 100000.0f, g_l1.tmax, []() {}) < 0) {
                ISTAT = -1;
                return;
            }
            // A minimum typed in place of the proposal is the least the
            // tables start from.
            if (g_l1.tmin != proposal) {
                g_l1.floor = g_l1.tmin;
                g_l1.proposed.clear();
            }
        }
    }
    // A table that may reach the distance from which the fairlead lies
    // below a seabed rising towards it ends short of it, or, starting
    // there, is refused.
    Licha1End end;
    end.how = Licha1End::none;
    if (may_reach(line, depth2, g_l1.tmax, limit)) {
        end = table_end(lv, g_l1.tmin, g_l1.tmax, limit);
        if (end.how == Licha1End::beyond) {
            refuse_below_seabed("LICHA1", 8, line, depth2, limit,
                                fio::format("(A,F9.1,A,F10.2,A)", "the least tension of its table with a configuration,",
                                            end.tension / 1000.0f, " kN, spans", end.span, " m"),
                                ierru);
            ISTAT = -1;
            return;
        }
    }
    ISTAT = tabulate_from_branch_end(lv, g_l1.tmin, end.how == Licha1End::ends ? end.tension : g_l1.tmax, ierru);
    if (ISTAT >= 0 && end.how == Licha1End::ends) {
        const auto last = static_cast<std::size_t>(line.npocha - 1);
        table_ends_at_seabed("LICHA1", 9, line, limit, XL[last], TENS[last], ierru);
    }
    if (ISTAT >= 0) warn_above_surface("LICHA1", 12, line, level, XL, g_l1.above, ierru);
}

namespace {

// The horizontal tension range of LICHA2's table for the line at the level
// ZL: the least tension from the weight of the hanging length at no
// horizontal force, the most from the maximum tension, kept in g_l2; asked
// for when IFLAG is 1.  0, or -1 after a message.
int tension_range(const LineDefinition& line, float ZL, int IFLAG, int iunit, frame::DialoguePort& user) {
    const int nseg = static_cast<int>(line.segments.size());
    auto line_head = [&]() {
        fio::write(iunit, "(A/A/A,I3,A,I3)", "", "", "     Line", line.il, " characteristic number :", line.ic);
    };
    g_l2.tmax = line.tmax;
    float len = 0.0f;
    for (const SegmentDefinition& g : line.segments) len += g.sleng;
    if (len <= 0.0f) {
        line_head();
        frame::error_banner(iunit, frame::Banner::routine_lower, "LICHA2", {.before = 2, .indent = 5});
        fio::write(iunit, "(A)", "     Total line length less or equal to zero");
        return -1;
    }
    // Hanging length H at no horizontal force.  The bottom rises towards
    // the fairlead for a positive bottom angle (as in the cable model and
    // the catenary method): the point of the bottom below the fairlead lies
    // s B higher than the anchor.
    float h = len;
    if (line.ibotco != 0) {
        const float s = std::sin(line.anbot);
        const float b = s > 0.9999f ? 0.0f : (len - ZL) / (1.0f - s);
        if (b < 0.0f) {
            frame::DVKERR("LICHA2", 1,
                          fio::format("(A,F8.0,A,I3,A)", "Length (", len, " m) of line No.", line.il, " is too short"),
                          1, iunit);
            return -1;
        }
        h = std::clamp(ZL - s * b, 0.0f, len);
    }
    float w = 0.0f;
    bool buoys = false;
    for (const SegmentDefinition& g : line.segments) buoys = buoys || g.ibuoy > 0;
    if (buoys) {
        for (const SegmentDefinition& g : line.segments) w += std::min(g.sleng, h) * std::fabs(g.uwiw);
        w /= static_cast<float>(nseg);
    } else {
        float rest = h;
        for (int k = nseg; k >= 1; --k) {
            const SegmentDefinition& g = line.segment(k);
            w += std::min(g.sleng, rest) * g.uwiw;
            rest -= g.sleng;
            if (rest < 0.0f) break;
        }
    }
    // One degree rounded (0.01745) stays: the exact factor would move the
    // table's first point and the printed characteristic with it.
    g_l2.thmin = std::max(10000.0f, w) * 0.01745f;
    g_l2.given = false;
    g_l2.thmax = std::sqrt(std::max(1.0f - (ZL / len) * (ZL / len), 0.0f)) * g_l2.tmax;
    if (IFLAG == 1) {
        // The proposal lies in the question's range: an estimate below 1 kN
        // (a short hanging length, on a bottom rising towards the fairlead)
        // would be refused as it stands.
        g_l2.thmin = std::max(g_l2.thmin, 1000.0f);
        const int st = user.ask_kn("Min. Horizontal Tension (kN)", 1.0f, 10000.0f, g_l2.thmin, line_head);
        if (st < 0 || user.ask_kn("Max. Tension (kN)", g_l2.thmin / 1000.0f, 100000.0f, g_l2.tmax, []() {}) < 0) {
            return -1;
        }
        g_l2.given = st == 0;
    }
    return 0;
}

// The line without its current: the line itself when none acts on it, else
// COPY made so.
const LineDefinition& in_still_water(const LineDefinition& line, LineDefinition& copy) {
    if (line.current.levels() == 0) return line;
    copy = line;
    copy.current = LineCurrent{};
    return copy;
}

// The columns of a finite-element table and what its rows are computed
// for: the line at one level (LEVEL, counted from 1 in the messages).  A
// trial outside the table leaves its row in TRIAL (the seven columns).
struct Licha2Rows {
    const LineDefinition& line;
    float depth2;
    std::span<float> XL, TENS, TX, TY, TZ, SUSP, TENANC, AUX;
    int iunit;
    int level;
    std::array<float, 7>& trial;
};

// The configuration of LICON2 at the horizontal force TH (row u of the
// columns, or the trial row when u is out of range), started (ISTART 1) or
// continued (ISTART 2) from the configuration kept; QUIET leaves the report
// of a failure to the caller.  The status.
int solve_row(const Licha2Rows& r, std::size_t u, float th, int istart, bool quiet = false) {
    std::array<float, 7>& scratch = r.trial;
    const bool row = u < r.XL.size();
    float& xl = row ? r.XL[u] : scratch[0];
    float& te = row ? r.TENS[u] : scratch[1];
    float& tx = row ? r.TX[u] : scratch[2];
    float& ty = row ? r.TY[u] : scratch[3];
    float& tz = row ? r.TZ[u] : scratch[4];
    float& su = row ? r.SUSP[u] : scratch[5];
    float& ta = row ? r.TENANC[u] : scratch[6];
    tx = th;
    float botlen = 0.0f, atop = 0.0f;
    int ibtel = 0, istat = 0;
    LICON2({.line = r.line, .ibcond = 1, .depth2 = r.depth2, .xnode = g_l2.xnode, .tnode = g_l2.tnode,
            .anode = g_l2.anode, .cnode = g_l2.cnode, .xhor = xl, .ttop = te, .thtop = tx, .tytop = ty, .tvtop = tz,
            .suslen = su, .botlen = botlen, .tlow = ta, .istart = istart, .atop = atop, .ibtel = ibtel,
            .iunit = r.iunit, .ierr = istat, .quiet = quiet});
    return istat;
}

// Whether the configuration just solved is one of the line: stretched from
// its anchor towards the fairlead (LICON2_stretched).  A line whose grounded
// part has slid down a bottom rising towards the fairlead past its anchor
// (where no friction holds the slope's share of its weight and the
// fairlead's pull no longer does), or that a current along it pushes
// towards its anchor harder than the fairlead pulls, folds back on itself
// there.  (A stretch that the anchor or friction holds lies straight along
// the seabed in the configuration returned, however little tension it
// carries.)
bool line_configuration() { return LICON2_stretched(g_l2.xnode); }

// Row u (or the trial row) at the horizontal force TH, continued from the
// configuration LICON2 kept, a solution at the force FROM, along the path of
// LICON2_path through configurations of the line only (the solutions before
// the last one in the trial row).  When the path stalls, the row is solved
// as a warm start from the last force reached (FALLBACK; reported by LICON2
// when it fails), else it fails quietly.  The status.
int continue_row(const Licha2Rows& r, std::size_t u, float from, float th, bool fallback) {
    const std::size_t none = r.XL.size();
    const auto solve = [&](float h, bool last) { return solve_row(r, last ? u : none, h, 2, true); };
    if (LICON2_path(from, th, solve, line_configuration) == 0) return 0;
    if (!fallback) return -1;
    return solve_row(r, u, th, 1);
}

void not_computed(const LineDefinition& line, int iunit, int& ISTAT) {
    frame::DVKERR("LICHA2", 5, fio::format("(A,I3,A)", "Characteristic of line ", line.il, " colud not be computed"), 1,
                  iunit);
    ISTAT = -1;
}

// Why LICON2 found no configuration, for the warning that names the point.
std::string failure_reason(Licon2Failure f) {
    switch (f) {
        case Licon2Failure::bottom_transfer:
            return "no equilibrium with the weight on the bottom moved onto its nodes";
        case Licon2Failure::current:
            return "no equilibrium with the current on the line";
        default:
            return "no equilibrium of the line, nor in small load steps";
    }
}

// Row I (and every row below it) not computed: LICON2 found no
// configuration at the horizontal force TH.  The warning names the line, the
// level, the point, the force and the reason; the rows take dummy entries, each 0.9999 times
// the row above, after the pause.  ISTAT 1, or the pause's failure.
void dummy_entries(const Licha2Rows& r, int i, float th, frame::DialoguePort& user, int& ISTAT) {
    const std::string lines[4] = {
        fio::format("(A,I3,A,I2,A,I3,A,F9.1,A)", "Line", r.line.il, ", level", r.level, ": point", i,
                    ", horizontal force", th / 1000.0f, " kN, not found:"),
        failure_reason(LICON2_failure()),
        i == 1 ? std::string("Lowest point of the characteristic could not be computed")
               : fio::format("(A,I2,A)", "Lowest ", i, " points of the characteristic could not be computed"),
        "Dummy entries inserted"};
    frame::DVKERR("LICHA2", 6, lines, 3, r.iunit);
    ISTAT = 1;
    if (const int st = user.pause(); st < 0) ISTAT = st;
    for (int j = i; j >= 1; --j) {
        const auto a = static_cast<std::size_t>(j - 1), b = static_cast<std::size_t>(j);
        r.XL[a] = 0.9999f * r.XL[b];
        r.TENS[a] = 0.9999f * r.TENS[b];
        r.TX[a] = 0.9999f * r.TX[b];
        r.TY[a] = 0.9999f * r.TY[b];
        r.TZ[a] = 0.9999f * r.TZ[b];
        r.SUSP[a] = 0.9999f * r.SUSP[b];
        r.TENANC[a] = 0.9999f * r.TENANC[b];
    }
}

// Row u at the force TH from a configuration NEAR, a solution at a force
// near TH (of an earlier pass over the rows): continued from it, or
// started from it as a row is, else continued from the row above (ABOVE,
// its configuration) as every row is.
int row_from(const Licha2Rows& r, std::size_t u, float th, const Licon2Kept& near, const Licon2Kept& above) {
    for (const int istart : {2, 1}) {
        LICON2_restore(near);
        if (solve_row(r, u, th, istart, true) == 0) return 0;
    }
    LICON2_restore(above);
    return continue_row(r, u, r.TX[u + 1], th, true);
}

// One pass over the rows of the table from the top down.
struct Pass {
    bool ended = false;  // the tabulation ended (ISTAT says how)
    int past = 0;        // 0, or the row whose configuration is not one of the line (none below it computed)
    std::vector<Licon2Kept> kept;  // per row, the configurations LICON2 kept after it
    std::vector<char> grounded;    // per row, whether the line rests on the seabed from its anchor
};

// The rows for horizontal forces from THMIN up to the top point's, from the
// top down, each from the configuration of the row above: started as LICON2
// starts a warm solution, or CONTINUED from it (a pass after the table's
// start was raised).  A row without a configuration ends the pass with
// dummy entries from it down (the top row: no table).
Pass tabulate_rows(const Licha2Rows& r, float thmin, bool continued, frame::DialoguePort& user, int& ISTAT,
                   const std::vector<Licon2Kept>* near = nullptr) {
    const int N = static_cast<int>(r.XL.size());
    const auto top = static_cast<std::size_t>(N - 1);
    Pass p;
    p.kept.resize(static_cast<std::size_t>(N));
    p.grounded.assign(static_cast<std::size_t>(N), 0);
    g_l2.above.assign(static_cast<std::size_t>(N), 0.0f);
    const float dh = (r.TX[top] - thmin) / static_cast<float>(N - 1);
    for (int i = N; i >= 1; --i) {
        const auto u = static_cast<std::size_t>(i - 1);
        const float th = thmin + static_cast<float>((i - 1) * (i - 1)) * dh / static_cast<float>(N - 1);
        if (!continued) ISTAT = solve_row(r, u, th, 1);
        else if (i == N) ISTAT = solve_row(r, u, th, 2);
        else if (near != nullptr && (*near)[u].start.allocated()) ISTAT = row_from(r, u, th, (*near)[u], p.kept[u + 1]);
        else ISTAT = continue_row(r, u, r.TX[u + 1], th, true);
        if (ISTAT == 0) {
            if (!line_configuration()) {
                p.past = i;
                return p;
            }
            r.AUX[u] = g_l2.cnode(1);
            g_l2.above[u] = above_surface(g_l2.xnode);
            p.kept[u] = LICON2_kept();
            p.grounded[u] = LICON2_contact().first > 0.0f ? 1 : 0;
            continue;
        }
        // A model LICON2 could not build ends the table as it reported.
        p.ended = true;
        if (LICON2_failure() == Licon2Failure::model) return p;
        if (i == N) {
            not_computed(r.line, r.iunit, ISTAT);
            return p;
        }
        dummy_entries(r, i, th, user, ISTAT);
        p.ended = ISTAT < 0;
        return p;
    }
    return p;
}

// The lowest row from which the computed rows (above PAST) rise: their
// distances and tensions ascend strictly from it to the top.
int rising_from(const Licha2Rows& r, int past) {
    int k = static_cast<int>(r.XL.size());
    while (k > past + 1) {
        const auto a = static_cast<std::size_t>(k - 2), b = static_cast<std::size_t>(k - 1);
        if (!(r.XL[a] < r.XL[b]) || !(r.TENS[a] < r.TENS[b])) break;
        --k;
    }
    return k;
}

// The first step of the table of the rows R when it starts at the force
// H: its second row lies that much higher.
float first_step(const Licha2Rows& r, float h) {
    const auto n = static_cast<float>(r.XL.size() - 1);
    return (r.TX[r.XL.size() - 1] - h) / (n * n);
}

// Whether the table can start at the force H, continued from the
// configuration kept at the force FROM: the line has a configuration there,
// and one at its first step above with a larger distance and fairlead
// tension.  AT: the configuration at H.
bool table_starts(const Licha2Rows& r, float from, float h, Licon2Kept& at) {
    const std::size_t none = r.XL.size();
    if (continue_row(r, none, from, h, false) != 0 || !line_configuration()) return false;
    at = LICON2_kept();
    const float xl = r.trial[0], te = r.trial[1];
    const bool rises = continue_row(r, none, h, h + first_step(r, h), false) == 0 && line_configuration() &&
                       r.trial[0] > xl && r.trial[1] > te;
    LICON2_restore(at);
    return rises;
}

// How the search for the table's start judges a trial force and how far
// it goes.  TABLE: the table can start there (a configuration of the line
// that rises at its first step), to a quarter of that step, all the table
// needs.  LINE: there is a configuration of the line, to 1 % of the force,
// for a line that nothing lifts, whose grounded part slides down a rising
// bottom below some force; its table then starts there, as its own rows
// are solved, without a word (only its range is shorter).
enum class StartSearch { table, line };

// The lowest horizontal force between LOW (the table cannot start there)
// and HIGH (it can; configurations KEPT) from which the table can start, as
// HOW judges it.  Each trial continues from the configuration of the lowest
// force found so far, the nearest one above it.
float lowest_start(const Licha2Rows& r, float low, float high, Licon2Kept kept, StartSearch how) {
    const std::size_t none = r.XL.size();
    const auto width = [&] { return how == StartSearch::table ? 0.25f * first_step(r, high) : 0.01f * high; };
    for (int it = 1; it <= 40 && high - low > width(); ++it) {
        const float mid = 0.5f * (low + high);
        LICON2_restore(kept);
        Licon2Kept at;
        bool starts = false;
        if (how == StartSearch::table) {
            starts = table_starts(r, high, mid, at);
        } else {
            starts = continue_row(r, none, high, mid, false) == 0 && line_configuration();
            if (starts) at = LICON2_kept();
        }
        if (starts) {
            high = mid;
            kept = at;
        } else {
            low = mid;
        }
    }
    return high;
}

// A buoy or a floating segment that lifts the line.
bool lifted(const LineDefinition& line) { return has_lifting_buoy(line) || has_buoyant_segment(line); }

// The least horizontal force at which the element method still resolves a
// line lying on the seabed: the share of the load that it keeps on an
// element there (1 %) sags the element between its nodes, through the
// seabed, and shortens its chord by (q L / T)^2 / 24 of its length (q the
// load kept per length, L the element's length, T its tension, about the
// horizontal force).  At this force the heaviest element of the line
// shortens by 0.1 %; at a few hundredths of it the grounded line gathers
// into a fraction of its length, and the spans come out far short of any
// the line can have.
float resolved_force(const LineDefinition& line) {
    float heaviest = 0.0f;
    for (const SegmentDefinition& g : line.segments)
        if (g.nel > 0 && g.uwiw > 0.0f) heaviest = std::max(heaviest, g.uwiw * g.sleng / static_cast<float>(g.nel));
    return 0.01f * heaviest / std::sqrt(24.0f * 0.001f);
}

// Where the table of a lifted line starts: the force estimated from the
// hanging weight, THMIN, says nothing of where such a line's configurations
// end, which may lie far below it where a buoy holds the line up (its slack
// end then spans hundreds of metres less).  Down from the table's first
// row at THMIN (configurations FIRST), each solution continued from the
// lowest configuration found so far (or, where that fails, started from it
// as a row is) and kept only where it is one of the line (not folded back
// past its anchor): at once to the least force the elements resolve
// (resolved_force), where the line has a configuration there; else in
// halves, and between the lowest force with a configuration and the first
// below it without in halves, to 1 % of THMIN: the lowest force with one,
// where the branch of configurations ends.  THMIN where the elements
// resolve no force below half of it (nothing worth the search).  AT: the
// configuration at the force returned.  Whether the table rises from there
// is for its rows to tell.
float first_configuration(const Licha2Rows& r, float thmin, const Licon2Kept& first, Licon2Kept& at) {
    const std::size_t none = r.XL.size();
    const float least = resolved_force(r.line);
    if (!(least < 0.5f * thmin)) return thmin;
    at = first;
    const auto reach = [&](float h) {
        LICON2_restore(at);
        int st = solve_row(r, none, h, 2, true);
        if (st != 0) {
            LICON2_restore(at);
            st = solve_row(r, none, h, 1, true);
        }
        if (st != 0 || !line_configuration()) return false;
        at = LICON2_kept();
        return true;
    };
    if (reach(least)) return least;
    const float resolution = 0.01f * thmin;
    float high = thmin, low = 0.0f;
    while (low == 0.0f && 0.5f * high > least) {
        if (reach(0.5f * high)) high *= 0.5f;
        else low = 0.5f * high;
    }
    if (low == 0.0f) low = least;
    while (high - low > resolution) {
        const float mid = 0.5f * (low + high);
        if (reach(mid)) high = mid;
        else low = mid;
    }
    return high;
}

// Whether the rows below a row that rests on the seabed from its anchor
// (GROUNDED) fail as a line's grounded part slides down a bottom rising
// towards the fairlead: below some force the pull no longer holds the
// slope's share of the grounded weight.  Whatever buoys the line carries
// higher up, its table then starts at that force without a word, as for a
// line that nothing lifts.  A buoy that holds the line up off its anchor (no
// grounded stretch there) folds it otherwise, and so may a current along
// the line: a line in a current keeps the warning.
bool slides_down(const LineDefinition& line, bool grounded) {
    return grounded && line.ibotco != 0 && line.anbot > 0.0f && line.current.levels() == 0;
}

// Why the table starts above the least horizontal force of its range.
enum class Raised { no, no_line, not_rising };

// The rows of the table.  Where the lowest rows have no configuration of
// the line, or do not rise (a strong buoy makes the fairlead tension fall
// at first as the horizontal force grows), the table starts higher, at the
// lowest force from which it holds configurations of the line and rises, and
// the listing says so.
void tabulate_table(const Licha2Rows& r, float thmin, const Licon2Kept& top, frame::DialoguePort& user,
                    int& ISTAT) {
    const int N = static_cast<int>(r.XL.size());
    float start = thmin;
    Raised why = Raised::no;
    bool slid = false;  // the first rows failed as the grounded part slid down the bottom
    Pass p = tabulate_rows(r, start, false, user, ISTAT);
    for (int round = 1; !p.ended; ++round) {
        const int from = rising_from(r, p.past);
        if (p.past == 0 && from == 1) break;
        if (p.past == N || (p.past > 0 && round > 5)) {
            not_computed(r.line, r.iunit, ISTAT);
            return;
        }
        // Not rising after these rounds: the store of the table refuses it.
        if (round > 5) break;
        // The table starts between the lowest row from which it rises and
        // the row below, which is not a configuration of the line or does
        // not rise into it.
        why = p.past > 0 && from == p.past + 1 ? Raised::no_line : Raised::not_rising;
        const auto u = static_cast<std::size_t>(from - 1);
        if (round == 1 && why == Raised::no_line && !has_buoyant_segment(r.line) && !has_lifting_buoy(r.line)) {
            start = lowest_start(r, r.TX[u - 1], r.TX[u], p.kept[u], StartSearch::line);
            why = Raised::no;
            LICON2_restore(top);
            p = tabulate_rows(r, start, false, user, ISTAT);
            continue;
        }
        if (round == 1) slid = why == Raised::no_line && slides_down(r.line, p.grounded[u] != 0);
        start = lowest_start(r, r.TX[u - 1], r.TX[u], p.kept[u], StartSearch::table);
        LICON2_restore(top);
        p = tabulate_rows(r, start, true, user, ISTAT);
    }
    // A lifted line whose table holds and rises from THMIN starts at its own
    // first configuration, unless the user gave the least force.  Where the
    // table from there does not hold or rise after all, it is the table from
    // THMIN.
    if (!p.ended && why == Raised::no && lifted(r.line) && !g_l2.given) {
        // The rows of the table from there lie near those from THMIN, the
        // first at the configuration found.
        std::vector<Licon2Kept> near = p.kept;
        const float low = first_configuration(r, start, p.kept[0], near[0]);
        if (low < start) {
            LICON2_restore(top);
            const Pass q = tabulate_rows(r, low, true, user, ISTAT, &near);
            if (q.ended || (q.past == 0 && rising_from(r, 0) == 1)) return;
            LICON2_restore(top);
            p = tabulate_rows(r, start, false, user, ISTAT);
        }
        return;
    }
    // A buoy or floating segment that lifts the line elsewhere does not make
    // a table whose grounded part slid down the bottom worth a word.
    if (p.ended || why == Raised::no || (slid && why == Raised::no_line)) return;
    const std::string lines[2] = {
        fio::format("(A,I3,A,I2,A,F9.1,A)", "Line", r.line.il, ", level", r.level,
                    ": the table starts at the horizontal force", start / 1000.0f, " kN;"),
        why == Raised::no_line ? "below it the line has no configuration stretched from its anchor"
                               : "below it the fairlead tension or the distance does not rise with it"};
    frame::DVKERR("LICHA2", 9, lines, 3, r.iunit);
}

// The top row of LICHA2's table in still water: the line, the fairlead
// depth, the row's columns.
struct Licha2Top {
    const LineDefinition& still;
    float depth2;
    float &xl, &tens, &tx, &ty, &tz, &susp, &tenanc;
    int iunit;
};

// The top point: from the horizontal force in TX, at most 20 solutions,
// each moving the force by the tension still missing to TMAX, until the
// fairlead tension is TMAX to 0.001 %.  The status of the last solution.
int top_point(const Licha2Top& t, float tmax) {
    t.tens = 0.0f;
    float botlen = 0.0f, atop = 0.0f;
    int ibtel = 0, istat = 0;
    for (int it = 1; it <= 20; ++it) {
        LICON2({.line = t.still, .ibcond = 1, .depth2 = t.depth2, .xnode = g_l2.xnode, .tnode = g_l2.tnode,
                .anode = g_l2.anode, .cnode = g_l2.cnode, .xhor = t.xl, .ttop = t.tens, .thtop = t.tx,
                .tytop = t.ty, .tvtop = t.tz, .suslen = t.susp, .botlen = botlen, .tlow = t.tenanc,
                .istart = it == 1 ? 0 : 1, .atop = atop, .ibtel = ibtel, .iunit = t.iunit, .ierr = istat});
        if (istat != 0) return istat;
        t.tx = t.tx + tmax - t.tens;
        if (std::fabs(tmax - t.tens) / tmax <= 0.00001f) break;
    }
    return istat;
}

// Where a table that may reach the distance LIMIT (the fairlead there on a
// seabed rising towards it) ends.
struct Licha2End {
    enum How { none, ends, starts_beyond, not_found } how = none;
    float th = 0.0f;  // the horizontal force at LIMIT
};

// The line solved at the span LIMIT (from a straight start): when its
// fairlead tension there stays below TMAX, the table ends there, its top
// row at the horizontal force found (solved into the top row's columns,
// continued from it), unless that force lies at or below the table's least,
// THMIN; when it exceeds TMAX, the table's top lies short of LIMIT.
Licha2End end_of_table(const Licha2Top& t, float limit, float tmax, float thmin) {
    Licha2End e;
    float x = limit, tt = 0.0f, th = 0.0f, ty = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f, atop = 0.0f,
          botlen = 0.0f;
    int ibtel = 0, istat = 0;
    LICON2({.line = t.still, .ibcond = 2, .depth2 = t.depth2, .xnode = g_l2.xnode, .tnode = g_l2.tnode,
            .anode = g_l2.anode, .cnode = g_l2.cnode, .xhor = x, .ttop = tt, .thtop = th, .tytop = ty, .tvtop = tv,
            .suslen = su, .botlen = bl, .tlow = tl, .istart = 0, .atop = atop, .ibtel = ibtel, .iunit = t.iunit,
            .ierr = istat, .quiet = true});
    if (istat != 0 || !line_configuration()) {
        e.how = Licha2End::not_found;
        return e;
    }
    e.th = th;
    if (tt >= tmax) return e;
    if (th <= thmin) {
        e.how = Licha2End::starts_beyond;
        return e;
    }
    t.tx = th;
    botlen = 0.0f;
    LICON2({.line = t.still, .ibcond = 1, .depth2 = t.depth2, .xnode = g_l2.xnode, .tnode = g_l2.tnode,
            .anode = g_l2.anode, .cnode = g_l2.cnode, .xhor = t.xl, .ttop = t.tens, .thtop = t.tx, .tytop = t.ty,
            .tvtop = t.tz, .suslen = t.susp, .botlen = botlen, .tlow = t.tenanc, .istart = 1, .atop = atop,
            .ibtel = ibtel, .iunit = t.iunit, .ierr = istat, .quiet = true});
    e.how = istat == 0 ? Licha2End::ends : Licha2End::not_found;
    return e;
}

}  // namespace

void LICHA2(const LineDefinition& line, float ZL, std::span<float> XL, std::span<float> TENS, std::span<float> TX,
            std::span<float> TY, std::span<float> TZ, std::span<float> SUSP, std::span<float> TENANC,
            std::span<float> AUX, int IFLAG, frame::DialoguePort& user, int& ISTAT, int level) {
    ISTAT = 0;
    const int iunit = 6;
    const int N = static_cast<int>(XL.size());
    if (N < 2 || static_cast<std::size_t>(N) > std::min({TENS.size(), TX.size(), TY.size(), TZ.size(), SUSP.size(),
                                                           TENANC.size(), AUX.size()})) {
        frame::DVKERR("LICHA2", 7, fio::format("(A,I4)", "Wrong number of points of the characteristic:", N), 1, iunit);
        ISTAT = -1;
        return;
    }
    if (!fairlead_above_seabed("LICHA2", 8, line, line.x3ganc - ZL, iunit)) {
        ISTAT = -1;
        return;
    }
    const float limit = seabed_limit(line, line.x3ganc - ZL);
    if (longer_than_seabed_to_fairlead(line, line.x3ganc - ZL)) {
        refuse_below_seabed("LICHA2", 10, line, line.x3ganc - ZL, limit,
                            fio::format("(A,F9.1,A)", "the line,", line_length(line),
                                        " m long, reaches its depth lying on the seabed"),
                            iunit);
        ISTAT = -1;
        return;
    }
    int nelt = 0;
    for (const SegmentDefinition& g : line.segments) nelt += std::max(g.nel, 0);
    const int n1 = nelt + 1;
    g_l2.xnode.allocate(3, n1);
    g_l2.tnode.allocate(n1);
    g_l2.anode.allocate(n1);
    g_l2.cnode.allocate(n1);
    if (IFLAG != -1 && tension_range(line, ZL, IFLAG, iunit, user) < 0) {
        ISTAT = -1;
        return;
    }
    const float thmin = g_l2.thmin, tmaxv = g_l2.tmax;
    if (!(thmin < g_l2.thmax)) {
        const std::string lines[2] = {
            "Estimated minimum horizontal line force larger than specified max horizontal force",
            "THMIN = " + gfmt(thmin / 1000.0f) + "kN,     THMAX = " + gfmt(g_l2.thmax / 1000.0f) + "kN"};
        frame::DVKERR("LICHA2", 4, lines, 1, iunit);
        ISTAT = -1;
        return;
    }
    user.show(0, 0, "   DORVAK finite elements computation - WAIT ... ");
    const float depth2 = line.x3ganc - ZL;
    // The span at the largest tension is found in still water.
    LineDefinition copy;
    const LineDefinition& still = in_still_water(line, copy);
    const auto top = static_cast<std::size_t>(N - 1);
    const Licha2Top at{still, depth2, XL[top], TENS[top], TX[top], TY[top], TZ[top], SUSP[top], TENANC[top], iunit};
    // A line whose table may reach the distance from which its fairlead
    // lies below a seabed rising towards it: its configuration there, as
    // far as the table can go.
    Licha2End end;
    if (may_reach(line, depth2, tmaxv, limit)) {
        end = end_of_table(at, 0.999f * limit, tmaxv, thmin);
        if (end.how == Licha2End::starts_beyond) {
            refuse_below_seabed("LICHA2", 10, line, depth2, limit,
                                fio::format("(A,F9.1,A)", "there its horizontal force is only", end.th / 1000.0f,
                                            " kN, the least of its table or less"),
                                iunit);
            ISTAT = -1;
            return;
        }
    }
    if (end.how != Licha2End::ends) {
        TX[top] = g_l2.thmax;
        ISTAT = top_point(at, tmaxv);
        if (ISTAT < 0) return;
        if (ISTAT == 0 && end.how == Licha2End::not_found && XL[top] >= limit) {
            refuse_below_seabed("LICHA2", 10, line, depth2, limit,
                                "the element method finds no configuration of the line up to it", iunit);
            ISTAT = -1;
            return;
        }
    }
    if (ISTAT > 0) {
        frame::DVKERR("LICHA2", 5,
                      fio::format("(A,I3,A)", "Characteristic of line ", line.il, " colud not be computed"), 1, iunit);
        ISTAT = -1;
        return;
    }
    // The rows from the top point down, each started from the configuration
    // of the row above.  On a bottom that rises towards the fairlead the
    // line's grounded part needs a horizontal force at least as large as the
    // slope's share of its weight to stay stretched from the anchor: below
    // that the model has no configuration of the line (it slides down the
    // bottom plane and folds back).  A current along the line towards the
    // anchor does the same where it pushes harder than the fairlead pulls.
    // The table then starts at the lowest horizontal force that still gives
    // one.
    const Licon2Kept top_start = LICON2_kept();
    std::array<float, 7> trial{};
    const Licha2Rows rows{line, depth2, XL, TENS, TX, TY, TZ, SUSP, TENANC, AUX, iunit, level, trial};
    tabulate_table(rows, thmin, top_start, user, ISTAT);
    if (end.how == Licha2End::ends && ISTAT >= 0) table_ends_at_seabed("LICHA2", 11, line, limit, XL[top], TENS[top], iunit);
    if (ISTAT >= 0) warn_above_surface("LICHA2", 12, line, level, XL, g_l2.above, iunit);
}

}  // namespace linestatics
