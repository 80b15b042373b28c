// File open and file names: FILOPN/FILOPD on numbered units, the check of a
// name before a file is created or replaced (open in this run, not an
// ordinary file), the replaced file kept as ".bak", scratch names, and word
// storage by handle.
#include "frame/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/hosttext.hpp"
#include "frame/pgexit.hpp"
#include "platform/fio.hpp"
#include "platform/fio_lock.hpp"
#include "platform/ftext.hpp"
#include "platform/os.hpp"
#include "platform/run.hpp"
#include "shell/hostsvc.hpp"

namespace frame {
namespace {

namespace fio = plat::fio;
namespace os = plat::os;

// The runtime's statuses of a file that another open holds, and of an
// older file that could not be kept, are the frame's (the direct-access
// files take them from the runtime as they are).
static_assert(IOS_BEING_WRITTEN == fio::err::FILE_LOCKED && IOS_NOT_KEPT == fio::err::FILE_NOT_KEPT &&
              IOS_TAKEN == fio::err::FILE_TAKEN);

// The I/O error table: number and text.
struct IoErrorRow {
    int number;
    const char* text;
};
constexpr IoErrorRow kIoErrors[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"}, {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"}, {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"}, {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"}, {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"}, {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"}, {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"}, {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"}, {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"}, {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"}, {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"}, {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"}, {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"}, {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"}, {48, "INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"}, {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"}, {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"}, {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"}, {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"}, {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"}, {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"}, {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"}, {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"}, {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"}, {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"}, {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"}, {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"}, {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"}, {616, "INVALID NUMBER IN INPUT"},
};

// A control character: a byte below 32, or DEL.
bool is_control(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 32 || b == 127;
}

std::string_view trim_nul(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

std::string joined_name(std::string_view dir, std::string_view name, std::string_view ext, std::size_t len) {
    std::string out(len, ' ');
    FILNAM(dir, name, ext, out);
    return out;
}

// The length of DIR+NAME+EXT joined as FILNAM joins them, uncut.
std::size_t joined_length(std::string_view dir, std::string_view name, std::string_view ext) {
    return trim_nul(dir).size() + trim_nul(name).size() + trim_nul(ext).size();
}

// What a name stands for on the disk, without following a symbolic link.
enum class Kind : std::uint8_t { none, regular, directory, device, fifo, socket, link, dangling, other };
struct Look {
    Kind kind = Kind::none;
    dev_t dev = 0;
    ino_t ino = 0;
};

Look look_at(std::string_view name) {
    const std::string path = shell::os_path(name);
    struct stat st {};
    // A name that is missing, or that cannot be looked at, is left to the open.
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        return {::stat(path.c_str(), &target) == 0 ? Kind::link : Kind::dangling};
    }
    if (S_ISREG(st.st_mode)) return {Kind::regular, st.st_dev, st.st_ino};
    if (S_ISDIR(st.st_mode)) return {Kind::directory};
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return {Kind::device};
    if (S_ISFIFO(st.st_mode)) return {Kind::fifo};
    if (S_ISSOCK(st.st_mode)) return {Kind::socket};
    return {Kind::other};
}

// The scratch name of the run and the reserved file behind it.
struct ScratchName {
    bool built = false;
    std::string name;      // 80 characters
    std::string reserved;  // the path created for it, "" when none
    int owner_pid = 0;
};

// Allocated blocks by handle.
struct Blocks {
    std::map<int, std::vector<std::int32_t>> blocks;
    int next = 1;
};

// The files of the frame.  A run reset forgets the data files read; the
// open descriptors, the scratch file (removed at the process's exit) and
// the blocks (freed by their holders) outlive it.
struct FilesState {
    // Descriptors opened outside the unit table (plot files, direct-access
    // files), while they are open.
    std::set<int> descriptors;
    // The system's error number of the last older file that could not be
    // kept as ".bak".
    int rename_errno = 0;
    // Where the last open refused with IOS_TAKEN left the older file of its
    // name, and the system's reason of that refusal.
    std::string older_kept_as;
    int taken_errno = 0;
    // A file of the run could not be written whole: the run cannot end as a
    // success in batch mode, also when the failure was met before @BATCH ON.
    bool write_failed = false;
    // The identities of the data files the run has read.
    std::set<std::pair<dev_t, ino_t>> inputs;
    // The system's reason why the last FILOPN or FILOPD did not open its file.
    int open_errno = 0;
    ScratchName scratch;
    Blocks blocks;
};
FilesState g_files;
const bool g_files_kept = plat::keep_for_run(g_files, [](FilesState& s) {
    s.inputs.clear();
    s.write_failed = false;
});

// Whether the ordinary file L (named NAME) is open in this run: on a unit of
// the runtime, on a noted descriptor, or as a standard stream.
bool open_in_run(const Look& l, std::string_view name) {
    fio::Inquiry q;
    if (fio::inquire(name, q) == 0 && q.opened) return true;
    std::vector<int> fds(g_files.descriptors.begin(), g_files.descriptors.end());
    fds.insert(fds.end(), {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO});
    for (const int fd : fds) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == l.dev && st.st_ino == l.ino) return true;
    }
    return false;
}

