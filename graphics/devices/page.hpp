// The A4 page of a plot on a drawing surface: where a page of the sides
// 1 : square root of 2 stands within 88 % of a surface of X by Y units
// (12 % margins), upright, or with its top at the surface's left when the
// surface is at least as wide as high and the rotated page is asked for.
// The plot frame lays its page out with it, and the screen lays a kept page
// out again with it when its window gets a new size.
//
//     const devices::PagePlace p = devices::place_page(1.42f, 1.0f, true);
//     // p.rotated; the page stands from (p.x0, p.y0) over p.along by p.across
#pragma once

namespace devices {

/// The side ratio of the A4 page.
inline constexpr float kPageRatio = 1.4142135f;

struct PagePlace {
    bool rotated = false;   ///< the page's long side along the surface's width, its top at the left
    float along = 0.0f;     ///< the long side (the page's height)
    float across = 0.0f;    ///< the short side (the page's width)
    float x0 = 0.0f;        ///< the page's lower left corner on the surface
    float y0 = 0.0f;
};

/// The page on a surface of X by Y units.  Upright, it is centred in y and
/// three quarters of the free width lie left of it; rotated (X >= Y and
/// ROTATE_WIDE), it is centred in x and three quarters of the free height
/// lie below it.
[[nodiscard]] PagePlace place_page(float x, float y, bool rotate_wide);

}  // namespace devices
