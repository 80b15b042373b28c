// The transient's kept results belong to the run: the run's reset clears them.
#include <gtest/gtest.h>

#include <array>

#include "menus/traadm.hpp"
#include "model/run.hpp"

namespace {

// Dirties the stored transient results and settings, runs the model-wide reset and expects zeros
// throughout, including the smallest safety factor.
TEST(TrasavReset, TheRunsResetClearsTheLastSimulationsExtremesAndSettings) {
    auto& s = menus::TRASAV;
    s.tenmax[3] = 1.0e6f;
    s.safmin[3] = 1.5f;
    s.maxline = 4;
    s.minline = 4;
    s.fixpnt = {-20.0f, 5.0f, 1.0f};
    s.critdir = 1.0f;
    s.point = {1.0f, 2.0f, 3.0f};

    model::reset();

    // The reference s still names the global object, so these reads see what the reset did to it.
    EXPECT_EQ(s.tenmax[3], 0.0f);
    EXPECT_EQ(s.safmin[3], 0.0f);
    EXPECT_EQ(s.maxline, 0);
    EXPECT_EQ(s.minline, 0);
    EXPECT_EQ(s.fixpnt, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(s.critdir, 0.0f);
    EXPECT_EQ(s.point, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

}  // namespace
