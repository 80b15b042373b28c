// Robustness of the dialogue's readers of files written outside the program:
// macro files replayed with @DO (three nested levels, a repeat count, answer
// lines with "'" identifiers and comments, "/" and "*" answers, continuation
// lines, @-commands inside a macro) and the ASCII time-series reader.
//
// Deterministic mutants of good files (lines deleted, doubled, swapped, the
// file cut short, numbers and counts replaced by huge, negative, zero or
// garbage texts, "/" and "*" answers, long lines, binary bytes, an empty
// file, CRLF line ends) are read in a child process each: the reader must
// return (or end the run with the documented exit code of its mode) within
// seconds, without a sanitizer report, with the dialogue's switches and
// levels inside their ranges, every answer inside the range of its question,
// and the macro files themselves untouched by their replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/rasciin.hpp"
#include "dialogue/vornpar.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_robust.hpp"
#include "tests/support/test_support.hpp"

namespace {

using namespace dialogue;
namespace fio = plat::fio;
namespace fs = std::filesystem;

constexpr int kMaxLev = 3;     // deepest macro level of the main program
constexpr int kMacUnit = 11;   // unit of macro level 1
constexpr int kQuestions = 60; // questions asked at most in one run

// ------------------------------------------------------------------ macro files

// The good macro files.  TOP replays one round of the seven questions, then
// SUB twice (SUB answers three questions and leaves the other four to LEAF
// at level 3), then a round of "*" and "/" answers, switch commands and a
// message, and a last round.
const std::string kTop =
    "'Replay of a test run: every kind of answer line\n"
    "''a comment that is not shown\n"
    " @ STATUS\n"
    " y                     ' Long-term simulation ? (N)\n"
    " 1 2 &\n"
    "      3                               ' Three numbers\n"
    " 1500.5                               ' Water depth\n"
    " LINE CHARACTERISTICS DATA     ' SYSTEM DORVAK\n"
    " Hello there\n"
    " CHAIN                                ' Line name\n"
    " 7 2.5 wire                           ' Mixed\n"
    " @ DO SUB 2\n"
    " *                     ' Long-term simulation ? (N)\n"
    " / 4 /                                ' Three numbers\n"
    " *                                    ' Water depth\n"
    " 2                             ' SYSTEM DORVAK\n"
    " /\n"
    " /                                    ' Line name\n"
    " / 50 /                               ' Mixed\n"
    " @ FILE 3\n"
    " @ RESULT +\n"
    " @ IDENT 2\n"
    " @ WAIT OFF\n"
    " @ MSG   replay of TOP   done\n"
    " n                     ' Long-term simulation ? (N)\n"
    " 10 0 5                               ' Three numbers\n"
    " 1                                    ' Water depth\n"
    " Return                        ' SYSTEM DORVAK\n"
    " Last text of the run\n"
    " ROPE                                 ' Line name\n"
    " 9 100 end                            ' Mixed\n";

const std::string kSub =
    "' One pass of SUB: three answers, the rest from LEAF\n"
    " n                     ' Long-term simulation ? (N)\n"
    " 4 5 6                                ' Three numbers\n"
    " 12.25                                ' Water depth\n"
    " @ DO LEAF\n";

// LEAF runs at the deepest level: its "@ DO EXTRA" is not followed.
const std::string kLeaf =
    " @ DO EXTRA\n"
    " LINE DATA                     ' SYSTEM DORVAK\n"
    " Second text\n"
    " WIRE                                 ' Line name\n"
    " 3 99.5 rope                          ' Mixed\n";

// The answers typed for the two "*" lines of TOP, then what a batch run
// answers once the replay has ended (blank lines: the defaults).
const std::string kTyped = "y\n250\n";
const std::string kBatchTail = "\n\n\n\n";
// An interactive run also answers the replay check: accept the line (or,
// where that is not offered, ignore it), ignore one, read one answer from the
// keyboard (a blank: the default), then stop reading macro files.
const std::string kInteractiveTail = "A\nI\nR\n\nS\n\n\n\n\n";

/// How the dialogue runs: interactive (a refused replayed answer is shown
/// and the user chooses), batch (failures return), hard batch (failures
/// end the run with EXIT_BATCH_STOP).
enum Mode { INTERACTIVE = 0, BATCH = 1, HARD_BATCH = 2 };

// A file that no replay may reach: its answer fits no question.
const std::string kExtra = " maybe                         ' a fourth level\n";

struct MacroFiles {
    std::string top = kTop, sub = kSub, leaf = kLeaf, extra = kExtra;
};

/// The first check that failed.
struct Checks {
    std::string problem;
    void operator()(bool ok, const std::string& what) {
        if (!ok && problem.empty()) problem = "violated: " + what;
    }
};

bool unit_open(int unit) {
    fio::Inquiry q;
    return fio::inquire(unit, q) == 0 && q.opened;
}

/// The seven questions of a round, asked in turn, with the checks of each
/// answer.  Values start inside their ranges and must stay inside them while
/// the range check is on.
struct Round {
    int ifile = 0, iresu = 0, iaux[2] = {0, 0};
    int yes = 0;
    std::vector<int> three = {1, 1, 1};
    float depth = 100.0f;
    int isel = 1;
    std::string text = std::string(20, '.');
    std::string name = plat::pad("CHAIN", 16);
    std::vector<float> rv = {0.0f, 1.0f, 0.0f};
    std::vector<int> iv = {1, 0, 0};
    std::vector<std::string> cv = {std::string(16, ' '), std::string(16, ' '), plat::pad("none", 16)};
    int failures = 0;  // questions that returned a negative status

