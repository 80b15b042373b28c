// The runtime's write locks and the system's reason for a failed open.  A
// unit that holds a file's write lock keeps it while it is connected; a
// second open of the file (another process, or another open file of this
// one) cannot take it until the unit is closed.  An open that asks for the
// lock holds it from the open on: a file it makes is never seen unlocked
// under its name.  A failed open keeps the system's error number; a
// successful one clears it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fio.hpp"
#include "platform/fio_lock.hpp"
#include "platform/os.hpp"
#include "test_fio_support.hpp"

using namespace plat;

namespace {

class FioLocks : public ::testing::Test {
protected:
    void SetUp() override {
        fio::close_all();
        dir_ = fio_test::scratch_dir();
    }
    void TearDown() override { fio::close_all(); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
};

TEST_F(FioLocks, AUnitHoldsItsFilesLockWhileItIsConnected) {
    ASSERT_EQ(fio::open({.unit = 31, .file = path("a.dat"), .status = "NEW"}), 0);
    EXPECT_TRUE(fio_test::another_process_locks(path("a.dat")));  // no lock until it is asked for
    ASSERT_EQ(fio::lock_unit(31, 0), 0);
    EXPECT_EQ(fio::lock_unit(31, 0), 0);  // held already
    EXPECT_FALSE(fio_test::another_process_locks(path("a.dat")));
    // Another open file of this process waits in vain, as another run does.
    const int fd = ::open(path("a.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(os::lock_file(fd, 50), EWOULDBLOCK);
    ::close(fd);
    ASSERT_EQ(fio::close(31), 0);
    EXPECT_TRUE(fio_test::another_process_locks(path("a.dat")));
    // A unit that finds the lock held elsewhere stays connected, unlocked.
    const int other = ::open(path("a.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(os::lock_file(other, 0), 0);
    ASSERT_EQ(fio::open({.unit = 32, .file = path("a.dat"), .status = "OLD"}), 0);
    EXPECT_EQ(fio::lock_unit(32, 20), fio::err::FILE_LOCKED);
    fio::Inquiry q;
    ASSERT_EQ(fio::inquire(32, q), 0);
    EXPECT_TRUE(q.opened);
    ::close(other);
    EXPECT_EQ(fio::lock_unit(32, 0), 0);
    EXPECT_EQ(fio::lock_unit(33, 0), fio::err::INVALID_UNIT);
}

TEST_F(FioLocks, AFailedOpenKeepsTheSystemsReason) {
    EXPECT_EQ(fio::open({.unit = 31, .file = path("missing/a.dat"), .status = "NEW"}), fio::err::OPEN_FAILURE);
    EXPECT_EQ(fio::open_errno(), ENOENT);
    EXPECT_EQ(fio::open({.unit = 31, .file = path("none.dat"), .status = "OLD"}), fio::err::FILE_NOT_FOUND);
    EXPECT_EQ(fio::open_errno(), ENOENT);
    ASSERT_EQ(fio::open({.unit = 31, .file = path("b.dat"), .status = "NEW"}), 0);
    EXPECT_EQ(fio::open_errno(), 0);
    EXPECT_EQ(fio::open({.unit = 32, .file = path("b.dat"), .status = "NEW"}), fio::err::DUPLICATE_FILE);
    EXPECT_EQ(fio::open_errno(), 0);  // refused by the runtime itself
    ASSERT_EQ(fio::close(31), 0);
    EXPECT_EQ(fio::open({.unit = 32, .file = path("b.dat"), .status = "NEW"}), fio::err::FILE_EXISTS);
    EXPECT_EQ(fio::open_errno(), EEXIST);
}

// A file made locked holds its lock from the moment it has its name: another
// process never takes it; a name that exists (a file, a link, a link to
// nothing) is never replaced or followed; nothing else is left in the folder.
TEST_F(FioLocks, AFileMadeLockedIsNeverSeenUnlocked) {
    const os::Result<int> made = os::create_locked(path("new.dat"));
    ASSERT_TRUE(made.ok()) << std::strerror(made.err);
    EXPECT_FALSE(fio_test::another_process_locks(path("new.dat")));
    ASSERT_EQ(::write(made.value, "x\n", 2), 2);
    EXPECT_EQ(os::create_locked(path("new.dat")).err, EEXIST);
    ::close(made.value);
    EXPECT_TRUE(fio_test::another_process_locks(path("new.dat")));
    ASSERT_EQ(::symlink("nowhere", path("dangling").c_str()), 0);
    EXPECT_EQ(os::create_locked(path("dangling")).err, EEXIST);
    EXPECT_EQ(os::create_locked(path("missing/a.dat")).err, ENOENT);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "new.dat"}));
    EXPECT_FALSE(std::filesystem::exists(path("nowhere")));
}

// An open that asks for the lock: NEW and a missing UNKNOWN file are made
// locked; an existing file is locked, waiting for another holder at most
// the time given (then FILE_LOCKED, and the unit is not connected).
TEST_F(FioLocks, AnOpenThatTakesTheLockHoldsItFromTheOpenOn) {
    ASSERT_EQ(fio::open({.unit = 31, .file = path("n.dat"), .status = "NEW", .lock = true}), 0);
    EXPECT_FALSE(fio_test::another_process_locks(path("n.dat")));
    ASSERT_EQ(fio::open({.unit = 32, .file = path("u.dat"), .status = "UNKNOWN", .lock = true}), 0);
    EXPECT_FALSE(fio_test::another_process_locks(path("u.dat")));
    ASSERT_EQ(fio::close(32), 0);
    // Held elsewhere: refused after the wait.
    const int other = ::open(path("u.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(os::lock_file(other, 0), 0);
    EXPECT_EQ(fio::open({.unit = 32, .file = path("u.dat"), .status = "UNKNOWN", .lock = true, .lock_wait_ms = 20}),
              fio::err::FILE_LOCKED);
    fio::Inquiry q;
    ASSERT_EQ(fio::inquire(32, q), 0);
    EXPECT_FALSE(q.opened);
    ::close(other);
    EXPECT_EQ(fio::open({.unit = 32, .file = path("u.dat"), .status = "OLD", .lock = true}), 0);
    EXPECT_FALSE(fio_test::another_process_locks(path("u.dat")));
    EXPECT_EQ(fio::open({.unit = 33, .file = path("none.dat"), .status = "OLD", .lock = true}),
              fio::err::FILE_NOT_FOUND);
}

// A unit marks the head of its file (fio::mark_head) only where the file
// holds what the unit wrote and nothing older: a file it started anew, or
// found empty.  The mark holds the head as it is on the disk once the
// unit's output is flushed; a file that held something when the unit was
// connected to it (a report appended to) is never marked, so its older
// text never counts as nothing.
TEST_F(FioLocks, AUnitMarksTheHeadOnlyOfAFileItStartedEmpty) {
    struct Case {
        const char* what;
        const char* before;  // the file's text before the open; nullptr: none
        const char* status;
        const char* position;
        bool marked;
    };
    const std::vector<Case> cases = {
        {"a new file", nullptr, "NEW", "ASIS", true},
        {"an empty file appended to", "", "UNKNOWN", "APPEND", true},
        {"a file that held an older report, appended to", "older\n", "UNKNOWN", "APPEND", false},
    };
    {
        fio_test::write_file(path("probe.dat"), "head\n");
        const os::File probe(::open(path("probe.dat").c_str(), O_RDWR | O_CLOEXEC));
        if (os::mark_head(probe.get()) == ENOTSUP) GTEST_SKIP() << "the file system keeps no extended attributes";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("r.dat"));
        if (c.before != nullptr) fio_test::write_file(path("r.dat"), c.before);
        ASSERT_EQ(fio::open({.unit = 33, .file = path("r.dat"), .status = c.status, .position = c.position,
                             .lock = true}),
                  0);
        fio::write(33, "(A)", "the head");
        const bool marked = fio::mark_head(33);
        const int fd = ::open(path("r.dat").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(os::holds_nothing(fd), c.marked);
        fio::write(33, "(A)", "a result");
        ASSERT_EQ(fio::flush(33), 0);
        EXPECT_FALSE(os::holds_nothing(fd));
        ::close(fd);
        ASSERT_EQ(fio::close(33), 0);
    }
}

}  // namespace
