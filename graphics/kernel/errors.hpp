// Error raising and reporting of the graphics library.  An error is one code,
// 10 x error number + severity (43 = error 004, severity 3).  RAIERR records
// it in KENTRY, flushes the current device while a picture is open, prints
// the seven-line report on the frame's print unit and, for severities 3 and
// 4, closes every device (CLSALL) and ends the run through the frame's end
// after a fatal library error (frame::library_fatal_end): the application's
// orderly end when it has entered one, else exit code 1.  There is
// no error return to the caller: for severities 0-2 RAIERR returns and the
// caller limits its own work.
//
//     RAIERR(113, value);      // illegal argument: never returns
//     RAIERR(162, depth);      // stack error, severity 2: returns
#pragma once

#include <string_view>

namespace graphics {

/// Raises error CODE with the value VALUE (returns only for severities 0-2).
void RAIERR(int code, int value);
/// Prints the report of the error recorded in KENTRY.
void ERRPRT();
/// One line on the print unit: a blank, TEXT, a blank and VALUE in 10 columns.
void ERRLIN(std::string_view text, int value, int width);
/// Fatal shutdown: ends the open picture, clears and terminates every device,
/// marks the library not initialised.  Guarded against running inside itself.
void CLSALL();
/// The end after a device lost its display (the X server stopped, or the
/// connection to it broke, while the screen device was open): closes every
/// device as CLSALL does (a plot file's driver finishes its file; a closing
/// already under way is begun again), and ends the run through the frame's
/// end after a lost display (frame::display_lost_end), handed the display's
/// name DISPLAY: the application's orderly end when it has entered one, else
/// exit code 1.  The device has stopped using the connection before.
[[noreturn]] void display_lost(std::string_view display);
/// The first line of the library's text for error NUMBER (blank when none).
[[nodiscard]] std::string_view error_text(int number);

}  // namespace graphics
