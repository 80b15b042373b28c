// The kernel's state areas: initial values (INISTA), the entry check of every
// public routine (ENTCHK), the argument range check (ARGCHK) and DRAK.
#include "graphics/kernel/kstate.hpp"

#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/kernel/pipeline.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

// Fills the shared state areas with starting values and decides, from the current slot and
// picture, whether a routine may go on. Initialisation is lazy: the first entry check finds the
// flag false, runs the full reset and then sets the flag. A restart clears that flag and goes
// through the same entry check, which repeats the reset. A missing device or picture is remembered
// in SLOT or ERR8, so repeated calls fail without a new report.
void set_identity(plat::Array2<float>& m) {
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) m(i, j) = (i == j) ? 1.0f : 0.0f;
}

}  // namespace

void clear_options() {
    for (int k = 1; k <= 20; ++k) {
        KOPT.IOPT(k) = 0;
        KOPT.ROPT(k) = 0.0f;
    }
    for (int k = 1; k <= 10; ++k) {
        KOPT.TEXT[k - 1] = "";
        KOPT.TLEN(k) = 0;
    }
}

void INISTA() {
    // This zeroes CALLS as well, so ENTCHK must record its entry data after the reset; the first
    // call then counts as 1.
    KENTRY = KentryArea{};
    KstateArea& s = KSTATE;
    s.TRFLAG = false;
    set_identity(s.M);
    s.TRDEPTH = 0;
    s.TRMODE = 0;
    s.TRMBITS = 0;
    for (int k = 1; k <= MAXTRN; ++k) s.TRSFLAG(k) = 0;
    s.CLIP = false;
    s.WDIM = 0;
    s.VDIM = 0;
    for (int a = 1; a <= 3; ++a) {
        s.WMIN(a) = 0.0f;
        s.WMAX(a) = 1.0f;
        s.WEXT(a) = 1.0f;
        // Centre 0.5 and extent 1 match the range 0 to 1, so window to viewport starts as the
        // identity: (0.25 - 0.5) / 1 x 1 + 0.5 = 0.25.
        s.WCTR(a) = 0.5f;
        s.VEXT(a) = 1.0f;
        s.VCTR(a) = 0.5f;
        s.UPT(a) = 0.0f;
        s.ABSFLG(a) = 1;
    }
    for (int a = 1; a <= 4; ++a) s.DPT(a) = 0.0f;
    s.PMIN = 1.0e-6f;
    s.RESEND = 0;
    s.SLOT = 0;
    s.PICTURE = 0;
    s.ERR8 = -1;
    s.STOBASE = 0;
    s.LSTYLE = 1;
    s.MSCHANGED = 0;
    s.COLOUR = 1;
    s.DEVTYPE = 0;
    for (int k = 1; k <= NSLOTS; ++k) {
        s.SLOTTYPE(k) = 0;
        s.SLOTDWIN(k) = 0;
        for (int w = 1; w <= 5; ++w) s.SLOTREC(w, k) = 0;
        for (int c = 0; c <= 7; ++c) s.CTAB(c, k) = 0;
    }
    s.NTYPES = NDEVCODES;
    for (const DeviceType& t : DEVICE_TYPES) s.DEVCODE(t.type) = t.code;
    s.CURCODE = -1;
    KCHR = KchrArea{};
    KPLOSTK = KplostkArea{};
    clear_options();
    init_pipeline();
}

bool ENTCHK(int number, int state) {
    KstateArea& s = KSTATE;
    if (!s.initialised) {
        INISTA();
        s.initialised = true;
    }
    KENTRY.CALLS += 1;
    KENTRY.ROUTINE = number;
    KENTRY.ARGNUM = 0;
    KENTRY.ERRNUM = 0;
    if (state == -1) return true;
    if (state == 0) {
        if (s.PICTURE != 0) return true;
        // Both -1 and 0 lead to a report; 82 is error 8 with severity 2.
        if (s.ERR8 != 1) {
            RAIERR(82, 0);
            s.ERR8 = 1;
        }
        return false;
    }
    // With a device current, states 2 and 3 go on to the picture test; without one, state 3 still
    // does.
    if (s.SLOT >= 1) {
        if (state == 1) return true;
    } else if (state == 1 || state == 2) {
        if (s.SLOT == 0) {
            RAIERR(43, s.SLOT);
            s.SLOT = -1;
        }
        return false;
    }
    // States 2 and 3: no picture may be open.
    if (s.PICTURE != 0) {
        RAIERR(72, s.PICTURE);
        ENDPIX();
    }
    return true;
}

int ARGCHK(int value, int low, int high) {
    // Both bounds are allowed, and VALUE is returned as it came, not clamped.
    if (value < low || value > high) RAIERR(113, value);
    return value;
}

bool DRAK() {
    KSTATE.initialised = false;
    KSTATE.plo_initialised = false;
    return ENTCHK(17, -1);
}

// The graphics library, started by the program, lives as long as the process.
const bool KENTRY_kept = plat::keep_for_process(KENTRY);
const bool KSTATE_kept = plat::keep_for_process(KSTATE);
const bool KCHR_kept = plat::keep_for_process(KCHR);
const bool KOPT_kept = plat::keep_for_process(KOPT);
const bool KPLOSTK_kept = plat::keep_for_process(KPLOSTK);

}  // namespace graphics
