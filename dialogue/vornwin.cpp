// The menu window's state, the placement of its areas, the GRAPHICS and
// COMMANDS switches, the command area's history and the window directives.
#include "dialogue/vornwin.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/files.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace dialogue {

namespace {

// Area k (1-8) of the placement table.
std::array<float, 4>& place(int k) { return VORNWIN.place[static_cast<std::size_t>(k - 1)]; }

void set_place(int k, float x, float y, float w, float h) { place(k) = {x, y, w, h}; }

// Marks area k hidden: its number negative and its shown flag cleared.
void hide(int k) {
    auto& a = VORNWIN.area[static_cast<std::size_t>(k - 1)];
    a = -std::abs(a);
    VORNWIN.shown[static_cast<std::size_t>(k - 1)] = 0;
}

// The shown flag stays as hide() left it; only the sign of the number comes back.
void unhide(int k) {
    auto& a = VORNWIN.area[static_cast<std::size_t>(k - 1)];
    a = std::abs(a);
}

// Appends one line to the ring of the history.
void push_line(std::string_view text) {
    // Line numbers run from 1 to kHistoryLines and last_line is the newest, so the step past the
    // end overwrites the oldest line.
    auto& w = VORNWIN;
    if (++w.last_line > kHistoryLines) {
        w.last_line = 1;
        w.wrapped = true;
    }
    w.lines[static_cast<std::size_t>(w.last_line)] = plat::pad(text.substr(0, std::min<std::size_t>(text.size(), kLineWidth)), kLineWidth);
    w.lines_held = std::min(w.lines_held + 1, kHistoryLines);
}

// Reads the field of 10 characters from column FROM (1-based) of LINE with
// blanks ignored; a blank field is 0.  False when it is not a number.
bool read_field(const std::string& line, std::size_t from, bool real, double& value) {
    // Dropping the blanks joins digits that stand apart: "1 2" reads as 12.
    std::string digits;
    for (std::size_t i = from - 1; i < std::min(line.size(), from - 1 + 10); ++i)
        if (line[i] != ' ') digits.push_back(line[i]);
    if (digits.empty()) {
        value = 0.0;
        return true;
    }
    char* end = nullptr;
    if (real) {
        value = std::strtod(digits.c_str(), &end);
    } else {
        // The check on characters still lets "1-2" through; strtol then stops at the sign, and the
        // test of end refuses it.
        if (digits.find_first_not_of("+-0123456789") != std::string::npos) return false;
        const long v = std::strtol(digits.c_str(), &end, 10);
        if (v > 99999999 || v < -99999999) return false;
        value = static_cast<double>(v);
    }
    // strtod also accepts INF and NAN, which isfinite turns away.
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

void write_history(int flag, int n, std::string_view text);

}  // namespace

void reset_vornwin() { VORNWIN = VornwinArea{}; }

// Divides a window of w by h among the eight areas. With w 1000, h 800, ch 20, cw 10, 8 text
// lines, pick width 20 and ratio 1.5, a is 724, tl 166 and pw 221. The graphics get 779 by 558,
// cut to 519.3 high for the ratio, and the text grows to 204.7, which shows 9 lines.
void lay_out_areas(float w, float h) {
    auto& v = VORNWIN;
    const float ch = v.ch;
    const float cw = v.cw;
    set_place(1, 0.0F, 0.0F, w, h);
    set_place(2, 0.0F, 0.0F, w, 1.9F * ch);
    set_place(3, 0.0F, 1.9F * ch, w, 1.9F * ch);
    const float a = h - 3.8F * ch;
    float tl = static_cast<float>(v.text_lines) * ch + 6.0F;
    const float pw = v.pick_width > 0 ? (static_cast<float>(v.pick_width) + 1.5F) * cw + 6.0F : 0.0F;

    // Starting from the absolute value gives graphics that were hidden for lack of room another
    // chance at each layout. A negative ratio means switched off, with its size kept for switching
    // on again.
    int g = std::abs(v.area[7]);
    const float r = v.graphics_ratio;
    if (r < 0.0F) g = -g;
    float gw = 0.0F;
    float gh = 0.0F;
    float rw = 0.0F;
    float uh = 0.0F;
    if (g > 0) {
        gw = w - pw;
        gh = a - tl;
        if (gw <= 0.0F || gh <= 0.0F) {
            g = -g;
        } else {
            // From 9.99 up the ratio is not applied and the graphics fill the free space. Below
            // that, spare width goes to the right-hand column and spare height to the command
            // text.
            if (r < 9.99F) {
                if (gw / gh > r) {
                    gw = r * gh;
                } else {
                    gh = gw / r;
                    tl = a - gh;
                }
            }
            if (gw < 10.0F * cw || gh < 10.0F * ch) g = -g;
        }
    }
    if (g > 0) {
        rw = w - gw;
        uh = gh;
    } else {
        // Without graphics the command area takes the full height beside the pick column, so x4
        // below also leaves out rw. With graphics the column stands only beside them, and the text
        // runs on under it.
        rw = pw;
        uh = a;
        tl = a;
        v.shown[7] = 0;
    }
    v.area[7] = g;

    const float sb = 2.0F * cw;
    const float x4 = w - sb - (g < 0 ? rw : 0.0F);
    set_place(4, x4, 3.8F * ch, sb, tl);
    set_place(5, 0.0F, 3.8F * ch, x4, tl);
    if (v.pick_width < 0) {
        hide(6);
    } else {
        unhide(6);
        set_place(6, w - sb, h - uh, sb, uh);
    }
    if (rw >= 0.01F) {
        unhide(7);
        // The column can be there with the pick list off, when the ratio made the graphics
        // narrower than the window; its bar is then hidden and needs no room.
        set_place(7, w - rw, h - uh, v.pick_width < 0 ? rw : rw - sb, uh);
    } else {
        hide(7);
    }
    if (r > 0.0F) set_place(8, 0.0F, h - gh, gw, gh);
    // The device windows take whole pixels.
    for (auto& p : v.place)
        for (auto& c : p) c = std::trunc(c);
    // Taken from the height after truncation, so the count fits the whole pixels really used: 204
    // less 8 over 20 gives 9.
    v.visible_lines = ch > 0.0F ? std::clamp(static_cast<int>((place(5)[3] - 8.0F) / ch), 0, kHistoryLines) : 0;
}

// ISTAT is 1 only when the switch really changed, which VORNDIR uses to ask for a new layout.
// Flipping the sign keeps the ratio or width for the next switch on.
void SWAREA(std::string_view area, std::string_view value, int /*i1*/, int /*i2*/, int& istat) {
    auto& v = VORNWIN;
    istat = 0;
    const bool on = plat::trim(value) == "ON";
    const auto name = plat::trim(area);
    if (name == "GRAPHICS") {
        if (on == (v.graphics_ratio > 0.0F)) return;
        v.graphics_ratio = -v.graphics_ratio;
    } else if (name == "COMMANDS") {
        if (on == (v.pick_width > 0)) return;
        v.pick_width = -v.pick_width;
    } else {
        return;
    }
    if (menu_window_open()) {
        const int was = v.state;
        VORNSWS("ON");
        VORNLAY();
        if (was == 0) VORNSWS("OFF");
    } else if (place(1)[2] > 0.0F) {
        // With no window open, an earlier layout is redone at its own size; before the first one
        // only the sign changes.
        lay_out_areas(place(1)[2], place(1)[3]);
    }
    istat = 1;
}

// The former state is put back only if it was off, so a call from within VORNKEY leaves the window
// switched on.
void VORNWRT(int flag, int n, std::string_view text) {
    auto& v = VORNWIN;
    const int was = v.state;
    VORNSWS("ON");
    write_history(flag, n, text);
    if (was == 0) VORNSWS("OFF");
}

namespace {

// The history part of VORNWRT: the ring, the view offset, the pending
// scroll, and the drawing when the window is open.
void write_history(int flag, int n, std::string_view text) {
    auto& v = VORNWIN;
    v.visible_lines = std::min(v.visible_lines, kHistoryLines);
    const int old = v.view_offset;
    int scroll = 0;
    switch (flag) {
    case 0:
    case -2: {
        int added = 0;
        // Flag 0 first moves a waiting prompt into the history as a line of its own. Flag -2 drops
        // it, because VORNKEY has already joined prompt and answer in the text.
        if (flag == 0 && v.prompt_pending == -1) {
            push_line(v.pending_prompt);
            ++added;
        }
        push_line(text);
        ++added;
        scroll = old - added;
        v.view_offset = 0;
        v.prompt_pending = 0;
        v.pending_scroll += scroll;
        v.up_to_date = false;
        // Drawing is put off until the lines added nearly fill the view: with 9 visible lines, at
        // a pending scroll of 8. Until then up_to_date is false, and flag -3 draws what is left.
        if (std::abs(v.pending_scroll) < v.visible_lines - 1) return;
        break;
    }
    case -1:
        scroll = old;
        v.view_offset = 0;
        v.pending_prompt = plat::pad(text.substr(0, std::min<std::size_t>(text.size(), kLineWidth)), kLineWidth);
        v.prompt_pending = -1;
        break;
    case 1: {
        // The view offset is 0 at the newest line and negative further back. With 30 lines held
        // and 9 visible it can go down to -21, where the oldest line is the top row.
        const int lo = std::min(0, v.visible_lines - v.lines_held);
        v.view_offset = std::clamp(n + old, lo, 0);
        // A step of 0 passes the whole view as the scroll; VORNKEY uses it when the command area
        // must be repainted.
        scroll = n == 0 ? v.visible_lines : old - v.view_offset;
        break;
    }
    case -3:
        if (v.up_to_date) return;
        scroll = 0;
        break;
    default:
        break;
    }
    // Appended lines have their scroll in the pending scroll already.
    scroll = (flag == 0 || flag == -2) ? v.pending_scroll : scroll + v.pending_scroll;
    // The pending scroll is spent even when no window is open; the lines themselves stay in the
    // ring.
    v.pending_scroll = 0;
    v.up_to_date = true;
    if (menu_window_open()) draw_history(scroll);
}

}  // namespace

// Gives one entry for each visible row, the newest last, with 0 for an empty row.
std::vector<int> rows_in_view() {
    const auto& v = VORNWIN;
    std::vector<int> rows;
    for (int i = 1; i <= v.visible_lines; ++i) {
        // Row i shows the line d lines older than the newest; rows older
        // than the oldest line held stay empty.  Numbers below 1 are the
        // ring's end (it has wrapped, since d is below the lines held).
        const int d = v.visible_lines - i - v.view_offset;
        int line = d < v.lines_held ? v.last_line - d : 0;
        if (d < v.lines_held && line < 1) line += kHistoryLines;
        rows.push_back(line);
    }
    return rows;
}

// Unlike rows_in_view(), leaves empty rows out. With last_line 30, offset -4 and 9 visible lines
// it gives 18 to 26.
std::vector<int> lines_in_view() {
    const auto& v = VORNWIN;
    std::vector<int> out;
    const int newest = v.last_line + v.view_offset;
    const int shown = std::min(v.visible_lines, v.lines_held);
    for (int k = newest - shown + 1; k <= newest; ++k) {
        int line = k;
        if (line < 1) {
            // A layout can raise visible_lines while the offset still points far back; numbers
            // below 1 then have no line unless the ring has wrapped.
            if (!v.wrapped) continue;
            line += kHistoryLines;
        }
        out.push_back(line);
    }
    return out;
}

// RESULT 0 means the text is an answer, 1 a directive that needs no new layout, 2 one that does. A
// directive with an unreadable number keeps 1, so it is never taken as an answer.
void VORNDIR(std::string_view text, int /*n*/, int& result) {
    auto& v = VORNWIN;
    std::string line = plat::pad(text.substr(0, std::min<std::size_t>(text.size(), kLineWidth)), kLineWidth);
    frame::UPCASE(line);
    result = 1;
    auto starts = [&](std::string_view w) { return line.compare(0, w.size(), w) == 0; };
    double value = 0.0;
    int st = 0;
    if (starts("@CFONT") || starts("@SFONT") || starts("@CLANG")) {
        if (!read_field(line, 8, false, value)) return;
        const int k = static_cast<int>(value);
        int& target = starts("@CFONT") ? v.command_font : starts("@SFONT") ? v.spare_font : v.language;
        if (k != target) {
            target = k;
            result = 2;
        }
    } else if (starts("@CSIZE")) {
        // A blank field reads as 0 and is refused with it, since the factor multiplies the base
        // size. Factors add up: 1.5 given twice makes 2.25.
        if (!read_field(line, 8, true, value) || value == 0.0) return;
        v.base_cw *= static_cast<float>(value);
        v.base_ch *= static_cast<float>(value);
        result = 2;
    } else if (starts("@PICK ON") || starts("@PICK OFF")) {
        SWAREA("COMMANDS", starts("@PICK ON") ? "ON" : "OFF", 0, 0, st);
        if (st == 1) result = 2;
    } else if (starts("@PICK SIZE")) {
        if (!read_field(line, 12, false, value)) return;
        const int k = static_cast<int>(value);
        if (k != v.pick_width) {
            v.pick_width = k;
            result = 2;
        }
        // Setting a size also shows a hidden list; a negative size is turned positive here by the
        // switch.
        SWAREA("COMMANDS", "ON", 0, 0, st);
        if (st == 1) result = 2;
    } else if (starts("@GRAPHICS ON") || starts("@GRAPHICS OFF")) {
        SWAREA("GRAPHICS", starts("@GRAPHICS ON") ? "ON" : "OFF", 0, 0, st);
        if (st == 1) result = 2;
    } else {
        result = 0;
    }
}

// Returns the two ends of the track, then the lower and upper edge of the slider. For w 20, h 217,
// offset 5 and 10 of 61 items, the track is 17 to 200 and an item 3 high; the slider covers 155 to
// 185, or 32 to 62 with dir -1.
std::array<float, 4> scroll_regions(int dir, float w, float h, int offset, int nvis, int ntot) {
    if (nvis >= ntot || ntot <= 0) return {0.0F, h, 0.0F, h};
    const float y0 = w - 3.0F;
    const float y1 = h - w + 3.0F;
    const float u = (y1 - y0) / static_cast<float>(ntot);
    const float len = static_cast<float>(nvis) * u;
    const float shift = static_cast<float>(std::abs(offset)) * u;
    if (dir == -1) return {y0, y1, y0 + shift, y0 + shift + len};
    return {y0, y1, y1 - shift - len, y1 - shift};
}

// Beyond the track the list moves by one item, between track end and slider by a page less one, so
// one item stays in sight. With 10 rows of 30 items, a page down from 15 gives 24, held to 20.
int pick_scroll(float y, const std::array<float, 4>& regions, int offset, int rows, int nitems) {
    if (nitems <= rows) return 0;
    if (y < regions[0]) {
        ++offset;
    } else if (y > regions[1]) {
        --offset;
    } else if (y < regions[2]) {
        offset += rows - 1;
    } else if (y > regions[3]) {
        offset -= rows - 1;
    }
    return std::clamp(offset, 0, nitems - rows);
}

// The margin of 5 and the row height ch + 6 must match draw_pick_list(). For area_h 205, ch 14 and
// y 150 the row is 3. There is no upper limit here, so the caller must compare with the rows
// shown.
int pick_row(float area_h, float y, float ch) {
    const float rh = ch + 6.0F;
    const float below_top = (area_h - 5.0F) - y;
    if (below_top < 0.0F) return 0;
    return static_cast<int>(below_top / rh) + 1;
}

bool edit_input(std::string& input, int code) {
    if (code == 13) return true;
    if (code == 8 || code == 127) {
        if (!input.empty()) input.pop_back();
    } else if (input.size() < kInputLimit && code > 0 && code < 256) {
        input.push_back(static_cast<char>(code));
    }
    return false;
}

// Reset by reset_vornwin() (within reset_dialogue()).
const bool VORNWIN_kept = plat::keep_for_process(VORNWIN);

}  // namespace dialogue
