// The positioning example (examples/positioning/, explained by
// docs/positioning.md): run as shipped through its script it ends with exit
// code 0, and what the guide says of it holds in the run:
//  - every listing excerpt of the guide (```text) is in the listing, every
//    excerpt of the report (```report, its dates and times masked) in the
//    report, every excerpt of the answers or the system file (```inp) in
//    those files;
//  - the assistance shares its force among its thrusters as the weighted
//    least-squares distribution with the capacities as weights, solved here
//    independently from the printed thruster table;
//  - with heading priority, the vessel put 12 m west of the reference
//    position at the example's end gets the asked surge force and yaw
//    moment in full and the sway force cut until a thruster is at its
//    capacity, where scaling both would have given what the guide says; at
//    the equilibrium before, both were cut by one factor;
//  - the second transient's heading column runs through 0 into negative
//    headings, and the equilibrium from its end prints the same heading
//    within 0 to 360;
//  - the transient's "Maximum offset" (from the start, along the critical
//    direction) and its distances from the fixed point agree with the
//    printed track;
//  - OPTIMUM LINE TENSIONS prints the offered offset direction plus 360;
//  - " **** Thruster  1 reaches capacity" appears at the result level 4
//    only, in the listing only.
// The same answers run in 6 degrees of freedom.
// The endings of OPTIMUM FORCES IN POSITIONING SYSTEM that the guide names
// ("No thrusters exist.", "Too few thrusters and mooring lines", quoted in
// ```output blocks) are run on the example's files as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "guide_dialogue.hpp"
#include "run_fixture.hpp"

namespace test_positioning_example {

namespace {

using namespace apptest;
using testsupport::numbers;
using testsupport::count_of;
using testsupport::has;
using testsupport::lines_of;

constexpr double kPi = 3.14159265358979323846;
const fs::path kExamples = DORVAK_EXAMPLES_DIR;

std::string without_trailing_blanks(const std::string& text) {
    std::string out;
    for (const std::string& l : lines_of(text)) {
        const auto e = l.find_last_not_of(' ');
        out += (e == std::string::npos ? std::string() : l.substr(0, e + 1)) + "\n";
    }
    return out;
}

// The fenced blocks of MARKDOWN whose fence names KIND ("```text"), each
// without the indentation of its fence.
std::vector<std::string> fenced(const std::string& markdown, const std::string& kind) {
    std::vector<std::string> blocks;
    std::string block;
    std::size_t indent = 0;
    bool in = false;
    for (const std::string& l : lines_of(markdown)) {
        const auto b = l.find_first_not_of(' ');
        const std::string t = b == std::string::npos ? std::string() : l.substr(b);
        if (!in && t == "```" + kind) {
            in = true;
            indent = b;
            block.clear();
        } else if (in && t == "```") {
            in = false;
            blocks.push_back(block);
        } else if (in) {
            block += (l.size() >= indent ? l.substr(indent) : std::string()) + "\n";
        }
    }
    return blocks;
}

struct Thruster {
    double x, y, force, dir_deg, capacity;
    bool azimuth, ata;
};

// The thruster tables of the POSITIONING SYSTEM PRINTOUTs of LISTING, in order.
std::vector<std::vector<Thruster>> thruster_tables(const std::string& listing) {
    static const std::regex row(
        R"(^ +[0-9]+ +([yn]) +(AZIMUTH|FIXED) +(-?[0-9.]+) +(-?[0-9.]+) +(-?[0-9.]+) +(-?[0-9.]+) +\S+ +([0-9.]+)$)");
    std::vector<std::vector<Thruster>> tables;
    bool in = false;
    for (const std::string& l : lines_of(listing)) {
        if (l.starts_with("  Thruster  ATA  Type")) {
            tables.emplace_back();
            in = true;
            continue;
        }
        std::smatch m;
        if (in && std::regex_match(l, m, row)) {
            tables.back().push_back({std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6]),
                                     std::stod(m[7]), m[2] == "AZIMUTH", m[1] == "y"});
        } else if (in && !tables.back().empty()) {
            in = false;
        }
    }
    return tables;
}

