// The example vessel's data files (examples/vessel.out, .4, .9, .kvt) serve
// a run of 6 degrees of freedom: the KVETO file's linear damping rows hold
// six values, which a run of 6 needs and a run of 3 reads as its rows and
// columns 1, 2 and 6.  The same job (the example's spread, wind, current and
// a sea, the equilibrium) in 3 and in 6 degrees of freedom: both end with
// exit code 0, and the 6-degree equilibrium's X, Y and yaw lie within a few
// centimetres and hundredths of a degree of the 3-degree one (a second
// model of the same balance: heave, roll and pitch only add the small
// heeling effects).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace test_example_vessel_six_dof {

namespace {

using namespace apptest;
using testsupport::has;

std::vector<double> equilibrium(const std::string& listing) {
    const auto at = listing.find("* EQUILIBRIUM POSITION *");
    if (at == std::string::npos) return {};
    // The values: the line after the row of underlines.
    auto p = listing.find("-----\n", listing.find('\n', listing.find("(m)", at)));
    p = listing.find('\n', p) + 1;
    std::istringstream in(listing.substr(p, listing.find('\n', p) - p));
    std::vector<double> v;
    for (double x = 0; in >> x;) v.push_back(x);
    return v;
}

class ExampleVesselSixDof : public WholeRun {
protected:
    Outcome job(int dof) {
        for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f, fs::copy_options::overwrite_existing);
        input("@BATCH ON\nN\n" + std::to_string(dof) +
              "\nREPORT.DAT\nN\nSix degrees of freedom\n\nREAD SYSTEM\nMOORING SYSTEM\n/\nMASS\nvessel.out\n"
              "CURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\n/\nMOTION TRANSFER FUNCTIONS\nvessel.4\n"
              "WAVE-DRIFT COEFFICIENTS\nvessel.9\nWIND COEFFICIENTS\nvessel.kvt\nReturn\n"
              "DEFINE ENVIRONMENT\n1\nH\n25\n10\n200\n1200\n0.0025\n2\n1.0\n160\n0\n3\nJO\n4\n10\n/\n3.3\n/\n/\n180\n/\n0\nN\n"
              "MOORING SYSTEM COMPUTATION\nN\nEQUILIBRIUM POSITION\nY\nN\nN\nTerminate\n");
        return run("-L", 120);
    }
};

TEST_F(ExampleVesselSixDof, TheExampleVesselServesARunOfSix) {
    const Outcome three = job(3);
    ASSERT_EQ(three.code, 0) << three.listing;
    const Outcome six = job(6);
    ASSERT_EQ(six.code, 0) << six.listing;
    EXPECT_FALSE(has(six.listing, "Wrong number of coefficients")) << six.listing;
    EXPECT_TRUE(has(six.listing, "\n        * Current force coefficients\n")) << six.listing;
    const auto e3 = equilibrium(three.listing), e6 = equilibrium(six.listing);
    ASSERT_EQ(e3.size(), 3u) << three.listing;
    ASSERT_EQ(e6.size(), 6u) << six.listing;
    EXPECT_NEAR(e6[0], e3[0], 0.05);
    EXPECT_NEAR(e6[1], e3[1], 0.05);
    EXPECT_NEAR(e6[5], e3[2], 0.05);
}

}  // namespace

}  // namespace test_example_vessel_six_dof
