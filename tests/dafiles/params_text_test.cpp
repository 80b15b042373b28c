// Named parameters, identification texts, packed text, and the closing
// faults mended: a close under an error flag, a run that ends without a
// close, a buffer area that may only shrink.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "dafiles_fixture.hpp"

namespace dafiles_test {
namespace {

TEST_F(Dafiles, ParametersHaveTheirStartValues) {
    struct Case {
        const char* name;
        int value;
    };
    const Case cases[] = {{"NWR", 1024}, {"NSPI", 1}, {"LZERO", 1}, {"LASY", 0}, {"DIRTRA", 16000},
                          {"LENGT", 1000000}, {"NWORK", 20000}, {"NIWORK", 7500}, {"IW", kLogUnit}, {"NBYIN", 4}};
    for (const auto& c : cases) {
        int v = -99;
        IDHS00(c.name, v, 2);
        EXPECT_EQ(v, c.value) << c.name;
    }
}

// The library's reset brings back every word it keeps, not only its main
// areas: the start count, the option word, the swap flags, the text-record
// names, PCOM03 and the header work buffer.
TEST_F(Dafiles, ResetBringsBackEveryKeptWord) {
    ISTI00();
    ISTI00();
    IOPS00(5);
    (void)SWFL00(1, 3);
    RCSW00_names({"OTHER"});
    PCOM03.MEMV = 7;
    PMDF02.w[1] = 9;

    detail::reset_state();

    EXPECT_EQ(ISTG00(), 0u);
    EXPECT_EQ(IOPG00(), 0u);
    EXPECT_EQ(SWFL00(0, 3), -2);
    EXPECT_EQ(detail::DASTATE.text_records.front(), "TDNODE");
    EXPECT_EQ(PCOM03.MEMV, 0);
    EXPECT_EQ(PMDF02.w[1], 0);
}

TEST_F(Dafiles, ParameterMessagesAndRefusals) {
    int v = 2;
    IDHS00("LASY", v, 1);
    EXPECT_FALSE(PCOM01.LASY);
    v = 5;
    IDHS00("IPSWXX", v, 1);
    v = 7;
    IDHS00("NMDF", v, 1);
    EXPECT_EQ(PCOM00.IERR, 0);
    IDHS00("NWR", v, 3);
    v = 134217728;
    IDHS00("LENEXT", v, 1);
    v = 2000000;
    IDHS00("LENGT", v, 1);
    EXPECT_EQ(PCOM00.LENGT, 1000000) << "the array has room for 1000000 words only";
    v = 50000;
    IDHS00("LENGT", v, 1);
    EXPECT_EQ(PCOM00.LENGT, 50000);
    v = 0;
    IDHS00("BOGUS", v, 2);
    const std::string out = printed();
    const auto lines = testsupport::lines_of(out);
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("     Not allowed to change parameter: NMDF"));
    EXPECT_TRUE(has(" *** ERROR return from IDHS00 ***"));
    EXPECT_TRUE(has("     Option value not recognized :         3"));
    EXPECT_TRUE(has("     Extended buffer:   LENEXT =   134217728 Numbers    1.00 GB"));
    EXPECT_TRUE(has("     Buffer area:       LENGT  =       50000"));
    EXPECT_TRUE(has("     Parameter name not recognized :BOGUS"));
    EXPECT_EQ(out.find("IPSWXX"), std::string::npos);
}

TEST_F(Dafiles, VersionText) {
    std::string t(30, ' ');
    LBVT00(t);
    EXPECT_EQ(t.substr(0, 15), "PERKAM 8.4-02 /");
    EXPECT_EQ(t.substr(26, 3), "/DP");
    const std::string date = t.substr(15, 11);
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');
    for (char c : date.substr(3, 3)) EXPECT_TRUE(c >= 'A' && c <= 'Z');
}

struct PackCase {
    std::string text;
    int n, m;
};

TEST_F(Dafiles, PackedTextRoundTrips) {
    const PackCase cases[] = {{"", 0, 2}, {"ABCD    ", 8, 3}, {"abc", 3, 2}, {std::string(81, 'Q'), 80, 21},
                              {"ABCDE", 5, 3}};
    for (const auto& c : cases) {
        std::string t = c.text;
        std::vector<std::int32_t> w(21, -1);
        int n = 0, m = 0;
        TXPK01(t, n, w, m, 1);
        EXPECT_EQ(n, c.n) << c.text;
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(w[0], c.n * 256 + c.m);
        // The bytes of the text words spell the text, blank-padded.
        std::string spelled(reinterpret_cast<const char*>(&w[1]), static_cast<std::size_t>(4 * (m - 1)));
        std::string want = c.text.substr(0, 80);
        want.resize(static_cast<std::size_t>(4 * (m - 1)), ' ');
        EXPECT_EQ(spelled, want);
        std::string back(10, '?');
        int n2 = 0, m2 = 0;
        TXPK01(back, n2, w, m2, 2);
        EXPECT_EQ(m2, c.m);
        if (c.n == 0) {
            EXPECT_EQ(n2, 0);
            EXPECT_EQ(back, std::string(10, ' '));
        } else {
            std::string exp = want;
            exp.resize(10, ' ');
            EXPECT_EQ(back, exp);
        }
    }
    // Five characters claimed in one text word are refused.
    std::vector<std::int32_t> bad = {5 * 256 + 2, chars("ABCD")};
    std::string t(6, 'x');
    int n = 0, m = 0;
    TXPK01(t, n, bad, m, 2);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(t, "      ");
    // An item longer than the words given is refused, not read beyond them.
    std::vector<std::int32_t> cut = {40 * 256 + 11, chars("ABCD")};
    TXPK01(t, n, cut, m, 2);
    EXPECT_EQ(n, 0);
}

/// Open descriptors of this process.
int open_descriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(Dafiles, CloseUnderAnErrorFlagStillWritesEverything) {
    // MACL02 on all files and on the one file: changed buffers and header
    // written, the file closed and its slot free, the earlier error kept.
    start();
    for (const int which : {1, 0}) {
        SCOPED_TRACE(which);
        PCOM00.IERR = 0;
        const int fds = open_descriptors();
        ASSERT_EQ(open(1, "ERR.DAF", "NEW"), "EMPTY");
        std::vector<std::int32_t> w(3000);
        for (int k = 0; k < 3000; ++k) w[static_cast<std::size_t>(k)] = k * 3 + which;
        int ip = 1025;
        MAWS02(1, ip, 3000, w);
        PCOM00.IERR = -5;  // an error elsewhere in the library
        MACL02(which);
        EXPECT_EQ(PCOM00.IERR, -5) << "the earlier error is kept";
        EXPECT_EQ(detail::pk(19, 15), 0) << "the slot is free";
        // MACL02(0) closes the two CD-files of the library as well.
        EXPECT_EQ(open_descriptors(), fds - (which == 0 ? 2 : 0)) << "the file is closed";
        const auto disk = file_words(dir / "ERR.DAF");
        ASSERT_GE(disk.size(), 4024u);
        EXPECT_EQ(disk[4], 4024) << "written length in the header";
        for (int k = 0; k < 3000; ++k) ASSERT_EQ(disk[static_cast<std::size_t>(1024 + k)], k * 3 + which);
        if (which == 1) {
            PCOM00.IERR = 0;
            ASSERT_EQ(open(1, "ERR.DAF", "OLD"), "OLD");
            EXPECT_EQ(detail::pk(19, 19), 4024);
            MACL02(1);
        }
    }
}

TEST_F(Dafiles, ARunEndingWithoutACloseLeavesASoundFile) {
    // The run ends without MACL02, also while the library's error flag is
    // negative: the files are closed at exit all the same.
    start();
    (void)plat::fio::flush(kLogUnit);
    for (const int flag : {0, -5}) {
        SCOPED_TRACE(flag);
        const std::string name = "EXIT" + std::to_string(-flag) + ".DAF";
        const pid_t pid = fork();
        if (pid == 0) {
            if (open(1, name, "NEW") != "EMPTY") _exit(1);
            std::vector<std::int32_t> w(2000, 77 + flag);
            int ip = 1025;
            MAWS02(1, ip, 2000, w);
            PCOM00.IERR = flag;
            std::exit(0);  // no MACL02: the library closes its files at exit
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        ASSERT_EQ(open(1, name, "OLD"), "OLD");
        EXPECT_EQ(detail::pk(19, 19), 3024);
        std::vector<std::int32_t> r(2000);
        int ip = 1025;
        MARS02(1, ip, 2000, r);
        EXPECT_EQ(r, std::vector<std::int32_t>(2000, 77 + flag));
        MACL02(1);
    }
}

TEST_F(Dafiles, StartChecksItsArguments) {
    struct Case {
        int ncda, nmdf, code;
    };
    for (const Case c : {Case{201, 1, -2}, Case{30, 26, -3}, Case{9, 1, -2}}) {
        int nsf = 0, nwr = 0;
        std::vector<int> none, mnws(26, 1), mmdfu(26, 0), cdu{31, 32};
        if (c.ncda == 9) mmdfu[0] = 33;
        OPEN00(c.ncda, c.nmdf, nsf, nwr, none, mnws, cdu, mmdfu, none);
        EXPECT_EQ(PCOM00.IERR, c.code);
    }
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM OPEN00 ***"), std::string::npos);
    // Too small a control array for three buffers.
    int v = 3000;
    IDHS00("LENGT", v, 1);
    int nsf = 0, nwr = 0;
    std::vector<int> none, mnws{1}, mmdfu{33}, cdu{0, 0};
    OPEN00(10, 1, nsf, nwr, none, mnws, cdu, mmdfu, none);
    EXPECT_EQ(PCOM00.IERR, -1);
    EXPECT_NE(printed().find("     *** BUFFER AREA"), std::string::npos);
}

TEST_F(Dafiles, StartWithFilesOnUnits) {
    // Two MD-files opened at start on units as scratch files with headers.
    int nsf = 0, nwr = 0;
    std::vector<int> none, mnws{1, -1024}, mmdfu{41, 42}, cdu{31, 32};
    OPEN00(10, 2, nsf, nwr, none, mnws, cdu, mmdfu, none);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(detail::pk(19, 14), 1);
    EXPECT_EQ(detail::pk(38, 14), -1024);
    // The buffered one got a SCRATCH header and an account.
    std::vector<std::int32_t> h(6);
    int ip = 1;
    MARS02(1, ip, 6, h);
    EXPECT_EQ(h[0], 2051);
    EXPECT_EQ(h[1], chars("SCRA"));
    EXPECT_EQ(h[3], 6);
    EXPECT_EQ(h[5], 1001);
    int f = 1;
    EXPECT_EQ(IAMS03(f, 10), 1025);
    // The unbuffered one moves whole sectors.
    std::vector<std::int32_t> w(1024, 3);
    ip = 1;
    MAWS02(2, ip, 10, w);
    EXPECT_EQ(ip, 1025);
    ip = 11;
    MAWS02(2, ip, 10, w);
    EXPECT_EQ(PCOM00.IERR, -5);
}

TEST_F(Dafiles, SaveFilesAreOpenedAtStart) {
    PCOM00.IPSWSA = 0;
    int nsf = 2, nwr = 0;
    std::vector<int> mnwsr{100, 200}, mnws{1}, mmdfu{0}, cdu{31, 32}, msfu{-45, 46};
    OPEN00(30, 1, nsf, nwr, mnwsr, mnws, cdu, mmdfu, msfu);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    const int j1 = kPack * 2, j2 = kPack * 3;
    EXPECT_EQ(detail::pk(j1, 10), 0);
    EXPECT_EQ(detail::pk(j2, 10), -1);
    EXPECT_EQ(detail::pk(j1, 15), 2147483640);
    EXPECT_EQ(detail::pk(j2, 15), 1000000000);
    // The direct-access save file takes sectors of its record size.
    std::vector<std::int32_t> rec(100, 6);
    EXPECT_EQ(IOUT00(detail::pk(j1, 16), 100, rec, 0, detail::pk(j1, 16)), 100);
    const std::string out = printed();
    EXPECT_NE(out.find(" ON MAGNETIC TAPE"), std::string::npos);
    EXPECT_NE(out.find("     SAVE-FILE  1 OPENED ON UNIT  45"), std::string::npos);
    // A second start closes the save files of the first and opens them again.
    OPEN00(30, 1, nsf, nwr, mnwsr, mnws, cdu, mmdfu, msfu);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    // A record size beyond the integer work area is refused.
    nsf = 1;
    std::vector<int> big{4000}, one{-45};
    OPEN00(30, 1, nsf, nwr, big, mnws, cdu, mmdfu, one);
    EXPECT_EQ(PCOM00.IERR, -6);
}

}  // namespace
}  // namespace dafiles_test
