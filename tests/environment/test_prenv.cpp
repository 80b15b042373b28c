// The environmental conditions printout: the whole block for one full
// environment, and the variants of each part.
#include <string>
#include <vector>

#include "env_fixture.hpp"
#include "environment/prenv.hpp"
#include "frame/geom.hpp"
#include "platform/fmath.hpp"
#include "tests/support/gfortran_oracle.hpp"

namespace {

using namespace environment;
using envtest::EnvRun;
using testsupport::count_of;
using testsupport::has;

constexpr float PI = 3.14159265f;

/// A labelled value line: 24 blanks, the label and the value text.
std::string at24(const std::string& s) { return std::string(24, ' ') + s; }
std::string at9(const std::string& s) { return std::string(9, ' ') + s; }

class Prenv : public EnvRun {
protected:
    /// The printout written on the report unit (no pauses).
    std::string print() {
        PRENV(20, 0);
        return report();
    }
    /// The printout alone, on a report file written anew.
    std::string print_afresh() {
        (void)plat::fio::close(20);
        EXPECT_EQ(plat::fio::open({.unit = 20, .file = "REPORT.DAT", .status = "REPLACE"}), 0);
        return print();
    }
    static SeaState jonswap() {
        SeaState s;
        s.type = SPEC_JONSWAP;
        s.shape = {.hs = 4.0f, .period = 10.0f, .form = JonswapForm{1.25f, 3.3f, 0.07f, 0.09f, 0.0081f}};
        s.n = 2;
        s.dir = 1.5f * PI;
        return s;
    }
};

TEST_F(Prenv, FullEnvironment) {
    model::WINDAT.WINSPD = 15.0f;
    model::WINDAT.WINHGT = 10.0f;
    model::WINDAT.WINDRN = 0.5f * PI;
    model::WINDAT.WINSPC = 'H';
    model::CURDAT.CURSPD = 1.0f;
    model::CURDAT.CURDRN = PI;
    model::CURDAT.NLCUR = 3;
    const float z[] = {0.0f, 50.0f, 300.0f}, v[] = {1.0f, 0.75f, 0.125f}, d[] = {0.5f * PI, PI, 0.25f * PI};
    for (int k = 1; k <= 3; ++k) {
        model::CURDAT.ZLEV(k) = z[k - 1];
        model::CURDAT.CURVEL(k) = v[k - 1];
        model::CURDAT.CURDIR(k) = d[k - 1];
    }
    SeaState s = jonswap();
    s.hss = 1.5f;
    s.tps = 12.0f;
    s.sigs = 1.0f;
    s.sdir = 0.0f;
    set_sea_state(s);

    const std::vector<std::string> expected = {
        "",
        "",
        "",
        at9("* ENVIRONMENTAL CONDITIONS *"),
        at9("----------------------------"),
        "",
        at9("NOTE !  Propagation direction  ( 0 deg : towards North)"),
        std::string(40, ' ') + "(90 deg : towards East )",
        // Wind.
        "",
        at9("WIND           HARRIS SPECTRUM"),
        at24("Mean speed ........................ :   15.00 m/s"),
        at24("Height above mean water level...... :   10.00 m"),
        at24("Direction ......................... :   90.00 deg."),
        at24("Scale length ...................... :   1200. m"),
        at24("Surface drag coefficent ........... :  0.0025"),
        // Current on the vessel and on the lines.
        "",
        at9("CURRENT ACTING ON VESSEL"),
        at24("Speed ............................. :    1.00 m/s"),
        at24("Direction ......................... :  180.00 deg."),
        "",
        at24("Current profile :"),
        at24("Current profile"),
        at24("Number    Depth     Speed      Direction rel."),
        at24("           (m)      (m/s)       north (deg)"),
        "",
        std::string(26, ' ') + " 1" + std::string(7, ' ') + "   0.00" + "  " + " 1.000" + std::string(6, ' ') + "  90.00",
        std::string(26, ' ') + " 2" + std::string(7, ' ') + "  50.00" + "  " + " 0.750" + std::string(6, ' ') + " 180.00",
        std::string(26, ' ') + " 3" + std::string(7, ' ') + " 300.00" + "  " + " 0.125" + std::string(6, ' ') + "  45.00",
        // Waves.
        "",
        at9("WAVE           JONSWAP SPECTRUM,"),
        at24("Significant wave height (HS) ...... :    4.00 m"),
        at24("Peak period (TP) .................. :  10.000 s"),
        at24("Phillip constant (ALPHA) .......... : 0.00810"),
        at24("Form parameter (BETA) ............. :   1.250"),
        at24("Peakedness parameter (GAMMA) ...... :   3.300"),
        at24("Spectrum width parameter (SIGA) ... :   0.070"),
        at24("Spectrum width parameter (SIGB) ... :   0.090"),
        at24("Direction ......................... :  270.00 deg"),
        at24("Short-crested representation ...... :  COS^2"),
        // Swell.
        "",
        at9("SWELL          Gauss distribution in frequency-domain"),
        at24("Swell height (HSS) ................ :    1.50 m"),
        at24("Peak period (TPS) ................. :   12.00 s"),
        at24("Standard Deviation in TPS (SIGS) .. :    1.00 s"),
        at24("Direction ......................... :    0.00 deg "),
    };
    const auto got = testsupport::lines_of(print());
    ASSERT_EQ(got.size(), expected.size()) << report();
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(got[k], expected[k]) << "line " << k + 1;
}

TEST_F(Prenv, Wind) {
    struct Case {
        char code;
        float speed;
        std::vector<std::string> present, absent;
    };
    const std::string nowind = "\n\n" + at9("NO WIND") + "\n\n";
    const std::vector<Case> cases = {
        {'D', 0.0f, {nowind}, {"DAVENPORT", "Mean speed"}},
        {'D', 10.0f, {at9("WIND           DAVENPORT SPECTRUM"), "Scale length", "Surface drag"}, {"NO WIND"}},
        {'N', 10.0f, {at9("WIND           ISO SPECTRUM\n"), "Direction ......................... :    0.00 deg."},
         {"Scale length", "Frequency factor", "Surface drag"}},
        {'I', 10.0f, {at9("WIND           ISO SPECTRUM\n")}, {"Scale length"}},
        {'A', 10.0f, {at9("WIND           API SPECTRUM\n"), at24("Frequency factor .................. :  0.0250\n")},
         {"Scale length"}},
        {'X', 10.0f, {}, {"WIND", "Mean speed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.code) + " " + std::to_string(c.speed));
        envtest::reset_all();
        model::WINDAT.WINSPC = c.code;
        model::WINDAT.WINSPD = c.speed;
        const auto r = print_afresh();
        for (const auto& t : c.present) EXPECT_TRUE(has(r, t)) << "missing: " << t << "\n" << r;
        for (const auto& t : c.absent) EXPECT_FALSE(has(r, t)) << "not expected: " << t << "\n" << r;
    }
}

TEST_F(Prenv, CurrentOnTheVesselAndOnTheLines) {
    model::CURDAT.CURSPD = 1.0f;
    model::CURDAT.NLCUR = 0;
    auto r = print();
    EXPECT_TRUE(has(r, at9("CURRENT ACTING ON VESSEL\n"))) << r;
    EXPECT_TRUE(has(r, "\n\n" + at24("Current profile :\n") + at24("No current acting on mooring lines\n"))) << r;
    EXPECT_FALSE(has(r, "Number    Depth")) << r;

    envtest::reset_all();
    model::CURDAT.NLCUR = 1;
    model::CURDAT.CURVEL(1) = 0.5f;
    model::CURDAT.CURDIR(1) = 0.25f * PI;
    r = print_afresh();
    EXPECT_TRUE(has(r, "\n\n" + at9("NO CURRENT ACTING ON VESSEL") + "\n\n")) << r;
    EXPECT_TRUE(has(r, at24("Constant current profile used\n") +
                           at24("Speed ............................. :    0.50 m/s\n") +
                           at24("Direction ......................... :   45.00 deg.\n")))
        << r;
}

TEST_F(Prenv, Waves) {
    struct Case {
        const char* name;
        SeaState s;
        std::vector<std::string> present, absent;
    };
    const std::string nowaves = "\n\n" + at9("NO WAVES") + "\n\n";
    SeaState zero_hs = Prenv::jonswap();
    zero_hs.shape.hs = 0.0f;
    SeaState numeric = zero_hs;
    numeric.type = SPEC_NUM;
    SeaState oh;
    oh.type = SPEC_OH;
    oh.shape = {.hs = 0.0f, .period = 8.0f, .form = OchiHubbleForm{1.5f, 2.0f, 14.0f, 2.5f, -0.5f * PI}};
    oh.n = 10;
    oh.dir = 0.25f * PI;
    SeaState pm1;
    pm1.type = SPEC_PM1;
    pm1.shape.hs = 3.0f;
    pm1.n = 9;
    pm1.dir = 1.5f * PI;
    SeaState pm2 = pm1;
    pm2.type = SPEC_PM2;
    pm2.shape.period = 7.5f;
    pm2.n = 0;
    SeaState dps = pm1;
    dps.type = SPEC_DPS;
    dps.shape.period = 12.0f;
    SeaState other = pm1;
    other.type = 7;
    const std::vector<Case> cases = {
        {"JonswapWithoutHeight", zero_hs, {nowaves}, {"JONSWAP", "crested"}},
        {"Numeric", numeric, {"\n\n" + at9("Numeric wave spectrum") + "\n\n"}, {"NO WAVES", "crested"}},
        {"OchiHubbleWithTheSecondHeightOnly",
         oh,
         {at9("WAVE           OCHI-HUBBLE SPECTRUM,\n"), at24("Significant wave height HS1... .... :    0.00 m\n"),
          at24("Peakedness parameter LAMBDA1 ...... : 1.50000\n"), at24("Direction 1 ....................... :  45.000\n"),
          at24("Significant wave height HS2 ....... :   2.000\n"), at24("Direction 2 ....................... :  270.00 deg\n"),
          at24("Short crested representation ...... :  COS^10\n")},
         {"NO WAVES"}},
        {"PiersonMoskowitzOne",
         pm1,
         {at9("WAVE           PM-1 (One parameter Pierson-Moskowitz spectrum)\n"),
          at24("Direction.......................... :  270.00 deg\n"),
          at24("Short-crested representation ...... :  COS^9\n")},
         {"Zero up-crossing"}},
        {"PiersonMoskowitzTwo",
         pm2,
         {at9("WAVE           PM-2 (Two parameter Pierson-Moskowitz spectrum)\n"),
          at24("Zero up-crossing period (TZ) ...... :    7.50 s\n"), at24("Long crested waves \n")},
         {"COS^"}},
        {"DoublePeaked",
         dps,
         {at9("WAVE           DPS(Double-Peaked Spectrum)\n"), at24("Peak period (TP) .................. :   12.00 s\n")},
         {}},
        {"UnknownType", other, {}, {"WAVE", "NO WAVES", "crested"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        envtest::reset_all();
        set_sea_state(c.s);
        const auto r = print_afresh();
        for (const auto& t : c.present) EXPECT_TRUE(has(r, t)) << "missing: " << t << "\n" << r;
        for (const auto& t : c.absent) EXPECT_FALSE(has(r, t)) << "not expected: " << t << "\n" << r;
        EXPECT_TRUE(has(r, "\n\n" + at9("NO SWELL           ") + "\n\n")) << r;
    }
}

TEST_F(Prenv, PausesOnlyWhenAsked) {
    input("\n\n\n");
    PRENV(6, 0);
    EXPECT_EQ(count_of(listing(), "Press <return> to continue"), 0);
    PRENV(6, 2);  // only bit 0 counts
    EXPECT_EQ(count_of(listing(), "Press <return> to continue"), 0);
    PRENV(6, 1);
    const auto l = listing();
    EXPECT_EQ(count_of(l, "Press <return> to continue"), 2);
    // The first pause follows the current part, the second ends the printout.
    const auto third = l.rfind("* ENVIRONMENTAL CONDITIONS *");
    const auto first_pause = l.find("Press <return>", third);
    EXPECT_LT(l.find("No current acting on mooring lines", third), first_pause);
    EXPECT_GT(l.find("NO WAVES", third), first_pause);
    EXPECT_GT(l.find("Press <return>", first_pause + 1), l.find("NO SWELL", third));
}

// An API wind, no vessel current with a constant line current, an
// Ochi-Hubble sea with an overflowing field and no swell, against gfortran
// writing the same layouts.
TEST_F(Prenv, LayoutsAsGfortranWritesThem) {
    using testsupport::real_lit;
    const float deg = plat::fm::rad_to_deg_f;
    model::WINDAT.WINSPD = 123.456f;
    model::WINDAT.WINHGT = 1234.5f;
    model::WINDAT.WINDRN = -0.3f;
    model::WINDAT.WINFRQ = 0.0251f;
    model::WINDAT.WINSPC = 'A';
    model::CURDAT.CURSPD = 0.0f;
    model::CURDAT.NLCUR = 1;
    model::CURDAT.CURVEL(1) = 0.55f;
    model::CURDAT.CURDIR(1) = 7.0f;
    SeaState s;
    s.type = SPEC_OH;
    s.shape = {.hs = 3.5f, .period = 12.345f, .form = OchiHubbleForm{2.5f, 1234.567f, 8.0f, 1.0f, -1.0f}};
    s.n = 10;
    s.dir = 1.0f;
    s.hss = 0.0f;
    set_sea_state(s);
    const std::string got = print_afresh();

    const auto v = [&](const char* label, const char* f, float x, const char* unit) {
        return std::string("  write(6,'(24X,A,") + f + (unit[0] ? ",A" : "") + ")') '" + label + "', " + real_lit(x) +
               (unit[0] ? std::string(", '") + unit + "'" : std::string()) + "\n";
    };
    std::string b;
    b += "  write(6,'(/,/,/,9X,A,/,9X,A,/,/,9X,2A,/,9X,31X,A)') '* ENVIRONMENTAL CONDITIONS *', "
         "'----------------------------', 'NOTE !  Propagation direction  ', '( 0 deg : towards North)', "
         "'(90 deg : towards East )'\n";
    b += "  write(6,'(/,9X,A)') 'WIND           API SPECTRUM'\n";
    b += v("Mean speed ........................ : ", "F7.2", 123.456f, " m/s");
    b += v("Height above mean water level...... : ", "F7.2", 1234.5f, " m");
    b += v("Direction ......................... : ", "F7.2", -0.3f * deg, " deg.");
    b += v("Frequency factor .................. : ", "F7.4", 0.0251f, "");
    b += "  write(6,'(/,9X,A,/)') 'NO CURRENT ACTING ON VESSEL'\n";
    b += "  write(6,'(/,24X,A,/,24X,A)') 'Current profile :', 'Constant current profile used'\n";
    b += v("Speed ............................. : ", "F7.2", 0.55f, " m/s");
    b += v("Direction ......................... : ", "F7.2", 7.0f * deg, " deg.");
    b += "  write(6,'(/,9X,A)') 'WAVE           OCHI-HUBBLE SPECTRUM,'\n";
    b += v("Significant wave height HS1... .... : ", "F7.2", 3.5f, " m");
    b += v("Peak period TP1 ................... : ", "F7.3", 12.345f, " s");
    b += v("Peakedness parameter LAMBDA1 ...... : ", "F7.5", 2.5f, "");
    b += v("Direction 1 ....................... : ", "F7.3", 1.0f * deg, "");
    b += v("Significant wave height HS2 ....... : ", "F7.3", 1234.567f, "");
    b += v("Peak period TP2 ................... : ", "F7.3", 8.0f, "");
    b += v("Peakedness parameter LAMBDA2 ...... : ", "F7.3", 1.0f, "");
    b += v("Direction 2 ....................... : ", "F7.2", frame::ANG2PI(-1.0f) * deg, " deg");
    b += "  write(6,'(24X,A,I2)') 'Short crested representation ...... :  COS^', 10\n";
    b += "  write(6,'(/,9X,A,/)') 'NO SWELL           '\n";
    const std::string ref = testsupport::gfortran_output(dir_, b);
    if (ref.empty()) GTEST_SKIP() << "gfortran is not installed";
    EXPECT_EQ(got, ref);
    EXPECT_NE(got.find("HS2 ....... : *******\n"), std::string::npos);  // HS2 does not fit F7.3
}

}  // namespace
