// Whole runs of the environment dialogue from a line-mode input file.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "env_fixture.hpp"
#include "environment/defenv.hpp"
#include "environment/seastate.hpp"
#include "environment/wavspc.hpp"
#include "platform/fio.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

using testsupport::script;

using namespace environment;
using envtest::EnvRun;
using testsupport::count_of;
using testsupport::has;

constexpr float kPi = 3.1415927f;
const std::array<int, 4> kNoFeed{0, 0, 0, 0};


using Defenv = EnvRun;

TEST_F(Defenv, ReturnAtOnceChangesNothing) {
    input("0\n");
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(ivalid, 1);
    EXPECT_EQ(model::WINDAT.WINSPC, 'H');
    EXPECT_EQ(get_wave_change_count(), 0);
    const std::string l = listing();
    EXPECT_TRUE(has(l, " \n \n SYSTEM.MODIFY.ENVIRONMENTAL CONDITIONS                  DORVAK\n \n"
                       "   NOTE !  Propagation directions\n   ( 0 deg. towards North)\n   (90 deg. towards East)\n"))
        << l;
    EXPECT_TRUE(has(l, "DEFINE/MODIFY ENVIRONMENT"));
}

TEST_F(Defenv, WindStartValuesAndPrintout) {
    // The calm start: Harris at 10 m, 1200 m, 0.0025, 0.025.
    EXPECT_EQ(model::WINDAT.WINSPD, 0.0f);
    EXPECT_EQ(model::WINDAT.WINHGT, 10.0f);
    EXPECT_EQ(model::WINDAT.WINSCL, 1200.0f);
    EXPECT_EQ(model::WINDAT.WINCDR, 0.0025f);
    EXPECT_EQ(model::WINDAT.WINFRQ, 0.025f);
    EXPECT_EQ(model::CURDAT.NLCUR, 0);
    EXPECT_EQ(model::CURDAT.CURSPD, 0.0f);
    // Every default accepted: nothing new, IVALID untouched.
    model::WINDAT.WINSPD = 12.5f;
    model::WINDAT.WINDRN = -kPi / 2;
    input(script({
        "1",  // Wind
        "",   // Choose type (D, H, I or A): the default
        "",   // Mean wind speed (m/s): the default
        "",   // Height (m): the default
        "",   // Wind direction (deg): the default
        "",   // Scale length (m): the default
        "",   // Surface drag coefficient: the default
        "0",  // Return
    }));
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(ivalid, 1);
    EXPECT_NEAR(model::WINDAT.WINDRN, -kPi / 2, 1e-6f);
    const std::string l = listing();
    EXPECT_TRUE(has(l, " \n WIND:  Spectrum type........... : Harris\n"
                       "        Mean speed ............. :   12.50 m/s\n"
                       "        Heightion .............. :    10.0 m\n"
                       "        Direction .............. :  -90.00 deg.\n"
                       "        Scale length ........... :   1200. m\n"
                       "        Surface drag coefficient :  0.0025\n \n"))
        << l;
    EXPECT_TRUE(has(l, " Spectrum types:  D = Davenport\n                  H = Harris\n"));
    EXPECT_TRUE(has(l, "Scale length (m)"));
}

