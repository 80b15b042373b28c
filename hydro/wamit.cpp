// WAMIT output readers: the run-log parameters (WAMPAR), the motion
// transfer-function table (RWFMWAM), the mean-drift table (RWDCWAM) and the
// index sort used to order their lists (SORTIX).
#include "hydro/wamit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "frame/dvkerr.hpp"
#include "hydro/cutline.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace hydro {
namespace fio = plat::fio;

namespace {

constexpr float TWOPI = plat::fm::two_pi_f;
constexpr float DEGRAD = plat::fm::deg_to_rad_f;

/// Reads one record of at most 132 characters.  Counts the lines read.
int read_line(int unit, std::string& line, int& nline) {
    const int ios = read_cut_line(unit, 132, line);
    if (ios == 0) ++nline;
    return ios;
}

/// First free-format value of TEXT; false when there is none readable.
bool first_value(std::string_view text, float& v) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return false;
    float x = 0.0f;
    if (fio::read_str(text, "*", x) != 0) return false;
    v = x;
    return true;
}

/// True when TEXT is a title line: its first or second blank- or
/// comma-separated item (of the first 120 characters) is no number.
bool is_title(std::string_view text) {
    text = text.substr(0, std::min<std::size_t>(text.size(), 120));
    std::array<std::string, 2> item;
    int n = 0;
    std::size_t i = 0;
    while (n < 2 && i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
        const std::size_t b = i;
        while (i < text.size() && text[i] != ' ' && text[i] != ',') ++i;
        if (i > b) item[n++] = std::string(text.substr(b, std::min<std::size_t>(i - b, 16)));
    }
    for (int k = 0; k < n; ++k) {
        float x = 0.0f;
        if (fio::read_str(item[k], "*", x) != 0) return true;
    }
    return false;
}

void not_read(int msgunit, int nline) {
    fio::write(msgunit, "(5X,A)", "WAMIT file NOT read sucsessfully");
    fio::write(msgunit, "(5X,I5,A)", nline, " lines found in file");
}

void bad_line(int msgunit, int nline) {
    fio::write(msgunit, "(5X,A,I5,A)", "Error reading line", nline, " from file");
}

void bad_mode(int msgunit, int nline, int m) {
    fio::write(msgunit, "(5X,A,I5,A,I6,A)", "Error reading line", nline, " from file: mode number", m,
               " is not 1 to 6");
}

struct DataLine {
    float period = 0.0f, dir = 0.0f;
    int mode = 0;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};

/// Motion line: period, heading, mode, modulus, phase, Re, Im.
int parse_motion(const std::string& s, DataLine& l) {
    return fio::read_str(s, "*", l.period, l.dir, l.mode, l.a, l.b, l.c, l.d);
}
/// Drift line: period, heading, heading, mode, modulus, phase.
int parse_drift(const std::string& s, DataLine& l) {
    float third = 0.0f;
    return fio::read_str(s, "*", l.period, l.dir, third, l.mode, l.a, l.b);
}

/// Reference period and heading from the first data line (after the title
/// test); shared by both scans.
int scan_start(int unit, int msgunit, int& ititle, std::string& idtext, std::string_view notitle, int& nline,
               std::string& first, bool motion, DataLine& ref, int& ierr) {
    ititle = 1;
    std::string line;
    if (read_line(unit, line, nline) != 0) {
        not_read(msgunit, nline);
        ierr = -1;
        return -1;
    }
    plat::assign(idtext, line);
    if (is_title(line)) {
        if (read_line(unit, line, nline) != 0) {
            not_read(msgunit, nline);
            ierr = -1;
            return -1;
        }
    } else {
        ititle = 0;
        plat::assign(idtext, notitle);
    }
    first = line;
    const int ios = motion ? parse_motion(line, ref) : parse_drift(line, ref);
    if (ios != 0) {
        bad_line(msgunit, nline);
        ierr = -1;
        return -1;
    }
    return 0;
}

