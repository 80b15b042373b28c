// The ASCII time-series reader on files with and without the three-line
// head, short files, bad rows and refused parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/rasciin.hpp"
#include "dialogue_fixture.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"

namespace {

using namespace dialogue;
using dlgtest::DialogueRun;
using dlgtest::write_file;

// Rows i = 1..n of the values i*1, i*2, ..., i*ncol.
std::string rows(int n, int ncol) {
    // Even columns carry ".5", so row 2 of three columns is " 2 4.5 6". A column taken for its
    // neighbour then fails the comparison.
    std::string s;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= ncol; ++j) s += " " + std::to_string(i * j) + (j % 2 == 0 ? ".5" : "");
        s += "\n";
    }
    return s;
}
// What rows() wrote at row i, column j, as a float: value(2, 2) is 4.5. Change the two together,
// or the comparisons lose their meaning.
float value(int i, int j) { return static_cast<float>(i * j) + (j % 2 == 0 ? 0.5f : 0.0f); }

// run() passes a Call to RASCIIN and keeps the array and the file name as members, so a test can
// look at both afterwards. The results come back in the Call itself.
class Rasciin : public DialogueRun {
protected:
    // The defaults ask for 200 samples of three series from a headed file. ierr starts at 9, a
    // status no test expects, so a call that leaves it unset fails.
    struct Call {
        int iread = 1, iop = 1, nd1 = 500, nd2 = 10, nser = 3, nsamp = 200, nskip = 0;
        int ncol = 0, nrow = 0, ierr = 9;
        float samp = 0.0f;
    };
    void run(Call& c, const std::string& name = "series.dat", int unit = 17) {
        // At least 1 by 1, so that a test of nd1 = 0 or nd2 = 0 still has an array to hand over;
        // RASCIIN itself gets the unclamped sizes.
        arr.allocate(std::max(c.nd1, 1), std::max(c.nd2, 1));
        // The trailing blanks must not reach the messages: the expected texts have the line end
        // right after the name.
        file = name + "    ";
        RASCIIN(c.iread, c.iop, unit, file, c.nd1, c.nd2, c.nser, c.nsamp, c.nskip, arr.all(), c.ncol, c.nrow, c.samp, 1,
                0, 6, 20, c.ierr);
    }
    plat::Array2<float> arr;
    std::string file;
};

// The number that starts each of the first three lines counts and the words after it are ignored;
// the fourth line is text to be passed over before the rows.
const std::string kHead = "   3 NCOL\n 100  rows\n 0.5 time step\n Series of a test\n";

TEST_F(Rasciin, HeadedFileIsShortenedWithAWarning) {
    write_file(dir_ / "series.dat", kHead + rows(100, 3));
    Call c;
    run(c);
    // Status 1 is a warning: 200 samples were asked for, the file has 100, and nsamp comes back as
    // 100.
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(c.ncol, 3);
    EXPECT_EQ(c.nrow, 100);
    EXPECT_FLOAT_EQ(c.samp, 0.5f);
    EXPECT_EQ(c.nsamp, 100);
    for (int i : {1, 2, 57, 100})
        for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(arr(i, j), value(i, j)) << i << "," << j;
    EXPECT_EQ(listing(),
              "\n *** WARNING from routine RASCIIN\n\n"
              "      Parameter NROW   = 100\n"
              "      Parameter NSAMP  = 200 is changed to 100\n\n");
    plat::fio::Inquiry inq;
    EXPECT_EQ(plat::fio::inquire(17, inq), 0);
    EXPECT_FALSE(inq.opened);  // closed again
}

TEST_F(Rasciin, OneColumnOfAHeadedFile) {
    write_file(dir_ / "series.dat", kHead + rows(100, 3));
    Call c;
    // A negative nser picks a single column: -2 puts column 2 of the file into column 1 of arr and
    // leaves arr(1, 2) at zero.
    c.nser = -2;
    c.nsamp = 100;
    run(c);
    EXPECT_EQ(c.ierr, 0);
    for (int i = 1; i <= 100; ++i) EXPECT_FLOAT_EQ(arr(i, 1), value(i, 2));
    EXPECT_FLOAT_EQ(arr(1, 2), 0.0f);
    EXPECT_EQ(listing(), "");
}

