// New files that no other process ever finds unlocked under their names:
// create_locked makes one where no file of the name is, create_replacing puts
// one in place of the file that has the name, which it keeps under another
// name, so that the name never stands for no file while it is done (or, on
// a file system that allows no such step, no older file is lost when it
// does).  The passing names of a file say whose they are, so that the next
// writer of the name finds what a killed process left under them
// (recover_passing_files).
#include "os.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/run.hpp"

namespace plat::os {
namespace {

/// errno of the last failing call, never 0 (some calls fail without setting it).
int last_error() noexcept { return errno != 0 ? errno : EIO; }

/// Passing names made by this process so far.
unsigned g_passing_names = 0;
const bool g_passing_names_kept = keep_for_process(g_passing_names);

/// The older files found by recover_passing_files and not yet taken.
std::vector<Recovered> g_recovered;
const bool g_recovered_kept = keep_for_process(g_recovered);

/// The empty files that create_replacing did not keep, not yet taken.
std::vector<NotKept> g_not_kept;
const bool g_not_kept_kept = keep_for_process(g_not_kept);

/// The seam of the tests (set_new_file_seam).
NewFileSeam g_seam;
const bool g_seam_kept = keep_for_process(g_seam);

/// The longest name of a file in a folder, in bytes.
constexpr std::size_t kNameMax = 255;
/// What a passing name holds besides the file's own name: ".", ".dvk", a
/// process id and a count of up to 10 digits each, "_" and ".tmp".
constexpr std::size_t kPassingRoom = 30;
/// The most visible names "NAME.bak.N" tried for an older file.
constexpr int kVisibleNames = 99;

/// The folder of PATH, as a name that opens it ("." for a bare name).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

/// The name of PATH in its folder.
std::string base_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The name NAME in PATH's folder, written as PATH writes its folder.
std::string beside(const std::string& path, const std::string& name) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

/// A digest of TEXT (FNV-1a, 64 bits).
std::uint64_t digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

/// What every passing name of PATH begins with: ".", the file's own name
/// (cut and marked by its digest when too long) and ".dvk".
std::string passing_stem(const std::string& path) {
    const std::string base = base_of(path);
    if (base.size() + kPassingRoom <= kNameMax) return "." + base + ".dvk";
    std::size_t keep = kNameMax - kPassingRoom - 17;
    // Never inside a character of more than one byte.
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0u) == 0x80u) --keep;
    char mark[20];
    std::snprintf(mark, sizeof mark, "~%016" PRIx64, digest(base));
    return "." + base.substr(0, keep) + mark + ".dvk";
}

/// The process id of the passing name ENTRY of a file whose passing names
/// begin with STEM: the digits before "_", when ENTRY is such a name.
std::optional<int> passing_pid(const std::string& entry, const std::string& stem) {
    if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0) return std::nullopt;
    const std::string rest = entry.substr(stem.size());
    const std::size_t under = rest.find('_');
    if (under == std::string::npos || under == 0 || under > 10 || rest.size() < under + 6) return std::nullopt;
    if (rest.compare(rest.size() - 4, 4, ".tmp") != 0) return std::nullopt;
    const std::string pid = rest.substr(0, under), count = rest.substr(under + 1, rest.size() - under - 5);
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.size() <= 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pid) || !digits(count)) return std::nullopt;
    const long long id = std::stoll(pid);
    if (id <= 0 || id > INT_MAX) return std::nullopt;
    return static_cast<int>(id);
}

/// A passing name of PATH for this process that names no file now (a
/// process that ended with this one's id may have left names of its own).
std::string fresh_passing_name(const std::string& path) {
    std::string name;
    for (int tries = 0; tries < 1000; ++tries) {
        name = passing_name(path, ::getpid(), g_passing_names++);
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) break;
    }
    return name;
}

/// Whether two stats are of one file.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

