// The error reporter: DVKERR's banners and message lines, the sticky error
// word and the scope that keeps it, and the headings of the routines' own
// reports (their texts, and their places against the Fortran formats that
// the routines wrote them with).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "test_msg_support.hpp"

namespace test_dvkerr {

namespace {
using frame_test::UnitFile;
using Lines = std::vector<std::string>;

// Checks the error reports record by record: a unit is connected to a file in a scratch directory,
// a report is written on it, and the lines read back are compared with the full expected text. The
// error word is state shared by all the tests in the program, so the tests that look at it first
// put it in a known state and leave it clear. The last two tests take the headings apart from the
// reports, first as plain strings and then at their places, where the reference is the same text
// written through a Fortran format.
constexpr int kUnit = 41;

// One report and the whole file it must produce, including the empty record before the banner and
// the single blank that closes it. A missing number is different from a number of 0, so it is
// optional.
struct BannerCase {
    int severity;
    std::optional<int> number;
    Lines expected;
};

TEST(DvkerrTest, BannerOfEverySeverityByteForByte) {
    const std::string dir = frame_test::scratch_dir();
    const Lines msg{"FIRST LINE", "SECOND LINE"};
    // The number takes three columns, so 7 is written as "ERROR  7" and 123 as "ERROR123"; without
    // one the field is gone. Severity 2 drops both number and message lines for one fixed line. A
    // warning with a number has one star fewer in front than one without. Severities outside 1 to
    // 3 give a line with the code in five columns and no banner, so -12 has two blanks before it.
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
        // Each case gets its own file, so the lines read back belong to one report alone.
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
        // The name has 26 + 10 + 9 = 45 characters; the 40 that are kept end with the "d" of the
        // small letters.
        const std::string name45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghi";
        UnitFile u(kUnit, dir + "/b.txt");
        frame::DVKERR(name45, std::nullopt, 3, kUnit);
        EXPECT_EQ(u.lines(),
                  (Lines{"", " *********** WARNING from " + name45.substr(0, 40) + " ************", " "}));
    }
    {
        UnitFile u(kUnit, dir + "/c.txt");
        frame::DVKERR("  LEAD", std::nullopt, 2, kUnit);
        // Leading blanks are part of the name: the one after "in" and the two of the name make
        // three. Record 0 is the empty one, so the banner is record 1.
        EXPECT_EQ(u.lines()[1], " ********** ERROR in   LEAD *************");
    }
}

// A line longer than 79 characters is broken over lines, never cut: at the
// last blank that leaves a piece of at most 79 (the blank dropped), and a
// run without blank or "/" at 79.  Each record is the blank of the report
// and a piece; put together again, the pieces are the line.
TEST(DvkerrTest, BlankLinesSkippedLongLinesBrokenNeverCut) {
    const std::string dir = frame_test::scratch_dir();
    // Without a blank to break at, the 100 characters split into 79 and 21.
    const std::string long100 = std::string(50, 'a') + std::string(50, 'b');
    // This line has 83 characters. Breaking at its last blank, before the "m", would leave 81,
    // which is too many, so the break falls in the gap before 840.12, and the blanks of that gap
    // appear in neither record.
    const std::string refusal =
        "the least tension of its table with a configuration,     87.3 kN, spans    840.12 m";
    // The all-blank and the empty entry write no record at all. "ONE" loses its trailing blanks,
    // while "  TWO  " keeps its leading two behind the blank of the report.
    const Lines msg{"ONE   ", "          ", long100, "", "  TWO  ", refusal};
    UnitFile u(kUnit, dir + "/u.txt");
    frame::DVKERR("EQLSOLVE", std::nullopt, msg, 1, kUnit);
    EXPECT_EQ(u.lines(), (Lines{"", " *********** ERROR in EQLSOLVE ************", " ONE", " " + long100.substr(0, 79),
                                " " + long100.substr(79), "   TWO",
                                " the least tension of its table with a configuration,     87.3 kN, spans",
                                " 840.12 m", " "}));
    // One blank and at most 79 characters of text.
    for (const std::string& l : u.lines()) EXPECT_LE(l.size(), 80u) << l;
}

// A text of blanks and an empty list come to the same result: the banner is followed at once by
// the closing record, with no empty message line between.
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

// The reporter at severity 1 must neither set nor clear the error word; setting it is left to
// ERRTXT and ERRLST. Both starting states are needed, since from a clear word alone one could not
// see a clearing, nor from a set word a setting.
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
    // ERRTXT and ERRLST take no unit argument, so the file has to be connected to the unit they
    // write on instead of kUnit.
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
    // Cleared in between so that the next check shows ERRLST setting the word by itself, not a
    // value left by ERRTXT.
    frame::ERRCLR();
    EXPECT_FALSE(frame::ERRGET());
    frame::ERRLST("SAFFAC", two, 1);
    EXPECT_TRUE(frame::ERRGET());
    frame::ERRCLR();
    // Six reports in the order of the calls. "Too many values" was passed twice but appears once,
    // because severity 2 replaces the text. The flag calls in between add no record.
    EXPECT_EQ(u.lines(), (Lines{"", " *********** WARNING from RMAKVT ************", " only a warning", " ",
                                "", " ********** ERROR in RMAKVT *************", " Returned from lower level", " ",
                                "", " *********** ERROR in RMAKVT ************", " Too many values", " ",
                                "", " *********** WARNING from SAFFAC ************", " LINE A", " LINE B", " ",
                                "", " ********** ERROR in SAFFAC *************", " Returned from lower level", " ",
                                "", " *********** ERROR in SAFFAC ************", " LINE A", " LINE B", " "}));
}

