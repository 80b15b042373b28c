// Exit codes of the ends that the dialogue library takes itself.  Every one
// goes through frame::PGEXIT; 0 stays for the normal end of a run (the menu
// window closed by the user ends with it too), so a script or a parent
// process can tell why a run stopped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dialogue {

/// The line-mode input file "DORVAK.INP" cannot be opened.
inline constexpr int EXIT_NO_INPUT_FILE = 2;
/// The input has ended: the 21st end of file in a row without an answer read
/// in between (all answers of the line-mode input file are used up).
inline constexpr int EXIT_INPUT_ENDED = 3;
/// A batch run that cannot go on (batch switch IBATCH 2 or more): an answer
/// was refused, the input ended, or a macro command failed.
inline constexpr int EXIT_BATCH_STOP = 4;

/// The one batch-stop rule: when the batch switch IBATCH is 2 or more, ends
/// the run with EXIT_BATCH_STOP after one line on standard error naming WHY;
/// otherwise returns and the caller goes on.
void stop_if_batch(std::string_view why);

/// An answer that its question took but the caller refuses (a line that does
/// not exist, a plotting device that cannot be plotted on, a file name that
/// cannot be used): in a batch run the run ends at that answer as at an
/// answer the question itself refuses, with the lines on the listing that
/// name QUESTION and the answer (batch switch 2 or more: EXIT_BATCH_STOP);
/// otherwise it returns and the caller asks again.
void refuse_answer(std::string_view question);

/// An answer as the message of a batch run that ends at it names it: its
/// text as read, and where it was read (its line in DORVAK.INP, typed in the
/// menu window, or from a macro file).
struct AnswerMark {
    int reads = 0;       ///< the answers read in the run up to it
    int unit = -1;       ///< the unit it was read from (-1 none)
    int line = 0;        ///< its line in DORVAK.INP
    bool typed = false;  ///< typed in the menu window
    bool ended = false;  ///< the read met the end of the input
    std::string text;
};

/// The answer read last.
AnswerMark last_answer();

/// refuse_answer for an answer read before the last one: the message names
/// MARK (taken with last_answer() right after that answer was read), so
/// that a caller that asks more before it can judge the answer (a file name
/// and then whether to append) names the answer it refuses.
void refuse_answer(std::string_view question, const AnswerMark& mark);

/// The check of an answer that names a file: a name holding a control
/// character (a NUL, a tab, an escape...) would be cut off or taken into the
/// file's name by the system, so it is refused.  When NAME holds one, two
/// lines say so on the dialogue's output (the character shown as "?") and
/// the answer is refused as by refuse_answer(QUESTION): a batch run ends
/// there, an interactive caller asks again.  Returns true when refused.
[[nodiscard]] bool refuse_file_name(std::string_view name, std::string_view question);

/// The check of the length of an answer that names a file: a name of more
/// than MAXLEN bytes (leading and trailing blanks aside; the system counts a
/// name in bytes, and a character such as "ü" takes two) would have to be
/// cut to another file's name, so it is refused.  When NAME is longer, two
/// lines say so on the dialogue's output, with its length and the limit
/// (" *** The name given has 300 characters: this file name takes at most
/// 255."; for a name with characters of more than one byte in bytes: "has
/// 260 bytes: this file name takes at most 255 bytes."), and the answer is
/// refused as by refuse_answer(QUESTION).
/// Returns true when refused.
[[nodiscard]] bool refuse_long_file_name(std::string_view name, std::size_t maxlen, std::string_view question);

}  // namespace dialogue
