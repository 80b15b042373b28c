// Device management: opening, selecting, clearing and releasing devices in
// four slots, device options, capabilities, plot-file opening, device
// windows, escapes and the check of a device number before it is opened.
#include "graphics/kernel/devices.hpp"

#include <algorithm>
#include <vector>

#include "frame/plotfile.hpp"
#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/fill.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/orders.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

// Keeps up to NSLOTS devices open at once and turns calls about them into requests and orders for
// the current driver. Calls from outside pass ENTCHK and have arguments checked by ARGCHK, with
// KENTRY.ARGNUM set beforehand to the argument concerned. SELINT then makes a device current by
// setting SLOT, DEVTYPE and CURCODE together in KSTATE, and the drivers are reached through
// DEVDSP, DEVREQ or SNDORD. Requests and answers share the one order block ORDBLK, so answers must
// be copied out before the next request. Options must be set before NITDEV, which puts them into
// the open request.
int g_escape_status = 0;
const bool g_escape_status_kept = plat::keep_for_process(g_escape_status);  // the graphics library lives as long as the process

// First device type whose code is CODE, 0 when none.
int type_of_code(int code) {
    for (int t = 1; t <= KSTATE.NTYPES; ++t)
        if (KSTATE.DEVCODE(t) == code) return t;
    return 0;
}

// Slot of the open device with code CODE, 0 when none.
int slot_of_code(int code) {
    // A free slot holds type 0, which has no entry in the 1-based code table, so it is tested
    // before the lookup.
    for (int k = 1; k <= NSLOTS; ++k) {
        const int t = KSTATE.SLOTTYPE(k);
        if (t != 0 && KSTATE.DEVCODE(t) == code) return k;
    }
    return 0;
}

// Turns a 4-bit count from the open flags into a limit: 5 gives 7, while 0 and 15 both give 127.
int limit_of(int count) { return (count == 0 || count == 15) ? 127 : count + 2; }

constexpr int k_default_colours[8] = {100, 0, 60, 30, 20, 50, 10, 40};

// Common body of the device-window routines: ARGS are the arguments after W.
void DWIREQ(int number, int w, std::initializer_list<int> args) {
    // Argument i of the calling routine stands in data word i; word 1 is left for the order word,
    // which also carries W.
    int k = 2;
    for (int a : args) ORDBLK.DATA(k++) = a;
    ORDBLK.NWORDS = 1 + static_cast<int>(args.size());
    const std::vector<int> saved(args);
    if (!ENTCHK(number, 2)) return;
    auto arg = [&](int i) { return saved[static_cast<std::size_t>(i - 2)]; };
    switch (number) {
        case 400: KENTRY.ARGNUM = 2; (void)ARGCHK(arg(2), 1, 4); break;
        case 404: KENTRY.ARGNUM = 2; (void)ARGCHK(arg(2), 0, 1); break;
        case 407:
            KENTRY.ARGNUM = 4; (void)ARGCHK(arg(4), 0, 1);
            KENTRY.ARGNUM = 5; (void)ARGCHK(arg(5), 1, 4);
            break;
        case 408: KENTRY.ARGNUM = 4; (void)ARGCHK(arg(4), 0, 1); break;
        default: break;
    }
    // The checks may have used the order block: store the arguments again.
    k = 2;
    for (int a : saved) ORDBLK.DATA(k++) = a;
    ORDBLK.NWORDS = 1 + static_cast<int>(saved.size());
    // The order word packs the window number, the function and the order class: window 3 with
    // routine 407 gives 768 + 112 + OC_DWIN.
    ORDBLK.DATA(1) = 256 * w + 16 * (number - 400) + OC_DWIN;
    SNDORD();
    const int err = DEVERR();
    if (err != 0) {
        // The last digit of an error is its severity and the rest its number. Number 103 is blamed
        // on argument 2, 107 on argument 3 and others on the window number.
        const int num = err / 10;
        if (num == 103) {
            KENTRY.ARGNUM = 2;
            RAIERR(err, saved.empty() ? 0 : saved[0]);
        } else if (num == 107) {
            KENTRY.ARGNUM = 3;
            RAIERR(err, saved.size() < 2 ? 0 : saved[1]);
        } else {
            KENTRY.ARGNUM = 1;
            RAIERR(err, w);
        }
        return;
    }
    // The slot's window is recorded only after the driver has taken the order, so a refused window
    // leaves the old one in place.
    if (number == 400) {
        KSTATE.SLOTDWIN(KSTATE.SLOT) = w;
        clear_options();
    } else if (number == 403) {
        KSTATE.SLOTDWIN(KSTATE.SLOT) = w;
    }
}

}  // namespace

