// Answers that name files: a name holding a control character (a NUL, a
// tab, an escape) is refused at every name question of the numbered files
// and of the writers that ask their own name, and asked again; in a batch
// run the run ends at it and no later answer is read.  And the long-term
// store's files cut by a file-size limit: each is named with the system's
// reason, the response file (kept open) before the next answer is read, the
// identification file when it is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/vornpar.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "files_fixture.hpp"
#include "frame/pgexit.hpp"
#include "model/run.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "tests/support/limited_child.hpp"

namespace {

using namespace filestest;
namespace fio = plat::fio;
using testsupport::count_of;
using testsupport::has;

// The bad names as they stand in the answers file, and as the listing shows them.
struct BadName {
    std::string answer;
    const char* shown;
};
const std::vector<BadName> kBadNames = {
    {std::string("RE\0PORT.DAT", 11), "RE?PORT.DAT"},
    {std::string("\0OUT.DAT", 8), "?OUT.DAT"},
    {"OUT\tDATA.DAT", "OUT?DATA.DAT"},
    {"OUT\x1b[1mDAT", "OUT?[1mDAT"},
};

// The batch end, observed: the main program's end would stop the run there.

class FileNameAnswers : public FileNameQuestions {
protected:
    void SetUp() override {
        FileNameQuestions::SetUp();
        write_file(dir_ / "DATA.DAT", "data\n");
    }
    // Only the files the test made, and those the run was meant to make.
    std::vector<std::string> files_in_dir() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The file numbers that ask a name, each with the good name given after the
// refused one and the answers that follow it (the append question).
struct Number {
    int ifil;
    const char* good;
    const char* after;
    const char* question;
};
const std::vector<Number> kNumbers = {
    {files::FILE_REPORT, "GOOD.DAT", "N\n", "Name of report file"},
    {files::FILE_EXTERNAL_PRINT, "GOOD.DAT", "N\n", "External print file name"},
    {files::FILE_RESPONSE_ID, "GOOD.DAT", "", "File for identification of stored data"},
    {files::FILE_EXTERNAL_READ, "DATA.DAT", "", "External read file name"},
    {files::FILE_ENVIRONMENT, "DATA.DAT", "", "Environment file"},
};

TEST_F(FileNameAnswers, FiladmAsksAgainForANameWithAControlCharacter) {
    for (const auto& n : kNumbers) {
        for (const auto& bad : kBadNames) {
            restart(bad.answer + "\n" + n.good + "\n" + n.after + "NEXT\n");
            std::string name = plat::pad("", 72);
            int iftyp = 1, nrec = 0, ierr = 0;
            files::FILADM(files::FILADM_OPEN, n.ifil, 30, 1, name, iftyp, nrec, 6, ierr);
            const std::string out = listing();
            EXPECT_EQ(ierr, 0) << n.question << " / " << bad.shown << "\n" << out;
            EXPECT_EQ(plat::trim(name), n.good);
            EXPECT_TRUE(has(out, " *** The file name " + std::string(bad.shown) +
                                     " holds a control character (shown as ?).\n"))
                << out;
            EXPECT_EQ(count_of(out, n.question), 2) << out;  // asked again
            EXPECT_EQ(next_answer(), "NEXT");
            (void)fio::close(30);
        }
    }
    // The names were never used: only the test's own files and those of the
    // good names are there.
    EXPECT_EQ(files_in_dir(), (std::vector<std::string>{"DATA.DAT", "DORVAK.INP", "DORVAK.LIS", "GOOD.DAT",
                                                         "GOOD.DAT.bak"}));
}

TEST_F(FileNameAnswers, ABatchRunEndsAtTheName) {
    frame::set_batch_failure_end(&counted_batch_end);
    for (const auto& n : kNumbers) {
        restart("@BATCH ON\n" + kBadNames[2].answer + "\n" + n.good + "\n" + n.after);
        std::string name = plat::pad("", 72);
        int iftyp = 1, nrec = 0, ierr = 0;
        g_batch_ends = 0;
        files::FILADM(files::FILADM_OPEN, n.ifil, 30, 1, name, iftyp, nrec, 6, ierr);
        const std::string out = listing();
        EXPECT_EQ(g_batch_ends, 1) << n.question;
        EXPECT_EQ(ierr, files::FILADM_ERR_DIALOGUE) << n.question;
        EXPECT_TRUE(has(out, " *** Batch run ends: the answer is not accepted for the question\n")) << out;
        EXPECT_TRUE(has(out, " ***   Answer (line 2 of DORVAK.INP): OUT?DATA.DAT\n")) << out;
        EXPECT_EQ(next_answer(), n.good) << "no later answer was read";
    }
    EXPECT_FALSE(fs::exists(dir_ / "GOOD.DAT"));
}

TEST_F(FileNameAnswers, AWriterThatAsksItsOwnNameAsksAgain) {
    for (const auto& bad : kBadNames) {
        restart(bad.answer + "\nOWN.DAT\nNEXT\n");
        std::string name;
        const int st = files::open_asked_file(30, name, "Name of own file", "OWNWRITER", 6, [](std::string& answer) {
            answer = plat::pad("default.dat", 72);
            int ist = 0;
            dialogue::TEXTIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, "Name of own file", 1,
                             72, answer, ist);
            answer = std::string(plat::trim_both(answer));
            return ist;
        });
        EXPECT_EQ(st, 0);
        EXPECT_EQ(name, "OWN.DAT");
        const std::string out = listing();
        EXPECT_TRUE(has(out, "The file name " + std::string(bad.shown) + " holds a control character")) << out;
        EXPECT_EQ(next_answer(), "NEXT");
        (void)fio::close(30);
    }
    // In a batch run the writer fails at the name.
    frame::set_batch_failure_end(&counted_batch_end);
    restart("@BATCH ON\nOUT\tDATA.DAT\nOWN2.DAT\n");
    std::string name;
    const int st = files::open_asked_file(30, name, "Name of own file", "OWNWRITER", 6, [](std::string& answer) {
        answer = plat::pad("", 72);
        int ist = 0;
        dialogue::TEXTIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, "Name of own file", 1, 72,
                         answer, ist);
        return ist;
    });
    EXPECT_EQ(st, -1);
    EXPECT_EQ(g_batch_ends, 1);
    EXPECT_EQ(next_answer(), "OWN2.DAT");
    EXPECT_FALSE(fs::exists(dir_ / "OWN2.DAT"));
}

