// The ASCII time-series reader.
#include "dialogue/rasciin.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/detail.hpp"
#include "platform/fio.hpp"

namespace dialogue {

namespace {

namespace fio = plat::fio;

constexpr int kMaxCols = 100;  // values per row the reader holds
constexpr std::size_t kLine = 400;

// The message units of one call, each with its print level.
struct Report {
    int scrunit, repunit;
    bool to_screen, to_report;
    void put(std::string_view text) const {
        if (to_screen) fio::write(scrunit, "(A)", text);
        if (to_report) fio::write(repunit, "(A)", text);
    }
    void error_header() const {
        put("");
        put(" *** ERROR in routine RASCIIN");
        put("");
    }
    void warning_header() const {
        put("");
        put(" *** WARNING from routine RASCIIN");
        put("");
    }
    // "     Parameter NAME   =  val" and " NOT allowed" (kind 1) or " is
    // changed to" the new value (kind 2); refusal and change lines are
    // followed by an empty line.
    void parameter(std::string_view name, int value, int kind = 0, int changed = 0) const {
        std::string l = "      Parameter " + detail::padn(name, 6) + " =" + detail::fmt("(I4)", value);
        if (kind == 1) l += " NOT allowed";
        if (kind == 2) l += " is changed to" + detail::fmt("(I4)", changed);
        put(l);
        if (kind != 0) put("");
    }
    void help() const {
        put("");
        put("     File format :");
        put("");
        put("       NCOL    Number of columns (series) at file");
        put("       NROW    Number of rows (number of samples in each series)");
        put("       SAMP    Time step");
        put("      Arbitrary number of comment lines");
        put("      (First significant character must be non-numeric)");
        put("      ----- Last line in file head ----------");
        put("           Arr(1,1)     Arr(1,2)     .    .   Arr(1,NCOL)");
        put("           Arr(2,1)     Arr(2,3)     .    .   Arr(2,NCOL)");
        put("             .            .          .    .     .     ");
        put("           Arr(NROW,1) Arr(NROW,3)   .    .  Arr(NROW,NCOL)");
        put("");
    }
};

// One line of the file and its items.
struct Line {
    std::string text = std::string(kLine, ' ');
    std::vector<std::string> items = blank_items(40, 16);
    int nitems = 0;
    // Decoding status of item K (1-based): 0 a number, -1 blank, 1 not a number.
    int status(int k, float* value = nullptr) const {
        if (k > nitems) return -1;
        float r = 0.0f;
        int i = 0;
        int ierr = 0;
        VORNNUM(r, i, std::string_view(items[static_cast<std::size_t>(k - 1)]), 16, ierr);
        if (value && ierr == 0) *value = r;
        return ierr;
    }
};

}  // namespace

void RASCIIN(int iread, int iop, int iunit, std::string& file, int nd1, int nd2, int nser, int& nsamp, int& nskip,
             std::span<float> arr, int& ncol, int& nrow, float& samp, int scrlev, int replev, int scrunit,
             int repunit, int& ierr) {
    plat::assign(file, plat::trim_both(file));
    const std::string fname(plat::trim(file));
    const Report rep{scrunit, repunit, scrlev > 0, replev >= 2};
    ierr = 0;

    // Parameter checks.
    if (nser == 0 && iread != -2) {
        rep.error_header();
        rep.parameter("NSER", nser, 1);
        ierr = -1;
        return;
    }
    if (iread >= 1) {
        const long need = static_cast<long>(std::max(nd1, 0)) * static_cast<long>(std::max(nd2, 0));
        bool bad = true;
        if (nd1 <= 0) {
            rep.error_header();
            rep.parameter("ND1", nd1, 1);
        } else if (nsamp > nd1) {
            rep.error_header();
            rep.parameter("ND1", nd1);
            rep.parameter("NSAMP", nsamp, 1);
        } else if (nd2 <= 0) {
            rep.error_header();
            rep.parameter("ND2", nd2, 1);
        } else if (std::abs(nser) > nd2) {
            rep.error_header();
            rep.parameter("ND2", nd2);
            rep.parameter("NSER", nser, 1);
        } else if (nsamp <= 0) {
            rep.error_header();
            rep.parameter("NSAMP", nsamp, 1);
        } else if (static_cast<long>(arr.size()) < need) {
            // The array handed over is smaller than its stated dimensions.
            rep.error_header();
            rep.parameter("ND1", nd1);
            rep.parameter("ND2", nd2, 1);
        } else {
            bad = false;
        }
        if (bad) {
            ierr = -1;
            return;
        }
    } else {
        nskip = -1;
    }
    int nse = nser > 0 ? nser : 1;

    // The file, opened here and closed on every way out when IOP is 1.
    bool opened = false;
    struct Closer {
        bool& opened;
        int unit;
        ~Closer() {
            if (opened) (void)fio::close(unit);
        }
    } closer{opened, iunit};
    if (iop == 1) {
        if (detail::open_file(iunit, fname, "READ") != 0) {
            rep.error_header();
            rep.put(" *** ERROR ** CANNOT OPEN FILE " + fname);
            ierr = -1;
            return;
        }
        opened = true;
    } else if (iread < 0) {
        const std::string l = " *** ERROR. IOP =" + detail::fmt("(I3)", iop) + " => IREAD must be > 0";
        rep.put(l);
        ierr = -1;
        return;
    }

    int counter = 0;  // lines read
    Line ln;
    auto read_line = [&]() -> int {
        std::string rec;
        const int ios = fio::read_record(iunit, rec);
        if (!rec.empty() && rec.back() == '\r') rec.pop_back();
        if (ios != 0) return ios;
        ++counter;
        plat::assign(ln.text, rec);
        int n = static_cast<int>(kLine);
        VORNITM(ln.text, n, ln.items, ln.nitems, 40);
        return 0;
    };
    auto reading_error = [&](int line_no) {
        rep.error_header();
        rep.put(" *** ERROR in reading from file: " + fname);
        rep.put(" *** ERROR reading line" + detail::fmt("(I6)", line_no) + " from file");
        rep.put(" " + std::string(plat::trim(ln.text.substr(0, 80))));
        rep.put("");
        rep.help();
        ierr = -1;
    };
    std::vector<float> row(static_cast<std::size_t>(kMaxCols), 0.0f);
    auto read_row = [&](int nc) {
        return fio::read(iunit, "*", std::span<float>(row.data(), static_cast<std::size_t>(nc)));
    };
    auto ncmax_error = [&](int nc) {
        rep.error_header();
        rep.parameter("NCMAX", kMaxCols);
        rep.parameter("NSREAD", nc, 1);
        ierr = -1;
    };
    // Rows of NC numbers from here to the first read that fails.
    auto count_rows = [&](int nc) {
        int rows = 0;
        while (read_row(nc) == 0) ++rows;
        return rows;
    };

    if (iread < 0) {
        // Scan for the layout.
        int numeric = 0;
        float head[3] = {0.0f, 0.0f, 0.0f};
        for (;;) {
            if (read_line() != 0) return;  // the end of the file: nothing (more) found
            float first = 0.0f;
            if (ln.status(1, &first) != 0) continue;
            if (iread == -2 && nser > 0) {
                nskip = counter - 1;
                ncol = nser;
                if (ncol > kMaxCols) {
                    ncmax_error(ncol);
                    return;
                }
                (void)fio::backspace(iunit);
                if (read_row(ncol) != 0) {
                    nrow = 0;
                    return;
                }
                nrow = 1 + count_rows(ncol);
                return;
            }
            if (iread == -2) {
                bool all = true;
                for (int k = 1; k <= ln.nitems; ++k) all = all && ln.status(k) == 0;
                if (!all) continue;
                nskip = counter - 1;
                ncol = ln.nitems;
                if (ncol <= kMaxCols) nrow = 1 + count_rows(ncol);
                return;
            }
            bool rest = true;
            for (int k = 2; k <= nse; ++k) rest = rest && ln.status(k) == 0;
            if (rest) {
                nskip = counter - 1;
                ncol = ln.nitems;
                return;
            }
            if (numeric < 3) head[numeric] = first;
            if (++numeric == 4) {
                nskip = counter - 1;
                ncol = static_cast<int>(std::trunc(std::clamp(head[0], -2.0e9f, 2.0e9f)));
                nrow = static_cast<int>(std::trunc(std::clamp(head[1], -2.0e9f, 2.0e9f)));
                samp = head[2];
                return;
            }
        }
    }

    if (iread == 2) {
        for (int k = 0; k < nskip; ++k) {
            if (read_line() != 0) {
                reading_error(0);
                return;
            }
        }
    } else if (iread >= 1) {
        // The head: the first items of the first three lines that begin with a number.
        float head[3] = {0.0f, 0.0f, 0.0f};
        for (int got = 0; got < 3;) {
            if (read_line() != 0) {
                std::fill(ln.text.begin(), ln.text.end(), ' ');
                reading_error(counter + 1);
                return;
            }
            float v = 0.0f;
            if (ln.status(1, &v) == 0) head[got++] = v;
        }
        if (iread == 1) {
            ncol = static_cast<int>(std::trunc(std::clamp(head[0], -2.0e9f, 2.0e9f)));
            nrow = static_cast<int>(std::trunc(std::clamp(head[1], -2.0e9f, 2.0e9f)));
            samp = head[2];
        }
        if (!(samp > 0.0f)) {
            rep.error_header();
            rep.put(" *** ERROR in reading from file: " + fname);
            rep.put(" *** ERROR. Illegal input");
            rep.put("");
            rep.put("       Time step         = " + detail::fmt("(F8.2)", samp));
            rep.put("");
            rep.help();
            ierr = -1;
            return;
        }
        if (ncol < 1 || (nser < 0 && -nser > ncol)) {
            // No column to read, or the one column asked for is not in the file.
            rep.error_header();
            rep.parameter("NCOL", ncol);
            rep.parameter("NSER", nser, 1);
            ierr = -1;
            return;
        }
        if (nsamp > nrow) {
            rep.warning_header();
            rep.parameter("NROW", nrow);
            rep.parameter("NSAMP", nsamp, 2, std::max(nrow, 0));
            nsamp = std::max(nrow, 0);
            ierr = 1;
        }
        if (std::abs(nser) > ncol) {
            rep.warning_header();
            rep.parameter("NCOL", ncol);
            rep.parameter("NSER", nser, 2, ncol);
            nse = ncol;
            ierr = 1;
        }
    } else {
        return;
    }

    // The data start: the first line that begins with a number (or is blank)
    // is read again as data.
    for (;;) {
        if (read_line() != 0) break;
        const int st = ln.status(1);
        if (st == 0 || st == -1) {
            (void)fio::backspace(iunit);
            --counter;
            break;
        }
    }
    const int nc = iread == 1 ? ncol : std::abs(nser);
    if (nc > kMaxCols) {
        ncmax_error(nc);
        return;
    }
    auto at = [&](int i, int j) -> float& {
        return arr[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nd1) + static_cast<std::size_t>(i - 1)];
    };

