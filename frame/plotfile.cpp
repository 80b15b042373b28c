// Operating-system services of the graphics library: plot-file handles, plotter
// reply lines, waits, picture-file date texts, and word storage by address.
#include "frame/plotfile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "platform/ftext.hpp"
#include "platform/os.hpp"
#include "platform/run.hpp"

namespace frame {
namespace {

constexpr std::size_t kChunk = 80;  // bytes per write and per read

/// Writes all N bytes (a short write of a pipe is continued); 0, or the
/// system's error number when the file takes no more.
int write_bytes(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return w < 0 ? errno : EIO;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return 0;
}

/// Bytes read past a line feed on a handle that cannot seek back.
std::map<int, std::string> g_pending;
const bool g_pending_kept = plat::keep_for_process(g_pending);  // with the open handles

/// The plot files opened by plotfile_open, by handle: the name and the
/// system's error number of the first write that failed (0 while none).
struct PlotOutput {
    std::string name;
    int oserr = 0;
};
std::map<int, PlotOutput> g_outputs;
const bool g_outputs_kept = plat::keep_for_process(g_outputs);  // with the open handles

/// Why the last plotfile_open failed: its name, the I/O status that says
/// why in the words of open_failure_lines, and the system's reason.
struct PlotOpenFailure {
    std::string name;
    int ios = 0;
    int oserr = 0;
};
PlotOpenFailure g_open_failure;
const bool g_open_failure_kept = plat::keep_for_process(g_open_failure);

/// Writes to HANDLE and keeps the first failure of a plot file; true when
/// all N bytes were written.
bool write_checked(int fd, const char* p, std::size_t n) {
    const int err = write_bytes(fd, p, n);
    if (err == 0) return true;
    if (auto it = g_outputs.find(fd); it != g_outputs.end() && it->second.oserr == 0) it->second.oserr = err;
    return false;
}

// ------------------------------------------------------------ storage areas

struct Area {
    std::size_t nbytes = 0;
    std::byte* data = nullptr;
    bool owned = false;
    std::vector<std::int32_t> block;  // storage of an owned block
};

constexpr std::int64_t kFirstAddress = 0x10000;
constexpr std::int64_t kGap = 16;  // unused bytes after every area
constexpr std::int64_t kLastAddress = std::numeric_limits<std::int32_t>::max();

std::map<std::int64_t, Area> g_areas;  // by start address
const bool g_areas_kept = plat::keep_for_process(g_areas);  // freed by their holders

std::int64_t round16(std::int64_t v) { return (v + 15) / 16 * 16; }

/// The lowest free start address for an area of NBYTES, 0 when there is none.
std::int64_t find_slot(std::size_t nbytes) {
    const std::int64_t need = round16(static_cast<std::int64_t>(nbytes)) + kGap;
    std::int64_t start = kFirstAddress;
    for (const auto& [s, a] : g_areas) {
        if (s - start >= need) return start;
        start = round16(s + static_cast<std::int64_t>(a.nbytes)) + kGap;
    }
    return kLastAddress - start >= need ? start : 0;
}

std::int32_t register_area(std::byte* host, std::size_t nbytes) {
    for (const auto& [s, a] : g_areas)
        if (!a.owned && a.data == host && a.nbytes >= nbytes) return static_cast<std::int32_t>(s);
    const std::int64_t start = find_slot(nbytes);
    if (start == 0) return 0;
    Area& a = g_areas[start];
    a.nbytes = nbytes;
    a.data = host;
    return static_cast<std::int32_t>(start);
}

void put_words(std::span<std::int32_t> text, std::string_view s) {
    const std::size_t n = std::min(text.size(), s.size());
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<signed char>(s[i]);
}
}  // namespace

int plotfile_write(int handle, std::span<const std::int32_t> chars, int n) {
    if (n < 1) return n;
    const int fd = handle == 0 ? STDOUT_FILENO : handle;
    if (fd == STDOUT_FILENO) std::fflush(stdout);  // keep the order of C output on the same stream
    const std::size_t count = std::min(static_cast<std::size_t>(n), chars.size());
    char stage[kChunk];
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        stage[k++] = static_cast<char>(chars[i] & 0xFF);
        if (k == kChunk) {
            (void)write_checked(fd, stage, k);  // a failure is reported when the file is closed
            k = 0;
        }
    }
    if (k > 0) (void)write_checked(fd, stage, k);
    return n;
}

