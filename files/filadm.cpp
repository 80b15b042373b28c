// FILADM, the administration of the application's numbered files (name,
// open, replace with ".bak", append), and the line readers GETFR, GRTC, READLN.
#include "files/filadm.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace files {
namespace {

namespace fio = plat::fio;

// Description (error reports) and name question of each file number 3-9.
struct FileNumber {
    const char* description;
    const char* question;
};
constexpr std::array<FileNumber, 7> kFiles{{
    {"External read file", "External read file name"},
    {"Report file", "Name of report file "},
    {"Response ID file", "File for identification of stored data"},
    {"", ""},
    {"Environment file", "Environment file "},
    {"Response file", "Response file "},
    {"External print file", "External print file name"},
}};

// Characters of the working file name: the longest name the frame opens.
constexpr std::size_t MAXNAME = frame::MAX_FILE_NAME;

// What FILADM keeps between its calls.
struct FiladmState {
    plat::Text<MAXNAME> work;   // working file name
    plat::Text<80> question;    // question text of the last name question
    dialogue::AnswerMark name_answer;  // the answer to it, for a batch run that ends at it
    int append = 0;             // answer to the append question (1 yes)
    int open_errno = 0;         // the system's reason why the last open of open_work failed
    bool exists = false;        // a file of the working name existed at the last inquiry
    int ifile = 1, iresu = 1;   // the dialogue's common out-arguments
    std::array<int, 2> iaux{0, 0};
};
FiladmState g;
const bool g_kept = model::keep_for_run(g);

// The arguments of one call, for the error report.
struct Call {
    int iop, ifil, lfu, iquest, iftyp, nrec, msgunit;
    std::string_view name;
    int oserr = 0;  // the system's reason of a failed open
};

// The name compressed as the dialogue compresses answers, without trailing blanks.
std::string compressed(std::string_view text) {
    std::string t(text);
    int n = static_cast<int>(t.size()), l = 0;
    dialogue::VORNBLK(t, n, l);
    return t.substr(0, static_cast<std::size_t>(l));
}

// Reports error NUMBER of severity SEVERITY with LINE on the message unit, the
// parameter list for errors 1 to 4 (with the I/O status IOS for error 4),
// then pauses.
void report(const Call& c, int number, int severity, std::string_view line, int ios = 0) {
    std::vector<std::string> lines{std::string(line)};
    // A name that the frame's open refused, an old file that could not be
    // kept as ".bak", or a file that the system did not open (a folder that
    // does not exist or may not be written) gets the reason in words, in
    // lines that the report does not cut (a long name is broken).
    if (number == 4 && (frame::refused_open(ios) || c.oserr != 0)) {
        const auto why = frame::broken_lines(frame::open_failure_lines(ios, g.work.trimmed(), c.oserr));
        lines.insert(lines.end(), why.begin(), why.end());
    }
    frame::DVKERR("FILADM", number, lines, severity, c.msgunit);
    if (number >= 1 && number <= 4) {
        const int u = c.msgunit;
        fio::write(u, "(5X,A,I5)", "ROUTINE OPTION.............IOP     = ", c.iop);
        fio::write(u, "(5X,A,I5,1X,A)", "FILE NUMBER................IFIL    = ", c.ifil,
                   plat::pad(filadm_description(c.ifil), 20));
        fio::write(u, "(5X,A,I5)", "FILE UNIT..................LFU     = ", c.lfu);
        fio::write(u, "(5X,A,I5)", "QUESTION OF FILE NAME......IQUEST  = ", c.iquest);
        fio::write(u, "(5X,A,I5)", "FILE TYPE..................IFTYP   = ", c.iftyp);
        fio::write(u, "(5X,A,I5)", "NUMBER OF WORDS PR RECORD..NREC    = ", c.nrec);
        // A long name is broken over lines within the listing's width.
        if (c.iquest == 1)
            for (const std::string& l : frame::name_lines("     FILE NAME: ", plat::trim(c.name))) fio::write(u, "(A)", l);
        if (number == 4) fio::write(u, "(5X,A,I5)", "ERROR CODE..................IOSTAT = ", ios);
    }
    int st = 0;
    dialogue::CONTIN(g.ifile, g.iresu, g.iaux, 1, st);
}

// Opens LFU on the working name with STATUS and FORM through the frame's
// file open; a blank name is refused (it would open a file named after the
// unit).  Returns the I/O status.
int open_work(int lfu, std::string_view status, std::string_view form) {
    g.open_errno = 0;
    if (plat::trim(status) != "SCRATCH" && g.work.blank()) return fio::err::FILE_NAME;
    if (plat::trim(status) != "SCRATCH") {
        // A file in use on another unit (the input file, the listing, a
        // macro file, the response file...) is refused before anything is
        // done to it: a replacing open would first rename it to ".bak" under
        // the unit that uses it.  The file of LFU itself is closed before it
        // is replaced, so that the old one is kept and a new one started.
        fio::Inquiry q;
        if (fio::inquire(g.work.trimmed(), q) == 0 && q.opened) {
            if (q.number != lfu) return fio::err::DUPLICATE_FILE;
            if (plat::trim(status) == "NEW") (void)fio::close(lfu);
        }
    }
    int ios = 0;
    frame::FILOPN(lfu, "", g.work.trimmed(), "", status, form, ios);
    if (ios != 0) g.open_errno = frame::last_open_errno();
    return ios;
}

// The name question of the working file (its text in g.question), NAME the
// present value, the answer in ANSWER; the dialogue's status.  The answer
// takes the whole answer line (the present value is shown in the question's
// 70 characters, and kept whole by an empty answer or "/"); a name longer
// than a file name, or one with a control character, is refused and asked
// again; a batch run ends at it (and fails here when no main program ends it).
int ask_name(std::string_view name, std::string& answer) {
    answer = std::string(name);
    int st = 0;
    dialogue::FILEIN(g.ifile, g.iresu, g.iaux, g.question.trimmed(), 72, MAXNAME, answer, st);
    return st;
}

// The status for a file that is written from its start: NEW, so that a file
// of the name is replaced only after it has been kept as ".bak", also one
// that another run made after the name was asked (the new file is made
// exclusively).
constexpr std::string_view kReplacing = "NEW";

// The name of the file connected to UNIT, compressed; "" when none.
std::string connected_name(int unit) {
    fio::Inquiry q;
    if (fio::inquire(unit, q) != 0 || !q.opened) return {};
    return compressed(q.name);
}

// Positions the file on LFU for appended output: at its true end, or for the
// external print file at its first line "END", so that new output replaces
// that line and what follows.  The scan of a file that the open has just
// made meets its end at once and leaves IERR alone.  Returns the I/O status
// of the positioning.
int position_for_append(const Call& c, int& ierr) {
    std::string line(132, ' ');
    for (bool scanned = g.exists;; scanned = true) {
        int st = 0;
        READLN(c.lfu, line, st);
        if (st == 0) {
            if (c.ifil == FILE_EXTERNAL_PRINT) {
                int n1 = 3, n2 = 20, match = 0;
                dialogue::VORNIDM(1, "END", n1, line, n2, match);
                if (match == 1) return fio::backspace(c.lfu);
            }
            continue;
        }
        if (st == -1) {
            const int ios = fio::backspace(c.lfu);
            if (ios == 0 && scanned) ierr = 0;
            return ios;
        }
        // A record that cannot be read: output must still follow the whole
        // file, never overwrite what comes after the bad record.
        (void)fio::close(c.lfu);
        return open_work(c.lfu, "APPEND", "FORMATTED");
    }
}

// The open of the response file on C.lfu: direct access (IFTYP 0, records
// of NREC words; a file connected already gives its NREC) or formatted and
// replacing (IFTYP 1; one connected already stays as it is).  The I/O status
// of the open, or none when there is nothing to open or IFTYP is neither
// (reported, IERR set).
std::optional<int> open_response(const Call& c, int iftyp, int& nrec, int& ierr) {
    if (iftyp != 0 && iftyp != 1) {
        report(c, 1, 1, "Input parameters out of range");
        ierr = FILADM_ERR_PARAMETERS;
        return std::nullopt;
    }
    const bool same = !g.work.blank() && connected_name(c.lfu) == compressed(g.work.view());
    if (iftyp == 1) {
        if (same) return std::nullopt;
        return open_work(c.lfu, kReplacing, "FORMATTED");
    }
    if (same) {
        fio::Inquiry u;
        (void)fio::inquire(c.lfu, u);
        nrec = static_cast<int>(u.recl / 4);
        return std::nullopt;
    }
    g.open_errno = 0;
    if (g.work.blank()) return fio::err::FILE_NAME;
    int ios = 0;
    frame::FILOPD(c.lfu, "", g.work.trimmed(), "", "UNKNOWN", nrec, "UNFORMATTED", ios);
    if (ios != 0) g.open_errno = frame::last_open_errno();
    return ios;
}

}  // namespace