// The refusal of NAME, which L shows as it is on the disk: 0,
// IOS_FILE_IN_USE or IOS_NOT_A_FILE, with the words that say why in WHY.
int refusal(const Look& l, std::string_view name, std::string* why = nullptr) {
    const char* text = nullptr;
    switch (l.kind) {
        case Kind::none: return 0;
        case Kind::regular:
            if (open_in_run(l, name)) {
                if (why != nullptr) *why = "is open in this run.";
                return IOS_FILE_IN_USE;
            }
            if (g_files.inputs.count({l.dev, l.ino}) != 0) {
                if (why != nullptr) *why = "is a data file read in this run.";
                return IOS_FILE_IN_USE;
            }
            return 0;
        case Kind::directory: text = "is a directory, not an ordinary file."; break;
        case Kind::device: text = "is a device, not an ordinary file."; break;
        case Kind::fifo: text = "is a FIFO (named pipe), not an ordinary file."; break;
        case Kind::socket: text = "is a socket, not an ordinary file."; break;
        case Kind::link: text = "is a symbolic link, not an ordinary file."; break;
        case Kind::dangling: text = "is a symbolic link to nothing, not an ordinary file."; break;
        case Kind::other: text = "is not an ordinary file."; break;
    }
    if (why != nullptr) *why = text;
    return IOS_NOT_A_FILE;
}

// The refusal of NAME as seen on the disk now.
int refusal(std::string_view name, std::string* why = nullptr) { return refusal(look_at(name), name, why); }

// The check of a writing open of UNIT on FILE: a file that is connected to
// UNIT itself keeps its connection; any other is checked.
int check_for_unit(int unit, std::string_view file) {
    fio::Inquiry q;
    if (fio::inquire(file, q) == 0 && q.opened && q.number == unit) return 0;
    return check_output_file(file);
}

void remove_reserved_scratch() {
    if (g_files.scratch.reserved.empty()) return;
    if (os::process_id() != g_files.scratch.owner_pid) return;  // not from a forked child
    (void)os::remove_file(g_files.scratch.reserved);
}

Blocks& blocks() { return g_files.blocks; }

// Whether another run holds the write lock of the ordinary file of the name
// PATH (its writer, or a run that is replacing it or keeping it as ".bak"
// right now).  A look only: the lock is let go at once.
bool held_by_another_run(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;  // none (or not to be read: it cannot be locked)
    const bool held = os::lock_file(fd, 0) == EWOULDBLOCK;
    (void)::close(fd);
    return held;
}

