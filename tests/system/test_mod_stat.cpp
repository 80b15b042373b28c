// The statistical parameters (MODSTA), the wave-drift damping item
// (MODWDDMP) and the fixed-force store.
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "frame/dvkerr.hpp"
#include "model/vessel_dat.hpp"
#include "system/statpar.hpp"
#include "system/wddmod.hpp"
#include "test_mod_fixture.hpp"

namespace {

using testsupport::script;

using namespace modtest;
using ModStat = ModRun;

int run_modsta(float& durat) {
    int ist = 0;
    MODSTA(std::span<int, 14>(SYSSTA.word), SYSSTA.quantile, durat, ist);
    return ist;
}

TEST_F(ModStat, FirstEntryAndDuration) {
    input(script({
        "1",   // DURATION;   Short term statistics
        "30",  // Duration short-term stat. (min)
        "1",   // DURATION;   Short term statistics
        "",    // Duration short-term stat. (min): the default
        "0",   // Return
    }));
    float durat = 10800.0f;
    EXPECT_EQ(run_modsta(durat), 0);
    EXPECT_FLOAT_EQ(durat, 1800.0f);
    const std::string l = listing();
    const std::string entry = " \n \n As default DORVAK assumes NON-Rayleigh distr. LF MOTIONS\n"
                                " At present, NON-Rayleigh distr. LF MOTIONS are calculated\n"
                                " \n As default DORVAK assumes NON-Rayleigh distr. WF TENSIONS\n"
                                " At present, NON-Rayleigh distr. WF TENSIONS are calculated\n"
                                " \n DORVAK may calculate EXPECTED maxima (default),\n"
                                " MOST PROBABLE or MAXIMA based on QUANTILES.\n"
                                " At present, EXPECTED maxima are calculated\n";
    EXPECT_EQ(l.substr(0, entry.size()), entry);
    EXPECT_NE(l.find(" Duration short-term stat. (min)      (     180.000      ) : 30"), std::string::npos) << l;
    EXPECT_NE(l.find(" Duration short-term stat. (min)      (     30.0000      ) : "), std::string::npos) << l;
}

TEST_F(ModStat, DurationRange) {
    input(script({
        "1",     // DURATION;   Short term statistics
        "0.5",   // Duration short-term stat. (min)
        "1500",  // Duration short-term stat. (min)
        "2",     // Duration short-term stat. (min)
        "0",     // Return
    }));
    float durat = 10800.0f;
    EXPECT_EQ(run_modsta(durat), 0);
    EXPECT_FLOAT_EQ(durat, 120.0f);
    EXPECT_EQ(count_of(listing(), "** WARNING **"), 2);
}

TEST_F(ModStat, QuantileAndKindOfMaxima) {
    input("7\n0.95\n6\n0\n");
    float durat = 10800.0f;
    EXPECT_EQ(run_modsta(durat), 0);
    EXPECT_FLOAT_EQ(SYSSTA.quantile, 0.95f);
    EXPECT_EQ(SYSSTA(SS_MAXKIND), 2);
    EXPECT_NE(listing().find(" \n MAXIMA will be based on the0.950 quantile\n"), std::string::npos);
    // The next visit shows the quantile with one decimal.
    restart("0\n");
    EXPECT_EQ(run_modsta(durat), 0);
    EXPECT_NE(listing().find(" Present quantile value:  0.9\n"), std::string::npos);
}

TEST_F(ModStat, QuantileAloneKeepsTheKind) {
    SYSSTA(SS_MAXKIND) = 1;
    input(script({
        "7",     // Value of QUANTILE
        "0.05",  // QUANTILE for calc. of maxima. (0.1 - 0.999)
        "1.0",   // QUANTILE for calc. of maxima. (0.1 - 0.999)
        "0.5",   // QUANTILE for calc. of maxima. (0.1 - 0.999)
        "0",     // Return
    }));
    float durat = 10800.0f;
    EXPECT_EQ(run_modsta(durat), 0);
    EXPECT_FLOAT_EQ(SYSSTA.quantile, 0.5f);
    EXPECT_EQ(SYSSTA(SS_MAXKIND), 1);
    EXPECT_EQ(count_of(listing(), "** WARNING **"), 2);
}

TEST_F(ModStat, RayleighSwitches) {
    SYSSTA(SS_WF_RAYLEIGH) = 1;
    input(script({
        "2",  // LF MOTION;  Rayleigh/Non-Rayleigh extremes
        "y",  // Assume Rayleigh-distributed peaks ?
        "3",  // WF TENSION; Rayleigh/Non-Rayleigh extremes
        "",   // Assume Rayleigh-distributed WF tension peaks?: the default
        "4",  // EXPECTED MAXIMA should be calculated
        "0",  // Return
    }));
    float durat = 10800.0f;
    EXPECT_EQ(run_modsta(durat), 0);
    EXPECT_EQ(SYSSTA(SS_LF_RAYLEIGH), 1);
    EXPECT_EQ(SYSSTA(SS_WF_RAYLEIGH), 1) << "an empty answer keeps the switch";
    EXPECT_EQ(SYSSTA(SS_MAXKIND), 0);
    const std::string l = listing();
    EXPECT_NE(l.find(" Assume Rayleigh-distributed WF tension peaks? (Y)"), std::string::npos);
    EXPECT_NE(l.find(" At present, Rayleigh distr. WF TENSIONS are calculated"), std::string::npos);
}

TEST_F(ModStat, BatchFailure) {
    batch();
    input("1\n");
    float durat = 10800.0f;
    EXPECT_LT(run_modsta(durat), 0);
    EXPECT_FLOAT_EQ(durat, 10800.0f);
}

// ------------------------------------------------------------ wave-drift damping

using ModWdd = ModRun;

TEST_F(ModWdd, NothingToDoReturns) {
    input("\n");
    int ist = 5;
    MODWDDMP(ist);
    EXPECT_EQ(ist, 0);
    const std::string l = listing();
    EXPECT_EQ(l.substr(0, 53), " \n      Wave-drift damping coefficients do not exist\n");
    EXPECT_NE(l.find(" I->  Select option (  0 ) : \n"), std::string::npos);
}

TEST_F(ModWdd, TurnOff) {
    auto& vd = model::VESSEL_DAT;
    vd.wdd_present = 1;
    vd.wddc.allocate(2, 2, 3, 3);
    input("1\n");
    int ist = 0;
    MODWDDMP(ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(vd.wdd_present, 0);
    EXPECT_FALSE(vd.wddc.allocated());
    EXPECT_NE(report().find("\n        Wave-drift damping turned off\n\n"), std::string::npos);
    // The option chosen is offered the next time.
    restart("\n");
    MODWDDMP(ist);
    EXPECT_NE(listing().find(" I->  Select option (  1 ) : "), std::string::npos);
}

TEST_F(ModWdd, EstimateNeedsWaveDriftCoefficients) {
    input("2\n");
    int ist = 0;
    MODWDDMP(ist);
    EXPECT_EQ(ist, 0);
    const std::string l = listing();
    EXPECT_NE(l.find("Wave-drift coefficients must exist"), std::string::npos);
    EXPECT_EQ(l.find("Characteristic length"), std::string::npos);
}

TEST_F(ModWdd, EstimateFillsTheDampingFromTheDriftTable) {
    auto& vd = model::VESSEL_DAT;
    vd.cwad_present = 1;
    // F = 2 w over one direction band: dF/dw = 2, no change with direction.
    vd.cwad.allocate(2, 3, 3);
    vd.cwad_fre.allocate(2);
    vd.cwad_dir.allocate(3);
    vd.cwad_fre(1) = 0.5f;
    vd.cwad_fre(2) = 1.0f;
    for (int j = 1; j <= 3; ++j) vd.cwad_dir(j) = 3.1415927f * (j - 1);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k) vd.cwad(i, j, k) = 2.0f * vd.cwad_fre(i);
    input(script({
        "2",   // Estimate damping coefficients from wave-drift coefficients?
        "12",  // Characteristic length to use in calculation
    }));
    int ist = 0;
    MODWDDMP(ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(WDDMOD.charlen, 12.0f);
    EXPECT_EQ(vd.wdd_present, 1);
    EXPECT_EQ(count_of(listing(), "Wave-drift damping coefficients calculated using Aranha's method"), 1);
    ASSERT_TRUE(vd.wddc.allocated());
    // At 0 degrees the surge-velocity damping is w/g (w dF/dw + 4 F) = 10 w^2 / g.
    EXPECT_NEAR(vd.wddc(2, 1, 1, 1), 10.0f / 9.81f, 1e-5f);
    EXPECT_NEAR(vd.wddc(1, 1, 1, 1), 0.5f / 9.81f * (0.5f * 2.0f + 4.0f), 1e-5f);
    EXPECT_NEAR(vd.wddc(2, 1, 3, 3), vd.wddc(2, 1, 2, 2) * 12.0f, 1e-5f);
}

TEST_F(ModWdd, InteractionCoefficientsAndTable) {
    auto& vd = model::VESSEL_DAT;
    vd.wdd_present = 1;
    vd.wddc.allocate(1, 2, 3, 3);
    vd.wddc.fill(0.25f);
    vd.cwad_fre.allocate(1);
    vd.cwad_fre(1) = 0.5f;
    vd.cwad_dir.allocate(2);
    vd.cwad_dir(2) = 1.5708f;
    dialogue::VORNSET(dialogue::vp::IFILE, 5);
    input("3\n0.05 -0.02\n");
    int ist = 0;
    MODWDDMP(ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(vd.icurwd, 1);
    EXPECT_FLOAT_EQ(vd.curwdf[0], 0.05f);
    EXPECT_FLOAT_EQ(vd.curwdf[1], -0.02f);
    const std::string r = report();
    EXPECT_NE(r.find("\n         Additional wavedrift/current interaction coefficients:\n\n"
                     "         Surge:       0.0500 1/(m/s)         Sway :      -0.0200 1/(m/s)\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("============= Wavedrift damping coefficients"), std::string::npos);
    EXPECT_EQ(count_of(r, "\n    1    2"), 3) << r;
}

TEST_F(ModWdd, InteractionRange) {
    input("3\n1.5 0\n0.5\n\n");
    int ist = 0;
    MODWDDMP(ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(model::VESSEL_DAT.curwdf[0], 0.5f);
    EXPECT_NE(listing().find("** WARNING **"), std::string::npos);
}

// ------------------------------------------------------------ fixed force

using ModFix = ModRun;

TEST_F(ModFix, StoreAndReadBack) {
    const std::array<float, 3> f3{10, 20, 30};
    set_fixedforce(std::span<const float>(f3));
    std::array<float, 6> f6{};
    get_fixedforce(std::span<float>(f6));
    EXPECT_EQ(f6, (std::array<float, 6>{10, 20, 0, 0, 0, 30}));
    const std::array<float, 6> g6{1, 2, 3, 4, 5, 6};
    set_fixedforce(std::span<const float>(g6));
    std::array<float, 3> g3{};
    get_fixedforce(std::span<float>(g3));
    EXPECT_EQ(g3, (std::array<float, 3>{1, 2, 6}));
    // A point of 4 elements is an error after the force has been stored.
    const std::array<float, 4> p4{1, 2, 3, 4};
    const std::array<float, 3> h3{7, 8, 9};
    set_fixedforce(std::span<const float>(h3), std::span<const float>(p4));
    EXPECT_TRUE(frame::ERRGET());
    get_fixedforce(std::span<float>(g3));
    EXPECT_EQ(g3, (std::array<float, 3>{7, 8, 9}));
    EXPECT_FALSE(frame::ERRGET());
    // Neither argument only clears the flag.
    frame::ERRSET();
    set_fixedforce(std::nullopt, std::nullopt);
    EXPECT_FALSE(frame::ERRGET());
}

}  // namespace
