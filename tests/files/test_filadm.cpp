// The numbered files: FILADM's options, opens, appends and error reports;
// READLN, GRTC and GETFR.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "files_fixture.hpp"
#include "files/filadm.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace {

using namespace filestest;
namespace fio = plat::fio;

// The arguments of one FILADM call, set by default to open the report file on unit 20 without a
// question. A test changes just the fields it is about, and what FILADM hands back in the name,
// type, record length and status is read from the same fields afterwards.
struct Args {
    int iop = files::FILADM_OPEN;
    int ifil = files::FILE_REPORT;
    int lfu = 20;
    int iquest = 0;
    std::string name = plat::pad("REPORT.DAT", 72);
    int iftyp = 1;
    int nrec = 0;
    int ierr = 5;  // a value FILADM leaves alone unless it fails or ends an append scan
    void call() { files::FILADM(iop, ifil, lfu, iquest, name, iftyp, nrec, 6, ierr); }
};

// Both ends are included, and each line ends in a newline, so that text appended to the result
// starts on a line of its own.
std::string numbered_lines(int from, int to) {
    std::string s;
    for (int k = from; k <= to; ++k) s += "line " + std::to_string(k) + "\n";
    return s;
}

// ------------------------------------------------------------------ errors

class FiladmErrors : public DialogueDir {};

