// The frame's smallest pieces: the process exit through which every orderly
// end goes, the ends after a fatal error of a library below the application
// and after a display that such a library lost, the two standard units, the
// program name, and the two hooks of the message module's abort path.
#pragma once

#include <string>
#include <string_view>

namespace frame {

/// The frame's two standard units: input unit (5) and print unit (6).
struct AuxuntArea {
    int inunit = 5;
    int prunit = 6;
};
inline AuxuntArea AUXUNT;

/// Ends the process with CODE after the record I/O runtime has completed and
/// closed every unit.  Never returns.
[[noreturn]] void PGEXIT(int code);

/// The routine that ends the run in order after a fatal error of one of the
/// libraries below the application (the graphics library): it is handed the
/// library's name, closes the application's files, says why in one line on
/// standard error and ends the process with the application's exit code.
/// An empty name is the run's own fatal error found below the main program
/// (see run_fatal_end).  It does not return.
using LibraryFatalEnd = void (*)(std::string_view library);

/// Enters END as the application's end after a fatal library error (nullptr
/// removes it).  The application enters it once its files are open.
void set_library_fatal_end(LibraryFatalEnd end);

/// Ends the run after a fatal error of LIBRARY, whose messages are already
/// written: through the application's end when one is entered, else (or
/// when that end is itself interrupted by a fatal error) through
/// PGEXIT(CODE), the library's own exit code.  Never returns.
[[noreturn]] void library_fatal_end(std::string_view library, int code);

/// Ends the run on a fatal error of the run itself that a routine below the
/// main program finds where the run cannot go on (a batch answer refused):
/// through the application's end, as the main program ends a run on a fatal
/// error, when one is entered, else through PGEXIT(CODE).  Never returns.
[[noreturn]] void run_fatal_end(int code);

/// The routine that ends the run in order when the display that a library
/// below the application draws on is lost (the X server stopped, or the
/// connection to it broke, while a window was open): it is handed the
/// display's name, says on the listing and on standard error that the
/// display was lost, closes the application's files and ends the process
/// with the application's exit code.  It does not return.
using DisplayLostEnd = void (*)(std::string_view display);

/// Enters END as the application's end after a lost display (nullptr removes
/// it).  The application enters it once its files are open.
void set_display_lost_end(DisplayLostEnd end);

/// Ends the run after the display DISPLAY was lost, once the library has
/// closed its devices: through the application's end when one is entered,
/// else (or when an end of the run is already under way) with one line on
/// standard error naming the display and PGEXIT(CODE), the library's own
/// exit code.  Never returns.
[[noreturn]] void display_lost_end(std::string_view display, int code);

/// The main program's answer to a failure that a batch run cannot go past
/// (an answer that does not fit its question, a file that could not be
/// written): in a batch run it ends the run in order, as the main program
/// ends a run on a fatal error, and does not return; in an interactive run it
/// returns and the caller goes on.
using BatchFailureEnd = void (*)();

/// Enters END as the run's answer to a batch failure (nullptr removes it).
/// The main program enters it once its run is under way.
void set_batch_failure_end(BatchFailureEnd end);

/// Called where a failure happens that a batch run cannot go past, after the
/// failure's own message is written: a batch run ends there through the
/// entered end; an interactive run, a run whose end is already under way, or
/// a caller outside a run (no end entered) gets the return and goes on with
/// its own status.
void batch_failure();

/// True when batch_failure() would hand the failure to an entered end: the
/// main program has entered one and the run is not already ending.
bool batch_failure_end_entered();

/// IOP 1 stores INUNIT and PRUNIT as the frame's units, IOP 2 returns them,
/// any other IOP does nothing.
void IOUNIT(int iop, int& inunit, int& prunit);

/// OP beginning with "P"/"p" stores NAME (20 characters) unless it is blank;
/// any other OP returns the stored name (20 characters, blank until a PUT).
void PGNAME(std::string_view op, std::string& name);

/// The program name, 20 characters.
std::string program_name();

/// Writes " ***** WINDUP DUMMY ROUTINE CALLED" on the print unit.
void WINDUP();

/// Writes the walkback note on the print unit.
void WALK();

}  // namespace frame
