// Command-line keys: parsing /KEY and /KEY=VALUE arguments (also from an
// argument file), the table of known keys, and the typed queries on them.
#include "shell/keys.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <system_error>

#include "platform/os.hpp"
#include "platform/run.hpp"
#include "shell/hostsvc.hpp"
#include "shell/mainwin.hpp"

namespace shell {
namespace {

namespace os = plat::os;

// ------------------------------------------------------------ the key table

struct KeyDef {
    // The full name, without the slash. Its spelling is also the name under which a value is
    // stored, however short the user typed it.
    const char* name;
    // True gives the key a second name with NO in front, such as NOHEADER for HEADER.
    bool negatable;
    const char* reserved;
    // One of the KEY_ types; set_known() chooses by it how a value is checked and what is stored.
    int type;
    // The allowed words of a KEY_KEYWORD key, empty for the other types. Their position is the
    // stored integer, and the first one is what the NO form stands for, so a negatable keyword key
    // needs its "off" word first.
    std::vector<std::string> values;
};

// The position in the table is the key's index, as used by SetKnownArg(), key_name() and
// ARGINFO_INDEX. Inserting or moving an entry changes those numbers for everyone who uses them.
const std::array<KeyDef, NKEYS>& key_table() {
    static const std::array<KeyDef, NKEYS> table{{
        {"EXECUTABLE", false, "", KEY_FILE, {}},
        {"HEADER", true, "", KEY_KEYWORD, {"NONE", "SHORT"}},
        {"PREFIX", false, "", KEY_FILE, {}},
        {"NAME", false, "", KEY_FILE, {}},
        {"STATUS", false, "", KEY_KEYWORD, {"OLD", "NEW", "UNKNOWN"}},
        {"ARGFILE", true, "", KEY_FILE, {}},
        {"INTERFACE", false, "", KEY_KEYWORD, {"LINE", "WINDOWS", "PICK", "COMMAND"}},
        {"COMPANY-NAME", true, "", KEY_TEXT, {}},
        {"DISPLAY-DEVICE", false, "", KEY_KEYWORD,
         {"3279", "APOLLO", "CDC-721", "DUMMY", "EGA", "SVGA-600x800", "SVGA-1024x768", "TDV-2200", "TPAZ-MONO",
          "TPAZ-COLOUR", "TX4014-15-16-54", "TX4105", "TX4107-09-13-15", "VT125", "VT240", "VT340", "VGA",
          "WESTWARD-3219", "WESTWARD-3220", "X-WINDOW"}},
        {"DISPLAY-COLOUR", false, "", KEY_KEYWORD, {"ON", "OFF"}},
        {"PLOT-COLOUR", false, "", KEY_KEYWORD, {"ON", "OFF", "GREYSCALE"}},
        {"PLOT-FORMAT", false, "", KEY_KEYWORD,
         {"CGM-BINARY", "HPGL-2", "HPGL-7470", "HPGL-7550", "LN03-PLUS", "POSTSCRIPT", "ZORVA-NEUTRAL",
          "WINDOWS-PRINTER"}},
        {"PLOT-PAGE-SIZE", false, "", KEY_KEYWORD, {"A0", "A1", "A2", "A3", "A4", "A5"}},
        {"PLOT-ORIENTATION", false, "", KEY_KEYWORD, {"PORTRAIT", "LANDSCAPE"}},
        {"READ-SUPERELEMENT", true, "", KEY_INTEGER, {}},
        {"WRITE-SUPERELEMENT", true, "", KEY_INTEGER, {}},
        {"COMMAND-FILE", true, "", KEY_FILE, {}},
        {"FORCED-EXIT", true, "", KEY_FLAG, {}},
        {"MENUFILE", true, "", KEY_FILE, {}},
        {"HELPFILE", true, "", KEY_FILE, {}},
        {"ARGINFO", true, "", KEY_KEYWORD, {"NONE", "ERROR", "ALL"}},
        {"STRUCTURE-TYPE", false, "", KEY_TEXT, {}},
        {"EYEDIR-X", false, "", KEY_REAL, {}},
        {"EYEDIR-Y", false, "", KEY_REAL, {}},
        {"EYEDIR-Z", false, "", KEY_REAL, {}},
        {"PROGRAM", true, "", KEY_TEXT, {}},
        {"VERSION", true, "", KEY_TEXT, {}},
        {"MODE", true, "", KEY_TEXT, {}},
        {"PARENT-NETADDR", false, "", KEY_INTEGER, {}},
        {"PARENT-NODE", false, "", KEY_TEXT, {}},
        {"NETDEBUG", true, "", KEY_FLAG, {}},
        {"WINDOW-SIZE", false, "", KEY_INTEGER, {}},
        {"PRINT-FORMFEED", false, "", KEY_KEYWORD, {"ASCII", "FORTRAN"}},
        {"INPUT-FILE", true, "", KEY_FILE, {}},
    }};
    return table;
}

// The position of ARGINFO in the table, counted from 0. It must move with the entry, or
// set_known() would take the verbosity from another key.
constexpr int ARGINFO_INDEX = 20;

// ------------------------------------------------------------ the argument state

struct ArgState {
    // Set once the name lists below are filled; reset_arguments() leaves it on because the lists
    // depend on the key table alone.
    bool built = false;
    std::vector<std::string> names;  // the 34 names, then "NO" + each negatable name
    // Leads from a matched name back to its key, so HEADER and NOHEADER both give 1. Runs parallel
    // to names, as name_negated does.
    std::vector<int> name_key;       // key index of each entry of names
    std::vector<bool> name_negated;
    std::array<int, NKEYS> slot{};   // slot of each key's stored argument, -1 until given
    // The arguments in the order first given. A repeated name is overwritten in place, so a
    // position stays valid until reset_arguments() empties the list.
    std::vector<StoredArg> args;
    // It doubles as an error signal: parse_arguments() counts an error whenever a word leaves text
    // here.
    std::string message;             // the message buffer (at most 99 characters)
    // The index of the ARGINFO keyword: 0 prints no messages, 1 prints them, and 2 also lists the
    // arguments as they are stored.
    int verbosity = 1;
    // While false, an argument that is already stored keeps its value and only new names are
    // added.
    bool override_on = true;
    // Counts the words without a slash across calls of parse_arguments(), until reset_arguments()
    // clears it.
    int positional = 0;
};

// The keys of the command line, evaluated at the program's start: they live
// as long as the process; reset_arguments() forgets them.
ArgState g_args;
const bool g_args_kept = plat::keep_for_process(g_args);

ArgState& state() { return g_args; }

// Runs once and returns at once afterwards, so each public entry that needs the names can call it
// freely.
void build_names() {
    ArgState& s = state();
    if (s.built) return;
    const auto& t = key_table();
    s.names.clear();
    s.name_key.clear();
    s.name_negated.clear();
    for (int k = 0; k < NKEYS; ++k) {
        s.names.emplace_back(t[static_cast<std::size_t>(k)].name);
        s.name_key.push_back(k);
        s.name_negated.push_back(false);
    }
    // The NO names follow in a second pass, so that the first NKEYS names have the same positions
    // as the keys in the table.
    for (int k = 0; k < NKEYS; ++k) {
        if (!t[static_cast<std::size_t>(k)].negatable) continue;
        s.names.push_back(std::string("NO") + t[static_cast<std::size_t>(k)].name);
        s.name_key.push_back(k);
        s.name_negated.push_back(true);
    }
    s.slot.fill(-1);
    s.built = true;
}

// The cast is needed because toupper is undefined for a negative char, which a letter outside
// ASCII can be.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool same_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Line ends and NUL bytes separate words too, so text from a file or a padded buffer can be parsed
// as it stands.
bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

void write_stdout(std::string_view s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
}

// Formats MSG into the message buffer (cut to 99 characters).
void set_message(std::string msg) {
    // The cut may take the line end off a long message; issue_message() puts one back.
    if (msg.size() > 99) msg.resize(99);
    state().message = std::move(msg);
}

// Issues the buffered message on standard output and clears the buffer.
void issue_message() {
    ArgState& s = state();
    if (s.message.empty()) return;
    // With verbosity 0 the text is dropped unprinted, but the buffer is still emptied, or the next
    // word would be counted as an error as well.
    if (s.verbosity >= 1) {
        std::string line = "Cmd.Line: " + s.message;
        if (line.back() != '\n') line += '\n';
        write_stdout(line);
    }
    s.message.clear();
}

// Stores an argument.  Returns 0 (STORED tells whether anything changed) or -2
// when every slot is in use.
int store_arg(std::string_view name, int type, int ivalue, double rvalue, std::optional<std::string_view> text,
              bool* stored = nullptr, int* slot_out = nullptr) {
    // Looks for NAME in full, without regard to case. Abbreviations must have been resolved
    // before, as assign() and set_known() do for known keys.
    ArgState& s = state();
    if (stored) *stored = false;
    int slot = -1;
    for (std::size_t i = 0; i < s.args.size(); ++i) {
        if (same_nocase(s.args[i].name, name)) {
            slot = static_cast<int>(i);
            break;
        }
    }
    if (slot < 0) {
        // The limit applies to new names only: with all places taken, an argument already present
        // can still be replaced.
        if (static_cast<int>(s.args.size()) >= MAX_ARGS) {
            set_message("Too many command line arguments. Max " + std::to_string(MAX_ARGS) + " allowed.\n");
            return -2;
        }
        s.args.emplace_back();
        slot = static_cast<int>(s.args.size()) - 1;
    } else if (!s.override_on) {
        // The old value stays. This counts as success with STORED false, and the slot is still
        // reported.
        if (slot_out) *slot_out = slot;
        return 0;
    }
    StoredArg& a = s.args[static_cast<std::size_t>(slot)];
    a.name = std::string(name);
    a.type = type;
    a.ivalue = ivalue;
    a.rvalue = rvalue;
    // The text is copied, as the view points into the caller's line. An absent text is kept apart
    // from an empty one: the queries for text report the first as missing.
    a.text = text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
    if (stored) *stored = true;
    if (slot_out) *slot_out = slot;
    if (s.verbosity >= 2) {
        write_stdout("     /" + a.name + " = " + (a.text ? *a.text : std::string("(Not specified)")) + "\n");
    }
    return 0;
}

// Stores one key of the table after checking VALUE against its type. Returns 0, -1 when the value
// is refused, or -2 when no place is left. A refusal leaves an earlier value of the key untouched,
// and its message waits in the buffer for the caller to issue.
int set_known(int index, bool negated, std::optional<std::string_view> value) {
    ArgState& s = state();
    if (index < 0 || index >= NKEYS) {
        set_message("SetKnownArg called with illegal index: " + std::to_string(index) + "\n");
        return -1;
    }
    const KeyDef& k = key_table()[static_cast<std::size_t>(index)];
    const std::string kname = k.name;
    int st = 0;
    bool stored = false;
    int slot = -1;
    int ivalue = 0;
    switch (k.type) {
        case KEY_FLAG:
            // The state comes from the form of the key alone: /NETDEBUG stores 1 and ON,
            // /NONETDEBUG stores 0 and OFF.
            ivalue = negated ? 0 : 1;
            st = store_arg(kname, k.type, ivalue, 0.0, negated ? "OFF" : "ON", &stored, &slot);
            break;
        case KEY_KEYWORD:
            if (negated) {
                // The NO form means the first keyword, index 0: /NOHEADER stores NONE.
                st = store_arg(kname, k.type, 0, 0.0, k.values.front(), &stored, &slot);
            } else if (!value) {
                set_message("/" + kname + " must have a value.\n");
                return -1;
            } else {
                // The value may be shortened like a key name. The full keyword is stored with its
                // index, so /PLOT-ORIENTATION=LAND gives 1 and LANDSCAPE.
                const int m = match_name(k.values, *value);
                if (m >= 0) {
                    ivalue = m;
                    st = store_arg(kname, k.type, m, 0.0, k.values[static_cast<std::size_t>(m)], &stored, &slot);
                } else if (m == -2) {
                    // An unknown word is accepted and kept as typed, with -1 marking that it is
                    // none of the listed keywords.
                    ivalue = -1;
                    st = store_arg(kname, k.type, -1, 0.0, *value, &stored, &slot);
                } else {
                    return -1;  // an ambiguous keyword value is ignored in silence
                }
            }
            break;
        case KEY_FILE:
        case KEY_TEXT:
            // The NO form stores the key without text, which the text queries report as no value,
            // and drops any value typed with it.
            st = store_arg(kname, k.type, 0, 0.0, negated ? std::optional<std::string_view>{} : value, &stored, &slot);
            break;
        case KEY_INTEGER:
        case KEY_REAL: {
            const bool integer = k.type == KEY_INTEGER;
            if (negated) {
                // A negated number has no text: arg_real() then gives none, while arg_int() gives
                // 0.
                st = store_arg(kname, k.type, 0, 0.0, std::nullopt, &stored, &slot);
                break;
            }
            double x = 0.0;
            int i = 0;
            const bool ok = value && (integer ? integer_value(*value, i) : real_value(*value, x));
            if (!ok) {
                const char* what = integer ? " must have an integer value.\n" : " must have a numerical value.\n";
                if (value) set_message("/" + kname + "(=" + std::string(*value) + ")" + what);
                else set_message("/" + kname + what);
                return -1;
            }
            // An integer is stored in both number fields, so arg_real() can answer for it too. A
            // real key leaves the integer field 0. The text stays as the user typed it.
            if (integer) x = i;
            ivalue = integer ? i : 0;
            st = store_arg(kname, k.type, ivalue, x, value, &stored, &slot);
            break;
        }
        default:
            set_message("Illegal argument type for: /" + kname + "\n");
            return -1;
    }
    if (st != 0) return st;
    if (slot >= 0) s.slot[static_cast<std::size_t>(index)] = slot;
    // The new verbosity applies from the next word on. STORED matters here: an ARGINFO in the
    // argument file must not change the level when the command line has already set one.
    if (stored && index == ARGINFO_INDEX) s.verbosity = ivalue;
    return 0;
}

// Assigns NAME := VALUE (VALUE may be absent).
int assign(std::string_view name, std::optional<std::string_view> value) {
    // An empty name is passed over without an error.
    if (name.empty()) return 0;
    ArgState& s = state();
    // Matched against the known names and their NO forms: HEA means HEADER, while HE fits HELPFILE
    // as well and is refused as ambiguous.
    const int m = match_name(s.names, name);
    if (m == -1) {
        set_message("Ambiguous match: /" + std::string(name) + " has been ignored.\n");
        return -1;
    }
    // A name the table does not know is not an error. It is stored as text under the name as
    // typed, so callers can query keys of their own; ARG1 to ARG3 are kept this way too.
    if (m == -2) return store_arg(name, KEY_TEXT, 0, 0.0, value);
    return set_known(s.name_key[static_cast<std::size_t>(m)], s.name_negated[static_cast<std::size_t>(m)], value);
}

// Finds a stored argument by the name matcher; STATUS 0 found, 1 none, 2 ambiguous.
const StoredArg* find_arg(std::string_view name, int& status) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
    // The name is matched against the arguments given so far and not against the key table, so HE
    // finds HEADER as long as HELPFILE has not been given. The pointer returned leads into the
    // argument list, and storing another argument may move that list; take what is needed from it
    // first.
    const ArgState& s = state();
    std::vector<std::string> names;
    names.reserve(s.args.size());
    for (const auto& a : s.args) names.push_back(a.name);
    const int m = match_name(names, name);
    if (m == -1) {
        status = 2;
        return nullptr;
    }
    if (m < 0) {
        status = 1;
        return nullptr;
    }
    status = 0;
    return &s.args[static_cast<std::size_t>(m)];
}

// Does CANDIDATE match TEXT?  EXACT tells whether the whole candidate was used.
bool matches(std::string_view cand, std::string_view text, bool& exact) {
    // TEXT fits when it is a beginning of CANDIDATE, or when its hyphens jump to the candidate's
    // next hyphen. A candidate containing a blank allows no such jumps.
    const bool hyphen_allowed = cand.find(' ') == std::string_view::npos;
    std::size_t i = 0, j = 0;
    while (i < text.size()) {
        const char tc = upper(text[i]);
        if (j < cand.size() && tc == upper(cand[j])) {
            ++i;
            ++j;
            continue;
        }
        // Reached when the typed hyphen does not meet one in the candidate: the rest of the
        // current part is skipped. For D-C and DISPLAY-COLOUR, D matches, the hyphen jumps over
        // ISPLAY, and C matches the start of COLOUR. A hyphen in first place never jumps.
        if (tc == '-' && i > 0 && hyphen_allowed) {
            const std::size_t h = cand.find('-', j);
            if (h == std::string_view::npos) return false;
            ++i;
            j = h + 1;
            continue;
        }
        return false;
    }
    // What counts is reaching the end of the candidate, so D-COLOUR is an exact match for
    // DISPLAY-COLOUR although letters were skipped.
    exact = j == cand.size();
    return true;
}

}  // namespace

