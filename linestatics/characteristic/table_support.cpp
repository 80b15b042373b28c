// What the tabulations of both methods share: the checks of a line against
// its seabed before a table is made, the kinds of line that a buoy or a
// floating segment lifts, and the warnings of a table that ends at a rising
// seabed or lifts part of the line above the water surface.
#include "linestatics/characteristic/table_support.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace linestatics::table {

std::string gfmt(float v) { return fio::format("(G10.4)", v); }


// A line that may rest on the bottom has its anchor on the seabed, so its
// fairlead must lie above the anchor's depth: a fairlead at or below it
// would put the line's upper end into the ground, and a table computed for
// that (its distances need not even ascend) is no characteristic of a line.
// Without bottom contact the same depths are an ordinary line (the anchor
// may then lie above the fairlead).  False after a message naming the line
// and the two depths.
bool fairlead_above_seabed(std::string_view routine, int number, const LineDefinition& line, float fairlead,
                           int unit) {
    if (line.ibotco == 0 || fairlead < line.x3ganc) return true;
    const std::string lines[2] = {
        fio::format("(A,I3,A,F9.2,A,F9.2,A)", "Line", line.il, " with bottom contact: fairlead depth", fairlead,
                    " m, anchor depth", line.x3ganc, " m"),
        "The fairlead must lie above the seabed, at the anchor's depth"};
    frame::DVKERR(routine, number, lines, 1, unit);
    return false;
}

// A segment of negative weight in water: the line floats up where the
// estimate of the slack end assumes it hangs.
bool has_buoyant_segment(const LineDefinition& line) {
    for (const SegmentDefinition& g : line.segments)
        if (g.uwiw < 0.0f) return true;
    return false;
}

namespace {

// Whether a net force of a buoy or clump on the line, at any depth of its
// table, meets WHICH.
template <class Which>
bool any_buoy_force(const LineDefinition& line, Which which) {
    for (const SegmentDefinition& g : line.segments) {
        const int b = g.ibuoy;
        if (b < 1 || b > kMaxBuoys) continue;
        const BuoyDefinition& y = line.buoy(b);
        for (int j = 1; j <= y.nfz; ++j)
            if (which(y.fbuoy(j))) return true;
    }
    return false;
}

}  // namespace

// A buoy on the line that lifts somewhere in its table (a positive net
// upward force).
bool has_lifting_buoy(const LineDefinition& line) {
    return any_buoy_force(line, [](float f) { return f > 0.0f; });
}

// ------------------------------------------------ a seabed rising above the fairlead

float line_length(const LineDefinition& line) {
    float len = 0.0f;
    for (const SegmentDefinition& g : line.segments) len += g.sleng;
    return len;
}

std::vector<float> joints_from_fairlead(const LineDefinition& line) {
    std::vector<float> joints;
    float from_top = 0.0f;
    for (auto g = line.segments.rbegin(); g != line.segments.rend(); ++g) joints.push_back(from_top += g->sleng);
    return joints;
}

std::vector<float> nodes_from_fairlead(const LineDefinition& line) {
    std::vector<float> nodes;
    float from_top = 0.0f;
    for (auto g = line.segments.rbegin(); g != line.segments.rend(); ++g) {
        const int n = std::max(g->nel, 1);
        const float top = from_top;
        for (int e = 1; e < n; ++e) nodes.push_back(top + g->sleng * static_cast<float>(e) / static_cast<float>(n));
        nodes.push_back(from_top += g->sleng);
    }
    return nodes;
}

