// The unit table of the I/O runtime and its public entry points: OPEN,
// CLOSE, INQUIRE, BACKSPACE, REWIND, ENDFILE, FLUSH (of one unit or of all),
// and the data transfers
// on units, on internal files and into texts.
//
// Behaviour chosen where the reference compiler leaves a choice or fails:
//  - After an end-of-file condition a further READ gives IOS_END again (the
//    reference compiler reports an error); a WRITE there appends.
//  - A direct-access READ of a record at or past the end of the file gives
//    NONEXISTENT_RECORD; records inside the file that were never written read
//    as zero bytes (blanks for formatted files are not guaranteed either).
//  - Direct-access records are always written whole: a shorter unformatted
//    record is padded with zero bytes, a formatted one with blanks.
//  - A formatted sequential record longer than RECL (without RECL: longer
//    than DEFAULT_INPUT_RECL) gives RECORD_TOO_LONG on input and
//    RECORD_OVERFLOW on output.  Only RECL + 1 characters of it are kept; the
//    rest is passed over to the record's end, at most 16 MiB in one read, so
//    an endless line (a device such as /dev/zero) is refused in bounded
//    memory and time.
//  - close_all() closes every unit and connects 0, 5 and 6 to the standard
//    streams again, so output after it still reaches the terminal.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "fio.hpp"
#include "fio_file.hpp"
#include "fio_lock.hpp"
#include "fio_rt.hpp"
#include "platform/os.hpp"
#include "platform/run.hpp"

