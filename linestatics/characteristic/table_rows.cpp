// Where the rows of a table lie: the rows of its grid, the rows put between
// far rows of a lifted line, one configuration laid out to many distances
// said once, and the rows chosen by the look-up's error where there must be
// fewer or more (table_rows.hpp).
#include "linestatics/characteristic/table_rows.hpp"

#include <algorithm>
#include <optional>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>
#include <utility>

#include "frame/numutil.hpp"
#include "linestatics/characteristic/xlzlten.hpp"

namespace linestatics::table {

namespace {

// Whether two rows hold one configuration of the line, laid out to two
// distances: the same tension, components, suspended length and anchor
// tension (to a hundred-thousandth of the tension and a millimetre).
bool one_configuration(const Row& a, const Row& b) {
    const float tol = 1.0e-5f * std::max(a.tens, b.tens);
    return std::fabs(a.tens - b.tens) <= tol && std::fabs(a.tx - b.tx) <= tol && std::fabs(a.ty - b.ty) <= tol &&
           std::fabs(a.tz - b.tz) <= tol && std::fabs(a.tenanc - b.tenanc) <= tol &&
           std::fabs(a.susp - b.susp) <= 1.0e-3f;
}

// Rows put in that repeat the configuration of the rows on both sides of
// them taken out: a stretch of one configuration keeps its first and last
// row.
void one_row_per_end_of_a_fold(std::vector<Row>& rows) {
    for (std::size_t k = 1; k + 1 < rows.size();) {
        if (rows[k].placed && one_configuration(rows[k - 1], rows[k]) && one_configuration(rows[k], rows[k + 1]))
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(k));
        else
            ++k;
    }
}

// Rows of a fold at one tension made to ascend: a row whose tension (or
// tension in the line's plane) is not above the row's before it by a hair
// (a millionth) takes the least step above it.
void ascend_fold(std::vector<Row>& rows) {
    for (std::size_t k = 1; k < rows.size(); ++k) {
        Row& r = rows[k];
        const Row& p = rows[k - 1];
        if (!r.placed && !p.placed) continue;
        if (r.tens > p.tens && r.in_plane() > p.in_plane()) continue;
        if (p.tens - r.tens > 1.0e-6f * p.tens) continue;
        r.tens = std::nextafter(std::max(r.tens, p.tens), std::numeric_limits<float>::infinity());
        for (int guard = 0; guard < 8 && !(r.in_plane() > p.in_plane()); ++guard)
            r.tz = std::nextafter(std::max(r.tz, p.tz), std::numeric_limits<float>::infinity());
    }
}

// The three-point look-up between the rows of ROWS but row SKIP (none where
// SKIP is past them): by distance (BY_TENSION false) the tension at A, by
// tension the distance at A.  NaN where the look-up refuses the rows.
float look_up(const std::vector<Row>& rows, std::size_t skip, bool by_tension, float a, int unit) {
    std::vector<float> x, t;
    for (std::size_t u = 0; u < rows.size(); ++u) {
        if (u == skip) continue;
        x.push_back(rows[u].xl);
        t.push_back(rows[u].tens);
    }
    const int n = static_cast<int>(x.size());
    const float level = 0.0f;
    const CharColumn xc{x.data(), n}, tc{t.data(), n};
    const CharColumn& abscissa = by_tension ? tc : xc;
    const CharColumn& ordinate = by_tension ? xc : tc;
    const CharTable tab{ordinate, ordinate, ordinate, ordinate, ordinate, ordinate, abscissa, n,
                        std::span<const float>(&level, 1), 1};
    CharValues r;
    int ipos = 0, ist = 0;
    XLZLTEN(0, a, level, tab, r, ipos, ist, unit);
    return ist < 0 ? std::numeric_limits<float>::quiet_NaN() : r.tens;
}

// How far the look-up by distance between the rows of ROWS but row K
// misses row K's tension, relative to it.
float error_without(const std::vector<Row>& rows, std::size_t k, int unit) {
    const float t = look_up(rows, k, false, rows[k].xl, unit);
    if (std::isnan(t)) return std::numeric_limits<float>::infinity();
    return std::fabs(t - rows[k].tens) / rows[k].tens;
}

// The interior row that the look-up between the others misses least; none
// when there is none.
std::optional<std::size_t> row_to_take(const std::vector<Row>& rows, int unit) {
    std::optional<std::size_t> best;
    float best_error = 0.0f;
    for (std::size_t k = 1; k + 1 < rows.size(); ++k) {
        const float e = error_without(rows, k, unit);
        if (!best || e < best_error) {
            best = k;
            best_error = e;
        }
    }
    return best;
}

// How far the parabolas of the column Y by the column X through the rows K
// and K + 1 of ROWS and the row before, and through them and the row after
// (the line through the two at an end of the table), part in the middle of
// the gap in X.
float parting(const std::vector<Row>& rows, std::size_t k, float Row::*x, float Row::*y) {
    const std::size_t n = rows.size();
    const float xm = 0.5f * (rows[k].*x + rows[k + 1].*x);
    const auto through = [&](std::size_t j) {
        return frame::QUADIN(1, rows[j].*x, rows[j].*y, rows[j + 1].*x, rows[j + 1].*y, rows[j + 2].*x,
                             rows[j + 2].*y, xm);
    };
    const float line = 0.5f * (rows[k].*y + rows[k + 1].*y);
    const float before = k >= 1 ? through(k - 1) : line, after = k + 2 < n ? through(k) : line;
    return std::fabs(before - after);
}

// How unsure the look-up is in the gap between rows K and K + 1: how far
// the parabolas of the tension by distance through its rows and the row
// before, and through its rows and the row after, part in its middle,
// relative to the tension there.
float doubt(const std::vector<Row>& rows, std::size_t k) {
    return parting(rows, k, &Row::xl, &Row::tens) / (0.5f * (rows[k].tens + rows[k + 1].tens));
}

// How unsure the look-up by tension is in the gap between rows K and K + 1,
// as doubt() for the look-up by distance: how far the parabolas of the
// distance by tension part at the tension in its middle, taken along the
// gap's slope as a tension, relative to that tension.  Where the curve
// flattens towards the slack end the two look-ups part: a buoyed line's gap
// of 94 m (92.3 to 101.4 kN), whose parabolas of the tension met within
// 0.2 %, was read 0.25 % off by distance and 0.60 % by tension.  Such a gap
// of a catenary table is looked at after the gaps in doubt by distance.
// The element method's tables do without: their rows ran out on such gaps
// before their knees (under a current of 0.8 m/s across the README
// example's line, read 0.43 % off before, then 1.1 %; ranked among the
// gaps by this doubt, a weak buoy's line 15 % where it had read 0.7 %).
float tension_doubt(const std::vector<Row>& rows, std::size_t k) {
    const float tm = 0.5f * (rows[k].tens + rows[k + 1].tens);
    const float slope = (rows[k + 1].tens - rows[k].tens) / (rows[k + 1].xl - rows[k].xl);
    return parting(rows, k, &Row::tens, &Row::xl) * slope / tm;
}

// A catenary table's gap is looked at for a row where its parabolas of the
// distance by tension part by more than this: they part by 1.5 to 4 times
// what the look-up by tension misses (0.92 % where it missed 0.60 %; the
// README example's line 0.21 to 0.34 % where it missed 0.06 to 0.14 %).
// Once the rows have run out, gaps where they part by more than
// kDoubtLookedAt are looked at for what the look-up misses, to say it (the
// README example's line under a strong current, 0.64 to 0.73 % in gaps
// where they parted by less than this).
constexpr float kTensionDoubtLookedAt = 0.004f;

// A row put in the middle of the gap whose look-up is least sure, among the
// gaps where the line holds one; false where none does.
bool put_row_where_least_sure(std::vector<Row>& rows, const RowBetween& between, float xtol) {
    std::vector<std::pair<float, std::size_t>> gaps;
    for (std::size_t k = 0; k + 1 < rows.size(); ++k)
        if (rows[k + 1].xl - rows[k].xl > 4.0f * xtol) gaps.emplace_back(doubt(rows, k), k);
    std::sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [d, k] : gaps) {
        const float x = 0.5f * (rows[k].xl + rows[k + 1].xl);
        const std::optional<Row> r =
            between(rows[k], rows[k + 1], x, xtol, std::max(xtol, 0.1f * (x - rows[k].xl)), false);
        if (!r || !(r->xl > rows[k].xl && r->xl < rows[k + 1].xl)) continue;
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(k + 1), *r);
        return true;
    }
    return false;
}

