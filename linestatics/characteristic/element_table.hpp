// The finite-element tabulation of one level (LICHA2) inside: its kept
// state, its rows (element_table.cpp), and where its table starts
// (element_start.cpp).  Internal to the tabulation.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "frame/dialogue_port.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/characteristic/table_support.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"

namespace linestatics::table {

struct Licha2State {
    float thmin = 0.0f, thmax = 0.0f, tmax = 0.0f;
    bool given = false;  // THMIN is the user's answer, not the estimate
    plat::Array2<float> xnode;
    plat::Array1<float> tnode, anode, cnode;
    std::vector<float> above;  // per row of the table, how far the line lies above the water surface
    // Per row of the table, the configuration LICON2 kept after it, with the
    // force and span it was solved at (a row that a later pass put back
    // from an earlier one no longer matches its configuration).
    struct RowKept {
        float tx = 0.0f, xl = 0.0f;
        Licon2Kept kept;
    };
    std::vector<RowKept> kept;
    // The largest distance below the table's rows at which the search
    // below them solved the line folded back past its anchor (0: none).
    float folded = 0.0f;
    // Where the table's first row was found by distance below the row from
    // the estimate, that row's distance (0: not so).
    float first_by_distance = 0.0f;
    // A configuration of the line taken (line_configuration) in which the
    // current dragged the line lying on the seabed across it, its drag there
    // more than the seabed's friction holds.
    bool slid = false;
    // The rows at the table's slack end that took dummy entries (no
    // configuration of the line found there): 0 where none did.
    int dummies = 0;
};
extern Licha2State g_l2;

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

// One pass over the rows of the table from the top down.
struct Pass {
    bool ended = false;  // the tabulation ended (ISTAT says how)
    int past = 0;        // 0, or the row whose configuration is not one of the line (none below it computed)
    int failed = 0;      // 0, or the row below the top for which no configuration was found, where its
                         // dummy entries were left to the caller (none below it computed)
    float failed_at = 0.0f;  // the horizontal force of that row
    Licon2Failure failed_why = Licon2Failure::none;  // why LICON2 found none there
    std::vector<Licon2Kept> kept;  // per row, the configurations LICON2 kept after it
    std::vector<char> grounded;    // per row, whether the line rests on the seabed from its anchor
    // Where the row without a configuration was found so (without the
    // stepwise bottom load transfer), the lowest force that solutions
    // continued from the row above reach, and the configuration there.
    float reached = 0.0f;
    Licon2Kept reached_at;
};

// ---- the rows (element_table.cpp)

/// Row u (or the trial row) at the horizontal force TH, started (ISTART 1)
/// or continued (2) from the configuration kept; the status.
int solve_row(const Licha2Rows& r, std::size_t u, float th, int istart, bool quiet = false, bool quick_only = false);
/// Whether the configuration just solved is one of the line.
bool line_configuration(const LineDefinition& line);
/// Row u continued from the configuration kept at the force FROM to TH, in
/// steps no shorter than FINEST (0: a 256th of the way).
int continue_row(const Licha2Rows& r, std::size_t u, float from, float th, bool fallback, float finest = 0.0f);
/// The lowest horizontal force down to LOW (a force without a
/// configuration of the line) that one path of continued solutions
/// (LICON2_path, its steps down to a quarter of the table's first step)
/// reaches from HIGH, configurations KEPT, through configurations of the
/// line only; AT: the configuration there.  HIGH where the path takes no
/// step.
float lowest_reached(const Licha2Rows& r, float low, float high, const Licon2Kept& kept, Licon2Kept& at);
/// The message that the characteristic could not be computed; ISTAT -1.
void not_computed(const LineDefinition& line, int iunit, int& ISTAT);
/// Row I and every row below it dummy entries after the warning that row I
/// (at the horizontal force TH) was not found, for the reason WHY; ISTAT 1,
/// or the pause's failure.
void dummy_entries(const Licha2Rows& r, int i, float th, Licon2Failure why, frame::DialoguePort& user, int& ISTAT);
/// How a pass leaves a row below the top without a configuration: with
/// dummy entries (none), or to its caller (Pass::failed), the row first
/// solved with the quick bottom load transfer only and searched for from the
/// row above (searched), or solved as every row is (plain).
enum class Defer { none, searched, plain };
/// The rows from THMIN up to the top point's, from the top down; DEFER says
/// what becomes of a row below the top without a configuration.
Pass tabulate_rows(const Licha2Rows& r, float thmin, bool continued, frame::DialoguePort& user, int& ISTAT,
                   const std::vector<Licon2Kept>* near = nullptr, Defer defer = Defer::none);
/// The lowest row from which the computed rows (above PAST) rise.
int rising_from(const Licha2Rows& r, int past);

// ---- where the table starts (element_start.cpp)

/// The rows of the table from where it starts: THMIN, or higher where the
/// lowest rows hold no configuration of the line or do not rise, or lower
/// for a lifted line's own first configuration.
void tabulate_table(const Licha2Rows& r, float thmin, const Licon2Kept& top, frame::DialoguePort& user, int& ISTAT);

}  // namespace linestatics::table
