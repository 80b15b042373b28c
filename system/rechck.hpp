// The mooring reference check: every line's characteristic and every
// segment's buoy must have been read.
#pragma once

#include <span>

namespace sysdef {

/// Checks the references of the lines ILINE(1..NLIN) and of the segments
/// 1..NSEGUS.  LININT holds the per-line integers with the leading dimension
/// LDLIN (column 1 lichar), SEGINT the per-segment integers with the leading
/// dimension LDSEG (item 3 ibuoy).  A line whose characteristic number is
/// above NCHA gives its message and a pause; a segment whose buoy number is
/// above NBUOY gives its message.  ISTAT 0 when every reference is good, -1
/// otherwise.  Messages go to IUNIT; no data change.  Line numbers and
/// segment indices outside the arrays handed in are skipped.
void RECHCK(int iunit, std::span<const int> iline, int nlin, int ldlin, int ncha, int nsegus, int nbuoy,
            std::span<const int> linint, int ldseg, std::span<const int> segint, int& istat);

/// RECHCK on MOORSYS with the counts of MOORDIM.
void RECHCK(int iunit, int& istat);

}  // namespace sysdef
