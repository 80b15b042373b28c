// RWFMKVT: the transfer-function block (30000..) of a KVETO file.
#include "hydro/rwfmkvt.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/dvkerr.hpp"
#include "hydro/read5.hpp"
#include "hydro/wamit.hpp"
#include "hydro/cutline.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace hydro {

namespace fio = plat::fio;

namespace {

// Reads the transfer-function block front to back: the header line is searched for, then come the
// frequency and direction lists, the water depth and the data records. A failing step reports its
// message and returns a negative status, which ends the read at once. The counts come from the
// file, so the table is allocated only after the last record has been read.
constexpr std::size_t LLINE = 132;

[[nodiscard]] int fail(std::string_view text, int status, int severity = 1) {
    frame::ERRTXT("RWFMKVT", text, severity);
    return status;
}

[[nodiscard]] int next_line(int lun, std::string& line) { return read_cut_line(lun, LLINE, line); }

[[nodiscard]] int wrong_identifier(int wanted, int got) {
    return fail(fio::format("(A,I5,A,I5)", "ERROR wrong identifier - Expected ", wanted, ", got ", got), -1);
}
[[nodiscard]] int line_error(int id) {
    return fail(plat::trim(fio::format("(A,1X,I0)", " Reading transfer functions: Error on line", id)), -1);
}

// The next line, whose first item must be the identifier WANTED.
[[nodiscard]] int record_line(int lun, int wanted, std::string& line, int& id) {
    const int ios = next_line(lun, line);
    if (ios == fio::IOS_END) return fail("Unexpected end of KVETO file reading transfer functions", -1);
    if (ios != 0 || fio::read_str(line, "*", id) != 0) return line_error(0);
    return id == wanted ? 0 : wrong_identifier(wanted, id);
}

// A list of N values (READ5) that must increase.  N comes from the file:
// the list is sized by the records read, not by N.
[[nodiscard]] int list(plat::Array1<float>& v, int n, int base, std::string_view name, std::string_view order_message, int lun,
         int msgunit) {
    std::vector<float> read;
    int e = 0;
    READ5(read, n, base, name, lun, msgunit, e);
    if (e != 0) return fail("ERROR return from READ5", -2);
    v.allocate(std::max(n, 0));
    for (int i = 1; i <= n; ++i) v(i) = read[static_cast<std::size_t>(i - 1)];
    // The negated comparison refuses equal neighbours and NaN as well as falling values.
    for (int i = 2; i <= n; ++i)
        if (!(v(i) > v(i - 1))) return fail(order_message, -2);
    return 0;
}

[[nodiscard]] int read_all(plat::Array3<std::complex<float>>& wfm, plat::Array1<float>& fre, plat::Array1<float>& dir,
             float& depth, std::string& idtext, int& isympr, int lun, int msgunit) {
    std::string line;
    for (;;) {
        const int ios = next_line(lun, line);
        if (ios == fio::IOS_END) return fail("Transfer functions (ID 30000) not found in vessel file.", -1, 3);
        // Lines that cannot be read or do not start with an integer are passed over; only the
        // 30000 line or the end of the file stops the search.
        if (ios != 0) continue;
        int id = 0;
        if (fio::read_str(line.substr(0, std::min<std::size_t>(5, line.size())), "(I5)", id) != 0) continue;
        if (id == 30000) break;
    }
    plat::assign(idtext, line.size() > 5 ? std::string_view(line).substr(5) : std::string_view());

    int id = 0;
    if (const int e = record_line(lun, 30100, line, id); e != 0) return e;
    float x = 0.0f, y = 0.0f;
    if (fio::read_str(line, "*", id, x) != 0) return line_error(id);
    const int nfre = count_of(x);
    if (const int e = list(fre, nfre, 30100, "WF-frequencies",
                           "Frequencies of transfer functions are not in increasing order", lun, msgunit);
        e != 0)
        return e;

    if (const int e = record_line(lun, 30200, line, id); e != 0) return e;
    if (fio::read_str(line, "*", id, x, y) != 0) return line_error(id);
    const int ndir = count_of(x);
    isympr = static_cast<int>(std::lround(y));
    if (const int e = list(dir, ndir, 30200, "WF-directions", "Directions of transfer functions are not in increasing order",
                           lun, msgunit);
        e != 0)
        return e;

    // The water depth, or the first data record.
    {
        const int ios = next_line(lun, line);
        if (ios != 0 || fio::read_str(line, "*", id) != 0) {
            // With no frequency or no direction there are no data records, so a missing line here
            // is accepted and the depth stays as the caller had it.
            if (nfre > 0 && ndir > 0) return line_error(id);
        } else if (id == 30300) {
            if (fio::read_str(line, "*", id, depth) != 0) return line_error(id);
        } else if (id == 31101) {
            depth = INFINITE_DEPTH;
            // The line just read is already the first data record; stepping back lets the loop
            // below read it again as numbers.
            if (fio::backspace(lun) != 0) return line_error(id);
        } else {
            return line_error(id);
        }
    }

    // The records are taken as they are read and the table is made once all
    // are there: the counts come from the file, so a table the file cannot
    // fill costs no memory.
    const long long nrec = static_cast<long long>(std::max(nfre, 0)) * std::max(ndir, 0) * 6;
    std::vector<std::complex<float>> values;
    // The reservation stops at 100000 records, so a huge count claims no memory before its records
    // arrive; a longer table grows as it is read.
    values.reserve(static_cast<std::size_t>(std::min(nrec, 100000LL)));
    for (long long r = 0; r < nrec; ++r) {
        float a = 0.0f, p = 0.0f;
        // The identifier is read but not compared: the position of a record alone decides its
        // frequency, freedom and direction.
        if (fio::read(lun, "*", id, a, p) != 0) return fail("ERROR in reading TRANSFER function", -2);
        const float phi = p * plat::fm::deg_to_rad_f;
        values.emplace_back(a * std::cos(phi), a * std::sin(phi));
    }
    wfm.allocate(std::max(nfre, 0), std::max(ndir, 0), 6);
    // Frequency runs fastest, then freedom, then direction, as the records stand in the file. With
    // 10 frequencies, record 11 is frequency 1 of freedom 2 in direction 1.
    std::size_t next = 0;
    for (int k = 1; k <= ndir; ++k)
        for (int d = 1; d <= 6; ++d)
            for (int i = 1; i <= nfre; ++i) wfm(i, k, d) = values[next++];
    // Degrees become radians only here, after list has checked their order: 90 gives about 1.571.
    for (int k = 1; k <= ndir; ++k) dir(k) = dir(k) * plat::fm::pi_f / 180.0f;
    return 0;
}

}  // namespace

void RWFMKVT(plat::Array3<std::complex<float>>& wfm, plat::Array1<float>& fre, plat::Array1<float>& dir, float& depth,
             std::string& idtext, int& isympr, int lun, int msgunit, int& ierr) {
    fre.deallocate();
    dir.deallocate();
    wfm.deallocate();
    frame::ERRCLR();
    ierr = 0;
    (void)fio::rewind(lun);
    ierr = read_all(wfm, fre, dir, depth, idtext, isympr, lun, msgunit);
}

}  // namespace hydro
