// The screen window layer: graphics windows 1-30 on an X display, each with
// an off-screen cairo image of its size into which everything is drawn and
// from which the window is repainted; the colour table; the device fonts;
// and the input side (the input loop that waits for one event of the listed
// windows, the pump that samples the mouse, and the event handler that plays
// the part of the windows' window procedure).  Coordinates given to the
// drawing operations are pixels with the origin at the bottom left of the
// current window's client area and y upwards; the layer turns y downwards.
//
//     std::array<int, 5> block{};
//     if (screen_open_display(0, 0, block) != 0) ...   // no display
//     WindowBlock wb; wb.width = 300; wb.height = 200;
//     screen_create_window(1, 1, 0, wb, "DRAK-F 01");
//     screen_select_window(1);
//     const int x[2] = {0, 299}, y[2] = {0, 199};
//     screen_polyline(x, y, 2, 1, 1, 1);
//     screen_flush();                                   // repaint the windows
//
// Window types: 1 top-level, 2 child of graphics window PARENT, 3 child of
// the X window PARENT, 4 the X window PARENT adopted (never destroyed).
// Window event states: 0 nothing, 1 resized, 2 repainted without an
// off-screen image, 10 closed, 11 and 12 closed and resized or repainted.
// Colour indices -1, -2 and -3 are black, white and light grey.
//
// A window handle is the X window's identifier, a 32-bit value (X resource
// identifiers use 29 bits), so it travels in an integer option unchanged.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/devices/paint.hpp"

struct _XDisplay;

