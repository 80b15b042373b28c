// The numbered menus that two guides list are the menus the program shows.
// The long-term guide (docs/long-term-simulation.md, "The items of each
// menu"): the test runs dorvak on the answers of guide_menus/ (a time-series
// environment file with a numeric and a keyword record and the results the
// guide uses; a POSITION record; a STORM record) and takes every "PICK ONE
// ITEM FOR SAVING" menu from the listings.  The positioning guide
// (docs/positioning.md, "The menus"): the test runs the guide's example
// (examples/positioning/), which shows every menu the guide names, and takes
// the first showing of each.  Each test writes the lists as the guide holds
// them and compares them with the block between the guide's two marks, byte
// for byte.  A menu whose items change, come in another order or whose
// number changes fails here until the guide says the same.
//
// To write the guides' blocks afresh from the program (after a menu was
// meant to change):
//   DORVAK_GUIDE_MENUS_WRITE=1 ./app_tests --gtest_filter='GuidePickMenus*'
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "guide_block.hpp"
#include "guide_dialogue.hpp"
#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::lines_of;

const fs::path kGuide = fs::path(DORVAK_EXAMPLES_DIR) / ".." / "docs" / "long-term-simulation.md";
const fs::path kPositioningGuide = fs::path(DORVAK_EXAMPLES_DIR) / ".." / "docs" / "positioning.md";
const std::string kBegin =
    "<!-- The lists below are made from the menus of a run by tests/app/test_guide_pick_menus.cpp;"
    " DORVAK_GUIDE_MENUS_WRITE=1 writes them afresh. -->\n";
const std::string kEnd = "<!-- End of the lists made from the menus of a run. -->\n";
const char* const kWrite = "DORVAK_GUIDE_MENUS_WRITE";

struct Menu {
    std::string title;               // as the guide names it
    std::vector<std::string> items;  // items 1, 2, ... as the menu shows them
};

// Every pick menu of LISTING in the order shown: its items 1 to n, their
// texts without trailing blanks ("Return", item 0, is left out).
std::vector<std::vector<std::string>> pick_menus(const std::string& listing) {
    static const std::regex item(R"(^ I +([0-9]+) : (.*?) *$)");
    std::vector<std::vector<std::string>> menus;
    bool in = false;
    for (const std::string& l : lines_of(listing)) {
        if (l == " I->  PICK ONE ITEM FOR SAVING ; Return = End input") {
            menus.emplace_back();
            in = true;
            continue;
        }
        if (!in) continue;
        if (l.rfind(" I->  Select option", 0) == 0) {
            in = false;
            continue;
        }
        std::smatch m;
        if (!std::regex_match(l, m, item)) continue;
        const std::size_t n = std::stoul(m[1]);
        if (n == 0) continue;
        EXPECT_EQ(n, menus.back().size() + 1) << l;
        menus.back().push_back(m[2]);
    }
    return menus;
}

// The items 1, 2, ... of the first showing of the menu TITLE in LISTING,
// without trailing blanks (Return, item 0, and Terminate, item 99, are left
// out); none when the listing does not show it.
std::vector<std::string> named_menu(const std::string& listing, const std::string& title) {
    static const std::regex item(R"(^ I +([0-9]+) : (.*?) *$)");
    std::vector<std::string> items;
    bool in = false;
    for (const std::string& l : lines_of(listing)) {
        if (!in) {
            in = l == " I->  " + title;
            continue;
        }
        if (l.rfind(" I->  Select option", 0) == 0) break;
        std::smatch m;
        if (!std::regex_match(l, m, item)) continue;
        const std::size_t n = std::stoul(m[1]);
        if (n == 0 || n == 99) continue;
        EXPECT_EQ(n, items.size() + 1) << l;
        items.push_back(m[2]);
    }
    return items;
}

// One run of the fixture: its answers file and the names of the menus it
// shows, in their order.
struct FixtureRun {
    const char* answers;
    std::vector<std::string> titles;
};

