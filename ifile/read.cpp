// Reading the next record of the current input result file (GREC73 and its
// twin GREC73_R of the copy): the records of a data group in table order on
// a direct-access file, the records of the file one after the other on a
// sequential file with its special and definition records carried out; and
// the rest of a record from a given element on (GREM73_R).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"

namespace ifile {

using namespace detail;
using dafiles::PCOM00;
namespace fio = plat::fio;

namespace {

/// The I/O status line and the runtime's text of a read error.
void read_error(bool zvf, const ResultFile& f, int ios, bool with_unit) {
    if (zvf) {
        pr("(A)", "     Error reading formatted results file.");
        if (with_unit) pr("(A,I6,A,I4)", "     I/O status", ios, " Unit", f.unit);
        else pr("(A,I6)", "     I/O status", ios);
    } else {
        pr("(A)", "     Error reading unformatted results file.");
        pr("(A,I8,A,I4,A,I8)", "     Status", ios, " Unit", f.unit, " Record length", f.recsize);
    }
    // IOERRT receives a string already 72 characters long, and trailing blanks are cut off before
    // printing.
    std::string t(72, ' ');
    frame::IOERRT(ios, t);
    pr("(5X,A)", plat::trim(t));
}

void put(std::span<float> r, int k, float v) {
    // Positions count from 1, and a value outside the span is dropped, so header values can be
    // stored without checking the room first.
    if (k >= 1 && k <= static_cast<int>(r.size())) r[static_cast<std::size_t>(k - 1)] = v;
}

/// Stepping of the reading position: false when the group is exhausted.
bool step(Desc& d, int nref) {
    // An order code outside 1 to 3 is treated as 1. The step only moves the indices; whether the
    // entry reached holds a record is tested by direct.
    const int order = (d.ISEQOR >= 1 && d.ISEQOR <= 3) ? d.ISEQOR : 1;
    if (nref <= 1) {
        // A table with one reference value ends at its used size, while the larger ones below run
        // over their allocated sizes.
        if (d.IDSEQ + 1 > d.NWTAB) return false;
        ++d.IDSEQ;
        return true;
    }
    int& i1 = d.IDSEQ;
    int& i2 = d.IDSEQ2;
    int& i3 = d.IDSEQ3;
    const int n1 = d.NWALL, n2 = d.NWALL2, n3 = d.NWALL3;
    if (nref == 2) {
        if (order != 2) {
            // The second index moves fastest: a 2 by 3 table gives (1,1), (1,2), (1,3), (2,1) and
            // so on. Order 3 goes the same way here.
            if (i1 <= 0) { i1 = 1; i2 = 1; return true; }
            if (i2 < n2) { ++i2; return true; }
            if (i1 < n1) { ++i1; i2 = 1; return true; }
            return false;
        }
        // Order 2 moves the first index fastest, giving (1,1), (2,1), (1,2) for a table with two
        // rows.
        if (i2 <= 0) { i1 = 1; i2 = 1; return true; }
        if (i1 < n1) { ++i1; return true; }
        if (i2 < n2) { ++i2; i1 = 1; return true; }
        return false;
    }
    // Three reference values: the fastest, then the middle, then the slowest.
    int* fast; int* mid; int* slow; int nf, nm, ns;
    if (order == 1) { fast = &i3; mid = &i2; slow = &i1; nf = n3; nm = n2; ns = n1; }
    else if (order == 2) { fast = &i3; mid = &i1; slow = &i2; nf = n3; nm = n1; ns = n2; }
    else { fast = &i1; mid = &i2; slow = &i3; nf = n1; nm = n2; ns = n3; }
    // Index 0 means reading has not begun. The first call then only sets all three to 1 and does
    // not advance.
    const bool start = order == 1 ? i1 <= 0 : i2 <= 0;
    if (start) { i1 = i2 = i3 = 1; return true; }
    if (*fast < nf) { ++*fast; return true; }
    if (*mid < nm) { ++*mid; *fast = 1; return true; }
    if (*slow < ns) { ++*slow; *mid = 1; *fast = 1; return true; }
    return false;
}

void restart(Desc& d, int nref) {
    // The indices are left just before the first entry, so the next step gives 1 or (1,1). For two
    // reference values in order 1 that is (1,0), which step raises to (1,1).
    const int order = (d.ISEQOR >= 1 && d.ISEQOR <= 3) ? d.ISEQOR : 1;
    if (nref <= 1) d.IDSEQ = 0;
    else if (nref == 2) {
        if (order != 2) { d.IDSEQ = 1; d.IDSEQ2 = 0; }
        else { d.IDSEQ = 0; d.IDSEQ2 = 1; }
    } else d.IDSEQ = d.IDSEQ2 = d.IDSEQ3 = 0;
}

void direct(bool twin, std::string& idgr, int& nw, std::span<float> rval, int nwmax, int& ierr) {
    const char* who = twin ? "GREC73_R" : "GREC73";
    if (iprint() > 3) pr("(A,A,A,A8)", "     ", who, ", IDGR: ", name8(idgr));
    int ind = 0, nref = 0, irec = 0;
    DGIN73(idgr, ind, nref, irec, ierr);
    if (ind == 0) {
        ierr = 7309;
        if (iprint() > 0) pr("(A,A8)", "     Pointer table does not exist. IDGR: ", name8(idgr));
        return;
    }
    // The status of the lookup is dropped once the group is known to exist.
    ierr = 0;
    Desc& d = desc(ind);
    const int prec = prec_of(d.NRTAB);
    int itc = 1;
    int p = 0;
    // itc is the distance from a chained record back to its link, and is kept at 1 or more.
    if (irec == 5) itc = std::max(1, dafiles::MDIP02(d.IFTAB));
    // While a chain of kind 5 has records left, the next one comes from IPSEQ and the table
    // position does not move.
    if (irec == 5 && d.IPSEQ > 0) {
        p = d.IPSEQ;
    } else {
        // The work array of such a temporary table is a list without places, so it cannot be read
        // in table order before PTCL73 has completed it. With one reference value no such
        // completion is required.
        if (nref >= 2 && d.NWALL <= 0) {
            ierr = 7321;
            if (iprint() > 0) pr("(A,A8)", "     Pointer table is temporary and not completed.", name8(idgr));
            return;
        }
        while (true) {
            if (!step(d, nref)) {
                ierr = 7303;
                if (iprint() > 0) pr("(A,A8)", "     End of data group type.", name8(idgr));
                // The position is reset at the end, so the call after a 7303 starts the group
                // again from its first entry.
                restart(d, nref);
                return;
            }
            const long long ip = entry_pos(d, nref, d.IDSEQ, d.IDSEQ2, d.IDSEQ3);
            p = read_entry(d, static_cast<int>(ip));
            if (PCOM00.IERR < 0) {
                ierr = -7324;
                pr("(A)", "     Error reading pointer table.");
                return error_line(who, ierr);
            }
            // An entry below 1 holds no record and is passed over without telling the caller.
            if (p >= 1) break;
        }
    }
    if (irec == 5) {
        // The link is fetched before the record, so IPSEQ is ready for the next call. Status 7351
        // says that another record follows in the chain, 7352 that this is the last.
        if (prec < 2) d.IPSEQ = read_word(d.IFTAB, p - itc);
        else {
            std::array<float, 1> r{};
            int q = p - 1;
            dafiles::MARD02(d.IFTAB, q, 1, r);
            d.IPSEQ = nint(r[0]);
        }
        ierr = d.IPSEQ > 0 ? 7351 : 7352;
    }
    std::array<float, 1> first{};
    int q = p;
    if (prec < 2) read_words_as_reals(d.IFTAB, p, 1, first);
    else dafiles::MARD02(d.IFTAB, q, 1, first);
    nw = nint(first[0]);
    // The first word of a record is its length and includes itself, so 0 or less cannot be valid.
    // The test applies only when the read itself did not fail.
    if (PCOM00.IERR >= 0 && nw <= 0) {
        ierr = -7356;
        pr("(A,A,A8)", "     Record is empty or destroyed.", " IDGR:", name8(idgr));
        pr("(A,I12,A,I8)", "     POINTER:", p, " NWG:", nw);
        pr("(A,I4,A,3I8)", "     NREF:", nref, " IREF:", d.IDSEQ, d.IDSEQ2, d.IDSEQ3);
        return error_line(who, ierr);
    }
    // A record longer than the caller's room is cut and reported with 7304. This replaces 7351 or
    // 7352, but the chain still goes on through IPSEQ.
    if (nw > nwmax) {
        ierr = 7304;
        nw = nwmax;
    }
    // The sum is formed in long long so that a damaged length or position is caught before it
    // overflows an int.
    if (static_cast<long long>(p) + std::max(nw, 0) > INT_MAX - 64) {
        ierr = -7325;
        pr("(A,A8,4I8)", "     Error reading addressable results file.", name8(idgr), nref, irec, ind, d.IDSEQ);
        return error_line(who, ierr);
    }
    if (prec < 2) read_words_as_reals(d.IFTAB, p, nw, rval);
    else {
        q = p;
        dafiles::MARD02(d.IFTAB, q, nw, rval.first(static_cast<std::size_t>(std::max(nw, 0))));
    }
    if (PCOM00.IERR < 0) {
        ierr = -7325;
        pr("(A,A8,4I8)", "     Error reading addressable results file.", name8(idgr), nref, irec, ind, d.IDSEQ);
        return error_line(who, ierr);
    }
    if (dafiles::SWFL00(0, d.IFTAB) > 0) {
        // RCSW00 works on integer words, so the values are moved into a separate array and back.
        // Only the nw words actually read take part.
        std::vector<std::int32_t> w(static_cast<std::size_t>(nw));
        for (int k = 0; k < nw; ++k) w[static_cast<std::size_t>(k)] = f2w(rval[static_cast<std::size_t>(k)]);
        dafiles::RCSW00(idgr, d.IFTAB, w, nw);
        for (int k = 0; k < nw; ++k) rval[static_cast<std::size_t>(k)] = w2f(w[static_cast<std::size_t>(k)]);
    }
    if (iprint() > 3)
        pr(twin ? "(21X,A8,1P,4E16.8)" : "(19X,A8,1P,4E16.8)", name8(idgr),
           std::span<const float>(rval.data(), static_cast<std::size_t>(std::min(nw, 4))));
}

/// One read of a sequential file: the file, the caller's arguments and the status.
struct SeqRead {
    bool twin;
    const char* who;
    ResultFile& f;
    bool zvf;
    int unit;
    std::string& idgr;
    int& nw;
    std::span<float> rval;
    // Several of the record readers lower this to the number of words delivered when they cut a
    // record with 7304, and the caller sees the change.
    int& nwmax;
    int& ierr;
};

/// What a record step leaves to the reading loop.
enum class Next { record, done, other };

int seq_code(const SeqRead& s) { return s.zvf ? -7326 : -7327; }

/// A failed read: the status and the runtime's text.
void fail_read(SeqRead& s, int ios) {
    s.ierr = seq_code(s);
    read_error(s.zvf, s.f, ios, !s.twin);
    error_line(s.who, s.ierr);
}

void end_inside(SeqRead& s) {
    // An end of file in the middle of a record is an error with the code of the file kind, unlike
    // the -7301 for an end between records.
    s.ierr = seq_code(s);
    pr("(A)", "     End of file inside a record of the results file.");
    error_line(s.who, s.ierr);
}

void too_long(SeqRead& s, std::string_view text) {
    s.ierr = seq_code(s);
    pr("(A,A,A8)", text, " IDGR: ", name8(s.idgr));
    error_line(s.who, s.ierr);
}

/// True, after the message, when a read inside a record ended or failed.
bool read_failed(SeqRead& s, int ios) {
    // The status is already set when this returns true, so the record reader has only to return.
    if (ios == fio::IOS_END) {
        end_inside(s);
        return true;
    }
    if (ios != 0) {
        fail_read(s, ios);
        return true;
    }
    return false;
}

/// The values of continuation lines or of one record, into V.
int get_values(const SeqRead& s, std::span<float> v, int width) {
    // Nothing is read when no values are wanted, which leaves the next line in place for the next
    // header.
    if (v.empty()) return 0;
    if (s.zvf) return zvf_get_cont(s.unit, v, width);
    return zvu_get_reals(s.unit, v);
}

int get_line(const SeqRead& s, std::string& name, std::span<float> v4) {
    if (s.zvf) return zvf_get_header(s.unit, name, v4, s.f.width);
    return zvu_get_header(s.unit, name, v4);
}

/// The next header line: the one kept back by the last read, or a new one.
/// False when the file ended or the read failed.
bool next_header(SeqRead& s, std::string& name, std::array<float, 4>& h) {
    // A name in f.name means a reader has already met this header while looking for the end of its
    // record. Its four values are in pend[1] to pend[4]. The name is blanked at once, or the same
    // header would be returned again.
    if (!plat::is_blank(s.f.name)) {
        name = name8(s.f.name);
        std::copy(s.f.pend.begin() + 1, s.f.pend.end(), h.begin());
        s.f.name = std::string(8, ' ');
        return true;
    }
    const int ios = get_line(s, name, h);
    if (ios == fio::IOS_END) {
        s.ierr = -7301;
        pr("(A)", "     End of result file data.");
        return false;
    }
    if (ios != 0) {
        fail_read(s, ios);
        return false;
    }
    return true;
}

/// Whether a header of negative count is a data group definition (the copy
/// reads one of a known group of a formatted file as an ordinary record).
bool is_definition(const SeqRead& s, const std::string& name, int n0) {
    if (n0 >= 0) return false;
    if (s.twin && s.zvf) {
        // The lookup writes to a status of its own, so merely asking about the group does not
        // disturb the caller's ierr.
        int ind = 0, nref = 0, irec = 0, look = 0;
        DGIN73(name, ind, nref, irec, look);
        if (ind > 0 || irec == 2 || irec == 3 || irec == 4) return false;
    }
    return true;
}

/// A data group definition record: its pointer table is set up.
Next definition_record(SeqRead& s, const std::string& name, const std::array<float, 4>& h, int n0) {
    // The negation is done in long long because the smallest int has no positive counterpart.
    // Every length above 1000 becomes 1001 and is refused just below.
    const int n = -static_cast<long long>(n0) > 1000 ? 1001 : -n0;
    if (n > 1000) {
        too_long(s, "     Data group definition record too long.");
        return Next::done;
    }
    // The extra element lets v be counted from 1 like the words of the record: v[1] to v[4] are
    // the header's values, v[5] onwards the continuation.
    std::vector<float> v(static_cast<std::size_t>(n) + 1, 0.0f);
    for (int k = 1; k <= 4 && k <= n; ++k) v[static_cast<std::size_t>(k)] = h[static_cast<std::size_t>(k - 1)];
    std::array<int, 3> itab{0, 0, 0};
    int ntab = 0;
    ResultFile* out = cur_out();
    if (n <= 3) {
        // The short form has no type code; the number of sizes stands in for it. A header of -3,
        // 20, 30 gives ntab 2 and the sizes 20 and 30.
        ntab = n - 1;
        itab = {nint(h[1]), nint(h[2]), 0};
        if (out) out->width = s.f.width;
    } else {
        ntab = nint(h[1]);
        itab = {nint(h[2]), nint(h[3]), 0};
        if (n >= 5) {
            const std::span<float> rest = std::span<float>(v).subspan(5, static_cast<std::size_t>(n - 4));
            if (read_failed(s, get_values(s, rest, 16))) return Next::done;
            itab[2] = nint(v[5]);
        }
        // This test must come before ntab is used to compute an index into v.
        if (ntab < 0 || ntab > 999) {
            too_long(s, "     Data group definition with a type code that is no type code.");
            return Next::done;
        }
        // A word after the sizes gives the line width. With ntab 2 and n = 5 it is v[5]; a 24
        // there turns the type code into 202, which PTAB73 takes as prec 2. The condition also
        // keeps the index ntab + 3 within n.
        if (static_cast<long long>(ntab) + 2 < n) {
            const int wv = nint(v[static_cast<std::size_t>(ntab + 3)]);
            if (out) out->width = wv;
            if (wv == 24) ntab += 200;
        } else if (out) {
            out->width = s.f.width;
        }
    }
    int st = 0;
    PTAB73(name, itab, ntab, st);
    // Positive codes such as 7310, for a table that already exists, do not stop the reading.
    if (st < 0) {
        s.ierr = st;
        error_line(s.who, s.ierr);
        return Next::done;
    }
    s.ierr = 0;
    // The copy does not keep the name of a definition it has carried out; the next header fills
    // idgr again.
    if (s.twin) plat::assign(s.idgr, "");
    return Next::record;
}

/// IEND: the end of the data or of a superelement's results.
void iend_record(SeqRead& s, const std::array<float, 4>& h, int n0) {
    for (int k = 1; k <= 4; ++k) put(s.rval, k, h[static_cast<std::size_t>(k - 1)]);
    s.nw = std::min(4, s.nwmax);
    // The positive 7301 belongs to an IEND record. A file that simply stops gives -7301 instead.
    if (n0 == 0 || n0 == 2 || n0 == 4) {
        s.ierr = 7301;
        if (iprint() > 0) pr("(A)", "     End of result file data.");
    } else if (n0 == 1) {
        s.ierr = 7302;
        if (iprint() > 0) pr("(A)", "     End of superelement results.");
    } else {
        s.ierr = 0;
    }
}

/// IRECSIZE: the record size of the values that follow a header.
Next recsize_record(SeqRead& s, const std::array<float, 4>& h) {
    // The size is the second header value. One below 1 is refused, since counted_by_recsize would
    // make no progress with it.
    const int sz = nint(h[1]);
    if (sz < 1) {
        too_long(s, "     Record size of the results file not usable.");
        return Next::done;
    }
    s.f.recsize = sz;
    return Next::record;
}

/// TEXT and DATE: lines of 72 characters, packed after the header's words.
void text_record(SeqRead& s, const std::string& name, const std::array<float, 4>& h) {
    if (iprint() > 0) pr("(19X,A8)", name);
    const int l = std::max(0, nint(h[2]));
    // The four header values move up to words 2 to 5 because word 1 is kept for the count. The
    // text therefore starts at word 6.
    for (int k = 2; k <= 5; ++k) put(s.rval, k, h[static_cast<std::size_t>(k - 2)]);
    put(s.rval, 1, 5.0f);
    s.nw = 5;
    int p = 6;
    for (int k = 1; k <= l; ++k) {
        // Room for a whole packed line is required, 19 words for 72 characters. With nwmax 30 and
        // a first line in words 6 to 24, the second would end at 43, so reading stops and nwmax
        // becomes 24. The number of the line not yet read and the line count stay in pend.
        if (p + 19 - 1 > s.nwmax) {
            s.ierr = 7304;
            s.nwmax = p - 1;
            s.f.pend[3] = static_cast<float>(k);
            s.f.pend[4] = static_cast<float>(l);
            put(s.rval, 1, static_cast<float>(s.nw));
            return;
        }
        std::string line(72, ' ');
        const int ios = s.zvf ? zvf_get_text(s.unit, line, false) : zvu_get_text(s.unit, line);
        if (read_failed(s, ios)) return;
        if (iprint() > 0) pr("(A,A)", "     ", line);
        std::vector<std::int32_t> w(19);
        int n = 0, m = 0;
        dafiles::TXPK01(line, n, w, m, 1);
        for (int j = 0; j < m; ++j) s.rval[static_cast<std::size_t>(p - 1 + j)] = w2f(w[static_cast<std::size_t>(j)]);
        p += m;
        s.nw += m;
    }
    put(s.rval, 1, static_cast<float>(s.nw));
}

/// BNWALO and BEWALO1: a length computed from the header, then the values.
void walo_record(SeqRead& s, const std::string& name, const std::array<float, 4>& h) {
    for (int k = 2; k <= 5; ++k) put(s.rval, k, h[static_cast<std::size_t>(k - 2)]);
    const long long v3 = nint(h[2]), v4 = nint(h[3]);
    // With 3 and 10 as the header's third and fourth values, BNWALO has 5 + 10 * 4 = 45 words and
    // BEWALO1 has 6 + 10 * 13 = 136.
    const long long len = name == "BNWALO  " ? 5 + v4 * (v3 + 1) : 6 + v4 * (3 * v3 + 4);
    if (v3 < 0 || v4 < 0 || v3 > 1000000 || v4 > 1000000 || len > INT_MAX) {
        too_long(s, "     Record length of the results file not usable.");
        return;
    }
    // Word 1 keeps the full length even if the values are cut below, so the caller can see how
    // much is lacking.
    put(s.rval, 1, static_cast<float>(len));
    s.nw = static_cast<int>(len);
    if (len > s.nwmax) {
        s.ierr = 7304;
        s.nw = s.nwmax;
    }
    // Words 1 to 5 are already in place, so only the remainder is read, always with width 16 on a
    // formatted file.
    if (s.nw > 5) read_failed(s, get_values(s, s.rval.subspan(5, static_cast<std::size_t>(s.nw - 5)), 16));
}

/// FORMAT records: the line width of what follows; a width the reader does
/// not take here is left to the ordinary records.
Next format_record(SeqRead& s, const std::string& name, const std::array<float, 4>& h) {
    if (name == "FORMAT16") {
        s.f.width = 16;
        return Next::record;
    }
    if (name == "FORMAT24") {
        s.f.width = 24;
        // Width 24 ends the call with status 7354 and no words, so the caller learns of the change
        // before any values are read. A width of 16 lets the loop go straight on.
        s.ierr = 7354;
        s.nw = 0;
        return Next::done;
    }
    const float tv = std::trunc(h[1]);
    if (tv <= 16.0f) {
        // The lower bound keeps the conversion to int defined for very large negative values.
        // Whether the width can be used is checked by sequential at its next call.
        s.f.width = static_cast<int>(std::max(tv, -1.0e6f));
        return Next::record;
    }
    if (tv == 24.0f) {
        s.f.width = 24;
        s.ierr = 7354;
        s.nw = 0;
        return Next::done;
    }
    return Next::other;
}

/// The rest of a counted record of an unformatted file in records of the
/// record size.
void counted_by_recsize(SeqRead& s, int nn) {
    // The header supplied four words. With nn = 14 and a record size of 6, the remaining ten come
    // as 6 and 4, into words 5 to 10 and 11 to 14.
    int left = nn - 4, p = 5;
    s.nw = nn;
    while (left > 0) {
        const int m = std::min(s.f.recsize, left);
        // A piece is never split. With nwmax 12 in that example the second piece would end at word
        // 14, so nw becomes 10 and pend[1] keeps the 4 words still unread.
        if (static_cast<long long>(p) + m - 1 > s.nwmax) {
            s.ierr = 7304;
            s.nw = p - 1;
            s.f.pend[1] = static_cast<float>(left);
            return;
        }
        const int ios = zvu_get_reals(s.unit, s.rval.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(m)));
        if (read_failed(s, ios)) return;
        p += m;
        left -= m;
    }
    s.f.pend[1] = 0;
}

/// The rest of a counted record of an unformatted file without a record
/// size: line records of four values up to the next header.
void counted_line_records(SeqRead& s, int n) {
    // Each pass takes one line of four values: n = 10 needs two lines, which fill words 5 to 12.
    for (int p = 5; p <= n; p += 4) {
        if (p + 3 > s.nwmax) {
            s.ierr = 7304;
            s.nwmax = p - 1;
            return;
        }
        std::string ln(8, ' ');
        std::array<float, 4> v{};
        const int ios = zvu_get_header(s.unit, ln, v);
        if (ios == fio::IOS_END) {
            // The end of the file is kept back as a header, so this record is still delivered and
            // the next call reports the end.
            s.f.name = "ENDFILE ";
            return;
        }
        if (ios != 0) return fail_read(s, ios);
        if (!plat::is_blank(ln)) {
            // A line with a name already belongs to the next record. It is kept for next_header,
            // as it cannot be read again.
            s.f.name = ln;
            std::copy(v.begin(), v.end(), s.f.pend.begin() + 1);
            return;
        }
        for (int j = 0; j < 4; ++j) put(s.rval, p + j, v[static_cast<std::size_t>(j)]);
    }
}

/// A record whose first value counts its words (types 0 and 1).
void counted_record(SeqRead& s, const std::array<float, 4>& h, int n0) {
    for (int k = 1; k <= 4; ++k) put(s.rval, k, h[static_cast<std::size_t>(k - 1)]);
    const int nn = std::max(n0, 0);
    if (!s.zvf && s.f.recsize > 0) return counted_by_recsize(s, nn);
    int n = nn;
    if (s.nwmax < nn) {
        // The cut is made at a whole line of four values. With nwmax 10 and a count of 30, n
        // becomes 8 and pend[1] holds the 22 words left.
        n = s.nwmax / 4 * 4;
        s.ierr = 7304;
        s.f.pend[1] = static_cast<float>(nn - n);
    } else {
        s.f.pend[1] = 0;
    }
    s.nw = n;
    if (!s.zvf) return counted_line_records(s, n);
    if (n > 4) read_failed(s, get_values(s, s.rval.subspan(4, static_cast<std::size_t>(n - 4)), s.f.width));
}

/// A record of text lines (type 4): two groups of lines, their counts and
/// widths in the header's third and fourth values.
void text_lines_record(SeqRead& s, const std::array<float, 4>& h) {
    for (int k = 1; k <= 4; ++k) put(s.rval, k, h[static_cast<std::size_t>(k - 1)]);
    const int k3 = std::max(0, nint(h[2])), k4 = std::max(0, nint(h[3]));
    // Each value combines the number of lines and their width: 364 means 3 lines of 64 characters.
    const int l1 = k3 / 100, w1 = k3 % 100, l2 = k4 / 100, w2 = k4 % 100;
    if (w1 > 64 || w2 > 64) return too_long(s, "     Text line longer than 64 characters.");
    int p = 5;
    for (int grp = 1; grp <= 2; ++grp) {
        const int l = grp == 1 ? l1 : l2, wdt = grp == 1 ? w1 : w2;
        // This is the room of one packed line: 17 words for 64 characters, and a single word for a
        // line of width 0.
        const int words = wdt > 0 ? (wdt - 1) / 4 + 2 : 1;
        for (int k = 1; k <= l; ++k) {
            if (p + words - 1 > s.nwmax) {
                // The first group has to fit completely, otherwise the read fails. Only the second
                // may be cut, with the next line and the line count left in pend.
                if (grp == 1) return too_long(s, "     Record is too long to fit in record array.");
                s.ierr = 7304;
                s.nwmax = p - 1;
                s.f.pend[3] = static_cast<float>(k);
                s.f.pend[4] = static_cast<float>(l2);
                // A cut record keeps the count from its header in word 1, while a complete one
                // gets the words actually stored.
                put(s.rval, 1, h[0]);
                s.nw = p - 1;
                return;
            }
            std::string line(static_cast<std::size_t>(std::max(wdt, 1)), ' ');
            const int ios = s.zvf ? zvf_get_text(s.unit, line, true) : zvu_get_text(s.unit, line);
            if (read_failed(s, ios)) return;
            line.resize(static_cast<std::size_t>(wdt));
            std::array<std::int32_t, 20> w{};
            int n = 0, m = 0;
            if (wdt > 0) {
                dafiles::TXPK01(line, n, w, m, 1);
            } else {
                // A line of width 0 is still read from the file, to stay in step with it, and is
                // stored as the single word 1.
                w[0] = 1;
                m = 1;
            }
            for (int j = 0; j < m; ++j) s.rval[static_cast<std::size_t>(p - 1 + j)] = w2f(w[static_cast<std::size_t>(j)]);
            p += m;
            if (iprint() > 2) pr("(8X,A)", line);
        }
    }
    s.nw = p - 1;
    put(s.rval, 1, static_cast<float>(s.nw));
}

/// A record without a count: the header's values, then line records up to
/// the next header.
void uncounted_record(SeqRead& s, const std::array<float, 4>& h) {
    for (int k = 2; k <= 5; ++k) put(s.rval, k, h[static_cast<std::size_t>(k - 2)]);
    put(s.rval, 1, 5.0f);
    s.nw = std::min(5, s.nwmax);
    // There is no count to stop at, so the loop ends when the room is used up, the file ends, or a
    // line with a name appears. With nwmax 20 the lines fill words 6 to 17 and the next would need
    // word 21.
    for (int p = 6;; p += 4) {
        if (p + 3 > s.nwmax) {
            s.ierr = 7304;
            s.nwmax = p - 1;
            return;
        }
        std::string ln(8, ' ');
        std::array<float, 4> v{};
        const int ios = get_line(s, ln, v);
        if (ios == fio::IOS_END) {
            s.f.name = "ENDFILE ";
            s.f.pend[1] = 0;
            return;
        }
        if (ios != 0) return fail_read(s, ios);
        if (!plat::is_blank(ln)) {
            s.f.name = name8(ln);
            std::copy(v.begin(), v.end(), s.f.pend.begin() + 1);
            return;
        }
        for (int j = 0; j < 4; ++j) put(s.rval, p + j, v[static_cast<std::size_t>(j)]);
        s.nw = p + 3;
        // Word 1 is updated after every line, so it is right whichever way the loop ends.
        put(s.rval, 1, static_cast<float>(s.nw));
    }
}

/// An ordinary record, read by its data group's record type.
void ordinary_record(SeqRead& s, const std::string& name, const std::array<float, 4>& h, int n0) {
    int ind = 0, nref = 0, irec = 0;
    // The lookup's status goes into the caller's ierr and stays there unless the record reader
    // sets another.
    DGIN73(name, ind, nref, irec, s.ierr);
    if (irec == 0 || irec == 1) return counted_record(s, h, n0);
    if (irec == 4) return text_lines_record(s, h);
    uncounted_record(s, h);
}

/// One header read: the record it opens is read, or carried out when it is
/// a special or definition record (then the loop reads the next header).
Next one_record(SeqRead& s, const std::string& name, const std::array<float, 4>& h) {
    const int n0 = nint(h[0]);
    // The negative count is tested before any name, so a definition is recognised whatever the
    // group is called. The names below are compared with their blanks, as they are always eight
    // characters long.
    if (is_definition(s, name, n0)) return definition_record(s, name, h, n0);
    if (name == "IEND    ") {
        iend_record(s, h, n0);
        return Next::done;
    }
    if (name == "ENDFILE ") {
        s.ierr = -7301;
        pr("(A)", "     End of result file data.");
        return Next::done;
    }
    if (name == "IRECSIZE") return recsize_record(s, h);
    if (name == "TEXT    " || name == "DATE    ") {
        text_record(s, name, h);
        return Next::done;
    }
    if (name == "BNWALO  " || name == "BEWALO1 ") {
        walo_record(s, name, h);
        return Next::done;
    }
    if (plat::trim(name).substr(0, 6) == "FORMAT") {
        const Next n = format_record(s, name, h);
        if (n != Next::other) return n;
    }
    if (plat::is_blank(name)) {
        // A line without a name here belongs to no open record, so it is skipped and the next
        // header is tried.
        pr("(A,A8)", "     Unsupported data type ignored.", name);
        return Next::record;
    }
    ordinary_record(s, name, h, n0);
    return Next::done;
}

void sequential(bool twin, std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr) {
    ResultFile& f = *cur_in();
    SeqRead s{twin, twin ? "GREC73_R" : "GREC73", f, f.is("FORMATTED"), f.unit, idgr, nw, rval, nwmax, ierr};
    // The width is checked once, before any line is read with it.
    if (!width_ok(f.width)) {
        ierr = seq_code(s);
        pr("(A,I6)", "     Unsupported line width code of the results file:", f.width);
        return error_line(s.who, ierr);
    }
    for (int guard = 0; guard < 100000000; ++guard) {
        std::string name(8, ' ');
        std::array<float, 4> h{};
        if (!next_header(s, name, h)) return;
        // An empty idgr takes the full eight-character name; otherwise the name is put into the
        // caller's string with plat::assign.
        if (idgr.empty()) idgr = name;
        else plat::assign(idgr, name);
        if (iprint() > 1) pr("(A,A,A,A8)", "     ", s.who, ", IDGR: ", name);
        if (iprint() > 2) pr(twin ? "(21X,A8,1P,4E16.8)" : "(19X,A8,1P,4E16.8)", name, h);
        // Next::record means that a definition, a size or a width was carried out, or a blank line
        // skipped, and the caller has no record yet.
        if (one_record(s, name, h) != Next::record) return;
    }
}

void grec(bool twin, std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr) {
    ierr = 0;
    nw = 0;
    // The readers below index rval directly up to nwmax, so it must not exceed the span.
    nwmax = std::min<int>(nwmax, static_cast<int>(rval.size()));
    const ResultFile* f = cur_in();
    // direct takes nwmax by value, so a cut record on a direct-access file shows only in nw and
    // the status 7304.
    if (f != nullptr && f->is("PERKAM")) return direct(twin, idgr, nw, rval, nwmax, ierr);
    if (f != nullptr && (f->is("FORMATTED") || f->is("UNFORMATTED"))) return sequential(twin, idgr, nw, rval, nwmax, ierr);
    ierr = -7308;
    pr("(A,A)", "     Impossible file type for operation. ", kind_in());
    error_line(twin ? "GREC73_R" : "GREC73", ierr);
}

}  // namespace

// Both entries share one path. The twin differs in the name and layout it prints, in reading
// definitions of known groups as ordinary records on formatted files, and in blanking idgr after a
// definition.
void GREC73(std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr) {
    grec(false, idgr, nw, rval, nwmax, ierr);
}
void GREC73_R(std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr) {
    grec(true, idgr, nw, rval, nwmax, ierr);
}

}  // namespace ifile
