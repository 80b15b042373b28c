// The line data's "Tension at connection between segments" at a buoy: the
// tension steps there by the buoy's lift, and each method's printout says
// which side it gives.  The catenary (shot from the fairlead) gives the side
// below the buoy, the element method the side above; a line under it says
// so.  Which side each value is is read from the printed profile: along a
// segment without current the tension grows upwards by the segment's weight
// in water per metre of height, so the rows next to the connection, one in
// the segment below and one in the segment above, give the tension on either
// side of it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::has;

class BuoyConnection : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        copy_fixture(dir_, "buoy_connection");
    }
};

TEST_F(BuoyConnection, EachPrintoutSaysWhichSideOfTheBuoyItGives) {
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& lis = r.listing;
    constexpr double kChain = 1.2, kWire = 0.33;  // weights in water, kN/m (INFILE.DAT)
    struct Method {
        const char* title;
        bool above;
    } methods[] = {{"* COMPUTATION OF LINE DATA (CAT - analysis) *", false},
                   {"* COMPUTATION OF LINE DATA (FEM - analysis) *", true}};
    double printed[2] = {0.0, 0.0};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(methods[m].title);
        const std::size_t b = lis.find(methods[m].title);
        ASSERT_NE(b, std::string::npos) << lis;
        const std::string label = "         Tension at connection between segments  1 and 2:";
        const std::size_t c = lis.find(label, b);
        ASSERT_NE(c, std::string::npos);
        printed[m] = std::stod(lis.substr(c + label.size(), 10));
        const std::size_t next = lis.find('\n', lis.find("Tension at connection between segments  2 and 3:", c));
        const std::string side = methods[m].above ? "         (at a buoy or clump: the tension just above it)\n"
                                                  : "         (at a buoy or clump: the tension just below it)\n";
        EXPECT_EQ(lis.substr(next + 1, side.size()), side);

        // The connection of segments 1 and 2 is the second from the fairlead.
        const std::vector<ProfileRow> rows = profile_after(lis, c);
        std::vector<std::size_t> conn;
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (rows[k].connection) conn.push_back(k);
        ASSERT_EQ(conn.size(), 2u);
        const std::size_t j = conn[1];
        ASSERT_GT(j, 0u);
        ASSERT_LT(j + 1, rows.size());
        const double below = rows[j + 1].tension + kChain * (rows[j + 1].depth - rows[j].depth);
        const double above = rows[j - 1].tension + kWire * (rows[j - 1].depth - rows[j].depth);
        EXPECT_GT(below - above, 30.0) << "the buoy's lift shows as a step";
        EXPECT_NEAR(printed[m], methods[m].above ? above : below, 0.5);
        // The profile's row at the connection gives the same side.
        EXPECT_NEAR(rows[j].tension, printed[m], 0.051);
    }
    // Both methods give the same line: each side agrees with the other's.
    EXPECT_GT(printed[0] - printed[1], 30.0);
}

}  // namespace
