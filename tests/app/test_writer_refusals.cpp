// Whole runs in which a writer is given a name that must not be written: the
// answers file (also spelled "./DORVAK.INP" or through a link), the listing,
// the report file, the system input file the run has read, a directory, a
// device like /dev/null, a FIFO and a dangling link.  Each writer refuses the
// name with its reason, leaves it exactly as it was (no ".bak" of it), and
// the answers file is read on as answers: the name is asked again and the
// next answer names the file that is written, an older ordinary file of that
// name kept as ".bak".  Under @BATCH ON the refusal ends the run with the
// failure exit (7) and nothing is written.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/appmain.hpp"
#include "run_fixture.hpp"

namespace test_writer_refusals {

namespace {

using namespace apptest;
using testsupport::has;

std::string answers(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The example spread read, back at the SYSTEM READ menu.
const std::string kReadSystem = answers({"READ SYSTEM", "MOORING SYSTEM", "", ""});

// One writer that asks for a file name: the answers around the name, and
// what the good file it writes after the refusal begins with.
struct Writer {
    const char* label;
    bool long_term;  // the response file needs the long-term simulation
    // The answers up to the name question (BATCH: "@BATCH ON" given just
    // before the writer is chosen), then the bad name, then the answers of
    // the writer asked again with GOOD, to the end of the run.
    std::function<std::string(const std::string& bad, bool batch)> script;
    const char* good;
    const char* good_begins;
};

std::vector<Writer> writers() {
    return {
        {"SystemFile", false,
         [](const std::string& bad, bool batch) {
             return kReadSystem + answers({"Return"}) + (batch ? "@BATCH ON\n" : "") +
                    answers({"PRINT/DRAW/STORE SYSTEM", "MOORING SYSTEM TO FILE", bad, "good.dvk",
                             "Refusal test system", "Return", "Terminate"});
         },
         "good.dvk", " VESSEL POSITION\n"},
        {"KvetoFile", false,
         [](const std::string& bad, bool batch) {
             return kReadSystem + answers({"Return"}) + (batch ? "@BATCH ON\n" : "") +
                    answers({"PRINT/DRAW/STORE SYSTEM", "WRITE DATA TO KVETO FILE", bad, "good.kvt", "Return",
                             "Terminate"});
         },
         "good.kvt", "12000  "},
        {"ResponseFile", true,
         [](const std::string& bad, bool batch) {
             // after the refusal FILADM pauses, then the name is asked again
             return kReadSystem + (batch ? "@BATCH ON\n" : "") +
                    answers({"WRITE RESPONSE FILE", bad, "", "good.res", "5", "", "Return", "Terminate"});
         },
         "good.res", "\n"},
    };
}

// One name that must not be written, made in the run's directory.
struct RefusedName {
    const char* label;
    const char* name;
    std::function<bool(const fs::path& dir)> make;  // false: cannot be made here
    const char* reason;  // what the refusal says of the name
};

std::vector<RefusedName> bad_names() {
    const auto nothing = [](const fs::path&) { return true; };
    return {
        {"AnswersFile", "DORVAK.INP", nothing, "is open in this run."},
        {"AnswersFileSpelledOtherwise", "./DORVAK.INP", nothing, "is open in this run."},
        {"Listing", "DORVAK.LIS", nothing, "is open in this run."},
        {"Report", "REPORT.DAT", nothing, "is open in this run."},
        {"SystemInputFile", "INFILE.DAT", nothing, "is a data file read in this run."},
        {"Directory", "outdir",
         [](const fs::path& d) {
             fs::create_directory(d / "outdir");
             testsupport::write_file(d / "outdir" / "inside.txt", "kept\n");
             return true;
         },
         "is a directory, not an ordinary file."},
        // A node of the null device of the run's own, so that nothing outside
        // the test could ever be renamed.
        {"Device", "devnull",
         [](const fs::path& d) { return ::mknod((d / "devnull").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "is a device, not an ordinary file."},
        {"Fifo", "pipe", [](const fs::path& d) { return ::mkfifo((d / "pipe").c_str(), 0666) == 0; },
         "is a FIFO (named pipe), not an ordinary file."},
        {"DanglingLink", "dangling",
         [](const fs::path& d) {
             fs::create_symlink("nowhere", d / "dangling");
             return true;
         },
         "is a symbolic link to nothing, not an ordinary file."},
        {"LinkToTheAnswers", "answers-link",
         [](const fs::path& d) {
             fs::create_symlink("DORVAK.INP", d / "answers-link");
             return true;
         },
         "is a symbolic link, not an ordinary file."},
    };
}

// A path's kind and, for an ordinary file, its content; links not followed.
std::string state_of(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(p).string();
    if (S_ISDIR(st.st_mode)) {
        std::string names;
        for (const auto& e : fs::directory_iterator(p)) names += " " + e.path().filename().string();
        return "directory:" + names;
    }
    if (S_ISCHR(st.st_mode)) return "character device";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISREG(st.st_mode)) return "file: " + testsupport::read_file(p);
    return "other";
}

struct Case {
    std::size_t writer, name;
    bool batch;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << writers()[c.writer].label << " given " << bad_names()[c.name].name << (c.batch ? " under @BATCH ON" : "");
}

class WriterRefusal : public WholeRun, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    }
};

TEST_P(WriterRefusal, NameIsRefusedAndLeftAsItWas) {
    const Writer w = writers()[GetParam().writer];
    const RefusedName b = bad_names()[GetParam().name];
    const bool batch = GetParam().batch;
    if (!b.make(dir_)) GTEST_SKIP() << b.label << " cannot be made here";
    const std::string script = answers({w.long_term ? "Y" : "N", "6", "REPORT.DAT", "N", "writer refusal", ""}) +
                               w.script(b.name, batch);
    input(script);
    // An ordinary file of the good name is kept as ".bak" when it is replaced.
    testsupport::write_file(dir_ / w.good, "older file\n");
    const bool run_file = std::string(b.name) == "DORVAK.LIS" || std::string(b.name) == "REPORT.DAT";
    const std::string before = run_file ? std::string() : state_of(dir_ / b.name);

    const Outcome r = run("-L", 120);

    // The answers file is intact and was read on as answers.
    EXPECT_EQ(testsupport::read_file(dir_ / "DORVAK.INP"), script);
    EXPECT_FALSE(fs::exists(dir_ / "DORVAK.INP.bak"));
    // The name is as it was, and nothing was kept of it.
    if (run_file) {
        EXPECT_TRUE(has(r.report, "writer refusal")) << r.report;
        EXPECT_TRUE(has(r.listing, " Number of degrees of freedom (3 or 6)")) << r.listing.substr(0, 2000);
    } else {
        EXPECT_EQ(state_of(dir_ / b.name), before);
    }
    EXPECT_FALSE(fs::exists(dir_ / (std::string(b.name) + ".bak")));
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    // The refusal says why.
    EXPECT_TRUE(has(r.listing, " The file " + std::string(b.name) + " " + b.reason + "\n It is neither replaced nor renamed.\n"))
        << r.listing;
    if (batch) {
        EXPECT_EQ(r.code, app::EXIT_FATAL_ERROR) << r.err;
        EXPECT_EQ(r.err, "DORVAK: Fatal error - program terminates (exit code 7)\n");
        EXPECT_EQ(testsupport::read_file(dir_ / w.good), "older file\n");
        EXPECT_FALSE(fs::exists(dir_ / (std::string(w.good) + ".bak")));
    } else {
        EXPECT_EQ(testsupport::read_file(dir_ / (std::string(w.good) + ".bak")), "older file\n");
        EXPECT_EQ(r.code, 0) << r.err << r.listing;
        EXPECT_TRUE(has(r.listing, "D O R V A K    T E R M I N A T E D"));
        EXPECT_EQ(testsupport::read_file(dir_ / w.good).rfind(w.good_begins, 0), 0u)
            << testsupport::read_file(dir_ / w.good).substr(0, 200);
    }
}

std::vector<Case> all_cases() {
    std::vector<Case> c;
    for (std::size_t w = 0; w < writers().size(); ++w)
        for (std::size_t n = 0; n < bad_names().size(); ++n)
            for (const bool batch : {false, true}) c.push_back({w, n, batch});
    return c;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriterRefusal, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(writers()[i.param.writer].label) + "_" +
                                    bad_names()[i.param.name].label + (i.param.batch ? "_Batch" : "_Interactive");
                         });

// The same in a batch run given the curve file of STORE LINE GEOMETRY ON
// FILE: a directory is refused, the run ends with the failure exit.
TEST_F(WholeRun, CurveFileNamedAfterADirectoryEndsABatchRun) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    fs::create_directory(dir_ / "curves");
    input(answers({"N", "6", "REPORT.DAT", "N", "curve file", ""}) + kReadSystem +
          answers({"Return", "@BATCH ON", "PRINT/DRAW/STORE SYSTEM", "STORE LINE GEOMETRY ON FILE", "curves", "N",
                   "good.cur", "N", "Return", "Terminate"}));
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, app::EXIT_FATAL_ERROR) << r.err << r.listing;
    EXPECT_TRUE(has(r.listing, " The file curves is a directory, not an ordinary file.\n")) << r.listing;
    EXPECT_EQ(state_of(dir_ / "curves"), "directory:");
    EXPECT_FALSE(fs::exists(dir_ / "curves.bak"));
    EXPECT_FALSE(fs::exists(dir_ / "good.cur"));
}

