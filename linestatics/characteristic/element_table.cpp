// The finite-element characteristic of one level (LICHA2): its tension
// range, its top row, its rows from the top down, each continued from the
// row above, and where a table ends at a seabed rising above the fairlead.
// Where the table starts is sought in element_start.cpp.
#include "linestatics/characteristic/element_table.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/table_rows.hpp"
#include "model/run.hpp"
#include "platform/fio.hpp"
#include "platform/roots.hpp"

namespace linestatics {

namespace table {

Licha2State g_l2;
namespace {
const bool g_l2_kept = model::keep_for_run(g_l2);
}  // namespace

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

// The configuration of LICON2 at the horizontal force TH (row u of the
// columns, or the trial row when u is out of range), started (ISTART 1) or
// continued (ISTART 2) from the configuration kept; QUIET leaves the report
// of a failure to the caller; QUICK_ONLY gives up where the quick bottom
// load transfer fails.  The status.
int solve_row(const Licha2Rows& r, std::size_t u, float th, int istart, bool quiet, bool quick_only) {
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
            .iunit = r.iunit, .ierr = istat, .quiet = quiet, .quick_only = quick_only});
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
bool line_configuration(const LineDefinition& line) {
    if (!LICON2_on_line(line, g_l2.xnode)) return false;
    g_l2.slid = g_l2.slid || LICON2_contact().slides;
    return true;
}

// Row u (or the trial row) at the horizontal force TH, continued from the
// configuration LICON2 kept, a solution at the force FROM, along the path of
// LICON2_path through configurations of the line only (the solutions before
// the last one in the trial row), its steps no shorter than FINEST (0: a
// 256th of the way).  When the path stalls, the row is solved as a warm
// start from the last force reached (FALLBACK; reported by LICON2 when it
// fails), else it fails quietly.  The status.
int continue_row(const Licha2Rows& r, std::size_t u, float from, float th, bool fallback, float finest) {
    const std::size_t none = r.XL.size();
    const auto solve = [&](float h, bool last) { return solve_row(r, last ? u : none, h, 2, true); };
    if (LICON2_path(from, th, solve, [&] { return line_configuration(r.line); }, nullptr, finest) == 0) return 0;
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
// configuration at the horizontal force TH, for the reason WHY.  The warning
// names the line, the level, the point, the force and the reason; the rows
// take dummy entries, each 0.9999 times the row above, after the pause.
// ISTAT 1, or the pause's failure.
void dummy_entries(const Licha2Rows& r, int i, float th, Licon2Failure why, frame::DialoguePort& user, int& ISTAT) {
    const std::string lines[4] = {
        fio::format("(A,I3,A,I2,A,I3,A,F9.1,A)", "Line", r.line.il, ", level", r.level, ": point", i,
                    ", horizontal force", th / 1000.0f, " kN, not found:"),
        failure_reason(why),
        i == 1 ? std::string("Lowest point of the characteristic could not be computed")
               : fio::format("(A,I2,A)", "Lowest ", i, " points of the characteristic could not be computed"),
        "Dummy entries inserted"};
    frame::DVKERR("LICHA2", 6, lines, 3, r.iunit);
    ISTAT = 1;
    g_l2.dummies = i;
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

float lowest_reached(const Licha2Rows& r, float low, float high, const Licon2Kept& kept, Licon2Kept& at) {
    const std::size_t none = r.XL.size();
    LICON2_restore(kept);
    const auto solve = [&](float h, bool) {
        const int st = solve_row(r, none, h, 2, true);
        return st == 0 && !line_configuration(r.line) ? 1 : st;
    };
    float reached = high;
    // A quarter of the first step of the table from HIGH.
    const auto n = static_cast<float>(r.XL.size() - 1);
    const float step = (r.TX[r.XL.size() - 1] - high) / (n * n);
    if (LICON2_path(high, low, solve, [] { return true; }, &reached, 0.25f * step) == 0) reached = low;
    at = LICON2_kept();
    return reached;
}

// Row u (below the top) of a pass that leaves a row without a configuration
// to its caller, started from the row above (its configuration ABOVE) as
// every row is, but first with the quick bottom load transfer only.  Where
// that fails and solutions continued from the row above stop between the
// two rows, the row is taken to have none that the rows above lead to,
// without the stepwise transfer (each of its failures runs through every
// load increment, seconds on a long line): the caller starts the table
// where those solutions end (P.reached, P.reached_at).  Where they reach
// the row, or take no step below the row above, the row is solved as every
// row is.  The status.
int deferred_row(const Licha2Rows& r, std::size_t u, float th, Pass& p) {
    const Licon2Kept& above = p.kept[u + 1];
    const int quick = solve_row(r, u, th, 1, true, true);
    if (quick == 0 || LICON2_failure() == Licon2Failure::model) return quick;
    const Licon2Failure why = LICON2_failure();
    Licon2Kept at;
    const float reached = lowest_reached(r, th, r.TX[u + 1], above, at);
    if (reached > th && reached < r.TX[u + 1]) {
        p.reached = reached;
        p.reached_at = at;
        p.failed_why = why;
        return quick;
    }
    LICON2_restore(above);
    return solve_row(r, u, th, 1);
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

// The rows for horizontal forces from THMIN up to the top point's, from the
// top down, each from the configuration of the row above: started as LICON2
// starts a warm solution, or CONTINUED from it (a pass after the table's
// start was raised).  A row without a configuration ends the pass with
// dummy entries from it down (the top row: no table), or, where the caller
// DEFERs them (it may start the table above that row), with the row in
// Pass::failed.
Pass tabulate_rows(const Licha2Rows& r, float thmin, bool continued, frame::DialoguePort& user, int& ISTAT,
                   const std::vector<Licon2Kept>* near, Defer defer) {
    const int N = static_cast<int>(r.XL.size());
    const auto top = static_cast<std::size_t>(N - 1);
    Pass p;
    p.kept.resize(static_cast<std::size_t>(N));
    p.grounded.assign(static_cast<std::size_t>(N), 0);
    g_l2.above.assign(static_cast<std::size_t>(N), 0.0f);
    g_l2.kept.assign(static_cast<std::size_t>(N), Licha2State::RowKept{});
    const float dh = (r.TX[top] - thmin) / static_cast<float>(N - 1);
    for (int i = N; i >= 1; --i) {
        const auto u = static_cast<std::size_t>(i - 1);
        const float th = thmin + static_cast<float>((i - 1) * (i - 1)) * dh / static_cast<float>(N - 1);
        if (!continued && defer == Defer::searched && i < N) ISTAT = deferred_row(r, u, th, p);
        else if (!continued) ISTAT = solve_row(r, u, th, 1);
        else if (i == N) ISTAT = solve_row(r, u, th, 2);
        else if (near != nullptr && (*near)[u].start.allocated()) ISTAT = row_from(r, u, th, (*near)[u], p.kept[u + 1]);
        else ISTAT = continue_row(r, u, r.TX[u + 1], th, true);
        if (ISTAT == 0) {
            if (!line_configuration(r.line)) {
                p.past = i;
                return p;
            }
            r.AUX[u] = g_l2.cnode(1);
            g_l2.above[u] = above_surface(g_l2.xnode);
            p.kept[u] = LICON2_kept();
            g_l2.kept[u] = {r.TX[u], r.XL[u], p.kept[u]};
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
        if (defer != Defer::none) {
            p.ended = false;
            p.failed = i;
            p.failed_at = th;
            if (!p.reached_at.start.allocated()) p.failed_why = LICON2_failure();
            ISTAT = 0;
            return p;
        }
        dummy_entries(r, i, th, LICON2_failure(), user, ISTAT);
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

}  // namespace table

namespace {

using namespace table;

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
    if (istat != 0 || !line_configuration(t.still)) {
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


// ------------------------------------------------ rows between far rows
//
// The table keeps the rows of its grid of horizontal forces and, for a line
// that a buoy or a floating segment lifts, holds rows put between rows of
// the grid that lie far apart in distance (table_rows.hpp).  Each row put in
// is a configuration of the line between its two rows, found on the force:
// the regula falsi on the force whose span is the distance sought, each
// trial continued from the configuration found nearest to it in force (the
// rows' own, as their pass left them, and those found since); where a trial
// stalls, the line at the distance sought, solved from the configuration
// found nearest to it in distance.

class RowsBetween {
public:
    explicit RowsBetween(const Licha2Rows& r) : r_(r) {
        for (const Licha2State::RowKept& k : g_l2.kept)
            if (k.kept.final.allocated()) known_.push_back({k.tx, k.xl, std::nullopt, k.kept});
    }

    // The configuration between the rows LOWER and UPPER near the distance
    // X: within SLACK of it where the search on the force finds it, at it
    // where it is found by distance; none where neither
    // row's configuration is known or the line has none between them that
    // the search meets.
    std::optional<Row> operator()(const Row& lower, const Row& upper, float x, float slack) {
        if (!(is_known(lower) || is_known(upper))) return std::nullopt;
        // Once the path on the force has failed below a row, the distance
        // is taken up to that row: the path fails there again, at a cost.
        // Once it has failed in the table and the line was found by
        // distance, a row between other rows is sought by distance first
        // too: the path that stalls under a current below one row of the
        // grid mostly stalls below the next (each failure takes a tenth of
        // a second or more), while the search by distance from the row
        // below costs a few solutions.
        // (A search by distance that found nothing is not made again from
        // the same configurations: AT_DISTANCE_FAILED holds how many were
        // known then.)
        bool distance_tried = false;
        std::optional<std::size_t> at_distance_failed;
        if (upper.xl == by_distance_below_ || by_distance_first_) {
            if (std::optional<Row> row = at_distance(lower, upper, x)) return by_distance(upper, row);
            if (upper.xl == by_distance_below_) return std::nullopt;
            distance_tried = true;
            at_distance_failed = known_.size();
        }
        // The first trial that the path does not reach turns to the line at
        // the distance X (where the path does not follow the line between
        // the rows: a current turns the slack line, or lays it folded on its
        // seabed), in place of the trials that would close in on the span
        // from the side the path reaches; where that finds no configuration
        // between the rows, the regula falsi goes on as it would have.
        std::optional<Row> found;
        const plat::roots::Function miss = [&](float h) {
            const float span = span_at(h);
            if (!std::isnan(span) || distance_tried) return span - x;
            distance_tried = true;
            found = at_distance(lower, upper, x);
            if (!found) at_distance_failed = known_.size();
            return found ? 0.0f : span;
        };
        const float ftol = slack;
        float p = 0.0f;
        if (plat::roots::close_bracket(miss, lower.tx, lower.xl - x, upper.tx, upper.xl - x, ftol,
                                       1.0e-6f * upper.tx, p)) {
            if (found) return by_distance(upper, found);
            for (auto it = known_.rbegin(); it != known_.rend(); ++it) {
                if (it->h != p || !it->row) continue;
                if (lies_between(lower, *it->row, upper)) return it->row;
                break;
            }
        }
        // Where the regula falsi fails, the line at the distance X itself,
        // from the configuration found nearest to it in distance (unless
        // that search has failed from the configurations known now: it
        // would start from the same and fail again, some 30 ms a solution
        // under a current).
        if (at_distance_failed == known_.size()) return by_distance(upper, std::nullopt);
        return by_distance(upper, at_distance(lower, upper, x));
    }

    // The line at the span X by distance continued from the configuration
    // of the row FROM (RowFrom), whatever configuration that leads to: none
    // where FROM's is not known, or the solution fails or is none of the
    // line.  What it finds is kept apart from the configurations the rows
    // are sought from, so that it changes none of them.  Solved as the line
    // data solve it in still water (solved as a trial of the table's
    // search, the optimum fixture's chain continued from below its jump
    // landed above it); under a current as such a trial, whose load is
    // taken up at once (as the line data solve it, the weak buoy's line on
    // +5 degrees under a turning current took 0.65 s more).
    std::optional<Row> continued(const Row& from, float x) {
        const Known* start = nullptr;
        for (const std::vector<Known>* list : {&known_, &continued_})
            for (const Known& k : *list)
                if (k.x == from.xl && (!k.row || k.row->tens == from.tens)) start = &k;
        if (start == nullptr) return std::nullopt;
        // (It measures only: LICON2 and the last solution's nodes are left
        // as they were.)
        const Licon2Untouched untouched;
        const auto xnode = g_l2.xnode;
        const auto tnode = g_l2.tnode;
        const auto anode = g_l2.anode;
        const auto cnode = g_l2.cnode;
        const std::array<float, 7> trial = r_.trial;
        std::optional<Row> row = solved_at_distance(*start, x, r_.line.current.levels() > 0);
        if (row) continued_.push_back({row->tx, row->xl, row, LICON2_kept()});
        g_l2.xnode = xnode;
        g_l2.tnode = tnode;
        g_l2.anode = anode;
        g_l2.cnode = cnode;
        r_.trial = trial;
        return row;
    }

private:
    // A configuration of the line found: its horizontal force and span, its
    // row (none for a row of the table), and what LICON2 kept after it.
    struct Known {
        float h = 0.0f, x = 0.0f;
        std::optional<Row> row;
        Licon2Kept kept;
    };

    // The configuration at the span X by distance (LICON2 quiet, and alone:
    // no search of its own), started from the configuration found nearest
    // to X in distance; none unless it is one of the line between LOWER and
    // UPPER.
    std::optional<Row> at_distance(const Row& lower, const Row& upper, float x) {
        // From the nearest found below X, else from the nearest above it.
        const Known* below = nullptr;
        const Known* above = nullptr;
        for (const Known& k : known_) {
            if (k.x <= x && (below == nullptr || k.x > below->x)) below = &k;
            if (k.x > x && (above == nullptr || k.x < above->x)) above = &k;
        }
        for (const Known* from : {below, above}) {
            if (from == nullptr) continue;
            if (std::optional<Row> row = solve_at_distance(*from, lower, upper, x)) return row;
        }
        return std::nullopt;
    }
    std::optional<Row> solve_at_distance(const Known& from, const Row& lower, const Row& upper, float x) {
        std::optional<Row> row = solved_at_distance(from, x);
        if (!row || !lies_between(lower, *row, upper)) return std::nullopt;
        known_.push_back({row->tx, row->xl, row, LICON2_kept()});
        return row;
    }
    // The configuration at the span X by distance continued from FROM's
    // (ALONE: as a trial of the table's search, else as the line data solve
    // it); none where the solution fails or is none of the line.
    std::optional<Row> solved_at_distance(const Known& from, float x, bool alone = true) {
        LICON2_restore(from.kept);
        std::array<float, 7>& v = r_.trial;
        v = {};
        v[0] = x;
        float botlen = 0.0f, atop = 0.0f;
        int ibtel = 0, istat = 0;
        LICON2({.line = r_.line, .ibcond = 2, .depth2 = r_.depth2, .xnode = g_l2.xnode, .tnode = g_l2.tnode,
                .anode = g_l2.anode, .cnode = g_l2.cnode, .xhor = v[0], .ttop = v[1], .thtop = v[2], .tytop = v[3],
                .tvtop = v[4], .suslen = v[5], .botlen = botlen, .tlow = v[6], .istart = 1, .atop = atop,
                .ibtel = ibtel, .iunit = r_.iunit, .ierr = istat, .quiet = true, .alone = alone});
        if (istat != 0 || !(v[2] > 0.0f) || !line_configuration(r_.line)) return std::nullopt;
        return Row{v[0], v[1], v[2], v[3], v[4], v[5], v[6], g_l2.cnode(1), above_surface(g_l2.xnode), true, {}};
    }

    // ROW, found by distance below UPPER after the path on the force failed:
    // the rows up to UPPER are sought by distance only, and those of later
    // gaps by distance first.
    std::optional<Row> by_distance(const Row& upper, std::optional<Row> row) {
        by_distance_below_ = upper.xl;
        if (row) by_distance_first_ = true;
        return row;
    }

    bool is_known(const Row& row) const {
        return std::any_of(known_.begin(), known_.end(), [&](const Known& k) { return k.x == row.xl; });
    }

    // The span at the force H, continued from the configuration found
    // nearest to H in force in one step; NaN where that solution fails or
    // is none of the line.  (Each trial of the runs checked that the path
    // on the force reached, it reached in one step.  Where the first step
    // failed, the shorter ones never reached the trial's force either: the
    // path stalled after 9 to 19 solutions, each up to a fifth of a second
    // under a current, before the row was found by distance all the same.)
    float span_at(float h) {
        const Known* near = nullptr;
        for (const Known& k : known_)
            if (near == nullptr || std::fabs(k.h - h) < std::fabs(near->h - h)) near = &k;
        constexpr float none = std::numeric_limits<float>::quiet_NaN();
        if (near == nullptr) return none;
        LICON2_restore(near->kept);
        const std::size_t trial = r_.XL.size();
        if (continue_row(r_, trial, near->h, h, false, std::fabs(h - near->h)) != 0 ||
            !line_configuration(r_.line) || !(r_.trial[2] > 0.0f))
            return none;
        const std::array<float, 7>& v = r_.trial;
        Row row{v[0], v[1], v[2], v[3], v[4], v[5], v[6], g_l2.cnode(1), above_surface(g_l2.xnode), true, {}};
        known_.push_back({h, v[0], row, LICON2_kept()});
        return v[0];
    }

    const Licha2Rows& r_;
    std::vector<Known> known_;
    std::vector<Known> continued_;     // the configurations continued() found
    float by_distance_below_ = -1.0f;  // the distance of the row below which the path on the force failed
    bool by_distance_first_ = false;   // whether a row was found by distance after the path failed
};

// The rows of the table whose grid's N rows its pass left in R's columns
// (ALL: the same columns with the caller's room), with rows put between far
// rows for a line that something lifts (table_rows.hpp).  WANT: the number of
// rows the table must hold (0: as many as it needs, up to ROOM).  Returns the
// number of rows held: N where the table stands as its grid.
int spread_rows(const Licha2Rows& r, const Licha2Rows& all, int want, int room) {
    const int n = static_cast<int>(r.XL.size());
    const bool lifts = lifted(r.line);
    if (want == n && !lifts) return n;
    const std::vector<Row> grid =
        grid_rows({r.XL, r.TENS, r.TX, r.TY, r.TZ, r.SUSP, r.TENANC, r.AUX}, static_cast<std::size_t>(n), g_l2.above);
    RowsBetween between(r);
    const RowBetween find = [&between](const Row& lower, const Row& upper, float x, float, float slack, bool) {
        return between(lower, upper, x, slack);
    };
    // A first row found by distance below the one from the estimate
    // (first_row_by_distance) leaves the far rows and the spacing of the
    // rows put between them as the estimate's first row gave them: measured
    // from the lower one, they would widen by the slack end's stretch of
    // almost one tension, and the knee above it, where the tension turns up,
    // would lose its rows.
    std::optional<float> from;
    if (g_l2.first_by_distance > 0.0f) from = g_l2.first_by_distance;
    std::vector<ReadsWorse> worse;
    // Its line kinks where a node lifts off the seabed, as well as where a
    // segment's end does.
    const std::vector<float> joints = joints_from_fairlead(r.line);
    const std::vector<float> nodes = nodes_from_fairlead(r.line);
    const RowFrom from_row = [&between](const Row& row, float x) { return between.continued(row, x); };
    const std::optional<std::vector<Row>> rows = placed_rows(grid, lifts, find, want, room, r.iunit, from, &worse,
                                                             true, {joints, false, nodes, plain(r.line)}, {}, from_row);
    if (!rows) return n;
    put_rows(*rows, {all.XL, all.TENS, all.TX, all.TY, all.TZ, all.SUSP, all.TENANC, all.AUX}, g_l2.above);
    warn_reads_worse("LICHA2", 13, 15, r.line, r.level, static_cast<int>(rows->size()), worse, r.iunit);
    return static_cast<int>(rows->size());
}

}  // namespace

void LICHA2(const LineDefinition& line, float ZL, std::span<float> XL, std::span<float> TENS, std::span<float> TX,
            std::span<float> TY, std::span<float> TZ, std::span<float> SUSP, std::span<float> TENANC,
            std::span<float> AUX, int IFLAG, frame::DialoguePort& user, int& ISTAT, int level, int* NROWS) {
    ISTAT = 0;
    g_l2.folded = 0.0f;
    g_l2.first_by_distance = 0.0f;
    g_l2.slid = false;
    g_l2.dummies = 0;
    const int iunit = 6;
    // The rows of the grid: the columns' extent, or where the caller takes
    // the number of rows held (NROWS), the characteristic's npocha, the
    // columns' extent being the room for the rows put between them.
    const int room = static_cast<int>(
        std::min({XL.size(), TENS.size(), TX.size(), TY.size(), TZ.size(), SUSP.size(), TENANC.size(), AUX.size()}));
    const int N = NROWS == nullptr ? static_cast<int>(XL.size()) : line.npocha;
    if (N < 2 || N > room) {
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
    const auto n = static_cast<std::size_t>(N);
    const Licha2Rows rows{line,         depth2,          XL.first(n), TENS.first(n), TX.first(n), TY.first(n),
                          TZ.first(n),  SUSP.first(n),   TENANC.first(n), AUX.first(n), iunit,     level,
                          trial};
    tabulate_table(rows, thmin, top_start, user, ISTAT);
    // The rows the table holds: as many as the caller asks, else as many as
    // it needs where the caller's columns leave room (the system's
    // initialisation gives it room for the store's 40).  A table with dummy
    // entries keeps them, with rows put in only above them.
    const int want = NROWS == nullptr ? N : std::clamp(*NROWS, 0, room);
    int held = N;
    if (ISTAT == 0) {
        const Licha2Rows all{line, depth2, XL, TENS, TX, TY, TZ, SUSP, TENANC, AUX, iunit, level, trial};
        held = spread_rows(rows, all, want, room);
    } else if (ISTAT == 1 && want == 0 && N - g_l2.dummies >= 3) {
        // A table whose lowest rows took dummy entries: the rows above them
        // are configurations of the line, and rows go between them where
        // the look-up misses it as in any table (a floating rope's line had
        // its tension rise from 29 to 42 kN over the 16 m between its lowest
        // two such rows, and the look-up there missed it by 14 %).  The
        // dummy entries stay as they are, below them.
        const auto d = static_cast<std::size_t>(g_l2.dummies);
        const auto cut = [d](std::span<float> c, std::size_t n) { return c.subspan(d, n - d); };
        const Licha2Rows above{line, depth2, cut(XL, n), cut(TENS, n), cut(TX, n), cut(TY, n), cut(TZ, n),
                               cut(SUSP, n), cut(TENANC, n), cut(AUX, n), iunit, level, trial};
        const auto r = static_cast<std::size_t>(room);
        const Licha2Rows all{line, depth2, cut(XL, r), cut(TENS, r), cut(TX, r), cut(TY, r), cut(TZ, r),
                             cut(SUSP, r), cut(TENANC, r), cut(AUX, r), iunit, level, trial};
        const std::vector<float> dummy_above(g_l2.above.begin(), g_l2.above.begin() + static_cast<std::ptrdiff_t>(d));
        g_l2.above.erase(g_l2.above.begin(), g_l2.above.begin() + static_cast<std::ptrdiff_t>(d));
        held = g_l2.dummies + spread_rows(above, all, 0, room - g_l2.dummies);
        g_l2.above.insert(g_l2.above.begin(), dummy_above.begin(), dummy_above.end());
    }
    if (NROWS != nullptr) *NROWS = held;
    const auto last = static_cast<std::size_t>(held - 1);
    if (end.how == Licha2End::ends && ISTAT >= 0)
        table_ends_at_seabed("LICHA2", 11, line, limit, XL[last], TENS[last], iunit);
    if (ISTAT >= 0) warn_above_surface("LICHA2", 12, line, level, XL.first(last + 1), g_l2.above, iunit);
    if (ISTAT >= 0 && g_l2.slid) {
        const std::string lines[2] = {
            fio::format("(A,I3,A,I2,A)", "Line", line.il, ", level", level,
                        ": the current drags the line lying on the seabed across it;"),
            "its drag there is more than the seabed's friction holds"};
        frame::DVKERR("LICHA2", 14, lines, 3, iunit);
    }
}

float LICHA2_folded() { return g_l2.folded; }

}  // namespace linestatics