// Takes a full device number but keeps only the code in CURCODE, so 190 selects the open device
// 90. A code that is not open raises 133 before any state changes, and the old selection stands.
void SELINT(int n) {
    KstateArea& s = KSTATE;
    if (n == -1) {
        s.SLOT = 0;
        s.DEVTYPE = 0;
        s.CURCODE = -1;
        return;
    }
    if (n == s.CURCODE) return;
    n = ARGCHK(n, 0, 9999);
    const int slot = slot_of_code(n % 100);
    if (slot == 0) {
        RAIERR(133, n);
        return;
    }
    // With a picture under way, the device being left is flushed first; this must come before SLOT
    // changes, or the request would go to the new device.
    if (s.PICTURE != 0 && slot != s.SLOT && s.SLOT >= 1) DEVREQ(0, 64 + RQ_FLUSH);
    s.SLOT = slot;
    s.DEVTYPE = s.SLOTTYPE(slot);
    s.CURCODE = s.DEVCODE(s.DEVTYPE);
}

void CLRINT(int mode) { ORDPAR(OC_SET, S_CLEAR, mode); }

void NITDEV(int n) {
    if (!ENTCHK(1, 3)) return;
    KstateArea& s = KSTATE;
    const int previous = s.CURCODE;
    KENTRY.ARGNUM = 1;
    n = ARGCHK(n, 0, 9999);
    // Device number 190 splits into code 90 and variant 1.
    const int code = n % 100, variant = n / 100;
    const int type = type_of_code(code);
    if (type == 0) {
        RAIERR(133, code);
        return;
    }
    int slot = 0;
    // The loop runs through all slots even after finding a free one, because the same type may be
    // open in a later slot. Otherwise the lowest free slot is taken.
    for (int k = 1; k <= NSLOTS; ++k) {
        if (s.SLOTTYPE(k) == type) {
            RAIERR(133, code);
            return;
        }
        if (slot == 0 && s.SLOTTYPE(k) == 0) slot = k;
    }
    if (slot == 0) {
        RAIERR(133, code);
        return;
    }
    // The new device becomes current before the driver is called, since DEVDSP and DEVREQ are
    // given no device and work on the current one.
    s.SLOTTYPE(slot) = type;
    s.SLOT = slot;
    s.DEVTYPE = type;
    s.CURCODE = code;
    DEVDSP(DRV_INIT);
    // Slot and variant share a word: slot 2 with variant 1 gives 4097.
    ORDBLK.INST(1) = 4096 * (slot - 1) + variant;
    ORDBLK.INST(2) = frame::loc_address(s.STOBASE);
    ORDBLK.INST(3) = 256 * code + 2;
    ORDBLK.INST(4) = 0;
    ORDBLK.INST(5) = 0;
    ORDBLK.INST(6) = 0;
    for (int k = 1; k <= 10; ++k) ORDBLK.INST(6 + k) = KOPT.IOPT(k);
    DEVREQ(16, 64 + RQ_OPEN);
    // The driver's answers are saved before DEVERR, because an error status is answered through
    // the same block.
    const int dclass = ORDBLK.INST(4), mask = ORDBLK.INST(5), flags = ORDBLK.INST(6);
    const int err = DEVERR();
    if (err != 0) {
        // Severity 3 and above undoes the opening: the slot is freed and the earlier device
        // selected again before the error is raised. A lower severity is reported and the device
        // stays open.
        if (err % 10 >= 3) {
            s.SLOTTYPE(slot) = 0;
            SELINT(-1);
            if (previous >= 0) SELINT(previous);
            RAIERR(err, code);
            return;
        }
        RAIERR(err, code);
    }
    if (code == 1) {
        s.SLOTREC(1, slot) = dclass;
        s.SLOTREC(2, slot) = mask;
        s.SLOTREC(3, slot) = 1;
        s.SLOTREC(4, slot) = 127;
        s.SLOTREC(5, slot) = 127;
    } else {
        s.SLOTREC(1, slot) = dclass;
        s.SLOTREC(2, slot) = mask;
        s.SLOTREC(3, slot) = flags;
        // Bits 7-10 and 11-14 of the flags hold two counts for limit_of. The command file answers
        // 9, so both counts are 0 and both limits 127.
        s.SLOTREC(4, slot) = limit_of((flags >> 7) & 15);
        s.SLOTREC(5, slot) = limit_of((flags >> 11) & 15);
    }
    s.SLOTDWIN(slot) = 1;
    for (int c = 0; c <= 7; ++c) s.CTAB(c, slot) = k_default_colours[c];
    clear_fill_state(slot);
    clear_options();
}

