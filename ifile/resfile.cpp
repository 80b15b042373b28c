// The result-file table: the current input and output result files defined
// (DRES73), an MD-file opened as a result file (OPEN73), and everything
// released and closed again (CLOS73).
#include <algorithm>
#include <string>

#include "frame/files.hpp"
#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"

namespace ifile {

using namespace detail;
using dafiles::PCOM00;

namespace {

// Cuts or pads to 11 characters, the length of UNFORMATTED and of the stored kinds, so that kinds
// can be compared directly whatever blanks the caller passed.
std::string kind11(std::string_view ck) {
    std::string k = plat::pad(ck.substr(0, std::min<std::size_t>(ck.size(), 11)), 11);
    return k;
}

// Resets the table entry only; the file itself is not closed here. A blank kind and unit 0 mark it
// as released, and selmark goes back to -1, not 0.
void forget(ResultFile& f) {
    f.unit = 0;
    f.kind = std::string(11, ' ');
    f.name = std::string(8, ' ');
    f.selmark = -1;
    f.dirpos = 0;
    f.recsize = 0;
    f.recsize_told = false;
    f.width = 0;
    f.pend = {};
}

/// Scans the header chain of MD-file MD.  Returns 0, 7341 (no results record,
/// input only) or -7341 when a record of the chain cannot be read.
int scan_header(int md, bool input) {
    // ip is the word where the current header record starts. fmt stays 1 unless a PERKAM record
    // tells otherwise, and it decides where an IEXT record keeps its link.
    int ip = 1, fmt = 1, status = 0;
    // A slot is open while its maximum length and its written length are set.
    const bool open = md >= 1 && md <= PCOM00.NMDF && dafiles::ctl(dafiles::kPack * md - 4) != 0 &&
                      dafiles::ctl(dafiles::kPack * md) != 0;
    if (!open) {
        pr("(A,I5,A)", "     MD-file:", md, " is not open.");
        return -7341;
    }
    // The limit of 1000 records ends the scan of a damaged chain with -7341.
    for (int guard = 0; guard < 1000; ++guard) {
        std::array<std::int32_t, 6> w{};
        int ipt = ip;
        dafiles::MARS02(md, ipt, 6, w);
        if (PCOM00.IERR < 0) {
            // The error is reported through the return value, so the shared state is cleared and
            // cannot be mistaken for the failure of a later call.
            PCOM00.IERR = 0;
            pr("(A,I5,A,I12)", "     MD-file:", md, " header record not readable at word", ip);
            return -7341;
        }
        int nwn = 0;
        const std::string name = unpack_name(md, w, nwn);
        // The name takes nwn words and the record length follows it. Limiting nwn to 1 to 4 keeps
        // that index inside the six words read.
        if (nwn < 1 || nwn > 4) nwn = 3;
        const int nrec = w[static_cast<std::size_t>(nwn)];
        auto empty = [&] {
            if (iprint() > 0) pr("(A,I5,A)", "     MD-file:", md, " is empty.");
            if (PCOM00.IERR > 0) PCOM00.IERR = 0;
            status = 7341;
        };
        // An implausible length on input only sets the status to 7341; the scan goes on, and a
        // RESULTS record found later returns that status.
        if (input && (nrec < 1 || nrec > 100)) empty();
        const std::string_view nm = plat::trim(name);
        // The margin of 64 leaves room for the small offsets added to ip further down, so they
        // cannot overflow either.
        if (static_cast<long long>(ip) + nwn + std::max(nrec, 0) > INT_MAX - 64) {
            pr("(A,I5,A,I12)", "     MD-file:", md, " header record not readable at word", ip);
            return -7341;
        }
        // The length counts its own word but not the name. With ip = 1, nwn = 2 and nrec = 4 the
        // name is in words 1 and 2, the length in 3, and the next record starts at 7.
        const int next = ip + nwn + std::max(nrec, 0);
        if (nm == "PERKAM") {
            fmt = 1;
            if (nrec >= 4) {
                int p4 = ip + nwn + 3;
                fmt = read_word(md, p4);
                if (PCOM00.IERR < 0) { PCOM00.IERR = 0; return -7341; }
            }
            ip = next;
        } else if (nm == "SCRATCH" || nm == "ALLOCATE" || (input && (nm == "FILENAME" || nm == "EXTEND"))) {
            ip = next;
        } else if (nm == "IEXT") {
            // The link to the header extension lies one word after the length in format 2,
            // otherwise two words after it.
            const int p = ip + nwn + (fmt == 2 ? 1 : 2);
            const int to = read_word(md, p);
            if (PCOM00.IERR < 0) { PCOM00.IERR = 0; return -7341; }
            if (to <= ip) return -7341;  // a chain that runs back would never end
            ip = to;
        } else if (nm == "RESULTS") {
            if (iprint() > 0) pr("(A,I5,A)", "     MD-file:", md, " is direct access Results file.");
            return status;
        } else {
            // Any other name ends the chain. For input that means no results record, 7341; an
            // output file is accepted as it is.
            if (input) empty();
            return status;
        }
        if (next <= 0) return -7341;
    }
    return -7341;
}

/// Completes the temporary tables of the files IUIN/IUOUT before reading.
int complete_tables(int iuin, int iuout) {
    // Works in two passes. The first completes the owner of every negative pool slot, without
    // looking at its file; the second takes the groups on the two given files whose NWALL is still
    // negative. A negative code from PTCL73 stops the work at once.
    int ierr = 0;
    for (int k = 1; k <= DGRP73.npool; ++k) {
        if (DGRP73.pool[static_cast<std::size_t>(k)] < 0) {
            const int g = DGRP73.powner[static_cast<std::size_t>(k)];
            if (g >= 1 && g <= kMaxGroups) {
                PTCL73(DGRP73.DGNAME[static_cast<std::size_t>(g)], ierr);
                if (ierr < 0) return ierr;
            }
        }
    }
    for (int g = 1; g <= DGRP73.NGROUP; ++g) {
        const Desc& d = DGRP73.d[static_cast<std::size_t>(g)];
        if (plat::is_blank(DGRP73.DGNAME[static_cast<std::size_t>(g)])) continue;
        // Units may come in negative, as a request to define the file anew, while IFTAB is
        // compared with the plain number.
        if ((d.IFTAB == std::abs(iuin) || d.IFTAB == std::abs(iuout)) && d.NWALL < 0) {
            PTCL73(DGRP73.DGNAME[static_cast<std::size_t>(g)], ierr);
            if (ierr < 0) return ierr;
        }
    }
    return ierr;
}

/// One side of DRES73.  CUR is the current index; returns a status, or
/// 1 as "table full".
int define_side(int& cur, int& iu, std::string_view ck, bool input, int iuin, int iuout) {
    // Looks for an entry with this kind and unit, otherwise fills a free one. Both cur and iu are
    // references: cur becomes the index in the table, 0 for none, and iu is filled in for CURRENT.
    // A negative iu drops the existing entry first.
    const std::string k = kind11(ck);
    const char* label = input ? "     Input  result file is " : "     Output result file is ";
    auto& e = RFTB73.e;
    int result = 0;
    if (cur > 0 && e[static_cast<std::size_t>(cur)].kind == k && e[static_cast<std::size_t>(cur)].unit == iu &&
        iu != 0)
        return 0;
    // The second pass serves only a negative output unit. For -20 the first pass releases the
    // entry of unit 20, and the second finds no match and sets up a new entry with unit -20.
    for (int pass = 0; pass < 2; ++pass) {
        int found = 0, freee = 0;
        // Entries run from 1 to 10 because index 0 stands for no file. The first free one is
        // noted, but the search goes on, since a match may come later.
        for (int i = 1; i <= 10; ++i) {
            auto& f = e[static_cast<std::size_t>(i)];
            if (f.kind == k && f.unit == std::abs(iu) && f.unit != 0) {
                found = i;
                break;
            }
            if (freee == 0 && f.empty()) freee = i;
        }
        if (found > 0 && iu >= 0) {
            cur = found;
            break;
        }
        if (found > 0 && iu < 0) {
            forget(e[static_cast<std::size_t>(found)]);
            if (cur == found || input) cur = 0;
            if (input) return 0;
            continue;  // the output is defined anew with the negative number
        }
        if (freee == 0) {
            if (iprint() > 0) pr("(A,A,I6)", label, "no free entry for unit", iu);
            return 7399;
        }
        const std::string_view t = plat::trim(k);
        if (t == "FORMATTED" || t == "UNFORMATTED" || t == "PERKAM") {
            auto& f = e[static_cast<std::size_t>(freee)];
            // A free entry that the other side still names was emptied by a
            // close: that side has no file any more.
            if (input && RFTB73.out == freee) RFTB73.out = 0;
            if (!input && RFTB73.in == freee) RFTB73.in = 0;
            // An output entry keeps the name left in the slot, which CLOS73 does not clear; forget
            // would blank it.
            const std::string keep = f.name;
            forget(f);
            f.unit = iu;
            f.kind = k;
            if (!input) f.name = keep;
            if (!input && t == "UNFORMATTED") f.recsize = 1024;
            cur = freee;
            if (t == "PERKAM") {
                setup_groups();
                DGRP73.hint_in = 0;
                // The header is checked after the entry is filled, so on failure the entry is
                // released and cur set to 0 again.
                const int st = scan_header(std::abs(iu), input);
                if (st < 0) {
                    pr("(A,I5,A)", "     MD-file:", std::abs(iu), " cannot be defined as a result file.");
                    forget(f);
                    cur = 0;
                    return st;
                }
                if (iprint() > 0) pr("(A,A,A,I4)", label, k, " MD-file", iu);
                if (input) result = st;  // 7341: defined all the same
            } else if (iprint() > 0) {
                pr("(A,A,A,I4)", label, k, " Unit", iu);
            }
            break;
        }
        // DEFAULT leaves this side as it was. CURRENT does too, but hands its unit back to the
        // caller.
        if (t == "DEFAULT") return 0;
        if (t == "CURRENT") {
            if (cur > 0) iu = e[static_cast<std::size_t>(cur)].unit;
            return 0;
        }
        // Any other word switches this side off: its entry is emptied, while cur keeps the index.
        if (cur > 0) {
            e[static_cast<std::size_t>(cur)].unit = 0;
            e[static_cast<std::size_t>(cur)].kind = std::string(11, ' ');
        }
        return 0;
    }
    if (input) {
        // When input and output are the same file, it may have groups whose pointer tables are
        // still temporary, and these must be completed before anything is looked up in them.
        const ResultFile* o = cur_out();
        if (o != nullptr && o->kind == k && o->unit == iu) {
            const int c = complete_tables(iuin, iuout);
            if (c != 0) return c;
        }
    }
    return result;
}

}  // namespace

// Defines the input side first, then the output side. A full table (7399) or a negative code ends
// the call, so an input that was accepted stays defined when the output fails. 7341 for an input
// without a results record does not stop the output side and is returned at the end.
void DRES73(int& iuin, std::string_view ckin, int& iuout, std::string_view ckout, int iprint_, int& ierr) {
    RFTB73.iprint = iprint_;
    ierr = 0;
    if (iprint_ >= 3) {
        pr("(A,I4,A,I4)", "     Maintenance file unit", PCOM00.IW, " Printswitch", iprint_);
        pr("(A,A,A,I4)", "     Input  result file is ", kind11(ckin), " Unit", iuin);
        pr("(A,A,A,I4)", "     Output result file is ", kind11(ckout), " Unit", iuout);
    }
    // The table is cleared on the first call only; later calls build on the entries already there.
    if (!RFTB73.filled) {
        RFTB73.filled = true;
        for (auto& f : RFTB73.e) forget(f);
        RFTB73.in = RFTB73.out = 0;
    }
    const int si = define_side(RFTB73.in, iuin, ckin, true, iuin, iuout);
    if (si == 7399 || si < 0) {
        ierr = si;
        return;
    }
    const int so = define_side(RFTB73.out, iuout, ckout, false, iuin, iuout);
    if (so == 7399 || so < 0) {
        ierr = so;
        return;
    }
    ierr = si;
}

// status works both ways: on entry it holds the request, on return RESULTS, the state word left in
// st, or ERROR. OLD and READ make the file the current input, any other request makes it the
// current output.
void OPEN73(int ifile, std::string_view dir, std::string_view name, std::string_view ext, std::string& status) {
    std::string fname(512, ' ');
    frame::FILNAM(dir, name, ext, fname);
    if (status.size() < 8) status.resize(8, ' ');  // room for the state words
    const std::string req = std::string(plat::trim(status));
    auto could_not = [&] {
        pr("(A)", " Error from OPEN73: Could not open file.");
        pr("(A,A)", " File name: ", plat::trim(fname));
    };
    if (ifile < 1 || ifile > UTAB73.NMD) {
        could_not();
        pr("(A,I5)", " Illegal MD-file number=", ifile);
        plat::assign(status, "ERROR");
        return;
    }
    // Whatever is open under this number is closed first. A positive code from that is no obstacle
    // to opening and is cleared.
    dafiles::MACL02(ifile);
    if (PCOM00.IERR > 0) PCOM00.IERR = 0;
    std::string st = plat::pad(req, 8);
    int nws = 1;
    std::string nm(plat::trim(fname));
    dafiles::MAOP02(ifile, nws, UTAB73.mdunit[static_cast<std::size_t>(ifile)], nm, st);
    if (PCOM00.IERR < 0) {
        plat::assign(status, "ERROR");
        could_not();
        PCOM00.IERR = 0;
        return;
    }
    const bool old = req == "OLD" || req == "READ";
    if (old && plat::trim(st) == "EMPTY") {
        pr("(A)", " Warning from OPEN73: Old file is empty.");
        pr("(A,A)", " File name: ", plat::trim(fname));
    }
    int flag = 0, zero = 0, f = ifile;
    // The other side is passed as DEFAULT with unit 0, so it keeps its file. The print switch 0 is
    // stored by DRES73 and remains in force after the call.
    if (old) {
        DRES73(f, "PERKAM", zero, "DEFAULT", 0, flag);
        plat::assign(status, "RESULTS");
    } else {
        DRES73(zero, "DEFAULT", f, "PERKAM", 0, flag);
        plat::assign(status, plat::trim(st));
    }
    // Only negative codes count as failure; an old file without a results record, 7341, is still
    // reported as RESULTS.
    if (flag < 0) {
        plat::assign(status, "ERROR");
        could_not();
    }
}

// Releases the data groups if either side is a direct-access file, then closes those files, and
// last the formatted ones. The code from CHNK73 is held in ierr and tested only after the closing,
// so a failure there does not leave the files open.
void CLOS73(int /*iopt*/, int& ierr) {
    ierr = 0;
    ResultFile* fin = cur_in();
    ResultFile* fout = cur_out();
    const bool pin = fin != nullptr && fin->is("PERKAM");
    const bool pout = fout != nullptr && fout->is("PERKAM");
    if (pin || pout) {
        int ipt = 0;
        CHNK73(" ", 0, 0, 0, ipt, 0, ierr);
        // Runs downwards so that NGROUP can be lowered with each group released. If a scratch
        // array cannot be given back, the return leaves NGROUP still counting that group.
        for (int g = DGRP73.NGROUP; g >= 1; --g) {
            auto& d = DGRP73.d[static_cast<std::size_t>(g)];
            auto& nm = DGRP73.DGNAME[static_cast<std::size_t>(g)];
            if (iprint() >= 3)
                pr("(A,A8,3I8)", "     CLOS73, Release of data group, IDGR: ", nm, nref_of(d.NRTAB), ind_of(g), d.NWALL);
            // A temporary table still has its scratch array. It must go back before the descriptor
            // is reset, which would lose IATAB.
            if (d.NWALL < 0 && d.IATAB > 0) {
                if (!give_back_array(d.IATAB)) {
                    ierr = -7311;
                    error_heading(frame::Banner::named, "CLOS73", "(A,I6,A)", ", FLAG=", ierr, " Scratch array not located.");
                    return;
                }
            }
            nm = std::string(8, ' ');
            // IPDIR and IDSEL belong to the slot and outlive the reset of the descriptor.
            const int ipdir = d.IPDIR, idsel = d.IDSEL;
            d = Desc{};
            d.IPDIR = ipdir;
            d.IDSEL = idsel;
            DGRP73.hint_in = DGRP73.hint_out = 0;
            DGRP73.NGROUP = g - 1;
        }
        auto close_md = [](ResultFile* f) {
            dafiles::MACL02(f->unit);
            f->unit = 0;
            f->kind = std::string(11, ' ');
            f->selmark = -1;
        };
        // Both sides may name the same entry, which must be closed once only, as close_md sets its
        // unit to 0. Two entries with the same unit are both emptied.
        if (pin && pout && fin->unit == fout->unit) {
            close_md(fin);
            if (fout != fin) close_md(fout);
        } else {
            if (pin) close_md(fin);
            if (pout) close_md(fout);
        }
        if (ierr < 0) {
            ierr = -7349;
            error_heading(frame::Banner::named, "CLOS73", "(A,I6,A)", ", FLAG=", ierr, " Error closing result file.");
            return;
        }
    }
    // If both sides share an entry, the first round blanks its kind, so the second does not close
    // the unit again.
    for (ResultFile* f : {fin, fout}) {
        if (f != nullptr && f->is("FORMATTED")) {
            (void)plat::fio::close(f->unit);
            f->unit = 0;
            f->kind = std::string(11, ' ');
        }
    }
}

}  // namespace ifile
