// Data groups declared in the output result file: pointer tables created,
// enlarged with their entries carried over, kept temporarily in a work array
// and completed onto the file (PTAB73, PTCL73).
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

// A size the caller did not pass reads as 0, so a short list is allowed: one entry of 50 becomes
// the request 50, 0, 0, and PTAB73 takes a needed size of 0 as a table without sizes.
int size_at(std::span<const int> itab, int k) { return k < static_cast<int>(itab.size()) ? itab[static_cast<std::size_t>(k)] : 0; }

/// Copies N table words from SRC (work array SARR or file SF) to DST (work
/// array DARR or file DF), in pieces of at most 300.
bool copy_words(int sarr, int sf, int src, int darr, int df, int dst, int n) {
    std::array<std::int32_t, 300> buf{};
    while (n > 0) {
        // With n = 650 the loop moves 300, 300 and 50 words. An n of 0 or less moves nothing and
        // still counts as success.
        const int m = std::min(n, 300);
        const std::span<std::int32_t> b(buf.data(), static_cast<std::size_t>(m));
        // The calls work on the copies s and d, so src and dst advance by exactly m whatever
        // happens to the position arguments.
        int s = src, d = dst;
        if (sarr > 0) dafiles::NCDR01(sarr, s, m, b);
        else dafiles::MARI02(sf, s, m, b);
        if (darr > 0) dafiles::NCDW01(darr, d, m, b);
        else dafiles::MAWI02(df, d, m, b);
        // One test covers both the read and the write of a piece. Pieces moved before a failure
        // stay in the destination.
        if (PCOM00.IERR < 0) return false;
        src += m;
        dst += m;
        n -= m;
    }
    return true;
}

void directory_entry(std::string_view idgr, const Desc& d) {
    // The directory word gets the header position of a table on the file, but 0 while the table is
    // still in a work array. Groups without a directory word are passed over, and so is PTAB.
    if (plat::trim(idgr) != "PTAB" && d.IPDIR > 0) write_int(d.IFTAB, d.IPDIR, d.IATAB > 0 ? 0 : d.IPHED);
}

/// Takes a work array for a temporary table; 0 and IERR -7311 when none.
int take_array(std::string_view idgr, int& ierr) {
    // When no array is free, another group's temporary table is completed onto the file, which
    // gives its array back, and the request is tried again. The loop ends early when no such table
    // is found or its completion fails.
    for (int guard = 0; guard < 100; ++guard) {
        int slot = 0, st = 0;
        // The padding to 14 characters fixes where the group name starts. The substr(14, 8) below
        // depends on it to learn which group holds the array that was found.
        std::string descr = plat::pad("POINTER TABLE", 14) + name8(idgr);
        UTAK73("PTAB73", descr, slot, st);
        if (st == 0) return slot;
        std::string want = "POINTER TABLE";
        int islot = 0, st2 = 0;
        UFND73("PTAB73", want, islot, st2);
        if (st2 != 0) break;
        int st3 = 0;
        PTCL73(want.substr(14, 8), st3);
        if (st3 < 0) break;
    }
    ierr = -7311;
    error_heading(frame::Banner::named, "PTAB73", "(A,I6,A)", ", FLAG=", ierr, " Scratch array not available.");
    return 0;
}

}  // namespace

