// The menu window's answer input VORNKEY: the prompt line with the typed
// answer, the pick list of the question's alternatives, and the event loop
// that reads keys and mouse buttons, scrolls, redraws and applies the window
// directives until an answer is given.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "dialogue/detail.hpp"
#include "dialogue/vornwin.hpp"
#include "frame/pgexit.hpp"
#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/input.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "platform/ftext.hpp"

namespace dialogue {

namespace {

constexpr int kPictureNumber = 1;
constexpr int kKeyboardTool = 211;
constexpr int kWaiting = -9999;

// Event kinds of the screen device's input.
constexpr int kKeyOrButton = 1;
constexpr int kResized = 11;
constexpr int kRepaint = 12;
constexpr int kClosed = 13;

// Device windows of the menu window that the input handles.
constexpr int kPromptArea = 2;
constexpr int kCommandBar = 4;
constexpr int kCommandArea = 5;
constexpr int kPickBar = 6;
constexpr int kPickArea = 7;

std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }
int colour(int offset) { return VORNWIN.colour_base + offset; }
float area_width(int k) { return VORNWIN.window[at(k)][1]; }
float area_height(int k) { return VORNWIN.window[at(k)][3]; }
Rect whole_area(int k) { return VORNWIN.window[at(k)]; }

void select_area(int k) {
    graphics::SELDWI(k);
    graphics::VPORT(VORNWIN.viewport[at(k)]);
    graphics::WINDW(VORNWIN.window[at(k)]);
    graphics::CSIZES(VORNWIN.cw, VORNWIN.ch);
}

void write_at(float x, float y, std::string_view text) {
    graphics::BGNPIC(kPictureNumber);
    graphics::COTIND(colour(0));
    graphics::LINE(x, y, 0);
    graphics::CHARC(text);
    graphics::ENDPIC();
}

// One call's input state.
struct Input {
    std::string text;          // typed so far (at most 132 characters)
    std::string prompt;        // prompt shown in the prompt line
    float field = 0.0F;        // left edge of the input field
    int offset = 0;            // first pick item shown
    float row_height = 0.0F;
    int rows = 0;              // pick rows shown
    std::span<const std::string> items;
    int nitems = 0;
};

// The pick list with its scroll bar.
void draw_pick_list(Input& in) {
    const auto& v = VORNWIN;
    if (v.pick_width <= 0 || v.area[at(kPickArea)] < 0) return;
    select_area(kPickArea);
    graphics::CLRDWI(kPickArea);
    const float w = area_width(kPickArea), h = area_height(kPickArea);
    VORNFIL(whole_area(kPickArea), 0.0F, colour(2));
    VORNFRM(1, whole_area(kPickArea), 2.0F, colour(1), colour(1), colour(3), colour(3));
    in.row_height = v.ch + 6.0F;
    const int fit = std::max(static_cast<int>((h - 5.0F) / in.row_height), 0);
    if (in.nitems > fit) {
        in.rows = fit;
        in.offset = std::clamp(in.offset, 0, in.nitems - fit);
    } else {
        in.rows = in.nitems;
        in.offset = 0;
    }
    const int chars = static_cast<int>((w - 6.0F - v.cw) / v.cw);
    const float x0 = 0.5F * v.cw, x1 = w - 0.5F * v.cw;
    if (in.nitems < 1) {
        write_at(x0 + 6.0F, h - 5.0F - in.row_height + 6.0F, "<keyboard>");
        return;
    }
    for (int k = 1; k <= in.rows; ++k) {
        const float top = h - 5.0F - static_cast<float>(k - 1) * in.row_height;
        const float bottom = top - in.row_height;
        VORNFRM(1, {x0, x1, bottom, top}, 1.0F, colour(3), colour(3), colour(1), colour(1));
        const std::size_t index = static_cast<std::size_t>(in.offset + k - 1);
        if (index >= in.items.size()) continue;
        const std::string_view item = plat::trim(in.items[index]);
        if (item.empty() || chars < 1) continue;
        write_at(x0 + 6.0F, bottom + 6.0F, item.substr(0, std::min(item.size(), static_cast<std::size_t>(chars))));
    }
    VORNSCB(1, kPickBar, in.offset, in.rows, in.nitems);
}

// Step 2 of the wait: what is pending in the command area, the pick list
// and the prompt.
void draw_all(Input& in) {
    VORNWRT(-3, 0, "");
    draw_pick_list(in);
    const std::string_view p = plat::trim(in.prompt);
    if (!p.empty()) {
        select_area(kPromptArea);
        write_at(VORNWIN.cw, 10.0F, p);
        in.field = (static_cast<float>(p.size()) + 1.5F) * VORNWIN.cw;
    } else {
        in.field = 0.0F;
    }
}

// Step 3: the input field with the text typed so far.
void draw_field(const Input& in) {
    select_area(kPromptArea);
    const Rect field = {in.field, area_width(kPromptArea), 0.0F, area_height(kPromptArea)};
    VORNFIL(field, 0.0F, colour(2));
    VORNFRM(1, field, 2.0F, colour(1), colour(1), colour(3), colour(3));
    if (!in.text.empty()) write_at(in.field + VORNWIN.cw, 10.0F, in.text);
}

// Scroll of the command area for button 1 at height Y of its bar.
void scroll_commands(float y) {
    const auto& r = VORNWIN.scroll[0];
    const int nvis = VORNWIN.visible_lines;
    if (y < r[0]) {
        VORNWRT(1, 1, "");
    } else if (y > r[1]) {
        VORNWRT(1, -1, "");
    } else if (y < r[2]) {
        VORNWRT(1, nvis - 1, "");
    } else if (y > r[3]) {
        VORNWRT(1, 1 - nvis, "");
    }
}

enum class Next { field, full, answer };

// A mouse button CODE in device window WIN at normalised height YN.
Next button(Input& in, int code, int win, float yn) {
    if (win < 1 || win > 8) return Next::field;
    const float ny = VORNWIN.viewport[at(win)][3];
    const float y = ny > 0.0F ? yn * area_height(win) / ny : 0.0F;
    if (win == kPickArea) {
        if (in.row_height <= 0.0F) return Next::field;
        const float below = (area_height(kPickArea) - 5.0F) - y;
        if (below < 0.0F) return Next::field;
        const int row = static_cast<int>(below / in.row_height) + 1;
        const std::size_t index = static_cast<std::size_t>(in.offset + row - 1);
        if (row > in.rows || index >= in.items.size() || static_cast<int>(index) >= in.nitems) return Next::field;
        const std::string_view item = plat::trim(in.items[index]);
        in.text = std::string(item.substr(0, std::min(item.size(), kInputLimit)));
        return Next::answer;
    }
    if (win == kPickBar && code == 1 && in.nitems > in.rows) {
        in.offset = pick_scroll(y, VORNWIN.scroll[1], in.offset, in.rows, in.nitems);
        return Next::full;
    }
    if (win == kCommandBar && code == 1) scroll_commands(y);
    return Next::field;
}

}  // namespace

