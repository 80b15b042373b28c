// SYSTEM READ: the menu through which the vessel data, the mooring system,
// the thrusters, the DP/ATA system, curves and line-tension transfer
// functions are read from files, the environment file is stepped and the
// long-term store is emptied.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sysdef {

/// The SYSTEM READ menu.  UNITS is the main program's unit list (element 2
/// the print unit 6, 3 the system input unit 10, 4 the report unit 20, 7 the
/// environment file unit 15, 8 and 9 the response file units 16 and 17); POS
/// the vessel position (x, y, z, roll, pitch, heading; set by a read of the
/// mooring system).  IERR 0, or -1 when a read failed in batch mode or the
/// DP/ATA system cannot be satisfied by the thrusters it controls.
void REASYS(std::span<const int> units, std::span<float, 6> pos, int& ierr);

/// File kinds of the system input file.
inline constexpr int KIND_TEXT = 1;       ///< system input file or KVETO file
inline constexpr int KIND_INTERFACE = 2;  ///< results interface file (ZVF, ZVN, ZVU)
inline constexpr int KIND_WAMIT = 3;      ///< WAMIT output

/// The kind of the file NAME from the extension of the file's own name (the
/// text after the first period that follows the last directory separator):
/// ZVF, ZVN or ZVU in any case is a results interface file; "out" in lower
/// case ending the name, or an extension beginning with 4, 8 or 9, WAMIT
/// output; anything else a text file.  EXT receives the three upper-cased
/// characters after the period and STEM the name without the period and
/// what follows it.
int file_kind(std::string_view name, std::string& ext, std::string& stem);

}  // namespace sysdef