int plotfile_readline(int handle, std::span<std::int32_t> buf, int maxn) {
    const int fd = handle == 1 ? STDIN_FILENO : handle;
    const int room = std::clamp(maxn, 0, static_cast<int>(std::min<std::size_t>(buf.size(), 0x7FFFFFFF)));
    int count = 0;
    auto store = [&](char c) {
        if (count < room) buf[static_cast<std::size_t>(count++)] = static_cast<signed char>(c);
    };
    // Bytes left over from the previous line of this handle come first.
    if (auto it = g_pending.find(fd); it != g_pending.end()) {
        std::string pend = std::move(it->second);
        g_pending.erase(it);
        const std::size_t lf = pend.find('\n');
        for (std::size_t i = 0; i < std::min(lf, pend.size()); ++i) store(pend[i]);
        if (lf != std::string::npos) {
            if (lf + 1 < pend.size()) g_pending[fd] = pend.substr(lf + 1);
            return count;
        }
    }
    char b[kChunk];
    while (true) {
        const ssize_t r = ::read(fd, b, kChunk);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        for (ssize_t i = 0; i < r; ++i) {
            if (b[i] != '\n') {
                store(b[i]);
                continue;
            }
            const ssize_t rest = r - i - 1;
            if (rest > 0 && ::lseek(fd, -static_cast<off_t>(rest), SEEK_CUR) < 0)
                g_pending[fd] = std::string(b + i + 1, static_cast<std::size_t>(rest));
            return count;
        }
    }
    return count;
}

int plotfile_open(std::span<const std::int32_t> name, int len) {
    std::string path;
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(len, 0)), std::size_t{79}, name.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(name[i] & 0xFF);
        if (c == '\0') break;
        path += c;
    }
    g_open_failure = {};
    if (path.empty()) return -1;
    // A name open in this run or not an ordinary file is refused; an older
    // plot file of the name is kept as ".bak" as the new one takes its name
    // in one step, and the new one is made afresh (never written through a
    // link that appeared in between).  The new file holds its write lock
    // while it is open, as every file the frame writes (prepare_new_file),
    // from the moment it has its name: it is made locked before it gets it.
    if (const int refused = prepare_new_file(path); refused != 0) {
        g_open_failure = {path, refused, 0};
        return -1;
    }
    const plat::os::Replacement made = plat::os::create_replacing(path, path + ".bak", true, 0644);
    if (!made.made) {
        int oserr = 0;
        const int ios = replacement_status(made, oserr);
        g_open_failure = {path, ios, oserr};
        return -1;
    }
    const int fd = made.made.value;
    g_pending.erase(fd);
    g_outputs[fd] = PlotOutput{path, 0};
    note_open_descriptor(fd);
    return fd;
}

std::vector<std::string> plotfile_open_failure_lines(std::string_view name) {
    const PlotOpenFailure& f = g_open_failure;
    if (f.ios == 0 || f.name != plat::trim_both(name)) return {};
    return open_failure_lines(f.ios, f.name, f.oserr);
}

int plotfile_write_bytes(int handle, const void* bytes, std::size_t n) {
    return write_checked(handle, static_cast<const char*>(bytes), n) ? 0 : -1;
}

int plotfile_step_back(int handle, long n) {
    const off_t here = ::lseek(handle, 0, SEEK_CUR);
    if (here < 0 || n < 0 || static_cast<off_t>(n) > here) return -1;
    return ::lseek(handle, here - static_cast<off_t>(n), SEEK_SET) < 0 ? -1 : 0;
}

