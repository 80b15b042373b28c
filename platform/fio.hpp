// The record-oriented file I/O runtime: numbered units, formatted (FORMAT),
// list-directed and unformatted records, sequential and direct access,
// internal files, OPEN/CLOSE/INQUIRE/BACKSPACE/REWIND/ENDFILE.
//
// Every routine returns an I/O status (IOSTAT): 0 on success, IOS_END at the
// end of a file (the END= branch), IOS_EOR at the end of a record in a
// non-advancing read, and otherwise a positive error number of the program's
// I/O error table (the ERR= branch), for example 29 "FILE NOT FOUND" or 64
// "INPUT CONVERSION ERROR".  Nothing here throws into the caller or stops the
// process on bad input.
//
//     using namespace plat;
//     int ios = fio::open({.unit = 20, .file = "REPORT.DAT", .status = "NEW"});
//     fio::write(20, "(1X,A,I5,F10.3)", "Line", il, tension);
//     fio::write(6, "*", "list-directed", x, y);          // "*" = list-directed
//     float a; int n; std::string name(8, ' ');
//     ios = fio::read(5, "(F10.0,I5,A8)", a, n, name);
//     if (ios == fio::IOS_END) ...  else if (ios != 0) ...
//     fio::write({.unit = 6, .advance = false}, "(A)", "Answer: ");  // prompt
//     std::string rec(80, ' ');
//     fio::write_str(rec, "(I5)", 42);                     // internal write
//     fio::read_str("  3.5", "*", a);                      // internal read
//     fio::write_unf(30, n, arr);                          // one unformatted record
//     fio::read_rec(31, 7, "", buf);                       // direct record 7, unformatted
//     std::string line;  fio::read_record(7, line);        // one whole record as text
//
// Items.  Scalars of the types int, long, long long, short, signed char (as an
// integer), float, double, bool (logical), std::complex<float>,
// std::complex<double>; texts: std::string, std::string_view, const char*,
// plat::Text<N>; arrays, written and read element by element in storage order:
// std::vector<T>, std::array<T,N>, std::span<T>, plat::FArray<T,R>; and an
// fio::List built item by item (an implied DO).
//
// Texts read into a std::string: a non-empty string is a character variable of
// its own length (size() is never changed); an empty string takes the whole
// field (A without a width: the rest of the record; list-directed: the value).
//
// File names: a "\" in a name is taken as "/" when the file is opened; the
// name kept by the unit (INQUIRE NAME) is the name as given.
//
// Numbers on input are Fortran numbers only: digits with an optional sign,
// point and exponent (E, D or Q, or a signed exponent without a letter as in
// "1.5+3").  Texts that some runtimes or strtod also take ("Inf", "Infinity",
// "NaN", hexadecimal "0x1p3") are no number here: a formatted field gives
// err::INPUT_CONVERSION and a list-directed value err::LIST_SYNTAX, so that a
// text such as "Water depth: infinite" is never read as a value (on output
// infinities and NaN are written "Inf", "Infinity", "NaN" as in gfortran).  In
// a formatted read from a sequential file a comma ends a numeric field before
// its width ("1.5,2.5" read with (2F5.2)); in internal and direct-access
// records it does not (the comma is then no part of a number), as in
// gfortran.
//
// Units: 5, 6 and 0 are connected to the standard input, output and error.  A
// unit used without OPEN (or an OPEN without FILE) is connected to the file
// "fort.N" in the working directory, N the unit number ("fort.23"), as
// gfortran does.  After END a further READ gives IOS_END again; BACKSPACE
// after END goes back before the end of the file (one more BACKSPACE goes
// back over the last record), so a WRITE then appends.
//
// Output and input agree with gfortran's, except where gfortran fails or
// takes a shortcut: a list-directed write to a unit with RECL or to an
// internal file goes on in a new record where gfortran fails; a repeated
// list-directed value ("2*1.5") may serve items of different types, which
// gfortran refuses; the trailing blanks of an internal record are always part
// of it (gfortran drops them for some reads, so that there a sign followed by
// blanks is no number); and Inf/NaN texts are no numbers (above).
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "farray.hpp"
#include "ftext.hpp"

