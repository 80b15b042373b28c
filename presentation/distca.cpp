// The distance calculations between two curves: DIST2L, VDIS2L, HDISPC and
// the dialogue DISTCA with its printout.
#include "presentation/distca.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "presentation/distgeo.hpp"
#include "presentation/getcur.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// Points are numbered from 1 and take three floats each, so point 4 occupies indices 9 to 11.
// There is no range check: k must stay between 1 and the number of points stored for both curves
// together.
frame::Vec3 point(std::span<const float> p, int k) {
    const auto q = static_cast<std::size_t>(3 * (k - 1));
    return {p[q], p[q + 1], p[q + 2]};
}

float distance(const frame::Vec3& a, const frame::Vec3& b) {
    frame::Vec3 v{};
    frame::VECP12(a, b, v);
    return frame::VECLEN(v);
}

}  // namespace

// Tries each element of curve 1 against each of curve 2, so the work grows as (n1 - 1)(n2 - 1)
// calls of DIS2EL. Only dmin is reset here; the points and element numbers keep what the caller
// had when no pair exists.
void DIST2L(std::span<const float> p, int is1, int is2, int n1, int n2, DistResult& r) {
    r.dmin = 999999.9f;
    for (int i = 1; i <= n1 - 1; ++i)
        for (int j = 1; j <= n2 - 1; ++j) {
            float d = 0.0f;
            frame::Vec3 pa{}, pb{};
            // Curve 2 follows curve 1 in the store, so its point j is point n1 + j.
            DIS2EL(point(p, i + 1), point(p, i), point(p, n1 + j + 1), point(p, n1 + j), d, pa, pb);
            if (d < r.dmin) {
                r.dmin = d;
                r.pt1 = pa;
                r.pt2 = pb;
                // Converts the local element count to the global number: with is1 = 5 the third
                // element is 7.
                r.iel1 = is1 + i - 1;
                r.iel2 = is2 + j - 1;
            }
        }
}

// Works in plan first: for each pair of elements it looks for a shared plan point, then measures
// the height difference there. A vertical element projects to a single point and has no plan line,
// which is why the cases are split on v1 and v2.
void VDIS2L(std::span<const float> p, int is1, int is2, int n1, int n2, DistResult& r) {
    r.dmin = 999999.9f;
    bool found = false;
    for (int i = 1; i <= n1 - 1; ++i) {
        const frame::Vec3 a0 = point(p, i), a1 = point(p, i + 1);
        Pair a{}, b{}, h{};
        int e1 = 0;
        // Curve 1's line goes into slot 0 and curve 2's into slot 1, which gives the column-wise
        // pairs that PARAL, SOTLEQ and COLIN expect.
        LINFUN(a0, a1, a[0], b[0], h[0], e1);
        const bool v1 = e1 < 0;
        for (int j = 1; j <= n2 - 1; ++j) {
            const frame::Vec3 b0 = point(p, n1 + j), b1 = point(p, n1 + j + 1);
            int e2 = 0;
            // For a vertical element LINFUN leaves slot 1 as it was, possibly holding the line of
            // an earlier j. The branches below must therefore test v2 before they read slot 1.
            LINFUN(b0, b1, a[1], b[1], h[1], e2);
            const bool v2 = e2 < 0;
            float d = 0.0f;
            frame::Vec3 c1{}, c2{};
            bool candidate = false;
            if (v1 && !v2) {
                // ONLIN accepts points anywhere on the endless line; ONELXY then limits the match
                // to the element itself.
                if (ONLIN(a[1], b[1], h[1], a0) && ONELXY(b0, b1, a0)) {
                    float z2 = 0.0f, z1 = 0.0f;
                    // The sloping element goes first because VERDIS returns with nothing set when
                    // its first element is vertical; hence z2 comes before z1. With b from
                    // (0,0,10) to (10,0,20) and a vertical at (5,0) from 30 to 40, z2 is 15, z1 is
                    // 30 and d is 15.
                    VERDIS(b0, b1, a0, a1, a0, z2, z1, d);
                    c1 = {a0[0], a0[1], z1};
                    c2 = {a0[0], a0[1], z2};
                    candidate = true;
                }
            } else if (v2 && !v1) {
                if (ONLIN(a[0], b[0], h[0], b0) && ONELXY(a0, a1, b0)) {
                    float z1 = 0.0f, z2 = 0.0f;
                    VERDIS(a0, a1, b0, b1, b0, z1, z2, d);
                    c1 = {b0[0], b0[1], z1};
                    c2 = {b0[0], b0[1], z2};
                    candidate = true;
                }
            } else if (v1 && v2) {
                // Two vertical elements meet in plan only if their plan coordinates are identical.
                // The shortest line between them in space is then itself vertical, so DIS2EL gives
                // the wanted distance.
                if (a0[0] == b0[0] && a0[1] == b0[1]) {
                    DIS2EL(a0, a1, b0, b1, d, c1, c2);
                    candidate = true;
                }
            } else if (!PARAL(a, b)) {
                Pair x{};
                // For plan elements (0,0)-(10,10) and (0,10)-(10,0) the lines are 10x - 10y = 0
                // and -10x - 10y = -100; the determinant is -200 and the crossing (5,5).
                SOTLEQ(a, b, h, x);
                const frame::Vec3 xp{x[0], x[1], 0.0f};
                // The crossing belongs to the endless lines, so it counts only if it lies on both
                // elements. The zero height in xp does no harm, since ONELXY and VERDIS read only
                // its plan coordinates.
                if (ONELXY(a0, a1, xp) && ONELXY(b0, b1, xp)) {
                    float z1 = 0.0f, z2 = 0.0f;
                    VERDIS(a0, a1, b0, b1, xp, z1, z2, d);
                    c1 = {x[0], x[1], z1};
                    c2 = {x[0], x[1], z2};
                    candidate = true;
                }
            } else if (COLIN(a, b, h)) {
                if (ONELXY(a0, a1, b0) || ONELXY(a0, a1, b1)) {
                    DIS2EL(a0, a1, b0, b1, d, c1, c2);
                    candidate = true;
                }
            }
            if (candidate && d < r.dmin) {
                r.dmin = d;
                r.pt1 = c1;
                r.pt2 = c2;
                r.iel1 = is1 + i - 1;
                r.iel2 = is2 + j - 1;
                found = true;
            }
        }
    }
    // A real distance is an absolute value and cannot be negative, so -1 is free to mean "no
    // crossing". DISTCA and print_result both test for dmin below zero.
    if (!found) r.dmin = -1.0f;
}

