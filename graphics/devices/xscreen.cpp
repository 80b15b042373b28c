// The screen window layer on X11: the display, the graphics windows with
// their off-screen cairo images, the colour table, drawing and repainting.
#include "graphics/devices/xscreen.hpp"
#include "graphics/devices/page.hpp"
#include "graphics/kernel/errors.hpp"
#include "platform/run.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <cairo.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

namespace devices {
namespace {

ScreenDeviceState& st() { return screen_device_state; }

// Errors of single requests (a window destroyed meanwhile) are not fatal:
// the layer does not test the results of its X calls.
int ignore_x_error(Display* /*d*/, XErrorEvent* /*e*/) { return 0; }

// The graphics context and the cursors made on the display connection,
// which lives as long as the process, and a connection that broke with its
// graphics context (no longer used, never closed or freed).
struct XScreenState {
    GC gc = nullptr;
    std::array<Cursor, 17> cursors{};
    Display* lost = nullptr;
    GC lost_gc = nullptr;
};
XScreenState g_x;
const bool g_x_kept = plat::keep_for_process(g_x);

// The end of the run when the connection to the display D breaks (the X
// server stopped, or the connection to it failed while a window was open):
// the X library hands such a connection over here, and the process must not
// go on using it.  The layer stops using it: from here on there is no
// display, so that closing the devices sends nothing (the connection is not
// closed either, which would talk to the server).  The graphics library
// then closes its devices and ends the run in order, naming the display.
[[noreturn]] void end_with_lost_display(Display* d) {
    const char* named = d != nullptr ? DisplayString(d) : nullptr;
    const std::string name = named != nullptr ? named : "";
    ScreenDeviceState& s = screen_device_state;
    if (s.display != nullptr && s.display == d) {
        g_x.lost = d;
        g_x.lost_gc = g_x.gc;
        s.display = nullptr;
        g_x.gc = nullptr;
        g_x.cursors.fill(None);
    }
    graphics::display_lost(name);
}

// The X library's handler of a connection that broke: it must not return
// (the library would end the process itself, with its own words and exit
// code 1), and it does not.
int on_lost_connection(Display* d) { end_with_lost_display(d); }

#if defined(DRAK_X11_IO_ERROR_EXIT)
// The same end bound to the connection itself, should the handler above
// have been replaced in the process by another one that returns.
void on_lost_connection_exit(Display* d, void* /*data*/) { end_with_lost_display(d); }
#endif

// A new connection D: errors of single requests are ignored, and a broken
// connection ends the run in order.
void watch_connection(Display* d) {
    XSetErrorHandler(&ignore_x_error);
    XSetIOErrorHandler(&on_lost_connection);
#if defined(DRAK_X11_IO_ERROR_EXIT)
    XSetIOErrorExitHandler(d, &on_lost_connection_exit, nullptr);
#else
    (void)d;
#endif
}

bool valid(int n) { return n >= 1 && n <= MAXWIN; }

Surface new_image(int w, int h, Rgb fill) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(w, 1), std::max(h, 1)));
    cairo_t* cr = cairo_create(s.get());
    Painter(cr).rectangle(0, 0, std::max(w, 1), std::max(h, 1), fill);
    cairo_destroy(cr);
    return s;
}

// Copies the image of slot N into its window.
void put_image(int n) {
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    Display* d = st().display;
    if (d == nullptr || w.window == 0 || !w.image) return;
    cairo_surface_flush(w.image.get());
    const int width = cairo_image_surface_get_width(w.image.get());
    const int height = cairo_image_surface_get_height(w.image.get());
    const int stride = cairo_image_surface_get_stride(w.image.get());
    auto* data = reinterpret_cast<char*>(cairo_image_surface_get_data(w.image.get()));
    const int scr = DefaultScreen(d);
    Visual* vis = DefaultVisual(d, scr);
    const int depth = DefaultDepth(d, scr);
    if (g_x.gc == nullptr) g_x.gc = XCreateGC(d, RootWindow(d, scr), 0, nullptr);
    if ((depth == 24 || depth == 32) && vis->red_mask == 0xff0000 && vis->green_mask == 0xff00 && vis->blue_mask == 0xff) {
        XImage* im = XCreateImage(d, vis, static_cast<unsigned>(depth), ZPixmap, 0, data, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 32, stride);
        if (im == nullptr) return;
        im->byte_order = LSBFirst;
        XPutImage(d, w.window, g_x.gc, im, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        im->data = nullptr;
        XDestroyImage(im);
    } else {
        // Other visuals: pixel by pixel through the colour map.
        XImage* im = XGetImage(d, w.window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                               ZPixmap);
        if (im == nullptr) return;
        Colormap cmap = DefaultColormap(d, scr);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb c = pixel_at(w.image.get(), x, y);
                XColor xc{};
                xc.red = static_cast<unsigned short>(((c >> 16) & 255) * 257);
                xc.green = static_cast<unsigned short>(((c >> 8) & 255) * 257);
                xc.blue = static_cast<unsigned short>((c & 255) * 257);
                XAllocColor(d, cmap, &xc);
                XPutPixel(im, x, y, xc.pixel);
            }
        }
        XPutImage(d, w.window, g_x.gc, im, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XDestroyImage(im);
    }
    w.dirty = false;
}

