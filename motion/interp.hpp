// Interpolation of tables of one or two arguments at lists of points, with a
// choice of extrapolation on each side ("c" the end value, the default; "z"
// zero; "l" the end interval extended) and a reported error text instead of
// a stop:
//
//     std::string err(80, ' ');
//     motion::interpolate_1d(a, v, x, y, err);                   // defaults
//     motion::interpolate_1d(a, v, x, y, err, {"zero", "linear"});
//     motion::interpolate_2d(fre, dir, wfm, w, beta, h, err);    // bilinear, complex components
//
// Only the first character of an option counts, in either case.  The error
// text is written only when the call fails (then a list result is left as it
// was).  The interval search bisects for the first point only and scans
// forward for the others, so points are expected in ascending order; one
// saved index (INTERP_DAT) spares the bisection when a call starts exactly
// where the last search started.
#pragma once

#include <array>
#include <complex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/farray.hpp"
#include "platform/ftext.hpp"

namespace motion {

/// INTERP_DAT: the message of the current call and the saved interval index.
struct InterpDatArea {
    plat::Text<80> message;
    int saved = -1;
};
inline InterpDatArea INTERP_DAT;

using Extrap = std::array<std::string_view, 2>;
inline constexpr Extrap kEndValues{"c", "c"};

/// A copy of TEXT with the letters A to Z in lower case.
[[nodiscard]] std::string lower_case(std::string_view text);

/// Interval index (0..N) of each point X among the ascending arguments A; a
/// message in INTERP_DAT (and no index) when A has fewer than 2 entries.
/// An empty list of points sets nothing.
void locate_intervals(std::span<const float> x, std::span<const float> a, std::span<int> idx);

/// Clamps IDX to 1..N-1 and gives the weights W1, W2 of every point with the
/// METHOD inside the table and the LO and HI extrapolation codes outside it.
/// Returns false after putting the failure message in INTERP_DAT.
[[nodiscard]] bool interpolation_weights(std::span<int> idx, std::span<const float> x, std::span<const float> a,
                                         char method, char lo, char hi, std::span<float> w1, std::span<float> w2);

using cfloat_t = std::complex<float>;

namespace detail {

template <class F>
inline constexpr bool is_array2 = false;
template <class T>
inline constexpr bool is_array2<plat::Array2<T>> = true;
template <class F>
inline constexpr bool is_array3 = false;
template <class T>
inline constexpr bool is_array3<plat::Array3<T>> = true;

/// The points of one argument: a number (kept in ONE) or a list.
template <class X>
std::span<const float> points(const X& x, float& one) {
    if constexpr (std::is_arithmetic_v<X>) {
        one = static_cast<float>(x);
        return std::span<const float>(&one, 1);
    } else {
        return std::span<const float>(x);
    }
}

/// The search and the weights of one argument at its points.
struct Axis {
    std::vector<int> idx;
    std::vector<float> w1, w2;
};

/// Clears the message of the call in INTERP_DAT.
void start_call();
/// The sizes message into ERR.
void sizes_failure(std::string& err);
/// The message of INTERP_DAT into ERR.
void fail_into(std::string& err);
/// Interval search of the points X among the arguments A; false after the
/// message went into INTERP_DAT.
[[nodiscard]] bool prepare(std::span<const float> a, std::span<const float> x, Axis& ax);
/// Weights of the searched points with the extrapolation codes EXT and the
/// METHOD; false after the message went into INTERP_DAT.
[[nodiscard]] bool weigh(std::span<const float> a, std::span<const float> x, Extrap ext, std::string_view method,
                         Axis& ax);
/// The trace of the indices and weights of both arguments on unit 6.
void trace(const Axis& ax, const Axis& ay);

// One argument with M components: V(i, c) read through GET, R(k, c) written through SET.
template <class T, class Get, class Set>
void core1(std::span<const float> a, long nvals, std::span<const float> x, int m, Get get, Set set, std::string& err,
           Extrap ext, std::string_view meth) {
    start_call();
    if (nvals != static_cast<long>(a.size())) return sizes_failure(err);
    if (x.empty()) return;
    Axis ax;
    if (!prepare(a, x, ax) || !weigh(a, x, ext, meth, ax)) return fail_into(err);
    for (std::size_t k = 0; k < x.size(); ++k) {
        const int i = ax.idx[k];
        for (int c = 1; c <= m; ++c)
            set(static_cast<int>(k) + 1, c, static_cast<T>(ax.w1[k] * get(i, c) + ax.w2[k] * get(i + 1, c)));
    }
}

// Two arguments with KC components: F(i, j, c) read through GET, R(p, q, c) written through SET.
template <class T, class Get, class Set>
void core2(std::span<const float> a, std::span<const float> b, long nx, long ny, std::span<const float> x,
           std::span<const float> y, int kc, Get get, Set set, std::string& err, Extrap extx, Extrap exty,
           std::string_view methx, std::string_view methy, bool with_trace) {
    start_call();
    if (nx != static_cast<long>(a.size()) || ny != static_cast<long>(b.size())) return sizes_failure(err);
    if (x.empty() || y.empty()) return;
    Axis ax, ay;
    if (!prepare(a, x, ax) || !prepare(b, y, ay)) return fail_into(err);
    if (!weigh(a, x, extx, methx, ax) || !weigh(b, y, exty, methy, ay)) return fail_into(err);
    for (std::size_t p = 0; p < x.size(); ++p) {
        const int i = ax.idx[p];
        const float u1 = ax.w1[p], u2 = ax.w2[p];
        for (std::size_t q = 0; q < y.size(); ++q) {
            const int j = ay.idx[q];
            const float t1 = ay.w1[q], t2 = ay.w2[q];
            for (int c = 1; c <= kc; ++c) {
                const T v = u1 * (t1 * get(i, j, c) + t2 * get(i, j + 1, c)) +
                            u2 * (t1 * get(i + 1, j, c) + t2 * get(i + 1, j + 1, c));
                set(static_cast<int>(p) + 1, static_cast<int>(q) + 1, c, v);
            }
        }
    }
    if (with_trace) trace(ax, ay);
}

}  // namespace detail

/// One argument.  V: the values at the arguments A, a list (real or complex)
/// or a table Array2 of (argument, component).  X: one point or a list.  R:
/// for a list of values the result (a number for one point, a list for a
/// list); for a table, one point gives the components as a list, a list of
/// points an Array2 of (point, component).
template <class V, class X, class R>
void interpolate_1d(std::span<const float> a, const V& v, const X& x, R&& r, std::string& err,
                    Extrap ext = kEndValues, std::string_view method = "l") {
    float one = 0.0f;
    const std::span<const float> pts = detail::points(x, one);
    constexpr bool single = std::is_arithmetic_v<X>;
    if constexpr (detail::is_array2<V>) {
        using T = typename V::value_type;
        const auto get = [&](int i, int c) { return v(i, c); };
        if constexpr (single)
            detail::core1<T>(a, v.extent(1), pts, static_cast<int>(r.size()), get,
                             [&](int, int c, T val) { r[static_cast<std::size_t>(c - 1)] = val; }, err, ext, method);
        else
            detail::core1<T>(a, v.extent(1), pts, static_cast<int>(r.extent(2)), get,
                             [&](int k, int c, T val) { r(k, c) = val; }, err, ext, method);
    } else {
        using T = typename std::remove_cvref_t<V>::value_type;
        const std::span<const T> vs(v);
        const auto get = [&](int i, int) { return vs[static_cast<std::size_t>(i - 1)]; };
        if constexpr (single)
            detail::core1<T>(a, static_cast<long>(vs.size()), pts, 1, get, [&](int, int, T val) { r = val; }, err, ext,
                             method);
        else
            detail::core1<T>(a, static_cast<long>(vs.size()), pts, 1, get,
                             [&](int k, int, T val) { r[static_cast<std::size_t>(k - 1)] = val; }, err, ext, method);
    }
}

/// Two arguments (bilinear).  F: a table Array2 of (x argument, y argument),
/// or Array3 with components as the third index.  X and Y: one point or a
/// list each.  R: for an Array2 table a number (two points), a list (one of
/// them a list) or an Array2 (both lists); for an Array3 table the components
/// as a list (two points), an Array2 of (point of the list, component), or an
/// Array3 (both lists).  The real tables without components write a trace of
/// the indices and weights on the standard output unit (6) after every
/// successful call.
template <class F, class X, class Y, class R>
void interpolate_2d(std::span<const float> a, std::span<const float> b, const F& f, const X& x, const Y& y, R&& r,
                    std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l") {
    float ox = 0.0f, oy = 0.0f;
    const std::span<const float> px = detail::points(x, ox), py = detail::points(y, oy);
    constexpr bool sx = std::is_arithmetic_v<X>, sy = std::is_arithmetic_v<Y>;
    using T = typename F::value_type;
    const auto run = [&](int kc, auto get, auto set, bool with_trace) {
        detail::core2<T>(a, b, f.extent(1), f.extent(2), px, py, kc, get, set, err, extx, exty, methx, methy,
                         with_trace);
    };
    if constexpr (detail::is_array3<F>) {
        const auto get = [&](int i, int j, int c) { return f(i, j, c); };
        if constexpr (sx && sy)
            run(static_cast<int>(r.size()), get, [&](int, int, int c, T v) { r[static_cast<std::size_t>(c - 1)] = v; },
                false);
        else if constexpr (sx)
            run(static_cast<int>(r.extent(2)), get, [&](int, int q, int c, T v) { r(q, c) = v; }, false);
        else if constexpr (sy)
            run(static_cast<int>(r.extent(2)), get, [&](int p, int, int c, T v) { r(p, c) = v; }, false);
        else
            run(static_cast<int>(r.extent(3)), get, [&](int p, int q, int c, T v) { r(p, q, c) = v; }, false);
    } else {
        static_assert(detail::is_array2<F>, "a table of two arguments is an Array2 or an Array3");
        const auto get = [&](int i, int j, int) { return f(i, j); };
        constexpr bool traced = std::is_same_v<T, float>;
        if constexpr (sx && sy)
            run(1, get, [&](int, int, int, T v) { r = v; }, traced);
        else if constexpr (sx)
            run(1, get, [&](int, int q, int, T v) { r[static_cast<std::size_t>(q - 1)] = v; }, traced);
        else if constexpr (sy)
            run(1, get, [&](int p, int, int, T v) { r[static_cast<std::size_t>(p - 1)] = v; }, traced);
        else
            run(1, get, [&](int p, int q, int, T v) { r(p, q) = v; }, traced);
    }
}

}  // namespace motion
