// Restoring curves, their table and files, and the mooring stiffness matrix:
// the matrix of a symmetric radial spread against its closed form, the curve
// against the mooring force at each offset, the table and the curve files
// against what gfortran writes with the same formats and values.
#include <gtest/gtest.h>

#include "drivers/register.hpp"
#include "graphics/kernel/kstate.hpp"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "computations/fmmoor.hpp"
#include "computations/pdres.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/pgexit.hpp"
#include "frame/geom.hpp"
#include "platform/fio.hpp"
#include "tests/support/limited_child.hpp"
#include "spread_fixture.hpp"

namespace {

using computations::MOORING_STIFFNESS;
using computations::PDRES;
using computations::restoring_curve;
namespace fs = std::filesystem;

// The mooring model these tests fill is shared program state that outlives a test, so each test
// starts from an emptied spread and lays its own lines. Answers to the dialogue are queued before
// PDRES runs, and the outcome is read back from restoring_curve(), the listing and the report.
class Pdres : public testsupport::ScratchDialogueTest {
protected:
    Pdres() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        spread::clear();
    }
};

// Kxx = Kyy = (n/2)(dTh/dx + Th/x), Kxy = 0, yaw n Th r (r + x)/x.
TEST(Stiffness, SymmetricRadialSpreadMatchesTheClosedForm) {
    // The closed form needs at least three evenly spread lines: only then do the squared cosines
    // of the line directions sum to n/2 and the sine-cosine products to zero. The heading is
    // varied because an even spread must give the same matrix whichever way it is turned.
    struct Case {
        int n;
        float r, x, head;
    } cases[] = {{3, 10, 500, 0}, {4, 40, 300, 0.7f}, {6, 25, 650, -1.2f}, {8, 60, 420, 3.0f}, {12, 5, 800, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " lines r " << c.r << " x " << c.x);
        // This test does not use the Pdres fixture, so it has to empty the model itself, and once
        // per case, or the lines of the case before would add to the stiffness.
        spread::clear();
        spread::radial(c.n, c.r, c.x, c.head);
        std::array<std::array<float, 6>, 6> k{};
        // A non-zero start value makes the check for 0 below prove that the call itself set the
        // status.
        int ist = 9;
        MOORING_STIFFNESS(std::array<float, 6>{0, 0, 0, 0, 0, c.head}, k, 6, ist);
        ASSERT_EQ(ist, 0);
        // Each line gives dTh/dx along its own direction and Th/x across it. Summed over an even
        // spread both get the factor n/2, so six lines at x = 650 give 3 (dTh/dx + Th/650).
        const double kxx = c.n / 2.0 * (spread::dth(c.x) + spread::th(c.x) / c.x);
        // A turn of the vessel shifts the fairlead at radius r sideways while the anchor stays at
        // r + x, which gives the line a lever arm of r (r + x)/x per radian. For n = 4, r = 40 and
        // x = 300 that is 4 * 40 * 340 / 300, about 181.3 times Th.
        const double kyaw = c.n * spread::th(c.x) * c.r * (c.r + c.x) / c.x;
        EXPECT_NEAR(k[0][0], kxx, 2e-3 * kxx);
        EXPECT_NEAR(k[1][1], kxx, 2e-3 * kxx);
        // A term that should vanish has no size of its own to take a relative tolerance from, so
        // it is measured against kxx; the surge-yaw term further down also takes the radius as its
        // lever.
        EXPECT_NEAR(k[1][0], 0.0, 2e-3 * kxx);
        EXPECT_NEAR(k[0][1], 0.0, 2e-3 * kxx);
        EXPECT_NEAR(k[5][5], kyaw, 2e-3 * kyaw);
        EXPECT_NEAR(k[5][0], 0.0, 2e-3 * kxx * c.r);  // surge does not turn a symmetric spread
    }
}

