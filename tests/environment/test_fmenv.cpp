// The wave-drift force, the thruster force and the environmental force at a vessel state.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "env_fixture.hpp"
#include "environment/fmenv.hpp"
#include "environment/wavspc.hpp"
#include "environment/fmthru.hpp"
#include "environment/forces.hpp"
#include "environment/wafor.hpp"
#include "tests/support/scripted_port.hpp"

namespace test_fmenv {

namespace {

using namespace environment;
using envtest::Env;
using envtest::EnvRun;
using model::VESSEL_DAT;

constexpr float kPi = 3.1415927f;

// A sea of NF frequencies dw, 2 dw, ... with one constant density S0 per direction.
plat::Array2<float> sea(int nf, float dw, std::vector<float> dirs, float s0) {
    plat::Array2<float> t(plat::Bounds{0, nf}, plat::Bounds{0, static_cast<int>(dirs.size())});
    for (int i = 1; i <= nf; ++i) t(i, 0) = i * dw;
    for (std::size_t j = 0; j < dirs.size(); ++j) {
        t(0, static_cast<int>(j + 1)) = dirs[j];
        for (int i = 1; i <= nf; ++i) t(i, static_cast<int>(j + 1)) = s0;
    }
    return t;
}

// Drift coefficients over the frequencies FRE and directions DIRS: component k at direction l is k * val[l].
void drift_table(std::vector<float> fre, std::vector<float> dirs, std::vector<float> val, int ncomp) {
    auto& vd = model::VESSEL_DAT;
    const int nf = static_cast<int>(fre.size()), nd = static_cast<int>(dirs.size());
    vd.cwad.allocate(nf, nd, ncomp);
    vd.cwad_fre.allocate(nf);
    vd.cwad_dir.allocate(nd);
    for (int k = 1; k <= nf; ++k) vd.cwad_fre(k) = fre[static_cast<std::size_t>(k - 1)];
    for (int l = 1; l <= nd; ++l) {
        vd.cwad_dir(l) = dirs[static_cast<std::size_t>(l - 1)];
        for (int k = 1; k <= nf; ++k)
            for (int i = 1; i <= ncomp; ++i) vd.cwad(k, l, i) = static_cast<float>(i) * val[static_cast<std::size_t>(l - 1)];
    }
    vd.cwad_present = 1;
}

struct Drift {
    std::array<float, 3> f{};
    int istat = 9;
    void run(const plat::Array2<float>& t, float heading, float curspd = 0.0f, float curdrn = 0.0f,
             std::array<float, 3> vel = {}, int idamp = 0, std::array<float, 2> rates = {}, int icurwd = 0) {
        const auto& vd = model::VESSEL_DAT;
        WAFOR(f, vel, heading, curspd, curdrn, WaveTable(t, static_cast<int>(t.extent(1)) - 1,
                                                          static_cast<int>(t.extent(2)) - 1),
              vd.cwad_dir, vd.cwad_fre, vd.cwad, vd.wddc, idamp, rates, icurwd, 6, istat);
    }
};

using WaveDrift = EnvRun;

TEST_F(WaveDrift, LongCrestedSeaIntegratesCoefficientTimesDensity) {
    drift_table({0.2f, 2.0f}, {0.0f}, {1000.0f}, 3);
    const float dw = 0.01f, s0 = 0.5f;
    const int nfs = 150;
    Drift d;
    d.run(sea(nfs, dw, {0.7f}, s0), 0.0f);
    EXPECT_EQ(d.istat, 0);
    const float expect = 2.0f * 1000.0f * s0 * dw * (nfs - 1);  // the frequencies below 0.2 take its value
    EXPECT_NEAR(d.f[0], expect, 1e-3f * expect);
    EXPECT_NEAR(d.f[2], 3 * expect, 3e-3f * expect);
    // One coefficient direction serves every wave direction; the damping table is then not used.
    auto& vd = model::VESSEL_DAT;
    vd.wddc.allocate(2, 1, 3, 3);
    vd.wddc.fill(100.0f);
    Drift e;
    e.run(sea(nfs, dw, {2.5f}, s0), 1.0f, 0.0f, 0.0f, {1.0f, 1.0f, 0.0f}, 1);
    EXPECT_NEAR(e.f[0], expect, 1e-3f * expect);
}

TEST_F(WaveDrift, CoefficientsAtTheRelativeWaveDirection) {
    drift_table({0.1f, 3.0f}, {0.0f, kPi / 2, kPi}, {1.0f, 3.0f, 5.0f}, 3);
    const float dw = 0.02f, s0 = 1.0f;
    const float unit = 2.0f * s0 * dw * 99;  // the integral of a unit coefficient over 100 frequencies
    struct Case {
        float wave, heading, coef;
    };
    for (const Case c : {Case{0.3f, 0.3f, 1.0f}, Case{kPi / 4 + 1.0f, 1.0f, 2.0f}, Case{0.5f + 1.5f * kPi, 0.5f, 5.0f},
                         Case{0.2f, 0.2f + kPi / 2, 5.0f}}) {
        Drift d;
        d.run(sea(100, dw, {c.wave}, s0), c.heading);
        EXPECT_NEAR(d.f[0] / unit, c.coef, 1e-3f) << c.wave << " " << c.heading;
        EXPECT_NEAR(d.f[1] / unit, 2 * c.coef, 2e-3f);
    }
    // Two direction columns add up.
    Drift two;
    two.run(sea(100, dw, {0.0f, kPi / 2}, s0), 0.0f);
    EXPECT_NEAR(two.f[0] / unit, 4.0f, 2e-3f);
    // No direction column: no force, no error.
    Drift none;
    none.run(sea(100, dw, {}, s0), 0.0f);
    EXPECT_EQ(none.istat, 0);
    EXPECT_EQ(none.f, (std::array<float, 3>{0, 0, 0}));
}

TEST_F(WaveDrift, DampingAndCurrentInteraction) {
    drift_table({0.1f, 3.0f}, {0.0f, kPi}, {1.0f, 1.0f}, 3);
    auto& vd = model::VESSEL_DAT;
    vd.wddc.allocate(2, 2, 3, 3);
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 2; ++l) vd.wddc(k, l, 1, 1) = 0.5f;  // surge coefficient per surge velocity
    const float unit = 2.0f * 0.02f * 99;
    Drift plain, moving, off;
    plain.run(sea(100, 0.02f, {0.3f}, 1.0f), 0.0f, 0.0f, 0.0f, {}, 1);
    moving.run(sea(100, 0.02f, {0.3f}, 1.0f), 0.0f, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}, 1);  // relative velocity -1
    off.run(sea(100, 0.02f, {0.3f}, 1.0f), 0.0f, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}, 0);
    EXPECT_NEAR(plain.f[0] / unit, 1.0f, 1e-3f);
    EXPECT_NEAR(moving.f[0] / unit, 0.5f, 1e-3f);
    EXPECT_NEAR(off.f[0] / unit, 1.0f, 1e-3f);

    // Interaction: a relative current of 1 m/s along +x scales a positive surge drift by 1.1, a negative one by 0.9.
    Drift with, against, other;
    with.run(sea(100, 0.02f, {0.3f}, 1.0f), 0.4f, 1.0f, 0.4f, {}, 0, {0.1f, 0.0f}, 1);
    EXPECT_NEAR(with.f[0] / unit, 1.1f, 1e-3f);
    drift_table({0.1f, 3.0f}, {0.0f, kPi}, {-1.0f, -1.0f}, 3);
    against.run(sea(100, 0.02f, {0.3f}, 1.0f), 0.4f, 1.0f, 0.4f, {}, 0, {0.1f, 0.0f}, 1);
    EXPECT_NEAR(against.f[0] / unit, -0.9f, 1e-3f);
    other.run(sea(100, 0.02f, {0.3f}, 1.0f), 0.4f, 1.0f, 0.4f, {}, 0, {0.1f, 0.0f}, 2);
    EXPECT_NEAR(other.f[0] / unit, -1.0f, 1e-3f);
}