// ---------------------------------------- rows where the look-up misses
//
// A table's look-ups read the parabola through three neighbouring rows.
// Where the line's curve bends sharply between rows (where a bottom chain
// or a clump lifts off, or a buoy lands: the knee of the curve), the
// parabola misses the line.  The line itself is found in the middle of each
// gap whose look-up is in doubt, and where the look-up meets it there, at a
// quarter and three quarters of the gap too (a knee off the middle bends
// the curve there while the middle still reads true: a buoyed line's
// look-up met the middle of a 23 m gap within 0.1 % and missed by 0.55 % at
// three quarters); where the look-up misses it, it is put in as a row, and
// the gaps beside it are looked at again.  A configuration found that the
// look-up meets is kept aside: it is put in later where a row put in beside
// it changes the parabola through it.

// A row goes in where the look-up misses the line by more than this (the
// look-ups are held to half a per cent).
constexpr float kMissPutIn = 0.003f;
// A gap where the look-up misses by more than this is said (ReadsWorse).
constexpr float kReadsWorse = 0.005f;
// A gap looked at for what the look-up misses there, once the rows have run
// out, has its quarters looked at where its middle is missed by more than
// this (and no more than kReadsWorse): a kink inside the gap can make the
// miss at a quarter half as large again as the middle's and more (0.43 %
// in the middle, 0.78 % at a quarter; 0.47 and 0.65 %), where a smooth
// stretch leaves the quarters near the middle's or below (0.44 and 0.45 %,
// 0.40 and 0.31 %, 0.33 and 0.30 %), and each look is a search by distance.
constexpr float kQuartersLookedAt = 0.004f;
// A row put in where the look-up missed the line by more than this has
// the gaps beside it looked at: a knee (put_rows_where_look_up_misses).
// Looked at beside every row put in where it missed by more than half a
// per cent, the README example's line by the element method under 0.8 m/s
// across ran out of rows, and its look-up missed 0.57 % where it had
// missed 0.43 %.  A catenary table looks beside every row put in where the
// look-up missed by more than half a per cent (kReadsWorse): two
// touch-downs on a seabed rising 2 degrees under 0.8 m/s across had a row
// put in where the look-up missed by 0.99 %, and the half below it, whose
// parabolas met, read the line 0.59 % off with 25 of its 40 rows.
constexpr float kFarMiss = 0.01f;
// A gap is looked at where the parabolas through its rows and the row
// before, and through its rows and the row after, part by more than this in
// its middle: in a smooth stretch of the curve they part by about twice
// the look-up's miss there.
constexpr float kDoubtLookedAt = 0.002f;
// How unsure the look-up is in the gap after row K where the curve bends
// sharply about it (the chord slopes of the gaps before and after it part by
// more than kKneeSlopes): how far the look-up's parabola in its middle lies
// from the lines through the gaps beside it and from its chord, the largest
// relative to its chord; 0 elsewhere.  A knee inside the gap bends the curve
// between those lines, wherever the parabolas through its rows and the rows
// beside them lie: a clumped rope's knee, where its tension rose from 118 to
// 140 kN over a gap of 60 m, had both meet in its middle to 0.2 % (the four
// rows on one parabola) where the look-up missed the line by 4.4 %.
constexpr float kKneeSlopes = 4.0f;
float knee_doubt(const std::vector<Row>& rows, std::size_t k) {
    if (k < 1 || k + 2 >= rows.size()) return 0.0f;
    const auto slope = [&](std::size_t j) { return (rows[j + 1].tens - rows[j].tens) / (rows[j + 1].xl - rows[j].xl); };
    const float before = slope(k - 1), after = slope(k + 1);
    if (!(before > 0.0f && after > 0.0f)) return 0.0f;
    if (after < kKneeSlopes * before && before < kKneeSlopes * after) return 0.0f;
    const float xm = 0.5f * (rows[k].xl + rows[k + 1].xl);
    const float looked_up = frame::QUADIN(1, rows[k].xl, rows[k].tens, rows[k + 1].xl, rows[k + 1].tens,
                                          rows[k + 2].xl, rows[k + 2].tens, xm);
    const float chord = 0.5f * (rows[k].tens + rows[k + 1].tens);
    const float left = rows[k].tens + before * (xm - rows[k].xl), right = rows[k + 1].tens + after * (xm - rows[k + 1].xl);
    return std::max({std::fabs(looked_up - chord), std::fabs(looked_up - left), std::fabs(looked_up - right)}) / chord;
}

