// Where the rows of a table lie, for both methods: the rows of its grid
// (of fairlead tensions for the catenary, of horizontal forces for the
// elements), and, for a line that a buoy or a floating segment lifts, rows
// put between rows of the grid that lie far apart in distance.  Internal to
// the tabulation.
//
// The grid crowds its rows at the slack end in tension, so that they lie
// closest in distance where the tension rises fastest: around the
// pretension, where the look-ups by distance of a whole run interpolate.  A
// lifted line can span hundreds of metres more for a small rise of its
// tension at its slack end, so two neighbouring rows of the grid can lie far
// apart there.  Where two neighbouring rows lie further apart than a quarter
// of the table's distances (its first row to its last; for an element table
// whose first row was found by distance further down the slack end, from
// the first row its grid started at), rows are put between
// them, at distances spread evenly over the gap, until no two there lie
// further apart than two grid steps of the distances, 2 / (N - 1) of them
// (N the grid's rows).  They come beside the rows of the grid, never in
// their place: the table holds more rows than its grid where it has room.
// Where the table holds as many rows as it needs (the caller does not fix
// their number), rows are also put where the three-point look-up between
// neighbouring rows misses the line: a gap whose parabolas through its rows
// and the row before, and through its rows and the row after, part by more
// than 0.2 % in its middle is looked at, the line found there, and put in
// as a row where the look-up misses it by more than 0.3 % (the knee where a
// bottom chain or a clump lifts off); a row put between far rows that the
// look-up between the others meets gives way where the room runs out.
// A stretch of one configuration laid out to many distances (the slack
// chain at the anchor folded on a flat seabed) is said once, by the first
// and the last row found in it.  Where the table must hold fewer rows than
// were found (its caller fixes their number, or the room runs out), the rows
// kept are chosen by the look-up's error: the row that the look-up between
// the others misses least goes first.  Where the caller asks for more rows
// than were found (the second level of a characteristic holds as many as the
// first), a row is put in the middle of the gap where the look-up is least
// sure.
#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "linestatics/characteristic/licha.hpp"

