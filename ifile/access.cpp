// Records of a direct-access result file by data group name and reference
// values: counted (GNRC73), read (GRES73), restarted (REWD73) and text
// records decoded into lines (GTXT73).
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

/// Reads N entries of the table of D from position IP into OUT.
void read_entries(const Desc& d, int ip, int n, std::span<std::int32_t> out) {
    // A positive IATAB means the table is held in a work array; otherwise its entries come from
    // the file IFTAB.
    if (d.IATAB > 0) dafiles::NCDR01(d.IATAB, ip, n, out.first(static_cast<std::size_t>(n)));
    else dafiles::MARI02(d.IFTAB, ip, n, out.first(static_cast<std::size_t>(n)));
}

/// Counts the positive entries of a run of N along the last reference value.
int count_run(const Desc& d, long long ip, int n, bool chained, int prec, int itc, bool& bad) {
    std::array<std::int32_t, 300> buf{};
    int cnt = 0;
    // The run is read in pieces that fit the buffer: 700 entries take reads of 300, 300 and 100.
    for (int k0 = 0; k0 < n; k0 += 300) {
        const int m = std::min(300, n - k0);
        read_entries(d, static_cast<int>(ip + k0), m, buf);
        if (PCOM00.IERR < 0) {
            // The count so far is returned along with bad, which also ends the caller's loops.
            bad = true;
            return cnt;
        }
        for (int k = 0; k < m; ++k) {
            int p = buf[static_cast<std::size_t>(k)];
            // An entry of zero or less marks a reference that has no record.
            if (p <= 0) continue;
            ++cnt;
            if (!chained) continue;
            // A table entry leads only to the first record of a chain, so the links are followed
            // to count the others. The guard ends the walk if the links form a ring.
            for (int guard = 0; guard < 1000000; ++guard) {
                int link = 0;
                // The link to the next record lies in front of the record it belongs to: itc words
                // before it when prec is below 2, one position before it otherwise.
                if (prec < 2) link = read_word(d.IFTAB, p - itc);
                else {
                    std::array<float, 1> r{};
                    int q = p - 1;
                    dafiles::MARD02(d.IFTAB, q, 1, r);
                    link = nint(r[0]);
                }
                if (PCOM00.IERR < 0) {
                    bad = true;
                    return cnt;
                }
                if (link <= 0) break;
                ++cnt;
                p = link;
            }
        }
    }
    return cnt;
}

void not_perkam(std::string_view who, int& ierr) {
    ierr = -7308;
    pr("(A,A)", "     Impossible file type for operation. ", kind_in());
    error_line(who, ierr);
}

}  // namespace