// Works in two stages: finds the point of curve 2 nearest to P(1) in plan, then lets DITOLA refine
// the result on the elements that meet at that point.
void HDISPC(std::span<const float> p, int is1, int n1, int n2, DistResult& r, int& iflag) {
    iflag = 0;
    const frame::Vec3 p1 = point(p, 1);
    r.dmin = HDIS2P(p1, point(p, n1 + 1));
    int kstar = 1;
    for (int k = 2; k <= n2; ++k) {
        const float d = HDIS2P(p1, point(p, n1 + k));
        if (d < r.dmin) {
            r.dmin = d;
            kstar = k;
        }
    }
    // Tells DITOLA which neighbours exist. With n2 = 5, kstar 5 gives -1 (no next element), kstar
    // 1 gives 1 (no previous element) and kstar 3 gives 0.
    const int icode = kstar == std::max(n2, 1) ? -1 : (kstar == 1 ? 1 : 0);
    r.pt1 = p1;
    r.iel1 = is1;
    r.iel2 = kstar;
    const frame::Vec3 q1 = point(p, n1 + kstar);
    if (r.dmin > 0.0f) {
        // At an end of the curve q1 stands in for the missing neighbour, which avoids reading a
        // point outside curve 2; DITOLA skips that element because of icode.
        const frame::Vec3 q0 = icode == 1 ? q1 : point(p, n1 + kstar - 1);
        const frame::Vec3 q2 = icode == -1 ? q1 : point(p, n1 + kstar + 1);
        float d = 0.0f;
        // Must start at 0, because DITOLA leaves it unchanged when P(1) lies outside a corner.
        int ishift = 0;
        DITOLA(p1, q0, q1, q2, icode, d, r.pt2, ishift, iflag);
        // From here dmin carries DITOLA's sign and can be negative. When iflag is 1 or 2 it is
        // DITOLA's starting value of 10000 and pt2 has not been set, so callers must check iflag
        // first.
        r.dmin = d;
        // A foot on the previous element has ishift -1: with kstar = 4 the element is 3.
        r.iel2 = kstar + ishift;
    } else {
        // The nearest point lies on P(1) in plan: that point is the foot.
        r.pt2 = q1;
    }
}

