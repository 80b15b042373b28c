// The warnings of a catenary table in a current, in their words.
//
// The fairlead's share of the current's force across the line's plane
// (CURFONO): where it is rough in some rows of a table, it is said once for
// the table (not once per row, as it was), in kN (it was in N), naming the
// line, the level and the rows; the figures it names are the table's own
// (the rows' distances, their TY and tensions, in N in the columns) and the
// whole force it names is twice the TY that the fairlead is given.  Where
// the current across the line keeps one side at every depth, the share from
// the moment cannot pass the whole force (every push has the same sign and
// an arm between the supporting point and the fairlead), and nothing is
// said.
//
// The start of a table in a current above its least tension (LICHA1's
// warning 10) names where that tension came from: the estimate from the
// line's weight (nothing asked), the proposal taken, or a minimum typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "line_tables.hpp"
#include "tests/app/guide_block.hpp"

namespace fairlead_share_test {

using namespace linestatics;
using lstest::Table;

namespace {

constexpr int kRows = 30;  // the example's npocha

// Line 1 of the example system (chain 700 m, wire 950 m, chain 150 m in
// 300 m of water) under a current across its plane of NORMAL (m/s) at the
// depths 0, 100 and 300 m.
LineDefinition example_line(const std::array<float, 3>& normal) {
    EXPECT_EQ(lstest::read_system_file(std::string(TEST_SOURCE_DIR) + "/../../examples/INFILE.DAT"), "");
    LineDefinition line = line_definition(1);
    const std::vector<float> z{0.0f, 100.0f, 300.0f}, v1{0.0f, 0.0f, 0.0f}, v2(normal.begin(), normal.end());
    line.current = LineCurrent::first(3, z, v1, v2);
    return line;
}

// The table of LEVEL (1: fairlead at its depth, asked nothing; 2: 2 m
// deeper, with the range of level 1) as the system's initialisation makes it.
Table level_table(const LineDefinition& line, int level) {
    Table t;
    for (auto* v : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta, &t.aux}) v->assign(kRows, 0.0f);
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    LICHA1(line, level == 1 ? 0.0f : 2.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, level == 1 ? 0 : -1,
           units, user, t.istat, level);
    t.printed = lstest::captured();
    return t;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// The warning's sentences joined again (DVKERR breaks them into lines).
std::string joined(const std::string& printed) {
    const std::size_t b = printed.find("WARNING  1 from CURFONO");
    if (b == std::string::npos) return {};
    std::size_t e = printed.find("\n \n", b);
    std::string s = printed.substr(b, e == std::string::npos ? std::string::npos : e - b);
    s = std::regex_replace(s, std::regex("\n "), " ");
    return s;
}

std::string f2(float v) { return plat::fio::format("(F12.2)", v); }
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

TEST(FairleadShare, ACurrentTurningWithDepthIsSaidOncePerLevelInKn) {
    const LineDefinition line = example_line({0.5f, 0.0f, -0.5f});
    for (const int level : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const Table t = level_table(line, level);
        ASSERT_GE(t.istat, 0) << t.printed;
        // Once for the table, and none of the old per-row words in N.
        EXPECT_EQ(count(t.printed, "WARNING  1 from CURFONO"), 1u) << t.printed;
        EXPECT_EQ(count(t.printed, "Force at top end"), 0u) << t.printed;
        EXPECT_EQ(count(t.printed, " N\n"), 0u) << t.printed;
        const std::string w = joined(t.printed);
        EXPECT_NE(w.find("Line  1, level " + std::to_string(level) + ": the fairlead's share of the current's force"),
                  std::string::npos)
            << w;
        // The rows named are the table's, with their distances as it holds them.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            w, m, std::regex(R"(In (?:[0-9]+ rows, from )?row ([0-9]+) \(([0-9.]+) m\)(?: to row ([0-9]+) \(([0-9.]+) m\))?, that share)")))
            << w;
        const int first = std::stoi(m[1]), last = m[3].matched ? std::stoi(m[3]) : first;
        ASSERT_GE(first, 1);
        ASSERT_LE(last, kRows);
        EXPECT_EQ(m[2].str(), trimmed(f2(t.xl[first - 1])));
        if (m[3].matched) {
            EXPECT_EQ(m[4].str(), trimmed(f2(t.xl[last - 1])));
        }
        // The share from the moment above the whole force, in kN.
        ASSERT_TRUE(std::regex_search(w, m, std::regex(R"(\(up to ([0-9.]+) kN against ([0-9.]+) kN\))"))) << w;
        const float estimate = std::stof(m[1]), whole = std::stof(m[2]);
        EXPECT_GT(estimate, whole);
        // The fairlead is given half the whole force: some row named holds
        // as its TY (N) half the whole force named (kN).
        bool half = false;
        float most_ty = 0.0f;
        for (int i = first; i <= last; ++i) {
            const float ty = std::fabs(t.ty[static_cast<std::size_t>(i - 1)]);
            half = half || std::fabs(2.0f * ty / 1000.0f - whole) <= 0.011f;
            most_ty = std::max(most_ty, ty);
        }
        EXPECT_TRUE(half) << w;
        // The TY and the tensions named are the table's, in kN.
        ASSERT_TRUE(std::regex_search(w, m, std::regex(R"(TY in (?:those rows, up to|that row,) ([0-9.]+) kN beside (?:tensions|a tension) of ([0-9.]+) kN)"))) << w;
        const float ty_named = std::stof(m[1]), tens_named = std::stof(m[2]);
        EXPECT_LE(ty_named * 1000.0f, most_ty + 5.0f);
        EXPECT_GT(ty_named, 0.0f);
        bool tension = false;
        for (int i = first; i <= last; ++i)
            tension = tension || std::fabs(t.te[static_cast<std::size_t>(i - 1)] / 1000.0f - tens_named) <= 0.051f;
        EXPECT_TRUE(tension) << w;
        // Each row's tension holds its TY with the tension in the plane.
        for (std::size_t u = 0; u < kRows; ++u)
            EXPECT_NEAR(t.te[u], std::sqrt(t.tx[u] * t.tx[u] + t.tz[u] * t.tz[u] + t.ty[u] * t.ty[u]), 1.0e-4f * t.te[u]);
    }
}

// The guide shows the warning of level 1 as the table prints it.
TEST(FairleadShare, TheGuideShowsTheWarningAsPrinted) {
    const Table t = level_table(example_line({0.5f, 0.0f, -0.5f}), 1);
    ASSERT_GE(t.istat, 0) << t.printed;
    const std::size_t b = t.printed.find(" ********** WARNING  1 from CURFONO");
    ASSERT_NE(b, std::string::npos) << t.printed;
    std::string text;
    std::istringstream in(t.printed.substr(b));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t e = line.find_last_not_of(' ');
        if (e == std::string::npos) break;
        text += line.substr(0, e + 1) + "\n";
    }
    const std::string name = "the fairlead's share of a current turning with depth";
    const std::string begin = "<!-- Made from a run by tests/linestatics/fairlead_share_test.cpp "
                              "(DORVAK_GUIDE_PRINTOUTS_WRITE=1 writes it afresh): " + name + " -->\n";
    const std::string end = "<!-- End of " + name + ". -->\n";
    apptest::compare_or_write(std::filesystem::path(TEST_SOURCE_DIR) / ".." / ".." / "docs" / "system-file.md", begin,
                              end, begin + "```\n" + text + "```\n" + end, "DORVAK_GUIDE_PRINTOUTS_WRITE");
}

TEST(FairleadShare, ACurrentOnOneSideIsNotSaid) {
    const LineDefinition line = example_line({0.5f, 0.4f, 0.3f});
    for (const int level : {1, 2}) {
        const Table t = level_table(line, level);
        ASSERT_GE(t.istat, 0) << t.printed;
        EXPECT_EQ(t.printed.find("CURFONO"), std::string::npos) << t.printed;
        // The current did reach the fairlead.
        EXPECT_GT(std::fabs(t.ty.back()), 100.0f);
    }
}

// The folded chain of fold_distances_test.cpp: chain 300 m, a 200 kN buoy
// at the lower end of the wire 500 m above it, wire 400 m, chain 80 m, on a
// flat seabed 400 m deep, in 0.5 m/s along the line.
LineDefinition folded_chain_line() {
    const auto chain = [](float length, int nel) {
        return lstest::segment(length, nel, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, 2.0f, 0.5f, 0);
    };
    const auto wire = [](float length, int nel, int ibuoy) {
        return lstest::segment(length, nel, 0.09f, 1.2e8f, 1.0f, 0.35f, 0.8f, 1.2f, 0.0f, ibuoy);
    };
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {chain(300.0f, 30), wire(500.0f, 50, 1), wire(400.0f, 40, 0), chain(80.0f, 10)},
                                  1, 0.0f, 0.0f, 2, 20, 1, 20.0f, 400.0f, 3.0e6f);
    lstest::define_buoy(1, {0.0f}, {200.0e3f}, 0.5e3f);
    lstest::define_line(1, 1);
    LineDefinition line = line_definition(1);
    const std::vector<float> z{0.0f}, v1{0.5f}, v2{0.0f};
    line.current = LineCurrent::first(1, z, v1, v2);
    return line;
}