// Counts from the pointer table without reading the records themselves, apart from the links of
// chained ones. The table's size in each reference goes into iref, and nref tells how many
// references the group has.
void GNRC73(std::string_view idgr, int& nrec, std::span<int> iref, int& nref, int& ierr) {
    ierr = 0;
    if (md_in() == 0) {
        nrec = 0;
        ierr = -7308;
        error_heading(frame::Banner::named, "GNRC73", "(A,I6,A)", ", FLAG=", ierr, " Impossible file type for operation.");
        return;
    }
    int ind = 0, irec = 0;
    DGIN73(idgr, ind, nref, irec, ierr);
    // Without a table there are no sizes to give, so the places of the group's nref references are
    // set to zero, as far as iref reaches.
    if (ierr == 7309) {
        if (iprint() > 0) pr("(A,A8)", " No records of type ", name8(idgr));
        for (int k = 0; k < nref && k < static_cast<int>(iref.size()); ++k) iref[static_cast<std::size_t>(k)] = 0;
        nrec = 0;
        return;
    }
    if (ierr == 7331) {
        if (iprint() > 0) pr("(A,A8)", " Unknown data group type ", name8(idgr));
        nrec = 0;
        if (!iref.empty()) iref[0] = 0;
        return;
    }
    nrec = 0;
    if (ind <= 0) return;
    const Desc& d = desc(ind);
    // Sizes for which the caller's span has no place are dropped, so a short iref is allowed.
    auto set_ref = [&](int k, int v) {
        if (k < static_cast<int>(iref.size())) iref[static_cast<std::size_t>(k)] = v;
    };
    bool bad = false;
    const int prec = prec_of(d.NRTAB);
    const int itc = std::max(1, dafiles::MDIP02(d.IFTAB));
    // A group without reference values has nothing to look up: NWTAB is itself the number of
    // records.
    if (nref == 0) {
        nrec = d.NWTAB;
        set_ref(0, d.NWTAB);
    } else if (nref == 1) {
        set_ref(0, d.NWTAB);
        // Entry i lies at IPTAB + i, so the run begins one past IPTAB.
        if (d.NWTAB > 0) nrec = count_run(d, d.IPTAB + 1LL, d.NWTAB, false, prec, itc, bad);
    } else if (nref == 2) {
        set_ref(0, d.NWTAB);
        set_ref(1, d.NWTAB2);
        // Each value of the first reference gives one run along the second: NWTAB 2 and NWTAB2 3
        // make two runs of three entries. For irec 5 every entry may head a chain, and the chain's
        // records count too.
        if (d.NWTAB > 0 && d.NWTAB2 > 0 && d.NWALL > 0 && d.NWALL2 > 0)
            for (int i = 1; !bad && i <= d.NWTAB; ++i)
                nrec += count_run(d, entry_pos(d, 2, i, 1, 1), d.NWTAB2, irec == 5, prec, itc, bad);
    } else if (nref == 3) {
        set_ref(0, d.NWTAB);
        set_ref(1, d.NWTAB2);
        set_ref(2, d.NWTAB3);
        if (d.NWTAB > 0 && d.NWTAB2 > 0 && d.NWTAB3 > 0 && d.NWALL > 0 && d.NWALL2 > 0 && d.NWALL3 > 0)
            for (int i = 1; !bad && i <= d.NWTAB; ++i)
                for (int j = 1; !bad && j <= d.NWTAB2; ++j)
                    nrec += count_run(d, entry_pos(d, 3, i, j, 1), d.NWTAB3, false, prec, itc, bad);
    }
    // nrec keeps what was counted before the failure, so it means nothing unless the flag is
    // checked first.
    if (bad) {
        ierr = -7324;
        error_heading(frame::Banner::named, "GNRC73", "(A,I6,A)", ", FLAG=", ierr, "     Error reading pointer table.");
        return;
    }
    if (iprint() >= 4) {
        pr("(A,A8,A,I8,A,3I8)", "     GNRC73, IDGR: ", name8(idgr), " NREC:", nrec, " IREF:",
           std::span<const int>(iref.data(), std::min<std::size_t>(iref.size(), static_cast<std::size_t>(std::max(nref, 1)))));
    }
}

