// The ASCII time-series reader.
#include "dialogue/rasciin.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/detail.hpp"
#include "frame/dvkerr.hpp"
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
    // A record of an error report, on each unit in turn, through the
    // frame's reporter.
    void record(std::string_view text) const {
        if (to_screen) frame::report_record(scrunit, text);
        if (to_report) frame::report_record(repunit, text);
    }
    // An error line in the frame's FORM (after one blank) with TAIL, on
    // each unit in turn.
    void error(frame::Banner form, std::string_view tail) const {
        record(" " + frame::banner_text(form, "RASCIIN", tail));
    }
    void error_header() const {
        record("");
        error(frame::Banner::routine_lower_open, "");
        record("");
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

/// One call of RASCIIN: the file, the caller's arguments, and the line read
/// last.  Each phase of the read is one member function; a phase that
/// fails sets IERR and the call ends.
class AsciiReader {
public:
    AsciiReader(int iread, int iop, int iunit, std::string fname, int nd1, int nd2, int nser, int& nsamp, int& nskip,
                std::span<float> arr, int& ncol, int& nrow, float& samp, const Report& rep, int& ierr)
        : iread_(iread), iop_(iop), iunit_(iunit), fname_(std::move(fname)), nd1_(nd1), nd2_(nd2), nser_(nser),
          nsamp_(nsamp), nskip_(nskip), arr_(arr), ncol_(ncol), nrow_(nrow), samp_(samp), rep_(rep), ierr_(ierr),
          nse_(nser > 0 ? nser : 1) {}
    AsciiReader(const AsciiReader&) = delete;
    AsciiReader& operator=(const AsciiReader&) = delete;
    ~AsciiReader() {
        if (opened_) (void)fio::close(iunit_);
    }

    [[nodiscard]] bool arguments_ok();
    [[nodiscard]] bool open();
    void scan_layout();
    [[nodiscard]] bool read_head();
    [[nodiscard]] bool skip_lines();
    void read_data();

private:
    int read_line();
    void reading_error(int line_no);
    int read_row(int nc) { return fio::read(iunit_, "*", std::span<float>(row_.data(), static_cast<std::size_t>(nc))); }
    void ncmax_error(int nc);
    int count_rows(int nc);
    [[nodiscard]] bool check_head();
    void read_one_series();
    void read_rows(int nc);
    float& at(int i, int j) {
        return arr_[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nd1_) + static_cast<std::size_t>(i - 1)];
    }

    int iread_, iop_, iunit_;
    std::string fname_;
    int nd1_, nd2_, nser_;
    int& nsamp_;
    int& nskip_;
    std::span<float> arr_;
    int& ncol_;
    int& nrow_;
    float& samp_;
    const Report& rep_;
    int& ierr_;
    int nse_;              // the series to read
    bool opened_ = false;  // opened here: closed on every way out
    int counter_ = 0;      // lines read
    Line ln_;
    std::vector<float> row_ = std::vector<float>(static_cast<std::size_t>(kMaxCols), 0.0f);
};

// The dimensions, counts and series number against each other.
bool AsciiReader::arguments_ok() {
    if (nser_ == 0 && iread_ != -2) {
        rep_.error_header();
        rep_.parameter("NSER", nser_, 1);
        ierr_ = -1;
        return false;
    }
    if (iread_ < 1) {
        nskip_ = -1;
        return true;
    }
    const long need = static_cast<long>(std::max(nd1_, 0)) * static_cast<long>(std::max(nd2_, 0));
    if (nd1_ <= 0) {
        rep_.error_header();
        rep_.parameter("ND1", nd1_, 1);
    } else if (nsamp_ > nd1_) {
        rep_.error_header();
        rep_.parameter("ND1", nd1_);
        rep_.parameter("NSAMP", nsamp_, 1);
    } else if (nd2_ <= 0) {
        rep_.error_header();
        rep_.parameter("ND2", nd2_, 1);
    } else if (std::abs(nser_) > nd2_) {
        rep_.error_header();
        rep_.parameter("ND2", nd2_);
        rep_.parameter("NSER", nser_, 1);
    } else if (nsamp_ <= 0) {
        rep_.error_header();
        rep_.parameter("NSAMP", nsamp_, 1);
    } else if (static_cast<long>(arr_.size()) < need) {
        // The array handed over is smaller than its stated dimensions.
        rep_.error_header();
        rep_.parameter("ND1", nd1_);
        rep_.parameter("ND2", nd2_, 1);
    } else {
        return true;
    }
    ierr_ = -1;
    return false;
}

// The file is opened here when IOP is 1; otherwise it is open already, which
// a layout scan may not rely on.
bool AsciiReader::open() {
    if (iop_ == 1) {
        if (detail::open_file(iunit_, fname_, "READ") != 0) {
            rep_.error_header();
            rep_.error(frame::Banner::plain_uneven, " CANNOT OPEN FILE " + fname_);
            ierr_ = -1;
            return false;
        }
        opened_ = true;
    } else if (iread_ < 0) {
        rep_.error(frame::Banner::plain_open, ". IOP =" + detail::fmt("(I3)", iop_) + " => IREAD must be > 0");
        ierr_ = -1;
        return false;
    }
    return true;
}

