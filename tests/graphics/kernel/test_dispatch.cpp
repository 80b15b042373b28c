// Orders, requests and the dispatch table: what reaches a driver for the
// kernel's senders, the device-code table and the null device.
#include <gtest/gtest.h>

#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/orders.hpp"
#include "tests/support/graphics_recorder.hpp"

using namespace graphics;
using namespace graphics_test;

TEST(Dispatch, OrderWordsCarryClassSubcodeAndParameter) {
    open_recorder();
    ORDPAR(OC_SET, S_LSTYLE, 3);
    const float p[3] = {1.5f, -2.0f, 0.25f};
    ORDDAT(OC_POS, P_DRAW, std::span<const float>(p), 3);
    ORDVAL(OC_PIC, 268435455);
    const auto o = REC.orders();
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0], (std::vector<std::int32_t>{8 + 16 * 1 + 256 * 3}));
    ASSERT_EQ(o[1].size(), 4u);
    EXPECT_EQ(o[1][0], 53);
    EXPECT_EQ(real_of(o[1][1]), 1.5f);
    EXPECT_EQ(real_of(o[1][3]), 0.25f);
    EXPECT_EQ(order_class(o[2][0]), 10);
    EXPECT_EQ(order_value(o[2][0]), 268435455);
}

TEST(Dispatch, DeviceCodeTableMapsEveryTypeToItsCode) {
    (void)DRAK();
    // Spot checks of the table and the first-match rule.
    EXPECT_EQ(KSTATE.DEVCODE(1), 0);
    EXPECT_EQ(KSTATE.DEVCODE(8), 94);
    EXPECT_EQ(KSTATE.DEVCODE(23), 95);
    EXPECT_EQ(KSTATE.DEVCODE(57), 72);
    EXPECT_EQ(KSTATE.DEVCODE(62), 93);
    int n = 0;
    for (int t = 1; t <= 62; ++t) n += KSTATE.DEVCODE(t) >= 0;
    EXPECT_EQ(n, 62);
}
