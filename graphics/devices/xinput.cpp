// The input side of the screen window layer: the event handler of the
// graphics windows, the input loop that waits for one event, and the pump.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "graphics/devices/xscreen.hpp"
#include "platform/run.hpp"

namespace devices {

void repaint_window(int n);
void resize_window_image(int n, int width, int height, bool keep_smaller);
void refill_window(int n);
bool learn_window_size(int n, int width, int height);

namespace {

ScreenDeviceState& st() { return screen_device_state; }

// The pointer, the paste window and the input waits of the display
// connection, which lives as long as the process.
struct InputState {
    int mouse_x = 0, mouse_y = 0;
    int paste_window = 0;
    // Waits for input begun (once per call of the input loop); read and
    // waited on by other threads of the process.
    std::atomic<int> input_waits{0};
};
InputState g_input;
const bool g_input_kept = plat::keep_for_process(g_input);

// True when nothing is left to handle: every window's drawing has reached
// the server and been processed there (the round trip also brings in the
// events that the server made meanwhile), and no event and no pasted
// character is pending.
bool idle() {
    ScreenDeviceState& s = st();
    screen_flush();
    XSync(s.display, False);
    return XPending(s.display) == 0 && s.pasted.empty();
}

// Virtual-key codes of the keys reported as "other key".
int key_code(KeySym k) {
    switch (k) {
        case XK_Page_Up: return 33;
        case XK_Page_Down: return 34;
        case XK_End: return 35;
        case XK_Home: return 36;
        case XK_Left: return 37;
        case XK_Up: return 38;
        case XK_Right: return 39;
        case XK_Down: return 40;
        case XK_Select: return 41;
        case XK_Print: return 42;
        case XK_Execute: return 43;
        case XK_Insert: return 45;
        case XK_Delete: return 46;
        case XK_Help: return 47;
        default: return 0;
    }
}

void record(int kind, int code, int window, int x, int y) {
    InputRecord& r = st().input;
    r.kind = kind;
    r.code = code;
    r.window = window;
    r.x = x;
    r.y = y;
    if (kind >= 3 && kind <= 5) {
        g_input.mouse_x = x;
        g_input.mouse_y = y;
        st().last_window = window;
    }
}

int modifiers() {
    Display* d = st().display;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
    int m = 0;
    if ((mask & ShiftMask) != 0) m += 1;
    if ((mask & LockMask) != 0) m += 2;
    if ((mask & ControlMask) != 0) m += 4;
    if ((mask & Mod1Mask) != 0) m += 8;
    return m;
}

// Handles one event: a pasted character still to deliver first, else the
// next X event (waiting for one when BLOCK).  False when nothing was there.
bool dispatch_one(bool block) {
    ScreenDeviceState& s = st();
    s.input.kind = 0;
    if (!s.pasted.empty()) {
        const int c = s.pasted.front();
        s.pasted.erase(s.pasted.begin());
        record(7, c, g_input.paste_window, g_input.mouse_x, g_input.mouse_y);
        return true;
    }
    if (!block && XPending(s.display) == 0) return false;
    XEvent ev{};
    XNextEvent(s.display, &ev);
    graphics_wndproc(&ev);
    return true;
}

// The rubber band, drawn by inverting the window's pixels so that drawing
// it again erases it.
void draw_band(int mode, Window win, int ax, int ay, int ex, int ey) {
    Display* d = st().display;
    XGCValues v{};
    v.function = GXinvert;
    v.plane_mask = AllPlanes;
    v.subwindow_mode = IncludeInferiors;
    GC gc = XCreateGC(d, win, GCFunction | GCPlaneMask | GCSubwindowMode, &v);
    if (mode == 7) {
        XDrawLine(d, win, gc, ax, ay, ex, ey);
    } else {
        XDrawRectangle(d, win, gc, std::min(ax, ex), std::min(ay, ey), static_cast<unsigned>(std::abs(ex - ax)),
                       static_cast<unsigned>(std::abs(ey - ay)));
    }
    XFreeGC(d, gc);
    XFlush(d);
}

}  // namespace

void graphics_wndproc(const void* event) {
    ScreenDeviceState& s = st();
    const XEvent& ev = *static_cast<const XEvent*>(event);
    Display* d = s.display;
    const int n = window_number(static_cast<std::uint32_t>(ev.xany.window));
    switch (ev.type) {
        case ButtonPress:
        case ButtonRelease: {
            const unsigned b = ev.xbutton.button;
            if (b != Button1 && b != Button3) return;
            const int code = b == Button1 ? 1 : 2;
            const int on = ev.type == ButtonPress ? 1 : 0;
            (code == 1 ? s.input.left : s.input.right) = on;
            record(ev.type == ButtonPress ? 3 : 4, code, n, ev.xbutton.x, ev.xbutton.y);
            return;
        }
        case MotionNotify:
            s.input.left = (ev.xmotion.state & Button1Mask) != 0 ? 1 : 0;
            s.input.right = (ev.xmotion.state & Button3Mask) != 0 ? 1 : 0;
            record(5, 0, n, ev.xmotion.x, ev.xmotion.y);
            return;
        case KeyPress: {
            XKeyEvent k = ev.xkey;
            char buf[8] = {};
            KeySym sym = 0;
            const int len = XLookupString(&k, buf, sizeof buf, &sym, nullptr);
            if (sym >= XK_F1 && sym <= XK_F16) {
                record(9, static_cast<int>(sym - XK_F1) + 1, n, g_input.mouse_x, g_input.mouse_y);
            } else if (const int vk = key_code(sym); vk != 0) {
                record(10, vk, n, g_input.mouse_x, g_input.mouse_y);
            } else if (len >= 1) {
                const int c = static_cast<unsigned char>(buf[0]);
                if (c == 22) {
                    // Ctrl+V: ask for the clipboard's text; it arrives as a
                    // selection notice and is delivered character by character.
                    g_input.paste_window = n;
                    XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XA_STRING,
                                      XInternAtom(d, "DRAK_PASTE", False), ev.xkey.window, CurrentTime);
                    XFlush(d);
                } else {
                    record(7, c, n, g_input.mouse_x, g_input.mouse_y);
                }
            }
            return;
        }
        case SelectionNotify: {
            if (ev.xselection.property == None) return;
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, ev.xselection.requestor, ev.xselection.property, 0, 65536, True, AnyPropertyType,
                                   &type, &format, &count, &after, &data) == Success &&
                data != nullptr) {
                if (format == 8)
                    for (unsigned long i = 0; i < count; ++i) s.pasted.push_back(data[i]);
                XFree(data);
            }
            return;
        }
        case ClientMessage:
            if (n != 0 && static_cast<Atom>(ev.xclient.data.l[0]) == XInternAtom(d, "WM_DELETE_WINDOW", False)) {
                // The window is not closed: it is marked and reported.
                ScreenSlot& w = s.slot[static_cast<std::size_t>(n)];
                if (w.event < 10) w.event += 10;
                record(98, n, n, g_input.mouse_x, g_input.mouse_y);
            }
            return;
        case DestroyNotify: {
            const int m = window_number(static_cast<std::uint32_t>(ev.xdestroywindow.window));
            if (m == 0) return;
            s.slot[static_cast<std::size_t>(m)].window = 0;
            record(99, m, m, g_input.mouse_x, g_input.mouse_y);
            return;
        }
        case MapNotify: {
            // Drawn on the stand-in while unmapped: now shown, it must be
            // laid out for its own size.
            if (n == 0) return;
            ScreenSlot& w = s.slot[static_cast<std::size_t>(n)];
            if (w.keep && w.stand_in) w.event = w.event >= 10 ? 11 : 1;
            return;
        }
        case Expose: {
            if (n == 0 || ev.xexpose.count != 0) return;
            ScreenSlot& w = s.slot[static_cast<std::size_t>(n)];
            if (!w.offscreen) {
                refill_window(n);
                if (w.event == 0) w.event = 2;
                if (w.event == 10) w.event = 12;
            }
            repaint_window(n);
            return;
        }
        case ConfigureNotify: {
            if (n == 0) return;
            // A size the layer knows already (the last one reported, or
            // the one it asked for; a move keeps it) changes nothing; a new
            // one marks the window resized, also when it was read meanwhile.
            const int width = ev.xconfigure.width, height = ev.xconfigure.height;
            if (!learn_window_size(n, width, height)) return;
            resize_window_image(n, width, height, s.slot[static_cast<std::size_t>(n)].offscreen);
            return;
        }
        default: return;
    }
}

