// The direct-access file calls on POSIX: open by mode, positioned word reads
// and writes, commit, close, rename, and the per-handle byte-order flag.
#include "frame/dafile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "platform/os.hpp"
#include "platform/run.hpp"

namespace frame {
namespace {

constexpr std::size_t kMaxName = 512;
constexpr std::int64_t kMaxBytes = 0x7FFF8000;  // largest transfer of one call
constexpr int kMaxFlagHandle = 1 << 20;          // handles beyond this are never flagged

/// The swap flag of each handle, indexed by the handle: kept with the
/// handles, which outlive a run reset.
std::vector<std::int32_t> g_flags;
const bool g_flags_kept = plat::keep_for_process(g_flags);

/// NAME without its trailing blanks, its first character always kept.
std::string trim_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 1 && name[n - 1] == ' ') --n;
    return std::string(name.substr(0, n));
}

/// The mode of a new file in place of an older one (create_replacing).
constexpr int kReplacing = 7;

int open_flags(int mode) {
    switch (mode) {
        case 1: return O_RDWR | O_CREAT | O_EXCL;
        case kReplacing: return O_RDWR | O_CREAT;
        case 2: return O_RDWR;
        case 3: return O_RDWR | O_CREAT;
        case 5: return O_RDWR | O_CREAT | O_EXCL;
        case 6: return O_RDONLY;
        default: return -1;
    }
}

/// Reads up to N bytes at the present position, continuing short reads until
/// the end of the file; the count read, or -1.
std::int64_t read_full(int fd, char* p, std::int64_t n) {
    std::int64_t done = 0;
    while (done < n) {
        const ssize_t r = ::read(fd, p + done, static_cast<std::size_t>(n - done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        done += r;
    }
    return done;
}

/// Writes all N bytes at the present position; the count, or -1.
std::int64_t write_full(int fd, const char* p, std::int64_t n) {
    std::int64_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, p + done, static_cast<std::size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return -1;
        if (w == 0) {
            errno = EIO;
            return -1;
        }
        done += w;
    }
    return done;
}
}  // namespace

void dafile_open(int mode, int& ierrno, int& handle, std::int64_t& size, std::string_view name) {
    ierrno = 0;
    handle = 0;
    size = 0;
    const std::string path = trim_name(name);
    if (path.size() > kMaxName) {
        handle = -1;
        return;
    }
    const int flags = open_flags(mode);
    if (flags < 0) {
        ierrno = EINVAL;
        handle = -1;
        return;
    }
    // A file that may be created here is never made behind a name that is
    // not an ordinary file (a dangling link would be followed).  A new file
    // (mode 1) cannot exist already, whatever its kind.
    if (mode == 3 && check_output_file(path) == IOS_NOT_A_FILE) {
        ierrno = EPERM;
        handle = -1;
        return;
    }
    // A new file in place of an older one takes its name in one step, the
    // older one kept as ".bak", and holds its write lock from then on.
    int fd = -1;
    if (mode == kReplacing) {
        const plat::os::Replacement r = plat::os::create_replacing(path, path + ".bak");
        // Where the older file went when another run took the name in
        // between (last_older_kept_as).
        int oserr = 0;
        (void)replacement_status(r, oserr);
        fd = r.made.value;
        errno = r.made.err;
    } else {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        ierrno = errno;
        handle = -1;
        return;
    }
    if (mode == 5) ::unlink(path.c_str());  // the file lives on only through its handle
    if (fd == 0) {
        // A valid handle is above 0: move it off the standard input's number.
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        const int e = errno;
        ::close(fd);
        if (moved < 0) {
            ierrno = e;
            handle = -1;
            return;
        }
        fd = moved;
    }
    const off_t end = ::lseek(fd, 0, SEEK_END);
    size = end > 0 ? static_cast<std::int64_t>(end) / 4 : 0;
    dafile_setflag(fd, 0);
    note_open_descriptor(fd);
    handle = fd;
}

void dafile_transfer(int handle, int dir, std::int64_t addr, int nwords, std::span<std::int32_t> buf, int& ierrno,
                     int& ndone) {
    ierrno = 0;
    if (nwords < 0 || static_cast<std::size_t>(nwords) > buf.size()) {
        ierrno = EINVAL;
        ndone = -1;
        return;
    }
    const std::int64_t bytes = std::min<std::int64_t>(4 * static_cast<std::int64_t>(nwords), kMaxBytes);
    if (addr < 0 || addr > std::numeric_limits<off_t>::max() / 4) {
        ierrno = EINVAL;
        ndone = -1;
        return;
    }
    if (::lseek(handle, static_cast<off_t>(4 * addr), SEEK_SET) < 0) {
        ierrno = errno;
        ndone = -1;
        return;
    }
    char* p = reinterpret_cast<char*>(buf.data());
    std::int64_t moved;
    if (dir == 1) {
        moved = write_full(handle, p, bytes);
    } else {
        moved = read_full(handle, p, bytes);
        if (moved > 0 && dafile_flag(handle) != 0) {
            const std::int64_t words = (moved + 3) / 4;  // a final part word is turned whole
            for (std::int64_t i = 0; i < words; ++i) std::reverse(p + 4 * i, p + 4 * i + 4);
        }
    }
    if (moved < 0) {
        ierrno = errno;
        ndone = -1;
        return;
    }
    ndone = static_cast<int>(moved / 4);
}

void dafile_commit(int handle, int& ierrno, int& status) {
    ierrno = 0;
    status = 0;
    if (::fsync(handle) != 0) {
        ierrno = errno;
        status = -1;
    }
}

void dafile_close(int handle, int& ierrno, int& status) {
    ierrno = 0;
    status = 0;
    forget_descriptor(handle);
    if (::close(handle) != 0) {
        ierrno = errno;
        status = -1;
    }
}

void dafile_setflag(int handle, int flag) {
    if (handle < 0 || handle >= kMaxFlagHandle) return;
    const auto h = static_cast<std::size_t>(handle);
    if (h >= g_flags.size()) {
        if (flag == 0) return;  // an unflagged handle reads as 0 anyway
        g_flags.resize(h + 1, 0);
    }
    g_flags[h] = flag;
}

int dafile_flag(int handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= g_flags.size()) return 0;
    return g_flags[static_cast<std::size_t>(handle)];
}

void dafile_rename(std::string_view oldname, std::string_view newname, int& ierrno, int& status) {
    ierrno = 0;
    const std::string from = trim_name(oldname);
    const std::string to = trim_name(newname);
    if (from.size() > kMaxName || to.size() > kMaxName) {
        status = -17;
        return;
    }
    if (::access(from.c_str(), F_OK) != 0) {
        status = 1;
        return;
    }
    if (::access(from.c_str(), W_OK) != 0) {
        ierrno = errno;
        status = -18;
        return;
    }
    struct stat sf {}, st {};
    if (::stat(from.c_str(), &sf) == 0 && ::stat(to.c_str(), &st) == 0 && sf.st_dev == st.st_dev &&
        sf.st_ino == st.st_ino) {
        // Removing NEW would remove OLD itself: the file already has the name.
        status = 0;
        return;
    }
    if (::access(to.c_str(), F_OK) == 0 && ::unlink(to.c_str()) != 0) {
        ierrno = errno;
        status = -16;
        return;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        ierrno = errno;
        status = -1;
        return;
    }
    status = 0;
}

}  // namespace frame
