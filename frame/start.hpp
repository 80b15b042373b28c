// Frame start and stop: every program of the family runs inside this frame.
//
//     frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
//     bool started = false;
//     frame::PGSTRT("DORVAK", title, version, field4, field5, date, "SHORT", started);
//     ...                                   // the run writes its listing on unit 6
//     frame::PGSTOP("DORVAK");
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
void PGSTOP(std::string_view name);

/// Opens the listing on PRUNIT: OUTNAME from the status store; NAME + ".MLG"
/// when OUTNAME is blank; nothing for "NOOPEN" or when the file is already
/// open on some unit.  An existing file is kept as ".bak".  A failure ends
/// the process with exit code 1.
void LOGOPN(std::string_view name, int prunit);

/// Opens the input file INPNAME of the status store (when not blank) on
/// INUNIT for reading.  A failure ends the process with exit code 1.
void INPOPN(std::string_view name, int inunit);

}  // namespace frame