// The strain of segment G at the tension T: from its modulus, or from its
// stress-strain curve (beyond its last point along its last piece); NAN
// for a curve that gives none.
float strain_at(const SegmentDefinition& g, float t) {
    const float area = plat::fm::quarter_pi_f * g.dia * g.dia;
    if (!(area > 0.0f)) return std::numeric_limits<float>::quiet_NaN();
    const float stress = t / area;
    if (g.nea <= 1) {
        const float e = g.emod * g.emfact;
        return e > 0.0f ? stress / e : std::numeric_limits<float>::quiet_NaN();
    }
    // At most the strain at the upper end of the curve's piece that holds
    // the stress, whatever the factor of elasticity makes of it.
    if (!(g.emfact > 0.0f)) return std::numeric_limits<float>::quiet_NaN();
    const int n = std::min(g.nea, kMaxStressStrain);
    for (int k = 2; k <= n; ++k) {
        const float s0 = g.stress(k - 1), s1 = g.stress(k), e0 = g.strain(k - 1), e1 = g.strain(k);
        if (!(s1 > s0)) return std::numeric_limits<float>::quiet_NaN();
        if (stress <= s1 || k == n)
            return std::max(e0 + (e1 - e0) * (stress - s0) / (s1 - s0), e1) / std::min(g.emfact, 1.0f);
    }
    return std::numeric_limits<float>::quiet_NaN();
}

// Whether a configuration of the line up to the fairlead tension TMAX can
// span LIMIT: the chord of the line stretched by the largest tension any part
// of it can carry (the fairlead's, its whole weight and every buoy's force)
// reaches it.  Lines that cannot leave every table as it was.
bool may_reach(const LineDefinition& line, float fairlead, float tmax, float limit) {
    if (!std::isfinite(limit)) return false;
    float load = tmax;
    for (const SegmentDefinition& g : line.segments) {
        load += std::fabs(g.uwiw) * g.sleng;
        const int b = g.ibuoy;
        if (b < 1 || b > kMaxBuoys) continue;
        const BuoyDefinition& y = line.buoy(b);
        float most = 0.0f;
        for (int j = 1; j <= y.nfz; ++j) most = std::max(most, std::fabs(y.fbuoy(j)));
        load += most;
    }
    float stretched = 0.0f;
    for (const SegmentDefinition& g : line.segments) {
        const float strain = strain_at(g, load);
        if (!std::isfinite(strain)) return true;
        stretched += g.sleng * (1.0f + strain);
    }
    const float v = line.x3ganc - fairlead;
    return stretched * stretched - v * v >= limit * limit;
}

// A line that nothing lifts rests on a seabed rising towards its fairlead
// from its anchor and hangs from its touch-down convex up to the fairlead;
// its least span is that of the line lying on the seabed up to the point
// below the fairlead and hanging straight down to it.  When the line is at
// least as long as the seabed from the anchor up to the fairlead's depth,
// (anchor depth − fairlead depth) / sin(bottom angle), even that
// configuration puts the fairlead on or below the seabed, and so does every
// other.
bool longer_than_seabed_to_fairlead(const LineDefinition& line, float fairlead) {
    if (has_lifting_buoy(line) || has_buoyant_segment(line)) return false;
    if (line.ibotco == 0 || !(line.anbot > 0.0f)) return false;
    return line_length(line) >= (line.x3ganc - fairlead) / std::sin(line.anbot);
}

// The refusal of a line whose fairlead lies below the seabed at every
// distance its table could hold: the line, the bottom angle, the distance
// LIMIT from which the fairlead lies below the seabed, and REASON.
void refuse_below_seabed(std::string_view routine, int number, const LineDefinition& line, float fairlead,
                         float limit, const std::string& reason, int unit) {
    const std::string lines[3] = {
        fio::format("(A,I3,A,F6.2,A)", "Line", line.il, ": the seabed rises", line.anbot * plat::fm::rad_to_deg_f,
                    " deg towards the fairlead, which lies below it"),
        fio::format("(A,F10.2,A,F8.2,A)", "at every distance beyond", limit, " m from the anchor (fairlead",
                    fairlead, " m deep):"),
        reason};
    frame::DVKERR(routine, number, lines, 1, unit);
}

