// Interpolation in a tabulated line characteristic of one or two vertical
// levels (XLZLTEN), and in one level by any abscissa column (XLTEN).
#include "linestatics/characteristic/xlzlten.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "platform/fio.hpp"
#include "platform/interp.hpp"
#include "model/run.hpp"

namespace linestatics {

namespace fio = plat::fio;

namespace {

// What XLZLTEN keeps from one call to the next.
struct XlzltenState {
    // Starts at -1 so that the test s >= 2 rejects it and the first search scans the table. One
    // value serves every table and level, so it has to be proved against the current abscissae
    // before use.
    int last_interval = -1;  // interval index of the previous search: only a starting guess
};
XlzltenState g_xlzlten;
const bool g_xlzlten_kept = model::keep_for_run(g_xlzlten);

// Value at x inside [x(1), x(n)] of the ordinate column y, given the interval
// index m (the first point from 2 on with x(m) >= x).  ok is false when the
// three points used are not strictly ascending.
template <class X, class Y>
float inside_value(X xt, Y yt, int n, int m, float x, bool& ok) {
    // The quadratic takes points m-1, m, m+1, except at the end of the table, where it shifts back
    // by one: with n = 5, m = 3 uses points 2, 3, 4 and m = 5 uses 3, 4, 5. This needs n >= 3 and
    // m >= 2.
    const int j = m == n ? n - 2 : m - 1;
    const float x1 = xt(j), x2 = xt(j + 1), x3 = xt(j + 2);
    // Written as a negated condition so that a NaN abscissa fails as well.
    if (!(x1 < x2 && x2 < x3)) {
        // The flag is only ever lowered here, so a caller can evaluate several columns and test it
        // once at the end.
        ok = false;
        return 0.0f;
    }
    return frame::QUADIN(0, x1, yt(j), x2, yt(j + 1), x3, yt(j + 2), x);
}

// Continues the line through the last two points; equal abscissae would leave it without a slope,
// hence the same ok protocol as inside_value.
template <class X, class Y>
float beyond_value(X xt, Y yt, int n, float x, bool& ok) {
    const float xa = xt(n - 1), xb = xt(n);
    if (!(xa < xb)) {
        ok = false;
        return 0.0f;
    }
    return plat::interp::value(plat::interp::Form::balance, x, xa, xb, yt(n - 1), yt(n));
}

}  // namespace

// Chooses a pair of levels and their weights from ZL, interpolates along XL in each level, and
// adds up the weighted values.
void XLZLTEN(int MODE, float XL, float ZL, const CharTable& T, CharValues& R, int& IPOS, int& ISTAT, int IUNIT) {
    // Cleared before any check, so every error return leaves zeros in R.
    R = CharValues{};
    if (T.npocha < 3) {
        ISTAT = -1;
        frame::DVKERR("XLZLTEN", 1, "Too few points in line characteristic", 1, IUNIT);
        return;
    }
    // More points than the leading dimension would make a level's column run on into the next
    // level; too few coordinates would let zll read past the span.
    if (T.npocha > T.xl.ld || T.nvl < 1 || static_cast<std::size_t>(T.nvl) > T.zllc.size()) {
        ISTAT = -1;
        frame::DVKERR("XLZLTEN", 4,
                      fio::format("(A,I6,A,I3)", "Wrong table size of line characteristic: points", T.npocha,
                                  ", levels", T.nvl),
                      1, IUNIT);
        return;
    }
    ISTAT = 0;
    auto zll = [&](int k) { return T.zllc[static_cast<std::size_t>(k - 1)]; };
    // These defaults serve a table of one level: full weight on level 1, a single pass, and ZL
    // ignored.
    int lo = 1, hi = 1;
    float wlo = 1.0f, whi = 0.0f;
    bool both = false;
    if (T.nvl >= 2) {
        const bool descending = zll(1) > zll(2);
        int k = T.nvl + 1;
        // Finds the first level past ZL in the table's own direction. With levels 100, 200, 300
        // and ZL = 250, k = 3 and the pair is 2 and 3; with 300, 200, 100 it is k = 2 and the pair
        // 1 and 2. If no level qualifies, k stays at NVL + 1.
        for (int j = 1; j <= T.nvl; ++j) {
            if (descending ? ZL >= zll(j) : zll(j) > ZL) {
                k = j;
                break;
            }
        }
        // ZL lies before the first level: the first pair is still used, and its weights
        // extrapolate.
        if (k == 1) {
            lo = 1;
            hi = 2;
        } else if (k <= T.nvl) {
            lo = k - 1;
            hi = k;
        } else {
            lo = T.nvl - 1;
            hi = T.nvl;
        }
        const float dz = zll(hi) - zll(lo);
        // The weights divide by this difference, so the pair must be distinct.
        if (dz == 0.0f) {
            ISTAT = -1;
            frame::DVKERR("XLZLTEN", 2, "Equal level coordinates in line characteristic", 1, IUNIT);
            return;
        }
        wlo = plat::interp::lower_weight(ZL, zll(lo), zll(hi));
        whi = plat::interp::upper_weight(ZL, zll(lo), zll(hi));
        // Close to level 1 the second pass is skipped, so the other level neither contributes nor
        // decides IPOS.
        both = std::fabs(ZL - zll(1)) >= 0.001f;
    }
    float tens = 0.0f, tx = 0.0f, ty = 0.0f, tz = 0.0f, susp = 0.0f, tenanc = 0.0f;
    bool ok = true;
    int ipos = 0;
    for (int pass = 1; pass <= (both ? 2 : 1); ++pass) {
        const int lev = pass == 1 ? lo : hi;
        const float w = pass == 1 ? wlo : whi;
        auto xt = [&](int i) { return T.xl(i, lev); };
        const bool below = xt(1) > XL, beyond = XL > xt(T.npocha);
        int m = 0;
        if (below) {
            m = 1;
        } else if (beyond) {
            m = T.npocha;
        } else {
            const int s = g_xlzlten.last_interval;
            // The stored interval is accepted only if it lies in this table and brackets XL. The
            // strict lower bound keeps the choice equal to that of the scan: with XL exactly on
            // point 3, interval 4 is refused and 3 is found.
            if (s >= 2 && s <= T.npocha && xt(s - 1) < XL && XL <= xt(s)) {
                m = s;
            } else {
                m = std::min(plat::interp::scan_at_or_above(T.xl.level(lev, T.npocha), T.npocha, XL, 2), T.npocha);
            }
        }
        g_xlzlten.last_interval = m;
        // Overwritten on each pass, so the last level decides. Both sides give -1 here, whereas
        // XLTEN reports 1 beyond its table.
        ipos = (below || beyond) ? -1 : 0;
        auto value = [&](CharColumn c) {
            auto yt = [&](int i) { return c(i, lev); };
            if (below) {
                // No extrapolation below the table, but its first interval
                // must ascend as every interval used does: a table folded
                // back on itself has no first point to stand for it.
                if (!(xt(1) < xt(2))) ok = false;
                return yt(1);
            }
            if (beyond) return beyond_value(xt, yt, T.npocha, XL, ok);
            return inside_value(xt, yt, T.npocha, m, XL, ok);
        };
        // Columns of results that MODE does not ask for are never read, and their sums stay 0.
        if (MODE != 1) tens += w * value(T.tens);
        if (MODE != 0) {
            tx += w * value(T.tx);
            ty += w * value(T.ty);
            tz += w * value(T.tz);
            if (MODE == 3) {
                susp += w * value(T.susp);
                tenanc += w * value(T.tenanc);
            }
        }
    }
    // Tested after all passes; the sums are still local, so a bad table in either level publishes
    // nothing.
    if (!ok) {
        ISTAT = -1;
        frame::DVKERR("XLZLTEN", 3, "Abscissae of line characteristic not ascending", 1, IUNIT);
        return;
    }
    R = CharValues{tens, tx, ty, tz, susp, tenanc};
    IPOS = ipos;
}

void XLTEN(int IWRITE, int IL, float X, int MODE, std::span<const float> Y1, std::span<const float> Y2,
           std::span<const float> Y3, std::span<const float> Y4, std::span<const float> XTAB, int NPOCHA, float& R1,
           float& R2, float& R3, float& R4, int& IPOS, int IUNIT, frame::DialoguePort& user, int& ISTAT) {
    const int n = NPOCHA;
    auto too_few = [&]() {
        frame::error_banner(IUNIT, frame::Banner::routine_misspelt, "XLTEN", {.before = 1, .indent = 1, .after = 1});
        fio::write(IUNIT, "(A,I8/A)", "  NPOCHA =", NPOCHA, "");
        (void)user.pause();
        R1 = R2 = R3 = R4 = 0.0f;
        ISTAT = -1;
    };
    // The test n <= 2 comes first, so a negative count never reaches the unsigned conversion.
    if (n <= 2 || static_cast<std::size_t>(n) > std::min({XTAB.size(), Y1.size(), Y2.size(), Y3.size(), Y4.size()})) {
        too_few();
        return;
    }
    ISTAT = 0;
    auto xt = [&](int i) { return XTAB[static_cast<std::size_t>(i - 1)]; };
    // The inner lambda holds its own copy of the span, so it stays valid after col returns.
    auto col = [](std::span<const float> y) { return [y](int i) { return y[static_cast<std::size_t>(i - 1)]; }; };
    bool ok = true;
    if (X < xt(1)) {
        if (!(xt(1) < xt(2))) {
            too_few();
            return;
        }
        IPOS = -1;
        auto ext = [&](std::span<const float> y) {
            return plat::interp::value(plat::interp::Form::weights, X, xt(1), xt(2), y[0], y[1]);
        };
        // The floor comes from the first row: with Y1(1) = 100, Y2(1) = 30 and an extrapolated 60,
        // R1 becomes 70.
        R1 = std::max(Y1[0] - Y2[0], ext(Y1));
        R2 = std::max(ext(Y2), 0.0f);
        R3 = ext(Y3);
        R4 = ext(Y4);
        return;
    }
    if (X > xt(n)) {
        IPOS = 1;
        R1 = beyond_value(xt, col(Y1), n, X, ok);
        R2 = beyond_value(xt, col(Y2), n, X, ok);
        R3 = beyond_value(xt, col(Y3), n, X, ok);
        R4 = beyond_value(xt, col(Y4), n, X, ok);
        if (!ok) {
            too_few();
            return;
        }
        if (IWRITE == XLTEN_BY_DISTANCE) {
            fio::write(IUNIT, "(A/A/A)", "", "", " ***** Module XLTEN ");
            fio::write(IUNIT, "(5X,2A,I3,E15.5,A)", "ATTEMPT TO PLACE UPPER TERMINAL ", "POINT OF LINE", IL, X, " M");
            fio::write(IUNIT, "(5X,A)", "AWAY FROM ANCHOR.");
            fio::write(IUNIT, "(5X,A,E15.5,A)", "MAX DISTANCE IS", xt(n), " M ");
        } else if (IWRITE == XLTEN_BY_TENSION) {
            // The abscissa is a horizontal tension: the same report in its
            // own words and unit.
            fio::write(IUNIT, "(A/A/A)", "", "", " ***** Module XLTEN ");
            fio::write(IUNIT, "(5X,A,I3,E15.5,A)", "HORIZONTAL TENSION OF LINE", IL, X / 1000.0f, " KN");
            fio::write(IUNIT, "(5X,A)", "BEYOND THE LINE'S CHARACTERISTIC TABLE; VALUES EXTRAPOLATED.");
            fio::write(IUNIT, "(5X,A,E15.5,A)", "MAX HORIZONTAL TENSION IS", xt(n) / 1000.0f, " KN ");
        }
        return;
    }
    IPOS = 0;
    // Scanning from point 2 gives m = 2 when X equals the first abscissa; m = 1 would make
    // inside_value start at point 0.
    const int m = std::min(plat::interp::scan_at_or_above(XTAB, n, X, 2), n);
    const float r2 = inside_value(xt, col(Y2), n, m, X, ok);
    // Seeded with the caller's values, so that results MODE leaves out are written back unchanged
    // on success.
    float r1 = R1, r3 = R3, r4 = R4;
    if (MODE != 1) r1 = inside_value(xt, col(Y1), n, m, X, ok);
    if (MODE != 1 && MODE != 2) {
        r3 = inside_value(xt, col(Y3), n, m, X, ok);
        r4 = inside_value(xt, col(Y4), n, m, X, ok);
    }
    if (!ok) {
        too_few();
        return;
    }
    R2 = r2;
    R1 = r1;
    R3 = r3;
    R4 = r4;
}

}  // namespace linestatics
