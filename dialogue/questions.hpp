// The question routines: yes/no, text input, the pause, screen text,
// parameter input and menus.
//
// Common out-arguments.  YESNO, TEXTIN, CONTIN, PARIN and MENU take IFILE,
// IRESU and IAUX (two words) first and return in them VORNPAR words 3, 4 and
// 5-6, which the user may change at any question with @FILE and @RESULT.
// Their last argument is a status: negative means the dialogue failed in
// batch mode and the caller gives up its action; PARIN returns 10 when no new
// value was given.
//
// Common answers: an empty answer or "/" keeps the default or present value;
// "*" reads this one answer from the user even during a macro replay; a line
// beginning with "@" is a macro command; a line whose first item begins with
// an apostrophe is a comment.  Prompts end with ":" for an answer from the
// user and with ">" in the echo of an answer replayed from a macro file.
//
//     int ifile, iresu, iaux[2], ians, ist, idef = 0;
//     dialogue::YESNO(ifile, iresu, iaux, "Long-term simulation ? ", idef, ians, ist);
//     int ndof = 3;
//     dialogue::PARIN(ifile, iresu, iaux, "Number of degrees of freedom (3 or 6)", 3.0f, 6.0f, ndof, ist);
//     std::string title = "SYSTEM                                               DORVAK";
//     const std::vector<std::string> opts = {"READ SYSTEM", "DEFINE ENVIRONMENT"};
//     int isel = 1; ist = 0;
//     dialogue::MENU(ifile, iresu, iaux, title, 2, opts, 2, isel, ist);
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace dialogue {

/// Yes/no question.  IDEF (in/out) the default, clamped to 0 (no) or 1 (yes)
/// and written back; IANS 1 yes, 0 no.  ISTAT 0, negative on a batch failure.
void YESNO(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int& idef, int& ians,
           int& istat);

/// Text input of NLINE lines of W = min(LEN, 70) characters, stored one after
/// the other in TEXT (line k is TEXT((k-1)W+1 : kW); lines beyond TEXT's size
/// are not asked).  An empty answer or "/" keeps the present line.  PROMPT is
/// compressed in place.  ISTAT 0, negative on a batch failure.
void TEXTIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string& prompt, int nline, int len,
            std::string& text, int& istat);
void TEXTIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int nline, int len,
            std::string& text, int& istat);

/// The longest answer line that is read whole by a question whose answer
/// is a file name (FILEIN, or a text parameter of this length).
inline constexpr std::size_t WHOLE_LINE = 8192;

/// The question of a file name.  Asked as TEXTIN asks one line of W =
/// min(LEN, 70) characters (the same lines on the terminal output, the same
/// record in a macro file being written), but the answer takes the whole
/// answer line, however long: NAME := the answer without its leading and
/// trailing blanks, padded to NAME's length when shorter (blanks inside it
/// are kept; a caller that compresses runs of them does so itself).  An
/// empty answer or "/" keeps NAME whole, however long (only its first W
/// characters are shown).  A name of more than MAXLEN characters is refused
/// with two lines that give the limit (refuse_long_file_name), and so is a
/// name with a control character (refuse_file_name); a refused name is
/// asked again, and in a batch run the run ends there as at refuse_answer
/// (ISTAT -1 when no main program ends it).  ISTAT 0, negative on a batch
/// failure.
void FILEIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int len, std::size_t maxlen,
            std::string& name, int& istat);

/// The pause "Press <return> to continue" (the text shown when IPROMPT is
/// non-zero): only when IWAIT is on and IBATCH is 0; always reads from the
/// terminal input unit, never from a macro file.  ISTAT is changed only on a
/// batch failure (negative).
void CONTIN(int& ifile, int& iresu, std::span<int, 2> iaux, int iprompt, int& istat);

/// Writes NBEF blank lines, the first NLIN texts of LINES (one blank before
/// each, trailing blanks cut) and NAFT blank lines on the terminal output
/// unit; nothing while DISPLAY is off during a macro replay.
void WRTEXT(int nbef, int naft, int nlin, std::span<const std::string> lines);
/// WRTEXT of one line.
void WRTEXT(int nbef, int naft, std::string_view line);

/// Parameter input: NPAR parameters asked together under PROMPT (NPAR > 1),
/// then one by one under NAMES(i) when that answer does not fit.  TYPES holds
/// one type letter per parameter: "I" integer (IVAL(i)), "R" real (RVAL(i)),
/// "C" text (CVAL(i), one item of at most 16 characters, or of CVAL(i)'s
/// length when that is longer; the prompt shows its first 16); any other
/// letter shows CVAL(i) and takes no new value.  RANGE holds the smallest and the
/// largest valid value of each parameter, RANGE(1,i) = range[2i-2] and
/// RANGE(2,i) = range[2i-1] (a 2 x NPAR column-major array), checked while
/// the range check is on.  A parameter keeps its present value unless a new
/// valid one is given.  ISTAT 10 no new value, 0 at least one given,
/// negative on a batch failure; -1 also when an array is too short for NPAR.
void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int npar, std::string_view types,
           std::span<const std::string> names, std::span<const float> range, std::span<float> rval,
           std::span<int> ival, std::span<std::string> cval, int& istat);
/// One integer parameter, NAME as prompt, valid range LO to HI.
void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view name, float lo, float hi, int& value,
           int& istat);
/// One real parameter, NAME as prompt, valid range LO to HI.
void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view name, float lo, float hi, float& value,
           int& istat);
/// One text parameter (one item, no blanks or commas, of at most VALUE's
/// length, 16 at least: a name of 80 characters asked in an 80-character
/// VALUE is taken whole), NAME as prompt; VALUE keeps its size.  A VALUE
/// longer than 80 characters is read from an answer line of its length and
/// 80 more (leading blanks, a comment), so that a caller that gives it
/// WHOLE_LINE characters is given the item whole and judges its length.
void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view name, std::string& value, int& istat);
/// Several integers (VALUES.size() of them, NAMES and RANGE as above).
void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, std::span<const std::string> names,
           std::span<const float> range, std::span<int> values, int& istat);
/// Several reals.
void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, std::span<const std::string> names,
           std::span<const float> range, std::span<float> values, int& istat);

/// The range message of the parameter questions, for a number that a caller
/// reads from a text answer itself and finds outside LO..HI: the lines
/// " ** WARNING ** " and " Valid range of parameter" IPAR (I3) " is (" LO
/// " ," HI " )", the bounds written as G15.6.
void RANGE_WARNING(int ipar, float lo, float hi);

/// Kinds of menu.
inline constexpr int MENU_PLAIN = 0;      ///< options only
inline constexpr int MENU_RETURN = 1;     ///< "Return" (number 0) before the options
inline constexpr int MENU_TERMINATE = 2;  ///< "Terminate" (number 99) after the options

/// Menu of NOPT options under TITLE, chosen by number or by abbreviations of
/// the option's words.  TITLE(1:70) is compressed in place.  ISEL (in/out):
/// the preset, offered as the default when valid; on return the number
/// chosen (1-NOPT, 0 Return, 99 Terminate) or -1 when the choice failed in
/// batch mode.  ISTAT is not reset: set to -1 or a negative status on
/// failure.  A refused answer in a batch run with IBATCH 2 or more ends the
/// run with EXIT_BATCH_STOP.
void MENU(int& ifile, int& iresu, std::span<int, 2> iaux, std::string& title, int nopt,
          std::span<const std::string> opts, int mode, int& isel, int& istat);
void MENU(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view title, int nopt,
          std::span<const std::string> opts, int mode, int& isel, int& istat);

}  // namespace dialogue