int AsciiReader::read_line() {
    std::string rec;
    const int ios = fio::read_record(iunit_, rec);
    if (!rec.empty() && rec.back() == '\r') rec.pop_back();
    if (ios != 0) return ios;
    ++counter_;
    plat::assign(ln_.text, rec);
    int n = static_cast<int>(kLine);
    VORNITM(ln_.text, n, ln_.items, ln_.nitems, 40);
    return 0;
}

void AsciiReader::reading_error(int line_no) {
    rep_.error_header();
    rep_.error(frame::Banner::plain_open, " in reading from file: " + fname_);
    rep_.error(frame::Banner::plain_open, " reading line" + detail::fmt("(I6)", line_no) + " from file");
    rep_.record(" " + std::string(plat::trim(ln_.text.substr(0, 80))));
    rep_.record("");
    rep_.help();
    ierr_ = -1;
}

void AsciiReader::ncmax_error(int nc) {
    rep_.error_header();
    rep_.parameter("NCMAX", kMaxCols);
    rep_.parameter("NSREAD", nc, 1);
    ierr_ = -1;
}

// Rows of NC numbers from here to the first read that fails.
int AsciiReader::count_rows(int nc) {
    int rows = 0;
    while (read_row(nc) == 0) ++rows;
    return rows;
}

// IREAD < 0: the layout of the file (lines to skip, columns, rows, time
// step) without reading the data.
void AsciiReader::scan_layout() {
    int numeric = 0;
    float head[3] = {0.0f, 0.0f, 0.0f};
    for (;;) {
        if (read_line() != 0) return;  // the end of the file: nothing (more) found
        float first = 0.0f;
        if (ln_.status(1, &first) != 0) continue;
        if (iread_ == -2 && nser_ > 0) {
            nskip_ = counter_ - 1;
            ncol_ = nser_;
            if (ncol_ > kMaxCols) {
                ncmax_error(ncol_);
                return;
            }
            (void)fio::backspace(iunit_);
            if (read_row(ncol_) != 0) {
                nrow_ = 0;
                return;
            }
            nrow_ = 1 + count_rows(ncol_);
            return;
        }
        if (iread_ == -2) {
            bool all = true;
            for (int k = 1; k <= ln_.nitems; ++k) all = all && ln_.status(k) == 0;
            if (!all) continue;
            nskip_ = counter_ - 1;
            ncol_ = ln_.nitems;
            if (ncol_ <= kMaxCols) nrow_ = 1 + count_rows(ncol_);
            return;
        }
        bool rest = true;
        for (int k = 2; k <= nse_; ++k) rest = rest && ln_.status(k) == 0;
        if (rest) {
            nskip_ = counter_ - 1;
            ncol_ = ln_.nitems;
            return;
        }
        if (numeric < 3) head[numeric] = first;
        if (++numeric == 4) {
            nskip_ = counter_ - 1;
            ncol_ = static_cast<int>(std::trunc(std::clamp(head[0], -2.0e9f, 2.0e9f)));
            nrow_ = static_cast<int>(std::trunc(std::clamp(head[1], -2.0e9f, 2.0e9f)));
            samp_ = head[2];
            return;
        }
    }
}

// IREAD 2: the NSKIP lines before the data.
bool AsciiReader::skip_lines() {
    for (int k = 0; k < nskip_; ++k) {
        if (read_line() != 0) {
            reading_error(0);
            return false;
        }
    }
    return true;
}

// IREAD 1 (and 3): the head, the first items of the first three lines that
// begin with a number; IREAD 1 takes the columns, rows and time step from it.
bool AsciiReader::read_head() {
    float head[3] = {0.0f, 0.0f, 0.0f};
    for (int got = 0; got < 3;) {
        if (read_line() != 0) {
            std::fill(ln_.text.begin(), ln_.text.end(), ' ');
            reading_error(counter_ + 1);
            return false;
        }
        float v = 0.0f;
        if (ln_.status(1, &v) == 0) head[got++] = v;
    }
    if (iread_ == 1) {
        ncol_ = static_cast<int>(std::trunc(std::clamp(head[0], -2.0e9f, 2.0e9f)));
        nrow_ = static_cast<int>(std::trunc(std::clamp(head[1], -2.0e9f, 2.0e9f)));
        samp_ = head[2];
    }
    return check_head();
}

