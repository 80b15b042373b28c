// Area fill: polygon clipping, hatching and patterns.
#include "graphics/kernel/fill.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/matrix.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/pipeline.hpp"
#include "platform/fmath.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

// One stage of the polygon clipper: its first and previous vertex.
struct Stage {
    // False until a vertex reaches this stage; before that there is no edge to test, and closing
    // skips the stage.
    bool has = false;
    // Homogeneous x, y, z, w. The first vertex is kept for the closing edge, the previous one for
    // the edge to the next vertex.
    std::array<float, 4> first{}, prev{};
    bool prev_in = false;
};
// The clipper's stages and its output so far.
struct ClipState {
    // Indexed by plane number, entry 0 unused: 1 and 2 are the lower and upper x bounds, 3 and 4
    // those of y, 5 and 6 those of z.
    std::array<Stage, 7> stage;  // stages 1-6
    bool out_any = false;
    std::array<float, 3> out_first{};
    int store = 0;
};
// Lives between PLYCLP calls, so only one polygon can be in progress at a time.
ClipState g_clip;
const bool g_clip_kept = plat::keep_for_process(g_clip);  // the graphics library lives as long as the process

int top_stage() { return KSTATE.WDIM > 2 ? 6 : 4; }

// Plane K: axis and bound, and whether the comparison is >= (lower bound).
bool inside(int k, const std::array<float, 4>& v) {
    // Planes run in pairs per axis, odd for the lower bound: plane 3 gives axis 1 (y), lower.
    const int axis = (k - 1) / 2;
    const bool lower = (k % 2) == 1;
    const float b = lower ? KSTATE.WMIN(axis + 1) : KSTATE.WMAX(axis + 1);
    // Comparing with w times the bound avoids dividing before the clipping is done. A vertex
    // exactly on the bound counts as inside.
    return lower ? v[static_cast<std::size_t>(axis)] >= v[3] * b : v[static_cast<std::size_t>(axis)] <= v[3] * b;
}

// Needs one end inside and the other outside, which keeps dv - dp from being zero. With upper
// bound 10, w 1, p at x = 4 and v at x = 14, dv is -4 and dp is 6, so t is 0.4 and x becomes 14 +
// 0.4 * (4 - 14) = 10. w is interpolated too, since the division by it comes later.
std::array<float, 4> crossing(int k, const std::array<float, 4>& p, const std::array<float, 4>& v) {
    const int axis = (k - 1) / 2;
    const float b = (k % 2) == 1 ? KSTATE.WMIN(axis + 1) : KSTATE.WMAX(axis + 1);
    const float dv = v[3] * b - v[static_cast<std::size_t>(axis)];
    const float dp = p[3] * b - p[static_cast<std::size_t>(axis)];
    const float t = dv / (dv - dp);
    std::array<float, 4> c{};
    for (int i = 0; i < 4; ++i) c[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)] + t * (p[static_cast<std::size_t>(i)] - v[static_cast<std::size_t>(i)]);
    return c;
}

void send_vertex(int subcode, const std::array<float, 3>& p) {
    ORDDAT(OC_POS, subcode, std::span<const float>(p), 3);
}

// A vertex out of the clipper: stored and / or drawn.
void emit(const std::array<float, 3>& p) {
    KfillArea& f = KFILL;
    const bool first = !g_clip.out_any;
    if (first) {
        // The area's state is updated with the order, so the style order goes out only when the
        // style really changes.
        if (KSTATE.LSTYLE != 1) {
            ORDPAR(OC_SET, S_LSTYLE, 1);
            KSTATE.LSTYLE = 1;
        }
        g_clip.out_any = true;
        g_clip.out_first = p;
    }
    if (g_clip.store >= 1) {
        // When the store is full the vertex is dropped before the drawing step as well, so with
        // store 2 it is neither stored nor drawn.
        if (f.NVERT >= MAXVERT) return;
        f.NVERT += 1;
        f.VX(f.NVERT) = p[0];
        f.VY(f.NVERT) = p[1];
        f.VZ(f.NVERT) = p[2];
    }
    if (g_clip.store != 1) send_vertex(first ? P_MOVE : P_DRAW, p);
}

