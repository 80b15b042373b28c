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

// The help list, with a pause at the end in an interactive run.
void show_help() {
    detail::clear();
    for (const char* h : kHelp) detail::line(h);
    if (VORNPAR(vp::IBATCH) == 0) press_return();
    detail::clear();
}

/// One @-command as given: the command word (upper case), its argument, the
/// command text for the macro record, and the units in use.
struct Command {
    std::string part;     // the command part of the line (before a comment)
    std::string text;     // the same compressed, for the record
    std::string word;     // the first item in upper case
    std::string arg;      // the second item
    std::string arg_up;   // ... in upper case
    std::string count;    // the third item (blank when none)
    int termout = 6;
    int msgunit_rec = 6;  // the file being recorded, else the terminal
    int readunit = 5;     // the file being replayed, else the terminal
    std::span<int, 2> iaux;
    std::string& line;    // the caller's line (CLOSE writes "CLOSE" there)
    int& code;
    int& istat;

    /// The command itself as a record of the file being recorded.
    void record() const {
        auto& p = VORNPAR;
        if (p(vp::MACOUT) == 1) VORNOUT(" ", p(vp::MACUNIT) + p(vp::MACLEV) - 1, " @ " + text);
    }
};

// OPEN / CREATE: a new level for recording.
void open_recording(Command& c) {
    auto& p = VORNPAR;
    auto& m = VORNMAC;
    if (p(vp::MACIN) == 1 || p(vp::MACLEV) >= detail::max_level() || c.arg.empty()) {
        detail::line(" Not possible to open file : " + c.arg);
        c.istat = -1;
        return;
    }
    const std::string name = macro_file_name(c.arg, true);
    const int unit = p(vp::MACUNIT) + p(vp::MACLEV);
    fio::Inquiry inq;
    (void)fio::inquire(name, inq);
    if (inq.opened) {
        // The file is in use (it may be the file being recorded): never
        // replace it under its unit.
        detail::line(" Not possible to open macro file : " + name);
        c.istat = -1;
        return;
    }
    if (inq.exist) {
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
                return;
            }
        }
    }
    // NEW keeps a file replaced here as "<name>.bak".
    if (detail::open_file(unit, name, "NEW") != 0) {
        detail::line(" Not possible to open macro file : " + name);
        c.istat = -1;
        return;
    }
    // A nested recording is started from the outer file on replay.
    if (p(vp::MACOUT) == 1) VORNOUT(" ", unit - 1, " @ DO " + std::string(plat::trim(plat::pad(name, 50))));
    p(vp::MACLEV) = p(vp::MACLEV) + 1;
    p(vp::MACOUT) = 1;
    const std::size_t i = detail::level_index(p(vp::MACLEV));
    m.name[i] = name;
    m.remaining[i] = 0;
    m.total[i] = 0;
}

// CLOSE: the end of a recording, or of one pass of a replay (the file is
// read again while passes remain).
void close_level(Command& c) {
    auto& p = VORNPAR;
    auto& m = VORNMAC;
    if (p(vp::MACLEV) <= 0) return;
    const int k = p(vp::MACLEV);
    const std::size_t i = detail::level_index(k);
    const bool replay = p(vp::MACIN) == 1;
    const int unit = replay ? c.readunit : c.msgunit_rec;
    if (replay) {
        m.remaining[i] -= 1;
        if (m.remaining[i] >= 1) {
            (void)fio::rewind(unit);
            return;
        }
    }
    plat::assign(c.line, "CLOSE");
    if (!replay) VORNOUT(" ", unit, " @ CLOSE");
    (void)fio::close(unit);
    if (p(vp::IBATCH) < 2) {
        detail::line(" ** Macro file " + std::string(m.name[i].trimmed()) + " is closed **");
        if (replay && m.total[i] > 1)
            detail::line("    Computations performed" + detail::fmt("(I6)", m.total[i] - m.remaining[i]) + " times");
    }
    p(vp::MACLEV) = k - 1;
    if (p(vp::MACLEV) == 0) {
        p(vp::MACIN) = 0;
        p(vp::MACOUT) = 0;
        if (p(vp::IDISP) == 0) c.code = ANS_SHOW;
    }
}

