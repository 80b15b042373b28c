// Sets of results of a direct-access results file: a set selected by its
// reference number and its data groups restored from the "PTAB" directory
// (CSEL73), the data groups of the current files released (RSEL73), and the
// split mode (SPLT03).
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

bool is_hierarchy(std::string_view n) {
    const auto t = plat::trim(n);
    return t == "HIERARCH" || t == "HSUPTRAN" || t == "HSUPSTAT";
}

void read6(int md, int fmt, int ip, std::array<std::int32_t, 6>& w) {
    int p = ip;
    if (fmt == 1) dafiles::MARS02(md, p, 6, w);
    else dafiles::MARI02(md, p, 6, w);
}

}  // namespace

bool SPLT03(std::string_view oper, std::string_view kind, int& mode) {
    const auto op = plat::trim(oper);
    if (op == "PUT") {
        IFSTATE.split_mode = mode;
        return false;
    }
    if (op != "GET") return false;
    static const std::array<std::string_view, 5> kinds{"SPLIT", "SPLIT+SUPER", "MATRIX", "SPLIT+MATRIX",
                                                       "SPLIT+SUPER+MATRIX"};
    const auto k = plat::trim(kind);
    if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) {
        mode = 0;
        return false;
    }
    mode = IFSTATE.split_mode;
    if (IFSTATE.split_mode < 1 || IFSTATE.split_mode > 5) return false;
    // Every part of the kind's name must be part of the mode's name.
    const std::string_view m = kinds[static_cast<std::size_t>(IFSTATE.split_mode - 1)];
    auto has = [&](std::string_view part) {
        std::size_t pos = 0;
        while (pos <= m.size()) {
            const std::size_t e = m.find('+', pos);
            if (m.substr(pos, e == std::string_view::npos ? std::string_view::npos : e - pos) == part) return true;
            if (e == std::string_view::npos) break;
            pos = e + 1;
        }
        return false;
    };
    std::size_t pos = 0;
    while (true) {
        const std::size_t e = k.find('+', pos);
        if (!has(k.substr(pos, e == std::string_view::npos ? std::string_view::npos : e - pos))) return false;
        if (e == std::string_view::npos) return true;
        pos = e + 1;
    }
}

