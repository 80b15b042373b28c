// File names at and over their limits.  No file is ever written (or read)
// under a name the user did not give: a name is taken whole up to the
// longest file name the frame opens (255 bytes, the folder and the name
// together), the response file's up to 252 (its identification file
// adds "ID_"); a longer one is refused with its length and the limit and
// asked again, and a batch run ends at it.  A name asked as a text takes the
// whole answer line, blanks included; the response file's name is a
// parameter, one item, and a name with a blank is refused as a second item.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "files_fixture.hpp"
#include "frame/files.hpp"
#include "frame/pgexit.hpp"
#include "model/run.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/os.hpp"

namespace {

using namespace filestest;
namespace fio = plat::fio;
using testsupport::count_of;
using testsupport::files_under;
using testsupport::has;


// A relative file name of exactly LENGTH characters: folders of at most 60
// characters and a last name ending in ".DAT" (every part a name the
// system takes).  With BLANKS each part holds single blanks inside it.
// The folders are made under DIR.
std::string name_of_length(std::size_t length, bool blanks, const fs::path& dir, char fill = 'n') {
    std::string name;
    std::size_t part = 0;
    while (name.size() < length) {
        const std::size_t left = length - name.size();
        if (left > 64) {
            // A folder of 59 characters and its "/".
            std::string folder(59, fill);
            if (blanks) folder[20] = folder[40] = ' ';
            folder[0] = static_cast<char>('a' + part++ % 26);
            name += folder + "/";
            continue;
        }
        std::string last(left, fill);
        if (left >= 4) last.replace(left - 4, 4, ".DAT");
        if (blanks && left >= 8) last[left / 2] = ' ';
        last[0] = 'F';
        name += last;
    }
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) fs::create_directories(dir / name.substr(0, slash));
    return name;
}

using FileNameLimits = FileNameQuestions;

// The numbered files whose names FILADM asks: those written (made here) and
// those read (made before they are asked for), each with what follows the
// name (the append question).
struct Asked {
    int ifil;
    const char* after;
    bool read;
    const char* question;
};
const std::vector<Asked> kAsked = {
    {files::FILE_REPORT, "N\n", false, "Name of report file"},
    {files::FILE_EXTERNAL_PRINT, "N\n", false, "External print file name"},
    {files::FILE_RESPONSE_ID, "", false, "File for identification of stored data"},
    {files::FILE_EXTERNAL_READ, "", true, "External read file name"},
    {files::FILE_ENVIRONMENT, "", true, "Environment file"},
};

// At the limit and below it, with and without blanks, every name question
// of FILADM takes the whole name: the file of exactly that name is opened
// (made, or read), and no other.  70 characters are all the question shows.
TEST_F(FileNameLimits, FiladmTakesEveryNameUpToTheLimitWhole) {
    for (const Asked& a : kAsked) {
        for (const std::size_t length : {70u, 71u, 81u, 200u, 255u}) {
            for (const bool blanks : {false, true}) {
                SCOPED_TRACE(std::string(a.question) + ", " + std::to_string(length) + (blanks ? " with blanks" : ""));
                const std::string name = name_of_length(length, blanks, dir_, static_cast<char>('a' + a.ifil));
                ASSERT_EQ(name.size(), length);
                if (a.read) write_file(dir_ / name, "data\n");
                restart(name + "\n" + a.after + "NEXT\n");
                const auto before = files_under(dir_);
                std::string asked = plat::pad("DEFAULT.DAT", 72);
                int iftyp = 1, nrec = 0, ierr = 0;
                files::FILADM(files::FILADM_OPEN, a.ifil, 30, 1, asked, iftyp, nrec, 6, ierr);
                const std::string out = listing();
                EXPECT_EQ(ierr, 0) << out;
                EXPECT_EQ(plat::trim(asked), name);
                fio::Inquiry q;
                ASSERT_EQ(fio::inquire(30, q), 0);
                EXPECT_TRUE(q.opened);
                EXPECT_EQ(q.name, name);
                EXPECT_EQ(next_answer(), "NEXT");
                (void)fio::close(30);
                auto expected = before;
                if (!a.read) expected.push_back(name);
                std::sort(expected.begin(), expected.end());
                expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
                EXPECT_EQ(files_under(dir_), expected) << "a file was made under another name";
            }
        }
    }
}

