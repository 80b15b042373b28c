// The menu window's set-up on the screen device (VORNGWS), its layout and
// redrawing (VORNLAY), the switch between its drawing settings and the
// application's (VORNSWS), and the drawing pieces shared by its areas: filled
// rectangles, bevelled frames, scroll bars and the command area's lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "dialogue/vornwin.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/input.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "platform/ftext.hpp"

namespace dialogue {

namespace {

constexpr int kPictureNumber = 1;
constexpr char kWindowEscape = '`';     // escape character while the window draws
constexpr char kApplicationEscape = '*';

std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

bool hidden(int k) { return VORNWIN.area[at(k)] < 0; }

// The colours of the window, by their offset from the colour base.
int colour(int offset) { return VORNWIN.colour_base + offset; }
int black() { return colour(0); }
int light_grey() { return colour(2); }

// Applies the viewport and window of area K to the mapping.
void apply_mapping(int k) {
    graphics::VPORT(VORNWIN.viewport[at(k)]);
    graphics::WINDW(VORNWIN.window[at(k)]);
}

// The rectangle of area K in its own pixels.
Rect whole_area(int k) {
    const auto& w = VORNWIN.window[at(k)];
    return {w[0], w[1], w[2], w[3]};
}

float area_width(int k) { return VORNWIN.window[at(k)][1]; }
float area_height(int k) { return VORNWIN.window[at(k)][3]; }

// The fonts and the character language of the window's text.
void set_fonts() {
    const int n = VORNWIN.command_font;
    if (n >= 0) {
        graphics::CFONT(n);
        graphics::SOFCHA(0);
    } else {
        graphics::SOFCHA(1);
        graphics::CFONT(std::abs(n + 1));
    }
    graphics::CLANG(VORNWIN.language);
}

void sunken_frame(int k, int nl, float offset) {
    VORNFRM(nl, whole_area(k), offset, colour(1), colour(1), colour(3), colour(3));
}

// Writes TEXT at (X, Y) of the selected area in the window's text colour.
void write_at(float x, float y, std::string_view text) {
    graphics::BGNPIC(kPictureNumber);
    graphics::COTIND(black());
    graphics::LINE(x, y, 0);
    graphics::CHARC(text);
    graphics::ENDPIC();
}

// The rows FIRST to LAST (1 = top) of the command area's view.
void draw_rows(int first, int last) {
    const auto& v = VORNWIN;
    const int area = std::abs(v.area[at(5)]);
    const std::vector<int> rows = rows_in_view();
    const int fit = static_cast<int>((area_width(area) - 6.0F) / v.cw);
    for (int i = std::max(first, 1); i <= std::min(last, static_cast<int>(rows.size())); ++i) {
        const int line = rows[static_cast<std::size_t>(i - 1)];
        if (line < 1) continue;
        const std::string_view text = plat::trim(v.lines[static_cast<std::size_t>(line)]);
        if (text.empty() || fit < 1) continue;
        write_at(v.cw, area_height(area) - static_cast<float>(i) * v.ch,
                 text.substr(0, std::min(text.size(), static_cast<std::size_t>(fit))));
    }
}

// The plot taken from the graphics area before a layout, drawn again when
// the area shows: fitted to its present size, as after an expose the area
// shows it again.  With GRAPHICS switched off the plot is over and goes;
// an area hidden for lack of room keeps it for when it shows again.
void redraw_graphics_area() {
    auto& v = VORNWIN;
    if (hidden(8)) {
        if (v.graphics_ratio < 0.0F) v.graphics_drawing = devices::Drawing{};
        return;
    }
    if (v.graphics_drawing.empty()) return;
    devices::screen_redraw_window(8, v.graphics_drawing);
    v.graphics_drawing = devices::Drawing{};
}

}  // namespace

bool menu_window_open() { return VORNWIN.state >= 0; }

void VORNSWS(std::string_view mode) {
    auto& v = VORNWIN;
    const std::string_view m = plat::trim(mode);
    if (m == "INIT") {
        v.state = 1;
        graphics::CESCAP(kWindowEscape);
    } else if (m == "ON" && v.state == 0) {
        int current = 0;
        graphics::DATDNO(current);
        if (current != kScreenDevice) graphics::SELDEV(kScreenDevice);
        graphics::CESCAP(kWindowEscape);
        graphics::CSIZES(v.cw, v.ch);
        set_fonts();
        v.state = 1;
    } else if (m == "OFF" && v.state == 1) {
        graphics::CESCAP(kApplicationEscape);
        graphics::CSIZES(v.base_cw, v.base_ch);
        v.state = 0;
    }
}

void VORNGWS(std::string_view name1, std::string_view name2, float ratio, int nlines, int npick, int icolor,
             int& /*istat*/) {
    auto& v = VORNWIN;
    v.graphics_ratio = ratio == 0.0F ? 1.0F : ratio;
    v.text_lines = nlines > 0 ? nlines : 6;
    v.pick_width = npick == 0 ? 10 : npick;
    v.colour_base = icolor;
    v.command_font = 0;
    v.spare_font = 0;
    v.language = 1;
    v.state = -1;
    v.area = {1, 2, 3, 4, 5, 6, 7, 8};
    v.shown = {};
    v.base_ch = -1.0F;
    v.base_cw = -1.0F;

    const std::int32_t init[10] = {0, 0, 10, 120, 14, 99, 0, -1, 0, 15};
    graphics::NITOPT(init, 10);
    const std::string names[2] = {std::string(name1), std::string(name2)};
    graphics::DEVOPT({}, 0, {}, 0, std::span(names).subspan(0, 1), -1);
    graphics::DEVOPT({}, 0, {}, 0, std::span(names).subspan(1, 1), -2);
    graphics::NITDEV(kScreenDevice);
    std::int32_t notify[1] = {1};
    float none[1] = {0.0F};
    graphics::WRITOL(911, notify, 1, none, 0);

    for (int k = 2; k <= 8; ++k) {
        const std::int32_t opt[10] = {1, k == 8 ? 0 : icolor + 2, 10, 20, 10, 20, 11, k == 5 ? -1 : 0, 0, 0};
        graphics::DEVOPT(opt, 10, {}, 0, {}, 0);
        graphics::NITDWI(k, 2, 1);
    }
    // The graphics area keeps its plot, so that a layout can draw it again.
    devices::screen_keep_window_drawing(8);
    graphics::INPDWI(0, 1);

    // Black, white, light grey, dark grey and red from the colour base on.
    const float r[5] = {0.0F, 1.0F, 0.753F, 0.501F, 1.0F};
    const float g[5] = {0.0F, 1.0F, 0.753F, 0.501F, 0.0F};
    const float b[5] = {0.0F, 1.0F, 0.753F, 0.501F, 0.0F};
    graphics::COTRGB(icolor, r, g, b, 5);

    VORNLAY();
    VORNSWS("OFF");
}

void VORNLAY() {
    auto& v = VORNWIN;
    // The plot of the graphics area is cleared with every area below: it is
    // taken first and drawn again at the area's new size.  A plot drawn
    // while the area was hidden for lack of room is taken too: it was drawn
    // and kept at the screen's size, for the room the area gets later.
    devices::Drawing drawn = devices::screen_take_window_drawing(8);
    if (!drawn.empty()) v.graphics_drawing = std::move(drawn);
    graphics::CLRDEV(kScreenDevice, 0);
    graphics::SELDWI(1);
    std::int32_t none[1] = {0};
    float r[7] = {};
    graphics::DATDEV(none, 0, r, 7);
    const float w = r[0] / r[4];
    const float h = r[1] / r[6];
    v.viewport[0] = {0.0F, r[0], 0.0F, r[1]};
    v.window[0] = {0.0F, w, 0.0F, h};
    apply_mapping(1);
    set_fonts();
    if (v.base_ch < 0.0F) {
        // The text height: 5.3 device units of 1/1000 of the device scale.
        v.base_ch = 5.3F * (1.0F / r[4]) / (1000.0F * r[3]);
        v.base_cw = 0.5F * v.base_ch;
        VORNSWS("INIT");
    }
    v.cw = std::trunc(v.base_cw);
    v.ch = std::trunc(v.base_ch);
    graphics::CSIZES(v.cw, v.ch);

    // Placement; areas that were shown and are hidden now go out of sight.
    const auto was_shown = v.shown;
    lay_out_areas(w, h);
    for (int k = 6; k <= 8; ++k) {
        if (hidden(k) && was_shown[at(k)] != 0) {
            graphics::VISDWI(k, 0);
            v.shown[at(k)] = 0;
        }
    }
    for (int k = 2; k <= 8; ++k) {
        if (hidden(k)) continue;
        const auto& p = v.place[at(k)];
        graphics::RSZDWI(k, static_cast<int>(p[2]), static_cast<int>(p[3]), 1);
        graphics::MOVDWI(k, static_cast<int>(p[0]), static_cast<int>(p[1]), 1, 1);
    }
    for (int k = 2; k <= 8; ++k) {
        if (hidden(k)) continue;
        graphics::SELDWI(k);
        if (v.shown[at(k)] == 0) {
            graphics::VISDWI(k, 1);
            v.shown[at(k)] = 1;
        }
        graphics::CLRDWI(k);
        std::int32_t pix[4] = {};
        float ndc[2] = {};
        graphics::DATDWI(k, pix, 4, ndc, 2);
        v.viewport[at(k)] = {0.0F, ndc[0], 0.0F, ndc[1]};
        v.window[at(k)] = {0.0F, static_cast<float>(pix[1] - pix[0]), 0.0F, static_cast<float>(pix[3] - pix[2])};
        apply_mapping(k);
        if (k != 8) VORNFIL(whole_area(k), 0.0F, light_grey());
        if (k != 8 && k != 2) sunken_frame(k, 2, 0.0F);
    }
    v.visible_lines = v.ch > 0.0F ? std::clamp(static_cast<int>((area_height(5) - 8.0F) / v.ch), 0, kHistoryLines) : 0;
    graphics::CLRDEV(kScreenDevice, 0);
    // The screen device's clear empties every device window, so the prompt
    // line and the framed strip above it are painted again; the command area
    // is redrawn here, the pick list by the next answer input.
    for (int k = 2; k <= 3; ++k) {
        graphics::SELDWI(k);
        apply_mapping(k);
        VORNFIL(whole_area(k), 0.0F, light_grey());
        if (k == 3) sunken_frame(k, 2, 0.0F);
    }
    VORNWRT(1, 0, "");
    redraw_graphics_area();
}

void VORNFIL(const Rect& rect, float margin, int icol) {
    const float x0 = rect[0] + margin, x1 = rect[1] - margin;
    const float y0 = rect[2] + margin, y1 = rect[3] - margin;
    const float x[5] = {x0, x1, x1, x0, x0};
    const float y[5] = {y0, y0, y1, y1, y0};
    graphics::BGNPIC(kPictureNumber);
    graphics::COTIND(icol);
    graphics::POLY(x, y, 5, 1);
    graphics::ENDPIC();
}

void VORNFRM(int nl, const Rect& rect, float offset, int c1, int c2, int c3, int c4) {
    graphics::BGNPIC(kPictureNumber);
    for (int i = 0; i <= nl; ++i) {
        const float d = offset + static_cast<float>(i);
        const float x0 = rect[0] + d, x1 = rect[1] - d;
        const float y0 = rect[2] + d, y1 = rect[3] - d;
        graphics::LINE(x0, y0, 0);
        graphics::COTIND(c1);
        graphics::LINE(x1, y0, 1);
        if (c2 != c1) graphics::COTIND(c2);
        graphics::LINE(x1, y1, 1);
        if (c3 != c2) graphics::COTIND(c3);
        graphics::LINE(x0, y1, 1);
        if (c4 != c3) graphics::COTIND(c4);
        graphics::LINE(x0, y0, 1);
    }
    graphics::ENDPIC();
}

void VORNSCB(int dir, int area, int offset, int nvis, int ntot) {
    auto& v = VORNWIN;
    graphics::SELDWI(area);
    graphics::CLRDWI(area);
    apply_mapping(area);
    sunken_frame(area, 2, 0.0F);
    const float w = area_width(area), h = area_height(area);
    const auto regions = scroll_regions(dir, w, h, offset, nvis, ntot);
    v.scroll[area == 4 ? 0 : 1] = regions;
    if (nvis >= ntot) return;
    // The arrows: from the point to the right corner and along the base in
    // dark grey, back along the left edge in white.
    auto arrow = [&](float tip, float base) {
        graphics::BGNPIC(kPictureNumber);
        graphics::LINE(0.5F * w, tip, 0);
        graphics::COTIND(colour(3));
        graphics::LINE(w - 3.0F, base, 1);
        graphics::LINE(3.0F, base, 1);
        graphics::COTIND(colour(1));
        graphics::LINE(0.5F * w, tip, 1);
        graphics::ENDPIC();
    };
    arrow(3.0F, w - 3.0F);
    arrow(h - 3.0F, h - w + 3.0F);
    VORNFRM(1, {3.0F, w - 3.0F, regions[2], regions[3]}, 1.0F, colour(3), colour(3), colour(1), colour(1));
}

void draw_history(int scroll) {
    const auto& v = VORNWIN;
    const int area = std::abs(v.area[at(5)]);
    const int nvis = v.visible_lines;
    graphics::SELDWI(area);
    apply_mapping(area);
    graphics::CSIZES(v.cw, v.ch);
    if (std::abs(scroll) < nvis - 1) {
        if (scroll == 0) return;
        VORNFRM(2, whole_area(area), 0.0F, light_grey(), light_grey(), light_grey(), light_grey());
        std::int32_t move[2] = {area, static_cast<std::int32_t>(std::lround(static_cast<float>(scroll) * v.ch))};
        float none[1] = {0.0F};
        graphics::WRITOL(912, move, 2, none, 0);
        sunken_frame(area, 2, 0.0F);
        if (scroll < 0) {
            draw_rows(nvis + scroll + 1, nvis);
        } else {
            draw_rows(1, scroll);
        }
    } else {
        VORNFIL(whole_area(area), 0.0F, light_grey());
        sunken_frame(area, 2, 0.0F);
        draw_rows(1, nvis);
    }
    VORNSCB(-1, std::abs(v.area[at(4)]), v.view_offset, nvis, v.lines_held);
}

}  // namespace dialogue