// The thrusts of the thrusters under the assistance that give F (surge,
// sway, yaw) with the least sum of squares divided by the capacities: x = W
// A' (A W A')^-1 F, the unknowns a fixed thruster's thrust and an azimuth
// thruster's x and y components.  Per thruster (thrust, direction in
// degrees); a fixed thruster keeps its direction.
std::vector<std::array<double, 2>> least_squares_share(const std::vector<Thruster>& t, const std::array<double, 3>& f) {
    std::vector<std::array<double, 3>> col;
    std::vector<double> w;
    for (const Thruster& th : t) {
        if (!th.ata) continue;
        if (th.azimuth) {
            col.push_back({1.0, 0.0, -th.y});
            col.push_back({0.0, 1.0, th.x});
            w.insert(w.end(), {th.capacity, th.capacity});
        } else {
            const double a = th.dir_deg * kPi / 180.0;
            col.push_back({std::cos(a), std::sin(a), th.x * std::sin(a) - th.y * std::cos(a)});
            w.push_back(th.capacity);
        }
    }
    // C = A W A' (3 x 3), solved for F by Cramer's rule.
    std::array<std::array<double, 3>, 3> c{};
    for (std::size_t k = 0; k < col.size(); ++k)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) c[i][j] += col[k][i] * w[k] * col[k][j];
    auto det = [](const std::array<std::array<double, 3>, 3>& m) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    std::array<double, 3> lambda{};
    for (int k = 0; k < 3; ++k) {
        auto ck = c;
        for (int i = 0; i < 3; ++i) ck[i][k] = f[i];
        lambda[k] = det(ck) / det(c);
    }
    std::vector<double> x;
    for (std::size_t k = 0; k < col.size(); ++k)
        x.push_back(w[k] * (col[k][0] * lambda[0] + col[k][1] * lambda[1] + col[k][2] * lambda[2]));
    std::vector<std::array<double, 2>> out;
    std::size_t k = 0;
    for (const Thruster& th : t) {
        if (!th.ata) continue;
        if (th.azimuth) {
            double d = std::atan2(x[k + 1], x[k]) * 180.0 / kPi;
            if (d < 0) d += 360.0;
            out.push_back({std::hypot(x[k], x[k + 1]), d});
            k += 2;
        } else {
            out.push_back({x[k], th.dir_deg});
            k += 1;
        }
    }
    return out;
}

struct Job {
    int code = -1;
    std::string printed, err, listing, report;
};

