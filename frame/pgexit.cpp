// The orderly process exit (PGEXIT), the end after a fatal library error,
// the two standard units (IOUNIT), the program name (PGNAME), and the
// message module's abort hooks (WALK, WINDUP).
#include "frame/pgexit.hpp"

#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "shell/hostsvc.hpp"

namespace frame {
namespace {
plat::Text<20> g_pgname;
// The application's end after a fatal library error, and whether it runs.
LibraryFatalEnd g_library_fatal_end = nullptr;
bool g_ending = false;
}  // namespace

void PGEXIT(int code) {
    plat::fio::close_all();
    shell::process_exit(code);
}

void set_library_fatal_end(LibraryFatalEnd end) { g_library_fatal_end = end; }

void library_fatal_end(std::string_view library, int code) {
    // A second fatal error while the application closes its files ends the
    // process at once.
    if (g_library_fatal_end != nullptr && !g_ending) {
        g_ending = true;
        g_library_fatal_end(library);
    }
    PGEXIT(code);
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
        if (!plat::is_blank(name)) g_pgname = name;
    } else {
        if (name.empty()) name.assign(20, ' ');
        plat::assign(name, g_pgname.view());
    }
}

std::string program_name() { return g_pgname.str(); }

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

}  // namespace frame
