// RDRACO: current force and damping coefficients from a KVETO file, with the
// completion of half-circle tables (CURSYM).
#include "hydro/rdraco.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "frame/prtcom.hpp"
#include "hydro/symex.hpp"
#include "hydro/cutline.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace hydro {

namespace fio = plat::fio;

namespace {

constexpr float PI = plat::fm::pi_f;
constexpr float TWOPI = plat::fm::two_pi_f;
constexpr float DEG2RAD = PI / 180.0f;
// The longest record of a KVETO file: a text record of 132 characters
// behind its identifier; a coefficient row of six degrees of freedom
// (I5,7G13.5) has 96.
constexpr int LLINE = 139;
constexpr int FAIL = -1;

// A table of one current coefficient block while it is read.
struct Work {
    std::vector<float> dir;
    std::vector<std::array<float, 6>> c;
};

class Reader {
public:
    Reader(int lun, int ndof) : lun_(lun), ndof_(ndof) {}
    std::string line;
    int last_id = 0;

    // Next line into the buffer (first LLINE characters); its read status.
    int take() { return read_cut_line(lun_, LLINE, line); }
    // Next non-blank line; unreadable lines are passed over.
    int take_nonblank() {
        for (;;) {
            const int ios = take();
            if (ios == fio::IOS_END) return ios;
            if (ios != 0) continue;
            if (line.find_first_not_of(' ') != std::string::npos) return 0;
        }
    }
    bool ident(int& id) const { return fio::read_str(line, "*", id) == 0; }
    int values() const { return frame::NWORDS(line); }

    int error(std::string_view text) const {
        frame::ERRTXT("RDRACO", text, 1);
        return FAIL;
    }
    int wrong_data() const {
        std::string t = "Wrong data on Kveto file: " + std::string(plat::trim(line));
        if (t.size() > 80) t.resize(80);
        return error(t);
    }
    int near_line() const {
        std::string t(80, ' ');
        (void)fio::write_str(t, "*", "KVETO file near line ", last_id, ": Wrong number of coefficients");
        return error(plat::trim(t));
    }
    int unexpected_end() const { return error("Unexpected end of KVETO-file"); }

