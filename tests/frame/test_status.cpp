// Status store, configuration, memory size, word access, text to number and
// the tagged store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/hosttext.hpp"
#include "frame/pgexit.hpp"
#include "frame/status.hpp"
#include "platform/fio.hpp"
#include "test_status_helpers.hpp"

namespace test_status {

namespace {

using namespace frametest;

// Each string's own length is the field width a callee sees, so LEN sets how far a value is
// blank-filled or cut: the same item comes back 50 wide or 2 wide below.
std::vector<std::string> texts(int n, int len) { return std::vector<std::string>(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(len), ' ')); }

// Values come back blank-filled to a fixed width, so an expected text must be filled the same way
// to compare equal. A text longer than N would be cut to N.
std::string padded(std::string_view s, std::size_t n) {
    std::string r(s);
    r.resize(n, ' ');
    return r;
}

// Gives room for 120 lines, the most the store holds, then shrinks the list to the count TAGSTO
// returned. Trailing blanks go and leading ones stay. A blank tag selects the lines of all tags.
// The status is dropped here, so tests that need it call TAGSTO themselves.
std::vector<std::string> tag_lines(std::string_view tag) {
    auto lines = texts(120, 132);
    int nout = 0, istat = 0;
    frame::TAGSTO("GET", tag, lines, 120, nout, istat);
    lines.resize(static_cast<std::size_t>(nout));
    for (auto& l : lines) l = std::string(plat::trim(l));
    return lines;
}

TEST(StatusStore, PutGetAndLimits) {
    // The store is global and outlives a test; the key count of 100 below holds only from an empty
    // start.
    frame::AUXSTS = frame::AuxstsArea{};
    std::string v;
    // A key that was never put reads as blanks, not as an error. The empty string passed in comes
    // back with the full 90 characters.
    frame::STASTO("GET", "OUTNAME", v);
    EXPECT_EQ(v, std::string(90, ' '));

    frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
    // Trailing blanks of a key do not count, so this finds the value put under "OUTNAME".
    frame::STASTO("GET", "OUTNAME  ", v);
    EXPECT_EQ(v, padded("DORVAK.LIS", 90));
    frame::STASTO("PUT", "OUTNAME", "OTHER.LIS");
    // A string that already has a length keeps it: the value is cut to these 5 characters,
    // "OTHER.LIS" to "OTHER".
    std::string shorter(5, '?');
    frame::STASTO("GET", "OUTNAME", shorter);
    EXPECT_EQ(shorter, "OTHER");
    frame::STASTO("GET", "outname", v);  // keys compare exactly
    EXPECT_EQ(v, std::string(90, ' '));
    frame::STASTO("put", "LOWER", "x");  // not an operation
    frame::STASTO("GET", "LOWER", v);
    EXPECT_EQ(v, std::string(90, ' '));
    // A value holds 90 characters; the last 10 of these 100 are lost without notice.
    frame::STASTO("PUT", "LONG", std::string(100, 'L'));
    frame::STASTO("GET", "LONG", v);
    EXPECT_EQ(v, std::string(90, 'L'));

    // Two keys are in the store already, so 98 of these 200 fit: K0 to K97. The rest are dropped
    // silently.
    for (int i = 0; i < 200; ++i) frame::STASTO("PUT", "K" + std::to_string(i), "v" + std::to_string(i));
    EXPECT_EQ(frame::AUXSTS.nkeys, 100);
    frame::STASTO("GET", "K97", v);  // the 100th key (OUTNAME and LONG came first)
    EXPECT_EQ(v, padded("v97", 90));
    frame::STASTO("GET", "K98", v);  // the 101st key was ignored
    EXPECT_EQ(v, std::string(90, ' '));
    frame::STASTO("PUT", "OUTNAME", "THIRD.LIS");  // an existing key still changes
    frame::STASTO("GET", "OUTNAME", v);
    EXPECT_EQ(v, padded("THIRD.LIS", 90));
}

TEST(Configuration, ExampleFileItemLookupAndTags) {
    const fs::path dir = scratch("CfgExample");
    InDirectory in(dir);
    write_config(dir, {". a comment record", "  INSTALLATION ACME OSLO", "  MSIZE-DORVAK 5000"});
    int status = 0;
    int nout = 0, istat = 0;
    // Empties the tagged store first, so that the CFGFIL lines checked at the end come from this
    // CFGRED alone.
    frame::TAGSTO("CLEAR", "", {}, 0, nout, istat);
    frame::CFGRED(99, "DORVAK", status);
    EXPECT_LT(status, 0);  // neither z80cnfg candidate opened
    // The comment record is not stored. The status is negative for the absent z80cnfg, yet the two
    // lines of lconfig.cfg are kept and can be looked up.
    EXPECT_EQ(frame::cfg_line_count(), 2);
    EXPECT_EQ(frame::cfg_line(1), padded("INSTALLATION ACME OSLO", 70));

    auto v = texts(40, 132);
    int nval = -1;
    frame::CFGITM("GET", "INSTALLATION", v, 40, nval);
    EXPECT_EQ(nval, 2);
    EXPECT_EQ(v[0], padded("ACME", 132));
    EXPECT_EQ(v[1], padded("OSLO", 132));
    // Entries past the last value are set to a comma, not to blanks, so stale text from an earlier
    // lookup cannot pass for a value.
    for (std::size_t k = 2; k < 40; ++k) EXPECT_EQ(v[k], padded(",", 132)) << k;

    frame::CFGITM("GET", "NO-SUCH-ITEM", v, 40, nval);
    EXPECT_EQ(nval, 0);
    EXPECT_EQ(v[0], padded(",", 132));
    frame::CFGITM("GET", "INSTALL", v, 40, nval);  // an item name is not abbreviated
    EXPECT_EQ(nval, 0);

    // CFGRED logs each file it tries under the tag CFGFIL, in the order tried: lconfig.cfg opened,
    // then z80cnfg failing in the home directory and again in the fallback one.
    const std::vector<std::string> tags = tag_lines("CFGFIL");
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0], " Configuration file opened: " + dir.string() + "\\etc\\lconfig.cfg");
    EXPECT_EQ(tags[1], " Configuration file failed: " + dir.string() + "\\etc\\z80cnfg");
    EXPECT_EQ(tags[2], " Configuration file failed: C:\\zorva\\\\etc\\z80cnfg");
}