// Over the limit a name is refused with its length and the limit, asked
// again, and the next answer is taken; nothing is made under a part of it.
TEST_F(FileNameLimits, FiladmRefusesALongerNameAndAsksAgain) {
    for (const Asked& a : kAsked) {
        if (a.read) write_file(dir_ / "GOOD.DAT", "data\n");
        for (const std::size_t length : {256u, 300u, 1000u}) {
            for (const bool blanks : {false, true}) {
                SCOPED_TRACE(std::string(a.question) + ", " + std::to_string(length) + (blanks ? " with blanks" : ""));
                const std::string name = name_of_length(length, blanks, dir_);
                if (a.read) write_file(dir_ / name.substr(0, 255), "a file of the name cut short\n");
                restart(name + "\nGOOD.DAT\n" + a.after + "NEXT\n");
                const auto before = files_under(dir_);
                std::string asked = plat::pad("", 72);
                int iftyp = 1, nrec = 0, ierr = 0;
                files::FILADM(files::FILADM_OPEN, a.ifil, 30, 1, asked, iftyp, nrec, 6, ierr);
                const std::string out = listing();
                EXPECT_EQ(ierr, 0) << out;
                EXPECT_EQ(plat::trim(asked), "GOOD.DAT");
                EXPECT_TRUE(has(out, " *** The name given has " + std::to_string(length) +
                                         " characters: this file name takes at most 255.\n"
                                         " *** No file is opened under a name cut short: give another.\n"))
                    << out;
                EXPECT_EQ(count_of(out, a.question), 2) << out;
                fio::Inquiry q;
                ASSERT_EQ(fio::inquire(30, q), 0);
                EXPECT_EQ(q.name, "GOOD.DAT");
                EXPECT_EQ(next_answer(), "NEXT");
                (void)fio::close(30);
                for (const std::string& f : files_under(dir_))
                    EXPECT_TRUE(f == "GOOD.DAT" || f == "GOOD.DAT.bak" ||
                                std::find(before.begin(), before.end(), f) != before.end())
                        << "made: " << f;
            }
        }
        fs::remove(dir_ / "GOOD.DAT");
        fs::remove(dir_ / "GOOD.DAT.bak");
    }
}

// In a batch run a longer name ends the run at it: no later answer is read
// and nothing is made.
TEST_F(FileNameLimits, ABatchRunEndsAtALongerName) {
    frame::set_batch_failure_end(&counted_batch_end);
    for (const Asked& a : kAsked) {
        const std::string name = name_of_length(256, false, dir_);
        restart("@BATCH ON\n" + name + "\nGOOD.DAT\n" + a.after);
        std::string asked = plat::pad("", 72);
        int iftyp = 1, nrec = 0, ierr = 0;
        g_batch_ends = 0;
        files::FILADM(files::FILADM_OPEN, a.ifil, 30, 1, asked, iftyp, nrec, 6, ierr);
        const std::string out = listing();
        EXPECT_EQ(g_batch_ends, 1) << a.question;
        EXPECT_EQ(ierr, files::FILADM_ERR_DIALOGUE) << a.question;
        EXPECT_TRUE(has(out, " *** Batch run ends: the answer is not accepted for the question\n")) << out;
        EXPECT_EQ(next_answer(), "GOOD.DAT") << "no later answer was read";
    }
    EXPECT_FALSE(fs::exists(dir_ / "GOOD.DAT"));
}

// A name answered as a text may hold blanks; a run of them counts as one,
// and leading blanks are dropped.
TEST_F(FileNameLimits, ANameWithBlanksIsTakenWhole) {
    restart("  MY REPORT   OF  TODAY.DAT\nN\n");
    std::string asked = plat::pad("REPORT.DAT", 72);
    int iftyp = 1, nrec = 0, ierr = 0;
    files::FILADM(files::FILADM_OPEN, files::FILE_REPORT, 30, 1, asked, iftyp, nrec, 6, ierr);
    EXPECT_EQ(ierr, 0) << listing();
    EXPECT_EQ(plat::trim(asked), "MY REPORT OF TODAY.DAT");
    (void)fio::close(30);
    EXPECT_TRUE(fs::exists(dir_ / "MY REPORT OF TODAY.DAT"));
}

// The default of a name question is kept whole by an empty answer, however
// long: the question shows its first 70 characters.
TEST_F(FileNameLimits, AnEmptyAnswerKeepsALongDefaultWhole) {
    const std::string name = name_of_length(240, true, dir_);
    restart("\n");
    std::string asked = name;
    int iftyp = 1, nrec = 0, ierr = 0;
    files::FILADM(files::FILADM_OPEN, files::FILE_RESPONSE_ID, 30, 1, asked, iftyp, nrec, 6, ierr);
    const std::string out = listing();
    EXPECT_EQ(ierr, 0) << out;
    EXPECT_EQ(asked, name);
    EXPECT_TRUE(has(out, " Old    (" + name.substr(0, 70) + ")\n")) << out;
    (void)fio::close(30);
    EXPECT_TRUE(fs::exists(dir_ / name));
}

