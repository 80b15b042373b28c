// Word, integer and real transfers between a caller's array and an open
// MD-file at a pointer: through the buffer pool, or by direct sectors for a
// file opened without buffering; and the inquiries on a file's element layout.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"

namespace dafiles {

using detail::pk;
using detail::err;
using detail::pr;
using detail::DASTATE;

namespace {

// Word transfers count pointer and length in words; the other two count in elements, whose width
// in words comes from the file's packet.
enum class Kind { Word, Int, Real };

// The pointer here is a copy taken on entry, so error messages show the position asked for.
struct Call {
    const char* name;
    bool write;
    Kind kind;
    int ifile;
    int ipt;
    int nw;
};

/// The error block of a transfer; sets IERR.
void fail(const Call& c, int code, const std::string& msg) {
    // With IERR negative, all later transfers return at once until it is reset.
    PCOM00.IERR = code;
    // The file number may itself be the error, so the packet is read only when there is one.
    const int j = detail::node(c.ifile);
    const int mrc = j > 0 ? pk(j, 19) : 0;
    // These two readers print the message ahead of the heading, the other routines after it.
    const bool reader_first = std::string_view(c.name) == "MARS02" || std::string_view(c.name) == "MARI02";
    err("(A,/,A)", "", "");
    if (reader_first && !msg.empty()) err("(2A)", "     ", msg);
    detail::heading(frame::Banner::return_from, c.name, {});
    if (!reader_first && !msg.empty()) err("(2A)", "     ", msg);
    err("(A,I5)", "ERROR FLAG =", code);
    if (c.kind != Kind::Word && c.write)
        pr("(A,A,I4,A,I12,A,I10,A,I12)", "Input arguments: ", "IFILE=", c.ifile, "  IPT=", c.ipt, "  NW=", c.nw,
           "  MRC=", mrc);
    else if (c.write)
        pr("(3A,I4,A,I15,A,I10,A,I12)", "ENTERING ", c.name, " : IFILE=", c.ifile, " IPT=", c.ipt, " NW=", c.nw,
           " MRC=", mrc);
    else
        pr("(3A,I4,A,I15,A,I8)", "ENTERING ", c.name, " : IFILE=", c.ifile, " IPT=", c.ipt, " NW=", c.nw);
    // A file that cannot grow ends the report here, without the traces below.
    if (code == -7) return;
    PCOM02.w[9] = 3;
    PCOM02.w[3] = j;
    if (std::string_view(c.name) == "MAWS02" || PCOM00.IPSWMD > 0) BTRC00(0);
    WALK00();
}

std::string i4(int v) { return plat::fio::format("(I4)", v); }


/// The entering trace of a transfer.
void trace_entry(const Call& c, int ipt) {
    if (c.kind != Kind::Word && c.write) {
        if (c.kind == Kind::Real)
            pr("(/,3A,I4,A,I12,A,I10,A)", "ENTERING ", c.name, ": IFILE=", c.ifile, "  IPT=", ipt, "  NW=", c.nw,
               "  MRC=");
        else
            pr("(/,3A,I4,A,I12,A,I10)", "ENTERING ", c.name, ": IFILE=", c.ifile, "  IPT=", ipt, "  NW=", c.nw);
    } else if (c.write) {
        pr("(/,3A,I4,A,I15,A,I10)", "ENTERING ", c.name, " : IFILE=", c.ifile, " IPT=", ipt, " NW=", c.nw);
    } else {
        pr("(/,3A,I4,A,I15,A,I8)", "ENTERING ", c.name, " : IFILE=", c.ifile, " IPT=", ipt, " NW=", c.nw);
    }
}

/// The leaving trace; CORE tells a core-resident transfer.
void trace_leave(const Call& c, int ipt, bool core) {
    if (c.kind != Kind::Word && c.write) {
        if (core) pr("(3A,I12,A,I12)", "LEAVING ", c.name, " : IPT=", ipt, " IPV=", DASTATE.last_core_word);
        else pr("(3A,I12)", "LEAVING ", c.name, " : IPT=", ipt);
    } else if (c.write) {
        pr("(3A,I15,A,I15)", "LEAVING ", c.name, " : IPT=", ipt, " IPV=", DASTATE.last_core_word);
    } else {
        pr("(3A,I15)", "LEAVING ", c.name, " : IPT=", ipt);
    }
}

/// The words of one transfer: file packet J, first file word ISW, NWW words
/// up to LAST, the file's write limit KMAX, and the caller's array.
struct Words {
    // Positions count from 1 and are kept in 64 bits, so that a large pointer times the element
    // width can be compared with the limits before it is narrowed to int.
    int j;
    long long isw;
    long long nww;
    long long last;
    int kmax;
    std::int32_t* arr;
    std::size_t arrwords;
};

/// The error of a transfer that goes past the end of file packet JF.
void limit_error(const Call& c, int jf) {
    // The write limit also carries the state of the file: negative means protected, zero not open,
    // positive the real limit. Integer writes report -4 for all three.
    const int km = pk(jf, 15);
    if (!c.write) fail(c, -3, "Attempt to read outside written data.");
    else if (c.kind == Kind::Int) fail(c, -4, "Attempt to write outside file limit.");
    else if (km < 0) fail(c, -219, "File is protected against writing. IFILE=" + i4(jf / kPack));
    else if (km == 0) fail(c, -218, "File is not open. IFILE" + i4(jf / kPack));
    else fail(c, -4, "Attempt to write outside file limit.");
}

/// A buffered file with an open extension file continues in it: words past
/// the end of one file are words NWR+1, ... of the next.
bool chained_transfer(const Call& c, const Words& w) {
    int jf = w.j;
    long long a = w.isw, left = w.nww;
    std::size_t pos = 0;
    // A step either moves words or hops to the next file, so two steps per file are enough. The
    // bound also ends a ring of links that would never supply the words, and the rest is then
    // reported as a limit error.
    for (int guard = 0; left > 0 && guard <= PCOM00.NMDF * 2 + 2; ++guard) {
        // Writing may go up to the capacity of a file, reading only to the last word written.
        const long long endf = c.write ? pk(jf, 15) : pk(jf, 19);
        if (a > endf) {
            const int link = pk(jf, 9);
            if (link <= 0 || link / kPack < 1 || link / kPack > PCOM00.NMDF || endf <= 0) {
                limit_error(c, jf);
                return false;
            }
            // The first block of an extension file is left out. With a file end of 10000 and NWR =
            // 512, word 10001 becomes word 513 of the next file.
            a = a - endf + PCOM00.NWR;
            jf = link;
            continue;
        }
        const int n = static_cast<int>(std::min(left, endf - a + 1));
        int p = static_cast<int>(a);
        const int r = c.write ? IBWT02(jf, n, std::span<const std::int32_t>(w.arr + pos, static_cast<std::size_t>(n)), p)
                              : IBRD02(jf, n, std::span<std::int32_t>(w.arr + pos, static_cast<std::size_t>(n)), p);
        if (r <= 0) {
            // A read that has already set IERR has been reported, so a second block would only
            // replace its code. Words moved in earlier steps stay moved.
            if (c.write || PCOM00.IERR >= 0) fail(c, r == -7 ? -7 : -1, "");
            return false;
        }
        left -= n;
        pos += static_cast<std::size_t>(n);
        // Stands just past the end of this file, so that any remainder takes the link on the next
        // pass.
        a = endf + 1;
    }
    if (left > 0) {
        limit_error(c, jf);
        return false;
    }
    return true;
}

/// The words through the buffer pool.
bool buffered_transfer(const Call& c, const Words& w) {
    const int j = w.j;
    int p = static_cast<int>(w.isw);
    const int n = static_cast<int>(w.nww);
    const int r = c.write ? IBWT02(j, n, std::span<const std::int32_t>(w.arr, static_cast<std::size_t>(n)), p)
                          : IBRD02(j, n, std::span<std::int32_t>(w.arr, static_cast<std::size_t>(n)), p);
    if (r > 0) return true;
    // The status may arrive as the result or in PCOM02, and either one means the file could not be
    // extended.
    if (c.write && (PCOM02.w[8] == -7 || r == -7)) {
        fail(c, -7,
             "Unable to increase file size. IST=" + plat::fio::format("(I8)", PCOM02.w[8]) + " INDF=" +
                 plat::fio::format("(I5)", pk(j, 16)) + " MRC=" + plat::fio::format("(I12)", pk(j, 19)) +
                 "KMAX=" + plat::fio::format("(I12)", w.kmax));
    } else if (c.write || PCOM00.IERR >= 0) {
        fail(c, -1, "");
    }
    return false;
}

/// A transfer still pending on an unbuffered file is checked and closed.
void finish_pending(const Call& c, int indf, int& pending) {
    // A pending count of zero or less means nothing is outstanding. A length that differs from the
    // one expected only gives a warning, and the new transfer goes ahead.
    if (pending <= 0) return;
    const int got = ICHK00(indf, indf);
    if (got != pending) {
        pr("(3A)", "*** WARNING FROM ", c.name, " ***");
        pr("(A,I3,A,I8,A,I8,A,I8)", "     Incomplete asynchronous transfer from MD-file", c.ifile,
           " FILE IDENTIFIER", indf, " STATUS=", got, " NWTR=", pending);
    }
    pending = 0;
}

/// The words by direct sector transfers of an unbuffered file of sectors of
/// -SECW words; NEXT becomes the word after the last sector touched.
bool direct_transfer(const Call& c, const Words& w, int secw, long long& next) {
    const int j = w.j;
    const int s = -secw;
    // Sectors can only be entered at their first word: with 512 words, pointers 1 and 513 pass and
    // 500 fails.
    if ((w.isw - 1) % s != 0) {
        fail(c, -5, "Pointer is not a sector boundary on direct transfer.");
        return false;
    }
    const int indf = pk(j, 16);
    // A reference into the packet, so the count set before each sector call is seen there while
    // the call runs and must be cleared on every way out.
    int& pending = pk(j, 11);
    finish_pending(c, indf, pending);
    long long off = w.isw - 1, left = w.nww;
    std::size_t pos = 0;
    while (left > 0) {
        pending = static_cast<int>(left);
        const long long limit = c.write ? w.kmax : pk(j, 19);
        // The offset counts from 0, so offset plus length is the number of the last word wanted.
        if (off + left > limit) {
            pending = 0;
            if (c.write) fail(c, -4, "Attempt to write outside file limit.");
            else fail(c, -3, "Attempt to read outside written data.");
            return false;
        }
        PCOM02.w[3] = j;
        PCOM02.w[4] = static_cast<int>(left);
        PCOM02.w[5] = static_cast<int>(off);
        PCOM02.w[6] = static_cast<int>(pos) + 1;
        PCOM02.w[9] = c.write ? 4 : 5;
        if (PCOM00.IPSWMD != 0) BTRC00(0);
        std::span<std::int32_t> buf(w.arr + pos, w.arrwords - pos);
        // The result is the number of words moved. A short transfer goes round again for the rest,
        // while zero counts as an error and so cannot loop for ever.
        const int r = c.write ? IOUT00(indf, static_cast<int>(left), buf, static_cast<int>(off), indf)
                              : IINP00(indf, static_cast<int>(left), buf, static_cast<int>(off), indf);
        if (r <= 0) {
            pending = 0;
            if (r == -7 && c.kind != Kind::Word)
                fail(c, -7, c.write ? "Unable to increase file size. " : "Error status from direct transfer routine." + plat::fio::format("(I8)", r));
            else
                fail(c, -6, "Error status from direct transfer routine." + plat::fio::format("(I8)", r));
            return false;
        }
        const long long moved = r;
        off += moved;
        // Whole sectors may move more words than were asked for; the position in the caller's
        // array advances only by the words requested.
        pos += static_cast<std::size_t>(std::min<long long>(moved, left));
        // The written end only grows: rewriting earlier sectors must not cut off what lies behind
        // them.
        if (c.write && off > pk(j, 19)) pk(j, 19) = static_cast<int>(std::min<long long>(off, 2147483647LL));
        left -= moved;
        pending = 0;
    }
    // The pointer goes to the start of the next sector, so the following direct transfer is
    // aligned again. With sectors of 512, a last word of 600 gives 1025 and a last word of 512
    // gives 513.
    next = s + 1 + ((w.last - 1) / s) * s;
    return true;
}

/// Core-resident: word w of the file is word base + w of the control array.
/// A base that would take the words outside the array is a packet no open
/// makes.
bool core_transfer(const Call& c, const Words& w) {
    const int j = w.j;
    const long long base = pk(j, 17);
    // The highest word touched is base + last, so this one test covers the whole loop below.
    if (base < 1 || base + w.last > PCOM00.LENGT) {
        fail(c, -8, "Error in file control information.");
        return false;
    }
    for (long long k = 0; k < w.nww; ++k) {
        std::int32_t& cw = ctl(static_cast<int>(base + w.isw + k));
        if (c.write) cw = w.arr[k];
        else w.arr[k] = cw;
    }
    if (c.write && w.last > pk(j, 19)) pk(j, 19) = static_cast<int>(w.last);
    // Keeps the index behind the last word for the leaving trace: base 40 with file words 1 to 5
    // uses 41 to 45 and leaves 46.
    DASTATE.last_core_word = static_cast<int>(base + w.last + 1);
    return true;
}

/// The transfer of NW elements (words) at IPT of the caller's ARR.
void transfer(Call c, int& ipt, std::int32_t* arr, std::size_t arrwords) {
    if (PCOM00.IERR < 0) return;
    const int j = detail::node(c.ifile);
    // A length of zero is allowed with any pointer, but the file must exist even then.
    if (j == 0 || c.nw < 0 || (c.nw > 0 && ipt < 1)) {
        fail(c, -2, "Error in input argument.");
        return;
    }
    if (c.nw == 0) return;
    const bool trace = c.kind != Kind::Word && c.write ? PCOM00.IPSWMD >= 2 : PCOM00.IPSWMD > 0;
    if (trace) trace_entry(c, ipt);
    const int fw = pk(j, 13);
    const int e = c.kind == Kind::Word ? 1 : fw % 1000;
    if (e < 1) {
        fail(c, -8, "Error in file control information.");
        return;
    }
    // With two words per element, pointer 11 and length 5 give first word 21, ten words and last
    // word 30. The next word, 31, turns back into pointer 16 at the end.
    const long long isw = (static_cast<long long>(ipt) - 1) * e + 1;
    const long long nww = static_cast<long long>(c.nw) * e;
    const Words w{j, isw, nww, isw + nww - 1, pk(j, 15), arr, arrwords};
    if (static_cast<long long>(arrwords) < nww) {
        fail(c, -2, "Error in input argument.");
        return;
    }
    // Integer writes are left out here and meet the limit check below, where a negative limit
    // fails any last word with -4.
    if (c.write && c.kind != Kind::Int && w.kmax < 0) {
        fail(c, -219, "File is protected against writing. IFILE=" + i4(c.ifile));
        return;
    }
    const int secw = pk(j, 14);
    // Integer and real writes do not continue into an extension file; word transfers and all reads
    // do.
    const bool chained = secw > 0 && pk(j, 9) > 0 && (c.kind == Kind::Word || !c.write);
    // A chained transfer may pass the end of its first file, so its limits are checked file by
    // file on the way.
    if (!chained && ((c.write && w.last > w.kmax) || (!c.write && w.last > pk(j, 19)))) {
        limit_error(c, j);
        return;
    }
    long long next = w.last + 1;
    bool done = false;
    if (chained) done = chained_transfer(c, w);
    else if (secw > 0) done = buffered_transfer(c, w);
    else if (secw < 0) done = direct_transfer(c, w, secw, next);
    else done = core_transfer(c, w);
    // After a failure the caller's pointer keeps its old value, although part of the words may
    // have been moved.
    if (!done) return;
    ipt = c.kind == Kind::Word ? static_cast<int>(next) : static_cast<int>((next - 1) / e + 1);
    if (trace) trace_leave(c, ipt, secw == 0);
    PCOM02.w[1] = 2;
}

// Drops the const so that both directions share one pointer type; the writing paths must only read
// through it.
std::int32_t* words(std::span<const std::int32_t> a) { return const_cast<std::int32_t*>(a.data()); }
std::int32_t* words(std::span<const float> a) {
    return reinterpret_cast<std::int32_t*>(const_cast<float*>(a.data()));
}
std::int32_t* words(std::span<float> a) { return reinterpret_cast<std::int32_t*>(a.data()); }

// Notes a write of more than 9999 elements when the trace switch is on. It runs before the
// arguments are checked, so a rejected transfer may be noted too.
void large_note(const char* name, int ifile, int ipt, int nw) {
    if (PCOM00.IPSWMD >= 1 && nw > 9999) {
        pr("(A,A,I4,A,I12,A,I10)", "Large MD transfer:", "  IFILE=", ifile, "  IPT=", ipt, "  NW=", nw);
        (void)name;
        WALK00();
    }
}

}  // namespace

// The caller's words are only ever moved with memcpy or read()/write(), so a
// real array may be handed on as words.
void MAWI02(int ifile, int& ipt, int nw, std::span<const std::int32_t> ia) {
    if (PCOM00.IERR < 0) return;
    large_note("MAWI02", ifile, ipt, nw);
    transfer({"MAWI02", true, Kind::Int, ifile, ipt, nw}, ipt, words(ia), ia.size());
}
void MAWT02(int ifile, int& ipt, int nw, std::span<const float> ra) {
    if (PCOM00.IERR < 0) return;
    large_note("MAWT02", ifile, ipt, nw);
    transfer({"MAWT02", true, Kind::Real, ifile, ipt, nw}, ipt, words(ra), ra.size());
}
// No test of IERR is needed here or in the readers, since transfer makes it first and they print
// no note before it.
void MAWS02(int ifile, int& ipt, int nw, std::span<const std::int32_t> ia) {
    transfer({"MAWS02", true, Kind::Word, ifile, ipt, nw}, ipt, words(ia), ia.size());
}
void MARI02(int ifile, int& ipt, int nw, std::span<std::int32_t> ia) {
    transfer({"MARI02", false, Kind::Int, ifile, ipt, nw}, ipt, ia.data(), ia.size());
}
void MARD02(int ifile, int& ipt, int nw, std::span<float> ra) {
    transfer({"MARD02", false, Kind::Real, ifile, ipt, nw}, ipt, words(ra), ra.size());
}
void MARS02(int ifile, int& ipt, int nw, std::span<std::int32_t> ia) {
    transfer({"MARS02", false, Kind::Word, ifile, ipt, nw}, ipt, ia.data(), ia.size());
}

namespace {
// Gives 0 both when an error already stands, then silently, and when the file number has no
// packet, which sets IERR to -1. The inquiries pass that 0 on as their result.
int inquiry_file(const char* name, int ifile) {
    if (PCOM00.IERR < 0) return 0;
    const int j = detail::node(ifile);
    if (j == 0) {
        PCOM00.IERR = -1;
        detail::heading(frame::Banner::return_from, name, {});
        if (std::string_view(name) == "NWSI02") err("(A,I5,A,I5)", "ERROR FLAG =", -1, " IFILE=", ifile);
        else err("(A,I5)", "ERROR FLAG =", -1);
    }
    return j;
}
}  // namespace

int MDIP02(int ifile) {
    const int j = inquiry_file("MDIP02", ifile);
    return j == 0 ? 0 : pk(j, 13) / 1000;
}

int MDPR02(int ifile) {
    const int j = inquiry_file("MDPR02", ifile);
    return j == 0 ? 0 : pk(j, 13) % 1000;
}

int NWSI02(int ifile) {
    const int j = inquiry_file("NWSI02", ifile);
    // A packet without an open file has no length in word 15 and so gives 0.
    if (j == 0 || pk(j, 15) == 0) return 0;
    const int e = std::max(1, pk(j, 13) % 1000);
    // The stored block size in elements: 512 words at two per element give 256, and -512 gives
    // -256 for a direct file. The stored 1 of a standard file would divide to 0 and is returned as
    // 1.
    const int q = pk(j, 14) / e;
    return q == 0 ? 1 : q;
}

}  // namespace dafiles
