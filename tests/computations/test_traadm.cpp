// The TRANSIENT action as a whole dialogue: a line of a four-line spread is
// broken, the transient runs, the summaries, the motion and tension tables
// and the maximum-tension block are printed; the printed layouts are
// compared with what gfortran writes for the same formats and values, the
// values with an independent run of the simulation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "computations/mosyco.hpp"
#include "computations/traadm.hpp"
#include "computations/traplot.hpp"
#include "computations/transient.hpp"
#include "environment/curdat.hpp"
#include "environment/wavepar.hpp"
#include "environment/wavspc.hpp"
#include "frame/prtcom.hpp"
#include "gfortran_oracle.hpp"
#include "tests/support/line_dialogue.hpp"
#include "transient_fixture.hpp"

namespace {

using namespace computations;
using namespace transienttest;

class Traadm : public testsupport::LineDialogueTest {
protected:
    Traadm() : LineDialogueTest(kWithReport) {}
    void SetUp() override {
        LineDialogueTest::SetUp();
        clear_moorings();
        environment::reset_environment_data();
        environment::reset_wave_parameters();
        environment::reset_wavspc();
        TRASAV = TrasavArea{};
        four_line_spread();
        MOORSYS.intact(1) = 0;  // the North line is broken
        set_mass(3, {5e4f, 5e4f, 5e7f});
        mooring::SYSSTA(mooring::SS_STATIC_VALID) = 1;
    }
    std::string fortran(const std::string& body) { return gfortran_output(dir_, body); }
};

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

std::string lit(float x) { return real_lit(x); }

TEST_F(Traadm, LineBreakTransientWithItsPresentations) {
    input(
        // time step, simulation time
        "0.5\n30\n"
        // DATA MODIFICATION: fixed point, critical direction
        "1\n1\n-20 0 0\n2\n180\n0\n"
        // motion of the point 5 m ahead: results (to file), table (two pauses, not to file), track plot
        "2\n5 0 0\n1\nY\n2\n\n\nN\n3\nY\nN\n0\n"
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
    EXPECT_EQ(mooring::SYSSTA(mooring::SS_STATIC_VALID), 0);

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
    EXPECT_EQ(count_of(l, " The transient motion plot is not in this build\n"), 1);
    EXPECT_EQ(count_of(rep, "Global coordinates"), 0);
    EXPECT_EQ(count_of(rep, "DURING TRANSIENT\n"), 0);
}

// The TRANSIENT MOTION item of the MOORING SYSTEM COMPUTATION menu runs the
// transient; keeping its last position makes the menu evaluate the static
// external forces again.
TEST_F(Traadm, ReachedFromTheMooringSystemComputationMenu) {
    frame::VESSEL_DAT.ccur_present = 1;  // current coefficients present (none tabulated: no current force)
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

}  // namespace