// Clips against one plane and hands the result to the plane below by recursion; level 0 divides by
// w and emits. One vertex can yield nothing, itself, a crossing, or a crossing followed by itself.
void pass_down(int k, const std::array<float, 4>& v) {
    if (k < 1) {
        const float w = v[3];
        emit({v[0] / w, v[1] / w, v[2] / w});
        return;
    }
    Stage& st = g_clip.stage[static_cast<std::size_t>(k)];
    const bool in = inside(k, v);
    if (!st.has) {
        st.has = true;
        st.first = v;
    } else if (in != st.prev_in) {
        // The crossing must go down before the vertex, or the outline's order would be broken.
        pass_down(k - 1, crossing(k, st.prev, v));
    }
    // Recorded for outside vertices too, because the next edge starts here whether or not it was
    // visible.
    st.prev = v;
    st.prev_in = in;
    if (in) pass_down(k - 1, v);
}

// Matrix from window coordinates to device raster units.
std::array<float, 16> PIXMAT() {
    ORDBLK.INST(1) = 0;
    ORDBLK.INST(2) = 1;
    ORDBLK.INST(3) = 7;
    ORDBLK.INST(4) = 81;
    // The seven reply values are preset to 1, so any the device leaves untouched gives a factor of
    // 1 below instead of a stale number.
    for (int k = 1; k <= 7; ++k) ORDBLK.set_data_real(80 + k, 1.0f);
    DEVREQ(4, 64 + RQ_CAPS);
    const float r5 = ORDBLK.data_real(85), r7 = ORDBLK.data_real(87);
    const float px = std::trunc(1.0f / r5), py = std::trunc(1.0f / r7);
    const KstateArea& s = KSTATE;
    const float sx = s.VEXT(1) * px / s.WEXT(1), sy = s.VEXT(2) * py / s.WEXT(2);
    // Chosen so that the window's left edge lands on the viewport's left edge. For a window from
    // 10 to 20, a viewport from 0 to 1 and px = 1000, sx is 100 and ox is -1000, so x = 15 maps to
    // 500.
    const float ox = px * (s.VCTR(1) - s.VEXT(1) / 2) - (s.WCTR(1) - s.WEXT(1) / 2) * sx;
    const float oy = py * (s.VCTR(2) - s.VEXT(2) / 2) - (s.WCTR(2) - s.WEXT(2) / 2) * sy;
    return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, ox, oy, 0, 1};
}

void PATSPN(float x1, float x2, float y) {
    const KfillArea& f = KFILL;
    const int style = fill_style(f.STYLE);
    const int nx = f.PNX(style), ny = f.PNY(style);
    // Rounding the two ends this way keeps abutting spans from sharing a pixel: 2.0 to 6.0 covers
    // pixels 2 to 5, and a span starting at 6.0 begins with pixel 6.
    const int xa = static_cast<int>(std::trunc(x1 + 0.5f));
    const int xb = static_cast<int>(std::trunc(x2 - 0.5f));
    const int yr = static_cast<int>(std::trunc(y + 0.5f));
    const int npix = static_cast<int>(std::trunc(static_cast<float>(xb - xa) + 0.1f)) + 1;
    // Besides empty spans this catches pattern sizes of zero, which the remainders below would
    // divide by.
    if (npix < 1 || nx < 1 || ny < 1) return;
    // Rows count downwards from the top of the pattern while y grows upwards: with ny = 4, y = 0
    // uses row 4 and y = 3 row 1. The second remainder keeps negative y in range. Tying the
    // pattern to raster coordinates makes neighbouring spans and polygons match up.
    const int row = ny - (((yr % ny) + ny) % ny);
    int col = ((xa % nx) + nx) % nx + 1;
    std::vector<std::int32_t> d{xa, yr};
    for (int i = 0; i < npix; ++i) {
        d.push_back(f.PATTERN((row - 1) * nx + col, style - 2));
        col = col == nx ? 1 : col + 1;
        // A full order is the 2 start coordinates plus 117 cells. The next one starts 117 pixels
        // further right, while col simply carries on through the pattern.
        if (d.size() == 119) {
            ORDDAT(OC_COLOUR, C_PIXRUN, std::span<const std::int32_t>(d), static_cast<int>(d.size()));
            d = {d[0] + 117, yr};
        }
    }
    // Nothing but the start coordinates is left when the pixel count is a multiple of 117, and
    // then no order is sent.
    if (d.size() > 2) ORDDAT(OC_COLOUR, C_PIXRUN, std::span<const std::int32_t>(d), static_cast<int>(d.size()));
}