    std::string ask(int q) {
        Checks c;
        int st = 99;
        const bool rck = VORNGET(vp::IRCK) == 1;
        switch (q % 7) {
            case 0: {
                int idef = 0;
                YESNO(ifile, iresu, iaux, "Long-term simulation ? ", idef, yes, st);
                c(yes == 0 || yes == 1, "yes/no answer 0 or 1");
                c(st == 0 || st < 0, "yes/no status 0 or negative");
                break;
            }
            case 1: {
                const std::vector<std::string> names = {"First", "Second", "Third"};
                const float range[] = {0, 10, 0, 10, 0, 10};
                PARIN(ifile, iresu, iaux, "Three numbers", names, range, three, st);
                c(three.size() == 3, "three values kept three");
                if (rck && VORNGET(vp::IRCK) == 1)
                    for (const int v : three) c(v >= 0 && v <= 10, "integers inside their range");
                c(st == 0 || st == 10 || st < 0, "parameter status 0, 10 or negative");
                break;
            }
            case 2: {
                PARIN(ifile, iresu, iaux, "Water depth", 1.0f, 3000.0f, depth, st);
                c(std::isfinite(depth), "depth finite");
                if (rck && VORNGET(vp::IRCK) == 1) c(depth >= 1.0f && depth <= 3000.0f, "depth inside its range");
                c(st == 0 || st == 10 || st < 0, "parameter status 0, 10 or negative");
                break;
            }
            case 3: {
                const std::vector<std::string> opts = {"READ SYSTEM", "LINE DATA", "LINE CHARACTERISTICS DATA"};
                std::string title = "SYSTEM                                               DORVAK";
                st = 0;
                isel = std::max(isel, 0);
                MENU(ifile, iresu, iaux, title, 3, opts, MENU_RETURN, isel, st);
                c(isel >= -1 && isel <= 3, "menu choice -1 to 3");
                c(st == 0 || st < 0, "menu status 0 or negative");
                c((isel == -1) == (st < 0), "menu choice -1 exactly when it failed");
                break;
            }
            case 4:
                TEXTIN(ifile, iresu, iaux, "Run text", 1, 20, text, st);
                c(text.size() == 20, "text keeps its length");
                c(st == 0 || st < 0, "text status 0 or negative");
                break;
            case 5:
                PARIN(ifile, iresu, iaux, "Line name", name, st);
                c(name.size() == 16, "name keeps its length");
                c(st == 0 || st == 10 || st < 0, "parameter status 0, 10 or negative");
                break;
            default: {
                const std::vector<std::string> names = {"Count", "Length", "Label"};
                const float range[] = {1, 9, 0, 100, 0, 0};
                PARIN(ifile, iresu, iaux, "Mixed", 3, "IRC", names, range, rv, iv, cv, st);
                if (rck && VORNGET(vp::IRCK) == 1) {
                    c(iv[0] >= 1 && iv[0] <= 9, "count inside its range");
                    c(rv[1] >= 0.0f && rv[1] <= 100.0f, "length inside its range");
                }
                for (const auto& s : cv) c(s.size() == 16, "texts keep their length");
                c(st == 0 || st == 10 || st < 0, "parameter status 0, 10 or negative");
                break;
            }
        }
        if (st < 0) ++failures;
        c(ifile == VORNGET(vp::IFILE) && iresu == VORNGET(vp::IRESU), "switches handed back");
        return c.problem;
    }
};

/// The dialogue's parameter block and macro state after a run.
std::string check_state() {
    Checks c;
    const int lev = VORNGET(vp::MACLEV);
    c(VORNGET(vp::MAXLEV) == kMaxLev && VORNGET(vp::MACUNIT) == kMacUnit, "MAXLEV and MACUNIT unchanged");
    c(VORNGET(vp::TERMIN) == 5 && VORNGET(vp::TERMOUT) == 6, "terminal units unchanged");
    c(lev >= 0 && lev <= kMaxLev, "macro level 0 to MAXLEV");
    c(VORNGET(vp::MACIN) == 0 || VORNGET(vp::MACIN) == 1, "MACIN 0 or 1");
    c(VORNGET(vp::MACOUT) == 0 || VORNGET(vp::MACOUT) == 1, "MACOUT 0 or 1");
    c(VORNGET(vp::MACIN) + VORNGET(vp::MACOUT) <= 1, "not replaying and recording at once");
    c(lev > 0 || (VORNGET(vp::MACIN) == 0 && VORNGET(vp::MACOUT) == 0), "no replay or recording at level 0");
    for (const int w : {vp::IFILE, vp::IRESU, vp::NWCK}) c(VORNGET(w) >= 0 && VORNGET(w) <= 5, "switch 0 to 5");
    for (const int w : {vp::IWAIT, vp::IDISP, vp::IRCK, vp::SILENT})
        c(VORNGET(w) == 0 || VORNGET(w) == 1, "switch 0 or 1");
    c(VORNGET(vp::IBATCH) >= 0 && VORNGET(vp::IBATCH) <= 2, "batch switch 0 to 2");
    c(VORNGET(vp::MSGSTAT) >= 0 && VORNGET(vp::MSGSTAT) <= 2, "message file state 0 to 2");
    for (int k = 1; k <= kMaxLev; ++k) {
        const bool open = unit_open(kMacUnit + k - 1);
        const bool msg = VORNGET(vp::MSGSTAT) > 0 && VORNGET(vp::MSGUNIT) == kMacUnit + k - 1;
        if (k <= lev) {
            c(open, "the unit of an open level is open");
            const auto i = static_cast<std::size_t>(k - 1);
            if (VORNGET(vp::MACIN) == 1) {
                c(VORNMAC.remaining[i] >= 1, "passes left on an open level");
                c(VORNMAC.remaining[i] <= VORNMAC.total[i], "passes left within the repeat count");
            }
        } else if (!msg) {
            c(!open, "the unit of a closed level is closed");
        }
    }
    return c.problem;
}

/// The run in the child: the files written, the dialogue started in MODE,
/// the questions asked while a macro level is open (the first one reads
/// "@DO TOP" from the input file).  Notes "read" when the replay went through
/// without a refused answer, "refused" otherwise.  GOOD: the files are the
/// good ones, and the answers they give are checked too.
std::string replay(const MacroFiles& f, Mode mode, bool good) {
    testsupport::write_file("TOP.MAC", f.top);
    testsupport::write_file("SUB.MAC", f.sub);
    testsupport::write_file("LEAF.MAC", f.leaf);
    testsupport::write_file("EXTRA.MAC", f.extra);
    testsupport::write_file("DORVAK.INP", "@DO TOP\n" + kTyped + (mode == INTERACTIVE ? kInteractiveTail : kBatchTail));
    reset_dialogue();
    const int iaux[2] = {0, 0};
    VORNINI(1, 1, 1, 1, iaux, static_cast<int>(mode), kMaxLev, kMacUnit, 5, 6);
    if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return "listing not opened";
    // A refused answer must be noted even when the run ends on it.
    robust::note("refused");

    Round r;
    for (int q = 0; q < kQuestions && (q == 0 || VORNGET(vp::MACLEV) > 0); ++q) {
        const std::string p = r.ask(q);
        if (!p.empty()) return "question " + std::to_string(q % 7) + ": " + p;
        const std::string s = check_state();
        if (!s.empty()) return "after question " + std::to_string(q % 7) + ": " + s;
    }
    EXPECT_EQ(fio::flush(6), 0);
    const std::string lis = testsupport::read_file("DORVAK.LIS");
    const bool refused = r.failures > 0 || lis.find("*** MACRO file error") != std::string::npos ||
                         lis.find("** WARNING **") != std::string::npos ||
                         lis.find("INPUT NOT ACCEPTED") != std::string::npos ||
                         lis.find("Not possible to open") != std::string::npos;
    robust::note(refused ? "refused" : "read");

    // A replay reads its files: it never writes them.
    Checks c;
    if (good) {
        // The last round of TOP, the switches it set, both passes of SUB and
        // the message; the replay of each level closed.
        c(!refused, "the good files replayed without a refusal");
        c(r.yes == 0 && r.three == std::vector<int>{10, 0, 5} && r.depth == 1.0f && r.isel == 0,
          "the answers of the last round");
        c(r.text == plat::pad("Last text of the run", 20) && plat::trim(r.name) == "ROPE", "the texts of the last round");
        c(r.iv[0] == 9 && r.rv[1] == 100.0f && plat::trim(r.cv[2]) == "end", "the mixed answer of the last round");
        c(VORNGET(vp::IFILE) == 3 && VORNGET(vp::IRESU) == 2 && VORNGET(vp::NWCK) == 2 && VORNGET(vp::IWAIT) == 0,
          "the switches set by TOP");
        // (A hard batch run closes its levels without a word.)
        if (mode != HARD_BATCH) {
            c(lis.find(" ** Macro file SUB.MAC is closed **\n    Computations performed     2 times\n") !=
                  std::string::npos,
              "SUB replayed twice");
            c(lis.find(" ** Macro file LEAF.MAC is closed **") != std::string::npos, "LEAF replayed");
        }
        c(lis.find(" replay of TOP done\n") != std::string::npos, "the message of TOP");
        c(lis.find(" The program operates at macro level :  1") != std::string::npos, "the status of level 1");
        c(VORNGET(vp::MACLEV) == 0, "every level closed");
        c(lis.find("EXTRA.MAC") == std::string::npos && lis.find("a fourth level") == std::string::npos, "no fourth level");
    }
    c(testsupport::read_file("TOP.MAC") == f.top, "TOP.MAC unchanged by its replay");
    c(testsupport::read_file("SUB.MAC") == f.sub, "SUB.MAC unchanged by its replay");
    c(testsupport::read_file("LEAF.MAC") == f.leaf, "LEAF.MAC unchanged by its replay");
    return c.problem;
}

class RobustMacros : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR); }

    /// An empty working directory for the next child.
    void clean() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_, ec)) fs::remove_all(e.path(), ec);
    }
    /// Runs the replay of F in MODE in a child; "" when it returned, or ended
    /// with the exit code its mode documents, and its checks held.  NOTE
    /// receives "read", "refused" or "ended".
    std::string one(const MacroFiles& f, Mode mode, std::string& note, bool good = false) {
        clean();
        const auto out = robust::run_child(dir_, [&] { return replay(f, mode, good); }, 20);
        note = out.note;
        if (out.returned()) return "";
        // An interactive run whose input file is used up, and a hard batch
        // run that cannot go on, end the run with their own codes.
        // (A macro may switch the batch mode off.)
        if (out.ended_with(EXIT_INPUT_ENDED)) {
            note = "ended";
            return "";
        }
        if (mode == HARD_BATCH && out.ended_with(EXIT_BATCH_STOP)) {
            note = "refused";
            return "";
        }
        return out.describe();
    }
    fs::path dir_;
};

