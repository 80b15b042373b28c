// Formatted (ZVF) and unformatted (ZVU) result files: what the writer puts in
// the file checked byte for byte against gfortran writing the same records,
// gfortran reading ours back, and our reader on gfortran's files.
#include "fortran.hpp"
#include "ifile_fixture.hpp"

namespace ifile_test {

namespace fio = plat::fio;

namespace {

// The text is padded to 70 columns and closed by two visible characters, so a line cut short or
// shifted anywhere in its 72 columns shows in the comparisons.
const std::string kLine1 = plat::pad("Semi-submersible, 6 degrees of freedom, water depth 320 m", 70) + "AB";
const std::string kLine2 = plat::pad("second line of text", 70) + "99";

/// A TEXT record of two lines as the caller holds it.
std::vector<float> text_record() {
    // Five values precede the text: the count of the whole record, two zeros, the number of lines
    // and the characters per line. The files hold the last four; the count is not written.
    std::vector<float> r(5, 0.0f);
    r[3] = 2.0f;
    r[4] = 72.0f;
    for (const std::string* l : {&kLine1, &kLine2}) {
        std::string t = *l;
        std::vector<std::int32_t> w(19);
        int n = 0, m = 0;
        dafiles::TXPK01(t, n, w, m, 1);
        for (int k = 0; k < m; ++k) r.push_back(ifile::detail::w2f(w[static_cast<std::size_t>(k)]));
    }
    // Set last, because the count includes the words packed above.
    r[0] = static_cast<float>(r.size());
    return r;
}

// The first value is the record's own count, 10, and the next two are its reference values 1 and
// 2, by which the direct-access copy is searched later. The same numbers stand in kFortranData and
// must be changed together.
const std::vector<float> kMotion{10.f, 1.f, 2.f, 0.5f, -1.25e-3f, 3.75e4f, 7.f, -8.5f, 9.125f, 1.0e-7f};
// The leading 7 is a count that GCOORD does not carry into the file: only the six values from 5 on
// are written.
const std::vector<float> kCoord{7.f, 5.f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f};

/// The records of the tests, written through the toolkit to the current output.
void write_records() {
    int ierr = 0;
    const std::array<int, 3> itab{3, 4, 0};
    // This becomes the definition record -4, 2, 3, 4: minus the number of values, the number of
    // reference values, then the two sizes.
    PTAB73("WFLUIDKN", itab, 2, ierr);
    std::vector<float> r = kMotion;
    int nwmax = 1028;
    PRES73("W1MOTION", 10, r, nwmax, ierr);
    ASSERT_EQ(ierr, 0);
    r = kCoord;
    // The six values fill one group of four and half of another; the unformatted file completes
    // the second with two zeros, and the buffer holds zeros beyond the seven values passed.
    r.resize(12, 0.0f);
    nwmax = 1025;
    PRES73("GCOORD", 7, r, nwmax, ierr);
    ASSERT_EQ(ierr, 0);
    r = text_record();
    nwmax = 1028;
    PRES73("TEXT", static_cast<int>(r.size()), r, nwmax, ierr);
    ASSERT_EQ(ierr, 0);
    // The first value of IEND shows in the status on reading: with 1 the tests below expect 7302.
    r = {1.f, 0.f, 0.f, 0.f};
    nwmax = 1028;
    PRES73("IEND", 4, r, nwmax, ierr);
    ASSERT_EQ(ierr, 0);
}

// Declarations come first and assignments after them, as Fortran demands, so a program that
// includes this text must make its own declarations before it. The lines sit between apostrophes
// and may not contain one. Being built from kLine1 and kLine2, the constant has to stay below
// them.
const std::string kFortranData = R"(
  character(len=72) :: l1, l2
  real :: v(10), c(7)
  l1 = ')" + kLine1 + R"('
  l2 = ')" + kLine2 + R"('
  v = [10., 1., 2., 0.5, -1.25e-3, 3.75e4, 7., -8.5, 9.125, 1.0e-7]
  c = [7., 5., 1.5, 2.5, 3.5, 4.5, 5.5]
)";

}  // namespace

