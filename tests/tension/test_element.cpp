// The element method of the dynamic line tension: in a long swell its
// dynamic tension is of the size of the quasi-static one (the element model
// adds the line's inertia and the wave loads on the line, so the two do not
// agree exactly); and the vessel's transfer functions are converted once
// per reading of them, so a change that is not counted is not seen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "system/model/syssta.hpp"
#include "tension/dynten.hpp"
#include "tension/freadm.hpp"
#include "tests/support/line_dialogue.hpp"
#include "tests/tension/line_fixture.hpp"

namespace {

using namespace tension;
const std::vector<int> kUnits{5, 6, 5, 20, -2190, 14, 15, 16, 17, 72, 6};

class Element : public testsupport::LineDialogueTest {
protected:
    Element() : LineDialogueTest(kWithReport) {}
    void SetUp() override {
        LineDialogueTest::SetUp();
        ASSERT_EQ(tentest::chain_line(), 0);
        dialogue::VORNSET(dialogue::vp::IBATCH, 1);
        model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
    }
    std::array<float, 25> run(const char* method, int& ierr, plat::Array2<float>* rows = nullptr) {
        std::array<float, 25> fl{}, an{};
        plat::Array2<float> own(25, 1);
        plat::Array2<float>& seg = rows != nullptr ? *rows : own;
        bool lfmot = false, newlf = true;
        float e = 0, d = 0, v = 0;
        const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
        DYNTEN(1, "MAX", kUnits, 0, 0, true, lfmot, method, pos, false, newlf, rows != nullptr, 10800.0f, e, d, v, fl, an, seg,
               false, ierr);
        return fl;
    }
};

TEST_F(Element, InALongSwellTheDynamicTensionIsOfTheQuasiStaticSize) {
    ASSERT_TRUE(element_method_available());
    tentest::surging_vessel_in_waves(2.0f, 0.15f, 3.1415927f, 80, 1, 0.05f, 0.8f);  // peak period 42 s
    int ierr = 0;
    const auto qs = run("QS ", ierr);
    ASSERT_EQ(ierr, 0);
    const auto fe = run("FEM", ierr);
    ASSERT_EQ(ierr, 0) << whole_listing();
    EXPECT_GT(fe[11], 0.0f);
    EXPECT_GT(fe[11], 0.6f * qs[11]) << "FEM " << fe[11] << " QS " << qs[11];
    EXPECT_LT(fe[11], 1.4f * qs[11]) << "FEM " << fe[11] << " QS " << qs[11];
    EXPECT_FLOAT_EQ(fe[0], qs[0]);
    EXPECT_NEAR(fe[20], std::max(fe[10] + fe[13], 0.0f), 1.0f);
    EXPECT_GT(fe[14], 0.0f);
}

TEST_F(Element, TransferFunctionsAreConvertedOncePerReading) {
    tentest::surging_vessel_in_waves();
    auto& v = model::VESSEL_DAT;
    int ierr = 0;
    const auto a = run("FEM", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(converted_transfer_count(), v.wfm_count);
    // Twice the surge, not counted as a new reading: the kept copy is used.
    for (long i = 1; i <= v.wfm.extent(1); ++i)
        for (long j = 1; j <= v.wfm.extent(2); ++j) v.wfm(i, j, 1) *= 2.0f;
    const auto b = run("FEM", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(b[11], a[11]);
    // Counted as a new reading (as SYSTEM READ and the pre-calculation count it): converted again.
    ++v.wfm_count;
    const auto c = run("FEM", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(converted_transfer_count(), v.wfm_count);
    EXPECT_GT(c[11], 1.5f * a[11]);
}

TEST_F(Element, SegmentRowsComeFromTheGoverningNode) {
    tentest::surging_vessel_in_waves();
    int ierr = 0;
    plat::Array2<float> rows(25, 1);
    const auto fl = run("FEM", ierr, &rows);
    ASSERT_EQ(ierr, 0);
    // One chain segment: for a maximum the fairlead node governs.
    EXPECT_NEAR(rows(21, 1), fl[20], 5e-3f * fl[20]);
    EXPECT_FLOAT_EQ(rows(22, 1), fl[21]);
    EXPECT_NEAR(rows(12, 1), fl[11], 0.05f * fl[11]);
    EXPECT_GT(rows(15, 1), 0.0f);
    EXPECT_NEAR(rows(1, 1), fl[0], 3e-3f * fl[0]);
}

}  // namespace
