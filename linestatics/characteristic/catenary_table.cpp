// The catenary characteristic of one level (LICHA1): its rows, each the
// line's configuration at a fairlead tension, and where a table ends at a
// seabed rising above the fairlead.  Where the table starts is sought in
// catenary_start.cpp.
#include "linestatics/characteristic/catenary_table.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/table_rows.hpp"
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
// node arrays (IBTEL its touch-down element), for its row: TY, the tension
// T (in the plane) made the whole tension, and how TY was come by.  None
// without current.
FairleadShare across_plane(const Licha1Level& lv, int ibtel, float& t, float& ty) {
    ty = 0.0f;
    if (lv.line.current.levels() < 1) return {};
    float ftot = 0.0f, fy = 0.0f;
    FairleadShare how;
    CURFONO(plat::fm::water_density_f, lv.line, ibtel, g_l1.xnode, ftot, fy, lv.iscr, how);
    CURANG(fy, t, lv.iscr);
    t = std::sqrt(t * t + fy * fy);
    ty = fy;
    return how;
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
        g_l1.shares[u] = across_plane(lv, ibtel, lv.tens[u], lv.ty[u]);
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
// The table keeps the rows of its grid of tensions and, for a line that a
// buoy or a floating segment lifts, holds rows put between rows of the grid
// that lie far apart in distance (table_rows.hpp).  Each row put in is
// found along the branch between its two rows: LICON1 by distance, followed
// down from the upper row.

// The row of LV's configuration that LICON1 finds from R: at its distance
// (IBCOND 2, along the branch ALONG where given) or at its tension (IBCOND
// 1, shot from the fairlead angle ATOP); marked placed, and left as R (not
// placed) where LICON1 finds none.
Row solved_row(const Licha1Level& lv, Row r, int ibcond, float atop, const BranchBracket* along) {
    float bl = 0.0f;
    int ibtel = 0, st = 0;
    LICON1({.line = lv.line, .ibcond = ibcond, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode,
            .tnode = g_l1.tnode, .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = r.xl, .ttop = r.tens,
            .thtop = r.tx, .tvtop = r.tz, .suslen = r.susp, .botlen = bl, .tlow = r.tenanc,
            .idefa = ibcond == 1 ? 1 : 0, .atop = atop, .ibtel = ibtel, .iunit = lv.iscr, .ierr = st,
            .between = along});
    if (st < 0) return r;
    r.aux = g_l1.botwrk(1);
    r.above = above_surface(g_l1.xnode);
    r.placed = true;
    r.fl = r.tens;
    r.share = across_plane(lv, ibtel, r.tens, r.ty);
    return r;
}

// The configuration of the branch between the rows LOWER and UPPER at the
// distance X, to XTOL: its row, none where the branch holds none.
// LOWER_AS_FOUND: LOWER is a row found so without a fold (BranchBracket);
// FOLDED: the row's configuration is a slack stretch folded to X.  Where
// the branch followed down from UPPER finds nothing (in a current, a first
// row whose anchor the line lifts, and the slack chain laid out at one
// tension above it, left 1,500 m between a table's first two rows), the
// line is sought by distance as its line data are, and taken where it lies
// between the two rows in distance, tension and tension in the line's plane
// (ANYWHERE: a row put between far rows, or one sought where the look-up
// may miss and the branch holds none; else a row sought to measure the
// look-up's miss keeps to the branch).
std::optional<Row> row_between(const Licha1Level& lv, const Row& lower, const Row& upper, float x, float xtol,
                               bool lower_as_found, bool anywhere, bool& folded) {
    const auto point = [](const Row& r) { return BranchPoint{r.in_plane(), std::atan2(r.tx, r.tz), r.xl}; };
    const BranchBracket between{point(lower), point(upper), xtol, lower_as_found};
    const auto solve = [&](const BranchBracket* along) -> std::optional<Row> {
        Row at;
        at.xl = x;
        const Row r = solved_row(lv, at, 2, 0.0f, along);
        if (!(r.placed && r.xl > lower.xl && r.xl < upper.xl)) return std::nullopt;
        folded = LICON1_folded();
        return r;
    };
    folded = false;
    if (std::optional<Row> r = solve(&between); r || !anywhere) return r;
    const std::optional<Row> r = solve(nullptr);
    if (!r || !lies_between(lower, *r, upper)) return std::nullopt;
    return r;
}

// The configuration of LV at the fairlead tension T between the rows LOWER
// and UPPER (RowAtTension): one shot from the fairlead angle between
// theirs, as far along as T lies between their tensions.
std::optional<Row> row_at_tension(const Licha1Level& lv, const Row& lower, const Row& upper, float t) {
    const float al = std::atan2(lower.tx, lower.tz), au = std::atan2(upper.tx, upper.tz);
    Row at;
    at.tens = t;
    const Row r = solved_row(lv, at, 1, al + (au - al) * (t - lower.tens) / (upper.tens - lower.tens), nullptr);
    if (!(r.placed && lies_between(lower, r, upper))) return std::nullopt;
    return r;
}

// The rows of the table of LV: the grid's NPOCHA rows, with rows put
// between far rows for a line that something lifts (table_rows.hpp).  WANT:
// the number of rows the table must hold (0: as many as it needs, up to
// ROOM).  Returns the number of rows held: NPOCHA where the table stands as
// its grid.
int spread_rows(const Licha1Level& lv, int want, int room, int level, int ierru) {
    const int n = lv.line.npocha;
    const bool lifts = lifted(lv.line);
    if (want == n && !lifts) return n;
    const TableColumns columns{lv.xl, lv.tens, lv.tx, lv.ty, lv.tz, lv.susp, lv.tenanc, lv.aux};
    const std::vector<Row> grid = grid_rows(columns, static_cast<std::size_t>(n), g_l1.above, &g_l1.shares);
    // The rows put in that the search along the branch found laid out
    // (their distance and tension): a search from such a row does not shoot
    // it again to see whether its slack stretch folds (each shot at a lifted
    // line's slack end, resting on the seabed in several places, is dear).
    // A row of the grid is shot again: shot from its own fairlead angle, a
    // row at a fold's tension may come back laid the other way.
    std::vector<std::pair<float, float>> as_found;
    // The searches write to a held unit, which is dropped: a configuration
    // sought to measure the look-up's miss, or put in and left out again
    // where the rows ran out, is none of the table's, and says nothing (a
    // line in a strong current across it wrote the warning of a current
    // force turned out of its plane for every one).  The rows put in say it
    // afterwards, as the rows of the grid do.
    plat::fio::HeldUnit held(lv.iscr);
    Licha1Level quiet = lv;
    quiet.iscr = held.unit();
    // The branch is followed by distance: every row lies at its distance to
    // XTOL, whatever slack the caller allows.
    const auto between = [&quiet, &as_found](const Row& lower, const Row& upper, float x, float xtol, float,
                                              bool far) {
        const bool known = lower.placed && std::find(as_found.begin(), as_found.end(),
                                                     std::pair{lower.xl, lower.tens}) != as_found.end();
        bool folded = false;
        std::optional<Row> r = row_between(quiet, lower, upper, x, xtol, known, far, folded);
        if (r && !folded) as_found.emplace_back(r->xl, r->tens);
        return r;
    };
    std::vector<ReadsWorse> worse;
    const std::vector<float> joints = joints_from_fairlead(lv.line);
    const std::optional<std::vector<Row>> rows =
        placed_rows(grid, lifts, between, want, room, lv.iscr, {}, &worse, false, {joints, true, {}, plain(lv.line)},
                    [&quiet](const Row& lower, const Row& upper, float t) {
                        return row_at_tension(quiet, lower, upper, t);
                    });
    held.drop();
    if (!rows) return n;
    if (lv.line.current.levels() > 0)
        for (const Row& r : *rows)
            if (r.placed) CURANG(r.ty, r.fl, lv.iscr);
    put_rows(*rows, columns, g_l1.above, &g_l1.shares);
    warn_reads_worse("LICHA1", 13, 14, lv.line, level, static_cast<int>(rows->size()), worse, ierru);
    return static_cast<int>(rows->size());
}

}  // namespace

