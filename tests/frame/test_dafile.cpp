// Files of words for the direct-access library: open modes, transfers by
// word address, byte-swapped reading, large offsets, rename and scratch files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/dafile.hpp"
#include "test_msg_support.hpp"

namespace {
namespace fs = std::filesystem;
using Words = std::vector<std::int32_t>;

// Runs the direct-access file functions on real files in a scratch directory and compares what
// they report with what the file system shows. Input files are built with plain system calls, so
// the library does not prepare its own input. Tests open through open_da, which gathers error,
// handle and size, then move words between vectors and the file by handle and word address, and
// finish through close_da, which checks the close too. Results come back in output arguments that
// are reused from call to call. The rename tests share a fixture with two paths and the last
// error.
void make_file(const std::string& path, std::size_t bytes, char fill = 'x') {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A fatal assertion leaves only this helper; the calling test still goes on after it.
    ASSERT_GE(fd, 0);
    const std::string data(bytes, fill);
    ASSERT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    ::close(fd);
}

// The start values match no expected outcome: a good open gives err 0, a positive handle and a
// size of 0 or more, a refused one handle -1. A result that was never written therefore shows up.
struct Opened {
    int err = -1;
    int handle = 0;
    std::int64_t size = -1;
};

Opened open_da(int mode, const std::string& name) {
    Opened o;
    frame::dafile_open(mode, o.err, o.handle, o.size, name);
    return o;
}

// Both results start at -1, so a close that reports nothing fails here as well.
void close_da(int handle) {
    int err = -1, status = -1;
    frame::dafile_close(handle, err, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, 0);
}

// Consecutive values make a misplaced word visible: iota_words(12, 100) gives 100 to 111,
// iota_words(3) gives 1, 2, 3.
Words iota_words(int n, int first = 1) {
    Words w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = first + i;
    return w;
}

// Modes 1 and 5 insist on a new file, 2 and 6 on an existing one, and 0 and 4 are refused although
// the file is there. Mode 3 on the missing name is left out of the table because it would create
// the file, and the last check needs it absent.
TEST(DafileTest, OpenModesOnExistingAndMissingFiles) {
    const std::string dir = frame_test::scratch_dir();
    const std::string existing = dir + "/EXISTS.DAF";
    const std::string missing = dir + "/MISSING.DAF";
    make_file(existing, 16);
    struct Case {
        int mode;
        const std::string* name;
        bool opens;
        int err;
    };
    const Case cases[] = {
        {1, &existing, false, EEXIST}, {5, &existing, false, EEXIST}, {2, &missing, false, ENOENT},
        {6, &missing, false, ENOENT},  {2, &existing, true, 0},       {3, &existing, true, 0},
        {6, &existing, true, 0},       {4, &existing, false, EINVAL}, {0, &existing, false, EINVAL},
    };
    for (const auto& c : cases) {
        const Opened o = open_da(c.mode, *c.name);
        EXPECT_EQ(o.err, c.err) << "mode " << c.mode;
        if (c.opens) {
            EXPECT_GT(o.handle, 0) << "mode " << c.mode;
            // 16 bytes are 4 words of 4 bytes.
            EXPECT_EQ(o.size, 4);
            close_da(o.handle);
        } else {
            EXPECT_EQ(o.handle, -1) << "mode " << c.mode;
        }
    }
    // Pins the plain numbers behind the names, since the error travels as an int.
    EXPECT_EQ(ENOENT, 2);
    EXPECT_EQ(EEXIST, 17);
    // A refused open must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(missing));
}

// 4098 bytes are 1024 words and 2 bytes over; the odd bytes are left out of the size but must
// survive in the file.
TEST(DafileTest, SizeCountsWholeWordsAndUnknownKeepsTheContents) {
    const std::string dir = frame_test::scratch_dir();
    const std::string path = dir + "/AREA.DAF";
    make_file(path, 4098, 'k');
    const Opened o = open_da(3, path);
    ASSERT_GT(o.handle, 0);
    EXPECT_EQ(o.err, 0);
    EXPECT_EQ(o.size, 1024);
    EXPECT_EQ(frame::dafile_flag(o.handle), 0);
    close_da(o.handle);
    // Comparing all 4098 bytes shows that mode 3 neither truncates nor pads an existing file.
    EXPECT_EQ(frame_test::read_file(path), std::string(4098, 'k'));

    const Opened created = open_da(3, dir + "/NEW.DAF   ");  // created when missing; trailing blanks dropped
    ASSERT_GT(created.handle, 0);
    EXPECT_EQ(created.size, 0);
    close_da(created.handle);
    EXPECT_TRUE(fs::exists(dir + "/NEW.DAF"));
}

TEST(DafileTest, NewFilesGetPermission0666LessTheMask) {
    const std::string dir = frame_test::scratch_dir();
    // The mask belongs to the whole process, so it is put back straight after the open, before an
    // assertion can leave the test. 0666 without the bits of 027 is 0640.
    const mode_t old_mask = ::umask(027);
    const Opened o = open_da(1, dir + "/PERM.DAF");
    ::umask(old_mask);
    ASSERT_GT(o.handle, 0);
    close_da(o.handle);
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/PERM.DAF").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Addresses count words from 0, so after the first write the word at address a holds 100 + a.
TEST(DafileTest, WordsAreWrittenAndReadByWordAddress) {
    const std::string dir = frame_test::scratch_dir();
    const Opened o = open_da(1, dir + "/WORDS.DAF");
    ASSERT_GT(o.handle, 0);
    EXPECT_EQ(o.size, 0);
    Words w = iota_words(12, 100);
    int err = -1, ndone = -1;
    frame::dafile_transfer(o.handle, 1, 0, 12, w, err, ndone);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ndone, 12);

    struct Case {
        std::int64_t addr;
        int nwords;
        int ndone;
    };
    // A read that meets the end of the file is no error: from address 10 only words 10 and 11
    // exist, so 4 asked give 2 done. Starting at the end (12) or far behind it (500) gives 0 done,
    // also with err 0.
    const Case cases[] = {{0, 12, 12}, {10, 4, 2}, {11, 1, 1}, {12, 3, 0}, {500, 2, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        // The buffer keeps at least one word even when none is asked for. The fill -7 lies outside
        // 100 to 111, so a word counted but not delivered is noticed.
        Words r(static_cast<std::size_t>(std::max(c.nwords, 1)), -7);
        frame::dafile_transfer(o.handle, 2, c.addr, c.nwords, r, err, ndone);
        EXPECT_EQ(err, 0) << c.addr;
        EXPECT_EQ(ndone, c.ndone) << "address " << c.addr;
        for (int i = 0; i < c.ndone; ++i)
            EXPECT_EQ(r[static_cast<std::size_t>(i)], 100 + c.addr + i) << "address " << c.addr;
    }
    // Overwrite in the middle; a read direction other than 1 is a read.
    Words two{-1, -2};
    // Replaces 105 and 106 at addresses 5 and 6; the read from address 4 then shows the untouched
    // 104 before them.
    frame::dafile_transfer(o.handle, 1, 5, 2, two, err, ndone);
    EXPECT_EQ(ndone, 2);
    Words r(3, 0);
    frame::dafile_transfer(o.handle, 7, 4, 3, r, err, ndone);
    EXPECT_EQ(ndone, 3);
    EXPECT_EQ(r, (Words{104, -1, -2}));
    close_da(o.handle);
    // Still 12 words of 4 bytes: neither the overwrite nor the reads past the end made the file
    // longer.
    EXPECT_EQ(fs::file_size(dir + "/WORDS.DAF"), 48u);
}

TEST(DafileTest, SwapFlagReversesTheBytesOfEachWordRead) {
    const std::string dir = frame_test::scratch_dir();
    const std::string path = dir + "/SWAP.DAF";
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        ASSERT_EQ(::write(fd, bytes, sizeof bytes), 10);
        ::close(fd);
    }
    const Opened o = open_da(6, path);
    ASSERT_GT(o.handle, 0);
    EXPECT_EQ(o.size, 2);
    int err = -1, ndone = -1;
    // Read with the flag at 0 to serve as the reference, so the swapped values can be checked
    // whatever the byte order of the machine.
    Words plain(2, 0);
    frame::dafile_transfer(o.handle, 2, 0, 2, plain, err, ndone);
    ASSERT_EQ(ndone, 2);

    frame::dafile_setflag(o.handle, 1);
    EXPECT_EQ(frame::dafile_flag(o.handle), 1);
    // The zero fill matters: the file supplies only 2 bytes of the third word, and its other 2
    // bytes keep what the buffer held.
    Words swapped(3, 0);
    frame::dafile_transfer(o.handle, 2, 0, 3, swapped, err, ndone);
    EXPECT_EQ(ndone, 2);  // the part word at the end is not counted ...
    EXPECT_EQ(swapped[0], static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(plain[0]))));
    EXPECT_EQ(swapped[1], static_cast<std::int32_t>(__builtin_bswap32(static_cast<std::uint32_t>(plain[1]))));
    // ... but it is turned as a whole word: bytes 9 10 0 0 become 0 0 10 9.
    const auto* b = reinterpret_cast<const unsigned char*>(&swapped[2]);
    // Compared byte by byte, because the value of the word as an integer would depend on the
    // machine.
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{0, 0, 10, 9}));

    frame::dafile_setflag(o.handle, 0);
    Words again(2, 0);
    frame::dafile_transfer(o.handle, 2, 0, 2, again, err, ndone);
    EXPECT_EQ(again, plain);
    close_da(o.handle);
}