TEST_F(RobustMacros, GoodFilesReplayInEveryMode) {
    for (const Mode mode : {INTERACTIVE, BATCH, HARD_BATCH}) {
        std::string note;
        EXPECT_EQ(one(MacroFiles{}, mode, note, true), "") << "mode " << mode;
        EXPECT_EQ(note, "read") << "mode " << mode;
    }
}

// Mutants of one of the three files at a time (TOP most often), in the
// three modes in turn.
TEST_F(RobustMacros, MutatedMacroFiles) {
    robust::Mutator mut(3001u, {kMaxLev, 5, 10, 20, 80});
    constexpr int kMutants = 240;
    int failures = 0, read = 0, refused = 0, ended = 0;
    for (int n = 0; n < kMutants && failures < 5; ++n) {
        MacroFiles f;
        const int which = mut.pick(10);
        std::string& target = which < 6 ? f.top : which < 8 ? f.sub : f.leaf;
        const char* name = which < 6 ? "TOP" : which < 8 ? "SUB" : "LEAF";
        const robust::Mutant m = mut.next(target);
        target = m.text;
        const Mode mode = static_cast<Mode>(n % 3);
        std::string note;
        const std::string problem = one(f, mode, note);
        read += note == "read";
        refused += note == "refused";
        ended += note == "ended";
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << "mutant " << n << " of " << name << ".MAC (" << m.what << ", mode " << mode
                          << "):" << problem << "\n  text:\n"
                          << robust::printable(m.text);
        }
    }
    EXPECT_GE(read, kMutants / 20) << "mutants replayed";
    EXPECT_GE(refused, kMutants / 20) << "mutants refused";
    RecordProperty("ended", ended);
}