TEST_F(Defenv, WindCodesDirectionsAndParameters) {
    // X is refused and offered back; a lower-case n is the ISO spectrum; -90 deg stays -pi/2.
    input("1\nx\nn\n20\n15\n-90\n"
          "1\nd\n\n\n360\n3000\n0.003\n"
          "1\na\n\n\n\n0.05\n"
          "1\nh\n\n\n\n\n\n0\n");
    // The menus pass the static-external-forces-valid switch: any change clears it.
    int& ivalid = model::SYSSTA(model::SS_STATIC_VALID);
    ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 0);
    const std::string l = listing();
    EXPECT_TRUE(has(l, " \n  *** ERROR ***\n \n")) << l;
    EXPECT_TRUE(has(l, "( X                ) : n"));
    EXPECT_EQ(model::WINDAT.WINSPC, 'H');
    EXPECT_EQ(model::WINDAT.WINSPD, 20.0f);
    EXPECT_EQ(model::WINDAT.WINHGT, 15.0f);
    // The ISO printout has 4 lines, API 5; the API parameter and the Davenport/Harris parameters are separate.
    EXPECT_TRUE(has(l, " WIND:  Spectrum type........... : ISO\n        Mean speed ............. :   20.00 m/s\n"
                       "        Heightion .............. :    15.0 m\n"
                       "        Direction .............. :  -90.00 deg.\n \n"));
    EXPECT_TRUE(has(l, " WIND:  Spectrum type........... : API\n"));
    EXPECT_TRUE(has(l, "        Frequency factor ....... :  0.0500\n \n"));
    EXPECT_EQ(model::WINDAT.WINSCL, 3000.0f);  // kept through A and back to H
    EXPECT_EQ(model::WINDAT.WINCDR, 0.003f);
    EXPECT_EQ(model::WINDAT.WINFRQ, 0.05f);
    EXPECT_NEAR(model::WINDAT.WINDRN, 0.0f, 1e-6f);  // 360 deg: the remainder by 2 pi
    EXPECT_EQ(count_of(l, "Frequency parameter"), 1);
    EXPECT_EQ(count_of(l, "Scale length (m)"), 2);
}

TEST_F(Defenv, WindDirectionNegativeAndIsoHeightBound) {
    input(script({
        "1",    // Wind
        "i",    // Choose type (D, H, I or A)
        "40",   // Mean wind speed (m/s)
        "0.5",  // Height (m)
        "1",    // Height (m)
        "-90",  // Wind direction (deg)
        "0",    // Return
    }));
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_FLOAT_EQ(model::WINDAT.WINDRN, -kPi / 2);
    EXPECT_EQ(model::WINDAT.WINHGT, 1.0f);  // 0.5 is below 1.1 x ISOHMIN(40)
    EXPECT_TRUE(has(listing(), "Valid range of parameter  1 is (   0.742"));
}

TEST_F(Defenv, CurrentAndItsProfile) {
    // Present count 0 answered 0: ICURCH 0, no depth questions.
    input("2\n0.5\n90\n0\n0\n");
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(ivalid, 0);
    EXPECT_EQ(model::CURDAT.CURSPD, 0.5f);
    EXPECT_FLOAT_EQ(model::CURDAT.CURDRN, kPi / 2);
    EXPECT_EQ(model::CURDAT.ICURCH, 0);
    EXPECT_FALSE(has(listing(), "ZLEV, CURVEL"));
    EXPECT_TRUE(has(listing(), " \n CURRENT    Speed     :   0.00 m/s\n            Direction :   0.00 deg.\n \n"));

    // NLCUR = 2 on an empty table offers the depths 0 and 1000.
    input("2\n\n\n2\n/ / /\n/ / /\n0\n");
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(model::CURDAT.NLCUR, 2);
    EXPECT_EQ(model::CURDAT.ICURCH, 1);
    EXPECT_EQ(model::CURDAT.ZLEV(1), 0.0f);
    EXPECT_EQ(model::CURDAT.ZLEV(2), 1000.0f);
    std::string l = listing();
    EXPECT_TRUE(has(l, " ZLEV, CURVEL, CURDIR at depth 1      : / / /\n"));  // the title compressed by the dialogue
    EXPECT_TRUE(has(l, " ZLEV is water depth (pos. downwards)\n"));
    EXPECT_TRUE(has(l, "                      50.      0.       0.\n"));

    // NLCUR = 3 after the two: the third level continues with +100; answers stored in radians.
    envtest::reset_all();
    input("2\n\n\n3\n0 1.5 10\n/ / /\n/ / /\n0\n");
    ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(ivalid, 0);
    EXPECT_EQ(model::CURDAT.ZLEV(2), 100.0f);
    EXPECT_EQ(model::CURDAT.ZLEV(3), 200.0f);
    EXPECT_EQ(model::CURDAT.CURVEL(3), 1.5f);
    EXPECT_NEAR(model::CURDAT.CURDIR(3), 10.0f * kPi / 180.0f, 1e-6f);

    // NLCUR = 1: one level, no help blocks; equal depths of successive levels are accepted.
    envtest::reset_all();
    input("2\n\n\n1\n5 0.8 180\n0\n");
    const std::size_t seen = listing().size();
    (void)DEFENV(ivalid, kNoFeed);
    l = listing().substr(seen);
    EXPECT_FALSE(has(l, "ZLEV is water depth"));
    EXPECT_EQ(model::CURDAT.NLCUR, 1);
    EXPECT_EQ(model::CURDAT.CURVEL(1), 0.8f);
    envtest::reset_all();
    input("2\n\n\n2\n10 1 0\n10 1 180\n0\n");
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(model::CURDAT.ZLEV(1), 10.0f);
    EXPECT_EQ(model::CURDAT.ZLEV(2), 10.0f);
    EXPECT_NEAR(model::CURDAT.CURDIR(2), kPi, 1e-6f);
}