// The mooring force at offsets along direction DIR (deg) from POS, turned to
// global axes: the curve's columns 2 to 6, by FMMOOR directly.
TEST_F(Pdres, OffsetCurveFollowsTheMooringForceAtEachOffset) {
    spread::radial(5, 20, 500, 0.3f);
    // In order: no rotation, direction 30 deg, largest offset 20 m, then no to the results on file
    // and to the remaining questions. No thruster exists, so the answers begin with the choice
    // between offset and rotation.
    input("N\n30\n20\nN\nN\nN\n");
    const std::array<float, 6> pos{3, -2, 0, 0, 0, 0.3f};
    PDRES(false, pos);
    const auto& c = restoring_curve();
    ASSERT_FALSE(c.rotation);
    // The direction is relative to global axes, not to the vessel's heading of 0.3 rad, which is
    // why the forces below are turned to global axes before they are projected on it.
    const double d = 30.0 / 57.2957763671875, co = std::cos(d), si = std::sin(d);
    for (int i = 0; i < computations::NRES; ++i) {
        SCOPED_TRACE(i);
        // The largest offset of 20 m is split over the ten intervals between eleven points, so
        // point i lies at 2 i metres and the first one at POS itself.
        const double off = 2.0 * i;
        std::array<float, 3> st{static_cast<float>(pos[0] + co * off), static_cast<float>(pos[1] + si * off), pos[5]};
        std::array<float, 3> f{};
        std::array<float, model::MXLIN> tens{};
        int ist = 0;
        computations::FMMOOR(st, f, 6, ist, tens);
        // FMMOOR gives the force in vessel axes; the heading stays at pos[5] along the whole
        // curve, so the same turn applies at every point.
        const frame::Vec2 g = frame::ROTV2G(frame::Vec2{f[0], f[1]}, pos[5]);
        const auto& r = c.res[static_cast<std::size_t>(i)];
        // The resultant is a small difference between large line pulls, so the tolerance follows
        // the summed tension of the five lines and not the resultant, which may be near zero.
        const double scale = 5 * spread::tension(500);
        EXPECT_FLOAT_EQ(r[0], static_cast<float>(off));
        EXPECT_NEAR(r[1], co * g[0] + si * g[1], 1e-5 * scale);
        // The transverse component is positive 90 deg anticlockwise from the offset direction: for
        // direction 0 it would be the global y force.
        EXPECT_NEAR(r[2], co * g[1] - si * g[0], 1e-5 * scale);
        // The extra factor 20 is the fairlead radius, which turns the force tolerance into one for
        // a moment.
        EXPECT_NEAR(r[3], f[2], 1e-5 * scale * 20);
        float tmax = 0;
        int lmax = 0;
        // The strict comparison keeps the lowest line number when two lines share the largest
        // tension. The tensions are indexed from 0 and the lines from 1.
        for (int il = 1; il <= 5; ++il)
            if (tens[static_cast<std::size_t>(il - 1)] > tmax) tmax = tens[static_cast<std::size_t>(il - 1)], lmax = il;
        EXPECT_NEAR(r[4], tmax, 1e-5 * tmax);
        EXPECT_EQ(static_cast<int>(r[5]), lmax);
    }
    // the force grows against the offset: the curve restores
    EXPECT_LT(c.res[10][1], c.res[0][1] - 500.0f);
    // The table goes to the listing even when results to file are declined; that answer only keeps
    // it out of the report.
    const std::string lis = whole_listing();
    EXPECT_NE(lis.find("         * RESTORING FORCE *\n         -------------------\n"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("stiffness"), std::string::npos);
    EXPECT_EQ(report(), "");  // "Results to file ?" answered N
}

TEST_F(Pdres, RotationStepsTheHeadingAndThe6DofMomentIsTheVerticalOne) {
    spread::radial(4, 30, 400);
    // A negative largest rotation is accepted and gives negative steps: -30 deg over ten intervals
    // is -3 deg per point.
    input("Y\n-30\nN\nN\nN\n");
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    PDRES(true, pos);
    const auto& c = restoring_curve();
    ASSERT_TRUE(c.rotation);
    for (int i = 0; i < computations::NRES; ++i) {
        const auto& r = c.res[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(r[0], -3.0f * static_cast<float>(i));
        const float h = -3.0f * static_cast<float>(i) / 57.2957763671875f;
        std::array<float, 6> f{};
        int ist = 0;
        // With six position values the heading is the sixth, and the vertical moment comes back as
        // the sixth force component, f[5], instead of the third.
        computations::FMMOOR(std::array<float, 6>{0, 0, 0, 0, 0, h}, f, 6, ist);
        // The moment vanishes at zero rotation, so a fixed part is needed beside the relative one.
        EXPECT_NEAR(r[3], f[5], 1.0f + 1e-4f * std::fabs(f[5]));
        // turning the negative way restores positively
        if (i > 0) {
            EXPECT_GT(r[3], 0.0f);
        }
        // On a rotation curve this column holds the direction of the force in degrees and not a
        // transverse force; it is kept from 0 up to but not including 360.
        EXPECT_GE(r[2], 0.0f);
        EXPECT_LT(r[2], 360.0f);
    }
}

// The table and the two curve files against gfortran writing the same values.
TEST_F(Pdres, TableAndCurveFilesAreWhatGfortranWrites) {
    drivers::register_plot_drivers();
    (void)graphics::DRAK();
    for (const bool rotation : {false, true}) {
        SCOPED_TRACE(rotation);
        // SetUp runs once for both rounds, so the second round must drop the lines and the
        // thruster of the first before laying them again.
        spread::clear();
        // A tension record holds the offset and eleven tensions, twelve values in a format of ten
        // per line, so every row breaks into ten values and then two.
        spread::radial(11, 20, 500, 0.2f);  // 11 lines: rows of ten-lined records continue
        spread::thruster(1, -40, 0, 150000.0f, 0.4f, 400000.0f);
        // an older restor.npl is kept as .bak
        testsupport::write_file(dir_ / "restor.npl", "old\n");
        // the screen plot sent to plot file 1 (a pause after it), no file plot
        restart(rotation ? "Y\nY\n12\nY\nY\n190\n\nN\n" : "Y\nN\n45\n30\nY\nY\n190\n\nN\n");
        // The curve files are written only from file level 5; at level 4 the same answers give
        // just the table in the report.
        dialogue::VORNSET(dialogue::vp::IFILE, 5);
        new_listing();
        PDRES(false, std::array<float, 6>{1, 2, 0, 0, 0, 0.2f});
        const auto& c = restoring_curve();
        ASSERT_EQ(c.rotation, rotation);
        ASSERT_EQ(c.thrusters, 1);
        EXPECT_EQ(testsupport::read_file(dir_ / "restor.npl.bak"), "old\n");
        const std::string lis = new_listing();
        EXPECT_NE(lis.find("\n *** Restoring force has been written to file : restor.npl \n\n"), std::string::npos)
            << lis;
        EXPECT_NE(lis.find("\n *** Line tensions have been written to file : ten_res.npl\n\n"), std::string::npos);
        EXPECT_EQ(testsupport::count_of(lis, " Plotting device (Negative value gives rotated plot)"), 1) << lis;
        EXPECT_EQ(testsupport::read_file(dir_ / "dvk000.ps").substr(0, 4), "%!PS");

        // values: the 66 curve values, the 121 tensions, the direction and the thrust summary
        std::vector<float> v;
        // The order of these values is a contract with the Fortran below, which picks them by
        // index: 1 to 66 the curve, 67 to 187 the tensions, 188 the direction and 189 to 191 the
        // thrust.
        for (const auto& r : c.res) v.insert(v.end(), r.begin(), r.end());
        v.insert(v.end(), c.tension.begin(), c.tension.end());
        v.push_back(c.direction);
        v.insert(v.end(), c.thrust.begin(), c.thrust.end());
        const std::string f = R"(
  call files()
contains
  subroutine files()
    real :: res(6, 11), ten(11, 11), dir, thr(3), row(12)
    character(len=28) :: h
    character(len=67) :: dash
    integer :: u
    res = reshape(v(1:66), (/6, 11/))
    ten = reshape(v(67:187), (/11, 11/))
    dir = v(188)
    thr = v(189:191)
    dash = ' ' // repeat('-', 65) // ' '
    open(15, file='restor.npl', status='replace')
)" + std::string(rotation ? R"(
    write(15, '(A)') ' Restoring moment'
    write(15, '(2X,2I5)') 6, 1
    h = ' Rotation (deg)'
    write(15, '(A28)') h
    h = ' Force (kN)'
    write(15, '(A28)') h
    h = ' Force dir. (deg)'
    write(15, '(A28)') h
    h = ' Moment (kNm)'
    write(15, '(A28)') h
    h = ' Max. tens. (kN)'
    write(15, '(A28)') h
    h = ' Line number'
    write(15, '(A28)') h
    write(15, '(I5)') 11
    do i = 1, 11
      write(15, '(F9.2,F11.1,F12.1,G12.4,F12.1,I5)') res(1,i), res(2,i)/1000.0, res(3,i), res(4,i)/1000.0, &
        res(5,i)/1000.0, int(res(6,i))
    end do
)" : R"(
    write(15, '(A,F7.1,A)') ' Restoring force in', dir, ' deg.'
    write(15, '(2X,2I5)') 6, 1
    h = ' Offset (m)'
    write(15, '(A28)') h
    write(15, '(A,F7.1,A)') ' Force (kN) in', dir, ' deg.'
    h = ' Force in transv. dir. (kN)'
    write(15, '(A28)') h
    h = ' Moment (kNm)'
    write(15, '(A28)') h
    h = ' Max. tens. (kN)'
    write(15, '(A28)') h
    h = ' Line number'
    write(15, '(A28)') h
    write(15, '(I5)') 11
    do i = 1, 11
      write(15, '(F8.2,2F13.1,G12.4,F10.1,I5)') res(1,i), res(2,i)/1000.0, res(3,i)/1000.0, res(4,i)/1000.0, &
        res(5,i)/1000.0, int(res(6,i))
    end do
)") + R"(
    close(15)
    open(15, file='ten_res.npl', status='replace')
)" + std::string(rotation ? "    write(15, '(A)') ' Line tens. as a function of rot. about z-axis'\n"
                          : "    write(15, '(A,F7.1,A)') ' Line tens. as a function of offset in', dir, ' deg.'\n") +
                              R"(
    write(15, '(2X,2I5)') 12, 1
)" + std::string(rotation ? "    h = ' Rotation (deg)'\n    write(15, '(A28)') h\n"
                          : "    h = ' Offset (m)'\n    write(15, '(A28)') h\n") +
                              R"(
    do k = 1, 11
      write(15, '(A,I3,A)') ' Tension in line', k, ' (kN)'
    end do
    write(15, '(I5)') 11
    do i = 1, 11
      row(1) = res(1, i)
      do k = 1, 11
        row(k + 1) = ten(i, k) / 1000.0
      end do
      write(15, '(10G13.5)') row
    end do
    close(15)
    open(20, file='table.txt', status='replace')
    u = 20
    write(u, '(////,9X,A)') ')" + std::string(rotation ? "* RESTORING MOMENT *" : "* RESTORING FORCE *") + R"('
    write(u, '(9X,A)') repeat('-', )" + std::string(rotation ? "20" : "19") + R"()
    write(u, '(9X,A,F9.1,A,F7.1,A,A,G10.4,A)') 'Thrust', thr(1)/1000.0, ' kN in', thr(2)*57.2957763671875, &
      ' deg. rel. vessel. ', 'Moment =', thr(3)/1000.0, ' kNm'
    write(u, '(A)') ''
)" + std::string(rotation ? R"(
    write(u, '(9X,A)') dash
    write(u, '(9X,A)') '  Rotation   Force   in Direction    Moment      Max.       Line   '
    write(u, '(9X,A)') '                       rel. North               Tension    number  '
    write(u, '(9X,A)') '    (deg)     (kN)        (deg)       (kNm)       (kN)             '
    write(u, '(9X,A)') dash
    do i = 1, 11
      write(u, '(9X,1X,F8.1,3X,F9.1,2X,F10.1,2X,G10.4,1X,F10.1,2X,I5,4X)') res(1,i), res(2,i)/1000.0, res(3,i), &
        res(4,i)/1000.0, res(5,i)/1000.0, int(res(6,i))
    end do
)" : R"(
    write(u, '(9X,A,F6.0,A,A)') 'Offset in Direction', dir, ' deg. rel. ', 'North'
    write(u, '(9X,A)') dash
    write(u, '(9X,A)') '  Offset    Force in    Force in       Moment    Maximum    Line   '
    write(u, '(9X,A)') '            given       transverse               Tension   number  '
    write(u, '(9X,A)') '            direction   direction                                  '
    write(u, '(9X,A)') '   (m)        (kN)        (kN)          (kNm)     (kN)             '
    write(u, '(9X,A)') dash
    do i = 1, 11
      write(u, '(9X,1X,F7.1,2X,F11.1,2X,F11.1,2X,G10.4,2X,F8.1,2X,I5,4X)') res(1,i), res(2,i)/1000.0, &
        res(3,i)/1000.0, res(4,i)/1000.0, res(5,i)/1000.0, int(res(6,i))
    end do
)") + R"(
    write(u, '(9X,A)') dash
    close(20)
  end subroutine
)";
        // The helper returns the content of the file named last; the other two files the program
        // writes are read from the oracle directory. An empty result skips the rest of the test,
        // after the checks on messages, backup and plot have already run.
        const std::string theirs = spread::gfortran(dir_, v, f, "restor.npl");
        if (theirs.empty()) GTEST_SKIP() << "gfortran not found";
        EXPECT_EQ(testsupport::read_file(dir_ / "restor.npl"), theirs);
        EXPECT_EQ(testsupport::read_file(dir_ / "ten_res.npl"), testsupport::read_file(dir_ / "oracle/ten_res.npl"));
        const std::string table = testsupport::read_file(dir_ / "oracle/table.txt");
        const std::string rep = report();
        // Without this the subtraction in the next check would wrap round for a report shorter
        // than the table.
        ASSERT_GE(rep.size(), table.size());
        // The report keeps growing over both rounds, so only its tail belongs to the present
        // table.
        EXPECT_EQ(rep.substr(rep.size() - table.size()), table);
        EXPECT_NE(lis.find(table.substr(1)), std::string::npos);  // the same table on the listing
    }
}

