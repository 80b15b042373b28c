// CD-arrays: growable word arrays kept page by page on the CD-file, with a
// page directory per array on the Master-file, cached in the buffer pool.
// Transfers, the single-word read, the constant fill and the page fault.
#include <algorithm>
#include <array>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"

namespace dafiles {

using detail::link_front;
using detail::pk;
using detail::pr;
using detail::unlink;

namespace {


// A sector of NWR words starts with three link words, so a page carries NWR - 3 words of its
// array, 1021 when NWR is 1024. Page word 1 is the number of the array's first word on the page,
// words 2 and 3 are the CD-file addresses of the previous and next page (0 for none), and data
// starts at word 4. Directory sectors have the same three-word head, so the count also serves as
// slots per index sector.
int page_words() { return PCOM00.NWR - 3; }
int jm() { return PBUF00.w[3]; }
int jc() { return PBUF00.w[4]; }
int packet(int ia) { return PBUF00.w[5] * ia + PBUF00.w[4]; }

/// Page word K (1-based) of the sector in buffer L.
std::int32_t& page_word(int l, int k) { return ctl(l + 2 + k); }

/// Moves every buffer of chain FROM to the tail of chain TO.
void splice(int from, int to) {
    // Chains are circular through their node: ctl(node - 1) leads to the front, ctl(node - 2) to
    // the tail, and an empty chain points at itself. Without this return, the node FROM itself
    // would be linked into TO.
    if (detail::chain_empty(from)) return;
    const int first = ctl(from - 1), last = ctl(from - 2);
    const int tl = ctl(to - 2);
    ctl(tl - 1) = first;
    ctl(first - 2) = tl;
    ctl(last - 1) = to;
    ctl(to - 2) = last;
    ctl(from - 1) = ctl(from - 2) = from;
}

// Marks buffer L as the latest used. A buffer that already carries the current count is left
// alone, so repeated hits on one page do not run the counter up.
void stamp_if_new(int l) {
    if (ctl(l + 2) != PCOM02.w[10]) {
        ++PCOM02.w[10];
        ctl(l + 2) = PCOM02.w[10];
    }
}

/// One word at address A of the file with node J; false on failure.
bool read_word(int j, int a, std::int32_t& v, int& st) {
    std::array<std::int32_t, 1> t{};
    int ip = a;
    // The address goes in as a copy, so the caller's A stays put. The transfer also leaves its
    // buffer in PCOM02.w[7], which read_page relies on.
    st = IBRD02(j, 1, t, ip);
    v = t[0];
    return st == 1;
}
bool write_words(int j, int a, std::span<const std::int32_t> w, int& st) {
    int ip = a;
    st = IBWT02(j, static_cast<int>(w.size()), w, ip);
    return st == static_cast<int>(w.size());
}

// Carries the reason for a failure up to IWRB01: code is the value it returns, status the raw
// result of the last file transfer. Only read_page sets page_read, which keeps the retry in IWRB01
// away from directory and write failures.
struct Fault {
    int code = 0;
    int status = 0;
    bool page_read = false;  ///< the failure was the read of a page
};

/// The buffer holding the page at CD-file address A, or -1 (error -2 in F).
int read_page(int a, Fault& f) {
    std::int32_t v = 0;
    if (!read_word(jc(), a, v, f.status)) return f.code = -2, f.page_read = true, -1;
    return PCOM02.w[7];
}

/// Master-file address of the directory slot of page G of array IA; index
/// sectors are created on the way when CREATE.  0 when missing, -1 on failure.
int slot_address(int ia, int g, bool create, Fault& f) {
    const int nwr = PCOM00.NWR;
    // Array IA's first index sector has a fixed place, sector IA of the Master-file; further ones
    // are chained through word 3. With NWR 1024, IA = 2 and G = 1500, the walk starts at 1025,
    // takes the link at 1027, and ends on slot 1500 - 1021 = 479 of the second sector.
    int x = (ia - 1) * nwr + 1;
    while (g >= page_words()) {
        std::int32_t nx = 0;
        if (!read_word(jm(), x + 2, nx, f.status)) return f.code = -3, -1;
        if (nx == 0) {
            if (!create) return 0;
            nx = PBUF00.w[1] * nwr + 1;
            // Computed in 64 bits so that a sector near the top of the int range compares
            // correctly with the limit in packet word 15.
            if (static_cast<long long>(nx) + nwr - 1 > pk(jm(), 15)) return f.code = -4, -1;
            ++PBUF00.w[1];
            std::vector<std::int32_t> sec(static_cast<std::size_t>(nwr), 0);
            sec[1] = x;
            // The new sector, with its back link and a zero next link, is written before the old
            // one points to it, so a failed write leaves no link to an unwritten sector.
            if (!write_words(jm(), nx, sec, f.status)) return f.code = f.status == -20 ? -4 : -3, -1;
            const std::int32_t link = nx;
            if (!write_words(jm(), x + 2, std::span<const std::int32_t>(&link, 1), f.status))
                return f.code = -3, -1;
        } else if (nx < 0) {
            return f.code = -2, -1;
        }
        x = nx;
        g -= page_words();
    }
    return x + 3 + g;
}

/// Creates page G after the page at PREV (first word FW of that page), or
/// the first page when PREV is 0; its address, or -1.
int create_page(int ia, int g, int prev, int fw, Fault& f) {
    const int nwr = PCOM00.NWR;
    const int a = PBUF00.w[2] * nwr + 1;
    if (static_cast<long long>(a) + nwr - 1 > pk(jc(), 15)) return f.code = -4, -1;
    ++PBUF00.w[2];
    if (prev > 0) {
        const std::int32_t link = a;
        if (!write_words(jc(), prev + 2, std::span<const std::int32_t>(&link, 1), f.status))
            return f.code = f.status == -20 ? -4 : -3, -1;
    }
    // First words run 1, 1022, 2043 and so on for 1021-word pages, so each page follows from its
    // predecessor's first word. The next link starts at 0, and IWRB01 takes that as "not made
    // yet".
    const std::array<std::int32_t, 3> head{prev > 0 ? fw + page_words() : 1, prev, 0};
    if (!write_words(jc(), a, head, f.status)) return f.code = f.status == -20 ? -4 : -3, -1;
    const int s = slot_address(ia, g, true, f);
    if (s <= 0) return f.code = f.code != 0 ? f.code : -2, -1;
    const std::int32_t v = a;
    if (!write_words(jm(), s, std::span<const std::int32_t>(&v, 1), f.status)) return f.code = -3, -1;
    return a;
}

/// The page of word JJ through the directory, created when missing.
int directory(int ia, int jj, Fault& f) {
    // Pages count from 0: with 1021 words a page, word 2500 is on page 2499 / 1021 = 2.
    const int p = (jj - 1) / page_words();
    int s = slot_address(ia, p, true, f);
    // A slot address of 0 or less is a failure here, since the walk was asked to create; a code
    // already set by slot_address is kept.
    if (s <= 0) return f.code = f.code != 0 ? f.code : -2, -1;
    std::int32_t pa = 0;
    if (!read_word(jm(), s, pa, f.status)) return f.code = -3, -1;
    if (pa < 0) return f.code = -2, -1;
    if (pa == 0) {
        // Pages are made in order: find the nearest existing one before it.
        int q = p - 1, qa = 0;
        for (; q >= 0; --q) {
            const int sq = slot_address(ia, q, false, f);
            if (sq < 0) return -1;
            // The walk to page P has already built the index chain up to P, so a missing sector
            // for a lower page means a broken directory, not an absent page.
            if (sq == 0) return f.code = -2, -1;
            std::int32_t v = 0;
            if (!read_word(jm(), sq, v, f.status)) return f.code = -3, -1;
            if (v > 0) {
                qa = v;
                break;
            }
        }
        int prev = 0, fw = 0;
        if (qa > 0) {
            std::int32_t v = 0;
            if (!read_word(jc(), qa, v, f.status)) return f.code = -2, -1;
            prev = qa;
            fw = v;
        } else {
            q = -1;
        }
        // Fills the gap up to P, since each page needs a predecessor to link to. If only page 0
        // exists and word 2500 is wanted, pages 1 and 2 are made with first words 1022 and 2043.
        for (int g = q + 1; g <= p; ++g) {
            const int a = create_page(ia, g, prev, fw, f);
            if (a < 0) return -1;
            // Repeats the first word that create_page just put in the page head, so the next round
            // needs no read.
            fw = prev > 0 ? fw + page_words() : 1;
            prev = a;
        }
        pa = prev;
    }
    return read_page(pa, f);
}

void iwrb_error(int ia, int jj, int indi, const Fault& f) {
    if (f.code == -2) pr("(A,I6)", "     Error reading from CD-file. ISTUS=", f.status);
    else if (f.code == -3) pr("(A,I6)", "     Error reading from Master-file. ISTUS=", f.status);
    detail::heading(frame::Banner::return_from, "IWRB01", {});
    detail::err("(A,I3)", "     ERROR FLAG =", f.code);
    pr("(A,I4,A,I8,A,I5)", "INPUT ARGUMENTS : IA=", ia, " JJ=", jj, " INDI=", indi);
}

}  // namespace

// Page fault: brings the page of word JJ into the chain of packet node INDI, leaves its buffer in
// PCOM02.w[7] and returns JJ's offset from 0 in the page, or a negative code. It does not set
// PCOM00.IERR to that code itself; its callers NCDR01 and ICDR00 turn it into their own error.
// Missing pages are created, so those callers check the read limit first.
int IWRB01(int ia, int jj, int indi) {
    Fault f;
    // An empty chain points at INDI itself, and no valid link lies below it. The check comes
    // before the splice, which would spread a bad pointer into the CD-file's chain.
    if (ctl(indi - 2) < indi || ctl(indi - 1) < indi) {
        pr("(A)", "     A buffer pointer has an impossible value.");
        pr("(25X,A,I6,A,I6,A,3I6)", " INDX=", jc(), " INDI=", indi, " LAD =", PCOM02.w[7], ctl(indi - 1),
           ctl(indi - 2));
        WALK00();
        f.code = -1;
        iwrb_error(ia, jj, indi, f);
        return -1;
    }
    // The array's buffers are lent to the CD-file's node while its pages are transferred. Every
    // later exit must splice them back, which also hands the array any page read in meanwhile.
    splice(indi, jc());
    int l = 0;
    for (int b = ctl(jc() - 1); b != jc() && l == 0; b = ctl(b - 1)) {
        const int d = jj - page_word(b, 1);
        if (d >= 0 && d < page_words()) {
            // Neighbours of a cached page are reached through its links, sparing the directory.
            // With a cached page starting at 1022, word 2100 gives d = 1078 and follows the next
            // link. The loop is left right after such a read, because the read may change the
            // chain being walked.
            l = b;
        } else if (d >= page_words() && d < 2 * page_words()) {
            const int nx = page_word(b, 3);
            // A next link of 0 leaves l at 0, so the directory lookup below creates the page. A
            // previous link of 0 is an error instead, since pages are made in order and an earlier
            // one must exist.
            if (nx > 0) l = read_page(nx, f);
            else if (nx < 0) f.code = -2, l = -1;
            break;
        } else if (d < 0 && d >= -page_words()) {
            const int pv = page_word(b, 2);
            if (pv > 0) l = read_page(pv, f);
            else f.code = -2, l = -1;
            break;
        }
    }
    // A page read past the CD-file's written extent (-20) is warned about
    // and looked up again through the directory, at most 50 times.
    int retries = 0;
    auto retry = [&]() {
        if (!f.page_read || f.status != -20 || retries == 50) return false;
        ++retries;
        pr("(A)", "*** WARNING FROM IWRB01 ***");
        pr("(A,I8)", "     FLAG =", -20 * retries);
        pr("(A,I4,A,I8,A,I5)", "INPUT ARGUMENTS : IA=", ia, " JJ=", jj, " INDI=", indi);
        // The failed read's error flag has to go, or the test after the lookup would reject a page
        // found on the second try.
        PCOM00.IERR = 0;
        f = Fault{};
        return true;
    };
    if (l < 0 && retry()) l = 0;
    while (l == 0) {
        l = directory(ia, jj, f);
        if (l < 0 && retry()) l = 0;
    }
    if (l <= 0 || PCOM00.IERR < 0) {
        if (f.code == 0) f.code = -2;
        splice(jc(), indi);
        iwrb_error(ia, jj, indi, f);
        return f.code;
    }
    // The page may have been found in the chain without a transfer, so the current buffer is set
    // explicitly for the callers.
    PCOM02.w[7] = l;
    splice(jc(), indi);
    return jj - page_word(l, 1);
}

// Moves NW words between array IARR and the caller's span, page by page, in either direction. IP
// is advanced by the words moved, and errors are reported through PCOM00.IERR; nothing happens if
// that is already negative.
void NCDR01(int iarr, int& ip, int nw, std::span<std::int32_t> ia) {
    const bool write = PCOM02.w[1] == 1;
    // The direction holds for one call: it is put back to read before any return, so a write
    // request cannot leak into the next transfer.
    PCOM02.w[1] = 2;
    if (PCOM00.IERR < 0) return;
    auto fail = [&](int code, const char* msg) {
        PCOM00.IERR = code;
        if (msg != nullptr) pr("(/,A)", msg);
        detail::heading(frame::Banner::return_from, "NCDR01", {});
        detail::err("(A,I3)", "     ERROR FLAG =", code);
        pr("(A,I4,A,I8,A,I20)", "ENTERING NCDR01 : IA=", iarr, " IP=", ip, " NW=", nw);
        WALK00();
    };
    if (PCOM00.IPSWCD >= 2 || PCOM00.IERR > 0)
        pr("(A,I4,A,I8,A,I20)", "ENTERING NCDR01 : IA=", iarr, " IP=", ip, " NW=", nw);
    if (iarr < 1 || iarr > PCOM00.NCDA || ip < 1 || PCOM00.NCDF == 0) return fail(-2, " *** Input argument in error.");
    if (nw == 0) return;
    // The sum is taken in 64 bits because IP must still fit an int after it has advanced by NW.
    if (nw < 0 || static_cast<std::size_t>(nw) > ia.size() || static_cast<long long>(ip) + nw > 2147483647LL)
        return fail(-2, " *** Input argument in error.");
    const int idx = packet(iarr);
    // The packet word at the node is the highest word written so far. Reads stop there, while
    // writes may go beyond it and let the page fault create the pages.
    if (!write && static_cast<long long>(ip) + nw - 1 > ctl(idx))
        return fail(-3, " *** Attempt to read outside written data.");
    std::size_t pos = 0;
    const int start = ip;
    while (nw > 0) {
        int l = 0, off = 0;
        for (int b = ctl(idx - 1); b != idx; b = ctl(b - 1)) {
            const int d = ip - page_word(b, 1);
            if (d >= 0 && d < page_words()) {
                l = b;
                off = d;
                break;
            }
        }
        if (l == 0) {
            off = IWRB01(iarr, ip, idx);
            if (off == -4) return fail(-4, " *** Attempt to write outside file limit.");
            if (off < 0) return fail(-1, nullptr);
            l = PCOM02.w[7];
        }
        // A transfer is cut at the page end: IP = 1000 and NW = 100 with 1021-word pages moves 22
        // words from offset 999, then 78 from offset 0 of the next page.
        const int c = std::min(nw, page_words() - off);
        std::int32_t* page = &page_word(l, 4 + off);
        if (write) {
            std::copy_n(ia.data() + pos, c, page);
            // Set on writes only; a read leaves the word as it is, so an earlier change to the
            // page stays marked.
            ctl(l + 1) = jc();
        } else {
            std::copy_n(page, c, ia.data() + pos);
        }
        // The page goes to the front of the chain, where the next search begins, which makes
        // sequential access find it at once.
        if (ctl(idx - 1) != l) {
            unlink(l);
            link_front(idx, l);
        }
        stamp_if_new(l);
        ip += c;
        pos += static_cast<std::size_t>(c);
        nw -= c;
    }
    // Raised only once the whole write is done, and never lowered by rewriting earlier words.
    if (write && ip - 1 > ctl(idx)) ctl(idx) = ip - 1;
    if (PCOM00.IPSWCD >= 2) {
        pr("(A,I8)", "LEAVING NCDR01 : IP=", ip);
        if (PCOM00.IPSWCD >= 3 && ip - start < 50)
            for (int k = 0; k < ip - start; k += 10) {
                const int n = std::min(10, ip - start - k);
                pr("(25X,10I8)", std::span<const std::int32_t>(ia.data() + k, static_cast<std::size_t>(n)));
            }
    }
}

// Writes through NCDR01 by setting the direction word just before the call. Casting away const is
// sound because in that direction NCDR01 only copies out of the span.
void NCDW01(int iarr, int& ip, int nw, std::span<const std::int32_t> ia) {
    if (PCOM00.IERR < 0) return;
    if (PCOM00.IPSWCD >= 2) pr("(A,I4,A,I7,A,I6)", "ENTERING NCDW01 : IA=", iarr, " IP=", ip, " NW=", nw);
    PCOM02.w[1] = 1;
    NCDR01(iarr, ip, nw, std::span<std::int32_t>(const_cast<std::int32_t*>(ia.data()), ia.size()));
    if (PCOM00.IERR < 0) detail::heading(frame::Banner::return_from, "NCDW01", {});
    else if (PCOM00.IPSWCD >= 2) pr("(A,I7)", "LEAVING NCDW01 : IP=", ip);
}

// Returns word IP of array IARR. A failure returns 0, which may also be a stored value, so callers
// must look at PCOM00.IERR to tell them apart.
int ICDR00(int iarr, int ip) {
    if (PCOM00.IERR < 0) return 0;
    if (PCOM00.IPSWCD > 0) pr("(A,I4,A,I15)", "ENTERING ICDR00 : IA=", iarr, " IP=", ip);
    auto fail = [&](int code) {
        PCOM00.IERR = code;
        detail::heading(frame::Banner::return_from, "ICDR00", {});
        detail::err("(A,I3)", "     ERROR FLAG =", code);
        pr("(A,I4,A,I15)", "ENTERING ICDR00 : IA=", iarr, " IP=", ip);
        return 0;
    };
    if (iarr < 1 || iarr > PCOM00.NCDA || ip < 1 || PCOM00.NCDF == 0) return fail(-2);
    const int idx = packet(iarr);
    if (ip > ctl(idx)) return fail(-3);
    int l = 0;
    const int front = ctl(idx - 1);
    // Runs of reads on one page end here, with no relinking and at most one new stamp.
    if (front != idx && ip - page_word(front, 1) >= 0 && ip - page_word(front, 1) < page_words()) {
        stamp_if_new(front);
        l = front;
    } else {
        for (int b = front; b != idx; b = ctl(b - 1)) {
            const int d = ip - page_word(b, 1);
            if (d >= 0 && d < page_words()) {
                l = b;
                break;
            }
        }
        if (l != 0) {
            unlink(l);
            link_front(idx, l);
        } else {
            if (IWRB01(iarr, ip, idx) < 0) return fail(-1);
            l = PCOM02.w[7];
        }
        ++PCOM02.w[10];
        ctl(l + 2) = PCOM02.w[10];
    }
    // The offset is worked out afresh from the page head, so all three ways of finding the buffer
    // share this line: IP = 1022 on the page starting at 1022 is page word 4.
    const int v = page_word(l, 4 + ip - page_word(l, 1));
    if (PCOM00.IPSWCD > 0) pr("(A,I8)", "LEAVING ICDR00 : ICDR00=", v);
    return v;
}

// Stores the value ICD in NW words from IP on, in pieces of at most 300: 1000 words go as 300,
// 300, 300 and 100. NCDW01 advances IP with each piece. With NW zero or negative nothing is
// written and the arguments are not checked.
void CDAC01(int iarr, int& ip, int nw, int icd) {
    if (PCOM00.IERR < 0) return;
    if (PCOM00.IPSWCD > 0) pr("(A,I6,A,I6,A,I6,A,I6)", "ENTERING CDAC01 : IARR=", iarr, " IP=", ip, " NW=", nw, " ICD=", icd);
    std::array<std::int32_t, 300> work;
    work.fill(icd);
    int left = nw;
    while (left > 0 && PCOM00.IERR >= 0) {
        const int c = std::min(left, 300);
        NCDW01(iarr, ip, c, std::span<const std::int32_t>(work.data(), static_cast<std::size_t>(c)));
        left -= c;
    }
    if (PCOM00.IERR < 0) {
        // Whatever code the write gave is replaced by -1; the detailed cause appears only in the
        // messages printed below this level.
        PCOM00.IERR = -1;
        detail::heading(frame::Banner::return_from, "CDAC01", {});
        detail::err("(A,I3)", "     ERROR FLAG =", -1);
        pr("(A,I6,A,I6,A,I6,A,I6)", "ENTERING CDAC01 : IARR=", iarr, " IP=", ip, " NW=", nw, " ICD=", icd);
        return;
    }
    if (PCOM00.IPSWCD > 0) pr("(A,I6)", "LEAVING CDAC01 : IP=", ip);
}

}  // namespace dafiles