TEST_F(Defenv, JonswapWithItsDefaults) {
    input(script({
        "3",     // Wave
        "JONS",  // Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM)
        "4",     // Significant wave height (m)
        "8",     // Peak period (s)
        "",      // Beta: the default
        "",      // Gamma: the default
        "",      // Sigma A: the default
        "",      // Sigma B: the default
        "30",    // Wave direction (deg)
        "2",     // Short-crested representation
        "0",     // Return
    }));
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(ivalid, 0);
    const SeaState s = get_wave_parameters();
    EXPECT_EQ(s.type, SPEC_JONSWAP);
    const JonswapForm j = s.shape.jonswap();
    EXPECT_EQ(s.shape.hs, 4.0f);
    EXPECT_EQ(s.shape.period, 8.0f);
    EXPECT_EQ(j.beta, 1.25f);
    EXPECT_NEAR(j.gamma, 3.158f, 1e-3f);  // GAMJON(4, 8) offered
    EXPECT_EQ(j.siga, 0.07f);
    EXPECT_EQ(j.sigb, 0.09f);
    EXPECT_FLOAT_EQ(j.alfa, JONALF(4.0f, 2 * kPi / 8.0f, j.gamma));
    EXPECT_NEAR(s.dir, kPi / 6, 1e-6f);
    EXPECT_EQ(s.n, 2);
    EXPECT_EQ(get_wave_change_count(), 1);
    const std::string l = listing();
    EXPECT_TRUE(has(l, " WAVE    : JONSWAP SPECTRUM\n \n HS    =    0.00 m   (Significant wave height)\n"
                       " TP    =  5.000 s     (Peak period)\n"
                       " BETA  =  1.250       (Form parameter)\n GAMMA =  3.300       (Peakedness parameter)\n"
                       " SIGA  =  0.070       (Spectrum width parameter)\n"
                       " SIGB  =  0.090       (Spectrum width parameter)\n DIR   =    0.00 deg\n"
                       "           Short-crested representation : COS^( 0)\n"))
        << l;
    EXPECT_TRUE(has(l, " Short-crested representation (COS^ 0)\n      0 => Long crested waves\n"));
    EXPECT_TRUE(has(l, "( JONSWAP          ) : JONS"));
}

TEST_F(Defenv, DoublePeakedWavePrintout) {
    SeaState s = get_wave_parameters();
    s.type = SPEC_DPS;
    s.shape.hs = 3.5f;
    s.shape.period = 12.25f;
    s.dir = kPi / 2;
    set_sea_state(s);
    input(script({
        "3",  // Wave
        "",   // Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM): the default
        "",   // Significant wave height (m): the default
        "",   // Peak period (s): the default
        "",   // Wave direction (deg): the default
        "",   // Short-crested representation: the default
        "0",  // Return
    }));
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    const std::string l = listing();
    EXPECT_TRUE(has(l, " WAVE    : DPS (Double-Peaked Spectrum)\n \n HS    =    3.50 m   (Significant wave height)\n"
                       " TP    = 12.250 s     (Peak period)\n DIR   =   90.00 deg\n"))
        << l;
}

