// The physical level: opening units for packets (default names, backups,
// exclusive scratch files, byte order told from the content), the swap flags,
// the transfer-status word, whole-sector transfers and the message channel.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "frame/dafile.hpp"
#include "frame/files.hpp"
#include "platform/fio.hpp"
#include "platform/fio_lock.hpp"
#include "platform/ftext.hpp"

namespace dafiles {

using detail::pr;
using detail::DASTATE;
namespace fio = plat::fio;

namespace {


constexpr int kSeqMax = 1000000000;
constexpr int kDirMax = 2147483640;

/// A message line of the physical level: through CMSG00 and PRLN00.
void msg_line(const std::string& line) {
    CMSG00(line, static_cast<int>(line.size()));
    std::string l = line;
    if (l.size() >= 5) l.replace(0, 5, " *** ");
    PRLN00(l);
}

/// The system's text for ERRNO, from column 6 of a blank line.
std::string errno_line(int err) {
    std::string t(120, ' ');
    frame::errno_text(err, t, 120);
    const auto z = t.find('\0');
    if (z != std::string::npos) t.resize(z);
    return "     " + std::string(plat::trim(t));
}

/// The name with "\" taken as "/".
std::string path_of(std::string_view name) {
    std::string s(plat::trim(name));
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

/// The four characters "PERK" as one word of this machine.
std::int32_t magic() {
    std::int32_t w;
    std::memcpy(&w, "PERK", 4);
    return w;
}

/// The direct-access open's mode of a new file in place of an older one
/// (frame::dafile_open).
constexpr int kReplacingMode = 7;

/// Opens a direct-access file; for a scratch file whose name is taken a
/// further name is tried, so that no existing file is ever used for it.
void open_direct(int mode, std::string& path, int& err, int& handle, std::int64_t& size) {
    const std::string base = path;
    for (int k = 0; k < 1000; ++k) {
        frame::dafile_open(mode, err, handle, size, path);
        if (handle > 0 || mode != 5 || err != EEXIST) return;
        path = base + "_" + std::to_string(k + 1);
    }
}

}  // namespace

int SWFL00(int ival, int ifn) {
    if (ifn < 1 || ifn > 100) return ival == 0 ? -2 : ival;
    if (ival == 0) return DASTATE.swap[static_cast<std::size_t>(ifn)];
    DASTATE.swap[static_cast<std::size_t>(ifn)] = ival;
    return ival;
}

int ICAT00(int indu, int nws, int& mxphys, int iu, std::string_view cname, int& istat, int iorg) {
    int bad = 0;
    std::string text;
    int val = 0;
    if (indu < 1) bad = -1, text = "     INDU less equal 0 ", val = indu;
    else if (nws < 1) bad = -2, text = "     NWS less equal 0 ", val = nws;
    else if (istat != 1 && istat != 2 && istat != 3 && istat != 5 && istat != 6)
        bad = -3, text = "     Illegal ISTAT :", val = istat;
    else if (iorg != 1 && iorg != 2) bad = -4, text = "     Illegal IORG : ", val = iorg;
    else if (iu < 0) bad = -5, text = "     Negative unit number :", val = iu;
    if (bad != 0) {
        detail::heading(frame::Banner::plain_double, "", {.indent = 2}, ", ICAT00 has detected an error ");
        msg_line(text + fio::format("(I10)", val));
        return bad;
    }
    if (indu + kPack - 1 > PCOM00.LENGT) return -1;
    static const char* const stext[] = {"", "NEW", "OLD", "UNKNOWN", "", "SCRATCH", "READ"};
    const int status_in = istat;
    std::string sttext = stext[istat];
    std::string name = path_of(cname);
    if (name.empty()) name = (istat == 5 ? "SCR" : "ZEZ") + fio::format("(I4.4)", iu % 10000);
    if (istat == 5 && name.find('/') == std::string::npos) {
        std::string tmp(80, ' ');
        frame::TMPNAM(tmp);
        std::string prefix = path_of(tmp);
        if ((DASTATE.flagword & 1u) != 0) name += std::to_string(DASTATE.starts);
        name = prefix + name;
    }
    auto word = [&](int k) -> std::int32_t& { return ctl(indu + k - 1); };
    int lenword = 0, handle = 0;
    if (iorg == 1) {
        fio::OpenSpec req{.unit = iu, .file = name, .status = "OLD", .form = "UNFORMATTED"};
        int refused = 0;
        if (istat == 1) {
            // A name open in this run or not an ordinary file is refused
            // before anything is renamed; an older file is kept as ".bak" as
            // the new one takes its name.
            refused = frame::prepare_new_file(name);
            req.status = "NEW";
            // A new file holds its write lock while it is written, as every
            // file the frame makes, from the moment it has its name.
            req.lock = true;
            req.keep_as = name + ".bak";
        } else if (istat == 3) {
            // Created when missing: never behind a name that is no ordinary file.
            if (frame::check_output_file(name) == frame::IOS_NOT_A_FILE) refused = frame::IOS_NOT_A_FILE;
            req.status = "UNKNOWN";
        } else if (istat == 6) {
            req.action = "READ";
        } else if (istat == 5) {
            req.status = "SCRATCH";
            req.file = "";
        }
        int ios = refused != 0 ? refused : fio::open(req);
        // A new file of the name that another run made in between is its.
        if (istat == 1 && ios == fio::err::FILE_EXISTS) ios = frame::IOS_BEING_WRITTEN;
        // An older file that could not be kept is said with the system's reason.
        const int oserr = refused == 0 && ios == frame::IOS_NOT_KEPT ? fio::open_errno() : 0;
        if (ios != 0) {
            detail::heading(frame::Banner::plain, "", {.indent = 1}, ", ICAT00 has detected a record I/O error:");
            msg_line("     Sequential open failed, IOSTAT = " + fio::format("(I6)", ios));
            for (const std::string& l : frame::broken_lines(frame::open_failure_lines(ios, name, oserr), 74))
                msg_line("     " + l);
            return -ios;
        }
        istat = istat == 5 ? 5 : 0;
        lenword = status_in == 2 || status_in == 6 ? -1 : 0;
        mxphys = kSeqMax;
        handle = iu;
        if (PCOM00.IPSWSA >= 0)
            pr("(3A,I6,I10,3X,A)", " Sequential file opened (CNAME,IU,NWS,STATUS) : ", name, " ", iu, nws, sttext);
    } else {
        int err = 0;
        std::int64_t size = 0;
        // A new file takes the place of an older one of the name, kept as
        // ".bak", in one step.
        open_direct(istat == 1 ? kReplacingMode : istat, name, err, handle, size);
        if (handle <= 0) {
            const int st = handle < 0 ? handle : -1;
            const std::string line = "     Direct access CIO OPEN failed, IOSTAT = " + fio::format("(I6)", st);
            detail::heading(frame::Banner::plain, "", {.indent = 1}, ", ICAT00 has detected CIO I/O  error:");
            msg_line(line);
            msg_line(errno_line(err));
            // Another run made a file of the name while this one replaced
            // it: where the older file is now.
            if (istat == 1 && err == EEXIST && !frame::last_older_kept_as().empty())
                for (const std::string& l :
                     frame::broken_lines(frame::open_failure_lines(frame::IOS_TAKEN, name), 74))
                    msg_line("     " + l);
            return st;
        }
        frame::dafile_setflag(handle, 0);
        lenword = size > kDirMax ? kDirMax : static_cast<int>(size);
        if (istat != 5) istat = size > 0 ? 3 : 4;
        if ((status_in == 2 || status_in == 6) && size == 0) {
            lenword = -1;
            istat = 0;
        }
        mxphys = kDirMax;
        // Byte order.  The first record of an MD-file starts with its packed
        // name, whose length word is 2051 and whose first text word is "PERK"
        // in storage order on every machine: a length word that reads above
        // 65535 beside "PERK" marks a file of the other byte order, whatever
        // the file is called.
        const int ifn = (indu - 1 + kPack) / kPack;
        if (SWFL00(0, ifn) == 2) (void)SWFL00(-2, ifn);
        const int flag = SWFL00(0, ifn);
        if ((status_in == 2 || status_in == 6) && size >= 2 && flag == -2) {
            std::vector<std::int32_t> two(2, 0);
            int e = 0, nd = 0;
            frame::dafile_transfer(handle, 2, 0, 2, two, e, nd);
            if (nd == 2 && two[1] == magic() && two[0] > 65535) (void)SWFL00(2, ifn);
        }
        if (SWFL00(0, ifn) > 0) {
            frame::dafile_setflag(handle, 1);
            // The words are turned on reading only: the file is opened for reading.
            if (status_in == 2) {
                int e = 0, st = 0, h2 = 0;
                std::int64_t s2 = 0;
                frame::dafile_open(6, e, h2, s2, name);
                if (h2 > 0) {
                    frame::dafile_close(handle, e, st);
                    handle = h2;
                    frame::dafile_setflag(handle, 1);
                }
                istat = 6;
                pr("(A)", " File is swapped, only read access is allowed.");
            }
        }
        if (PCOM00.IPSWMD >= 0) {
            pr("(2A)", " Direct file opened: ", name);
            pr("(A,2I10,I6,I20,3X,A)", " (IUINP,NWS,IUIDNT,MXPHYS,STATUS) : ", iu, nws, handle, lenword, sttext);
            const int f = SWFL00(0, ifn);
            if (f == 1) pr("(A)", " File is swapped (forced)");
            else if (f == 2) pr("(A)", " File is swapped (autodetect)");
            else if (f < 0) pr("(A)", " File is native");
        }
    }
    word(1) = lenword;
    word(2) = 1;
    word(3) = iu;
    word(4) = nws;
    word(5) = iorg;
    word(6) = -1;
    word(7) = handle;
    return 0;
}

int ICSC00(int& iu, int nws, int& mxphys) {
    const int iorg = iu < 0 ? 1 : 2;
    int istat = 5;
    const int unit = iu < 0 ? -iu : iu;
    const int st = ICAT00(PCOM00.IPFREE, nws, mxphys, unit, "", istat, iorg);
    iu = PCOM00.IPFREE;
    return st;
}

int DAOP00(std::string_view cname, int istat) {
    if (istat != 1 || plat::is_blank(cname)) return 0;
    const std::string name = path_of(cname);
    // A name open in this run or not an ordinary file is refused before
    // anything is renamed (frame::prepare_new_file); the file itself is made
    // later, by its open.
    const int r = frame::prepare_new_file(name);
    if (r != 0) {
        msg_line(" " + frame::banner_text(frame::Banner::plain, "", ", DAOP00 refuses the file name:"));
        for (const std::string& l : frame::broken_lines(frame::open_failure_lines(r, name), 74)) msg_line("     " + l);
        return -205;
    }
    return 0;
}

int IWAT00(int indu) {
    if (indu >= 1) ctl(indu + 5) = -1;
    return 0;
}

int ICHK00(int indu, int indv) {
    const int k = indu < 0 ? -indu : indu;
    if (k < 1 || ctl(k + 5) < 0) return 0;
    const int v = indv < 0 ? -indv : indv;
    const int n = ctl(v + 5);
    ctl(v + 5) = 0;
    return n;
}

int IRST00(int indu) {
    if (indu >= 1) ctl(indu + 5) = 0;
    return 0;
}

int ICLO00(int indu) {
    if (indu < 1) return 0;
    const int handle = ctl(indu + 6);
    if (ctl(indu + 4) == 1) {
        (void)fio::close(handle);
    } else if (handle > 0) {
        int e = 0, st = 0;
        frame::dafile_close(handle, e, st);
    }
    ctl(indu + 6) = 0;
    ctl(indu + 1) = 0;
    return 0;
}

void ISTI00() { ++DASTATE.starts; }
std::uint64_t ISTG00() { return DASTATE.starts; }
void IOPS00(std::uint64_t w) { DASTATE.flagword = w; }
std::uint64_t IOPG00() { return DASTATE.flagword; }

namespace {

/// The transfer of IOUT00 and IINP00; WRITE tells the direction.
int transfer(bool write, int k, int nw, std::span<std::int32_t> buf, int iaddr, int inds) {
    // The heading of a refused call ("** ERROR **") or of a failed transfer
    // ("*** ERROR ***"), each naming the routine of the direction.
    const std::string_view what =
        write ? "Error detected in IOUT00 " : "Error detected in IOUT00( module IINP00) ";
    auto report = [&](frame::Banner form, std::string_view sep, const std::string& line) {
        detail::heading(form, "", {.indent = 1}, std::string(sep).append(what));
        msg_line(line);
    };
    auto refused = [&](const std::string& line) { report(frame::Banner::plain_double, " : ", line); };
    if (k == 0 || k + kPack - 1 > PCOM00.LENGT) {
        refused("     INDU equal 0 " + fio::format("(I10)", k));
        return -1;
    }
    const int nws = ctl(k + 3);
    if (nws < 1 || iaddr < 0 || iaddr % nws != 0) {
        refused("     Transfer address not at start of sector : " + fio::format("(I10)", iaddr));
        return -1;
    }
    if (nw == 0) {
        refused("     Warning: Called with zero words");
        return 0;
    }
    if (nw < 0) return -1;
    int& len = ctl(k);
    long long count = nw;
    if (write) {
        count = (static_cast<long long>(nw) + nws - 1) / nws * nws;
    } else if (len >= 0) {
        if (static_cast<long long>(iaddr) + count > len) count = static_cast<long long>(len) - iaddr;
        if (count <= 0) return -3;
    }
    if (count > 536862720) count = 536862720;  // at most 2147450880 bytes in one call
    const int n = static_cast<int>(count);
    // A write takes whole sectors: words beyond the caller's array are
    // written as IZERO rather than read from beyond it.
    std::vector<std::int32_t> padded;
    std::span<std::int32_t> b = buf;
    if (static_cast<std::size_t>(n) > buf.size()) {
        if (!write) return -1;
        padded.assign(static_cast<std::size_t>(n), PCOM01.IZERO);
        std::copy(buf.begin(), buf.end(), padded.begin());
        b = padded;
    }
    int err = 0, done = 0;
    frame::dafile_transfer(ctl(k + 6), write ? 1 : 2, iaddr, n, b, err, done);
    if (!write && done == 0) return -3;
    if (write && done == 0 && err == 0) done = -100, err = 0;
    if (done > 0 && write && done < n) {
        // A short write: the file could not take the rest.
        done = -1;
        if (err == 0) err = ENOSPC;
    }
    if (done < 0) {
        int st = done;
        const std::string line =
            std::string("     Error status from direct access CIO ") + (write ? "write:" : "read:") +
            fio::format("(I5)", st) + " File" + fio::format(write ? "(I10)" : "(I5)", ctl(k + 6)) + " Pointer" +
            fio::format("(I15)", iaddr) + " Length" + fio::format("(I10)", n) + " Errno:" + fio::format("(I10)", err);
        report(frame::Banner::plain, "  ", line);
        std::string t = errno_line(err);
        CMSG00(t, static_cast<int>(t.size()));
        PRLN00(t);
        // No space on the device, or the file may grow no further (a file
        // size limit or a quota): the full-disk status.
        if (err == ENOSPC || err == EFBIG || err == EDQUOT) {
            PCOM00.IERR = -7;
            return -7;
        }
        return st;
    }
    if (inds >= 1 && ctl(inds + 5) >= 0) ctl(inds + 5) += done;
    const long long end = static_cast<long long>(iaddr) + done;
    if (len < 0) {
        if (end > -static_cast<long long>(len)) len = static_cast<int>(-end);
    } else if (write && end > len) {
        len = static_cast<int>(end);
    }
    return done;
}

}  // namespace

int IOUT00(int indu, int nw, std::span<std::int32_t> buf, int iaddr, int inds) {
    return transfer(indu > 0, indu < 0 ? -indu : indu, nw, buf, iaddr, inds);
}

int IINP00(int indu, int nw, std::span<std::int32_t> buf, int iaddr, int inds) {
    return transfer(indu < 0, indu < 0 ? -indu : indu, nw, buf, iaddr, inds);
}

void CMSG00(std::string_view text, int l) {
    if (l < 0) l = 0;
    if (static_cast<std::size_t>(l) > text.size()) l = static_cast<int>(text.size());
    pr("(A)", " ROUTINE CMSG00 CALLED:");
    pr("(2A)", " ", text.substr(0, static_cast<std::size_t>(l)));
}

void PRLN00(std::string& line) {
    const int l = static_cast<int>(line.size());
    if (l > 132) {
        pr("(A,/,A,/,A)", "", "", "");
        pr("(A)", " ** WARNING ** From print routine. ");
        pr("(A,I4,A,I4)", " Next line has ", l, " characters - truncated to", 132);
    }
    const int n = std::max(0, std::min(l, 131));
    pr("(A)", std::string_view(line).substr(0, static_cast<std::size_t>(n)));
    std::fill(line.begin(), line.end(), ' ');
}

}  // namespace dafiles