/// The counters of a scan.
struct Counts {
    int nper = 1, ndirc = 1;  // periods and directions, counted at their changes
    int nblk = 1;             // blocks
    int nfirst = 0;           // blocks of the first period, once it has ended
    bool pfirst = true, dfirst = true;
};

/// Counting step of both scans: compares a block's line with the reference.
void count_change(const DataLine& l, DataLine& ref, Counts& c, int& iordf, int& iordd) {
    ++c.nblk;
    if (l.dir != ref.dir) {
        ++c.ndirc;
        if (c.dfirst && l.dir < ref.dir) iordd = 0;
        c.dfirst = false;
        ref.dir = l.dir;
    }
    if (l.period != ref.period) {
        ++c.nper;
        if (c.pfirst) {
            if (l.period > ref.period) iordf = 0;
            c.nfirst = c.nblk - 1;
        }
        c.pfirst = false;
        ref.period = l.period;
    }
}

/// The counts of a scan: nfre periods and ndir directions per period; no
/// direction (one heading over several periods) is refused.  When the blocks
/// do not make up nfre periods of ndir headings (a block missing, doubled or
/// out of its place), ndir becomes the number of headings of the first
/// period: the read call then stops at the first line out of its place and
/// names it.
int finish_scan(int unit, int msgunit, const Counts& c, int nline, int& nfre, int& ndir, int& ierr) {
    nfre = c.nper;
    ndir = c.nper > 0 ? c.ndirc / c.nper : 0;
    if (fio::rewind(unit) != 0) {
        fio::write(msgunit, "(5X,A)", "WAMIT file NOT read sucsessfully: the file could not be rewound");
        ierr = -1;
        return -1;
    }
    if (ndir < 1) {
        fio::write(msgunit, "(5X,A)", "WAMIT file NOT read sucsessfully: no complete set of wave directions");
        fio::write(msgunit, "(5X,I5,A)", nline, " lines found in file");
        ierr = -1;
        return -1;
    }
    if (c.nblk != nfre * ndir) ndir = c.nfirst > 0 ? c.nfirst : c.nblk;
    return 0;
}

/// The name of the file connected to UNIT, for the messages.
std::string file_of(int unit) {
    fio::Inquiry q;
    if (fio::inquire(unit, q) == 0 && q.opened && !q.name.empty()) return q.name;
    return fio::format("(A,I4)", "on unit", unit);
}

/// The read pass's check that the table is laid out as the scan found it:
/// every line of a block holds the period of its frequency position and the
/// heading of its direction position.  The blocks of the file's first period
/// give the headings and the first block of each period gives its period,
/// each continuing the order of the scan (iordf, iordd); so a block that is
/// missing, doubled or out of its place is refused at its first line, and so
/// is a file that ends early or goes on after the last block.  A mode stands
/// at most once in a block, and in a drift table only a mode of the first
/// block.
class Layout {
public:
    Layout(int unit, int msgunit, int iordf, int iordd, bool motion)
        : unit_(unit), msgunit_(msgunit), iordf_(iordf), iordd_(iordd), motion_(motion) {}

    /// Line L, read as line NLINE of the file, is line K (from 0) of the
    /// DI-th block of the FI-th period in the file's order.  False after the
    /// message.
    bool fits(const DataLine& l, int fi, int di, int k, int nline) {
        const bool new_period = k == 0 && di == 1;
        const bool new_heading = k == 0 && fi == 1;
        bool ok = true;
        if (new_period && fi > 1) ok = iordf_ == 1 ? l.period < period_ : l.period > period_;
        if (!new_period) ok = l.period == period_;
        if (new_heading && di > 1) ok = ok && (iordd_ == 1 ? l.dir > heads_.back() : l.dir < heads_.back());
        if (!new_heading) ok = ok && l.dir == heads_[static_cast<std::size_t>(di - 1)];
        if (!ok) return refuse(nline, l, expectation(fi, di, k));
        if (new_period) period_ = l.period;
        if (new_heading) heads_.push_back(l.dir);
        if (k == 0) modes_.clear();
        if (std::find(modes_.begin(), modes_.end(), l.mode) != modes_.end())
            return refuse(nline, l, "each mode once in a block (this block has the mode already)");
        modes_.push_back(l.mode);
        if (!motion_) {
            if (fi == 1 && di == 1) {
                first_.push_back(l.mode);
            } else if (std::find(first_.begin(), first_.end(), l.mode) == first_.end()) {
                return refuse(nline, l, "a mode of the first block of the table");
            }
        }
        return true;
    }

