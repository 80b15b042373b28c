// The system input file: its record reading, the group identifiers and the
// line decoder DECLIN through which the group readers turn one record into
// typed values with defaults and range checks.
//
// A record is an 80-character text, read through READLN (blank records and
// comment records beginning with an apostrophe are skipped, blanks are
// compressed); description texts are 72 characters.  Units of the file: m,
// kN, kN/m, kN/m2, degrees and tonnes.
//
//     std::string rec(sysdef::LREC, ' ');
//     int ist = 0;
//     sysdef::read_record(lfu, rec, ist);             // 0, -1 end of file, -ios
//     const float rng[] = {1, 100, 1, 100};
//     std::array<float, 2> r{};  std::array<int, 2> iv{0, 0};
//     std::array<std::string, 2> c{};
//     sysdef::DECLIN(rec, 1, 6, 2, "II", rng, r, iv, c, ist);   // 0, 1 no data, -1 failed
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sysdef {

inline constexpr int LREC = 80;    ///< length of a record of the system input file
inline constexpr int LTXT = 72;    ///< length of a description text
inline constexpr int LITEM = 16;   ///< length of a decoded item
inline constexpr int MXITEM = 12;  ///< items the decoder splits a record into

/// Decodes N items of the record REC by the pattern PATTERN (one character
/// per item: "I" integer, "R" real, "C" text of 16 characters).  RANGE holds
/// the lower and upper bound of item k in RANGE[2k-2] and RANGE[2k-1]; the
/// bounds are checked while the dialogue's range check (VORNPAR word 15) is
/// on, for "I" items too.  On entry RVAL, IVAL and CVAL hold the defaults; an
/// item "/" (given, or supplied for a missing trailing item) keeps its
/// default.  ISTAT: 0 values stored, 1 the record holds no data (it begins
/// with an apostrophe, an at sign or a blank; nothing stored), -1 decoding
/// failed (the warnings and the "Error in decoding" block with INDERR are
/// written on IUNIT; nothing stored).  A call whose arrays are shorter than N
/// or whose N lies outside 1 to 12 fails without decoding.
void DECLIN(std::string_view rec, int inderr, int iunit, int n, std::string_view pattern, std::span<const float> range,
            std::span<float> rval, std::span<int> ival, std::span<std::string> cval, int& istat);

/// Reads the next significant record of unit LFU into LINE (the caller's
/// length; 80 for data records) through READLN.  ISTAT 0, -1 at the end of
/// the file, minus the error number on a read error.
void read_record(int lfu, std::string& line, int& istat);

/// Number of items (separated by blanks or commas) in the first N
/// characters of REC, counted up to MAXIT.
int count_items(std::string_view rec, int n, int maxit);

/// 1 when the first N characters of the record REC carry the group
/// identifier IDENT: word by word each record word is the beginning of the
/// identifier's word (8 characters, any case; "*" matches any word), and the
/// record has no more words than the identifier.  MODE 1 splits the record
/// anew; any other MODE compares the words of the record split last.
int match_identifier(int mode, std::string_view rec, int n, std::string_view ident);

/// True when the record REC begins a group of the file (the identifier of
/// any group, END included) or is a record of hyphens only, the writer's
/// separator between groups: a group whose optional last records are left
/// out is followed by such a record or by the end of the file.
bool begins_group(std::string_view rec);

/// The pause of the readers: CONTIN with its prompt.  Returns the status
/// (negative when the dialogue failed in batch mode).
[[nodiscard]] int pause_reader();

/// The record REC without trailing blanks, for messages.
std::string shown(std::string_view rec);

/// Writes on IUNIT that the number WHAT of VALUE taken from REC lies outside
/// LO to HI (a "/" leaves it unset), so the record is refused: a record
/// that would be stored outside the tables is never stored.
void refuse_number(int iunit, std::string_view what, int value, int lo, int hi, std::string_view rec);

}  // namespace sysdef