TEST_F(FileNameAnswers, TheResponseFileOfTheLongTermStore) {
    files::LTSSAV.flag = true;
    files::LTSSAV.values[0] = 1.5f;
    files::LTSSAV.texts[0] = "value 1";
    files::LTSSAV.count = 1;
    input("RES\tA.DAT\nRES.DAT\n5\n\n");
    EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
    EXPECT_EQ(files::LTSSAV.resname, "RES.DAT");
    const std::string out = listing();
    EXPECT_TRUE(has(out, " *** The file name RES?A.DAT holds a control character (shown as ?).\n")) << out;
    EXPECT_EQ(count_of(out, "Response file"), 2) << out;
    EXPECT_TRUE(fs::exists(dir_ / "ID_RES.DAT"));
}

// Both files of the long-term store are larger than the limit; the listing
// is not.
TEST_F(FileNameAnswers, TheLongTermStoreCutByASizeLimitIsNamed) {
    files::LTSSAV.flag = true;
    for (int k = 1; k <= files::LTS_MAXVAL; ++k) {
        files::LTSSAV.values[static_cast<std::size_t>(k - 1)] = static_cast<float>(k);
        files::LTSSAV.texts[static_cast<std::size_t>(k - 1)] = "value " + std::to_string(k);
    }
    files::LTSSAV.count = files::LTS_MAXVAL;
    input("RES.DAT\n5\n\nNEXT\n");
    frame::set_batch_failure_end(&counted_batch_end);
    (void)listing();
    const int code = testsupport::in_limited_child(8192, [&] {
        int bad = 0;
        if (files::LTS_STORE(6, 16, 17) != 0) bad |= 1;
        // The response file stays open: its failure was said before the
        // identification file's name was asked.
        if (next_answer() != "NEXT") bad |= 2;
        if (g_batch_ends < 2) bad |= 4;
        (void)fio::close(16);
        (void)fio::close(6);
        return bad;
    });
    EXPECT_EQ(code, 0);
    const std::string out = read_file(dir_ / "DORVAK.LIS");
    const std::string why = std::strerror(EFBIG);
    const auto res = out.find(" Writing the file RES.DAT failed:\n " + why + "\n");
    const auto id_question = out.find("File for identification of stored data");
    const auto id = out.find(" Writing the file ID_RES.DAT failed:\n " + why + "\n");
    ASSERT_NE(res, std::string::npos) << out;
    ASSERT_NE(id, std::string::npos) << out;
    EXPECT_LT(res, id_question) << out;
    EXPECT_LT(id_question, id) << out;
    EXPECT_EQ(fs::file_size(dir_ / "RES.DAT"), 8192u);
    EXPECT_EQ(fs::file_size(dir_ / "ID_RES.DAT"), 8192u);
}

}  // namespace