// The outline has to stand between the two area orders, the second of which, with 0, ends the
// area. At least one vertex is needed, since the first is sent unconditionally and repeated to
// close the outline.
void device_polygon(int style, std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    ORDPAR(OC_SET, S_AREA, style);
    send_vertex(P_MOVE, {x[0], y[0], z[0]});
    for (int i = 1; i < n; ++i) send_vertex(P_DRAW, {x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)], z[static_cast<std::size_t>(i)]});
    send_vertex(P_DRAW, {x[0], y[0], z[0]});
    ORDPAR(OC_SET, S_AREA, 0);
}

// Overwrites the caller's arrays with the transformed coordinates, so it must run only once per
// polygon.
void to_window(std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    if (!KSTATE.TRFLAG) return;
    const std::span<const float> m(KSTATE.M.data(), 16);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        std::array<float, 4> p{x[k], y[k], z[k], 1.0f}, q{};
        VECMAT(p, m, q);
        x[k] = q[0] / q[3];
        y[k] = q[1] / q[3];
        z[k] = q[2] / q[3];
    }
}

}  // namespace

int fill_style(int style) {
    // Higher styles wrap round in eights: 11 gives 3, 18 gives 10 and 19 gives 3 again. The result
    // is a valid index for the arrays bounded 3 to 10.
    if (style > 10) return ((style - 11) % 8) + 3;
    if (style < 4) return 3;
    return style;
}

void init_fill() {
    KfillArea& f = KFILL;
    constexpr float pi = plat::fm::pi_f;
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
    // Cells are numbered row by row from 1, so {2, 3} in a 2 by 2 pattern is a checkerboard and
    // {2, 4} its right-hand column.
    auto set = [&](int style, int nx, int ny, std::initializer_list<int> cells) {
        f.PNX(style) = nx;
        f.PNY(style) = ny;
        for (int c : cells) f.PATTERN(c, style - 2) = 1;
    };
    set(3, 2, 2, {2, 3});
    set(4, 2, 2, {2, 4});
    set(5, 2, 2, {});
    // Style 5 holds the values 1 to 4 rather than on and off; cell values are sent to the device
    // as they are.
    for (int c = 1; c <= 4; ++c) f.PATTERN(c, 3) = c;
    set(6, 4, 4, {1, 6, 8, 11});
    set(7, 4, 4, {1, 6, 11, 14});
    set(8, 4, 4, {3, 7, 9, 10, 11, 12, 15});
    set(9, 4, 4, {1, 11});
    set(10, 4, 4, {6, 9, 10, 11, 14});
    for (int k = 1; k <= NSLOTS; ++k) clear_fill_state(k);
}

// With the switches at 0, the next fill that relies on a device definition sends it again through
// FILDEF.
void clear_fill_state(int slot) {
    for (int s = 3; s <= 10; ++s) {
        KFILL.HSENT(s, slot) = 0;
        KFILL.PSENT(s, slot) = 0;
    }
}

// Call with pen 0, then 1 for each further vertex, then -1. The store mode is taken afresh at each
// call and the number of planes is worked out again, so neither the mode nor the window's
// dimension may change within a polygon.
void PLYCLP(int pen, int store) {
    g_clip.store = store;
    const int top = top_stage();
    if (pen == 0) {
        for (auto& st : g_clip.stage) st = Stage{};
        g_clip.out_any = false;
    }
    if (pen >= 0) {
        pass_down(top, {KPIPE.X, KPIPE.Y, KPIPE.Z, KPIPE.W});
        return;
    }
    // Close the stages from the highest down.
    for (int k = top; k >= 1; --k) {
        // A closing edge can push a crossing into the stages below, so those must still be open;
        // hence the descending order.
        Stage& st = g_clip.stage[static_cast<std::size_t>(k)];
        if (!st.has) continue;
        const bool fin = inside(k, st.first);
        if (fin != st.prev_in) pass_down(k - 1, crossing(k, st.prev, st.first));
    }
    if (g_clip.out_any) {
        const auto first = g_clip.out_first;
        // Repeats the first emitted vertex, so a stored square takes five places.
        emit(first);
    }
}

