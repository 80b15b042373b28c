// The anchors of lines given by their tension (inilin 1) after the vessel
// moved to an equilibrium, in whole runs: the lines follow the vessel there
// (the LINE INITIALIZING DATA shows the directions, tensions and distances
// where it stands, checked against the geometry and against MOVE VESSEL), a
// new current that makes every table again leaves every anchor within a few
// centimetres of where it stood, and the equilibrium in the current is that
// of the same system given by its anchors (inilin 3).  A current strong
// enough to move an anchor by more than its table's step has it named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "guide_block.hpp"
#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::has;

constexpr double kDeg = 0.017453292519943295;

struct Position {
    double x = 0.0, y = 0.0, yaw = 0.0;  // m, m, deg
};

// The N-th (from 0) equilibrium of LISTING: the row of values under its title.
Position equilibrium(const std::string& listing, int n) {
    std::size_t at = std::string::npos;
    for (int k = 0; k <= n; ++k) {
        at = listing.find("* EQUILIBRIUM POSITION *", at == std::string::npos ? 0 : at + 1);
        if (at == std::string::npos) return {-1e9, -1e9, -1e9};
    }
    std::istringstream in(listing.substr(at));
    std::string text;
    Position p{-1e9, -1e9, -1e9};
    for (int k = 0; k < 8 && std::getline(in, text); ++k) {
        std::istringstream r(text);
        Position v;
        std::string rest;
        if (r >> v.x >> v.y >> v.yaw && !(r >> rest)) return v;
    }
    return p;
}

using Table = std::map<int, std::pair<double, double>>;

// The rows of LISTING below the head at AT and the line after it, by line,
// as long as READ takes them (READ gives the line's number and two figures
// of a row, false where the table ends).
template <class Read>
Table rows_below(const std::string& listing, std::size_t at, Read read) {
    Table rows;
    if (at == std::string::npos) return rows;
    std::istringstream in(listing.substr(at));
    std::string text;
    std::getline(in, text);
    std::getline(in, text);
    int line = 0;
    double a = 0.0, b = 0.0;
    while (std::getline(in, text)) {
        std::istringstream r(text);
        if (!read(r, line, a, b)) break;
        rows[line] = {a, b};
    }
    return rows;
}

// The fairleads of the LINE DATA of the first POSITIONING SYSTEM PRINTOUT,
// by line: X, Y in vessel axes.
Table fairleads(const std::string& listing) {
    return rows_below(listing, listing.find("       data no.      run      broken"),
                      [](std::istringstream& r, int& line, double& x, double& y) {
                          int ic = 0;
                          std::string winch, state;
                          return static_cast<bool>(r >> line >> ic >> winch >> state >> x >> y);
                      });
}

// The T1 table of the last MOVE VESSEL of LISTING, by line: direction (deg),
// tension (kN).
Table move_table(const std::string& listing) {
    return rows_below(listing, listing.rfind("Line no.   Direction (deg)    Tension (kN)"),
                      [](std::istringstream& r, int& line, double& dir, double& t) {
                          return static_cast<bool>(r >> line >> dir >> t);
                      });
}

// The system file SOURCE with every line given by its anchor (inilin 3) at
// ANCHORS, its winch run 0.
std::string given_by_anchors(const std::string& source, const std::map<int, Init>& anchors) {
    std::istringstream in(source);
    std::string text, out;
    int record = 0, line = 0;
    while (std::getline(in, text)) {
        if (text == " LINE DATA") {
            record = 1;
        } else if (record > 0 && !text.starts_with(" '")) {
            if (record == 1) {
                std::istringstream r(text);
                int ic = 0, ini = 0, winch = 0, intact = 0;
                r >> line >> ic >> ini >> winch >> intact;
                std::ostringstream w;
                for (int v : {line, ic, 3, winch, intact}) w << "      " << v;
                text = w.str();
            } else if (record == 3) {
                std::ostringstream w;
                w.precision(2);
                w << std::fixed << " " << anchors.at(line).xg << "  " << anchors.at(line).yg << "  0.00";
                text = w.str();
            }
            record = record == 3 ? 0 : record + 1;
        } else if (record == 3) {
            text = " '  x1ganc      x2ganc       xwinch";
        }
        out += text + "\n";
    }
    return out;
}

// Whether TEXT holds nothing but blanks.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The angle A - B in degrees, within (-180, 180].
double angle_diff(double a, double b) { return std::remainder(a - b, 360.0); }

class AnchorsAfterEquilibrium : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "anchors_after_equilibrium");
    }
};

