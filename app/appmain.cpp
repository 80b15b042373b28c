// The main program AppMain: data-area and limit initialisation, frame and
// dialogue start, the four run questions, the main menu loop and the closing.
#include "app/appmain.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "drivers/register.hpp"
#include "dialogue/vornpar.hpp"
#include "app/branches.hpp"
#include "frame/banner.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "frame/start.hpp"
#include "frame/status.hpp"
#include "model/vessel_dat.hpp"
#include "graphics/devices/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/os.hpp"
#include "shell/keys.hpp"
#include "shell/registry.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/thrdat.hpp"

namespace app {
namespace {

namespace fio = plat::fio;

constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
constexpr std::string_view kProgram = "DORVAK";

// The main program's own storage for the run.
struct MainState {
    int status = 0;                        // run status: negative means a fatal error
    int branch = BRANCH_SYSTEM;            // branch menu to run next
    std::array<float, 6> position{};       // vessel position
    std::array<float, 3> refpnt{};         // reference point
    float duration = 10800.0f;             // short-term statistics duration, s
    std::string repname = plat::pad("REPORT.DAT", 72);
    std::string runtext = std::string(100, ' ');
    // identification fields of PROGID
    std::string name = std::string(6, ' ');
    std::string title = std::string(160, ' ');
    std::string version = std::string(10, ' ');
    std::string field4 = std::string(10, ' ');
    std::string field5 = std::string(80, ' ');
    std::string date = std::string(11, ' ');
    // date and time of the run
    std::string datetext = std::string(17, ' ');
    std::array<int, 6> words{};
    // the dialogue's common out-arguments
    int ifile = 1, iresu = 1;
    std::array<int, 2> iaux{0, 0};
    // the unit list handed to the branch menus
    std::array<int, 11> units{};
    bool report_open = false;              // the report file is open
    bool past_start = false;               // the start questions are answered: the report file was opened
    bool under_way = false;                // the run has started: a fatal library error ends it in order
};

// The main program's run: kept here rather than on the stack so that the end
// after a fatal library error finds it.  AppMain starts it afresh.
MainState g_main;
const bool g_main_kept = model::keep_for_run(g_main);

int print_unit(const MainState& m) { return frame::UnitList{m.units}.screen(); }
int report_unit(const MainState& m) { return frame::UnitList{m.units}.report(); }

// The graphics library's start: the screen and printer drivers and the
// plot-file drivers are entered in the device table, DRAK initialises the kernel state (the first graphics
// call of the run) and CFONT selects stroke font 2.
void start_graphics() {
    devices::register_devices();
    drivers::register_plot_drivers();
    (void)graphics::DRAK();
    graphics::CFONT(2);
}

// MACL02 with file number 0: the direct-access file library brings the
// headers of its files up to date, writes back its changed buffers and
// closes every direct-access file.
void close_direct_access_files() { dafiles::MACL02(0); }

// Unless the interface key is LINE, the dialogue has opened the graphical
// menu window on the screen device.  Without a display the run says so once
// and goes on in the line interface.
void note_interface() {
    std::string key(10, ' ');
    int st = 0;
    shell::cmdarg_value("INTERFACE", key, st);
    if (st == 0 && plat::trim(key) == "LINE") return;
    if (dialogue::line_interface())
        fio::write(0, "(A)", "DORVAK: the window interface needs a display; the line interface is used");
}

// One line on standard error naming why the run ends, then the exit.
[[noreturn]] void exit_with(int code, std::string_view why) {
    const std::string digits(plat::trim_both(fio::format("(I6)", code)));
    fio::write(0, "(5A)", "DORVAK: ", why, " (exit code ", digits, ")");
    frame::PGEXIT(code);
}

// Closes the report file when it is open.
void close_report(MainState& m) {
    if (!m.report_open) return;
    int iftyp = 1, nrec = 0, st = 0;
    files::FILADM(files::FILADM_CLOSE, files::FILE_REPORT, report_unit(m), 0, m.repname, iftyp, nrec, print_unit(m),
                  st);
    m.report_open = false;
}

// The end of a started run after a fatal error, in order: the main program's
// error N (text WHY, or the lines LINES of it) on the listing, the report
// file closed if open, the frame stopped, the direct-access files closed,
// one line on standard error and the exit with CODE.
[[noreturn]] void end_after_fatal_error(MainState& m, int n, std::span<const std::string> lines, std::string_view why,
                                        int code) {
    frame::DVKERR(kProgram, n, lines, 1, print_unit(m));
    close_report(m);
    frame::PGSTOP();
    close_direct_access_files();
    exit_with(code, why);
}

[[noreturn]] void end_after_fatal_error(MainState& m, int n, std::string_view why, int code) {
    const std::string line(why);
    end_after_fatal_error(m, n, std::span<const std::string>(&line, 1), why, code);
}

// The end of the run after a fatal error of a library below the main
// program (the graphics library), whose own report is on the listing: the
// main program's error on the listing, the report file closed in order, the
// frame stopped, one line on standard error and EXIT_GRAPHICS_ERROR.  An
// empty LIBRARY is the run's own fatal error found below the main program,
// which ends as the menu loop's fatal error does.
[[noreturn]] void end_after_library_error(std::string_view library) {
    if (library.empty()) {
        // Before the report file is open the run is still at its start
        // questions, whose failure ends the run as a report file that cannot
        // be opened.
        if (g_main.under_way && !g_main.past_start)
            end_after_fatal_error(g_main, 1, "Failed to open report file - program terminates", EXIT_REPORT_FILE);
        constexpr std::string_view why = "Fatal error - program terminates";
        if (g_main.under_way) end_after_fatal_error(g_main, 2, why, EXIT_FATAL_ERROR);
        exit_with(EXIT_FATAL_ERROR, why);
    }
    const std::string why = "Fatal error in the " + std::string(library) + " - program terminates";
    if (g_main.under_way) end_after_fatal_error(g_main, 3, why, EXIT_GRAPHICS_ERROR);
    exit_with(EXIT_GRAPHICS_ERROR, why);
}

// The end of the run after the graphics library lost its display (the X
// server stopped, or the connection to it broke, while the menu window or a
// screen plot was open) and closed its devices: the main program's error on
// the listing naming the display, the report file closed in order, the
// frame stopped, one line on standard error and EXIT_DISPLAY_LOST.
// A display name too long for one line of the report (79 characters)
// leaves the rest of the sentence to a line of its own.
[[noreturn]] void end_after_display_lost(std::string_view display) {
    const std::string lost = "The display \"" + std::string(display) + "\" was lost";
    const std::string why = lost + " - program terminates";
    if (g_main.under_way) {
        const std::vector<std::string> lines =
            why.size() <= 79 ? std::vector<std::string>{why} : std::vector<std::string>{lost, "- program terminates"};
        end_after_fatal_error(g_main, 4, lines, why, EXIT_DISPLAY_LOST);
    }
    exit_with(EXIT_DISPLAY_LOST, why);
}

// A failure that a batch run cannot go past (an answer that does not fit,
// the answers run out, a file not written) ends a batch run at once, as a
// fatal error of the run; an interactive run goes on.
void end_batch_run() {
    if (dialogue::VORNGET(dialogue::vp::IBATCH) != 0) frame::run_fatal_end(EXIT_FATAL_ERROR);
}

// Steps 1 to 4 of the start: data areas, limits, print control, listing.
// Before any file is renamed or written the run takes its folder: a second
// run in the same folder ends at once, renaming nothing.
void start_run(MainState& m) {
    if (frame::lock_run_folder() != 0)
        exit_with(EXIT_FOLDER_IN_USE, "another run is under way in this folder; no file is written or renamed");
    m.status = 0;
    model::INIMOD();
    INICOM();

    plat::assign(m.runtext, "");
    frame::PRTCOM.nchfig = 64;
    frame::PRTCOM.linecount = 0;
    frame::PRTCOM.thrtyp = {plat::Text<8>("AZIMUTH "), plat::Text<8>("FIXED   ")};
    // The limits and column counts of the model; every count starts at 0.
    model::MOORDIM = model::MoordimArea{};
    plat::assign(m.repname, "REPORT.DAT");
    m.position.fill(0.0f);
    std::copy(frame::UNITNO.unit_list().begin(), frame::UNITNO.unit_list().end(), m.units.begin());

    frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
    PROGID(m.name, m.title, m.version, m.field4, m.field5, m.date);
    bool started = false;
    frame::PGSTRT(m.name, m.title, m.version, m.field4, m.field5, m.date, "SHORT", started);
}

// The framed note on the macro help after the degrees-of-freedom question.
void write_help_note(int unit) {
    fio::write(unit, "(A)", "");
    fio::write(unit, "(A)", "");
    fio::write(unit, "(7X,A)", "*******************************************************");
    fio::write(unit, "(7X,A)", "*** For information on the DORVAK macro file system ***");
    fio::write(unit, "(7X,A)", "*** you can give the following command anywhere     ***");
    fio::write(unit, "(7X,3A)", "*** in the program: ", "@", "HELP                           ***");
    fio::write(unit, "(7X,A)", "*******************************************************");
    fio::write(unit, "(A)", "");
    fio::write(unit, "(A)", "");
}

// The closing lines of a normal end on the print unit.
void write_closing(const MainState& m) {
    const int u = print_unit(m);
    for (int k = 0; k < 20; ++k) fio::write(u, "(A)", "");
    fio::write(u, "(9X,A)", "Report written to file:");
    // The name without the blanks that pad it, a long one over lines of
    // the listing's width, never cut: its pieces joined give it whole.
    for (const std::string& l : frame::name_lines(std::string(9, ' '), plat::trim(m.repname))) fio::write(u, "(A)", l);
    fio::write(u, "(A)", "");
    const std::string_view box[] = {
        "**************************************************", "**************************************************",
        "**************************************************", "***                                            ***",
        "***     D O R V A K    T E R M I N A T E D     ***", "***                                            ***",
        "**************************************************", "**************************************************",
        "******************************** QUENTARO ********",
    };
    for (const auto line : box) fio::write(u, "(9X,A)", line);
    fio::write(u, "(A)", "");
}

// The last step of a normal end: the listing and the direct-access files
// closed.  A write that failed there can only be said on standard error,
// and ends a batch run with EXIT_FATAL_ERROR; the run's folder is given up.
void end_normally() {
    // The listing is closed now: the fatal end, which writes on it, is no
    // longer the way out.
    frame::set_batch_failure_end(nullptr);
    frame::PGSTOP();
    close_direct_access_files();
    if (frame::report_write_failures() > 0 && dialogue::VORNGET(dialogue::vp::IBATCH) != 0)
        exit_with(EXIT_FATAL_ERROR, "Fatal error - program terminates");
    frame::unlock_run_folder();
}

// The top menu loop.  Returns when the run ends: normally (branch code 5) or
// with a negative run status.
void menu_loop(MainState& m) {
    m.branch = BRANCH_SYSTEM;
    for (;;) {
        if (m.branch < 1 || m.branch > 5) m.branch = BRANCH_SYSTEM;
        if (m.branch == BRANCH_END) return;
        if (m.branch == BRANCH_SINGLE_LINE) {
            model::MOORING_PTRS.nlin = model::MOORDIM.nlin();
            model::MOORING_PTRS.nbuoy = model::MOORDIM.nbuoy();
            if (model::MOORING_PTRS.nlin <= 0) {
                const int u = print_unit(m);
                fio::write(u, "(A)", "");
                fio::write(u, "(A)", "");
                fio::write(u, "(A)", " ** NO MOORING SYSTEM EXISTS **");
                fio::write(u, "(A)", "");
                fio::write(u, "(A)", "");
                dialogue::CONTIN(m.ifile, m.iresu, m.iaux, 1, m.status);
                m.branch = BRANCH_SYSTEM;
                continue;
            }
        }
        const int entered = m.branch;
        BranchArgs a{m.units, m.position, m.duration, m.refpnt, model::VESSEL_DAT.DOF6, m.branch, m.status};
        run_branch(m.branch, a);
        if (m.status >= 0 && m.branch == entered && entered != BRANCH_SYSTEM) {
            // The branch returned without a next branch (it failed, after its
            // own message): entering it again at once would fail the same way
            // for ever.  A batch run ends as a failure, since its next answers
            // were meant for the branch; otherwise pause, then let the SYSTEM
            // menu ask.
            if (dialogue::VORNGET(dialogue::vp::IBATCH) != 0) {
                m.status = -1;
                return;
            }
            dialogue::CONTIN(m.ifile, m.iresu, m.iaux, 1, m.status);
            m.branch = BRANCH_SYSTEM;
        }
        if (m.status < 0) return;
    }
}

}  // namespace

std::string build_date_text(std::string_view d) {
    // "Mmm dd yyyy"
    std::string out(11, ' ');
    if (d.size() != 11 || d[3] != ' ' || d[6] != ' ') return out;
    std::string mon(d.substr(0, 3));
    std::transform(mon.begin(), mon.end(), mon.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::size_t p = kMonths.find(mon);
    if (p == std::string_view::npos || p % 3 != 0) return out;
    std::string day(d.substr(4, 2));
    if (day[0] == ' ') day[0] = '0';
    const std::string_view year = d.substr(7, 4);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!std::all_of(day.begin(), day.end(), digit) || !std::all_of(year.begin(), year.end(), digit)) return out;
    return day + "-" + mon + "-" + std::string(year);
}

void PROGID(std::string& name, std::string& title, std::string& version, std::string& field4, std::string& field5,
            std::string& date) {
    const auto sized = [](std::string& s, std::size_t n) {
        if (s.empty()) s.assign(n, ' ');
    };
    sized(name, 6);
    sized(title, 160);
    sized(version, 10);
    sized(field4, 10);
    sized(field5, 80);
    sized(date, 11);
    plat::assign(name, kProgram);
    plat::assign(title, "Mooring Analysis");
    if (title.size() > 80)
        plat::set_sub(title, 81, 160, "Mooring and positioning analysis of one floating vessel");
    plat::assign(version, "6.3-06");
    plat::assign(field4, "");
    plat::assign(field5, "");
    plat::assign(date, build_date_text(__DATE__));
}

void APPINI() {
    shell::REGVRS(&PROGID);
    int st = 0;
    shell::register_routine(shell::MainRoutine(&AppMain), "AppMain", st);
}

void INICOM() {
    auto& a = model::ATADAT;
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) {
            a.atastf(i, j) = 0.0f;
            a.atadmp(i, j) = 0.0f;
        }
    a.atagrf.fill(0.0f);
    a.atavrf.fill(0.0f);
    a.atafst.fill(0.0f);
    a.ataswi = -1;
}

