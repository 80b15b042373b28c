// The message module: lines, "$$" fields, framing by severity, suppression,
// the misuse reports and the fatal misuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/msg.hpp"
#include "frame/pgexit.hpp"
#include "test_msg_support.hpp"

namespace {
using frame_test::UnitFile;
using Lines = std::vector<std::string>;

// Drives the message module through its public calls and compares the records that reach two
// scratch files, one for messages and one for misuse reports. A text enters the buffer, its "$$"
// fields are filled from left to right, and MSGUSE writes the lines behind a star margin or drops
// them, then empties the buffer. That state is global in MSGCOM, so the fixture resets the module
// around each of its tests. Reading a unit's lines closes it, so expectations on files come after
// the last write. Misuses that end the run are executed in a child process, and its print file is
// read afterwards.
constexpr int kMsgUnit = 44;
// Differs from the message unit so that a test can tell a regular message from a misuse report.
constexpr int kPrintUnit = 45;

/// A record of the message unit: a blank, then the output line.
std::string rec(const std::string& s) { return " " + s; }

/// The misuse block of MSGILL for an empty buffer.
Lines block(const std::string& routine, const std::string& text_and_value) {
    // The final record of a report is a single blank. Callers supply the number inside the text,
    // right-justified in nine columns: 10 is written as seven blanks and "10".
    return {"***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: " + routine,
            "      " + text_and_value, "      MESSAGE BUFFER IS EMPTY.", " "};
}

// Keeps the order of the parts, so a comparison also fixes the order in which several reports were
// written.
Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class MsgTest : public ::testing::Test {
protected:
    // The module is reset before the units are opened, so nothing left by an earlier test decides
    // where this one writes. IOUNIT then directs the misuse reports to the print file.
    void SetUp() override {
        dir_ = frame_test::scratch_dir();
        frame::msg_reset_module();
        msg_ = std::make_unique<UnitFile>(kMsgUnit, dir_ + "/messages.txt");
        print_ = std::make_unique<UnitFile>(kPrintUnit, dir_ + "/print.txt");
        int in = 5, pr = kPrintUnit;
        frame::IOUNIT(1, in, pr);
    }
    // The print unit number goes back to 6 before unit 45 is closed, so the module is not left
    // pointing at a closed unit.
    void TearDown() override {
        int in = 5, pr = 6;
        frame::IOUNIT(1, in, pr);
        msg_.reset();
        print_.reset();
        frame::msg_reset_module();
    }
    // The parameters are copies because MESSAG writes corrected values back into its arguments. A
    // test that wants to see the corrections has to call MESSAG with its own variables.
    void init(int nstars = 5, int mstaru = 2) { frame::MESSAG(kMsgUnit, nstars, mstaru); }
    // Closes the unit before reading. Call it after the last MSGUSE of a test; further calls read
    // the same file again.
    Lines messages() { return msg_->lines(); }
    Lines printed() { return print_->lines(); }

    std::string dir_;
    std::unique_ptr<UnitFile> msg_;
    std::unique_ptr<UnitFile> print_;
};

// With NSTARS 5 the margin is six columns wide: the stars right-justified in five, then a blank.
// Level 2 gives three blanks, "**" and a blank. The stars stand on the first line of a message,
// the next line gets six blanks, and trailing blanks of the text are dropped.
TEST_F(MsgTest, StarMarginShowsTheSeverity) {
    init();
    for (int sev : {0, 1, 2}) {
        frame::MSGPUT("FIRST LINE");
        frame::MSGPUT("SECOND LINE   ");
        frame::MSGUSE(sev);
    }
    EXPECT_EQ(messages(), (Lines{rec("      FIRST LINE"), rec("      SECOND LINE"), rec("    * FIRST LINE"),
                                 rec("      SECOND LINE"), rec("   ** FIRST LINE"), rec("      SECOND LINE")}));
    EXPECT_TRUE(printed().empty());
}

TEST_F(MsgTest, SeverityCodesSelectTheLevel) {
    init();
    // Makes the default level 1, which differs from both level 0 and the cap of 2, so the margin
    // shows which rule chose the level.
    frame::MSGDSU(1);
    // Codes from 100 up mean 100 plus the level: 105 asks for level 5 and is cut to 2, as is a
    // plain 7. Both -1 and 99 select the default level.
    const std::vector<std::pair<int, std::string>> cases = {
        {-100, "      "},  // help message at level 0
        {-1, "    * "},    // default level
        {99, "    * "},
        {150, "   ** "},   // 100 + level 2
        {105, "   ** "},   // capped at MSTARU
        {7, "   ** "},
        {100, "      "},
    };
    Lines expected;
    for (const auto& [isev, margin] : cases) {
        frame::MSGPUT("TEXT");
        frame::MSGUSE(isev);
        expected.push_back(rec(margin + "TEXT"));
    }
    EXPECT_EQ(messages(), expected);
}

// The report quotes the buffer with "TEXT" still in it, so a bad code does not cost the message:
// it is written once, at default level 2.
TEST_F(MsgTest, IllegalSeverityIsReportedAndUsesTheDefaultLevel) {
    init();
    frame::MSGDSU(2);
    frame::MSGPUT("TEXT");
    frame::MSGUSE(-7);
    EXPECT_EQ(messages(), (Lines{rec("   ** TEXT")}));
    EXPECT_EQ(printed(), (Lines{"***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: MSGUSE",
                                "      ILLEGAL VALUE OF ISEV=       -7", "      CONTENTS OF MESSAGE BUFFER:",
                                "      TEXT", " "}));
}

// Both forms of the code are tried, plain 2 and 100 + 2, since neither may write a bare margin
// when no line is stored.
TEST_F(MsgTest, EmptyBufferWritesNothing) {
    init();
    frame::MSGUSE(2);
    frame::MSGUSE(102);
    EXPECT_TRUE(messages().empty());
}

// The value -7324 takes five of its six columns, so one padding blank joins the literal blank
// after "=". In the version line, "6.3-06" is padded to eight columns and the literal blank
// follows, which gives three blanks before the date.
TEST_F(MsgTest, FieldsAreFilledInOrder) {
    init();
    frame::MSGPUT("ERROR RETURN FROM ZVFTOL, ERROR FLAG = $$$$$$ ");
    frame::MSGINT(-7324);
    frame::MSGUSE(2);
    frame::MSGPUT("Zvftool    version $$$$$$$$ $$$$$$$$$$$");
    frame::MSGTXT("6.3-06  ");
    frame::MSGTXT("04-MAR-2008");
    frame::MSGUSE(0);
    // The brackets make the field edges visible, so padding on the left or right and overfilled
    // fields show up in the output.
    frame::MSGPUT("[$$$$] [$$$$] [$$$] [$$$$$]");
    frame::MSGINT(123456);  // too wide: stars
    frame::MSGINT(-5);      // right-justified
    frame::MSGTXT("ABCD");  // too long: stars
    frame::MSGTXT("AB");    // left-justified, blank-padded
    frame::MSGUSE(1);
    EXPECT_EQ(messages(), (Lines{rec("   ** ERROR RETURN FROM ZVFTOL, ERROR FLAG =  -7324"),
                                 rec("      Zvftool    version 6.3-06   04-MAR-2008"),
                                 rec("    * [****] [  -5] [***] [AB   ]")}));
    EXPECT_TRUE(printed().empty());
}

// Expected result of one field search. The column pos counts from 1, width includes a leading type
// letter and the decimal point, and ndec counts the "$" after the point or letter.
struct FieldCase {
    std::string line;
    int pos, width, ndec;
    char type;
};

TEST_F(MsgTest, FieldKindsWidthsAndDecimals) {
    // In "A = $$$.$$" the field starts in column 5, is 3 + 1 + 2 = 6 wide and has 2 decimals. A
    // lower-case "e" is not a type letter, so "e$$" is an integer field from column 2. Letters
    // that do not touch a "$", as in "THE END", are passed over.
    const std::vector<FieldCase> cases = {
        {"A = $$$.$$", 5, 6, 2, 'F'}, {"E$$$", 1, 4, 3, 'E'},     {"$$$$", 1, 4, 0, 'I'},
        {"X $$G$$$ Y", 3, 6, 3, 'G'}, {"F$$", 1, 3, 2, 'F'},      {"VALUE .$$", 7, 3, 2, 'F'},
        {"$$$. END", 1, 4, 0, 'F'},   {"e$$", 2, 2, 0, 'I'},      {"THE END $$E$", 9, 4, 1, 'E'},
    };
    for (const auto& c : cases) {
        init();  // clears the buffer and the search position
        frame::MSGPUT(c.line);
        int line = 0, pos = 0, width = 0, ndec = 0;
        char type = ' ';
        frame::FINDLC(line, pos, width, ndec, type);
        EXPECT_EQ(line, 1) << c.line;
        EXPECT_EQ(pos, c.pos) << c.line;
        EXPECT_EQ(width, c.width) << c.line;
        EXPECT_EQ(ndec, c.ndec) << c.line;
        EXPECT_EQ(type, c.type) << c.line;
    }
}

TEST_F(MsgTest, FieldSearchMovesOnAcrossLines) {
    init();
    frame::MSGPUT("$$ AND $$$$");
    frame::MSGPUT("NO FIELD HERE");
    frame::MSGPUT("VALUE $$$$$");
    int line = 0, pos = 0, width = 0, ndec = 0;
    char type = ' ';
    frame::FINDLC(line, pos, width, ndec, type);
    EXPECT_EQ((std::vector<int>{line, pos, width}), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(frame::MSGCOM.jpos, 3);
    frame::FINDLC(line, pos, width, ndec, type);
    EXPECT_EQ((std::vector<int>{line, pos, width}), (std::vector<int>{1, 8, 4}));
    frame::FINDLC(line, pos, width, ndec, type);
    EXPECT_EQ((std::vector<int>{line, pos, width}), (std::vector<int>{3, 7, 5}));
    EXPECT_EQ(frame::MSGCOM.jpos, 2 * 80 + 12);
    EXPECT_EQ(type, 'I');
}

// A search without a hit runs through the 24 * 80 = 1920 characters and stops at 1921, the J of
// the report. The value is not lost: it is appended in its own width.
TEST_F(MsgTest, FillAfterTheLastFieldIsReportedAndAppended) {
    init();
    frame::MSGPUT("COUNT $$");
    frame::MSGINT(12);
    frame::MSGINT(345);      // no field left: appended after one blank
    frame::MSGTXT("UNITS");  // likewise
    frame::MSGUSE(0);
    EXPECT_EQ(messages(), (Lines{rec("      COUNT 12 345 UNITS")}));
    const Lines report1{"***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: FINDLC",
                        "      $$ FIELD NOT FOUND, J=     1921", "      CONTENTS OF MESSAGE BUFFER:",
                        "      COUNT 12", " "};
    // The second report already quotes 345, since each report is written before its own value is
    // appended.
    const Lines report2{"***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: FINDLC",
                        "      $$ FIELD NOT FOUND, J=     1921", "      CONTENTS OF MESSAGE BUFFER:",
                        "      COUNT 12 345", " "};
    EXPECT_EQ(printed(), concat({report1, report2}));
}

// The appended text starts in column 62, after 60 characters and one blank, so 73 - 62 + 1 = 12
// characters fit: "one two thre". The split falls at the last blank among them. The 68-character
// word has no blank to split at and moves to a new line whole.
TEST_F(MsgTest, AppendedTextWrapsAtItsLastFittingBlank) {
    init();  // NSTARS 5: text may reach column 73
    const std::string sixty(60, 'x');
    frame::MSGPUT(sixty);
    frame::MSGAPP(1, "one two three four five");  // columns 62..: "one two " fits, "three" does not
    frame::MSGAPP(1, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnop");  // 68, no blank
    frame::MSGUSE(0);
    EXPECT_EQ(messages(), (Lines{rec("      " + sixty + " one two"), rec("      three four five"),
                                 rec("      abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnop")}));
}

// Here S is the column where the appended text would start and W the last one allowed, so W - S +
// 1 characters fit. For 66 characters that is 73 - 68 + 1 = 6, "ab cde", and the cut falls after
// "ab".
TEST_F(MsgTest, AppendSplitsOnlyAtABlank) {
    init();
    frame::MSGPUT(std::string(70, 'x'));  // S = 72, W = 73: two characters fit
    frame::MSGAPP(1, "ab cd");            // no blank among them: the whole text on a new line
    frame::MSGAPP(1, "Q");
    frame::MSGUSE(0);
    frame::MSGPUT(std::string(69, 'y'));  // S = 71: three characters fit, the third a blank
    frame::MSGAPP(1, "ab cd");
    frame::MSGUSE(0);
    frame::MSGPUT(std::string(66, 'w'));  // S = 68: six fit, the last blank among them is the third
    frame::MSGAPP(1, "ab cdefgh");
    frame::MSGUSE(0);
    // The first argument is the number of blanks put before the text. On an empty buffer they are
    // kept, so "START" follows six margin columns and three blanks.
    frame::MSGAPP(3, "START");            // no line in use: line 1 starts blank
    frame::MSGUSE(0);
    EXPECT_EQ(messages(), (Lines{rec("      " + std::string(70, 'x')), rec("      ab cd Q"),
                                 rec("      " + std::string(69, 'y') + " ab"), rec("      cd"),
                                 rec("      " + std::string(66, 'w') + " ab"), rec("      cdefgh"),
                                 rec("         START")}));
}

// A text of 80 characters fills a line without a marker. A longer one gives 78 characters and " &"
// to the first line, 76 between "& " and " &" to the middle ones, and up to 78 after "& " to the
// last. For 300 characters that is 78 + 76 + 76 + 70.
TEST_F(MsgTest, LongTextsAreContinuedOnNewLines) {
    init();
    const std::string t80(80, 'a');
    frame::MSGPUT(t80);
    frame::MSGUSE(0);
    std::string t81(78, 'b');
    t81 += "XYZ";
    frame::MSGPUT(t81);
    frame::MSGUSE(0);
    std::string t300;
    for (int i = 0; i < 300; ++i) t300 += static_cast<char>('A' + i % 26);
    frame::MSGPUT(t300);
    EXPECT_EQ(frame::MSGCOM.nlines, 4);
    EXPECT_EQ(frame::MSGCOM.line(1), t300.substr(0, 78) + " &");
    EXPECT_EQ(frame::MSGCOM.line(2), "& " + t300.substr(78, 76) + " &");
    EXPECT_EQ(frame::MSGCOM.line(3), "& " + t300.substr(154, 76) + " &");
    EXPECT_EQ(frame::MSGCOM.line(4), plat::pad("& " + t300.substr(230, 70), 80));
    frame::MSGUSE(0);
    const Lines got = messages();
    // One line, then two, then four. The middle pieces of the last text were compared in the
    // buffer above, so only its final record is checked here.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0], rec("      " + t80));
    EXPECT_EQ(got[1], rec("      " + std::string(78, 'b') + " &"));
    EXPECT_EQ(got[2], rec("      & XYZ"));
    EXPECT_EQ(got[6], rec("      & " + t300.substr(230, 70)));
}

TEST_F(MsgTest, TwentyFifthLineClearsTheBufferWithAReport) {
    init();
    Lines report{"***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: MSGPUT",
                 "      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24", "      CONTENTS OF MESSAGE BUFFER:"};
    for (int i = 1; i <= 24; ++i) {
        const std::string l = "LINE " + std::to_string(i);
        frame::MSGPUT(l);
        report.push_back("      " + l);
    }
    report.push_back(" ");
    frame::MSGPUT("LINE 25");
    EXPECT_EQ(frame::MSGCOM.nlines, 1);
    frame::MSGUSE(0);
    EXPECT_EQ(messages(), (Lines{rec("      LINE 25")}));
    EXPECT_EQ(printed(), report);
}

TEST_F(MsgTest, PiecesBeyondTheTwentyFourthLineAreDropped) {
    init();
    for (int i = 1; i <= 23; ++i) frame::MSGPUT("L");
    frame::MSGPUT(std::string(200, 'z'));  // three pieces, room for one
    EXPECT_EQ(frame::MSGCOM.nlines, 24);
    EXPECT_EQ(frame::MSGCOM.line(24), std::string(78, 'z') + " &");
    frame::MSGUSE(0);
    EXPECT_EQ(messages().size(), 24u);
    EXPECT_TRUE(printed().empty());
}

// "OFF" with level n adds one to the counters of levels 0 to n, "ON" takes one off, and a message
// is written only while the counter of its level is 0. Level 1 goes 1, 2, 1 here, so "D" is still
// held back and "E" is the first to pass. "RESET" clears the counters whatever their depth.
TEST_F(MsgTest, SuppressionCountersNest) {
    init();
    frame::MSGLVL("OFF", 1);
    frame::MSGPUT("A");
    frame::MSGUSE(1);  // suppressed, buffer cleared
    frame::MSGPUT("B");
    frame::MSGUSE(0);  // suppressed
    frame::MSGPUT("C");
    frame::MSGUSE(2);  // level 2 is not suppressed
    frame::MSGLVL("OFF", 1);
    frame::MSGLVL("ON", 1);
    frame::MSGPUT("D");
    frame::MSGUSE(1);  // still suppressed once
    frame::MSGLVL("ON", 1);
    frame::MSGPUT("E");
    frame::MSGUSE(1);
    frame::MSGLVL("OFF", 2);
    frame::MSGLVL("OFF", 2);
    frame::MSGLVL("RESET", 0);
    frame::MSGPUT("F");
    frame::MSGUSE(2);
    frame::MSGLVL("OFF", 7);  // beyond MSTARU: levels 0..2
    frame::MSGPUT("G");
    frame::MSGUSE(2);
    frame::MSGLVL("RESET", 0);
    EXPECT_EQ(messages(), (Lines{rec("   ** C"), rec("    * E"), rec("   ** F")}));
    EXPECT_TRUE(printed().empty());
}

// "ON" works upwards from level 0 and stops at a counter that is already 0, so a counter does not
// become negative and swallow a later "OFF".
TEST_F(MsgTest, OnWithoutOffIsReportedAndStopsAtThatLevel) {
    init();
    frame::MSGLVL("OFF", 0);  // level 0 suppressed once, level 1 not at all
    frame::MSGLVL("ON", 1);   // lifts level 0, then meets the 0 of level 1
    EXPECT_EQ(frame::MSGCOM.supp[0], 0);
    EXPECT_EQ(frame::MSGCOM.supp[1], 0);
    EXPECT_EQ(printed(), block("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=        1"));
}

// MSTARU is cut from 12 to 10 first, and NSTARS 3 is then too small for ten stars and is raised to
// 10; the order of the reports depends on this. MSGSEV(1, 3) leaves the values 4 and 2 in place
// because 3 is not below 1. The first text is stored after the last misuse, so block() with its
// empty-buffer line fits each report.
TEST_F(MsgTest, NonFatalMisusesAreReportedAndTheRunGoesOn) {
    int nstars = 3, mstaru = 12;
    frame::MESSAG(kMsgUnit, nstars, mstaru);
    EXPECT_EQ(mstaru, 10);
    EXPECT_EQ(nstars, 10);
    EXPECT_EQ(frame::MSGCOM.MSTARU, 10);
    EXPECT_EQ(frame::MSGCOM.NSTARS, 10);
    frame::MSGDSU(12);
    EXPECT_EQ(frame::MSGCOM.LSTARU, 10);
    frame::MSGDSU(-3);
    EXPECT_EQ(frame::MSGCOM.LSTARU, 0);
    frame::MSGSEV(1, 3);
    EXPECT_EQ(frame::MSGCOM.IERR, 4);
    EXPECT_EQ(frame::MSGCOM.IWAR, 2);
    frame::MSGSEV(6, 3);
    EXPECT_EQ(frame::MSGCOM.IERR, 6);
    EXPECT_EQ(frame::MSGCOM.IWAR, 3);
    frame::MSGPUT("STILL RUNNING");
    frame::MSGUSE(10);
    EXPECT_EQ(messages(), (Lines{rec("********** STILL RUNNING")}));
    EXPECT_EQ(printed(), concat({block("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:       10"),
                                 block("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:       10"),
                                 block("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:       10"),
                                 block("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:        0"),
                                 block("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:        1")}));
}

// Changes the default level, the severity bounds, the suppression counters and the buffer, so the
// second MESSAG has something to undo in each.
TEST_F(MsgTest, InitialisationSetsTheDefaults) {
    init(5, 2);
    frame::MSGDSU(2);
    frame::MSGSEV(9, 1);
    frame::MSGLVL("OFF", 2);
    frame::MSGPUT("LEFT OVER");
    init(4, 1);  // again: everything back
    EXPECT_EQ(frame::MSGCOM.iunit, kMsgUnit);
    EXPECT_EQ(frame::MSGCOM.NSTARS, 4);
    EXPECT_EQ(frame::MSGCOM.MSTARU, 1);
    EXPECT_EQ(frame::MSGCOM.LSTARU, 0);
    EXPECT_EQ(frame::MSGCOM.IERR, 4);
    EXPECT_EQ(frame::MSGCOM.IWAR, 2);
    EXPECT_EQ(frame::MSGCOM.nlines, 0);
    EXPECT_EQ(frame::MSGCOM.jpos, 1);
    EXPECT_EQ(frame::MSGCOM.maxlin, 24);
    EXPECT_EQ(frame::MSGCOM.linlen, 80);
    EXPECT_EQ(frame::MSGCOM.buflen, 1920);
    for (int c : frame::MSGCOM.supp) EXPECT_EQ(c, 0);
    // The buffer keeps its characters when cleared.
    EXPECT_EQ(plat::trim(frame::MSGCOM.line(1)), "LEFT OVER");
    // Stored over the remains of "LEFT OVER", the shorter text must come out as "NEW" and not as
    // "NEWT OVER". Its margin is five columns now, four for stars and one blank.
    frame::MSGPUT("NEW");
    frame::MSGUSE(1);
    EXPECT_EQ(messages(), (Lines{rec("   * NEW")}));
}

// Only the first record of a line carries the margin; what follows a line feed starts after the
// record's leading blank. Two line feeds in a row give a blank record, while one at the end of the
// text adds none.
TEST_F(MsgTest, LineFeedsSplitTheOutputIntoRecords) {
    init();
    frame::MSGPUT("AB\nCD");
    frame::MSGUSE(0);
    frame::MSGPUT("EF\n\nGH");
    frame::MSGUSE(0);
    frame::MSGPUT("IJ\n");
    frame::MSGUSE(0);
    EXPECT_EQ(messages(), (Lines{rec("      AB"), rec("CD"), rec("      EF"), " ", rec("GH"), rec("      IJ")}));
}

// The box needs both conditions: a code of 100 or more and a level that reaches IERR, here 2. Code
// 2 fails the first and 101 the second. The box comes in addition to the message unit, which
// receives 2 + 1 + 1 = 4 records.
TEST_F(MsgTest, ErrorEndCodeShowsAnErrorBox) {
    init();
    frame::MSGSEV(2, 1);  // level 2 is an error
    frame::MSGPUT("DISK FULL");
    frame::MSGPUT("ON UNIT 12");
    ::testing::internal::CaptureStderr();
    frame::MSGUSE(102);  // end code 102
    const std::string box = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(box.find("Error: "), std::string::npos) << box;
    EXPECT_NE(box.find("DISK FULL"), std::string::npos) << box;
    EXPECT_NE(box.find("ON UNIT 12"), std::string::npos) << box;

    ::testing::internal::CaptureStderr();
    frame::MSGPUT("NOT AN ERROR BOX");
    frame::MSGUSE(2);    // end code 2: no box
    frame::MSGPUT("NOR THIS");
    frame::MSGUSE(101);  // end code 100 + 1
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(messages().size(), 4u);
}

// The first write finds unit 46 closed, and that result is kept. Opening the unit later does not
// help, nor does switching to the message unit, which the fixture has had open all along.
TEST_F(MsgTest, UnitNotOpenAtTheFirstWriteIsNeverWritten) {
    constexpr int kLateUnit = 46;
    int nstars = 5, mstaru = 2;
    frame::MESSAG(kLateUnit, nstars, mstaru);
    frame::MSGPUT("LOST");
    frame::MSGUSE(2);
    UnitFile late(kLateUnit, dir_ + "/late.txt");
    frame::MSGPUT("LOST TOO");
    frame::MSGUSE(2);
    // The look-up is made once per run, not again after a later MESSAG.
    frame::MESSAG(kMsgUnit, nstars, mstaru);
    frame::MSGPUT("ALSO LOST");
    frame::MSGUSE(2);
    EXPECT_TRUE(late.lines().empty());
    EXPECT_TRUE(messages().empty());
}

// Unit 0 turns the output off, but MSGUSE still empties the buffer, so texts do not pile up.
TEST_F(MsgTest, NoUnitOutputForUnitZero) {
    int nstars = 5, mstaru = 2;
    frame::MESSAG(0, nstars, mstaru);
    frame::MSGPUT("NOWHERE");
    frame::MSGUSE(2);
    EXPECT_EQ(frame::MSGCOM.nlines, 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(printed().empty());
}

// ---------------------------------------------------------------- fatal misuses

/// In the child: the module as at program start, the print unit on FILE, then BODY.
void run_with_print_unit(const std::string& file, void (*body)()) {
    // A forked child starts with whatever earlier tests left in the module, so it is reset here
    // before BODY runs.
    frame::msg_reset_module();
    plat::fio::OpenSpec spec;
    spec.unit = kPrintUnit;
    spec.file = file;
    spec.status = "REPLACE";
    EXPECT_EQ(plat::fio::open(spec), 0);
    int in = 5, pr = kPrintUnit;
    frame::IOUNIT(1, in, pr);
    body();
}

/// Runs BODY in a child with the print unit on FILE; the child must end with exit code 1.
Lines fatal_report(const std::string& file, void (*body)()) {
    // BODY is a plain function pointer, so the lambdas passed in cannot capture locals. The file
    // is the way back from the child, whose memory the parent does not see. The empty pattern
    // accepts whatever the child writes to stderr.
    EXPECT_EXIT(run_with_print_unit(file, body), ::testing::ExitedWithCode(1), "");
    return frame_test::read_lines(file);
}

// Follows the misuse block in each fatal case below. The comparison is exact, so the records of
// eight blanks count as well.
const Lines kWindupAndWalk{" ***** WINDUP DUMMY ROUTINE CALLED",
                           "        ",
                           "        ",
                           " %PROGRAM WALKBACK BY DERIZU:WALK:",
                           " _________________________________",
                           "        ",
                           " %NOT IMPLEMENTED"};

// The report names MSGICK, the check that stops the run, and not the routine the caller used.
TEST(MsgDeathTest, AddingALineBeforeInitialisationEndsTheRun) {
    const std::string dir = frame_test::scratch_dir();
    const Lines got = fatal_report(dir + "/print.txt", [] { frame::MSGPUT("TOO EARLY"); });
    EXPECT_EQ(got, concat({block("MSGICK", "MESSAG HAS NOT BEEN INITIALISED        0"), kWindupAndWalk}));
}

// Appending passes through the same check as MSGPUT, so the report is identical.
TEST(MsgDeathTest, AppendingBeforeInitialisationEndsTheRun) {
    const std::string dir = frame_test::scratch_dir();
    const Lines got = fatal_report(dir + "/print.txt", [] { frame::MSGAPP(1, "TOO EARLY"); });
    EXPECT_EQ(got, concat({block("MSGICK", "MESSAG HAS NOT BEEN INITIALISED        0"), kWindupAndWalk}));
}

TEST(MsgDeathTest, UnknownSuppressionOptionEndsTheRun) {
    const std::string dir = frame_test::scratch_dir();
    const Lines got = fatal_report(dir + "/print.txt", [] {
        int nstars = 5, mstaru = 2;
        // MESSAG must come first, or the run would end on the missing initialisation instead. Unit
        // 0 suffices because only the print file is compared.
        frame::MESSAG(0, nstars, mstaru);
        frame::MSGLVL("BOGUS", 1);
    });
    // The text with the option is 31 characters long and is filled to 79 before the nine-column
    // number, unlike the other reports, where the number follows the text directly.
    const std::string text = plat::pad("ILLEGAL VALUE OF OPTION = BOGUS", 79);
    EXPECT_EQ(got, concat({block("MSGLVL", text + "        0"), kWindupAndWalk}));
}

// A field with a decimal point may not run straight into E; in "$$E$" the letter is legal because
// a "$" follows it. The buffer holds a line at this point, so the report quotes it, still
// unfilled, and block() does not apply.
TEST(MsgDeathTest, RealFieldEndingInALetterEndsTheRun) {
    const std::string dir = frame_test::scratch_dir();
    const Lines got = fatal_report(dir + "/print.txt", [] {
        int nstars = 5, mstaru = 2;
        frame::MESSAG(0, nstars, mstaru);
        frame::MSGPUT("X = $$.$$E");
        frame::MSGTXT("1.5");
    });
    EXPECT_EQ(got, concat({Lines{"***** ILLEGAL USE OF \"MESSAG\" MODULE *****", "      SUBROUTINE: FINDLC",
                                 "      $$ FIELD MAY NOT END WITH . E F G        0",
                                 "      CONTENTS OF MESSAGE BUFFER:", "      X = $$.$$E", " "},
                           kWindupAndWalk}));
}

}  // namespace
