// The rest of a record for the copy (GREM73_R): a record of a direct-access
// file from a given element on, found by its reference values, or the lines
// and records of a sequential record that the reader had to cut.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"

namespace ifile {

using namespace detail;
using dafiles::PCOM00;
namespace fio = plat::fio;

namespace {

// Finds the record through the pointer table entry for the reference values, then copies its words
// from element ipos on. Positive codes in ierr are conditions the caller can go on from; negative
// ones are printed and passed to error_line. Word 1 of a record is its length, which counts
// itself, so ipos = 1 delivers the length word too.
void rem_direct(std::string_view idgr, int ind, int nref_look, int& nwg, std::span<const int> iref, int nref, int ipos,
                std::span<float> rval, int nwmax, int& ierr) {
    (void)nref_look;
    // A reference the caller did not supply reads as 0, which the range tests below reject
    // wherever that reference is needed.
    auto ref = [&](int k) { return k < static_cast<int>(iref.size()) ? iref[static_cast<std::size_t>(k)] : 0; };
    if (iprint() >= 4) pr("(A,A8,3I8)", "     GREM73, IDGR: ", name8(idgr), ref(0), ref(1), ref(2));
    if (ind == 0) {
        ierr = 7309;
        if (iprint() >= 1) pr("(A,A8)", "     Pointer table does not exist, IDGR: ", name8(idgr));
        return;
    }
    Desc& d = desc(ind);
    const int i1 = ref(0), i2 = ref(1), i3 = ref(2);
    bool inside = true;
    // With one reference value the limit is NWTAB. With more, each value has its own dimension,
    // and these are known only once NWALL is positive; before that the request ends with 7321.
    if (nref <= 1) {
        inside = d.NWTAB != 0 && i1 >= 1 && i1 <= d.NWTAB;
    } else {
        if (d.NWALL < 1) {
            ierr = 7321;
            if (iprint() >= 1) pr("(A,A8)", "     Pointer table is temporary and not completed.", name8(idgr));
            return;
        }
        inside = i1 >= 1 && i1 <= d.NWALL && i2 >= 1 && i2 <= d.NWALL2 && (nref == 2 || (i3 >= 1 && i3 <= d.NWALL3));
    }
    if (!inside) {
        ierr = 7305;
        if (iprint() >= 1)
            pr("(A,/,A,A8,A,I8,A,3I8)", "     Reference outside pointer table.", " IDGR: ", name8(idgr), " NREF:", nref, " IREF:", i1, i2, i3);
        return;
    }
    // The sequence numbers are stored only after the range check, so a rejected reference leaves
    // the earlier position as it was.
    d.IDSEQ = i1;
    if (nref >= 2) d.IDSEQ2 = i2;
    if (nref >= 3) d.IDSEQ3 = i3;
    const int p = read_entry(d, static_cast<int>(entry_pos(d, std::min(nref, 3), i1, i2, i3)));
    // The error state is tested before p, so that a failed read gives -7324 and is not taken for a
    // missing record, 7306.
    if (PCOM00.IERR < 0) {
        ierr = -7324;
        pr("(A,A8)", "     Error reading from pointer table. IDGR: ", name8(idgr));
        return error_line("GREM73_R", ierr);
    }
    if (p < 1) {
        ierr = 7306;
        if (iprint() >= 1) pr("(A,A,A8,A,I8,A,3I8)", "     Record does not exist.", " IDGR: ", name8(idgr), " NREF:", nref, " IREF:", i1, i2, i3);
        return;
    }
    const int prec = prec_of(d.NRTAB);
    std::array<float, 1> first{};
    int q = p;
    if (prec < 2) read_words_as_reals(d.IFTAB, p, 1, first);
    else dafiles::MARD02(d.IFTAB, q, 1, first);
    const int l = nint(first[0]);
    if (l <= 0) {
        nwg = l;
        ierr = -7356;
        pr("(A,A,A8)", "     Record is empty or destroyed.", " IDGR:", name8(idgr));
        pr("(A,I12,A,I8)", "     POINTER:", p, " NWG:", l);
        pr("(A,I4,A,3I8)", "     NREF:", nref, " IREF:", i1, i2, i3);
        return error_line("GREM73_R", ierr);
    }
    // nwg returns the true length here, so the caller can see how far the record reaches.
    if (l < ipos) {
        nwg = l;
        ierr = 7332;
        if (iprint() >= 1) pr("(A,A8,2I8)", "     Pointer is outside record size. ", name8(idgr), i1, ipos);
        return;
    }
    // The sum is formed in 64 bits because p + l could overflow an int. An ipos below 1 would
    // start the read ahead of the record.
    if (static_cast<long long>(p) + l > INT_MAX || ipos < 1) {
        ierr = -7325;
        pr("(A,A8,2I8)", "     Error reading from results file. IDGR: ", name8(idgr), ipos, nwmax);
        return error_line("GREM73_R", ierr);
    }
    // For p = 101, l = 10 and ipos = 4 there are 7 values, read from word 104 to 110. With nwmax =
    // 5 only 104 to 108 are delivered, with 7304.
    int n = l - ipos + 1;
    if (n > nwmax) {
        ierr = 7304;
        n = nwmax;
    }
    nwg = n;
    if (prec < 2) read_words_as_reals(d.IFTAB, p + ipos - 1, n, rval);
    else {
        q = p + ipos - 1;
        dafiles::MARD02(d.IFTAB, q, n, rval.first(static_cast<std::size_t>(n)));
    }
    if (PCOM00.IERR < 0) {
        ierr = -7325;
        pr("(A,A8,2I8)", "     Error reading from results file. IDGR: ", name8(idgr), ipos, nwmax);
        return error_line("GREM73_R", ierr);
    }
    if (iprint() >= 4)
        pr("(19X,A8,1P,4E16.8)", name8(idgr), std::span<const float>(rval.data(), static_cast<std::size_t>(std::min(n, 4))));
}

}  // namespace

// A direct-access file goes to rem_direct. On a sequential file the reading continues where the
// last call stopped, and irec chooses between text lines, four-value groups without a count, and
// counted values. The state between calls is in pend: the values left in pend[1], the range of
// text lines in pend[3] and pend[4]. With 7304 there is more to fetch by another call.
void GREM73_R(std::string_view idgr, int& nwg, std::span<const int> iref, int nref, int ipos, std::span<float> rval,
              int& nwmax, int& ierr) {
    int ind = 0, gnref = 0, irec = 0;
    DGIN73(idgr, ind, gnref, irec, ierr);
    // The later tests look at nwmax alone, so it must not exceed the array. The caller's variable
    // is changed by this.
    nwmax = std::min<int>(nwmax, static_cast<int>(rval.size()));
    ResultFile* f = cur_in();
    if (f == nullptr || !(f->is("PERKAM") || f->is("FORMATTED") || f->is("UNFORMATTED"))) {
        ierr = -7308;
        pr("(A,A)", "     Impossible file type for operation. ", kind_in());
        return error_line("GREM73_R", ierr);
    }
    if (f->is("PERKAM")) return rem_direct(idgr, ind, gnref, nwg, iref, nref, ipos, rval, nwmax, ierr);
    const bool zvf = f->is("FORMATTED");
    const int unit = f->unit;
    // The look-up only tells the record's kind here: a name without a data
    // group is continued all the same.
    if (ierr == 7309 || ierr == 7331) ierr = 0;
    if (iprint() >= 4) pr("(A,A8)", "     GREM73, IDGR: ", name8(idgr));
    auto fail = [&](int ios) {
        ierr = zvf ? -7326 : -7327;
        pr("(A)", zvf ? "     Error reading formatted results file." : "     Error reading unformatted results file.");
        pr("(A,I8,A,I4,A,I8)", "     Status", ios, " Unit", unit, " Record length", f->recsize);
        error_line("GREM73_R", ierr);
    };
    // Status 0 is passed because no read has been tried yet.
    if (!width_ok(f->width)) return fail(0);
    if (irec == 4) {
        const int from = nint(f->pend[3]), to = nint(f->pend[4]);
        int p = 1;
        nwg = 0;
        for (int k = std::max(from, 1); k <= to; ++k) {
            // Room for 19 words is demanded before a line is read, so line k is still unread when
            // the loop stops and can be the start of the next call. If lines pack to 18 words and
            // nwmax is 40, two lines fit, p is 37, and nwmax returns 36.
            if (p + 19 - 1 > nwmax) {
                ierr = 7304;
                nwmax = p - 1;
                f->pend[3] = static_cast<float>(k);
                f->pend[4] = static_cast<float>(to);
                return;
            }
            std::string line(72, ' ');
            const int ios = zvf ? zvf_get_text(unit, line, false) : zvu_get_text(unit, line);
            if (ios != 0) return fail(ios);
            if (iprint() >= 1) pr("(A,A)", "     ", line);
            std::array<std::int32_t, 19> w{};
            int n = 0, m = 0;
            dafiles::TXPK01(line, n, w, m, 1);
            for (int j = 0; j < m; ++j) rval[static_cast<std::size_t>(p - 1 + j)] = w2f(w[static_cast<std::size_t>(j)]);
            p += m;
            nwg += m;
        }
        // With both at zero a further call finds no lines and returns nwg = 0.
        f->pend[3] = f->pend[4] = 0;
        return;
    }
    if (irec == 2 || irec == 3 || irec >= 5) {
        for (int p = 1;; p += 4) {
            // Only whole groups of four are read. With nwmax = 10 the groups at 1 and 5 fit, the
            // one at 9 does not, and nwmax returns 8.
            if (p + 3 > nwmax) {
                ierr = 7304;
                nwmax = p - 1;
                return;
            }
            if (iprint() >= 3) pr("(A,A8,3I8)", "     GREM73, IDGR: ", name8(idgr), p, p + 3, 4);
            std::string ln(8, ' ');
            std::array<float, 4> v{};
            const int ios = zvf ? zvf_get_header(unit, ln, v, f->width) : zvu_get_header(unit, ln, v);
            if (ios != 0) return fail(ios);  // an end of the file inside the record included
            // A blank name marks a continuation. A name that is not blank is the header of the
            // next record, already taken from the file, so it is kept in name and pend for the
            // next reader. If it comes first, nothing was left of this record: 7332.
            if (!plat::is_blank(ln)) {
                f->name = name8(ln);
                std::copy(v.begin(), v.end(), f->pend.begin() + 1);
                if (p == 1) ierr = 7332;
                return;
            }
            for (int j = 0; j < 4; ++j) rval[static_cast<std::size_t>(p - 1 + j)] = v[static_cast<std::size_t>(j)];
            // Counts from the start of the record, not of this call: with ipos = 5 the first group
            // gives nwg = 8.
            nwg = ipos - 1 + p + 3;
        }
    }
    // Counted records: the values still announced.
    int l = nint(f->pend[1]);
    if (l < 0) l = 0;
    if (zvf) {
        int n = l;
        if (l > nwmax) {
            if (nwmax < 4) {
                ierr = -7304;
                pr("(A)", "     Record is too long to fit in record array.");
                pr("(A,A8,A,I8,A,I8,A,I8)", "     IDGR: ", name8(idgr), " NWR: ", l, " NREC:", nwmax, " LENREC:", f->recsize);
                return error_line("GREM73_R", ierr);
            }
            // The cut falls on a multiple of four. For l = 25 and nwmax = 10, 8 values are read
            // now and 17 stay announced in pend[1].
            n = nwmax / 4 * 4;
            ierr = 7304;
            f->pend[1] = static_cast<float>(l - n);
        } else {
            f->pend[1] = 0;
        }
        nwg = n;
        const int ios = zvf_get_cont(unit, rval.first(static_cast<std::size_t>(n)), f->width);
        if (ios != 0) return fail(ios);
        return;
    }
    const int s = f->recsize;
    // Unformatted values are read in whole file records of s words, so a rest that does not fit
    // can be split only if at least one such record fits.
    if (s < 1 || (l > nwmax && s > nwmax)) {
        ierr = -7304;
        pr("(A)", "     Record is too long to fit in record array.");
        pr("(A,A8,A,I8,A,I8,A,I8)", "     IDGR: ", name8(idgr), " NWR: ", l, " NREC:", nwmax, " LENREC:", s);
        return error_line("GREM73_R", ierr);
    }
    int p = 1;
    while (l > 0) {
        const int m = std::min(s, l);
        // With s = 1024, l = 1500 and nwmax = 1200 the first 1024 values are read; the other 476
        // would end at 1500, so they stay in pend[1] and 7304 is returned.
        if (static_cast<long long>(p) + m - 1 > nwmax) {
            nwg = p - 1;
            f->pend[1] = static_cast<float>(l);
            ierr = 7304;
            return;
        }
        const int ios = zvu_get_reals(unit, rval.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(m)));
        if (ios != 0) return fail(ios);
        p += m;
        l -= m;
    }
    nwg = p - 1;
    f->pend[1] = 0;
}

}  // namespace ifile
