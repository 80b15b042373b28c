// Allocation: the allocation CD-array with one account per MD-file, the
// stack areas of CD-arrays, the file areas handed out in words, reals or
// integers and given back with merging of free neighbours, and the fill of
// a run of integer elements.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "platform/ftext.hpp"

namespace dafiles {

using detail::pk;
using detail::err;
using detail::pr;
using detail::DASTATE;

namespace {

using Acc = std::array<std::int32_t, 10>;
// Indexes into the ten-word account of one file. Free areas are half-open: IPSL1 is the first free
// word and IPSL2 the word after the last, with 0, 0 for none. IPL1 is the first word above
// everything handed out so far, IPL2 lies one past the limit, no area may start below IPLU, and
// IPRFI is the address in CD-array 10 of the first free-list block. IASTA is 0 for no account, 1
// for a working account, 2 for one also saved in its file and 3 for a file opened for reading.
enum { IASTA, ISAV, IPSL1, IPSL2, IPL1, IPL2, IPLU, IPRFI };

// Words 1 to 10 of CD-array 10 are the head record, so the account of file 1 starts at word 11 and
// that of file 2 at word 21. The result reflects the shared error flag, so a negative IERR left
// from before also reads as a failure.
bool acc_read(int ifile, Acc& a) {
    int ip = 10 * ifile + 1;
    NCDR01(10, ip, 10, a);
    return PCOM00.IERR >= 0;
}
void acc_write(int ifile, const Acc& a) {
    int ip = 10 * ifile + 1;
    NCDW01(10, ip, 10, a);
}
void cd10_put(int w, int v) {
    const std::int32_t x = v;
    NCDW01(10, w, 1, std::span<const std::int32_t>(&x, 1));
}
// Free-list blocks are three words shorter than a sector, the same count per sector that ICFR03
// uses for the room in a CD-array.
int block_len() { return PCOM00.NWR - 3; }
// The table of first free elements, one word per CD-array, follows the head and the accounts: with
// 20 files these take words 1 to 210 and the table starts at 211.
int table_start() { return 10 * PCOM00.NMDFS + 11; }

std::string upper(std::string_view s) {
    std::string w(plat::trim(s));
    for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return w;
}

/// A free-list block of the allocation CD-array.
struct Block {
    // W[0] is the address of the next block (0 ends the chain), W[1] the number of slots in use,
    // and slot K, counted from 1, holds its area in W[2K] and W[2K+1]. The references returned
    // below point into W, so a change reaches the CD-array only through write().
    int at = 0;
    std::vector<std::int32_t> w;
    bool read(int addr) {
        at = addr;
        w.assign(static_cast<std::size_t>(block_len()), 0);
        int ip = addr;
        NCDR01(10, ip, block_len(), w);
        return PCOM00.IERR >= 0;
    }
    void write() {
        int ip = at;
        NCDW01(10, ip, block_len(), w);
    }
    int link() const { return w[0]; }
    int& count() { return w[1]; }
    int& first(int k) { return w[static_cast<std::size_t>(2 * k)]; }
    int& end(int k) { return w[static_cast<std::size_t>(2 * k + 1)]; }
    /// Slot K emptied; the count drops over trailing empty slots.
    void empty(int k) {
        // A hole in the middle keeps its place as a pair of zeros, so the slots after it don't
        // move and a loop over K can go on after the call. FRIN03 fills such holes again.
        first(k) = end(k) = 0;
        while (count() > 0 && first(count()) < 1 && end(count()) < 1) --count();
    }
    // Two words go to link and count. A block of 125 words has 61 slots, the last one ending at
    // index 123.
    int room() const { return (block_len() - 2) / 2; }
};

/// Account sanity: a saved account read from a file is used only when it
/// describes areas that can exist.
bool account_sound(const Acc& a) {
    // A status outside 0..3 cannot come from this allocator. Status 0 needs no further test
    // because its other words are not used.
    if (a[IASTA] < 0 || a[IASTA] > 3) return false;
    if (a[IASTA] == 0) return true;
    // The order IPLU <= IPL1 <= IPL2 has to hold, as the allocation arithmetic relies on it; equal
    // values just mean that nothing is taken or nothing is left.
    if (a[IPLU] < 1 || a[IPL1] < a[IPLU] || a[IPL2] < a[IPL1] || a[ISAV] < 0) return false;
    if (a[IPSL1] == 0) return a[IPSL2] == 0;
    // A free area must end at or below IPL1, since the words from there on count as never handed
    // out and would otherwise be given out twice.
    return a[IPSL1] >= 1 && a[IPSL1] <= a[IPSL2] && a[IPSL2] <= a[IPL1];
}

}  // namespace

// Lays out CD-array 10 as head record, accounts, pointer table and then one free-list block for
// each file with a unit number. A file without a unit gets status 0 and no block.
void ALOP03(int nwr, std::span<const int> iunit, std::span<const int> kmaxs) {
    if (PCOM00.IERR < 0) return;
    const int l = nwr - 3, t = table_start(), ncda = PCOM00.NCDA;
    // First block boundary after the pointer table. With t = 211, 10 CD-arrays and l = 125 the
    // table ends at 220, and (8 + 211) / 125 + 1 = 2 blocks are passed, so p0 = 251.
    const int p0 = ((ncda - 2 + t) / l + 1) * l + 1;
    int next = p0;
    // The last word of the head holds the table's address; IACD03 and RECD03 look it up there, in
    // word 10.
    Acc head{nwr, l, 0, 0, 0, 0, 0, 0, 0, t};
    int ip = 1;
    NCDW01(10, ip, 10, head);
    for (int i = 1; i <= PCOM00.NMDFS && PCOM00.IERR >= 0; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        const bool acc = k < iunit.size() && iunit[k] > 0;
        const int kmax = k < kmaxs.size() ? kmaxs[k] : 0;
        // Both IPL1 and IPLU start at NWR + 1, which keeps the first sector of the file out of
        // allocation. The limit is stored as KMAX + 1 because the account compares with end
        // addresses that lie one past an area.
        Acc r{acc ? 1 : 0, 0, 0, 0, nwr + 1, kmax + 1, nwr + 1, acc ? next : 0, 0, 0};
        if (acc) next += l;
        acc_write(i, r);
    }
    ip = t;
    // Every CD-array starts out empty, with element 1 as its first free one.
    CDAC01(10, ip, ncda, 1);
    ip = p0;
    if (next > p0) CDAC01(10, ip, next - p0, 0);
    // CD-array 10 is itself partly used by now, so its own table entry is moved past the blocks.
    // This has to follow the fill with 1, which would otherwise reset it and let the next block
    // overwrite the head.
    cd10_put(t + 9, next);
    if (PCOM00.IERR < 0) {
        PCOM00.IERR = -1;
        detail::error_block("ALOP03", -1, 3, "(/,A,I3)");
        return;
    }
    if (PCOM00.IPSWAL >= 0) {
        pr("(A,I4,A)", "     ALLOCATION ACCOUNT OPENED FOR", ncda, " CD-ARRAYS");
        for (int i = 1; i <= PCOM00.NMDFS; ++i)
            if (static_cast<std::size_t>(i - 1) < iunit.size() && iunit[static_cast<std::size_t>(i - 1)] > 0)
                pr("(A,I4)", "     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO.", i);
    }
}

// Gives the accounts new limits after the files' word layout is known. Files without a unit or
// with a limit of zero or less keep the account they have.
void ALRE03(int nwr, std::span<const int> iunit, std::span<const int> kmaxs) {
    if (PCOM00.IERR < 0 || PCOM00.NCDA < 10) return;
    cd10_put(nwr - 3, nwr - 3);
    for (int i = 1; i <= PCOM00.NMDFS && PCOM00.IERR >= 0; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        if (k >= iunit.size() || iunit[k] <= 0 || k >= kmaxs.size() || kmaxs[k] <= 0) continue;
        int e = MDPR02(i);
        if (e == 0) e = 1;
        Acc a{};
        if (!acc_read(i, a)) break;
        // The limit is divided by E, the words per real number from MDPR02, with 0 taken as 1:
        // KMAX = 1000 and E = 2 give 500 + 1 = 501.
        a[IPL2] = kmaxs[k] / e + 1;
        acc_write(i, a);
    }
    if (PCOM00.IERR < 0) {
        PCOM00.IERR = -1;
        detail::error_block("ALRE03", -1, 3, "(/,A,I3)");
        return;
    }
    if (PCOM00.IPSWAL >= 0)
        for (int i = 1; i <= PCOM00.NMDFS; ++i)
            if (static_cast<std::size_t>(i - 1) < iunit.size() && iunit[static_cast<std::size_t>(i - 1)] > 0)
                pr("(A,I4)", "     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.", i);
}

namespace {

/// The saved account of an "ALLOCATE" record at IPT into R; IPT moves past
/// its words. False when there is none or it is not sound.
bool read_saved_account(int ifile, int nwr, bool restart, int& ipt, Acc& r) {
    // The record starts with three words of packed name and a length word, and the account follows
    // from the fifth word on.
    std::array<std::int32_t, 6> h{};
    int p = ipt;
    MARI02(ifile, p, 6, h);
    if (PCOM00.IERR < 0) {
        // A failed read here just means that there is no record, for instance at the end of a
        // short file, so the error flag is cleared and the caller goes on without a saved account.
        PCOM00.IERR = 0;
        return false;
    }
    (void)TXSW00(ifile, std::span<std::int32_t>(h.data(), 3));
    std::string name(8, ' ');
    int n = 0, m = 0;
    TXPK01(name, n, std::span<std::int32_t>(h.data(), 3), m, 2);
    if (name != "ALLOCATE") return false;
    // The account takes 10 words times the file's integer factor. On restart NSPI is used instead
    // of asking MDIP02 for the file.
    const int icode = restart ? NSPI : MDIP02(ifile);
    const int cnt = 10 * std::max(1, icode);
    // The count must fit the 20-word buffer below, and a length under 11 cannot hold the length
    // word and ten account words.
    if (cnt > 20 || h[3] < 11) return false;
    std::array<std::int32_t, 20> d{};
    p = ipt + 4;
    MARI02(ifile, p, cnt, std::span<std::int32_t>(d.data(), static_cast<std::size_t>(cnt)));
    if (PCOM00.IERR < 0) {
        PCOM00.IERR = 0;
        return false;
    }
    // IPT moves on before the account is judged, so a record that is present but not sound is
    // still passed over, while a missing one leaves IPT where it was.
    ipt = p;
    std::copy_n(d.begin(), 10, r.begin());
    // Areas are handed out within the sectors the file holds (with room for
    // areas taken but not yet written): a high-water mark far beyond them
    // comes from a damaged header.
    const long long held = std::max(0, pk(kPack * ifile, 1));
    // Words held, rounded up to whole sectors: 1000 words in sectors of 128 give 8 * 128 = 1024.
    // The test below allows a further 1048576 words above that, and at least one sector, before it
    // rejects the high-water mark.
    const long long sectors = (held + nwr - 1) / nwr * nwr;
    if (!account_sound(r) || (r[IASTA] != 0 && r[IPL1] - 1LL > std::max<long long>(sectors, nwr) + (1 << 20))) {
        pr("(A,I5,A)", "     MD-FILE", ifile, " ALLOCATION ACCOUNT IN FILE IS NOT SOUND; NOT USED.");
        return false;
    }
    return true;
}

/// A new "ALLOCATE" record with account R written at IPT; the account as
/// written.
Acc write_new_account(int ifile, int& ipt, Acc r) {
    auto& w = PMDF02.w;
    std::string name = "ALLOCATE";
    int n = 0, m = 0;
    TXPK01(name, n, std::span<std::int32_t>(&w[1], 3), m, 1);
    // The length word counts itself and the account but not the three name words, so with NSPI = 1
    // it is 11 and the record takes 3 + 11 = 14 words.
    w[4] = 10 * NSPI + 1;
    // ISAV is the file address of the account proper, past three name words and the length word.
    // It is taken from IPT as it stands at the start of the record and has to be in R before R is
    // copied into the buffer.
    if (r[IASTA] == 2) r[ISAV] = ipt + 4;
    std::copy(r.begin(), r.end(), &w[5]);
    MAWS02(ifile, ipt, 14, std::span<const std::int32_t>(&w[1], 14));
    return r;
}

/// The record after the file's "PERKAM" or "SCRATCH" header record, when
/// IPT is the file's first word.
void past_file_header(int ifile, int& ipt) {
    if (ipt != 1) return;
    std::array<std::int32_t, 6> h{};
    int p = 1;
    MARS02(ifile, p, 6, h);
    std::string name(8, ' ');
    int n = 0, m = 0;
    TXPK01(name, n, std::span<std::int32_t>(h.data(), 3), m, 2);
    // The length word doesn't include the name: a length of 11 puts the next record at 1 + 3 + 11
    // = 15. With another name or a failed read IPT stays at 1.
    if (PCOM00.IERR >= 0 && (name == "PERKAM  " || name == "SCRATCH ") && h[3] > 0) ipt = 1 + 3 + h[3];
}

/// A restarted file's account takes its new limit KMAX; true when it changed.
bool restart_account(int ifile, int nwr, int kmax, int& ipt) {
    Acc r{};
    if (!read_saved_account(ifile, nwr, true, ipt, r)) return false;
    if (r[IASTA] == 1) {
        Acc in{};
        if (!acc_read(ifile, in)) return false;
        in[IPL2] = kmax + 1;
        acc_write(ifile, in);
        if (in[IASTA] != 2) pk(kPack * ifile, 19) = in[IPL1] - 1;
        return true;
    }
    if (r[IASTA] == 2) {
        // The sign of KMAX is dropped, because a negative IPL2 would make file_step treat the file
        // as protected.
        r[IPL2] = std::abs(kmax) + 1;
        acc_write(ifile, r);
        return true;
    }
    return false;
}

}  // namespace

// Opens the allocation account of one file according to its status keyword, upper or lower case.
// IPT is the place of the saved record in the file and moves past what is read here. Files without
// a unit number get an all-zero account under the SCRATCH and NEW groups of keywords.
void ALMD03(int ifile, int nwr, int iunit, int kmax, std::string_view status, int& ipt) {
    if (PCOM00.IERR < 0) return;
    const int l = nwr - 3, t = table_start();
    const std::string st = upper(status);
    const bool restart = st == "RESTART";
    int next = 0;
    if (!restart) {
        // NEXT is the first free word of CD-array 10, where a new free-list block would go. A
        // restarted file keeps the block it has, so nothing is looked up for it.
        next = ICDR00(10, t + 9);
        if (PCOM00.IERR < 0) {
            PCOM00.IERR = -1;
            detail::error_block("ALMD03", -1, 3, "(/,A,I3)");
            return;
        }
    }
    bool installed = false, changed = false;
    auto install = [&](Acc r, bool with_block) {
        if (with_block) {
            // The free list lives in CD-array 10 and not in the file, so an IPRFI read from a file
            // means nothing here. It is replaced by the address of a new zeroed block, and of the
            // saved free areas just the pair IPSL1, IPSL2 carries over.
            r[IPRFI] = next;
            int ip = next;
            CDAC01(10, ip, l, 0);
            next += l;
        }
        acc_write(ifile, r);
        installed = true;
    };
    const Acc zeros{};
    if (st == "SCRATCH" || st == "UNKNOWN" || st == "ANY") {
        if (iunit > 0) install(write_new_account(ifile, ipt, {1, 0, 0, 0, nwr + 1, kmax + 1, nwr + 1, 0, 0, 0}), true);
        else install(zeros, false);
    } else if (st == "NEW" || st == "EMPTY") {
        if (iunit > 0) {
            // A header record at the start of the file has to be stepped over first, or the
            // account would be written on top of it.
            past_file_header(ifile, ipt);
            install(write_new_account(ifile, ipt, {2, 0, 0, 0, nwr + 1, kmax + 1, nwr + 1, 0, 0, 0}), true);
        } else {
            install(zeros, false);
        }
    } else if (st == "OLD") {
        Acc r{};
        // A saved working account (status 1) keeps its creation values and
        // the in-core record may belong to another file that used the slot
        // before: handing out areas from either could overwrite this file's
        // data, so such a file gets no account.
        if (!read_saved_account(ifile, nwr, restart, ipt, r)) install(zeros, false);
        else if (r[IASTA] == 2) {
            r[IPL2] = std::abs(kmax) + 1;
            install(r, true);
        } else {
            install(zeros, false);
        }
    } else if (st == "READ") {
        // A file opened for reading never keeps an account that hands out
        // areas: without a saved account it gets none.
        Acc r{};
        if (read_saved_account(ifile, nwr, restart, ipt, r)) {
            // Status 3 keeps the account readable for ALDP03 but makes file_step refuse to hand
            // out areas. No free-list block is needed, hence IPRFI = 0.
            r[IASTA] = 3;
            r[IPRFI] = 0;
            install(r, false);
        } else {
            install(zeros, false);
        }
    } else if (restart) {
        changed = restart_account(ifile, nwr, kmax, ipt);
    } else {
        PCOM00.IERR = -2;
        pr("(/,2A)", "     UNKNOWN FILE STATUS KEYWORD:", st);
        detail::error_block("ALMD03", -2, 3, "(/,A,I3)");
        return;
    }
    // The advanced pointer is stored once, after the account is in place; without this the next
    // file opened would get the same block.
    if (installed && !restart) cd10_put(t + 9, next);
    if (PCOM00.IERR < 0) {
        PCOM00.IERR = -1;
        detail::error_block("ALMD03", -1, 3, "(/,A,I3)");
        return;
    }
    if (PCOM00.IPSWAL >= 0) {
        if (!restart) pr("(A,I5,A)", "     MD-FILE", ifile, " ALLOCATION ACCOUNT OPENED");
        else if (changed) pr("(A,I5,A)", "     MD-FILE", ifile, " ALLOCATION ACCOUNT MODIFIED");
    }
}

void ALDP03(int ifile) {
    pr("(/,A,I3)", " Dump of allocation account of file", ifile);
    if (PCOM00.IERR < 0) {
        pr("(/,A)", "     Dump is prohibited by the error flag");
        return;
    }
    Acc a{};
    if (ifile < 1 || ifile > PCOM00.NMDFS || PCOM00.NCDA < 10 || !acc_read(ifile, a) || a[IASTA] < 1) {
        // A failed account read is reported as a file without allocation, and the flag is cleared
        // so that a dump doesn't stop the work of its caller.
        if (PCOM00.IERR < 0) PCOM00.IERR = 0;
        pr("(/,A)", "     This is a Non-Allocation file");
        return;
    }
    pr("(A,A,I6,A,I15,A,I15)", "     Main parameters:", " ISAV=", a[ISAV], " IPSL1=", a[IPSL1], " IPSL2=", a[IPSL2]);
    pr("(33X,A,I15,A,I15)", " IPL1 =", a[IPL1], " IPL2 =", a[IPL2]);
    pr("(21X,A,I6,A,I12)", " IPLU=", a[IPLU], " IPRFI=", a[IPRFI]);
    pr("(/,A)", "     Internal free areas:   START      LENGTH    DISTANCE");
    long long total = a[IPSL2] - a[IPSL1];
    if (total > 0) pr("(21X,2I12)", a[IPSL1], a[IPSL2] - a[IPSL1]);
    int counted = 0, empties = 0;
    bool any = false;
    Block b;
    // The guard bounds the walk should the links of the chain ever form a ring.
    for (int at = a[IPRFI], guard = 0; at > 0 && guard < 100000; ++guard) {
        if (!b.read(at)) break;
        if (b.count() >= 1) any = true;
        int prev_end = 0;
        for (int k = 1; k <= std::min(b.count(), b.room()); ++k) {
            const int len = b.end(k) - b.first(k);
            if (len < 1) {
                ++empties;
            } else {
                ++counted;
                total += len;
                // Long lists are cut after 999 lines unless the print switch is above 2, but the
                // total and the empty count still cover the areas that are not printed.
                if (counted <= 999 || PCOM00.IPSWAL > 2)
                    pr("(21X,3I12)", b.first(k), len, k == 1 ? 0 : b.first(k) - prev_end);
            }
            prev_end = b.end(k);
        }
        at = b.link();
    }
    if (any)
        pr("(/,A,I10,3X,A,I6)", "     Internal free areas total length:", static_cast<int>(total),
           "Number of empty entries", empties);
    else
        pr("(26X,A)", "None");
}

// ---- CD-array areas ---------------------------------------------------------

int ICFR03(int iarr, int ip) {
    const int jc = PBUF00.w[4];
    const long long kmax = pk(jc, 15), mrc = pk(jc, 19);
    const long long h = ctl(PBUF00.w[5] * iarr + jc);
    const long long room = ((kmax - mrc - 1) / PCOM00.NWR) * (PCOM00.NWR - 3) + h - (ip - 1);
    return static_cast<int>(std::clamp<long long>(room, -2147483647LL, 2147483647LL));
}

// Hands out NW elements at the end of CD-array IARR and returns the first. After an error the
// previous address is returned, which looks like a valid one, so callers have to test IERR as
// FRIN03 does.
int IACD03(int iarr, int nw) {
    if (PCOM00.IERR < 0) return DASTATE.last_cd_address;
    auto entering = [&] { pr("(/,A,I6,A,I6)", "     ENTERING IACD03 : IARR=", iarr, " NW=", nw); };
    auto fail = [&](int code) {
        PCOM00.IERR = code;
        detail::error_block("IACD03", code, 3, "(/,A,I3)");
        entering();
        return DASTATE.last_cd_address;
    };
    if (PCOM00.IPSWAL >= 3) entering();
    if (iarr < 1 || iarr > PCOM00.NCDA || nw < 0 || PCOM00.NCDA < 10) return fail(-2);
    const int t = ICDR00(10, 10);
    int f = PCOM00.IERR < 0 ? 0 : ICDR00(10, t + iarr - 1);
    if (PCOM00.IERR < 0) return fail(-1);
    // A request for zero elements is a query: it returns the first free element and changes
    // nothing.
    if (nw == 0) return DASTATE.last_cd_address = f;
    if (f < 1) {
        entering();
        pr("(A,/,A,/,A)", "", "", "");
        pr("(A)", " *** WARNING FROM IACD03 ***");
        pr("(A,I3,A,A,I6)", " FLAG =", 2, " ALLOCATION POINTER IS NEGATIVE.", " IP=", f);
        f = 1;
        pr("(/,A,I6)", "     LEAVING IACD03 : IP=", 1);
    }
    // Room is checked before the pointer moves, so a refused request leaves the array's table
    // entry as it was.
    if (ICFR03(iarr, f) < nw) {
        DASTATE.last_cd_address = f;
        return fail(-3);
    }
    // With the pointer at 251 and NW = 125 the caller gets 251 and the table then holds 376.
    cd10_put(t + iarr - 1, f + nw);
    if (PCOM00.IERR < 0) return fail(-1);
    DASTATE.last_cd_address = f;
    if (PCOM00.IPSWAL >= 3) pr("(/,A,I6)", "     LEAVING IACD03 : IP=", f);
    return f;
}

// Gives back elements of a CD-array, which works as a stack: space is regained when the area is
// the last one handed out.
void RECD03(int iarr, int ip, int nw) {
    if (PCOM00.IERR < 0) return;
    auto entering = [&] { pr("(/,A,I6,A,I6,A,I6)", "     ENTERING RECD03 : IARR=", iarr, " IP=", ip, " NW=", nw); };
    int f = 0;
    auto fail = [&](int code) {
        PCOM00.IERR = code;
        detail::error_block("RECD03", code, 3, "(/,A,I3)");
        entering();
        if (code == -3) pr("(/,A,I6)", "     FIRST FREE ELEMENT IN CD-ARRAY:", f);
    };
    if (PCOM00.IPSWAL >= 3) entering();
    if (iarr < 1 || iarr > PCOM00.NCDA || ip < 1 || nw < 1 || PCOM00.NCDA < 10) return fail(-2);
    const int t = ICDR00(10, 10);
    f = PCOM00.IERR < 0 ? 0 : ICDR00(10, t + iarr - 1);
    if (PCOM00.IERR < 0) return fail(-1);
    // D compares the area's end with the first free element F. With F = 101, IP = 51 and NW = 50
    // it is 0 and the pointer drops to 51. A positive D reaches past what was handed out and is an
    // error; a negative one means later areas lie above, and the call then has no effect.
    const long long d = static_cast<long long>(ip) + nw - f;
    if (d > 0) return fail(-3);
    if (d == 0) cd10_put(t + iarr - 1, ip);
    if (PCOM00.IERR < 0) return fail(-1);
    if (PCOM00.IPSWAL >= 3) pr("(/,A)", "     LEAVING RECD03");
}

// ---- Free lists ---------------------------------------------------------------

void FRIN03(int ifile, int a, int b) {
    if (PCOM00.IERR < 0) return;
    Acc acc{};
    if (!acc_read(ifile, acc)) return;
    if (acc[IPSL1] < 1) {
        acc[IPSL1] = a;
        acc[IPSL2] = b;
        acc_write(ifile, acc);
        return;
    }
    Block blk;
    int at = acc[IPRFI], last = 0;
    for (int guard = 0; at > 0 && guard < 1000000; ++guard) {
        if (!blk.read(at)) return;
        const int m = std::min(blk.count(), blk.room());
        for (int k = 1; k <= m; ++k)
            if (blk.first(k) < 1) {
                blk.first(k) = a;
                blk.end(k) = b;
                blk.write();
                return;
            }
        // A new slot ends at index 2 * count + 3, which must stay below the block length. With 125
        // words a count of 60 gives index 123 and fits, while 61 would need 125 and does not.
        if (2 * blk.count() - block_len() < -3 && blk.count() < blk.room()) {
            ++blk.count();
            blk.first(blk.count()) = a;
            blk.end(blk.count()) = b;
            blk.write();
            return;
        }
        last = at;
        at = blk.link();
    }
    // Every block full (or no list yet): a new block of the allocation CD-array.
    const int nb = IACD03(10, block_len());
    if (PCOM00.IERR < 0) return;
    Block fresh;
    fresh.at = nb;
    fresh.w.assign(static_cast<std::size_t>(block_len()), 0);
    fresh.count() = 1;
    fresh.first(1) = a;
    fresh.end(1) = b;
    // The block is written complete before anything points to it, so a failure up to here leaves
    // the old chain intact.
    fresh.write();
    if (last > 0) {
        // The link is the first word of a block, so writing one word at LAST is enough to append
        // the new block.
        cd10_put(last, nb);
    } else {
        acc[IPRFI] = nb;
        acc_write(ifile, acc);
    }
}

// Makes the free area with the highest start address, not the longest one, the current area and
// takes it out of the list. This keeps the rule release depends on: list areas lie below the
// current one, so a released area above it needs no search of the list.
void FRMX03(int ifile) {
    if (PCOM00.IERR < 0) return;
    Acc acc{};
    if (!acc_read(ifile, acc)) return;
    int best_at = 0, best_k = 0, best_first = 0, best_end = 0;
    Block blk;
    for (int at = acc[IPRFI], guard = 0; at > 0 && guard < 1000000; ++guard) {
        if (!blk.read(at)) return;
        const int m = std::min(blk.count(), blk.room());
        for (int k = 1; k <= m; ++k)
            if (blk.first(k) > 0 && blk.first(k) > best_first) {
                best_at = at;
                best_k = k;
                best_first = blk.first(k);
                best_end = blk.end(k);
            }
        at = blk.link();
    }
    if (best_at > 0) {
        (void)blk.read(best_at);
        blk.empty(best_k);
        blk.write();
        acc[IPSL1] = best_first;
        acc[IPSL2] = best_end;
    } else {
        acc[IPSL1] = acc[IPSL2] = 0;
    }
    acc_write(ifile, acc);
}

// ---- File areas ---------------------------------------------------------------

namespace {

enum class Unit { Words, Reals, Ints };

const char* alloc_name(Unit u) { return u == Unit::Words ? "IAMS03" : u == Unit::Reals ? "IAMD03" : "IAMI03"; }
const char* release_name(Unit u) { return u == Unit::Words ? "REMS03" : u == Unit::Reals ? "REMD03" : "REMI03"; }

/// The request in account words.
long long request(Unit u, int s, int e, int nw) {
    const long long n = nw;
    if (u == Unit::Words) return s * (((n - 1) / NSPI) / s + 1);
    if (u == Unit::Reals) return s * ((e * n - 1) / s + 1);
    return s * ((n - 1) / s + 1);
}

/// One file step: the area's first word (above 0), 0 when the file has no
/// room or no account, -1 when it is protected, -2 on a transfer failure.
long long file_step(int i, long long r, bool eighty) {
    Acc acc{};
    if (!acc_read(i, acc)) return -2;
    if (acc[IASTA] < 1) return 0;
    if (acc[IASTA] == 3 || acc[IPL2] < 0) return -1;
    if (PCOM00.IPSWAL > 3) ALDP03(i);
    const long long lo = acc[IPLU];
    long long hi = acc[IPL2];
    // Applies to growth at IPL1 alone, so reuse of freed areas may go above it. The division comes
    // first and drops the remainder: 1001 becomes 100 * 8 = 800.
    if (eighty) hi = (hi / 10) * 8;
    const long long a = acc[IPSL1], b = acc[IPSL2];
    if (a > 0 && b - r >= a) {
        long long x = 0;
        // The area is taken from its front if that lies at or above IPLU, otherwise from its back
        // if that part does.
        if (a >= lo) {
            x = a;
            acc[IPSL1] = static_cast<int>(a + r);
        } else if (b - r >= lo) {
            acc[IPSL2] = static_cast<int>(b - r);
            x = b - r;
        }
        if (x > 0) {
            acc_write(i, acc);
            // The account is stored before this call because FRMX03 reads its own copy from
            // CD-array 10 and writes it back.
            if (acc[IPSL2] - acc[IPSL1] <= 0) FRMX03(i);
            return PCOM00.IERR < 0 ? -2 : x;
        }
    } else if (a > lo && acc[IPRFI] > 0) {
        Block blk;
        for (int at = acc[IPRFI], guard = 0; at > 0 && guard < 1000000; ++guard) {
            if (!blk.read(at)) return -2;
            const int m = std::min(blk.count(), blk.room());
            for (int k = 1; k <= m; ++k) {
                const long long p = blk.first(k), q = blk.end(k);
                if (p < 1 || q - r < p) continue;
                long long x = 0;
                if (p >= lo) {
                    x = p;
                    blk.first(k) = static_cast<int>(p + r);
                } else if (q - r >= lo) {
                    x = q - r;
                    blk.end(k) = static_cast<int>(q - r);
                } else {
                    continue;
                }
                // A slot used up exactly is emptied, so that no area of zero length stays in the
                // list.
                if (blk.end(k) - blk.first(k) <= 0) blk.empty(k);
                blk.write();
                return PCOM00.IERR < 0 ? -2 : x;
            }
            at = blk.link();
        }
    }
    const long long t = acc[IPL1];
    if (hi - r >= t && t >= lo) {
        acc[IPL1] = static_cast<int>(t + r);
        acc_write(i, acc);
        return PCOM00.IERR < 0 ? -2 : t;
    }
    // IPL1 is still below the lowest permitted address. The area then starts at IPLU, and the gap
    // from IPL1 up to IPLU becomes the current free area.
    if (hi - r >= t && t < lo && hi - r >= lo) {
        if (acc[IPSL1] > 0) {
            FRIN03(i, acc[IPSL1], acc[IPSL2]);
            // FRIN03 may have stored a new IPRFI, which an older copy of the account would
            // overwrite.
            if (!acc_read(i, acc)) return -2;
        }
        acc[IPSL1] = static_cast<int>(t);
        acc[IPSL2] = static_cast<int>(lo);
        acc[IPL1] = static_cast<int>(lo + r);
        acc_write(i, acc);
        return PCOM00.IERR < 0 ? -2 : lo;
    }
    return 0;
}

// Common path of IAMS03, IAMD03 and IAMI03. A positive IFILE asks for that file alone; a negative
// one starts there with the reduced limit and may move on to later files of the same layout. On
// return IFILE is the file tried last, positive, and the result is the address in the caller's
// unit or 0.
int allocate(Unit u, int& ifile, int nw) {
    auto& warned = DASTATE.small_space_warned;
    const char* name = alloc_name(u);
    if (PCOM00.IERR < 0) return 0;
    // A positive flag is a notice from an earlier call and must not be taken for the outcome of
    // this one.
    if (PCOM00.IERR > 0) PCOM00.IERR = 0;
    if (PCOM00.IPSWAL >= 3) pr("(/,3A,I5,A,I8)", "     ENTERING ", name, " : IFILE=", ifile, " NW=", nw);
    const int caller = ifile;
    int i = std::abs(ifile);
    auto leaving = [&](int res) {
        ifile = i;
        if (PCOM00.IPSWAL >= 3) pr("(/,5A,I15,A,I4)", "     LEAVING ", name, " : ", name, "=", res, " IFILE=", i);
        return res;
    };
    auto error_line = [&](int code) {
        detail::heading(frame::Banner::return_from, name, {.before = 2, .indent = 1});
        err("(A,I3,A,I5,A,I8)", "     ERROR FLAG =", code, "  IFILE=", caller, "  NW=", nw);
    };
    auto dump_notice = [&](int code) {
        // ALDP03 prints nothing while the error flag is negative, so it is cleared for the dump
        // and then set again.
        PCOM00.IERR = 0;
        pr("(A,I5,A)", "     Dump of allocation account of file", i, " is attempted");
        ALDP03(i);
        PCOM00.IERR = code;
    };
    if (i > PCOM00.NMDFS || ifile == 0 || nw < 1) {
        PCOM00.IERR = -2;
        error_line(-2);
        return leaving(0);
    }
    // On a file with integer factor 1, while NSPI is not 1, integers are counted as words and the
    // request passes to IAMS03, as release passes its counterpart to REMS03.
    if (u == Unit::Ints && MDIP02(i) == 1 && NSPI != 1) return IAMS03(ifile, nw);
    const int code0 = MDPR02(std::abs(caller));
    const int s0 = NWSI02(std::abs(caller));
    long long hi_used = 0, r = 0;
    bool prot = false;
    long long x = 0;
    auto layout = [&](int f, int& s, int& e) {
        s = std::abs(NWSI02(f));
        e = std::max(1, MDPR02(f));
    };
    if (PCOM00.NCDA >= 10) {
        for (;;) {
            int s = 0, e = 0;
            layout(i, s, e);
            if (s > 0) {
                r = request(u, s, e, nw);
                x = file_step(i, r, caller < 0);
                if (x == -2) {
                    PCOM00.IERR = -1;
                    error_line(-1);
                    dump_notice(-1);
                    return leaving(0);
                }
                prot = x == -1;
                if (x > 0) break;
            }
            if (caller > 0) break;
            int nexti = 0;
            for (int k = i + 1; k <= PCOM00.NMDFS; ++k)
                if (NWSI02(k) != 0 && NWSI02(k) == s0 && MDPR02(k) == code0) {
                    nexti = k;
                    break;
                }
            if (nexti == 0) {
                // Last resort: the caller's own file up to its full limit.
                const int w = u == Unit::Words ? 0 : u == Unit::Reals ? 1 : 2;
                PCOM00.IERR = 3;
                // The warning is printed once for each of the three units; the notice flag 3 is
                // still set on every call that succeeds this way.
                if (!warned[static_cast<std::size_t>(w)]) {
                    warned[static_cast<std::size_t>(w)] = true;
                    pr("(A,/,A)", "", "");
                    pr("(A)", u == Unit::Words ? "   * WARNING from IAMS03 *"
                                               : (u == Unit::Reals ? "   * WARNING from IAMD03 * "
                                                                   : "   * WARNING from IAMI03 * "));
                    pr("(A,I5,A)", "     Remaining space in MD-file", caller, " is small.");
                    pr("(A)", "");
                }
                i = -caller;
                layout(i, s, e);
                if (s > 0) {
                    r = request(u, s, e, nw);
                    x = file_step(i, r, false);
                    if (x > 0) {
                        PCOM00.IERR = 3;
                        break;
                    }
                    prot = x == -1;
                }
                PCOM00.IERR = 0;
                break;
            }
            i = nexti;
        }
    }
    if (x > 0) {
        const int e = std::max(1, MDPR02(i));
        // Turns the account word into the caller's unit. Word 129 with E = 2 is real number 128 /
        // 2 + 1 = 65, and release reverses this with (65 - 1) * 2 + 1 = 129.
        const long long ptr = u == Unit::Words ? (x - 1) * NSPI + 1 : (u == Unit::Reals ? (x - 1) / e + 1 : x);
        return leaving(static_cast<int>(ptr));
    }
    if (prot) {
        PCOM00.IERR = -319;
        detail::heading(frame::Banner::return_from, name, {.before = 2, .indent = 1});
        err("(A,I5)", "     File is protected against writing. IFILE=", caller);
        std::string line = "     File is protected against writing. IFILE=" + plat::fio::format("(I5)", caller);
        PRLN00(line);
        return leaving(0);
    }
    PCOM00.IERR = -3;
    if (PCOM00.IPSWAL < 0) return leaving(0);
    error_line(-3);
    err("(A,I5)", "     Allocation not possible or space not available in file", caller);
    std::string line;
    PRLN00(line);
    line = " " + frame::banner_text(frame::Banner::plain_mixed, "", " in ZEZ file area allocation.");
    PRLN00(line);
    line = "     Allocation not possible or space not available in file" + plat::fio::format("(I5)", caller);
    PRLN00(line);
    Acc acc{};
    const int save = PCOM00.IERR;
    // The flag is cleared because acc_read reports failure from it, and it is put back once the
    // limits are printed.
    PCOM00.IERR = 0;
    if (PCOM00.NCDA >= 10 && acc_read(i, acc)) {
        hi_used = acc[IPL2];
        if (caller < 0 && i == -caller && false) hi_used = (hi_used / 10) * 8;
        if (hi_used - r < acc[IPLU] || hi_used - r < acc[IPL1]) {
            line = "     Previous allocation plus the present request will exceed";
            PRLN00(line);
            const long long g = ((hi_used / 1024 + 1) / 1024 / 1024) * PCOM01.NBYIN;
            line = "     allocation limit" + plat::fio::format("(I20)", hi_used) + " corresponding to" +
                   plat::fio::format("(I10)", static_cast<int>(g)) + (u == Unit::Words ? "GByte file size." : "GB file size.");
            PRLN00(line);
            line = "     Largest integer pointer is" + plat::fio::format("(I20)", 2147483647) +
                   (u == Unit::Words ? " on the current version." : " on the current processor.");
            PRLN00(line);
        }
    }
    PCOM00.IERR = save;
    dump_notice(-3);
    return leaving(0);
}

// Common path of REMS03, REMD03 and REMI03. The area is converted to account words F up to N and
// compared with the current free area A..B and the high-water mark T. It then lowers T, joins the
// current area or goes to the free list. An area found to be free already sets the notice flag 1.
void release(Unit u, int ifile, int ip, int nw) {
    const char* name = release_name(u);
    if (PCOM00.IERR < 0) return;
    if (PCOM00.IERR > 0) PCOM00.IERR = 0;
    if (PCOM00.IPSWAL >= 3) pr("(/,3A,I5,A,I15,A,I10)", "     ENTERING ", name, " : IFILE=", ifile, " IP=", ip, " NW=", nw);
    long long p = ip;
    auto fail = [&](int code, bool dump) {
        PCOM00.IERR = code;
        detail::heading(frame::Banner::return_from, name, {.before = 3, .indent = 1});
        err("(/,A,I3,A,I5,A,I15,A,I10)", "     ERROR FLAG =", code, " IFILE=", ifile, " IP=", static_cast<int>(p),
           " NW=", nw);
        if (dump) {
            PCOM00.IERR = 0;
            pr("(/,A,I5,A)", "     DUMP OF ALLOCATION ACCOUNT OF FILE", ifile, " IS ATTEMPTED");
            ALDP03(ifile);
            PCOM00.IERR = code;
        }
    };
    if (ifile < 1 || ifile > PCOM00.NMDFS) return fail(-2, false);
    if (u == Unit::Ints && MDIP02(ifile) == 1 && NSPI != 1) return REMS03(ifile, ip, nw);
    const int s = std::abs(NWSI02(ifile));
    if (s == 0) {
        // Nothing sound can be released on a file that is not open.
        PCOM00.IERR = 0;
        pr("(A,/,A)", "", "");
        pr("(3A)", " *** WARNING FROM ", name, " ***");
        pr("(A)", "     Attempt to release area on file that was not open.");
        pr("(A,I3,A,I5,A,I15,A,I10)", "     STATUS FLAG =", 0, " IFILE=", ifile, " IP=", ip, " NW=", nw);
        return;
    }
    const int e = std::max(1, MDPR02(ifile));
    long long w = nw;
    if (u == Unit::Words && NSPI != 1) p = ip / NSPI + 1;
    if (u == Unit::Reals) p = (static_cast<long long>(ip) - 1) * e + 1, w = static_cast<long long>(e) * nw;
    // Rounds the start up to a sector's first word, as a check: with S = 128, address 129 stays
    // 129, but 130 becomes 257 and is refused below because it differs from P.
    const long long f0 = ((s + p - 2) / s) * s + 1;
    long long f = f0;
    // N is the word after the last sector touched, so the caller may pass the length it asked for:
    // 200 words from 129 on give N = 129 + 256 = 385.
    long long n = f + s * ((w - 1) / s + 1);
    if (p != f || p < 1 || nw < 1) return fail(-2, true);
    if (PCOM00.IPSWAL > 3) ALDP03(ifile);
    Acc acc{};
    if (!acc_read(ifile, acc)) return fail(-1, true);
    if (acc[IASTA] < 1) {
        if (u == Unit::Reals && acc[IASTA] == 0) {
            PCOM00.IERR = 2;
            pr("(A,/,A)", "", "");
            pr("(A)", " *** WARNING FROM REMD03 ***");
            pr("(A)", "     Attempt to release area on file without allocation.");
            pr("(A,I3,A,I5,A,I15,A,I10)", "     STATUS FLAG =", 2, " IFILE=", ifile, " IP=", static_cast<int>(p), " NW=", nw);
            return;
        }
        return fail(-2, true);
    }
    const long long a = acc[IPSL1], b = acc[IPSL2], t = acc[IPL1];
    bool ok = true;
    if (f > a && f < b) {
        ok = false;
    } else if (f == b && b > 0) {
        if (n < t) {
            acc[IPSL2] = static_cast<int>(n);
            acc_write(ifile, acc);
        } else if (n == t) {
            // The area fills the whole space between the current free area and IPL1, so both fall
            // back to unused space. The current area is then gone and FRMX03 brings up the next
            // from the list, after the account has been stored for it to read.
            acc[IPL1] = static_cast<int>(a);
            acc[IPSL1] = acc[IPSL2] = 0;
            acc_write(ifile, acc);
            FRMX03(ifile);
        } else {
            ok = false;
        }
    } else if (f > b) {
        if (f >= t || n > t) {
            ok = false;
        } else if (n == t) {
            acc[IPL1] = static_cast<int>(f);
            acc_write(ifile, acc);
        } else {
            if (a > 0) {
                // The released area lies higher than the current one and takes its place, so the
                // old one moves to the list. The account is read again as FRIN03 may have changed
                // IPRFI.
                FRIN03(ifile, static_cast<int>(a), static_cast<int>(b));
                (void)acc_read(ifile, acc);
            }
            acc[IPSL1] = static_cast<int>(f);
            acc[IPSL2] = static_cast<int>(n);
            acc_write(ifile, acc);
        }
    } else if (f == a) {
        ok = false;
    } else {  // f < a
        if (n > a) {
            ok = false;
        } else {
            // N can grow by merging below, while the test for contact with the current area needs
            // the end as it was released.
            const long long n_orig = n;
            Block blk;
            for (int at = acc[IPRFI], guard = 0; at > 0 && ok && guard < 1000000; ++guard) {
                if (!blk.read(at)) return fail(-1, true);
                bool dirty = false;
                const int m = std::min(blk.count(), blk.room());
                for (int k = 1; k <= m && ok; ++k) {
                    const long long pp = blk.first(k), q = blk.end(k);
                    if (pp < 1 && q < 1) continue;
                    // Sharing even one word with a listed area means that part of the space is
                    // free already.
                    if (f == pp || (f < pp && pp < n) || (pp < f && f < q)) {
                        ok = false;
                    } else if (n == pp) {
                        // A listed neighbour is taken out of its slot and added to the released
                        // area. With 129..257 and 385..513 in the list, releasing 257..385 picks
                        // up both and leaves one area 129..513.
                        n = q;
                        blk.empty(k);
                        dirty = true;
                    } else if (f == q) {
                        f = pp;
                        blk.empty(k);
                        dirty = true;
                    }
                }
                if (dirty) blk.write();
                at = blk.link();
            }
            if (ok) {
                // The area ends where the current one begins, so the current one is extended
                // downwards to F, including what was merged, and keeps its end B.
                if (n_orig == a) {
                    (void)acc_read(ifile, acc);
                    acc[IPSL1] = static_cast<int>(f);
                    acc[IPSL2] = static_cast<int>(b);
                    acc_write(ifile, acc);
                } else {
                    FRIN03(ifile, static_cast<int>(f), static_cast<int>(n));
                }
            }
        }
    }
    if (PCOM00.IERR < 0) return fail(-1, true);
    if (!ok) {
        // The flag is positive, so this counts as a notice: later calls still run, and the next
        // allocate or release clears it.
        PCOM00.IERR = 1;
        if (PCOM00.IPSWAL >= 0) {
            pr("(A,/,A,/,A)", "", "", "");
            pr("(3A)", " *** WARNING FROM ", name, " ***");
            pr("(A)", "     Attempt to release area that was not allocated.");
            pr("(/,A,I3,A,I5,A,I15,A,I10)", "     ERROR FLAG =", 1, " IFILE=", ifile, " IP=", static_cast<int>(p),
               " NW=", nw);
            if (PCOM00.IPSWAL > 3) {
                ALDP03(ifile);
                WALK00();
            }
        }
        return;
    }
    if (PCOM00.IPSWAL > 3) {
        ALDP03(ifile);
        WALK00();
    }
    if (PCOM00.IPSWAL >= 3) pr("(/,A,A)", "     LEAVING ", name);
}

}  // namespace

int IAMS03(int& ifile, int nw) { return allocate(Unit::Words, ifile, nw); }
int IAMD03(int& ifile, int nw) { return allocate(Unit::Reals, ifile, nw); }
int IAMI03(int& ifile, int nw) { return allocate(Unit::Ints, ifile, nw); }
void REMS03(int ifile, int ip, int nw) { release(Unit::Words, ifile, ip, nw); }
void REMD03(int ifile, int ip, int nw) { release(Unit::Reals, ifile, ip, nw); }
void REMI03(int ifile, int ip, int nw) { release(Unit::Ints, ifile, ip, nw); }

// Sets NW integer elements from IP on to IVAL. NW of zero or less does nothing and is no error,
// while a file with sector size 0 gives error -1.
void MDCI02(int ifile, int& ip, int nw, int ival) {
    if (PCOM00.IERR < 0) return;
    const int ip0 = ip;
    if (PCOM00.IPSWMD >= 3)
        pr("(/,A,A,I6,A,I6,A,I6,A,I10)", "     ENTERING MDCI02 :", " IFILE=", ifile, " IP=", ip, " NW=", nw, " I =", ival);
    const int s0 = NWSI02(ifile);
    if (nw > 0 && s0 != 0) {
        // Runs of whole sectors from one buffer of IVAL.
        int run = s0 > 0 ? (1024 / s0) * s0 : 0;
        if (run == 0) run = s0 > 0 ? 1024 : std::max(-s0, (PCOM00.NWORK / -s0) * -s0);
        // Very long fills use a buffer of about NWORK elements, which reduces the number of
        // transfers.
        if (nw > 10 * PCOM00.NWORK && s0 > 0) run = std::max(run, (PCOM00.NWORK / s0) * s0);
        const std::vector<std::int32_t> buf(static_cast<std::size_t>(run), ival);
        int left = nw;
        while (left > 0 && PCOM00.IERR >= 0) {
            const int c = std::min(left, run);
            // The loop relies on MAWI02 to move IP past what it wrote. With NW = 2500 and a buffer
            // of 1024 the writes are 1024, 1024 and 452.
            MAWI02(ifile, ip, c, buf);
            left -= c;
        }
    } else if (nw > 0) {
        PCOM00.IERR = -1;
    }
    if (PCOM00.IERR < 0) {
        PCOM00.IERR = -1;
        detail::error_block("MDCI02", -1, 3, "(/,A,I3)");
        pr("(A,A,I6,A,I6,A,I6,A,I10)", "     ENTERING MDCI02 :", " IFILE=", ifile, " IP=", ip0, " NW=", nw, " I =", ival);
        return;
    }
    if (PCOM00.IPSWMD >= 3) pr("(/,A,A,I6)", "     LEAVING MDCI02 :", " IP=", ip);
}

}  // namespace dafiles
