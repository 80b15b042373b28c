// Where a catenary table starts: the estimate of the least tension raised
// until a table is found, the least start of a line with a floating
// segment, and the walk down the branch of the line's configurations to its
// end, from which the table of a lifted line starts.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/catenary_table.hpp"
#include "platform/fio.hpp"

namespace linestatics::table {

namespace {

// The output of a table held: LV writing to a scratch unit.
struct Held {
    plat::fio::HeldUnit unit;
    Licha1Level lv;
    explicit Held(const Licha1Level& to) : unit(to.iscr), lv(to) { lv.iscr = unit.unit(); }
};

// How the tabulation of a level ended.
enum class Tabulated { table, no_range, no_configuration, raises_exhausted, not_ascending };
struct Tabulation {
    Tabulated how = Tabulated::table;
    int status = 0;  // the status of the last point
};

// The table from TMIN, which goes up by 5 % after every start that met a
// point without a configuration (for a solver failure that is not a lack of
// tension, at most 5 times).  With CHECK_ASCENT a table whose distances or
// tensions do not ascend counts as none.  The messages of a start that is
// raised are not written: the table goes on from the raised one, and the
// shot that failed there is no fault of it; those of the start that ends
// the raises without a table are.
Tabulation raise_until_tabulated(const Licha1Level& lv, float& tmin, float tmax, bool check_ascent) {
    int raises = 0;
    for (;;) {
        if (!(tmin < tmax)) return {Tabulated::no_range, -1};
        plat::fio::HeldUnit tries(lv.iscr);
        Licha1Level at = lv;
        at.iscr = tries.unit();
        const int st = tabulate(at, tmin, tmax);
        if (st >= 0) {
            tries.pass_on();
            if (check_ascent && !ascending(lv)) return {Tabulated::not_ascending, -1};
            return {Tabulated::table, st};
        }
        if (st > -10 && raises >= 5) {
            tries.pass_on();
            return {Tabulated::no_configuration, st};
        }
        if (++raises > kMaxRaises) {
            tries.pass_on();
            return {Tabulated::raises_exhausted, -1};
        }
        tmin *= 1.05f;
    }
}

// Whether the whole table from the minimum T up to TMAX is computed with
// ascending distances and tensions.
// (A trial of the search for the least such minimum: its shots' messages are
// not written.)
bool rising_table_from(const Licha1Level& lv, float t, float tmax) {
    Held quiet(lv);
    return tabulate(quiet.lv, t, tmax) >= 0 && ascending(lv);
}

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

}  // namespace

// The minimum tension proposed for a line with a buoyant segment: the
// least minimum from which a table is found (the estimate, or between the
// last two raises of it), else the lowest minimum that gives a table, when
// there is one.  The columns are overwritten by the table computed
// afterwards.
float buoyant_proposal(const Licha1Level& lv, float estimate, float tmax) {
    // (The table from the proposal is computed afterwards and says what it
    // meets: the trials here say nothing.)
    Held quiet(lv);
    float t = estimate;
    if (raise_until_tabulated(quiet.lv, t, tmax, true).how == Tabulated::table)
        return lowest_after_raises(quiet.lv, estimate, t, tmax);
    float found = estimate;
    return buoyant_minimum(quiet.lv, estimate, tmax, found) ? found : estimate;
}

namespace {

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
// Where the start a thousandth above the end lies far in span from the end
// (more than half the span between that start and the branch a table step
// above it: the first gap of the table's grid), yet within that gap, the
// branch is flat there (a floating section on a slope lies on the seabed
// over hundreds of metres within that thousandth: 216 m of a 310 m gap),
// and the table starts this much above the end instead, where that start
// lies between the end and the first start, rises with the tension and is
// found again by the search by distance at its span, to half that much of
// its tension.  Nearer ends keep the first start (a line hanging from a
// strong mid wire, its end at no span, 104 m below a 289 m gap: a start
// nearer the end was not the line at its tension shot from its angle), and
// so do ends further than the gap (a floating rope held by a clump on a
// rising seabed, its end 167 m below a 133 m gap: the independent catenary
// finds no configuration at the nearer start's span).
constexpr float kNearStartAbove = 1.0e-4f;
constexpr float kFarStartGap = 0.5f;
// The share of the fairlead's tension below which the horizontal force of a
// line with a floating segment counts as none: the line then hangs in
// vertical strands, the floating segment turned back on itself where its
// vertical force changes sign, and an element through such a turn follows
// the line's stretch there only roughly (a suspended lazy wave at 0.1 N of
// horizontal force ended 7 cm off its anchor's depth by the closed form of
// its segments).
constexpr float kFoldedPull = 1.0e-3f;
// How far apart (a share of the span) two spans at one tension may lie and
// still be one configuration.
constexpr float kSameSpan = 1.0e-3f;
// The most configurations found above a table's start from which it is
// sought, and the step of tension (a share of it) by which a start is seen to span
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
// force that is none or pushes; for a line with a floating segment, below a
// thousandth of the tension), one that lifts the line above the water
// surface (too_high), and one whose shot weighed an element as partly in the air that
// lies under water (the top of a floating segment's arch just under the
// surface, its elements rising towards it: the shot takes an element's
// straight continuation from its upper node, and gives too little lift to
// one that bends back below the surface, so that the arch lies lower and
// spans more than the line's).
//
// What the shots at T met: a configuration that continues the branch; or,
// where none does, a configuration on this side of FROM whose fairlead no
// longer pulls (the horizontal force has gone through nothing on the way
// down: the branch has ended by the line's own state, not by a shot that
// missed it); or nothing of either.
enum class Below { found, none, slack };

// Whether the configuration just shot lies above the water surface, where a
// walk below a table's first row ends: not where that row lies above it
// already (a buoy that lifts more than the whole line weighs, at every
// depth: the model has no surface there, its table says so, and the walk
// goes on down to the line's least tension, where the element method
// starts the same line).
bool too_high(const Licha1Level& lv) { return !lv.above_surface && above_surface(g_l1.xnode) > kAboveSurface; }
Below step_below(const Licha1Level& lv, const Found1& from, float t, Found1& f) {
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
    Below met = Below::none;
    const float least_pull = has_buoyant_segment(lv.line) ? kFoldedPull * t : 0.0f;
    for (const int idefa : {1, 0}) {
        float a = from.atop, x = 0.0f, th = 0.0f, tv = 0.0f;
        const bool this_side = shoot(t, idefa, a, x, th, tv) && x <= from.x && x > 0.0f;
        const bool pulls = th > least_pull;
        if (this_side && !pulls) met = Below::slack;
        if (!this_side || !pulls || too_high(lv) || dry_under_water(lv.line, g_l1.xnode, g_l1.anode) > kAboveSurface)
            continue;
        // The configuration must be found again from its own fairlead angle
        // at its own tension, as its row of the table gives them to the
        // search by distance: at the very end of a branch a shot can hold
        // only from the angle it came from.
        float a2 = std::atan2(th, tv), x2 = 0.0f, th2 = 0.0f, tv2 = 0.0f;
        if (!shoot(std::hypot(th, tv), 1, a2, x2, th2, tv2)) continue;
        f = {t, a, x, idefa, from.atop};
        return Below::found;
    }
    return met;
}

// Whether the shots at T found the configuration F that continues the
// branch below FROM (step_below).
bool continued(const Licha1Level& lv, const Found1& from, float t, Found1& f) {
    return step_below(lv, from, t, f) == Below::found;
}

// Whether the span of the configuration F rises with the tension, as the
// rows of a table do: a shot a little lower, continued from it, spans less.
// (Past a turn of the span the tension rises again as the span shrinks; a
// shot there that lands on the near side of the turn spans more, never
// less.)
// PROBE: the lower tension shot (0: a ten-thousandth below F's).
bool span_rises(const Licha1Level& lv, const Found1& f, float probe = 0.0f) {
    float x = 0.0f, tt = probe > 0.0f ? probe : f.t * (1.0f - kRiseProbe), th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f,
          tl = 0.0f, a = f.atop;
    int ibtel = 0, st = 0;
    LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode, .tnode = g_l1.tnode,
            .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = x, .ttop = tt, .thtop = th, .tvtop = tv,
            .suslen = su, .botlen = bl, .tlow = tl, .idefa = 1, .atop = a, .ibtel = ibtel, .iunit = lv.iscr,
            .ierr = st});
    return st >= 0 && x < f.x;
}