TEST_F(Pdres, ResultsToFileBelowFileLevelFiveWritesNoCurveFiles) {
    spread::radial(3, 10, 500);
    dialogue::VORNSET(dialogue::vp::IFILE, 4);
    input("N\n0\n5\nY\nN\nN\n");
    PDRES(false, std::array<float, 6>{});
    EXPECT_FALSE(fs::exists(dir_ / "restor.npl"));
    EXPECT_NE(report().find("* RESTORING FORCE *"), std::string::npos);
}

TEST_F(Pdres, UnwritableCurveFileIsReportedAndTheTableStillGoesToTheReport) {
    spread::radial(3, 10, 500);
    dialogue::VORNSET(dialogue::vp::IFILE, 5);
    // a directory of that name, which cannot be kept as .bak either: the open fails
    fs::create_directories(dir_ / "restor.npl");
    // The backup name is taken by a directory that is itself not empty, so a rename cannot replace
    // it and restor.npl stays a directory.
    fs::create_directories(dir_ / "restor.npl.bak/full");
    input("N\n0\n5\nY\nN\nN\n");
    PDRES(false, std::array<float, 6>{});
    const std::string lis = whole_listing();
    EXPECT_NE(lis.find("\n *** WARNING ***\n Unsuccessful attempt to open file restor.npl \n"), std::string::npos)
        << lis;
    // After the first file fails to open the tension file is not tried either.
    EXPECT_FALSE(fs::exists(dir_ / "ten_res.npl"));
    EXPECT_NE(report().find("* RESTORING FORCE *"), std::string::npos);
}