TEST(Configuration, KeepRulesContinuationAndIncludes) {
    const fs::path dir = scratch("CfgRules");
    InDirectory in(dir);
    const std::vector<std::string> z80 = {"  Z80-ITEM A"};
    // Columns 1 and 2 are cut off first; a record that still starts with a blank then continues
    // the one before it. A continuation shares the fate of its item: the one after MSIZE-OTHER
    // goes because that size belongs to another program than DORVAK.
    write_config(dir,
                 {"    CONTINUES-NOTHING",          // the first line follows a dropped line
                  "  LOCAL-ADDRESSES A1 A2",
                  ". comment records do not count",
                  "    A3",
                  "       A4 A5",
                  "  MSIZE-OTHER 100",
                  "    DROPPED-WITH-IT",
                  "INSTALLATION LOST",             // columns 1 and 2 are not read
                  "  @inc.cfg",
                  "  @missing.cfg",
                  "  LETTER-CASE\tUPPER",
                  "  AFTER-INCLUDE X"},
                 &z80);
    // The second record has four leading blanks, so it is a continuation of INCLUDED inside the
    // included file.
    write_file(dir / "inc.cfg", "  INCLUDED Y\n    CONT Z\n");
    int status = -1;
    frame::CFGRED(99, "DORVAK", status);
    // The include file that does not exist leaves the status at 0.
    EXPECT_EQ(status, 0);
    std::vector<std::string> lines;
    for (int i = 1; i <= frame::cfg_line_count(); ++i) lines.emplace_back(plat::trim(frame::cfg_line(i)));
    // An include is not expanded in place. The "@" lines stay as ordinary lines, the included
    // records follow after the last record of lconfig.cfg, and z80cnfg comes last. The tab in
    // LETTER-CASE has become a blank.
    const std::vector<std::string> expected = {
        "LOCAL-ADDRESSES A1 A2", "  A3", "     A4 A5", "STALLATION LOST", "@inc.cfg", "@missing.cfg",
        "LETTER-CASE UPPER", "AFTER-INCLUDE X", "INCLUDED Y", "  CONT Z", "Z80-ITEM A"};
    EXPECT_EQ(lines, expected);

    auto v = texts(6, 50);
    int nval = 0;
    frame::CFGITM("GET", "LOCAL-ADDRESSES", v, 6, nval);
    // One value comes from the item's own line, as A1 and A2 do, and the others from its
    // continuations, across the comment record between them: 2 + 1 + 2 = 5.
    EXPECT_EQ(nval, 5);
    const char* want[] = {"A1", "A2", "A3", "A4", "A5", ","};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)], padded(want[k], 50));
    // With room for three values the count stops at 3, though the item has five.
    auto three = texts(3, 2);
    frame::CFGITM("GET", "LOCAL-ADDRESSES", three, 3, nval);
    EXPECT_EQ(nval, 3);
    EXPECT_EQ(three[2], "A3");
    frame::CFGITM("GET", "INCLUDED", v, 6, nval);
    // Every word of a continuation is a value, its first one too: Y, CONT and Z.
    EXPECT_EQ(nval, 3);
    EXPECT_EQ(v[1], padded("CONT", 50));
    EXPECT_EQ(v[2], padded("Z", 50));
    frame::CFGITM("GET", "LETTER-CASE", v, 1, nval);
    EXPECT_EQ(v[0], padded("UPPER", 50));
    // The record began in column 1 and lost its first two letters, so it is stored as "STALLATION"
    // and this name finds nothing.
    frame::CFGITM("GET", "INSTALLATION", v, 1, nval);
    EXPECT_EQ(nval, 0);
    EXPECT_FALSE(frame::cfg_print_option());
}

