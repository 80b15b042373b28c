#pragma once
// The dialogue's menu window: its state for the run (VORNWIN), the layout of
// its areas for a window size, the command area's history of lines, and the
// window directives typed in place of an answer.
//
//   Areas (device windows) 1-8: 1 whole surface, 2 prompt line, 3 strip above
//   it, 4 command-area scroll bar, 5 command area, 6 pick-list scroll bar,
//   7 pick list, 8 graphics area.  A number stored negative is hidden.
//
//   lay_out_areas(W, H)   places areas 2-8 for a surface of W x H pixels with
//                         the present character size, switches and text
//                         lines; hides what does not fit.
//   SWAREA(area, value, i1, i2, istat)
//                         "GRAPHICS"/"COMMANDS" on ("ON") or off; istat 1
//                         when the switch changed (the window is laid out
//                         again), else 0.
//   VORNWRT(flag, n, text)
//                         command history: 0 append (commits a pending
//                         prompt first), -2 append, -1 set the pending
//                         prompt, 1 scroll by n (0 full redraw), -3 draw what
//                         is pending.  Holds the last 1000 lines of 80.
//   VORNDIR(text, n, result)
//                         result 0 not a directive, 1 consumed, 2 consumed
//                         and the window must be laid out again.
//
// Set-up and drawing (the screen device, code 72, through the graphics
// library's public routines):
//   VORNGWS(name1, name2, ratio, nlines, npick, icolor, istat)
//                         opens the screen device and device windows 2-8,
//                         defines the window's five colours and lays it out.
//   VORNLAY()             lays the window out for its present size and
//                         switches, and redraws every area; the graphics
//                         area's plot is drawn again, fitted to its new size.
//   VORNSWS(mode)         "INIT", "ON" (the window's drawing settings) or
//                         "OFF" (the application's: escape character "*").
//   VORNFIL, VORNFRM, VORNSCB
//                         a filled rectangle, nested bevelled frames, a
//                         scroll bar.
//   VORNKEY(answer, prompt, items, nitems, i5, istat)
//                         one answer: typed in the prompt line or picked in
//                         the pick list; scroll, redraw and directive events
//                         are handled while it waits.
// Until VORNGWS has run (state -1) nothing is drawn: the routines keep only
// the state and the history.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/devices/xscreen.hpp"
#include "graphics/kernel/device_types.hpp"

namespace dialogue {

inline constexpr int kHistoryLines = 1000;  // lines the command area keeps
inline constexpr int kLineWidth = 80;       // characters kept of one line

struct VornwinArea {
    std::string pending_prompt = std::string(kLineWidth, ' ');
    int prompt_pending = 0;      // -1 while the pending prompt waits
    int text_lines = 6;          // command-area lines while graphics shown
    int visible_lines = 0;       // lines the command area shows (<= 1000)
    int pick_width = 10;         // sign: COMMANDS switch
    int colour_base = 0;
    std::array<int, 8> area = {1, 2, 3, 4, 5, 6, 7, 8};
    int command_font = 0;
    int spare_font = 0;
    int language = 1;
    int state = -1;              // -1 not laid out, 0 application, 1 window
    std::array<int, 8> shown = {};
    float graphics_ratio = 1.0F; // sign: GRAPHICS switch
    float base_ch = -1.0F, base_cw = -1.0F;
    float ch = 0.0F, cw = 0.0F;
    // per area: x, y, width, height in pixels
    std::array<std::array<float, 4>, 8> place = {};
    // per area: viewport (normalised units) and window (the area's pixels),
    // each xmin, xmax, ymin, ymax
    std::array<std::array<float, 4>, 8> viewport = {};
    std::array<std::array<float, 4>, 8> window = {};
    // per scroll bar (0: area 4, 1: area 6): y0, y1, thumb bottom, thumb top
    std::array<std::array<float, 4>, 2> scroll = {};
    // What the graphics area showed (a plot) while it is hidden for lack of
    // room with GRAPHICS on: drawn again when the area shows again.
    devices::Drawing graphics_drawing;

    // The command history: a ring of 1000 lines.
    std::vector<std::string> lines = std::vector<std::string>(kHistoryLines + 1, std::string(kLineWidth, ' '));
    int last_line = 0;     // number of the newest line (1-1000)
    bool wrapped = false;  // the ring has gone round
    int lines_held = 0;    // at most 1000
    int view_offset = 0;   // 0 newest lines in view, negative back in history
    int pending_scroll = 0;
    bool up_to_date = true;
};

inline VornwinArea VORNWIN;

// Puts the window state back to its program-start value.
void reset_vornwin();

// Places areas 2-8 for a surface of W x H pixels (VORNWIN.cw/ch set).
void lay_out_areas(float w, float h);

void SWAREA(std::string_view area, std::string_view value, int i1, int i2, int& istat);

void VORNWRT(int flag, int n, std::string_view text);

// The numbers of the lines in view, top to bottom, with the present view
// offset and visible lines (lines not yet written are left out).
std::vector<int> lines_in_view();

void VORNDIR(std::string_view text, int n, int& result);

// Scroll-bar geometry of a bar w x h pixels for NTOT lines of which NVIS
// show from OFFSET (DIR -1 counted from the bottom, else from the top):
// top of the lower arrow, bottom of the upper arrow, bottom and top of the
// thumb.  Nothing to scroll (NVIS >= NTOT) gives (0, h, 0, h).
std::array<float, 4> scroll_regions(int dir, float w, float h, int offset, int nvis, int ntot);

// The pick list's new first-item offset after button 1 at height Y of its
// scroll bar with REGIONS; ROWS items are shown of NITEMS.
int pick_scroll(float y, const std::array<float, 4>& regions, int offset, int rows, int nitems);

// The pick-list row (1 = top) under height Y of an area AREA_H pixels high
// with character height CH; 0 or less above the first row.
int pick_row(float area_h, float y, float ch);

// One key of the input field: 13 ends the input (returns true); 8 and 127
// take the last character away; any other code is appended while the input
// holds fewer than 132 characters.
bool edit_input(std::string& input, int code);

inline constexpr std::size_t kInputLimit = 132;

/// Screen device code of the menu window.
inline constexpr int kScreenDevice = graphics::device_code(graphics::Device::screen);

/// A rectangle xmin, xmax, ymin, ymax in an area's pixels.
using Rect = std::array<float, 4>;

void VORNGWS(std::string_view name1, std::string_view name2, float ratio, int nlines, int npick, int icolor,
             int& istat);
void VORNLAY();
void VORNSWS(std::string_view mode);
void VORNFIL(const Rect& rect, float margin, int icol);
void VORNFRM(int nl, const Rect& rect, float offset, int c1, int c2, int c3, int c4);
void VORNSCB(int dir, int area, int offset, int nvis, int ntot);

/// Reads one answer in the menu window (see the header comment).  ISTAT 0
/// when an answer was given; closing the window ends the run.
void VORNKEY(std::string& answer, std::string_view prompt, std::span<const std::string> items, int nitems, int i5,
             int& istat);

/// Draws the command area after a scroll of SCROLL lines (VORNWRT's
/// drawing: small scrolls move the pixels, larger ones repaint).
void draw_history(int scroll);

/// True once VORNGWS has opened the window.
[[nodiscard]] bool menu_window_open();

/// The command area's rows top to bottom for the present view: the line
/// number of each row, 0 for a row without a line (not yet written).
std::vector<int> rows_in_view();

}  // namespace dialogue
