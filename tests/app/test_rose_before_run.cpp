// Whole runs of lines whose element-method table starts where their grounded
// part stops sliding down a bottom rising towards the fairlead: one with a
// small buoy hanging higher up (fixture rose_before_run/, its README), one
// with nothing on it (rose_before_run_plain/): the table is printed from
// that force without a warning, and rises.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

class RoseBeforeRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "rose_before_run");
    }
};

class RoseBeforeRunPlain : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "rose_before_run_plain");
    }
};

// The rows of the characteristic printed in R's listing: distance, tension
// and horizontal force, and the anchor's tension, each column in turn.
struct Printed {
    std::vector<double> x, t, h, anchor;
};
Printed printed_rows(const std::string& listing) {
    Printed p;
    for (const auto& v : characteristic_rows(listing)) {
        p.x.push_back(v[0]);
        p.t.push_back(v[1]);
        p.h.push_back(v[2]);
        p.anchor.push_back(v[6]);
    }
    return p;
}

// The first row lies where an independent elastic catenary resting on the
// seabed has the row's horizontal force (1619.35 m, 213.9 kN at 19.3 kN):
// not 29 m short of it, as a row whose anchor element lay slack through the
// seabed did (1589.30 m at 18.9 kN).
TEST_F(RoseBeforeRun, TheTableStartsWhereTheLineHoldsOnTheSlopeWithoutAWarning) {
    const Outcome r = run("-L", 600);
    ASSERT_EQ(r.code, 0) << r.err << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    EXPECT_EQ(r.listing.find("WARNING"), std::string::npos) << r.listing;
    const std::size_t at = r.listing.find("LINE CHARACTERISTICS OF LINE NUMBER:   1");
    ASSERT_NE(at, std::string::npos);
    std::vector<double> x, t, h;
    for (const auto& v : characteristic_rows(r.listing)) {
        x.push_back(v[0]);
        t.push_back(v[1]);
        h.push_back(v[2]);
    }
    // The 30 rows of its grid and ten put where the look-up between them
    // would miss the line (two in its first gap, 1619 to 1628 m, whose
    // parabola has no row before it to be held against; one at 1648.80 m,
    // in a gap across which a node of the line lifts off the seabed, where
    // the look-up had missed the line by 0.51 %).
    ASSERT_EQ(x.size(), 40u) << r.listing.substr(at, 4000);
    for (std::size_t i = 1; i < x.size(); ++i) {
        EXPECT_GT(x[i], x[i - 1]) << i;
        EXPECT_GT(t[i], t[i - 1]) << i;
    }
    EXPECT_NEAR(h[0], 19.3, 0.3);
    EXPECT_NEAR(x[0], 1619.35 - (h[0] - 19.3) * 2.0, 2.0);
    EXPECT_NEAR(t[0], 213.9, 1.0);
    EXPECT_NEAR(t.back(), 6000.0, 0.1);
}

// The table starts where the anchor just holds the line (0.3 kN at the
// anchor, 47.1 kN): not at 76.2 kN with a warning that the line had no
// configuration below it, where elements of the grounded chain came out
// more than 3 % short of their length (their share of the weight left on
// them sagging between their nodes, through the seabed, at the anchor's
// small tension), and so were taken for a line slid down its slope.  The
// independent elastic catenary resting on the seabed (the line tests'
// indep_catenary.hpp) has 1673.21 m and 241.35 kN at 47.11 kN, its anchor
// taking nothing, and the anchor's tension rising from 0 from 47.87 kN
// (1673.79 m): the element method's touch-down lies at a node, so its first
// configuration comes within an element's weight along the slope of that.
TEST_F(RoseBeforeRunPlain, TheTableStartsWhereTheAnchorJustHoldsTheLineWithoutAWarning) {
    const Outcome r = run("-L", 600);
    ASSERT_EQ(r.code, 0) << r.err << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    EXPECT_EQ(r.listing.find("WARNING"), std::string::npos) << r.listing;
    const Printed p = printed_rows(r.listing);
    // The grid and four rows put where the look-up misses, in the gaps
    // whose parabolas part.  Nothing on the line, a gap where its tension
    // rises steeply is not looked at for that alone: the one of 1704.43 to
    // 1717.56 m (292 to 333 kN), which had taken two rows so, reads the
    // line within 0.28 % at its quarters and middle without them.
    ASSERT_EQ(p.x.size(), 34u) << r.listing;
    for (std::size_t i = 1; i < p.x.size(); ++i) {
        EXPECT_GT(p.x[i], p.x[i - 1]) << i;
        EXPECT_GT(p.t[i], p.t[i - 1]) << i;
    }
    EXPECT_NEAR(p.h[0], 47.1, 1.0);
    EXPECT_LT(p.anchor[0], 1.0);
    EXPECT_NEAR(p.x[0], 1673.21 + (p.h[0] - 47.11) * 0.7, 0.002 * 1673.21);
    EXPECT_NEAR(p.t[0], 241.35 + (p.h[0] - 47.11) * 0.8, 0.005 * 241.35);
    EXPECT_NEAR(p.t.back(), 6000.0, 0.1);
}

}  // namespace
