// The anchor's extreme tension by the element method, settled against the
// quasi-static method in a swell so long that the line's inertia and drag
// vanish: the quasi-static method reads the anchor tension directly from the
// line's characteristic at the extreme fairlead position, so it is the
// reference the dynamic methods must reach there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "model/syssta.hpp"
#include "tension/dynten.hpp"
#include "tension/freadm.hpp"
#include "tests/support/scratch_dialogue.hpp"
#include "tests/tension/line_fixture.hpp"

namespace {

using namespace tension;
const std::vector<int> kUnits{5, 6, 5, 20, -2190, 14, 15, 16, 17, 72, 6};

struct Result {
    std::array<float, 25> fl{}, an{};
    float extmot = 0;
    int ierr = 99;
};

class AnchorExtreme : public testsupport::ScratchDialogueTest {
protected:
    AnchorExtreme() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        dialogue::VORNSET(dialogue::vp::IBATCH, 1);
        model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
    }
    static Result run(const char* method) {
        Result r;
        plat::Array2<float> seg(25, 1);
        DynamicTensionCall c{.lineno = 1, .mode = "MAX", .units = kUnits, .wfmot = true, .lfmot = false,
                             .method = method, .posves = {}, .dur = 10800.0f, .extmot = r.extmot, .ierr = r.ierr};
        DYNTEN(c, r.fl, r.an, seg);
        r.extmot = c.extmot, r.ierr = c.ierr;
        return r;
    }
};

// Line 1's characteristic at the horizontal distance X (one level), read as
// the program reads it: the vertical force at the fairlead, the anchor
// tension and the friction excess at the anchor.
struct Point {
    double v = 0, anchor = 0, excess = 0;
};
Point characteristic_at(double x) {
    auto& ms = tentest::MOORSYS;
    using linestatics::column;
    const int ic = ms.lichar(1);
    Point p;
    linestatics::CharValues r;
    int ipos = 0, ist = 0;
    // The table by distance, and the same with the friction excess in the
    // tension's place.
    const linestatics::CharTable table{column(ms.tenslc, 1), column(ms.txlc, 1),   column(ms.tylc, 1),
                                       column(ms.tzlc, 1),   column(ms.susplc, 1), column(ms.tenalc, 1),
                                       column(ms.xllc, 1),   ms.npocha(ic),        linestatics::levels(ms.zllc, ic),
                                       ms.nvl(ic)};
    linestatics::XLZLTEN(3, static_cast<float>(x), 0.0f, table, r, ipos, ist, 6);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(ipos, 0);
    p.v = r.tz, p.anchor = r.tenanc;
    linestatics::CharTable excess = table;
    excess.tens = column(ms.frexlc, 1);
    linestatics::XLZLTEN(0, static_cast<float>(x), 0.0f, excess, r, ipos, ist, 6);
    p.excess = r.tens;
    return p;
}

TEST_F(AnchorExtreme, InALongSwellTheElementMethodReachesTheQuasiStaticAnchorTensionTakingTheExcessOnce) {
    // The chain of 800 m in 300 m of water, 80 elements, surging with the
    // waves.  At the mean position the anchor's tension and the friction
    // excess (how far the bottom friction would take the anchor tension below
    // zero) come from the characteristic; with its signed anchor tension
    // A - d the anchor is pulled once the dynamic tension x overcomes the
    // excess: its extreme is max(A - d + x, 0).  Taking the excess again
    // (A - d + max(x - d, 0)) falls short of that by d.
    //
    // The quasi-static anchor tension gains one thing more: as the fairlead
    // moves out it lifts chain off the bottom, and the friction that chain
    // held is released to the anchor: the friction coefficient times the gain
    // of the vertical force at the fairlead (the weight of the lifted chain).
    // A linear model about the static line cannot carry that release, so the
    // element method's anchor tends to the quasi-static one less it.
    //
    // Three lines: friction 2.05 with the mean position between the last point
    // of the table where the anchor rests and the first where it pulls (a
    // tension and an excess both read there); friction 2.3 with the anchor at
    // rest (its tension cut at zero, an excess of 40 kN); friction 1.0, no
    // excess.  The swell: 20 s, where the line's inertia and drag multiply the
    // tension, then 200 and 1000 s, where the element method is
    // quasi-static.
    struct Line {
        float fric, pretension, hs;
        bool rests, excess;
    };
    for (const Line& c : {Line{2.05f, 8.0e5f, 6.5f, false, true}, Line{2.3f, 8.15e5f, 8.0f, true, true},
                          Line{1.0f, 8.0e5f, 6.0f, false, false}}) {
        ASSERT_EQ(tentest::chain_line(2.4f, 0.4f, 4.0e6f, 80, c.pretension, c.fric), 0);
        auto& ms = tentest::MOORSYS;
        // The mean position: the fairlead at the vessel's origin.
        const double x0 = std::hypot(ms.x1ganc(1), ms.x2ganc(1));
        const Point p0 = characteristic_at(x0);
        const double a0 = p0.anchor, d = p0.excess;
        if (c.rests) {
            ASSERT_EQ(a0, 0.0) << c.fric;
        } else {
            ASSERT_GT(a0, 2.0e4) << c.fric;
        }
        if (c.excess) {
            ASSERT_GT(d, 3.0e4) << c.fric;
        } else {
            ASSERT_EQ(d, 0.0) << c.fric;
        }
        for (const float tp : {20.0f, 200.0f, 1000.0f}) {
            const float wp = 2.0f * 3.1415927f / tp;
            tentest::surging_vessel_in_waves(c.hs, wp, 3.1415927f, 60, 1, 0.5f * wp, 2.5f * wp);
            const Result qs = run("QS ");
            const Result fe = run("FEM");
            ASSERT_EQ(qs.ierr, 0) << whole_listing();
            ASSERT_EQ(fe.ierr, 0) << whole_listing();
            // No LF motion and an extreme above the significant motion: the
            // WF base is the mean position for both.
            ASSERT_NEAR(qs.an[10], a0, 1.0) << c.fric << " " << tp;
            ASSERT_NEAR(fe.an[10], a0, 1.0) << c.fric << " " << tp;
            const double dq = qs.fl[13], df = fe.fl[13];
            ASSERT_GT(dq, d + 1.0e4) << c.fric << " " << tp;  // the motion overcomes the excess
            if (tp < 100.0f) {
                // The dynamics are real: more than twice the quasi-static tension.
                EXPECT_GT(df, 2.0 * dq) << c.fric << " " << tp;
                continue;
            }
            // Quasi-static at the fairlead: within the element model's holding
            // of the touch-down point at a node of the bottom.
            EXPECT_NEAR(df / dq, 1.0, 0.1) << c.fric << " " << tp;
            const double lift = c.fric * (characteristic_at(x0 + qs.extmot).v - p0.v);
            ASSERT_GT(lift, 0.3 * dq) << c.fric << " " << tp;
            const double want = qs.an[20] - lift;
            const double tol = 0.1 * dq;
            EXPECT_NEAR(fe.an[20], want, tol) << "friction " << c.fric << " period " << tp;
            // The element method's own dynamic tension at the anchor, less the
            // excess, makes its extreme with the static tension.
            EXPECT_NEAR(fe.an[20], std::max(fe.an[10] + fe.an[13], 0.0f), 1.0f);
            if (c.excess) {
                const double twice = std::max(a0 - d + fe.an[13], 0.0);
                EXPECT_GT(std::fabs(twice - want), 3.0 * tol) << c.fric << " " << tp;
            }
        }
    }
}

}  // namespace
