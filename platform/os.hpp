// Operating-system services for the program's frame: environment, profile
// (ini) files, machine and user identification, byte files by handle, file
// tests, scratch-file names, clock and process control.  POSIX underneath.
//
// Failures never throw.  A call that only succeeds or fails returns an int
// status: 0 on success, otherwise the errno value of the failing system call
// (ENOENT, EEXIST, EACCES, ...).  A call that yields a value returns a
// Result<T> (value plus that status) or a std::optional when "absent" is the
// only failure worth telling.
//
//     using namespace plat;
//     std::optional<std::string> home = os::get_env("HOME");
//     std::string dir = os::profile_string("dorvak.ini", "Paths", "Data", ".");
//     os::profile_set("dorvak.ini", "Paths", "Data", "/srv/data");
//     os::Result<int> f = os::open_file("plot.bin", os::OpenMode::create_truncate);
//     if (!f) std::fprintf(stderr, "%s\n", std::strerror(f.err));
//     os::seek(f.value, std::int64_t{5} << 30);
//     os::write(f.value, std::as_bytes(std::span(words)));
//     os::close(f.value);
//     std::string stamp = os::clock_text();   // "Tue Mar 04 14:05:09 2008"
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::os {

/// A value with the errno of its failure: value is meaningful only when err == 0.
template <class T>
struct Result {
    T value{};
    int err = 0;
    constexpr bool ok() const noexcept { return err == 0; }
    constexpr explicit operator bool() const noexcept { return err == 0; }
};

// ------------------------------------------------------------ environment

/// The value of an environment variable; nullopt when unset, "" when set empty.
std::optional<std::string> get_env(const std::string& name);
/// Sets (replacing) an environment variable; 0 or errno (EINVAL for a bad name).
[[nodiscard]] int set_env(const std::string& name, const std::string& value);
/// Removes an environment variable; 0 or errno.
[[nodiscard]] int unset_env(const std::string& name);

// ------------------------------------------------------------ profile (ini) files
//
// Format: "[Section]" header lines, "key=value" lines, lines whose first
// non-blank character is ';' are comments.  Section and key names compare
// without regard to ASCII case; blanks and tabs around names and values are
// trimmed; one pair of matching single or double quotes around a value is
// removed on reading.  The first matching key line in the file (in any block
// of the named section) wins.  Lines in a section without '=' are ignored, as
// are key lines before the first section header.  A UTF-8 byte-order mark and
// CR of CRLF line ends are accepted.

// Files are read line by line; a line longer than PROFILE_LONGEST_LINE
// characters ends the reading: profile_get finds nothing after it and
// profile_set refuses the file with EFBIG.

/// The longest line of a profile file that is read.
inline constexpr std::size_t PROFILE_LONGEST_LINE = std::size_t{1} << 20;

/// The value of key in section of the profile file; nullopt when the file, section or key is absent.
std::optional<std::string> profile_get(const std::string& path, std::string_view section, std::string_view key);
/// The value of key, or dflt when absent (GetPrivateProfileString).
std::string profile_string(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view dflt);
/// Sets key=value in section, creating file, section or key as needed and keeping every other
/// line as it was (WritePrivateProfileString); 0 or errno.  The file is rewritten in place; new
/// lines take the file's line end (CRLF when its first line has one).
[[nodiscard]] int profile_set(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

// ------------------------------------------------------------ machine and user

/// The host name (gethostname); nullopt on failure.
std::optional<std::string> computer_name();
/// The login name of the effective user: password database first, then $USER, then $LOGNAME.
std::optional<std::string> user_name();
/// Operating-system version text "<sysname> <release> [<machine>]" from uname, e.g.
/// "Linux 6.1.0-18-amd64 [x86_64]"; nullopt on failure.
std::optional<std::string> os_version();
/// Processor type number as Windows reports it (dwProcessorType): 386, 486, 586 (i586/i686),
/// 2200 (ia64), 8664 (x86_64); 0 for any other machine.
int processor_type();

/// Counts of the machine's resources.
struct SystemInfo {
    int processors = 1;                 ///< processors online (at least 1)
    std::uint64_t physical_memory = 0;  ///< bytes of physical memory (0 when unknown)
    std::uint64_t page_size = 4096;     ///< bytes in a memory page
};
/// Processor count, physical memory and page size (sysconf).
SystemInfo system_info();

/// The id of this process (getpid; always positive).
int process_id();

/// A 6-byte network hardware (MAC) address.
using HardwareAddress = std::array<std::uint8_t, 6>;
/// The 6-byte hardware addresses of the network adapters under sys_net, sorted by interface
/// name; loopback adapters, all-zero addresses and addresses of other lengths are left out.
std::vector<HardwareAddress> hardware_addresses(const std::string& sys_net = "/sys/class/net");
/// The machine-id text (32 hex digits) from the file, trimmed; nullopt when missing or empty.
std::optional<std::string> machine_id(const std::string& path = "/etc/machine-id");

// ------------------------------------------------------------ byte files by handle

/// How open_file opens a file.  Every mode but read_only opens for reading and writing.
enum class OpenMode {
    new_file,         ///< create; fails with EEXIST when the file exists
    old,              ///< the file must exist (ENOENT otherwise); contents kept
    unknown,          ///< created when missing, contents kept when present
    scratch,          ///< created exclusively and unlinked at once: gone after close
    read_only,        ///< the file must exist; opened for reading only
    create_truncate,  ///< created with permission 0644 or emptied when present (plot files)
};
/// Origin of a seek.
enum class Whence { start, current, end };

/// Opens a file and returns its handle.  A scratch file with an empty path is made in
/// temp_dir().  New files get permission 0666 less the umask (0644 for create_truncate).
Result<int> open_file(const std::string& path, OpenMode mode);
/// Moves the file position; returns the new position from the start of the file.
Result<std::int64_t> seek(int fd, std::int64_t offset, Whence whence = Whence::start);
/// Reads up to buf.size() bytes (fewer only at the end of the file); returns the count read.
Result<std::size_t> read(int fd, std::span<std::byte> buf);
/// Writes all of buf; returns the count written (buf.size() on success).
Result<std::size_t> write(int fd, std::span<const std::byte> buf);
/// Flushes the file's data to the device (fsync); 0 or errno.
[[nodiscard]] int commit(int fd);
/// Closes the handle; 0 or errno.
[[nodiscard]] int close(int fd);
/// The file's size in bytes.
Result<std::int64_t> file_size(int fd);
/// Takes the exclusive advisory lock (flock) of the file open on FD, which
/// is held until that open file is closed.  0 when taken; EWOULDBLOCK when
/// another open of the file holds it still after WAIT_MS milliseconds (0:
/// one try); another errno when the file system has no such locks.
[[nodiscard]] int lock_file(int fd, long wait_ms);
/// Makes the new file PATH, open for reading and writing (writing only
/// when READ is false), that holds its exclusive advisory lock (flock) from
/// the moment it has its name: no other process ever finds the file under
/// PATH unlocked.  The file is made without a name in PATH's folder
/// (O_TMPFILE), locked and then linked under PATH; where the file system
/// cannot make a file without a name, under a passing name in the same
/// folder (passing_name), which is linked under PATH (or renamed to it)
/// and removed.  A file of the name PATH is never replaced: EEXIST when
/// one exists.  The new file gets permission PERM less the umask.
/// Returns the handle, or the errno of the failure (ENOENT for a missing
/// folder, EACCES for a folder that may not be written, ...).  A file
/// system without advisory locks gives a file without a lock, as
/// lock_file does.
Result<int> create_locked(const std::string& path, bool read = true, unsigned perm = 0666);

/// What create_replacing did: the new file's handle (or the errno of the
/// failure), whether a file of the name was there to be kept, and, after a
/// failure that could not give the older file its name back, where it is.
struct Replacement {
    Result<int> made;
    bool replacing = false;
    /// Empty when the older file has its name (a failure) or KEEP_AS
    /// (success).  Set where a failure could not give the older file its
    /// name back: where another process made a file of the name in the
    /// moment the name stood for no file (a file system that neither
    /// exchanges names nor makes hard links; MADE.err is then EEXIST), the
    /// older file is KEEP_AS, KEEP_AS followed by "." and a number (the
    /// first free one, 1 to 99), or, when neither can be made, still under
    /// its passing name, which the next writer of PATH after this process
    /// puts back (recover_passing_files); a rename that fails on the way
    /// back (an I/O error) leaves it under its passing name too.
    std::string older_kept_as{};
};

/// Makes the new file PATH as create_locked does, in place of the ordinary
/// file that has the name now, which is kept under the name KEEP_AS (an
/// older KEEP_AS goes).  A file of the name that holds nothing (empty, or
/// just the head that mark_head recorded: holds_nothing) is not kept where
/// KEEP_AS holds an older file that is not empty: it goes, KEEP_AS stays as
/// it is, and take_files_not_kept says so.  The passing files that their
/// processes no longer keep for PATH are put in place first, as
/// recover_passing_files does, except that none is put back as KEEP_AS,
/// which the replacement takes: one that cannot have the name goes to a
/// visible name of its own, so that no older file this replacement put
/// back is removed by it.  The
/// name never stands for no file meanwhile: the new file is made locked
/// under a passing name in PATH's folder and takes PATH's name in one
/// step, exchanging names with the older file (renameat2
/// RENAME_EXCHANGE), which then takes KEEP_AS; where the file system
/// cannot exchange names, the older file is first linked under a second
/// passing name and the new file renamed over PATH.
///
/// Only a file system with neither leaves the name free for a moment: the
/// older file is renamed to a passing name, and the new file takes the
/// name, replacing nothing (renameat2 RENAME_NOREPLACE, or, where that is
/// not served either, a file made exclusively under the name and locked at
/// once, whose handle is then the one returned).  Another process that
/// makes a file of the name in that moment keeps it: the older file then
/// goes to KEEP_AS, never replacing a KEEP_AS made in between (or to the
/// names of Replacement::older_kept_as), and the replacement fails with
/// EEXIST.
///
/// The older file and KEEP_AS are locked (lock_file) while this is done,
/// so that no other writer takes either: EWOULDBLOCK, and nothing changed,
/// when another open holds the lock of either.  Any other failure (a
/// folder that may not be written, a KEEP_AS made in between: EEXIST) puts
/// everything back: the older file keeps its name, KEEP_AS its file, and
/// the new file is gone.  Without a file of the name PATH this is
/// create_locked (REPLACING false).
Replacement create_replacing(const std::string& path, const std::string& keep_as, bool read = true,
                             unsigned perm = 0666);

/// The passing name COUNT of process PID for the file PATH, in PATH's
/// folder: ".", the file's own name, ".dvk", PID, "_", COUNT and ".tmp"
/// (".REPORT.DAT.dvk4711_0.tmp" for REPORT.DAT), hidden from a plain
/// listing of the folder and saying whose file it is.  A name too long for
/// that (more than 225 bytes) is cut, never inside a character, and
/// followed by "~" and 16 hexadecimal digits of a digest of the whole
/// name, so that the passing names stay within the system's 255 bytes and
/// still belong to the one name.
std::string passing_name(const std::string& path, int pid, unsigned count);

/// An older file that a process which no longer runs left under a passing
/// name of PATH (it was killed while it replaced the file), and where it
/// is now.
struct Recovered {
    std::string path;     ///< the file's own name
    std::string passing;  ///< the passing name it was found under
    std::string now;      ///< PATH, PATH ".bak", PATH ".bak." and a number, or PASSING when left there
    int pid = 0;          ///< the process that left it
};

/// Puts in place the passing files of PATH (passing_name) that their
/// processes no longer keep, and whose file's lock (flock) is free: a
/// passing file that another open holds locked is never touched.  A process
/// keeps its passing files while it runs (kill gives no ESRCH), is no zombie
/// (ended, not yet reaped by its parent, as /proc shows) and has not begun
/// its end (killed, it lets its files go: it is waited for, up to a second,
/// until it is a zombie or gone), and keeps
/// one that is not empty only while it holds the lock of a file of the
/// name: the file of PATH or a passing file of PATH, as /proc/locks shows
/// (where the system shows no locks, or the file system takes none, a
/// process that runs keeps them all), so that a process that was given the
/// id of one that ended keeps nothing of it.  An
/// empty one (a new file not yet written) is removed, as is a second name
/// of the file that PATH names.  Any other is an older file of PATH: it is
/// put back under PATH when that is free (no file, or an empty ordinary
/// file that no open holds: the new file of the run that left it), else
/// kept as PATH ".bak" when there is none, else as PATH ".bak." and the
/// first free number (1 to 99), else left where it is; the most recent
/// first.  Nothing is ever replaced but such an empty file.  Each older
/// file found is noted for take_recovered_files.  Writers call this before
/// they open or make PATH (create_replacing does).
void recover_passing_files(const std::string& path);

/// recover_passing_files for an open that holds FD, the file of the name
/// PATH, locked, done once more after the wait for its lock: what the
/// writers that ended meanwhile left is swept (the empty new file of a run
/// killed before it took the name goes), and the file held, when it is
/// empty, counts as free for an older file to be put back under the name
/// (the new file of a run that ended while this open waited for its lock).
/// Whether an older file took the name: the open then takes the file of the
/// name anew.
bool recover_passing_files_over(const std::string& path, int fd);

/// The older files that recover_passing_files found since the last call
/// (in the order found), taken: the list is empty afterwards.
std::vector<Recovered> take_recovered_files();

/// A file that held nothing (holds_nothing) and that create_replacing
/// replaced without keeping it, because its KEEP_AS held an older file,
/// which stays.
struct NotKept {
    std::string path;   ///< the name replaced
    std::string kept;   ///< KEEP_AS, as it was
    bool head = false;  ///< it held the head that mark_head recorded, nothing else
};

/// The files that create_replacing did not keep since the last call
/// (in the order replaced), taken: the list is empty afterwards.
std::vector<NotKept> take_files_not_kept();

/// Marks the ordinary file open on FD as holding nothing but its head: the
/// bytes it holds now, which its writer puts at the start of every file of
/// its kind before anything of its own (a report's page head, the run's
/// title and the banner), so that a file that holds them and no more counts
/// as empty where it would take the place of an older file (holds_nothing,
/// create_replacing).  The mark, an extended attribute of the file
/// ("user.dorvak.head"), records the number of those bytes and a digest of
/// them: it no longer counts once anything is written after them or in
/// their place, and goes with the file's name and content, not with a copy.
/// 0, or the errno of the failure: a file system that keeps no such marks
/// (ENOTSUP), a head longer than 1 MiB (EFBIG); the file is then not marked.
int mark_head(int fd);

/// Whether the ordinary file open on FD holds nothing: it is empty, or it
/// holds just the head that mark_head recorded, byte for byte.
bool holds_nothing(int fd);

/// A seam for tests of create_locked and create_replacing: BEFORE_NAMING
/// is called with PATH right before a new file takes the place of an older
/// one, and BETWEEN_RENAMES each time the name stands for no file (the way
/// of a file system that neither exchanges names nor makes hard links);
/// the flags make them go the ways of file systems without unnamed files
/// (O_TMPFILE), without names exchanged by a rename, without hard links,
/// or without a rename that replaces nothing (RENAME_NOREPLACE).
/// PROCESS_FOUND is called with a process id each time the recovery of
/// passing files has found that process there, before it looks at its
/// state (a test may let it end, or reap it, in between).  A seam made
/// empty removes it.
struct NewFileSeam {
    std::function<void(const std::string&)> before_naming{};
    bool no_unnamed_files = false;
    bool no_exchange = false;
    bool no_hard_links = false;
    bool no_keeping_rename = false;
    std::function<void(const std::string&)> between_renames{};
    std::function<void(int)> process_found{};
};
void set_new_file_seam(NewFileSeam seam);

/// Owns a handle and closes it when it goes out of scope.
class File {
public:
    File() = default;
    explicit File(int fd) noexcept : fd_(fd) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& o) noexcept : fd_(o.release()) {}
    File& operator=(File&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    ~File() { reset(); }
    int get() const noexcept { return fd_; }
    bool is_open() const noexcept { return fd_ >= 0; }
    /// Gives up ownership and returns the handle.
    int release() noexcept {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    /// Closes the owned handle (if any) and owns fd instead; the close status of the old one.
    int reset(int fd = -1) noexcept {
        int st = fd_ >= 0 ? close(fd_) : 0;
        fd_ = fd;
        return st;
    }

private:
    int fd_ = -1;
};

// ------------------------------------------------------------ file tests and names

/// True when the path names an existing file or directory.
bool file_exists(const std::string& path);
/// True when the path exists and this process may write it (access W_OK).
bool is_writable(const std::string& path);
/// Renames a file, replacing an existing target; 0 or errno (ENOENT for a missing source).
[[nodiscard]] int rename_file(const std::string& from, const std::string& to);
/// Removes a file (not a directory); 0 or errno.
[[nodiscard]] int remove_file(const std::string& path);

/// Directory for scratch files: $TMPDIR when set and not empty, else "/tmp"; no trailing '/'.
std::string temp_dir();
/// Creates the empty file wanted exclusively; when it exists, tries "stem1.ext", "stem2.ext", ...
/// (up to 9999) in the same directory.  Returns the name actually created.
Result<std::string> create_unique(const std::string& wanted);

// ------------------------------------------------------------ time and process

/// Waits at least ms milliseconds (nothing for ms <= 0).
void sleep_ms(long ms);

/// Local date and time, split into fields.
struct DateTime {
    int year = 0;        ///< e.g. 2008
    int month = 0;       ///< 1..12
    int day = 0;         ///< 1..31
    int hour = 0;        ///< 0..23
    int minute = 0;      ///< 0..59
    int second = 0;      ///< 0..60
    int hundredths = 0;  ///< 0..99
    int weekday = 0;     ///< 0 = Sunday .. 6
};
/// The current local date and time.
DateTime local_now();
/// The 24-character text "Www Mmm dd hh:mm:ss yyyy" of the current local time (English names,
/// day zero-padded: "Tue Mar 04 14:05:09 2008").
std::string clock_text();
/// The same text for the local time of t; "" when t cannot be converted.
std::string clock_text(std::time_t t);

/// Ends the process with the code: flushes C stdio and runs atexit handlers (std::exit).
[[noreturn]] void exit_process(int code);

/// Ignores the signal of a file-size limit (SIGXFSZ) for the process, so that
/// a write beyond the limit fails with EFBIG, as a write to a full disk
/// fails, instead of ending the process.
void ignore_file_size_signal();

/// Ignores the signal of a write to a pipe or socket whose other end has
/// gone (SIGPIPE) for the process, so that such a write fails with EPIPE
/// instead of ending the process without a word: a write to the connection
/// of an X server that has stopped then lets the X library report the lost
/// connection, and the run ends in order.
void ignore_broken_pipe_signal();

}  // namespace plat::os
