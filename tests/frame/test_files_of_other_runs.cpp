// Files that another run writes.  Runs in other folders may write one file
// under its absolute name: a file that another run has open for writing is
// refused ("is being written by another run"), and neither it nor the older
// file kept as its ".bak" is renamed.  The other run is a child process
// that opens the file as the frame does and keeps it open until it is told
// to end; its locks are those of the files themselves, so nothing but the
// files and their ".bak" is ever left in the folder.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "frame/plotfile.hpp"
#include "platform/fio.hpp"
#include "platform/os.hpp"
#include "test_status_helpers.hpp"

namespace test_files_of_other_runs {

namespace {

using namespace frametest;
namespace fio = plat::fio;

constexpr int kUnit = 40;   // a unit of this run that is written
constexpr int kOther = 41;  // the other run's unit

fs::path test_dir() {
    return scratch(std::string("other_") + testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The names in DIR, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

// Another run: a child process that does OPEN (0 when it has its file) and
// then waits, its file open, until end() lets it close the file and go.
class OtherRun {
public:
    explicit OtherRun(const std::function<int()>& open) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready_[0]);
            ::close(go_[1]);
            const char said = open() == 0 ? 'y' : 'n';
            if (::write(ready_[1], &said, 1) != 1) ::_exit(3);
            char c = 0;
            (void)::read(go_[0], &c, 1);
            const int closed = fio::close(kOther);
            ::_exit(closed == 0 || closed == fio::err::INVALID_UNIT ? 0 : 4);
        }
        ::close(ready_[1]);
        ::close(go_[0]);
        char said = 0;
        opened_ = ::read(ready_[0], &said, 1) == 1 && said == 'y';
    }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;
    ~OtherRun() { (void)end(); }

    bool opened() const { return opened_; }
    // Lets the other run close its file and end; its exit code.
    int end() {
        if (pid_ <= 0) return -1;
        const char c = 'g';
        (void)::write(go_[1], &c, 1);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        pid_ = 0;
        ::close(ready_[0]);
        ::close(go_[1]);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

private:
    int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
    pid_t pid_ = 0;
    bool opened_ = false;
};

// The other run writes FILE: its frame's checked open of a new file, one line.
std::function<int()> writes(const fs::path& file, const std::string& line) {
    return [file, line] {
        int ios = 0;
        frame::FILOPN(kOther, "", file.string(), "", "NEW", "FORMATTED", ios);
        if (ios != 0) return ios;
        fio::write(kOther, "(A)", line);
        return 0;
    };
}

int open_as(const std::string& status, const fs::path& file) {
    int ios = 0;
    if (status == "FILOPD NEW") frame::FILOPD(kUnit, "", file.string(), "", "NEW", 20, "UNFORMATTED", ios);
    else frame::FILOPN(kUnit, "", file.string(), "", status, "FORMATTED", ios);
    return ios;
}

// While the other run writes the file, every open of this run that would
// write it is refused and says why; its older file stays as ".bak".  Once
// the other run has ended, the file is this run's to replace.
TEST(FilesOfOtherRuns, AFileThatAnotherRunWritesIsRefused) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "shared.dat";
    write_file(file, "older\n");
    OtherRun other(writes(file, "the other run's"));
    ASSERT_TRUE(other.opened());
    EXPECT_EQ(read_file(dir / "shared.dat.bak"), "older\n");
    for (const std::string status : {"NEW", "PRINT", "UNKNOWN", "APPEND", "FILOPD NEW"}) {
        const int ios = open_as(status, file);
        EXPECT_EQ(ios, frame::IOS_BEING_WRITTEN) << status;
        fio::Inquiry q;
        EXPECT_EQ(fio::inquire(kUnit, q), 0);
        EXPECT_FALSE(q.opened) << status;
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"shared.dat", "shared.dat.bak"})) << status;
        EXPECT_EQ(read_file(dir / "shared.dat.bak"), "older\n") << status;
    }
    EXPECT_EQ(frame::prepare_new_file(file.string()), frame::IOS_BEING_WRITTEN);
    {
        // A plot file takes a name of up to 79 characters: the file's own, here.
        const InDirectory in(dir);
        const auto w = frame::words_of_text("shared.dat");
        EXPECT_EQ(frame::plotfile_open(w, static_cast<int>(w.size())), -1);
    }
    EXPECT_TRUE(frame::refused_open(frame::IOS_BEING_WRITTEN));
    EXPECT_EQ(frame::open_failure_lines(frame::IOS_BEING_WRITTEN, file.string()),
              (std::vector<std::string>{"The file " + file.string() + " is being written by another run.",
                                        "It is neither replaced nor renamed."}));

    EXPECT_EQ(other.end(), 0);
    EXPECT_EQ(read_file(file), "the other run's\n");
    EXPECT_EQ(read_file(dir / "shared.dat.bak"), "older\n");
    // The other run has ended: this run replaces the file, keeping it.
    ASSERT_EQ(open_as("NEW", file), 0);
    fio::write(kUnit, "(A)", "this run's");
    ASSERT_EQ(fio::close(kUnit), 0);
    EXPECT_EQ(read_file(file), "this run's\n");
    EXPECT_EQ(read_file(dir / "shared.dat.bak"), "the other run's\n");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"shared.dat", "shared.dat.bak"}));
}

