// MD-file open and close: the physical open of a slot, the header records
// written for new and scratch files and read back from old ones (with their
// allocation accounts), and the close that brings header and account up to
// date, writes the pool back and releases the slot.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "frame/msg.hpp"
#include "platform/ftext.hpp"

namespace dafiles {

using detail::pk;
using detail::pr;
using detail::DASTATE;

namespace {


/// Upper-cased status word without trailing blanks.
std::string status_word(std::string_view s) {
    std::string w(plat::trim(s));
    for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return w;
}

// The codes are those ICAT00 takes in ISTAT. A word not listed here, "EMPTY" among them, gives 0,
// and MAOP02 then uses the code of the previous open again.
int code_of(const std::string& st) {
    if (st == "NEW") return 1;
    if (st == "OLD" || st == "RESTART" || st == "EXTEND") return 2;
    if (st == "READ") return 6;
    if (st == "SCRATCH") return 5;
    if (st == "UNKNOWN" || st == "ANY") return 3;
    return 0;
}

/// The packed 8-character record name (3 words) into W from index 0.
void pack_name(std::string_view name8, std::int32_t* w) {
    // The text is fixed at 8 characters, so the item takes 3 words: one holding the counts and two
    // of characters. The header walks rely on this length, since the record's count word follows
    // at offset 3.
    std::string t(8, ' ');
    plat::assign(t, name8);
    int n = 0, m = 0;
    TXPK01(t, n, std::span<std::int32_t>(w, 3), m, 1);
}

/// The 8-character name of the packed item at W (3 words); blank when unsound.
std::string unpack_name(std::int32_t* w) {
    // An unsound item gives eight blanks, which match no record name, so the header walks stop
    // there instead of going on into ordinary data.
    std::string t(8, ' ');
    int n = 0, m = 0;
    TXPK01(t, n, std::span<std::int32_t>(w, 3), m, 2);
    return t;
}

/// Releases slot IFILE after a refused open: its buffers dropped unwritten,
/// the file closed, the packet cleared.
void release(int ifile) {
    const int j = kPack * ifile;
    if (pk(j, 14) >= 0 && PCOM00.IXHASH > 0) {
        int n = 0;
        // The count N bounds the walk by the number of buffers, so a damaged chain that runs in a
        // circle past J still ends.
        for (int l = ctl(j - 1); l != j && l > 0 && n++ <= PCOM00.NBUFS;) {
            // The forward link is fetched first because link_tail overwrites it when the buffer
            // moves to the chain at IXHASH.
            const int next = ctl(l - 1);
            if (ctl(l + 1) != 0) (void)detail::hash_remove(detail::hash_slot(j, ctl(l)), l);
            detail::unlink(l);
            ctl(l) = ctl(l + 1) = ctl(l + 2) = 0;
            detail::link_tail(PCOM00.IXHASH, l);
            l = next;
        }
    }
    // Words 17 and 18 are the backward and forward links at J-2 and J-1. Pointing both at J makes
    // the chain empty before the file is closed.
    pk(j, 17) = pk(j, 18) = j;
    (void)ICLO00(pk(j, 16) > 0 ? pk(j, 16) : j - 18);
    // Words 15 and 19 at zero are what MAOP02 takes as "not open", so the slot can be opened
    // again. The cleared links are set anew by the next open.
    for (int k = 13; k <= 19; ++k) pk(j, k) = 0;
    pk(j, 11) = 0;
    pk(j, 12) = 0;
}

/// Writes the first record, optional file name, account and IDENT record.
void write_header(int ifile, int iu, const std::string& st, std::string_view cname) {
    const int j = kPack * ifile;
    auto& w = PMDF02.w;
    int ip = 1;
    // Packet word 13 is 1000 times the integer code plus the words per real element, so 2002 gives
    // 2 here.
    const int wpr = pk(j, 13) % 1000;
    const bool perkam = st == "NEW" || NSPI > 1;
    pack_name(st == "NEW" ? "PERKAM" : st, &w[1]);
    int len;
    if (perkam) {
        // The count word counts itself and what follows, not the 3 name words. With NSPI 1 it is 5
        // and the record has 8 words, the written length in the first data word. With NSPI 2 it is
        // 7 and the record has 10 words, the written length in the fourth data word. read_header
        // and update_header depend on these positions.
        w[4] = NSPI <= 1 ? 5 : NSPI + 5;
        std::fill(&w[5], &w[5] + std::max(4, NSPI + 4), 0);
        if (NSPI <= 1) {
            // The written length is still 0 here, as MAOP02 has just cleared packet word 19.
            // update_header puts in the real value at close.
            w[5] = pk(j, 19);
            w[6] = wpr;
            w[7] = NSPI;
        } else {
            w[6] = wpr;
            w[7] = NSPI;
            w[8] = pk(j, 19);
        }
        len = 3 + w[4];
    } else {
        w[4] = 3;
        w[5] = pk(j, 19);
        w[6] = wpr;
        len = 6;
    }
    MAWS02(ifile, ip, len, std::span<const std::int32_t>(&w[1], static_cast<std::size_t>(len)));
    pk(j, 13) = NSPI * 1000 + wpr;
    if (st == "NEW") {
        pack_name("FILENAME", &w[1]);
        MAWS02(ifile, ip, 3, std::span<const std::int32_t>(&w[1], 3));
        std::string name(plat::trim(cname));
        int n = 0, m = 0;
        TXPK01(name, n, std::span<std::int32_t>(&w[2], 21), m, 1);
        // M is the item's length including its own count word, and the record's count word adds
        // one. "RESULT.ZVN" has 10 characters, so M is 1 + 3 = 4, the count 5 and the whole record
        // 3 + 5 = 8 words. 80 characters need 21 words, which is the span given to TXPK01.
        w[1] = 1 + m;
        MAWS02(ifile, ip, 1 + m, std::span<const std::int32_t>(&w[1], static_cast<std::size_t>(1 + m)));
    }
    // IP stands just past the records written so far, so the account follows them. An IU of zero
    // or below gives no account, which is how extension files are opened.
    if (iu > 0) ALMD03(ifile, PCOM00.NWR, iu, pk(j, 15), st == "NEW" ? "NEW" : st, ip);
    // The IDENT record closes the header. Its name is not among those the header walks follow, so
    // they end here and do not take the words after it for records.
    pack_name("IDENT", &w[1]);
    w[4] = 5;
    std::fill(&w[5], &w[9], 0);
    MAWS02(ifile, ip, 8, std::span<const std::int32_t>(&w[1], 8));
}

/// Reads the header chain of an old file.  0, or -204 (integer data type) or
/// -212 (header unreadable or inconsistent with the file).
int read_header(int ifile, int iu, const std::string& st, std::string& state, bool& results, int& ext_slot,
                std::string& extname, bool& account_seen) {
    const int j = kPack * ifile;
    auto& w = PMDF02.w;
    const int nwr = PCOM00.NWR;
    const int physical = pk(j, 1);
    // One sector is the provisional written length while the header is read. It also stays the
    // final value for a file whose header has no PERKAM record.
    pk(j, 19) = nwr;
    int mrc = nwr;
    bool mrc_set = false;
    int addr = 1;
    // An IEXT record can point backwards, so the number of records is bounded. The IEXT branch
    // itself refuses only a jump to its own address.
    for (int count = 0; count < 1000; ++count) {
        int p = addr;
        std::fill(&w[1], &w[7], 0);
        MARS02(ifile, p, 6, std::span<std::int32_t>(&w[1], 6));
        if (PCOM00.IERR < 0) return -212;
        (void)TXSW00(ifile, std::span<std::int32_t>(&w[1], 3));
        const std::string name = unpack_name(&w[1]);
        const int nrec = w[4];
        const bool known = name == "PERKAM  " || name == "FILENAME" || name == "ALLOCATE" || name == "EXTEND  " ||
                           name == "RESULTS " || name == "IEXT    ";
        // An unknown name is the normal end of the chain and not an error. A foreign file
        // therefore passes with status 0 and the provisional length.
        if (!known) break;
        if (nrec < 1 || nrec > 1000000) return -212;
        // The count includes its own word, so only the 3 name words are added. A first record at
        // word 1 with count 5 puts the next one at word 9.
        const int next = addr + 3 + nrec;
        if (name == "PERKAM  ") {
            if (nrec < 3 || nrec > 10) return -204;
            p = addr + 3;
            MARS02(ifile, p, nrec, std::span<std::int32_t>(&w[1], static_cast<std::size_t>(nrec)));
            if (PCOM00.IERR < 0) return -212;
            // W(1) now holds the count again, so the data words begin at W(2). D3 is the integer
            // code and is absent from the short record of three words.
            const int d1 = w[2], d2 = w[3], d3 = nrec >= 4 ? w[4] : 0;
            int nip = 0, m = 0;
            // The layouts differ in where the written length stands and in its unit. When the
            // record has integer code 1, or none, and NSPI is 2, the length is converted and
            // rounded up: 201 gives (201 + 1) / 2 = 101. The thousands put into NIP record the
            // layout, and the IEXT branch uses them to find its address.
            if (nrec == 3) {
                if (NSPI <= 1) nip = d2, m = d1;
                else nip = 1000 + d2, m = (d1 + 1) / NSPI;
            } else if (d3 == NSPI && !(nrec >= 5 && d3 == 2)) {
                nip = d2, m = d1;
            } else if (nrec >= 5 && d3 == NSPI && NSPI == 2) {
                nip = 2000 + d2, m = w[5];  // the written length at data word 4
            } else if (d3 != NSPI && d3 == 1) {
                nip = 1000 + d2, m = (d1 + 1) / NSPI;
            } else {
                return -204;
            }
            // Validated before use: an element length of 1 or 2 words, and
            // a written length that the file actually holds.
            if (nip % 1000 < 1 || nip % 1000 > 2 || m < 0) return -212;
            if (physical >= 0 && m > physical) return -212;
            pk(j, 13) = nip;
            mrc = m;
            mrc_set = true;
            // The file counts as empty when nothing is written past this first record, or when
            // everything written lies within one sector. Only the status OLD reports this.
            if (st == "OLD" && (m <= next - 1 || m <= nwr)) state = "EMPTY";
        } else if (name == "ALLOCATE") {
            // The account is noted even when IU asks for none, since open_header clears the slot's
            // saved account only for a file that has no such record.
            account_seen = true;
            if (iu > 0) {
                int ip = addr;
                ALMD03(ifile, nwr, iu, pk(j, 15), st, ip);
                if (PCOM00.IERR < 0) return PCOM00.IERR;
            }
        } else if (name == "EXTEND  ") {
            p = addr + 3;
            const int k = std::min(nrec, 30);
            MARS02(ifile, p, k, std::span<std::int32_t>(&w[1], static_cast<std::size_t>(k)));
            // The name starts at W(6), so 7 words are the least that hold its count word and one
            // word of characters.
            if (PCOM00.IERR < 0 || k < 7) return -212;
            // Data word 1 the extension's largest length, from data word 5
            // its name.
            std::string ext(80, ' ');
            int n = 0, m = 0;
            (void)TXSW00(ifile, std::span<std::int32_t>(&w[6], static_cast<std::size_t>(k - 5)));
            TXPK01(ext, n, std::span<std::int32_t>(&w[6], static_cast<std::size_t>(k - 5)), m, 2);
            extname = std::string(plat::trim(ext));
            // Word 9 is negative while an extension slot is declared but not in use: -57 stands
            // for slot 57 / 19 = 3. A link of zero or above, a slot out of range or the file's own
            // slot is refused.
            const int link = pk(j, 9);
            const int slot = -link / kPack;
            if (link >= 0 || slot < 1 || slot > PCOM00.NMDF || slot == ifile || w[2] <= 0) {
                pr("(/,A,/,A,/,2A)", "     Extension file control packet not defined.", "",
                   "     Unable to open Extension file:", extname);
                return -7;
            }
            // The sign of word 15 carries the write permission: a negative length marks a file
            // that is only read. The extension's largest length takes over that sign.
            pk(j, 15) = (st == "READ" || pk(j, 15) < 0) ? -w[2] : w[2];
            // The positive link marks the extension as in use. open_extension turns it back if the
            // open fails, and the close does so at the end.
            pk(j, 9) = -link;
            ext_slot = slot;
            break;
        } else if (name == "RESULTS ") {
            if (PCOM00.IPSWMD > 0) pr("(A,I5,A)", "     MD-FILE", ifile, " Is Perkam direct access Results file.");
            results = true;
        } else if (name == "IEXT    ") {
            p = addr + 3;
            const int k = std::min(nrec, 3);
            MARS02(ifile, p, k, std::span<std::int32_t>(&w[1], static_cast<std::size_t>(k)));
            if (PCOM00.IERR < 0) return -212;
            // The address of the continued header is in data word 1 for integer code 2 and in data
            // word 2 otherwise. A record too short for the latter gives 0 and is refused.
            const int to = (pk(j, 13) / 1000 == 2) ? w[2] : (k >= 3 ? w[3] : 0);
            if (to < 1 || to == addr) return -212;
            addr = to;
            continue;
        }
        addr = next;
        if (addr < 1) return -212;
    }
    pk(j, 19) = mrc_set ? mrc : nwr;
    return 0;
}

/// Header read for a restart: up to the allocation account.
int read_restart(int ifile, int iu, std::string& state) {
    const int j = kPack * ifile;
    auto& w = PMDF02.w;
    pk(j, 19) = PCOM00.NWR;
    int addr = 1;
    for (int count = 0; count < 1000; ++count) {
        int p = addr;
        MARS02(ifile, p, 6, std::span<std::int32_t>(&w[1], 6));
        if (PCOM00.IERR < 0) return -212;
        (void)TXSW00(ifile, std::span<std::int32_t>(&w[1], 3));
        const std::string name = unpack_name(&w[1]);
        const int nrec = w[4];
        if (nrec < 1 || nrec > 1000000) break;
        if (name == "PERKAM  ") {
            p = addr + 3;
            const int k = std::min(nrec, 10);
            MARS02(ifile, p, k, std::span<std::int32_t>(&w[1], static_cast<std::size_t>(k)));
            if (PCOM00.IERR < 0) return -212;
            if (nrec > 4 && k >= 4 && w[4] == 2) {
                pk(j, 13) = 2000 + w[3];
                pk(j, 19) = w[3];
            } else {
                pk(j, 13) = w[3];
                pk(j, 19) = w[2];
            }
            if (pk(j, 19) <= addr + 3 + nrec - 1) state = "EMPTY";
        } else if (name == "FILENAME") {
        } else if (name == "ALLOCATE") {
            if (iu > 0) {
                // A failure in ALMD03 is not returned from here. It stays in IERR, which
                // header_failed looks at after a result of 0.
                int ip = addr;
                ALMD03(ifile, PCOM00.NWR, iu, pk(j, 15), "RESTART", ip);
            }
            break;
        } else {
            break;
        }
        addr += 3 + nrec;
    }
    return 0;
}

}  // namespace

namespace {

// Sets the flag and prints the error block, but leaves STATUS and the packet as they are. Callers
// that need either changed do it themselves.
void open_fail(int code) {
    PCOM00.IERR = code;
    detail::error_block("MAOP02", code, 3, "(A,I8)");
}

/// The messages of a catalogue failure R; the file's packet is cleared.
void report_open_failure(int ifile, int j, int r, int unit, int indf, const std::string& cname, std::string& status) {
    PCOM00.IERR = r;
    if (PCOM00.IPSWMD != -1) {
        pr("(A,I5,A,I4,A,I4,A,I8)", " *** MD-FILE", ifile, " NOT OPENED. UNIT", unit, " INDEX", indf, " STATUS:", r);
        pr("(17X,2A)", " NAME   ", cname);
        pr("(17X,2A)", " STATUS ", status);
    }
    static const char* const why[] = {"     File space not available.",    "",
                                      "",
                                      "     File locked by another user.", "     File not found.",
                                      "     File already exist.",          "     File could not be created.",
                                      "     File specification in error.", "     File protection violation.",
                                      "     File rename failed.",          "     File name too long.",
                                      "     File is protected or read only."};
    // The table is indexed by -R - 7, so -10 gives entry 3 (locked) and -18 the last entry, 11.
    // Entries 1 and 2 only keep the positions, and other codes get no explanation.
    if (r == -7) pr("(A)", why[0]);
    else if (r <= -10 && r >= -18) pr("(A)", why[-r - 7]);
    plat::assign(status, "ERROR");
    for (int k = 13; k <= 19; ++k) pk(j, k) = 0;
}

/// The file's header read (an existing file) or written (a new one); the
/// header's status, STATE the status word it gives.
int open_header(int ifile, int iu, const std::string& st, std::string& cname, std::string& state, bool& results,
                int& ext_slot, std::string& extname) {
    int hr = 0;
    if (st == "OLD" || st == "EXTEND" || st == "READ") {
        bool account_seen = false;
        hr = read_header(ifile, iu, st, state, results, ext_slot, extname, account_seen);
        // A file without a saved account gets none: the slot's record may
        // still describe the areas of the file that used it before.
        if (hr == 0 && iu > 0 && !account_seen && PCOM00.NCDA >= 10 && PCOM00.NCDF > 0 && PCOM00.IERR >= 0) {
            const std::array<std::int32_t, 10> none{};
            // Each file has ten words there, starting at 10 x IFILE + 1: file 1 has words 11 to
            // 20, file 2 words 21 to 30. ALMD03 and the close use the same record.
            int q = 10 * ifile + 1;
            NCDW01(10, q, 10, none);
        }
    } else if (st == "RESTART") {
        hr = read_restart(ifile, iu, state);
    } else if (st == "NEW" || st == "SCRATCH" || st == "UNKNOWN" || st == "EMPTY") {
        // UNKNOWN and EMPTY are treated like a new file and get a header without the old one being
        // read. ANY matches no branch, so its header is neither read nor written.
        write_header(ifile, iu, st, cname);
        if (PCOM00.IERR >= 0) state = "EMPTY";
    }
    return hr;
}

/// A header that failed (HR) releases the file again; true then.
bool header_failed(int ifile, int hr, const std::string& st, std::string& status) {
    if (hr == -204) {
        // A file whose integers this library cannot read is released again.
        plat::assign(status, "ERROR");
        PCOM00.IERR = -204;
        detail::error_block("MAOP02", -204, 3, "(A,I8)");
        pr("(A,I8,A)", " *** Integer data type in file:", ifile, " cannot be processed by this library version.");
        std::string line = " *** Integer data type in file:" + plat::fio::format("(I8)", ifile) +
                           " cannot be processed by this library version.";
        PRLN00(line);
        release(ifile);
        return true;
    }
    // A bad header result fails for every status, but an error that is only in IERR is passed over
    // for ANY, which then stays open with the flag set.
    if (hr < 0 || (PCOM00.IERR < 0 && st != "ANY")) {
        // The header's own code comes first, because a failed read has already left a different
        // code in IERR.
        const int c = hr < 0 ? hr : PCOM00.IERR;
        plat::assign(status, "ERROR");
        PCOM00.IERR = c;
        detail::error_block("MAOP02", c, 3, "(A,I8)");
        if (hr == -212) pr("(A,I8,A)", " *** Header of file:", ifile, " cannot be read or does not fit the file.");
        release(ifile);
        return true;
    }
    return false;
}

/// The extension file EXTNAME is opened in its own slot, without an account.
void open_extension(int j, int ext_slot, int nws_in, const std::string& extname, std::string& cname,
                    std::string& status) {
    const int je = kPack * ext_slot;
    if (pk(je, 19) != 0 && pk(je, 15) != 0) {
        pr("(/,A,I8)", " *** File is open, IFILE:", ext_slot);
        // Takes back the sign change made by read_header, so the link again reads as declared and
        // not in use, and the close does not follow it.
        pk(j, 9) = -pk(j, 9);
        open_fail(-208);
        return;
    }
    // MAOP02 rewrites its name, status and sector arguments, so it gets copies. The caller's
    // values are set below only after success.
    std::string ename = extname, est = "EXTEND";
    int enws = nws_in;
    // The extension goes through the full open, so it may lead on to an extension of its own. The
    // negative unit still names the unit, as MAOP02 takes its absolute value, but fails every test
    // for IU > 0, so no account is opened.
    MAOP02(ext_slot, enws, -std::abs(pk(je, 16)), ename, est);
    if (PCOM00.IERR < 0) {
        pk(j, 9) = -pk(j, 9);
        plat::assign(status, "ERROR");
        return;
    }
    plat::assign(cname, extname);
    plat::assign(status, "EXTEND");
}

}  // namespace

void MAOP02(int ifile, int& nws, int iu, std::string& cname, std::string& status) {
    if (PCOM00.IERR < 0) return;
    // Bit 30 is dropped before the range check, so 1073741825 means file 1. MACL02 does the same.
    ifile &= ~(1 << 30);
    const std::string st = status_word(status);
    std::string state;
    bool results = false;
    if (ifile < 1 || ifile > PCOM00.NMDF) {
        pr("(/,A,I8,A,I8)", " *** FILE NUMBER IS WRONG", ifile, " MAXIMUM", PCOM00.NMDF);
        open_fail(-202);
        return;
    }
    const int j = kPack * ifile;
    // The code is stored for later opens, because a status word without a code takes over the one
    // used last. Before any open that is 3, UNKNOWN.
    if (const int c = code_of(st); c != 0) DASTATE.open_code = c;
    const int code = DASTATE.open_code;
    if (pk(j, 19) != 0 && pk(j, 15) != 0) {
        pr("(/,A,I8)", " *** File is open, IFILE:", ifile);
        open_fail(-208);
        return;
    }
    int sec = 0;
    // The sign and size of NWS choose the sector: 1 gives the buffer size NWR, 512 gives 512, and
    // -256 gives 256 without header or pool.
    if (nws < 0) sec = -nws;
    else if (nws == 0) {
        pr("(A,I8,A)", "     *** NWS=0 I=", ifile, " ILLEGAL FOR STANDARD VERSION ***");
        open_fail(-206);
        return;
    } else sec = nws == 1 ? PCOM00.NWR : nws;
    // An existing file must be renamed out of the way before ICAT00 runs, since that call creates
    // the new one under the same name.
    if (st == "NEW") {
        const int r = DAOP00(cname, 1);
        if (r < 0) {
            std::string line = "     RENAME failed, IER = " + plat::fio::format("(I10)", r);
            PRLN00(line);
            open_fail(-205);
            return;
        }
    }
    // The index of word 1 of the packet: 1 for file 1, 20 for file 2. It is kept in word 16, and
    // later transfers and the close address the unit by it.
    const int indf = j - kPack + 1;
    const int unit = std::abs(iu);
    int istat = code, mx = 0;
    const int r = ICAT00(indf, sec, mx, unit, cname, istat, 2);
    if (r < 0) return report_open_failure(ifile, j, r, unit, indf, cname, status);
    if (PCOM00.IPSWMD >= 0) {
        pr("(A,I5,A,I4,A,I4,A,I15,A,A,I6)", "     MD-FILE", ifile, " OPENED ON UNIT", unit, " WITH INDEX", indf,
           " MAX LENGTH=", mx, " WORDS", " AND BLOCKSIZE=", sec);
        pr("(17X,2A)", " NAME   ", cname);
        pr("(17X,2A)", " STATUS ", status);
    }
    const int nws_in = nws;
    nws = nws_in > 1 ? sec : (nws_in < 0 ? -sec : 1);
    // The whole packet must be filled before the header is touched, because the header goes
    // through the ordinary word transfers, which work by these words.
    pk(j, 11) = -1;
    pk(j, 12) = 0;
    // A value already in the slot is kept, and only an empty word takes the default element
    // length.
    if (pk(j, 13) == 0) pk(j, 13) = PCOM01.NIPRL;
    pk(j, 14) = nws;
    pk(j, 15) = mx;
    pk(j, 16) = indf;
    // The buffer chain starts empty, with both links on the node itself. This has to precede the
    // first buffered transfer.
    pk(j, 17) = pk(j, 18) = j;
    pk(j, 19) = 0;
    if (mx == 1000000000) {
        pr("(/,2A)", " *** ADDRESSABLE FILE ON MAGNETIC TAPE", " ILLEGAL FOR STANDARD VERSION ***");
        open_fail(-203);
        return;
    }
    if (st == "READ" || code == 6 || istat == 6) {
        // The negative length marks the file as only for reading, so update_header leaves it alone
        // at close. A file of the other byte order (status 6) is included whatever the caller
        // asked for.
        pk(j, 15) = -std::abs(mx);
        if (istat == 6 && code == 2) {
            frame::MSGPUT("Only Reading is allowed from existing file ");
            frame::MSGUSE(2);
        }
    }
    if (nws_in < 0) return;
    int ext_slot = 0;
    std::string extname;
    const int hr = open_header(ifile, iu, st, cname, state, results, ext_slot, extname);
    if (header_failed(ifile, hr, st, status)) return;
    if (ext_slot > 0) return open_extension(j, ext_slot, nws_in, extname, cname, status);
    if (!state.empty()) plat::assign(status, state);
    // Assigned last, so a results file that also looked empty is reported as "RESULTS".
    if (results) plat::assign(status, "RESULTS");
}

namespace {

/// Brings the first record's written length and the saved account of file
/// IFILE up to date (a writable buffered file with a header).
void update_header(int ifile) {
    const int j = kPack * ifile;
    // Leaves out files that are only read (length not positive), files shorter than the smallest
    // first record of 6 words, and files without header and pool.
    if (pk(j, 15) <= 0 || pk(j, 19) < 6 || pk(j, 14) < 0) return;
    auto& w = PMDF02.w;
    int addr = 1;
    for (int count = 0; count < 100 && PCOM00.IERR >= 0; ++count) {
        int p = addr;
        MARS02(ifile, p, 6, std::span<std::int32_t>(&w[1], 6));
        if (PCOM00.IERR < 0 || (w[1] % 256) == 0 || w[2] == 0) return;
        const std::string name = unpack_name(&w[1]);
        const int nrec = w[4];
        if (nrec < 1 || nrec > 1000000) return;
        // write_header names the first record after the status for files not opened NEW, so those
        // names are accepted too. UNKNOWN and EMPTY count only at the very start of the file.
        const bool first_record =
            name == "PERKAM  " || name == "SCRATCH " || (count == 0 && (name == "UNKNOWN " || name == "EMPTY   "));
        // A file without a header of this library (a foreign file opened
        // old) is never written into.
        if (count == 0 && !first_record) return;
        if (first_record) {
            p = addr + 3;
            const int k = std::min(nrec, 10);
            MARS02(ifile, p, k, std::span<std::int32_t>(&w[1], static_cast<std::size_t>(k)));
            if (PCOM00.IERR < 0) return;
            const int d3 = k >= 4 ? w[4] : 0;
            const std::int32_t mrc = pk(j, 19);
            if (nrec <= 3 || d3 == 1) {
                int q = addr + 4;
                // The inverse of the conversion in read_header: with NSPI 2 a length of 101 is
                // stored as 202, and (202 + 1) / 2 gives 101 again.
                const std::int32_t v = NSPI * mrc;
                MAWS02(ifile, q, 1, std::span<const std::int32_t>(&v, 1));
            } else if (nrec >= 5 && d3 == 2) {
                // The fourth data word, ADDR + 7, is where write_header put the length for integer
                // code 2. For a record at word 1 this is word 8.
                int q = addr + 7;
                const std::int32_t v[2] = {mrc, 0};
                MAWS02(ifile, q, 2, std::span<const std::int32_t>(v, 2));
            }
        } else if (name == "FILENAME" || name == "UNKNOWN ") {
        } else if (name == "ALLOCATE") {
            if (PCOM00.NCDF > 0 && PCOM00.NCDA >= 10 && ICDR00(10, 10 * ifile + 1) > 1) {
                std::array<std::int32_t, 10> acc{};
                int q = 10 * ifile + 1;
                NCDR01(10, q, 10, acc);
                if (PCOM00.IERR < 0) return;
                // The second word of the saved account is the address of its copy in the MD-file,
                // so the ten words go back to that place.
                int at = acc[1];
                if (at >= 1) MAWS02(ifile, at, 10, acc);
            }
            return;
        } else {
            return;
        }
        addr += 3 + nrec;
    }
}

/// Closes slot IFIL and its open extension files.
void close_one(int ifil) {
    int i = ifil;
    // The loop goes from the file to its extensions through word 9. The guard ends it if the links
    // form a circle.
    for (int guard = 0; guard <= PCOM00.NMDF && i >= 1 && i <= PCOM00.NMDF; ++guard) {
        const int j = kPack * i;
        if (pk(j, 15) == 0) {
            if (PCOM00.IPSWMD >= 0)
                pr("(A,I5,A,A,I4,A,I12,A,I12)", " *** MD-FILE", i, " IS NOT OPEN.", "     NIPREA", pk(j, 13), " MRC",
                   pk(j, 19), " KMAX", pk(j, 15));
            // A positive flag is only a warning, so later calls still work.
            PCOM00.IERR = 209;
            pk(j, 19) = 0;
            return;
        }
        // The header goes first, while the file is open. Its changes may be left in pool buffers,
        // which the loop below then writes out.
        update_header(i);
        if (pk(j, 14) >= 0 && PCOM00.IXHASH > 0) {
            int n = 0;
            for (int l = ctl(j - 1); l != j && l > 0;) {
                const int next = ctl(l - 1);
                if (++n > PCOM00.NBUFS) {
                    pr("(A,I8)", "     CHAIN OF BUFFERS IS LINKED IN LOOP. N:", n);
                    PCOM00.IERR = -204;
                    break;
                }
                // A positive state word means the buffer was changed and must be written. Any
                // other nonzero state is still entered in the hash table and only needs removing.
                if (ctl(l + 1) > 0) {
                    PCOM02.w[9] = 6;
                    PCOM02.w[3] = j;
                    PCOM02.w[7] = l;
                    if (PCOM00.IPSWMD != 0) BTRC00(0);
                    const int r = IOUT00(pk(j, 16), PCOM00.NWR,
                                         std::span<std::int32_t>(detail::data(l), static_cast<std::size_t>(PCOM00.NWR)),
                                         ctl(l), pk(j, 16));
                    if (r != PCOM00.NWR) {
                        detail::heading(frame::Banner::plain_mixed, "", {.indent = 1},
                                        plat::fio::format("(A,I6)", " writing buffer to disk. IST:", r));
                        // An earlier error is not replaced by -2, but a full disk (-7) replaces
                        // whatever stands there. The loop goes on in both cases, so the remaining
                        // buffers still get written.
                        if (PCOM00.IERR >= 0 || r == -7) PCOM00.IERR = r == -7 ? -7 : -2;
                    }
                }
                if (ctl(l + 1) != 0 && !detail::hash_remove(detail::hash_slot(j, ctl(l)), l)) {
                    pr("(A)", " MACL02 Undetected error in hashing table.");
                    PCOM00.IERR = -255;
                    HCHK02();
                    WALK00();
                }
                detail::unlink(l);
                ctl(l) = ctl(l + 1) = ctl(l + 2) = 0;
                detail::link_tail(PCOM00.IXHASH, l);
                l = next;
            }
            // Needed for the case where the loop above was left early: the node then still pointed
            // at buffers.
            ctl(j - 2) = ctl(j - 1) = j;
        }
        // Taken before words 15 and 19 are cleared. It serves only the message below.
        const int nw = pk(j, 14) < 0 ? 0 : (pk(j, 15) < 0 ? -1 : pk(j, 19));
        (void)ICLO00(pk(j, 16));
        pk(j, 15) = 0;
        pk(j, 19) = 0;
        if (PCOM00.IPSWMD > 0) pr("(/,A,I8)", "     LEAVING MACL02 : NW=", nw);
        if (pk(j, 9) > 0) {
            // The link turns negative again, so the slot stays declared for the next open. A link
            // of 57 becomes -57 and the loop goes on with slot 3.
            pk(j, 9) = -pk(j, 9);
            i = -pk(j, 9) / kPack;
        } else {
            return;
        }
    }
}

}  // namespace

void MACL02(int ifil) {
    // Closing writes back whatever the error state: an error flag set before
    // is kept, but does not cost the file its changed buffers and header.
    const int before = PCOM00.IERR;
    if (before < 0) PCOM00.IERR = 0;
    ifil &= ~(1 << 30);
    if (PCOM00.IPSWMD > 2) pr("(/,A,I5)", "     ENTERING MACL02 : IFIL=", ifil);
    if (ifil < 0 || ifil > PCOM00.NMDF) {
        pr("(A,I8,A,I8)", " *** FILE NUMBER IS WRONG", ifil, " MAXIMUM", PCOM00.NMDF);
        PCOM00.IERR = -201;
        detail::error_block("MACL02", -201, 3, "(/,A,I5)");
    } else if (ifil > 0) {
        close_one(ifil);
    } else {
        // All headers are updated before the pool is emptied, because these writes go through the
        // pool as well.
        for (int i = 1; i <= PCOM00.NMDF; ++i) {
            const int j = kPack * i;
            if (pk(j, 15) > 0 && pk(j, 14) >= 0) update_header(i);
        }
        const int e = PCOM00.IERR;
        // CLOS02 must run even if a header update failed, so the flag is cleared for it. The
        // header's error comes back afterwards unless CLOS02 reports its own.
        PCOM00.IERR = 0;
        CLOS02();
        if (PCOM00.IERR == 0) PCOM00.IERR = e;
        for (int i = 1; i <= PCOM00.NMDF; ++i) {
            const int j = kPack * i;
            if (pk(j, 15) != 0) {
                (void)ICLO00(pk(j, 16));
                pk(j, 15) = 0;
            }
            pk(j, 19) = 0;
            // Extensions sit in slots of their own and are closed by this same loop, so the link
            // is only turned back and not followed.
            if (pk(j, 9) > 0) pk(j, 9) = -pk(j, 9);
        }
        // The CD-files are closed last, since the header updates above read the accounts from
        // CD-array 10. Setting NCDF to 0 then keeps later closes from looking there.
        if (PCOM00.NCDF > 0) {
            for (int jj : {PBUF00.w[3], PBUF00.w[4]}) {
                if (jj > 0 && pk(jj, 15) != 0) {
                    (void)ICLO00(pk(jj, 16));
                    pk(jj, 15) = 0;
                    pk(jj, 19) = 0;
                }
            }
            PCOM00.NCDF = 0;
        }
    }
    // Only an error that arose in this close is printed. A wrong file number has already had its
    // block above.
    if (PCOM00.IERR < 0 && PCOM00.IERR != before && ifil >= 0 && ifil <= PCOM00.NMDF)
        detail::error_block("MACL02", PCOM00.IERR, 3, "(/,A,I5)");
    // When an error was set on entry, the caller gets that one back, and a failure of the close
    // itself shows only in the printed messages.
    if (before < 0) PCOM00.IERR = before;
}

}  // namespace dafiles