TEST(DvkerrTest, FlagRoutines) {
    // An earlier test in the same program may have left the word set, so the first check needs
    // this.
    frame::ERRCLR();
    EXPECT_FALSE(frame::ERRGET());
    frame::ERRSET();
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_TRUE(frame::ERRGET());  // reading does not clear
    frame::ERRCLR();
    EXPECT_FALSE(frame::ERRGET());
}

// The word after the scope is set when it was set before or inside. With before true and inside
// false, the caller's earlier error comes back; with before false and inside true, the failure in
// the step is not lost.
TEST(DvkerrTest, KeptErrorWordPutsTheCallersWordAsideAndBack) {
    struct Case {
        bool before, inside, after;
    };
    for (const Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true},
                         Case{true, true, true}}) {
        if (c.before) frame::ERRSET();
        else frame::ERRCLR();
        {
            // Needs a name and its own block: the word is cleared when the object is made and
            // joined with the caller's when the block ends. An unnamed temporary would end at once
            // and protect nothing.
            const frame::KeptErrorWord kept;
            EXPECT_FALSE(frame::ERRGET()) << c.before;  // the step sees only its own failures
            if (c.inside) frame::ERRSET();
        }
        EXPECT_EQ(frame::ERRGET(), c.after) << c.before << c.inside;
    }
    // The last case leaves the word set, which later tests must not inherit.
    frame::ERRCLR();
}