    // One row of V values from the line buffer (FROM_LINE) or from the file.
    int row(bool from_line, int v, int& id, float& d, std::array<float, 6>& c) {
        int ios = 0;
        if (v == 6) {
            ios = from_line ? fio::read_str(line, "*", id, d, c[0], c[1], c[2], c[3], c[4], c[5])
                            : fio::read(lun_, "*", id, d, c[0], c[1], c[2], c[3], c[4], c[5]);
        } else {
            ios = from_line ? fio::read_str(line, "*", id, d, c[0], c[1], c[2])
                            : fio::read(lun_, "*", id, d, c[0], c[1], c[2]);
        }
        if (ios == 0) last_id = id;
        return ios;
    }
    // One damping line: identifier and one value.
    int value(float& x) {
        int id = 0;
        const int ios = fio::read(lun_, "*", id, x);
        if (ios == 0) last_id = id;
        return ios;
    }
    // A matrix row of V values (no direction).
    int mrow(bool from_line, int v, std::array<float, 6>& c) {
        int id = 0, ios = 0;
        if (v == 6) {
            ios = from_line ? fio::read_str(line, "*", id, c[0], c[1], c[2], c[3], c[4], c[5])
                            : fio::read(lun_, "*", id, c[0], c[1], c[2], c[3], c[4], c[5]);
        } else {
            ios = from_line ? fio::read_str(line, "*", id, c[0], c[1], c[2]) : fio::read(lun_, "*", id, c[0], c[1], c[2]);
        }
        if (ios == 0) last_id = id;
        return ios;
    }
    int skip() { return take(); }
    int ndof() const { return ndof_; }

private:
    int lun_;
    int ndof_;
};

// Surge, sway and yaw of a six-value row when three degrees of freedom are kept.
void keep(std::array<float, 6>& c, int v, int ndof) {
    if (v == 6 && ndof == 3) c = {c[0], c[1], c[5], 0.0f, 0.0f, 0.0f};
}

// A current coefficient block of N rows whose first line has identifier FIRST.
int read_block(Reader& r, int n, int first, std::string_view which, Work& w) {
    if (n < 1) return 0;
    if (r.take_nonblank() != 0) return r.unexpected_end();
    int id = 0;
    if (!r.ident(id)) return r.wrong_data();
    r.last_id = id;
    if (id != first)
        return r.error("Wrong identifier encountered when reading " + std::string(which) + " current coefficients");
    const int v = r.values() - 2;
    if (!(v == r.ndof() || (r.ndof() == 3 && v == 6))) return r.wrong_data();
    // N comes from the file: rows are taken as they are read, so a count
    // beyond the file's rows ends at its end, not in memory.
    w.dir.clear();
    w.c.clear();
    w.dir.reserve(static_cast<std::size_t>(std::min(n, 721)));
    w.c.reserve(static_cast<std::size_t>(std::min(n, 721)));
    for (int i = 1; i <= n; ++i) {
        auto& c = w.c.emplace_back();
        const int ios = r.row(i == 1, v, id, w.dir.emplace_back(0.0f), c);
        if (ios != 0) {
            if (i == 1) return r.wrong_data();
            return ios == fio::IOS_END ? r.unexpected_end() : r.near_line();
        }
        keep(c, v, r.ndof());
    }
    for (float& d : w.dir) d *= DEG2RAD;
    return 0;
}

// The linear damping block on the 23601 line in the buffer.
int linear_block(Reader& r, plat::Array2<float>& cdmpl) {
    const int ndof = r.ndof();
    const int v = r.values() - 1;
    std::array<std::array<float, 6>, 6> m{};
    const auto end_or = [&](int ios, bool near_at_end) {
        if (ios == fio::IOS_END && !near_at_end) return r.unexpected_end();
        return r.near_line();
    };
    if ((ndof == 6 && v == 6) || (ndof == 3 && v == 3)) {
        if (r.mrow(true, v, m[0]) != 0) return r.wrong_data();
        for (int i = 2; i <= ndof; ++i) {
            const int ios = r.mrow(false, v, m[static_cast<std::size_t>(i - 1)]);
            if (ios != 0) return end_or(ios, ndof == 6);
        }
    } else if (ndof == 3 && v == 6) {
        if (r.mrow(true, 6, m[0]) != 0) return r.wrong_data();
        int ios = r.mrow(false, 6, m[1]);
        if (ios != 0) return end_or(ios, true);
        for (int k = 0; k < 3; ++k)
            if (r.skip() != 0) return r.unexpected_end();
        ios = r.mrow(false, 6, m[2]);
        if (ios != 0) return end_or(ios, false);
        for (auto& row : m) keep(row, 6, 3);
    } else {
        return ndof == 6 ? r.near_line() : r.wrong_data();
    }
    for (int i = 1; i <= ndof; ++i)
        for (int j = 1; j <= ndof; ++j) cdmpl(i, j) = m[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    return 0;
}

// Third scan: the linear damping block, or the end at 24100 or end of file.
int third_scan(Reader& r, plat::Array2<float>& cdmpl) {
    for (;;) {
        if (r.take_nonblank() != 0) return 0;
        int id = 0;
        if (!r.ident(id)) continue;
        r.last_id = id;
        if (id == 23601) return linear_block(r, cdmpl);
        if (id == 24100) return 0;
    }
}

// The quadratic damping block on the 23500 line in the buffer.
int quadratic_block(Reader& r, plat::Array1<float>& cdmpq, std::array<float, 3>& ref, plat::Array2<float>& cdmpl) {
    const int nv = std::min(3, r.values() - 1);
    std::array<float, 3> x = ref;
    int id = 0;
    int ios = 0;
    if (nv >= 3)
        ios = fio::read_str(r.line, "*", id, x[0], x[1], x[2]);
    else if (nv == 2)
        ios = fio::read_str(r.line, "*", id, x[0], x[1]);
    else if (nv == 1)
        ios = fio::read_str(r.line, "*", id, x[0]);
    if (ios != 0) return r.wrong_data();
    ref = x;
    const int ndof = r.ndof();
    for (int i = 1; i <= ndof; ++i) {
        float v = 0.0f;
        ios = r.value(v);
        if (ios != 0) return ios == fio::IOS_END ? r.unexpected_end() : r.near_line();
        cdmpq(i) = v;
    }
    if (ndof == 6) return third_scan(r, cdmpl);
    // Three degrees of freedom: a file with six damping lines gives yaw from
    // its sixth.
    if (r.take_nonblank() != 0 || !r.ident(id)) return 0;
    r.last_id = id;
    if (id == 23504) {
        if (r.skip() != 0) return r.unexpected_end();
        float v = 0.0f;
        ios = r.value(v);
        if (ios == fio::IOS_END) return r.unexpected_end();
        if (ios != 0) return r.wrong_data();
        cdmpq(3) = v;
        return third_scan(r, cdmpl);
    }
    if (id == 23601) return linear_block(r, cdmpl);
    return third_scan(r, cdmpl);
}

// Second scan: the damping blocks after the current coefficients.
int second_scan(Reader& r, plat::Array1<float>& cdmpq, std::array<float, 3>& ref, plat::Array2<float>& cdmpl) {
    for (;;) {
        if (r.take_nonblank() != 0) return 0;
        int id = 0;
        if (!r.ident(id)) continue;
        r.last_id = id;
        if (id == 23601) return linear_block(r, cdmpl);
        if (id == 23500) return quadratic_block(r, cdmpq, ref, cdmpl);
    }
}

// Store a work table, completed to the full circle when it ends at 180.
int complete(Reader& r, const Work& w, int ndof, plat::Array2<float>& c, plat::Array1<float>& d) {
    const int n = static_cast<int>(w.dir.size());
    if (n < 1) return 0;
    const float last = w.dir.back();
    int rows = 0;
    if (frame::EQTOL(last, PI))
        rows = 2 * n - 1;
    else if (frame::EQTOL(last, TWOPI))
        rows = n;
    else
        return r.error("Current coefficients must be given for direction 180 deg or 360 deg");
    d.allocate(rows);
    c.allocate(rows, ndof);
    for (int i = 1; i <= n; ++i) {
        d(i) = w.dir[static_cast<std::size_t>(i - 1)];
        for (int k = 1; k <= ndof; ++k) c(i, k) = w.c[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)];
    }
    if (rows > n) CURSYM(d, c);
    return 0;
}

enum class Generation { PRESENT, OLD, NONE };

// The generation of the file from its record identifiers (columns 1 to 5).
Generation generation(Reader& r) {
    bool seen23501 = false, seen23100 = false;
    for (;;) {
        if (r.take_nonblank() != 0) break;
        const std::string id = r.line.substr(0, std::min<std::size_t>(5, r.line.size()));
        if (id == "23501") seen23501 = true;
        if (id == "23100") seen23100 = true;
        if (id == "23000" || id == "23500" || id == "23504" || id == "23601") return Generation::PRESENT;
        if (id == "24100") return seen23501 ? Generation::OLD : Generation::PRESENT;
    }
    // No marker: damping lines without their 23500 head belong to the old
    // layout; a current block alone is read as it stands.
    if (seen23501) return Generation::OLD;
    return seen23100 ? Generation::PRESENT : Generation::NONE;
}

int read_present(Reader& r, Work& wq, Work& wl, plat::Array1<float>& cdmpq, std::array<float, 3>& ref,
                 plat::Array2<float>& cdmpl, std::string& id_text) {
    for (;;) {
        if (r.take_nonblank() != 0) return r.unexpected_end();
        int id = 0;
        if (!r.ident(id)) continue;
        r.last_id = id;
        if (id == 20000 || id == 23000) {
            id_text = r.line.size() > 5 ? r.line.substr(5) : std::string();
            id_text.resize(132, ' ');
        } else if (id == 23100) {
            int i = 0;
            float a = 0.0f, b = 0.0f;
            if (r.values() < 3 || fio::read_str(r.line, "*", i, a, b) != 0) return r.wrong_data();
            // Counts rounded half away from zero; absurd ones are capped (the
            // rows end them at the file's end).
            const int nq = count_of(a), nl = count_of(b);
            if (read_block(r, nq, 23101, "quadratic", wq) != 0) return FAIL;
            if (read_block(r, nl, 23201, "linear", wl) != 0) return FAIL;
            return second_scan(r, cdmpq, ref, cdmpl);
        } else if (id == 23500) {
            return quadratic_block(r, cdmpq, ref, cdmpl);
        } else if (id == 23600 || id == 23601) {
            return second_scan(r, cdmpq, ref, cdmpl);
        }
    }
}

int read_old(Reader& r, std::string& id_text) {
    for (;;) {
        if (r.take_nonblank() != 0) return r.unexpected_end();
        int id = 0;
        if (!r.ident(id)) continue;
        if (id == 15000) {
            frame::ERRTXT("RDRACO", "Uncoupled roll + pitch extension no longer supported", 3);
            return FAIL;
        }
        if (id == 20000) {
            id_text = r.line.size() > 5 ? r.line.substr(5) : std::string();
            id_text.resize(132, ' ');
            break;
        }
    }
    if (r.ndof() != 3) return r.error("Old Kveto file type does not contain 6 dof data");
    return 0;
}

}  // namespace