// Hand-made macro files that aim at single corners of the replay.
TEST_F(RobustMacros, MacroCorners) {
    struct Case {
        const char* what;
        std::string top;
    };
    const std::string y = " y                     ' Long-term simulation ? (N)\n";
    const Case cases[] = {
        {"a continuation on the last line", " 1 2 &"},
        {"a continuation in a row", " 1 &\n &\n 2 &\n 3                                    ' Three numbers\n"},
        {"an apostrophe before the continuation mark", " y ' Long & \n"},
        {"a file of comments only, repeated very often", " @ DO SUB 2147483647\n @ DO SUB 1000\n" + y},
        {"a repeat count that is no number", " @ DO SUB 1E38\n @ DO SUB -5\n @ DO SUB abc\n @ DO\n" + y},
        {"a file that replays itself", " @ DO TOP\n" + y},
        {"four levels asked for", " @ DO SUB\n" + y},
        {"a level closed from inside the file", " @ CLOSE\n" + y},
        {"backspace at the first line", " @ BACK\n @ BACK\n" + y},
        {"recording during a replay", " @ CREATE REC\n" + y + " @ CLOSE\n"},
        {"listing during a replay", " @ LIST TOP\n" + y},
        {"the message file is the replayed file", " @ MSG_F TOP.MAC\n @ MSG not into the macro\n @ MSG_F CLOSE\n" + y},
        {"a message file with a long name", " @ MSG_F " + std::string(300, 'M') + "\n @ MSG x\n" + y},
        {"an answer line of 5000 characters", " " + std::string(5000, 'y') + "\n" + y},
        {"a command line of 5000 characters", " @ DO " + std::string(5000, 'S') + "\n" + y},
        {"an identifier of 5000 characters", " y ' " + std::string(5000, 'Q') + "\n" + y},
        {"NUL and 0x1A bytes", std::string(" y\0\x1a ' Long", 12) + "\n" + y},
        {"help and unknown commands", " @ HELP\n @ XYZ\n @\n" + y},
        {"batch switched on and off", " @ BATCH ON\n @ BATCH OFF\n maybe ' Long-term simulation ? (N)\n" + y},
        {"a star answer and nothing typed", " *\n *\n *\n"},
    };
    MacroFiles comments;
    comments.sub = "' only comments\n''and more\n";
    // The largest repeat count (a larger one is no count) of a file without
    // an answer: every pass ends at once, the question goes on after them.
    {
        MacroFiles f = comments;
        f.top = " @ DO SUB 32767\n" + y;
        std::string note;
        EXPECT_EQ(one(f, BATCH, note), "") << "32767 passes of a file without an answer";
    }
    for (const Mode mode : {INTERACTIVE, BATCH, HARD_BATCH}) {
        for (const Case& k : cases) {
            MacroFiles f = std::string(k.what).find("comments only") != std::string::npos ? comments : MacroFiles{};
            f.top = k.top;
            std::string note;
            EXPECT_EQ(one(f, mode, note), "") << k.what << ", mode " << mode << "\n"
                                              << robust::printable(k.top, 400);
        }
    }
}

