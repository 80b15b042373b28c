// Helpers shared by the library's sources: printing on the print unit,
// control-packet words, byte reversal and the pool's bookkeeping.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "dafiles/areas.hpp"
#include "platform/fio.hpp"

namespace dafiles::detail {

/// One formatted write on the library's print unit.
template <class... A> void pr(std::string_view fmt, const A&... a) { (void)plat::fio::write(PCOM00.IW, fmt, a...); }

/// Word K (1..19) of the packet whose node index is J.
inline std::int32_t& pk(int j, int k) { return ctl(j - kPack + k); }

/// The word with its four bytes reversed.
inline std::int32_t bswap(std::int32_t w) {
    return static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(w)));
}

/// The error-return block " *** ERROR RETURN FROM NAME ***" with the flag.
void error_block(std::string_view name, int code, int blanks = 3, std::string_view flagfmt = "(A,I3)");

/// Pool layout kept by the start: main buffers and extended buffers.
struct PoolLayout {
    int nmain = 0;    ///< buffers in the control array
    int first = 0;    ///< index of the first main buffer
    int nx = 0;       ///< extended buffers
    int xfirst = 0;   ///< index of the first extended buffer
    bool ext_done = false;  ///< the extended area was sought (first start only)
};
inline PoolLayout POOL;

/// Every area of the library back to its state before the start, for a new
/// start in the same process (tests, fuzz harnesses); open files are the
/// caller's to close first.  The extended buffer area counts as sought, so
/// one start is like the next.
void reset_state();

/// Chain operations on circular doubly linked chains whose nodes keep the
/// backward link at index-2 and the forward link at index-1.
inline void unlink(int l) {
    const int b = ctl(l - 2), f = ctl(l - 1);
    ctl(f - 2) = b;
    ctl(b - 1) = f;
}
inline void link_front(int h, int l) {
    const int f = ctl(h - 1);
    ctl(l - 1) = f;
    ctl(l - 2) = h;
    ctl(f - 2) = l;
    ctl(h - 1) = l;
}
inline void link_tail(int h, int l) {
    const int b = ctl(h - 2);
    ctl(l - 2) = b;
    ctl(l - 1) = h;
    ctl(b - 1) = l;
    ctl(h - 2) = l;
}
inline bool chain_empty(int h) { return ctl(h - 1) == h; }

/// Hash slot index of sector S of node J.
inline int hash_slot(int j, int s) {
    const int nh = ctl(PCOM00.IXHASH + 1);
    const long long h = (static_cast<long long>(j) + s) % nh;
    return PCOM00.IXHASH + 3 + static_cast<int>(h);
}
/// Enters buffer L in its slot.
inline void hash_enter(int slot, int l) {
    int& s = ctl(slot);
    if (s == 0) s = l;
    else if (s > 0) s = -2;
    else --s;
}
/// Removes buffer L from its slot; false when the slot holds another buffer.
[[nodiscard]] inline bool hash_remove(int slot, int l) {
    int& s = ctl(slot);
    if (s == l) s = 0;
    else if (s < 0) ++s;
    else return false;
    return true;
}

/// Stamps buffer L with the use counter and raises the counter.
inline void stamp(int l) { ctl(l + 2) = PCOM02.w[10]++; }

/// Data word 1 of buffer L.
inline std::int32_t* data(int l) { return &ctl(l + 3); }

/// Closes every file at process exit (registered once by the start).
void register_exit_close();

/// The node index J of MD-file IFILE, or 0 out of range.
inline int node(int ifile) { return (ifile >= 1 && ifile <= PCOM00.NMDF) ? kPack * ifile : 0; }

}  // namespace dafiles::detail