namespace {

/// One declaration of a data group's pointer table on a direct-access file.
struct TableDecl {
    std::string_view idgr;
    int ntab;
    // This refers to the caller's status, so a code set by one of the helpers below reaches the
    // caller without being handed back.
    int& ierr;
    int unit;
    int ind;
    int nref;
    int irec;
    int prec;
    bool had_old;
    // A copy and not a reference, because PTAB73 clears the live descriptor before carry_over
    // needs the old positions and sizes.
    Desc old;
    std::array<int, 3> req;
};

void err_flag(int& ierr, int code) {
    ierr = code;
    error_heading(frame::Banner::named, "PTAB73", "(A,I6)", ", ERROR FLAG=", ierr);
}

/// A new group in the table, its kind from the type code; false when the
/// table is full.
bool new_group(TableDecl& t) {
    // With status 7309 from DGOU73, the nref and irec it returned are kept and only the hundreds
    // digit is taken from ntab. Otherwise all three digits are used: 152 gives nref 2, irec 5 and
    // prec 1.
    if (t.ierr == 7309) {
        t.prec = t.ntab / 100;
    } else {
        t.nref = t.ntab % 10;
        t.irec = (t.ntab / 10) % 10;
        t.prec = t.ntab / 100;
    }
    // A type code below 100 has no hundreds digit, so its 0 is raised to 1.
    t.prec = std::max(1, t.prec);
    if (DGRP73.NGROUP >= kMaxGroups) {
        err_flag(t.ierr, -7334);
        pr("(A,I6)", " NGROUP:", kMaxGroups + 1);
        pr("(A,A8)", "     Too many pointer tables. IDGR: ", name8(t.idgr));
        return false;
    }
    // The count is raised before it is used as an index, so groups are numbered from 1. The room
    // test above has to come first.
    const int g = ++DGRP73.NGROUP;
    DGRP73.DGNAME[static_cast<std::size_t>(g)] = name8(t.idgr);
    DGRP73.d[static_cast<std::size_t>(g)] = Desc{};
    t.ind = ind_of(g);
    t.ierr = 0;
    if (iprint() >= 3)
        pr("(A,A8,A,I6,/,A,I6,A,I3,A,I3,A,3I8)", "     Pointer table to be created. IDGR: ", name8(t.idgr), " IND:", t.ind,
           "     NTAB:", t.ntab, " NREF:", t.nref, " IREC:", t.irec, " ITAB:", t.req[0], t.req[1], t.req[2]);
    return true;
}

/// A group that has a table: a temporary one is completed first, the old
/// descriptor is kept, and only an enlargement goes on (no dimension
/// shrinks).
bool existing_group(TableDecl& t) {
    const Desc& d0 = desc(t.ind);
    // The existing table's own type code decides prec here, not the ntab of the new request.
    t.prec = t.irec == 4 ? 1 : prec_of(d0.NRTAB);
    // A negative NWALL marks a table still in a work array.
    if (d0.NWALL < 0) {
        int st = 0;
        PTCL73(t.idgr, st);
        if (st < 0) {
            t.ierr = st;
            return false;
        }
    }
    // The copy is taken after PTCL73, so it describes the table on the file and no longer the work
    // array.
    t.old = desc(t.ind);
    t.had_old = true;
    // 7310 is positive and remains the status when an enlargement succeeds, so callers must treat
    // only negative codes as failure.
    t.ierr = 7310;
    if (iprint() >= 1) pr("(A,A8)", " Pointer table already exists. IDGR: ", name8(t.idgr));
    const std::array<int, 3> used{t.old.NWTAB, t.old.NWTAB2, t.old.NWTAB3};
    const std::array<int, 3> alloc{t.old.NWALL, t.old.NWALL2, t.old.NWALL3};
    const int nd = std::clamp(t.nref, 1, 3);
    // A reduction is judged against the used sizes, equality against the allocated ones. With 40
    // used of 100 allocated, a request for 30 is refused, 100 returns as already there, and 60
    // goes on but is raised to 100 below. A size of 0 never counts as a reduction.
    bool reduce = false, same = true;
    for (int k = 0; k < nd; ++k) {
        if (t.req[static_cast<std::size_t>(k)] > 0 && t.req[static_cast<std::size_t>(k)] < used[static_cast<std::size_t>(k)]) reduce = true;
        if (t.req[static_cast<std::size_t>(k)] != alloc[static_cast<std::size_t>(k)]) same = false;
    }
    if (reduce) {
        t.ierr = 7333;
        if (iprint() >= 0) {
            pr("(A,A8)", "     WARNING PTAB73, IDGR: ", name8(t.idgr));
            pr("(A)", "     Attempt to reduce pointer table size is ignored.");
        }
        return false;
    }
    if (same) {
        if (iprint() >= 1) pr("(A,/,A,A8)", "     Pointer table already has requested size.", " IDGR: ", name8(t.idgr));
        return false;
    }
    // An enlargement never shrinks a dimension that is not asked for.
    for (int k = 0; k < nd; ++k)
        t.req[static_cast<std::size_t>(k)] = std::max(t.req[static_cast<std::size_t>(k)], alloc[static_cast<std::size_t>(k)]);
    return true;
}

/// Sizes past the bound are refused before the descriptor changes, so an
/// existing table stays as it was.
bool within_bound(TableDecl& t) {
    const int n1 = t.req[0], n2 = t.req[1], n3 = t.req[2];
    // The product is formed in long long and compared before anything narrows it to int. The third
    // size counts only for three reference values.
    const long long prod = t.nref >= 2 ? size_product(n1, n2, t.nref == 3 ? n3 : 1) : n1;
    if (prod <= kMaxTableEntries) return true;
    if (!t.had_old) {
        // A new group stays in the table without a table of its own.
        Desc& d = desc(t.ind);
        // This packs the type code the way new_group unpacks it: prec 1, irec 5 and nref 2 give
        // 152.
        d.NRTAB = t.prec * 100 + t.irec * 10 + t.nref;
        d.IFTAB = t.unit;
        d.ISEQOR = DGRP73.ISEQOR;
    }
    err_flag(t.ierr, -7335);
    pr("(A,A8,A,I6,A,3I12)", "     Maximum reference value exceeded. IDGR: ", name8(t.idgr), " NTAB:", t.ntab, " ITAB:", n1, n2, n3);
    return false;
}

/// A table of the requested sizes on the file, its entries cleared.
bool table_on_file(TableDecl& t, Desc& d) {
    const int n1 = t.req[0], n2 = t.req[1], n3 = t.req[2];
    const int nref = t.nref;
    // The sizes must be in the descriptor before PHED73 is called, since it is not given them as
    // arguments. The table position IPTAB is read back only afterwards.
    d.NWALL = n1;
    if (nref >= 2) d.NWALL2 = n2;
    if (nref == 3) d.NWALL3 = n3;
    int st = 0;
    PHED73(t.idgr, t.ind, nref, st);
    if (st != 0) {
        // A positive status is passed on to the caller and the work continues; only a negative one
        // ends it.
        t.ierr = st;
        if (st < 0) return false;
    }
    int ip = d.IPTAB;
    // One word more than the number of entries is needed, because entry 1 lies at IPTAB + 1. A
    // table of 20 by 30 takes 601 words.
    const long long words = nref <= 1 ? n1 + 1LL : size_product(n1, n2, nref == 3 ? n3 : 1) + 1;
    dafiles::MDCI02(d.IFTAB, ip, static_cast<int>(words), 0);
    if (PCOM00.IERR < 0) {
        // These two codes are reported as a file that may not be written. The shared IERR is set
        // back to 0, so that later tests of it do not see this refusal again.
        if (PCOM00.IERR == -219 || PCOM00.IERR == -319) {
            PCOM00.IERR = 0;
            pr("(A)", "     Writing is not allowed on this file.");
            err_flag(t.ierr, -7319);
            return false;
        }
        pr("(A)", "     Error writing to pointer table.");
        err_flag(t.ierr, -7314);
        return false;
    }
    if (nref == 2 && t.prec == 1 && t.irec == 0) {
        int ipt = 0, cs = 0;
        CHNK73(t.idgr, n1, nref, d.IFTAB, ipt, 0, cs);
        if (cs < 0) {
            t.ierr = cs;
            return false;
        }
    }
    return true;
}

/// A table without sizes: kept temporarily in a work array.
bool table_in_core(TableDecl& t, Desc& d) {
    // The value -1 is the mark by which existing_group and PTCL73 recognise a temporary table.
    d.NWALL = -1;
    d.NWALL2 = d.NWALL3 = 0;
    const int arr = take_array(t.idgr, t.ierr);
    if (arr == 0) return false;
    d.IATAB = arr;
    d.IPTAB = dafiles::IACD03(arr, 0);
    // For one reference value PTCL73 later copies the word at IPTAB along with the entries, so
    // that word is set up here, before any entry exists.
    if (t.nref <= 1) {
        int ip = d.IPTAB;
        dafiles::CDAC01(arr, ip, 1, 0);
    }
    if (PCOM00.IERR < 0) {
        pr("(A)", "     Error writing to pointer table.");
        err_flag(t.ierr, -7314);
        return false;
    }
    return true;
}

/// The entries of the old table carried over into the new one D, its used
/// sizes and reading position kept, and the old table's room released.
bool carry_over(TableDecl& t, Desc& d) {
    const Desc& old = t.old;
    const int nref = t.nref;
    bool ok = true;
    if (nref <= 1) {
        // With one reference value the entries are contiguous, so a single copy does, including
        // the word ahead of entry 1.
        ok = copy_words(old.IATAB, old.IFTAB, old.IPTAB, d.IATAB, d.IFTAB, d.IPTAB, old.NWTAB + 1);
    } else if (nref == 2) {
        // Rows are copied one at a time because their spacing changes with NWALL2. Going from 4 to
        // 6 columns, row 2 starts at IPTAB + 5 in the old table and at IPTAB + 7 in the new one.
        for (int i = 1; ok && i <= old.NWTAB; ++i)
            ok = copy_words(old.IATAB, old.IFTAB, old.IPTAB + 1 + (i - 1) * old.NWALL2, d.IATAB, d.IFTAB,
                            d.IPTAB + (i - 1) * d.NWALL2 + 1, old.NWTAB2);
    } else {
        // Here the contiguous run is the third index. With NWALL2 = 4 and NWALL3 = 5, the run for
        // i = 2, j = 3 starts at IPTAB + (4 + 2) * 5 + 1 = IPTAB + 31.
        for (int i = 1; ok && i <= old.NWTAB; ++i)
            for (int j = 1; ok && j <= old.NWTAB2; ++j)
                ok = copy_words(old.IATAB, old.IFTAB, old.IPTAB + ((i - 1) * old.NWALL2 + (j - 1)) * old.NWALL3 + 1,
                                d.IATAB, d.IFTAB, d.IPTAB + ((i - 1) * d.NWALL2 + (j - 1)) * d.NWALL3 + 1, old.NWTAB3);
    }
    if (!ok) {
        pr("(A)", "     Error writing to pointer table.");
        err_flag(t.ierr, -7314);
        return false;
    }
    // PTAB73 cleared the descriptor, so the first call of PHED73 in table_on_file ran without
    // these used sizes. That is why it is called again below.
    d.NWTAB = old.NWTAB;
    d.NWTAB2 = old.NWTAB2;
    d.NWTAB3 = old.NWTAB3;
    d.IDSEQ = old.IDSEQ;
    d.IDSEQ2 = old.IDSEQ2;
    d.IDSEQ3 = old.IDSEQ3;
    d.ISEQOR = old.ISEQOR;
    int hs = 0;
    PHED73(t.idgr, t.ind, nref, hs);  // the used sizes into the new header
    if (old.NWALL > 0 && old.IPHED > 0) {
        // The room runs from the header to the last entry. With IPHED 1000, IPTAB 1010 and 20 by
        // 30 entries it is 1010 + 600 - 1000 + 1 = 611 words. It may be released only after the
        // copy has succeeded.
        const long long n = old.IPTAB + size_product(old.NWALL, nref >= 2 ? old.NWALL2 : 1, nref == 3 ? old.NWALL3 : 1) -
                            old.IPHED + 1;
        if (old.IATAB > 0) dafiles::RECD03(old.IATAB, old.IPHED, static_cast<int>(n));
        else dafiles::REMI03(old.IFTAB, old.IPHED, static_cast<int>(n));
        if (PCOM00.IERR < 0) {
            pr("(A)", "     Error releasing pointer table.");
            err_flag(t.ierr, -7322);
            return false;
        }
    }
    return true;
}

}  // namespace