class PositioningExample : public WholeRun {
protected:
    /// The example through its script, in a copy of the examples folder.
    Job job() {
        const fs::path ex = dir_ / "examples";
        fs::create_directories(ex / "positioning");
        for (const char* f : {"example-run.sh", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(kExamples / f, ex / f);
        for (const char* f : {"run.sh", "SYSTEM.DAT", "positioning.INP"})
            fs::copy_file(kExamples / "positioning" / f, ex / "positioning" / f);
        const Outcome r = run_script("examples/positioning/run.sh");
        Job j;
        j.code = r.code;
        j.printed = r.out;
        j.err = r.err;
        j.listing = read_file(ex / "positioning" / "out" / "DORVAK.LIS");
        j.report = read_file(ex / "positioning" / "out" / "REPORT.DAT");
        return j;
    }
};

void guide_excerpts_hold(const Job& j) {
    const std::string guide = read_file(kExamples / ".." / "docs" / "positioning.md");
    const std::string listing = without_trailing_blanks(j.listing);
    const auto text = fenced(guide, "text");
    EXPECT_GE(text.size(), 10u);
    for (const std::string& b : text) EXPECT_TRUE(has(listing, without_trailing_blanks(b))) << b;
    const std::string files = read_file(kExamples / "positioning" / "positioning.INP") + "\n" +
                              without_trailing_blanks(read_file(kExamples / "positioning" / "SYSTEM.DAT"));
    const auto inp = fenced(guide, "inp");
    EXPECT_GE(inp.size(), 5u);
    for (const std::string& b : inp) EXPECT_TRUE(has(files, b)) << b;
    const std::string report = without_trailing_blanks(mask(j.report));
    const auto rep = fenced(guide, "report");
    EXPECT_GE(rep.size(), 1u);
    for (const std::string& b : rep) EXPECT_TRUE(has(report, without_trailing_blanks(b))) << b;
}

void assistance_shares_by_capacity(const Job& j) {
    const auto tables = thruster_tables(j.listing);
    // As read, at the equilibrium with the assistance, at the end.
    ASSERT_EQ(tables.size(), 3u) << j.listing;
    for (const Thruster& t : tables[0]) EXPECT_EQ(t.force, 0.0);
    const auto& t = tables[1];
    ASSERT_EQ(t.size(), 4u);
    std::array<double, 3> f{};
    for (const Thruster& th : t) {
        const double a = th.dir_deg * kPi / 180.0;
        f[0] += th.force * std::cos(a);
        f[1] += th.force * std::sin(a);
        f[2] += th.force * (th.x * std::sin(a) - th.y * std::cos(a));
    }
    // The total is the one of the static external forces printed just before.
    const auto at = j.listing.rfind("           Thrusters ", j.listing.find("  Thruster  ATA  Type",
                                                                             j.listing.find("  Thruster  ATA  Type") + 1));
    ASSERT_NE(at, std::string::npos);
    std::string row = j.listing.substr(at + 21, j.listing.find('\n', at) - at - 21);
    for (const char* unit : {"kNm", "kN"})
        for (auto p = row.find(unit); p != std::string::npos; p = row.find(unit)) row.replace(p, std::strlen(unit), " ");
    const auto total = numbers(row);
    ASSERT_EQ(total.size(), 3u) << row;
    EXPECT_NEAR(f[0], total[0], 0.3);
    EXPECT_NEAR(f[1], total[1], 0.3);
    EXPECT_NEAR(f[2], total[2], 20.0);
    const auto share = least_squares_share(t, f);
    ASSERT_EQ(share.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(share[i][0], t[i].force, 0.15) << "thruster " << i + 1;
        EXPECT_NEAR(share[i][1], t[i].dir_deg, 0.15) << "thruster " << i + 1;
    }
    // No thruster prints a negative zero moment (thrusters 2 and 4 as read).
    EXPECT_FALSE(has(j.listing, "-0.0000")) << j.listing;
    // The last table: thruster 1 at its lowered capacity.
    ASSERT_FALSE(tables[2].empty());
    EXPECT_EQ(tables[2][0].capacity, 200.0);
    EXPECT_EQ(tables[2][0].force, 200.0);
}

// The track of PRINT TRANSIENT: time, X1, X2 and heading per row.
std::vector<std::array<double, 4>> track(const std::string& listing) {
    std::vector<std::array<double, 4>> rows;
    const auto at = listing.find("    Time    X1G(m)       X2G(m)       X6G(deg)\n");
    if (at == std::string::npos) return rows;
    for (const std::string& l : lines_of(listing.substr(listing.find('\n', at) + 1))) {
        const auto v = numbers(l);
        if (v.size() != 4) break;
        rows.push_back({v[0], v[1], v[2], v[3]});
    }
    return rows;
}

// The value and time of the summary block of PRINT RESULTS that begins with TITLE.
std::array<double, 2> summary(const std::string& listing, const std::string& title) {
    const auto at = listing.find(title);
    if (at == std::string::npos) return {-1.0, -1.0};
    const auto line2 = listing.find('\n', at) + 1;
    std::string l = listing.substr(line2, listing.find('\n', line2) - line2);
    for (const char* w : {"m,", "after", "s"})
        for (auto p = l.find(w); p != std::string::npos; p = l.find(w)) l.replace(p, std::strlen(w), " ");
    const auto v = numbers(l);
    return v.size() == 2 ? std::array<double, 2>{v[0], v[1]} : std::array<double, 2>{-1.0, -1.0};
}

void transient_summary_follows_the_track(const Job& j) {
    const auto rows = track(j.listing);
    ASSERT_EQ(rows.size(), 201u);
    const double d = 225.0 * kPi / 180.0;
    std::array<double, 2> offset{-1.0, 0.0}, far{-1.0, 0.0}, near{1.0e6, 0.0};
    for (const auto& r : rows) {
        const double o = (r[1] - rows[0][1]) * std::cos(d) + (r[2] - rows[0][2]) * std::sin(d);
        const double e = std::hypot(r[1] + 40.0, r[2] + 30.0);
        if (o > offset[0]) offset = {o, r[0]};
        if (e > far[0]) far = {e, r[0]};
        if (e < near[0]) near = {e, r[0]};
    }
    const auto p_offset = summary(j.listing, "Maximum offset in direction  225.0 deg :");
    const auto p_far = summary(j.listing, "Maximum distance from point ( -40.00 m, -30.00 m,    0.00 m) :");
    const auto p_near = summary(j.listing, "Minimum distance from point ( -40.00 m, -30.00 m,    0.00 m) :");
    EXPECT_NEAR(p_offset[0], offset[0], 0.01);
    EXPECT_NEAR(p_offset[1], offset[1], 1.0);
    EXPECT_NEAR(p_far[0], far[0], 0.01);
    EXPECT_EQ(p_far[1], 0.0);
    EXPECT_NEAR(p_near[0], near[0], 0.01);
    EXPECT_NEAR(p_near[1], near[1], 1.0);
}

void offset_direction_prints_plus_360(const Job& j) {
    static const std::regex offered(R"(Offset direction rel\. North \(deg\) +\( +([0-9.]+) +\))");
    static const std::regex printed(R"(In Direction rel\. North \.\.\.\.\. : +([0-9.]+) deg)");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(j.listing, a, offered));
    ASSERT_TRUE(std::regex_search(j.listing, b, printed));
    EXPECT_GT(std::stod(b[1]), 360.0);
    EXPECT_NEAR(std::stod(b[1]) - 360.0, std::stod(a[1]), 0.06);
}

void capacity_reported_at_result_level_4(const Job& j) {
    const std::string note = "\n **** Thruster  1 reaches capacity\n";
    const auto on = j.listing.find(" I->  Select option : @RESULT 4\n");
    const auto off = j.listing.find(" I->  Select option : @RESULT 1\n");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(off, std::string::npos);
    EXPECT_EQ(count_of(j.listing.substr(0, on), note), 0);
    EXPECT_GT(count_of(j.listing.substr(on, off - on), note), 1);
    EXPECT_EQ(count_of(j.listing.substr(off), note), 0);
    EXPECT_FALSE(has(j.report, "reaches capacity"));
}

// The three numbers of the "Thrusters" row of the static external forces
// that follow AT in LISTING (surge kN, sway kN, yaw kNm).
std::vector<double> thrusters_row(const std::string& listing, std::size_t at) {
    const auto p = listing.find("           Thrusters ", at);
    if (p == std::string::npos) return {};
    std::string row = listing.substr(p + 21, listing.find('\n', p) - p - 21);
    for (const char* unit : {"kNm", "kN"})
        for (auto u = row.find(unit); u != std::string::npos; u = row.find(unit)) row.replace(u, std::strlen(unit), " ");
    return numbers(row);
}

// The controller's force (surge kN, sway kN, yaw kNm) at the position X1,
// X2 (m), heading (deg): the example's 100 kN/m and 200000 kNm/rad times
// the error from the reference position (0, 0, 0) in vessel axes.
std::array<double, 3> asked_force(double x1, double x2, double heading_deg) {
    const double a = heading_deg * kPi / 180.0;
    const double ex = -x1, ey = -x2;
    double e3 = -a;
    while (e3 <= -kPi) e3 += 2.0 * kPi;
    while (e3 > kPi) e3 -= 2.0 * kPi;
    return {100.0 * (ex * std::cos(a) + ey * std::sin(a)), 100.0 * (ey * std::cos(a) - ex * std::sin(a)),
            200000.0 * e3};
}

// The largest thrust of the assistance's two azimuth thrusters (200 kN,
// 100 m fore and aft) for the force F.
double largest_thrust(const std::array<double, 3>& f) {
    const std::vector<Thruster> two = {{100.0, 0.0, 0.0, 0.0, 200.0, true, true},
                                       {-100.0, 0.0, 0.0, 0.0, 200.0, true, true}};
    double m = 0.0;
    for (const auto& t : least_squares_share(two, f)) m = std::max(m, t[0]);
    return m;
}

// The scale of the sway force alone (SWAY_ONLY) or of surge and sway
// together that takes the largest thrust of F to 200 kN, by bisection.
double scale_to_capacity(const std::array<double, 3>& f, bool sway_only) {
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 60; ++k) {
        const double m = (lo + hi) / 2.0;
        const std::array<double, 3> g{sway_only ? f[0] : m * f[0], m * f[1], f[2]};
        (largest_thrust(g) <= 200.0 ? lo : hi) = m;
    }
    return lo;
}

