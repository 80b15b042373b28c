// New files in place of older ones (os::create_replacing) and new files made
// locked the ways of file systems without unnamed files or hard links
// (os::create_locked).  Each way is taken in turn through the seam that
// takes the others away.  The new file has the name, locked, and the older
// one is kept under the other name (an older file of that name goes); a
// replacement that fails leaves everything as it was; nothing else is left
// in the folder.  While another open holds the lock of the older file or of
// its ".bak", nothing is done.
//
// The ways by renames alone leave the name free for a moment: a file that
// another process makes then keeps the name, and the older file still ends
// as ".bak" (or under a visible name of its own), said by the replacement.
// The passing files that a killed process left are put back by the next
// writer of the name (os::recover_passing_files).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fio.hpp"
#include "platform/fio_lock.hpp"
#include "platform/os.hpp"
#include "test_fio_support.hpp"
#include "tests/support/child_writer.hpp"

using namespace plat;

namespace {

// A way a file system lets a new file take a name.
struct Way {
    const char* name;
    bool no_unnamed_files, no_exchange, no_hard_links, no_keeping_rename = false;
};
// A way is shown by its name in the test's listing.
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }
constexpr Way kWays[] = {
    {"exchanged names", false, false, false},
    {"a hard link of the older file", false, true, false},
    {"renames only", true, true, true, false},
    {"renames that may replace", true, true, true, true},
};

class NewFiles : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        dir_ = fio_test::scratch_dir();
        // What earlier tests of the process left noted is not this test's.
        (void)os::take_recovered_files();
        (void)os::take_files_not_kept();
        const Way& w = GetParam();
        os::set_new_file_seam({.no_unnamed_files = w.no_unnamed_files,
                               .no_exchange = w.no_exchange,
                               .no_hard_links = w.no_hard_links,
                               .no_keeping_rename = w.no_keeping_rename});
    }
    void TearDown() override { os::set_new_file_seam({}); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    std::string dir_;
};