// ------------------------------------------------------------ public operations

int match_name(std::span<const std::string> candidates, std::string_view text) {
    // Gives the position of the matching candidate, -1 when several fit equally well, or -2 when
    // none does. An empty text fits nothing; without this test it would count as the beginning of
    // every candidate.
    if (text.empty()) return -2;
    int exact_idx = -1, nexact = 0, abbr_idx = -1, nabbr = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        bool exact = false;
        if (!matches(candidates[c], text, exact)) continue;
        if (exact) {
            if (nexact == 0) exact_idx = static_cast<int>(c);
            ++nexact;
        } else {
            if (same_nocase(candidates[c], "EXIT")) continue;  // only ever matched in full
            if (nabbr == 0) abbr_idx = static_cast<int>(c);
            ++nabbr;
        }
    }
    // One exact match wins over any number of abbreviations: with NEW and NEWER as candidates,
    // "new" gives NEW.
    if (nexact == 1) return exact_idx;
    // Two exact matches are ambiguous as well, which can happen when hyphen jumps reach the end of
    // both candidates.
    if (nexact > 1) return -1;
    if (nabbr > 1) return -1;
    if (nabbr == 1) return abbr_idx;
    return -2;
}

// X is set on success only. Trailing blanks are allowed; leading blanks and any other text after
// the number are refused.
bool real_value(std::string_view value, double& x) {
    std::size_t n = value.size();
    while (n > 0 && value[n - 1] == ' ') --n;
    if (n == 0) return false;
    // The first character must be able to begin a number. This turns away a leading blank as well
    // as words such as "inf" and "nan", which from_chars would accept.
    if (std::string_view("0123456789.+-").find(value.front()) == std::string_view::npos) return false;
    std::string s(value);
    // Accepts the Fortran exponent letter: 1.5D3 is read as 1.5e3, that is 1500.
    for (char& c : s)
        if (c == 'd' || c == 'D') c = 'e';
    std::size_t start = 0;
    // from_chars does not take a leading plus, so it is stepped over here. A second sign is
    // refused first, or "+-5" would be read as -5.
    if (s[0] == '+') {
        if (s.size() < 2 || s[1] == '+' || s[1] == '-') return false;
        start = 1;
    }
    double v = 0.0;
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    const auto [p, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc{}) return false;
    // from_chars stops at the first character it cannot use, so the rest has to be looked at: "12
    // " passes and "12abc" does not.
    for (const char* q = p; q < last; ++q)
        if (*q != ' ') return false;
    // Catches "-inf", which gets past the test of the first character.
    if (!std::isfinite(v) || std::fabs(v) >= DBL_MAX) return false;
    x = v;
    return true;
}

