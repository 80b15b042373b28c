// The EQUILIBRIUM POSITION action of the mooring system computations and the
// placing of vessel points in global axes.
#include "computations/eqpos.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "computations/eqlsolve.hpp"
#include "computations/move.hpp"
#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "model/moorsys.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/syssta.hpp"

namespace computations {

namespace fio = plat::fio;

namespace {

// Runs the equilibrium action from solution to storage. EQPOS has EQLSOLVE find the position,
// prints it with its change, asks whether to adopt it and whether to write it to the report file,
// and offers the printed values to the long-term store. PNTV2G serves it by placing the reference
// point before and after the move. States are packed as 3 or 6 values, and the helpers map them to
// table columns, so values, titles and scales stay matched. POSITION is written only after both
// questions have been answered.
constexpr float kDeg = plat::fm::deg_to_rad_f;  // radians in one degree

// Column titles, unit texts and scales of the six degrees of freedom.
constexpr std::array<const char*, 6> kTitle{"      X   ", "      Y   ", "      Z   ",
                                            "     ROLL ", "    PITCH ", "     YAW  "};
constexpr std::array<const char*, 6> kUnit{"     (m)  ", "     (m)  ", "     (m)  ",
                                           "    (deg) ", "    (deg) ", "    (deg) "};
// Divisors from internal to printed units, indexed by column and not by place in a packed state:
// lengths stay in metres, angles go from radians to degrees.
constexpr std::array<float, 6> kScale{1.0f, 1.0f, 1.0f, kDeg, kDeg, kDeg};
constexpr std::array<const char*, 6> kItem{"X_pos Equilibrium", "Y_pos Equilibrium", "Z_pos Equilibrium",
                                           "ROLL  Equilibrium", "PITCH Equilibrium", "YAW   Equilibrium"};
constexpr std::array<const char*, 6> kItemRp{"X_Pos_RP Equil   ", "Y_Pos_RP Equil   ", "Z_Pos_RP Equil   ",
                                             "ROLL_RP  Equil   ", "PITCH_RP Equil   ", "YAW_RP   Equil   "};

// The columns of a table: all six, or X, Y and YAW.
std::vector<int> columns(int n) { return n == 6 ? std::vector<int>{0, 1, 2, 3, 4, 5} : std::vector<int>{0, 1, 5}; }

// Lines 4 to 9 of a table: titles, units, underlines, values, change.
void table_body(int u, int n, const std::vector<float>& values, const std::vector<float>& change) {
    // Each title, unit and underline piece is 10 characters wide to match F10.2. The change row
    // keeps the same 15-character margin: 5 blanks, the 7 of "Change:" and 3 blanks.
    std::string titles, units, under;
    for (int c : columns(n)) {
        titles += kTitle[static_cast<std::size_t>(c)];
        units += kUnit[static_cast<std::size_t>(c)];
        under += std::string(10, '-');
    }
    fio::write(u, "(15X,A)", titles);
    fio::write(u, "(15X,A)", units);
    fio::write(u, "(15X,A)", under);
    fio::write(u, "(15X,6F10.2)", values);
    fio::write(u, "(A)", "");
    fio::write(u, "(5X,A,3X,6F10.2)", "Change:", change);
}

void equilibrium_table(int u, int n, const std::vector<float>& values, const std::vector<float>& change) {
    fio::write(u, "(A)", "");
    fio::write(u, "(A)", "");
    fio::write(u, "(15X,A)", "* EQUILIBRIUM POSITION *");
    fio::write(u, "(15X,A)", std::string(24, '-'));
    table_body(u, n, values, change);
}

void reference_table(int u, int n, std::span<const float, 3> p, const std::vector<float>& values,
                     const std::vector<float>& change) {
    fio::write(u, "(A)", "");
    fio::write(u, "(A)", "");
    fio::write(u, "(15X,A)", "* EQUILIBRIUM POSITION OF REFERENCE *");
    // The point is identified by its vessel-axes coordinates, while the values printed below it
    // are global.
    fio::write(u, "(15X,A,F8.2,A,F8.2,A,F8.2,A)", "  POINT(", p[0], ",", p[1], ",", p[2], ")");
    fio::write(u, "(15X,A)", std::string(37, '-'));
    table_body(u, n, values, change);
}

// Printed values of the N components of V (scaled column by column).
std::vector<float> printed(int n, std::span<const float> v) {
    // V is packed, so k runs over its elements while cols[k] picks the scale. With n = 3 the
    // heading is v[2] but column 5: 1.5708 rad is divided by kScale[5] and prints as 90.00.
    std::vector<float> out;
    const std::vector<int> cols = columns(n);
    for (std::size_t k = 0; k < cols.size(); ++k)
        out.push_back(v[k] / kScale[static_cast<std::size_t>(cols[k])]);
    return out;
}

// The 6-value state of an N-value position.
std::array<float, 6> state6(std::span<const float> x, int n) {
    // A 3-value state has its heading at index 2, which must move to index 5; heave, roll and
    // pitch become zero, so the vessel is level at its reference height.
    if (n == 6) return {x[0], x[1], x[2], x[3], x[4], x[5]};
    return {x[0], x[1], 0.0f, 0.0f, 0.0f, x[2]};
}

// The lines that the equilibrium at X puts outside their tables: their
// forces there are the ends of their tables (the first point's below it, a
// linear extrapolation beyond it).  Each is named once, with its table's
// range, as the initialisation names a line it places outside its table.
void lines_outside_tables(std::span<const float> X, int unit) {
    using model::MOORSYS;
    // With the mooring part switched off FMTOT adds no line forces, so no table was used and there
    // is nothing to warn about.
    if (model::SYSSTA(model::SS_MOORING) == 0) return;
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    for (int i = 1; i <= nlin; ++i) {
        const int il = MOORSYS.iline(i);
        // Broken lines carry no force in FMMOOR, so their distance does not matter here. Numbers
        // outside the tables are passed over because they would index beyond the line arrays.
        if (il < 1 || il > model::MXLIN || MOORSYS.intact(il) == 0) continue;
        const int ic = MOORSYS.lichar(il);
        if (ic < 1 || ic > model::MXCHA) continue;
        float xhor = 0.0f, dir = 0.0f, zl = 0.0f;
        int st = 0;
        linestatics::FAIRGL_LINE(il, X, xhor, dir, zl, st);
        if (st < 0) return;
        // The same winch-reduced distance that FMMOOR uses for its look-up; testing xhor itself
        // would compare a different length with the table.
        const float d = xhor - MOORSYS.xwinch(il);
        if (linestatics::distance_outside_characteristic(il, d, zl))
            linestatics::warn_distance_outside("EQPOS", 2, il, d, unit);
    }
}

// Puts one yes/no question, its text padded to 72 characters. EQPOS takes an answer of 1 as yes
// and a negative ist as a failed question.
void ask(std::string_view prompt, int idef, int& ians, int& ist) {
    int ifile = 0, iresu = 0;
    int iaux[2] = {0, 0};
    dialogue::YESNO(ifile, iresu, iaux, plat::pad(prompt, 72), idef, ians, ist);
}

}  // namespace

void PNTV2G(std::span<const float, 6> POS, int N, std::span<const float> POINTS, std::span<float> RESULT) {
    // The matrix applies roll first, then pitch, then yaw to a vessel-axes point. With yaw at 90
    // degrees and no roll or pitch, the point (10, 0, 0) turns to (0, 10, 0), to which the vessel
    // position is added.
    const float cy = std::cos(POS[5]), sy = std::sin(POS[5]);
    const float cp = std::cos(POS[4]), sp = std::sin(POS[4]);
    const float cr = std::cos(POS[3]), sr = std::sin(POS[3]);
    const float r[3][3] = {{cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr},
                           {sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr},
                           {-sp, cp * sr, cp * cr}};
    for (int k = 0; k < N; ++k) {
        const std::size_t ip = 3 * static_cast<std::size_t>(k), ir = 6 * static_cast<std::size_t>(k);
        // Stops at the first point that does not fit whole in either span; results of earlier
        // points stay and later elements are not touched.
        if (ip + 3 > POINTS.size() || ir + 6 > RESULT.size()) return;
        for (int i = 0; i < 3; ++i)
            RESULT[ir + static_cast<std::size_t>(i)] = POS[static_cast<std::size_t>(i)] + r[i][0] * POINTS[ip] +
                                                       r[i][1] * POINTS[ip + 1] + r[i][2] * POINTS[ip + 2];
        for (int i = 3; i < 6; ++i) RESULT[ir + static_cast<std::size_t>(i)] = POS[static_cast<std::size_t>(i)];
    }
}

void EQPOS(std::span<float> POSITION, std::span<const float, 3> REFPNT, std::span<const int> UNITS, int& ISTAT) {
    ISTAT = 0;
    // Units are picked by position in the list, and a list too short to hold one falls back to a
    // fixed number: 6 for print and messages, 20 for the report file.
    const int outunit = UNITS.size() > 1 ? UNITS[1] : 6;
    const int repunit = UNITS.size() > 3 ? UNITS[3] : 20;
    const int msgunit = UNITS.size() > 10 ? UNITS[10] : 6;
    const int n = static_cast<int>(POSITION.size());
    if (n != 3 && n != 6) {
        frame::DVKERR("EQPOS", 1, fio::format("(A,1X,I0)", "Wrong number of motion DOFS", n), 1, msgunit);
        ISTAT = -1;
        return;
    }
    const auto un = static_cast<std::size_t>(n);

    std::vector<float> x(un);
    // POSITION goes in as the starting point and x receives the result, so a failed solution can
    // return here with the caller's position intact.
    EQLSOLVE(n, POSITION, x, UNITS, ISTAT);
    if (ISTAT < 0) return;
    lines_outside_tables(x, msgunit);

    std::vector<float> change(un);
    for (std::size_t k = 0; k < un; ++k) change[k] = x[k] - POSITION[k];
    // Heading is the last component in both layouts: index 2 of 3 or index 5 of 6.
    const std::size_t ih = un - 1;
    x[ih] = frame::ANG2PI(x[ih]);
    change[ih] = frame::ANG2PI(change[ih]);
    // Roll and pitch exist only in the 6-value layout. They are reduced by ANGPI, whereas the
    // heading goes through ANG2PI.
    if (n == 6)
        for (std::size_t k : {std::size_t{3}, std::size_t{4}}) {
            x[k] = frame::ANGPI(x[k]);
            change[k] = frame::ANGPI(change[k]);
        }
    equilibrium_table(outunit, n, printed(n, x), printed(n, change));

    // A point at the vessel origin would only repeat the first table, since PNTV2G then returns
    // the vessel position itself; the second table therefore needs an offset of more than 1 mm.
    const bool refdef = std::sqrt(REFPNT[0] * REFPNT[0] + REFPNT[1] * REFPNT[1] + REFPNT[2] * REFPNT[2]) > 0.001f;
    std::vector<float> refval, refchg;
    if (refdef) {
        // The start and the equilibrium are both widened to 6 values because PNTV2G needs all
        // three angles. The point's change includes the effect of rotation: if the origin stays
        // put and yaw goes from 0 to 90 degrees, a point at (10, 0, 0) changes by -10 in X and +10
        // in Y.
        const std::array<float, 6> s = state6(POSITION, n), e = state6(x, n);
        std::array<float, 6> a{}, b{};
        PNTV2G(s, 1, REFPNT, a);
        PNTV2G(e, 1, REFPNT, b);
        std::vector<float> bv, dv;
        // Packs the 6-value results back to n values in column order, the layout that printed
        // expects.
        for (int c : columns(n)) {
            bv.push_back(b[static_cast<std::size_t>(c)]);
            dv.push_back(b[static_cast<std::size_t>(c)] - a[static_cast<std::size_t>(c)]);
        }
        refval = printed(n, bv);
        refchg = printed(n, dv);
        reference_table(outunit, n, REFPNT, refval, refchg);
    }

    int move = 0, ist = 0;
    ask("Move vessel to equilibrium position?", 1, move, ist);
    if (ist < 0) {
        ISTAT = ist;
        return;
    }
    if (move == 1) model::SYSSTA(model::SS_STATIC_VALID) = 0;
    int tofile = 0;
    ask("Results to file ?", 0, tofile, ist);
    if (ist < 0) {
        ISTAT = ist;
        return;
    }
    if (tofile == 1) {
        std::vector<float> d(un);
        for (std::size_t k = 0; k < un; ++k) d[k] = x[k] - POSITION[k];
        equilibrium_table(repunit, n, printed(n, x), printed(n, d));
        if (refdef) reference_table(repunit, n, REFPNT, refval, refchg);
        fio::write(repunit, "(//9X,A)",
                   move == 1 ? "Vessel is moved to equilibrium position" : "Last position is retained.");
    }
    if (move == 1) {
        // The angles adopted are the reduced ones. This must come before the lines are updated, as
        // they are computed from POSITION. A nonzero status from them is kept in ISTAT, but the
        // results are still offered to the store.
        for (std::size_t k = 0; k < un; ++k) POSITION[k] = x[k];
        // The lines follow the vessel, as they follow an accepted MOVE
        // VESSEL: their directions, tensions and distances become those of
        // the equilibrium, so that a line put in place again (its table made
        // again for a new current, say) keeps its anchor where it stands.
        if (const int st = lines_follow_vessel("EQPOS", POSITION, outunit); st != 0) ISTAT = st;
    }

    // Values and texts are parallel lists and must grow together in the same column order. They
    // hold n entries, or 2n with a reference point: 6 for three degrees of freedom, 12 for six.
    // Angles are stored in degrees, as printed.
    std::vector<float> values = printed(n, x);
    std::vector<std::string> texts;
    for (int c : columns(n)) texts.push_back(plat::pad(kItem[static_cast<std::size_t>(c)], 64));
    if (refdef) {
        values.insert(values.end(), refval.begin(), refval.end());
        for (int c : columns(n)) texts.push_back(plat::pad(kItemRp[static_cast<std::size_t>(c)], 64));
    }
    int lst = 0;
    files::LTS_PICK(values, texts, lst);
    // The position has already been adopted by now if that was asked for; a failure here changes
    // only the status.
    if (lst != 0) {
        frame::DVKERR("EQPOS", 11, "Number of values that can be saved is exceeded", 1, msgunit);
        ISTAT = -1;
    }
}

}  // namespace computations
