// The catenary characteristic of one level (LICHA1): its rows, each the
// line's configuration at a fairlead tension, and where a table ends at a
// seabed rising above the fairlead.  Where the table starts is sought in
// catenary_start.cpp.
#include "linestatics/characteristic/catenary_table.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "model/run.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics {

namespace table {

Licha1State g_l1;
namespace {
const bool g_l1_kept = model::keep_for_run(g_l1);
}  // namespace

void shot_from_chord(const Licha1Level& lv, float& ttop, float& x, float& th, float& tv, float& su, float& bl,
                     float& tl, float& atop, int& ibtel, int& st) {
    const float t = ttop;
    const auto copy = [](auto& to, const auto& from) { std::copy(from.data(), from.data() + from.size(), to.data()); };
    for (const Licha1State::ChordShot& c : g_l1.chord_shots) {
        if (c.t != t || c.depth2 != lv.depth2) continue;
        st = c.status;
        if (st < 0) return;
        ttop = c.ttop, x = c.x, th = c.th, tv = c.tv, su = c.su, bl = c.bl, tl = c.tl, atop = c.atop;
        ibtel = c.ibtel;
        copy(g_l1.xnode, c.xnode), copy(g_l1.tnode, c.tnode), copy(g_l1.anode, c.anode);
        copy(g_l1.botwrk, c.botwrk);
        return;
    }
    LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode, .tnode = g_l1.tnode,
            .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = x, .ttop = ttop, .thtop = th, .tvtop = tv,
            .suslen = su, .botlen = bl, .tlow = tl, .idefa = 0, .atop = atop, .ibtel = ibtel, .iunit = lv.iscr,
            .ierr = st});
    // (A shot that finds a configuration, or none for lack of tension, says
    // nothing.)
    if (st != 0 && st > -10) return;
    Licha1State::ChordShot c;
    c.t = t;
    c.depth2 = lv.depth2;
    c.status = st;
    if (st == 0) {
        c.ttop = ttop, c.x = x, c.th = th, c.tv = tv, c.su = su, c.bl = bl, c.tl = tl, c.atop = atop;
        c.ibtel = ibtel;
        const auto keep = [](std::vector<float>& to, const auto& from) { to.assign(from.data(), from.data() + from.size()); };
        keep(c.xnode, g_l1.xnode), keep(c.tnode, g_l1.tnode), keep(c.anode, g_l1.anode), keep(c.botwrk, g_l1.botwrk);
    }
    g_l1.chord_shots.push_back(std::move(c));
}

// The configuration of BRANCH (tensions descending) nearest above the
// tension T, where T lies inside the branch; none otherwise.
const Found1* above(std::span<const Found1> branch, float t) {
    if (branch.empty() || t > branch.front().t || t < branch.back().t) return nullptr;
    const Found1* a = &branch.front();
    for (const Found1& f : branch)
        if (f.t >= t) a = &f;
    return a;
}

