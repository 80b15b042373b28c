// The toolkit's start (ZVFTOL), identification (TKID73), the unit table of
// work-array slots (UTAK73, UREL73, UFND73), and the small services that the
// other sources share: word transfers of reals, packed names, the pool.
#include <algorithm>
#include <array>
#include <string>

#include "frame/files.hpp"
#include "frame/msg.hpp"
#include "frame/pgexit.hpp"
#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"

namespace ifile {

using namespace detail;
using dafiles::PCOM00;

bool ResultFile::empty() const { return unit == 0 && plat::is_blank(kind); }
bool ResultFile::is(std::string_view k) const { return plat::text_eq(kind, k); }

namespace {

// Owner and description are cut and padded to 6 and 50 characters; UFND73 relies on this when it
// compares owners. An empty owner leaves the old one in place, while the description is always
// replaced.
void set_slot(int i, int status, std::string_view owner, std::string_view descr) {
    auto& s = UTAB73.slot[static_cast<std::size_t>(i)];
    s.status = status;
    if (!owner.empty()) s.owner = plat::pad(owner.substr(0, std::min<std::size_t>(owner.size(), 6)), 6);
    s.descr = plat::pad(descr.substr(0, std::min<std::size_t>(descr.size(), 50)), 50);
}

void refused(std::string_view line2, std::string_view line3) {
    frame::MSGPUT("*****    ZVFTOOL ACCESS IS REFUSED      *****");
    frame::MSGPUT(line2);
    frame::MSGPUT(line3);
}

}  // namespace

// Starts the toolkit: identification, slot table, then the files through OPEN00. nslot is changed
// in place to the number of slots really used, and ierr ends as 0 or negative after a full start.
void ZVFTOL(int iprint, int iwlib, int& nslot, std::span<const int> mcdfu, int nmd, std::span<const int> mmdfu,
            int& ierr) {
    // ierr is captured by reference, so it must be set before this is called.
    auto error_return = [&] {
        frame::MSGPUT("ERROR RETURN FROM ZVFTOL, ERROR FLAG = $$$$$$ ");
        frame::MSGINT(ierr);
        frame::MSGUSE(2);
    };
    // Under this condition nothing is set up again. ierr is then an input: a nonzero value left by
    // the caller is reported and kept.
    if ((dafiles::IOPG00() & 1U) == 0 && dafiles::ISTG00() > 0) {
        if (ierr != 0) error_return();
        return;
    }
    dafiles::ISTI00();
    int inu = 5, pru = iprint;
    frame::IOUNIT(1, inu, pru);
    std::string code(8, ' '), title(40, ' '), version(10, ' '), s1(10, ' '), s2(10, ' '), bdate(11, ' ');
    TKID73(code, title, version, s1, s2, bdate);
    frame::MSGPUT("Zvftool    version $$$$$$$$ $$$$$$$$$$$");
    frame::MSGTXT(version);
    frame::MSGTXT(bdate);
    frame::MSGUSE(0);
    frame::MSGPUT(" ");
    frame::MSGUSE(0);
    // Checked before the slot table is touched, so a refused call leaves the slots as they were.
    if (nmd > 99) {
        frame::MSGPUT("*****    ZVFTOOL ACCESS IS REFUSED      *****");
        frame::MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
        frame::MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
        frame::MSGINT(nmd);
        frame::MSGINT(99);
        frame::MSGUSE(0);
        ierr = -1;
        error_return();
        return;
    }
    ierr = 0;
    // This setting holds only until OPEN00 returns; after that IW is iprint in either case.
    PCOM00.IW = iwlib;
    if (iwlib == -1) {
        PCOM00.IPSWCD = PCOM00.IPSWMD = PCOM00.IPSWAL = PCOM00.IPSWSA = -1;
        PCOM00.IW = iprint;
    }
    // A request for exactly 10 slots is raised to 30; others are only limited, so 120 becomes 99.
    if (nslot == 10) nslot = 30;
    nslot = std::clamp(nslot, 0, 99);
    // Status values: -2 not opened, 0 free, 1 taken through UTAK73, 2 internal. UTAK73 hands out
    // only status 0, and UREL73 refuses status 2.
    for (int i = 1; i <= 99; ++i) set_slot(i, -2, "", "NOT OPENED");
    for (int i = 1; i <= nslot; ++i) set_slot(i, 0, "<NONE>", "FREE");
    if (nslot >= 50) {
        // The whole range is reserved first and some of its slots are then renamed, so the order
        // matters. With 60 slots, 1 to 9 and 51 to 60 stay free.
        for (int i = 10; i <= 50; ++i) set_slot(i, 2, "PERKAM", "INTERNAL PERKAM ARRAY");
        for (int i : {10, 45, 46, 47, 48, 49, 50}) set_slot(i, 2, "ZVFTOL", "INTERNAL ZVFTOOL ARRAY");
    } else {
        // Slots 7 to 9 here, and 45 to 50 above, are the arrays setup_groups uses; change them
        // together.
        for (int i : {10, 7, 8, 9}) set_slot(i, 2, "ZVFTOL", "INTERNAL ZVFTOOL ARRAY");
    }
    // nmd may not exceed the units actually passed, since both loops below index mmdfu with it.
    nmd = std::max(0, std::min<int>(nmd, static_cast<int>(mmdfu.size())));
    UTAB73.NMD = nmd;
    std::vector<int> mnws(static_cast<std::size_t>(nmd), 1), units(static_cast<std::size_t>(nmd), 0);
    // A negative unit goes to OPEN00 as 0, but its absolute value is recorded in mdunit: -12 gives
    // 0 here and 12 there. mdunit counts from 1.
    for (int i = 0; i < nmd; ++i) units[static_cast<std::size_t>(i)] = std::max(0, mmdfu[static_cast<std::size_t>(i)]);
    int nsf = 0, nwr = 0;
    std::vector<int> none;
    dafiles::OPEN00(nslot, nmd, nsf, nwr, none, mnws, mcdfu, units, none);
    PCOM00.IW = iprint;
    for (int i = 0; i < nmd; ++i) UTAB73.mdunit[static_cast<std::size_t>(i + 1)] = std::abs(mmdfu[static_cast<std::size_t>(i)]);
    UTAB73.started = true;
    if (PCOM00.IERR < 0) {
        refused("*****    CANNOT INITIATE I/O SYSTEM     *****", "*****        (  PERKAM/ZEZ  )           *****");
        frame::MSGUSE(0);
        ierr = PCOM00.IERR;
        error_return();
    }
}

void TKID73(std::string& code, std::string& title, std::string& version, std::string& spare1, std::string& spare2,
            std::string& bdate) {
    plat::assign(code, "ZVFTOOLD");
    plat::assign(title, "Zorva Interface File Toolkit");
    plat::assign(version, "8.3-07");
    plat::assign(spare1, "");
    plat::assign(spare2, "");
    // The compiler's date is "Mmm dd yyyy".
    const std::string d = __DATE__;
    // "Mmm dd yyyy" is rearranged to dd-MMM-yyyy, the 11 characters ZVFTOL provides for. A day
    // below 10 keeps its leading blank.
    std::string mon = d.substr(0, 3);
    frame::UPCASE(mon);
    plat::assign(bdate, d.substr(4, 2) + "-" + mon + "-" + d.substr(7, 4));
}

// Takes the lowest free slot. When none is free, istat is -1 and islot is left unchanged.
void UTAK73(std::string_view owner, std::string_view descr, int& islot, int& istat) {
    for (int i = 1; i <= 99; ++i) {
        if (UTAB73.slot[static_cast<std::size_t>(i)].status == 0) {
            set_slot(i, 1, owner, descr);
            islot = i;
            istat = 0;
            return;
        }
    }
    istat = -1;
}

// Frees one slot, or with islot -1 every slot of status 1, leaving the internal ones alone. istat
// is -1 for a number out of range and -2 for an internal slot.
void UREL73(int islot, int& istat) {
    if (islot == -1) {
        for (int i = 1; i <= 99; ++i)
            if (UTAB73.slot[static_cast<std::size_t>(i)].status == 1) set_slot(i, 0, "<NONE>", "FREE");
        istat = 0;
        return;
    }
    if (islot < 1 || islot > 99) {
        istat = -1;
        return;
    }
    const int st = UTAB73.slot[static_cast<std::size_t>(islot)].status;
    if (st == 2) {
        istat = -2;
        return;
    }
    set_slot(islot, 0, "<NONE>", "FREE");
    // 1 tells that the slot was not taken; give_back_array accepts this as success.
    istat = st == 1 ? 0 : 1;
}

// Finds a taken slot by owner and by the beginning of its description, which is replaced by the
// full one. On a miss, istat is 1 and the other arguments stay as they were.
void UFND73(std::string_view owner, std::string& descr, int& islot, int& istat) {
    const std::string own = plat::pad(owner.substr(0, std::min<std::size_t>(owner.size(), 6)), 6);
    const std::string_view want = plat::trim(descr);
    // A valid islot is itself the first slot tried, so passing back the one just found finds it
    // again. Pass 0 to go on after the last find, which all owners share.
    const int start = (islot >= 1 && islot <= 99) ? islot : UTAB73.lastfound + 1;
    for (int n = 0; n < 99; ++n) {
        int i = start + n;
        // The search wraps round: after a find at 98 it tries 99, then 1, and so on through all 99
        // slots.
        if (i > 99) i -= 99;
        if (i < 1 || i > 99) continue;
        const auto& s = UTAB73.slot[static_cast<std::size_t>(i)];
        if (s.status == 1 && s.owner == own && s.descr.compare(0, want.size(), want) == 0) {
            plat::assign(descr, s.descr);
            islot = i;
            UTAB73.lastfound = i;
            istat = 0;
            return;
        }
    }
    istat = 1;
}

// ---- shared services ----------------------------------------------------------

namespace detail {

// The words are read unconverted through MARS02 and then turned into reals one by one by w2f. rval
// must have room for nw values.
void read_words_as_reals(int ifile, int ipt, int nw, std::span<float> rval) {
    if (nw <= 0) return;
    std::vector<std::int32_t> w(static_cast<std::size_t>(nw));
    dafiles::MARS02(ifile, ipt, nw, w);
    for (int k = 0; k < nw; ++k) rval[static_cast<std::size_t>(k)] = w2f(w[static_cast<std::size_t>(k)]);
}

// Counterpart of read_words_as_reals, with f2w applied before the transfer.
void write_reals_as_words(int ifile, int ipt, int nw, std::span<const float> rval) {
    if (nw <= 0) return;
    std::vector<std::int32_t> w(static_cast<std::size_t>(nw));
    for (int k = 0; k < nw; ++k) w[static_cast<std::size_t>(k)] = f2w(rval[static_cast<std::size_t>(k)]);
    dafiles::MAWS02(ifile, ipt, nw, w);
}

int read_int(int ifile, int ipt) {
    std::array<std::int32_t, 1> w{};
    dafiles::MARI02(ifile, ipt, 1, w);
    return w[0];
}
// The value carries no sign of failure; callers check PCOM00.IERR afterwards, as find_set does.
int read_word(int ifile, int ipt) {
    std::array<std::int32_t, 1> w{};
    dafiles::MARS02(ifile, ipt, 1, w);
    return w[0];
}
void write_int(int ifile, int ipt, int v) {
    const std::array<std::int32_t, 1> w{v};
    dafiles::MAWI02(ifile, ipt, 1, w);
}

// A positive IATAB means the table is held in that work array; otherwise the entry comes from file
// IFTAB. write_entry chooses the same way, so both reach the same copy.
int read_entry(const Desc& d, int ip) {
    std::array<std::int32_t, 1> w{};
    if (d.IATAB > 0) {
        dafiles::NCDR01(d.IATAB, ip, 1, w);
    } else {
        dafiles::MARI02(d.IFTAB, ip, 1, w);
    }
    return w[0];
}
void write_entry(const Desc& d, int ip, int v) {
    const std::array<std::int32_t, 1> w{v};
    if (d.IATAB > 0) dafiles::NCDW01(d.IATAB, ip, 1, w);
    else dafiles::MAWI02(d.IFTAB, ip, 1, w);
}

// w6 is passed to TXSW00 first and may be changed in place, and callers go on to use it. nwname is
// the number of words the name takes, so w6[nwname] is the word right after it; 0 means no name
// was found.
std::string unpack_name(int ifile, std::span<std::int32_t> w6, int& nwname) {
    (void)dafiles::TXSW00(ifile, w6);
    std::string name(8, ' ');
    int n = 0, m = 0;
    dafiles::TXPK01(name, n, w6, m, 2);
    nwname = n > 0 ? m : 0;
    return name;
}

// The last argument of TXPK01 gives the direction: 1 packs text into words, 2 in unpack_name does
// the reverse.
std::array<std::int32_t, 3> pack_name(std::string_view name) {
    std::string t = name8(name);
    std::array<std::int32_t, 3> w{};
    int n = 0, m = 0;
    dafiles::TXPK01(t, n, w, m, 1);
    return w;
}

// A lent pool array is stored with its number negated: -47 becomes 47 again and its owner is
// cleared. The pool must be searched first, because its slots are internal and UREL73 would refuse
// them.
bool give_back_array(int iarr) {
    for (int k = 1; k <= DGRP73.npool; ++k) {
        if (DGRP73.pool[static_cast<std::size_t>(k)] == -iarr) {
            DGRP73.pool[static_cast<std::size_t>(k)] = iarr;
            DGRP73.powner[static_cast<std::size_t>(k)] = 0;
            return true;
        }
    }
    int istat = 0;
    UREL73(iarr, istat);
    return istat >= 0;
}

// Runs once; later calls must not reset the pool while arrays are lent. Index 0 of the pool is
// unused, as the search in give_back_array starts at 1.
void setup_groups() {
    if (DGRP73.setup) return;
    DGRP73.setup = true;
    DGRP73.NGROUP = 0;
    DGRP73.ISEQOR = 1;
    DGRP73.hint_in = 0;
    if (PCOM00.NCDA < 50) {
        DGRP73.defarr = 7;
        DGRP73.npool = 2;
        DGRP73.pool = {0, 8, 9, 0, 0, 0};
    } else {
        DGRP73.defarr = 45;
        DGRP73.npool = 5;
        DGRP73.pool = {0, 46, 47, 48, 49, 50};
    }
    DGRP73.powner = {};
}

}  // namespace detail
}  // namespace ifile
