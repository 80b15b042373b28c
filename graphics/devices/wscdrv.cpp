// The screen driver WSCDRV: device windows, orders and control requests of
// the screen device, drawn through the X11 screen window layer.
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/devices/devices.hpp"
#include "graphics/devices/drvcore.hpp"
#include "graphics/devices/xscreen.hpp"
#include "graphics/kernel/device_types.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "platform/run.hpp"

namespace devices {
namespace {

using graphics::ORDBLK;

struct DeviceWindow {
    int type = 0;       // 0 none, 1-4 as the window layer's types
    int parent = 0;     // device window number, or minus the X window
    int xmax = 0, ymax = 0;   // the extent drawn on (a stand-in's while the window shows nothing)
    int width = 0, height = 0;   // the window's own size, as read with the extent
    // Pixels per coordinate unit: the shorter side of the extent. read_size keeps it at 1 or more,
    // because positions are divided by it.
    float S = 1.0f;
    int colour = 1;     // default colour index
    // Set when the window is created or wiped, and dropped when output starts on it. While set, a
    // further clear is skipped and the size is read again before use, as the window may have been
    // resized meanwhile.
    bool cleared = false;
    bool keep = false;  // window 1 kept at a reset
};

struct ScreenDriverState {
    DriverCore core;
    std::array<DeviceWindow, MAXWIN + 1> win{};
    // The selected window receives the next output; outwin is the one the current mapping was made
    // for, 0 for none. They differ between a selection and the next set_up_output.
    int selected = 1, outwin = 0;
    int hres = 1024, vres = 768, hmm = 300;
    bool colour_display = true;
    // Input.
    std::vector<int> inlist;
    // While true, wait_for_input listens to the selected window alone and follows each new
    // selection. Escape 802 with 0 or a window number switches to the explicit inlist.
    bool all_windows = true;
    int echo_mode = -1, echo_type = 0;
    bool start_switch = false;
    float startx = 0.0f, starty = 0.0f;
    float locx = 0.0f, locy = 0.0f, defx = 0.0f, defy = 0.0f;
    // event_available marks a locator event that read_back has not yet handed out.
    bool default_on = false, event_available = false, echo_outline = false;
    int input_mode = 0;
    std::array<int, 5> kflags{}, lflags{};
    float lastx = 0.0f, lasty = 0.0f, anchorx = 0.0f, anchory = 0.0f;
    std::array<int, 4> lresult{}, kresult{};
    int event_window = 0;
    // Armed by an escape with function -2 and used up by the next read_back, which then polls the
    // pointer instead of returning the last event.
    bool sample = false;
    int geometry_window = 0;
};
ScreenDriverState g;
const bool g_kept = plat::keep_for_process(g);  // with the display connection

// The screen draws its lines at the pen's positions with their fractions.
const Canvas k_canvas = {&screen_polyline, &screen_fill_area, &screen_pixel_row, &screen_set_colours, &screen_text,
                         &screen_polyline_at};

bool valid(int n) { return n >= 1 && n <= MAXWIN; }
// No range check: N must lie within the array. exists() is the test to make first, and it also
// refuses 0, the value of outwin when there is no output window.
DeviceWindow& dw(int n) { return g.win[static_cast<std::size_t>(n)]; }
bool exists(int n) { return valid(n) && dw(n).type != 0; }

void read_size(int n) {
    int xm = 0, ym = 0;
    // The flag lets the call bring the window's slot up to date, so the slot must be read after
    // it, not before.
    screen_client_size(1, static_cast<std::uint32_t>(n), true, xm, ym);
    dw(n).xmax = xm;
    dw(n).ymax = ym;
    // The measuring gave the window's image the window's own size.
    const ScreenSlot& w = screen_device_state.slot[static_cast<std::size_t>(n)];
    dw(n).width = w.width;
    dw(n).height = w.height;
    dw(n).S = static_cast<float>(std::max(std::min(xm, ym), 1));
}

void set_up_output() {
    DriverCore& c = g.core;
    const int s = g.selected;
    // The work is needed only when another window was selected or the present one was cleared;
    // otherwise the mapping is rebuilt only if it has become invalid.
    if (exists(s) && (s != g.outwin || (exists(g.outwin) && dw(g.outwin).cleared))) {
        if (dw(s).cleared) read_size(s);
        c.S = dw(s).S;
        // Physical length of one unit, from the screen's width: 300 mm over 1024 pixels with S 600
        // gives 300 * 600 / 1023 / 1000, about 0.176 m.
        c.metres_per_unit = static_cast<float>(g.hmm) * c.S / static_cast<float>(std::max(g.hres - 1, 1)) / 1000.0f;
        make_mapping(c);
        g.outwin = s;
        screen_select_window(s);
        // Output starts here, so from now on the window counts as drawn on and the next clear
        // really wipes it.
        dw(s).cleared = false;
    } else if (!WDVSTA.VALID) {
        make_mapping(c);
    }
    c.lstyle = 1;
    c.lwidth = 0;
    c.colour = 1;
}

void default_colours(int ncol) {
    static constexpr int k[18][3] = {{255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {0, 255, 255},   {255, 0, 255},
                                     {255, 255, 0},   {219, 147, 112}, {35, 107, 142},  {255, 127, 0},   {219, 112, 219},
                                     {204, 127, 50},  {204, 50, 50},   {142, 35, 107},  {165, 42, 42},   {0, 0, 0},
                                     {192, 192, 192}, {128, 128, 128}, {255, 255, 255}};
    // The table starts at index 2 and holds 18 colours, so 19 is the last index it can serve. With
    // 15 colours, 14 entries are sent; indices 0 and 1 are left alone.
    const int last = std::min(ncol, 19);
    std::vector<int> rgb;
    for (int i = 2; i <= last; ++i)
        for (int j = 0; j < 3; ++j) rgb.push_back(k[i - 2][j]);
    if (last >= 2) screen_set_colours(2, rgb, last - 1);
}

// Device window orders (class 2); errors go to the error word.
void window_order(int sub, int p) {
    DriverCore& c = g.core;
    // Every order needs a window number in range, and all but the creating one (0) need an
    // existing window. An order that fails leaves the windows unchanged.
    if (!valid(p)) {
        c.error = 1051;
        return;
    }
    if (sub != 0 && !exists(p)) {
        c.error = 1001;
        return;
    }
    switch (sub) {
        case 0: {
            if (exists(p)) {
                c.error = 1011;
                return;
            }
            const int type = ORDBLK.DATA(2), ref = ORDBLK.DATA(3);
            // A type outside 1 to 4 is dropped without an error, unlike a missing parent, which
            // gives 1071.
            if (type < 1 || type > 4) return;
            if (type == 2 && !exists(ref)) {
                c.error = 1071;
                return;
            }
            std::array<std::int32_t, 13> io{};
            std::array<float, 1> ro{};
            std::array<std::int32_t, 2> tl{};
            std::array<std::string, 2> tx{};
            WindowBlock b;
            std::string title;
            // This type takes only a background from its options; position, size and title are not
            // read.
            if (type == 4) {
                graphics::DRVOPT(io, 7, ro, 0, tl, tx, 0);
                b.background = io[1];
                b.offscreen = 0;
            } else {
                graphics::DRVOPT(io, 13, ro, 0, tl, tx, 2);
                // The area that the position and size refer to: the screen, the parent device
                // window for type 2, or the program's X window for type 3.
                int pw = g.hres, ph = g.vres;
                if (type == 2) {
                    if (dw(ref).cleared) read_size(ref);
                    pw = dw(ref).width;
                    ph = dw(ref).height;
                } else if (type == 3) {
                    int xm = 0, ym = 0;
                    screen_client_size(3, static_cast<std::uint32_t>(ref), false, xm, ym);
                    // The call returns the highest pixel coordinate, hence one more for the size.
                    pw = xm + 1;
                    ph = ym + 1;
                }
                const float m = static_cast<float>(std::min(pw, ph));
                float x1 = static_cast<float>(io[2]), x2 = static_cast<float>(io[3]);
                float y1 = static_cast<float>(io[4]), y2 = static_cast<float>(io[5]);
                // A last digit of 0 means percent of the shorter side for both axes: on a 1024 by
                // 768 screen, 40 to 120 becomes 307.2 to 921.6.
                if (io[6] % 10 == 0) {
                    x1 *= m / 100.0f;
                    x2 *= m / 100.0f;
                    y1 *= m / 100.0f;
                    y2 *= m / 100.0f;
                }
                // An empty or reversed rectangle is replaced by a default one. For type 1 on a
                // 1024 by 768 screen that is x 307.2 to 921.6 and y 0 to 460.8.
                if (!(x2 > x1 && y2 > y1)) {
                    if (type == 1) {
                        x1 = 0.4f * m, x2 = 1.2f * m, y1 = 0.0f, y2 = 0.6f * m;
                    } else {
                        x1 = m / 5.0f, x2 = 0.8f * m, y1 = m / 4.0f, y2 = 0.75f * m;
                    }
                }
                // Geometry within what an X window can have.
                auto whole = [](float v) { return static_cast<int>(std::clamp(v, -32000.0f, 32000.0f)); };
                b.hidden = io[0];
                b.x = whole(x1);
                // The options count y upwards from the bottom, X counts it down from the top. The
                // default type 1 window on a screen 768 high gets 768 - 460.8, so its top edge is
                // at 307.
                b.y = whole(static_cast<float>(ph) - y2);
                b.width = std::max(whole(x2 - x1), 1);
                b.height = std::max(whole(y2 - y1), 1);
                b.offscreen = io[7] % 10;
                b.frame = io[10];
                // A background index beyond the device's colours falls back to 0, so c.ncol has to
                // be set before a window is created.
                b.background = io[1] > c.ncol ? 0 : io[1];
                title = tl[0] > 0 ? tx[0].substr(0, static_cast<std::size_t>(std::min(tl[0], 40))) : "";
                if (title.empty()) {
                    // The two zeros at places 7 and 8 are overwritten with the window's number:
                    // window 7 is called "DRAK-F 07".
                    title = "DRAK-F 00";
                    title[7] = static_cast<char>('0' + p / 10);
                    title[8] = static_cast<char>('0' + p % 10);
                }
                // Only window 1 can be kept; the flag is looked at when reset_or_clear deletes the
                // windows.
                dw(p).keep = p == 1 && io[12] != 0;
            }
            const std::uint32_t parent = type == 2 ? static_cast<std::uint32_t>(ref) : static_cast<std::uint32_t>(ref);
            screen_create_window(p, type, parent, b, title);
            dw(p).type = type;
            // The sign tells the two kinds of parent apart: positive for a device window, negative
            // or 0 otherwise. Cases 7 and 8 use it as a window number for type 2 only.
            dw(p).parent = type == 2 ? ref : -ref;
            dw(p).colour = b.background;
            dw(p).cleared = true;
            g.selected = p;
            // Read once the window exists. The cleared flag stays set, so the first output
            // measures it again.
            read_size(p);
            return;
        }
        case 2:
            if (!dw(p).cleared) screen_clear_window(p);
            dw(p).cleared = true;
            return;
        // Takes effect with the next output; the current mapping and output window stay as they
        // are.
        case 3: g.selected = p; return;
        case 4:
            screen_window_control(4, p, ORDBLK.DATA(2), dw(p).type == 1 ? 1 : 0);
            // A window that keeps its drawing has the stand-in extent while
            // hidden and its own when shown (see screen_client_size).
            if (screen_device_state.slot[static_cast<std::size_t>(p)].keep) {
                read_size(p);
                // The current output may go on after this order, so its scale and mapping must
                // follow the new extent at once instead of at the next set_up_output.
                if (p == g.outwin) {
                    g.core.S = dw(p).S;
                    make_mapping(g.core);
                }
            }
            return;
        case 7:
        case 8: {
            if (dw(p).type == 4) {
                c.error = 1061;
                return;
            }
            int v1 = ORDBLK.DATA(2), v2 = ORDBLK.DATA(3);
            const int unit = ORDBLK.DATA(4), corner = sub == 7 ? ORDBLK.DATA(5) : 0;
            // With a non-zero unit and corner 4 the two values go to the window layer unchanged;
            // all other cases are converted from percent or from another corner first.
            if (!(unit != 0 && sub == 7 && corner == 4)) {
                int W = g.hres, H = g.vres;
                if (dw(p).type == 2 && exists(dw(p).parent)) {
                    const int q = dw(p).parent;
                    if (dw(q).cleared) read_size(q);
                    W = dw(q).width;
                    H = dw(q).height;
                }
                if (unit == 0) {
                    const float m = static_cast<float>(std::min(W, H)) / 100.0f;
                    // Unit 0 means percent of the shorter side: 50 in an area 768 high gives 384
                    // pixels.
                    v1 = static_cast<int>(std::clamp(static_cast<float>(v1) * m, -32000.0f, 32000.0f));
                    v2 = static_cast<int>(std::clamp(static_cast<float>(v2) * m, -32000.0f, 32000.0f));
                }
                if (sub == 7) {
                    const int ww = dw(p).width, wh = dw(p).height;
                    // Limited before the subtractions below, which could overflow with extreme
                    // input.
                    v1 = std::clamp(v1, -32000, 32000);
                    v2 = std::clamp(v2, -32000, 32000);
                    // Corners 1 and 2 measure from the bottom and corners 2 and 3 from the right,
                    // while X wants the top left corner. A window 460 high at distance 0 from the
                    // bottom of a 768 screen gets y 308.
                    if (corner == 1 || corner == 2) v2 = H - v2 - wh;
                    if (corner == 2 || corner == 3) v1 = W - v1 - ww;
                }
            }
            screen_window_control(sub, p, v1, v2);
            // A move leaves the extent alone; after a change of size it is read again, and the
            // mapping with it when this is the output window.
            if (sub == 8) {
                read_size(p);
                if (p == g.outwin) {
                    g.core.S = dw(p).S;
                    make_mapping(g.core);
                }
            }
            return;
        }
        default: return;
    }
}

void reset_or_clear(int p) {
    DriverCore& c = g.core;
    // Buffered drawing must reach its window before that window is wiped or deleted.
    flush_output(c, k_canvas);
    if (p >= 255) {
        // A reset goes through the windows from the highest number down. Only types 1 and 3 are
        // passed to the window layer, and a kept window 1 is spared there, yet the record is
        // emptied for every window, so window 1 must be created anew before it is used.
        for (int n = MAXWIN; n >= 1; --n) {
            DeviceWindow& w = dw(n);
            if (w.type == 1 || w.type == 3) {
                if (!(n == 1 && w.keep)) screen_window_control(1, n, 1, 0);
            }
            w = DeviceWindow{};
        }
        g.outwin = 0;
        screen_delete_font();
        return;
    }
    // An ordinary clear wipes every existing window, not just the selected one, and skips those
    // already blank.
    for (int n = 1; n <= MAXWIN; ++n) {
        if (!exists(n)) continue;
        if (!dw(n).cleared) screen_clear_window(n);
        dw(n).cleared = true;
    }
}

void order() {
    DriverCore& c = g.core;
    const std::int32_t w = ORDBLK.DATA(1);
    const int cls = graphics::order_class(w), sub = graphics::order_subcode(w);
    if (cls == graphics::OC_DWIN) {
        // Window orders can change the output window or its size, so pending drawing is brought
        // out under the old mapping first.
        flush_output(c, k_canvas);
        window_order(sub, graphics::order_parameter(w));
        return;
    }
    if (cls == graphics::OC_PIC) {
        const int p = graphics::order_value(w);
        if (p > 0) {
            c.output = p;
            set_up_output();
        } else {
            flush_output(c, k_canvas);
            c.output = 0;
            // Emptying the driver's buffer is not enough at the end of an output: the X requests
            // must be sent as well for the drawing to appear.
            screen_flush();
        }
        return;
    }
    if (cls == graphics::OC_SET && sub == graphics::S_CLEAR) {
        reset_or_clear(graphics::order_parameter(w));
        return;
    }
    (void)core_order(c, k_canvas);
}

// ---- control requests ----

void open_device() {
    // The reference stays good when g is replaced below, because the assignment changes the object
    // in place.
    DriverCore& c = g.core;
    ORDBLK.INST(4) = 4;
    ORDBLK.INST(5) = 417 | 2;   // draws its own text strings as well
    ORDBLK.INST(6) = 35;
    const int background = ORDBLK.INST(15), palette = ORDBLK.INST(16);
    std::array<std::int32_t, 16> io{};
    std::array<float, 1> ro{};
    std::array<std::int32_t, 1> tl{};
    std::array<std::string, 1> tx{};
    graphics::DRVOPT(io, 16, ro, 0, tl, tx, 0);
    // Everything from an earlier open is forgotten here, windows and input modes included. An
    // error must therefore be stored after this line.
    g = ScreenDriverState{};
    screen_set_handles(static_cast<std::uint32_t>(io[13]), static_cast<std::uint32_t>(io[14]));
    std::array<int, 5> block{};
    if (screen_open_display(palette, background, block) != 0) {
        g.core.error = 234;
        return;
    }
    g.hres = block[0];
    g.vres = block[1];
    g.hmm = block[2];
    // Set before window 1 is created, because window_order checks the background index against it.
    c.ncol = block[3];
    g.colour_display = block[3] + 1 > 2;
    WDVSTA = WdvstaArea{};
    c.npatterns = pattern_count(c.ncol);
    g.inlist = {1};
    g.all_windows = true;
    // Device window 1: top-level, or a child of the program's window.
    ORDBLK.DATA(1) = graphics::order_word(graphics::OC_DWIN, 0, 1);
    ORDBLK.DATA(2) = io[15] != 0 ? 3 : 1;
    ORDBLK.DATA(3) = io[15] != 0 ? io[13] : 0;
    ORDBLK.NWORDS = 3;
    window_order(0, 1);
    g.selected = 1;
    screen_default_font();
    // A device with two colours or fewer gets no default table.
    if (g.colour_display) default_colours(c.ncol);
}

void capabilities() {
    // Asking for the capabilities acts like starting an output: the selected window becomes the
    // output window, its size is read if it was cleared, and the line attributes are reset. The
    // extents returned below are current for that reason.
    set_up_output();
    const DriverCore& c = g.core;
    const int ncol1 = c.ncol;
    const std::array<int, 27> iw = {0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2, ncol1 + 1 == 2 ? 1 : 0,
                                    ncol1, ncol1 + 1 == 2 ? 0 : 2, 2, 0, 0, 1, 4095, 0, 30, 235};
    const int ni = std::clamp(static_cast<int>(ORDBLK.INST(1)), 0, 27);
    const int nr = std::clamp(static_cast<int>(ORDBLK.INST(3)), 0, 6);
    for (int k = 1; k <= ni; ++k) ORDBLK.DATA(k) = iw[static_cast<std::size_t>(k - 1)];
    const int o = exists(g.outwin) ? g.outwin : g.selected;
    const float S = exists(o) ? dw(o).S : 1.0f;
    const float xm = exists(o) ? static_cast<float>(dw(o).xmax) : 1.0f, ym = exists(o) ? static_cast<float>(dw(o).ymax) : 1.0f;
    const std::array<float, 6> rw = {xm / S, ym / S, 10000.0f, c.metres_per_unit, 1.0f / (0.1f + S), 0.1f};
    for (int k = 1; k <= nr; ++k) ORDBLK.set_data_real(80 + k, rw[static_cast<std::size_t>(k - 1)]);
}

// The high byte holds the hundreds and the low byte the rest: 523 is 2 * 256 + 11 and gives 211.
int decode_tool(int w) { return (w / 256) * 100 + (w % 256); }

void wait_for_input() {
    DriverCore& c = g.core;
    // Whoever is asked to point at the drawing must see all of it, so pending output is drawn
    // before the wait.
    if (c.output > 0) flush_output(c, k_canvas);
    // The answer is the place of the served request in the caller's list; 0 stands for none and
    // remains on each early return.
    ORDBLK.INST(3) = 0;
    if (g.all_windows) g.inlist = exists(g.selected) ? std::vector<int>{g.selected} : std::vector<int>{};
    std::vector<int> list;
    for (int n : g.inlist) {
        if (!exists(n)) continue;
        // Positions are scaled by the window's extent below, so a size that may be out of date is
        // read again before the wait.
        if (dw(n).cleared) read_size(n);
        list.push_back(n);
    }
    if (list.empty()) return;
    const int ntools = std::clamp(static_cast<int>(ORDBLK.INST(2)), 1, 20);
    int which = 0, tool = 0;
    // The first request in the caller's order that this driver can serve wins; 3 is the locator,
    // 201 and 211 share the other input path.
    for (int k = 1; k <= ntools; ++k) {
        const int t = decode_tool(ORDBLK.DATA(k));
        if (t == 3 || t == 201 || t == 211) {
            which = k;
            tool = t;
            break;
        }
    }
    if (which == 0) return;
    int x = 0, y = 0, ax = 0, ay = 0;
    std::array<int, 4> result{};
    const bool locator = tool == 3;
    const std::array<float, 2> start = locator ? std::array<float, 2>{g.startx, g.starty}
                                               : std::array<float, 2>{g.lastx, g.lasty};
    const int pos = screen_input_loop(locator ? g.echo_mode : g.input_mode, locator ? g.lflags : g.kflags, start, list,
                                      x, y, ax, ay, result);
    // Kinds 11-13 name the window itself; the others a place in the list.
    int win = 0;
    if (result[1] >= 11 && result[1] <= 13) {
        win = pos;
    } else if (pos >= 1 && pos <= static_cast<int>(list.size())) {
        win = list[static_cast<std::size_t>(pos - 1)];
    }
    // Without a window the pixel position is passed through with scale 1 and y turned negative.
    const float S = exists(win) ? dw(win).S : 1.0f;
    const float ymax = exists(win) ? static_cast<float>(dw(win).ymax) : 0.0f;
    // From pixels with y down to units with y up: in a window with ymax and S 459, y = 100 becomes
    // 359 / 459, about 0.78.
    const float ux = static_cast<float>(x) / S, uy = (ymax - static_cast<float>(y)) / S;
    g.event_window = win;
    if (locator) {
        g.locx = ux;
        g.locy = uy;
        g.lresult = result;
        g.event_available = true;
    } else {
        g.kresult = result;
        g.lastx = ux;
        g.lasty = uy;
        // Only modes 7 and 8 deliver a second point, and only with an event of kind 1; otherwise
        // both points coincide.
        if (result[1] == 1 && (g.input_mode == 7 || g.input_mode == 8)) {
            g.anchorx = static_cast<float>(ax) / S;
            g.anchory = (ymax - static_cast<float>(ay)) / S;
        } else {
            g.anchorx = ux;
            g.anchory = uy;
        }
    }
    ORDBLK.INST(3) = which;
}

void read_back() {
    const int tool = decode_tool(ORDBLK.INST(1));
    // At most 79, because the window number is stored one place after the requested words and the
    // reals begin at 81.
    const int w2 = std::clamp(static_cast<int>(ORDBLK.INST(2)), 0, 79);
    bool sampled = false;
    int mx = 0, my = 0, mwin = 0, button = 0;
    if (g.sample && (tool == 3 || tool == 201 || tool == 211 || (tool >= 401 && tool <= 405))) {
        pump_messages(mx, my, mwin, tool == 401 ? 1 : (tool == 402 ? 2 : 0), button);
        // A pointer over a window that is not in the input list counts as being over none.
        if (std::find(g.inlist.begin(), g.inlist.end(), mwin) == g.inlist.end()) mwin = 0;
        sampled = true;
    }
    switch (tool) {
        case 3: {
            float rx = g.locx, ry = g.locy;
            int win = g.event_window;
            if (sampled) {
                win = mwin;
                if (exists(mwin)) {
                    rx = static_cast<float>(mx) / dw(mwin).S;
                    ry = static_cast<float>(dw(mwin).ymax - my) / dw(mwin).S;
                } else if (g.default_on) {
                    rx = g.defx;
                    ry = g.defy;
                } else {
                    rx = ry = 0.0f;
                }
            }
            ORDBLK.set_data_real(81, rx);
            ORDBLK.set_data_real(82, ry);
            // A fresh or sampled position answers -1 in every word when it has a window and 0 when
            // not. Otherwise the last locator result is repeated, its fourth value filling any
            // words beyond.
            for (int k = 1; k <= w2; ++k)
                ORDBLK.DATA(k) = (sampled || g.event_available) ? (win != 0 ? -1 : 0) : g.lresult[static_cast<std::size_t>(std::min(k, 4) - 1)];
            ORDBLK.DATA(w2 + 1) = win;
            // The event is handed out once; reading again without a new one returns the stored
            // result words.
            g.event_available = false;
            if (win != 0) {
                if (g.echo_type == 0) {
                    // Without a start size the value is 3 mm in units: at 0.3 m per unit that is
                    // 0.01. The lower limit prevents a division by zero.
                    const float v = 0.003f / std::max(g.core.metres_per_unit, 1e-9f);
                    ORDBLK.set_data_real(83, g.start_switch ? g.startx : v);
                    ORDBLK.set_data_real(84, g.start_switch ? g.starty : v);
                } else {
                    // The echo types are coded as negative numbers: 1 gives -10.5, 2 gives -20.5,
                    // 3 gives -30.5.
                    ORDBLK.set_data_real(83, -10.5f - 10.0f * static_cast<float>(g.echo_type - 1));
                }
            }
            break;
        }
        case 201:
        case 211:
            for (int k = 1; k <= std::min(w2, 4); ++k) ORDBLK.DATA(k) = g.kresult[static_cast<std::size_t>(k - 1)];
            if (tool == 201 && w2 >= 1) ORDBLK.DATA(1) = g.kresult[0] + 538976256;
            ORDBLK.DATA(w2 + 1) = g.event_window;
            ORDBLK.set_data_real(81, g.lastx);
            ORDBLK.set_data_real(82, g.lasty);
            ORDBLK.set_data_real(83, g.anchorx);
            ORDBLK.set_data_real(84, g.anchory);
            break;
        case 401: case 402: case 403: case 404: case 405:
            ORDBLK.DATA(1) = sampled && button != 0 ? 1 : 0;
            ORDBLK.DATA(2) = mwin;
            ORDBLK.DATA(w2 + 1) = mwin;
            break;
        case 811: {
            const int n = g.geometry_window;
            if (w2 >= 1) ORDBLK.DATA(1) = static_cast<std::int32_t>(screen_window_handle(exists(n) ? n : 0));
            if (w2 >= 2) {
                int xm = 0, ym = 0;
                if (exists(n)) screen_client_size(1, static_cast<std::uint32_t>(n), false, xm, ym);
                // Compares the window's present extent with the one last read. The answer 1 tells
                // the program of a change of size; the stored extent is not updated here.
                ORDBLK.DATA(2) = exists(n) && (xm != dw(n).xmax || ym != dw(n).ymax) ? 1 : 0;
            }
            break;
        }
        case 812: {
            const int n = g.geometry_window;
            if (n < 0 || n > MAXWIN) {
                g.core.error = 1051;
                break;
            }
            if (!exists(n)) {
                g.core.error = 1001;
                break;
            }
            Display* d = screen_device_state.display;
            XWindowAttributes a{};
            int ph = g.vres;
            if (d != nullptr && XGetWindowAttributes(d, screen_window_handle(n), &a) != 0) {
                // A child window's place is relative to its parent, so y is turned over within the
                // parent's height instead of the screen's.
                if (dw(n).type == 2 && exists(dw(n).parent)) ph = dw(dw(n).parent).height;
                // Left, right, bottom and top with y upwards: a window at y 307 and 460 high on a
                // 768 screen gives 1 for the bottom and 460 for the top.
                const std::array<int, 4> r = {a.x, a.x + a.width - 1, ph - (a.y + a.height), ph - a.y - 1};
                for (int k = 1; k <= std::min(w2, 4); ++k) ORDBLK.DATA(k) = r[static_cast<std::size_t>(k - 1)];
            }
            const float S = dw(n).S;
            ORDBLK.set_data_real(81, static_cast<float>(dw(n).xmax + 1) / S);
            ORDBLK.set_data_real(82, static_cast<float>(dw(n).ymax + 1) / S);
            ORDBLK.set_data_real(83, 10000.0f);
            ORDBLK.set_data_real(84, static_cast<float>(g.hmm) * S / static_cast<float>(std::max(g.hres - 1, 1)) / 1000.0f);
            break;
        }
        default: g.core.error = 411; break;
    }
    // Sampling holds for one read only, whichever tool was asked for.
    g.sample = false;
}

void escape() {
    DriverCore& c = g.core;
    const int code = decode_tool(ORDBLK.INST(1));
    const int w2 = std::clamp(static_cast<int>(ORDBLK.INST(2)), 0, 80);
    const int w4 = std::clamp(static_cast<int>(ORDBLK.INST(4)), 0, 40);
    // Words and reals beyond the given counts read as 0, so the cases below can ask for optional
    // values without checking each time.
    auto d = [&](int k) { return k <= w2 ? static_cast<int>(ORDBLK.DATA(k)) : 0; };
    auto r = [&](int k) { return k <= w4 ? ORDBLK.data_real(80 + k) : 0.0f; };
    const bool on = w2 >= 2 && d(2) == 1;
    switch (code) {
        case 3:
            switch (d(1)) {
                case -2: g.sample = true; break;
                case -3: g.echo_outline = d(3) > 0; break;
                case 5:
                    if (w4 >= 1) {
                        g.startx = r(1);
                        // A single value serves both directions.
                        g.starty = w4 >= 2 ? r(2) : r(1);
                        g.start_switch = true;
                        g.lflags[0] = 1;
                    }
                    g.echo_type = 0;
                    g.echo_mode = on ? -2 : -1;
                    break;
                case 31:
                    // This position is returned by read_back when sampling finds the pointer
                    // outside the listed windows.
                    if (on) {
                        g.default_on = true;
                        g.defx = r(1);
                        g.defy = r(2);
                        if (w2 >= 3) g.event_window = std::min(d(3), 30);
                    } else {
                        g.default_on = false;
                    }
                    break;
                case 32: g.lflags[1] = on ? 1 : 0; break;
                // Other functions just place the locator, from as many coordinates as were given;
                // 4 also turns the echo off.
                default:
                    if (w4 >= 1) g.locx = r(1);
                    if (w4 >= 2) g.locy = r(2);
                    if (d(1) == 4) {
                        g.echo_type = 0;
                        g.echo_mode = -1;
                    } else if (d(1) >= 8 && d(1) <= 10) {
                        // Functions 8 to 10 become echo types 1 to 3 only after function -3
                        // switched the outline on; without it they fall back to the ordinary echo,
                        // mode -2.
                        if (g.echo_outline) {
                            g.echo_type = d(1) - 7;
                            g.echo_mode = on ? -3 : -1;
                        } else {
                            g.echo_type = 0;
                            g.echo_mode = on ? -2 : -1;
                        }
                    }
                    break;
            }
            break;
        case 201:
        case 211: {
            const int s = d(1);
            // Functions 6 and 31 carry reals with another use, so the last position must not be
            // taken from them.
            if (s != 6 && s != 31) {
                if (w4 >= 1) g.lastx = r(1);
                if (w4 >= 2) g.lasty = r(2);
            }
            if (s == -2 && w2 == 1) {
                g.sample = true;
            } else if (s == 7 || s == 8 || s == 17 || s == 18) {
                // The last digit is the mode and the tens set the first flag: 17 gives mode 7 with
                // kflags[0] = 1, while 7 gives mode 7 with 0.
                g.input_mode = s % 10;
                g.kflags[0] = s > 10 ? 1 : 0;
            } else if (s == 32) {
                g.kflags[1] = on ? 1 : 0;
            } else if (s == 11) {
                g.kflags[4] = on ? 1 : 0;
            } else if (s == 31) {
                if (on) {
                    g.kflags[2] = 1;
                    if (w4 >= 4) g.kflags[3] = 1;
                } else {
                    g.kflags[2] = 0;
                }
            } else if (s != -2) {
                g.input_mode = 0;
            }
            break;
        }
        case 4: screen_beep(); break;
        case 401: case 402: case 403: case 404: case 405:
            if (d(1) == -2 && w2 == 1) g.sample = true;
            break;
        // The number is stored unchecked; read_back tests it when 811 or 812 is asked for.
        case 801: g.geometry_window = d(1); break;
        case 802: {
            const int n = d(1);
            // -1 returns to following the selected window. 0 empties the list, or fills it with
            // all existing windows when the second word is not 0.
            if (n == -1) {
                g.all_windows = true;
                g.inlist = {g.selected};
            } else if (n == 0) {
                g.all_windows = false;
                g.inlist.clear();
                if (d(2) != 0)
                    for (int k = 1; k <= MAXWIN; ++k)
                        if (exists(k)) g.inlist.push_back(k);
            } else if (valid(n)) {
                if (!exists(n)) {
                    c.error = 1001;
                    break;
                }
                // The first change of a single window starts from what was in force until then,
                // the selected window, so adding another one keeps it listening.
                if (g.all_windows) g.inlist = exists(g.selected) ? std::vector<int>{g.selected} : std::vector<int>{};
                g.all_windows = false;
                auto it = std::find(g.inlist.begin(), g.inlist.end(), n);
                if (d(2) == 1) {
                    if (it == g.inlist.end()) g.inlist.push_back(n);
                } else if (it != g.inlist.end()) {
                    g.inlist.erase(it);
                }
            } else {
                c.error = 1051;
            }
            break;
        }
        case 901:
            if (d(1) < 0 || d(1) > MAXWIN) {
                c.error = 1051;
            } else if (!exists(d(1))) {
                c.error = 1001;
            } else if (w2 == 2) {
                screen_set_cursor(d(1), d(2));
            }
            break;
        case 902:
            if (!valid(d(1))) {
                c.error = 1051;
            } else if (exists(d(1))) {
                // With 1 as second word the window counts as drawn on, so the next clear wipes it.
                // With anything else it counts as blank: the next clear skips it and the next
                // output reads its size again.
                dw(d(1)).cleared = !(w2 >= 2 && d(2) == 1);
            }
            break;
        case 911:
        case 912: {
            const std::array<int, 2> data = {d(1), d(2)};
            int err = 0;
            screen_window_escape(code, data, err);
            break;
        }
        default: c.error = 411; break;
    }
    if (c.output > 0) flush_output(c, k_canvas);
}

void text_width() {
    const int n = -ORDBLK.INST(1);
    if (n <= 0) return;
    // Measured at the scale of the output window, or of the selected one before any output.
    const int o = exists(g.outwin) ? g.outwin : g.selected;
    const float S = exists(o) ? dw(o).S : 1.0f;
    const float bx = ORDBLK.inst_real(2) * S, by = ORDBLK.inst_real(3) * S;
    const float ux = ORDBLK.inst_real(4) * S, uy = ORDBLK.inst_real(5) * S;
    const int width = measure_text(g.core, k_canvas, n, bx, by, ux, uy);
    // The width is returned as a vector along the base direction, so a slanted text yields both
    // components.
    const double a = std::atan2(by, bx);
    ORDBLK.set_inst_real(2, static_cast<float>(width * std::cos(a)) / S);
    ORDBLK.set_inst_real(3, static_cast<float>(width * std::sin(a)) / S);
}

void request() {
    switch (ORDBLK.ORDER & 63) {
        case graphics::RQ_OPEN: open_device(); break;
        case graphics::RQ_CAPS: capabilities(); break;
        case graphics::RQ_ERROR:
            ORDBLK.INST(1) = g.core.error;
            g.core.error = 0;
            break;
        case graphics::RQ_INPUT: wait_for_input(); break;
        case graphics::RQ_FLUSH:
            flush_output(g.core, k_canvas);
            screen_flush();
            break;
        case graphics::RQ_ESCREAD: read_back(); break;
        case graphics::RQ_ESCAPE: escape(); break;
        case graphics::RQ_TEXTEXT: text_width(); break;
        default: break;
    }
}

}  // namespace

void screen_keep_window_drawing(int n) { screen_keep_drawing(n); }

Drawing screen_take_window_drawing(int n) {
    // Lines still waiting in the buffer belong to the drawing, so they are brought out before it
    // is taken away.
    if (exists(n) && g.outwin == n) flush_output(g.core, k_canvas);
    return screen_take_drawing(n);
}

void screen_redraw_window(int n, const Drawing& d) {
    if (!exists(n) || d.empty()) return;
    // The drawing is laid out on the window's present size, so that is read first.
    read_size(n);
    screen_redraw(n, d);
    // The window shows a drawing again: its next clear must wipe it.
    dw(n).cleared = false;
}

void screen_keep_page(bool rotate_wide) {
    // The window of the next output.
    const int n = exists(g.selected) ? g.selected : g.outwin;
    if (!exists(n) || screen_device_state.display == nullptr) return;
    screen_mark_page(n, rotate_wide);
    // A window without extent keeps its page from now on: it takes the
    // stand-in extent at once, before the page is laid out on it.
    if (dw(n).xmax < 1 || dw(n).ymax < 1) {
        read_size(n);
        if (n == g.outwin) {
            g.core.S = dw(n).S;
            make_mapping(g.core);
        }
    }
}

// A descriptor is returned only while some device window has an X window; -1 tells the caller that
// there is nothing to wait for.
int screen_events_fd() {
    Display* d = screen_device_state.display;
    if (d == nullptr) return -1;
    for (int n = 1; n <= MAXWIN; ++n)
        if (exists(n) && screen_window_handle(n) != 0) return ConnectionNumber(d);
    return -1;
}

void screen_serve_events() {
    if (screen_device_state.display == nullptr) return;
    // Until no event is left: reading a window's size and sending the
    // drawing bring in the events that came meanwhile, which a caller that
    // waits on the connection's descriptor would not see (a newer size among
    // them).
    for (bool again = true; again;) {
        screen_handle_events();
        for (int n = 1; n <= MAXWIN; ++n) {
            // Only top-level device windows are redrawn here; the events of the others are handled
            // by screen_handle_events alone.
            if (!exists(n) || dw(n).type != 1) continue;
            ScreenSlot& w = screen_device_state.slot[static_cast<std::size_t>(n)];
            // Resized (event state 1, or 11 when also closed) with a page kept.
            if (w.event % 10 != 1 || !w.keep || !w.drawing.page) continue;
            // The resize is marked as done while a close is remembered: 11 becomes 10, and 1
            // becomes 0. This happens even when there is nothing to redraw, or the loop would meet
            // the same event again.
            w.event = w.event >= 10 ? 10 : 0;
            if (w.drawing.empty()) continue;
            // The page is taken out first, then the window is measured and wiped, and only then is
            // the page drawn at the new size.
            const Drawing page = screen_take_drawing(n);
            read_size(n);
            screen_clear_window(n);
            screen_redraw(n, page);
        }
        screen_flush();
        again = screen_events_queued();
    }
}

void WSCDRV(int function) {
    switch (function) {
        case graphics::DRV_ORDER:
            ORDBLK.STATUS = 0;
            order();
            break;
        case graphics::DRV_REQ: request(); break;
        case graphics::DRV_TERM:
            // The device is released: its windows and the display go.
            screen_close_display();
            // The window's mapping goes with the display; with 0 no window counts as the output
            // window any more.
            g.outwin = 0;
            break;
        default: break;
    }
}

// Hands both entry points to the kernel under their device types, so this has to run before either
// device is opened.
void register_devices() {
    (void)graphics::DEVREG(graphics::device_type(graphics::Device::screen), &WSCDRV);
    (void)graphics::DEVREG(graphics::device_type(graphics::Device::printer), &WPRDRV);
}

bool screen_display_available() { return screen_connect(); }

bool screen_display_for_plot(std::string& reason) { return screen_connect_patiently(reason); }

}  // namespace devices
