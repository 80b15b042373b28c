// MD-file headers laid out word for word, opened again old, and the
// header faults: refused integer types, truncated and corrupt headers.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "dafiles_fixture.hpp"

namespace dafiles_test {
namespace {

constexpr std::int32_t kName8 = 8 * 256 + 3;  // packed 8-character item

/// Writes words FIRST..LAST of MD-file 1 with the value of their address.
void write_numbered(int first, int last) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(last - first + 1));
    for (int k = first; k <= last; ++k) v[static_cast<std::size_t>(k - first)] = k * 7 + 1;
    int ip = first;
    MAWS02(1, ip, last - first + 1, v);
    ASSERT_EQ(ip, last + 1);
}

TEST_F(Dafiles, NewFileHeaderIsLaidOutWordForWord) {
    start();
    ASSERT_EQ(open(1, "TEST.DAF", "NEW"), "EMPTY");
    int f = 1;
    ASSERT_EQ(IAMS03(f, 3976), 1025);
    write_numbered(1025, 5000);
    MACL02(1);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    const auto w = file_words(dir / "TEST.DAF");
    ASSERT_EQ(w.size(), 5u * 1024u);  // whole sectors 0 to 4
    const std::vector<std::int32_t> head = {
        kName8, chars("PERK"), chars("AM  "), 5, 5000, 1, 1, 0,                     // first record
        kName8, chars("FILE"), chars("NAME"), 4, kName8, chars("TEST"), chars(".DAF"),  // file name
        kName8, chars("ALLO"), chars("CATE"), 11,                                    // allocation account:
        2, 20, 0, 0, 5001, 2147483641, 1025, 1022, 0, 0,                             // status..IPRFI
        kName8, chars("IDEN"), chars("T   "), 5, 0, 0, 0, 0};
    for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(w[k], head[k]) << "word " << k + 1;
    for (int k = 1025; k <= 5000; ++k) ASSERT_EQ(w[static_cast<std::size_t>(k - 1)], k * 7 + 1) << k;
    for (std::size_t k = 5000; k < w.size(); ++k) ASSERT_EQ(w[k], 0);
}

TEST_F(Dafiles, UnknownHeaderHasNoFileNameRecord) {
    start();
    ASSERT_EQ(open(2, "WORK.DAF", "UNKNOWN", -1), "EMPTY");
    MACL02(2);
    const auto w = file_words(dir / "WORK.DAF");
    // The first record is named after the status word and holds the written
    // length and the words per real; no file name, no account (unit -1).
    const std::vector<std::int32_t> head = {kName8, chars("UNKN"), chars("OWN "), 3, 14, 1,
                                            kName8, chars("IDEN"), chars("T   "), 5, 0, 0, 0, 0};
    ASSERT_GE(w.size(), head.size());
    for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(w[k], head[k]) << "word " << k + 1;
}

TEST_F(Dafiles, OldFileIsReadBackWithItsAccount) {
    start();
    ASSERT_EQ(open(1, "DATA.DAF", "NEW"), "EMPTY");
    int f = 1;
    ASSERT_EQ(IAMS03(f, 3000), 1025);
    write_numbered(1025, 4024);
    MACL02(1);
    ASSERT_EQ(open(1, "DATA.DAF", "OLD"), "OLD");
    EXPECT_EQ(detail::pk(19, 19), 4024);
    EXPECT_EQ(detail::pk(19, 13), 1);  // integer code 0: integers of the library's length
    std::vector<std::int32_t> back(3000);
    int ip = 1025;
    MARS02(1, ip, 3000, back);
    ASSERT_EQ(PCOM00.IERR, 0);
    for (int k = 0; k < 3000; ++k) ASSERT_EQ(back[static_cast<std::size_t>(k)], (1025 + k) * 7 + 1);
    // The account came back: the next area starts above the old one.
    f = 1;
    EXPECT_EQ(IAMS03(f, 10), 4025);
    // One word past the written data is refused.
    ip = 4024 + 12;
    std::vector<std::int32_t> one(1);
    MARS02(1, ip, 1, one);
    EXPECT_EQ(PCOM00.IERR, -3);
}

TEST_F(Dafiles, NewFileClosedEmptyReopensEmpty) {
    start();
    ASSERT_EQ(open(1, "E.DAF", "NEW"), "EMPTY");
    MACL02(1);
    EXPECT_EQ(open(1, "E.DAF", "OLD"), "EMPTY");
}

TEST_F(Dafiles, NewKeepsTheOldFileAsBackup) {
    start();
    testsupport::write_file(dir / "B.DAF", "old contents");
    ASSERT_EQ(open(1, "B.DAF", "NEW"), "EMPTY");
    MACL02(1);
    EXPECT_EQ(testsupport::read_file(dir / "B.DAF.bak"), "old contents");
}

// While another run holds the old file's write lock (it writes it), a new
// file of the name is refused and nothing is renamed or replaced.
TEST_F(Dafiles, NewWhileAnotherRunHoldsTheOldFileChangesNothing) {
    start();
    testsupport::write_file(dir / "B.DAF", "old contents");
    testsupport::write_file(dir / "B.DAF.bak", "older backup");
    const int other = ::open((dir / "B.DAF").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    PCOM00.IERR = 0;
    EXPECT_NE(open(1, "B.DAF", "NEW"), "EMPTY");
    EXPECT_EQ(PCOM00.IERR, -205);
    EXPECT_NE(printed().find("is being written by another run."), std::string::npos) << printed();
    ::close(other);
    EXPECT_EQ(testsupport::read_file(dir / "B.DAF"), "old contents");
    EXPECT_EQ(testsupport::read_file(dir / "B.DAF.bak"), "older backup");
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".dvk"), std::string::npos) << "left: " << e.path();
    // Once it is free, the new file takes its place.
    PCOM00.IERR = 0;
    ASSERT_EQ(open(1, "B.DAF", "NEW"), "EMPTY");
    MACL02(1);
    EXPECT_EQ(testsupport::read_file(dir / "B.DAF.bak"), "old contents");
}

