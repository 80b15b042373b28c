// Mass, added mass and hydrostatic restoring from the WAMIT run log (RMAWAM)
// and the mass import that stores them in the program's axes (RMASS).
#include "hydro/rmass.hpp"

#include <algorithm>

#include "dialogue/ask.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "hydro/rmakvt.hpp"
#include "hydro/rmaszvf.hpp"
#include "hydro/cutline.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace hydro {
namespace fio = plat::fio;

namespace {

/// The run log read line by line with its line count and the failure
/// messages of the reader.
struct LogReader {
    // NLINE counts the lines read successfully, for the messages. IOS keeps the status of the last
    // read, which is how fail() tells the end of the file from a read error.
    int unit, msgunit, nline = 0, ios = 0;
    std::string line;
    bool next() {
        ios = read_cut_line(unit, 132, line);
        if (ios != 0) return false;
        ++nline;
        return true;
    }
    // Writes the message that fits IOS and sets IERR to 1. A caller that rejects a line which was
    // read without trouble must set IOS itself first, or the message would show status 0.
    void fail(int& ierr) const {
        fio::write(msgunit, "(/)");
        if (ios == fio::IOS_END) {
            fio::write(msgunit, "(3X,A)", "End of file reached");
            fio::write(msgunit, "(3X,I6,A)", nline, " lines read");
        } else {
            fio::write(msgunit, "(3X,A)", "ERROR READING WAMIT INPUT FILE");
            fio::write(msgunit, "(3X,A,I4,A,I5)", "UNIT=", unit, "      IOSTAT=", ios);
        }
        fio::write(msgunit, "(/)");
        frame::error_banner(msgunit, frame::Banner::return_from_marked, "RMAWAM", {.indent = 3});
        ierr = 1;
    }
    bool has(std::string_view key) const { return line.find(key) != std::string::npos; }
    /// First number from OFFSET places after the start of KEY.
    bool value_after(std::string_view key, std::size_t offset, float& v) const {
        // OFFSET counts from the first letter of KEY, so it includes the key: 8 for the seven
        // letters of "Gravity" skips one more character. V is changed only on success, which lets
        // callers keep their default when the number is missing.
        const auto p = line.find(key);
        if (p == std::string::npos || p + offset > line.size()) return false;
        float x = 0;
        const std::string_view rest = std::string_view(line).substr(p + offset);
        if (rest.find_first_not_of(' ') == std::string_view::npos || fio::read_str(rest, "*", x) != 0) return false;
        v = x;
        return true;
    }
};

// For a log that can be read but lacks or contradicts something needed. IERR becomes 1, as for a
// read failure.
void refuse(int msgunit, std::string_view what, int& ierr) {
    fio::write(msgunit, "(/)");
    fio::write(msgunit, "(3X,A)", what);
    fio::write(msgunit, "(/)");
    frame::error_banner(msgunit, frame::Banner::return_from_marked, "RMAWAM", {.indent = 3});
    ierr = 1;
}

// Factor that takes masses from the log's units to the program's. A ratio within about 10 percent
// of 0.001, 1, 1000 or 1000000 is taken as a pure change of units, so 0.00098 gives 0.001 and the
// log's own density is kept. Another ratio is returned as it is, which makes RHO times the factor
// equal to the program's density. RHO must be above 0.
float density_factor(float rho) {
    const float dd = plat::fm::water_density_f / rho;
    if (dd > 0.0009f && dd < 0.0011f) return 0.001f;
    if (dd > 0.9f && dd < 1.1f) return 1.0f;
    if (dd > 900.0f && dd < 1100.0f) return 1000.0f;
    if (dd > 900000.0f && dd < 1100000.0f) return 1000000.0f;
    return dd;
}

}  // namespace