// Opens the file that REQ names for writing as FILOPN and FILOPD do: the
// unit holds the file's write lock from the open on, so that no other run
// ever finds the file unlocked under its name (a new file is made locked
// before it has the name, and takes the place of an older file of the name
// in one step, the older one kept as ".bak"; an existing one is taken only
// while the name still stands for it).  A file whose lock another run holds
// (its writer, or a run that replaces it or keeps it as ".bak" right now)
// is waited for a moment and then left to it, as is a new file that
// another run made before this one: IOS_BEING_WRITTEN.  An older file that
// cannot be kept gives IOS_NOT_KEPT, with the system's reason.
int open_locked(fio::OpenSpec req, bool new_file) {
    req.lock = true;
    req.lock_wait_ms = 500;
    if (new_file) req.keep_as = req.file + ".bak";
    g_files.older_kept_as.clear();
    const int ios = fio::open(req);
    g_files.open_errno = fio::open_errno();
    if (ios == fio::err::FILE_TAKEN) {
        g_files.older_kept_as = fio::open_older_kept_as();
        g_files.taken_errno = g_files.open_errno;
        g_files.open_errno = 0;
        return IOS_TAKEN;
    }
    if (new_file && ios == fio::err::FILE_EXISTS) return IOS_BEING_WRITTEN;
    if (ios == fio::err::FILE_LOCKED) return IOS_BEING_WRITTEN;
    if (ios == fio::err::FILE_NOT_KEPT) {
        g_files.rename_errno = g_files.open_errno;
        g_files.open_errno = 0;
        return IOS_NOT_KEPT;
    }
    return ios;
}

// Whether the print unit (the listing) can take a message: it is open (a
// write after its close would make a file of the unit's default name) and
// none of its writes failed.
bool listing_usable() {
    fio::Inquiry q;
    return fio::inquire(AUXUNT.prunit, q) == 0 && q.opened && fio::write_failure(AUXUNT.prunit) == 0;
}

// Says that FILE could not be written: on the print unit, or, when the
// listing cannot take it (LISTING_FAILED), in one line on standard error.
void say_write_failure(std::string_view file, int oserr, bool listing_failed) {
    const std::vector<std::string> lines = write_failure_lines(file, oserr);
    if (!listing_failed) {
        DVKERR("FILE WRITE", std::nullopt, lines, 1, AUXUNT.prunit);
        return;
    }
    std::string program(plat::trim(program_name()));
    if (program.empty()) program = "DORVAK";
    std::string said = lines[0] + " " + lines[1];
    said[0] = 'w';
    fio::write(0, "(3A)", program, ": ", said);
}

}  // namespace

namespace {
// Whether each character of NAME is one byte (ASCII).
bool one_byte_each(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80u; });
}
}  // namespace

std::string name_length_text(std::string_view name) {
    return std::to_string(name.size()) + (one_byte_each(name) ? " characters" : " bytes");
}

std::string name_limit_text(std::string_view name, std::size_t maxlen) {
    return std::to_string(maxlen) + (one_byte_each(name) ? "" : " bytes");
}

bool has_control_character(std::string_view name) { return std::any_of(name.begin(), name.end(), is_control); }

std::string shown_name(std::string_view name) {
    std::string out(name);
    std::replace_if(out.begin(), out.end(), is_control, '?');
    return out;
}

int check_output_file(std::string_view file) {
    const std::string_view f = trim_nul(file);
    if (has_control_character(f)) return IOS_BAD_NAME;
    return f.empty() ? 0 : refusal(f);
}

int prepare_new_file(std::string_view file) {
    const std::string f(trim_nul(file));
    if (has_control_character(f)) return IOS_BAD_NAME;
    if (f.empty()) return 0;
    const Look l = look_at(f);
    if (const int r = refusal(l, f); r != 0) return r;
    if (l.kind == Kind::none) return 0;  // nothing to keep
    if (const int r = refusal(f + ".bak"); r != 0) return r;
    // Another run writing the file, or replacing it right now, has it.
    if (held_by_another_run(shell::os_path(f)) || held_by_another_run(shell::os_path(f + ".bak")))
        return IOS_BEING_WRITTEN;
    return 0;
}

int last_open_errno() { return g_files.open_errno; }

bool refused_open(int ios) {
    return ios == IOS_FILE_IN_USE || ios == IOS_NOT_A_FILE || ios == IOS_NOT_KEPT || ios == IOS_BAD_NAME ||
           ios == IOS_BEING_WRITTEN || ios == IOS_TAKEN;
}

