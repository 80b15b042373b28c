// The runtime's write locks and the system's reason for a failed open.  A
// unit that holds a file's write lock keeps it while it is connected; a
// second open of the file (another process, or another open file of this
// one) cannot take it until the unit is closed.  A failed open keeps the
// system's error number; a successful one clears it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

// Whether another process can take the lock of the file at PATH now.
bool another_process_locks(const std::string& path) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ::_exit(fd >= 0 && os::lock_file(fd, 0) == 0 ? 0 : 1);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

TEST_F(FioLocks, AUnitHoldsItsFilesLockWhileItIsConnected) {
    ASSERT_EQ(fio::open({.unit = 31, .file = path("a.dat"), .status = "NEW"}), 0);
    EXPECT_TRUE(another_process_locks(path("a.dat")));  // no lock until it is asked for
    ASSERT_EQ(fio::lock_unit(31, 0), 0);
    EXPECT_EQ(fio::lock_unit(31, 0), 0);  // held already
    EXPECT_FALSE(another_process_locks(path("a.dat")));
    // Another open file of this process waits in vain, as another run does.
    const int fd = ::open(path("a.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(os::lock_file(fd, 50), EWOULDBLOCK);
    ::close(fd);
    ASSERT_EQ(fio::close(31), 0);
    EXPECT_TRUE(another_process_locks(path("a.dat")));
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

}  // namespace
