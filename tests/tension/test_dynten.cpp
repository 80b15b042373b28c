// The dynamic line tension of one line: the quasi-static tensions against
// the closed-form catenary, maxima and minima, the simplified dynamic model's
// totals, the per-segment results, and the guarded cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "dialogue/ask.hpp"
#include "motion/stats.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "tension/dynten.hpp"
#include "tension/freadm.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/tension/line_fixture.hpp"

namespace test_dynten {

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

// The request of line IL with the WF motion and without LF/WF combination
// switched off; the in/out values from R, and back into R after the call.
void run_request(Result& r, int il, const char* mode, const char* method, int itrfil, bool segres) {
    DynamicTensionCall c{.lineno = il, .mode = mode, .units = kUnits, .itrfil = itrfil, .wfmot = true,
                         .lfmot = r.lfmot, .method = method, .posves = {}, .segres = segres, .dur = 10800.0f,
                         .extmot = r.extmot, .dirrel = r.dirrel, .vang = r.vang, .ierr = r.ierr};
    DYNTEN(c, r.fl, r.an, r.seg);
    r.lfmot = c.lfmot, r.extmot = c.extmot, r.dirrel = c.dirrel, r.vang = c.vang, r.ierr = c.ierr;
}

class Dynten : public testsupport::ScratchDialogueTest {
protected:
    Dynten() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        ASSERT_EQ(tentest::chain_line(), 0);
        tentest::surging_vessel_in_waves();
        dialogue::VORNSET(dialogue::vp::IBATCH, 1);
    }
    Result run(const char* mode, const char* method, bool segres = false, float prefill = 0.0f) {
        Result r;
        r.an.fill(prefill);
        run_request(r, 1, mode, method, 0, segres);
        return r;
    }
    // The WF extreme of the fairlead motion from its standard deviation and period.
    static float wf_extreme(const Result& r) {
        const float m0 = r.fl[15] * r.fl[15];
        const float m2 = m0 * std::pow(2.0f * 3.1415927f / r.fl[14], 2.0f);
        float sig = 0, x = 0, tz = 0;
        motion::RAYMAX(0, 0.9f, m0, m2, 10800.0f, sig, x, tz);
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

// The friction excess at the anchor of the closed-form catenary at the
// horizontal span X: how far the friction MU of the chain on the bottom would
// take the anchor tension below zero (0 while it stays positive).
double friction_excess(double x, double mu) {
    const auto c = tentest::closed_form(x, 290.0);
    const double lb = tentest::kLength - c.v / tentest::kWeight;
    return std::max(mu * tentest::kWeight * lb - c.h, 0.0);
}

TEST_F(Dynten, AnchorDynamicTensionsAreReducedByTheFrictionExcessAtTheAnchor) {
    // The reduction is read from the line's table of the friction excess at
    // the anchor, made with its characteristic: with little friction the
    // anchor keeps a tension and sees the fairlead's dynamic tension whole;
    // with much friction the anchor tension is cut at zero, and the dynamic
    // tension must first overcome the excess before the anchor feels it, in
    // its dynamic parts and in its extreme total alike.
    for (const float mu : {1.0f, 2.3f}) {
        ASSERT_EQ(tentest::chain_line(2.4f, 0.4f, 4.0e6f, 20, 8.0e5f, mu), 0);
        tentest::surging_vessel_in_waves();
        auto& ms = tentest::MOORSYS;
        for (int i = 1; i <= ms.npocha(1); ++i) {
            const double want = friction_excess(ms.xllc(i, 1, 1), mu);
            EXPECT_NEAR(ms.frexlc(i, 1, 1), want, 5e-3 * ms.tenslc(i, 1, 1)) << mu << " point " << i;
        }
        const float x0 = ms.xhor(1);
        int j = 1;
        while (j + 1 < ms.npocha(1) && ms.xllc(j + 1, 1, 1) < x0) ++j;
        const double xa = ms.xllc(j, 1, 1), xb = ms.xllc(j + 1, 1, 1);
        // The reduction at the mean position: the table read linearly between
        // its points, against the closed form read the same way.
        const double d = ms.frexlc(j, 1, 1) + (ms.frexlc(j + 1, 1, 1) - ms.frexlc(j, 1, 1)) * (x0 - xa) / (xb - xa);
        const double dc =
            friction_excess(xa, mu) + (friction_excess(xb, mu) - friction_excess(xa, mu)) * (x0 - xa) / (xb - xa);
        EXPECT_NEAR(d, dc, 5e-3 * ms.tenslc(j + 1, 1, 1));
        EXPECT_NEAR(dc, friction_excess(x0, mu), 0.1 * friction_excess(x0, mu) + 1.0);
        const Result r = run("MAX", "SAM");
        ASSERT_EQ(r.ierr, 0) << new_listing();
        const float st = r.fl[11], s2 = r.fl[12], xt = r.fl[13];
        ASSERT_GT(st, 0.0f);
        if (mu < 2.0f) {
            EXPECT_EQ(d, 0.0);
            const auto c = tentest::closed_form(x0, 290.0);
            const double lb = tentest::kLength - c.v / tentest::kWeight;
            EXPECT_NEAR(r.an[0], c.h - mu * tentest::kWeight * lb, 3e-3 * r.fl[0]);
        } else {
            ASSERT_GT(d, st);  // more than one standard deviation
            ASSERT_LT(d, s2);
            EXPECT_EQ(r.an[0], 0.0f);
        }
        EXPECT_NEAR(r.an[11], std::max(st - d, 0.0), 2e-3 * st) << mu;
        EXPECT_NEAR(r.an[12], std::max(s2 - d, 0.0), 2e-3 * st) << mu;
        EXPECT_NEAR(r.an[13], std::max(xt - d, 0.0), 2e-3 * st) << mu;
        // The extreme at the anchor: its static tension and the fairlead's
        // dynamic extreme less the excess, once.
        EXPECT_NEAR(r.an[20], r.an[10] + std::max(xt - d, 0.0), 2e-3 * st) << mu;
    }
}

TEST_F(Dynten, ATableCharacteristicGivesTheAnchorNoFrictionExcessLeftByAnEarlierCharacteristic) {
    // Line 1 first tabulated by the catenary method on a bottom with much
    // friction: its table of the friction excess at the anchor is filled.
    // Line 2 keeps such a table from an earlier characteristic of its own.
    ASSERT_EQ(tentest::chain_line(2.4f, 0.4f, 4.0e6f, 20, 8.0e5f, 2.3f), 0);
    auto& ms = tentest::MOORSYS;
    float excess = 0.0f;
    for (int i = 1; i <= ms.npocha(1); ++i) excess = std::max(excess, ms.frexlc(i, 1, 1));
    ASSERT_GT(excess, 1.0e5f);
    lstest::define_line(2, 1, 3.1415927f, 1, 8.0e5f);
    for (int i = 1; i <= model::MXPOCH; ++i) ms.frexlc(i, 1, 2) = ms.frexlc(i, 1, 1);
    // The characteristic becomes one given as a table (the table line 1
    // holds), as reading another system or changing the characteristic
    // leaves it: the table's line to be initialised again, line 2 to copy.
    ms.linpty(1) = 1;
    ms.iniflg(1) = 1;
    const std::array<float, 6> pos{0, 0, 0, 0, 0, 0};
    int istat = 0;
    model::MOOPTR();
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::INIMOOR(istat, pos, 0, user);
    model::MOOPTR();
    ASSERT_EQ(istat, 0) << new_listing();
    ASSERT_EQ(ms.lcflag(2), 1);
    for (int il : {1, 2})
        for (int j = 1; j <= model::MXLEV; ++j)
            for (int i = 1; i <= model::MXPOCH; ++i) EXPECT_EQ(ms.frexlc(i, j, il), 0.0f) << il << " " << i << " " << j;

    // The simplified model with a constant transfer function of 50 kN/m
    // from file: the anchor sees the fairlead's dynamic tension whole.
    auto& L = model::LTFDAT;
    L.ntenlt = L.nsdlt = L.ndeplt = 1;
    L.nfrlt = 2;
    L.tenlt(1) = 800.0f, L.sdlt(1) = 1.0f, L.deplt(1) = 290.0f;
    L.frlt(1) = 0.1f, L.frlt(2) = 3.0f;
    L.raolt(1, 1, 1, 1) = L.raolt(1, 1, 1, 2) = 50.0f;
    tentest::surging_vessel_in_waves();
    for (int il : {1, 2}) {
        Result r;
        run_request(r, il, "MAX", "SAM", 1, false);
        ASSERT_EQ(r.ierr, 0) << new_listing();
        const float st = r.fl[11], s2 = r.fl[12], xt = r.fl[13];
        ASSERT_GT(st, 1.0e4f);
        ASSERT_LT(st, excess);  // a stale excess would cut the anchor's parts to 0
        EXPECT_FLOAT_EQ(r.an[11], st) << il;
        EXPECT_FLOAT_EQ(r.an[12], s2) << il;
        EXPECT_FLOAT_EQ(r.an[13], xt) << il;
        EXPECT_NEAR(r.an[20], r.an[10] + xt, 1e-5f * r.an[20]) << il;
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
}

// A request asked again gives the same results, bit for bit, for every
// method, with and without results per segment: nothing that one request
// leaves behind (the node currents turned into the line's plane, the
// converted transfer functions, the linearised LF model) changes the next.
TEST_F(Dynten, ARequestAskedAgainGivesTheSameResults) {
    for (const char* method : {"QS ", "SAM", "FEM"})
        for (bool segres : {false, true}) {
            const Result a = run("MAX", method, segres);
            ASSERT_EQ(a.ierr, 0) << method;
            const Result b = run("MAX", method, segres);
            EXPECT_EQ(b.ierr, a.ierr);
            EXPECT_EQ(b.lfmot, a.lfmot);
            EXPECT_EQ(b.extmot, a.extmot) << method;
            EXPECT_EQ(b.dirrel, a.dirrel) << method;
            EXPECT_EQ(b.vang, a.vang) << method;
            EXPECT_EQ(b.fl, a.fl) << method << segres;
            EXPECT_EQ(b.an, a.an) << method << segres;
            for (long r = 1; r <= 25; ++r) EXPECT_EQ(b.seg(r, 1), a.seg(r, 1)) << method << " row " << r;
        }
}

// The names of the result list read the positions the header gives.
TEST(TensionList, NamesReadTheirPositions) {
    std::array<float, 25> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i + 1);
    const TensionList t{v};
    const struct {
        const char* name;
        float got;
        int position;
    } cases[] = {{"stat", t.stat(), 1},      {"lf_sd", t.lf_sd(), 2},     {"lf_sig", t.lf_sig(), 3},
                 {"lf_ext", t.lf_ext(), 4},  {"lf_tz", t.lf_tz(), 5},     {"wf_base", t.wf_base(), 11},
                 {"wf_sd", t.wf_sd(), 12},   {"wf_sig", t.wf_sig(), 13},  {"wf_ext", t.wf_ext(), 14},
                 {"wf_tz", t.wf_tz(), 15},   {"total", t.total(), 21},    {"safety", t.safety(), 22}};
    for (const auto& c : cases) EXPECT_EQ(c.got, static_cast<float>(c.position)) << c.name;
    EXPECT_EQ(t.safety_segment(), 23);
}

}  // namespace

}  // namespace test_dynten