namespace {

// DISTCA casts the chosen menu number straight to this type, so the first two values must match
// the order of its menu items.
enum Calc { ABSOLUTE = 1, VERTICAL = 2, HORIZONTAL = 3 };

struct CurveUse {
    Curve c;
    int offset = 0;  ///< index of its first point in the store
};

// Writes one complete printout to unit u, so the same call serves the screen and the report. The
// test for a negative vertical dmin has to precede the ordinary vertical case, or -1 would be
// printed as a distance.
void print_result(int u, Calc calc, const DistResult& r, const CurveUse (&cu)[2], const float (&s)[2], int iflag) {
    auto curve_block = [&](int k, bool point_checked) {
        const Curve& c = cu[k - 1].c;
        (void)fio::write(u, "(/9X,A,I2,A)", "* Identifying text, curve", k, " : ");
        (void)fio::write(u, "(9X,A)", plat::trim(c.text));
        if (point_checked)
            (void)fio::write(u, "(9X,A,I3)", "Node No. checked ........................... :", c.start);
        else
            (void)fio::write(u, "(9X,A,I3,A,I3)", "Checked between nodes ........................ :", c.start, " and ",
                             c.start + c.np - 1);
    };
    auto element_block = [&](int k) {
        const Curve& c = cu[k - 1].c;
        (void)fio::write(u, "(9X,A,I3)", "Minimum distance located on global element ... :    ", k == 1 ? r.iel1 : r.iel2);
        (void)fio::write(u, "(9X,A,I2,A,F8.2,A)", "Distance from node", c.first, " (along the secants) ..... :",
                         s[k - 1], " m");
    };
    auto point_block = [&](int k) {
        const auto& p = k == 1 ? r.pt1 : r.pt2;
        (void)fio::write(u, "(9X,A,F8.2,A)", "Global X-coordinate .......................... :", p[0], " m");
        (void)fio::write(u, "(9X,A,F8.2,A)", "Global Y-coordinate .......................... :", p[1], " m");
        (void)fio::write(u, "(9X,A,F8.2,A)", "Global Z-coordinate .......................... :", p[2], " m");
    };
    // Only curve 1 can be reduced to a single checked node; curve 2 is reported as a range in each
    // case.
    auto six_blocks = [&](bool point_checked) {
        curve_block(1, point_checked);
        element_block(1);
        point_block(1);
        curve_block(2, false);
        element_block(2);
        point_block(2);
    };
    if (calc == ABSOLUTE) {
        (void)fio::write(u, "(//9X,A/9X,A/)", "* MINIMUM ABSOLUTE DISTANCE *", "-----------------------------");
        (void)fio::write(u, "(9X,A,F8.2,A)", "Minimum distance ............................. :", r.dmin, " m");
        six_blocks(false);
    } else if (calc == VERTICAL && r.dmin < 0.0f) {
        (void)fio::write(u, "(////9X,A/)", "* THE CURVES DO NOT INTERSECT IN THE");
        (void)fio::write(u, "(A/)", " HORISONTAL PLANE *");
        // Without a crossing there are no elements or points to report, so only the curves are
        // identified.
        curve_block(1, false);
        curve_block(2, false);
    } else if (calc == VERTICAL) {
        (void)fio::write(u, "(//9X,A/9X,A/)", "* MINIMUM VERTICAL DISTANCE *", "----------------------------");
        (void)fio::write(u, "(9X,A,F8.2,A)", "Minimum vertical distance .................... :", r.dmin, " m");
        six_blocks(false);
    } else if (iflag > 0) {
        (void)fio::write(u, "(//9X,A/9X,A//)", "* NO DISTANCE CALCULATED *", "--------------------------");
        curve_block(1, false);
        curve_block(2, false);
        (void)fio::write(u, "(/5X,A/5X,A/)",
                         iflag == 1 ? "Checked point on CURVE 1 outside FIRST END of "
                                    : "Checked point on CURVE 1 outside LAST END of ",
                         "checked range on CURVE 2");
    } else {
        (void)fio::write(u, "(//9X,A/9X,A/)", "* HORIZONTAL DISTANCE, POINT-TO-CURVE*",
                         "--------------------------------------");
        (void)fio::write(u, "(9X,A,F8.2,A)", "Horizontal distance .......................... :", r.dmin, " m");
        six_blocks(true);
    }
}

std::vector<std::string> banner(std::string_view middle) {
    return {"#############", std::string(middle), "#############"};
}

}  // namespace

