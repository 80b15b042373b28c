// Optimum line tensions: the chosen tensions balance the external force and
// moment together with the lines kept, every chosen line carries at least
// the minimum tension, and the fairlead tensions and winch runs are those of
// each line's characteristic at the new tension.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "computations/tenopt.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "frame/prtcom.hpp"
#include "spread_fixture.hpp"

namespace {

using model::MOORSYS;

class Tenopt : public testsupport::ScratchDialogueTest {
protected:
    Tenopt() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        spread::clear();
        spread::g_scale = 100.0;  // tensions of some hundred kN
    }
    // The present state of every line with the vessel at the origin, heading 0.
    static void present_state() {
        for (int k = 1; k <= model::MOORING_PTRS.nlin; ++k) {
            const int il = MOORSYS.iline(k);
            const double dx = MOORSYS.x1ganc(il) - MOORSYS.tpx1(il), dy = MOORSYS.x2ganc(il) - MOORSYS.tpx2(il);
            const double d = std::hypot(dx, dy) - MOORSYS.xwinch(il);
            MOORSYS.alfa(il) = static_cast<float>(std::atan2(dy, dx));
            MOORSYS.xhor(il) = static_cast<float>(std::hypot(dx, dy));
            MOORSYS.thor(il) = static_cast<float>(spread::th(d));
            MOORSYS.tens(il) = static_cast<float>(spread::tension(d));
        }
    }
    // Eight lines in pairs from the corners of a 100 m by 30 m deck, 20 deg
    // either side of the diagonals, all with winches, at their present state.
    static void corners() {
        int il = 0;
        for (const auto& c : {std::array<float, 2>{50, 15}, {50, -15}, {-50, 15}, {-50, -15}}) {
            const double base = std::atan2(c[1] > 0 ? 1.0 : -1.0, c[0] > 0 ? 1.0 : -1.0);
            for (const double d : {-0.35, 0.35}) {
                const double a = base + d;
                spread::add({++il, c[0], c[1], static_cast<float>(c[0] + 500 * std::cos(a)),
                             static_cast<float>(c[1] + 500 * std::sin(a)), 1, 1});
            }
        }
        present_state();
    }
    // Sum of the line forces (horizontal tensions along the directions) and the external force.
    static std::array<double, 3> residual(double f, double dir, double m) {
        std::array<double, 3> r{f * std::cos(dir), f * std::sin(dir), m};
        for (int k = 1; k <= model::MOORING_PTRS.nlin; ++k) {
            const int il = MOORSYS.iline(k);
            if (MOORSYS.intact(il) == 0) continue;
            const double a = MOORSYS.alfa(il), h = MOORSYS.thor(il);
            r[0] += h * std::cos(a);
            r[1] += h * std::sin(a);
            r[2] += h * (MOORSYS.tpx1(il) * std::sin(a) - MOORSYS.tpx2(il) * std::cos(a));
        }
        return r;
    }
};