std::vector<std::string> open_failure_lines(int ios, std::string_view file, int oserr) {
    const std::string_view trimmed = plat::trim_both(trim_nul(file));
    const std::string name = shown_name(trimmed);
    std::string why;
    if ((ios == IOS_FILE_IN_USE || ios == IOS_NOT_A_FILE) && !name.empty()) {
        if (refusal(name, &why) != 0) return {"The file " + name + " " + why, "It is neither replaced nor renamed."};
        if (refusal(name + ".bak", &why) != 0)
            return {"The file " + name + ".bak, where " + name + " would be kept, " + why,
                    "Neither file is replaced or renamed."};
    }
    if (ios == IOS_NOT_KEPT && !name.empty())
        return {"The file " + name + " cannot be kept as " + name + ".bak:",
                std::strerror(oserr != 0 ? oserr : g_files.rename_errno), "It is not replaced."};
    if (ios == IOS_TAKEN && !name.empty()) {
        // The older file went on to where it could be kept: said where.
        const std::string& kept = g_files.older_kept_as;
        const std::string first =
            g_files.taken_errno == EEXIST || g_files.taken_errno == 0
                ? "The file " + name + " was made anew by another run while this run was replacing it."
                : "The file " + name + " cannot be replaced: " + std::strerror(g_files.taken_errno) + ".";
        const std::string base = kept.substr(kept.rfind('/') == std::string::npos ? 0 : kept.rfind('/') + 1);
        const bool passing = base.size() > 4 && base.front() == '.' && base.compare(base.size() - 4, 4, ".tmp") == 0;
        if (kept.empty()) return {first, "The older file is not under its name."};
        if (passing)
            return {first, "The older file is left as " + shown_name(kept) + ": the next run that writes " + name +
                               " after this one puts it back."};
        return {first, "The older file is kept as " + shown_name(kept) + "."};
    }
    if (ios == IOS_BEING_WRITTEN && !name.empty())
        return {"The file " + name + " is being written by another run.", "It is neither replaced nor renamed."};
    if (ios == IOS_BAD_NAME && has_control_character(trimmed))
        return {"The file name " + name + " holds a control character (shown as ?).",
                "No file is opened under such a name."};
    if (ios == IOS_BAD_NAME && trimmed.size() > MAX_FILE_NAME)
        return {"The file name " + name + " has " + name_length_text(trimmed) + ": a file name takes at most " +
                    name_limit_text(trimmed, MAX_FILE_NAME) + ".",
                "No file is opened under a name cut short."};
    std::string t(72, ' ');
    IOERRT(ios, t);
    std::string text(plat::trim(t));
    // The system's reason, when it refused the open (a folder that does not
    // exist, or that may not be written).
    if (oserr != 0) text += std::string(": ") + std::strerror(oserr);
    return {"The file " + name + " cannot be opened:", text};
}

namespace {

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

/// The bytes of the first character of TEXT (UTF-8; 1 for a byte that
/// starts none).
std::size_t first_character(std::string_view text) {
    std::size_t n = 1;
    if (!text.empty() && !continuation_byte(text[0]))
        while (n < text.size() && n < 4 && continuation_byte(text[n])) ++n;
    return std::min(n, text.size());
}

/// Where a piece of TEXT of at most AT bytes ends so that it holds whole
/// characters (UTF-8): AT, or the start of the character that AT falls in
/// (0 when that is the first).  Where TEXT is no UTF-8 there (more
/// continuation bytes in a row than a character has), at AT: the pieces
/// still give the text back byte for byte.
std::size_t whole_characters(std::string_view text, std::size_t at) {
    if (at >= text.size() || !continuation_byte(text[at])) return std::min(at, text.size());
    std::size_t start = at;
    while (start > 0 && at - start < 3 && continuation_byte(text[start])) --start;
    return continuation_byte(text[start]) ? at : start;
}

}  // namespace

