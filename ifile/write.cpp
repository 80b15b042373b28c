// Writing records into the output result file: whole records (PRES73) and
// further pieces of long records (PREM73), as lines of a formatted file,
// records of an unformatted file, or records of a direct-access file entered
// in their data group's pointer table.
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

float at(std::span<const float> r, int k) { return k >= 1 && k <= static_cast<int>(r.size()) ? r[static_cast<std::size_t>(k - 1)] : 0.0f; }

/// Values K..L of R (1-based, clipped to R).
std::span<const float> part(std::span<const float> r, int k, int l) {
    l = std::min<int>(l, static_cast<int>(r.size()));
    if (l < k) return {};
    return r.subspan(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(l - k + 1));
}

/// Unpacks the packed text item at word P of R (at most NWR words) into TEXT;
/// the words it takes, 0 when it is not a sound item.
int unpack_at(std::span<const float> r, int p, int nwr, std::string& text, int& nchar) {
    nwr = std::min<int>(nwr, static_cast<int>(r.size()));
    if (p < 1 || p > nwr) return 0;
    std::vector<std::int32_t> w(static_cast<std::size_t>(nwr - p + 1));
    for (std::size_t k = 0; k < w.size(); ++k) w[k] = f2w(r[static_cast<std::size_t>(p - 1) + k]);
    int n = 0, m = 0;
    dafiles::TXPK01(text, n, w, m, 2);
    nchar = n;
    return n > 0 ? m : 0;
}

void lookup_read(std::string_view name, int& nref, int& irec) {
    int ind = 0, st = 0;
    DGIN73(name, ind, nref, irec, st);
}

void pres_error(std::string_view name, int nref, int ierr, std::span<const float> rval) {
    error_heading(frame::Banner::return_from_unclosed, "PRES73", "(A,2I6)", ", ERROR FLAG =", ierr, PCOM00.IERR);
    if (iprint() >= 0)
        pr("(A,A8,4I8)", "     Pointer table error. IDGR:", name8(name), nref, nint(at(rval, 2)), nint(at(rval, 3)), nint(at(rval, 4)));
}

// ---- ZVF and ZVU -----------------------------------------------------------------

int write_fail(bool zvf, int ios, std::string_view who) {
    const int code = zvf ? -7316 : -7317;
    pr("(A)", zvf ? "     Error writing to formatted results file." : "     Error writing to unformatted results file.");
    pr("(A,I6)", "     I/O status", ios);
    (void)who;
    return code;
}

/// One record written to a sequential file: the file, the caller's
/// arguments, the record's type and length, and the last I/O status.
struct SeqWrite {
    ResultFile& out;
    std::string_view name;
    std::string nm;
    bool zvf;
    int unit;
    bool control;
    int nref;
    int irec;
    int lenrec;
    int nw;
    std::span<float> rval;
    int& nwmax;
    int& ierr;
    int ios;
};

int write_code(const SeqWrite& w) { return w.zvf ? -7316 : -7317; }

/// A fault of the record itself: its message and the error lines.
void record_fault(SeqWrite& w, int code, std::string_view text) {
    w.ierr = code;
    pr("(A,A8)", text, w.nm);
    pres_error(w.name, w.nref, w.ierr, w.rval);
}

/// The record's type and length; false, after the message, when the
/// record size an IRECSIZE record gives is not usable.
bool record_kind(SeqWrite& w) {
    const std::string_view t = plat::trim(w.nm);
    if (!w.zvf && t == "IRECSIZE") {
        w.irec = 0;
        const int s = nint(at(w.rval, 2));
        if (s < 1) {
            record_fault(w, -7317, "     Record size not usable. IDGR: ");
            return false;
        }
        w.out.recsize = s;
        w.out.recsize_told = true;
        w.lenrec = nint(at(w.rval, 1));
    } else if (!w.zvf && w.control) {
        w.irec = 0;
        w.lenrec = 4;
    } else {
        lookup_read(w.nm, w.nref, w.irec);
        w.lenrec = nint(at(w.rval, 1));
    }
    return true;
}

int header16(const SeqWrite& w, std::span<const float> v) {
    return w.zvf ? zvf_put_header(w.unit, w.nm, v, 16) : zvu_put_header(w.unit, w.nm, v);
}

/// Text lines from word P on: lines FROM..L of 72 characters (TEXT, DATE).
/// False when a line is destroyed or a write failed.
bool put_text_lines(SeqWrite& w, int p, int from, int l) {
    const std::span<const float> r(w.rval);
    for (int k = from; k <= l; ++k) {
        std::string line(72, ' ');
        int nchar = 0;
        const int wd = unpack_at(r, p, w.nw, line, nchar);
        if (wd == 0) {
            record_fault(w, write_code(w), "     Text record destroyed. IDGR: ");
            return false;
        }
        p += wd;
        w.ios = w.zvf ? zvf_put_text(w.unit, line) : zvu_put_text(w.unit, line);
        if (w.ios != 0) return false;
        if (iprint() > 2) pr("(8X,A)", line);
        if (k < l && p - 1 + wd > w.nwmax) {
            w.nwmax = p - 1;
            w.ierr = 7304;
            if (ResultFile* in = cur_in()) {
                in->pend[3] = static_cast<float>(k + 1);
                in->pend[4] = static_cast<float>(l);
            }
            return true;
        }
    }
    return true;
}