TEST_F(Defenv, TypeAnswersAndRemembered) {
    // PM alone matches nothing and is asked again; PM-1 of 4 m stores Tz = 5 sqrt(4) / 1.408.
    input("3\nPM\npm-1\n4\n\n\n0\n");
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    SeaState s = get_wave_parameters();
    EXPECT_EQ(s.type, SPEC_PM1);
    EXPECT_NEAR(s.shape.period, 7.102f, 1e-3f);
    EXPECT_EQ(count_of(listing(), "Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM)"), 2);
    // The default name keeps the type and leaves IVALID alone.
    ivalid = 1;
    input("3\n\n\n\n\n0\n");
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(ivalid, 1);
    EXPECT_EQ(get_wave_parameters().type, SPEC_PM1);
    // Ochi-Hubble never asks the wave direction; then JONSWAP offers BETA 1.25, not the stored LAMBDA1.
    input("3\nOH\n3\n12\n2\n45\n1.5\n7\n\n90\n\n"
          "3\nJO\n\n\n\n\n\n\n\n\n0\n");
    const std::size_t seen = listing().size();
    (void)DEFENV(ivalid, kNoFeed);
    const std::string l = listing().substr(seen);
    EXPECT_EQ(count_of(l, "Wave direction (deg)"), 1);
    EXPECT_TRUE(has(l, " WAVE    : OH (Ochi-Hubble Spectrum)\n \n HS1     =   3.00 m   (Significant wave height 1)\n"));
    EXPECT_TRUE(has(l, " DIR2    =  90.00 deg (Propagation direction 2)\n"));
    EXPECT_TRUE(has(l, " Peakedness parameter Lambda 2        (     6.00000      ) : \n"));
    s = get_wave_parameters();
    EXPECT_EQ(s.type, SPEC_JONSWAP);
    EXPECT_EQ(s.shape.jonswap().beta, 1.25f);
    EXPECT_EQ(s.shape.hs, 3.0f);
    EXPECT_NEAR(s.dir, kPi / 4, 1e-6f);  // the Ochi-Hubble direction 1 stayed the wave direction
    // Back to Ochi-Hubble: its own last answers are offered.
    input("3\noh\n\n\n\n\n\n\n\n\n\n0\n");
    (void)DEFENV(ivalid, kNoFeed);
    s = get_wave_parameters();
    EXPECT_EQ(s.type, SPEC_OH);
    const OchiHubbleForm o = s.shape.ochi_hubble();
    EXPECT_EQ(o.lambda1, 2.0f);
    EXPECT_EQ(o.hs2, 1.5f);
    EXPECT_EQ(o.tp2, 7.0f);
    EXPECT_NEAR(o.dir2, kPi / 2, 1e-6f);
}

TEST_F(Defenv, JonswapLowHeightAndMissingPeakPeriod) {
    // Below 0.01 m alfa uses 2 pi / 5 whatever Tp is; a zero Tp is then accepted.
    input("3\nJO\n0.005\n0\n\n\n\n\n\n\n0\n");
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    SeaState s = get_wave_parameters();
    EXPECT_EQ(s.shape.period, 0.0f);
    EXPECT_FLOAT_EQ(s.shape.jonswap().alfa, JONALF(0.005f, 1.2566371f, s.shape.jonswap().gamma));
    EXPECT_TRUE(std::isfinite(s.shape.jonswap().alfa));
    // A real sea with a zero peak period: each question is asked once (the
    // next answer, 2, is Beta); the spectrum refuses the sea with its message.
    const std::size_t before = listing().size();
    input("3\nJO\n3\n0\n2\n\n\n\n\n\n0\n");
    (void)DEFENV(ivalid, kNoFeed);
    s = get_wave_parameters();
    EXPECT_EQ(s.shape.period, 0.0f);
    EXPECT_EQ(s.shape.jonswap().beta, 2.0f);
    EXPECT_EQ(s.shape.jonswap().alfa, 0.0f);
    const std::string l = listing().substr(before);
    EXPECT_EQ(count_of(l, "Peak period (s)"), 1) << l;
    EXPECT_EQ(count_of(l, "Beta "), 1) << l;
    EXPECT_EQ(wave_spectrum_status(), 0);
    testing::internal::CaptureStdout();
    const WaveTable t = WAVSPC(testsupport::ScriptedPort{});
    EXPECT_EQ(plat::fio::flush(6), 0);
    const std::string out = testing::internal::GetCapturedStdout() + listing();
    EXPECT_LT(wave_spectrum_status(), 0);
    EXPECT_TRUE(has(out, "JONSWAP peak period must be at least 0.01 s")) << out;
    EXPECT_LT(t.rows(), 2);  // no spectrum formed
    // A usable peak period forms the spectrum again.
    input("3\nJO\n3\n9\n\n\n\n\n\n\n\n0\n");
    (void)DEFENV(ivalid, kNoFeed);
    const WaveTable u = WAVSPC(testsupport::ScriptedPort{});
    EXPECT_EQ(wave_spectrum_status(), 0);
    EXPECT_GT(u.nf(), 1);
}