namespace plat::fio {

// ---------------------------------------------------------------- statuses
inline constexpr int IOS_OK = 0;
inline constexpr int IOS_END = 24;   ///< end of file during read (END= branch)
inline constexpr int IOS_EOR = -2;   ///< end of record in a non-advancing read

/// The longest formatted sequential input record of a unit opened without
/// RECL (standard input included); a longer record gives RECORD_TOO_LONG.
inline constexpr long DEFAULT_INPUT_RECL = 1L << 20;

/// Error numbers returned by the runtime (rows of the I/O error table).
namespace err {
inline constexpr int DUPLICATE_FILE = 21;         ///< file already connected to another unit
inline constexpr int RECORD_TOO_LONG = 22;        ///< input record longer than RECL (or DEFAULT_INPUT_RECL)
inline constexpr int BACKSPACE = 23;
inline constexpr int END_OF_FILE = 24;
inline constexpr int RECORD_OUT_OF_RANGE = 25;    ///< direct-access record number below 1
inline constexpr int OPEN_REQUIRED = 26;          ///< direct access on a unit not opened for it
inline constexpr int CLOSE = 28;
inline constexpr int FILE_NOT_FOUND = 29;
inline constexpr int OPEN_FAILURE = 30;
inline constexpr int MIXED_ACCESS = 31;           ///< formatted/unformatted or sequential/direct mix-up
inline constexpr int INVALID_UNIT = 32;
inline constexpr int ENDFILE = 33;
inline constexpr int NONEXISTENT_RECORD = 36;     ///< direct-access read of a record never written
inline constexpr int WRITE_ERROR = 38;
inline constexpr int READ_ERROR = 39;
inline constexpr int FILE_NAME = 43;
inline constexpr int OPEN_KEYWORD = 45;           ///< bad STATUS/ACCESS/FORM/... value
inline constexpr int OPEN_INCONSISTENT = 46;
inline constexpr int READONLY = 47;
inline constexpr int LIST_SYNTAX = 59;            ///< list-directed input that is no value of the item's type
inline constexpr int INFINITE_FORMAT_LOOP = 60;
inline constexpr int FORMAT_TYPE_MISMATCH = 61;
inline constexpr int FORMAT_SYNTAX = 62;
inline constexpr int INPUT_CONVERSION = 64;       ///< formatted field that is no number
inline constexpr int RECORD_OVERFLOW = 66;        ///< output past RECL
inline constexpr int TOO_MUCH_DATA = 67;          ///< unformatted read past the end of its record
inline constexpr int FILE_EXISTS = 601;
inline constexpr int BAD_UNFORMATTED = 605;       ///< record-length markers that do not fit
}  // namespace err

// ---------------------------------------------------------------- items
/// One element of an I/O list, without its type's template.
struct Item {
    enum class Kind : std::uint8_t { I1, I2, I4, I8, R4, R8, C4, C8, L, CHAR };
    Kind kind;
    bool input;            ///< target of a read (p points at writable storage)
    bool growable = false; ///< CHAR input into an empty std::string: takes the whole field
    const void* p;         ///< the value, or for CHAR the characters
    std::size_t len = 0;   ///< CHAR: number of characters
    std::string* str = nullptr;  ///< CHAR input into a growable std::string
};

class List;

namespace detail {
template <class T> struct is_text : std::false_type {};
template <std::size_t N> struct is_text<Text<N>> : std::true_type {};

template <class T>
constexpr Item::Kind scalar_kind() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>) return Item::Kind::L;
    else if constexpr (std::is_same_v<U, float>) return Item::Kind::R4;
    else if constexpr (std::is_same_v<U, double>) return Item::Kind::R8;
    else if constexpr (std::is_same_v<U, std::complex<float>>) return Item::Kind::C4;
    else if constexpr (std::is_same_v<U, std::complex<double>>) return Item::Kind::C8;
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 1) return Item::Kind::I1;
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 2) return Item::Kind::I2;
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 4) return Item::Kind::I4;
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 8) return Item::Kind::I8;
    else static_assert(sizeof(U) == 0, "no I/O item of this type");
}
template <class T>
constexpr bool is_scalar_item =
    std::is_arithmetic_v<std::remove_cv_t<T>> || std::is_same_v<std::remove_cv_t<T>, std::complex<float>> ||
    std::is_same_v<std::remove_cv_t<T>, std::complex<double>>;
}  // namespace detail