bool integer_value(std::string_view value, int& i) {
    double x = 0.0;
    if (!real_value(value, x)) return false;
    // Any spelling of a whole number will do: 2.0 and 1e3 are accepted, 2.5 is not.
    if (x != std::trunc(x)) return false;
    // The range is tested before the conversion, since converting a double that does not fit an
    // int is undefined. The limits are narrower than int itself: 2147483647 is refused.
    if (x < -2147483647.0 || x > 2147483646.0) return false;
    i = static_cast<int>(x);
    return true;
}

std::string_view key_name(int index) {
    if (index < 0 || index >= NKEYS) return {};
    return key_table()[static_cast<std::size_t>(index)].name;
}

// Sets a key by its table index for callers outside the parser. Any message is issued at once, so
// it cannot be mistaken for an error of the next parsed word. Returns what set_known() gives, or
// -99 when memory runs out.
int SetKnownArg(int index, bool negated, std::optional<std::string_view> value) {
    try {
        build_names();
        const int st = set_known(index, negated, value);
        issue_message();
        return st;
    } catch (const std::bad_alloc&) {
        return -99;
    }
}

// Takes one word or key per turn, stores it through assign() and then looks for a message left
// behind. Errors are counted and the parsing goes on, except after an equals sign without a value.
// Returns the number of errors, or -1 when LINE holds nothing but separators.
int parse_arguments(std::string_view line) {
    ArgState& s = state();
    build_names();
    const std::size_t n = line.size();
    std::size_t i = 0;
    int errors = 0;
    bool any_word = false;
    while (true) {
        while (i < n && is_separator(line[i])) ++i;
        if (i >= n) break;
        any_word = true;
        bool stop = false;
        const char c = line[i];
        // Only words beginning with -L are options here; another word with a leading hyphen is
        // taken as a positional argument. -L and -LINE mean /INTERFACE=LINE, while a longer word
        // such as -LINEAR is reported and skipped.
        if (c == '-' && i + 1 < n && upper(line[i + 1]) == 'L') {
            std::size_t j = i;
            while (j < n && !is_separator(line[j])) ++j;
            const std::string_view word = line.substr(i, j - i);
            if (same_nocase(word, "-L") || same_nocase(word, "-LINE")) {
                assign("INTERFACE", std::string_view("LINE"));
            } else {
                const bool line_word = word.size() >= 5 && same_nocase(word.substr(0, 5), "-LINE");
                set_message(std::string(word.substr(0, line_word ? 5 : 2)) + " must stand by itself.\n");
            }
            i = j;
        } else if (c == '/') {
            ++i;
            // The key ends at a separator, an equals sign or the next slash, so /A/B is two keys.
            std::size_t k = i;
            while (k < n && !is_separator(line[k]) && line[k] != '=' && line[k] != '/') ++k;
            const std::string_view key = line.substr(i, k - i);
            i = k;
            if (key.empty()) {
                set_message("Missing command line argument after / \n");
                while (i < n && !is_separator(line[i]) && line[i] != '/') ++i;  // drop the rest of the word
            } else {
                while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
                // Blanks and tabs are allowed on both sides of the equals sign: /NAME = X gives
                // NAME the value X.
                if (i < n && line[i] == '=') {
                    ++i;
                    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
                    // Quotes let a value hold blanks and slashes. It runs to the next quote of the
                    // same kind, or to the end of the line when there is none. An empty pair of
                    // quotes is a valid, empty value.
                    if (i < n && (line[i] == '\'' || line[i] == '"')) {
                        const char q = line[i];
                        ++i;
                        std::size_t e = line.find(q, i);
                        if (e == std::string_view::npos) e = n;
                        const std::string_view value = line.substr(i, e - i);
                        i = e < n ? e + 1 : n;
                        assign(key, value);
                    } else {
                        // Without quotes a slash ends the value and starts the next key, so a path
                        // containing slashes has to be quoted.
                        std::size_t e = i;
                        while (e < n && !is_separator(line[e]) && line[e] != '/') ++e;
                        const std::string_view value = line.substr(i, e - i);
                        i = e;
                        // Nothing between the equals sign and the next word or key ends the
                        // parsing of the whole line; what follows is not read.
                        if (value.empty()) {
                            set_message("Missing value after /" + std::string(key) + "= \n");
                            stop = true;
                        } else {
                            assign(key, value);
                        }
                    }
                } else {
                    assign(key, std::nullopt);
                }
            }
        } else {
            std::size_t e = i;
            while (e < n && !is_separator(line[e]) && line[e] != '/') ++e;
            const std::string_view word = line.substr(i, e - i);
            i = e;
            // Bare words become ARG1, ARG2 and ARG3. Later ones are counted but not stored.
            ++s.positional;
            if (s.positional <= 3) assign("ARG" + std::to_string(s.positional), word);
        }
        // The message buffer is the only sign of an error here, because the results of assign()
        // are not looked at. An ambiguous keyword value leaves no message and so is not counted.
        if (!s.message.empty()) {
            ++errors;
            issue_message();
        }
        if (stop) break;
    }
    return any_word ? errors : -1;
}