TEST_F(WaveDrift, CoefficientTableWithoutDirectionsIsAnError) {
    auto& vd = model::VESSEL_DAT;
    vd.cwad.allocate(2, 0, 3);
    vd.cwad_fre.allocate(2);
    vd.cwad_dir.allocate(0);
    Drift d;
    d.run(sea(10, 0.1f, {0.0f}, 1.0f), 0.0f);
    EXPECT_EQ(d.istat, -1);
    EXPECT_EQ(d.f, (std::array<float, 3>{0, 0, 0}));
    const std::string out = listing();
    EXPECT_NE(out.find(" *********** ERROR  1 in WAFOR ************\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Non-positive number of wave directions: 0"), std::string::npos) << out;
}

using EnvironmentalForce = EnvRun;

struct Fmenv {
    std::array<float, 3> tot{9, 9, 9}, drf{9, 9, 9}, wnd{9, 9, 9}, cur{9, 9, 9}, fix{9, 9, 9};
    int istat = 9;
    void run(std::array<float, 3> state) { FMENV(tot, drf, wnd, cur, fix, state, 6, istat, testsupport::ScriptedPort{}); }
};

TEST_F(EnvironmentalForce, NothingDefinedGivesZero) {
    Fmenv e;
    e.run({100.0f, 50.0f, 1.0f});
    EXPECT_EQ(e.istat, 0);
    for (auto* a : {&e.tot, &e.drf, &e.wnd, &e.cur, &e.fix}) EXPECT_EQ(*a, (std::array<float, 3>{0, 0, 0}));
    // Drift coefficients but no sea state: the table (without directions) is never used.
    model::VESSEL_DAT.cwad_present = 1;
    e.run({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(e.istat, 0);
}

TEST_F(EnvironmentalForce, SumsDriftCurrentWindAndFixedAtTheHeading) {
    // Wind coefficients that tell the relative direction: c(alpha) = alpha.
    auto& vd = model::VESSEL_DAT;
    vd.cwin_present = 1;
    vd.cwin.allocate(2, 3);
    vd.cwin_dir.allocate(2);
    vd.cwin_dir(1) = 0.0f;
    vd.cwin_dir(2) = 2 * kPi;
    vd.cwin(2, 1) = vd.cwin(2, 2) = vd.cwin(2, 3) = 2 * kPi;
    model::WINDAT.WINSPD = 2.0f;
    model::WINDAT.WINDRN = 0.5f;
    Fmenv e;
    e.run({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(e.wnd[0] / 4.0f, 2 * kPi - 0.5f, 1e-4f);
    model::WINDAT.WINDRN = 1.0f;
    e.run({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(e.wnd[0], 0.0f, 1e-4f);

    // Current: the water velocity in vessel axes is (U cos(b - psi), U sin(b - psi)).
    vd.ccur_present = 1;
    vd.ccurq.allocate(3, 3);
    vd.ccurq_dir.allocate(3);
    vd.ccurq_dir(1) = 0.0f;
    vd.ccurq_dir(2) = kPi;
    vd.ccurq_dir(3) = 2 * kPi;
    for (int i = 1; i <= 3; ++i) vd.ccurq(1, i) = 10.0f * i, vd.ccurq(2, i) = -30.0f * i, vd.ccurq(3, i) = 10.0f * i;
    model::CURDAT.CURSPD = 2.0f;
    model::CURDAT.CURDRN = 1.0f + kPi;  // from ahead: flow towards the stern
    e.run({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(e.cur[0], -30.0f * 4.0f, 1e-2f);
    model::CURDAT.CURDRN = 1.0f + kPi / 2;  // from port: relative direction pi/2, halfway
    e.run({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(e.cur[1], 2 * -10.0f * 4.0f, 2e-2f);

    // Fixed force and a long-crested sea with drift coefficients.
    const std::array<float, 3> ff{1000.0f, 0.0f, 0.0f};
    model::set_fixedforce(std::span<const float>(ff));
    drift_table({0.1f, 3.0f}, {0.0f}, {200.0f}, 3);
    SeaState s;
    s.shape.hs = 3.0f;
    s.shape.period = 9.0f;
    set_sea_state(s);
    frame::ERRSET();  // an earlier failure does not make FMENV fail
    e.run({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(e.istat, 0);
    EXPECT_FALSE(frame::ERRGET());
    EXPECT_GT(e.drf[0], 0.0f);
    EXPECT_NEAR(e.fix[0], 1000.0f * std::cos(1.0f), 1e-2f);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(e.tot[static_cast<std::size_t>(k)],
                        e.drf[static_cast<std::size_t>(k)] + e.cur[static_cast<std::size_t>(k)] +
                            e.wnd[static_cast<std::size_t>(k)] + e.fix[static_cast<std::size_t>(k)]);
    // The position does not matter, only the heading.
    Fmenv moved;
    moved.run({1500.0f, -300.0f, 1.0f});
    EXPECT_EQ(moved.tot, e.tot);
    // Zero current speed: zero current force.
    model::CURDAT.CURSPD = 0.0f;
    e.run({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(e.cur, (std::array<float, 3>{0, 0, 0}));

    // Six components: the heading is the sixth.
    std::array<float, 6> t6{}, d6{}, w6{}, c6{}, f6{};
    int st = 9;
    FMENV(t6, d6, w6, c6, f6, std::array<float, 6>{0, 0, 0, 0, 0, 1.0f}, 6, st, testsupport::ScriptedPort{});
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(f6[0], 1000.0f * std::cos(1.0f), 1e-2f);
}

TEST_F(EnvironmentalForce, FailuresOfDriftAndFixedForce) {
    // A drift table without directions: status -1, all arrays but the drift zero.
    auto& vd = model::VESSEL_DAT;
    vd.cwad_present = 1;
    vd.cwad.allocate(2, 0, 3);
    vd.cwad_fre.allocate(2);
    vd.cwad_dir.allocate(0);
    SeaState s;
    s.shape.hs = 3.0f;
    s.shape.period = 9.0f;
    set_sea_state(s);
    const std::array<float, 3> ff{1000.0f, 0.0f, 0.0f};
    model::set_fixedforce(std::span<const float>(ff));
    Fmenv e;
    e.run({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(e.istat, -1);
    EXPECT_EQ(e.tot, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(e.fix, (std::array<float, 3>{0, 0, 0}));
    // Four components: the fixed-force store refuses them.
    vd.cwad_present = 0;
    std::array<float, 4> t4{9, 9, 9, 9}, d4{}, w4{}, c4{}, f4{};
    int st = 0;
    FMENV(t4, d4, w4, c4, f4, std::array<float, 4>{0, 0, 0, 0}, 6, st, testsupport::ScriptedPort{});
    EXPECT_EQ(st, -1);
    EXPECT_EQ(t4, (std::array<float, 4>{0, 0, 0, 0}));
    // A swell the spectrum refuses (deviation not below its period): the
    // drift force fails with the refusal instead of using the wind-sea part
    // of the table; the same sea with a usable deviation gives a drift force.
    model::set_fixedforce(std::span<const float>(std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    drift_table({0.1f, 3.0f}, {-7.0f, 7.0f}, {1.0e3f, 1.0e3f}, 3);
    s.sigs = 0.5f;
    s.type = SPEC_JONSWAP;
    s.hss = 2.0f;
    s.tps = 5.0f;
    set_sea_state(s);
    Fmenv ok;
    ok.run({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(ok.istat, 0);
    EXPECT_NE(ok.drf[0], 0.0f);
    s.type = SPEC_JONSWAP;
    s.hss = 2.0f;
    s.tps = 5.0f;
    s.sigs = 6.0f;
    set_sea_state(s);
    Fmenv g;
    g.run({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(g.istat, -1);
    EXPECT_LT(wave_spectrum_status(), 0);
    EXPECT_EQ(g.tot, (std::array<float, 3>{0, 0, 0}));
}

using Thrusters = Env;

TEST_F(Thrusters, GivenThrustAndControllerForce) {
    std::array<float, 3> f{9, 9, 9};
    int st = 9;
    FMTHRU(std::array<float, 3>{}, std::array<float, 3>{}, f, 6, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(f, (std::array<float, 3>{0, 0, 0}));

    auto& th = model::THRDAT;
    th.nthr = 2;
    th.tforce(1) = 1000.0f, th.tdir(1) = kPi / 2, th.ttpx1(1) = -50.0f, th.ttpx2(1) = 0.0f, th.ithrdp(1) = 1;
    th.tforce(2) = 500.0f, th.tdir(2) = 0.0f, th.ttpx1(2) = 0.0f, th.ttpx2(2) = 5.0f, th.ithrdp(2) = 2;
    th.ttpx3(1) = 2.0f;
    model::SYSSTA(model::SS_THRUSTERS) = 1;
    FMTHRU(std::array<float, 3>{0, 0, 0.3f}, std::array<float, 3>{}, f, 6, st);
    EXPECT_NEAR(f[0], 0.0f, 1e-3f);
    EXPECT_NEAR(f[1], 1000.0f, 1e-3f);
    EXPECT_NEAR(f[2], 1000.0f * -50.0f, 1e-2f);  // the DP thruster gives nothing on its own
    std::array<float, 6> f6{};
    FMTHRU(std::array<float, 6>{}, std::array<float, 6>{}, f6, 6, st);
    EXPECT_NEAR(f6[3], -1000.0f * 2.0f, 1e-2f);  // heeling moment of the thrust at 2 m
    EXPECT_NEAR(f6[4], 0.0f, 1e-2f);
    EXPECT_NEAR(f6[5], -50000.0f, 1e-1f);

    // Controller, switch 1, mask (1, 0, 1): at the target the static force remains; a heading error of
    // 350 degrees counts as -10.
    model::SYSSTA(model::SS_THRUSTERS) = 0;
    model::SYSSTA(model::SS_ATA) = 1;
    auto& ata = model::ATADAT;
    ata.atafst = {100.0f, 200.0f, 300.0f};
    ata.dpmask = {1, 0, 1};
    FMTHRU(std::array<float, 3>{}, std::array<float, 3>{}, f, 6, st);
    EXPECT_EQ(f, (std::array<float, 3>{100.0f, 0.0f, 300.0f}));
    ata.atafst = {};
    ata.atastf(3, 3) = 1000.0f;
    ata.atagrf = {0.0f, 0.0f, 350.0f * kPi / 180.0f};
    FMTHRU(std::array<float, 3>{}, std::array<float, 3>{}, f, 6, st);
    EXPECT_NEAR(f[2], 1000.0f * -10.0f * kPi / 180.0f, 1e-2f);
    // Position error turned into vessel axes and the damping of the velocity.
    ata.atagrf = {10.0f, 0.0f, kPi / 2};
    ata.atastf(1, 1) = 50.0f;
    ata.atadmp(1, 1) = 7.0f;
    ata.dpmask = {1, 1, 1};
    FMTHRU(std::array<float, 3>{0.0f, 0.0f, kPi / 2}, std::array<float, 3>{0.0f, 2.0f, 0.0f}, f, 6, st);
    EXPECT_NEAR(f[0], 50.0f * 0.0f - 7.0f * 2.0f, 1e-3f);  // north error is abeam for an east heading
    // Switch 2 hands the force to the thruster allocation, which fails
    // without thrusters under DP control: the failure is reported, status -1
    // (the allocated force itself is tested with the allocation).
    model::SYSSTA(model::SS_ATA) = 2;
    FMTHRU(std::array<float, 3>{}, std::array<float, 3>{}, f, 6, st);
    EXPECT_EQ(st, -1);
    // Neither 3 nor 6 components.
    std::array<float, 4> f4{};
    FMTHRU(std::array<float, 4>{}, std::array<float, 4>{}, f4, 6, st);
    EXPECT_EQ(st, -1);
}

}  // namespace

}  // namespace test_fmenv