TEST_F(Defenv, Swell) {
    input("4\n1.5\n12\n\n45\n0\n");
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    SeaState s = get_wave_parameters();
    EXPECT_EQ(s.hss, 1.5f);
    EXPECT_EQ(s.tps, 12.0f);
    EXPECT_NEAR(s.sigs, 1.2f, 1e-6f);  // 0.1 x the period just given
    EXPECT_NEAR(s.sdir, kPi / 4, 1e-6f);
    EXPECT_EQ(s.type, SPEC_JONSWAP);
    EXPECT_TRUE(has(listing(), " SWELL  : Gauss distribution in frequency-domain\n \n HSS   =    0.00 m   (Swell height)\n"
                               " TPS   =   10.00 s   (Peak period)\n SIGS  =   1.00 s   (Standard deviation of TPS)\n"
                               " DIR   =    0.00 deg\n"));
    // A deviation as large as the period: asked once (the next answer is
    // the direction), refused where the swell spectrum is formed.
    const std::size_t before = listing().size();
    input("4\n1\n5\n8\n30\n0\n");
    (void)DEFENV(ivalid, kNoFeed);
    s = get_wave_parameters();
    EXPECT_EQ(s.sigs, 8.0f);
    EXPECT_NEAR(s.sdir, kPi / 6, 1e-6f);
    EXPECT_EQ(count_of(listing().substr(before), "Standard dev. in period (s)"), 1);
    testing::internal::CaptureStdout();
    (void)WAVSPC(testsupport::ScriptedPort{});
    EXPECT_EQ(plat::fio::flush(6), 0);
    const std::string out = testing::internal::GetCapturedStdout() + listing();
    EXPECT_LT(wave_spectrum_status(), 0);
    EXPECT_TRUE(has(out, "Standard deviation of the swell period must be less than its peak period")) << out;
}

// ------------------------------------------------------------ numerical spectrum file

std::string spectrum_file(int flag, int nrows, int ndirs, float w0, float dw) {
    std::string f = "Numerical wave spectrum\n";
    f += std::to_string(flag);
    for (int j = 0; j < ndirs; ++j) f += " " + std::to_string(30 * j);
    f += "\n";
    for (int i = 0; i < nrows; ++i) {
        f += std::to_string(w0 + i * dw);
        for (int j = 0; j < ndirs; ++j) f += " " + std::to_string(0.1f * (j + 1) * (i + 1));
        f += "\n";
    }
    return f;
}