/// Whether FD is open on an empty ordinary file.
bool empty_file(int fd) {
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

/// The extended attribute of a file that mark_head sets.
constexpr const char* kHeadMark = "user.dorvak.head";
/// The longest head that mark_head records.
constexpr std::int64_t kHeadMost = std::int64_t{1} << 20;

/// The mark of the first SIZE bytes of the file open on FD: their number
/// and a digest of them ("1707 0123456789abcdef"); empty when they cannot
/// all be read.
std::string head_mark(int fd, std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    char mark[48];
    std::snprintf(mark, sizeof mark, "%" PRId64 " %016" PRIx64, size, digest(bytes));
    return mark;
}

/// Whether PATH names an empty ordinary file (a symbolic link is none).
bool empty_file(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

/// Whether NAME stands for the file open on FD.
bool names_file(const std::string& name, int fd) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && same_file(held, named);
}

/// Takes the lock of the file just made on FD.  Nobody else has seen the
/// file yet, so the lock is free; a file system without advisory locks
/// leaves the file without one, as lock_file does.
void lock_new_file(int fd) {
    int r = 0;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
}

/// Whether a failed link or rename says only that it cannot be done in
/// that way (no /proc, no hard links, no rename that keeps the target),
/// rather than something about the name or the folder.
bool way_not_served(int err) {
    return err == ENOENT || err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EXDEV || err == EINVAL ||
           err == ENOSYS;
}

/// Whether a failed renameat2 says that its flag is not served by the
/// system or the file system.
bool flag_not_served(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP; }

/// Links the unnamed file on FD under PATH: 0, EEXIST when a file of the
/// name exists, or the errno of the failure.
int link_unnamed(int fd, const std::string& path) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    errno = 0;
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int err = last_error();
    if (!way_not_served(err)) return err;
    // Without /proc: the handle itself, which needs a privilege.
    errno = 0;
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    const int err2 = last_error();
    return way_not_served(err2) ? err : err2;
}

/// A hard link TO of FROM: 0 or the errno; EPERM, as a file system
/// without hard links says, when the seam has them taken away.
int hard_link(const std::string& from, const std::string& to) {
    if (g_seam.no_hard_links) return EPERM;
    errno = 0;
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : last_error();
}

/// renameat2 of FROM to TO with FLAGS: 0 or the errno; EINVAL, as a file
/// system without it says, for RENAME_EXCHANGE (or RENAME_NOREPLACE) when
/// the seam has it taken away.
int rename_with(const std::string& from, const std::string& to, unsigned flags) {
    if (g_seam.no_exchange && (flags & RENAME_EXCHANGE) != 0) return EINVAL;
    if (g_seam.no_keeping_rename && (flags & RENAME_NOREPLACE) != 0) {
        // The system looks for a file of the name before it asks the file
        // system whether it serves the flag.
        struct stat st {};
        return ::lstat(to.c_str(), &st) == 0 ? EEXIST : EINVAL;
    }
    errno = 0;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : last_error();
}

/// Renames FROM to TO, never replacing a file of the name TO (EEXIST):
/// where the rename cannot promise that, by a link and the removal of
/// FROM; where the file system has neither, by a rename once no file of
/// the name is seen (the narrowest a file system without both allows).
int rename_keeping(const std::string& from, const std::string& to) {
    const int err = rename_with(from, to, RENAME_NOREPLACE);
    if (err == 0 || !flag_not_served(err)) return err;
    const int l = hard_link(from, to);
    if (l == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (!way_not_served(l) || l == ENOENT) return l;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return rename_with(from, to, 0);
}

/// A new file made exclusively under a passing name of PATH and locked:
/// its handle and name, or the errno of the failure.
struct Passing {
    int fd = -1;
    std::string name;
    int err = 0;
};
Passing make_passing(const std::string& path, int access, unsigned perm) {
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = fresh_passing_name(path);
        errno = 0;
        const int fd = ::open(name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, perm);
        if (fd >= 0) {
            lock_new_file(fd);
            return {fd, std::move(name), 0};
        }
        if (const int err = last_error(); err != EEXIST) return {-1, {}, err};
    }
    return {-1, {}, EEXIST};
}

/// The way of a file system that makes no unnamed files: the file is made
/// under a passing name in PATH's folder, locked, linked under PATH (or
/// renamed to it, replacing nothing) and its passing name removed.  ENOTSUP
/// when neither a link nor such a rename can be made there.
Result<int> create_by_passing_name(const std::string& path, int access, unsigned perm) {
    const Passing made = make_passing(path, access, perm);
    if (made.err != 0) return {-1, made.err};
    int err = hard_link(made.name, path);
    if (err == 0 || !way_not_served(err) || err == ENOENT) {
        ::unlink(made.name.c_str());
        if (err == 0) return {made.fd, 0};
        ::close(made.fd);
        return {-1, err};
    }
    err = rename_with(made.name, path, RENAME_NOREPLACE);
    if (err == 0) return {made.fd, 0};
    ::unlink(made.name.c_str());
    ::close(made.fd);
    return {-1, way_not_served(err) && err != ENOENT ? ENOTSUP : err};
}

