// RWINCO: wind force coefficients from a KVETO file, completed to the full
// circle and turned into the program's direction convention.
#include "hydro/rwinco.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "hydro/cutline.hpp"
#include "model/run.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace hydro {

namespace fio = plat::fio;

namespace {

constexpr float PI = plat::fm::pi_f;
constexpr float TWOPI = plat::fm::two_pi_f;
constexpr float DEG2RAD = plat::fm::deg_to_rad_f;
constexpr int LLINE = 132;

// What the reader keeps from call to call: the identifier last read, for the
// end-of-file message.
struct RwincoState {
    int last_id = 0;
};
RwincoState g_rwinco;
const bool g_rwinco_kept = model::keep_for_run(g_rwinco);

// The next line of LUN cut to the line buffer's 132 characters; the read
// status (0, fio::IOS_END at the end of the file, else a read error).
[[nodiscard]] int next_line(int lun, std::string& line) { return read_cut_line(lun, LLINE, line); }

// The closing line of every failure report of RWINCO.
void error_return(int msgunit) {
    frame::error_banner(msgunit, frame::Banner::return_from_wide, "RWINCO", {.indent = 3});
}

void eof_message(int msgunit, int lun) {
    fio::write(msgunit, "(//3X,A/3X,A,I4,A,I6)", "ERROR CAUSED BY END OF INPUT FILE", "UNIT=", lun,
               " LAST IDENTIFIER : ", g_rwinco.last_id);
    error_return(msgunit);
}

void iostat_message(int msgunit, int lun, int ios) {
    fio::write(msgunit, "(//3X,A,I4,A,I5)", "UNIT=", lun, " IOSTAT=", ios);
    error_return(msgunit);
}

void ident_message(int msgunit, int lun, int id, int wanted) {
    fio::write(msgunit, "(//3X,A/3X,A,I4,A/3X,A,I7/3X,A,I5)", "ERROR READING WIND FORCE COEFFICIENTS FROM",
               "INPUT FILE  ( UNIT = ", lun, ")", "IDENTIFIER =", id, "WANTED IDENTIFIER =", wanted);
    error_return(msgunit);
}

// A read fault of the file: the end-of-file or status message.
void read_fault(int msgunit, int lun, int ios) {
    if (ios == fio::IOS_END)
        eof_message(msgunit, lun);
    else
        iostat_message(msgunit, lun, ios);
}

// Columns 6..132 of LINE, blank-padded to 132 characters.
std::string text_of(const std::string& line) {
    std::string t = line.size() > 5 ? line.substr(5) : std::string();
    t.resize(LLINE, ' ');
    return t;
}

// One coefficient row: identifier, direction and the values; V values on the
// line, of which NCOMP are kept (surge, sway, yaw of six when NCOMP is 3).
struct Row {
    int id = 0;
    float dir = 0.0f;
    std::array<float, 6> c{};
};
void keep_columns(Row& r, int v, int ncomp) {
    if (v == 6 && ncomp == 3) r.c = {r.c[0], r.c[1], r.c[5], 0.0f, 0.0f, 0.0f};
}
int read_row_str(const std::string& line, int v, Row& r) {
    auto& c = r.c;
    return v == 6 ? fio::read_str(line, "*", r.id, r.dir, c[0], c[1], c[2], c[3], c[4], c[5])
                  : fio::read_str(line, "*", r.id, r.dir, c[0], c[1], c[2]);
}
int read_row_file(int lun, int v, Row& r) {
    auto& c = r.c;
    return v == 6 ? fio::read(lun, "*", r.id, r.dir, c[0], c[1], c[2], c[3], c[4], c[5])
                  : fio::read(lun, "*", r.id, r.dir, c[0], c[1], c[2]);
}

// A failed read: -1, after a pause when PAUSE.
[[nodiscard]] int failed(bool pause) {
    if (pause) (void)dialogue::pause();
    return -1;
}

// A failed read reported through ERRTXT.
[[nodiscard]] int error(std::string_view text, bool pause = true) {
    frame::ERRTXT("RWINCO", text, 1);
    return failed(pause);
}

// First search: the 20000 line, its identifier in columns 1 to 5, into LINE.
[[nodiscard]] int find_first_text(int lun, int msgunit, std::string& line) {
    for (;;) {
        const int ios = next_line(lun, line);
        if (ios == fio::IOS_END) {
            eof_message(msgunit, lun);
            return failed(true);
        }
        if (ios != 0) continue;
        int id = 0;
        if (fio::read_str(line.substr(0, std::min<std::size_t>(5, line.size())), "(I5)", id) != 0) continue;
        g_rwinco.last_id = id;
        if (id == 20000) return 0;
    }
}

// Second search: later 20000 lines replace the text; the 24100 line, left in
// LINE, ends it.  An all-blank line keeps the identifier last read.
[[nodiscard]] int find_count_line(int lun, int msgunit, std::string& line, std::string& idtext) {
    for (;;) {
        const int ios = next_line(lun, line);
        if (ios == fio::IOS_END) {
            eof_message(msgunit, lun);
            return failed(true);
        }
        if (ios != 0) continue;
        if (line.find_first_not_of(' ') != std::string::npos) {
            int id = 0;
            if (fio::read_str(line, "*", id) != 0) continue;
            g_rwinco.last_id = id;
        }
        if (g_rwinco.last_id == 20000) idtext = text_of(line);
        if (g_rwinco.last_id == 24100) return 0;
    }
}

// The number of directions M of the 24100 LINE, rounded half away from zero.
[[nodiscard]] int read_count(const std::string& line, int msgunit, int lun, int& m) {
    float xm = 0.0f;
    int id = 0;
    const int ios = fio::read_str(line, "*", id, xm);
    if (ios != 0) {
        iostat_message(msgunit, lun, ios);
        return failed(true);
    }
    m = count_of(xm);
    return 0;
}

// The M rows 24101.. (M at least 1): directions increasing from 0, in
// radians.  The 24101 line decides between NCOMP and six values per line.
[[nodiscard]] int read_rows(int lun, int msgunit, int m, int ncomp, std::string& line, std::vector<Row>& rows) {
    const int ios = next_line(lun, line);
    if (ios != 0) {
        read_fault(msgunit, lun, ios);
        return failed(true);
    }
    const int v = frame::NWORDS(line) - 2;
    if (!(v == ncomp || (ncomp == 3 && v == 6))) return error("Error reading wind force coefficients");
    for (int i = 1; i <= m; ++i) {
        Row& r = rows.emplace_back();
        const int rs = i == 1 ? read_row_str(line, v, r) : read_row_file(lun, v, r);
        if (rs != 0) {
            read_fault(msgunit, lun, rs);
            return failed(true);
        }
        g_rwinco.last_id = r.id;
        if (r.id != 24100 + i) {
            ident_message(msgunit, lun, r.id, 24100 + i);
            return failed(true);
        }
        keep_columns(r, v, ncomp);
    }
    for (int i = 2; i <= m; ++i) {
        if (!(rows[static_cast<std::size_t>(i - 1)].dir > rows[static_cast<std::size_t>(i - 2)].dir))
            return error("Directions of wind force coefficients are not given in increasing order", false);
    }
    for (Row& r : rows) r.dir *= DEG2RAD;
    if (!frame::EQTOL(rows.front().dir, 0.0f)) return error("Wind force coefficients not given for direction0 degrees");
    return 0;
}

// The M ROWS (M at least 1) completed to the full circle, decided by the
// last direction, into CWIN and CWIN_DIR of N rows.
[[nodiscard]] int complete_circle(const std::vector<Row>& rows, int m, int ncomp, plat::Array2<float>& cwin,
                                  plat::Array1<float>& cwin_dir, int& n) {
    const std::array<float, 6> sign3{1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f};
    const std::array<float, 6> sign6{1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f};
    const auto& s = ncomp == 6 ? sign6 : sign3;
    const float dlast = rows.back().dir;
    if (frame::EQTOL(dlast, TWOPI)) {
        n = m;
    } else if (frame::EQTOL(dlast, PI)) {
        n = 2 * m - 1;
    } else {
        return error("Wind force coefficients not given for direction180 or 360 degrees");
    }
    cwin_dir.allocate(n);
    cwin.allocate(n, ncomp);
    for (int i = 1; i <= m; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i - 1)];
        cwin_dir(i) = r.dir;
        for (int c = 1; c <= ncomp; ++c) cwin(i, c) = r.c[static_cast<std::size_t>(c - 1)];
    }
    for (int k = 1; k <= n - m; ++k) {
        cwin_dir(m + k) = TWOPI - cwin_dir(m - k);
        for (int c = 1; c <= ncomp; ++c) cwin(m + k, c) = s[static_cast<std::size_t>(c - 1)] * cwin(m - k, c);
    }
    return 0;
}