// The response file: up to 252 characters, the identification file "ID_"
// before the name's last part, at most 255.  Each case is a first emptying
// of a fresh store with one value.
struct ResponseCase {
    std::size_t length;
    bool blanks;
};

void one_value_in_store() {
    files::LTSSAV.flag = true;
    files::LTSSAV.values[0] = 1.5f;
    files::LTSSAV.texts[0] = "value 1";
    files::LTSSAV.count = 1;
}

TEST_F(FileNameLimits, TheResponseFileNameIsTakenWholeUpTo252) {
    for (const std::size_t length : {80u, 81u, 200u, 252u}) {
        SCOPED_TRACE(length);
        model::reset();
        one_value_in_store();
        const std::string name = name_of_length(length, false, dir_, 'r');
        const std::size_t slash = name.rfind('/');
        const std::string id = slash == std::string::npos ? "ID_" + name
                                                          : name.substr(0, slash + 1) + "ID_" + name.substr(slash + 1);
        restart(name + "\n5\n\n");
        EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0) << listing();
        (void)fio::close(16);
        EXPECT_EQ(files::LTSSAV.resname.trimmed(), name);
        EXPECT_EQ(files::LTSSAV.idname.trimmed(), id);
        EXPECT_TRUE(fs::exists(dir_ / name));
        EXPECT_TRUE(fs::exists(dir_ / id));
        EXPECT_EQ(read_file(dir_ / id), "    1  value 1" + std::string(57, ' ') + "\n");
    }
}

TEST_F(FileNameLimits, ALongerResponseFileNameOrOneWithABlankIsRefused) {
    const std::vector<std::pair<std::string, std::string>> refused = {
        {name_of_length(253, false, dir_), " *** The name given has 253 characters: this file name takes at most 252.\n"},
        {name_of_length(300, false, dir_), " *** The name given has 300 characters: this file name takes at most 252.\n"},
        {"MY RES.DAT", " ** WARNING **  1 input parameters are required\n"},
        {name_of_length(252, true, dir_), " ** WARNING **  1 input parameters are required\n"},
    };
    for (const auto& [name, said] : refused) {
        SCOPED_TRACE(name);
        model::reset();
        one_value_in_store();
        restart(name + "\nGOOD.RES\n5\n\nNEXT\n");
        const auto before = files_under(dir_);
        EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
        const std::string out = listing();
        EXPECT_TRUE(has(out, said)) << out;
        EXPECT_EQ(count_of(out, "Response file"), 2) << out;
        EXPECT_EQ(files::LTSSAV.resname.trimmed(), "GOOD.RES");
        EXPECT_EQ(next_answer(), "NEXT");
        (void)fio::close(16);
        for (const std::string& f : files_under(dir_))
            EXPECT_TRUE(f == "GOOD.RES" || f == "GOOD.RES.bak" || f == "ID_GOOD.RES" || f == "ID_GOOD.RES.bak" ||
                        std::find(before.begin(), before.end(), f) != before.end())
                << "made: " << f;
    }
    // In a batch run the run ends at the name.
    frame::set_batch_failure_end(&counted_batch_end);
    for (const std::string& name : {name_of_length(253, false, dir_), std::string("MY RES.DAT")}) {
        model::reset();
        one_value_in_store();
        restart("@BATCH ON\n" + name + "\nGOOD2.RES\n5\n");
        g_batch_ends = 0;
        EXPECT_LT(files::LTS_STORE(6, 16, 17), 0);
        EXPECT_EQ(g_batch_ends, 1) << listing();
        EXPECT_EQ(next_answer(), "GOOD2.RES");
        EXPECT_FALSE(fs::exists(dir_ / "GOOD2.RES"));
    }
}

