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
    float step = 0.0f, floor = 0.0f, depth2 = 0.0f;
    bool precise = false;
    std::vector<Found1> branch;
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
    // The branches walked for this call's characteristic: the proposal and
    // the table walk the same branch when they start from the same row.
    std::vector<WalkedBranch> walked;
    plat::Array2<float> xnode;
    plat::Array1<float> tnode, anode, botwrk;
    std::vector<float> above;  // per row of the table, how far the line lies above the water surface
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
};

// ---- the rows (catenary_table.cpp)

/// The configuration of BRANCH (tensions descending) nearest above T.
const Found1* above(std::span<const Found1> branch, float t);
/// The rows for the tensions from TMIN to TMAX (following BRANCH where
/// given); the status of the first row without a configuration, else of the
/// last.
int tabulate(const Licha1Level& lv, float tmin, float tmax, std::span<const Found1> branch = {});
/// Distances and tensions both strictly ascending.
bool ascending(const Licha1Level& lv);

// ---- where the table starts (catenary_start.cpp)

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