// Works through the log once from the top: header, restoring, mass matrix, then the added mass of
// the chosen period. The order matters, since the header supplies the density, gravity and length
// scale for the later factors and the period to look for. MASS and SMASS must come in allocated N
// x N, with N 3 or 6, and RESTOR at least 3 x 3, because elements are written directly.
void RMAWAM(int unit, int n, plat::Array2<float>& mass, plat::Array2<float>& smass, std::array<float, 3>& mref,
            plat::Array2<float>& restor, std::array<float, 2>& sref, std::string& mass_id, std::string& stif_id,
            int msgunit, int& ierr) {
    frame::ERRCLR();
    ierr = 0;
    // Gravity and length scale keep these defaults when the log has no readable entry for them;
    // period and density have no usable default and are demanded further down.
    float lscale = 1.0f, d = 1.0f, g = plat::fm::gravity_f, rho = 0.0f, tmax = 0.0f;
    bool have_period = false, have_rho = false;
    sref = {0, 0};
    mref = {0, 0, 0};
    plat::assign(mass_id, "Mass from WAMIT file");
    std::string title;
    // A failed rewind gives IERR -1, while the failures met during reading give 1.
    if (fio::rewind(unit) != 0) {
        fio::write(msgunit, "(5X,A)", "WAMIT file could not be rewound");
        ierr = -1;
        return;
    }
    LogReader r{unit, msgunit, 0, 0, {}};
    const int fno[3] = {1, 2, 6};
    // Program freedom to log freedom: in a 3-DOF run 1, 2, 3 become 1, 2, 6; in a 6-DOF run the
    // number is unchanged.
    auto fdof = [&](int i) { return n == 6 ? i : fno[i - 1]; };

    // Header: title, period list, gravity, length scale, density.
    bool seen_input = false, seen_poten = false;
    // Ends at the first readable density. The limit on passes keeps a log without one from being
    // searched indefinitely.
    for (int pass = 0; pass < 10000 && !have_rho; ++pass) {
        if (!r.next()) return r.fail(ierr);
        if (!seen_input && r.has("Input from")) {
            seen_input = true;
            if (!r.next()) return r.fail(ierr);
            title = std::string(plat::trim_both(r.line.substr(0, std::min<std::size_t>(r.line.size(), 50))));
            std::string c;  // runs of blanks reduced to one
            // A blank is dropped when the last character kept is also a blank, so "A   B" becomes
            // "A B".
            for (char ch : title)
                if (!(ch == ' ' && !c.empty() && c.back() == ' ')) c += ch;
            title = c;
        }
        if (!seen_poten) {
            if (!r.has("POTEN")) continue;
            seen_poten = true;
            // The first line after the heading is skipped; the list of periods starts on the
            // second.
            if (!r.next() || !r.next()) return r.fail(ierr);
            float t0 = 0;
            // The list runs on while a line starts with a number not below the first period, and
            // TMAX keeps the last one accepted: 5, 10, 20 and then text gives 20. The line that
            // ends the list is not read again but falls through to the tests below, since it may
            // itself hold gravity or density.
            if (fio::read_str(r.line, "*", t0) == 0) {
                tmax = t0;
                have_period = true;
                for (;;) {
                    if (!r.next()) return r.fail(ierr);
                    float t = 0;
                    if (fio::read_str(r.line, "*", t) != 0 || t0 > t) break;
                    tmax = t;
                }
            }
        }
        // Every line after the period list is looked at for the gravity and
        // length-scale line and for the density line, wherever they stand.
        if (r.has("Gravity") && r.value_after("Gravity", 8, g)) (void)r.value_after("Length scale", 13, lscale);
        if (r.value_after("Water density", 14, rho)) have_rho = true;
    }
    // Written as "not above 0" so that a density which is not a number is refused too. This must
    // come before density_factor, which divides by RHO.
    if (!have_period || !have_rho || !(rho > 0.0f)) {
        return refuse(msgunit,
                      !have_period ? "No list of wave periods found in WAMIT file"
                                   : "No positive water density found in WAMIT file",
                      ierr);
    }
    d = density_factor(rho);

    // Restoring, then the mass matrix.
    bool have_mass = false;
    // The test for the restoring looks at the line already in the buffer before a new one is read,
    // so the line left by the header search is not missed. The loop stops at the mass matrix, so a
    // restoring block is used only when it stands before it; without one, RESTOR and STIF_ID are
    // left alone.
    for (int pass = 0; pass < 10000 && !have_mass; ++pass) {
        if (r.has("gravitational restoring")) {
            // Each rotation adds one power of the length scale: heave-heave takes its square,
            // heave-roll and heave-pitch the cube, the roll and pitch terms the fourth power. A
            // length scale of 10 gives 100, 1000 and 10000 times rho g d.
            const float f0 = rho * g * lscale * lscale * d, f1 = f0 * lscale, f2 = f1 * lscale;
            if (!r.next()) return r.fail(ierr);
            // The column of the colon is taken from the first row and reused for the next two,
            // which therefore need no colon of their own but must be aligned with it.
            const std::size_t col = r.line.find(':');
            auto vals = [&](int k, float* out) {
                if (col == std::string::npos || col + 1 > r.line.size()) return false;
                const std::string_view s = std::string_view(r.line).substr(col + 1);
                return k == 3 ? fio::read_str(s, "*", out[0], out[1], out[2]) == 0
                              : k == 2 ? fio::read_str(s, "*", out[0], out[1]) == 0
                                       : fio::read_str(s, "*", out[0]) == 0;
            };
            float v[3] = {};
            // The log gives the upper triangle as rows of 3, 2 and 1 values, and the mirrored
            // elements are set with them. STIF_ID is assigned only after the third row, so it
            // marks a complete block.
            if (vals(3, v)) {
                restor(1, 1) = v[0] * f0;
                restor(1, 2) = restor(2, 1) = v[1] * f1;
                restor(1, 3) = restor(3, 1) = v[2] * f1;
                if (!r.next()) return r.fail(ierr);
                if (vals(2, v)) {
                    restor(2, 2) = v[0] * f2;
                    restor(2, 3) = restor(3, 2) = v[1] * f2;
                    if (!r.next()) return r.fail(ierr);
                    if (vals(1, v)) {
                        restor(3, 3) = v[0] * f2;
                        plat::assign(stif_id, title);
                    }
                }
            }
        }
        if (!r.next()) return r.fail(ierr);
        if (r.has("mass matrix")) {
            float m[6][6];
            for (int k = 0; k < 6; ++k) {
                if (!r.next()) return r.fail(ierr);
                if (fio::read_str(r.line, "*", m[k][0], m[k][1], m[k][2], m[k][3], m[k][4], m[k][5]) != 0) {
                    // The line itself was read without trouble, so the status is set by hand to
                    // make the message report a syntax error.
                    r.ios = fio::err::LIST_SYNTAX;
                    return r.fail(ierr);
                }
            }
            // All 6 x 6 values are read and the wanted ones picked: with N = 3, smass(3, 1) is row
            // 6, column 1. Only the unit factor applies here; density and length scale do not
            // enter as they do for the added mass.
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) smass(i, j) = d * m[fdof(i) - 1][fdof(j) - 1];
            plat::assign(mass_id, title);
            have_mass = true;
        }
    }
    if (!have_mass) return refuse(msgunit, "No mass matrix found in WAMIT file", ierr);

    // The block of the longest period and its added mass.
    for (;;) {
        if (!r.next()) return r.fail(ierr);
        if (!r.has("Wave period")) continue;
        const auto eq = r.line.find('=');
        float t = 0;
        // The comparison is exact, so the heading must give the same number as the period list. If
        // no block matches, the search runs to the end of the file and fails there.
        if (eq != std::string::npos && fio::read_str(std::string_view(r.line).substr(eq + 1), "*", t) == 0 &&
            t == tmax)
            break;
    }
    // Added mass is scaled by the cube of the length for two translations, the fourth power for a
    // coupling and the fifth for two rotations. A length scale of 10 gives 1000, 10000 and 100000
    // times rho d.
    const float a0 = rho * lscale * lscale * lscale * d, a1 = a0 * lscale, a2 = a1 * lscale;
    // Starts at zero because the table may leave entries out; those then add nothing.
    float a[6][6] = {};
    bool found = false;
    // The table heading must come within 20 lines of the period line. If it does not, this is no
    // failure: MASS becomes the structural mass alone and MASS_ID says so.
    for (int k = 0; k < 20 && !found; ++k) {
        if (!r.next()) return r.fail(ierr);
        if (!r.has("ADDED-MASS")) continue;
        if (!r.next() || !r.next()) return r.fail(ierr);
        found = true;
        for (int e = 0; e < 36; ++e) {
            // One entry a record: I, J, A(I,J), B(I,J); a blank or text
            // record ends the table.
            if (!r.next()) break;
            int i = 0, j = 0;
            float v = 0;
            if (r.line.find_first_not_of(' ') == std::string::npos || fio::read_str(r.line, "*", i, j, v) != 0) break;
            // Checked before the indices are used, since they come straight from the file and
            // address a 6 x 6 array.
            if (i < 1 || i > 6 || j < 1 || j > 6) {
                return refuse(msgunit, fio::format("(A,2I6,A,I6)", "Added-mass index", i, j, " outside 1..6 in line",
                                                   r.nline),
                              ierr);
            }
            // For example entry (3, 5) couples a translation with a rotation and takes a1, while
            // (4, 4) takes a2.
            a[i - 1][j - 1] = v * (i <= 3 && j <= 3 ? a0 : (i >= 4 && j >= 4 ? a2 : a1));
        }
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) mass(i, j) = smass(i, j) + (found ? a[fdof(i) - 1][fdof(j) - 1] : 0.0f);
    plat::assign(mass_id, found ? "WAMIT mass data (struct.+amass_LF)" : "WAMIT mass data (struct.)");
}

