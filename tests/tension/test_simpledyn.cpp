// The simplified dynamic model: the statistics of the tension for a transfer
// function known in closed form (a constant one read from file), the small
// motion and range cases, the printout, and the non-Rayleigh extreme.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "tension/simpledyn.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/support/scripted_port.hpp"
#include "tests/tension/line_fixture.hpp"

namespace test_simpledyn {

namespace {

using namespace tension;
const std::vector<int> kUnits{5, 6, 5, 20, 6, 6, 6, 6, 6, 6, 6};

class Simpledyn : public testsupport::ScratchDialogueTest {
protected:
    Simpledyn() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        ASSERT_EQ(tentest::chain_line(), 0);
        dialogue::VORNSET(dialogue::vp::IBATCH, 1);
    }
    // A flat file transfer function of R kN/m.
    static void flat_ltf(float r) {
        auto& L = model::LTFDAT;
        L.ntenlt = L.nsdlt = L.ndeplt = 1;
        L.nfrlt = 2;
        L.tenlt(1) = 800.0f, L.sdlt(1) = 1.0f, L.deplt(1) = 290.0f;
        L.frlt(1) = 0.1f, L.frlt(2) = 3.0f;
        L.raolt(1, 1, 1, 1) = L.raolt(1, 1, 1, 2) = r;
    }
    struct Result {
        float tens = 8.0e5f, sigt = -1, signt = -1, text = -1, tzt = -1;
        int ierr = 99;
    };
    Result run(int itrfil, float sigma, float dur = 10800.0f, int iprint = 0, int level = 1) {
        Result r;
        auto& M = tentest::MOORSYS;
        // Line 1 as the store holds it: its anchor 300 m deep on a bottom it rests on.
        const linestatics::LineDefinition line = linestatics::line_definition(1);
        const LineMotion m{.line = line, .xhor = M.xhor(1), .angle = -0.7f, .nfre = static_cast<int>(w_.size()),
                           .freq = w_, .smot = s_, .sigma = sigma, .tz = 9.0f, .nel = M.nelt(1), .zup = 10.0f};
        TensionStats st{r.sigt, r.signt, r.text, r.tzt};
        testsupport::ScriptedPort user;  // the results print level
        user.words[frame::port_words::results_print_level] = level;
        SIMPLEDYN(m, kUnits, itrfil, iprint, 20, r.tens, dur, st, r.ierr, user);
        r.sigt = st.sigt, r.signt = st.signt, r.text = st.text, r.tzt = st.tzt;
        return r;
    }
    void spectrum(float sigma) {
        w_.clear(), s_.clear();
        for (int i = 0; i < 50; ++i) w_.push_back(0.2f + 0.03f * static_cast<float>(i));
        double m0 = 0;
        for (float w : w_) s_.push_back(static_cast<float>(std::pow(w / 0.6, -5.0) * std::exp(-1.25 * std::pow(w / 0.6, -4.0))));
        for (std::size_t i = 1; i < w_.size(); ++i) m0 += 0.5 * (s_[i] + s_[i - 1]) * (w_[i] - w_[i - 1]);
        for (float& v : s_) v = static_cast<float>(v * sigma * sigma / m0);
    }
    std::vector<float> w_, s_;
};

TEST_F(Simpledyn, ConstantTransferFunctionGivesTheScaledMotionStatistics) {
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 0;  // the non-Rayleigh block is for computed transfer functions only
    flat_ltf(250.0f);                          // 250 kN/m
    for (float sigma : {0.5f, 1.0f, 2.0f}) {
        spectrum(sigma);
        const Result r = run(1, sigma);
        ASSERT_EQ(r.ierr, 0);
        // Independent: the moments of the tension spectrum (2.5e5)^2 S by the trapezoidal rule.
        double m0 = 0, m2 = 0;
        for (std::size_t i = 1; i < w_.size(); ++i) {
            const double dw = w_[i] - w_[i - 1];
            m0 += 0.5 * (s_[i] + s_[i - 1]) * dw;
            m2 += 0.5 * (w_[i] * w_[i] * s_[i] + w_[i - 1] * w_[i - 1] * s_[i - 1]) * dw;
        }
        m0 *= 6.25e10, m2 *= 6.25e10;
        const double tz = 2.0 * 3.14159265 * std::sqrt(m0 / m2);
        const double ln = std::log(10800.0 / tz);
        const double ext = std::sqrt(2.0 * m0) * (std::sqrt(ln) + 0.2886 / std::sqrt(ln));
        EXPECT_NEAR(r.sigt, 2.5e5 * sigma, 1e-3 * 2.5e5 * sigma);
        EXPECT_NEAR(r.signt, 2.0 * std::sqrt(m0), 1e-3 * std::sqrt(m0));
        EXPECT_NEAR(r.tzt, tz, 1e-3 * tz);
        EXPECT_NEAR(r.text, ext, 1e-3 * ext);
    }
}

TEST_F(Simpledyn, SmallMotionRangeAndPrintout) {
    flat_ltf(100.0f);
    spectrum(1.0f);
    Result r = run(1, 0.019f);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.sigt, 0.0f);
    EXPECT_EQ(r.signt, 0.0f);
    EXPECT_EQ(r.text, 0.0f);
    EXPECT_EQ(r.tzt, 9.0f);
    r = run(1, 0.02f);
    EXPECT_GT(r.sigt, 0.0f);
    r = run(2, 1.0f);
    EXPECT_EQ(r.ierr, -1);
    EXPECT_NE(new_listing().find("Parameter ITRFIL out of allowable range: ITRFIL= 2"), std::string::npos);
    r = run(1, 1.0f, 10800.0f, 1);
    const std::string rep = report();
    EXPECT_NE(rep.find("\n\n\n          Transfer function for line  1\n"), std::string::npos) << rep;
    EXPECT_NE(rep.find("          Tension =  800.0 kN    St. dev. of motion =  1.00 m   Depth = 290. m\n\n"),
              std::string::npos)
        << rep;
    EXPECT_NE(rep.find("          Frequency   Motion spec.       Transf.     Tens. spec.\n"), std::string::npos);
    EXPECT_NE(rep.find("     0.20000E+00"), std::string::npos) << rep;
    EXPECT_NE(rep.find("    0.10000E+03"), std::string::npos) << rep;  // 100 kN/m in every row
}