    /// Reads line K of block DI of period FI into L (LINE and NLINE follow the
    /// file).  An end of file or a line that does not read as a table line
    /// is said on the message unit; false then.
    bool next(std::string& line, int& nline, int fi, int di, int k, DataLine& l) {
        const int ios = read_line(unit_, line, nline);
        if (ios == fio::IOS_END) {
            bad_line(msgunit_, nline + 1);
            return ended(nline, fi, di, k);
        }
        if (ios != 0 || (motion_ ? parse_motion(line, l) : parse_drift(line, l)) != 0) {
            bad_line(msgunit_, nline + (ios != 0 ? 1 : 0));
            return false;
        }
        return true;
    }

    /// The file ended after line NLINE where line K of block DI of period
    /// FI was due.  False after the message.
    bool ended(int nline, int fi, int di, int k) {
        fio::write(msgunit_, "(5X,3A,I6)", "WAMIT table NOT read: file ", file_of(unit_), " ends after line", nline);
        fio::write(msgunit_, "(5X,2A)", "expected: ", expectation(fi, di, k));
        return false;
    }

    /// After the last block: the end of the file.  False after the message.
    bool ends(int nline, int nfre, int nd) {
        std::string line;
        const int ios = read_cut_line(unit_, 132, line);
        if (ios == fio::IOS_END) return true;
        const std::string expected =
            fio::format("(A,I4,A,I4,A)", "the end of the table after", nfre, " periods of", nd, " headings");
        DataLine l;
        if (ios == 0 && (motion_ ? parse_motion(line, l) : parse_drift(line, l)) == 0)
            return refuse(nline + 1, l, expected);
        header(nline + 1);
        fio::write(msgunit_, "(5X,2A)", "expected: ", expected);
        return false;
    }

private:
    /// What line K of block DI of period FI must hold, in words.
    std::string expectation(int fi, int di, int k) const {
        std::string per, head;
        if (k > 0 || di > 1) {
            per = "period " + num(period_) + " s";
        } else if (fi > 1) {
            per = (iordf_ == 1 ? "a period below " : "a period above ") + num(period_) + " s";
        }
        if (k > 0 || fi > 1) {
            head = "heading " + num(heads_[static_cast<std::size_t>(di - 1)]) + " deg";
        } else if (di > 1) {
            head = (iordd_ == 1 ? "a heading above " : "a heading below ") + num(heads_.back()) + " deg";
        }
        const std::string what = per.empty() ? head : head.empty() ? per : per + " and " + head;
        return what + fio::format("(A,I4,A,I4,A)", " (block", di, " of period", fi, " of the table)");
    }
    void header(int nline) {
        fio::write(msgunit_, "(5X,A,I6,3A)", "WAMIT table NOT read: line", nline, " of file ", file_of(unit_),
                   " does not fit the table");
    }
    bool refuse(int nline, const DataLine& l, const std::string& expected) {
        header(nline);
        fio::write(msgunit_, "(5X,A,I3)", "found: period " + num(l.period) + " s, heading " + num(l.dir) + " deg, mode",
                   l.mode);
        fio::write(msgunit_, "(5X,2A)", "expected: ", expected);
        return false;
    }

    int unit_, msgunit_, iordf_, iordd_;
    bool motion_;
    float period_ = 0.0f;
    std::vector<float> heads_;  // the headings of the first period, in the file's order
    std::vector<int> modes_;    // the modes of the present block
    std::vector<int> first_;    // the modes of the first block (drift tables)
};

}  // namespace

