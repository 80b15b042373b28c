// The physical level: sector transfers and their bookkeeping, argument
// checks, exclusive scratch files, a full disk, and files written in the
// other byte order, told by their content.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "dafiles_fixture.hpp"
#include "frame/files.hpp"

namespace dafiles_test {
namespace {

/// A unit on the packet of MD-slot 3 (INDU 39) opened on NAME with ISTAT.
int open_unit(const std::string& name, int istat, int nws = 1024) {
    int mx = 0, st = istat;
    return ICAT00(39, nws, mx, 33, name, st, 2);
}

TEST_F(Dafiles, SectorTransfersKeepTheLengthWord) {
    start();
    ASSERT_EQ(open_unit("S.BIN", 1), 0);
    std::vector<std::int32_t> buf(1024, 5);
    EXPECT_EQ(IOUT00(39, 5, buf, 0, 39), 1024) << "a write takes whole sectors";
    EXPECT_EQ(ctl(39), 1024);
    (void)ICLO00(39);
    testsupport::write_file(dir / "L.BIN", std::string(1500 * 4, 'a'));
    ASSERT_EQ(open_unit("L.BIN", 2), 0);
    EXPECT_EQ(ctl(39), 1500);
    EXPECT_EQ(IINP00(39, 1024, buf, 1024, 39), 476);
    const std::string before = printed();
    EXPECT_EQ(IINP00(39, 1024, buf, 2048, 39), -3);
    EXPECT_EQ(printed(), before) << "end of data is silent";
    EXPECT_EQ(IINP00(39, 1024, buf, 100, 39), -1);
    EXPECT_NE(printed().find("     Transfer address not at start of sector :        100"), std::string::npos);
    EXPECT_EQ(IOUT00(-39, 1024, buf, 0, 39), 1024) << "a negative unit index reads through IOUT00";
    (void)ICLO00(39);
}

TEST_F(Dafiles, OpenArgumentsAreChecked) {
    start();
    int mx = 0, st = 4;
    EXPECT_EQ(ICAT00(39, 1024, mx, 33, "X", st, 2), -3);
    EXPECT_NE(printed().find("     Illegal ISTAT :         4"), std::string::npos);
    st = 2;
    EXPECT_EQ(ICAT00(39, 0, mx, 33, "X", st, 2), -2);
    EXPECT_EQ(ICAT00(0, 1024, mx, 33, "X", st, 2), -1);
    EXPECT_EQ(ICAT00(39, 1024, mx, 33, "X", st, 3), -4);
    EXPECT_EQ(DAOP00("NOT-THERE.DAF", 1), 0);
}

// The heading a refused call or transfer leaves on the print unit, record
// for record, with its leading and trailing blanks.
TEST_F(Dafiles, RefusalHeadingsAsTheyStand) {
    start();
    std::vector<std::int32_t> buf(1024, 5);
    struct Case {
        const char* what;
        std::function<int()> call;
        int status;
        const char* heading;
    };
    int mx = 0, st = 4;
    const Case cases[] = {
        {"illegal ISTAT", [&] { return ICAT00(39, 1024, mx, 33, "X", st, 2); }, -3,
         "  ** ERROR **, ICAT00 has detected an error "},
        {"read off a sector start", [&] { return open_unit("H.BIN", 1) == 0 ? IINP00(39, 1024, buf, 100, 39) : 99; }, -1,
         " ** ERROR ** : Error detected in IOUT00( module IINP00) "},
        {"write off a sector start", [&] { return IOUT00(39, 1024, buf, 100, 39); }, -1,
         " ** ERROR ** : Error detected in IOUT00 "},
    };
    for (const Case& c : cases) {
        const std::size_t from = printed().size();
        EXPECT_EQ(c.call(), c.status) << c.what;
        const std::string added = printed().substr(from);
        EXPECT_EQ(added.substr(0, added.find('\n')), c.heading) << c.what;
    }
    (void)ICLO00(39);
}

TEST_F(Dafiles, OldEmptyFileHasLengthWordMinusOne) {
    start();
    testsupport::write_file(dir / "EMPTY.BIN", "");
    int mx = 0, st = 2;
    ASSERT_EQ(ICAT00(39, 1024, mx, 33, "EMPTY.BIN", st, 2), 0);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(ctl(39), -1);
    EXPECT_EQ(mx, 2147483640);
    (void)ICLO00(39);
}

TEST_F(Dafiles, ScratchFilesAreCreatedExclusively) {
    start();
    std::string tmp(80, ' ');
    frame::TMPNAM(tmp);
    std::string expect(plat::trim(tmp));
    for (char& c : expect)
        if (c == '\\') c = '/';
    expect += "SCR0031";
    testsupport::write_file(expect, "somebody else's file");
    int mx = 0, st = 5;
    ASSERT_EQ(ICAT00(39, 1024, mx, 31, "", st, 2), 0);
    EXPECT_EQ(st, 5);
    std::vector<std::int32_t> buf(1024, 7);
    EXPECT_EQ(IOUT00(39, 1024, buf, 0, 39), 1024);
    (void)ICLO00(39);
    EXPECT_EQ(testsupport::read_file(expect), "somebody else's file") << "an existing file is never taken";
    fs::remove(expect);
}

/// Runs BODY in a child process whose files may not grow beyond LIMIT bytes;
/// the child's exit code.
template <class F> int with_file_limit(rlim_t limit, F body) {
    (void)plat::fio::flush(kLogUnit);
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        const int code = body();
        (void)plat::fio::flush(kLogUnit);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(Dafiles, AFullDiskGivesStatusMinusSeven) {
    start();
    // A long write goes straight to the file.
    int code = with_file_limit(64 * 1024, [this] {
        if (open(1, "FULL1.DAF", "NEW") != "EMPTY") return 1;
        std::vector<std::int32_t> w(100000, 1);
        int ip = 1025;
        MAWS02(1, ip, 100000, w);
        return PCOM00.IERR == -7 ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    // Short records through the pool: the disk fills when buffers are
    // written back, at the latest when the file is closed.
    code = with_file_limit(64 * 1024, [this] {
        if (open(1, "FULL2.DAF", "NEW") != "EMPTY") return 1;
        std::vector<std::int32_t> w(500, 2);
        int ip = 1025;
        for (int k = 0; k < 2000 && PCOM00.IERR >= 0; ++k) MAWS02(1, ip, 500, w);
        if (PCOM00.IERR >= 0) MACL02(0);
        return PCOM00.IERR == -7 ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_NE(printed().find("Error status from direct access CIO write:"), std::string::npos);
}

// ---- The other byte order ------------------------------------------------

std::int32_t be(std::int32_t v) { return detail::bswap(v); }

/// An MD-file as a machine of the other byte order writes it: integers and
/// reals with their bytes reversed, text in storage order.  Data: N reals
/// k + 0.5 from word 1025 on.
void write_foreign(const fs::path& p, int n) {
    const int mrc = 1024 + n;
    std::vector<std::int32_t> w = {be(2051), chars("PERK"), chars("AM  "), be(5), be(mrc), be(1), be(1), 0,
                                   be(2051), chars("IDEN"), chars("T   "), be(5), 0, 0, 0, 0};
    w.resize(static_cast<std::size_t>(mrc), 0);
    for (int k = 0; k < n; ++k) {
        const float x = static_cast<float>(k) + 0.5f;
        std::int32_t b;
        std::memcpy(&b, &x, 4);
        w[static_cast<std::size_t>(1024 + k)] = be(b);
    }
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size() * 4));
}

TEST_F(Dafiles, AFileOfTheOtherByteOrderIsToldByItsContent) {
    start();
    for (const char* name : {"HYDRO.ZVN", "hydro.dat"}) {
        SCOPED_TRACE(name);
        write_foreign(dir / name, 300);
        PCOM00.IPSWMD = 0;
        EXPECT_EQ(open(1, name, "OLD"), "OLD") << printed();
        PCOM00.IPSWMD = -1;
        EXPECT_EQ(SWFL00(0, 1), 2);
        EXPECT_LT(detail::pk(19, 15), 0) << "read only";
        EXPECT_EQ(detail::pk(19, 19), 1324);
        std::vector<float> r(300);
        int ip = 1025;
        MARD02(1, ip, 300, r);
        ASSERT_EQ(PCOM00.IERR, 0) << printed();
        for (int k = 0; k < 300; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k)], static_cast<float>(k) + 0.5f);
        // Writing is refused.
        ip = 1025;
        MAWT02(1, ip, 1, r);
        EXPECT_EQ(PCOM00.IERR, -219);
        PCOM00.IERR = 0;
        MACL02(1);
        EXPECT_EQ(PCOM00.IERR, 0);
    }
    const std::string out = printed();
    EXPECT_NE(out.find(" File is swapped, only read access is allowed."), std::string::npos);
    EXPECT_NE(out.find(" File is swapped (autodetect)"), std::string::npos);
    EXPECT_NE(out.find("Only Reading is allowed from existing file"), std::string::npos);
}

TEST_F(Dafiles, ANativeFileIsReadAsNative) {
    start();
    ASSERT_EQ(open(1, "N.ZVN", "NEW"), "EMPTY");
    std::vector<float> v{1.5f, -2.25f};
    int ip = 1025;
    MAWT02(1, ip, 2, v);
    MACL02(1);
    EXPECT_EQ(open(1, "N.ZVN", "READ"), "READ");
    EXPECT_EQ(SWFL00(0, 1), -2);
    std::vector<float> r(2);
    ip = 1025;
    MARD02(1, ip, 2, r);
    EXPECT_EQ(r, v);
}

TEST_F(Dafiles, TextRepairOfASwappedRecord) {
    // A TEXT record as read from a swapped file: words 1 to 5 numbers, then
    // two packed items whose characters came back reversed in each word.
    std::vector<std::int32_t> rec = {11, 1, 2, 3, 4};
    std::string t1 = "ABCDEFG", t2 = "xyz";
    std::vector<std::int32_t> item(4);
    int n = 0, m = 0;
    TXPK01(t1, n, item, m, 1);
    for (int k = 0; k < m; ++k) rec.push_back(k == 0 ? item[0] : detail::bswap(item[static_cast<std::size_t>(k)]));
    TXPK01(t2, n, item, m, 1);
    for (int k = 0; k < m; ++k) rec.push_back(k == 0 ? item[0] : detail::bswap(item[static_cast<std::size_t>(k)]));
    auto swapped = rec;
    RCSW00("TEXT", 2, rec, static_cast<int>(rec.size()));
    EXPECT_EQ(rec, swapped) << "file 2 is native: nothing changes";
    (void)SWFL00(2, 2);
    RCSW00("TEXT", 2, rec, static_cast<int>(rec.size()));
    std::string back(8, ' ');
    TXPK01(back, n, std::span<std::int32_t>(rec).subspan(5), m, 2);
    EXPECT_EQ(back, "ABCDEFG ");
    TXPK01(back, n, std::span<std::int32_t>(rec).subspan(8), m, 2);
    EXPECT_EQ(back, "xyz     ");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(rec[static_cast<std::size_t>(k)], swapped[static_cast<std::size_t>(k)]);
    // A damaged item reaching past the record stays within it.
    std::vector<std::int32_t> bad = {1, 2, 3, 4, 80 * 256 + 21, chars("ABCD")};
    RCSW00("TDNODE", 2, bad, 6);
    EXPECT_EQ(bad[5], detail::bswap(chars("ABCD")));
}

}  // namespace
}  // namespace dafiles_test