    if (nser == 1) {
        std::span<float> series = arr.subspan(0, static_cast<std::size_t>(std::max(nsamp, 0)));
        std::fill(series.begin(), series.end(), -99999.0f);
        if (fio::read(iunit, "*", series) != 0) {
            int m = 0;
            while (m < nsamp && series[static_cast<std::size_t>(m)] != -99999.0f) ++m;
            std::fill(series.begin() + m, series.end(), 0.0f);
            rep.warning_header();
            rep.put("     Number of samples read without error=" + detail::fmt("(I7)", m));
            rep.put("     Last sample read =" + (m > 0 ? detail::fmt("(G16.8)", series[static_cast<std::size_t>(m - 1)])
                                                  : std::string()));
            rep.parameter("NSAMP", nsamp, 2, m);
            nsamp = m;
            ierr = 1;
        }
        return;
    }
    for (int i = 1; i <= nsamp; ++i) {
        const int ios = read_row(nc);
        if (ios != 0) {
            const int m = i - 1;
            if (iop == 0) {
                // Leave the unit on the line that failed for the caller.
                if (ios != fio::IOS_END) (void)fio::backspace(iunit);
                nsamp = m;
                return;
            }
            rep.warning_header();
            rep.put(" *** ERROR in reading from file: " + fname);
            rep.put("     Not possible to decode line" + detail::fmt("(I8)", counter + i));
            rep.put("");
            if (m > 0) {
                rep.put("     First number read from previous line=" + detail::fmt("(G14.6)", at(m, 1)));
                rep.put("");
            }
            nsamp = m;
            ierr = 1;
            return;
        }
        if (nser > 1) {
            for (int j = 1; j <= nse; ++j) at(i, j) = row[static_cast<std::size_t>(j - 1)];
        } else {
            at(i, 1) = row[static_cast<std::size_t>(-nser - 1)];
        }
    }
}

}  // namespace dialogue