/// A counted record (types 0 and 1) as a header line and continuation lines.
void put_counted_formatted(SeqWrite& w) {
    const std::span<const float> r(w.rval);
    int n = std::min(w.nw, w.nwmax);
    if (w.lenrec > w.nwmax) {
        n = n / 4 * 4;
        w.nwmax = n;
        w.ierr = 7304;
    }
    if (n <= 4) {
        if (w.control) w.ios = zvf_put_short(w.unit, w.nm, part(r, 1, n));
        else w.ios = zvf_put_header(w.unit, w.nm, part(r, 1, n), w.out.width);
    } else {
        w.ios = zvf_put_header(w.unit, w.nm, part(r, 1, 4), w.out.width);
        if (w.ios == 0) w.ios = zvf_put_cont(w.unit, part(r, 5, n), w.out.width);
    }
}

/// A counted record as a header record and records of the record size;
/// false, after the message, when a long record comes before any size.
bool put_counted_unformatted(SeqWrite& w) {
    const std::span<const float> r(w.rval);
    const int s = w.out.recsize;
    if (w.lenrec > 4 && s >= 1 && !w.out.recsize_told) {
        // The rest of a counted record goes out in records of the
        // record size, which a reader learns only from an IRECSIZE
        // record; a file written record by record has none unless its
        // writer put one first.
        const std::array<float, 4> rs{2.0f, static_cast<float>(s), 0.0f, 0.0f};
        w.ios = zvu_put_header(w.unit, "IRECSIZE", rs);
        w.out.recsize_told = w.ios == 0;
    }
    const std::array<float, 4> h{at(r, 1), at(r, 2), at(r, 3), at(r, 4)};
    if (w.ios == 0) w.ios = zvu_put_header(w.unit, w.nm, h);
    const int avail = std::min(w.nw, w.nwmax);
    const int total = std::min(w.lenrec, avail);
    if (w.ios == 0 && total > 4 && s < 1) {
        record_fault(w, -7317, "     Record size not set before a long record. IDGR: ");
        return false;
    }
    for (int p = 5; w.ios == 0 && p <= total;) {
        const int m = std::min(s, total - p + 1);
        w.ios = zvu_put_reals(w.unit, part(r, p, p + m - 1));
        p += m;
        const int rest = total - p + 1;
        if (rest > 0 && rest < s && w.nw > w.nwmax) {
            w.nwmax = p - 1;
            w.ierr = 7304;
            break;
        }
    }
    return true;
}

/// A text record without reference values (TEXT, DATE): a header and lines.
bool put_text_record(SeqWrite& w) {
    const std::span<const float> r(w.rval);
    w.ios = header16(w, part(r, 2, 5));
    const int l = std::max(0, nint(at(r, 4)));
    return !(w.ios == 0 && !put_text_lines(w, 6, 1, l) && w.ierr < 0);
}

/// A record of text lines with one reference value (type 4): two groups of
/// lines, their counts and widths in the third and fourth values.
bool put_text_lines_record(SeqWrite& w) {
    const std::span<const float> r(w.rval);
    if (w.zvf) {
        if (!w.rval.empty()) w.rval[0] = 4.0f;
    }
    w.ios = header16(w, part(r, 1, 4));
    int p = 5;
    for (int grp = 3; w.ios == 0 && grp <= 4; ++grp) {
        const int kk = std::max(0, nint(at(r, grp)));
        const int lines = kk / 100, wdt = kk % 100;
        if (wdt > 64) {
            record_fault(w, write_code(w), "     Text line longer than 64 characters. IDGR: ");
            return false;
        }
        for (int k = 1; w.ios == 0 && k <= lines; ++k) {
            std::string line(64, ' ');
            int nchar = 0;
            const int wd = unpack_at(r, p, w.nw, line, nchar);
            if (wd == 0 || nchar > 64) {
                record_fault(w, write_code(w), "     Text record destroyed or line longer than 64 characters. IDGR: ");
                return false;
            }
            p += wd;
            if (w.zvf) w.ios = fio::write(w.unit, "(8X,A)", std::string_view(line).substr(0, static_cast<std::size_t>(nchar)));
            else w.ios = zvu_put_text(w.unit, std::string_view(line).substr(0, static_cast<std::size_t>(wdt)));
            if (!w.zvf && grp == 4 && k < lines && p - 1 + wd > w.nwmax) {
                w.nwmax = p - 1;
                w.ierr = 7304;
                if (ResultFile* in = cur_in()) {
                    in->pend[3] = static_cast<float>(k + 1);
                    in->pend[4] = static_cast<float>(lines);
                }
                break;
            }
        }
    }
    return true;
}