/// An I/O list built item by item, as an implied DO builds it:
///     fio::List l;  for (int i = 1; i <= n; ++i) l.out(x(i, j));
///     fio::List r;  for (int i = 1; i <= n; ++i) r.in(x(i, j));
class List {
public:
    template <class T> List& out(const T& v) { add_out(v); return *this; }
    template <class T> List& in(T& v) { add_in(v); return *this; }
    std::vector<Item>& items() { return items_; }
    const std::vector<Item>& items() const { return items_; }

    template <class T> void add_out(const T& v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, List>) items_.insert(items_.end(), v.items_.begin(), v.items_.end());
        else if constexpr (detail::is_scalar_item<U>) items_.push_back({detail::scalar_kind<U>(), false, false, &v, 0, nullptr});
        else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
            items_.push_back({Item::Kind::CHAR, false, false, v.data(), v.size(), nullptr});
        else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
            add_out(std::string_view(v));
        else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_extent_t<U>, char>)
            add_out(std::string_view(v));  // a string literal
        else if constexpr (detail::is_text<U>::value)
            items_.push_back({Item::Kind::CHAR, false, false, v.data(), v.size(), nullptr});
        else {  // a range of elements in storage order
            for (const auto& e : v) add_out(e);
        }
    }
    template <class T> void add_in(T& v) {
        using U = std::remove_cvref_t<T>;
        static_assert(!std::is_const_v<T>, "a read target must be writable");
        if constexpr (std::is_same_v<U, List>) items_.insert(items_.end(), v.items_.begin(), v.items_.end());
        else if constexpr (detail::is_scalar_item<U>) items_.push_back({detail::scalar_kind<U>(), true, false, &v, 0, nullptr});
        else if constexpr (std::is_same_v<U, std::string>)
            items_.push_back({Item::Kind::CHAR, true, v.empty(), v.data(), v.size(), &v});
        else if constexpr (detail::is_text<U>::value)
            items_.push_back({Item::Kind::CHAR, true, false, v.data(), v.size(), nullptr});
        else {
            for (auto& e : v) add_in(e);
        }
    }

private:
    std::vector<Item> items_;
};

template <class... A> List out_list(const A&... a) { List l; (l.add_out(a), ...); return l; }
template <class... A> List in_list(A&... a) { List l; (l.add_in(a), ...); return l; }

// ---------------------------------------------------------------- control
/// The control list of a data transfer beyond the unit.
struct Ctl {
    int unit = 6;
    long rec = 0;           ///< direct-access record number (0: sequential)
    bool advance = true;    ///< false: non-advancing (a prompt stays on its line)
    int* size = nullptr;    ///< non-advancing read: characters transferred
};

// ---------------------------------------------------------------- units
struct OpenSpec {
    int unit = 0;
    std::string file{};                 ///< empty: the default name (or none for SCRATCH)
    std::string status = "UNKNOWN";     ///< OLD NEW UNKNOWN SCRATCH REPLACE
    std::string access = "SEQUENTIAL";  ///< SEQUENTIAL DIRECT (APPEND = SEQUENTIAL + position APPEND)
    std::string form{};                 ///< FORMATTED UNFORMATTED; empty: FORMATTED for sequential, UNFORMATTED for direct
    long recl = 0;                      ///< record length in characters (formatted) or bytes (unformatted); 0: none
    std::string position = "ASIS";      ///< ASIS REWIND APPEND
    std::string action = "READWRITE";   ///< READ WRITE READWRITE
    std::string blank = "NULL";         ///< NULL ZERO: blanks in numeric input fields ignored or zeros
    std::string convert = "NATIVE";     ///< NATIVE SWAP BIG_ENDIAN LITTLE_ENDIAN (unformatted byte order)
    /// Status NEW, OLD or UNKNOWN: the unit holds the file's write lock from
    /// the open on, and the file it holds is the file of the name (see
    /// fio_lock.hpp); LOCK_WAIT_MS is how long another holder is waited for.
    bool lock = false;
    long lock_wait_ms = 0;
    /// Status NEW with LOCK: an ordinary file of the name is replaced, kept
    /// under this name, in one step (os::create_replacing); empty: a file of
    /// the name is never replaced (err::FILE_EXISTS).
    std::string keep_as{};
};

[[nodiscard]] int open(const OpenSpec& spec);
/// status "KEEP" or "DELETE" (a scratch unit is always deleted).
[[nodiscard]] int close(int unit, std::string_view status = "KEEP");