TEST(DafileTest, FlagsBelongToTheirHandleAndAreResetAtOpen) {
    const std::string dir = frame_test::scratch_dir();
    const Opened a = open_da(1, dir + "/A.DAF");
    const Opened b = open_da(1, dir + "/B.DAF");
    ASSERT_GT(a.handle, 0);
    ASSERT_GT(b.handle, 0);
    frame::dafile_setflag(a.handle, 1);
    frame::dafile_setflag(-1, 1);  // after a failed open: changes nothing
    EXPECT_EQ(frame::dafile_flag(a.handle), 1);
    EXPECT_EQ(frame::dafile_flag(b.handle), 0);
    EXPECT_EQ(frame::dafile_flag(-1), 0);
    close_da(a.handle);
    const Opened again = open_da(2, dir + "/A.DAF");  // the number is free again and taken
    // Must be fatal: with another number, the flag check below would not show that opening resets
    // a flag left at 1.
    ASSERT_EQ(again.handle, a.handle);
    EXPECT_EQ(frame::dafile_flag(again.handle), 0);
    close_da(again.handle);
    close_da(b.handle);
}

TEST(DafileTest, NamesOfMoreThan512CharactersAreRefused) {
    const std::string dir = frame_test::scratch_dir();
    // A path of exactly N characters built from nested directories (a component holds at most 255).
    auto path_of_length = [&](std::size_t n) {
        std::string p = dir;
        // Each round adds 151 characters and stops with 50 to 200 left for the slash and the file
        // name. With a directory of 40 characters and n = 520, the rest goes 480, 329, 178. The
        // subtraction is unsigned, so the scratch path must be shorter than n.
        while (n - p.size() > 200) {
            p += "/" + std::string(150, 'd');
            fs::create_directories(p);
        }
        p += "/";
        p += std::string(n - p.size(), 'f');
        return p;
    };
    const std::string p520 = path_of_length(520);
    Opened o = open_da(3, p520 + std::string(80, ' '));  // 600 characters, 520 significant
    // This refusal carries no system error; only the handle of -1 tells the caller that the open
    // failed.
    EXPECT_EQ(o.handle, -1);
    EXPECT_EQ(o.err, 0);
    EXPECT_FALSE(fs::exists(p520));

    const std::string p500 = path_of_length(500);
    ASSERT_EQ(p500.size(), 500u);
    // The same 600 characters in all as above, yet accepted: the limit applies to the name without
    // its trailing blanks.
    o = open_da(3, p500 + std::string(100, ' '));  // 600 characters, 500 significant
    ASSERT_GT(o.handle, 0);
    EXPECT_EQ(o.err, 0);
    close_da(o.handle);
    EXPECT_TRUE(fs::exists(p500));
}