namespace plat::fio {

namespace {
using namespace rt;

enum class Last : std::uint8_t { None, Read, Write };

struct Unit {
    int number = 0;
    std::string name;          // as given at OPEN (INQUIRE NAME)
    std::string path;          // the name with '\' taken as '/'
    bool std_stream = false;   // connected to the process's stdin/stdout/stderr
    bool scratch = false;
    bool direct = false;
    bool formatted = true;
    long recl = 0;
    bool can_read = true;
    bool can_write = true;
    bool blank_zero = false;
    bool swap = false;
    bool tty = false;
    bool has_id = false;
    dev_t dev = 0;
    ino_t ino = 0;
    File file;
    Last last = Last::None;
    bool at_end = false;   // after an end-of-file condition or ENDFILE
    OutState out;          // record left open by a non-advancing write
    InState in;            // record left open by a non-advancing read
    long nextrec = 1;
    bool failure_noted = false;  // its failed write is in the table's list
    bool empty_at_open = false;  // an ordinary file that held nothing when connected
};

std::string keyword(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return r;
}

std::string trim_name(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

std::string os_path(std::string_view name) {
    std::string p(name);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

class Table {
public:
    Table() { preconnect(); }
    ~Table() {
        for (auto& [n, u] : units) u->file.flush();
    }

    void preconnect() {
        static const struct {
            int unit, fd;
            const char* name;
        } std_units[] = {{5, 0, "stdin"}, {6, 1, "stdout"}, {0, 2, "stderr"}};
        for (const auto& s : std_units) {
            if (units.count(s.unit) != 0) continue;
            auto u = std::make_unique<Unit>();
            u->number = s.unit;
            u->name = s.name;
            u->std_stream = true;
            u->can_read = s.fd == 0;
            u->can_write = s.fd != 0;
            u->tty = ::isatty(s.fd) == 1;
            u->file = File::adopt(s.fd, false, false);
            units[s.unit] = std::move(u);
        }
    }
    Unit* find(int n) {
        auto it = units.find(n);
        return it == units.end() ? nullptr : it->second.get();
    }

    std::recursive_mutex mu;
    std::map<int, std::unique_ptr<Unit>> units;
    std::vector<WriteFailure> failures;  // not yet taken by take_write_failures
    int open_errno = 0;                  // errno of the last open the system refused
    std::string older_kept_as;           // where the last FILE_TAKEN open left the older file
};

// The unit table of the process, made at its first use.  The open units
// outlive a run reset: a unit is closed by CLOSE, close_all() or the exit.
struct UnitsState {
    std::once_flag made;
    std::unique_ptr<Table> table;
};
constinit UnitsState g_units;
const bool g_units_kept = keep_for_process(g_units);

Table& table() {
    std::call_once(g_units.made, [] {
        g_units.table = std::make_unique<Table>();
        // Registered after the table exists, so it runs before the table goes.
        std::atexit([] { close_all(); });
    });
    return *g_units.table;
}

/// Enters the first failed write of U's file (the standard streams aside)
/// in the table's list of write failures, once for the connection.
void note_failure(Table& t, Unit& u) {
    if (u.std_stream || u.failure_noted || u.file.error() == 0) return;
    u.failure_noted = true;
    t.failures.push_back({u.number, u.scratch ? std::string() : u.name, u.file.error()});
}

void note_failure(Table& t, int number) {
    if (Unit* u = t.find(number)) note_failure(t, *u);
}

/// Ends a record left open by a non-advancing write.
void end_open_record(Unit& u) {
    if (u.out.open) {
        if (u.formatted && !u.direct) u.file.write("\n");
        u.out = OutState{};
    }
}

int close_unit(Table& t, int number, bool del) {
    Unit* u = t.find(number);
    if (u == nullptr) return 0;
    end_open_record(*u);
    bool ok = true;
    if (u->std_stream) ok = u->file.flush();
    else ok = u->file.close();
    if ((del || u->scratch) && !u->std_stream && !u->path.empty()) ::unlink(u->path.c_str());
    // A write of the file that failed, at the close or before it, fails the
    // close: what the file holds is not what was written to it.
    const bool failed = !u->std_stream && u->file.error() != 0;
    if (!del) note_failure(t, *u);  // a file deleted at its close loses nothing
    t.units.erase(number);
    if (failed) return err::WRITE_ERROR;
    return ok ? 0 : err::CLOSE;
}

bool file_id(const std::string& path, dev_t& dev, ino_t& ino) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    dev = st.st_dev;
    ino = st.st_ino;
    return true;
}

/// The unit connected to a file, by identity or by path.
Unit* unit_of_file(Table& t, const std::string& path) {
    dev_t dev;
    ino_t ino;
    const bool exists = file_id(path, dev, ino);
    for (auto& [n, u] : t.units) {
        if (u->std_stream || u->scratch) continue;
        if (exists && u->has_id && u->dev == dev && u->ino == ino) return u.get();
        if (u->path == path) return u.get();
    }
    return nullptr;
}

int open_scratch(Unit& u) {
    const char* dir = std::getenv("TMPDIR");
    std::string tmpl = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/fioXXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0 && dir != nullptr) {
        tmpl = "/tmp/fioXXXXXX";
        fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    }
    if (fd < 0) return err::OPEN_FAILURE;
    ::unlink(tmpl.c_str());  // gone from the directory at once; the descriptor keeps it
    u.file = File::adopt(fd, true, true);
    u.scratch = true;
    return 0;
}

// The seam of the tests of writers that meet at an open (set_lock_seam).
struct LockSeam {
    std::function<void(const std::string&)> f;
};
LockSeam g_lock_seam;
const bool g_lock_seam_kept = keep_for_process(g_lock_seam);

void at_lock_seam(const std::string& path) {
    if (g_lock_seam.f) g_lock_seam.f(path);
}

// Opens PATH for MODE without its write lock, creating it as STATUS says.
// Without the right to write (or to read) an existing file is opened for
// what is allowed, and MODE says which.  0 with the handle in FD, or the
// I/O status (the system's reason in the table).
int open_plain(Table& t, const std::string& path, const std::string& status, const std::string& action, int& mode,
               int& fd) {
    int create = 0;
    if (status == "NEW") create = O_CREAT | O_EXCL;
    else if (status == "REPLACE") create = O_CREAT | O_TRUNC;
    else if (status == "UNKNOWN") create = O_CREAT;
    fd = ::open(path.c_str(), mode | create | O_CLOEXEC, 0666);
    if (fd < 0 && action == "READWRITE" && (errno == EACCES || errno == EROFS || errno == EISDIR) &&
        (status == "OLD" || status == "UNKNOWN")) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        mode = O_RDONLY;
        if (fd < 0 && errno != ENOENT) {
            fd = ::open(path.c_str(), O_WRONLY | create | O_CLOEXEC, 0666);
            mode = O_WRONLY;
        }
    }
    if (fd >= 0) return 0;
    t.open_errno = errno;
    if (errno == ENOENT && status == "OLD") return err::FILE_NOT_FOUND;
    if (errno == EEXIST && status == "NEW") return err::FILE_EXISTS;
    return err::OPEN_FAILURE;
}

// Opens PATH with its write lock held from the open on (OpenSpec::lock):
// a new file is made locked before it has its name (with KEEP_AS in place
// of the file of the name, which is kept as KEEP_AS); an existing one is
// locked, waiting at most WAIT_MS for another holder, and taken only while
// the name still stands for it (otherwise the file that now has the name
// is opened and locked in its place).  0 with the handle in FD, FILE_LOCKED
// when another holder keeps the lock, or the I/O status of the open.
int open_locked(Table& t, const std::string& path, const std::string& status, const std::string& action,
                long wait_ms, const std::string& keep_as, int& mode, int& fd) {
    const auto make = [&]() {
        const os::Result<int> made = os::create_locked(path, mode != O_WRONLY);
        if (!made) {
            t.open_errno = made.err;
            return made.err == EEXIST ? err::FILE_EXISTS : err::OPEN_FAILURE;
        }
        fd = made.value;
        at_lock_seam(path);
        return 0;
    };
    if (status == "NEW" && !keep_as.empty()) {
        const os::Replacement r = os::create_replacing(path, keep_as, mode != O_WRONLY);
        if (!r.made) {
            if (!r.replacing) {
                t.open_errno = r.made.err;
                return r.made.err == EEXIST ? err::FILE_EXISTS : err::OPEN_FAILURE;
            }
            if (!r.older_kept_as.empty()) {
                // The older file is no longer under its name: said where it is.
                t.open_errno = r.made.err;
                t.older_kept_as = r.older_kept_as;
                return err::FILE_TAKEN;
            }
            if (r.made.err == EWOULDBLOCK) return err::FILE_LOCKED;
            t.open_errno = r.made.err;
            return err::FILE_NOT_KEPT;
        }
        fd = r.made.value;
        at_lock_seam(path);
        return 0;
    }
    // What a killed writer of the name left under its passing names is put
    // back first, so that the file of the name is the one a user expects
    // (create_replacing does so itself).
    os::recover_passing_files(path);
    if (status == "NEW") return make();
    for (int tries = 0; tries < 20; ++tries) {
        const int want = mode;
        const int r = open_plain(t, path, "OLD", action, mode, fd);
        if (r == err::FILE_NOT_FOUND && status == "UNKNOWN") {
            mode = want;
            t.open_errno = 0;
            const int m = make();
            if (m != err::FILE_EXISTS) return m;
            // A symbolic link to nothing is not made through.
            if (struct stat l {}; ::lstat(path.c_str(), &l) == 0 && S_ISLNK(l.st_mode)) return m;
            t.open_errno = 0;
            continue;  // made by another open in between: that file is taken
        }
        if (r != 0) return r;
        at_lock_seam(path);
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISDIR(held.st_mode)) return 0;  // refused by the caller's look
        const int lk = os::lock_file(fd, wait_ms);
        if (lk == EWOULDBLOCK) {
            ::close(fd);
            fd = -1;
            return err::FILE_LOCKED;
        }
        // The lock counts only while the name stands for the file locked:
        // one renamed away in between (kept as ".bak" by another writer)
        // is let go, and the file that has the name now is taken.
        // What writers that ended while this open waited for the lock left
        // under passing names is swept once more, whatever the file held:
        // a run killed before its new file took the name leaves that file,
        // empty, under its passing name.  An empty file held may be the new
        // file of a run that ended while it replaced the file: the older
        // file it left is put back under the name first, and taken.
        if (::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
            !os::recover_passing_files_over(path, fd))
            return 0;
        ::close(fd);
        fd = -1;
        mode = want;
    }
    return err::FILE_LOCKED;
}