TEST_F(Toolkit, FormattedFileAsGfortranWritesItAndReadsItBack) {
    ASSERT_EQ(fio::open({.unit = 21, .file = "ours.zvf", .status = "NEW"}), 0);
    int zero = 0, iu = 21, ierr = 0;
    DRES73(zero, "DEFAULT", iu, "FORMATTED", 0, ierr);
    ASSERT_EQ(ierr, 0);
    write_records();
    ASSERT_EQ(fio::close(21), 0);
    // The program writes the reference file and then checks ours, adding a different amount to BAD
    // for each kind of record: 1 definition, 10 motion, 100 coordinates, 1000 for each text line,
    // 10000 IEND. BAD 2100 thus means the coordinates and both text lines. The format 1P,E16.8
    // gives nine significant digits, enough to recover a 4-byte real exactly.
    const std::string prog = "program zvf\n  implicit none\n  character(len=8) :: nm\n  real :: x(4), y(6)\n  character(len=72) :: t\n  integer :: bad\n" +
                             kFortranData + R"(
  open(21, file='ref.zvf', status='replace', form='formatted')
  write(21,'(A8,1P,4E16.8)') 'WFLUIDKN', -4., 2., 3., 4.
  write(21,'(A8,1P,4E16.8)') 'W1MOTION', v(1:4)
  write(21,'(8X,1P,4E16.8)') v(5:10)
  write(21,'(A8,1P,4E16.8)') 'GCOORD  ', c(2:5)
  write(21,'(8X,1P,4E16.8)') c(6:7)
  write(21,'(A8,1P,4E16.8)') 'TEXT    ', 0., 0., 2., 72.
  write(21,'(A)') l1
  write(21,'(A)') l2
  write(21,'(A8,4(8X,F8.2))') 'IEND    ', 1., 0., 0., 0.
  close(21)
  bad = 0
  open(22, file='ours.zvf', status='old', form='formatted')
  read(22,'(A8,4E16.0)') nm, x
  if (nm /= 'WFLUIDKN' .or. any(x /= [-4., 2., 3., 4.])) bad = bad + 1
  read(22,'(A8,4E16.0)') nm, x
  read(22,'(8X,4E16.0)') y
  if (nm /= 'W1MOTION' .or. any(x /= v(1:4)) .or. any(y /= v(5:10))) bad = bad + 10
  read(22,'(A8,4E16.0)') nm, x
  read(22,'(8X,4E16.0)') y(1:2)
  if (nm /= 'GCOORD' .or. any(x /= c(2:5)) .or. any(y(1:2) /= c(6:7))) bad = bad + 100
  read(22,'(A8,4E16.0)') nm, x
  read(22,'(A72)') t
  if (t /= l1) bad = bad + 1000
  read(22,'(A72)') t
  if (t /= l2) bad = bad + 1000
  read(22,'(A8,4E16.0)') nm, x
  if (nm /= 'IEND' .or. any(x /= [1., 0., 0., 0.])) bad = bad + 10000
  print '(A,I6)', 'BAD', bad
end program
)";
    const std::string out = run_fortran(dir, prog);
    // run_fortran puts the marker at the very start of its result, and the search looks only
    // there. A missing gfortran therefore fails the test, with the compile log as message.
    ASSERT_EQ(out.rfind("<failed>", 0), std::string::npos) << out;
    // I6 sets the zero after five blanks, so no other total matches this text.
    EXPECT_NE(out.find("BAD     0"), std::string::npos) << out;
    // Possible only after the run, since the program creates ref.zvf.
    EXPECT_EQ(testsupport::read_file(dir / "ours.zvf"), testsupport::read_file(dir / "ref.zvf"));

    // Our reader on gfortran's file, record after record.
    CLOS73(0, ierr);
    ASSERT_EQ(fio::open({.unit = 23, .file = "ref.zvf", .status = "OLD"}), 0);
    int in = 23;
    zero = 0;
    DRES73(in, "FORMATTED", zero, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
    std::string name(8, ' ');
    std::vector<float> r(200);
    int nw = 0, nwmax = 200;
    GREC73(name, nw, r, nwmax, ierr);  // the definition is carried out on the way
    EXPECT_EQ(ierr, 7309);             // a predefined name without a data group
    EXPECT_EQ(name, "W1MOTION");
    ASSERT_EQ(nw, 10);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(r[static_cast<std::size_t>(k)], kMotion[static_cast<std::size_t>(k)]) << k;
    nwmax = 200;
    // The name passed in does not choose the record of a sequential file: it still holds W1MOTION,
    // and the next record, GCOORD, is returned in it.
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(name, "GCOORD  ");
    EXPECT_EQ(ierr, 7309);  // a predefined name without a data group
    // Seven values went in and nine come back: without a count in the file, the reader takes both
    // lines as four values each, blanks as zero, and puts the new count in front, 1 + 4 + 4.
    ASSERT_EQ(nw, 9);
    EXPECT_EQ(r[0], 9.0f);
    for (int k = 1; k < 7; ++k) EXPECT_EQ(r[static_cast<std::size_t>(k)], kCoord[static_cast<std::size_t>(k)]);
    EXPECT_EQ(r[7], 0.0f);
    nwmax = 200;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(name, "TEXT    ");
    const auto tr = text_record();
    ASSERT_EQ(nw, static_cast<int>(tr.size()));
    // Packed characters mean nothing as numbers, so the words are compared bit for bit.
    for (int k = 0; k < nw; ++k) EXPECT_EQ(ifile::detail::f2w(r[static_cast<std::size_t>(k)]), ifile::detail::f2w(tr[static_cast<std::size_t>(k)])) << k;
    nwmax = 200;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7302);
    EXPECT_EQ(name, "IEND    ");
}

