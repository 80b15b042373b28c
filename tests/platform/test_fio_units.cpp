// Units of the I/O runtime: OPEN/CLOSE statuses, direct access, unformatted
// records and their byte order, INQUIRE, file positioning (BACKSPACE,
// REWIND, ENDFILE, truncation on write, APPEND), non-advancing transfers,
// end-of-file and end-of-record conditions, standard and default units,
// internal files, and the statuses of bad units and bad formats.  The
// expected results are those of Fortran's file semantics.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fio.hpp"
#include "test_fio_support.hpp"

using namespace plat;
using fio_test::exists;
using fio_test::read_file;
using fio_test::write_file;

namespace {

/// Each test starts and ends with every unit closed.
class FioUnits : public ::testing::Test {
protected:
    // Units are closed before the directory is emptied, so a unit left connected cannot write into
    // it afterwards. scratch_dir names the directory after the suite and the test, which keeps the
    // files of two tests apart even when they use the same name.
    void SetUp() override {
        fio::close_all();
        dir_ = fio_test::scratch_dir();
    }
    void TearDown() override { fio::close_all(); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    /// Reads one record of a formatted unit as text (trailing blanks cut).
    static int line(int unit, std::string& text) {
        // The length of the item sets the width of "(A)": 80 blanks make it take up to 80 columns
        // of the record, while an empty string would take the whole field, blanks included. A
        // longer record would be cut at column 80.
        text.assign(80, ' ');
        const int ios = fio::read(unit, "(A)", text);
        // For a record of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased and the result is empty.
        text.erase(text.find_last_not_of(' ') + 1);
        return ios;
    }

    // Set by SetUp. UnitWithoutOpenUsesTheDefaultFile calls path() while this directory is also
    // the working directory, so TEST_SCRATCH_DIR has to be an absolute path.
    std::string dir_;
};

// Builds the string byte by byte because the data holds zero bytes, at which a string made from a
// plain literal would end.
std::string bytes_of(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}
// The bytes of v as they lie in memory. The deduced type sets the length, so raw(1) gives four
// bytes and raw(2.5) eight; an expected value must therefore be written with exactly the type that
// was transferred.
template <class T> std::string raw(T v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }
// Reverses all the bytes of one scalar: 0x01020304, stored as 04 03 02 01 on a little-endian
// machine, becomes 01 02 03 04. Two values joined first and then reversed would also change
// places, so each value is swapped on its own.
template <class T> std::string raw_swapped(T v) {
    std::string s = raw(v);
    return std::string(s.rbegin(), s.rend());
}
// The value passes through unchanged; what matters is the parameter type. It turns a plain int
// such as 16 into a 32-bit unsigned number, so raw() of the result is a four-byte record marker.
std::uint32_t native_marker(std::uint32_t n) { return n; }

// ---------------------------------------------------------------- OPEN and CLOSE

TEST_F(FioUnits, OpenStatusesFollowFortranRules) {
    struct Case {
        const char* status;
        bool exists_before;
        int ios;
        bool exists_after;     // right after the OPEN
        // A null pointer means that the file must not exist at the end, which differs from "", an
        // existing file of no bytes.
        const char* content;   // of the file after OPEN and CLOSE
    };
    // A refused OPEN must leave the file as it was: NEW on an existing file and the unknown
    // keyword FRESH both still find "old\n". OLD and UNKNOWN keep the content too, as OPEN alone
    // truncates nothing; REPLACE is the one that empties it. The lower-case row shows that the
    // case of a keyword does not matter.
    const Case cases[] = {
        {"OLD", false, fio::err::FILE_NOT_FOUND, false, nullptr},
        {"OLD", true, 0, true, "old\n"},
        {"NEW", true, fio::err::FILE_EXISTS, true, "old\n"},
        {"NEW", false, 0, true, ""},
        {"UNKNOWN", false, 0, true, ""},
        {"UNKNOWN", true, 0, true, "old\n"},
        {"unknown", true, 0, true, "old\n"},
        {"REPLACE", true, 0, true, ""},
        {"REPLACE", false, 0, true, ""},
        {"FRESH", true, fio::err::OPEN_KEYWORD, true, "old\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.exists_before ? " on an existing file" : " on a missing file"));
        // A name of its own for each case (f0.txt, f1.txt and so on), so that the cases on a
        // missing file do not find one left by an earlier case.
        const std::string p = path("f" + std::to_string(n++) + ".txt");
        if (c.exists_before) write_file(p, "old\n");
        EXPECT_EQ(fio::open({.unit = 20, .file = p, .status = c.status}), c.ios);
        EXPECT_EQ(exists(p), c.exists_after);
        fio::Inquiry q;
        // INQUIRE of the unit succeeds after a failed OPEN as well and then reports it as not
        // connected. The CLOSE below likewise gives 0 for such a unit, so the accepted and the
        // refused cases run through the same lines.
        ASSERT_EQ(fio::inquire(20, q), 0);
        EXPECT_EQ(q.opened, c.ios == 0);
        EXPECT_EQ(fio::close(20), 0);
        if (c.content != nullptr) EXPECT_EQ(read_file(p), c.content);
        else EXPECT_FALSE(exists(p));
    }
}

TEST_F(FioUnits, ScratchFileIsNeverInTheDirectoryAndGoesAtClose) {
    const char* old_tmp = std::getenv("TMPDIR");
    // The value is copied because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string keep = old_tmp != nullptr ? old_tmp : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);
    ASSERT_EQ(fio::open({.unit = 21, .status = "SCRATCH"}), 0);
    ASSERT_EQ(fio::write(21, "(I4)", 1234), 0);
    ASSERT_EQ(fio::write(21, "(A)", "second"), 0);
    ASSERT_EQ(fio::rewind(21), 0);
    int v = 0;
    std::string s;
    ASSERT_EQ(fio::read(21, "(I4)", v), 0);
    EXPECT_EQ(v, 1234);
    ASSERT_EQ(line(21, s), 0);
    EXPECT_EQ(s, "second");
    // TMPDIR points at this directory, so a scratch file with a visible name would show up here.
    // The directory must be empty while the unit is still connected, not just after CLOSE.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    // KEEP is accepted on a scratch unit but keeps nothing: the status is 0 and the directory
    // stays empty.
    EXPECT_EQ(fio::close(21, "KEEP"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    // A TMPDIR that was not set is removed again rather than set to an empty text, since later
    // code could tell the two apart.
    if (old_tmp != nullptr) ::setenv("TMPDIR", keep.c_str(), 1);
    else ::unsetenv("TMPDIR");
    // A scratch file has no name.
    EXPECT_EQ(fio::open({.unit = 21, .file = path("named"), .status = "SCRATCH"}), fio::err::OPEN_INCONSISTENT);
}

TEST_F(FioUnits, CloseKeepsOrDeletes) {
    struct Case {
        const char* status;
        int ios;
        bool kept;
    };
    // An empty status acts like KEEP for a named file, and lower case is accepted. PURGE is
    // refused with a status, and the file must survive the refusal.
    const Case cases[] = {{"KEEP", 0, true}, {"", 0, true}, {"DELETE", 0, false}, {"delete", 0, false},
                          {"PURGE", fio::err::OPEN_KEYWORD, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string p = path("c.txt");
        // REPLACE gives each case an empty file under the one name, whether the case before kept
        // the file or deleted it.
        ASSERT_EQ(fio::open({.unit = 22, .file = p, .status = "REPLACE"}), 0);
        ASSERT_EQ(fio::write(22, "(A)", "data"), 0);
        EXPECT_EQ(fio::close(22, c.status), c.ios);
        EXPECT_EQ(exists(p), c.kept);
        (void)fio::close(22);
        // The content is compared after the second CLOSE because the refused PURGE may leave the
        // unit connected with its record not yet in the file. For the other cases that second
        // CLOSE meets an unconnected unit and does nothing.
        if (c.kept) {
            EXPECT_EQ(read_file(p), "data\n");
        }
    }
    EXPECT_EQ(fio::close(23), 0);  // a unit not connected
}

TEST_F(FioUnits, FileConnectedToTwoUnitsIsRefusedAndReopenKeepsTheConnection) {
    const std::string p = path("dup.txt");
    ASSERT_EQ(fio::open({.unit = 30, .file = p, .status = "REPLACE"}), 0);
    ASSERT_EQ(fio::write(30, "(A)", "one"), 0);
    EXPECT_EQ(fio::open({.unit = 31, .file = p}), fio::err::DUPLICATE_FILE);
    // The same file on the same unit again: the connection and its position stay.
    EXPECT_EQ(fio::open({.unit = 30, .file = p, .blank = "ZERO"}), 0);
    // This write shows that the position survived the second OPEN. Had the unit gone back to the
    // start, the write would have truncated the file there and left "two" alone.
    ASSERT_EQ(fio::write(30, "(A)", "two"), 0);
    ASSERT_EQ(fio::close(30), 0);
    EXPECT_EQ(read_file(p), "one\ntwo\n");
}

TEST_F(FioUnits, BackslashInNameIsASlashAndTheNameIsKeptAsGiven) {
    // OPEN does not make missing directories, so the subdirectory has to exist before the file in
    // it is created with NEW.
    std::filesystem::create_directories(path("sub"));
    const std::string given = dir_ + "\\sub\\b.txt";
    ASSERT_EQ(fio::open({.unit = 24, .file = given, .status = "NEW"}), 0);
    ASSERT_EQ(fio::write(24, "(A)", "in sub"), 0);
    fio::Inquiry q;
    ASSERT_EQ(fio::inquire(24, q), 0);
    EXPECT_EQ(q.name, given);
    // Asking with slashes finds the unit opened with backslashes: files are matched after the name
    // has been translated, while the name reported for the unit keeps the spelling given to OPEN.
    ASSERT_EQ(fio::inquire(path("sub/b.txt"), q), 0);
    EXPECT_TRUE(q.exist);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.number, 24);
    ASSERT_EQ(fio::close(24), 0);
    EXPECT_EQ(read_file(path("sub/b.txt")), "in sub\n");
}

// ---------------------------------------------------------------- INQUIRE

TEST_F(FioUnits, InquireByUnitAndByFile) {
    const std::string seq = path("seq.txt"), dir = path("dir.bin"), missing = path("missing.txt");
    write_file(seq, "x\n");
    ASSERT_EQ(fio::open({.unit = 40, .file = seq, .status = "OLD"}), 0);
    ASSERT_EQ(fio::open({.unit = 41, .file = dir, .status = "NEW", .access = "DIRECT", .recl = 16}), 0);
    // The record holds 8 + 4 = 12 of its 16 bytes. Writing record 2 moves the next record number
    // to 3, which the cases for unit 41 expect.
    ASSERT_EQ(fio::write_rec(41, 2, "", 1.5, 7), 0);

    struct Case {
        std::function<int(fio::Inquiry&)> ask;
        bool exist, opened;
        // The unit connected to the file, or -1 when there is none.
        int number;
        std::string name, access, form;
        long recl, nextrec;
    };
    // A unit number that could be used exists even when nothing is connected to it (42), while a
    // negative one does not (-3); both queries still return 0. Trailing blanks of a file name are
    // ignored and are absent from the name reported. Direct access without a FORM is unformatted,
    // and a sequential unit reports 0 for both the record length and the next record.
    const Case cases[] = {
        {[](fio::Inquiry& q) { return fio::inquire(40, q); }, true, true, 40, seq, "SEQUENTIAL", "FORMATTED", 0, 0},
        {[&](fio::Inquiry& q) { return fio::inquire(seq, q); }, true, true, 40, seq, "SEQUENTIAL", "FORMATTED", 0,
         0},
        {[](fio::Inquiry& q) { return fio::inquire(41, q); }, true, true, 41, dir, "DIRECT", "UNFORMATTED", 16, 3},
        {[&](fio::Inquiry& q) { return fio::inquire(dir + "   ", q); }, true, true, 41, dir, "DIRECT",
         "UNFORMATTED", 16, 3},
        {[](fio::Inquiry& q) { return fio::inquire(42, q); }, true, false, -1, "", "UNDEFINED", "UNDEFINED", 0, 0},
        {[&](fio::Inquiry& q) { return fio::inquire(missing, q); }, false, false, -1, missing, "UNDEFINED",
         "UNDEFINED", 0, 0},
        {[](fio::Inquiry& q) { return fio::inquire(-3, q); }, false, false, -1, "", "UNDEFINED", "UNDEFINED", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n++));
        fio::Inquiry q;
        // Preset to a number that no case expects, so a query that left the field alone would be
        // noticed in the cases that want -1.
        q.number = 99;
        ASSERT_EQ(c.ask(q), 0);
        EXPECT_EQ(q.exist, c.exist);
        EXPECT_EQ(q.opened, c.opened);
        EXPECT_EQ(q.number, c.number);
        EXPECT_EQ(q.name, c.name);
        EXPECT_EQ(q.access, c.access);
        EXPECT_EQ(q.form, c.form);
        EXPECT_EQ(q.recl, c.recl);
        EXPECT_EQ(q.nextrec, c.nextrec);
    }
    // After CLOSE the file still exists but is no longer connected.
    ASSERT_EQ(fio::close(40), 0);
    fio::Inquiry q;
    ASSERT_EQ(fio::inquire(seq, q), 0);
    EXPECT_TRUE(q.exist);
    EXPECT_FALSE(q.opened);
    EXPECT_EQ(q.number, -1);
}

// ---------------------------------------------------------------- direct access

TEST_F(FioUnits, DirectAccessUnformattedRecords) {
    const std::string p = path("d.bin");
    // Twelve bytes are exactly one int and one double, 4 + 8, so the records below show a full
    // record, a short one and one that is too long.
    ASSERT_EQ(fio::open({.unit = 50, .file = p, .status = "REPLACE", .access = "DIRECT", .recl = 12}), 0);
    // Record 3 first: the file holds three records, the first two never written.
    ASSERT_EQ(fio::write_rec(50, 3, "", 3, 3.5), 0);
    // Written data may still be in the unit's buffer; the flush brings it to the file before the
    // size is read from the file system. Writing record 3 alone gives 3 * 12 = 36 bytes.
    ASSERT_EQ(fio::flush(50), 0);
    EXPECT_EQ(std::filesystem::file_size(p), 36u);
    fio::Inquiry q;
    ASSERT_EQ(fio::inquire(50, q), 0);
    EXPECT_EQ(q.nextrec, 4);
    ASSERT_EQ(fio::write_rec(50, 1, "", 1), 0);  // a short record is padded with zero bytes
    int i = 0;
    double d = 0;
    ASSERT_EQ(fio::read_rec(50, 3, "", i, d), 0);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(d, 3.5);
    // The next record follows the last one transferred, not the last one written: record 1 was
    // written and then record 3 read, so it is 4 again.
    ASSERT_EQ(fio::inquire(50, q), 0);
    EXPECT_EQ(q.nextrec, 4);
    // Preset to 9 so that the zero in d must come from the padding of record 1, of which just the
    // first four bytes were written.
    i = 9;
    d = 9;
    ASSERT_EQ(fio::read_rec(50, 1, "", i, d), 0);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(d, 0.0);
    ASSERT_EQ(fio::read_rec(50, 2, "", i), 0);  // never written, inside the file: zero bytes
    EXPECT_EQ(i, 0);
    // The file ends after record 3, so record 4, just past the end, and record 1000, far beyond
    // it, give the same status. A number below 1 gets a different one, as it can be no record in
    // any file.
    EXPECT_EQ(fio::read_rec(50, 4, "", i), fio::err::NONEXISTENT_RECORD);
    EXPECT_EQ(fio::read_rec(50, 1000, "", i), fio::err::NONEXISTENT_RECORD);
    EXPECT_EQ(fio::read_rec(50, -1, "", i), fio::err::RECORD_OUT_OF_RANGE);
    EXPECT_EQ(fio::write_rec(50, 2, "", 1.0, 2.0), fio::err::RECORD_OVERFLOW);  // 16 bytes > RECL
    // Three items need 4 + 8 + 8 = 20 bytes, and the record has 12.
    EXPECT_EQ(fio::read_rec(50, 3, "", i, d, d), fio::err::TOO_MUCH_DATA);
    EXPECT_EQ(fio::read_unf(50, i), fio::err::MIXED_ACCESS);  // sequential transfer on a direct unit
    // An empty format asks for an unformatted transfer. A real format on this unit is refused even
    // though the access is direct and the record exists.
    EXPECT_EQ(fio::read_rec(50, 3, "(I5)", i), fio::err::MIXED_ACCESS);
    ASSERT_EQ(fio::close(50), 0);
    const std::string bytes = read_file(p);
    // Record 2, bytes 12 to 23, is left out of the comparison, as the refused write above was
    // aimed at it. The second substr runs to the end of the file, so it also shows that nothing
    // follows record 3.
    EXPECT_EQ(bytes.substr(0, 12), raw(1) + std::string(8, '\0'));
    EXPECT_EQ(bytes.substr(24), raw(3) + raw(3.5));
    // Direct access needs an OPEN; a direct unit needs a record length.
    EXPECT_EQ(fio::write_rec(51, 1, "", 1), fio::err::OPEN_REQUIRED);
    EXPECT_EQ(fio::open({.unit = 51, .file = path("e.bin"), .access = "DIRECT"}), fio::err::OPEN_INCONSISTENT);
}

TEST_F(FioUnits, DirectAccessFormattedRecords) {
    const std::string p = path("d.txt");
    ASSERT_EQ(fio::open({.unit = 52, .file = p, .status = "REPLACE", .access = "DIRECT", .form = "FORMATTED",
                         .recl = 10}),
              0);
    // "   42ab" fills seven of the ten columns; the rest of a formatted record is padded with
    // blanks, where an unformatted one gets zero bytes.
    ASSERT_EQ(fio::write_rec(52, 2, "(I5,A)", 42, "ab"), 0);
    ASSERT_EQ(fio::write_rec(52, 4, "(I3/I3)", 7, 8), 0);  // "/" goes on to record 5
    fio::Inquiry q;
    ASSERT_EQ(fio::inquire(52, q), 0);
    // The slash made one statement write records 4 and 5, so the next record is 6 and not 5.
    EXPECT_EQ(q.nextrec, 6);
    EXPECT_EQ(fio::write_rec(52, 1, "(A)", std::string(11, 'x')), fio::err::RECORD_OVERFLOW);
    int i = 0, j = 0;
    std::string s(2, ' ');
    ASSERT_EQ(fio::read_rec(52, 2, "(I5,A2)", i, s), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(s, "ab");
    ASSERT_EQ(fio::read_rec(52, 4, "(I3/I3)", i, j), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(j, 8);
    EXPECT_EQ(fio::read_rec(52, 6, "(I3)", i), fio::err::NONEXISTENT_RECORD);
    // Record 5 exists, but the slash moves on to record 6, which does not. The status belongs to
    // the whole statement, even when its first item could be read.
    EXPECT_EQ(fio::read_rec(52, 5, "(I3/I3)", i, j), fio::err::NONEXISTENT_RECORD);
    ASSERT_EQ(fio::close(52), 0);
    const std::string text = read_file(p);
    // Five records of ten characters and nothing else: a formatted direct file has no line ends.
    // Record n starts at offset (n - 1) * 10, so record 2 is at 10 and records 4 and 5 are at 30
    // and 40.
    ASSERT_EQ(text.size(), 50u);
    EXPECT_EQ(text.substr(10, 10), "   42ab   ");
    EXPECT_EQ(text.substr(30, 20), "  7         8       ");
}

// ---------------------------------------------------------------- unformatted sequential

TEST_F(FioUnits, UnformattedRecordsHaveLengthMarkers) {
    const std::string p = path("u.bin");
    ASSERT_EQ(fio::open({.unit = 60, .file = p, .status = "REPLACE", .form = "UNFORMATTED"}), 0);
    // The record has 4 + 8 + 4 = 16 bytes: a bool is written as a four-byte integer, 1 for true,
    // and not as the single byte it takes in memory.
    ASSERT_EQ(fio::write_unf(60, 7, 2.5, true), 0);
    ASSERT_EQ(fio::write_unf(60, std::string("abc")), 0);
    ASSERT_EQ(fio::write_unf(60), 0);  // an empty record
    ASSERT_EQ(fio::write_unf(60, std::vector<float>{1.0f, -2.0f}), 0);
    ASSERT_EQ(fio::close(60), 0);
    // Each record stands between two copies of its length in bytes, markers not counted. The empty
    // record is two zero markers in a row, and the vector is just its two floats, 8 bytes, with no
    // element count of its own.
    const std::string want = raw(native_marker(16)) + raw(7) + raw(2.5) + raw(std::int32_t{1}) +
                             raw(native_marker(16)) + raw(native_marker(3)) + "abc" + raw(native_marker(3)) +
                             raw(native_marker(0)) + raw(native_marker(0)) + raw(native_marker(8)) + raw(1.0f) +
                             raw(-2.0f) + raw(native_marker(8));
    EXPECT_EQ(read_file(p), want);

    ASSERT_EQ(fio::open({.unit = 60, .file = p, .status = "OLD", .form = "UNFORMATTED"}), 0);
    int i = 0;
    double d = 0;
    bool l = false;
    // An item's size decides how many bytes it takes from the record, so the text and the vector
    // need their lengths before the read.
    std::string s(3, ' ');
    std::vector<float> v(2);
    ASSERT_EQ(fio::read_unf(60, i, d, l), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(l);
    ASSERT_EQ(fio::read_unf(60, s), 0);
    EXPECT_EQ(s, "abc");
    ASSERT_EQ(fio::read_unf(60), 0);
    ASSERT_EQ(fio::read_unf(60, v), 0);
    EXPECT_EQ(v, (std::vector<float>{1.0f, -2.0f}));
    EXPECT_EQ(fio::read_unf(60, i), fio::IOS_END);
    // BACKSPACE over unformatted records: after the end, then record by record.
    ASSERT_EQ(fio::backspace(60), 0);
    // Four steps back in all: the first returns from behind the end of file to just before it, the
    // others pass over the floats, the empty record and "abc". The next read therefore gives
    // "abc".
    ASSERT_EQ(fio::backspace(60), 0);
    ASSERT_EQ(fio::backspace(60), 0);
    ASSERT_EQ(fio::backspace(60), 0);
    // Blanked first, since the text still holds "abc" from the earlier read and would hide a read
    // that stored nothing.
    s = "   ";
    ASSERT_EQ(fio::read_unf(60, s), 0);
    EXPECT_EQ(s, "abc");
    // Fewer items than the record: the rest is skipped; more: an error.
    ASSERT_EQ(fio::rewind(60), 0);
    i = 0;
    // Takes 4 of the 16 bytes. The read after it must start at the next record, "abc", where an
    // item of four characters asks for more than the three bytes there.
    ASSERT_EQ(fio::read_unf(60, i), 0);
    EXPECT_EQ(i, 7);
    std::string big(4, ' ');
    EXPECT_EQ(fio::read_unf(60, big), fio::err::TOO_MUCH_DATA);
    // Formatted transfers on an unformatted unit are refused.
    EXPECT_EQ(fio::read(60, "(I5)", i), fio::err::MIXED_ACCESS);
    EXPECT_EQ(fio::write(60, "*", i), fio::err::MIXED_ACCESS);
    ASSERT_EQ(fio::close(60), 0);
}

TEST_F(FioUnits, UnformattedFileOfTheOtherByteOrder) {
    // Written by a machine of the other byte order: markers and values reversed.
    const std::string p = path("swapped.bin");
    // Each number is reversed by itself and the order of the items stays. The two records hold 4 +
    // 8 = 12 and 4 bytes, and with their markers the file has 20 + 12 = 32 bytes.
    write_file(p, raw_swapped(std::uint32_t{12}) + raw_swapped(std::int32_t{0x01020304}) + raw_swapped(-1.25) +
                      raw_swapped(std::uint32_t{12}) + raw_swapped(std::uint32_t{4}) + raw_swapped(3.5f) +
                      raw_swapped(std::uint32_t{4}));
    // The explicit keyword has to name the order this machine does not have, so it is chosen at
    // compile time; naming the machine's own order would swap nothing.
    const char* other = std::endian::native == std::endian::little ? "BIG_ENDIAN" : "LITTLE_ENDIAN";
    struct Case {
        const char* what;
        std::function<int()> open;
    };
    const Case cases[] = {
        {"CONVERT=SWAP", [&] { return fio::open({.unit = 61, .file = p, .form = "UNFORMATTED", .convert = "SWAP"}); }},
        {"CONVERT of the other order",
         [&] { return fio::open({.unit = 61, .file = p, .form = "UNFORMATTED", .convert = other}); }},
        {"set_swap after OPEN",
         [&] {
             const int ios = fio::open({.unit = 61, .file = p, .form = "UNFORMATTED"});
             // The swap is switched on before the first transfer, because the first marker must
             // already be read in the file's order.
             return ios != 0 ? ios : fio::set_swap(61, true);
         }},
        {"OPEN again with CONVERT",
         [&] {
             const int ios = fio::open({.unit = 61, .file = p, .form = "UNFORMATTED"});
             // The second OPEN names the same file on the same unit, so the connection stays and
             // just the byte order changes.
             return ios != 0 ? ios : fio::open({.unit = 61, .file = p, .form = "UNFORMATTED", .convert = "SWAP"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.open(), 0);
        int i = 0;
        double d = 0;
        float f = 0;
        ASSERT_EQ(fio::read_unf(61, i, d), 0);
        EXPECT_EQ(i, 0x01020304);
        EXPECT_EQ(d, -1.25);
        ASSERT_EQ(fio::read_unf(61, f), 0);
        EXPECT_EQ(f, 3.5f);
        ASSERT_EQ(fio::backspace(61), 0);
        // BACKSPACE reads lengths from the markers too, so these two steps to the start of the
        // file work only if the swap applies to them as well as to the data.
        ASSERT_EQ(fio::backspace(61), 0);
        ASSERT_EQ(fio::read_unf(61, i), 0);
        EXPECT_EQ(i, 0x01020304);
        // Closing ends the swap of this connection, so each way of asking for it starts from a
        // fresh unit and cannot profit from the one before.
        ASSERT_EQ(fio::close(61), 0);
    }
    // Read in the machine's order the markers do not fit the file.
    ASSERT_EQ(fio::open({.unit = 61, .file = p, .form = "UNFORMATTED"}), 0);
    int i = 0;
    // Read in the wrong order the marker 12 becomes 0x0C000000, that is 201326592 bytes, in a file
    // of 32.
    EXPECT_EQ(fio::read_unf(61, i), fio::err::BAD_UNFORMATTED);
    ASSERT_EQ(fio::close(61), 0);
    // Writing with CONVERT gives the other order's bytes.
    const std::string q = path("written.bin");
    ASSERT_EQ(fio::open({.unit = 62, .file = q, .status = "NEW", .form = "UNFORMATTED", .convert = "SWAP"}), 0);
    ASSERT_EQ(fio::write_unf(62, 0x01020304, -1.25), 0);
    ASSERT_EQ(fio::write_unf(62, 3.5f), 0);
    ASSERT_EQ(fio::close(62), 0);
    // Comparing whole files checks the markers and the values at once, against bytes that were
    // built without the runtime.
    EXPECT_EQ(read_file(q), read_file(p));
}

TEST_F(FioUnits, BrokenUnformattedFilesGiveAStatus) {
    // Each file is damaged in one place: a marker of two bytes instead of four, a length of 100
    // with far fewer bytes behind it, 4 in front and 5 behind, no marker behind, and a length
    // close to the 32-bit limit, which would be -16 if taken as signed.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"short marker", bytes_of({4, 0})},
        {"length past the end", raw(native_marker(100)) + "abcd" + raw(native_marker(100))},
        {"tail marker differs", raw(native_marker(4)) + "abcd" + raw(native_marker(5))},
        {"no tail marker", raw(native_marker(4)) + "abcd"},
        {"huge length", raw(native_marker(0xFFFFFFF0u)) + "abcd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = path("broken.bin");
        write_file(p, c.bytes);
        ASSERT_EQ(fio::open({.unit = 63, .file = p, .status = "OLD", .form = "UNFORMATTED"}), 0);
        int i = 0;
        // In the two cases with a wrong or missing tail marker the four data bytes are all there,
        // so the status shows that the tail is checked before the read counts as good. A file that
        // breaks off inside a record is reported as damaged, not as the end of the file.
        EXPECT_EQ(fio::read_unf(63, i), fio::err::BAD_UNFORMATTED);
        ASSERT_EQ(fio::close(63), 0);
    }
}

// ---------------------------------------------------------------- positioning

TEST_F(FioUnits, BackspaceRewindEndfileAndTruncation) {
    // The helpers build the steps of the table: each returns a function of the unit, so that a
    // case reads as a list of actions. A failed ASSERT inside a step leaves that step alone, and
    // the later steps of the case still run.
    auto rd = [](const char* want) {
        return [want](int unit) {
            std::string s(8, ' ');
            ASSERT_EQ(fio::read(unit, "(A)", s), 0);
            s.erase(s.find_last_not_of(' ') + 1);
            EXPECT_EQ(s, want);
        };
    };
    auto rd_end = [](int unit) {
        std::string s(8, ' ');
        EXPECT_EQ(fio::read(unit, "(A)", s), fio::IOS_END);
    };
    auto wr = [](const char* t) { return [t](int unit) { ASSERT_EQ(fio::write(unit, "(A)", t), 0); }; };
    // Any status but 0 will do, because formatted and list-directed reads report a bad number with
    // different codes. What counts is where the failure leaves the unit: behind the record, so
    // that one BACKSPACE returns to it.
    auto bad_number = [](const char* fmt) {
        return [fmt](int unit) {
            int v = 0;
            EXPECT_NE(fio::read(unit, fmt, v), 0);
        };
    };
    auto bs = [](int unit) { ASSERT_EQ(fio::backspace(unit), 0); };
    auto rw = [](int unit) { ASSERT_EQ(fio::rewind(unit), 0); };
    auto ef = [](int unit) { ASSERT_EQ(fio::endfile(unit), 0); };
    using Step = std::function<void(int)>;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // The whole file after CLOSE, which shows what a write or ENDFILE cut off.
        const char* file_after;
    };
    // The end of file counts as a record of its own. After a read has hit it, one BACKSPACE stands
    // before the end and a second before the last record; hitting it twice moves no further. A
    // write drops everything behind it: after r1, writing a and b, going back once and writing c
    // leaves r1, a, c.
    const Case cases[] = {
        {"read, backspace, read again", {rd("r1"), rd("r2"), bs, rd("r2"), rd("r3"), rd_end}, "r1\nr2\nr3\n"},
        {"backspace at the start stays there", {bs, rd("r1")}, "r1\nr2\nr3\n"},
        {"rewind", {rd("r1"), rd("r2"), rw, rd("r1")}, "r1\nr2\nr3\n"},
        {"write after a read truncates there", {rd("r1"), wr("X"), rd_end}, "r1\nX\n"},
        {"write after rewind truncates", {rd("r1"), rd("r2"), rw, wr("Y")}, "Y\n"},
        {"write at once after OPEN truncates", {wr("Z")}, "Z\n"},
        {"write after backspace replaces the record", {rd("r1"), rd("r2"), bs, wr("W"), rw, rd("r1"), rd("W"), rd_end},
         "r1\nW\n"},
        {"endfile after a read", {rd("r1"), ef, rd_end, rw, rd("r1"), rd_end}, "r1\n"},
        {"end of file, then backspace: before the end again",
         {rd("r1"), rd("r2"), rd("r3"), rd_end, rd_end, bs, rd_end}, "r1\nr2\nr3\n"},
        {"end of file, backspace twice: the last record again",
         {rd("r1"), rd("r2"), rd("r3"), rd_end, bs, bs, rd("r3"), rd_end}, "r1\nr2\nr3\n"},
        {"end of file, backspace, write appends", {rd("r1"), rd("r2"), rd("r3"), rd_end, bs, wr("r4")},
         "r1\nr2\nr3\nr4\n"},
        {"end of file, write appends", {rd("r1"), rd("r2"), rd("r3"), rd_end, wr("r4")}, "r1\nr2\nr3\nr4\n"},
        {"writes, backspace, write", {rd("r1"), wr("a"), wr("b"), bs, wr("c")}, "r1\na\nc\n"},
        {"endfile, backspace, read the last record", {rd("r1"), rd("r2"), ef, bs, bs, rd("r2"), rd_end},
         "r1\nr2\n"},
        {"a failed formatted read, backspace: the same record again", {rd("r1"), bad_number("(I5)"), bs, rd("r2")},
         "r1\nr2\nr3\n"},
        {"a failed list-directed read, backspace: the same record again", {bad_number("*"), bs, rd("r1"), rd("r2")},
         "r1\nr2\nr3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = path("pos.txt");
        // Written anew for each case, since most cases change the file.
        write_file(p, "r1\nr2\nr3\n");
        ASSERT_EQ(fio::open({.unit = 70, .file = p, .status = "OLD"}), 0);
        for (const auto& s : c.steps) s(70);
        ASSERT_EQ(fio::close(70), 0);
        EXPECT_EQ(read_file(p), c.file_after);
    }
}

TEST_F(FioUnits, RecordsWithoutFinalLineEndAndWithCarriageReturns) {
    const std::string p = path("crlf.txt");
    // Three kinds of record end in one file: CR LF, a plain LF and none at all. The CR belongs to
    // the line end and must not show up in the text, and the last record counts although nothing
    // ends it.
    write_file(p, "a1\r\na2\nlast");
    ASSERT_EQ(fio::open({.unit = 71, .file = p, .status = "OLD"}), 0);
    std::string s;
    ASSERT_EQ(line(71, s), 0);
    EXPECT_EQ(s, "a1");
    ASSERT_EQ(line(71, s), 0);
    EXPECT_EQ(s, "a2");
    ASSERT_EQ(line(71, s), 0);
    EXPECT_EQ(s, "last");
    EXPECT_EQ(line(71, s), fio::IOS_END);
    ASSERT_EQ(fio::backspace(71), 0);
    // The first step back leaves the end of file, the second passes over "last". Finding the start
    // of that record must not depend on a line end behind it.
    ASSERT_EQ(fio::backspace(71), 0);
    std::string whole;
    ASSERT_EQ(fio::read_record(71, whole), 0);
    EXPECT_EQ(whole, "last");
    ASSERT_EQ(fio::close(71), 0);
}

TEST_F(FioUnits, PositionAppend) {
    const struct {
        const char* what;
        fio::OpenSpec spec;
    } cases[] = {
        {"POSITION=APPEND", {.unit = 72, .position = "APPEND"}},
        {"ACCESS=APPEND", {.unit = 72, .access = "APPEND"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = path("app.txt");
        write_file(p, "one\ntwo\n");
        // The specs in the table are constant and lack the file name, so each is copied before the
        // name is filled in.
        fio::OpenSpec s = c.spec;
        s.file = p;
        ASSERT_EQ(fio::open(s), 0);
        // Without the append position a write straight after OPEN would truncate the file at its
        // start and leave "three" alone.
        ASSERT_EQ(fio::write(72, "(A)", "three"), 0);
        ASSERT_EQ(fio::close(72), 0);
        EXPECT_EQ(read_file(p), "one\ntwo\nthree\n");
    }
    // Records of a direct unit are addressed by number, so a starting position makes no sense
    // there and is refused even with a record length given.
    EXPECT_EQ(fio::open({.unit = 72, .file = path("x"), .access = "DIRECT", .recl = 4, .position = "APPEND"}),
              fio::err::OPEN_INCONSISTENT);
}

// ---------------------------------------------------------------- non-advancing, END and EOR

TEST_F(FioUnits, NonAdvancingWriteKeepsThePromptOnItsLine) {
    const std::string p = path("prompt.txt");
    ASSERT_EQ(fio::open({.unit = 73, .file = p, .status = "REPLACE"}), 0);
    // The record stays open, so the next statement continues it: "Answer: " and "  5" join to
    // "Answer:   5".
    ASSERT_EQ(fio::write({.unit = 73, .advance = false}, "(A)", "Answer: "), 0);
    ASSERT_EQ(fio::write(73, "(I3)", 5), 0);
    ASSERT_EQ(fio::write({.unit = 73, .advance = false}, "(A)", "abc"), 0);
    // After "abc", column 2 of this statement is column 5 of the record: column 4 is filled with a
    // blank and X follows it, giving "abc X". Counted from the start of the record, T2 would have
    // overwritten the b.
    ASSERT_EQ(fio::write(73, "(T2,A)", "X"), 0);  // tabs count from where the statement started
    ASSERT_EQ(fio::write({.unit = 73, .advance = false}, "(A)", "p1"), 0);
    ASSERT_EQ(fio::write({.unit = 73, .advance = false}, "(A)", "p2"), 0);
    ASSERT_EQ(fio::write(73, "*", 7), 0);  // list-directed output starts a record of its own
    // CLOSE completes a record that is still open, so the file ends with a line end although no
    // advancing write followed.
    ASSERT_EQ(fio::write({.unit = 73, .advance = false}, "(A)", "open at close"), 0);
    ASSERT_EQ(fio::close(73), 0);
    EXPECT_EQ(read_file(p), "Answer:   5\nabc X\np1p2\n           7\nopen at close\n");
    // "$" in a format keeps the record open as well.
    ASSERT_EQ(fio::open({.unit = 73, .file = p, .status = "REPLACE"}), 0);
    ASSERT_EQ(fio::write(73, "(A,$)", "Name? "), 0);
    ASSERT_EQ(fio::write(73, "(A)", "x"), 0);
    ASSERT_EQ(fio::close(73), 0);
    EXPECT_EQ(read_file(p), "Name? x\n");
}

TEST_F(FioUnits, NonAdvancingReadEndOfRecordAndEndOfFile) {
    const std::string p = path("nar.txt");
    write_file(p, "abcd\nxyz\n");
    ASSERT_EQ(fio::open({.unit = 74, .file = p, .status = "OLD"}), 0);
    int size = -1;
    std::string s(2, ' ');
    ASSERT_EQ(fio::read({.unit = 74, .advance = false, .size = &size}, "(A2)", s), 0);
    EXPECT_EQ(s, "ab");
    EXPECT_EQ(size, 2);
    ASSERT_EQ(fio::read({.unit = 74, .advance = false, .size = &size}, "(A2)", s), 0);
    EXPECT_EQ(s, "cd");
    // Both characters pairs are used up, so no character is left and the size is 0. The
    // end-of-record status also moves the unit on, which is why the next read starts at "xyz"
    // without any advancing read between.
    EXPECT_EQ(fio::read({.unit = 74, .advance = false, .size = &size}, "(A2)", s), fio::IOS_EOR);
    EXPECT_EQ(size, 0);
    std::string t(5, ' ');
    // Five characters are wanted and three are there: the item is still filled and padded, the
    // size counts the characters taken from the record and not the padding, and the status tells
    // that the record ended.
    EXPECT_EQ(fio::read({.unit = 74, .advance = false, .size = &size}, "(A5)", t), fio::IOS_EOR);
    EXPECT_EQ(t, "xyz  ");  // padded with blanks
    EXPECT_EQ(size, 3);
    EXPECT_EQ(fio::read({.unit = 74, .advance = false, .size = &size}, "(A2)", s), fio::IOS_END);
    EXPECT_EQ(fio::read(74, "(A2)", s), fio::IOS_END);  // and again
    ASSERT_EQ(fio::rewind(74), 0);
    ASSERT_EQ(fio::read({.unit = 74, .advance = false}, "(A1)", s), 0);
    std::string rest;
    ASSERT_EQ(fio::read_record(74, rest), 0);  // the rest of the record
    EXPECT_EQ(rest, "bcd");
    ASSERT_EQ(fio::read_record(74, rest), 0);
    EXPECT_EQ(rest, "xyz");
    EXPECT_EQ(fio::read_record(74, rest), fio::IOS_END);
    // An advancing read after a non-advancing one goes on in the same record
    // and then passes over the rest of it.
    ASSERT_EQ(fio::rewind(74), 0);
    ASSERT_EQ(fio::read({.unit = 74, .advance = false}, "(A1)", s), 0);
    ASSERT_EQ(fio::read(74, "(A2)", s), 0);
    EXPECT_EQ(s, "bc");
    // The read before took "bc" and was an advancing one, so the "d" left over is skipped and this
    // read starts in the second record.
    ASSERT_EQ(fio::read(74, "(A2)", s), 0);
    EXPECT_EQ(s, "xy");
    ASSERT_EQ(fio::close(74), 0);
}

TEST_F(FioUnits, EndOfFileOnEveryKindOfRead) {
    const std::string p = path("empty.txt");
    write_file(p, "");
    int i = 0;
    std::string s;
    const struct {
        const char* what;
        std::function<int()> read;
    } cases[] = {
        {"formatted", [&] { return fio::read(75, "(I5)", i); }},
        {"list-directed", [&] { return fio::read(75, "*", i); }},
        {"list-directed, no items", [&] { return fio::read(75, "*"); }},
        {"whole record", [&] { return fio::read_record(75, s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened again for each kind of read, as the unit would otherwise still stand at the end
        // that the kind before had reached.
        ASSERT_EQ(fio::open({.unit = 75, .file = p, .status = "OLD"}), 0);
        EXPECT_EQ(c.read(), fio::IOS_END);
        // The same call again: a read at the end of file repeats the status and does not turn into
        // another error.
        EXPECT_EQ(c.read(), fio::IOS_END);
        ASSERT_EQ(fio::close(75), 0);
    }
    // A list-directed read that runs out of values in the middle of its list.
    write_file(p, "1 2\n");
    ASSERT_EQ(fio::open({.unit = 75, .file = p, .status = "OLD"}), 0);
    int a = 0, b = 0, c = 0;
    // The record has two values for three items. The read looks for the third in further records
    // and meets the end of file; the values already found stay stored.
    EXPECT_EQ(fio::read(75, "*", a, b, c), fio::IOS_END);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    ASSERT_EQ(fio::close(75), 0);
}

// ---------------------------------------------------------------- standard and default units

TEST_F(FioUnits, UnitSixReopenedOnAFile) {
    const std::string p = path("listing.txt");
    ASSERT_EQ(fio::open({.unit = 6, .file = p, .status = "NEW"}), 0);
    ASSERT_EQ(fio::write(6, "(1X,A)", "to the listing"), 0);
    ASSERT_EQ(fio::write(6, "*", 1.5), 0);
    fio::Inquiry q;
    ASSERT_EQ(fio::inquire(6, q), 0);
    EXPECT_EQ(q.name, p);
    ASSERT_EQ(fio::close(6), 0);
    // The first blank of a record is kept as an ordinary character and is not taken as printer
    // control. The list-directed part is compared with what format gives for the same value, so
    // this test does not fix the layout of a real.
    EXPECT_EQ(read_file(p), " to the listing\n" + fio::format("*", 1.5) + "\n");
    // close_all connects unit 6 to the standard output again.
    fio::close_all();
    ASSERT_EQ(fio::inquire(6, q), 0);
    EXPECT_TRUE(q.opened);
    EXPECT_NE(q.name, p);
}

TEST_F(FioUnits, UnitWithoutOpenUsesTheDefaultFile) {
    // The default file is made in the working directory, so the guard moves there for the test and
    // back at its end.
    fio_test::ChDir cd(dir_);
    ASSERT_EQ(fio::write(33, "(I3)", 5), 0);
    ASSERT_EQ(fio::write(33, "*", "list"), 0);
    // No OPEN states a form for unit 34: the first transfer is unformatted, and so the file gets
    // record markers.
    ASSERT_EQ(fio::write_unf(34, 1), 0);
    fio::Inquiry q;
    ASSERT_EQ(fio::inquire(33, q), 0);
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.name, "fort.33");
    // Closing brings the buffered records to the files before they are compared. It also
    // disconnects unit 33, so the read below connects it anew and starts at the first record.
    fio::close_all();
    EXPECT_EQ(read_file(path("fort.33")), "  5\n list\n");
    EXPECT_EQ(read_file(path("fort.34")), raw(native_marker(4)) + raw(1) + raw(native_marker(4)));
    // And reading an unopened unit reads that file.
    int v = 0;
    ASSERT_EQ(fio::read(33, "(I3)", v), 0);
    EXPECT_EQ(v, 5);
}

// ---------------------------------------------------------------- internal files

TEST_F(FioUnits, InternalWriteAndRead) {
    std::string rec(8, '#');
    ASSERT_EQ(fio::write_str(rec, "(I5)", 42), 0);
    // The record was filled with '#', so a column that the write left alone would show.
    EXPECT_EQ(rec, "   42   ");  // the rest of the record is blank
    EXPECT_EQ(fio::write_str(rec, "(I9)", 42), fio::err::RECORD_OVERFLOW);
    EXPECT_EQ(fio::write_str(rec, "(I5/I5)", 1, 2), fio::err::RECORD_OVERFLOW);  // one record only
    EXPECT_EQ(fio::write_str(rec, "(A)", "123456789"), fio::err::RECORD_OVERFLOW);

    std::vector<std::string> recs(3, std::string(6, '#'));
    ASSERT_EQ(fio::write_str(std::span<std::string>(recs), "(I3/A/F6.2)", 7, "ab", 1.5), 0);
    EXPECT_EQ(recs, (std::vector<std::string>{"  7   ", "ab    ", "  1.50"}));
    // Four items for a format that takes two: it starts over for the third and goes on in the next
    // record, just as a slash would make it do.
    ASSERT_EQ(fio::write_str(std::span<std::string>(recs), "(2I3)", 1, 2, 3, 4), 0);  // reversion: a new record
    EXPECT_EQ(recs[0], "  1  2");
    EXPECT_EQ(recs[1], "  3  4");
    // One item per record makes four records, and there are three.
    EXPECT_EQ(fio::write_str(std::span<std::string>(recs), "(I3)", 1, 2, 3, 4), fio::err::RECORD_OVERFLOW);

    Text<6> t;
    ASSERT_EQ(fio::write_str(t, "(F6.2)", 2.5), 0);
    EXPECT_EQ(std::string(t.data(), t.size()), "  2.50");

    int a = 0, b = 0;
    double x = 0;
    ASSERT_EQ(fio::read_str("  12  34", "(2I4)", a, b), 0);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    ASSERT_EQ(fio::read_str(" 3.5, 7", "*", x, a), 0);
    EXPECT_EQ(x, 3.5);
    EXPECT_EQ(a, 7);
    const std::vector<std::string> in = {"  1", "  2"};
    ASSERT_EQ(fio::read_str(std::span<const std::string>(in), "(I3/I3)", a, b), 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // The second slash asks for a third record where the array has two, and an internal file
    // reports that as the end of file, like a file on disk.
    EXPECT_EQ(fio::read_str(std::span<const std::string>(in), "(I3/I3/I3)", a, b, a), fio::IOS_END);
    EXPECT_EQ(fio::read_str(std::span<const std::string>(in), "*", a, b, x), fio::IOS_END);
    EXPECT_EQ(fio::read_str("abc", "(I3)", a), fio::err::INPUT_CONVERSION);
    EXPECT_EQ(fio::read_str("abc", "*", a), fio::err::LIST_SYNTAX);
    std::string all;  // an empty string takes the whole field
    ASSERT_EQ(fio::read_str("  some text  ", "(A)", all), 0);
    EXPECT_EQ(all, "  some text  ");
    std::string word;
    // The quotes are taken off, and the comma and the blank between them belong to the value
    // instead of ending it.
    ASSERT_EQ(fio::read_str(" 'quoted, text' next", "*", word), 0);
    EXPECT_EQ(word, "quoted, text");
}

TEST_F(FioUnits, ListDirectedWriteWrapsAtTheRecordLength) {
    // gfortran fails when a list-directed record does not fit; here a writer
    // with a record length goes on in a new record (see fio_list.cpp).
    std::vector<std::string> recs(3, std::string(20, '#'));
    // A default integer takes 12 columns in list-directed output, so two would need 24 of the 20
    // there and each value gets a record of its own.
    ASSERT_EQ(fio::write_str(std::span<std::string>(recs), "*", 1, 2, 3), 0);
    EXPECT_EQ(recs[0], "           1        ");
    EXPECT_EQ(recs[1], "           2        ");
    EXPECT_EQ(recs[2], "           3        ");
    EXPECT_EQ(fio::write_str(std::span<std::string>(recs), "*", 1, 2, 3, 4), fio::err::RECORD_OVERFLOW);
    // A text longer than the record goes on in the next records.
    ASSERT_EQ(fio::write_str(std::span<std::string>(recs), "*", std::string(30, 'x')), 0);
    // Each record begins with a blank, which leaves 19 columns for text: 30 characters split into
    // 19 and 11, and the second record is padded with blanks.
    EXPECT_EQ(recs[0], " " + std::string(19, 'x'));
    EXPECT_EQ(recs[1], " " + std::string(11, 'x') + std::string(8, ' '));
    // The same on a unit opened with RECL.
    const std::string p = path("recl.txt");
    ASSERT_EQ(fio::open({.unit = 76, .file = p, .status = "NEW", .recl = 26}), 0);
    // Two integers take 24 of the 26 columns and a third would need 36, so the break comes after
    // the second.
    ASSERT_EQ(fio::write(76, "*", 1, 2, 3), 0);
    // Wrapping is for list-directed output. A format that overruns the record length is refused,
    // and none of the 27 characters appear in the file.
    ASSERT_EQ(fio::write(76, "(A)", std::string(27, 'y')), fio::err::RECORD_OVERFLOW);
    ASSERT_EQ(fio::close(76), 0);
    EXPECT_EQ(read_file(p), "           1           2\n           3\n");
}

TEST_F(FioUnits, EndlessLinesAreRefusedInBoundedMemory) {
    // A record beyond the default longest input record, between two short
    // ones: refused, then the next record reads as usual.
    const std::string p = path("long.txt");
    const std::size_t longest = static_cast<std::size_t>(fio::DEFAULT_INPUT_RECL);
    // The second record has three times the default limit; the third has exactly the limit and
    // ends in CR LF, so a runtime that counted the CR as data would refuse it.
    write_file(p, "first\n" + std::string(3 * longest, 'x') + "\n" + std::string(longest, 'y') + "\r\nlast\n");
    ASSERT_EQ(fio::open({.unit = 78, .file = p, .status = "OLD", .action = "READ"}), 0);
    std::string s(8, ' ');
    ASSERT_EQ(fio::read(78, "(A)", s), 0);
    EXPECT_EQ(s, "first   ");
    // The refused record is passed over to its end, so the next read begins at the record after it
    // and not in the middle of the x's.
    EXPECT_EQ(fio::read(78, "(A)", s), fio::err::RECORD_TOO_LONG);
    ASSERT_EQ(fio::read(78, "(A)", s), 0);  // exactly the longest record, with a CR LF end
    EXPECT_EQ(s, "yyyyyyyy");
    ASSERT_EQ(fio::read(78, "(A)", s), 0);
    EXPECT_EQ(s, "last    ");
    EXPECT_EQ(fio::read(78, "(A)", s), fio::IOS_END);
    ASSERT_EQ(fio::close(78), 0);

    // A device without line ends: each read is refused, and quickly, on a
    // unit with and without RECL.
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    // With no RECL the default limit has to stop the read, with 80 the unit's own.
    for (const long recl : {0L, 80L}) {
        ASSERT_EQ(fio::open({.unit = 79, .file = "/dev/zero", .status = "OLD", .recl = recl, .action = "READ"}), 0);
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < 3; ++k) EXPECT_EQ(fio::read(79, "(A)", s), fio::err::RECORD_TOO_LONG) << recl;
        // Passing over the rest of a record must have a bound as well, since this device has no
        // line end to find. The generous limit separates a bounded read from an endless one and
        // does not measure speed.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
        std::string whole;
        EXPECT_EQ(fio::read_record(79, whole), fio::err::RECORD_TOO_LONG);
        // Bounds what the refused read may hand back: the default limit plus two bytes, on both
        // units.
        EXPECT_LE(whole.size(), longest + 2);
        ASSERT_EQ(fio::close(79), 0);
    }
}

TEST_F(FioUnits, RecordLengthActionAndFileKindLimits) {
    const std::string p = path("limits.txt");
    write_file(p, "abcdefgh\nabc\n");
    // RECL limits input records too: the first has eight characters against five allowed, the
    // second three.
    ASSERT_EQ(fio::open({.unit = 77, .file = p, .status = "OLD", .recl = 5, .action = "READ"}), 0);
    std::string s(5, ' ');
    EXPECT_EQ(fio::read(77, "(A)", s), fio::err::RECORD_TOO_LONG);
    ASSERT_EQ(fio::read(77, "(A)", s), 0);  // the long record was passed over
    EXPECT_EQ(s, "abc  ");
    EXPECT_EQ(fio::write(77, "(A)", "x"), fio::err::READONLY);
    // The unit is also sequential, but the status is that of the read-only unit, so the action is
    // checked before the kind of access.
    EXPECT_EQ(fio::write_rec(77, 1, "(A)", "x"), fio::err::READONLY);
    ASSERT_EQ(fio::close(77), 0);
    EXPECT_EQ(read_file(p), "abcdefgh\nabc\n");
    // An unformatted record longer than RECL.
    ASSERT_EQ(fio::open({.unit = 77, .file = path("u.bin"), .status = "NEW", .form = "UNFORMATTED", .recl = 4}), 0);
    // RECL counts the data without the markers: a double needs 8 bytes against 4 and is refused,
    // while the int on the next line fits exactly although its two markers add 8 bytes in the
    // file.
    EXPECT_EQ(fio::write_unf(77, 1.0), fio::err::RECORD_OVERFLOW);
    EXPECT_EQ(fio::write_unf(77, 1), 0);
    ASSERT_EQ(fio::close(77), 0);
    // A directory is no file; a file in a missing directory cannot be made.
    EXPECT_EQ(fio::open({.unit = 77, .file = dir_}), fio::err::OPEN_FAILURE);
    EXPECT_EQ(fio::open({.unit = 77, .file = path("no/such/dir/f.txt"), .status = "NEW"}), fio::err::OPEN_FAILURE);
    fio::Inquiry q;
    // Unit 77 was closed before the two failed OPENs, and neither of them may leave it half
    // connected.
    ASSERT_EQ(fio::inquire(77, q), 0);
    EXPECT_FALSE(q.opened);
}

TEST_F(FioUnits, OverflowAfterANonAdvancingWriteEndsThatRecord) {
    const std::string p = path("ovf.txt");
    ASSERT_EQ(fio::open({.unit = 78, .file = p, .status = "NEW", .recl = 8}), 0);
    ASSERT_EQ(fio::write({.unit = 78, .advance = false}, "(A)", "12345"), 0);
    // Five characters are in the open record and four more would make nine, one over the limit.
    // The refused text is dropped as a whole, the record ends with what it had, and "next" gets a
    // line of its own.
    EXPECT_EQ(fio::write(78, "(A)", "6789"), fio::err::RECORD_OVERFLOW);
    ASSERT_EQ(fio::write(78, "(A)", "next"), 0);
    ASSERT_EQ(fio::close(78), 0);
    EXPECT_EQ(read_file(p), "12345\nnext\n");
}

/// The differences from gfortran that fio.hpp documents.
TEST_F(FioUnits, DocumentedDifferencesFromGfortran) {
    // A repeated list-directed value serves items of different types.
    float f = 0;
    double d = 0;
    std::string t(4, ' ');
    // The repeat count covers three items, each of which converts the same text by its own type.
    // The text item gets the characters "2.5", padded to its four columns.
    ASSERT_EQ(fio::read_str("3*2.5", "*", f, d, t), 0);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(t, "2.5 ");
    // The trailing blanks of an internal record are part of it: a sign
    // followed by blanks reads as zero, a sign at the end of the field is no
    // number, as in a file.
    int i = 7;
    ASSERT_EQ(fio::read_str("  +     ", "(I5)", i), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(fio::read_str("  +", "(I5)", i), fio::err::INPUT_CONVERSION);
    d = 7;
    // The minus sign behind the number does not negate it: the result is 5.0 and not -5.0.
    ASSERT_EQ(fio::read_str("5.0-      ", "(F10.2)", d), 0);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(fio::read_str("5.0-", "(F10.2)", d), fio::err::INPUT_CONVERSION);
    const std::string p = path("sign.txt");
    // The records carry their trailing blanks in the file, so the fields of five and six columns
    // below see the same blanks behind the sign as the internal records above.
    write_file(p, "  +  \n5.0-  \n");
    ASSERT_EQ(fio::open({.unit = 79, .file = p, .status = "OLD"}), 0);
    // Preset to 7 so that the zero below must have been stored by the read.
    i = 7;
    d = 7;
    ASSERT_EQ(fio::read(79, "(I5)", i), 0);
    EXPECT_EQ(i, 0);
    ASSERT_EQ(fio::read(79, "(F6.2)", d), 0);
    EXPECT_EQ(d, 5.0);
    ASSERT_EQ(fio::close(79), 0);
}

// ---------------------------------------------------------------- bad units, formats and transfers

TEST_F(FioUnits, BadUnitsFormatsAndTransfersGiveAStatus) {
    int i = 0;
    // Shared by reference between the calls in the table. Several of them try to read a bad real
    // into it, and the check after the loop relies on it still being 1.5.
    double d = 1.5;
    std::string rec(20, ' ');
    // Every call has to return a status without ending the program, and each row names the exact
    // one. The same bad text gets a different status by the kind of read: "inf" is a conversion
    // error under F10.0 and a syntax error in a list. The OPENs that name "x" are refused for
    // their other arguments.
    const struct {
        const char* what;
        std::function<int()> call;
        int ios;
    } cases[] = {
        {"OPEN of a negative unit", [] { return fio::open({.unit = -1, .file = "x"}); }, fio::err::INVALID_UNIT},
        {"WRITE to a negative unit", [] { return fio::write(-5, "(I3)", 1); }, fio::err::INVALID_UNIT},
        {"READ from a negative unit", [&] { return fio::read(-5, "(I3)", i); }, fio::err::INVALID_UNIT},
        {"CLOSE of a negative unit", [] { return fio::close(-2); }, fio::err::INVALID_UNIT},
        {"BACKSPACE of a negative unit", [] { return fio::backspace(-2); }, fio::err::INVALID_UNIT},
        {"REWIND of a negative unit", [] { return fio::rewind(-2); }, fio::err::INVALID_UNIT},
        {"ENDFILE of a negative unit", [] { return fio::endfile(-2); }, fio::err::INVALID_UNIT},
        {"bad ACCESS", [] { return fio::open({.unit = 80, .file = "x", .access = "KEYED"}); }, fio::err::OPEN_KEYWORD},
        {"bad FORM", [] { return fio::open({.unit = 80, .file = "x", .form = "BINARY"}); }, fio::err::OPEN_KEYWORD},
        {"bad ACTION", [] { return fio::open({.unit = 80, .file = "x", .action = "RUN"}); }, fio::err::OPEN_KEYWORD},
        {"negative RECL", [] { return fio::open({.unit = 80, .file = "x", .recl = -4}); }, fio::err::OPEN_INCONSISTENT},
        {"missing ')'", [&] { return fio::write_str(rec, "(I5", 1); }, fio::err::FORMAT_SYNTAX},
        {"missing '('", [&] { return fio::write_str(rec, "I5)", 1); }, fio::err::FORMAT_SYNTAX},
        {"unbalanced groups", [&] { return fio::write_str(rec, "((I5)", 1); }, fio::err::FORMAT_SYNTAX},
        {"unknown descriptor", [&] { return fio::write_str(rec, "(Q5)", 1); }, fio::err::FORMAT_SYNTAX},
        {"F without d", [&] { return fio::write_str(rec, "(F5)", d); }, fio::err::FORMAT_SYNTAX},
        {"I without width", [&] { return fio::write_str(rec, "(I)", 1); }, fio::err::FORMAT_SYNTAX},
        {"open literal", [&] { return fio::write_str(rec, "('abc)", 1); }, fio::err::FORMAT_SYNTAX},
        {"two commas", [&] { return fio::write_str(rec, "(I2,,I2)", 1, 2); }, fio::err::FORMAT_SYNTAX},
        {"empty text", [&] { return fio::write_str(rec, "", 1); }, fio::err::FORMAT_SYNTAX},
        {"zero repeat", [&] { return fio::write_str(rec, "(0I2)", 1); }, fio::err::FORMAT_SYNTAX},
        {"huge width", [&] { return fio::write_str(rec, "(I99999999999)", 1); }, fio::err::FORMAT_SYNTAX},
        {"deep nesting", [&] { return fio::write_str(rec, std::string(100, '(') + "I2" + std::string(100, ')'), 1); },
         fio::err::FORMAT_SYNTAX},
        {"read with a bad format", [&] { return fio::read_str("12", "(I2", i); }, fio::err::FORMAT_SYNTAX},
        {"read with a literal", [&] { return fio::read_str("12", "('a',I2)", i); }, fio::err::FORMAT_SYNTAX},
        {"no data descriptor", [&] { return fio::write_str(rec, "('x')", 1); }, fio::err::INFINITE_FORMAT_LOOP},
        // groups repeated millions of times without a data item end at once
        // instead of spinning for minutes (found by fuzzing)
        {"data-free group of 347 million", [&] { return fio::write_str(rec, "(347483648(X:)A)", 1); },
         fio::err::INFINITE_FORMAT_LOOP},
        {"nested data-free groups", [&] { return fio::write_str(rec, "(1000000000(1000000000(1X)),I2)", 1); },
         fio::err::INFINITE_FORMAT_LOOP},
        {"read through nested groups", [&] { return fio::read_str("12", "(1000000000(1000000000(1X)),I2)", i); },
         fio::err::INFINITE_FORMAT_LOOP},
        {"a billion records skipped", [&] { return fio::read_str("12", "(1000000000/,I2)", i); },
         fio::err::INFINITE_FORMAT_LOOP},
        {"I for a real", [&] { return fio::write_str(rec, "(I5)", d); }, fio::err::FORMAT_TYPE_MISMATCH},
        {"F for an integer", [&] { return fio::write_str(rec, "(F5.1)", 1); }, fio::err::FORMAT_TYPE_MISMATCH},
        {"L for an integer", [&] { return fio::write_str(rec, "(L2)", 1); }, fio::err::FORMAT_TYPE_MISMATCH},
        {"read F into an integer", [&] { return fio::read_str("1.5", "(F5.1)", i); }, fio::err::FORMAT_TYPE_MISMATCH},
        {"E with a scale factor out of range", [&] { return fio::write_str(rec, "(5PE10.3)", d); },
         fio::err::FORMAT_SYNTAX},
        {"real field 'inf'", [&] { return fio::read_str("inf", "(F10.0)", d); }, fio::err::INPUT_CONVERSION},
        {"real field 'nan'", [&] { return fio::read_str("nan", "(F10.0)", d); }, fio::err::INPUT_CONVERSION},
        {"real field 'Infinity'", [&] { return fio::read_str("  Infinity", "(F10.0)", d); },
         fio::err::INPUT_CONVERSION},
        {"real field '-Inf'", [&] { return fio::read_str("-Inf", "(E10.3)", d); }, fio::err::INPUT_CONVERSION},
        {"real field 'NaN(1)'", [&] { return fio::read_str("NaN(1)", "(G10.3)", d); }, fio::err::INPUT_CONVERSION},
        {"real field '0x1p3'", [&] { return fio::read_str("0x1p3", "(F10.0)", d); }, fio::err::INPUT_CONVERSION},
        {"real field 'abc'", [&] { return fio::read_str("abc", "(F10.0)", d); }, fio::err::INPUT_CONVERSION},
        {"list value 'inf'", [&] { return fio::read_str("inf", "*", d); }, fio::err::LIST_SYNTAX},
        {"list value 'Infinity'", [&] { return fio::read_str("1 Infinity", "*", i, d); }, fio::err::LIST_SYNTAX},
        {"list value 'NaN'", [&] { return fio::read_str("NaN", "*", d); }, fio::err::LIST_SYNTAX},
        {"list value '0x1p3'", [&] { return fio::read_str("0x1p3", "*", d); }, fio::err::LIST_SYNTAX},
        {"list value 'infinite'", [&] { return fio::read_str("infinite", "*", d); }, fio::err::LIST_SYNTAX},
        {"'Water depth: infinite'",
         [&] {
             std::string label(12, ' ');
             // A12 takes "Water depth:", 1X the blank behind it, and F10.0 is left with
             // "infinite", which must not be read as the number infinity.
             return fio::read_str("Water depth: infinite", "(A12,1X,F10.0)", label, d);
         },
         fio::err::INPUT_CONVERSION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.ios);
    }
    EXPECT_EQ(d, 1.5);  // no failed read stored a value
    // Without a unit the text of a failed edit is asterisks, never a crash.
    EXPECT_EQ(fio::format("(I5", 1), "*");
    // A value that does not suit its descriptor fills the field's width, here five columns, with
    // asterisks. A format that cannot be parsed gives a single one.
    EXPECT_EQ(fio::format("(I5)", 2.5), "*****");
}

TEST_F(FioUnits, WaitForInputTellsTheUnitFromTheOtherDescriptor) {
    // The unit reads a FIFO (held open for writing by the test, so that
    // the open does not wait for a writer); the other descriptor is a pipe.
    const std::string f = path("answers");
    ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
    const int writer = ::open(f.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(fio::open({.unit = 31, .file = f, .status = "OLD", .action = "READ"}), 0);
    int other[2];
    ASSERT_EQ(pipe(other), 0);
    // Data on the other descriptor only.
    ASSERT_EQ(::write(other[1], "x", 1), 1);
    // The result names what is ready: 1 for the unit, 2 for the other descriptor, 3 when the other
    // descriptor can no longer be waited on.
    EXPECT_EQ(fio::wait_for_input(31, other[0]), 2);
    // A record on the unit: the unit, before the other descriptor.
    ASSERT_EQ(::write(writer, "a\nb\n", 4), 4);
    // The "x" in the pipe is still unread, so both are ready here and the unit must win.
    EXPECT_EQ(fio::wait_for_input(31, other[0]), 1);
    std::string rec;
    ASSERT_EQ(fio::read_record(31, rec), 0);
    EXPECT_EQ(rec, "a");
    // The second record waits in the unit's buffer, the FIFO is empty.
    EXPECT_EQ(fio::wait_for_input(31, other[0]), 1);
    ASSERT_EQ(fio::read_record(31, rec), 0);
    EXPECT_EQ(rec, "b");
    // Both records are used up and the "x" still waits in the pipe, so the answer changes back to
    // the other descriptor.
    EXPECT_EQ(fio::wait_for_input(31, other[0]), 2);
    // The other descriptor's peer gone and its data read: it can no longer
    // be waited on.
    char c = 0;
    // The byte has to be taken out first: while it is unread the pipe still counts as ready, which
    // would hide that its writer has gone.
    ASSERT_EQ(::read(other[0], &c, 1), 1);
    ::close(other[1]);
    EXPECT_EQ(fio::wait_for_input(31, other[0]), 3);
    ::close(other[0]);
    // A unit that is not connected is never waited for.
    EXPECT_EQ(fio::wait_for_input(32, -1), 1);
    ::close(writer);
}

}  // namespace

namespace {

// Output held back: what a computation writes to the held unit reaches the
// unit given record by record, as written (blank records and trailing
// blanks kept), when it is passed on, and never when it is dropped; the
// scratch unit it waited on serves the next hold emptied, or is made anew
// where it was closed in between.
TEST_F(FioUnits, HeldOutputIsPassedOnWholeOrDropped) {
    ASSERT_EQ(fio::open({.unit = 21, .file = path("held.txt"), .status = "REPLACE"}), 0);
    int held_unit = 0;
    {
        fio::HeldUnit held(21);
        // Kept outside the block because the later holds are compared with this number after the
        // first one has ended.
        held_unit = held.unit();
        ASSERT_NE(held_unit, 21);
        fio::write(held_unit, "(A)", " dropped");
        held.drop();
        // Goes straight to the file's unit while the hold is active, so it comes before the held
        // records, which arrive with pass_on.
        fio::write(21, "(A)", "first");
        // The leading slash makes a blank record, then " kept  " and "  42" form one record and
        // "tail   " the next. The blanks at its end must reach the file.
        fio::write(held_unit, "(/A,I4/A)", " kept  ", 42, "tail   ");
        held.pass_on();
        // The hold can be used again after pass_on: this record is dropped without taking back
        // those already passed on, and " last" then goes through alone.
        fio::write(held_unit, "(A)", " after");
        held.drop();
        fio::write(held_unit, "(A)", " last");
        held.pass_on();
    }
    {
        // The next hold: the same scratch unit, holding nothing of the last.
        fio::Inquiry q;
        // The scratch unit stays connected after its hold has ended, which is what lets the next
        // hold take it over under the same number.
        ASSERT_EQ(fio::inquire(held_unit, q), 0);
        EXPECT_TRUE(q.opened);
        fio::HeldUnit next(21);
        EXPECT_EQ(next.unit(), held_unit);
        fio::write(next.unit(), "(A)", " again");
        next.pass_on();
    }
    {
        // A hold that holds nothing passes nothing on, and its unit serves
        // the next hold.
        fio::HeldUnit quiet(21);
        EXPECT_EQ(quiet.unit(), held_unit);
        quiet.pass_on();
        quiet.drop();
    }
    {
        fio::HeldUnit after_quiet(21);
        EXPECT_EQ(after_quiet.unit(), held_unit);
        fio::write(after_quiet.unit(), "(A)", " quiet");
        after_quiet.drop();
        // Nothing is left to pass on after the drop, so " quiet" is missing from the expected
        // file.
        after_quiet.pass_on();
    }
    {
        // A spare closed in between: a new scratch unit.
        ASSERT_EQ(fio::close(held_unit), 0);
        fio::HeldUnit anew(21);
        // The new scratch unit may or may not get the old number; all that is required is that it
        // is not the unit held for.
        ASSERT_NE(anew.unit(), 21);
        fio::write(anew.unit(), "(A)", " anew");
        anew.pass_on();
        fio::Inquiry q;
        ASSERT_EQ(fio::inquire(anew.unit(), q), 0);
        EXPECT_TRUE(q.opened);
    }
    ASSERT_EQ(fio::close(21), 0);
    // What is left in order: the direct write, the blank record, the two kept records with their
    // trailing blanks, and then one record from each later pass_on that had something to pass.
    EXPECT_EQ(read_file(path("held.txt")), "first\n\n kept    42\ntail   \n last\n again\n anew\n");
}

}  // namespace