void VORNKEY(std::string& answer, std::string_view prompt, std::span<const std::string> items, int nitems, int /*i5*/,
             int& istat) {
    auto& v = VORNWIN;
    const int was = v.state;
    VORNSWS("ON");
    istat = kWaiting;
    std::fill(answer.begin(), answer.end(), ' ');
    Input in;
    in.prompt = v.prompt_pending == -1 ? v.pending_prompt : std::string(prompt);
    in.items = items;
    in.nitems = std::clamp(nitems, 0, static_cast<int>(items.size()));

    Next next = Next::full;
    while (istat == kWaiting) {
        if (next == Next::full) draw_all(in);
        if (next != Next::answer) {
            draw_field(in);
            const int tools[2] = {kKeyboardTool, -1};
            std::int32_t idata[4] = {};
            float rdata[2] = {};
            (void)graphics::INWAIT(-1, tools, idata, 4, rdata, 2);
            const int code = idata[0], kind = idata[1];
            next = Next::field;
            if (kind == kResized) {
                VORNLAY();
                next = Next::full;
            } else if (kind == kRepaint) {
                int win = 0;
                graphics::READWI(win);
                if (win == kPickArea || win == kPickBar) {
                    next = Next::full;
                } else if (win == kCommandArea || win == kCommandBar) {
                    VORNWRT(1, 0, "");
                }
            } else if (kind == kClosed) {
                // The user closed the window: the program ends as the user
                // asked, with the code of a normal end.
                frame::PGEXIT(0);
            } else if (kind == 3 || kind == 4 || kind == 5 || (kind == kKeyOrButton && idata[3] == 1)) {
                // ignored
            } else if (code >= 1 && code <= 3) {
                int win = 0;
                graphics::READWI(win);
                next = button(in, code, win, rdata[1]);
            } else if (edit_input(in.text, code)) {
                next = Next::answer;
            }
            if (next != Next::answer) continue;
        }
        // An answer or a directive.
        int result = 0;
        VORNDIR(in.text, static_cast<int>(in.text.size()), result);
        if (result != 0) {
            in.text.clear();
            next = Next::field;
            if (result == 2) {
                VORNLAY();
                next = Next::full;
            }
            continue;
        }
        istat = 0;
    }
    // The answer stays in the command area with its control bytes in their
    // caret form.
    if (v.prompt_pending == -1) {
        const std::string_view p = plat::trim(v.pending_prompt);
        std::string line = std::string(p) + " " + detail::visible(in.text);
        VORNWRT(-2, 0, line.substr(0, std::min<std::size_t>(line.size(), kLineWidth)));
    } else {
        VORNWRT(0, 0, detail::visible(in.text));
    }
    select_area(kPromptArea);
    VORNFIL(whole_area(kPromptArea), 0.0F, colour(2));
    if (!in.text.empty()) plat::assign(answer, in.text);
    if (was == 0) VORNSWS("OFF");
}

}  // namespace dialogue