TEST_F(Toolkit, UnformattedFileAsGfortranWritesItAndReadsItBack) {
    ASSERT_EQ(fio::open({.unit = 21, .file = "ours.zvu", .status = "NEW", .form = "UNFORMATTED"}), 0);
    int zero = 0, iu = 21, ierr = 0;
    DRES73(zero, "DEFAULT", iu, "UNFORMATTED", 0, ierr);
    ASSERT_EQ(ierr, 0);
    // The second value is the record size in reals. The record is written before all others, so a
    // reader knows the size before it meets a counted record.
    std::vector<float> rs{2.f, 1024.f, 0.f, 0.f};
    int nwmax = 1028;
    PRES73("IRECSIZE", 4, rs, nwmax, ierr);
    ASSERT_EQ(ierr, 0);
    write_records();
    ASSERT_EQ(fio::close(21), 0);
    // Continuations differ by kind: the rest of the counted W1MOTION is a bare record of six
    // reals, while GCOORD goes on with a blank name and four reals, the last two zero. In BAD, 1
    // stands for IRECSIZE and 2 for the definition, so 3 means both.
    const std::string prog = "program zvu\n  implicit none\n  character(len=8) :: nm\n  real :: x(4), y(6)\n  character(len=72) :: t\n  integer :: bad\n" +
                             kFortranData + R"(
  open(21, file='ref.zvu', status='replace', form='unformatted')
  write(21) 'IRECSIZE', 2., 1024., 0., 0.
  write(21) 'WFLUIDKN', -4., 2., 3., 4.
  write(21) 'W1MOTION', v(1:4)
  write(21) v(5:10)
  write(21) 'GCOORD  ', c(2:5)
  write(21) '        ', c(6:7), 0., 0.
  write(21) 'TEXT    ', 0., 0., 2., 72.
  write(21) l1
  write(21) l2
  write(21) 'IEND    ', 1., 0., 0., 0.
  close(21)
  bad = 0
  open(22, file='ours.zvu', status='old', form='unformatted')
  read(22) nm, x
  if (nm /= 'IRECSIZE' .or. any(x /= [2., 1024., 0., 0.])) bad = bad + 1
  read(22) nm, x
  if (nm /= 'WFLUIDKN' .or. any(x /= [-4., 2., 3., 4.])) bad = bad + 2
  read(22) nm, x
  read(22) y
  if (nm /= 'W1MOTION' .or. any(x /= v(1:4)) .or. any(y /= v(5:10))) bad = bad + 10
  read(22) nm, x
  read(22) nm, y(1:4)
  if (any(x /= c(2:5)) .or. any(y(1:2) /= c(6:7)) .or. nm /= ' ') bad = bad + 100
  read(22) nm, x
  read(22) t
  if (t /= l1) bad = bad + 1000
  read(22) t
  if (t /= l2) bad = bad + 1000
  read(22) nm, x
  if (nm /= 'IEND' .or. any(x /= [1., 0., 0., 0.])) bad = bad + 10000
  print '(A,I6)', 'BAD', bad
end program
)";
    const std::string out = run_fortran(dir, prog);
    ASSERT_EQ(out.rfind("<failed>", 0), std::string::npos) << out;
    EXPECT_NE(out.find("BAD     0"), std::string::npos) << out;
    // Equality here also covers the length markers that gfortran sets around every unformatted
    // record.
    EXPECT_EQ(testsupport::read_file(dir / "ours.zvu"), testsupport::read_file(dir / "ref.zvu"));

    // gfortran's file read through a scratch direct-access copy, by reference values.
    CLOS73(0, ierr);
    ASSERT_EQ(fio::open({.unit = 23, .file = "ref.zvu", .status = "OLD", .form = "UNFORMATTED"}), 0);
    std::string st = "SCRATCH";
    OPEN73(1, " ", " ", "ZVN", st);
    ASSERT_EQ(plat::trim(st), "EMPTY") << printed();
    int in = 23, md = 1;
    DRES73(in, "UNFORMATTED", md, "PERKAM", 0, ierr);
    ASSERT_EQ(ierr, 0);
    MRES73(0, ierr);
    // The copy runs until it meets IEND, so the end code and not 0 is the good result.
    EXPECT_EQ(ierr, 7302) << printed();
    // The file just filled now becomes the input, which the reads by reference value below need.
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    std::vector<float> r(200);
    int nw = 0;
    const std::array<int, 3> ref12{1, 2, 0};
    GRES73("W1MOTION", nw, ref12, 2, r, 200, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    ASSERT_EQ(nw, 10);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(r[static_cast<std::size_t>(k)], kMotion[static_cast<std::size_t>(k)]);
    // GCOORD is found by its first value after the count, 5.
    const std::array<int, 3> ref5{5, 0, 0};
    GRES73("GCOORD", nw, ref5, 1, r, 200, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    EXPECT_EQ(nw, 9);
    EXPECT_EQ(r[6], 5.5f);
    std::string title(40, ' ');
    std::vector<std::string> lines(3, std::string(80, ' '));
    int ntitl = 0, nlin = 0;
    const std::array<int, 3> first{1, 0, 0};
    GTXT73("TEXT", first, 0, title, ntitl, 3, lines, nlin, ierr);
    EXPECT_EQ(ierr, 0) << printed();
    ASSERT_EQ(nlin, 2);
    EXPECT_EQ(plat::trim(lines[0]), plat::trim(kLine1));
    EXPECT_EQ(plat::trim(lines[1]), plat::trim(kLine2));
    int nrec = 0, nref = 0;
    std::array<int, 3> ext{};
    GNRC73("W1MOTION", nrec, ext, nref, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nrec, 1);
    EXPECT_EQ(nref, 2);
    // The definition record declared WFLUIDKN with its sizes 3 x 4.
    GNRC73("WFLUIDKN", nrec, ext, nref, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ext[0], 0);
    int ind = 0, ir = 0, is = 0;
    DGIN73("WFLUIDKN", ind, nref, ir, is);
    // The index must be positive before it is used to look up the descriptor. The declared sizes
    // are checked there because GNRC73 reports extent 0 for a group that has no records.
    ASSERT_GT(ind, 0);
    EXPECT_EQ(detail::desc(ind).NWALL, 3);
    EXPECT_EQ(detail::desc(ind).NWALL2, 4);
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
}

}  // namespace ifile_test
