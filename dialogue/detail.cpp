// Internal helpers of the dialogue library: prompting and reading one answer,
// macro identifier checks on replay, levels and switches, and file opening.
#include "dialogue/detail.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "dialogue/decode.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/files.hpp"
#include "frame/pgexit.hpp"
#include "platform/fio.hpp"

namespace dialogue::detail {

int open_file(int unit, std::string_view name, std::string_view status) {
    // A name with a control character names no file: said before the
    // caller's own refusal.
    if (frame::has_control_character(plat::trim_both(name))) {
        line(" *** The file name " + frame::shown_name(plat::trim_both(name)) +
             " holds a control character (shown as ?).");
        // FILOPN is not called for such a name; the caller sees a nonzero status like that of a
        // failed open.
        return frame::IOS_BAD_NAME;
    }
    // The start value is not 0, so the file counts as opened only if FILOPN says so.
    int ios = -1;
    frame::FILOPN(unit, "", plat::trim(name), "", status, "FORMATTED", ios);
    return ios;
}

void stop_run(int code, std::string_view why) {
    // The listing is flushed first, so that it stands before the reason when both streams go to
    // the same place.
    std::fflush(stdout);
    // WHY is a view and need not end with a NUL, hence the explicit length.
    std::fprintf(stderr, "DORVAK: %.*s (exit code %d)\n", static_cast<int>(why.size()), why.data(), code);
    std::fflush(stderr);
    frame::PGEXIT(code);
}

namespace {
// An answer as the listing shows it: control bytes as "?".
std::string shown_answer(std::string_view a) {
    // The bytes are compared as unsigned below: where char is signed, those above 127 would be
    // negative and turn into "?" too.
    std::string out(plat::trim(a));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return out;
}

// The lines on the listing of a batch run that ends at QUESTION, naming its
// answer MARK (none when ANSWERED is false), then the end.
void end_at(std::string_view question, const AnswerMark& mark, bool answered) {
    const std::string q(plat::trim(question));
    blank_line();
    // This must be tested before the fields of MARK: when the question has read nothing, they
    // still describe the answer to an earlier question.
    if (!answered) {
        line(" *** Batch run ends: the question failed");
        line(" ***   " + q);
    } else if (mark.ended) {
        line(" *** Batch run ends: no answer is left for the question");
        line(" ***   " + q);
    } else {
        line(" *** Batch run ends: the answer is not accepted for the question");
        line(" ***   " + q);
        std::string where;
        // A typed answer also carries the terminal input unit, so it has to be recognised before
        // the unit is compared; otherwise it would be reported as a line of the input file.
        if (mark.typed) where = "typed";
        else if (mark.unit == VORNPAR(vp::TERMIN))
            where = "line " + std::string(plat::trim_both(fmt("(I6)", mark.line))) + " of DORVAK.INP";
        else if (mark.unit >= 0) where = "from the macro file";
        // The whole answer (a refused file name ends with what names the
        // file), over lines of the listing's width, its pieces in one column.
        const std::string label = " ***   Answer (" + where + "): ";
        // Four characters of " ***" and the label's length less four make both prefixes equally
        // wide: 23 characters for "typed".
        const std::string continued = " ***" + std::string(label.size() - 4, ' ');
        for (const std::string& l : frame::name_lines(label, shown_answer(mark.text), {}, continued)) line(l);
    }
    // The run is ended last, after the lines above have named the question and its answer.
    frame::batch_failure();
}
}  // namespace

void batch_failed(std::string_view question, int reads_before) {
    if (VORNPAR(vp::IBATCH) == 0 || !frame::batch_failure_end_entered()) return;
    const AnswerMark mark = last_answer();
    // The count of answers tells whether this question read one: with 4 before and 5 now the mark
    // is its own, with 4 and 4 it belongs to an earlier question.
    end_at(question, mark, mark.reads != reads_before);
}

void batch_refused(std::string_view question, const AnswerMark& mark) {
    if (VORNPAR(vp::IBATCH) == 0 || !frame::batch_failure_end_entered()) return;
    // No count from before the question is at hand here; a mark with 0 reads was taken before any
    // answer was read.
    end_at(question, mark, mark.reads > 0);
}

Switches switches() {
    Switches s;
    // IAUX stands before IBATCH here, unlike in the struct. Most arguments are plain ints, so two
    // swapped ones would still compile.
    VORNGTA(s.iwait, s.idisp, s.ifile, s.iresu, s.iaux, s.ibatch, s.maclev, s.macin, s.macout, s.termin, s.termout);
    return s;
}

void report_failed_writes() {
    (void)plat::fio::flush_all();
    (void)frame::report_write_failures();
}

void out_args(int& ifile, int& iresu, std::span<int, 2> iaux) {
    ifile = VORNPAR(vp::IFILE);
    iresu = VORNPAR(vp::IRESU);
    iaux[0] = VORNPAR(vp::IAUX1);
    iaux[1] = VORNPAR(vp::IAUX2);
}

std::string visible(std::string_view text) { return plat::caret_form(text); }

// The unit is looked up at each call, so a changed TERMOUT takes effect with the next line.
void line(std::string_view text) { VORNOUT(" ", VORNPAR(vp::TERMOUT), text); }
void prompt(std::string_view text) { VORNOUT("$", VORNPAR(vp::TERMOUT), text); }
void blank_line() { VORNOUT(" ", VORNPAR(vp::TERMOUT), " "); }
void clear() { VORNOUT("CLEAR", VORNPAR(vp::TERMOUT), " "); }

int compress(std::string& text, int n) {
    // N is limited in a local copy, so unlike with VORNBLK the caller's count stays as it was.
    int nn = std::min(n, static_cast<int>(text.size()));
    int l = 0;
    VORNBLK(text, nn, l);
    return l;
}

std::string_view answer_proper(std::string_view answer) {
    const auto q = answer.find('\'');
    // The result is a view into ANSWER's own characters and must not outlive them; without an
    // apostrophe it is the whole answer.
    return q == std::string_view::npos ? answer : answer.substr(0, q);
}

bool identifier_of(std::string_view answer, std::size_t limit, std::string& ident) {
    int q1 = 0, q2 = 0;
    VORNCPS(answer, static_cast<int>(answer.size()), '\'', q1, q2);
    if (q1 == 0) return false;
    // Apostrophes at 5 and 7 are 2 apart and carry no identifier; at 5 and 9 they are 4 apart and
    // give positions 6 to 8. IDENT is left alone when false is returned.
    if (q2 > 0 && q2 - q1 >= 1 && q2 - q1 <= 3) return false;
    const std::size_t from = static_cast<std::size_t>(q1) + 1;
    const std::size_t to = q2 > 0 ? static_cast<std::size_t>(q2) - 1 : std::min(limit, answer.size());
    ident = std::string(plat::sub(answer, from, to));
    return true;
}

bool identifier_matches(std::string_view answer, std::size_t limit, std::string_view prompt) {
    std::string ident;
    if (!identifier_of(answer, limit, ident)) return true;
    int n1 = static_cast<int>(ident.size());
    int n2 = static_cast<int>(prompt.size());
    int match = 0;
    // Mode 1 puts the identifier's words into VORNMAC, so each check replaces the pattern that
    // later calls in another mode compare with.
    VORNIDM(1, ident, n1, prompt, n2, match);
    return match == 1;
}

int max_level() { return std::clamp(VORNPAR(vp::MAXLEV), 0, MAX_MACRO_LEVELS); }

// Levels outside the range fall on the nearest end: 0 gives index 0, and one beyond
// MAX_MACRO_LEVELS gives the last index.
std::size_t level_index(int k) { return static_cast<std::size_t>(std::clamp(k, 1, MAX_MACRO_LEVELS) - 1); }



// One pass of the answer step for a question routine.
Step ask(bool terminal, std::string& prompt, std::string& answer, std::span<const std::string> items, int nitems,
         int& ifile, int& iresu, std::span<int, 2> iaux) {
    // The switches as they stand: the step leaves them untouched when the
    // input ends in batch mode.
    const auto& p = VORNPAR;
    Step s;
    s.iwait = p(vp::IWAIT);
    s.idisp = p(vp::IDISP);
    s.ibatch = p(vp::IBATCH);
    s.maclev = p(vp::MACLEV);
    s.macin = p(vp::MACIN);
    s.macout = p(vp::MACOUT);
    s.outunit = p(vp::TERMOUT);
    int n = static_cast<int>(answer.size());
    // IFILE, IRESU and IAUX go straight to the caller's variables, while the other switches come
    // back in the Step. There is no loop here: repeating the question is up to the caller, by CODE
    // and ISTAT.
    VORNANS(terminal ? 1 : 0, prompt, answer, n, items, nitems, s.code, s.iwait, s.idisp, ifile, iresu, iaux, s.ibatch,
            s.maclev, s.macin, s.macout, s.outunit, s.istat);
    return s;
}

int check(int mode, std::string_view answer, std::string_view ident) {
    std::string copy(answer);
    int choice = 0, st = 0;
    int iwait, idisp, ifile, iresu, ibatch, maclev, macin, macout, termin, termout;
    int iaux[2];
    // The word is not set back afterwards, so silent mode stays off once a check has been made.
    VORNPAR(vp::SILENT) = 0;
    VORNRCK(mode, copy, static_cast<int>(copy.size()), ident, choice, iwait, idisp, ifile, iresu, iaux, ibatch, maclev,
            macin, macout, termin, termout, st);
    // Callers tell a failure from a choice by the sign alone, so a negative status takes
    // precedence.
    return st < 0 ? st : choice;
}

Replayed check_replayed(bool from_macro, std::string_view answer, std::size_t limit, std::string_view prompt,
                        std::string_view ident, int& istat) {
    // The order of the two tests matters: an answer that is not from a macro skips the comparison
    // and so leaves the stored pattern alone.
    if (!from_macro || identifier_matches(answer, limit, prompt)) return Replayed::take;
    const int c = check(1, answer, ident);
    if (c < 0) {
        // ISTAT is written only for a failure; with the other results it keeps the caller's value.
        istat = c;
        return Replayed::failed;
    }
    if (c == RCK_KEYBOARD) return Replayed::keyboard;
    // Every choice other than accept and keyboard leads to the question being asked again.
    return c == RCK_ACCEPT ? Replayed::take : Replayed::ask_again;
}

}  // namespace dialogue::detail

