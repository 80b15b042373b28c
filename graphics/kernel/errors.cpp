// Raising and reporting graphics errors, and the fatal shutdown CLSALL.
#include "graphics/kernel/errors.hpp"

#include "frame/dvkerr.hpp"
#include "frame/pgexit.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/orders.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

bool g_in_clsall = false;
const bool g_in_clsall_kept = plat::keep_for_process(g_in_clsall);  // the graphics library lives as long as the process

int print_unit() {
    int in = 5, pr = 6;
    frame::IOUNIT(2, in, pr);
    return pr;
}

// The end of the run after a fatal error: through the frame, which hands it
// to the application's orderly end when one is entered; exit code 1 when
// the library runs on its own.
[[noreturn]] void end_run() { frame::library_fatal_end("graphics library", 1); }

// One line of the error block: the label in 15 columns and the value,
// through the frame's reporter.
void report_line(int unit, std::string_view label, int value) {
    frame::report_record(unit, plat::fio::format("(1X,A15,1X,I10)", label, value));
}

}  // namespace

void ERRLIN(std::string_view text, int value, int /*width*/) {
    frame::report_record(print_unit(), plat::fio::format("(1X,A,1X,I10)", text, value));
}

void ERRPRT() {
    const int u = print_unit();
    const bool in_plo = KPLOSTK.DEPTH > 0;
    report_line(u, frame::banner_text(frame::Banner::library, "DRAK", "   "), KENTRY.ERRNUM);
    report_line(u, "* SEVERITY     ", KENTRY.SEVERITY);
    report_line(u, "* CALL NO.     ", in_plo ? KPLOSTK.SAVEDCALLS : KENTRY.CALLS);
    report_line(u, "* ROUTINE NO.  ", KENTRY.ROUTINE);
    report_line(u, "* ARGUMENT NO. ", KENTRY.ARGNUM);
    report_line(u, "* VALUE        ", KENTRY.VALUE);
    report_line(u, "**DRAK VERSION ", KENTRY.VERSION);
    if (in_plo) {
        // Innermost first; the innermost is already shown when the failing
        // routine is itself a presentation routine.
        int top = KPLOSTK.DEPTH;
        if (KENTRY.ROUTINE >= 500) --top;
        for (int k = top; k >= 1; --k) report_line(u, "* Called by    ", KPLOSTK.ROUTINES[k - 1]);
    }
}

void RAIERR(int code, int value) {
    KENTRY.VALUE = value;
    KENTRY.ERRNUM = code / 10;
    KENTRY.SEVERITY = code % 10;
    if (KSTATE.PICTURE != 0 && KSTATE.SLOT >= 1 && !g_in_clsall) {
        ORDBLK.ORDER = 64 + RQ_FLUSH;
        DEVDSP(DRV_REQ);
    }
    ERRPRT();
    if (KENTRY.SEVERITY >= 3) {
        CLSALL();
        end_run();
    }
}

void display_lost(std::string_view display) {
    // Lost while the devices are being closed (at a fatal error, when the
    // screen's windows go): the closing begins again, so that the devices
    // after the screen are closed too.  The screen no longer uses its
    // connection, so it cannot lose it a second time.
    g_in_clsall = false;
    CLSALL();
    frame::display_lost_end(display, 1);
}

void CLSALL() {
    // An error raised while the devices are being closed (a driver failing on
    // the clear order) ends the run at once instead of closing again.
    if (g_in_clsall) end_run();
    if (!KSTATE.initialised) return;
    g_in_clsall = true;
    KstateArea& s = KSTATE;
    if (s.PICTURE != 0) {
        if (s.SLOT >= 1) ORDVAL(OC_PIC, 0);
        s.PICTURE = 0;
    }
    for (int k = 1; k <= NSLOTS; ++k) {
        if (s.SLOTTYPE(k) == 0) continue;
        s.SLOT = k;
        s.DEVTYPE = s.SLOTTYPE(k);
        s.CURCODE = s.DEVCODE(s.DEVTYPE);
        ORDPAR(OC_SET, S_CLEAR, 255);
        DEVDSP(DRV_TERM);
        s.SLOTTYPE(k) = 0;
    }
    s.SLOT = 0;
    s.DEVTYPE = 0;
    s.CURCODE = -1;
    s.initialised = false;
    s.STOBASE = 0;
    g_in_clsall = false;
}

}  // namespace graphics
