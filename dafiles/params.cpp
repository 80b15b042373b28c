// The library's named parameters set and got by name (IDHS00), its
// identification and version text, the walkback hook, the trace of buffered
// transfers and the common error-return block.
#include <cmath>
#include <string>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "frame/pgexit.hpp"
#include "platform/ftext.hpp"

namespace dafiles {

using detail::err;
using detail::pr;

namespace detail {
// Splits the text at each newline and sends every piece to unit PCOM00.IW as a record of its own.
// Empty pieces are kept: "a\n\nb" gives three records, a trailing newline adds an empty last one,
// and an empty text still gives one record.
void report_records(std::string_view text) {
    for (;;) {
        const std::size_t nl = text.find('\n');
        // When no newline is left, nl is npos and substr takes the whole remainder, so the last
        // piece is reported before the loop returns.
        frame::report_record(PCOM00.IW, text.substr(0, nl));
        if (nl == std::string_view::npos) return;
        text.remove_prefix(nl + 1);
    }
}

// Prints the return heading for the named routine, then one line with the code. The flagfmt
// argument must have a place for the label text first and for the integer after it.
void error_block(std::string_view name, int code, int blanks, std::string_view flagfmt) {
    heading(frame::Banner::return_from, name, {.before = blanks, .indent = 1});
    err(flagfmt, "     ERROR FLAG =", code);
}
}  // namespace detail

namespace {

/// The settable integer parameters and their places, in the order of the search.
struct Named {
    const char* name;
    int* place;
};

const char* logical_text(bool b) { return b ? "       T" : "       F"; }

/// IPSW01..IPSW09, IPSWCD, IPSWMD, IPSWAL, IPSWSA, or nullptr.
int* switch_place(std::string_view n) {
    // The digit is turned into a zero-based index, so IPSW03 gives IPSW[2], while IPSW00 falls
    // through to nullptr. The first four letters are not tested here; both callers check for
    // "IPSW" beforehand.
    if (n.size() == 6 && n[4] == '0' && n[5] >= '1' && n[5] <= '9')
        return &PCOM00.IPSW[static_cast<std::size_t>(n[5] - '1')];
    if (n == "IPSWCD") return &PCOM00.IPSWCD;
    if (n == "IPSWMD") return &PCOM00.IPSWMD;
    if (n == "IPSWAL") return &PCOM00.IPSWAL;
    if (n == "IPSWSA") return &PCOM00.IPSWSA;
    return nullptr;
}

/// Sets a logical from 0 or 1; false for any other value.
bool set_logical(bool& place, int v) {
    // A refused value leaves the place as it was, so the caller can go on with the old setting.
    if (v != 0 && v != 1) return false;
    place = v == 1;
    return true;
}

/// IOP 1: true when the name was known (and settable).
bool set_param(std::string_view n, int v) {
    // The result speaks of the name only: a known name with a refused value still returns true,
    // after a message or silently. IDHS00 therefore prints its "Not allowed" line just for names
    // that no branch here takes.
    auto& c = PCOM00;
    auto& t = PCOM01;
    if (n == "IERR") { c.IERR = v; pr("(A,I3)", "     Error Flag:        IERR =", v); return true; }
    if (n == "IW") { c.IW = v; pr("(A,I6)", "     Print unit:        IW     =", v); return true; }
    if (n == "MAXSUB") { c.MAXSUB = v; pr("(A,I6)", "     Submatrix size:    MAXSUB =", v); return true; }
    if (n == "NWORK") { c.NWORK = v; pr("(A,I8)", "     Real work area:    NWORK  =", v); return true; }
    if (n == "NIWORK") { c.NIWORK = v; pr("(A,I8)", "     Integer work area: NIWORK =", v); return true; }
    if (n.substr(0, 4) == "IPSW") {
        if (int* p = switch_place(n)) *p = v;
        return true;  // an unknown switch name is ignored silently
    }
    // The upper bound is kCapacity and not the current LENGT, so a value lowered earlier can be
    // raised again up to the capacity.
    if (n == "LENGT") {
        // The array has room for kCapacity words: LENGT may only go down, and
        // it must leave room for a packet and the pool header.
        if (v > kCapacity || v < 100) {
            pr("(A,I12,A,I12)", "     LENGT may only be lowered; refused:", v, " kept:", c.LENGT);
            return true;
        }
        c.LENGT = v;
        pr("(A,I12)", "     Buffer area:       LENGT  =", v);
        return true;
    }
    if (n == "NWR") {
        if (v < 4) {
            pr("(A,I6,A,I6)", "     NWR below 4 refused:", v, " kept:", c.NWR);
            return true;
        }
        c.NWR = v;
        pr("(A,I6)", "     Buffer size:       NWR    =", v);
        return true;
    }
    if (n == "NWS") { t.NWS = v; return true; }
    if (n == "NIPRL") { t.NIPRL = v; return true; }
    if (n == "LENEXT") {
        t.LENEXT = v;
        // The factor 2**-27 counts 8 bytes to a number: a LENEXT of 134217728 is shown as 1.00 GB.
        t.GBEXT = static_cast<float>(v) * std::ldexp(1.0f, -27);
        pr("(A,I12,A,F8.2,A)", "     Extended buffer:   LENEXT =", v, " Numbers", t.GBEXT, " GB");
        return true;
    }
    if (n == "NBYIN") { t.NBYIN = v; return true; }
    if (n == "LMASY") { (void)set_logical(t.LMASY, v); return true; }
    if (n == "LASY") { (void)set_logical(t.LASY, v); return true; }
    if (n == "LZERO") {
        // A value other than 0 or 1 ends here without a message and with LZERO unchanged. For 1
        // the echo shows IZERO, the fill value, instead of the switch.
        if (!set_logical(t.LZERO, v)) return true;
        if (v == 0) pr("(2A)", "     Files Not cleared: LZERO  =", logical_text(false));
        else pr("(A,I6)", "     Zeroing of files:  IZERO  =", t.IZERO);
        return true;
    }
    if (n == "IZERO") { t.IZERO = v; return true; }
    if (n == "DIRTRA") { t.DIRTRA = v; pr("(A,I6)", "     Direct transfer:   IDRTRA =", v); return true; }
    auto& m = PCOM03;
    if (n == "FSAVE") { m.FSAVE = v; return true; }
    if (n == "NSPI") { NSPI = v; return true; }
    if (n == "MEMA") { m.MEMA = v; return true; }
    if (n == "MEMH") { m.MEMH = v; return true; }
    if (n == "MEMR") { m.MEMR = v; return true; }
    if (n == "MEMP") { m.MEMP = v; return true; }
    if (n == "MEMV") { m.MEMV = v; return true; }
    return false;
}

/// IOP 2: true when the name was known.
bool get_param(std::string_view n, int& v) {
    const auto& c = PCOM00;
    const auto& t = PCOM01;
    const auto& m = PCOM03;
    // An unknown switch name counts as known here too, and v then keeps what the caller passed in.
    if (n.substr(0, 4) == "IPSW") {
        if (int* p = switch_place(n)) v = *p;
        return true;
    }
    // The table holds addresses, so a match reads the present value. NMDF, NSF, NCDF and NCDA can
    // be read here, but set_param has no branch for them.
    const Named table[] = {
        {"IERR", &PCOM00.IERR},   {"IW", &PCOM00.IW},       {"MAXSUB", &PCOM00.MAXSUB}, {"NWORK", &PCOM00.NWORK},
        {"NIWORK", &PCOM00.NIWORK}, {"LENGT", &PCOM00.LENGT}, {"NWR", &PCOM00.NWR},     {"NMDF", &PCOM00.NMDF},
        {"NSF", &PCOM00.NSF},     {"NCDF", &PCOM00.NCDF},   {"NCDA", &PCOM00.NCDA},     {"NWS", &PCOM01.NWS},
        {"NIPRL", &PCOM01.NIPRL}, {"LENEXT", &PCOM01.LENEXT}, {"NBYIN", &PCOM01.NBYIN}, {"IZERO", &PCOM01.IZERO},
        {"DIRTRA", &PCOM01.DIRTRA}, {"FSAVE", &PCOM03.FSAVE}, {"NSPI", &NSPI},          {"MEMA", &PCOM03.MEMA},
        {"MEMH", &PCOM03.MEMH},   {"MEMR", &PCOM03.MEMR},   {"MEMP", &PCOM03.MEMP},     {"MEMV", &PCOM03.MEMV},
    };
    (void)c;
    (void)m;
    for (const auto& e : table)
        if (n == e.name) {
            v = *e.place;
            return true;
        }
    // The three logicals have no int to point at, so they stay outside the table and are handed
    // back as 0 or 1.
    if (n == "LMASY") { v = t.LMASY ? 1 : 0; return true; }
    if (n == "LASY") { v = t.LASY ? 1 : 0; return true; }
    if (n == "LZERO") { v = t.LZERO ? 1 : 0; return true; }
    return false;
}

}  // namespace

// With iop 1 the value in ipar is stored under the name; with iop 2 ipar receives the value. An
// unknown name leaves ipar untouched and returns early, without the leaving trace, whereas an
// unknown option prints its message and still reaches that trace.
void IDHS00(std::string_view cpar, int& ipar, int iop) {
    const std::string n(plat::trim(cpar));
    if (PCOM00.IPSWAL > 2) pr("(/,3A,I10,A,I4)", "     Entering IDHS00: CPAR=", n, " IPAR=", ipar, " IOP=", iop);
    if (iop == 1 || iop == 2) {
        const bool known = iop == 1 ? set_param(n, ipar) : get_param(n, ipar);
        if (!known) {
            if (iop == 1) pr("(/,2A)", "     Not allowed to change parameter: ", n);
            else pr("(/,2A)", "     Parameter name not recognized :", n);
            detail::heading(frame::Banner::return_lower_closed, "IDHS00", {.before = 2, .indent = 1});
            return;
        }
    } else {
        pr("(/,A,I10)", "     Option value not recognized :", iop);
    }
    // IPSWAL is read afresh, so a call that raises it from 0 to 3 prints this line without the
    // matching entry line.
    if (PCOM00.IPSWAL > 2) pr("(3A,I10,A,I4)", "     Leaving IDHS00: CPAR=", n, " IPAR=", ipar, " IOP=", iop);
}

void LBID00(std::string& code, std::string& title, std::string& version, std::string& f4, std::string& f5,
            std::string& date) {
    plat::assign(code, "DUREZOR");
    plat::assign(title, "General Finite Element Library");
    plat::assign(version, "8.4-02");
    plat::assign(f4, "");
    plat::assign(f5, "");
    // __DATE__ is "Mmm dd yyyy": the build date as DD-MMM-YYYY in capitals.
    const std::string d = __DATE__;
    std::string mon = d.substr(0, 3);
    // Subtracting 32 turns an ASCII small letter into its capital; other characters pass
    // unchanged.
    for (char& ch : mon) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    std::string day = d.substr(4, 2);
    // __DATE__ pads a day below 10 with a blank, so " 5" becomes "05" and the date keeps its 11
    // characters.
    if (day[0] == ' ') day[0] = '0';
    plat::assign(date, day + "-" + mon + "-" + d.substr(7, 4));
}

void LBVT00(std::string& text) {
    std::string code(7, ' '), title(100, ' '), version(7, ' '), f4(50, ' '), f5(100, ' '), date(11, ' ');
    LBID00(code, title, version, f4, f5, date);
    const std::string suffix = plat::trim(code) == "ZAREVEV" ? "/SP" : "/DP";
    // An empty text is given 30 blanks before the assignment; any other text goes in with the
    // length its caller chose.
    if (text.empty()) text.assign(30, ' ');
    plat::assign(text, "PERKAM " + version + "/" + date + suffix);
}

void WALK00() { frame::WALK(); }

// Prints one trace line for the state held in PCOM02.w, with op shown as given. Code 3 is traced
// whatever the switches say; other codes need IPSWCD or IPSWMD of magnitude 3 or more.
void BTRC00(int op) {
    auto& w = PCOM02.w;
    const int code = w[9];
    const bool on = std::abs(PCOM00.IPSWCD) >= 3 || std::abs(PCOM00.IPSWMD) >= 3;
    if (code != 3 && !on) return;
    static const char* const names[] = {"IBWT", "IBRD", "IERR", "MAWT", "MARD", "FLSH", "IAWT", "IARD", "ICHK"};
    const char* nm = (code >= 1 && code <= 9) ? names[code - 1] : "????";
    const int j = w[3];
    // The packet is read only when its index lies between kPack and LENGT. Otherwise word gives 0,
    // so the line can still be printed without touching the pool.
    const bool packet = j >= kPack && j <= PCOM00.LENGT;
    auto word = [&](int k) { return packet ? detail::pk(j, k) : 0; };
    if (w[2] % 25 == 0)
        pr("(3A)", " TEXT OP UNIT INDX    N      IP   IA    LAD     IST ", "      MRC     L       IRD    ISKR    IBUF NBUF",
           "   IACCL LADASY");
    pr("(1X,A4,I3,I5,I5,I5,I8,I5,I7,I8,I10,8X,2I8,21X,I8)", nm, op, word(16), j, w[4], w[5], w[6], w[7], w[8],
       word(19), word(17), word(18), word(12));
    if (packet && (code == 3 || std::abs(PCOM00.IPSWCD) >= 4 || std::abs(PCOM00.IPSWMD) >= 4)) {
        int l = word(18);
        int n = 0;
        // The walk follows the buffer chain from the packet's word 18 and ends at an index below
        // IPFREE or back at the packet itself. The counter bounds a chain that loops: with NBUFS
        // 2, n passes as 0, 1 and 2, so at most three buffers are printed.
        while (l > 0 && l >= PCOM00.IPFREE && l != j && n++ <= PCOM00.NBUFS) {
            const int owner = ctl(l + 1);
            // An owner of magnitude above NMDF * kPack gets three further words, ctl(l + 3) to
            // ctl(l + 5); for the others the line stops at ctl(l + 2).
            if (std::abs(owner) > PCOM00.NMDF * kPack)
                pr("(61X,I8,2I8,I8,I5,I8,3I8)", l, ctl(l - 2), ctl(l - 1), ctl(l), owner, ctl(l + 2), ctl(l + 3),
                   ctl(l + 4), ctl(l + 5));
            else
                pr("(61X,I8,2I8,I8,I5,I8)", l, ctl(l - 2), ctl(l - 1), ctl(l), owner, ctl(l + 2));
            // The word just before a buffer's index links to the next buffer.
            l = ctl(l - 1);
        }
    }
    // Calls that returned early are not counted, which keeps the heading interval in step with the
    // lines really printed.
    ++w[2];
}

}  // namespace dafiles
