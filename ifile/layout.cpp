// The direct-access result file layout: the predefined record names
// (RTAB73), the look-ups of data groups for reading and writing (DGIN73,
// DGOU73), the header and pointer-table area of a data group (PHED73) and
// the record areas that records are cut from (CHNK73).
#include <algorithm>
#include <array>
#include <string>

#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"

namespace ifile {

using namespace detail;
using dafiles::PCOM00;

namespace {
// Each code packs two numbers that nref_of and irec_of take apart again: the units digit is NREF
// and the tens digit IREC, so 31 stands for one reference value and IREC 3. Rows not reached by an
// add keep an empty name and code 0. The names added must not outnumber kRtabRows, since the index
// i runs on without a test.
constexpr std::array<RtabRow, kRtabRows> make_rtab() {
    std::array<RtabRow, kRtabRows> t{};
    for (auto& r : t) r = {"", 0};
    int i = 0;
    auto add = [&](int code, std::initializer_list<const char*> names) {
        for (const char* n : names) t[static_cast<std::size_t>(i++)] = {n, code};
    };
    add(0, {"CPDATA", "GGELDES", "CADATA", "ASTR", "RSUMMASS"});
    add(1, {"AMATRIX", "HIERARCH", "HSUPTRAN", "HSUPSTAT", "AMDFREQ", "SCONCEPT", "SCONMESH", "SCONPLIS",
            "SPROSELE", "SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR", "SPROCODE", "SPROORIE", "SPROECCE",
            "SPROPILE", "SPROSOIL", "RSUMLOAD", "RSUMREAC", "WDRESREF", "W1PANPRE"});
    add(2, {"W1PANEL", "W1MOTION", "W1VELOCI", "W1ACCELE", "RVFATDAM", "RVNODDIS"});
    add(3, {"AMDSTIFF", "AMDMASS", "AMDDAMP", "AMDLOAD", "GSETMEMB", "AMDDISP", "AMDACCL", "AMDVELO"});
    add(20, {"IDENT", "GBEAMG", "GIORH", "GUSYI", "GCHAN", "GBOX", "GPIPE", "GBARM", "GTONP", "MISOSEL", "MISOPL",
             "MISOHL", "MISOHNL", "MISOEML", "MISOAL", "MORSMEL", "MORSSEL", "MAXSPR", "MAXDMP", "MGSPRNG", "MGDAMP",
             "GLMASS", "BROT", "MORSSOL", "ACFD", "GDOBO", "GLSEC", "GIORHR", "GCHANR", "GLSECR", "MSHGLSP",
             "MGLMASS", "MGLDAMP", "MGMASS", "MCNT"});
    add(21, {"GCOORD", "GELREF1", "GELTH", "ADDATA", "BNBCD", "BQDP", "BNDOF", "BNTRCOS", "GELMNT2",
             "GELINT", "GCROINT", "GECCEN", "GUNIVEC", "GELSTRP", "BELFIX", "MTRSOL", "MTRMEL", "MTRSEL",
             "GSLAYER", "GSLPLATE", "GSLSTIFF", "GSEPSPEC", "GECC", "GSLSOLID", "BRIGDI", "BRIGVE"});
    add(22, {"AME", "BSELL", "BNWALO", "BEWALO1"});
    add(31, {"GNODE", "GELMNT1", "BEMASS1", "BEDRAG1"});
    add(40, {"DATE", "TEXT"});
    add(41, {"TDNODE", "TDELEM", "TDRESREF", "TDSERIES", "TDSUPNAM", "TDSETNAM", "TDLOAD", "TDSECT", "TDMATER",
             "TSLAYER", "TDSCONC", "TDFATDAM"});
    add(51, {"BLDEP", "BNMASS", "BGRAV", "BRIGAC", "BNIEQ"});
    add(52, {"BNDISPL", "BNLOAD", "BEUSLO", "BEUVLO", "BELLO2", "BELOAD1", "BEISTE", "BNTEMP", "BNINCO", "BNACCLO",
             "BELLAX", "BNLOAX"});
    return t;
}

/// Row of RTAB73 with NAME (a blank name finds the first blank row); -1 none.
int rtab_find(std::string_view name) {
    // The table holds its names without padding, so a blank-padded 8-character name has to be
    // trimmed before it can match.
    const std::string_view t = plat::trim(name);
    for (int i = 0; i < kRtabRows; ++i)
        if (t == RTAB73[static_cast<std::size_t>(i)].name) return i;
    return -1;
}

// True when entry g belongs to MD-file md and carries the name. md is 0 when the current file is
// not of kind "PERKAM"; the first test then refuses every entry, even one whose IFTAB is 0. A
// blank name matches nothing, so unused entries are not mistaken for a group.
bool group_is(int g, std::string_view name, int md) {
    return md > 0 && DGRP73.d[static_cast<std::size_t>(g)].IFTAB == md &&
           plat::text_eq(DGRP73.DGNAME[static_cast<std::size_t>(g)], name8(name)) &&
           !plat::is_blank(DGRP73.DGNAME[static_cast<std::size_t>(g)]);
}

// Turns table entry g into the caller's IND and splits its type code. A hundreds digit in NRTAB
// drops out here: 231 gives NREF 1 and IREC 3, just as 31 does.
void found(int g, int& ind, int& nref, int& irec) {
    ind = ind_of(g);
    const int c = DGRP73.d[static_cast<std::size_t>(g)].NRTAB;
    nref = nref_of(c);
    irec = irec_of(c);
}

// The layout is known but no group exists yet, hence IND 0 with the positive status 7309. Callers
// must test IND or IERR before they use a descriptor.
void predefined(std::string_view idgr, int row, int& ind, int& nref, int& irec, int& ierr) {
    ind = 0;
    nref = nref_of(RTAB73[static_cast<std::size_t>(row)].code);
    irec = irec_of(RTAB73[static_cast<std::size_t>(row)].code);
    ierr = 7309;
    if (iprint() > 3) pr("(A,A8,A,I3,A,I3)", "     Predefined data group, IDGR: ", name8(idgr), "  NREF:", nref, "  IREC:", irec);
}
// 7331 is positive, so an unknown name counts as information and no error line is printed.
void unknown(std::string_view idgr, int& ind, int& nref, int& irec, int& ierr) {
    ind = nref = irec = 0;
    ierr = 7331;
    if (iprint() > 3) pr("(A,A8)", "     Unknown data group type, IDGR: ", name8(idgr));
}
void trace_found(std::string_view idgr, int ind, int nref, int irec) {
    if (iprint() > 3)
        pr("(A,A8,A,I6,A,I3,A,I3)", "     Pointer table, IDGR: ", name8(idgr), "  IND:", ind, "  NREF:", nref, "  IREC:", irec);
}

}  // namespace

const std::array<RtabRow, kRtabRows> RTAB73 = make_rtab();

void DGIN73(std::string_view idgr, int& ind, int& nref, int& irec, int& ierr) {
    ierr = 0;
    const int mi = md_in(), mo = md_out();
    int g = 0;
    // The entry found last time is tried first but checked in full, so a stale hint costs no more
    // than a search. It is tested against the input file alone: a hint left by a group of the
    // output file cannot get ahead of a group of the same name in the input file.
    const int h = DGRP73.hint_in;
    if (h >= 1 && h <= DGRP73.NGROUP && group_is(h, idgr, mi)) g = h;
    for (int k = 1; g == 0 && k <= DGRP73.NGROUP; ++k)
        if (group_is(k, idgr, mi)) g = k;
    // Reached when the input file lacks the group; a group just written to the output file can
    // then be read back.
    for (int k = 1; g == 0 && k <= DGRP73.NGROUP; ++k)
        if (group_is(k, idgr, mo)) g = k;
    if (g > 0) {
        DGRP73.hint_in = g;
        found(g, ind, nref, irec);
        trace_found(idgr, ind, nref, irec);
        return;
    }
    const int row = rtab_find(idgr);
    if (row >= 0) return predefined(idgr, row, ind, nref, irec, ierr);
    unknown(idgr, ind, nref, irec, ierr);
}

void DGOU73(std::string_view idgr, int& ind, int& nref, int& irec, int& ierr) {
    ierr = 0;
    const int mo = md_out();
    int g = 0, other = 0;
    const int h = DGRP73.hint_out;
    if (h >= 1 && h <= DGRP73.NGROUP && group_is(h, idgr, mo)) g = h;
    for (int k = 1; g == 0 && k <= DGRP73.NGROUP; ++k) {
        // The same pass remembers the first group of this name that is not on the output file. It
        // is used further down, after both the output file and RTAB73 have failed to supply the
        // name.
        if (group_is(k, idgr, mo)) g = k;
        else if (other == 0 && !plat::is_blank(DGRP73.DGNAME[static_cast<std::size_t>(k)]) &&
                 plat::text_eq(DGRP73.DGNAME[static_cast<std::size_t>(k)], name8(idgr)))
            other = k;
    }
    if (g > 0) {
        DGRP73.hint_out = g;
        found(g, ind, nref, irec);
        trace_found(idgr, ind, nref, irec);
        return;
    }
    const int row = rtab_find(idgr);
    if (row >= 0) return predefined(idgr, row, ind, nref, irec, ierr);
    // The layout is borrowed from the other file's group, but IND is set back to 0 because that
    // descriptor belongs to another file. The caller sees the same answer as for a predefined name
    // and still has to create the group.
    if (other > 0) {
        found(other, ind, nref, irec);
        ind = 0;
        ierr = 7309;
        return;
    }
    unknown(idgr, ind, nref, irec, ierr);
}

// Without a header address the method allocates header and table area and writes the header; with
// one it checks the name on file and rewrites just the used sizes. Header words, counted from
// IPHED: 0 to 2 name, 3 form, 4 type code, 5 IPTAB, from 6 on the sizes. The form (5, 7 or 9) is
// the number of integers after the name, so the header takes 3 + form words.
void PHED73(std::string_view idgr, int ind, int nref, int& ierr) {
    ierr = 0;
    auto fail = [&](int code) {
        ierr = code;
        error_line("PHED73", ierr);
    };
    if (md_out() == 0) {
        pr("(A)", "     Impossible file type.");
        return fail(-7308);
    }
    if (ind < 1 || entry_of(ind) > kMaxGroups) return fail(-7337);
    Desc& d = desc(ind);
    const int f = d.IFTAB;
    const int itc = dafiles::MDIP02(f);
    auto corrupted = [&] {
        pr("(A,A8)", "     Pointer table is empty or corrupted, IDGR:", name8(idgr));
        const std::array<int, 8> v{d.IATAB, d.IPTAB, d.NWTAB, d.NWALL, d.IDSEQ, d.IFTAB, d.NRTAB, d.IPSEQ};
        const char* lab[8] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
        for (int k = 0; k < 8; ++k) pr("(9X,A,I10)", lab[k], v[static_cast<std::size_t>(k)]);
        fail(-7337);
    };
    int form = 5;
    if (d.IPHED < 1) {
        if (plat::is_blank(idgr)) return corrupted();
    } else {
        // The name on file must agree with IDGR before anything is overwritten; a wrong IPHED
        // would otherwise put sizes into some other data.
        std::array<std::int32_t, 6> w{};
        int ipt = d.IPHED;
        if (itc == 1) dafiles::MARS02(f, ipt, 6, w);
        else dafiles::MARI02(f, ipt, 6, w);
        if (PCOM00.IERR < 0) {
            pr("(A)", "     Error reading from to pointer table.");
            return fail(-7324);
        }
        int nwn = 0;
        const std::string nm = unpack_name(f, w, nwn);
        if (plat::is_blank(nm) || !plat::text_eq(nm, name8(idgr))) return corrupted();
        // Taken after unpack_name, which swaps the words back for a file of the other byte order.
        // For other values of itc the form stays at 5.
        if (itc == 1 || itc == 2) form = w[3];
    }
    // Turns the library's flag into a toolkit status. A refused write gives -7319 whatever code
    // was passed, and the library flag is cleared so that later tests for a negative flag do not
    // trip over it.
    auto lib_fail = [&](int code, std::string_view text) {
        if (PCOM00.IERR == -319 || PCOM00.IERR == -219) {
            PCOM00.IERR = 0;
            pr("(A)", "     Writing is not allowed on this file.");
            return fail(-7319);
        }
        if (code == -7313) {
            error_heading(frame::Banner::named, "PHED73", "(A,I6,A,I6)", ", FLAG=", code, " ZEZ ERROR FLAG=", PCOM00.IERR);
            pr("(A)", "     Error in allocation of pointer table.");
            pr("(4I10)", ind, d.IATAB, d.IPTAB, d.NWTAB);
        } else {
            pr("(A)", text);
        }
        fail(code);
    };
    // Precision 1 is written without its hundreds digit: 131 goes to the file as 31, while 231
    // stays. The meaning is kept, because prec_of gives 1 for both 31 and 131.
    const int code = (d.NRTAB >= 100 && d.NRTAB < 200) ? d.NRTAB - 100 : d.NRTAB;
    // IPHED and IPTAB must be set before the call. The first write moves ip past the three name
    // words, and the second continues there with form, code, table address and sizes.
    auto write_header = [&](int fm, std::span<const int> sizes) {
        const auto nw = pack_name(idgr);
        int ip = d.IPHED;
        if (itc == 1) dafiles::MAWS02(f, ip, 3, nw);
        else dafiles::MAWI02(f, ip, 3, nw);
        std::vector<std::int32_t> h{fm, code, d.IPTAB};
        h.insert(h.end(), sizes.begin(), sizes.end());
        dafiles::MAWI02(f, ip, static_cast<int>(h.size()), h);
        (void)fm;
    };
    if (nref <= 1) {
        // IATAB 0 means the table is on the file and not in a work array. While a work array holds
        // it, an existing header is left as it is.
        if (d.IPHED >= 1 && d.IATAB == 0 && d.IFTAB > 0) {
            if (form != 5) {
                pr("(A)", "     Error in pointer table header on file.");
                if (PCOM00.IERR < 0) PCOM00.IERR = 0;
                return fail(-7399);
            }
            write_int(f, d.IPHED + 6, d.NWTAB);
        } else if (d.IPHED < 1) {
            // Eight header words, one more word and the entries. entry_pos adds the reference
            // value to IPTAB, so entry 1 lies at IPTAB + 1 and the word at IPTAB itself holds no
            // entry. With header address 100 and NWALL 20, IPTAB is 108, the entries are 109 to
            // 128 and n is 29.
            const long long n = 3LL + 5 + 1 + std::max(0, d.NWALL);
            if (n > 2147300000LL) return lib_fail(-7313, "");
            int ff = f;
            const int ip = dafiles::IAMI03(ff, static_cast<int>(n));
            if (ip <= 0 || PCOM00.IERR < 0) return lib_fail(-7313, "");
            d.IPHED = ip;
            d.IPTAB = ip + 8;
            const std::array<int, 2> s{d.NWTAB, d.NWALL};
            write_header(5, s);
        }
    } else {
        if (d.NWALL < 0) return;
        const bool three = nref >= 3;
        if (d.IPHED >= 1 && d.IATAB == 0) {
            // Form 5 keeps all used sizes in one integer at word 6: 12 by 300 becomes 1200300, and
            // 2 by 30 by 4 becomes 2030004. The longer forms alternate used and allocated sizes,
            // which is why the used ones sit at words 6, 8 and 10.
            if (form == 5) {
                const long long used = three ? d.NWTAB * 1000000LL + d.NWTAB2 * 1000LL + d.NWTAB3
                                             : d.NWTAB * 100000LL + d.NWTAB2;
                write_int(f, d.IPHED + 6, static_cast<int>(used));
            } else {
                write_int(f, d.IPHED + 6, d.NWTAB);
                write_int(f, d.IPHED + 8, d.NWTAB2);
                if (three) write_int(f, d.IPHED + 10, d.NWTAB3);
            }
        } else if (d.IPHED < 1) {
            // Decides whether the allocated sizes fit packed into one 32-bit integer. For two,
            // 21473 and 99999 give 2147399999, which still fits. For three the separate limits are
            // not enough: 2147, 483, 647 just fits, but 2147, 484, 0 does not, hence the test of
            // the sum. The used sizes are packed later without a test of their own, so they must
            // not exceed the allocated ones.
            bool compat;
            if (!three) compat = d.NWALL <= 21473 && d.NWALL2 <= 99999;
            else
                compat = d.NWALL <= 2147 && d.NWALL2 <= 999 && d.NWALL3 <= 999 &&
                         d.NWALL * 1000000LL + d.NWALL2 * 1000LL + d.NWALL3 <= 2147483647LL;
            const int fm = compat ? 5 : (three ? 9 : 7);
            // size_product counts a size below 1 as 1 and saturates instead of overflowing, so the
            // limit test ahead of the cast to int holds for huge sizes too.
            const long long prod = size_product(d.NWALL, d.NWALL2, three ? d.NWALL3 : 1);
            if (prod > 2147300000LL) return lib_fail(-7313, "");
            const long long n = 3LL + fm + 1 + prod;
            int ff = f;
            const int ip = dafiles::IAMI03(ff, static_cast<int>(n));
            if (ip <= 0 || PCOM00.IERR < 0) return lib_fail(-7313, "");
            d.IPHED = ip;
            // An address already in IPTAB is kept and written to the header; a zero is replaced by
            // the place right behind the header.
            if (d.IPTAB == 0) d.IPTAB = ip + 3 + fm;
            std::vector<int> s;
            if (compat) {
                if (three) {
                    s = {d.NWTAB * 1000000 + d.NWTAB2 * 1000 + d.NWTAB3, d.NWALL * 1000000 + d.NWALL2 * 1000 + d.NWALL3};
                } else {
                    s = {d.NWTAB * 100000 + d.NWTAB2, d.NWALL * 100000 + d.NWALL2};
                }
            } else {
                s = {d.NWTAB, d.NWALL, d.NWTAB2, d.NWALL2};
                if (three) {
                    s.push_back(d.NWTAB3);
                    s.push_back(d.NWALL3);
                }
            }
            write_header(fm, s);
            if (iprint() > 0 || (three && !compat && iprint() >= -1))
                pr("(A,A8,A)", "     Pointer table for ", name8(idgr),
                   compat ? " in compatible form on file." : " in expanded format on file.");
        }
    }
    // One test covers the header and size writes of all branches above, which do not look at the
    // library's flag themselves.
    if (PCOM00.IERR < 0) return lib_fail(-7314, "     Error writing to pointer table.");
}

// ---- record areas ----------------------------------------------------------------

void detail::reset_state() {
    IFSTATE = IfileState{};
    UTAB73 = Utab73Area{};
    RFTB73 = Rftb73Area{};
    DGRP73 = Dgrp73Area{};
}

// Keeps up to 50 open areas in one file, chosen by the first reference value, so that records
// sharing that value tend to lie together. The state belongs to the file of the first call until a
// call with IFILE 0 clears it. IPT is set when a record gets space and is left untouched on
// failure or when areas are merely reserved.
void CHNK73(std::string_view idgr, int iref1, int /*nref*/, int ifile, int& ipt, int nwr, int& ierr) {
    ierr = 0;
    auto alloc_fail = [&] {
        if (PCOM00.IERR == -319) {
            ierr = -7319;
            pr("(A)", "     Writing is not allowed on this file.");
            PCOM00.IERR = 0;
            return;
        }
        ierr = -7318;
        error_heading(frame::Banner::named, "CHNK73", "(A,I6,A,I6)", ", FLAG=", ierr, " ZEZ ERROR FLAG=", PCOM00.IERR);
        pr("(A,A8,2I10)", "     Error in allocation of result file record.", name8(idgr), ifile, nwr);
    };
    // Takes space of exactly n words outside the areas, for records of a second file and for those
    // at least as long as an area.
    auto alone = [&](int n) {
        int f = ifile;
        const int p = dafiles::IAMS03(f, n);
        if (p <= 0 || PCOM00.IERR < 0) return alloc_fail();
        ipt = p;
    };
    if (ifile == 0) {
        if (IFSTATE.chunk.file > 0) {
            const int lim = std::min(IFSTATE.chunk.nused, 50);
            for (int a = 1; a <= lim; ++a) {
                // next and left describe the free tail of an area; records already cut from its
                // front are not touched.
                if (IFSTATE.chunk.left[static_cast<std::size_t>(a)] > 0)
                    dafiles::REMS03(IFSTATE.chunk.file, IFSTATE.chunk.next[static_cast<std::size_t>(a)],
                                    IFSTATE.chunk.left[static_cast<std::size_t>(a)]);
            }
            if (PCOM00.IERR < 0) {
                ierr = -7318;
                return;
            }
        }
        IFSTATE.chunk = ChunkState{};
        return;
    }
    if (IFSTATE.chunk.file == 0) {
        IFSTATE.chunk = ChunkState{};
        IFSTATE.chunk.file = ifile;
        IFSTATE.chunk.user = name8(idgr);
        // A multiple of NSPI, so a record shorter than an area still fits into a full one after
        // its length is rounded up to NSPI words.
        IFSTATE.chunk.size = PCOM00.NWR * std::max(1, dafiles::NSPI);
    }
    if (ifile != IFSTATE.chunk.file) {
        if (nwr >= 1) alone(nwr);
        return;
    }
    const int size = IFSTATE.chunk.size;
    auto new_area = [&](int a) {
        int f = ifile;
        const int p = dafiles::IAMS03(f, size);
        if (p <= 0 || PCOM00.IERR < 0) {
            alloc_fail();
            return false;
        }
        int len = size;
        // Cuts the area so that it ends on a multiple of size and gives the surplus back. With
        // size 1024 and p 1500, m is 2048, the 475 words from 2049 on are returned and 549 remain.
        // A start just after a multiple already ends on one. A start on a multiple keeps its full
        // length, as the cut would leave a single word.
        if (p % size > 1) {
            const int m = ((p - 1) / size + 1) * size;  // the next multiple
            const int rest = p + size - 1 - m;
            if (rest > 0) dafiles::REMS03(ifile, m + 1, rest);
            len = m - p + 1;
        }
        IFSTATE.chunk.next[static_cast<std::size_t>(a)] = p;
        IFSTATE.chunk.left[static_cast<std::size_t>(a)] = len;
        return true;
    };
    // Reference values of 0 or below share area 1; element 0 of next and left is not used.
    const int r1 = std::max(1, iref1);
    if (r1 > IFSTATE.chunk.nused) {
        // Opens an area for each value up to r1, at most 50. nused is raised after all of them
        // succeeded and may itself go beyond 50, which is why loops and indexes limit it again.
        for (int a = IFSTATE.chunk.nused + 1; a <= std::min(r1, 50); ++a)
            if (!new_area(a)) return;
        IFSTATE.chunk.nused = r1;
    }
    if (nwr < 1) return;
    if (nwr < size) {
        // With more than 50 values the areas are shared out evenly: for nused 200, values 1 to 4
        // go to area 1, value 5 to area 2 and value 200 to area 50. As nused grows a value may
        // move to another area, which affects where later records go and not the addresses already
        // handed out. The product is formed in 64 bits to avoid overflow.
        int a = IFSTATE.chunk.nused > 50 ? static_cast<int>((static_cast<long long>(r1) * 50 - 50) / IFSTATE.chunk.nused) + 1 : r1;
        a = std::clamp(a, 1, 50);
        const int nspi = std::max(1, dafiles::NSPI);
        // Rounds up to whole groups of NSPI words, so 7 words with NSPI 2 take 8 and the next
        // record starts on such a boundary again.
        const int n = (nwr + nspi - 1) / nspi * nspi;
        // A loop and not a single test, because new_area may cut the fresh area down to fewer than
        // n words.
        while (IFSTATE.chunk.left[static_cast<std::size_t>(a)] < n)
            if (!new_area(a)) return;
        ipt = IFSTATE.chunk.next[static_cast<std::size_t>(a)];
        IFSTATE.chunk.next[static_cast<std::size_t>(a)] += n;
        IFSTATE.chunk.left[static_cast<std::size_t>(a)] -= n;
        return;
    }
    alone(nwr);
}

}  // namespace ifile
