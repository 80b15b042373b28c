// The vessel data area: its state at start and what INIMOD clears.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/vessel_dat.hpp"

namespace {

// Whether each of the 21 tables of the area is allocated.
std::vector<bool> allocation(const model::VesselDatArea& v) {
    return {v.wfm.allocated(),   v.wfm_dir.allocated(),  v.wfm_fre.allocated(),   v.wff1.allocated(),
            v.wff2.allocated(),  v.wff_dir.allocated(),  v.wff_fre.allocated(),   v.cwad.allocated(),
            v.cwad_fre.allocated(), v.cwad_dir.allocated(), v.wddc.allocated(),  v.cwin.allocated(),
            v.cwin_dir.allocated(), v.ccurl.allocated(), v.ccurl_dir.allocated(), v.ccurq.allocated(),
            v.ccurq_dir.allocated(), v.cdmpl.allocated(), v.cdmpq.allocated(),   v.mass.allocated(),
            v.mass2.allocated()};
}

TEST(VesselDat, AtStartNothingIsPresentOrAllocated) {
    const model::VesselDatArea fresh;
    for (const model::VesselDatArea* v : {&fresh, static_cast<const model::VesselDatArea*>(&model::VESSEL_DAT)}) {
        EXPECT_EQ(allocation(*v), std::vector<bool>(21, false));
        EXPECT_EQ(v->wff_present, 0);
        EXPECT_EQ(v->wfm_present, 0);
        EXPECT_EQ(v->wdd_present, 0);
        EXPECT_EQ(v->cwad_present, 0);
        EXPECT_EQ(v->cwin_present, 0);
        EXPECT_EQ(v->ccur_present, 0);
        EXPECT_EQ(v->mass_present, 0);
        EXPECT_FALSE(v->DOF6);
        EXPECT_TRUE(v->mass_id.blank());
        EXPECT_TRUE(v->drift_id.blank());
        EXPECT_EQ(v->stif(3, 3), 0.0f);
    }
}

TEST(VesselDat, InimodReleasesEveryTableAndKeepsTheRest) {
    auto& v = model::VESSEL_DAT;
    v.wfm.allocate(4, 3, 6);
    v.wfm_dir.allocate(3);
    v.wfm_fre.allocate(4);
    v.wff1.allocate(2, 2, 6);
    v.wff2.allocate(2, 2, 6);
    v.wff_dir.allocate(2);
    v.wff_fre.allocate(2);
    v.cwad.allocate(5, 2, 3);
    v.cwad_fre.allocate(5);
    v.cwad_dir.allocate(2);
    v.wddc.allocate(5, 2, 3, 3);
    v.cwin.allocate(13, 3);
    v.cwin_dir.allocate(13);
    v.ccurl.allocate(7, 3);
    v.ccurl_dir.allocate(7);
    v.ccurq.allocate(7, 3);
    v.ccurq_dir.allocate(7);
    v.cdmpl.allocate(3, 3);
    v.cdmpq.allocate(3);
    v.mass.allocate(6, 6);
    v.mass2.allocate(6, 6);
    ASSERT_EQ(allocation(v), std::vector<bool>(21, true));
    v.mass_present = 1;
    v.wfm_present = 2;
    v.DOF6 = true;
    v.mass_id = "barge";
    v.mass_r = {1.0f, 2.0f, 3.0f};
    v.stif(1, 1) = 4.5f;

    model::INIMOD();

    EXPECT_EQ(allocation(v), std::vector<bool>(21, false));
    EXPECT_EQ(v.mass_present, 1);
    EXPECT_EQ(v.wfm_present, 2);
    EXPECT_TRUE(v.DOF6);
    EXPECT_EQ(v.mass_id, "barge");
    EXPECT_EQ(v.mass_r[2], 3.0f);
    EXPECT_EQ(v.stif(1, 1), 4.5f);
    EXPECT_TRUE(v.stif.allocated());  // a fixed 3x3 matrix, not a table

    // a reader may allocate again afterwards
    v.mass.allocate(3, 3);
    EXPECT_TRUE(v.mass.allocated());
    model::INIMOD();
    EXPECT_FALSE(v.mass.allocated());
    v = model::VesselDatArea{};
}

// The restoring between the program's axes and WAMIT's: the heave-roll and
// roll-pitch couplings change sign (heave and pitch reversed, roll not), the
// rest stays; turned twice it is the matrix it was, bit for bit; a zero
// coupling stays a positive zero, so that a hull without couplings keeps
// every byte it prints.
TEST(VesselDat, RestoringTurnsBetweenTheAxesWithItsCouplings) {
    plat::Array2<float> k(3, 3);
    const float v[3][3] = {{1.0e7f, 2.5e5f, -3.0e8f}, {2.5e5f, 9.0e9f, -4.0e6f}, {-3.0e8f, -4.0e6f, 4.0e11f}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) k(i, j) = v[i - 1][j - 1];
    model::turn_stiffness_axes(k);
    // Heave, roll, pitch: signs -1, +1, -1; entry (i, j) times s_i s_j.
    const float s[3] = {-1.0f, 1.0f, -1.0f};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(k(i, j), s[i - 1] * s[j - 1] * v[i - 1][j - 1]) << i << j;
    model::turn_stiffness_axes(k);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(std::memcmp(&k(i, j), &v[i - 1][j - 1], sizeof(float)), 0) << i << j;

    plat::Array2<float> sym(3, 3);
    sym(1, 1) = 1.0e7f;
    sym(1, 3) = sym(3, 1) = 3.0e8f;
    sym(2, 2) = 9.0e9f;
    sym(3, 3) = 4.0e11f;
    model::turn_stiffness_axes(sym);
    for (const auto& [i, j] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 3}, std::pair{3, 2}}) {
        EXPECT_EQ(sym(i, j), 0.0f);
        EXPECT_FALSE(std::signbit(sym(i, j))) << i << j;
    }
    EXPECT_EQ(sym(1, 3), 3.0e8f);
}

}  // namespace
