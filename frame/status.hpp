// The frame's small stores: the status store of named values that the main
// program and the frame pass to one another, the configuration read once at
// start from the family's configuration files, and the tagged store of text
// lines.  With them: the memory-size lookup, a word picker and the
// text-to-number conversions.
//
//     frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
//     std::string out(90, ' ');  frame::STASTO("GET", "OUTNAME", out);
//
//     std::vector<std::string> v(40, std::string(132, ' '));  int n = 0;
//     frame::CFGITM("GET", "INSTALLATION", v, 40, n);   // missing values are ","
//
// Configuration files: records whose column 1 is "." are comments, column 2
// is not read, columns 3 to 72 are the line.  An item line begins with the
// item name, followed by its values as blank-separated words; a line that
// begins with a blank continues the item before it; a line "@file" reads a
// further file.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/ftext.hpp"

namespace frame {

/// The status store: up to 100 keys with values of 90 characters.
struct AuxstsArea {
    static constexpr int MAXKEY = 100;
    std::array<plat::Text<90>, MAXKEY> key;
    std::array<plat::Text<90>, MAXKEY> value;
    int nkeys = 0;
};
inline AuxstsArea AUXSTS;

/// OP "PUT" stores VALUE (90 characters) under KEY: an existing key gets the
/// new value, a new key is added while fewer than 100 are in use (and
/// otherwise ignored).  OP "GET" sets VALUE to the stored value, blanks for
/// an unknown key (an empty VALUE gets 90 characters).  Any other OP does
/// nothing.  OP and keys compare exactly; trailing blanks never matter.
void STASTO(std::string_view op, std::string_view key, std::string& value);
/// The PUT form for a value that is not a variable.
void STASTO(std::string_view op, std::string_view key, std::string_view value);

/// Reads the configuration on UNIT for program NAME: "<home>\etc\lconfig.cfg",
/// then the first of "<home>\etc\z80cnfg" and "C:\zorva\\etc\z80cnfg" that
/// opens, where <home> is the family's home directory from the settings files
/// ("C:\zorva\" when none names one).  STATUS 0 when the last file was read
/// to its end, negative when neither of the last two candidates opened.
void CFGRED(int unit, std::string_view name, int& status);

/// OP "GET": VALUES(1..MAXV) := the values of the configuration item ITEM,
/// NVAL := the number found; every value left blank becomes ",".  Each
/// value is cut to its text's length.
void CFGITM(std::string_view op, std::string_view item, std::span<std::string> values, int maxv, int& nval);

/// OP "GET": WORD := the word that follows the first N words of LINE (words
/// are runs of non-blank characters); WORD is left unchanged when there is
/// none.  A line that begins with a blank yields its first word for N = 1.
void LINWRD(std::string_view op, std::string_view line, int n, std::string& word);

/// SIZE := the work-array size configured for this program, and optionally
/// its sub-task SUBNAM: the items "MSIZE-<program>-<SUBNAM>",
/// "MSIZE-<program>" and "MSIZE", each first with a value "<computer>=n" for
/// this computer and then its first value; 0 when none gives a number.
void MEMSIZ(std::string_view subnam, int& size);

/// The integer value of TEXT.  IERR 0; -1 beyond +-2147483647 (the result is
/// +-2147483647); -2 when the number had a fraction (truncated toward zero);
/// -3 no digit (0); positive: the read's I/O status (0).
int TXTINT(std::string_view text, int& ierr);
/// The real value of TEXT: blank gives 0 with IERR 0, no digit 0 with IERR
/// -3, otherwise one real field of the text's width (blanks ignored, E or D
/// exponent), IERR the read's I/O status (0.0 on error).
float TXTREA(std::string_view text, int& ierr);

/// The tagged store: up to 120 entries of a tag (8 characters) and a text
/// (132 characters).  OP (its first 10 characters in capitals) is CLEAR
/// (all entries of TAG, every entry for a blank TAG), APPEND (the first NLIN
/// LINES under TAG), GET (the texts of TAG, or of all entries for a blank
/// TAG, into LINES; at most NLIN; NOUT the count) or PRINT (" " + text on
/// the print unit).  ISTAT := 0, or -1 when APPEND overflows the store or GET
/// finds more than NLIN lines.
void TAGSTO(std::string_view op, std::string_view tag, std::span<std::string> lines, int nlin, int& nout,
            int& istat);

/// Number of configuration lines kept, and line I (1-based, 70 characters).
int cfg_line_count();
std::string_view cfg_line(int i);
/// The configuration options switched by a CONFIG-OPTIONS line.
bool cfg_print_option();
bool cfg_readall_option();

}  // namespace frame
