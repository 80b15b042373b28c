// Operating-system services on POSIX/Linux: environment, identification,
// byte files by handle, file tests, scratch names, clock and exit.
// Profile (ini) files are in os_profile.cpp.
#include "os.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include "platform/run.hpp"

namespace plat::os {

// seek and file_size convert between off_t and std::int64_t, and this keeps those casts from
// cutting a position.
static_assert(sizeof(off_t) >= 8, "64-bit file offsets are needed for byte positions beyond 2 GiB");

namespace {

/// errno of the last failing call, never 0 (some calls fail without setting it).
int last_error() noexcept { return errno != 0 ? errno : EIO; }

/// The whole first line of a small text file, without its line end; nullopt when unreadable.
std::optional<std::string> read_first_line(const std::string& path) {
    // An empty file gives nullopt, because getline extracts nothing, while a file holding just a
    // line end gives an empty string. Leading blanks are kept; machine_id strips them itself.
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

/// Parses "xx:xx:xx:xx:xx:xx" (hex digits, either case) into six bytes.
std::optional<HardwareAddress> parse_hardware_address(std::string_view text) {
    // Six pairs of digits and five colons make 17 characters. With the length fixed here, the
    // indices below, at most 3 * 5 + 1 = 16, stay inside the text.
    if (text.size() != 17) return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    HardwareAddress a{};
    for (std::size_t i = 0; i < 6; ++i) {
        int hi = hex(text[3 * i]);
        int lo = hex(text[3 * i + 1]);
        // The last pair has no colon after it, so i < 5 keeps the test from reading position 17,
        // one past the end.
        if (hi < 0 || lo < 0 || (i < 5 && text[3 * i + 2] != ':')) return std::nullopt;
        a[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return a;
}

}  // namespace

// ------------------------------------------------------------ environment

std::optional<std::string> get_env(const std::string& name) {
    // An unset variable gives nullopt and one set to nothing gives an empty string. The value is
    // copied because a later set_env or unset_env can invalidate the pointer from getenv.
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

int set_env(const std::string& name, const std::string& value) {
    // Clearing errno first keeps last_error from reporting a stale code of some earlier call; the
    // other wrappers that use last_error do the same.
    errno = 0;
    return ::setenv(name.c_str(), value.c_str(), 1) == 0 ? 0 : last_error();
}

int unset_env(const std::string& name) {
    errno = 0;
    return ::unsetenv(name.c_str()) == 0 ? 0 : last_error();
}

// ------------------------------------------------------------ machine and user

std::optional<std::string> computer_name() {
    std::array<char, 256> buf{};
    // One byte is held back, so a full-length name still leaves room for the terminator.
    if (::gethostname(buf.data(), buf.size() - 1) != 0) return std::nullopt;
    buf.back() = '\0';  // gethostname need not terminate a truncated name
    std::string name(buf.data());
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<std::string> user_name() {
    // The system's figure is a hint and may be -1 for no limit known, so the buffer starts at
    // 16384 bytes in that case. It grows fourfold on ERANGE, over at most six attempts: 16384,
    // 65536 and so on up to 16777216.
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::size_t size = hint > 0 ? static_cast<std::size_t>(hint) : 16384;
    for (int attempt = 0; attempt < 6; ++attempt, size *= 4) {
        std::vector<char> buf(size);
        passwd pw{};
        passwd* found = nullptr;
        int rc = ::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found);
        if (rc == ERANGE) continue;  // the entry needs a larger buffer
        // pw_name points into buf, so the name must be copied into a string before buf goes out of
        // scope.
        if (rc == 0 && found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0')
            return std::string(found->pw_name);
        break;
    }
    // Reached when the user database has no usable entry for the effective user; an empty variable
    // counts as unset.
    for (const char* var : {"USER", "LOGNAME"}) {
        auto v = get_env(var);
        if (v && !v->empty()) return v;
    }
    return std::nullopt;
}

std::optional<std::string> os_version() {
    utsname u{};
    if (::uname(&u) != 0) return std::nullopt;
    return std::string(u.sysname) + " " + u.release + " [" + u.machine + "]";
}

int processor_type() {
    utsname u{};
    // 0 serves both for a failed call and for a machine name not listed below.
    if (::uname(&u) != 0) return 0;
    const std::string_view m = u.machine;
    if (m == "x86_64" || m == "amd64") return 8664;
    if (m == "i586" || m == "i686") return 586;
    if (m == "i486") return 486;
    if (m == "i386") return 386;
    if (m == "ia64") return 2200;
    return 0;
}

SystemInfo system_info() {
    SystemInfo info;
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell, and the field then keeps the default from SystemInfo.
    // The page size must be settled before the memory size, which is pages times info.page_size.
    if (n > 0) info.processors = static_cast<int>(n);
    long page = ::sysconf(_SC_PAGESIZE);
    if (page > 0) info.page_size = static_cast<std::uint64_t>(page);
    long pages = ::sysconf(_SC_PHYS_PAGES);
    if (pages > 0) info.physical_memory = static_cast<std::uint64_t>(pages) * info.page_size;
    return info;
}

int process_id() { return static_cast<int>(::getpid()); }

// Each entry of sys_net is taken as a directory with the text files type, flags and address.
// Loopback devices, all-zero addresses and entries without a six-byte address are left out. An
// error while listing ends the loop, and what was found so far is returned.
std::vector<HardwareAddress> hardware_addresses(const std::string& sys_net) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, HardwareAddress>> found;
    std::error_code ec;
    for (fs::directory_iterator it(sys_net, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string dir = it->path().string();
        // ARPHRD_LOOPBACK is device type 772; IFF_LOOPBACK is flag bit 0x8.
        if (auto type = read_first_line(dir + "/type"); type && *type == "772") continue;
        if (auto flags = read_first_line(dir + "/flags")) {
            char* endp = nullptr;
            // Base 0 lets strtoul accept the 0x prefix: "0x9" reads as 9, and 9 & 8 is not zero,
            // so that device is skipped. If no digits were read, endp stays at the start and the
            // flags are ignored.
            unsigned long f = std::strtoul(flags->c_str(), &endp, 0);
            if (endp != flags->c_str() && (f & 0x8UL) != 0) continue;
        }
        auto text = read_first_line(dir + "/address");
        if (!text) continue;
        auto addr = parse_hardware_address(*text);
        if (!addr) continue;
        if (std::all_of(addr->begin(), addr->end(), [](std::uint8_t b) { return b == 0; })) continue;
        found.emplace_back(name, *addr);
    }
    // Directory order is unspecified, so sorting by name gives the same sequence on every call for
    // the same devices. The order is that of characters, so "eth10" comes before "eth2".
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HardwareAddress> out;
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

std::optional<std::string> machine_id(const std::string& path) {
    auto line = read_first_line(path);
    if (!line) return std::nullopt;
    std::size_t b = line->find_first_not_of(" \t");
    // A line of nothing but blanks counts as no identification, the same as an unreadable file.
    if (b == std::string::npos) return std::nullopt;
    return line->substr(b);
}

// ------------------------------------------------------------ byte files by handle

Result<int> open_file(const std::string& path, OpenMode mode) {
    // Every mode adds close-on-exec, so a program started later through exec does not inherit the
    // handle.
    constexpr int cloexec = O_CLOEXEC;
    errno = 0;
    int fd = -1;
    switch (mode) {
    case OpenMode::new_file:
        // O_EXCL makes the test for an existing file and its creation one step: a file already
        // there gives EEXIST and is left alone. The mode 0666 is still reduced by the process's
        // umask.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | cloexec, 0666);
        break;
    case OpenMode::old:
        fd = ::open(path.c_str(), O_RDWR | cloexec);
        break;
    case OpenMode::unknown:
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | cloexec, 0666);
        break;
    case OpenMode::read_only:
        fd = ::open(path.c_str(), O_RDONLY | cloexec);
        break;
    case OpenMode::create_truncate:
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | cloexec, 0644);
        break;
    case OpenMode::scratch:
        // A scratch file loses its name as soon as it is open. The handle keeps the data alive,
        // and the system frees it when the last handle closes, even if the program dies.
        if (path.empty()) {
            // mkostemp replaces the X's with a name no other file has.
            std::string name = temp_dir() + "/dorvakXXXXXX";
            // The X's are replaced inside name itself, so name is a modifiable string and
            // afterwards holds the path to unlink.
            fd = ::mkostemp(name.data(), cloexec);
            if (fd < 0) return {-1, last_error()};
            ::unlink(name.c_str());
            return {fd, 0};
        }
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | cloexec, 0600);
        if (fd < 0) return {-1, last_error()};
        if (::unlink(path.c_str()) != 0) {
            // The code is saved before the close, which could change errno.
            int e = last_error();
            ::close(fd);
            return {-1, e};
        }
        return {fd, 0};
    }
    if (fd < 0) return {-1, last_error()};
    return {fd, 0};
}

Result<std::int64_t> seek(int fd, std::int64_t offset, Whence whence) {
    int w = whence == Whence::start ? SEEK_SET : whence == Whence::current ? SEEK_CUR : SEEK_END;
    errno = 0;
    off_t pos = ::lseek(fd, static_cast<off_t>(offset), w);
    // Moving past the end is no error, and the file grows only when something is written there. A
    // position before the start fails with EINVAL.
    if (pos < 0) return {-1, last_error()};
    return {static_cast<std::int64_t>(pos), 0};
}

// Goes on after short reads until buf is full or the file ends. A count below buf.size() with
// error 0 therefore means end of file; with an error, the count tells how many bytes arrived
// before it.
Result<std::size_t> read(int fd, std::span<std::byte> buf) {
    std::size_t done = 0;
    while (done < buf.size()) {
        errno = 0;
        ssize_t n = ::read(fd, buf.data() + done, buf.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was transferred, so the same request is simply
            // repeated.
            if (errno == EINTR) continue;
            return {done, last_error()};
        }
        if (n == 0) break;  // end of file
        done += static_cast<std::size_t>(n);
    }
    return {done, 0};
}

Result<std::size_t> write(int fd, std::span<const std::byte> buf) {
    std::size_t done = 0;
    while (done < buf.size()) {
        errno = 0;
        // A call may take only part of the data. With 100 bytes to write and 60 accepted, the next
        // round writes the 40 that start at offset 60.
        ssize_t n = ::write(fd, buf.data() + done, buf.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {done, last_error()};
        }
        if (n == 0) return {done, EIO};  // no progress: stop rather than spin
        done += static_cast<std::size_t>(n);
    }
    return {done, 0};
}

int commit(int fd) {
    errno = 0;
    // fsync waits until the system has passed the file's data to the device; write alone may leave
    // it in the system's cache.
    return ::fsync(fd) == 0 ? 0 : last_error();
}

int close(int fd) {
    errno = 0;
    // Linux releases the handle even when close reports EINTR, so it is never retried.
    return ::close(fd) == 0 ? 0 : last_error();
}

Result<std::int64_t> file_size(int fd) {
    struct stat st {};
    errno = 0;
    if (::fstat(fd, &st) != 0) return {-1, last_error()};
    return {static_cast<std::int64_t>(st.st_size), 0};
}

// ------------------------------------------------------------ file tests and names

bool file_exists(const std::string& path) {
    struct stat st {};
    // True for a directory as well as a file. stat follows symbolic links, so a link to a missing
    // target gives false, as does a path that cannot be reached.
    return ::stat(path.c_str(), &st) == 0;
}

// access judges by the real user id, while user_name goes by the effective one; a missing file
// gives false.
bool is_writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

int lock_file(int fd, long wait_ms) {
    // The steady clock keeps a change of the system time from stretching or cutting the wait. A
    // negative wait_ms counts as 0.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(wait_ms, 0L));
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK) return err;
        // The deadline is tested after a failed attempt, so a wait of 0 still tries once.
        // Otherwise the lock is tried again about every 2 ms.
        if (std::chrono::steady_clock::now() >= until) return EWOULDBLOCK;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int rename_file(const std::string& from, const std::string& to) {
    errno = 0;
    // An existing file at the new name is replaced in one step. The two names must lie on the same
    // file system, or rename fails with EXDEV.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : last_error();
}

int remove_file(const std::string& path) {
    errno = 0;
    return ::unlink(path.c_str()) == 0 ? 0 : last_error();
}

std::string temp_dir() {
    std::string dir = get_env("TMPDIR").value_or("");
    if (dir.empty()) return "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

Result<std::string> create_unique(const std::string& wanted) {
    // Numbered alternatives go between the stem and the extension of the file name.
    const std::size_t slash = wanted.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = wanted.rfind('.');
    // A dot in a directory name or at the start of the file name begins no extension. "out.txt"
    // splits into "out" and ".txt" and gives "out1.txt", while ".setup" has no extension and gives
    // ".setup1".
    if (dot == std::string::npos || dot <= name_start) dot = wanted.size();
    const std::string stem = wanted.substr(0, dot);
    const std::string ext = wanted.substr(dot);

    std::string name = wanted;
    for (int n = 0; n <= 9999; ++n) {
        if (n > 0) name = stem + std::to_string(n) + ext;
        errno = 0;
        // Creating with O_EXCL claims the name at once, so two processes cannot be given the same
        // one. The file is left behind empty for the caller to open.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return {name, 0};
        }
        int e = last_error();
        // Only a taken name is worth another number; a missing directory or a denied permission
        // would fail for each of them.
        if (e != EEXIST) return {{}, e};
    }
    return {{}, EEXIST};
}

// ------------------------------------------------------------ time and process

void sleep_ms(long ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

DateTime local_now() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::time_t t = ts.tv_sec;
    std::tm tm{};
    DateTime d;
    if (::localtime_r(&t, &tm) == nullptr) return d;
    // tm counts years from 1900 and months from 0, while the weekday stays as tm has it, with 0
    // for Sunday.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    // 987654321 ns / 10000000 = 98; the division cuts, so the result stays within 0 to 99.
    d.hundredths = static_cast<int>(ts.tv_nsec / 10'000'000);
    d.weekday = tm.tm_wday;
    return d;
}

std::string clock_text(std::time_t t) {
    static constexpr std::array<const char*, 7> days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    if (::localtime_r(&t, &tm) == nullptr) return {};
    // Both values index the name tables below, so they are checked first; an empty text means the
    // time could not be converted.
    if (tm.tm_wday < 0 || tm.tm_wday > 6 || tm.tm_mon < 0 || tm.tm_mon > 11) return {};
    // English names and a zero-padded day, whatever the locale (ctime pads the day with a blank).
    std::array<char, 64> buf{};
    std::snprintf(buf.data(), buf.size(), "%s %s %02d %02d:%02d:%02d %d", days[static_cast<std::size_t>(tm.tm_wday)],
                  months[static_cast<std::size_t>(tm.tm_mon)], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_year + 1900);
    return std::string(buf.data());
}

std::string clock_text() { return clock_text(std::time(nullptr)); }

// std::exit runs the atexit handlers, destroys static objects and flushes the C streams, but does
// not unwind the stack: destructors of local objects in the callers do not run.
void exit_process(int code) { std::exit(code); }

// With the signal ignored, a write beyond the file size limit fails with EFBIG, which write hands
// back, instead of ending the process.
void ignore_file_size_signal() { (void)std::signal(SIGXFSZ, SIG_IGN); }

// Writing to a pipe whose reader has gone then fails with EPIPE rather than ending the process.
void ignore_broken_pipe_signal() { (void)std::signal(SIGPIPE, SIG_IGN); }

}  // namespace plat::os