void PTAB73(std::string_view idgr, std::span<const int> itab, int ntab, int& ierr) {
    ResultFile* out = cur_out();
    if (out == nullptr) return;
    // A sequential output file gets its definition through seq_definition, and ierr is left as the
    // caller set it.
    if (out->is("FORMATTED") || out->is("UNFORMATTED")) {
        seq_definition(*out, idgr, itab, ntab);
        return;
    }
    if (!out->is("PERKAM")) return;
    if (ntab < 0 || ntab > 999) {
        // A type code has three decimal digits; anything else comes from a damaged file.
        ierr = -7312;
        error_heading(frame::Banner::named, "PTAB73", "(A,I6,A,A8,I12)", ", FLAG=", ierr, " Failure to create pointer table. IDGR: ", name8(idgr), ntab);
        return;
    }
    TableDecl t{idgr, ntab, ierr, out->unit, 0, 0, 0, 1, false, Desc{}, {size_at(itab, 0), size_at(itab, 1), size_at(itab, 2)}};
    // The status returned here is still needed: new_group tests it for 7309.
    DGOU73(idgr, t.ind, t.nref, t.irec, ierr);
    if (!(t.ind == 0 ? new_group(t) : existing_group(t))) return;
    if (!within_bound(t)) return;
    Desc& d = desc(t.ind);
    // The directory position and IDSEL outlive the reset of the descriptor. Without IPDIR,
    // directory_entry would have no word to update.
    const int keep_dir = d.IPDIR, keep_sel = d.IDSEL;
    d = Desc{};
    d.IPDIR = keep_dir;
    d.IDSEL = keep_sel;
    d.NRTAB = t.prec * 100 + t.irec * 10 + t.nref;
    d.IFTAB = out->unit;
    d.ISEQOR = DGRP73.ISEQOR;
    const int nref = t.nref, n1 = t.req[0], n2 = t.req[1], n3 = t.req[2];
    // A last digit above 3, as in type code 107, gets this far and is refused here. The zero in
    // IFTAB leaves the group without a file.
    if (nref < 0 || nref > 3) {
        ierr = -7312;
        error_heading(frame::Banner::named, "PTAB73", "(A,I6,A,A8,I6,3I8)", ", FLAG=", ierr, " Failure to create pointer table. IDGR: ", name8(idgr), ntab, n1, n2, n3);
        d.IFTAB = 0;
        return;
    }
    // A table goes straight to the file only when every size its reference values need is at least
    // 1. Two reference values with sizes 20 and 0 start in a work array instead.
    const bool sized = nref <= 1 ? n1 >= 1 : (n1 >= 1 && n2 >= 1 && (nref == 2 || n3 >= 1));
    if (!(sized ? table_on_file(t, d) : table_in_core(t, d))) return;
    if (iprint() >= 2)
        pr("(A,A8,A,I6,A,I3,A,3I8)", "     Pointer table created. IDGR: ", name8(idgr), " IND:", t.ind, "     NREF:", nref, "ITAB:",
           d.NWALL, d.NWALL2, d.NWALL3);
    // A group whose earlier declaration was refused for its size has neither header nor work
    // array, so there is nothing to carry over.
    if (t.had_old && t.old.NWALL >= 0 && (t.old.IPHED > 0 || t.old.IATAB > 0) && !carry_over(t, d)) return;
    // The directory is changed last, once the entries are in the new table; a failed carry-over
    // returns before this.
    directory_entry(idgr, d);
}

