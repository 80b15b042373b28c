// The table interpolation module: the interval search, the extrapolation
// codes, the failure messages and the bilinear combination, with the cases
// of its description worked out by hand.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "motion/interp.hpp"
#include "model/run.hpp"

namespace {

using motion::interpolate_1d;
using motion::interpolate_2d;
using cfloat = std::complex<float>;

// The squares give each interval its own slope (3, 5 and 7), so a value taken from the wrong
// interval shows up in the result.
const std::vector<float> A = {1, 2, 3, 4}, V = {1, 4, 9, 16};

std::vector<float> at(const std::vector<float>& x, motion::Extrap ext = motion::kEndValues,
                      std::string_view meth = "l", std::string* err_out = nullptr) {
    // No case here yields -99, so a point that still holds it was left unwritten by a failed call.
    std::vector<float> r(x.size(), -99.0f);
    std::string err(80, ' ');
    interpolate_1d(A, V, x, r, err, ext, meth);
    if (err_out) *err_out = err;
    return r;
}

TEST(Interp1d, EndValuesLinearAndTheForwardSearch) {
    model::reset();
    EXPECT_EQ(at({0.0f, 1.0f, 4.0f, 5.0f}), (std::vector<float>{1, 1, 16, 16}));
    // 3.5 gives 9 + 0.5 * 7 = 12.5 and leaves the search in the interval from 3 to 4; 1.5 is then
    // carried along that same line, 9 - 1.5 * 7 = -1.5. Points must therefore ascend within a
    // call.
    EXPECT_EQ(at({3.5f, 1.5f}), (std::vector<float>{12.5f, -1.5f}));  // no step back
    EXPECT_EQ(at({1.5f, 3.5f}), (std::vector<float>{2.5f, 12.5f}));
    EXPECT_EQ(at({0.0f, 5.0f}, {"Z", "zero"}), (std::vector<float>{0, 0}));
    // The end intervals are extended with their own slopes: 1 - 3 = -2 below the table and 16 + 7
    // = 23 above it.
    EXPECT_EQ(at({0.0f, 5.0f}, {"linear", "L"}), (std::vector<float>{-2, 23}));
    // 0.5 lies below the table, and 1.0 does not exceed the first argument, so the search stays
    // put and the code for points below applies to both. With end values the same tie would go
    // unnoticed, as the result is 1 either way.
    EXPECT_EQ(at({0.5f, 1.0f}, {"z", "c"}), (std::vector<float>{0, 0}));  // the second point keeps index 0
}

TEST(Interp1d, FailuresGoToTheErrorTextOnly) {
    model::reset();
    std::string err;
    EXPECT_EQ(at({2.5f}, motion::kEndValues, "spline", &err), (std::vector<float>{-99.0f}));
    EXPECT_EQ(err, std::string("Only linear interpolation available") + std::string(45, ' '));
    // The method is looked at only when a point falls inside the table; 0.0 takes the end value,
    // so the unknown name raises no message.
    EXPECT_EQ(at({0.0f}, motion::kEndValues, "spline", &err), (std::vector<float>{1.0f}));  // no point inside
    EXPECT_EQ(err, std::string(80, ' '));
    // The second code governs points above the table, so the unknown "quad" is met at 5.0.
    EXPECT_EQ(at({5.0f}, {"c", "quad"}, "l", &err), (std::vector<float>{-99.0f}));
    EXPECT_EQ(plat::trim(err), "Unavailable method of extrapolation");
    std::vector<float> r(1, -1.0f);
    // Filling the text with x shows that a message replaces the whole of it, blanks included.
    std::string e(80, 'x');
    interpolate_1d(std::vector<float>{1.0f}, std::vector<float>{2.0f}, std::vector<float>{1.0f}, r, e);
    EXPECT_EQ(plat::trim(e), "Less than 2 points in table to be interpolated");
    EXPECT_EQ(r[0], -1.0f);
    interpolate_1d(A, std::vector<float>{1, 2, 3}, std::vector<float>{1.0f}, r, e);
    // The message has 62 characters, and 18 blanks fill the 80.
    EXPECT_EQ(e, std::string("Sizes of tabulated arguments and function values do not match.") + std::string(18, ' '));
    // An empty list of points reads no point and writes nothing.
    std::string ok(80, ' ');
    interpolate_1d(A, V, std::vector<float>{}, std::span<float>{}, ok);
    EXPECT_EQ(ok, std::string(80, ' '));
}

TEST(Interp1d, SavedIndexAndComplexComponents) {
    model::reset();
    std::vector<float> r(1);
    std::string err(80, ' ');
    interpolate_1d(A, V, std::vector<float>{5.0f}, r, err, {"c", "z"});
    EXPECT_EQ(motion::INTERP_DAT.saved, 4);
    // The index saved by the previous call carries over, so the order of these two calls matters:
    // 4.0 is taken as beyond the table and gets zero, not the tabulated 16.
    interpolate_1d(A, V, std::vector<float>{4.0f}, r, err, {"c", "z"});
    EXPECT_EQ(r[0], 0.0f);  // a(N) reused as above the table
    plat::Array2<cfloat> v(4, 2), res(2, 2);
    for (int i = 1; i <= 4; ++i) {
        // Both components are linear in the argument. Rows of the result are points and columns
        // are components.
        v(i, 1) = cfloat(static_cast<float>(i), -static_cast<float>(i));
        v(i, 2) = cfloat(0.0f, 10.0f * static_cast<float>(i));
    }
    interpolate_1d(A, v, std::vector<float>{1.25f, 3.5f}, res, err);
    EXPECT_EQ(res(1, 1), cfloat(1.25f, -1.25f));
    EXPECT_EQ(res(2, 2), cfloat(0.0f, 35.0f));
}

TEST(Interp2d, BilinearIsExactOnAPlaneAndTakesTheLastColumnBeyond) {
    model::reset();
    const std::vector<float> a = {0.0f, 1.0f, 2.5f}, b = {-1.0f, 0.5f, 2.0f, 3.0f};
    plat::Array3<cfloat> f(3, 4, 2);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) {
            // Real part a + 2b, a plane that bilinear weights reproduce up to rounding; the
            // constant imaginary part 1 checks that the weights sum to one.
            f(i, j, 1) = cfloat(a[static_cast<std::size_t>(i - 1)] + 2.0f * b[static_cast<std::size_t>(j - 1)], 1.0f);
            f(i, j, 2) = cfloat(0.0f, a[static_cast<std::size_t>(i - 1)]);
        }
    const std::vector<float> x = {0.2f, 1.7f, 2.4f}, y = {-0.5f, 1.1f, 2.9f, 4.0f};
    plat::Array3<cfloat> r(3, 4, 2);
    std::string err(80, ' ');
    interpolate_2d(a, b, f, x, y, r, err);
    EXPECT_EQ(err, std::string(80, ' '));
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 4; ++q) {
            // y = 4.0 lies past the last column, b = 3, and takes its value: at x = 1.7 the real
            // part is 1.7 + 6 = 7.7.
            const float yy = std::min(y[static_cast<std::size_t>(q - 1)], 3.0f);
            EXPECT_NEAR(r(p, q, 1).real(), x[static_cast<std::size_t>(p - 1)] + 2.0f * yy, 1e-5f);
            EXPECT_NEAR(r(p, q, 1).imag(), 1.0f, 1e-6f);
            EXPECT_NEAR(r(p, q, 2).imag(), x[static_cast<std::size_t>(p - 1)], 1e-6f);
        }
    plat::Array3<cfloat> g(2, 1, 2), rr(1, 1, 2);
    // Two rows are enough but one column is not, so the second direction alone triggers the
    // refusal.
    interpolate_2d(std::vector<float>{0, 1}, std::vector<float>{0}, g, std::vector<float>{0.5f},
                   std::vector<float>{0.0f}, rr, err);
    EXPECT_EQ(plat::trim(err), "Less than 2 points in table to be interpolated");
}

}  // namespace