// Its table with IFLAG, the answers ANSWERS (none: the proposals taken),
// and the questions put.
struct Asked {
    Table t;
    std::vector<testsupport::ScriptedPort::Question> questions;
};
Asked folded_table(int iflag, std::deque<std::optional<float>> answers = {}) {
    const LineDefinition line = folded_chain_line();
    Asked a;
    Table& t = a.t;
    for (auto* v : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta, &t.aux}) v->assign(20, 0.0f);
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    user.answers = std::move(answers);
    LICHA1(line, 0.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, iflag, units, user, t.istat, 1);
    t.printed = lstest::captured();
    a.questions = user.questions;
    return a;
}

// "at  <x> m and  <t> kN, above <what>  <least> kN" of warning 10, with the
// table's first row as it holds it.
std::string start_line(const Table& t, const std::string& what, float least_kn) {
    return plat::fio::format("(A,F9.2,A,F9.1,A,A,F9.1)", "at", t.xl[0], " m and", t.te[0] / 1000.0f, " kN, above ",
                             what, least_kn) +
           " kN";
}

// The proposal taken (the estimate from the line's weight, as the question
// offered it), a minimum typed in its place, and the estimate where nothing
// is asked: warning 10 names each as what it is.  Before the question the
// line in the current is told that its table may start above the proposal.
TEST(CurrentStart, WhereTheLeastTensionCameFromIsSaid) {
    const std::string note = "     The minimum proposed comes from the line's weight alone: in the\n"
                             "     current its table may start above it (a warning then names the start).\n";
    const Asked proposed = folded_table(1);
    ASSERT_GE(proposed.t.istat, 0) << proposed.t.printed;
    ASSERT_EQ(proposed.questions.size(), 2u);
    EXPECT_EQ(proposed.questions[0].name, "Min. Tension ( kN )");
    const float offered = proposed.questions[0].value;
    EXPECT_NE(proposed.t.printed.find("     Characteristic of line  1\n" + note), std::string::npos)
        << proposed.t.printed;
    EXPECT_NE(proposed.t.printed.find(start_line(proposed.t, "the minimum proposed,", offered) +
                                      ",\n from the line's weight alone: no table in the current was found from it\n"),
              std::string::npos)
        << proposed.t.printed;

    const Asked typed = folded_table(1, {std::optional<float>(200.0f), std::optional<float>(3000.0f)});
    ASSERT_GE(typed.t.istat, 0) << typed.t.printed;
    EXPECT_NE(typed.t.printed.find(start_line(typed.t, "the least tension asked for,", 200.0f) +
                                   ":\n no table of the line in the current was found from there\n"),
              std::string::npos)
        << typed.t.printed;

    const Asked estimated = folded_table(0);
    ASSERT_GE(estimated.t.istat, 0) << estimated.t.printed;
    EXPECT_TRUE(estimated.questions.empty());
    EXPECT_EQ(estimated.t.printed.find("The minimum proposed"), std::string::npos) << estimated.t.printed;
    EXPECT_NE(estimated.t.printed.find(start_line(estimated.t, "the least tension estimated,", offered) + ","),
              std::string::npos)
        << estimated.t.printed;
}

}  // namespace

}  // namespace fairlead_share_test