// A gap across which the tension rises by more than this share is looked at
// whatever its parabolas say, after the gaps they put in doubt: a buoyed
// line's gap where its tension rose from 422 to 560 kN over 19 m read the
// line 1.1 % off in its middle with its parabolas meeting there.
constexpr float kRiseLookedAt = 0.1f;

// Whether the suspended length passes one of the lengths NODES (from the
// fairlead) across the gap after row K of ROWS.
bool passes_a_node(const std::vector<Row>& rows, std::size_t k, std::span<const float> nodes) {
    const float a = std::min(rows[k].susp, rows[k + 1].susp), b = std::max(rows[k].susp, rows[k + 1].susp);
    return std::any_of(nodes.begin(), nodes.end(), [&](float j) { return a < j && j <= b; });
}

// Whether the line lifts off the seabed, or lands on it, across the gap
// after row K of ROWS (LiftOffs): its suspended length reaches one of the
// joints, or its rate with distance there and in a gap beside it part by
// kSuspendedKnee (where it moves by more than kSuspendedMoves; stretch
// alone moves it by a few thousandths).
constexpr float kSuspendedKnee = 2.5f;
constexpr float kSuspendedMoves = 0.05f;
bool lifts_off_between(const std::vector<Row>& rows, std::size_t k, const LiftOffs& lift_offs) {
    if (passes_a_node(rows, k, lift_offs.joints)) return true;
    if (!lift_offs.suspended_knees) return false;
    const auto rate = [&](std::size_t j) {
        return std::fabs((rows[j + 1].susp - rows[j].susp) / (rows[j + 1].xl - rows[j].xl));
    };
    const float here = rate(k);
    const auto parts = [&](float there) {
        const float lo = std::min(here, there), hi = std::max(here, there);
        return hi > kSuspendedMoves && hi > kSuspendedKnee * lo;
    };
    return (k >= 1 && parts(rate(k - 1))) || (k + 2 < rows.size() && parts(rate(k + 1)));
}

// A configuration sought in a gap to see whether the look-up misses it lies
// within this share of the gap from the distance sought (its middle or a
// quarter; at least a hundred-thousandth of the distance, well above a
// float's resolution), where the method finds it by a search on the force.
// Accepted anywhere within a tenth of the way from the row below (at least
// a centimetre), as a row between far rows is, the middle of a gap came
// back up to 3 % of the gap off it, of a gap of 8 cm a quarter of it, and
// the rows put in there did not halve the gaps they split.
constexpr float kProbeSlack = 0.01f;

// How far the look-ups of ROWS miss the configuration R of the line found
// in the gap after row K: the tension looked up at its distance, and the
// distance looked up at its tension (as the line's tension at that
// distance, along the gap's slope), relative to its tension.
float look_up_miss(const std::vector<Row>& rows, std::size_t k, const Row& r, int unit) {
    const std::size_t none = rows.size();
    const float t = look_up(rows, none, false, r.xl, unit), x = look_up(rows, none, true, r.tens, unit);
    if (std::isnan(t) || std::isnan(x)) return std::numeric_limits<float>::infinity();
    const float slope = (rows[k + 1].tens - rows[k].tens) / (rows[k + 1].xl - rows[k].xl);
    return std::max(std::fabs(t - r.tens), std::fabs(x - r.xl) * slope) / r.tens;
}

// The gap of ROWS that holds the distance X: K with rows K and K + 1 on
// either side of it; none outside the rows.
std::optional<std::size_t> gap_of(const std::vector<Row>& rows, float x) {
    for (std::size_t k = 0; k + 1 < rows.size(); ++k)
        if (rows[k].xl < x && x < rows[k + 1].xl) return k;
    return std::nullopt;
}

// Whether R lies between rows K and K + 1 of ROWS (lies_between).
bool fits_between(const std::vector<Row>& rows, std::size_t k, const Row& r) {
    return lies_between(rows[k], r, rows[k + 1]);
}

