// The line tension action that the line tension statistics install in the
// mooring system computations: run before it is installed, it ends the
// program with a line on standard error that names the missing
// installation, since no answer of a user can lead there; installed, it is
// the action that runs.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "computations/mosyco_items.hpp"

namespace {

using namespace computations;

/// Runs the MAXIMUM/MINIMUM LINE TENSIONS action of the menu's table on a
/// context of its own; returns the error flag the action left.
int run_line_tensions() {
    std::array<float, 6> pos{};
    float duration = 10800.0f;
    const std::array<float, 3> ref{};
    const std::array<int, 11> units{5, 6, 10, 20, 0, 0, 15, 16, 17, 0, 6};
    int ierr = 0;
    std::array<float, 6> force{};
    std::array<float, 3> optkeep{};
    std::vector<float> rwork;
    std::vector<int> iwork;
    std::string heading(80, ' ');
    MosycoContext c{.position = pos, .dof6 = false, .duration = duration, .refpnt = ref, .units = units,
                    .ierr = ierr, .force = force, .mode = "MAX", .lmax = 0, .fhor = 0.0f, .fdir = 0.0f, .fyaw = 0.0f,
                    .optkeep = optkeep, .rwork = rwork, .iwork = iwork, .heading = heading};
    mosyco_items().line_tensions(c);
    return ierr;
}

int g_calls = 0;

TEST(InstalledActionsDeathTest, LineTensionsRunBeforeTheyAreInstalledEndTheProgram) {
    set_line_tensions(nullptr);
    EXPECT_DEATH(run_line_tensions(), "MAXIMUM/MINIMUM LINE TENSIONS run before tension::install_line_tensions");
}

TEST(InstalledActionsDeathTest, TheInstalledActionIsTheOneThatRuns) {
    set_line_tensions([](MosycoContext& c) {
        ++g_calls;
        c.ierr = 7;
    });
    EXPECT_EQ(run_line_tensions(), 7);
    EXPECT_EQ(g_calls, 1);
    set_line_tensions(nullptr);
}

}  // namespace
