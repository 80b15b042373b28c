// The catenary routines' kept state: the run's reset clears the memos and the
// line's working data, and a memo never changes a result.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "linestatics/catenary/catenary.hpp"
#include "model/run.hpp"

using namespace linestatics;

namespace {

struct Cabel2Out {
    float chord = 0, achord = 0, aend = 0, t2 = 0, s = 0;
};

Cabel2Out cabel2(float a1, float t, float dl) {
    Cabel2Out o;
    cat::CABEL2(a1, t, dl, 120.0f, -800.0f, 0.3f, 6.0e8f, o.chord, o.achord, o.aend, o.t2, o.s);
    return o;
}

bool same_bits(const Cabel2Out& a, const Cabel2Out& b) {
    auto eq = [](float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); };
    return eq(a.chord, b.chord) && eq(a.achord, b.achord) && eq(a.aend, b.aend) && eq(a.t2, b.t2) && eq(a.s, b.s);
}

TEST(CatenaryState, TheRunsResetClearsTheMemosAndTheLinesWorkingData) {
    (void)cabel2(0.4f, 3.0e5f, 25.0f);
    auto& st = cat::g_catenary;
    ASSERT_TRUE(st.cabel2.valid);
    st.line.nseg = 3;
    st.bottom_x.assign(9, 1.0f);
    st.load_angle = {0.5f, 0.25f, 0.75f};

    model::reset();

    EXPECT_FALSE(st.cabel2.valid);
    EXPECT_EQ(st.end_force.h, 0.0);
    EXPECT_EQ(st.end_force.t1, 0.0);
    EXPECT_EQ(st.line.nseg, 0);
    EXPECT_TRUE(st.bottom_x.empty());
    EXPECT_EQ(st.load_angle.aload, 0.0f);
    EXPECT_EQ(st.load_angle.sa, 0.0f);
    EXPECT_EQ(st.load_angle.ca, 1.0f);
}

// The touch-down search solves one element with the same start and another
// length: the answer with the memo warm equals the answer after a reset.
TEST(CatenaryState, AnElementSolvedWithTheMemoWarmEqualsOneSolvedAfterTheReset) {
    const struct {
        float a1, t, dl;
    } cases[] = {{0.4f, 3.0e5f, 25.0f}, {0.4f, 3.0e5f, 60.0f}, {1.2f, 8.0e4f, 10.0f}, {-0.3f, 1.0e6f, 100.0f}};
    for (const auto& c : cases) {
        model::reset();
        const Cabel2Out cold = cabel2(c.a1, c.t, c.dl);
        (void)cabel2(c.a1, c.t, c.dl * 0.5f);  // the memo holds this start now
        const Cabel2Out warm = cabel2(c.a1, c.t, c.dl);
        EXPECT_TRUE(same_bits(cold, warm)) << c.a1 << " " << c.t << " " << c.dl;
    }
}

}  // namespace