void LICHA1(const LineDefinition& line, float DZFL, float ZVES, std::span<float> XL, std::span<float> TENS,
            std::span<float> TX, std::span<float> TY, std::span<float> TZ, std::span<float> SUSP,
            std::span<float> TENANC, std::span<float> AUX, int IFLAG, std::span<const int> IUNITS,
            frame::DialoguePort& user, int& ISTAT, int level, int* NROWS) {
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
    g_l1.shares.assign(static_cast<std::size_t>(line.npocha), FairleadShare{});
    g_l1.walked.clear();
    g_l1.chord_shots.clear();
    const Licha1Level lv{.line = line, .iscr = iscr, .depth2 = depth2, .xl = XL, .tens = TENS, .tx = TX, .ty = TY,
                         .tz = TZ, .susp = SUSP, .tenanc = TENANC, .aux = AUX};

    if (IFLAG == -1) g_l1.least = LeastTension::level_before;
    if (IFLAG != -1) {
        g_l1.tmax = line.tmax;
        g_l1.tmin = hanging_weight(line, depth2);
        g_l1.floor = 0.0f;
        g_l1.proposed.clear();
        g_l1.least = LeastTension::estimated;
        if (IFLAG == 1) {
            const float weight = g_l1.tmin;
            // The minimum proposed to the user must give a table: for a line
            // with a buoyant segment the estimate from the weight may not.
            if (has_buoyant_segment(line)) g_l1.tmin = buoyant_proposal(lv, g_l1.tmin, g_l1.tmax);
            // Where the line's configurations reach below it, the end of
            // their branch.
            propose_branch_end(lv, g_l1.tmin, g_l1.tmax);
            const float proposal = g_l1.tmin;
            // A tension range that a batch run could not give fails the
            // characteristic (interactively a failed question is asked again).
            // The estimate from the line's weight knows nothing of the
            // current's drag, which can raise where the table starts: a line
            // in a current is told so before the question.
            const auto head = [&]() {
                fio::write(iscr, "(A/A/A,I3)", "", "", "     Characteristic of line", line.il);
                if (proposal == weight && in_current(line))
                    fio::write(iscr, "(A/A)", "     The minimum proposed comes from the line's weight alone: in the",
                               "     current its table may start above it (a warning then names the start).");
            };
            if (user.ask_kn("Min. Tension ( kN )", 0.0f, 10000.0f, g_l1.tmin, head) < 0 ||
                user.ask_kn("Max. Tension ( kN )", g_l1.tmin / 1000.0f, 100000.0f, g_l1.tmax, []() {}) < 0) {
                ISTAT = -1;
                return;
            }
            g_l1.least = proposal == weight ? LeastTension::proposed : LeastTension::proposed_start;
            // A minimum typed in place of the proposal is the least the
            // tables start from.
            if (g_l1.tmin != proposal) {
                g_l1.floor = g_l1.tmin;
                g_l1.proposed.clear();
                g_l1.least = LeastTension::typed;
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
        warn_current_start("LICHA1", 10, line, level, XL[0], TENS[0], asked, g_l1.least, ierru);
    // The rows the table may hold: as many as the caller asks, else as many
    // as it needs where the caller's columns leave room (the system's
    // initialisation gives it room for the store's 40).
    const int room = static_cast<int>(
        std::min({XL.size(), TENS.size(), TX.size(), TY.size(), TZ.size(), SUSP.size(), TENANC.size(), AUX.size()}));
    const int want = NROWS == nullptr ? line.npocha : std::clamp(*NROWS, 0, room);
    int rows = line.npocha;
    if (ISTAT >= 0) rows = spread_rows(lv, want, std::max(room, line.npocha), level, ierru);
    if (NROWS != nullptr) *NROWS = rows;
    const auto held = static_cast<std::size_t>(rows);
    if (ISTAT >= 0 && end.how == Licha1End::ends)
        table_ends_at_seabed("LICHA1", 9, line, limit, XL[held - 1], TENS[held - 1], ierru);
    if (ISTAT >= 0) warn_above_surface("LICHA1", 12, line, level, XL.first(held), g_l1.above, ierru);
    if (ISTAT >= 0)
        warn_fairlead_share("CURFONO", 1, line, level, XL.first(held), TENS.first(held), TY.first(held), g_l1.shares,
                            ierru);
}

}  // namespace linestatics
