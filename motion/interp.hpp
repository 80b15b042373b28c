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

// One argument: values, points (a list or one point), results.
void interpolate_1d(std::span<const float> a, std::span<const float> v, std::span<const float> x, std::span<float> r,
                    std::string& err, Extrap ext = kEndValues, std::string_view method = "l");
void interpolate_1d(std::span<const float> a, std::span<const cfloat_t> v, std::span<const float> x,
                    std::span<cfloat_t> r, std::string& err, Extrap ext = kEndValues, std::string_view method = "l");
void interpolate_1d(std::span<const float> a, const plat::Array2<float>& v, std::span<const float> x,
                    plat::Array2<float>& r, std::string& err, Extrap ext = kEndValues, std::string_view method = "l");
void interpolate_1d(std::span<const float> a, const plat::Array2<cfloat_t>& v, std::span<const float> x,
                    plat::Array2<cfloat_t>& r, std::string& err, Extrap ext = kEndValues,
                    std::string_view method = "l");
void interpolate_1d(std::span<const float> a, std::span<const float> v, float x, float& r, std::string& err,
                    Extrap ext = kEndValues, std::string_view method = "l");
void interpolate_1d(std::span<const float> a, std::span<const cfloat_t> v, float x, cfloat_t& r, std::string& err,
                    Extrap ext = kEndValues, std::string_view method = "l");
void interpolate_1d(std::span<const float> a, const plat::Array2<float>& v, float x, std::span<float> r,
                    std::string& err, Extrap ext = kEndValues, std::string_view method = "l");
void interpolate_1d(std::span<const float> a, const plat::Array2<cfloat_t>& v, float x, std::span<cfloat_t> r,
                    std::string& err, Extrap ext = kEndValues, std::string_view method = "l");

// Two arguments (bilinear): tables Nx x Ny, or Nx x Ny x K components.  The
// real tables without components write a trace of the indices and weights
// on the standard output unit (6) after every successful call.
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<float>& f,
                    std::span<const float> x, std::span<const float> y, plat::Array2<float>& r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<float>& f, float x,
                    float y, float& r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<float>& f, float x,
                    std::span<const float> y, std::span<float> r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<float>& f,
                    std::span<const float> x, float y, std::span<float> r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<cfloat_t>& f,
                    std::span<const float> x, std::span<const float> y, plat::Array2<cfloat_t>& r,
                    std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<cfloat_t>& f, float x,
                    float y, cfloat_t& r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<cfloat_t>& f, float x,
                    std::span<const float> y, std::span<cfloat_t> r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<cfloat_t>& f,
                    std::span<const float> x, float y, std::span<cfloat_t> r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<float>& f,
                    std::span<const float> x, std::span<const float> y, plat::Array3<float>& r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<float>& f, float x,
                    float y, std::span<float> r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<float>& f,
                    std::span<const float> x, float y, plat::Array2<float>& r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<float>& f, float x,
                    std::span<const float> y, plat::Array2<float>& r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<cfloat_t>& f,
                    std::span<const float> x, std::span<const float> y, plat::Array3<cfloat_t>& r,
                    std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<cfloat_t>& f, float x,
                    float y, std::span<cfloat_t> r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<cfloat_t>& f,
                    std::span<const float> x, float y, plat::Array2<cfloat_t>& r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");
void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<cfloat_t>& f, float x,
                    std::span<const float> y, plat::Array2<cfloat_t>& r, std::string& err, Extrap extx = kEndValues, Extrap exty = kEndValues,
                    std::string_view methx = "l", std::string_view methy = "l");

}  // namespace motion