// Turns the convention by 180 degrees; the file's 180-degree row stands at
// both ends.
[[nodiscard]] int turn_convention(plat::Array2<float>& cwin, plat::Array1<float>& cwin_dir, int n, int ncomp) {
    int i180 = 0;
    for (int i = 1; i <= n && i180 == 0; ++i)
        if (frame::EQTOL(cwin_dir(i), PI)) i180 = i;
    if (i180 == 0) return error("Wind force coefficients not given for direction180 degrees");
    for (int i = 1; i <= n; ++i) cwin_dir(i) = frame::ANG2PI(cwin_dir(i) + PI);
    cwin_dir(i180) = 0.0f;
    cwin_dir(n) = TWOPI;
    for (int c = 1; c <= ncomp; ++c) cwin(n, c) = cwin(i180, c);
    return 0;
}

// Sorts the N rows by direction.
void sort_by_direction(plat::Array2<float>& cwin, plat::Array1<float>& cwin_dir, int n, int ncomp) {
    std::vector<float> d(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) d[static_cast<std::size_t>(i - 1)] = cwin_dir(i);
    std::vector<int> idx(static_cast<std::size_t>(n));
    frame::SORT(n, d, idx);
    plat::Array2<float> sorted;
    sorted.allocate(n, ncomp);
    for (int i = 1; i <= n; ++i) {
        const int k = idx[static_cast<std::size_t>(i - 1)];
        cwin_dir(i) = d[static_cast<std::size_t>(k - 1)];
        for (int c = 1; c <= ncomp; ++c) sorted(i, c) = cwin(k, c);
    }
    for (int i = 1; i <= n; ++i)
        for (int c = 1; c <= ncomp; ++c) cwin(i, c) = sorted(i, c);
}

}  // namespace