void FILDEF(int kind, int style) {
    KfillArea& f = KFILL;
    const int slot = KSTATE.SLOT;
    const int st = fill_style(style);
    if (kind == 1) {
        // Carries the style as given, but the angle of its mapped style in hundredths of a radian:
        // style 3, at 3 pi / 4, sends 235.
        const std::int32_t d[2] = {style, static_cast<std::int32_t>(std::trunc(100.0f * f.HANGLE(st)))};
        ORDDAT(OC_COLOUR, C_HATCH, std::span<const std::int32_t>(d), 2);
        f.HSENT(st, slot) = 1;
        return;
    }
    const int nx = f.PNX(st), ny = f.PNY(st), ncell = nx * ny;
    if (ncell > 0) {
        // Long patterns are split so that 3 header words and 116 cells make at most 119. A 16 by
        // 16 pattern goes out as 116, 116 and 24 cells, with 256 added to the style in every part
        // except the last.
        for (int c0 = 0; c0 < ncell; c0 += 116) {
            const int m = std::min(116, ncell - c0);
            std::vector<std::int32_t> d{c0 + m < ncell ? style + 256 : style, nx, ny};
            for (int c = c0 + 1; c <= c0 + m; ++c) d.push_back(f.PATTERN(c, st - 2));
            ORDDAT(OC_COLOUR, C_PATTERN, std::span<const std::int32_t>(d), static_cast<int>(d.size()));
        }
    }
    f.PSENT(st, slot) = 1;
}

void HATFIL(std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    KstateArea& s = KSTATE;
    KfillArea& f = KFILL;
    to_window(x, y, z, n);
    const int flags = s.SLOTREC(3, s.SLOT);
    const int style = f.STYLE;
    if ((flags & 16) != 0 && style <= s.SLOTREC(5, s.SLOT)) {
        // Definitions are sent once per slot, and only for styles below 11; higher ones reach the
        // device by number alone.
        if (style < 11 && f.HSENT(fill_style(style), s.SLOT) == 0) FILDEF(1, style);
        device_polygon(style, x, y, z, n);
        return;
    }
    if (s.LSTYLE != 1) {
        ORDPAR(OC_SET, S_LSTYLE, 1);
        s.LSTYLE = 1;
    }
    SCNFIL(1, x, y, z, n);
}

void PATFIL(std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    KstateArea& s = KSTATE;
    KfillArea& f = KFILL;
    const int flags = s.SLOTREC(3, s.SLOT);
    const int style = f.STYLE;
    const bool within = style <= s.SLOTREC(4, s.SLOT);
    const bool polys = within && (flags & 8) != 0;
    const bool spans = within && (flags & 4) != 0;
    if ((polys || spans) && style < 11 && f.PSENT(fill_style(style), s.SLOT) == 0) FILDEF(2, style);
    if (polys) {
        to_window(x, y, z, n);
        device_polygon(style, x, y, z, n);
        return;
    }
    // Joins the user transformation and the window-to-raster mapping into one matrix, so each
    // vertex is transformed once.
    const auto sm = PIXMAT();
    std::array<float, 16> t{};
    MATMUL(sm, std::span<const float>(s.M.data(), 16), t);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        std::array<float, 4> p{x[k], y[k], z[k], 1.0f}, q{};
        VECMAT(p, t, q);
        x[k] = q[0] / q[3];
        // Whole raster rows are needed because the scan starts at the highest y and steps down by
        // 1.
        y[k] = std::trunc(q[1] / q[3]);
        z[k] = q[2] / q[3];
    }
    if (!spans) ORDPAR(OC_FILL, F_PATAREA, 1);
    SCNFIL(0, x, y, z, n);
    if (!spans) ORDPAR(OC_FILL, F_PATAREA, 0);
}

