// A sea along the heading.  The motion statistics take the sea's direction
// relative to the vessel as ANG2PI(wave direction - heading), both in radians;
// a heading of the same degrees as the direction the waves go towards must
// give 0 there exactly, not one rounding step below a full turn (which puts
// the sea at the far end of the transfer functions' last interval).  So the
// heading and the wave direction are turned into radians the same way, on
// every route: the system file's VESSEL POSITION, RESET VESSEL POSITION,
// MOVE VESSEL in 3 and 6 degrees of freedom, and the wave direction of
// ENVIRONMENTAL CONDITIONS.  Every multiple of 5 degrees of the heading's
// range is tried; the two former conversions differ in the last bit for most
// of them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "computations/move.hpp"
#include "dialogue/ask.hpp"
#include "environment/wavspc.hpp"
#include "frame/geom.hpp"
#include "platform/fio.hpp"
#include "system/modsys.hpp"
#include "system/rmoor.hpp"
#include "test_mod_fixture.hpp"

namespace test_mod_sea_along_heading {

namespace {

using testsupport::script;
using SeaAlongHeading = modtest::ModRun;

const std::array<int, 11> kUnits{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};

// The direction the present (long-crested) sea goes towards, as the motion
// statistics take it from the discretised sea.
float sea_direction() {
    const dialogue::UserPort user;
    const environment::WaveTable wt = environment::WAVSPC(user);
    EXPECT_TRUE(wt.has_waves());
    EXPECT_EQ(wt.nd(), 1);
    return wt.has_waves() && wt.nd() >= 1 ? wt.dir(1) : -1.0f;
}

TEST_F(SeaAlongHeading, HeadingEqualToTheWaveDirectionGivesTheRelativeDirectionZero) {
    std::vector<int> degrees;
    for (int d = -180; d <= 360; d += 5) degrees.push_back(d);
    // The answers of all steps, in the order of the calls below: per heading
    // D, SYSTEM.MODIFY with a JONSWAP sea towards D (long-crested) and the
    // vessel's heading D, then MOVE VESSEL to D in 3 and in 6 degrees of
    // freedom, each accepted.
    std::string answers;
    for (const int d : degrees) {
        const std::string deg = std::to_string(d);
        answers += script({"13", "3", "JO", "4", "10", "", "", "", "", deg, "0", "0", "N",  // ENVIRONMENTAL CONDITIONS
                           "11", "", "", "", deg, "0",        // RESET VESSEL POSITION, Return
                           "", "", deg, "Y", "N",             // MOVE VESSEL, 3 degrees of freedom
                           "", "", "", "", "", deg, "Y", "N"});  // and 6
    }
    restart(answers);
    // The system file's VESSEL POSITION groups (after their identifier
    // record), one per heading, read in turn.
    std::string groups;
    for (const int d : degrees) groups += " Heading " + std::to_string(d) + "\n 0.0 0.0 0.0 " + std::to_string(d) + "\n";
    testsupport::write_file(dir_ / "POSITION.DAT", groups);
    ASSERT_EQ(plat::fio::open({.unit = 10, .file = (dir_ / "POSITION.DAT").string(), .status = "OLD"}), 0);
    std::vector<float> rel_modify, rel_file, rel_move, rel_move6;
    std::vector<float> rwork(25000, 0.0f);
    std::vector<int> iwork(1000, 0);
    for (const int d : degrees) {
        SCOPED_TRACE(d);
        // SYSTEM.MODIFY: ENVIRONMENTAL CONDITIONS, RESET VESSEL POSITION.
        std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
        std::array<float, 3> ref{0, 0, 0};
        float duration = 10800.0f;
        int istat = 0;
        sysdef::MODSYS(kUnits, rwork, iwork, false, pos, ref, duration, istat);
        ASSERT_EQ(istat, 0) << new_listing();
        const float sea = sea_direction();
        rel_modify.push_back(frame::ANG2PI(sea - pos[5]));

        // The system file's VESSEL POSITION.
        float x1 = 0, x2 = 0, x3 = 0, head = -1;
        std::string text(80, ' ');
        int ierr = 0;
        sysdef::REVPOS(10, 6, x1, x2, x3, head, text, ierr);
        ASSERT_EQ(ierr, 0);
        rel_file.push_back(frame::ANG2PI(sea - head));

        // MOVE VESSEL from heading 0, in 3 and in 6 degrees of freedom.
        std::array<float, 3> p3{0, 0, 0};
        computations::MOVE(p3, ref, kUnits, istat);
        ASSERT_EQ(istat, 0) << new_listing();
        rel_move.push_back(frame::ANG2PI(sea - p3[2]));
        std::array<float, 6> p6{0, 0, 0, 0, 0, 0};
        computations::MOVE(p6, ref, kUnits, istat);
        ASSERT_EQ(istat, 0) << new_listing();
        rel_move6.push_back(frame::ANG2PI(sea - p6[5]));
    }
    (void)plat::fio::close(10);
    const std::vector<float> zeros(degrees.size(), 0.0f);
    EXPECT_EQ(rel_modify, zeros);
    EXPECT_EQ(rel_file, zeros);
    EXPECT_EQ(rel_move, zeros);
    EXPECT_EQ(rel_move6, zeros);
}

}  // namespace

}  // namespace test_mod_sea_along_heading