void put(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST_P(NewFiles, ANewFileTakesTheNameAndTheOlderOneIsKept) {
    for (const bool older_bak : {true, false}) {
        SCOPED_TRACE(older_bak ? "an older .bak" : "no .bak");
        std::filesystem::remove(path("R.DAT.bak"));
        fio_test::write_file(path("R.DAT"), "older\n");
        if (older_bak) fio_test::write_file(path("R.DAT.bak"), "older bak\n");
        // Before the new file takes the name, the name still stands for the
        // older file and the older ".bak" is there.
        std::string seen;
        os::NewFileSeam seam{.before_naming =
                                 [&](const std::string& p) {
                                     seen = fio_test::read_file(p) + "|" +
                                            (fio_test::exists(p + ".bak") ? fio_test::read_file(p + ".bak") : "");
                                 },
                             .no_unnamed_files = GetParam().no_unnamed_files,
                             .no_exchange = GetParam().no_exchange,
                             .no_hard_links = GetParam().no_hard_links,
                             .no_keeping_rename = GetParam().no_keeping_rename};
        os::set_new_file_seam(seam);
        const os::Replacement r = os::create_replacing(path("R.DAT"), path("R.DAT.bak"));
        ASSERT_TRUE(r.made.ok()) << std::strerror(r.made.err);
        EXPECT_TRUE(r.replacing);
        EXPECT_EQ(seen, older_bak ? "older\n|older bak\n" : "older\n|");
        put(r.made.value, "new\n");
        EXPECT_FALSE(fio_test::another_process_locks(path("R.DAT")));
        EXPECT_TRUE(fio_test::another_process_locks(path("R.DAT.bak")));  // the kept file's lock is given up
        ::close(r.made.value);
        EXPECT_EQ(fio_test::read_file(path("R.DAT")), "new\n");
        EXPECT_EQ(fio_test::read_file(path("R.DAT.bak")), "older\n");
        EXPECT_EQ(names(), (std::vector<std::string>{"R.DAT", "R.DAT.bak"}));
    }
    // No file of the name: it is made as create_locked makes it.
    const os::Replacement fresh = os::create_replacing(path("F.DAT"), path("F.DAT.bak"));
    ASSERT_TRUE(fresh.made.ok());
    EXPECT_FALSE(fresh.replacing);
    EXPECT_FALSE(fio_test::another_process_locks(path("F.DAT")));
    ::close(fresh.made.value);
    EXPECT_FALSE(fio_test::exists(path("F.DAT.bak")));
}

// A replacement that cannot keep the older file (a ".bak" name too long for
// the system) changes nothing: the older file keeps its name, the older
// ".bak" its file, and no new file is left.
TEST_P(NewFiles, AReplacementThatFailsChangesNothing) {
    const std::string name(252, 'a');  // NAME.bak has 256 characters, one too many
    fio_test::write_file(path(name), "older\n");
    const os::Replacement r = os::create_replacing(path(name), path(name + ".bak"));
    EXPECT_EQ(r.made.err, ENAMETOOLONG);
    EXPECT_TRUE(r.replacing);
    EXPECT_EQ(fio_test::read_file(path(name)), "older\n");
    EXPECT_EQ(names(), std::vector<std::string>{name});
    // A ".bak" made by another writer in between is never replaced: the
    // replacement is put back.
    fio_test::write_file(path("R.DAT"), "older\n");
    os::NewFileSeam seam{.before_naming = [&](const std::string&) { fio_test::write_file(path("R.DAT.bak"), "theirs\n"); },
                         .no_unnamed_files = GetParam().no_unnamed_files,
                         .no_exchange = GetParam().no_exchange,
                         .no_hard_links = GetParam().no_hard_links,
                         .no_keeping_rename = GetParam().no_keeping_rename};
    os::set_new_file_seam(seam);
    const os::Replacement late = os::create_replacing(path("R.DAT"), path("R.DAT.bak"));
    EXPECT_EQ(late.made.err, EEXIST);
    EXPECT_EQ(fio_test::read_file(path("R.DAT")), "older\n");
    EXPECT_EQ(fio_test::read_file(path("R.DAT.bak")), "theirs\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"R.DAT", "R.DAT.bak", name}));
}

// While another open holds the lock of the older file, or of the ".bak",
// nothing is done.
TEST_P(NewFiles, AFileAnotherOpenHoldsIsNotReplaced) {
    fio_test::write_file(path("R.DAT"), "older\n");
    fio_test::write_file(path("R.DAT.bak"), "older bak\n");
    for (const char* held : {"R.DAT", "R.DAT.bak"}) {
        SCOPED_TRACE(held);
        const int other = ::open(path(held).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(os::lock_file(other, 0), 0);
        const os::Replacement r = os::create_replacing(path("R.DAT"), path("R.DAT.bak"));
        ::close(other);
        EXPECT_EQ(r.made.err, EWOULDBLOCK);
        EXPECT_EQ(fio_test::read_file(path("R.DAT")), "older\n");
        EXPECT_EQ(fio_test::read_file(path("R.DAT.bak")), "older bak\n");
        EXPECT_EQ(names(), (std::vector<std::string>{"R.DAT", "R.DAT.bak"}));
    }
    // Only an ordinary file is kept.
    std::filesystem::create_directory(path("D"));
    EXPECT_EQ(os::create_replacing(path("D"), path("D.bak")).made.err, EEXIST);
    EXPECT_TRUE(std::filesystem::is_directory(path("D")));
}

// create_locked in the same ways: the file is made locked, a name that
// exists is never replaced, and no passing name is left.
TEST_P(NewFiles, AFileMadeLockedWhereNoneIs) {
    const os::Result<int> made = os::create_locked(path("N.DAT"));
    ASSERT_TRUE(made.ok()) << std::strerror(made.err);
    EXPECT_FALSE(fio_test::another_process_locks(path("N.DAT")));
    put(made.value, "made\n");
    ::close(made.value);
    EXPECT_EQ(os::create_locked(path("N.DAT")).err, EEXIST);
    EXPECT_EQ(fio_test::read_file(path("N.DAT")), "made\n");
    EXPECT_EQ(os::create_locked(path("missing/N.DAT")).err, ENOENT);
    EXPECT_EQ(names(), std::vector<std::string>{"N.DAT"});
}

// What a replacement keeps, in each way, and what it puts back that a
// killed run left: the older file of the name as ".bak" (an older ".bak"
// goes), except an empty one where the ".bak" holds an older file, which
// stays (and is noted); an older file that a killed run left under its
// passing name goes back under the name when that is free, else under a
// visible name of its own, never as the ".bak" that the replacement goes
// on to take.  Nothing the replacement put back is removed by it.
TEST_P(NewFiles, AReplacementKeepsEveryOlderFileThatIsNotEmpty) {
    struct Case {
        const char* what;
        const char* at_name;  // R.DAT's text; nullptr: none
        const char* bak;      // R.DAT.bak's text; nullptr: none
        const char* passing;  // the text a killed run left under its passing name; nullptr: none
        const char* bak_after;
        const char* bak1_after;  // R.DAT.bak.1's text afterwards; nullptr: none
        const char* put_back;    // where the killed run's file was put back; nullptr: none was there
        bool empty_not_kept;
    };
    const std::vector<Case> cases = {
        {"an empty file and an older .bak", "", "older bak\n", nullptr, "older bak\n", nullptr, nullptr, true},
        {"an empty file, no .bak", "", nullptr, nullptr, "", nullptr, nullptr, false},
        {"an empty file and an empty .bak", "", "", nullptr, "", nullptr, nullptr, false},
        {"a written file and an older .bak", "older\n", "older bak\n", nullptr, "older\n", nullptr, nullptr, false},
        {"a killed run's older file, a written file of the name, no .bak", "theirs\n", nullptr, "older\n",
         "theirs\n", "older\n", "R.DAT.bak.1", false},
        {"a killed run's older file, a written file of the name and a .bak", "theirs\n", "older bak\n", "older\n",
         "theirs\n", "older\n", "R.DAT.bak.1", false},
        {"a killed run's older file, its empty new file at the name and a .bak", "", "older bak\n", "older\n",
         "older\n", nullptr, "R.DAT", false},
        {"a killed run's older file, no file of the name", nullptr, nullptr, "older\n", "older\n", nullptr, "R.DAT",
         false},
    };
    const int killed = testsupport::ended_process_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(e.path());
        if (c.at_name != nullptr) fio_test::write_file(path("R.DAT"), c.at_name);
        if (c.bak != nullptr) fio_test::write_file(path("R.DAT.bak"), c.bak);
        if (c.passing != nullptr) fio_test::write_file(os::passing_name(path("R.DAT"), killed, 0), c.passing);
        const os::Replacement r = os::create_replacing(path("R.DAT"), path("R.DAT.bak"));
        ASSERT_TRUE(r.made.ok()) << std::strerror(r.made.err);
        put(r.made.value, "new\n");
        ::close(r.made.value);
        EXPECT_EQ(fio_test::read_file(path("R.DAT")), "new\n");
        EXPECT_EQ(fio_test::read_file(path("R.DAT.bak")), c.bak_after);
        std::vector<std::string> want{"R.DAT", "R.DAT.bak"};
        if (c.bak1_after != nullptr) {
            EXPECT_EQ(fio_test::read_file(path("R.DAT.bak.1")), c.bak1_after);
            want.push_back("R.DAT.bak.1");
        }
        EXPECT_EQ(names(), want);
        const std::vector<os::Recovered> found = os::take_recovered_files();
        ASSERT_EQ(found.size(), c.put_back != nullptr ? 1u : 0u);
        if (c.put_back != nullptr) {
            EXPECT_EQ(found[0].now, path(c.put_back));
        }
        const std::vector<os::NotKept> dropped = os::take_files_not_kept();
        ASSERT_EQ(dropped.size(), c.empty_not_kept ? 1u : 0u);
        if (c.empty_not_kept) {
            EXPECT_EQ(dropped[0].path, path("R.DAT"));
            EXPECT_EQ(dropped[0].kept, path("R.DAT.bak"));
            EXPECT_FALSE(dropped[0].head);
        }
    }
}

// A file that holds just the head its writer marked (os::mark_head) holds
// nothing: where the ".bak" holds an older file it is not kept, and the
// replacement says that it held a head.  A file with anything written after
// its head, or in its place, holds something, as does a copy of the head
// without the mark: each is kept as ".bak" as every file is.
TEST_P(NewFiles, AFileThatHoldsJustItsMarkedHeadIsNotKeptOverAnOlderBak) {
    const std::string head = "     DORVAK Version 6.3-06\n               the run\n";
    struct Case {
        const char* what;
        std::string after;   // written after the head, once it is marked
        bool changed;        // the head's first letter changed in place
        bool marked;         // the head marked at all
        bool nothing;        // the file holds nothing
    };
    const std::vector<Case> cases = {
        {"just its head", "", false, true, true},
        {"its head and a result after it", "a result\n", false, true, false},
        {"its head changed in place", "", true, true, false},
        {"a head that is not marked", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(e.path());
        fio_test::write_file(path("R.DAT.bak"), "older bak\n");
        {
            const os::File f(::open(path("R.DAT").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
            ASSERT_TRUE(f.is_open());
            put(f.get(), head);
            if (c.marked) {
                const int err = os::mark_head(f.get());
                if (err == ENOTSUP) GTEST_SKIP() << "the file system keeps no extended attributes";
                ASSERT_EQ(err, 0) << std::strerror(err);
            }
            put(f.get(), c.after);
            if (c.changed) {
                ASSERT_EQ(::pwrite(f.get(), "x", 1, 5), 1);
            }
            EXPECT_EQ(os::holds_nothing(f.get()), c.nothing);
        }
        const std::string had = fio_test::read_file(path("R.DAT"));
        const os::Replacement r = os::create_replacing(path("R.DAT"), path("R.DAT.bak"));
        ASSERT_TRUE(r.made.ok()) << std::strerror(r.made.err);
        ::close(r.made.value);
        EXPECT_EQ(fio_test::read_file(path("R.DAT.bak")), c.nothing ? "older bak\n" : had);
        EXPECT_EQ(names(), (std::vector<std::string>{"R.DAT", "R.DAT.bak"}));
        const std::vector<os::NotKept> dropped = os::take_files_not_kept();
        ASSERT_EQ(dropped.size(), c.nothing ? 1u : 0u);
        if (c.nothing) {
            EXPECT_TRUE(dropped[0].head);
        }
    }
}

std::string way_name(const ::testing::TestParamInfo<Way>& i) {
    std::string n = i.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    std::replace(n.begin(), n.end(), '.', '_');
    return n;
}

INSTANTIATE_TEST_SUITE_P(Ways, NewFiles, ::testing::ValuesIn(kWays), way_name);

// The ways by renames alone: the name stands for no file between the two
// renames (and once more where the older file goes back to its name).
class Gaps : public NewFiles {};

// A file that another process makes while the name stands for no file
// keeps the name; the older file ends as ".bak" (replacing only the older
// ".bak" that the replacement holds), or under a visible name of its own
// where a ".bak" was made in between, and the replacement says where
// (older_kept_as) and fails with EEXIST.  No passing file is left.
TEST_P(Gaps, AFileMadeWhileTheNameStandsForNoneKeepsItAndTheOlderOneIsKept) {
    struct Case {
        const char* what;
        bool older_bak;       // an older R.DAT.bak is there
        bool bak_in_between;  // another writer makes R.DAT.bak before the new file takes the name
        int gap;              // the moment the other file is made: the first or the second time the name is free
        const char* kept;     // where the older file ends
        std::vector<std::string> names;
        const char* older = "older\n";  // the older file's text
    };
    const std::vector<Case> cases = {
        {"an older .bak, the name taken at once", true, false, 1, "R.DAT.bak", {"R.DAT", "R.DAT.bak"}},
        {"no .bak, the name taken at once", false, false, 1, "R.DAT.bak", {"R.DAT", "R.DAT.bak"}},
        {"a .bak made in between, the name taken as the older file goes back", false, true, 2, "R.DAT.bak.1",
         {"R.DAT", "R.DAT.bak", "R.DAT.bak.1"}},
        // An empty older file that would not have been kept is kept where the
        // replacement fails, never over the older .bak.
        {"an empty file and an older .bak, the name taken at once", true, false, 1, "R.DAT.bak.1",
         {"R.DAT", "R.DAT.bak", "R.DAT.bak.1"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        fio_test::write_file(path("R.DAT"), c.older);
        if (c.older_bak) fio_test::write_file(path("R.DAT.bak"), "older bak\n");
        int gaps = 0;
        std::string free_at_gap;
        os::NewFileSeam seam{.before_naming =
                                 [&](const std::string&) {
                                     if (c.bak_in_between) fio_test::write_file(path("R.DAT.bak"), "theirs bak\n");
                                 },
                             .no_unnamed_files = GetParam().no_unnamed_files,
                             .no_exchange = GetParam().no_exchange,
                             .no_hard_links = GetParam().no_hard_links,
                             .no_keeping_rename = GetParam().no_keeping_rename,
                             .between_renames =
                                 [&](const std::string& p) {
                                     free_at_gap += fio_test::exists(p) ? "taken " : "free ";
                                     if (++gaps == c.gap) fio_test::write_file(p, "theirs\n");
                                 }};
        os::set_new_file_seam(seam);
        const os::Replacement r = os::create_replacing(path("R.DAT"), path("R.DAT.bak"));
        EXPECT_EQ(r.made.err, EEXIST);
        EXPECT_TRUE(r.replacing);
        EXPECT_EQ(r.older_kept_as, path(c.kept));
        EXPECT_EQ(free_at_gap, c.gap == 1 ? "free " : "free free ");
        EXPECT_EQ(fio_test::read_file(path("R.DAT")), "theirs\n");
        EXPECT_EQ(fio_test::read_file(path(c.kept)), c.older);
        if (c.bak_in_between) {
            EXPECT_EQ(fio_test::read_file(path("R.DAT.bak")), "theirs bak\n");
        } else if (c.older_bak && std::string(c.kept) != "R.DAT.bak") {
            EXPECT_EQ(fio_test::read_file(path("R.DAT.bak")), "older bak\n");
        }
        EXPECT_TRUE(os::take_files_not_kept().empty());
        EXPECT_EQ(names(), c.names);
    }
    // A name whose visible names are too long: the older file stays under
    // its passing name, which the replacement names, and which says whose
    // it is.  No run takes it while this process runs.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const std::string name(250, 'a');  // NAME.bak has 254 bytes, NAME.bak.1 256
    fio_test::write_file(path(name), "older\n");
    int gaps = 0;
    os::set_new_file_seam({.before_naming = [&](const std::string&) { fio_test::write_file(path(name + ".bak"), "theirs bak\n"); },
                           .no_unnamed_files = GetParam().no_unnamed_files,
                           .no_exchange = GetParam().no_exchange,
                           .no_hard_links = GetParam().no_hard_links,
                           .no_keeping_rename = GetParam().no_keeping_rename,
                           .between_renames = [&](const std::string& p) {
                               if (++gaps == 2) fio_test::write_file(p, "theirs\n");
                           }});
    const os::Replacement r = os::create_replacing(path(name), path(name + ".bak"));
    EXPECT_EQ(r.made.err, EEXIST);
    const std::string passing = r.older_kept_as.substr(dir_.size() + 1);
    EXPECT_EQ(passing.rfind("." + std::string(208, 'a') + "~", 0), 0u) << passing;
    EXPECT_EQ(fio_test::read_file(r.older_kept_as), "older\n");
    os::recover_passing_files(path(name));
    EXPECT_TRUE(os::take_recovered_files().empty());
    EXPECT_EQ(names(), (std::vector<std::string>{passing, name, name + ".bak"}));
}

INSTANTIATE_TEST_SUITE_P(RenameWays, Gaps, ::testing::Values(kWays[2], kWays[3]), way_name);

// A passing name says whose file it is: ".", the file's own name, ".dvk",
// the process and a count, ".tmp", in the file's folder; a name too long
// for that is cut (never inside a character) and marked by a digest, so
// that every passing name is a file name and belongs to one name.
TEST(PassingNames, SayWhoseFileTheyAre) {
    EXPECT_EQ(os::passing_name("R.DAT", 4711, 3), ".R.DAT.dvk4711_3.tmp");
    EXPECT_EQ(os::passing_name("out/R.DAT", 4711, 0), "out/.R.DAT.dvk4711_0.tmp");
    EXPECT_EQ(os::passing_name("/R.DAT", 1, 0), "/.R.DAT.dvk1_0.tmp");
    const std::string fits(225, 'f');
    EXPECT_EQ(os::passing_name(fits, 2147483647, 4294967295u), "." + fits + ".dvk2147483647_4294967295.tmp");
    EXPECT_EQ(os::passing_name(fits, 2147483647, 4294967295u).size(), 255u);
    std::string umlauts(127, 'b');  // then 64 times "ü", two bytes each
    for (int k = 0; k < 64; ++k) umlauts += "\xc3\xbc";
    for (const std::string& n : {std::string(255, 'a'), std::string(226, 'a'), umlauts}) {
        const std::string p = os::passing_name(n, 2147483647, 4294967295u);
        EXPECT_LE(p.size(), 255u) << p;
        const std::size_t mark = p.find('~');
        ASSERT_NE(mark, std::string::npos);
        EXPECT_EQ(n.compare(0, mark - 1, p, 1, mark - 1), 0) << "the name's beginning";
        EXPECT_NE(static_cast<unsigned char>(p[mark - 1]) & 0xC0u, 0xC0u) << "cut inside a character";
    }
    // Two long names that differ at their ends have passing names of their own.
    EXPECT_NE(os::passing_name(std::string(240, 'a') + "1", 7, 0), os::passing_name(std::string(240, 'a') + "2", 7, 0));
}

// The passing files that a process which no longer keeps them left for a
// name are put in place by the next writer of the name: an older file back
// under the name when it is free (none, or the killed run's empty new
// file), else as ".bak", else under a visible name; an empty one removed.
// A process that ended keeps nothing, nor does one that ended unreaped (a
// zombie), nor one that runs but holds no lock of a file of the name (a
// process given the id of one that ended).  A passing file that another
// open holds locked is never touched, nor an older file whose process runs
// and holds the lock of a file of the name (a replacement under way), nor
// an empty one whose process runs (it may have made it and not yet locked
// it); an empty file at the name that another open holds is no free name.
TEST(PassingFiles, WhatAProcessNoLongerKeepsIsPutBack) {
    const std::string dir = fio_test::scratch_dir();
    const auto path = [&](const std::string& n) { return dir + "/" + n; };
    const int ended = testsupport::ended_process_id();
    // Whose the passing file is: a process that ended (and was reaped), one
    // that ended unreaped, one that runs holding the lock of the file of
    // the name, one that runs holding nothing.
    enum class Owner { ended, unreaped, holds_the_name, holds_nothing };
    struct Case {
        const char* what;
        const char* at_name;  // the file of the name: nullptr none, else its text
        const char* bak;      // R.DAT.bak's text, nullptr none
        const char* passing;  // the passing file's text
        bool passing_held, name_held;
        Owner owner;
        const char* now;      // where the passing file is afterwards; nullptr: removed
        bool noted;
    };
    const std::vector<Case> cases = {
        {"no file of the name", nullptr, nullptr, "older\n", false, false, Owner::ended, "R.DAT", true},
        {"the killed run's empty new file at the name", "", "older bak\n", "older\n", false, false, Owner::ended,
         "R.DAT", true},
        {"a written file of the name", "theirs\n", nullptr, "older\n", false, false, Owner::ended, "R.DAT.bak", true},
        {"a written file and a .bak", "theirs\n", "older bak\n", "older\n", false, false, Owner::ended,
         "R.DAT.bak.1", true},
        {"an empty file at the name that another open holds", "", "older bak\n", "older\n", false, true,
         Owner::ended, "R.DAT.bak.1", true},
        {"an empty passing file", "theirs\n", nullptr, "", false, false, Owner::ended, nullptr, false},
        {"a passing file that another open holds", nullptr, nullptr, "older\n", true, false, Owner::ended,
         "passing", false},
        {"a process that ended unreaped, its empty new file at the name", "", "older bak\n", "older\n", false,
         false, Owner::unreaped, "R.DAT", true},
        {"an empty passing file of a process that ended unreaped", "theirs\n", nullptr, "", false, false,
         Owner::unreaped, nullptr, false},
        {"a process that runs and holds its new file at the name", "", nullptr, "older\n", false, false,
         Owner::holds_the_name, "passing", false},
        {"a process that runs and holds no file of the name", nullptr, nullptr, "older\n", false, false,
         Owner::holds_nothing, "R.DAT", true},
        {"an empty passing file of a process that runs and holds nothing", "theirs\n", nullptr, "", false, false,
         Owner::holds_nothing, "passing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
        if (c.at_name != nullptr) fio_test::write_file(path("R.DAT"), c.at_name);
        if (c.bak != nullptr) fio_test::write_file(path("R.DAT.bak"), c.bak);
        std::optional<testsupport::ChildWriter> process;
        if (c.owner != Owner::ended) {
            process.emplace([&](int) {
                const bool holds = c.owner == Owner::holds_the_name;
                const int fd = holds ? ::open(path("R.DAT").c_str(), O_RDONLY) : -1;
                return !holds || (fd >= 0 && os::lock_file(fd, 0) == 0);
            });
            ASSERT_TRUE(process->ready());
            if (c.owner == Owner::unreaped && !process->kill_unreaped())
                GTEST_SKIP() << "the system does not show a process that ended unreaped";
        }
        const int owner = process ? process->pid() : ended;
        const std::string passing = os::passing_name(path("R.DAT"), owner, 0);
        fio_test::write_file(passing, c.passing);
        os::File held;
        if (c.passing_held || c.name_held) {
            held.reset(::open((c.passing_held ? passing : path("R.DAT")).c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(os::lock_file(held.get(), 0), 0);
        }
        os::recover_passing_files(path("R.DAT"));
        const std::vector<os::Recovered> found = os::take_recovered_files();
        if (c.now == nullptr) {
            EXPECT_FALSE(fio_test::exists(passing));
        } else {
            const std::string now = std::string(c.now) == "passing" ? passing : path(c.now);
            EXPECT_EQ(fio_test::read_file(now), c.passing);
            if (now != passing) {
                EXPECT_FALSE(fio_test::exists(passing));
            }
        }
        ASSERT_EQ(found.size(), c.noted ? 1u : 0u);
        if (c.noted) {
            EXPECT_EQ(found[0].path, path("R.DAT"));
            EXPECT_EQ(found[0].passing, passing);
            EXPECT_EQ(found[0].now, path(c.now));
            EXPECT_EQ(found[0].pid, owner);
        }
        // Nothing else is touched.
        if (c.at_name != nullptr && std::string(c.now == nullptr ? "" : c.now) != "R.DAT") {
            EXPECT_EQ(fio_test::read_file(path("R.DAT")), c.at_name);
        }
        if (c.bak != nullptr) {
            EXPECT_EQ(fio_test::read_file(path("R.DAT.bak")), c.bak);
        }
    }
}

// A killed replacement as it was found: a run killed right after its new file
// exchanged names with the older report left the older report under its
// passing name and its empty new report under the name.  The next run that
// replaces the report puts the older report back first, so that its ".bak"
// is the older report, not the killed run's empty one; nothing is left.
TEST(PassingFiles, TheNextReplacementKeepsTheOlderReportNotTheKilledRunsEmptyOne) {
    const std::string dir = fio_test::scratch_dir();
    const std::string report = dir + "/REPORT.DAT";
    const int ended = testsupport::ended_process_id();
    fio_test::write_file(report, "");
    fio_test::write_file(os::passing_name(report, ended, 1), "older report\n");
    fio_test::write_file(report + ".bak", "older bak\n");
    const os::Replacement r = os::create_replacing(report, report + ".bak");
    ASSERT_TRUE(r.made.ok()) << std::strerror(r.made.err);
    put(r.made.value, "new\n");
    ::close(r.made.value);
    EXPECT_EQ(fio_test::read_file(report), "new\n");
    EXPECT_EQ(fio_test::read_file(report + ".bak"), "older report\n");
    const std::vector<os::Recovered> found = os::take_recovered_files();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].now, report);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"REPORT.DAT", "REPORT.DAT.bak"}));
}

// A replacement that finds no free visible name for the older file a
// killed run left (R.DAT.bak.1 to R.DAT.bak.99 all there) leaves it under
// its passing name, says so, and replaces the file of the name as always;
// the next writer of the name finds it again.
TEST(PassingFiles, AnOlderFileWithoutAFreeNameIsLeftWhereItIs) {
    const std::string dir = fio_test::scratch_dir();
    const std::string report = dir + "/REPORT.DAT";
    const std::string passing = os::passing_name(report, testsupport::ended_process_id(), 0);
    fio_test::write_file(report, "theirs\n");
    fio_test::write_file(passing, "older\n");
    for (int n = 1; n <= 99; ++n) fio_test::write_file(report + ".bak." + std::to_string(n), "kept\n");
    (void)os::take_recovered_files();
    const os::Replacement r = os::create_replacing(report, report + ".bak");
    ASSERT_TRUE(r.made.ok()) << std::strerror(r.made.err);
    ::close(r.made.value);
    EXPECT_EQ(fio_test::read_file(report + ".bak"), "theirs\n");
    EXPECT_EQ(fio_test::read_file(passing), "older\n");
    const std::vector<os::Recovered> found = os::take_recovered_files();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].now, passing);
    os::recover_passing_files(report);
    EXPECT_EQ(os::take_recovered_files().size(), 1u);
}

// A run that appends to the report waits for the lock of a run that replaces
// it, and that run is killed before its new file exchanged names with the
// older report: it leaves its new file, empty, under its passing name, and
// the older report under the name, not empty.  Once the lock is free the
// appending run sweeps what the killed run left, whatever the file it holds:
// no passing file stays beside the report, and the report is the older one
// with the appended line.  The killed run is reaped right after the kill, or
// only after the appending run ended (a zombie, or still in its exit, when
// the appending run gets the lock); the kill comes after 0 to 9 ms of the
// wait, so that the sweep meets the killed run in every stage of its end.
// DORVAK_KILLED_WRITER_ROUNDS sets the number of kills (40 when not given).
TEST(PassingFiles, AnAppendingRunThatWaitedForAWriterKilledBeforeItsExchangeLeavesNoPassingFile) {
    const std::string dir = fio_test::scratch_dir();
    const std::string report = dir + "/REPORT.DAT";
    const char* const given = std::getenv("DORVAK_KILLED_WRITER_ROUNDS");
    const int rounds = given != nullptr ? std::max(1, std::atoi(given)) : 40;
    // The replacing run: killed and reaped when it goes, whatever happened.
    struct Writer {
        pid_t pid = -1;
        bool reaped = false;
        ~Writer() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            if (!reaped) ::waitpid(pid, nullptr, 0);
        }
    };
    int left = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
        fio_test::write_file(report, "older\n");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        std::fflush(nullptr);
        Writer writer;
        writer.pid = ::fork();
        if (writer.pid == 0) {
            // The replacing run, stopped right before its new file takes the
            // name: the older report and the new file under its passing name
            // both held locked.
            ::close(ready[0]);
            os::set_new_file_seam({.before_naming = [&](const std::string&) {
                (void)::write(ready[1], "y", 1);
                for (;;) ::pause();
            }});
            (void)os::create_replacing(report, report + ".bak");
            ::_exit(1);
        }
        ::close(ready[1]);
        char said = 0;
        const bool stopped = ::read(ready[0], &said, 1) == 1 && said == 'y';
        ::close(ready[0]);
        ASSERT_TRUE(stopped);
        // Its new file under its passing name (its count is the process's own).
        const std::string stem = ".REPORT.DAT.dvk" + std::to_string(writer.pid) + "_";
        std::vector<std::string> before;
        for (const auto& e : std::filesystem::directory_iterator(dir)) before.push_back(e.path().filename().string());
        ASSERT_EQ(std::count_if(before.begin(), before.end(), [&](const std::string& n) { return n.starts_with(stem); }),
                  1);
        // The kill comes while the appending run waits for the lock: once it
        // is at its lock, after 0 to 9 ms.
        const bool reap_at_once = round % 2 == 0;
        const auto delay = std::chrono::milliseconds(round % 10);
        std::thread killer;
        fio::set_lock_seam([&](const std::string& p) {
            if (p != report || killer.joinable()) return;
            killer = std::thread([&] {
                std::this_thread::sleep_for(delay);
                ::kill(writer.pid, SIGKILL);
                if (reap_at_once) ::waitpid(writer.pid, nullptr, 0);
            });
        });
        const int opened = fio::open({.unit = 61, .file = report, .status = "UNKNOWN", .position = "APPEND",
                                      .lock = true, .lock_wait_ms = 2000});
        fio::set_lock_seam(nullptr);
        const bool killed = killer.joinable();
        if (killed) killer.join();
        writer.reaped = killed && reap_at_once;
        if (opened == 0) {
            fio::write(61, "(A)", std::string("appended"));
            EXPECT_EQ(fio::close(61), 0);
        }
        ASSERT_TRUE(killed) << "the appending run did not come to the lock";
        ASSERT_EQ(opened, 0);
        EXPECT_EQ(fio_test::read_file(report), "older\nappended\n");
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        if (names != std::vector<std::string>{"REPORT.DAT"}) ++left;
        EXPECT_EQ(names, std::vector<std::string>{"REPORT.DAT"});
    }
    std::cout << "[          ] passing files left in " << left << " of " << rounds << " kills\n";
}

// A writer of the name that ends while the next open sweeps its passing
// files: killed, and reaped or left a zombie, between the moment the sweep
// finds its process there and the moment it reads the process's state.  Its
// empty passing file is swept whatever the stage the sweep then meets (a
// process reaped in between has no state left to read, and is not taken for
// one that runs); one whose writer runs on is kept.
TEST(PassingFiles, AWriterThatEndsWhileTheSweepLooksAtItKeepsNothing) {
    const std::string dir = fio_test::scratch_dir();
    const std::string report = dir + "/REPORT.DAT";
    enum class InBetween { nothing, killed_unreaped, killed_and_reaped };
    struct Case {
        const char* what;
        bool zombie_before;  // the writer has ended unreaped before the sweep
        InBetween in_between;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a zombie reaped in between", true, InBetween::killed_and_reaped, false},
        {"a writer that runs, killed and reaped in between", false, InBetween::killed_and_reaped, false},
        {"a writer that runs, killed and left a zombie in between", false, InBetween::killed_unreaped, false},
        {"a writer that runs on", false, InBetween::nothing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
        fio_test::write_file(report, "older\n");
        testsupport::ChildWriter writer([](int) { return true; });
        ASSERT_TRUE(writer.ready());
        if (c.zombie_before) {
            ASSERT_TRUE(writer.kill_unreaped());
        }
        const int pid = writer.pid();
        const std::string passing = os::passing_name(report, pid, 0);
        fio_test::write_file(passing, "");
        int found = 0;
        os::set_new_file_seam({.process_found = [&](int p) {
            if (p != pid || found++ > 0) return;
            if (c.in_between == InBetween::killed_and_reaped) {
                EXPECT_TRUE(writer.kill_and_reap());
            } else if (c.in_between == InBetween::killed_unreaped) {
                EXPECT_TRUE(writer.kill_unreaped());
            }
        }});
        os::recover_passing_files(report);
        os::set_new_file_seam({});
        EXPECT_EQ(found, 1);
        EXPECT_EQ(fio_test::exists(passing), c.kept);
        EXPECT_EQ(fio_test::read_file(report), "older\n");
        EXPECT_TRUE(os::take_recovered_files().empty());
    }
}

}  // namespace