// The warning that a table ends where the fairlead reaches the seabed: the
// line, the bottom angle, the distance LIMIT and the table's last row.
void table_ends_at_seabed(std::string_view routine, int number, const LineDefinition& line, float limit, float xl,
                          float tens, int unit) {
    const std::string lines[3] = {
        fio::format("(A,I3,A,F6.2,A)", "Line", line.il, ": the seabed rises", line.anbot * plat::fm::rad_to_deg_f,
                    " deg towards the fairlead, which lies below it"),
        fio::format("(A,F10.2,A)", "beyond", limit, " m from the anchor: the table ends before,"),
        fio::format("(A,F10.2,A,F9.1,A)", "at", xl, " m and the tension", tens / 1000.0f, " kN")};
    frame::DVKERR(routine, number, lines, 3, unit);
}

// How far the configuration NODES (depths below the water surface in row 3,
// the last node the fairlead) lies above the water surface: its highest
// node, leaving out the stretch that hangs from a fairlead above the surface
// down into the water; 0 where none lies above it.
float above_surface(const plat::Array2<float>& nodes) {
    int top = nodes.extent(2);
    while (top >= 1 && nodes(3, top) < 0.0f) --top;
    float most = 0.0f;
    for (int k = 1; k <= top; ++k) most = std::max(most, -nodes(3, k));
    return most;
}

// How far above the water surface the shot of the configuration NODES,
// ANGLES of LINE (one element per element of its segments) took an element
// to reach that lies under water: an element whose upper node lies under
// water, less than its length below the surface, and that leaves that node
// rising towards the anchor is weighed as partly in the air where its
// straight continuation from that node reaches above the surface.  Where its
// lower node lies under water as well, the line bends back below the surface
// there (an arch of a floating segment does, near its top), and the element
// was weighed with too little lift or too much weight: the configuration is
// none of the line's.  The largest such height, 0 where none.
float dry_under_water(const LineDefinition& line, const plat::Array2<float>& nodes, const plat::Array1<float>& angles) {
    float most = 0.0f;
    int e = 0;  // elements before the segment's first
    for (const SegmentDefinition& g : line.segments) {
        const int nel = std::max(g.nel, 0);
        if (g.ieltyp != 1 && nel > 0) {
            const float dl = g.sleng / static_cast<float>(nel);
            for (int k = e + 1; k <= e + nel && k + 1 <= nodes.extent(2) && k + 1 <= angles.extent(1); ++k) {
                const float upper = nodes(3, k + 1), lower = nodes(3, k);
                if (!(upper > 0.0f && upper < dl && lower > 0.0f)) continue;
                most = std::max(most, -upper - dl * std::cos(angles(k + 1)));
            }
        }
        e += nel;
    }
    return most;
}

// The warning that a buoy or part of the line lies above the water surface
// in some rows of its table (ABOVE: per row how far, 0 where nothing does):
// the model has no surface, so a buoy lifts there as it does in the water
// and the line rises into the air.  It names the line, the LEVEL, how many
// rows, the first and the last with their distances XL, and the highest
// point.  Nothing where no row has it.
void warn_above_surface(std::string_view routine, int number, const LineDefinition& line, int level,
                        std::span<const float> xl, std::span<const float> above, int unit) {
    const std::size_t n = std::min(xl.size(), above.size());
    std::size_t first = n, last = 0, count = 0;
    float most = 0.0f;
    for (std::size_t u = 0; u < n; ++u) {
        if (!(above[u] > 0.0f)) continue;
        first = std::min(first, u);
        last = u;
        ++count;
        most = std::max(most, above[u]);
    }
    if (count == 0) return;
    const int i1 = static_cast<int>(first) + 1, i2 = static_cast<int>(last) + 1;
    const std::string rows =
        count == 1 ? fio::format("(A,I3,A,F9.2,A)", "in row", i1, " (", xl[first], " m), up to")
                   : fio::format("(A,I3,A,I3,A,F9.2,A,I3,A,F9.2,A)", "in", static_cast<int>(count), " rows, from row",
                                 i1, " (", xl[first], " m) to row", i2, " (", xl[last], " m), up to");
    const std::string lines[4] = {
        fio::format("(A,I3,A,I2,A)", "Line", line.il, ", level", level,
                    ": a buoy or part of the line lies above the water surface"),
        rows,
        fio::format("(F8.1,A)", most, " m above it: the model has no surface, and a buoy lifts there as"),
        "in the water (a force table falling to 0 at the surface keeps a buoy in it)"};
    frame::DVKERR(routine, number, lines, 3, unit);
}

