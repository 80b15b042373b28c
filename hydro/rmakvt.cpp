// RMAKVT: vessel mass, added mass and hydrostatic stiffness from a KVETO file
// (the newer 11000/12000 groups or the old 20000/22100 record).
#include "hydro/rmakvt.hpp"

#include <algorithm>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "hydro/cutline.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace hydro {

namespace fio = plat::fio;

namespace {

// The matrix sizes are counted from lines cut to this length, so a first row must fit within it.
constexpr int LLINE = 132;

// Reading state shared by the group readers below. LINE is the hand-over point: a search stops
// with the wanted record in it, and the next reader takes its first row from there instead of from
// the file. LAST_ID serves the end-of-file message.
struct Kveto {
    int lun;
    int msgunit;
    int last_id = 0;
    std::string line;

    // The next line, cut to 132 characters: 0, fio::IOS_END or a read error.
    [[nodiscard]] int next() { return read_cut_line(lun, LLINE, line); }
    // Characters FROM up to but not including TO, counted from 0: columns(5, 77) gives the 72
    // characters after a five-character identifier. A line that ends sooner gives what it has, or
    // an empty string.
    std::string columns(std::size_t from, std::size_t to) const {
        std::string t = line.size() > from ? line.substr(from, to - from) : std::string();
        return t;
    }
    std::string id5() const { return columns(0, 5); }
    // The first integer of the line, when it has one.
    bool first_int(int& id) const { return fio::read_str(line, "*", id) == 0; }

    // Read failures: the fixed-layout blocks, error 1.
    [[nodiscard]] int end_of_file() const {
        fio::write(msgunit, "(//3X,A/3X,A,I4,A,I6)", "ERROR CAUSED BY END OF INPUT KVETO FILE", "UNIT = ", lun,
                   "    LAST IDENTIFIER :", last_id);
        return error_return();
    }
    [[nodiscard]] int read_error(int ios) const {
        fio::write(msgunit, "(//3X,A/3X,A,I4,A,I5)", "ERROR READING KVETO INPUT FILE", "UNIT=", lun, "      IOSTAT=", ios);
        return error_return();
    }
    [[nodiscard]] int wrong_identifier(int id) const {
        fio::write(msgunit, "(//3X,A/3X,A,I4,A/3X,A,I7/3X,A)", "ERROR READING VESSEL MASS FROM",
                   "INPUT KVETO FILE ( UNIT = ", lun, " )", "IDENTIFIER =", id, "WANTED IDENTIFIER = 22100");
        return error_return();
    }
    [[nodiscard]] int error_return() const {
        frame::error_banner(msgunit, frame::Banner::return_from_marked, "RMAKVT", {.before = 2});
        return 1;
    }
    // Content failures: through ERRTXT, error -1.
    [[nodiscard]] static int content(std::string_view text) {
        frame::ERRTXT("RMAKVT", text, 1);
        return -1;
    }
    // Lines up to the one whose first integer is WANTED; END is the message
    // at the end of the file.
    [[nodiscard]] int find(int wanted, std::string_view end) {
        // On success the matching line stays in LINE for the caller. Lines that do not begin with
        // an integer are passed over, and each integer met on the way becomes LAST_ID, whether it
        // is the wanted one or not.
        for (;;) {
            const int ios = next();
            if (ios == fio::IOS_END) return content(end);
            if (ios != 0) continue;
            int id = 0;
            if (!first_int(id)) continue;
            last_id = id;
            if (id == wanted) return 0;
        }
    }
};

// A matrix of N values a row, its first row on the line in the buffer and
// the further rows from the records that follow; rows and columns MAP of the
// file (1-based) are kept.
[[nodiscard]] int read_matrix(Kveto& k, int n, const std::vector<int>& map, plat::Array2<float>& m) {
    // M must already be allocated to the size of MAP, and the numbers in MAP must lie within 1..N.
    // The rows are held at the file's full size N because MAP refers to file positions; the
    // selection is made only after all the rows have been read.
    const int ndof = static_cast<int>(map.size());
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(n)));
    for (int r = 0; r < n; ++r) {
        int id = 0;
        // A row left out of MAP still has to be consumed to reach the next one, but only its
        // identifier is read. With MAP = {1, 2, 6} that applies to rows 3, 4 and 5.
        const bool keep = std::find(map.begin(), map.end(), r + 1) != map.end();
        int ios = 0;
        if (r == 0)
            ios = fio::read_str(k.line, "*", id, rows[0]);
        else if (keep)
            ios = fio::read(k.lun, "*", id, rows[static_cast<std::size_t>(r)]);
        else
            ios = fio::read(k.lun, "*", id);
        if (ios == fio::IOS_END) return k.content("Unexpexted end of file reading KVETO file");
        if (ios != 0) return k.read_error(ios);
        k.last_id = id;
    }
    // With MAP = {1, 2, 6}, m(3, 1) comes from row 6, column 1 of the file.
    for (int i = 1; i <= ndof; ++i)
        for (int j = 1; j <= ndof; ++j)
            m(i, j) = rows[static_cast<std::size_t>(map[static_cast<std::size_t>(i - 1)] - 1)]
                          [static_cast<std::size_t>(map[static_cast<std::size_t>(j - 1)] - 1)];
    return 0;
}

