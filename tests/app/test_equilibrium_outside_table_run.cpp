// A whole run whose equilibrium moves two lines outside their tables: each
// is named once per equilibrium, with its distance and its table's range,
// before the equilibrium's table; the lines inside their tables are not.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

struct Named {
    int line = 0;
    int distance = 0, lo = 0, hi = 0;
    std::size_t at = 0;
};

// Every warning of the equilibrium for a line outside its table, in order.
std::vector<Named> warnings(const std::string& listing) {
    std::vector<Named> out;
    const std::string head = " ********** WARNING  2 from EQPOS ************\n";
    for (std::size_t p = listing.find(head); p != std::string::npos; p = listing.find(head, p + 1)) {
        std::istringstream in(listing.substr(p + head.size()));
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        Named n;
        n.at = p;
        char colon = 0;
        std::istringstream a(first.substr(first.find("Line") + 4));
        a >> n.line >> colon;
        const std::size_t open = first.find('(');
        n.distance = std::stoi(first.substr(open + 1));
        EXPECT_NE(first.find(" m ) to anchor outside tabulated range"), std::string::npos) << first;
        char bracket = 0, comma = 0;
        std::istringstream b(second);
        b >> bracket >> n.lo >> comma >> n.hi;
        EXPECT_EQ(bracket, '[') << second;
        out.push_back(n);
    }
    return out;
}

// The change of X1 printed by the equilibrium found at or after FROM.
double change_x1(const std::string& listing, std::size_t from) {
    const std::size_t t = listing.find("* EQUILIBRIUM POSITION *", from);
    const std::size_t c = listing.find("Change:", t);
    return t == std::string::npos || c == std::string::npos ? std::nan("") : std::stod(listing.substr(c + 7));
}

class EquilibriumOutsideTable : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "equilibrium_outside_table");
    }
};

TEST_F(EquilibriumOutsideTable, EachLineOutsideIsNamedOncePerEquilibrium) {
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::vector<Named> w = warnings(r.listing);
    // Two equilibria, each naming line 1 (beyond its table) and line 3
    // (below it), and neither line 2 nor line 4.
    ASSERT_EQ(w.size(), 4u) << r.listing;
    const std::size_t second = r.listing.find("* EQUILIBRIUM POSITION *") + 1;
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w[k].line, k % 2 == 0 ? 1 : 3);
        // Before the table of its equilibrium.
        EXPECT_EQ(w[k].at < second, k < 2);
        EXPECT_EQ(w[k].lo, w[0].lo);
        EXPECT_EQ(w[k].hi, w[0].hi);
        EXPECT_EQ(w[k].distance, w[k % 2].distance);
    }
    EXPECT_GT(w[0].distance, w[0].hi);
    EXPECT_LT(w[1].distance, w[1].lo);
    // The two lines lie along X1 on either side of the vessel, their anchors
    // as far from their fairleads at the start: the move along X1 lengthens
    // one and shortens the other by as much.
    const double dx = change_x1(r.listing, 0);
    EXPECT_LT(dx, -50.0);
    EXPECT_NEAR(w[0].distance - w[1].distance, -2.0 * dx, 1.0);
    // The second equilibrium starts where the first ended.
    EXPECT_NEAR(change_x1(r.listing, second), 0.0, 0.005);
}

}  // namespace
