// Yes/no questions, text input, the pause and screen text.
#include "dialogue/questions.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/detail.hpp"
#include "dialogue/macro.hpp"

namespace dialogue {

namespace {

void ask_yes_no(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int& idef, int& ians,
                int& istat);
void ask_text(int& ifile, int& iresu, std::span<int, 2> iaux, std::string& prompt, int nline, int len,
              std::string& text, int& istat, bool whole = false);

}  // namespace

void YESNO(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int& idef, int& ians,
           int& istat) {
    const int reads = detail::DLGSTATE.reads;
    ask_yes_no(ifile, iresu, iaux, prompt, idef, ians, istat);
    if (istat < 0) detail::batch_failed(prompt, reads);
}

void TEXTIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string& prompt, int nline, int len,
            std::string& text, int& istat) {
    const int reads = detail::DLGSTATE.reads;
    ask_text(ifile, iresu, iaux, prompt, nline, len, text, istat);
    if (istat < 0) detail::batch_failed(prompt, reads);
}

namespace {

void ask_yes_no(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int& idef, int& ians,
                int& istat) {
    detail::report_failed_writes();
    detail::out_args(ifile, iresu, iaux);
    istat = 0;
    idef = std::clamp(idef, 0, 1);
    ians = idef;
    // The prompt with its default mark "(N)" or "(Y)" after one blank.
    std::string pb = detail::padn(prompt, 68);
    const int l = detail::compress(pb, 68);
    const int pos = std::min(l + 4, 68);
    plat::set_sub(pb, static_cast<std::size_t>(pos - 2), static_cast<std::size_t>(pos), idef == 1 ? "(Y)" : "(N)");
    const std::string ident(plat::trim(pb));
    const std::string shown = pb.substr(0, 64);
    const std::vector<std::string> picks = {"YES", "NO "};

    bool star = false;        // this answer is read from the terminal after "*"
    bool star_typed = false;  // the "*" came from the terminal: it is what gets recorded
    for (;;) {
        const bool from_macro = VORNPAR(vp::MACIN) == 1 && !star;
        if (!from_macro) {
            detail::blank_line();
            detail::prompt(" " + shown + " :");
        }
        std::string answer(79, ' ');
        std::string pr = pb;
        const detail::Step s = detail::ask(star, pr, answer, picks, 2, ifile, iresu, iaux);
        if (s.ibatch > 0 && s.istat < 0) {
            istat = s.istat;
            return;
        }
        if (s.code >= 1 && s.code <= 9) continue;
        detail::compress(answer, 79);
        const std::string proper(plat::trim(detail::answer_proper(answer)));
        if (from_macro && s.idisp == 1) {
            detail::blank_line();
            detail::line(" " + shown + " > " + proper);
        }
        switch (detail::check_replayed(from_macro, answer, 68, pb, ident, istat)) {
            case detail::Replayed::failed:
                return;
            case detail::Replayed::keyboard:
                star = true;
                star_typed = false;
                continue;
            case detail::Replayed::ask_again:
                continue;
            case detail::Replayed::take:
                break;
        }
        const char c = proper.empty() ? ' ' : proper[0];
        std::string recorded = proper;
        if (c == 'Y' || c == 'y') {
            ians = 1;
        } else if (c == 'N' || c == 'n') {
            ians = 0;
        } else if (c == ' ' || c == '/') {
            ians = idef;
            recorded = "/";
        } else if (c == '*') {
            ians = idef;
            star_typed = !from_macro;
            star = true;
            continue;
        } else {
            if (from_macro || s.ibatch >= 1) {
                const int r = detail::check(2, answer, ident);
                if (r < 0) {
                    istat = r;
                    return;
                }
                if (r == RCK_KEYBOARD) {
                    star = true;
                    star_typed = false;
                }
            }
            continue;
        }
        if (s.macout == 1) {
            const std::string field = star && star_typed ? std::string("*") : recorded;
            VORNOUT(" ", s.outunit, " " + detail::padn(field, 21) + " ' " + ident);
        }
        return;
    }
}

// A line's field of W bytes as its "Old" line shows it: a character of more
// than one byte (UTF-8) that the field's end cuts is left out, blanks in its
// place, so that the listing's line holds whole characters (a default
// longer than the field, or a line that was cut so when it was taken).
std::string whole_characters_of(std::string_view field) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(field[k]); };
    // The last byte that is no continuation byte, within a character's reach
    // of the end.
    std::size_t lead = field.size();
    while (lead > 0 && field.size() - lead < 4 && (byte(lead - 1) & 0xC0u) == 0x80u) --lead;
    if (lead == 0) return std::string(field);
    const unsigned char b = byte(--lead);
    const std::size_t bytes = (b & 0xE0u) == 0xC0u ? 2 : (b & 0xF0u) == 0xE0u ? 3 : (b & 0xF8u) == 0xF0u ? 4 : 1;
    if (lead + bytes <= field.size()) return std::string(field);
    return std::string(field.substr(0, lead)) + std::string(field.size() - lead, ' ');
}

