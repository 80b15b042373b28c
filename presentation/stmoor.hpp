// STMOOR, the system file writer: the mooring system (or the thrusters) held
// by the run written back as groups of the system input file, so that SYSTEM
// READ reads it again into the same data areas.
//
//     const std::array<int, 11> iunit{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
//     int st = presentation::STMOOR(x, y, z, heading, iunit, true);   // "MOORING SYSTEM TO FILE"
//
// The file (default "new_moor.dvk", unit IUNIT(9)) is written from its
// start: an existing file of the name is kept as "<name>.bak", never
// appended to, because SYSTEM READ takes the groups up to the first "END".
// Mooring system: "VESSEL POSITION", one "LINE DATA" group per line, one
// "LINE CHARACTERISTIC DATA" group per characteristic (a table given
// directly is written, all its levels, from the first line that uses the
// characteristic, which holds it), one "BUOY DATA"
// group per buoy, then " 'End of data" and " END".  A mooring system without
// lines is refused before anything is asked.  Thrusters: one "THRUSTER
// DATA" group.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace presentation {

/// Writes the system file.  X1VES, X2VES, X3VES (m) and HEAD (rad) the vessel
/// position; IUNIT the unit list (2 the message unit, 9 the file unit); MOOR
/// true for the mooring system, false for the thrusters.  Returns 0, or -1
/// when the file question failed or its name was refused in a batch run (the
/// batch run then ends when its switch says so), when the mooring system has
/// no lines (nothing is asked or written), or when the file could not be
/// written.
[[nodiscard]] int STMOOR(float x1ves, float x2ves, float x3ves, float head, std::span<const int> iunit, bool moor);

/// Asks the name of a file to be written ("External print file name",
/// DEFAULT_NAME as present value, at most 72 characters) and opens it NEW on
/// LFU through the frame's checked open (an existing ordinary file kept as
/// ".bak"); a name that is refused (open in this run, not an ordinary file)
/// or that cannot be opened is reported and asked again, except in a batch
/// run (files::open_asked_file).  Returns 0, or a negative status: a failed
/// question, or a refused name in a batch run (after the batch stop when the
/// batch switch is 2 or more).
[[nodiscard]] int ask_and_open_new(int lfu, std::string& name, std::string_view default_name, int msgunit);

}  // namespace presentation