TEST(DafileTest, OffsetsBeyond4GiBOnASparseFile) {
    const std::string dir = frame_test::scratch_dir();
    const std::string path = dir + "/BIG.DAF";
    Opened o = open_da(1, path);
    ASSERT_GT(o.handle, 0);
    // A byte offset kept in 32 bits would wrap to 12 and write near the start of the file.
    const std::int64_t far = (std::int64_t{1} << 30) + 3;  // byte offset 4 GiB + 12
    Words w{11, 22, 33, 44};
    int err = -1, ndone = -1;
    frame::dafile_transfer(o.handle, 1, far, 4, w, err, ndone);
    // Only EFBIG skips the test; another write error still fails at the assertions below.
    if (ndone < 0 && err == EFBIG) GTEST_SKIP() << "the file system holds no file of 4 GiB";
    ASSERT_EQ(err, 0);
    ASSERT_EQ(ndone, 4);
    // Byte offset 2147483676, which a signed 32-bit number cannot hold.
    const std::int64_t mid = 536870912 + 7;  // beyond 2 GiB
    Words m{-9};
    frame::dafile_transfer(o.handle, 1, mid, 1, m, err, ndone);
    ASSERT_EQ(ndone, 1);
    close_da(o.handle);
    // The last word written is at address far + 3, so the file is far + 4 words long, the
    // unwritten gap included.
    EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(4 * (far + 4)));

    o = open_da(2, path);
    ASSERT_GT(o.handle, 0);
    EXPECT_EQ(o.size, far + 4);
    Words r(6, 0);
    // Starts one word early, in the gap, which reads as 0. Of the 6 words asked for, 5 exist, and
    // the last buffer word keeps its fill.
    frame::dafile_transfer(o.handle, 2, far - 1, 6, r, err, ndone);
    EXPECT_EQ(ndone, 5);
    EXPECT_EQ(r, (Words{0, 11, 22, 33, 44, 0}));
    Words rm(1, 0);
    frame::dafile_transfer(o.handle, 2, mid, 1, rm, err, ndone);
    EXPECT_EQ(rm[0], -9);
    close_da(o.handle);
    fs::remove(path);
}