// Every line given by its tension: after the equilibrium (1.84 m, 1.27 m,
// 0.49 deg) the current makes every table again and puts every line in
// place again from its tension and direction there.  Its anchor moves only
// by what the new table changes, a few centimetres, where a line put in
// place from the tension and direction of the start moved its anchor 14 to
// 18 m, most of it the vessel's turn carried 1760 m out (15 m).  The same
// system given by those anchors finds the same equilibria.
TEST_F(AnchorsAfterEquilibrium, StayWhereTheyStoodAndTheEquilibriumIsThatOfTheAnchors) {
    const Outcome a = run("-L", 60);
    ASSERT_EQ(a.code, 0) << a.err << a.listing;
    const auto before = initializing(a.listing, 0), after = initializing(a.listing, 1);
    ASSERT_EQ(before.size(), 12u) << a.listing;
    ASSERT_EQ(after.size(), 12u) << a.listing;
    double most = 0.0;
    for (int il = 1; il <= 12; ++il) {
        SCOPED_TRACE(il);
        const double moved = std::hypot(after.at(il).xg - before.at(il).xg, after.at(il).yg - before.at(il).yg);
        EXPECT_LT(moved, 0.11);  // less than 0.1 m, to the printed centimetre
        most = std::max(most, moved);
        // Put in place again from its tension and direction, as they stood.
        EXPECT_EQ(after.at(il).tension, before.at(il).tension);
        EXPECT_EQ(after.at(il).dir, before.at(il).dir);
    }
    EXPECT_GT(most, 0.02) << "the new tables move the anchors a little";
    EXPECT_FALSE(has(a.listing, "from INIMOOR")) << a.listing;

    // The same system, each line given by the anchor the first run placed.
    const std::string source = read_file(dir_ / "INFILE.DAT");
    const std::string anchored = given_by_anchors(source, before);
    ASSERT_EQ(std::count(anchored.begin(), anchored.end(), '\n'), std::count(source.begin(), source.end(), '\n'));
    write_file(dir_ / "INFILE.DAT", anchored);
    const Outcome b = run("-L", 60);
    ASSERT_EQ(b.code, 0) << b.err << b.listing;
    const auto b_before = initializing(b.listing, 0), b_after = initializing(b.listing, 1);
    ASSERT_EQ(b_after.size(), 12u) << b.listing;
    for (int il = 1; il <= 12; ++il) {
        SCOPED_TRACE(il);
        EXPECT_EQ(b_before.at(il).xg, before.at(il).xg);
        EXPECT_EQ(b_before.at(il).yg, before.at(il).yg);
        EXPECT_EQ(b_after.at(il).xg, b_before.at(il).xg);  // an anchor given stays
        EXPECT_EQ(b_after.at(il).yg, b_before.at(il).yg);
    }

    // The equilibria: the first of the same anchors (to the printed 0.01),
    // the second of anchors less than 0.1 m apart, which moves the vessel
    // by no more than that (0.01 more for the printing) and turns it by
    // hundredths of a degree.
    const Position a1 = equilibrium(a.listing, 0), b1 = equilibrium(b.listing, 0);
    const Position a2 = equilibrium(a.listing, 1), b2 = equilibrium(b.listing, 1);
    EXPECT_NEAR(a1.x, 1.84, 0.011);
    EXPECT_NEAR(a1.yaw, 0.49, 0.011);
    EXPECT_NEAR(b1.x, a1.x, 0.011);
    EXPECT_NEAR(b1.y, a1.y, 0.011);
    EXPECT_NEAR(b1.yaw, a1.yaw, 0.011);
    EXPECT_NEAR(b2.x, a2.x, 0.11);
    EXPECT_NEAR(b2.y, a2.y, 0.11);
    EXPECT_NEAR(angle_diff(b2.yaw, a2.yaw), 0.0, 0.05);
    // The current moved the vessel on from the first equilibrium, by less
    // than a metre and a tenth of a degree.
    EXPECT_LT(std::hypot(a2.x - a1.x, a2.y - a1.y), 1.0);
    EXPECT_LT(std::fabs(angle_diff(a2.yaw, a1.yaw)), 0.1);
}

