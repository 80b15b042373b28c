// The mooring-system groups reader: "VESSEL POSITION", "LINE DATA" (one
// group per line), "LINE CHARACTERISTICS" (one group per characteristic) and
// "BUOY DATA" (one group per buoy) of the system input file, up to the record
// "END", into MOORSYS with the counts in MOORDIM.
//
//     float x1, x2, x3, head;  std::string text(sysdef::LTXT, ' ');  int ierr = 0;
//     sysdef::RMOOR(10, 6, x1, x2, x3, head, text, ierr);    // 0, or negative
//
// Records that would be stored outside the tables (a line, characteristic or
// buoy number, a segment, element, point, level, stress-strain or buoy-point
// count not given or beyond the limits of MOORDIM) are refused whatever the
// dialogue's range-check switch, and the read fails.
#pragma once

#include <string>

namespace sysdef {

/// Reads the mooring system from the file open on LFU; messages on IWUNIT.
/// Clears MOORSYS first; fills the vessel position X1VES, X2VES, X3VES (m)
/// and HEAD (rad) and the description TEXT (72 characters); stores the
/// counts in MOORDIM (words 2, 4, 7, 9, 10) even after a failure; settles the
/// lines' breaking loads.  IERR 0 on success, -1 or the negative read status
/// on failure (a missing "END" returns the end-of-file status).
void RMOOR(int lfu, int iwunit, float& x1ves, float& x2ves, float& x3ves, float& head, std::string& text, int& ierr);

/// The group readers, each called right after its identifier record.
/// REVPOS: the vessel position (description and one record).
void REVPOS(int lfu, int iwunit, float& x1ves, float& x2ves, float& x3ves, float& head, std::string& text, int& ierr);
/// RELINE: the K-th line of the line list.
void RELINE(int lfu, int iwunit, int k, int& ierr);
/// REMI3: line characteristic number K (expected); NSEGUS the segment
/// entries in use and MXELEM the largest element count, both updated.
void REMI3(int lfu, int iwunit, int k, int& nsegus, int& mxelem, int& ierr);
/// REBUOY: buoy number K (expected).
void REBUOY(int lfu, int iwunit, int k, int& ierr);

/// Index of the last segment of characteristic IC in the segment tables; 0
/// when IC is no characteristic number or its segments were never read (or
/// lie beyond the segment entries in use).
int last_segment(int ic);

}  // namespace sysdef