// The identification file of the response file: named after the answers
// file it is refused; interactively its name is asked again (the pause after
// the report, then the default) and the run goes on, under @BATCH ON it ends
// with the failure exit.
TEST_F(WholeRun, IdentificationFileNamedAfterTheAnswersFileIsRefused) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "interactive");
        for (const char* f : {"res.dat", "res.dat.bak", "ID_res.dat", "DORVAK.INP.bak"}) fs::remove(dir_ / f);
        const std::string script = answers({"Y", "3", "REPORT.DAT", "N", "identification file", ""}) +
                                   (batch ? "@BATCH ON\n" : "") +
                                   answers({"READ SYSTEM", "WRITE RESPONSE FILE", "res.dat", "5", "DORVAK.INP", "", "",
                                            "Return", "Terminate"});
        input(script);
        const Outcome r = run("-L", 120);
        EXPECT_EQ(testsupport::read_file(dir_ / "DORVAK.INP"), script);
        EXPECT_FALSE(fs::exists(dir_ / "DORVAK.INP.bak"));
        EXPECT_TRUE(has(r.listing, " The file DORVAK.INP is open in this run.\n It is neither replaced nor renamed.\n"))
            << r.listing;
        // Interactively the writer says it failed and the run goes on; under
        // @BATCH ON the run ends at the refused name, which the listing names.
        EXPECT_EQ(has(r.listing, " Opening of file: DORVAK.INP failed\n"), !batch) << r.listing;
        EXPECT_EQ(has(r.listing, " ***   Answer (line 12 of DORVAK.INP): DORVAK.INP\n"), batch) << r.listing;
        EXPECT_EQ(r.code, batch ? app::EXIT_FATAL_ERROR : 0) << r.err;
        EXPECT_EQ(testsupport::count_of(r.listing, "\n File for identification of stored data\n"), batch ? 1 : 2);
        EXPECT_EQ(fs::exists(dir_ / "ID_res.dat"), !batch);
    }
}