// Returns the variant part of the number, so 190 gives 100.
int RLSDEV(int n) {
    if (!ENTCHK(2, 3)) return 0;
    KstateArea& s = KSTATE;
    const int previous = s.CURCODE;
    KENTRY.ARGNUM = 1;
    n = ARGCHK(n, 0, 9999);
    SELINT(n);
    const int slot = s.SLOT;
    // The clear order has to precede DRV_TERM: a terminated driver may drop orders, as the command
    // file does once it is closed.
    CLRINT(255);
    DEVDSP(DRV_TERM);
    s.SLOTTYPE(slot) = 0;
    SELINT(-1);
    // The earlier device is selected again unless it is the one just released, which SELINT would
    // refuse with 133.
    if (previous >= 0 && previous != n % 100) SELINT(previous);
    return 100 * (n / 100);
}

void SELDEV(int n) {
    if (!ENTCHK(3, 3)) return;
    KENTRY.ARGNUM = 1;
    SELINT(n);
}

// The device selected before is restored afterwards; if there was none, N stays selected.
void CLRDEV(int n, int mode) {
    if (!ENTCHK(4, 3)) return;
    const int previous = KSTATE.CURCODE;
    KENTRY.ARGNUM = 1;
    SELINT(ARGCHK(n, 0, 9999) % 100);
    KENTRY.ARGNUM = 2;
    mode = ARGCHK(mode, 0, 255);
    CLRINT(mode);
    if (previous >= 0) SELINT(previous);
}

void NITOPT(std::span<const std::int32_t> iopt, int n) {
    if (!ENTCHK(14, -1)) return;
    KENTRY.ARGNUM = 0;
    n = ARGCHK(n, 0, 10);
    // Options beyond N are set to zero, so nothing survives from an earlier call and N = 0 clears
    // all ten.
    for (int k = 1; k <= 10; ++k) KOPT.IOPT(k) = k <= n ? iopt[k - 1] : 0;
}

// A positive count sets options 1 to that count and leaves later ones alone. A negative count sets
// a single option from the first element: NI = -3 puts iopt[0] into option 3.
void DEVOPT(std::span<const std::int32_t> iopt, int ni, std::span<const float> ropt, int nr,
            std::span<const std::string> text, int nt) {
    if (!ENTCHK(19, -1)) return;
    KENTRY.ARGNUM = 2;
    ni = ARGCHK(ni, -20, 20);
    KENTRY.ARGNUM = 4;
    nr = ARGCHK(nr, -20, 20);
    KENTRY.ARGNUM = 6;
    nt = ARGCHK(nt, -10, 10);
    if (ni > 0) {
        for (int k = 1; k <= ni; ++k) KOPT.IOPT(k) = iopt[k - 1];
    } else if (ni < 0) {
        KOPT.IOPT(-ni) = iopt[0];
    }
    if (nr > 0) {
        for (int k = 1; k <= nr; ++k) KOPT.ROPT(k) = ropt[k - 1];
    } else if (nr < 0) {
        KOPT.ROPT(-nr) = ropt[0];
    }
    auto set_text = [](int k, std::string_view t) {
        KOPT.TEXT[k - 1] = t;
        KOPT.TLEN(k) = static_cast<int>(std::min<std::size_t>(plat::len_trim(t), 40));
    };
    if (nt > 0) {
        for (int k = 1; k <= nt; ++k) set_text(k, text[k - 1]);
    } else if (nt < 0) {
        set_text(-nt, text[0]);
    }
}

