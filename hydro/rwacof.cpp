// The wave-drift coefficient import (RWACOF) and the completion of drift
// tables given over a sector or the full circle in the source's convention.
#include "hydro/rwacof.hpp"

#include <algorithm>
#include <array>

#include "dialogue/ask.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "frame/prtcom.hpp"
#include "hydro/rwckvt.hpp"
#include "hydro/rwdczvf.hpp"
#include "hydro/rwfmtra.hpp"
#include "hydro/wamit.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace hydro {
namespace fio = plat::fio;

namespace {
// Directions in drift_complete and kveto are in radians, so the tests for a quarter, half or full
// circle compare against multiples of this value.
constexpr float PI = plat::fm::pi_f;
constexpr int PARUNIT = 50;

// Signs applied to a drift table when its directions are kept, turned or mirrored: s6 by freedom
// for six degrees of freedom, s3 for three, c by damping column. s3 repeats entries 1, 2 and 6 of
// s6, so a sign changed in one has to be changed in the other. s() takes the freedom counted from
// 1.
struct SignSet {
    std::array<float, 6> s6;
    std::array<float, 3> s3;
    std::array<float, 3> c;
    float s(int d, int ndof) const { return ndof == 6 ? s6[d - 1] : s3[d - 1]; }
};
// A: sector kept; B: full circle turned (2pi - theta); C: transverse mirror
// (pi - theta); D: centre-plane mirror (2pi - theta).
constexpr SignSet SA{{1, 1, -1, -1, -1, 1}, {1, 1, 1}, {1, 1, 1}};
// Entry by entry SB is SA times SD: roll gives -1 * -1 = 1, heave -1 * 1 = -1. A full circle that
// is turned and a half circle that is kept and then mirrored therefore end with the same signs,
// and the three sets must stay consistent.
constexpr SignSet SB{{1, -1, -1, 1, -1, -1}, {1, -1, -1}, {1, -1, -1}};
// SC and SD work on values that already carry the SA signs, so they hold only the change across
// the mirror plane.
constexpr SignSet SC{{-1, 1, 1, 1, -1, -1}, {-1, 1, -1}, {-1, 1, -1}};
constexpr SignSet SD{{1, -1, 1, -1, 1, -1}, {1, -1, -1}, {1, -1, -1}};

// With severity 2 the text is not passed on and DVKERR gets the number alone, which is why such
// callers hand in an empty line. The answer to the pause is ignored because the caller has already
// decided how to go on.
void report(int number, int severity, std::string_view line, int msgunit) {
    if (severity == 2)
        frame::DVKERR("RWACOF", number, 2, msgunit);
    else
        frame::DVKERR("RWACOF", number, line, severity, msgunit);
    (void)dialogue::pause();
}
// w and v come direction first with a spare row n + 1, and theta has the same spare entry; the
// completion may write to all three. ierr is set on failure only, so the caller must have it at 0
// beforehand.
void common(plat::Array3<float>& w, plat::Array4<float>& v, plat::Array1<float>& theta, int n, int nfre, int ndof,
            int idamp, bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir, plat::Array4<float>& wddc,
            int& iwdd, const std::string& idtext, int irep, int msgunit, int& ierr);
void interface_file(bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir,
                    plat::Array1<float>& cwad_fre, plat::Array4<float>& wddc, int& iwdd, std::string& idtext,
                    int irep, int msgunit, int& ierr);
void kveto(int iunit, bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir,
           plat::Array1<float>& cwad_fre, plat::Array4<float>& wddc, int& iwdd, std::string& idtext, int msgunit,
           int& ierr);
}  // namespace