void RWINCO(int lun, bool dof6, plat::Array2<float>& cwin, plat::Array1<float>& cwin_dir, std::string& idtext,
            int msgunit, int& ierr) {
    ierr = 0;
    if (cwin.allocated()) cwin.deallocate();
    if (cwin_dir.allocated()) cwin_dir.deallocate();
    const int ncomp = dof6 ? 6 : 3;
    idtext.assign(LLINE, ' ');
    frame::SETTOL(0.00001f);
    (void)fio::rewind(lun);

    std::string line;
    if ((ierr = find_first_text(lun, msgunit, line)) != 0) return;
    idtext = text_of(line);
    if ((ierr = find_count_line(lun, msgunit, line, idtext)) != 0) return;

    // The count comes from the file: the rows are taken as they are read, so
    // a count beyond the file's lines ends at its end, not in memory.
    int m = 0;
    if ((ierr = read_count(line, msgunit, lun, m)) != 0) return;
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(std::min(m, 721)));
    int n = 0;
    if (m >= 1) {
        if ((ierr = read_rows(lun, msgunit, m, ncomp, line, rows)) != 0) return;
        if ((ierr = complete_circle(rows, m, ncomp, cwin, cwin_dir, n)) != 0) return;
    }
    if ((ierr = turn_convention(cwin, cwin_dir, n, ncomp)) != 0) return;
    sort_by_direction(cwin, cwin_dir, n, ncomp);
}

}  // namespace hydro
