// The message module: composing a message of up to 24 lines, filling its "$$"
// fields, and issuing it framed in stars with its severity level.
#include "frame/msg.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/pgexit.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"
#include "shell/mainwin.hpp"

namespace frame {
namespace {
namespace fio = plat::fio;

constexpr int kLines = 24;
constexpr int kLineLen = 80;
constexpr int kBufLen = kLines * kLineLen;

// The message module's own state besides MSGCOM.  Set up by the frame's
// start, it outlives a run reset; msg_reset_module() resets it.
struct MsgState {
    bool initialised = false;     // set by MSGICK(0)
    bool abort = true;            // the next misuse report ends the run
    bool unit_checked = false;    // the message unit's open state was looked up
    bool unit_open = false;       // ... and the answer
    std::vector<std::string> saved;   // lines shown in the text window (at most 24 of 80)
    std::vector<std::string> issued;  // lines of the message being written, for the error box
};
MsgState g_msg;
const bool g_msg_kept = plat::keep_for_process(g_msg);
const bool g_msgcom_kept = plat::keep_for_process(MSGCOM);

bool is_real_letter(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

char buf_at(int j) { return MSGCOM.buffer(static_cast<std::size_t>(j)); }

void clear_buffer() {
    MSGCOM.nlines = 0;
    // The field search of FINDLC must start again at the first line of the next message.
    MSGCOM.jpos = 1;
}

/// Stores S (padded or cut to 80) as the next line; dropped when all 24 are in use.
void add_line(std::string_view s) {
    if (MSGCOM.nlines >= kLines) return;
    ++MSGCOM.nlines;
    const auto first = static_cast<std::size_t>((MSGCOM.nlines - 1) * kLineLen + 1);
    MSGCOM.buffer.set_sub(first, first + kLineLen - 1, s);
}

/// Writes S into buffer positions J .. J+S.size()-1.
void put_at(int j, std::string_view s) {
    // An empty text would give an end position before the start.
    if (s.empty()) return;
    MSGCOM.buffer.set_sub(static_cast<std::size_t>(j), static_cast<std::size_t>(j) + s.size() - 1, s);
}

void report(std::string_view routine, std::string_view text, int value) {
    // The first call prints nothing and only clears the abort flag; the second prints its report,
    // returns and sets the flag again. Each tolerated misuse therefore needs its own pair, while a
    // direct MSGILL call normally ends the run.
    MSGILL("NO ABORT", "", 0);
    MSGILL(routine, text, value);
}

/// Writes one output line to the message unit: a blank and each piece of the
/// text between line feeds as one record.
void write_unit(std::string_view t) {
    if (MSGCOM.iunit <= 0) return;
    // The open state is asked at the first line written and kept until msg_reset_module, so the
    // unit must be open before the first message.
    if (!g_msg.unit_checked) {
        g_msg.unit_checked = true;
        fio::Inquiry q;
        g_msg.unit_open = fio::inquire(MSGCOM.iunit, q) == 0 && q.opened;
    }
    if (!g_msg.unit_open) return;
    std::size_t start = 0;
    while (true) {
        const std::size_t p = t.find('\n', start);
        if (p == std::string_view::npos) {
            // An empty text also comes here and is written as one blank record.
            report_record(MSGCOM.iunit, " " + std::string(t.substr(start)));
            break;
        }
        report_record(MSGCOM.iunit, " " + std::string(t.substr(start, p - start)));
        start = p + 1;
        if (start >= t.size()) break;  // a final line feed gives no extra record
    }
}
}  // namespace

void msg_reset_module() {
    // This also clears initialised, so MESSAG has to be called again before messages are composed.
    g_msg = MsgState{};
    MSGCOM = MsgcomArea{};
}

void MESSAG(int iunit, int& nstars, int& mstaru) {
    if (mstaru > 10) {
        report("MESSAG", "MSTARU TOO LARGE. MAX VALUE USED:", 10);
        mstaru = 10;
    }
    if (mstaru < 0) mstaru = 0;  // no level below 0: the counters start at level 0
    // MSGUSE draws one star per level inside a margin of NSTARS columns, so the margin must hold
    // the highest level: nstars 2 with mstaru 4 becomes 4, also in the caller's variable.
    if (nstars < mstaru) {
        report("MESSAG", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
        nstars = mstaru;
    }
    MSGCOM.iunit = iunit;
    MSGCOM.NSTARS = nstars;
    MSGCOM.MSTARU = mstaru;
    MSGCOM.LSTARU = 0;
    MSGCOM.maxlin = kLines;
    MSGCOM.linlen = kLineLen;
    MSGCOM.buflen = kBufLen;
    clear_buffer();
    MSGLVL("RESET", 0);
    // Until MSGSEV changes them, levels 4 and up are errors, 2 and 3 warnings, and lower ones
    // plain messages.
    MSGSEV(4, 2);
    MSGICK(0);
}

void MSGDSU(int lstaru) {
    if (lstaru >= 0 && lstaru <= MSGCOM.MSTARU) {
        MSGCOM.LSTARU = lstaru;
        return;
    }
    // The level is corrected and still reported: with MSTARU 4, a request for 7 stores 4. MSGUSE
    // takes this value when its isev is -1 or 99.
    MSGCOM.LSTARU = std::clamp(lstaru, 0, MSGCOM.MSTARU);
    report("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", MSGCOM.LSTARU);
}

void MSGPUT(std::string_view text) {
    MSGICK(1);
    if (MSGCOM.nlines >= kLines) {
        // The report prints the buffer contents, so it has to come before the clearing.
        report("MSGPUT", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", MSGCOM.nlines);
        clear_buffer();
    }
    const std::size_t l = plat::len_trim(text);
    if (l <= kLineLen) {
        add_line(text.substr(0, l));
        return;
    }
    // Continued lines: 78 characters and " &", then "& ", 76 and " &", then "& " and the rest.
    add_line(std::string(text.substr(0, 78)) + " &");
    // i counts the characters already stored. A text of 200 characters is split into 78, 76 and
    // 46.
    std::size_t i = 78;
    while (l - i > 78) {
        add_line("& " + std::string(text.substr(i, 76)) + " &");
        i += 76;
    }
    // add_line drops lines beyond the 24th, so a long text that starts on the last free line keeps
    // only its first 78 characters.
    add_line("& " + std::string(text.substr(i, l - i)));
}

void FINDLC(int& line, int& pos, int& width, int& ndec, char& type) {
    // The search resumes behind the field found last, so successive calls fill the fields from
    // left to right.
    int j = MSGCOM.jpos <= 0 ? 1 : MSGCOM.jpos;
    for (; j <= kBufLen; ++j) {
        const char c = buf_at(j);
        if (c == '$') break;
        // A letter directly before a "$" belongs to the field, as in ".$$". Ordinary text ending
        // in E, F or G therefore needs a blank before a field.
        if (is_real_letter(c) && j < kBufLen && buf_at(j + 1) == '$') break;
    }
    if (j > kBufLen) {
        report("FINDLC", "$$ FIELD NOT FOUND, J=", j);
        // The blank type tells the caller that no field was found; line, pos, width and ndec are
        // left untouched. MSGTXT and MSGINT then append their value to the message.
        type = ' ';
        return;
    }
    const int start = j;
    line = (start - 1) / kLineLen + 1;
    pos = start - kLineLen * (line - 1);
    int before = 0;  // "$" before the letter of a real field
    if (buf_at(j) == '$') {
        while (j <= kBufLen && buf_at(j) == '$') {
            ++j;
            ++before;
        }
        // A run of "$" with no letter behind it is an integer field as wide as the run.
        if (j > kBufLen || !is_real_letter(buf_at(j))) {
            width = before;
            ndec = 0;
            type = 'I';
            MSGCOM.jpos = j;
            return;
        }
    }
    type = buf_at(j) == '.' ? 'F' : buf_at(j);
    ++j;
    while (j <= kBufLen && buf_at(j) == '$') ++j;
    width = j - start;
    // For "$$$.$$" before is 3 and width 6, which leaves 2 decimals after the point.
    ndec = width - before - 1;
    MSGCOM.jpos = j;
    // A full stop directly after a real field, as in "$$.$$.", is caught here. MSGILL is called
    // without a preceding "NO ABORT", so this normally ends the run.
    if (j <= kBufLen && is_real_letter(buf_at(j))) MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
}

void MSGTXT(std::string_view text) {
    int line = 0, pos = 0, width = 0, ndec = 0;
    char type = ' ';
    FINDLC(line, pos, width, ndec, type);
    if (type == ' ') {
        MSGAPP(1, text);
        return;
    }
    const int j = (line - 1) * kLineLen + pos;
    const std::size_t l = plat::len_trim(text);
    const auto w = static_cast<std::size_t>(width);
    // The padding overwrites every "$" of the field: in width 4, "AB" becomes "AB" and two blanks,
    // while "ABCDE" becomes four stars.
    if (l <= w) put_at(j, plat::pad(text.substr(0, l), w));
    else put_at(j, std::string(w, '*'));
}

void MSGINT(int ival) {
    int line = 0, pos = 0, width = 0, ndec = 0;
    char type = ' ';
    FINDLC(line, pos, width, ndec, type);
    if (type == ' ') {
        MSGICK(1);
        const std::string digits = fio::format("(I20)", ival);
        MSGAPP(1, plat::trim_both(digits));
        return;
    }
    const int j = (line - 1) * kLineLen + pos;
    const auto w = static_cast<std::size_t>(width);
    std::string field = fio::format("(I" + std::to_string(width) + ")", ival);
    // The text put back must have exactly the field's width, or it would overwrite its neighbours
    // or leave "$" behind.
    if (field.size() != w) field = std::string(w, '*');
    put_at(j, field);
}

void MSGAPP(int nblank, std::string_view text) {
    MSGICK(1);
    // The code below needs a last line to append to, even if that line is blank.
    if (MSGCOM.nlines == 0) add_line("");
    const auto l = static_cast<int>(plat::len_trim(text));
    if (l == 0) return;
    const int last = MSGCOM.nlines;
    // First column of the new text: after a line of 10 characters, nblank = 1 gives column 12. The
    // maximum keeps a negative nblank from pointing before column 1.
    const int s = std::max(1, static_cast<int>(plat::len_trim(MSGCOM.line(last))) + nblank + 1);
    // MSGUSE puts NSTARS + 1 columns before each line, so NSTARS = 4 leaves 74 columns of text and
    // 79 in the output.
    const int w = std::min(78 - MSGCOM.NSTARS, kLineLen);
    const int base = (last - 1) * kLineLen;  // buffer position before column 1 of the last line
    if (s + l - 1 <= w) {
        put_at(base + s, text.substr(0, static_cast<std::size_t>(l)));
        return;
    }
    if (s > w) {
        MSGPUT(text);
        return;
    }
    const int n = w - s + 1;  // characters that fit
    if (text[static_cast<std::size_t>(n - 1)] == ' ') {
        put_at(base + s, text.substr(0, static_cast<std::size_t>(n)));
        MSGPUT(text.substr(static_cast<std::size_t>(n), static_cast<std::size_t>(l - n)));
        return;
    }
    int b = 0;  // last blank among characters 1 .. n-1
    // k counts characters from 1, hence the index k - 1. With n = 5 and "AB CDEF" the blank is at
    // b = 3: "AB " stays on this line and "CDEF" goes to MSGPUT.
    for (int k = n - 1; k >= 1; --k) {
        if (text[static_cast<std::size_t>(k - 1)] == ' ') {
            b = k;
            break;
        }
    }
    // A first word that does not fit is moved whole to a new line, not split.
    if (b == 0) {
        MSGPUT(text);
        return;
    }
    put_at(base + s, text.substr(0, static_cast<std::size_t>(b)));
    MSGPUT(text.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(l - b)));
}

void MSGUSE(int isev) {
    bool help = false;
    int s;
    // -100 asks for help text at level 0, -1 and 99 take the level set by MSGDSU, and 100 + n
    // means level n. Values from 99 up also add 100 to the closing code, which makes MSGOUT show a
    // box for errors.
    if (isev == -100) {
        s = 0;
        help = true;
    } else if (isev == -1 || isev == 99) {
        s = MSGCOM.LSTARU;
    } else if (isev <= -2) {
        report("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
        s = MSGCOM.LSTARU;
    } else if (isev >= 100) {
        s = isev - 100;
    } else {
        s = isev;
    }
    s = std::clamp(s, 0, MSGCOM.MSTARU);

    // A suppressed message is dropped without any MSGOUT call, so no closing code is sent for it
    // either.
    if (MSGCOM.supp[static_cast<std::size_t>(s)] > 0 || MSGCOM.nlines == 0) {
        clear_buffer();
        return;
    }
    const auto margin = static_cast<std::size_t>(std::max(MSGCOM.NSTARS, 0));
    for (int k = 1; k <= MSGCOM.nlines; ++k) {
        std::string out;
        if (k == 1) {
            // The stars stand at the right end of the margin: level 2 with NSTARS = 4 gives two
            // blanks, two stars and a blank. Further lines are indented to the same text column.
            const std::size_t stars = std::min(static_cast<std::size_t>(s), margin);
            out.assign(margin - stars, ' ');
            out.append(stars, '*');
            out += ' ';
        } else {
            out.assign(margin + 1, ' ');
        }
        out += plat::trim(MSGCOM.line(k));
        MSGOUT(-1, plat::pad(out, 100));
    }
    int code;
    if (help) code = 110;
    else if (s >= MSGCOM.IERR) code = 2;
    else if (s >= MSGCOM.IWAR) code = 1;
    else code = 0;
    if (isev >= 99) code += 100;
    // This closing call makes MSGOUT show the box and discard the collected lines, so it must
    // follow the last text line.
    MSGOUT(code, " ");
    clear_buffer();
}

void MSGOUT(int code, std::string_view text) {
    if (code == -1) {
        const std::string_view t = plat::trim(text);
        int open = 0;
        shell::textwin_is_open(open);
        if (open != 0) {
            std::string_view w = t.empty() ? text.substr(0, 1) : t;
            if (w.size() > 127) w = w.substr(0, 127);
            shell::textwin_write(w);
            // Lines are saved only while the text window is open, and once 24 are held later ones
            // are left out.
            if (g_msg.saved.size() < static_cast<std::size_t>(kLines)) g_msg.saved.push_back(plat::pad(w.substr(0, 80), 80));
        }
        g_msg.issued.emplace_back(t);
        write_unit(t);
        return;
    }
    if (code < 0) return;
    const int kind = code % 100;
    // The help code 110 gives kind 10 and skips this block: saved lines then stay for the next
    // closing call, while issued is cleared below.
    if (kind == 0 || kind == 1 || kind == 2) {
        if (code >= 102) {
            // The box shows the lines of the text window when any were saved,
            // else the lines of the message just written.
            const auto& lines = g_msg.saved.empty() ? g_msg.issued : g_msg.saved;
            std::string box;
            for (const auto& l : lines) {
                if (!box.empty()) box += '\n';
                box += plat::trim(l);
            }
            shell::msgbox_show(shell::MB_ERROR, box);
        }
        g_msg.saved.clear();
    }
    g_msg.issued.clear();
}

void MSGLVL(std::string_view option, int level) {
    // The counters nest: "OFF" for level 2 raises those of levels 0, 1 and 2, and each "OFF" needs
    // its own "ON" before the messages appear again. The limit MSTARU keeps the index within the
    // levels in use.
    const int top = std::min(level, MSGCOM.MSTARU);
    if (plat::text_eq(option, "OFF")) {
        for (int l = 0; l <= top; ++l) ++MSGCOM.supp[static_cast<std::size_t>(l)];
    } else if (plat::text_eq(option, "ON")) {
        for (int l = 0; l <= top; ++l) {
            int& c = MSGCOM.supp[static_cast<std::size_t>(l)];
            if (c == 0) {
                report("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
                break;
            }
            --c;
        }
    } else if (plat::text_eq(option, "RESET")) {
        MSGCOM.supp.fill(0);
    } else {
        MSGILL("MSGLVL", plat::pad("ILLEGAL VALUE OF OPTION = " + std::string(option), 79), 0);
    }
}

void MSGSEV(int ierr, int iwar) {
    // The order is strict: equal limits are refused and the former pair stays in force.
    if (iwar < ierr) {
        MSGCOM.IERR = ierr;
        MSGCOM.IWAR = iwar;
        return;
    }
    report("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
}

void MSGICK(int mode) {
    if (mode == 0) {
        g_msg.initialised = true;
        return;
    }
    if (!g_msg.initialised) MSGILL("MSGICK", "MESSAG HAS NOT BEEN INITIALISED", 0);
}

void MSGILL(std::string_view routine, std::string_view text, int value) {
    // This call only prepares the next report and prints nothing itself.
    if (plat::text_eq(routine, "NO ABORT")) {
        g_msg.abort = false;
        return;
    }
    int inunit = 0, prunit = 0;
    IOUNIT(2, inunit, prunit);
    fio::write(prunit, "(A)", "***** ILLEGAL USE OF \"MESSAG\" MODULE *****");
    fio::write(prunit, "(2A)", "      SUBROUTINE: ", routine);
    fio::write(prunit, "(6X,A,1X,I8)", text, value);
    if (MSGCOM.nlines == 0) {
        fio::write(prunit, "(A)", "      MESSAGE BUFFER IS EMPTY.");
    } else {
        fio::write(prunit, "(A)", "      CONTENTS OF MESSAGE BUFFER:");
        for (int k = 1; k <= std::min(MSGCOM.nlines, kLines); ++k) {
            const std::string_view l = plat::trim(MSGCOM.line(k));
            fio::write(prunit, "(6X,A)", l.empty() ? std::string_view(" ") : l);
        }
    }
    fio::write(prunit, "(A)", " ");
    if (g_msg.abort) {
        WINDUP();
        WALK();
        PGEXIT(1);
    }
    // Reached after a tolerated report: the permission is used up, and the next misuse ends the
    // run unless "NO ABORT" is given again.
    g_msg.abort = true;
}

}  // namespace frame