// Another run that is making its new file holds the lock of the file it has
// just kept as ".bak" until its new file holds its own: in that moment the
// ".bak" is its older file, and this run renames nothing over it.
TEST(FilesOfOtherRuns, AnOlderFileKeptByAnotherRunIsNotRenamedOver) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "shared.dat";
    write_file(dir / "shared.dat.bak", "older, kept by the other run\n");
    write_file(file, "the other run's new file, not yet locked\n");
    OtherRun other([&] {
        const int fd = ::open((dir / "shared.dat.bak").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 1;
        return plat::os::lock_file(fd, 0);  // held until the child ends
    });
    ASSERT_TRUE(other.opened());
    EXPECT_EQ(open_as("NEW", file), frame::IOS_BEING_WRITTEN);
    EXPECT_EQ(read_file(dir / "shared.dat.bak"), "older, kept by the other run\n");
    EXPECT_EQ(read_file(file), "the other run's new file, not yet locked\n");
    EXPECT_EQ(other.end(), 0);
    // With the lock given up, the file is kept as usual.
    ASSERT_EQ(open_as("NEW", file), 0);
    ASSERT_EQ(fio::close(kUnit), 0);
    EXPECT_EQ(read_file(dir / "shared.dat.bak"), "the other run's new file, not yet locked\n");
}

// A file this run writes holds its lock while it is open, and only then;
// the file it replaced, kept as ".bak", is free as soon as the new one is
// open.  A file opened to be read takes no lock.
TEST(FilesOfOtherRuns, AWrittenFileIsLockedWhileItIsOpen) {
    const fs::path dir = test_dir();
    const fs::path file = dir / "mine.dat";
    write_file(file, "older\n");
    const auto another_process_locks = [](const fs::path& f) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
            ::_exit(fd >= 0 && plat::os::lock_file(fd, 0) == 0 ? 0 : 1);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        return WIFEXITED(st) && WEXITSTATUS(st) == 0;
    };
    ASSERT_EQ(open_as("NEW", file), 0);
    EXPECT_FALSE(another_process_locks(file));
    EXPECT_TRUE(another_process_locks(dir / "mine.dat.bak"));
    ASSERT_EQ(fio::close(kUnit), 0);
    EXPECT_TRUE(another_process_locks(file));
    ASSERT_EQ(open_as("OLD", file), 0);
    EXPECT_TRUE(another_process_locks(file));
    ASSERT_EQ(fio::close(kUnit), 0);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"mine.dat", "mine.dat.bak"}));
}

}  // namespace

}  // namespace test_files_of_other_runs
