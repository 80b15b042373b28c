// CD-arrays page by page against a plain copy, CD-array stack areas, and
// file areas handed out and given back with merging of free neighbours.
#include <random>

#include "dafiles_fixture.hpp"

namespace dafiles_test {
namespace {

TEST_F(Dafiles, CdArrayPagesAreMadeInOrder) {
    start();
    std::vector<std::int32_t> one{42};
    int ip = 5000;
    NCDW01(5, ip, 1, one);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(ip, 5001);
    EXPECT_EQ(ICDR00(5, 5000), 42);
    EXPECT_EQ(ICDR00(5, 1), 0);
    // Pages 0 to 4 in the directory slots 1 to 5, linked to their neighbours.
    const int master_first = (5 - 1) * 1024 + 1;
    std::vector<std::int32_t> slots(6);
    int mp = master_first + 3;
    ASSERT_EQ(IBRD02(PBUF00.w[3], 6, slots, mp), 6);
    for (int k = 0; k < 5; ++k) EXPECT_GT(slots[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_EQ(slots[5], 0);
    for (int k = 0; k < 5; ++k) {
        std::vector<std::int32_t> head(3);
        int a = slots[static_cast<std::size_t>(k)];
        ASSERT_EQ(IBRD02(PBUF00.w[4], 3, head, a), 3);
        EXPECT_EQ(head[0], 1 + 1021 * k);
        EXPECT_EQ(head[1], k == 0 ? 0 : slots[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(head[2], k == 4 ? 0 : slots[static_cast<std::size_t>(k + 1)]);
    }
    EXPECT_EQ(ICDR00(5, 5001), 0);
    EXPECT_EQ(PCOM00.IERR, -3);
}

TEST_F(Dafiles, CdArraysAgreeWithAPlainCopy) {
    int v = 20000;
    IDHS00("LENGT", v, 1);
    start(30, 1, 256);
    std::mt19937 rng(11);
    std::vector<std::vector<std::int32_t>> model(31);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 3000; ++step) {
        const int a = pick(1, 9);  // CD-array 10 is the library's own
        auto& m = model[static_cast<std::size_t>(a)];
        if (pick(0, 1) == 0 || m.empty()) {
            const int ip0 = pick(1, static_cast<int>(m.size()) + 600);
            const int n = pick(1, 700);
            std::vector<std::int32_t> w(static_cast<std::size_t>(n));
            for (auto& x : w) x = static_cast<std::int32_t>(rng());
            int ip = ip0;
            NCDW01(a, ip, n, w);
            ASSERT_EQ(PCOM00.IERR, 0) << printed();
            ASSERT_EQ(ip, ip0 + n);
            if (m.size() < static_cast<std::size_t>(ip0 + n)) m.resize(static_cast<std::size_t>(ip0 + n), 0);
            std::copy(w.begin(), w.end(), m.begin() + ip0);
        } else {
            const int top = static_cast<int>(m.size()) - 1;
            const int ip0 = pick(1, top);
            const int n = pick(1, top - ip0 + 1);
            std::vector<std::int32_t> r(static_cast<std::size_t>(n));
            int ip = ip0;
            NCDR01(a, ip, n, r);
            ASSERT_EQ(PCOM00.IERR, 0) << printed();
            for (int k = 0; k < n; ++k) {
                const std::int32_t want = m[static_cast<std::size_t>(ip0 + k)];
                const std::int32_t got = r[static_cast<std::size_t>(k)];
                // Words never written read as whatever a new page held.
                if (want != 0) {
                    ASSERT_EQ(got, want) << "array " << a << " word " << ip0 + k;
                }
            }
        }
    }
}

TEST_F(Dafiles, ConstantFillOfACdArray) {
    start();
    int ip = 1;
    CDAC01(7, ip, 700, 9);
    EXPECT_EQ(ip, 701);
    std::vector<std::int32_t> r(700);
    ip = 1;
    NCDR01(7, ip, 700, r);
    EXPECT_EQ(r, std::vector<std::int32_t>(700, 9));
}

TEST_F(Dafiles, AllocationAccountsAreLaidOut) {
    // Two MD-files with units, ten CD-arrays, NWR 1024.
    int nsf = 0, nwr = 0;
    std::vector<int> none, mnws{1, 1}, mmdfu{41, 42}, cdu{31, 32};
    OPEN00(10, 2, nsf, nwr, none, mnws, cdu, mmdfu, none);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(ICDR00(10, 10), 31);
    EXPECT_EQ(ICDR00(10, 10 * 1 + 8), 1022);
    EXPECT_EQ(ICDR00(10, 10 * 2 + 8), 2043);
    EXPECT_EQ(ICDR00(10, 40), 3064);
    EXPECT_EQ(ICDR00(10, 10 * 1 + 5), 1025);  // IPL1
    EXPECT_EQ(ICDR00(10, 10 * 1 + 6), 2147483641);
}

TEST_F(Dafiles, CdArrayAreasAreAStack) {
    start();
    EXPECT_EQ(IACD03(5, 0), 1);
    EXPECT_EQ(IACD03(5, 300), 1);
    EXPECT_EQ(IACD03(5, 100), 301);
    RECD03(5, 1, 300);
    EXPECT_EQ(IACD03(5, 0), 401);
    RECD03(5, 301, 100);
    EXPECT_EQ(IACD03(5, 0), 301);
    RECD03(5, 1, 300);
    EXPECT_EQ(IACD03(5, 0), 1);
    (void)IACD03(5, 400);
    RECD03(5, 301, 200);
    EXPECT_EQ(PCOM00.IERR, -3);
    EXPECT_NE(printed().find("     FIRST FREE ELEMENT IN CD-ARRAY:   401"), std::string::npos);
    PCOM00.IERR = 0;
    (void)IACD03(0, 10);
    EXPECT_EQ(PCOM00.IERR, -2);
}

/// The account words IPSL1, IPSL2, IPL1 of file 1.
std::array<int, 3> account() { return {ICDR00(10, 13), ICDR00(10, 14), ICDR00(10, 15)}; }

TEST_F(Dafiles, FileAreasAreGivenBackAndMerged) {
    start();
    ASSERT_EQ(open(1, "A.DAF", "NEW"), "EMPTY");
    int f = 1;
    EXPECT_EQ(IAMS03(f, 100), 1025);
    EXPECT_EQ(account()[2], 1125);
    REMS03(1, 1025, 100);
    EXPECT_EQ(account(), (std::array<int, 3>{0, 0, 1025}));
    // Three areas; the middle one given back becomes the highest free area,
    // the first joins it, the third brings the high-water mark down.
    EXPECT_EQ(IAMS03(f, 100), 1025);
    EXPECT_EQ(IAMS03(f, 100), 1125);
    EXPECT_EQ(IAMS03(f, 100), 1225);
    REMS03(1, 1125, 100);
    EXPECT_EQ(account(), (std::array<int, 3>{1125, 1225, 1325}));
    REMS03(1, 1025, 100);
    EXPECT_EQ(account(), (std::array<int, 3>{1025, 1225, 1325}));
    REMS03(1, 1225, 100);
    EXPECT_EQ(account(), (std::array<int, 3>{0, 0, 1025}));
    // Given back twice: a warning.
    EXPECT_EQ(IAMS03(f, 50), 1025);
    REMS03(1, 1025, 50);
    PCOM00.IPSWAL = 0;
    REMS03(1, 1025, 50);
    EXPECT_EQ(PCOM00.IERR, 1);
    EXPECT_NE(printed().find("     Attempt to release area that was not allocated."), std::string::npos);
}

TEST_F(Dafiles, FreeListAreasAreReusedFirstFit) {
    start();
    ASSERT_EQ(open(1, "F.DAF", "NEW"), "EMPTY");
    int f = 1;
    std::vector<int> at;
    for (int k = 0; k < 6; ++k) at.push_back(IAMS03(f, 100));
    // Give back areas 1 and 3 (listed) and 5 (the highest free area).
    REMS03(1, at[1], 100);
    REMS03(1, at[3], 100);
    REMS03(1, at[4], 100);  // joins area 3 into the highest free area
    EXPECT_EQ(account()[0], at[3]);
    EXPECT_EQ(account()[1], at[5]);
    // 150 words fit the highest free area (200 words) from its start.
    EXPECT_EQ(IAMS03(f, 150), at[3]);
    // 60 words do not fit the 50 words left of it; the list is searched and
    // the first listed area that holds them is cut from its start.
    EXPECT_EQ(IAMS03(f, 60), at[1]);
    EXPECT_EQ(PCOM00.IERR, 0);
}

TEST_F(Dafiles, SectorSizedFilesAllocateWholeSectors) {
    start();
    ASSERT_EQ(open(1, "S.DAF", "NEW", 40, 1024), "EMPTY");
    int f = 1;
    EXPECT_EQ(IAMS03(f, 100), 1025);
    EXPECT_EQ(account()[2], 2049);
    REMS03(1, 1030, 10);
    EXPECT_EQ(PCOM00.IERR, -2);
}

TEST_F(Dafiles, AllocationSpillsToALaterFileOrWarns) {
    start();
    ASSERT_EQ(open(2, "S2.DAF", "NEW"), "EMPTY");
    ASSERT_EQ(open(3, "S3.DAF", "NEW"), "EMPTY");
    // File 2 nearly full: its high-water mark above 80 % of its limit.
    std::array<std::int32_t, 1> w{0};
    int ip = 10 * 2 + 5;
    w[0] = 2000000000;
    NCDW01(10, ip, 1, w);
    int f = -2;
    const int p = IAMS03(f, 100);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(p, 1025);
    MACL02(3);
    PCOM00.IERR = 0;
    f = -2;
    const int q = IAMS03(f, 100);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(q, 2000000000);
    EXPECT_EQ(PCOM00.IERR, 3);
    EXPECT_NE(printed().find("     Remaining space in MD-file   -2 is small."), std::string::npos);
}

TEST_F(Dafiles, FailedAllocationIsSilentUnderANegativeSwitch) {
    start();
    int f = 1;  // slot 1 not open: no room to give
    EXPECT_EQ(IAMS03(f, 10), 0);
    EXPECT_EQ(PCOM00.IERR, -3);
    EXPECT_EQ(printed().find("IAMS03"), std::string::npos);
}

TEST_F(Dafiles, FillWritesARunOfIntegers) {
    start();
    ASSERT_EQ(open(1, "C.DAF", "NEW"), "EMPTY");
    int ip = 1025;
    MDCI02(1, ip, 5000, -3);
    EXPECT_EQ(ip, 6025);
    std::vector<std::int32_t> r(5000);
    ip = 1025;
    MARI02(1, ip, 5000, r);
    EXPECT_EQ(r, std::vector<std::int32_t>(5000, -3));
    ip = 1;
    MDCI02(1, ip, 0, 7);
    EXPECT_EQ(ip, 1);
}

TEST_F(Dafiles, ReadOnlyOpenRefusesAllocation) {
    start();
    ASSERT_EQ(open(1, "RO.DAF", "NEW"), "EMPTY");
    int f = 1;
    (void)IAMS03(f, 10);
    MACL02(1);
    EXPECT_EQ(open(1, "RO.DAF", "READ"), "READ");
    EXPECT_EQ(ICDR00(10, 11), 3);
    f = 1;
    EXPECT_EQ(IAMS03(f, 10), 0);
    EXPECT_EQ(PCOM00.IERR, -319);
}

}  // namespace
}  // namespace dafiles_test

namespace dafiles_test {
namespace {

TEST_F(Dafiles, AnOldFileWithAWorkingAccountGetsItsOwnAreas) {
    start();
    // A file made as UNKNOWN keeps a working account (status 1) in its header.
    ASSERT_EQ(open(1, "W.DAF", "UNKNOWN"), "EMPTY");
    int f = 1;
    ASSERT_EQ(IAMS03(f, 3000), 1025);
    std::vector<std::int32_t> w(3000, 8);
    int ip = 1025;
    MAWS02(1, ip, 3000, w);
    MACL02(1);
    // Another file uses the slot and leaves a fresh account behind.
    ASSERT_EQ(open(1, "OTHER.DAF", "NEW"), "EMPTY");
    MACL02(1);
    ASSERT_EQ(open(1, "W.DAF", "OLD"), "OLD");
    f = 1;
    const int p = IAMS03(f, 10);
    EXPECT_TRUE(p == 0 || p >= 4025 || p + 10 <= 1025) << "area " << p << " would overwrite the file's data";
}

}  // namespace
}  // namespace dafiles_test