void WAMPAR(int unit, float& gravity, float& lscale, float& depth, float& density, int msgunit, int& ierr) {
    auto error_return = [&] {
        frame::error_banner(msgunit, frame::Banner::return_mixed_routine, "WAMPAR", {.before = 2, .indent = 3});
        ierr = -1;
    };
    auto bad_value = [&](std::string_view name) {
        plat::Text<8> n8(name);
        frame::error_banner(msgunit, frame::Banner::plain_mixed_wide, "", {.indent = 3},
                            fio::format("(2A)", " in reading parameter ", n8));
        error_return();
    };
    std::string line;
    int nline = 0;
    for (;;) {
        const int ios = read_line(unit, line, nline);
        if (ios == fio::IOS_END) {
            fio::write(msgunit, "(/)");
            fio::write(msgunit, "(3X,A)", "End of file reached");
            fio::write(msgunit, "(3X,I6,A)", nline, " lines read");
            error_return();
            return;
        }
        if (ios != 0 || (nline >= 10000 && line.find("Gravity:") == std::string::npos)) {
            fio::write(msgunit, "(/)");
            fio::write(msgunit, "(3X,A)", "ERROR READING WAMIT INPUT FILE");
            fio::write(msgunit, "(3X,A,I4,A,I5)", "UNIT=", unit, "      IOSTAT=", ios);
            error_return();
            return;
        }
        if (line.find("Gravity:") != std::string::npos) break;
    }
    const std::size_t pg = line.find("Gravity:") + 8;
    const std::size_t pl = line.find("Length scale");
    {
        const std::string_view rest = std::string_view(line).substr(pg, pl == std::string::npos ? std::string::npos : pl - pg);
        if (rest.find_first_not_of(' ') != std::string_view::npos && !first_value(rest, gravity)) return bad_value("GRAV");
    }
    if (pl == std::string::npos) return error_return();
    {
        const std::size_t p = std::min(line.size(), pl + 12 + 1);
        const std::string_view rest = std::string_view(line).substr(p);
        if (rest.find_first_not_of(' ') != std::string_view::npos && !first_value(rest, lscale)) return bad_value("RLPP");
    }
    if (read_line(unit, line, nline) != 0) {
        fio::write(msgunit, "(/)");
        fio::write(msgunit, "(3X,A)", "End of file reached");
        fio::write(msgunit, "(3X,I6,A)", nline, " lines read");
        return error_return();
    }
    const std::size_t pr = line.find("Water density");
    const std::size_t pd = line.find("Water depth");
    if (pd != std::string::npos) {
        const std::size_t p = std::min(line.size(), pd + 11 + 1);
        const std::string_view rest =
            std::string_view(line).substr(p, pr == std::string::npos || pr < p ? std::string::npos : pr - p);
        float d = 0.0f;
        if (first_value(rest, d)) {
            depth = d;
        } else {
            // WAMIT writes the word "infinite" for infinite depth: the
            // store's one value for it.
            const auto b = rest.find_first_not_of(' ');
            if (b != std::string_view::npos && rest.substr(b, 8) == "infinite") depth = INFINITE_DEPTH;
        }
    }
    if (pr == std::string::npos) {
        error_return();
        fio::write(msgunit, "(3X,A)", "***  Text: <Water density> not found");
        return;
    }
    const std::string_view rest = std::string_view(line).substr(std::min(line.size(), pr + 13 + 1));
    if (rest.find_first_not_of(' ') != std::string_view::npos && !first_value(rest, density)) return bad_value("RHOW");
    if (density < 100.0f) density *= 1000.0f;
}

