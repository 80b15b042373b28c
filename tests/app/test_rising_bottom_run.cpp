// A whole run whose only line is computed by the cable finite-element method
// on a bottom that rises towards the fairlead: the characteristic is built
// and printed, and its distances and tensions rise.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

class RisingBottomRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "rising_bottom_run");
    }
};

TEST_F(RisingBottomRun, TheElementCharacteristicIsBuiltAndPrinted) {
    const Outcome r = run("-L", 1200);
    ASSERT_EQ(r.code, 0) << r.err << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    EXPECT_EQ(r.listing.find("do not ascend"), std::string::npos);
    EXPECT_EQ(r.listing.find("ERROR"), std::string::npos);
    // The printed rows: distance, tension and five more columns; every
    // distance positive, distances and tensions rising.
    const std::size_t at = r.listing.find("LINE CHARACTERISTICS OF LINE NUMBER:   1");
    ASSERT_NE(at, std::string::npos);
    std::vector<double> x, t;
    for (const auto& v : characteristic_rows(r.listing)) {
        x.push_back(v[0]);
        t.push_back(v[1]);
    }
    // The 20 rows of its grid and four put where the look-up between them
    // would miss the line (the second in a gap that the parting of its
    // parabolas did not put in doubt, looked at as a knee or for the rise
    // of its tension; the last two, at 799.58 and 805.15 m, in gaps across
    // which a node of the line lifts off the seabed, where the look-up had
    // missed the line by 0.58 %).
    ASSERT_EQ(x.size(), 24u) << r.listing.substr(at, 4000);
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_GT(x[i], 0.0) << i;
        if (i > 0) {
            EXPECT_GT(x[i], x[i - 1]) << i;
            EXPECT_GT(t[i], t[i - 1]) << i;
        }
    }
}

}  // namespace