void DATDEV(std::span<std::int32_t> idata, int ni, std::span<float> rdata, int nr) {
    if (!ENTCHK(300, 1)) return;
    KENTRY.ARGNUM = 3;
    ni = ARGCHK(ni, 0, 80);
    KENTRY.ARGNUM = 5;
    nr = ARGCHK(nr, 0, 40);
    // Defaults of 0 and 1.0 are stored first, so values the driver does not fill in still come
    // back defined. Integers use words 1-80 and reals start at 81, hence the limit of 80.
    for (int k = 1; k <= ni; ++k) ORDBLK.DATA(k) = 0;
    for (int k = 1; k <= nr; ++k) ORDBLK.set_data_real(80 + k, 1.0f);
    ORDBLK.INST(1) = ni;
    ORDBLK.INST(2) = 1;
    ORDBLK.INST(3) = nr;
    ORDBLK.INST(4) = 81;
    DEVREQ(4, 64 + RQ_CAPS);
    // A seventh real of about 1, which includes an untouched default, is replaced by the fifth.
    // The command file fills in only six, so its seventh becomes 0.0019565641.
    if (nr >= 7 && ORDBLK.data_real(87) > 0.99f) ORDBLK.set_data_real(87, ORDBLK.data_real(85));
    for (int k = 1; k <= std::min(ni, static_cast<int>(idata.size())); ++k) idata[k - 1] = ORDBLK.DATA(k);
    for (int k = 1; k <= std::min(nr, static_cast<int>(rdata.size())); ++k) rdata[k - 1] = ORDBLK.data_real(80 + k);
}

// Gives -1 when no device is selected.
void DATDNO(int& n) {
    if (!ENTCHK(301, -1)) return;
    n = KSTATE.CURCODE;
}

int OPNPLF(int icode, std::string_view name) {
    (void)ENTCHK(0, -1);
    // Nothing is opened here for these two devices: the name waits as text option 1 until the
    // driver is opened, and 99 stands in for a handle.
    if (icode == device_code(Device::command_file) || icode == device_code(Device::metafile)) {
        const std::string_view t = plat::trim_both(name);
        KOPT.TEXT[0] = t.substr(0, std::min<std::size_t>(t.size(), 40));
        KOPT.TLEN(1) = static_cast<int>(std::min<std::size_t>(t.size(), 40));
        return 99;
    }
    // The name ends at its first blank, so "plot.ps old" opens "plot.ps" and a leading blank gives
    // an empty word, which is refused.
    std::string_view word = name.substr(0, std::min(name.find(' '), name.size()));
    // The file opener takes 79 characters: a longer name is refused rather
    // than a cut one opened.
    if (word.empty() || word.size() > 79) return -1;
    for (std::size_t k = 0; k < word.size(); ++k) ORDBLK.DATA(static_cast<int>(k) + 1) = static_cast<unsigned char>(word[k]);
    const std::vector<std::int32_t> words = frame::words_of_text(word);
    return frame::plotfile_open(words, static_cast<int>(words.size()));
}

