// The transforms of the projections: line profiles and curve points to plan
// and plane coordinates, against hand-worked cases, and the sign change of
// the heights with its refusal of an empty table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/fio.hpp"
#include "presentation/draw_system.hpp"
#include "tests/support/scratch_dialogue.hpp"

namespace {

constexpr float kPi = 3.1415927f;

TEST(Projection, CurvePointsLocalAndGlobalInPlan) {
    struct Case {
        int kind;
        float x, y, head, xe, ye;
    };
    // a LOCAL point (10, 0) with the vessel at (100, 50) heading East lies 10 m East of it
    for (const Case c : {Case{1, 10, 0, kPi / 2, 100, 60}, Case{1, 0, 10, kPi / 2, 90, 50}, Case{0, 10, 0, kPi / 2, 10, 0},
                         Case{1, 3, 4, 0, 103, 54}}) {
        const std::vector<float> cp{c.x, c.y, 7.0f};
        std::vector<float> x(1), y(1);
        presentation::TRHPCU(cp, 1, x, y, c.kind, 100.0f, 50.0f, c.head, 6);
        EXPECT_NEAR(x[0], c.xe, 1e-4f);
        EXPECT_NEAR(y[0], c.ye, 1e-4f);
    }
}

TEST(Projection, CurvePointsOnTheVerticalPlane) {
    // (100, 50) lies at 100 along the plane ROTZ = 0 and at 50 along ROTZ = 90 deg;
    // the third coordinate is a depth: the height is minus it.
    const std::vector<float> cp{100.0f, 50.0f, 30.0f};
    std::vector<float> x(1), z(1);
    presentation::TRVPCU(cp, 1, x, z, 0, 0, 0, 0, 0.0f, 6);
    EXPECT_NEAR(x[0], 100.0f, 1e-4f);
    EXPECT_EQ(z[0], -30.0f);
    presentation::TRVPCU(cp, 1, x, z, 0, 0, 0, 0, kPi / 2, 6);
    EXPECT_NEAR(x[0], 50.0f, 1e-4f);
}

TEST(Projection, ProfileLaidFromTheFairleadAlongTheLineDirection) {
    // Two points: the anchor 1000 m out along the line, 5 m to its side, and the fairlead.
    plat::Array2<float> p(3, 2);
    p(1, 1) = 1000.0f;
    p(2, 1) = 5.0f;
    p(3, 1) = 300.0f;
    p(1, 2) = 0.0f;
    p(2, 2) = 0.0f;
    p(3, 2) = 10.0f;
    std::vector<float> x(2), y(2);
    // fairlead (100, 20) on a vessel at (10, -10) heading 90 deg, line direction 0 in vessel axes
    presentation::TRHPRO(p, 2, x, y, 100.0f, 20.0f, 0.0f, 10.0f, -10.0f, kPi / 2, 6);
    // vessel axes: anchor at (1100, 25), fairlead at (100, 20); turned by 90 deg and moved
    EXPECT_NEAR(x[0], 10.0f - 25.0f, 1e-3f);
    EXPECT_NEAR(y[0], -10.0f + 1100.0f, 1e-3f);
    EXPECT_NEAR(x[1], 10.0f - 20.0f, 1e-3f);
    EXPECT_NEAR(y[1], -10.0f + 100.0f, 1e-3f);
    // On the plane along the line's global direction (East): the distances
    // along it, the side offset left out; heights minus the depths.
    std::vector<float> xp(2), zp(2);
    presentation::TRVPRO(p, 2, xp, zp, 100.0f, 20.0f, 0.0f, 10.0f, -10.0f, kPi / 2, kPi / 2, 6);
    EXPECT_NEAR(xp[0], -10.0f + 1100.0f, 1e-3f);
    EXPECT_NEAR(xp[1], -10.0f + 100.0f, 1e-3f);
    EXPECT_EQ(zp[0], -300.0f);
    EXPECT_EQ(zp[1], -10.0f);
}

class Messages : public testsupport::ScratchDialogueTest {};

TEST_F(Messages, EmptyTablesAreRefusedWithTheirMessages) {
    std::vector<float> a{1.0f, -2.0f};
    int ierr = 0;
    presentation::CRMUL(a, 2, -1.0f, 6, ierr);
    EXPECT_EQ(a, (std::vector<float>{-1.0f, 2.0f}));
    EXPECT_EQ(ierr, 0);
    presentation::CRMUL(a, 0, -1.0f, 6, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(a, (std::vector<float>{-1.0f, 2.0f}));
    std::vector<float> x(1), y(1);
    presentation::TRHPCU(a, 0, x, y, 1, 0, 0, 0, 6);
    EXPECT_EQ(new_listing(),
              "     *** ERROR IN ROUTINE CRMUL ***\n"
              "     NUMBER OF POINT MUST BE GREATER THAN ZERO, NP =      0\n"
              "     *** ERROR IN ROUTINE TRHPCU ***\n"
              "     NUMBER OF POINTS, NPL MUST BE GREATER THAN ZERO\n"
              "     NPL =   0\n");
}

}  // namespace