namespace devices {

inline constexpr int MAXWIN = 30;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

/// One drawing operation of a window, as it was given to the layer: points
/// and positions in the window's pixels with y upwards (a whole pixel K of a
/// line or a fill is kept as its centre, K + 0.5).
struct DrawingOp {
    enum class Kind { line, fill, pixels, text };
    Kind kind = Kind::line;
    std::vector<double> x, y;   // line and fill points; the start of a pixel row or a text
    Rgb colour = 0;             // line, text; a fill's inside
    Rgb outline = 0;            // a fill's outline
    int style = 1, width = 1;   // line style and width (pixels)
    std::vector<Rgb> row;       // the pixels of a row
    std::string text;           // text (Latin-1)
    int face = 0, angle = 0, align = 0;
    double cell = 0.0, cell_width = 0.0;
    bool skew = false, smooth = false;
};

/// What a window that keeps its drawing (screen_keep_drawing) has had drawn
/// into it since its last clear, and the client extent of the window it was
/// drawn in (its last pixel in x and y; the smaller one is the drivers'
/// scale of the unit square).  A drawing that is a page (screen_mark_page)
/// is the A4 page that place_page puts on the window's surface, asked for
/// rotated on a wide surface or not.
struct Drawing {
    int xmax = 0, ymax = 0;
    bool page = false;
    bool rotate_wide = false;
    std::vector<DrawingOp> ops;
    [[nodiscard]] bool empty() const { return ops.empty(); }
};

struct ScreenSlot {
    std::uint32_t window = 0;   // X window, 0 = none
    int type = 0;               // window type 1-4
    int background = 0;         // background colour index (-3 to 256)
    Surface image;              // off-screen image of the window
    bool offscreen = false;     // the window was asked for an off-screen image
    int width = 0, height = 0;  // size of the image
    int xmax = 0, ymax = 0;     // recorded client extent (width - 1, height - 1; see screen_client_size)
    // The window's size as the layer last learned it: made, asked for, or
    // reported by the server (a size read meanwhile does not count).
    int seen_width = 0, seen_height = 0;
    int cursor = -1;            // cursor number, -1 = chosen by the input loop
    int event = 0;              // window event state
    bool dirty = false;         // drawn since the last repaint
    bool keep = false;          // the window keeps its drawing
    bool stand_in = false;      // ... and was measured with the stand-in extent (screen_client_size)
    Drawing drawing;            // what was drawn since the last clear (when kept)
};

/// The input record written by the event handler.
struct InputRecord {
    int kind = 0;        // 3 press, 4 release, 5 motion, 7 character, 9 function key, 10 other key, 98 closing, 99 destroyed
    int code = 0;        // button, character, function key, key code or window number
    int window = 0;      // window number where it happened (0 none)
    int x = 0, y = 0;    // mouse position, client pixels, y downwards
    int left = 0, right = 0;
};

struct ScreenDeviceState {
    _XDisplay* display = nullptr;
    std::uint32_t main_window = 0;
    int bits = 8;              // bits per pixel used (at most 8)
    int colours = 256;         // 2 ^ bits
    int planes = 1;
    bool dark = false;         // colour 0 black and 1 white
    bool palette = false;
    std::array<Rgb, 256> table{};
    std::array<Rgb, 3> fixed{};   // black, white, light grey
    std::array<ScreenSlot, MAXWIN + 1> slot{};
    int current = 0;              // current output window
    InputRecord input;
    int close_notify = 0;         // report closes and window events as input
    std::vector<int> pasted;      // characters of a paste still to deliver
    int last_window = 0;          // window of the last mouse event
    // The current font's values and the text colour last set.
    int font_face = -1;
    double font_cell = 0.0;
    int text_colour = -1;
};
inline ScreenDeviceState screen_device_state;

/// Window block of screen_create_window.
struct WindowBlock {
    int hidden = 0, background = 0, x = 0, y = 0, width = 0, height = 0, offscreen = 0, frame = 0;
};

/// Text block of screen_text.
struct TextBlock {
    int x = 0, y = 0, colour = 1, face = 0;
    double height = 0.0;
    int skew = 0, align = 0;
    double cell_width = 0.0;   // pixels per character cell; 0: the font's own
    bool smooth = false;       // antialiased: the application's characters placed as a string
};

void screen_set_handles(std::uint32_t main_window, std::uint32_t instance);
/// How many times screen_connect_patiently tries to connect, and the wait
/// before the second try (doubled before each further one).
inline constexpr int kConnectTries = 5;
inline constexpr int kConnectFirstWaitMs = 50;
/// Connects the layer to the X display that DISPLAY names, unless it is
/// connected already; true when there is a connection.  The connection is
/// kept: the next screen_open_display takes it over, so that a start which
/// first asks whether there is a display and then opens the device talks to
/// the server over one connection, and it goes with screen_close_display.
/// A server that refuses the connection is not reported by the X library on
/// standard error: the caller says in its own words that there is no display.
[[nodiscard]] bool screen_connect();
/// screen_connect, tried again up to kConnectTries times a moment apart when
/// it fails (a server that is busy, or that resets itself after its last
/// client left, turns a client away for a moment); not tried again when no
/// display is named.  REASON says why the last try failed: the X library's
/// own words (the server's refusal) when it gave any.
[[nodiscard]] bool screen_connect_patiently(std::string& reason);
/// Opens the display (connecting first when screen_connect has not): BLOCK =
/// horizontal and vertical resolution, horizontal size in mm, number of
/// colours - 1, 235.  Returns 0, or -1 when there is no display or the X
/// server refuses the connection.
[[nodiscard]] int screen_open_display(int palette_request, int background_option, std::array<int, 5>& block);
/// Destroys every window and closes the display.
void screen_close_display();
void screen_create_window(int n, int type, std::uint32_t parent, const WindowBlock& b, std::string_view title);
void screen_select_window(int n);
void screen_window_control(int op, int n, int v1, int v2);
/// Client extent of window N (MODE 3: N is an X window); with STORE recorded.
/// A window that keeps its drawing but shows nothing of it (unmapped, or of
/// one pixel's width or height) has the extent of the screen as a stand-in,
/// so that what is drawn into it meanwhile is drawn and kept at a size from
/// which it can be laid out again at any size it gets later; when such a
/// window is mapped again, it is marked resized (event state 1).  The server's
/// report of a new size still marks the window resized when the size was
/// read here first: the program may have laid its window out for an earlier
/// size.
void screen_client_size(int mode, std::uint32_t n, bool store, int& xmax, int& ymax);
[[nodiscard]] std::uint32_t screen_window_handle(int n);
void screen_default_font();
void screen_delete_font();
void screen_clear_window(int n);
void screen_polyline(std::span<const int> x, std::span<const int> y, int count, int colour, int style, int width);
/// A polyline at pixel positions with their fractions (the whole pixel of a
/// position is its truncation), antialiased so that small stroke characters
/// stay legible: a segment along x or y of at least kGridLength pixels lies
/// on the pixel grid as screen_polyline draws it (frames, axes, long
/// strokes), shorter ones keep their fractions.
void screen_polyline_at(std::span<const float> x, std::span<const float> y, int count, int colour, int style,
                        int width);
inline constexpr double kGridLength = 6.0;
void screen_fill_area(std::span<const int> x, std::span<const int> y, int count, int colour, int mode);
void screen_pixel_row(int x, int y, std::span<const int> colours, int count);
void screen_set_colours(int first, std::span<const int> rgb, int count);
/// Draws (DRAW) or measures TEXT; returns its width in pixels.
[[nodiscard]] int screen_text(std::string_view text, const TextBlock& tb, int angle, bool draw);
void screen_set_cursor(int n, int cursor);
void screen_beep();
/// Escapes 911 (close notification) and 912 (scroll window d1 by d2 pixels
/// in y); any other code sets ERROR to 411.
void screen_window_escape(int code, std::span<const int> data, int& error);
/// Repaints every window drawn since its last repaint from its image.
void screen_flush();
/// Window N keeps a record of what is drawn into it from its last clear on,
/// so that it can be drawn again at another size.
void screen_keep_drawing(int n);
/// The record of window N, taken out of it (empty when it keeps none or
/// nothing was drawn since its last clear).
[[nodiscard]] Drawing screen_take_drawing(int n);
/// Window N keeps what is drawn into it from now on as a page laid out by
/// place_page on its whole client area (ROTATE_WIDE as asked there).
void screen_mark_page(int n, bool rotate_wide);
/// Draws RECORD into window N again at the window's present client size, and
/// repaints the window; what it draws is the window's record from then on
/// (RECORD itself stays the record where the present size cannot hold it).
/// A page is laid out for the new size as place_page lays it out there: the
/// same margins, upright or rotated as the new surface takes it.  Any other
/// drawing keeps its proportions: one scale for x and y, made smaller where
/// it would not fit, and it stays where it was relative to the window.
void screen_redraw(int n, const Drawing& record);
/// The colour of a colour index (-3 to 255).
[[nodiscard]] Rgb colour_of(int index);
/// Window number of X window W (0 when none).
[[nodiscard]] int window_number(std::uint32_t w);

// Input side.
/// Waits for one event of the listed windows: MODE 0 or less reports a
/// release (a press with FLAGS(5)), 7 and 8 draw a rubber-band line or
/// rectangle; FLAGS(1) anchors the band at START (device units), FLAGS(3)
/// reports motion.  Returns the position in LIST of the event's window (the
/// window number for kinds 11-13); X, Y the point (y downwards), AX, AY the
/// anchor; RESULT = code, kind, modifier keys, press marker or key code.
[[nodiscard]] int screen_input_loop(int mode, std::span<const int, 5> flags, std::span<const float, 2> start,
                                    std::span<const int> list, int& x, int& y, int& ax, int& ay,
                                    std::array<int, 4>& result);
/// The number of waits for input begun so far: the input loop counts one
/// per call, when it has handled every event there was and is about to
/// block, with every window's drawing delivered to the server and processed
/// there (so another connection reads back what the windows show).
[[nodiscard]] int screen_input_waits();
/// Blocks the calling thread until the number of waits for input exceeds
/// SEEN; returns it.  A thread that drives the windows (another client of
/// the server, a test) waits with it until the program is waiting for input.
int screen_await_input_wait(int seen);
/// Handles every event that has come from the server, without waiting for
/// one, and repaints what was drawn meanwhile.
void screen_handle_events();
/// True when events are waiting: on the connection, or already read from it
/// by the X library (which a wait on the connection's descriptor would not
/// see), as a round trip or the sending of drawing may read them.
[[nodiscard]] bool screen_events_queued();
/// Handles every pending event and samples the mouse: X, Y (y downwards),
/// WINDOW of the last mouse event, and with SELECTOR 1 or 2 the state of the
/// left or right button.
void pump_messages(int& x, int& y, int& window, int selector, int& state);
/// The window procedure: handles one X event (an XEvent).
void graphics_wndproc(const void* event);

}  // namespace devices