// Steps a horizontal line down the polygon, collects its crossings with the edges, sorts them by x
// and fills between pairs. The coordinate arrays are overwritten in hatch mode.
void SCNFIL(int mode, std::span<float> x, std::span<float> y, std::span<float> z, int n) {
    KfillArea& f = KFILL;
    KstateArea& s = KSTATE;
    float y0 = 0.0f, d = 1.0f;
    float sr = 0.0f, cr = 1.0f;
    if (mode == 1) {
        const float a = f.HANGLE(fill_style(f.STYLE));
        sr = std::sin(a);
        cr = std::cos(a);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Turns the polygon by minus the hatch angle, so that the hatch lines become
            // horizontal.
            const float xr = cr * x[k] + sr * y[k], yr = cr * y[k] - sr * x[k];
            x[k] = xr;
            y[k] = yr;
        }
        // The reference point's height after the same turn. Lines lie at whole multiples of d from
        // it, so hatching in separate polygons lines up.
        y0 = cr * f.HY0 - sr * f.HX0;
        d = f.HDIST;
    }
    float ymax = y[0], ymin = y[0];
    for (int i = 1; i < n; ++i) {
        ymax = std::max(ymax, y[static_cast<std::size_t>(i)]);
        ymin = std::min(ymin, y[static_cast<std::size_t>(i)]);
    }
    if (mode == 0) {
        y0 = ymax;
        ymin -= 0.1f;
    }
    int k = 0;
    if (mode == 1) {
        // Starts at or above the top, and the loop below steps down to the first line not above
        // it. With y0 = 0, d = 2 and ymax = 5 this gives 3, then 2, a line at 4. The distance d
        // must be greater than zero.
        k = ymax >= y0 ? static_cast<int>(std::trunc((ymax - y0) / d)) + 1 : -static_cast<int>(std::trunc((y0 - ymax) / d));
        while (y0 + static_cast<float>(k) * d > ymax) --k;
    }
    const std::array<float, 16> back{cr, sr, 0, 0, -sr, cr, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const bool spans = (s.SLOTREC(3, s.SLOT) & 4) != 0 && f.STYLE <= s.SLOTREC(4, s.SLOT);
    bool from_left = true;
    for (;; --k) {
        const float yl = y0 + static_cast<float>(k) * d;
        if (yl < ymin) break;
        std::array<float, 21> cx{}, cz{};
        int nc = 0;
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % n);
            // A vertex on the line counts as not below it, so an outline passing through that
            // vertex is counted once and an edge lying along the line not at all.
            const bool below_a = y[a] < yl, below_b = y[b] < yl;
            if (below_a == below_b) continue;
            if (nc == 20) {
                // Severity 3, so RAIERR ends the run here; a line can hold at most 20 crossings.
                RAIERR(533, nc + 1);
                return;
            }
            const float p = yl - y[a], q = y[b] - yl;
            // The edge's ends lie on different sides, so p + q is not zero. From (0, 0) to (8, 4)
            // at yl = 1, t is 0.25 and x is 2.
            const float t = p / (p + q);
            cx[static_cast<std::size_t>(nc)] = (1 - t) * x[a] + t * x[b];
            cz[static_cast<std::size_t>(nc)] = (yl - y[b]) * (z[a] - z[b]) / (y[a] - y[b]) + z[b];
            ++nc;
        }
        if (nc % 2 != 0) {
            RAIERR(543, nc);
            return;
        }
        // Stable sort by x, z travelling with x.
        for (int i = 1; i < nc; ++i)
            for (int j = i; j > 0 && cx[static_cast<std::size_t>(j)] < cx[static_cast<std::size_t>(j - 1)]; --j) {
                std::swap(cx[static_cast<std::size_t>(j)], cx[static_cast<std::size_t>(j - 1)]);
                std::swap(cz[static_cast<std::size_t>(j)], cz[static_cast<std::size_t>(j - 1)]);
            }
        for (int pr = 0; pr < nc / 2; ++pr) {
            int i1 = 2 * pr, i2 = 2 * pr + 1;
            if (mode == 1 && !from_left) {
                // Every second hatch line runs right to left: with four crossings the pairs are 3
                // to 2, then 1 to 0.
                i1 = nc - 1 - 2 * pr;
                i2 = nc - 2 - 2 * pr;
            }
            const auto a = static_cast<std::size_t>(i1), b = static_cast<std::size_t>(i2);
            if (mode == 1) {
                std::array<float, 4> p1{cx[a], yl, cz[a], 1.0f}, p2{cx[b], yl, cz[b], 1.0f}, q1{}, q2{};
                // Turns the end points back by the hatch angle, undoing the rotation made at the
                // start.
                VECMAT(p1, back, q1);
                VECMAT(p2, back, q2);
                send_vertex(P_MOVE, {q1[0] / q1[3], q1[1] / q1[3], q1[2] / q1[3]});
                send_vertex(P_DRAW, {q2[0] / q2[3], q2[1] / q2[3], q2[2] / q2[3]});
            } else if (spans) {
                const std::int32_t dd[3] = {static_cast<std::int32_t>(std::trunc(cx[a])),
                                            static_cast<std::int32_t>(std::trunc(cx[b])),
                                            static_cast<std::int32_t>(std::trunc(yl))};
                ORDDAT(OC_COLOUR, C_SPAN, std::span<const std::int32_t>(dd), 3);
            } else {
                PATSPN(cx[a], cx[b], yl);
            }
        }
        if (mode == 1) from_left = !from_left;
    }
}

// The graphics library, started by the program, lives as long as the process.
const bool KFILL_kept = plat::keep_for_process(KFILL);

}  // namespace graphics