void fill_image(ScreenSlot& w) {
    if (!w.image) return;
    cairo_t* cr = cairo_create(w.image.get());
    Painter(cr).rectangle(0, 0, cairo_image_surface_get_width(w.image.get()),
                          cairo_image_surface_get_height(w.image.get()), colour_of(w.background));
    cairo_destroy(cr);
    w.dirty = true;
}

// Draws with F on a cairo context of the current window's image.
template <class F>
void on_current(F f) {
    const int n = st().current;
    if (!valid(n)) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (!w.image) return;
    cairo_t* cr = cairo_create(w.image.get());
    Painter p(cr);
    f(p, w);
    cairo_destroy(cr);
    w.dirty = true;
}

// True when window W, which keeps its drawing, shows nothing of it at the
// size WIDTH x HEIGHT and map state MAP: what is drawn into it is then drawn
// on a stand-in of the screen's size (see screen_client_size).
bool shows_nothing(const ScreenSlot& w, int width, int height, int map) {
    return w.keep && (map == IsUnmapped || width < 2 || height < 2);
}

// One try to connect to the display that DISPLAY names.  The X library
// writes a refusal of the server ("Authorization required ...", "Maximum
// number of clients reached") on standard error by itself; it is taken from
// there into REASON, which the caller says in its own words, once.
Display* open_display(std::string& reason) {
    reason.clear();
    const char* named = std::getenv("DISPLAY");
    if (named == nullptr || *named == '\0') {
        reason = "No X display is named: DISPLAY is not set";
        return nullptr;
    }
    const std::string name(named);
    std::fflush(stderr);
    int out[2] = {-1, -1};
    const int saved = dup(STDERR_FILENO);
    const bool caught = saved >= 0 && pipe2(out, O_CLOEXEC | O_NONBLOCK) == 0 && dup2(out[1], STDERR_FILENO) >= 0;
    Display* d = XOpenDisplay(nullptr);
    std::string said;
    if (caught) {
        std::fflush(stderr);
        (void)dup2(saved, STDERR_FILENO);
        close(out[1]);
        out[1] = -1;
        char buf[256];
        for (ssize_t n = 0; (n = read(out[0], buf, sizeof buf)) > 0 && said.size() < 4096;)
            said.append(buf, static_cast<std::size_t>(n));
    }
    for (const int fd : {out[0], out[1], saved})
        if (fd >= 0) close(fd);
    if (d != nullptr) return d;
    // The library's words on one line, without control bytes.
    std::string words;
    for (const char c : said) {
        const bool blank = static_cast<unsigned char>(c) < 32 || c == ' ' || c == 127;
        if (blank && (words.empty() || words.back() == ' ')) continue;
        words.push_back(blank ? ' ' : c);
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    if (words.size() > 200) words.resize(200);
    reason = words.empty() ? "X display \"" + name + "\": no X server accepted the connection"
                           : "X display \"" + name + "\" refused the connection: " + words;
    return nullptr;
}

// The record of window W, started for the window's present size when empty.
Drawing* record_of(ScreenSlot& w) {
    if (!w.keep) return nullptr;
    if (w.drawing.ops.empty()) {
        w.drawing.xmax = w.xmax;
        w.drawing.ymax = w.ymax;
    }
    return &w.drawing;
}

// A line of N pen positions X, Y (pixels with their fractions, y upwards)
// in colour C on window W: antialiased, with the segments along x or y of
// kGridLength pixels or more laid on the pixel grid as whole pixels are
// (see screen_polyline_at).
void line_at(Painter& p, ScreenSlot& w, std::span<const double> x, std::span<const double> y, Rgb c, int style,
             int width) {
    const std::size_t n = std::min(x.size(), y.size());
    if (n == 0 || style == 0) return;
    const double odd = std::max(width, 1) % 2 == 1 ? 0.5 : 0.0;
    std::vector<bool> gx(n, false), gy(n, false);
    bool grid = n >= 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = std::fabs(x[i + 1] - x[i]), dy = std::fabs(y[i + 1] - y[i]);
        if (dy < 1.0e-3 && dx >= kGridLength) {
            gy[i] = gy[i + 1] = true;
        } else if (dx < 1.0e-3 && dy >= kGridLength) {
            gx[i] = gx[i + 1] = true;
        } else {
            grid = false;
        }
    }
    std::vector<Pixel> q(n);
    for (std::size_t i = 0; i < n; ++i) {
        q[i].x = gx[i] ? std::trunc(x[i]) + odd : x[i] + odd - 0.5;
        q[i].y = gy[i] ? w.ymax - std::trunc(y[i]) + odd : w.ymax + 0.5 + odd - y[i];
    }
    p.stroke(q, c, style, width, grid);
    if (Drawing* d = record_of(w)) {
        DrawingOp op;
        op.x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
        op.y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
        op.colour = c;
        op.style = style;
        op.width = width;
        d->ops.push_back(std::move(op));
    }
}