TEST_F(Simpledyn, NonRayleighExtremeForTheComputedModel) {
    spectrum(1.0f);
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
    const Result ray = run(0, 1.0f);
    ASSERT_EQ(ray.ierr, 0);
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 0;
    const Result non = run(0, 1.0f);
    ASSERT_EQ(non.ierr, 0);
    // Same spectrum, other extreme: the drag's quadratic part makes it larger.
    EXPECT_FLOAT_EQ(non.sigt, ray.sigt);
    EXPECT_NE(non.text, ray.text);
    EXPECT_GT(non.text, 0.0f);
    // The computed path replaces the tension by the mean configuration's.
    const auto c = tentest::closed_form(tentest::MOORSYS.xhor(1), 290.0);
    EXPECT_NEAR(non.tens, c.t, 3e-3 * c.t);
    // A duration of one tension cycle or less has no largest of many cycles:
    // the Rayleigh value stands, never a square root of a negative number.
    for (float dur : {1.0f, non.tzt, 0.5f * non.tzt}) {
        const Result s = run(0, 1.0f, dur);
        EXPECT_EQ(s.ierr, 0);
        EXPECT_FALSE(std::isnan(s.text)) << dur;
        EXPECT_GE(s.text, 0.0f);
    }
}

// The factors of the non-Rayleigh extreme are written at the results print
// level 5 only, and change nothing.
TEST_F(Simpledyn, TheNonRayleighFactorsAreWrittenAtResultsLevelFive) {
    spectrum(1.0f);
    model::SYSSTA(model::SS_WF_RAYLEIGH) = 0;
    (void)new_listing();
    const Result quiet = run(0, 1.0f, 10800.0f, 0, 4);
    EXPECT_EQ(new_listing().find("GDAMPQ"), std::string::npos);
    const Result told = run(0, 1.0f, 10800.0f, 0, 5);
    EXPECT_NE(new_listing().find(" GDAMPQ = "), std::string::npos);
    EXPECT_EQ(told.text, quiet.text);
    EXPECT_EQ(told.sigt, quiet.sigt);
}

}  // namespace

}  // namespace test_simpledyn
