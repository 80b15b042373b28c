// FILADM's files that are written (report, identification, response and
// external print file) refuse a name that is in use in the run, a data file
// read in this run, and a name that is not an ordinary file: error 4 with
// the reason in words, IERR -10, and the name left exactly as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files_fixture.hpp"
#include "frame/files.hpp"
#include "files/filadm.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace {

using namespace filestest;
namespace fio = plat::fio;

// A path's kind and content, without following links.
std::string state_of(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(p).string();
    if (S_ISDIR(st.st_mode)) return "directory";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISREG(st.st_mode)) return "file: " + read_file(p);
    return "other";
}

class FiladmRefusals : public DialogueDir {};

TEST_F(FiladmRefusals, NamesThatMustNotBeWrittenAreRefusedWithTheReason) {
    struct Name {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Name> names = {
        {"DORVAK.INP", [](const fs::path&) {}, "The file DORVAK.INP is open in this run."},
        {"./DORVAK.INP", [](const fs::path&) {}, "The file ./DORVAK.INP is open in this run."},
        {"DORVAK.LIS", [](const fs::path&) {}, "The file DORVAK.LIS is open in this run."},
        {"outdir", [](const fs::path& d) { fs::create_directory(d / "outdir"); },
         "The file outdir is a directory, not an ordinary file."},
        {"pipe", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0666), 0); },
         "The file pipe is a FIFO (named pipe), not an ordinary file."},
        {"dangling", [](const fs::path& d) { fs::create_symlink("nowhere", d / "dangling"); },
         "The file dangling is a symbolic link to nothing, not an ordinary file."},
    };
    struct Number {
        int ifil, lfu;
        bool append_question;
    };
    const std::vector<Number> numbers = {{files::FILE_REPORT, 20, true},
                                         {files::FILE_RESPONSE_ID, 17, false},
                                         {files::FILE_RESPONSE, 16, false},
                                         {files::FILE_EXTERNAL_PRINT, 9, true}};
    for (const Number& num : numbers) {
        for (const Name& n : names) {
            SCOPED_TRACE(std::string(n.name) + " as file " + std::to_string(num.ifil));
            for (const char* f : {"outdir", "pipe", "dangling", "nowhere"}) fs::remove_all(dir_ / f);
            n.make(dir_);
            // the name, the append answer, the return of the pause after the report
            const std::string answers = std::string(n.name) + "\n" + (num.append_question ? "Y\n" : "") + "\n";
            restart(answers);
            (void)listing();
            const std::string before = state_of(dir_ / n.name);
            std::string name = plat::pad("X.DAT", 72);
            int iftyp = 1, nrec = 0, ierr = 5;
            files::FILADM(files::FILADM_OPEN, num.ifil, num.lfu, 1, name, iftyp, nrec, 6, ierr);
            EXPECT_EQ(ierr, files::FILADM_ERR_OPEN);
            const std::string out = listing();
            EXPECT_NE(out.find(" *********** ERROR  4 in FILADM ************\n"
                               " Error opening file - confer operative system manuals\n " +
                               std::string(n.reason) + "\n It is neither replaced nor renamed.\n"),
                      std::string::npos)
                << out;
            EXPECT_NE(out.find("     ERROR CODE..................IOSTAT = "), std::string::npos) << out;
            // The listing grows with the report of the refusal; any other name is as it was.
            if (std::string(n.name) == "DORVAK.LIS") {
                EXPECT_EQ(state_of(dir_ / n.name).rfind(before, 0), 0u);
            } else {
                EXPECT_EQ(state_of(dir_ / n.name), before);
            }
            EXPECT_FALSE(fs::exists(dir_ / (std::string(n.name) + ".bak")));
            EXPECT_EQ(read_file(dir_ / "DORVAK.INP"), answers);
            fio::Inquiry q;
            EXPECT_EQ(fio::inquire(num.lfu, q), 0);
            EXPECT_FALSE(q.opened);
        }
    }
}

// The system input file, once read, is not replaced by a writer for the rest
// of the run, also when it is closed; a new run may write it.
TEST_F(FiladmRefusals, ADataFileReadInTheRunIsNotReplaced) {
    write_file(dir_ / "INFILE.DAT", " VESSEL POSITION\n END\n");
    restart("\n");
    std::string name = plat::pad("INFILE.DAT", 72);
    int iftyp = 1, nrec = 0, ierr = 5;
    files::FILADM(files::FILADM_OPEN, files::FILE_EXTERNAL_READ, 10, 0, name, iftyp, nrec, 6, ierr);
    ASSERT_EQ(ierr, 5);
    files::FILADM(files::FILADM_CLOSE, files::FILE_EXTERNAL_READ, 10, 0, name, iftyp, nrec, 6, ierr);

    restart("INFILE.DAT\nN\n\n");
    files::FILADM(files::FILADM_OPEN, files::FILE_EXTERNAL_PRINT, 9, 1, name, iftyp, nrec, 6, ierr);
    EXPECT_EQ(ierr, files::FILADM_ERR_OPEN);
    EXPECT_NE(listing().find(" The file INFILE.DAT is a data file read in this run.\n"), std::string::npos);
    EXPECT_EQ(read_file(dir_ / "INFILE.DAT"), " VESSEL POSITION\n END\n");
    EXPECT_FALSE(fs::exists(dir_ / "INFILE.DAT.bak"));

    model::reset();
    restart("INFILE.DAT\nN\n");
    ierr = 5;
    files::FILADM(files::FILADM_OPEN, files::FILE_EXTERNAL_PRINT, 9, 1, name, iftyp, nrec, 6, ierr);
    EXPECT_EQ(ierr, 5);
    (void)fio::close(9);
    EXPECT_EQ(read_file(dir_ / "INFILE.DAT.bak"), " VESSEL POSITION\n END\n");
}

}  // namespace
