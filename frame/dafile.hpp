// The direct-access file library's calls on the operating system: files of
// 4-byte words opened by mode, positioned word transfers, commit, close,
// rename, and a per-handle flag that turns the words of a file written in the
// other byte order into the machine's order as they are read.
//
// Every routine reports through its output arguments: a status and the
// system error number (errno: 2 no such file, 13 permission denied, 17 file
// exists, ...), 0 when nothing failed.  Nothing is printed.
//
//     int err = 0, h = 0;  std::int64_t size = 0;
//     frame::dafile_open(3, err, h, size, "AREA.DAF");      // UNKNOWN
//     std::vector<std::int32_t> sector(128);
//     int ndone = 0;
//     frame::dafile_transfer(h, 2, 0, 128, sector, err, ndone);   // read words 0..127
//     frame::dafile_close(h, err, status);
//
// Positions and sizes are counted in words and held in 64 bits; the byte
// offset of word address A is 4 x A, so files beyond 4 GiB are addressable.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace frame {

/// Opens NAME (trailing blanks dropped; its first character always kept) by
/// MODE: 1 new (must not exist), 2 old read-write, 3 old or created, 5 scratch
/// (must not exist; gone when closed or at process end), 6 old read-only, 7
/// new in place of an older ordinary file of the name, which is kept as
/// "NAME.bak" as the new one takes the name in one step (plat::os::
/// create_replacing: the new file holds its write lock while it is open;
/// EWOULDBLOCK when another run holds the lock of the older file or of its
/// ".bak", and nothing is changed).
/// Created files get permission 0666 less the process mask.  On success HANDLE
/// is above 0, SIZE is the file's length in whole words and the handle's swap
/// flag is 0.  On failure HANDLE is -1 and ERRNO the system error; a name of
/// more than 512 characters gives HANDLE -1 with ERRNO 0; any other MODE gives
/// HANDLE -1 with ERRNO EINVAL.  Mode 3 on a name that is not an ordinary file
/// (a directory, device, FIFO, symbolic link) gives HANDLE -1 with ERRNO
/// EPERM.  An open handle counts as a file open in this run until
/// dafile_close (frame::note_open_descriptor).
void dafile_open(int mode, int& ierrno, int& handle, std::int64_t& size, std::string_view name);

/// Writes (DIR 1) or reads (any other DIR) NWORDS words of BUF at word address
/// ADDR (at most 0x7FFF8000 bytes in one call).  NDONE is the number of whole
/// words moved (0 for a read at or past the end), or -1 with ERRNO.  With the
/// handle's flag set, each word read has its bytes reversed.  NWORDS below 0
/// or above BUF's size gives NDONE -1 with ERRNO EINVAL.
void dafile_transfer(int handle, int dir, std::int64_t addr, int nwords, std::span<std::int32_t> buf, int& ierrno,
                     int& ndone);

/// Forces the file's data to the disk (fsync); STATUS 0, or -1 with ERRNO.
void dafile_commit(int handle, int& ierrno, int& status);

/// Closes the handle (a scratch file disappears); STATUS 0, or -1 with ERRNO.
void dafile_close(int handle, int& ierrno, int& status);

/// Sets the handle's swap flag: 0 the machine's byte order, else the other.
/// A negative handle changes nothing.
void dafile_setflag(int handle, int flag);
/// The handle's swap flag (0 for a handle never flagged).
int dafile_flag(int handle);

/// Renames OLD to NEW, first removing an existing NEW.  STATUS 0 done; 1 OLD
/// does not exist (nothing changed); -17 a name of more than 512 characters;
/// -18 OLD may not be written; -16 NEW cannot be removed; -1 the rename
/// failed.  ERRNO holds the system error of -18, -16 and -1.  When OLD and NEW
/// name the same file nothing is changed and STATUS is 0.
void dafile_rename(std::string_view oldname, std::string_view newname, int& ierrno, int& status);

}  // namespace frame