// The newer type's mass group, from the 11000 line in the buffer.
[[nodiscard]] int rma6kvt(Kveto& k, bool dof6, plat::Array2<float>& mass, plat::Array2<float>& smass, std::string& mass_id) {
    // Reads the structural matrix into SMASS, then the added mass into a local matrix, and forms
    // the total last. The two searches run forward only, so group 11101 has to stand before 11201
    // in the file.
    const int ndof = dof6 ? 6 : 3;
    plat::assign(mass_id, plat::trim(k.columns(5, LLINE)));
    if (const int e = k.find(11101, "Unexpexted end of file reading KVETO file"); e != 0) return e;
    // The first word is the identifier, so a line of 7 words means a matrix of 6 values a row.
    const int n = frame::NWORDS(k.line) - 1;
    std::vector<int> map;
    // A 6-DOF run needs the full matrix. A 3-DOF run takes a 3-value file as it is and picks
    // surge, sway and yaw, numbers 1, 2 and 6, from a 6-value file.
    if (dof6) {
        if (n != 6) return k.content("Expected mass matrix on file to be 6 x 6");
        map = {1, 2, 3, 4, 5, 6};
    } else if (n == 3) {
        map = {1, 2, 3};
    } else if (n == 6) {
        map = {1, 2, 6};
    } else {
        return k.content("Expected mass matrix on file to be 3 x 3 or 6 x 6");
    }
    // Allocated only once the size has been accepted, so a refused size leaves both matrices as
    // RMAKVT released them.
    mass.allocate(ndof, ndof);
    smass.allocate(ndof, ndof);
    if (const int e = read_matrix(k, n, map, smass); e != 0) return e;
    if (const int e = k.find(11201, "Unexpexted end of file reading KVETO file"); e != 0) return e;
    // The same N and MAP are used for both matrices, so the added mass must have as many values a
    // row as the mass did.
    if (frame::NWORDS(k.line) - 1 != n) return k.content("Added mass matrix on file not of the size of the mass matrix");
    plat::Array2<float> added(ndof, ndof);
    if (const int e = read_matrix(k, n, map, added); e != 0) return e;
    for (int i = 1; i <= ndof; ++i)
        for (int j = 1; j <= ndof; ++j) mass(i, j) = smass(i, j) + added(i, j);
    return 0;
}

// The stiffness group, from the 12000 line in the buffer.
[[nodiscard]] int stiffness(Kveto& k, plat::Array2<float>& restor, std::array<float, 2>& sref, std::string& stif_id) {
    // Scans forward to record 12101 and picks up the reference values from 12100 if that record
    // comes before it. Without a 12100 record SREF keeps the value it came in with.
    plat::assign(stif_id, k.columns(5, LLINE));
    for (;;) {
        const int ios = k.next();
        if (ios == fio::IOS_END) return k.content("Unexpected end of KVETO file");
        if (ios != 0) continue;
        int id = 0;
        if (!k.first_int(id)) continue;
        k.last_id = id;
        if (id == 12100) {
            int i = 0;
            float a = 0.0f, b = 0.0f;
            // Read into locals first, so a faulty record leaves SREF unchanged.
            if (const int e = fio::read_str(k.line, "*", i, a, b); e != 0) return k.read_error(e);
            sref = {a, b};
        }
        if (id == 12101) break;
    }
    // Four words are the identifier and three values; a 6-value row is refused here.
    if (frame::NWORDS(k.line) != 4) return k.content("Expected stiffness matrix on file to be 3 x 3");
    // The rows are collected here and copied to RESTOR only when all three have been read, so a
    // failure in the group leaves RESTOR as it was.
    std::array<std::array<float, 3>, 3> c{};
    for (int r = 0; r < 3; ++r) {
        int id = 0;
        auto& row = c[static_cast<std::size_t>(r)];
        // The first row is already in the buffer from the search; the other two come from the
        // records that follow.
        const int ios = r == 0 ? fio::read_str(k.line, "*", id, row[0], row[1], row[2])
                               : fio::read(k.lun, "*", id, row[0], row[1], row[2]);
        if (ios == fio::IOS_END) return k.content("Unexpected end of KVETO file");
        if (ios != 0) return k.read_error(ios);
    }
    // An array of at least 3 x 3 is kept, and only its leading 3 x 3 block is overwritten.
    if (!restor.allocated() || restor.extent(1) < 3 || restor.extent(2) < 3) restor.allocate(3, 3);
    for (int r = 1; r <= 3; ++r)
        for (int s = 1; s <= 3; ++s) restor(r, s) = c[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(s - 1)];
    return 0;
}