// A macro file to be recorded under the answers file's name or a directory's
// is not opened, and both are left as they were.
TEST_F(WholeRun, MacroFileNamedAfterTheAnswersFileOrADirectoryIsNotOpened) {
    fs::create_directory(dir_ / "MDIR.MAC");
    const std::string script = answers({"N", "3", "REPORT.DAT", "N", "macro file", "", "@CREATE DORVAK.INP", "Y",
                                        "@CREATE MDIR", "Y", "Terminate"});
    input(script);
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(testsupport::read_file(dir_ / "DORVAK.INP"), script);
    EXPECT_FALSE(fs::exists(dir_ / "DORVAK.INP.bak"));
    EXPECT_EQ(state_of(dir_ / "MDIR.MAC"), "directory:");
    EXPECT_FALSE(fs::exists(dir_ / "MDIR.MAC.bak"));
    EXPECT_TRUE(has(r.listing, " Not possible to open macro file : DORVAK.INP")) << r.listing;
    EXPECT_TRUE(has(r.listing, " Not possible to open macro file : MDIR.MAC")) << r.listing;
    EXPECT_TRUE(has(r.listing, "D O R V A K    T E R M I N A T E D"));
}

// MOORING SYSTEM TO FILE without lines writes nothing: interactively the
// menu comes again, under @BATCH ON the run ends with the failure exit.
TEST_F(WholeRun, SystemFileWithoutLinesIsRefused) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "interactive");
        fs::remove(dir_ / "new_moor.dvk");
        input(answers({"N", "3", "REPORT.DAT", "N", "no lines", ""}) + (batch ? "@BATCH ON\n" : "") +
              answers({"PRINT/DRAW/STORE SYSTEM", "MOORING SYSTEM TO FILE", "", "Return", "Terminate"}));
        const Outcome r = run("-L", 120);
        EXPECT_TRUE(has(r.listing, " No line data !\n The mooring system has no lines: no system file is written.\n"))
            << r.listing;
        EXPECT_FALSE(fs::exists(dir_ / "new_moor.dvk"));
        EXPECT_FALSE(has(r.listing, "External print file name"));
        if (batch) {
            EXPECT_EQ(r.code, app::EXIT_FATAL_ERROR) << r.err;
        } else {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_TRUE(has(r.listing, "D O R V A K    T E R M I N A T E D"));
        }
    }
}

