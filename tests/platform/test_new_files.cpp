// New files in place of older ones (os::create_replacing) and new files made
// locked the ways of file systems without unnamed files or hard links
// (os::create_locked).  Each way is taken in turn through the seam that
// takes the others away.  The new file has the name, locked, and the older
// one is kept under the other name (an older file of that name goes); a
// replacement that fails leaves everything as it was; nothing else is left
// in the folder.  While another open holds the lock of the older file or of
// its ".bak", nothing is done.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/os.hpp"
#include "test_fio_support.hpp"

using namespace plat;

namespace {

// A way a file system lets a new file take a name.
struct Way {
    const char* name;
    bool no_unnamed_files, no_exchange, no_hard_links;
};
// A way is shown by its name in the test's listing.
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }
constexpr Way kWays[] = {
    {"exchanged names", false, false, false},
    {"a hard link of the older file", false, true, false},
    {"renames only", true, true, true},
};

class NewFiles : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        dir_ = fio_test::scratch_dir();
        const Way& w = GetParam();
        os::set_new_file_seam({.no_unnamed_files = w.no_unnamed_files,
                               .no_exchange = w.no_exchange,
                               .no_hard_links = w.no_hard_links});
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
                             .no_hard_links = GetParam().no_hard_links};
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
                         .no_hard_links = GetParam().no_hard_links};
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

INSTANTIATE_TEST_SUITE_P(Ways, NewFiles, ::testing::ValuesIn(kWays), [](const ::testing::TestParamInfo<Way>& i) {
    std::string n = i.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    std::replace(n.begin(), n.end(), '.', '_');
    return n;
});

}  // namespace