namespace {

/// One run of the input loop: its mode and flags, the rubber band, and the
/// event that ends it.
struct InputLoop {
    int mode;
    std::span<const int, 5> flags;
    std::span<const float, 2> start;
    std::span<const int> list;
    int& x;
    int& y;
    int& ax;
    int& ay;
    bool band = false;
    int band_window = 0;
    int ex = 0;
    int ey = 0;
    int pos = 0;
    int code = 0;
    int kind = 0;
    int word4 = 0;
    bool done = false;
};

/// The place of window N in the loop's list (1-based), 0 when not there.
int list_position(std::span<const int> list, int n) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == n) return static_cast<int>(i) + 1;
    return 0;
}

/// CURSOR on the listed windows that show the loop's cursor.
void set_list_cursor(ScreenDeviceState& s, std::span<const int> list, Cursor cursor) {
    for (int n : list)
        if (n >= 1 && n <= MAXWIN && s.slot[static_cast<std::size_t>(n)].cursor == -1 &&
            s.slot[static_cast<std::size_t>(n)].window != 0)
            XDefineCursor(s.display, s.slot[static_cast<std::size_t>(n)].window, cursor);
}

/// The event that ends the loop.
void take_event(InputLoop& l, int code, int kind, int pos) {
    l.code = code;
    l.kind = kind;
    l.pos = pos;
    l.done = true;
}

