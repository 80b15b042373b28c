// A whole run of MAXIMUM LINE TENSIONS by the element method for the same
// plain line on a flat seabed, on one rising 3 degrees towards the fairlead
// and on one falling 3 degrees, at 300 and at 500 kN (fixture
// sloped_seabed_dynamics_run).  The line dynamics rest every line on the
// seabed its statics laid it on: each line gets its dynamic tension, and a
// slope changes it from the flat line's as the simplified dynamic model of
// the same run finds it (that model takes the line's stiffness from its
// characteristic, built on the sloped seabed, and has no seabed of its own).
// A rising seabed shortens the hanging part and stiffens the line, a falling
// one lengthens it.
#include <gtest/gtest.h>

#include <array>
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

/// The standard deviations of the WF tension (kN) of lines 1 to 6 in the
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
    ASSERT_EQ(element.size(), 6u) << r.listing;
    ASSERT_EQ(simplified.size(), 6u) << r.listing;
    // Lines 1 to 3 at 300 kN, 4 to 6 at 500 kN: flat, rising, falling.  The
    // listing prints 0.1 kN: the ratios are good to about 2 % at 300 kN.
    for (const int flat : {0, 3}) {
        SCOPED_TRACE(flat == 0 ? "300 kN" : "500 kN");
        for (const int sloped : {flat + 1, flat + 2}) {
            SCOPED_TRACE(sloped == flat + 1 ? "rising 3 degrees" : "falling 3 degrees");
            ASSERT_GT(element[flat], 0.0);
            ASSERT_GT(simplified[flat], 0.0);
            const double by_elements = element[sloped] / element[flat];
            const double by_model = simplified[sloped] / simplified[flat];
            EXPECT_NEAR(by_elements, by_model, 0.04) << element[sloped] << " against " << element[flat] << " kN";
            EXPECT_NEAR(by_elements, 1.0, 0.15);
        }
        EXPECT_GT(element[flat + 1], element[flat + 2]);  // rising stiffer than falling
    }
}

}  // namespace