void CURSYM(plat::Array1<float>& dir, plat::Array2<float>& coef) { SYMEX2(dir, coef); }

void RDRACO(int lun, bool dof6, plat::Array2<float>& ccurq, plat::Array1<float>& ccurq_dir,
            plat::Array2<float>& ccurl, plat::Array1<float>& ccurl_dir, plat::Array1<float>& cdmpq,
            std::array<float, 3>& cdmpq_r, plat::Array2<float>& cdmpl, std::array<float, 3>& cdmpl_r,
            std::string& ccurd_id, int& present, std::span<const int> iunits, int& ierr) {
    frame::ERRCLR();
    present = 0;
    ierr = 0;
    const int ndof = dof6 ? 6 : 3;
    for (auto* a : {&ccurq, &ccurl, &cdmpl}) if (a->allocated()) a->deallocate();
    for (auto* a : {&ccurq_dir, &ccurl_dir, &cdmpq}) if (a->allocated()) a->deallocate();
    cdmpl.allocate(ndof, ndof);
    cdmpl.fill(0.0f);
    cdmpq.allocate(ndof);
    cdmpq.fill(0.0f);
    cdmpl_r = {0.0f, 0.0f, 0.0f};
    ccurd_id.assign(132, ' ');

    Reader r(lun, ndof);
    (void)fio::rewind(lun);
    const Generation g = generation(r);
    (void)fio::rewind(lun);
    if (g == Generation::NONE) {
        frame::ERRTXT("RDRACO", "No current or damping coefficients found on KVETO file", 1);
        ierr = FAIL;
        return;
    }
    Work wq, wl;
    if (g == Generation::OLD) {
        ierr = read_old(r, ccurd_id);
        if (ierr != 0) return;
        constexpr int MXDIR = 40;
        std::array<std::vector<float>, 4> cu, li;
        for (auto& v : cu) v.assign(MXDIR, 0.0f);
        for (auto& v : li) v.assign(MXDIR, 0.0f);
        OldCoefTable tq{MXDIR, 0, cu[0], cu[1], cu[2], cu[3]}, tl{MXDIR, 0, li[0], li[1], li[2], li[3]};
        OldDamping damp{cdmpq(1), cdmpl(1, 1), cdmpq(2), cdmpl(2, 2), cdmpl(2, 3), cdmpq(3), cdmpl(3, 3), cdmpl(3, 2)};
        int e = 0;
        RDRACO_OLD(lun, frame::UnitList{iunits}.screen(), tq, tl, damp, e);
        const int ncu = tq.n, nli = tl.n;
        if (e != 0) {
            frame::ERRTXT("RDRACO", "Old type current coefficients could not be read", 1);
            ierr = FAIL;
            return;
        }
        const auto work = [](const std::array<std::vector<float>, 4>& t, int n) {
            Work w;
            for (int i = 0; i < n; ++i) {
                w.dir.push_back(t[0][static_cast<std::size_t>(i)]);
                w.c.push_back({t[1][static_cast<std::size_t>(i)], t[2][static_cast<std::size_t>(i)],
                               t[3][static_cast<std::size_t>(i)], 0.0f, 0.0f, 0.0f});
            }
            return w;
        };
        wq = work(cu, ncu);
        wl = work(li, nli);
    } else if (read_present(r, wq, wl, cdmpq, cdmpq_r, cdmpl, ccurd_id) != 0) {
        ierr = FAIL;
        return;
    }
    if (complete(r, wq, ndof, ccurq, ccurq_dir) != 0 || complete(r, wl, ndof, ccurl, ccurl_dir) != 0) {
        ierr = FAIL;
        return;
    }
    if (ccurq_dir.allocated()) {
        for (int i = 2; i <= static_cast<int>(ccurq_dir.extent(1)); ++i) {
            if (!(ccurq_dir(i) > ccurq_dir(i - 1))) {
                frame::ERRTXT("RDRACO", "Direction of current coefficients are not given in increasing order", 1);
                ierr = FAIL;
                return;
            }
        }
    }
    present = 1;
}

}  // namespace hydro