void NITDWI(int w, int kind, int ref) { DWIREQ(400, w, {kind, ref}); }
void CLRDWI(int w) { DWIREQ(402, w, {}); }
void SELDWI(int w) { DWIREQ(403, w, {}); }
void VISDWI(int w, int i) { DWIREQ(404, w, {i}); }
void MOVDWI(int w, int i1, int i2, int i3, int i4) { DWIREQ(407, w, {i1, i2, i3, i4}); }
void RSZDWI(int w, int i1, int i2, int i3) { DWIREQ(408, w, {i1, i2, i3}); }

void ESCREQ(int request, int base, int function, std::span<std::int32_t> idata, int ni, std::span<float> rdata,
            int nr) {
    KENTRY.ARGNUM = base + 3;
    ni = ARGCHK(ni, 0, 80);
    KENTRY.ARGNUM = base + 5;
    nr = ARGCHK(nr, 0, 40);
    const int previous = KSTATE.CURCODE;
    // A function may carry a device code above its low ten bits: 4897 is device 4 with function
    // 801, sent as 256 * 8 + 1 = 2049. Device part 0 means the current device.
    const int devpart = (function / 1024) % 64;
    const int fn = function % 1024;
    if (devpart != 0) SELINT(devpart);
    ORDBLK.INST(1) = 256 * (fn / 100) + fn % 100;
    // The caller's arrays bound what is copied either way.
    const int mi = std::min(ni, static_cast<int>(idata.size()));
    const int mr = std::min(nr, static_cast<int>(rdata.size()));
    if (request == 73) {
        for (int k = 1; k <= mi; ++k) ORDBLK.DATA(k) = idata[k - 1];
        for (int k = 1; k <= mr; ++k) ORDBLK.set_data_real(80 + k, rdata[k - 1]);
    }
    ORDBLK.DATA(ni + 1) = 1;
    ORDBLK.INST(2) = ni;
    ORDBLK.INST(3) = 1;
    ORDBLK.INST(4) = nr;
    ORDBLK.INST(5) = 81;
    DEVREQ(5, request == 73 ? 64 + RQ_ESCAPE : 64 + RQ_ESCREAD);
    if (request == 72) {
        for (int k = 1; k <= mi; ++k) idata[k - 1] = ORDBLK.DATA(k);
        for (int k = 1; k <= mr; ++k) rdata[k - 1] = ORDBLK.data_real(80 + k);
        // The status is the word behind the integers, preset to 1 above, so a driver that leaves
        // it alone yields 1. Sending escapes do not change the stored status.
        g_escape_status = ORDBLK.DATA(ni + 1);
    }
    const int err = DEVERR();
    if (err != 0) RAIERR(err, function);
    if (KSTATE.CURCODE != previous && previous >= 0) SELINT(previous);
}

int last_escape_status() { return g_escape_status; }

void DATDWI(int w, std::span<std::int32_t> idata, int ni, std::span<float> rdata, int nr) {
    if (!ENTCHK(411, 1)) return;
    std::int32_t wi[1] = {w};
    float none[1] = {0.0f};
    // The window number goes out in an escape of its own, and must go first because the reading
    // escape that follows does not carry it.
    ESCREQ(73, 0, 801, wi, 1, none, 0);
    ESCREQ(72, 1, 812, idata, ni, rdata, nr);
}

void INPDWI(int w, int i) {
    if (!ENTCHK(412, 1)) return;
    std::int32_t wi[2] = {w, i};
    float none[1] = {0.0f};
    ESCREQ(73, 0, 802, wi, 2, none, 0);
}

int DEVCHK(int n) {
    if (n < 0 || n > 9999) return 1;
    const int code = n % 100;
    // Searches the constant table instead of KSTATE, so the answer does not depend on what is
    // open. Code 7 has no row and gives 1; 190 is looked up as code 90, type 58.
    const auto it = std::find_if(DEVICE_TYPES.begin(), DEVICE_TYPES.end(),
                                 [code](const DeviceType& t) { return t.code == code; });
    if (it == DEVICE_TYPES.end()) return 1;
    const int type = it->type;
    if (type == device_type(Device::storage)) return 3;
    if (!driver_present(type)) return 2;
    return 0;
}

}  // namespace graphics
