// RWCKVT: the wave-drift coefficient block (40000..) of a KVETO file with its
// frequency and direction lists and optional damping records.
#include "hydro/rwckvt.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "hydro/symex.hpp"
#include "hydro/cutline.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace hydro {

namespace fio = plat::fio;

namespace {

constexpr std::size_t LLINE = 160;
constexpr int FAIL = -1;

struct Drift {
    int lun, msgunit;
    int last_id = 0;
    std::string line;

    [[nodiscard]] int next() { return read_cut_line(lun, LLINE, line); }
    void closing() const {
        frame::error_banner(msgunit, frame::Banner::return_from, "RWACOF", {.before = 2, .indent = 3});
    }
    [[nodiscard]] int read_error(int ios) const {
        fio::write(msgunit, "(//3X,A/3X,A,I4,A,I5/3X,A,I7)", "ERROR READING INPUT KVETO FILE", "UNIT =", lun,
                   " IOSTAT =", std::abs(ios), "AT OR NEAR IDENTIFIER = ", last_id);
        closing();
        return FAIL;
    }
    [[nodiscard]] int wrong(int id, int wanted) const {
        fio::write(msgunit, "(//3X,A/3X,A,I4,A/3X,A,I7/3X,A,I5)", "ERROR READING DRIFT COEFFICIENTS FROM",
                   "INPUT KVETO FILE ( UNIT = ", lun, ")", "IDENTIFIER =", id, "EXPECTED IDENTIFIER =", wanted);
        closing();
        return FAIL;
    }
    [[nodiscard]] int end() const {
        fio::write(msgunit, "(//3X,A/3X,A,I4,A,I6)", "ERROR CAUSED BY END OF INPUT KVETO FILE", "UNIT =", lun,
                   "  LAST IDENTIFIER : ", last_id);
        closing();
        return FAIL;
    }
    [[nodiscard]] int fault(int ios) const { return ios == fio::IOS_END ? end() : read_error(ios); }
    [[nodiscard]] static int error(std::string_view text) {
        frame::ERRTXT("RWCKVT", text, 1);
        return FAIL;
    }

    // N values on the lines FIRST + 1, FIRST + 2, ..., five to a line.  N
    // comes from the file: V grows with the lines read, not with N.
    [[nodiscard]] int values(int first, int n, std::vector<float>& v) {
        v.clear();
        v.reserve(static_cast<std::size_t>(std::clamp(n, 0, 1000)));
        for (int k = 1; 5 * (k - 1) < n; ++k) {
            const int from = 5 * (k - 1), count = std::min(5, n - from);
            std::vector<float> part(static_cast<std::size_t>(count));
            int id = 0;
            const int ios = fio::read(lun, "*", id, part);
            if (ios != 0) return fault(ios);
            last_id = id;
            if (id != first + k) return wrong(id, first + k);
            v.insert(v.end(), part.begin(), part.end());
        }
        return 0;
    }
    // One record of an identifier and N values (continued over lines).
    [[nodiscard]] int record(std::vector<float>& v) {
        int id = 0;
        const int ios = fio::read(lun, "*", id, v);
        if (ios != 0) return fault(ios);
        last_id = id;
        return 0;
    }

    // The 40000 line (left in LINE); a 15000 record before it refuses the file.
    [[nodiscard]] int find_block() {
        for (;;) {
            const int ios = next();
            if (ios == fio::IOS_END) return end();
            if (ios != 0) continue;
            int id = 0;
            if (fio::read_str(line, "*", id) != 0) continue;
            last_id = id;
            if (id == 15000) {
                frame::ERRTXT("RMAKVT", "Uncoupled roll + pitch extension no  longer supported", 3);
                return FAIL;
            }
            if (id == 40000) return 0;
        }
    }