void heading_priority_as_the_guide_says(const Job& j) {
    // The vessel put at X1 0.5 m, X2 -12 m, heading 1 degree (RESET VESSEL
    // POSITION), and the static external forces there on entering MOORING
    // SYSTEM COMPUTATION.
    const auto asked = asked_force(0.5, -12.0, 1.0);
    EXPECT_NEAR(asked[0], -29.0, 0.05);
    EXPECT_NEAR(asked[1], 1200.7, 0.05);
    EXPECT_NEAR(asked[2], -3490.7, 0.05);
    const auto at = j.listing.find(" I->  Select option (  0 ) : RESET VESSEL POSITION");
    ASSERT_NE(at, std::string::npos);
    const auto given = thrusters_row(j.listing, at);
    ASSERT_EQ(given.size(), 3u);
    // Surge alone cannot keep the yaw moment: without any surge force the
    // sway force takes the thrusters above their capacity.
    EXPECT_GT(largest_thrust({0.0, asked[1], 0.0}), 200.0);
    // Sway alone was cut, the surge force and the yaw moment given in full,
    // at the scale that takes a thruster to its capacity.
    const double sway = scale_to_capacity(asked, true);
    EXPECT_NEAR(sway, 0.303, 0.0005);
    EXPECT_NEAR(given[0], asked[0], 0.06);
    EXPECT_NEAR(given[1], sway * asked[1], 0.06);
    EXPECT_NEAR(given[2], asked[2], 0.06);
    EXPECT_NEAR(largest_thrust({given[0], given[1], given[2]}), 200.0, 0.1);
    // Both scaled: -8.8 kN and 365.0 kN at 0.304, 0.7 kN more of the force.
    const double both = scale_to_capacity(asked, false);
    EXPECT_NEAR(both, 0.304, 0.0005);
    EXPECT_NEAR(both * asked[0], -8.8, 0.05);
    EXPECT_NEAR(both * asked[1], 365.0, 0.05);
    const double lost_sway = (1.0 - sway) * std::fabs(asked[1]);
    const double lost_both = (1.0 - both) * std::hypot(asked[0], asked[1]);
    EXPECT_NEAR(lost_sway - lost_both, 0.7, 0.05);

    // The equilibrium before it: both cut by one factor, the yaw moment kept.
    const auto eq = j.listing.find("* EQUILIBRIUM POSITION *", j.listing.find(" I->  Select option : @RESULT 4"));
    ASSERT_NE(eq, std::string::npos);
    auto p = j.listing.find("-----\n", j.listing.find("(m)", eq));
    p = j.listing.find('\n', p) + 1;
    const auto pos = numbers(j.listing.substr(p, j.listing.find('\n', p) - p));
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_EQ(pos, (std::vector<double>{-8.91, -6.60, 357.75}));
    const auto before = asked_force(pos[0], pos[1], pos[2]);
    const auto entry = thrusters_row(j.listing, j.listing.find("' Thrusters 3 and 4 kept the thrust"));
    ASSERT_EQ(entry.size(), 3u);
    EXPECT_EQ(entry, (std::vector<double>{269.9, 216.8, 7844.4}));
    EXPECT_NEAR(entry[0] / before[0], 0.3125, 0.001);
    EXPECT_NEAR(entry[1] / before[1], 0.3125, 0.001);
    EXPECT_NEAR(entry[2], before[2], 20.0);  // the heading printed to 0.01 degree
    EXPECT_GT(largest_thrust({0.0, before[1], 0.0}), 200.0);
    EXPECT_GT(largest_thrust({before[0], 0.0, 0.0}), 200.0);
}

