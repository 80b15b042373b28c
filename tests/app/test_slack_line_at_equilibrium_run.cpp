// Whole runs that move a vessel to its equilibrium under a fixed force and
// hold every line's tension there against the line solved exactly: an
// elastic catenary with seabed contact, buoys and clumps as point loads
// (tests/linestatics/indep_catenary.hpp), built from the system file's own
// records, not from the program's tables.  The run looks each line up in
// its table at the distance where it stands; the lee lines are slack, at
// the knee of their curve (where the wire's sag behind a buoy, or a clump,
// lifts off the seabed), the hardest place for the three-point look-up
// between rows.  Every look-up there reads below the line: the curve
// steepens faster than the parabola through three rows.
//
// A second check of the equilibrium itself: the exact lines' horizontal
// forces at the run's position, with the fixed force, balance in surge,
// sway and yaw, to what the tables' misses and the printed position allow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"
#include "tests/linestatics/indep_catenary.hpp"

namespace {

using namespace apptest;

constexpr double kDeg = std::numbers::pi / 180.0;

// ------------------------------------------------------------ system file

struct LineGeometry {
    double fx = 0.0, fy = 0.0;  // fairlead, vessel axes (m)
    double ax = 0.0, ay = 0.0;  // anchor, global axes (m)
};

// The mooring system as its file gives it: each line by its fairlead and
// anchor, one characteristic for all of them (its seabed, depths and
// segments from the anchor up, the buoys and clumps at their lower ends).
struct SystemFile {
    std::map<int, LineGeometry> lines;
    double anchor_depth = 0.0, fairlead_depth = 0.0;
    indep::Seabed bed;
    std::vector<indep::Piece> pieces;
    double height() const { return anchor_depth - fairlead_depth; }
};

// The records of TEXT: its lines that are not comments (a quote first),
// each as its words.
std::vector<std::vector<std::string>> records(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (!w.empty() && w[0][0] != '\'') out.push_back(w);
    }
    return out;
}

// Reads the system file TEXT: its lines given by their anchors (inilin 3),
// one computed characteristic, buoys by their force tables.  Forces to N.
SystemFile read_system(const std::string& text) {
    const auto r = records(text);
    auto num = [&](std::size_t k, std::size_t i) { return std::stod(r.at(k).at(i)); };
    auto starts = [&](std::size_t k, const std::string& word) {
        std::string all;
        for (const std::string& w : r[k]) all += (all.empty() ? "" : " ") + w;
        return all.rfind(word, 0) == 0;
    };
    SystemFile s;
    struct Segment {
        double length = 0.0;
        int buoy = 0;
    };
    std::vector<Segment> segments;
    std::map<int, std::vector<std::pair<double, double>>> buoys;  // depth (m), force (N)
    int buoy_no = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
        if (starts(k, "LINE DATA")) {
            const int il = std::stoi(r[k + 1][0]);
            EXPECT_EQ(std::stoi(r[k + 1][2]), 3) << "line " << il << " given by its anchor";
            s.lines[il] = {num(k + 2, 0), num(k + 2, 1), num(k + 3, 0), num(k + 3, 1)};
            k += 3;
        } else if (starts(k, "LINE CHARACTERISTIC")) {
            EXPECT_EQ(std::stoi(r[k + 1][0]), 1) << "one characteristic";
            const int nseg = std::stoi(r[k + 3][0]);
            s.bed.slope = num(k + 4, 0) * kDeg;
            s.fairlead_depth = num(k + 4, 1);
            s.anchor_depth = num(k + 4, 2);
            s.bed.mu = num(k + 4, 4);
            for (int g = 0; g < nseg; ++g) segments.push_back({num(k + 5 + g, 4), std::stoi(r[k + 5 + g][3])});
            for (int g = 0; g < nseg; ++g) {
                const std::size_t d = k + 5 + nseg + g;
                const double dia = num(d, 1), emod = num(d, 2), emfact = num(d, 3);
                indep::Piece q;
                q.length = segments[g].length;
                q.w = num(d, 4) * 1000.0;
                q.ea = emod * 1000.0 * emfact * std::numbers::pi / 4.0 * dia * dia;
                s.pieces.push_back(q);
            }
            k += 4 + 2 * nseg;
        } else if (starts(k, "BUOY DATA")) {
            const int nfz = std::stoi(r[k + 1][1]);
            ++buoy_no;
            for (int j = 0; j < nfz; ++j) buoys[buoy_no].push_back({num(k + 2 + j, 0), num(k + 2 + j, 1) * 1000.0});
            k += 2 + nfz;
        }
    }
    // A buoy's force by its depth, linear between the rows of its table and
    // its end values beyond; the catenary asks for it by the height above
    // the anchor.
    for (std::size_t g = 0; g < segments.size() && g < s.pieces.size(); ++g) {
        if (segments[g].buoy == 0) continue;
        const auto table = buoys.at(segments[g].buoy);
        const double anchor = s.anchor_depth;
        s.pieces[g].lift = [table, anchor](double height) {
            const double d = anchor - height;
            if (d <= table.front().first) return table.front().second;
            for (std::size_t j = 1; j < table.size(); ++j)
                if (d <= table[j].first)
                    return table[j - 1].second + (table[j].second - table[j - 1].second) *
                                                     (d - table[j - 1].first) / (table[j].first - table[j - 1].first);
            return table.back().second;
        };
    }
    return s;
}

