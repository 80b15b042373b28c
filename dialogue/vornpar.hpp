// The dialogue parameter block VORNPAR and the two routines through which
// every answer is read (VORNRLG) and every dialogue line is written (VORNOUT).
//
// VORNPAR holds 19 integer words, addressed by number 1-19 (names in
// dialogue::vp).  VORNINI fills it once at start; the application reads words
// with VORNGET and sets them with VORNSET:
//
//     int iaux[2] = {0, 0};
//     dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
//     dialogue::VORNSET(dialogue::vp::IAUX1, 20);      // report unit
//     if (dialogue::VORNGET(dialogue::vp::IBATCH) > 0) ...
//
// Interfaces.  In the line interface every answer is read, in order, from the
// line-mode input file "DORVAK.INP", opened on the terminal input unit at the
// first read, and every dialogue line goes to the terminal output unit.  In
// the window interface (any other INTERFACE key) VORNINI opens the graphical
// menu window on the screen device: dialogue lines go to its command area,
// with what the application wrote to the terminal output unit since the last
// one (the unit is then rewound: it serves as a transfer file), and answers
// for the terminal input unit are typed or picked in the window.  Without a
// screen (no display, or the screen driver not entered in the graphics
// library's device table) the line interface serves.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace dialogue {

/// Word numbers of VORNPAR.
namespace vp {
inline constexpr int IWAIT = 1;    ///< pause switch of CONTIN
inline constexpr int IDISP = 2;    ///< display switch: show replayed questions and answers
inline constexpr int IFILE = 3;    ///< file-output switch of the application, 0-5
inline constexpr int IRESU = 4;    ///< result-output switch of the application, 0-5
inline constexpr int IAUX1 = 5;    ///< first word kept for the application (the report unit)
inline constexpr int IAUX2 = 6;    ///< second word kept for the application
inline constexpr int IBATCH = 7;   ///< batch switch: 0 interactive, 1 failures return, 2+ failures end the run
inline constexpr int MACLEV = 8;   ///< current macro level (0 none)
inline constexpr int MAXLEV = 9;   ///< deepest macro level
inline constexpr int MACUNIT = 10; ///< unit of macro level 1 (level n: MACUNIT + n - 1)
inline constexpr int MACIN = 11;   ///< 1 while answers come from a macro file
inline constexpr int MACOUT = 12;  ///< 1 while a macro file is being recorded
inline constexpr int TERMIN = 13;  ///< terminal input unit
inline constexpr int TERMOUT = 14; ///< terminal output unit
inline constexpr int IRCK = 15;    ///< range check switch of PARIN
inline constexpr int NWCK = 16;    ///< identifier words compared on replay, 0-5
inline constexpr int SILENT = 17;  ///< silent mode: no output, no reading, defaults stand
inline constexpr int MSGUNIT = 18; ///< unit of the @MSG_F message file
inline constexpr int MSGSTAT = 19; ///< state of the message file: 0 none, 1 found open, 2 opened here
}  // namespace vp

/// Deepest macro level the library can hold; a larger MAXLEV is lowered to it.
inline constexpr int MAX_MACRO_LEVELS = 10;

/// The dialogue parameter block: 19 words, read and set by number.
struct VornparArea {
    std::array<int, 19> words{};
    /// Word N (1-19).  N outside that range is a programming error; use
    /// VORNGET/VORNSET for numbers that come from outside.
    int& operator()(int n) { return words[static_cast<std::size_t>(n - 1)]; }
    int operator()(int n) const { return words[static_cast<std::size_t>(n - 1)]; }
};
inline VornparArea VORNPAR;

/// Fills VORNPAR (words 1-7, 9, 10, 13, 14 from the arguments; MACLEV, MACIN,
/// MACOUT, SILENT, MSGSTAT 0; IRCK 1; NWCK 5; MSGUNIT = MAXLEV + MACUNIT).
/// The main program passes 1, 1, 1, 1, (0, 0), 0, 3, 11, 5, 6.
void VORNINI(int iwait, int idisp, int ifile, int iresu, std::span<const int, 2> iaux, int ibatch, int maxlev,
             int macunit, int termin, int termout);

/// Sets word N (1-19) to VALUE; other N do nothing.  IBATCH (7) does not
/// change while SILENT (17) is on; SILENT is clamped to 0-1, written back to
/// VALUE, and 1 also sets IBATCH to 1; MSGUNIT (18) does not change while a
/// message file is open (word 19 non-zero).
void VORNSET(int n, int& value);
void VORNSET(int n, int&& value);

/// Word N of VORNPAR; 0 for N outside 1-19.
int VORNGET(int n);

/// Words 1, 2, 3, 4, 5-6, 7, 8, 11, 12, 13 and 14 in one call.
void VORNGTA(int& iwait, int& idisp, int& ifile, int& iresu, std::span<int, 2> iaux, int& ibatch, int& maclev,
             int& macin, int& macout, int& termin, int& termout);

/// Reads one answer line from UNIT into ANSWER (cut or padded to its size).
/// ITEMS/NITEMS are the question's pick items for the menu window.  ISTAT: 0
/// a line was read, 1 end of file, -ios after a read error.  The first call
/// opens "DORVAK.INP" on the terminal input unit for reading (a FIFO serves
/// as well: the file is read in order and never positioned); when it cannot
/// be opened the run ends with EXIT_NO_INPUT_FILE.  After more than 20 failed reads in a
/// row the run ends with EXIT_INPUT_ENDED.  Before each read every unit
/// open for writing is flushed (the listing and the report show all that
/// was written before the answer).  In silent mode nothing is read and
/// ANSWER and ISTAT stay as they are.
void VORNRLG(int unit, std::span<const std::string> items, int nitems, std::string& answer, int& istat);

/// Writes one dialogue line TEXT (up to its last character that is neither
/// blank nor NUL; one blank for an all-blank text) on UNIT.  CTRL "$" writes
/// a prompt (the line stays open, ended by one blank), "CLEAR" writes
/// nothing, anything else a whole line.  In silent mode nothing is written on
/// the terminal units.
void VORNOUT(std::string_view ctrl, int unit, std::string_view text);

/// True when the graphical menu window can be opened: the screen device's
/// driver is in the graphics library's device table and an X display
/// accepts a connection.
[[nodiscard]] bool window_interface_available();

/// True when the dialogue runs in the line interface (decided at the first
/// read or write; the INTERFACE key "LINE", or no window interface).
bool line_interface();

/// Returns the library to its state at program start: every macro unit and
/// the message file closed, the input file forgotten (it is opened again at
/// the next read), counters cleared, VORNPAR, VORNMAC and ASKW zeroed.  For drivers
/// that run several dialogues in one process, such as tests.
void reset_dialogue();

}  // namespace dialogue
