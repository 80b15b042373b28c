// OPTIMUM LINE TENSIONS beyond what the lines hold, in a whole run: tensions
// beyond a line's table or above its breaking load are named line by line
// before the question whether to go on with them and in the report; the
// look-up by horizontal tension reports a tension beyond the table as a
// tension, not as a distance; and a force beyond what every line in use can
// hold (none kept unchanged, every winch free) says so, prints the limit as
// what it is, and offers no more lines in use and no fewer kept unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "guide_block.hpp"
#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::has;

// A value in kN as the item prints it in its words: one decimal, no blanks.
std::string kn(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

struct Row {
    int line = 0;
    double h = 0.0, t = 0.0;
};

// The rows of the first table of optimum tensions in LISTING.
std::vector<Row> optimum_rows(const std::string& listing) {
    std::vector<Row> rows;
    const std::size_t at = listing.find("     Line     Hor.        Total      length (m)    length (m)\n");
    if (at == std::string::npos) return rows;
    std::istringstream in(listing.substr(at));
    std::string text;
    std::getline(in, text);
    std::getline(in, text);  // the blank line under the heading
    while (std::getline(in, text) && !text.empty()) {
        std::istringstream r(text);
        Row row;
        if (!(r >> row.line >> row.h >> row.t)) break;
        rows.push_back(row);
    }
    return rows;
}

// The block that begins with "** CANNOT FIND A SOLUTION **", its lines
// joined by single blanks.
std::string cannot_block(const std::string& listing) {
    const std::size_t b = listing.find("       ** CANNOT FIND A SOLUTION **\n");
    if (b == std::string::npos) return "";
    std::istringstream in(listing.substr(b));
    std::string text, out;
    while (std::getline(in, text) && text.size() > 7 && text.starts_with("       "))
        out += (out.empty() ? "" : " ") + text.substr(7);
    return out;
}

// The guide's excerpt NAME (docs/positioning.md) is the lines of LISTING
// from the one that starts with FIRST up to the first blank one (trailing
// blanks cut), in one fenced block.
void guide_excerpt(const std::string& name, const std::string& listing, const std::string& first) {
    SCOPED_TRACE(name);
    std::string text;
    const std::size_t b = listing.find("\n" + first);
    ASSERT_NE(b, std::string::npos) << first;
    std::istringstream in(listing.substr(b + 1));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t e = line.find_last_not_of(' ');
        if (e == std::string::npos) break;
        text += line.substr(0, e + 1) + "\n";
    }
    const std::string begin = "<!-- Made from a run by tests/app/test_optimum_beyond_tables_run.cpp "
                              "(DORVAK_GUIDE_PRINTOUTS_WRITE=1 writes it afresh): " + name + " -->\n";
    const std::string end = "<!-- End of " + name + ". -->\n";
    compare_or_write(fs::path(DORVAK_EXAMPLES_DIR) / ".." / "docs" / "positioning.md", begin, end,
                     begin + "```\n" + text + "```\n" + end, "DORVAK_GUIDE_PRINTOUTS_WRITE");
}

class OptimumBeyondTables : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "optimum_beyond_tables");
    }
};