namespace {
// The current's force across the line's plane on the configuration in the
// node arrays (IBTEL its touch-down element), for its row: TY, and the
// tension T (in the plane) made the whole tension.  None without current.
void across_plane(const Licha1Level& lv, int ibtel, float& t, float& ty) {
    ty = 0.0f;
    if (lv.line.current.levels() < 1) return;
    float ftot = 0.0f, fy = 0.0f;
    CURFONO(plat::fm::water_density_f, lv.line, ibtel, g_l1.xnode, ftot, fy, lv.iscr);
    CURANG(fy, t, lv.iscr);
    t = std::sqrt(t * t + fy * fy);
    ty = fy;
}
}  // namespace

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
int tabulate(const Licha1Level& lv, float tmin, float tmax, std::span<const Found1> branch) {
    int st = 0;
    for (int i = 1; i <= lv.line.npocha; ++i) {
        const auto u = static_cast<std::size_t>(i - 1);
        const float r = static_cast<float>(i - 1) / static_cast<float>(lv.line.npocha - 1);
        const float t = std::min(tmin + (tmax - tmin) * r * r, tmax);
        float botlen = 0.0f;
        int ibtel = 0;
        int unit = lv.iscr;
        const auto shoot = [&](int idefa, float atop) {
            lv.tens[u] = t;
            g_l1.atop = atop;
            LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode,
                    .tnode = g_l1.tnode, .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = lv.xl[u],
                    .ttop = lv.tens[u], .thtop = lv.tx[u], .tvtop = lv.tz[u], .suslen = lv.susp[u], .botlen = botlen,
                    .tlow = lv.tenanc[u], .idefa = idefa, .atop = g_l1.atop, .ibtel = ibtel, .iunit = unit,
                    .ierr = st});
            // Along a branch a configuration whose fairlead does not pull
            // towards the anchor is none of the table's.
            if (!branch.empty() && st >= 0 && !(lv.xl[u] > 0.0f && lv.tx[u] > 0.0f)) st = -12;
        };
        if (branch.empty() && i == 1) {
            // The first point from the chord.
            lv.tens[u] = t;
            shot_from_chord(lv, lv.tens[u], lv.xl[u], lv.tx[u], lv.tz[u], lv.susp[u], botlen, lv.tenanc[u], g_l1.atop, ibtel,
                            st);
        } else if (branch.empty()) {
            shoot(1, g_l1.atop);
        } else {
            // A point at a configuration of the branch is its shot again,
            // one between two from the configuration above it.  Where that
            // shot misses the point (as a shot can where the line rests on
            // the seabed in several places): from the point before, then
            // from the chord.  The messages of a shot that a later one
            // mends are not written.
            const float before = g_l1.atop;
            const Found1* a = above(branch, t);
            plat::fio::HeldUnit tries(lv.iscr);
            unit = tries.unit();
            if (a == nullptr) {
                shoot(1, before);
            } else if (a->t == t) {
                shoot(a->idefa, a->start);
            } else {
                shoot(1, a->atop);
            }
            if (st < 0 && i > 1) {
                tries.drop();
                shoot(1, before);
            }
            if (st < 0) {
                tries.drop();
                shoot(0, before);
            }
            tries.pass_on();
            unit = lv.iscr;
        }
        lv.aux[u] = g_l1.botwrk(1);
        if (st < 0) return st;
        if (i == 1) {
            g_l1.first_atop = g_l1.atop;
            g_l1.first_margin = slack_margin(lv.line, g_l1.tnode, ibtel, lv.tenanc[u]);
        }
        g_l1.above[u] = above_surface(g_l1.xnode);
        across_plane(lv, ibtel, lv.tens[u], lv.ty[u]);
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

}  // namespace table

