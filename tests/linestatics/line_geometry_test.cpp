// Geometries a characteristic cannot be built for, and tables that cannot be
// interpolated: the mooring-system initialisation refuses them with the
// line's name and the reason, stores nothing and ends a batch run; the
// neighbouring geometries that a line does have are computed, and checked
// against the closed-form elastic catenary.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "dialogue/vornpar.hpp"
#include "fixture.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "dialogue/ask.hpp"
#include "platform/fio.hpp"

using namespace linestatics;
using model::MOORSYS;
using lstest::captured;
using lstest::Seg;

namespace {

// A 900 m chain (0.7 kN/m in water) for line 1, its anchor 830 m from the
// fairlead (given by its position), computed by the method LINPTY.
void chain_line(int linpty, int ibotco, int nvl, float fairlead, float anchor) {
    lstest::clear_model();
    Seg s;
    s.length = 900.0f;
    s.uwiw = 700.0f;
    s.dia = 0.095f;
    s.ea = 3.9e8f;
    s.nel = 20;
    lstest::define_characteristic(1, 1, {s}, ibotco, 1.0f, 0.0f, linpty, 30, nvl, fairlead, anchor, 4.0e6f);
    lstest::define_line(1, 1, 0.0f, 3);
    MOORSYS.x1ganc(1) = 830.0f;
}

struct Initialised {
    int istat = 0;
    std::string printed;
};

Initialised initialise(float draught, int batch) {
    const std::array<float, 6> pos{0.0f, 0.0f, draught, 0.0f, 0.0f, 0.0f};
    Initialised r;
    dialogue::VORNSET(dialogue::vp::IBATCH, batch);
    testing::internal::CaptureStdout();
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    INIMOOR(r.istat, pos, 0, user);
    r.printed = captured();
    dialogue::VORNSET(dialogue::vp::IBATCH, 0);
    return r;
}

struct Geometry {
    const char* name;
    int linpty, ibotco, nvl;
    float fairlead, anchor, draught;  // depths of the characteristic and the vessel's vertical position, m
    const char* refusal;              // the message naming the line and the two depths; nullptr: a line
};

class LineGeometry : public ::testing::TestWithParam<Geometry> {};

// A line that may rest on the bottom has its anchor on the seabed: its
// fairlead must lie above the anchor's depth, at every level of its table
// and with the vessel where it is.  Refused, nothing is stored for the line,
// its initial state is not made, and a batch run ends.  Without bottom
// contact the same depths make an ordinary catenary, whose table points are
// checked against the closed form.
TEST_P(LineGeometry, RefusedOrComputed) {
    const Geometry& g = GetParam();
    chain_line(g.linpty, g.ibotco, g.nvl, g.fairlead, g.anchor);
    const Initialised r = initialise(g.draught, 1);
    if (g.refusal != nullptr) {
        EXPECT_EQ(r.istat, -1);
        EXPECT_NE(r.printed.find(g.refusal), std::string::npos) << r.printed;
        EXPECT_NE(r.printed.find("The fairlead must lie above the seabed, at the anchor's depth"), std::string::npos);
        EXPECT_NE(r.printed.find("Calculation of line characteristic failed"), std::string::npos);
        EXPECT_EQ(MOORSYS.lcflag(1), 0);
        EXPECT_EQ(MOORSYS.iniflg(1), 1);
        EXPECT_EQ(MOORSYS.xllc(2, 1, 1), 0.0f);  // nothing stored
        return;
    }
    ASSERT_EQ(r.istat, 0) << r.printed;
    ASSERT_EQ(check_characteristic(1), 0);
    const double height = g.anchor - g.fairlead - g.draught;  // of the fairlead above the anchor
    for (int i = 1; i <= 30; ++i) {
        const lstest::CatResult c =
            lstest::catenary_xz(MOORSYS.txlc(i, 1, 1), MOORSYS.tzlc(i, 1, 1), 900.0, 700.0, 3.9e8, 0.0, false);
        EXPECT_NEAR(c.Z, height, 0.05) << "point " << i;
        EXPECT_NEAR(c.X, MOORSYS.xllc(i, 1, 1), 0.05) << "point " << i;
    }
    // The line at its anchor, 830 m off: the tension of the closed form at
    // that span and height, up to the interpolation in the table.
    double H = 4.0e5, V = 3.0e5;
    ASSERT_TRUE(lstest::newton2(
        [&](double h, double v) {
            const auto c = lstest::catenary_xz(h, v, 900.0, 700.0, 3.9e8, 0.0, false);
            return std::array<double, 2>{c.X - 830.0, c.Z - height};
        },
        H, V));
    EXPECT_NEAR(MOORSYS.tens(1), std::hypot(H, V), 3e-3 * std::hypot(H, V));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineGeometry,
    ::testing::Values(
        Geometry{"FairleadBelowTheSeabed", 2, 1, 1, 70.0f, 50.0f, 0.0f,
                 "Line  1 with bottom contact: fairlead depth    70.00 m, anchor depth    50.00 m"},
        Geometry{"FairleadAtTheAnchorDepth", 2, 1, 1, 70.0f, 70.0f, 0.0f,
                 "Line  1 with bottom contact: fairlead depth    70.00 m, anchor depth    70.00 m"},
        // The vessel's vertical position takes the fairlead below the seabed.
        Geometry{"VesselTakesTheFairleadBelow", 2, 1, 1, 60.0f, 70.0f, 15.0f,
                 "Line  1 with bottom contact: fairlead depth    75.00 m, anchor depth    70.00 m"},
        // Level 1 lies 1 m above the seabed, level 2 (2 m deeper) below it.
        Geometry{"SecondLevelBelowTheSeabed", 2, 1, 2, 69.0f, 70.0f, 0.0f,
                 "Line  1 with bottom contact: fairlead depth    71.00 m, anchor depth    70.00 m"},
        Geometry{"FiniteElementFairleadBelowTheSeabed", 3, 1, 1, 70.0f, 50.0f, 0.0f,
                 "Line  1 with bottom contact: fairlead depth    70.00 m, anchor depth    50.00 m"},
        Geometry{"NoContactFairleadBelowTheAnchor", 2, 0, 1, 70.0f, 50.0f, 0.0f, nullptr},
        Geometry{"NoContactAnchorAtTheFairleadDepth", 2, 0, 1, 70.0f, 70.0f, 0.0f, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Interactively the refused line is reported, the user asked to go on, and
// the initialisation ends with a failure after trying the line in both passes.
TEST(LineGeometryInteractive, RefusedLineIsReportedInBothPasses) {
    chain_line(2, 1, 1, 70.0f, 50.0f);
    const Initialised r = initialise(0.0f, 0);
    EXPECT_EQ(r.istat, -1);
    int n = 0;
    for (std::size_t p = r.printed.find("fairlead depth    70.00 m"); p != std::string::npos;
         p = r.printed.find("fairlead depth    70.00 m", p + 1))
        ++n;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(MOORSYS.lcflag(1), 0);
}

// ------------------------------------------------------------ tables

// A table of one level whose distances are X and tensions T (5 points).
void table(const std::array<float, 5>& x, const std::array<float, 5>& t, plat::Array2<float>& xl,
           plat::Array2<float>& te) {
    for (int i = 1; i <= 5; ++i) {
        xl(i, 1) = x[static_cast<std::size_t>(i - 1)];
        te(i, 1) = t[static_cast<std::size_t>(i - 1)];
    }
}

struct Folded {
    const char* name;
    std::array<float, 5> x, t;
    const char* message;  // nullptr: stored
};

// A table enters the store only when its distances and its tensions both
// ascend strictly over the whole level, wherever the fold lies (also at its
// slack end, below which a distance would take the first point).
TEST(StoredTable, DistancesAndTensionsMustAscend) {
    const Folded cases[] = {
        {"Ascending", {10, 20, 30, 40, 50}, {1, 2, 3, 4, 5}, nullptr},
        {"FoldedAtTheSlackEnd", {30, 20, 35, 40, 50}, {1, 2, 3, 4, 5},
         "Line  1: distances of its characteristic (level 1) do not ascend at point  2"},
        {"EqualDistances", {10, 20, 20, 40, 50}, {1, 2, 3, 4, 5},
         "Line  1: distances of its characteristic (level 1) do not ascend at point  3"},
        {"FoldedAtTheTautEnd", {10, 20, 30, 40, 39}, {1, 2, 3, 4, 5},
         "Line  1: distances of its characteristic (level 1) do not ascend at point  5"},
        {"TensionsFalling", {10, 20, 30, 40, 50}, {1, 2, 3, 2.5f, 5},
         "Line  1: tensions of its characteristic (level 1) do not ascend at point  4"},
    };
    for (const Folded& c : cases) {
        SCOPED_TRACE(c.name);
        lstest::clear_model();
        lstest::define_characteristic(1, 1, {Seg{}}, 0, 0, 0, 2, 5, 1);
        lstest::define_line(1, 1);
        plat::Array2<float> xl(5, 1), te(5, 1);
        table(c.x, c.t, xl, te);
        testing::internal::CaptureStdout();
        const int st = set_characteristic(1, nullptr, xl, &te, nullptr, nullptr, nullptr, nullptr, nullptr);
        const std::string out = captured();
        if (c.message == nullptr) {
            EXPECT_EQ(st, 0) << out;
            EXPECT_EQ(MOORSYS.xllc(5, 1, 1), c.x[4]);
            EXPECT_EQ(check_characteristic(1), 0);
            continue;
        }
        EXPECT_EQ(st, -1);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(MOORSYS.xllc(1, 1, 1), 0.0f);  // nothing stored
        // The same table in the slot is refused by the check.
        for (int i = 1; i <= 5; ++i) {
            MOORSYS.xllc(i, 1, 1) = xl(i, 1);
            MOORSYS.tenslc(i, 1, 1) = te(i, 1);
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(check_characteristic(1), -1);
        EXPECT_NE(captured().find(c.message), std::string::npos);
    }
}

// A table given in the system file is checked before a line uses it: a
// folded one ends a batch run's initialisation and the line gets no state.
TEST(StoredTable, GivenTableThatDoesNotAscendIsNotUsed) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {Seg{}}, 0, 0, 0, 1, 5, 1, 0.0f, 100.0f);
    lstest::define_line(1, 1, 0.0f, 2);
    const std::array<float, 5> x{30, 20, 35, 40, 50}, t{1000, 2000, 3000, 4000, 5000};
    for (int i = 1; i <= 5; ++i) {
        MOORSYS.xllc(i, 1, 1) = x[static_cast<std::size_t>(i - 1)];
        MOORSYS.tenslc(i, 1, 1) = t[static_cast<std::size_t>(i - 1)];
    }
    MOORSYS.zllc(1, 1) = 100.0f;
    MOORSYS.lcflag(1) = 1;
    MOORSYS.icompu(1) = 0;
    MOORSYS.xhor(1) = 10.0f;
    const Initialised r = initialise(0.0f, 1);
    EXPECT_EQ(r.istat, -1);
    EXPECT_NE(r.printed.find("Line  1: distances of its characteristic (level 1) do not ascend at point  2"),
              std::string::npos)
        << r.printed;
    EXPECT_NE(r.printed.find("Given line characteristic cannot be used"), std::string::npos) << r.printed;
    EXPECT_EQ(MOORSYS.iniflg(1), 1);
    EXPECT_EQ(MOORSYS.tens(1), 1.0e6f);  // the state is not made from the table
}

// Below a folded table the interpolation fails, as inside or beyond it,
// instead of taking the first point.
TEST(StoredTable, InterpolationBelowAFoldedTableFails) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {Seg{}}, 0, 0, 0, 2, 5, 1);
    lstest::define_line(1, 1);
    const std::array<float, 5> x{30, 20, 35, 40, 50}, t{1, 2, 3, 4, 5};
    for (int i = 1; i <= 5; ++i) {
        MOORSYS.xllc(i, 1, 1) = x[static_cast<std::size_t>(i - 1)];
        MOORSYS.tenslc(i, 1, 1) = t[static_cast<std::size_t>(i - 1)];
    }
    for (const float xl : {10.0f, 29.0f}) {  // below the first point
        SCOPED_TRACE(xl);
        float tens = -7.0f;
        frame::ERRCLR();
        testing::internal::CaptureStdout();
        GET_LINESTATIC_FROM_DISTANCE(1, xl, 100.0f, &tens, nullptr, nullptr, nullptr);
        const std::string out = captured();
        EXPECT_TRUE(frame::ERRGET());
        EXPECT_EQ(tens, -7.0f);
        EXPECT_NE(out.find("Abscissae of line characteristic not ascending"), std::string::npos) << out;
    }
}

}  // namespace