// The rows put into a table's rows where the look-up misses the line
// (put_rows_where_look_up_misses), and what was found on the way: the gaps
// looked at, the gaps beside a far miss, the configurations kept aside.
class MissedRows {
public:
    MissedRows(std::vector<Row>& rows, const RowBetween& between, std::size_t most, float xtol, int unit, bool knees,
               const LiftOffs& lift_offs, const RowAtTension& at_tension, const RowFrom& from_row)
        : rows_(rows), between_(between), most_(most), xtol_(xtol), unit_(unit), knees_(knees),
          lift_offs_(lift_offs), at_tension_(at_tension), from_row_(from_row) {}

    // The rows put in; whether they ran out before every gap in doubt was
    // looked at.
    bool put_rows();
    // What the rows could not bring within half a per cent (RAN_OUT: as
    // put_rows said).
    std::vector<ReadsWorse> reads_worse(bool ran_out);

private:
    void note(std::vector<ReadsWorse>& worse, std::size_t k, float miss) const;
    bool jump(std::size_t k) const;
    void measure_past_jumps(std::vector<ReadsWorse>& worse);
    // Whether the gap after row K is one of GAPS, gaps named by their rows'
    // distances.
    bool listed(const std::vector<std::pair<float, float>>& gaps, std::size_t k) const {
        return std::find(gaps.begin(), gaps.end(), std::pair{rows_[k].xl, rows_[k + 1].xl}) != gaps.end();
    }
    bool looked(std::size_t k) const { return listed(looked_at_, k); }
    bool beside_a_far_miss(std::size_t k) const { return listed(beside_far_miss_, k); }
    void put_in(std::size_t k, Row r);
    bool make_room();
    bool smooth(std::size_t k) const { return lift_offs_.plain && !passes_a_node(rows_, k, lift_offs_.nodes); }
    // The gap after row K: its width; whether it is too narrow to be looked
    // at (four times XTOL), or to have its quarters looked at while rows go
    // in (eight times XTOL); whether the tension climbs across it by more
    // than kSteepRise.
    float width(std::size_t k) const { return rows_[k + 1].xl - rows_[k].xl; }
    bool too_narrow(std::size_t k) const { return width(k) <= 4.0f * xtol_; }
    bool narrow(std::size_t k) const { return width(k) <= 8.0f * xtol_; }
    bool steep(std::size_t k) const;
    std::optional<Row> probe(std::size_t k, bool measure, bool node_gap, bool narrow_quarters = false);
    bool steep_and_narrow(std::size_t k) const;
    float doubt_at(std::size_t k) const {
        return knees_ ? std::max(doubt(rows_, k), knee_doubt(rows_, k)) : doubt(rows_, k);
    }
    bool just_in_doubt(std::size_t k, bool measuring = false) const;
    float in_doubt(std::size_t k, bool measuring = false) const;
    // A gap looked at only because a node lifts off in it takes a row only
    // where the look-up misses by more than kReadsWorse.
    bool node_only(std::size_t k) const {
        return !(doubt_at(k) > kDoubtLookedAt) && !just_in_doubt(k) && passes_a_node(rows_, k, lift_offs_.nodes);
    }

    std::vector<Row>& rows_;
    const RowBetween& between_;
    const std::size_t most_;
    const float xtol_;
    const int unit_;
    const bool knees_;
    const LiftOffs& lift_offs_;
    const RowAtTension& at_tension_;
    const RowFrom& from_row_;
    std::vector<Row> aside_;                           // configurations found that the look-up met
    std::vector<std::pair<float, float>> looked_at_;  // gaps looked at
    // The narrow gaps of a catenary table looked at for a row where the
    // search along their branch found nothing: looked at again, for what
    // the look-up misses, as the line data find the line there.
    std::vector<std::pair<float, float>> unseen_;
    // The gaps beside a row put in where the look-up missed the line by
    // more than kFarMiss (a catenary table's: kReadsWorse): the curve bends
    // hard there, and the parabolas through a half and its neighbours can
    // meet where the look-up still misses (a clumped line on a seabed
    // rising 10 deg under 0.8 m/s across, its row put in at 1128.4 m where
    // the look-up had missed by 2.4 %: in the half below it, 0.46 % in its
    // middle and 0.72 % at its first quarter, its parabolas not in doubt).
    // Not the halves of such a half: where the line jumps from one
    // configuration to the next, the look-up misses by as much in every
    // gap that holds the jump, however narrow (so a clumped line's jump
    // from 268.7 to 271.0 kN within 0.18 m took its table's last five rows).
    std::vector<std::pair<float, float>> beside_far_miss_;
};

void MissedRows::put_in(std::size_t k, Row r) {
    const float far = knees_ ? kFarMiss : kReadsWorse;
    const bool far_miss = !beside_a_far_miss(k) && look_up_miss(rows_, k, r, unit_) > far;
    r.missed = true;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(k + 1), r);
    if (far_miss) {
        beside_far_miss_.emplace_back(rows_[k].xl, r.xl);
        beside_far_miss_.emplace_back(r.xl, rows_[k + 2].xl);
    }
}

// Room made, where the rows have run out, by leaving out a row put
// between far rows that the look-up between the others meets.
bool MissedRows::make_room() {
    std::optional<std::size_t> take;
    float least = kMissPutIn;
    for (std::size_t k = 1; k + 1 < rows_.size(); ++k) {
        if (!rows_[k].placed || rows_[k].missed) continue;
        // The rows that lay out a stretch of (almost) one tension, as a
        // slack chain folded on the seabed, say where it lies: kept.
        if (rows_[k + 1].tens - rows_[k - 1].tens < 1.0e-3f * rows_[k].tens) continue;
        const float e = error_without(rows_, k, unit_);
        if (e < least) {
            take = k;
            least = e;
        }
    }
    if (!take) return false;
    aside_.push_back(rows_[*take]);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*take));
    return true;
}