// The centres (K + 0.5) of the whole pixels X, Y, as doubles.
std::vector<double> centres(std::span<const int> v, int count) {
    std::vector<double> out;
    for (int i = 0; i < std::min(count, static_cast<int>(v.size())); ++i)
        out.push_back(static_cast<double>(v[static_cast<std::size_t>(i)]) + 0.5);
    return out;
}

// The scale F and the offsets OX, OY that take a position V of RECORD to
// OX + F (V - 0.5) + 0.5 in a window of extent XMAX, YMAX (a position is a
// distance V - 0.5 from the window's edge: the distance scales, the half
// pixel of a pixel's centre stays).
struct Fit {
    double f = 1.0, ox = 0.0, oy = 0.0;
};

Fit fit_of(const Drawing& record, int xmax, int ymax) {
    Fit fit;
    const double X0 = std::max(record.xmax, 1), Y0 = std::max(record.ymax, 1);
    const double X = std::max(xmax, 1), Y = std::max(ymax, 1);
    fit.f = std::min(X, Y) / std::min(X0, Y0);
    // The extent of what was drawn, as distances from the window's edges.
    double lo[2] = {1.0e300, 1.0e300}, hi[2] = {-1.0e300, -1.0e300};
    for (const DrawingOp& op : record.ops) {
        const double w = op.kind == DrawingOp::Kind::pixels ? static_cast<double>(op.row.size()) : 0.0;
        for (const double v : op.x) {
            lo[0] = std::min(lo[0], v - 0.5);
            hi[0] = std::max(hi[0], v - 0.5 + w);
        }
        for (const double v : op.y) {
            lo[1] = std::min(lo[1], v - 0.5);
            hi[1] = std::max(hi[1], v - 0.5);
        }
    }
    if (!(lo[0] <= hi[0]) || !(lo[1] <= hi[1])) return fit;
    const double old_extent[2] = {X0, Y0}, new_extent[2] = {X, Y};
    for (int a = 0; a < 2; ++a)
        if (hi[a] - lo[a] > 0.0) fit.f = std::min(fit.f, new_extent[a] / (hi[a] - lo[a]));
    double offset[2] = {0.0, 0.0};
    for (int a = 0; a < 2; ++a) {
        const double centre = 0.5 * (lo[a] + hi[a]);
        double o = std::floor(centre / old_extent[a] * new_extent[a] - fit.f * centre + 0.5);
        // Held inside the window.
        o = std::min(o, new_extent[a] - fit.f * hi[a]);
        o = std::max(o, -fit.f * lo[a]);
        offset[a] = o;
    }
    fit.ox = offset[0];
    fit.oy = offset[1];
    return fit;
}

// Where a recorded drawing is drawn again: a position (X, Y) of the record
// goes to at(X, Y) of the window; character cells and pixel blocks scale by
// F, and texts turn by TURN tenths of a degree (counter-clockwise).  A page
// goes through its own coordinates: the old layout's page back to the
// page's across and up (in short sides), and on to where the new layout
// puts them; any other drawing is fitted (fit_of).
struct Remap {
    bool page = false;
    Fit fit;
    PagePlace from, to;
    double s0 = 1.0, s1 = 1.0;   // pixels per unit of the old and the new surface
    double f = 1.0;
    int turn = 0;

    [[nodiscard]] Pixel at(double x, double y) const {
        if (!page) return {fit.ox + fit.f * (x - 0.5) + 0.5, fit.oy + fit.f * (y - 0.5) + 0.5};
        // A position V is V - 0.5 pixels, that is (V - 0.5) / S units, from
        // the window's edge.
        const double ux = (x - 0.5) / s0, uy = (y - 0.5) / s0;
        double a = 0.0, b = 0.0;
        if (from.rotated) {
            a = (uy - from.y0) / from.across;
            b = (from.x0 + from.along - ux) / from.across;
        } else {
            a = (ux - from.x0) / from.across;
            b = (uy - from.y0) / from.across;
        }
        double vx = 0.0, vy = 0.0;
        if (to.rotated) {
            vx = to.x0 + to.along - to.across * b;
            vy = to.y0 + to.across * a;
        } else {
            vx = to.x0 + to.across * a;
            vy = to.y0 + to.across * b;
        }
        return {vx * s1 + 0.5, vy * s1 + 0.5};
    }
};