// The second transient's heading runs from 0.2 degree through 0 into
// negative headings; the equilibrium from its end prints its heading within
// 0 to 360 and its change from the transient's last heading.
void transient_heading_not_reduced(const Job& j) {
    const auto second = j.listing.find("    Time    X1G(m)       X2G(m)       X6G(deg)\n",
                                       j.listing.find(" I->  Select option (  0 ) : RESET VESSEL POSITION"));
    ASSERT_NE(second, std::string::npos);
    std::vector<double> heading;
    for (const std::string& l : lines_of(j.listing.substr(j.listing.find('\n', second) + 1))) {
        const auto v = numbers(l);
        if (v.size() != 4) break;
        heading.push_back(v[3]);
    }
    ASSERT_EQ(heading.size(), 31u);
    EXPECT_EQ(heading.front(), 0.2);
    EXPECT_NEAR(heading.back(), -0.0875, 1e-6);
    EXPECT_TRUE(std::is_sorted(heading.begin(), heading.begin() + 20, std::greater<>()));
    const auto eq = j.listing.find("* EQUILIBRIUM POSITION *", second);
    ASSERT_NE(eq, std::string::npos);
    auto p = j.listing.find("-----\n", j.listing.find("(m)", eq));
    p = j.listing.find('\n', p) + 1;
    const auto pos = numbers(j.listing.substr(p, j.listing.find('\n', p) - p));
    const auto c = j.listing.find("Change:", p);
    const auto change = numbers(j.listing.substr(c + 7, j.listing.find('\n', c) - c - 7));
    ASSERT_EQ(pos.size(), 3u);
    ASSERT_EQ(change.size(), 3u);
    EXPECT_GE(pos[2], 0.0);
    EXPECT_LT(pos[2], 360.0);
    EXPECT_NEAR(std::remainder(pos[2] - change[2] - heading.back(), 360.0), 0.0, 0.02);
}

