// The error writer's banners, message lines and the sticky error flag.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "test_msg_support.hpp"

namespace {
using frame_test::UnitFile;
using Lines = std::vector<std::string>;

constexpr int kUnit = 41;

struct BannerCase {
    int severity;
    std::optional<int> number;
    Lines expected;
};

TEST(DvkerrTest, BannerOfEverySeverityByteForByte) {
    const std::string dir = frame_test::scratch_dir();
    const Lines msg{"FIRST LINE", "SECOND LINE"};
    const std::vector<BannerCase> cases = {
        {1, std::nullopt, {"", " *********** ERROR in LICON1 ************", " FIRST LINE", " SECOND LINE", " "}},
        {1, 7, {"", " *********** ERROR  7 in LICON1 ************", " FIRST LINE", " SECOND LINE", " "}},
        {1, 123, {"", " *********** ERROR123 in LICON1 ************", " FIRST LINE", " SECOND LINE", " "}},
        {2, std::nullopt, {"", " ********** ERROR in LICON1 *************", " Returned from lower level", " "}},
        {2, 5, {"", " ********** ERROR in LICON1 *************", " Returned from lower level", " "}},
        {3, std::nullopt, {"", " *********** WARNING from LICON1 ************", " FIRST LINE", " SECOND LINE", " "}},
        {3, 42, {"", " ********** WARNING 42 from LICON1 ************", " FIRST LINE", " SECOND LINE", " "}},
        {0, std::nullopt, {"DVKERR: WRONG ERROR SEVERITY CODE:    0 !", " "}},
        {4, 3, {"DVKERR: WRONG ERROR SEVERITY CODE:    4 !", " "}},
        {-12, std::nullopt, {"DVKERR: WRONG ERROR SEVERITY CODE:  -12 !", " "}},
    };
    int k = 0;
    for (const auto& c : cases) {
        UnitFile u(kUnit, dir + "/case" + std::to_string(k++) + ".txt");
        frame::DVKERR("LICON1", c.number, msg, c.severity, kUnit);
        EXPECT_EQ(u.lines(), c.expected) << "severity " << c.severity;
    }
}

TEST(DvkerrTest, NameLosesTrailingBlanksAndIsCutTo40) {
    const std::string dir = frame_test::scratch_dir();
    {
        UnitFile u(kUnit, dir + "/a.txt");
        frame::DVKERR("DORVAK    ", std::nullopt, 1, kUnit);
        EXPECT_EQ(u.lines(), (Lines{"", " *********** ERROR in DORVAK ************", " "}));
    }
    {
        const std::string name45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghi";
        UnitFile u(kUnit, dir + "/b.txt");
        frame::DVKERR(name45, std::nullopt, 3, kUnit);
        EXPECT_EQ(u.lines(),
                  (Lines{"", " *********** WARNING from " + name45.substr(0, 40) + " ************", " "}));
    }
    {
        UnitFile u(kUnit, dir + "/c.txt");
        frame::DVKERR("  LEAD", std::nullopt, 2, kUnit);
        EXPECT_EQ(u.lines()[1], " ********** ERROR in   LEAD *************");
    }
}

TEST(DvkerrTest, BlankLinesSkippedLongLinesCutTo79) {
    const std::string dir = frame_test::scratch_dir();
    const std::string long100 = std::string(50, 'a') + std::string(50, 'b');
    const Lines msg{"ONE   ", "          ", long100, "", "  TWO  "};
    UnitFile u(kUnit, dir + "/u.txt");
    frame::DVKERR("EQLSOLVE", std::nullopt, msg, 1, kUnit);
    EXPECT_EQ(u.lines(), (Lines{"", " *********** ERROR in EQLSOLVE ************", " ONE", " " + long100.substr(0, 79),
                                "   TWO", " "}));
}

TEST(DvkerrTest, SingleLineAndNoLineForms) {
    const std::string dir = frame_test::scratch_dir();
    {
        UnitFile u(kUnit, dir + "/a.txt");
        frame::DVKERR("READ5", 1, std::string_view("Error reading record"), 1, kUnit);
        EXPECT_EQ(u.lines(), (Lines{"", " *********** ERROR  1 in READ5 ************", " Error reading record", " "}));
    }
    {
        UnitFile u(kUnit, dir + "/b.txt");
        frame::DVKERR("READ5", std::nullopt, std::string_view("   "), 3, kUnit);
        EXPECT_EQ(u.lines(), (Lines{"", " *********** WARNING from READ5 ************", " "}));
    }
    {
        UnitFile u(kUnit, dir + "/c.txt");
        frame::DVKERR("READ5", std::nullopt, std::span<const std::string>(), 1, kUnit);
        EXPECT_EQ(u.lines(), (Lines{"", " *********** ERROR in READ5 ************", " "}));
    }
}

TEST(DvkerrTest, DvkerrLeavesTheFlagAlone) {
    const std::string dir = frame_test::scratch_dir();
    UnitFile u(kUnit, dir + "/u.txt");
    frame::ERRCLR();
    frame::DVKERR("X", std::nullopt, 1, kUnit);
    EXPECT_FALSE(frame::ERRGET());
    frame::ERRSET();
    frame::DVKERR("X", std::nullopt, 1, kUnit);
    EXPECT_TRUE(frame::ERRGET());
    frame::ERRCLR();
}

TEST(DvkerrTest, ErrtxtAndErrlstWriteOnTheMessageUnitAndSetTheFlagAtSeverity1) {
    const std::string dir = frame_test::scratch_dir();
    UnitFile u(6, dir + "/listing.txt");  // word 1 of UNITNO: the message unit 6
    frame::ERRCLR();
    frame::ERRTXT("RMAKVT", "only a warning", 3);
    EXPECT_FALSE(frame::ERRGET());
    frame::ERRTXT("RMAKVT", "Too many values", 2);
    EXPECT_FALSE(frame::ERRGET());
    frame::ERRTXT("RMAKVT", "Too many values", 1);
    EXPECT_TRUE(frame::ERRGET());
    // Sticky: warnings and severity-2 reports do not clear it.
    const Lines two{"LINE A", "LINE B"};
    frame::ERRLST("SAFFAC", two, 3);
    frame::ERRLST("SAFFAC", two, 2);
    EXPECT_TRUE(frame::ERRGET());
    frame::ERRCLR();
    EXPECT_FALSE(frame::ERRGET());
    frame::ERRLST("SAFFAC", two, 1);
    EXPECT_TRUE(frame::ERRGET());
    frame::ERRCLR();
    EXPECT_EQ(u.lines(), (Lines{"", " *********** WARNING from RMAKVT ************", " only a warning", " ",
                                "", " ********** ERROR in RMAKVT *************", " Returned from lower level", " ",
                                "", " *********** ERROR in RMAKVT ************", " Too many values", " ",
                                "", " *********** WARNING from SAFFAC ************", " LINE A", " LINE B", " ",
                                "", " ********** ERROR in SAFFAC *************", " Returned from lower level", " ",
                                "", " *********** ERROR in SAFFAC ************", " LINE A", " LINE B", " "}));
}

TEST(DvkerrTest, FlagRoutines) {
    frame::ERRCLR();
    EXPECT_FALSE(frame::ERRGET());
    frame::ERRSET();
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_TRUE(frame::ERRGET());  // reading does not clear
    frame::ERRCLR();
    EXPECT_FALSE(frame::ERRGET());
}

}  // namespace
