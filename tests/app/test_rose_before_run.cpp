// A whole run of a line whose element-method table starts where its grounded
// part stops sliding down a bottom rising towards the fairlead, while a
// small buoy hangs higher up: the table is printed from that force without
// a warning, and rises (fixture rose_before_run/, its README).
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
    ASSERT_EQ(x.size(), 30u) << r.listing.substr(at, 4000);
    for (std::size_t i = 1; i < x.size(); ++i) {
        EXPECT_GT(x[i], x[i - 1]) << i;
        EXPECT_GT(t[i], t[i - 1]) << i;
    }
    EXPECT_NEAR(h[0], 19.3, 0.3);
    EXPECT_NEAR(x[0], 1619.35 - (h[0] - 19.3) * 2.0, 2.0);
    EXPECT_NEAR(t[0], 213.9, 1.0);
    EXPECT_NEAR(t.back(), 6000.0, 0.1);
}

}  // namespace
