// Print control, the fixed unit numbers and the report's page header.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frame/prtcom.hpp"
#include "test_msg_support.hpp"

namespace {
using frame_test::UnitFile;
using Lines = std::vector<std::string>;

TEST(PrtcomTest, StartValues) {
    // A new area is used because PRTCOM is shared and other tests change it.
    const frame::PrtcomArea fresh;
    EXPECT_EQ(fresh.nchfig, 64);
    EXPECT_EQ(fresh.linecount, 0);
    EXPECT_EQ(fresh.header.size(), 67u);
    EXPECT_EQ(fresh.runid.size(), 100u);
    EXPECT_TRUE(fresh.header.blank());
    EXPECT_TRUE(fresh.runid.blank());
}

TEST(PrtcomTest, ThrusterTypeNamesAreIndexedByType) {
    EXPECT_EQ(frame::PRTCOM.thruster_type(1).view(), "AZIMUTH ");
    EXPECT_EQ(frame::PRTCOM.thruster_type(2).view(), "FIXED   ");
    // A type outside 1..2 (read from a file) gives blanks, never a stray read.
    EXPECT_EQ(frame::PRTCOM.thruster_type(0).view(), "        ");
    EXPECT_EQ(frame::PRTCOM.thruster_type(3).view(), "        ");
}

TEST(PrtcomTest, UnitNumbersAndUnitList) {
    // These are words 1 to 14 in order. The unit list below starts at word 4, which leaves 14 - 3
    // = 11 elements.
    const std::array<int, 14> expected{6, 6, 5, 5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    EXPECT_EQ(frame::UNITNO.word, expected);
    const auto list = frame::UNITNO.unit_list();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0], 5);   // input unit
    EXPECT_EQ(list[1], 6);   // print unit
    EXPECT_EQ(list[3], 20);  // report unit, element 4
    EXPECT_EQ(list[7], 16);  // response file
    EXPECT_EQ(list[8], 17);  // response identification file
    EXPECT_EQ(list[10], 6);
}

// Each name reads its own word: the table is filled with the word numbers
// themselves, so a name on the wrong word shows the word it read.
TEST(PrtcomTest, UnitWordsAndListElementsByName) {
    frame::UnitnoArea u;
    // The words hold 101 to 114, so a failed check shows directly which word was read: 107 means
    // word 7.
    for (int i = 1; i <= 14; ++i) u.word[static_cast<std::size_t>(i - 1)] = 100 + i;
    // Words 3 and 9 have no row here, so their values are not checked by name.
    const struct {
        const char* name;
        int got, word;
    } words[] = {{"error_unit", u.error_unit(), 1},         {"message_unit", u.message_unit(), 2},
                 {"input_unit", u.input_unit(), 4},         {"screen_unit", u.screen_unit(), 5},
                 {"file_unit", u.file_unit(), 6},           {"report_unit", u.report_unit(), 7},
                 {"plot_device", u.plot_device(), 8},       {"curve_file_unit", u.curve_file_unit(), 10},
                 {"response_file_unit", u.response_file_unit(), 11},
                 {"system_file_unit", u.system_file_unit(), 12},
                 {"screen_device", u.screen_device(), 13},  {"menu_message_unit", u.menu_message_unit(), 14}};
    for (const auto& w : words) EXPECT_EQ(w.got, 100 + w.word) << w.name;

    // The unit list's element k is word k + 3.
    const frame::UnitList ul{u.unit_list()};
    // The element numbers count from 1. Element 4 should give 100 + 4 + 3 = 107, the value placed
    // in word 7; element 6 has no row.
    const struct {
        const char* name;
        int got, element;
    } elements[] = {{"input", ul.input(), 1},          {"screen", ul.screen(), 2},
                    {"file", ul.file(), 3},            {"report", ul.report(), 4},
                    {"plot_device", ul.plot_device(), 5}, {"curve_file", ul.curve_file(), 7},
                    {"response_file", ul.response_file(), 8}, {"system_file", ul.system_file(), 9},
                    {"screen_device", ul.screen_device(), 10}, {"message", ul.message(), 11}};
    for (const auto& e : elements) EXPECT_EQ(e.got, 100 + e.element + 3) << e.name;

    // A short list gives the fixed unit of each element it lacks, never a read past its end.
    const std::array<int, 2> two{41, 42};
    const frame::UnitList sl{two};
    EXPECT_EQ(sl.input(), 41);
    EXPECT_EQ(sl.screen(), 42);
    // The list ends at element 2, so element 4 falls back to the fixed report unit, 20.
    EXPECT_EQ(sl.report(), 20);
    EXPECT_EQ(sl.screen_device(), 72);
    EXPECT_EQ(sl.message(), 6);
    const frame::UnitnoArea at_start;
    const frame::UnitList fresh{at_start.unit_list()};
    EXPECT_EQ(fresh.file(), 10);
    EXPECT_EQ(fresh.curve_file(), 15);
    EXPECT_EQ(fresh.system_file(), 17);
    EXPECT_EQ(fresh.plot_device(), -2190);
}

