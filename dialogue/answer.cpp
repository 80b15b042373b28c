// The answer step VORNANS, the replay check VORNRCK, the option matcher and
// the small helpers of the macro system.
#include <algorithm>
#include <string>
#include <utility>

#include "dialogue/decode.hpp"
#include "dialogue/detail.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"

namespace dialogue {

namespace {

// The closing lines of a macro level; the pass count only after a replay of
// more than one pass.
void close_message(std::string_view head, std::string_view name, bool replay, int k) {
    // The name is passed in by the caller, but the pass counts are read here from the slot of
    // level k, so that slot must still describe the level being closed.
    const auto& m = VORNMAC;
    const std::size_t i = detail::level_index(k);
    detail::line(std::string(head) + std::string(name) + " is closed **");
    // The remaining count drops only when a pass ends. A level broken off in pass 2 of 3 has total
    // 3 and remaining 2, so it reports 1 computation: the unfinished pass is not counted.
    if (replay && m.total[i] > 1)
        detail::line("    Computations performed" + detail::fmt("(I6)", m.total[i] - m.remaining[i]) + " times");
}

// The handler of a fed macro level (set_feed_refusal).
struct Feed {
    // Level 0 means that no level is fed; macro levels count from 1.
    int level = 0;
    FeedRefusal handler;
};
Feed g_feed;
const bool g_feed_kept = plat::keep_for_run(g_feed);

}  // namespace

// An empty handler also sets the level to 0, so both fields are cleared together. The handler must
// be tested before it is moved from.
void set_feed_refusal(int level, FeedRefusal handler) {
    g_feed.level = handler ? level : 0;
    g_feed.handler = std::move(handler);
}

// Does nothing unless the refused answer came from the fed level itself. A deeper nested replay
// has another level number, and an answer typed at the terminal has another unit; both return at
// the test below.
void detail::feed_refused(std::string_view question, std::string_view answer, int unit) {
    const auto& p = VORNPAR;
    const int level = g_feed.level;
    if (!g_feed.handler || level < 1 || p(vp::MACLEV) != level || p(vp::MACIN) != 1 ||
        unit != p(vp::MACUNIT) + level - 1)
        return;
    // A copy: the handler may set another (or none) before it ends the run.
    const FeedRefusal handler = g_feed.handler;
    handler(plat::trim_both(question), visible(plat::trim_both(answer)));
}

// Reads one line and sorts it into a command, a comment, an empty line or an answer, reported in
// code. The loop repeats only when terminal input ends and may be asked again; every other path
// leaves it after one line.
void VORNANS(int termrd, std::string& prompt, std::string& answer, int& n, std::span<const std::string> items,
             int nitems, int& code, int& iwait, int& idisp, int& ifile, int& iresu, std::span<int, 2> iaux,
             int& ibatch, int& maclev, int& macin, int& macout, int& outunit, int& istat) {
    auto& p = VORNPAR;
    istat = 0;
    code = ANS_ANSWER;
    // n is held within the buffer because it serves below as a length and as a 1-based end
    // position.
    if (n > static_cast<int>(answer.size())) n = static_cast<int>(answer.size());
    if (n < 0) n = 0;
    const std::size_t nn = static_cast<std::size_t>(n);

    int unit = p(vp::TERMIN);
    // Level k uses unit MACUNIT + k - 1, so with MACUNIT 40 level 2 reads unit 41. The termrd test
    // must come after this one, since it overrides a running replay.
    if (p(vp::MACIN) == 1) unit = p(vp::MACUNIT) + p(vp::MACLEV) - 1;
    outunit = p(vp::MACOUT) == 1 ? p(vp::MACUNIT) + p(vp::MACLEV) - 1 : p(vp::TERMOUT);
    if (termrd == 1) unit = p(vp::TERMIN);
    const bool from_macro = unit != p(vp::TERMIN);
    const char marker = from_macro ? '>' : ':';
    const int lp = std::max(detail::compress(prompt, 75), 1);

    for (;;) {
        int st = 0;
        VORNRLG(unit, items, nitems, answer, st);
        if (st == 0 && from_macro) {
            int a = 0, q = 0, dummy = 0;
            VORNCPS(answer, n, '&', a, dummy);
            VORNCPS(answer, n, '\'', q, dummy);
            // An "&" continues the answer on the next record unless an apostrophe stands before
            // which it occurs: "12 &" gives a = 4, q = 0, and the next record overwrites the
            // buffer from column 4 to nn. Without "&", a is 0 and the test fails.
            if (a > q && static_cast<std::size_t>(a) <= nn) {
                std::string rest(nn - static_cast<std::size_t>(a) + 1, ' ');
                const std::string blank_item(1, ' ');
                // The status goes into the same st, so a file that ends where a continuation is
                // due is handled as end of file below.
                VORNRLG(unit, std::span<const std::string>(&blank_item, 1), 0, rest, st);
                plat::set_sub(answer, static_cast<std::size_t>(a), nn, rest);
            }
        }
        if (st != 0) {
            // The end of a replayed file closes its level (or starts its next
            // pass); the end of the terminal input asks again, or fails in batch.
            if (from_macro) {
                plat::assign(answer, "CLOSE");
                // The flag tells the BACK command that it was not typed at the terminal. It is
                // reset straight after the call so that it cannot affect a later command.
                detail::DLGSTATE.command_from_macro = true;
                VORNMCM(ifile, iresu, iaux, code, answer, istat);
                detail::DLGSTATE.command_from_macro = false;
                break;
            }
            // Recording also counts as interactive here, even with the batch switch on.
            if (p(vp::IBATCH) <= 0 || (p(vp::MACLEV) > 0 && p(vp::MACIN) == 0)) {
                std::fill(answer.begin(), answer.end(), ' ');
                detail::prompt(" " + std::string(plat::sub(prompt, 1, static_cast<std::size_t>(lp))) + " " + marker);
                continue;
            }
            istat = -1;
            stop_if_batch("the input has ended in a batch run");
            // This return skips the refresh at the end, so the switch arguments keep the values
            // the caller passed in.
            return;
        }

        // A line holding "@" is compressed; one that then begins with "@" is a command.
        bool command = false;
        if (std::string_view(answer).substr(0, nn).find('@') != std::string_view::npos) {
            detail::compress(answer, n);
            if (!answer.empty() && answer[0] == '@') {
                // VORNMCM expects the command word as the first item, so the "@" is blanked out
                // and not passed on.
                answer[0] = ' ';
                command = true;
            }
        }
        auto it = blank_items(4, 50);
        int nit = 0;
        int nitm = n;
        VORNITM(answer, nitm, it, nit, 4);

        if (command) {
            detail::DLGSTATE.command_from_macro = from_macro;
            VORNMCM(ifile, iresu, iaux, code, answer, istat);
            detail::DLGSTATE.command_from_macro = false;
        } else if (nit > 0 && it[0][0] == '\'') {
            // A line that starts with an apostrophe is a comment, not an answer. It is copied to
            // the file while recording; during a replay it is shown unless it starts with two
            // apostrophes or its second item starts with one.
            code = ANS_AGAIN;
            const std::size_t m = std::min<std::size_t>(nn, 77);
            if (p(vp::MACOUT) == 1) {
                VORNOUT(" ", outunit, " " + std::string(std::string_view(answer).substr(0, m)));
            } else if (p(vp::MACIN) != 0 && it[0][1] != '\'' && !(nit > 1 && it[1][0] == '\'')) {
                int q1 = 0, q2 = 0;
                VORNCPS(answer, n, '\'', q1, q2);
                // The text shown stops before the second apostrophe: in "'Hello' x" q2 is 7, so 6
                // characters are shown, the opening apostrophe among them.
                std::size_t len = q2 > 0 ? static_cast<std::size_t>(q2) - 1 : (m > 0 ? m - 1 : 0);
                len = std::min(len, m);
                detail::line(" " + std::string(std::string_view(answer).substr(0, len)));
            }
        } else if (nit == 0) {
            code = ANS_EMPTY;
        }
        break;
    }
    int termin = 0, termout = 0;
    // A command may have changed the switches or the macro level, so the arguments and outunit are
    // taken again from the parameter block.
    VORNGTA(iwait, idisp, ifile, iresu, iaux, ibatch, maclev, macin, macout, termin, termout);
    outunit = p(vp::MACOUT) == 1 ? p(vp::MACUNIT) + p(vp::MACLEV) - 1 : p(vp::TERMOUT);
}

// Reports a replay line that does not fit and asks the user what to do. Mode 1 is an identifier
// mismatch and alone offers A; other modes report wrong input.
void VORNRCK(int mode, std::string& line, int n, std::string_view ident, int& choice, int& iwait, int& idisp,
             int& ifile, int& iresu, std::span<int, 2> iaux, int& ibatch, int& maclev, int& macin, int& macout,
             int& termin, int& termout, int& istat) {
    auto& p = VORNPAR;
    const auto& m = VORNMAC;
    istat = 0;
    choice = 0;
    p(vp::SILENT) = 0;  // the check needs the user: nothing may be hidden or skipped
    const int l = detail::compress(line, n);
    const std::string shown(plat::sub(line, 1, static_cast<std::size_t>(std::max(l, 1))));
    const std::string file_name =
        p(vp::MACLEV) > 0 ? std::string(m.name[detail::level_index(p(vp::MACLEV))].trimmed()) : std::string();
    // An answer of a fed level is refused by the program that fed it.
    detail::feed_refused(ident, shown, detail::DLGSTATE.last_unit);

    for (;;) {
        detail::blank_line();
        if (p(vp::MACLEV) > 0) detail::line(" *** MACRO file error              ***");
        if (mode == 1) {
            detail::line(" *** Identifiers are not identical ***");
            detail::blank_line();
            if (p(vp::MACLEV) > 0) detail::line(" Input is read from file : " + file_name);
            detail::blank_line();
            detail::line(" Expected identifier   : " + std::string(plat::trim(ident)));
        } else {
            detail::line(" *** Wrong input                   ***");
            detail::blank_line();
            if (p(vp::MACLEV) > 0) detail::line(" Input is read from file : " + file_name);
            detail::blank_line();
        }
        if (p(vp::MACLEV) > 0) detail::line(" Read from macro file  : " + shown);
        if (p(vp::IBATCH) == 1) {
            // With IBATCH 1 the caller gets a negative status, choice 0 and all macro levels
            // closed.
            istat = -1;
            VORNMCL();
            break;
        }
        if (p(vp::IBATCH) >= 2) {
            istat = -1;
            stop_if_batch("an answer was refused in a batch run");
        }
        detail::blank_line();
        detail::line("I->   Alternatives");
        detail::line("I");
        detail::line("I       R = Read this parameter from keyboard");
        detail::line("I       I = Ignore this line from macro file");
        detail::line("I       S = Stop reading from macro file");
        if (mode == 1) detail::line("I       A = Accept this input");
        detail::line("I");
        detail::prompt("I->  Select option :");
        const std::vector<std::string> picks = {"R", "I", "S", "A"};
        std::string ans(1, ' ');
        int st = 0;
        // The list is cut to three options outside mode 1, which leaves out "A"; the test below
        // checks the mode again.
        VORNRLG(p(vp::TERMIN), picks, mode == 1 ? 4 : 3, ans, st);
        VORNUPC(ans);
        const char c = st == 0 ? ans[0] : ' ';
        if (c == 'A' && mode == 1) {
            choice = RCK_ACCEPT;
        } else if (c == 'I') {
            choice = RCK_IGNORE;
        } else if (c == 'S') {
            choice = RCK_STOP;
            // Stops all nested levels, not just the innermost.
            VORNMCL();
        } else if (c == 'R') {
            choice = RCK_KEYBOARD;
            // The rejected line is read again by the next question; there is
            // no line to step back over when it was not read from a macro file.
            if (p(vp::MACLEV) > 0 && p(vp::MACIN) == 1) (void)plat::fio::backspace(p(vp::MACUNIT) + p(vp::MACLEV) - 1);
        } else {
            continue;
        }
        break;
    }
    VORNGTA(iwait, idisp, ifile, iresu, iaux, ibatch, maclev, macin, macout, termin, termout);
}

// Mode 1 stores up to five words of text1 as the pattern; other modes match text2 against the
// pattern stored earlier. With no stored words match stays 0.
void VORNOPT(int mode, std::string_view text1, int& n1, std::string_view text2, int& n2, int& match) {
    if (n1 > static_cast<int>(text1.size())) n1 = static_cast<int>(text1.size());
    if (n2 > static_cast<int>(text2.size())) n2 = static_cast<int>(text2.size());
    match = 0;
    auto& mac = VORNMAC;
    if (mode == 1) {
        auto w = blank_items(5, 8);
        int nw = 0;
        int nn = std::max(n1, 0);
        VORNITM(text1, nn, w, nw, 5);
        mac.npat = nw;
        for (std::size_t k = 0; k < 5; ++k) mac.pattern[k] = w[k];
    }
    if (mac.npat <= 0) return;
    auto t = blank_items(5, 8);
    int nt = 0;
    int nn = std::max(n2, 0);
    VORNITM(text2, nn, t, nt, 5);
    match = detail::match_stored_pattern(t, nt, true);
}

// Gives the 1-based positions of the first two occurrences of ch, 0 where there is none: "a'b'"
// with an apostrophe gives 2 and 4.
void VORNCPS(std::string_view text, int n, char ch, int& ipos1, int& ipos2) {
    ipos1 = 0;
    ipos2 = 0;
    const int nn = std::min(n, static_cast<int>(text.size()));
    for (int k = 0; k < nn; ++k) {
        if (text[static_cast<std::size_t>(k)] != ch) continue;
        if (ipos1 == 0) {
            ipos1 = k + 1;
        } else {
            ipos2 = k + 1;
            return;
        }
    }
}

// Only blanks are stripped, not tabs; "ab  " with n = 4 gives 2, and a negative n gives 0.
int VORNLEN(std::string_view text, int n) {
    int k = std::min(n, static_cast<int>(text.size()));
    while (k > 0 && text[static_cast<std::size_t>(k - 1)] == ' ') --k;
    return std::max(k, 0);
}

// Closes from the innermost level outwards and drops any passes left. Unlike the CLOSE command it
// writes no "@ CLOSE" record to a recording.
void VORNMCL() {
    auto& p = VORNPAR;
    auto& m = VORNMAC;
    while (p(vp::MACLEV) > 0) {
        const int k = p(vp::MACLEV);
        (void)plat::fio::close(p(vp::MACUNIT) + k - 1);
        if (p(vp::IBATCH) < 2)
            close_message(" ** File ", detail::padn(m.name[detail::level_index(k)].view(), 16), p(vp::MACOUT) == 0, k);
        p(vp::MACLEV) = k - 1;
    }
    // Cleared only after the loop, because the closing message reads MACOUT to tell a replay from
    // a recording.
    p(vp::MACIN) = 0;
    p(vp::MACOUT) = 0;
}

}  // namespace dialogue