std::vector<std::string> broken_lines(const std::vector<std::string>& lines, std::size_t width) {
    std::vector<std::string> out;
    if (width < 2) width = 2;
    for (const std::string& line : lines) {
        std::string_view rest = plat::trim(line);
        while (rest.size() > width) {
            // The fullest piece: up to a blank (dropped), or up to and with a
            // "/" of a path; a run of neither is cut at the width, between
            // two characters.
            // (A blank of the line's indent leaves no piece: never taken.)
            const std::size_t blank = rest.substr(0, width + 1).find_last_of(' ');
            const std::size_t slash = rest.substr(0, width).find_last_of('/');
            std::size_t end = whole_characters(rest, width);
            if (end == 0) end = first_character(rest);  // a character wider than WIDTH, whole
            std::size_t next = end;
            const bool at_blank = blank != std::string_view::npos && blank > rest.find_first_not_of(' ');
            const bool at_slash = slash != std::string_view::npos;
            if (at_slash && (!at_blank || slash + 1 > blank)) {
                end = next = slash + 1;
            } else if (at_blank) {
                end = blank;
                next = blank + 1;
            }
            out.emplace_back(plat::trim(rest.substr(0, end)));
            rest = rest.substr(next);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
        out.emplace_back(rest);
    }
    return out;
}

std::vector<std::string> name_lines(std::string_view label, std::string_view name, std::string_view tail,
                                    std::string_view continued, std::size_t width) {
    const std::string indent = continued.empty() ? std::string(label.size(), ' ') : std::string(continued);
    std::vector<std::string> out;
    std::string line(label);
    if (name.empty()) {
        out.push_back(line + std::string(tail));
        return out;
    }
    std::string_view rest = name;
    bool fresh = false;  // a line of the indent alone
    for (;;) {
        const std::size_t used = line.size();
        const std::size_t room = width > used + 1 ? width - used : 1;
        // The last piece, with the tail after it: the tail never stands
        // without a piece of the name before it on its line (a last
        // character that does not fit beside it on a line of its own still
        // takes it).
        if (rest.size() + tail.size() <= room || (fresh && first_character(rest) >= rest.size())) break;
        // A piece that leaves at least a character of the name for the tail:
        // after the last "/" or before the last blank that fits, whichever
        // leaves the fuller piece; else at the room left, between two
        // characters.
        const std::size_t most = std::min(room, rest.size() - 1);
        const std::size_t slash = rest.substr(0, most).find_last_of('/');
        const std::size_t blank = rest.substr(0, most + 1).find_last_of(' ');
        const std::size_t at_slash = slash == std::string_view::npos ? 0 : slash + 1;
        const std::size_t at_blank = blank == std::string_view::npos ? 0 : blank;
        std::size_t end = std::max(at_slash, at_blank);
        if (end == 0 && most > 0) end = whole_characters(rest, most);
        // A piece never ends in a blank: the blanks go to the next piece.
        while (end > 1 && end < rest.size() && rest[end - 1] == ' ') --end;
        // A character wider than a line's room is taken whole.
        if (end == 0 && fresh) end = first_character(rest);
        if (end == 0 || end >= rest.size()) {
            // No piece fits beside the label: the name starts on the next line.
            out.emplace_back(plat::trim(line));
            line = indent;
            fresh = true;
            continue;
        }
        line += rest.substr(0, end);
        rest.remove_prefix(end);
        out.push_back(line);
        line = indent;
        fresh = true;
    }
    out.push_back(line + std::string(rest) + std::string(tail));
    return out;
}

std::string last_older_kept_as() { return g_files.older_kept_as; }

int replacement_status(const os::Replacement& r, int& oserr) {
    oserr = 0;
    g_files.older_kept_as.clear();
    if (r.made) return 0;
    if (!r.replacing) {
        if (r.made.err == EEXIST) return IOS_BEING_WRITTEN;  // made by another run in between
        oserr = r.made.err;
        return fio::err::OPEN_FAILURE;
    }
    if (!r.older_kept_as.empty()) {
        g_files.older_kept_as = r.older_kept_as;
        g_files.taken_errno = r.made.err;
        return IOS_TAKEN;
    }
    if (r.made.err == EWOULDBLOCK) return IOS_BEING_WRITTEN;
    oserr = r.made.err;
    g_files.rename_errno = oserr;
    return IOS_NOT_KEPT;
}

std::vector<std::string> recovered_file_lines(const os::Recovered& found) {
    const std::string name = shown_name(found.path), passing = shown_name(found.passing);
    const std::string now = shown_name(found.now);
    std::string where;
    if (found.now == found.path) where = "It is put back under its name.";
    else if (found.now == found.passing) where = "It is left there: no free name was found for it.";
    else where = "It is put back as " + now + ".";
    return {"A run (process " + std::to_string(found.pid) + ") that ended while it replaced " + name +
                " had left the older file as " + passing + ".",
            where};
}

std::vector<std::string> not_kept_file_lines(const os::NotKept& replaced) {
    const std::string name = shown_name(replaced.path), kept = shown_name(replaced.kept);
    const std::string what = replaced.head ? " held nothing but the head its run wrote at the start" : " was empty";
    return {"The file " + name + what + ": it is not kept as " + kept + ".", kept + " keeps the older file it held."};
}

void say_recovered_files() {
    std::vector<std::vector<std::string>> notes;
    for (const os::Recovered& f : os::take_recovered_files()) notes.push_back(recovered_file_lines(f));
    for (const os::NotKept& f : os::take_files_not_kept()) notes.push_back(not_kept_file_lines(f));
    if (notes.empty()) return;
    const bool listing = listing_usable();
    for (const std::vector<std::string>& lines : notes) {
        if (listing) {
            DVKERR("FILE OPEN", std::nullopt, lines, 3, AUXUNT.prunit);
            continue;
        }
        std::string program(plat::trim(program_name()));
        if (program.empty()) program = "DORVAK";
        std::string said = lines[0] + " " + lines[1];
        said[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(said[0])));
        fio::write(0, "(3A)", program, ": ", said);
    }
}