// The unit of a surface of extent XMAX, YMAX: its smaller extent in pixels,
// as the drivers take it.
double unit_of(int xmax, int ymax) { return std::max(std::min(xmax, ymax), 1); }

Remap remap_of(const Drawing& record, int xmax, int ymax) {
    Remap m;
    if (!record.page) {
        m.fit = fit_of(record, xmax, ymax);
        m.f = m.fit.f;
        return m;
    }
    m.page = true;
    m.s0 = unit_of(record.xmax, record.ymax);
    m.s1 = unit_of(xmax, ymax);
    m.from = place_page(static_cast<float>(record.xmax / m.s0), static_cast<float>(record.ymax / m.s0),
                        record.rotate_wide);
    m.to = place_page(static_cast<float>(xmax / m.s1), static_cast<float>(ymax / m.s1), record.rotate_wide);
    if (!(m.from.across > 0.0f) || !(m.to.across > 0.0f)) {
        m.page = false;
        m.fit = fit_of(record, xmax, ymax);
        m.f = m.fit.f;
        return m;
    }
    m.f = (m.to.across * m.s1) / (m.from.across * m.s0);
    m.turn = 900 * ((m.to.rotated ? 1 : 0) - (m.from.rotated ? 1 : 0));
    return m;
}

std::vector<Pixel> pixels_of(std::span<const int> x, std::span<const int> y, int count, int ymax) {
    std::vector<Pixel> p;
    const int n = std::min({count, static_cast<int>(x.size()), static_cast<int>(y.size())});
    for (int i = 0; i < n; ++i)
        p.push_back({static_cast<double>(x[static_cast<std::size_t>(i)]),
                     static_cast<double>(ymax - y[static_cast<std::size_t>(i)])});
    return p;
}

Cursor cursor_shape(int number) {
    static constexpr std::array<unsigned, 17> shapes = {
        XC_left_ptr, XC_crosshair,  XC_crosshair, XC_sb_up_arrow,  XC_crosshair,  XC_watch,
        XC_X_cursor, XC_sizing,     XC_xterm,     XC_crosshair,    XC_question_arrow, XC_watch,
        XC_sizing,   XC_sizing,     XC_fleur,     XC_sb_v_double_arrow, XC_sb_h_double_arrow};
    if (number < 0 || number > 16 || st().display == nullptr) return None;
    auto& c = g_x.cursors[static_cast<std::size_t>(number)];
    if (c == None) c = XCreateFontCursor(st().display, shapes[static_cast<std::size_t>(number)]);
    return c;
}

}  // namespace

Rgb colour_of(int index) {
    if (index < 0) return st().fixed[static_cast<std::size_t>(std::min(-index, 3) - 1)];
    if (index > 255) return st().dark ? rgb(0, 0, 0) : rgb(255, 255, 255);
    return st().table[static_cast<std::size_t>(index)];
}

int window_number(std::uint32_t w) {
    if (w == 0) return 0;
    for (int n = 1; n <= MAXWIN; ++n)
        if (st().slot[static_cast<std::size_t>(n)].window == w) return n;
    return 0;
}

void screen_set_handles(std::uint32_t main_window, std::uint32_t /*instance*/) {
    st().main_window = main_window;
    st().current = 0;
}

bool screen_connect() {
    ScreenDeviceState& s = st();
    if (s.display != nullptr) return true;
    // The caller's one line says that there is no display; the library's
    // own words are not written.
    std::string reason;
    s.display = open_display(reason);
    if (s.display == nullptr) return false;
    watch_connection(s.display);
    return true;
}

bool screen_connect_patiently(std::string& reason) {
    ScreenDeviceState& s = st();
    reason.clear();
    if (s.display != nullptr) return true;
    auto wait = std::chrono::milliseconds(kConnectFirstWaitMs);
    for (int k = 1;; ++k) {
        s.display = open_display(reason);
        if (s.display != nullptr) {
            reason.clear();
            watch_connection(s.display);
            return true;
        }
        const char* named = std::getenv("DISPLAY");
        if (k >= kConnectTries || named == nullptr || *named == '\0') return false;
        std::this_thread::sleep_for(wait);
        wait *= 2;
    }
}

