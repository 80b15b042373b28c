// Menus: the layout, selection by number and by abbreviated words, refusals
// and batch behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "dialogue_fixture.hpp"

namespace {

using namespace dialogue;
using dlgtest::DialogueRun;

using Menu = DialogueRun;

// Options 2 and 3 share the word LINE, so LINE alone fits both and a second word has to decide:
// "li d" leads to option 2 and "line char" to option 3.
const std::vector<std::string> kSystem = {"READ SYSTEM", "LINE DATA", "LINE CHARACTERISTICS DATA"};

// Builds n texts that differ just in the trailing number, for rows that answer by number; the row
// "1E1" needs ten of them to reach option 10.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int k = 1; k <= n; ++k) v.push_back("OPTION NUMBER " + std::to_string(k));
    return v;
}

// The empty answer takes the preset, isel 2. The title is squeezed in the caller's own string, and
// the blank expected as its 14th character shows that the string is not shortened to the 13
// characters of the text.
TEST_F(Menu, WholeMenuLayoutAndDefault) {
    input("\n");
    std::string title = "SYSTEM                                               DORVAK";
    int isel = 2;
    istat = 0;
    MENU(ifile, iresu, iaux, title, 3, kSystem, MENU_RETURN, isel, istat);
    EXPECT_EQ(isel, 2);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(title.substr(0, 14), "SYSTEM DORVAK ");
    EXPECT_EQ(listing(),
              " \n"
              " I->  SYSTEM DORVAK\n"
              " I\n"
              " I      0 : Return\n"
              " I      1 : READ SYSTEM\n"
              " I      2 : LINE DATA\n"
              " I      3 : LINE CHARACTERISTICS DATA\n"
              " I\n"
              " I->  Select option (  2 ) : \n");
}

struct Pick {
    int mode;
    int nopt;
    bool system;        // the three SYSTEM options, else numbered options
    std::string answer;
    std::string retry;  // the answer given after ANSWER was refused ("": not refused)
    int isel;           // the selection the menu returns
};

TEST_F(Menu, SelectionTable) {
    // Numbers may be written as reals and lose their fraction: 3.9 selects 3, and 2.7 followed by
    // a quoted comment selects 2. A star stands in for a word, so "* char" finds option 3 by its
    // second word. Return gives 0 and Terminate gives 99.
    const Pick cases[] = {
        {MENU_RETURN, 3, true, "0", "", 0},
        {MENU_RETURN, 3, true, "3", "", 3},
        {MENU_RETURN, 3, true, "li d", "", 2},
        {MENU_RETURN, 3, true, "line char", "", 3},
        {MENU_RETURN, 3, true, "LINE   CHAR  data", "", 3},
        {MENU_RETURN, 3, true, "re", "1", 1},  // READ SYSTEM and Return both begin with RE
        {MENU_RETURN, 3, true, "rea", "", 1},
        {MENU_RETURN, 3, true, "* char", "", 3},
        {MENU_TERMINATE, 3, true, "99", "", 99},
        {MENU_TERMINATE, 3, true, "t", "", 99},
        {MENU_TERMINATE, 3, true, "term", "", 99},
        {MENU_RETURN, 10, false, "3.9", "", 3},
        {MENU_RETURN, 10, false, "1E1", "", 10},
        {MENU_RETURN, 10, false, "2.7 ' a comment", "", 2},
        {MENU_PLAIN, 3, true, "2", "", 2},
    };
    // All answers are queued before the first call, and each call has to use up exactly its own
    // one or two lines. A row that reads more or fewer shifts the answers of the rows after it, so
    // look at the first failing row first.
    std::string inp;
    for (const Pick& c : cases) inp += c.answer + "\n" + (c.retry.empty() ? "" : c.retry + "\n");
    input(inp);
    for (const Pick& c : cases) {
        const std::vector<std::string> opts = c.system ? kSystem : numbered(c.nopt);
        // No row expects -1, so a call that leaves isel untouched fails.
        int isel = -1;
        istat = 0;
        MENU(ifile, iresu, iaux, "TITLE", c.nopt, opts, c.mode, isel, istat);
        EXPECT_EQ(isel, c.isel) << "'" << c.answer << "'";
        EXPECT_EQ(istat, 0);
        // This relies on listing() giving just the output since it was last called; otherwise the
        // refusal in the "re" row would also count for the rows below it.
        const bool refused = listing().find("INPUT NOT ACCEPTED") != std::string::npos;
        EXPECT_EQ(refused, !c.retry.empty()) << "'" << c.answer << "'";
    }
}