// A gap of a plain line (LiftOffs::plain) has its middle looked at
// alone: its curve is smooth, and the look-up's parabola misses it most
// near the middle (with the curve's third derivative even across the
// gap, a tenth of the gap off it and by 3 % more; the README example's
// line, its middle missed by 0.01 to 0.27 %, was missed by at most a
// tenth as much more at a quarter).  Where its touch-down passes a
// joint, the weight lifted changes, and the curve's bend with it, but
// not its slope (the README example's line at its two joints: 0.06 and
// 0.03 % in the middle, less at the quarters).  A node of the element
// method lifting off kinks it: those gaps have their quarters looked
// at.
// The gap after row K looked at: the line found in its middle, and
// where the look-up meets it there, at its quarters (of a gap wide
// enough to hold them apart), each within kProbeSlack of the gap from
// where it is sought; the configuration it misses by more than
// kMissPutIn.  Those it meets are kept aside.  MEASURE (no row can be
// put in any more, the gap is looked at for what the look-up misses):
// where the middle is missed by more than kQuartersLookedAt but no more
// than kReadsWorse, the quarters are looked at too, until one is missed
// by more (a weak buoy's line whose tension kinks a quarter of the way
// into a gap of a full table was missed by 0.47 % in its middle and
// 0.65 % at that quarter), and every configuration found is kept aside.
// NODE_GAP (a gap looked at only because a node of the element method
// lifts off in it): a row goes in where the look-up misses by more than
// kReadsWorse, and the quarters are looked at only where the middle is
// missed by more than kMissPutIn (such gaps are many, and each look a
// search; a node of sloped_start_lines.dat's line 5 lifting off just
// past a row, under 0.8 m/s across it, kinked its gap of 0.57 m where
// the middle was missed by 0.33 % and a quarter by 0.59 %).
// NARROW_QUARTERS: the quarters of a gap too narrow to have them looked at
// while rows go in are looked at too (steep_and_narrow).
std::optional<Row> MissedRows::probe(std::size_t k, bool measure, bool node_gap, bool narrow_quarters) {
    looked_at_.emplace_back(rows_[k].xl, rows_[k + 1].xl);
    const bool middle_alone = smooth(k);
    const float threshold = node_gap ? kReadsWorse : kMissPutIn;
    std::optional<Row> missed;
    bool found = false;
    float worst = 0.0f, middle = 0.0f;
    for (const float at : {0.5f, 0.25f, 0.75f}) {
        const bool go_on = measure && middle > kQuartersLookedAt && worst <= kReadsWorse;
        if (at != 0.5f && (middle_alone || (narrow(k) && !narrow_quarters) || (missed && !go_on) ||
                           (node_gap && !(middle > kMissPutIn))))
            break;
        const float x = rows_[k].xl + at * width(k);
        const float slack = std::max(kProbeSlack * width(k), 1.0e-5f * std::fabs(x));
        std::optional<Row> r;
        if (lift_offs_.plain && at_tension_) {
            // A plain line's configuration at the tension the look-up
            // gives at X, one shot: it lies off X by what the look-up
            // misses, as near the middle as the search's would.
            const float t = look_up(rows_, rows_.size(), false, x, unit_);
            if (t > rows_[k].tens && t < rows_[k + 1].tens) r = at_tension_(rows_[k], rows_[k + 1], t);
        }
        if (!r) r = between_(rows_[k], rows_[k + 1], x, xtol_, slack, false);
        // Where the catenary's search along the branch of the gap's rows
        // meets no configuration, the line is sought as its line data seek
        // it, anywhere between the two rows (the README example's line under
        // 3.5 m/s 130 degrees off its plane: gaps of 60 and 80 m where the
        // branch held nothing, its look-up 9.4 % and 1.0 % off there; a
        // deep-water buoyed line under 0.8 m/s across that jumps from 241.4
        // to 250.2 kN within centimetres, read 2.3 % off in a gap where the
        // search met neither, unsaid).  For a row, only in a gap wide enough
        // that the gaps it leaves are looked at again: in one of 6 cm at a
        // floating rope's knee (lifted_lines.dat line 6), a row put in so
        // left a gap of 3 cm that read the line 0.97 % off, unsaid.
        if (!r && !knees_ && (measure || !narrow(k)))
            r = between_(rows_[k], rows_[k + 1], x, xtol_, slack, true);
        found = found || r.has_value();
        if (!r || !fits_between(rows_, k, *r)) continue;
        const float m = look_up_miss(rows_, k, *r, unit_);
        if (at == 0.5f) middle = m;
        if (m > threshold && m > worst) {
            missed = r;
            worst = m;
        }
        if (measure || !(m > threshold)) aside_.push_back(*r);
    }
    if (!found && !measure && !knees_ && narrow(k))
        unseen_.emplace_back(rows_[k].xl, rows_[k + 1].xl);
    return measure ? std::nullopt : missed;
}

