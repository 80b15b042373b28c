// Thruster allocation: the DP thrusters produce the controller force when
// they can, are clipped to their capacities, or, with heading priority, keep
// as much yaw moment as the capacities allow; the set-up is made again when
// the thrusters change and is not kept after a failure; all 16 thrusters of
// the thruster data take part.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "positioning/thrall.hpp"
#include "dialogue/vornpar.hpp"
#include "environment/fmthru.hpp"
#include "tests/computations/mooring_fixture.hpp"
#include "tests/support/scripted_port.hpp"
#include "platform/fio.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"

namespace thrall_test {

namespace {

using namespace positioning;
using model::THRDAT;

std::string captured() {
    (void)plat::fio::flush(6);
    return testing::internal::GetCapturedStdout();
}

// NT thrusters of capacity CAP on a circle of radius R, every one under DP.
void ring(int nt, float cap, float r, int type = 1) {
    mfix::clear_all();
    THRDAT.nthr = nt;
    for (int i = 1; i <= nt; ++i) {
        const float a = 6.2831853f * static_cast<float>(i - 1) / static_cast<float>(nt);
        THRDAT.ttpx1(i) = r * std::cos(a);
        THRDAT.ttpx2(i) = r * std::sin(a);
        THRDAT.ftmax(i) = cap;
        THRDAT.ithrty(i) = type;
        THRDAT.ithrdp(i) = 2;
        THRDAT.tdir(i) = a + 1.5707964f;  // fixed thrusters push tangentially
    }
    model::SYSSTA(model::SS_THRUSTERS) = 1;
}

// The force of the DP thrusters as they now stand.
std::array<double, 3> produced() {
    std::array<double, 3> f{};
    for (int i = 1; i <= THRDAT.nthr; ++i) {
        if (THRDAT.ithrdp(i) != 2) continue;
        const double t = THRDAT.tforce(i), co = std::cos(THRDAT.tdir(i)), si = std::sin(THRDAT.tdir(i));
        f[0] += t * co, f[1] += t * si, f[2] += t * (THRDAT.ttpx1(i) * si - THRDAT.ttpx2(i) * co);
    }
    return f;
}

// A print level of the test's own in place of the dialogue's.
testsupport::ScriptedPort level_port(int level) {
    testsupport::ScriptedPort talk;
    talk.words[frame::port_words::results_print_level] = level;
    return talk;
}

struct Alloc {
    std::array<float, 3> got{};
    int istat = 0;
    std::string out;
};
Alloc allocate(std::array<float, 3> f, int level = 1) {
    Alloc a;
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort talk = level_port(level);
    allocate_dp_thrust(f, a.got, 6, talk, a.istat);
    a.out = captured();
    return a;
}

TEST(Thrall, WithinCapacityTheRequiredForceIsProduced) {
    for (int nt : {3, 8, 16}) {
        ring(nt, 5.0e5f, 60.0f);
        const std::array<float, 3> f{2.0e5f, -1.0e5f, 4.0e6f};
        const Alloc a = allocate(f);
        ASSERT_EQ(a.istat, 0) << nt << a.out;
        const auto p = produced();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(a.got[static_cast<std::size_t>(k)], f[static_cast<std::size_t>(k)], 2e-4 * 4e6 / (k == 2 ? 1 : 60)) << nt;
            EXPECT_NEAR(p[static_cast<std::size_t>(k)], a.got[static_cast<std::size_t>(k)], 1.0 + 1e-5 * 4e6);
        }
        for (int i = 1; i <= nt; ++i) EXPECT_LE(std::fabs(THRDAT.tforce(i)), THRDAT.ftmax(i));
    }
}

TEST(Thrall, ThroughTheThrusterForceWithTheSwitchAtTwo) {
    ring(4, 5.0e5f, 50.0f);
    auto& ata = model::ATADAT;
    ata.atafst = {1.0e5f, 2.0e5f, 0.0f};  // a static force alone: the vessel at its target
    model::SYSSTA(model::SS_ATA) = 2;
    std::array<float, 3> f{};
    int ist = 0;
    environment::FMTHRU(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{}, f, 6, ist);
    ASSERT_EQ(ist, 0);
    EXPECT_NEAR(f[0], 1.0e5f, 20.0f);
    EXPECT_NEAR(f[1], 2.0e5f, 20.0f);
    EXPECT_NEAR(f[2], 0.0f, 1000.0f);
}

// Through the thruster force the notes of thrusters at capacity follow the
// dialogue's level of result output: written above 3 only.
TEST(Thrall, TheThrusterForceNotesCapacityAtTheDialoguesResultLevel) {
    for (int level : {3, 4}) {
        ring(4, 1.0e5f, 50.0f, 2);
        auto& ata = model::ATADAT;
        ata.atafst = {0.0f, 0.0f, 3.0e7f};  // more yaw moment than the thrusters have
        model::SYSSTA(model::SS_ATA) = 2;
        dialogue::VORNSET(dialogue::vp::IRESU, level);
        std::array<float, 3> f{};
        int ist = 0;
        testing::internal::CaptureStdout();
        environment::FMTHRU(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{}, f, 6, ist);
        const std::string out = captured();
        dialogue::VORNSET(dialogue::vp::IRESU, 1);
        ASSERT_EQ(ist, 0) << out;
        EXPECT_EQ(out.find(" reaches capacity") != std::string::npos, level > 3) << level << out;
    }
}

TEST(Thrall, WithoutHeadingPriorityEveryThrusterOverCapacityIsClipped) {
    ring(4, 1.0e5f, 50.0f, 2);
    model::ATADAT.hdprio = 0;
    const Alloc a = allocate({0.0f, 0.0f, 3.0e7f});  // 4 x 50 m x 1e5 N = 2e7 Nm at most
    ASSERT_EQ(a.istat, 0) << a.out;
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(std::fabs(THRDAT.tforce(i)), 1.0e5f) << i;
    EXPECT_NEAR(a.got[2], 2.0e7f, 10.0f);
    // Signs kept: pulling the other way clips to minus the capacity.
    const Alloc b = allocate({0.0f, 0.0f, -3.0e7f});
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(THRDAT.tforce(i), -1.0e5f);
    EXPECT_NEAR(b.got[2], -2.0e7f, 10.0f);
}

TEST(Thrall, HeadingPriorityKeepsTheThrustersWithinCapacity) {
    ring(4, 1.0e5f, 50.0f);
    model::ATADAT.hdprio = 1;
    const std::array<float, 3> f{3.0e5f, 1.0e5f, 1.5e7f};
    const Alloc a = allocate(f, 4);
    ASSERT_EQ(a.istat, 0) << a.out;
    for (int i = 1; i <= 4; ++i) EXPECT_LE(std::fabs(THRDAT.tforce(i)), 1.0e5f * 1.001f) << i;
    // Less than asked, the yaw moment kept in preference to the horizontal force.
    EXPECT_LT(std::hypot(a.got[0], a.got[1]), std::hypot(f[0], f[1]));
    EXPECT_GT(a.got[2] / f[2], std::hypot(a.got[0], a.got[1]) / std::hypot(f[0], f[1]));
    EXPECT_NE(a.out.find(" reaches capacity"), std::string::npos) << a.out;
}

TEST(Thrall, TooFewThrustComponentsFailAndAreNotKept) {
    ring(1, 1.0e5f, 10.0f);  // one azimuth thruster: 2 components for 3 axes
    Alloc a = allocate({1e4f, 0, 0});
    EXPECT_EQ(a.istat, -1);
    EXPECT_NE(a.out.find("Not enough available thrusters to do allocation"), std::string::npos) << a.out;
    EXPECT_EQ(THRALC.isetup, 0);
    EXPECT_EQ(a.got[0], 0.0f);
    // Controlling two axes it works.
    model::ATADAT.dpmask = {1, 1, 0};
    a = allocate({1e4f, 2e4f, 0});
    ASSERT_EQ(a.istat, 0) << a.out;
    EXPECT_NEAR(a.got[0], 1e4f, 1.0f);
    EXPECT_NEAR(a.got[1], 2e4f, 1.0f);
}

TEST(Thrall, ChangedThrustersGetANewSetUp) {
    ring(4, 5.0e5f, 50.0f);
    ASSERT_EQ(allocate({0, 0, 1.0e6f}).istat, 0);
    EXPECT_EQ(THRALC.isetup, 1);
    // Move the thrusters out to 100 m: the same moment now needs half the thrust.
    for (int i = 1; i <= 4; ++i) THRDAT.ttpx1(i) *= 2.0f, THRDAT.ttpx2(i) *= 2.0f;
    const Alloc a = allocate({0, 0, 1.0e6f});
    ASSERT_EQ(a.istat, 0);
    EXPECT_NEAR(a.got[2], 1.0e6f, 50.0f);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(THRDAT.tforce(i), 2500.0f, 1.0f);
    // A thruster taken off the DP system takes no share any more.
    THRDAT.ithrdp(4) = 1;
    THRDAT.tforce(4) = 123.0f;
    const Alloc b = allocate({1.0e4f, 0, 0});
    ASSERT_EQ(b.istat, 0);
    EXPECT_EQ(THRDAT.tforce(4), 123.0f);
    EXPECT_NEAR(b.got[0], 1.0e4f, 1.0f);
}

}  // namespace

}  // namespace thrall_test
