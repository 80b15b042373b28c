// The first rows of element-method tables of lifted lines: where a table
// starts, that its rows and the distances between its first two are found
// by distance, and the warning of a table whose buoy lies above the water
// surface.  Every figure is held against the independent elastic catenary
// with seabed of indep_catenary.hpp (and the catenary method's line data at
// the same distance).
//
// The lines (the segments of the system file's records: chain 100 mm,
// E 5.41e7 kN/m2 with factor 2, 1.7 kN/m; wire 90 mm, E 1.2e8 kN/m2,
// 0.35 kN/m; fairlead 20 m deep):
// - the 1000 kN buoy line: chain 800 m (80 elements), the 1000 kN buoy at
//   its upper end, wire 1200 m (40) + 1200 m (40), chain 100 m (10), 2000 m
//   of water, 20 rows up to 9000 kN.  Its least horizontal force estimated
//   from the hanging weight is 10.3 kN, where the table started at 590.71 m
//   (-5 degrees), 593.59 m (-2, friction 0.3) and 602.13 m (+2, friction
//   1); the buoy holds the line down to about 320, 340 and 365 m;
// - two 30 kN clumps: chain 250 m (25), a clump, wire 200 m (20), a clump,
//   wire 200 m (20), chain 30 m (3), 150 m of water, +5 degrees, friction
//   0.3; its table starts at 609.29 m, where by distance 609.29, 609.30,
//   609.35 and 609.50 m were refused;
// - a plain chain/wire/chain, 500/1200/100 m (50/40/10), 600 m of water,
//   +5 degrees without friction: nothing lifts it, its table starts where
//   the anchor just holds its grounded chain on the slope;
// - a 600 kN buoy on polyester (160 mm, E 5e6 kN/m2, 0.04 kN/m): chain
//   300 m (30), polyester 1800 m (60), the buoy, polyester 200 m (10),
//   chain 50 m (5), 1500 m of water, +2 degrees, friction 1: at the slack
//   end the buoy floats far above the water surface, which the model does
//   not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "tests/support/scripted_port.hpp"