// Fixed names: a plot file, the curve files of RESTORING FORCE/MOMENT and
// the listing itself that are directories are refused and kept as they are.
TEST_F(WholeRun, PlotFileThatIsADirectoryIsNotDrawnOver) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    fs::create_directory(dir_ / "dvk021.ps");
    // the plan view of all lines with the default outline to the default plot file
    input(answers({"N", "6", "REPORT.DAT", "N", "plot refusal", ""}) + kReadSystem +
          answers({"Return", "PRINT/DRAW/STORE SYSTEM", "DRAW HORIZONTAL PROJECTION OF VESSEL", "A", "",
                   "-2200 2200 -2200 2200", "N", "Y", "", "N", "Return", "Terminate"}));
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(state_of(dir_ / "dvk021.ps"), "directory:");
    EXPECT_FALSE(fs::exists(dir_ / "dvk021.ps.bak"));
    EXPECT_TRUE(has(r.listing, "The plot file dvk021.ps cannot be opened")) << r.listing;
}

// A plot file whose name is a directory, a FIFO or a symbolic link is not
// drawn, and the run says why in the words of every other writer (the
// curve files, the report): what the name is, and that it is left as it
// is.  The name is left exactly so, without a ".bak".
TEST_F(WholeRun, APlotFileThatIsNoOrdinaryFileIsNotDrawnAndTheReasonIsSaid) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    testsupport::write_file(dir_ / "target.ps", "kept\n");
    struct Kind {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* state;
    };
    const std::vector<Kind> kinds = {
        {"is a directory, not an ordinary file.", [](const fs::path& p) { fs::create_directory(p); }, "directory:"},
        {"is a FIFO (named pipe), not an ordinary file.", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "fifo"},
        {"is a symbolic link, not an ordinary file.", [](const fs::path& p) { fs::create_symlink("target.ps", p); },
         "link to target.ps"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        fs::remove_all(dir_ / "dvk021.ps");
        k.make(dir_ / "dvk021.ps");
        // the plan view of all lines with the default outline to the default plot file
        input(answers({"N", "6", "REPORT.DAT", "N", "plot refusal", ""}) + kReadSystem +
              answers({"Return", "PRINT/DRAW/STORE SYSTEM", "DRAW HORIZONTAL PROJECTION OF VESSEL", "A", "",
                       "-2200 2200 -2200 2200", "N", "Y", "", "N", "Return", "Terminate"}));
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(has(r.listing, " The plot file dvk021.ps cannot be opened: the plot is not drawn\n"
                                   " The file dvk021.ps " + std::string(k.what) + "\n"
                                   " It is neither replaced nor renamed.\n"))
            << r.listing;
        EXPECT_EQ(state_of(dir_ / "dvk021.ps"), k.state);
        EXPECT_FALSE(fs::exists(dir_ / "dvk021.ps.bak"));
        EXPECT_EQ(testsupport::read_file(dir_ / "target.ps"), "kept\n");
    }
}

TEST_F(WholeRun, ListingThatIsADirectoryEndsTheRunBeforeAnythingIsDone) {
    fs::create_directory(dir_ / "DORVAK.LIS");
    testsupport::write_file(dir_ / "DORVAK.LIS" / "inside.txt", "kept\n");
    input("N\n3\nREPORT.DAT\nN\nrun\n\nTerminate\n");
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(state_of(dir_ / "DORVAK.LIS"), "directory: inside.txt");
    EXPECT_FALSE(fs::exists(dir_ / "DORVAK.LIS.bak"));
    EXPECT_TRUE(has(r.err, "The file DORVAK.LIS is a directory, not an ordinary file.")) << r.err;
}

}  // namespace

}  // namespace test_writer_refusals
