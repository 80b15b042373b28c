// Frame start and stop: every program of the family runs inside this frame.
//
//     frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
//     bool started = false;
//     frame::PGSTRT("DORVAK", title, version, field4, field5, date, "SHORT", started);
//     ...                                   // the run writes its listing on unit 6
//     frame::PGSTOP();
//     frame::PGEXIT(0);
#pragma once

#include <string_view>

namespace frame {

/// Starts the frame: takes the standard units, records the program NAME,
/// reads the configuration (unit 99), opens the listing (status-store key
/// OUTNAME) on the print unit and, when INPNAME names one, an input file on
/// the input unit, writes the banner of STYLE with the identification
/// fields, and stores the configured installation text under INSTALLATION.
/// STARTED := true when done.  When the listing or the input file cannot be
/// opened the error is shown and the process ends with exit code 1.
void PGSTRT(std::string_view name, std::string_view title, std::string_view version, std::string_view field4,
            std::string_view field5, std::string_view date, std::string_view style, bool& started);

/// Stops the frame: closes the print unit and, when the status store holds
/// a non-blank INPFILE, the input unit.
void PGSTOP();

/// Opens the listing on PRUNIT: OUTNAME from the status store; NAME + ".MLG"
/// when OUTNAME is blank; nothing for "NOOPEN" or when the file is already
/// open on some unit.  An existing file is kept as ".bak".  A failure ends
/// the process with exit code 1.
void LOGOPN(std::string_view name, int prunit);

/// Takes the run's folder (the working directory) for this process alone:
/// an exclusive lock on the folder itself (not on a file in it, since the
/// listing and the report are renamed to ".bak" and made anew), held until
/// unlock_run_folder or the end of the process.  A second run in the same
/// folder must not rename or write a file of the first.  Returns 0 when the
/// folder is this process's (taken now or before), EWOULDBLOCK when another
/// process holds it.  A folder that cannot be locked at all (it cannot be
/// opened for reading, or its file system has no locks) gives 0: the run
/// goes on as it would without the lock.
[[nodiscard]] int lock_run_folder();

/// Gives up the lock of lock_run_folder (nothing when none is held).
void unlock_run_folder();

/// Opens the input file INPNAME of the status store (when not blank) on
/// INUNIT for reading.  A failure ends the process with exit code 1.
void INPOPN(int inunit);

}  // namespace frame
