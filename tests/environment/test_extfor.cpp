// The static external forces: their report layouts and the whole evaluation
// with its question, the valid flag and the long-term store.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "env_fixture.hpp"
#include "environment/extfor.hpp"
#include "frame/prtcom.hpp"

namespace test_extfor {

namespace {

using testsupport::script;

using namespace environment;
using envtest::EnvRun;

constexpr float kPi = 3.1415927f;
const std::string B9(9, ' ');

// A real in a field of W characters with D decimals; asterisks when it does not fit.
std::string fld(double v, int w, int d) {
    // The width is only a minimum for snprintf, so a value that needs more characters comes back
    // longer than w, and the size check turns it into w asterisks. At width 10 with one decimal,
    // 10000000.0 just fits, while -10000000.0 has 11 characters and becomes ten asterisks.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
    std::string s = buf;
    return static_cast<int>(s.size()) > w ? std::string(static_cast<std::size_t>(w), '*') : s;
}
// Forces and moments come in as N and Nm and are shown in thousands: 12345.6 gives 12.3,
// right-aligned in 10 columns. Magnitudes under 50 print as 0.0 or -0.0.
std::string kn(float v) { return fld(v / 1000.0, 10, 1); }

// The line types of the report.
std::string title() {
    return "\n\n" + B9 + "*       STATIC EXTERNAL FORCES        *\n" + B9 + std::string(38, '-') + "\n\n";
}
std::string sep() { return B9 + " " + std::string(61, '-') + " \n"; }
std::string head3() { return B9 + "  Ext. Forces       Surge comp.     Sway comp.     Yaw comp.    \n"; }
// The column titles are spaced differently here than in the three-component header, so the two
// strings cannot share one spacing.
std::string headf() { return B9 + "  Ext. Forces       Surge comp.    Sway comp.     Heave comp.  \n"; }
std::string headm() { return B9 + "  Ext. Forces       Roll comp.     Pitch comp.    Yaw comp.    \n"; }
std::string row(const std::string& label, float a, float b, float c, const char* u1, const char* u2, const char* u3) {
    // A label column of 18, then three 10-column values each followed by a 5-character unit.
    // Labels bring their own two leading blanks.
    return B9 + plat::pad(label, 18) + kn(a) + u1 + kn(b) + u2 + kn(c) + u3 + "\n";
}
std::string row3(const std::string& label, float a, float b, float c) { return row(label, a, b, c, " kN  ", " kN  ", " kNm "); }
std::string rowf(const std::string& label, float a, float b, float c) { return row(label, a, b, c, " kN  ", " kN  ", " kN  "); }
std::string rowm(const std::string& label, float a, float b, float c) { return row(label, a, b, c, " kNm ", " kNm ", " kNm "); }
// Stands in for a source row whose force is negligible. The name is padded to 24 rather than 18 so
// that the first dash falls inside the surge column.
std::string dash(const std::string& name) { return B9 + plat::pad("  " + name, 24) + "-              -              -        \n"; }
std::string total_label() { return B9 + "  Total" + std::string(56, ' ') + "\n"; }
// fh is in N and both angles are in radians; dividing by 0.017453292 gives degrees, so 6.1 rad
// prints as 349.5. Unlike the thrust block below, this one prints angles even for a zero force.
std::string env_resultant(float fh, float tv, float tn) {
    return "\n" + B9 + "Tot. horizontal\n" + B9 + "External Forces  :" + kn(fh) + " kN  Dir. rel. vessel : " +
           fld(tv / 0.017453292, 6, 1) + " deg\n" + B9 + "-------------------------------  Dir. rel. north  : " +
           fld(tn / 0.017453292, 6, 1) + " deg\n\n";
}
std::string thrust_resultant(float th, float tv, float tn) {
    // A zero thrust has no direction, so dashes replace both angles. The test is on the resultant
    // th alone, whatever the angles hold.
    if (th == 0.0f)
        return B9 + "Tot. horizontal\n" + B9 + "ATA + man. thrust:" + kn(0.0f) + " kN  Dir. rel. vessel :    -    deg\n" +
               B9 + "-------------------------------  Dir. rel. north  :    -    deg\n\n";
    return B9 + "Tot. horizontal\n" + B9 + "ATA + man. thrust:" + kn(th) + " kN  Dir. rel. vessel : " +
           fld(tv / 0.017453292, 6, 1) + " deg\n" + B9 + "-------------------------------  Dir. rel. north  : " +
           fld(tn / 0.017453292, 6, 1) + " deg\n\n";
}
// Coordinates are rounded to two decimals, so a point at z = 0.002 still gets this heading but
// reads 0.00.
std::string point_title(float x, float y, float z) {
    return "\n\n" + B9 + "* STATIC EXTERNAL FORCES AND MOMENT ABOUT  *\n" + B9 + "  REFERENCE POINT (" + fld(x, 7, 2) +
           "," + fld(y, 7, 2) + "," + fld(z, 7, 2) + ")\n" + B9 + std::string(44, '-') + "\n\n";
}

// The report's lines with their trailing blanks cut (an empty line may hold one blank).
std::string normalised(const std::string& s) {
    // Both the expected and the actual text go through this, so a difference in trailing blanks
    // does not fail a comparison, while the number and order of lines still count.
    std::string out, line;
    for (char c : s) {
        if (c == '\n') {
            out += std::string(plat::trim(line)) + "\n";
            line.clear();
        } else {
            line += c;
        }
    }
    // Text after the last newline is kept, without adding a newline, so a missing final line end
    // still shows up as a difference.
    return out + std::string(plat::trim(line));
}

using ExtforReportTest = EnvRun;

TEST_F(ExtforReportTest, ThreeComponentsWithoutThrustOrReferencePoint) {
    ExtforReport r;
    // The rows of origin and refp are, in order, wind, wave, current, fixed, total and thrusters.
    // The report prints the total row as given: the figures set below are not the sum of the
    // sources.
    r.n = 3;
    r.origin[0] = {0.05f, -0.05f, 0.1f};          // wind: dashes
    r.origin[1] = {0.2f, 0.0f, 0.0f};             // wave: numbers, shown as 0.0
    r.origin[2] = {-1.0e10f, 1.0e10f, 12345.6f};  // current: asterisks and a fitting value
    r.origin[3] = {};
    r.origin[4] = {1.5e6f, -2.5e5f, 3.0e7f};
    // The point and the thrust switch keep their defaults, which is why the expected text has
    // neither a thruster block nor a reference-point section.
    r.fh = 1.52e6f, r.thv = 6.1f, r.thn = 0.2f;
    print_static_external_forces(20, r);
    const std::string expect = title() + sep() + head3() + sep() + dash("Wind") + row3("  Wave", 0.2f, 0, 0) +
                               row3("  Current", -1.0e10f, 1.0e10f, 12345.6f) + dash("Fixed") + sep() +
                               row3("  Total", 1.5e6f, -2.5e5f, 3.0e7f) + sep() + env_resultant(1.52e6f, 6.1f, 0.2f);
    EXPECT_EQ(normalised(report()), normalised(expect)) << report();
    // A literal check that does not pass through fld, so a formatting mistake shared by the helper
    // and the report cannot hide: -1.0e10 N overflows the field and +1.0e10 N just fills it.
    EXPECT_NE(report().find("********** kN  10000000.0 kN  "), std::string::npos);
}

TEST_F(ExtforReportTest, ThreeComponentsWithThrustAndReferencePoint) {
    ExtforReport r;
    r.n = 3;
    r.origin[0] = {1000, 2000, 3000};
    r.origin[4] = {1000, 2000, 3000};
    r.origin[5] = {8, 0, 0};
    // An offset of 2 mm is enough to bring out the reference-point section, even though its
    // heading shows 0.00.
    r.point = {0, 0, 0.002f};
    for (int s = 0; s < 6; ++s) r.refp[static_cast<std::size_t>(s)] = {};
    // Rows about the reference point always carry six components, so with n = 3 the yaw moment
    // sits in the last place, not the third. The expected row is 1000, 2000, 3000; the roll 4 and
    // pitch -2 are not printed.
    r.refp[0] = {1000, 2000, 0, 4.0f, -2.0f, 3000};
    r.refp[1] = {0, 0, 0, 0.2f, 0, 0};  // only a roll moment: numbers all the same
    r.refp[4] = r.refp[0];
    r.thrust = true;
    r.fh = 2236.1f, r.thv = 1.107f, r.thn = 1.5f;
    print_static_external_forces(20, r);
    // th is left at its default, so the thrust resultant is expected in its dashed form although
    // the thruster row holds 8 N: the report does not derive the resultant from the row. A zero
    // thruster row prints as numbers, not dashes.
    const std::string expect =
        title() + sep() + head3() + sep() + row3("  Wind", 1000, 2000, 3000) + dash("Wave") + dash("Current") +
        dash("Fixed") + sep() + row3("  Total", 1000, 2000, 3000) + sep() + env_resultant(2236.1f, 1.107f, 1.5f) +
        sep() + row3("  Thrusters", 8, 0, 0) + sep() + "\n" + thrust_resultant(0.0f, 0, 0) +
        point_title(0, 0, 0.002f) + sep() + head3() + sep() + row3("  Wind", 1000, 2000, 3000) +
        row3("  Wave", 0, 0, 0) + dash("Current") + dash("Fixed") + sep() + row3("  Total", 1000, 2000, 3000) + sep() +
        "\n" + sep() + row3("  Thrusters", 0, 0, 0) + sep();
    EXPECT_EQ(normalised(report()), normalised(expect)) << report();
}

TEST_F(ExtforReportTest, SixComponents) {
    ExtforReport r;
    r.n = 6;
    // The choice between dashes and numbers looks at all six components together, so 0.5 Nm of yaw
    // also gives the wind a row of zeros in the force table.
    r.origin[0] = {0, 0, 0, 0, 0, 0.5f};  // only the yaw moment: numbers in both tables
    r.origin[4] = {1000, 2000, 3000, 4000, 5000, 6000};
    r.origin[5] = {10.5f, 0, 0, 0, 0, 0};
    // Copying the rows unchanged while the point is not the origin shows that the report prints
    // what it is given and does no moment transfer itself.
    r.refp = r.origin;
    r.point = {1.0f, 2.0f, 3.0f};
    r.thrust = true;
    // With a non-zero thrust the direction 0.0 is printed as a real angle instead of a dash.
    r.th = 10.5f, r.tthv = 0.0f, r.tthn = 0.3f;
    r.fh = 2236.1f, r.thv = 1.107f, r.thn = 1.5f;
    print_static_external_forces(20, r);
    const std::string w = rowf("  Wind", 0, 0, 0), wm = rowm("  Wind", 0, 0, 0.5f);
    const std::string expect =
        title() + sep() + headf() + sep() + w + dash("Wave") + dash("Current") + dash("Fixed") + sep() +
        rowf("  Total", 1000, 2000, 3000) + sep() + "\n" + sep() + total_label() + rowf("  Thrusters", 10.5f, 0, 0) +
        sep() + env_resultant(2236.1f, 1.107f, 1.5f) + thrust_resultant(10.5f, 0.0f, 0.3f) + "\n" + sep() + headm() +
        sep() + wm + dash("Wave") + dash("Current") + dash("Fixed") + sep() + rowm("  Total", 4000, 5000, 6000) + sep() +
        "\n" + sep() + total_label() + rowm("  Thrusters", 0, 0, 0) + sep() +
        // about the reference point: the total follows the sources directly in the force table
        point_title(1, 2, 3) + sep() + headf() + sep() + w + dash("Wave") + dash("Current") + dash("Fixed") +
        rowf("  Total", 1000, 2000, 3000) + sep() + "\n" + sep() + total_label() + rowf("  Thrusters", 10.5f, 0, 0) +
        sep() + "\n" + sep() + headm() + sep() + wm + dash("Wave") + dash("Current") + dash("Fixed") + sep() +
        rowm("  Total", 4000, 5000, 6000) + sep() + "\n" + sep() + total_label() + rowm("  Thrusters", 0, 0, 0) + sep();
    EXPECT_EQ(normalised(report()), normalised(expect)) << report();
}

// ------------------------------------------------------------ the evaluation

class Extfor : public EnvRun {
protected:
    // Common loads for the evaluation tests. At 10 m/s the wind gives coefficient times speed
    // squared, so (1000, 2000, 3000); with the fixed force (1000, 0, 500) the total at heading 0
    // is (2000, 2000, 3500).
    void SetUp() override {
        EnvRun::SetUp();
        auto& vd = model::VESSEL_DAT;
        // Wind coefficients that do not depend on the direction: (10, 20, 30) per (m/s)^2.
        vd.cwin_present = 1;
        vd.cwin.allocate(2, 3);
        vd.cwin_dir.allocate(2);
        vd.cwin_dir(2) = 2 * kPi;
        // Equal rows at both ends of the direction range make interpolation return the same
        // coefficients at any heading, so only the fixed force turns with the vessel.
        for (int l = 1; l <= 2; ++l) vd.cwin(l, 1) = 10.0f, vd.cwin(l, 2) = 20.0f, vd.cwin(l, 3) = 30.0f;
        model::WINDAT.WINSPD = 10.0f;
        const std::array<float, 3> ff{1000.0f, 0.0f, 500.0f};
        model::set_fixedforce(std::span<const float>(ff));
        files::LTSSAV.flag = true;
    }
    // A reference to the global store, so the tests see what EXTFOR has written without fetching
    // it again.
    const files::LtssavArea& store = files::LTSSAV;
    std::array<float, 3> tot{};
};

TEST_F(Extfor, ReportsOffersAndMarksValid) {
    const float psi = 0.5f;
    const std::array<float, 3> state{100.0f, 200.0f, psi};
    const std::array<float, 3> rp{10.0f, -4.0f, 0.0f};
    // The answers are consumed in order: y for the file question, items 10, 11 and 12 of the first
    // list, 0 to leave it, items 12 and 3 of the second list, and 0 again.
    input("y\n10\n11\n12\n0\n12\n3\n0\n");  // picks from list 1, then from list 2
    EXTFOR(state, rp, tot, frame::UNITNO.unit_list());
    // The fixed force is given in north-based axes and is turned into vessel axes: at heading 0.5
    // its 1000 N becomes about 878 surge and -479 sway. Adding the wind gives roughly (1878, 1521,
    // 3500). The position 100, 200 plays no part.
    const float fx = 1000.0f * std::cos(psi) + 1000.0f, fy = -1000.0f * std::sin(psi) + 2000.0f, mz = 500.0f + 3000.0f;
    EXPECT_NEAR(tot[0], fx, 1e-2f);
    EXPECT_NEAR(tot[1], fy, 1e-2f);
    EXPECT_NEAR(tot[2], mz, 1e-2f);
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 1);
    // The report on the screen unit, the question, and the same report on the report unit.
    const std::string l = listing(), rep = report();
    const auto q = l.find("Result to file ?");
    ASSERT_NE(q, std::string::npos);
    const auto start = l.find("*       STATIC EXTERNAL FORCES        *");
    ASSERT_LT(start, q);
    EXPECT_FALSE(rep.empty());
    // The file report, less its last character, must occur unbroken in the screen listing, which
    // proves that both units got the same text.
    EXPECT_NE(l.find(rep.substr(0, rep.size() - 1)), std::string::npos);
    EXPECT_NE(rep.find(point_title(10.0f, -4.0f, 0.0f)), std::string::npos) << rep;
    // About the reference point the yaw moment is M3 - x F2 + y F1.
    const float mrp = mz - 10.0f * fy + -4.0f * fx;
    EXPECT_NE(rep.find(row3("  Total", fx, fy, mrp)), std::string::npos) << rep;
    EXPECT_EQ(rep.find("Thrusters"), std::string::npos);

