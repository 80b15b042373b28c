// A whole run whose only line carries a strong buoy between its two wire
// halves, computed by the cable finite-element method: the mooring-system
// initialisation builds the characteristic from the horizontal force at
// which the fairlead tension starts to rise, says so, and the printed table
// rises from that force on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

class StrongBuoyRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "strong_buoy_run");
    }
};

TEST_F(StrongBuoyRun, TheCharacteristicStartsWhereItRisesAndTheListingSaysSo) {
    const Outcome r = run("-L", 600);
    ASSERT_EQ(r.code, 0) << r.err << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    EXPECT_EQ(r.listing.find("do not ascend"), std::string::npos);
    EXPECT_EQ(r.listing.find("ERROR"), std::string::npos);
    const std::string head = " Line  1, level 1: the table starts at the horizontal force";
    const std::size_t w = r.listing.find(" ********** WARNING  9 from LICHA2 ************\n" + head);
    ASSERT_NE(w, std::string::npos) << r.listing;
    const float start = std::stof(r.listing.substr(r.listing.find(head, w) + head.size(), 9));
    EXPECT_NE(r.listing.find("below it the fairlead tension or the distance does not rise with it", w),
              std::string::npos);
    // The printed rows: distance, tension, horizontal force and four more
    // columns; the first at the force of the warning, and every distance and
    // tension rising.  The table holds the 10 rows of its grid and 22 put
    // where the three-point look-up between its rows would miss the line by
    // more than 0.3 % (the buoy's lift-off bends the curve all along it): no
    // two rows lie further apart than a quarter of its distances.  (19 while
    // the line sought in a gap could come back anywhere within a tenth of
    // the way from the row below: held to 1 % of the gap from where it is
    // sought, the rows put in lie elsewhere, and the look-up between them
    // missed the line in two more gaps.  21 while the table started at 24.6
    // kN, where its rows rose at the first step while the tension fell to a
    // third of the way: it now starts at 38.3 kN, its least tension.)
    const std::size_t at = r.listing.find("LINE CHARACTERISTICS OF LINE NUMBER:   1");
    ASSERT_NE(at, std::string::npos);
    std::vector<double> x, t, h;
    for (const auto& v : characteristic_rows(r.listing)) {
        x.push_back(v[0]);
        t.push_back(v[1]);
        h.push_back(v[2]);
    }
    ASSERT_EQ(x.size(), 32u) << r.listing.substr(at, 4000);
    EXPECT_NEAR(h[0], start, 0.051);
    for (std::size_t i = 1; i < x.size(); ++i) {
        EXPECT_GT(x[i], x[i - 1]) << i;
        EXPECT_GT(t[i], t[i - 1]) << i;
        EXPECT_LE(x[i] - x[i - 1], 0.25 * (x.back() - x.front())) << i;
    }
}

}  // namespace