// ------------------------------------------------------------------ time series

// A headed file of three series: head, a comment line, 40 rows.
std::string series_text() {
    std::string s = "   3 NCOL\n  40 rows\n 0.5 time step\n Series of a test\n";
    for (int i = 1; i <= 40; ++i) {
        s += " " + std::to_string(i) + ".25 " + std::to_string(2 * i) + " " + std::to_string(-3 * i) + ".5e-1\n";
    }
    return s;
}

/// The reader in the two ways the program calls it: the layout scanned
/// first and then the rows read after the skipped head (as the numerical
/// wave spectrum is read), and the head read with the rows.  Notes "read"
/// when both returned 0 or 1, "refused" otherwise.
std::string read_series(const std::string& text) {
    testsupport::write_file("series.dat", text);
    reset_dialogue();
    const int iaux[2] = {0, 0};
    VORNINI(0, 1, 1, 1, iaux, 1, kMaxLev, kMacUnit, 5, 6);
    if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return "listing not opened";
    if (fio::open({.unit = 20, .file = "REPORT.DAT", .status = "REPLACE"}) != 0) return "report not opened";
    constexpr int nd1 = 60, nd2 = 6;
    Checks c;
    bool all_read = true;

    // Layout, then rows.
    {
        plat::Array2<float> arr(nd1, nd2);
        std::string file = plat::pad("series.dat", 80);
        int nsamp = 0, nskip = 0, ncol = -7, nrow = -7, ierr = 9;
        float samp = 0.0f;
        RASCIIN(-2, 1, 17, file, nd1, nd2, 0, nsamp, nskip, arr.all(), ncol, nrow, samp, 1, 2, 6, 20, ierr);
        c(ierr == 0 || ierr == 1 || ierr == -1, "layout status 0, 1 or -1");
        c(!unit_open(17), "the file closed after the layout");
        c(nskip >= -1, "lines to skip -1 or more");
        if (ierr >= 0 && nskip >= 0) {
            c(ncol >= 0, "columns counted");
            c(nrow >= 0, "rows counted");
            const int nser = ncol;
            nsamp = nrow;
            const int before = nsamp;
            RASCIIN(2, 1, 17, file, nd1, nd2, nser, nsamp, nskip, arr.all(), ncol, nrow, samp, 1, 2, 6, 20, ierr);
            c(ierr == 0 || ierr == 1 || ierr == -1, "data status 0, 1 or -1");
            c(!unit_open(17), "the file closed after the rows");
            if (ierr >= 0) c(nsamp >= 0 && nsamp <= std::min(before, nd1), "samples within the array");
            all_read = all_read && ierr >= 0;
        } else {
            all_read = false;
        }
    }
    // Head and rows, one column and all three.
    for (const int nser : {3, -2, 1}) {
        plat::Array2<float> arr(nd1, nd2);
        std::string file = plat::pad("series.dat", 80);
        int nsamp = 50, nskip = 0, ncol = -7, nrow = -7, ierr = 9;
        float samp = 0.0f;
        RASCIIN(1, 1, 17, file, nd1, nd2, nser, nsamp, nskip, arr.all(), ncol, nrow, samp, 1, 2, 6, 20, ierr);
        c(ierr == 0 || ierr == 1 || ierr == -1, "status 0, 1 or -1");
        c(!unit_open(17), "the file closed after reading");
        if (ierr >= 0) {
            c(nsamp >= 0 && nsamp <= 50, "samples not more than asked for");
            c(samp > 0.0f, "a positive time step taken");
            c(ncol >= 1, "a column read");
        }
        all_read = all_read && ierr >= 0;
    }
    robust::note(all_read ? "read" : "refused");
    return c.problem;
}