std::string filadm_description(int ifil) {
    if (ifil < FILE_EXTERNAL_READ || ifil > FILE_EXTERNAL_PRINT) return std::string(20, ' ');
    return plat::pad(kFiles[static_cast<std::size_t>(ifil - FILE_EXTERNAL_READ)].description, 20);
}

void FILADM(int iop, int ifil, int lfu, int iquest, std::string& name, int& iftyp, int& nrec, int msgunit,
            int& ierr) {
    Call c{iop, ifil, lfu, iquest, iftyp, nrec, msgunit, name};

    if (iop < FILADM_OPEN || iop > FILADM_ASK) {
        report(c, 3, 1, "Wrong routine option number, IOP");
        ierr = FILADM_ERR_OPTION;
        return;
    }
    if (iop == FILADM_CLOSE) {
        // A file whose writes failed is said by its name and the system's
        // reason (a batch run ends there); its status is then the same.
        (void)fio::close(lfu);
        (void)frame::report_write_failures();
        return;
    }
    if (iop == FILADM_REWIND || iop == FILADM_BACKSPACE) {
        const int ios = iop == FILADM_REWIND ? fio::rewind(lfu) : fio::backspace(lfu);
        if (ios != 0) {
            report(c, 4, 1, "Error opening file - confer operative system manuals", ios);
            ierr = FILADM_ERR_OPEN;
        }
        return;
    }
    if (ifil < FILE_EXTERNAL_READ || ifil > FILE_EXTERNAL_PRINT) {
        report(c, 2, 1, "File number out of range");
        ierr = FILADM_ERR_FILE_NUMBER;
        return;
    }
    const FileNumber& f = kFiles[static_cast<std::size_t>(ifil - FILE_EXTERNAL_READ)];

    // The name: asked, or as given.  The scratch file has no name question.
    if (iquest == 1 && ifil != FILE_SCRATCH) {
        g.question = f.question;
        std::string answer;
        const int asked = ask_name(name, answer);
        g.name_answer = dialogue::last_answer();
        if (asked < 0) {
            report(c, 8, 2, "Error returned from VORN routine");
            ierr = FILADM_ERR_DIALOGUE;
            return;
        }
        int n = static_cast<int>(answer.size()), l = 0;
        dialogue::VORNBLK(answer, n, l);
        // The caller's name takes the whole answer, however long.
        if (name.size() < static_cast<std::size_t>(l)) name.resize(static_cast<std::size_t>(l), ' ');
        plat::assign(name, answer);
        g.work = answer;
    } else {
        g.work = ifil == FILE_SCRATCH ? std::string_view("DTEMPO") : std::string_view(name);
    }
    c.name = name;

    const bool appendable = ifil == FILE_REPORT || ifil == FILE_EXTERNAL_PRINT;
    if (appendable) {
        int idef = 0, ians = 0, st = 0;
        dialogue::YESNO(g.ifile, g.iresu, g.iaux, "Append data to file if it already exists ?", idef, ians, st);
        if (st < 0) {
            report(c, 8, 2, "Error returned from VORN routine");
            ierr = FILADM_ERR_DIALOGUE;
            return;
        }
        g.append = ians;
    }
    if (iop == FILADM_ASK) return;

    // The file as it is now, at the open: another run may have made it while
    // the append question waited.
    fio::Inquiry q;
    g.exists = !g.work.blank() && fio::inquire(g.work.trimmed(), q) == 0 && q.exist;

    int ios = 0;
    switch (ifil) {
    case FILE_EXTERNAL_READ:
        if (!g.exists) {
            report(c, 7, 1, "System data file is not found : " + std::string(g.work.sub(1, 20)));
            ierr = FILADM_ERR_NOT_FOUND;
            if (iquest == 1) dialogue::refuse_answer(g.question.trimmed(), g.name_answer);
            return;
        }
        ios = open_work(lfu, "OLD", "FORMATTED");
        break;
    case FILE_REPORT:
    case FILE_EXTERNAL_PRINT:
        ios = open_work(lfu, g.append == 1 ? std::string_view("UNKNOWN") : kReplacing, "FORMATTED");
        break;
    case FILE_RESPONSE_ID:
        ios = open_work(lfu, kReplacing, "FORMATTED");
        break;
    case FILE_SCRATCH:
        ios = open_work(lfu, "SCRATCH", "UNFORMATTED");
        break;
    case FILE_ENVIRONMENT: {
        iftyp = 1;
        const std::string open_name = connected_name(lfu);
        const std::string wanted(g.work.trimmed());
        if (!wanted.empty() && !open_name.empty() && open_name.find(wanted) != std::string::npos) return;
        ios = open_work(lfu, "OLD", "FORMATTED");
        break;
    }
    case FILE_RESPONSE: {
        const std::optional<int> opened = open_response(c, iftyp, nrec, ierr);
        if (!opened) return;
        ios = *opened;
        break;
    }
    default:
        break;
    }
    if (ios != 0) {
        c.oserr = g.open_errno;
        report(c, 4, 1, "Error opening file - confer operative system manuals", ios);
        ierr = FILADM_ERR_OPEN;
        // A name asked in a batch run ends the run there: no other can come.
        if (iquest == 1) dialogue::refuse_answer(g.question.trimmed(), g.name_answer);
        return;
    }
    // What the run is given to read is never replaced by one of its writers.
    if (ifil == FILE_EXTERNAL_READ || ifil == FILE_ENVIRONMENT) frame::note_input_file(g.work.trimmed());

    // Appending, when asked: positioned after what the file holds as it was
    // opened (a file made by then, by this run or another, is scanned too;
    // a new file holds nothing to pass over).
    if (appendable && g.append == 1) {
        const int pios = position_for_append(c, ierr);
        if (pios != 0) {
            report(c, 4, 1, "Error opening file - confer operative system manuals", pios);
            ierr = FILADM_ERR_OPEN;
        }
    }
}