// DO file <n>: the answers are read from the file, n times.
void replay_file(Command& c) {
    auto& p = VORNPAR;
    auto& m = VORNMAC;
    if (p(vp::MACLEV) >= detail::max_level() || p(vp::MACOUT) == 1) return;
    if (c.arg.empty()) {
        detail::line(" Command has no meaning. See @ HELP");
        return;
    }
    std::string count = plat::is_blank(c.count) ? plat::pad("1", 50) : c.count;
    float r = 0.0f;
    int n = 0;
    int ierr = 0;
    VORNNUM(r, n, count, 50, ierr);
    c.istat = ierr;
    if (ierr != 0 || n < 1) return;
    const std::string name = macro_file_name(c.arg, true);
    const int unit = p(vp::MACUNIT) + p(vp::MACLEV);
    if (detail::open_file(unit, name, "READ") != 0) {
        detail::line(" Not possible to open file : " + c.arg);
        c.istat = -1;
        VORNMCL();
        return;
    }
    p(vp::MACIN) = 1;
    p(vp::MACLEV) = p(vp::MACLEV) + 1;
    const std::size_t i = detail::level_index(p(vp::MACLEV));
    m.remaining[i] = n;
    m.total[i] = n;
    m.name[i] = name;
}

// LIST file: the file on the screen, 20 lines a page.
void list_file(Command& c) {
    auto& p = VORNPAR;
    if (p(vp::MACOUT) == 1 || p(vp::MACIN) == 1) return;
    if (c.arg.empty()) {
        detail::line(" Command has no meaning. See @ HELP");
        return;
    }
    const std::string name = macro_file_name(c.arg, false);
    const int unit = p(vp::MACUNIT);
    if (detail::open_file(unit, name, "READ") != 0) {
        detail::line(" Not possible to open file : " + c.arg);
        c.istat = -1;
        return;
    }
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
    c.code = ANS_SHOW;
}

// STATUS: the switches and the macro level.
void show_status(Command&) {
    auto& p = VORNPAR;
    auto& m = VORNMAC;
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
}

// BACK: the replayed file one record back.
void step_back(Command& c) {
    auto& p = VORNPAR;
    // Stepping back from inside the replayed file itself would read this
    // same command again for ever: only a command typed at the terminal
    // during a replay steps the file back.
    if (p(vp::MACOUT) != 1 && p(vp::MACLEV) > 0 && !detail::DLGSTATE.command_from_macro) (void)fio::backspace(c.readunit);
}

// MSG_F file: the file of the messages (an open file, or one opened here);
// MSG_F CLOSE ends it.
void message_file(Command& c) {
    auto& p = VORNPAR;
    c.record();
    if (c.arg_up == "CLOSE") {
        if (p(vp::MSGSTAT) == 2) (void)fio::close(p(vp::MSGUNIT));
        p(vp::MSGSTAT) = 0;
        return;
    }
    if (p(vp::MSGSTAT) != 0 || c.arg.empty()) return;
    fio::Inquiry inq;
    if (fio::inquire(c.arg, inq) == 0 && inq.opened && inq.number >= 0) {
        p(vp::MSGUNIT) = inq.number;
        p(vp::MSGSTAT) = 1;
        return;
    }
    for (int u = p(vp::MSGUNIT); u < p(vp::MSGUNIT) + 20; ++u) {
        fio::Inquiry ui;
        if (fio::inquire(u, ui) == 0 && ui.opened) continue;
        if (detail::open_file(u, c.arg, "UNKNOWN") == 0) {
            p(vp::MSGUNIT) = u;
            p(vp::MSGSTAT) = 2;
        }
        break;
    }
}