// Failures give ndone -1 and an error number, unlike a read at the end of the file, which gives 0
// and no error. Both results start at 0 here, so the -1 must come from the call.
TEST(DafileTest, TransferFailures) {
    const std::string dir = frame_test::scratch_dir();
    make_file(dir + "/RO.DAF", 8);
    const Opened o = open_da(6, dir + "/RO.DAF");
    ASSERT_GT(o.handle, 0);
    int err = 0, ndone = 0;
    Words w{1, 2};
    frame::dafile_transfer(o.handle, 1, 0, 2, w, err, ndone);  // read-only handle
    EXPECT_EQ(ndone, -1);
    EXPECT_EQ(err, EBADF);
    frame::dafile_transfer(o.handle, 2, -1, 1, w, err, ndone);  // no such position
    EXPECT_EQ(ndone, -1);
    EXPECT_EQ(err, EINVAL);
    frame::dafile_transfer(o.handle, 2, 0, 3, w, err, ndone);  // more words than the buffer holds
    EXPECT_EQ(ndone, -1);
    EXPECT_EQ(err, EINVAL);
    close_da(o.handle);
    frame::dafile_transfer(o.handle, 2, 0, 1, w, err, ndone);  // closed handle
    EXPECT_EQ(ndone, -1);
    EXPECT_EQ(err, EBADF);
}

TEST(DafileTest, CommitAndClose) {
    const std::string dir = frame_test::scratch_dir();
    const Opened o = open_da(1, dir + "/C.DAF");
    ASSERT_GT(o.handle, 0);
    Words w = iota_words(3);
    int err = -1, ndone = -1, status = -1;
    frame::dafile_transfer(o.handle, 1, 0, 3, w, err, ndone);
    frame::dafile_commit(o.handle, err, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, 0);
    // Looked at while the handle is still open: 3 words are 12 bytes.
    EXPECT_EQ(fs::file_size(dir + "/C.DAF"), 12u);
    close_da(o.handle);
    // Called directly, because close_da expects success; the number is no longer open.
    frame::dafile_close(o.handle, err, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(err, EBADF);
    frame::dafile_commit(o.handle, err, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(err, EBADF);
}

TEST(DafileTest, ScratchFilesAreGoneAfterClose) {
    const std::string dir = frame_test::scratch_dir();
    const std::string path = dir + "/SCRATCH.DAF";
    const Opened o = open_da(5, path);
    ASSERT_GT(o.handle, 0);
    Words w = iota_words(8);
    int err = -1, ndone = -1;
    frame::dafile_transfer(o.handle, 1, 0, 8, w, err, ndone);
    ASSERT_EQ(ndone, 8);
    Words r(8, 0);
    frame::dafile_transfer(o.handle, 2, 0, 8, r, err, ndone);
    EXPECT_EQ(r, w);
    close_da(o.handle);
    EXPECT_FALSE(fs::exists(path));
    // An empty directory also rules out a leftover under another name.
    EXPECT_TRUE(fs::is_empty(dir));
}

class RenameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = frame_test::scratch_dir();
        old_ = dir_ + "/AREA.DAF";
        new_ = dir_ + "/AREA.DAF.bak";
    }
    // Returns the status and leaves the error number in err_. Both are preset to values that no
    // test expects, so an unset result fails. Status 0 means renamed and 1 that the old file is
    // missing; the negative values are failures.
    int rename(const std::string& from, const std::string& to) {
        err_ = -1;
        int status = 99;
        frame::dafile_rename(from, to, err_, status);
        return status;
    }
    std::string dir_, old_, new_;
    int err_ = -1;
};

