// The buffer pool: sectors of the MD-files and CD-files kept in buffers of
// the control array behind a hash table, with least-recently-used
// replacement over the tails of the file chains, write-back, direct
// transfers of long runs, the pool check and the flush of the whole pool.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"

namespace dafiles {

using detail::chain_empty;
using detail::data;
using detail::hash_enter;
using detail::hash_remove;
using detail::hash_slot;
using detail::link_front;
using detail::link_tail;
using detail::pk;
using detail::err;
using detail::pr;
using detail::stamp;
using detail::unlink;

namespace {

// Words per sector, read from the common at each call; nothing here guards against 0, so IBTS02
// tests it before dividing.
int nwr() { return PCOM00.NWR; }

/// The sector of buffer L as a span of words.
std::span<std::int32_t> sector(int l) { return {data(l), static_cast<std::size_t>(nwr())}; }

/// The end E of the written sectors of a file whose written length is MRC.
long long file_end(int mrc) { return mrc <= 0 ? 0 : (static_cast<long long>(mrc - 1) / nwr() + 1) * nwr(); }

/// Buffer L out of its chain and the hash table, cleared, at the tail of the free list.
void drop(int l) {
    // The slot is computed from address and owner, so this comes before both words are zeroed. A
    // positive owner marks a changed buffer and a negative one a clean buffer, hence the absolute
    // value; owner 0 means there is no hash entry.
    if (ctl(l + 1) != 0) (void)hash_remove(hash_slot(std::abs(ctl(l + 1)), ctl(l)), l);
    unlink(l);
    ctl(l) = 0;
    ctl(l + 1) = 0;
    ctl(l + 2) = 0;
    // IBGT02 takes free buffers from the head of this list, so a dropped buffer is reused after
    // those already waiting there.
    link_tail(PCOM00.IXHASH, l);
}

/// The "Error writing to file" line through the line printer.
void writing_line(int j, long long addr) {
    // The integer division turns words into units of 1024 words, plus one, and NBYIN then gives
    // kilobytes. ADDR 0 with NWR 1024 counts as 2 units, which is 8 KB at 4 bytes a word.
    const float gb = static_cast<float>((addr + nwr()) / 1024 + 1) * static_cast<float>(PCOM01.NBYIN) / 1048576.0f;
    std::string line = "     Error writing to file" + plat::fio::format("(I2)", j / kPack) + " at pointer" +
                       plat::fio::format("(I20)", addr) + " length" + plat::fio::format("(I10)", nwr()) + " file size" +
                       plat::fio::format("(F8.3)", gb) + "GB";
    PRLN00(line);
}

/// Writes the least recently used changed buffer of file J after a transfer
/// (write-behind, with the physical layer completing the write at once).
int write_behind(int j) {
    // Equal head and tail mean a single buffer in the chain, which is left alone. Packets above
    // those of the MD-files take no part.
    if (!PCOM01.LASY || j > kPack * PCOM00.NMDF || chain_empty(j) || ctl(j - 1) == ctl(j - 2)) return 0;
    // Hits and new buffers go to the front of a chain, so its tail is the buffer used longest ago.
    const int t = ctl(j - 2);
    if (ctl(t + 1) <= 0) return 0;
    (void)IRST00(pk(j, 16));
    const int r = IOUT00(pk(j, 16), nwr(), sector(t), ctl(t), pk(j, 16));
    if (r != nwr()) {
        writing_line(j, ctl(t));
        return r == -7 ? -7 : -12;
    }
    // The buffer stays in its chain and in the hash table, now marked clean, so IBGT02 can later
    // take it without a write.
    ctl(t + 1) = -j;
    return 0;
}

void ibwt_error(int code, int j, int nw, int ip) {
    detail::error_block("IBWT02", code, 2);
    err("(A,I4,A,I8,A,I12)", "     Input arguments: INDX=", j, " NW=", nw, " IP=", ip);
}

void ibrd_error(int code, int j, int nw, int ip) {
    detail::error_block("IBRD02", code, 3, "(/,A,I3)");
    err("(/,A,I4,A,I5,A,I15)", "     INPUT ARGUMENTS : INDX=", j, " NW=", nw, " IP=", ip);
    WALK00();
}

/// Copies COUNT words between the caller's words and buffer L from OFF.
void put_words(int l, int off, const std::int32_t* from, int count) {
    std::memcpy(data(l) + off, from, static_cast<std::size_t>(count) * 4);
}
void get_words(int l, int off, std::int32_t* to, int count) {
    std::memcpy(to, data(l) + off, static_cast<std::size_t>(count) * 4);
}

}  // namespace

// Looks for the words IADR to IADR+NW-1 of file J. A positive result is the buffer holding IADR,
// moved to the front of the chain, with NW set to 0. A negative result is minus the nearest buffer
// that starts later in the range, with NW cut to the distance to it. 0 means no buffer, or an
// error reported with a message.
int IBTS02(int j, int iadr, int& nw) {
    const int ix = PCOM00.IXHASH;
    if (ix < 1 || ctl(ix + 1) < 1) {
        detail::heading(frame::Banner::plain_open, "", {.indent = 1},
                        plat::fio::format("(A,A,I8,A,I8)", " Hashing table is corrupted.", " IXHASH:", ix, " NWHASH:",
                                          ix < 1 ? 0 : ctl(ix + 1)));
        WALK00();
        return 0;
    }
    if (nwr() < 1) {
        detail::heading(frame::Banner::plain_open, "", {.indent = 1}, plat::fio::format("(A,I8)", " NWR is wrong: ", nwr()));
        WALK00();
        return 0;
    }
    // Start of the sector that holds IADR: with NWR 512, address 1000 gives 1000 - 488 = 512.
    const int s = iadr - iadr % nwr();
    const int slot = hash_slot(j, s);
    const int e = ctl(slot);
    // A positive slot names the one buffer hashed to it, so a mismatch proves that the sector is
    // not in the pool. The sector and the owner must both agree, since different pairs can share a
    // slot.
    if (e > 0 && ctl(e) == s && std::abs(ctl(e + 1)) == j) {
        unlink(e);
        link_front(j, e);
        nw = 0;
        return e;
    }
    // A negative slot stands for collisions and names no buffer, so only the chain can tell
    // whether the sector is present.
    bool walk = e < 0;
    if (!walk) {
        const long long end = static_cast<long long>(iadr) + nw;
        // Probes the later sectors of the range in rising order, so the first match is the
        // nearest. With NWR 512, IADR 1000 and NW 1500 it tries 1024, 1536 and 2048; a match at
        // 1536 returns NW = 536.
        for (long long s2 = static_cast<long long>(s) + nwr(); s2 < end; s2 += nwr()) {
            const int e2 = ctl(hash_slot(j, static_cast<int>(s2)));
            if (e2 == 0) continue;
            if (e2 > 0) {
                if (ctl(e2) == s2 && std::abs(ctl(e2 + 1)) == j) {
                    nw = static_cast<int>(s2 - iadr);
                    return -e2;
                }
                continue;
            }
            // This slot may hide a nearer sector than the probes still to come, so the whole
            // question passes to the chain walk.
            walk = true;
            break;
        }
        if (!walk) return 0;
    }
    int remembered = 0, n = 0;
    for (int l = ctl(j - 1); l != j; l = ctl(l - 1)) {
        if (l == 0) break;
        // Buffers lie above the control packets, so a smaller index is a broken link. IERR lets
        // IBWT02 tell this 0 from a plain miss.
        if (l < j) {
            pr("(A,I4)", " ERROR RETURN FROM IBTS02 ERROR FLAG:", -1);
            pr("(A,A,I8,A,I8)", "     A buffer in front of control packet.", " INDX:", j, " LAD:", l);
            PCOM00.IERR = -1;
            WALK00();
            return 0;
        }
        // A chain cannot hold more buffers than the pool has; a higher count means the links never
        // return to J.
        if (++n > PCOM00.NBUFS) {
            pr("(A,I4)", " ERROR RETURN FROM IBTS02 ERROR FLAG:", -2);
            pr("(A,I8)", "     Chain of buffers is linked in loop. N:", n);
            PCOM00.IERR = -2;
            WALK00();
            return 0;
        }
        const long long d = static_cast<long long>(ctl(l)) - iadr;
        // True when the buffer overlaps the range: it starts before the range ends and ends after
        // IADR. A distance D of 0 or less then means that it holds IADR itself.
        if (d < nw && d + nwr() > 0) {
            if (d <= 0) {
                // -1 is what past collisions leave behind when one entry remains. Storing the
                // buffer found spares later searches the walk.
                if (ctl(slot) == -1) ctl(slot) = l;
                unlink(l);
                link_front(j, l);
                nw = 0;
                return l;
            }
            remembered = -l;
            // Shrinking NW makes later buffers in the chain count only if they start nearer, so
            // the nearest one is left at the end.
            nw = static_cast<int>(d);
        }
    }
    return remembered;
}

// Gives J a buffer: LAD itself if positive, else the head of the free list, else the stalest chain
// tail. The result is at the front of J's chain with address, owner and stamp zero and no hash
// entry; the caller must set address and owner and then enter it. Negative results are failures.
int IBGT02(int j, int iadr, int lad) {
    int l = lad;
    if (lad <= 0) {
        const int ix = PCOM00.IXHASH;
        const int f = ctl(ix - 1);
        if (f != ix && f > ix) {
            unlink(f);
            ctl(f) = ctl(f + 1) = ctl(f + 2) = 0;
            link_front(j, f);
            return f;
        }
        // The first buffer of the pool is the fallback and the first stamp to beat. Comparing the
        // tails is enough because each chain is kept in order of use.
        int cand = detail::POOL.first;
        auto consider = [&](int h) {
            if (chain_empty(h)) return;
            const int t = ctl(h - 2);
            if (t > PCOM00.IXHASH && ctl(t + 2) < ctl(cand + 2)) cand = t;
        };
        for (int i = 1; i <= PCOM00.NMDF; ++i)
            if (pk(kPack * i, 14) >= 0) consider(kPack * i);
        if (PCOM00.NCDF > 0) {
            consider(PBUF00.w[3]);
            for (int a = 1; a <= PCOM00.NCDA; ++a) consider(PBUF00.w[5] * a + PBUF00.w[4]);
        }
        l = cand;
        if (PCOM00.IPSWMD <= -4) pr("(A,I8,A,I8)", " IBGT02 STOLEN BUFFER: I=", l, " K=", j);
    }
    const int owner = ctl(l + 1);
    // The buffer leaves its chain before the write, so both failure returns below must link it
    // back to its owner.
    unlink(l);
    if (owner > 0) {
        // The write goes to the unit of the buffer's present owner, which need not be J.
        const int indf = pk(owner, 16);
        const int r = IOUT00(indf, nwr(), sector(l), ctl(l), indf);
        if (r != nwr()) {
            for (const int v : {r, iadr, nwr()})
                detail::heading(frame::Banner::from, "IBGT02", {.indent = 1},
                                plat::fio::format("(A,I10)", " ERROR WRITING BUFFER TO FILE", v));
            WALK00();
            if (r == -7) PCOM00.IERR = -7;
            PCOM02.w[8] = r;
            writing_line(owner, ctl(l));
            // The changed sector stays in its file's chain, so that a later
            // write-back can still save it.
            link_tail(owner, l);
            // The result must be negative even for a short or empty transfer: 0 becomes -1, and -7
            // stays -7, which the callers pass on as their own code.
            return -std::abs(r == 0 ? 1 : r);
        }
    }
    // The old address and owner are still needed to find the slot, so the three words are cleared
    // after this.
    if (owner != 0 && !hash_remove(hash_slot(std::abs(owner), ctl(l)), l)) {
        pr("(A,I6)", " IBGT02 Undetected error in hashing table.", ctl(hash_slot(std::abs(owner), ctl(l))));
        WALK00();
        HCHK02();
        link_tail(std::abs(owner), l);
        return -255;
    }
    ctl(l) = ctl(l + 1) = ctl(l + 2) = 0;
    link_front(j, l);
    return l;
}

// Writes NW words of IA from the 1-based pointer IP through the pool, or directly for long aligned
// runs. It returns the count and advances IP on success; a negative return leaves IP as it was,
// though some words may already have been stored.
int IBWT02(int j, int nw, std::span<const std::int32_t> ia, int& ip) {
    const int asked = nw;
    if (nw < 0 || static_cast<std::size_t>(nw) > ia.size()) {
        ibwt_error(-4, j, nw, ip);
        return -4;
    }
    long long p = static_cast<long long>(ip) - 1;
    std::size_t pos = 0;
    const int indf = pk(j, 16);
    // Stores what fits between OFF and the end of the sector, marks the buffer changed through the
    // positive owner, and raises the written length in word 19. P, POS and NW are captured by
    // reference, so this call is what moves the main loop on.
    auto copy_in = [&](int l, int off) {
        const int c = std::min(nwr() - off, nw);
        put_words(l, off, ia.data() + pos, c);
        ctl(l + 1) = j;
        stamp(l);
        PCOM02.w[7] = l;
        p += c;
        pos += static_cast<std::size_t>(c);
        nw -= c;
        if (p > pk(j, 19)) pk(j, 19) = static_cast<int>(p);
    };
    while (nw > 0) {
        const int off = static_cast<int>(p % nwr());
        const int s = static_cast<int>(p - off);
        // Counted from the sector start, so OFF is included, and capped at NWR to keep the search
        // within one sector. OFF 100 and NW 50 give 150.
        int cnt = std::min(nw + off, nwr());
        int l = IBTS02(j, s, cnt);
        if (PCOM00.IERR < 0 && l == 0 && (PCOM00.IERR == -1 || PCOM00.IERR == -2)) return PCOM00.IERR;
        if (l > 0) {
            copy_in(l, off);
            continue;
        }
        const int mrc = pk(j, 19);
        if (mrc < 0) {
            ibwt_error(-9, j, asked, ip);
            return -9;
        }
        // With NWR 512, a written length of 513 gives 1024: the last sector counts as whole.
        const long long e = file_end(mrc);
        const int secw = pk(j, 14);
        const bool aligned = secw > 1 ? p % secw == 0 : off == 0;
        // With LZERO set, a write beyond E must take the buffered path, where the sectors in
        // between are filled first.
        if ((!PCOM01.LZERO || s <= e) && nw >= PCOM01.DIRTRA && nw >= nwr() && aligned) {
            // The run stops on a sector boundary. With NWR 512, OFF 128 and NW 1500 this is 512 *
            // 3 - 128 = 1408 words; the other 92 go through a buffer.
            int d = nwr() * ((nw + off) / nwr()) - off;
            // Buffers of the sectors written directly are dropped unwritten.
            bool hit = false;
            for (;;) {
                // IBTS02 overwrites its count, so each search starts again with the full length.
                int c = d;
                const int r = IBTS02(j, static_cast<int>(p), c);
                if (r > 0) {
                    copy_in(r, off);
                    hit = true;
                    break;
                }
                if (r == 0) break;
                // The buffer starts inside the run and the run ends on a boundary, so all its
                // words are about to be replaced. Kept, a changed buffer would later write old
                // words over the new ones.
                drop(-r);
            }
            if (hit) continue;
            while (d > 0) {
                auto src = std::span<std::int32_t>(const_cast<std::int32_t*>(ia.data()) + pos, ia.size() - pos);
                const int r = IOUT00(indf, d, src, static_cast<int>(p), indf);
                // 0 counts as a failure too; otherwise the loop would repeat without progress.
                if (r < 1) {
                    PCOM02.w[8] = r;
                    if (r == -7) {
                        ibwt_error(-7, j, asked, ip);
                        pr("(A,A,I8,A,I5,A,I12,A,I12)", "     Unable to extend file. ", "IST=", r, " INDF=", indf,
                           " MRC=", pk(j, 19), " KMAX=", pk(j, 15));
                        writing_line(j, p);
                        return -7;
                    }
                    ibwt_error(-1, j, asked, ip);
                    pr("(2A,I8,A,I5,A,I12,A,I8)", "     Error from direct transfer. ", "IST=", r, " INDF=", indf,
                       " IP=", static_cast<int>(p), " NO=", d);
                    WALK00();
                    writing_line(j, p);
                    return -1;
                }
                // A partial transfer is continued from where it stopped, and the clamp keeps P
                // inside the run.
                const int moved = std::min(r, d);
                p += moved;
                pos += static_cast<std::size_t>(moved);
                nw -= moved;
                d -= moved;
            }
            if (p > pk(j, 19)) pk(j, 19) = static_cast<int>(p);
            continue;
        }
        l = IBGT02(j, s, 0);
        if (l < 0) {
            ibwt_error(-6, j, asked, ip);
            if (l == -7) PCOM02.w[8] = -7;
            return l == -7 ? -7 : -6;
        }
        ctl(l) = s;
        // Marked clean until copy_in has stored words, so a failure in between can drop it without
        // a write. Address and owner must stand before the hash entry, because drop finds the slot
        // from them.
        ctl(l + 1) = -j;
        hash_enter(hash_slot(j, s), l);
        // At or beyond the written end there is nothing to read, so the sector starts out filled
        // with IZERO.
        if (s >= e) {
            std::fill_n(data(l), nwr(), PCOM01.IZERO);
            if (s > e && PCOM01.LZERO) {
                // The buffer, still holding just fill words, serves as source for every sector of
                // the gap. With NWR 512, E 1024 and S 2560 it is written at 1024, 1536 and 2048.
                for (long long g = e; g < s; g += nwr()) {
                    const int r = IOUT00(indf, nwr(), sector(l), static_cast<int>(g), indf);
                    if (r != nwr()) {
                        PCOM02.w[8] = r;
                        drop(l);
                        const int code = r == -7 ? -7 : -2;
                        ibwt_error(code, j, asked, ip);
                        pr("(2A,I8,A,I5,A,I10,A,I8)", "     Error clearing a block on file. ", "IST=", r, " INDF=", indf,
                           " L=", static_cast<int>(g), " NWR=", nwr());
                        writing_line(j, g);
                        return code;
                    }
                }
            }
        } else if (off != 0 || nw < nwr()) {
            // The old content is read when the new words leave part of the sector untouched; a
            // full sector needs no read.
            int r = IINP00(indf, nwr(), sector(l), s, indf);
            if (r == -3) r = 0;
            if (r < 0 || r > nwr()) {
                drop(l);
                ibwt_error(-3, j, asked, ip);
                return -3;
            }
            // A short read leaves words of the buffer's former sector behind R, so the rest is
            // overwritten with the fill value.
            std::fill(data(l) + r, data(l) + nwr(), PCOM01.IZERO);
        }
        copy_in(l, off);
    }
    const int wb = write_behind(j);
    if (wb < 0) {
        ibwt_error(wb, j, asked, ip);
        return wb;
    }
    ip = static_cast<int>(p + 1);
    return asked;
}

// Reads NW words from the 1-based pointer IP into IA. Buffered sectors come from the pool, long
// aligned runs straight from the file, and other sectors are first loaded into a buffer. IP
// advances on success alone.
int IBRD02(int j, int nw, std::span<std::int32_t> ia, int& ip) {
    const int asked = nw;
    if (nw < 0 || static_cast<std::size_t>(nw) > ia.size()) {
        ibrd_error(-4, j, nw, ip);
        return -4;
    }
    long long p = static_cast<long long>(ip) - 1;
    if (static_cast<long long>(pk(j, 19)) - nw - p < -1) {
        ibrd_error(-20, j, nw, ip);
        return -20;
    }
    std::size_t pos = 0;
    const int indf = pk(j, 16);
    bool direct_ok = true;
    auto copy_out = [&](int l, int off) {
        const int c = std::min(nwr() - off, nw);
        get_words(l, off, ia.data() + pos, c);
        stamp(l);
        PCOM02.w[7] = l;
        p += c;
        pos += static_cast<std::size_t>(c);
        nw -= c;
    };
    while (nw > 0) {
        const int off = static_cast<int>(p % nwr());
        const int s = static_cast<int>(p - off);
        int cnt = std::min(nw, nwr());
        // The range may reach into the next sector, so a negative answer can come back. It says
        // nothing about the words at P, which are then fetched like any miss.
        int l = IBTS02(j, static_cast<int>(p), cnt);
        if (l > 0) {
            copy_out(l, off);
            continue;
        }
        const int secw = pk(j, 14);
        const bool aligned = secw > 1 ? p % secw == 0 : off == 0;
        // A negative DIRTRA switches direct reads off, and DIRECT_OK does so for the rest of this
        // call.
        if (direct_ok && nw >= PCOM01.DIRTRA && PCOM01.DIRTRA >= 0 && nw >= nwr() && aligned) {
            const int d = nwr() * ((nw + off) / nwr()) - off;
            int done = 0;
            while (done < d) {
                auto dst = ia.subspan(pos + static_cast<std::size_t>(done), static_cast<std::size_t>(d - done));
                const int r = IINP00(indf, d - done, dst, static_cast<int>(p) + done, indf);
                if (r == -3) {
                    PCOM02.w[9] = 5;
                    PCOM02.w[3] = j;
                    BTRC00(0);
                    // The words read so far are kept. The rest goes through buffers, where the
                    // same status counts as nothing read and gives fill words.
                    direct_ok = false;
                    break;
                }
                if (r < 1) {
                    ibrd_error(-1, j, asked, ip);
                    return -1;
                }
                done += std::min(r, d - done);
            }
            // Changed buffers of the sectors read are newer than the file.
            const long long end = p + done;
            long long q = p;
            // Steps from one buffered sector to the next, since IBTS02 returns the nearest. After
            // a read of 1024 to 2559 with NWR 512, a changed buffer at 1536 replaces the words 512
            // to 1023 of the run.
            while (q < end) {
                int c = static_cast<int>(end - q);
                const int r = IBTS02(j, static_cast<int>(q), c);
                if (r == 0) break;
                const int lb = r > 0 ? r : -r;
                const long long s0 = ctl(lb);
                const long long from = std::max(q, s0);
                const long long to = std::min(end, s0 + nwr());
                // A clean buffer agrees with the file, so only a changed one is copied over.
                if (ctl(lb + 1) > 0)
                    get_words(lb, static_cast<int>(from - s0), ia.data() + pos + (from - p), static_cast<int>(to - from));
                stamp(lb);
                q = to;
            }
            p += done;
            pos += static_cast<std::size_t>(done);
            nw -= done;
            continue;
        }
        l = IBGT02(j, s, 0);
        if (l < 0) {
            const int code = l == -7 ? -7 : -6;
            if (code == -7) pr("(A)", "     Unable to extend file size.");
            ibrd_error(code, j, asked, ip);
            return code;
        }
        ctl(l) = s;
        ctl(l + 1) = -j;
        hash_enter(hash_slot(j, s), l);
        int r = IINP00(indf, nwr(), sector(l), s, indf);
        if (r == -3) r = 0;
        if (r < 0 || r > nwr()) {
            // Dropped so that no later search finds a sector that was never properly loaded.
            drop(l);
            PCOM02.w[9] = 3;
            PCOM02.w[3] = j;
            BTRC00(0);
            ibrd_error(-3, j, asked, ip);
            return -3;
        }
        std::fill(data(l) + r, data(l) + nwr(), PCOM01.IZERO);
        copy_out(l, off);
    }
    // Reads also push out one changed buffer. If that write fails, the call fails with IP unmoved
    // although IA is filled.
    const int wb = write_behind(j);
    if (wb < 0) {
        ibrd_error(wb, j, asked, ip);
        return wb;
    }
    ip = static_cast<int>(p + 1);
    return asked;
}

// Checks the pool in two passes: each slot against the buffer it names, then each chain against
// the table. The second pass also repairs slots left at -1; the first chain error stops it and is
// stored in IERR.
void HCHK02() {
    const int ix = PCOM00.IXHASH;
    if (ix < 1) return;
    const int nh = ctl(ix + 1);
    int active = 0, prev = 0, coll = 0, unused = 0;
    for (int h = 0; h < nh; ++h) {
        const int v = ctl(ix + 3 + h);
        if (v > 0) {
            ++active;
            // The hash is owner plus address modulo the table size, with the sign removed so that
            // changed and clean buffers share a slot. Owner 38 and address 1024 with size 101 give
            // 1062 % 101 = 52.
            const int ic = (std::abs(ctl(v + 1)) + ctl(v)) % nh;
            if (ic != h) {
                pr("(A)", " ERROR  HCHK02 Hash table entry is wrong.");
                pr("(A,I6,A,I6)", "        IC =", ic, " is not equal to  IH =", h);
                pr("(A,I8,A,I8,A,I12)", "        LAD=", v, " NRBUF=", ctl(v + 1), " IBUF=", ctl(v));
            }
        } else if (v == -1) {
            ++prev;
        } else if (v < -1) {
            // A slot below -1 holds minus the number of its entries, so -3 adds 3.
            coll -= v;
        } else {
            ++unused;
        }
    }
    pr("(A,I6)", "     Hashing table size", nh);
    pr("(A,I6)", "     Active entries    ", active);
    pr("(A,I6)", "     Previous collision", prev);
    pr("(A,I6)", "     Collision entries ", coll);
    pr("(A,I6)", "     Unused entries    ", unused);
    pr("(A,I6)", "     Free Buffers      ", PCOM00.NBUFS - coll - active - prev);
    if (PCOM00.NBUFS < active + coll + prev) pr("(A)", " ERROR  HCHK02 Number of Entries exceed Buffers.");
    if (PCOM00.IPSWMD > 2) pr("(/,A,I5)", "     ENTERING HCHK02 : IFILE=", 1);
    int code = 0;
    auto check_chain = [&](int j) {
        int n = 0;
        for (int l = ctl(j - 1); l != j && l > 0; l = ctl(l - 1)) {
            if (++n > PCOM00.NBUFS) {
                pr("(A,I8)", "     CHAIN OF BUFFERS IS LINKED IN LOOP. N:", n);
                code = -204;
                return;
            }
            const int slot = hash_slot(j, ctl(l));
            const int v = ctl(slot);
            // A collision slot names no buffer and so cannot contradict the chain. A 0 or another
            // buffer's index here does.
            if (v == l || v < -1) continue;
            if (v == -1) {
                ctl(slot) = l;
                continue;
            }
            pr("(A)", " HCHK02 Undetected error in hashing table.");
            pr("(A,I8)", "        Hash value        ", slot - ix - 3);
            pr("(A,I8)", "        Hash table index  ", slot);
            pr("(A,I8)", "        Hash table entry L", v);
            pr("(A,I8)", "        Buffer index   LAD", l);
            pr("(A,I8)", "        NRBUF             ", ctl(l + 1));
            pr("(A,I12)", "        Record Address", ctl(l));
            code = -255;
            WALK00();
            return;
        }
    };
    for (int i = 1; i <= PCOM00.NMDF && code == 0; ++i) {
        const int j = kPack * i;
        if ((pk(j, 19) != 0 || pk(j, 15) != 0) && pk(j, 14) >= 0) check_chain(j);
    }
    if (code == 0 && PCOM00.NCDF > 0) check_chain(PBUF00.w[3]);
    if (code != 0) {
        PCOM00.IERR = code;
        detail::error_block("HCHK02", code, 3, "(/,A,I5)");
    }
    if (PCOM00.IPSWMD > 0) pr("(/,A,I8)", "     LEAVING HCHK02 : NW=", 0);
}

namespace detail {

/// Every buffer of the pool in storage order.
template <class F> void each_buffer(F f) {
    // The stride is the sector plus five control words: two links, address, owner and stamp. NWR
    // 512 gives 517.
    const int lb = PCOM00.NWR + 5;
    for (int b = 0; b < POOL.nmain; ++b) f(POOL.first + b * lb);
    for (int b = 0; b < POOL.nx; ++b) f(POOL.xfirst + b * lb);
}

}  // namespace detail

// Writes all changed buffers first and empties the pool only if every write succeeded. After a
// failure the chains and the unwritten sectors are still in place.
void CLOS02() {
    if (PCOM00.IERR < 0 || PCOM00.IXHASH < 1) return;
    if (PCOM00.IPSWCD > 0 || PCOM00.IPSWMD > 0) pr("(/,A)", "     ENTERING CLOS02");
    int failed = 0;
    detail::each_buffer([&](int l) {
        // The visit cannot be broken off, so after a failure the remaining buffers are passed
        // over.
        if (failed != 0) return;
        const int owner = ctl(l + 1);
        if (owner <= 0) return;
        const int indf = pk(owner, 16);
        const int r = IOUT00(indf, nwr(), sector(l), ctl(l), indf);
        if (r != nwr()) failed = r == -7 ? -7 : -1;
        else ctl(l + 1) = -owner;
    });
    if (failed != 0) {
        PCOM00.IERR = failed;
        detail::error_block("CLOS02", failed, 1);
        return;
    }
    // Every chain emptied, every buffer on the free list in storage order.
    const int ix = PCOM00.IXHASH;
    // A chain header that points to itself both ways is an empty chain.
    ctl(ix - 2) = ctl(ix - 1) = ix;
    for (int i = 1; i <= PCOM00.NMDF; ++i) {
        const int j = kPack * i;
        if (pk(j, 14) >= 0) ctl(j - 2) = ctl(j - 1) = j;
    }
    if (PCOM00.NCDF > 0) {
        const int jm = PBUF00.w[3], jc = PBUF00.w[4];
        ctl(jm - 2) = ctl(jm - 1) = jm;
        ctl(jc - 2) = ctl(jc - 1) = jc;
    }
    if (PBUF00.w[4] > 0)
        for (int a = 1; a <= PCOM00.NCDA; ++a) {
            const int h = PBUF00.w[5] * a + PBUF00.w[4];
            ctl(h - 2) = ctl(h - 1) = h;
        }
    // Must follow the reset of the free list header, because link_tail adds each buffer to that
    // list.
    detail::each_buffer([&](int l) {
        ctl(l) = ctl(l + 1) = ctl(l + 2) = 0;
        std::fill_n(data(l), nwr(), 0);
        link_tail(ix, l);
    });
    PCOM02.w[10] = 1;
    // No buffer has an owner any more, so every slot must be 0; a leftover entry would lead
    // searches to a free buffer.
    std::fill_n(&ctl(ix + 3), ctl(ix + 1), 0);
    if (PCOM00.IPSWCD > 0 || PCOM00.IPSWMD > 0) pr("(/,A)", "     LEAVING CLOS02");
}

}  // namespace dafiles

namespace dafiles {

// Copies the packet INDX into a free slot, links the copy at the front of INDX's chain and returns
// its index. 0 means INDX is out of range or no slot is free.
int IPKT02(int indx) {
    // The ten 19-word slots at the top of the control array, from the top
    // down; a slot is free while its words 11, 17 and 18 are all 0.
    if (indx < kPack || indx > PCOM00.LENGT) return 0;
    for (int k = 0; k < 10; ++k) {
        const int t = PCOM00.LENGT - k * kPack;
        // The slots grow downwards, so the search ends before one would reach below IPFREE.
        if (t - kPack < PCOM00.IPFREE) break;
        if (pk(t, 11) != 0 || pk(t, 17) != 0 || pk(t, 18) != 0) continue;
        for (int w = 1; w <= kPack; ++w) pk(t, w) = pk(indx, w);
        // Cleared after the copy, which would otherwise carry over INDX's own value.
        pk(t, 11) = 0;
        detail::link_front(indx, t);
        return t;
    }
    // No slot free: the buffers are not given up for it (that would overlap
    // the hash table); the caller goes on with the wait instead.
    detail::pr("(A,I6)", " *** IPKT02: no further transfer packet free for INDX=", indx);
    return 0;
}

}  // namespace dafiles