namespace linestatics::table {

// One row of a table: its columns, how far its line lies above the water
// surface, whether it was put between two rows of the grid, and how the
// fairlead's share of the current across the line's plane (TY) was come by.
struct Row {
    float xl = 0.0f, tens = 0.0f, tx = 0.0f, ty = 0.0f, tz = 0.0f, susp = 0.0f, tenanc = 0.0f, aux = 0.0f;
    float above = 0.0f;
    bool placed = false;
    FairleadShare share;
    /// Put in where the look-up between its neighbours missed the line.
    bool missed = false;
    /// The catenary's fairlead tension in the line's plane as its shot gave
    /// it (TENS adds the current's share across the plane, TY), for the
    /// warning of a current force turned far out of the plane (CURANG).
    float fl = 0.0f;
    /// The fairlead tension in the line's plane.
    float in_plane() const { return std::hypot(tx, tz); }
};

// Whether R lies between the rows LOWER and UPPER in distance, tension and
// tension in the line's plane, so that rows ascend with it put between them.
bool lies_between(const Row& lower, const Row& r, const Row& upper);

// The columns of a table, each with room for the rows it may hold.
struct TableColumns {
    std::span<float> xl, tens, tx, ty, tz, susp, tenanc, aux;
};

// The first N rows of COLUMNS as rows of the grid (ABOVE: per row, how far
// the line lies above the water surface; SHARES, where given, per row how
// its TY was come by).
std::vector<Row> grid_rows(const TableColumns& columns, std::size_t n, const std::vector<float>& above,
                           const std::vector<FairleadShare>* shares = nullptr);

// ROWS into COLUMNS, and how far each lies above the water surface into
// ABOVE (as many as the rows); where SHARES is given, how each row's TY was
// come by into it.
void put_rows(const std::vector<Row>& rows, const TableColumns& columns, std::vector<float>& above,
              std::vector<FairleadShare>* shares = nullptr);

// The configuration of the line between the rows LOWER and UPPER (of the
// table, in that order), aimed at the distance X and found to XTOL where the
// method finds a distance; where it finds one by a search on the force, to
// SLACK (a row put between far rows need not lie at the very distance aimed
// at, only between the two; a row sought where the look-up may miss must lie
// where it was sought): its row (placed), or none where the line has none
// between them.  FAR: a row put between far rows, which may be any
// configuration of the line lying between the two rows; otherwise one of
// the branch the two rows lie on (a row sought to measure the look-up's
// miss, or to fill a table to the rows asked for).  A catenary table's row
// sought where the look-up may miss asks FAR where its branch holds none.
using RowBetween = std::function<std::optional<Row>(const Row& lower, const Row& upper, float x, float xtol,
                                                    float slack, bool far)>;

// The configuration of the line at the fairlead tension T, between the rows
// LOWER and UPPER on their branch: its row (placed), or none where the shot
// at T finds none or finds one that does not lie between them.  One shot,
// where a search by distance takes three to five: in the tables of a plain
// line (LiftOffs::plain), the configuration where the look-up may miss is
// shot at the tension the look-up gives there, and left to the search by
// distance only where that shot finds none between the gap's rows.
using RowAtTension = std::function<std::optional<Row>(const Row& lower, const Row& upper, float t)>;

// The line at the distance X by distance, continued from the configuration
// of the row FROM, whatever configuration that leads to: its row, none where
// FROM's configuration is not known or the solution fails.  Where the line
// jumps between two rows from one configuration to the next, the rows on
// one side of the jump can follow the configurations of the other while
// the line followed from one distance to the next stays on its own side a
// while longer.
using RowFrom = std::function<std::optional<Row>(const Row& from, float x)>;

// The rows of a table from GRID (its rows of the grid, ascending): for a
// line that something lifts (LIFTED), with rows put between far rows found
// by BETWEEN.  WANT: the number of rows the table must hold, 0 as many as it
// needs up to ROOM.  Messages of the look-ups on UNIT.  None where the rows
// would not ascend in distance, tension and tension in the line's plane, or
// a row cannot be found or left out: the table then stands as its grid.
// Rows lie far apart beyond a quarter of the grid's distances, and the rows
// put between are spaced by them; FROM, where given, is the distance those
// are measured from in place of the first row's (a first row found further
// down the slack end than the grid's start).
// A gap of a table, between its rows at FROM and TO m, where the look-up
// misses the line by MISS (relative to its tension) or more; MISS infinite
// for a gap between far rows where no configuration of the line was found
// to put between them (the look-up there reads between the two rows only).
struct ReadsWorse {
    float from = 0.0f, to = 0.0f, miss = 0.0f;
    bool unfound() const { return std::isinf(miss); }
};

// Where the look-up between neighbouring rows misses the line by more than
// 0.3 % in the middle of their gap, rows are put in, found by BETWEEN (the
// gaps whose parabolas through the rows on either side part are looked at,
// in a catenary table those of the distance by tension too), as long as
// there is room; READS_WORSE, where given, receives the gaps
// where the look-up still misses by more than half a per cent, and the far
// gaps where no configuration was found to put in (ReadsWorse::unfound).
// The first gap, and a gap across which the tension rises by more than a
// tenth, are looked at too.  KNEES: so are gaps beside which the chord
// slopes part by a factor of 4 (the element method's tables, whose rows put
// in lie where they were sought: four rows of a clumped rope met one
// parabola while the look-up missed its knee by 4.4 %).  LIFT_OFFS: where
// the line lifts off the seabed, or lands on it, between two rows, the
// curve kinks between them, and the parabolas through the rows on either
// side can meet there (a clumped rope's clump lifting off in a gap of 11 m
// that the look-up missed by 0.75 %; a buoyed line's chain under the buoy
// clearing the seabed in a gap of 42 m, 0.75 %): such gaps are looked at
// too.  JOINTS are the lengths along the line from its fairlead at which
// its weight changes (its segments' lower ends, the last its anchor): a gap
// across which the suspended length (SUSP) reaches one holds a lift-off;
// with SUSPENDED_KNEES, so does a gap beside which the rate of the
// suspended length with distance parts by 2.5 times (the catenary's, which
// follows the touch-down; the element method's moves by whole elements).
// NODES (the element method's: every node between its elements) are where
// its line kinks too, each time a node lifts off: a gap across which the
// suspended length passes one is looked at, and takes a row only where the
// look-up misses by more than half a per cent (a taut line missed by 0.71 %
// in a gap of 0.95 m at 770 kN where a node lifted off; the rows that
// smaller misses there would take, the table runs short of elsewhere).
// PLAIN: nothing on the line bends its curve between those lift-offs (no
// buoy or clump, no segment that floats, no current; table_support's
// plain()): a gap but one across which a node lifts off has its middle
// looked at alone, a gap is not looked at for the rise of its tension or a
// lift-off at a joint alone, and with AT_TENSION the configuration in a gap
// is shot at the tension the look-up gives there.  FROM_ROW: where the
// tension rises by more than a per cent across a narrow gap, steeply (the
// line jumps there from one configuration to the next), the line continued
// from the rows on either side of it, across it and along the gaps beside
// it while the look-up misses it there, is measured against the look-up,
// and what it misses by more than half a per cent is said.
struct LiftOffs {
    std::span<const float> joints;
    bool suspended_knees = false;
    std::span<const float> nodes{};
    bool plain = false;
};
std::optional<std::vector<Row>> placed_rows(const std::vector<Row>& grid, bool lifted, const RowBetween& between,
                                            int want, int room, int unit, std::optional<float> from = std::nullopt,
                                            std::vector<ReadsWorse>* reads_worse = nullptr, bool knees = false,
                                            const LiftOffs& lift_offs = {}, const RowAtTension& at_tension = {},
                                            const RowFrom& from_row = {});

}  // namespace linestatics::table