/// A file whose first record is "PERKAM  " with NREC and data words D.
void write_header_file(const fs::path& p, int nrec, std::vector<std::int32_t> d, std::size_t total_words) {
    std::vector<std::int32_t> w = {kName8, chars("PERK"), chars("AM  "), nrec};
    w.insert(w.end(), d.begin(), d.end());
    w.resize(total_words, 0);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size() * 4));
}

struct Refusal {
    const char* what;
    int nrec;
    std::vector<std::int32_t> data;
    std::size_t words;
    int code;
};

TEST_F(Dafiles, BadHeadersAreRefusedAndTheSlotReleased) {
    const Refusal cases[] = {
        {"NREC 2", 2, {1, 1}, 1024, -204},
        {"NREC 11", 11, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 1024, -204},
        {"integer code 3", 5, {2000, 1, 3, 0}, 2048, -204},
        {"written length beyond the file", 5, {900000, 1, 1, 0}, 2048, -212},
        {"element length 0", 5, {2000, 0, 1, 0}, 2048, -212},
        {"negative written length", 5, {-5, 1, 1, 0}, 2048, -212},
    };
    start();
    auto descriptors = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_header_file(dir / "BAD.DAF", c.nrec, c.data, c.words);
        PCOM00.IERR = 0;
        const auto fds = descriptors();
        EXPECT_EQ(open(1, "BAD.DAF", "OLD"), "ERROR");
        EXPECT_EQ(PCOM00.IERR, c.code);
        // The slot and the file were released: no descriptor is left open
        // and the slot opens again.
        EXPECT_EQ(descriptors(), fds);
        EXPECT_EQ(detail::pk(19, 15), 0);
        PCOM00.IERR = 0;
        EXPECT_EQ(open(1, "GOOD.DAF", "NEW"), "EMPTY");
        MACL02(1);
        EXPECT_EQ(PCOM00.IERR, 0);
    }
    EXPECT_NE(printed().find(" *** Integer data type in file:       1 cannot be processed by this library version."),
              std::string::npos);
}

TEST_F(Dafiles, TruncatedFileIsRefused) {
    start();
    ASSERT_EQ(open(1, "T.DAF", "NEW"), "EMPTY");
    std::vector<std::int32_t> v(5000, 3);
    int ip = 1025;
    MAWS02(1, ip, 5000, v);
    MACL02(1);
    ASSERT_EQ(truncate((dir / "T.DAF").c_str(), 4 * 2048), 0);
    EXPECT_EQ(open(1, "T.DAF", "OLD"), "ERROR");
    EXPECT_EQ(PCOM00.IERR, -212);
    EXPECT_EQ(detail::pk(19, 15), 0);
}

TEST_F(Dafiles, ForeignFileWithoutHeaderEndsTheChain) {
    start();
    testsupport::write_file(dir / "RAW.BIN", std::string(4096, 'x'));
    EXPECT_EQ(open(1, "RAW.BIN", "OLD"), "OLD");
    EXPECT_EQ(PCOM00.IERR, 0);
    EXPECT_EQ(detail::pk(19, 19), 1024);  // the written length stays NWR
    MACL02(1);
    EXPECT_EQ(testsupport::read_file(dir / "RAW.BIN"), std::string(4096, 'x')) << "nothing written into it";
}

TEST_F(Dafiles, OpenFailuresAreReported) {
    start();
    EXPECT_EQ(open(1, "MISSING.DAF", "OLD"), "ERROR");
    EXPECT_LT(PCOM00.IERR, 0);
    PCOM00.IERR = 0;
    std::string n = "X.DAF", st = "NEW     ";
    int nws = 1;
    MAOP02(4, nws, 40, n, st);
    EXPECT_EQ(PCOM00.IERR, -202);
    PCOM00.IERR = 0;
    ASSERT_EQ(open(1, "Y.DAF", "NEW"), "EMPTY");
    EXPECT_EQ(open(1, "Z.DAF", "NEW"), "NEW");
    EXPECT_EQ(PCOM00.IERR, -208);
    PCOM00.IERR = 0;
    nws = 0;
    n = "Z.DAF";
    MAOP02(2, nws, 40, n, st);
    EXPECT_EQ(PCOM00.IERR, -206);
}

TEST_F(Dafiles, UnbufferedOpenNeitherReadsNorWritesAHeader) {
    start();
    ASSERT_EQ(open(1, "H.DAF", "NEW"), "EMPTY");
    MACL02(1);
    EXPECT_EQ(open(1, "H.DAF", "OLD", 40, -1024), "OLD");
    EXPECT_EQ(detail::pk(19, 19), 0);
    EXPECT_EQ(detail::pk(19, 14), -1024);
    EXPECT_EQ(NWSI02(1), -1024);
}

TEST_F(Dafiles, CloseOfASlotNotOpenIsAWarning) {
    start();
    MACL02(2);
    EXPECT_EQ(PCOM00.IERR, 209);
    PCOM00.IERR = 0;
    EXPECT_EQ(open(2, "W.DAF", "NEW"), "EMPTY");
}

}  // namespace
}  // namespace dafiles_test