int do_open(Table& t, const OpenSpec& s) {
    t.open_errno = 0;
    t.older_kept_as.clear();
    if (s.unit < 0) return err::INVALID_UNIT;
    std::string status = keyword(s.status), access = keyword(s.access), form = keyword(s.form),
                position = keyword(s.position), action = keyword(s.action), blank = keyword(s.blank),
                convert = keyword(s.convert);
    if (status.empty()) status = "UNKNOWN";
    if (access.empty()) access = "SEQUENTIAL";
    if (position.empty()) position = "ASIS";
    if (action.empty()) action = "READWRITE";
    if (blank.empty()) blank = "NULL";
    if (convert.empty()) convert = "NATIVE";
    auto one_of = [](const std::string& v, std::initializer_list<const char*> l) {
        return std::any_of(l.begin(), l.end(), [&](const char* x) { return v == x; });
    };
    if (!one_of(status, {"OLD", "NEW", "UNKNOWN", "SCRATCH", "REPLACE"}) ||
        !one_of(access, {"SEQUENTIAL", "DIRECT", "APPEND"}) || !one_of(form, {"", "FORMATTED", "UNFORMATTED"}) ||
        !one_of(position, {"ASIS", "REWIND", "APPEND"}) || !one_of(action, {"READ", "WRITE", "READWRITE"}) ||
        !one_of(blank, {"NULL", "ZERO"}) || !one_of(convert, {"NATIVE", "SWAP", "BIG_ENDIAN", "LITTLE_ENDIAN"}))
        return err::OPEN_KEYWORD;
    if (access == "APPEND") {
        access = "SEQUENTIAL";
        position = "APPEND";
    }
    const bool direct = access == "DIRECT";
    const bool formatted = form.empty() ? !direct : form == "FORMATTED";
    if (s.recl < 0 || (direct && s.recl <= 0) || (direct && position == "APPEND")) return err::OPEN_INCONSISTENT;
    std::string name = trim_name(s.file);
    if (status == "SCRATCH" && !name.empty()) return err::OPEN_INCONSISTENT;
    const bool big = std::endian::native == std::endian::big;
    const bool swap = convert == "SWAP" || (convert == "BIG_ENDIAN" && !big) || (convert == "LITTLE_ENDIAN" && big);

    if (Unit* u = t.find(s.unit)) {
        bool same = false;
        if (status != "SCRATCH") {
            if (name.empty()) same = true;
            else if (!u->std_stream && !u->scratch) same = unit_of_file(t, os_path(name)) == u;
        }
        if (same) {
            // Connected already: the connection and its position stay; BLANK
            // changes, and so does the byte order when one is named (a unit
            // opened again for a file of the other byte order).
            u->blank_zero = blank == "ZERO";
            if (convert != "NATIVE") u->swap = swap;
            return 0;
        }
    }
    if (status != "SCRATCH" && name.empty()) name = "fort." + std::to_string(s.unit);
    const std::string path = os_path(name);
    if (status != "SCRATCH") {
        if (Unit* other = unit_of_file(t, path); other != nullptr && other->number != s.unit) return err::DUPLICATE_FILE;
    }
    // The unit's former file is closed first; a failed write of it is in
    // the list of failures and does not stop this open.
    if (const int cs = close_unit(t, s.unit, false); cs != 0 && cs != err::WRITE_ERROR) return cs;

    auto u = std::make_unique<Unit>();
    u->number = s.unit;
    u->direct = direct;
    u->formatted = formatted;
    u->recl = s.recl;
    u->blank_zero = blank == "ZERO";
    u->swap = swap;
    if (status == "SCRATCH") {
        if (const int r = open_scratch(*u); r != 0) return r;
    } else {
        int mode = action == "READ" ? O_RDONLY : action == "WRITE" ? O_WRONLY : O_RDWR;
        int fd = -1;
        const bool locked = s.lock && action != "READ" && (status == "NEW" || status == "OLD" || status == "UNKNOWN");
        const std::string keep_as = s.keep_as.empty() ? std::string() : os_path(trim_name(s.keep_as));
        if (const int r = locked ? open_locked(t, path, status, action, s.lock_wait_ms, keep_as, mode, fd)
                                 : open_plain(t, path, status, action, mode, fd);
            r != 0)
            return r;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            t.open_errno = S_ISDIR(st.st_mode) ? EISDIR : errno;
            ::close(fd);
            return err::OPEN_FAILURE;
        }
        u->has_id = true;
        u->dev = st.st_dev;
        u->ino = st.st_ino;
        u->empty_at_open = S_ISREG(st.st_mode) && st.st_size == 0;
        const bool seekable = ::lseek(fd, 0, SEEK_SET) >= 0;
        u->file = File::adopt(fd, true, seekable);
        u->can_read = mode != O_WRONLY;
        u->can_write = mode != O_RDONLY;
        u->tty = ::isatty(fd) == 1;
        u->name = name;
        u->path = path;
        if (position == "APPEND" && seekable) u->file.seek_end();
    }
    t.units[s.unit] = std::move(u);
    return 0;
}

