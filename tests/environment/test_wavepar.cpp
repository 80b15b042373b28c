// The sea-state definition, the numerical spectrum store, the discretised
// spectrum handed out by WAVSPC, and the fixed-force store.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "env_fixture.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"
#include "environment/wavspc.hpp"
#include "model/fixforce.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

using namespace environment;
using envtest::Env;
using envtest::EnvRun;

using WaveParameters = Env;
using WaveParameterRun = EnvRun;

// Walks the stored sea state through one change after another. The count rises by one for each
// call that changes something, however many members differ in it, and a call that changes nothing
// returns 0 and leaves the count alone. The later expectations depend on the earlier steps, so a
// new setter call in between shifts every count after it.
TEST_F(WaveParameters, StartValuesAndChangeCount) {
    const SeaState s = get_wave_parameters();
    EXPECT_EQ(s.type, 3);
    EXPECT_EQ(s.shape.hs, 0.0f);
    EXPECT_EQ(s.shape.period, 5.0f);
    const JonswapForm j = s.shape.jonswap();
    EXPECT_EQ(j.beta, 1.25f);
    EXPECT_EQ(j.gamma, 3.3f);
    EXPECT_EQ(j.siga, 0.07f);
    EXPECT_EQ(j.sigb, 0.09f);
    EXPECT_EQ(j.alfa, 0.0f);
    EXPECT_EQ(s.n, 0);
    EXPECT_EQ(s.dir, 0.0f);
    EXPECT_EQ(s.hss, 0.0f);
    EXPECT_EQ(s.tps, 10.0f);
    EXPECT_EQ(s.sigs, 1.0f);
    EXPECT_EQ(s.sdir, 0.0f);
    EXPECT_EQ(get_wave_change_count(), 0);

    EXPECT_EQ(set_sea_state(s), 0);  // equal values: no change
    EXPECT_EQ(get_wave_change_count(), 0);
    SeaState t = s;
    t.type = 1;
    t.shape.hs = 2.0f;
    t.n = 4;
    t.dir = 1.0f;
    t.hss = 1.0f;
    t.tps = 12.0f;
    t.sigs = 0.5f;
    t.sdir = 2.0f;
    EXPECT_EQ(set_sea_state(t), -1);  // all eight at once: one count
    EXPECT_EQ(get_wave_change_count(), 1);
    const SeaState u = get_wave_parameters();
    EXPECT_EQ(u.type, 1);
    EXPECT_EQ(u.shape.hs, 2.0f);
    EXPECT_EQ(u.sdir, 2.0f);
    // The store already holds 12 from the call above, so naming the same value is no change, while
    // 13 is. Members left out of the braces do not count as differences.
    EXPECT_EQ(set_wave_parameters({.tps = 12.0f}), 0);
    EXPECT_EQ(set_wave_parameters({.tps = 13.0f}), -1);
    EXPECT_EQ(get_wave_change_count(), 2);
    // The shape is stored whole when one of its values differs.
    WaveShape p = u.shape;
    // The form is edited in a copy, so it has to be put back into the shape before the shape is
    // handed to the setter.
    JonswapForm f = p.jonswap();
    f.gamma = 9.0f;
    p.form = f;
    p.period = 7.0f;
    EXPECT_EQ(set_wave_parameters({.shape = p}), -1);
    EXPECT_EQ(get_wave_parameters().shape.jonswap().gamma, 9.0f);
    EXPECT_EQ(get_wave_parameters().shape.period, 7.0f);
    // A NaN always differs.
    EXPECT_EQ(set_wave_parameters({.dir = std::numeric_limits<float>::quiet_NaN()}), -1);
    // The store holds a NaN already, yet the second call counts again, because a NaN compares
    // unequal even to itself.
    EXPECT_EQ(set_wave_parameters({.dir = std::numeric_limits<float>::quiet_NaN()}), -1);
    int c = 0;
    // The form with an output argument gives the same count. Five calls changed something: the
    // eight members at once, tps, the shape and the two NaN directions.
    get_wave_change_count(c);
    EXPECT_EQ(c, 5);
}

