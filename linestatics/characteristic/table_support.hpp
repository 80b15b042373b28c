// What the tabulations of a line characteristic by both methods share (the
// catenary table, the element table and the searches for where each
// starts): the checks of a line against its seabed before a table is made,
// the kinds of line that a buoy or a floating segment lifts, and the
// warnings of a table that ends at a rising seabed or lifts part of the line
// above the water surface.  Internal to the tabulation.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/table_rows.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"

namespace linestatics::table {

namespace fio = plat::fio;

/// V in kN-style (G10.4) for the tabulations' messages.
std::string gfmt(float v);

/// False, after a message naming the line and the two depths, when a line
/// that may rest on the bottom has its fairlead at or below its anchor.
bool fairlead_above_seabed(std::string_view routine, int number, const LineDefinition& line, float fairlead,
                           int unit);

/// A segment of negative weight in water.
bool has_buoyant_segment(const LineDefinition& line);
/// A buoy with a positive net upward force somewhere in its table.
bool has_lifting_buoy(const LineDefinition& line);
/// A buoy or a floating segment that lifts the line.
bool lifted(const LineDefinition& line);
/// A current acting on the line (a level with a speed).
bool in_current(const LineDefinition& line);
/// Nothing on the line bends its curve of tension with distance between
/// the lift-offs of its segments' ends: no buoy or clump, no segment that
/// floats, no current.
bool plain(const LineDefinition& line);
/// Where the least tension a table starts from came from: the estimate
/// from the line's weight (nothing asked), that estimate proposed and taken,
/// another proposal taken (a start sought for the line before the
/// question), a minimum typed in place of the proposal, or the start of the
/// table of the level before.
enum class LeastTension { estimated, proposed, proposed_start, typed, level_before };
/// The warning that a table of a line in a current starts above the least
/// tension it started from (LEAST, come by as HOW), naming its first row.
void warn_current_start(std::string_view routine, int number, const LineDefinition& line, int level, float xl,
                        float tens, float least, LeastTension how, int unit);

/// The warning that the fairlead's share of the current across the line's
/// plane (TY) is rough in some rows of a table (SHARES: per row how CURFONO
/// came by it), said once for the table: it names the line, the LEVEL, the
/// rows (XL), the largest share from the moment against the whole force,
/// and what the table's TY is there beside its tension TENS.  Nothing where
/// no row has it.
void warn_fairlead_share(std::string_view routine, int number, const LineDefinition& line, int level,
                         std::span<const float> xl, std::span<const float> tens, std::span<const float> ty,
                         std::span<const FairleadShare> shares, int unit);

/// The sum of the segments' lengths.
float line_length(const LineDefinition& line);

/// The lengths along LINE from its fairlead to its segments' lower ends,
/// from the top segment's down to its anchor (the whole line): where its
/// weight changes, so where a line lifting off the seabed kinks its curve.
std::vector<float> joints_from_fairlead(const LineDefinition& line);

/// The lengths along LINE from its fairlead to the lower end of each of its
/// elements (each segment in its NEL equal elements), the segments' lower
/// ends among them: where the element method's line kinks as it lifts off
/// the seabed, node by node.
std::vector<float> nodes_from_fairlead(const LineDefinition& line);
/// The strain of segment G at the tension T (NAN where its data give none).
float strain_at(const SegmentDefinition& g, float t);
/// Whether a configuration up to the fairlead tension TMAX can span LIMIT.
bool may_reach(const LineDefinition& line, float fairlead, float tmax, float limit);
/// Whether an unlifted line on a rising seabed reaches the fairlead's depth
/// lying on it.
bool longer_than_seabed_to_fairlead(const LineDefinition& line, float fairlead);
/// The refusal of a line whose fairlead lies below the seabed beyond LIMIT.
void refuse_below_seabed(std::string_view routine, int number, const LineDefinition& line, float fairlead,
                         float limit, const std::string& reason, int unit);
/// The warning that a table ends short of a rising seabed at LIMIT.
void table_ends_at_seabed(std::string_view routine, int number, const LineDefinition& line, float limit, float xl,
                          float tens, int unit);

/// How far the configuration NODES lies above the water surface (0: not).
float above_surface(const plat::Array2<float>& nodes);
/// How far above the water surface the shot of the configuration NODES,
/// ANGLES of LINE took an element to reach that lies under water (weighed
/// as partly in the air): 0 where none.
float dry_under_water(const LineDefinition& line, const plat::Array2<float>& nodes, const plat::Array1<float>& angles);
/// The warning naming the rows of a table that lie above the water surface.
void warn_above_surface(std::string_view routine, int number, const LineDefinition& line, int level,
                        std::span<const float> xl, std::span<const float> above, int unit);

/// The warning NUMBER naming the gaps of a table of ROWS rows where its
/// look-up between the rows misses the line by more than half a per cent:
/// the rows the table could hold did not bring it closer there; and the
/// warning UNFOUND naming the far gaps where no configuration of the line
/// was found to put between the rows (ReadsWorse::unfound).
void warn_reads_worse(std::string_view routine, int number, int unfound, const LineDefinition& line, int level,
                      int rows, std::span<const ReadsWorse> gaps, int unit);

}  // namespace linestatics::table
