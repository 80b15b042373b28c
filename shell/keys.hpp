// Command-line keys: the named arguments of the run.
//
// The entry turns the command line into keys given as /KEY or /KEY=VALUE,
// checked against a fixed table of 34 known keys (EXECUTABLE, HEADER, ...,
// INPUT-FILE), with an optional argument file named by ARGFILE, and stores
// them for the run.  Key names and keyword values may be abbreviated, also
// part by part at hyphens (P-F for PLOT-FORMAT); a negatable key is negated
// by the prefix NO (/NOHEADER); "-L" or "-LINE" standing alone means
// /INTERFACE=LINE; any other /KEY=VALUE is stored as text under the name as
// typed (/RUN-MODE=BATCH).  Messages about refused words go to standard
// output as "Cmd.Line: <message>"; no error in the keys stops the start.
//
//     // at the process start:
//     shell::eval_command_line("DORVAK", shell::join_command_line(argc, argv));
//     // anywhere later:
//     std::string iface(10, ' '); int st;
//     shell::cmdarg_value("INTERFACE", iface, st);            // "PICK      ", 0
//     std::optional<std::string> p = shell::arg_text("PLOT-FORMAT");
//     std::optional<int> hwnd = shell::arg_int("HWND");
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

/// Types of the known keys.
enum KeyType : int { KEY_FLAG = 1, KEY_KEYWORD = 2, KEY_FILE = 3, KEY_TEXT = 4, KEY_INTEGER = 5, KEY_REAL = 6 };

/// Number of known keys and of argument slots.
inline constexpr int NKEYS = 34;
inline constexpr int MAX_ARGS = 100;

/// One stored argument.  For a known key the name is the table's full name;
/// for any other key the name as typed.
struct StoredArg {
    std::string name;
    int type = KEY_TEXT;
    int ivalue = 0;
    double rvalue = 0.0;
    std::optional<std::string> text;  ///< none: given without a value
};

// ------------------------------------------------------------ evaluation

/// Evaluates the argument text ARGS for program PROGRAM: stores EXECUTABLE,
/// parses ARGS, reads the argument file named by ARGFILE (its sections named
/// PROGRAM or "ZORVA"), creates the main window and stores its handle and
/// INSTANCE as the integer arguments HWND and HINST.  Always returns 0.
[[nodiscard]] int eval_keys(long instance, std::string_view program, std::string_view args);

/// The argument text of the entry: "/NOHEADER /INTERFACE=PICK /NAME=" followed
/// by PROGRAM and, with no separator, COMMAND_LINE.
std::string entry_argument_text(std::string_view program, std::string_view command_line);

/// eval_keys with the entry's argument text (the run's start-up evaluation).
[[nodiscard]] int eval_command_line(std::string_view program, std::string_view command_line, long instance = 1);

/// The command line after the program name: argv[1..] joined by one blank.
/// A word holding blanks that has the form /KEY=VALUE gets its value quoted.
std::string join_command_line(int argc, const char* const* argv);

// ------------------------------------------------------------ queries

/// VALUE := blanks, then the value text of the stored argument NAME (trailing
/// blanks cut; abbreviations allowed), cut to VALUE's length.  STATUS 0
/// found, 1 not given or given without a value, 2 the name is ambiguous, -4
/// the value was longer than VALUE, -99 out of memory.
void cmdarg_value(std::string_view name, std::string& value, int& status);

/// The value text of argument NAME; none when not given, given without a
/// value, or the name is ambiguous.
std::optional<std::string> arg_text(std::string_view name);
/// The integer of argument NAME (the number of an integer key, the position
/// of a keyword value in its list or -1, 1/0 of a flag, HWND, HINST; 0 for a
/// text or a negated key); none when not given.
std::optional<int> arg_int(std::string_view name);
/// The number given for a real or integer key NAME; none when not given or
/// given negated.
std::optional<double> arg_real(std::string_view name);
/// A flag key: true for ON, false for OFF (/NO...), none when not given.
std::optional<bool> arg_flag(std::string_view name);

/// The stored arguments in the order stored.
const std::vector<StoredArg>& stored_args();

// ------------------------------------------------------------ operations

/// Stores VALUE for the known key at table index INDEX (0-based), negated or
/// not, by the key's type.  Returns 0, -1 for a refused value, -2 when the
/// 100 slots are full, -99 without memory.  A refusal is reported.
[[nodiscard]] int SetKnownArg(int index, bool negated, std::optional<std::string_view> value);

/// Parses one line of keys and stores them.  Returns the number of refused
/// words, or -1 for a line without any word.
[[nodiscard]] int parse_arguments(std::string_view line);

/// Reads the argument file named by ARGFILE, sections PROGRAM and "ZORVA".
/// Keys already stored keep their values.
void read_argument_file(std::string_view program);

/// Name matcher: the index (0-based) of TEXT among CANDIDATES, matched
/// without regard to case as a prefix, where a "-" of TEXT (not its first
/// character) may stand for the rest of a hyphen-separated part.  The exact
/// match wins; -1 ambiguous; -2 no match or empty TEXT.
int match_name(std::span<const std::string> candidates, std::string_view text);

/// The real check of a key value ("d" and "D" read as "e").
bool real_value(std::string_view value, double& x);
/// The integer check: a whole real between -2147483647 and 2147483646.
bool integer_value(std::string_view value, int& i);

/// The name of known key INDEX (0-based), "" outside 0 to 33.
std::string_view key_name(int index);

/// Forgets every stored argument and sets verbosity, override switch and the
/// positional count back to their start values (a fresh evaluation).
void reset_arguments();

}  // namespace shell