// A writer that asks its own name (the KVETO file, the external print file
// of the printouts) is given a name longer than a file name: refused with
// the limit, asked again.
TEST_F(FileNameLimits, AWriterThatAsksItsOwnNameRefusesALongerOne) {
    restart("NEXT\n");
    int asked = 0;
    std::string name;
    const int st = files::open_asked_file(30, name, "Name of own file", "OWNWRITER", 6, [&](std::string& answer) {
        answer = ++asked == 1 ? std::string(256, 'k') : std::string(255, 'k');
        return 0;
    });
    EXPECT_EQ(st, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(name, std::string(255, 'k'));
    EXPECT_TRUE(has(listing(), " *** The name given has 256 characters: this file name takes at most 255.\n"));
    (void)fio::close(30);
    EXPECT_EQ(files_under(dir_), (std::vector<std::string>{"DORVAK.INP", "DORVAK.LIS", std::string(255, 'k')}));
}

// ---------------------------------------------------------------- reasons

// The response file's question as the listing shows it (the report of a
// failed open names the file "Response file" too).
const std::string kResponseQuestion = " Response file                        (";

// A file in a folder that does not exist: the report gives the system's
// reason, as it does for a folder that cannot be written, and the name is
// asked again.
TEST_F(FileNameLimits, AFolderThatDoesNotExistIsSaidWithTheSystemsReason) {
    model::reset();
    one_value_in_store();
    restart("nodir/RES.DAT\n\nGOOD.RES\n5\n\n");  // the name, the pause after the report, another name
    EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
    (void)fio::close(16);
    const std::string out = listing();
    EXPECT_TRUE(has(out, " The file nodir/RES.DAT cannot be opened:\n"
                         "     30:OPEN FAILURE: " + std::string(std::strerror(ENOENT)) + "\n"))
        << out;
    EXPECT_TRUE(has(out, " ERROR CODE..................IOSTAT =    30\n")) << out;
    EXPECT_TRUE(has(out, " Opening of file: nodir/RES.DAT failed\n")) << out;
    EXPECT_EQ(count_of(out, kResponseQuestion), 2) << out;
    EXPECT_TRUE(fs::exists(dir_ / "GOOD.RES"));
    EXPECT_FALSE(fs::exists(dir_ / "nodir"));
}

// Names under which no response file or identification file can be opened
// (a folder, a device, a symbolic link, a folder that does not exist, a
// name that ends in "/"): said, and asked again, the default still the name
// last used (the response file's) or made from it (the identification
// file's); the store is written under the next name given.  Nothing of the
// refused names is changed.  In a batch run the run ends at the name.
TEST_F(FileNameLimits, ARefusedResponseOrIdentificationFileNameIsAskedAgain) {
    fs::create_directory(dir_ / "adir");
    fs::create_directory(dir_ / "sub");
    write_file(dir_ / "target", "target\n");
    fs::create_symlink("target", dir_ / "alink");
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"adir", " The file adir is a directory, not an ordinary file.\n"},
        {"/dev/null", " The file /dev/null is a device, not an ordinary file.\n"},
        {"alink", " The file alink is a symbolic link, not an ordinary file.\n"},
        {"nodir/RES.DAT", "     30:OPEN FAILURE: " + std::string(std::strerror(ENOENT)) + "\n"},
        {"sub/", " The file sub/ is a directory, not an ordinary file.\n"},
    };
    for (const bool id_file : {false, true}) {
        for (const auto& [name, said] : refused) {
            SCOPED_TRACE(std::string(id_file ? "identification file " : "response file ") + name);
            model::reset();
            one_value_in_store();
            for (const char* f : {"RES.DAT", "ID_RES.DAT", "GOOD.RES", "ID_GOOD.RES"}) fs::remove(dir_ / f);
            // The refused name, the pause after its report, and an empty
            // answer that takes the default.
            restart(id_file ? "GOOD.RES\n5\n" + name + "\n\n\nNEXT\n" : name + "\n\n\n5\n\nNEXT\n");
            const std::string good = id_file ? "GOOD.RES" : "RES.DAT";
            EXPECT_EQ(files::LTS_STORE(6, 16, 17), 0);
            (void)fio::close(16);
            const std::string out = listing();
            EXPECT_TRUE(has(out, said)) << out;
            EXPECT_TRUE(has(out, " Opening of file: " + name + " failed\n")) << out;
            EXPECT_EQ(count_of(out, id_file ? "File for identification of stored data" : kResponseQuestion), 2) << out;
            EXPECT_EQ(next_answer(), "NEXT");
            EXPECT_TRUE(fs::exists(dir_ / good));
            EXPECT_EQ(read_file(dir_ / ("ID_" + good)), "    1  value 1" + std::string(57, ' ') + "\n");
            EXPECT_TRUE(fs::is_directory(dir_ / "adir"));
            EXPECT_TRUE(fs::is_symlink(dir_ / "alink"));
            EXPECT_EQ(read_file(dir_ / "target"), "target\n");
            EXPECT_FALSE(fs::exists(dir_ / "nodir"));
        }
    }
    // In a batch run the run ends at the name.
    frame::set_batch_failure_end(&counted_batch_end);
    for (const bool id_file : {false, true}) {
        SCOPED_TRACE(id_file ? "identification file" : "response file");
        model::reset();
        one_value_in_store();
        fs::remove(dir_ / "GOOD.RES");
        restart(id_file ? "@BATCH ON\nGOOD.RES\n5\nadir\nNEXT\n" : "@BATCH ON\nadir\nNEXT\n");
        g_batch_ends = 0;
        EXPECT_LT(files::LTS_STORE(6, 16, 17), 0);
        (void)fio::close(16);
        EXPECT_EQ(g_batch_ends, 1) << listing();
        EXPECT_EQ(next_answer(), "NEXT");
    }
}