/// The write lock of the file of a name, held on a handle of its own while
/// the guard lives.
struct Guard {
    File lock;            // the handle that holds the lock; none when not held
    bool exists = false;  // a file of the name was there
    int err = 0;          // EWOULDBLOCK: another open holds its lock
};

/// Takes the lock of the file of the name PATH, once the name still stands
/// for the file locked.  A file of the name that cannot be opened to be
/// locked (no right to read it) is there without its lock; one that is no
/// ordinary file is not to be kept (EEXIST).
Guard guard(const std::string& path) {
    for (int tries = 0; tries < 10; ++tries) {
        errno = 0;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (last_error() == ENOENT) return {};
            return {File(), true, 0};
        }
        File held_file(fd);
        struct stat held {}, named {};
        // Only an ordinary file is ever kept and replaced.
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) return {File(), true, EEXIST};
        if (lock_file(fd, 0) == EWOULDBLOCK) return {File(), true, EWOULDBLOCK};
        if (::lstat(path.c_str(), &named) == 0 && same_file(held, named)) return {std::move(held_file), true, 0};
    }
    return {File(), true, EWOULDBLOCK};
}

/// Where the older file of PATH goes that cannot have its name: KEEP_AS
/// (by KEEP, which replaces only the KEEP_AS this run holds), else the
/// first free visible name KEEP_AS "." N; else it stays at FROM.  Its name
/// now.
std::string keep_elsewhere(const std::string& from, const std::string& keep_as,
                           const std::function<int(const std::string&)>& keep) {
    if (keep(from) == 0) return keep_as;
    if (base_of(keep_as).size() + 3 <= kNameMax) {
        for (int n = 1; n <= kVisibleNames; ++n) {
            const std::string visible = keep_as + "." + std::to_string(n);
            const int err = rename_keeping(from, visible);
            if (err == 0) return visible;
            if (err != EEXIST) break;
        }
    }
    return from;
}

/// What put_in_place did: 0 or the errno of its failure, and where the
/// older file is when a failure could not give it its name back.
struct Placed {
    int err = 0;
    std::string older_at;
};

/// The way of a file system that neither exchanges names nor makes hard
/// links: the older file of PATH is renamed to the passing name OLDER_NAME,
/// and the new file (of the passing name NEW_NAME, open on FD) takes the
/// name, replacing nothing, before the older one goes on to KEEP_AS.  The
/// name stands for no file between the two renames.  Where another process
/// makes a file of the name in that moment, that file keeps the name and
/// the older file goes where KEEP_TAKEN puts it as KEEP_AS (or elsewhere:
/// keep_elsewhere), never back over it: EEXIST.
Placed put_in_place_by_renames(int& fd, const std::string& new_name, const std::string& path,
                               const std::string& older_name, const std::string& keep_as,
                               const std::function<int(const std::string&)>& keep,
                               const std::function<int(const std::string&)>& keep_taken, int access,
                               unsigned perm) {
    int err = rename_with(path, older_name, 0);
    if (err != 0) return {err, {}};
    if (g_seam.between_renames) g_seam.between_renames(path);
    err = rename_with(new_name, path, RENAME_NOREPLACE);
    if (flag_not_served(err)) {
        // No rename that replaces nothing: the new file is made afresh
        // under the name, exclusively, and locked at once.
        errno = 0;
        const int made = ::open(path.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, perm);
        if (made >= 0) {
            lock_new_file(made);
            ::unlink(new_name.c_str());
            ::close(fd);
            fd = made;
            err = 0;
        } else {
            err = last_error();
        }
    }
    // EEXIST: another process made a file of the name in the moment.
    const bool taken = err == EEXIST;
    if (err == 0) {
        err = keep(older_name);
        if (err == 0) return {0, {}};
        // The older file cannot be kept: the new file gives the name back.
        if (names_file(path, fd)) ::unlink(path.c_str());
        if (g_seam.between_renames) g_seam.between_renames(path);
    }
    // The older file back under its name, replacing nothing.
    const int back = rename_keeping(older_name, path);
    if (back == 0) {
        // Everything is as it was.  A file of the name that came and went
        // meanwhile was another writer's: this one gives way to it.
        return {taken ? EWOULDBLOCK : err, {}};
    }
    if (back != EEXIST) return {err, older_name};
    // Another process has made a file of the name meanwhile: it keeps it.
    return {EEXIST, keep_elsewhere(older_name, keep_as, keep_taken)};
}

