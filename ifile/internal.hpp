// Helpers shared by the toolkit's sources: printing on the library print
// unit, rounding of reals, names, word/real views, the current files.
#pragma once

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dafiles/areas.hpp"
#include "dafiles/dafiles.hpp"
#include "frame/dvkerr.hpp"
#include "ifile/areas.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace ifile::detail {

/// One or more lines on the library print unit.
template <class... A>
void pr(std::string_view fmt, const A&... a) {
    (void)plat::fio::write(dafiles::PCOM00.IW, fmt, a...);
}

/// Nearest integer, halves away from zero; values beyond the integers (and
/// NaN) give INT_MIN/INT_MAX so that every range check refuses them.
inline int nint(float x) {
    if (std::isnan(x)) return INT_MIN;
    if (x >= 2147483520.0f) return INT_MAX;
    if (x <= -2147483520.0f) return INT_MIN;
    return static_cast<int>(std::lround(x));
}
inline int iprint() { return RFTB73.iprint; }

/// NAME as an 8-character name.
inline std::string name8(std::string_view s) { return plat::pad(s.substr(0, std::min<std::size_t>(s.size(), 8)), 8); }

inline ResultFile* cur_in() { return RFTB73.in > 0 ? &RFTB73.e[static_cast<std::size_t>(RFTB73.in)] : nullptr; }
inline ResultFile* cur_out() { return RFTB73.out > 0 ? &RFTB73.e[static_cast<std::size_t>(RFTB73.out)] : nullptr; }
/// MD-file of the current input / output when it is of kind "PERKAM", else 0.
inline int md_in() { auto* f = cur_in(); return f && f->is("PERKAM") ? f->unit : 0; }
inline int md_out() { auto* f = cur_out(); return f && f->is("PERKAM") ? f->unit : 0; }
inline std::string kind_in() { auto* f = cur_in(); return f ? f->kind : std::string(11, ' '); }

inline Desc& desc(int ind) { return DGRP73.d[static_cast<std::size_t>(entry_of(ind))]; }
inline std::string& dgname(int ind) { return DGRP73.DGNAME[static_cast<std::size_t>(entry_of(ind))]; }

/// Reals as words and back (bit for bit).
inline std::int32_t f2w(float f) { std::int32_t w; std::memcpy(&w, &f, 4); return w; }
inline float w2f(std::int32_t w) { float f; std::memcpy(&f, &w, 4); return f; }

/// Reads NW words at IPT of MD-file IFILE into RVAL as reals (bit copy).
void read_words_as_reals(int ifile, int ipt, int nw, std::span<float> rval);
/// Writes NW reals of RVAL as words at IPT of MD-file IFILE.
void write_reals_as_words(int ifile, int ipt, int nw, std::span<const float> rval);
/// One integer at IPT (MARI02) / one word (MARS02) / writes one integer.
int read_int(int ifile, int ipt);
int read_word(int ifile, int ipt);
void write_int(int ifile, int ipt, int v);
/// Entry of a pointer table: from work array IATAB when positive, else the file.
int read_entry(const Desc& d, int ip);
void write_entry(const Desc& d, int ip, int v);

/// The 8-character name of a packed item of six header words read from MD-file
/// IFILE (swapped back for a file of the other byte order); NWNAME the words
/// the item takes, 0 when it is not a sound item.
std::string unpack_name(int ifile, std::span<std::int32_t> w6, int& nwname);
/// Packs an 8-character name into 3 words.
std::array<std::int32_t, 3> pack_name(std::string_view name);

/// Gives a temporary table's work array back (pool or unit table); false on failure.
bool give_back_array(int iarr);
/// The "PERKAM" setup of the data group table and its pool.
void setup_groups();

/// Type code digits.
inline int nref_of(int code) { return code % 10; }
inline int irec_of(int code) { return (code / 10) % 10; }
inline int prec_of(int code) { return std::max(1, code / 100); }

/// The most entries a pointer table is made with.  A table is filled with
/// zeros when it is made, so sizes and reference values read from a file
/// (definition records, records far beyond the table) must not turn a few
/// bytes of input into gigabytes of table: larger ones are refused.
inline constexpr long long kMaxTableEntries = 16LL * 1024 * 1024;

/// Product of the sizes, saturated at LLONG range (never overflows).
inline long long size_product(long long a, long long b, long long c = 1) {
    a = std::max(1LL, a); b = std::max(1LL, b); c = std::max(1LL, c);
    if (a > 1LL << 31 || b > 1LL << 31 || c > 1LL << 31) return LLONG_MAX;
    const long long ab = a * b;
    if (ab > (LLONG_MAX / c)) return LLONG_MAX;
    return ab * c;
}

