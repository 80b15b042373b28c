// WRKVT6 and WRKVT3, the KVETO file writers, with their direction lists
// (INDEXX, prepare_directions).
#include "presentation/kveto.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "files/filadm.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/vessel_dat.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// Writes the vessel data held in VESSEL_DAT to a text file of numbered records, in a six-column or
// a three-column layout. write_kveto asks for and opens the file, then has one Writer put out the
// blocks in a fixed order, with formats and column count taken from a Layout. Wind,
// transfer-function and drift tables first pass through prepare_directions, which returns sorted
// directions together with the index of the held data for each. The current block tells the wind
// block whether the shared heading record is already out. A table too large for the numbering is
// skipped and counted, and the result is then -1.
constexpr int LUN = 22;
constexpr int MSGUNIT = 6;
constexpr float RAD2DEG = plat::fm::rad_to_deg_f;
// These limits come from the identifier arithmetic. In 41000 + 100 j + i, frequency 101 of
// direction 1 would give 41201, the same as frequency 1 of direction 2. In 30000 + 1000 j + 100 l
// + i, a tenth direction would run into the 40000 block. Row 100 from 23100 would reach 23200, the
// base of the next set.
constexpr int MAXDIR_ID = 9, MAXFRE_ID = 99, MAXROW_ID = 99;

}  // namespace

// Sorts positions only; arr is left as it is. While l is above 1 the loop builds a heap with the
// largest value on top; after that it moves the top to the end of the shrinking range and sifts
// the displaced entry down. For 30, 10, 20 the result is 2, 3, 1. The positions are 1-based, which
// callers must allow for when indexing vectors.
void INDEXX(int n, std::span<const float> arr, std::span<int> indx) {
    if (n < 1) return;
    auto a = [&](int j) { return arr[static_cast<std::size_t>(j - 1)]; };
    auto ix = [&](int j) -> int& { return indx[static_cast<std::size_t>(j - 1)]; };
    for (int j = 1; j <= n; ++j) ix(j) = j;
    // A single entry must leave here: the loop stops when ir falls to exactly 1, and starting from
    // 1 it would step past that to 0.
    if (n == 1) return;
    int l = n / 2 + 1, ir = n;
    for (;;) {
        int indxt = 0;
        if (l > 1) {
            --l;
            indxt = ix(l);
        } else {
            indxt = ix(ir);
            ix(ir) = ix(1);
            if (--ir == 1) {
                ix(1) = indxt;
                return;
            }
        }
        const float q = a(indxt);
        int i = l, j = l + l;
        while (j <= ir) {
            // Takes the larger of the two children. The test j < ir comes first because entries
            // beyond ir are already in their final place and no longer belong to the heap.
            if (j < ir && a(ix(j)) < a(ix(j + 1))) ++j;
            if (q < a(ix(j))) {
                ix(i) = ix(j);
                i = j;
                j += j;
            } else {
                j = ir + 1;
            }
        }
        ix(i) = indxt;
    }
}

// Held directions of 0, 90, 180, 270 and 360 degrees form a full circle, so four are turned, to
// 180, 270, 0 and 90. Sorted, deg is 0, 90, 180, 270 with held 3, 4, 1, 2, and the closing entry
// is 360 with held 3.
PreparedDirections prepare_directions(const plat::Array1<float>& dir, int n) {
    PreparedDirections p;
    if (n < 1) return p;
    // A full circle repeats its first direction one turn later as its last.
    const bool full = n >= 2 && std::fabs(dir(n) - dir(1) - plat::fm::two_pi_f) < 1.0e-3f;
    const int m = full ? n - 1 : n;
    std::vector<float> d(static_cast<std::size_t>(m));
    for (int i = 1; i <= m; ++i) {
        float v = dir(i) * RAD2DEG + 180.0f;
        // Values just below a full turn are wrapped as well, so rounding cannot leave north at the
        // end of the list. For example 179.95 turns into 359.95, wraps to -0.05 and is set to 0 by
        // the next line.
        if (v > 359.9f) v -= 360.0f;
        if (std::fabs(v) < 0.1f) v = 0.0f;
        d[static_cast<std::size_t>(i - 1)] = v;
    }
    std::vector<int> ix(static_cast<std::size_t>(m));
    INDEXX(m, d, ix);
    for (int j = 0; j < m; ++j) {
        p.deg.push_back(d[static_cast<std::size_t>(ix[static_cast<std::size_t>(j)] - 1)]);
        p.held.push_back(ix[static_cast<std::size_t>(j)]);
    }
    // The closing entry points to the same held data as the first, so the table written is
    // periodic. It also counts towards the direction limit checked by fits.
    if (full) {
        p.deg.push_back(p.deg.front() + 360.0f);
        p.held.push_back(p.held.front());
    }
    return p;
}