void RWFMWAM(int unit, int msgunit, int mode, float lscale, int& ititle, int& nfre, int& ndir, int& iordf, int& iordd,
             plat::Array1<float>& fre, plat::Array1<float>& dir, plat::Array3<std::complex<float>>& tf,
             std::string& idtext, int& ierr) {
    const std::string_view notitle = " Identifier : Motion transfer functions";
    int nline = 0;
    std::string line;
    if (mode < 2) {
        iordf = 1;
        iordd = 1;
        DataLine ref;
        std::string first;
        if (scan_start(unit, msgunit, ititle, idtext, notitle, nline, first, true, ref, ierr) != 0) return;
        Counts counts;
        for (;;) {
            for (int k = 0; k < 5; ++k) {
                const int ios = read_line(unit, line, nline);
                if (ios == fio::IOS_END) {
                    not_read(msgunit, nline);
                    ierr = -1;
                    return;
                }
                DataLine l;
                if (ios != 0 || parse_motion(line, l) != 0) {
                    bad_line(msgunit, nline);
                    ierr = -1;
                    return;
                }
            }
            const int ios = read_line(unit, line, nline);
            if (ios == fio::IOS_END) break;
            DataLine l;
            if (ios != 0 || parse_motion(line, l) != 0) {
                bad_line(msgunit, nline);
                ierr = -1;
                return;
            }
            count_change(l, ref, counts, iordf, iordd);
        }
        finish_scan(unit, msgunit, counts, nline, nfre, ndir, ierr);
        return;
    }
    if (ititle == 1) {
        if (read_line(unit, line, nline) != 0) {
            not_read(msgunit, nline);
            ierr = -1;
            return;
        }
        plat::assign(idtext, line);
    }
    const int nd = ndir - 1;
    if (nfre < 1 || nd < 1 || fre.extent(1) < nfre || dir.extent(1) < nd || tf.extent(1) < 6 || tf.extent(2) < nfre ||
        tf.extent(3) < nd) {
        fio::write(msgunit, "(5X,A)", "WAMIT file NOT read: arrays do not match the counts of the scan");
        ierr = -1;
        return;
    }
    Layout layout(unit, msgunit, iordf, iordd, true);
    float w = 0.0f;
    for (int fi = 1; fi <= nfre; ++fi) {
        const int ifre = iordf == 1 ? fi : nfre - fi + 1;
        for (int di = 1; di <= nd; ++di) {
            const int idir = iordd == 1 ? di : nd - di + 1;
            DataLine l;
            for (int k = 0; k < 6; ++k) {
                if (!layout.next(line, nline, fi, di, k, l)) {
                    ierr = -1;
                    return;
                }
                if (l.mode < 1 || l.mode > 6) {
                    bad_mode(msgunit, nline, l.mode);
                    ierr = -1;
                    return;
                }
                if (!layout.fits(l, fi, di, k, nline)) {
                    ierr = -1;
                    return;
                }
                std::complex<float> v(l.c, l.d);
                if (l.mode >= 4) v /= lscale;
                tf(l.mode, ifre, idir) = v;
                w = TWOPI / l.period;
            }
            if (ifre == 1) dir(idir) = l.dir * DEGRAD;
        }
        fre(ifre) = w;
    }
    if (!layout.ends(nline, nfre, nd)) ierr = -1;
}