/// The unit of a data transfer; an unopened unit is opened on "fort.N".
Unit* transfer_unit(Table& t, int number, bool formatted, bool direct, int& status) {
    status = 0;
    if (number < 0) {
        status = err::INVALID_UNIT;
        return nullptr;
    }
    if (Unit* u = t.find(number)) return u;
    if (direct) {
        status = err::OPEN_REQUIRED;
        return nullptr;
    }
    OpenSpec s;
    s.unit = number;
    s.form = formatted ? "FORMATTED" : "UNFORMATTED";
    status = do_open(t, s);
    return status == 0 ? t.find(number) : nullptr;
}

void flush_std_outputs(Table& t) {
    for (auto& [n, u] : t.units)
        if (u->can_write && (u->std_stream || u->tty)) u->file.flush();
}

/// Writes of a formatted sequential unit: records end with '\n'.
class SeqWriter final : public RecordWriter {
public:
    explicit SeqWriter(Unit& u) : u_(u) {}
    int put(std::string_view text, bool end_record) override {
        bool ok = u_.file.write(text);
        if (end_record) ok = u_.file.write("\n") && ok;
        return ok ? 0 : err::WRITE_ERROR;
    }
    std::size_t limit() const override { return u_.recl > 0 ? static_cast<std::size_t>(u_.recl) : kNoLimit; }

private:
    Unit& u_;
};

/// Records of a formatted sequential unit, without "\n" or "\r\n".
class SeqReader final : public RecordReader {
public:
    explicit SeqReader(Unit& u) : u_(u) {}
    int next(std::string& rec) override {
        if (u_.at_end && !u_.std_stream) return IOS_END;
        // One more character than the record may hold, so that a CR of a
        // CR LF line end still fits.
        const std::size_t longest = static_cast<std::size_t>(u_.recl > 0 ? u_.recl : DEFAULT_INPUT_RECL);
        const int r = u_.file.read_line(rec, longest + 1);
        if (r < 0) return err::READ_ERROR;
        if (r == 0) {
            if (!u_.std_stream) u_.at_end = true;
            return IOS_END;
        }
        if (r == 2) return err::RECORD_TOO_LONG;
        if (!rec.empty() && rec.back() == '\r') rec.pop_back();
        if (rec.size() > longest) return err::RECORD_TOO_LONG;
        return 0;
    }

private:
    Unit& u_;
};