TEST_F(Defenv, NumericalSpectrumResampled) {
    struct Case {
        int rows, nf;
    };
    for (const Case c : {Case{40, 100}, Case{300, 300}, Case{520, -1}}) {
        envtest::reset_all();
        envtest::write_file(dir_ / "numspe.dat", spectrum_file(1, c.rows, 3, 0.1f, 0.01f));
        input(script({
            "3",    // Wave
            "NUM",  // Wave spectrum (PM-1, PM-2, JO, DPS, OH or NUM)
            "",     // File containing wave spectrum: the default
            "0",    // Return
        }));
        int ivalid = 1;
        (void)DEFENV(ivalid, kNoFeed);
        if (c.nf < 0) {  // more rows than the table holds: refused by the reader
            EXPECT_EQ(get_wave_parameters().type, SPEC_JONSWAP);
            EXPECT_EQ(get_wave_change_count(), 0);
            EXPECT_TRUE(has(listing(), "         *** ERROR in reading wave spectrum\n         from file: numspe.dat\n"));
            continue;
        }
        EXPECT_EQ(ivalid, 0);
        EXPECT_EQ(get_wave_parameters().type, SPEC_NUM);
        const WaveTable t = WAVSPC(testsupport::ScriptedPort{});
        ASSERT_EQ(t.nf(), c.nf);
        ASSERT_EQ(t.nd(), 3);
        EXPECT_NEAR(t.dir(3), 60.0f * kPi / 180.0f, 1e-6f);
        const float wlast = 0.1f + (c.rows - 1) * 0.01f;
        EXPECT_NEAR(t.freq(c.nf), wlast, 1e-4f);
        // Linear in the file's rows: density(j) = 0.1 j (1 + (w - 0.1) / 0.01) above the first row, its value below.
        for (int i = 1; i <= c.nf; i += 9) {
            const float w = t.freq(i);
            const float row = w <= 0.1f ? 1.0f : 1.0f + (w - 0.1f) / 0.01f;
            EXPECT_NEAR(t.dens(i, 2), 0.2f * row, 2e-3f * row) << i;
        }
        EXPECT_TRUE(has(report(), "\n         Wave spectrum read from file: numspe.dat\n"));
    }
}

TEST_F(Defenv, NumericalSpectrumInHertzAndBadFiles) {
    // A row at 1 Hz with 2 pi per Hz becomes 2 pi rad/s with 1 per rad/s.
    envtest::write_file(dir_ / "spec.txt", "comment\n2 0 90\n0.5 6.2831853 0\n1.0 6.2831853 12.566371\n");
    input("3\nNUM\nspec.txt\n0\n");
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    WaveTable t = WAVSPC(testsupport::ScriptedPort{});
    ASSERT_EQ(t.nf(), 100);
    EXPECT_NEAR(t.freq(100), 2 * kPi, 1e-4f);
    EXPECT_NEAR(t.dens(100, 1), 1.0f, 1e-5f);
    EXPECT_NEAR(t.dens(100, 2), 2.0f, 1e-5f);
    EXPECT_NEAR(t.dens(10, 1), 1.0f, 1e-5f);  // below the first row: its values
    EXPECT_NEAR(t.dir(2), kPi / 2, 1e-6f);
    const int count_before = get_wave_change_count();

    // A missing file, a file without frequency rows and one with a non-positive last frequency leave the sea alone.
    envtest::write_file(dir_ / "one.txt", "1 0 90\n");
    envtest::write_file(dir_ / "neg.txt", "1 0\n-0.5 1\n0 2\n");
    envtest::write_file(dir_ / "down.txt", "1 0\n0.5 1\n0.4 2\n0.6 2\n");
    input("3\nNUM\nnothere.dat\n3\nNUM\none.txt\n3\nNUM\nneg.txt\n3\nNUM\ndown.txt\n0\n");
    (void)DEFENV(ivalid, kNoFeed);
    const std::string l = listing();
    EXPECT_TRUE(has(l, "*** ERROR ** CANNOT OPEN FILE nothere.dat")) << l;
    EXPECT_TRUE(has(l, "         The file holds no frequency row\n"));
    EXPECT_TRUE(has(l, "         The last frequency is not positive\n"));
    EXPECT_TRUE(has(l, "         The frequencies are not increasing\n"));
    EXPECT_EQ(get_wave_change_count(), count_before);
    t = WAVSPC(testsupport::ScriptedPort{});
    EXPECT_EQ(t.nf(), 100);
    EXPECT_NEAR(t.dens(100, 2), 2.0f, 1e-5f);
}

// ------------------------------------------------------------ long-term store and fed mode

