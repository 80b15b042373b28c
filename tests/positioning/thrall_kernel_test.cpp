// The thruster allocation as a kernel: THRALL on tables of the test's own,
// linked without the dialogue library (this executable links the
// positioning library alone), with a print level the test hands in through
// a scripted dialogue port.  The
// produced force is checked against the sum of the thrusts, the capacity
// notes against the level.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fio.hpp"
#include "positioning/thrall.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

using namespace positioning;

// A dialogue port with a results print level of the test's own; its log
// shows how often the level is looked up.
testsupport::ScriptedPort level_port(int level) {
    testsupport::ScriptedPort talk;
    talk.words[frame::port_words::results_print_level] = level;
    return talk;
}

// N azimuth (TYPE 1) or tangential fixed (TYPE 2) thrusters of capacity CAP
// on a circle of radius R, all under DP, with their own set-up and work.
struct Rig {
    int n = 0;
    std::vector<float> ftmax, tforce, tdir, x, y;
    std::vector<int> type, dp;
    std::vector<float> g, a, weights, work1, work2;
    OptforCounts counts;
    int isetup = 0;
    Rig(int nt, float cap, float r, int kind) : n(nt) {
        const auto un = static_cast<std::size_t>(nt);
        ftmax.assign(un, cap);
        tforce.assign(un, 0.0f);
        tdir.assign(un, 0.0f);
        type.assign(un, kind);
        dp.assign(un, 2);
        for (int i = 0; i < nt; ++i) {
            const double phi = 2.0 * M_PI * i / nt;
            x.push_back(static_cast<float>(r * std::cos(phi)));
            y.push_back(static_cast<float>(r * std::sin(phi)));
            tdir[static_cast<std::size_t>(i)] = static_cast<float>(phi + M_PI / 2.0);
        }
        g.assign(6 * un, 0.0f);
        a.assign(6 * un, 0.0f);
        weights.assign(un, 0.0f);
        work1.assign(6 * un, 0.0f);
        work2.assign(25 * un, 0.0f);
    }
    ThrusterTables tables() {
        return {.nt = n, .n = n, .ftmax = ftmax, .tforce = tforce, .tdir = tdir, .ttpx1 = x, .ttpx2 = y,
                .ithrty = type, .ithrdp = dp};
    }
    AllocationSetup setup(int lwork2) {
        return {.g = g, .a = a, .counts = counts, .isetup = isetup, .weights = weights, .work1 = work1,
                .work2 = work2, .lwork2 = lwork2};
    }
    // The force the thrusters now produce, in double precision.
    std::array<double, 3> produced() const {
        std::array<double, 3> f{};
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            const double t = tforce[i], co = std::cos(tdir[i]), si = std::sin(tdir[i]);
            f[0] += t * co, f[1] += t * si, f[2] += t * (x[i] * si - y[i] * co);
        }
        return f;
    }
};

struct Outcome {
    std::array<float, 3> f{};
    int istat = 0;
    std::string out;
};

Outcome allocate(Rig& rig, std::array<float, 3> f, int hdprio, testsupport::ScriptedPort& talk, int lwork2 = -1) {
    Outcome o;
    o.f = f;
    const std::array<int, 3> mask{1, 1, 1};
    testing::internal::CaptureStdout();
    THRALL(o.f, mask, hdprio, rig.tables(), rig.setup(lwork2 < 0 ? 25 * rig.n : lwork2), 6, talk, o.istat);
    (void)plat::fio::flush(6);
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

TEST(ThrallKernel, TheForceHandedBackIsTheSumOfTheThrusts) {
    struct Case {
        const char* name;
        int kind, hdprio;
        std::array<float, 3> f;
        bool over;
    };
    const Case cases[] = {
        {"within capacity", 1, 0, {2.0e4f, -1.0e4f, 5.0e5f}, false},
        {"clipped", 2, 0, {0.0f, 0.0f, 3.0e7f}, true},
        {"heading priority", 1, 1, {3.0e5f, 1.0e5f, 1.5e7f}, true},
    };
    for (const Case& c : cases) {
        Rig rig(4, 1.0e5f, 50.0f, c.kind);
        testsupport::ScriptedPort talk = level_port(0);
        const Outcome o = allocate(rig, c.f, c.hdprio, talk);
        ASSERT_EQ(o.istat, 0) << c.name << o.out;
        const auto p = rig.produced();
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(o.f[k], p[k], 1.0 + 1e-5 * std::fabs(p[k])) << c.name << " " << k;
            if (!c.over) {
                EXPECT_NEAR(o.f[k], c.f[k], 1.0 + 1e-4 * std::fabs(c.f[k])) << c.name << " " << k;
            }
        }
        for (std::size_t i = 0; i < 4; ++i) EXPECT_LE(std::fabs(rig.tforce[i]), 1.0e5f * 1.001f) << c.name << i;
        EXPECT_TRUE(o.out.empty()) << c.name << o.out;  // level 0: no notes
    }
}

TEST(ThrallKernel, CapacityNotesFollowTheHandedLevel) {
    for (const int level : {3, 4}) {
        Rig rig(4, 1.0e5f, 50.0f, 2);
        testsupport::ScriptedPort talk = level_port(level);
        const Outcome o = allocate(rig, {0.0f, 0.0f, 3.0e7f}, 0, talk);
        ASSERT_EQ(o.istat, 0) << o.out;
        EXPECT_EQ(talk.log, std::vector<std::string>{"level 4"});  // looked up once, and nothing else asked
        std::string notes;
        if (level > 3)
            for (int i = 1; i <= 4; ++i)
                notes += plat::fio::format("(/,A,I3,A)", " **** Thruster", i, " reaches capacity") + "\n";
        EXPECT_EQ(o.out, notes) << level;
    }
}

TEST(ThrallKernel, AShortWorkSpaceIsReportedAndLeavesTheForce) {
    Rig rig(4, 1.0e5f, 50.0f, 1);
    testsupport::ScriptedPort talk = level_port(4);
    const Outcome o = allocate(rig, {1.0e4f, 0.0f, 0.0f}, 0, talk, 99);
    EXPECT_EQ(o.istat, -1);
    EXPECT_NE(o.out.find("THRALL"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Insufficient workspace. Needed:  100. Available:   99"), std::string::npos) << o.out;
    EXPECT_EQ(o.f, (std::array<float, 3>{1.0e4f, 0.0f, 0.0f}));
}

}  // namespace
