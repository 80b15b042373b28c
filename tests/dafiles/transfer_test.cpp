// Element transfers: pointers in elements of one or two words, the limits of
// written data and of the file, protected and closed files, and the element
// layout inquiries.
#include "dafiles_fixture.hpp"

namespace dafiles_test {
namespace {

TEST_F(Dafiles, TwoWordElementsMoveByElementPointers) {
    PCOM01.NIPRL = 2;  // new files of 64-bit reals
    start();
    ASSERT_EQ(open(1, "E2.DAF", "NEW"), "EMPTY");
    EXPECT_EQ(MDPR02(1), 2);
    EXPECT_EQ(detail::pk(19, 13), 1002);
    std::vector<float> v = {1, 2, 3, 4, 5, 6, 7, 8};
    int ip = 1;
    // Element 513 starts at word 1025.
    ip = 513;
    MAWT02(1, ip, 4, v);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(ip, 517);
    std::vector<std::int32_t> words(8);
    int wp = 1025;
    MARS02(1, wp, 8, words);
    for (int k = 0; k < 8; ++k) {
        float x;
        std::memcpy(&x, &words[static_cast<std::size_t>(k)], 4);
        EXPECT_EQ(x, v[static_cast<std::size_t>(k)]);
    }
    // Element 514, two elements: words 1027 to 1030.
    std::vector<float> r(4);
    ip = 514;
    MARD02(1, ip, 2, r);
    EXPECT_EQ(ip, 516);
    EXPECT_EQ(r, (std::vector<float>{3, 4, 5, 6}));
    int f = 1;
    EXPECT_EQ(IAMD03(f, 10), 513) << "a fresh account hands out element 513 (word 1025)";
}

TEST_F(Dafiles, LimitsOfReadsAndWrites) {
    start();
    ASSERT_EQ(open(1, "LIM.DAF", "NEW"), "EMPTY");
    std::vector<std::int32_t> w(10, 1);
    int ip = 1025;
    MAWS02(1, ip, 10, w);
    const int mrc = detail::pk(19, 19);
    ip = mrc;
    MARS02(1, ip, 1, w);
    EXPECT_EQ(PCOM00.IERR, 0) << "the last written word";
    ip = mrc;
    MARS02(1, ip, 2, w);
    EXPECT_EQ(PCOM00.IERR, -3);
    PCOM00.IERR = 0;
    ip = 1;
    MARS02(1, ip, 0, w);
    EXPECT_EQ(ip, 1);
    ip = 1;
    MAWS02(1, ip, -1, w);
    EXPECT_EQ(PCOM00.IERR, -2);
    PCOM00.IERR = 0;
    // An array shorter than the count is refused, never read beyond.
    ip = 1025;
    MAWS02(1, ip, 11, w);
    EXPECT_EQ(PCOM00.IERR, -2);
    PCOM00.IERR = 0;
    MACL02(1);
    // A closed file: -218 for words and reals, -4 for integers.
    std::vector<float> r(1);
    ip = 1025;
    MAWT02(1, ip, 1, r);
    EXPECT_EQ(PCOM00.IERR, -218);
    PCOM00.IERR = 0;
    ip = 1025;
    MAWI02(1, ip, 1, w);
    EXPECT_EQ(PCOM00.IERR, -4);
    PCOM00.IERR = 0;
    // A read-only file: -219 for words and reals, -4 for integers.
    ASSERT_EQ(open(1, "LIM.DAF", "READ"), "READ");
    ip = 1025;
    MAWS02(1, ip, 1, w);
    EXPECT_EQ(PCOM00.IERR, -219);
    PCOM00.IERR = 0;
    ip = 1025;
    MAWI02(1, ip, 1, w);
    EXPECT_EQ(PCOM00.IERR, -4);
    PCOM00.IERR = 0;
    // While the flag is negative nothing moves.
    PCOM00.IERR = -9;
    std::vector<std::int32_t> z(1, 55);
    ip = 1025;
    MARS02(1, ip, 1, z);
    EXPECT_EQ(z[0], 55);
    EXPECT_EQ(ip, 1025);
}

TEST_F(Dafiles, ElementsPerSector) {
    start();
    ASSERT_EQ(open(1, "A.DAF", "NEW"), "EMPTY");
    ASSERT_EQ(open(2, "B.DAF", "NEW", 40, 1024), "EMPTY");
    ASSERT_EQ(open(3, "C.DAF", "NEW", 40, -1024), "NEW");
    EXPECT_EQ(NWSI02(1), 1);
    EXPECT_EQ(NWSI02(2), 1024);
    EXPECT_EQ(NWSI02(3), -1024);
    MACL02(3);
    EXPECT_EQ(NWSI02(3), 0);
    EXPECT_EQ(MDIP02(1), 1);
    EXPECT_EQ(MDPR02(1), 1);
    EXPECT_EQ(NWSI02(9), 0);
    EXPECT_EQ(PCOM00.IERR, -1);
}

}  // namespace
}  // namespace dafiles_test