namespace dialogue {

void stop_if_batch(std::string_view why) {
    // An IBATCH of 1 passes here; in refuse_answer it is then handled by batch_refused, which acts
    // on any nonzero value.
    if (VORNGET(vp::IBATCH) >= 2) detail::stop_run(EXIT_BATCH_STOP, why);
}

// The mark is taken at the time of the call, so this form fits only while no further answer has
// been read; otherwise pass a mark saved earlier.
void refuse_answer(std::string_view question) { refuse_answer(question, last_answer()); }

void refuse_answer(std::string_view question, const AnswerMark& mark) {
    // The feed's handler comes first because either of the next two calls may end the run.
    detail::feed_refused(question, mark.text, mark.unit);
    stop_if_batch("an answer was refused in a batch run");
    detail::batch_refused(question, mark);
}

AnswerMark last_answer() {
    const auto& d = detail::DLGSTATE;
    const bool terminal = d.last_unit == VORNPAR(vp::TERMIN);
    // The record count means a line number only for the terminal input unit, so answers from other
    // units get 0.
    return AnswerMark{d.reads, d.last_unit, terminal ? d.input_records : 0,
                      terminal && d.iface == detail::Iface::window, d.last_ended, d.last_answer};
}

bool refuse_file_name(std::string_view name, std::string_view question) {
    const std::string_view n = plat::trim_both(name);
    if (!frame::has_control_character(n)) return false;
    detail::line(" *** The file name " + frame::shown_name(n) + " holds a control character (shown as ?).");
    detail::line(" *** No file is opened under such a name: give another.");
    refuse_answer(question);
    // Reached only when the refusal has not ended the run; true tells the caller not to open the
    // name.
    return true;
}

bool refuse_long_file_name(std::string_view name, std::size_t maxlen, std::string_view question) {
    const std::string_view n = plat::trim_both(name);
    // The limit itself is allowed: with MAXLEN 8 a trimmed name of 8 characters passes and one of
    // 9 is refused.
    if (n.size() <= maxlen) return false;
    detail::line(" *** The name given has " + frame::name_length_text(n) + ": this file name takes at most " +
                 frame::name_limit_text(n, maxlen) + ".");
    detail::line(" *** No file is opened under a name cut short: give another.");
    refuse_answer(question);
    return true;
}

}  // namespace dialogue