// The last direction is judged before anything is allocated, so status 2 leaves the output arrays
// as they were. The inputs are working storage: closing a circle writes row n + 1, and turning one
// overwrites theta.
int drift_complete(plat::Array3<float>& w, plat::Array4<float>& v, plat::Array1<float>& theta, int n, int nfre,
                   int ndof, int idamp, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir,
                   plat::Array4<float>& wddc) {
    const float twopi = PI + PI;
    const float halfpi = PI * 0.5f;
    const bool damp = idamp == 1;
    if (n < 1) return 2;
    int code = 0, nout = 0;
    const float last = theta(n);
    // The quarter is mirrored twice and each mirror shares its middle direction. With 0, 45 and 90
    // degrees n = 3, the first mirror gives 5 directions and the second 9 = 4 * 3 - 3.
    if (frame::EQTOL(last, halfpi)) {
        code = 2;
        nout = 4 * n - 3;
    } else if (frame::EQTOL(last, PI)) {
        code = 1;
        nout = 2 * n - 1;
    } else if (frame::EQTOL(last, twopi)) {
        nout = n;
    } else if (n >= 2 && last > PI && last < twopi) {
        // An open circle such as 0, 60, ..., 300 degrees (n = 6) gets a seventh direction at 360
        // with the values of the first. This is what the spare row is for; without it the writes
        // would run past the arrays.
        theta(n + 1) = twopi;
        for (int d = 1; d <= ndof; ++d)
            for (int f = 1; f <= nfre; ++f) {
                w(n + 1, f, d) = w(1, f, d);
                if (damp)
                    for (int j = 1; j <= 3; ++j) v(n + 1, f, d, j) = v(1, f, d, j);
            }
        ++n;
        nout = n;
    } else {
        // A list ending at 120 degrees, for instance, is neither a full sector nor a circle that
        // can be closed, and is refused.
        return 2;
    }
    // The store has frequency first and direction second, the reverse of w and v. The damping
    // table gets its full size even when there is no damping; iwdd tells the user of the table
    // whether it counts.
    cwad.allocate(nfre, nout, ndof);
    cwad_dir.allocate(nout);
    wddc.allocate(nfre, nout, ndof, 3);
    if (code == 0) {
        // Turning reverses the order: 0, 90, 180, 270, 360 degrees become 360, 270, 180, 90, 0.
        for (int i = 1; i <= n; ++i) theta(i) = frame::ANG2PI(twopi - theta(i));
        // The first and last directions are the same heading, and reduction to one turn can put
        // both at the same end. Setting them explicitly keeps one entry at 0 and one at 2 pi, so
        // the sorted list still spans the closed circle.
        if (frame::EQTOL(theta(1), 0.0f)) theta(1) = twopi;
        if (frame::EQTOL(theta(n), twopi)) theta(n) = 0.0f;
        plat::Array1<float> t(n);
        for (int i = 1; i <= n; ++i) t(i) = theta(i);
        plat::Array1<int> p(n);
        // p(k) is the source position of the k-th smallest direction; directions, coefficients and
        // damping must all be picked through it to stay together.
        SORTIX(t, p);
        for (int k = 1; k <= n; ++k) {
            cwad_dir(k) = t(p(k));
            for (int d = 1; d <= ndof; ++d)
                for (int f = 1; f <= nfre; ++f) {
                    cwad(f, k, d) = SB.s(d, ndof) * w(p(k), f, d);
                    // A damping term takes the sign of its row times that of its column, so
                    // sway-sway keeps its sign (-1 * -1) while surge-sway changes it.
                    if (damp)
                        for (int j = 1; j <= 3; ++j) wddc(f, k, d, j) = SB.s(d, ndof) * SB.c[j - 1] * v(p(k), f, d, j);
                }
        }
        return 0;
    }
    // The given sector fills the first n directions with the SA signs; the mirrors below read
    // these stored values, not w and v.
    for (int k = 1; k <= n; ++k) {
        cwad_dir(k) = theta(k);
        for (int d = 1; d <= ndof; ++d)
            for (int f = 1; f <= nfre; ++f) {
                cwad(f, k, d) = SA.s(d, ndof) * w(k, f, d);
                if (damp)
                    for (int j = 1; j <= 3; ++j) wddc(f, k, d, j) = SA.s(d, ndof) * SA.c[j - 1] * v(k, f, d, j);
            }
    }
    // Reflects the entries below m to the places above it, where base is twice the direction at m.
    // Entry m itself is not copied, so it does not appear twice. For 0, 45, 90 degrees with m = 3
    // and base 180, entry 4 is 180 - 45 = 135 and entry 5 is 180 - 0 = 180.
    auto mirror = [&](int m, const SignSet& s, float base) {
        for (int u = 1; u <= m - 1; ++u) {
            cwad_dir(m + u) = base - cwad_dir(m - u);
            for (int d = 1; d <= ndof; ++d)
                for (int f = 1; f <= nfre; ++f) {
                    cwad(f, m + u, d) = s.s(d, ndof) * cwad(f, m - u, d);
                    if (damp)
                        for (int j = 1; j <= 3; ++j)
                            wddc(f, m + u, d, j) = s.s(d, ndof) * s.c[j - 1] * wddc(f, m - u, d, j);
                }
        }
    };
    int m = n;
    if (code == 2) {
        // The quarter must first become a half circle, as the centre-plane mirror expects the
        // direction pi at position m.
        mirror(m, SC, PI);
        m = 2 * m - 1;
    }
    mirror(m, SD, twopi);
    return 0;
}