struct Inquiry {
    bool exist = false;
    bool opened = false;
    int number = -1;         ///< unit connected to the file, -1 when none
    std::string name{};      ///< file name as given at OPEN
    std::string access{};    ///< SEQUENTIAL DIRECT, or UNDEFINED
    std::string form{};      ///< FORMATTED UNFORMATTED, or UNDEFINED
    long recl = 0;
    long nextrec = 0;        ///< direct access: the record after the last one read or written
};
[[nodiscard]] int inquire(int unit, Inquiry& out);
[[nodiscard]] int inquire(std::string_view file, Inquiry& out);

[[nodiscard]] int backspace(int unit);
[[nodiscard]] int rewind(int unit);
[[nodiscard]] int endfile(int unit);
[[nodiscard]] int flush(int unit);
/// Flushes every unit open for writing (the units stay open and positioned
/// as they are), so that a reader of their files, or what is left after the
/// process is killed, sees all that was written so far.  0, or the status of
/// the first unit whose flush failed.
[[nodiscard]] int flush_all();
/// Marks the file connected to UNIT as holding nothing but its head
/// (os::mark_head), once what the unit wrote is flushed: its writer calls
/// this right after the head that every file of its kind begins with (a
/// report's page head and banner), so that the file, as long as it holds
/// that and no more, counts as empty where a new file takes its place
/// (os::create_replacing).  Only a file that was empty when the unit was
/// connected to it is marked: it holds what the unit wrote and nothing
/// older.  Whether it was marked.
bool mark_head(int unit);
/// Read unformatted records of the unit in the other byte order (true) or the
/// machine's own (false); for callers that detect the order of a file.
[[nodiscard]] int set_swap(int unit, bool swap);
/// The runtime's exit: every unit is flushed and closed (scratch files go).
/// Also run automatically at process exit.
void close_all();

/// Write failures.  Output is buffered, so a write that the file does not
/// take (a full disk, a file-size limit, an I/O error) may show only at a
/// later statement, a flush or the close.  The runtime keeps the system's
/// error number (errno) of the first such failure of each connection: the
/// close of a unit whose writes (or whose close itself) failed returns
/// err::WRITE_ERROR, and the failure is entered once in a list that the
/// program takes at the points where it reports them.  The standard streams
/// and files deleted at their close are not entered.
struct WriteFailure {
    int unit = 0;
    std::string name{};  ///< the file's name as opened ("" for a scratch file)
    int oserr = 0;       ///< errno of the failed write, flush or close
};
/// The errno of the first failed write of the file connected to UNIT; 0 when
/// none failed or no file is connected.
[[nodiscard]] int write_failure(int unit);
/// The failures entered since the last call, in the order they were met;
/// the list is emptied.
std::vector<WriteFailure> take_write_failures();

// ---------------------------------------------------------------- held output
/// Output held back until its writer knows whether it counts: a computation
/// that may be tried again another way writes its messages to unit(), and
/// its caller passes them on to the real unit (record by record, as they
/// were written) or drops them.  The records wait in a scratch file on a
/// unit of its own (the first free one from 900 on).  When the hold ends
/// the file is emptied and kept open for the next hold (a hold is taken on
/// every call of the line statics by distance, and making a scratch file
/// costs far more than emptying one); one that cannot be emptied is closed.
/// Where no scratch file can be made (no free unit, no room), unit() is the
/// unit given and the output goes there at once.
class HeldUnit {
public:
    explicit HeldUnit(int unit);
    ~HeldUnit();
    HeldUnit(const HeldUnit&) = delete;
    HeldUnit& operator=(const HeldUnit&) = delete;
    /// The unit to write to.
    [[nodiscard]] int unit() const { return unit_; }
    /// Writes the records held so far to the unit given at the start and
    /// holds none any more.
    void pass_on();
    /// Forgets the records held so far.
    void drop();

private:
    int to_ = 6;
    int unit_ = 6;
    bool held_ = false;
};

