// The macro command interpreter: the @-commands that record, replay and list
// macro files, show and change the dialogue switches, direct messages to a
// message file and show the help list.
//
// Commands only open, read and write files by name through the frame's file
// open; no name or text is ever handed to a shell or another program (SPAWN
// and PAUSE only show a banner).
#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/detail.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/macro.hpp"
#include "platform/fio.hpp"

namespace dialogue {

namespace {

namespace fio = plat::fio;

const char* const kHelp[] = {
    "  @ HELP              Writes a list of all macro system commands.",
    "  @ CREATE file   or",
    "  @ OPEN file",
    "         Opens the given file for writing. All questions and answers",
    "         until @ CLOSE is given will be written to",
    "         the macro file. If the command is given a second time before",
    "         @ CLOSE, \" @ DO file\" is stored in the macro file.",
    "  @ CLOSE             The command closes the macro file.",
    "  @ DO  file  <n>     Input is read from given file n times. n may be omitted.",
    "  @ LIST  file        The contents of the file is listed.",
    "  @ SPAWN or PAUSE    The program is set in a \"waiting condition\". A new process",
    "         is created. This means that all operating system commands can be given.",
    "  @ WAIT ON/OFF       Changes the program switch IWAIT to 1/0 respectively.",
    "  @ DISPLAY ON/OFF    Changes the program switch IDISP to 1/0 respectively.",
    "  @ RANGE   ON/OFF    Changes the program switch IRCK to 1/0 respectively.",
    "  @ BATCH   ON/OFF    Changes the program switch IBATCH to 1/0 respectively.",
    "  @ FILE <ifile>      Changes the program switch IFILE. Allowable range is 0-5.",
    "  @ RESULT <iresu>    Changes the program switch IRESU. Allowable range is 0-5.",
    "  @ IDENT  <nwck>     Max. number of ident. words in use. Allowa. range is 0-5.",
    "  @ STATUS            Lists the values of the macro parameters.",
    "  @ BACK              Backspace macro file",
    "  @ MSG_F file        Set file for printing message. @MSG_F close  will close file",
    "  @ MSG   message     Print message to file (defined by MSG_F)",
    "  *                   Marks that this parameter shall be read from terminal.",
};

bool starts(std::string_view word, std::string_view head) { return word.substr(0, head.size()) == head; }

// One answer line from the terminal input unit (not through the answer step,
// so that no command can be given there).
std::string read_terminal(std::size_t len) {
    std::string ans(len, ' ');
    int st = 0;
    VORNRLG(VORNPAR(vp::TERMIN), {}, 0, ans, st);
    if (st != 0) std::fill(ans.begin(), ans.end(), ' ');
    return ans;
}

// " Press <return> to continue :" until a blank answer is given.
void press_return() {
    for (;;) {
        detail::prompt(" Press <return> to continue :");
        const std::string a = read_terminal(80);
        detail::clear();
        if (plat::is_blank(a)) return;
        detail::line(" ** Not possible to give macro command here ***");
    }
}

// The file name of OPEN, CREATE, DO (upper case) and LIST (upper case only
// when ".MAC" is appended): ".MAC" is appended to a name without period.
// Both apply to the file's own name only, never to its folders ("/" or "\"
// end a folder): a case-sensitive file system keeps "sub/rec" apart from
// "SUB/rec", and "./rec" is a name without period.
std::string macro_file_name(std::string_view item, bool upper_all) {
    std::string name(plat::trim_both(item));
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string own = name.substr(start);
    const bool period = own.find('.') != std::string::npos;
    if (upper_all || !period) VORNUPC(own);
    if (!period) own += ".MAC";
    return name.substr(0, start) + own;
}

// A switch value changed by "+", "-" or one digit, held within 0-5; ISTAT
// the decoding status (a blank or unreadable argument changes nothing).
void step_switch(int& value, const std::string& arg, int& istat) {
    const char c = arg.empty() ? ' ' : arg[0];
    if (c == '+') {
        value = std::min(value + 1, 5);
        return;
    }
    if (c == '-') {
        value = std::max(value - 1, 0);
        return;
    }
    float r = 0.0f;
    int i = 0;
    int ierr = 0;
    VORNNUM(r, i, std::string_view(arg).substr(0, std::min<std::size_t>(arg.size(), 1)), 1, ierr);
    istat = ierr;
    if (ierr == 0) value = std::clamp(i, 0, 5);
}

}  // namespace

void VORNNIM(int unit) {
    VORNOUT(" ", unit, " ");
    VORNOUT(" ", unit, "   N O T  I M P L E M E N T E D");
    VORNOUT(" ", unit, " ");
    VORNOUT(" ", unit, " ");
    VORNOUT(" ", unit, "   W E L C O M E   B A C K !");
    VORNOUT(" ", unit, " ");
}

void VORNMCM(int& ifile, int& iresu, std::span<int, 2> iaux, int& code, std::string& line, int& istat) {
    auto& p = VORNPAR;
    auto& m = VORNMAC;
    istat = 0;
    code = ANS_AGAIN;

    // The command part: the first 70 characters, or those before an
    // apostrophe that stands within them (the rest is a comment).
    std::string work = plat::pad(line, 81);
    std::size_t lim = 70;
    const std::size_t q = work.find('\'');
    if (q != std::string::npos && q < lim) lim = q;
    std::string part = work.substr(0, lim);
    auto items = blank_items(5, 50);
    int nit = 0;
    int nn = static_cast<int>(lim);
    VORNITM(part, nn, items, nit, 5);
    if (nit < 2) items[1] = std::string(50, ' ');
    if (nit < 3) items[2] = std::string(50, ' ');
    std::string text = part;
    const int tl = detail::compress(text, static_cast<int>(text.size()));
    text = text.substr(0, std::min<std::size_t>(static_cast<std::size_t>(tl), 77));
    const std::string arg(plat::trim(items[1]));
    std::string arg_up = arg;
    VORNUPC(arg_up);

    const int termout = p(vp::TERMOUT);
    const int msgunit_rec = p(vp::MACOUT) == 1 ? p(vp::MACUNIT) + p(vp::MACLEV) - 1 : termout;
    const int readunit = p(vp::MACIN) == 1 ? p(vp::MACUNIT) + p(vp::MACLEV) - 1 : p(vp::TERMIN);
    auto record = [&] {
        if (p(vp::MACOUT) == 1) VORNOUT(" ", p(vp::MACUNIT) + p(vp::MACLEV) - 1, " @ " + text);
    };
    if (p(vp::IBATCH) == 0 && p(vp::MACIN) == 1 && p(vp::IDISP) == 1) VORNOUT(" ", msgunit_rec, " @ " + text);

    std::string word = items[0];
    VORNUPC(word);
    word = std::string(plat::trim(word));

    auto help = [&] {
        detail::clear();
        for (const char* h : kHelp) detail::line(h);
        if (p(vp::IBATCH) == 0) press_return();
        detail::clear();
    };

    if (starts(word, "H")) {
        help();
    } else if (starts(word, "O") || starts(word, "CR")) {
        // OPEN / CREATE: a new level for recording.
        if (p(vp::MACIN) == 1 || p(vp::MACLEV) >= detail::max_level() || arg.empty()) {
            detail::line(" Not possible to open file : " + arg);
            istat = -1;
        } else {
            const std::string name = macro_file_name(arg, true);
            const int unit = p(vp::MACUNIT) + p(vp::MACLEV);
            fio::Inquiry inq;
            (void)fio::inquire(name, inq);
            bool go = true;
            if (inq.opened) {
                // The file is in use (it may be the file being recorded): never
                // replace it under its unit.
                go = false;
                detail::line(" Not possible to open macro file : " + name);
                istat = -1;
            } else if (inq.exist) {
                for (;;) {
                    detail::blank_line();
                    detail::line(" Warning, macro file " + name + " exists");
                    detail::prompt(" OK to overwrite? (N) : ");
                    const std::string a = read_terminal(1);
                    detail::blank_line();
                    if (a[0] == 'Y' || a[0] == 'y') break;
                    if (a[0] == 'N' || a[0] == 'n' || a[0] == ' ') {
                        detail::line(" Macro file " + name + " has NOT been opened");
                        detail::blank_line();
                        go = false;
                        break;
                    }
                }
            }
            if (go) {
                // NEW keeps a file replaced here as "<name>.bak".
                if (detail::open_file(unit, name, "NEW") == 0) {
                    // A nested recording is started from the outer file on replay.
                    if (p(vp::MACOUT) == 1) VORNOUT(" ", unit - 1, " @ DO " + std::string(plat::trim(plat::pad(name, 50))));
                    p(vp::MACLEV) = p(vp::MACLEV) + 1;
                    p(vp::MACOUT) = 1;
                    const std::size_t i = detail::level_index(p(vp::MACLEV));
                    m.name[i] = name;
                    m.remaining[i] = 0;
                    m.total[i] = 0;
                } else {
                    detail::line(" Not possible to open macro file : " + name);
                    istat = -1;
                }
            }
        }
    } else if (starts(word, "CL")) {
        if (p(vp::MACLEV) > 0) {
            const int k = p(vp::MACLEV);
            const std::size_t i = detail::level_index(k);
            const bool replay = p(vp::MACIN) == 1;
            const int unit = replay ? readunit : msgunit_rec;
            bool closed = true;
            if (replay) {
                m.remaining[i] -= 1;
                if (m.remaining[i] >= 1) {
                    (void)fio::rewind(unit);
                    closed = false;
                }
            }
            if (closed) {
                plat::assign(line, "CLOSE");
                if (!replay) VORNOUT(" ", unit, " @ CLOSE");
                (void)fio::close(unit);
                if (p(vp::IBATCH) < 2) {
                    detail::line(" ** Macro file " + std::string(m.name[i].trimmed()) + " is closed **");
                    if (replay && m.total[i] > 1)
                        detail::line("    Computations performed" + detail::fmt("(I6)", m.total[i] - m.remaining[i]) +
                                     " times");
                }
                p(vp::MACLEV) = k - 1;
                if (p(vp::MACLEV) == 0) {
                    p(vp::MACIN) = 0;
                    p(vp::MACOUT) = 0;
                    if (p(vp::IDISP) == 0) code = ANS_SHOW;
                }
            }
        }
    } else if (starts(word, "DO")) {
        if (p(vp::MACLEV) < detail::max_level() && p(vp::MACOUT) != 1) {
            if (arg.empty()) {
                detail::line(" Command has no meaning. See @ HELP");
            } else {
                std::string count = plat::is_blank(items[2]) ? plat::pad("1", 50) : items[2];
                float r = 0.0f;
                int n = 0;
                int ierr = 0;
                VORNNUM(r, n, count, 50, ierr);
                istat = ierr;
                if (ierr == 0 && n >= 1) {
                    const std::string name = macro_file_name(arg, true);
                    const int unit = p(vp::MACUNIT) + p(vp::MACLEV);
                    if (detail::open_file(unit, name, "READ") != 0) {
                        detail::line(" Not possible to open file : " + arg);
                        istat = -1;
                        VORNMCL();
                    } else {
                        p(vp::MACIN) = 1;
                        p(vp::MACLEV) = p(vp::MACLEV) + 1;
                        const std::size_t i = detail::level_index(p(vp::MACLEV));
                        m.remaining[i] = n;
                        m.total[i] = n;
                        m.name[i] = name;
                    }
                }
            }
        }
    } else if (starts(word, "L")) {
        if (p(vp::MACOUT) != 1 && p(vp::MACIN) != 1) {
            if (arg.empty()) {
                detail::line(" Command has no meaning. See @ HELP");
            } else {
                const std::string name = macro_file_name(arg, false);
                const int unit = p(vp::MACUNIT);
                if (detail::open_file(unit, name, "READ") != 0) {
                    detail::line(" Not possible to open file : " + arg);
                    istat = -1;
                } else {
                    detail::clear();
                    detail::line(" " + std::string(78, '-'));
                    int on_page = 0;
                    bool stop = false;
                    for (;;) {
                        std::string rec(81, ' ');
                        int st = 0;
                        VORNRLG(unit, {}, 0, rec, st);
                        if (st != 0) break;
                        detail::line(" " + rec);
                        if (++on_page >= 20) {
                            on_page = 0;
                            if (p(vp::IBATCH) > 0) continue;
                            detail::prompt(" S to stop listing :");
                            const std::string a = read_terminal(80);
                            detail::clear();
                            if (a[0] == 'S' || a[0] == 's') {
                                stop = true;
                                break;
                            }
                        }
                    }
                    if (!stop && p(vp::IBATCH) == 0 && on_page >= 5) press_return();
                    (void)fio::close(unit);
                    code = ANS_SHOW;
                }
            }
        }
    } else if (starts(word, "I")) {
        step_switch(p(vp::NWCK), arg, istat);
        record();
    } else if (starts(word, "SP") || starts(word, "PA")) {
        VORNNIM(termout);
        code = ANS_SHOW;
    } else if (starts(word, "W")) {
        p(vp::IWAIT) = arg_up == "OFF" ? 0 : 1;
        record();
    } else if (starts(word, "DI")) {
        p(vp::IDISP) = arg_up == "OFF" ? 0 : 1;
        record();
    } else if (starts(word, "F")) {
        step_switch(p(vp::IFILE), arg, istat);
        record();
    } else if (starts(word, "RE")) {
        step_switch(p(vp::IRESU), arg, istat);
        record();
    } else if (starts(word, "RA")) {
        p(vp::IRCK) = arg_up == "OFF" ? 0 : 1;
        record();
    } else if (starts(word, "BAT")) {
        p(vp::IBATCH) = arg_up == "OFF" ? 0 : 1;
        record();
    } else if (starts(word, "ST")) {
        detail::line(" " + std::string(78, '-'));
        detail::line(p(vp::IWAIT) == 1 ? " WAIT    is ON" : " WAIT    is OFF");
        detail::line(p(vp::IDISP) == 1 ? " DISPLAY is ON" : " DISPLAY is OFF");
        detail::line(p(vp::IRCK) == 1 ? " RANGE   is ON" : " RANGE   is OFF");
        detail::line(p(vp::IBATCH) < 1 ? " BATCH   is OFF" : " BATCH   is ON");
        detail::line(" IFILE  =" + detail::fmt("(I3)", p(vp::IFILE)));
        detail::line(" IRESU  =" + detail::fmt("(I3)", p(vp::IRESU)));
        detail::line(" IDENT  =" + detail::fmt("(I3)", p(vp::NWCK)));
        if (p(vp::MACLEV) > 0 && (p(vp::MACIN) == 1 || p(vp::MACOUT) == 1)) {
            const int k = p(vp::MACLEV);
            detail::line(" The program operates at macro level :" + detail::fmt("(I3)", k) + "  unit :" +
                         detail::fmt("(I3)", p(vp::MACUNIT) + k - 1));
            const std::string nm(m.name[detail::level_index(k)].trimmed());
            detail::line(p(vp::MACIN) == 1 ? " Input is read from file : " + nm : " Output is written to file : " + nm);
        }
        detail::line(" " + std::string(78, '-'));
    } else if (starts(word, "BAC")) {
        // Stepping back from inside the replayed file itself would read this
        // same command again for ever: only a command typed at the terminal
        // during a replay steps the file back.
        if (p(vp::MACOUT) != 1 && p(vp::MACLEV) > 0 && !detail::g_command_from_macro) (void)fio::backspace(readunit);
    } else if (starts(word, "MSG_F")) {
        record();
        if (arg_up == "CLOSE") {
            if (p(vp::MSGSTAT) == 2) (void)fio::close(p(vp::MSGUNIT));
            p(vp::MSGSTAT) = 0;
        } else if (p(vp::MSGSTAT) == 0 && !arg.empty()) {
            fio::Inquiry inq;
            if (fio::inquire(arg, inq) == 0 && inq.opened && inq.number >= 0) {
                p(vp::MSGUNIT) = inq.number;
                p(vp::MSGSTAT) = 1;
            } else {
                for (int u = p(vp::MSGUNIT); u < p(vp::MSGUNIT) + 20; ++u) {
                    fio::Inquiry ui;
                    if (fio::inquire(u, ui) == 0 && ui.opened) continue;
                    if (detail::open_file(u, arg, "UNKNOWN") == 0) {
                        p(vp::MSGUNIT) = u;
                        p(vp::MSGSTAT) = 2;
                    }
                    break;
                }
            }
        }
    } else if (word == "MSG") {
        record();
        std::string c = part;
        const int l = std::max(detail::compress(c, static_cast<int>(c.size())), 5);
        int unit = termout;
        if (iaux[0] > 0) {
            fio::Inquiry ui;
            if (fio::inquire(iaux[0], ui) == 0 && ui.opened) unit = iaux[0];
        }
        if (p(vp::MSGSTAT) > 0) unit = p(vp::MSGUNIT);
        VORNOUT(" ", unit, " " + std::string(plat::sub(plat::pad(c, static_cast<std::size_t>(l)), 5, static_cast<std::size_t>(l))));
    } else {
        help();
    }

    if (istat < 0) stop_if_batch("a macro command failed in a batch run");
    detail::out_args(ifile, iresu, iaux);
}

}  // namespace dialogue