// The old type's mass, from the 20000 line in the buffer (3 DOF).
[[nodiscard]] int old_mass(Kveto& k, plat::Array2<float>& mass, plat::Array2<float>& smass, std::string& mass_id) {
    // Only the diagonals are set below, so both matrices are cleared first to give zero couplings.
    mass.allocate(3, 3);
    smass.allocate(3, 3);
    mass.fill(0.0f);
    smass.fill(0.0f);
    plat::assign(mass_id, k.columns(5, 77));
    int id = 0;
    float m = 0.0f, i66 = 0.0f, r1 = 0.0f, r2 = 0.0f, r6 = 0.0f;
    const int ios = fio::read(k.lun, "*", id, m, i66, r1, r2, r6);
    if (ios == fio::IOS_END) return k.end_of_file();
    if (ios != 0) return k.read_error(ios);
    k.last_id = id;
    // The old layout is taken from the record directly after the 20000 line; there is no search
    // for 22100 further on.
    if (id != 22100) return k.wrong_identifier(id);
    smass(1, 1) = m;
    smass(2, 2) = m;
    smass(3, 3) = i66;
    // The ratios r1, r2 and r6 are added mass as a fraction of the structural value: M = 1000 with
    // r1 = 0.1 gives 1000 in SMASS and 1100 in MASS.
    mass(1, 1) = (1.0f + r1) * m;
    mass(2, 2) = (1.0f + r2) * m;
    mass(3, 3) = (1.0f + r6) * i66;
    return 0;
}

}  // namespace

void RMAKVT(int lun, bool dof6, plat::Array2<float>& mass, plat::Array2<float>& smass, std::array<float, 3>& mref,
            plat::Array2<float>& restor, std::array<float, 2>& sref, std::string& mass_id, std::string& stif_id,
            int msgunit, int& ierr) {
    // Both matrices are released at the start, so a result from an earlier call cannot be mistaken
    // for this one. They stay unallocated when the call ends before a mass group has been
    // accepted, as when a 12000 line is met first.
    mass.deallocate();
    smass.deallocate();
    frame::ERRCLR();
    ierr = 0;
    mref = {0.0f, 0.0f, 0.0f};
    Kveto k{lun, msgunit, 0, {}};
    (void)fio::rewind(lun);
    // Looks for a group heading and lets that group's reader consume its records; when the loop
    // goes on, it does so from the line after them. Running out of lines here is a read failure,
    // also in a 6-DOF run whose masses were read but which found no 12000 group.
    for (;;) {
        const int ios = k.next();
        if (ios == fio::IOS_END) {
            ierr = k.end_of_file();
            return;
        }
        if (ios != 0) continue;
        // Compared as text, so a heading counts only when its number fills the first five columns
        // exactly.
        const std::string id = k.id5();
        if (id == "11000") {
            ierr = rma6kvt(k, dof6, mass, smass, mass_id);
            // A 3-DOF run is complete with the mass group; a 6-DOF run goes on looking for the
            // stiffness.
            if (ierr != 0 || !dof6) return;
        } else if (id == "12000") {
            ierr = stiffness(k, restor, sref, stif_id);
            return;
        } else if (id == "15000") {
            ierr = Kveto::content("Uncoupled roll + pitch extension no longer supported");
            return;
        } else if (id == "20000") {
            ierr = dof6 ? Kveto::content("Old KVETO file type incompatible with 6-DOF LF") : old_mass(k, mass, smass, mass_id);
            return;
        }
    }
}

}  // namespace hydro
