// The start of the I/O system: the control array laid out with the packets
// of the MD-files, save files, Master-file, CD-file and CD-arrays, the files
// with unit numbers opened, the buffer pool built with its hash table and
// free chain, the allocation CD-array made and the first header records
// written.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "frame/files.hpp"
#include "frame/status.hpp"
#include "platform/run.hpp"

namespace dafiles {

using detail::pk;
using detail::err;
using detail::pr;

namespace detail {
// Whether the close at the process's end is registered (once a process).
bool g_exit_close_registered = false;
const bool g_exit_close_registered_kept = plat::keep_for_process(g_exit_close_registered);

// OPEN00 calls this at the end of every start that gets that far, failing or not; the flag keeps
// repeated starts from stacking up one exit handler each.
void register_exit_close() {
    if (g_exit_close_registered) return;
    g_exit_close_registered = true;
    // Files still open when the process ends get their headers and buffers
    // written, as MACL02(0) at the end of a run would.
    std::atexit([] { MACL02(0); });
}
}  // namespace detail

namespace {

void separator() {
    if (PCOM00.IPSWAL >= 0) pr("(5X,53A1)", std::vector<std::string>(53, "*"));
}

// Reads entry i counted from 1 and gives 0 past the end of the span. The unsigned cast turns i = 0
// into a huge index, so that reads as 0 too. A missing unit number therefore counts as unit 0,
// which means no file is opened.
int ipos(std::span<const int> a, int i) {
    return static_cast<std::size_t>(i - 1) < a.size() ? a[static_cast<std::size_t>(i - 1)] : 0;
}

/// MD-file packets; KMAXS receives each opened file's largest length.
bool MDOP00(int nmdf, int nwr, std::span<const int> mnws, std::span<const int> mmdfu, std::vector<int>& kmaxs) {
    // Each stage of the start gives up at once when IERR is already negative, so the first error
    // stands and later stages do not touch the layout.
    if (PCOM00.IERR < 0) return false;
    // This wipes the whole control array, so it must run before save-file and CD packets are laid
    // out. SAOP00 and CDOP00 clear it themselves only when IPFREE is still 0, that is, when
    // nothing has been placed yet.
    std::fill_n(&ctl(1), PCOM00.LENGT, 0);
    PCOM00.IPFREE = 1;
    PCOM00.NWR = nwr;
    PCOM00.NMDF = nmdf;
    PCOM02.w[2] = 0;
    int code = 0;
    kmaxs.assign(static_cast<std::size_t>(nmdf), 0);
    for (int i = 1; i <= nmdf && code == 0; ++i) {
        const int j = kPack * i;
        const int u = ipos(mmdfu, i), m = ipos(mnws, i);
        // Unit 0 opens nothing: the packet is only reserved. Word 15 stays 0 from the clearing
        // above, and MDHD00 and the close loop of OPEN00 use a zero there to pass over packets
        // without an open file.
        if (u == 0) {
            pk(j, 11) = -1;
            pk(j, 13) = PCOM01.NIPRL;
            pk(j, 14) = m;
            pk(j, 17) = pk(j, 18) = j;
            if (PCOM00.IPSWMD >= 0)
                pr("(A,I5,A,A,I4)", "     MD-FILE", i, " RESERVED IO PACKET", " WITH INDEX", PCOM00.IPFREE);
        } else {
            if (m == 0) {
                pr("(A,I8,A)", "     *** MNWS(I)=0 I=", i, " ILLEGAL FOR STANDARD VERSION ***");
                code = -6;
                break;
            }
            // The sign of MNWS picks the transfer path and its size picks the sector. With NWR =
            // 512, an entry of 1 gives sectors of 512 and stores 1, an entry of 256 stores 256,
            // and -1024 gives sectors of 1024 and stores -1024. A positive word 14 later sends
            // transfers through the buffer pool, a negative one straight to sectors.
            const int sec = m == 1 ? nwr : std::abs(m);
            int unit = std::abs(u), mx = 0;
            // ICSC00 gets the unit number in a variable it may replace: afterwards it holds the
            // file index that later I/O calls need, which is why the messages print u for the unit
            // and this value for the index.
            const int st = ICSC00(unit, sec, mx);
            if (st < 0) {
                pr("(A,I8,A)", "     *** FILE NOT ESTABLISHED. STATUS:", st, " WORDS ***");
                code = -1;
                break;
            }
            pk(j, 11) = 0;
            // Two numbers share one word: NSPI in the thousands and NIPRL below. NSPI = 1 and
            // NIPRL = 2 give 1002, which MDIP02 splits into 1 and MDPR02 into 2.
            pk(j, 13) = NSPI * 1000 + PCOM01.NIPRL % 1000;
            pk(j, 14) = m == 1 ? 1 : (m > 1 ? m : -sec);
            pk(j, 15) = mx;
            pk(j, 16) = unit;
            pk(j, 17) = pk(j, 18) = j;
            // Word 19 is the last word written so far. At 0 every read fails its limit check until
            // something has been written or the allocation sets it.
            pk(j, 19) = 0;
            kmaxs[static_cast<std::size_t>(i - 1)] = mx;
            if (PCOM00.IPSWMD >= 0)
                pr("(A,I5,A,I4,A,I4,A,I12,A,A,I6)", "     MD-FILE", i, " OPENED ON UNIT", std::abs(u), " WITH INDEX",
                   unit, " MAX LENGTH=", mx, " WORDS", " AND BLOCKSIZE=", sec);
        }
        PCOM00.IPFREE += kPack;
    }
    if (code == 0) {
        const int room = PCOM00.LENGT - PCOM00.IPFREE + 1;
        // A provisional count to catch a hopeless size early; BUOP01 counts again once the hash
        // table has taken its share. A buffer needs five control words besides its NWR data words,
        // and at least three buffers are demanded.
        PCOM00.NBUFS = room / (nwr + 5);
        if (PCOM00.NBUFS <= 2) {
            pr("(A,I8,A,A,I5,A)", "     *** BUFFER AREA", room, " WORDS TOO SMALL FOR", " BUFFER SIZE", nwr + 5, " WORDS ***");
            code = -2;
        }
    }
    PCOM02.w[1] = 2;
    if (code != 0) {
        PCOM00.IERR = code;
        detail::error_block("MDOP00", code, 3, "(/,A,I3)");
        return false;
    }
    return true;
}

bool SAOP00(int nsf, std::span<int> mnwsr, std::span<const int> msfu) {
    if (PCOM00.IERR < 0) return false;
    // NSF is set before any file is opened so that, if a later one fails, the next OPEN00 still
    // walks these packets and closes those whose word 15 is nonzero.
    PCOM00.NSF = nsf;
    if (PCOM00.IPFREE == 0) {
        std::fill_n(&ctl(1), PCOM00.LENGT, 0);
        PCOM00.IPFREE = 1;
    }
    for (int i = 1; i <= nsf; ++i) {
        // Save-file packets follow directly after the MD-file packets: with three MD-files the
        // first save file has packet 4. NMDF must therefore be final before this runs.
        const int j = kPack * (PCOM00.NMDF + i);
        const int u = ipos(msfu, i);
        int& rec = mnwsr[static_cast<std::size_t>(i - 1)];
        if (u == 0) {
            pk(j, 14) = rec;
            if (PCOM00.IPSWSA >= 0) pr("(A,I3,A,A,I4)", "     SAVE-FILE", i, " RESERVED IO PACKET", " WITH INDEX", PCOM00.IPFREE);
        } else {
            // A positive unit is sequential, a negative one direct access on
            // unit -u: ICSC00 takes a sequential unit negated.
            int unit = -u;
            int mx = 0;
            if (ICSC00(unit, rec, mx) < 0) {
                PCOM00.IERR = -1;
                detail::error_block("SAOP00", -1, 3, "(/,A,I3)");
                return false;
            }
            // Word 10 tells the two kinds apart later: -1 for a sequential file, 0 for direct
            // access.
            pk(j, 10) = u > 0 ? -1 : 0;
            pk(j, 14) = rec;
            pk(j, 15) = mx;
            pk(j, 16) = unit;
            (void)IRST00(unit);
            if (PCOM00.IPSWSA >= 0) {
                if (u < 0)
                    pr("(A,I3,A,I4,A,I4,A,I10,A,A,I6,A)", "     SAVE-FILE", i, " OPENED ON UNIT", -u, " WITH INDEX", unit,
                       " MAX LENGTH=", mx, " WORDS", " AND BLOCKSIZE=", rec, " WORDS");
                else
                    pr("(A,I3,A,I4,A,I4,A,A,I6,A)", "     SAVE-FILE", i, " OPENED ON UNIT", u, " WITH INDEX", unit,
                       " ON MAGNETIC TAPE", " WITH BLOCKSIZE=", rec, " WORDS");
            }
        }
        PCOM00.IPFREE += kPack;
    }
    return true;
}

bool CDOP00(int& ncda, int nwr, std::span<const int> mcdfu) {
    if (PCOM00.IERR < 0) return false;
    // A negative count asks for a restart, in which the Master-file keeps its contents. The
    // argument is made positive in place, so the caller must pass a copy if it still needs the
    // sign.
    const bool restart = ncda < 0;
    ncda = std::abs(ncda);
    PBUF00.w[1] = ncda;
    PBUF00.w[2] = 0;
    PBUF00.w[5] = 4;
    PBUF00.w[6] = ncda;
    PCOM00.NWR = nwr;
    PCOM02.w[1] = 2;
    PCOM02.w[2] = 0;
    if (PCOM00.IPFREE == 0) {
        std::fill_n(&ctl(1), PCOM00.LENGT, 0);
        PCOM00.IPFREE = 1;
    }
    const int u1 = ipos(mcdfu, 1), u2 = ipos(mcdfu, 2);
    int code = 0;
    // If either unit is missing, neither file is opened, but the room for both packets and for
    // four words per CD-array is still set aside. OPEN00 passes an empty span when there are no
    // CD-arrays, which also ends here.
    if (u1 == 0 || u2 == 0) {
        PCOM00.NCDF = 0;
        PBUF00.w[3] = PCOM00.IPFREE + 18;
        PBUF00.w[4] = PCOM00.IPFREE + 18 + kPack;
        PCOM00.IPFREE += 2 * kPack + 4 * ncda;
        return true;
    }
    PCOM00.NCDF = 2;
    for (int f = 0; f < 2 && code == 0; ++f) {
        int unit = f == 0 ? u1 : u2, mx = 0;
        if (ICSC00(unit, nwr, mx) < 0) {
            code = -1;
            break;
        }
        const int j = PCOM00.IPFREE + 18;
        pk(j, 14) = nwr;
        pk(j, 15) = mx;
        pk(j, 16) = unit;
        pk(j, 17) = pk(j, 18) = j;
        pk(j, 19) = 0;
        PBUF00.w[static_cast<std::size_t>(3 + f)] = j;
        PCOM00.IPFREE += kPack;
    }
    if (code == 0) {
        for (int a = 1; a <= ncda; ++a) {
            // Each CD-array has four words and is addressed by the last of them. With IPFREE = 101
            // they are 101 to 104 and the index is 104: word 101 holds the CD-file's index, 102
            // and 103 point back to 104, and 104 starts at 0.
            const int idx = PCOM00.IPFREE + 3;
            ctl(idx - 3) = pk(PBUF00.w[4], 16);
            ctl(idx - 2) = ctl(idx - 1) = idx;
            ctl(idx) = 0;
            if (PCOM00.IPSWCD > 0) pr("(5X,A,A,I8)", "CD-ARRAY", " INDX=", idx);
            PCOM00.IPFREE += 4;
        }
        const int jm = PBUF00.w[3];
        // The Master-file must hold one block per CD-array: 20 arrays with blocks of 512 need
        // 10240 words. The product is formed in 64 bits so that it cannot overflow before the
        // comparison.
        if (pk(jm, 15) < static_cast<long long>(nwr) * ncda) code = -3;
        // Only a new start writes the zero blocks; on a restart they would wipe out the saved
        // contents.
        if (code == 0 && !restart) {
            std::vector<std::int32_t> zero(static_cast<std::size_t>(nwr), 0);
            for (int a = 0; a < ncda && code == 0; ++a)
                if (IOUT00(pk(jm, 16), nwr, zero, a * nwr, pk(jm, 16)) != nwr) code = -7;
        }
        // The full length counts as written in both cases: a new start has just zeroed it and a
        // restart takes it over as it is.
        pk(jm, 19) = nwr * ncda;
        PCOM00.NBUFS = (PCOM00.LENGT - PCOM00.IPFREE + 1) / (nwr + 5);
        if (code == 0 && PCOM00.NBUFS <= 2) code = -2;
    }
    if (PCOM00.IPSWCD >= 0 || code != 0)
        pr("(A,I4,A,I4,A,I5,A,A,I6,/)", "     MASTER-FILE AND CD-FILE OPENED ON UNITS", PBUF00.w[3] - 18, " AND",
           PBUF00.w[4] - 18, " FOR", ncda, " CD-ARRAYS", " WITH BLOCKSIZE ", nwr);
    if (code != 0) {
        PCOM00.IERR = code;
        detail::error_block("CDOP00", code, 3, "(/,A,I3)");
        return false;
    }
    return true;
}

bool BUOP01() {
    if (PCOM00.IERR < 0) return false;
    if (PCOM00.IPSWAL > 1) pr("(/,A)", "     ENTERING BUOP01");
    // A buffer has its two chain links at l-2 and l-1, three state words from l to l+2, and then
    // NWR data words. This is why lb is NWR + 5 and why the first buffer index lies two words
    // beyond the start of its area.
    const int nwr = PCOM00.NWR;
    const int lb = nwr + 5;
    auto& pool = detail::POOL;
    // The extended buffer area is sought once per run; later starts reuse it.
    if (!pool.ext_done) {
        pool.ext_done = true;
        int s = 0;
        frame::MEMSIZ("DHSBUF", s);
        if (s != 0) {
            const int w = s / PCOM01.NBYIN;
            // An extended length set beforehand is kept when it is the larger; the size from
            // MEMSIZ can raise it but not lower it.
            PCOM01.LENEXT = PCOM01.LENEXT <= 0 ? w : std::max(PCOM01.LENEXT, w);
        }
        if (PCOM01.LENEXT > nwr) {
            const long long words = PCOM01.LENEXT;
            if (words / lb < 1) {
                pr("(2A)", "   * WARNING FROM BUOP01 *", " EXTENDED BUFFER AREA NOT ALLOCATED.");
                pr("(A,I10,A,I10)", "     REQUESTED BYTES:", static_cast<int>(std::min<long long>(words * 4, 2147483647)),
                   "  GRANTED BYTES:", static_cast<int>(std::min<long long>(words * 4, 2147483647)));
            } else if (words > 256LL * 1024 * 1024) {
                pr("(2A)", "   * WARNING FROM BUOP01 *", " EXTENDED BUFFER AREA NOT ALLOCATED.");
            } else {
                // The extended buffers sit behind the standard capacity in the same array, so
                // ordinary control-array indexes reach them.
                pool.xfirst = kCapacity + 3;
                pool.nx = static_cast<int>(words / lb);
                // Resizing keeps the packets already laid out but may move the storage, so no
                // pointer or span into the control array may be held across this call.
                PCOM00.ctl.resize(static_cast<std::size_t>(kCapacity + 1 + pool.nx * lb), 0);
            }
        }
    }
    int nx = pool.nx;
    // The buffer count dates from the start that made the area. If ten buffers of 105 words were
    // made and a buffer now needs 205, the 1050 words there cannot hold 2050, and the extension is
    // left out.
    if (nx > 0 && static_cast<int>(PCOM00.ctl.size()) < kCapacity + 1 + nx * lb) nx = 0;  // NWR changed since
    const int p0 = PCOM00.IPFREE;
    PCOM00.IXHASH = p0 + 2;
    const int ix = PCOM00.IXHASH;
    // The head of the free chain points to itself in both directions, which is an empty chain. It
    // must be set before the first link_tail call.
    ctl(ix - 2) = ctl(ix - 1) = ix;
    // Each standard buffer is charged NWR + 8 words: its own NWR + 5 and three hash entries. The
    // extended buffers take only their hash entries from this area, and 199 words are held back.
    int nb = (PCOM00.LENGT - (p0 + 3) - 199 - 3 * nx) / (nwr + 8);
    if (nb <= 2) {
        PCOM00.IERR = -5;
        PCOM00.IPFREE = p0 + 3;
        PCOM00.NBUFS = nb;
        detail::heading(frame::Banner::return_from, "BUOP01", {.before = 3, .indent = 1},
                        plat::fio::format("(A,I3)", " ERROR FLAG =", -5));
        err("(/,A,I6,A,I5,A,I5)", "     Insufficient buffer area: LENGTH=", PCOM00.LENGT, " NEXT=", p0 + 3, " LNGTBF=", lb);
        err("(A,I8,A,I6,A,I5)", "     BUFFER AREA=", PCOM00.LENGT - (p0 + 3), " BUFFER SIZE=", nwr, " NUMBER OF BUFFERS=", nb);
        pr("(A)", "     LEAVING BUOP01");
        return false;
    }
    // The table gets a prime number of entries, a little over three per buffer. With 10 buffers in
    // all, 30 is raised to 31 and the search starts at 33: 33 and 35 have divisors, so 37 is
    // taken. Starting odd and stepping by 2 lets the trial divisors begin at 3.
    int h0 = 3 * (nx + nb);
    if (h0 % 2 == 0) ++h0;
    int nh = h0 + 2;
    for (;; nh += 2) {
        bool prime = true;
        const int lim = static_cast<int>(std::lround(std::sqrt(static_cast<double>(nh)))) + 1;
        for (int d = 3; d <= lim && prime; d += 2)
            if (nh % d == 0 && nh != d) prime = false;
        if (prime) break;
    }
    ctl(ix) = nx >= 3 ? pool.xfirst : 0;
    ctl(ix + 1) = nh;
    // The table starts at ix + 3, which is p0 + 5, so this is the first word behind it.
    PCOM00.IPFREE = p0 + nh + 5;
    std::fill_n(&ctl(ix + 3), nh, 0);
    if (PCOM00.IPSWAL >= 0) pr("(A,I6,A,I5)", "     HASHING TABLE WITH ", nh, " ENTRIES AT INDEX", ix);
    // The buffers are counted again from the room really left, because the prime table is larger
    // than the three entries per buffer assumed above.
    nb = (PCOM00.LENGT - PCOM00.IPFREE - 199) / lb;
    PCOM00.NBUFS = nb;
    pool.first = PCOM00.IPFREE + 2;
    pool.nmain = nb;
    for (int b = 0; b < nb; ++b) {
        const int l = pool.first + b * lb;
        ctl(l) = ctl(l + 1) = ctl(l + 2) = 0;
        // Linking at the tail puts the buffers in the chain in rising order, with the extended
        // ones below coming after all standard ones.
        detail::link_tail(ix, l);
    }
    PCOM00.IPFREE = pool.first;
    if (PCOM00.IPSWAL >= 0)
        pr("(A,I8,A,I6,A,I5)", "     BUFFER AREA=", PCOM00.LENGT - PCOM00.IPFREE, " BUFFER SIZE=", nwr,
           " NUMBER OF BUFFERS=", nb);
    if (nx >= 3) {
        for (int b = 0; b < nx; ++b) {
            const int l = pool.xfirst + b * lb;
            ctl(l) = ctl(l + 1) = ctl(l + 2) = 0;
            detail::link_tail(ix, l);
        }
        PCOM00.NBUFS = nb + nx;
        if (PCOM00.IPSWAL >= 0)
            pr("(A,I12,A,I6,A,I5,/)", "     EXTENDED BUFFER AREA=", nx * lb, " BUFFER SIZE=", nwr, " NUMBER OF BUFFERS=", nx);
    } else {
        pool.nx = nx >= 3 ? nx : pool.nx;
        if (nx < 3) nx = 0;
    }
    if (nx < 3) {
        // Fewer than three extended buffers are not used.
        const int keep = pool.nx;
        // Later starts take the count from the pool and do not seek the area again, so once it is
        // zero it stays zero for the run.
        pool.nx = 0;
        (void)keep;
    }
    PCOM02.w[10] = 1;
    if (PCOM00.IPSWAL > 1) pr("(/,A)", "     LEAVING BUOP01");
    return true;
}

bool MDHD00(int nwr, std::vector<int>& kmaxs) {
    (void)kmaxs;
    // The records go out through MAWS02, so the buffer pool must already stand. MAWS02 moves ip on
    // each time: SCRATCH takes words 1 to 9, ALLOCATE if present 10 to 23, and IDENT the next
    // eight.
    for (int i = 1; i <= PCOM00.NMDFS && PCOM00.IERR >= 0; ++i) {
        const int j = kPack * i;
        // Passes over packets without an open file and files with direct sectors, whose pointer
        // would jump to the next sector after each short record.
        if (pk(j, 15) == 0 || pk(j, 14) < 0) continue;
        auto& w = PMDF02.w;
        int ip = 1;
        std::string name = "SCRATCH ";
        int n = 0, m = 0;
        // Eight characters pack into three words: the length word 8 * 256 + 3 = 2051 and two words
        // of text. The fourth word counts itself and what follows, so 6 stands in a record of 9
        // words and 5 in one of 8.
        TXPK01(name, n, std::span<std::int32_t>(&w[1], 3), m, 1);
        w[4] = 6;
        w[5] = pk(j, 19);
        w[6] = pk(j, 13);
        w[7] = NSPI;
        w[8] = w[9] = 0;
        MAWS02(i, ip, 9, std::span<const std::int32_t>(&w[1], 9));
        // The allocation record is written only when CD-array 10 has something at this file's
        // place. The ten words are read from position 10 * i + 1, so file 2 starts at 21.
        if (ICDR00(10, 10 * i + 1) > 0) {
            name = "ALLOCATE";
            TXPK01(name, n, std::span<std::int32_t>(&w[1], 3), m, 1);
            w[4] = 10 * NSPI + 1;
            int q = 10 * i + 1;
            NCDR01(10, q, 10, std::span<std::int32_t>(&w[5], 10));
            MAWS02(i, ip, 14, std::span<const std::int32_t>(&w[1], 14));
        }
        name = "IDENT   ";
        TXPK01(name, n, std::span<std::int32_t>(&w[1], 3), m, 1);
        w[4] = 5;
        std::fill(&w[5], &w[9], 0);
        MAWS02(i, ip, 8, std::span<const std::int32_t>(&w[1], 8));
    }
    (void)nwr;
    return PCOM00.IERR >= 0;
}

void echo_arguments(int ncda, int nmdf, int nsf, int nwr, std::span<int> mnwsr, std::span<const int> mnws,
                    std::span<const int> mcdfu, std::span<const int> mmdfu, std::span<const int> msfu) {
    pr("(/,A,I4,A,I4,A,I4,A,I5)", "     ENTERING OPEN00 : NCDA=", ncda, " NMDF=", nmdf, " NSF=", nsf, " NWR=", nwr);
    auto arr = [&](const char* label, std::span<const int> a, int n) {
        if (n <= 0) return;
        pr("(/,A)", label);
        // The count is cut to what the span really holds, since this also runs after OPEN00 has
        // rejected arrays that are too short.
        const int k = std::min<int>(n, static_cast<int>(a.size()));
        for (int s = 0; s < k; s += 20) {
            const auto part = a.subspan(static_cast<std::size_t>(s), static_cast<std::size_t>(std::min(20, k - s)));
            if (s == 0) pr("(5X,20I6)", part);
            else pr("(20I6)", part);
        }
    };
    arr("      MNWSR=", std::span<const int>(mnwsr.data(), mnwsr.size()), nsf);
    arr("      MNWS=", mnws, nmdf);
    arr("      MCDFU=", mcdfu, ncda > 0 ? 2 : 0);
    arr("      MMDFU=", mmdfu, nmdf);
    arr("      MSFU=", msfu, nsf);
}

}  // namespace

void OPEN00(int ncda, int nmdf, int& nsf, int& nwr, std::span<int> mnwsr, std::span<const int> mnws,
            std::span<const int> mcdfu, std::span<const int> mmdfu, std::span<const int> msfu) {
    PCOM00.IERR = 0;
    std::string version(30, ' ');
    LBVT00(version);
    bool restart = false;
    // A negative NSF asks for a restart. The sign is removed in the caller's variable as well, so
    // a second call with the same variable would be a new start.
    if (nsf < 0) {
        nsf = -nsf;
        restart = true;
    }
    if (PCOM00.IPSWAL >= 0) {
        pr("(2A)", "1", "    CONTROL INFORMATION FROM PERKAM DATA HANDLING SYSTEM.");
        pr("(5X,53A1)", std::vector<std::string>(53, "*"));
        pr("(/,2A)", "     Subroutine library version : ", version);
    }
    if (PCOM00.IPSWAL > 2) echo_arguments(ncda, nmdf, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
    // Files of an earlier start are closed with their contents kept.
    for (int i = 1; i <= PCOM00.NSF; ++i) {
        const int j = kPack * (PCOM00.NMDF + i);
        if (j <= PCOM00.LENGT && pk(j, 15) != 0) (void)ICLO00(pk(j, 16));
    }
    MACL02(0);
    // An error left by the closing must not stop the new start, since each stage returns at once
    // on a negative IERR.
    PCOM00.IERR = 0;
    PCOM00.NCDA = ncda;
    PCOM00.NMDFS = nmdf;
    PCOM00.NSFS = nsf;
    PCOM00.IPFREE = 0;
    PCOM00.NMDF = PCOM00.NSF = PCOM00.NCDF = 0;
    // A block size below 2 keeps the one already in force, and the caller gets the size used back.
    if (nwr >= 2) PCOM00.NWR = nwr;
    nwr = PCOM00.NWR;
    PCOM02.w[8] = 0;
    separator();
    // Remembers whether any MNWS entry is positive, because only then, or with CD-arrays, must a
    // block fit into the control array.
    bool anypos = false;
    for (int i = 1; i <= nmdf; ++i) anypos = anypos || ipos(mnws, i) > 0;
    int code = 0;
    // The first check that fails decides the code. The counts are tested before the span lengths,
    // so the casts and comparisons below work on small non-negative numbers.
    if (ncda < 0 || ncda > 200) code = -2;
    else if (nmdf < 0 || nmdf > 25) code = -3;
    else if (nsf < 0 || nsf > 25) code = -4;
    else if (nwr < 4 || ((ncda > 0 || anypos) && nwr > PCOM00.LENGT - 1)) code = -5;
    else if (static_cast<int>(mnws.size()) < nmdf || static_cast<int>(mmdfu.size()) < nmdf ||
             static_cast<int>(mnwsr.size()) < nsf || static_cast<int>(msfu.size()) < nsf ||
             (ncda > 0 && mcdfu.size() < 2))
        code = -3;
    if (code == 0)
        for (int i = 1; i <= nsf && code == 0; ++i) {
            const int r = mnwsr[static_cast<std::size_t>(i - 1)];
            // Two records and 111 more words must fit into NIWORK. With NIWORK = 10000 a record of
            // 4944 passes, giving 9999, and 4945 fails, giving 10001.
            if (r <= 0 || 2LL * r + 111 > PCOM00.NIWORK) code = -6;
        }
    if (code == 0 && ncda > 0 && (ipos(mcdfu, 1) < 0 || ipos(mcdfu, 2) < 0)) code = -8;
    if (code == 0)
        for (int i = 1; i <= nmdf; ++i)
            if (ipos(mmdfu, i) > 0 && ncda < 10) code = -2;
    std::vector<int> kmaxs;
    if (code == 0) {
        PCOM00.IERR = 0;
        if (!MDOP00(nmdf, nwr, mnws, mmdfu, kmaxs)) code = -1;
        else separator();
    }
    if (code == 0 && nsf > 0) {
        if (PCOM00.IPFREE == 0) PCOM00.IPFREE = 1;
        if (!SAOP00(nsf, mnwsr, msfu)) code = -1;
        else separator();
    }
    if (code == 0) {
        if (PCOM00.IPFREE == 0) {
            std::fill_n(&ctl(1), PCOM00.LENGT, 0);
            PCOM00.IPFREE = 1;
        }
        // The restart is passed on as a negative count in a local copy, because CDOP00 makes its
        // argument positive.
        int n = restart ? -ncda : ncda;
        if (!CDOP00(n, nwr, ncda > 0 ? mcdfu : std::span<const int>())) code = -1;
    }
    // The pool takes all the room that is left, so every packet must have been placed before it.
    if (code == 0 && !BUOP01()) code = -1;
    if (code == 0 && ncda > 0 && PCOM00.NCDF > 0) {
        std::vector<int> units(static_cast<std::size_t>(nmdf));
        for (int i = 1; i <= nmdf; ++i) units[static_cast<std::size_t>(i - 1)] = ipos(mmdfu, i);
        // The allocation comes after the pool, and a restart takes the other routine so that the
        // existing allocation is picked up rather than made anew.
        if (restart) ALRE03(nwr, units, kmaxs);
        else ALOP03(nwr, units, kmaxs);
        if (PCOM00.IERR < 0) code = -1;
        else separator();
    }
    if (code == 0 && ncda > 0 && !restart && !MDHD00(nwr, kmaxs)) code = -1;
    detail::register_exit_close();
    if (code != 0) {
        // The stage that failed has already reported its own code; IERR now gets the code of
        // OPEN00, which is -1 for any failed stage.
        PCOM00.IERR = code;
        detail::error_block("OPEN00", code, 3, "(/,A,I3)");
        echo_arguments(ncda, nmdf, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
        if (PCOM00.IPSWAL > 2) pr("(/,A)", "     LEAVING OPEN00");
        return;
    }
    separator();
    if (PCOM00.IPSWAL > 2) pr("(/,A)", "     LEAVING OPEN00");
}

namespace detail {

// Puts the shared areas back to their initial values in memory only: buffers not yet written are
// dropped. Setting ext_done makes the next BUOP01 skip the search for an extended area.
void reset_state() {
    PCOM00 = Pcom00Area{};
    PCOM01 = Pcom01Area{};
    PCOM02 = Pcom02Area{};
    PCOM03 = Pcom03Area{};
    PBUF00 = Pbuf00Area{};
    PMDF02 = Pmdf02Area{};
    NSPI = 1;
    POOL = PoolLayout{};
    POOL.ext_done = true;
    DASTATE = DaState{};
}

}  // namespace detail

}  // namespace dafiles