/// Puts the new file of the passing name NEW_NAME (open on FD) in place of
/// the older file of the name PATH and keeps the older one as KEEP_AS
/// (replacing an older KEEP_AS only when BAK_EXISTS, never one made in
/// between); with DROP_OLDER, an empty older file whose KEEP_AS holds an
/// older one, the older file goes instead and KEEP_AS stays as it is.  On a
/// failure everything is put back: the older file has its name again, the
/// new one only its passing name (or none), except where another process
/// took the name meanwhile (put_in_place_by_renames: an older file to be
/// dropped is then kept too, replacing no KEEP_AS).
///
/// The name never stands for no file: the new file takes it in one step,
/// exchanging names with the older one, which then goes on to KEEP_AS;
/// where the file system cannot exchange names, the older file is linked
/// under a second passing name first and the new one renamed over it.
/// Only a file system with neither (no hard links) leaves the name free
/// for the moment between two renames.
Placed put_in_place(int& fd, const std::string& new_name, const std::string& path, const std::string& keep_as,
                    bool bak_exists, bool drop_older, int access, unsigned perm) {
    const std::function<int(const std::string&)> keep_taken = [&](const std::string& from) {
        return bak_exists && !drop_older ? rename_with(from, keep_as, 0) : rename_keeping(from, keep_as);
    };
    const std::function<int(const std::string&)> keep = [&](const std::string& from) {
        if (!drop_older) return keep_taken(from);
        errno = 0;
        return ::unlink(from.c_str()) == 0 ? 0 : last_error();
    };
    int err = rename_with(new_name, path, RENAME_EXCHANGE);
    if (err == 0) {
        // The older file has the passing name now.
        err = keep(new_name);
        if (err != 0 && rename_with(new_name, path, RENAME_EXCHANGE) != 0) return {err, new_name};
        return {err, {}};
    }
    if (!flag_not_served(err)) return {err, {}};
    const std::string older_name = fresh_passing_name(path);
    err = hard_link(path, older_name);
    if (err == 0) {
        err = rename_with(new_name, path, 0);
        if (err != 0) {
            ::unlink(older_name.c_str());
            return {err, {}};
        }
        err = keep(older_name);
        if (err != 0 && rename_with(older_name, path, 0) != 0) return {err, older_name};
        return {err, {}};
    }
    if (!way_not_served(err) || err == ENOENT) return {err, {}};
    return put_in_place_by_renames(fd, new_name, path, older_name, keep_as, keep, keep_taken, access, perm);
}

