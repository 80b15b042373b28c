// The Fortran mathematical intrinsics whose meaning differs from the nearest
// C++ function, for float and double (REAL and DOUBLE PRECISION) and int.
//
// Arguments of one call have one type, as Fortran requires of its intrinsics:
// fm::mod(x, 2.0f) for a float x, fm::mod(x, 2.0) for a double x.
//
//     using namespace plat;
//     int    i = fm::nint(-2.5);          // -3: halves round away from zero
//     double a = fm::anint(-0.5);         // -1.0
//     double t = fm::aint(-2.7);          // -2.0: truncation
//     int    m = fm::mod(-7, 3);          // -1: sign of the first argument
//     double r = fm::amod(-7.5, 2.0);     // -1.5
//     int    q = fm::modulo(-7, 3);       //  2: sign of the second argument
//     float  s = fm::sign(3.0f, -0.0f);   // -3.0
//     double d = fm::dim(1.0, 4.0);       //  0.0: positive difference
//     double p = fm::pow(2.0, -2);        //  0.25: X**N by multiplication
//     int    z = fm::pow(2, -1);          //  0: I**(-N) is 0 unless I is 1 or -1
//     float  c = fm::cos(0.5f);           //  computed in single precision
//     int    k = fm::to_int(-2.7f);       // -2: INT truncates
//     double h = fm::max(1.0, 3.0, 2.0);  //  3.0
//     float  w = fm::two_pi_f * fm::real(n);
//
// Integer division needs no function: C++ "/" on integers truncates toward
// zero as Fortran does (-7/2 == -3).
//
// Functions that need only comparisons and arithmetic are constexpr; those
// built on <cmath> (fmod, pow and the elementary functions) are not, since
// <cmath> is not constexpr in C++20.
#pragma once

#include <bit>
#include <climits>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>