TEST_F(Rasciin, ColumnBeyondTheFileIsRefused) {
    write_file(dir_ / "series.dat", kHead + rows(100, 3));
    Call c;
    // Column 5 fits nd2 = 10 but not the three columns of the file, so the refusal has to come
    // from the head that was read.
    c.nser = -5;
    c.nsamp = 10;
    run(c);
    EXPECT_EQ(c.ierr, -1);
}

TEST_F(Rasciin, ZeroTimeStepIsIllegal) {
    write_file(dir_ / "series.dat", "3\n100\n0\n" + rows(100, 3));
    Call c;
    run(c);
    EXPECT_EQ(c.ierr, -1);
    const std::string l = listing();
    const std::string head =
        "\n *** ERROR in routine RASCIIN\n\n *** ERROR in reading from file: series.dat\n"
        " *** ERROR. Illegal input\n\n       Time step         =     0.00\n\n\n     File format :\n";
    EXPECT_EQ(l.substr(0, head.size()), head);
    EXPECT_NE(l.find("     File format :\n\n       NCOL    Number of columns (series) at file\n"), std::string::npos);
    EXPECT_NE(l.find("           Arr(NROW,1) Arr(NROW,3)   .    .  Arr(NROW,NCOL)\n\n"), std::string::npos);
}

TEST_F(Rasciin, ScanThenReadWithoutHead) {
    write_file(dir_ / "plain.dat", "first comment\nsecond, comment\n" + rows(50, 4));
    Call c;
    // The scan fills nskip, ncol and nrow, which the second call takes as its input. Here nser = 0
    // is accepted, while iread = 1 refuses it.
    c.iread = -2;
    c.nser = 0;
    run(c, "plain.dat");
    EXPECT_EQ(c.ierr, 0);
    EXPECT_EQ(c.nskip, 2);
    EXPECT_EQ(c.ncol, 4);
    EXPECT_EQ(c.nrow, 50);
    Call d;
    d.iread = 2;
    d.nskip = c.nskip;
    d.nser = c.ncol;
    d.nsamp = c.nrow;
    run(d, "plain.dat");
    EXPECT_EQ(d.ierr, 0);
    EXPECT_EQ(d.nsamp, 50);
    for (int j = 1; j <= 4; ++j) EXPECT_FLOAT_EQ(arr(50, j), value(50, j));
    EXPECT_EQ(file.substr(0, 9), "plain.dat");
}

TEST_F(Rasciin, LocateTheFirstDataLine) {
    write_file(dir_ / "plain.dat", "comment\n\n1 2 3\n");
    Call c;
    c.iread = -1;
    c.nser = 3;
    run(c, "plain.dat");
    // The empty line counts as a line to skip, like the comment before it.
    EXPECT_EQ(c.nskip, 2);
    EXPECT_EQ(c.ncol, 3);
}

TEST_F(Rasciin, OneSeriesThatEndsEarly) {
    write_file(dir_ / "one.dat", "values\n1 2 3\n4 5\n6 7\n");
    Call c;
    c.iread = 2;
    c.nskip = 1;
    // A single series runs on across line ends, whatever the row lengths: 3 + 2 + 2 values give 7
    // of the 10 samples, and the rest of the column stays zero.
    c.nser = 1;
    c.nsamp = 10;
    run(c, "one.dat");
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(c.nsamp, 7);
    for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(arr(i, 1), static_cast<float>(i));
    for (int i = 8; i <= 10; ++i) EXPECT_FLOAT_EQ(arr(i, 1), 0.0f);
    EXPECT_EQ(listing(), "\n *** WARNING from routine RASCIIN\n\n"
                         "     Number of samples read without error=      7\n"
                         "     Last sample read =" + plat::fio::format("(G16.8)", 7.0f) + "\n"
                         "      Parameter NSAMP  =  10 is changed to   7\n\n");
}

TEST_F(Rasciin, BadRowEndsTheSeries) {
    write_file(dir_ / "bad.dat", rows(4, 2) + "1.0 oops\n" + rows(3, 2));
    Call c;
    c.iread = 2;
    c.nser = 2;
    c.nsamp = 7;
    run(c, "bad.dat");
    // The four rows before the bad line are kept and the three good ones after it are not read.
    // The number quoted from the previous line is 4 * 1 = 4.
    EXPECT_EQ(c.ierr, 1);
    EXPECT_EQ(c.nsamp, 4);
    EXPECT_EQ(listing(), "\n *** WARNING from routine RASCIIN\n\n *** ERROR in reading from file: bad.dat\n"
                         "     Not possible to decode line       5\n\n"
                         "     First number read from previous line=" + plat::fio::format("(G14.6)", 4.0f) + "\n\n");
}