// The LINE INITIALIZING DATA after the vessel moved shows each line where it
// stands: its direction from the vessel's x axis and its distance as the
// geometry of the equilibrium gives them, and its tension there, the one
// MOVE VESSEL shows at that position; not the direction and tension of the
// start (the file's 40, 45 ... degrees and 1200 kN).
TEST_F(AnchorsAfterEquilibrium, TheLineInitializingDataShowsTheLinesWhereTheVesselStands) {
    const Outcome a = run("-L", 60);
    ASSERT_EQ(a.code, 0) << a.err << a.listing;
    const auto rows = initializing(a.listing, 0);
    const auto fl = fairleads(a.listing);
    ASSERT_EQ(rows.size(), 12u) << a.listing;
    ASSERT_EQ(fl.size(), 12u) << a.listing;
    const Position e = equilibrium(a.listing, 0);
    const double c = std::cos(e.yaw * kDeg), s = std::sin(e.yaw * kDeg);
    const double start[12] = {40, 45, 50, 320, 315, 310, 130, 135, 140, 230, 225, 220};
    for (int il = 1; il <= 12; ++il) {
        SCOPED_TRACE(il);
        const Init& r = rows.at(il);
        const auto [px, py] = fl.at(il);
        const double gx = e.x + px * c - py * s, gy = e.y + px * s + py * c;
        const double dx = r.xg - gx, dy = r.yg - gy;
        // The printed equilibrium (to 0.01) and the printed direction (to 0.1).
        EXPECT_NEAR(angle_diff(r.dir, std::atan2(dy, dx) / kDeg - e.yaw), 0.0, 0.06);
        EXPECT_NEAR(r.distance, std::hypot(dx, dy), 0.03);
        EXPECT_GT(std::fabs(angle_diff(r.dir, start[il - 1])), 0.3);
        EXPECT_GT(std::fabs(r.tension - 1200.0), 5.0);
    }

    // After the second equilibrium: the lines as MOVE VESSEL shows them where
    // the vessel stands (its tensions to 0.1 kN, its directions to 0.1 deg).
    const auto last = initializing(a.listing, 2);
    const auto moved = move_table(a.listing);
    ASSERT_EQ(last.size(), 12u) << a.listing;
    ASSERT_EQ(moved.size(), 12u) << a.listing;
    for (int il = 1; il <= 12; ++il) {
        SCOPED_TRACE(il);
        EXPECT_NEAR(angle_diff(last.at(il).dir, moved.at(il).first), 0.0, 0.11);
        EXPECT_NEAR(last.at(il).tension, moved.at(il).second, 0.056);
    }
}

// A current of 3.5 m/s changes the tables enough that the tension of a line
// lies metres further out: the anchors put there move by more than the step
// between the rows of their tables, and each such line is named with how
// far its anchor moved, as the printouts before and after show it.
TEST_F(AnchorsAfterEquilibrium, AnAnchorMovedByMoreThanATableStepIsNamed) {
    copy_fixture(dir_, "anchors_after_equilibrium", {"STRONG.INP"});
    fs::rename(dir_ / "STRONG.INP", dir_ / "DORVAK.INP");
    const Outcome a = run("-L", 60);
    ASSERT_EQ(a.code, 0) << a.err << a.listing;
    const auto before = initializing(a.listing, 0), after = initializing(a.listing, 1);
    ASSERT_EQ(after.size(), 12u) << a.listing;
    static const std::regex warning(
        " \\*+ WARNING  8 from INIMOOR \\*+\n"
        " Line +([0-9]+): its anchor moved +([0-9.]+) m when the line was put in place again\n"
        " \\(its table made again\\) from its tension, +([0-9.]+) kN, along its direction:\n"
        " more than the +([0-9.]+) m between its table's rows there\\.  A line given\n"
        " by its anchor \\(inilin 3\\) keeps its anchor where it stands\\.\n");
    int named = 0;
    for (auto m = std::sregex_iterator(a.listing.begin(), a.listing.end(), warning); m != std::sregex_iterator();
         ++m) {
        const int il = std::stoi((*m)[1]);
        SCOPED_TRACE(il);
        ASSERT_TRUE(after.contains(il));
        const double said = std::stod((*m)[2]), step = std::stod((*m)[4]);
        const double moved = std::hypot(after.at(il).xg - before.at(il).xg, after.at(il).yg - before.at(il).yg);
        EXPECT_NEAR(said, moved, 0.011);
        EXPECT_GE(said, step);  // to the printed centimetre
        EXPECT_GT(step, 0.5);  // a table of 30 rows
        EXPECT_NEAR(std::stod((*m)[3]), after.at(il).tension, 0.051);
        ++named;
    }
    EXPECT_GE(named, 1) << a.listing;
    // The guide shows the first.
    const std::size_t w = a.listing.find(" ********** WARNING  8 from INIMOOR");
    ASSERT_NE(w, std::string::npos);
    std::string first;
    std::istringstream in(a.listing.substr(w));
    for (std::string text; first.size() < 1000 && std::getline(in, text) && !blank(text);) first += text + "\n";
    const std::string name = "an anchor moved by more than a table step";
    const std::string begin = "<!-- Made from a run by tests/app/test_anchors_after_equilibrium_run.cpp "
                              "(DORVAK_GUIDE_PRINTOUTS_WRITE=1 writes it afresh): " + name + " -->\n";
    const std::string end = "<!-- End of " + name + ". -->\n";
    compare_or_write(fs::path(DORVAK_EXAMPLES_DIR) / ".." / "docs" / "system-file.md", begin, end,
                     begin + "```text\n" + first + "```\n" + end, "DORVAK_GUIDE_PRINTOUTS_WRITE");
    std::size_t warnings = 0;
    for (std::size_t p = a.listing.find("WARNING  8 from INIMOOR"); p != std::string::npos;
         p = a.listing.find("WARNING  8 from INIMOOR", p + 1))
        ++warnings;
    EXPECT_EQ(warnings, static_cast<std::size_t>(named)) << a.listing;
    // The tension stood; only the table moved its distance.
    for (int il = 1; il <= 12; ++il) EXPECT_EQ(after.at(il).tension, before.at(il).tension) << il;
}

}  // namespace