namespace plat::fm {

/// float or double: the real kinds of the program.
template <class T>
concept Real = std::same_as<T, float> || std::same_as<T, double>;

// ------------------------------------------------------------ constants

template <Real T>
inline constexpr T pi_v = std::numbers::pi_v<T>;
inline constexpr double pi = std::numbers::pi;                  ///< 3.14159265358979...
inline constexpr float pi_f = std::numbers::pi_v<float>;
inline constexpr double two_pi = 2.0 * std::numbers::pi;        ///< 2 pi
inline constexpr float two_pi_f = 2.0f * std::numbers::pi_v<float>;
inline constexpr double half_pi = 0.5 * std::numbers::pi;       ///< pi / 2
inline constexpr float half_pi_f = 0.5f * std::numbers::pi_v<float>;
inline constexpr double quarter_pi = 0.25 * std::numbers::pi;    ///< pi / 4
inline constexpr float quarter_pi_f = 0.25f * std::numbers::pi_v<float>;
inline constexpr double deg_to_rad = std::numbers::pi / 180.0;  ///< radians in one degree
inline constexpr float deg_to_rad_f = std::numbers::pi_v<float> / 180.0f;
inline constexpr double rad_to_deg = 180.0 / std::numbers::pi;  ///< degrees in one radian
inline constexpr float rad_to_deg_f = 180.0f / std::numbers::pi_v<float>;
/// The single-precision pi widened to double: the element method's wave
/// numbers and drag-linearisation tables work with this value (3.14159274...),
/// not with the double pi.
inline constexpr double pi_f_wide = static_cast<double>(pi_f);
/// One degree in radians rounded to six significant digits: the graphics
/// library's rotation by degrees (ROTAD) multiplies by this rounded value,
/// not by deg_to_rad_f, and the plots it turns keep their coordinates with it.
inline constexpr float deg_to_rad_rounded_f = 0.0174533f;
/// Pi rounded to five digits: the SVG driver measures a text's slant in
/// degrees as atan(...) x 180 / 3.1415.
inline constexpr float pi_rounded_f = 3.1415f;
/// The acceleration of gravity (m/s2) and the density of sea water (kg/m3)
/// of every formula of the program: the wave spectra and wave numbers, the
/// line's weight, buoyancy, added mass and drag, the vessel's radiation and
/// drift forces.  (A file's own g or density, read with its data, is that
/// file's.)
inline constexpr float gravity_f = 9.81f;
inline constexpr float water_density_f = 1025.0f;
/// Half the density (kg/m3), the factor of the drag forces 1/2 rho Cd D.
inline constexpr float half_water_density_f = 0.5f * water_density_f;
static_assert(half_water_density_f == 512.5f);

// ------------------------------------------------------------ sign bits and NaN

/// True for a NaN; false for every int.  Constexpr, unlike std::isnan.
template <class T>
    requires std::is_arithmetic_v<T>
constexpr bool is_nan(T x) noexcept {
    if constexpr (std::is_floating_point_v<T>) return x != x;
    else return false;
}

/// True when the sign bit of x is set (also for -0.0 and negative NaN); signbit, but constexpr.
template <Real T>
constexpr bool sign_bit(T x) noexcept {
    if constexpr (std::same_as<T, float>) return (std::bit_cast<std::uint32_t>(x) >> 31) != 0;
    else return (std::bit_cast<std::uint64_t>(x) >> 63) != 0;
}

/// ABS: |x| (clears the sign bit, so abs(-0.0) is +0.0).
template <Real T>
constexpr T abs(T x) noexcept {
    return sign_bit(x) ? -x : x;
}
/// IABS: |i|.  abs(INT_MIN) cannot be represented and gives INT_MIN.
constexpr int abs(int i) noexcept { return i < 0 ? static_cast<int>(0u - static_cast<unsigned>(i)) : i; }

// ------------------------------------------------------------ truncation and rounding

/// AINT: x truncated toward zero, as a real; the sign is kept (aint(-0.5) is -0.0).
template <Real T>
constexpr T aint(T x) noexcept {
    // From 2^(digits-1) on every value is integral; NaN and infinities fail the test too.
    constexpr T integral_from = T(1) / std::numeric_limits<T>::epsilon();
    if (!(x > -integral_from && x < integral_from)) return x;
    const T t = static_cast<T>(static_cast<std::int64_t>(x));
    return t == T(0) ? x * T(0) : t;  // x * 0 keeps the sign of x for a zero result
}

/// ANINT: x rounded to the nearest integral value, halves away from zero (anint(-2.5) is -3.0).
template <Real T>
constexpr T anint(T x) noexcept {
    const T t = aint(x);
    const T frac = x - t;  // exact: t holds the integral bits of x
    if (frac >= T(0.5)) return t + T(1);
    if (frac <= T(-0.5)) return t - T(1);
    return t;
}

/// Converts a real already rounded or truncated to int: beyond the int range it clamps to
/// INT_MAX or INT_MIN (infinities too), and NaN gives 0.
template <Real T>
constexpr int clamp_to_int(T r) noexcept {
    if (is_nan(r)) return 0;
    if (r >= T(2147483648.0)) return INT_MAX;
    if (r < T(-2147483648.0)) return INT_MIN;
    return static_cast<int>(r);
}

/// NINT: the nearest int, halves away from zero (nint(2.5) = 3, nint(-2.5) = -3).  Values beyond
/// the int range give INT_MAX or INT_MIN; NaN gives 0 (gfortran's result there is undefined).
template <Real T>
constexpr int nint(T x) noexcept {
    return clamp_to_int(anint(x));
}

/// INT, IFIX, IDINT: x truncated toward zero to int; clamped like nint, NaN gives 0.
template <Real T>
constexpr int to_int(T x) noexcept {
    return clamp_to_int(aint(x));
}
/// INT of an int: the value itself.
constexpr int to_int(int i) noexcept { return i; }

/// REAL, FLOAT, SNGL: conversion to single precision (to nearest).
template <class T>
    requires std::is_arithmetic_v<T>
constexpr float real(T x) noexcept {
    return static_cast<float>(x);
}
/// DBLE: conversion to double precision.
template <class T>
    requires std::is_arithmetic_v<T>
constexpr double dble(T x) noexcept {
    return static_cast<double>(x);
}

// ------------------------------------------------------------ remainders

/// MOD: a - int(a/p)*p with the sign of a (mod(-7, 3) = -1, mod(7, -3) = 1).  mod(a, 0) is
/// undefined in Fortran and traps in gfortran; here it gives 0.
constexpr int mod(int a, int p) noexcept {
    if (p == 0 || p == -1) return 0;  // p == -1 also keeps INT_MIN % -1 from overflowing
    return a % p;
}
/// AMOD, DMOD: the exact remainder a - aint(a/p)*p with the sign of a (amod(-7.5, 2.0) = -1.5);
/// mod(a, 0.0) is NaN.
template <Real T>
inline T mod(T a, T p) noexcept {
    return std::fmod(a, p);
}
/// AMOD (and DMOD): the same remainder under the Fortran specific name.
template <Real T>
inline T amod(T a, T p) noexcept {
    return std::fmod(a, p);
}

/// MODULO: a - floor(a/p)*p with the sign of p (modulo(-7, 3) = 2, modulo(7, -3) = -2);
/// modulo(a, 0) gives 0.
constexpr int modulo(int a, int p) noexcept {
    const int r = mod(a, p);
    return (r != 0 && ((r < 0) != (p < 0))) ? r + p : r;
}
/// MODULO for reals, computed as gfortran does: fmod, then p added when the signs differ; a
/// zero result takes the sign of p.  modulo(a, 0.0) is NaN.
template <Real T>
inline T modulo(T a, T p) noexcept {
    const T r = std::fmod(a, p);
    if (r != T(0)) return (sign_bit(r) != sign_bit(p)) ? r + p : r;
    return sign_bit(p) ? -abs(r) : abs(r);
}

// ------------------------------------------------------------ sign and difference

/// SIGN: |a| with the sign of b.  For b = -0.0 the result is -|a|, as gfortran gives with IEEE
/// signed zeros; a negative NaN b gives -|a| as well.
template <Real T>
constexpr T sign(T a, T b) noexcept {
    return sign_bit(b) ? -abs(a) : abs(a);
}
/// ISIGN: |a| when b >= 0, else -|a| (an integer zero has no sign: isign(3, 0) = 3).
constexpr int sign(int a, int b) noexcept {
    const int m = abs(a);
    return b >= 0 ? m : static_cast<int>(0u - static_cast<unsigned>(m));
}

/// DIM: the positive difference a - b when a > b, else 0 (also 0 when either is NaN).
template <Real T>
constexpr T dim(T a, T b) noexcept {
    return a > b ? a - b : T(0);
}
/// IDIM: a - b when a > b, else 0.
constexpr int dim(int a, int b) noexcept {
    return a > b ? static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)) : 0;
}

