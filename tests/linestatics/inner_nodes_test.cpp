// The inner nodes of a segment in the closed form placed one at a time
// (ConsegFrom) are CONSEG's to the bit, and the bottom contact that places
// only those up to where the line turns below the bottom (InnerNodes::to_turn,
// as the seabed walks ask, the others put off) lays the line on the bottom
// as the one that places them all does.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "linestatics/catenary/catenary.hpp"
#include "platform/fmath.hpp"

using namespace linestatics;

namespace inner_nodes_test {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

struct Hang {
    const char* name;
    float w, ea, slgth;
    int nsel;
    float t0, a0;
};

class ConsegOneAtATime : public ::testing::TestWithParam<Hang> {};

TEST_P(ConsegOneAtATime, PlacesCONSEGsNodes) {
    const Hang c = GetParam();
    const int n = c.nsel + 1;
    std::vector<float> x(3 * static_cast<std::size_t>(n), 0.0f), t(static_cast<std::size_t>(n), 0.0f),
        a(static_cast<std::size_t>(n), 0.0f);
    const cat::NodeView N{x.data(), t.data(), a.data()};
    N.X(n) = 12.5f;
    N.Z(n) = -310.0f;
    N.T(n) = c.t0;
    N.A(n) = c.a0;
    const std::vector<float> eas{c.ea};
    int ierr = 0;
    cat::CONSEG(c.w, 1, eas, c.slgth, c.nsel, N, -1, -1, ierr);
    ASSERT_EQ(ierr, 0) << c.name;
    const cat::ConsegFrom f = cat::conseg_from(c.w, c.ea, c.slgth, c.nsel, N.X(n), N.Z(n), N.T(n), N.A(n));
    // In any order (the searches take them by halving).
    for (int k = c.nsel - 1; k >= 1; k -= 2) {
        float xk, zk, tk, ak;
        f.node(k, xk, zk, tk, ak);
        const int g = n - k;
        EXPECT_EQ(bits(xk), bits(N.X(g))) << c.name << " node " << g;
        EXPECT_EQ(bits(zk), bits(N.Z(g))) << c.name << " node " << g;
        EXPECT_EQ(bits(tk), bits(N.T(g))) << c.name << " node " << g;
        EXPECT_EQ(bits(ak), bits(N.A(g))) << c.name << " node " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(Segments, ConsegOneAtATime,
                         ::testing::Values(Hang{"chain", 1100.0f, 6.0e8f, 150.0f, 15, 1.0e5f, -2.5f},
                                           Hang{"buoyant", -300.0f, 2.0e8f, 80.0f, 8, 4.0e4f, -1.9f},
                                           Hang{"taut_wire", 90.0f, 4.0e8f, 900.0f, 45, 1.2e6f, -2.0f},
                                           Hang{"two_elements", 1400.0f, 6.0e8f, 20.0f, 2, 3.0e4f, -3.0f}),
                         [](const ::testing::TestParamInfo<Hang>& i) { return std::string(i.param.name); });

// One chain segment hanging from a deep fairlead (its closed form leaves
// the inner nodes out), past its lowest point above a flat bottom: the
// bottom contact with every inner node placed, and with those up to the turn
// only, the others left as NaN.
TEST(BottomContactToTheTurn, LaysTheLineAsWithEveryInnerNode) {
    constexpr int kEl = 30;
    auto L = std::make_unique<cat::LineWork>();
    L->nseg = 1;
    L->nmlseg = 1;
    L->nnel = kEl;
    L->isegd(1, 1) = 0;    // element type
    L->isegd(2, 1) = 1;    // first element
    L->isegd(3, 1) = kEl;  // last element
    L->isegd(4, 1) = 1;    // cross-section
    L->isegd(5, 1) = 0;    // no buoy
    L->segpr(1, 1) = 1250.0f;
    L->segpr(2, 1) = 150.0f;
    L->slen(1) = 300.0f;
    L->ieapt(1, 1) = 1;
    L->ieapt(2, 1) = 1;
    L->eatab(1) = 6.0e8f;
    L->neatab = 1;
    L->isegl(1) = 1;
    cat::SegCtl C;
    C.zwl = 0.0f;
    cat::SegData S;
    int ierr = 0;
    cat::CABDAT(*L, 1, S, ierr, -1);
    ASSERT_EQ(ierr, 0);
    const int n1 = kEl + 1;
    std::vector<float> x(3 * n1, 0.0f), t(n1, 0.0f), a(n1, 0.0f);
    const cat::NodeView N{x.data(), t.data(), a.data()};
    N.X(n1) = 0.0f;
    N.Z(n1) = -400.0f;
    N.T(n1) = 1.5e5f;
    const float a0 = -2.4f;
    float aout = 0.0f, sout = 0.0f;
    const std::vector<float> eas{6.0e8f};
    cat::GRVSEG(S, eas, a0, -1, C.zwl, N, aout, sout, -1, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_LE(N.T(2), -5.0f);  // the inner nodes left out
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int k = 3; k <= kEl; ++k) {
        N.X(k) = N.Z(k) = N.A(k) = nan;
        N.T(k) = nan;
    }
    struct Laid {
        std::vector<float> x, t, a, bw;
        int ibtel = 0, ierr = 0;
        float botlen = 0.0f;
    };
    const auto lay = [&](cat::InnerNodes inner) {
        Laid r{x, t, a, std::vector<float>(n1, 0.0f)};
        const cat::NodeView v{r.x.data(), r.t.data(), r.a.data()};
        cat::SegCtl c = C;
        float alfl = plat::fm::half_pi_f;
        int ielf = 0;
        cat::BOTTAN_D(*L, c, 0, v, r.bw, 0, 0.0f, alfl, r.ibtel, r.botlen, 0, ielf, -1, r.ierr,
                      cat::StretchedLength::not_wanted, inner);
        return r;
    };
    const Laid all = lay(cat::InnerNodes::all), to_turn = lay(cat::InnerNodes::to_turn);
    ASSERT_EQ(all.ierr, 0);
    ASSERT_EQ(to_turn.ierr, 0);
    // The touch-down point well inside the segment, above its second node.
    ASSERT_GT(all.ibtel, 3);
    ASSERT_LT(all.ibtel, kEl - 1);
    EXPECT_EQ(to_turn.ibtel, all.ibtel);
    EXPECT_EQ(bits(to_turn.botlen), bits(all.botlen));
    // The nodes laid on the bottom and the turning node, to the bit.
    for (int k = 1; k <= all.ibtel + 1; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        EXPECT_EQ(bits(to_turn.t[i]), bits(all.t[i])) << k;
        EXPECT_EQ(bits(to_turn.a[i]), bits(all.a[i])) << k;
        EXPECT_EQ(bits(to_turn.x[3 * i]), bits(all.x[3 * i])) << k;
        EXPECT_EQ(bits(to_turn.x[3 * i + 2]), bits(all.x[3 * i + 2])) << k;
        EXPECT_EQ(bits(to_turn.bw[i]), bits(all.bw[i])) << k;
    }
    // Above the turn the inner nodes are left to the caller: CONSEG's in
    // the one, as they were in the other.
    for (int k = all.ibtel + 2; k <= kEl; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        EXPECT_TRUE(std::isfinite(all.t[i])) << k;
        EXPECT_TRUE(std::isnan(to_turn.t[i])) << k;
    }
}

}  // namespace inner_nodes_test