namespace {

using namespace table;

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

// ------------------------------------------------ rows between far rows
//
// The rows of a table are spaced in tension (quadratically, crowding at the
// slack end).  A line that a buoy or a floating segment lifts can span
// hundreds of metres more for a small rise of its tension, so two
// neighbouring rows may lie far apart in distance, and the table says
// nothing of the spans between.  Where two neighbouring rows lie further
// apart than a quarter of the table's distances (the span from its first
// row to its last), rows are put between them until no two there lie
// further apart than two grid steps of the table's distances, 2 / (NPOCHA
// - 1) of them.  Each row put between two rows of the grid is found along
// the branch between them (LICON1 by distance, followed down from the upper
// row), at distances spread evenly over the gap; for each such row a row of
// the grid is taken out where the rows lie closest, so that the table keeps
// its number of points.  A row is taken out where the two rows that become
// neighbours are nearest, measured in the larger of their share of the
// table's distances and of its grid of tensions (the square root of the
// tension's share of the table's range, in which the grid's steps are
// even), and never where they would lie further apart than 2 / (NPOCHA - 1)
// of the distances.
// Where the branch's spans jump at one tension (the line's stretch at the
// anchor lying slack on a flat seabed, laid one way below and the other way
// above), every span between is a layout of that slack stretch at the same
// tension: such rows carry that tension, each raised over the row before it
// by the least step its number takes, so that the table's tensions ascend.

// One row of a table: its columns, how far its line lies above the water
// surface, and whether it was put between two rows of the grid.
struct Row {
    float xl = 0.0f, tens = 0.0f, tx = 0.0f, ty = 0.0f, tz = 0.0f, susp = 0.0f, tenanc = 0.0f, aux = 0.0f;
    float above = 0.0f;
    bool placed = false;
    // The configuration in the line's plane: tension and fairlead angle.
    BranchPoint point() const { return {std::hypot(tx, tz), std::atan2(tx, tz), xl}; }
};

// The configuration of the branch between the rows LOWER and UPPER at the
// distance X, to XTOL: its row, none where the branch holds none.
std::optional<Row> row_between(const Licha1Level& lv, const Row& lower, const Row& upper, float x, float xtol) {
    const BranchBracket between{lower.point(), upper.point(), xtol};
    Row r;
    r.xl = x;
    float bl = 0.0f, atop = 0.0f;
    int ibtel = 0, st = 0;
    LICON1({.line = lv.line, .ibcond = 2, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode, .tnode = g_l1.tnode,
            .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = r.xl, .ttop = r.tens, .thtop = r.tx, .tvtop = r.tz,
            .suslen = r.susp, .botlen = bl, .tlow = r.tenanc, .idefa = 0, .atop = atop, .ibtel = ibtel,
            .iunit = lv.iscr, .ierr = st, .between = &between});
    if (st < 0 || !(r.xl > lower.xl && r.xl < upper.xl)) return std::nullopt;
    r.aux = g_l1.botwrk(1);
    r.above = above_surface(g_l1.xnode);
    r.placed = true;
    across_plane(lv, ibtel, r.tens, r.ty);
    return r;
}

// The position along the grid of tensions of the tension T of a table from
// T1 to TN (0 to 1, the grid's steps even).
float grid_position(float t, float t1, float tn) { return std::sqrt(std::max(t - t1, 0.0f) / (tn - t1)); }

// The interior row of the grid whose going makes its neighbours the nearest
// (the measure above), among those whose neighbours would lie no further
// apart than LIMIT; none when there is none.
std::optional<std::size_t> row_to_take(const std::vector<Row>& rows, float limit) {
    const float span = rows.back().xl - rows.front().xl, t1 = rows.front().tens, tn = rows.back().tens;
    std::optional<std::size_t> best;
    float best_measure = 0.0f, best_gap = 0.0f;
    for (std::size_t k = 1; k + 1 < rows.size(); ++k) {
        if (rows[k].placed) continue;
        const float gap = rows[k + 1].xl - rows[k - 1].xl;
        if (gap > limit) continue;
        const float measure = std::max(gap / span, grid_position(rows[k + 1].tens, t1, tn) -
                                                       grid_position(rows[k - 1].tens, t1, tn));
        if (!best || measure < best_measure || (measure == best_measure && gap < best_gap)) {
            best = k;
            best_measure = measure;
            best_gap = gap;
        }
    }
    return best;
}

// Rows of a fold at one tension made to ascend: a row whose tension (or
// tension in the line's plane) is not above the row's before it by a hair
// (a millionth) takes the least step above it.
void ascend_fold(std::vector<Row>& rows) {
    for (std::size_t k = 1; k < rows.size(); ++k) {
        Row& r = rows[k];
        const Row& p = rows[k - 1];
        if (!r.placed && !p.placed) continue;
        if (r.tens > p.tens && std::hypot(r.tx, r.tz) > std::hypot(p.tx, p.tz)) continue;
        if (p.tens - r.tens > 1.0e-6f * p.tens) continue;
        r.tens = std::nextafter(std::max(r.tens, p.tens), std::numeric_limits<float>::infinity());
        for (int guard = 0; guard < 8 && !(std::hypot(r.tx, r.tz) > std::hypot(p.tx, p.tz)); ++guard)
            r.tz = std::nextafter(std::max(r.tz, p.tz), std::numeric_limits<float>::infinity());
    }
}

// The table of LV with rows between rows of the grid that lie further apart
// than a quarter of its distances, for a line that something lifts.  The
// table stands as it was where no row is found between, or where the rows
// would not ascend.
void spread_rows(const Licha1Level& lv) {
    if (!lifted(lv.line)) return;
    const auto n = static_cast<std::size_t>(lv.line.npocha);
    if (n < 3) return;
    std::vector<Row> rows(n);
    for (std::size_t u = 0; u < n; ++u)
        rows[u] = {lv.xl[u], lv.tens[u], lv.tx[u], lv.ty[u], lv.tz[u], lv.susp[u], lv.tenanc[u], lv.aux[u],
                   g_l1.above[u], false};
    const float span = rows.back().xl - rows.front().xl;
    if (!(span > 0.0f)) return;
    const float jump = 0.25f * span, limit = 2.0f * span / static_cast<float>(n - 1);
    // The distances sought are spread at most 0.8 of LIMIT apart, and met
    // as the search by distance meets one (the same table with and without
    // a current across the line then has the same rows).
    const float step = 0.8f * limit, xtol = std::min(0.01f, 0.1f * limit);
    std::vector<Row> spread;
    spread.push_back(rows.front());
    for (std::size_t u = 1; u < n; ++u) {
        const Row& upper = rows[u];
        const float gap = upper.xl - rows[u - 1].xl;
        if (gap > jump) {
            const int more = static_cast<int>(std::ceil(gap / step)) - 1;
            for (int k = 1; k <= more; ++k) {
                const float x = rows[u - 1].xl + gap * static_cast<float>(k) / static_cast<float>(more + 1);
                if (!(x > spread.back().xl + xtol)) continue;
                const std::optional<Row> r = row_between(lv, spread.back(), upper, x, xtol);
                if (!r) break;
                spread.push_back(*r);
            }
        }
        spread.push_back(upper);
    }
    if (spread.size() == n) return;
    // As many rows of the grid out as were put in.
    while (spread.size() > n) {
        const std::optional<std::size_t> k = row_to_take(spread, limit);
        if (!k) return;
        spread.erase(spread.begin() + static_cast<std::ptrdiff_t>(*k));
    }
    ascend_fold(spread);
    for (std::size_t k = 1; k < n; ++k)
        if (!(spread[k].xl > spread[k - 1].xl && spread[k].tens > spread[k - 1].tens &&
              spread[k].point().t > spread[k - 1].point().t))
            return;
    for (std::size_t u = 0; u < n; ++u) {
        const Row& r = spread[u];
        lv.xl[u] = r.xl;
        lv.tens[u] = r.tens;
        lv.tx[u] = r.tx;
        lv.ty[u] = r.ty;
        lv.tz[u] = r.tz;
        lv.susp[u] = r.susp;
        lv.tenanc[u] = r.tenanc;
        lv.aux[u] = r.aux;
        g_l1.above[u] = r.above;
    }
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
    g_l1.walked.clear();
    g_l1.chord_shots.clear();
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
    const float asked = g_l1.tmin;
    ISTAT = tabulate_from_branch_end(lv, g_l1.tmin, end.how == Licha1End::ends ? end.tension : g_l1.tmax, ierru);
    if (ISTAT >= 0 && g_l1.tmin > asked && in_current(line))
        warn_current_start("LICHA1", 10, line, level, XL[0], TENS[0], asked, ierru);
    if (ISTAT >= 0) spread_rows(lv);
    if (ISTAT >= 0 && end.how == Licha1End::ends) {
        const auto last = static_cast<std::size_t>(line.npocha - 1);
        table_ends_at_seabed("LICHA1", 9, line, limit, XL[last], TENS[last], ierru);
    }
    if (ISTAT >= 0) warn_above_surface("LICHA1", 12, line, level, XL, g_l1.above, ierru);
}

}  // namespace linestatics
