// The line-tension transfer functions of the group "RAO - LINE" of the
// system input file, into LTFDAT.
#pragma once

#include <string>

namespace sysdef {

/// Searches the file open on LFU for a record whose first 10 characters are
/// "RAO - LINE" and reads, in free format, its description record (into
/// TEXT, 80 characters), the four counts with their lists (tension levels,
/// standard deviations of motion, depths, frequencies; each count cut to the
/// room of its list) and the transfer functions, one heading record before
/// each (level, deviation, depth) row of frequencies.  Closes the file
/// (FILADM file 3).  IERR 0; 1 when the group is missing or a read failed
/// (a failure among the transfer functions is reported on IWUNIT).
void RLTF(int lfu, int iwunit, std::string& text, int& ierr);

}  // namespace sysdef