// Finds the record's address in the pointer table, reads its length word, then the record, and
// compares the reference values stored in it with those asked for. Flags 7305, 7306 and 7309 mean
// that nothing was read; 7304, 7351 and 7352 come with a record in rval; negative flags are
// errors.
void GRES73(std::string_view idgr, int& nw, std::span<const int> iref, int niref, std::span<float> rval, int nwmax,
            int& ierr) {
    ierr = 0;
    nw = 0;
    if (md_in() == 0) return not_perkam("GRES73", ierr);
    // A reference the caller did not give counts as 0, which the range test below refuses wherever
    // the group uses it.
    auto ref = [&](int k) { return k < static_cast<int>(iref.size()) ? iref[static_cast<std::size_t>(k)] : 0; };
    if (iprint() >= 4) pr("(A,A8,3I8)", "     GRES73, IDGR: ", name8(idgr), ref(0), ref(1), ref(2));
    int ind = 0, nref = 0, irec = 0;
    DGIN73(idgr, ind, nref, irec, ierr);
    if (ind == 0) {
        ierr = 7309;
        if (iprint() > 0) pr("(A,A8)", "     Pointer table does not exist, IDGR:", name8(idgr));
        return;
    }
    // The group was found, so the status of the lookup is dropped.
    ierr = 0;
    // A wrong number of references is only reported; the group's own nref decides from here on.
    if (niref != nref && nref > 0)
        pr("(A,A,A8,A,I4,A,I4)", "     Wrong number of Reference values.", " IDGR:", name8(idgr), " NIREF:", niref, " NREF:", nref);
    Desc& d = desc(ind);
    const int i1 = ref(0), i2 = ref(1), i3 = ref(2);
    bool inside = true;
    // Groups of up to one reference are bounded by the entries in use, those of two or three by
    // the allocated sizes. With nref 0 the first value is the record's running number.
    if (nref <= 1) inside = d.NWTAB != 0 && i1 >= 1 && i1 <= d.NWTAB;
    else if (nref == 2) inside = d.NWALL >= 1 && i1 >= 1 && i1 <= d.NWALL && i2 >= 1 && i2 <= d.NWALL2;
    else inside = d.NWALL >= 1 && i1 >= 1 && i1 <= d.NWALL && i2 >= 1 && i2 <= d.NWALL2 && i3 >= 1 && i3 <= d.NWALL3;
    if (!inside) {
        ierr = 7305;
        if (iprint() > 0)
            pr("(A,A,A8,A,I4,A,3I8)", "     Reference outside pointer table.", " IDGR:", name8(idgr), " NREF:", nref, " IREF:", i1, i2, i3);
        return;
    }
    // The references become the group's current position before the entry is looked at, so asking
    // for a missing record moves it as well.
    d.IDSEQ = i1;
    if (nref >= 2) d.IDSEQ2 = i2;
    if (nref >= 3) d.IDSEQ3 = i3;
    const int ip = static_cast<int>(entry_pos(d, nref, i1, i2, i3));
    const int p = read_entry(d, ip);
    if (PCOM00.IERR < 0) {
        ierr = -7324;
        pr("(A)", "     Error reading from pointer table.");
        return error_line("GRES73", ierr);
    }
    // The reference lies inside the table, but no record was stored under it.
    if (p < 1) {
        ierr = 7306;
        if (iprint() > 0)
            pr("(A,A,A8,A,I4,A,3I8)", "     Record does not exist.", " IDGR:", name8(idgr), " NREF:", nref, " IREF:", i1, i2, i3);
        return;
    }
    const int prec = prec_of(d.NRTAB);
    // Chained records: IPSEQ keeps the address of the next one. The flag is 7351 if there is one
    // and 7352 if this is the last.
    if (irec == 5) {
        const int itc = std::max(1, dafiles::MDIP02(d.IFTAB));
        if (prec < 2) d.IPSEQ = read_word(d.IFTAB, p - itc);
        else {
            std::array<float, 1> r{};
            int q = p - 1;
            dafiles::MARD02(d.IFTAB, q, 1, r);
            d.IPSEQ = nint(r[0]);
        }
        ierr = d.IPSEQ > 0 ? 7351 : 7352;
    }
    nwmax = std::min<int>(nwmax, static_cast<int>(rval.size()));
    std::array<float, 1> first{};
    // q is set anew before each MARD02 call, so p stays the start of the record for the second
    // read and the messages.
    int q = p;
    if (prec < 2) read_words_as_reals(d.IFTAB, p, 1, first);
    else dafiles::MARD02(d.IFTAB, q, 1, first);
    int l = nint(first[0]);
    // The first word is the record's length, itself included. A record of 1500 words read with
    // nwmax 1024 gives nw = 1024 and flag 7304, which replaces a 7351 or 7352 set above.
    if (l > nwmax) {
        ierr = 7304;
        l = nwmax;
    }
    nw = std::max(l, 0);
    // The address comes from the file, so the end is worked out in 64 bits and refused near the
    // top of the int range before anything is read there.
    if (static_cast<long long>(p) + nw > INT_MAX - 64) {
        ierr = -7325;
        pr("(A)", "     Error reading from results file.");
        return error_line("GRES73", ierr);
    }
    if (l > 0) {
        if (prec < 2) read_words_as_reals(d.IFTAB, p, l, rval);
        else {
            q = p;
            dafiles::MARD02(d.IFTAB, q, l, rval.first(static_cast<std::size_t>(l)));
        }
    }
    if (PCOM00.IERR < 0) {
        ierr = -7325;
        pr("(A)", "     Error reading from results file.");
        return error_line("GRES73", ierr);
    }
    // The record repeats its own reference values. If they differ from those asked for, the
    // pointer leads to something else and the content must not be used.
    bool ok = l >= 1;
    // A word past the end reads as INT_MIN, which equals no reference inside a table, so a record
    // too short to hold its references fails the test.
    auto word = [&](int k) { return k <= l ? nint(rval[static_cast<std::size_t>(k - 1)]) : INT_MIN; };
    if (ok) {
        // The first reference is word 2, but word 3 for irec 3; the second is word 3, but word 6
        // for irec 5. With nref 0 only the length is tested.
        if (nref == 1) ok = word(irec == 3 ? 3 : 2) == i1;
        else if (nref == 2) ok = word(2) == i1 && word(irec == 5 ? 6 : 3) == i2;
        else if (nref == 3) ok = word(2) == i1 && word(3) == i2 && word(4) == i3;
    }
    if (!ok) {
        ierr = -7356;
        pr("(A,A,A8)", "     Record is empty or destroyed.", " IDGR:", name8(idgr));
        pr("(A,I12,A,I8)", "     POINTER:", p, " NWG:", l);
        pr("(A,I4,A,3I8)", "     NREF:", nref, " IREF:", i1, i2, i3);
        if (l > 0)
            pr("(A,1P,5E12.4)", "     RECORD:", std::span<const float>(rval.data(), static_cast<std::size_t>(std::min(l, 6))));
        return error_line("GRES73", ierr);
    }
    // The record passes through RCSW00 as integer words and comes back into rval. The reference
    // test above has by then used the words as they were read.
    if (dafiles::SWFL00(0, d.IFTAB) > 0) {
        std::vector<std::int32_t> w(static_cast<std::size_t>(l));
        for (int k = 0; k < l; ++k) w[static_cast<std::size_t>(k)] = f2w(rval[static_cast<std::size_t>(k)]);
        dafiles::RCSW00(idgr, d.IFTAB, w, l);
        for (int k = 0; k < l; ++k) rval[static_cast<std::size_t>(k)] = w2f(w[static_cast<std::size_t>(k)]);
    }
    if (iprint() >= 3)
        pr("(19X,A8,1P,4E16.8)", name8(idgr), std::span<const float>(rval.data(), static_cast<std::size_t>(std::min(l, 4))));
}