int screen_open_display(int palette_request, int background_option, std::array<int, 5>& block) {
    ScreenDeviceState& s = st();
    if (!screen_connect()) return -1;
    Display* d = s.display;
    const int scr = DefaultScreen(d);
    s.bits = std::min(DefaultDepth(d, scr), 8);
    s.colours = 1 << s.bits;
    s.planes = 1;
    s.dark = s.colours > 2 ? !(background_option == 1 || background_option == 2)
                           : !(background_option == 0 || background_option == 3);
    s.palette = !(palette_request < 0 || s.colours == 2);
    s.table.fill(rgb(0, 0, 0));
    s.table[0] = s.dark ? rgb(0, 0, 0) : rgb(255, 255, 255);
    s.table[1] = s.dark ? rgb(255, 255, 255) : rgb(0, 0, 0);
    s.fixed = {rgb(0, 0, 0), rgb(255, 255, 255), rgb(192, 192, 192)};
    for (auto& w : s.slot) w = ScreenSlot{};
    s.current = 0;
    s.input = InputRecord{};
    s.close_notify = 0;
    s.pasted.clear();
    s.last_window = 0;
    block = {DisplayWidth(d, scr), DisplayHeight(d, scr), DisplayWidthMM(d, scr), s.colours - 1, 235};
    return 0;
}

void screen_close_display() {
    ScreenDeviceState& s = st();
    if (s.display == nullptr) return;
    for (int n = MAXWIN; n >= 1; --n) {
        ScreenSlot& w = s.slot[static_cast<std::size_t>(n)];
        if (w.window != 0 && w.type != 4) XDestroyWindow(s.display, w.window);
        w = ScreenSlot{};
    }
    if (g_x.gc != nullptr) XFreeGC(s.display, g_x.gc);
    g_x.gc = nullptr;
    XCloseDisplay(s.display);
    s.display = nullptr;
}

void screen_create_window(int n, int type, std::uint32_t parent, const WindowBlock& b, std::string_view title) {
    ScreenDeviceState& s = st();
    Display* d = s.display;
    if (d == nullptr || !valid(n)) return;
    ScreenSlot& w = s.slot[static_cast<std::size_t>(n)];
    const int scr = DefaultScreen(d);
    const int width = std::clamp(b.width, 1, 32000), height = std::clamp(b.height, 1, 32000);
    const int bg = std::clamp(b.background, -3, 256);
    Window win = 0;
    if (type == 4) {
        win = parent;
    } else {
        Window p = RootWindow(d, scr);
        if (type == 2 && valid(static_cast<int>(parent))) p = s.slot[parent].window;
        if (type == 3 && parent != 0) p = parent;
        const Rgb c = colour_of(bg);
        XColor xc{};
        xc.red = static_cast<unsigned short>(((c >> 16) & 255) * 257);
        xc.green = static_cast<unsigned short>(((c >> 8) & 255) * 257);
        xc.blue = static_cast<unsigned short>((c & 255) * 257);
        XAllocColor(d, DefaultColormap(d, scr), &xc);
        win = XCreateSimpleWindow(d, p, b.x, b.y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  b.frame != 0 ? 1u : 0u, BlackPixel(d, scr), xc.pixel);
        const std::string t(title);
        XStoreName(d, win, t.c_str());
        Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(d, win, &del, 1);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = b.x;
        hints.y = b.y;
        hints.width = width;
        hints.height = height;
        XSetWMNormalHints(d, win, &hints);
    }
    XSelectInput(d, win, ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                             StructureNotifyMask);
    w = ScreenSlot{};
    w.window = static_cast<std::uint32_t>(win);
    w.type = type;
    w.background = bg;
    w.offscreen = b.offscreen >= 0;
    int iw = width, ih = height;
    if (type == 4) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, win, &a) != 0) {
            iw = a.width;
            ih = a.height;
        }
    }
    w.image = new_image(iw, ih, colour_of(bg));
    w.width = iw;
    w.height = ih;
    w.seen_width = iw;
    w.seen_height = ih;
    w.xmax = iw - 1;
    w.ymax = ih - 1;
    if (type != 4 && b.hidden == 0) XMapRaised(d, win);
    XSync(d, False);
    w.event = 0;
}

void screen_select_window(int n) {
    if (!valid(n) || st().display == nullptr) return;
    st().current = n;
    const ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (w.window != 0) XRaiseWindow(st().display, w.window);
}

void screen_window_control(int op, int n, int v1, int v2) {
    Display* d = st().display;
    if (d == nullptr || !valid(n)) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (w.window == 0) return;
    switch (op) {
        case 1:
            if (v1 != 0) {
                if (w.type != 4) XDestroyWindow(d, w.window);
                w = ScreenSlot{};
                if (st().current == n) st().current = 0;
            }
            XSync(d, False);
            return;
        case 4:
            if (v1 != 0) {
                XMapRaised(d, w.window);
            } else if (v2 == 1) {
                XIconifyWindow(d, w.window, DefaultScreen(d));
            } else {
                XUnmapWindow(d, w.window);
            }
            break;
        case 7: XMoveWindow(d, w.window, v1, v2); break;
        case 8:
            // The size asked for is known: its report brings nothing new.
            w.seen_width = std::max(v1, 1);
            w.seen_height = std::max(v2, 1);
            XResizeWindow(d, w.window, static_cast<unsigned>(w.seen_width), static_cast<unsigned>(w.seen_height));
            break;
        default: return;
    }
    XSync(d, False);
    w.event = w.event >= 10 ? 10 : 0;
}

