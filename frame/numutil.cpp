// Shared numerical routines: table look-up and interpolation, bisection,
// index sorting, extremes, tolerance tests, word counts, wave number, integration.
#include "frame/numutil.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/pgexit.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "platform/interp.hpp"
#include "platform/run.hpp"

namespace frame {
namespace {
namespace fio = plat::fio;
namespace ip = plat::interp;

float g_tolerance = 1.0E-5f;  // of EQTOL, set by SETTOL
// The initialiser does the work: it hands the tolerance and its start value to keep_for_run during
// static initialisation. The constant itself is not read in these routines.
const bool g_tolerance_kept = plat::keep_for_run(g_tolerance, 1.0E-5f);

// Limits N to the length of a span. The length is capped at the largest int first, so the cast
// cannot overflow. A zero or negative N passes through unchanged, which is why callers still test
// N afterwards.
int cut(int n, std::size_t size) { return std::min(n, static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF))); }

/// Element i (1-based) of a span.
float at(std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; }

/// A table of rows with leading dimension LD: columns usable for N rows.
struct Rows {
    // A view only; the caller's table must outlive the Rows object.
    std::span<const float> t;
    // Distance between the starts of two columns; at least the number of rows, which INTROW and
    // INTRW2 check before they use it.
    int ld;
    // With LD = 10, element (2, 3) is t[1 + 2 * 10] = t[21]. There is no bounds check here; the
    // column limit comes from usable_columns.
    float operator()(int i, int j) const { return t[static_cast<std::size_t>((i - 1) + (j - 1) * ld)]; }
};

// The last column needs only its N used rows, not a full LD. With N = 3, LD = 5 and 13 values, (13
// - 3) / 5 + 1 = 3 columns fit, the third in values 10 to 12. LD must be positive, since it
// divides.
int usable_columns(std::span<const float> table, int n, int ld, std::size_t wanted) {
    if (n < 1 || table.size() < static_cast<std::size_t>(n)) return 0;
    const std::size_t fit = (table.size() - static_cast<std::size_t>(n)) / static_cast<std::size_t>(ld) + 1;
    return static_cast<int>(std::min(fit, wanted));
}

void end_row(const Rows& tab, int i, int ncol, std::span<float> row, std::span<float> slope) {
    for (int j = 1; j <= ncol; ++j) {
        row[static_cast<std::size_t>(j - 1)] = tab(i, j);
        if (static_cast<std::size_t>(j) <= slope.size()) slope[static_cast<std::size_t>(j - 1)] = 0.0f;
    }
}

/// Row at X along the interval (K-1, K).
void interval_row(const Rows& tab, std::span<const float> xtab, int k, float x, int ncol, std::span<float> row,
                  std::span<float> slope) {
    // K must lie in 2..N, because the abscissa and row before it are read too. X itself is not
    // checked against the interval, and INTRW2 relies on this to extrapolate.
    const float x0 = at(xtab, k - 1), x1 = at(xtab, k);
    for (int j = 1; j <= ncol; ++j) {
        row[static_cast<std::size_t>(j - 1)] = ip::value(ip::Form::slope, x, x0, x1, tab(k - 1, j), tab(k, j));
        if (static_cast<std::size_t>(j) <= slope.size())
            slope[static_cast<std::size_t>(j - 1)] = ip::slope(x0, x1, tab(k - 1, j), tab(k, j));
    }
}

// Writes without looking at the sign of the unit, so callers must first test that messages are
// wanted.
void lineex_header(int iunit) {
    fio::write(iunit, "(A)", "");
    fio::write(iunit, "(5X,A)", "** Error in routine LINEEX **");
}

// Integrals of the parabola through (x0,y0), (x1,y1), (x2,y2), exact for any
// spacing; with a zero spacing the trapezoids are taken instead.
double trapezoid(double xa, double xb, double ya, double yb) { return 0.5 * (xb - xa) * (ya + yb); }

/// Over [x0, x2].
double parabola_pair(double x0, double x1, double x2, double y0, double y1, double y2) {
    const double h1 = x1 - x0, h2 = x2 - x1, h = h1 + h2;
    // The formula below divides by both spacings, so a repeated abscissa has to leave here.
    if (h1 == 0.0 || h2 == 0.0) return trapezoid(x0, x1, y0, y1) + trapezoid(x1, x2, y1, y2);
    // For equal spacing this is Simpson's rule: with h1 = h2 = 1 the weights become 1/3, 4/3 and
    // 1/3.
    return h / 6.0 * ((2.0 - h2 / h1) * y0 + h * h / (h1 * h2) * y1 + (2.0 - h1 / h2) * y2);
}