// The fixed force of the answers ANSWERS: global X and Y (N) and the
// moment about the vessel's Z axis (Nm), at the vessel's origin.
struct FixedForce {
    double x = 0.0, y = 0.0, m = 0.0;
};
FixedForce fixed_force(const std::string& answers) {
    std::istringstream in(answers);
    std::vector<double> v;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("FIXED FORCE", 0) != 0) continue;
        for (int k = 0; k < 5 && std::getline(in, line); ++k) v.push_back(std::stod(line));
    }
    EXPECT_EQ(v.size(), 5u) << "one FIXED FORCE";
    if (v.size() != 5) return {};
    EXPECT_EQ(v[2], 0.0);  // the point of attack: the vessel's origin
    EXPECT_EQ(v[3], 0.0);
    return {v[0] * 1000.0, v[1] * 1000.0, v[4] * 1000.0};
}

// -------------------------------------------------------------- the run

struct Position {
    double x = 0.0, y = 0.0, yaw = 0.0;  // m, m, deg
    bool found = false;
};

// The equilibrium of LISTING: the row of values under its title.
Position equilibrium(const std::string& listing) {
    const std::size_t at = listing.find("* EQUILIBRIUM POSITION *");
    Position p;
    if (at == std::string::npos) return p;
    std::istringstream in(listing.substr(at));
    std::string text;
    for (int k = 0; k < 8 && std::getline(in, text); ++k) {
        std::istringstream row(text);
        std::string rest;
        if (row >> p.x >> p.y >> p.yaw && !(row >> rest)) {
            p.found = true;
            return p;
        }
    }
    return p;
}

// ---------------------------------------------------------- the cases

// How the exact line touches the seabed: the count of its stretches there
// and whether a clump rests at a kink.  It changes at the knee of the
// line's curve (a dip of the wire lifting clear, a clump lifting off).
int contact_state(const indep::Shape& s) {
    bool kink = false;
    for (const indep::Stretch& t : s.stretches) kink = kink || t.reaction > 0.0;
    return 2 * static_cast<int>(s.stretches.size()) + (kink ? 1 : 0);
}

struct Case {
    const char* fixture;
    int lines;
    int slackest;  // the line of least tension at the equilibrium
};

class SlackLineAtEquilibrium : public WholeRun, public ::testing::WithParamInterface<Case> {};