void screen_client_size(int mode, std::uint32_t n, bool store, int& xmax, int& ymax) {
    Display* d = st().display;
    xmax = 0;
    ymax = 0;
    if (d == nullptr) return;
    const int k = mode == 3 ? window_number(n) : static_cast<int>(n);
    const std::uint32_t win = mode == 3 ? n : (valid(k) ? st().slot[static_cast<std::size_t>(k)].window : 0);
    if (win == 0) return;
    XWindowAttributes a{};
    XSync(d, False);
    if (XGetWindowAttributes(d, win, &a) == 0) return;
    xmax = a.width - 1;
    ymax = a.height - 1;
    if (!valid(k)) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(k)];
    const bool stand_in = shows_nothing(w, a.width, a.height, a.map_state);
    if (stand_in) {
        const int scr = DefaultScreen(d);
        xmax = DisplayWidth(d, scr) - 1;
        ymax = DisplayHeight(d, scr) - 1;
    }
    if (store) {
        w.stand_in = stand_in;
        w.xmax = xmax;
        w.ymax = ymax;
        // Draw into an image of the window's present size.
        if (w.image && (w.width != a.width || w.height != a.height)) {
            Surface img = new_image(a.width, a.height, colour_of(w.background));
            cairo_t* cr = cairo_create(img.get());
            cairo_set_source_surface(cr, w.image.get(), 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            w.image = std::move(img);
            w.width = a.width;
            w.height = a.height;
        }
    }
}

std::uint32_t screen_window_handle(int n) { return valid(n) ? st().slot[static_cast<std::size_t>(n)].window : 0; }

void screen_default_font() {
    st().font_face = 0;
    st().font_cell = 15.0;
}

void screen_delete_font() { st().font_face = -1; }

void screen_clear_window(int n) {
    if (!valid(n)) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    w.drawing = Drawing{};
    fill_image(w);
    put_image(n);
    if (w.event == 2) w.event = 0;
    if (w.event == 12) w.event = 10;
}

void screen_polyline(std::span<const int> x, std::span<const int> y, int count, int colour, int style, int width) {
    on_current([&](Painter& p, ScreenSlot& w) {
        p.polyline(pixels_of(x, y, count, w.ymax), colour_of(colour), style, width);
        if (Drawing* d = record_of(w); d != nullptr && style != 0) {
            DrawingOp op;
            op.x = centres(x, count);
            op.y = centres(y, count);
            op.colour = colour_of(colour);
            op.style = style;
            op.width = width;
            d->ops.push_back(std::move(op));
        }
    });
}