    // The two lists of the long-term store.
    ASSERT_EQ(store.count, 5);
    EXPECT_EQ(store.texts[0], "Total environmental force,     kN");
    EXPECT_NEAR(store.values[0], std::hypot(fx, fy) / 1000.0f, 1e-5f);
    // Adding a full turn before fmod keeps a negative sum from staying negative. Here the force
    // points about 39 degrees off the bow, and the heading adds 28.6, giving roughly 67.6 degrees
    // from north.
    const float thn = std::fmod(psi + std::atan2(fy, fx) + 2 * kPi, 2 * kPi);
    EXPECT_EQ(store.texts[1], "Environmental force direction, deg");
    EXPECT_NEAR(store.values[1], thn / 0.017453292f, 1e-3f);
    EXPECT_EQ(store.texts[2], "Total yaw moment, kNm");
    EXPECT_NEAR(store.values[2], mz / 1000.0f, 1e-5f);
    EXPECT_EQ(store.texts[3], "Total moment_RP yaw,   kNm");
    EXPECT_NEAR(store.values[3], mrp / 1000.0f, 1e-5f);
    EXPECT_EQ(store.texts[4], "Wind force_RP yaw,  kNm");
    // The wind alone about the point: 3000 - 20000 - 4000 = -21000 Nm, stored as -21 kNm.
    EXPECT_NEAR(store.values[4], (3000.0f - 10.0f * 2000.0f + -4.0f * 1000.0f) / 1000.0f, 1e-5f);
    // Each list offers 12 items.
    const auto menu = l.find("PICK ONE ITEM FOR SAVING");
    ASSERT_NE(menu, std::string::npos);
    // Cutting the text at the first prompt keeps the search within the first list, so items of the
    // second cannot affect the two checks below.
    const std::string first = l.substr(menu, l.find("Select option", menu) - menu);
    EXPECT_NE(first.find("12 : Total yaw moment, kNm"), std::string::npos) << first;
    EXPECT_EQ(first.find("13 :"), std::string::npos);
}

TEST_F(Extfor, AnswerNoStillMarksValidAndOffers) {
    input(script({
        "n",  // Result to file ?
        "1",  // Wind force surge, kN
        "0",  // Return
        "1",  // Wind force_RP surge, kN
        "0",  // Return
    }));
    // With the reference point at the origin the report drops its section about that point, yet
    // the second list is still offered.
    EXTFOR(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{0, 0, 0}, tot, frame::UNITNO.unit_list());
    EXPECT_TRUE(report().empty());
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 1);
    ASSERT_EQ(store.count, 2);
    EXPECT_EQ(store.values[1], store.values[0]);  // the reference point at the origin: the same values
    EXPECT_EQ(store.texts[1], "Wind force_RP surge, kN");
    EXPECT_EQ(listing().find("REFERENCE POINT"), std::string::npos);
}