// Adds the settings of the file named by ARGFILE, taking the sections headed [PROGRAM's name] or
// [ZORVA]. Without the key, with its NO form or when the file cannot be opened, nothing changes.
void read_argument_file(std::string_view program) {
    ArgState& s = state();
    build_names();
    int st = 0;
    const StoredArg* a = find_arg("ARGFILE", st);
    if (st != 0 || !a || !a->text) return;
    const std::string name = *a->text;
    auto f = os::open_file(os_path(name), os::OpenMode::read_only);
    if (!f) {
        if (s.verbosity >= 2) write_stdout("Arg. file :  " + name + " not found\n");
        return;
    }
    os::File file(f.value);
    std::string content;
    std::array<std::byte, 4096> buf{};
    while (true) {
        auto r = os::read(file.get(), buf);
        // A failed read ends the loop just as the end of the file does, and what has been read so
        // far is used.
        if (!r || r.value == 0) break;
        for (std::size_t k = 0; k < r.value; ++k) content.push_back(static_cast<char>(buf[k]));
    }
    if (s.verbosity >= 2) write_stdout("Reading arg. file:  " + name + " \n");

    // What was given on the command line wins over the file; within the file the first setting of
    // a name wins. The switch must be turned on again after the loop, or later arguments could not
    // replace stored ones.
    s.override_on = false;
    bool in_section = false;
    std::size_t pos = 0;
    while (pos < content.size()) {
        // one piece of at most 255 characters, ending after a line end
        std::size_t end = pos;
        // A line of more than 255 characters goes on as a further piece, which is treated like a
        // line of its own.
        while (end < content.size() && end - pos < 255) {
            if (content[end++] == '\n') break;
        }
        std::string_view piece(content.data() + pos, end - pos);
        pos = end;
        while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.remove_suffix(1);
        std::size_t b = 0;
        while (b < piece.size() && (piece[b] == ' ' || piece[b] == '\t')) ++b;
        piece.remove_prefix(b);
        if (!piece.empty() && piece.front() == '[') {
            std::size_t close = piece.find(']');
            std::string_view section = piece.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                                      : close - 1);
            // A new heading switches the reading on or off until the next one. Lines before the
            // first heading belong to no section and are skipped.
            in_section = same_nocase(section, program) || same_nocase(section, "ZORVA");
            continue;
        }
        if (!in_section || piece.empty()) continue;
        // The slash may be left out in the file: HEADER=SHORT is parsed as /HEADER=SHORT.
        const std::string line = piece.front() == '/' ? std::string(piece) : "/" + std::string(piece);
        if (parse_arguments(line) > 0) {
            set_message("Cannot interpret: " + line + "\n");
            issue_message();
        }
    }
    s.override_on = true;
}