namespace {

/// The layouts of one of the two file kinds.
struct Layout {
    bool dof6;
    int ndof;                   ///< columns of the coefficient and matrix records
    const char* text;           ///< text records
    const char* matrix;         ///< matrix rows and single coefficients
    const char* coef;           ///< direction and coefficients
    const char* flist;          ///< frequency lists and the depth
    const char* dlist;          ///< direction lists
    const char* tf;             ///< amplitude and phase
};
// The coefficient format has seven fields, one direction and six columns. The matrix format has
// nine, which the damping records fill completely; shorter records just stop at their last value.
const Layout L6{true, 6, "(I5,2X,A)", "(I5,9G13.5)", "(I5,7G13.5)", "(I5,9G13.5)", "(I5,9G13.5)", "(I5,9G13.5)"};
const Layout L3{false, 3, "(I5,2X,A)", "(I5,9E12.4)", "(I5,F12.2,5E13.5)", "(I5,9E12.4)", "(I5,5F12.2)",
                "(I5,E12.4,F12.2)"};

/// The program's degree of freedom of column c (1..ndof) of the file, in a
/// table of EXTENT columns: 3-column tables are surge, sway, yaw.
int column(int c, long extent) { return static_cast<int>(std::min<long>(c, extent)); }

class Writer {
public:
    Writer(const Layout& lay, float watdep) : l_(lay), watdep_(watdep) {}

    int failures = 0;

    void text(int id, const plat::Text<132>& t) {
        if (l_.dof6) (void)fio::write(LUN, l_.text, id, t);
        else (void)fio::write(LUN, l_.text, id, t.trimmed());
    }
    void count(int id, int a) { (void)fio::write(LUN, "(I5,2(5X,I5))", id, a); }
    void count(int id, int a, int b) { (void)fio::write(LUN, "(I5,2(5X,I5))", id, a, b); }
    void leading(int id, std::span<const float> v) { (void)fio::write(LUN, "(I5,4F15.4)", id, v); }
    /// A list of values, five to a record, identifiers BASE + 1, BASE + 2, ...
    void list(int base, const std::vector<float>& v, const char* f) {
        // Twelve values with base 30100 become records 30101 and 30102 with five values each and
        // 30103 with two. An empty list writes nothing.
        for (std::size_t k = 0; k < v.size(); k += 5)
            row(base + static_cast<int>(k / 5) + 1,
                std::vector<float>(v.begin() + static_cast<long>(k), v.begin() + static_cast<long>(std::min(v.size(), k + 5))), f);
    }
    /// One record: the identifier and the values (held by value, so that a
    /// computed value lives until it is written).
    void row(int id, const std::vector<float>& v, const char* f) { (void)fio::write(LUN, f, id, v); }

    /// Refuses a table whose identifiers would collide.
    bool fits(const char* what, int ndir, int maxdir, int nfre, int maxfre) {
        // Callers ask this before writing the first record of a block, so a refused table leaves
        // no partial block behind. Tables without frequencies pass 0 for both frequency arguments.
        if (ndir <= maxdir && nfre <= maxfre) return true;
        const std::string lines[] = {
            std::string(what) + " not written to the KVETO file:",
            fio::format("(A,I4,A,I4,A)", "their records number at most", maxdir, " directions and", maxfre,
                        " frequencies;"),
            fio::format("(A,I4,A,I4,A)", "the table holds", ndir, " directions and", nfre, " frequencies"),
        };
        frame::DVKERR(l_.dof6 ? "WRKVT6" : "WRKVT3", std::nullopt, lines, 1, MSGUNIT);
        ++failures;
        return false;
    }

