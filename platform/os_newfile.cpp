// New files that no other process ever finds unlocked under their names:
// create_locked makes one where no file of the name is, create_replacing puts
// one in place of the file that has the name, which it keeps under another
// name, so that the name never stands for no file while it is done.
#include "os.hpp"

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/run.hpp"

namespace plat::os {
namespace {

/// errno of the last failing call, never 0 (some calls fail without setting it).
int last_error() noexcept { return errno != 0 ? errno : EIO; }

/// Passing names made by this process so far.
unsigned g_passing_names = 0;
const bool g_passing_names_kept = keep_for_process(g_passing_names);

/// The seam of the tests (set_new_file_seam).
NewFileSeam g_seam;
const bool g_seam_kept = keep_for_process(g_seam);

/// The folder of PATH, as a name that opens it ("." for a bare name).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

/// A passing name in FOLDER: ".dvk", the process id and a count.
std::string passing_name(const std::string& folder) {
    return folder + "/.dvk" + std::to_string(::getpid()) + "_" + std::to_string(g_passing_names++) + ".tmp";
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
/// system without it says, for RENAME_EXCHANGE when the seam has it taken
/// away.
int rename_with(const std::string& from, const std::string& to, unsigned flags) {
    if (g_seam.no_exchange && (flags & RENAME_EXCHANGE) != 0) return EINVAL;
    errno = 0;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : last_error();
}

/// Renames FROM to TO, never replacing a file of the name TO (EEXIST):
/// where the rename cannot promise that, by a link and the removal of FROM.
int rename_keeping(const std::string& from, const std::string& to) {
    const int err = rename_with(from, to, RENAME_NOREPLACE);
    if (err == 0 || !flag_not_served(err)) return err;
    if (const int l = hard_link(from, to); l != 0) return l;
    ::unlink(from.c_str());
    return 0;
}

/// A new file made exclusively under a passing name in FOLDER and locked:
/// its handle and name, or the errno of the failure.
struct Passing {
    int fd = -1;
    std::string name;
    int err = 0;
};
Passing make_passing(const std::string& folder, int access, unsigned perm) {
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = passing_name(folder);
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
    const Passing made = make_passing(folder_of(path), access, perm);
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
        if (::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return {std::move(held_file), true, 0};
    }
    return {File(), true, EWOULDBLOCK};
}

/// Puts the new file of the passing name NEW_NAME in place of the older
/// file of the name PATH and keeps the older one as KEEP_AS (replacing
/// an older KEEP_AS only when BAK_EXISTS, never one made in between).
/// On a failure everything is put back: the older file has its name
/// again, the new one only its passing name (or none).  0 or the errno.
///
/// The name never stands for no file: the new file takes it in one step,
/// exchanging names with the older one, which then goes on to KEEP_AS;
/// where the file system cannot exchange names, the older file is linked
/// under a second passing name first and the new one renamed over it.
/// Only a file system with neither (no hard links) leaves the name free
/// for the moment between two renames.
int put_in_place(const std::string& new_name, const std::string& path, const std::string& keep_as, bool bak_exists) {
    const auto keep = [&](const std::string& from) {
        return bak_exists ? rename_with(from, keep_as, 0) : rename_keeping(from, keep_as);
    };
    int err = rename_with(new_name, path, RENAME_EXCHANGE);
    if (err == 0) {
        // The older file has the passing name now.
        err = keep(new_name);
        if (err != 0) (void)rename_with(new_name, path, RENAME_EXCHANGE);
        return err;
    }
    if (!flag_not_served(err)) return err;
    const std::string older_name = passing_name(folder_of(path));
    err = hard_link(path, older_name);
    if (err == 0) {
        err = rename_with(new_name, path, 0);
        if (err != 0) {
            ::unlink(older_name.c_str());
            return err;
        }
        err = keep(older_name);
        if (err != 0) (void)rename_with(older_name, path, 0);
        return err;
    }
    if (!way_not_served(err) || err == ENOENT) return err;
    err = rename_with(path, older_name, 0);
    if (err != 0) return err;
    err = rename_keeping(new_name, path);
    if (err == 0) err = keep(older_name);
    if (err != 0) {
        // The new file back to its passing name, unless another file has the
        // name now; the older one back to its own name, replacing nothing.
        struct stat named {};
        if (::lstat(new_name.c_str(), &named) != 0) (void)rename_keeping(path, new_name);
        (void)rename_keeping(older_name, path);
    }
    return err;
}

}  // namespace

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
    const Guard older = guard(path);
    if (!older.exists) return {create_locked(path, read, perm), false};
    if (older.err != 0) return {{-1, older.err}, true};
    const Guard bak = guard(keep_as);
    if (bak.err != 0) return {{-1, bak.err}, true};
    const Passing made = make_passing(folder_of(path), read ? O_RDWR : O_WRONLY, perm);
    if (made.err != 0) return {{-1, made.err}, true};
    if (g_seam.before_naming) g_seam.before_naming(path);
    if (const int err = put_in_place(made.name, path, keep_as, bak.exists); err != 0) {
        // The new file goes, by its passing name while that is still its.
        struct stat mine {}, named {};
        if (::fstat(made.fd, &mine) == 0 && ::lstat(made.name.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
            mine.st_ino == named.st_ino)
            ::unlink(made.name.c_str());
        ::close(made.fd);
        return {{-1, err}, true};
    }
    // The guards go with the older files' locks; the new file holds its own.
    return {{made.fd, 0}, true};
}

void set_new_file_seam(NewFileSeam seam) { g_seam = std::move(seam); }

}  // namespace plat::os