TEST_F(Tenopt, ChosenTensionsBalanceTheForceAboveTheMinimum) {
    struct Case {
        float f, dir, m;
        std::string keep;  // answers to "Line number"
        float offset;
    } cases[] = {{300000, 0.3f, 2.0e6f, "0\n", 10}, {150000, 2.5f, -1.0e6f, "2\n0\n", 0}, {0, 0, 0, "0\n", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        spread::clear();
        spread::g_scale = 100.0;
        corners();
        const float h2 = MOORSYS.thor(2);
        restart(c.keep + "150\n" + std::to_string(c.offset) + "\n\nY\nY\n");
        new_listing();
        computations::TENOPT(0.0f, c.f, c.dir, c.m, frame::UNITNO.unit_list());
        const std::string lis = new_listing();
        ASSERT_EQ(lis.find("CANNOT FIND"), std::string::npos) << lis;
        EXPECT_NE(lis.find("\n     External Force: Magnitude ......... :"), std::string::npos) << lis;
        const auto r = residual(c.f, c.dir, c.m);
        EXPECT_NEAR(r[0], 0.0, 50.0);
        EXPECT_NEAR(r[1], 0.0, 50.0);
        EXPECT_NEAR(r[2], 0.0, 2000.0);
        const bool kept2 = c.keep == "2\n0\n";
        for (int il = 1; il <= 8; ++il) {
            SCOPED_TRACE(il);
            const float h = MOORSYS.thor(il);
            if (kept2 && il == 2) {
                EXPECT_EQ(h, h2);
                continue;
            }
            EXPECT_GE(h, 150000.0f - 1.0f);
            // the fairlead tension and the winch run are the characteristic's at H
            const double x = std::sqrt((h / spread::g_scale - 1000.0) * 100.0);
            EXPECT_NEAR(MOORSYS.tens(il), spread::tension(x), 2e-4 * spread::tension(x));
            EXPECT_NEAR(MOORSYS.xwinch(il), MOORSYS.xhor(il) - x, 0.05);
        }
        EXPECT_NE(report().find("     Used in further computations !"), std::string::npos);
    }
}

TEST_F(Tenopt, DeclinedTensionsLeaveTheLinesAsTheyWere) {
    corners();
    const auto before = MOORSYS.linrea.all();
    const std::vector<float> copy(before.begin(), before.end());
    input("0\n100\n5\n\nN\nY\n");
    computations::TENOPT(0.0f, 100000.0f, 1.0f, 0.0f, frame::UNITNO.unit_list());
    const auto after = MOORSYS.linrea.all();
    EXPECT_TRUE(std::equal(after.begin(), after.end(), copy.begin()));
    const std::string rep = report();
    EXPECT_NE(rep.find("         * OPTIMUM LINE TENSIONS *\n         -------------------------\n"), std::string::npos)
        << rep;
    EXPECT_NE(rep.find("     NOT used in further computations !"), std::string::npos);
}

TEST_F(Tenopt, TooFewLinesAndOneSidedMomentsEndTheItem) {
    // three winch lines, one broken
    spread::radial(3, 30, 500);
    for (int il = 1; il <= 3; ++il) MOORSYS.iwirun(il) = 1;
    MOORSYS.intact(2) = 0;
    present_state();
    input("");
    computations::TENOPT(0.0f, 100000.0f, 1.0f, 0.0f, frame::UNITNO.unit_list());
    EXPECT_NE(whole_listing().find("\n     Minimum 3 lines have to be in use\n"), std::string::npos) << whole_listing();

    // three lines whose fairleads all lie ahead of the origin and point to starboard: all moments positive
    spread::clear();
    spread::g_scale = 100.0;
    for (int k = 1; k <= 3; ++k) spread::add({k, 50.0f + 10 * k, 0, 50.0f + 10 * k + 100 * k, 500, 1, 1});
    present_state();
    restart("100\n5\n\n");
    new_listing();
    computations::TENOPT(0.0f, 100000.0f, 1.0f, 0.0f, frame::UNITNO.unit_list());
    const std::string lis = new_listing();
    EXPECT_NE(lis.find("       ** CANNOT FIND A SOLUTION **\n       All lines give positive moments\n"), std::string::npos)
        << lis;
    // Every intact line is in use and none kept: the lines themselves must change.
    EXPECT_NE(lis.find("       All lines give positive moments\n"
                       "       To find one: lines whose moments about the vessel origin have the other\n"
                       "       sign.\n"),
              std::string::npos)
        << lis;

    // The same three with a fourth line on the other side whose winch is fixed.
    spread::clear();
    spread::g_scale = 100.0;
    for (int k = 1; k <= 3; ++k) spread::add({k, 50.0f + 10 * k, 0, 50.0f + 10 * k + 100 * k, 500, 1, 1});
    spread::add({4, 50.0f, 0, 50.0f, -500, 1, 0});
    present_state();
    restart("100\n5\n\n");
    new_listing();
    computations::TENOPT(0.0f, 100000.0f, 1.0f, 0.0f, frame::UNITNO.unit_list());
    const std::string fixed = new_listing();
    EXPECT_NE(fixed.find("       All lines give positive moments\n"
                         "       To find one: the winches of lines with moments of the other sign (WINCH\n"
                         "       MAY (NOT) BE RUN).\n"),
              std::string::npos)
        << fixed;
}

// Tensions taken beyond what a line holds are named, each line once per
// reason, on the screen before the question whether to go on with them and in
// the report before "Used in further computations !": a horizontal tension
// beyond the last row of the line's table or below its first (its fairlead
// tension and winch run then extrapolated), a fairlead tension above the
// line's breaking load.  The eight corner lines under a large force, the
// minimum below the tables' first row (110 kN), and breaking loads of 600 kN
// on the odd lines; which line is named for what is read from the tensions
// taken over and the tables themselves.
TEST_F(Tenopt, TensionsOutsideTheTablesOrAboveTheBreakingLoadsAreNamed) {
    corners();
    for (int il = 1; il <= 8; ++il) MOORSYS.brklin(il) = il % 2 == 1 ? 600000.0f : 1.0e9f;
    restart("0\n100\n5\n\nY\nY\n");
    new_listing();
    computations::TENOPT(0.0f, 2.5e6f, 0.4f, 0.0f, frame::UNITNO.unit_list());
    const std::string lis = new_listing();
    ASSERT_EQ(lis.find("CANNOT FIND"), std::string::npos) << lis;

    const auto kn = [](float newtons) {
        const std::string f = plat::fio::format("(F14.1)", newtons / 1000.0f);
        return f.substr(f.find_first_not_of(' '));
    };
    std::vector<std::string> named;
    int beyond = 0, below = 0, above = 0;
    for (int il = 1; il <= 8; ++il) {
        const float h = MOORSYS.thor(il), t = MOORSYS.tens(il);
        const std::string name = "Line " + std::to_string(il) + ": ";
        if (h > MOORSYS.txlc(spread::kPoints, 1, il)) {
            ++beyond;
            named.push_back(name + "horizontal tension " + kn(h) + " kN, beyond its table (up to " +
                            kn(MOORSYS.txlc(spread::kPoints, 1, il)) + " kN):");
        } else if (h < MOORSYS.txlc(1, 1, il)) {
            ++below;
            named.push_back(name + "horizontal tension " + kn(h) + " kN, below its table (from " +
                            kn(MOORSYS.txlc(1, 1, il)) + " kN):");
        }
        if (h > MOORSYS.txlc(spread::kPoints, 1, il) || h < MOORSYS.txlc(1, 1, il))
            named.push_back(std::string(name.size(), ' ') + "its fairlead tension and winch run are extrapolated.");
        if (t > MOORSYS.brklin(il)) {
            ++above;
            named.push_back(name + "fairlead tension " + kn(t) + " kN, above its breaking load of 600.0 kN.");
        }
    }
    // The case holds every kind of warning, and lines without any.
    EXPECT_GT(beyond, 0);
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
    EXPECT_LT(named.size(), 8u * 3u);
    std::string warning = " ********** WARNING 12 from TENOPT ************\n"
                          " Optimum tensions beyond what these lines' tables or breaking loads hold:\n";
    for (const std::string& l : named) warning += " " + l + "\n";
    const std::size_t w = lis.find(warning);
    ASSERT_NE(w, std::string::npos) << lis << "\n" << warning;
    EXPECT_LT(lis.rfind("     Line     Hor.        Total      length (m)    length (m)"), w);
    EXPECT_LT(w, lis.find("Do you want to continue with these line tensions ?"));
    const std::string rep = report();
    const std::size_t rw = rep.find(warning);
    ASSERT_NE(rw, std::string::npos) << rep;
    // Only blank lines between the warning and the closing words.
    const std::size_t after = rep.find_first_not_of(" \n", rw + warning.size());
    EXPECT_EQ(rep.compare(after, 30, "Used in further computations !"), 0) << rep.substr(rw);
}

// The block that begins with "** CANNOT FIND A SOLUTION **" in LISTING, its
// lines (indented 7) joined by single blanks, so that what it says can be read
// whatever the breaks of its lines.
std::string cannot_block(const std::string& listing) {
    const std::size_t b = listing.find("\n       ** CANNOT FIND A SOLUTION **\n");
    if (b == std::string::npos) return "";
    std::string out;
    for (const std::string& l : testsupport::lines_of(listing.substr(b + 1))) {
        if (!l.starts_with("       ") || l.size() <= 7) break;
        out += (out.empty() ? "" : " ") + l.substr(7);
    }
    return out;
}

// No basis of three lines within the iterations: the item says which three
// lines came nearest and which line's tension kept them from it, below the
// minimum or above the upper limit (the minimum plus five times the largest
// tension of the first line's table), and what to change: more lines in use
// only where an intact line's winch is fixed, fewer lines kept unchanged only
// where the user kept one, and in the ordinary overload that the force is
// beyond what the lines hold, with what can be changed.  Three winch lines
// pulling the vessel towards +x, their moments of both signs, have one basis:
// an external force towards +x needs them slack, a small one towards -x
// needs one of them below the minimum, a huge one more tension than the
// limit.  A fourth line, pulling towards +x from the vessel origin, is absent,
// fixed (its winch may not be run) or kept unchanged by the user; its present
// tension then joins the force, and the force is set off by as much.  The
// tensions the basis needs are solved here apart, in double precision.
TEST_F(Tenopt, NoBasisNamesTheNearestLinesTheLimitAndWhatApplies) {
    enum class Need { slack, lower, above };
    enum class Fourth { none, fixed, kept };
    struct Case {
        const char* what;
        float f, dir;
        Need need;
    } cases[] = {{"pushed towards the anchors", 100000.0f, 0.0f, Need::slack},
                 {"pushed away with less than the minimum tensions give", 100000.0f, plat::fm::pi_f, Need::lower},
                 {"pushed away with more than the lines carry", 1.0e9f, plat::fm::pi_f, Need::above}};
    // What to change, by what is needed and the fourth line (the words of the run).
    const auto advice = [](Need n, Fourth f) -> std::string {
        const std::string more = "more lines in use (WINCH MAY (NOT) BE RUN), ";
        const std::string kept = "fewer lines kept unchanged, ";
        const std::string over = "more or stronger lines, a smaller force or line 1's table up to a higher tension "
                                 "(the limit grows with it). A higher table makes the look-up of the tensions found "
                                 "valid, not the lines able to carry them: tensions found above a line's breaking "
                                 "load are named after the table.";
        switch (n) {
            case Need::slack:
                return "The lines in use cannot balance the force and its moment together. To find one: " +
                       std::string(f == Fourth::none  ? "lines pulling in other directions or from other places, or "
                                                        "another force."
                                   : f == Fourth::fixed ? "more lines in use, pulling in other directions or from other "
                                                          "places (WINCH MAY (NOT) BE RUN)."
                                                        : "fewer lines kept unchanged.");
            case Need::lower:
                return "To find one: a lower minimum tension" +
                       std::string(f == Fourth::none    ? "."
                                   : f == Fourth::fixed ? " or more lines in use that pull against the force (WINCH "
                                                          "MAY (NOT) BE RUN)."
                                                        : " or fewer lines kept unchanged.");
            case Need::above:
                return "The force is beyond what the lines in use can hold within that limit. To find one: " +
                       (f == Fourth::fixed ? more : f == Fourth::kept ? kept : std::string()) + over;
        }
        return "";
    };
    for (const Fourth fourth : {Fourth::none, Fourth::fixed, Fourth::kept}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(static_cast<int>(fourth));
            spread::clear();
            spread::g_scale = 100.0;
            spread::add({1, 50, 15, 50 + 500 * std::cos(0.1f), 15 + 500 * std::sin(0.1f), 1, 1});
            spread::add({2, 50, -15, 50 + 500 * std::cos(-0.1f), -15 + 500 * std::sin(-0.1f), 1, 1});
            spread::add({3, -50, 5, 450, 25, 1, 1});
            if (fourth != Fourth::none) spread::add({4, 0, 0, 500, 0, 1, fourth == Fourth::kept ? 1 : 0});
            present_state();
            const double h4 = fourth == Fourth::none ? 0.0 : MOORSYS.thor(4);
            // The force along x, set off by the fourth line's pull.
            const double fx = c.f * std::cos(c.dir) - h4;
            const float f = static_cast<float>(std::fabs(fx)), dir = fx >= 0.0 ? 0.0f : plat::fm::pi_f;
            const auto before = MOORSYS.linrea.all();
            const std::vector<float> copy(before.begin(), before.end());
            // The line kept, the minimum, the offset, its direction offered, the pause.
            restart(std::string(fourth == Fourth::kept ? "4\n" : "") + "100\n5\n\n\n");
            new_listing();
            computations::TENOPT(0.0f, f, dir, 0.0f, frame::UNITNO.unit_list());
            const std::string lis = new_listing();

            // The basis: columns (cos + 1e-6, sin + 1e-6, moment), tensions above 100 kN.
            const double tmin = 100000.0;
            std::array<std::array<double, 4>, 3> a{};  // rows x, y, moment; column 4 the right-hand side
            for (int il = 1; il <= 3; ++il) {
                const double al = MOORSYS.alfa(il), co = std::cos(al) + 1e-6, si = std::sin(al) + 1e-6;
                const double m = MOORSYS.tpx1(il) * si - MOORSYS.tpx2(il) * co;
                a[0][il - 1] = co;
                a[1][il - 1] = si;
                a[2][il - 1] = m;
                a[0][3] -= tmin * co;
                a[1][3] -= tmin * si;
                a[2][3] -= tmin * m;
            }
            a[0][3] -= f * std::cos(dir) + h4;
            a[1][3] -= f * std::sin(dir);
            for (int p = 0; p < 3; ++p) {  // Gauss-Jordan with partial pivoting
                int piv = p;
                for (int r = p + 1; r < 3; ++r)
                    if (std::fabs(a[r][p]) > std::fabs(a[piv][p])) piv = r;
                std::swap(a[p], a[piv]);
                for (int r = 0; r < 3; ++r) {
                    if (r == p) continue;
                    const double q = a[r][p] / a[p][p];
                    for (int k = p; k < 4; ++k) a[r][k] -= q * a[p][k];
                }
            }
            double tablemax = 0.0;
            for (int i = 1; i <= spread::kPoints; ++i) tablemax = std::max(tablemax, double(MOORSYS.tenslc(i, 1, 1)));
            const double limit = 5.0 * tablemax;
            int worst = 0;
            double outside = -1.0, dtw = 0.0;
            for (int e = 0; e < 3; ++e) {
                const double dt = a[e][3] / a[e][e];
                const double o = dt <= 0.0 ? -dt : std::max(dt - limit, 0.0);
                if (o > outside) {
                    outside = o;
                    worst = e + 1;
                    dtw = dt;
                }
            }
            ASSERT_GT(outside, 0.0) << "the case has a valid basis";
            const Need need = dtw > 0.0 ? Need::above : tmin + dtw >= 0.0 ? Need::lower : Need::slack;
            ASSERT_EQ(need, c.need);

            const std::string block = cannot_block(lis);
            ASSERT_FALSE(block.empty()) << lis;
            const std::regex nearest(
                R"(Nearest: lines +([0-9]+), +([0-9]+) and +([0-9]+), with line +([0-9]+) at +(-?[0-9.]+) kN,)");
            std::smatch m;
            ASSERT_TRUE(std::regex_search(block, m, nearest)) << block;
            std::vector<int> lines{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
            std::sort(lines.begin(), lines.end());
            EXPECT_EQ(lines, (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(std::stoi(m[4]), worst);
            EXPECT_NEAR(std::stod(m[5]), (tmin + dtw) / 1000.0, 1e-4 * std::fabs(tmin + dtw) / 1000.0 + 0.1);
            EXPECT_TRUE(block.starts_with("** CANNOT FIND A SOLUTION ** No three of the lines in use hold the force "
                                          "with every line in use at the minimum horizontal tension of 100.0 kN or "
                                          "more: 200 tries. "))
                << block;
            if (need == Need::above) {
                // The limit printed is the minimum plus five times the table's largest tension, as said.
                const std::regex above(
                    R"(kN, above ([0-9.]+) kN: the minimum horizontal tension \(100\.00? kN\) plus five times the largest )"
                    R"(tension of line 1's table \(([0-9.]+) kN\)\.)");
                ASSERT_TRUE(std::regex_search(block, m, above)) << block;
                EXPECT_NEAR(std::stod(m[1]), (limit + tmin) / 1000.0, 0.1);
                EXPECT_NEAR(std::stod(m[2]), tablemax / 1000.0, 0.05);
                EXPECT_NEAR(std::stod(m[1]), 100.0 + 5.0 * std::stod(m[2]), 0.3);
                // The figures add up as printed.
                EXPECT_EQ(std::llround(std::stod(m[1]) * 100.0), 10000 + 5 * std::llround(std::stod(m[2]) * 100.0));
            } else {
                EXPECT_TRUE(testsupport::has(block, "kN, below the minimum horizontal tension. ")) << block;
            }
            EXPECT_TRUE(block.ends_with(advice(need, fourth))) << block << "\n" << advice(need, fourth);
            for (const std::string& l : testsupport::lines_of(lis)) EXPECT_LE(l.size(), 80u) << l;
            const auto after = MOORSYS.linrea.all();
            EXPECT_TRUE(std::equal(after.begin(), after.end(), copy.begin()));
        }
    }
}

// The limit's figures add up as printed where the table's top has more
// than one decimal in kN (6000.04 kN, a line whose top row holds a current
// across it): 100.0 + 5 x 6000.0 printed as 30100.2 did not.  Each figure
// then has two decimals, and the limit printed lies within 0.03 kN of the
// limit the item used (solved here from the table apart).
TEST_F(Tenopt, TheLimitAddsUpAsPrinted) {
    spread::clear();
    // The table's top, at 1000 m: 6000.04 kN.
    spread::g_scale = 6000040.0 / (11000.0 * std::sqrt(1.0 + spread::kVert * spread::kVert));
    spread::add({1, 50, 15, 50 + 500 * std::cos(0.1f), 15 + 500 * std::sin(0.1f), 1, 1});
    spread::add({2, 50, -15, 50 + 500 * std::cos(-0.1f), -15 + 500 * std::sin(-0.1f), 1, 1});
    spread::add({3, -50, 5, 450, 25, 1, 1});
    present_state();
    restart("100\n5\n\n\n");
    new_listing();
    computations::TENOPT(0.0f, 1.0e9f, plat::fm::pi_f, 0.0f, frame::UNITNO.unit_list());
    const std::string block = cannot_block(new_listing());
    double tablemax = 0.0;
    for (int i = 1; i <= spread::kPoints; ++i) tablemax = std::max(tablemax, double(MOORSYS.tenslc(i, 1, 1)));
    ASSERT_NEAR(tablemax / 1000.0, 6000.04, 0.002);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        block, m,
        std::regex(R"(kN, above ([0-9]+)\.([0-9]{2}) kN: the minimum horizontal tension \(([0-9]+)\.([0-9]{2}) kN\) plus )"
                   R"(five times the largest tension of line 1's table \(([0-9]+)\.([0-9]{2}) kN\)\.)")))
        << block;
    const auto hundredths = [&](int i) { return std::stoll(m[i]) * 100 + std::stoll(m[i + 1]); };
    const long long limit = hundredths(1), tmin = hundredths(3), top = hundredths(5);
    EXPECT_EQ(limit, tmin + 5 * top) << block;
    EXPECT_EQ(tmin, 10000);
    EXPECT_EQ(top, 600004);
    EXPECT_NEAR(static_cast<double>(limit) / 100.0, 100.0 + 5.0 * tablemax / 1000.0, 0.03);
}

}  // namespace