    void mass() {
        auto& v = model::VESSEL_DAT;
        if (v.mass_present == 0 || !v.mass.allocated() || !v.mass2.allocated()) return;
        text(11000, v.mass_id);
        const int n = static_cast<int>(std::min<long>(l_.ndof, v.mass.extent(1)));
        for (int i = 1; i <= n; ++i) {
            std::vector<float> li;
            for (int j = 1; j <= n; ++j) li.push_back(v.mass2(i, j));
            row(11100 + i, li, l_.matrix);
        }
        // The second group is mass minus mass2, so the two groups add up to mass again. An element
        // of 150 in mass and 100 in mass2 is written as 100 and 50.
        for (int i = 1; i <= n; ++i) {
            std::vector<float> li;
            for (int j = 1; j <= n; ++j) li.push_back(v.mass(i, j) - v.mass2(i, j));
            row(11200 + i, li, l_.matrix);
        }
    }

    void stiffness() {
        auto& v = model::VESSEL_DAT;
        // The default text is stored in VESSEL_DAT itself, so it remains there after the file is
        // written. A leading null character counts as blank, as text never set may hold one.
        if (v.stif_id.blank() || v.stif_id(1) == '\0') v.stif_id = "Hydrostatic stiffness";
        text(12000, v.stif_id);
        leading(12100, v.stif_r);
        for (int i = 1; i <= 3; ++i) {
            std::vector<float> li;
            for (int j = 1; j <= 3; ++j) li.push_back(v.stif(i, j));
            row(12100 + i, li, l_.matrix);
        }
    }

    /// The coefficient records of one current set, directions as held.
    void current_set(int base, const plat::Array2<float>& c, const plat::Array1<float>& dir, int n) {
        // Unlike the wind directions, these are only converted to degrees, neither turned by 180
        // nor sorted. With n = 0 the table is not touched, which current() relies on when one set
        // is absent.
        for (int i = 1; i <= n; ++i) {
            std::vector<float> li;
            li.push_back(dir(i) * RAD2DEG);
            for (int k = 1; k <= l_.ndof; ++k) li.push_back(c(i, column(k, c.extent(2))));
            row(base + i, li, l_.coef);
        }
    }

    bool current() {
        auto& v = model::VESSEL_DAT;
        if (v.ccur_present == 0) return false;
        const int nq = v.ccurq.allocated() && v.ccurq_dir.allocated() ? static_cast<int>(v.ccurq_dir.extent(1)) : 0;
        const int nl = v.ccurl.allocated() && v.ccurl_dir.allocated() ? static_cast<int>(v.ccurl_dir.extent(1)) : 0;
        if (!fits("Current coefficients", std::max(nq, nl), MAXROW_ID, 0, 0)) return false;
        text(20000, v.ccurd_id);
        count(23100, nq, nl);
        current_set(23100, v.ccurq, v.ccurq_dir, nq);
        current_set(23200, v.ccurl, v.ccurl_dir, nl);
        if (v.cdmpq.allocated()) {
            leading(23500, std::span<const float>(v.cdmpq_r).first(l_.dof6 ? 3 : 2));
            const int n = static_cast<int>(std::min<long>(l_.ndof, v.cdmpq.extent(1)));
            for (int i = 1; i <= n; ++i) row(23500 + i, {v.cdmpq(i)}, l_.matrix);
        }
        if (v.cdmpl.allocated()) {
            leading(23600, v.cdmpl_r);
            const int n = static_cast<int>(std::min<long>(l_.ndof, v.cdmpl.extent(1)));
            for (int i = 1; i <= n; ++i) {
                std::vector<float> li;
                for (int j = 1; j <= n; ++j) li.push_back(v.cdmpl(i, j));
                row(23600 + i, li, l_.matrix);
            }
        }
        return true;
    }