// Puts the group back before its first record, so that sequential reading starts over. A non-zero
// iseq also sets the stepping order, both for this group and as the default.
void REWD73(std::string_view idgr, int iseq, int& ierr) {
    ierr = 0;
    if (md_in() == 0) return;
    // The default order changes even when the group turns out not to exist.
    if (iseq != 0) DGRP73.ISEQOR = iseq;
    int ind = 0, nref = 0, irec = 0, st = 0;
    DGIN73(idgr, ind, nref, irec, st);
    if (ind == 0) {
        ierr = 7309;
        if (iprint() > 0) pr("(A,A8)", "     Pointer table does not exist, IDGR:", name8(idgr));
        return;
    }
    Desc& d = desc(ind);
    if (iseq != 0) d.ISEQOR = iseq;
    // An empty group returns at once and its position is left as it was.
    if (d.NWTAB == 0) {
        ierr = 7303;
        if (iprint() > 0) pr("(A,A8)", "     End of data group type.", name8(idgr));
        return;
    }
    d.IDSEQ = 0;
    // Clearing IPSEQ drops a chain link still waiting from an earlier read.
    d.IPSEQ = 0;
    if (nref >= 2) d.IDSEQ2 = 0;
    if (nref >= 3) d.IDSEQ3 = 0;
}