TEST(Configuration, OptionsPrintAndReadAll) {
    const fs::path dir = scratch("CfgOptions");
    InDirectory in(dir);
    // After the two-column cut CONFIG-OPTIONS fills columns 1 to 14. With one blank PRINT starts
    // in column 16; with two, as in the second configuration, it starts in column 17 and is found.
    const std::vector<std::string> z80 = {"  MSIZE-OTHER 7"};
    // one blank before PRINT: the word is searched from column 16 and is not found
    write_config(dir, {"  CONFIG-OPTIONS PRINT READALL", "  MSIZE-OTHER 5"}, &z80);
    int status = -1;
    frame::CFGRED(99, "DORVAK", status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(frame::cfg_print_option());
    EXPECT_TRUE(frame::cfg_readall_option());
    // The option line, MSIZE-OTHER 5 and MSIZE-OTHER 7 from z80cnfg make three.
    EXPECT_EQ(frame::cfg_line_count(), 3);  // read-all keeps the other program's size lines
    EXPECT_FALSE(fs::exists(dir / "config.dbg"));

    // An existing config.dbg must survive as config.dbg.bak when the print option writes a new
    // one.
    write_file(dir / "config.dbg", "old debug\n");
    write_config(dir, {"  CONFIG-OPTIONS  PRINT NOREADALL", "  MSIZE-OTHER 5", "  ITEM V"}, &z80);
    frame::CFGRED(99, "DORVAK", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(frame::cfg_print_option());
    EXPECT_FALSE(frame::cfg_readall_option());
    // NOREADALL drops both MSIZE-OTHER lines again, which leaves the option line and ITEM.
    ASSERT_EQ(frame::cfg_line_count(), 2);
    EXPECT_EQ(read_file(dir / "config.dbg.bak"), "old debug\n");
    const auto dbg = read_lines(dir / "config.dbg");
    // Three heading lines, then one for each stored configuration line.
    ASSERT_EQ(dbg.size(), 5u);
    EXPECT_EQ(plat::trim(dbg[0]), " Private directory: " + dir.string());
    EXPECT_EQ(dbg[1], " Config directory : " + dir.string());
    EXPECT_EQ(dbg[2], " No of lines      :          2");
    EXPECT_EQ(plat::trim(dbg[3]), "     CONFIG-OPTIONS  PRINT NOREADALL");
    EXPECT_EQ(plat::trim(dbg[4]), "     ITEM V");

    // PRINT NOPRINT: the later word wins
    write_config(dir, {"  CONFIG-OPTIONS  PRINT NOPRINT"}, &z80);
    frame::CFGRED(99, "DORVAK", status);
    EXPECT_FALSE(frame::cfg_print_option());
}

TEST(Configuration, MissingConfigurationGivesEmptyLookups) {
    const fs::path dir = scratch("CfgMissing");
    InDirectory in(dir);
    int status = 0;
    // The directory holds neither tambriel.ini nor etc, and it is also HOME, so nothing is opened.
    // The lines of an earlier CFGRED must not remain: the count is 0.
    frame::CFGRED(99, "DORVAK", status);
    EXPECT_LT(status, 0);
    EXPECT_EQ(frame::cfg_line_count(), 0);
    auto v = texts(2, 10);
    // Starts at a wrong count, so that the 0 below must have been set by the call.
    int nval = 5;
    frame::CFGITM("GET", "INSTALLATION", v, 2, nval);
    EXPECT_EQ(nval, 0);
    EXPECT_EQ(v[1], padded(",", 10));
    // an operation other than GET leaves the values alone
    v[0] = "untouched ";
    frame::CFGITM("PUT", "INSTALLATION", v, 2, nval);
    EXPECT_EQ(v[0], "untouched ");
}

TEST(Configuration, LinwrdPicksTheWordAfterN) {
    // N counts the runs of blanks to pass, not the words. Leading blanks are such a run, so "
    // LEAD X" gives LEAD for 1, while "ONE TWO  THREE" gives TWO for 1 and THREE for 2. Without a
    // word there the result keeps its old text. The result is 5 characters wide, which cuts
    // VERYLONGWORD to VERYL.
    struct Case {
        const char* line;
        int n;
        const char* expected;
    } cases[] = {
        {"ONE TWO  THREE", 0, "ONE"},   {"ONE TWO  THREE", 1, "TWO"}, {"ONE TWO  THREE", 2, "THREE"},
        {"ONE TWO  THREE", 3, "<old>"}, {"ONE TWO  THREE   ", 3, "<old>"}, {"  LEAD X", 1, "LEAD"},
        {"  LEAD X", 2, "X"},           {"ABC", 1, "<old>"},          {"A VERYLONGWORD", 1, "VERYL"},
    };
    for (const auto& c : cases) {
        std::string w = "<old>";
        frame::LINWRD("GET", c.line, c.n, w);
        EXPECT_EQ(plat::trim(w), c.expected) << c.line << " " << c.n;
    }
    std::string w = "same";
    frame::LINWRD("PUT", "A B", 1, w);
    EXPECT_EQ(w, "same");
}

TEST(Configuration, MemsizWithTheComputerName) {
    const fs::path dir = scratch("CfgMemsiz");
    InDirectory in(dir);
    std::string prog = "DORVAK";
    // MEMSIZ is not given a program name; the MSIZE-DORVAK items apply because the name is set
    // here.
    frame::PGNAME("PUT", prog);
    std::string host(80, ' ');
    frame::CMPNAM(host);
    const std::string h(plat::trim(host));
    if (h.size() > 40) GTEST_SKIP() << "computer name too long for a 70-column configuration line";
    // Empty but passed by address, so write_config still creates a z80cnfg and no line of it mixes
    // with the cases.
    const std::vector<std::string> z80 = {};
    // The most specific item wins: MSIZE-program-subroutine, then MSIZE-program, then MSIZE.
    // Within an item, an entry for this computer beats the plain number, but it does not lift a
    // less specific item: 100 stands against 8000. A blank subroutine name skips the first step.
    // An item without a whole number, such as 12.5, is passed over, and 0 means that no size was
    // found.
    struct Case {
        std::vector<std::string> cfg;
        const char* subnam;
        int expected;
    } cases[] = {
        {{"  MSIZE-DORVAK 5000 " + h + "=8000"}, "DHSBUF", 8000},
        {{"  MSIZE-DORVAK 5000 OTHER" + h + "=8000"}, "DHSBUF", 5000},
        {{"  MSIZE-DORVAK 5000 " + h + "=8000 " + h + "=9000"}, "", 9000},  // the last one wins
        {{"  MSIZE-DORVAK-DHSBUF 100", "  MSIZE-DORVAK 5000 " + h + "=8000", "  MSIZE 7"}, "DHSBUF", 100},
        {{"  MSIZE-DORVAK-DHSBUF 100", "  MSIZE-DORVAK 5000 " + h + "=8000", "  MSIZE 7"}, " ", 8000},
        {{"  MSIZE-DORVAK-DHSBUF 12.5", "  MSIZE 7 " + h + "=9"}, "DHSBUF", 9},
        {{"  MSIZE 7"}, "DHSBUF", 7},
        {{"  MSIZE-DORVAK " + h + "=x", "  MSIZE-DORVAK-DHSBUF abc"}, "DHSBUF", 0},
        {{}, "DHSBUF", 0},
    };
    for (const auto& c : cases) {
        write_config(dir, c.cfg, &z80);
        int status = -1;
        frame::CFGRED(99, "DORVAK", status);
        // Starts at -1, so a 0 can be told from a size that was never set.
        int size = -1;
        frame::MEMSIZ(c.subnam, size);
        EXPECT_EQ(size, c.expected) << (c.cfg.empty() ? std::string() : c.cfg.front()) << " / " << c.subnam;
    }
}

TEST(TextNumbers, TxtintAndTxtrea) {
    // Status -1 means the value was limited to plus or minus 2147483647, -2 that a fraction was
    // cut off toward zero (-7.9 gives -7), and -3 that there is no number. Blank text is a plain
    // 0, blanks inside a number are skipped, and D works as an exponent letter. 123456789 must
    // come back exactly, which single precision could not do: it would give 123456792.
    struct Case {
        const char* text;
        int value;
        int ierr;  // 99: any positive status
    } cases[] = {
        {"12.5", 12, -2},   {"-7.9", -7, -2},     {"3E9", 2147483647, -1}, {"-3E9", -2147483647, -1},
        {"abc", 0, -3},     {"", 0, 0},           {"    ", 0, 0},          {"  42  ", 42, 0},
        {"1 000", 1000, 0}, {"1D3", 1000, 0},     {"12a", 0, 99},          {"123456789", 123456789, 0},
        {"2147483647", 2147483647, 0},            {"+5", 5, 0},            {",", 0, -3},
    };
    for (const auto& c : cases) {
        // No case expects -99, so a status left unset fails the test.
        int ierr = -99;
        EXPECT_EQ(frame::TXTINT(c.text, ierr), c.value) << c.text;
        if (c.ierr == 99) {
            EXPECT_GT(ierr, 0) << c.text;
        } else {
            EXPECT_EQ(ierr, c.ierr) << c.text;
        }
    }
    int ierr = -99;
    EXPECT_FLOAT_EQ(frame::TXTREA("2.5E1", ierr), 25.0F);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(frame::TXTREA(" -0.125 ", ierr), -0.125F);
    EXPECT_EQ(ierr, 0);
    // The largest single-precision number is about 3.4E38; the result is 0 with a positive status,
    // not infinity.
    EXPECT_EQ(frame::TXTREA("1E39", ierr), 0.0F);  // no single-precision number
    EXPECT_GT(ierr, 0);
    EXPECT_EQ(frame::TXTREA("x1", ierr), 0.0F);
    EXPECT_GT(ierr, 0);
}

TEST(TaggedStore, AppendGetClearOverflowAndPrint) {
    int nout = 0, istat = 9;
    // A blank tag clears the lines of all tags, among them any CFGFIL lines left by configuration
    // tests in the same process.
    frame::TAGSTO("CLEAR", " ", {}, 0, nout, istat);
    EXPECT_EQ(istat, 0);
    auto many = texts(118, 10);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = "line" + std::to_string(i);
    frame::TAGSTO("APPEND", "T1", many, 118, nout, istat);
    EXPECT_EQ(istat, 0);
    std::vector<std::string> five = {"a", "b", "c", "d", "e"};
    // The store holds 120 lines in all, not per tag: after 118 only "a" and "b" fit. What fits is
    // kept, and status -1 tells that lines were lost.
    frame::TAGSTO("append", "T2", five, 5, nout, istat);  // small letters are accepted
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(tag_lines("T2"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tag_lines("").size(), 120u);

    auto one = texts(1, 132);
    // GET reports -1 as well when more lines match than there is room for: T2 has two, and one is
    // returned.
    frame::TAGSTO("GET", "T2", one, 1, nout, istat);
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(nout, 1);
    EXPECT_EQ(plat::trim(one[0]), "a");
    // NLIN never reaches past the array
    frame::TAGSTO("GET", "T2", one, 5, nout, istat);
    EXPECT_EQ(nout, 1);

    // Clearing one tag leaves the others, here the two lines of T2, and makes room for the appends
    // below.
    frame::TAGSTO("Clear", "T1", {}, 0, nout, istat);
    EXPECT_EQ(tag_lines("").size(), 2u);
    std::vector<std::string> longline = {std::string(140, 'x')};
    frame::TAGSTO("APPEND", "T3", longline, 1, nout, istat);
    EXPECT_EQ(tag_lines("T3").front(), std::string(132, 'x'));
    // An empty line is stored as a line of its own; it is the third one printed at the end.
    std::vector<std::string> empty = {""};
    frame::TAGSTO("APPEND", "T2", empty, 1, nout, istat);
    // An unknown operation is not reported as an error.
    frame::TAGSTO("UNKNOWN", "T2", {}, 0, nout, istat);
    EXPECT_EQ(istat, 0);

    const fs::path dir = scratch("TagPrint");
    int ios = plat::fio::open({.unit = 31, .file = (dir / "print.txt").string(), .status = "NEW"});
    ASSERT_EQ(ios, 0);
    int in = 5, pr = 31;
    // PRINT writes to the frame's print unit, so that unit is pointed at the file for this one
    // call.
    frame::IOUNIT(1, in, pr);
    frame::TAGSTO("PRINT", "T2", {}, 0, nout, istat);
    (void)plat::fio::close(31);
    in = 5, pr = 6;
    // The unit numbers are shared by the whole process; without this, later output would go to the
    // closed unit 31.
    frame::IOUNIT(1, in, pr);
    // Each line is printed behind one blank, and the T3 line is left out.
    EXPECT_EQ(read_file(dir / "print.txt"), " a\n b\n \n");
}

}  // namespace

}  // namespace test_status
