// The A4 page of a plot on a drawing surface.
#include "graphics/devices/page.hpp"

#include <utility>

namespace devices {
namespace {

// The largest page (long side along ALONG, short side across it) within
// 88 % of a surface of those sides: {long side, short side}.
std::pair<float, float> page_within(float along, float across) {
    if (along / across <= kPageRatio) {
        const float l = 0.88f * along;
        return {l, l / kPageRatio};
    }
    const float s = 0.88f * across;
    return {kPageRatio * s, s};
}

}  // namespace

PagePlace place_page(float x, float y, bool rotate_wide) {
    PagePlace p;
    if (x >= y && rotate_wide) {
        p.rotated = true;
        const auto [l, s] = page_within(x, y);
        p.along = l;
        p.across = s;
        p.x0 = (x - l) / 2.0f;
        p.y0 = 0.75f * (y - s);
        return p;
    }
    const auto [h, w] = page_within(y, x);
    p.along = h;
    p.across = w;
    p.x0 = 0.75f * (x - w);
    p.y0 = (y - h) / 2.0f;
    return p;
}

}  // namespace devices