// Hand-made series files: repeat counts and slashes of list-directed input,
// heads that name more columns or rows than there are, rows of more than a
// hundred values.
TEST_F(RobustMacros, TimeSeriesCorners) {
    const std::string head = "   3 NCOL\n  40 rows\n 0.5 time step\n";
    std::string wide;
    for (int k = 0; k < 150; ++k) wide += " 1.5";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a huge repeat count", head + " 2147483647*1.5\n 1 2 3\n"},
        {"repeat counts of zero and below", head + " 0*1 2 3\n -1*2 1 1\n 3*\n"},
        {"a repeat count that fills the rows", head + " 120*7.5\n"},
        {"slashes in the rows", head + " 1 / 3\n /\n 1 2 3\n"},
        {"a head of 100 columns", "100\n2\n1\n" + wide + "\n" + wide + "\n"},
        {"a head of 101 columns", "101\n2\n1\n" + wide + "\n" + wide + "\n"},
        {"a head of a huge row count", "   3\n 1E38\n 0.5\n 1 2 3\n"},
        {"a head of a negative time step", "   3\n  2\n -0.5\n 1 2 3\n 4 5 6\n"},
        {"rows of 150 values without a head", wide + "\n" + wide + "\n"},
        {"only comments", " Series\n of nothing\n"},
        {"numbers that overflow", head + " 1E39 -1E39 1E-50\n 9e99999 1 2\n"},
    };
    for (const auto& [what, text] : cases) {
        clean();
        const auto out = robust::run_child(dir_, [&] { return read_series(text); }, 20);
        EXPECT_TRUE(out.returned()) << what << out.describe() << "\n" << robust::printable(text, 300);
    }
}

TEST_F(RobustMacros, MutatedTimeSeries) {
    std::string note;
    clean();
    auto out = robust::run_child(dir_, [&] { return read_series(series_text()); }, 20);
    ASSERT_TRUE(out.returned()) << out.describe();
    ASSERT_EQ(out.note, "read");

    robust::Mutator mut(3002u, {3, 40, 60, 6, 100});
    constexpr int kMutants = 250;
    int failures = 0, read = 0, refused = 0;
    for (int n = 0; n < kMutants && failures < 5; ++n) {
        const robust::Mutant m = mut.next(series_text());
        clean();
        out = robust::run_child(dir_, [&] { return read_series(m.text); }, 20);
        read += out.note == "read";
        refused += out.note == "refused";
        if (!out.returned()) {
            ++failures;
            ADD_FAILURE() << "mutant " << n << " (" << m.what << "):" << out.describe() << "\n  text:\n"
                          << robust::printable(m.text);
        }
    }
    EXPECT_GE(read, kMutants / 20) << "mutants read";
    EXPECT_GE(refused, kMutants / 20) << "mutants refused";
}

}  // namespace