/// Whether the process PID runs (or may run: one that may not be signalled).
bool process_runs(int pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

/// The first bytes of the system's file PATH (a file of /proc), as far as it
/// can be read; empty when it cannot.
std::string system_text(const std::string& path, std::size_t most) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    const File held(fd);
    char buf[4096];
    while (text.size() < most) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

/// Where the process PID is on its way out, as far as the system shows it.
enum class Stage {
    gone,      // no process has the id: it ended and was reaped
    unreaped,  // ended, its parent has not yet reaped it (a zombie): it holds no file and no lock
    ending,    // begun its end (killed): it lets its files and locks go
    runs,      // runs, or the system does not show more
};

/// The stage of the process PID.  Its state is read from /proc (the state
/// and the flags of "PID (COMMAND) STATE PPID PGRP SESSION TTY_NR TPGID
/// FLAGS ...", where PF_EXITING marks a process that has begun its end).  A
/// process found there whose state then cannot be read may have been reaped
/// in between: it is looked for once more, so that one that is gone is never
/// taken for one that runs.
Stage process_stage(int pid) {
    if (!process_runs(pid)) return Stage::gone;
    if (g_seam.process_found) g_seam.process_found(pid);
    const std::string stat = system_text("/proc/" + std::to_string(pid) + "/stat", 512);
    // The command may hold blanks and brackets.
    const std::size_t close = stat.rfind(')');
    unsigned long flags = 0;
    char state = 0;
    if (close == std::string::npos ||
        std::sscanf(stat.c_str() + close + 1, " %c %*d %*d %*d %*d %*d %lu", &state, &flags) != 2)
        return process_runs(pid) ? Stage::runs : Stage::gone;
    if (state == 'Z' || state == 'X') return Stage::unreaped;
    constexpr unsigned long kExiting = 0x4;  // PF_EXITING
    return (flags & kExiting) != 0 ? Stage::ending : Stage::runs;
}

/// Whether the process PID no longer keeps its files: it does not run, or
/// has ended unreaped (a zombie), or has begun its end, which it is given a
/// second to finish (it is killed, and lets its files and locks go), so that
/// none of its locks is held any more when this says so.
bool process_gone(int pid) {
    Stage stage = process_stage(pid);
    for (int waited = 0; stage == Stage::ending && waited < 500; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        stage = process_stage(pid);
    }
    return stage == Stage::gone || stage == Stage::unreaped;
}

/// The files whose lock (flock) each process holds, by their inode numbers,
/// as the system shows them (/proc/locks, read in this process's own view of
/// the process ids); nullopt where it does not.
using Holders = std::vector<std::pair<int, ino_t>>;
std::optional<Holders> lock_holders() {
    // Only a /proc of this process's own ids says whose a lock is.
    if (system_text("/proc/self/stat", 32).rfind(std::to_string(::getpid()) + " ", 0) != 0) return std::nullopt;
    const std::string locks = system_text("/proc/locks", std::size_t{1} << 24);
    if (locks.empty() && ::access("/proc/locks", R_OK) != 0) return std::nullopt;
    Holders held;
    std::size_t at = 0;
    while (at < locks.size()) {
        std::size_t end = locks.find('\n', at);
        if (end == std::string::npos) end = locks.size();
        // "N: FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE START END"; a
        // waiter's line has "->" after the number.
        char kind[16] = {}, mode[16] = {}, access[16] = {}, file[64] = {};
        int pid = 0;
        const std::string line = locks.substr(at, end - at);
        if (std::sscanf(line.c_str(), "%*d: %15s %15s %15s %d %63s", kind, mode, access, &pid, file) == 5 &&
            std::string_view(kind) == "FLOCK") {
            const char* inode = std::strrchr(file, ':');
            if (inode != nullptr) held.emplace_back(pid, static_cast<ino_t>(std::strtoull(inode + 1, nullptr, 10)));
        }
        at = end + 1;
    }
    return held;
}

/// What a recovery of passing files is done for.
struct Recovery {
    /// Where the open that recovers goes on to keep the file of the name
    /// as it replaces it (its KEEP_AS; empty: it replaces nothing): an
    /// older file put back never takes that name, so that this open does
    /// not remove what it put back.
    std::string replaced_as{};
    /// The handle on which the open that recovers holds the file of the
    /// name locked (-1: none); that file counts as free when it is empty.
    int held = -1;
};

/// Whether the file of the name PATH is free for an older file to be put
/// back under it: an empty ordinary file that no open holds (the new file
/// of the run that left the older one, never written), or that the open
/// recovering holds on HELD.
bool free_empty_file(const std::string& path, int held) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const File look(fd);
    struct stat st {}, mine {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) return false;
    if (held >= 0 && ::fstat(held, &mine) == 0 && same_file(st, mine)) return names_file(path, fd);
    return lock_file(fd, 0) == 0 && names_file(path, fd);
}

/// Where the older file of PATH, found under a passing name PASSING (held
/// locked), goes: PATH when it is free (no file, or free_empty_file), else
/// PATH ".bak" when there is none and the open does not go on to keep the
/// file of the name there, else a visible name of its own; else it stays.
/// Its name now.
std::string put_back(const std::string& passing, const std::string& path, const Recovery& how) {
    if (rename_keeping(passing, path) == 0) return path;
    if (free_empty_file(path, how.held) && rename_with(passing, path, 0) == 0) return path;
    const std::string keep_as = path + ".bak";
    return keep_elsewhere(passing, keep_as, [&](const std::string& from) {
        return keep_as == how.replaced_as ? EEXIST : rename_keeping(from, keep_as);
    });
}

