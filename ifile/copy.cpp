// The result file copy (MRES73): every record of the current input result
// file into the current output result file, whatever their kinds, long
// records in pieces, with the data groups of a direct-access input declared
// in the output and the special records a sequential output needs.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"

namespace ifile {

using namespace detail;
using dafiles::PCOM00;

namespace {

// Copies by reading a record with GREC73_R and writing it with PRES73, the rest of a long one
// following in pieces through continue_record. MRES73 walks a direct-access input group by group,
// rewinding each and declaring it where needed before record_loop runs, and takes a sequential
// input straight through to its end mark. CopyState carries the buffer in use, the last record
// type and the last write status between records. Input and output files must be selected
// beforehand.
struct CopyState {
    std::vector<float> r16 = std::vector<float>(kScratch, 0.0f);
    std::vector<float> r24 = std::vector<float>(kScratch, 0.0f);
    bool wide = false;
    int irec_last = 0;
    int last_write = 0;  ///< status of the last record written: 0, 7305 or 7307
};

void stop(int ierr) { error_line("MRES73", ierr); }

/// Writes a control record NAME with values V (NW words) through PRES73.
int control(std::string_view name, std::array<float, 4> v, int nw) {
    int nwmax = 1028, st = 0;
    std::vector<float> r(v.begin(), v.end());
    r.resize(8, 0.0f);
    PRES73(name, nw, r, nwmax, st);
    return st;
}

/// Continues a record that the reader or the writer cut: 0 done, or the status
/// that ends the copy.
int continue_record(std::string& name, std::span<float> rval, int nw, int nwmax) {
    // First word not yet copied: with 1028 words read and 1024 taken by the writer, the copy goes
    // on at word 1025.
    int iprec = std::min(nw, nwmax) + 1;
    int ind = 0, nref = 0, irec = 0, st = 0;
    DGIN73(name, ind, nref, irec, st);
    if (st < 0) return st;
    // An unknown type is treated as having one reference value.
    if (st == 7331) nref = 1;
    std::array<int, 3> iref{0, 0, 0};
    if (nref == 0) {
        // Without reference values the record is known by its running number, which the read left
        // in IDSEQ.
        iref[0] = ind > 0 ? desc(ind).IDSEQ : 0;
    } else {
        // The references are taken from the record's own words, at the same places that GRES73
        // tests. This must come before the loop, because the pieces overwrite rval.
        for (int k = 1; k <= std::min(nref, 3); ++k) iref[static_cast<std::size_t>(k - 1)] = nint(rval[static_cast<std::size_t>(k)]);
        if (irec == 3) iref[0] = nint(rval[2]);
        if (irec == 5 && nref == 2) iref[1] = nint(rval[5]);
    }
    for (int guard = 0; guard < 10000000; ++guard) {
        int mx = 1024, got = 0, rs = 0;
        GREM73_R(name, got, iref, nref, iprec, rval, mx, rs);
        // Nothing is left to read, so the record is complete.
        if (rs == 7332) return 0;
        if (rs != 0 && rs != 7304) return rs;
        int wmx = mx, ws = 0;
        PREM73(name, got, iref, nref, iprec, rval, wmx, ws);
        if (ws < 0) return ws;
        if (ws == 7304 || rs == 7304) {
            // Only words that were both read and written count as done. If 1024 were read and 1000
            // written, the next read starts 1000 words further on and fetches the other 24 again.
            const int step = std::min(got, wmx);
            // Without progress the same piece would come round again, so the copy ends here.
            if (step <= 0) return rs == 7304 ? -7304 : ws;
            iprec += step;
            continue;
        }
        return ws == 0 ? 0 : ws;
    }
    return -7304;
}

/// Copies records until the end of a data group (7303, returned as 0), the
/// input's end mark (7301/7302) or an error.
int record_loop(CopyState& cs, std::string& name, bool zvn_input) {
    ResultFile* out = cur_out();
    for (;;) {
        // The buffer is chosen anew for each record, since a 7354 status can switch it between two
        // reads.
        std::span<float> rval(cs.wide ? cs.r24 : cs.r16);
        // The limit goes by the type of the record before, as the next one's type is not known
        // until it is read. For a direct-access input MRES73 has already set it to the group's
        // type.
        int nwmax = (cs.irec_last >= 2 && cs.irec_last <= 5) ? 1025 : 1028;
        int nw = 0, st = 0;
        // For a direct-access input the name must stay, as it says which group to step through;
        // otherwise it is blanked and the reader fills it in.
        if (!zvn_input) name = std::string(8, ' ');
        GREC73_R(name, nw, rval, nwmax, st);
        // With these statuses a record is in the buffer and has to be written, even if it was cut,
        // chained or of an unknown type.
        if (st == 0 || st == 7304 || st == 7309 || st == 7331 || st == 7351 || st == 7352) {
            if (!zvn_input) {
                int ind = 0, nref = 0, irec = 0, ls = 0;
                DGIN73(name, ind, nref, irec, ls);
                cs.irec_last = irec;
            }
            int wmax = nwmax, ierr = 0;
            PRES73(name, nw, rval, wmax, ierr);
            if (st == 7304 || ierr == 7304) {
                if (ierr < 0) return ierr;
                const int c = continue_record(name, rval, nw, wmax);
                if (c != 0) return c;
                cs.wide = false;
                cs.last_write = 0;
                continue;
            }
            if (ierr == 0 || ierr == 7305 || ierr == 7307) {
                cs.last_write = ierr;
                continue;
            }
            return ierr;
        }
        if (st == 7301 || st == 7302) return st;
        if (st == 7303) {
            // At the end of a group a wide sequential output is set back to the 16-column layout,
            // so that the next group does not inherit the wide one.
            if (cs.wide && out != nullptr && !out->is("PERKAM") && out->width > 16) {
                const int c = control("FORMAT16", {2.0f, 16.8f, 0.0f, 0.0f}, 2);
                if (c < 0) return c;
                out->width = 16;
            }
            return 0;
        }
        // This status brings no record, only a change of layout, so the other buffer is taken and
        // reading goes on.
        if (st == 7354) {
            cs.wide = !cs.wide;
            continue;
        }
        return st;
    }
}

}  // namespace

void MRES73(int iopt, int& ierr) {
    ierr = 0;
    ResultFile* in = cur_in();
    ResultFile* out = cur_out();
    if (in == nullptr || out == nullptr) {
        ierr = -7308;
        pr("(A)", " *** Impossible file type for operation.");
        return stop(ierr);
    }
    if (iprint() > 2) pr("(A,I4,A,A,I4,A,A,I4)", "     MRES73 opt", iopt, " from ", in->kind, in->unit, " to ", out->kind, out->unit);
    if (out->is("UNFORMATTED")) {
        out->recsize = 1024;
        // The record size is announced before any record is copied to the output.
        const int c = control("IRECSIZE", {2.0f, 1024.0f, 0.0f, 0.0f}, 4);
        if (c < 0) {
            ierr = c;
            return stop(ierr);
        }
    }
    const bool pin = in->is("PERKAM"), pout = out->is("PERKAM");
    // Options from 10 up leave out this RSEL73 call; the last digit alone chooses the groups.
    if (pout && iopt < 10) {
        RSEL73(ierr);
        if (ierr < 0) return stop(ierr);
    }
    // A file cannot be copied onto itself.
    if (pin == pout && in->unit == out->unit) {
        ierr = -7308;
        pr("(A)", " *** Impossible file type for operation.");
        pr("(A,A,A,I4)", "     Input  file:", in->kind, " Unit", in->unit);
        pr("(A,A,A,I4)", "     Output file:", out->kind, " Unit", out->unit);
        return;
    }
    CopyState cs;
    cs.wide = out->width > 20;
    // 1 leaves out HIERARCH and HSUPTRAN, 2 copies only those two, other digits copy all groups.
    // Option 12 thus copies the two without the RSEL73 call.
    const int sel = iopt % 10;
    int st = 0;
    std::string name(8, ' ');
    if (pin) {
        const int md = in->unit;
        bool end_mark = false;
        for (int g = 1; g <= DGRP73.NGROUP; ++g) {
            name = name8(DGRP73.DGNAME[static_cast<std::size_t>(g)]);
            const int code = DGRP73.d[static_cast<std::size_t>(g)].NRTAB;
            int prec = prec_of(code);
            const int irec = irec_of(code), nref = nref_of(code);
            const auto t = plat::trim(name);
            if (t != "RVNODDIS") {
                if (!pout && out->width > 16) {
                    const int c = control("FORMAT16", {16.8f, 0.0f, 0.0f, 0.0f}, 1);
                    if (c < 0) {
                        ierr = c;
                        return stop(ierr);
                    }
                }
                out->width = 16;
            }
            Desc& d = DGRP73.d[static_cast<std::size_t>(g)];
            // The group table is shared by the open files, so groups that belong to another file
            // are passed over.
            if (plat::is_blank(name) || d.IFTAB != md) continue;
            const bool hier = t == "HIERARCH" || t == "HSUPTRAN";
            if ((sel == 1 && hier) || (sel == 2 && !hier) || d.NWTAB == 0) continue;
            // A negative NWALL marks a table still held in core; PTCL73 puts it on the file before
            // its records are read.
            if (d.NWALL < 0) {
                PTCL73(name, st);
                if (st < 0) {
                    ierr = st;
                    return stop(ierr);
                }
            }
            Desc& e = DGRP73.d[static_cast<std::size_t>(g)];
            std::array<int, 3> sizes{e.NWTAB, nref >= 2 ? e.NWTAB2 : 0, nref >= 3 ? e.NWTAB3 : 0};
            // Rewinds the group, as REWD73 does, so that the loop starts at its first record
            // whatever was read before.
            e.IDSEQ = e.IPSEQ = 0;
            if (nref >= 2) e.IDSEQ2 = 0;
            if (nref >= 3) e.IDSEQ3 = 0;
            // A direct-access output needs each group declared. A sequential one needs it unless
            // the group has one reference value, is not text (irec 4) and has a prec other than 2.
            if (pout || nref != 1 || irec == 4 || prec == 2) {
                st = 0;
                PTAB73(name, sizes, code, st);
                if (st < 0) {
                    ierr = st;
                    return stop(ierr);
                }
            }
            cs.irec_last = irec;
            cs.wide = out->width > 20 || prec == 2;
            const int r = record_loop(cs, name, true);
            // An end mark ends the whole copy, not just this group, and its flag is what the
            // caller gets.
            if (r == 7301 || r == 7302) {
                ierr = r;
                end_mark = true;
                break;
            }
            if (r != 0) {
                ierr = r;
                return stop(ierr);
            }
            ierr = 0;
        }
        // The data groups ran out: the status of the last record written
        // (7305 a table was extended, 7307 a record was already there).
        if (!end_mark) ierr = cs.last_write;
    } else {
        for (;;) {
            const int r = record_loop(cs, name, false);
            if (r == 7301 || r == 7302) {
                ierr = r;
                break;
            }
            if (r != 0) {
                ierr = r;
                return stop(ierr);
            }
        }
    }
    if (!pout) {
        // A sequential output is closed with an IEND record, and the status of that write replaces
        // the flag from the copy.
        ierr = control("IEND", {1.0f, 0.0f, 0.0f, 0.0f}, 4);
        if (ierr < 0) stop(ierr);
    }
}

}  // namespace ifile