TEST_F(Pdres, StiffnessQuestionOnlyAboveResultLevelThree) {
    spread::radial(4, 10, 500);
    for (const int level : {3, 4}) {
        SCOPED_TRACE(level);
        { int lv = level; dialogue::VORNSET(dialogue::vp::IRESU, lv); }
        // Level 4 brings further questions about the stiffness matrix after the usual ones, so two
        // more answers are queued; at level 3 they would be left over.
        restart(level > 3 ? "N\n0\n5\nN\nN\nN\nY\nY\n" : "N\n0\n5\nN\nN\nN\n");
        { int lv = level; dialogue::VORNSET(dialogue::vp::IRESU, lv); }
        new_listing();
        PDRES(false, std::array<float, 6>{});
        const std::string lis = new_listing();
        // The question and the matrix must both appear at level 4 and both be absent at level 3.
        EXPECT_EQ(lis.find("Compute stiffness matrix") != std::string::npos, level > 3) << lis;
        EXPECT_EQ(lis.find(" ***** Mooring stiffness at position") != std::string::npos, level > 3);
    }
    // the report copy has no closing stars
    const std::string rep = report();
    EXPECT_NE(rep.find(" ***** Mooring stiffness at position"), std::string::npos);
    EXPECT_EQ(rep.find("*****\n"), std::string::npos) << rep;
}

