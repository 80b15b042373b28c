// Core-resident MD-files, the element transfers' trace lines, the further
// transfer packets, the record routines of numbered units (checked against
// gfortran reading and writing the same records), and the page-fault retry
// on a page read past the CD-file's written extent.
#include <cstdlib>
#include <fstream>

#include "dafiles_fixture.hpp"

namespace dafiles_test {
namespace {

namespace fio = plat::fio;

std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

/// Compiles and runs a Fortran program in DIR; its output, or "<failed>...".
std::string run_fortran(const fs::path& dir, const std::string& source) {
    testsupport::write_file(dir / "prog.f90", source);
    const std::string d = dir.string();
    const std::string cc = "cd '" + d + "' && gfortran -O0 -o prog prog.f90 > compile.log 2>&1";
    if (std::system(cc.c_str()) != 0) return "<failed>" + testsupport::read_file(dir / "compile.log");
    const std::string run = "cd '" + d + "' && ./prog > prog.out 2>&1";
    if (std::system(run.c_str()) != 0) return "<failed>" + testsupport::read_file(dir / "prog.out");
    return testsupport::read_file(dir / "prog.out");
}

class Extras : public Dafiles {
protected:
    static constexpr int J = 38;  // MD-file 2
    int base = 0;

    /// Makes MD-file 2 a core-resident file of KMAX words with E words per
    /// element, its words kept in the top of the control array.
    void core_file(int kmax, int e, int core_base) {
        base = core_base;
        detail::pk(J, 13) = 1000 + e;
        detail::pk(J, 14) = 0;
        detail::pk(J, 15) = kmax;
        detail::pk(J, 17) = core_base;
        detail::pk(J, 19) = 0;
    }
    void TearDown() override {
        // The slot goes back to a reserved packet before the library closes.
        detail::pk(J, 15) = detail::pk(J, 19) = 0;
        detail::pk(J, 17) = detail::pk(J, 18) = J;
        detail::pk(J, 14) = 1;
        Dafiles::TearDown();
    }
};

TEST_F(Extras, CoreResidentFileKeepsItsWordsInTheControlArray) {
    start();
    core_file(120, 1, PCOM00.LENGT - 150);
    std::vector<std::int32_t> w{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    int ip = 5;
    MAWS02(2, ip, 10, w);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(ip, 15);
    EXPECT_EQ(detail::pk(J, 19), 14) << "MRC raised to the last word written";
    for (int k = 0; k < 10; ++k) EXPECT_EQ(ctl(base + 5 + k), w[static_cast<std::size_t>(k)]) << k;
    std::vector<std::int32_t> r(4);
    ip = 11;
    MARS02(2, ip, 4, r);
    ASSERT_EQ(PCOM00.IERR, 0);
    EXPECT_EQ(r, (std::vector<std::int32_t>{17, 18, 19, 20}));
    EXPECT_EQ(ip, 15);
    EXPECT_EQ(NWSI02(2), 1);
    // The last written word reads; one more is outside the written data.
    ip = 14;
    MARS02(2, ip, 1, r);
    EXPECT_EQ(PCOM00.IERR, 0);
    ip = 15;
    MARS02(2, ip, 1, r);
    EXPECT_EQ(PCOM00.IERR, -3);
    PCOM00.IERR = 0;
    // A write ending at KMAX is taken, one word more is outside the limit.
    std::vector<std::int32_t> one{7};
    ip = 120;
    MAWS02(2, ip, 1, one);
    EXPECT_EQ(PCOM00.IERR, 0);
    EXPECT_EQ(ctl(base + 120), 7);
    ip = 121;
    MAWS02(2, ip, 1, one);
    EXPECT_EQ(PCOM00.IERR, -4);
    EXPECT_EQ(ctl(base + 121), 0) << "nothing written past the limit";
}

TEST_F(Extras, CoreResidentElementsOfTwoWords) {
    start();
    core_file(100, 2, PCOM00.LENGT - 150);
    const std::vector<float> v{1.5f, -2.5f, 3.25f, 4.0f};
    int ip = 3;
    MAWT02(2, ip, 2, v);  // elements 3 and 4 = words 5 to 8
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    EXPECT_EQ(ip, 5);
    for (int k = 0; k < 4; ++k) {
        float f;
        std::memcpy(&f, &ctl(base + 5 + k), 4);
        EXPECT_EQ(f, v[static_cast<std::size_t>(k)]);
    }
    std::vector<float> back(4);
    ip = 3;
    MARD02(2, ip, 2, back);
    EXPECT_EQ(ip, 5);
    EXPECT_EQ(back, v);
    const std::vector<std::int32_t> iv{9, 8, 7, 6, 5, 4};
    ip = 10;
    MAWI02(2, ip, 3, iv);
    EXPECT_EQ(ip, 13);
    EXPECT_EQ(ctl(base + 19), 9);
    EXPECT_EQ(ctl(base + 24), 4);
}

TEST_F(Extras, CoreBaseOutsideTheControlArrayIsRefused) {
    start();
    core_file(100, 1, PCOM00.LENGT - 10);
    std::vector<std::int32_t> w(20, 3);
    int ip = 1;
    MAWS02(2, ip, 20, w);
    EXPECT_EQ(PCOM00.IERR, -8);
    EXPECT_NE(printed().find("     Error in file control information."), std::string::npos);
    EXPECT_EQ(ip, 1);
}

TEST_F(Extras, ElementTransferTraceLines) {
    start();
    core_file(100, 1, PCOM00.LENGT - 150);
    PCOM00.IPSWMD = 2;
    const std::vector<std::int32_t> iv{1, 2, 3};
    int ip = 1;
    MAWI02(2, ip, 3, iv);
    const std::vector<float> rv{1, 2};
    MAWT02(2, ip, 2, rv);
    std::vector<std::int32_t> r(5);
    ip = 1;
    MARS02(2, ip, 5, r);
    MAWS02(2, ip, 1, iv);
    ASSERT_EQ(PCOM00.IERR, 0);
    const std::string out = printed();
    // Column layouts: I4 / I12 / I10 for the element writers, I15 for the others.
    const std::string want_mawi = "\nENTERING MAWI02: IFILE=   2  IPT=           1  NW=         3\n"
                                  "LEAVING MAWI02 : IPT=           4 IPV=" +
                                  fio::format("(I12)", base + 4) + "\n";
    EXPECT_NE(out.find(want_mawi), std::string::npos) << out;
    EXPECT_NE(out.find("\nENTERING MAWT02: IFILE=   2  IPT=           4  NW=         2  MRC=\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\nENTERING MARS02 : IFILE=   2 IPT=              1 NW=       5\n"
                       "LEAVING MARS02 : IPT=              6\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("LEAVING MAWS02 : IPT=              7 IPV=" + fio::format("(I15)", base + 7)),
              std::string::npos)
        << out;
}

TEST_F(Extras, FurtherTransferPacketsComeFromTheTopSlots) {
    start();
    std::vector<int> got;
    for (int k = 0; k < 10; ++k) {
        const int t = IPKT02(19);
        ASSERT_EQ(t, PCOM00.LENGT - 19 * k) << k;
        got.push_back(t);
        for (int w : {1, 13, 14, 15, 16, 19}) EXPECT_EQ(detail::pk(t, w), detail::pk(19, w));
        EXPECT_EQ(detail::pk(t, 11), 0);
        EXPECT_EQ(ctl(19 - 1), t) << "linked first in the file's chain";
        EXPECT_EQ(ctl(t - 2), 19);
    }
    EXPECT_EQ(IPKT02(19), 0) << "the ten slots are taken";
    // The chain runs through the ten packets back to the file's packet.
    int n = 0;
    for (int b = ctl(19 - 1); b != 19 && n < 20; b = ctl(b - 1)) ++n;
    EXPECT_EQ(n, 10);
    for (int t : got) {
        detail::unlink(t);
        for (int w = 1; w <= kPack; ++w) detail::pk(t, w) = 0;
    }
}

TEST_F(Extras, SequentialRecordsAsGfortranReadsAndWritesThem) {
    start();
    ASSERT_EQ(fio::open({.unit = 45, .file = "SEQ.BIN", .status = "REPLACE", .form = "UNFORMATTED"}), 0);
    std::vector<std::int32_t> a{1, -2, 3}, b(1000), c{2147483647};
    for (int k = 0; k < 1000; ++k) b[static_cast<std::size_t>(k)] = k * k;
    EXPECT_EQ(ISQT00(45, 1, 3, a), 0);
    EXPECT_EQ(ISQT00(45, 1, 1000, b), 0);
    EXPECT_EQ(ISQT00(45, 1, 1, c), 0);
    // Back over the last record, read it, then the first after a rewind.
    EXPECT_EQ(IBSP00(45), 0);
    std::vector<std::int32_t> r(1000);
    EXPECT_EQ(ISQT00(45, 2, 1, r), 0);
    EXPECT_EQ(r[0], 2147483647);
    EXPECT_EQ(IREW00(45), 0);
    EXPECT_EQ(ISQT00(45, 2, 3, r), 0);
    EXPECT_EQ(r[1], -2);
    EXPECT_EQ(ISQT00(45, 2, 2, r), 0) << "a longer record is read in part";
    EXPECT_EQ(r[1], 1);
    EXPECT_EQ(ISQT00(45, 2, 1, r), 0);
    EXPECT_EQ(ISQT00(45, 2, 1, r), fio::IOS_END);
    EXPECT_EQ(ISQT00(45, 3, 1, r), -1);
    EXPECT_EQ(ISQT00(45, 1, 2000, r), -1) << "more words than the array holds";
    ASSERT_EQ(fio::close(45), 0);
    const std::string out = printed();
    EXPECT_NE(out.find("     Error reading on unit:   45  IOSTAT=    24"), std::string::npos) << out;
    EXPECT_NE(out.find("     Error writing on unit :    45  IOSTAT=    -1"), std::string::npos) << out;

    // gfortran reads our records, and writes its own for us to read.
    const std::string fr = run_fortran(dir, R"(program p
  integer :: a(3), b(1000), c(1), k, ok
  open(10, file='SEQ.BIN', form='unformatted', status='old')
  read(10) a
  read(10) b
  read(10) c
  ok = 1
  do k = 1, 1000
    if (b(k) /= (k-1)*(k-1)) ok = 0
  end do
  print '(3I6,I12,I3)', a, c(1), ok
  close(10)
  open(11, file='GF.BIN', form='unformatted', status='replace')
  write(11) (k*7, k=1,5)
  write(11) -99
  close(11)
end program
)");
    if (fr.rfind("<failed>", 0) == 0) GTEST_SKIP() << "gfortran: " << fr;
    EXPECT_EQ(fr, "     1    -2     3  2147483647  1\n");
    ASSERT_EQ(fio::open({.unit = 46, .file = "GF.BIN", .status = "OLD", .form = "UNFORMATTED"}), 0);
    EXPECT_EQ(ISQT00(46, 2, 5, r), 0);
    EXPECT_EQ(std::vector<std::int32_t>(r.begin(), r.begin() + 5), (std::vector<std::int32_t>{7, 14, 21, 28, 35}));
    EXPECT_EQ(ISQT00(46, 2, 1, r), 0);
    EXPECT_EQ(r[0], -99);
    EXPECT_EQ(fio::close(46), 0);
}

TEST_F(Extras, DirectRecordsAndFailedPositioning) {
    start();
    ASSERT_EQ(fio::open({.unit = 47, .file = "DIR.BIN", .status = "REPLACE", .access = "DIRECT", .recl = 16}), 0);
    std::vector<std::int32_t> w{1, 2, 3, 4}, v{5, 6, 7, 8}, r(4);
    EXPECT_EQ(IDRT00(47, 1, 3, 4, w), 0);
    EXPECT_EQ(IDRT00(47, 1, 1, 4, v), 0);
    EXPECT_EQ(IDRT00(47, 2, 3, 4, r), 0);
    EXPECT_EQ(r, w);
    EXPECT_EQ(IDRT00(47, 2, 0, 4, r), -1);
    // A direct-access unit cannot be backspaced; no unit has a negative number.
    EXPECT_NE(IBSP00(47), 0);
    EXPECT_NE(IREW00(-47), 0);
    ASSERT_EQ(fio::close(47), 0);
    const auto bytes = file_words(dir / "DIR.BIN");
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[11], 4);
    const std::string out = printed();
    EXPECT_NE(out.find("     Error rewinding unit:  -47"), std::string::npos) << out;
    EXPECT_NE(out.find("     Error backspaceing unit:   47"), std::string::npos) << out;
    EXPECT_NE(out.find(" ROUTINE CMSG00 CALLED:"), std::string::npos);
}

TEST_F(Extras, PageReadPastTheCdFileIsRetriedFiftyTimesThenAnError) {
    start();
    constexpr int IA = 11;
    const int pw = PCOM00.NWR - 3;
    std::vector<std::int32_t> w(static_cast<std::size_t>(3 * pw));
    for (std::size_t k = 0; k < w.size(); ++k) w[k] = static_cast<std::int32_t>(k + 1);
    int ip = 1;
    NCDW01(IA, ip, 3 * pw, w);
    ASSERT_EQ(PCOM00.IERR, 0) << printed();
    CLOS02();  // no page of the array is left in the pool
    // The directory slot of page 2 now names a sector far past the CD-file's data.
    const int slot = (IA - 1) * PCOM00.NWR + 1 + 3 + 2;
    const std::array<std::int32_t, 1> bogus{900 * PCOM00.NWR + 1};
    int sp = slot;
    ASSERT_EQ(IBWT02(PBUF00.w[3], 1, bogus, sp), 1);
    std::vector<std::int32_t> r(4);
    ip = 2 * pw + 10;
    NCDR01(IA, ip, 4, r);
    EXPECT_EQ(PCOM00.IERR, -1);
    const std::string out = printed();
    EXPECT_EQ(count(out, "*** WARNING FROM IWRB01 ***"), 50u);
    EXPECT_NE(out.find("     FLAG =     -20\n"), std::string::npos);
    EXPECT_NE(out.find("     FLAG =   -1000\n"), std::string::npos);
    EXPECT_EQ(out.find("     FLAG =   -1020\n"), std::string::npos);
    EXPECT_NE(out.find("     Error reading from CD-file. ISTUS=   -20"), std::string::npos) << out.substr(0, 3000);
    EXPECT_NE(out.find("*** ERROR RETURN FROM IWRB01 ***"), std::string::npos);
    // Pages with a sound directory still read.
    PCOM00.IERR = 0;
    ip = 5;
    NCDR01(IA, ip, 4, r);
    EXPECT_EQ(PCOM00.IERR, 0);
    EXPECT_EQ(r[0], 5);
}

}  // namespace
}  // namespace dafiles_test