void RWDCWAM(int unit, int msgunit, int mode, float lscale, float gravity, float density, int& ititle, int& nfre,
             int& ndir, int& nlblk, int& iordf, int& iordd, int ndof, plat::Array1<float>& fre,
             plat::Array1<float>& dir, plat::Array3<float>& coef, std::string& idtext, int& ierr) {
    const std::string_view notitle = " Identifier : Drift force coeff. from WAMIT file";
    constexpr int MAXBLK = 12;
    int nline = 0;
    std::string line;
    if (mode < 2) {
        iordf = 1;
        iordd = 1;
        DataLine ref;
        std::string first;
        if (scan_start(unit, msgunit, ititle, idtext, notitle, nline, first, false, ref, ierr) != 0) return;
        // Block size: lines sharing the first period and heading.
        int nb = 1;
        for (;;) {
            const int ios = read_line(unit, line, nline);
            if (ios == fio::IOS_END) {
                not_read(msgunit, nline);
                ierr = -1;
                return;
            }
            DataLine l;
            if (ios != 0 || parse_drift(line, l) != 0) {
                bad_line(msgunit, nline);
                ierr = -1;
                return;
            }
            if (l.period != ref.period || l.dir != ref.dir) {
                // The line starts the next block: step back so that block
                // reads it again; a file that cannot step back is unread.
                if (fio::backspace(unit) != 0) {
                    bad_line(msgunit, nline);
                    ierr = -1;
                    return;
                }
                --nline;
                break;
            }
            if (++nb > MAXBLK) {
                fio::write(msgunit, "(5X,A,I3,A)", "WAMIT file NOT read: more than", MAXBLK,
                           " lines for one period and direction");
                ierr = -1;
                return;
            }
        }
        nlblk = nb;
        Counts counts;
        for (;;) {
            DataLine l;
            bool end = false;
            for (int k = 0; k < nlblk; ++k) {
                const int ios = read_line(unit, line, nline);
                if (ios == fio::IOS_END) {
                    end = true;
                    break;
                }
                if (ios != 0 || parse_drift(line, l) != 0) {
                    bad_line(msgunit, nline);
                    ierr = -1;
                    return;
                }
            }
            if (end) break;
            count_change(l, ref, counts, iordf, iordd);
        }
        finish_scan(unit, msgunit, counts, nline, nfre, ndir, ierr);
        return;
    }
    if (ititle == 1) {
        if (read_line(unit, line, nline) != 0) {
            not_read(msgunit, nline);
            ierr = -1;
            return;
        }
        plat::assign(idtext, line);
    }
    const int nd = ndir - 1;
    if (nfre < 1 || nd < 1 || nlblk < 1 || nlblk > MAXBLK || (ndof != 3 && ndof != 6) || fre.extent(1) < nfre ||
        dir.extent(1) < nd || coef.extent(1) < nd || coef.extent(2) < nfre || coef.extent(3) < ndof) {
        fio::write(msgunit, "(5X,A)", "WAMIT file NOT read: arrays do not match the counts of the scan");
        ierr = -1;
        return;
    }
    const float ff = gravity * density * lscale;
    const float fm = lscale * ff;
    Layout layout(unit, msgunit, iordf, iordd, false);
    float w = 0.0f;
    for (int fi = 1; fi <= nfre; ++fi) {
        const int ifre = iordf == 1 ? fi : nfre - fi + 1;
        for (int di = 1; di <= nd; ++di) {
            const int idir = iordd == 1 ? di : nd - di + 1;
            DataLine l;
            for (int k = 0; k < nlblk; ++k) {
                if (!layout.next(line, nline, fi, di, k, l)) {
                    ierr = -1;
                    return;
                }
                if (!layout.fits(l, fi, di, k, nline)) {
                    ierr = -1;
                    return;
                }
                const int m = l.mode;
                if (m < 0) continue;
                if (m == 0 || m > 6) {
                    bad_mode(msgunit, nline, m);
                    ierr = -1;
                    return;
                }
                int slot = m;
                if (ndof == 3) {
                    if (m >= 3 && m <= 5) continue;
                    if (m == 6) slot = 3;
                }
                const float sign = (l.b >= -90.0f && l.b <= 90.0f) ? 1.0f : -1.0f;
                coef(idir, ifre, slot) = l.a * (m < 4 ? ff : fm) * sign;
                w = TWOPI / l.period;
            }
            if (ifre == 1) dir(idir) = l.dir * DEGRAD;
        }
        fre(ifre) = w;
    }
    if (!layout.ends(nline, nfre, nd)) ierr = -1;
}

void SORTIX(const plat::Array1<float>& values, plat::Array1<int>& index, int order) {
    const int n = static_cast<int>(values.extent(1));
    for (int i = 1; i <= n; ++i) index(i) = i;
    const bool desc = order < 1;
    for (int i = 1; i <= n; ++i) {
        float best = desc ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        for (int j = i; j <= n; ++j) {
            const float v = values(index(j));
            if (desc ? v > best : v < best) {
                best = v;
                std::swap(index(i), index(j));
            }
        }
    }
}

}  // namespace hydro