    void wind(bool current_written) {
        auto& v = model::VESSEL_DAT;
        if (v.cwin_present == 0 || !v.cwin.allocated() || !v.cwin_dir.allocated()) return;
        const auto p = prepare_directions(v.cwin_dir, static_cast<int>(v.cwin_dir.extent(1)));
        const int n = static_cast<int>(p.deg.size());
        if (!fits("Wind coefficients", n, MAXROW_ID, 0, 0)) return;
        // Both blocks share the 20000 heading record. It is written here only if current()
        // returned false, which covers both absent data and a refused current table.
        if (!current_written) text(20000, v.wind_id);
        count(24100, n);
        for (int i = 1; i <= n; ++i) {
            std::vector<float> li;
            li.push_back(p.deg[static_cast<std::size_t>(i - 1)]);
            // The direction comes from the sorted list but the coefficients from the held row, so
            // each value stays with its own direction.
            const int h = p.held[static_cast<std::size_t>(i - 1)];
            for (int k = 1; k <= l_.ndof; ++k) li.push_back(v.cwin(h, column(k, v.cwin.extent(2))));
            row(24100 + i, li, l_.coef);
        }
    }

    void transfer_functions() {
        auto& v = model::VESSEL_DAT;
        if (v.wfm_present <= 0 || !v.wfm.allocated() || !v.wfm_fre.allocated() || !v.wfm_dir.allocated()) return;
        const int nf = static_cast<int>(v.wfm_fre.extent(1));
        const auto p = prepare_directions(v.wfm_dir, static_cast<int>(v.wfm_dir.extent(1)));
        const int nd = static_cast<int>(p.deg.size());
        if (!fits("Motion transfer functions", nd, MAXDIR_ID, nf, MAXFRE_ID)) return;
        text(30000, v.wfm_id);
        count(30100, nf);
        std::vector<float> fre(static_cast<std::size_t>(nf));
        for (int i = 1; i <= nf; ++i) fre[static_cast<std::size_t>(i - 1)] = v.wfm_fre(i);
        list(30100, fre, l_.flist);
        count(30200, nd, 0);
        list(30200, p.deg, l_.dlist);
        row(30300, {watdep_}, l_.flist);
        // The depth record above keeps the caller's value; only the wave numbers use 1000 m when
        // the depth is below 1 m, since they need a usable depth.
        const float h = watdep_ >= 1.0f ? watdep_ : 1000.0f;
        std::vector<float> k(static_cast<std::size_t>(nf));
        for (int i = 1; i <= nf; ++i) k[static_cast<std::size_t>(i - 1)] = frame::WAVN(v.wfm_fre(i), plat::fm::gravity_f, h);
        const int nmot = static_cast<int>(std::min<long>(6, v.wfm.extent(3)));
        for (int j = 1; j <= nd; ++j) {
            const int hd = p.held[static_cast<std::size_t>(j - 1)];
            for (int l = 1; l <= nmot; ++l)
                for (int i = 1; i <= nf; ++i) {
                    const std::complex<float> z = v.wfm(i, hd, l);
                    float a = std::sqrt(z.real() * z.real() + z.imag() * z.imag());
                    // Motions 4 to 6 are rotations, and dividing by the wave number relates them
                    // to wave slope instead of wave amplitude. An amplitude of 0.02 at a wave
                    // number of 0.01 is written as 2.
                    if (l >= 4) a /= k[static_cast<std::size_t>(i - 1)];
                    const float ph = frame::ARCTAN(z.imag(), z.real()) * RAD2DEG;
                    // Direction 2, motion 3, frequency 15 gets identifier 32315.
                    row(30000 + 1000 * j + 100 * l + i, {a, ph}, l_.tf);
                }
        }
    }