// Runs the start of the program in order: the program name, the command line, the argument file,
// then Velmain(), and last the two handles. The result is 0 on each path; trouble shows only in
// the printed messages.
int eval_keys(long instance, std::string_view program, std::string_view args) {
    try {
        build_names();
    } catch (const std::bad_alloc&) {
        write_stdout("OUT OF MEMORY\n");
        return 0;
    }
    try {
        const int st = assign("EXECUTABLE", program);
        issue_message();
        if (st != -99) {
            const int errors = parse_arguments(" " + std::string(args) + " ");
            if (errors > 0) {
                set_message(errors == 1 ? std::string("1 error in parsing of command line arguments.\n")
                                        : std::to_string(errors) + " errors in parsing of command line arguments.\n");
                issue_message();
            }
            // This has to follow the command line, which may supply the ARGFILE key and whose
            // values must be in place before the file is read.
            read_argument_file(program);
        }
    } catch (const std::bad_alloc&) {
        write_stdout("OUT OF MEMORY\n");
    }
    // This stands outside the try blocks, so it is reached even when memory ran out while the
    // arguments were being stored.
    const long hwnd = Velmain(instance, program);
    if (hwnd == 0) return 0;
    try {
        // The handles are stored directly, past the name matcher and without text: arg_int()
        // returns them, while arg_text() and cmdarg_value() report no value.
        store_arg("HWND", KEY_INTEGER, static_cast<int>(hwnd), 0.0, std::nullopt);
        store_arg("HINST", KEY_INTEGER, static_cast<int>(instance), 0.0, std::nullopt);
        issue_message();
    } catch (const std::bad_alloc&) {
        write_stdout("OUT OF MEMORY\n");
    }
    return 0;
}