    // The 40100 line: the numbers of frequencies and directions and the
    // damping key (IWDD 1 for DAMPCOEFF).
    [[nodiscard]] int counts(int& nfre, int& nread, int& iwdd) {
        if (const int ios = next(); ios != 0) return fault(ios);
        int id = 0;
        float xf = 0.0f, xd = 0.0f;
        iwdd = 0;
        const int items = frame::NWORDS(line);
        std::string key;
        const int rs = items < 4 ? fio::read_str(line, "*", id, xf, xd) : fio::read_str(line, "*", id, xf, xd, key);
        if (rs != 0) return read_error(rs);
        last_id = id;
        if (items >= 4) {
            key = std::string(plat::trim_both(key)).substr(0, std::min<std::size_t>(9, key.size()));
            for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            iwdd = key == "DAMPCOEFF" ? 1 : 0;
        }
        if (id != 40100) return wrong(id, 40100);
        nfre = count_of(xf);
        nread = count_of(xd);
        if (nfre < 2) {
            frame::ERRTXT("RWCKVT",
                          plat::trim(fio::format("(A,I0)", " Wrong number of frequencies read from file: ", nfre)), 1);
            (void)dialogue::pause();
            return FAIL;
        }
        if (nread < 2) return error("Directions 0, 180 or 360 of wave drift coefficients are missing");
        return 0;
    }

    // The NFRE frequencies into F and FRE; they must increase.
    [[nodiscard]] int frequencies(int nfre, std::vector<float>& f, plat::Array1<float>& fre) {
        if (const int e = values(40200, nfre, f); e != 0) return e;
        fre.allocate(nfre);
        for (int i = 1; i <= nfre; ++i) fre(i) = f[static_cast<std::size_t>(i - 1)];
        for (int i = 1; i < nfre; ++i)
            if (!(f[static_cast<std::size_t>(i)] > f[static_cast<std::size_t>(i - 1)]))
                return error("Frequencies of wavedrift coefficients are not in increasing order");
        return 0;
    }

    // The NREAD directions (degrees) into D: increasing from 0 to 180
    // (MIRROR) or to 360.
    [[nodiscard]] int directions(int nread, std::vector<float>& d, bool& mirror) {
        if (const int e = values(40300, nread, d); e != 0) return e;
        for (int i = 1; i < nread; ++i)
            if (!(d[static_cast<std::size_t>(i)] > d[static_cast<std::size_t>(i - 1)]))
                return error("Directions of wavedrift coefficients are not in increasing order");
        mirror = false;
        if (!frame::EQTOL(d.front(), 0.0f))
            return error("Directions 0, 180 or 360 of wave drift coefficients are missing");
        if (frame::EQTOL(d.back(), 180.0f)) {
            mirror = true;
        } else if (!frame::EQTOL(d.back(), 360.0f)) {
            return error("Directions 0, 180 or 360 of wave drift coefficients are missing");
        }
        return 0;
    }

    // NV, the values of the first drift record, read without taking it.
    [[nodiscard]] int record_width(int& nv) {
        if (const int ios = next(); ios != 0) return fault(ios);
        if (fio::backspace(lun) != 0) return read_error(1);
        nv = frame::NWORDS(line) - 1;
        return 0;
    }