std::vector<std::string> write_failure_lines(std::string_view file, int oserr) {
    const std::string name = shown_name(plat::trim_both(trim_nul(file)));
    return {"Writing the file " + (name.empty() ? std::string("(a scratch file)") : name) + " failed:",
            oserr != 0 ? std::string(std::strerror(oserr)) : std::string("the file could not be written")};
}

void report_write_failure(std::string_view file, int oserr) {
    say_write_failure(file, oserr, !listing_usable());
    g_files.write_failed = true;
    batch_failure();
}

int report_write_failures() {
    // The older files that opens put back since the last call (the opens
    // themselves print nothing).
    say_recovered_files();
    const std::vector<fio::WriteFailure> failed = fio::take_write_failures();
    for (const auto& f : failed) {
        const bool listing = f.unit == AUXUNT.prunit || !listing_usable();
        say_write_failure(f.name, f.oserr, listing);
    }
    if (!failed.empty()) g_files.write_failed = true;
    // A failure said before the run switched to batch mode (the listing of
    // a job whose first answer is @BATCH ON) ends it as soon as it is in
    // batch mode.
    if (g_files.write_failed) batch_failure();
    return static_cast<int>(failed.size());
}

void note_input_file(std::string_view file) {
    // The file read, also when the name is a link to it.
    const std::string path = shell::os_path(trim_nul(file));
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) g_files.inputs.insert({st.st_dev, st.st_ino});
}

void forget_input_files() { g_files.inputs.clear(); }

void note_open_descriptor(int fd) {
    if (fd >= 0) g_files.descriptors.insert(fd);
}

void forget_descriptor(int fd) { g_files.descriptors.erase(fd); }

void FILNAM(std::string_view a, std::string_view b, std::string_view c, std::string& out) {
    std::string joined;
    joined += trim_nul(a);
    joined += trim_nul(b);
    joined += trim_nul(c);
    plat::assign(out, joined);
}