TEST_F(FiladmErrors, EachErrorHasItsStatusMessageAndParameterList) {
    struct Case {
        const char* what;
        int iop, ifil, iftyp;
        const char* name;
        // Most cases need just the return for the pause. The two report files that reach the open
        // have "N" before it, for the question whether to append.
        const char* answers;  // the questions' answers and the pause after the report
        int ierr;
        std::vector<std::string> shown;     // lines the report must hold
        std::vector<std::string> not_shown; // texts it must not hold
    };
    const std::vector<Case> cases = {
        {"option 7", 7, 4, 1, "REPORT.DAT", "\n", files::FILADM_ERR_OPTION,
         {" *********** ERROR  3 in FILADM ************", " Wrong routine option number, IOP",
          "     ROUTINE OPTION.............IOP     =     7",
          "     FILE NUMBER................IFIL    =     4 Report file",
          "     FILE UNIT..................LFU     =    20", "     QUESTION OF FILE NAME......IQUEST  =     0",
          "     FILE TYPE..................IFTYP   =     1", "     NUMBER OF WORDS PR RECORD..NREC    =     0"},
         {"FILE NAME:", "IOSTAT"}},
        {"file number 10", 1, 10, 1, "REPORT.DAT", "\n", files::FILADM_ERR_FILE_NUMBER,
         {" *********** ERROR  2 in FILADM ************", " File number out of range",
          "     FILE NUMBER................IFIL    =    10                     "},
         {}},
        {"file number 2 asked", 5, 2, 1, "REPORT.DAT", "\n", files::FILADM_ERR_FILE_NUMBER,
         {" File number out of range", "     FILE NUMBER................IFIL    =     2"},
         {}},
        {"response file of type 2", 1, 8, 2, "RES.DAT", "\n", files::FILADM_ERR_PARAMETERS,
         {" *********** ERROR  1 in FILADM ************", " Input parameters out of range",
          "     FILE NUMBER................IFIL    =     8 Response file",
          "     FILE TYPE..................IFTYP   =     2"},
         {}},
        {"missing system file", 1, 3, 1, "A_VERY_LONG_MISSING_FILE_NAME.DAT", "\n", files::FILADM_ERR_NOT_FOUND,
         {" *********** ERROR  7 in FILADM ************", " System data file is not found : A_VERY_LONG_MISSING_"},
         {"FILE_NAME.DAT", "ROUTINE OPTION"}},
        {"report in a missing directory", 1, 4, 1, "no_such_dir/REPORT.DAT", "N\n\n", files::FILADM_ERR_OPEN,
         {" *********** ERROR  4 in FILADM ************",
          " Error opening file - confer operative system manuals",
          "     ERROR CODE..................IOSTAT = "},
         {"FILE NAME:"}},
        {"report with a blank name", 1, 4, 1, "", "N\n\n", files::FILADM_ERR_OPEN,
         {" Error opening file - confer operative system manuals", "     ERROR CODE..................IOSTAT =    43"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialogue is started afresh for each case, so that its state does not carry over from
        // the case before.
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
        input(c.answers);
        Args a;
        a.iop = c.iop;
        a.ifil = c.ifil;
        a.iftyp = c.iftyp;
        // The name field has a fixed width, as in the other tests here, and an empty name becomes
        // 72 blanks.
        a.name = plat::pad(c.name, 72);
        a.call();
        EXPECT_EQ(a.ierr, c.ierr);
        const std::string out = listing();
        const auto lines = lines_of(out);
        for (const auto& s : c.shown) {
            bool found = false;
            // A match at the start of the line is enough: the IOSTAT line, for instance, is given
            // without its number where that depends on the system, and file descriptions may be
            // followed by blanks.
            for (const auto& l : lines) found = found || l.rfind(s, 0) == 0;
            EXPECT_TRUE(found) << "missing: [" << s << "]\n" << out;
        }
        // Unlike the wanted lines, these texts may not turn up anywhere in the listing. For the
        // missing system file this shows that the name is cut after 20 characters.
        for (const auto& s : c.not_shown) EXPECT_EQ(out.find(s), std::string::npos) << s << "\n" << out;
        // every report ends in the pause
        EXPECT_NE(out.find("Press <return> to continue"), std::string::npos) << out;
        // A failed open must not leave the missing directory behind as a side effect.
        EXPECT_FALSE(fs::exists(dir_ / "no_such_dir"));
    }
}

TEST_F(FiladmErrors, NameLineAfterAnAskedName) {
    // Three answers are taken in this order: the file name, "N" to appending, and the return for
    // the pause after the report.
    input("no_such_dir/X.DAT\nN\n\n");
    Args a;
    a.iquest = 1;
    a.call();
    EXPECT_EQ(a.ierr, files::FILADM_ERR_OPEN);
    const std::string out = listing();
    // The question line is followed at once by the type line, so the name does not come between
    // them. It has a line of its own, which the reports on names not asked for lack.
    EXPECT_NE(out.find("\n     QUESTION OF FILE NAME......IQUEST  =     1\n     FILE TYPE"), std::string::npos) << out;
    EXPECT_NE(out.find("\n     FILE NAME: no_such_dir/X.DAT\n"), std::string::npos) << out;
}

TEST_F(FiladmErrors, CloseRewindBackspaceDoNotCheckTheFileNumber) {
    write_file(dir_ / "A.DAT", "one\ntwo\n");
    // The unit is opened directly and not through FILADM, so the calls below act on it by its unit
    // number alone.
    ASSERT_EQ(fio::open({.unit = 30, .file = "A.DAT", .status = "OLD"}), 0);
    std::string rec;
    ASSERT_EQ(fio::read_record(30, rec), 0);
    // The second read leaves the position behind "two", which is what makes the step back visible.
    ASSERT_EQ(fio::read_record(30, rec), 0);
    EXPECT_EQ(rec, "two");

    Args a;
    a.lfu = 30;
    // An open refuses file number 10 as out of range; these three options must work in spite of
    // it.
    a.ifil = 10;
    a.iop = files::FILADM_BACKSPACE;
    a.call();
    // One step back from the end gives "two" again; after the rewind below the next record is
    // "one".
    ASSERT_EQ(fio::read_record(30, rec), 0);
    EXPECT_EQ(rec, "two");
    a.iop = files::FILADM_REWIND;
    a.call();
    ASSERT_EQ(fio::read_record(30, rec), 0);
    EXPECT_EQ(rec, "one");
    a.iop = files::FILADM_CLOSE;
    a.call();
    fio::Inquiry q;
    // The inquiry itself succeeds on a closed unit, and the flag in its result tells that the unit
    // is closed.
    EXPECT_EQ(fio::inquire(30, q), 0);
    EXPECT_FALSE(q.opened);
    // None of the three calls touched the status, which still holds its starting value, and
    // nothing was reported.
    EXPECT_EQ(a.ierr, 5);
    EXPECT_EQ(listing(), "");
}

// ------------------------------------------------------------------ opens

class FiladmOpen : public DialogueDir {};

TEST_F(FiladmOpen, NameQuestionCompressesTheAnswer) {
    input("    OUT.DAT\nN\n");
    Args a;
    a.iquest = 1;
    a.call();
    EXPECT_EQ(a.ierr, 5);
    // The answer replaces the contents but not the width: the name comes back filled with blanks
    // to its 72 characters.
    EXPECT_EQ(a.name.size(), 72u);
    EXPECT_EQ(plat::trim(a.name), "OUT.DAT");
    // Writing through the unit shows that the file opened is the one named in the answer and not
    // the default.
    fio::write(20, "(A)", "text");
    (void)fio::close(20);
    EXPECT_EQ(file("OUT.DAT"), "text\n");
    const std::string out = listing();
    EXPECT_NE(out.find(" Name of report file\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" Append data to file if it already exists ? (N)"), std::string::npos) << out;
}

TEST_F(FiladmOpen, ShortNameIsAskedAllTheSame) {
    input("SHORT.DAT\nN\n");
    Args a;
    a.iquest = 1;
    a.name = plat::pad("R.DAT", 12);
    a.call();
    // The field keeps its 12 characters: nine of the answer and three blanks.
    EXPECT_EQ(a.name, "SHORT.DAT   ");
    EXPECT_TRUE(fs::exists(dir_ / "SHORT.DAT"));
    EXPECT_NE(listing().find(" Old    (R.DAT"), std::string::npos);
}

TEST_F(FiladmOpen, EmptyAnswerKeepsTheDefault) {
    // The first empty line answers the name question and the second the append question, whose
    // default is N.
    input("\n\n");
    Args a;
    a.iquest = 1;
    a.call();
    EXPECT_EQ(plat::trim(a.name), "REPORT.DAT");
    EXPECT_TRUE(fs::exists(dir_ / "REPORT.DAT"));
}

TEST_F(FiladmOpen, AskOnlyOpensNothing) {
    // Both questions are asked, and even a "Y" to appending neither opens the unit nor creates the
    // file.
    input("ASKED.DAT\nY\n");
    Args a;
    a.iop = files::FILADM_ASK;
    a.iquest = 1;
    a.call();
    EXPECT_EQ(plat::trim(a.name), "ASKED.DAT");
    EXPECT_EQ(a.ierr, 5);
    fio::Inquiry q;
    EXPECT_EQ(fio::inquire(20, q), 0);
    EXPECT_FALSE(q.opened);
    EXPECT_FALSE(fs::exists(dir_ / "ASKED.DAT"));
    EXPECT_NE(listing().find("Append data to file"), std::string::npos);
}

// Opening a file that may already exist, with the append answer: where the
// new lines land, what FILADM returns, and what is kept as ".bak".  IERR
// stays 5 unless an append scan ran to the end of the old file (0).
struct AppendCase {
    const char* what;
    int ifil;
    int lfu;
    const char* name;
    // An absent value differs from an empty string, which would stand for a file that exists but
    // holds nothing.
    std::optional<std::string> existing;  // none: the file does not exist
    const char* answer;                   // to "Append data to file if it already exists ?"
    std::vector<std::string> written;
    // 0 tells that the scan met the end of the file. In the system file it stops at END, so 5
    // stays although the text is appended.
    int ierr;
    std::string content;
    std::optional<std::string> bak;  // none: no ".bak" is made
};

TEST_F(FiladmOpen, AppendOrReplaceAnExistingFile) {
    const std::string long_report = numbered_lines(1, 10050);
    const AppendCase cases[] = {
        {"a report not appended to is replaced, the old one kept", files::FILE_REPORT, 20, "REPORT.DAT",
         "old 1\nold 2\n", "N", {"new"}, 5, "new\n", "old 1\nold 2\n"},
        {"appending to a report follows its last line, comments and blanks too", files::FILE_REPORT, 20,
         "REPORT.DAT", "first\n\n'third is a comment\n", "Y", {"appended"}, 0,
         "first\n\n'third is a comment\nappended\n", std::nullopt},
        {"appending to a report that does not exist creates it", files::FILE_REPORT, 20, "REPORT.DAT", std::nullopt,
         "Y", {"only"}, 5, "only\n", std::nullopt},
        {"appending to a long report writes at its true end", files::FILE_REPORT, 20, "REPORT.DAT", long_report, "Y",
         {"appended"}, 0, long_report + "appended\n", std::nullopt},
        {"appending to a system file replaces from its END on", files::FILE_EXTERNAL_PRINT, 9, "new_moor.dvk",
         "VESSEL POSITION\n 0 0 0\nLINE DATA\n 1 2 3\n  END\nstale 1\nstale 2\n", "Y", {"THRUSTER DATA", "END"}, 5,
         "VESSEL POSITION\n 0 0 0\nLINE DATA\n 1 2 3\nTHRUSTER DATA\nEND\n", std::nullopt},
        {"appending to a print file without END writes at its end", files::FILE_EXTERNAL_PRINT, 9, "P.DAT",
         "a\nb\n", "Y", {"c"}, 0, "a\nb\nc\n", std::nullopt},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / c.name);
        // Several cases share one file name. A copy left by the first of them would fail the later
        // checks that no ".bak" is made.
        std::filesystem::remove(dir_ / (std::string(c.name) + ".bak"));
        if (c.existing) write_file(dir_ / c.name, *c.existing);
        restart(std::string(c.answer) + "\n");
        Args a;
        a.ifil = c.ifil;
        a.lfu = c.lfu;
        a.name = plat::pad(c.name, 72);
        a.call();
        EXPECT_EQ(a.ierr, c.ierr);
        // The lines go in wherever FILADM has left the unit, so the contents compared below show
        // the position it chose.
        for (const std::string& line : c.written) fio::write(c.lfu, "(A)", line);
        (void)fio::close(c.lfu);
        EXPECT_EQ(file(c.name), c.content);
        const fs::path bak = dir_ / (std::string(c.name) + ".bak");
        if (c.bak)
            EXPECT_EQ(file(std::string(c.name) + ".bak"), *c.bak);
        else
            EXPECT_FALSE(fs::exists(bak));
    }
}

// A name asked with a present value longer than the 70 characters the
// question takes (the identification file of a long response file name, 83
// characters): an empty answer keeps the whole name, a new one replaces all
// of it, no character of the old name left behind it.
TEST_F(FiladmOpen, APresentValueLongerThanTheQuestionIsKeptWholeOrReplacedWhole) {
    // The folder has 52 characters and the file part 29 with its slash, 81 in all: more than the
    // question's 70 and the usual 72, but within the 83 of the field used below.
    const std::string folder = "results_of_the_long_term_simulation_in_the_north_sea";
    std::filesystem::create_directories(dir_ / folder);
    const std::string longest = folder + "/ID_storm_of_january_2026.DAT";
    ASSERT_GT(longest.size(), 72u);
    struct Case {
        const char* answer;
        std::string opened;
    };
    // A single slash counts like an empty answer and keeps the present name. The first two cases
    // open the same file, and its contents must still be one line after the second, so it is
    // written anew and not appended to.
    const Case cases[] = {{"", longest}, {"/", longest}, {"short.id", "short.id"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The name is the one answer supplied: this kind of file brings no append question that
        // would need another.
        restart(std::string(c.answer) + "\n");
        Args a;
        a.ifil = files::FILE_RESPONSE_ID;
        a.lfu = 17;
        a.iquest = 1;
        a.name = plat::pad(longest, 83);
        a.call();
        EXPECT_EQ(a.ierr, 5);
        EXPECT_EQ(plat::trim(a.name), c.opened);
        fio::write(17, "(A)", "written");
        (void)fio::close(17);
        EXPECT_EQ(file(c.opened), "written\n");
    }
    // The prompt shows just the first 70 characters of the old name, although the whole name is
    // kept.
    EXPECT_NE(listing().find(" Old    (" + longest.substr(0, 70) + ")"), std::string::npos);
}

TEST_F(FiladmOpen, EnvironmentFileAlreadyOpenIsNotOpenedAgain) {
    write_file(dir_ / "ENV.DAT", "r1\nr2\nr3\n");
    // No answers are given, as this file is to be opened without any question.
    input("");
    Args a;
    a.ifil = files::FILE_ENVIRONMENT;
    a.lfu = 15;
    a.iftyp = 0;
    a.name = plat::pad("ENV.DAT", 72);
    a.call();
    // The type goes in as 0 and comes back as 1, so the caller's variable is changed by the call.
    EXPECT_EQ(a.iftyp, 1);
    EXPECT_EQ(a.ierr, 5);
    std::string rec;
    ASSERT_EQ(fio::read_record(15, rec), 0);
    EXPECT_EQ(rec, "r1");
    a.call();  // the same file again: it stays where it is
    // Had the second call opened the file again, reading would have started over at "r1".
    ASSERT_EQ(fio::read_record(15, rec), 0);
    EXPECT_EQ(rec, "r2");
    EXPECT_EQ(listing(), "");
}

TEST_F(FiladmOpen, MissingEnvironmentFileIsAnOpenError) {
    // The single return is for the pause after the report.
    input("\n");
    Args a;
    a.ifil = files::FILE_ENVIRONMENT;
    a.lfu = 15;
    a.name = plat::pad("NO_ENV.DAT", 72);
    a.call();
    // A missing environment file ends in the general open error, unlike file number 3 above, which
    // has the "not found" status.
    EXPECT_EQ(a.ierr, files::FILADM_ERR_OPEN);
    EXPECT_NE(listing().find("     FILE NUMBER................IFIL    =     7 Environment file"), std::string::npos);
}

TEST_F(FiladmOpen, ExternalReadFileIsOpenedOld) {
    write_file(dir_ / "INFILE.DAT", "data\n");
    input("");
    Args a;
    a.ifil = files::FILE_EXTERNAL_READ;
    a.lfu = 10;
    a.name = plat::pad("INFILE.DAT", 72);
    a.call();
    EXPECT_EQ(a.ierr, 5);
    std::string rec;
    // The old contents can be read from the first record, so the open did not replace the file.
    ASSERT_EQ(fio::read_record(10, rec), 0);
    EXPECT_EQ(rec, "data");
}

TEST_F(FiladmOpen, DirectAccessResponseFileReportsItsRecordLength) {
    input("");
    Args a;
    a.ifil = files::FILE_RESPONSE;
    a.lfu = 16;
    // Type 0 opens the response file for direct access, with NREC giving the number of words in a
    // record.
    a.iftyp = 0;
    a.nrec = 4;
    a.name = plat::pad("RES.BIN", 72);
    a.call();
    ASSERT_EQ(a.ierr, 5);
    const std::vector<float> rec{1.0f, 2.0f, 3.0f, 4.0f};
    // Record 2 is written without a record 1 before it, which direct access allows.
    EXPECT_EQ(fio::write_rec(16, 2, "", rec), 0);
    // The length is cleared first, so that the 4 found afterwards can come from the open file and
    // not from the caller.
    a.nrec = 0;
    a.call();  // already open: its record length comes back
    EXPECT_EQ(a.nrec, 4);
    std::vector<float> back(4);
    // Record 2 is still there after the second call, which therefore did not make the file anew.
    EXPECT_EQ(fio::read_rec(16, 2, "", back), 0);
    EXPECT_EQ(back, rec);
}

TEST_F(FiladmOpen, FormattedResponseFileStaysOpenAndKeepsAnOlderOne) {
    write_file(dir_ / "RES.DAT", "older results\n");
    input("");
    Args a;
    a.ifil = files::FILE_RESPONSE;
    a.lfu = 16;
    a.iftyp = 1;
    a.name = plat::pad("RES.DAT", 72);
    a.call();
    ASSERT_EQ(a.ierr, 5);
    fio::write(16, "(A)", "step 1");
    // A second open would have moved "step 1" into the backup. Since the unit is left alone, "step
    // 2" follows it and the backup still holds the older results.
    a.call();
    fio::write(16, "(A)", "step 2");
    (void)fio::close(16);
    EXPECT_EQ(file("RES.DAT"), "step 1\nstep 2\n");
    EXPECT_EQ(file("RES.DAT.bak"), "older results\n");
}

TEST_F(FiladmOpen, ScratchFileHasNoName) {
    input("");
    Args a;
    a.ifil = files::FILE_SCRATCH;
    a.lfu = 40;
    // The question is requested here with no answer in the input, and the empty listing below
    // shows that the request is passed over.
    a.iquest = 1;  // no question for the scratch file
    // A blank name is an open error for the report file but is accepted here.
    a.name = plat::pad("", 72);
    a.call();
    ASSERT_EQ(a.ierr, 5);
    const std::vector<int> v{1, 2, 3};
    EXPECT_EQ(fio::write_unf(40, v), 0);
    // Unformatted records are read back from the start, so the unit must be rewound between
    // writing and reading.
    EXPECT_EQ(fio::rewind(40), 0);
    std::vector<int> back(3);
    EXPECT_EQ(fio::read_unf(40, back), 0);
    EXPECT_EQ(back, v);
    EXPECT_EQ(listing(), "");
    EXPECT_FALSE(fs::exists(dir_ / "DTEMPO"));
}

TEST(FiladmDescription, DescriptionsByNumber) {
    EXPECT_EQ(files::filadm_description(3), plat::pad("External read file", 20));
    EXPECT_EQ(files::filadm_description(8), plat::pad("Response file", 20));
    // Number 6 has no description, nor have numbers outside the range. They give 20 blanks, the
    // width of the others, so a report line keeps its layout.
    EXPECT_EQ(files::filadm_description(6), std::string(20, ' '));
    EXPECT_EQ(files::filadm_description(10), std::string(20, ' '));
    EXPECT_EQ(files::filadm_description(-1), std::string(20, ' '));
}

// ------------------------------------------------------------------ READLN, GRTC, GETFR

class Readln : public DialogueDir {};

TEST_F(Readln, SkipsBlankAndCommentLinesAndCompresses) {
    // The apostrophe marks a comment even after leading blanks. In the line that is kept, leading
    // blanks go and each inner run shrinks to one.
    write_file(dir_ / "IN.DAT", "   \n  'a comment\n\n   hello    big   world  \n' x\n\t\n");
    ASSERT_EQ(fio::open({.unit = 10, .file = "IN.DAT", .status = "OLD"}), 0);
    std::string line(80, ' ');
    int st = 7;
    files::READLN(10, line, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(line, plat::pad("hello big world", 80));
    files::READLN(10, line, st);
    EXPECT_EQ(st, 0);  // a tab is no blank
    EXPECT_EQ(line, plat::pad("\t", 80));
    files::READLN(10, line, st);
    // The file has no line left after the tab, and the status turns to -1.
    EXPECT_EQ(st, -1);
}

TEST_F(Readln, OnlyBlankAndCommentLinesGiveEndOfFile) {
    write_file(dir_ / "IN.DAT", "\n    \n 'one\n'two\n");
    ASSERT_EQ(fio::open({.unit = 10, .file = "IN.DAT", .status = "OLD"}), 0);
    std::string line(80, ' ');
    int st = 0;
    // The end of the file is met while lines are still being skipped, and this must end the search
    // instead of repeating it.
    files::READLN(10, line, st);
    EXPECT_EQ(st, -1);
}

TEST_F(Readln, OnlyTheFirst80CharactersAreCompressed) {
    // The record has 89 characters. Its first 80 hold "A" and blanks and shrink to "A"; the last
    // nine, three blanks and then "  B  C", stay as they are from column 81 on.
    const std::string rec = "  A" + std::string(80, ' ') + "  B  C";
    write_file(dir_ / "IN.DAT", rec + "\n");
    ASSERT_EQ(fio::open({.unit = 10, .file = "IN.DAT", .status = "OLD"}), 0);
    std::string line(100, ' ');
    int st = 0;
    files::READLN(10, line, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(line.size(), 100u);
    EXPECT_EQ(line.substr(0, 80), plat::pad("A", 80));
    EXPECT_EQ(line.substr(80), plat::pad(rec.substr(80), 20));
}

class Grtc : public DialogueDir {};

TEST_F(Grtc, PromptsAndReportsIgnoredInput) {
    input("xyz\nnext\n");
    files::GRTC(5, 6, 1);
    const std::string out = listing();
    // The listing shows the answer after the prompt. Since a bare return was expected, the text
    // typed is reported as ignored and written once more.
    EXPECT_EQ(out, " Press <return> to continue     : xyz\n     The following input ignored:\n xyz\n");
    std::string ans(10, ' ');
    int st = 0;
    // Reading the next answer shows that GRTC took exactly one line from the input.
    dialogue::VORNRLG(5, {}, 0, ans, st);
    EXPECT_EQ(plat::trim(ans), "next");
}

TEST_F(Grtc, NoPromptReadsSilently) {
    input("xyz\nnext\n");
    // With the last argument 0 a line is still taken from the input, but neither the prompt nor
    // the note on ignored text is written.
    files::GRTC(5, 6, 0);
    EXPECT_EQ(listing(), "");
    std::string ans(10, ' ');
    int st = 0;
    dialogue::VORNRLG(5, {}, 0, ans, st);
    EXPECT_EQ(plat::trim(ans), "next");
}

TEST_F(Grtc, BatchModeOrNoWaitNeitherPromptsNorReads) {
    // Either switch alone must be enough, so the dialogue is started anew for each and just one is
    // changed.
    for (const int word : {dialogue::vp::IBATCH, dialogue::vp::IWAIT}) {
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
        input("first\n");
        // The two work in opposite senses: batch mode is switched on with 1, waiting is switched
        // off with 0.
        dialogue::VORNSET(word, word == dialogue::vp::IBATCH ? 1 : 0);
        files::GRTC(5, 6, 1);
        EXPECT_EQ(listing(), "");
        std::string ans(10, ' ');
        int st = 0;
        // "first" is still the next answer, so GRTC read nothing although the prompt was
        // requested.
        dialogue::VORNRLG(5, {}, 0, ans, st);
        EXPECT_EQ(plat::trim(ans), "first");
    }
}

TEST(Getfr, ReturnsTheFileAndResultSwitches) {
    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    // The third and fourth arguments, 3 and 4, are the switches that GETFR must return.
    dialogue::VORNINI(1, 1, 3, 4, iaux, 0, 3, 11, 5, 6);
    int ifile = 0, iresu = 0;
    files::GETFR(ifile, iresu);
    EXPECT_EQ(ifile, 3);
    EXPECT_EQ(iresu, 4);
    // The switch is changed after the start, and the next call must return the new value, so GETFR
    // may not hold on to the one it gave before.
    dialogue::VORNSET(dialogue::vp::IFILE, 0);
    files::GETFR(ifile, iresu);
    EXPECT_EQ(ifile, 0);
    // This test runs without the fixture, so it resets the dialogue itself to leave no switches
    // set for later tests.
    dialogue::reset_dialogue();
}

}  // namespace
