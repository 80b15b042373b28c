// The process's own user-interface pieces outside the graphics windows: the
// main window that stands for the running program, message boxes, and the
// hooks of a line-mode text window.
//
// There is no window system here.  The main window is a stand-in: Velmain
// records its title and returns a handle (a small positive number) so that
// HWND can be stored as the keys expect.  A message box writes one line
// "caption: text" to standard error and returns at once: an unattended run
// never waits for a person.  No text window is ever opened.
#pragma once

#include <string>
#include <string_view>

namespace shell {

/// Codes of msgbox_show.
inline constexpr int MB_INFORMATION = 100;
inline constexpr int MB_WARNING = 101;
inline constexpr int MB_ERROR = 102;
inline constexpr int MB_HELP = 110;

/// Creates the (stand-in) main window titled PROGRAM + ": Batch mode" (at most
/// 39 characters); returns its handle, 0 on failure.
long Velmain(long instance, std::string_view program);

/// The title of the main window, empty before Velmain.
const std::string& main_window_title();

/// Shows TEXT (its trailing blanks and NULs removed) with the caption of
/// CODE: 100 "Information", 101 "Warning", 102 "Error", 110 "Help", any other
/// code no caption.  Written as one line to standard error; never blocks.
void msgbox_show(int code, std::string_view text);

/// FLAG := 1 when a text window is open; always 0 here.
void textwin_is_open(int& flag);

/// Writes one line to the open text window; there never is one.
void textwin_write(std::string_view text);

}  // namespace shell