void FILOPN(int unit, std::string_view dir, std::string_view name, std::string_view ext, std::string_view status,
            std::string_view form, int& iostat) {
    const std::string file = joined_name(dir, name, ext, MAX_FILE_NAME);
    g_files.open_errno = 0;
    // A control character would be cut off or taken into the name by the
    // system, and a name longer than a file name is never cut to one: no
    // file is opened under such a name.
    if (has_control_character(trim_nul(file)) || joined_length(dir, name, ext) > MAX_FILE_NAME) {
        iostat = IOS_BAD_NAME;
        return;
    }
    std::string ftext = plat::pad(form, 20);
    long recl = 0;
    if (const std::size_t p = ftext.find('='); p != std::string::npos) {
        const std::string digits = plat::pad(std::string_view(ftext).substr(p + 1), 4);
        int r = 0;
        if (fio::read_str(digits, "(I4)", r) != 0 || r < 0) {
            iostat = fio::err::OPEN_KEYWORD;  // a record length that is no number opens nothing
            return;
        }
        recl = r;
        std::fill(ftext.begin() + static_cast<std::ptrdiff_t>(p), ftext.end(), ' ');
    }
    std::string f(plat::trim(ftext));
    if (f == "IEEE-UNFORMATTED") f = "UNFORMATTED";

    const std::string st(plat::trim(status));
    fio::OpenSpec req;
    req.unit = unit;
    req.file = std::string(plat::trim(file));
    req.access = "SEQUENTIAL";
    req.form = f;
    req.recl = recl;
    if (st == "OLD" || st == "READ") {
        // Data are read from regular files only: a device never ends, a FIFO
        // may never open, and a directory holds no lines.
        if (const int r = check_input_file(file); r != 0) {
            iostat = r;
            return;
        }
        req.status = "OLD";
        if (st == "READ") req.action = "READ";
    } else if (st == "APPEND") {
        req.status = "OLD";
        req.position = "APPEND";
    } else if (st == "NEW" || st == "PRINT") {
        req.status = "NEW";
    } else if (st == "SCRATCH") {
        req.status = "SCRATCH";
        req.file.clear();
    } else if (st == "UNKNOWN") {
        req.status = "UNKNOWN";
    } else {
        return;
    }
    // A name that must not be written is refused before anything is done to it.
    const bool new_file = st == "NEW" || st == "PRINT";
    if (new_file) {
        if (const int r = prepare_new_file(file); r != 0) {
            iostat = r;
            return;
        }
    } else if (st == "UNKNOWN" || st == "APPEND") {
        if (const int r = check_for_unit(unit, file); r != 0) {
            iostat = r;
            return;
        }
    }
    // A file written holds its lock while it is open; a new file takes the
    // place of an older one, kept as ".bak", in one step.
    if (new_file || st == "UNKNOWN" || st == "APPEND") {
        iostat = open_locked(req, new_file);
    } else {
        iostat = fio::open(req);
        g_files.open_errno = fio::open_errno();
    }
    // A file that opens but cannot be positioned at its start is not usable.
    if (iostat == 0 && st != "APPEND") iostat = fio::rewind(unit);
}

void FILOPD(int unit, std::string_view dir, std::string_view name, std::string_view ext, std::string_view status,
            int recl, std::string_view form, int& iostat) {
    const std::string file = joined_name(dir, name, ext, MAX_FILE_NAME);
    g_files.open_errno = 0;
    if (has_control_character(trim_nul(file)) || joined_length(dir, name, ext) > MAX_FILE_NAME) {
        iostat = IOS_BAD_NAME;
        return;
    }
    const std::string f(plat::trim(form));
    const std::string st(plat::trim(status));
    fio::OpenSpec req;
    req.unit = unit;
    req.access = "DIRECT";
    req.form = f;
    req.recl = f == "UNFORMATTED" ? 4L * recl : recl;
    req.status = st;
    if (st != "SCRATCH") {
        const int r = st == "NEW" ? prepare_new_file(file) : st == "UNKNOWN" ? check_for_unit(unit, file) : 0;
        if (r != 0) {
            iostat = r;
            return;
        }
        req.file = std::string(plat::trim(file));
        if (st == "NEW" || st == "UNKNOWN") {
            iostat = open_locked(req, st == "NEW");
            return;
        }
    }
    iostat = fio::open(req);
    g_files.open_errno = fio::open_errno();
}

void FILREN(std::string_view oldname, std::string_view newname, int& istat) {
    const int lo = LENTXT(oldname);
    const int ln = LENTXT(newname);
    if (lo >= 256 || ln >= 256) {
        istat = -2;
        return;
    }
    shell::file_rename(oldname.substr(0, static_cast<std::size_t>(lo)), newname.substr(0, static_cast<std::size_t>(ln)),
                       istat);
}

std::string scratch_name(std::string_view tmpdir, std::string_view user, int pid) {
    std::string dir(plat::trim(tmpdir));
    if (!dir.empty()) dir += "\\";
    const std::string u = plat::is_blank(user) ? std::string("TMP") : std::string(plat::trim(user));
    const std::string digits10 = fio::format("(I10.10)", pid);
    std::string out(80, ' ');
    FILNAM(dir, u, digits10.substr(6, 4), out);
    return out;
}

