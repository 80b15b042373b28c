// The printouts of the positioning system, the line characteristics and
// buoys, and the transfer functions: the report copies against gfortran
// writing the records of the layouts with the same values, and the rules
// of scale, marks, pauses and questions.
#include <cmath>
#include <string>
#include <vector>

#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "presentation/prlcha.hpp"
#include "presentation/prsys.hpp"
#include "presentation_fixture.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "model/vessel_dat.hpp"
#include "system/rmoor.hpp"
#include "system/rthrus.hpp"
#include "system/sysinp.hpp"
#include "tests/support/gfortran_oracle.hpp"

namespace {

using namespace ptest;
using testsupport::real_lit;
// Multiplying by it takes radians to the degrees the report prints; dividing by it, as in 30.0f /
// R2D, turns a test's degrees into the radians the model holds.
constexpr float R2D = 57.29578f;

/// Fortran statements built item by item.
class Program {
public:
    // Each call adds one write statement to unit 6. The items are pasted in as Fortran source, so
    // text must come through q() and numbers through r(), i() or a bare digit string. The format
    // stands between apostrophes and so cannot contain one itself. Without items the statement
    // still writes records: "()" gives one blank line, "(/)" two.
    Program& w(const std::string& fmt, const std::vector<std::string>& items = {}) {
        s_ += "  write(6,'" + fmt + "')";
        for (std::size_t k = 0; k < items.size(); ++k) s_ += (k == 0 ? " " : ", ") + items[k];
        s_ += "\n";
        return *this;
    }
    const std::string& text() const { return s_; }

private:
    std::string s_;
};

// Makes a Fortran character literal: a quote inside the text is doubled, so a text of one quote
// becomes four quotes in the source and prints as one.
std::string q(const std::string& t) {
    std::string r = "\"";
    for (char c : t) r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}
// Short names for the numeric items of a write statement; the result is program text, not the
// field as it will be printed.
std::string r(float x) { return real_lit(x); }
std::string i(int n) { return std::to_string(n); }

class Printouts : public PresentationRun {
protected:
    // Fills the model from two fixture files. Both readers take unit 10, so it is closed after
    // each file. The expected_ builders read the same model, so a test loads the system before it
    // builds its expected text.
    void load_system() {
        open_text(read_file(source("tests/system/fixtures/sys_base.dat")));
        float x1, x2, x3, h;
        std::string text(sysdef::LTXT, ' ');
        int ierr = 0;
        sysdef::RMOOR(10, 6, x1, x2, x3, h, text, ierr);
        ASSERT_EQ(ierr, 0);
        (void)plat::fio::close(10);
        open_text(read_file(source("tests/system/fixtures/thrusters.dat")));
        sysdef::RTHRUS(10, 6, model::MXTHR_READ, model::THRDAT.nthr, 70, text, ierr);
        ASSERT_EQ(ierr, 0);
        (void)plat::fio::close(10);
        // The flag and the line count are set here by hand after the readers have run. The case in
        // PositioningSystemEdgeCases that prints after model::reset(), without these settings,
        // expects "NO mooring system !".
        model::SYSSTA(model::SS_MOORING) = 1;
        model::MOORING_PTRS.nlin = model::MOORDIM.nlin();
        // -0.5 rad is -28.65 degrees; brought into the range of a full turn it is 331.35, which
        // F6.1 rounds to 331.4. A negative angle is chosen so that this step is exercised.
        model::MOORSYS.alfa(1) = -0.5f;  // prints as 331.4 degrees
        // Goes with the "System is OFF" line of the expected text.
        model::ATADAT.ataswi = 0;
        listing();
    }
};

/// The positioning-system printout as the layouts give it, full scale.
std::string expected_prsys_full(const std::array<float, 6>& pos) {
    // The numbers come from the model at the time of the call, the wording and the formats from
    // here. A change to the model between this call and the printout would make the two differ.
    Program p;
    auto& m = model::MOORSYS;
    // Every leading slash ends an empty record, so three blank lines stand above the heading.
    p.w("(///5X,A/5X,A)", {q("* POSITIONING SYSTEM *"), q("----------------------")});
    p.w("(/)");
    p.w("(5X,A/5X,A/)", {q("VESSEL POSITION :"), q("-----------------")});
    p.w("(5X,A,F8.1,A)", {q("X1  (Northwards) ....... :"), r(pos[0]), q(" m")});
    p.w("(5X,A,F8.1,A)", {q("X2  (Eastwards) ........ :"), r(pos[1]), q(" m")});
    p.w("(5X,A,F8.1,A)", {q("X3  .................... :"), r(pos[2]), q(" m")});
    // The last three position components are radians: a pitch of 0.01 prints as 0.6 and a heading
    // of 30 / R2D as 30.0.
    p.w("(5X,A,F8.1,A)", {q("Roll ................... :"), r(pos[3] * R2D), q(" deg.")});
    p.w("(5X,A,F8.1,A)", {q("Pitch .................. :"), r(pos[4] * R2D), q(" deg.")});
    p.w("(5X,A,F8.1,A)", {q("Heading (rel. North).... :"), r(pos[5] * R2D), q(" deg.")});
    p.w("()");
    p.w("(/5X,A/)", {q("ATA system has been defined. System is OFF")});
    p.w("(5X,A/5X,A)", {q("LINE DATA:"), q("----------")});
    p.w("()");
    p.w("(5X,A,A)", {q("Line   Line charac-  Whinch   Line      "), q("Fairlead Coordinates")});
    p.w("(5X,A,A)", {q("no.    teristic      may be   intact/    "), q("X(m)     Y(m)")});
    p.w("(5X,A)", {q("       data no.      run      broken")});
    p.w("()");
    // Indexed by the model's own 0 or 1. The blank after "No" matters: an A3 field sets a shorter
    // text to the right, which would print " No".
    const char* winch[2] = {"No ", "Yes"};
    const char* state[2] = {"Broken", "Intact"};
    // The count of three is tied to the mooring lines of sys_base.dat; a fixture with another
    // number of lines needs both loops over il changed.
    for (int il = 1; il <= 3; ++il)
        p.w("(5X,I3,4X,I3,11X,A3,6X,A6,1X,F8.2,1X,F8.2)",
            {i(il), i(m.lichar(il)), q(winch[m.iwirun(il)]), q(state[m.intact(il)]), r(m.tpx1(il)), r(m.tpx2(il))});
    p.w("()");
    p.w("(5X,A/5X,A)", {q("LINE INITIALIZING DATA:"), q("-----------------------")});
    p.w("()");
    p.w("(5X,A,A)", {q("Line   Dir.    Tension  Horizontal      Anchor coordinates "), q("  Run length")});
    p.w("(5X,A,A)", {q("no     (deg)   (kN)     distance (m)    XG(m)    YG(m)     "), q("  of winch (m)")});
    p.w("()");
    // Marks by initialisation mode: 1 tension and angle, 2 distance and angle, 3 anchor.
    const char* marks[4][6] = {{},
                               {" *) ", " *) ", "    ", "    ", "    ", " *) "},
                               {" *) ", "    ", " *) ", "    ", "    ", " *) "},
                               {"    ", "    ", "    ", " *) ", " *) ", " *) "}};
    for (int il = 1; il <= 3; ++il) {
        // The six marks follow the columns angle, tension, distance, XG, YG and winch run length.
        // The mode must be 1 to 3, because row 0 only fills the unused index and holds null
        // pointers that q() cannot take. In mode 2, for example, angle, distance and run length
        // are marked.
        const auto& mk = marks[m.inilin(il)];
        p.w("(4X,I3,2X,F6.1,A4,F8.2,A4,F8.2,A4,F8.2,A4,F8.2,A4,F7.2,A4)",
            {i(il), r(frame::ANG2PI(m.alfa(il)) * R2D), q(mk[0]), r(m.tens(il) / 1000.0f), q(mk[1]), r(m.xhor(il)),
             q(mk[2]), r(m.x1ganc(il)), q(mk[3]), r(m.x2ganc(il)), q(mk[4]), r(m.xwinch(il)), q(mk[5])});
    }
    p.w("(/6X,A)", {q("*) This parameter is used in initialization")});
    p.w("(/A,A)", {q("  Thruster  ATA  Type    Coordinates    Force   Dir.   "), q("Moment    Capacity")});
    p.w("(10X,A,A/)", {q("contr.         X(m)   Y(m)     "), q("(kN)  (deg)    (kNm)      (kN)")});
    auto& t = model::THRDAT;
    for (int k = 1; k <= t.nthr; ++k) {
        // Moment about the origin, x times the force's second component less y times its first.
        // With x = 10, y = 0 and 1.0e5 N towards 90 degrees it is 1.0e6 Nm, printed as 1000 kNm.
        float mom = t.tforce(k) * (t.ttpx1(k) * std::sin(t.tdir(k)) - t.ttpx2(k) * std::cos(t.tdir(k)));
        // A negative zero compares equal to 0.0f, so the test catches it and the assignment drops
        // the sign.
        if (mom == 0.0f) mom = 0.0f;  // a thruster without thrust has no moment, not a negative zero
        // Both type names are padded to the eight characters of the A8 field, otherwise "FIXED"
        // would be set to the right.
        p.w("(5X,I4,3X,A1,2X,A8,F6.1,F7.1,F9.1,F7.1,G13.5,F9.1)",
            {i(k), q(t.ithrdp(k) == 2 ? "y" : "n"), q(t.ithrty(k) == 1 ? "AZIMUTH " : "FIXED   "), r(t.ttpx1(k)),
             r(t.ttpx2(k)), r(t.tforce(k) / 1000.0f), r(t.tdir(k) * R2D), r(mom / 1000.0f), r(t.ftmax(k) / 1000.0f)});
    }
    return p.text();
}

TEST_F(Printouts, PositioningSystemReportAgreesWithGfortran) {
    load_system();
    const std::array<float, 6> pos{10.0f, -5.0f, 2.0f, 0.0f, 0.01f, 30.0f / R2D};
    // An empty result is taken as a missing compiler and skips the test, before the printout is
    // run.
    const std::string expected = testsupport::gfortran_output(dir_, expected_prsys_full(pos));
    if (expected.empty()) GTEST_SKIP() << "gfortran is not installed";
    // Answers the question "Results to file ?"; without the Y there would be no report copy to
    // compare.
    input("Y\n");
    ASSERT_EQ(presentation::PRSYS(std::array<float, 2>{1.0f, 1.025f}, pos), 0);
    // The whole text is compared, so blank lines, column positions and trailing blanks count as
    // well as the numbers.
    EXPECT_EQ(report(), expected);
    // The screen copy comes first, the same text.
    EXPECT_TRUE(has(listing(), expected.substr(0, expected.size() - 1)));
}

TEST_F(Printouts, PositioningSystemEdgeCases) {
    load_system();
    auto& m = model::MOORSYS;
    const std::array<float, 6> pos{100.0f, 50.0f, 5.0f, 0.0f, 0.0f, 0.0f};
    input("Y\n");
    ASSERT_EQ(presentation::PRSYS(std::array<float, 2>{50.0f, 1.025f}, pos), 0);
    const std::string rep = report();
    // The force scale is 128125 at 1 : 50, so a tension of 128125 N prints as 1 N. Results at
    // model scale are in N and not in kN, hence no further division by 1000.
    const float fs = 50.0f * 50.0f * 50.0f * 1.025f;
    // The scale block and lengths divided by 50, forces by 50^3 1.025.
    EXPECT_TRUE(has(rep, "\n     SCALE     = 1 : 50.0\n     Water density :1.025 (ton/m**3)\n")) << rep;
    EXPECT_TRUE(has(rep, "\n     X1  (Northwards) ....... :   2.000 m\n")) << rep;
    // The angle is the same at any scale; only lengths and forces are divided.
    EXPECT_TRUE(has(rep, plat::fio::format("(4X,I3,2X,F6.1,A4,F8.3)", 1, 331.4f, " *) ", m.tens(1) / fs))) << rep;
    EXPECT_TRUE(has(rep, "no     (deg)   (N)      distance (m)")) << rep;
    // A line initialised from its anchor: marks after the anchor coordinates and the run length only.
    const std::string l3 = plat::fio::format("(4X,I3,2X,F6.1,A4,F8.3,A4,F8.3,A4,F8.3,A4,F8.3,A4,F6.3,A4)", 3,
                                             frame::ANG2PI(m.alfa(3)) * R2D, "    ", m.tens(3) / fs, "    ",
                                             m.xhor(3) / 50.0f, "    ", m.x1ganc(3) / 50.0f, " *) ",
                                             m.x2ganc(3) / 50.0f, " *) ", m.xwinch(3) / 50.0f, " *) ");
    EXPECT_TRUE(has(rep, l3 + "\n")) << rep << l3;
    // A thruster at (10, 0) pushing 100 kN towards 90 degrees: 1000 kNm (full scale).
    model::reset();
    // The reset has removed the lines and the ATA definition, so this second printout also covers
    // the texts for a missing system.
    auto& t = model::THRDAT;
    t.nthr = 1;
    t.ttpx1(1) = 10.0f;
    t.tforce(1) = 1.0e5f;
    t.tdir(1) = 90.0f / R2D;
    t.ithrty(1) = 2;
    t.ithrdp(1) = 1;
    input("Y\n");
    ASSERT_EQ(presentation::PRSYS(std::array<float, 2>{1.0f, 1.025f}, pos), 0);
    const std::string rep2 = report();
    // The wide gap after 1000.0 belongs to the G13.5 field, which leaves four blanks at its end
    // when it writes no exponent. The capacity is 0.0 because ftmax is not set here.
    EXPECT_TRUE(has(rep2, "\n        1   n  FIXED     10.0    0.0    100.0   90.0   1000.0          0.0\n")) << rep2;
    EXPECT_TRUE(has(rep2, "\n     (ATA system has not been defined)\n")) << rep2;
    EXPECT_TRUE(has(rep2, "\n     NO mooring system !\n")) << rep2;
}

// A thruster without thrust has the moment 0.0000 wherever it stands and
// whichever way it points (the product of no thrust and a negative arm is a
// negative zero, which a G field writes "-0.0000"); one with thrust keeps its
// moment's sign.  The rows as a Fortran G13.5 field writes them.
TEST_F(Printouts, ThrusterWithoutThrustHasNoNegativeMoment) {
    model::reset();
    auto& t = model::THRDAT;
    struct Case {
        float x, y, force_kn, dir_deg;
        const char* row;
    };
    // The first three rows each give a negative arm in another way: x negative with a zero sine, y
    // positive at direction 0, and x positive at 270 degrees where the sine is -1. The last has
    // thrust: -110 m times 100 kN is -11000 kNm, whose five digits leave no decimals in G13.5.
    const Case cases[] = {
        {-100.0f, 0.0f, 0.0f, 0.0f, "        1   n  FIXED   -100.0    0.0      0.0    0.0   0.0000        400.0"},
        {0.0f, 15.0f, 0.0f, 0.0f, "        2   n  FIXED      0.0   15.0      0.0    0.0   0.0000        400.0"},
        {100.0f, 0.0f, 0.0f, 270.0f, "        3   n  FIXED    100.0    0.0      0.0  270.0   0.0000        400.0"},
        {-110.0f, 0.0f, 100.0f, 90.0f, "        4   n  FIXED   -110.0    0.0    100.0   90.0  -11000.        400.0"},
    };
    t.nthr = 4;
    for (int k = 1; k <= 4; ++k) {
        const Case& c = cases[k - 1];
        t.ttpx1(k) = c.x;
        t.ttpx2(k) = c.y;
        // The model holds N, the row shows kN; the capacity of 4.0e5 N likewise appears as 400.0.
        t.tforce(k) = c.force_kn * 1000.0f;
        t.tdir(k) = c.dir_deg / R2D;
        t.ftmax(k) = 4.0e5f;
        t.ithrty(k) = 2;
        t.ithrdp(k) = 1;
    }
    input("Y\n");
    ASSERT_EQ(presentation::PRSYS(std::array<float, 2>{1.0f, 1.025f}, std::array<float, 6>{}), 0);
    const std::string rep = report();
    // The line breaks on both sides make the match cover a full row, not a part of a longer one.
    for (const Case& c : cases) EXPECT_TRUE(has(rep, std::string("\n") + c.row + "\n")) << c.row << "\n" << rep;
    EXPECT_FALSE(has(rep, "-0.0000")) << rep;
}

TEST_F(Printouts, BelowResultLevelOneOnlyTheQuestion) {
    load_system();
    // Result level 0 keeps the table off the listing, yet the question about the file is still
    // put.
    dialogue::VORNSET(dialogue::vp::IRESU, 0);
    write_file(dir_ / "DORVAK.INP", "N\n");
    ASSERT_EQ(presentation::PRSYS(std::array<float, 2>{1.0f, 1.025f}, std::array<float, 6>{}), 0);
    const std::string l = listing();
    EXPECT_FALSE(has(l, "POSITIONING SYSTEM")) << l;
    EXPECT_TRUE(has(l, "Results to file ?")) << l;
    EXPECT_EQ(report(), "");
}

/// The line characteristic printout as the layouts give it, full scale.
std::string expected_prlcha_full() {
    // Describes characteristics 1 and 2 and buoy 1 of sys_base.dat, so the order of the blocks and
    // the input types are fixed here while the values come from the model.
    Program p;
    auto& m = model::MOORSYS;
    p.w("(////9X,A/9X,A)", {q("* LINE CHARACTERISTIC DATA *"), q("-----------------------------")});
    // Characteristic 1: computed, two segments, the second with three stress-strain points.
    p.w("(/5X,A,I5/)", {q("DATA FOR LINE CHARACTERISTIC NUMBER. . :"), "1"});
    p.w("(5X,A,I5,1X,A)", {q("Input type . . . . . . . . . . . . . . .:"), "2", q(" (Computed by DORVAK)")});
    p.w("(5X,A)", {q("Number of points in the line")});
    p.w("(5X,A,I5)", {q("characteristic table - horizontally  . .:"), i(m.npocha(1))});
    p.w("(5X,A,I5)", {q("                      - vertically . . .:"), i(m.nvl(1))});
    p.w("(5X,A,I5)", {q("Number of segments . . . . . . . . . . .:"), "2"});
    p.w("(5X,A,I5,1X,A)", {q("Bottom tangent option. . . . . . . . . .:"), "1", q(" (Bottom tangent possible)")});
    p.w("(5X,A,A)", {q("Current forces included. . . . . . . . .:"), q("No ")});
    p.w("(5X,A,F7.2)", {q("Angle from horizontal to bottom (deg). .:"), r(m.anbot(1) * R2D)});
    p.w("(5X,A,F7.2)", {q("Z-coordinate of fairlead (m) . . . . . .:"), r(m.tpx3(1))});
    p.w("(5X,A,F7.2)", {q("Z-coordinate of anchor (m) . . . . . . .:"), r(m.x3ganc(1))});
    p.w("(5X,A,F9.2)", {q("Max tension in line charct. table (kN) .:"), r(m.tmax(1) / 1000.0f)});
    p.w("(5X,A,F7.2)", {q("Friction coefficient at bottom . . . . .:"), r(m.fric(1))});
    p.w("()");
    p.w("(5X,A,A)", {q("Segment   Segment   Number of    Buoy   Segment"), q("      Breaking")});
    p.w("(5X,A,A)", {q("number    type      elements     number length (m)"), q("   load (kN)")});
    for (int n = 1; n <= 2; ++n) {
        // The segments of a characteristic lie one after another in the segment tables, starting
        // at iseg1; segment 2 is therefore at iseg1 + 1.
        const int s = m.iseg1(1) + n - 1;
        p.w("(5X,I3,7X,A8,2X,I3,8X,I3,6X,F8.2,F13.1)",
            {i(n), q("Catenary"), i(m.nel(s)), i(m.ibuoy(s)), r(m.sleng(s)), r(m.brkstr(s) / 1000.0f)});
    }
    p.w("()");
    p.w("(5X,A,A)", {q("Segment  Diameter  Elastic   Factor of  Unit weight  "), q("Weight   Drag coeff.")});
    p.w("(5X,A,A)", {q("number   (m)       modulus   elasticity in water     "), q("in water normal")});
    p.w("(5X,A,A)", {q("                   (kN/(m)2)            (kN/m)       "), q("and air  /longitudinal")});
    const int s1 = m.iseg1(1), s2 = s1 + 1;
    p.w("(5X,I3,F12.3,G14.4,F6.2,G15.4,F8.3,F9.3,F6.3)",
        {"1", r(m.dia(s1)), r(m.emod(s1) / 1000.0f), r(m.emfact(s1)), r(m.uwiw(s1) / 1000.0f), r(m.watfac(s1)),
         r(m.cdn(s1)), r(m.cdl(s1))});
    // This segment takes its elasticity from a stress-strain table, so a dash replaces the
    // modulus. 9X,A,4X fills 14 columns, the width of the G14.4 field above, and keeps the later
    // columns in line.
    p.w("(5X,I3,F12.3,9X,A,4X,F6.2,G15.4,F8.3,F9.3,F6.3)",
        {"2", r(m.dia(s2)), q("-"), r(m.emfact(s2)), r(m.uwiw(s2) / 1000.0f), r(m.watfac(s2)), r(m.cdn(s2)),
         r(m.cdl(s2))});
    p.w("(5X,A)", {q("Stress(kN/(m)2)   Strain")});
    for (int k = 1; k <= 3; ++k) p.w("(G17.5,G15.5)", {r(m.stress(k, s2) / 1000.0f), r(m.strain(k, s2))});
    // Characteristic 2: a table given directly.
    p.w("(/5X,A,I5/)", {q("DATA FOR LINE CHARACTERISTIC NUMBER. . :"), "2"});
    // A table given directly has no segments, so its block ends after the two point counts.
    p.w("(5X,A,I5,1X,A)", {q("Input type . . . . . . . . . . . . . . .:"), "1", q("Table is direct input")});
    p.w("(5X,A)", {q("Number of points in the line")});
    p.w("(5X,A,I5)", {q("characteristic table - horizontally  . .:"), i(m.npocha(2))});
    p.w("(5X,A,I5)", {q("                      - vertically . . .:"), i(m.nvl(2))});
    p.w("()");
    p.w("(5X,A)", {q("NOTE: Line characteristic data can be printed and")});
    p.w("(5X,A)", {q("plotted by module SINGLE LINE COMPUTATION")});
    p.w("()");
    // The buoy.
    p.w("(////9X,A/9X,A)", {q("* BUOY DATA *"), q("--------------")});
    p.w("(5X,A,I5)", {q("Data for buoy number. . . . . . . . . . :"), "1"});
    p.w("()");
    p.w("(5X,A,I5)", {q("Number of points in vert.force table . .:"), i(m.nfz(1))});
    p.w("(5X,A,I5)", {q("Type of drag forces. . . . . . . . . . .:"), i(m.ibdty(1))});
    p.w("()");
    p.w("(5X,A)", {q("Vertical force - vertical postion table")});
    p.w("(5X,A)", {q("ZBUOY (m)         FBUOY (kN)")});
    // Positions stay in m and forces go from N to kN; the table has as many rows as nfz gives.
    for (int k = 1; k <= m.nfz(1); ++k) p.w("(5X,G10.4,9X,G10.4)", {r(m.zbuoy(k, 1)), r(m.fbuoy(k, 1) / 1000.0f)});
    p.w("()");
    p.w("(5X,A,G10.4)", {q("Horizontal dragforce coeff.(kN/(m/s)2) .:"), r(m.cdh(1) / 1000.0f)});
    p.w("(5X,A,G10.4)", {q("Vertical dragforce coeff.(kN/(m/s)2) . .:"), r(m.cdv(1) / 1000.0f)});
    p.w("()");
    return p.text();
}

TEST_F(Printouts, LineCharacteristicReportAgreesWithGfortran) {
    load_system();
    const std::string expected = testsupport::gfortran_output(dir_, expected_prlcha_full());
    if (expected.empty()) GTEST_SKIP() << "gfortran is not installed";
    input("Y\n");
    ASSERT_EQ(presentation::PRLCHA(std::array<float, 2>{1.0f, 1.025f}, kUnits), 0);
    EXPECT_EQ(report(), expected);
}

TEST_F(Printouts, LineCharacteristicModelScale) {
    load_system();
    auto& m = model::MOORSYS;
    const int s1 = m.iseg1(1);
    // Set after loading, which would otherwise overwrite them, to get round values that can be
    // checked by hand.
    m.dia(s1) = 0.076f;
    m.uwiw(s1) = 1000.0f;
    input("Y\n");
    ASSERT_EQ(presentation::PRLCHA(std::array<float, 2>{50.0f, 1.025f}, kUnits), 0);
    const std::string rep = report();
    // 76 mm at scale 50: 1.52 mm; 1000 N/m: 0.390 N/m and 39.78 p/m.
    EXPECT_TRUE(has(rep, "\n       1        1.52")) << rep;
    // Weight per length is divided by 50^2 times 1.025, or 2562.5: 1000 N/m gives 0.390 N/m.
    // Divided by 9.81 and multiplied by 1000 that is 39.78 p/m.
    EXPECT_TRUE(has(rep, "    0.390    39.78")) << rep;
    EXPECT_TRUE(has(rep, "\n     SCALE     = 1 : 50.000\n")) << rep;
    // Only the unit in the label changes with the scale, and its dots are shifted so that the
    // colon keeps its column.
    EXPECT_TRUE(has(rep, "Max tension in line charct. table (N). .:")) << rep;
    EXPECT_TRUE(has(rep, "ZBUOY (m)         FBUOY (N)")) << rep;
}

TEST_F(Printouts, EmptyTables) {
    // No system is loaded here, so both tables are empty: each heading is followed by a note, and
    // the N keeps the report empty.
    input("N\n");
    ASSERT_EQ(presentation::PRLCHA(std::array<float, 2>{1.0f, 1.025f}, kUnits), 0);
    const std::string l = listing();
    EXPECT_TRUE(has(l, "\n\n\n\n         * LINE CHARACTERISTIC DATA *\n         -----------------------------\n"
                       "     (No line characteristic data)\n"))
        << l;
    EXPECT_TRUE(has(l, "     (No buoy data)\n")) << l;
    EXPECT_EQ(report(), "");
}

TEST_F(Printouts, TransferFunctionsAgreeWithGfortran) {
    auto& v = model::VESSEL_DAT;
    v.wfm_id = "Test vessel";
    v.wfm_fre = plat::Array1<float>(2);
    v.wfm_fre(1) = 0.5f;
    v.wfm_fre(2) = 1.2f;
    v.wfm_dir = plat::Array1<float>(1);
    v.wfm_dir(1) = 0.7853982f;
    // Indexed by frequency, direction and motion component, here two frequencies, one direction
    // and six components. Every element gets another value, so a wrong index shows in the
    // printout.
    v.wfm.allocate(2, 1, 6);
    for (int k = 1; k <= 2; ++k)
        for (int l = 1; l <= 6; ++l) v.wfm(k, 1, l) = {0.3f * l - 0.1f * k, -0.2f * k};
    // ROLL, made dimensionless; depth 5 m taken as 10000 m; to the file only.
    Program p;
    p.w("(//20X,A,A)", {q("TRANSFER FUNCTIONS IN "), q("ROLL")});
    // The name is padded to 72 characters because A72 would set a shorter one to the right; the
    // closing quote then follows column 72 of the name.
    p.w("(//3X,A,A72,A)", {q("\""), q(plat::pad("Test vessel", 72)), q("\"")});
    p.w("(/20X,A,F6.1,A)", {q("WAVE DIRECTION "), r(45.0f), q(" DEG.")});
    p.w("(/15X,A/15X,A/)", {q("FRQUENCY      PERIOD    AMPL. RATIO    PHASE"), q("(RAD/SEC)      (SEC)")});
    for (int k = 1; k <= 2; ++k) {
        // Component 4 is roll, matching the ROLL answer below. At the first frequency it is (1.1,
        // -0.2), with a phase of -10.3 degrees.
        const auto z = v.wfm(k, 1, 4);
        // Dividing by the wave number makes the ratio dimensionless. At 0.5 rad/s in such deep
        // water it is about 0.25 / 9.81 = 0.0255, so the amplitude 1.118 gives about 43.9.
        const float a = std::abs(z) / frame::WAVN(v.wfm_fre(k), 9.81f, 10000.0f);
        p.w("(17X,F5.3,8X,F5.2,6X,G8.3,6X,F6.1)",
            {r(v.wfm_fre(k)), r(6.2831855f / v.wfm_fre(k)), r(a), r(std::atan2(z.imag(), z.real()) * R2D)});
    }
    const std::string expected = testsupport::gfortran_output(dir_, p.text());
    if (expected.empty()) GTEST_SKIP() << "gfortran is not installed";
    input("ROLL\nY\nN\nY\n0\n");
    ASSERT_EQ(presentation::PRTRAF(kUnits, 5.0f), 0);
    EXPECT_EQ(report(), expected);
    EXPECT_FALSE(has(listing(), "TRANSFER FUNCTIONS IN"));
}

}  // namespace