// TEXTIN's question.  WHOLE (one line only): the answer takes the whole
// answer line, so that TEXT holds all of it, trailing blanks cut (and at
// least the line's W characters), while the lines shown stay those of the
// W-character field.
void ask_text(int& ifile, int& iresu, std::span<int, 2> iaux, std::string& prompt, int nline, int len,
              std::string& text, int& istat, bool whole) {
    detail::report_failed_writes();
    detail::out_args(ifile, iresu, iaux);
    istat = 0;
    const int w = std::min(len, 70);
    detail::compress(prompt, static_cast<int>(prompt.size()));
    const std::string shown(plat::trim(detail::padn(prompt, 64)));
    if (!(VORNPAR(vp::MACIN) == 1 && VORNPAR(vp::IDISP) == 0)) {
        detail::blank_line();
        detail::line(" " + shown);
        detail::line(std::string(9, ' ') + std::string(static_cast<std::size_t>(std::max(w, 0)), '-'));
    }
    if (nline < 1 || w < 1) return;
    const std::size_t uw = static_cast<std::size_t>(w);
    for (int k = 1; k <= nline; ++k) {
        const std::size_t from = static_cast<std::size_t>(k - 1) * uw;
        if (from + uw > text.size()) break;  // no room for this line in the caller's text
        const std::string num = nline == 1 ? std::string("  ") : detail::fmt("(I2)", k);
        bool star = false;
        bool star_typed = false;
        for (;;) {
            const bool from_macro = VORNPAR(vp::MACIN) == 1 && !star;
            if (!from_macro) {
                detail::line(" Old" + num + "  (" + whole_characters_of(std::string_view(text).substr(from, uw)) + ")");
                detail::prompt(" New" + num + " :");
            }
            std::string answer(whole ? WHOLE_LINE : 70, ' ');
            const detail::Step s = detail::ask(star, prompt, answer, {}, 0, ifile, iresu, iaux);
            if (s.ibatch > 0 && s.istat < 0) {
                istat = s.istat;
                return;
            }
            if (s.code >= 1 && s.code <= 9) continue;
            std::string c = answer;
            detail::compress(c, static_cast<int>(c.size()));
            if (s.code == ANS_ANSWER && c[0] == '*') {
                star_typed = !from_macro;
                star = true;
                continue;
            }
            // A recorded line carries one blank before the text: a replay
            // gives back the text as it was typed.
            std::string typed = answer;
            if (from_macro && !typed.empty() && typed[0] == ' ') typed = typed.substr(1) + " ";
            const bool keep = s.code != ANS_ANSWER || plat::is_blank(c) || plat::trim(c) == "/";
            // A line's answer longer than its field is cut at a whole
            // character, blanks in place of the bytes of one the field's
            // end would split, so that the text (a run's title reaches the
            // report's page head) stays UTF-8.
            if (!keep && whole) text = detail::padn(plat::trim(typed), std::max(uw, plat::len_trim(typed)));
            else if (!keep) text.replace(from, uw, whole_characters_of(detail::padn(typed, uw)));
            // The text of this line as it is now: a whole answer is shown and recorded whole.
            const std::string now(plat::trim(whole ? std::string_view(text) : std::string_view(text).substr(from, uw)));
            if (from_macro && s.idisp == 1) detail::line(" Txt" + num + " > " + now);
            if (s.macout == 1) {
                if (star && star_typed) VORNOUT(" ", s.outunit, " *");
                else if (keep) VORNOUT(" ", s.outunit, " /");
                else VORNOUT(" ", s.outunit, " " + now);
            }
            for (std::size_t j = 0; j < 2 && j < uw; ++j)
                if (text[from + j] == '>') text[from + j] = ' ';
            break;
        }
    }
}

}  // namespace

void TEXTIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int nline, int len,
            std::string& text, int& istat) {
    std::string p(prompt);
    TEXTIN(ifile, iresu, iaux, p, nline, len, text, istat);
}

void FILEIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int len, std::size_t maxlen,
            std::string& name, int& istat) {
    const std::size_t w = static_cast<std::size_t>(std::clamp(len, 1, 70));
    for (;;) {
        std::string p(prompt);
        std::string text = detail::padn(name, std::max(w, name.size()));
        const int reads = detail::DLGSTATE.reads;
        ask_text(ifile, iresu, iaux, p, 1, static_cast<int>(w), text, istat, true);
        if (istat < 0) {
            detail::batch_failed(p, reads);
            return;
        }
        const std::string taken(plat::trim_both(text));
        // A name that would be cut, or that holds a control character, is
        // asked again (a batch run ends at it; without a main program to end
        // it, the question fails).
        if (!refuse_file_name(taken, prompt) && !refuse_long_file_name(taken, maxlen, prompt)) {
            name = detail::padn(taken, std::max(name.size(), taken.size()));
            return;
        }
        if (VORNPAR(vp::IBATCH) > 0) {
            istat = -1;
            return;
        }
    }
}

void CONTIN(int& ifile, int& iresu, std::span<int, 2> iaux, int iprompt, int& istat) {
    detail::report_failed_writes();
    detail::out_args(ifile, iresu, iaux);
    if (VORNPAR(vp::IWAIT) == 0 || VORNPAR(vp::IBATCH) > 0) return;
    const std::vector<std::string> picks = {"CONTINUE"};
    const int reads = detail::DLGSTATE.reads;
    bool failed = false;
    for (;;) {
        if (iprompt != 0) detail::prompt(" Press <return> to continue :");
        std::string answer(80, ' ');
        std::string pr = "Press <return> to continue";
        const detail::Step s = detail::ask(true, pr, answer, picks, 1, ifile, iresu, iaux);
        if (s.ibatch > 0 && s.istat < 0) {
            istat = s.istat;
            failed = true;
            break;
        }
        if (s.code >= 1 && s.code <= 9) continue;
        break;
    }
    detail::clear();
    if (failed) detail::batch_failed("Press <return> to continue", reads);
}

void WRTEXT(int nbef, int naft, int nlin, std::span<const std::string> lines) {
    if (VORNPAR(vp::IDISP) == 0 && VORNPAR(vp::MACIN) == 1) return;
    for (int k = 0; k < nbef; ++k) detail::blank_line();
    const int n = std::min(nlin, static_cast<int>(lines.size()));
    for (int k = 0; k < n; ++k) detail::line(" " + lines[static_cast<std::size_t>(k)]);
    for (int k = 0; k < naft; ++k) detail::blank_line();
}

void WRTEXT(int nbef, int naft, std::string_view line) {
    const std::string l(line);
    WRTEXT(nbef, naft, 1, std::span<const std::string>(&l, 1));
}

}  // namespace dialogue
