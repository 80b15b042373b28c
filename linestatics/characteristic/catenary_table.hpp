// The catenary tabulation of one level (LICHA1) inside: its kept state, the
// level it fills, and the rows at given tensions (catenary_table.cpp); the
// searches for where its table starts (catenary_start.cpp).  Internal to
// the tabulation.
#pragma once

#include <span>
#include <vector>

#include "linestatics/characteristic/table_support.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"

namespace linestatics::table {

// A configuration of the line at the fairlead tension T: its fairlead angle
// and its span, and how its shot started (IDEFA 1: from the fairlead angle
// START, 0: from the chord), so that the same shot finds it again.
struct Found1 {
    float t = 0.0f, atop = 0.0f, x = 0.0f;
    int idefa = 0;
    float start = 0.0f;
};

// A walk down a branch (catenary_start.cpp) and the configurations it
// found: where it started, its first step, its floor, whether it narrowed
// the end closely, and the fairlead's depth.
struct WalkedBranch {
    Found1 from;
    float margin = 0.0f, step = 0.0f, floor = 0.0f, depth2 = 0.0f;
    bool precise = false, above_surface = false;
    std::vector<Found1> branch;
};

// The range of the catenary tabulation and the fairlead angle of the last
// solved point survive the call: the second level reuses the first's range.
struct Licha1State {
    float tmin = 0.0f, tmax = 0.0f, atop = 0.0f;
    // The fairlead angle of the first point of the last table computed, and
    // its slack margin (slack_margin).
    float first_atop = 0.0f, first_margin = 0.0f;
    // The least minimum tension of the tables: the one the user typed in
    // place of the proposal (a table never starts below it), else 0.
    float floor = 0.0f;
    // Where the least tension of the tables came from (for the warning
    // that a table in a current starts above it).
    LeastTension least = LeastTension::estimated;
    // The branch of configurations whose end was proposed as the minimum
    // tension (its end last), for the table that starts there.
    std::vector<Found1> proposed;
    // The branches walked for this call's characteristic: the proposal and
    // the table walk the same branch when they start from the same row.
    std::vector<WalkedBranch> walked;
    // This call's shots from the chord (the proposal's raises and the
    // table's first row shoot at the same tensions): the fairlead tension
    // and depth, the status, and where one found a configuration (without a
    // message), what LICON1 gave and the node arrays.
    struct ChordShot {
        float t = 0.0f, depth2 = 0.0f;
        int status = 0;
        float ttop = 0.0f, x = 0.0f, th = 0.0f, tv = 0.0f, su = 0.0f, bl = 0.0f, tl = 0.0f, atop = 0.0f;
        int ibtel = 0;
        std::vector<float> xnode, tnode, anode, botwrk;
    };
    std::vector<ChordShot> chord_shots;
    plat::Array2<float> xnode;
    plat::Array1<float> tnode, anode, botwrk;
    std::vector<float> above;  // per row of the table, how far the line lies above the water surface
    std::vector<FairleadShare> shares;  // per row of the table, how its TY was come by
};
extern Licha1State g_l1;

// At most this many raises of the minimum tension before a characteristic is
// given up (1.05^100: the minimum grows 130 times).
constexpr int kMaxRaises = 100;

// One level of a catenary characteristic: the line (its anchor depth and
// current with it), the fairlead depth, and the columns LICHA1 fills.
struct Licha1Level {
    const LineDefinition& line;
    int iscr = 6;
    float depth2 = 0.0f;
    std::span<float> xl, tens, tx, ty, tz, susp, tenanc, aux;
    // The walks below the table's first row take configurations lying above
    // the water surface: the first row lies above it already.
    bool above_surface = false;
};

// ---- the rows (catenary_table.cpp)

/// The configuration at the fairlead tension TTOP shot from the chord
/// (IDEFA 0) into the state's node arrays, as LICON1 gives it (TTOP, X, TH,
/// TV, SU, BL, TL, ATOP, IBTEL, ST); a shot of this call at the same tension
/// and depth is not shot again, its outcome is given again.
void shot_from_chord(const Licha1Level& lv, float& ttop, float& x, float& th, float& tv, float& su, float& bl,
                     float& tl, float& atop, int& ibtel, int& st);

/// The configuration of BRANCH (tensions descending) nearest above T.
const Found1* above(std::span<const Found1> branch, float t);
/// The rows for the tensions from TMIN to TMAX (following BRANCH where
/// given); the status of the first row without a configuration, else of the
/// last.
int tabulate(const Licha1Level& lv, float tmin, float tmax, std::span<const Found1> branch = {});
/// Distances and tensions both strictly ascending.
bool ascending(const Licha1Level& lv);

// ---- where the table starts (catenary_start.cpp)

/// How far the fairlead tension of the configuration in TNODE (IBTEL
/// elements lying in its bottom contact, TLOW at its anchor) may fall along
/// its branch by its own state: the least tension of its line above the
/// bottom contact (the free spans, and the stretches lying on the seabed
/// between them, where no friction holds the line), and its anchor's where
/// the friction cannot hold the grounded line on its slope.  As the
/// fairlead tension falls, the tensions along the line fall with it, and
/// the branch ends before the least of them is spent.
float slack_margin(const LineDefinition& line, const plat::Array1<float>& tnode, int ibtel, float tlow);
/// The least minimum tension from which a line with a buoyant segment has a
/// table, proposed to the user.
float buoyant_proposal(const Licha1Level& lv, float estimate, float tmax);
/// The end of the branch of the line's configurations below TMIN, proposed
/// as the minimum where it lies below it.
void propose_branch_end(const Licha1Level& lv, float& tmin, float tmax);
/// The table of the level from the end of its branch (or from TMIN as its
/// raises find it) up to TMAX; ISTAT.
int tabulate_from_branch_end(const Licha1Level& lv, float& tmin, float tmax, int ierru);

}  // namespace linestatics::table