TEST_F(Defenv, LongTermStoreGroups) {
    files::LTSSAV.flag = true;
    // Wind: pick WIND DIR; JONSWAP: pick GAMMA, then both of direction and spreading; swell: its deviation.
    input("1\nh\n10\n20\n-45\n3\n0\n\n\n"
          "3\nJO\n2\n7\n\n\n\n\n4\n0\n10\n3\n1\n2\n0\n"
          "4\n1\n12\n\n\n3\n0\n0\n");
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    const auto& s = files::LTSSAV;
    ASSERT_EQ(s.count, 5);
    EXPECT_NEAR(s.values[0], -45.0f, 1e-4f);
    EXPECT_EQ(s.texts[0], "WIND DIR");
    EXPECT_NEAR(s.values[1], GAMJON(2.0f, 7.0f), 1e-5f);
    EXPECT_EQ(s.texts[1], "GAMMA");
    EXPECT_NEAR(s.values[2], 10.0f, 1e-4f);
    EXPECT_EQ(s.texts[2], "WAVE DIRECTION");
    EXPECT_EQ(s.values[3], 3.0f);
    EXPECT_EQ(s.texts[3], "SHORT-CRESTED PARAMETER");
    EXPECT_NEAR(s.values[4], 1.2f, 1e-6f);
    EXPECT_EQ(s.texts[4], "STANDARD DEVIATION IN PERIOD");
    // The wind group offers exactly its three items.
    const std::string l = listing();
    const auto menu = l.find("PICK ONE ITEM FOR SAVING");
    ASSERT_NE(menu, std::string::npos);
    const std::string first = l.substr(menu, l.find("Select option", menu) - menu);
    EXPECT_NE(first.find("3 : WIND DIR"), std::string::npos) << first;
    EXPECT_EQ(first.find("4 :"), std::string::npos);
}

TEST_F(Defenv, FullStoreEndsTheDialogue) {
    files::LTSSAV.flag = true;
    files::LTSSAV.count = files::LTS_MAXVAL;
    input("2\n0.7\n\n0\n");  // no menu answer after the refusal: the dialogue must have returned
    int ivalid = 1;
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(model::CURDAT.CURSPD, 0.7f);  // the group's values are already stored
    const std::string l = listing();
    EXPECT_TRUE(has(l, " *********** ERROR 11 in DEFENV ************\n Number of values to be saved is exceeded\n"))
        << l;
    EXPECT_EQ(count_of(l, "DEFINE/MODIFY ENVIRONMENT"), 1);
    // Wave answers refused by the store at the type's group are not stored.
    input("3\nPM-2\n3\n6\n");
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(get_wave_parameters().type, SPEC_JONSWAP);
    EXPECT_EQ(get_wave_change_count(), 0);
    // Swell answers are stored before their group is offered.
    input("4\n1\n9\n\n\n");
    (void)DEFENV(ivalid, kNoFeed);
    EXPECT_EQ(get_wave_parameters().hss, 1.0f);
}

TEST_F(Defenv, FedModeRestoresTheCallersWordsAroundPicks) {
    // The store refuses the first pick: the dialogue returns in the caller's state, set before the pick.
    files::LTSSAV.flag = true;
    files::LTSSAV.count = files::LTS_MAXVAL;
    input(script({
        "1",  // Wind
        "",   // Choose type (D, H, I or A): the default
        "",   // Mean wind speed (m/s): the default
        "",   // Height (m): the default
        "",   // Wind direction (deg): the default
    }));
    int ivalid = 1;
    const std::array<int, 4> feed{1, 3, 1, 0};
    (void)DEFENV(ivalid, feed);
    EXPECT_EQ(dialogue::VORNGET(8), 3);
    EXPECT_EQ(dialogue::VORNGET(11), 1);
    EXPECT_EQ(dialogue::VORNGET(12), 0);
    MACFEED();
    EXPECT_EQ(dialogue::VORNGET(8), 4);
    EXPECT_EQ(dialogue::VORNGET(11), 1);
    EXPECT_EQ(dialogue::VORNGET(12), 0);
    dialogue::VORNSET(12, 1);
    MACBACK();
    EXPECT_EQ(dialogue::VORNGET(8), 3);
    EXPECT_EQ(dialogue::VORNGET(11), 1);
    EXPECT_EQ(dialogue::VORNGET(12), 0);
    dialogue::VORNSET(8, 0);
    dialogue::VORNSET(11, 0);
}

}  // namespace