// The defaults stand in front, so a key in the user's own command line comes later and replaces
// them: a typed /INTERFACE=LINE overrides PICK.
std::string entry_argument_text(std::string_view program, std::string_view command_line) {
    return "/NOHEADER /INTERFACE=PICK /NAME=" + std::string(program) + std::string(command_line);
}

int eval_command_line(std::string_view program, std::string_view command_line, long instance) {
    return eval_keys(instance, program, entry_argument_text(program, command_line));
}

// Rebuilds one line from the separate words, leaving out the program name in argv[0] and null
// entries.
std::string join_command_line(int argc, const char* const* argv) {
    std::string out;
    for (int k = 1; k < argc; ++k) {
        if (!argv || !argv[k]) continue;
        std::string w = argv[k];
        const bool blanks = w.find_first_of(" \t") != std::string::npos;
        const std::size_t eq = w.find('=');
        // The words arrive without the quotes typed in the shell, so a key value with blanks needs
        // new ones or the parser would split it: /NAME=my file becomes /NAME="my file". Single
        // quotes are used when the value itself holds a double quote.
        if (blanks && !w.empty() && w.front() == '/' && eq != std::string::npos) {
            const std::string value = w.substr(eq + 1);
            const char q = value.find('"') == std::string::npos ? '"' : '\'';
            w = w.substr(0, eq + 1) + q + value + q;
        }
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// VALUE keeps its length: the text is cut or padded with blanks to fit. STATUS is 0 when found, 1
// when absent or without text, 2 when the name is ambiguous, -4 when the text was cut and -99 when
// memory ran out.
void cmdarg_value(std::string_view name, std::string& value, int& status) {
    // Blanked first, so that every failure leaves blanks instead of the caller's old content.
    std::fill(value.begin(), value.end(), ' ');
    try {
        build_names();
        int st = 0;
        const StoredArg* a = find_arg(name, st);
        if (st != 0) {
            status = st;
            return;
        }
        if (!a->text) {
            status = 1;
            return;
        }
        const std::string& t = *a->text;
        const std::size_t n = std::min(t.size(), value.size());
        std::copy_n(t.begin(), n, value.begin());
        status = t.size() > value.size() ? -4 : 0;
    } catch (const std::bad_alloc&) {
        status = -99;
    }
}

// An absent argument, an ambiguous name and an argument without text all give none.
std::optional<std::string> arg_text(std::string_view name) {
    int st = 0;
    const StoredArg* a = find_arg(name, st);
    if (st != 0 || !a->text) return std::nullopt;
    return *a->text;
}

// The type is not checked, so the meaning depends on the key: the number of an integer key, the
// position of a keyword (-1 for an unknown one), 0 or 1 for a flag, and 0 for text, file and real
// keys.
std::optional<int> arg_int(std::string_view name) {
    int st = 0;
    const StoredArg* a = find_arg(name, st);
    if (st != 0) return std::nullopt;
    return a->ivalue;
}

std::optional<double> arg_real(std::string_view name) {
    int st = 0;
    const StoredArg* a = find_arg(name, st);
    if (st != 0) return std::nullopt;
    // The text shows that a number was really given: without this test a negated key would answer
    // 0.0.
    if (!a->text || (a->type != KEY_REAL && a->type != KEY_INTEGER)) return std::nullopt;
    return a->rvalue;
}

// Three answers are possible: true for the key, false for its NO form, and none when it was not
// given or is no flag.
std::optional<bool> arg_flag(std::string_view name) {
    int st = 0;
    const StoredArg* a = find_arg(name, st);
    if (st != 0 || a->type != KEY_FLAG) return std::nullopt;
    return a->ivalue != 0;
}

// This is the live list and not a copy: storing or resetting arguments changes what the caller
// sees and may invalidate references to its elements.
const std::vector<StoredArg>& stored_args() { return state().args; }

// Forgets the arguments and restores the starting state, so that a new command line can be parsed.
// The name lists stay, being the same for every run.
void reset_arguments() {
    ArgState& s = state();
    s.args.clear();
    s.message.clear();
    s.verbosity = 1;
    s.override_on = true;
    s.positional = 0;
    s.slot.fill(-1);
}

}  // namespace shell