TEST_F(OptimumBeyondTables, LinesAreNamedAndTheLimitIsWhatItSays) {
    const Outcome r = run("-L", 120);
    // The second optimum finds no tensions, which ends a batch run.
    ASSERT_EQ(r.code, 7) << r.err << r.listing;
    const std::string& lis = r.listing;
    // Line 1's table has its 20 points, line 2's six more, put where the
    // look-up between the grid's rows would miss the line (the rows read
    // from line 1's title run on into line 2's table).
    auto t1 = characteristic_rows(lis, 1);
    const auto t2 = characteristic_rows(lis, 2);
    ASSERT_EQ(t1.size(), 46u) << lis;
    ASSERT_EQ(t2.size(), 26u) << lis;
    t1.resize(20);
    const double h1max = t1.back()[2], t1max = t1.back()[1];
    EXPECT_EQ(t1max, 2000.0);  // the table's maximum tension in INFILE.DAT
    EXPECT_EQ(t2.back()[1], 5000.0);

    // The first optimum: line 1 beyond its table, line 2 inside its own but
    // above its breaking load (2000 kN in INFILE.DAT); lines 3 and 4 inside
    // their tables (the same as line 1's) and below theirs (8000 kN).
    const std::vector<Row> rows = optimum_rows(lis);
    ASSERT_EQ(rows.size(), 4u) << lis;
    EXPECT_GT(rows[0].h, h1max);
    EXPECT_LT(rows[0].t, 8000.0);
    EXPECT_LT(rows[1].h, t2.back()[2]);
    EXPECT_GT(rows[1].h, t2.front()[2]);
    EXPECT_GT(rows[1].t, 2000.0);
    for (int k : {2, 3}) {
        EXPECT_GT(rows[k].h, t1.front()[2]);
        EXPECT_LT(rows[k].h, h1max);
        EXPECT_LT(rows[k].t, 8000.0);
    }
    const std::string warning = " ********** WARNING 12 from TENOPT ************\n"
                                " Optimum tensions beyond what these lines' tables or breaking loads hold:\n"
                                " Line 1: horizontal tension " + kn(rows[0].h) + " kN, beyond its table (up to " +
                                kn(h1max) + " kN):\n"
                                "         its fairlead tension and winch run are extrapolated.\n"
                                " Line 2: fairlead tension " + kn(rows[1].t) + " kN, above its breaking load of 2000.0 kN.\n";
    const std::size_t w = lis.find(warning);
    ASSERT_NE(w, std::string::npos) << lis << "\n" << warning;
    EXPECT_EQ(lis.find("WARNING 12 from TENOPT", w + warning.size()), std::string::npos) << "named once";
    EXPECT_LT(w, lis.find("Do you want to continue with these line tensions ?"));
    const std::size_t rw = r.report.find(warning);
    ASSERT_NE(rw, std::string::npos) << r.report;
    EXPECT_LT(rw, r.report.find("     NOT used in further computations !"));

    // The look-up by horizontal tension speaks of a tension, in kN.
    EXPECT_TRUE(has(lis, "\n\n ***** Module XLTEN \n"
                         "     HORIZONTAL TENSION OF LINE  1    0.22213E+04 KN\n"
                         "     BEYOND THE LINE'S CHARACTERISTIC TABLE; VALUES EXTRAPOLATED.\n"
                         "     MAX HORIZONTAL TENSION IS    0.16777E+04 KN \n"))
        << lis;
    EXPECT_EQ(kn(rows[0].h), "2221.3");
    EXPECT_EQ(kn(h1max), "1677.7");
    EXPECT_FALSE(has(lis, "ATTEMPT TO PLACE UPPER TERMINAL")) << lis;

    // The second optimum: every line in use and none kept, the force beyond
    // them.  The limit printed is the minimum tension plus five times the
    // largest tension of line 1's table, as the words say.
    const std::string block = cannot_block(lis);
    ASSERT_FALSE(block.empty()) << lis;
    const double limit = 100.0 + 5.0 * t1max;
    EXPECT_TRUE(has(block, " kN, above " + kn(limit) +
                               " kN: the minimum horizontal tension (100.0 kN) plus five times the largest tension "
                               "of line 1's table (" + kn(t1max) + " kN). "))
        << block;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(block, m, std::regex(R"(with line ([0-9]+) at ([0-9.]+) kN, above)"))) << block;
    EXPECT_GT(std::stod(m[2]), limit);
    EXPECT_TRUE(block.ends_with(
        "The force is beyond what the lines in use can hold within that limit. To find one: more or stronger "
        "lines, a smaller force or line 1's table up to a higher tension (the limit grows with it). A higher table "
        "makes the look-up of the tensions found valid, not the lines able to carry them: tensions found above a "
        "line's breaking load are named after the table."))
        << block;
    EXPECT_FALSE(has(block, "WINCH MAY (NOT) BE RUN")) << block;
    EXPECT_FALSE(has(block, "kept unchanged")) << block;

    // The guide shows both as the run prints them.
    guide_excerpt("optimum tensions beyond the lines", lis, " ********** WARNING 12 from TENOPT");
    guide_excerpt("optimum tensions of an overload", lis, "       ** CANNOT FIND A SOLUTION **");
}

}  // namespace
