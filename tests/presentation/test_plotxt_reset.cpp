// The plot texts belong to the run: the run's reset blanks them.
#include <gtest/gtest.h>

#include <string>

#include "model/run.hpp"
#include "presentation/plotxt.hpp"

namespace {

TEST(PlotxtReset, TheRunsResetBringsBackFourBlankLinesOf64) {
    presentation::PLOTXT.blank(20);
    presentation::PLOTXT.set(2, "Restoring force");

    model::reset();

    for (const std::string& t : presentation::PLOTXT.text) EXPECT_EQ(t, std::string(64, ' '));
}

}  // namespace
