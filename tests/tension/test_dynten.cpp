// The dynamic line tension of one line: the quasi-static tensions against
// the closed-form catenary, maxima and minima, the simplified dynamic model's
// totals, the per-segment results, and the guarded cases.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "motion/stats.hpp"
#include "system/model/syssta.hpp"
#include "tension/dynten.hpp"
#include "tension/freadm.hpp"
#include "tests/support/line_dialogue.hpp"
#include "tests/tension/line_fixture.hpp"

namespace {

using namespace tension;
const std::vector<int> kUnits{5, 6, 5, 20, -2190, 14, 15, 16, 17, 72, 6};

struct Result {
    std::array<float, 25> fl{}, an{};
    plat::Array2<float> seg{25, 1};
    float extmot = 0, dirrel = -1, vang = 0;
    bool lfmot = false;
    int ierr = 99;
};

class Dynten : public testsupport::LineDialogueTest {
protected:
    Dynten() : LineDialogueTest(kWithReport) {}
    void SetUp() override {
        LineDialogueTest::SetUp();
        ASSERT_EQ(tentest::chain_line(), 0);
        tentest::surging_vessel_in_waves();
        dialogue::VORNSET(dialogue::vp::IBATCH, 1);
    }
    Result run(const char* mode, const char* method, bool segres = false, float prefill = 0.0f) {
        Result r;
        r.an.fill(prefill);
        bool newlf = true;
        const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
        DYNTEN(1, mode, kUnits, 0, 0, true, r.lfmot, method, pos, false, newlf, segres, 10800.0f, r.extmot, r.dirrel,
               r.vang, r.fl, r.an, r.seg, false, r.ierr);
        return r;
    }
    // The WF extreme of the fairlead motion from its standard deviation and period.
    static float wf_extreme(const Result& r) {
        const float m0 = r.fl[15] * r.fl[15];
        const float m2 = m0 * std::pow(2.0f * 3.1415927f / r.fl[14], 2.0f);
        float sig = 0, x = 0, tz = 0;
        motion::RAYMAX(0, 0.9f, 3.1415927f, m0, m2, 0.0f, 10800.0f, sig, x, tz);
        return x;
    }
};

TEST_F(Dynten, QuasiStaticTensionsFollowTheCatenary) {
    const float x0 = tentest::MOORSYS.xhor(1);
    const auto c0 = tentest::closed_form(x0, 290.0);
    // One vertical level: the characteristic does not change with the level,
    // so the tension grows fastest straight away from the anchor.
    ASSERT_EQ(tentest::MOORSYS.nvl(1), 1);
    const std::array<double, 2> g{1.0, 0.0};
    for (const char* mode : {"MAX", "MIN"}) {
        const double s = std::string(mode) == "MAX" ? 1.0 : -1.0;
        const Result r = run(mode, "QS ");
        ASSERT_EQ(r.ierr, 0);
        EXPECT_NEAR(r.fl[0], c0.t, 2e-3 * c0.t);
        EXPECT_NEAR(r.an[0], c0.anchor, 3e-3 * c0.t);
        EXPECT_NEAR(r.dirrel, 0.0f, 1e-5f);
        // The line lies along the surge: the motion statistics are the vessel's.
        EXPECT_GT(r.fl[15], 0.3f);
        const float xw = wf_extreme(r);
        ASSERT_GT(xw, 2.0f * r.fl[15]);  // so the WF base is the mean position
        EXPECT_NEAR(r.fl[10], r.fl[0], 1e-3f * r.fl[0]);
        const auto ce = tentest::closed_form(x0 + s * xw * g[0], 290.0 + s * xw * g[1]);
        EXPECT_NEAR(r.fl[20], ce.t, 4e-3 * c0.t) << mode;
        EXPECT_NEAR(r.fl[13], r.fl[20] - r.fl[10], 1.0f);
        const auto cs = tentest::closed_form(x0 + s * r.fl[15] * g[0], 290.0 + s * r.fl[15] * g[1]);
        EXPECT_NEAR(r.fl[11], std::fabs(cs.t - c0.t), 0.03 * std::fabs(cs.t - c0.t) + 300.0) << mode;
        EXPECT_EQ(s > 0 ? r.fl[20] > r.fl[0] : r.fl[20] < r.fl[0], true);
        // The safety factor of the one segment at the extreme.
        if (s > 0) {
            EXPECT_NEAR(r.fl[21], 4.0e6f / r.fl[20], 0.01f);
        }
        EXPECT_EQ(r.fl[22], 1.0f);
        // No LF motion: its positions stay zero.
        for (int k : {1, 2, 3, 4}) EXPECT_EQ(r.fl[static_cast<std::size_t>(k)], 0.0f);
    }
}

TEST_F(Dynten, SimplifiedDynamicTotalsAndSegmentRows) {
    for (const char* mode : {"MAX", "MIN"}) {
        const double s = std::string(mode) == "MAX" ? 1.0 : -1.0;
        Result r = run(mode, "SAM", true, 7.0f);
        ASSERT_EQ(r.ierr, 0) << new_listing();
        EXPECT_GT(r.fl[11], 0.0f);
        EXPECT_FLOAT_EQ(r.fl[12], 2.0f * r.fl[11]);
        EXPECT_NEAR(r.fl[20], std::max(r.fl[10] + s * std::fabs(r.fl[13]), 0.0), 1.0f);
        EXPECT_EQ(s * r.fl[13] > 0.0f, true);
        EXPECT_GE(r.an[20], 0.0f);
        EXPECT_LT(r.vang, 0.0f);  // the line's angle at the fairlead points down
        // The anchor list is cleared on entry: positions not written are 0, not the caller's 7.
        for (int k : {1, 2, 3, 4, 15, 16, 17}) EXPECT_EQ(r.an[static_cast<std::size_t>(k)], 0.0f) << k;
        // One segment: its rows are the fairlead's (the upper end governs a maximum).
        if (s > 0) {
            EXPECT_NEAR(r.seg(1, 1), r.fl[0], 3e-3f * r.fl[0]);
            EXPECT_NEAR(r.seg(21, 1), r.fl[20], 3e-3f * r.fl[20]);
            EXPECT_NEAR(r.seg(12, 1), r.fl[11], 3e-3f * r.fl[11] + 1.0f);
            EXPECT_NEAR(r.seg(22, 1), r.fl[21], 0.01f);
        }
        EXPECT_EQ(r.seg(15, 1), r.fl[14]);
    }
}

TEST_F(Dynten, GuardedCases) {
    Result r = run("MAX", "XYZ");
    EXPECT_EQ(r.ierr, -1);
    EXPECT_EQ(r.dirrel, -1.0f);  // nothing computed
    EXPECT_NE(new_listing().find("Internal error"), std::string::npos);
    r = run("MED", "QS ");
    EXPECT_EQ(r.ierr, -1);
    EXPECT_NE(new_listing().find("Internal error: Mode must be 'MAX' 'MIN'"), std::string::npos);
    // A characteristic without segments: no tension-limited factor, and no
    // largest real that would print as asterisks.
    tentest::MOORSYS.nseg(1) = 0;
    tentest::MOORSYS.linpty(1) = 1;
    r = run("MAX", "QS ");
    EXPECT_EQ(r.ierr, 0);
    EXPECT_FLOAT_EQ(r.fl[21], 99.99f);
    EXPECT_EQ(r.fl[22], 0.0f);
    tentest::MOORSYS.nseg(1) = 1;
    tentest::MOORSYS.linpty(1) = 2;
    // Several wave directions are refused by the element method before anything is built.
    tentest::surging_vessel_in_waves(4.0f, 0.6f, 3.1415927f, 60, 2);
    r = run("MAX", "FEM");
    EXPECT_LT(r.ierr, 0);
    EXPECT_NE(new_listing().find("Only unidir. wave allowed with FEM line dynamics"), std::string::npos);
    tentest::surging_vessel_in_waves();
    r = run("MAX", "FEM");
    if (!element_method_available()) {
        EXPECT_EQ(r.ierr, -1);
        EXPECT_NE(new_listing().find("is not in this build"), std::string::npos);
    }
}

}  // namespace
