// A line lying on a seabed with friction under a current, by the element
// method: the drag across a grounded chain is a few newtons a metre, where
// friction 1 holds the chain's weight, a thousand and more; so the current
// does not carry the line lying on the seabed across it, and its table
// starts where the catenary method's does.  The element model used to let
// the current carry what lay on the seabed whatever its friction: the
// README example's plain chain / wire / chain in 350 m, friction 1, under a
// current of 0.8 to 0.3 m/s turning with depth, had its element table start
// 500 m short of the catenary's (979 m against 1476 m) with its line data
// laying the grounded chain up to 500 m sideways at no tension.
// - The model's loads, against the closed form: the drag along the seabed
//   on an element lying on it is held up to the friction of its weight, and
//   only what exceeds that loads it; a node lying on the seabed is held in
//   the line's plane.
// - The plain line under three currents turning with depth: its element
//   table starts within one table step of the catenary table's start (the
//   second method), and the line data at its first row and 20 m beyond lay
//   the grounded chain in the line's plane.
// - Without friction nothing holds the chain: the current lays it hundreds
//   of metres across the seabed, as before (and without a word: it is the
//   line's own physics).  With too little friction the current drags it
//   across the seabed, and the table and the line data say so.
// - A distance at which the model has the line held by friction heaped up
//   on its seabed gives no configuration of the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"