// The span of the shot at T from the fairlead angle of F (0 where it finds
// none).
float span_above(const Licha1Level& lv, const Found1& f, float t) {
    float x = 0.0f, tt = t, th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f, a = f.atop;
    int ibtel = 0, st = 0;
    LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode, .tnode = g_l1.tnode,
            .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = x, .ttop = tt, .thtop = th, .tvtop = tv,
            .suslen = su, .botlen = bl, .tlow = tl, .idefa = 1, .atop = a, .ibtel = ibtel, .iunit = lv.iscr,
            .ierr = st});
    return st >= 0 ? x : 0.0f;
}

// Whether the search by distance at the span of F (from the chord, as the
// line data at a distance seek it) finds F's tension again, to half the
// near start's height above the end.
bool found_by_distance(const Licha1Level& lv, const Found1& f) {
    float x = f.x, tt = 0.0f, th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f, a = 0.0f;
    int ibtel = 0, st = 0;
    LICON1({.line = lv.line, .ibcond = 2, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode, .tnode = g_l1.tnode,
            .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = x, .ttop = tt, .thtop = th, .tvtop = tv,
            .suslen = su, .botlen = bl, .tlow = tl, .idefa = 0, .atop = a, .ibtel = ibtel, .iunit = lv.iscr,
            .ierr = st});
    return st >= 0 && std::fabs(tt - f.t) <= 0.5f * kNearStartAbove * f.t;
}

