// Where a finite-element table starts: above rows that hold no
// configuration of the line or do not rise, and for a line that a buoy or a
// floating segment lifts, at its own first configuration below the force
// estimated from its hanging weight.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "linestatics/characteristic/element_table.hpp"
#include "platform/fio.hpp"
#include "platform/roots.hpp"

namespace linestatics::table {

namespace {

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
    if (continue_row(r, none, from, h, false) != 0 || !line_configuration(r.line)) return false;
    at = LICON2_kept();
    const float xl = r.trial[0], te = r.trial[1];
    const bool rises = continue_row(r, none, h, h + first_step(r, h), false) == 0 && line_configuration(r.line) &&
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
            starts = continue_row(r, none, high, mid, false) == 0 && line_configuration(r.line);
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

// The least horizontal force at which the element method still resolves a
// line lying on the seabed: the share of the load that it keeps on an
// element there (1 %) sags the element between its nodes, through the
// seabed, and shortens its chord by (q L / T)^2 / 24 of its length (q the
// load kept per length, L the element's length, T its tension, about the
// horizontal force).  At this force the heaviest element of the line
// shortens by 0.1 %; at a few hundredths of it the grounded line gathers
// into a fraction of its length, and the spans come out far short of any
// the line can have.
// SHORTENING: the share of its length by which the heaviest element's chord
// shortens at the force returned.
float resolved_force(const LineDefinition& line, float shortening = 0.001f) {
    float heaviest = 0.0f;
    for (const SegmentDefinition& g : line.segments)
        if (g.nel > 0 && g.uwiw > 0.0f) heaviest = std::max(heaviest, g.uwiw * g.sleng / static_cast<float>(g.nel));
    return 0.01f * heaviest / std::sqrt(24.0f * shortening);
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
        if (st != 0 || !line_configuration(r.line)) return false;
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

// A configuration of the line found below the rows of its table: its row
// of the table, the friction excess at its anchor, how far it lies above
// the water surface, and what LICON2 kept.
struct Found {
    std::array<float, 7> row{};  // XL, TENS, TX, TY, TZ, SUSP, TENANC
    float aux = 0.0f, above = 0.0f;
    Licon2Kept kept;
};

// The configuration just solved into the trial row, where it is one of the
// line that the fairlead pulls.
bool found_now(const Licha2Rows& r, Found& at) {
    if (!(r.trial[2] > 0.0f) || !line_configuration(r.line)) return false;
    at.row = r.trial;
    at.aux = g_l2.cnode(1);
    at.above = above_surface(g_l2.xnode);
    at.kept = LICON2_kept();
    return true;
}

// A trial of the search below the rows: the line from the configuration
// FROM, quiet, in force mode (IBCOND 1) at the horizontal force VALUE,
// solved as a row is (the current added to the line solved in still water,
// with every retry: the search on the force with trials that give up early
// started a buoy's line under a turning current 17 m above its lowest row
// found so), or in distance mode (2) at the span VALUE, from FROM stretched
// to it (the current in the solution from its start).  A trial in distance
// mode, and every trial for a line that the current may lay folded on its
// seabed (whose configurations below the rows the search by distance finds,
// where the force's solutions fold it), is alone: LICON2 gives up at its
// first load increment that does not converge, without a retry or a search
// of its own; so is a trial on the force that the caller marks ALONE.
// Whether it found a configuration of the line, into AT; one that the
// current folds back past the anchor is noted (g_l2.folded), unless the
// seabed's friction holds the line against the current (LICON2_held): a
// configuration that is none of such a line's is the solution's, not the
// current's.
bool trial(const Licha2Rows& r, const Found& from, int ibcond, float value, Found& at, bool alone = false,
           int istart = 1) {
    LICON2_restore(from.kept);
    std::array<float, 7>& v = r.trial;
    v = {};
    v[ibcond == 1 ? 2 : 0] = value;
    float botlen = 0.0f, atop = 0.0f;
    int ibtel = 0, istat = 0;
    LICON2({.line = r.line, .ibcond = ibcond, .depth2 = r.depth2, .xnode = g_l2.xnode, .tnode = g_l2.tnode,
            .anode = g_l2.anode, .cnode = g_l2.cnode, .xhor = v[0], .ttop = v[1], .thtop = v[2], .tytop = v[3],
            .tvtop = v[4], .suslen = v[5], .botlen = botlen, .tlow = v[6], .istart = istart, .atop = atop,
            .ibtel = ibtel, .iunit = r.iunit, .ierr = istat, .quiet = true,
            .alone = alone || ibcond == 2 || LICON2_may_fold(r.line)});
    if (istat == 0 && r.trial[2] > 0.0f && r.line.current.levels() > 0 && !LICON2_held(r.line) &&
        !line_configuration(r.line))
        g_l2.folded = std::max(g_l2.folded, r.trial[0]);
    return istat == 0 && found_now(r, at);
}
bool at_force(const Licha2Rows& r, const Found& from, float h, Found& at, bool alone = false) {
    return trial(r, from, 1, h, at, alone);
}
bool at_distance(const Licha2Rows& r, const Found& from, float x, Found& at) { return trial(r, from, 2, x, at); }
bool at_distance_straight(const Licha2Rows& r, const Found& from, float x, Found& at) {
    return trial(r, from, 2, x, at, true, 0);
}

// Whether A lies below B in distance and fairlead tension.
bool below(const Found& a, const Found& b) { return a.row[0] < b.row[0] && a.row[1] < b.row[1]; }

constexpr int kDistanceFailures = 4;  // distance solutions that may fail in the search below a row

// Configurations of the line found by distance below the lowest of FOUND
// (descending in distance), each from the one found before it and lower in
// distance and fairlead tension, appended to FOUND: its distance less a
// twentieth of SPAN, the step doubled after each configuration, until one is
// not found; then in halves, to a hundredth of SPAN, at most
// kDistanceFailures failing.  A configuration whose horizontal force lies
// below LEAST counts as none; so, where STRETCHED, does one whose stretch
// lying on the seabed from the anchor spans more than kLicon2Gathered less than
// its length (LICON2_grounded_shortfall).  Under a current, where the
// solution from the configuration before fails, the line is solved at that
// distance from its straight start as well, as the line data start it: the
// solution stretched from a slack configuration with the current on it
// gives up where the one from the straight start finds the line (a lifted
// line on a seabed rising 2 degrees, friction 1, in 0.8 m/s along the line
// towards the fairlead started at 660.13 m and 240.5 kN, where the line data
// find it 20 m lower at 238.3 kN; now at 633.55 m and 237.7 kN).
void by_distance_below(const Licha2Rows& r, float span, std::vector<Found>& found, float least = 0.0f,
                       bool stretched = false) {
    const float finest = 0.01f * span;
    float step = 0.05f * span, bad = 0.0f;
    int failures = 0;
    while (failures < kDistanceFailures && step >= finest && found.back().row[0] - step > bad) {
        Found at;
        const float x = found.back().row[0] - step;
        const auto take = [&] {
            return below(at, found.back()) && !(at.row[2] < least) &&
                   !(stretched && LICON2_grounded_shortfall(r.line, g_l2.xnode) > kLicon2Gathered);
        };
        if ((at_distance(r, found.back(), x, at) && take()) ||
            (r.line.current.levels() > 0 && at_distance_straight(r, found.back(), x, at) && take())) {
            found.push_back(at);
            if (bad == 0.0f) step *= 2.0f;
            else step = 0.5f * (found.back().row[0] - bad);
        } else {
            ++failures;
            bad = found.back().row[0] - step;
            step *= 0.5f;
        }
    }
}

// Configurations for rows 1 to U + 1 of the table of a line that a current
// acts on, whose rows rise from row U + 1 up (KEPT: its configuration) and
// whose rows below do not (LOW: the force of row U, which is none of the
// line's or was not found): row U + 1's and those found below it, each
// lower in distance and fairlead tension than the one above it, and while
// fewer than U + 1, more between them and row U + 2.  Below the rows the
// current turns the slack line: folds it on the seabed where nothing holds
// it there (LICON2_may_fold), or its solution from the row above fails.
// - On the force, each solution started from the lowest configuration found
//   so far: in halves between LOW and the lowest force with one, to a quarter
//   of the table's first step.  Solved in full until one trial's solution
//   fails (in full, trials above a row that failed find configurations that
//   solutions giving up early miss); after it, each gives up at its first
//   load increment that does not converge: the next trials, nearer the
//   lowest configuration found, had failed in full as well, each through
//   every load increment and retry (a third of a second on a line of a
//   12-line run under current).
// - Then by distance, from the lowest found: its distance less a twentieth
//   of row U + 1's, the step doubled after each configuration, until one is
//   not found; then in halves, to a hundredth of that distance, at most
//   kDistanceFailures failing.  Solutions of the force alone (the line solved
//   in still water, the current added after) may not follow the line there.
// - Each one more in the middle of the widest gap, on the force between its
//   two configurations' forces, else on the distance; between them.
// Ascending in distance.
std::vector<Found> configurations_below(const Licha2Rows& r, std::size_t u, float low, const Licon2Kept& kept) {
    Found lowest;
    lowest.row = {r.XL[u], r.TENS[u], r.TX[u], r.TY[u], r.TZ[u], r.SUSP[u], r.TENANC[u]};
    lowest.aux = r.AUX[u];
    lowest.above = g_l2.above[u];
    lowest.kept = kept;
    std::vector<Found> found{lowest};  // descending
    const float resolution = 0.25f * first_step(r, r.TX[u]);
    bool early = false;  // a trial's solution failed: give up early
    for (float good = r.TX[u], bad = low; good - bad > resolution;) {
        const float mid = 0.5f * (bad + good);
        Found at;
        if (at_force(r, found.back(), mid, at, early) && below(at, found.back())) {
            found.push_back(at);
            good = mid;
        } else {
            early = early || LICON2_failure() != Licon2Failure::none;
            bad = mid;
        }
    }
    by_distance_below(r, r.XL[u], found);
    std::reverse(found.begin(), found.end());
    Found top;
    top.row = {r.XL[u + 1], r.TENS[u + 1], r.TX[u + 1], r.TY[u + 1], r.TZ[u + 1], r.SUSP[u + 1], r.TENANC[u + 1]};
    for (int attempts = 0; found.size() <= u && attempts < static_cast<int>(2 * (u + 1)); ++attempts) {
        std::size_t k = 0;
        float widest = 0.0f;
        for (std::size_t j = 0; j < found.size(); ++j) {
            const Found& next = j + 1 < found.size() ? found[j + 1] : top;
            if (next.row[0] - found[j].row[0] > widest) {
                widest = next.row[0] - found[j].row[0];
                k = j;
            }
        }
        const Found& next = k + 1 < found.size() ? found[k + 1] : top;
        Found at;
        const bool between = (at_force(r, found[k], 0.5f * (found[k].row[2] + next.row[2]), at) &&
                              below(found[k], at) && below(at, next)) ||
                             (at_distance(r, found[k], 0.5f * (found[k].row[0] + next.row[0]), at) &&
                              below(found[k], at) && below(at, next));
        if (between) found.insert(found.begin() + static_cast<std::ptrdiff_t>(k + 1), at);
    }
    return found;
}

// Rows 1 to U + 1 from the configurations FOUND for them (ascending): the
// lowest first, then for each row the one nearest to its share of the
// distances from the lowest up to row U + 2, each above the row before.
// False, the rows untouched, where too few were found.
bool fill_rows(const Licha2Rows& r, std::size_t u, const std::vector<Found>& found) {
    const std::size_t n = u + 1;
    if (found.size() < n) return false;
    std::size_t k = 0;
    for (std::size_t j = 0; j < n; ++j) {
        if (j > 0) {
            const float want =
                found[0].row[0] + (r.XL[n] - found[0].row[0]) * static_cast<float>(j) / static_cast<float>(n);
            // The nearest that leaves one configuration for each row above.
            std::size_t best = k + 1;
            for (std::size_t c = k + 1; c + (n - j) <= found.size(); ++c)
                if (std::fabs(found[c].row[0] - want) < std::fabs(found[best].row[0] - want)) best = c;
            k = best;
        }
        const Found& f = found[k];
        std::size_t c = 0;
        for (const std::span<float> s : {r.XL, r.TENS, r.TX, r.TY, r.TZ, r.SUSP, r.TENANC}) s[j] = f.row[c++];
        r.AUX[j] = f.aux;
        g_l2.above[j] = f.above;
        if (j < g_l2.kept.size()) g_l2.kept[j] = {f.row[2], f.row[0], f.kept};
    }
    return true;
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

// The columns of the rows R as a pass left them (with how far each row's
// line lies above the water surface), to be put back where a later pass is
// not taken.
struct Columns {
    std::vector<std::vector<float>> columns;
    std::vector<float> above;
};
Columns columns_of(const Licha2Rows& r) {
    Columns c;
    for (const std::span<float> s : {r.XL, r.TENS, r.TX, r.TY, r.TZ, r.SUSP, r.TENANC, r.AUX})
        c.columns.emplace_back(s.begin(), s.end());
    c.above = g_l2.above;
    return c;
}
void put_back(const Licha2Rows& r, const Columns& c) {
    std::size_t k = 0;
    for (const std::span<float> s : {r.XL, r.TENS, r.TX, r.TY, r.TZ, r.SUSP, r.TENANC, r.AUX}) {
        std::copy(c.columns[k].begin(), c.columns[k].end(), s.begin());
        ++k;
    }
    g_l2.above = c.above;
}

// The rows of a line that a current acts on, whose pass P from the
// estimate (its messages held in HELD) holds configurations that rise from
// row U + 1 up, and none that do below it: rows 1 to U + 1 from
// configurations found below it (configurations_below), where enough are
// found and the table rises from them, without a word (the messages of the
// pass dropped).  False, the rows as the pass left them, where not: the
// table's start is then sought on the force as for any line.  The continued
// solutions and the searches on the force do not follow the shapes into
// which the current turns the slack line (folded on the seabed where
// nothing holds it, or its solution failing).
bool rows_by_distance(const Licha2Rows& r, std::size_t u, const Pass& p, fio::HeldUnit& held) {
    const Columns before = columns_of(r);
    const float low = p.failed == static_cast<int>(u) ? p.failed_at : r.TX[u - 1];
    if (fill_rows(r, u, configurations_below(r, u, low, p.kept[u])) && rising_from(r, 0) == 1) {
        held.drop();
        return true;
    }
    put_back(r, before);
    return false;
}

// The first row of the table of a line that a buoy or a floating segment
// lifts, in still water (or held on its seabed under a current, below),
// resting on its seabed, from the estimate (not the user's least force),
// where the search on the force found no start below the table's, or for a
// line with a floating segment, at the lowest configuration that search
// found, or where the table starts above lowest rows that have no
// configuration stretched from the anchor: where the element method by
// distance finds the line below row 1's distance, lower in fairlead
// tension, the table starts at the lowest configuration found so
// (by_distance_below: a twentieth of row 1's distance below it first, and
// where none lies there, a fortieth and an eightieth), and the rows put
// between far rows fill the gap up to row 2.
// (A line whose configurations end between row 1 and a twentieth below it,
// a chain / wire / chain with a 10 kN buoy on a seabed falling 5 degrees,
// started 50 m above the catenary table, at 350.2 kN, where the elements
// find it at 344.0 kN 18 m further down.)  The solutions on the
// force do not follow such a line down its branch: where its slack end holds
// the tension almost constant over a hundred metres and more (a floating
// rope standing up from its grounded chain), its estimate lies within twice
// the force at which the elements resolve the grounded chain
// (resolved_force), and no search is made below it; where friction holds
// the grounded chain at next to no tension, the solutions on the force fold
// that chain back past its anchor.  By distance the elements find the line
// there at its tension, down to the horizontal force at which the heaviest
// element lying on the seabed shortens its chord by 1 %: below it the spans
// of the grounded line come out short, its configurations gathered into
// less of its length than it has (the floating rope's line at 133 m, where
// it has none below 243 m), though their tensions still agree.  Nor does
// the search take a configuration whose stretch lying on the seabed from the
// anchor the elements gather into more than a hundredth less than its length
// (kLicon2Gathered): two touch-downs on a seabed rising 2 degrees, friction 0.3,
// started at 558.00 m with its grounded chain 3.5 % short, where the search
// went on to 523 m (23 % short), a span at which the line has no
// configuration.  Where none is found within a twentieth below row 1, the
// table stands (three solutions).
// The same under a current where the seabed's friction holds the line lying
// on it (LICON2_held): the current does not carry the grounded line, and the
// slack end spans as far at almost one tension as in still water (a rope on
// a seabed falling 5 degrees, friction 1, in 0.8 m/s along the line towards
// the fairlead started at 794.69 m, 25 m above the catenary table, where the
// elements find it 20 m lower at 218.6 kN; a clumped rope on a seabed
// falling 3 degrees, friction 0.3, in 0.5 m/s across the line, at 1474.71 m,
// 48 m above it).  Not where nothing holds the grounded line: the current
// lays it folded on the seabed, and the search would follow the folds.
// True where the table then starts lower.
bool first_row_by_distance(const Licha2Rows& r, int ISTAT) {
    const bool carried = r.line.current.levels() > 0 && !LICON2_held(r.line);
    if (ISTAT != 0 || !lifted(r.line) || g_l2.given || carried || r.line.ibotco == 0 || r.XL.size() < 2 ||
        g_l2.kept.empty())
        return false;
    const Licha2State::RowKept& k = g_l2.kept[0];
    if (!k.kept.final.allocated() || k.xl != r.XL[0] || k.tx != r.TX[0]) return false;
    Found first;
    first.row = {r.XL[0], r.TENS[0], r.TX[0], r.TY[0], r.TZ[0], r.SUSP[0], r.TENANC[0]};
    first.aux = r.AUX[0];
    first.above = g_l2.above[0];
    first.kept = k.kept;
    const float least = resolved_force(r.line, 0.01f);
    std::vector<Found> found{first};
    by_distance_below(r, r.XL[0], found, least, true);
    if (found.size() < 2) {
        LICON2_restore(first.kept);
        return false;
    }
    std::reverse(found.begin(), found.end());
    g_l2.first_by_distance = r.XL[0];
    fill_rows(r, 0, found);
    LICON2_restore(found.front().kept);
    return true;
}

// The share of the first gap's horizontal forces by which the tension's
// slope is taken, and to which the force of the least tension is found.
constexpr float kSlopeStep = 1.0f / 256.0f;
constexpr float kLeastWidth = 1.0f / 128.0f;

// Where the fairlead tension falls above the table's first row, whose
// configuration is FIRST: the horizontal force of the least tension between
// the first two rows, none where the tension rises from the first row.  The
// search for the start judges a start by the table's first step, so the
// tension of a line that a strong buoy holds up may fall a long way into
// the first gap before it turns up (a 600 kN buoy's line in 300 m: from
// 118.4 kN at the start to 117.0 kN a third of the way to the second row at
// 120.3 kN), and the look-up there reads a tension the line never has.
// The slope of the tension is taken over a 256th of the gap, each time
// continued from the first row; its change of sign is closed to a 128th.
std::optional<float> least_tension_above_first(const Licha2Rows& r, const Licon2Kept& first) {
    if (r.XL.size() < 2 || !first.final.allocated()) return std::nullopt;
    const std::size_t none = r.XL.size();
    const float h0 = r.TX[0], gap = r.TX[1] - r.TX[0];
    const float step = kSlopeStep * gap;
    if (!(gap > 0.0f)) return std::nullopt;
    // The tension at H continued from the first row; NaN where none.
    const auto tension = [&](float h) {
        LICON2_restore(first);
        if (continue_row(r, none, h0, h, false) != 0 || !line_configuration(r.line))
            return std::numeric_limits<float>::quiet_NaN();
        return r.trial[1];
    };
    // The rise of the tension over the step above H, a share of row 1's.
    const plat::roots::Function slope = [&](float h) {
        const float t = tension(h);
        return (tension(h + step) - t) / r.TENS[0];
    };
    const float s0 = (tension(h0 + step) - r.TENS[0]) / r.TENS[0];
    if (!(s0 < 0.0f)) return std::nullopt;
    const float b = r.TX[1] - step, sb = slope(b);
    if (!(sb > 0.0f)) return std::nullopt;
    float least = 0.0f;
    if (!plat::roots::close_bracket(slope, h0, s0, b, sb, 0.0f, kLeastWidth * gap, least)) return std::nullopt;
    return least;
}

// How a table tried from a lower start came out (tabulate_table).
enum class Tried { kept, put_back, ended };

// Why the table starts above the least horizontal force of its range.
// FAILED: a lifted line's rows from the estimate could not be solved below
// some force (see tabulate_table).
enum class Raised { no, no_line, not_rising, failed };

}  // namespace

namespace {

// One table's tabulation (tabulate_table): its passes over the rows, where
// the table starts and why.
class ElementTabulation {
public:
    ElementTabulation(const Licha2Rows& r, float thmin, const Licon2Kept& top, frame::DialoguePort& user, int& ISTAT)
        : r_(r), top_(top), user_(user), ISTAT_(ISTAT), start_(thmin), rows_(r) {
        if (held_) rows_.iunit = held_->unit();
    }
    void run();

private:
    Pass pass(float from, bool continued, const std::vector<Licon2Kept>* near);
    bool raise();
    Tried try_from(float from, const std::vector<Licon2Kept>* near);
    void start_lifted_line();
    void start_raised_table();

    const Licha2Rows& r_;
    const Licon2Kept& top_;
    frame::DialoguePort& user_;
    int& ISTAT_;
    // A line that a current acts on, resting on the seabed: where its rows
    // from the estimate end above its least force, its lower rows are sought
    // by distance (folded_rows).
    const bool current_ = r_.line.current.levels() > 0 && r_.line.ibotco > 0 && !g_l2.given;
    // A lifted line's pass leaves a row below the top without a
    // configuration to the search below it; a pass of another such line
    // solves a row below the top as every row is, where its failure is left
    // to the search by distance.
    const Defer defer_ = lifted(r_.line) && !g_l2.given ? Defer::searched : current_ ? Defer::plain : Defer::none;
    std::optional<fio::HeldUnit> held_ = defer_ != Defer::none ? std::optional<fio::HeldUnit>(std::in_place, r_.iunit)
                                                                : std::nullopt;
    float start_;
    Licha2Rows rows_;
    Raised why_ = Raised::no;
    bool slid_ = false;  // the first rows failed as the grounded part slid down the bottom
    Pass p_;
};

// A pass over the rows from the force FROM, CONTINUED (NEAR) as
// tabulate_rows takes them; its messages stand unless it leaves a row
// without a configuration to the search below.
Pass ElementTabulation::pass(float from, bool continued, const std::vector<Licon2Kept>* near) {
    const Pass q = tabulate_rows(rows_, from, continued, user_, ISTAT_, near, defer_);
    if (held_ && q.failed == 0) held_->pass_on();
    return q;
}

void ElementTabulation::run() {
    p_ = pass(start_, false, nullptr);
    // A line that a current may lay folded on its seabed: where the rows from
    // the estimate end above its least force (a row without a configuration,
    // one that is none of the line, or rows that do not rise), from its
    // configurations found by distance below them, else from the lowest of
    // them (folded_rows).
    if (current_ && !p_.ended) {
        const int first = p_.failed > 0 ? p_.failed + 1 : p_.past + 1;
        const auto u = static_cast<std::size_t>(rising_from(r_, first - 1) - 1);
        if (u > 0 && u + 1 < r_.XL.size() && rows_by_distance(r_, u, p_, *held_)) return;
    }
    if (!raise()) return;
    // A lifted line whose table holds and rises from THMIN starts at its own
    // first configuration, unless the user gave the least force.
    if (!p_.ended && ISTAT_ == 0 && why_ == Raised::no && lifted(r_.line) && !g_l2.given) {
        start_lifted_line();
        return;
    }
    start_raised_table();
}

// The rounds that raise the table's start above rows without a
// configuration of the line, or rows that do not rise; false where the
// table is not computed.
bool ElementTabulation::raise() {
    const int N = static_cast<int>(r_.XL.size());
    for (int round = 1; !p_.ended; ++round) {
        if (p_.failed > 0) {
            // Between the row without a configuration and the row above
            // (u, configurations kept).
            const auto u = static_cast<std::size_t>(p_.failed);
            Licon2Kept at = p_.reached_at;
            float reached = r_.TX[u];
            if (p_.reached_at.start.allocated()) reached = p_.reached;
            else if (round <= 5) reached = lowest_reached(r_, p_.failed_at, r_.TX[u], p_.kept[u], at);
            if (!(reached < r_.TX[u])) {
                // None below the row above: the rows as they are, the lowest
                // with dummy entries after the messages of its solution.
                held_->pass_on();
                dummy_entries(r_, p_.failed, p_.failed_at, p_.failed_why, user_, ISTAT_);
                p_.ended = ISTAT_ < 0;
                break;
            }
            held_->drop();
            // There, where the table rises from there; else the lowest force
            // above from which it does.
            float low = reached;
            Licon2Kept there;
            LICON2_restore(at);
            if (!table_starts(r_, reached, low, there))
                low = lowest_start(r_, low, r_.TX[u], p_.kept[u], StartSearch::table);
            LICON2_restore(top_);
            start_ = low;
            why_ = Raised::failed;
            p_ = pass(start_, true, nullptr);
            continue;
        }
        const int from = rising_from(r_, p_.past);
        if (p_.past == 0 && from == 1) break;
        if (p_.past == N || (p_.past > 0 && round > 5)) {
            not_computed(r_.line, r_.iunit, ISTAT_);
            return false;
        }
        // Not rising after these rounds: the store of the table refuses it.
        if (round > 5) break;
        // The table starts between the lowest row from which it rises and
        // the row below, which is not a configuration of the line or does
        // not rise into it.
        why_ = p_.past > 0 && from == p_.past + 1 ? Raised::no_line : Raised::not_rising;
        const auto u = static_cast<std::size_t>(from - 1);
        if (round == 1 && why_ == Raised::no_line && !has_buoyant_segment(r_.line) && !has_lifting_buoy(r_.line)) {
            start_ = lowest_start(r_, r_.TX[u - 1], r_.TX[u], p_.kept[u], StartSearch::line);
            why_ = Raised::no;
            LICON2_restore(top_);
            p_ = tabulate_rows(r_, start_, false, user_, ISTAT_);
            continue;
        }
        if (round == 1) slid_ = why_ == Raised::no_line && slides_down(r_.line, p_.grounded[u] != 0);
        start_ = lowest_start(r_, r_.TX[u - 1], r_.TX[u], p_.kept[u], StartSearch::table);
        LICON2_restore(top_);
        p_ = pass(start_, true, nullptr);
    }
    return true;
}

// The rows from the force FROM (continued as a pass takes them, from
// NEAR), kept where they hold and rise from their first row; else the
// rows put back as they were, their first row's configuration restored,
// and what the pass held dropped.
Tried ElementTabulation::try_from(float from, const std::vector<Licon2Kept>* near) {
    const Columns before = columns_of(r_);
    LICON2_restore(top_);
    const Pass q = pass(from, true, near);
    if (q.ended) return Tried::ended;
    if (q.failed == 0 && q.past == 0 && rising_from(r_, 0) == 1) return Tried::kept;
    if (held_) held_->drop();
    put_back(r_, before);
    ISTAT_ = 0;
    LICON2_restore(p_.kept[0]);
    return Tried::put_back;
}

// A lifted line whose table holds and rises from THMIN: the lowest first
// configuration found on the force, and for a line with a floating segment,
// the lowest found by distance below it (first_row_by_distance).  Where the
// table from the first configuration on the force does not hold or rise
// after all, it is the table from THMIN, as its pass left it, and the
// search by distance goes on below that.  (None is sought below dummy
// entries.)
void ElementTabulation::start_lifted_line() {
    // The rows of the table from there lie near those from THMIN, the
    // first at the configuration found.
    std::vector<Licon2Kept> near = p_.kept;
    const float low = first_configuration(r_, start_, p_.kept[0], near[0]);
    if (low < start_) {
        const Tried tried = try_from(low, &near);
        if (tried == Tried::ended) return;
        if (tried == Tried::kept) {
            // A floating segment's line by distance below its first
            // configuration on the force as well: the solutions on the
            // force stop short of the end of its branch, where the
            // rope's slack end holds the tension almost constant (a
            // rope with a 100 kN clump in 1000 m of water started at
            // 839.31 m, 163 m above the catenary table, where the
            // elements find it at the same 324.8 kN down to 713.42 m).
            // A line that buoys alone lift is left at its first
            // configuration on the force: below it, at a horizontal
            // force of a few hundred newtons, the elements find a 1000
            // kN buoy's line at spans where it has no configuration.
            if (has_buoyant_segment(r_.line)) first_row_by_distance(r_, ISTAT_);
            return;
        }
    }
    // No lower start on the force: the line by distance below the table.
    first_row_by_distance(r_, ISTAT_);
}

// A table whose start was raised above rows without a configuration, or
// rows that do not rise: it starts lower where the line is found so, else
// the listing says where it starts and why.
void ElementTabulation::start_raised_table() {
    // A buoy or floating segment that lifts the line elsewhere does not make
    // a table whose grounded part slid down the bottom worth a word.
    if (p_.ended || why_ == Raised::no || why_ == Raised::failed) return;
    // Lowest rows without a configuration stretched from the anchor: the
    // line by distance below the table.  A lifted line may have some there,
    // where the solutions on the force found none: the table starts at the
    // lowest of them, its first configuration, without a word; where none
    // is found it starts where it rises, as the listing says.  (A 300 kN
    // buoy at the chain-wire joint on a seabed rising 5 degrees, friction 1,
    // resting on the seabed on both sides of the buoy: its table started at
    // 718.81 m and 179.9 kN, where the elements find the line 36 m lower at
    // 178.3 kN, the least tension of the independent catenary 178.25 kN.)
    // Where the solutions on the force fold the grounded part back past its
    // anchor as it slides down the bottom (SLID), the table starts where it
    // rises without a word either way.
    if (why_ == Raised::no_line && (first_row_by_distance(r_, ISTAT_) || slid_)) return;
    // A table that starts where its rows rise at its first step, while the
    // tension falls above its first row, starts at its least tension.
    if (why_ == Raised::not_rising && !p_.kept.empty()) {
        if (const std::optional<float> least = least_tension_above_first(r_, p_.kept[0])) {
            const Tried tried = try_from(*least, nullptr);
            if (tried == Tried::ended) return;
            if (tried == Tried::kept) start_ = *least;
        }
    }
    const std::string lines[2] = {
        fio::format("(A,I3,A,I2,A,F9.1,A)", "Line", r_.line.il, ", level", r_.level,
                    ": the table starts at the horizontal force", start_ / 1000.0f, " kN;"),
        why_ == Raised::no_line ? "below it the line has no configuration stretched from its anchor"
                                : "below it the fairlead tension or the distance does not rise with it"};
    frame::DVKERR("LICHA2", 9, lines, 3, r_.iunit);
}

}  // namespace

// The rows of the table.  Where the lowest rows have no configuration of
// the line, or do not rise (a strong buoy makes the fairlead tension fall
// at first as the horizontal force grows), the table starts higher, at the
// lowest force from which it holds configurations of the line and rises
// (where the tension still falls above that force, at the least tension
// between its first two rows), and the listing says so.
//
// A line that a buoy or a floating segment lifts, whose least force is the
// estimate (not the user's answer), does not take dummy entries where a row
// below the top has no configuration while the line has some below the row
// above: the estimate says nothing of where such a line's configurations
// end, and dummy entries there would be read as states of the line (each a
// ten-thousandth below the row above, for every distance down to the
// table's first).  Its table starts instead, as it starts at its own first
// configuration, without a word: at the lowest force down to that row which
// continued solutions reach from the row above, to a quarter of the table's
// first step, where the table rises from there (else at the lowest force
// above from which it does).  Where they reach none below the row above,
// the row has no configuration that the rows lead to, and the table is the
// one its rows give, dummy entries and all.  The messages of such a pass
// are held until it is known whether they stand.
void tabulate_table(const Licha2Rows& r, float thmin, const Licon2Kept& top, frame::DialoguePort& user,
                    int& ISTAT) {
    ElementTabulation(r, thmin, top, user, ISTAT).run();
}

}  // namespace linestatics::table