void TMPNAM(std::string& name) {
    if (!g_files.scratch.built) {
        std::string dir(255, ' ');
        ENVVAL("TMPDIR", dir);
        std::string user(20, ' ');
        USRNAM(user);
        int pid = 0;
        shell::process_id(pid);

        // Reserve the name: create the file exclusively, counting the four
        // digits on while a file of the name exists already, so that no
        // file made by someone else is ever taken for the run's own.
        std::string chosen = scratch_name(dir, user, pid);
        for (int tries = 0; tries < 10000; ++tries) {
            const std::string candidate = scratch_name(dir, user, (pid % 10000 + tries) % 10000);
            const std::string path = shell::os_path(plat::trim(candidate));
            auto f = os::open_file(path, os::OpenMode::new_file);
            if (f) {
                (void)os::close(f.value);  // only the name is reserved
                chosen = candidate;
                g_files.scratch.reserved = path;
                g_files.scratch.owner_pid = os::process_id();
                std::atexit(remove_reserved_scratch);
                break;
            }
            if (f.err != EEXIST) break;  // no place to reserve it: the name stays as built
        }
        g_files.scratch.name = chosen;
        g_files.scratch.built = true;
    }
    if (name.empty()) name.assign(80, ' ');
    plat::assign(name, g_files.scratch.name);
}

void IOERRT(int ios, std::string& text) {
    if (text.empty()) text.assign(72, ' ');
    std::fill(text.begin(), text.end(), ' ');
    for (const auto& row : kIoErrors) {
        if (row.number == ios) {
            plat::assign(text, fio::format("(I6,2A)", row.number, ":", row.text));
            return;
        }
    }
    plat::assign(text, "OPERATING SYSTEM MESSAGE NO.:");
    if (text.size() >= 36) plat::set_sub(text, 31, 36, fio::format("(I6)", ios));
}

int LENTXT(std::string_view text) { return static_cast<int>(trim_nul(text).size()); }

void UPCASE(std::string& text, int n) {
    const std::size_t m = n < 1 ? 0 : std::min(text.size(), static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < m; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

void UPCASE(std::string& text) { UPCASE(text, static_cast<int>(text.size())); }

int based_alloc(std::int64_t nbytes) {
    if (nbytes <= 0 || nbytes > 4 * static_cast<std::int64_t>(INT32_MAX)) return 0;
    Blocks& b = blocks();
    if (b.next == std::numeric_limits<int>::max()) return 0;  // every handle has been given out
    try {
        const auto words = static_cast<std::size_t>((nbytes + 3) / 4);
        std::vector<std::int32_t> block(words, 0);
        const int h = b.next++;
        b.blocks.emplace(h, std::move(block));
        return h;
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
}

std::span<std::int32_t> based_words(int handle) {
    auto& m = blocks().blocks;
    const auto it = m.find(handle);
    if (it == m.end()) return {};
    return it->second;
}

std::int64_t based_size(int handle) {
    return static_cast<std::int64_t>(based_words(handle).size()) * 4;
}

void based_free(int& handle) {
    blocks().blocks.erase(handle);
    handle = 0;
}

void errno_text(int err, std::string& text, int len) {
    if (len < 0) len = 0;
    text.assign(static_cast<std::size_t>(len), '\0');
    const std::string_view msg = std::strerror(err);
    std::copy_n(msg.begin(), std::min(msg.size(), text.size()), text.begin());
}

int check_input_file(std::string_view file) {
    const std::string_view f = trim_nul(file);
    struct stat st {};
    if (f.empty() || ::stat(shell::os_path(f).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
    const char* kind = S_ISDIR(st.st_mode)                          ? "a directory"
                       : S_ISFIFO(st.st_mode)                       ? "a FIFO (named pipe)"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                       : S_ISSOCK(st.st_mode)                       ? "a socket"
                                                                    : "no regular file";
    fio::write(AUXUNT.prunit, "(1X,5A)", "File not read: ", f, " is ", kind, ", not a regular file");
    return fio::err::OPEN_FAILURE;
}

}  // namespace frame