namespace fe_grounded_current_test {

using namespace linestatics;
using lstest::Table;

namespace {

constexpr int kRows = 30;
constexpr float kAnchor = 350.0f;  // m, the water depth at the anchor

// The README example's line 1 (chain 700 m / wire 950 m / chain 150 m,
// tests/app/weak_buoy_run, its buoy taken off), its anchor 350 m deep on a
// flat seabed of friction FRIC, by the method LINPTY, under a current of
// 0.8 m/s at the surface, 0.5 m/s at 175 m and 0.3 m/s at 400 m (below the
// seabed: the current reaches it), FROM, FROM + 40 and FROM + 80 degrees off
// the line's plane at those depths.
LineDefinition plain_line(int linpty, float fric, float from) {
    LineDefinition line = lstest::weak_buoy_line_in_current(1, 0.0f, 0.0f);
    line = line_definition(1);
    line.segments[1].ibuoy = 0;
    line.anbot = 0.0f;
    line.fric = fric;
    line.x3ganc = kAnchor;
    line.linpty = linpty;
    const std::vector<float> z{0.0f, 175.0f, 400.0f}, speed{0.8f, 0.5f, 0.3f};
    std::vector<float> along, across;
    for (std::size_t k = 0; k < z.size(); ++k) {
        const float a = (from + 40.0f * static_cast<float>(k)) * 0.017453293f;
        along.push_back(speed[k] * std::cos(a));
        across.push_back(speed[k] * std::sin(a));
    }
    line.current = LineCurrent::first(static_cast<int>(z.size()), z, along, across);
    return line;
}

// The line at the distance X by the element method, as the line data ask
// for it (from the straight start): the status, the fairlead tension, the
// largest distance of a node lying on the seabed (at or below it) from
// the line's plane, whether the current dragged the line across the seabed
// (LICON2_contact().slides), whether it lies heaped up on the seabed
// (LICON2_gathered) and whether it is a configuration of the line
// (LICON2_on_line), and what it wrote.  (A node just lifting off
// at the touch-down swings with the hanging part; those lying on the seabed
// sink a few centimetres into it, the model's seabed spring bearing them.)
struct Lying {
    int ierr = 0;
    float x = 0.0f, ttop = 0.0f, across = 0.0f;
    bool slides = false, heaped = false, on_line = false;
    std::string printed;
};
Lying lying_at(const LineDefinition& line, float X) {
    const lstest::ByDistance d = lstest::by_distance(line, X);
    Lying r;
    r.x = d.x;
    r.ttop = d.ttop;
    r.ierr = d.ierr;
    r.printed = d.printed;
    r.slides = LICON2_contact().slides;
    r.heaped = LICON2_gathered(line, d.nodes);
    r.on_line = LICON2_on_line(line, d.nodes);
    for (int i = 1; i <= static_cast<int>(d.nx.size()); ++i)
        if (d.nodes(3, i) >= line.x3ganc) r.across = std::max(r.across, std::fabs(d.nodes(2, i)));
    return r;
}

// ------------------------------------------------ the model's loads

// One element of 35 m lying along x on a flat seabed at z = -350 (weight
// 1.3 kN/m in air, 0.1 kN/m buoyancy: 1.2 kN/m in water, as the README
// example's chain), friction MU, a current of 0.3 m/s across it (y): the
// seabed holds the drag across it up to MU x 1200 N/m.
struct OneElement {
    fe::CableModel M;
    explicit OneElement(float mu) {
        M.nel = 1;
        M.nnod = 2;
        M.NDOF = 6;
        M.icrsmt.allocate(1);
        M.icrsmt(1) = 1;
        M.CRSDAT.allocate(6, 1);
        M.CRSDAT(1, 1) = 1300.0f;
        M.CRSDAT(2, 1) = 100.0f;
        M.CRSDAT(3, 1) = 103.0f;  // normal drag, N/m per (m/s)^2: 9.27 N/m at 0.3 m/s
        M.CRSDAT(4, 1) = 10.0f;
        M.eleng.allocate(1);
        M.eleng(1) = 35.0f;
        M.INODE.allocate(2, 1);
        M.INODE(1, 1) = 1;
        M.INODE(2, 1) = 2;
        M.COORD.allocate(3, 2);
        M.COORD(1, 2) = 35.0;
        M.COORD(3, 1) = M.COORD(3, 2) = -350.0;
        M.ncur = 1;
        M.LCUR = 1;
        for (auto* a : {&M.curlev, &M.cuxvel, &M.cuyvel, &M.CUZVEL}) {
            a->allocate(1);
            a->fill(0.0f);
        }
        M.cuyvel(1) = 0.3f;
        M.ibot = 2;
        M.BOTDAT = {0.0f, 0.0f, -350.0f, 0.0f, 0.0f, 1.0f, 1.0e6f, 0.1f, 0.000001f};
        M.FRICTN = mu;
        M.ELLOAD.allocate(3, 1);
        fe::BOTFRC(M, 0.0, 0.0, 1.0, 350.0, 0.1);
    }
};

TEST(GroundedDrag, FrictionHoldsTheDragAcrossAGroundedElement) {
    OneElement e(1.0f);
    EXPECT_FLOAT_EQ(e.M.FRCEL(1), 1200.0f);
    fe::CABLOD(e.M);
    // Held whole: the load in still water, 1.2 kN/m down.
    EXPECT_FLOAT_EQ(e.M.ELLOAD(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(e.M.ELLOAD(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(e.M.ELLOAD(3, 1), -1200.0f);
    EXPECT_EQ(e.M.NSLIDE, 0);
    // The friction left after the drag: 1200 - 103 x 0.09 N/m.
    EXPECT_NEAR(e.M.FRCLFT(1), 1200.0f - 103.0f * 0.09f, 1e-3f);
}

TEST(GroundedDrag, TooLittleFrictionHoldsPartOfIt) {
    OneElement e(0.005f);  // 6 N/m against 9.27 N/m of drag
    fe::CABLOD(e.M);
    EXPECT_NEAR(e.M.ELLOAD(2, 1), 103.0f * 0.09f - 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(e.M.ELLOAD(3, 1), -1200.0f);
    EXPECT_EQ(e.M.NSLIDE, 1);
    EXPECT_FLOAT_EQ(e.M.FRCLFT(1), 0.0f);
}

TEST(GroundedDrag, WithoutFrictionOrCurrentTheLoadStands) {
    OneElement none(0.0f);
    fe::CABLOD(none.M);
    EXPECT_FLOAT_EQ(none.M.ELLOAD(2, 1), 103.0f * 0.09f);
    OneElement still(1.0f);
    still.M.cuyvel(1) = 0.0f;
    fe::CABLOD(still.M);
    EXPECT_FLOAT_EQ(still.M.ELLOAD(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(still.M.ELLOAD(3, 1), -1200.0f);
}

// A node of the element lying 2 cm off the line's plane is pulled back by
// the seabed's stiffness across it: force -k y on its y freedom, stiffness
// k on its diagonal.  Only the free node (2) has equations here.
TEST(GroundedDrag, ANodeOnTheSeabedIsHeldInTheLinesPlane) {
    OneElement e(1.0f);
    e.M.COORD(2, 2) = 0.02;
    e.M.NEQ = 3;
    e.M.IEQDOF.allocate(6);
    e.M.IEQDOF.fill(0);
    e.M.IEQDOF(4) = 1;
    e.M.IEQDOF(5) = 2;
    e.M.IEQDOF(6) = 3;
    e.M.RESVEC.allocate(6);
    e.M.RESVEC.fill(0.0);
    e.M.BANDK.allocate(18);
    e.M.BANDK.fill(0.0);
    fe::CABLOD(e.M);
    fe::BOTLAT(e.M);
    EXPECT_DOUBLE_EQ(e.M.RESVEC(2), -1.0e6 * 0.02);
    EXPECT_DOUBLE_EQ(e.M.BANDK(2), 1.0e6);
    EXPECT_DOUBLE_EQ(e.M.RESVEC(1), 0.0);
    EXPECT_NEAR(e.M.LATFRC, 2.0e4, 1e-6);
    EXPECT_NEAR(e.M.LATCAP, 35.0 * (1200.0 - 103.0 * 0.09), 0.05);
}

// ------------------------------------------------ the plain line under a turning current

class HeldLine : public testing::TestWithParam<float> {};

// The element table starts within one table step of the catenary table's
// start (the distance between its first two rows), with rows that rise and
// no dummy entries and no word of the line dragged across the seabed.  At
// the element table's first two rows and 20 m beyond its first, the line
// data by distance find the line with the chain lying on the seabed within
// 1 m of the line's plane, at the rows' tensions: the second's to 0.2 %, the
// first's to 1 % (at the slack end, where the tension at the touch-down
// falls to nothing, the table's tension rises by up to 0.5 kN a metre, and
// the first row, found on the force, and the line by distance there differ
// by some hundred newtons of horizontal force).
TEST_P(HeldLine, TableStartsWhereTheCatenarysDoesAndTheChainStaysInPlane) {
    const float from = GetParam();
    const LineDefinition line = plain_line(3, 1.0f, from);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_EQ(t.istat, 0) << t.printed;
    EXPECT_EQ(t.printed.find("Dummy entries"), std::string::npos) << t.printed;
    EXPECT_EQ(t.printed.find("WARNING 14 from LICHA2"), std::string::npos) << t.printed;
    lstest::expect_rows_rise(t);
    const Table c = lstest::tabulate(plain_line(2, 1.0f, from), kRows);
    ASSERT_EQ(c.istat, 0) << c.printed;
    const float step = c.xl[1] - c.xl[0];
    EXPECT_NEAR(t.xl[0], c.xl[0], step) << "element " << t.xl[0] << " m, catenary " << c.xl[0] << " m";
    for (const float X : {t.xl[0], t.xl[1], t.xl[0] + 20.0f}) {
        const Lying d = lying_at(line, X);
        ASSERT_EQ(d.ierr, 0) << X << " m\n" << d.printed;
        EXPECT_TRUE(d.on_line) << X << " m";
        EXPECT_FALSE(d.slides) << X << " m";
        EXPECT_LT(d.across, 1.0f) << X << " m";
        if (X == t.xl[0]) {
            EXPECT_NEAR(d.ttop, t.te[0], 1e-2f * t.te[0]);
        }
        if (X == t.xl[1]) {
            EXPECT_NEAR(d.ttop, t.te[1], 2e-3f * t.te[1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Currents, HeldLine, testing::Values(20.0f, 90.0f, 160.0f),
                         [](const testing::TestParamInfo<float>& i) {
                             return "from_" + std::to_string(static_cast<int>(i.param)) + "_degrees";
                         });

// The README example's line with a 100 kN buoy between two 20 kN clumps
// (data/clumped_buoy_lines.dat: seabed rising 2 degrees, friction 1) 130
// degrees off a current of 0.8 m/s: its element table started at 1273.7 m
// with the current carrying the grounded chain 350 m sideways, 111 m below
// the catenary table's start (1385.1 m).  Now it starts within one
// catenary table step of it, and at its first row the line data (the
// table in the store, as a whole run has it) find the line at the row's
// tension (0.5 %) with the chain lying on the seabed within 1 m of the
// line's plane.
TEST(HeldClumpedLine, TableStartsWhereTheCatenarysDoes) {
    ASSERT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/data/clumped_buoy_lines.dat"), "");
    LineDefinition line = line_definition(1);
    line.current = lstest::current_off(0.8f, 130.0f);
    ASSERT_EQ(line.linpty, 3);
    const Table t = lstest::tabulate(line, line.npocha);
    ASSERT_EQ(t.istat, 0) << t.printed;
    lstest::expect_rows_rise(t);
    LineDefinition catenary = line;
    catenary.linpty = 2;
    const Table c = lstest::tabulate(catenary, line.npocha);
    ASSERT_EQ(c.istat, 0) << c.printed;
    EXPECT_NEAR(t.xl[0], c.xl[0], c.xl[1] - c.xl[0]) << "element " << t.xl[0] << " m, catenary " << c.xl[0] << " m";
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    const LineCurrent current = line.current;
    line = line_definition(1);
    line.current = current;
    const float slope = std::tan(line.anbot);
    const lstest::ByDistance d = lstest::by_distance(line, t.xl[0]);
    ASSERT_EQ(d.ierr, 0) << d.printed;
    EXPECT_NEAR(d.ttop, t.te[0], 5e-3f * t.te[0]);
    const int nn = static_cast<int>(d.nx.size());
    const plat::Array2<float>& xn = d.nodes;
    int lying = 0;
    for (int i = 1; i <= nn; ++i) {
        // On the seabed rising from the anchor: at or below it.
        if (xn(3, i) < line.x3ganc - slope * (xn(1, 1) - xn(1, i))) continue;
        ++lying;
        EXPECT_LT(std::fabs(xn(2, i)), 1.0f) << "node " << i;
    }
    EXPECT_GT(lying, 5);
}

// Without friction nothing holds the chain lying on the seabed: at the
// catenary table's first row the current lays it more than 100 m across
// the seabed, and nothing is said of it (the line's own physics: no
// friction to hold it).  With friction 0.005 the seabed holds 6 N/m of the
// chain's 1.2 kN/m, less than the drag across it: the current drags the
// chain across the seabed (more than 50 m at the catenary table's first
// row), and the table and the line data say so.
struct Unheld {
    float fric;
    float across;   // at least this far across the seabed, m
    bool said;      // the table and the line data say the current drags it
};

std::ostream& operator<<(std::ostream& os, const Unheld& u) { return os << "friction " << u.fric; }

class UnheldLine : public ::testing::TestWithParam<Unheld> {};

TEST_P(UnheldLine, TheCurrentCarriesTheChainAsFarAsItsFrictionLets) {
    const Unheld& u = GetParam();
    const LineDefinition line = plain_line(3, u.fric, 20.0f);
    const Table c = lstest::tabulate(plain_line(2, u.fric, 20.0f), kRows);
    ASSERT_EQ(c.istat, 0) << c.printed;
    const Lying d = lying_at(line, c.xl[0]);
    ASSERT_EQ(d.ierr, 0) << d.printed;
    EXPECT_GT(d.across, u.across);
    EXPECT_EQ(d.slides, u.said);
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    EXPECT_EQ(t.printed.find("WARNING 14 from LICHA2") != std::string::npos, u.said) << t.printed;
    EXPECT_EQ(t.printed.find("the current drags the line lying on the seabed across it") != std::string::npos, u.said)
        << t.printed;
}

INSTANTIATE_TEST_SUITE_P(Friction, UnheldLine, ::testing::Values(Unheld{0.0f, 100.0f, false}, Unheld{0.005f, 50.0f, true}));

// Far below the table (1000 m, where 1450 m of chain and wire would have to
// lie on the seabed within 1000 m) the model has the line held by friction
// heaped up on its seabed, its elements there sagging between their nodes
// (the grounded stretch spanning less than its length): no configuration
// of the line, which the line data say (COLIDA) and a table never takes;
// without friction the current carries the chain across the seabed there
// instead, a configuration of the line.
TEST(HeldLineBelowItsTable, AHeapedUpLineIsNoneOfItsConfigurations) {
    const Lying d = lying_at(plain_line(3, 1.0f, 20.0f), 1000.0f);
    ASSERT_EQ(d.ierr, 0) << d.printed;
    EXPECT_TRUE(d.heaped);
    EXPECT_FALSE(d.on_line);
    const Lying unheld = lying_at(plain_line(3, 0.0f, 20.0f), 1000.0f);
    ASSERT_EQ(unheld.ierr, 0) << unheld.printed;
    EXPECT_FALSE(unheld.heaped);
    EXPECT_TRUE(unheld.on_line);
}

}  // namespace

}  // namespace fe_grounded_current_test
