// The one reset of a run: the model's areas and the registered work states
// come back to their program-start values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/curdat.hpp"
#include "model/fixforce.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "model/vessel_dat.hpp"

namespace {

// Fills model areas and two file-level variables with values unlike their start values, calls the
// single reset and checks what comes back. The two variables are registered during static
// initialisation, before a test body runs, so the reset reaches them too.
int g_counter = 7;
// The bool exists only so that its initialiser makes the registration call; the second argument,
// 7, is what the reset puts back over the 99 set below.
const bool g_counter_kept = model::keep_for_run(g_counter, 7);
std::vector<std::string> g_names;
// Must follow g_names, since initialisation runs in order of declaration; without a value given,
// the reset leaves the vector empty.
const bool g_names_kept = model::keep_for_run(g_names);

TEST(RunReset, EveryAreaAndEveryKeptStateReturnsToProgramStart) {
    model::MOORDIM.nlin() = 12;
    model::MOORDIM.mxlin() = 3;
    model::MOORSYS.tens(5) = 1.0e6f;
    model::MOORING_PTRS.zref = -4.0f;
    model::SYSSTA(model::SS_MOORING) = 1;
    model::SYSSTA.quantile = 0.5f;
    model::REFPNT.x[2] = 9.0f;
    model::THRDAT.nthr = 4;
    model::ATADAT.ataswi = 1;
    model::CURVDAT.ncurv = 2;
    model::LTFDAT.nfrlt = 3;
    model::VESSEL_DAT.DOF6 = true;
    model::VESSEL_DAT.mass.allocate(6, 6);
    model::WINDAT.WINSPD = 25.0f;
    model::CURDAT.NLCUR = 3;
    const std::vector<float> f{1.0f, 2.0f, 3.0f};
    model::set_fixedforce(std::span<const float>(f));
    g_counter = 99;
    g_names = {"kept"};

    model::reset();

    EXPECT_EQ(model::MOORDIM.nlin(), 0);
    // Not every start value is zero: the 3 set above must return to 100.
    EXPECT_EQ(model::MOORDIM.mxlin(), 100);
    EXPECT_EQ(model::MOORSYS.tens(5), 0.0f);
    EXPECT_EQ(model::MOORING_PTRS.zref, 0.0f);
    EXPECT_EQ(model::SYSSTA(model::SS_MOORING), 0);
    EXPECT_EQ(model::SYSSTA(model::SS_ATA), -1);
    EXPECT_EQ(model::SYSSTA.quantile, 0.9f);
    EXPECT_EQ(model::REFPNT.x[2], 0.0f);
    EXPECT_EQ(model::THRDAT.nthr, 0);
    EXPECT_EQ(model::ATADAT.ataswi, -1);
    EXPECT_EQ(model::CURVDAT.ncurv, 0);
    EXPECT_EQ(model::LTFDAT.nfrlt, 0);
    EXPECT_FALSE(model::VESSEL_DAT.DOF6);
    EXPECT_FALSE(model::VESSEL_DAT.mass.allocated());
    EXPECT_EQ(model::WINDAT.WINSPD, 0.0f);
    EXPECT_EQ(model::WINDAT.WINHGT, 10.0f);
    EXPECT_EQ(model::CURDAT.NLCUR, 0);
    // Filled with -1 so that zeros can only come from the call writing all three entries.
    std::vector<float> g(3, -1.0f);
    model::get_fixedforce(std::span<float>(g));
    EXPECT_EQ(g, std::vector<float>(3, 0.0f));
    EXPECT_EQ(g_counter, 7);
    EXPECT_TRUE(g_names.empty());
}

}  // namespace