TEST_F(RenameTest, ReplacesAnExistingNewFile) {
    make_file(old_, 8, 'o');
    make_file(new_, 3, 'n');
    // The trailing blanks belong to neither name, and the eight letters found afterwards show that
    // the old contents replaced the three of the new file.
    EXPECT_EQ(rename(old_ + "     ", new_ + "  "), 0);
    EXPECT_EQ(err_, 0);
    EXPECT_FALSE(fs::exists(old_));
    EXPECT_EQ(frame_test::read_file(new_), std::string(8, 'o'));
}

TEST_F(RenameTest, RenamesToAFreshName) {
    make_file(old_, 4, 'o');
    EXPECT_EQ(rename(old_, new_), 0);
    EXPECT_FALSE(fs::exists(old_));
    EXPECT_EQ(frame_test::read_file(new_), "oooo");
}

TEST_F(RenameTest, MissingOldFileChangesNothing) {
    make_file(new_, 3, 'n');
    // The old file has to be looked for before the new one is removed, or a missing old file would
    // cost the caller the existing new one.
    EXPECT_EQ(rename(old_, new_), 1);
    EXPECT_EQ(err_, 0);
    EXPECT_EQ(frame_test::read_file(new_), "nnn");
}

TEST_F(RenameTest, NamesOfMoreThan512Characters) {
    make_file(old_, 4);
    EXPECT_EQ(rename(old_, dir_ + "/" + std::string(520, 'n')), -17);
    // 513 is the first length over the limit. No such file exists, yet the answer is -17 and not
    // 1, so the length is judged first.
    EXPECT_EQ(rename(std::string(513, 'o'), new_), -17);
    EXPECT_EQ(err_, 0);
    EXPECT_TRUE(fs::exists(old_));
}

TEST_F(RenameTest, NewThatCannotBeRemoved) {
    make_file(old_, 4);
    // The inner directory keeps new_ from being empty, so a call that removes empty directories
    // would fail on it too.
    fs::create_directories(new_ + "/inner");  // a directory is no file to remove
    EXPECT_EQ(rename(old_, new_), -16);
    EXPECT_NE(err_, 0);
    EXPECT_TRUE(fs::exists(old_));
    EXPECT_TRUE(fs::is_directory(new_));
}

TEST_F(RenameTest, OldThatMayNotBeWritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write every file";
    make_file(old_, 4);
    ::chmod(old_.c_str(), 0444);
    make_file(new_, 3, 'n');
    // A system rename asks for write permission on the directory, not on the file, so the library
    // has to test the file itself, and do so before it removes the new one.
    EXPECT_EQ(rename(old_, new_), -18);
    EXPECT_EQ(err_, EACCES);
    EXPECT_TRUE(fs::exists(old_));
    EXPECT_EQ(frame_test::read_file(new_), "nnn");
    ::chmod(old_.c_str(), 0644);
}

TEST_F(RenameTest, FailedRenameReportsTheSystemError) {
    make_file(old_, 4);
    // ENOENT concerns the target directory here; status -1 keeps this apart from a missing old
    // file, which gives 1 with err 0.
    EXPECT_EQ(rename(old_, dir_ + "/no/such/dir/X.DAF"), -1);
    EXPECT_EQ(err_, ENOENT);
    EXPECT_TRUE(fs::exists(old_));
}

// Removing the new name first would destroy the only copy, so the two names must be recognised as
// one file. Comparing the texts is not enough, as the path with "/./" shows.
TEST_F(RenameTest, RenamingAFileToItsOwnNameKeepsIt) {
    make_file(old_, 6, 's');
    EXPECT_EQ(rename(old_, old_ + "   "), 0);
    EXPECT_EQ(err_, 0);
    EXPECT_EQ(frame_test::read_file(old_), "ssssss");
    EXPECT_EQ(rename(old_, dir_ + "/./AREA.DAF"), 0);  // the same file by another name
    EXPECT_EQ(frame_test::read_file(old_), "ssssss");
}

}  // namespace