// ---------------------------------------------------------------- transfers (type-erased core)
int write_items(const Ctl& c, std::string_view fmt, std::span<const Item> items);
[[nodiscard]] int read_items(const Ctl& c, std::string_view fmt, std::span<const Item> items);
int write_str_items(std::span<std::string> records, std::string_view fmt, std::span<const Item> items);
[[nodiscard]] int read_str_items(std::span<const std::string> records, std::string_view fmt, std::span<const Item> items);
/// One whole record of a formatted sequential unit, without its line end.
[[nodiscard]] int read_record(int unit, std::string& line);
/// Waits until a read of the formatted sequential UNIT would not wait (a
/// record or part of one is buffered, or its file has data, has ended or
/// failed) or until the descriptor OTHER has data to read, whichever comes
/// first: 1 for the unit, 2 for OTHER, 3 when OTHER can no longer be waited
/// on (closed by its peer, or not a descriptor).  A unit that is not connected, or
/// whose file cannot be waited on, gives 1 at once (the read then does what
/// it does); so does OTHER < 0 after waiting for the unit alone.
[[nodiscard]] int wait_for_input(int unit, int other);
/// Records of a write without a unit, joined by '\n'; errors give asterisks
/// as the runtime's output does, never a failure.
void format_items(std::string& out, std::string_view fmt, std::span<const Item> items);

// ---------------------------------------------------------------- transfers (typed front ends)
/// Formatted ("(...)") or list-directed ("*") write of one or more records.
template <class... A> int write(const Ctl& c, std::string_view fmt, const A&... a) {
    List l; (l.add_out(a), ...);
    return write_items(c, fmt, l.items());
}
template <class... A> int write(int unit, std::string_view fmt, const A&... a) {
    return write(Ctl{.unit = unit}, fmt, a...);
}
/// Formatted ("(...)") or list-directed ("*") read.
template <class... A> [[nodiscard]] int read(const Ctl& c, std::string_view fmt, A&&... a) {
    List l; (l.add_in(a), ...);
    return read_items(c, fmt, l.items());
}
template <class... A> [[nodiscard]] int read(int unit, std::string_view fmt, A&&... a) {
    return read(Ctl{.unit = unit}, fmt, std::forward<A>(a)...);
}
/// Unformatted sequential write / read of one record.
template <class... A> int write_unf(int unit, const A&... a) { return write(Ctl{.unit = unit}, "", a...); }
template <class... A> [[nodiscard]] int read_unf(int unit, A&&... a) { return read(Ctl{.unit = unit}, "", std::forward<A>(a)...); }
/// Direct-access write / read of record REC; fmt "" for an unformatted unit.
template <class... A> int write_rec(int unit, long rec, std::string_view fmt, const A&... a) {
    return write(Ctl{.unit = unit, .rec = rec}, fmt, a...);
}
template <class... A> [[nodiscard]] int read_rec(int unit, long rec, std::string_view fmt, A&&... a) {
    return read(Ctl{.unit = unit, .rec = rec}, fmt, std::forward<A>(a)...);
}

/// Internal write into one character variable (its size() is the record
/// length) or into an array of them (one record each).
template <class... A> int write_str(std::string& rec, std::string_view fmt, const A&... a) {
    List l; (l.add_out(a), ...);
    return write_str_items(std::span<std::string>(&rec, 1), fmt, l.items());
}
template <std::size_t N, class... A> int write_str(Text<N>& rec, std::string_view fmt, const A&... a) {
    std::string s(N, ' ');
    const int ios = write_str(s, fmt, a...);
    rec = s;
    return ios;
}
template <class... A> int write_str(std::span<std::string> recs, std::string_view fmt, const A&... a) {
    List l; (l.add_out(a), ...);
    return write_str_items(recs, fmt, l.items());
}
/// Internal read from one text or from an array of texts.
template <class... A> [[nodiscard]] int read_str(std::string_view rec, std::string_view fmt, A&&... a) {
    List l; (l.add_in(a), ...);
    const std::string s(rec);
    return read_str_items(std::span<const std::string>(&s, 1), fmt, l.items());
}
template <class... A> [[nodiscard]] int read_str(std::span<const std::string> recs, std::string_view fmt, A&&... a) {
    List l; (l.add_in(a), ...);
    return read_str_items(recs, fmt, l.items());
}

/// The records a formatted or list-directed write would produce, joined by
/// '\n' (no final line end).  For building texts: every number this program
/// prints goes through the runtime's editing.
template <class... A> std::string format(std::string_view fmt, const A&... a) {
    List l; (l.add_out(a), ...);
    std::string out;
    format_items(out, fmt, l.items());
    return out;
}
}  // namespace plat::fio