void warn_reads_worse(std::string_view routine, int number, int unfound_number, const LineDefinition& line,
                      int level, int rows, std::span<const ReadsWorse> gaps, int unit) {
    std::vector<std::string> misses{
        fio::format("(A,I3,A,I2,A,I3,A)", "Line", line.il, ", level", level, ": the table holds its", rows,
                    " rows, and its look-up"),
        "between them misses the line by more than 0.5 % of its tension:"};
    std::vector<std::string> unfound{
        fio::format("(A,I3,A,I2,A)", "Line", line.il, ", level", level,
                    ": no configuration of the line was found between"),
        "these rows of its table, which lie far apart: its look-up there reads",
        "between the two rows only:"};
    for (const ReadsWorse& g : gaps) {
        if (g.unfound())
            unfound.push_back(fio::format("(A,F10.2,A,F10.2,A)", "  from", g.from, " m to", g.to, " m"));
        else
            misses.push_back(fio::format("(A,F6.2,A,F10.2,A,F10.2,A)", "  up to", 100.0f * g.miss, " % from", g.from,
                                         " m to", g.to, " m"));
    }
    if (misses.size() > 2) frame::DVKERR(routine, number, misses, 3, unit);
    if (unfound.size() > 3) frame::DVKERR(routine, unfound_number, unfound, 3, unit);
}

// A buoy or a floating segment that lifts the line.
bool lifted(const LineDefinition& line) { return has_lifting_buoy(line) || has_buoyant_segment(line); }

// A current acting on the line: a level with a speed in its plane or
// across it.
bool in_current(const LineDefinition& line) {
    const LineCurrent& c = line.current;
    for (std::size_t k = 0; k < static_cast<std::size_t>(c.levels()); ++k)
        if ((k < c.in_plane.size() && c.in_plane[k] != 0.0f) || (k < c.normal.size() && c.normal[k] != 0.0f))
            return true;
    return false;
}

bool plain(const LineDefinition& line) {
    return !has_buoyant_segment(line) && !in_current(line) &&
           !any_buoy_force(line, [](float f) { return f != 0.0f; });
}

namespace {

// V in the format FMT without blanks, for a sentence.
std::string figure(std::string_view fmt, float v) { return std::string(plat::trim_both(fio::format(fmt, v))); }

// "in row 3 (1273.09 m)" or "in 7 rows, from row 1 (1273.09 m) to row 7
// (1400.00 m)": the rows of ROWS (some, ascending, 0-based), with their
// distances XL.
std::string rows_named(std::span<const float> xl, const std::vector<std::size_t>& rows) {
    const auto row = [&](std::size_t u) {
        return "row " + std::to_string(u + 1) + " (" + figure("(F12.2)", xl[u]) + " m)";
    };
    if (rows.size() == 1) return "in " + row(rows.front());
    return "in " + std::to_string(rows.size()) + " rows, from " + row(rows.front()) + " to " + row(rows.back());
}

}  // namespace