/// The event at a point that ends the loop.
void take_point(InputLoop& l, const InputRecord& r, int kind, int at) {
    l.x = r.x;
    l.y = r.y;
    take_event(l, r.code, kind, at);
}

/// A button released: the end of a rubber band, or a pick.
void on_release(ScreenDeviceState& s, InputLoop& l, const InputRecord& r, int at) {
    if (l.band && (l.mode == 7 || l.mode == 8)) {
        const ScreenSlot& w = s.slot[static_cast<std::size_t>(l.band_window)];
        draw_band(l.mode, w.window, l.ax, l.ay, l.ex, l.ey);
        XUngrabPointer(s.display, CurrentTime);
        l.band = false;
        l.x = l.ex;
        l.y = l.ey;
        take_event(l, r.code, 1, list_position(l.list, l.band_window));
    } else if (l.mode <= 0) {
        take_point(l, r, 1, at);
    }
}

/// A button pressed: a pick, or the start of a rubber band from the press
/// or from the given start point.
void on_press(ScreenDeviceState& s, InputLoop& l, const InputRecord& r, int at) {
    if (l.mode == 0 && l.flags[4] != 0) {
        l.word4 = 1;
        take_point(l, r, 1, at);
    } else if ((l.mode == 7 || l.mode == 8) && !l.band && at != 0) {
        const ScreenSlot& w = s.slot[static_cast<std::size_t>(r.window)];
        if (l.flags[0] != 0) {
            const float m = static_cast<float>(std::min(w.xmax, w.ymax));
            l.ax = static_cast<int>(m * l.start[0]);
            l.ay = w.ymax - static_cast<int>(m * l.start[1]);
        } else {
            l.ax = r.x;
            l.ay = r.y;
        }
        l.ex = r.x;
        l.ey = r.y;
        l.band = true;
        l.band_window = r.window;
        XGrabPointer(s.display, w.window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime);
        draw_band(l.mode, w.window, l.ax, l.ay, l.ex, l.ey);
    }
}

/// The mouse moved: the rubber band follows it, or the motion is reported.
void on_motion(ScreenDeviceState& s, InputLoop& l, const InputRecord& r, int at) {
    if (l.band) {
        const ScreenSlot& w = s.slot[static_cast<std::size_t>(l.band_window)];
        draw_band(l.mode, w.window, l.ax, l.ay, l.ex, l.ey);
        l.ex = std::clamp(r.x, 0, w.xmax);
        l.ey = std::clamp(r.y, 0, w.ymax);
        draw_band(l.mode, w.window, l.ax, l.ay, l.ex, l.ey);
    } else if (l.flags[2] != 0) {
        l.x = r.x;
        l.y = r.y;
        take_event(l, 0, 5, at);
    }
}

/// One input event of a listed window (or of the band's window).
void on_event(ScreenDeviceState& s, InputLoop& l, const InputRecord& r, int at) {
    switch (r.kind) {
        case 4: on_release(s, l, r, at); break;
        case 3: on_press(s, l, r, at); break;
        case 5: on_motion(s, l, r, at); break;
        case 7:
            if (!l.band) take_point(l, r, 2, at);
            break;
        case 9: take_event(l, r.code, 3, at); break;
        case 10:
            if (!l.band) {
                l.word4 = r.code;
                take_event(l, r.left + 2 * r.right, 4, at);
            }
            break;
        default: break;
    }
}