TEST(PrtcomTest, LincntCountsAndWritesThePageHeaderUnlessNIs1) {
    const std::string dir = frame_test::scratch_dir();
    // A unit number of the test's own, placed in element 4 of the list, sends the page header to
    // the file opened below.
    constexpr int kReport = 43;
    const std::array<int, 11> units{5, 6, 10, kReport, -2190, 14, 15, 16, 17, 72, 6};
    // The count, header and run text live in the shared PRTCOM, so the count starts from 0 here
    // and is set back to 0 at the end for the tests that follow.
    frame::PRTCOM.linecount = 0;
    frame::PRTCOM.header = "DORVAK Version 6.3-06  04-MAR-2008 14:05";
    // The two halves use different letters because the run text is printed as two lines of 50
    // characters; a wrong split would mix a's and b's.
    frame::PRTCOM.runid = std::string(50, 'a') + std::string(50, 'b');
    UnitFile u(kReport, dir + "/report.txt");
    int count = -1;

    // With N equal to 1 the count goes up by one and nothing is written to the report.
    frame::LINCNT(units, 1, count);
    EXPECT_EQ(count, 1);
    frame::LINCNT(units, 1, count);
    EXPECT_EQ(count, 2);
    // N of 0 adds nothing to the count but still writes the header.
    frame::LINCNT(units, 0, count);
    EXPECT_EQ(count, 2);
    // Adds 3 to the count of 2 and writes the header a second time.
    frame::LINCNT(units, 3, count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(frame::PRTCOM.linecount, 5);

    // str() gives the full width of 67 with its trailing blanks, which the report line keeps as
    // well.
    const std::string header = "     " + frame::PRTCOM.header.str();
    const Lines block{header, std::string(15, ' ') + std::string(50, 'a'), std::string(15, ' ') + std::string(50, 'b'),
                      ""};
    // Four calls were made, but the two with N equal to 1 wrote nothing, so the block is expected
    // twice.
    Lines expected = block;
    expected.insert(expected.end(), block.begin(), block.end());
    const Lines got = u.lines();
    EXPECT_EQ(got, expected);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].size(), 72u);  // 5 blanks and the 67 characters
    frame::PRTCOM.linecount = 0;
}

TEST(PrtcomTest, LincntWithAShortUnitListOnlyCounts) {
    frame::PRTCOM.linecount = 10;
    // Two elements hold no report unit, which would be element 4. N of 0 would otherwise write a
    // header, so this call shows that the header is skipped while the count of 10 is still
    // returned.
    const std::array<int, 2> units{5, 6};
    int count = 0;
    frame::LINCNT(units, 0, count);
    EXPECT_EQ(count, 10);
    frame::PRTCOM.linecount = 0;
}

}  // namespace