TEST_F(PositioningExample, RunsToTheEndAndHoldsWhatTheGuideSays) {
    const Job j = job();
    ASSERT_EQ(j.code, 0) << j.listing.substr(j.listing.size() > 3000 ? j.listing.size() - 3000 : 0);
    EXPECT_EQ(j.err, "");
    EXPECT_TRUE(has(j.printed, "==================== plot files\ndvk021.ps\ndvk022.ps\ndvk023.ps\n"
                               "==================== dorvak exit code: 0\n"))
        << j.printed.substr(j.printed.size() > 300 ? j.printed.size() - 300 : 0);
    EXPECT_FALSE(has(j.listing, "Batch run ends"));
    // Each answer goes to the question its comment names.
    answers_fit("examples/positioning/positioning.INP", read_file(kExamples / "positioning" / "positioning.INP"),
                j.listing);
    {
        SCOPED_TRACE("the guide's excerpts");
        guide_excerpts_hold(j);
    }
    {
        SCOPED_TRACE("the assistance's share");
        assistance_shares_by_capacity(j);
    }
    {
        SCOPED_TRACE("the transient's summary");
        transient_summary_follows_the_track(j);
    }
    {
        SCOPED_TRACE("the offset direction");
        offset_direction_prints_plus_360(j);
    }
    {
        SCOPED_TRACE("thrusters at their capacity");
        capacity_reported_at_result_level_4(j);
    }
    {
        SCOPED_TRACE("the heading priority");
        heading_priority_as_the_guide_says(j);
    }
    {
        SCOPED_TRACE("the transient's heading");
        transient_heading_not_reduced(j);
    }
}

