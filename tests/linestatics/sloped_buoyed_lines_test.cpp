// Buoyed chain-wire-chain lines on sloped seabeds, by both methods: each
// characteristic is built and rises, the catenary's line data never lie
// below the seabed, and every row is the equilibrium of an independent
// elastic catenary that may rest on the seabed anywhere along it
// (indep_catenary.hpp) at the same span.  A current across the line changes
// nothing in the line's plane.
//
// The lines come from a system file written from docs/system-file.md
// (data/sloped_buoyed_lines.dat), read by the system-file reader: 150 m of
// 84 mm chain at the anchor, 900 m of 88 mm wire, 100 m of chain at the
// fairlead, the fairlead 20 m and the anchor 300 m deep, a buoy (a force
// table of one row) at the chain-wire joint or in the middle of the wire.
// Each case sets the bottom angle, the friction and the method in the file.
//
// To see a case's table beside the reference's rows (and the reference's
// configuration at each, and the catenary's profile at row 2):
//   DORVAK_SLOPED_PRINT=<part of the case name, or 1 for all>
//   ./linestatics_tests --gtest_filter='*SlopedBuoyed*'
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "line_tables.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "model/moorsys.hpp"
#include "tests/support/test_support.hpp"

namespace sloped_buoyed_lines_test {

using namespace linestatics;
using lstest::indep_pieces;
using lstest::Table;
using model::MOORSYS;

namespace {

constexpr int kRows = 10;              // npocha of the file
constexpr double kHeight = 280.0;      // fairlead above the anchor, m
constexpr double kAnchorDepth = 300.0;
constexpr double kDeg = std::numbers::pi / 180.0;

enum class Method { catenary = 2, element = 3 };
const char* method_name(Method m) { return m == Method::catenary ? "catenary" : "element"; }

// ------------------------------------------------------------ the system file

// TEXT with every record that follows a comment beginning with COMMENT
// replaced by RECORD.
std::string with_record(const std::string& text, const std::string& comment, const std::string& record) {
    std::istringstream in(text);
    std::string out, line;
    bool next = false;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(' ');
        const bool is_comment = first != std::string::npos && line[first] == '\'';
        if (next && !is_comment) {
            line = " " + record;
            next = false;
        }
        if (is_comment && line.compare(first + 1, comment.size(), comment) == 0) next = true;
        out += line + "\n";
    }
    return out;
}

// Reads the system file with the bottom angle DEG, the friction MU and the
// method of every characteristic set: the model's store holds its lines.
// Returns the reader's listing when it failed, else "".
std::string read_system(double deg, double mu, Method method) {
    lstest::clear_model();
    LICON2_reset();
    std::string text = testsupport::read_file(std::string(TEST_SOURCE_DIR) + "/data/sloped_buoyed_lines.dat");
    char rec[120];
    std::snprintf(rec, sizeof rec, "%.2f  20.00  300.00  1500.00  %.2f", deg, mu);
    text = with_record(text, "anbot", rec);
    std::snprintf(rec, sizeof rec, "%d  %d  1", static_cast<int>(method), kRows);
    text = with_record(text, "linpty", rec);
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(dir / "SLOPED.DAT", text);
    return lstest::read_system_file((dir / "SLOPED.DAT").string());
}

// ------------------------------------------------------------ the program

Table tabulate(const LineDefinition& line) { return lstest::tabulate(line, kRows); }

// How far (m) the node K of a configuration lies below the seabed: the
// seabed rises at the bottom angle from the anchor (node 1) towards the
// fairlead.
double below_seabed(const LineDefinition& line, const lstest::ByTension& c, int k) {
    const double from_anchor = c.x - c.xn(1, k);
    const double seabed = kAnchorDepth - from_anchor * std::tan(static_cast<double>(line.anbot));
    return c.xn(3, k) - seabed;
}

// The catenary's line data at the tension of the table's second row lie
// nowhere more than 0.3 m below the seabed, at the row's distance.  Where
// the row lies in a fold (rows at one tension, the anchor's chain lying
// slack on the seabed in any layout between them), at a distance of that
// tension: between the rows on either side of the fold.
void expect_row2_above_seabed(const LineDefinition& line, const Table& t, bool print) {
    const lstest::ByTension r = lstest::by_tension(line, t.te[1]);
    ASSERT_GE(r.ierr, 0) << "no configuration at row 2's tension " << t.te[1];
    std::size_t past = 2;
    while (past < kRows && t.te[past] - t.te[1] <= 1.0e-6f * t.te[1]) ++past;
    if (past == 2) {
        EXPECT_NEAR(r.x, t.xl[1], 0.01f * t.xl[1]);
    } else {
        EXPECT_GT(r.x, t.xl[0]);
        EXPECT_LT(r.x, past < kRows ? t.xl[past] : 1.01f * t.xl[kRows - 1]);
    }
    double deepest = -1e30;
    int at = 0;
    for (int k = 1; k <= r.nodes; ++k) {
        const double b = below_seabed(line, r, k);
        if (b > deepest) {
            deepest = b;
            at = k;
        }
        if (print)
            std::printf("  row 2 node %2d: %8.2f m from the fairlead, %7.2f m deep, %7.2f m below the seabed\n", k,
                        r.xn(1, k), r.xn(3, k), b);
    }
    EXPECT_LE(deepest, 0.3) << "row 2 (" << t.xl[1] << " m, " << t.te[1] / 1000 << " kN): node " << at << " of "
                            << r.nodes << " lies " << deepest << " m below the seabed";
}

void expect_rising(const Table& t) {
    for (std::size_t i = 1; i < kRows; ++i) {
        EXPECT_LT(t.xl[i - 1], t.xl[i]) << "distances do not rise at row " << i + 1;
        EXPECT_LT(t.te[i - 1], t.te[i]) << "tensions do not rise at row " << i + 1;
    }
}

// ------------------------------------------------------------ the reference


bool printing(const std::string& name) {
    const char* e = std::getenv("DORVAK_SLOPED_PRINT");
    return e != nullptr && (std::string(e) == "1" || name.find(e) != std::string::npos);
}

// ------------------------------------------------------------ the grid

struct GridCase {
    int line;  // the file's line: 1 150 kN at the joint, 2 300 kN there, 3 300 kN mid-wire, 4 600 kN mid-wire
    double deg, mu;
    Method method;
    std::string name() const {
        static const char* const buoy[] = {"", "joint150", "joint300", "midwire300", "midwire600", "joint80", "joint600"};
        char b[80];
        std::snprintf(b, sizeof b, "%s_%s_%s%d_friction%d", method_name(method), buoy[line],
                      deg < 0 ? "minus" : "plus", static_cast<int>(std::fabs(deg)), static_cast<int>(mu));
        return b;
    }
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name(); }

std::vector<GridCase> grid() {
    std::vector<GridCase> g;
    for (const Method m : {Method::catenary, Method::element})
        for (const double deg : {-5.0, 0.0, 2.0, 5.0})
            for (const int line : {1, 2, 3}) g.push_back({line, deg, deg == -5.0 || deg == 2.0 ? 1.0 : 0.0, m});
    // A buoy in the middle of the wire that lifts more than the line below
    // it weighs, on a flat seabed: its table starts where it rises.
    for (const Method m : {Method::catenary, Method::element}) g.push_back({4, 0.0, 0.0, m});
    return g;
}

class SlopedBuoyedLines : public ::testing::TestWithParam<GridCase> {};

// The table is built and rises; at its second row the catenary's line data
// lie nowhere more than 0.3 m below the seabed; every row has the fairlead
// tension and horizontal force of the reference at its span within 1 %, and
// its suspended length (the length not on the seabed) within 1 % or 2 m
// (the element method: or to its resolution, below).  At
// the slack end of a strong buoy's table the horizontal force is a few per
// cent of the tension, and a span a decimetre off changes it by a per cent:
// there it is held to 0.5 % of the tension.  A first row less than 3 % short
// of the least span any configuration has is compared with that slackest
// configuration.
TEST_P(SlopedBuoyedLines, TableRisesAndIsTheEquilibriumThatMayRestAnywhere) {
    const GridCase& c = GetParam();
    const std::string read = read_system(c.deg, c.mu, c.method);
    ASSERT_EQ(read, "");
    const LineDefinition line = line_definition(c.line);
    ASSERT_EQ(line.linpty, static_cast<int>(c.method));
    const Table t = tabulate(line);
    const bool print = printing(c.name());
    if (print) std::printf("\n=== %s: status %d\n", c.name().c_str(), t.istat);
    ASSERT_GE(t.istat, 0) << t.printed;
    expect_rising(t);
    if (c.method == Method::catenary) expect_row2_above_seabed(line, t, print);
    const std::vector<indep::Piece> p = indep_pieces(line);
    // The water surface lies at the depth 0.
    const indep::Seabed bed{static_cast<double>(line.anbot), static_cast<double>(line.fric), kAnchorDepth};
    // The element method finds a touch-down to a node: at the slack end, where
    // the touch-downs lie in the wire, its forces are good to half a wire
    // element's weight and its suspended length to a wire element at each
    // touch-down.
    struct {
        double weight = 0.0, length = 0.0;
    } resolution;
    if (c.method == Method::element) {
        const SegmentDefinition& w = line.segment(2);
        resolution.length = w.sleng / static_cast<double>(w.nel);
        resolution.weight = 0.5 * w.uwiw * resolution.length;
    }
    if (print)
        std::printf("  row  distance | program: tension  horiz.   vert.    susp.   anchor | reference: tension  horiz.   "
                    "vert.    susp.   anchor | dT %%   dH %%   dsusp m\n");
    for (std::size_t i = 0; i < kRows; ++i) {
        indep::Shape s;
        bool ok = indep::solve_at_span(p, bed, t.xl[i], kHeight, s);
        if (!ok && i == 0) {
            // A table may start at the slack limit, where a strong buoy holds
            // the anchor's line upright and the line above it doubles back
            // down to the seabed: the elements resolve that fold to a few
            // per cent of the span.
            indep::Shape limit;
            ok = indep::slackest(p, bed, kHeight, limit) && t.xl[i] < limit.x && t.xl[i] > 0.97 * limit.x;
            if (ok) s = limit;
        }
        EXPECT_TRUE(ok) << "row " << i + 1 << ": no configuration of the reference at " << t.xl[i] << " m";
        if (!ok) {
            if (print)
                std::printf("  %3zu %9.2f | %16.1f %8.1f %8.1f %8.2f %8.1f | no configuration\n", i + 1, t.xl[i],
                            t.te[i] / 1e3, t.tx[i] / 1e3, t.tz[i] / 1e3, t.su[i], t.ta[i] / 1e3);
            continue;
        }
        const double T = s.tension();
        if (print) {
            std::printf("  %3zu %9.2f | %16.1f %8.1f %8.1f %8.2f %8.1f | %18.1f %8.1f %8.1f %8.2f %8.1f | %5.2f %6.2f %7.2f\n",
                        i + 1, t.xl[i], t.te[i] / 1e3, t.tx[i] / 1e3, t.tz[i] / 1e3, t.su[i], t.ta[i] / 1e3, T / 1e3,
                        s.h / 1e3, s.v / 1e3, s.suspended(), s.tanchor / 1e3, 100.0 * (t.te[i] / T - 1.0),
                        100.0 * (t.tx[i] / s.h - 1.0), t.su[i] - s.suspended());
            std::printf("%s", indep::describe(s).c_str());
        }
        EXPECT_NEAR(t.te[i], T, std::max(0.01 * T, resolution.weight))
            << "row " << i + 1 << " at " << t.xl[i] << " m: tension";
        EXPECT_NEAR(t.tx[i], s.h, std::max({0.01 * s.h, 0.005 * T, resolution.weight}))
            << "row " << i + 1 << " at " << t.xl[i] << " m: horizontal force";
        // Each place where the line leaves the seabed or lands on it again
        // is found to an element: the anchor's lift-off, and both ends of
        // every further stretch.
        double ends = 1.0;
        if (!s.stretches.empty()) {
            ends = 0.0;
            for (const indep::Stretch& g : s.stretches) ends += g.s0 > 0.0 ? 2.0 : 1.0;
        }
        EXPECT_NEAR(t.su[i], s.suspended(), std::max({0.01 * s.suspended(), 2.0, ends * resolution.length}))
            << "row " << i + 1 << " at " << t.xl[i] << " m: suspended length";
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, SlopedBuoyedLines, ::testing::ValuesIn(grid()),
                         [](const ::testing::TestParamInfo<GridCase>& i) { return i.param.name(); });

// The file reads as the docs say: the bottom angle in degrees (a positive
// one rises towards the fairlead: the reference takes it so), forces in kN,
// weights in kN/m, a buoy's table of one row.
TEST(SlopedBuoyedLinesFile, ReadsAsTheDocsSay) {
    ASSERT_EQ(read_system(5.0, 1.0, Method::element), "");
    EXPECT_EQ(model::MOORDIM.nlin(), 6);
    EXPECT_EQ(model::MOORDIM.ncha(), 6);
    EXPECT_EQ(model::MOORDIM.nbuoy(), 4);
    const double lifts[] = {150.0e3, 300.0e3, 300.0e3, 600.0e3, 80.0e3, 600.0e3};
    for (int il = 1; il <= 6; ++il) {
        SCOPED_TRACE(testing::Message() << "line " << il);
        const LineDefinition line = line_definition(il);
        EXPECT_EQ(line.linpty, 3);
        EXPECT_EQ(line.npocha, kRows);
        EXPECT_EQ(line.ibotco, 1);
        EXPECT_NEAR(line.anbot, 5.0 * kDeg, 1e-6);
        EXPECT_FLOAT_EQ(line.fric, 1.0f);
        EXPECT_FLOAT_EQ(line.tpx3, 20.0f);
        EXPECT_FLOAT_EQ(line.x3ganc, 300.0f);
        EXPECT_FLOAT_EQ(line.tmax, 1.5e6f);
        const std::vector<indep::Piece> p = indep_pieces(line);
        double length = 0.0, lift = 0.0;
        for (const indep::Piece& q : p) {
            length += q.length;
            if (q.lift) lift += q.lift(100.0);
        }
        EXPECT_NEAR(length, 1150.0, 1e-3);
        EXPECT_NEAR(lift, lifts[il - 1], 1e-3);
        EXPECT_EQ(p.size(), il == 3 || il == 4 ? 4u : 3u);
        EXPECT_TRUE(il == 3 || il == 4 ? static_cast<bool>(p[2].lift) : static_cast<bool>(p[1].lift));
        EXPECT_NEAR(p.front().w, 1200.0, 1e-3);
        EXPECT_NEAR(p.front().ea, 6.03e8, 0.01e8);
        EXPECT_NEAR(p[1].w, 330.0, 1e-3);
        EXPECT_NEAR(p[1].ea, 6.5e8, 0.01e8);
    }
}

// ------------------------------------------------------------ cross current

struct CurrentCase {
    int line;
    double deg, mu;
    std::string name() const {
        char b[60];
        std::snprintf(b, sizeof b, "line%d_%s%d", line, deg < 0 ? "minus" : "plus", static_cast<int>(std::fabs(deg)));
        return b;
    }
};
void PrintTo(const CurrentCase& c, std::ostream* os) { *os << c.name(); }

class CrossCurrent : public ::testing::TestWithParam<CurrentCase> {};

// A current of 1 m/s across the line (one level: the same at every depth)
// drags the line out of its plane and gives no drag in it: the catenary
// table with it has the in-plane columns of the line without it at the same
// in-plane fairlead tension, within 0.5 %, and a normal force at the
// fairlead.
TEST_P(CrossCurrent, InPlaneColumnsAreThoseWithoutCurrent) {
    const CurrentCase& c = GetParam();
    ASSERT_EQ(read_system(c.deg, c.mu, Method::catenary), "");
    const LineDefinition still = line_definition(c.line);
    LineDefinition line = still;
    const std::array<float, 1> z{0.0f}, along{0.0f}, across{1.0f};
    line.current = LineCurrent::first(1, z, along, across);
    const Table t = tabulate(line);
    const bool print = printing("current_" + c.name());
    ASSERT_GE(t.istat, 0) << t.printed;
    expect_rising(t);
    for (std::size_t i = 0; i < kRows; ++i) {
        const float plane = std::hypot(t.tx[i], t.tz[i]);
        const lstest::ByTension r = lstest::by_tension(still, plane);
        ASSERT_GE(r.ierr, 0) << "row " << i + 1 << ": no configuration without current at " << plane << " N";
        if (print)
            std::printf("  row %2zu with current: %8.2f m %9.1f %9.1f %9.1f %8.2f %9.1f (normal %7.1f) | without: %8.2f "
                        "m %9.1f %9.1f %9.1f %8.2f %9.1f kN\n",
                        i + 1, t.xl[i], t.te[i] / 1e3, t.tx[i] / 1e3, t.tz[i] / 1e3, t.su[i], t.ta[i] / 1e3,
                        t.ty[i] / 1e3, r.x, r.t / 1e3, r.th / 1e3, r.tv / 1e3, r.suslen, r.anchor / 1e3);
        const std::string at = "row " + std::to_string(i + 1);
        EXPECT_GT(std::fabs(t.ty[i]), 0.0f) << at;
        EXPECT_NEAR(t.xl[i], r.x, 5e-3f * r.x) << at << ": distance";
        EXPECT_NEAR(t.tx[i], r.th, 5e-3f * r.th) << at << ": horizontal force";
        EXPECT_NEAR(t.tz[i], r.tv, 5e-3f * r.tv) << at << ": vertical force";
        EXPECT_NEAR(t.su[i], r.suslen, 5e-3f * r.suslen) << at << ": suspended length";
        EXPECT_NEAR(t.ta[i], r.anchor, 5e-3f * std::max(r.anchor, 0.1f * plane)) << at << ": anchor tension";
    }
}

INSTANTIATE_TEST_SUITE_P(Catenary, CrossCurrent,
                         ::testing::Values(CurrentCase{2, 0.0, 0.0}, CurrentCase{2, -5.0, 1.0}),
                         [](const ::testing::TestParamInfo<CurrentCase>& i) { return i.param.name(); });

// ------------------------------------------------------------ current along

struct AlongCase {
    int line;
    float speed;  // m/s, positive towards the anchor
    Method method;
    std::string name() const {
        char b[60];
        std::snprintf(b, sizeof b, "%s_line%d_%s", method_name(method), line, speed > 0 ? "to_anchor" : "to_fairlead");
        return b;
    }
};
void PrintTo(const AlongCase& c, std::ostream* os) { *os << c.name(); }

class CurrentAlong : public ::testing::TestWithParam<AlongCase> {};

// A current of 1 m/s along the line (towards the anchor or the fairlead) on
// the buoyed line over a flat seabed: the table is built and rises, with no
// force across the line; the catenary's line data at row 2 lie nowhere below
// the seabed.
TEST_P(CurrentAlong, TableIsBuiltAndRises) {
    const AlongCase& c = GetParam();
    ASSERT_EQ(read_system(0.0, 0.0, c.method), "");
    LineDefinition line = line_definition(c.line);
    const std::array<float, 1> z{0.0f}, along{c.speed}, across{0.0f};
    line.current = LineCurrent::first(1, z, along, across);
    const Table t = tabulate(line);
    const bool print = printing("along_" + c.name());
    if (print)
        for (std::size_t i = 0; i < kRows; ++i)
            std::printf("  row %2zu: %8.2f m %9.1f %9.1f %9.1f %8.2f %9.1f kN\n", i + 1, t.xl[i], t.te[i] / 1e3,
                        t.tx[i] / 1e3, t.tz[i] / 1e3, t.su[i], t.ta[i] / 1e3);
    ASSERT_GE(t.istat, 0) << t.printed;
    expect_rising(t);
    for (std::size_t i = 0; i < kRows; ++i) EXPECT_EQ(t.ty[i], 0.0f) << "row " << i + 1;
    if (c.method == Method::catenary) expect_row2_above_seabed(line, t, print);
}

INSTANTIATE_TEST_SUITE_P(Lines, CurrentAlong,
                         ::testing::Values(AlongCase{5, 1.0f, Method::catenary}, AlongCase{6, -1.0f, Method::catenary},
                                           AlongCase{5, 1.0f, Method::element}),
                         [](const ::testing::TestParamInfo<AlongCase>& i) { return i.param.name(); });

}  // namespace

}  // namespace sloped_buoyed_lines_test