void screen_polyline_at(std::span<const float> x, std::span<const float> y, int count, int colour, int style,
                        int width) {
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(std::min(x.size(), y.size()))));
    const std::vector<double> xd(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<double> yd(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    on_current([&](Painter& p, ScreenSlot& w) { line_at(p, w, xd, yd, colour_of(colour), style, width); });
}

void screen_fill_area(std::span<const int> x, std::span<const int> y, int count, int colour, int mode) {
    on_current([&](Painter& p, ScreenSlot& w) {
        const Rgb inside = colour_of(colour), outline = colour_of(mode == 1 ? colour : 0);
        p.polygon(pixels_of(x, y, count, w.ymax), inside, outline);
        if (Drawing* d = record_of(w)) {
            DrawingOp op;
            op.kind = DrawingOp::Kind::fill;
            op.x = centres(x, count);
            op.y = centres(y, count);
            op.colour = inside;
            op.outline = outline;
            d->ops.push_back(std::move(op));
        }
    });
}

void screen_pixel_row(int x, int y, std::span<const int> colours, int count) {
    const int n = st().current;
    if (!valid(n)) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (!w.image) return;
    std::vector<Rgb> c;
    for (int i = 0; i < std::min(count, static_cast<int>(colours.size())); ++i)
        c.push_back(colour_of(colours[static_cast<std::size_t>(i)] & 255));
    pixel_row(w.image.get(), x, w.ymax - y, c);
    w.dirty = true;
    if (Drawing* d = record_of(w)) {
        DrawingOp op;
        op.kind = DrawingOp::Kind::pixels;
        op.x = {static_cast<double>(x)};
        op.y = {static_cast<double>(y)};
        op.row = std::move(c);
        d->ops.push_back(std::move(op));
    }
}

void screen_set_colours(int first, std::span<const int> rgbs, int count) {
    for (int i = 0; i < count && 3 * i + 2 < static_cast<int>(rgbs.size()); ++i) {
        const int k = first + i;
        if (k < 0 || k > 255) continue;
        const auto j = static_cast<std::size_t>(3 * i);
        st().table[static_cast<std::size_t>(k)] = rgb(rgbs[j], rgbs[j + 1], rgbs[j + 2]);
    }
}

int screen_text(std::string_view text, const TextBlock& tb, int angle, bool draw) {
    double width = 0.0;
    st().font_face = tb.face;
    st().font_cell = 2.0 * tb.height;
    if (draw) st().text_colour = tb.colour;
    const int n = st().current;
    if (!valid(n) || !st().slot[static_cast<std::size_t>(n)].image) {
        // Measured without a window: on a scratch image.
        Surface img(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
        cairo_t* cr = cairo_create(img.get());
        width = Painter(cr).text(text, {}, tb.face, 2.0 * tb.height, tb.skew != 0, angle, tb.align, 0, false,
                                 tb.cell_width, tb.smooth);
        cairo_destroy(cr);
        return static_cast<int>(width);
    }
    on_current([&](Painter& p, ScreenSlot& w) {
        width = p.text(text, {static_cast<double>(tb.x), static_cast<double>(w.ymax - tb.y)}, tb.face, 2.0 * tb.height,
                       tb.skew != 0, angle, tb.align, colour_of(tb.colour), draw, tb.cell_width, tb.smooth);
        if (Drawing* d = draw ? record_of(w) : nullptr) {
            DrawingOp op;
            op.kind = DrawingOp::Kind::text;
            op.x = {static_cast<double>(tb.x)};
            op.y = {static_cast<double>(tb.y)};
            op.colour = colour_of(tb.colour);
            op.text = std::string(text);
            op.face = tb.face;
            op.cell = 2.0 * tb.height;
            op.skew = tb.skew != 0;
            op.angle = angle;
            op.align = tb.align;
            op.cell_width = tb.cell_width;
            op.smooth = tb.smooth;
            d->ops.push_back(std::move(op));
        }
    });
    return static_cast<int>(width);
}

void screen_set_cursor(int n, int cursor) {
    Display* d = st().display;
    if (d == nullptr || !valid(n)) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (w.window == 0) return;
    if (cursor >= 0 && cursor <= 16) {
        if (cursor != w.cursor) {
            w.cursor = cursor;
            XDefineCursor(d, w.window, cursor_shape(cursor));
        }
    } else if (cursor == -1) {
        if (w.cursor != 0) {
            XDefineCursor(d, w.window, cursor_shape(0));
            w.cursor = 0;
        } else {
            w.cursor = -1;
        }
    }
    XFlush(d);
}

void screen_beep() {
    if (st().display != nullptr) XBell(st().display, 0);
}

void screen_window_escape(int code, std::span<const int> data, int& error) {
    if (code == 911) {
        st().close_notify = data.empty() ? 0 : data[0];
        return;
    }
    if (code != 912) {
        error = 411;
        return;
    }
    if (data.size() < 2 || !valid(data[0])) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(data[0])];
    if (!w.image) return;
    // Scroll the content by DY pixels (positive downwards on the screen);
    // the strip that comes into view takes the background colour.
    const int dy = data[1];
    // The record no longer says what the window shows.
    w.drawing = Drawing{};
    Surface img = new_image(w.width, w.height, colour_of(w.background));
    cairo_t* cr = cairo_create(img.get());
    cairo_set_source_surface(cr, w.image.get(), 0, dy);
    cairo_paint(cr);
    cairo_destroy(cr);
    w.image = std::move(img);
    w.dirty = true;
    w.event = w.event >= 10 ? 10 : 0;
    put_image(data[0]);
}

void screen_flush() {
    Display* d = st().display;
    if (d == nullptr) return;
    for (int n = 1; n <= MAXWIN; ++n)
        if (st().slot[static_cast<std::size_t>(n)].dirty) put_image(n);
    XFlush(d);
}

void screen_keep_drawing(int n) {
    if (!valid(n)) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    w.keep = true;
    w.drawing = Drawing{};
}

Drawing screen_take_drawing(int n) {
    if (!valid(n)) return {};
    return std::exchange(st().slot[static_cast<std::size_t>(n)].drawing, Drawing{});
}

void screen_mark_page(int n, bool rotate_wide) {
    if (!valid(n)) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (!w.image) return;
    w.keep = true;
    // The page is laid out on the extent the drivers measured last, which is
    // the record's from its first drawing on.
    w.drawing.xmax = w.xmax;
    w.drawing.ymax = w.ymax;
    w.drawing.page = true;
    w.drawing.rotate_wide = rotate_wide;
}

void screen_redraw(int n, const Drawing& record) {
    if (!valid(n) || record.empty() || record.xmax < 1 || record.ymax < 1) return;
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (!w.image) return;
    // Drawn again as it would be drawn at the window's present size (see
    // Remap).
    const Remap m = remap_of(record, w.xmax, w.ymax);
    if (record.page && !m.page && w.keep) {
        // No page can be laid out at this size: the page stays as it is,
        // for the window's next size.
        w.drawing = record;
        return;
    }
    const double f = m.f;
    cairo_t* cr = cairo_create(w.image.get());
    Painter p(cr);
    for (const DrawingOp& op : record.ops) {
        std::vector<double> x, y;
        for (std::size_t i = 0; i < std::min(op.x.size(), op.y.size()); ++i) {
            const Pixel q = m.at(op.x[i], op.y[i]);
            x.push_back(q.x);
            y.push_back(q.y);
        }
        switch (op.kind) {
            case DrawingOp::Kind::line: line_at(p, w, x, y, op.colour, op.style, op.width); break;
            case DrawingOp::Kind::fill: {
                std::vector<Pixel> q;
                for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) q.push_back({x[i], w.ymax + 1.0 - y[i]});
                p.polygon(q, op.colour, op.outline);
                if (Drawing* d = record_of(w)) {
                    DrawingOp again = op;
                    again.x = x;
                    again.y = y;
                    d->ops.push_back(std::move(again));
                }
                break;
            }
            case DrawingOp::Kind::pixels: {
                // Each pixel of the row becomes a block of the scaled size
                // where its corners go (a quarter turn keeps a block a block).
                const double x0 = op.x.empty() ? 0.0 : op.x[0], y0 = op.y.empty() ? 0.0 : op.y[0];
                for (std::size_t i = 0; i < op.row.size(); ++i) {
                    const double xi = x0 + static_cast<double>(i);
                    const Pixel c0 = m.at(xi, y0), c1 = m.at(xi + 1.0, y0 + 1.0);
                    const int a = static_cast<int>(std::floor(std::min(c0.x, c1.x)));
                    const int b = static_cast<int>(std::floor(std::max(c0.x, c1.x)));
                    const int top = static_cast<int>(std::floor(w.ymax + 1.0 - std::max(c0.y, c1.y)));
                    const int bottom = static_cast<int>(std::floor(w.ymax + 1.0 - std::min(c0.y, c1.y)));
                    p.rectangle(a, top, std::max(b - a, 1), std::max(bottom - top, 1), op.row[i]);
                }
                break;
            }
            case DrawingOp::Kind::text: {
                const double tx = x.empty() ? 0.0 : x[0], ty = y.empty() ? 0.0 : y[0];
                const int angle = op.angle + m.turn;
                (void)p.text(op.text, {tx, w.ymax - ty}, op.face, f * op.cell, op.skew, angle, op.align, op.colour, true,
                             f * op.cell_width, op.smooth);
                if (Drawing* d = record_of(w)) {
                    DrawingOp again = op;
                    again.x = {tx};
                    again.y = {ty};
                    again.angle = angle;
                    again.cell = f * op.cell;
                    again.cell_width = f * op.cell_width;
                    d->ops.push_back(std::move(again));
                }
                break;
            }
        }
    }
    cairo_destroy(cr);
    // A page drawn again is the page of the window's present size.
    if (w.keep && record.page) {
        w.drawing.xmax = w.xmax;
        w.drawing.ymax = w.ymax;
        w.drawing.page = true;
        w.drawing.rotate_wide = record.rotate_wide;
    }
    w.dirty = true;
    put_image(n);
}