std::string run_date_text(int year, int month, int day, int hour, int minute) {
    const std::string mon =
        month >= 1 && month <= 12 ? std::string(kMonths.substr(static_cast<std::size_t>(3 * (month - 1)), 3)) : "   ";
    const std::string d = fio::format("(I2.2)", day);
    const std::string y = fio::format("(I4.4)", year);
    const std::string hm = fio::format("(I2.2,A,I2.2)", hour, ":", minute);
    return d + "-" + mon + "-" + y + " " + hm;
}

void RUNDAT(std::string& text, std::span<int, 6> words) {
    const auto now = plat::os::local_now();
    words[0] = now.year;
    words[1] = now.month;
    words[2] = now.day;
    words[3] = now.hour;
    words[4] = now.minute;
    words[5] = now.second;
    if (text.empty()) text.assign(17, ' ');
    plat::assign(text, run_date_text(now.year, now.month, now.day, now.hour, now.minute));
}

void AppMain() {
    MainState& m = g_main;
    m = MainState{};
    start_run(m);
    const int prunit = print_unit(m);
    const int repunit = report_unit(m);
    // From here on a fatal error of the graphics library, or a display that
    // it loses, ends the run in order.
    m.under_way = true;
    frame::set_library_fatal_end(&end_after_library_error);
    frame::set_display_lost_end(&end_after_display_lost);
    frame::set_batch_failure_end(&end_batch_run);

    start_graphics();
    const std::array<int, 2> iaux0{0, 0};
    dialogue::VORNINI(1, 1, 1, 1, iaux0, 0, 3, 11, 5, 6);
    note_interface();

    // Question 1: long-term simulation.
    files::LTSSAV.flag = false;
    int idef = 0, ians = 0;
    dialogue::YESNO(m.ifile, m.iresu, m.iaux, "Long-term simulation ? ", idef, ians, m.status);
    if (ians == 1) files::LTSSAV.flag = true;

    // Question 2: 3 or 6 degrees of freedom; 4 and 5 pass the range check
    // and are asked again.
    for (;;) {
        int ndof = 3;
        dialogue::PARIN(m.ifile, m.iresu, m.iaux, "Number of degrees of freedom (3 or 6)", 3.0f, 6.0f, ndof, m.status);
        if (ndof == 3 || ndof == 6) {
            model::VESSEL_DAT.DOF6 = ndof == 6;
            break;
        }
        dialogue::refuse_answer("Number of degrees of freedom (3 or 6)");
    }
    write_help_note(prunit);

    // Question 3: the report file.
    int iftyp = 1, nrec = 0;
    files::FILADM(files::FILADM_OPEN, files::FILE_REPORT, repunit, 1, m.repname, iftyp, nrec, prunit, m.status);
    if (m.status < 0) end_after_fatal_error(m, 1, "Failed to open report file - program terminates", EXIT_REPORT_FILE);
    m.report_open = true;
    m.past_start = true;
    dialogue::VORNSET(dialogue::vp::IAUX1, int{repunit});

    // Question 4: the run identification.
    dialogue::TEXTIN(m.ifile, m.iresu, m.iaux, "Give text to identify the run.", 2, 50, m.runtext, m.status);
    frame::PRTCOM.runid = m.runtext;

    // The heads of the report file.
    RUNDAT(m.datetext, m.words);
    frame::PRTCOM.header = "DORVAK Version " + plat::pad(m.version, 10) + plat::pad(m.datetext, 17) + "                QUENTARO";
    int count = 0;
    frame::LINCNT(m.units, 0, count);
    frame::BANNER(repunit, m.name, m.title, m.version, m.field4, m.field5, m.date, "SHORT");
    // A report started anew holds its head only: marked so, it counts as
    // empty for the next run that starts the report anew while it holds no
    // more, so that a run cut short before its first result costs no older
    // report kept as ".bak".
    (void)fio::mark_head(repunit);

    menu_loop(m);

    if (m.status < 0) end_after_fatal_error(m, 2, "Fatal error - program terminates", EXIT_FATAL_ERROR);
    close_report(m);
    // A report (or any other file) that could not be written whole is said
    // on the listing; a batch run ends as a failure.
    (void)frame::report_write_failures();
    write_closing(m);
    (void)fio::flush_all();
    (void)frame::report_write_failures();
    end_normally();
}

}  // namespace app