/// Every pending event, until one ends the loop.
void pending_events(ScreenDeviceState& s, InputLoop& l, bool any) {
    while (any && !l.done) {
        const InputRecord r = s.input;
        const int at = list_position(l.list, r.window);
        if (r.kind != 0 && (at != 0 || l.band)) on_event(s, l, r, at);
        if (!l.done && (r.kind == 98 || r.kind == 99) && s.close_notify != 0) take_event(l, r.code, 13, r.code);
        if (!l.done) any = dispatch_one(false);
    }
}

/// A window that was resized, moved or closed ends the loop when the
/// program asked to be told.
void window_changes(ScreenDeviceState& s, InputLoop& l) {
    for (int n = 1; n <= MAXWIN; ++n) {
        ScreenSlot& w = s.slot[static_cast<std::size_t>(n)];
        if (w.event <= 0) continue;
        int kind = 13;
        if (w.event == 1 || w.event == 2) {
            kind = w.event == 1 ? 11 : 12;
            w.event = 0;
        }
        take_event(l, n, kind, n);
        return;
    }
}

}  // namespace

int screen_input_loop(int mode, std::span<const int, 5> flags, std::span<const float, 2> start,
                      std::span<const int> list, int& x, int& y, int& ax, int& ay, std::array<int, 4>& result) {
    ScreenDeviceState& s = st();
    Display* d = s.display;
    result = {0, 0, 0, 0};
    if (d == nullptr) return 0;
    const int shape = mode >= 1 ? 1 : (mode == 0 ? 3 : 14);
    static constexpr unsigned shapes[] = {XC_left_ptr, XC_crosshair, XC_crosshair, XC_sb_up_arrow, XC_crosshair,
                                          XC_watch,    XC_X_cursor,  XC_sizing,    XC_xterm,       XC_crosshair,
                                          XC_question_arrow, XC_watch, XC_sizing,  XC_sizing,      XC_fleur};
    const Cursor loop_cursor = XCreateFontCursor(d, shapes[shape]);
    const Cursor arrow = XCreateFontCursor(d, XC_left_ptr);
    set_list_cursor(s, list, loop_cursor);
    screen_flush();

    InputLoop l{mode, flags, start, list, x, y, ax, ay};
    bool first = true;
    bool counted = false;
    while (!l.done) {
        // One batch: every pending event, after the first pass waiting for one.
        pending_events(s, l, dispatch_one(!first));
        first = false;
        if (!l.done && s.close_notify != 0) window_changes(s, l);
        if (l.done) break;
        if (counted) {
            // Drawing done while handling the batch is shown before the next wait.
            screen_flush();
        } else if (idle()) {
            // The program now waits for input, showing all it drew.
            counted = true;
            g_input.input_waits.fetch_add(1);
            g_input.input_waits.notify_all();
        }
    }
    set_list_cursor(s, list, arrow);
    XFreeCursor(d, loop_cursor);
    XFreeCursor(d, arrow);
    XFlush(d);
    result = {l.code, l.kind, modifiers(), l.word4};
    return l.pos;
}

int screen_input_waits() { return g_input.input_waits.load(); }

int screen_await_input_wait(int seen) {
    int now = g_input.input_waits.load();
    while (now <= seen) {
        g_input.input_waits.wait(now);
        now = g_input.input_waits.load();
    }
    return now;
}

void screen_handle_events() {
    if (st().display == nullptr) return;
    while (XPending(st().display) > 0) (void)dispatch_one(false);
    screen_flush();
}

bool screen_events_queued() {
    return st().display != nullptr && XEventsQueued(st().display, QueuedAfterReading) > 0;
}

void pump_messages(int& x, int& y, int& window, int selector, int& state) {
    ScreenDeviceState& s = st();
    state = 0;
    window = 0;
    if (s.display == nullptr) return;
    while (dispatch_one(false)) {
    }
    s.pasted.clear();
    screen_flush();
    x = g_input.mouse_x;
    y = g_input.mouse_y;
    window = s.last_window;
    if (selector == 1) state = s.input.left;
    if (selector == 2) state = s.input.right;
}

}  // namespace devices