// Used by the input side: the event handler repaints and resizes images.
void repaint_window(int n) { put_image(n); }
// Window N's size WIDTH x HEIGHT as the server reports it: when it is not
// the size the layer knows (the last one reported, or the one asked for),
// the window is marked resized (true).  A size read meanwhile does not
// count: the program may have laid its window out for an earlier size, and
// this report is what tells it of the new one.
bool learn_window_size(int n, int width, int height) {
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (width == w.seen_width && height == w.seen_height) return false;
    w.seen_width = width;
    w.seen_height = height;
    w.event = w.event >= 10 ? 11 : 1;
    return true;
}
void resize_window_image(int n, int width, int height, bool keep_smaller) {
    ScreenSlot& w = st().slot[static_cast<std::size_t>(n)];
    if (!w.image) return;
    if (keep_smaller && width <= w.width && height <= w.height) return;
    Surface img = new_image(width, height, colour_of(w.background));
    cairo_t* cr = cairo_create(img.get());
    cairo_set_source_surface(cr, w.image.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    w.image = std::move(img);
    w.width = width;
    w.height = height;
    w.dirty = true;
}
void refill_window(int n) { fill_image(st().slot[static_cast<std::size_t>(n)]); }

// The display connection lives as long as the process.
const bool screen_device_state_kept = plat::keep_for_process(screen_device_state);

}  // namespace devices
