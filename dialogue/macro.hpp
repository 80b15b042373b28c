// The answer step, macro replay and recording, and the macro @-commands.
//
// Every answer of a question routine passes VORNANS: it reads the line from
// the terminal input unit or from the macro file being replayed, joins a
// continued macro line, runs "@" command lines (VORNMCM) and skips comment
// lines (first item beginning with an apostrophe), and hands back the
// dialogue switches and the unit into which the caller records its answer.
//
// Macro files (".MAC") are plain text, one line per record: answer lines
// " <answer in a fixed field> ' <identifier>", comment lines, " @ ..."
// command lines and continuation lines after an "&".  Levels nest up to
// MAXLEV (3); level k uses unit MACUNIT + k - 1.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/vornpar.hpp"
#include "platform/ftext.hpp"

namespace dialogue {

/// Answer codes of VORNANS.
inline constexpr int ANS_ANSWER = 0;    ///< an answer to interpret
inline constexpr int ANS_AGAIN = 1;     ///< a command was run or a comment read: ask again
inline constexpr int ANS_SHOW = 2;      ///< ask again, showing the question in full
inline constexpr int ANS_EMPTY = 10;    ///< an empty answer

/// Choices of the replay check VORNRCK.
inline constexpr int RCK_ACCEPT = 1;
inline constexpr int RCK_IGNORE = 2;
inline constexpr int RCK_STOP = 3;
inline constexpr int RCK_KEYBOARD = 4;

/// The macro state: per level the passes still to run (the current one
/// included), the repeat count given to DO and the file name; and the pattern
/// words shared by the identifier comparison and the option matcher.
struct VornmacArea {
    std::array<int, MAX_MACRO_LEVELS> remaining{};
    std::array<int, MAX_MACRO_LEVELS> total{};
    std::array<plat::Text<50>, MAX_MACRO_LEVELS> name{};
    int npat = 0;
    std::array<plat::Text<8>, 5> pattern{};
};
inline VornmacArea VORNMAC;

/// The answer step.  TERMRD 1 reads from the terminal input unit even during
/// a replay.  PROMPT(1:75) is compressed in place.  ANSWER receives the line;
/// N (in/out) is the number of its characters to consider, lowered to its
/// size.  CODE: ANS_ANSWER, ANS_AGAIN, ANS_SHOW or ANS_EMPTY.  The switch
/// outputs receive the VORNPAR words after the step; OUTUNIT the unit of the
/// macro file being recorded, else the terminal output unit.  ISTAT 0; -1
/// when the input ended in batch mode (IBATCH 2 or more ends the run with
/// EXIT_BATCH_STOP); after a command the command's status.
void VORNANS(int termrd, std::string& prompt, std::string& answer, int& n, std::span<const std::string> items,
             int nitems, int& code, int& iwait, int& idisp, int& ifile, int& iresu, std::span<int, 2> iaux,
             int& ibatch, int& maclev, int& macin, int& macout, int& outunit, int& istat);

/// The replay check, called when a replayed answer does not fit: MODE 1 the
/// identifiers differ, other modes the answer is not acceptable.  Shows LINE
/// (compressed in place) and IDENT with the choices R (read from keyboard),
/// I (ignore the line), S (stop reading macro files) and, in MODE 1, A
/// (accept), and reads the choice from the terminal input unit.  In batch
/// mode no choice is read: ISTAT -1 and every macro level is closed (IBATCH
/// 1), or the run ends with EXIT_BATCH_STOP (IBATCH 2 or more).
void VORNRCK(int mode, std::string& line, int n, std::string_view ident, int& choice, int& iwait, int& idisp,
             int& ifile, int& iresu, std::span<int, 2> iaux, int& ibatch, int& maclev, int& macin, int& macout,
             int& termin, int& termout, int& istat);

/// A macro level that the program feeds from data of its own (the answers of
/// an environment file's keyword record) instead of a user's macro file.  An
/// answer read from it that its question refuses is the data's fault, which
/// the program itself says: while a handler is set for LEVEL, such an answer
/// (the replay check VORNRCK, or refuse_answer on an answer read from the
/// level) goes to HANDLER, with the question and the answer as the listing
/// shows it (control bytes in caret form), before the check offers its
/// choices or a batch run ends at it.  The handler ends the run; one that
/// returns leaves the refusal to the dialogue as usual.  An empty HANDLER
/// sets none.
using FeedRefusal = std::function<void(std::string_view question, std::string_view answer)>;
void set_feed_refusal(int level, FeedRefusal handler);

/// The option matcher: MATCH 1 when each stored pattern word is a leading
/// part of the word of TEXT2 in the same place (letter case aside, 8
/// characters at most, "*" matches any word).  MODE 1 stores the words of
/// TEXT1 as the pattern first.  N1, N2 are lowered to their texts' lengths.
void VORNOPT(int mode, std::string_view text1, int& n1, std::string_view text2, int& n2, int& match);

/// Positions of the first and second CH in TEXT(1:N); 0 where none.
void VORNCPS(std::string_view text, int n, char ch, int& ipos1, int& ipos2);

/// N lowered while TEXT(N) is a blank; 0 for an all-blank text.
int VORNLEN(std::string_view text, int n);

/// Closes every macro level (with the close messages unless IBATCH >= 2).
void VORNMCL();

/// Runs one macro command line (the "@" already replaced by a blank).  CODE
/// 1, or 2 when the question is to be shown again in full; LINE becomes
/// "CLOSE" after a CLOSE; ISTAT 0, -1 when a file cannot be opened, or the
/// number decoding status of IDENT, FILE, RESULT and DO.  IFILE, IRESU and
/// IAUX receive words 3, 4 and 5-6.
void VORNMCM(int& ifile, int& iresu, std::span<int, 2> iaux, int& code, std::string& line, int& istat);

/// Writes the NOT IMPLEMENTED banner of SPAWN and PAUSE on UNIT.
void VORNNIM(int unit);

}  // namespace dialogue