/// A record without a count: a header of its first four values after the
/// length, then line records of four values.
void put_uncounted(SeqWrite& w) {
    const std::span<const float> r(w.rval);
    int n = std::min(w.nw, w.nwmax);
    if (w.nwmax < w.lenrec) {
        n = 4 * (n / 4) + 1;
        w.nwmax = n;
        w.ierr = 7304;
    }
    if (w.zvf) {
        w.ios = zvf_put_header(w.unit, w.nm, part(r, 2, std::min(n, 5)), w.out.width);
        if (w.ios == 0 && n >= 6) w.ios = zvf_put_cont(w.unit, part(r, 6, n), w.out.width);
        return;
    }
    const std::array<float, 4> h{at(r, 2), at(r, 3), at(r, 4), at(r, 5)};
    w.ios = zvu_put_header(w.unit, w.nm, h);
    w.out.name = std::string(8, ' ');
    for (int p = 6; w.ios == 0 && p <= n; p += 4) {
        if (p + 3 > w.nwmax) {
            w.nwmax = p - 1;
            break;
        }
        std::array<float, 4> v{};
        for (int j = 0; j < 4; ++j) {
            const int k = p + j;
            if (k > n && k <= static_cast<int>(w.rval.size())) w.rval[static_cast<std::size_t>(k - 1)] = 0.0f;
            v[static_cast<std::size_t>(j)] = k <= n ? at(r, k) : 0.0f;
        }
        w.ios = fio::write_unf(w.unit, std::string(8, ' '), v);
    }
}

/// The record by its type; false when it stopped on a fault already told.
bool put_record(SeqWrite& w) {
    if (w.irec == 0 || w.irec == 1) {
        if (!w.zvf) return put_counted_unformatted(w);
        put_counted_formatted(w);
        return true;
    }
    if (w.irec == 4 && w.nref == 0) return put_text_record(w);
    if (w.irec == 4 && w.nref == 1) return put_text_lines_record(w);
    if (w.irec == 4) return true;  // more than one reference value: nothing is written
    put_uncounted(w);
    return true;
}

void pres_seq(ResultFile& out, std::string_view name, int nw, std::span<float> rval, int& nwmax, int& ierr) {
    SeqWrite w{out, name, name8(name), out.is("FORMATTED"), out.unit, false, 0, 0, 0,
               std::min<int>(nw, static_cast<int>(rval.size())), rval, nwmax, ierr, 0};
    const std::string_view t = plat::trim(w.nm);
    w.control = t == "IEND" || (t.size() >= 6 && t.substr(0, 6) == "FORMAT");
    if (!record_kind(w)) return;
    out.name = w.nm;
    if (!width_ok(out.width)) {
        ierr = write_code(w);
        pr("(A,I6)", "     Unsupported line width code of the results file:", out.width);
        return pres_error(name, w.nref, ierr, rval);
    }
    if (!put_record(w)) return;
    if (!w.zvf && t.size() >= 6 && t.substr(0, 6) == "FORMAT") out.width = static_cast<int>(std::trunc(at(rval, 2)));
    if (t == "IEND") out.name = std::string(8, ' ');
    if (w.ios != 0) {
        ierr = write_fail(w.zvf, w.ios, "PRES73");
        return pres_error(name, w.nref, ierr, rval);
    }
    if (iprint() > 2) pr("(A,A8,I8)", "     PRES73, IDGR: ", w.nm, w.nw);
}

void prem_seq(ResultFile& out, std::string_view name, int nw, std::span<float> rval, int& nwmax, int& ierr) {
    const bool zvf = out.is("FORMATTED");
    const int unit = out.unit;
    const std::string nm = name8(name);
    nw = std::min<int>(nw, static_cast<int>(rval.size()));
    auto err_line = [&] { error_line("PREM73", ierr); };
    if (!zvf && plat::trim(nm) == "IRECSIZE") {
        ierr = -7339;
        pr("(A,A8)", "     Impossible data group type. IDGR: ", nm);
        return err_line();
    }
    int nref = 0, irec = 0;
    lookup_read(nm, nref, irec);
    if (!zvf) out.name = std::string(8, ' ');
    if (!width_ok(out.width)) {
        ierr = zvf ? -7316 : -7317;
        pr("(A,I6)", "     Unsupported line width code of the results file:", out.width);
        return err_line();
    }
    std::span<const float> r(rval);
    int ios = 0;
    if (irec == 4) {
        ResultFile* in = cur_in();
        const int from = in ? nint(in->pend[3]) : 0, to = in ? nint(in->pend[4]) : 0;
        int p = 1;
        for (int k = std::max(from, 1); ios == 0 && k <= to; ++k) {
            std::string line(72, ' ');
            int nchar = 0;
            const int w = unpack_at(r, p, nw, line, nchar);
            if (w == 0) break;
            p += w;
            ios = zvf ? zvf_put_text(unit, line) : zvu_put_text(unit, line);
            if (k < to && p - 1 + w > nwmax) {
                nwmax = p - 1;
                ierr = 7304;
                in->pend[3] = static_cast<float>(k + 1);
                break;
            }
        }
    } else if (zvf) {
        int n = nw;
        if (nwmax < nw) {
            n = 4 * (nwmax / 4);
            nwmax = n;
            ierr = 7304;
        }
        ios = zvf_put_cont(unit, part(r, 1, n), out.width);
    } else if (irec == 0 || irec == 1) {
        const int s = out.recsize;
        if (s < 1) {
            ierr = -7317;
            pr("(A)", "     Record size not set.");
            return err_line();
        }
        int n = nw;
        if (nwmax < nw) {
            n = (nwmax / s) * s;
            nwmax = n;
            ierr = 7304;
        }
        for (int p = 1; ios == 0 && p <= n; p += s) ios = zvu_put_reals(unit, part(r, p, std::min(n, p + s - 1)));
    } else {
        int n = nw;
        if (nwmax < nw) {
            n = 4 * (nwmax / 4);
            nwmax = n;
            ierr = 7304;
        }
        for (int p = 1; ios == 0 && p <= n; p += 4) {
            std::array<float, 4> v{};
            for (int j = 0; j < 4; ++j) {
                const int k = p + j;
                if (k > n && k <= static_cast<int>(rval.size())) rval[static_cast<std::size_t>(k - 1)] = 0.0f;
                v[static_cast<std::size_t>(j)] = k <= n ? at(r, k) : 0.0f;
            }
            ios = fio::write_unf(unit, std::string(8, ' '), v);
            if (iprint() > 2) pr("(A,A8,3I8)", "     PREM73, IDGR: ", nm, p, p + 3, 4);
        }
    }
    if (ios != 0) {
        ierr = write_fail(zvf, ios, "PREM73");
        return err_line();
    }
}