namespace fe_first_rows_test {

using namespace linestatics;
using lstest::Seg;
using lstest::Table;

namespace {

constexpr float kFairlead = 20.0f;

using lstest::segment;
Seg chain(float length, int nel, int ibuoy = 0) {
    return segment(length, nel, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, 2.0f, 0.5f, ibuoy);
}
Seg wire(float length, int nel, int ibuoy = 0) {
    return segment(length, nel, 0.09f, 1.2e8f, 1.0f, 0.35f, 0.8f, 1.2f, 0.0f, ibuoy);
}
Seg polyester(float length, int nel, int ibuoy = 0) {
    return segment(length, nel, 0.16f, 5.0e6f, 1.0f, 0.04f, 0.25f, 1.2f, 0.0f, ibuoy);
}

struct Line {
    const char* name;
    std::vector<Seg> segs;
    float lift = 0.0f;  // buoy 1's net upward force, N (negative: a clump)
    float deg = 0.0f, mu = 0.0f, anchor = 300.0f, tmax = 3.0e6f;
    int method = 3;
    // The elements find a touch-down to a node: where the line lands in a
    // segment of short elements, the fairlead tension at a distance is good
    // to half the weight of one of them (N; 0 where it is held to 0.5 %).
    float element_weight = 0.0f;
};
void PrintTo(const Line& l, std::ostream* os) { *os << l.name; }

Line buoy1000(const char* name, float deg, float mu) {
    return {name,   {chain(800, 80), wire(1200, 40, 1), wire(1200, 40), chain(100, 10)}, 1.0e6f, deg, mu, 2000.0f,
            9.0e6f};
}
Line two_clumps() {
    return {"two_clumps",
            {chain(250, 25), wire(200, 20, 1), wire(200, 20, 1), chain(30, 3)},
            -30.0e3f,
            5.0f,
            0.3f,
            150.0f,
            3.0e6f,
            3,
            0.5f * 350.0f * 10.0f};
}
Line plain() { return {"plain_plus5", {chain(500, 50), wire(1200, 40), chain(100, 10)}, 0.0f, 5.0f, 0.0f, 600.0f}; }
Line buoy600(int method) {
    return {method == 3 ? "buoy600_element" : "buoy600_catenary",
            {chain(300, 30), polyester(1800, 60), polyester(200, 10, 1), chain(50, 5)},
            600.0e3f,
            2.0f,
            1.0f,
            1500.0f,
            6.0e6f,
            method};
}

LineDefinition define(const Line& l) {
    lstest::clear_model();
    LICON2_reset();
    lstest::define_characteristic(1, 1, l.segs, 1, l.mu, l.deg * std::numbers::pi_v<float> / 180.0f, l.method, 20, 1,
                                  kFairlead, l.anchor, l.tmax);
    if (l.lift != 0.0f) lstest::define_buoy(1, {0.0f}, {l.lift});
    lstest::define_line(1, 1);
    return line_definition(1);
}

// The line's height from the anchor up to the fairlead, and its seabed.
double height(const Line& l) { return l.anchor - kFairlead; }
indep::Seabed seabed(const Line& l) {
    return {l.deg * std::numbers::pi / 180.0, static_cast<double>(l.mu), static_cast<double>(l.anchor)};
}

// The element table of LINE with the range asked (IFLAG 1): the least force
// answered ANSWER kN, or the proposal kept where ANSWER is negative.  The
// proposal in PROPOSED (kN).
Table asked(const LineDefinition& line, float answer, float& proposed) {
    Table t;
    for (auto* v : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta, &t.aux}) v->assign(20, 0.0f);
    testsupport::ScriptedPort user;
    if (answer >= 0.0f) user.answers.push_back(answer);
    LICON2_reset();
    testing::internal::CaptureStdout();
    LICHA2(line, line.x3ganc - line.tpx3, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 1, user, t.istat);
    t.printed = lstest::captured();
    proposed = user.questions.empty() ? NAN : user.questions.front().value;
    return t;
}

// The least span at which the reference has a configuration, between LO
// (none) and HI (one), to a centimetre.
double least_span(const std::vector<indep::Piece>& p, const indep::Seabed& bed, double h, double lo, double hi) {
    indep::Shape s;
    if (indep::solve_at_span(p, bed, lo, h, s)) return lo;
    while (hi - lo > 0.01) {
        const double mid = 0.5 * (lo + hi);
        (indep::solve_at_span(p, bed, mid, h, s) ? hi : lo) = mid;
    }
    return hi;
}

// ------------------------------------------------------------ where the table starts

class ElementTableStart : public ::testing::TestWithParam<Line> {};

// The table of a lifted line starts at its own first configuration below
// the estimated least force THMIN, down to the force at which the elements
// on the seabed still keep their lengths; a line that nothing lifts keeps
// the start it had.  The proposal of "Min. Horizontal Tension (kN)" is
// THMIN, and a least force the user answers is the table's first row.
//
// The 1000 kN buoy line's first row (H 1.10 kN; before: 10.34 kN):
//   -5 deg:        355.09 m, 837.88 kN (590.71 m, 839.35 kN); the reference
//                  at 355.09 m 838.41 kN, its least span 319.5 m; the
//                  catenary method at 355.09 m 838.41 kN
//   -2 deg, 0.3:   360.47 m, 835.52 kN (593.59 m, 836.92 kN); reference
//                  832.53 kN, least span about 339 m
//   +2 deg, 1:     395.60 m, 826.52 kN (602.13 m, 832.06 kN); reference
//                  824.43 kN, least span about 365 m
// The second rows (H 20.3 kN, 773-779 m) agree with the reference to
// 0.02 %; at the slack end the elements (30 m of wire) find the dip of the
// wire on the seabed to an element, and the tension to 0.4 %.
TEST_P(ElementTableStart, IsTheLinesFirstConfiguration) {
    const Line& c = GetParam();
    const LineDefinition line = define(c);
    const bool lifted = c.lift > 0.0f;
    float proposal = 0.0f, given = 0.0f;
    const Table t = asked(line, -1.0f, proposal);
    ASSERT_EQ(t.istat, 0) << t.printed;
    EXPECT_EQ(t.printed.find("WARNING"), std::string::npos) << t.printed;
    for (std::size_t i = 1; i < t.xl.size(); ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "row " << i + 1;
    }
    // The answer given is the first row: the table the estimate made.
    const Table old = asked(line, proposal, given);
    ASSERT_EQ(old.istat, 0) << old.printed;
    EXPECT_FLOAT_EQ(given, proposal);
    if (lifted) {
        EXPECT_NEAR(old.tx[0], proposal * 1000.0f, 1e-3f * proposal * 1000.0f);
        EXPECT_LT(t.tx[0], 0.5f * old.tx[0]);
        EXPECT_LT(t.xl[0], old.xl[0] - 0.25f * (old.xl[1] - old.xl[0]));
    } else {
        EXPECT_EQ(t.xl, old.xl);
        EXPECT_EQ(t.te, old.te);
    }

    const std::vector<indep::Piece> p = lstest::indep_pieces(line);
    const indep::Seabed bed = seabed(c);
    const double h = height(c);
    // Rows 1 and 2 are configurations of the line: the reference at their
    // spans has their fairlead tensions (0.5 %), and at their horizontal
    // forces their spans (3 %: the elements' slack end).
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1 << ": " << t.xl[i] << " m, " << t.te[i] / 1000.0f
                                        << " kN, H " << t.tx[i] / 1000.0f << " kN");
        indep::Shape at_span, at_force;
        ASSERT_TRUE(indep::solve_at_span(p, bed, t.xl[i], h, at_span));
        EXPECT_NEAR(t.te[i], at_span.tension(), 0.005 * at_span.tension());
        ASSERT_TRUE(indep::solve_at_force(p, bed, t.tx[i], h, at_force));
        EXPECT_NEAR(t.xl[i], at_force.x, 0.03 * at_force.x);
    }
    if (lifted) {
        // Within a seventh of the first step of the reference's first
        // configuration (the estimate's table began more than half a step
        // above it), and at no span where the reference has none by more
        // than the element resolution (3 %).
        const double least = least_span(p, bed, h, 0.5 * t.xl[0], t.xl[1]);
        SCOPED_TRACE(testing::Message() << "the reference's least span " << least << " m, the estimate's table from "
                                        << old.xl[0] << " m");
        EXPECT_LE(t.xl[0] - least, (t.xl[1] - t.xl[0]) / 7.0);
        EXPECT_GE(t.xl[0], 0.97 * least);
        EXPECT_GT(old.xl[0] - least, 0.5 * (old.xl[1] - old.xl[0]));
        // The catenary method's line data at the first row's distance.
        LineDefinition cat = line;
        cat.linpty = 2;
        const lstest::ByDistance d = lstest::by_distance(cat, t.xl[0], 0, kFairlead);
        ASSERT_EQ(d.ierr, 0);
        EXPECT_NEAR(t.te[0], d.ttop, 0.005f * d.ttop);
    } else {
        // The first configuration of a line that slides down its slope
        // below some force: where the anchor no longer takes any tension.
        const auto holds = [&](double hh) {
            indep::Shape s;
            return indep::solve_at_force(p, bed, hh, h, s) && s.tanchor > 0.0;
        };
        double lo = 0.0, hi = t.tx[1];
        while (hi - lo > 1e-4 * hi) {
            const double mid = 0.5 * (lo + hi);
            (holds(mid) ? hi : lo) = mid;
        }
        EXPECT_LE(std::fabs(t.tx[0] - hi), t.tx[1] - t.tx[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ElementTableStart,
                         ::testing::Values(buoy1000("buoy1000_minus5", -5.0f, 0.0f),
                                           buoy1000("buoy1000_minus2_friction03", -2.0f, 0.3f),
                                           buoy1000("buoy1000_plus2_friction1", 2.0f, 1.0f), plain()),
                         [](const ::testing::TestParamInfo<Line>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------ the first rows by distance

class ElementFirstRowsByDistance : public ::testing::TestWithParam<Line> {};

// Every row of the table, and distances between its first two rows (a
// centimetre past the first as printed, and the interval's quarters), asked
// from the straight start as the line data ask them: each is found at the
// distance asked (to half a printed centimetre), a row with its tension
// (0.2 %), a distance between the first rows with a tension between theirs,
// and each with the reference's tension at that distance (0.5 %, or half a
// wire element's weight where the clumped line lands in its wire; on a
// slope a span is known to the depth at which the line's end meets the
// anchor's, a centimetre, over the slope's tangent, which at a taut row is
// kilonewtons).  The straight start alone refused the first row of the
// 1000 kN buoy line ("for horizontal force 0.0 kN") and 609.29 to 609.50 m
// of the clumped line.
TEST_P(ElementFirstRowsByDistance, AreFoundAtTheAskedDistance) {
    const Line& c = GetParam();
    LineDefinition line = define(c);
    const Table t = lstest::tabulate(line, 20);
    ASSERT_EQ(t.istat, 0) << t.printed;
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    line = line_definition(1);
    const std::vector<indep::Piece> p = lstest::indep_pieces(line);
    const indep::Seabed bed = seabed(c);
    const double slope = std::tan(std::fabs(bed.slope));
    const auto check = [&](float X, float lo, float hi) {
        SCOPED_TRACE(testing::Message() << X << " m");
        // As COMPUTATION OF LINE DATA asks for it, from the straight start.
        const lstest::ByDistance d = lstest::by_distance(line, X);
        ASSERT_EQ(d.ierr, 0) << d.printed;
        EXPECT_NEAR(d.x, X, 0.005f);
        EXPECT_GE(d.in_plane(), lo * (1.0f - 2e-3f));
        EXPECT_LE(d.in_plane(), hi * (1.0f + 2e-3f));
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(p, bed, X, height(c), s));
        std::size_t i = 1;
        while (i + 1 < t.xl.size() && t.xl[i] < X) ++i;
        const double dtdx = (t.te[i] - t.te[i - 1]) / (t.xl[i] - t.xl[i - 1]);
        const double span = slope > 0.0 ? 0.01 / slope * dtdx : 0.0;
        EXPECT_NEAR(d.in_plane(), s.tension(), std::max({0.005 * s.tension(), double{c.element_weight}, span}));
    };
    for (std::size_t i = 0; i < t.xl.size(); ++i) {
        const float ti = std::hypot(t.tx[i], t.tz[i]);
        check(t.xl[i], ti, ti);
    }
    const float t1 = std::hypot(t.tx[0], t.tz[0]), t2 = std::hypot(t.tx[1], t.tz[1]);
    const float printed = std::round(t.xl[0] * 100.0f) / 100.0f;
    for (const float X : {printed + 0.01f, t.xl[0] + 0.25f * (t.xl[1] - t.xl[0]), t.xl[0] + 0.5f * (t.xl[1] - t.xl[0]),
                          t.xl[0] + 0.75f * (t.xl[1] - t.xl[0])})
        check(X, t1, t2);
}

INSTANTIATE_TEST_SUITE_P(Lines, ElementFirstRowsByDistance,
                         ::testing::Values(buoy1000("buoy1000_minus5", -5.0f, 0.0f), two_clumps()),
                         [](const ::testing::TestParamInfo<Line>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------ a buoy above the water

// The highest point above the water surface of a configuration whose nodes
// lie at the depths DEPTHS (m; negative: all of it below).
float highest(const std::vector<float>& depths) {
    float most = -1e30f;
    for (const float z : depths) most = std::max(most, -z);
    return most;
}

// The rows the warning names: its count, first and last row, and height.
struct Named {
    bool found = false;
    int count = 0, first = 0, last = 0;
    float height = 0.0f;
};
Named named(const std::string& listing, const char* routine) {
    Named n;
    const std::regex head(std::string("WARNING 12 from ") + routine +
                          R"( \*+\n Line  1, level 1: a buoy or part of the line lies above the water surface\n)"
                          R"( in +(\d+) rows, from row +(\d+) \( *[0-9.]+ m\) to row +(\d+) \( *[0-9.]+ m\), up to\n)"
                          R"( +([0-9.]+) m above it)");
    std::smatch m;
    if (!std::regex_search(listing, m, head)) return n;
    n.found = true;
    n.count = std::stoi(m[1]);
    n.first = std::stoi(m[2]);
    n.last = std::stoi(m[3]);
    n.height = std::stof(m[4]);
    return n;
}

class AboveTheSurface : public ::testing::TestWithParam<int> {};

// The 600 kN buoy on polyester, by either method: both put the buoy far
// above the water surface in the first rows of the table (about 180 m, a
// model without a surface), and the listing says so once, naming the line,
// its level, the rows and the height; every line of the warning fits the
// listing's 80 columns.  The rows named are those whose configuration
// (solved again at the row's distance, from the straight start) lies above
// the surface, the row after the last does not, and the highest point is
// the one named.
TEST_P(AboveTheSurface, TheWarningNamesTheRows) {
    const Line c = buoy600(GetParam());
    const char* routine = c.method == 3 ? "LICHA2" : "LICHA1";
    LineDefinition line = define(c);
    const Table t = lstest::tabulate(line, 20);
    ASSERT_GE(t.istat, 0) << t.printed;
    const Named n = named(t.printed, routine);
    ASSERT_TRUE(n.found) << t.printed;
    const std::string warning = std::string("WARNING 12 from ") + routine;
    EXPECT_EQ(t.printed.find(warning), t.printed.rfind(warning));
    EXPECT_EQ(n.first, 1);
    EXPECT_EQ(n.count, n.last - n.first + 1);
    EXPECT_GT(n.height, 100.0f);
    std::istringstream lines(t.printed);
    for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 80u) << l;
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    line = line_definition(1);
    float most = -1e30f;
    for (int row = n.first; row <= n.last + 1; ++row) {
        const auto u = static_cast<std::size_t>(row - 1);
        // By the line's own method, its fairlead at the line's depth.
        const lstest::ByDistance d = lstest::by_distance(line, t.xl[u]);
        ASSERT_EQ(d.ierr, 0) << d.printed;
        const float top = highest(d.nz);
        if (row <= n.last) {
            EXPECT_GT(top, 0.0f) << "row " << row;
            most = std::max(most, top);
        } else {
            EXPECT_LE(top, 0.0f) << "row " << row;
        }
    }
    EXPECT_NEAR(most, n.height, 0.01f * n.height);
}

INSTANTIATE_TEST_SUITE_P(Methods, AboveTheSurface, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 3 ? "element" : "catenary");
                         });

// A line whose buoy stays deep in the water, by either method: no warning.
TEST(AboveTheSurface, NoWarningWhereTheLineStaysInTheWater) {
    for (const int method : {2, 3}) {
        Line c = buoy1000("buoy1000", -5.0f, 0.0f);
        c.method = method;
        const Table t = lstest::tabulate(define(c), 20);
        ASSERT_GE(t.istat, 0) << t.printed;
        EXPECT_EQ(t.printed.find("WARNING 12"), std::string::npos) << t.printed;
    }
}

}  // namespace

}  // namespace fe_first_rows_test