// A name's limit counts bytes, as the system does: a name of characters of
// two bytes each ("ü") is taken whole up to 255 bytes, and one of 256
// bytes (128 characters) is refused with its length and the limit in bytes,
// never said to have 256 characters.
TEST_F(FileNameLimits, ANamesLengthIsCountedInBytes) {
    std::string u255;
    for (int k = 0; k < 127; ++k) u255 += "\xC3\xBC";  // 127 "ü", 254 bytes
    u255 += "x";
    const std::string u256 = u255.substr(0, 254) + "\xC3\xBC";  // 128 "ü"
    ASSERT_EQ(u255.size(), 255u);
    ASSERT_EQ(u256.size(), 256u);
    restart(u256 + "\n" + u255 + "\nN\nNEXT\n");
    std::string asked = plat::pad("", 72);
    int iftyp = 1, nrec = 0, ierr = 0;
    files::FILADM(files::FILADM_OPEN, files::FILE_REPORT, 30, 1, asked, iftyp, nrec, 6, ierr);
    const std::string out = listing();
    EXPECT_EQ(ierr, 0) << out;
    EXPECT_TRUE(has(out, " *** The name given has 256 bytes: this file name takes at most 255 bytes.\n")) << out;
    EXPECT_EQ(next_answer(), "NEXT");
    (void)fio::close(30);
    EXPECT_TRUE(fs::exists(dir_ / u255));
    EXPECT_EQ(frame::open_failure_lines(frame::IOS_BAD_NAME, u256).front(),
              "The file name " + u256 + " has 256 bytes: a file name takes at most 255 bytes.");
    EXPECT_EQ(frame::name_length_text(std::string(300, 'a')), "300 characters");
    EXPECT_EQ(frame::name_limit_text(std::string(300, 'a'), 255), "255");
}

// Another run writes a report of a long absolute name: the reason is broken
// over lines of the report, none cut at its 80 columns.
TEST_F(FileNameLimits, TheReasonForALongNameIsBrokenNotCut) {
    // An absolute name as long as a file name may be (at most 160 beyond
    // the test's folder), so that its lines are well beyond 80 columns.
    const std::size_t room = frame::MAX_FILE_NAME - dir_.string().size() - 1;
    const std::string name = name_of_length(std::min<std::size_t>(room, 160), false, dir_);
    const std::string path = (dir_ / name).string();
    ASSERT_GT(path.size(), 100u);
    ASSERT_LE(path.size(), frame::MAX_FILE_NAME);
    write_file(path, "another run's report\n");
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        const char said = fd >= 0 && plat::os::lock_file(fd, 0) == 0 ? 'y' : 'n';
        (void)::write(ready[1], &said, 1);
        char c = 0;
        (void)::read(go[0], &c, 1);
        ::_exit(0);
    }
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ASSERT_EQ(said, 'y');
    restart(path + "\nN\n\n");  // the name, the append question, the pause after the report
    std::string asked = plat::pad("REPORT.DAT", 72);
    int iftyp = 1, nrec = 0, ierr = 0;
    files::FILADM(files::FILADM_OPEN, files::FILE_REPORT, 30, 1, asked, iftyp, nrec, 6, ierr);
    (void)::write(go[1], "g", 1);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(ierr, files::FILADM_ERR_OPEN);
    const std::string out = listing();
    // The report's own lines, from its banner to the parameter list.
    const auto from = out.find("ERROR  4 in FILADM"), to = out.find("ROUTINE OPTION");
    ASSERT_NE(from, std::string::npos) << out;
    ASSERT_NE(to, std::string::npos) << out;
    std::string joined;
    for (const std::string& l : lines_of(out.substr(from, to - from))) {
        EXPECT_LE(l.size(), 80u) << l;
        const std::string t(plat::trim_both(l));
        if (t.empty()) continue;
        if (!joined.empty() && joined.back() != '/') joined += ' ';
        joined += t;
    }
    EXPECT_TRUE(has(joined, "The file " + path + " is being written by another run. It is neither replaced nor renamed."))
        << joined;
    EXPECT_EQ(read_file(path), "another run's report\n");
}

}  // namespace