void PTCL73(std::string_view idgr, int& ierr) {
    const int nspi = std::max(1, dafiles::NSPI);
    const int mo = md_out();
    if (mo == 0) return;
    int ind = 0, nref = 0, irec = 0, st = 0;
    DGOU73(idgr, ind, nref, irec, st);
    if (ind == 0) return;
    Desc& d = desc(ind);
    // A table already on the file needs no work. This and the earlier returns leave ierr unset, so
    // callers must give it a value first.
    if (d.NWALL >= 0) return;
    // Position and array number are saved because IPTAB is about to be replaced by the position on
    // the file.
    const int oldptab = d.IPTAB, arr = d.IATAB;
    auto from_err = [&](int code, std::string_view text) {
        ierr = code;
        error_heading(frame::Banner::from_open, "PTCL73", "(A,I6)", ", ERROR FLAG=", ierr);
        pr("(A)", text);
    };
    ierr = 0;
    if (nref <= 1) {
        const int n1 = std::max(0, d.NWTAB);
        d.NWALL = n1;
        d.IPHED = d.IPTAB = 0;
        d.IFTAB = mo;
        PHED73(idgr, ind, nref, st);
        if (st < 0) {
            ierr = st;
            return;
        }
        if (!copy_words(arr, 0, oldptab, 0, d.IFTAB, d.IPTAB, n1 + 1))
            return from_err(-7314, "     Error writing to pointer table.");
    } else {
        // For two or three reference values the work array is only a list of record positions. The
        // place of each one in the table is worked out below from the reference values in the
        // record itself.
        const int n1 = std::max(1, d.NWTAB), n2 = std::max(1, d.NWTAB2), n3 = nref == 3 ? std::max(1, d.NWTAB3) : 1;
        const long long prod = size_product(n1, n2, n3);
        if (prod > kMaxTableEntries) {
            from_err(-7313, "     Error in allocation of pointer table.");
            pr("(4I10)", ind, d.IATAB, d.IPTAB, d.NWTAB);
            return;
        }
        d.NWALL = n1;
        d.NWALL2 = n2;
        d.NWALL3 = nref == 3 ? n3 : 0;
        // Clearing IPTAB first makes the later test for a position above 0 show whether PHED73
        // really provided one.
        d.IPHED = d.IPTAB = 0;
        d.IFTAB = mo;
        PHED73(idgr, ind, nref, st);
        int ip = d.IPTAB;
        // The entries must start as 0, since 0 is what marks a free place in the loop below.
        if (st >= 0 && d.IPTAB > 0) dafiles::MDCI02(d.IFTAB, ip, static_cast<int>(prod + 1), 0);
        if (st < 0 || d.IPTAB <= 0 || PCOM00.IERR < 0) {
            from_err(-7313, "     Error in allocation of pointer table.");
            pr("(4I10)", ind, d.IATAB, d.IPTAB, d.NWTAB);
            return;
        }
        Desc onfile = d;
        onfile.IATAB = 0;
        const int nlist = d.IDSEQ;
        std::array<std::int32_t, 300> list{};
        // The list holds IDSEQ positions from oldptab + 1 on. With 650 of them the pieces start at
        // 1, 301 and 601, the last being 50 long.
        for (int k0 = 1; k0 <= nlist; k0 += 300) {
            const int m = std::min(300, nlist - k0 + 1);
            int lp = oldptab + k0;
            dafiles::NCDR01(arr, lp, m, std::span<std::int32_t>(list.data(), static_cast<std::size_t>(m)));
            if (PCOM00.IERR < 0) return from_err(-7324, "     Error reading from pointer table.");
            for (int k = 0; k < m; ++k) {
                const int p = list[static_cast<std::size_t>(k)];
                if (p == 0) continue;
                std::array<float, 7> w{};
                // Word 0 is the record's own count, so the reference values start at w[1]. For
                // irec 5 the second one is in w[5], hence six words are read.
                read_words_as_reals(d.IFTAB, p, std::max(nref, irec) + 1, w);
                const int i1 = nint(w[1]);
                const int i2 = irec == 5 ? nint(w[5]) : nint(w[2]);
                const int i3 = nref == 3 ? nint(w[3]) : 1;
                if (i1 < 1 || i1 > n1 || i2 < 1 || i2 > n2 || i3 < 1 || i3 > n3) {
                    ierr = 7307;  // a record that does not fit the table is left out
                    continue;
                }
                const int pos = static_cast<int>(entry_pos(onfile, nref, i1, i2, i3));
                const int e = read_int(d.IFTAB, pos);
                if (PCOM00.IERR < 0) return from_err(-7324, "     Error reading from pointer table.");
                if (e == 0) {
                    write_int(d.IFTAB, pos, p);
                    d.IPSEQ = pos;
                } else if (irec == 5 && nref == 2) {
                    // Kind 5 with two reference values allows several records in one place. Each
                    // record has a link nspi words before it; the chain is followed to a link of 0
                    // or less and the new record is hung on there.
                    int l = e;
                    // The limit stops the search if the links form a circle.
                    for (int guard = 0; guard < 10000000; ++guard) {
                        const int nx = read_word(d.IFTAB, l - nspi);
                        if (PCOM00.IERR < 0) {
                            from_err(-7399, "     Error in chaining of records. IDGR:");
                            pr("(2I12,7I8)", l - nspi, e, irec, nref, i1, i2, ind, n1, n2);
                            return;
                        }
                        if (nx <= 0) break;
                        l = nx;
                    }
                    int a = l - nspi;
                    std::vector<std::int32_t> lw(static_cast<std::size_t>(nspi), 0);
                    lw[0] = p;
                    dafiles::MAWS02(d.IFTAB, a, nspi, lw);
                    // The new record becomes the end of the chain, so its own link is cleared.
                    lw[0] = 0;
                    a = p - nspi;
                    dafiles::MAWS02(d.IFTAB, a, nspi, lw);
                    d.IPSEQ = l - nspi;
                } else {
                    // For the other kinds the first record keeps the place. A later one with the
                    // same reference values is left out and reported with 7307.
                    ierr = 7307;
                    if (iprint() >= 1)
                        pr("(A,A8,4I8,/,5I10)", "     Record is already established. IDGR:", name8(idgr), nref, i1, i2, i3, ind,
                           arr, d.IFTAB, pos, e);
                }
                if (PCOM00.IERR < 0) return from_err(-7314, "     Error writing to pointer table.");
            }
        }
    }
    // Until now IDSEQ counted the list; as 0 it makes reading begin at the first entry.
    d.IDSEQ = 0;
    if (arr > 0 && !give_back_array(arr)) {
        ierr = -7311;
        error_heading(frame::Banner::named, "PTCL73", "(A,I6,A)", ", FLAG=", ierr, " Scratch array not available.");
        return;
    }
    // This must come before directory_entry, which would otherwise write 0 instead of the header
    // position.
    d.IATAB = 0;
    directory_entry(idgr, d);
    if (iprint() >= 2) pr("(A,A8,I8)", "     Pointer table completed. IDGR: ", name8(idgr), d.NWTAB);
}

}  // namespace ifile
