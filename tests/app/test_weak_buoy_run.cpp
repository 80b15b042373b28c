// A whole run of the line data by distance of a line that a weak buoy and a
// current lift off a sloping seabed in places (tests/app/weak_buoy_run):
// every distance asked inside the line's characteristic gives its
// configuration, whose in-plane tension lies between those of the table's
// rows on either side; a distance below the table is refused with the
// table's range, in those words alone, and the batch run ends there.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace test_weak_buoy_run {

namespace {

using namespace apptest;

class WeakBuoyRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "weak_buoy_run");
    }
};

// The number after the label LABEL at or after AT in TEXT.
double value_after(const std::string& text, const std::string& label, std::size_t& at) {
    at = text.find(label, at);
    if (at == std::string::npos) return NAN;
    at += label.size();
    return std::stod(text.substr(at, 20));
}

TEST_F(WeakBuoyRun, EveryDistanceInsideTheCharacteristicIsFound) {
    const Outcome r = run("-L", 600);
    EXPECT_EQ(r.code, 7) << r.err;
    // The characteristic's rows: distance and the in-plane tension of its
    // horizontal and vertical components.
    const std::size_t head = r.listing.find("LINE CHARACTERISTICS OF LINE NUMBER:   1");
    ASSERT_NE(head, std::string::npos) << r.listing;
    std::vector<double> x, t;
    for (const auto& v : characteristic_rows(r.listing)) {
        x.push_back(v[0]);
        t.push_back(std::hypot(v[2], v[4]));
    }
    ASSERT_EQ(x.size(), 34u);   // the grid of 30 and four rows put where the look-up misses
    // The line data at each distance asked.
    std::size_t at = head;
    for (const double d : {1560.0, 1600.0, 1650.0, 1680.0, 1700.0, 1720.0, 1750.0}) {
        const double tension = value_after(r.listing, "Line tension ................................. :", at);
        const double dist = value_after(r.listing, "Horizontal distance to anchor ................ :", at);
        ASSERT_FALSE(std::isnan(dist)) << "no line data at " << d << " m";
        EXPECT_NEAR(dist, d, 0.011);
        std::size_t i = 0;
        while (i + 2 < x.size() && x[i + 1] <= d) ++i;
        EXPECT_GE(tension, t[i] - 0.05) << d << " m";
        EXPECT_LE(tension, t[i + 1] + 0.05) << d << " m";
    }
    EXPECT_GT(r.listing.find("ERROR"), at);
    // Below the table: refused, with the table's range.
    std::ostringstream range;
    range.setf(std::ios::fixed);
    range.precision(2);
    range << " its distances run from" << std::setw(9) << x.front() << " m to" << std::setw(9) << x.back() << " m";
    const std::size_t refusal = r.listing.find(" The distance  1400.00 m lies outside the characteristic of the line:\n" +
                                               range.str() + "\n");
    EXPECT_NE(refusal, std::string::npos) << r.listing.substr(at);
    EXPECT_NE(r.listing.find("Fatal error - program terminates", refusal), std::string::npos);
    // The refusal says it alone: neither the shooting's own block on the
    // way (its end conditions and last error) nor COLIDA's bare status.
    const std::size_t asked = r.listing.rfind("Distance to anchor (m)", refusal);
    ASSERT_NE(asked, std::string::npos);
    const std::string around = r.listing.substr(asked);
    EXPECT_EQ(around.find("CABFIX"), std::string::npos) << around;
    EXPECT_EQ(around.find("INITIAL CONFIGURATION NOT FOUND"), std::string::npos) << around;
    EXPECT_EQ(around.find("Error in routine COLIDA"), std::string::npos) << around;
    EXPECT_EQ(around.find("IERR ="), std::string::npos) << around;
}

}  // namespace

}  // namespace test_weak_buoy_run
