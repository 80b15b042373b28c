// A current that varies with depth on lines whose characteristic has current
// forces (icurli 1), in a whole run: the current entered depth by depth as
// the guide shows it; every line's table made again for itself, each asking
// its own tension range; the anchors of the lines given by their tension put
// in place again, the anchor given by its position kept; and an answers file
// with one range per characteristic ending a batch run at "Min. Tension".
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "guide_block.hpp"
#include "guide_dialogue.hpp"
#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::has;

// The lines of TEXT from the one that starts with FIRST to the one that
// starts with LAST, trailing blanks cut.
std::string lines_between(const std::string& text, const std::string& first, const std::string& last) {
    const std::size_t b = text.find(first);
    if (b == std::string::npos) return "";
    std::istringstream in(text.substr(b));
    std::string line, out;
    while (std::getline(in, line)) {
        const std::size_t e = line.find_last_not_of(' ');
        out += (e == std::string::npos ? std::string() : line.substr(0, e + 1)) + "\n";
        if (line.starts_with(last)) break;
    }
    return out;
}

// The guide's (docs/system-file.md) block NAME holds TEXT, fenced with FENCE.
void guide_block(const std::string& name, const std::string& fence, const std::string& text) {
    SCOPED_TRACE(name);
    const std::string begin = "<!-- Made from a run by tests/app/test_current_on_lines_run.cpp "
                              "(DORVAK_GUIDE_PRINTOUTS_WRITE=1 writes it afresh): " + name + " -->\n";
    const std::string end = "<!-- End of " + name + ". -->\n";
    compare_or_write(fs::path(DORVAK_EXAMPLES_DIR) / ".." / "docs" / "system-file.md", begin, end,
                     begin + "```" + fence + "\n" + text + "```\n" + end, "DORVAK_GUIDE_PRINTOUTS_WRITE");
}

class CurrentOnLines : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "current_on_lines");
    }
};

TEST_F(CurrentOnLines, EachLineAsksItsRangeAndTheAnchorsGivenByTensionArePlacedAgain) {
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& lis = r.listing;
    // Each answer goes to the question its comment names (the guide quotes them).
    answers_fit("current_on_lines/DORVAK.INP", read_file(fs::path(TEST_SOURCE_DIR) / "current_on_lines" / "DORVAK.INP"),
                lis);

    // The current's three depths, as answered.
    EXPECT_TRUE(has(lis, " ZLEV, CURVEL, CURDIR at depth 3      : 300 0.5 30")) << lis;

    // Every line's table made again for itself, each asking its range.
    const std::size_t s = lis.find("Select option (  2 ) : SINGLE LINE COMPUTATION");
    ASSERT_NE(s, std::string::npos) << lis;
    std::size_t p = s;
    for (int il = 1; il <= 12; ++il) {
        SCOPED_TRACE(il);
        const std::string computing = " Computing characteristic of line" + std::string(il < 10 ? "   " : "  ") +
                                      std::to_string(il) + "\n";
        const std::size_t c = lis.find(computing, p), mn = lis.find("\n Min. Tension ( kN )", p),
                          mx = lis.find("\n Max. Tension ( kN )", p);
        ASSERT_NE(c, std::string::npos);
        EXPECT_LT(c, mn);
        EXPECT_LT(mn, mx);
        p = mx + 1;
    }
    EXPECT_EQ(lis.find("\n Min. Tension ( kN )", p), std::string::npos);
    EXPECT_EQ(lis.find("\n Min. Tension ( kN )"), lis.find("\n Min. Tension ( kN )", s)) << "none before the current";

    // The anchors: line 1 (given by its anchor) stays and its tension
    // changes; lines 2 to 12 (given by their tension) move a few centimetres.
    const auto before = initializing(lis, 0), after = initializing(lis, 1);
    ASSERT_EQ(before.size(), 12u) << lis;
    ASSERT_EQ(after.size(), 12u) << lis;
    EXPECT_EQ(after.at(1).xg, before.at(1).xg);
    EXPECT_EQ(after.at(1).yg, before.at(1).yg);
    EXPECT_EQ(before.at(1).tension, 1199.17);
    EXPECT_EQ(after.at(1).tension, 1194.18);
    double least = 1e9, most = 0.0;
    for (int il = 2; il <= 12; ++il) {
        SCOPED_TRACE(il);
        EXPECT_EQ(before.at(il).tension, 1200.0);
        // (The tension the new table gives at the new distance: 1199.16 to
        // 1199.46 kN, as the three-point look-up of each line's rows reads it.)
        EXPECT_GE(after.at(il).tension, 1199.15);
        EXPECT_LE(after.at(il).tension, 1199.47);
        const double moved = std::hypot(after.at(il).xg - before.at(il).xg, after.at(il).yg - before.at(il).yg);
        least = std::min(least, moved);
        most = std::max(most, moved);
        // Along the line: the distance changed by about as much.
        EXPECT_NEAR(std::fabs(after.at(il).distance - before.at(il).distance), moved, 0.02);
    }
    EXPECT_GT(least, 0.025);  // "by 0.03 to 0.09 m" in the guide
    EXPECT_LT(most, 0.095);

    // The guide's answers are these.
    const std::string inp = read_file(dir_ / "DORVAK.INP");
    guide_block("the current by depth", "inp",
                lines_between(inp, "DEFINE ENVIRONMENT", "N                            ' Print environment"));

    // Two range answers, as for the characteristic, and then a menu item:
    // the batch run ends at the second line's range.
    std::string cut = inp;
    const std::size_t b = cut.find("/                            ' Min. Tension ( kN ), line 2\n");
    const std::size_t e = cut.find("SYSTEM\nPRINT/DRAW/STORE SYSTEM", b);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(e, std::string::npos);
    cut.erase(b, e - b);
    input(cut);
    const Outcome c = run("-L", 300);
    EXPECT_EQ(c.code, 7) << c.listing;
    EXPECT_TRUE(has(c.listing, " Computing characteristic of line   2\n")) << c.listing;
    EXPECT_TRUE(has(c.listing, " *** Batch run ends: the answer is not accepted for the question\n"
                               " ***   Min. Tension ( kN )\n"))
        << c.listing;
}

}  // namespace
