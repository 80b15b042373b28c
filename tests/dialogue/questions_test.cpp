// Whole dialogues of the yes/no, text, pause and parameter questions, read
// from a line-mode input file, with the exact listing they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/questions.hpp"
#include "dialogue_fixture.hpp"
#include "platform/fio.hpp"

namespace questions_test {

namespace {

using namespace dialogue;
using dlgtest::DialogueRun;

std::string pad(std::string s, std::size_t n) {
    s.resize(std::max(n, s.size()), ' ');
    return s.substr(0, n);
}
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The yes/no prompt line: the prompt with its mark in 64 columns, then " :".
std::string yesno_line(const std::string& marked, const std::string& answer) {
    return " " + pad(marked, 64) + " : " + answer + "\n";
}

using Questions = DialogueRun;

TEST_F(Questions, YesNoAnswersAndDefaults) {
    struct Case {
        int idef;
        std::string answer;
        int ians;
        int idef_after;
    };
    const Case cases[] = {
        {0, "y", 1, 0},       {0, "N", 0, 0},          {1, "", 1, 1},  {0, "", 0, 0}, {1, "/", 1, 1},
        {0, " yes please", 1, 0}, {5, "", 1, 1},        {-3, "", 0, 0}, {1, "no", 0, 1},
    };
    std::string inp;
    for (const Case& c : cases) inp += c.answer + "\n";
    input(inp);
    for (const Case& c : cases) {
        int idef = c.idef, ians = -1;
        istat = 7;
        YESNO(ifile, iresu, iaux, "Long-term simulation ? ", idef, ians, istat);
        EXPECT_EQ(ians, c.ians) << "'" << c.answer << "'";
        EXPECT_EQ(idef, c.idef_after);
        EXPECT_EQ(istat, 0);
        const std::string mark = c.idef_after == 1 ? "(Y)" : "(N)";
        EXPECT_EQ(listing(), " \n" + yesno_line("Long-term simulation ? " + mark, c.answer));
    }
    EXPECT_EQ(ifile, 1);
    EXPECT_EQ(iresu, 1);
}

TEST_F(Questions, YesNoAsksAgainSilentlyAndMarksLongPrompts) {
    input("x\nmaybe\nn\n\n");
    int idef = 1, ians = -1;
    YESNO(ifile, iresu, iaux, "Long-term simulation ? ", idef, ians, istat);
    EXPECT_EQ(ians, 0);
    const std::string p = "Long-term simulation ? (Y)";
    EXPECT_EQ(listing(), " \n" + yesno_line(p, "x") + " \n" + yesno_line(p, "maybe") + " \n" + yesno_line(p, "n"));
    // A prompt of 66 characters: the mark stands in positions 66-68, beyond
    // the 64 columns shown.
    const std::string long_prompt(66, 'Q');
    YESNO(ifile, iresu, iaux, long_prompt, idef, ians, istat);
    EXPECT_EQ(ians, 1);
    EXPECT_EQ(listing(), " \n" + yesno_line(std::string(64, 'Q'), ""));
}

TEST_F(Questions, TextInputKeepsAndReplacesLines) {
    input("Hello run\n\n");
    std::string text = pad("first", 50) + pad("second", 50);
    TEXTIN(ifile, iresu, iaux, "Give text to identify the run.", 2, 50, text, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(text, pad("Hello run", 50) + pad("second", 50));
    EXPECT_EQ(listing(), " \n Give text to identify the run.\n" + blanks(9) + std::string(50, '-') + "\n" +
                             " Old 1  (" + pad("first", 50) + ")\n" + " New 1 : Hello run\n" + " Old 2  (" +
                             pad("second", 50) + ")\n" + " New 2 : \n");
}

// An answer's control bytes are shown in their caret form where the answer
// is echoed (a NUL as ^@, a tab as ^I, an escape as ^[, DEL as ^?), so
// that the listing stays text; the answer itself is taken as it was given.
// A line without control bytes is echoed as before.
TEST_F(Questions, ControlBytesOfAnAnswerAreEchoedInCaretForm) {
    input(std::string("mo\0or.dvk\n", 10) + "a\tb\x1b[2Jc\x7f\x01\x1f\nplain\n\x1b[1mx\ny\n");
    std::string text(20, ' ');
    TEXTIN(ifile, iresu, iaux, "Name of file", 1, 20, text, istat);
    EXPECT_EQ(text, pad(std::string("mo\0or.dvk", 9), 20));
    const std::string head = " \n Name of file\n" + blanks(9) + std::string(20, '-') + "\n";
    EXPECT_EQ(listing(), head + " Old    (" + blanks(20) + ")\n New   : mo^@or.dvk\n");
    // The present value holds them now: its "Old" line shows them too.
    TEXTIN(ifile, iresu, iaux, "Name of file", 1, 20, text, istat);
    EXPECT_EQ(text, pad("a\tb\x1b[2Jc\x7f\x01\x1f", 20));
    EXPECT_EQ(listing(), head + " Old    (" + pad("mo^@or.dvk", 21) + ")\n New   : a^Ib^[[2Jc^?^A^_\n");
    TEXTIN(ifile, iresu, iaux, "Name of file", 1, 20, text, istat);
    EXPECT_EQ(listing(), head + " Old    (" + pad("a^Ib^[[2Jc^?^A^_", 25) + ")\n New   : plain\n");
    // Refused at a yes/no question, the answer is shown so as well.
    int idef = 0, ians = -1;
    YESNO(ifile, iresu, iaux, "Long-term simulation ? ", idef, ians, istat);
    EXPECT_EQ(ians, 1);
    const std::string p = "Long-term simulation ? (N)";
    EXPECT_EQ(listing(), " \n" + yesno_line(p, "^[[1mx") + " \n" + yesno_line(p, "y"));
    for (const char c : whole_listing()) EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 32 && c != 127));
}

TEST_F(Questions, TextInputOneLineOfSeventyAndSlash) {
    input("  indented text\n/\n" + std::string(80, 'Z') + "\n");
    std::string prompt = "  Name   of   file ";
    std::string text(100, 'a');
    TEXTIN(ifile, iresu, iaux, prompt, 1, 100, text, istat);
    EXPECT_EQ(prompt, "Name of file       ");  // compressed in place
    EXPECT_EQ(text.substr(0, 70), pad("  indented text", 70));
    EXPECT_EQ(text.substr(70), std::string(30, 'a'));
    EXPECT_EQ(listing(), " \n Name of file\n" + blanks(9) + std::string(70, '-') + "\n Old    (" + std::string(70, 'a') +
                             ")\n New   :   indented text\n");
    std::string t2 = pad("keep", 20);
    TEXTIN(ifile, iresu, iaux, "T", 1, 20, t2, istat);
    EXPECT_EQ(t2, pad("keep", 20));
    TEXTIN(ifile, iresu, iaux, "T", 1, 20, t2, istat);
    EXPECT_EQ(t2, std::string(20, 'Z'));
}

// A default longer than its field (a file name of characters of two, three
// or four bytes) is shown on its "Old" line up to the last whole character
// within the field, blanks in place of the bytes of the character the
// field's end cuts; a name whose characters end at the field's end is shown
// whole.  A line taken cut inside a character is shown so as well.  The
// name itself is kept whole, and the listing stays UTF-8.
TEST_F(Questions, TheOldLineShowsWholeCharactersOfALongDefault) {
    const auto times = [](int n, const std::string& c) {
        std::string s;
        for (int k = 0; k < n; ++k) s += c;
        return s;
    };
    struct Case {
        const char* what;
        std::string name;
        std::string shown;  // the 70 bytes between the brackets
    };
    const std::vector<Case> cases = {
        {"two bytes, one inside", "ID_" + times(40, "\u00fc"), "ID_" + times(33, "\u00fc") + blanks(1)},
        {"three bytes, one inside", "ID_" + times(25, "\u20ac"), "ID_" + times(22, "\u20ac") + blanks(1)},
        {"three bytes, two inside", "ID" + times(25, "\u20ac"), "ID" + times(22, "\u20ac") + blanks(2)},
        {"four bytes, one inside", "I" + times(20, "\U0001D11E"), "I" + times(17, "\U0001D11E") + blanks(1)},
        {"four bytes, three inside", "ID_" + times(20, "\U0001D11E"), "ID_" + times(16, "\U0001D11E") + blanks(3)},
        {"four bytes, the field's end between two", "ID" + times(20, "\U0001D11E"), "ID" + times(17, "\U0001D11E")},
    };
    std::string inp;
    for (std::size_t k = 0; k < cases.size(); ++k) inp += "\n";
    input(inp + "a\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\n\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.shown.size(), 70u);
        std::string name = c.name;
        FILEIN(ifile, iresu, iaux, "Name of file", 70, 255, name, istat);
        EXPECT_EQ(istat, 0);
        EXPECT_EQ(plat::trim(name), c.name);
        EXPECT_EQ(listing(), " \n Name of file\n" + blanks(9) + std::string(70, '-') + "\n Old    (" + c.shown +
                                 ")\n New   : \n");
    }
    // Six characters of two bytes after one of one, taken into ten bytes:
    // the line keeps the first four whole, a blank in place of the fifth's
    // first byte, so that the text stays UTF-8.
    std::string text(10, ' ');
    TEXTIN(ifile, iresu, iaux, "T", 1, 10, text, istat);
    EXPECT_EQ(text, "a" + times(4, "\u00e9") + " ");
    EXPECT_TRUE(testsupport::whole_utf8(text));
    (void)listing();
    TEXTIN(ifile, iresu, iaux, "T", 1, 10, text, istat);
    EXPECT_EQ(listing(), " \n T\n" + blanks(9) + std::string(10, '-') + "\n Old    (a" + times(4, "\u00e9") + " )\n New   : \n");
    EXPECT_TRUE(testsupport::whole_utf8(whole_listing()));
}

TEST_F(Questions, PauseReadsOneLineOnlyWhenWaiting) {
    input("anything\n\ny\n");
    istat = 3;
    CONTIN(ifile, iresu, iaux, 1, istat);
    EXPECT_EQ(istat, 3);
    EXPECT_EQ(listing(), " Press <return> to continue : anything\n");
    CONTIN(ifile, iresu, iaux, 0, istat);  // no prompt, still one line
    EXPECT_EQ(listing(), "");
    VORNSET(vp::IWAIT, 0);
    CONTIN(ifile, iresu, iaux, 1, istat);  // no pause: the next question gets "y"
    EXPECT_EQ(listing(), "");
    int idef = 0, ians = 0;
    YESNO(ifile, iresu, iaux, "Q", idef, ians, istat);
    EXPECT_EQ(ians, 1);
    VORNSET(vp::IWAIT, 1);
    VORNSET(vp::IBATCH, 1);
    istat = 3;
    CONTIN(ifile, iresu, iaux, 1, istat);
    EXPECT_EQ(istat, 3);
}

TEST_F(Questions, ScreenText) {
    input("");
    const std::vector<std::string> lines = {"First line   ", "", "  third"};
    WRTEXT(1, 2, 3, lines);
    EXPECT_EQ(listing(), " \n First line\n \n   third\n \n \n");
    WRTEXT(2, 0, 0, lines);
    EXPECT_EQ(listing(), " \n \n");
    WRTEXT(0, 0, "one");
    EXPECT_EQ(listing(), " one\n");
}

TEST_F(Questions, ParameterRangeAndLongPromptLayout) {
    input("7\n6\n\n");
    const std::string name = "Number of degrees of freedom (3 or 6)";
    int ndof = 3;
    PARIN(ifile, iresu, iaux, name, 3.0f, 6.0f, ndof, istat);
    EXPECT_EQ(ndof, 6);
    EXPECT_EQ(istat, 0);
    const std::string value_line = blanks(37) + " ( " + pad(blanks(15) + "3", 16) + " ) : ";
    const std::string range = " Valid range of parameter  1 is (" + plat::fio::format("(G15.6)", 3.0f) + " ," +
                              plat::fio::format("(G15.6)", 6.0f) + " )\n";
    EXPECT_EQ(listing(), " \n " + name + "\n" + value_line + "7\n ** WARNING **\n" + range + " " + name + "\n" +
                             value_line + "6\n");
    ndof = 3;
    PARIN(ifile, iresu, iaux, name, 3.0f, 6.0f, ndof, istat);
    EXPECT_EQ(ndof, 3);
    EXPECT_EQ(istat, 10);
}

TEST_F(Questions, ParameterShortPromptRealAndText) {
    input("2.5\nabc\n");
    float x = 0.5f;
    PARIN(ifile, iresu, iaux, "Time step", 0.0f, 10.0f, x, istat);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_EQ(listing(), " \n " + pad("Time step", 36) + " (    0.500000      ) : 2.5\n");
    std::string name = pad("old", 8);
    PARIN(ifile, iresu, iaux, "Name", name, istat);
    EXPECT_EQ(name, pad("abc", 8));
    EXPECT_EQ(istat, 0);
}

// A text parameter takes one item of its value's own length, 16 at least:
// a file name of 80 characters asked in an 80-character value is taken
// whole, and one asked in a value of 16 or less is cut to it as before.
// The prompt shows the first 16 characters of the present value.
TEST_F(Questions, ATextParameterTakesAnItemOfItsOwnLength) {
    const std::string name80 = "results/of_the_long_term_simulation/" + std::string(40, 'r') + ".DAT";
    ASSERT_EQ(name80.size(), 80u);
    struct Case {
        std::size_t length;
        std::string answer, taken;
    };
    const Case cases[] = {
        {80, name80, name80},
        {80, "responses_of_the_storm.DAT", "responses_of_the_storm.DAT"},
        {16, "responses_of_the_storm.DAT", "responses_of_the"},
        {8, "responses_of_the_storm.DAT", "response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        restart(c.answer + "\n");
        std::string value = pad("RES.DAT", c.length);
        istat = 7;
        PARIN(ifile, iresu, iaux, "Response file ", value, istat);
        EXPECT_EQ(istat, 0);
        EXPECT_EQ(value, pad(c.taken, c.length));
    }
    restart("\n");
    std::string value = pad(name80, 80);
    istat = 7;
    PARIN(ifile, iresu, iaux, "Response file ", value, istat);
    EXPECT_EQ(istat, 10);
    EXPECT_EQ(value, name80);
    EXPECT_NE(listing().find(" ( " + name80.substr(0, 16) + " ) :"), std::string::npos);
}

TEST_F(Questions, SeveralParametersTogetherAndOneByOne) {
    const std::vector<std::string> names = {"X coordinate", "Y coordinate", "Z coordinate"};
    const float range[] = {-100, 100, -100, 100, -100, 100};
    struct Case {
        std::string input;
        std::vector<float> expect;
        int istat;
        std::string warning;  // the message written after the combined answer
    };
    const Case cases[] = {
        {"1 2 3\n", {1, 2, 3}, 0, ""},
        {"1 / 3\n", {1, 20, 3}, 0, ""},
        {"1,,3\n4\n5\n6\n", {4, 5, 6}, 0, ""},
        {"1 2\n7\n\n9\n", {7, 20, 9}, 0, " \n ** WARNING **  3 input parameters are required\n"},
        {"\n\n\n\n", {10, 20, 30}, 10, ""},
        {"1 200 3\n\n\n\n", {10, 20, 30}, 10,
         " ** WARNING **\n Valid range of parameter  2 is (" + plat::fio::format("(G15.6)", -100.0f) + " ," +
             plat::fio::format("(G15.6)", 100.0f) + " )\n"},
    };
    for (const Case& c : cases) {
        dialogue::reset_dialogue();
        const int ia[2] = {0, 0};
        VORNINI(1, 1, 1, 1, ia, 0, 3, 11, 5, 6);
        input(c.input);
        std::vector<float> v = {10, 20, 30};
        PARIN(ifile, iresu, iaux, "Position of the point", names, range, v, istat);
        EXPECT_EQ(v, c.expect) << c.input;
        EXPECT_EQ(istat, c.istat) << c.input;
        const std::string l = listing();
        const std::string head = " \n " + pad("Position of the point", 36) + " : ";
        EXPECT_EQ(l.substr(0, head.size()), head) << c.input;
        if (!c.warning.empty()) {
            EXPECT_NE(l.find(c.warning), std::string::npos) << l;
        }
    }
}

TEST_F(Questions, ParameterNotANumberBringsUpTheReplayCheck) {
    input("1 x\n" "x\n" "I\n" "5\n" "6\n");
    const std::vector<std::string> names = {"A", "B"};
    const float range[] = {0, 10, 0, 10};
    std::vector<float> v = {0, 0};
    PARIN(ifile, iresu, iaux, "Two values", names, range, v, istat);
    EXPECT_EQ(v, (std::vector<float>{5, 6}));
    const std::string a = " " + pad("A", 36) + " ( " + pad(plat::fio::format("(G15.6)", 0.0f), 16) + " ) : ";
    EXPECT_EQ(listing(), " \n " + pad("Two values", 36) + " : 1 x\n" + a + "x\n" +
                             " \n *** Wrong input                   ***\n \n \n"
                             " \nI->   Alternatives\nI\nI       R = Read this parameter from keyboard\n"
                             "I       I = Ignore this line from macro file\nI       S = Stop reading from macro file\n"
                             "I\nI->  Select option : I\n" +
                             a + "5\n " + pad("B", 36) + " ( " + pad(plat::fio::format("(G15.6)", 0.0f), 16) +
                             " ) : 6\n");
}

TEST_F(Questions, ThirteenParametersAreAlwaysAskedOneByOne) {
    std::string inp = "1 2 3 4 5 6 7 8 9 10 11 12\n";
    for (int k = 1; k <= 13; ++k) inp += std::to_string(k * 2) + "\n";
    input(inp);
    std::vector<std::string> names;
    std::vector<float> range;
    for (int k = 1; k <= 13; ++k) {
        names.push_back("P" + std::to_string(k));
        range.push_back(0);
        range.push_back(100);
    }
    std::vector<int> v(13, 0);
    PARIN(ifile, iresu, iaux, "Thirteen", names, range, v, istat);
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k - 1)], 2 * k);
}

