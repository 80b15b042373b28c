// The kernel of every linear interpolation in tables: the interval search
// and the weight of a point inside its interval.  Each table routine of the
// program (frame/numutil, the element method's look-ups, the motion tables,
// the tension tables, the line characteristic) finds its interval here and
// weighs here; the messages, status codes and end rules stay with it.
//
// Tables are spans with 1-based indices as the formulas count: abscissa i
// is t[i - 1].  The searches compare exactly as written, so a NaN point
// stops a forward scan where it starts.
//
// The value inside an interval (x0, x1) is written in one of four forms
// that round differently; a routine keeps the form it has always used, so
// its results stay the same to the bit (no form guards a zero-width
// interval: the routine checks that first where it must):
//   Form::slope     y0 + s (x - x0),  s = (y1 - y0) / (x1 - x0)
//   Form::fraction  y0 + (y1 - y0) (x - x0) / (x1 - x0)
//   Form::weights   (1 - w) y0 + w y1,  w = (x - x0) / (x1 - x0)
//   Form::line      a x + b,  a = (y1 - y0) / (x1 - x0),  b = y0 - a x0
//   Form::balance   ((x - x0) y1 + (x1 - x) y0) / (x1 - x0)
//
//     const int k = plat::interp::scan_above(t, n, x, 2);   // first t(k) > x
//     const float y = plat::interp::value(plat::interp::Form::slope, x, t[k - 2], t[k - 1], y[k - 2], y[k - 1]);
#pragma once

#include <cstddef>
#include <span>

namespace plat::interp {

/// Abscissa i (1-based) of T.
template <class R>
[[nodiscard]] inline R at(std::span<const R> t, int i) {
    return t[static_cast<std::size_t>(i - 1)];
}

/// Bisection between the brackets LO and UP (LO < UP) of an ascending table:
/// moves LO up to the largest index below UP with T(LO) <= X, never reading
/// T(LO) or T(UP) themselves.
[[nodiscard]] inline int bisect_between(std::span<const float> t, int lo, int up, float x) {
    while (up - lo > 1) {
        const int mid = (lo + up) / 2;
        if (at(t, mid) <= x) lo = mid;
        else up = mid;
    }
    return lo;
}

/// Bisection in a monotone table of N abscissae (ascending when T(N) > T(1)):
/// the largest I with T(I) <= X, for a descending table the largest I with
/// T(I) >= X; 0 before the first entry and for N < 1.
[[nodiscard]] inline int bisect(std::span<const float> t, int n, float x) {
    if (n < 1) return 0;
    if (at(t, n) > at(t, 1)) return bisect_between(t, 0, n + 1, x);
    int lo = 0, up = n + 1;
    while (up - lo > 1) {
        const int mid = (lo + up) / 2;
        if (x <= at(t, mid)) lo = mid;
        else up = mid;
    }
    return lo;
}

/// What a forward scan does at a comparison with a NaN (in the table or at
/// X): stop there, or go on to the end.  Each routine keeps the way its
/// search has always gone.
enum class OnNaN { stop, end };

/// Forward scan from index FROM: the first K (FROM <= K <= N) with
/// T(K) > X; N + 1 when there is none.
template <class R, class X>
[[nodiscard]] inline int scan_above(std::span<const R> t, int n, X x, int from, OnNaN nan = OnNaN::stop) {
    int k = from;
    if (nan == OnNaN::stop) {
        while (k <= n && at(t, k) <= x) ++k;
    } else {
        while (k <= n && !(at(t, k) > x)) ++k;
    }
    return k;
}

/// Forward scan from index FROM: the first K (FROM <= K <= N) with
/// T(K) >= X; N + 1 when there is none.
template <class R, class X>
[[nodiscard]] inline int scan_at_or_above(std::span<const R> t, int n, X x, int from) {
    int k = from;
    while (k <= n && at(t, k) < x) ++k;
    return k;
}

/// Forward scan from index FROM: the first K (FROM <= K <= N) with
/// T(K) < X, the search of a table that falls from X; N + 1 when none; a
/// NaN goes on to the end.
template <class R, class X>
[[nodiscard]] inline int scan_below(std::span<const R> t, int n, X x, int from) {
    int k = from;
    while (k <= n && !(at(t, k) < x)) ++k;
    return k;
}

/// Weight of the upper point of the interval (X0, X1) at X: (X - X0) / (X1 - X0).
template <class R>
[[nodiscard]] inline R upper_weight(R x, R x0, R x1) {
    return (x - x0) / (x1 - x0);
}

/// Weight of the lower point of the interval (X0, X1) at X: (X1 - X) / (X1 - X0).
template <class R>
[[nodiscard]] inline R lower_weight(R x, R x0, R x1) {
    return (x1 - x) / (x1 - x0);
}

enum class Form { slope, fraction, weights, line, balance };

/// Slope of the interval: (Y1 - Y0) / (X1 - X0).
template <class R, class Y>
[[nodiscard]] inline Y slope(R x0, R x1, Y y0, Y y1) {
    return (y1 - y0) / (x1 - x0);
}

/// Value at X along the interval (X0, Y0) - (X1, Y1) in the form F.
template <class R, class Y>
[[nodiscard]] inline Y value(Form f, R x, R x0, R x1, Y y0, Y y1) {
    switch (f) {
        case Form::slope: return y0 + slope(x0, x1, y0, y1) * (x - x0);
        case Form::fraction: return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        case Form::weights: {
            const R w = upper_weight(x, x0, x1);
            return (R(1) - w) * y0 + w * y1;
        }
        case Form::line: {
            const Y a = slope(x0, x1, y0, y1);
            return a * x + (y0 - a * x0);
        }
        case Form::balance: return ((x - x0) * y1 + (x1 - x) * y0) / (x1 - x0);
    }
    return y0;
}

}  // namespace plat::interp
