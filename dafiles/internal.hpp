// Helpers shared by the library's sources: printing on the print unit,
// control-packet words, byte reversal and the pool's bookkeeping.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dafiles/areas.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"

namespace dafiles::detail {

/// One formatted write on the library's print unit.
template <class... A> void pr(std::string_view fmt, const A&... a) { (void)plat::fio::write(PCOM00.IW, fmt, a...); }

/// Word K (1..19) of the packet whose node index is J.
inline std::int32_t& pk(int j, int k) { return ctl(j - kPack + k); }

/// The word with its four bytes reversed.
inline std::int32_t bswap(std::int32_t w) {
    return static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(w)));
}

/// Each record of TEXT (records joined by '\n', as plat::fio::format gives
/// them) through the frame's reporter on the print unit.
void report_records(std::string_view text);

/// The records that FMT makes of A, one by one through the frame's reporter
/// on the print unit: the lines of an error report (the same call as pr).
template <class... A> void err(std::string_view fmt, const A&... a) { report_records(plat::fio::format(fmt, a...)); }

/// The heading of an error report of the routine NAME in FORM on the print
/// unit, at AT, with TAIL.
inline void heading(frame::Banner form, std::string_view name, frame::BannerPlace at, std::string_view tail = {}) {
    frame::error_banner(PCOM00.IW, form, name, at, tail);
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

/// The library's own words besides its named areas.
struct DaState {
    /// The swap flag of each file number 1..100 (index 0 unused).
    std::array<int, 101> swap = [] {
        std::array<int, 101> a{};
        a.fill(-2);
        return a;
    }();
    std::uint64_t starts = 0;    ///< how often the toolkit started the I/O system
    std::uint64_t flagword = 0;  ///< the toolkit's option word (IOPS00)
    int open_code = 3;           ///< status code of the previous MD-file open
    int last_core_word = 0;      ///< the core word after the last core-resident transfer
    int last_cd_address = 0;     ///< the last address IACD03 gave
    std::array<bool, 3> small_space_warned{};  ///< the small-space warning given (words, reals, integers)
    /// The names of the text records.
    std::vector<std::string> text_records = {"TDNODE", "TDELEM",  "TDRESREF", "TDSERIES", "TDSUPNAM", "TDSETNAM",
                                             "TDLOAD", "TDSECT",  "TDMATER",  "TSLAYER",  "TDSCONC",  "TDFATDAM"};
};
inline DaState DASTATE;

// The library's areas live as long as the process: its files stay open
// across a run reset until MACL02 closes them.  reset_state() is the
// library's one reset.
inline const bool PCOM00_kept = plat::keep_for_process(PCOM00);
inline const bool PCOM01_kept = plat::keep_for_process(PCOM01);
inline const bool PCOM02_kept = plat::keep_for_process(PCOM02);
inline const bool PCOM03_kept = plat::keep_for_process(PCOM03);
inline const bool NSPI_kept = plat::keep_for_process(NSPI);
inline const bool PBUF00_kept = plat::keep_for_process(PBUF00);
inline const bool PMDF02_kept = plat::keep_for_process(PMDF02);
inline const bool POOL_kept = plat::keep_for_process(POOL);
inline const bool DASTATE_kept = plat::keep_for_process(DASTATE);

/// Every area of the library (DASTATE included) back to its state before the
/// start, for a new start in the same process (tests, fuzz harnesses); open
/// files are the caller's to close first.  The extended buffer area counts as sought, so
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