// ---- ZVN -------------------------------------------------------------------------

bool lib_write_error(int& ierr, int code, std::string_view text) {
    if (PCOM00.IERR >= 0) return false;
    if (PCOM00.IERR == -319 || PCOM00.IERR == -219) {
        ierr = -7319;
        PCOM00.IERR = 0;
        pr("(A)", "     Writing is not allowed on this file.");
    } else {
        ierr = code;
        pr("(A)", text);
    }
    return true;
}

/// True, with the status set and the message given, when the allocation of
/// a record failed.
bool allocation_failed(int& ierr, int q) {
    if (q > 0 && PCOM00.IERR >= 0) return false;
    if (!lib_write_error(ierr, -7318, "     Error in allocation of result file record.")) ierr = -7318;
    return true;
}

/// A record written to a direct-access file: the caller's arguments, the
/// data group, the entry of its pointer table and the record's address.
struct ZvnWrite {
    std::string_view name;
    std::string nm;
    std::span<const float> r;
    int nw;
    int& nwmax;
    int& ierr;
    int ind;
    int nref;
    int irec;
    long long ip;
    int p;
    bool temp;
    int i1;
    int i2;
    int i3;
};

/// The error lines of PRES73; false, so that a step can return it.
bool zvn_error(const ZvnWrite& w) {
    pres_error(w.name, w.nref, w.ierr, w.r);
    return false;
}

bool zvn_fault(ZvnWrite& w, int code) {
    w.ierr = code;
    return zvn_error(w);
}

bool neg_ref(ZvnWrite& w, int i1, int i2, int i3) {
    w.ierr = -7336;
    pr("(A,A8,A,I8,A,3I8)", "     Reference is zero or negative. IDGR:", w.nm, "  NREF:", w.nref, "  IREF:", i1, i2, i3);
    return zvn_error(w);
}

/// The words of the group's descriptor, when the pointer table is empty or
/// corrupted.
bool corrupted(ZvnWrite& w) {
    w.ierr = -7337;
    const Desc& d = desc(w.ind);
    pr("(A,A8)", "     Pointer table is empty or corrupted, IDGR:", w.nm);
    const std::array<int, 8> v{d.IATAB, d.IPTAB, d.NWTAB, d.NWALL, d.IDSEQ, d.IFTAB, d.NRTAB, d.IPSEQ};
    const char* lab[8] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
    for (int k = 0; k < 8; ++k) pr("(9X,A,I10)", lab[k], v[static_cast<std::size_t>(k)]);
    return zvn_error(w);
}

/// A record that is already in the file is not written again.
bool already(ZvnWrite& w) {
    w.ierr = 7307;
    if (iprint() >= 0) {
        const Desc& d = desc(w.ind);
        pr("(A,A8)", "     Record is already established. IDGR:", w.nm);
        pr("(4I8,/,20X,5I16)", w.nref, w.i1, w.i2, w.i3, w.ind, d.IATAB, d.IFTAB, static_cast<int>(w.ip), w.p);
    }
    return false;
}

/// The pointer table grown to SIZES.
bool extend(ZvnWrite& w, std::array<int, 3> sizes) {
    int es = 0;
    PTAB73(w.nm, sizes, w.nref, es);
    if (es < 0) return zvn_fault(w, es);
    w.ierr = 7305;
    if (iprint() > 0) pr("(A,A8,I8)", "     Pointer table extended.", w.nm, w.nref);
    return true;
}

/// The pointer table's header written again after its sizes changed.
bool write_header(ZvnWrite& w) {
    int hs = 0;
    PHED73(w.nm, w.ind, w.nref, hs);
    if (hs < 0) return zvn_fault(w, hs);
    return true;
}