/// Records of a formatted direct-access unit: exactly RECL characters each.
class DirectWriter final : public RecordWriter {
public:
    DirectWriter(Unit& u, long rec) : u_(u), rec_(rec) {}
    int put(std::string_view text, bool) override {
        std::string r(text);
        r.resize(static_cast<std::size_t>(u_.recl), ' ');
        if (!u_.file.seek((rec_ - 1) * static_cast<long long>(u_.recl)) || !u_.file.write(r)) return err::WRITE_ERROR;
        u_.nextrec = ++rec_;
        return 0;
    }
    std::size_t limit() const override { return static_cast<std::size_t>(u_.recl); }

private:
    Unit& u_;
    long rec_;
};

class DirectReader final : public RecordReader {
public:
    DirectReader(Unit& u, long rec) : u_(u), rec_(rec) {}
    int next(std::string& rec) override {
        const long long off = (rec_ - 1) * static_cast<long long>(u_.recl);
        const long long size = u_.file.size();
        if (size < 0) return err::READ_ERROR;
        if (off >= size) return err::NONEXISTENT_RECORD;
        rec.assign(static_cast<std::size_t>(u_.recl), ' ');
        if (!u_.file.seek(off)) return err::READ_ERROR;
        const long long n = u_.file.read(rec.data(), rec.size());
        if (n < 0) return err::READ_ERROR;
        u_.nextrec = ++rec_;
        return 0;
    }

private:
    Unit& u_;
    long rec_;
};

/// Records of an internal file.
class InternalWriter final : public RecordWriter {
public:
    explicit InternalWriter(std::span<std::string> recs) : recs_(recs) {}
    int put(std::string_view text, bool end_record) override {
        if (i_ >= recs_.size()) return err::RECORD_OVERFLOW;
        std::string& r = recs_[i_];
        if (text.size() > r.size()) return err::RECORD_OVERFLOW;
        std::copy(text.begin(), text.end(), r.begin());
        std::fill(r.begin() + static_cast<std::ptrdiff_t>(text.size()), r.end(), ' ');
        if (end_record) ++i_;
        return 0;
    }
    std::size_t limit() const override { return i_ < recs_.size() ? recs_[i_].size() : 0; }

private:
    std::span<std::string> recs_;
    std::size_t i_ = 0;
};

class InternalReader final : public RecordReader {
public:
    explicit InternalReader(std::span<const std::string> recs) : recs_(recs) {}
    int next(std::string& rec) override {
        if (i_ >= recs_.size()) return IOS_END;
        rec = recs_[i_++];
        return 0;
    }

private:
    std::span<const std::string> recs_;
    std::size_t i_ = 0;
};

/// Records collected in memory (fio::format).
class VectorWriter final : public RecordWriter {
public:
    int put(std::string_view text, bool end_record) override {
        if (open_) recs.back().append(text);
        else recs.emplace_back(text);
        open_ = !end_record;
        return 0;
    }
    std::vector<std::string> recs;

private:
    bool open_ = false;
};

enum class Mode : std::uint8_t { Formatted, List, Unformatted };

Mode mode_of(std::string_view fmt) {
    std::size_t b = 0, e = fmt.size();
    while (b < e && fmt[b] == ' ') ++b;
    while (e > b && fmt[e - 1] == ' ') --e;
    if (b == e) return Mode::Unformatted;
    if (e - b == 1 && fmt[b] == '*') return Mode::List;
    return Mode::Formatted;
}

/// Checks common to reads and writes of a unit.
int check_unit(const Unit& u, const Ctl& c, Mode mode) {
    if (c.rec < 0) return err::RECORD_OUT_OF_RANGE;
    if ((c.rec > 0) != u.direct) return err::MIXED_ACCESS;
    if ((mode == Mode::Unformatted) == u.formatted) return err::MIXED_ACCESS;
    if (u.direct && mode == Mode::List) return err::MIXED_ACCESS;
    return 0;
}

/// Positions a sequential unit for a write: a write after a read, REWIND,
/// BACKSPACE or OPEN makes the file end after the records it writes.
void prepare_write(Unit& u) {
    u.in.have = false;
    if (u.last != Last::Write && !u.std_stream) u.file.truncate();
    u.at_end = false;
    u.last = Last::Write;
}

/// Terminals and standard error see each statement's output at once.
void after_write(Unit& u) {
    if (u.tty || (u.std_stream && u.file.fd() == 2)) u.file.flush();
}

