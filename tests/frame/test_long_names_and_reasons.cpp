// Long names and the reasons of failed opens.  The frame opens a name of up
// to 255 characters (the folder, name and extension joined) and refuses a
// longer one instead of cutting it to the name of another file; a reason
// that the system gave for a failed open is said with the I/O error text;
// and the lines of a reason are broken to fit a listing, never cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "platform/fio.hpp"
#include "test_status_helpers.hpp"
#include "tests/support/test_support.hpp"

namespace test_long_names_and_reasons {

namespace {

using namespace frametest;
namespace fio = plat::fio;
using testsupport::whole_utf8;

constexpr int kUnit = 43;

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

// The name joined from its parts counts whole: at 255 characters the file
// is opened, at 256 nothing is made (not the file of its first 255).
TEST(LongNames, AJoinedNameLongerThan255IsRefusedNotCut) {
    const fs::path dir = scratch("long_names");
    const InDirectory in(dir);
    const std::string stem(251, 's');
    for (const std::string status : {"NEW", "UNKNOWN", "OLD", "FILOPD NEW"}) {
        SCOPED_TRACE(status);
        const auto open = [&](std::string_view ext) {
            int ios = 0;
            if (status == "FILOPD NEW") frame::FILOPD(kUnit, "", stem, ext, "NEW", 10, "UNFORMATTED", ios);
            else frame::FILOPN(kUnit, "", stem, ext, status, "FORMATTED", ios);
            return ios;
        };
        // ".DAT" makes 255: opened (an OLD file must be there).
        if (status == "OLD") write_file(dir / (stem + ".DAT"), "old\n");
        EXPECT_EQ(open(".DAT"), 0);
        (void)fio::close(kUnit);
        fs::remove(dir / (stem + ".DAT"));
        // ".DATA" makes 256: refused, and its first 255 characters are not
        // opened either.
        if (status == "OLD") write_file(dir / (stem + ".DAT"), "the first 255 characters\n");
        EXPECT_EQ(open(".DATA"), frame::IOS_BAD_NAME);
        fio::Inquiry q;
        ASSERT_EQ(fio::inquire(kUnit, q), 0);
        EXPECT_FALSE(q.opened);
        EXPECT_EQ(names_in(dir), status == "OLD" ? std::vector<std::string>{stem + ".DAT"} : std::vector<std::string>{});
        fs::remove(dir / (stem + ".DAT"));
    }
    const auto lines = frame::open_failure_lines(frame::IOS_BAD_NAME, stem + ".DATA");
    EXPECT_EQ(lines, (std::vector<std::string>{"The file name " + stem + ".DATA has 256 characters: a file name takes at most 255.",
                                                "No file is opened under a name cut short."}));
}

// The system's reason is given with the I/O error text when it is known.
TEST(LongNames, TheSystemsReasonFollowsTheErrorText) {
    const fs::path dir = scratch("reasons");
    const InDirectory in(dir);
    int ios = 0;
    frame::FILOPN(kUnit, "", "nodir/RES.DAT", "", "NEW", "FORMATTED", ios);
    EXPECT_EQ(ios, fio::err::OPEN_FAILURE);
    EXPECT_EQ(frame::last_open_errno(), ENOENT);
    EXPECT_EQ(frame::open_failure_lines(ios, "nodir/RES.DAT", frame::last_open_errno()),
              (std::vector<std::string>{"The file nodir/RES.DAT cannot be opened:",
                                        "    30:OPEN FAILURE: " + std::string(std::strerror(ENOENT))}));
    // Without a reason, the error text alone, as before.
    EXPECT_EQ(frame::open_failure_lines(ios, "nodir/RES.DAT"),
              (std::vector<std::string>{"The file nodir/RES.DAT cannot be opened:", "    30:OPEN FAILURE"}));
    EXPECT_FALSE(fs::exists(dir / "nodir"));
}

// Lines broken to a width: at the blank or after the "/" that leaves the
// fullest piece; a run of neither at the width; nothing lost, short lines
// as they are.
TEST(LongNames, LinesAreBrokenToFitNeverCut) {
    const std::string path = "/data/" + std::string(40, 'p') + "/" + std::string(50, 'q') + "/REPORT.DAT";
    const std::string line = "The file " + path + " is being written by another run.";
    const auto broken = frame::broken_lines({line, "It is neither replaced nor renamed."}, 79);
    EXPECT_EQ(broken, (std::vector<std::string>{"The file /data/" + std::string(40, 'p') + "/",
                                                 std::string(50, 'q') + "/REPORT.DAT is being written",
                                                 "by another run.", "It is neither replaced nor renamed."}));
    for (const auto& l : broken) EXPECT_LE(l.size(), 79u) << l;
    // A run without a blank or a "/" is broken at the width.
    const auto run = frame::broken_lines({std::string(200, 'x')}, 79);
    EXPECT_EQ(run, (std::vector<std::string>{std::string(79, 'x'), std::string(79, 'x'), std::string(42, 'x')}));
    // Short lines stay; trailing blanks go.
    EXPECT_EQ(frame::broken_lines({"short   ", "    29:FILE NOT FOUND"}, 79),
              (std::vector<std::string>{"short", "    29:FILE NOT FOUND"}));
}

// A name after a label over lines of a width: cut after a "/" or before a
// blank, whichever leaves the fuller piece (a run of neither at the room
// left), each piece in the column of the first, no line ending in a blank,
// the tail after the last piece on its line, never alone where a piece of
// the name would be read; the pieces joined give the name whole.
TEST(LongNames, NamesAreShownInPiecesThatGiveThemBackWhole) {
    const std::string dirs = [] {
        std::string d;
        for (int k = 0; k < 46; ++k) d += "dir/";
        return d + "RE.DAT";
    }();
    EXPECT_EQ(frame::name_lines("     FILE NAME: ", "REPORT.DAT"), std::vector<std::string>{"     FILE NAME: REPORT.DAT"});
    EXPECT_EQ(frame::name_lines(" Opening of file: ", "nodir/RES.DAT", " failed"),
              std::vector<std::string>{" Opening of file: nodir/RES.DAT failed"});
    EXPECT_EQ(frame::name_lines("ab: ", "x/yy/zzz", " end", {}, 10),
              (std::vector<std::string>{"ab: x/yy/", "    zz", "    z end"}));
    EXPECT_EQ(frame::name_lines("> ", "my report file.dat", {}, {}, 12),
              (std::vector<std::string>{"> my report", "   file.dat"}));
    struct Case {
        std::string label, name, tail, continued;
        std::size_t width;
    };
    const std::vector<Case> cases = {
        {std::string(9, ' '), dirs, "", "", 80},
        {"     FILE NAME: ", dirs, "", "", 80},
        {" Opening of file: ", dirs, " failed", "", 80},
        {" ***   Answer (line 4 of DORVAK.INP): ", dirs, "", " ***" + std::string(34, ' '), 80},
        {" ***   Answer (typed): ", std::string(150, 'x'), "", "", 80},
        {"  ", "a b  c/" + std::string(90, 'q') + " r s/t", " failed", "", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + c.name);
        const auto lines = frame::name_lines(c.label, c.name, c.tail, c.continued, c.width);
        const std::string continued = c.continued.empty() ? std::string(c.label.size(), ' ') : c.continued;
        std::string joined;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_LE(lines[k].size(), c.width) << lines[k];
            EXPECT_NE(lines[k].back(), ' ') << lines[k];
            const std::string& lead = k == 0 ? c.label : continued;
            ASSERT_EQ(lines[k].compare(0, lead.size(), lead), 0) << lines[k];
            joined += lines[k].substr(lead.size());
        }
        const std::string alone = c.tail.empty() ? "" : c.tail.substr(1);
        if (!c.tail.empty() && joined.ends_with(c.tail)) joined.resize(joined.size() - c.tail.size());
        else if (!alone.empty() && joined.ends_with(alone)) joined.resize(joined.size() - alone.size());
        EXPECT_EQ(joined, c.name);
    }
}

// The first N characters of PATTERN repeated (PATTERN whole UTF-8).
std::string characters(const std::vector<std::string>& pattern, std::size_t n) {
    std::string s;
    for (std::size_t k = 0; k < n; ++k) s += pattern[k % pattern.size()];
    return s;
}

// Names of characters of one to four bytes, with and without "/" and
// blanks, of every length up to 120 characters, after the labels of the
// writers and at two widths: every line is whole characters within the
// width, the pieces joined give the name, and a tail follows a piece of the
// name on the last line.  A name that is no UTF-8 is still given back byte
// for byte.
TEST(LongNames, WrappedNamesAreWholeCharacters) {
    const std::vector<std::vector<std::string>> patterns = {
        {"R"}, {"\xc3\xbc"}, {"\xe6\x97\xa5"}, {"\xf0\x9d\x84\x9e"},
        {"a", "\xc3\xbc", "/", "\xe6\x97\xa5", "\xe6\x97\xa5", " ", "\xf0\x9d\x84\x9e", "x"},
        {"d", "\xc3\xbc", "r", "/"}};
    struct Writer {
        std::string label, tail;
    };
    const std::vector<Writer> writers = {{std::string(9, ' '), ""}, {"     FILE NAME: ", ""}, {" Opening of file: ", " failed"}};
    for (const std::size_t width : {std::size_t{80}, std::size_t{30}}) {
        for (const Writer& w : writers) {
            for (const auto& pattern : patterns) {
                for (std::size_t n = 1; n <= 120; ++n) {
                    const std::string name = characters(pattern, n);
                    if (name.front() == ' ' || name.back() == ' ') continue;  // names are trimmed
                    SCOPED_TRACE(w.label + name + " at " + std::to_string(width));
                    const auto lines = frame::name_lines(w.label, name, w.tail, {}, width);
                    const std::string indent(w.label.size(), ' ');
                    std::string joined;
                    for (std::size_t k = 0; k < lines.size(); ++k) {
                        EXPECT_LE(lines[k].size(), width) << lines[k];
                        EXPECT_TRUE(whole_utf8(lines[k])) << lines[k];
                        EXPECT_NE(lines[k].back(), ' ') << lines[k];
                        joined += lines[k].substr(k == 0 ? w.label.size() : indent.size());
                    }
                    const std::string last = lines.back().substr(lines.size() == 1 ? w.label.size() : indent.size());
                    EXPECT_TRUE(last.ends_with(w.tail));
                    EXPECT_GT(last.size(), w.tail.size()) << "the tail alone on its line";
                    EXPECT_EQ(joined, name + w.tail);
                }
            }
        }
    }
    // Bytes that are no UTF-8: continuation bytes without a lead, leads
    // without their continuation bytes.
    std::string bytes;
    for (int k = 0; k < 150; ++k) bytes += static_cast<char>(k % 3 == 0 ? 0xC3 : 0x80 + k % 50);
    for (const std::size_t width : {std::size_t{80}, std::size_t{30}}) {
        const auto lines = frame::name_lines(" Opening of file: ", bytes, " failed", {}, width);
        std::string joined;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_LE(lines[k].size(), width);
            joined += lines[k].substr(18);
        }
        EXPECT_EQ(joined, bytes + " failed");
    }
}

// A line of a message broken to the width (the lines under "WARNING from
// FILE OPEN" that name a file): a run of characters of more than one byte
// without a blank or a "/" is broken between two characters, and nothing
// is lost.
TEST(LongNames, LinesAreBrokenBetweenCharacters) {
    for (const std::string& c : {std::string("\xc3\xbc"), std::string("\xe6\x97\xa5"), std::string("\xf0\x9d\x84\x9e")}) {
        for (std::size_t n = 30; n <= 90; ++n) {
            std::string name;
            for (std::size_t k = 0; k < n; ++k) name += c;
            const std::string line = "It is put back as " + name + ".bak.1.";
            const auto broken = frame::broken_lines({line}, 79);
            std::string joined;
            for (const std::string& l : broken) {
                EXPECT_LE(l.size(), 79u) << l;
                EXPECT_TRUE(whole_utf8(l)) << l;
                joined += l + (l.ends_with("as") ? " " : "");  // the blank dropped at the break after "as"
            }
            EXPECT_EQ(joined, line);
        }
    }
}

}  // namespace

}  // namespace test_long_names_and_reasons
