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
    pr("(A,2I6)", " *** ERROR RETURN FROM PRES73, ERROR FLAG =", ierr, PCOM00.IERR);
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

void pres_seq(ResultFile& out, std::string_view name, int nw, std::span<float> rval, int& nwmax, int& ierr) {
    const bool zvf = out.is("FORMATTED");
    const int unit = out.unit;
    const std::string nm = name8(name);
    const std::string_view t = plat::trim(nm);
    const bool control = t == "IEND" || (t.size() >= 6 && t.substr(0, 6) == "FORMAT");
    int nref = 0, irec = 0, lenrec = 0;
    nw = std::min<int>(nw, static_cast<int>(rval.size()));
    if (!zvf && t == "IRECSIZE") {
        irec = 0;
        const int s = nint(at(rval, 2));
        if (s < 1) {
            ierr = -7317;
            pr("(A,A8)", "     Record size not usable. IDGR: ", nm);
            return pres_error(name, 0, ierr, rval);
        }
        out.recsize = s;
        out.recsize_told = true;
        lenrec = nint(at(rval, 1));
    } else if (!zvf && control) {
        irec = 0;
        lenrec = 4;
    } else {
        lookup_read(nm, nref, irec);
        lenrec = nint(at(rval, 1));
    }
    out.name = nm;
    if (!width_ok(out.width)) {
        ierr = zvf ? -7316 : -7317;
        pr("(A,I6)", "     Unsupported line width code of the results file:", out.width);
        return pres_error(name, nref, ierr, rval);
    }
    std::span<const float> r(rval);
    int ios = 0;
    auto header16 = [&](std::span<const float> v) {
        return zvf ? zvf_put_header(unit, nm, v, 16) : zvu_put_header(unit, nm, v);
    };
    // Text lines from word P on: L lines of 72 characters (TEXT, DATE).
    auto text_lines = [&](int p, int from, int l) -> bool {
        for (int k = from; k <= l; ++k) {
            std::string line(72, ' ');
            int nchar = 0;
            const int w = unpack_at(r, p, nw, line, nchar);
            if (w == 0) {
                ierr = zvf ? -7316 : -7317;
                pr("(A,A8)", "     Text record destroyed. IDGR: ", nm);
                pres_error(name, nref, ierr, rval);
                return false;
            }
            p += w;
            ios = zvf ? zvf_put_text(unit, line) : zvu_put_text(unit, line);
            if (ios != 0) return false;
            if (iprint() > 2) pr("(8X,A)", line);
            if (k < l && p - 1 + w > nwmax) {
                nwmax = p - 1;
                ierr = 7304;
                if (ResultFile* in = cur_in()) {
                    in->pend[3] = static_cast<float>(k + 1);
                    in->pend[4] = static_cast<float>(l);
                }
                return true;
            }
        }
        return true;
    };
    if (irec == 0 || irec == 1) {
        if (zvf) {
            int n = std::min(nw, nwmax);
            if (lenrec > nwmax) {
                n = n / 4 * 4;
                nwmax = n;
                ierr = 7304;
            }
            if (n <= 4) {
                if (control) ios = zvf_put_short(unit, nm, part(r, 1, n));
                else ios = zvf_put_header(unit, nm, part(r, 1, n), out.width);
            } else {
                ios = zvf_put_header(unit, nm, part(r, 1, 4), out.width);
                if (ios == 0) ios = zvf_put_cont(unit, part(r, 5, n), out.width);
            }
        } else {
            const int s = out.recsize;
            if (lenrec > 4 && s >= 1 && !out.recsize_told) {
                // The rest of a counted record goes out in records of the
                // record size, which a reader learns only from an IRECSIZE
                // record; a file written record by record has none unless its
                // writer put one first.
                const std::array<float, 4> rs{2.0f, static_cast<float>(s), 0.0f, 0.0f};
                ios = zvu_put_header(unit, "IRECSIZE", rs);
                out.recsize_told = ios == 0;
            }
            const std::array<float, 4> h{at(r, 1), at(r, 2), at(r, 3), at(r, 4)};
            if (ios == 0) ios = zvu_put_header(unit, nm, h);
            const int avail = std::min(nw, nwmax);
            const int total = std::min(lenrec, avail);
            if (ios == 0 && total > 4 && s < 1) {
                ierr = -7317;
                pr("(A,A8)", "     Record size not set before a long record. IDGR: ", nm);
                return pres_error(name, nref, ierr, rval);
            }
            for (int p = 5; ios == 0 && p <= total;) {
                const int m = std::min(s, total - p + 1);
                ios = zvu_put_reals(unit, part(r, p, p + m - 1));
                p += m;
                const int rest = total - p + 1;
                if (rest > 0 && rest < s && nw > nwmax) {
                    nwmax = p - 1;
                    ierr = 7304;
                    break;
                }
            }
        }
    } else if (irec == 4 && nref == 0) {
        ios = header16(part(r, 2, 5));
        const int l = std::max(0, nint(at(r, 4)));
        if (ios == 0 && !text_lines(6, 1, l) && ierr < 0) return;
    } else if (irec == 4 && nref == 1) {
        if (zvf) {
            if (!rval.empty()) rval[0] = 4.0f;
        }
        ios = header16(part(r, 1, 4));
        int p = 5;
        for (int grp = 3; ios == 0 && grp <= 4; ++grp) {
            const int kk = std::max(0, nint(at(r, grp)));
            const int lines = kk / 100, wdt = kk % 100;
            if (wdt > 64) {
                ierr = zvf ? -7316 : -7317;
                pr("(A,A8)", "     Text line longer than 64 characters. IDGR: ", nm);
                return pres_error(name, nref, ierr, rval);
            }
            for (int k = 1; ios == 0 && k <= lines; ++k) {
                std::string line(64, ' ');
                int nchar = 0;
                const int w = unpack_at(r, p, nw, line, nchar);
                if (w == 0 || nchar > 64) {
                    ierr = zvf ? -7316 : -7317;
                    pr("(A,A8)", "     Text record destroyed or line longer than 64 characters. IDGR: ", nm);
                    return pres_error(name, nref, ierr, rval);
                }
                p += w;
                if (zvf) ios = fio::write(unit, "(8X,A)", std::string_view(line).substr(0, static_cast<std::size_t>(nchar)));
                else ios = zvu_put_text(unit, std::string_view(line).substr(0, static_cast<std::size_t>(wdt)));
                if (!zvf && grp == 4 && k < lines && p - 1 + w > nwmax) {
                    nwmax = p - 1;
                    ierr = 7304;
                    if (ResultFile* in = cur_in()) {
                        in->pend[3] = static_cast<float>(k + 1);
                        in->pend[4] = static_cast<float>(lines);
                    }
                    break;
                }
            }
        }
    } else if (irec == 4) {
        // more than one reference value: nothing is written
    } else {
        int n = std::min(nw, nwmax);
        if (nwmax < lenrec) {
            n = 4 * (n / 4) + 1;
            nwmax = n;
            ierr = 7304;
        }
        if (zvf) {
            ios = zvf_put_header(unit, nm, part(r, 2, std::min(n, 5)), out.width);
            if (ios == 0 && n >= 6) ios = zvf_put_cont(unit, part(r, 6, n), out.width);
        } else {
            const std::array<float, 4> h{at(r, 2), at(r, 3), at(r, 4), at(r, 5)};
            ios = zvu_put_header(unit, nm, h);
            out.name = std::string(8, ' ');
            for (int p = 6; ios == 0 && p <= n; p += 4) {
                if (p + 3 > nwmax) {
                    nwmax = p - 1;
                    break;
                }
                std::array<float, 4> v{};
                for (int j = 0; j < 4; ++j) {
                    const int k = p + j;
                    if (k > n && k <= static_cast<int>(rval.size())) rval[static_cast<std::size_t>(k - 1)] = 0.0f;
                    v[static_cast<std::size_t>(j)] = k <= n ? at(r, k) : 0.0f;
                }
                ios = fio::write_unf(unit, std::string(8, ' '), v);
            }
        }
    }
    if (!zvf && t.size() >= 6 && t.substr(0, 6) == "FORMAT") out.width = static_cast<int>(std::trunc(at(r, 2)));
    if (t == "IEND") out.name = std::string(8, ' ');
    if (ios != 0) {
        ierr = write_fail(zvf, ios, "PRES73");
        return pres_error(name, nref, ierr, rval);
    }
    if (iprint() > 2) pr("(A,A8,I8)", "     PRES73, IDGR: ", nm, nw);
}

