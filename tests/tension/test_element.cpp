// The element method of the dynamic line tension: far below the line's
// natural frequencies its tension is the catenary's static stiffness times
// the fairlead motion, as the quasi-static method has it; in a long swell it
// is lowered by the line's inertia and by the element length at the
// touch-down point, as an independent lumped-mass model of the line gives
// it; and the vessel's transfer functions are converted once per reading of
// them, so a change that is not counted is not seen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "environment/wavspc.hpp"
#include "model/syssta.hpp"
#include "tension/dynten.hpp"
#include "tension/freadm.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/tension/line_fixture.hpp"
#include "tests/tension/lumped_chain.hpp"
#include "tests/support/scripted_port.hpp"

namespace test_element {

namespace {

using namespace tension;
const std::vector<int> kUnits{5, 6, 5, 20, -2190, 14, 15, 16, 17, 72, 6};

class Element : public testsupport::ScratchDialogueTest {
protected:
    Element() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        ASSERT_EQ(tentest::chain_line(), 0);
        dialogue::VORNSET(dialogue::vp::IBATCH, 1);
        model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
    }
    std::array<float, 25> run(const char* method, int& ierr, plat::Array2<float>* rows = nullptr) {
        std::array<float, 25> fl{}, an{};
        plat::Array2<float> own(25, 1);
        plat::Array2<float>& seg = rows != nullptr ? *rows : own;
        DynamicTensionCall c{.lineno = 1, .mode = "MAX", .units = kUnits, .wfmot = true, .lfmot = false,
                             .method = method, .posves = {}, .segres = rows != nullptr, .dur = 10800.0f,
                             .ierr = ierr};
        DYNTEN(c, fl, an, seg);
        ierr = c.ierr;
        return fl;
    }
};

// The closed-form fairlead tension's change per metre of fairlead motion
// straight away from the anchor, at the line's mean position.
double closed_stiffness() {
    const double x0 = tentest::MOORSYS.xhor(1);
    return (tentest::closed_form(x0 + 0.05, 290.0).t - tentest::closed_form(x0 - 0.05, 290.0).t) / 0.1;
}

// The standard deviation of the fairlead tension of the lumped-mass model
// of the line under the surge spectrum of the sea in force (unit surge per
// metre of wave), by the trapezoidal rule on the spectrum's frequencies.
double lumped_tension_sd(const tentest::LumpedChain& c) {
    const environment::WaveTable wt = environment::WAVSPC(testsupport::ScriptedPort{});
    double var = 0.0, prev = 0.0;
    for (int i = 1; i <= wt.nf(); ++i) {
        const double r = c.tension_per_metre(wt.freq(i)), v = r * r * wt.dens(i, 1);
        if (i > 1) var += 0.5 * (v + prev) * (wt.freq(i) - wt.freq(i - 1));
        prev = v;
    }
    return std::sqrt(var);
}

TEST_F(Element, FarBelowTheLineNaturalFrequenciesTheTensionIsTheQuasiStaticOne) {
    // A line lifted off the bottom (2 MN): no touch-down point for the
    // elements to resolve.  In a swell of 300 to 1000 s the fairlead tension
    // follows the static stiffness of the catenary times the surge.
    ASSERT_EQ(tentest::chain_line(2.4f, 0.4f, 4.0e6f, 20, 2.0e6f), 0);
    const double k = closed_stiffness();
    ASSERT_GT(tentest::closed_form(tentest::MOORSYS.xhor(1), 290.0).v, tentest::kWeight * tentest::kLength);
    tentest::surging_vessel_in_waves(0.2f, 0.01f, 3.1415927f, 40, 1, 0.006f, 0.03f);
    int ierr = 0;
    const auto fe = run("FEM", ierr);
    ASSERT_EQ(ierr, 0) << whole_listing();
    EXPECT_NEAR(fe[11] / (0.2 / 4.0), k, 0.01 * k);
    // Both methods in a swell of 150 to 500 s: within the discretisation of
    // the characteristic table (40 points) and of the line (20 elements).
    tentest::surging_vessel_in_waves(0.2f, 0.02f, 3.1415927f, 40, 1, 0.012f, 0.04f);
    const auto qs = run("QS ", ierr);
    ASSERT_EQ(ierr, 0);
    const auto fe2 = run("FEM", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(qs[11] / (0.2 / 4.0), k, 0.02 * k);
    EXPECT_NEAR(fe2[11] / qs[11], 1.0, 0.02);
}

TEST_F(Element, ALineOnABottomWithoutFrictionRestsOnTheSeabedOfTheElementModel) {
    // Bottom contact with friction (code 1, friction 0 here) and without
    // (code 2) give the same static line; the element model must hold both
    // on its seabed, so that far below the natural frequencies the tension
    // is the catenary's stiffness times the surge (40 m elements would lose
    // a tenth of it at the touch-down point, 20 m ones resolve it here).  Without
    // the seabed the grounded chain hangs free in the linear model and the
    // tension halves.
    std::array<float, 2> sd{};
    for (const int code : {1, 2}) {
        ASSERT_EQ(tentest::chain_line(2.4f, 0.4f, 4.0e6f, 40), 0);
        tentest::MOORSYS.ibotco(1) = code;
        tentest::surging_vessel_in_waves(0.2f, 0.01f, 3.1415927f, 40, 1, 0.006f, 0.03f);
        int ierr = 0;
        const auto fe = run("FEM", ierr);
        ASSERT_EQ(ierr, 0) << whole_listing();
        sd[static_cast<std::size_t>(code - 1)] = fe[11];
        EXPECT_NEAR(fe[11] / (0.2 / 4.0), closed_stiffness(), 0.02 * closed_stiffness()) << "code " << code;
    }
    EXPECT_NEAR(sd[1], sd[0], 1e-3f * sd[0]);
}

TEST_F(Element, InALongSwellTheLineInertiaLowersTheDynamicTension) {
    // Peak period 42 s.  The quasi-static method moves the fairlead along the
    // characteristic: the catenary's stiffness times the surge.  The element
    // method sees two things the characteristic does not: the line's own
    // inertia (the chain's lowest mode with the fairlead held at constant
    // tension lies near 0.3 rad/s, and the tension per metre of fairlead
    // motion falls towards it: 0.82 of the static value at 0.15 rad/s), and
    // its element length: the linear model holds the line at its last point
    // on the bottom instead of letting the touch-down point move, which with
    // 40 m elements costs a tenth of the static stiffness.  Both are those of
    // an independent lumped-mass model of the same 20 bars.
    tentest::surging_vessel_in_waves(2.0f, 0.15f, 3.1415927f, 80, 1, 0.05f, 0.8f);
    int ierr = 0;
    const auto qs = run("QS ", ierr);
    ASSERT_EQ(ierr, 0);
    const auto fe = run("FEM", ierr);
    ASSERT_EQ(ierr, 0) << whole_listing();
    const double k = closed_stiffness(), sx = 2.0 / 4.0;
    EXPECT_NEAR(qs[15], sx, 1e-3);
    EXPECT_NEAR(qs[11], k * sx, 0.02 * k * sx);
    tentest::LumpedChain c;
    c.h = tentest::closed_form(tentest::MOORSYS.xhor(1), 290.0).h;
    const double r0 = c.tension_per_metre(0.0), r15 = c.tension_per_metre(0.15);
    EXPECT_NEAR(r0 / k, 0.90, 0.02);    // the touch-down point held at a point of the bottom
    EXPECT_NEAR(r15 / r0, 0.82, 0.02);  // the inertia at the peak
    const double want = lumped_tension_sd(c);
    EXPECT_NEAR(fe[11] / want, 1.0, 0.03) << "FEM " << fe[11] << " lumped " << want << " QS " << qs[11];
    EXPECT_NEAR(fe[11] / qs[11], want / (k * sx), 0.03);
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

}  // namespace test_element