// The example's answers run unchanged in 6 degrees of freedom, as the guide
// and the README say: no question they reach differs.  The run writes a
// fourth plot file (the transient's time series draws a second plot of
// roll, pitch and yaw), and the wave-drift file's warning that heave, roll
// and pitch have no coefficients stands in the listing and the report.
TEST_F(PositioningExample, TheSameAnswersRunInSixDegreesOfFreedom) {
    for (const char* f : {"vessel.out", "vessel.4", "vessel.9", "vessel.kvt"}) fs::copy_file(kExamples / f, dir_ / f);
    fs::copy_file(kExamples / "positioning" / "SYSTEM.DAT", dir_ / "SYSTEM.DAT");
    const std::string three = read_file(kExamples / "positioning" / "positioning.INP");
    const std::string question = "                            ' Number of degrees of freedom (3 or 6)\n";
    const auto at = three.find("\n3" + question);
    ASSERT_NE(at, std::string::npos);
    input(three.substr(0, at) + "\n6" + three.substr(at + 2));
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    EXPECT_FALSE(has(r.listing, "Batch run ends"));
    answers_fit("positioning.INP in 6 degrees of freedom", three.substr(0, at) + "\n6" + three.substr(at + 2), r.listing);
    for (const char* f : {"dvk021.ps", "dvk022.ps", "dvk023.ps", "dvk024.ps"}) EXPECT_TRUE(fs::exists(dir_ / f)) << f;
    EXPECT_FALSE(fs::exists(dir_ / "dvk025.ps"));
    EXPECT_TRUE(has(r.listing, "\n  Warning: Wave-drift coefficients are not available for\n"
                               "           heave, roll and pitch\n"))
        << r.listing;
    EXPECT_TRUE(has(r.report, "Warning: Wave-drift coefficients are not available for\n"));
}

// OPTIMUM FORCES IN POSITIONING SYSTEM with nothing to share ends the item,
// and under @BATCH the run (exit code 7): every winch fixed and every
// thruster under the assistance ("No thrusters exist."); winch lines and
// manual thrusters, both left out by the default answers ("Too few ...").
class OptimumForcesEndings : public WholeRun {};

TEST_F(OptimumForcesEndings, NothingToShareEndsTheItem) {
    for (const char* f : {"vessel.out", "vessel.kvt"}) fs::copy_file(kExamples / f, dir_ / f);
    const std::string system = read_file(kExamples / "positioning" / "SYSTEM.DAT");
    const std::string head =
        "@BATCH ON\nN\n3\nREPORT.DAT\nN\nOptimum forces\n\nREAD SYSTEM\nMOORING SYSTEM\nSYSTEM.DAT\nTHRUSTER DATA\n/\n"
        "AUTOMATIC THRUSTER ASSISTANCE DATA\n/\nY\nMASS\nvessel.out\nCURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\n/\n"
        "Return\nMOORING SYSTEM COMPUTATION\nN\nOPTIMUM FORCES IN POSITIONING SYSTEM\n";

    write_file(dir_ / "SYSTEM.DAT", system);
    input(head + "Terminate\n");
    const Outcome none = run("-L", 120);
    EXPECT_EQ(none.code, 7);
    EXPECT_TRUE(has(none.listing, "\n     *** WARNING ***\n     NB! No optimization possible.\n"
                                  "     All lines fixed. No thrusters exist.\n"))
        << none.listing;

    // Thruster 3 manual, the winch of line 5 allowed.
    std::string changed = std::regex_replace(system, std::regex(R"((\n    3    110\.00 .* 400\.)    2\n)"), "$1    1\n");
    changed = std::regex_replace(changed, std::regex(R"(\n      5      1      1      0      1\n)"),
                                 "\n      5      1      1      1      1\n");
    ASSERT_NE(changed, system);
    write_file(dir_ / "SYSTEM.DAT", changed);
    input(head + "/\n/\nTerminate\n");
    const Outcome few = run("-L", 120);
    EXPECT_EQ(few.code, 7);
    EXPECT_TRUE(has(few.listing, " Include thrusters in optimisation ? (N)"));
    EXPECT_TRUE(has(few.listing, " Include line tensions in optimisation ? (N)"));
    EXPECT_TRUE(has(few.listing, "\n *** Error: Too few thrusters and mooring lines\n            to do optimization ***\n"))
        << few.listing;

    // The guide quotes both endings (```output).
    const auto quoted = fenced(read_file(kExamples / ".." / "docs" / "positioning.md"), "output");
    EXPECT_EQ(quoted.size(), 2u);
    const std::string both = without_trailing_blanks(none.listing) + without_trailing_blanks(few.listing);
    for (const std::string& b : quoted) EXPECT_TRUE(has(both, without_trailing_blanks(b))) << b;
}

}  // namespace

}  // namespace test_positioning_example