int write_unit(const Ctl& c, std::string_view fmt, std::span<const Item> items) {
    Table& t = table();
    const Mode mode = mode_of(fmt);
    int status = 0;
    Unit* u = transfer_unit(t, c.unit, mode != Mode::Unformatted, c.rec > 0, status);
    if (u == nullptr) return status;
    if (!u->can_write) return err::READONLY;
    if ((status = check_unit(*u, c, mode)) != 0) return status;

    if (u->direct) {
        if (mode == Mode::Formatted) {
            DirectWriter w(*u, c.rec);
            OutState st;
            XferOptions o;
            o.allow_dollar = false;
            const auto f = get_format(fmt);
            return formatted_write(*f, items, w, st, o);
        }
        std::string data;
        pack_items(items, u->swap, data);
        if (data.size() > static_cast<std::size_t>(u->recl)) return err::RECORD_OVERFLOW;
        data.resize(static_cast<std::size_t>(u->recl), '\0');
        if (!u->file.seek((c.rec - 1) * static_cast<long long>(u->recl)) || !u->file.write(data))
            return err::WRITE_ERROR;
        u->nextrec = c.rec + 1;
        return 0;
    }

    prepare_write(*u);
    if (mode == Mode::Unformatted) {
        std::string data;
        pack_items(items, u->swap, data);
        if (u->recl > 0 && data.size() > static_cast<std::size_t>(u->recl)) return err::RECORD_OVERFLOW;
        status = unf_write_record(u->file, data, u->swap);
    } else if (mode == Mode::List) {
        end_open_record(*u);
        SeqWriter w(*u);
        status = list_write(items, w);
    } else {
        SeqWriter w(*u);
        XferOptions o;
        o.advance = c.advance;
        const auto f = get_format(fmt);
        status = formatted_write(*f, items, w, u->out, o);
    }
    after_write(*u);
    return status;
}

/// Positions a sequential unit for a read.
void prepare_read(Table& t, Unit& u) {
    end_open_record(u);
    if (u.std_stream) flush_std_outputs(t);
    u.last = Last::Read;
}

int read_unit(const Ctl& c, std::string_view fmt, std::span<const Item> items) {
    Table& t = table();
    const Mode mode = mode_of(fmt);
    int status = 0;
    Unit* u = transfer_unit(t, c.unit, mode != Mode::Unformatted, c.rec > 0, status);
    if (u == nullptr) return status;
    if (!u->can_read) return err::READ_ERROR;
    if ((status = check_unit(*u, c, mode)) != 0) return status;

    if (u->direct) {
        if (mode == Mode::Formatted) {
            DirectReader r(*u, c.rec);
            InState st;
            XferOptions o;
            o.blank_zero = u->blank_zero;
            const auto f = get_format(fmt);
            return formatted_read(*f, items, r, st, o);
        }
        const long long off = (c.rec - 1) * static_cast<long long>(u->recl);
        const long long size = u->file.size();
        if (size < 0) return err::READ_ERROR;
        if (off >= size) return err::NONEXISTENT_RECORD;
        std::string data(static_cast<std::size_t>(u->recl), '\0');
        if (!u->file.seek(off) || u->file.read(data.data(), data.size()) < 0) return err::READ_ERROR;
        u->nextrec = c.rec + 1;
        return unpack_items(items, u->swap, data);
    }

    prepare_read(t, *u);
    if (mode == Mode::Unformatted) {
        if (u->at_end) return IOS_END;
        std::string data;
        status = unf_read_record(u->file, u->swap, data);
        if (status == IOS_END) u->at_end = true;
        if (status != 0) return status;
        return unpack_items(items, u->swap, data);
    }
    SeqReader r(*u);
    if (mode == Mode::List) return list_read(items, r, u->in);
    XferOptions o;
    o.advance = c.advance;
    o.blank_zero = u->blank_zero;
    o.size = c.size;
    o.comma_ends = true;
    const auto f = get_format(fmt);
    return formatted_read(*f, items, r, u->in, o);
}

/// Runs f, turning any exception into an error status.
template <class R, class F> R guarded(R fail, F&& f) {
    try {
        return f();
    } catch (...) {
        return fail;
    }
}

/// Enters a write failure of UNIT met by an operation that puts its pending
/// records out (a read, a positioning).
void noted(int unit) {
    (void)guarded(0, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        note_failure(t, unit);
        return 0;
    });
}

}  // namespace

// ---------------------------------------------------------------- units
int open(const OpenSpec& spec) {
    return guarded(err::OPEN_FAILURE, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        return do_open(t, spec);
    });
}

int open_errno() {
    return guarded(0, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        return t.open_errno;
    });
}

std::string open_older_kept_as() {
    return guarded(std::string(), [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        return t.older_kept_as;
    });
}

void set_lock_seam(std::function<void(const std::string&)> f) { g_lock_seam.f = std::move(f); }

int lock_unit(int unit, long wait_ms) {
    return guarded(err::INVALID_UNIT, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        Unit* u = t.find(unit);
        if (u == nullptr) return err::INVALID_UNIT;
        if (u->std_stream || u->scratch) return 0;
        return os::lock_file(u->file.fd(), wait_ms) == EWOULDBLOCK ? err::FILE_LOCKED : 0;
    });
}