/// The passing files of PATH that processes which no longer run left, put
/// in place (recover_passing_files) for an open that recovers as HOW says.
/// Whether an older file took the name PATH.
bool recover(const std::string& path, const Recovery& how) {
    if (base_of(path).empty()) return false;
    const std::string stem = passing_stem(path);
    struct Found {
        std::string name;
        int pid;
    };
    std::vector<Found> passing;
    if (DIR* d = ::opendir(folder_of(path).c_str()); d != nullptr) {
        while (const dirent* e = ::readdir(d)) {
            const std::optional<int> pid = passing_pid(e->d_name, stem);
            if (pid && *pid != ::getpid()) passing.push_back({beside(path, e->d_name), *pid});
        }
        ::closedir(d);
    }
    // A process keeps its passing files while it runs, and, for one that
    // holds an older file, while it holds the lock of a file of the name (the
    // file of PATH or a passing file of PATH): a replacing run holds both the
    // older file and its new file locked until the older one is kept.  A
    // zombie holds nothing, nor does a process that was given the id of one
    // that ended, nor one in its end (killed: it lets its files go).  An
    // empty passing file is kept while its process runs: a run that has just
    // made it may not hold its lock yet.
    std::vector<ino_t> name_files;
    const auto note_file = [&](const std::string& name) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) name_files.push_back(st.st_ino);
    };
    note_file(path);
    for (const Found& f : passing) note_file(f.name);
    bool looked = false;
    std::optional<Holders> holders;
    const auto holds_the_name = [&](int pid) {
        if (!looked) holders = lock_holders();
        looked = true;
        note_file(path);  // the file that has the name now, too
        if (!holders) return true;  // the system does not show them: as if it held it
        return std::any_of(holders->begin(), holders->end(), [&](const std::pair<int, ino_t>& h) {
            return h.first == pid && std::find(name_files.begin(), name_files.end(), h.second) != name_files.end();
        });
    };
    struct Candidate {
        std::string name;
        int pid;
        bool runs;  // judged by the locks its process does not hold
    };
    std::vector<Candidate> candidates;
    for (const Found& f : passing) {
        if (process_gone(f.pid)) {
            candidates.push_back({f.name, f.pid, false});
            continue;
        }
        struct stat st {};
        if (::lstat(f.name.c_str(), &st) == 0 && st.st_size > 0 && !holds_the_name(f.pid))
            candidates.push_back({f.name, f.pid, true});
    }
    struct Older {
        std::string name;
        int pid;
        File held;
        struct timespec changed;
    };
    std::vector<Older> older;
    for (const Candidate& f : candidates) {
        const int fd = ::open(f.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        File held(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A file that another open holds is its, whoever made the name.  A
        // process that runs is judged by its locks only where the file
        // system takes them.
        const int lock = lock_file(fd, 0);
        if (lock == EWOULDBLOCK || (f.runs && lock != 0) || !names_file(f.name, fd)) continue;
        struct stat named {};
        const bool has_the_name = ::lstat(path.c_str(), &named) == 0 && same_file(st, named);
        if (st.st_size == 0 || has_the_name) {
            ::unlink(f.name.c_str());
            continue;
        }
        older.push_back({f.name, f.pid, std::move(held), st.st_mtim});
    }
    // The most recent older file first: it takes the first free place.
    std::stable_sort(older.begin(), older.end(), [](const Older& a, const Older& b) {
        return a.changed.tv_sec != b.changed.tv_sec ? a.changed.tv_sec > b.changed.tv_sec
                                                    : a.changed.tv_nsec > b.changed.tv_nsec;
    });
    bool named = false;
    for (const Older& o : older) {
        const std::string now = put_back(o.name, path, how);
        named = named || now == path;
        g_recovered.push_back({path, o.name, now, o.pid});
    }
    return named;
}

}  // namespace

std::string passing_name(const std::string& path, int pid, unsigned count) {
    return beside(path, passing_stem(path) + std::to_string(pid) + "_" + std::to_string(count) + ".tmp");
}