// The time step, the columns and rows of the head against what is asked.
bool AsciiReader::check_head() {
    if (!(samp_ > 0.0f)) {
        rep_.error_header();
        rep_.error(frame::Banner::plain_open, " in reading from file: " + fname_);
        rep_.error(frame::Banner::plain_open, ". Illegal input");
        rep_.put("");
        rep_.put("       Time step         = " + detail::fmt("(F8.2)", samp_));
        rep_.put("");
        rep_.help();
        ierr_ = -1;
        return false;
    }
    if (ncol_ < 1 || (nser_ < 0 && -nser_ > ncol_)) {
        // No column to read, or the one column asked for is not in the file.
        rep_.error_header();
        rep_.parameter("NCOL", ncol_);
        rep_.parameter("NSER", nser_, 1);
        ierr_ = -1;
        return false;
    }
    if (nsamp_ > nrow_) {
        rep_.warning_header();
        rep_.parameter("NROW", nrow_);
        rep_.parameter("NSAMP", nsamp_, 2, std::max(nrow_, 0));
        nsamp_ = std::max(nrow_, 0);
        ierr_ = 1;
    }
    if (std::abs(nser_) > ncol_) {
        rep_.warning_header();
        rep_.parameter("NCOL", ncol_);
        rep_.parameter("NSER", nser_, 2, ncol_);
        nse_ = ncol_;
        ierr_ = 1;
    }
    return true;
}

// The data: from the first line that begins with a number (or is blank),
// which is read again as data.
void AsciiReader::read_data() {
    for (;;) {
        if (read_line() != 0) break;
        const int st = ln_.status(1);
        if (st == 0 || st == -1) {
            (void)fio::backspace(iunit_);
            --counter_;
            break;
        }
    }
    const int nc = iread_ == 1 ? ncol_ : std::abs(nser_);
    if (nc > kMaxCols) {
        ncmax_error(nc);
        return;
    }
    if (nser_ == 1)
        read_one_series();
    else
        read_rows(nc);
}

// One series: NSAMP numbers in free format, however they stand on the lines.
void AsciiReader::read_one_series() {
    std::span<float> series = arr_.subspan(0, static_cast<std::size_t>(std::max(nsamp_, 0)));
    std::fill(series.begin(), series.end(), -99999.0f);
    if (fio::read(iunit_, "*", series) == 0) return;
    int m = 0;
    while (m < nsamp_ && series[static_cast<std::size_t>(m)] != -99999.0f) ++m;
    std::fill(series.begin() + m, series.end(), 0.0f);
    rep_.warning_header();
    rep_.put("     Number of samples read without error=" + detail::fmt("(I7)", m));
    rep_.put("     Last sample read =" +
             (m > 0 ? detail::fmt("(G16.8)", series[static_cast<std::size_t>(m - 1)]) : std::string()));
    rep_.parameter("NSAMP", nsamp_, 2, m);
    nsamp_ = m;
    ierr_ = 1;
}

// Rows of NC numbers: the first NSE columns (NSER > 1) or column -NSER.
void AsciiReader::read_rows(int nc) {
    for (int i = 1; i <= nsamp_; ++i) {
        const int ios = read_row(nc);
        if (ios != 0) {
            const int m = i - 1;
            if (iop_ == 0) {
                // Leave the unit on the line that failed for the caller.
                if (ios != fio::IOS_END) (void)fio::backspace(iunit_);
                nsamp_ = m;
                return;
            }
            rep_.warning_header();
            rep_.error(frame::Banner::plain_open, " in reading from file: " + fname_);
            rep_.put("     Not possible to decode line" + detail::fmt("(I8)", counter_ + i));
            rep_.put("");
            if (m > 0) {
                rep_.put("     First number read from previous line=" + detail::fmt("(G14.6)", at(m, 1)));
                rep_.put("");
            }
            nsamp_ = m;
            ierr_ = 1;
            return;
        }
        if (nser_ > 1) {
            for (int j = 1; j <= nse_; ++j) at(i, j) = row_[static_cast<std::size_t>(j - 1)];
        } else {
            at(i, 1) = row_[static_cast<std::size_t>(-nser_ - 1)];
        }
    }
}

}  // namespace

void RASCIIN(int iread, int iop, int iunit, std::string& file, int nd1, int nd2, int nser, int& nsamp, int& nskip,
             std::span<float> arr, int& ncol, int& nrow, float& samp, int scrlev, int replev, int scrunit,
             int repunit, int& ierr) {
    plat::assign(file, plat::trim_both(file));
    const Report rep{scrunit, repunit, scrlev > 0, replev >= 2};
    ierr = 0;
    AsciiReader r(iread, iop, iunit, std::string(plat::trim(file)), nd1, nd2, nser, nsamp, nskip, arr, ncol, nrow,
                  samp, rep, ierr);
    if (!r.arguments_ok() || !r.open()) return;
    if (iread < 0) {
        r.scan_layout();
        return;
    }
    if (iread == 2) {
        if (!r.skip_lines()) return;
    } else if (iread >= 1) {
        if (!r.read_head()) return;
    } else {
        return;
    }
    r.read_data();
}

}  // namespace dialogue
