// The printed tables of the equilibrium position and of the static mooring
// force, compared byte for byte with what gfortran writes for the layout of
// the tables and the same values, and their dialogue: the move, the report
// copy and what a failed solve leaves out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "computations/eqlsolve.hpp"
#include "computations/eqpos.hpp"
#include "computations/fmmoor.hpp"
#include "computations/mstatf.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "mooring_fixture.hpp"
#include "model/fixforce.hpp"
#include "tests/platform/test_fio_support.hpp"
#include "tests/support/scratch_dialogue.hpp"

namespace printouts_test {

namespace {

using namespace computations;
using fio_test::f_real;
using fio_test::f_string;
constexpr double kPi = 3.141592653589793;

// Fixture shared by the tests: each starts from the same eight-line mooring model, feeds typed
// answers to the dialogue through restart, and then reads back the listing and the report copy.
class Printouts : public testsupport::ScratchDialogueTest {
protected:
    Printouts() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        mfix::clear_all();
        // The angles are mirror images about both axes, so without an outside load the spread
        // pulls equally to all sides.
        const double angles[] = {40, 50, 130, 140, 220, 230, 310, 320};
        for (int i = 0; i < 8; ++i) {
            const double a = angles[i] * kPi / 180.0;
            const float px = std::cos(a) > 0 ? 110.0f : -110.0f, py = std::sin(a) > 0 ? 21.0f : -21.0f;
            mfix::add_line(i + 1, px, py, px + static_cast<float>(900.0 * std::cos(a)),
                           static_cast<float>(py + 900.0 * std::sin(a)), mfix::Table{3.0e5, 300.0, 1.5, 0.0, 0.5});
        }
    }
    void TearDown() override {
        // The mooring model is global, so it is emptied here as well as in SetUp; otherwise these
        // lines would stay in place for tests of other fixtures.
        mfix::clear_all();
        ScratchDialogueTest::TearDown();
        plat::fio::close_all();  // unit 6 back on standard output for the tests after
    }
    static void fixed_force(float fx, float fy, float mz) {
        // Only the two horizontal forces and the moment about the vertical axis are loaded; the
        // other three components stay zero.
        const std::array<float, 6> f{fx, fy, 0.0f, 0.0f, 0.0f, mz};
        const std::array<float, 3> p{};
        model::set_fixedforce(std::span<const float>(f), std::span<const float>(p));
    }
    // The listing from the first line that holds TEXT, N lines.
    static std::string block(const std::string& text, const std::string& from, int n) {
        std::size_t p = text.find(from);
        if (p == std::string::npos) return "<missing " + from + ">";
        p = text.rfind('\n', p);
        p = p == std::string::npos ? 0 : p + 1;
        std::size_t e = p;
        for (int i = 0; i < n && e != std::string::npos; ++i) e = text.find('\n', e + 1);
        return text.substr(p, e == std::string::npos ? std::string::npos : e - p);
    }
};

// Fortran statements writing a list of reals with a format.
std::string fwrite(const std::string& fmt, const std::vector<std::string>& items) {
    // The items are pasted in as Fortran expressions, so a text item must bring its own quotes,
    // and the format may hold no single quote. Format (1X,A) with the item '!' gives:
    // write(*,'(1X,A)') '!'
    std::string s = "  write(*,'" + fmt + "') ";
    for (std::size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i];
    return s + "\n";
}

TEST_F(Printouts, EquilibriumTablesAgreeWithGfortran) {
    fixed_force(6.0e5f, -2.5e5f, 4.0e7f);
    // The three-component pass must come first: the flag and the three diagonal stiffnesses set
    // for six components are not taken back between passes.
    for (int n : {3, 6}) {
        if (n == 6) {
            model::VESSEL_DAT.DOF6 = true;
            model::VESSEL_DAT.stif(1, 1) = 1.0e8f;
            model::VESSEL_DAT.stif(2, 2) = 2.0e9f;
            model::VESSEL_DAT.stif(3, 3) = 5.0e10f;
        }
        // The first answer accepts the move, the second asks for the report copy.
        restart("Y\nY\n");
        // The returned text is dropped, so that the next call yields what EQPOS wrote and nothing
        // earlier.
        new_listing();
        std::vector<float> pos(static_cast<std::size_t>(n), 0.0f);
        pos.back() = -0.02f;  // start heading just below north
        // EQPOS overwrites its position argument, so the start is kept for working out the
        // changes.
        const std::vector<float> start = pos;
        const std::array<float, 3> ref{60.0f, -10.0f, 5.0f};
        int ist = 0;
        EQPOS(pos, ref, frame::UNITNO.unit_list(), ist);
        ASSERT_EQ(ist, 0);
        ASSERT_NE(pos, start);  // moved
        const std::string lis = new_listing(), rep = report();

        // The same tables written by gfortran from the values the program holds.
        const std::vector<int> cols = n == 6 ? std::vector<int>{0, 1, 2, 3, 4, 5} : std::vector<int>{0, 1, 5};
        const char* titles[6] = {"      X   ", "      Y   ", "      Z   ", "     ROLL ", "    PITCH ", "     YAW  "};
        const char* unitsx[6] = {"     (m)  ", "     (m)  ", "     (m)  ", "    (deg) ", "    (deg) ", "    (deg) "};
        std::string t, u, l;
        for (int c : cols) t += titles[c], u += unitsx[c], l += "----------";
        // Angles are divided by the degree factor inside the Fortran program, in single precision,
        // so that rounding happens there too. With three components only k = 2 is scaled, and 0.1
        // rad prints as 5.73.
        auto scale = [&](std::size_t k) { return cols[k] >= 3 ? std::string("/0.017453292_4") : std::string(""); };
        std::vector<std::string> vals, chg, rchg, rv, rc;
        std::array<float, 6> s6{}, e6{};
        for (std::size_t k = 0; k < pos.size(); ++k) {
            vals.push_back(f_real(pos[k]) + scale(k));
            // Change as printed first: the angle reduction applied to the change too.
            float d = pos[k] - start[k];
            // Only the heading change in the listing goes through ANG2PI; the report shows the
            // plain difference, which may be negative. This is why chg and rchg are kept apart.
            if (k == pos.size() - 1) d = frame::ANG2PI(d);
            chg.push_back(f_real(d) + scale(k));
            rchg.push_back(f_real(pos[k] - start[k]) + scale(k));
        }
        for (std::size_t k = 0; k < 6; ++k) {
            // Spreads the position over six slots for PNTV2G. With three components, slots 0 and 1
            // take items 0 and 1, slot 5 takes item 2, and the rest get -1, which stands for zero.
            const int ic = n == 6 ? static_cast<int>(k) : (k < 2 ? static_cast<int>(k) : (k == 5 ? 2 : -1));
            s6[k] = ic < 0 ? 0.0f : start[static_cast<std::size_t>(ic)];
            e6[k] = ic < 0 ? 0.0f : pos[static_cast<std::size_t>(ic)];
        }
        std::array<float, 6> a{}, b{};
        // The same vessel-fixed point is carried to global axes at the start and at the end; the
        // difference of the two results is its change row.
        PNTV2G(s6, 1, ref, a);
        PNTV2G(e6, 1, ref, b);
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const auto c = static_cast<std::size_t>(cols[k]);
            rv.push_back(f_real(b[c]) + scale(k));
            rc.push_back(f_real(b[c] - a[c]) + scale(k));
        }
        // Builds the part common to all the tables: titles, units, rule, values, an empty line and
        // the changes. The change row lines up with the values because 5 blanks, the 7 characters
        // of "Change:" and 3 blanks make the same 15 columns as 15X.
        auto table = [&](const std::vector<std::string>& v, const std::vector<std::string>& d) {
            return "  write(*,'(15X,A)') " + f_string(t) + "\n  write(*,'(15X,A)') " + f_string(u) +
                   "\n  write(*,'(15X,A)') " + f_string(l) + "\n" + fwrite("(15X,6F10.2)", v) +
                   "  write(*,'(A)') ''\n" + fwrite("(5X,A,3X,6F10.2)", [&] {
                       std::vector<std::string> x{"'Change:'"};
                       x.insert(x.end(), d.begin(), d.end());
                       return x;
                   }());
        };
        // Each add returns a handle to the output of its own statements, which can be read once
        // run has succeeded.
        fio_test::Oracle o;
        const int c1 = o.add("  write(*,'(A)') ''\n  write(*,'(A)') ''\n  write(*,'(15X,A)') '* EQUILIBRIUM POSITION *'\n"
                             "  write(*,'(15X,A)') '------------------------'\n" + table(vals, chg));
        const int c2 = o.add("  write(*,'(A)') ''\n  write(*,'(A)') ''\n"
                             "  write(*,'(15X,A)') '* EQUILIBRIUM POSITION OF REFERENCE *'\n" +
                             fwrite("(15X,A,F8.2,A,F8.2,A,F8.2,A)", {"'  POINT('", f_real(ref[0]), "','", f_real(ref[1]),
                                                                      "','", f_real(ref[2]), "')'"}) +
                             "  write(*,'(15X,A)') '" + std::string(37, '-') + "'\n" + table(rv, rc));
        // Differs from the first block in its change row only, which takes the unreduced heading
        // change that the report prints.
        const int c3 = o.add("  write(*,'(A)') ''\n  write(*,'(A)') ''\n  write(*,'(15X,A)') '* EQUILIBRIUM POSITION *'\n"
                             "  write(*,'(15X,A)') '------------------------'\n" + table(vals, rchg));
        const int c4 = o.add("  write(*,'(//9X,A)') 'Vessel is moved to equilibrium position'");
        ASSERT_TRUE(o.run("printouts_eqpos_" + std::to_string(n))) << o.error();
        const std::string want1 = o.output(c1), want2 = o.output(c2);
        // The added newline makes the match end at a line end, so extra characters after the last
        // expected column fail the test.
        EXPECT_NE(lis.find(want1 + "\n"), std::string::npos) << "want:\n" << want1 << "\ngot:\n" << lis;
        EXPECT_NE(lis.find(want2 + "\n"), std::string::npos) << "want:\n" << want2 << "\ngot:\n" << lis;
        EXPECT_NE(rep.find(o.output(c3) + "\n"), std::string::npos) << o.output(c3) << "\n---\n" << rep;
        EXPECT_NE(rep.find(want2 + "\n"), std::string::npos);
        EXPECT_NE(rep.find(o.output(c4) + "\n"), std::string::npos) << rep;
        // The heading started below north: its change printed near 360 degrees.
        EXPECT_NE(lis.find("Move vessel to equilibrium position?"), std::string::npos);
        EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 0);
    }
}

