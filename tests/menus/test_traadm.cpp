// The TRANSIENT action as a whole dialogue: a line of a four-line spread is
// broken, the transient runs, the summaries, the motion and tension tables
// and the maximum-tension block are printed; the printed layouts are
// compared with what gfortran writes for the same formats and values, the
// values with an independent run of the simulation.
#include <gtest/gtest.h>

#include "drivers/register.hpp"
#include "graphics/kernel/kstate.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "menus/mosyco.hpp"
#include "menus/traadm.hpp"
#include "computations/traplot.hpp"
#include "computations/transient.hpp"
#include "model/curdat.hpp"
#include "environment/wavepar.hpp"
#include "environment/wavspc.hpp"
#include "frame/prtcom.hpp"
#include "tests/support/gfortran_oracle.hpp"
#include "platform/fio.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/computations/transient_fixture.hpp"

namespace {

using namespace computations;
using namespace menus;
using namespace transienttest;

class Traadm : public TransientDialogue {
protected:
    Traadm() : TransientDialogue(kWithReport) {}
    void SetUp() override {
        TransientDialogue::SetUp();
        clear_moorings();  // the run's reset: also the settings of the transient actions
        four_line_spread();
        MOORSYS.intact(1) = 0;  // the North line is broken
        set_mass(3, {5e4f, 5e4f, 5e7f});
        model::SYSSTA(model::SS_STATIC_VALID) = 1;
    }
    std::string fortran(const std::string& body) { return testsupport::gfortran_output(dir_, body); }
};

using testsupport::count_of;

std::string lit(float x) { return testsupport::real_lit(x); }

TEST_F(Traadm, LineBreakTransientWithItsPresentations) {
    drivers::register_plot_drivers();
    (void)graphics::DRAK();
    input(
        // time step, simulation time
        "0.5\n30\n"
        // DATA MODIFICATION: fixed point, critical direction
        "1\n1\n-20 0 0\n2\n180\n0\n"
        // motion of the point 5 m ahead: results (to file), table (two pauses, not to file), track plot
        // on plot file 1 in place of the screen (a pause after it) and to the default plot file
        "2\n5 0 0\n1\nY\n2\n\n\nN\n3\nY\n190\n\nY\n\n0\n"
        // tension: line 1 is broken, line 2; table (two pauses), maximum tension (to file)
        "3\n1\n2\n1\n\n\nN\n3\nY\n0\n"
        // leave, keep the last position
        "0\nY\n");
    std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    TRAADM(frame::UNITNO.unit_list(), pos);
    const std::string l = whole_listing();
    const std::string rep = report();

    // The same simulation once more, outside the dialogue.
    const int nt = 61;
    plat::Array2<float> hist(nt, 6);
    std::array<float, 100> tmax{}, ttmax{}, smin{}, tsmin{};
    smin.fill(1000.0f);
    const int lines[] = {1, 2, 3, 4};
    int ist = 0;
    TRACAL(frame::UNITNO.unit_list(), 0.5f, nt, std::array<float, 6>{}, hist, 4, lines, tmax, ttmax, smin, tsmin, ist);
    ASSERT_EQ(ist, 0);
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(TRASAV.tenmax[k], tmax[k]);
        EXPECT_EQ(TRASAV.safmin[k], smin[k]);
    }
    // The largest tension: the first of the two side lines; the smallest safety factor likewise.
    EXPECT_EQ(TRASAV.maxline, 2);
    EXPECT_EQ(TRASAV.minline, 2);
    EXPECT_EQ(TRASAV.fixpnt, (std::array<float, 3>{-20.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(TRASAV.critdir, 3.1415927f);
    // The vessel keeps the last row; the static external forces are to be evaluated again.
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(pos[static_cast<std::size_t>(c - 1)], hist(nt, c));
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 0);

    // Independent extremes of the point (5, 0, 0): offset towards South, distance from (-20, 0, 0).
    std::vector<float> g1(nt), g2(nt), g3(nt);
    float offmax = -1.0f, toff = 0.0f, dmax = -1.0f, tdmax = 0.0f, dmin = 1e6f, tdmin = 0.0f;
    for (int r = 1; r <= nt; ++r) {
        const double c = std::cos(hist(r, 6)), s = std::sin(hist(r, 6));
        g1[r - 1] = static_cast<float>(hist(r, 1) + 5.0 * c);
        g2[r - 1] = static_cast<float>(hist(r, 2) + 5.0 * s);
        g3[r - 1] = hist(r, 3);
        const float off = -(g1[r - 1] - g1[0]);
        const float t = (r - 1) * 0.5f;
        if (off > offmax + 1e-6f) offmax = off, toff = t;
        const float d = std::hypot(g1[r - 1] + 20.0f, g2[r - 1]);
        if (d > dmax + 1e-6f) dmax = d, tdmax = t;
        if (d < dmin - 1e-6f) dmin = d, tdmin = t;
    }
    EXPECT_GT(offmax, 10.0f);

    // gfortran's rendering of the same layouts with the same values.
    const auto mx = static_cast<std::size_t>(TRASAV.maxline - 1);
    std::string body;
    body += "  write(6,\"(/,5X,'Maximum tension during transient occurs in line',I3,' at t =',F7.1,' s',/,5X,"
            "'Maximum tension =',F9.1,' kN',/)\") 2, " + lit(TRASAV.ttenmax[mx]) + ", " + lit(TRASAV.tenmax[mx] / 1000.0f) + "\n";
    body += "  write(6,\"(5X,'Minimum safety factor during transient occurs in line',I3,' at t =',F6.1,' s',/,5X,"
            "'Minimum safety factor =',F8.2,/)\") 2, " + lit(TRASAV.tsafmin[mx]) + ", " + lit(TRASAV.safmin[mx]) + "\n";
    const std::string summary = fortran(body);
    if (summary.empty()) GTEST_SKIP() << "gfortran is not installed";
    EXPECT_NE(l.find(summary), std::string::npos) << l << "\n---\n" << summary;
    EXPECT_NE(rep.find(summary), std::string::npos) << rep;

    body = "  write(6,\"(/,6X,'TRANSIENT MOTION 0F POINT (',F7.2,',',F7.2,',',F7.2,') (m) IN THE VESSEL',/,6X,70('-'))\") "
           "5.0, 0.0, 0.0\n";
    body += "  write(6,\"(/,6X,'Maximum offset in direction',F7.1,' deg :',/,6X,F7.2,' m, after',F7.1,' s')\") " +
            lit(3.1415927f * 57.295776f) + ", " + lit(offmax) + ", " + lit(toff) + "\n";
    for (const char* w : {"Maximum", "Minimum"})
        body += std::string("  write(6,\"(/,6X,'") + w +
                " distance from point (',F7.2,' m,',F7.2,' m, ',F7.2,' m',') :',/,6X,F7.2,' m, after',F7.1,' s')\") "
                "-20.0, 0.0, 0.0, " +
                lit(w[1] == 'a' ? dmax : dmin) + ", " + lit(w[1] == 'a' ? tdmax : tdmin) + "\n";
    const std::string motion = fortran(body);
    EXPECT_NE(l.find(motion), std::string::npos) << l << "\n---\n" << motion;
    EXPECT_NE(rep.find(motion), std::string::npos) << rep;

    // The track table: heading and rows as gfortran writes them, with a pause before rows 25 and 51.
    body = "  real :: t\n  t = 0.0\n";
    body = "";
    std::string rows;
    float t = 0.0f;
    for (int r = 1; r <= nt; ++r) {
        rows += "  write(6,'(1X,F8.2,3G13.5)') " + lit(t) + ", " + lit(g1[r - 1]) + ", " + lit(g2[r - 1]) + ", " +
                lit(hist(r, 6) * 57.2957763671875f) + "\n";
        t += 0.5f;
    }
    const std::string track = fortran(rows);
    std::string shown = l.substr(l.find("X6G(deg)"));
    shown = shown.substr(shown.find('\n') + 1);
    // Drop the two pause prompts from the listing's copy.
    for (int k = 0; k < 2; ++k) {
        const auto p = shown.find(" Press <return> to continue :");
        ASSERT_NE(p, std::string::npos) << shown;
        shown.erase(p, shown.find('\n', p) + 1 - p);
    }
    EXPECT_EQ(shown.substr(0, track.size()), track);

    // The tension table of line 2 from the mooring force at every row.
    std::string trows;
    t = 0.0f;
    std::array<float, 3> f{};
    std::array<float, 100> tens{};
    for (int r = 1; r <= nt; ++r) {
        const std::array<float, 3> x{hist(r, 1), hist(r, 2), hist(r, 6)};
        int s = 0;
        FMMOOR(x, f, 6, s, tens);
        trows += "  write(6,'(10X,F9.2,2X,F12.1)') " + lit(t) + ", " + lit(tens[1] / 1000.0f) + "\n";
        t += 0.5f;
    }
    const std::string ttab = fortran(trows);
    std::string tshown = l.substr(l.find("  Time (s)    Tension (kN )"));
    tshown = tshown.substr(tshown.find('\n') + 1);
    EXPECT_EQ(tshown.substr(0, ttab.size()), ttab) << tshown;
    EXPECT_NE(l.find("** Line number   1 is broken **"), std::string::npos) << l;

    // The maximum-tension block: the static tension, its safety factor, no dynamic parts.
    body = "  write(6,\"(/,/,/,/,9X,'MAXIMUM TENSION DURING TRANSIENT MOTION',/,9X,39('-'),/,/,9X,'Line No.',I3,"
           "' at time ..................................',' :',F8.1,' s',/,9X,"
           "'Max. static tension .................................. :',F8.1,' kN')\") 2, " +
           lit(TRASAV.ttenmax[1]) + ", " + lit(TRASAV.tenmax[1] / 1000.0f) + "\n";
    body += "  write(6,\"(9X,'Corresponding safety factor .......................... :',F8.2)\") " +
            lit(10000.0f / TRASAV.tenmax[1]) + "\n";
    body += "  write(6,\"(9X,'Not possible to calculate WF tension')\")\n";
    body += "  write(6,\"(9X,'Not possible to calculate LF tension')\")\n";
    const std::string maxblock = fortran(body);
    EXPECT_NE(l.find(maxblock), std::string::npos) << l << "\n---\n" << maxblock;
    EXPECT_NE(rep.find(maxblock), std::string::npos) << rep;

    // The plot says it is not here; the tables went to the report file only when asked.
    // The track on plot file 1 for the screen, then on the default plot file.
    EXPECT_EQ(count_of(l, " Plotting device (Negative value gives rotated plot)"), 2) << l;
    EXPECT_EQ(testsupport::read_file(dir_ / "dvk000.ps").substr(0, 4), "%!PS");
    EXPECT_EQ(testsupport::read_file(dir_ / "dvk021.ps").substr(0, 4), "%!PS");
    EXPECT_NE(rep.find("       ! PLOT NO :   1 !"), std::string::npos) << rep;
    EXPECT_EQ(count_of(rep, "Global coordinates"), 0);
    EXPECT_EQ(count_of(rep, "DURING TRANSIENT\n"), 0);
}

// The TRANSIENT MOTION item of the MOORING SYSTEM COMPUTATION menu runs the
// transient; keeping its last position makes the menu evaluate the static
// external forces again.
TEST_F(Traadm, ReachedFromTheMooringSystemComputationMenu) {
    model::VESSEL_DAT.ccur_present = 1;  // current coefficients present (none tabulated: no current force)
    input("N\n"                          // static external forces on entry, not to file
          "TRANSIENT MOTION\n0.5\n20\n0\nY\n"
          "N\n"                          // evaluated again at the new position
          "TRANSIENT MOTION\n0.5\n20\n0\nN\n"
          "Terminate\n");
    std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    const std::array<float, 3> ref{};
    float duration = 10800.0f;
    int ibranch = 0, ierr = 0;
    MOSYCO(pos, false, ibranch, duration, ref, frame::UNITNO.unit_list(), ierr);
    EXPECT_EQ(ibranch, 5);
    EXPECT_EQ(ierr, 0);
    const std::string l = whole_listing();
    EXPECT_EQ(count_of(l, "\n     Maximum tension during transient occurs in line  2 at t =   19.5 s\n"), 2) << l;
    EXPECT_EQ(count_of(l, " Result to file ? (N)"), 2) << l;
    EXPECT_EQ(count_of(l, " Shall vessel remain in last position of transient ? (N)"), 2) << l;
    // The first transient moved the vessel South; the second started there and was not kept.
    EXPECT_LT(pos[0], -1.0f);
    EXPECT_EQ(pos[2], 0.0f);
}

// The number of rows follows trunc(T / dt) + 1: the kept position is the last row.
TEST_F(Traadm, RowsAndTheKeptPosition) {
    struct Case {
        const char* dt;
        const char* t;
        float fdt;
        int nt;
        bool keep;
    };
    const Case cases[] = {{"0.5", "0.5", 0.5f, 2, true},
                          {"10", "10000", 10.0f, 1001, true},
                          {"0.3", "1", 0.3f, 4, true},
                          {"2", "200", 2.0f, 101, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        restart(std::string(c.dt) + "\n" + c.t + "\n0\n" + (c.keep ? "Y" : "N") + "\n");
        std::array<float, 6> pos{1.0f, -2.0f, 0.5f, 0.0f, 0.0f, 0.1f};
        const auto start = pos;
        TRAADM(frame::UNITNO.unit_list(), pos);
        plat::Array2<float> hist(c.nt, 6);
        std::array<float, 100> tmax{}, ttmax{}, smin{}, tsmin{};
        const int lines[] = {1, 2, 3, 4};
        int ist = 0;
        TRACAL(frame::UNITNO.unit_list(), c.fdt, c.nt, start, hist, 4, lines, tmax, ttmax, smin, tsmin, ist);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(pos[static_cast<std::size_t>(k)], c.keep ? hist(c.nt, k + 1) : start[static_cast<std::size_t>(k)]);
        if (c.keep) {
            EXPECT_NE(pos[0], start[0]);
        }
    }
}

TEST_F(Traadm, AllLinesBrokenAndAFailedSimulation) {
    for (int il = 1; il <= 4; ++il) MOORSYS.intact(il) = 0;
    input("1\n5\n0\nN\n");
    std::array<float, 6> pos{};
    TRAADM(frame::UNITNO.unit_list(), pos);
    std::string l = new_listing();
    const std::string summary =
        "\n     Maximum tension during transient occurs in line  1 at t =    0.0 s\n"
        "     Maximum tension =      0.0 kN\n\n"
        "     Minimum safety factor during transient occurs in line  1 at t =   0.0 s\n"
        "     Minimum safety factor = 1000.00\n\n";
    EXPECT_NE(l.find(summary), std::string::npos) << l;
    EXPECT_NE(report().find(summary), std::string::npos);

    // No lines at all: the summary names no line, the tension presentation has nothing to offer.
    clear_moorings();
    set_mass(3, {5e4f, 5e4f, 5e7f});
    restart("1\n5\n3\n0\nN\n");
    TRAADM(frame::UNITNO.unit_list(), pos);
    l = new_listing();
    EXPECT_NE(l.find("occurs in line  0 at t =    0.0 s\n     Maximum tension =      0.0 kN\n"), std::string::npos) << l;
    EXPECT_NE(l.find(" No intact line exists\n"), std::string::npos) << l;
    EXPECT_EQ(pos, (std::array<float, 6>{}));
    four_line_spread();
    model::SYSSTA(model::SS_STATIC_VALID) = 1;

    // A mass matrix that is not positive definite: reported, nothing printed, nothing offered.
    set_mass(3, {5e4f, -1.0f, 5e7f});
    restart("1\n5\n");
    TRAADM(frame::UNITNO.unit_list(), pos);
    l = new_listing();
    EXPECT_NE(l.find("Mass matrix is not positive definite"), std::string::npos) << l;
    EXPECT_NE(l.find(" *********** ERROR in TRAADM ************\n Error in calculation of transient\n"),
              std::string::npos)
        << l;
    EXPECT_EQ(l.find("Maximum tension during transient"), std::string::npos);
    EXPECT_EQ(l.find("I->  TRANSIENT"), std::string::npos);
    EXPECT_TRUE(frame::ERRGET());
    EXPECT_EQ(pos, (std::array<float, 6>{}));
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 1);
}

// The fixed point and the critical direction of one action are shown in the next.
TEST_F(Traadm, SettingsLastFromOneActionToTheNext) {
    input("1\n2\n1\n1\n100 -50 20\n2\n-90\n0\n0\nN\n");
    std::array<float, 6> pos{};
    TRAADM(frame::UNITNO.unit_list(), pos);
    restart("1\n2\n1\n2\n\n1\n\n\n\n\n0\n0\nN\n");  // blanks keep the shown values
    new_listing();
    TRAADM(frame::UNITNO.unit_list(), pos);
    const std::string l = new_listing();
    EXPECT_NE(l.find(" Critical direction (deg)             (    -90.0000      ) :"), std::string::npos) << l;
    EXPECT_NE(l.find(" X1-coordinate (m)                    (     100.000      ) : \n"), std::string::npos) << l;
    EXPECT_NE(l.find(" X3-coordinate (m)                    (     20.0000      ) : \n"), std::string::npos) << l;
    EXPECT_FLOAT_EQ(TRASAV.critdir, -90.0f * 3.1415927f / 180.0f);
    EXPECT_EQ(TRASAV.fixpnt, (std::array<float, 3>{100.0f, -50.0f, 20.0f}));
}

// The motion presentation of a 6-degree-of-freedom history: the point's
// global coordinates through the rotation, the table against gfortran, the
// offset along the critical direction and two pages of time series.
class Tramot6 : public Traadm {};

TEST_F(Tramot6, SixDegreesOfFreedom) {
    drivers::register_plot_drivers();
    (void)graphics::DRAK();
    model::VESSEL_DAT.DOF6 = true;
    const int nt = 30;
    plat::Array2<float> hist(nt, 6), pres(nt, 6);
    for (int r = 1; r <= nt; ++r) {
        const float t = 0.5f * (r - 1);
        const float row[6] = {0.1f * t, 2.0f * t, 0.01f * t, 0.02f * std::sin(t), -0.01f * t, 0.3f + 0.005f * t};
        for (int c = 1; c <= 6; ++c) {
            hist(r, c) = row[c - 1];
            if (c >= 4) pres(r, c) = row[c - 1] * 57.2957763671875f;
        }
    }
    std::vector<float> time(nt);
    // the time series on plot file 1 in place of the screen: two pages, a pause after each
    input("3 -2 1\n1\nN\n2\n\nY\n4\nY\n190\n\n\nN\n0\n");
    const std::array<float, 3> fix{};
    TRAMOT(frame::UNITNO.unit_list(), 0.5f, nt, hist, pres, time, 3.1415927f / 2, fix);
    const std::string l = whole_listing();
    std::string rows;
    float t = 0.0f;
    for (int r = 1; r <= nt; ++r) {
        float g1, g2, g3;
        TRAPNT(hist(r, 1), hist(r, 2), hist(r, 3), hist(r, 4), hist(r, 5), hist(r, 6), 3.0f, -2.0f, 1.0f, g1, g2, g3);
        EXPECT_EQ(pres(r, 1), g1);
        // Independent rotation: R = Rz(yaw) Ry(pitch) Rx(roll) applied to (3, -2, 1).
        const double cr = std::cos(hist(r, 4)), sr = std::sin(hist(r, 4)), cp = std::cos(hist(r, 5)),
                     sp = std::sin(hist(r, 5)), cy = std::cos(hist(r, 6)), sy = std::sin(hist(r, 6));
        const double px = 3.0, py = -2.0 * cr - 1.0 * sr, pz = -2.0 * sr + 1.0 * cr;  // Rx
        const double qx = px * cp + pz * sp, qz = -px * sp + pz * cp;                 // Ry
        EXPECT_NEAR(g1, hist(r, 1) + qx * cy - py * sy, 1e-4);
        EXPECT_NEAR(g2, hist(r, 2) + qx * sy + py * cy, 1e-4);
        EXPECT_NEAR(g3, hist(r, 3) + qz, 1e-4);
        rows += "  write(6,'(F7.2,6G12.4)') " + lit(t) + ", " + lit(g1) + ", " + lit(g2) + ", " + lit(g3) + ", " +
                lit(hist(r, 4) * 57.295776f) + ", " + lit(hist(r, 5) * 57.295776f) + ", " +
                lit(hist(r, 6) * 57.295776f) + "\n";
        t += 0.5f;
    }
    const std::string ref = fortran(rows);
    if (ref.empty()) GTEST_SKIP() << "gfortran is not installed";
    const std::string head = "  Time    X1G(m)      X2G(m)      X3G(m)    X4G(deg)    X5G(deg)    X6G(deg)\n";
    std::string shown = l.substr(l.find(head) + head.size());
    const auto p = shown.find(" Press <return> to continue :");
    ASSERT_NE(p, std::string::npos);
    // The pause comes before row 25.
    EXPECT_EQ(std::count(shown.begin(), shown.begin() + static_cast<long>(p), '\n'), 24);
    shown.erase(p, shown.find('\n', p) + 1 - p);
    EXPECT_EQ(shown.substr(0, ref.size()), ref);
    // The report copy has no pause.
    const std::string rep = report();
    EXPECT_NE(rep.find(head + ref), std::string::npos) << rep;
    // Offset towards East: the eastward displacement of the point.
    float off = -1.0f;
    for (int r = 1; r <= nt; ++r) off = std::max(off, pres(r, 2) - pres(1, 2));
    EXPECT_NE(l.find("Maximum offset in direction   90.0 deg :\n      " +
                     plat::fio::format("(F7.2)", off)),
              std::string::npos)
        << l;
    // Two pages of time series on the screen.
    // One device question, two pages: plot files 1 and 2.
    EXPECT_EQ(count_of(l, " Plotting device (Negative value gives rotated plot)"), 1) << l;
    EXPECT_EQ(testsupport::read_file(dir_ / "dvk000.ps").substr(0, 4), "%!PS");
    EXPECT_EQ(testsupport::read_file(dir_ / "dvk001.ps").substr(0, 4), "%!PS");
    EXPECT_FLOAT_EQ(time[nt - 1], 0.5f * (nt - 1));
}

// A line whose look-up fails part-way: the tension table is not shown.
TEST_F(Traadm, FailedLookUpStopsTheTensionPresentation) {
    const int nt = 4;
    plat::Array2<float> hist(nt, 6);
    hist.fill(0.0f);
    for (int r = 1; r <= nt; ++r) hist(r, 1) = -600.0f * (r - 1);  // far beyond the table of line 3 at row 2
    MOORSYS.npocha(2) = 2;  // line 2 has too few points for a look-up
    std::vector<float> time(nt), tension(nt, -1.0f);
    const std::array<float, 100> tmax{}, ttmax{};
    input("2\n0\n");
    TRATEN(frame::UNITNO.unit_list(), 1.0f, nt, hist, time, 2, tmax, ttmax, tension);
    const std::string l = whole_listing();
    EXPECT_NE(l.find(" *********** ERROR  1 in TRATEN ************\n Error in the mooring force at time      0.00 s\n"),
              std::string::npos)
        << l;
    EXPECT_EQ(l.find("Maximum tension in line"), std::string::npos) << l;
    EXPECT_EQ(l.find("TRANSIENT. TENSION PRESENTATION"), std::string::npos) << l;
    EXPECT_EQ(tension[0], -1.0f);
}

}  // namespace