void DISTCA(std::span<const int> iunit, int& mpt, std::span<float> work, std::span<const float, 4> vessel, int& ierr) {
    ierr = 0;
    const frame::UnitList ul{iunit};
    const int screen = ul.screen(), rep = ul.report();
    // Prints the error banner and makes sure ierr is negative, keeping a more specific negative
    // code if one is already set.
    const auto error_exit = [&] {
        frame::error_banner(screen, frame::Banner::routine_wide, "DISTCA", {.before = 1, .indent = 7});
        if (ierr >= 0) ierr = -1;
    };
    dialogue::wr(2, 0, {plat::pad("DISTANCE CALCULATIONS", 53) + "DORVAK"});
    const std::vector<std::string> items{"MINIMUM ABSOLUTE DISTANCE", "MINIMUM VERTICAL DISTANCE"};
    int isel = 0;
    if (int st = dialogue::menu("WHAT TYPE OF CALCULATION ?", items, dialogue::MENU_RETURN, isel); st < 0) {
        ierr = st;
        return error_exit();
    }
    // Any other choice leaves the dialogue with ierr still 0, so it does not count as a failure.
    if (isel != ABSOLUTE && isel != VERTICAL) return;
    const Calc calc = static_cast<Calc>(isel);

    CurveUse cu[2];
    dialogue::wr(2, 0, banner("# CURVE ONE #"));
    GETCUR(0, vessel, mpt, cu[0].c, work, screen, ierr);
    if (ierr < 0) return error_exit();
    const int n1 = cu[0].c.np;
    cu[1].offset = 3 * n1;
    dialogue::wr(0, 0, banner("# CURVE TWO #"));
    // Curve 2 has to be fetched second, because curve 1's point count fixes where it starts: with
    // n1 = 20 it begins at float 60. The calculations rely on the two curves lying back to back.
    GETCUR(0, vessel, mpt, cu[1].c, work.subspan(static_cast<std::size_t>(3 * n1)), screen, ierr);
    if (ierr < 0) return error_exit();
    const int n2 = cu[1].c.np;
    const std::span<const float> p = std::span<const float>(work).first(static_cast<std::size_t>(3 * (n1 + n2)));

    DistResult r;
    int iflag = 0;
    if (calc == ABSOLUTE) DIST2L(p, cu[0].c.start, cu[1].c.start, n1, n2, r);
    else VDIS2L(p, cu[0].c.start, cu[1].c.start, n1, n2, r);

    // Lengths along the secants from each curve's first node to its point.
    float s[2] = {cu[0].c.slen, cu[1].c.slen};
    // When the curves do not cross, no elements or points were found, and the printout does not
    // use s.
    if (!(calc == VERTICAL && r.dmin < 0.0f)) {
        for (int k = 0; k < 2; ++k) {
            const int base = k == 0 ? 0 : n1, nk = k == 0 ? n1 : n2;
            // Back from the global element number to the local one: start 5 and element 7 give ik
            // = 3. The loop then adds the secants 1-2 and 2-3, and the last step the piece from
            // point 3 to the located point.
            const int ik = (k == 0 ? r.iel1 : r.iel2) - cu[k].c.start + 1;
            // Element numbers left at 0, as when a curve has fewer than two points, end here: with
            // start 1, ik is 0 and s keeps its initial value.
            if (ik < 1 || ik > nk) continue;
            for (int q = 2; q <= ik; ++q) s[k] += distance(point(p, base + q), point(p, base + q - 1));
            s[k] += distance(k == 0 ? r.pt1 : r.pt2, point(p, base + ik));
        }
    }
    print_result(screen, calc, r, cu, s, iflag);
    int ians = 0;
    // The result is already on the screen, so a failure here returns its status without the error
    // banner.
    if (int st = dialogue::yesno("Print results to file ?", 0, ians); st < 0) {
        ierr = st;
        return;
    }
    if (ians == 1) print_result(rep, calc, r, cu, s, iflag);
}

}  // namespace presentation
