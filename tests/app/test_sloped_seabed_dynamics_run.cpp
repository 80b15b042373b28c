// A whole run of MAXIMUM LINE TENSIONS by the element method for the same
// plain line on a flat seabed, on one rising 3 degrees towards the fairlead
// and on one falling 3 degrees, at 500 kN (fixture
// sloped_seabed_dynamics_run).  The line dynamics rest every line on the
// seabed its statics laid it on: each line gets its dynamic tension, and a
// slope changes it from the flat line's as the simplified dynamic model of
// the same run finds it (that model takes the line's stiffness from its
// characteristic, built on the sloped seabed, and has no seabed of its own).
// A rising seabed shortens the hanging part and stiffens the line, a falling
// one lengthens it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

class SlopedSeabedDynamicsRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "sloped_seabed_dynamics_run");
        for (const char* f : {"vessel.out", "vessel.4"}) fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    }
};

/// The standard deviations of the WF tension (kN) of lines 1, 2 ... in the
/// table of MAXIMUM LINE TENSIONS that the listing prints after position AT;
/// where that table ends, the position after it.
std::vector<double> wf_std(const std::string& listing, std::size_t& at) {
    std::vector<double> sd;
    at = listing.find("  No.  Static   StD WF   Max WF  Max Tot  factor   No.\n", at);
    if (at == std::string::npos) return sd;
    std::istringstream in(listing.substr(at));
    std::string row;
    std::getline(in, row);
    at += row.size() + 1;
    while (std::getline(in, row)) {
        std::istringstream v(row);
        int line = 0;
        double stat = 0.0, sdev = 0.0;
        if (!(v >> line >> stat >> sdev) || line != static_cast<int>(sd.size()) + 1) break;
        sd.push_back(sdev);
        at += row.size() + 1;
    }
    return sd;
}

TEST_F(SlopedSeabedDynamicsRun, EveryLineGetsItsDynamicTensionAndASlopeChangesItAsTheSimplifiedModelFinds) {
    const Outcome r = run("-L", 600);
    ASSERT_EQ(r.code, 0) << r.err << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    EXPECT_EQ(r.listing.find("Calculation of dynamic line tension failed"), std::string::npos);
    std::size_t at = 0;
    const std::vector<double> element = wf_std(r.listing, at), simplified = wf_std(r.listing, at);
    ASSERT_EQ(element.size(), 3u) << r.listing;
    ASSERT_EQ(simplified.size(), 3u) << r.listing;
    ASSERT_GT(element[0], 0.0);
    ASSERT_GT(simplified[0], 0.0);
    // Line 1 flat, 2 rising, 3 falling.  The listing prints 0.1 kN: the
    // ratios are good to about 1 %.  The two models agree within 5 %: the
    // simplified model reads the line's stiffness off its characteristic,
    // whose rows lie 6 m apart around the static 500 kN, where the
    // suspended length grows fast: 5.56 and 7.33 kN/m for the flat and the
    // rising line, their line data 5.5 and 7.2 (the rising line's WF
    // tension 1.13 times the flat one's, by the elements 1.08).  With the
    // grid's rows alone, 20 m apart there, the look-up gave 6.72 and
    // 7.90 kN/m, and the ratio read low (1.10).  (Its two configurations of
    // each line by distance, the mean one and the one displaced, had ended
    // more than half a centimetre off their distances: met to half a
    // centimetre, the flat and the rising line's WF tensions went from 11.6
    // and 13.0 kN to 11.7 and 13.2 kN, the ratio from 1.12 to 1.13.)
    for (const int sloped : {1, 2}) {
        SCOPED_TRACE(sloped == 1 ? "rising 3 degrees" : "falling 3 degrees");
        const double by_elements = element[sloped] / element[0];
        const double by_model = simplified[sloped] / simplified[0];
        EXPECT_NEAR(by_elements, by_model, 0.05) << element[sloped] << " against " << element[0] << " kN";
        EXPECT_NEAR(by_elements, 1.0, 0.15);
    }
    EXPECT_GT(element[1], element[2]);  // rising stiffer than falling
}

}  // namespace
