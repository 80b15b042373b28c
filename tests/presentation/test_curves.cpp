// The curve selection and the curve file: a mooring line's nodes run from
// its anchor to its fairlead, predefined curves in vessel axes turn with the
// vessel, node ranges follow the curve's numbering; the curve file is read
// back by SYSTEM READ's curve reader into the same points, and its numbers
// are written as gfortran writes E10.4 (negative values included); the
// distance dialogue prints the vertical distance of two crossing curves.
#include <cmath>
#include <string>
#include <vector>

#include "frame/geom.hpp"
#include "presentation/distca.hpp"
#include "presentation/getcur.hpp"
#include "presentation/pdssys.hpp"
#include "presentation_fixture.hpp"
#include "model/moorsys.hpp"
#include "model/thrdat.hpp"
#include "system/rcurve.hpp"
#include "system/rmoor.hpp"
#include "system/sysinp.hpp"
#include "tests/support/gfortran_oracle.hpp"

namespace {

using namespace ptest;
constexpr float DEG = 0.017453292f;

class Curves : public PresentationRun {
protected:
    /// The example system with line 4's anchor placed 1700 m out along its
    /// direction (the vessel at the origin, heading 0).
    void load_example() {
        open_text(read_file(source("examples/INFILE.DAT")));
        float x1, x2, x3, h;
        std::string text(sysdef::LTXT, ' ');
        int ierr = 0;
        sysdef::RMOOR(10, 6, x1, x2, x3, h, text, ierr);
        ASSERT_EQ(ierr, 0);
        (void)plat::fio::close(10);
        auto& m = model::MOORSYS;
        m.x1ganc(4) = m.tpx1(4) + 1700.0f * std::cos(m.alfa(4));
        m.x2ganc(4) = m.tpx2(4) + 1700.0f * std::sin(m.alfa(4));
    }
    void load_curves(const std::string& text) {
        open_text(text);
        int n = 0, ierr = 0;
        sysdef::RCURVE(10, 6, model::MXCURV, n, model::MXCUPT, ierr);
        ASSERT_EQ(ierr, 0) << listing();
        (void)plat::fio::close(10);
    }
    std::vector<float> work = std::vector<float>(3000, 0.0f);
};

TEST_F(Curves, MooringLineRunsFromAnchorToFairlead) {
    load_example();
    auto& m = model::MOORSYS;
    const int ic = m.lichar(4), nn = m.nelt(ic) + 1;
    input("4\n1\n" + std::to_string(nn) + "\n");
    presentation::Curve c;
    int mpt = 1000, st = 9;
    presentation::GETCUR(1, std::array<float, 4>{0, 0, 0, 0}, mpt, c, work, 6, st);
    ASSERT_EQ(st, 0) << listing();
    EXPECT_EQ(c.np, nn);
    EXPECT_EQ(mpt, 1000 - nn);
    EXPECT_EQ(plat::trim(c.text), "Mooring line 4");
    EXPECT_EQ(c.slen, 0.0f);
    // Node 1 at the anchor and its depth, the last node at the fairlead.
    EXPECT_NEAR(work[0], m.x1ganc(4), 0.05f);
    EXPECT_NEAR(work[1], m.x2ganc(4), 0.05f);
    EXPECT_NEAR(work[2], m.x3ganc(ic), 0.05f);
    const auto l = static_cast<std::size_t>(3 * (nn - 1));
    EXPECT_NEAR(work[l], m.tpx1(4), 0.05f);
    EXPECT_NEAR(work[l + 1], m.tpx2(4), 0.05f);
    EXPECT_NEAR(work[l + 2], m.tpx3(ic), 0.05f);
    // Every node in the vertical plane of fairlead and anchor.
    for (int k = 0; k < nn; ++k) {
        const float dx = work[static_cast<std::size_t>(3 * k)] - m.tpx1(4);
        const float dy = work[static_cast<std::size_t>(3 * k + 1)] - m.tpx2(4);
        EXPECT_NEAR(dx * std::sin(m.alfa(4)) - dy * std::cos(m.alfa(4)), 0.0f, 0.05f) << k;
    }
}

const char* kCurves =
    " CURVE DATA\n Pipeline route\n   3  GLOBAL\n  10   0.0    0.0  300.0\n  11 500.0  100.0  300.0\n"
    "  12 900.0  400.0  300.0\n CURVE DATA\n Deck outline\n   4  local\n   1  125.0   23.0  0.0\n"
    "   2  125.0  -23.0  0.0\n   3 -125.0  -23.0  0.0\n   4 -125.0   23.0  0.0\n END\n";

TEST_F(Curves, PredefinedCurvesTurnWithTheVesselAndKeepTheirNumbers) {
    load_curves(kCurves);
    const std::array<float, 4> vessel{100.0f, -50.0f, 0.0f, 90.0f * DEG};
    // The deck outline in vessel axes, nodes 2 to 4.
    input("2\n2\n2\n4\n");
    presentation::Curve c;
    int mpt = 100, st = 9;
    presentation::GETCUR(0, vessel, mpt, c, work, 6, st);
    ASSERT_EQ(st, 0) << listing();
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.start, 2);
    EXPECT_EQ(c.np, 3);
    EXPECT_NEAR(c.slen, 46.0f, 1e-4f);
    float xg, yg;
    frame::TPXGL(100.0f, -50.0f, 90.0f * DEG, 125.0f, -23.0f, xg, yg);
    EXPECT_NEAR(work[0], xg, 1e-3f);
    EXPECT_NEAR(work[1], yg, 1e-3f);
    EXPECT_NEAR(work[0], 123.0f, 1e-3f);
    EXPECT_NEAR(work[1], 75.0f, 1e-3f);
    // The pipeline numbered from 10: start node 11, the end node at most
    // the start plus the room left minus one.
    input("2\n1\n11\n12\n");
    mpt = 100;
    presentation::GETCUR(0, vessel, mpt, c, work, 6, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(c.first, 10);
    EXPECT_EQ(c.np, 2);
    EXPECT_NEAR(c.slen, std::sqrt(500.0f * 500.0f + 100.0f * 100.0f), 1e-2f);
    EXPECT_EQ(work[0], 500.0f);
    // A start node outside 10..11 is refused; with room for 1 point no range fits.
    input("2\n1\n12\n");
    presentation::GETCUR(0, vessel, mpt, c, work, 6, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(has(listing(), "***** ERROR IN ROUTINE GETCUR *****"));
    mpt = 1;
    input("2\n1\n10\n");
    presentation::GETCUR(0, vessel, mpt, c, work, 6, st);
    EXPECT_EQ(st, -1);
}

TEST_F(Curves, NoPredefinedCurves) {
    input("2\n");
    presentation::Curve c;
    int mpt = 100, st = 9;
    presentation::GETCUR(0, std::array<float, 4>{}, mpt, c, work, 6, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(has(listing(), "No curves exist"));
}

TEST_F(Curves, CurveFileComesBackThroughTheCurveReader) {
    load_example();
    const int nn = model::MOORSYS.nelt(model::MOORSYS.lichar(4)) + 1;
    const std::array<float, 4> vessel{0, 0, 0, 0};
    // The points as the selection gives them.
    input("4\n3\n12\n");
    presentation::Curve c;
    int mpt = 1000, st = 0;
    presentation::GETCUR(1, vessel, mpt, c, work, 6, st);
    ASSERT_EQ(st, 0);
    const std::vector<float> pts(work.begin(), work.begin() + 30);
    // Two curves in one file: lines 4 (nodes 3 to 12) and 4 again (1 to nn).
    input("cf.dat\nN\n4\n3\n12\n\nY\n4\n1\n" + std::to_string(nn) + "\nLine four whole\nN\n");
    mpt = 1000;
    presentation::STCUDA(kUnits, mpt, work, vessel, st);
    ASSERT_EQ(st, 0) << listing();
    const std::string file = read_file(dir_ / "cf.dat");
    EXPECT_EQ(testsupport::count_of(file, " CURVE DATA"), 2);
    EXPECT_EQ(file.substr(file.size() - 5), " END\n");
    EXPECT_TRUE(has(file, "\n Mooring line 4" + std::string(58, ' ') + "\n")) << file;
    // The node records as gfortran writes them.
    std::string prog;
    for (int k = 0; k < 10; ++k)
        prog += "  write(6,'(1X,I6,2X,3(E10.4,2X))') " + std::to_string(3 + k) + ", " +
                testsupport::real_lit(pts[static_cast<std::size_t>(3 * k)]) + ", " +
                testsupport::real_lit(pts[static_cast<std::size_t>(3 * k + 1)]) + ", " +
                testsupport::real_lit(pts[static_cast<std::size_t>(3 * k + 2)]) + "\n";
    prog += "  write(6,'(1X,I6,2X,3(E10.4,2X))') 7, -123.45, -0.5, -99999.0\n";
    const std::string g = testsupport::gfortran_output(dir_, prog);
    if (!g.empty()) {
        const auto lines = testsupport::lines_of(g);
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) EXPECT_TRUE(has(file, "\n" + lines[k] + "\n")) << lines[k];
        // Negative values keep their width by dropping the optional zero.
        EXPECT_EQ(lines.back(), "      7  -.1234E+03  -.5000E+00  -.1000E+06");
        EXPECT_EQ(plat::fio::format("(1X,I6,2X,3(E10.4,2X))", 7, -123.45f, -0.5f, -99999.0f), lines.back());
    }
    // Read back as predefined curves.
    model::CURVDAT = model::CurvdatArea{};
    load_curves(file);
    auto& cd = model::CURVDAT;
    ASSERT_EQ(cd.ncurv, 2);
    EXPECT_EQ(cd.nptcur(1), 10);
    EXPECT_EQ(cd.nrpcur(1), 3);
    EXPECT_EQ(cd.loccur(1), 0);
    EXPECT_EQ(cd.txtcur[1], "Line four whole");
    EXPECT_EQ(cd.nptcur(2), nn);
    for (int k = 1; k <= 10; ++k)
        for (int x = 1; x <= 3; ++x) {
            const float v = pts[static_cast<std::size_t>(3 * (k - 1) + x - 1)];
            EXPECT_NEAR(cd.xyzcur(x, k), v, 5e-4f * std::fabs(v) + 1e-3f);
        }
}

TEST_F(Curves, DistanceDialogueOfTwoCrossingCurves) {
    load_curves(" CURVE DATA\n Upper\n   2 GLOBAL\n  11 -50 0 -100\n  12 50 0 -100\n"
                " CURVE DATA\n Lower\n   2 GLOBAL\n   5 20 -30 -95\n   6 20 40 -95\n END\n");
    input("2\n2\n1\n11\n12\n2\n2\n5\n6\nY\n");
    int mpt = 1000, ierr = 9;
    presentation::DISTCA(kUnits, mpt, work, std::array<float, 4>{}, ierr);
    ASSERT_EQ(ierr, 0) << listing();
    const std::string l = listing();
    EXPECT_TRUE(has(l, "\n\n         * MINIMUM VERTICAL DISTANCE *\n         ----------------------------\n\n"
                       "         Minimum vertical distance .................... :    5.00 m\n"))
        << l;
    EXPECT_TRUE(has(l, "\n         Minimum distance located on global element ... :     11\n"
                       "         Distance from node11 (along the secants) ..... :   70.00 m\n"))
        << l;
    EXPECT_TRUE(has(l, "\n         Distance from node 5 (along the secants) ..... :   30.00 m\n")) << l;
    EXPECT_TRUE(has(l, "\n         Global Z-coordinate .......................... :  -95.00 m\n")) << l;
    EXPECT_TRUE(has(report(), "Minimum vertical distance .................... :    5.00 m"));
    // Curves whose projections do not meet.
    model::CURVDAT = model::CurvdatArea{};
    load_curves(" CURVE DATA\n A\n   2 GLOBAL\n 1 0 0 0\n 2 10 0 0\n CURVE DATA\n B\n   2 GLOBAL\n"
                " 1 0 5 0\n 2 10 5 0\n END\n");
    input("2\n2\n1\n1\n2\n2\n2\n1\n2\nN\n");
    presentation::DISTCA(kUnits, mpt, work, std::array<float, 4>{}, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_TRUE(has(listing(), "\n\n\n\n         * THE CURVES DO NOT INTERSECT IN THE\n\n HORISONTAL PLANE *\n\n"));
}

TEST_F(Curves, MenuOffersTheScaleAtTheHighestResultLevelAndResetsIt) {
    std::vector<float> w(25000);
    // Result level 1: eleven items, and 12 is refused (a batch failure).
    input("12\n0\n");
    EXPECT_LT(presentation::PDSSYS(w, std::array<float, 6>{}, 1000.0f), 0);
    std::string l = listing();
    EXPECT_TRUE(has(l, "WRITE DATA TO KVETO FILE")) << l;
    EXPECT_FALSE(has(l, "SET SCALE AND WATER DENSITY")) << l;
    // Level 5: the scale is offered as 50, set to 20, used by the printout,
    // and full scale again at the next visit.
    input("12\n20 1.1\n1\nN\n12\n\n\n\n0\n");
    dialogue::VORNSET(dialogue::vp::IRESU, 5);
    EXPECT_EQ(presentation::PDSSYS(w, std::array<float, 6>{}, 1000.0f), 0);
    l = listing();
    EXPECT_TRUE(has(l, "SET SCALE AND WATER DENSITY")) << l;
    EXPECT_TRUE(has(l, "     SCALE     = 1 : 20.0\n     Water density :1.100 (ton/m**3)\n")) << l;
    // The second visit offers the scale given the first time.
    EXPECT_TRUE(has(l, "Scale (Full/model)                   (     20.0000      ) : \n")) << l;
    input("1\nN\n0\n");
    dialogue::VORNSET(dialogue::vp::IRESU, 5);
    EXPECT_EQ(presentation::PDSSYS(w, std::array<float, 6>{}, 1000.0f), 0);
    l = listing();
    EXPECT_FALSE(has(l, "SCALE     = 1 :")) << l;
    // Without a mooring system, without transfer functions: the two messages.
    input("2\n10\n0\n");
    EXPECT_EQ(presentation::PDSSYS(w, std::array<float, 6>{}, 1000.0f), 0);
    l = listing();
    EXPECT_TRUE(has(l, "\n\n      NO MOORING SYSTEM !\n\n\n")) << l;
    EXPECT_TRUE(has(l, "\n \n \n Motion transfer functions have not been read\n")) << l;
    // Answers used up: the menu fails and hands the failure back.
    input("");
    EXPECT_LT(presentation::PDSSYS(w, std::array<float, 6>{}, 1000.0f), 0);
}

}  // namespace