/// Over the first interval [x0, x1].
double parabola_first(double x0, double x1, double x2, double y0, double y1, double y2) {
    const double h1 = x1 - x0, h2 = x2 - x1, h = h1 + h2;
    // Only h2 and h are divisors. A zero h1 may pass, since every term has h1 as a factor and the
    // integral is then 0.
    if (h2 == 0.0 || h == 0.0) return trapezoid(x0, x1, y0, y1);
    // With unit spacings the weights are 5/12, 8/12 and -1/12: the third point lies outside the
    // interval and only corrects for curvature.
    return h1 * (2.0 * h1 + 3.0 * h2) / (6.0 * h) * y0 + h1 * (h1 + 3.0 * h2) / (6.0 * h2) * y1 -
           h1 * h1 * h1 / (6.0 * h2 * h) * y2;
}

/// Over the last interval [x1, x2].
double parabola_last(double x0, double x1, double x2, double y0, double y1, double y2) {
    const double h1 = x1 - x0, h2 = x2 - x1, h = h1 + h2;
    if (h1 == 0.0 || h == 0.0) return trapezoid(x1, x2, y1, y2);
    // Mirror image of parabola_first: unit spacings give -1/12, 8/12 and 5/12, the outside point
    // now being the first.
    return -h2 * h2 * h2 / (6.0 * h1 * h) * y0 + h2 * (h2 + 3.0 * h1) / (6.0 * h1) * y1 +
           h2 * (2.0 * h2 + 3.0 * h1) / (6.0 * h) * y2;
}
}  // namespace

void INTIDX(float x, std::span<const float> xtab, int& i, float& w) {
    // The largest int as count makes the cut yield the table's own length.
    const int n = cut(0x7FFFFFFF, xtab.size());
    // The length is tested first, so an empty table is never read and also gives I = 1, W = 1.
    if (n <= 1 || x <= at(xtab, 1)) {
        i = 1;
        w = 1.0f;
        return;
    }
    if (x >= at(xtab, n)) {
        i = n - 1;
        w = 0.0f;
        return;
    }
    // X now lies strictly between the end abscissae, so the search ends within 2..N and K - 1 is
    // valid. For the table 0, 10, 20 and X = 12.5, K is 3, giving I = 2 and W = 0.75.
    const int k = ip::scan_above(xtab, n, x, 2);
    i = k - 1;
    w = ip::lower_weight(x, at(xtab, k - 1), at(xtab, k));
}

void INTROW(float x, std::span<const float> xtab, std::span<const float> table, int n, std::span<float> row,
            std::span<float> slope, int ld) {
    n = cut(n, xtab.size());
    // The default is taken after the cut, so an omitted LD means columns packed to the cut N.
    if (ld <= 0) ld = n;
    // Leaves ROW and SLOPE untouched. An LD below N would make the columns overlap.
    if (n < 1 || ld < n) return;
    const Rows tab{table, ld};
    const int ncol = usable_columns(table, n, ld, row.size());
    // These two end tests keep the search result within 2..N, as interval_row requires. An X equal
    // to an end abscissa gets zero slopes.
    if (x <= at(xtab, 1)) return end_row(tab, 1, ncol, row, slope);
    if (x >= at(xtab, n)) return end_row(tab, n, ncol, row, slope);
    interval_row(tab, xtab, ip::scan_above(xtab, n, x, 2), x, ncol, row, slope);
}

void INTRW2(float x, std::span<const float> xtab, std::span<const float> table, int n, int& k, std::span<float> row,
            std::span<float> slope, int ld) {
    n = cut(n, xtab.size());
    if (ld <= 0) ld = n;
    if (n < 1 || ld < n) return;
    const Rows tab{table, ld};
    const int ncol = usable_columns(table, n, ld, row.size());
    // The lower bound of 1 lets a caller start with K = 0. For the table 0, 10, 20, X = 12 gives
    // KK = 3 and returns K = 2, where the next search begins. With K = 3 left from before, X = 5
    // would be extrapolated along (10, 20), so reset K before going back to smaller values.
    const int kk = ip::scan_above(xtab, n, x, std::max(k, 1));
    // Reached only when the search began at 1 and X is below the first abscissa. An X equal to it
    // goes on to interval (1, 2) and gets that interval's slopes, unlike in INTROW.
    if (kk == 1) {
        end_row(tab, 1, ncol, row, slope);
        k = 1;
    } else if (kk > n) {
        end_row(tab, n, ncol, row, slope);
        k = n;
    } else {
        interval_row(tab, xtab, kk, x, ncol, row, slope);
        k = kk - 1;
    }
}

