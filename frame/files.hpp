// File open and file names.
//
// Every file of the program is a numbered unit of the record I/O runtime,
// opened here with one meaning for a small set of status words.  A file
// opened as NEW (or PRINT) never overwrites an existing file: the old one is
// kept as "<name>.bak" (an older .bak goes) as the new one takes its name,
// except an empty one where the .bak holds an older file: the .bak stays.
//
// Every open that creates, replaces or extends a file (NEW, PRINT, UNKNOWN,
// APPEND; the plot files and direct-access files as well) is checked first,
// before anything is renamed: a name that is open in this run or is a data
// file the run has read (found by the file's identity, so "./DORVAK.INP" or
// a link to it is the same file) and a
// name that is not an ordinary file (a directory, a device such as
// /dev/null, a FIFO, a socket, a symbolic link, dangling or not) are
// refused with IOS_FILE_IN_USE or IOS_NOT_A_FILE and left as they are.
// open_failure_lines says why in words the user can act on.
//
//     int ios = 0;
//     frame::FILOPN(20, "", "REPORT", ".DAT", "NEW", "FORMATTED", ios);
//     if (ios != 0) { std::string t(72, ' '); frame::IOERRT(ios, t); ... }
//     std::string scratch;  frame::TMPNAM(scratch);          // e.g. "/tmp\OPER3456"
//
// Names keep the "\" the program writes into them; the runtime takes a "\"
// as "/" when a file is opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os.hpp"