int plotfile_close(int handle) {
    if (handle >= 0 && handle <= 2) return 0;
    g_pending.erase(handle);
    forget_descriptor(handle);
    const bool closed = ::close(handle) == 0;
    const int close_err = closed ? 0 : errno;
    const auto it = g_outputs.find(handle);
    if (it == g_outputs.end()) return closed ? 0 : -1;
    const PlotOutput out = it->second;
    g_outputs.erase(it);
    // A plot file that did not take every byte, or whose close failed, is
    // cut or empty: said by its name, and a batch run ends here.
    const int oserr = out.oserr != 0 ? out.oserr : close_err;
    if (oserr == 0) return 0;
    report_write_failure(out.name, oserr);
    return -1;
}

int wait_msec_duration(int ms) {
    if (ms == 0) return 1000;
    const unsigned u = static_cast<unsigned>(ms);
    return static_cast<int>(std::min(u, 10000u));
}

void wait_msec(int ms) { plat::os::sleep_ms(wait_msec_duration(ms)); }

void date_time_text(std::string_view clock, int mode, std::span<std::int32_t> text, int& len) {
    const std::string c = plat::pad(clock, 24);
    std::string s;
    switch (mode) {
        case 3: s = c.substr(0, 11) + c.substr(20, 4); break;
        case 4: s = c.substr(11, 8); break;
        case 5: s = c; break;
        default: len = 0; return;
    }
    put_words(text, s);
    len = static_cast<int>(s.size());
}

void date_time_text(int mode, std::span<std::int32_t> text, int& len) {
    if (mode < 3 || mode > 5) {
        len = 0;
        return;
    }
    date_time_text(plat::os::clock_text(), mode, text, len);
}

std::int32_t loc_address(std::span<std::int32_t> x) {
    return register_area(reinterpret_cast<std::byte*>(x.data()), x.size_bytes());
}
std::int32_t loc_address(std::span<float> x) {
    return register_area(reinterpret_cast<std::byte*>(x.data()), x.size_bytes());
}
std::int32_t loc_address(std::int32_t& x) { return loc_address(std::span<std::int32_t>(&x, 1)); }
std::int32_t loc_address(float& x) { return loc_address(std::span<float>(&x, 1)); }

int based_move(std::int32_t base, int offset, std::span<std::int32_t> buf, int n, int dir) {
    if (n <= 0) return 0;
    if (buf.size() < static_cast<std::size_t>(n)) return -1;
    const std::int64_t addr = static_cast<std::int64_t>(base) + 4 * (static_cast<std::int64_t>(offset) - 1);
    auto it = g_areas.upper_bound(addr);
    if (it == g_areas.begin()) return -1;
    --it;
    const Area& a = it->second;
    const std::int64_t rel = addr - it->first;
    const std::int64_t bytes = 4 * static_cast<std::int64_t>(n);
    if (rel < 0 || rel + bytes > static_cast<std::int64_t>(a.nbytes)) return -1;
    std::byte* p = a.data + rel;
    if (dir != 0) std::memmove(p, buf.data(), static_cast<std::size_t>(bytes));
    else std::memmove(buf.data(), p, static_cast<std::size_t>(bytes));
    return 0;
}

void mem_alloc(int nbytes, std::int32_t& addr) {
    addr = 0;
    if (nbytes < 1) return;
    const std::size_t words = (static_cast<std::size_t>(nbytes) + 3) / 4;
    const std::int64_t start = find_slot(words * 4);
    if (start == 0) return;
    Area a;
    try {
        a.block.assign(words, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    a.owned = true;
    a.nbytes = words * 4;
    Area& stored = g_areas[start] = std::move(a);
    stored.data = reinterpret_cast<std::byte*>(stored.block.data());
    addr = static_cast<std::int32_t>(start);
}

void mem_free(std::int32_t addr) {
    const auto it = g_areas.find(addr);
    if (it != g_areas.end() && it->second.owned) g_areas.erase(it);
}

std::vector<std::int32_t> words_of_text(std::string_view text) {
    std::vector<std::int32_t> w(text.size());
    put_words(w, text);
    return w;
}

std::string text_of_words(std::span<const std::int32_t> words, int n) {
    const std::size_t k = std::min(static_cast<std::size_t>(std::max(n, 0)), words.size());
    std::string s(k, ' ');
    for (std::size_t i = 0; i < k; ++i) s[i] = static_cast<char>(words[i] & 0xFF);
    return s;
}

}  // namespace frame