    // NCASE records of WIDTH values appended to ALL as they are read: the
    // count comes from the file, so tables the file cannot fill cost no
    // memory.
    [[nodiscard]] int collect(long long ncase, std::size_t width, std::vector<float>& all) {
        std::vector<float> v(width);
        all.reserve(static_cast<std::size_t>(std::min(ncase, 10000LL)) * width);
        for (long long n = 0; n < ncase; ++n) {
            if (const int e = record(v); e != 0) return e;
            all.insert(all.end(), v.begin(), v.end());
        }
        return 0;
    }
};

// The drift records COEFS (WIDTH values each, directions outer) into CWAD:
// six-value records in a 3-DOF read keep 1, 2 and 6.
void fill_coefficients(plat::Array3<float>& cwad, const std::vector<float>& coefs, int nread, int nfre, int ndof,
                       bool six_of_three, std::size_t width) {
    std::size_t at = 0;
    for (int k = 1; k <= nread; ++k)
        for (int i = 1; i <= nfre; ++i, at += width) {
            const float* v = coefs.data() + at;
            if (six_of_three) {
                cwad(i, k, 1) = v[0];
                cwad(i, k, 2) = v[1];
                cwad(i, k, 3) = v[5];
            } else {
                for (int c = 1; c <= ndof; ++c) cwad(i, k, c) = v[c - 1];
            }
        }
}

// The damping records DAMPS (nine values each) into the rows surge, sway and
// YAW of WDDC.
void fill_damping(plat::Array4<float>& wddc, const std::vector<float>& damps, int nread, int nfre, int yaw) {
    std::size_t at = 0;
    for (int k = 1; k <= nread; ++k)
        for (int i = 1; i <= nfre; ++i, at += 9) {
            const int rows[3] = {1, 2, yaw};
            for (int q = 0; q < 3; ++q)
                for (int c = 1; c <= 3; ++c) wddc(i, k, rows[q], c) = damps[at + static_cast<std::size_t>(3 * q + c - 1)];
        }
}

// The damping of the half circle mirrored about the centre plane.
void mirror_damping(plat::Array4<float>& wddc, int nread, int nfre, int yaw) {
    const float s[3] = {1.0f, -1.0f, -1.0f};
    const int rows[3] = {1, 2, yaw};
    for (int j = 1; j <= nread - 1; ++j)
        for (int i = 1; i <= nfre; ++i)
            for (int q = 0; q < 3; ++q)
                for (int c = 1; c <= 3; ++c)
                    wddc(i, nread + j, rows[q], c) = s[q] * s[c - 1] * wddc(i, nread - j, rows[q], c);
}

}  // namespace

void RWCKVT(int lun, bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& dir, plat::Array1<float>& fre,
            plat::Array4<float>& wddc, int& iwdd, std::string& idtext, int msgunit, int& ierr) {
    ierr = 0;
    frame::ERRCLR();
    frame::SETTOL(0.001f);
    dir.deallocate();
    fre.deallocate();
    cwad.deallocate();
    wddc.deallocate();
    const int ndof = dof6 ? 6 : 3;
    Drift r{lun, msgunit, 0, {}};
    (void)fio::rewind(lun);

    if ((ierr = r.find_block()) != 0) return;
    plat::assign(idtext, r.line.size() > 5 ? std::string_view(r.line).substr(5, 132) : std::string_view());
    int nfre = 0, nread = 0;
    if ((ierr = r.counts(nfre, nread, iwdd)) != 0) return;

    std::vector<float> f, d;
    bool mirror = false;
    if ((ierr = r.frequencies(nfre, f, fre)) != 0) return;
    if ((ierr = r.directions(nread, d, mirror)) != 0) return;
    const int nout = mirror ? 2 * nread - 1 : nread;
    dir.allocate(nout);
    for (int i = 1; i <= nread; ++i) dir(i) = d[static_cast<std::size_t>(i - 1)] * plat::fm::pi_f / 180.0f;

    // The records are taken as they are read and the tables are made once all
    // are there.
    int nv = 0;
    if ((ierr = r.record_width(nv)) != 0) return;
    const bool six_of_three = ndof == 3 && nv == 6;
    const long long ncase = static_cast<long long>(nread) * nfre;
    std::vector<float> coefs, damps;
    const std::size_t width = six_of_three ? 6 : static_cast<std::size_t>(ndof);
    if ((ierr = r.collect(ncase, width, coefs)) != 0) return;
    if (iwdd == 1 && (ierr = r.collect(ncase, 9, damps)) != 0) return;

    cwad.allocate(nfre, nout, ndof);
    if (iwdd == 1) {
        wddc.allocate(nfre, nout, ndof, 3);
        wddc.fill(0.0f);
    } else {
        wddc.allocate(0, 0, 0, 0);
    }
    fill_coefficients(cwad, coefs, nread, nfre, ndof, six_of_three, width);
    const int yaw = ndof;  // the damping row of yaw: 3 or 6
    if (iwdd == 1) fill_damping(wddc, damps, nread, nfre, yaw);

    // The half circle mirrored about the centre plane.
    if (mirror) {
        SYMEX3(dir, cwad);
        if (iwdd == 1) mirror_damping(wddc, nread, nfre, yaw);
    }
}

}  // namespace hydro