/// The record's data group, created from its record type when the output
/// file has none.
bool data_group(ZvnWrite& w) {
    int st = 0;
    DGOU73(w.nm, w.ind, w.nref, w.irec, st);
    if (w.ind != 0) return true;
    if (st == 7331) w.nref = 1;
    int code = -1;
    if (w.irec == 0 || w.irec == 1) code = w.nref;
    else if (w.irec == 2 || w.irec == 3 || w.irec == 5) code = w.irec * 10;
    else if (w.irec == 4) code = 40 + w.nref;
    if (code < 0) {
        w.ierr = -7312;
        pr("(A,A8)", "     No data group can be created for this record. IDGR: ", w.nm);
        return zvn_error(w);
    }
    const std::array<int, 3> itab{-1, 0, 0};
    PTAB73(w.nm, itab, code, st);
    if (st < 0 || PCOM00.IERR < 0) return zvn_fault(w, st < 0 ? st : -7313);
    DGOU73(w.nm, w.ind, w.nref, w.irec, st);
    if (w.ind == 0) return zvn_fault(w, -7312);
    w.ierr = 0;
    return true;
}

/// A group without reference values: the next entry of its table.
bool locate_serial(ZvnWrite& w) {
    const Desc& d = desc(w.ind);
    if (iprint() > 1) pr("(A,A8)", "     PRES73, IDGR: ", w.nm);
    const int k = d.NWTAB + 1;
    if (d.NWALL == 0 || d.NWALL < -1) return corrupted(w);
    if (!w.temp) {
        if (d.NWALL < k && !extend(w, {k, 0, 0})) return false;
        desc(w.ind).NWTAB = k;
        if (!write_header(w)) return false;
    } else {
        if (k > kMaxTableEntries) return neg_ref(w, k, 0, 0);
        desc(w.ind).NWTAB = k;
    }
    Desc& e = desc(w.ind);
    e.IDSEQ = k;
    w.i1 = k;
    w.ip = static_cast<long long>(e.IPTAB) + k;
    return true;
}

/// A group of one reference value: the entry the value names.
bool locate_one_ref(ZvnWrite& w) {
    Desc& d = desc(w.ind);
    if (at(w.r, 1) < 0) return false;
    w.i1 = nint(at(w.r, w.irec == 3 ? 3 : 2));
    const int i1 = w.i1;
    if (i1 < 1) return neg_ref(w, i1, 0, 0);
    if (w.temp) {
        if (i1 > kMaxTableEntries) return neg_ref(w, i1, 0, 0);
        w.ip = static_cast<long long>(d.IPTAB) + i1;
        if (i1 > d.NWTAB) {
            int q = d.IPTAB + d.NWTAB + 1;
            if (i1 - 1 - d.NWTAB > 0) dafiles::CDAC01(d.IATAB, q, i1 - 1 - d.NWTAB, 0);
            w.p = 0;
        } else {
            w.p = read_entry(d, static_cast<int>(w.ip));
        }
    } else if (d.NWALL < -1) {
        return corrupted(w);
    } else {
        if (d.NWALL < i1 && !extend(w, {i1, 0, 0})) return false;
        Desc& e = desc(w.ind);
        w.ip = static_cast<long long>(e.IPTAB) + i1;
        if (e.NWTAB < i1) {
            e.NWTAB = i1;
            if (!write_header(w)) return false;
        }
    }
    Desc& e = desc(w.ind);
    e.IDSEQ = i1;
    e.NWTAB = std::max(e.NWTAB, i1);
    return true;
}

/// A group of two or three reference values: the entry they name.
bool locate_refs(ZvnWrite& w) {
    Desc& d = desc(w.ind);
    const int nref = w.nref;
    if (at(w.r, 1) < 0) return false;
    w.i1 = nint(at(w.r, 2));
    w.i2 = nint(at(w.r, w.irec == 5 ? 6 : 3));
    w.i3 = nref == 3 ? nint(at(w.r, 4)) : 1;
    const int i1 = w.i1, i2 = w.i2, i3 = w.i3;
    if (i1 < 1 || i2 < 1 || i3 < 1) return neg_ref(w, i1, i2, i3);
    if (w.temp) {
        if (d.IDSEQ + 1 > kMaxTableEntries) return corrupted(w);
        ++d.IDSEQ;
        w.ip = static_cast<long long>(d.IPTAB) + d.IDSEQ;
        d.NWTAB = std::max(d.NWTAB, i1);
        d.NWTAB2 = std::max(d.NWTAB2, i2);
        if (nref == 3) d.NWTAB3 = std::max(d.NWTAB3, i3);
        w.p = 0;
        return true;
    }
    if (d.NWALL < -1) return corrupted(w);
    if (i1 > d.NWALL || i2 > d.NWALL2 || (nref == 3 && i3 > d.NWALL3)) {
        if (!extend(w, {std::max(d.NWALL, i1), std::max(d.NWALL2, i2), nref == 3 ? std::max(d.NWALL3, i3) : 0})) return false;
    }
    Desc& e = desc(w.ind);
    if (i1 > e.NWTAB || i2 > e.NWTAB2 || (nref == 3 && i3 > e.NWTAB3)) {
        e.NWTAB = std::max(e.NWTAB, i1);
        e.NWTAB2 = std::max(e.NWTAB2, i2);
        if (nref == 3) e.NWTAB3 = std::max(e.NWTAB3, i3);
        if (!write_header(w)) return false;
    }
    e.IDSEQ = i1;
    e.IDSEQ2 = i2;
    if (nref == 3) e.IDSEQ3 = i3;
    w.ip = entry_pos(e, nref, i1, i2, i3);
    return true;
}

