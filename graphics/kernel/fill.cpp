// Area fill: polygon clipping, hatching and patterns.
#include "graphics/kernel/fill.hpp"

#include <numbers>

#include "graphics/kernel/kstate.hpp"

namespace graphics {

int fill_style(int style) {
    if (style > 10) return ((style - 11) % 8) + 3;
    if (style < 4) return 3;
    return style;
}

void init_fill() {
    KfillArea& f = KFILL;
    constexpr float pi = std::numbers::pi_v<float>;
    const float angles[8] = {3 * pi / 4, pi / 2, pi / 4, 0.0f, 7 * pi / 8, 5 * pi / 8, 3 * pi / 8, pi / 8};
    for (int s = 3; s <= 10; ++s) f.HANGLE(s) = angles[s - 3];
    f.HDIST = 0.01f;
    f.HX0 = 0.0f;
    f.HY0 = 0.0f;
    f.STYLE = 3;
    f.BOUNDARY = -1;
    f.NVERT = 0;
    for (int j = 1; j <= 8; ++j)
        for (int i = 1; i <= 256; ++i) f.PATTERN(i, j) = 0;
    auto set = [&](int style, int nx, int ny, std::initializer_list<int> cells) {
        f.PNX(style) = nx;
        f.PNY(style) = ny;
        for (int c : cells) f.PATTERN(c, style - 2) = 1;
    };
    set(3, 2, 2, {2, 3});
    set(4, 2, 2, {2, 4});
    set(5, 2, 2, {});
    for (int c = 1; c <= 4; ++c) f.PATTERN(c, 3) = c;
    set(6, 4, 4, {1, 6, 8, 11});
    set(7, 4, 4, {1, 6, 11, 14});
    set(8, 4, 4, {3, 7, 9, 10, 11, 12, 15});
    set(9, 4, 4, {1, 11});
    set(10, 4, 4, {6, 9, 10, 11, 14});
    for (int k = 1; k <= NSLOTS; ++k) clear_fill_state(k);
}

void clear_fill_state(int slot) {
    for (int s = 3; s <= 10; ++s) {
        KFILL.HSENT(s, slot) = 0;
        KFILL.PSENT(s, slot) = 0;
    }
}

}  // namespace graphics