// The fairlead's share of the current across the line's plane is found
// from the moment of that force about the point the line is taken as
// supported at (its touch-down point, else the anchor), divided by the
// fairlead's arm.  Where parts of the line are pushed opposite ways (a
// current turning with depth) that share can come out larger than the whole
// force, and the fairlead is given half the whole force; where the fairlead
// lies within 1 m of the point, the moment is divided by 1 m.  The table
// says it once, in kN, with what it means for its TY; DVKERR breaks the
// sentences into lines.
void warn_fairlead_share(std::string_view routine, int number, const LineDefinition& line, int level,
                         std::span<const float> xl, std::span<const float> tens, std::span<const float> ty,
                         std::span<const FairleadShare> shares, int unit) {
    const std::size_t n = std::min({xl.size(), tens.size(), ty.size(), shares.size()});
    std::vector<std::size_t> capped, short_arm;
    std::size_t most = 0, named = 0;
    float most_ty = 0.0f, least_tens = std::numeric_limits<float>::infinity();
    for (std::size_t u = 0; u < n; ++u) {
        const FairleadShare& s = shares[u];
        if (!s.capped && !s.short_arm) continue;
        ++named;
        if (s.short_arm) short_arm.push_back(u);
        if (s.capped) {
            if (capped.empty() || std::fabs(s.estimate) > std::fabs(shares[most].estimate)) most = u;
            capped.push_back(u);
        }
        most_ty = std::max(most_ty, std::fabs(ty[u]));
        least_tens = std::min(least_tens, tens[u]);
    }
    if (capped.empty() && short_arm.empty()) return;
    const auto kn = [](float v) { return figure("(F12.2)", std::fabs(v) / 1000.0f) + " kN"; };
    std::vector<std::string> lines{fio::format("(A,I3,A,I2,A)", "Line", line.il, ", level", level,
                                               ": the fairlead's share of the current's force across the line's "
                                               "plane (TY) is its moment about the touch-down point (or the "
                                               "anchor) divided by the fairlead's distance from that point.")};
    if (!capped.empty()) {
        const FairleadShare& s = shares[most];
        lines.push_back("I" + rows_named(xl, capped).substr(1) +
                        ", that share came out larger than the whole force across the line (up to " +
                        kn(s.estimate) + " against " + kn(s.whole) +
                        "), as where the current pushes parts of the line opposite ways: there the fairlead is "
                        "given half the whole force, the anchor and the seabed the rest.");
    }
    if (!short_arm.empty())
        lines.push_back("I" + rows_named(xl, short_arm).substr(1) +
                        ", the fairlead lies within 1 m of that point, and the moment is divided by 1 m.");
    lines.push_back(std::string(named == 1 ? "The table's TY in that row, " : "The table's TY in those rows, up to ") +
                    kn(most_ty) + (named == 1 ? " beside a tension of " : " beside tensions of ") +
                    figure("(F12.1)", least_tens / 1000.0f) + (named == 1 ? " kN," : " kN or more,") +
                    " is a rough estimate, not the line's own share.");
    frame::DVKERR(routine, number, lines, 3, unit);
}

// The warning that a table of a line in a current starts above the least
// tension it started from (LEAST): from there no table was found with the
// current on the line, and the rows start higher.  It names the line, the
// LEVEL, the table's first row (distance XL and tension TENS, as printed)
// and that tension with where it came from (HOW): a minimum typed in is
// "the least tension asked for"; the proposal and the estimate come from
// the line's weight alone, which the current's drag does not enter; a
// second level starts from the first level's start.
void warn_current_start(std::string_view routine, int number, const LineDefinition& line, int level, float xl,
                        float tens, float least, LeastTension how, int unit) {
    const char* what = "the least tension asked for,";
    const char* end = " kN:";
    const char* why = "no table of the line in the current was found from there";
    switch (how) {
        case LeastTension::typed: break;
        case LeastTension::proposed_start: what = "the minimum proposed,"; break;
        case LeastTension::proposed:
            what = "the minimum proposed,";
            end = " kN,";
            why = "from the line's weight alone: no table in the current was found from it";
            break;
        case LeastTension::estimated:
            what = "the least tension estimated,";
            end = " kN,";
            why = "from the line's weight alone: no table in the current was found from it";
            break;
        case LeastTension::level_before:
            what = "the start of level 1,";
            why = "no table of the line in the current was found from there at this level";
            break;
    }
    const std::string lines[3] = {
        fio::format("(A,I3,A,I2,A)", "Line", line.il, ", level", level,
                    ": with the current on the line its table starts at the row"),
        fio::format("(A,F9.2,A,F9.1,A,A,F9.1,A)", "at", xl, " m and", tens / 1000.0f, " kN, above ", what,
                    least / 1000.0f, end),
        why};
    frame::DVKERR(routine, number, lines, 3, unit);
}

}  // namespace linestatics::table