namespace frame {

/// I/O status of a refused open: the file is open in this run (on a unit,
/// as a plot or direct-access file, or as a standard stream), or is a data
/// file the run has read (note_input_file).  The runtime gives the same
/// status for a file connected to another unit.
inline constexpr int IOS_FILE_IN_USE = 21;
/// I/O status of a refused open: the name is not an ordinary file.
inline constexpr int IOS_NOT_A_FILE = 600;
/// I/O status of an open that could not keep the existing file as ".bak"
/// (a folder without write permission, a read-only file system, a ".bak"
/// name too long or made by another writer in between): nothing is
/// replaced or renamed.  open_failure_lines gives the system's reason.
inline constexpr int IOS_NOT_KEPT = 609;
/// I/O status of a name that holds a control character (a NUL, a tab, an
/// escape...), or that is longer than MAX_FILE_NAME: no file is opened,
/// created or renamed under such a name.
inline constexpr int IOS_BAD_NAME = 43;
/// I/O status of a refused open: another run is writing the file (it holds
/// the file's write lock), or is making its new file of that name right now.
/// Nothing is replaced or renamed.  The runtime's err::FILE_LOCKED.
inline constexpr int IOS_BEING_WRITTEN = 607;
/// I/O status of an open that could not replace the existing file and
/// whose older file no longer has the name: another run made a file of the
/// name in the moment it stood for no file (a file system that neither
/// exchanges names nor makes hard links), and keeps it.  The older file is
/// kept as ".bak" (or under a name of its own, last_older_kept_as), which
/// open_failure_lines says.  The runtime's err::FILE_TAKEN.
inline constexpr int IOS_TAKEN = 610;

/// The longest file name that FILOPN and FILOPD open, in bytes (the
/// system's measure of a name: a character such as "ü" takes two): the
/// directory, name and extension joined.  A longer name is refused with
/// IOS_BAD_NAME, never cut to a name of a file the user did not name.
inline constexpr std::size_t MAX_FILE_NAME = 255;

/// The length of NAME as a refusal of a name over a limit says it: "300
/// characters" when each of its characters is one byte, else in the bytes
/// that the limit counts: "260 bytes" (130 characters "ü").
std::string name_length_text(std::string_view name);
/// The limit MAXLEN as said together with name_length_text(NAME): "255", or
/// "255 bytes" for a name whose characters are not all one byte each.
std::string name_limit_text(std::string_view name, std::size_t maxlen);

/// True when NAME holds a control character (a byte below 32, or 127).
bool has_control_character(std::string_view name);
/// NAME as it can be shown in a message: every control character as "?".
std::string shown_name(std::string_view name);

/// Whether FILE may be written by an open that creates or extends it: 0 when
/// no file of that name exists or when it is an ordinary file that is not
/// open in this run; otherwise IOS_FILE_IN_USE or IOS_NOT_A_FILE.  A
/// symbolic link is never written through.  A name that cannot be looked at
/// (a missing directory, no permission) gives 0: the open itself then fails.
[[nodiscard]] int check_output_file(std::string_view file);

/// The check of a name before a new file FILE is made in place of an
/// existing one: refused as by check_output_file, and also when FILE.bak
/// is open in this run or is not an ordinary file.  Returns 0 or the
/// refusal status; nothing is renamed or removed here.  A name with a
/// control character gives IOS_BAD_NAME.
///
/// Runs in other folders may write the same file (an absolute name).  Every
/// file the frame opens for writing holds its write lock (os::lock_file)
/// while it is open, so an existing FILE (or FILE.bak) whose lock another
/// run holds is being written, or replaced right now: IOS_BEING_WRITTEN.
/// The open itself (FILOPN, FILOPD, the plot files, the direct-access
/// files) makes the new file locked and puts it in place of the older one
/// in one step, keeping the older one as FILE.bak (an older .bak goes), so
/// that the name never stands for no file and no other run finds the new
/// one unlocked (plat::os::create_replacing): it locks the older file and
/// FILE.bak while it does so (IOS_BEING_WRITTEN when another run holds
/// either), and when the older file cannot be kept (IOS_NOT_KEPT, the
/// system's reason for open_failure_lines) it has changed nothing.  The
/// locks belong to the files themselves: nothing is left on the disk.
[[nodiscard]] int prepare_new_file(std::string_view file);

/// Why an open of FILE failed with I/O status IOS, in two or three
/// sentences, one a line (a long name makes a long line: broken_lines fits
/// them to a listing): for a refused name what the name is ("is open in
/// this run", "is a directory", ...) and that it is left as it is; for a file
/// that could not be kept as ".bak" the system's reason for the failed
/// rename; for a name with a control character that it holds one, for one
/// longer than MAX_FILE_NAME its length and the limit; else the I/O error
/// text of IOERRT, followed by the system's reason OSERR (strerror) when it
/// is not 0 ("    30:OPEN FAILURE: No such file or directory").
std::vector<std::string> open_failure_lines(int ios, std::string_view file, int oserr = 0);

/// LINES (trailing blanks cut) broken into lines of at most WIDTH
/// characters (bytes), for a listing that cuts longer ones: a longer line
/// is broken at the blank, or after the "/" of a path, that leaves the
/// fullest piece, and a run of neither is broken at WIDTH, between two
/// characters (UTF-8; where the text is not UTF-8, at WIDTH).  Nothing is
/// lost; shorter lines stay as they are.
std::vector<std::string> broken_lines(const std::vector<std::string>& lines, std::size_t width = 79);

/// The lines that show NAME after LABEL within WIDTH columns (bytes), never
/// cut: NAME in pieces that give it back whole, byte for byte, when they
/// are joined, each cut after a "/" or before a blank, whichever leaves the
/// fuller piece, else at the room left between two characters (UTF-8; a
/// name that is not UTF-8 there is cut at the room), and never ending in a
/// blank; the first piece after LABEL, each other after CONTINUED (as many
/// blanks as LABEL has characters when CONTINUED is empty), so that every
/// piece starts in the same column.  TAIL follows the last piece on its
/// line, which holds at least the name's last character, so that TAIL is
/// never read as a piece of the name.
///
///     name_lines("     FILE NAME: ", name)   // "     FILE NAME: dir/.../",
///                                             // "                dir/R.DAT"
std::vector<std::string> name_lines(std::string_view label, std::string_view name, std::string_view tail = {},
                                    std::string_view continued = {}, std::size_t width = 80);

/// True for the open statuses that open_failure_lines says in words of its
/// own (a refused name, a file not kept as ".bak", a name with a control
/// character, a file that another run is writing or made while this one
/// replaced it) rather than by the I/O error table alone.
bool refused_open(int ios);

/// Where the older file of the name went that the last open refused with
/// IOS_TAKEN (its ".bak", a name of its own such as "REPORT.DAT.bak.1", or
/// a passing name); "" after any other open.
std::string last_older_kept_as();

/// The I/O status of a failed plat::os::create_replacing R of a writer that
/// is not a unit of the runtime (a plot file, a direct-access file):
/// IOS_BEING_WRITTEN, IOS_TAKEN (noting where the older file is for
/// open_failure_lines), IOS_NOT_KEPT or OPEN_FAILURE, with the system's
/// reason in OSERR.
int replacement_status(const plat::os::Replacement& r, int& oserr);

/// Says, on the listing (or on standard error while there is none), each
/// older file that a run which ended while it replaced the file had left
/// under a passing name, and that the open of a file of that name found
/// and put back (plat::os::recover_passing_files), as a warning under the
/// banner "WARNING from FILE OPEN": which file, its passing name, the
/// process, and where it is now; then each empty file that a new file
/// replaced without keeping it as ".bak", because the ".bak" held an older
/// file, which stays (plat::os::take_files_not_kept): a file that was empty,
/// or that held nothing but the head its run wrote at the start (a report
/// of a run cut short before its first result).  The opens themselves
/// print nothing: report_write_failures says them, before the next
/// question is put.
void say_recovered_files();

/// The warning lines of say_recovered_files for one older file found.
std::vector<std::string> recovered_file_lines(const plat::os::Recovered& found);
/// The warning lines of say_recovered_files for one empty (or head-only)
/// file not kept.
std::vector<std::string> not_kept_file_lines(const plat::os::NotKept& replaced);

/// The system's reason (errno) why the last FILOPN or FILOPD did not open
/// its file; 0 when it opened it, or refused the name by the frame's own
/// checks.
int last_open_errno();

/// Write failures.  A file that could not be written whole (a full disk, a
/// file-size limit, an I/O error) is reported by its name and the system's
/// reason (strerror of OSERR): under the error banner "FILE WRITE" on the
/// frame's print unit (the listing), or, when the listing itself is the file
/// or cannot be written, in one line on standard error.  Then the failure
/// goes to batch_failure(): a batch run ends there, an interactive run goes
/// on.
///
/// The two lines that say it: "Writing the file NAME failed:" and the reason.
std::vector<std::string> write_failure_lines(std::string_view file, int oserr);
/// Reports that FILE could not be written, as above.
void report_write_failure(std::string_view file, int oserr);
/// Reports every write failure of the record I/O runtime met since the last
/// call (plat::fio::take_write_failures), as above, and returns how many.
/// The dialogue calls it before each answer is read; a writer calls it
/// after it has closed its file.  Once a file of the run has failed, every
/// call hands the failure to batch_failure() again, so that a run switched
/// to batch mode after the failure was said (@BATCH ON as the first answer,
/// after the listing's first lines failed) still ends as a failure.  The
/// older files that opens put back since the last call are said first
/// (say_recovered_files).
int report_write_failures();

/// FILE is a data file that the run reads (the system input file, the
/// environment file): while the run lasts it counts as in use, so that no
/// writer replaces what the run was given (IOS_FILE_IN_USE), even after it
/// has been closed.  The file is known by its identity, not by its name.
void note_input_file(std::string_view file);
/// Forgets the data files of note_input_file: a new run starts.
void forget_input_files();

/// A file descriptor opened outside the unit table (plot files,
/// direct-access files) is entered here while it is open, so that its file
/// counts as open in this run; forget_descriptor when it is closed.
void note_open_descriptor(int fd);
void forget_descriptor(int fd);

/// Opens UNIT on DIR+NAME+EXT for sequential access.  STATUS is OLD, READ
/// (old, read-only), APPEND (old, positioned at the end), NEW or PRINT
/// (an existing file kept as .bak as the new one takes its name), SCRATCH
/// (no name) or UNKNOWN.
/// FORM is FORMATTED, UNFORMATTED or IEEE-UNFORMATTED, optionally with
/// "=" and a record length of up to four digits.  IOSTAT := the open's I/O
/// status (0 on success); an unknown STATUS opens nothing and leaves IOSTAT
/// unchanged.  After a successful open the unit is rewound (not for APPEND).
/// OLD and READ open a regular file only (check_input_file).
/// NEW and PRINT go through prepare_new_file; UNKNOWN and APPEND through
/// check_output_file, except for a file that is connected to UNIT itself,
/// whose connection stays as it is.  A file opened to be written holds its
/// write lock from the open on while it is open (a new file is never seen
/// unlocked under its name; an existing one is taken only while its name
/// stands for it, so one that another run has just kept as ".bak" is let
/// go for the file that has the name now); one that another run is writing
/// is refused with IOS_BEING_WRITTEN.
void FILOPN(int unit, std::string_view dir, std::string_view name, std::string_view ext, std::string_view status,
            std::string_view form, int& iostat);

/// Opens UNIT on DIR+NAME+EXT for direct access with record length RECL, in
/// 4-byte words when FORM is "UNFORMATTED" and characters otherwise.  Status
/// NEW keeps an existing file as .bak (prepare_new_file); UNKNOWN is
/// checked as in FILOPN; SCRATCH opens without a name.
/// IOSTAT := the open's I/O status.  No rewind.
void FILOPD(int unit, std::string_view dir, std::string_view name, std::string_view ext, std::string_view status,
            int recl, std::string_view form, int& iostat);

/// OUT := A, B and C without their trailing blanks (and NULs), joined with no
/// separator, cut to OUT's length and blank-padded.
void FILNAM(std::string_view a, std::string_view b, std::string_view c, std::string& out);

/// Renames file OLD to NEW (trailing blanks cut), replacing an existing NEW.
/// ISTAT 0 renamed, 1 OLD not found, -1 the rename failed, -2 either name
/// has 256 or more characters.
void FILREN(std::string_view oldname, std::string_view newname, int& istat);

/// NAME := the run's scratch-file name (80 characters): the directory in
/// TMPDIR with "\" appended, the user name (or "TMP") and four digits, the
/// last four of the process id.  The file of that name is created empty and
/// exclusively at the first call, so that no other file is ever taken for
/// it; when a file of the name exists already the digits are counted on
/// until a free name is found.  The reserved file is removed at the normal
/// end of the process.  Later calls return the same name.
void TMPNAM(std::string& name);

/// TEXT := the text of I/O status IOS, "    29:FILE NOT FOUND", or for an
/// unknown number "OPERATING SYSTEM MESSAGE NO.:" with the number in
/// characters 31 to 36 when TEXT has room for them.  Empty TEXT: 72.
void IOERRT(int ios, std::string& text);

/// The form of the scratch name (80 characters): TMPDIR (with "\" appended
/// when not blank), USER (or "TMP" when blank) and the last four digits of
/// PID written in ten digits with leading zeros.
std::string scratch_name(std::string_view tmpdir, std::string_view user, int pid);

/// Position of the last character that is neither blank nor NUL; 0 if none.
int LENTXT(std::string_view text);

/// Converts a to z among the first N characters of TEXT to capitals.
void UPCASE(std::string& text, int n);
/// All of TEXT.
void UPCASE(std::string& text);

/// Blocks of memory for the direct-access file library, reached through a
/// handle in place of an address offset.  based_alloc returns a positive
/// handle to a zeroed block of NBYTES bytes (rounded up to whole 4-byte
/// words), or 0 when no memory is left, NBYTES is not positive or the block
/// would hold more words than a 32-bit count can tell.
[[nodiscard]] int based_alloc(std::int64_t nbytes);
/// The words of block HANDLE; empty for an unknown handle.
std::span<std::int32_t> based_words(int handle);
/// The size in bytes of block HANDLE; 0 for an unknown handle.
std::int64_t based_size(int handle);
/// Frees block HANDLE and sets HANDLE to 0 (an unknown handle is only reset).
void based_free(int& handle);

/// TEXT := the system's message for error number ERRNO, at most LEN
/// characters; a shorter message is padded with NUL characters.  TEXT gets
/// LEN characters.
void errno_text(int err, std::string& text, int len);

/// The check of a file that is opened to be read (FILOPN with OLD or READ):
/// 0 when FILE (trailing blanks cut) is a regular file, through any symbolic
/// links, or when nothing of that name can be found (the open then reports
/// it); otherwise, for a directory, a device such as /dev/zero, a FIFO or a
/// socket, the line " File not read: NAME is a device, not a regular file"
/// (or "a directory", ...) on the frame's print unit and the I/O status
/// OPEN_FAILURE.  Only the file's type is looked at, so a FIFO is refused at
/// once instead of waiting for a writer, and a device that never ends is
/// never read.
[[nodiscard]] int check_input_file(std::string_view file);

}  // namespace frame
