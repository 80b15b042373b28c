// The table routines: linear interpolation in one to three variables against
// functions they must reproduce exactly, the search from the top, and the
// interpolation in the line transfer functions read from file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "model/run.hpp"
#include "model/thrdat.hpp"
#include "tension/interp.hpp"
#include "tension/simpledyn.hpp"
#include "tests/support/scratch_dialogue.hpp"

namespace {

using namespace tension;

class Tables : public testsupport::ScratchDialogueTest {
protected:
    Tables() : ScratchDialogueTest(kWithReport) {}
    void SetUp() override {
        ScratchDialogueTest::SetUp();
        model::reset();
        dialogue::VORNSET(dialogue::vp::IBATCH, 1);
    }
};

TEST(Pol1, ReproducesTheLineThroughEachIntervalAndExtrapolatesTheEnds) {
    const std::vector<float> x{1, 2, 4, 8}, y{10, 30, 20, 60};
    struct Case {
        float at, want;
    } cases[] = {{1, 10}, {2, 30}, {4, 20}, {8, 60}, {1.5f, 20}, {3, 25}, {6, 40},
                 {0, -10},  // below: first interval
                 {10, 80}}; // above: last interval
    for (const auto& c : cases) {
        float yv = -1;
        int ierr = 7;
        POL1(5, 6, c.at, x, 4, y, yv, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_FLOAT_EQ(yv, c.want) << c.at;
    }
    float yv = 0;
    int ierr = 0;
    POL1(5, 6, 123.0f, x, 1, y, yv, ierr);
    EXPECT_EQ(yv, 10.0f);
}

TEST(Pol3, IsExactForATrilinearFunctionAndFallsBackOnSingleEntries) {
    // f = 2 + 3a - b + 0.5c + ab - 2bc + 0.25abc is trilinear: exact in every cell and beyond.
    auto f = [](double a, double b, double c) { return 2 + 3 * a - b + 0.5 * c + a * b - 2 * b * c + 0.25 * a * b * c; };
    const std::vector<float> ta{0, 1, 3, 7, 0, 0, 0, 0}, tb{-2, 0, 5, 0, 0, 0}, tc{10, 20, 0};
    std::vector<float> table(8 * 6 * 3, -999.0f);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) table[static_cast<std::size_t>(i + 8 * j + 48 * k)] = static_cast<float>(f(ta[i], tb[j], tc[k]));
    for (float a : {0.5f, 2.0f, 6.9f, -1.0f, 8.0f})
        for (float b : {-1.0f, 3.0f, 6.0f})
            for (float c : {12.0f, 19.0f, 25.0f}) {
                float y = 0;
                int ierr = 1;
                POL3(5, 6, a, b, c, ta, 4, 8, tb, 3, 6, tc, 2, table, y, ierr);
                ASSERT_EQ(ierr, 0);
                EXPECT_NEAR(y, f(a, b, c), 1e-3 * (1 + std::fabs(f(a, b, c)))) << a << " " << b << " " << c;
            }
    // One depth only: the first plane whatever the depth asked.
    float y = 0;
    int ierr = 1;
    POL3(5, 6, 2.0f, 3.0f, 99.0f, ta, 4, 8, tb, 3, 6, tc, 1, table, y, ierr);
    EXPECT_NEAR(y, f(2, 3, 10), 1e-3);
    // One tension and one deviation: column 1 of plane 1.
    POL3(5, 6, 55.0f, 44.0f, 10.0f, ta, 1, 8, tb, 1, 6, tc, 1, table, y, ierr);
    EXPECT_FLOAT_EQ(y, table[0]);
}

TEST_F(Tables, EmptyDimensionsAndEqualArgumentsAreReportedWithoutAValue) {
    const std::vector<float> x{1, 1, 2}, y{5, 6, 7};
    struct Case {
        int which;
        const char* text;
    } cases[] = {{1, "          *** ERROR IN POL1 *** NX1=   0"}, {2, "          *** ERROR IN POL2 *** NX2=  -1"},
                 {3, "          *** ERROR IN POL3 *** NX3=   0"}};
    for (const auto& c : cases) {
        float v = 42.0f;
        int ierr = 0;
        if (c.which == 1) POL1(5, 6, 1.5f, x, 0, y, v, ierr);
        if (c.which == 2) POL2(5, 6, 1.5f, 1.5f, x, 3, 3, x, -1, y, v, ierr);
        if (c.which == 3) POL3(5, 6, 1.5f, 1.5f, 1.5f, x, 3, 3, x, 3, 3, x, 0, y, v, ierr);
        EXPECT_EQ(ierr, -1);
        EXPECT_EQ(v, 42.0f);
        EXPECT_NE(new_listing().find(c.text), std::string::npos) << c.text;
    }
    // Two equal arguments bounding the interval: no line through them.
    float v = 42.0f;
    int ierr = 0;
    POL1(5, 6, 0.5f, x, 3, y, v, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(v, 42.0f);
    EXPECT_FALSE(std::isnan(v));
}

TEST_F(Tables, NwfuncSearchesFromTheTop) {
    const std::vector<float> t{1, 5, 3, 0.5f};
    int ierr = 9;
    EXPECT_EQ(NWFUNC(4, t, 2.0f, 6, ierr), 3);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(NWFUNC(4, t, 4.0f, 6, ierr), 2);
    EXPECT_EQ(NWFUNC(4, t, 6.0f, 6, ierr), 1);
    EXPECT_EQ(NWFUNC(4, t, 0.1f, 6, ierr), 4);
    EXPECT_EQ(NWFUNC(0, t, 0.1f, 6, ierr), 0);
    EXPECT_EQ(ierr, -1);
    EXPECT_NE(new_listing().find("       ***** ERROR IN ROUTINE NWFUNC *****"), std::string::npos);
}

// Line transfer functions of a known form: R = (1 + 0.01 T + 2 S) (1 + w) kN/m
// over tension T (kN), deviation S and frequency w (depth ignored).
void fill_ltf(int ntens, int nsig, int ndep, int nw) {
    auto& L = model::LTFDAT;
    L.ntenlt = ntens, L.nsdlt = nsig, L.ndeplt = ndep, L.nfrlt = nw;
    for (int i = 1; i <= 8; ++i) L.tenlt(i) = 500.0f * i;
    for (int j = 1; j <= 6; ++j) L.sdlt(j) = 0.5f * j;
    for (int k = 1; k <= 3; ++k) L.deplt(k) = 100.0f * k;
    for (int m = 1; m <= 10; ++m) L.frlt(m) = 0.2f * m;
    for (int m = 1; m <= 10; ++m)
        for (int k = 1; k <= 3; ++k)
            for (int j = 1; j <= 6; ++j)
                for (int i = 1; i <= 8; ++i)
                    L.raolt(i, j, k, m) = (1.0f + 0.01f * L.tenlt(i) + 2.0f * L.sdlt(j)) * (1.0f + L.frlt(m));
}

TEST_F(Tables, LtfintFollowsTheTableAndReportsEveryFailure) {
    fill_ltf(8, 6, 3, 10);
    const std::vector<float> w{0.1f, 0.5f, 1.0f, 2.5f};
    std::vector<float> trf(4, -1.0f);
    int ierr = 5;
    LTFINT(3, 5, 6, 0, 20, 1.25e6f, 1.2f, 150.0f, w, 4, trf, ierr);
    EXPECT_EQ(ierr, 0);
    for (std::size_t i = 0; i < w.size(); ++i)
        EXPECT_NEAR(trf[i], 1000.0 * (1 + 0.01 * 1250 + 2 * 1.2) * (1 + w[i]), 0.5) << w[i];

    // A negative value after the interpolation is raised to 0.
    for (int m = 1; m <= 10; ++m)
        for (int i = 1; i <= 8; ++i) model::LTFDAT.raolt(i, 1, 1, m) = 10.0f - 10.0f * model::LTFDAT.frlt(m);
    model::LTFDAT.nsdlt = model::LTFDAT.ndeplt = 1;
    LTFINT(3, 5, 6, 0, 20, 1.0e6f, 1.0f, 100.0f, std::vector<float>{0.5f, 1.5f}, 2, trf, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(trf[0], 5000.0f, 1.0f);
    EXPECT_EQ(trf[1], 0.0f);

    // An empty dimension: every failing interpolation is reported, the
    // status says so (not only the last one), the transfer function is 0,
    // and batch mode does not wait at the prompt.
    struct Case {
        int nt, ns, nd, nw;
        const char* text;
    } cases[] = {{0, 6, 3, 10, "*** ERROR IN POL1 *** NX1=   0"},
                 {8, 0, 3, 10, "*** ERROR IN POL2 *** NX2=   0"},
                 {8, 6, 0, 10, "*** ERROR IN POL3 *** NX3=   0"},
                 {8, 6, 3, 0, "*** ERROR IN POL1 *** NX1=   0"}};
    for (const auto& c : cases) {
        fill_ltf(c.nt, c.ns, c.nd, c.nw);
        std::vector<float> t(2, -1.0f);
        ierr = 0;
        LTFINT(3, 5, 6, 0, 20, 1.0e6f, 1.0f, 100.0f, std::vector<float>{0.5f, 1.5f}, 2, t, ierr);
        EXPECT_EQ(ierr, -1) << c.text;
        EXPECT_EQ(t, (std::vector<float>{0.0f, 0.0f}));
        const std::string l = new_listing();
        EXPECT_NE(l.find(c.text), std::string::npos) << l;
        // one report per tabulated frequency (or the one of the frequency interpolation)
        EXPECT_EQ(testsupport::count_of(l, c.text), c.nw == 0 ? 1 : 10) << l;
        EXPECT_EQ(l.find("Press <return>"), std::string::npos);
    }
}

TEST_F(Tables, LtfintPrintsTheTabulatedValues) {
    fill_ltf(8, 6, 3, 10);
    std::vector<float> trf(1);
    int ierr = 0;
    LTFINT(7, 5, 6, 1, 20, 1.0e6f, 1.0f, 150.0f, std::vector<float>{1.0f}, 1, trf, ierr);
    const std::string r = report();
    EXPECT_NE(r.find("       TRANSFER FUNCTION MOTION -----> TENSION FOR LINE  7\n"), std::string::npos) << r;
    EXPECT_NE(r.find("       Tension = 1000.0 kN    St. dev. of motion =  1.00 m   Depth = 150. m\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("       W (rad/s)  0.200  0.400"), std::string::npos) << r;
    EXPECT_NE(r.find("       RAO(kN/m)    16.    18."), std::string::npos) << r;
}

}  // namespace