namespace {

// The report copy against gfortran writing the same layouts with the values
// the item stored.
TEST_F(Tenopt, ReportCopyIsWhatGfortranWrites) {
    corners();
    restart("0\n150\n10\n30\nY\nY\n");
    computations::TENOPT(0.0f, 300000.0f, 0.3f, 2.0e6f, frame::UNITNO.unit_list());
    std::vector<float> v;
    for (int il = 1; il <= 8; ++il) {
        v.push_back(MOORSYS.thor(il) / 1000.0f);
        v.push_back(MOORSYS.tens(il) / 1000.0f);
        v.push_back(MOORSYS.xwinch(il));
    }
    const std::string body = R"(
  open(20, file='rep.txt', status='replace')
  write(20, '(/,/,/,/,9X,A,/,9X,A,/)') '* OPTIMUM LINE TENSIONS *', repeat('-', 25)
  write(20, '(5X,A,F11.1,A)') 'Heading of Vessel ................. :', 0.0, ' deg'
  write(20, '(5X,A,F11.1,A)') 'External Force: Magnitude ......... :', 300000.0 / 1000.0, ' kN'
  write(20, '(5X,A,F11.1,A)') '                Direction from North:', 0.3 * (180.0 / 3.1415927), ' deg'
  write(20, '(5X,A,G11.5,A)') 'External Moment ................... :', 2.0e6 / 1000.0, ' kNm'
  write(20, '(A)') ''
  write(20, '(/,5X,A,F10.1,A)') 'Optimization for Offset ..... :', 10.0, ' m'
  write(20, '(/,5X,A,F10.1,A)') 'In Direction rel. North ..... :', 30.0, ' deg'
  write(20, '(/,/,5X,A,/,5X,A,/)') '            Tension (kN)        Winched        Total', &
    'Line     Hor.        Total      length (m)    length (m)'
  do k = 1, 8
    i = 3 * (k - 1)
    write(20, '(5X,I3,F11.1,F12.1,2X,F10.1,7X,''('',F8.1,'' )'')') k, v(i + 1), v(i + 2), v(i + 3), v(i + 3)
  end do
  write(20, '(/,5X,A)') 'Used in further computations !'
  close(20)
)";
    const std::string theirs = spread::gfortran(dir_, v, body, "rep.txt");
    if (theirs.empty()) GTEST_SKIP() << "gfortran not found";
    EXPECT_EQ(report(), theirs);
}

}  // namespace