void prem_seq(ResultFile& out, std::string_view name, int nw, std::span<float> rval, int& nwmax, int& ierr) {
    const bool zvf = out.is("FORMATTED");
    const int unit = out.unit;
    const std::string nm = name8(name);
    nw = std::min<int>(nw, static_cast<int>(rval.size()));
    auto err_line = [&] { pr("(A,I6)", " *** ERROR RETURN FROM PREM73, ERROR FLAG =", ierr); };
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

void pres_zvn(std::string_view name, int nw, std::span<float> rval, int& nwmax, int& ierr) {
    const std::string nm = name8(name);
    std::span<const float> r(rval);
    nw = std::min<int>(nw, static_cast<int>(rval.size()));
    int ind = 0, nref = 0, irec = 0, st = 0;
    DGOU73(nm, ind, nref, irec, st);
    if (ind == 0) {
        if (st == 7331) nref = 1;
        int code = -1;
        if (irec == 0 || irec == 1) code = nref;
        else if (irec == 2 || irec == 3 || irec == 5) code = irec * 10;
        else if (irec == 4) code = 40 + nref;
        if (code < 0) {
            ierr = -7312;
            pr("(A,A8)", "     No data group can be created for this record. IDGR: ", nm);
            return pres_error(name, nref, ierr, r);
        }
        const std::array<int, 3> itab{-1, 0, 0};
        PTAB73(nm, itab, code, st);
        if (st < 0 || PCOM00.IERR < 0) {
            ierr = st < 0 ? st : -7313;
            return pres_error(name, nref, ierr, r);
        }
        DGOU73(nm, ind, nref, irec, st);
        if (ind == 0) {
            ierr = -7312;
            return pres_error(name, nref, ierr, r);
        }
        ierr = 0;
    }
    const int prec = prec_of(desc(ind).NRTAB);
    auto extend = [&](std::array<int, 3> sizes) -> bool {
        int es = 0;
        PTAB73(nm, sizes, nref, es);
        if (es < 0) {
            ierr = es;
            pres_error(name, nref, ierr, r);
            return false;
        }
        ierr = 7305;
        if (iprint() > 0) pr("(A,A8,I8)", "     Pointer table extended.", nm, nref);
        return true;
    };
    auto neg_ref = [&](int i1, int i2, int i3) {
        ierr = -7336;
        pr("(A,A8,A,I8,A,3I8)", "     Reference is zero or negative. IDGR:", nm, "  NREF:", nref, "  IREF:", i1, i2, i3);
        pres_error(name, nref, ierr, r);
    };
    auto corrupted = [&] {
        ierr = -7337;
        const Desc& d = desc(ind);
        pr("(A,A8)", "     Pointer table is empty or corrupted, IDGR:", nm);
        const std::array<int, 8> v{d.IATAB, d.IPTAB, d.NWTAB, d.NWALL, d.IDSEQ, d.IFTAB, d.NRTAB, d.IPSEQ};
        const char* lab[8] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
        for (int k = 0; k < 8; ++k) pr("(9X,A,I10)", lab[k], v[static_cast<std::size_t>(k)]);
        pres_error(name, nref, ierr, r);
    };
    // A temporary table in core may not grow without bound.
    long long ip = 0;
    int p = 0;
    bool temp = false;
    int i1 = 0, i2 = 0, i3 = 0;
    {
        Desc& d = desc(ind);
        temp = d.NWALL == -1;
        if (nref == 0) {
            if (iprint() > 1) pr("(A,A8)", "     PRES73, IDGR: ", nm);
            const int k = d.NWTAB + 1;
            if (d.NWALL == 0 || d.NWALL < -1) return corrupted();
            if (!temp) {
                if (d.NWALL < k && !extend({k, 0, 0})) return;
                Desc& e = desc(ind);
                e.NWTAB = k;
                int hs = 0;
                PHED73(nm, ind, nref, hs);
                if (hs < 0) {
                    ierr = hs;
                    return pres_error(name, nref, ierr, r);
                }
            } else {
                if (k > kMaxTableEntries) return neg_ref(k, 0, 0);
                desc(ind).NWTAB = k;
            }
            Desc& e = desc(ind);
            e.IDSEQ = k;
            i1 = k;
            ip = static_cast<long long>(e.IPTAB) + k;
        } else if (nref == 1) {
            if (at(r, 1) < 0) return;
            i1 = nint(at(r, irec == 3 ? 3 : 2));
            if (i1 < 1) return neg_ref(i1, 0, 0);
            if (temp) {
                if (i1 > kMaxTableEntries) return neg_ref(i1, 0, 0);
                ip = static_cast<long long>(d.IPTAB) + i1;
                if (i1 > d.NWTAB) {
                    int q = d.IPTAB + d.NWTAB + 1;
                    if (i1 - 1 - d.NWTAB > 0) dafiles::CDAC01(d.IATAB, q, i1 - 1 - d.NWTAB, 0);
                    p = 0;
                } else {
                    p = read_entry(d, static_cast<int>(ip));
                }
            } else if (d.NWALL < -1) {
                return corrupted();
            } else {
                if (d.NWALL < i1 && !extend({i1, 0, 0})) return;
                Desc& e = desc(ind);
                ip = static_cast<long long>(e.IPTAB) + i1;
                if (e.NWTAB < i1) {
                    e.NWTAB = i1;
                    int hs = 0;
                    PHED73(nm, ind, nref, hs);
                    if (hs < 0) {
                        ierr = hs;
                        return pres_error(name, nref, ierr, r);
                    }
                }
            }
            Desc& e = desc(ind);
            e.IDSEQ = i1;
            e.NWTAB = std::max(e.NWTAB, i1);
        } else if (nref == 2 || nref == 3) {
            if (at(r, 1) < 0) return;
            i1 = nint(at(r, 2));
            i2 = nint(at(r, irec == 5 ? 6 : 3));
            i3 = nref == 3 ? nint(at(r, 4)) : 1;
            if (i1 < 1 || i2 < 1 || i3 < 1) return neg_ref(i1, i2, i3);
            if (temp) {
                if (d.IDSEQ + 1 > kMaxTableEntries) return corrupted();
                ++d.IDSEQ;
                ip = static_cast<long long>(d.IPTAB) + d.IDSEQ;
                d.NWTAB = std::max(d.NWTAB, i1);
                d.NWTAB2 = std::max(d.NWTAB2, i2);
                if (nref == 3) d.NWTAB3 = std::max(d.NWTAB3, i3);
                p = 0;
            } else if (d.NWALL < -1) {
                return corrupted();
            } else {
                if (i1 > d.NWALL || i2 > d.NWALL2 || (nref == 3 && i3 > d.NWALL3)) {
                    if (!extend({std::max(d.NWALL, i1), std::max(d.NWALL2, i2), nref == 3 ? std::max(d.NWALL3, i3) : 0})) return;
                }
                Desc& e = desc(ind);
                if (i1 > e.NWTAB || i2 > e.NWTAB2 || (nref == 3 && i3 > e.NWTAB3)) {
                    e.NWTAB = std::max(e.NWTAB, i1);
                    e.NWTAB2 = std::max(e.NWTAB2, i2);
                    if (nref == 3) e.NWTAB3 = std::max(e.NWTAB3, i3);
                    int hs = 0;
                    PHED73(nm, ind, nref, hs);
                    if (hs < 0) {
                        ierr = hs;
                        return pres_error(name, nref, ierr, r);
                    }
                }
                e.IDSEQ = i1;
                e.IDSEQ2 = i2;
                if (nref == 3) e.IDSEQ3 = i3;
                ip = entry_pos(e, nref, i1, i2, i3);
            }
        } else {
            ierr = -7312;
            return pres_error(name, nref, ierr, r);
        }
    }
    Desc& d = desc(ind);
    if (iprint() > 3) pr("(A,A8,3I8)", "     PRES73, IDGR: ", nm, i1, i2, i3);
    if (ip < 1 || ip > INT_MAX) return corrupted();
    if (!temp) {
        p = read_entry(d, static_cast<int>(ip));
        if (PCOM00.IERR < 0) {
            ierr = -7324;
            pr("(A)", "     Error reading from pointer table.");
            return pres_error(name, nref, ierr, r);
        }
    }
    d.IPSEQ = static_cast<int>(ip);
    const int lenrec = nint(at(r, 1));
    const int n = std::min(nw, nwmax);
    const int size = std::max(n, lenrec);
    auto already = [&] {
        ierr = 7307;
        if (iprint() >= 0) {
            pr("(A,A8)", "     Record is already established. IDGR:", nm);
            pr("(4I8,/,20X,5I16)", nref, i1, i2, i3, ind, d.IATAB, d.IFTAB, static_cast<int>(ip), p);
        }
    };
    if (size < 1) return corrupted();
    if (size > INT_MAX - 64) {
        ierr = -7318;
        pr("(A)", "     Error in allocation of result file record.");
        return pres_error(name, nref, ierr, r);
    }
    if (irec == 5) {
        const int itc = std::max(1, dafiles::MDIP02(d.IFTAB));
        if (prec >= 2) return already();
        if (p > 0 && (d.NWALL > 0 || nref == 1)) {
            int l = p - itc;
            for (int guard = 0; guard < 10000000 && p > 0; ++guard) {
                l = p - itc;
                p = read_word(d.IFTAB, l);
                if (PCOM00.IERR < 0) {
                    ierr = -7324;
                    pr("(A)", "     Error reading from pointer table.");
                    return pres_error(name, nref, ierr, r);
                }
            }
            int f = d.IFTAB;
            const int q = dafiles::IAMS03(f, size + itc);
            if (q <= 0 || PCOM00.IERR < 0) {
                if (!lib_write_error(ierr, -7318, "     Error in allocation of result file record.")) ierr = -7318;
                return pres_error(name, nref, ierr, r);
            }
            p = q + itc;
            std::vector<std::int32_t> lw(static_cast<std::size_t>(itc), 0);
            lw[0] = p;
            int a = l;
            dafiles::MAWS02(d.IFTAB, a, itc, lw);
            lw[0] = 0;
            a = p - itc;
            dafiles::MAWS02(d.IFTAB, a, itc, lw);
            d.IPSEQ = l;
        } else if (p != 0 && nref == 1) {
            return already();
        } else {
            int f = d.IFTAB;
            const int q = dafiles::IAMS03(f, size + itc);
            if (q <= 0 || PCOM00.IERR < 0) {
                if (!lib_write_error(ierr, -7318, "     Error in allocation of result file record.")) ierr = -7318;
                return pres_error(name, nref, ierr, r);
            }
            p = q + itc;
            write_entry(d, static_cast<int>(ip), p);
            std::vector<std::int32_t> lw(static_cast<std::size_t>(itc), 0);
            int a = p - itc;
            dafiles::MAWS02(d.IFTAB, a, itc, lw);
        }
        if (lib_write_error(ierr, -7314, "     Error writing to pointer table.")) return pres_error(name, nref, ierr, r);
    } else {
        if (p != 0) return already();
        int q = 0;
        if (prec >= 2) {
            int f = d.IFTAB;
            q = dafiles::IAMD03(f, size);
        } else if (nref == 2) {
            int cs = 0;
            CHNK73(nm, i1, nref, d.IFTAB, q, size, cs);
            if (cs < 0) {
                ierr = cs;
                return pres_error(name, nref, ierr, r);
            }
        } else {
            int f = d.IFTAB;
            q = dafiles::IAMS03(f, size);
        }
        if (q <= 0 || PCOM00.IERR < 0) {
            if (!lib_write_error(ierr, -7318, "     Error in allocation of result file record.")) ierr = -7318;
            return pres_error(name, nref, ierr, r);
        }
        p = q;
        write_entry(d, static_cast<int>(ip), p);
        if (lib_write_error(ierr, -7314, "     Error writing to pointer table.")) return pres_error(name, nref, ierr, r);
    }
    if (nwmax < nw) ierr = 7304;
    if (prec < 2) write_reals_as_words(d.IFTAB, p, n, r);
    else {
        int a = p;
        dafiles::MAWT02(d.IFTAB, a, n, r.first(static_cast<std::size_t>(n)));
    }
    if (lib_write_error(ierr, -7315, "     Error writing to addressable results file.")) return pres_error(name, nref, ierr, r);
}

void prem_zvn(std::string_view name, int nw, std::span<const int> iref, int niref, int iprec, std::span<float> rval,
              int nwmax, int& ierr) {
    const std::string nm = name8(name);
    nw = std::min<int>(nw, static_cast<int>(rval.size()));
    auto err_line = [&] { pr("(A,I6)", " *** ERROR RETURN FROM PREM73, ERROR FLAG =", ierr); };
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
    if (ip < 1 || ip > INT_MAX) {
        ierr = 7305;
        if (iprint() >= 1) pr("(A,A,A8,A,I8,A,3I8)", "     Reference outside pointer table.", " IDGR:", nm, " NIREF:", niref, " IREF:", r1, r2, r3);
        return;
    }
    int p = read_entry(d, static_cast<int>(ip));
    if (PCOM00.IERR < 0) {
        ierr = -7324;
        pr("(A)", "     Error reading from pointer table.");
        return err_line();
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
        return err_line();
    }
    int lenrec = nint(first[0]);
    if (iprec < 1 || static_cast<long long>(p) + std::max(lenrec, nw) > INT_MAX) {
        ierr = -7325;
        pr("(A)", "     Error reading from results file.");
        return err_line();
    }
    if (lenrec < nw) {
        if (irec == 5) {
            ierr = -7353;
            pr("(A,A8,A)", "     Data group type 5. IDGR:", nm, " cannot be extended by PREM73");
            pr("(24X,A,I8,A,I8)", "NWR: ", lenrec, " NWG: ", nw);
            return err_line();
        }
        // The record moves to an area that holds NW words.
        int f = d.IFTAB;
        const int q = prec < 2 ? dafiles::IAMS03(f, nw) : dafiles::IAMD03(f, nw);
        if (q <= 0 || PCOM00.IERR < 0) {
            if (!lib_write_error(ierr, -7318, "     Error in allocation of result file record.")) ierr = -7318;
            return err_line();
        }
        write_entry(d, static_cast<int>(ip), q);
        if (lib_write_error(ierr, -7314, "     Error writing to pointer table.")) return err_line();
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
        if (lib_write_error(ierr, -7315, "     Error writing to addressable results file.")) return err_line();
        p = q;
        lenrec = nw;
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
    if (lib_write_error(ierr, -7315, "     Error writing to addressable results file.")) return err_line();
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
    pr("(A,I6)", " *** ERROR RETURN FROM PREM73, ERROR FLAG =", ierr);
}

}  // namespace ifile