TEST_F(Pdres, StiffnessWithAFailingLookUpIsReportedAndStops) {
    spread::radial(4, 10, 500);
    model::MOORSYS.npocha(3) = 2;  // the look-up of line 3 fails
    std::array<std::array<float, 6>, 6> k{};
    int ist = 0;
    MOORING_STIFFNESS(std::array<float, 6>{}, k, 6, ist);
    // The failure comes back as -1, and the listing names PDRES although the stiffness routine was
    // called directly.
    EXPECT_EQ(ist, -1);
    EXPECT_NE(whole_listing().find("ERROR in PDRES"), std::string::npos) << whole_listing();
}

TEST_F(Pdres, FailingMooringForceStopsWithoutTable) {
    spread::radial(4, 10, 500);
    model::MOORSYS.npocha(2) = 2;
    // Only three answers are queued, because the run stops at the failing force before it reaches
    // the question about results to file.
    input("N\n0\n5\n");
    PDRES(false, std::array<float, 6>{});
    const std::string lis = whole_listing();
    EXPECT_NE(lis.find("ERROR in PDRES"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("RESTORING FORCE *"), std::string::npos);
}

}  // namespace

namespace {

// The batch end is hooked in as a plain function pointer, which cannot capture a local variable,
// so the count lives at namespace scope.
int g_batch_ends = 0;
void counted_batch_end() { ++g_batch_ends; }

// A curve file that the system does not take whole (a file-size limit in a
// child process) is said by its name and the system's reason, the batch end
// follows, and no success is claimed; the second file is not begun.
TEST_F(Pdres, ACurveFileCutByASizeLimitIsNamedAndEndsABatchRun) {
    spread::radial(3, 10, 500);
    // File level 4 lets PDRES compute the curve without writing the curve files, so the restor.npl
    // checked at the end can only come from the child.
    dialogue::VORNSET(dialogue::vp::IFILE, 4);
    input("N\n0\n5\nY\nN\nN\n");
    PDRES(false, std::array<float, 6>{});
    const computations::RestoringCurve& curve = restoring_curve();
    const std::vector<int> lines{1, 2, 3};
    g_batch_ends = 0;
    frame::set_batch_failure_end(&counted_batch_end);
    // The exit code tells what went wrong: bit 1 for a wrong return value, bit 2 for a batch end
    // not called exactly once, 100 when the listing could not be opened. So 3 means both checks
    // failed.
    const int code = testsupport::in_limited_child(600, [&] {
        // The listing of the child is a fresh file: the test's own is
        // beyond the limit already.
        (void)plat::fio::close(kListingUnit);
        if (plat::fio::open({.unit = kListingUnit, .file = "CHILD.LIS", .status = "REPLACE"}) != 0) return 100;
        const int r = computations::write_restoring_files(curve, lines, 15, kListingUnit);
        (void)plat::fio::close(kListingUnit);
        // The count is tested here and sent back in the exit code, since what the child adds to it
        // does not reach the parent's copy.
        return (r == -1 ? 0 : 1) | (g_batch_ends == 1 ? 0 : 2);
    });
    // The hook is global and must be taken out again, or a failure in a later test would call the
    // counter.
    frame::set_batch_failure_end(nullptr);
    EXPECT_EQ(code, 0);
    const std::string said = testsupport::read_file(dir_ / "CHILD.LIS");
    EXPECT_NE(said.find(" *********** ERROR in FILE WRITE ************\n Writing the file restor.npl failed:\n " +
                        std::string(std::strerror(EFBIG)) + "\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("has been written"), std::string::npos) << said;
    // The part that fitted is left on disk: the file stops exactly at the limit of 600 bytes.
    EXPECT_EQ(fs::file_size(dir_ / "restor.npl"), 600u);
    EXPECT_FALSE(fs::exists(dir_ / "ten_res.npl"));
}

}  // namespace