int open_asked_file(int lfu, std::string& name, std::string_view question, std::string_view routine, int msgunit,
                    const std::function<int(std::string&)>& ask) {
    for (;;) {
        if (const int st = ask(name); st < 0) return st;
        // A name with a control character, or longer than a file name, is
        // asked again; a batch run ends at it (and fails here when no main
        // program ends it).
        if (dialogue::refuse_file_name(name, question) ||
            dialogue::refuse_long_file_name(name, frame::MAX_FILE_NAME, question)) {
            if (dialogue::VORNGET(dialogue::vp::IBATCH) > 0) return -1;
            continue;
        }
        const std::string file(plat::trim_both(name));
        int ios = fio::err::FILE_NAME;
        if (!file.empty()) frame::FILOPN(lfu, "", file, "", "NEW", "FORMATTED", ios);
        if (ios == 0) return 0;
        const int oserr = file.empty() || frame::refused_open(ios) ? 0 : frame::last_open_errno();
        frame::DVKERR(routine, std::nullopt, frame::broken_lines(frame::open_failure_lines(ios, file, oserr)), 1,
                      msgunit);
        // A batch run has no one to give another name: the writer fails.
        if (dialogue::VORNGET(dialogue::vp::IBATCH) > 0) {
            dialogue::refuse_answer(question);
            return -1;
        }
    }
}