TEST_F(Menu, NotUniqueAndNotAcceptedAnswers) {
    input("line\n\n2\n");
    int isel = 1;
    istat = 0;
    MENU(ifile, iresu, iaux, "SYSTEM", 3, kSystem, MENU_RETURN, isel, istat);
    EXPECT_EQ(isel, 2);
    // Expected twice in the listing: at the start and again after the empty answer. The refusal of
    // "line" repeats just the prompt line.
    const std::string menu =
        " \n I->  SYSTEM\n I\n I      0 : Return\n I      1 : READ SYSTEM\n I      2 : LINE DATA\n"
        " I      3 : LINE CHARACTERISTICS DATA\n I\n";
    // After a refusal the default is no longer offered: the empty answer
    // shows the whole menu again.
    EXPECT_EQ(listing(), menu + " I->  Select option (  1 ) : line\n"
                                " \n ** Input to routine MENU is NOT unique **\n"
                                " \n ****  ERROR  ***  INPUT NOT ACCEPTED.\n line\n"
                                " I->  Select option : \n" +
                             menu + " I->  Select option : 2\n");
}

TEST_F(Menu, AnswersThatSelectNothing) {
    // MODE 0 has no Return; more words than the option; a number beyond the
    // integer range; a number beyond the options.
    input("0\nline data more\n40000\n7\n1\n");
    int isel = -1;
    istat = 0;
    MENU(ifile, iresu, iaux, "M", 3, kSystem, MENU_PLAIN, isel, istat);
    EXPECT_EQ(isel, 1);
    const std::string l = listing();
    std::size_t count = 0;
    for (std::size_t p = l.find("INPUT NOT ACCEPTED"); p != std::string::npos; p = l.find("INPUT NOT ACCEPTED", p + 1))
        ++count;
    // One message for each of the first four answers; the fifth, 1, is accepted and ends the call.
    EXPECT_EQ(count, 4u) << l;
}

TEST_F(Menu, LongTitleIsCutTo64) {
    input("1\n1\n");
    // Only the first 70 characters are compressed; 64 are shown.
    std::string title = "A" + std::string(20, ' ') + std::string(70, 'B');
    int isel = 1;
    MENU(ifile, iresu, iaux, title, 3, kSystem, MENU_RETURN, isel, istat);
    // The title has 91 characters. Its first 70 are A, 20 blanks and 49 B, which squeeze to 51 and
    // are filled up with 19 blanks; the last 21 B stay where they were.
    EXPECT_EQ(title, "A " + std::string(49, 'B') + std::string(19, ' ') + std::string(21, 'B'));
    title = std::string(30, 'C') + " " + std::string(50, 'D');
    MENU(ifile, iresu, iaux, title, 3, kSystem, MENU_RETURN, isel, istat);
    const std::string l = listing();
    // 30 C, one blank and 33 D make the 64 characters shown; the other 17 D are cut.
    const std::string second = " \n I->  " + std::string(30, 'C') + " " + std::string(33, 'D') + "\n";
    EXPECT_NE(l.find(second), std::string::npos) << l;
}

// The directive line is not taken as the answer. In batch a refused answer is not asked for again:
// the preset 2 is replaced by -1.
TEST_F(Menu, BatchRefusalReturnsMinusOne) {
    input("@BATCH ON\nnothing\n");
    int isel = 2;
    istat = 0;
    MENU(ifile, iresu, iaux, "M", 3, kSystem, MENU_RETURN, isel, istat);
    EXPECT_EQ(isel, -1);
    EXPECT_EQ(istat, -1);
}

// The input ends right after the directive, and the caller gets the same pair of -1 values as for
// a refused answer.
TEST_F(Menu, BatchEndOfInputReturnsMinusOne) {
    input("@BATCH ON\n");
    int isel = 2;
    istat = 0;
    MENU(ifile, iresu, iaux, "M", 3, kSystem, MENU_RETURN, isel, istat);
    EXPECT_EQ(isel, -1);
    EXPECT_EQ(istat, -1);
}

TEST_F(Menu, HardBatchRefusalEndsTheRun) {
    input("nothing\n");
    VORNSET(vp::IBATCH, 2);
    int isel = 2;
    // The call ends its process, so it runs in a child process, which must exit with this code and
    // write "batch" to its error output.
    EXPECT_EXIT(MENU(ifile, iresu, iaux, "M", 3, kSystem, MENU_RETURN, isel, istat),
                ::testing::ExitedWithCode(EXIT_BATCH_STOP), "batch");
}

TEST_F(Menu, SilentModeTakesTheValidPreset) {
    // This answer differs from the preset, so isel staying 2 shows that the line was not taken.
    input("3\n");
    int one = 1;
    VORNSET(vp::SILENT, one);
    int isel = 2;
    istat = 0;
    MENU(ifile, iresu, iaux, "M", 3, kSystem, MENU_RETURN, isel, istat);
    EXPECT_EQ(isel, 2);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(listing(), "");
    // 7 lies above the 3 options, so silent mode cannot use it: the call fails, switches SILENT
    // off and reports the menu by its title with the blanks unsqueezed.
    isel = 7;
    MENU(ifile, iresu, iaux, "SYSTEM   MENU", 3, kSystem, MENU_RETURN, isel, istat);
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(VORNGET(vp::SILENT), 0);
    EXPECT_EQ(listing(),
              " \n *** ERROR *** Illegal value in MENU\n Menu: SYSTEM   MENU\n Present value:      7  Max. value:  3\n");
}

}  // namespace