// How much in doubt the gap after row K is: how far its parabolas part,
// with KNEES also how far the look-up lies from the lines beside a
// knee; the first gap, a gap across which the tension rises by more
// than kRiseLookedAt, one across which something lifts off the seabed
// (LIFT_OFFS), one beside a row put in where the look-up missed by more
// than kFarMiss (a catenary table's: kReadsWorse), and in a catenary
// table one whose parabolas of the distance by tension part by more than
// kTensionDoubtLookedAt (tension_doubt; kDoubtLookedAt once the rows have
// run out), just in doubt (looked at after the others).  On a plain line
// neither the rise of the tension, a lift-off nor a row beside puts a gap
// in doubt alone: its curve is smooth (a touch-down passing a joint bends
// it, without a kink), and its parabolas say where the look-up misses; a
// node of the element method lifting off still does.  The first gap has
// no row before it: its parabola is held against its chord alone, which a
// curve bending up from the slack end meets no better (an element table of
// the README example's line read 0.81 % off in its first gap, its parabola
// passing a node's lift-off in the next).
// MEASURING: the rows have run out, and the gaps are looked at for what
// the look-up misses there, to say it (those whose parabolas of the
// distance by tension part by more than kDoubtLookedAt too).
bool MissedRows::just_in_doubt(std::size_t k, bool measuring) const {
    return k == 0 ||
           (!lift_offs_.plain && (rows_[k + 1].tens > (1.0f + kRiseLookedAt) * rows_[k].tens ||
                                  lifts_off_between(rows_, k, lift_offs_) || beside_a_far_miss(k))) ||
           (!knees_ && tension_doubt(rows_, k) > (measuring ? kDoubtLookedAt : kTensionDoubtLookedAt));
}

float MissedRows::in_doubt(std::size_t k, bool measuring) const {
    const float d = doubt_at(k);
    if (d > kDoubtLookedAt) return d;
    if (just_in_doubt(k, measuring) || passes_a_node(rows_, k, lift_offs_.nodes))
        return std::nextafter(kDoubtLookedAt, 1.0f);
    return d;
}

bool MissedRows::put_rows() {
    bool ran_out = false;
    for (;;) {
        // A configuration kept aside that the look-up now misses, the worst
        // first: it costs no search.
        std::optional<std::size_t> worst;
        float worst_miss = kMissPutIn;
        for (std::size_t u = 0; u < aside_.size(); ++u) {
            const std::optional<std::size_t> k = gap_of(rows_, aside_[u].xl);
            if (!k || !fits_between(rows_, *k, aside_[u])) continue;
            const float m = look_up_miss(rows_, *k, aside_[u], unit_);
            if (m > worst_miss && m > (node_only(*k) ? kReadsWorse : kMissPutIn)) {
                worst = u;
                worst_miss = m;
            }
        }
        // Else the gap most in doubt that holds no configuration found.
        std::optional<std::size_t> gap;
        float most_doubt = kDoubtLookedAt;
        for (std::size_t k = 0; !worst && k + 1 < rows_.size(); ++k) {
            if (too_narrow(k) || looked(k)) continue;
            const float d = in_doubt(k);
            if (d > most_doubt) {
                gap = k;
                most_doubt = d;
            }
        }
        if (!worst && !gap) break;
        if (rows_.size() < most_) {
            if (worst) {
                const Row r = aside_[*worst];
                aside_.erase(aside_.begin() + static_cast<std::ptrdiff_t>(*worst));
                put_in(*gap_of(rows_, r.xl), r);
            } else if (const std::optional<Row> r = probe(*gap, false, node_only(*gap))) {
                put_in(*gap, *r);
            }
            continue;
        }
        ran_out = true;
        if (!make_room()) break;
    }
    return ran_out;
}

// A gap looked at while rows went in, too narrow to have its quarters
// looked at then (eight times XTOL, but wide enough to be looked at), across
// which the tension climbs by more than kSteepRise: the line can kink inside
// it where its middle meets the look-up, and its quarters are looked at
// once the rows are set, for what the look-up misses there.  A floating
// rope's knee (lifted_lines.dat line 6: chain, floating rope, chain in 80 m
// of water) by the element method climbs from 132.9 to 142.1 kN between its
// rows at 373.08 and 373.16 m: the look-up met its middle within 0.20 %,
// and missed its first quarter by 0.69 %, unsaid.  (Across a gap where the
// tension rises by less, the look-up between its rows can hardly miss a
// quarter by half a per cent.)  A jump (below) rises so too.
constexpr float kSteepRise = 0.01f;
bool MissedRows::steep(std::size_t k) const { return rows_[k + 1].tens > (1.0f + kSteepRise) * rows_[k].tens; }
bool MissedRows::steep_and_narrow(std::size_t k) const { return looked(k) && !too_narrow(k) && narrow(k) && steep(k); }

// The gap after row K noted in WORSE as missed by MISS (the largest miss
// noted for it).
void MissedRows::note(std::vector<ReadsWorse>& worse, std::size_t k, float miss) const {
    for (ReadsWorse& w : worse)
        if (w.from == rows_[k].xl) {
            w.miss = std::max(w.miss, miss);
            return;
        }
    worse.push_back({rows_[k].xl, rows_[k + 1].xl, miss});
}

std::vector<ReadsWorse> MissedRows::reads_worse(bool ran_out) {
    std::vector<ReadsWorse> worse;
    // A gap in doubt that the rows ran out before was looked at is looked
    // at now, for what the look-up misses there: half the parting of its
    // parabolas, taken for it before, said 0.68 % for a gap of a buoyed
    // line's knee where the look-up missed it by 4.8 %, and nothing at all
    // for the gap where a buoy's line jumps from one configuration to the
    // next (its tension by 4 % within 2 dm), where it missed by 2.9 %.
    for (std::size_t k = 0; k + 1 < rows_.size(); ++k)
        if (!looked(k) && !too_narrow(k) && in_doubt(k, ran_out) > kDoubtLookedAt)
            probe(k, true, false);
    for (std::size_t k = 0; k + 1 < rows_.size(); ++k)
        if (listed(unseen_, k)) probe(k, true, false);
    for (std::size_t k = 0; k + 1 < rows_.size(); ++k)
        if (steep_and_narrow(k)) probe(k, true, false, true);
    for (const Row& r : aside_)
        if (const std::optional<std::size_t> k = gap_of(rows_, r.xl); k && fits_between(rows_, *k, r)) {
            const float m = look_up_miss(rows_, *k, r, unit_);
            if (m > kReadsWorse) note(worse, *k, m);
        }
    if (from_row_) measure_past_jumps(worse);
    std::sort(worse.begin(), worse.end(), [](const ReadsWorse& a, const ReadsWorse& b) { return a.from < b.from; });
    return worse;
}

