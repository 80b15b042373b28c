// Internal helpers of the dialogue library (not for the application).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace dialogue::detail {

/// Opens UNIT on the file NAME through the frame's file open, sequential and
/// formatted, with the frame's status word (READ, OLD, NEW, UNKNOWN); returns
/// the I/O status (0 opened).
[[nodiscard]] int open_file(int unit, std::string_view name, std::string_view status);

/// Ends the run through the frame's exit with CODE, after one line naming
/// the reason on standard error.
[[noreturn]] void stop_run(int code, std::string_view why);

/// The refusal of ANSWER to QUESTION, read last from UNIT, handed to the
/// handler of a fed macro level when UNIT is that level's and it is being
/// read (set_feed_refusal); returns when there is none or it returns.
void feed_refused(std::string_view question, std::string_view answer, int unit);

/// The dialogue switches after a step, copied into the routines' outputs.
struct Switches {
    int iwait = 0, idisp = 0, ifile = 0, iresu = 0, ibatch = 0, maclev = 0, macin = 0, macout = 0;
    int termin = 5, termout = 6;
    int iaux[2] = {0, 0};
};
/// A question routine ends with a negative status: in a batch run the
/// listing gets the lines that name QUESTION and the answer it failed on
/// (when the question has read one: READS_BEFORE is the count of answers
/// read, DialogueState::reads, when it started),
/// and the run ends there through the frame (frame::batch_failure), so that
/// no later answer is read by another question.  Outside a batch run, or
/// when the program has entered no end, it returns and the status goes back
/// to the caller.
void batch_failed(std::string_view question, int reads_before);
/// The same for an answer MARK that the caller refuses (refuse_answer).
void batch_refused(std::string_view question, const AnswerMark& mark);

/// The current switches (VORNGTA).
Switches switches();
/// Copies words 3, 4 and 5-6 into the common out-arguments.
void out_args(int& ifile, int& iresu, std::span<int, 2> iaux);

/// Puts out what the run has written so far and says every file that could
/// not be written whole (frame::report_write_failures: its name and the
/// system's reason; a batch run ends there).  Called as each question
/// starts, before its first line, and before each answer is read.
void report_failed_writes();

/// TEXT as the terminal output shows it: each control byte in its caret
/// form ("^@" for a NUL, "^I" for a tab, "^[" for an escape, "^?" for DEL),
/// so that an answer echoed there neither acts on the terminal that shows
/// it nor makes the listing a binary file.  Other bytes stay as they are.
std::string visible(std::string_view text);

/// A normal dialogue line / a prompt / a blank line on the terminal output unit.
void line(std::string_view text);
void prompt(std::string_view text);
void blank_line();
void clear();

/// TEXT padded with blanks or cut to N characters.
inline std::string padn(std::string_view text, std::size_t n) { return plat::pad(text, n); }

/// The one-line result of a formatted write, e.g. fmt("(I3)", n).
template <class... A>
std::string fmt(std::string_view f, const A&... a) {
    return plat::fio::format(f, a...);
}

/// Compresses the first N characters of TEXT in place; returns the
/// significant length.
int compress(std::string& text, int n);

/// The identifier part of a replayed answer: when the answer has a first
/// apostrophe at Q1 and the second does not follow within 1-3 positions, the
/// text between them, or up to position LIMIT without a second apostrophe.
/// Returns false when the answer carries no identifier to check.
bool identifier_of(std::string_view answer, std::size_t limit, std::string& ident);

/// The answer before its first apostrophe.
std::string_view answer_proper(std::string_view answer);

/// Identifier check of a replayed answer against PROMPT: true when it
/// matches or carries no identifier.
bool identifier_matches(std::string_view answer, std::size_t limit, std::string_view prompt);

/// The highest macro level that may be opened: MAXLEV, at most
/// MAX_MACRO_LEVELS.
int max_level();
/// Index (0-based) of macro level K in the per-level fields of VORNMAC.
std::size_t level_index(int k);

/// What one pass of the answer step returned.
struct Step {
    int code = 0;
    int istat = 0;
    int outunit = 6;
    int iwait = 0, idisp = 0, ibatch = 0, maclev = 0, macin = 0, macout = 0;
};
/// One pass of the answer step for a question routine (TERMINAL: read from
/// the terminal input unit even during a replay).
Step ask(bool terminal, std::string& prompt, std::string& answer, std::span<const std::string> items, int nitems,
         int& ifile, int& iresu, std::span<int, 2> iaux);
/// The replay check (silent mode switched off first): the negative status,
/// or the user's choice (RCK_ACCEPT, RCK_IGNORE, RCK_STOP, RCK_KEYBOARD).
int check(int mode, std::string_view answer, std::string_view ident);

/// What a question does with an answer replayed from a macro after the
/// identifier check: take it, ask again, switch to the keyboard, or fail
/// (with the negative status in ISTAT).
enum class Replayed { take, ask_again, keyboard, failed };
/// The identifier check of a replayed answer (FROM_MACRO) against PROMPT,
/// and when it does not match, the replay check in mode 1 (`check`).
Replayed check_replayed(bool from_macro, std::string_view answer, std::size_t limit, std::string_view prompt,
                        std::string_view ident, int& istat);

/// 1 when the first NT words of T (8 characters each) carry the pattern
/// words stored in VORNMAC, 0 otherwise: each pattern word is the beginning
/// of the text's word in the same place, letter case aside; "*" matches any
/// word; ".5" matches "0.5" and "-.5" matches "-0.5".  KEEP_COMPLETED: a
/// pattern word completed with its leading zero stays in the store.
int match_stored_pattern(std::span<const std::string> t, int nt, bool keep_completed);

/// The interface of the dialogue, decided at its first read or write.
enum class Iface { undecided, line, window };

/// The dialogue's own state besides its areas VORNPAR, VORNMAC, ASKW and
/// VORNWIN.
struct DialogueState {
    Iface iface = Iface::undecided;
    bool input_open = false;   ///< the line-mode input file has been opened
    int input_unit = -1;       ///< the unit it was opened on
    int failed_reads = 0;      ///< consecutive failed reads of the terminal input unit
    bool prompt_open = false;  ///< a prompt line stands open on the terminal output unit
    /// True while the command being run was read from the macro file that is
    /// being replayed (set by the answer step for the interpreter).
    bool command_from_macro = false;
    /// The last answer read, for the message of a batch run that ends at it:
    /// its unit, its record as read, whether the read met the end of the
    /// input, and the number of records read so far from the line-mode input
    /// file (the line number of an answer read from it).
    int reads = 0;  ///< answers read in the run, from any unit
    int last_unit = -1;
    std::string last_answer;
    bool last_ended = false;
    int input_records = 0;
};
inline DialogueState DLGSTATE;

// The dialogue, started by the program's start on its terminal and input
// files, lives as long as the process; reset_dialogue() is its one reset.
inline const bool DLGSTATE_kept = plat::keep_for_process(DLGSTATE);

}  // namespace dialogue::detail