TEST_F(Questions, RangeCheckOffAcceptsAnyValue) {
    input("@RANGE OFF\n500\n");
    int n = 3;
    PARIN(ifile, iresu, iaux, "Count", 1.0f, 10.0f, n, istat);
    EXPECT_EQ(n, 500);
    EXPECT_EQ(VORNGET(vp::IRCK), 0);
}

TEST_F(Questions, PresentValueOutOfRangeMustBeReplaced) {
    input("\n4\n");
    int n = 50;
    PARIN(ifile, iresu, iaux, "Count", 1.0f, 10.0f, n, istat);
    EXPECT_EQ(n, 4);
    const std::string l = listing();
    EXPECT_NE(l.find(" ** WARNING **\n Illegal value of par.: Count\n Present value: " +
                     std::string(plat::trim(plat::fio::format("(G15.6)", 50.0f))) + "\n Valid range of parameter  1 is ("),
              std::string::npos)
        << l;
}

TEST_F(Questions, TooShortArraysAreRefused) {
    input("1\n");
    const std::vector<std::string> names = {"A"};
    const float range[] = {0, 1, 0, 1};
    std::vector<float> r(2);
    std::vector<int> iv(2);
    std::vector<std::string> c(2);
    PARIN(ifile, iresu, iaux, "P", 2, "RR", names, range, r, iv, c, istat);
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(listing(), "");
}

TEST_F(Questions, CommentsAndCommandsAreNotAnswers) {
    input("'a comment line\n  @ WAIT OFF\nab@cd\n");
    std::string text(10, ' ');
    TEXTIN(ifile, iresu, iaux, "T", 1, 10, text, istat);
    EXPECT_EQ(text, "ab@cd     ");
    EXPECT_EQ(VORNGET(vp::IWAIT), 0);
}

}  // namespace

}  // namespace questions_test