int close(int unit, std::string_view status) {
    return guarded(err::CLOSE, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        if (unit < 0) return err::INVALID_UNIT;
        const std::string st = keyword(status);
        if (!st.empty() && st != "KEEP" && st != "DELETE") return err::OPEN_KEYWORD;
        return close_unit(t, unit, st == "DELETE");
    });
}

bool mark_head(int unit) {
    return guarded(false, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        Unit* u = t.find(unit);
        if (u == nullptr || !u->empty_at_open || u->scratch || u->std_stream || !u->can_write) return false;
        end_open_record(*u);
        return u->file.flush() && os::mark_head(u->file.fd()) == 0;
    });
}

int write_failure(int unit) {
    return guarded(0, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        const Unit* u = t.find(unit);
        return u == nullptr ? 0 : u->file.error();
    });
}

std::vector<WriteFailure> take_write_failures() {
    try {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        std::vector<WriteFailure> out;
        out.swap(t.failures);
        return out;
    } catch (...) {
        return {};
    }
}

int inquire(int unit, Inquiry& out) {
    return guarded(err::READ_ERROR, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        out = Inquiry{};
        out.access = out.form = "UNDEFINED";
        if (unit < 0) return 0;
        out.exist = true;
        const Unit* u = t.find(unit);
        if (u == nullptr) return 0;
        out.opened = true;
        out.number = unit;
        out.name = u->name;
        out.access = u->direct ? "DIRECT" : "SEQUENTIAL";
        out.form = u->formatted ? "FORMATTED" : "UNFORMATTED";
        out.recl = u->recl;
        out.nextrec = u->direct ? u->nextrec : 0;
        return 0;
    });
}

long long rt::unit_offset(int unit) {
    return guarded(-1LL, [&]() -> long long {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        const Unit* u = t.find(unit);
        if (u == nullptr || u->direct || !u->file.seekable()) return -1;
        return u->file.tell();
    });
}

int inquire(std::string_view file, Inquiry& out) {
    return guarded(err::READ_ERROR, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        out = Inquiry{};
        out.access = out.form = "UNDEFINED";
        const std::string name = trim_name(file);
        out.name = name;
        if (name.empty()) return 0;
        const std::string path = os_path(name);
        struct stat st {};
        out.exist = ::stat(path.c_str(), &st) == 0;
        if (const Unit* u = unit_of_file(t, path)) {
            out.opened = true;
            out.number = u->number;
            out.name = u->name;
            out.access = u->direct ? "DIRECT" : "SEQUENTIAL";
            out.form = u->formatted ? "FORMATTED" : "UNFORMATTED";
            out.recl = u->recl;
            out.nextrec = u->direct ? u->nextrec : 0;
        }
        return 0;
    });
}

int backspace(int unit) {
    const int status = guarded(err::BACKSPACE, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        if (unit < 0) return err::INVALID_UNIT;
        Unit* u = t.find(unit);
        if (u == nullptr) return 0;
        if (u->direct || !u->file.seekable()) return err::BACKSPACE;
        end_open_record(*u);
        u->in.have = false;
        u->last = Last::None;
        if (u->at_end) {
            // Before the end of the file: the next read meets it again.
            u->at_end = false;
            return 0;
        }
        if (!u->formatted) return unf_backspace(u->file, u->swap);
        return u->file.backspace_line() ? 0 : err::BACKSPACE;
    });
    noted(unit);  // pending records are put out first
    return status;
}

int rewind(int unit) {
    const int status = guarded(err::BACKSPACE, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        if (unit < 0) return err::INVALID_UNIT;
        Unit* u = t.find(unit);
        if (u == nullptr) return 0;
        end_open_record(*u);
        u->in.have = false;
        u->at_end = false;
        u->last = Last::None;
        if (u->direct) return 0;
        if (!u->file.seekable()) return u->std_stream && u->tty ? 0 : err::BACKSPACE;
        return u->file.seek(0) ? 0 : err::BACKSPACE;
    });
    noted(unit);  // pending records are put out first
    return status;
}

int endfile(int unit) {
    const int status = guarded(err::ENDFILE, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        if (unit < 0) return err::INVALID_UNIT;
        Unit* u = t.find(unit);
        if (u == nullptr) return 0;
        if (u->direct) return err::ENDFILE;
        end_open_record(*u);
        u->in.have = false;
        if (u->can_write && !u->file.truncate()) return err::ENDFILE;
        u->at_end = true;
        u->last = Last::None;
        return 0;
    });
    noted(unit);  // pending records are put out first
    return status;
}

int flush(int unit) {
    return guarded(err::WRITE_ERROR, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        if (unit < 0) return err::INVALID_UNIT;
        Unit* u = t.find(unit);
        if (u == nullptr) return 0;
        const bool ok = u->file.flush();
        note_failure(t, *u);
        return ok ? 0 : err::WRITE_ERROR;
    });
}