// How far below its row the branch of a configuration is sought: twice
// its slack margin (slack_margin).  The ends of the branches of lifted
// lines and of lines resting on slopes lie within 0.7 of it below their
// first rows.
constexpr float kMarginReach = 2.0f;

// How near the vertical (radians) a line may leave its fairlead at the end
// of its branch for that end to be taken where its horizontal force runs
// out (end_tension).
constexpr float kNearVertical = 1.0e-3f;

// The horizontal force at the fairlead of a configuration.
float pull(const Found1& f) { return f.t * std::sin(f.atop); }

// The tension at which the branch of the configurations FOUND (tensions
// descending) ends: the last one's.  A branch whose line comes to hang
// straight down from its fairlead ends where the fairlead's horizontal
// force runs out (Below::slack), but the shots stop short of it where the
// line leaves the fairlead within a milliradian of the vertical (two
// touch-downs on a seabed falling 5 degrees: none below 250.13 kN and a
// horizontal force of 127 N, where the line hangs on down to 249.98 kN, as
// the independent catenary finds it): there the end lies where the
// horizontal force of the last two configurations runs out, extrapolated,
// where that is less than kStartAbove below the last.
float end_tension(const std::vector<Found1>& found) {
    const Found1& e = found.back();
    if (found.size() < 2 || !(e.atop > 0.0f && e.atop < kNearVertical)) return e.t;
    const Found1& p = found[found.size() - 2];
    const float he = pull(e), hp = pull(p);
    if (!(hp > he && p.t > e.t)) return e.t;
    const float t0 = e.t - he * (p.t - e.t) / (hp - he);
    return t0 >= e.t * (1.0f - kStartAbove) ? t0 : e.t;
}