int BINSRC(std::span<const float> xtab, int n, float x) {
    // In the table 0, 10, 20, X = 10 gives 2, X = 25 gives 3 and X = -1 gives 0. LINEEX takes the
    // results 0 and N as its two outer sides.
    return ip::bisect(xtab, cut(n, xtab.size()), x);
}

void LINCOF(float x1, float y1, float x2, float y2, int iunit, float& a, float& b, int& ierr) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // Only exactly equal abscissae are refused; nearly equal ones give a very steep line.
    if (dx != 0.0f) {
        a = ip::slope(x1, x2, y1, y2);
        b = y1 - a * x1;
        ierr = 0;
        return;
    }
    // Set before the unit is tested, so a caller that suppresses messages still learns of the
    // failure.
    ierr = -1;
    if (iunit < 0) return;
    fio::write(iunit, "(A)", "");
    fio::write(iunit, "(A)", "     ** Error in routine LINCOF **");
    fio::write(iunit, "(A)", "");
    fio::write(iunit, "(A)", "     Impossible to calculate line coeff. ,");
    if (dy == 0.0f) fio::write(iunit, "(A)", "     Input points are equal");
    else fio::write(iunit, "(A)", "     X-coord of input points are equal");
}

void LINEEX(std::span<const float> xtab, std::span<const float> ytab, int n, float x, float ylow, float yupp, int iexl,
            int iexu, int iunit, float& y, int& ierr) {
    n = cut(cut(n, xtab.size()), ytab.size());
    const bool talk = iunit >= 0;
    // Y along the points i and j (LINCOF); false when they do not define a line.
    auto along = [&](int i, int j) {
        // Catches a table of one point, where linear extrapolation would ask for point 2 or point
        // 0.
        if (i < 1 || j > n) {
            if (talk) lineex_header(iunit);
            return false;
        }
        float a = 0.0f, b = 0.0f;
        // Kept apart from IERR, because LINCOF reports failure as -1, which from LINEEX would mean
        // X below the table.
        int e = 0;
        LINCOF(at(xtab, i), at(ytab, i), at(xtab, j), at(ytab, j), iunit, a, b, e);
        if (e != 0) {
            if (talk) lineex_header(iunit);
            return false;
        }
        y = a * x + b;
        return true;
    };
    // Every failure leaves through here, so Y is 0 whenever IERR is not.
    auto fail = [&](int code) {
        y = 0.0f;
        ierr = code;
    };
    auto out_of_range = [&](bool lower, int i) {
        if (!talk) return;
        lineex_header(iunit);
        if (lower) {
            fio::write(iunit, "(5X,A)", "X is out of range , Lower side");
            fio::write(iunit, "(5X,A)", "Lower side extrapolation not allowed (IEXL=0)");
        } else {
            fio::write(iunit, "(5X,A)", "X is out of range , Upper side");
            fio::write(iunit, "(5X,A)", "Upper side extrapolation not allowed (IEXU=0)");
        }
        fio::write(iunit, "(5X,A,G10.4,A,I8,A,G10.4,A,I8)", "X= ", x, " I= ", i, " XX(I)= ", at(xtab, i), " N= ", n);
    };
    auto undefined = [&](bool lower, int value) {
        if (!talk) return;
        lineex_header(iunit);
        fio::write(iunit, "(5X,A)",
                   lower ? "Undefined lower side extrapolation parmeter" : "Undefined upper side extrapolation parmeter");
        fio::write(iunit, "(5X,A,I8)", lower ? "IEXL = " : "IEXU = ", value);
    };

    if (n < 1) {  // no table at all
        if (talk) lineex_header(iunit);
        return fail(-3);
    }
    ierr = 0;
    const int i = BINSRC(xtab, n, x);
    // The lower side means before the first entry: in a descending table that is an X above
    // XTAB(1).
    if (i == 0) {
        switch (iexl) {
            case 0:
                if (x == at(xtab, 1)) {
                    y = at(ytab, 1);
                    return;
                }
                out_of_range(true, 1);
                return fail(-1);
            case 1:
                if (!along(1, 2)) return fail(-3);
                return;
            case 2: y = at(ytab, 1); return;
            case 3: y = ylow; return;
            default: undefined(true, iexl); return fail(-3);
        }
    }
    // An X equal to the last abscissa also arrives here, so IEXU governs it. Option 0 accepts it
    // as a table point, while options 1 and 3 treat it like any X beyond the end. With last points
    // (0, 0) and (10, 5), option 1 gives Y = 7 at X = 14.
    if (i == n) {
        switch (iexu) {
            case 0:
                if (x == at(xtab, n)) {
                    y = at(ytab, n);
                    return;
                }
                out_of_range(false, n);
                return fail(-2);
            case 1:
                if (!along(n - 1, n)) return fail(-3);
                return;
            case 2: y = at(ytab, n); return;
            case 3: y = yupp; return;
            default: undefined(false, iexu); return fail(-3);
        }
    }
    if (!along(i, i + 1)) fail(-3);
}