TEST_F(Printouts, NoMoveKeepsThePositionAndSaysSo) {
    fixed_force(3.0e5f, 0.0f, 0.0f);
    restart("N\nY\n");
    std::array<float, 3> pos{1.0f, 2.0f, 0.1f};
    int ist = 0;
    // Set beforehand so that the later check means something: a refused move must leave the flag
    // at 1, whereas an accepted move ends with it at 0.
    model::SYSSTA(model::SS_STATIC_VALID) = 1;
    // A reference point of all zeros counts as none, so no second table is expected.
    EQPOS(pos, std::array<float, 3>{}, frame::UNITNO.unit_list(), ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(pos, (std::array<float, 3>{1.0f, 2.0f, 0.1f}));
    EXPECT_EQ(model::SYSSTA(model::SS_STATIC_VALID), 1);
    const std::string rep = report();
    // The first newline ends the line before; the other two and the nine blanks are what a
    // (//9X,A) format writes.
    EXPECT_NE(rep.find("\n\n\n         Last position is retained.\n"), std::string::npos) << rep;
    EXPECT_EQ(whole_listing().find("OF REFERENCE"), std::string::npos);  // no reference point
}

TEST_F(Printouts, FailedSolvePrintsAndAsksNothing) {
    // The answers below would accept a move, so an unchanged position shows that the failed solve
    // returned before any question.
    mfix::clear_all();  // no lines: singular
    fixed_force(3.0e5f, 0.0f, 0.0f);
    restart("Y\nY\n");
    std::array<float, 3> pos{1.0f, 2.0f, 0.1f};
    int ist = 0;
    EQPOS(pos, std::array<float, 3>{}, frame::UNITNO.unit_list(), ist);
    EXPECT_EQ(ist, EQL_SINGULAR);
    EXPECT_EQ(pos, (std::array<float, 3>{1.0f, 2.0f, 0.1f}));
    const std::string lis = whole_listing();
    EXPECT_EQ(lis.find("EQUILIBRIUM POSITION"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("Move vessel"), std::string::npos) << lis;
    // Four components fit neither the three- nor the six-component layout, and the call must
    // report -1.
    std::array<float, 4> bad{};
    EQPOS(bad, std::array<float, 3>{}, frame::UNITNO.unit_list(), ist);
    EXPECT_EQ(ist, -1);
}

TEST_F(Printouts, StaticMooringForceAgreesWithGfortran) {
    // One position is purely horizontal; the other adds vertical offset, roll and pitch, with a
    // heading beyond half a turn.
    for (const std::array<float, 6> pos : {std::array<float, 6>{12.0f, -7.0f, 0.0f, 0.0f, 0.0f, 0.3f},
                                          std::array<float, 6>{-30.0f, 4.0f, 0.5f, 0.01f, -0.02f, 3.5f}}) {
        // One answer is enough here, since the only question is about the copy to file.
        restart("Y\n");
        new_listing();
        // Starts non-zero, so that the 0 checked afterwards must have been set by the call.
        int ierr = 5;
        MOORING_STATIC_FORCE(pos, ierr);
        EXPECT_EQ(ierr, 0);
        const std::string lis = new_listing(), rep = report();
        std::array<float, 6> f{};
        int ist = 0;
        FMMOOR(pos, f, 6, ist);
        // The table row shows the force in vessel axes as FMMOOR gives it, but the summary lines
        // need it in global axes, hence the rotation by the three angles.
        const frame::Vec3 g = frame::TRPV2G({f[0], f[1], f[2]}, pos[3], pos[4], pos[5]);
        // Magnitude in the horizontal plane, turned from N to kN: components 3000 and 4000 give 5.
        const float h = std::sqrt(g[0] * g[0] + g[1] * g[1]) / 1000.0f;
        const float dir = frame::ANG2PI(frame::DIRANG(g[1], g[0])) / 0.017453292f;
        fio_test::Oracle o;
        std::vector<std::string> row{"'!'"};
        // With the leading bar the row is 1 + 6 x (12 + 1) = 79 characters wide, the length of the
        // rule below it.
        for (float v : f) row.push_back(f_real(v / 1000.0f)), row.push_back("'!'");
        const int c = o.add(fwrite("(1X,A,6(G12.4,A))", row) + "  write(*,'(1X,A)') '" + std::string(79, '-') +
                            "'\n  write(*,'(A)') ''\n" +
                            fwrite("(1X,A,G12.4,A,A,F5.1,A)", {"'Horizontal force component: '", f_real(h), "' kN'",
                                                               "'   Direction rel. north: '", f_real(dir), "' deg'"}) +
                            fwrite("(1X,A,G12.4,A)", {"'Vertical component        : '", f_real(g[2] / 1000.0f), "' kN'"}));
        ASSERT_TRUE(o.run("printouts_mstatf")) << o.error();
        EXPECT_NE(lis.find(o.output(c) + "\n"), std::string::npos) << o.output(c) << "\n---\n" << lis;
        EXPECT_NE(rep.find(o.output(c) + "\n"), std::string::npos) << rep;
        EXPECT_NE(lis.find("             * STATIC MOORING FORCE *\n"), std::string::npos);
    }
    // Without a mooring system: the heads, the note, no question.
    model::SYSSTA(model::SS_MOORING) = 0;
    // No answers are supplied, because this path must finish without asking anything.
    restart("");
    new_listing();
    int ierr = 0;
    MOORING_STATIC_FORCE(std::array<float, 3>{0, 0, 0}, ierr);
    const std::string lis = new_listing();
    EXPECT_NE(lis.find("  No mooring system exists"), std::string::npos) << lis;
    EXPECT_EQ(lis.find("Result to file"), std::string::npos) << lis;
}

TEST_F(Printouts, ReferencePointAndLongTermStore) {
    // PNTV2G: a point 10 m ahead of a vessel heading east (90 degrees) at the origin lies 10 m east.
    std::array<float, 6> r{};
    PNTV2G(std::array<float, 6>{0, 0, 0, 0, 0, 1.5707964f}, 1, std::array<float, 3>{10, 0, 0}, r);
    EXPECT_NEAR(r[0], 0.0f, 1e-5f);
    EXPECT_NEAR(r[1], 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r[5], 1.5707964f);
    // Roll and pitch: R = Rz Ry Rx applied to a point on the deck.
    PNTV2G(std::array<float, 6>{1, 2, 3, 0.1f, 0.2f, 0.3f}, 1, std::array<float, 3>{0, 0, 5}, r);
    const double cr = std::cos(0.1), sr = std::sin(0.1), cp = std::cos(0.2), sp = std::sin(0.2), cy = std::cos(0.3),
                 sy = std::sin(0.3);
    // For a point on the vertical axis only the third column of the rotation matrix counts, times
    // 5, plus the vessel position. The third component comes to 3 + 5 x 0.9801 x 0.9950, about
    // 7.876.
    EXPECT_NEAR(r[0], 1 + 5 * (cy * sp * cr + sy * sr), 1e-5);
    EXPECT_NEAR(r[1], 2 + 5 * (sy * sp * cr - cy * sr), 1e-5);
    EXPECT_NEAR(r[2], 3 + 5 * cp * cr, 1e-5);

    // The store on: the position items, then the reference-point items; picks 1 and 6 (X and YAW_RP).
    fixed_force(4.0e5f, 1.0e5f, 0.0f);
    // The store is global: it is emptied here so that the count starts at zero, and again at the
    // end so that its flag does not stay on for later tests.
    files::LTSSAV = files::LtssavArea{};
    files::LTSSAV.flag = true;
    // Move and report are refused, then items are picked until the empty line. Three position
    // items come before three reference items, so 6 is the last of the latter.
    restart("N\nN\n1\n6\n\n");
    std::array<float, 3> pos{0, 0, 0};
    int ist = 0;
    EQPOS(pos, std::array<float, 3>{10.0f, 0.0f, 0.0f}, frame::UNITNO.unit_list(), ist);
    EXPECT_EQ(ist, 0);
    ASSERT_EQ(files::LTSSAV.count, 2);
    EXPECT_EQ(plat::trim(files::LTSSAV.texts[0].view()), "X_pos Equilibrium");
    EXPECT_EQ(plat::trim(files::LTSSAV.texts[1].view()), "YAW_RP   Equil");
    // The solved equilibrium is stored even though the move was refused.
    EXPECT_GT(files::LTSSAV.values[0], 1.0f);  // the offset in m
    const std::string lis = whole_listing();
    EXPECT_NE(lis.find("PICK ONE ITEM FOR SAVING"), std::string::npos);
    EXPECT_NE(lis.find("* EQUILIBRIUM POSITION OF REFERENCE *"), std::string::npos);
    files::LTSSAV = files::LtssavArea{};
}

}  // namespace

}  // namespace printouts_test