// Reads the record through GRES73, then unpacks an optional title and the lines one behind the
// other. Only groups with irec 4 and up to one reference value give lines; nlin tells how many
// were filled, also when it stops early.
void GTXT73(std::string_view idgr, std::span<const int> iref, int niref, std::string& tname, int& ntitl, int maxl,
            std::span<std::string> lines, int& nlin, int& ierr) {
    ntitl = 0;
    nlin = 0;
    ierr = 0;
    if (md_in() == 0) return not_perkam("GTXT73", ierr);
    if (iprint() >= 4) pr("(A,A8,3I8)", "     GTXT73, IDGR: ", name8(idgr), iref);
    std::vector<float> buf(1024);
    int nwr = 0;
    GRES73(idgr, nwr, iref, niref, buf, 1024, ierr);
    if (ierr < 0) return error_line("GTXT73", ierr);
    if (ierr > 0) {
        // These flags mean there is no record. Others, such as 7304 for a record longer than the
        // buffer, let the decoding go on and are returned at the end through keep.
        if (ierr == 7305 || ierr == 7306 || ierr == 7309) return;
    }
    const int keep = ierr;
    int ind = 0, nref = 0, irec = 0, st = 0;
    DGIN73(idgr, ind, nref, irec, st);
    if (ind == 0) {
        ierr = 7309;
        return;
    }
    if (irec != 4) {
        ierr = -7301;
        pr("(A)", "     Impossible data group type.");
        return error_line("GTXT73", ierr);
    }
    maxl = std::min<int>(maxl, static_cast<int>(lines.size()));
    // The width comes from the first string's present size, so the caller must hand in lines
    // already sized.
    const int linelen = lines.empty() ? 0 : static_cast<int>(lines[0].size());
    std::vector<std::int32_t> w(static_cast<std::size_t>(nwr));
    for (int k = 0; k < nwr; ++k) w[static_cast<std::size_t>(k)] = f2w(buf[static_cast<std::size_t>(k)]);
    auto word = [&](int k) { return k <= nwr ? nint(buf[static_cast<std::size_t>(k - 1)]) : 0; };
    int pos = 0;
    auto decode = [&](std::string& target, int nc, int lineno) -> bool {
        // pos is a 1-based word position. When the record ends before the announced lines do,
        // decoding stops without an error and nlin holds the lines obtained.
        if (pos > nwr) return false;
        std::string t(static_cast<std::size_t>(std::max(nc, 0)), ' ');
        int n = 0, m = 0;
        const auto item = std::span<std::int32_t>(w).subspan(static_cast<std::size_t>(pos - 1));
        dafiles::TXPK01(t, n, item, m, 2);
        if (n == 0 || m < 1) {
            ierr = -7335;
            pr("(A,A8)", "     Error decoding Text record, IDGR:", name8(idgr));
            pr("(A,I12,A,I12,A,A)", "     IPB", pos, " NWR", nwr, " TNAME", tname);
            pr("(A,I12,A,A)", "     ILINE", lineno, " ", target);
            error_line("GTXT73", ierr);
            return false;
        }
        // Blanking the full length first keeps the string's size and leaves nothing of an older,
        // longer text.
        target.assign(target.size(), ' ');
        plat::assign(target, t);
        // m is the number of words the item took, so the next item starts right behind it.
        pos += m;
        if (iprint() >= 3) pr("(A)", std::string_view(target).substr(0, std::min<std::size_t>(72, target.size())));
        return true;
    };
    if (nref == 0) {
        // Without references, word 4 is the number of lines, word 5 their length, and the text
        // begins at word 6.
        int n = word(4), nc = word(5);
        if (nc > linelen || n > maxl) {
            if (iprint() >= 3) pr("(A)", "     Data group longer than buffer.");
            nc = std::min(nc, linelen);
            n = std::min(n, maxl);
        }
        n = std::max(n, 0);
        pos = 6;
        for (int k = 0; k < n; ++k) {
            if (!decode(lines[static_cast<std::size_t>(k)], nc, k + 1)) return;
            nlin = k + 1;
        }
    } else if (nref == 1) {
        // Count and length share a word as 100 * count + length: 1272 in word 4 means 12 lines of
        // 72 characters, and 132 in word 3 means one title of 32.
        int t = word(3) / 100, tc = word(3) % 100, n = word(4) / 100, nc = word(4) % 100;
        if (tc > static_cast<int>(tname.size()) || t > 1 || nc > linelen || n > maxl) {
            if (iprint() >= 3) pr("(A)", "     Data group longer than buffer.");
            tc = std::min<int>(tc, static_cast<int>(tname.size()));
            t = std::min(t, 1);
            nc = std::min(nc, linelen);
            n = std::min(n, maxl);
        }
        t = std::max(t, 0);
        n = std::max(n, 0);
        // A record with a title only would otherwise leave old text in the caller's first line.
        if (maxl > 0 && n == 0) lines[0].assign(lines[0].size(), ' ');
        pos = 5;
        if (t == 1) {
            tname.assign(tname.size(), ' ');
            if (!decode(tname, tc, 0)) return;
            ntitl = 1;
        }
        for (int k = 0; k < n; ++k) {
            if (!decode(lines[static_cast<std::size_t>(k)], nc, k + 1)) return;
            nlin = k + 1;
        }
    }
    if (PCOM00.IERR < 0) {
        ierr = -7325;
        pr("(A)", "     Error reading from results file.");
        return error_line("GTXT73", ierr);
    }
    ierr = keep;
}

}  // namespace ifile