// MSG message: the rest of the command line to the message file, the
// caller's unit or the terminal.
void message(Command& c) {
    auto& p = VORNPAR;
    c.record();
    std::string t = c.part;
    const int l = std::max(detail::compress(t, static_cast<int>(t.size())), 5);
    int unit = c.termout;
    if (c.iaux[0] > 0) {
        fio::Inquiry ui;
        if (fio::inquire(c.iaux[0], ui) == 0 && ui.opened) unit = c.iaux[0];
    }
    if (p(vp::MSGSTAT) > 0) unit = p(vp::MSGUNIT);
    VORNOUT(" ", unit, " " + std::string(plat::sub(plat::pad(t, static_cast<std::size_t>(l)), 5, static_cast<std::size_t>(l))));
}

// An ON/OFF switch, recorded.
void on_off(Command& c, int which) {
    VORNPAR(which) = c.arg_up == "OFF" ? 0 : 1;
    c.record();
}

// A 0-5 switch stepped by "+", "-" or set by a digit, recorded.
void stepped(Command& c, int which) {
    step_switch(VORNPAR(which), c.arg, c.istat);
    c.record();
}

/// The commands by the first letters of their word, tried in this order
/// (MSG alone is matched whole); anything else shows the help list.
struct CommandEntry {
    std::string_view head;
    void (*run)(Command&);
};
const CommandEntry kCommands[] = {
    {"H", [](Command&) { show_help(); }},
    {"O", open_recording},
    {"CR", open_recording},
    {"CL", close_level},
    {"DO", replay_file},
    {"L", list_file},
    {"I", [](Command& c) { stepped(c, vp::NWCK); }},
    {"SP",
     [](Command& c) {
         VORNNIM(c.termout);
         c.code = ANS_SHOW;
     }},
    {"PA",
     [](Command& c) {
         VORNNIM(c.termout);
         c.code = ANS_SHOW;
     }},
    {"W", [](Command& c) { on_off(c, vp::IWAIT); }},
    {"DI", [](Command& c) { on_off(c, vp::IDISP); }},
    {"F", [](Command& c) { stepped(c, vp::IFILE); }},
    {"RE", [](Command& c) { stepped(c, vp::IRESU); }},
    {"RA", [](Command& c) { on_off(c, vp::IRCK); }},
    {"BAT", [](Command& c) { on_off(c, vp::IBATCH); }},
    {"ST", show_status},
    {"BAC", step_back},
    {"MSG_F", message_file},
};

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

    Command c{.part = part, .text = text, .word = {}, .arg = std::string(plat::trim(items[1])), .arg_up = {},
              .count = items[2], .termout = p(vp::TERMOUT), .msgunit_rec = 0, .readunit = 0, .iaux = iaux,
              .line = line, .code = code, .istat = istat};
    c.arg_up = c.arg;
    VORNUPC(c.arg_up);
    c.msgunit_rec = p(vp::MACOUT) == 1 ? p(vp::MACUNIT) + p(vp::MACLEV) - 1 : c.termout;
    c.readunit = p(vp::MACIN) == 1 ? p(vp::MACUNIT) + p(vp::MACLEV) - 1 : p(vp::TERMIN);
    if (p(vp::IBATCH) == 0 && p(vp::MACIN) == 1 && p(vp::IDISP) == 1) VORNOUT(" ", c.msgunit_rec, " @ " + text);

    std::string word = items[0];
    VORNUPC(word);
    c.word = std::string(plat::trim(word));

    const auto hit = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const CommandEntry& e) { return starts(c.word, e.head); });
    if (hit != std::end(kCommands))
        hit->run(c);
    else if (c.word == "MSG")
        message(c);
    else
        show_help();

    if (istat < 0) stop_if_batch("a macro command failed in a batch run");
    detail::out_args(ifile, iresu, iaux);
}

}  // namespace dialogue