void XLOCAT(float ymin, float ymax, std::span<const float> ytab, std::span<const float> xtab, int n, float x, int iunit,
            float& y, bool& inrange, int& ierr) {
    inrange = false;
    ierr = 0;
    n = cut(cut(n, xtab.size()), ytab.size());
    if (n < 2) return;
    // The table need not be monotone: the first crossing from the start wins. For abscissae 0, 5,
    // 3, 8 and X = 4 the search stops at K = 2, and the later crossings are not looked at.
    const int k = x > at(xtab, 1) ? ip::scan_above(xtab, n, x, 2, ip::OnNaN::end) : ip::scan_below(xtab, n, x, 2);
    if (k > n) return;
    float v = y;
    // The two-point window holds points K - 1 and K, which already bracket X, so both
    // extrapolation options can be 0.
    LINEEX(xtab.subspan(static_cast<std::size_t>(k - 2), 2), ytab.subspan(static_cast<std::size_t>(k - 2), 2), 2, x,
           0.0f, 0.0f, 0, 0, iunit, v, ierr);
    y = v;
    inrange = ymin <= y && y <= ymax;
}

void INTLIN(int iunit, int n, std::span<const float> x, std::span<const float> y, int m, std::span<const float> xnew,
            int iext, std::span<float> ynew, int& ierr) {
    ierr = 0;
    n = cut(cut(n, x.size()), y.size());
    m = cut(cut(m, xnew.size()), ynew.size());
    // Each check that uses this comes before the first write to YNEW, so a rejected call leaves
    // the output as it was.
    auto error = [&](int number, const std::string& text) {
        DVKERR("INTLIN", number, text, 1, iunit);
        ierr = -1;
    };
    if (n < 2) return error(1, fio::format("(A,I3)", "Number of arguments in array :", n));
    // Equal neighbours are allowed and stand for a jump in Y.
    for (int i = 1; i < n; ++i)
        if (at(x, i + 1) < at(x, i)) return error(2, "Arguments not in increasing order");
    if (m > 1)
        for (int i = 1; i < m; ++i)
            if (at(xnew, i + 1) < at(xnew, i)) return error(2, "Arguments not in increasing order");

    // Y along the points i and j at v; the value of i when they coincide.
    auto along = [&](int i, int j, float v) {
        if (at(x, j) - at(x, i) == 0.0f) return at(y, i);
        return ip::value(ip::Form::fraction, v, at(x, i), at(x, j), at(y, i), at(y, j));
    };
    int j = 2;  // moves forward only: the values are in order
    for (int k = 1; k <= m; ++k) {
        const float v = at(xnew, k);
        float r;
        if (v < at(x, 1)) {
            r = iext == 0 ? at(y, 1) : along(1, 2, v);
        } else if (v > at(x, n)) {
            // The points are passed in reverse so that, if the last two abscissae coincide, the
            // result is Y(N) and not Y(N-1).
            r = iext == 0 ? at(y, n) : along(n, n - 1, v);
        } else if (v == at(x, n)) {
            r = at(y, n);
        } else {
            // Starting from the previous J is valid only because XNEW was checked for order. At a
            // jump the later value wins: for X = 0, 5, 5, 10 and Y = 0, 1, 3, 4, the value 5 gives
            // J = 4 and the result 3.
            j = std::min(ip::scan_above(x, n, v, j), n);
            r = along(j - 1, j, v);
        }
        ynew[static_cast<std::size_t>(k - 1)] = r;
    }
}