// JONSWAP's form and Ochi-Hubble's share one store: either kind reads the
// form last given value by value, a form equal value by value is no change,
// and any differing value (or a NaN) is.
TEST_F(WaveParameters, JonswapAndOchiHubbleReadOneStoredForm) {
    // The two forms correspond by position: lambda1 with beta, hs2 with gamma, tp2 with siga,
    // lambda2 with sigb and dir2 with alfa. The 7.0 given here as tp2 is therefore read back as
    // siga. Reordering the members of either form would break this.
    const WaveShape oh{.hs = 3.0f, .period = 12.0f, .form = OchiHubbleForm{1.5f, 2.0f, 7.0f, 6.0f, 0.3f}};
    const JonswapForm j = oh.jonswap();
    EXPECT_EQ(j.beta, 1.5f);
    EXPECT_EQ(j.gamma, 2.0f);
    EXPECT_EQ(j.siga, 7.0f);
    EXPECT_EQ(j.sigb, 6.0f);
    EXPECT_EQ(j.alfa, 0.3f);
    const WaveShape jo{.hs = 3.0f, .period = 12.0f, .form = j};
    const OchiHubbleForm o = jo.ochi_hubble();
    EXPECT_EQ(o.lambda1, 1.5f);
    EXPECT_EQ(o.hs2, 2.0f);
    EXPECT_EQ(o.tp2, 7.0f);
    EXPECT_EQ(o.lambda2, 6.0f);
    EXPECT_EQ(o.dir2, 0.3f);

    // Type and shape change in one call, so the count goes to 1. The next call gives the same
    // numbers under the other form and must leave it there.
    EXPECT_EQ(set_wave_parameters({.type = SPEC_OH, .shape = oh}), -1);
    EXPECT_EQ(set_wave_parameters({.shape = jo}), 0);  // the same values, read as the other kind
    EXPECT_EQ(get_wave_change_count(), 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        WaveShape shape;
    };
    // Each row departs from the stored shape in exactly one value, so a comparison that forgets a
    // member fails on the row with that name. The dir2 row does it through the Ochi-Hubble form,
    // the others through JONSWAP's.
    const Case cases[] = {
        {"hs", {.hs = 3.5f, .period = 12.0f, .form = j}},
        {"period", {.hs = 3.0f, .period = 11.0f, .form = j}},
        {"beta", {.hs = 3.0f, .period = 12.0f, .form = JonswapForm{1.0f, 2.0f, 7.0f, 6.0f, 0.3f}}},
        {"gamma", {.hs = 3.0f, .period = 12.0f, .form = JonswapForm{1.5f, 2.5f, 7.0f, 6.0f, 0.3f}}},
        {"siga", {.hs = 3.0f, .period = 12.0f, .form = JonswapForm{1.5f, 2.0f, 0.07f, 6.0f, 0.3f}}},
        {"sigb", {.hs = 3.0f, .period = 12.0f, .form = JonswapForm{1.5f, 2.0f, 7.0f, 0.09f, 0.3f}}},
        {"alfa", {.hs = 3.0f, .period = 12.0f, .form = JonswapForm{1.5f, 2.0f, 7.0f, 6.0f, 0.0f}}},
        {"dir2", {.hs = 3.0f, .period = 12.0f, .form = OchiHubbleForm{1.5f, 2.0f, 7.0f, 6.0f, 0.4f}}},
        {"nan", {.hs = nan, .period = 12.0f, .form = j}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(differs(c.shape, oh)) << c.what;
        EXPECT_EQ(differs(c.shape, c.shape), std::isnan(c.shape.hs)) << c.what;  // a NaN differs even from itself
        // Puts the reference shape back, since the preceding case left its own in the store. From
        // the second case on this moves the count itself, which is why the count is read only
        // afterwards.
        set_wave_parameters({.shape = oh});
        const int before = get_wave_change_count();
        EXPECT_EQ(set_wave_parameters({.shape = c.shape}), -1) << c.what;
        EXPECT_EQ(get_wave_change_count(), before + 1) << c.what;
    }
}

// Runs tables at and beyond the size limits through SET_WAVESPECTRUM. An accepted table must come
// back from WAVSPC value by value, and a refused one must leave the sea state as it was after the
// reset.
TEST_F(WaveParameterRun, NumericalSpectrumIsCheckedAndStored) {
    struct Case {
        // Sizes include heading row 0 with the directions and heading column 0 with the
        // frequencies. 501 by 37 is thus 500 frequencies in 36 directions, the largest table
        // accepted, and 2 by 2 holds a single frequency.
        int rows, cols;
        const char* error;  // nullptr: accepted
    };
    // The 600 by 1 table has 599 frequencies as well as no direction. The missing direction must
    // be reported even though the frequency limit is exceeded too.
    const Case cases[] = {
        {3, 2, nullptr},
        {2, 2, "Less than 2 frequencies in wave spectrum"},
        {600, 1, "Wave spectrum must be given for at least one wave direction"},
        {501, 37, nullptr},
        {502, 3, "Too many (501) frequencies in wave spectrum. Max is 500"},
        {10, 38, "Wave spectrum given for too many (37) directions. Max is 36"},
    };
    for (const Case& c : cases) {
        // Every case starts from the reset state, because the expectations below use absolute
        // values: a count of 0 or 1, the JONSWAP type and an empty store after a refusal.
        envtest::reset_all();
        plat::Array2<float> t(plat::Bounds{0, c.rows - 1}, plat::Bounds{0, c.cols - 1});
        for (int i = 1; i < c.rows; ++i) t(i, 0) = 0.01f * i;
        for (int j = 1; j < c.cols; ++j) t(0, j) = 0.1f * j;
        // Row numbers stay below 1000, so i + 1000 * j is different in every cell, and a
        // transposed or shifted copy cannot pass unnoticed.
        for (int i = 1; i < c.rows; ++i)
            for (int j = 1; j < c.cols; ++j) t(i, j) = static_cast<float>(i + 1000 * j);
        // Marks the end of the listing before the call, so that only text written by this call is
        // searched.
        const std::size_t seen = listing().size();
        SET_WAVESPECTRUM(t);
        const std::string out = listing().substr(seen);
        if (c.error) {
            EXPECT_TRUE(frame::ERRGET()) << c.rows << "x" << c.cols;
            EXPECT_NE(out.find(c.error), std::string::npos) << out;
            EXPECT_NE(out.find("SET_WAVESPECTRUM"), std::string::npos);
            EXPECT_EQ(get_wave_parameters().type, SPEC_JONSWAP);
            EXPECT_EQ(get_wave_change_count(), 0);
            EXPECT_EQ(SPECTAB.NF, 0);
            EXPECT_EQ(SPECTAB.ND, 0);
        } else {
            EXPECT_FALSE(frame::ERRGET());
            EXPECT_EQ(get_wave_parameters().type, SPEC_NUM);
            EXPECT_EQ(get_wave_change_count(), 1);
            EXPECT_EQ(SPECTAB.NF, c.rows - 1);
            EXPECT_EQ(SPECTAB.ND, c.cols - 1);
            const WaveTable v = WAVSPC(testsupport::ScriptedPort{});
            EXPECT_EQ(v.rows(), c.rows);
            EXPECT_EQ(v.cols(), c.cols);
            // Samples every seventh row and every third column, headings included. The corner (0,
            // 0) is left out because the test never gives it a value.
            for (int i = 0; i < c.rows; i += 7)
                for (int j = 0; j < c.cols; j += 3)
                    if (i + j > 0) {
                        EXPECT_EQ(v(i, j), t(i, j));
                    }
        }
    }
    // A second table while the type is NUM replaces the first without moving the count.
    plat::Array2<float> t2(plat::Bounds{0, 4}, plat::Bounds{0, 1});
    t2(1, 1) = 42.0f;
    SET_WAVESPECTRUM(t2);
    EXPECT_EQ(get_wave_change_count(), 1);
    EXPECT_EQ(WAVSPC(testsupport::ScriptedPort{}).rows(), 5);
    EXPECT_EQ(WAVSPC(testsupport::ScriptedPort{})(1, 1), 42.0f);
}

using Wavspc = EnvRun;

// Follows one table through its life: empty before any change, built on a change of the
// definition, kept while the definition stands, and replaced when it changes again or the kind
// switches.
TEST_F(Wavspc, NoSeaStateThenBuiltOnceThenRebuilt) {
    WaveTable t = WAVSPC(testsupport::ScriptedPort{});
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(t.cols(), 1);
    EXPECT_EQ(t(0, 0), 0.0f);
    EXPECT_FALSE(t.has_waves());

    // Hs = 0 and no swell: one frequency row, no direction.
    set_wave_parameters({.n = 0, .dir = 0.1f});
    // Only dir differs from the start values, but that is enough of a change for WAVSPC to
    // evaluate the sea.
    t = WAVSPC(testsupport::ScriptedPort{});
    EXPECT_EQ(t.rows(), 2);
    EXPECT_EQ(t.cols(), 1);

    SeaState s = get_wave_parameters();
    s.shape.hs = 3.0f;
    s.shape.period = 9.0f;
    s.dir = 0.4f;
    set_sea_state(s);
    t = WAVSPC(testsupport::ScriptedPort{});
    EXPECT_EQ(t.nf(), 200);
    EXPECT_EQ(t.nd(), 1);
    EXPECT_FLOAT_EQ(t.dir(1), 0.4f);
    // An unchanged definition is not rebuilt: a mark in the table survives.
    SPECTAB.tab(5, 1) = -123.0f;
    set_sea_state(s);
    EXPECT_EQ(WAVSPC(testsupport::ScriptedPort{}).dens(5, 1), -123.0f);
    // The definition's alfa is not written back by the evaluation.
    EXPECT_EQ(get_wave_parameters().shape.jonswap().alfa, 0.0f);
    // A new swell height is a change, so the table is formed again and the mark disappears. The
    // swell stands at direction 0 and the wind sea at 0.4, which gives two direction columns.
    s.hss = 1.0f;
    set_sea_state(s);
    t = WAVSPC(testsupport::ScriptedPort{});
    EXPECT_NE(t.dens(5, 1), -123.0f);
    EXPECT_EQ(t.nd(), 2);
    // A parametric rebuild replaces a numerical spectrum.
    plat::Array2<float> num(plat::Bounds{0, 3}, plat::Bounds{0, 1});
    num(1, 0) = 0.5f;
    SET_WAVESPECTRUM(num);
    EXPECT_EQ(WAVSPC(testsupport::ScriptedPort{}).nf(), 3);
    // Only the type is given. Getting 200 frequencies, not the single row of a sea without height,
    // shows that the stored heights are still used.
    set_wave_parameters({.type = SPEC_JONSWAP});
    EXPECT_EQ(WAVSPC(testsupport::ScriptedPort{}).nf(), 200);
}

// The print level comes through the port the caller hands in, not from the
// dialogue's own words: the dialogue's level stays 0 here.
TEST_F(Wavspc, PrintsTheSpectrumAtFileLevelFive) {
    dialogue::VORNSET(dialogue::vp::IFILE, 0);
    testsupport::ScriptedPort user;
    user.words[frame::port_words::file_print_level] = 5;
    SeaState s;
    s.type = SPEC_OH;
    s.shape = {.hs = 3.0f, .period = 12.0f, .form = OchiHubbleForm{1.0f, 2.0f, 7.0f, 6.0f, 1.0f}};
    s.n = 2;
    s.hss = 1.0f;
    s.tps = 14.0f;
    s.sdir = 2.0f;
    set_sea_state(s);
    const WaveTable t = WAVSPC(user);
    EXPECT_EQ(user.log, (std::vector<std::string>{"level 3"}));
    ASSERT_EQ(t.nd(), 13);
    const std::string rep = report();
    // The parameter block, then the spectrum in blocks of 6, 6 and 1 columns.
    EXPECT_NE(rep.find("     Ochi-Hubble spectrum\n"), std::string::npos) << rep.substr(0, 600);
    EXPECT_NE(rep.find("     Hs1 =  3.00 m     Tp1 = 12.00 s     Lambda1 =  1.00     Dir1 =   0.0 deg\n"),
              std::string::npos);
    EXPECT_NE(rep.find("    ========================= WAVE SPECTRUM =========================\n"), std::string::npos);
    // Ten blanks stand over the frequency column, and each heading fills the 11 columns of the
    // densities below it: six blanks before Dir 1, five before Dir 10.
    EXPECT_NE(rep.find("\n          " "      Dir 1      Dir 2      Dir 3      Dir 4      Dir 5      Dir 6\n"),
              std::string::npos);
    EXPECT_NE(rep.find("\n          " "      Dir 7      Dir 8      Dir 9     Dir 10     Dir 11     Dir 12\n"),
              std::string::npos);
    EXPECT_NE(rep.find("\n          " "     Dir 13\n"), std::string::npos);
    const auto freq = rep.find("     Freq.");
    ASSERT_NE(freq, std::string::npos);
    // The frequency heading takes 10 columns and the first direction, printed in degrees, the next
    // 11.
    EXPECT_EQ(rep.substr(freq, 10 + 11), "     Freq.     -75.00");
    // A row: the frequency in 10 columns, each density in 11.
    const auto nl = rep.find('\n', rep.find('\n', freq) + 1);
    // The search for nl passes the end of the Freq. line and of the line below it, so row is the
    // second line after the heading, without its line break.
    const std::string row = rep.substr(nl + 1, rep.find('\n', nl + 1) - nl - 1);
    EXPECT_EQ(row.size(), 10u + 6 * 11u) << row;
    float w = 0, d = 0;
    ASSERT_EQ(plat::fio::read_str(row, "(F10.3,E11.3)", w, d), 0);
    // The frequency is printed with three decimals, so it can be off by half a unit in the last
    // one.
    EXPECT_NEAR(w, t.freq(1), 5.0e-4f);
    // A second call without change prints nothing more.
    const auto size = rep.size();
    WAVSPC(user);
    EXPECT_EQ(report().size(), size);
}

// At the dialogue's level 5 and the port's 0 a rebuild prints nothing.
TEST_F(Wavspc, PrintsNothingAtThePortsLevelZero) {
    dialogue::VORNSET(dialogue::vp::IFILE, 5);
    SeaState s;
    s.shape.hs = 2.0f;
    s.shape.period = 8.0f;
    set_sea_state(s);
    testsupport::ScriptedPort user;
    const WaveTable t = WAVSPC(user);
    // The table was really built, so the missing printout below comes from the print level and not
    // from a skipped evaluation.
    EXPECT_EQ(t.nf(), 200);
    EXPECT_EQ(user.log, (std::vector<std::string>{"level 3"}));
    EXPECT_EQ(report().find("WAVE SPECTRUM"), std::string::npos);
    EXPECT_EQ(report().find("Jonswap spectrum"), std::string::npos);
}

using FixedForce = EnvRun;

// Three components stand for numbers 1, 2 and 6 of the six stored, in both directions. The steps
// share one store, so each expected array also contains what earlier calls left there.
TEST_F(FixedForce, StoreAndFetchByNumberOfComponents) {
    const std::array<float, 3> f3{10.0f, 20.0f, 30.0f};
    model::set_fixedforce(std::span<const float>(f3));
    std::array<float, 6> g6{};
    model::get_fixedforce(std::span<float>(g6));
    EXPECT_EQ(g6, (std::array<float, 6>{10, 20, 0, 0, 0, 30}));
    const std::array<float, 6> f6{1, 2, 3, 4, 5, 6};
    const std::array<float, 3> p3{7, 8, 9};
    model::set_fixedforce(std::span<const float>(f6), std::span<const float>(p3));
    // From the stored 1 to 6 a fetch of three takes 1, 2 and 6. The point has three values stored,
    // and a fetch of two takes the first two.
    std::array<float, 3> g3{};
    std::array<float, 2> q2{};
    model::get_fixedforce(std::span<float>(g3), std::span<float>(q2));
    EXPECT_EQ(g3, (std::array<float, 3>{1, 2, 6}));
    EXPECT_EQ(q2, (std::array<float, 2>{7, 8}));
    EXPECT_FALSE(frame::ERRGET());

    // Neither argument: only the flag is cleared.
    frame::ERRSET();
    model::get_fixedforce(std::nullopt);
    EXPECT_FALSE(frame::ERRGET());
    frame::ERRSET();
    model::set_fixedforce(std::nullopt);
    EXPECT_FALSE(frame::ERRGET());

    // Wrong sizes: reported, the flag set, nothing copied; a force given with a bad point stays stored.
    const std::array<float, 2> p2{11, 12};
    const std::array<float, 4> bad4{};
    // The force is stored before the point is refused: 10, 20 and 30 replace components 1, 2 and
    // 6, while 3, 4 and 5 remain from the six given earlier.
    model::set_fixedforce(std::span<const float>(f3), std::span<const float>(bad4));
    EXPECT_TRUE(frame::ERRGET());
    std::array<float, 6> h6{};
    model::get_fixedforce(std::span<float>(h6));
    EXPECT_EQ(h6, (std::array<float, 6>{10, 20, 3, 4, 5, 30}));
    // Filled with -1 so that any write into an array of the wrong size would show.
    std::array<float, 4> g4{-1, -1, -1, -1};
    model::get_fixedforce(std::span<float>(g4), std::span<float>(q2));
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_EQ(g4, (std::array<float, 4>{-1, -1, -1, -1}));
    // Two values replace only the first two of the stored 7, 8, 9, so the third is still 9 when
    // all three are fetched.
    model::set_fixedforce(std::nullopt, std::span<const float>(p2));
    std::array<float, 3> q3{};
    model::get_fixedforce(std::nullopt, std::span<float>(q3));
    EXPECT_EQ(q3, (std::array<float, 3>{11, 12, 9}));
    const std::string out = listing();
    EXPECT_NE(out.find("ERROR in set_fixedforce"), std::string::npos);
    EXPECT_NE(out.find("Number of components must be 2 or 3"), std::string::npos);
    EXPECT_NE(out.find("ERROR in get_fixedforce"), std::string::npos);
    EXPECT_NE(out.find("Number of components must be 3 or 6"), std::string::npos);
}

}  // namespace