// A jump: a gap across which the tension rises by more than kSteepRise, too
// narrow to be looked at (four times XTOL), or too narrow to have its
// quarters looked at (eight times XTOL) where the tension rises across it
// at least kJumpSteeper times as steeply as across the gaps beside it.  The
// element method's plain chain of the optimum fixture (1000 m in 200 m of
// water) jumps from 372.2 to 385.6 kN between its rows at 854.14 and
// 854.16 m, as its last node leaves the seabed: the rows above follow the
// configurations past the jump, while the line by distance, continued from
// below (and its line data, from the straight start), keeps the chain on
// the seabed up to 854.4 m (372 to 375 kN), and the look-up there read
// 3.5 % above it, unsaid.  A floating rope held down by a 100 kN clump on a
// seabed rising 10 degrees, friction 1 (clumped_rope_rising.dat line 3),
// under 0.8 m/s across it, jumps from 134.2 to 138.6 kN between its rows at
// 654.51 and 654.58 m: its rows below follow the lower configurations down
// from there, where the line by distance, continued from above (and its
// line data, from the straight start), holds the upper ones down to
// 648.7 m, 3.5 % above the look-up, unsaid.
constexpr float kJumpSteeper = 10.0f;
// How many gaps beside a jump are looked at, at most, on either side.
constexpr std::size_t kPastJump = 8;

bool MissedRows::jump(std::size_t k) const {
    if (!narrow(k) || !steep(k)) return false;
    if (too_narrow(k)) return true;
    const auto slope = [&](std::size_t j) { return (rows_[j + 1].tens - rows_[j].tens) / width(j); };
    const float here = slope(k);
    return (k == 0 || here > kJumpSteeper * slope(k - 1)) &&
           (k + 2 == rows_.size() || here > kJumpSteeper * slope(k + 1));
}

// The line continued by FROM_ROW across each jump and along the gaps beside
// it while the look-up misses it there by more than half a per cent, each
// point continued from the configuration found before: up from the row
// below the jump (the middle of the jump's gap, then the middle and
// quarters of each gap above it), and down from the row above it (the
// same, the other way), as a line followed from one distance to the next
// holds it on either side of a jump.  Every such miss
// noted in WORSE against its gap.
void MissedRows::measure_past_jumps(std::vector<ReadsWorse>& worse) {
    const std::size_t none = rows_.size();
    // The look-up's miss of the line continued from FROM at the share AT of
    // the gap after row J (none where it is not found there); FROM moves on
    // to the configuration found.
    const auto miss_at = [&](Row& from, std::size_t j, float at) -> std::optional<float> {
        const float x = rows_[j].xl + at * width(j);
        const std::optional<Row> r = from_row_(from, x);
        if (!r || !(std::fabs(r->xl - x) <= std::max(kProbeSlack * width(j), xtol_))) return std::nullopt;
        from = *r;
        const float t = look_up(rows_, none, false, r->xl, unit_);
        return std::fabs(t - r->tens) / r->tens;
    };
    // The gap after row J looked at from FROM at the shares AT (only the
    // middle of a gap too narrow for its quarters): whether the look-up
    // missed the line there.
    const auto measure_gap = [&](Row& from, std::size_t j, std::initializer_list<float> shares) {
        bool missed = false;
        for (const float at : shares) {
            if (at != 0.5f && narrow(j)) continue;
            const std::optional<float> m = miss_at(from, j, at);
            if (!m || !(*m > kReadsWorse)) continue;
            note(worse, j, *m);
            missed = true;
        }
        return missed;
    };
    for (std::size_t k = 0; k + 1 < rows_.size(); ++k) {
        if (!jump(k)) continue;
        Row from = rows_[k];
        for (std::size_t j = k; j + 1 < rows_.size() && j < k + kPastJump; ++j)
            if (!measure_gap(from, j, {0.25f, 0.5f, 0.75f}) && j > k) break;
        from = rows_[k + 1];
        for (std::size_t j = k + 1; j-- > 0 && j + kPastJump > k;)
            if (!measure_gap(from, j, {0.75f, 0.5f, 0.25f}) && j < k) break;
    }
}

// Rows put into ROWS where the look-up misses the line, up to MOST rows,
// found by BETWEEN to XTOL; gaps narrower than four times XTOL are left as
// they are.  Returns the gaps where the look-up still misses by more than
// half a per cent, as far as was found: where it misses a configuration of
// the line so (the rows ran out), the gaps in doubt that the rows ran out
// before were looked at looked at for it.
std::vector<ReadsWorse> put_rows_where_look_up_misses(std::vector<Row>& rows, const RowBetween& between,
                                                      std::size_t most, float xtol, int unit, bool knees,
                                                      const LiftOffs& lift_offs, const RowAtTension& at_tension,
                                                      const RowFrom& from_row) {
    MissedRows m(rows, between, most, xtol, unit, knees, lift_offs, at_tension, from_row);
    const bool ran_out = m.put_rows();
    return m.reads_worse(ran_out);
}

}  // namespace

