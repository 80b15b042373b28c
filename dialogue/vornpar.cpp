// The dialogue parameter block with its set/get routines, its initialisation,
// the answer reader VORNRLG and the dialogue line writer VORNOUT.
#include "dialogue/vornpar.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogue/ask.hpp"
#include "dialogue/detail.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/vornwin.hpp"
#include "frame/files.hpp"
#include "frame/pgexit.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/kernel/devices.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"
#include "shell/keys.hpp"
#include "shell/mainwin.hpp"

namespace dialogue {

namespace {

using detail::DLGSTATE;
using detail::Iface;

// The interface: the window when the key INTERFACE is not "LINE" and the
// window can be used; the line interface otherwise.
Iface decide_interface() {
    if (DLGSTATE.iface != Iface::undecided) return DLGSTATE.iface;
    std::string key(10, ' ');
    int st = 0;
    shell::cmdarg_value("INTERFACE", key, st);
    const bool line = st == 0 && plat::trim(key) == "LINE";
    DLGSTATE.iface = (!line && menu_window_open()) ? Iface::window : Iface::line;
    return DLGSTATE.iface;
}

// Length of TEXT up to its last character that is neither blank nor NUL;
// 1 for a text without one.
std::size_t shown_length(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return std::max<std::size_t>(n, 1);
}

// In the window interface the terminal output unit is a transfer file: what
// the application wrote to it since the last dialogue line goes into the
// command area, and the unit starts again from its beginning.
void pass_on_terminal_output(int unit) {
    (void)plat::fio::endfile(unit);
    if (plat::fio::rewind(unit) != 0) return;
    std::string rec;
    while (plat::fio::read_record(unit, rec) == 0) {
        if (!rec.empty() && rec.back() == '\r') rec.pop_back();
        VORNWRT(0, 0, rec.substr(0, std::min<std::size_t>(rec.size(), 132)));
    }
    (void)plat::fio::rewind(unit);
}

// In the line interface a screen plot stands in a window of its own while
// the answer that ends its pause is awaited on UNIT (the terminal or the
// answers file): until the answer is there, the window's events are served,
// so that it is painted again when uncovered and its page laid out again
// when it is given a new size.  A connection to the display that ends or
// fails meanwhile is served once more: the screen finds it broken there and
// the run ends, saying that the display was lost.
void serve_screen_while_waiting(int unit) {
    for (;;) {
        const int events = devices::screen_events_fd();
        if (events < 0) return;
        devices::screen_serve_events();
        const int ready = plat::fio::wait_for_input(unit, events);
        if (ready == 3) devices::screen_serve_events();
        if (ready != 2) return;
    }
}

}  // namespace

bool window_interface_available() {
    return graphics::DEVCHK(kScreenDevice) == 0 && devices::screen_display_available();
}

bool line_interface() { return decide_interface() == Iface::line; }

void VORNINI(int iwait, int idisp, int ifile, int iresu, std::span<const int, 2> iaux, int ibatch, int maxlev,
             int macunit, int termin, int termout) {
    auto& p = VORNPAR;
    p(vp::IWAIT) = iwait;
    p(vp::IDISP) = idisp;
    p(vp::IFILE) = ifile;
    p(vp::IRESU) = iresu;
    p(vp::IAUX1) = iaux[0];
    p(vp::IAUX2) = iaux[1];
    p(vp::IBATCH) = ibatch;
    p(vp::MACLEV) = 0;
    p(vp::MAXLEV) = maxlev;
    p(vp::MACUNIT) = macunit;
    p(vp::MACIN) = 0;
    p(vp::MACOUT) = 0;
    p(vp::TERMIN) = termin;
    p(vp::TERMOUT) = termout;
    p(vp::IRCK) = 1;
    p(vp::NWCK) = 5;
    p(vp::SILENT) = 0;
    p(vp::MSGUNIT) = maxlev + macunit;
    p(vp::MSGSTAT) = 0;
    // The graphical menu window, unless the INTERFACE key is "LINE"; without
    // a screen to open it on, the line interface serves.
    std::string key(20, ' ');
    int st = 0;
    shell::cmdarg_value("INTERFACE", key, st);
    if (plat::trim(key) != "LINE" && !menu_window_open() && window_interface_available()) {
        VORNGWS("DORVAK", "DORVAK", -10.0F, 8, 20, 0, st);
        DLGSTATE.iface = Iface::undecided;
    }
    decide_interface();
}

void VORNSET(int n, int& value) {
    if (n < 1 || n > 19) return;
    auto& p = VORNPAR;
    if (n == vp::IBATCH) {
        if (p(vp::SILENT) == 0) p(n) = value;
        return;
    }
    if (n == vp::SILENT) {
        value = std::clamp(value, 0, 1);
        p(n) = value;
        if (value == 1) p(vp::IBATCH) = 1;
        return;
    }
    if (n == vp::MSGUNIT) {
        if (p(vp::MSGSTAT) == 0) p(n) = value;
        return;
    }
    p(n) = value;
}

void VORNSET(int n, int&& value) {
    int v = value;
    VORNSET(n, v);
}

int VORNGET(int n) { return (n >= 1 && n <= 19) ? VORNPAR(n) : 0; }

void VORNGTA(int& iwait, int& idisp, int& ifile, int& iresu, std::span<int, 2> iaux, int& ibatch, int& maclev,
             int& macin, int& macout, int& termin, int& termout) {
    const auto& p = VORNPAR;
    iwait = p(vp::IWAIT);
    idisp = p(vp::IDISP);
    ifile = p(vp::IFILE);
    iresu = p(vp::IRESU);
    iaux[0] = p(vp::IAUX1);
    iaux[1] = p(vp::IAUX2);
    ibatch = p(vp::IBATCH);
    maclev = p(vp::MACLEV);
    macin = p(vp::MACIN);
    macout = p(vp::MACOUT);
    termin = p(vp::TERMIN);
    termout = p(vp::TERMOUT);
}

void VORNRLG(int unit, std::span<const std::string> items, int nitems, std::string& answer, int& istat) {
    (void)items;
    (void)nitems;  // the pick items serve the menu window only
    const auto& p = VORNPAR;
    const int termin = p(vp::TERMIN);
    if (p(vp::SILENT) != 1) {
        if (decide_interface() == Iface::line && !DLGSTATE.input_open) {
            // The answers are read strictly in order, one record each, and
            // the file is never positioned: a FIFO fed by another program
            // serves as well as a file, so no rewind (which a pipe cannot
            // do) follows the open.
            const int ios = plat::fio::open({.unit = termin, .file = "DORVAK.INP", .status = "OLD", .action = "READ"});
            if (ios != 0) {
                shell::msgbox_show(shell::MB_ERROR, " COULD NOT OPEN DORVAK.INP");
                VORNOUT(" ", p(vp::TERMOUT), " COULD NOT OPEN DORVAK.INP");
                frame::PGEXIT(EXIT_NO_INPUT_FILE);
            }
            DLGSTATE.input_open = true;
            DLGSTATE.input_unit = termin;
        }
        istat = 0;
        std::fill(answer.begin(), answer.end(), ' ');
        // Every answer waits here: what the run has written so far (the
        // listing, the report, any other file) is put out first, so that a
        // run that is stopped or killed while it waits shows where it stood.
        // A file that could not be written whole is said now, and a batch
        // run ends here, before another answer is read.
        detail::report_failed_writes();
        if (unit == termin && DLGSTATE.iface == Iface::window) {
            // The answer is typed or picked in the menu window.
            VORNKEY(answer, " ", items, nitems, 0, istat);
            ++DLGSTATE.reads;
            DLGSTATE.last_unit = unit;
            DLGSTATE.last_answer = answer;
            DLGSTATE.last_ended = istat == 1;
            return;
        }
        if (DLGSTATE.iface == Iface::line) serve_screen_while_waiting(unit);
        std::string rec;
        const int ios = plat::fio::read_record(unit, rec);
        if (!rec.empty() && rec.back() == '\r') rec.pop_back();  // a line written with CR LF
        const bool terminal = unit == termin;
        ++DLGSTATE.reads;
        DLGSTATE.last_unit = unit;
        DLGSTATE.last_answer = ios == 0 ? rec : std::string();
        DLGSTATE.last_ended = ios == plat::fio::IOS_END;
        if (terminal && ios == 0) ++DLGSTATE.input_records;
        if (ios == 0) {
            plat::assign(answer, rec);
            if (terminal) DLGSTATE.failed_reads = 0;
        } else {
            istat = ios == plat::fio::IOS_END ? 1 : -std::abs(ios);
            if (terminal) ++DLGSTATE.failed_reads;
        }
        // A prompt waiting on the terminal output unit is completed with the
        // answer, as a typed answer would complete it (its control bytes
        // shown in their caret form).
        if (terminal && DLGSTATE.prompt_open) {
            DLGSTATE.prompt_open = false;
            plat::fio::write(p(vp::TERMOUT), "(A)", ios == 0 ? detail::visible(plat::trim(rec)) : std::string());
        }
    }
    if (DLGSTATE.failed_reads > 20) {
        std::fputs("\n\n     Program terminated by routine VORNRL\n\n", stdout);
        std::fflush(stdout);
        frame::PGEXIT(EXIT_INPUT_ENDED);
    }
}

void VORNOUT(std::string_view ctrl, int unit, std::string_view text) {
    const auto& p = VORNPAR;
    const int termout = p(vp::TERMOUT);
    if (p(vp::SILENT) == 1 && (unit == p(vp::TERMIN) || unit == termout)) return;
    decide_interface();
    const bool clear = plat::trim(ctrl) == "CLEAR";
    const std::string_view t = text.substr(0, std::min(text.size(), shown_length(text)));
    const std::string body = t.size() < 1 ? std::string(" ") : std::string(t);
    if (unit != termout) {
        if (!clear) plat::fio::write(unit, "(A)", body);  // a macro file keeps the answer as it was
        return;
    }
    if (clear) return;
    // On the terminal output (the listing, the command area) a control byte
    // is shown, never sent.
    const bool plain = std::none_of(body.begin(), body.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 32 || b == 127;
    });
    const std::string visible_body = plain ? std::string() : detail::visible(body);
    const std::string& shown = plain ? body : visible_body;
    if (DLGSTATE.iface == Iface::window) {
        pass_on_terminal_output(termout);
        VORNWRT(plat::trim(ctrl) == "$" ? -1 : 0, 0, shown);
        return;
    }
    if (plat::trim(ctrl) == "$") {
        plat::fio::write(plat::fio::Ctl{.unit = unit, .advance = false}, "(A)", shown + " ");
        DLGSTATE.prompt_open = true;
    } else {
        plat::fio::write(unit, "(A)", shown);
        DLGSTATE.prompt_open = false;
    }
}

void reset_dialogue() {
    auto& p = VORNPAR;
    for (int k = p(vp::MACLEV); k >= 1; --k) (void)plat::fio::close(p(vp::MACUNIT) + k - 1);
    if (p(vp::MSGSTAT) == 2) (void)plat::fio::close(p(vp::MSGUNIT));
    if (DLGSTATE.input_open) (void)plat::fio::close(DLGSTATE.input_unit);
    p = VornparArea{};
    VORNMAC = VornmacArea{};
    ASKW = AskWords{};
    DLGSTATE = detail::DialogueState{};
    reset_vornwin();
}

// The dialogue's areas, reset by reset_dialogue().
const bool VORNPAR_kept = plat::keep_for_process(VORNPAR);
const bool VORNMAC_kept = plat::keep_for_process(VORNMAC);
const bool ASKW_kept = plat::keep_for_process(ASKW);

}  // namespace dialogue