float QUADIN(int iflag, float x1, float y1, float x2, float y2, float x3, float y3, float x) {
    // Works in the offset t from X1, where the parabola is a*t*t + b*t + Y1. The three abscissae
    // must be distinct, since their differences are divisors.
    const float h2 = x2 - x1;
    const float h3 = x3 - x1;
    const float t = x - x1;
    const float c1 = y1 / (h2 * h3);
    const float c2 = y2 / (h2 * (h3 - h2));
    const float c3 = y3 / ((h3 - h2) * h3);
    const float a = c1 - c2 + c3;
    const float b = c2 * h3 - c1 * (h3 + h2) - c3 * h2;
    // b is the slope of the parabola at X1. For the points (0, 0), (1, 0), (2, 2), a = 1 and b =
    // -1, so the parabola would dip to -0.25 at 0.5; the chord gives 0 there.
    if (iflag != 1 && b < 0.0f) return y1 + t * (y2 - y1) / h2;
    return (a * t + b) * t + y1;
}

void SORT(int n, std::span<const float> a, std::span<int> idx) {
    n = cut(cut(n, a.size()), idx.size());
    if (n < 1) return;
    // Selection by repeated passes: A stays in place and used indices are marked here. The time
    // grows with the square of N.
    std::vector<char> taken(static_cast<std::size_t>(n), 0);
    for (int l = 1; l <= n; ++l) {
        int best = 0;
        for (int i = 1; i <= n; ++i) {
            if (taken[static_cast<std::size_t>(i - 1)]) continue;
            // The strict comparison keeps the earlier of two equal values. A = 3, 1, 3, 2 gives
            // IDX = 2, 4, 1, 3.
            if (best == 0 || at(a, i) < at(a, best)) best = i;
        }
        taken[static_cast<std::size_t>(best - 1)] = 1;
        idx[static_cast<std::size_t>(l - 1)] = best;
    }
}

void MINMAX(std::span<const float> a, int n, float& amin, float& amax) {
    n = cut(n, a.size());
    for (int i = 1; i <= n; ++i) {
        // Successive calls can gather the extremes of several arrays. The running value comes
        // first in min and max, so a NaN element is passed over.
        amin = std::min(amin, at(a, i));
        amax = std::max(amax, at(a, i));
    }
}

void ARRMAX(std::span<const float> a, float& amax, int& imax) {
    amax = -3.4028235E+38f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The strict test keeps the first of equal maxima. IMAX also stays unchanged when no
        // element exceeds the start value, as with all NaN.
        if (a[i] > amax) {
            amax = a[i];
            imax = static_cast<int>(i + 1);
        }
    }
}

void SETTOL(float t) { g_tolerance = std::fabs(t); }

// The comparison is strict: a difference equal to the tolerance fails, and with a tolerance of 0
// even equal values do.
bool EQTOL(float a, float b) { return std::fabs(a - b) < g_tolerance; }

int NWORDS(std::string_view text) {
    // The text is cut before it is trimmed, so an item that begins after character 300 is not
    // counted.
    const std::string_view t = plat::trim(text.substr(0, std::min<std::size_t>(text.size(), 300)));
    int count = 1;
    // Counts item starts, so a run of blanks separates only once: "AB  CD E" gives 3.
    for (std::size_t i = 1; i < t.size(); ++i)
        if (t[i] != ' ' && t[i - 1] == ' ') ++count;
    return count;
}

float WAVN(float w, float g, float h, int& ierr) {
    ierr = 0;
    const float k0 = w * w / g;
    if (k0 == 0.0f) return 0.0f;  // no frequency, no wave: k = 0 solves the relation
    // 2 PI / k0 is the deep-water wave length. Below this limit k0 * H exceeds about 20.9, where
    // tanh equals 1 in single precision. With k0 = 0.1 and H = 250 the ratio is 0.25, so k0 is
    // returned.
    if (plat::fm::two_pi_f / k0 / h < 0.3f) return k0;
    float k = k0;
    int steps = 0;
    while (steps < 10) {
        const float t = k * h >= 160.0f ? 1.0f : std::tanh(k * h);
        // Newton step for f(k) = k - k0 / tanh(k H), whose derivative is 1 + k0 H (1 - t*t) /
        // (t*t).
        const float knew = k - (k - k0 / t) / (1.0f + (1.0f - t * t) * h * k0 / (t * t));
        ++steps;
        // The test is on the relative change, and the newer value is returned.
        if (std::fabs(knew - k) / k < 1.0E-4f) return knew;
        k = knew;
    }
    fio::write(6, "(A)", "");
    fio::write(6, "(A)", "");
    fio::write(6, "(A)", "");
    fio::write(6, "(A,2F10.4,I10,F10.4)", "   ERROR IN WAVN.:", w, h, steps, k);
    ierr = 1;
    return k;
}

