// The record I/O runtime's write locks and the system's reason for a failed
// open.
//
// Runs of the program in other folders may write one file by its absolute
// name.  A unit that writes a file holds the file's exclusive advisory lock
// (os::lock_file) for as long as it is connected to it; the close gives it
// up.  The lock belongs to the file itself, so nothing is left on the disk.
//
//     if (fio::open(spec) == 0 && fio::lock_unit(unit, 500) == fio::err::FILE_LOCKED) ...   // another writer
#pragma once

#include "platform/fio.hpp"

namespace plat::fio {

namespace err {
inline constexpr int FILE_LOCKED = 607;  ///< another open holds the file's write lock
}  // namespace err

/// Takes the write lock of the file connected to UNIT, waiting at most
/// WAIT_MS milliseconds for another open that holds it: 0 when it is held
/// (also when the file system has no such locks, or UNIT is a standard
/// stream or a scratch file), err::FILE_LOCKED when another open holds it
/// (UNIT stays connected), err::INVALID_UNIT when UNIT is not connected.
[[nodiscard]] int lock_unit(int unit, long wait_ms);

/// The system's error number (errno) of the last open whose file the system
/// did not open (err::OPEN_FAILURE, FILE_NOT_FOUND, FILE_EXISTS); 0 when the
/// last open succeeded or failed for a reason of its own.
[[nodiscard]] int open_errno();

}  // namespace plat::fio
