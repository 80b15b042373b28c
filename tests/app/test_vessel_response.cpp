// Whole runs of the VESSEL RESPONSE COMPUTATION branch: its menu, the
// wave-frequency motions of the example vessel in the example batch job, and
// a motion asked for without transfer functions, interactively and in batch.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "run_fixture.hpp"

namespace test_vessel_response {

namespace {

using apptest::Outcome;
using apptest::WholeRun;
using testsupport::count_of;
namespace fs = std::filesystem;

const std::string kStart = "N\n3\nREPORT.DAT\nN\nvessel response\n\n";

TEST_F(WholeRun, VesselResponseMenuItemsAndJumps) {
    input(kStart +
          "VESSEL RESPONSE COMPUTATION\nMAXIMUM FORCE (worst combination of environment)\n  SYSTEM\n"
          "VESSEL RESPONSE COMPUTATION\n  MOORING SYSTEM COMPUTATION\nN\n  VESSEL RESPONSE COMPUTATION\nTerminate\n");
    const Outcome r = run("-L", 60);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string& lis = r.listing;
    EXPECT_NE(lis.find(" VESSEL RESPONSE COMPUTATION                          DORVAK\n"), std::string::npos) << lis;
    EXPECT_NE(lis.find(" I      4 : MAXIMUM FORCE (worst combination of environment)\n"
                       " I      5 :   SYSTEM\n"
                       " I      6 :   SINGLE LINE COMPUTATION\n"
                       " I      7 :   MOORING SYSTEM COMPUTATION\n"
                       " I     99 : Terminate\n"),
              std::string::npos);
    // One line, then the menu again.
    const auto p = lis.find("\n *** Routine FORMOM is temporarily removed *** \n");
    ASSERT_NE(p, std::string::npos) << lis;
    EXPECT_NE(lis.find(" I->  VESSEL RESPONSE COMPUTATION\n", p), std::string::npos);
    EXPECT_EQ(lis.find("is not in this build"), std::string::npos);
    EXPECT_NE(lis.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
}

TEST_F(WholeRun, VesselMotionWithoutTransferFunctions) {
    const std::string motion = "VESSEL RESPONSE COMPUTATION\nVESSEL MOTION\nWF MOTION\nVESSEL ORIGIN\n0\n\n";
    const std::string report = "\n ********** WARNING 21 from MOTION ************\n"
                               " No transfer functions read - Motion calculation impossible\n";
    // Interactively the menu comes back.
    input(kStart + motion + "Terminate\n");
    Outcome r = run("-L", 60);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.listing.find(report), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("Fatal error"), std::string::npos);
    // In batch the run ends as a failure.
    input(kStart + "@BATCH ON\n" + motion + "Terminate\n");
    r = run("-L", 60);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.listing.find(report), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("Fatal error - program terminates"), std::string::npos) << r.listing;
}

TEST_F(WholeRun, ExampleVesselMotionsInTheReport) {
    for (const char* f : {"DORVAK.INP", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string& rep = r.report;
    const auto origin = rep.find("\n         * WF MOTION *\n         -------------\n");
    ASSERT_NE(origin, std::string::npos) << rep;
    for (const char* dof : {"1. degree of freedom:    SURGE     \n", "3. degree of freedom:    HEAVE     \n",
                            "5. degree of freedom:    PITCH     \n", "6. degree of freedom:    YAW       \n"})
        EXPECT_NE(rep.find(std::string("         ") + dof, origin), std::string::npos) << dof;
    EXPECT_NE(rep.find("         Estimated maximum amplitude (  180 min. ) .. :"), std::string::npos);
    EXPECT_NE(rep.find("         Spectrum width parameter ................... : 0."), std::string::npos);
    // The transformed motion: header, point and direction, one component.
    EXPECT_NE(rep.find("         # TRANSFORMED MOTION #\n         ----------------------\n\n"
                       "         Specified point : X1 =  50.00 m       (vessel long. axis)\n"
                       "                           X2 =  10.00 m       (vessel transv. axis)\n"
                       "                           X3 =  -5.00 m       (positive downwards)\n\n"
                       "         Specified rotation about X3 - axis :  30.00 deg.\n"
                       "         and then  rotation about X2 - axis :   0.00 deg.\n"),
              std::string::npos)
        << rep;
    EXPECT_NE(rep.find("         1. degree of freedom:   Pt&Dir     \n"), std::string::npos);
    // The heave of the vessel in a 4 m sea: a clear motion below the wave height.
    const auto heave = rep.find("3. degree of freedom:    HEAVE", origin);
    const auto sig = rep.find("Significant amplitude ...................... :", heave);
    ASSERT_NE(sig, std::string::npos);
    const double h = std::stod(rep.substr(sig + 46, 7));
    EXPECT_GT(h, 0.05);
    EXPECT_LT(h, 4.0);
    EXPECT_EQ(count_of(rep, "* WF MOTION *"), 3);
}

// The WF + LF pass of the example job: the linearised model in the report,
// then the LF, the combined block and the closing line.  The LF surge of the
// lightly damped moored vessel crosses zero at about its natural period,
// 2 pi sqrt(m / k) from the printed mass and stiffness, and the combined
// extreme is at least the larger of the two parts.
TEST_F(WholeRun, ExampleVesselLowFrequencyMotions) {
    for (const char* f : {"DORVAK.INP", "INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string& rep = r.report;
    const auto coef = rep.find("====== COEFFICIENT MATRICES OF LINEARIZED LF MODEL ======\n\n"
                               "             (Units: kg, N, s, m, rad)\n\n\n"
                               "                 **** Mass matrix ***\n\n");
    ASSERT_NE(coef, std::string::npos) << rep;
    const auto number = [&](std::size_t at) { return std::stod(rep.substr(at, 13)); };
    const double m11 = number(coef + rep.substr(coef).find("Mass matrix ***\n\n") + 18 + 1);
    const auto stif = rep.find("**** Stiffness matrix ***\n\n", coef);
    ASSERT_NE(stif, std::string::npos);
    const double k11 = number(stif + 27 + 1);
    ASSERT_GT(m11, 1.0e8);
    ASSERT_GT(k11, 1.0e5);
    const auto lf = rep.find("\n         * LF MOTION *\n         -------------\n", coef);
    ASSERT_NE(lf, std::string::npos) << rep;
    const auto value = [&](std::string_view label, std::size_t from) {
        const auto p = rep.find(label, from);
        EXPECT_NE(p, std::string::npos) << label;
        return p == std::string::npos ? 0.0 : std::stod(rep.substr(p + 46, 7));
    };
    EXPECT_NE(rep.find("         1. degree of freedom:    SURGE     \n", lf), std::string::npos);
    EXPECT_NE(rep.find("         3. degree of freedom:    YAW       \n", lf), std::string::npos);
    const double tz = value("Zero crossing period  ...................... :", lf);
    EXPECT_NEAR(tz, 2.0 * 3.14159265 * std::sqrt(m11 / k11), 0.05 * tz);
    const double lfmax = value("Estimated maximum amplitude (  180 min. ) .. :", lf);
    const double lfsig = value("Significant amplitude ...................... :", lf);
    const double lfsd = value("Standard deviation ......................... :", lf);
    EXPECT_NEAR(lfsig, 2.0 * lfsd, 0.02);
    EXPECT_GT(lfmax, lfsig);
    const auto comb = rep.find("\n         * LF + WF MOTION *\n         ------------------\n", lf);
    ASSERT_NE(comb, std::string::npos);
    const double both = value("Estimated maximum amplitude (  180 min. ) .. :", comb);
    EXPECT_GE(both, lfmax);
    EXPECT_NE(rep.find("\n\n         EXPECTED MAX. LF offset, Non-Rayleigh based\n\n", comb), std::string::npos);
}

}  // namespace

namespace {

// The example job with its last pass replaced by the WF motion at the
// fairlead of line 1 and, for comparison, at the same point along the same
// direction given by hand: the fairlead (108, 21) at depth 15 m of its
// characteristic, the direction from its anchor (about 1760 m away at 40 deg
// before the move to equilibrium) towards it, in vessel axes after the move
// to (-4.37, 2.30) at heading 0.02 deg: 219.83 deg.
TEST_F(WholeRun, FairleadMotionAlongTheLine) {
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    std::string inp = apptest::example_interactive();
    const auto cut = inp.rfind("VESSEL MOTION\nWF + LF MOTION\n");
    ASSERT_NE(cut, std::string::npos);
    inp = inp.substr(0, cut) +
          "VESSEL MOTION\nWF MOTION\nFAIRLEAD\n1\n0\nY\n"
          "POINT AND DIRECTION\n108\n21\n15\n219.83\n0\n0\nY\n0\nTerminate\n";
    input(inp);
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string& rep = r.report;
    const auto fl = rep.find("         # TRANSFORMED MOTION #\n         ----------------------\n\n"
                             "         Fairlead No.  1 along hor. projection of line.\n");
    ASSERT_NE(fl, std::string::npos) << rep;
    const auto name = rep.find("         1. degree of freedom:    LINE PROJ.\n", fl);
    ASSERT_NE(name, std::string::npos);
    const auto value = [&](std::size_t from) {
        const auto p = rep.find("Significant amplitude ...................... :", from);
        EXPECT_NE(p, std::string::npos);
        return p == std::string::npos ? -1.0 : std::stod(rep.substr(p + 46, 7));
    };
    const double at_fairlead = value(name);
    const auto byhand = rep.find("         1. degree of freedom:   Pt&Dir     \n", name);
    ASSERT_NE(byhand, std::string::npos);
    const double along = value(byhand);
    EXPECT_GT(at_fairlead, 0.01);
    EXPECT_NEAR(at_fairlead, along, 0.011 + 0.01 * along);
}

}  // namespace

namespace {

// SPECIFIC FORCE at the vessel origin: its vertical component is the heave
// acceleration, which VESSEL MOTION gives as the WF accelerations (IEXPD 2)
// through its own interpolation and statistics; the two standard deviations
// agree.  The LF choices need 6 degrees of freedom and bring the menu back.
TEST_F(WholeRun, SpecificForceHeaveIsTheHeaveAcceleration) {
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    std::string inp = apptest::example_interactive();
    const auto cut = inp.rfind("VESSEL MOTION\nWF + LF MOTION\n");
    ASSERT_NE(cut, std::string::npos);
    inp = inp.substr(0, cut) +
          "VESSEL MOTION\nWF MOTION\nVESSEL ORIGIN\n2\n\n\nY\n0\n"
          "SPECIFIC FORCE\nWF + LF MOTION\nWF MOTION (INDUCED BY 1ST-ORDER WAVE FORCES)\n0\n0\n0\nY\nTerminate\n";
    input(inp);
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.listing.find("LF specific force only if 6-dof LF model is chosen"), std::string::npos);
    const std::string& rep = r.report;
    const auto acc = rep.rfind("         Statistics of       :   ACCELERATION                  \n"
                               "         3. degree of freedom:    HEAVE     \n");
    ASSERT_NE(acc, std::string::npos) << rep;
    const auto sd_at = [&](std::string_view label, std::size_t from, std::size_t col) {
        const auto p = rep.find(label, from);
        EXPECT_NE(p, std::string::npos) << label;
        return p == std::string::npos ? -1.0 : std::stod(rep.substr(p + col, 7));
    };
    const double heave_acc = sd_at("Standard deviation ......................... :", acc, 46);
    const auto sf = rep.find("         * SPECIFIC FORCE, WF MOTION *\n         -----------------------------\n\n"
                             "         Specified point : X1 =   0.00 m       (vessel long. axis)\n");
    ASSERT_NE(sf, std::string::npos) << rep;
    const auto heave = rep.find("         Component of motion:   HEAVE\n", sf);
    ASSERT_NE(heave, std::string::npos);
    EXPECT_NE(rep.find("         Estimated maximum amplitude (  180 min. ) ...:", heave), std::string::npos);
    const double sf_heave = sd_at("Standard deviation ...........................:", heave, 48);
    EXPECT_GT(heave_acc, 0.01);
    EXPECT_NEAR(sf_heave, heave_acc, 0.011 + 0.02 * heave_acc);
}

}  // namespace

namespace {

// SPECIFIC FORCE in a short-crested sea whose spread crosses the bow: the
// relative directions of the spread (305 ... 350, 5 ... 95 deg towards 20 deg)
// do not rise, and each must still be interpolated in its own interval of the
// transfer-function table.
// - The example hull is symmetric about its long axis, so the sea towards 20
//   deg and its mirror towards 340 deg give the same heave and the same sway
//   up to its sign.
// - The heave specific force at the origin is the heave acceleration.
//   VESSEL MOTION interpolates the moduli of the transfer functions over
//   directions, SPECIFIC FORCE the complex values; with the phases of the
//   vessel's table set to 0 the two interpolations are one, and the two
//   standard deviations agree.
struct SpreadSea {
    double heave_acc = -1, heave = -1, sway = -1;
};

class SpreadSeaRun : public WholeRun {
protected:
    SpreadSea spread_sea_run(const std::string& towards, bool zero_phases = false);
};

// The example vessel's motion transfer functions (WAMIT .4 rows: period,
// direction, mode, modulus, phase, real and imaginary part) with every phase 0.
std::string without_phases(const std::string& rows) {
    std::istringstream in(rows);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        double t = 0, beta = 0, mod = 0, ph = 0, re = 0, im = 0;
        int mode = 0;
        if (!(w >> t >> beta >> mode >> mod >> ph >> re >> im)) {
            out += line + "\n";
            continue;
        }
        char buf[160];
        std::snprintf(buf, sizeof buf, "%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E\n", t, beta, mode, mod, 0.0, mod, 0.0);
        out += buf;
    }
    return out;
}

SpreadSea SpreadSeaRun::spread_sea_run(const std::string& towards, bool zero_phases) {
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f, fs::copy_options::overwrite_existing);
    if (zero_phases) testsupport::write_file(dir_ / "vessel.4", without_phases(testsupport::read_file(dir_ / "vessel.4")));
    std::string inp = apptest::example_interactive();
    const std::string sea = "JO\n4\n10\n\n3.3\n\n\n180\n\n0\nN\n";
    const auto s = inp.find(sea);
    EXPECT_NE(s, std::string::npos);
    if (s == std::string::npos) return {};
    // The direction, then cos^4 spreading in place of the long-crested default.
    inp.replace(s, sea.size(), "JO\n4\n10\n\n3.3\n\n\n" + towards + "\n4\n0\nN\n");
    const auto cut = inp.rfind("VESSEL MOTION\nWF + LF MOTION\n");
    EXPECT_NE(cut, std::string::npos);
    inp = inp.substr(0, cut) +
          "VESSEL MOTION\nWF MOTION\nVESSEL ORIGIN\n2\n\n\nY\n0\n"
          "SPECIFIC FORCE\nWF + LF MOTION\nWF MOTION (INDUCED BY 1ST-ORDER WAVE FORCES)\n0\n0\n0\nY\nTerminate\n";
    input(inp);
    const Outcome r = run("-L", 120);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string& rep = r.report;
    const auto number = [&](std::string_view label, std::size_t from, std::size_t col) {
        const auto p = from == std::string::npos ? from : rep.find(label, from);
        EXPECT_NE(p, std::string::npos) << label << "\n" << rep;
        return p == std::string::npos ? -1.0 : std::stod(rep.substr(p + col, 7));
    };
    SpreadSea out;
    const auto acc = rep.rfind("         Statistics of       :   ACCELERATION                  \n"
                               "         3. degree of freedom:    HEAVE     \n");
    out.heave_acc = number("Standard deviation ......................... :", acc, 46);
    const auto sf = rep.find("         * SPECIFIC FORCE, WF MOTION *\n");
    const auto component = [&](std::string_view name) {
        const auto c = sf == std::string::npos ? sf : rep.find("Component of motion:   " + std::string(name), sf);
        return number("Standard deviation ...........................:", c, 48);
    };
    out.heave = component("HEAVE");
    out.sway = component("SWAY");
    return out;
}

TEST_F(SpreadSeaRun, SpecificForceInASpreadSeaAcrossTheBow) {
    const SpreadSea a = spread_sea_run("20");
    const SpreadSea b = spread_sea_run("340");
    ASSERT_GT(a.heave, 0.01);
    EXPECT_NEAR(a.heave, b.heave, 0.011);
    EXPECT_NEAR(std::fabs(a.sway), std::fabs(b.sway), 0.011);
    // Well below the tenfold values of an extrapolation over directions: the
    // heave acceleration bounds the heave specific force.
    EXPECT_LT(a.heave, a.heave_acc + 0.011);
    EXPECT_LT(a.sway, 1.0);

    const SpreadSea c = spread_sea_run("20", true);
    ASSERT_GT(c.heave_acc, 0.01);
    EXPECT_NEAR(c.heave, c.heave_acc, 0.011 + 0.03 * c.heave_acc);
}

}  // namespace

namespace {

// The LF motions in a 6-degree-of-freedom run (a 6 x 6 linear damping, the
// 729-point rule of the linearisation, hydrostatic restoring in heave, roll
// and pitch): six LF components, the surge crossing zero at about its
// natural period from the printed mass and stiffness.
TEST_F(WholeRun, LowFrequencyMotionsInSixDegreesOfFreedom) {
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    testsupport::write_file(dir_ / "vessel.kvt",
                            "23000 six degrees of freedom\n23600 0 0 0\n23601 1.0E+06 0 0 0 0 0\n"
                            "23602 0 1.5E+06 0 0 0 0\n23603 0 0 2.0E+07 0 0 0\n23604 0 0 0 5.0E+09 0 0\n"
                            "23605 0 0 0 0 5.0E+11 0\n23606 0 0 0 0 0 8.0E+09\n");
    std::string inp = apptest::example_interactive();
    inp.replace(0, 4, "N\n6\n");
    // This file of damping alone has no wind coefficients for the example's
    // wind read.
    const std::string wind = "WIND COEFFICIENTS\nvessel.kvt\n\n";
    const auto w = inp.find(wind);
    ASSERT_NE(w, std::string::npos);
    inp.erase(w, wind.size());
    const auto a = inp.find("MODIFY SYSTEM\nFIXED FORCE\n");
    const auto b = inp.find("SYSTEM\nDEFINE ENVIRONMENT\n3\n");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    inp = inp.substr(0, a) + inp.substr(b + 7);
    inp = inp.substr(0, inp.find("VESSEL RESPONSE COMPUTATION\n")) +
          "VESSEL RESPONSE COMPUTATION\nVESSEL MOTION\nLF MOTION\nVESSEL ORIGIN\nY\nN\n\n\nY\n0\nTerminate\n";
    input(inp);
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string& rep = r.report;
    const auto coef = rep.find("                 **** Mass matrix ***\n\n");
    ASSERT_NE(coef, std::string::npos) << rep;
    // the first number of the first row of each matrix (1X, then 13 columns)
    const double m11 = std::stod(rep.substr(coef + 39, 14));
    const auto stif = rep.find("**** Stiffness matrix ***\n\n", coef);
    ASSERT_NE(stif, std::string::npos);
    const double k11 = std::stod(rep.substr(stif + 27, 14));
    const auto lf = rep.find("\n         * LF MOTION *\n", stif);
    ASSERT_NE(lf, std::string::npos) << rep;
    EXPECT_NE(rep.find("         6. degree of freedom:    YAW       \n", lf), std::string::npos);
    EXPECT_NE(rep.find("         4. degree of freedom:    ROLL      \n", lf), std::string::npos);
    const auto tzp = rep.find("Zero crossing period  ...................... :", lf);
    ASSERT_NE(tzp, std::string::npos);
    const double tz = std::stod(rep.substr(tzp + 46, 7));
    EXPECT_NEAR(tz, 2.0 * 3.14159265 * std::sqrt(m11 / k11), 0.05 * tz);
}

}  // namespace

namespace {

// SPECIFIC FORCE in a sea along the heading: with the vessel turned to 330
// degrees by MOVE VESSEL and the waves going towards 330 degrees, the sea
// comes from dead astern in the vessel's axes, where the hull has no sway:
// the sway block of the printout is zero throughout.  The transfer functions
// are the example vessel's with one more heading, 1 degree off the stern
// axis, of a large sway: a sea taken one rounding step off its direction
// (just below a full turn) would pick up a part of it, and the control, a
// sea 1 degree off the heading, shows it.
std::string with_sway_at_one_degree(const std::string& rows) {
    std::istringstream in(rows);
    std::string out, extra;
    for (std::string line; std::getline(in, line);) {
        out += line + "\n";
        std::istringstream w(line);
        double t = 0, beta = 0, mod = 0, ph = 0, re = 0, im = 0;
        int mode = 0;
        if (!(w >> t >> beta >> mode >> mod >> ph >> re >> im) || beta != 0.0) continue;
        if (mode == 2) mod = 100.0, ph = 90.0, re = 0.0, im = 100.0;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%14.6E%14.6E%6d%14.6E%14.6E%14.6E%14.6E\n", t, 1.0, mode, mod, ph, re, im);
        extra += buf;
        if (mode == 6) out += extra, extra.clear();
    }
    return out;
}

TEST_F(WholeRun, SpecificForceInASeaAlongTheHeadingHasNoSway) {
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
    fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "vessel.out", dir_ / "side.out");
    testsupport::write_file(dir_ / "side.4",
                            with_sway_at_one_degree(testsupport::read_file(fs::path(DORVAK_EXAMPLES_DIR) / "vessel.4")));
    const auto sea = [](const char* towards) {
        return std::string("DEFINE ENVIRONMENT\n3\nJO\n4\n10\n\n3.3\n\n\n") + towards + "\n0\n0\nN\n";
    };
    const std::string force = "VESSEL RESPONSE COMPUTATIONS\nSPECIFIC FORCE\n"
                              "WF MOTION (INDUCED BY 1ST-ORDER WAVE FORCES)\n10\n5\n-20\nY\n";
    input("@BATCH ON\nN\n3\nREPORT.DAT\nN\nsea along the heading\n\nREAD SYSTEM\nMOORING SYSTEM\nINFILE.DAT\n"
          "MOTION TRANSFER FUNCTIONS\nside.4\nReturn\n" +
          sea("330") + "MOORING SYSTEM COMPUTATION\nN\nMOVE VESSEL\n\n\n330\nN\nY\nY\n" + force + "SYSTEM\n" +
          sea("331") + force + "Terminate\n");
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& rep = r.report;
    const std::string sway = "         Component of motion:   SWAY \n";
    const auto first = rep.find(sway);
    ASSERT_NE(first, std::string::npos) << rep;
    const std::string zero = "         Estimated maximum amplitude (  180 min. ) ...:   0.00 N/kg\n"
                             "         Significant amplitude ........................:   0.00 N/kg\n"
                             "         Zero crossing period  ........................:   0.00 s\n"
                             "         Spectrum width parameter .....................:   0.0000\n"
                             "         Standard deviation ...........................:   0.00 N/kg\n";
    EXPECT_EQ(rep.substr(first + sway.size(), zero.size()), zero) << rep.substr(first, 400);
    // The control: 1 degree off the heading the sway is there.
    const auto second = rep.find(sway, first + 1);
    ASSERT_NE(second, std::string::npos) << rep;
    const auto tz = rep.find("Zero crossing period  ........................:", second);
    ASSERT_NE(tz, std::string::npos);
    EXPECT_GT(std::stod(rep.substr(tz + 48, 7)), 1.0) << rep.substr(second, 400);
}

}  // namespace

}  // namespace test_vessel_response