// ------------------------------------------------------------ powers

/// X**N for real x and int n by repeated squaring and multiplication in the precision of x, the
/// way gfortran's run time computes it (__builtin_powi); a negative n gives 1 / x**|n|.
template <Real T>
constexpr T ipow(T x, int n) noexcept {
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    T y = (u % 2u) != 0 ? x : T(1);
    while ((u >>= 1) != 0) {
        x = x * x;
        if ((u % 2u) != 0) y = y * x;
    }
    return n < 0 ? T(1) / y : y;
}
/// I**N for ints: repeated multiplication wrapping modulo 2^32 on overflow.  A negative n gives
/// 0 except 1**n = 1 and (-1)**n = +-1; 0**n with n < 0 (a division by zero) gives 0.
constexpr int ipow(int i, int n) noexcept {
    if (n < 0) {
        if (i == 1) return 1;
        if (i == -1) return (n % 2 != 0) ? -1 : 1;
        return 0;
    }
    unsigned x = static_cast<unsigned>(i);
    unsigned y = 1u;
    for (unsigned u = static_cast<unsigned>(n); u != 0; u >>= 1) {
        if ((u & 1u) != 0) y *= x;
        x *= x;
    }
    return static_cast<int>(y);
}

/// X**N with an integer exponent: multiplication, never the library pow (as Fortran does).
template <Real T>
constexpr T pow(T x, int n) noexcept {
    return ipow(x, n);
}
/// I**N for ints.
constexpr int pow(int i, int n) noexcept { return ipow(i, n); }
/// X**Y with a real exponent, in the precision of the arguments (powf for float).  A negative x
/// with a non-integral y gives NaN; 0**0 gives 1.
template <Real T>
inline T pow(T x, T y) noexcept {
    return std::pow(x, y);
}

// ------------------------------------------------------------ elementary functions
// Each is computed in the precision of its argument: the float overloads of <cmath>.

template <Real T> inline T sqrt(T x) noexcept { return std::sqrt(x); }    ///< SQRT
template <Real T> inline T exp(T x) noexcept { return std::exp(x); }      ///< EXP
template <Real T> inline T log(T x) noexcept { return std::log(x); }      ///< LOG (ALOG)
template <Real T> inline T log10(T x) noexcept { return std::log10(x); }  ///< LOG10 (ALOG10)
template <Real T> inline T sin(T x) noexcept { return std::sin(x); }      ///< SIN
template <Real T> inline T cos(T x) noexcept { return std::cos(x); }      ///< COS
template <Real T> inline T tan(T x) noexcept { return std::tan(x); }      ///< TAN
template <Real T> inline T asin(T x) noexcept { return std::asin(x); }    ///< ASIN
template <Real T> inline T acos(T x) noexcept { return std::acos(x); }    ///< ACOS
template <Real T> inline T atan(T x) noexcept { return std::atan(x); }    ///< ATAN
template <Real T> inline T atan2(T y, T x) noexcept { return std::atan2(y, x); }  ///< ATAN2(Y, X)
template <Real T> inline T sinh(T x) noexcept { return std::sinh(x); }    ///< SINH
template <Real T> inline T cosh(T x) noexcept { return std::cosh(x); }    ///< COSH
template <Real T> inline T tanh(T x) noexcept { return std::tanh(x); }    ///< TANH

// ------------------------------------------------------------ max and min

/// MAX of two or more values of one type.  A NaN argument is passed over: the result is NaN
/// only when every argument is (Fortran leaves NaN arguments processor-dependent).
template <class T, class... Ts>
    requires(std::is_arithmetic_v<T> && sizeof...(Ts) >= 1 && (std::same_as<T, Ts> && ...))
constexpr T max(T first, Ts... rest) noexcept {
    T m = first;
    ((m = (rest > m || is_nan(m)) ? rest : m), ...);
    return m;
}
/// MIN of two or more values of one type; NaN arguments are passed over like max.
template <class T, class... Ts>
    requires(std::is_arithmetic_v<T> && sizeof...(Ts) >= 1 && (std::same_as<T, Ts> && ...))
constexpr T min(T first, Ts... rest) noexcept {
    T m = first;
    ((m = (rest < m || is_nan(m)) ? rest : m), ...);
    return m;
}

}  // namespace plat::fm
