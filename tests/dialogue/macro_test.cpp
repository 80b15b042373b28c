// Macro files and @-commands: recording and replay, nesting, repeat counts,
// batch mode, the message file, the exits of the dialogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/questions.hpp"
#include "dialogue_fixture.hpp"
#include "platform/fio.hpp"

namespace {

using namespace dialogue;
using dlgtest::DialogueRun;
using dlgtest::read_file;
using testsupport::count_of;
using dlgtest::write_file;
namespace fs = std::filesystem;

// Brings a text to exactly n characters, filling with blanks or cutting. The resize can only
// lengthen, because of the max, and substr does the cutting.
std::string pad(std::string s, std::size_t n) {
    s.resize(std::max(n, s.size()), ' ');
    return s.substr(0, n);
}

// Gives the macro tests short ways to ask questions and to look at the files they leave. Answers
// and @-commands are lines of the input file, and a question reads on through any commands until
// it has an answer, so the order of the lines given to input() must follow the order of the
// questions asked.
class Macro : public DialogueRun {
protected:
    // A file as it stands, with what the macro units hold written out first.
    std::string file(const std::string& name) {
        // Units 11 to 13 carry the three macro levels and 14 is the default message unit. Several
        // tests look at a recording that is still open, and lines still held by its unit would be
        // missing from the file on disk.
        for (int u = 11; u <= 14; ++u) EXPECT_EQ(plat::fio::flush(u), 0);
        return read_file(dir_ / name);
    }
    void fixture(const std::string& name) {
        fs::copy_file(fs::path(TEST_SOURCE_DIR) / "fixtures" / name, dir_ / name, fs::copy_options::overwrite_existing);
    }
    int yesno(const std::string& prompt, int idef = 0) {
        // -1 is neither answer, so it shows a question that ended without one.
        int ians = -1;
        YESNO(ifile, iresu, iaux, prompt, idef, ians, istat);
        return ians;
    }
    // One round of the four kinds of question; returns what was answered.
    struct Round {
        // The presets differ from the answers the tests expect, so a question that sets nothing is
        // noticed. The dots in the text likewise have to give way to the answer and its trailing
        // blanks.
        int yes = -1;
        std::vector<int> numbers = {0, 0, 0};
        int isel = -1;
        std::string text = std::string(20, '.');
        int st[4] = {9, 9, 9, 9};
    };
    // Both the recording and the replay go through this one sequence. The prompts are written to
    // the macro file as identifiers and compared on replay, so the order and wording of the
    // questions must stay the same for both.
    Round round() {
        Round r;
        int idef = 0;
        YESNO(ifile, iresu, iaux, "Long-term simulation ? ", idef, r.yes, r.st[0]);
        const std::vector<std::string> names = {"First", "Second", "Third"};
        // One pair of lowest and highest value for each of the three numbers.
        const float range[] = {0, 10, 0, 10, 0, 10};
        PARIN(ifile, iresu, iaux, "Three numbers", names, range, r.numbers, r.st[1]);
        const std::vector<std::string> opts = {"READ SYSTEM", "LINE DATA", "LINE CHARACTERISTICS DATA"};
        // The long run of blanks is deliberate input: the title is recorded and listed as "SYSTEM
        // DORVAK", with the run reduced to one blank.
        std::string title = "SYSTEM                                               DORVAK";
        r.st[2] = 0;
        MENU(ifile, iresu, iaux, title, 3, opts, MENU_RETURN, r.isel, r.st[2]);
        TEXTIN(ifile, iresu, iaux, "Run text", 1, 20, r.text, r.st[3]);
        return r;
    }
};

TEST_F(Macro, RecordAndReplayReproduceTheRun) {
    // The first round reads @CREATE and the four answers. @CLOSE and @DO are read by the first
    // question of the second round, which then takes its answers from TEST.MAC.
    input("@CREATE test\ny\n1 2 3\nline char\nHello there\n@CLOSE\n@DO TEST\n");
    const Round first = round();
    // No " @ CLOSE" line yet, since that command is still unread in the input. The menu answer
    // "line char" is recorded as the full option text, and the text answer carries no identifier
    // because it may hold any characters.
    EXPECT_EQ(file("TEST.MAC"),
              " y                     ' Long-term simulation ? (N)\n"
              " 1 2 3                                ' Three numbers\n"
              " LINE CHARACTERISTICS DATA     ' SYSTEM DORVAK\n"
              " Hello there\n");
    // Drops the listing of the first round, so the comparison below covers the replay alone.
    listing();
    const Round second = round();
    EXPECT_EQ(first.yes, 1);
    EXPECT_EQ(first.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(first.isel, 3);
    EXPECT_EQ(first.text, pad("Hello there", 20));
    EXPECT_EQ(second.yes, first.yes);
    EXPECT_EQ(second.numbers, first.numbers);
    EXPECT_EQ(second.isel, first.isel);
    EXPECT_EQ(second.text, first.text);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(second.st[k], first.st[k]);
    EXPECT_EQ(file("TEST.MAC"),
              " y                     ' Long-term simulation ? (N)\n"
              " 1 2 3                                ' Three numbers\n"
              " LINE CHARACTERISTICS DATA     ' SYSTEM DORVAK\n"
              " Hello there\n"
              " @ CLOSE\n");
    // The replay echoes each answer after the prompt with ">".
    const std::string yes = " \n " + pad("Long-term simulation ? (N)", 64) + " : ";
    // The first question is prompted three times: twice with ":" for the two commands from the
    // input file, and then with ">" for the answer from the macro file.
    EXPECT_EQ(listing(), yes + "@CLOSE\n ** Macro file TEST.MAC is closed **\n" + yes + "@DO TEST\n" +
                             " \n " + pad("Long-term simulation ? (N)", 64) + " > y\n" +
                             " \n " + pad("Three numbers", 36) + " > 1 2 3\n" +
                             " \n I->  SYSTEM DORVAK\n I\n I      0 : Return\n I      1 : READ SYSTEM\n"
                             " I      2 : LINE DATA\n I      3 : LINE CHARACTERISTICS DATA\n I\n"
                             " I->  Select option > LINE CHARACTERISTICS DATA\n"
                             " \n Run text\n" + std::string(9, ' ') + std::string(20, '-') + "\n"
                             " Txt   > Hello there\n");
    EXPECT_EQ(VORNGET(vp::MACLEV), 1);  // the " @ CLOSE" line is still to come
}

TEST_F(Macro, NestedRecordingWritesADoLine) {
    // The inner @CREATE opens a second recording while the first stays open. Its @CLOSE ends SUB
    // and the next one ends OUTER.
    input("@CREATE outer\ny\n@CREATE sub\nn\n@CLOSE\ny\n@CLOSE\n@DO OUTER\n");
    EXPECT_EQ(yesno("Q"), 1);
    EXPECT_EQ(yesno("Q"), 0);
    EXPECT_EQ(yesno("Q"), 1);
    // SUB is closed by now, and recording has gone back to OUTER at level 1.
    EXPECT_EQ(VORNGET(vp::MACOUT), 1);
    EXPECT_EQ(file("SUB.MAC"), " n                     ' Q (N)\n @ CLOSE\n");
    // The next question closes OUTER and starts its replay.
    EXPECT_EQ(yesno("Q"), 1);
    // The answer "n" went to SUB.MAC; OUTER.MAC has a call to that file in its place, so replaying
    // OUTER gives the same sequence y, n, y.
    EXPECT_EQ(file("OUTER.MAC"),
              " y                     ' Q (N)\n @ DO SUB.MAC\n y                     ' Q (N)\n @ CLOSE\n");
    EXPECT_EQ(VORNGET(vp::MACIN), 1);
    EXPECT_EQ(yesno("Q"), 0);  // from SUB.MAC at level 2
    EXPECT_EQ(VORNGET(vp::MACLEV), 2);
    EXPECT_EQ(yesno("Q"), 1);  // SUB closed: the rest of OUTER
    EXPECT_EQ(VORNGET(vp::MACLEV), 1);
}

// Only the file's own name is upper-cased and extended, never its folders.
TEST_F(Macro, CreateInAFolderKeepsTheFolderAsGiven) {
    fs::create_directories(dir_ / "sub");
    // Each pair holds the name as typed and the file expected. An extension that is given is kept,
    // though upper-cased, a missing one becomes .MAC, and a backslash separates folders too.
    const std::pair<const char*, const char*> cases[] = {
        {"sub/rec", "sub/REC.MAC"},
        {"./rec2", "REC2.MAC"},
        {"sub/Test.dat", "sub/TEST.DAT"},
        {"sub\\low", "sub/LOW.MAC"},
    };
    std::string answers;
    // Each case uses four lines: the command, "y" for the first question, and @CLOSE and an empty
    // line for the second. The empty line takes the default, which is No.
    for (const auto& c : cases) answers += std::string("@CREATE ") + c.first + "\ny\n@CLOSE\n\n";
    input(answers);
    for (const auto& [given, made] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(yesno("Q"), 1);
        EXPECT_EQ(yesno("Q"), 0);  // the " @ CLOSE" line written and the recording ended
        EXPECT_EQ(file(made), " y                     ' Q (N)\n @ CLOSE\n");
    }
    EXPECT_FALSE(fs::exists(dir_ / "SUB"));
}

TEST_F(Macro, RepeatCountRunsTheFileSeveralTimes) {
    fixture("THREE.MAC");
    input("@DO THREE 3\nn\n");
    // Each pass over the file answers one question. The fourth question finds the count used up
    // and goes on to the "n" in the input file.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(yesno("Q"), 1) << k;
    EXPECT_EQ(yesno("Q"), 0);
    const std::string l = listing();
    EXPECT_NE(l.find(" ** Macro file THREE.MAC is closed **\n    Computations performed     3 times\n"), std::string::npos)
        << l;
    EXPECT_EQ(count_of(l, "> y"), 3);
}

TEST_F(Macro, NestingStopsAtThreeLevels) {
    for (const char* f : {"A.MAC", "B.MAC", "C.MAC", "D.MAC"}) fixture(f);
    // Each file starts the next, from A to D. Three levels are allowed, so the call to D in C.MAC
    // is passed over and C goes on with its own answer.
    input("@DO A\nn\n");
    EXPECT_EQ(yesno("Q"), 1);  // from C.MAC: "@ DO D" at the deepest level is ignored
    EXPECT_EQ(VORNGET(vp::MACLEV), 3);
    EXPECT_EQ(yesno("Q"), 0);  // C ended: B goes on
    EXPECT_EQ(VORNGET(vp::MACLEV), 2);
    // This one question runs past the end of both B and A before it reads "n" from the input file.
    EXPECT_EQ(yesno("Q"), 0);  // B and A ended: the input file
    EXPECT_EQ(VORNGET(vp::MACLEV), 0);
    const std::string l = listing();
    EXPECT_NE(l.find(" The program operates at macro level :  3  unit : 13\n Input is read from file : C.MAC\n"),
              std::string::npos)
        << l;
    EXPECT_NE(l.find(" ** Macro file C.MAC is closed **"), std::string::npos);
    EXPECT_NE(l.find(" ** Macro file A.MAC is closed **"), std::string::npos);
}

TEST_F(Macro, StatusDuringReplayOfLevelOne) {
    // The command stands before the answer, so the status is written while the file is open at
    // level 1 and the same question then takes "y" from the next line.
    write_file(dir_ / "S.MAC", " @ STATUS\n y                     ' Q (N)\n");
    input("@DO S\n");
    EXPECT_EQ(yesno("Q"), 1);
    const std::string dashes = " " + std::string(78, '-') + "\n";
    const std::string l = listing();
    EXPECT_NE(l.find(" @ STATUS\n" + dashes +
                     " WAIT    is ON\n DISPLAY is ON\n RANGE   is ON\n BATCH   is OFF\n IFILE  =  1\n IRESU  =  1\n"
                     " IDENT  =  5\n The program operates at macro level :  1  unit : 11\n"
                     " Input is read from file : S.MAC\n" +
                     dashes),
              std::string::npos)
        << l;
}

TEST_F(Macro, BatchEndOfInputReturnsMinusOne) {
    // The input ends straight after the command. At this batch level a question returns status -1
    // to its caller; at level 2 and above the run itself ends, as the exit tests show.
    input("@BATCH ON\n");
    int idef = 0, ians = -1;
    YESNO(ifile, iresu, iaux, "Q", idef, ians, istat);
    EXPECT_EQ(istat, -1);
    std::vector<int> v = {1};
    const std::vector<std::string> names = {"N"};
    const float range[] = {0, 5};
    PARIN(ifile, iresu, iaux, "N", names, range, v, istat);
    EXPECT_EQ(istat, -1);
    std::string t(5, ' ');
    TEXTIN(ifile, iresu, iaux, "T", 1, 5, t, istat);
    EXPECT_EQ(istat, -1);
}

TEST_F(Macro, BatchRefusedReplayClosesEveryLevel) {
    // "maybe" is no answer to a yes/no question. In batch mode nobody can correct it, so the
    // replay is given up and the valid second line is not used.
    write_file(dir_ / "BAD.MAC", " maybe                 ' Q (N)\n y                     ' Q (N)\n");
    input("@BATCH ON\n@DO BAD\n");
    int idef = 0, ians = -1;
    YESNO(ifile, iresu, iaux, "Q", idef, ians, istat);
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(VORNGET(vp::MACLEV), 0);
    const std::string l = listing();
    EXPECT_NE(l.find(" \n *** MACRO file error              ***\n *** Wrong input                   ***\n \n"
                     " Input is read from file : BAD.MAC\n \n Read from macro file  : maybe ' Q (N)\n"
                     " ** File BAD.MAC          is closed **\n"),
              std::string::npos)
        << l;
}

TEST_F(Macro, IdentifierMismatchCanBeAccepted) {
    write_file(dir_ / "ID.MAC", " y                     ' Other question (N)\n");
    // The "A" answers the list of alternatives, not the question. It accepts the macro line
    // despite its identifier, and the question then takes the "y" found there.
    input("@DO ID\nA\n");
    EXPECT_EQ(yesno("Q"), 1);
    const std::string l = listing();
    EXPECT_NE(l.find(" *** Identifiers are not identical ***\n \n Input is read from file : ID.MAC\n \n"
                     " Expected identifier   : Q (N)\n Read from macro file  : y ' Other question (N)\n \n"
                     "I->   Alternatives\nI\nI       R = Read this parameter from keyboard\n"
                     "I       I = Ignore this line from macro file\nI       S = Stop reading from macro file\n"
                     "I       A = Accept this input\nI\nI->  Select option : A\n"),
              std::string::npos)
        << l;
}

TEST_F(Macro, StarReadsFromTheTerminal) {
    // The star sends this one question to the input file, where it finds "n". The macro file stays
    // open and serves the next question.
    write_file(dir_ / "STAR.MAC", " *                     ' Q (N)\n y                     ' Q (N)\n");
    input("@DO STAR\nn\n");
    EXPECT_EQ(yesno("Q"), 0);  // typed
    EXPECT_EQ(yesno("Q"), 1);  // the file again
}

TEST_F(Macro, RecordingAStarKeepsTheStar) {
    // The star is typed while recording, and "y" is then the answer itself. The file has to keep
    // the star, so that a replay asks again at this point.
    input("@CREATE st\n*\ny\n@CLOSE\n\n");
    EXPECT_EQ(yesno("Q"), 1);
    // A default of Yes tells the empty answer apart from the No that other tests get from an empty
    // line.
    EXPECT_EQ(yesno("Q", 1), 1);  // closes the recording, then takes the default
    EXPECT_EQ(file("ST.MAC"), " *                     ' Q (N)\n @ CLOSE\n");
}

TEST_F(Macro, LongAnswersAreRecordedWithAContinuation) {
    input("@CREATE long\n1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 10.5\n@CLOSE\n@DO LONG\n");
    std::vector<std::string> names;
    std::vector<float> range;
    for (int k = 1; k <= 10; ++k) {
        // Ten parameters, each with a range of 0 to 20, so that all the typed values are accepted.
        names.push_back("P" + std::to_string(k));
        range.push_back(0);
        range.push_back(20);
    }
    std::vector<float> first(10, 0.0f), second(10, 0.0f);
    PARIN(ifile, iresu, iaux, "Ten values", names, range, first, istat);
    EXPECT_EQ(istat, 0);
    PARIN(ifile, iresu, iaux, "Ten values", names, range, second, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(second, first);
    EXPECT_FLOAT_EQ(first[9], 10.5f);
    // The values leave no room for the identifier on the same line. The line therefore ends in
    // "&", and the identifier follows on a line of its own behind blanks.
    EXPECT_EQ(file("LONG.MAC"), " 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 10.5 &\n" + std::string(37, ' ') +
                                    " ' Ten values\n @ CLOSE\n");
}

// A file name longer than the question's 70 characters is recorded whole
// in the macro file, and its replay gives it back whole.
TEST_F(Macro, ALongFileNameIsRecordedAndReplayedWhole) {
    // The name has 121 characters and contains blanks, so neither a cut at the question's length
    // nor a split into words would leave it whole.
    const std::string name = "results/" + std::string(100, 'n') + " of today.DAT";
    input("@CREATE LONG\n" + name + "\n@CLOSE\n@DO LONG\n");
    std::string asked = "REPORT.DAT";
    FILEIN(ifile, iresu, iaux, "Name of report file ", 72, 255, asked, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(asked, name);
    // The default is put back, so the second comparison can only succeed if the replay supplies
    // the name.
    asked = "REPORT.DAT";
    FILEIN(ifile, iresu, iaux, "Name of report file ", 72, 255, asked, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(asked, name) << "the replayed name";
    // The macro file is still open because its " @ CLOSE" line has not been read.
    EXPECT_EQ(VORNGET(vp::MACIN), 1);
    EXPECT_EQ(file("LONG.MAC"), " " + name + "\n @ CLOSE\n");
}

TEST_F(Macro, SilentModeReadsAndWritesNothing) {
    // The waiting "n" is the opposite of the default used below, so an answer of 1 shows that the
    // line was not read.
    input("n\n");
    int one = 1;
    VORNSET(vp::SILENT, one);
    int idef = 1, ians = 0;
    YESNO(ifile, iresu, iaux, "Q", idef, ians, istat);
    EXPECT_EQ(ians, 1);
    int n = 4;
    PARIN(ifile, iresu, iaux, "N", 1.0f, 9.0f, n, istat);
    EXPECT_EQ(n, 4);
    // A silent PARIN keeps the value it was given and reports status 10.
    EXPECT_EQ(istat, 10);
    EXPECT_EQ(listing(), "");
    int zero = 0;
    VORNSET(vp::SILENT, zero);
    // The default is Yes, so the answer No has to come from the line that silent mode left unread.
    EXPECT_EQ(yesno("Q", 1), 0);  // the line is still there
}

TEST_F(Macro, CommentsAndContinuation) {
    // A line that starts with one quote is shown up to the next quote, so "not this" stays off the
    // listing. Two quotes hide the whole line. The "&" joins the third value to the first two,
    // giving 1 2 3.
    write_file(dir_ / "C1.MAC",
               "'shown comment' not this\n"
               "''hidden comment\n"
               " 1 2 &\n"
               "      3                               ' Three numbers\n");
    input("@DO C1\n");
    std::vector<int> v = {0, 0, 0};
    const std::vector<std::string> names = {"A", "B", "C"};
    const float range[] = {0, 9, 0, 9, 0, 9};
    PARIN(ifile, iresu, iaux, "Three numbers", names, range, v, istat);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    const std::string l = listing();
    EXPECT_NE(l.find("\n 'shown comment\n"), std::string::npos) << l;
    EXPECT_EQ(l.find("hidden"), std::string::npos) << l;
}

TEST_F(Macro, MissingMacroFileIsReported) {
    // The failed command does not use up the question, which reads on and takes "y".
    input("@DO NOSUCH\ny\n");
    EXPECT_EQ(yesno("Q"), 1);
    EXPECT_NE(listing().find(" Not possible to open file : NOSUCH\n"), std::string::npos);
    EXPECT_EQ(VORNGET(vp::MACLEV), 0);
}

TEST_F(Macro, BackInsideAMacroFileDoesNotLoop) {
    // The question has to get past the command and reach the "y" on the next line. Going back
    // inside the file would read the same command again without end.
    write_file(dir_ / "BK.MAC", " @ BACK\n y                     ' Q (N)\n");
    input("@DO BK\n");
    EXPECT_EQ(yesno("Q"), 1);
}

TEST_F(Macro, CreateOverAnExistingFileAsksAndKeepsABackup) {
    write_file(dir_ / "OLD.MAC", "old contents\n");
    // The first CREATE is turned down with "n". The second gets "x", which is asked again, and
    // then "y" to overwrite. The next "y" answers the first question, and the last two lines close
    // the recording and answer the second.
    input("@CREATE OLD\nn\n@CREATE old\nx\ny\ny\n@CLOSE\nn\n");
    EXPECT_EQ(yesno("Q"), 1);  // the first CREATE refused, the second one recording
    EXPECT_EQ(file("OLD.MAC.bak"), "old contents\n");
    EXPECT_EQ(yesno("Q"), 0);
    EXPECT_EQ(file("OLD.MAC"), " y                     ' Q (N)\n @ CLOSE\n");
    // Closing the recording leaves the backup as it was made at the overwrite.
    EXPECT_EQ(file("OLD.MAC.bak"), "old contents\n");
    const std::string l = listing();
    EXPECT_NE(l.find(" \n Warning, macro file OLD.MAC exists\n OK to overwrite? (N) : n\n \n"
                     " Macro file OLD.MAC has NOT been opened\n \n"),
              std::string::npos)
        << l;
}

TEST_F(Macro, SwitchCommands) {
    struct Case {
        std::string line;
        int word;
        int value;
        int istat;
    };
    // The rows run in order on one parameter block, so a row may depend on those before it: "F +"
    // climbs from 0 to 5 and stays there, and "RE -" counts down from the 5 that "RESULT 9" was
    // limited to. For the switches just OFF turns off; no word or an unknown one turns on. A
    // missing number gives status -1 and an unreadable one 1, and both leave the value alone.
    const Case cases[] = {
        {" W OFF", vp::IWAIT, 0, 0},        {" W", vp::IWAIT, 1, 0},           {" WAIT OFF", vp::IWAIT, 0, 0},
        {" wait xyz", vp::IWAIT, 1, 0},     {" DI OFF", vp::IDISP, 0, 0},      {" DISPLAY ON", vp::IDISP, 1, 0},
        {" RANGE off", vp::IRCK, 0, 0},     {" RA", vp::IRCK, 1, 0},           {" BATCH ON", vp::IBATCH, 1, 0},
        {" BAT OFF", vp::IBATCH, 0, 0},     {" FILE 12", vp::IFILE, 1, 0},     {" F 0", vp::IFILE, 0, 0},
        {" F +", vp::IFILE, 1, 0},          {" F +", vp::IFILE, 2, 0},         {" F +", vp::IFILE, 3, 0},
        {" F +", vp::IFILE, 4, 0},          {" F +", vp::IFILE, 5, 0},         {" F +", vp::IFILE, 5, 0},
        {" FILE", vp::IFILE, 5, -1},        {" FILE x", vp::IFILE, 5, 1},      {" RESULT 9", vp::IRESU, 5, 0},
        {" RE -", vp::IRESU, 4, 0},         {" IDENT 2", vp::NWCK, 2, 0},      {" I -", vp::NWCK, 1, 0},
    };
    input("");
    for (const Case& c : cases) {
        // The command is handed over as a line of 80 characters, already without its "@".
        std::string line = pad(c.line, 80);
        int code = 0, st = 9;
        int f = -1, r = -1;
        int ia[2] = {-1, -1};
        VORNMCM(f, r, ia, code, line, st);
        EXPECT_EQ(VORNGET(c.word), c.value) << c.line;
        EXPECT_EQ(st, c.istat) << c.line;
        EXPECT_EQ(code, 1) << c.line;
        // The caller's own copies start at -1 and must follow the block after each command.
        EXPECT_EQ(f, VORNGET(vp::IFILE));
        EXPECT_EQ(r, VORNGET(vp::IRESU));
    }
    EXPECT_EQ(listing(), "");
}

TEST_F(Macro, SwitchCommandsAreRecorded) {
    // Switch commands given during a recording are both carried out and stored, in one form:
    // "@WAIT OFF" and "@ FILE 3" are each written with a blank after the "@".
    input("@CREATE sw\n@WAIT OFF\n@ FILE 3\ny\n@CLOSE\n\n");
    EXPECT_EQ(yesno("Q"), 1);
    int ifl = 0, ir = 0, ia[2];
    int idef = 0, ians = 0;
    YESNO(ifl, ir, ia, "Q", idef, ians, istat);  // closes the recording
    // The file number set during the first question is handed to the caller by the next one.
    EXPECT_EQ(ifl, 3);
    EXPECT_EQ(file("SW.MAC"), " @ WAIT OFF\n @ FILE 3\n y                     ' Q (N)\n @ CLOSE\n");
}

TEST_F(Macro, HelpListAndUnknownCommands) {
    // @HELP, a bare "@" and an unknown command each show the list and then wait for an empty line.
    // "not blank" is refused at that wait, and the empty line after it ends the wait.
    input("@HELP\n\n@\nnot blank\n\n@XYZ\n\ny\n");
    EXPECT_EQ(yesno("Q"), 1);
    const std::string l = listing();
    EXPECT_EQ(count_of(l, "  @ HELP              Writes a list of all macro system commands.\n"), 3);
    EXPECT_NE(l.find("         @ CLOSE, \" @ DO file\" is stored in the macro file.\n"), std::string::npos);
    EXPECT_NE(l.find("  *                   Marks that this parameter shall be read from terminal.\n"
                     " Press <return> to continue : \n"),
              std::string::npos);
    EXPECT_NE(l.find(" Press <return> to continue : not blank\n ** Not possible to give macro command here ***\n"),
              std::string::npos);
    // Each of the three lists has 18 command lines, so a command added to the help changes this
    // number.
    EXPECT_EQ(count_of(l, "\n  @ "), 3 * 18);
}

TEST_F(Macro, ListAFile) {
    write_file(dir_ / "L.MAC", " first line\n second line\n");
    input("@LIST L\ny\n");
    EXPECT_EQ(yesno("Q"), 1);
    const std::string dashes = " " + std::string(78, '-') + "\n";
    // Each line is listed behind one extra blank, so " first line" appears with two.
    EXPECT_NE(listing().find(dashes + "  first line\n  second line\n"), std::string::npos);
}

TEST_F(Macro, SpawnShowsTheBanner) {
    input("@SPAWN\ny\n");
    EXPECT_EQ(yesno("Q"), 1);
    EXPECT_NE(listing().find(" \n   N O T  I M P L E M E N T E D\n \n \n   W E L C O M E   B A C K !\n \n"),
              std::string::npos);
}

TEST_F(Macro, MessagesToTheReportUnitAndTheMessageFile) {
    ASSERT_EQ(plat::fio::open({.unit = 20, .file = "REPORT.DAT", .status = "REPLACE"}), 0);
    // Messages go to the unit in IAUX1 while no message file is open.
    VORNSET(vp::IAUX1, 20);
    // The first and last messages go to the report and the middle one to msg.txt. Runs of blanks
    // in a message shrink to one, as in " hello world".
    input("@MSG   hello    world\n@MSG_F msg.txt\n@MSG to the file\n@MSG_F close\n@MSG back again\ny\n");
    EXPECT_EQ(yesno("Q"), 1);
    (void)plat::fio::close(20);
    EXPECT_EQ(file("REPORT.DAT"), " hello world\n back again\n");
    EXPECT_EQ(file("msg.txt"), " to the file\n");
    // Closing the message file clears the status and brings back unit 14, so the unit can be set
    // again.
    EXPECT_EQ(VORNGET(vp::MSGSTAT), 0);
    EXPECT_EQ(VORNGET(vp::MSGUNIT), 14);
}

TEST_F(Macro, MessageFileAlreadyOpenElsewhereStaysOpen) {
    // The file is already open on unit 30 before the dialogue is told to use it. The dialogue did
    // not open it, so its CLOSE may stop sending messages there but must leave the unit open for
    // its owner.
    ASSERT_EQ(plat::fio::open({.unit = 30, .file = "shared.txt", .status = "REPLACE"}), 0);
    input("@MSG_F shared.txt\n@MSG one\n@MSG_F CLOSE\ny\n");
    EXPECT_EQ(yesno("Q"), 1);
    plat::fio::Inquiry inq;
    EXPECT_EQ(plat::fio::inquire(30, inq), 0);
    EXPECT_TRUE(inq.opened);
    (void)plat::fio::close(30);
    EXPECT_EQ(file("shared.txt"), " one\n");
}

// ---------------------------------------------------------------- exits

TEST_F(Macro, MissingInputFileEndsWithItsCode) {
    // No input() call comes first, so there is no input file to open. EXPECT_EXIT runs the
    // question in a child process and compares its exit code and standard error, so the test
    // program itself goes on.
    int idef = 0, ians = 0;
    EXPECT_EXIT(YESNO(ifile, iresu, iaux, "Q", idef, ians, istat), ::testing::ExitedWithCode(EXIT_NO_INPUT_FILE),
                "COULD NOT OPEN DORVAK.INP");
}

TEST_F(Macro, EndOfInputEndsAfterTwentyOneTries) {
    input("y\n");
    EXPECT_EQ(yesno("Q"), 1);
    int idef = 0, ians = 0;
    // Without batch mode the end of the input is also final, but with a code of its own. The empty
    // pattern accepts any text on standard error.
    EXPECT_EXIT(YESNO(ifile, iresu, iaux, "Q", idef, ians, istat), ::testing::ExitedWithCode(EXIT_INPUT_ENDED), "");
}

TEST_F(Macro, HardBatchEndOfInputEndsTheRun) {
    input("");
    // Level 2 is set through the block, since @BATCH ON gives level 1, where the caller gets a
    // status back instead.
    VORNSET(vp::IBATCH, 2);
    int idef = 0, ians = 0;
    EXPECT_EXIT(YESNO(ifile, iresu, iaux, "Q", idef, ians, istat), ::testing::ExitedWithCode(EXIT_BATCH_STOP), "batch");
}

TEST_F(Macro, HardBatchFailedCommandEndsTheRun) {
    input("@DO NOSUCH\n");
    VORNSET(vp::IBATCH, 2);
    int idef = 0, ians = 0;
    // Outside batch mode the same failed command is just reported and the question reads on, as in
    // MissingMacroFileIsReported.
    EXPECT_EXIT(YESNO(ifile, iresu, iaux, "Q", idef, ians, istat), ::testing::ExitedWithCode(EXIT_BATCH_STOP), "batch");
}

}  // namespace

namespace {

// Every stop of a batch run that cannot go on: at batch level 2 and above the
// run ends with EXIT_BATCH_STOP and one line on standard error naming why.
TEST_F(Macro, EveryBatchStopEndsWithTheBatchCode) {
    struct Case {
        const char* name;
        const char* answers;
        bool menu;
        const char* why;
    };
    // The text in why must agree with the library's message, as it becomes part of the pattern
    // compared with standard error.
    const Case cases[] = {
        {"input ended", "", false, "the input has ended in a batch run"},
        {"answer refused", "maybe\n", false, "an answer was refused in a batch run"},
        {"macro command failed", "@DO NOSUCH\n", false, "a macro command failed in a batch run"},
        {"menu answer refused", "nothing\n", true, "a menu answer was refused in a batch run"},
    };
    const std::vector<std::string> opts{"ONE", "TWO"};
    for (const Case& c : cases) {
        // Level 3 is tried as well, so that a comparison with exactly 2 in the library would fail
        // here.
        for (const int level : {2, 3}) {
            SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
            input(c.answers);
            int batch = level;
            VORNSET(vp::IBATCH, batch);
            int idef = 0, ians = 0, isel = 1;
            // The pattern is a regular expression, so the parentheses of the message are escaped
            // to stand for themselves.
            const std::string line = std::string("DORVAK: ") + c.why + " \\(exit code 4\\)";
            if (c.menu)
                EXPECT_EXIT(MENU(ifile, iresu, iaux, "M", 2, opts, MENU_RETURN, isel, istat),
                            ::testing::ExitedWithCode(EXIT_BATCH_STOP), line);
            else
                EXPECT_EXIT(YESNO(ifile, iresu, iaux, "Q", idef, ians, istat),
                            ::testing::ExitedWithCode(EXIT_BATCH_STOP), line);
        }
    }
    // The pattern above spells out code 4, so this ties the constant to that number.
    EXPECT_EQ(EXIT_BATCH_STOP, 4);
}

}  // namespace
