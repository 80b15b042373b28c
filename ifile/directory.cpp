// The results directory of a direct-access results file (PDIR73): the "PTAB"
// data group that lists the header addresses of the file's data groups, and
// the "RESULTS" record of the file's header chain that names the set and
// leads to that group.  A file given one is opened "OLD" and selected by
// CSEL73 like the results file of any other program of the family.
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

/// Where the "RESULTS" record goes in the header chain of MD-file MD: the
/// address of an existing "RESULTS" record (RESULTS true) or of the closing
/// "IDENT" record, whose place it takes; 0 when the chain has neither.
int results_place(int md, bool& results) {
    results = false;
    int ip = 1;
    for (int guard = 0; guard < 100; ++guard) {
        std::array<std::int32_t, 6> w{};
        int p = ip;
        dafiles::MARS02(md, p, 6, w);
        if (PCOM00.IERR < 0) return 0;
        int nwn = 0;
        const std::string name = unpack_name(md, w, nwn);
        if (nwn == 0) return 0;
        const int nrec = w[static_cast<std::size_t>(nwn)];
        const auto t = plat::trim(name);
        if (t == "RESULTS") {
            results = nrec >= 3;
            return results ? ip : 0;
        }
        if (t == "IDENT") return nrec == 5 ? ip : 0;
        const bool header = t == "PERKAM" || t == "SCRATCH" || t == "UNKNOWN" || t == "EMPTY" || t == "FILENAME" ||
                            t == "ALLOCATE";
        if (!header || nrec < 1 || nrec > 1000) return 0;
        ip += nwn + nrec;
    }
    return 0;
}

}  // namespace

void PDIR73(int iref, int& ierr) {
    ierr = 0;
    auto error_return = [&](int code) {
        ierr = code;
        error_line("PDIR73", ierr);
    };
    auto library_error = [&](int code, std::string_view text) {
        if (PCOM00.IERR == -319 || PCOM00.IERR == -219) {
            PCOM00.IERR = 0;
            pr("(A)", "     Writing is not allowed on this file.");
            return error_return(-7319);
        }
        pr("(A)", text);
        error_return(code);
    };
    const int md = md_out();
    if (md == 0) {
        pr("(A)", "     Impossible file type.");
        return error_return(-7308);
    }
    if (iref < 1) {
        pr("(A,I8)", "     Reference is zero or negative. IREF:", iref);
        return error_return(-7336);
    }
    // Tables still held in core go to the file first: the directory lists
    // headers, which only tables on the file have.
    for (int g = 1; g <= DGRP73.NGROUP; ++g) {
        const std::string nm = DGRP73.DGNAME[static_cast<std::size_t>(g)];
        const Desc& d = DGRP73.d[static_cast<std::size_t>(g)];
        if (plat::is_blank(nm) || d.IFTAB != md || d.NWALL >= 0) continue;
        int e = 0;
        PTCL73(nm, e);
        if (e < 0) return error_return(e);
    }
    // The file's data groups, in the order of the table.
    std::vector<int> groups;
    for (int g = 1; g <= DGRP73.NGROUP; ++g) {
        const auto& nm = DGRP73.DGNAME[static_cast<std::size_t>(g)];
        const Desc& d = DGRP73.d[static_cast<std::size_t>(g)];
        if (!plat::is_blank(nm) && d.IFTAB == md && d.IPHED > 0 && plat::trim(nm) != "PTAB") groups.push_back(g);
    }
    const int n = static_cast<int>(groups.size());
    // The directory: a data group of one reference value, entry i the header
    // address of the i-th group.
    const std::array<int, 3> size{std::max(n, 1), 0, 0};
    int e = 0;
    PTAB73("PTAB", size, 1, e);
    if (e < 0) return error_return(e);
    int ind = 0, nref = 0, irec = 0;
    DGOU73("PTAB", ind, nref, irec, e);
    if (ind == 0 || nref != 1 || desc(ind).IATAB != 0 || desc(ind).NWALL < n || desc(ind).IPHED < 1) {
        pr("(A)", "     Pointer table is empty or corrupted, IDGR: PTAB");
        return error_return(-7337);
    }
    Desc& dir = desc(ind);
    std::vector<std::int32_t> entries(static_cast<std::size_t>(dir.NWALL), 0);
    for (int i = 1; i <= n; ++i) {
        Desc& d = DGRP73.d[static_cast<std::size_t>(groups[static_cast<std::size_t>(i - 1)])];
        entries[static_cast<std::size_t>(i - 1)] = d.IPHED;
        // A header that moves later (a table enlarged) renews its entry.
        d.IPDIR = dir.IPTAB + i;
    }
    int ip = dir.IPTAB + 1;
    dafiles::MAWI02(md, ip, dir.NWALL, entries);
    if (PCOM00.IERR < 0) return library_error(-7314, "     Error writing to pointer table.");
    dir.NWTAB = n;
    dir.IDSEQ = 0;
    PHED73("PTAB", ind, 1, e);
    if (e < 0) return error_return(e);
    // The "RESULTS" record: the set's reference and the directory's header.
    bool results = false;
    const int place = results_place(md, results);
    if (PCOM00.IERR < 0) return library_error(-7325, "     Error reading addressable result file.");
    // In place of the "IDENT" record it is followed by an "IEND" record; both
    // lie in the header sector, before any area that the account hands out.
    if (place < 1 || (!results && place + 11 > PCOM00.NWR)) {
        pr("(A,I4)", "     No place for a results record in the header of file:", md);
        return error_return(-7337);
    }
    if (results) {
        const std::array<std::int32_t, 2> v{iref, dir.IPHED};
        ip = place + 4;
        dafiles::MAWS02(md, ip, 2, v);
    } else {
        const auto rn = pack_name("RESULTS");
        const auto en = pack_name("IEND");
        const std::array<std::int32_t, 12> v{rn[0], rn[1], rn[2], 5, iref, dir.IPHED, 0, 0, en[0], en[1], en[2], 1};
        ip = place;
        dafiles::MAWS02(md, ip, 12, v);
    }
    if (PCOM00.IERR < 0) return library_error(-7315, "     Error writing to addressable results file.");
    if (iprint() > 0) pr("(A,I8,A,I8)", "     Results directory written. IREF:", iref, "  Data groups:", n);
}

}  // namespace ifile