/// The record's entry in the pointer table, the table grown where needed;
/// a temporary table in core may not grow without bound.
bool locate_entry(ZvnWrite& w) {
    w.temp = desc(w.ind).NWALL == -1;
    if (w.nref == 0) return locate_serial(w);
    if (w.nref == 1) return locate_one_ref(w);
    if (w.nref == 2 || w.nref == 3) return locate_refs(w);
    return zvn_fault(w, -7312);
}

/// The address the entry holds (a temporary table's entries are new).
bool read_pointer(ZvnWrite& w) {
    const Desc& d = desc(w.ind);
    if (iprint() > 3) pr("(A,A8,3I8)", "     PRES73, IDGR: ", w.nm, w.i1, w.i2, w.i3);
    if (w.ip < 1 || w.ip > INT_MAX) return corrupted(w);
    if (!w.temp) {
        w.p = read_entry(d, static_cast<int>(w.ip));
        if (PCOM00.IERR < 0) {
            w.ierr = -7324;
            pr("(A)", "     Error reading from pointer table.");
            return zvn_error(w);
        }
    }
    return true;
}

/// A further record of a chained group (type 5): the chain is followed to
/// its end and the new record linked after the last one.
bool append_to_chain(ZvnWrite& w, int size, int itc) {
    Desc& d = desc(w.ind);
    int l = w.p - itc;
    for (int guard = 0; guard < 10000000 && w.p > 0; ++guard) {
        l = w.p - itc;
        w.p = read_word(d.IFTAB, l);
        if (PCOM00.IERR < 0) {
            w.ierr = -7324;
            pr("(A)", "     Error reading from pointer table.");
            return zvn_error(w);
        }
    }
    int f = d.IFTAB;
    const int q = dafiles::IAMS03(f, size + itc);
    if (allocation_failed(w.ierr, q)) return zvn_error(w);
    w.p = q + itc;
    std::vector<std::int32_t> lw(static_cast<std::size_t>(itc), 0);
    lw[0] = w.p;
    int a = l;
    dafiles::MAWS02(d.IFTAB, a, itc, lw);
    lw[0] = 0;
    a = w.p - itc;
    dafiles::MAWS02(d.IFTAB, a, itc, lw);
    d.IPSEQ = l;
    return true;
}

/// The first record of a chain (type 5): entered in the pointer table, with
/// an empty link ahead of it.
bool start_chain(ZvnWrite& w, int size, int itc) {
    const Desc& d = desc(w.ind);
    int f = d.IFTAB;
    const int q = dafiles::IAMS03(f, size + itc);
    if (allocation_failed(w.ierr, q)) return zvn_error(w);
    w.p = q + itc;
    write_entry(d, static_cast<int>(w.ip), w.p);
    std::vector<std::int32_t> lw(static_cast<std::size_t>(itc), 0);
    int a = w.p - itc;
    dafiles::MAWS02(d.IFTAB, a, itc, lw);
    return true;
}

/// Room for a record of a chained group (type 5).
bool allocate_chained(ZvnWrite& w, int size, int prec) {
    const Desc& d = desc(w.ind);
    const int itc = std::max(1, dafiles::MDIP02(d.IFTAB));
    if (prec >= 2) return already(w);
    if (w.p > 0 && (d.NWALL > 0 || w.nref == 1)) {
        if (!append_to_chain(w, size, itc)) return false;
    } else if (w.p != 0 && w.nref == 1) {
        return already(w);
    } else if (!start_chain(w, size, itc)) {
        return false;
    }
    if (lib_write_error(w.ierr, -7314, "     Error writing to pointer table.")) return zvn_error(w);
    return true;
}

/// Room for a record of any other group, entered in the pointer table.
bool allocate_plain(ZvnWrite& w, int size, int prec) {
    const Desc& d = desc(w.ind);
    if (w.p != 0) return already(w);
    int q = 0;
    if (prec >= 2) {
        int f = d.IFTAB;
        q = dafiles::IAMD03(f, size);
    } else if (w.nref == 2) {
        int cs = 0;
        CHNK73(w.nm, w.i1, w.nref, d.IFTAB, q, size, cs);
        if (cs < 0) return zvn_fault(w, cs);
    } else {
        int f = d.IFTAB;
        q = dafiles::IAMS03(f, size);
    }
    if (allocation_failed(w.ierr, q)) return zvn_error(w);
    w.p = q;
    write_entry(d, static_cast<int>(w.ip), w.p);
    if (lib_write_error(w.ierr, -7314, "     Error writing to pointer table.")) return zvn_error(w);
    return true;
}

/// The record's N values written at its address.
void write_values(ZvnWrite& w, int n, int prec) {
    const Desc& d = desc(w.ind);
    if (w.nwmax < w.nw) w.ierr = 7304;
    if (prec < 2) write_reals_as_words(d.IFTAB, w.p, n, w.r);
    else {
        int a = w.p;
        dafiles::MAWT02(d.IFTAB, a, n, w.r.first(static_cast<std::size_t>(n)));
    }
    if (lib_write_error(w.ierr, -7315, "     Error writing to addressable results file.")) zvn_error(w);
}

