// The screen and printer devices of the graphics library on Linux, entered
// in the kernel's device table by register_devices() (once, before DRAK):
//   device type 57, code 72: WSCDRV, the screen: device windows 1-30 as X11
//       windows, graphic input from them;
//   device type 7, code 6: WPRDRV, the default CUPS printer: each page a
//       PDF print job.
// Opening the screen without a display, or the printer without a print
// service or default printer, fails with error 234 (driver error).
//
//     devices::register_devices();
//     graphics::DRAK();
//     if (devices::screen_display_available()) graphics::NITDEV(72);
#pragma once

#include <string>

#include "graphics/devices/xscreen.hpp"

namespace devices {

/// Driver of the screen device (device code 72).
void WSCDRV(int function);
/// Driver of the printer device (device code 6).
void WPRDRV(int function);
/// Enters both drivers in the kernel's device table.
void register_devices();
/// True when the screen device can be opened: connects to the X display
/// (DISPLAY set and accepted) and keeps the connection, which the next
/// opening of the screen device takes over; the display is not opened twice.
[[nodiscard]] bool screen_display_available();
/// screen_display_available for a plot on the screen: a connection that
/// fails is tried again a few times a moment apart (screen_connect_patiently);
/// when none is made, REASON says why, in the X library's words when it
/// gave any.
[[nodiscard]] bool screen_display_for_plot(std::string& reason);
/// True when the print service names a default printer (what the printer
/// device needs to open).
[[nodiscard]] bool printer_available();

/// Device window N of the screen keeps what is drawn into it from its last
/// clear on (the menu window keeps its graphics area's plot so).
void screen_keep_window_drawing(int n);
/// What device window N has had drawn since its last clear, taken out of it:
/// a layout that resizes and clears the window takes it first ...
[[nodiscard]] Drawing screen_take_window_drawing(int n);
/// ... and draws it again when done, fitted to the window's new size; the
/// window then shows it until its next clear.
void screen_redraw_window(int n, const Drawing& d);
/// The screen's output window shows an A4 page laid out by place_page on its
/// whole surface, ROTATE_WIDE as asked there: it keeps what is drawn into it
/// until its next clear, and when it is given a new size, the page is laid
/// out again for that size (by the layout that takes it, in the menu window,
/// or by screen_serve_events for a window of its own).
void screen_keep_page(bool rotate_wide);
/// The descriptor of the connection to the X display while the screen device
/// has a window open, else -1: a program that waits for something else
/// (an answer on the terminal or from a file) waits on it as well and calls
/// screen_serve_events when it has data, so that the windows stay painted.
[[nodiscard]] int screen_events_fd();
/// Handles every event that the windows of the screen have received: they
/// are painted again when uncovered, and a top-level window that keeps a
/// page and was given a new size shows the page laid out for that size (a
/// window without extent keeps the page for its next size).  It returns
/// with no event left that the X library has read from the connection.
void screen_serve_events();

}  // namespace devices
