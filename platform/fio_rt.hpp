// Internal interfaces of the record I/O runtime (fio.hpp), shared by its
// source files: access to the values behind an Item, the number editing
// routines, the record reader/writer interfaces that connect the formatted
// and list-directed engines to units and internal files, and the engines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fio.hpp"

namespace plat::fio::rt {

// ---------------------------------------------------------------- units
/// The position of UNIT in its file: bytes from the file's start, output
/// still buffered counted; -1 when UNIT is not connected, or is not a
/// seekable sequential file.  Asks nothing of the system.
long long unit_offset(int unit);

// ---------------------------------------------------------------- items
bool is_int(Item::Kind k);
bool is_real(Item::Kind k);      ///< R4 R8 (one slot of a complex is a real too)
bool is_complex(Item::Kind k);
/// Size in bytes of one stored element (complex: both parts).
std::size_t item_bytes(Item::Kind k);
/// Bits of an integer kind (8, 16, 32, 64).
int int_bits(Item::Kind k);

long long get_int(const Item& it);
/// False when v does not fit the integer kind.
bool set_int(const Item& it, long long v);
/// A real value or part of a complex (part 0 real, 1 imaginary).
double get_real(const Item& it, int part);
void set_real(const Item& it, int part, double v);
void set_real_f(const Item& it, int part, float v);
/// Single precision storage (R4, C4).
bool is_single(Item::Kind k);
bool get_logical(const Item& it);
void set_logical(const Item& it, bool v);
/// The characters of a CHAR item.
std::string_view get_text(const Item& it);
/// Assigns to a CHAR item: fixed length padded/cut, growable takes all.
void set_text(const Item& it, std::string_view v);
/// Raw storage bytes of a non-character item (A editing of numbers).
std::string raw_bytes(const Item& it, int part);
void set_raw_bytes(const Item& it, int part, std::string_view v);
/// Bit pattern of an integer or real (part of complex) as unsigned, and its width.
std::uint64_t get_bits(const Item& it, int part, int& nbits);
bool set_bits(const Item& it, int part, std::uint64_t v);

// ---------------------------------------------------------------- editing
/// A decimal value 0.DIGITS x 10^exp; no digits: zero.
struct Decimal {
    std::string digits;
    int exp = 0;
    bool zero() const { return digits.empty(); }
};
/// a > 0 finite rounded to nsig >= 1 significant digits (nearest, ties to even
/// on the exact binary value, as the C library's conversions round).
Decimal round_sig(double a, int nsig);
/// a >= 0 finite rounded to a multiple of 10^pos.
Decimal round_at(double a, int pos);

enum class RealStyle : std::uint8_t { E, D, ES, EN };
struct RealSpec {
    int w = 0;
    int d = 0;      ///< -1: absent (G0)
    int e = -1;     ///< exponent digits, -1: absent
    int k = 0;      ///< scale factor
    bool plus = false;
    bool single = false;  ///< the item is REAL(4) (G0 digits)
};
/// Field texts; w asterisks when the value does not fit.  Each returns 0 or
/// a format error (scale factor out of range, zero d where forbidden).
int edit_f(double v, const RealSpec& s, std::string& out);
int edit_e(double v, RealStyle st, const RealSpec& s, std::string& out);
int edit_g(double v, const RealSpec& s, std::string& out);
std::string edit_i(long long v, int w, int m, bool plus);
std::string edit_boz(std::uint64_t bits, int nbits, int radix_bits, int w, int m);
std::string edit_l(bool v, int w);
std::string edit_a(std::string_view v, int w);
/// List-directed fields without the separating blank.  A part of a complex
/// value writes its E form with one more digit.
std::string list_real(double v, bool single, bool complex_part = false);
std::string list_int(long long v, Item::Kind k);

/// Formatted input conversions of one field (already cut to its width).
int read_int_field(std::string_view f, bool bz, const Item& it);
int read_real_field(std::string_view f, int d, int k, bool bz, const Item& it, int part);
int read_boz_field(std::string_view f, int radix_bits, const Item& it, int part);
int read_logical_field(std::string_view f, const Item& it);

/// List-directed value parsing (a token without separators).
bool parse_list_int(std::string_view tok, long long& v);
/// A Fortran number (no Inf/NaN) to a value of the item's precision.
bool parse_list_real(std::string_view tok, const Item& it, int part);
bool parse_list_logical(std::string_view tok, bool& v);

// ---------------------------------------------------------------- records
/// Where the records of a write go.  put() takes the text of the current
/// record from the column where this piece starts (columns before it were
/// emitted by an earlier non-advancing write) and whether the record ends.
class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    virtual int put(std::string_view text, bool end_record) = 0;
    /// Maximum record length in characters (kNoLimit: none).
    virtual std::size_t limit() const { return kNoLimit; }
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
};