float WAVN(float w, float g, float h) {
    int ierr = 0;
    const float k = WAVN(w, g, h, ierr);
    // A wave number that did not converge is a failure of the run.
    if (ierr != 0) PGEXIT(1);
    return k;
}

float SIMPUE(int nlow, int nup, int i1, int i2, std::span<const float> x, std::span<const float> y) {
    nlow = std::max(nlow, 1);
    nup = cut(cut(nup, x.size()), y.size());
    const int m = i2 - i1;
    // From here on I1 and I2 are valid indices of both spans, with at least one interval between
    // them.
    if (m <= 0 || i1 < nlow || i2 > nup) return 0.0f;
    auto X = [&](int i) { return static_cast<double>(at(x, i)); };
    auto Y = [&](int i) { return static_cast<double>(at(y, i)); };
    if (m == 1) {
        double sum = 0.0;
        int count = 0;
        if (i1 > nlow) {
            sum += parabola_last(X(i1 - 1), X(i1), X(i2), Y(i1 - 1), Y(i1), Y(i2));
            ++count;
        }
        if (i2 < nup) {
            sum += parabola_first(X(i1), X(i2), X(i2 + 1), Y(i1), Y(i2), Y(i2 + 1));
            ++count;
        }
        // No neighbour on either side, so only two points are known and a straight line is all
        // they define.
        if (count == 0) return static_cast<float>(trapezoid(X(i1), X(i2), Y(i1), Y(i2)));
        return static_cast<float>(sum / count);
    }
    double sum = 0.0;
    int i = i1;
    // For I1 = 1 and I2 = 6 the pairs are 1-3 and 3-5; the loop stops at 5 and leaves interval 5-6
    // for the step below.
    for (; i + 2 <= i2; i += 2) sum += parabola_pair(X(i), X(i + 1), X(i + 2), Y(i), Y(i + 1), Y(i + 2));
    if (i < i2) {  // an odd number of intervals: the last one on its own
        // Without a next point the one at I2 - 2 is used. It lies within the range, because an odd
        // count other than 1 means at least three intervals.
        if (i2 < nup) sum += parabola_first(X(i2 - 1), X(i2), X(i2 + 1), Y(i2 - 1), Y(i2), Y(i2 + 1));
        else sum += parabola_last(X(i2 - 2), X(i2 - 1), X(i2), Y(i2 - 2), Y(i2 - 1), Y(i2));
    }
    return static_cast<float>(sum);
}

void TRAPZ(int n, std::span<const float> x, std::span<const float> y, int iunit, float& result) {
    // Tests the caller's count before the cut: a bad N ends the run, whereas spans that are too
    // short give 0 below.
    if (n < 2) {
        fio::write(iunit, "(A)", "     **** ERROR TERMINATION IN TRAPZ ROUTINE ****");
        fio::write(iunit, "(A,I5)", "     NUMBER OF INTEGRATION POINTS IS ", n);
        PGEXIT(1);
    }
    n = cut(cut(n, x.size()), y.size());
    if (n < 2) {  // fewer points given than counted
        result = 0.0f;
        return;
    }
    // Sums by point, not by interval: an inner Y is weighted by the distance between its two
    // neighbours, and the half is applied at the end. X = 0, 1, 3 and Y = 2, 4, 6 give 2 + 12 + 12
    // = 26, so the result is 13.
    float s = (at(x, 2) - at(x, 1)) * at(y, 1) + (at(x, n) - at(x, n - 1)) * at(y, n);
    for (int i = 2; i <= n - 1; ++i) s += (at(x, i + 1) - at(x, i - 1)) * at(y, i);
    result = 0.5f * s;
}

}  // namespace frame
