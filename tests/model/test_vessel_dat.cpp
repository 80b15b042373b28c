// The vessel data area: its state at start and what INIMOD clears.
#include <gtest/gtest.h>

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

}  // namespace