void RWACOF(std::string_view fname, int kind, bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir,
            plat::Array1<float>& cwad_fre, plat::Array4<float>& wddc, int& iwdd, std::string& idtext,
            std::span<const int> iunits, int& ierr) {
    const frame::UnitList ul{iunits};
    const int iunit = ul.file();
    const int irep = ul.report();
    const int msgunit = ul.message();
    // The previous table is dropped before any reading, so a failed import cannot leave it looking
    // like the new one.
    cwad.deallocate();
    cwad_fre.deallocate();
    cwad_dir.deallocate();
    wddc.deallocate();
    // Tolerance of the EQTOL tests on the last direction in drift_complete. The KVETO reader
    // replaces it with 0.001 for its own path.
    frame::SETTOL(1.0e-4f);
    const int ndof = dof6 ? 6 : 3;
    if (kind == 2) return interface_file(dof6, cwad, cwad_dir, cwad_fre, wddc, iwdd, idtext, irep, msgunit, ierr);
    // Kind 3 WAMIT output; any other name is a KVETO file (kind 1).
    if (kind != 3) return kveto(iunit, dof6, cwad, cwad_dir, cwad_fre, wddc, iwdd, idtext, msgunit, ierr);
    const std::string outname = wamit_out_name(fname);
    float grav = 0.0f, lscale = 0.0f, depth = 0.0f, rho = 0.0f;
    int ios = 0;
    frame::FILOPN(PARUNIT, "", outname, "", "READ", "FORMATTED", ios);
    if (ios != 0) {
        report(5, 2, "", msgunit);
        ierr = -1;
        return;
    }
    int ipar = 0;
    WAMPAR(PARUNIT, grav, lscale, depth, rho, msgunit, ipar);
    (void)fio::close(PARUNIT);  // read only: nothing is lost by a failed close
    if (ipar < 0) {
        report(5, 2, "", msgunit);
        ierr = -1;
        return;
    }
    // Only a warning: a log in feet with 32.2 is reported and the import goes on with that value,
    // whereas 9.81 passes silently.
    if (grav > 9.9f || grav < 9.7f) {
        const std::string l1 =
            fio::format("(A,F13.3,A)", " Value of ", grav, " was found for the gravitational acceleration ");
        // The fixed words take 20 characters, so a file name longer than 59 pushes the end of the
        // line, the remark on units, past the limit and it is cut.
        std::string l2 = "in file " + outname + " Not SI unit";
        if (l2.size() > 79) l2.resize(79);
        const std::string lines[] = {l1, l2};
        frame::DVKERR("RWACOF", 6, lines, 3, msgunit);
        (void)dialogue::pause();
    }
    // A run log without density or length scale gives no usable scaling.
    if (!(rho > 0.0f) || !(lscale > 0.0f) || !(grav > 0.0f)) {
        // Because the conditions are negated comparisons, a value that is not a number is refused
        // along with zero and negative ones.
        report(4, 1, "Error in reading drift force coeff. from WAMIT file", msgunit);
        ierr = -1;
        return;
    }
    ierr = 0;
    int ititle = 0, nfre = 0, n = 0, nlblk = 0, iordf = 1, iordd = 1;
    plat::Array3<float> w;
    plat::Array1<float> theta;
    std::string id(132, ' ');
    // The first pass runs before the arrays have a size and supplies nfre and n for the
    // allocation. The other counters it fills are handed unchanged to the second pass, so the two
    // calls must stay in this order.
    RWDCWAM(iunit, msgunit, 1, lscale, grav, rho, ititle, nfre, n, nlblk, iordf, iordd, ndof, cwad_fre, theta, w, id,
            ierr);
    if (ierr != 0) {
        report(4, 1, "Error in reading drift force coeff. from WAMIT file", msgunit);
        ierr = -1;
        return;
    }
    w.allocate(n + 1, nfre, ndof);  // zero-filled
    theta.allocate(n + 1);
    cwad_fre.allocate(nfre);
    // The second pass gets the enlarged count in a variable of its own, so n still holds the
    // number of directions found by the first.
    int n1 = n + 1;
    RWDCWAM(iunit, msgunit, 2, lscale, grav, rho, ititle, nfre, n1, nlblk, iordf, iordd, ndof, cwad_fre, theta, w, id,
            ierr);
    if (ierr != 0) {
        report(4, 1, "Error in reading drift force coeff. from WAMIT file", msgunit);
        ierr = -1;
        return;
    }
    plat::assign(idtext, id);
    // WAMIT brings no damping: v stays unallocated, which is allowed because idamp 0 keeps the
    // completion from touching it.
    plat::Array4<float> v;
    common(w, v, theta, n, nfre, ndof, 0, dof6, cwad, cwad_dir, wddc, iwdd, idtext, irep, msgunit, ierr);
}

