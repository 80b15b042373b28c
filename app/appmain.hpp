// The main program: AppMain initialises the data areas and the model limits,
// starts the frame and the dialogue, asks the four run questions (long-term
// simulation, degrees of freedom, report file, run identification), writes
// the heads of the report file and runs the top menu loop over the branch
// menus until Terminate or a fatal error.  With it the small routines of the
// main program: APPINI, PROGID, INICOM and RUNDAT.
//
//     app::APPINI();                                   // before the keys
//     shell::eval_command_line("DORVAK", command_line);
//     app::AppMain();                                  // returns after a normal end
//     frame::PGEXIT(0);
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace app {

/// Exit code when another run holds the folder (the listing cannot be had).
inline constexpr int EXIT_FOLDER_IN_USE = 1;
/// Exit code when the report file cannot be opened (or its dialogue failed).
inline constexpr int EXIT_REPORT_FILE = 6;
/// Exit code after a fatal error in a branch ("Fatal error - program terminates").
inline constexpr int EXIT_FATAL_ERROR = 7;
/// Exit code after a fatal error of the graphics library (a "DRAK ERROR" of
/// severity 3 or 4): "Fatal error in the graphics library - program terminates".
inline constexpr int EXIT_GRAPHICS_ERROR = 9;
/// Exit code after the display was lost while the program used it (the X
/// server stopped, or the connection to it broke, while the menu window or a
/// screen plot was open): "The display ... was lost - program terminates".
inline constexpr int EXIT_DISPLAY_LOST = 10;

/// Registers PROGID as the program-identification routine (VERSION_0) and
/// AppMain under the name "AppMain".
void APPINI();

/// The main program.  Returns after a normal end (Terminate); after a report
/// file that cannot be opened, a fatal branch error, a fatal error of the
/// graphics library or a lost display it ends the run in order (the main
/// program's error on the listing, the report file and the listing closed,
/// one line on standard error) and exits with EXIT_REPORT_FILE,
/// EXIT_FATAL_ERROR, EXIT_GRAPHICS_ERROR or EXIT_DISPLAY_LOST.
void AppMain();

/// Program identification: NAME "DORVAK", TITLE "Mooring Analysis" (and a
/// credit line in characters 81-160 when TITLE is longer than 80), VERSION
/// "6.3-06", FIELD4 and FIELD5 blank, DATE the build date DD-MON-YYYY.  Each
/// text keeps its length (an empty one gets the length the main program uses).
void PROGID(std::string& name, std::string& title, std::string& version, std::string& field4, std::string& field5,
            std::string& date);

/// The build date of the compiler's __DATE__ form ("Mar  2 2024") as
/// DD-MON-YYYY ("02-MAR-2024"); blanks (11) for a text of another form.
std::string build_date_text(std::string_view compiler_date);

/// Clears the DP/ATA data: the 26 reals of ATADAT := 0, the ATA switch := -1
/// (not given).  The control mask and the heading priority stay.
void INICOM();

/// Reads the clock: WORDS := year, month, day, hour, minute, second; TEXT (17
/// characters) := "DD-MON-YYYY hh:mm".
void RUNDAT(std::string& text, std::span<int, 6> words);

/// The date text of RUNDAT for the given fields.
std::string run_date_text(int year, int month, int day, int hour, int minute);

}  // namespace app