namespace {

/// One selection of a set: the file and the caller's arguments.
struct Select {
    int md;
    int& iref;
    int& ierr;
};

/// The PTAB directory of the selected set: its header and its entries.
struct Directory {
    std::array<std::int32_t, 6> w{};
    int base = 0;  // the address of entry 0
    int nent = 0;
    std::vector<std::int32_t> ent;
};

void error_return(const Select& s) { error_line("CSEL73", s.ierr); }

/// A header that is empty or destroyed; false, so that a step can return it.
bool destroyed(Select& s, int ptr, std::string_view nm, const std::array<std::int32_t, 6>& w) {
    s.ierr = -7337;
    pr("(A)", " *** Pointer table header is empty or destroyed.");
    pr("(A,I4,A,I12,A,A)", "     File:", s.md, " Pointer:", ptr, " Text:", name8(nm));
    pr("(A,6I10)", "     Header:", w);
    error_return(s);
    return false;
}

bool read_error(Select& s, int code, int ptr) {
    s.ierr = code;
    pr("(A)", code == -7325 ? "     Error reading addressable result file." : "     Error reading pointer table.");
    pr("(A,I4,A,I12)", "     File:", s.md, " Pointer:", ptr);
    error_return(s);
    return false;
}

/// The data groups of file MD leave the table (hierarchy tables in use stay).
void release_groups(int md) {
    for (int g = DGRP73.NGROUP; g >= 1; --g) {
        auto& nm = DGRP73.DGNAME[static_cast<std::size_t>(g)];
        Desc& d = DGRP73.d[static_cast<std::size_t>(g)];
        if (!plat::is_blank(nm) && d.IFTAB == md) {
            if (d.NWTAB != 0 && is_hierarchy(nm)) continue;
            if (d.NWTAB != 0 && d.IATAB > 0) {
                const int nr = nref_of(d.NRTAB);
                long long n = 0;
                if (nr <= 1) n = d.NWALL == -1 ? 0 : d.NWALL + 1LL;
                else n = size_product(d.NWALL, d.NWALL2, nr == 3 ? d.NWALL3 : 1) + 1;
                if (n > 0 && n < INT_MAX) dafiles::RECD03(d.IATAB, d.IPTAB, static_cast<int>(n));
            }
            nm = std::string(8, ' ');
            d = Desc{};
        }
        if (g == DGRP73.NGROUP && plat::is_blank(DGRP73.DGNAME[static_cast<std::size_t>(g)])) --DGRP73.NGROUP;
    }
    DGRP73.hint_in = 0;
}

void set_not_found(Select& s) {
    s.ierr = 7345;
    if (PCOM00.IERR > 0) PCOM00.IERR = 0;
    if (iprint() > 0) pr("(A,I8)", "     Specified Reference not found. IREF:", s.iref);
}

/// The header chain, to the "RESULTS" record of set IREF (of the first set
/// when IREF is 0, or when IREF is 1 and there is no set 1): its words into
/// REC, the file's format into FMT. False when the set is not there or the
/// chain is broken.
bool find_set(Select& s, int& fmt, std::vector<std::int32_t>& rec) {
    const int md = s.md;
    int others = 0, rescans = 0;
    int ip = 1;
    for (int guard = 0;; ++guard) {
        if (guard > 100000) return read_error(s, -7325, ip);
        std::array<std::int32_t, 6> w{};
        read6(md, 1, ip, w);
        if (PCOM00.IERR < 0) return read_error(s, -7325, ip);
        int nwn = 0;
        const std::string name = unpack_name(md, w, nwn);
        const int nrec = nwn > 0 ? w[static_cast<std::size_t>(nwn)] : 0;
        const auto t = plat::trim(name);
        if (iprint() >= 3) pr("(A,A8,A)", "     CSEL73, Text: ", name, " Record:");
        if (nwn == 0 || nrec < 1 || t == "IEND") {
            // The end of the chain, or a record that is no sound header record.
            set_not_found(s);
            if (s.iref == 1 && rescans == 0) {
                s.iref = 0;
                ++rescans;
                ip = 1;
                continue;
            }
            return false;
        }
        if (static_cast<long long>(ip) + nwn + nrec > INT_MAX - 64) return read_error(s, -7325, ip);
        const int next = ip + nwn + nrec;
        if (t == "PERKAM" || t == "SCRATCH") {
            fmt = 1;
            if (nrec >= 4) {
                fmt = read_word(md, ip + nwn + 3);
                if (PCOM00.IERR < 0) return read_error(s, -7325, ip);
            }
            ip = next;
        } else if (t == "ALLOCATE") {
            ip = next;
        } else if (t == "RESULTS" || t == "IEXT") {
            if (nrec > 100000) return read_error(s, -7325, ip);
            rec.assign(static_cast<std::size_t>(nrec) + 1, 0);
            int p = ip + nwn;
            dafiles::MARS02(md, p, nrec, std::span<std::int32_t>(rec.data() + 1, static_cast<std::size_t>(nrec)));
            if (PCOM00.IERR < 0) return read_error(s, -7325, ip);
            if (t == "IEXT") {
                const int k = fmt == 2 ? 2 : 3;
                const int to = k <= nrec ? rec[static_cast<std::size_t>(k)] : 0;
                if (to <= ip) return read_error(s, -7325, ip);
                ip = to;
                continue;
            }
            if (iprint() >= 5) pr("(A,A8,5I8)", "     CSEL73, Text: ", name, std::span<const std::int32_t>(rec.data() + 1, std::min<std::size_t>(5, static_cast<std::size_t>(nrec))));
            const int ref = nrec >= 2 ? rec[2] : 0;
            if (ref == s.iref || s.iref == 0) {
                s.iref = ref;
                return true;
            }
            ip = next;
        } else {
            if (++others >= 1000) {
                if (PCOM00.IERR > 0) PCOM00.IERR = 0;
                s.ierr = -7346;
                if (iprint() > 0) {
                    pr("(A,I8)", "     Superelement result data not found. IREF:", s.iref);
                    pr("(A,A8)", "     CSEL73, Text: ", name);
                }
                error_return(s);
                return false;
            }
            ip = next;
        }
    }
}

/// The "PTAB" directory at DPOS: its header and its entries.
bool read_directory(Select& s, int fmt, int dpos, Directory& dir) {
    const int md = s.md;
    std::array<std::int32_t, 6>& w = dir.w;
    if (dpos < 1 || dpos > INT_MAX - 8300) return destroyed(s, dpos, " ", w);
    read6(md, fmt, dpos, w);
    if (PCOM00.IERR < 0) return read_error(s, -7324, dpos);
    int nwn = 0;
    std::string nm = unpack_name(md, w, nwn);
    if (plat::trim(nm) != "PTAB" || nwn == 0) return destroyed(s, dpos, nm, w);
    const int f = w[static_cast<std::size_t>(nwn)];
    if (f < 5 || f > 11) return destroyed(s, dpos, nm, w);
    std::vector<std::int32_t> h(static_cast<std::size_t>(f));
    int p = dpos + nwn;
    dafiles::MARI02(md, p, f, h);
    if (PCOM00.IERR < 0) return read_error(s, -7324, dpos);
    dir.nent = h[3] & 8191;
    dir.ent.assign(static_cast<std::size_t>(dir.nent) + 1, 0);
    dir.base = dpos + nwn + f;
    p = dir.base;
    dafiles::MARI02(md, p, dir.nent + 1, dir.ent);
    if (PCOM00.IERR < 0) return read_error(s, -7324, dir.base);
    if (iprint() >= 5) pr("(A,A8,5I8)", "     CSEL73, Text: ", nm, std::span<const std::int32_t>(h.data(), std::min<std::size_t>(5, h.size())));
    return true;
}

/// The table entry for group GNAME of file MD: its own, or the first free
/// one after PREV; 0 when the table is full.
int table_slot(int md, const std::string& gname, int prev) {
    int ind = 0, nref = 0, irec = 0, st = 0, g = 0;
    DGIN73(gname, ind, nref, irec, st);
    if (ind > 0 && desc(ind).IFTAB == md) g = entry_of(ind);
    for (int c = prev + 1; g == 0 && c <= kMaxGroups; ++c) {
        const auto& cn = DGRP73.DGNAME[static_cast<std::size_t>(c)];
        const Desc& cd = DGRP73.d[static_cast<std::size_t>(c)];
        if ((plat::text_eq(cn, gname) && cd.IFTAB == md) || (plat::is_blank(cn) && cd.IFTAB == 0)) g = c;
    }
    return g;
}

/// The descriptor a pointer table header at Q gives: GF words in HH(1..GF);
/// sizes packed into one word by an older writer are unpacked.
Desc decoded_header(int md, int q, const std::array<std::int32_t, 12>& hh, int gf, const std::string& gname) {
    Desc d{};
    d.IPHED = q;
    d.IFTAB = md;
    d.NRTAB = hh[2];
    d.IPTAB = hh[3];
    d.NWTAB = hh[4];
    d.NWALL = hh[5];
    const int nr = nref_of(std::abs(d.NRTAB));
    if (gf > 5) {
        d.NWTAB2 = hh[6];
        d.NWALL2 = hh[7];
        d.NWTAB3 = gf >= 9 ? hh[8] : 0;
        d.NWALL3 = gf >= 9 ? hh[9] : 0;
        if (iprint() >= 3) pr("(A,A8,A)", "     Expanded pointer table header ", gname, " read from file.");
    } else if (nr == 2) {
        d.NWTAB2 = d.NWTAB % 100000;
        d.NWTAB /= 100000;
        d.NWALL2 = d.NWALL % 100000;
        d.NWALL /= 100000;
    } else if (nr == 3) {
        d.NWTAB3 = d.NWTAB % 1000;
        d.NWTAB2 = (d.NWTAB % 1000000) / 1000;
        d.NWTAB /= 1000000;
        d.NWALL3 = d.NWALL % 1000;
        d.NWALL2 = (d.NWALL % 1000000) / 1000;
        d.NWALL /= 1000000;
    }
    if (gf <= 5 && (nr == 2 || nr == 3) && iprint() > 0)
        pr("(A,A8,A)", "     Pointer table header ", gname, " expanded in memory.");
    if (nr < 2) d.NWTAB2 = d.NWTAB3 = d.NWALL2 = d.NWALL3 = 0;
    return d;
}

/// Sizes that a foreign file gives are taken only when they are sound.
bool sizes_sound(const Desc& d) {
    const int nr = nref_of(std::abs(d.NRTAB));
    return d.NRTAB >= 0 && d.IPTAB >= 1 && d.NWALL >= 0 && d.NWTAB >= 0 && d.NWTAB <= d.NWALL &&
           (nr < 2 || (d.NWALL2 >= 0 && d.NWTAB2 >= 0 && d.NWTAB2 <= d.NWALL2)) &&
           (nr < 3 || (d.NWALL3 >= 0 && d.NWTAB3 >= 0 && d.NWTAB3 <= d.NWALL3)) &&
           size_product(d.NWALL, nr >= 2 ? d.NWALL2 : 1, nr == 3 ? d.NWALL3 : 1) + d.IPTAB < INT_MAX;
}

/// The data group whose pointer table header is at Q, entry IPDIR of the
/// directory, restored into the table; PREV is the last entry taken.
bool restore_group(Select& s, int fmt, int q, int ipdir, int& prev) {
    const int md = s.md;
    std::array<std::int32_t, 6> g6{};
    read6(md, fmt, q, g6);
    if (PCOM00.IERR < 0) return read_error(s, -7324, q);
    if (g6[0] == 0) return destroyed(s, q, " ", g6);
    int gn = 0;
    const std::string gname = unpack_name(md, g6, gn);
    if (plat::is_blank(gname) || gn == 0) return destroyed(s, q, gname, g6);
    const int gf = g6[static_cast<std::size_t>(gn)];
    if (gf < 5 || gf > 11) return destroyed(s, q, gname, g6);
    std::array<std::int32_t, 12> hh{};
    int hp = q + gn;
    dafiles::MARI02(md, hp, gf, std::span<std::int32_t>(hh.data() + 1, static_cast<std::size_t>(gf)));
    if (PCOM00.IERR < 0) return read_error(s, -7324, q);
    const int g = table_slot(md, gname, prev);
    if (g == 0) {
        s.ierr = -7334;
        pr("(A)", "     Maximum number of Pointer tables exceeded.");
        error_return(s);
        return false;
    }
    prev = g;
    // The header's words are checked before anything of it is kept.
    Desc d = decoded_header(md, q, hh, gf, gname);
    if (!sizes_sound(d)) return destroyed(s, q, gname, g6);
    DGRP73.NGROUP = std::max(DGRP73.NGROUP, g);
    DGRP73.DGNAME[static_cast<std::size_t>(g)] = name8(gname);
    d.ISEQOR = DGRP73.ISEQOR;
    d.IPDIR = ipdir;
    d.IDSEL = s.iref;
    DGRP73.d[static_cast<std::size_t>(g)] = d;
    if (iprint() >= 3)
        pr("(A,A8,3I8)", "     CSEL73, Data group restored, IDGR: ", gname, ind_of(g), d.NRTAB, d.NWTAB);
    return true;
}

}  // namespace