void pres_zvn(std::string_view name, int nw, std::span<float> rval, int& nwmax, int& ierr) {
    ZvnWrite w{name, name8(name), rval, std::min<int>(nw, static_cast<int>(rval.size())), nwmax, ierr, 0, 0, 0, 0, 0, false, 0, 0, 0};
    if (!data_group(w)) return;
    const int prec = prec_of(desc(w.ind).NRTAB);
    if (!locate_entry(w) || !read_pointer(w)) return;
    desc(w.ind).IPSEQ = static_cast<int>(w.ip);
    const int n = std::min(w.nw, nwmax);
    const int size = std::max(n, nint(at(w.r, 1)));
    if (size < 1) {
        corrupted(w);
        return;
    }
    if (size > INT_MAX - 64) {
        ierr = -7318;
        pr("(A)", "     Error in allocation of result file record.");
        return pres_error(name, w.nref, ierr, w.r);
    }
    const bool room = w.irec == 5 ? allocate_chained(w, size, prec) : allocate_plain(w, size, prec);
    if (room) write_values(w, n, prec);
}

void prem_error(int ierr) { error_line("PREM73", ierr); }

/// The pointer-table entry that IREF names for PREM73 (the current one when
/// it names none), the reading position set to it; -1 when there is none.
long long prem_entry(Desc& d, int niref, int r1, int r2, int r3) {
    long long ip = -1;
    if (d.NWALL == -1) {
        if (niref == 1) {
            if (d.NWTAB != 0 && r1 >= 1 && r1 <= d.NWTAB) {
                ip = static_cast<long long>(d.IPTAB) + r1;
                d.IDSEQ = r1;
            }
        } else if (niref == 0) {
            ip = static_cast<long long>(d.IPTAB) + d.IDSEQ;
        } else if (niref == 2 || niref == 3) {
            ip = d.IPSEQ;
        }
    } else if (d.NWALL >= 1) {
        if (niref == 0) {
            if (d.NWTAB != 0 && r1 >= 0 && r1 <= d.NWTAB) {
                if (r1 > 0) d.IDSEQ = r1;
                ip = static_cast<long long>(d.IPTAB) + (r1 > 0 ? r1 : d.IDSEQ);
            }
        } else if (niref == 1) {
            if (r1 >= 1 && r1 <= d.NWTAB) {
                ip = static_cast<long long>(d.IPTAB) + r1;
                d.IDSEQ = r1;
            }
        } else if (niref == 2) {
            if (r1 >= 1 && r1 <= d.NWALL && r2 >= 1 && r2 <= d.NWALL2) {
                ip = entry_pos(d, 2, r1, r2, 1);
                d.IDSEQ = r1;
                d.IDSEQ2 = r2;
            }
        } else if (niref == 3) {
            if (r1 >= 1 && r1 <= d.NWALL && r2 >= 1 && r2 <= d.NWALL2 && r3 >= 1 && r3 <= d.NWALL3) {
                ip = entry_pos(d, 3, r1, r2, r3);
                d.IDSEQ = r1;
                d.IDSEQ2 = r2;
                d.IDSEQ3 = r3;
            }
        }
    }
    return ip;
}

/// A record too short for NW words moves to a new area of NW words: the
/// entry points to it, the old area is freed and the old words are copied.
/// P and LENREC become the new address and length; false after the error
/// lines.
bool move_record(Desc& d, int ip, int nw, int prec, int& p, int& lenrec, int& ierr) {
    int f = d.IFTAB;
    const int q = prec < 2 ? dafiles::IAMS03(f, nw) : dafiles::IAMD03(f, nw);
    if (allocation_failed(ierr, q)) {
        prem_error(ierr);
        return false;
    }
    write_entry(d, ip, q);
    if (lib_write_error(ierr, -7314, "     Error writing to pointer table.")) {
        prem_error(ierr);
        return false;
    }
    if (lenrec > 0) {
        if (prec < 2) dafiles::REMS03(d.IFTAB, p, lenrec);
        else dafiles::REMD03(d.IFTAB, p, lenrec);
    }
    const std::array<float, 1> len{static_cast<float>(nw)};
    if (prec < 2) write_reals_as_words(d.IFTAB, q, 1, len);
    else {
        int a = q;
        dafiles::MAWT02(d.IFTAB, a, 1, len);
    }
    std::array<float, 300> buf{};
    for (int k = 2; k <= lenrec; k += 300) {
        const int m = std::min(300, lenrec - k + 1);
        const std::span<float> b(buf.data(), static_cast<std::size_t>(m));
        if (prec < 2) {
            read_words_as_reals(d.IFTAB, p + k - 1, m, b);
            write_reals_as_words(d.IFTAB, q + k - 1, m, b);
        } else {
            int a = p + k - 1, c = q + k - 1;
            dafiles::MARD02(d.IFTAB, a, m, b);
            dafiles::MAWT02(d.IFTAB, c, m, b);
        }
    }
    if (lib_write_error(ierr, -7315, "     Error writing to addressable results file.")) {
        prem_error(ierr);
        return false;
    }
    p = q;
    lenrec = nw;
    return true;
}

