// Menus: a numbered list of options chosen by number or by abbreviations of
// the option's words.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/detail.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"

namespace dialogue {

namespace {

/// An item that can be chosen: number and text.
struct MenuEntry {
    int number;
    std::string text;
};

/// Every item that can be chosen: Return, the options, Terminate.
std::vector<MenuEntry> menu_entries(int mode, int nopt, std::span<const std::string> opts) {
    std::vector<MenuEntry> entries;
    if (mode == MENU_RETURN) entries.push_back({0, "Return"});
    for (int k = 1; k <= nopt; ++k) entries.push_back({k, opts[static_cast<std::size_t>(k - 1)]});
    if (mode == MENU_TERMINATE) entries.push_back({99, "Terminate"});
    return entries;
}

/// The menu's title and numbered items.
void show_menu(const std::string& ident, const std::vector<MenuEntry>& entries) {
    detail::blank_line();
    detail::line(" I->  " + ident);
    detail::line(" I");
    for (const MenuEntry& e : entries) {
        std::string t(plat::trim(e.text));
        if (t.size() > 64) t = std::string(plat::trim(t.substr(0, 64)));
        detail::line(" I     " + detail::fmt("(I2)", e.number) + " : " + (t.empty() ? std::string(" ") : t));
    }
    detail::line(" I");
}

/// Whether V is the number of an item: Return (0) and Terminate (99) when the
/// menu has them, or an option 1..NOPT.
bool selectable(int v, int mode, int nopt) {
    return (v == 0 && mode == MENU_RETURN) || (v == 99 && mode == MENU_TERMINATE) || (v >= 1 && v <= nopt);
}

/// The item a number selects (a real is cut to its integer part); -1 for none.
int number_choice(const std::string& proper, int mode, int nopt) {
    float r = 0.0f;
    int v = 0;
    int ierr = 0;
    VORNNUM(r, v, std::string_view(proper), static_cast<int>(proper.size()), ierr);
    if (ierr != 0 || std::fabs(r) > 32767.0f) return -1;
    return selectable(v, mode, nopt) ? v : -1;
}

/// Matching by words: each word of the answer begins the word of the item in
/// the same place. The last item that matches, and the number of matches.
const MenuEntry* word_choice(const std::string& proper, const std::vector<MenuEntry>& entries, int& matches) {
    matches = 0;
    const MenuEntry* last = nullptr;
    bool first = true;
    for (const MenuEntry& e : entries) {
        int n1 = static_cast<int>(proper.size());
        int n2 = static_cast<int>(e.text.size());
        int m = 0;
        VORNOPT(first ? 1 : 0, proper, n1, e.text, n2, m);
        first = false;
        if (m == 1) {
            ++matches;
            last = &e;
        }
    }
    return last;
}

std::string item_label(int chosen, int mode, std::span<const std::string> opts) {
    return chosen == 0 ? "Return" : chosen == 99 && mode == MENU_TERMINATE ? "Terminate"
                                                                           : opts[static_cast<std::size_t>(chosen - 1)];
}

/// One run of a menu: its items, its title and the state of the asking.
struct MenuRun {
    int mode;
    int nopt;
    std::span<const std::string> opts;
    std::vector<MenuEntry> entries;
    std::string tb;
    std::string ident;
    bool has_default;
    bool star;
    bool star_typed;
};

/// What a typed answer leaves to the asking loop.
enum class Turn { ask_again, chosen, leave };

/// An answer that selects no item, or more than one: told, and asked again;
/// a batch run ends, and a macro's answer goes to the macro check.
Turn refused(MenuRun& m, int matches, bool from_macro, const std::string& answer, int ibatch, int& isel, int& istat) {
    if (matches > 1) {
        detail::blank_line();
        detail::line(" ** Input to routine MENU is NOT unique **");
    }
    if (!from_macro) {
        detail::blank_line();
        detail::line(" " + frame::banner_text(frame::Banner::plain_spaced, "", "  INPUT NOT ACCEPTED."));
        detail::line(" " + std::string(plat::trim(answer)));
        m.has_default = false;
        if (ibatch <= 0) return Turn::ask_again;
        istat = -1;
        isel = -1;
        stop_if_batch("a menu answer was refused in a batch run");
        return Turn::leave;
    }
    const int c = detail::check(2, answer, m.ident);
    if (c < 0) {
        istat = c;
        isel = -1;
        return Turn::leave;
    }
    if (c == RCK_KEYBOARD) {
        m.star = true;
        m.star_typed = false;
    }
    return Turn::ask_again;
}

/// A typed (or replayed) answer: a star for the keyboard, an item's number,
/// or abbreviations of an item's words. CHOSEN and LABEL are the item taken.
Turn typed_answer(MenuRun& m, const detail::Step& s, bool from_macro, const std::string& ask_text, std::string& answer,
                  int& chosen, std::string& label, int& isel, int& istat) {
    detail::compress(answer, 79);
    const std::string proper(plat::trim(detail::answer_proper(answer)));
    if (from_macro && s.idisp == 1)
        detail::line(ask_text + "> " + std::string(plat::trim(proper.substr(0, std::min<std::size_t>(proper.size(), 57)))));
    switch (detail::check_replayed(from_macro, answer, 79, m.tb, m.ident, istat)) {
        case detail::Replayed::failed:
            isel = -1;
            return Turn::leave;
        case detail::Replayed::keyboard:
            m.star = true;
            m.star_typed = false;
            return Turn::ask_again;
        case detail::Replayed::ask_again:
            return Turn::ask_again;
        case detail::Replayed::take:
            break;
    }
    auto items = blank_items(4, 16);
    int nit = 0;
    int nn = static_cast<int>(proper.size());
    VORNITM(proper, nn, items, nit, 4);
    if (nit == 0) return Turn::ask_again;
    if (nit == 1 && items[0][0] == '*') {
        m.star_typed = !from_macro;
        m.star = true;
        return Turn::ask_again;
    }
    if (nit == 1 && proper.size() <= 50) chosen = number_choice(proper, m.mode, m.nopt);
    if (chosen >= 0) return Turn::chosen;
    int matches = 0;
    const MenuEntry* last = word_choice(proper, m.entries, matches);
    if (matches != 1) return refused(m, matches, from_macro, answer, s.ibatch, isel, istat);
    chosen = last->number;
    label = last->text;
    return Turn::chosen;
}

}  // namespace

namespace {

void choose(int& ifile, int& iresu, std::span<int, 2> iaux, std::string& title, int nopt,
            std::span<const std::string> opts, int mode, int& isel, int& istat) {
    detail::report_failed_writes();
    detail::out_args(ifile, iresu, iaux);
    nopt = std::clamp(nopt, 0, static_cast<int>(opts.size()));
    if (VORNPAR(vp::SILENT) != 0 && !selectable(isel, mode, nopt)) {
        VORNPAR(vp::SILENT) = 0;
        detail::blank_line();
        detail::line(" " + frame::banner_text(frame::Banner::plain, "", " Illegal value in MENU"));
        detail::line(" Menu: " + std::string(plat::trim(title)));
        detail::line(" Present value: " + detail::fmt("(I6)", isel) + "  Max. value:" + detail::fmt("(I3)", nopt));
        istat = -1;
        return;
    }

    // The pick list of the menu window: Return, the options, Terminate.
    std::vector<std::string> picks;
    if (mode == MENU_RETURN) picks.push_back(detail::padn("Return", 79));
    for (int k = 0; k < nopt && picks.size() < 109; ++k) picks.push_back(detail::padn(opts[static_cast<std::size_t>(k)], 79));
    if (mode == MENU_TERMINATE) picks.push_back(detail::padn("Terminate", 79));

    detail::compress(title, 70);
    const int preset = isel;
    MenuRun m{mode, nopt, opts, menu_entries(mode, nopt, opts), detail::padn(title, 64), "",
              selectable(preset, mode, nopt), false, false};
    m.ident = std::string(plat::trim(m.tb));
    bool full = true;
    for (;;) {
        isel = preset;
        const bool from_macro = VORNPAR(vp::MACIN) == 1 && !m.star;
        if (full && (!from_macro || VORNPAR(vp::IDISP) == 1)) show_menu(m.ident, m.entries);
        full = false;
        const std::string ask_text =
            m.has_default ? " I->  Select option (" + detail::fmt("(I3)", preset) + " ) " : std::string(" I->  Select option ");
        if (!from_macro) detail::prompt(ask_text + ":");

        std::string answer(79, ' ');
        std::string pr = m.tb;
        const detail::Step s = detail::ask(m.star, pr, answer, picks, static_cast<int>(picks.size()), ifile, iresu, iaux);
        if (s.ibatch > 0 && s.istat < 0) {
            istat = s.istat;
            isel = -1;
            return;
        }
        if (s.code >= 1 && s.code <= 9) {
            full = s.code >= 2;
            continue;
        }

        int chosen = -1;
        std::string label;
        if (s.code == ANS_EMPTY) {
            // Without a default an empty answer chooses nothing: asked again
            // interactively, while a batch run refuses it, since its next
            // line was meant for the next question.
            if (!m.has_default && !from_macro && s.ibatch > 0) {
                refused(m, 0, false, answer, s.ibatch, isel, istat);
                return;
            }
            if (!m.has_default) {
                full = true;
                continue;
            }
            chosen = preset;
        } else {
            const Turn t = typed_answer(m, s, from_macro, ask_text, answer, chosen, label, isel, istat);
            if (t == Turn::leave) return;
            if (t == Turn::ask_again) continue;
        }
        if (label.empty()) label = item_label(chosen, mode, opts);
        isel = chosen;
        if (s.macout == 1) {
            const std::string field = m.star && m.star_typed ? std::string("*") : detail::padn(label, 29);
            VORNOUT(" ", s.outunit, " " + detail::padn(field, 29) + " ' " + m.ident);
        }
        detail::clear();
        return;
    }
}

}  // namespace

void MENU(int& ifile, int& iresu, std::span<int, 2> iaux, std::string& title, int nopt,
          std::span<const std::string> opts, int mode, int& isel, int& istat) {
    const int before = istat;
    const int reads = detail::DLGSTATE.reads;
    choose(ifile, iresu, iaux, title, nopt, opts, mode, isel, istat);
    // ISTAT is not reset on entry: only a failure of this call ends a batch run.
    if (istat < 0 && (isel == -1 || istat != before)) detail::batch_failed(title, reads);
}

void MENU(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view title, int nopt,
          std::span<const std::string> opts, int mode, int& isel, int& istat) {
    std::string t(title);
    MENU(ifile, iresu, iaux, t, nopt, opts, mode, isel, istat);
}

}  // namespace dialogue