void CSEL73(int& iref, int& ierr) {
    ierr = 0;
    ResultFile* fin = cur_in();
    if (fin == nullptr || !fin->is("PERKAM")) return;
    if (iref == fin->selmark) return;
    Select s{fin->unit, iref, ierr};
    fin->selmark = -1;
    release_groups(s.md);
    int fmt = 1;
    std::vector<std::int32_t> rec;
    if (!find_set(s, fmt, rec)) return;
    const int status_found = ierr;  // 7345 when the first set was taken instead
    // The directory "PTAB".
    const int k = fmt == 2 ? 2 : 3;
    const int dpos = k < static_cast<int>(rec.size()) ? rec[static_cast<std::size_t>(k)] : 0;
    fin->dirpos = dpos;
    Directory dir;
    if (!read_directory(s, fmt, dpos, dir)) return;
    int prev = 0;
    for (int i = 1; i <= dir.nent; ++i) {
        const int q = dir.ent[static_cast<std::size_t>(i)];
        if (q <= 0) continue;
        if (q > INT_MAX - 64) {
            destroyed(s, q, " ", dir.w);
            return;
        }
        if (!restore_group(s, fmt, q, dir.base + i, prev)) return;
    }
    fin->selmark = iref;
    ierr = status_found;
}

void RSEL73(int& ierr) {
    ierr = 0;
    ResultFile* fout = cur_out();
    ResultFile* fin = cur_in();
    if (fout != nullptr && fout->is("PERKAM")) {
        const int mi = md_in(), mo = md_out();
        int mode = 0;
        const bool split = SPLT03("GET", "SPLIT", mode);
        for (int g = DGRP73.NGROUP; g >= 1; --g) {
            auto& nm = DGRP73.DGNAME[static_cast<std::size_t>(g)];
            Desc& d = DGRP73.d[static_cast<std::size_t>(g)];
            DGRP73.hint_in = 0;
            if (plat::is_blank(nm) || (d.IFTAB != mi && d.IFTAB != mo) || d.IFTAB == 0) continue;
            const auto t = plat::trim(nm);
            if (!split && (t == "HIERARCH" || t == "HSUPTRAN")) continue;
            if (iprint() >= 3)
                pr("(A,A8,3I8)", "     RSEL73, Release of data group, IDGR: ", nm, nref_of(d.NRTAB), ind_of(g), d.NWALL);
            if (d.NWALL < 0 && d.IATAB > 0 && !give_back_array(d.IATAB)) {
                ierr = -7311;
                error_heading(frame::Banner::named, "RSEL73", "(A,I6,A)", ", FLAG=", ierr, " Scratch array not located.");
                return;
            }
            nm = std::string(8, ' ');
            d = Desc{};
            if (g == DGRP73.NGROUP) --DGRP73.NGROUP;
        }
        fout->dirpos = 0;
        fout->selmark = -1;
    }
    if (fin != nullptr && fin->is("PERKAM")) {
        fin->dirpos = 0;
        fin->selmark = -1;
    }
}

}  // namespace ifile