TEST(DvkerrTest, EveryBannerFormIsTheEstablishedText) {
    using frame::Banner;
    // The tail is joined directly to the heading, after any closing stars, so it brings its own
    // blank or comma: CURLI2 with ", IERR= -1" ends in "***, IERR= -1".
    struct Case {
        Banner form;
        const char* name;
        const char* tail;
        const char* text;
    };
    // The texts are compared exactly, uneven stars and spellings such as "Errror" and "**r*"
    // included, so tidying one of them in the library fails here. Forms without a place for the
    // name get "IGNORED", which must not turn up in the result.
    const Case cases[] = {
        {Banner::routine, "REAMIL", "", "*** ERROR IN ROUTINE REAMIL ***"},
        {Banner::routine_wide, "DYNLIN", "", "***** ERROR IN ROUTINE DYNLIN *****"},
        {Banner::routine_open, "ADBUOY", ", AT  LABEL =     10", "ERROR IN ROUTINE ADBUOY, AT  LABEL =     10"},
        {Banner::routine_lower, "CURLI2", ", IERR= -1", "*** ERROR in routine CURLI2 ***, IERR= -1"},
        {Banner::routine_lower_open, "RASCIIN", "", "*** ERROR in routine RASCIIN"},
        {Banner::routine_mixed, "CABDAT", "", "** Error in routine CABDAT **"},
        {Banner::routine_mixed3, "COLIDA", "", "*** Error in routine COLIDA ***"},
        {Banner::routine_mixed5, "RMASS", "", "***** Error in routine RMASS *****"},
        {Banner::routine_misspelt, "XLTEN", "", "Errror in routine XLTEN"},
        {Banner::in, "POL1", " NX1=   0", "*** ERROR IN POL1 *** NX1=   0"},
        {Banner::in_open, "LINCUR", ":", "** ERROR IN LINCUR:"},
        {Banner::in_subroutine, "INTSP", ".", "*** ERROR IN SUBROUTINE INTSP."},
        {Banner::named, "PTAB73", ", FLAG=", "*** ERROR PTAB73, FLAG="},
        {Banner::from, "IBGT02", " ERROR WRITING", "*** ERROR FROM IBGT02 *** ERROR WRITING"},
        {Banner::from_open, "PTCL73", ", ERROR FLAG=", "*** ERROR FROM PTCL73, ERROR FLAG="},
        {Banner::return_from, "RWACOF", "", "*** ERROR RETURN FROM RWACOF ***"},
        {Banner::return_from_wide, "RDRACO_OLD", "", "***  ERROR RETURN FROM RDRACO_OLD  ***"},
        {Banner::return_from_marked, "RMAKVT", "", "**r*  ERROR RETURN FROM RMAKVT  ***"},
        {Banner::return_from_open, "HYPERG", " CALLED FROM LINCUR", "** ERROR RETURN FROM HYPERG CALLED FROM LINCUR"},
        {Banner::return_from_library, "S A M  LIBRARY ROUTINE COMSOL", "",
         "*** ERROR RETURN FROM  S A M  LIBRARY ROUTINE COMSOL"},
        {Banner::return_from_unclosed, "MRES73", ", ERROR FLAG =", "*** ERROR RETURN FROM MRES73, ERROR FLAG ="},
        {Banner::return_lower, "a matrix library routine", "", "*** ERROR return from a matrix library routine"},
        {Banner::return_lower_closed, "IDHS00", "", "*** ERROR return from IDHS00 ***"},
        {Banner::return_mixed_routine, "WAMPAR", "", "***  Error return from routine WAMPAR  ***"},
        {Banner::return_from_routine, "FD1SEA", "", "*** ERROR RETURN FROM ROUTINE - FD1SEA - ***"},
        {Banner::return_from_routine_open, "AXIALSTIFF", "", "*** ERROR RETURN FROM ROUTINE - AXIALSTIFF ***"},
        {Banner::in_lower_colon, "FREADM", "Error return from BUILDFEM", "ERROR in FREADM: Error return from BUILDFEM"},
        {Banner::library, "DRAK", "   ", "**DRAK ERROR   "},
        {Banner::plain, "IGNORED", " in routine LTS_STORE", "*** ERROR *** in routine LTS_STORE"},
        {Banner::plain_open, "IGNORED", " in reading wave spectrum", "*** ERROR in reading wave spectrum"},
        {Banner::plain_uneven, "IGNORED", " CANNOT OPEN FILE x", "*** ERROR ** CANNOT OPEN FILE x"},
        {Banner::plain_double, "IGNORED", ", ICAT00 ", "** ERROR **, ICAT00 "},
        {Banner::plain_spaced, "IGNORED", "  INPUT NOT ACCEPTED.", "****  ERROR  ***  INPUT NOT ACCEPTED."},
        {Banner::plain_mixed, "IGNORED", " in decoding.", "*** Error in decoding."},
        {Banner::plain_mixed_wide, "IGNORED", " in reading parameter ", "***  Error in reading parameter "},
        {Banner::input, "IGNORED", ", Value(s) out of range!", "*** ERROR INPUT ***, Value(s) out of range!"},
        {Banner::input_uneven, "IGNORED", ", NP MUST", "** ERROR INPUT ***, NP MUST"},
        {Banner::input_open, "IGNORED", " LINE NUMBER = ", "**ERROR INPUT LINE NUMBER = "},
    };
    for (const Case& c : cases) EXPECT_EQ(frame::banner_text(c.form, c.name, c.tail), c.text) << c.text;
}

// A banner at its place writes what the routine's own Fortran format wrote.
TEST(DvkerrTest, BannerPlacesWriteWhatTheFormatsWrote) {
    const std::string dir = frame_test::scratch_dir();
    struct Case {
        frame::BannerPlace place;
        const char* format;
    };
    // Each slash before the text stands for one empty record, as does one after it, and nX for n
    // blanks: before 2, indent 7, after 1 matches "(/,/,7X,A,/)". List-directed output, "*",
    // starts a record with one blank, hence indent 1. Fields not named keep their defaults, which
    // must equal a bare "(A)".
    const Case cases[] = {
        {{}, "(A)"},
        {{.indent = 1}, "*"},
        {{.indent = 5}, "(5X,A)"},
        {{.before = 1, .indent = 7}, "(/7X,A)"},
        {{.before = 2, .indent = 12}, "(/,/,12X,A)"},
        {{.before = 1, .indent = 7, .after = 1}, "(/,7X,A,/)"},
        {{.before = 2, .indent = 7, .after = 1}, "(/,/,7X,A,/)"},
    };
    int k = 0;
    for (const Case& c : cases) {
        UnitFile ours(kUnit, dir + "/ours" + std::to_string(k) + ".txt");
        frame::error_banner(kUnit, frame::Banner::routine_wide, "NWFUNC", c.place, " TAIL");
        // Read before the same unit is connected to the second file.
        const auto got = ours.lines();
        // The counter moves on only here, so both files of a pair carry the same number.
        UnitFile theirs(kUnit, dir + "/theirs" + std::to_string(k++) + ".txt");
        // The heading is spelled out in full, so the format contributes only the layout and the
        // reference does not depend on the banner code.
        plat::fio::write(kUnit, c.format, "***** ERROR IN ROUTINE NWFUNC ***** TAIL");
        EXPECT_EQ(got, theirs.lines()) << c.format;
    }
}

}  // namespace

}  // namespace test_dvkerr