/// Where the records of a read come from.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    /// The next record: 0, IOS_END or an error number.
    virtual int next(std::string& rec) = 0;
};

/// A record left open by a non-advancing write: columns already emitted and
/// the position where the next write continues.
struct OutState {
    std::size_t emitted = 0;
    std::size_t pos = 0;
    bool open = false;
};

/// The input record being read; kept between statements by non-advancing reads.
struct InState {
    std::string rec;
    std::size_t pos = 0;
    bool have = false;
};

// ---------------------------------------------------------------- formats
enum class Op : std::uint8_t {
    I, B, O, Z, F, E, EN, ES, D, G, L, A,                     // data edit descriptors
    X, T, TL, TR, Slash, Colon, P, BN, BZ, S, SP, SS, Lit, Dollar,
    Begin, End, Stop                                          // groups and the final ')'
};
struct FmtNode {
    Op op = Op::Stop;
    int rep = 1;        ///< repeat count; -1 unlimited (groups)
    int w = -1, d = -1, e = -1, m = -1;
    int n = 0;          ///< X/T count, P scale factor
    int match = 0;      ///< Begin: index of its End; End: index of its Begin
    std::string text{}; ///< literal
};
struct Format {
    std::vector<FmtNode> nodes;  ///< nodes[0] is the outer Begin, the last is Stop
    int revert = 1;              ///< where format reversion resumes
    bool revert_has_data = false;
    int error = 0;               ///< FORMAT_SYNTAX when the text is no format
};
/// The parsed format of a text, cached by text.
std::shared_ptr<const Format> get_format(std::string_view text);

struct XferOptions {
    bool advance = true;
    bool blank_zero = false;
    bool allow_dollar = true;  ///< $ and \ keep the record open (external units only)
    bool comma_ends = false;   ///< a comma ends a numeric input field (sequential files only)
    int* size = nullptr;
};
int formatted_write(const Format& f, std::span<const Item> items, RecordWriter& w, OutState& st,
                    const XferOptions& o);
int formatted_read(const Format& f, std::span<const Item> items, RecordReader& r, InState& st,
                   const XferOptions& o);

// ---------------------------------------------------------------- list-directed
int list_write(std::span<const Item> items, RecordWriter& w);
int list_read(std::span<const Item> items, RecordReader& r, InState& st);

// ---------------------------------------------------------------- unformatted
class File;
/// One sequential record: a 4-byte length marker before and after the data.
int unf_write_record(File& f, std::string_view payload, bool swap);
/// The data of the next record; IOS_END at the end of the file, BAD_UNFORMATTED
/// for markers that do not fit the file.
int unf_read_record(File& f, bool swap, std::string& payload);
/// Before the record that ends at the position.
int unf_backspace(File& f, bool swap);
/// The bytes of the items in storage order, each element byte-swapped when swap.
int pack_items(std::span<const Item> items, bool swap, std::string& out);
/// Distributes a record to the items; TOO_MUCH_DATA when it is too short.  A
/// growable text takes the rest of the record.
int unpack_items(std::span<const Item> items, bool swap, std::string_view data);

}  // namespace plat::fio::rt
