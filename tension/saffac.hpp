// Safety factors along a line: the governing tension and the safety factor
// of every segment of the line's characteristic for a fairlead tension.
//
//     plat::Array2<float> x(3, npt);  plat::Array1<float> t(npt), a(npt);
//     std::vector<float> tt(nseg), ts(nseg), q(nseg), sf(nseg);
//     int ierr = 0;
//     const linestatics::LineDefinition line = linestatics::line_definition(il);
//     tension::SAFFAC(6, line, "MAX", 1, tmax, tmean, pos, zref, x, t, a, tt, ts, q, sf, ierr);
#pragma once

#include <span>
#include <string_view>

#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"

namespace tension {

/// For the line LINE: with IDYN 1 the configuration is computed for the
/// static tension TFLM and the dynamic part TFL - TFLM is added to every
/// segment, otherwise for TFL.  POS: the vessel position (3 or 6 values) and
/// ZREF the depth of the vessel's reference point, for FAIRGL.
/// XPNT(3, NPT), TPNT, APNT: the configuration from the anchor (point 1).
/// Per segment: TSEGT the governing total tension, TSEGS its static part
/// (both at least 0), QSEG the reduction at the governing end, SFSEG the
/// breaking load over TSEGT, at most 99.99 (99.99 for a tension of 0).
/// CMODE "MAX" takes the larger end (ties to the upper end), any other mode
/// the smaller (ties to the lower end).  A characteristic given as a table
/// writes only the first segment's entries: TSEGT = TFL, TSEGS the static
/// tension, SFSEG = breaking load / TFL uncapped (99.99 for TFL <= 0).
/// IERR -1 after a report under "SAFFAC" on IUNIT: the fairlead geometry or
/// the configuration failed (no segment written), or a buoy table could not
/// be read (the segments before it keep their results); otherwise IERR is
/// left as it came.
void SAFFAC(int IUNIT, const linestatics::LineDefinition& LINE, std::string_view CMODE, int IDYN, float TFL, float TFLM,
            std::span<const float> POS, float ZREF, plat::Array2<float>& XPNT, plat::Array1<float>& TPNT, plat::Array1<float>& APNT, std::span<float> TSEGT,
            std::span<float> TSEGS, std::span<float> QSEG, std::span<float> SFSEG, int& IERR);

/// The number of configuration points of the line LINE: the elements summed
/// over its segments, plus 1 (1 without segments).
[[nodiscard]] int line_points(const linestatics::LineDefinition& LINE);

/// Breaking load over the tension, at most 99.99, and 99.99 for a tension
/// that is not positive.
[[nodiscard]] float capped_safety(float brk, float t);

}  // namespace tension