/// Entry position of reference values in a table of allocated sizes.
inline long long entry_pos(const Desc& d, int nref, int i1, int i2, int i3) {
    if (nref <= 1) return static_cast<long long>(d.IPTAB) + i1;
    if (nref == 2) return static_cast<long long>(d.IPTAB) + static_cast<long long>(d.NWALL2) * (i1 - 1) + i2;
    return static_cast<long long>(d.IPTAB) +
           ((static_cast<long long>(i1) - 1) * d.NWALL2 + (i2 - 1)) * static_cast<long long>(d.NWALL3) + i3;
}

/// An error heading on the library print unit through the frame's reporter:
/// FORM for the routine NAME after one blank, followed by the items A in FMT
/// (" *** ERROR PTAB73, FLAG=    -2 Scratch array not available.").
template <class... A>
void error_heading(frame::Banner form, std::string_view name, std::string_view fmt, const A&... a) {
    frame::error_banner(dafiles::PCOM00.IW, form, name, {.indent = 1}, plat::fio::format(fmt, a...));
}

/// Error line " *** ERROR RETURN FROM <who>, ERROR FLAG =" and IERR (6 digits).
inline void error_line(std::string_view who, int ierr) {
    error_heading(frame::Banner::return_from_unclosed, who, "(A,I6)", ", ERROR FLAG =", ierr);
}

/// Scratch array of the readers and writers for double-precision pieces.
inline constexpr int kScratch = 1152;

}  // namespace ifile::detail

// ---- sequential line and record I/O (ifile/seqio.cpp) ----------------------------
namespace ifile::detail {

/// Line width code in force: 24 for the 24-column layout, else 16.
inline bool wide(int width) { return width == 24; }
/// A width code with which lines are written or read at all.
inline bool width_ok(int width) { return width <= 16 || width == 24; }

/// ZVF header line: the name and N (1..4) values in the layout of WIDTH.
int zvf_put_header(int unit, std::string_view name, std::span<const float> v, int width);
/// ZVF continuation lines of V, four to a line, in the layout of WIDTH.
int zvf_put_cont(int unit, std::span<const float> v, int width);
/// ZVF short control line: name, each value after 8 blanks as F8.2.
int zvf_put_short(int unit, std::string_view name, std::span<const float> v);
/// ZVF text line.
int zvf_put_text(int unit, std::string_view text);
/// ZVU header record: 8 name characters and four reals.
int zvu_put_header(int unit, std::string_view name, std::span<const float> v4);
/// ZVU record of reals.
int zvu_put_reals(int unit, std::span<const float> v);
/// ZVU record of characters.
int zvu_put_text(int unit, std::string_view text);

/// ZVF header (or name-carrying continuation) line in the layout of WIDTH.
int zvf_get_header(int unit, std::string& name, std::span<float> v4, int width);
/// ZVF continuation lines without names: V.size() values, four to a line.
int zvf_get_cont(int unit, std::span<float> v, int width);
/// ZVF text: 72 characters of a line, or W characters after 8 blank columns.
int zvf_get_text(int unit, std::string& text, bool after8);
int zvu_get_header(int unit, std::string& name, std::span<float> v4);
int zvu_get_reals(int unit, std::span<float> v);
int zvu_get_text(int unit, std::string& text);

/// Writes a data group definition into a sequential output file (PTAB73).
void seq_definition(ResultFile& out, std::string_view idgr, std::span<const int> itab, int ntab);

}  // namespace ifile::detail

namespace ifile::detail {

/// The record areas being filled (CHNK73): the file, the user, the chunk
/// size and the free words of each area.
struct ChunkState {
    int file = 0;
    std::string user = std::string(8, ' ');
    int size = 0;
    int nused = 0;
    std::array<int, 51> next{};
    std::array<int, 51> left{};
};

/// The toolkit's own state besides its tables UTAB73, RFTB73 and DGRP73.
struct IfileState {
    ChunkState chunk;
    int split_mode = 0;  ///< the split mode stored by SPLT03("PUT")
};
inline IfileState IFSTATE;

// The toolkit's tables live as long as the process, with the direct-access
// files they describe; reset_state() is the toolkit's one reset.
inline const bool IFSTATE_kept = plat::keep_for_process(IFSTATE);
inline const bool UTAB73_kept = plat::keep_for_process(UTAB73);
inline const bool RFTB73_kept = plat::keep_for_process(RFTB73);
inline const bool DGRP73_kept = plat::keep_for_process(DGRP73);

/// Every table of the toolkit (IFSTATE included) back to its state before
/// the start (for a fresh start in the same process).
void reset_state();
}  // namespace ifile::detail