TEST_F(Extfor, SilentWithoutResultDisplay) {
    // No input is scripted because no question may come up once result display is off. The total
    // is still computed, but the valid flag and the store stay untouched.
    dialogue::VORNSET(dialogue::vp::IRESU, 0);
    EXTFOR(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{0, 0, 0}, tot, frame::UNITNO.unit_list());
    EXPECT_NEAR(tot[0], 2000.0f, 1e-2f);
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 0);
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(listing().find("STATIC EXTERNAL"), std::string::npos);
}

TEST_F(Extfor, FullStoreIsReportedForEachList) {
    // A store that is already full makes both lists refuse before reading a pick, so the only
    // answer needed is the one to the file question.
    files::LTSSAV.count = files::LTS_MAXVAL;
    input("n\n");
    EXTFOR(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{0, 0, 0}, tot, frame::UNITNO.unit_list());
    const std::string l = listing();
    const std::string msg = " *********** ERROR 11 in EXTFOR ************\n  Number of values to be saved is exceeded\n";
    const auto first = l.find(msg);
    ASSERT_NE(first, std::string::npos) << l;
    EXPECT_NE(l.find(msg, first + 1), std::string::npos);
}

TEST_F(Extfor, SixComponentsAndZeroResultant) {
    // The fixed force alone, cancelled by the wind along x: a zero horizontal resultant has direction 0
    // relative to the vessel and the heading (reduced) relative to north.
    model::VESSEL_DAT.cwin_present = 0;
    // With the wind coefficients switched off, this yaw moment is the only load, which leaves the
    // horizontal force at exactly zero.
    const std::array<float, 6> ff{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 700.0f};
    model::set_fixedforce(std::span<const float>(ff));
    std::array<float, 6> t6{};
    input(script({
        "n",   // Result to file ?
        "24",  // Total moment yaw,   kNm
        "0",   // Return
        "24",  // Total moment_RP yaw,   kNm
        "0",   // Return
    }));
    EXTFOR(std::array<float, 6>{0, 0, 0, 0, 0, 7.0f}, std::array<float, 3>{0, 0, 0}, t6, frame::UNITNO.unit_list());
    EXPECT_NEAR(t6[5], 700.0f, 1e-3f);
    ASSERT_EQ(store.count, 2);
    EXPECT_EQ(store.texts[0], "Total moment yaw,   kNm");
    EXPECT_NEAR(store.values[0], 0.7f, 1e-6f);
    EXPECT_EQ(store.texts[1], "Total moment_RP yaw,   kNm");
    const std::string l = listing();
    // The heading 7.0 exceeds a full turn and must be reduced: 7.0 - 6.283 = 0.717 rad, printed as
    // 41.1 degrees.
    EXPECT_NE(l.find(env_resultant(0.0f, 0.0f, std::fmod(7.0f + 2 * kPi, 2 * kPi))), std::string::npos) << l;
}