std::vector<FixtureRun> fixture_runs() {
    return {
        {"timeseries.INP",
         {"READ ENVIRONMENT FILE, numeric record",
          "Static external forces about the vessel origin, 3 degrees of freedom",
          "Static external forces about the reference point, 3 degrees of freedom",
          "EQUILIBRIUM POSITION, 3 degrees of freedom, no reference point",
          "MAXIMUM LINE TENSIONS, ALL LINES: the highest tensions",
          "MAXIMUM LINE TENSIONS, WF MOTION: a line's tensions, here line 1",
          "MAXIMUM LINE TENSIONS, WF MOTION: the line's anchor",
          "MAXIMUM LINE TENSIONS, LF MOTION: a line's tensions",
          "MAXIMUM LINE TENSIONS, LF MOTION: the line's anchor",
          "MAXIMUM LINE TENSIONS, WF + LF MOTION: a line's tensions",
          "MAXIMUM LINE TENSIONS, WF + LF MOTION: the line's anchor",
          "VESSEL MOTION, WF + LF MOTION at the VESSEL ORIGIN, 3 degrees of freedom",
          "READ ENVIRONMENT FILE, keyword record",
          "DEFINE ENVIRONMENT, wind",
          "DEFINE ENVIRONMENT, current",
          "DEFINE ENVIRONMENT, wave: the JONSWAP values",
          "DEFINE ENVIRONMENT, wave: direction and spreading",
          "DEFINE ENVIRONMENT, swell"}},
        {"position.INP", {"READ ENVIRONMENT FILE, POSITION record"}},
        {"storm.INP", {"READ ENVIRONMENT FILE, STORM record"}},
    };
}

// The guide's block: per menu its name and count, then its numbered items.
std::string guide_block(const std::vector<Menu>& menus) {
    std::string s = kBegin;
    for (const Menu& m : menus) {
        s += "\n" + m.title + " (" + std::to_string(m.items.size()) + (m.items.size() == 1 ? " item" : " items") +
             "):\n\n```\n";
        for (std::size_t k = 0; k < m.items.size(); ++k) {
            const std::string n = std::to_string(k + 1);
            s += std::string(n.size() < 3 ? 3 - n.size() : 0, ' ') + n + " : " + m.items[k] + "\n";
        }
        s += "```\n";
    }
    return s + "\n" + kEnd;
}

class GuidePickMenus : public WholeRun {};

TEST_F(GuidePickMenus, TheGuideListsTheMenusAsTheProgramShowsThem) {
    const fs::path fixture = fs::path(TEST_SOURCE_DIR) / "guide_menus";
    for (const char* f : {"ENV.DAT", "POSITION.DAT", "STORM.DAT"}) fs::copy_file(fixture / f, dir_ / f);
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);

    std::vector<Menu> menus;
    for (const FixtureRun& fr : fixture_runs()) {
        SCOPED_TRACE(fr.answers);
        input(testsupport::read_file(fixture / fr.answers));
        const Outcome r = run("-L", 300);
        ASSERT_EQ(r.code, 0) << r.err << r.listing;
        answers_fit(fr.answers, testsupport::read_file(fixture / fr.answers), r.listing);
        const auto shown = pick_menus(r.listing);
        ASSERT_EQ(shown.size(), fr.titles.size()) << r.listing;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            ASSERT_FALSE(shown[k].empty()) << fr.titles[k];
            menus.push_back({fr.titles[k], shown[k]});
        }
    }
    // The count the guide and the example's answers rely on.
    EXPECT_EQ(menus[11].items.size(), 42u);

    compare_or_write(kGuide, kBegin, kEnd, guide_block(menus), kWrite);
}

TEST_F(GuidePickMenus, ThePositioningGuideListsTheMenusAsTheProgramShowsThem) {
    const fs::path ex = DORVAK_EXAMPLES_DIR;
    fs::copy_file(ex / "positioning" / "SYSTEM.DAT", dir_ / "SYSTEM.DAT");
    for (const char* f : {"vessel.out", "vessel.4", "vessel.9", "vessel.kvt"}) fs::copy_file(ex / f, dir_ / f);
    input(testsupport::read_file(ex / "positioning" / "positioning.INP"));
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    std::vector<Menu> menus;
    for (const char* title : {"SYSTEM READ", "MODIFY SYSTEM", "MODIFY LINE DATA", "MODIFY THRUSTER SYSTEM",
                              "PRINT/DRAW/STORE POSITIONING SYSTEM DATA", "MOORING SYSTEM COMPUTATIONS", "TRANSIENT",
                              "TRANSIENT. DATA MODIFICATION", "TRANSIENT. MOTION PRESENTATION",
                              "TRANSIENT. TENSION PRESENTATION"}) {
        menus.push_back({title, named_menu(r.listing, title)});
        EXPECT_FALSE(menus.back().items.empty()) << "the example does not show the menu " << title;
    }
    compare_or_write(kPositioningGuide, kBegin, kEnd, guide_block(menus), kWrite);
}

}  // namespace