// The branch of configurations below FROM, walked as said above: the first
// step STEP below it, each further one twice the one before, none below
// FLOOR; where a step finds none, the end lies between the last
// configuration and that tension, and a bisection narrows it.  Where the
// first step finds none the table's start stands within that step of the
// end, and the end is narrowed only when PRECISE (a line that a buoy or a
// floating segment lifts, whose tensions crowd at its slack end).
//
// The row's own state bounds the walk: no configuration is sought further
// below it than twice its slack MARGIN (a tension below is taken as one
// without a configuration, unshot), and where that is less than a step, a
// row with nothing just below it is the end of its branch.  The
// configurations found on the way (FROM first, tensions descending, the branch's end
// last).
std::vector<Found1> walk_branch(const Licha1Level& lv, const Found1& from, float margin, float step, float floor,
                                bool precise) {
    std::vector<Found1> found{from};
    const float step0 = step;
    float t = std::max(from.t - step, floor);
    if (!(t < from.t)) return found;
    // The lowest tension the branch may reach: a step below it meets
    // nothing, unshot.
    const float reach = std::max(floor, from.t - kMarginReach * margin);
    const auto step_within = [&](const Found1& f0, float tt, Found1& f) {
        return tt >= reach ? step_below(lv, f0, tt, f) : Below::none;
    };
    const auto below = [&](const Found1& f0, float tt, Found1& f) { return step_within(f0, tt, f) == Below::found; };
    if (t < reach) {
        // Less than a step of margin: another line stays at its row; a
        // lifted line narrows its end within the margin, unless nothing
        // lies just below its row (within half the bisection's tolerance)
        // that can be found again from its own angle: its row is the end of
        // its branch.
        Found1 f;
        if (!precise || !below(from, from.t * (1.0f - 0.5f * kBranchEnd), f)) return found;
    }
    float none = 0.0f;
    for (int k = 0;; ++k) {
        Found1 f;
        if (k >= kMaxWalkSteps) return found;
        const Below met = step_within(found.back(), t, f);
        if (met != Below::found) {
            // A lifted line that rests on the seabed in several places can
            // have its configuration missed by a shot at some tensions: a
            // step or two further down is tried before the end is sought
            // above this one, unless the step met the line slack at its
            // fairlead, which ends the branch.
            bool past = false;
            const float miss = found.back().t - t;
            for (int j = 1; precise && met != Below::slack && j <= kLookPast && !past; ++j) {
                const float tj = t - static_cast<float>(j) * miss;
                past = tj >= floor && below(found.back(), tj, f);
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
    // A line with a floating segment starts from the search for its least
    // rising table, whose first row often stands at the branch's end
    // already: a shot just below that row tells whether there is anything
    // to narrow (each shot where there is no configuration is dear).
    if (found.size() == 1 && has_buoyant_segment(lv.line)) {
        const float near = from.t * (1.0f - kBranchEnd);
        Found1 f;
        if (near > none) {
            if (!continued(lv, from, near, f)) return found;
            found.push_back(f);
        }
    }
    for (int k = 0; k < kMaxWalkSteps && found.back().t - none > kBranchEnd * found.back().t; ++k) {
        const float mid = 0.5f * (found.back().t + none);
        Found1 f;
        if (below(found.back(), mid, f)) {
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
    const Found1 end = found.back();
    const float end_t = end_tension(found);
    const float start = end_t * (1.0f + kStartAbove);
    // A row within that of the end is the table's start already: the
    // table stays at it, not at the end, where no distance is found by its
    // tension.
    if (!(start < from.t)) return {from};
    const std::vector<Found1> walked = found;
    while (found.size() > 1 && found.back().t < start) found.pop_back();
    // The configuration at the start continued from the one found nearest
    // above it on the side of the table's rows, else from the next above
    // it.
    std::optional<Found1> best;
    std::size_t seed = 0;
    for (std::size_t k = found.size(), tries = 0; k-- > 0 && tries < kStartTries; ++tries) {
        Found1 f;
        if (continued(lv, found[k], start, f) && span_rises(lv, f)) {
            best = f;
            seed = k;
            break;
        }
    }
    if (best) {
        // Far in span from the end, within the first gap (kNearStartAbove):
        // the start nearer the end, continued from the configuration found
        // nearest above it, where it lies on the branch between the end and
        // the start.  The first gap: to the table's second grid row, a step
        // above the start, shot from the start's angle as the table shoots
        // it.
        const float gap = span_above(lv, *best, best->t + step0) - best->x;
        if (gap > 0.0f && best->x - end.x > kFarStartGap * gap && best->x - end.x < gap) {
            const float near = end_t * (1.0f + kNearStartAbove);
            std::size_t k = walked.size();
            while (k > 1 && walked[k - 1].t < near) --k;
            Found1 f;
            if (near < walked[k - 1].t && continued(lv, walked[k - 1], near, f) && f.x > end.x && f.x < best->x &&
                span_rises(lv, f, 0.5f * (near + end.t)) && found_by_distance(lv, f)) {
                        found.assign(walked.begin(), walked.begin() + static_cast<std::ptrdiff_t>(k));
                found.push_back(f);
                return found;
            }
        }
        found.resize(seed + 1);
        found.push_back(*best);
        return found;
    }
    // None: the table starts at the last configuration found on that side.
    while (found.size() > 1 && !span_rises(lv, found.back())) found.pop_back();
    return found;
}

// ------------------------------------------------ a first row off the rows' branch
//
// The table's rows are shot upwards, each from the fairlead angle of the row
// before.  Where a lifted line's slack end folds, the first row can lie on
// another branch than the rows above it: a floating rope folded in vertical
// strands, whose span grows as its tension falls towards the line's least
// (the far side of that least), or a short piece of rising spans that ends
// at a fold, while the branch of the rows above goes on down to a lower
// tension.  The second row then lies far from the first (the shot from the
// first row's angle jumps across the fold).  That branch is followed down
// from the second row, each step continued from the configuration before,
// in steps short enough that the fairlead's horizontal force at most halves
// (a step that jumps to another branch drops it to a fraction), until the
// branch ends; where it passes the first row's tension at the first row's
// span, the first row is on it after all.

// How much of its horizontal force a step down the branch from the second
// row may take off (a share of the force at the configuration before), and
// how much the step that meets the first row's tension at its span may (a
// shot from across a fold lands on a row whose force is a hundredth of the
// rows' above or less: a floating rope folded in strands, a short piece
// rising from no force at all).
constexpr float kMostPullLost = 0.5f;
constexpr float kMostPullLostAtRow = 0.9f;
// The most shots of that walk.
constexpr int kMostFollowShots = 120;


// The configurations of the branch of UP (the table's second row) followed
// down as said above, UP first, tensions descending, down to FLOOR, the
// table's start last: none where the branch passes the first row ROW (its
// tension at its span, to a thousandth) or where nothing is found below UP.
// (Where the first row is on the branch and the shots at its tension miss
// it, the branch ends where the walk from the first row ended.)
std::vector<Found1> follow_down(const Licha1Level& lv, const Found1& up, const Found1& row, float step, float floor) {
    // The configuration at T that continues the branch below FROM (as
    // step_below takes one): a shot from FROM's angle, else from the chord.
    const auto below = [&](const Found1& from, float t, Found1& f, float lost = kMostPullLost) {
        for (const int idefa : {1, 0}) {
            float a = from.atop, x = 0.0f, th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f;
            int ibtel = 0, st = 0;
            LICON1({.line = lv.line, .ibcond = 1, .depth2 = lv.depth2, .ielmod = 0, .xnode = g_l1.xnode,
                    .tnode = g_l1.tnode, .anode = g_l1.anode, .botwrk = g_l1.botwrk, .xhor = x, .ttop = t,
                    .thtop = th, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl, .idefa = idefa, .atop = a,
                    .ibtel = ibtel, .iunit = lv.iscr, .ierr = st});
            const float least_pull = has_buoyant_segment(lv.line) ? kFoldedPull * t : 0.0f;
            if (st < 0 || !(x > 0.0f && x <= from.x) || !(th > least_pull) ||
                th < (1.0f - lost) * pull(from) || too_high(lv) ||
                dry_under_water(lv.line, g_l1.xnode, g_l1.anode) > kAboveSurface)
                continue;
            f = {t, a, x, idefa, from.atop};
            return true;
        }
        return false;
    };
    std::vector<Found1> found{up};
    float h = step;
    bool row_tried = false;
    for (int shots = 0; shots < kMostFollowShots && h > kBranchEnd * found.back().t; ++shots) {
        const Found1 cur = found.back();
        float t = std::max(cur.t - h, floor);
        if (!(t < cur.t)) break;
        // A step past the first row's tension stops at it (once: where the
        // branch there is not met, the steps go on past it).
        const bool at_row = !row_tried && t <= row.t && row.t < cur.t;
        if (at_row) t = row.t;
        Found1 f;
        if (at_row && below(cur, t, f, kMostPullLostAtRow) && std::fabs(f.x - row.x) <= kSameSpan * row.x) return {};
        if (below(cur, t, f)) {
            found.push_back(f);
            h *= 2.0f;
        } else {
            row_tried = row_tried || at_row;
            h *= 0.5f;
        }
    }
    if (found.size() == 1) return {};
    // The table starts a little above the branch's end, on the side where
    // the span rises with the tension (as walk_down starts it).
    const float start = end_tension(found) * (1.0f + kStartAbove);
    while (found.size() > 1 && found.back().t < start) found.pop_back();
    for (std::size_t k = found.size(), tries = 0; k-- > 0 && tries < kStartTries; ++tries) {
        Found1 f;
        if (start < found[k].t && continued(lv, found[k], start, f) && span_rises(lv, f)) {
            found.resize(k + 1);
            found.push_back(f);
            return found;
        }
    }
    while (found.size() > 1 && !span_rises(lv, found.back())) found.pop_back();
    return found.size() > 1 ? found : std::vector<Found1>{};
}

// Two values the same to the bit.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same(const Found1& a, const Found1& b) {
    return same(a.t, b.t) && same(a.atop, b.atop) && same(a.x, b.x) && a.idefa == b.idefa && same(a.start, b.start);
}

// The branch below FROM (walk_branch).  A walk depends on nothing but the
// line, the fairlead's depth, the configuration it starts from and its
// margin, its step, floor and precision, and its shots' results are the same for the same
// start: the proposal of the minimum tension and the table from that
// minimum walk the same branch from the same first row, which is walked
// once.
std::vector<Found1> branch_below(const Licha1Level& lv, const Found1& from, float margin, float step, float floor,
                                 bool precise) {
    for (const WalkedBranch& w : g_l1.walked)
        if (same(w.from, from) && same(w.margin, margin) && same(w.step, step) && same(w.floor, floor) &&
            same(w.depth2, lv.depth2) && w.precise == precise && w.above_surface == lv.above_surface)
            return w.branch;
    std::vector<Found1> branch = walk_branch(lv, from, margin, step, floor, precise);
    g_l1.walked.push_back({from, margin, step, floor, lv.depth2, precise, lv.above_surface, branch});
    return branch;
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

}  // namespace

float slack_margin(const LineDefinition& line, const plat::Array1<float>& tnode, int ibtel, float tlow) {
    // A floating segment's tensions do not fall with the fairlead's alone
    // (its arch changes its shape): its walk is not bounded.
    if (has_buoyant_segment(line)) return std::numeric_limits<float>::infinity();
    // (The nodes from the anchor up to the touch-down point lie in the
    // bottom contact; the touch-down point's tension is the free line's.)
    float m = std::numeric_limits<float>::infinity();
    for (int k = std::max(ibtel, 0) + 1; k <= static_cast<int>(tnode.size()); ++k) m = std::min(m, tnode(k));
    if (held_by_tension(line, tlow)) m = std::min(m, tlow);
    return m;
}

// The proposal of the minimum tension: the end of the branch of the line's
// configurations below the first one found at TMIN or above it (raised by
// 5 % as a table's start is), where that end lies below TMIN; the branch is
// kept for the table that starts there.  The shots' messages are not
// written.
void propose_branch_end(const Licha1Level& lv, float& tmin, float tmax) {
    Held quiet(lv);
    Found1 from{tmin, 0.0f, 0.0f};
    float margin = 0.0f;
    for (int k = 0;; ++k) {
        if (k > kMaxRaises || !(from.t < tmax)) return;
        float tt = from.t, th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f;
        int ibtel = 0, st = 0;
        shot_from_chord(quiet.lv, tt, from.x, th, tv, su, bl, tl, from.atop, ibtel, st);
        if (st >= 0) {
            margin = slack_margin(lv.line, g_l1.tnode, ibtel, tl);
            quiet.lv.above_surface = above_surface(g_l1.xnode) > kAboveSurface;
            break;
        }
        from.t *= 1.05f;
    }
    std::vector<Found1> branch = branch_below(quiet.lv, from, margin, first_step(lv, from.t, tmax), 0.0f,
                                              lifted(lv.line));
    if (!(branch.back().t < tmin)) return;
    tmin = branch.back().t;
    g_l1.proposed = std::move(branch);
}

namespace {

// A table's columns and the state its tabulation leaves, kept to be put
// back where a table tried after it does not stand.
struct KeptTable {
    const Licha1Level& lv;
    std::array<std::vector<float>, 8> cols;
    float atop = g_l1.atop, first_atop = g_l1.first_atop, first_margin = g_l1.first_margin;
    std::vector<float> above = g_l1.above;
    std::vector<FairleadShare> shares = g_l1.shares;
    std::array<std::span<float>, 8> spans() const {
        return {lv.xl, lv.tens, lv.tx, lv.ty, lv.tz, lv.susp, lv.tenanc, lv.aux};
    }
    explicit KeptTable(const Licha1Level& of) : lv(of) {
        const auto s = spans();
        for (std::size_t c = 0; c < s.size(); ++c) cols[c].assign(s[c].begin(), s[c].end());
    }
    void put_back() const {
        const auto s = spans();
        for (std::size_t c = 0; c < s.size(); ++c) std::copy(cols[c].begin(), cols[c].end(), s[c].begin());
        g_l1.atop = atop;
        g_l1.first_atop = first_atop;
        g_l1.first_margin = first_margin;
        g_l1.above = above;
        g_l1.shares = shares;
    }
};

// The table from the end of BRANCH (its last configuration's tension) up to
// TMAX, its points following the branch, where it tabulates and ascends:
// its status, TMIN that tension, and the messages of the table before it
// (held in BEFORE) dropped for its own.  Else that table put back with its
// messages, and STATUS, its status.
int table_from_branch(const Licha1Level& lv, const std::vector<Found1>& branch, float& tmin, float tmax,
                      plat::fio::HeldUnit& before, int status) {
    const KeptTable kept(lv);
    Held other(lv);
    const int st = tabulate(other.lv, branch.back().t, tmax, branch);
    if (st >= 0 && ascending(lv)) {
        before.drop();
        other.unit.pass_on();
        tmin = branch.back().t;
        return st;
    }
    other.unit.drop();
    kept.put_back();
    before.pass_on();
    return status;
}

// Whether the table's first row lies above the water surface.
bool first_row_above_surface() { return !g_l1.above.empty() && g_l1.above[0] > kAboveSurface; }

// The table of the level from the minimum tension TMIN (kept in the state
// for the next level) up to TMAX, started at the end of the branch of the
// line's configurations below its first point, never below the minimum the
// user typed: its points follow the branch.  Every line is walked so, with
// the current on it or not, plain or with a clump (a clump lifts nothing:
// its line is walked as a plain line, by whole table steps): the line data
// at a distance below the raises' start find those configurations too (a
// chain/wire/chain in 1 m/s: 226.23 kN at 1566.97 m, where the raises
// started at 1599.32 m).  The element method bears out neither start: its
// current load near the slack end is not the catenary's, and it lies 4.6
// to 10 % above both first rows and the rows after them (252.27 and 253.23
// kN at those distances), or, in 1.5 m/s along the line, finds no
// configuration at either.  A table from the end proposed
// to the user follows the branch found for the proposal.  Where a table
// from the branch's end does not rise throughout (or fails), the table from
// TMIN stands.  The messages of a table that does not stand are not
// written.  Returns ISTAT.
int tabulate_from_start(const Licha1Level& lv, float& tmin, float tmax, int ierru) {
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
        quiet.lv.above_surface = first_row_above_surface();
        branch = branch_below(quiet.lv, {tmin, g_l1.first_atop, lv.xl[0]}, g_l1.first_margin,
                              first_step(lv, tmin, tmax), g_l1.floor,
                              lifted(lv.line) || held_by_tension(lv.line, lv.tenanc[0]));
    }
    if (!(branch.back().t < tmin)) {
        first.unit.pass_on();
        return status;
    }
    return table_from_branch(lv, branch, tmin, tmax, first.unit, status);
}

// The configuration of row U of the table (its tension and fairlead angle
// in the line's plane, its distance).
Found1 row_of(const Licha1Level& lv, std::size_t u) {
    return {std::hypot(lv.tx[u], lv.tz[u]), std::atan2(lv.tx[u], lv.tz[u]), lv.xl[u], 1, std::atan2(lv.tx[u], lv.tz[u])};
}

// Whether the first two rows of the table of a lifted line lie further
// apart than a quarter of its distances: the shot of the second from the
// first's angle may have jumped across a fold (follow_down).
bool first_rows_far(const Licha1Level& lv) {
    const auto n = static_cast<std::size_t>(lv.line.npocha);
    return lifted(lv.line) && n >= 3 && lv.xl[1] - lv.xl[0] > 0.25f * (lv.xl[n - 1] - lv.xl[0]);
}

}  // namespace

// The table from its start (tabulate_from_start); where its first row lies
// off the branch of the rows above it (follow_down from its second row),
// the table from the end of that branch, where it stands.
int tabulate_from_branch_end(const Licha1Level& lv, float& tmin, float tmax, int ierru) {
    Held table(lv);
    const int status = tabulate_from_start(table.lv, tmin, tmax, ierru == lv.iscr ? table.unit.unit() : ierru);
    if (status < 0 || !first_rows_far(lv)) {
        table.unit.pass_on();
        return status;
    }
    std::vector<Found1> branch;
    {
        Held quiet(lv);
        quiet.lv.above_surface = first_row_above_surface();
        branch = follow_down(quiet.lv, row_of(lv, 1), row_of(lv, 0), first_step(lv, tmin, tmax), g_l1.floor);
    }
    // (A branch that ends where the table's walk ended, to within the step
    // its start takes above that end, is the table's own: its first row is
    // on it, and the table stands.)
    if (branch.empty() || !(branch.back().t < tmin * (1.0f - kStartAbove))) {
        table.unit.pass_on();
        return status;
    }
    return table_from_branch(lv, branch, tmin, tmax, table.unit, status);
}

}  // namespace linestatics::table