    void drift(float charlen) {
        auto& v = model::VESSEL_DAT;
        if (v.cwad_present == 0 || !v.cwad.allocated() || !v.cwad_fre.allocated() || !v.cwad_dir.allocated()) return;
        const int nf = static_cast<int>(v.cwad_fre.extent(1));
        const auto p = prepare_directions(v.cwad_dir, static_cast<int>(v.cwad_dir.extent(1)));
        const int nd = static_cast<int>(p.deg.size());
        if (!fits("Wave-drift coefficients", nd, MAXDIR_ID, nf, MAXFRE_ID)) return;
        const bool damping = v.wdd_present == 1 && v.wddc.allocated();
        text(40000, v.drift_id);
        // The heading keeps its fields in the same columns with or without damping: nine blanks
        // stand in for the word and 0.0 for the length.
        if (l_.dof6) {
            if (damping) (void)fio::write(LUN, "(I5,2(5X,I5),A9,1X,F6.1)", 40100, nf, nd, "DAMPCOEFF", charlen);
            else (void)fio::write(LUN, "(I5,2(5X,I5),A9,1X,F6.1)", 40100, nf, nd, "         ", 0.0f);
        } else {
            (void)fio::write(LUN, "(I5,2(5X,I5),A12)", 40100, nf, nd, damping ? "DAMPCOEFF" : "         ");
        }
        std::vector<float> fre(static_cast<std::size_t>(nf));
        for (int i = 1; i <= nf; ++i) fre[static_cast<std::size_t>(i - 1)] = v.cwad_fre(i);
        list(40200, fre, l_.flist);
        list(40300, p.deg, l_.dlist);
        for (int j = 1; j <= nd; ++j) {
            const int hd = p.held[static_cast<std::size_t>(j - 1)];
            for (int i = 1; i <= nf; ++i) {
                std::vector<float> li;
                for (int k = 1; k <= l_.ndof; ++k) li.push_back(v.cwad(i, hd, column(k, v.cwad.extent(3))));
                row(41000 + 100 * j + i, li, l_.matrix);
            }
        }
        if (!damping) return;
        // The damping of surge, sway and yaw, three components each, in both
        // file kinds, so that the word DAMPCOEFF always announces records.
        const long nc = v.wddc.extent(3);
        // Picks the columns of surge, sway and yaw: 1, 2, 6 from a six-column table and 1, 2, 3
        // from a three-column one. With three components each, a record carries nine values.
        const int dofs[3] = {1, static_cast<int>(std::min<long>(2, nc)), static_cast<int>(nc)};
        for (int j = 1; j <= nd; ++j) {
            const int hd = p.held[static_cast<std::size_t>(j - 1)];
            for (int i = 1; i <= nf; ++i) {
                std::vector<float> li;
                for (int d : dofs)
                    for (int c = 1; c <= 3; ++c) li.push_back(v.wddc(i, hd, d, c));
                row(42000 + 100 * j + i, li, l_.matrix);
            }
        }
    }

private:
    const Layout& l_;
    float watdep_;
};

int write_kveto(const Layout& lay, float watdep) {
    const char* name_of = lay.dof6 ? "WRKVT6" : "WRKVT3";
    // The name (the default offered anew at each asking) is opened by the
    // frame's checked open; a refused name is asked again, and fails a batch
    // run.
    std::string name;
    const int st = files::open_asked_file(LUN, name, "Name of KVETO file", name_of, MSGUNIT, [&](std::string& answer) {
        // Room for a whole answer line: a longer item than a file name
        // takes is found too long, never cut (the question shows the first 16).
        answer = plat::pad("kvtfil.kvt", dialogue::WHOLE_LINE);
        const int ist = dialogue::ask_text("Name of KVETO file", answer);
        if (ist < 0) frame::DVKERR(name_of, std::nullopt, "No file name given: no KVETO file written", 1, MSGUNIT);
        return ist;
    });
    if (st < 0) return -1;
    Writer w(lay, watdep);
    w.mass();
    if (lay.dof6) w.stiffness();
    // The current block must run before the wind block, which needs to know whether the 20000
    // record has been written.
    const bool cur = w.current();
    w.wind(cur);
    w.transfer_functions();
    w.drift(model::VESSEL_DAT.wdd_charlen);
    (void)fio::close(LUN);
    // A file the system did not take whole is said by its name and the
    // system's reason (a batch run ends there).
    if (frame::report_write_failures() > 0) return -1;
    // A refused table does not stop the writing, so after a -1 from here the file exists and holds
    // the other blocks.
    return w.failures == 0 ? 0 : -1;
}

}  // namespace

int WRKVT6(float watdep) { return write_kveto(L6, watdep); }
int WRKVT3(float watdep) { return write_kveto(L3, watdep); }

}  // namespace presentation