namespace {

// Interface file and WAMIT output, common part: the identification shown,
// the 6-DOF warning, the pause, completion and storage.
void common(plat::Array3<float>& w, plat::Array4<float>& v, plat::Array1<float>& theta, int n, int nfre, int ndof,
            int idamp, bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir, plat::Array4<float>& wddc,
            int& iwdd, const std::string& idtext, int irep, int msgunit, int& ierr) {
    dialogue::wr(1, 1, {plat::trim(idtext)});
    if (dof6) {
        // Heave, roll and pitch count as unavailable only if every value is exactly zero. The
        // import still continues with the zeros; the warning goes to the screen and the report.
        bool zero = true;
        for (int d = 3; d <= 5 && zero; ++d)
            for (int f = 1; f <= nfre && zero; ++f)
                for (int i = 1; i <= n + 1; ++i)
                    if (w(i, f, d) != 0.0f) {
                        zero = false;
                        break;
                    }
        if (zero) {
            const std::string_view l1 = " Warning: Wave-drift coefficients are not available for";
            const std::string_view l2 = "          heave, roll and pitch";
            dialogue::wr(1, 1, {l1, l2});
            fio::write(irep, "(/,2(8X,A,/),/)", l1, l2);
        }
    }
    // A negative answer abandons the import before the completed table is stored.
    if (dialogue::pause() < 0) {
        ierr = -1;
        return;
    }
    if (drift_complete(w, v, theta, n, nfre, ndof, idamp, cwad, cwad_dir, wddc) != 0) {
        report(2, 1, "Wave drift coefficients not given for 180 deg direction", msgunit);
        ierr = -1;
        return;
    }
    // Set last, so iwdd changes only when the table has been stored.
    iwdd = idamp == 1 ? 1 : 0;
}

// Kind 2: the body number asked, a probe for the table's size, the read, the
// common part.
void interface_file(bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir,
                    plat::Array1<float>& cwad_fre, plat::Array4<float>& wddc, int& iwdd, std::string& idtext,
                    int irep, int msgunit, int& ierr) {
    const int ndof = dof6 ? 6 : 3;
    int ibody = 1;
    dialogue::VORNSET(dialogue::vp::NWCK, 2);
    (void)dialogue::ask("Body number", 1.0f, 10.0f, ibody);  // an abandoned answer keeps body 1
    dialogue::VORNSET(dialogue::vp::NWCK, 5);
    std::array<std::string, 4> msg;
    std::string id(132, ' ');
    int ltxt = 0, idamp = 0, nfre = 0, n = 0;
    // ltxt is limited to the 132 characters of id before it is used as a length. The probe fails
    // with -1 but the full read passes on the reader's own status, so callers should test ierr for
    // non-zero.
    const auto failure = [&](int status) {
        fio::write(msgunit, "*", id.substr(0, static_cast<std::size_t>(std::clamp(ltxt, 0, 132))));
        for (const std::string& l : msg) fio::write(msgunit, "*", plat::trim(l));
        (void)dialogue::pause();
        ierr = status;
    };
    {
        plat::Array3<float> w1(1, 1, ndof);
        plat::Array4<float> v1(1, 1, ndof, 3);
        plat::Array1<float> f1(1), d1(1);
        int e = 0;
        // With room for one frequency and one direction, the probe is wanted for nfre and n alone.
        // A positive status is therefore accepted as long as both counts are at least 1.
        RWDCZVF(w1, v1, idamp, f1, d1, ibody, 1, 1, ndof, nfre, n, ltxt, id, msg, e);
        if (e < 0 || nfre < 1 || n < 1) return failure(-1);
    }
    plat::Array3<float> w(n + 1, nfre, ndof);
    plat::Array4<float> v(n + 1, nfre, ndof, 3);
    plat::Array1<float> theta(n + 1);
    cwad_fre.allocate(nfre);
    // Blanked again so that no text from the probe remains behind the identification of the real
    // read.
    id.assign(132, ' ');
    int e = 0;
    RWDCZVF(w, v, idamp, cwad_fre, theta, ibody, nfre, n + 1, ndof, nfre, n, ltxt, id, msg, e);
    if (e != 0) return failure(e);
    plat::assign(idtext, id.substr(0, static_cast<std::size_t>(std::clamp(ltxt, 0, 132))));
    ierr = 0;
    common(w, v, theta, n, nfre, ndof, idamp, dof6, cwad, cwad_dir, wddc, iwdd, idtext, irep, msgunit, ierr);
}

// Kind 1: the KVETO reader's full-circle table turned by half a circle into
// the program's direction convention: the entry at pi becomes 0, the last
// entry 2 pi with the values of that entry, then sorted (no sign changes).
void kveto(int iunit, bool dof6, plat::Array3<float>& cwad, plat::Array1<float>& cwad_dir,
           plat::Array1<float>& cwad_fre, plat::Array4<float>& wddc, int& iwdd, std::string& idtext, int msgunit,
           int& ierr) {
    plat::Array3<float> k;
    plat::Array1<float> theta;
    plat::Array4<float> kd;
    int idamp = 0;
    RWCKVT(iunit, dof6, k, theta, cwad_fre, kd, idamp, idtext, msgunit, ierr);
    if (ierr != 0) return;
    const int n = static_cast<int>(theta.extent(1)), nfre = static_cast<int>(k.extent(1));
    const int ndof = static_cast<int>(k.extent(3));
    // h is the position of the direction pi. It supplies the values for both ends of the turned
    // table, so a list that steps over 180 degrees cannot be used.
    int h = 0;
    for (int i = 1; i <= n && h == 0; ++i)
        if (frame::EQTOL(theta(i), PI)) h = i;
    if (h == 0) {
        report(2, 1, "Wave drift coefficients not given for 180 deg direction", msgunit);
        ierr = -1;
        return;
    }
    // For 0, 90, 180, 270, 360 degrees h is 3 and the turned list is 180, 270, 0, 90, 360, sorted
    // through p = 3, 4, 1, 2, 5. The old last entry repeated the first, so overwriting it loses no
    // direction. Entry h is set to 0 outright because rounding may leave it just below 2 pi.
    for (int i = 1; i <= n; ++i) theta(i) = frame::ANG2PI(theta(i) + PI);
    theta(h) = 0.0f;
    theta(n) = plat::fm::two_pi_f;
    for (int f = 1; f <= nfre; ++f)
        for (int d = 1; d <= ndof; ++d) {
            k(f, n, d) = k(f, h, d);
            if (idamp == 1)
                for (int j = 1; j <= 3; ++j) kd(f, n, d, j) = kd(f, h, d, j);
        }
    plat::Array1<int> p(n);
    SORTIX(theta, p);
    cwad.allocate(nfre, n, ndof);
    cwad_dir.allocate(n);
    wddc.allocate(nfre, n, ndof, 3);
    // Without damping kd has no elements, so the table is zeroed here and kd is read only when
    // idamp is 1.
    wddc.fill(0.0f);
    for (int q = 1; q <= n; ++q) {
        cwad_dir(q) = theta(p(q));
        for (int f = 1; f <= nfre; ++f)
            for (int d = 1; d <= ndof; ++d) {
                cwad(f, q, d) = k(f, p(q), d);
                if (idamp == 1)
                    for (int j = 1; j <= 3; ++j) wddc(f, q, d, j) = kd(f, p(q), d, j);
            }
    }
    iwdd = idamp;
}

}  // namespace

}  // namespace hydro