int flush_all() {
    return guarded(err::WRITE_ERROR, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        int first = 0;
        for (auto& [n, u] : t.units) {
            if (!u->can_write) continue;
            if (!u->file.flush() && first == 0) first = err::WRITE_ERROR;
            note_failure(t, *u);
        }
        return first;
    });
}

int set_swap(int unit, bool swap) {
    return guarded(err::OPEN_REQUIRED, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        if (unit < 0) return err::INVALID_UNIT;
        Unit* u = t.find(unit);
        if (u == nullptr) return err::OPEN_REQUIRED;
        u->swap = swap;
        return 0;
    });
}

void close_all() {
    try {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        std::vector<int> numbers;
        for (auto& [n, u] : t.units) numbers.push_back(n);
        for (int n : numbers) close_unit(t, n, false);
        t.preconnect();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- transfers
int write_items(const Ctl& c, std::string_view fmt, std::span<const Item> items) {
    return guarded(err::WRITE_ERROR, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        const int status = write_unit(c, fmt, items);
        note_failure(t, c.unit);
        return status;
    });
}

int read_items(const Ctl& c, std::string_view fmt, std::span<const Item> items) {
    return guarded(err::READ_ERROR, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        const int status = read_unit(c, fmt, items);
        note_failure(t, c.unit);  // a read after a write puts the written records out first
        return status;
    });
}

int write_str_items(std::span<std::string> records, std::string_view fmt, std::span<const Item> items) {
    return guarded(err::WRITE_ERROR, [&] {
        InternalWriter w(records);
        const Mode mode = mode_of(fmt);
        if (mode == Mode::Unformatted) return err::FORMAT_SYNTAX;
        if (mode == Mode::List) return list_write(items, w);
        OutState st;
        XferOptions o;
        o.allow_dollar = false;
        const auto f = get_format(fmt);
        return formatted_write(*f, items, w, st, o);
    });
}

int read_str_items(std::span<const std::string> records, std::string_view fmt, std::span<const Item> items) {
    return guarded(err::READ_ERROR, [&] {
        InternalReader r(records);
        InState st;
        const Mode mode = mode_of(fmt);
        if (mode == Mode::Unformatted) return err::FORMAT_SYNTAX;
        if (mode == Mode::List) return list_read(items, r, st);
        XferOptions o;
        const auto f = get_format(fmt);
        return formatted_read(*f, items, r, st, o);
    });
}

int read_record(int unit, std::string& line) {
    const int status = guarded(err::READ_ERROR, [&] {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        int status = 0;
        Unit* u = transfer_unit(t, unit, true, false, status);
        if (u == nullptr) return status;
        if (!u->can_read) return err::READ_ERROR;
        if (u->direct || !u->formatted) return err::MIXED_ACCESS;
        prepare_read(t, *u);
        if (u->in.have) {
            // The rest of a record left open by a non-advancing read.
            line = u->in.pos < u->in.rec.size() ? u->in.rec.substr(u->in.pos) : std::string();
            u->in.have = false;
            return 0;
        }
        SeqReader r(*u);
        return r.next(line);
    });
    noted(unit);  // pending records are put out first
    return status;
}

int wait_for_input(int unit, int other) {
    int fd = -1;
    {
        Table& t = table();
        std::lock_guard<std::recursive_mutex> lock(t.mu);
        Unit* u = t.find(unit);
        if (u == nullptr || !u->can_read || u->in.have || u->file.has_buffered_input() || !u->file.is_open()) return 1;
        fd = u->file.fd();
    }
    // The table is not held while waiting.
    std::array<pollfd, 2> p{};
    p[0].fd = fd;
    p[0].events = POLLIN;
    p[1].fd = other;
    p[1].events = POLLIN;
    const nfds_t n = other >= 0 ? 2 : 1;
    for (;;) {
        const int r = poll(p.data(), n, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return 1;
        // Data, an end (a FIFO whose writers have gone) or an error: the
        // read says which.
        if (p[0].revents != 0) return 1;
        if (n == 2 && (p[1].revents & POLLIN) != 0) return 2;
        if (n == 2 && p[1].revents != 0) return 3;
    }
}

void format_items(std::string& out, std::string_view fmt, std::span<const Item> items) {
    out.clear();
    try {
        VectorWriter w;
        const Mode mode = mode_of(fmt);
        int status = 0;
        if (mode == Mode::List) {
            status = list_write(items, w);
        } else if (mode == Mode::Unformatted) {
            status = err::FORMAT_SYNTAX;
        } else {
            OutState st;
            XferOptions o;
            o.allow_dollar = false;
            const auto f = get_format(fmt);
            status = formatted_write(*f, items, w, st, o);
        }
        for (std::size_t i = 0; i < w.recs.size(); ++i) {
            if (i > 0) out.push_back('\n');
            out += w.recs[i];
        }
        if (status != 0 && w.recs.empty()) out = "*";
    } catch (...) {
        out = "*";
    }
}

}  // namespace plat::fio
