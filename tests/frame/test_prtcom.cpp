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
    const std::array<int, 14> expected{6, 6, 5, 5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(frame::UNITNO(i), expected[static_cast<std::size_t>(i - 1)]) << i;
    const auto list = frame::UNITNO.unit_list();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0], 5);   // input unit
    EXPECT_EQ(list[1], 6);   // print unit
    EXPECT_EQ(list[3], 20);  // report unit, element 4
    EXPECT_EQ(list[7], 16);  // response file
    EXPECT_EQ(list[8], 17);  // response identification file
    EXPECT_EQ(list[10], 6);
}

TEST(PrtcomTest, LincntCountsAndWritesThePageHeaderUnlessNIs1) {
    const std::string dir = frame_test::scratch_dir();
    constexpr int kReport = 43;
    const std::array<int, 11> units{5, 6, 10, kReport, -2190, 14, 15, 16, 17, 72, 6};
    frame::PRTCOM.linecount = 0;
    frame::PRTCOM.header = "DORVAK Version 6.3-06  04-MAR-2008 14:05";
    frame::PRTCOM.runid = std::string(50, 'a') + std::string(50, 'b');
    UnitFile u(kReport, dir + "/report.txt");
    int count = -1;

    frame::LINCNT(units, 0, 1, count);
    EXPECT_EQ(count, 1);
    frame::LINCNT(units, 0, 1, count);
    EXPECT_EQ(count, 2);
    frame::LINCNT(units, 99, 0, count);  // LINES is not used
    EXPECT_EQ(count, 2);
    frame::LINCNT(units, 0, 3, count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(frame::PRTCOM.linecount, 5);

    const std::string header = "     " + frame::PRTCOM.header.str();
    const Lines block{header, std::string(15, ' ') + std::string(50, 'a'), std::string(15, ' ') + std::string(50, 'b'),
                      ""};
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
    const std::array<int, 2> units{5, 6};
    int count = 0;
    frame::LINCNT(units, 0, 0, count);
    EXPECT_EQ(count, 10);
    frame::PRTCOM.linecount = 0;
}

}  // namespace
