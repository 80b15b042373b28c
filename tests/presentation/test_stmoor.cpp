// The system file writer read back by SYSTEM READ: every line,
// characteristic, segment and buoy of the example system and of a small
// system with all three initialisation modes, a table characteristic, a
// stress-strain segment and a buoy comes back into the same data areas; the
// thrusters likewise; an older file is kept as ".bak" and the new file holds
// one "END", at its end.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "frame/pgexit.hpp"
#include "presentation/stmoor.hpp"
#include "tests/support/gfortran_oracle.hpp"
#include "tests/support/limited_child.hpp"
#include "presentation_fixture.hpp"
#include "model/moorsys.hpp"
#include "model/thrdat.hpp"
#include "system/rmoor.hpp"
#include "system/rthrus.hpp"
#include "system/sysinp.hpp"

namespace test_stmoor {

namespace {

using namespace ptest;

// The tolerance is relative above 1 and absolute below it: an expected 1000 admits a difference of
// 0.2, an expected 0.01 admits 0.0002. The expected value goes second because it sets the scale.
// Some slack is needed since the file holds decimal text with a few digits, not the stored floats,
// and a NaN on either side fails.
bool close_to(float a, float b) { return std::fabs(a - b) <= 2.0e-4f * std::max(1.0f, std::fabs(b)); }

class Stmoor : public PresentationRun {
protected:
    // RMOOR hands the vessel position and the description back through its arguments and not
    // through the model areas, so they are kept here beside MOORSYS. The four numbers are then
    // passed on to STMOOR; the text is not, because the writer takes it from an answer.
    struct Vessel {
        float x1 = 0, x2 = 0, x3 = 0, head = 0;
        std::string text;
    };
    Vessel read_system(const std::string& text) {
        open_text(text);
        Vessel v;
        // The description is a blank-filled field of LTXT characters before the call, which is why
        // the round trip trims it before comparing.
        v.text = std::string(sysdef::LTXT, ' ');
        // 99 is not the success status, so RMOOR has to store 0 itself for the expectation below
        // to hold.
        int ierr = 99;
        sysdef::RMOOR(10, 6, v.x1, v.x2, v.x3, v.head, v.text, ierr);
        // A failed read is reported here with the listing but does not stop the function, so the
        // caller still gets a Vessel.
        EXPECT_EQ(ierr, 0) << listing();
        (void)plat::fio::close(10);
        return v;
    }
    /// Writes the system held, then reads the file back into fresh areas.
    void round_trip(const std::string& source_text) {
        const Vessel v = read_system(source_text);
        // These are copies, not references. They must be taken before model::reset(), since the
        // second read fills the same global areas again.
        const model::MoorsysArea before = model::MOORSYS;
        const model::MoordimArea dim = model::MOORDIM;
        // The two lines answer the writer's questions in order: the file name, then the
        // description that is expected back as w.text.
        input("new_moor.dvk\nround trip\n");
        ASSERT_EQ(presentation::STMOOR(v.x1, v.x2, v.x3, v.head, kUnits, true), 0) << listing();
        const std::string file = read_file(dir_ / "new_moor.dvk");
        // Without this reset, a value that the writer left out would still be in memory from the
        // first read and would compare equal.
        model::reset();
        const Vessel w = read_system(file);
        EXPECT_TRUE(close_to(w.x1, v.x1) && close_to(w.x2, v.x2) && close_to(w.x3, v.x3) && close_to(w.head, v.head));
        EXPECT_EQ(plat::trim(w.text), "round trip");
        auto& a = model::MOORSYS;
        EXPECT_EQ(model::MOORDIM.word, dim.word);
        // The loops run to the capacity of the areas (MXLIN, MXCHA, MXSEG, MXBUOY), not to the
        // number in use, so a value read back into the wrong slot is found as well.
        for (int k = 1; k <= model::MXLIN; ++k) EXPECT_EQ(a.iline(k), before.iline(k));
        for (int il = 1; il <= model::MXLIN; ++il) {
            // The index order differs between the areas: lines and characteristics take the item
            // first and the column second, segments and buoys take the column first.
            for (int c = 1; c <= model::NLINTI; ++c) EXPECT_EQ(a.linint(il, c), before.linint(il, c)) << il << ' ' << c;
            for (int c = 1; c <= model::NLINRE; ++c)
                EXPECT_TRUE(close_to(a.linrea(il, c), before.linrea(il, c)))
                    << "line " << il << " real " << c << ": " << a.linrea(il, c) << " vs " << before.linrea(il, c);
        }
        for (int ic = 1; ic <= model::MXCHA; ++ic) {
            for (int c = 1; c <= model::NCHATI; ++c) EXPECT_EQ(a.chaint(ic, c), before.chaint(ic, c)) << ic << ' ' << c;
            for (int c = 1; c <= model::NCHARE; ++c)
                EXPECT_TRUE(close_to(a.charea(ic, c), before.charea(ic, c))) << "characteristic " << ic << ' ' << c;
        }
        for (int s = 1; s <= model::MXSEG; ++s) {
            for (int c = 1; c <= model::NSEGTI; ++c) EXPECT_EQ(a.segint(c, s), before.segint(c, s)) << s << ' ' << c;
            for (int c = 1; c <= model::NSEGRE; ++c)
                EXPECT_TRUE(close_to(a.segrea(c, s), before.segrea(c, s)))
                    << "segment " << s << " real " << c << ": " << a.segrea(c, s) << " vs " << before.segrea(c, s);
        }
        for (int b = 1; b <= model::MXBUOY; ++b) {
            for (int c = 1; c <= model::NBUOTI; ++c) EXPECT_EQ(a.buoint(c, b), before.buoint(c, b));
            for (int c = 1; c <= model::NBUORE; ++c) EXPECT_TRUE(close_to(a.buorea(c, b), before.buorea(c, b))) << b;
        }
        // Pointers to members let one loop compare seven arrays of the same shape. They are
        // indexed by point, level and line, so a table sits with the line that holds it and not
        // with its characteristic number.
        for (auto t : {&model::MoorsysArea::xllc, &model::MoorsysArea::tenslc, &model::MoorsysArea::txlc,
                       &model::MoorsysArea::tylc, &model::MoorsysArea::tzlc, &model::MoorsysArea::susplc,
                       &model::MoorsysArea::tenalc}) {
            const auto& x = a.*t;
            const auto& y = before.*t;
            for (int il = 1; il <= model::MXLIN; ++il)
                for (int v2 = 1; v2 <= model::MXLEV; ++v2)
                    for (int p = 1; p <= model::MXPOCH; ++p)
                        EXPECT_TRUE(close_to(x(p, v2, il), y(p, v2, il))) << p << ' ' << v2 << ' ' << il;
        }
    }
};

TEST_F(Stmoor, SmallSystemComesBackIntoTheSameAreas) {
    round_trip(read_file(source("tests/system/fixtures/sys_base.dat")));
    // The table characteristic was written from the line that holds it.
    const std::string file = read_file(dir_ / "new_moor.dvk");
    // The newlines at both ends make this match a whole record with its column widths, so a
    // shifted or widened field fails even when its number is right.
    EXPECT_TRUE(has(file, "\n    1000.00     500.0     400.0       0.0       0.0    150.00     600.0\n")) << file;
}

TEST_F(Stmoor, ExampleSystemComesBackIntoTheSameAreas) { round_trip(read_file(source("examples/INFILE.DAT"))); }

TEST_F(Stmoor, OlderFileIsKeptAndTheNewOneEndsOnceAtItsEnd) {
    const Vessel v = read_system(read_file(source("tests/system/fixtures/sys_base.dat")));
    write_file(dir_ / "sys.dvk", " VESSEL POSITION\n old\n 0 0 0 0\n END\n");
    // The empty second answer leaves the description to the writer, which then puts "Mooring
    // system" in the heading checked below.
    input("sys.dvk\n\n");
    ASSERT_EQ(presentation::STMOOR(v.x1, v.x2, v.x3, v.head, kUnits, true), 0);
    EXPECT_EQ(read_file(dir_ / "sys.dvk.bak"), " VESSEL POSITION\n old\n 0 0 0 0\n END\n");
    const std::string file = read_file(dir_ / "sys.dvk");
    // Searching backwards from position 0 can match at the start alone, so this tests how the file
    // begins.
    EXPECT_EQ(file.rfind(" VESSEL POSITION\n 'Text describing positioning system\n Mooring system  ", 0), 0u) << file;
    // The older file held an END of its own. A count of one therefore also shows that its content
    // was not carried over into the new file.
    EXPECT_EQ(testsupport::count_of(file, "\n END\n"), 1);
    // 19 is the length of the expected ending: 13 characters and a newline, then 4 characters and
    // a newline.
    EXPECT_EQ(file.substr(file.size() - 19), " 'End of data\n END\n");
    // The records of the layouts against gfortran writing the same values.
    const std::string g = testsupport::gfortran_output(
        dir_, "  write(6,'(1X,7(G12.5,TR1))') 10.0, -5.0, 2.0, 30.0\n"
              "  write(6,'(1X,7(G12.5,TR1))') 135.0, 900.0, 2.5\n"
              "  write(6,'(1X,4(I6,TR1),G12.5,I3,F11.1,I6)') 2, 0, 10, 1, 800.0, 3, 6500.0, 1\n"
              "  write(6,'(1X,I3,F8.4,TR1,E11.4,TR1,F7.4,TR1,E11.4,TR1,3(F7.4,TR1))') 2, 0.088, 1.07e8, 1.0, 0.33, "
              "0.82, 1.2, 0.01\n"
              "  write(6,'(E18.5,E16.5)') 1000.0, 0.001\n"
              "  write(6,'(1X,F10.2,4F10.1,F10.2,F10.1)') 1100.0, 800.0, 700.0, 0.0, 0.0, 120.0, 900.0\n"
              "  write(6,'(1X,10(I6,TR1))') 1, 3, 1\n");
    // The skip comes after the checks on the backup, the heading and the END, so those still run
    // on a machine without gfortran.
    if (g.empty()) GTEST_SKIP() << "gfortran is not installed";
    // The surrounding newlines make each line printed by gfortran match a full record of the file,
    // not a part of a longer one.
    for (const std::string& line : testsupport::lines_of(g)) EXPECT_TRUE(has(file, "\n" + line + "\n")) << line;
}

TEST_F(Stmoor, TableCharacteristicWritesEveryLevelOfItsHolderAndNothingWithoutOne) {
    (void)read_system(read_file(source("tests/system/fixtures/sys_base.dat")));
    auto& m = model::MOORSYS;
    // Characteristic 2 (a table) held by line 2, now with two levels.
    m.nvl(2) = 2;
    // Level 2 gets the lengths 2100, 2200 and 2300 with tensions of 1.0e6, 2.0e6 and 3.0e6. The
    // file shows tensions divided by 1000, so the first row is expected as 2100.00 and 1000.0.
    for (int p = 1; p <= 3; ++p) {
        m.xllc(p, 2, 2) = 2000.0f + 100.0f * p;
        m.tenslc(p, 2, 2) = 1.0e6f * p;
    }
    // A third characteristic, a table that no line uses: its header only.
    model::MOORDIM.ncha() = 3;
    // These fields are indexed by characteristic, while the table values are indexed by line.
    // Characteristic 3 can thus announce three points and one level without there being a line to
    // take them from.
    m.linpty(3) = 1;
    m.npocha(3) = 3;
    m.nvl(3) = 1;
    input("two.dvk\n\n");
    ASSERT_EQ(presentation::STMOOR(0, 0, 0, 0, kUnits, true), 0);
    const std::string file = read_file(dir_ / "two.dvk");
    const auto c2 = file.find("\n      2\n 'linpty  npocha   nvl\n      1      3      2\n");
    const auto c3 = file.find("\n      3\n 'linpty  npocha   nvl\n      1      3      1\n");
    ASSERT_NE(c2, std::string::npos) << file;
    ASSERT_NE(c3, std::string::npos) << file;
    // Cutting the file at the headers keeps a row of one characteristic from satisfying a check
    // meant for the other. The last slice ends at the next dashed rule.
    const std::string t2 = file.substr(c2, c3 - c2), t3 = file.substr(c3, file.find(" ---", c3) - c3);
    EXPECT_TRUE(has(t2, "    1100.00     800.0")) << t2;
    EXPECT_TRUE(has(t2, "\n    2100.00    1000.0       0.0       0.0       0.0      0.00       0.0\n" 
                        "    2200.00    2000.0")) << t2;
    // A first-level row has to stand before the first row of level 2, as the levels are written in
    // ascending order.
    EXPECT_LT(t2.find("    1200.00"), t2.find("    2100.00"));
    // Table values are printed with decimals, so the absence of a point after the last column
    // heading means that no row follows.
    EXPECT_EQ(t3.substr(t3.find("tenalc")).find('.'), std::string::npos) << t3;  // no table rows
}

TEST_F(Stmoor, ThrustersComeBack) {
    open_text(read_file(source("tests/system/fixtures/thrusters.dat")));
    std::string text(sysdef::LTXT, ' ');
    int ierr = 0;
    sysdef::RTHRUS(10, 6, model::MXTHR_READ, model::THRDAT.nthr, 70, text, ierr);
    ASSERT_EQ(ierr, 0) << listing();
    (void)plat::fio::close(10);
    const model::ThrdatArea before = model::THRDAT;
    input("thr.dvk\n\n");
    // The final false selects the thruster file instead of the mooring system; the position
    // arguments are then given as zeros.
    ASSERT_EQ(presentation::STMOOR(0, 0, 0, 0, kUnits, false), 0);
    const std::string file = read_file(dir_ / "thr.dvk");
    EXPECT_TRUE(has(file, "\n THRUSTER DATA\n 'Text describing thruster system\n Thruster data\n")) << file;
    model::reset();
    open_text(file);
    sysdef::RTHRUS(10, 6, model::MXTHR_READ, model::THRDAT.nthr, 70, text, ierr);
    ASSERT_EQ(ierr, 0) << listing();
    // This stops the test when the counts differ, since the loop below indexes both areas up to
    // the old count.
    ASSERT_EQ(model::THRDAT.nthr, before.nthr);
    // Directions are compared modulo a full turn. For pi against -pi the plain difference is about
    // 6.28, but std::remainder brings it to about 0.
    for (int i = 1; i <= before.nthr; ++i) {
        EXPECT_TRUE(close_to(model::THRDAT.ttpx1(i), before.ttpx1(i)));
        EXPECT_TRUE(close_to(model::THRDAT.ttpx2(i), before.ttpx2(i)));
        EXPECT_TRUE(close_to(model::THRDAT.tforce(i), before.tforce(i)));
        // 180 degrees is written as -180, the same direction.
        EXPECT_NEAR(std::remainder(model::THRDAT.tdir(i) - before.tdir(i), 6.2831853f), 0.0f, 1.0e-5f) << i;
        EXPECT_TRUE(close_to(model::THRDAT.ftmax(i), before.ftmax(i)));
        EXPECT_EQ(model::THRDAT.ithrty(i), before.ithrty(i));
        EXPECT_EQ(model::THRDAT.ithrdp(i), before.ithrdp(i));
    }
}

TEST_F(Stmoor, NoThrustersWritesNothing) {
    input("thr.dvk\n");
    // Having no thrusters is not an error for the caller: the status is 0 and the listing carries
    // the remark.
    ASSERT_EQ(presentation::STMOOR(0, 0, 0, 0, kUnits, false), 0);
    EXPECT_EQ(read_file(dir_ / "thr.dvk"), "");
    EXPECT_TRUE(has(listing(), "\n\n     No thrusters !\n\n"));
}

TEST_F(Stmoor, ExhaustedAnswersEndTheFileQuestion) {
    input("");
    // The status -1 for a question without an answer is the same one that a failed write gives.
    EXPECT_EQ(presentation::STMOOR(0, 0, 0, 0, kUnits, true), -1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new_moor.dvk"));
}

// The hook takes no arguments, so it counts its calls in a variable at namespace scope.
int g_batch_ends = 0;
void counted_batch_end() { ++g_batch_ends; }

// A system file that the system does not take whole (a file-size limit in a
// child process) is said by its name and the system's reason, then the
// batch end is called, and the writer fails.
TEST_F(Stmoor, AFileCutByASizeLimitIsNamedAndEndsABatchRun) {
    const Vessel v = read_system(read_file(source("examples/INFILE.DAT")));
    (void)listing();
    input("new_moor.dvk\ncut short\n");
    g_batch_ends = 0;
    frame::set_batch_failure_end(&counted_batch_end);
    // The 3000 is the size limit in bytes for files written by the child. Changes the child makes
    // to memory do not reach this process, so its findings come back as an exit code.
    const int code = testsupport::in_limited_child(3000, [&] {
        // The listing of the child is a fresh file, below the limit.
        (void)plat::fio::close(6);
        if (plat::fio::open({.unit = 6, .file = "CHILD.LIS", .status = "REPLACE"}) != 0) return 100;
        const int st = presentation::STMOOR(v.x1, v.x2, v.x3, v.head, kUnits, true);
        (void)plat::fio::close(6);
        // The result is a bit mask: 1 for a wrong status, 2 for a hook not called exactly once, 3
        // for both. 100 above means that the child's listing could not be opened.
        return (st == -1 ? 0 : 1) | (g_batch_ends == 1 ? 0 : 2);
    });
    // The hook is global state and would otherwise stay in force for the tests that run later in
    // this process.
    frame::set_batch_failure_end(nullptr);
    EXPECT_EQ(code, 0);
    const std::string said = read_file(dir_ / "CHILD.LIS");
    EXPECT_TRUE(has(said, " Writing the file new_moor.dvk failed:\n " + std::string(std::strerror(EFBIG)) + "\n"))
        << said;
    // The part that fitted stays on disk, and its size equals the limit, which shows that the cut
    // fell in this file and not in the listing.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "new_moor.dvk"), 3000u);
}

}  // namespace

}  // namespace test_stmoor