// Brings masses from one of three sources into common arrays. KVETO values are passed on as read,
// while those from the interface file and from WAMIT are turned into the program's axes by sign
// changes. For WAMIT, RESTOR must already be allocated, as neither this routine nor RMAWAM does
// it.
void RMASS(int kind, int unit, bool dof6, plat::Array2<float>& mass, plat::Array2<float>& smass,
           std::array<float, 3>& mref, plat::Array2<float>& restor, std::array<float, 2>& sref, std::string& mass_id,
           std::string& stif_id, int msgunit, int& ierr) {
    const int n = dof6 ? 6 : 3;
    // Only writes the message; IERR has been set by the reader that failed. Except for kind 2,
    // four blank lines fill the place where that kind's own four message lines would stand.
    auto fail = [&](std::string_view msg) {
        fio::write(msgunit, "(/)");
        frame::error_banner(msgunit, frame::Banner::routine_mixed5, "RMASS", {.indent = 7});
        fio::write(msgunit, "(A)", "");
        fio::write(msgunit, "(1X,A)", plat::pad(msg, 72));
        if (kind != 2)
            for (int k = 0; k < 4; ++k) fio::write(msgunit, "(1X,A)", std::string(80, ' '));
    };
    // Kind 2 a results interface file, kind 3 WAMIT output; any other name is
    // a KVETO file (kind 1).
    if (kind != 2 && kind != 3) {
        RMAKVT(unit, dof6, mass, smass, mref, restor, sref, mass_id, stif_id, msgunit, ierr);
        if (ierr != 0) fail("Error in reading mass data from KVETO file");
        return;
    }
    if (kind == 2) {
        mass.deallocate();
        smass.deallocate();
        int ibody = 1;
        dialogue::VORNSET(dialogue::vp::NWCK, 2);
        (void)dialogue::ask("Body number", 1.0f, 10.0f, ibody);  // an abandoned answer keeps body 1
        dialogue::VORNSET(dialogue::vp::NWCK, 5);
        mass.allocate(n, n);
        smass.allocate(n, n);
        plat::Array2<float> added(n, n), damping(n, n), c(n, n);
        int ltxt = 72;
        std::string txt(72, ' ');
        std::array<std::string, 4> msg;
        RMASZVF(smass, added, damping, c, ibody, 200, n, ltxt, txt, msg, ierr);
        if (ierr != 0) {
            // A positive status is no less a failure: the body, its matrices
            // or its frequencies were not found, and the lines say which.
            fail(ierr < 0 ? "Error in reading mass data from ZVF file" : "Mass data not found in ZVF file");
            for (const std::string& l : msg) fio::write(msgunit, "(1X,A)", plat::pad(l, 80));
            return;
        }
        // Turning the axes reverses freedoms 2, 3, 5 and 6, so an element changes sign when
        // exactly one of its two freedoms is reversed: (1, 2) does, (2, 3) does not. The 3-DOF
        // signs are those of freedoms 1, 2 and 6.
        const float s6[6] = {1, -1, -1, 1, -1, -1}, s3[3] = {1, -1, -1};
        const float* s = dof6 ? s6 : s3;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                smass(i, j) *= s[i - 1] * s[j - 1];
                // smass(i, j) was turned on the line before, so only the added mass still needs
                // its signs here.
                mass(i, j) = smass(i, j) + added(i, j) * s[i - 1] * s[j - 1];
            }
        mref = {0.0f, 0.0f, 0.0f};
        sref = {0.0f, 0.0f};
        // An array already allocated keeps its size; clearing it removes any stiffness from an
        // earlier import.
        if (!restor.allocated()) restor.allocate(3, 3);
        restor.fill(0.0f);
        // The heave-roll-pitch block of the file's restoring, turned into the
        // program's axes as a WAMIT restoring is: a zero coupling stays 0
        // (not -0, which a written matrix would show as "-0.0000").
        if (n == 6) {
            // Freedoms 3 to 5 of the file go to rows and columns 1 to 3. A 3-DOF run has no heave,
            // roll or pitch in C, so its restoring stays zero.
            for (int r = 1; r <= 3; ++r)
                for (int k = 1; k <= 3; ++k) restor(r, k) = c(r + 2, k + 2);
            model::turn_stiffness_axes(restor);
        }
        plat::assign(stif_id, "");
        // LTXT is handed to the reader and may come back changed. A negative length would turn
        // into a huge unsigned count and take the whole text, so it is held within 0 to 72.
        plat::assign(mass_id, txt.substr(0, static_cast<std::size_t>(std::clamp(ltxt, 0, 72))));
        return;
    }
    mass.deallocate();
    smass.deallocate();
    mass.allocate(n, n);
    smass.allocate(n, n);
    RMAWAM(unit, n, mass, smass, mref, restor, sref, mass_id, stif_id, msgunit, ierr);
    if (ierr != 0) return fail("Error in reading mass data from WAMIT file");
    const float s6[6] = {1, -1, -1, 1, -1, -1}, s3[3] = {1, -1, -1};
    const float* s = dof6 ? s6 : s3;
    // RMAWAM returns MASS with the added mass already included, so both matrices get the same sign
    // change, once each.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            smass(i, j) *= s[i - 1] * s[j - 1];
            mass(i, j) *= s[i - 1] * s[j - 1];
        }
    // The restoring is turned as the interface file's is: its heave-roll and
    // roll-pitch couplings change sign in the program's axes.
    model::turn_stiffness_axes(restor);
}

}  // namespace hydro