void READLN(int unit, std::string& line, int& status) {
    if (line.empty()) line.assign(80, ' ');
    status = 0;
    for (;;) {
        std::string rec;
        const int ios = fio::read_record(unit, rec);
        if (ios == fio::IOS_END) {
            status = -1;
            return;
        }
        if (ios != 0) {
            status = -std::abs(ios);
            return;
        }
        if (!rec.empty() && rec.back() == '\r') rec.pop_back();  // a line written with CR LF
        if (plat::is_blank(rec)) continue;
        plat::assign(line, rec);
        int n = static_cast<int>(std::min<std::size_t>(80, line.size())), l = 0;
        dialogue::VORNBLK(line, n, l);
        if (line[0] == '\'') continue;
        return;
    }
}

void GRTC(int inunit, int outunit, int iprompt) {
    if (dialogue::VORNGET(dialogue::vp::IWAIT) == 0 || dialogue::VORNGET(dialogue::vp::IBATCH) > 0) return;
    if (iprompt == 1) dialogue::VORNOUT("$", outunit, " " + plat::pad("Press <return> to continue", 30) + " :");
    std::string answer(30, ' ');
    int st = 0;
    dialogue::VORNRLG(inunit, {}, 0, answer, st);
    if (iprompt == 1 && st == 0 && !plat::is_blank(answer)) {
        fio::write(outunit, "(A)", "     The following input ignored:");
        fio::write(outunit, "(1X,A)", plat::trim(answer));
    }
}

void GETFR(int& ifile, int& iresu) {
    ifile = dialogue::VORNGET(dialogue::vp::IFILE);
    iresu = dialogue::VORNGET(dialogue::vp::IRESU);
}

}  // namespace files
