// The orderly process exit (PGEXIT), the ends after a fatal library error
// and after a lost display, the two standard units (IOUNIT), the program
// name (PGNAME), and the message module's abort hooks (WALK, WINDUP).
#include "frame/pgexit.hpp"

#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"
#include "shell/hostsvc.hpp"

namespace frame {
namespace {
// The program's name and its ends after a fatal library error and after a
// lost display (and whether such an end runs), set at the program's start
// for the whole process.
struct ExitState {
    plat::Text<20> pgname;
    LibraryFatalEnd library_fatal_end = nullptr;
    DisplayLostEnd display_lost_end = nullptr;
    BatchFailureEnd batch_failure_end = nullptr;
    bool ending = false;
};
ExitState g_exit;
const bool g_exit_kept = plat::keep_for_process(g_exit);
}  // namespace

void PGEXIT(int code) {
    plat::fio::close_all();
    shell::process_exit(code);
}

void set_library_fatal_end(LibraryFatalEnd end) { g_exit.library_fatal_end = end; }

void library_fatal_end(std::string_view library, int code) {
    // A second fatal error while the application closes its files ends the
    // process at once.
    if (g_exit.library_fatal_end != nullptr && !g_exit.ending) {
        g_exit.ending = true;
        g_exit.library_fatal_end(library);
    }
    PGEXIT(code);
}

void run_fatal_end(int code) { library_fatal_end("", code); }

void set_display_lost_end(DisplayLostEnd end) { g_exit.display_lost_end = end; }

void display_lost_end(std::string_view display, int code) {
    // As after a fatal error: an end already under way is not started again.
    if (g_exit.display_lost_end != nullptr && !g_exit.ending) {
        g_exit.ending = true;
        g_exit.display_lost_end(display);
    }
    plat::fio::write(0, "(3A)", "The display \"", display, "\" was lost");
    PGEXIT(code);
}

void set_batch_failure_end(BatchFailureEnd end) { g_exit.batch_failure_end = end; }

bool batch_failure_end_entered() { return g_exit.batch_failure_end != nullptr && !g_exit.ending; }

void batch_failure() {
    // A failure met while the run already ends (its listing or report cannot
    // be written) must not start the end again.
    if (batch_failure_end_entered()) g_exit.batch_failure_end();
}

void IOUNIT(int iop, int& inunit, int& prunit) {
    if (iop == 1) {
        AUXUNT.inunit = inunit;
        AUXUNT.prunit = prunit;
    } else if (iop == 2) {
        inunit = AUXUNT.inunit;
        prunit = AUXUNT.prunit;
    }
}

void PGNAME(std::string_view op, std::string& name) {
    if (!op.empty() && (op[0] == 'P' || op[0] == 'p')) {
        if (!plat::is_blank(name)) g_exit.pgname = name;
    } else {
        if (name.empty()) name.assign(20, ' ');
        plat::assign(name, g_exit.pgname.view());
    }
}

std::string program_name() { return g_exit.pgname.str(); }

void WINDUP() { plat::fio::write(AUXUNT.prunit, "(A)", " ***** WINDUP DUMMY ROUTINE CALLED"); }

void WALK() {
    const int u = AUXUNT.prunit;
    plat::fio::write(u, "(A)", "        ");
    plat::fio::write(u, "(A)", "        ");
    plat::fio::write(u, "(A)", " %PROGRAM WALKBACK BY DERIZU:WALK:");
    plat::fio::write(u, "(A)", " _________________________________");
    plat::fio::write(u, "(A)", "        ");
    plat::fio::write(u, "(A)", " %NOT IMPLEMENTED");
}

// The standard units, set by the program's start.
const bool AUXUNT_kept = plat::keep_for_process(AUXUNT);

}  // namespace frame
