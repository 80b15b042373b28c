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
    std::string t(72, ' ');
    frame::IOERRT(ios, t);
    pr("(5X,A)", plat::trim(t));
}

void put(std::span<float> r, int k, float v) {
    if (k >= 1 && k <= static_cast<int>(r.size())) r[static_cast<std::size_t>(k - 1)] = v;
}

/// Stepping of the reading position: false when the group is exhausted.
bool step(Desc& d, int nref) {
    const int order = (d.ISEQOR >= 1 && d.ISEQOR <= 3) ? d.ISEQOR : 1;
    if (nref <= 1) {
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
            if (i1 <= 0) { i1 = 1; i2 = 1; return true; }
            if (i2 < n2) { ++i2; return true; }
            if (i1 < n1) { ++i1; i2 = 1; return true; }
            return false;
        }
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
    const bool start = order == 1 ? i1 <= 0 : i2 <= 0;
    if (start) { i1 = i2 = i3 = 1; return true; }
    if (*fast < nf) { ++*fast; return true; }
    if (*mid < nm) { ++*mid; *fast = 1; return true; }
    if (*slow < ns) { ++*slow; *mid = 1; *fast = 1; return true; }
    return false;
}

void restart(Desc& d, int nref) {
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
    ierr = 0;
    Desc& d = desc(ind);
    const int prec = prec_of(d.NRTAB);
    int itc = 1;
    int p = 0;
    if (irec == 5) itc = std::max(1, dafiles::MDIP02(d.IFTAB));
    if (irec == 5 && d.IPSEQ > 0) {
        p = d.IPSEQ;
    } else {
        if (nref >= 2 && d.NWALL <= 0) {
            ierr = 7321;
            if (iprint() > 0) pr("(A,A8)", "     Pointer table is temporary and not completed.", name8(idgr));
            return;
        }
        while (true) {
            if (!step(d, nref)) {
                ierr = 7303;
                if (iprint() > 0) pr("(A,A8)", "     End of data group type.", name8(idgr));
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
            if (p >= 1) break;
        }
    }
    if (irec == 5) {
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
    if (PCOM00.IERR >= 0 && nw <= 0) {
        ierr = -7356;
        pr("(A,A,A8)", "     Record is empty or destroyed.", " IDGR:", name8(idgr));
        pr("(A,I12,A,I8)", "     POINTER:", p, " NWG:", nw);
        pr("(A,I4,A,3I8)", "     NREF:", nref, " IREF:", d.IDSEQ, d.IDSEQ2, d.IDSEQ3);
        return error_line(who, ierr);
    }
    if (nw > nwmax) {
        ierr = 7304;
        nw = nwmax;
    }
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
        std::vector<std::int32_t> w(static_cast<std::size_t>(nw));
        for (int k = 0; k < nw; ++k) w[static_cast<std::size_t>(k)] = f2w(rval[static_cast<std::size_t>(k)]);
        dafiles::RCSW00(idgr, d.IFTAB, w, nw);
        for (int k = 0; k < nw; ++k) rval[static_cast<std::size_t>(k)] = w2f(w[static_cast<std::size_t>(k)]);
    }
    if (iprint() > 3)
        pr(twin ? "(21X,A8,1P,4E16.8)" : "(19X,A8,1P,4E16.8)", name8(idgr),
           std::span<const float>(rval.data(), static_cast<std::size_t>(std::min(nw, 4))));
}

void sequential(bool twin, std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr) {
    const char* who = twin ? "GREC73_R" : "GREC73";
    ResultFile& f = *cur_in();
    const bool zvf = f.is("FORMATTED");
    const int unit = f.unit;
    auto fail_read = [&](int ios) {
        ierr = zvf ? -7326 : -7327;
        read_error(zvf, f, ios, !twin);
        error_line(who, ierr);
    };
    auto end_inside = [&] {
        ierr = zvf ? -7326 : -7327;
        pr("(A)", "     End of file inside a record of the results file.");
        error_line(who, ierr);
    };
    auto too_long = [&](std::string_view text) {
        ierr = zvf ? -7326 : -7327;
        pr("(A,A,A8)", text, " IDGR: ", name8(idgr));
        error_line(who, ierr);
    };
    // The values of continuation lines or of one record, into V.
    auto get_values = [&](std::span<float> v, int width) -> int {
        if (v.empty()) return 0;
        if (zvf) return zvf_get_cont(unit, v, width);
        return zvu_get_reals(unit, v);
    };
    auto get_line = [&](std::string& name, std::span<float> v4) -> int {
        if (zvf) return zvf_get_header(unit, name, v4, f.width);
        return zvu_get_header(unit, name, v4);
    };
    if (!width_ok(f.width)) {
        ierr = zvf ? -7326 : -7327;
        pr("(A,I6)", "     Unsupported line width code of the results file:", f.width);
        return error_line(who, ierr);
    }
    for (int guard = 0; guard < 100000000; ++guard) {
        std::string name(8, ' ');
        std::array<float, 4> h{};
        if (!plat::is_blank(f.name)) {
            name = name8(f.name);
            std::copy(f.pend.begin() + 1, f.pend.end(), h.begin());
            f.name = std::string(8, ' ');
        } else {
            const int ios = get_line(name, h);
            if (ios == fio::IOS_END) {
                ierr = -7301;
                pr("(A)", "     End of result file data.");
                return;
            }
            if (ios != 0) return fail_read(ios);
        }
        if (idgr.empty()) idgr = name;
        else plat::assign(idgr, name);
        if (iprint() > 1) pr("(A,A,A,A8)", "     ", who, ", IDGR: ", name);
        if (iprint() > 2) pr(twin ? "(21X,A8,1P,4E16.8)" : "(19X,A8,1P,4E16.8)", name, h);
        const int n0 = nint(h[0]);
        const std::string_view t = plat::trim(name);
        int ind = 0, nref = 0, irec = 0, look = 0;
        bool definition = n0 < 0;
        if (definition && twin && zvf) {
            DGIN73(name, ind, nref, irec, look);
            if (ind > 0 || irec == 2 || irec == 3 || irec == 4) definition = false;
        }
        if (definition) {
            const int n = -static_cast<long long>(n0) > 1000 ? 1001 : -n0;
            if (n > 1000) return too_long("     Data group definition record too long.");
            std::vector<float> v(static_cast<std::size_t>(n) + 1, 0.0f);
            for (int k = 1; k <= 4 && k <= n; ++k) v[static_cast<std::size_t>(k)] = h[static_cast<std::size_t>(k - 1)];
            std::array<int, 3> itab{0, 0, 0};
            int ntab = 0;
            ResultFile* out = cur_out();
            if (n <= 3) {
                ntab = n - 1;
                itab = {nint(h[1]), nint(h[2]), 0};
                if (out) out->width = f.width;
            } else {
                ntab = nint(h[1]);
                itab = {nint(h[2]), nint(h[3]), 0};
                if (n >= 5) {
                    if (zvf) {
                        const int ios = zvf_get_cont(unit, std::span<float>(v).subspan(5, static_cast<std::size_t>(n - 4)), 16);
                        if (ios == fio::IOS_END) return end_inside();
                        if (ios != 0) return fail_read(ios);
                    } else {
                        const int ios = zvu_get_reals(unit, std::span<float>(v).subspan(5, static_cast<std::size_t>(n - 4)));
                        if (ios == fio::IOS_END) return end_inside();
                        if (ios != 0) return fail_read(ios);
                    }
                    itab[2] = nint(v[5]);
                }
                if (ntab < 0 || ntab > 999) return too_long("     Data group definition with a type code that is no type code.");
                if (static_cast<long long>(ntab) + 2 < n) {
                    const int wv = nint(v[static_cast<std::size_t>(ntab + 3)]);
                    if (out) out->width = wv;
                    if (wv == 24) ntab += 200;
                } else if (out) {
                    out->width = f.width;
                }
            }
            int st = 0;
            PTAB73(name, itab, ntab, st);
            if (st < 0) {
                ierr = st;
                return error_line(who, ierr);
            }
            ierr = 0;
            if (twin) plat::assign(idgr, "");
            continue;
        }
        if (name == "IEND    ") {
            for (int k = 1; k <= 4; ++k) put(rval, k, h[static_cast<std::size_t>(k - 1)]);
            nw = std::min(4, nwmax);
            if (n0 == 0 || n0 == 2 || n0 == 4) {
                ierr = 7301;
                if (iprint() > 0) pr("(A)", "     End of result file data.");
            } else if (n0 == 1) {
                ierr = 7302;
                if (iprint() > 0) pr("(A)", "     End of superelement results.");
            } else {
                ierr = 0;
            }
            return;
        }
        if (name == "ENDFILE ") {
            ierr = -7301;
            pr("(A)", "     End of result file data.");
            return;
        }
        if (name == "IRECSIZE") {
            const int s = nint(h[1]);
            if (s < 1) return too_long("     Record size of the results file not usable.");
            f.recsize = s;
            continue;
        }
        if (name == "TEXT    " || name == "DATE    ") {
            if (iprint() > 0) pr("(19X,A8)", name);
            const int l = std::max(0, nint(h[2]));
            for (int k = 2; k <= 5; ++k) put(rval, k, h[static_cast<std::size_t>(k - 2)]);
            put(rval, 1, 5.0f);
            nw = 5;
            int p = 6;
            for (int k = 1; k <= l; ++k) {
                if (p + 19 - 1 > nwmax) {
                    ierr = 7304;
                    nwmax = p - 1;
                    f.pend[3] = static_cast<float>(k);
                    f.pend[4] = static_cast<float>(l);
                    put(rval, 1, static_cast<float>(nw));
                    return;
                }
                std::string line(72, ' ');
                const int ios = zvf ? zvf_get_text(unit, line, false) : zvu_get_text(unit, line);
                if (ios == fio::IOS_END) return end_inside();
                if (ios != 0) return fail_read(ios);
                if (iprint() > 0) pr("(A,A)", "     ", line);
                std::vector<std::int32_t> w(19);
                int n = 0, m = 0;
                dafiles::TXPK01(line, n, w, m, 1);
                for (int j = 0; j < m; ++j) rval[static_cast<std::size_t>(p - 1 + j)] = w2f(w[static_cast<std::size_t>(j)]);
                p += m;
                nw += m;
            }
            put(rval, 1, static_cast<float>(nw));
            return;
        }
        if (name == "BNWALO  " || name == "BEWALO1 ") {
            for (int k = 2; k <= 5; ++k) put(rval, k, h[static_cast<std::size_t>(k - 2)]);
            const long long v3 = nint(h[2]), v4 = nint(h[3]);
            const long long len = name == "BNWALO  " ? 5 + v4 * (v3 + 1) : 6 + v4 * (3 * v3 + 4);
            if (v3 < 0 || v4 < 0 || v3 > 1000000 || v4 > 1000000 || len > INT_MAX)
                return too_long("     Record length of the results file not usable.");
            put(rval, 1, static_cast<float>(len));
            nw = static_cast<int>(len);
            if (len > nwmax) {
                ierr = 7304;
                nw = nwmax;
            }
            if (nw > 5) {
                const int ios = get_values(rval.subspan(5, static_cast<std::size_t>(nw - 5)), 16);
                if (ios == fio::IOS_END) return end_inside();
                if (ios != 0) return fail_read(ios);
            }
            return;
        }
        if (t.substr(0, 6) == "FORMAT") {
            if (name == "FORMAT16") {
                f.width = 16;
                continue;
            }
            if (name == "FORMAT24") {
                f.width = 24;
                ierr = 7354;
                nw = 0;
                return;
            }
            const float tv = std::trunc(h[1]);
            if (tv <= 16.0f) {
                f.width = static_cast<int>(std::max(tv, -1.0e6f));
                continue;
            }
            if (tv == 24.0f) {
                f.width = 24;
                ierr = 7354;
                nw = 0;
                return;
            }
        }
        if (plat::is_blank(name)) {
            pr("(A,A8)", "     Unsupported data type ignored.", name);
            continue;
        }
        // An ordinary record.
        DGIN73(name, ind, nref, irec, ierr);
        if (irec == 0 || irec == 1) {
            int nn = n0;
            for (int k = 1; k <= 4; ++k) put(rval, k, h[static_cast<std::size_t>(k - 1)]);
            if (nn < 0) nn = 0;
            if (!zvf && f.recsize > 0) {
                int left = nn - 4, p = 5;
                nw = nn;
                while (left > 0) {
                    const int m = std::min(f.recsize, left);
                    if (static_cast<long long>(p) + m - 1 > nwmax) {
                        ierr = 7304;
                        nw = p - 1;
                        f.pend[1] = static_cast<float>(left);
                        return;
                    }
                    const int ios = zvu_get_reals(unit, rval.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(m)));
                    if (ios == fio::IOS_END) return end_inside();
                    if (ios != 0) return fail_read(ios);
                    p += m;
                    left -= m;
                }
                f.pend[1] = 0;
                return;
            }
            int n = nn;
            if (nwmax < nn) {
                n = nwmax / 4 * 4;
                ierr = 7304;
                f.pend[1] = static_cast<float>(nn - n);
            } else {
                f.pend[1] = 0;
            }
            nw = n;
            if (zvf) {
                if (n > 4) {
                    const int ios = zvf_get_cont(unit, rval.subspan(4, static_cast<std::size_t>(n - 4)), f.width);
                    if (ios == fio::IOS_END) return end_inside();
                    if (ios != 0) return fail_read(ios);
                }
                return;
            }
            // Unformatted without a record size: line records.
            for (int p = 5; p <= n; p += 4) {
                if (p + 3 > nwmax) {
                    ierr = 7304;
                    nwmax = p - 1;
                    return;
                }
                std::string ln(8, ' ');
                std::array<float, 4> v{};
                const int ios = zvu_get_header(unit, ln, v);
                if (ios == fio::IOS_END) {
                    f.name = "ENDFILE ";
                    return;
                }
                if (ios != 0) return fail_read(ios);
                if (!plat::is_blank(ln)) {
                    f.name = ln;
                    std::copy(v.begin(), v.end(), f.pend.begin() + 1);
                    return;
                }
                for (int j = 0; j < 4; ++j) put(rval, p + j, v[static_cast<std::size_t>(j)]);
            }
            return;
        }
        if (irec == 4) {
            for (int k = 1; k <= 4; ++k) put(rval, k, h[static_cast<std::size_t>(k - 1)]);
            const int k3 = std::max(0, nint(h[2])), k4 = std::max(0, nint(h[3]));
            const int l1 = k3 / 100, w1 = k3 % 100, l2 = k4 / 100, w2 = k4 % 100;
            if (w1 > 64 || w2 > 64) return too_long("     Text line longer than 64 characters.");
            int p = 5;
            for (int grp = 1; grp <= 2; ++grp) {
                const int l = grp == 1 ? l1 : l2, wdt = grp == 1 ? w1 : w2;
                const int words = wdt > 0 ? (wdt - 1) / 4 + 2 : 1;
                for (int k = 1; k <= l; ++k) {
                    if (p + words - 1 > nwmax) {
                        if (grp == 1) return too_long("     Record is too long to fit in record array.");
                        ierr = 7304;
                        nwmax = p - 1;
                        f.pend[3] = static_cast<float>(k);
                        f.pend[4] = static_cast<float>(l2);
                        put(rval, 1, h[0]);
                        nw = p - 1;
                        return;
                    }
                    std::string line(static_cast<std::size_t>(std::max(wdt, 1)), ' ');
                    const int ios = zvf ? zvf_get_text(unit, line, true) : zvu_get_text(unit, line);
                    if (ios == fio::IOS_END) return end_inside();
                    if (ios != 0) return fail_read(ios);
                    line.resize(static_cast<std::size_t>(wdt));
                    std::array<std::int32_t, 20> w{};
                    int n = 0, m = 0;
                    if (wdt > 0) {
                        dafiles::TXPK01(line, n, w, m, 1);
                    } else {
                        w[0] = 1;
                        m = 1;
                    }
                    for (int j = 0; j < m; ++j) rval[static_cast<std::size_t>(p - 1 + j)] = w2f(w[static_cast<std::size_t>(j)]);
                    p += m;
                    if (iprint() > 2) pr("(8X,A)", line);
                }
            }
            nw = p - 1;
            put(rval, 1, static_cast<float>(nw));
            return;
        }
        // Records without a count.
        for (int k = 2; k <= 5; ++k) put(rval, k, h[static_cast<std::size_t>(k - 2)]);
        put(rval, 1, 5.0f);
        nw = std::min(5, nwmax);
        for (int p = 6;; p += 4) {
            if (p + 3 > nwmax) {
                ierr = 7304;
                nwmax = p - 1;
                return;
            }
            std::string ln(8, ' ');
            std::array<float, 4> v{};
            const int ios = get_line(ln, v);
            if (ios == fio::IOS_END) {
                f.name = "ENDFILE ";
                f.pend[1] = 0;
                return;
            }
            if (ios != 0) return fail_read(ios);
            if (!plat::is_blank(ln)) {
                f.name = name8(ln);
                std::copy(v.begin(), v.end(), f.pend.begin() + 1);
                return;
            }
            for (int j = 0; j < 4; ++j) put(rval, p + j, v[static_cast<std::size_t>(j)]);
            nw = p + 3;
            put(rval, 1, static_cast<float>(nw));
        }
    }
}

void grec(bool twin, std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr) {
    ierr = 0;
    nw = 0;
    nwmax = std::min<int>(nwmax, static_cast<int>(rval.size()));
    const ResultFile* f = cur_in();
    if (f != nullptr && f->is("PERKAM")) return direct(twin, idgr, nw, rval, nwmax, ierr);
    if (f != nullptr && (f->is("FORMATTED") || f->is("UNFORMATTED"))) return sequential(twin, idgr, nw, rval, nwmax, ierr);
    ierr = -7308;
    pr("(A,A)", "     Impossible file type for operation. ", kind_in());
    error_line(twin ? "GREC73_R" : "GREC73", ierr);
}

}  // namespace

void GREC73(std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr) {
    grec(false, idgr, nw, rval, nwmax, ierr);
}
void GREC73_R(std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr) {
    grec(true, idgr, nw, rval, nwmax, ierr);
}

}  // namespace ifile
