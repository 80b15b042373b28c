// The message module: a library routine composes a message of up to 24 lines
// of 80 characters, fills its "$$" fields in order and issues it with a
// severity level.  An issued message is framed by a margin of stars whose
// number shows the level, and written to the message unit.
//
//     int nstars = 5, mstaru = 2;
//     frame::MESSAG(6, nstars, mstaru);            // once
//     frame::MSGPUT("ERROR RETURN FROM ZVFTOL, ERROR FLAG = $$$$$$ ");
//     frame::MSGINT(ierr);
//     frame::MSGUSE(2);                            // "   ** ERROR RETURN ..."
//
// A misuse of the module is reported in a fixed block on the frame's print
// unit (IOUNIT); the fatal misuses end the run with exit code 1.
#pragma once

#include <array>
#include <string_view>

#include "platform/ftext.hpp"

namespace frame {

/// The message module's data area.
struct MsgcomArea {
    /// 24 lines of 80 characters; position j of the whole buffer is column
    /// j - 80*(k-1) of line k = (j-1)/80 + 1.  Clearing keeps the characters.
    plat::Text<1920> buffer;
    int iunit = 0;       ///< message unit; 0 or less: no unit output
    int maxlin = 24;     ///< lines in the buffer
    int linlen = 80;     ///< characters per line
    int nlines = 0;      ///< lines in use
    int jpos = 1;        ///< buffer position where the next field search starts
    int buflen = 1920;   ///< characters in the buffer
    int NSTARS = 0;      ///< width of the star margin
    int MSTARU = 0;      ///< highest severity level (at most 10, never above NSTARS)
    int LSTARU = 0;      ///< default severity level
    std::array<int, 11> supp{};  ///< suppression counter of each level 0..MSTARU
    int IWAR = 2;        ///< warning threshold of the end code
    int IERR = 4;        ///< error threshold of the end code

    /// Line k (1-based) of the buffer, 80 characters.
    std::string_view line(int k) const { return buffer.view().substr(static_cast<std::size_t>((k - 1) * 80), 80); }
};
inline MsgcomArea MSGCOM;

/// Initialises the module: message unit IUNIT, star margin NSTARS, highest
/// level MSTARU.  MSTARU above 10 becomes 10 and NSTARS below MSTARU becomes
/// MSTARU, each with a report, also in the caller's variables.  A negative
/// MSTARU is taken as 0.
void MESSAG(int iunit, int& nstars, int& mstaru);
/// Sets the default severity level (clamped to 0..MSTARU with a report).
void MSGDSU(int lstaru);
/// Appends TEXT as the next line; a text of more than 80 significant
/// characters is split into continued lines ending " &" and beginning "& ".
void MSGPUT(std::string_view text);
/// Fills the next field with TEXT, left-justified (all "*" when too long);
/// without a field the text is appended to the last line.
void MSGTXT(std::string_view text);
/// Fills the next field with IVAL, right-justified (all "*" when too wide);
/// without a field the digits are appended to the last line.
void MSGINT(int ival);
/// Issues the buffered message at severity ISEV and clears the buffer:
/// -100 a help message at level 0, -1 or 99 the default level, 100 + s level s
/// with 100 added to the end code, otherwise level ISEV (capped at MSTARU).
void MSGUSE(int isev);
/// "OFF" suppresses levels 0..LEVEL once more, "ON" lifts one suppression of
/// them, "RESET" lifts every suppression; any other OPTION is a fatal misuse.
void MSGLVL(std::string_view option, int level);
/// Sets the end-code thresholds; ignored with a report unless IWAR < IERR.
void MSGSEV(int ierr, int iwar);
/// MODE 0 marks the module initialised; any other MODE checks that it is
/// (a fatal misuse when not).
void MSGICK(int mode);
/// Finds the next field from the search position: its LINE and column POS,
/// WIDTH, decimals NDEC and TYPE ('I', 'F', 'E' or 'G'; blank when none).
void FINDLC(int& line, int& pos, int& width, int& ndec, char& type);
/// Appends TEXT after NBLANK blanks to the last line in use, wrapping at a
/// blank into new lines past column 78 - NSTARS.
void MSGAPP(int nblank, std::string_view text);
/// Misuse report on the frame's print unit; ends the run (exit code 1) unless
/// it was preceded by MSGILL("NO ABORT", ...).
void MSGILL(std::string_view routine, std::string_view text, int value);
/// CODE -1 writes the output line TEXT; CODE 0 or more closes a message
/// (an error box for the end code 102).
void MSGOUT(int code, std::string_view text);

/// Returns the module to its state at program start: not initialised, the
/// abort switch on, the message unit's open state not yet looked up, and an
/// empty buffer.  For a new run in the same process.
void msg_reset_module();

}  // namespace frame
