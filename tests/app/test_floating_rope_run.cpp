// A whole run of the line data by distance, with the line profile printed,
// of two lines with a floating rope held down by a clump at its lower end
// (tests/app/floating_rope_run: a flat seabed without friction, and one
// rising 3 degrees with friction 0.3): every profile is a configuration of
// the line at the distance asked, ending at its anchor on the seabed, no
// node of it below the seabed, and the line data's figures are those of the
// profile (on the flat frictionless seabed the anchor takes the horizontal
// force; on the slope the tension at the anchor is the profile's last).
// The reported fault: at 1624.61 m the profile lay the line's grounded
// 1350 m 18.77 m below the seabed, and a clump resting on the seabed passed
// the rope's whole tension on to the anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

class FloatingRopeRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "floating_rope_run");
    }
};

// The number after the label LABEL at or after AT in TEXT (AT moves past it).
double value_after(const std::string& text, const std::string& label, std::size_t& at) {
    at = text.find(label, at);
    if (at == std::string::npos) return NAN;
    at += label.size();
    return std::stod(text.substr(at, 20));
}

struct Asked {
    int line;
    double distance;
};

TEST_F(FloatingRopeRun, EveryProfileEndsAtItsAnchorOnTheSeabed) {
    const Outcome r = run("-L", 600);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(r.listing.find("ERROR"), std::string::npos);
    ASSERT_FALSE(characteristic_rows(r.listing, 1).empty());
    ASSERT_FALSE(characteristic_rows(r.listing, 2).empty());
    // The depth of the anchor (300 m), the bottom angles of the two lines,
    // and how closely the shooting meets the anchor's depth (a
    // ten-thousandth of the 1800 m line) with the printed centimetre.
    const double anchor_depth = 300.0, tol = 0.19;
    const double slope[3] = {0.0, 0.0, 3.0 * std::numbers::pi / 180.0};
    std::size_t at = r.listing.find("COMPUTATION OF LINE DATA (CAT - analysis)");
    for (const Asked a : {Asked{1, 1500.0}, Asked{1, 1624.61}, Asked{1, 1700.0}, Asked{2, 1600.0}, Asked{2, 1700.0}}) {
        const double horizontal = value_after(r.listing, "Horizontal component of tension  ............. :", at);
        const double anchor = value_after(r.listing, "Tension at anchor ............................ :", at);
        const double distance = value_after(r.listing, "Horizontal distance to anchor ................ :", at);
        ASSERT_FALSE(std::isnan(distance)) << "no line data at " << a.distance << " m";
        EXPECT_NEAR(distance, a.distance, 0.011);
        const std::vector<ProfileRow> p = profile_after(r.listing, at);
        ASSERT_FALSE(p.empty()) << "no profile at " << a.distance << " m";
        ASSERT_TRUE(p.back().anchor) << a.distance << " m";
        // The profile ends at its anchor, on the seabed, at the distance.
        EXPECT_NEAR(p.back().x, distance, 0.011) << a.distance << " m";
        EXPECT_NEAR(p.back().depth, anchor_depth, tol) << a.distance << " m";
        EXPECT_NEAR(p.back().tension, anchor, 0.051) << a.distance << " m";
        // No node below the seabed (rising from the anchor towards the
        // fairlead on line 2).
        for (const ProfileRow& n : p) {
            const double seabed = anchor_depth - std::tan(slope[a.line]) * (p.back().x - n.x);
            EXPECT_LE(n.depth, seabed + tol) << a.distance << " m: the node at " << n.x << " m below the seabed";
        }
        // On the flat seabed without friction the anchor takes the
        // horizontal force.
        if (a.line == 1) {
            EXPECT_NEAR(anchor, horizontal, 0.011) << a.distance << " m";
        }
        at = r.listing.find("- Anchor", at);
        ASSERT_NE(at, std::string::npos);
    }
}

}  // namespace
