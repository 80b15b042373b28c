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

namespace dafiles_test {
namespace {

TEST_F(Dafiles, AnExtensionFileContinuesTheWordSpace) {
    start();
    ASSERT_EQ(open(2, "EXT.DAF", "NEW", -1), "EMPTY");
    MACL02(2);
    // A file whose header names its extension file, as another program
    // writes it: largest length 2048, extension "EXT.DAF".
    std::vector<std::int32_t> h = {2051, chars("PERK"), chars("AM  "), 5, 1024, 1, 1, 0,
                                   2051, chars("EXTE"), chars("ND  "), 8, 2048, 0, 0, 0,
                                   7 * 256 + 3, chars("EXT."), chars("DAF "),
                                   2051, chars("IDEN"), chars("T   "), 5, 0, 0, 0, 0};
    h.resize(1024, 0);
    testsupport::write_file(dir / "BASE.DAF", std::string(reinterpret_cast<const char*>(h.data()), h.size() * 4));
    // Without a declared extension packet the open is refused.
    EXPECT_EQ(open(1, "BASE.DAF", "OLD", -1), "ERROR");
    EXPECT_EQ(PCOM00.IERR, -7);
    PCOM00.IERR = 0;
    detail::pk(19, 9) = -38;  // the extension goes into slot 2
    std::string name = "BASE.DAF", st = "OLD     ";
    int nws = 1;
    MAOP02(1, nws, -1, name, st);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(plat::trim(st), "EXTEND");
    EXPECT_EQ(plat::trim(name), "EXT.DAF");
    EXPECT_EQ(detail::pk(19, 15), 2048);
    EXPECT_EQ(detail::pk(19, 9), 38);
    std::vector<std::int32_t> w = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int ip = 2045;
    MAWS02(1, ip, 10, w);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(ip, 2055);
    std::vector<std::int32_t> r(10);
    ip = 2045;
    MARS02(1, ip, 10, r);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(r, w);
    MACL02(1);
    EXPECT_EQ(PCOM00.IERR, 0);
    EXPECT_EQ(detail::pk(38, 15), 0) << "the extension closed with its file";
    const auto base = file_words(dir / "BASE.DAF");
    const auto ext = file_words(dir / "EXT.DAF");
    ASSERT_GE(base.size(), 2048u);
    ASSERT_GE(ext.size(), 1030u);
    EXPECT_EQ((std::vector<std::int32_t>(base.begin() + 2044, base.begin() + 2048)), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ((std::vector<std::int32_t>(ext.begin() + 1024, ext.begin() + 1030)),
              (std::vector<std::int32_t>{5, 6, 7, 8, 9, 10}));
}

}  // namespace
}  // namespace dafiles_test