void prem_zvn(std::string_view name, int nw, std::span<const int> iref, int niref, int iprec, std::span<float> rval,
              int nwmax, int& ierr) {
    const std::string nm = name8(name);
    nw = std::min<int>(nw, static_cast<int>(rval.size()));
    int ind = 0, nref = 0, irec = 0, st = 0;
    DGOU73(nm, ind, nref, irec, st);
    if (ind == 0) {
        ierr = 7309;
        pr("(A,A8)", "     Pointer table does not exist, IDGR:", nm);
        return;
    }
    Desc& d = desc(ind);
    auto ref = [&](int k) { return k < static_cast<int>(iref.size()) ? iref[static_cast<std::size_t>(k)] : 0; };
    const int r1 = ref(0), r2 = ref(1), r3 = ref(2);
    const long long ip = prem_entry(d, niref, r1, r2, r3);
    if (ip < 1 || ip > INT_MAX) {
        ierr = 7305;
        if (iprint() >= 1) pr("(A,A,A8,A,I8,A,3I8)", "     Reference outside pointer table.", " IDGR:", nm, " NIREF:", niref, " IREF:", r1, r2, r3);
        return;
    }
    int p = read_entry(d, static_cast<int>(ip));
    if (PCOM00.IERR < 0) {
        ierr = -7324;
        pr("(A)", "     Error reading from pointer table.");
        return prem_error(ierr);
    }
    if (p < 1) {
        ierr = 7306;
        if (iprint() >= 1) pr("(A,A,A8,A,I8,A,3I8)", "     Record does not exist.", " IDGR:", nm, " NIREF:", niref, " IREF:", r1, r2, r3);
        return;
    }
    const int prec = prec_of(d.NRTAB);
    std::array<float, 1> first{};
    if (prec < 2) read_words_as_reals(d.IFTAB, p, 1, first);
    else {
        int q = p;
        dafiles::MARD02(d.IFTAB, q, 1, first);
    }
    if (PCOM00.IERR < 0) {
        ierr = -7325;
        pr("(A)", "     Error reading from results file.");
        return prem_error(ierr);
    }
    int lenrec = nint(first[0]);
    if (iprec < 1 || static_cast<long long>(p) + std::max(lenrec, nw) > INT_MAX) {
        ierr = -7325;
        pr("(A)", "     Error reading from results file.");
        return prem_error(ierr);
    }
    if (lenrec < nw) {
        if (irec == 5) {
            ierr = -7353;
            pr("(A,A8,A)", "     Data group type 5. IDGR:", nm, " cannot be extended by PREM73");
            pr("(24X,A,I8,A,I8)", "NWR: ", lenrec, " NWG: ", nw);
            return prem_error(ierr);
        }
        if (!move_record(d, static_cast<int>(ip), nw, prec, p, lenrec, ierr)) return;
    }
    if (lenrec < iprec) {
        ierr = 7332;
        if (iprint() >= 1) {
            pr("(A,A,A8,A,I8,A,3I8)", "     Pointer is outside record size.", " IDGR:", nm, " NIREF:", niref, " IREF:", r1, r2, r3);
            pr("(36X,A,I8,A,I8,A,I8)", " IPREC:", iprec, " NREC:", nwmax, " NWR: ", lenrec);
        }
        return;
    }
    int n = lenrec - iprec + 1;
    if (std::min(nwmax, nw) < n) {
        ierr = 7304;
        n = std::min(nwmax, nw);
    }
    if (n > 0) {
        if (prec < 2) write_reals_as_words(d.IFTAB, p - 1 + iprec, n, rval);
        else {
            int a = p - 1 + iprec;
            dafiles::MAWT02(d.IFTAB, a, n, std::span<const float>(rval).first(static_cast<std::size_t>(n)));
        }
    }
    if (lib_write_error(ierr, -7315, "     Error writing to addressable results file.")) return prem_error(ierr);
}

}  // namespace

void PRES73(std::string_view name, int nw, std::span<float> rval, int& nwmax, int& ierr) {
    ierr = 0;
    nwmax = std::min<int>(nwmax, static_cast<int>(rval.size()));
    ResultFile* out = cur_out();
    if (out != nullptr && out->is("PERKAM")) return pres_zvn(name, nw, rval, nwmax, ierr);
    if (out != nullptr && (out->is("FORMATTED") || out->is("UNFORMATTED"))) return pres_seq(*out, name, nw, rval, nwmax, ierr);
    ierr = -7308;
    pr("(A)", "     Impossible file type.");
    pres_error(name, 0, ierr, rval);
}

void PREM73(std::string_view name, int nw, std::span<const int> iref, int niref, int iprec, std::span<float> rval,
            int& nwmax, int& ierr) {
    ierr = 0;
    nwmax = std::min<int>(nwmax, static_cast<int>(rval.size()));
    ResultFile* out = cur_out();
    if (out != nullptr && out->is("PERKAM")) return prem_zvn(name, nw, iref, niref, iprec, rval, nwmax, ierr);
    if (out != nullptr && (out->is("FORMATTED") || out->is("UNFORMATTED"))) return prem_seq(*out, name, nw, rval, nwmax, ierr);
    ierr = -7308;
    pr("(A,A)", "     Impossible file type for operation.", out ? out->kind : std::string(11, ' '));
    error_line("PREM73", ierr);
}

}  // namespace ifile
