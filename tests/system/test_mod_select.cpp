// Choosing characteristics (REAMIC), buoys (REAMIB) and lines (REAMIL).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "system/reamil.hpp"
#include "system/selcha.hpp"
#include "test_mod_fixture.hpp"

namespace {

using testsupport::script;

using namespace modtest;
using ModSelect = ModRun;

// Copies the first nsel entries, so nsel must lie in 0..100. The case loops start it at -1, which
// makes this copy depend on the routine having written the count.
std::vector<int> chosen(const std::array<int, 100>& isel, int nsel) { return {isel.begin(), isel.begin() + nsel}; }

// One REAMIC dialogue. mxnum is the highest number there may be, nold how many exist already and
// mxr the most that may be chosen. With icchck 1 only the old numbers 1..nold are accepted, with 0
// new ones may follow them. answers holds one input line per question.
struct ChaCase {
    const char* name;
    int mxnum, nold, mxr, icchck;
    const char* answers;
    std::vector<int> want;
};

// New numbers follow the old ones: with nold 5, "A" takes 1 to 5 and the answer 3 adds 6, 7 and 8.
// With 98 old of 100 only two more fit, so 5 is refused and 2 gives 99 and 100. With none old, the
// first answer is already the count of new ones. Reaching mxr ends the questions without an E, as
// the three empty answers show.
TEST_F(ModSelect, ReamicCases) {
    const ChaCase cases[] = {
        {"old ones then E", 100, 5, 5, 1, "2\n4\nE\n", {2, 4}},
        {"all then three new", 100, 5, 100, 0, "A\n3\n", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"at most two new", 100, 98, 100, 0, "E\n5\n2\n", {99, 100}},
        {"none old", 100, 0, 100, 0, "2\n", {1, 2}},
        {"refused then taken", 100, 5, 5, 1, "0\n6\n3\nE\n", {3}},
        {"twice the same", 100, 5, 5, 1, "2\n2\nE\n", {2, 2}},
        {"one of old and new", 100, 3, 1, 0, "4\n", {4}},
        {"empty answers take the next", 100, 3, 3, 1, "\n\n\n", {1, 2, 3}},
    };
    for (const ChaCase& c : cases) {
        restart(c.answers);
        std::array<int, 100> isel{};
        // Neither start value is a valid result, so the checks below fail if REAMIC leaves nsel or
        // ist unset on success.
        int nsel = -1, ist = 5;
        REAMIC(c.mxnum, c.nold, c.mxr, c.icchck, nsel, isel, "Copy TO OLD characteristic", 6, ist);
        EXPECT_EQ(ist, 0) << c.name;
        EXPECT_EQ(chosen(isel, nsel), c.want) << c.name;
        const std::string l = listing();
        // The name is a plain char pointer, so it is made a std::string to compare the text and
        // not the address.
        if (std::string(c.name) == "refused then taken") {
            EXPECT_EQ(count_of(l, "         **ERROR INPUT LINE CHARACTERISTIC NUMBER =   6 NOT ACCEPTED"), 1) << l;
            EXPECT_EQ(count_of(l, "**ERROR INPUT LINE CHARACTERISTIC NUMBER =   0 NOT ACCEPTED"), 1) << l;
        }
        if (std::string(c.name) == "at most two new") {
            EXPECT_NE(l.find("** WARNING **"), std::string::npos) << l;  // 5 is beyond the 2 possible
        }
        if (std::string(c.name) == "none old") {
            EXPECT_NE(l.find(" No OLD line characteristic exist"), std::string::npos);
        }
        // The 4 is the three old characteristics plus the one new number that could follow them.
        if (std::string(c.name) == "one of old and new") {
            EXPECT_NE(l.find(" You may select ONE of the   4 line characteristics"), std::string::npos) << l;
        }
    }
}

// Fifteen choices and the E make sixteen questions, enough for the help block to come a second
// time. The limit of 20 is not reached, so the E is needed to finish.
TEST_F(ModSelect, ReamicHelpLinesEveryFourteen) {
    std::string ans;
    for (int k = 1; k <= 15; ++k) ans += std::to_string(k) + "\n";
    input(ans + "E\n");
    std::array<int, 100> isel{};
    int nsel = 0, ist = 0;
    REAMIC(100, 20, 20, 1, nsel, isel, "Line characteristic", 6, ist);
    EXPECT_EQ(nsel, 15);
    EXPECT_EQ(count_of(listing(), "IC = integer  : Line characteristic No. IC will be selected"), 2);
}

TEST_F(ModSelect, ReamicLayout) {
    input(script({
        "1",  // Line characteristic
        "E",  // Line characteristic
    }));
    std::array<int, 100> isel{};
    int nsel = 0, ist = 0;
    REAMIC(100, 2, 2, 1, nsel, isel, "Line characteristic", 6, ist);
    // The whole listing is compared, so spacing counts as well. The offered default moves from 1
    // to 2 after the first choice, and E leaves the second one unused.
    EXPECT_EQ(listing(), " \n There exist   2 line characteristics\n You may select up to   2 of these\n"
                         " IC = integer  : Line characteristic No. IC will be selected\n"
                         " IC = A        : All (possible) line characteristics selected\n"
                         " IC = E        : End of input (of old line characteristics)\n"
                         " \n Line characteristic                  ( 1                ) : 1\n"
                         " \n Line characteristic                  ( 2                ) : E\n"
                         " The following line characteristics have been selected:\n"
                         "    1\n");
}

TEST_F(ModSelect, InvalidArgumentsAndBatchFailure) {
    input("\n\n\n");
    std::array<int, 100> isel{};
    // nsel starts at 3 to show that a refused call sets it back to 0.
    int nsel = 3, ist = 0;
    REAMIC(100, 5, 0, 1, nsel, isel, "X", 6, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(nsel, 0);
    EXPECT_NE(listing().find("         MXRCHA =   0 ICCHCK =   1"), std::string::npos);
    REAMIB(20, 5, 5, 3, nsel, isel, 6, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_NE(listing().find("         MXRBUO =   5 ICCHCK =   3"), std::string::npos);
    // 101 choices are more than the 100 numbers allowed.
    REAMIL(100, 3, isel, nsel, isel, 101, 1, 6, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_NE(listing().find("*** ERROR IN ROUTINE REAMIL ***"), std::string::npos);
    // A batch failure in the middle hands back what was chosen so far.
    restart("2\n");
    batch();
    // The only answer, 2, is taken as the first buoy. The next question finds no input, which in
    // batch mode gives a negative status while nsel stays 1.
    REAMIB(20, 5, 5, 1, nsel, isel, 6, ist);
    EXPECT_LT(ist, 0);
    EXPECT_EQ(nsel, 1);
    EXPECT_NE(listing().find("*** ERROR IN ROUTINE REAMIB ***"), std::string::npos);
}

// "A" takes the old buoys 1 and 2, and one new buoy then gets number 3.
TEST_F(ModSelect, ReamibTexts) {
    input(script({
        "A",  // Buoy number
        "1",  // How many NEW buoy numbers ?
    }));
    std::array<int, 100> isel{};
    int nsel = 0, ist = 0;
    REAMIB(20, 2, 20, 0, nsel, isel, 6, ist);
    EXPECT_EQ(chosen(isel, nsel), (std::vector<int>{1, 2, 3}));
    const std::string l = listing();
    EXPECT_NE(l.find(" and they will automatic be given no.   3,   4 and so on."), std::string::npos) << l;
    EXPECT_NE(l.find(" IB = A        : All (possibles) buoys selected"), std::string::npos);
    EXPECT_NE(l.find(" How many NEW buoy numbers ?"), std::string::npos);
    EXPECT_NE(l.find(" The following buoys are selected:"), std::string::npos);
}

// One REAMIL dialogue. Unlike characteristics, the existing lines come as a list that may have
// gaps. ilchck 1 accepts only numbers in the list, 2 only numbers outside it, and 0 both.
struct LinCase {
    const char* name;
    std::vector<int> list;
    int mxr, ilchck;
    const char* answers;
    std::vector<int> want;
};

// Choices keep the order typed, so 5 then 1 gives {5, 1}. A repeated line is refused, whereas
// REAMIC keeps a repeated characteristic. An empty answer takes the next entry of the list, or
// with ilchck 2 the first free number, which is 3 for the list {1, 2}.
TEST_F(ModSelect, ReamilCases) {
    const LinCase cases[] = {
        {"one from the list", {1, 3, 5}, 1, 1, "3\n", {3}},
        {"one refused then zero", {1, 3, 5}, 1, 1, "2\n0\n", {}},
        {"empty gives the first", {4, 7}, 1, 1, "\n", {4}},
        {"several then E", {1, 3, 5}, 3, 1, "5\n1\nE\n", {5, 1}},
        {"all of the list", {1, 3, 5}, 3, 1, "A\n", {1, 3, 5}},
        {"any number", {1, 2}, 100, 0, "7\n4\nE\n", {7, 4}},
        {"not in the list", {1, 2}, 100, 2, "2\n3\nE\n", {3}},
        {"duplicate refused", {1, 3, 5}, 3, 1, "3\n3\nE\n", {3}},
        {"defaults run through the list", {2, 6}, 2, 1, "\n\n", {2, 6}},
        {"one new for the second list", {1, 2}, 1, 2, "\n", {3}},
    };
    for (const LinCase& c : cases) {
        restart(c.answers);
        std::array<int, 100> isel{};
        int nsel = -1, ist = 5;
        REAMIL(100, static_cast<int>(c.list.size()), c.list, nsel, isel, c.mxr, c.ilchck, 6, ist);
        EXPECT_EQ(ist, 0) << c.name;
        EXPECT_EQ(chosen(isel, nsel), c.want) << c.name;
        const std::string l = listing();
        // Zero is a valid answer that chooses nothing, so ist is still 0 here although the 2
        // before it was refused.
        if (std::string(c.name) == "one refused then zero") {
            EXPECT_NE(l.find("         **ERROR INPUT LINE NUMBER =   2 NOT ACCEPTED"), std::string::npos) << l;
            EXPECT_NE(l.find(" No lines are selected"), std::string::npos);
        }
        if (std::string(c.name) == "not in the list") {
            EXPECT_EQ(l.find("IL = A"), std::string::npos) << "no A for numbers outside the list";
        }
    }
}

}  // namespace