void recover_passing_files(const std::string& path) { (void)recover(path, {}); }

bool recover_passing_files_over(const std::string& path, int fd) { return recover(path, {.held = fd}); }

std::vector<Recovered> take_recovered_files() { return std::exchange(g_recovered, {}); }

std::vector<NotKept> take_files_not_kept() { return std::exchange(g_not_kept, {}); }

int mark_head(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return last_error();
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (st.st_size > kHeadMost) return EFBIG;
    const std::string mark = head_mark(fd, st.st_size);
    if (mark.empty()) return EIO;
    errno = 0;
    return ::fsetxattr(fd, kHeadMark, mark.data(), mark.size(), 0) == 0 ? 0 : last_error();
}

bool holds_nothing(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size == 0) return true;
    if (st.st_size > kHeadMost) return false;
    char mark[48];
    const ssize_t n = ::fgetxattr(fd, kHeadMark, mark, sizeof mark);
    return n > 0 && std::string_view(mark, static_cast<std::size_t>(n)) == head_mark(fd, st.st_size);
}

Result<int> create_locked(const std::string& path, bool read, unsigned perm) {
    const int access = read ? O_RDWR : O_WRONLY;
    if (path.empty()) return {-1, ENOENT};
    errno = 0;
    int fd = g_seam.no_unnamed_files ? -1 : ::open(folder_of(path).c_str(), O_TMPFILE | access | O_CLOEXEC, perm);
    if (fd >= 0) {
        lock_new_file(fd);
        const int err = g_seam.no_hard_links ? EPERM : link_unnamed(fd, path);
        if (err == 0) return {fd, 0};
        ::close(fd);
        if (!way_not_served(err)) return {-1, err};
        // The unnamed file could not be given its name: made the other way.
    } else if (!g_seam.no_unnamed_files) {
        const int err = last_error();
        // A folder that is missing or may not be written says so; a file
        // system without unnamed files is served the other way.
        if (err != EOPNOTSUPP && err != ENOTSUP && err != EISDIR && err != EINVAL) return {-1, err};
    }
    Result<int> made = create_by_passing_name(path, access, perm);
    if (made.err != ENOTSUP) return made;
    // Neither an unnamed file, nor a link, nor a rename that replaces
    // nothing: the file is made under its name and locked at once.
    errno = 0;
    fd = ::open(path.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, perm);
    if (fd < 0) return {-1, last_error()};
    lock_new_file(fd);
    return {fd, 0};
}

Replacement create_replacing(const std::string& path, const std::string& keep_as, bool read, unsigned perm) {
    if (path.empty() || keep_as.empty()) return {{-1, ENOENT}, false};
    // What a killed writer left is put back where this replacement does not
    // go over it.
    (void)recover(path, {.replaced_as = keep_as});
    const Guard older = guard(path);
    if (!older.exists) return {create_locked(path, read, perm), false};
    if (older.err != 0) return {{-1, older.err}, true};
    const Guard bak = guard(keep_as);
    if (bak.err != 0) return {{-1, bak.err}, true};
    // An older file that holds nothing (the new file of a run that ended
    // before it wrote anything, or anything but its head) never takes the
    // place of a KEEP_AS that holds an older one.
    const bool drop_older = bak.exists && holds_nothing(older.lock.get()) && !empty_file(keep_as);
    const bool older_head = drop_older && !empty_file(older.lock.get());
    const int access = read ? O_RDWR : O_WRONLY;
    const Passing made = make_passing(path, access, perm);
    if (made.err != 0) return {{-1, made.err}, true};
    if (g_seam.before_naming) g_seam.before_naming(path);
    int fd = made.fd;
    const Placed placed = put_in_place(fd, made.name, path, keep_as, bak.exists, drop_older, access, perm);
    if (placed.err != 0) {
        // The new file goes, by its passing name while that is still its.
        if (names_file(made.name, fd)) ::unlink(made.name.c_str());
        ::close(fd);
        return {{-1, placed.err}, true, placed.older_at};
    }
    if (drop_older) g_not_kept.push_back({path, keep_as, older_head});
    // The guards go with the older files' locks; the new file holds its own.
    return {{fd, 0}, true, {}};
}

void set_new_file_seam(NewFileSeam seam) { g_seam = std::move(seam); }

}  // namespace plat::os
