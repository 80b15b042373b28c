// The start banner and the date and time texts.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "frame/banner.hpp"
#include "frame/files.hpp"
#include "frame/hosttext.hpp"
#include "frame/install.hpp"
#include "frame/status.hpp"
#include "platform/fio.hpp"
#include "test_status_helpers.hpp"

namespace {

using namespace frametest;

const char* const kBlockRows[10] = {
    "      **********    ********    *********    ***    ***      ****",
    "      **********   **********   **********   ***    ***     ******",
    "             ***   ***    ***   ***    ***   ***    ***    ***  ***",
    "            ***    ***    ***   ***    ***   ***    ***   ***    ***",
    "           ***     ***    ***   *********     ***  ***    ***    ***",
    "          ***      ***    ***   ********      ***  ***    **********",
    "         ***       ***    ***   ***  ***       ******     **********",
    "        ***        ***    ***   ***   ***      ******     ***    ***",
    "      **********   **********   ***    ***      ****      ***    ***",
    "      **********    ********    ***    ***       **       ***    ***",
};

// A page of expected lines, written at the columns the layout gives.
class Expected {
public:
    // Each line starts as 131 blanks, so put can write at any column without growing the string;
    // written() cuts the page to 79 columns later.
    explicit Expected(int nlines) : lines_(static_cast<std::size_t>(nlines), std::string(131, ' ')) {}
    // Line and column count from 1. Nothing is checked here: the line must exist and the text must
    // end by column 131. Later text overwrites earlier text, blanks included.
    void put(int line, int col, std::string_view text) {
        std::string& l = lines_[static_cast<std::size_t>(line - 1)];
        for (std::size_t k = 0; k < text.size(); ++k) l[static_cast<std::size_t>(col - 1) + k] = text[k];
    }
    std::vector<std::string> written() const {
        std::vector<std::string> out;
        for (const auto& l : lines_) {
            // The cut comes before the trim, so blanks that end up last at column 79 go too. An
            // empty line becomes one blank, the form in which the banner gives its blank lines.
            std::string t(plat::trim(std::string_view(l).substr(0, 79)));
            out.push_back(t.empty() ? " " : t);
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
};

// Builds the 160-character title argument: first title in characters 1 to 80, second in 81 to 160.
// Each replace swaps equal lengths, so the total stays 160 as long as neither title is longer than
// 80.
std::string title160(std::string_view first, std::string_view second = "") {
    std::string t(160, ' ');
    t.replace(0, first.size(), first);
    t.replace(80, second.size(), second);
    return t;
}

// Stands for the access date and time (20 characters) in the comparison.
constexpr std::string_view kTimeField = "<date and time>     ";

// The texts start as blanks at full width, 20 for the user and 25 for the others, before the frame
// routines fill them.
struct Facts {
    std::string user = std::string(20, ' ');
    std::string inst = std::string(25, ' ');
    std::string cpu = std::string(25, ' ');
    std::string os = std::string(25, ' ');
    int id = 0;
};
Facts facts() {
    Facts f;
    frame::USRNAM(f.user);
    bool upper = false;
    frame::INSTNF(f.inst, f.cpu, f.os, f.id, upper);
    return f;
}

// The fact block at line F with the access time left out of the comparison.
void put_facts(Expected& e, int F, const Facts& f, std::string_view version, std::string_view date,
               std::string_view field4) {
    // The label takes 15 characters from column 3, so the values start in column 18. A
    // 20-character value ends in column 37, clear of the right half at column 43.
    e.put(F, 3, "Program id   : " + std::string(version));
    e.put(F + 1, 3, "Release date : " + std::string(date));
    e.put(F + 2, 3, "Access time  : " + std::string(kTimeField));
    // With a blank user name the label is left out as well, and only the right half of this line
    // remains.
    if (!plat::is_blank(f.user)) e.put(F + 3, 3, "User id      : " + f.user);
    e.put(F, 43, "Computer         : " + f.cpu);
    e.put(F + 1, 43, "Impl. update     : " + std::string(field4));
    e.put(F + 2, 43, "Operating system : " + f.os);
    // I10.10 fills with leading zeros to ten digits: an id of 42 is expected as 0000000042.
    e.put(F + 3, 43, "CPU id           : " + plat::fio::format("(I10.10)", f.id));
    e.put(F + 4, 43, "Installation     : " + f.inst);
}

// The block letters of the name and the framed name and title under them,
// common to every SHORT banner of DORVAK.
void put_title_block(Expected& e) {
    for (int r = 0; r < 10; ++r) e.put(4 + r, 1, kBlockRows[r]);
    // The frame is 27 wide from column 27, so its right edge is column 53, where the side stars
    // below must stand.
    e.put(16, 27, std::string(27, '*'));
    e.put(22, 27, std::string(27, '*'));
    for (int l = 17; l <= 21; ++l) {
        e.put(l, 27, "*");
        e.put(l, 53, "*");
    }
    e.put(18, 34, "D O R V A K");
    e.put(20, 32, "Mooring Analysis");
}

// Compares the banner with the expected page; the access time line is
// checked for its form and replaced.
void expect_banner(std::vector<std::string> got, const std::vector<std::string>& want, int time_line) {
    // The sizes must agree before any line is indexed; a failed ASSERT leaves this function only,
    // not the calling test.
    ASSERT_EQ(got.size(), want.size());
    std::string& t = got[static_cast<std::size_t>(time_line - 1)];
    std::string date(11, ' ');
    frame::ACCDAT(date);
    const std::string prefix = "  Access time  : " + date + " ";
    // This has to hold before the time is cut out behind it, since substr throws when its start
    // lies beyond the end of the line.
    ASSERT_EQ(t.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(std::regex_match(t.substr(prefix.size(), 8), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")));
    // The 17 characters of the label stay. The 20 replaced are the date (11), a blank and the time
    // (8), the same length as kTimeField, so the right half keeps its columns and is still
    // compared.
    t.replace(17, 20, kTimeField);
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST(Banner, ShortLayoutForDorvak) {
    const fs::path dir = scratch("BannerShort");
    InDirectory in(dir);
    int st = 0;
    frame::CFGRED(99, "DORVAK", st);
    const Facts f = facts();

    Expected e(34);
    put_title_block(e);
    put_facts(e, 26, f, "6.3-06", "05-JUN-2024", "");

    const auto lines = frame::banner_lines("DORVAK", title160("Mooring Analysis"), "6.3-06    ", std::string(10, ' '),
                                           std::string(80, ' '), "05-JUN-2024", "SHORT");
    expect_banner(lines, e.written(), 28);
    for (const auto& l : lines) EXPECT_LE(l.size(), 79u);

    // BANNER writes the same lines on the unit
    ASSERT_EQ(plat::fio::open({.unit = 40, .file = (dir / "banner.txt").string(), .status = "NEW"}), 0);
    frame::BANNER(40, "DORVAK", title160("Mooring Analysis"), "6.3-06    ", std::string(10, ' '),
                  std::string(80, ' '), "05-JUN-2024", "SHORT");
    (void)plat::fio::close(40);
    const auto file = read_lines(dir / "banner.txt");
    ASSERT_EQ(file.size(), 34u);
    EXPECT_EQ(file[17], lines[17]);
    EXPECT_EQ(file[0], " ");
}

TEST(Banner, NoneWritesNothing) {
    const fs::path dir = scratch("BannerNone");
    EXPECT_TRUE(frame::banner_lines("DORVAK", title160("Mooring Analysis"), "6.3-06", "", "", "05-JUN-2024", "NONE")
                    .empty());
    ASSERT_EQ(plat::fio::open({.unit = 41, .file = (dir / "none.txt").string(), .status = "NEW"}), 0);
    // The trailing blank in the keyword must make no difference: the file stays empty, without
    // even a blank line.
    frame::BANNER(41, "DORVAK", title160("Mooring Analysis"), "6.3-06", "", "", "05-JUN-2024", "NONE ");
    (void)plat::fio::close(41);
    EXPECT_EQ(read_file(dir / "none.txt"), "");
}

TEST(Banner, SecondTitleNotesAndLocalAddresses) {
    const fs::path dir = scratch("BannerNotes");
    InDirectory in(dir);
    // The configuration has to be in the directory before CFGRED is called, or the addresses would
    // not be on the page.
    write_config(dir, {"  LOCAL-ADDRESSES Quay-1 Harbour-Road-2"});
    int st = 0;
    frame::CFGRED(99, "DORVAK", st);
    const Facts f = facts();

    const std::string notes = std::string(50, 'a') + std::string(50, 'b') + "ccccc";
    const auto lines = frame::banner_lines("DORVAK", title160("Mooring Analysis", "Second title"), "6.3-06",
                                           "upd-7", notes, "05-JUN-2024", "SHORT");
    Expected e(44);
    put_title_block(e);
    e.put(24, 34, "Second title");
    put_facts(e, 28, f, "6.3-06", "05-JUN-2024", "upd-7");
    e.put(34, 3, "Special notes for this program version :");
    e.put(35, 6, std::string(50, 'a'));
    e.put(36, 6, std::string(50, 'b'));
    e.put(37, 6, "ccccc");
    e.put(40, 6, "Quay-1");
    e.put(41, 6, "Harbour-Road-2");
    auto want = e.written();
    want.resize(43);  // the last address is on line 41; two more lines follow
    expect_banner(lines, want, 30);
}

TEST(Banner, LongNamesAndTitlesStayOnThePage) {
    const fs::path dir = scratch("BannerLong");
    InDirectory in(dir);
    int st = 0;
    frame::CFGRED(99, "DORVAK", st);
    const std::string title(80, 'T');
    const auto lines = frame::banner_lines(std::string(40, 'N'), title + std::string(80, 'S'), "6.3-06", "", "",
                                           "05-JUN-2024", "SHORT");
    // These are the 34 lines of the plain SHORT banner plus the two that a second title adds.
    ASSERT_EQ(lines.size(), 36u);
    for (const auto& l : lines) EXPECT_LE(l.size(), 79u);
    // Of the 80 letters, the first gives way to the left star of the frame and the last falls
    // beyond column 79, which leaves a star and 78 letters.
    EXPECT_EQ(lines[19], std::string(79, 'T').replace(0, 1, "*"));  // the title starts in column 1
    EXPECT_EQ(lines[23], std::string(79, 'S'));
    EXPECT_EQ(lines[15], std::string(79, '*'));
}

TEST(Banner, UpperCaseConfiguration) {
    const fs::path dir = scratch("BannerUpper");
    InDirectory in(dir);
    write_config(dir, {"  LETTER-CASE UPPER"});
    int st = 0;
    frame::CFGRED(99, "DORVAK", st);
    const auto lines = frame::banner_lines("DORVAK", title160("Mooring Analysis"), "6.3-06", "", "", "05-JUN-2024",
                                           "SHORT");
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_NE(lines[19].find("MOORING ANALYSIS"), std::string::npos);
    for (const auto& l : lines)
        for (char c : l) EXPECT_FALSE(c >= 'a' && c <= 'z') << l;
}

TEST(DateTexts, DatcnvAccdatAcctimToday) {
    // {date YYYYMMDD, text length} -> the text DATCNV leaves
    struct Case {
        const char* yyyymmdd;
        std::size_t width;
        const char* expected;
    };
    const Case cases[] = {
        {"20240605", 11, "05-JUN-2024"},
        {"19991231", 11, "31-DEC-1999"},
        {"20000115", 14, "15-JAN-2000   "},  // a longer text is padded
        {"20240605", 10, "??????????"},      // a text too short is left alone
        {"20241305", 11, "05-   -2024"},     // no 13th month
    };
    for (const Case& c : cases) {
        // Filling with question marks tells a text DATCNV left alone from one it set to blanks.
        std::string t(c.width, '?');
        frame::DATCNV(c.yyyymmdd, t);
        EXPECT_EQ(t, c.expected) << c.yyyymmdd << " in " << c.width;
    }

    // TODAY gets an empty string and must bring it to 8 characters itself, as ACCDAT and ACCTIM
    // must for their own lengths further down.
    std::string today;
    frame::TODAY(today);
    ASSERT_EQ(today.size(), 8u);
    EXPECT_TRUE(std::regex_match(today, std::regex("20[0-9]{2}[01][0-9][0-3][0-9]")));
    std::string acc;
    frame::ACCDAT(acc);
    // DATCNV needs the 11 characters in place beforehand, because it leaves a shorter text
    // unchanged.
    std::string expected(11, ' ');
    frame::DATCNV(today, expected);
    EXPECT_EQ(acc, expected);
    std::string t;
    frame::ACCTIM(t);
    EXPECT_TRUE(std::regex_match(t, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")));
}

}  // namespace
