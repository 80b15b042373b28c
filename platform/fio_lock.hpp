// The record I/O runtime's write locks and the system's reason for a failed
// open.
//
// Runs of the program in other folders may write one file by its absolute
// name.  A unit that writes a file holds the file's exclusive advisory lock
// (os::lock_file) for as long as it is connected to it; the close gives it
// up.  The lock belongs to the file itself, so nothing is left on the disk.
//
// An open that asks for the lock (OpenSpec::lock) takes it as part of the
// open, so that a file is never seen under its name unlocked by a writer
// that is making it:
//  - NEW makes the file locked before it has its name (os::create_locked);
//    a file of the name made by another open in between: FILE_EXISTS.
//    With OpenSpec::keep_as, an ordinary file of the name is replaced: the
//    new file takes its name in one step and the older one is kept under
//    KEEP_AS (os::create_replacing); FILE_LOCKED when another open holds
//    the lock of either, FILE_NOT_KEPT (the system's reason in open_errno)
//    when the older file cannot be kept, and then nothing has changed;
//    FILE_TAKEN when another open made a file of the name while it stood
//    for no file (a file system that neither exchanges names nor makes
//    hard links): that file keeps the name, and the older one is where
//    open_older_kept_as says.
//  - Every open that takes the lock first puts back what a killed writer
//    of the name left under its passing names (os::recover_passing_files),
//    and an open of an existing file does so once more when it holds the
//    lock, for the writers that ended while it waited for it (a writer
//    killed before its new file took the name leaves that file, empty,
//    under its passing name).
//  - OLD and UNKNOWN open the file of the name and take its lock, waiting
//    at most OpenSpec::lock_wait_ms for another holder (FILE_LOCKED after
//    that, and nothing stays connected); once the lock is held, the name
//    must still stand for the file locked, else the file that now has the
//    name is opened and locked instead (another open renamed the first one
//    away in between).  UNKNOWN makes a missing file as NEW does.
//
//     if (fio::open({.unit = 20, .file = "REPORT.DAT", .status = "UNKNOWN", .lock = true,
//                    .lock_wait_ms = 500}) == fio::err::FILE_LOCKED) ...   // another writer
#pragma once

#include <functional>
#include <string>

#include "platform/fio.hpp"

namespace plat::fio {

namespace err {
inline constexpr int FILE_LOCKED = 607;    ///< another open holds the file's write lock
inline constexpr int FILE_NOT_KEPT = 609;  ///< the file of the name could not be kept (OpenSpec::keep_as)
/// The file of the name could not be replaced, and its older file no
/// longer has the name: another open made a file of the name in the moment
/// it stood for no file (open_errno EEXIST; a file system that neither
/// exchanges names nor makes hard links), or a rename back failed.  Where
/// the older file is now: open_older_kept_as.
inline constexpr int FILE_TAKEN = 610;
}  // namespace err

/// Takes the write lock of the file connected to UNIT, waiting at most
/// WAIT_MS milliseconds for another open that holds it: 0 when it is held
/// (also when the file system has no such locks, or UNIT is a standard
/// stream or a scratch file), err::FILE_LOCKED when another open holds it
/// (UNIT stays connected), err::INVALID_UNIT when UNIT is not connected.
[[nodiscard]] int lock_unit(int unit, long wait_ms);

/// A seam for tests of writers that meet at an open: F is called by an
/// open that takes the lock, with the file's path, right after the system
/// has opened (or made) the file under its name, before the open looks
/// whether it holds the file's lock and the file of the name.  An empty F
/// removes it; without one nothing is called.
void set_lock_seam(std::function<void(const std::string&)> f);

/// The system's error number (errno) of the last open whose file the system
/// did not open (err::OPEN_FAILURE, FILE_NOT_FOUND, FILE_EXISTS,
/// FILE_NOT_KEPT); 0 when the
/// last open succeeded or failed for a reason of its own.
[[nodiscard]] int open_errno();

/// Where the last open that gave err::FILE_TAKEN left the older file of its
/// name (its ".bak", a name of its own such as "REPORT.DAT.bak.1", or a
/// passing name); "" after any other open.
[[nodiscard]] std::string open_older_kept_as();

}  // namespace plat::fio