TEST_F(Rasciin, OpenUnitStopsSilentlyBeforeAText) {
    write_file(dir_ / "open.dat", rows(3, 2) + "END OF DATA\nmore\n");
    ASSERT_EQ(plat::fio::open({.unit = 18, .file = "open.dat", .status = "OLD"}), 0);
    Call c;
    c.iread = 2;
    // With iop = 0 the test opens the unit itself, and the reader must leave it open.
    c.iop = 0;
    c.nser = 2;
    c.nsamp = 10;
    run(c, "open.dat", 18);
    EXPECT_EQ(c.ierr, 0);
    EXPECT_EQ(c.nsamp, 3);
    EXPECT_FLOAT_EQ(arr(3, 2), value(3, 2));
    std::string next;
    // The text line must still be the next record, so that a caller can go on reading from there.
    ASSERT_EQ(plat::fio::read_record(18, next), 0);
    EXPECT_EQ(next, "END OF DATA");
    (void)plat::fio::close(18);
    EXPECT_EQ(listing(), "");
}

TEST_F(Rasciin, TooManyValuesPerRow) {
    write_file(dir_ / "wide.dat", rows(2, 101));
    Call c;
    c.iread = 2;
    c.nser = 101;
    // Wide enough for 101 series, so the refusal comes from the limit of 100 values per row and
    // not from ND2.
    c.nd2 = 101;
    c.nsamp = 2;
    run(c, "wide.dat");
    EXPECT_EQ(c.ierr, -1);
    EXPECT_EQ(listing(), "\n *** ERROR in routine RASCIIN\n\n      Parameter NCMAX  = 100\n"
                         "      Parameter NSREAD = 101 NOT allowed\n\n");
}

TEST_F(Rasciin, RefusedParameters) {
    struct Case {
        int iread, nser, nsamp, nd1, nd2;
        std::string lines;
    };
    const Case cases[] = {
        {1, 0, 10, 500, 10, "      Parameter NSER   =   0 NOT allowed\n\n"},
        {1, 3, 10, 0, 10, "      Parameter ND1    =   0 NOT allowed\n\n"},
        {1, 3, 600, 500, 10, "      Parameter ND1    = 500\n      Parameter NSAMP  = 600 NOT allowed\n\n"},
        {1, 3, 10, 500, 0, "      Parameter ND2    =   0 NOT allowed\n\n"},
        {1, -12, 10, 500, 10, "      Parameter ND2    =  10\n      Parameter NSER   = -12 NOT allowed\n\n"},
        {2, 3, 0, 500, 10, "      Parameter NSAMP  =   0 NOT allowed\n\n"},
    };
    for (const Case& k : cases) {
        Call c;
        c.iread = k.iread;
        c.nser = k.nser;
        c.nsamp = k.nsamp;
        c.nd1 = k.nd1;
        c.nd2 = k.nd2;
        // This file does not exist, yet the listing names just the parameter: the parameters are
        // checked before the file is opened.
        run(c, "absent.dat");
        EXPECT_EQ(c.ierr, -1);
        // The whole listing is compared in every pass, which relies on listing() returning just
        // the text written since the last call.
        EXPECT_EQ(listing(), "\n *** ERROR in routine RASCIIN\n\n" + k.lines);
    }
}

TEST_F(Rasciin, MissingFileAndScanOfAnOpenUnit) {
    Call c;
    run(c, "absent.dat");
    EXPECT_EQ(c.ierr, -1);
    EXPECT_EQ(listing(), "\n *** ERROR in routine RASCIIN\n\n *** ERROR ** CANNOT OPEN FILE absent.dat\n");
    Call d;
    d.iread = -2;
    // A scan needs the reader to open the file itself. The combination is refused before the
    // missing file is noticed, so no open error is listed.
    d.iop = 0;
    run(d, "absent.dat");
    EXPECT_EQ(d.ierr, -1);
    EXPECT_EQ(listing(), " *** ERROR. IOP =  0 => IREAD must be > 0\n");
}

}  // namespace
