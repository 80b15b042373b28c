// Whole runs of dorvak: the run questions, the listing and the report, the
// top menu loop, and each way a run ends with its exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/appmain.hpp"
#include "guide_dialogue.hpp"
#include "run_fixture.hpp"
#include "tests/graphics/devices/xserver.hpp"

namespace test_whole_run {

namespace {

using namespace apptest;
using testsupport::count_of;
using testsupport::lines_of;

// Seven answers in the order the program asks: N to the long-term simulation, 3 degrees of
// freedom, the report's name, N to appending to an older report, two lines of text that identify
// the run, and Terminate at the top menu. The order matters, because an answer left out shifts
// those after it to the wrong questions.
const char* const kNormalAnswers = "N\n3\nREPORT.DAT\nN\nTest run one\nsecond line\nTerminate\n";
// Compared with the whole of standard error, so a second copy of the note or any other message
// beside it makes a test fail.
const char* const kInterfaceNote =
    "DORVAK: the window interface needs a display; the line interface is used\n";

// Gives the last N lines of TEXT, or all of them when it has fewer; the test on the size keeps the
// unsigned subtraction from wrapping round. With 40 lines and N = 33 the copy starts at index 7.
// Each line gets a newline, the last one too, even if TEXT ends without it.
std::string last_lines(const std::string& text, std::size_t n) {
    const auto l = lines_of(text);
    std::string out;
    for (std::size_t k = l.size() > n ? l.size() - n : 0; k < l.size(); ++k) out += l[k] + "\n";
    return out;
}

// The head is compared over the length of its expected file and the tail over 33 lines; what
// stands between them in the listing is not checked here. The report is compared whole. With no
// older report in the directory there is nothing to keep, so no .bak file may appear.
TEST_F(WholeRun, NormalRunEndsWithTerminate) {
    input(kNormalAnswers);
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    const std::string lis = mask(r.listing);
    const std::string head = expected("normal_head.LIS");
    EXPECT_EQ(lis.substr(0, head.size()), head);
    EXPECT_EQ(last_lines(lis, 33), expected("normal_tail.LIS"));
    EXPECT_EQ(mask(r.report), expected("normal.REPORT.DAT"));
    EXPECT_FALSE(fs::exists(dir_ / "REPORT.DAT.bak"));
}

TEST_F(WholeRun, WindowInterfaceIsReportedOnceAndTheLineInterfaceServes) {
    // The note is due when the window interface is asked for, by its qualifier or by giving no
    // argument at all. The three ways of asking for the line interface must leave standard error
    // empty.
    struct Case {
        const char* args;
        bool note;
    } cases[] = {{"", true}, {"/INTERFACE=LINE", false}, {"/INT=L", false}, {"-L", false}, {"/INTERFACE=WINDOWS", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        input(kNormalAnswers);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, c.note ? kInterfaceNote : "");
        EXPECT_EQ(last_lines(mask(r.listing), 33), expected("normal_tail.LIS"));
    }
}

// The program is started without arguments, so it tries the window interface and has to fall back
// for each kind of bad display. The run must then end as a normal one does, with the same tail of
// the listing.
TEST_F(WholeRun, AnUnusableDisplayIsSaidInOneLineAndTheLineInterfaceServes) {
    // A server that refuses every client without its cookie: the X library
    // would say so on standard error by itself.
    const fs::path cookies = dir_ / "server.auth";
    {
        // One entry for any address: family 65535, empty address and number,
        // the protocol name and its 16 bytes.
        auto field = [](const std::string& b) {
            // Puts a two-byte length, high byte first, before the text: the 18 characters of the
            // protocol name get the bytes 0 and 18, an empty field gets 0 and 0. The braces
            // matter: in parentheses the two values would be taken as a count and a fill
            // character.
            return std::string{static_cast<char>(b.size() >> 8), static_cast<char>(b.size() & 255)} + b;
        };
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the server below is started with it.
        std::ofstream(cookies, std::ios::binary)
            << std::string("\xff\xff", 2) + field("") + field("") + field("MIT-MAGIC-COOKIE-1") + field(std::string(16, 'k'));
    }
    XServer refusing("800x600x24", {"-auth", cookies.string()});
    struct Case {
        std::string display, why;
    };
    // These three need no running server. The refusing one is added below if it started, so a
    // machine without it still tests the rest.
    std::vector<Case> cases = {{":4999", "no X server answers"},
                               {"nonsense", "not the name of a display"},
                               {"localhost:4999", "nothing listens on the port"}};
    if (refusing.ok()) cases.push_back({refusing.display(), "the server refuses the connection"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display + ": " + c.why);
        input(kNormalAnswers);
        // XAUTHORITY names a file that this test never creates, so the program has no cookie to
        // offer and the fourth server turns it away.
        const Outcome r = run("", 300, "DISPLAY=" + c.display + " XAUTHORITY=" + (dir_ / "none").string());
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, kInterfaceNote);
        EXPECT_EQ(last_lines(mask(r.listing), 33), expected("normal_tail.LIS"));
    }
}

// The answers are written once and serve both runs. Their fourth line, N, declines appending, so
// the second run must move the older report aside and not add to it.
TEST_F(WholeRun, SecondRunKeepsTheOlderListingAndReport) {
    input(kNormalAnswers);
    ASSERT_EQ(run("-L").code, 0);
    // Both files are read before the second run, which writes new ones under the same names. The
    // .bak files are compared with these texts unmasked, as they must be the old files unchanged.
    const std::string first_report = read_file(dir_ / "REPORT.DAT");
    const std::string first_listing = read_file(dir_ / "DORVAK.LIS");
    ASSERT_EQ(run("-L").code, 0);
    EXPECT_EQ(read_file(dir_ / "REPORT.DAT.bak"), first_report);
    EXPECT_EQ(read_file(dir_ / "DORVAK.LIS.bak"), first_listing);
    EXPECT_EQ(mask(read_file(dir_ / "REPORT.DAT")), expected("normal.REPORT.DAT"));
}

// Same answers as the normal run but for Y at the fourth question. The older text must stay in
// front, untouched, and since nothing is replaced no .bak file is made.
TEST_F(WholeRun, AppendedReportFollowsTheOlderOne) {
    write_file(dir_ / "REPORT.DAT", "an older report\n");
    input("N\n3\nREPORT.DAT\nY\nTest run one\nsecond line\nTerminate\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(mask(r.report), "an older report\n" + expected("normal.REPORT.DAT"));
    EXPECT_FALSE(fs::exists(dir_ / "REPORT.DAT.bak"));
}

// The empty fifth answer serves the pause after the file error. The run must stop there, before it
// asks for the identifying text.
TEST_F(WholeRun, ReportInAMissingDirectoryEndsTheRunWithExitCode6) {
    input("N\n3\nno_such_dir/REPORT.DAT\nN\n\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, app::EXIT_REPORT_FILE);
    EXPECT_EQ(r.err, "DORVAK: Failed to open report file - program terminates (exit code 6)\n");
    // The block searched for below stops at "IOSTAT = ", so the number printed after it is left
    // open. The reason is taken from strerror in the test itself, which keeps it in step with the
    // system's own wording.
    const std::string lis = r.listing;
    // The system's reason is said with the I/O error text.
    EXPECT_NE(lis.find("\n *********** ERROR  4 in FILADM ************\n"
                       " Error opening file - confer operative system manuals\n"
                       " The file no_such_dir/REPORT.DAT cannot be opened:\n"
                       "     30:OPEN FAILURE: " + std::string(std::strerror(ENOENT)) + "\n"
                       " \n"
                       "     ROUTINE OPTION.............IOP     =     1\n"
                       "     FILE NUMBER................IFIL    =     4 Report file         \n"
                       "     FILE UNIT..................LFU     =    20\n"
                       "     QUESTION OF FILE NAME......IQUEST  =     1\n"
                       "     FILE TYPE..................IFTYP   =     1\n"
                       "     NUMBER OF WORDS PR RECORD..NREC    =     0\n"
                       "     FILE NAME: no_such_dir/REPORT.DAT\n"
                       "     ERROR CODE..................IOSTAT = "),
              std::string::npos)
        << lis;
    // after the pause: the main program's error, and nothing of a normal end
    EXPECT_NE(lis.find("\n\n *********** ERROR  1 in DORVAK ************\n"
                       " Failed to open report file - program terminates\n \n"),
              std::string::npos)
        << lis;
    EXPECT_TRUE(lis.ends_with(" Failed to open report file - program terminates\n \n")) << lis;
    EXPECT_EQ(lis.find("Give text to identify the run."), std::string::npos);
    EXPECT_EQ(lis.find("Report written to file:"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "no_such_dir"));
    EXPECT_FALSE(fs::exists(dir_ / "REPORT.DAT"));
}

// No answers are written here, so DORVAK.INP is missing. The run must end before it creates a
// report.
TEST_F(WholeRun, MissingInputFileEndsTheRunWithTheDialoguesCode) {
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.listing.find(" COULD NOT OPEN DORVAK.INP"), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("Report written to file:"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "REPORT.DAT"));
}

// The answers stop after the two lines of identifying text, so the input runs out at the top menu.
// Outside batch mode this gives 3; the test with @BATCH ON gets 7 from the same end of input.
TEST_F(WholeRun, EndOfInputEndsTheRunWithTheDialoguesCode) {
    input("N\n3\nREPORT.DAT\nN\nrun\n\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.listing.find("Report written to file:"), std::string::npos);
}

// Two refused answers and one accepted make three askings. The present value stays 3 throughout,
// which shows that a refused number is not stored.
TEST_F(WholeRun, DegreesOfFreedomFourAndFiveAreAskedAgain) {
    input("N\n4\n5\n6\nREPORT.DAT\nN\nsix\n\nTerminate\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 0);
    const std::string lis = r.listing;
    EXPECT_EQ(count_of(lis, " Number of degrees of freedom (3 or 6)\n"), 3) << lis;
    // each time with 3 as present value
    EXPECT_NE(lis.find("(                3 ) : 4\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find("(                3 ) : 5\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find("(                3 ) : 6\n"), std::string::npos) << lis;
    // Expected once in the whole listing, although two answers are refused.
    EXPECT_EQ(count_of(lis, "*** in the program: @HELP"), 1);
    EXPECT_NE(lis.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
}

TEST_F(WholeRun, LongTermSimulationYes) {
    input("Y\n6\nREPORT.DAT\nN\nlong-term\n\nTerminate\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.listing.find(" Long-term simulation ? (N)                                       : Y\n"),
              std::string::npos)
        << r.listing;
    EXPECT_NE(r.listing.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
}

TEST_F(WholeRun, FatalBranchErrorEndsTheRunWithExitCode7) {
    // in batch mode the end of the input makes the top menu fail
    input("N\n3\nREPORT.DAT\nN\nbatch\n\n@BATCH ON\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, app::EXIT_FATAL_ERROR) << r.err << r.listing;
    EXPECT_EQ(r.err, "DORVAK: Fatal error - program terminates (exit code 7)\n");
    EXPECT_TRUE(r.listing.ends_with("\n *********** ERROR  2 in DORVAK ************\n"
                                    " Fatal error - program terminates\n \n"))
        << r.listing;
    // The closing message of a normal end must be missing, even though the report file itself
    // exists and is checked next.
    EXPECT_EQ(r.listing.find("Report written to file:"), std::string::npos);
    // the report was closed in order, with its heads
    EXPECT_NE(r.report.find("DORVAK Version 6.3-06"), std::string::npos);
}

// After SINGLE, the empty line answers "Press <return> to continue", and Terminate then has to
// reach a menu again: the missing mooring system is a message, not an error that ends the run.
TEST_F(WholeRun, SingleLineComputationsWithoutAMooringSystem) {
    // "SINGLE" picks the jump by its word in the SYSTEM menu
    input("N\n3\nREPORT.DAT\nN\nno lines\n\nSINGLE\n\nTerminate\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.listing.find("\n\n\n ** NO MOORING SYSTEM EXISTS **\n\n\n Press <return> to continue :"),
              std::string::npos)
        << r.listing;
    EXPECT_NE(r.listing.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
}

TEST_F(WholeRun, ExampleBatchJob) {
    // the script and its answers, copied: the job makes its out/ beside them
    const fs::path ex = dir_ / "examples";
    fs::create_directories(ex);
    for (const char* f : {"run.sh", "example-run.sh", "DORVAK.INP", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, ex / f);
    // Left over as if from an earlier job; the script must clear out/ before it runs, which is
    // checked after the job.
    fs::create_directories(ex / "out" / "stale");
    const std::string q = "'";
    // The paths are put in single quotes for the shell, which holds as long as none of them
    // contains a single quote. Standard input is empty, so the job cannot wait for someone to
    // type.
    const std::string cmd = "cd " + q + dir_.string() + q + " && HOME=" + q + dir_.string() + q + " sh examples/run.sh " +
                            q + DORVAK_BINARY + q + " </dev/null >job.txt 2>job.err";
    // std::system returns a wait status, not the exit code, so it has to be taken apart with the W
    // macros.
    const int w = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(w));
    EXPECT_EQ(WEXITSTATUS(w), 0) << read_file(dir_ / "job.err");
    const std::string job = read_file(dir_ / "job.txt");
    EXPECT_FALSE(fs::exists(ex / "out" / "stale"));  // a fresh directory
    const std::string lis = read_file(ex / "out" / "DORVAK.LIS");
    const std::string rep = read_file(ex / "out" / "REPORT.DAT");
    EXPECT_NE(lis.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
    EXPECT_NE(rep.find("DORVAK Version 6.3-06"), std::string::npos);
    // Each answer goes to the question its comment names.
    answers_fit("examples/DORVAK.INP", read_file(ex / "DORVAK.INP"), lis);
    // The questions every run starts with, in the README's words and order.
    {
        std::vector<std::string> first;
        // Within this loop q is a question and hides the quote string of the same name.
        for (const Question& q : questions(lis)) {
            // Drops a default of Y or N from the end of the prompt, so "Long-term simulation ?
            // (N)" becomes "Long-term simulation ?". Prompts that repeat one after another are
            // then kept once, and collecting stops at six.
            const std::string p = std::regex_replace(q.prompt, std::regex(R"( \((Y|N)\)$)"), "");
            if (first.empty() || first.back() != p) first.push_back(p);
            if (first.size() == 6) break;
        }
        // Has to stop the test here, since the lines below index up to first[5].
        ASSERT_EQ(first.size(), 6u);
        std::string named = "Every run starts with the same questions: ";
        // Joins the first five prompts, quoted, as a sentence does: commas between them and " and
        // " before the fifth. The sixth, the menu, is left out and checked by itself.
        for (std::size_t k = 0; k < 5; ++k)
            named += (k == 0 ? "" : k == 4 ? " and " : ", ") + ("\"" + first[k] + "\"");
        std::string readme = read_file(fs::path(DORVAK_EXAMPLES_DIR) / ".." / "README.md");
        // The README wraps its lines, so newlines become blanks before the sentence is searched
        // for.
        std::replace(readme.begin(), readme.end(), '\n', ' ');
        EXPECT_TRUE(testsupport::has(one_blank(readme), named)) << named;
        EXPECT_EQ(first[4], "Give text to identify the run.");
        EXPECT_EQ(first[5], "menu SYSTEM");
    }
    // The vessel's hydrodynamic data read from the example's WAMIT and KVETO files.
    for (const char* line : {"        Input file:  vessel.out\n", "        WAMIT mass data (struct.+amass_LF)\n",
                             "        * WF-motion transfer functions\n",
                             "        * Transfer functions correspond to a water depth of   200. m\n",
                             "        * Wave drift force coefficients\n", "        * Current force coefficients\n",
                             "        * Wind force coefficients\n"})
        EXPECT_NE(rep.find(line), std::string::npos) << line;
    // It ends with the maximum tensions of the twelve lines by the simplified
    // dynamic model and by the element method.
    for (const char* line : {"     * MAXIMUM LINE TENSIONS. LF AND WF MOTION *\n",
                             "       * MAXIMUM LINE TENSIONS. WF MOTION *\n",
                             "  WF tensions calculated using simplified dynamic model\n",
                             "  Max LF: Non-Rayleigh based\n",
                             "  WF tensions calculated using element model\n",
                             "       * MAXIMUM ANCHOR LOAD (kN). WF MOTION *     \n"}) {
        EXPECT_NE(lis.find(line), std::string::npos) << line;
        EXPECT_NE(rep.find(line), std::string::npos) << line;
    }
    // The headings above could be printed even if a computation under them failed, so the failure
    // texts are ruled out separately.
    EXPECT_EQ(lis.find("Computation failed"), std::string::npos);
    EXPECT_EQ(lis.find("not in this build"), std::string::npos);
    // The plot files: the line profile and the plan view, each in PostScript and in SVG.
    EXPECT_EQ(job, "==================== DORVAK.LIS\n" + lis + "==================== REPORT.DAT\n" + rep +
                       "==================== plot files\ndvk021.ps\ndvk022.ps\ndvk023.ps\ndvk024.ps\n"
                       "==================== dorvak exit code: 0\n");

    // without the executable's path: a usage message and no run
    const int u = std::system(("cd " + q + dir_.string() + q + " && sh examples/run.sh >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(u));
    EXPECT_NE(WEXITSTATUS(u), 0);
}

}  // namespace

}  // namespace test_whole_run