TEST_F(Extfor, FailuresEndEarly) {
    // Four components: the environmental force fails; nothing printed, flag unchanged.
    std::array<float, 4> t4{};
    input("y\n");
    EXTFOR(std::array<float, 4>{0, 0, 0, 0}, std::array<float, 3>{0, 0, 0}, t4, frame::UNITNO.unit_list());
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 0);
    EXPECT_EQ(listing().find("STATIC EXTERNAL"), std::string::npos);
    EXPECT_EQ(store.count, 0);
    // The thruster force fails (ATA/DP switch 2 with no allocation): total complete, nothing reported.
    model::SYSSTA(model::SS_ATA) = 2;
    EXTFOR(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{0, 0, 0}, tot, frame::UNITNO.unit_list());
    // The total is filled in before the thruster step, so a caller finds 1000 N of wind plus 1000
    // N of fixed force here even though the run ended early; the flag tells the two cases apart.
    EXPECT_NEAR(tot[0], 2000.0f, 1e-2f);
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 0);
    EXPECT_EQ(listing().find("STATIC EXTERNAL"), std::string::npos);
}

TEST_F(Extfor, ThrustResultantWithDirections) {
    auto& th = model::THRDAT;
    th.nthr = 1;
    // 20 kN straight to the side in vessel axes. At heading 1.0 the direction from north becomes
    // 1.0 + 1.571 = 2.571 rad, or 147.3 degrees.
    th.tforce(1) = 20000.0f;
    th.tdir(1) = kPi / 2;
    th.ithrdp(1) = 1;
    model::SYSSTA(model::SS_THRUSTERS) = 1;
    input(script({
        "n",  // Result to file ?
        "0",  // Return
        "0",  // Return
    }));
    EXTFOR(std::array<float, 3>{0, 0, 1.0f}, std::array<float, 3>{0, 0, 0}, tot, frame::UNITNO.unit_list());
    const std::string l = listing();
    EXPECT_NE(l.find(thrust_resultant(20000.0f, kPi / 2, 1.0f + kPi / 2)), std::string::npos) << l;
    // The surge is computed rather than written as 0 because the float cosine of kPi / 2 is
    // slightly negative: about -0.0009 N, which prints as -0.0 and would not match 0.0.
    EXPECT_NE(l.find(row3("  Thrusters", 20000.0f * std::cos(kPi / 2), 20000.0f, 0.0f)), std::string::npos);
}

}  // namespace

}  // namespace test_extfor