// Each line's tension at the run's equilibrium, looked up in its table at
// the distance where it stands, within 1 % of the line solved exactly there
// (the slackest line's among them); the slackest line lies within 5 m of its
// knee.  The exact lines' horizontal forces at the run's position balance
// the fixed force.
TEST_P(SlackLineAtEquilibrium, EachLineIsTheExactLineAndTheExactLinesBalance) {
    const Case c = GetParam();
    copy_fixture(dir_, c.fixture);
    const SystemFile sys = read_system(read_file(dir_ / "INFILE.DAT"));
    const FixedForce f = fixed_force(read_file(dir_ / "DORVAK.INP"));
    ASSERT_EQ(sys.lines.size(), static_cast<std::size_t>(c.lines));
    ASSERT_FALSE(sys.pieces.empty());

    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(r.listing.find("WARNING"), std::string::npos) << r.listing;
    EXPECT_EQ(r.listing.find("ERROR"), std::string::npos) << r.listing;
    const Position e = equilibrium(r.listing);
    ASSERT_TRUE(e.found) << r.listing;
    const auto rows = initializing(r.listing, 0);  // after the vessel moved there
    ASSERT_EQ(rows.size(), sys.lines.size()) << r.listing;

    // The exact lines' horizontal pulls on the vessel standing at P, each at
    // the distance from its fairlead there to its anchor: global X and Y (N)
    // and the moment about the vessel's origin (Nm).
    struct Pull {
        double x = 0.0, y = 0.0, m = 0.0;
        bool found = false;
    };
    auto fairlead = [&](const LineGeometry& g, const Position& p) {
        const double cy = std::cos(p.yaw * kDeg), sy = std::sin(p.yaw * kDeg);
        return std::pair{p.x + g.fx * cy - g.fy * sy, p.y + g.fx * sy + g.fy * cy};
    };
    auto pull = [&](const LineGeometry& g, const Position& p) {
        const auto [px, py] = fairlead(g, p);
        const double dx = g.ax - px, dy = g.ay - py, dist = std::hypot(dx, dy);
        indep::Shape s;
        Pull u;
        u.found = indep::solve_at_span(sys.pieces, sys.bed, dist, sys.height(), s);
        u.x = s.h * dx / dist;
        u.y = s.h * dy / dist;
        u.m = (px - p.x) * u.y - (py - p.y) * u.x;
        return u;
    };
    // What the fixed force and the exact lines leave over at P.
    auto left_over = [&](const Position& p) {
        Pull sum{f.x, f.y, f.m, true};
        for (const auto& [il, g] : sys.lines) {
            const Pull u = pull(g, p);
            sum.x += u.x;
            sum.y += u.y;
            sum.m += u.m;
            sum.found = sum.found && u.found;
        }
        return sum;
    };

    int slackest = 0;
    // How much of the balance the tables' misses may take: each line's
    // horizontal force looked up may miss the exact line's by twice its
    // tension's relative miss (at the buoyed line's knee, 1681.18 m, a
    // look-up between the rows at 1663.78, 1686.51 and 1708.70 m missed the
    // tension by 0.50 % and the horizontal force by 0.81 %: 277.6 kN against
    // 279.9 kN).
    double table_force = 0.0, table_moment = 0.0;
    std::ostringstream table;
    table << c.fixture << ": equilibrium " << e.x << " m, " << e.y << " m, " << e.yaw << " deg\n"
          << " line  distance (m)  run (kN)  exact (kN)  miss (%)\n";
    for (const auto& [il, g] : sys.lines) {
        SCOPED_TRACE("line " + std::to_string(il));
        const Init& run_row = rows.at(il);
        // The line's distance to its anchor from the fairlead where the
        // vessel stands; the printed distance agrees with it to the print of
        // the position (0.005 m, and 0.005 deg carried to the fairlead: 0.01
        // m).
        const auto [px, py] = fairlead(g, e);
        EXPECT_NEAR(run_row.distance, std::hypot(g.ax - px, g.ay - py), 0.025);
        EXPECT_EQ(run_row.xg, g.ax);
        EXPECT_EQ(run_row.yg, g.ay);

        // The tension: the exact line at the printed distance, where the run
        // looked it up.
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(sys.pieces, sys.bed, run_row.distance, sys.height(), s))
            << run_row.distance << " m";
        const double exact = s.tension() / 1000.0;
        const double miss = (run_row.tension - exact) / exact;
        char text[120];
        std::snprintf(text, sizeof text, " %4d  %12.2f  %8.2f  %10.2f  %8.3f\n", il, run_row.distance,
                      run_row.tension, exact, 100.0 * miss);
        table << text;
        EXPECT_LT(std::fabs(miss), 0.01) << text << indep::describe(s);
        if (slackest == 0 || run_row.tension < rows.at(slackest).tension) slackest = il;

        const Pull u = pull(g, e);
        table_force += 2.0 * std::fabs(miss) * std::hypot(u.x, u.y);
        table_moment += 2.0 * std::fabs(miss) * std::fabs(u.m);
    }
    std::cout << table.str();
    EXPECT_EQ(slackest, c.slackest) << table.str();

    // The slackest line stands at its knee: the exact line touches the
    // seabed otherwise 5 m nearer its anchor than 5 m further from it.
    {
        const double x = rows.at(slackest).distance;
        indep::Shape nearer, further;
        ASSERT_TRUE(indep::solve_at_span(sys.pieces, sys.bed, x - 5.0, sys.height(), nearer));
        ASSERT_TRUE(indep::solve_at_span(sys.pieces, sys.bed, x + 5.0, sys.height(), further));
        EXPECT_NE(contact_state(nearer), contact_state(further)) << indep::describe(nearer) << indep::describe(further);
    }

    // The balance at the run's position.  Besides the tables' misses, the
    // position is printed to 0.01 m and 0.01 deg: half of that in each of
    // X, Y and the heading moves the exact lines' pull by what the exact
    // system's stiffness makes of it.
    const Pull rest = left_over(e);
    ASSERT_TRUE(rest.found);
    double print_force = 0.0, print_moment = 0.0;
    for (const Position d : {Position{0.005, 0.0, 0.0}, Position{0.0, 0.005, 0.0}, Position{0.0, 0.0, 0.005}}) {
        const Pull moved = left_over({e.x + d.x, e.y + d.y, e.yaw + d.yaw, true});
        ASSERT_TRUE(moved.found);
        print_force += std::hypot(moved.x - rest.x, moved.y - rest.y);
        print_moment += std::fabs(moved.m - rest.m);
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "%s: left over %.2f kN (%.2f by the print, %.2f by the tables) and %.1f kNm (%.1f, %.1f)\n",
                  c.fixture, std::hypot(rest.x, rest.y) / 1000.0, print_force / 1000.0, table_force / 1000.0,
                  rest.m / 1000.0, print_moment / 1000.0, table_moment / 1000.0);
    std::cout << text;
    EXPECT_LE(std::hypot(rest.x, rest.y), print_force + table_force) << text << table.str();
    EXPECT_LE(std::fabs(rest.m), print_moment + table_moment) << text << table.str();
}

INSTANTIATE_TEST_SUITE_P(Spreads, SlackLineAtEquilibrium,
                         ::testing::Values(Case{"buoyed_spread_equilibrium", 8, 1},
                                           Case{"clumped_spread_equilibrium", 6, 1},
                                           Case{"mixed_spread_equilibrium", 9, 3}),
                         [](const auto& info) {
                             const std::string name = info.param.fixture;
                             return name.substr(0, name.find('_'));
                         });

}  // namespace