bool lies_between(const Row& a, const Row& r, const Row& b) {
    return a.xl < r.xl && r.xl < b.xl && a.tens < r.tens && r.tens < b.tens && a.in_plane() < r.in_plane() &&
           r.in_plane() < b.in_plane();
}

std::vector<Row> grid_rows(const TableColumns& c, std::size_t n, const std::vector<float>& above,
                           const std::vector<FairleadShare>* shares) {
    std::vector<Row> grid(n);
    for (std::size_t u = 0; u < n; ++u) {
        grid[u] = {c.xl[u], c.tens[u], c.tx[u], c.ty[u], c.tz[u], c.susp[u], c.tenanc[u], c.aux[u], above[u], false, FairleadShare{}};
        if (shares != nullptr && u < shares->size()) grid[u].share = (*shares)[u];
    }
    return grid;
}

void put_rows(const std::vector<Row>& rows, const TableColumns& c, std::vector<float>& above,
              std::vector<FairleadShare>* shares) {
    above.resize(rows.size());
    if (shares != nullptr) shares->resize(rows.size());
    for (std::size_t u = 0; u < rows.size(); ++u) {
        const Row& r = rows[u];
        c.xl[u] = r.xl;
        c.tens[u] = r.tens;
        c.tx[u] = r.tx;
        c.ty[u] = r.ty;
        c.tz[u] = r.tz;
        c.susp[u] = r.susp;
        c.tenanc[u] = r.tenanc;
        c.aux[u] = r.aux;
        above[u] = r.above;
        if (shares != nullptr) (*shares)[u] = r.share;
    }
}

std::optional<std::vector<Row>> placed_rows(const std::vector<Row>& grid, bool lifted, const RowBetween& between,
                                            int want, int room, int unit, std::optional<float> from,
                                            std::vector<ReadsWorse>* reads_worse, bool knees,
                                            const LiftOffs& lift_offs, const RowAtTension& at_tension,
                                            const RowFrom& from_row) {
    const std::size_t n = grid.size();
    if (n < 3) return std::nullopt;
    const float span = grid.back().xl - from.value_or(grid.front().xl);
    if (!(span > 0.0f)) return std::nullopt;
    const float jump = 0.25f * span, limit = 2.0f * span / static_cast<float>(n - 1);
    // The distances sought are spread at most 0.8 of LIMIT apart, and met
    // as the search by distance meets one (the same table with and without
    // a current across the line then has the same rows).
    const float step = 0.8f * limit, xtol = std::min(0.01f, 0.1f * limit);
    std::vector<Row> rows;
    // The far gaps where no configuration was found to put in, however far
    // the rows put in before reached into them.
    std::vector<ReadsWorse> unfound;
    rows.push_back(grid.front());
    for (std::size_t u = 1; u < n; ++u) {
        const Row& upper = grid[u];
        const float gap = upper.xl - grid[u - 1].xl;
        if (lifted && gap > jump) {
            const int more = static_cast<int>(std::ceil(gap / step)) - 1;
            for (int k = 1; k <= more; ++k) {
                const float x = grid[u - 1].xl + gap * static_cast<float>(k) / static_cast<float>(more + 1);
                if (!(x > rows.back().xl + xtol)) continue;
                const std::optional<Row> r =
                    between(rows.back(), upper, x, xtol, std::max(xtol, 0.1f * (x - rows.back().xl)), true);
                if (!r || !(r->xl > rows.back().xl && r->xl < upper.xl)) {
                    if (upper.xl - rows.back().xl > jump)
                        unfound.push_back({rows.back().xl, upper.xl, std::numeric_limits<float>::infinity()});
                    break;
                }
                rows.push_back(*r);
            }
        }
        rows.push_back(upper);
    }
    one_row_per_end_of_a_fold(rows);
    const std::size_t most = want > 0 ? static_cast<std::size_t>(want) : static_cast<std::size_t>(room);
    // Where the table holds as many rows as it needs, rows go where the
    // look-up misses; a caller that fixes their number has them chosen by
    // the look-up's error below.
    std::vector<ReadsWorse> worse;
    if (want == 0) {
        worse = put_rows_where_look_up_misses(rows, between, most, xtol, unit, knees, lift_offs, at_tension, from_row);
        // A row put in below a fold can find the fold's configuration a
        // little further down than the row that said its end: that row
        // gives way to it.
        one_row_per_end_of_a_fold(rows);
    }
    while (rows.size() > most) {
        const std::optional<std::size_t> k = row_to_take(rows, unit);
        if (!k) return std::nullopt;
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*k));
    }
    while (want > 0 && rows.size() < static_cast<std::size_t>(want))
        if (!put_row_where_least_sure(rows, between, xtol)) return std::nullopt;
    ascend_fold(rows);
    for (std::size_t k = 1; k < rows.size(); ++k)
        if (!(rows[k].xl > rows[k - 1].xl && rows[k].tens > rows[k - 1].tens &&
              rows[k].in_plane() > rows[k - 1].in_plane()))
            return std::nullopt;
    if (reads_worse != nullptr) {
        // Only the unfound gaps whose rows the table still holds.
        for (const ReadsWorse& g : unfound)
            for (std::size_t k = 0; k + 1 < rows.size(); ++k)
                if (rows[k].xl == g.from && rows[k + 1].xl == g.to) worse.push_back(g);
        std::sort(worse.begin(), worse.end(), [](const ReadsWorse& a, const ReadsWorse& b) { return a.from < b.from; });
        *reads_worse = worse;
    }
    return rows;
}

}  // namespace linestatics::table
