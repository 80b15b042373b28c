// Tests of the Fortran intrinsics in fmath.hpp: edge cases where C++ differs
// from Fortran, checked against a hand table and, where gfortran is present,
// against a small Fortran program compiled and run at test time.
#include "fmath.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace fm = plat::fm;

namespace {

// Compile-time checks: the constexpr functions are usable in constant expressions.
static_assert(fm::nint(2.5) == 3 && fm::nint(-2.5) == -3 && fm::nint(2.5f) == 3);
// anint rounds a half away from zero, so -0.5 gives -1.0, while aint cuts the fraction off and
// takes -2.7 to -2.0.
static_assert(fm::anint(-0.5) == -1.0 && fm::aint(-2.7) == -2.0);
// mod keeps the sign of the first operand: -7 = -2 * 3 - 1 leaves -1. modulo takes the sign of the
// second, so the same pair gives -1 + 3 = 2.
static_assert(fm::mod(-7, 3) == -1 && fm::modulo(-7, 3) == 2);
// For reals the sign bit counts, so -0.0 as second operand makes the result negative. An integer
// zero has no sign bit and counts as positive.
static_assert(fm::sign(3.0, -0.0) == -3.0 && fm::sign(-3, 0) == 3);
// A negative power of an integer is an integer quotient: 2**(-1) is 1/2, cut to 0, and just the
// bases 1 and -1 keep a nonzero result.
static_assert(fm::ipow(2.0, -2) == 0.25 && fm::ipow(2, -1) == 0 && fm::ipow(-1, -3) == -1);
static_assert(fm::max(1, 5, 3) == 5 && fm::min(2.0f, -1.0f, 0.0f) == -1.0f);
// decltype checks the overload choice without calling the function. A result widened to double
// would carry bits that the single-precision program never had.
static_assert(std::is_same_v<decltype(fm::sin(1.0f)), float>);
static_assert(std::is_same_v<decltype(fm::pow(2.0f, 0.5f)), float>);

// Compares bit patterns because == is wrong for these tests at two points: it calls -0.0 equal to
// 0.0, and a NaN unequal to itself.
template <class T>
bool same_bits(T a, T b) {
    if (a != a && b != b) return true;  // any NaN matches any NaN
    // bit_cast needs source and target of equal size, so the branch must be chosen by if
    // constexpr: the one not taken is discarded and never instantiated for the other type.
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    else return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// One row of the integer table. The call is evaluated while the table is built, so the text in
// what is needed to tell which row failed.
struct IntCase {
    const char* what;
    int got;
    int want;
};

TEST(Fmath, IntegerResultsTable) {
    // Several rows guard against the obvious C++ spelling. 0.49999999999999994 + 0.5 rounds to 1.0
    // in double, so adding a half and flooring would give 1 instead of 0. INT_MIN % -1 and 5 % 0
    // are undefined in C++, and so is converting 1e10, an infinity or a NaN to int; the table pins
    // a definite value for each.
    const IntCase cases[] = {
        {"nint(2.5)", fm::nint(2.5), 3},
        {"nint(-2.5)", fm::nint(-2.5), -3},
        {"nint(0.5)", fm::nint(0.5), 1},
        {"nint(-0.5)", fm::nint(-0.5), -1},
        {"nint(0.49999999999999994)", fm::nint(0.49999999999999994), 0},
        {"nint(-1.5f)", fm::nint(-1.5f), -2},
        {"nint(2147483647.4)", fm::nint(2147483647.4), 2147483647},
        {"nint(1e10) clamps", fm::nint(1e10), std::numeric_limits<int>::max()},
        {"nint(-1e10) clamps", fm::nint(-1e10), std::numeric_limits<int>::min()},
        {"nint(inf) clamps", fm::nint(inf), std::numeric_limits<int>::max()},
        {"nint(NaN)", fm::nint(nan), 0},
        {"to_int(-2.7)", fm::to_int(-2.7), -2},
        {"to_int(2.7f)", fm::to_int(2.7f), 2},
        {"to_int(-1e20f) clamps", fm::to_int(-1e20f), std::numeric_limits<int>::min()},
        {"mod(-7,3)", fm::mod(-7, 3), -1},
        {"mod(7,-3)", fm::mod(7, -3), 1},
        {"mod(-7,-3)", fm::mod(-7, -3), -1},
        {"mod(x,0)", fm::mod(5, 0), 0},
        {"mod(INT_MIN,-1)", fm::mod(std::numeric_limits<int>::min(), -1), 0},
        {"modulo(-7,3)", fm::modulo(-7, 3), 2},
        {"modulo(7,-3)", fm::modulo(7, -3), -2},
        {"modulo(-6,3)", fm::modulo(-6, 3), 0},
        {"sign(3,-2)", fm::sign(3, -2), -3},
        {"sign(-3,0)", fm::sign(-3, 0), 3},
        {"dim(5,3)", fm::dim(5, 3), 2},
        {"dim(3,5)", fm::dim(3, 5), 0},
        {"2**10", fm::pow(2, 10), 1024},
        {"(-3)**3", fm::ipow(-3, 3), -27},
        {"2**(-1)", fm::ipow(2, -1), 0},
        {"1**(-5)", fm::ipow(1, -5), 1},
        {"(-1)**(-4)", fm::ipow(-1, -4), 1},
        {"(-1)**(-3)", fm::ipow(-1, -3), -1},
        {"0**(-1)", fm::ipow(0, -1), 0},
        {"5**0", fm::ipow(5, 0), 1},
        {"-7/2", -7 / 2, -3},
        {"max(3,9,-1,4)", fm::max(3, 9, -1, 4), 9},
        {"min(3,9,-1,4)", fm::min(3, 9, -1, 4), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// One row of the real table. want is compared by bits, so writing -0.0 there demands a negative
// zero, and writing nan accepts a NaN of whatever payload.
struct RealCase {
    const char* what;
    double got;
    double want;
};

TEST(Fmath, RealResultsTable) {
    // The zero rows fix the sign of a vanishing result: mod(-6.0, 2.0) keeps the dividend's sign
    // and is -0.0, modulo takes the divisor's and is +0.0. 4503599627370495.5 lies just under
    // 2**52, where doubles are 0.5 apart, so it is a true tie and goes up to 2**52. max and min
    // pass over a NaN as long as another operand is a number.
    const RealCase cases[] = {
        {"aint(-0.5) is -0.0", fm::aint(-0.5), -0.0},
        {"aint(-2.5)", fm::aint(-2.5), -2.0},
        {"aint(2.99)", fm::aint(2.99), 2.0},
        {"aint(-0.0)", fm::aint(-0.0), -0.0},
        {"aint(1e300)", fm::aint(1e300), 1e300},
        {"aint(-inf)", fm::aint(-inf), -inf},
        {"anint(-0.5)", fm::anint(-0.5), -1.0},
        {"anint(-2.5)", fm::anint(-2.5), -3.0},
        {"anint(2.5)", fm::anint(2.5), 3.0},
        {"anint(-0.4) is -0.0", fm::anint(-0.4), -0.0},
        {"anint(4503599627370495.5)", fm::anint(4503599627370495.5), 4503599627370496.0},
        {"mod(-7.5,2.0)", fm::mod(-7.5, 2.0), -1.5},
        {"amod(-7.5,2.0)", fm::amod(-7.5, 2.0), -1.5},
        {"mod(7.5,-2.0)", fm::mod(7.5, -2.0), 1.5},
        {"mod(-6.0,2.0) is -0.0", fm::mod(-6.0, 2.0), -0.0},
        {"modulo(-7.5,2.0)", fm::modulo(-7.5, 2.0), 0.5},
        {"modulo(7.5,-2.0)", fm::modulo(7.5, -2.0), -0.5},
        {"modulo(-6.0,2.0) is +0.0", fm::modulo(-6.0, 2.0), 0.0},
        {"modulo(6.0,-2.0) is -0.0", fm::modulo(6.0, -2.0), -0.0},
        {"sign(3,-0.0)", fm::sign(3.0, -0.0), -3.0},
        {"sign(-3,+0.0)", fm::sign(-3.0, 0.0), 3.0},
        {"sign(0,-1)", fm::sign(0.0, -1.0), -0.0},
        {"sign(-0.0,+1)", fm::sign(-0.0, 1.0), 0.0},
        {"dim(1,4)", fm::dim(1.0, 4.0), 0.0},
        {"dim(4,1)", fm::dim(4.0, 1.0), 3.0},
        {"2.0**(-2)", fm::pow(2.0, -2), 0.25},
        {"10.0**(-3) as 1/(10**3)", fm::ipow(10.0, -3), 1.0 / 1000.0},
        {"(-2.0)**3", fm::ipow(-2.0, 3), -8.0},
        {"0.0**(-1)", fm::ipow(0.0, -1), inf},
        {"x**0", fm::ipow(nan, 0), 1.0},
        {"max(1,NaN,3)", fm::max(1.0, nan, 3.0), 3.0},
        {"max(NaN,2)", fm::max(nan, 2.0), 2.0},
        {"min(NaN,NaN)", fm::min(nan, nan), nan},
        {"abs(-0.0)", fm::abs(-0.0), 0.0},
    };
    // EXPECT_EQ would let 0.0 pass for -0.0 and would fail the min(NaN,NaN) row, hence the bit
    // comparison with the values printed by hand.
    for (const auto& c : cases) EXPECT_TRUE(same_bits(c.got, c.want)) << c.what << ": got " << c.got << " want " << c.want;
}

TEST(Fmath, SinglePrecisionStaysSingle) {
    // The float overloads compute in float: the same bits as the C float functions.
    const float xs[] = {0.1f, 0.5f, 0.7853982f, 1.3f, 2.9f};
    // The points are positive, which keeps log and the fractional power 1.7 within their domains.
    for (float x : xs) {
        // Computing in double and rounding afterwards can differ from the float routine in the
        // last bit, so a tolerance would hide the very change this test looks for.
        EXPECT_TRUE(same_bits(fm::sin(x), ::sinf(x))) << x;
        EXPECT_TRUE(same_bits(fm::cos(x), ::cosf(x))) << x;
        EXPECT_TRUE(same_bits(fm::exp(x), ::expf(x))) << x;
        EXPECT_TRUE(same_bits(fm::log(x), ::logf(x))) << x;
        EXPECT_TRUE(same_bits(fm::pow(x, 1.7f), ::powf(x, 1.7f))) << x;
        EXPECT_TRUE(same_bits(fm::atan2(x, 0.3f), ::atan2f(x, 0.3f))) << x;
    }
    EXPECT_EQ(fm::real(3), 3.0f);
    // Widening keeps the float's value, about 0.10000000149, and does not recover the decimal 0.1.
    // A comparison with the double literal 0.1 would fail.
    EXPECT_EQ(fm::dble(0.1f), static_cast<double>(0.1f));
    EXPECT_EQ(fm::pi_v<float>, fm::pi_f);
    EXPECT_NEAR(fm::two_pi, 6.283185307179586, 1e-15);
}

// ---------------------------------------------------------------- gfortran oracle

// Each case is one line "op kind a b c" for the Fortran program: operands of kind d (double)
// and f (float) are passed as the integer value of their bits, so that -0.0 and every last bit
// reach Fortran unchanged; results come back the same way (kind i: plain integers).
struct OracleCase {
    std::string op;
    // Selects the branch of the Fortran program and so the width at which a, b and c are turned
    // back into reals. It must match the type that the bits were taken from.
    char kind;  // 'd', 'f' or 'i'
    // Operands that an operation does not use are sent as 0, since the Fortran read expects five
    // items on each line. For powi, b is the plain integer exponent even when the kind is real.
    std::int64_t a, b, c;
    // For nint and int this is the integer itself; for other real operations it is the decimal
    // form of the result's bits.
    std::string ours;  // our result, printed as Fortran prints it
};

std::int64_t bits(double x) { return std::bit_cast<std::int64_t>(x); }
// Going through int32 extends the sign: -0.0f becomes -2147483648, which fits the 4-byte integer
// Fortran transfers from and prints. Read as unsigned it would be 2147483648, out of that range,
// and the texts would not match.
std::int64_t bits(float x) { return std::bit_cast<std::int32_t>(x); }

// The program answers each case with one line, in input order, and stops at the end of the input.
// nint and int write their integer inside the select, so the shared write of dr or fr after it
// skips them; without that test they would print two lines and shift every later comparison.
constexpr const char* kOracleSource = R"(program oracle
  implicit none
  character(len=16) :: op, k
  integer(8) :: ia, ib, ic
  integer :: ios, na, nb, nc
  real(8) :: da, db, dc, dr
  real(4) :: fa, fb, fc, fr
  do
    read(*, *, iostat=ios) op, k, ia, ib, ic
    if (ios /= 0) exit
    na = int(ia); nb = int(ib); nc = int(ic)
    if (k == 'd') then
      da = transfer(ia, da); db = transfer(ib, db); dc = transfer(ic, dc)
      select case (op)
      case ('nint');   write(*, '(I0)') nint(da)
      case ('int');    write(*, '(I0)') int(da)
      case ('aint');   dr = aint(da)
      case ('anint');  dr = anint(da)
      case ('mod');    dr = mod(da, db)
      case ('modulo'); dr = modulo(da, db)
      case ('sign');   dr = sign(da, db)
      case ('dim');    dr = dim(da, db)
      case ('powi');   dr = da**nb
      case ('pow');    dr = da**db
      case ('max3');   dr = max(da, db, dc)
      case ('min3');   dr = min(da, db, dc)
      case default;    write(*, '(A)') 'bad op'
      end select
      if (op /= 'nint' .and. op /= 'int') write(*, '(I0)') transfer(dr, 0_8)
    else if (k == 'f') then
      fa = transfer(int(ia, 4), fa); fb = transfer(int(ib, 4), fb); fc = transfer(int(ic, 4), fc)
      select case (op)
      case ('nint');   write(*, '(I0)') nint(fa)
      case ('int');    write(*, '(I0)') int(fa)
      case ('aint');   fr = aint(fa)
      case ('anint');  fr = anint(fa)
      case ('mod');    fr = mod(fa, fb)
      case ('modulo'); fr = modulo(fa, fb)
      case ('sign');   fr = sign(fa, fb)
      case ('dim');    fr = dim(fa, fb)
      case ('powi');   fr = fa**nb
      case ('pow');    fr = fa**fb
      case ('max3');   fr = max(fa, fb, fc)
      case ('min3');   fr = min(fa, fb, fc)
      case ('sin');    fr = sin(fa)
      case ('cos');    fr = cos(fa)
      case ('tan');    fr = tan(fa)
      case ('asin');   fr = asin(fa)
      case ('acos');   fr = acos(fa)
      case ('atan');   fr = atan(fa)
      case ('atan2');  fr = atan2(fa, fb)
      case ('exp');    fr = exp(fa)
      case ('log');    fr = log(fa)
      case ('log10');  fr = log10(fa)
      case ('sqrt');   fr = sqrt(fa)
      case ('sinh');   fr = sinh(fa)
      case ('cosh');   fr = cosh(fa)
      case ('tanh');   fr = tanh(fa)
      case default;    write(*, '(A)') 'bad op'
      end select
      if (op /= 'nint' .and. op /= 'int') write(*, '(I0)') transfer(fr, 0_4)
    else
      select case (op)
      case ('mod');    write(*, '(I0)') mod(na, nb)
      case ('modulo'); write(*, '(I0)') modulo(na, nb)
      case ('sign');   write(*, '(I0)') sign(na, nb)
      case ('dim');    write(*, '(I0)') dim(na, nb)
      case ('pow');    write(*, '(I0)') na**nb
      case ('div');    write(*, '(I0)') na / nb
      case ('max3');   write(*, '(I0)') max(na, nb, nc)
      case ('min3');   write(*, '(I0)') min(na, nb, nc)
      case default;    write(*, '(A)') 'bad op'
      end select
    end if
  end do
end program oracle
)";

// Evaluates our side now and stores it beside the operand bits, so both sides see identical
// inputs. T and kind go together: double with 'd', float with 'f'.
template <fm::Real T>
void add_real_cases(std::vector<OracleCase>& out, char kind) {
    // Generic, so that the result's own type picks the bits overload and a float result is printed
    // at 4-byte width.
    auto s = [](auto v) { return std::to_string(bits(v)); };
    // The operands are of type T, so a literal 0 passed here becomes +0.0, whose bits are again 0.
    // ours arrives already printed, because nint and int give integers and the rest give bits.
    auto one = [&](const std::string& op, T a, T b, T c, std::string ours) {
        out.push_back({op, kind, bits(a), bits(b), bits(c), std::move(ours)});
    };
    // Ties of both signs, a value that rounds to negative zero, and two limits of float:
    // 0.49999997f + 0.5f rounds up to 1.0f, and 8388607.5 is the largest float that still has a
    // fractional part.
    const T halves[] = {T(2.5), T(-2.5), T(0.5), T(-0.5), T(1.5), T(-1.5), T(-0.4), T(-0.0),
                        T(0.49999997), T(-3.7), T(1234567.5), T(-8388607.5)};
    for (T x : halves) {
        one("nint", x, 0, 0, std::to_string(fm::nint(x)));
        one("int", x, 0, 0, std::to_string(fm::to_int(x)));
        one("aint", x, 0, 0, s(fm::aint(x)));
        one("anint", x, 0, 0, s(fm::anint(x)));
    }
    // Covers mixed signs, exact multiples where just the sign of zero is in question, and divisors
    // of either zero. -1e30 over 7 has a quotient far beyond the integer range, so a remainder
    // formed through an int quotient would show up here.
    const T pairs[][2] = {{T(-7.5), T(2)},  {T(7.5), T(-2)},   {T(-7.5), T(-2)}, {T(-6), T(2)},
                          {T(6), T(-2)},    {T(5.3), T(1.1)},  {T(-0.0), T(3)},  {T(3), T(-0.0)},
                          {T(-3), T(0.0)},  {T(1e-7), T(-1)},  {T(-1e30), T(7)}, {T(4), T(4)}};
    for (const auto& p : pairs) {
        one("mod", p[0], p[1], 0, s(fm::mod(p[0], p[1])));
        one("modulo", p[0], p[1], 0, s(fm::modulo(p[0], p[1])));
        one("sign", p[0], p[1], 0, s(fm::sign(p[0], p[1])));
        one("dim", p[0], p[1], 0, s(fm::dim(p[0], p[1])));
    }
    const T bases[] = {T(1.1), T(-2), T(0.1), T(3.7), T(-0.9)};
    const int exps[] = {0, 1, 2, 3, 7, 13, 31, -1, -2, -3, -7, -13};
    for (T x : bases)
        for (int n : exps) {
            // Built directly, not through one, because one would convert the exponent to T and
            // send its bits: 3 would reach Fortran as the pattern of 3.0 instead of the integer 3.
            OracleCase c{"powi", kind, bits(x), n, 0, s(fm::pow(x, n))};
            out.push_back(c);
        }
    // The negative base is left to powi: a negative real raised to a real power is not defined in
    // Fortran.
    const T pw[][2] = {{T(2), T(0.5)}, {T(10), T(-1.5)}, {T(0), T(0)}, {T(1.7), T(3.3)}};
    for (const auto& p : pw) one("pow", p[0], p[1], 0, s(fm::pow(p[0], p[1])));
    // The largest value stands second, first and third in turn, so a max that ignores one of its
    // arguments fails. No NaN is included, since Fortran leaves that result to the compiler.
    const T triples[][3] = {{T(1), T(3), T(2)}, {T(-1), T(-3), T(-2)}, {T(0.5), T(0.25), T(0.75)}};
    for (const auto& t : triples) {
        one("max3", t[0], t[1], t[2], s(fm::max(t[0], t[1], t[2])));
        one("min3", t[0], t[1], t[2], s(fm::min(t[0], t[1], t[2])));
    }
}

// Float only, because the double branch of the Fortran program has no cases for these names. The
// points lie between 0 and 1, where asin, acos, log and sqrt are all defined.
void add_float_function_cases(std::vector<OracleCase>& out) {
    auto s = [](float v) { return std::to_string(bits(v)); };
    const float xs[] = {0.1f, 0.37f, 0.5f, 0.8660254f, 0.99f};
    for (float x : xs) {
        // r is computed by the caller, so b must repeat the second argument used there. For atan2
        // both are -0.7f; if they differed, the two sides would answer different questions.
        auto one = [&](const char* op, float r, float b = 0.0f) { out.push_back({op, 'f', bits(x), bits(b), 0, s(r)}); };
        one("sin", fm::sin(x));
        one("cos", fm::cos(x));
        one("tan", fm::tan(x));
        one("asin", fm::asin(x));
        one("acos", fm::acos(x));
        one("atan", fm::atan(x));
        one("atan2", fm::atan2(x, -0.7f), -0.7f);
        one("exp", fm::exp(x));
        one("log", fm::log(x));
        one("log10", fm::log10(x));
        one("sqrt", fm::sqrt(x));
        one("sinh", fm::sinh(x));
        one("cosh", fm::cosh(x));
        one("tanh", fm::tanh(x));
    }
}

void add_int_cases(std::vector<OracleCase>& out) {
    const int pairs[][2] = {{-7, 3}, {7, -3}, {-7, -3}, {7, 3}, {0, 5}, {-6, 3}, {6, -3}, {-1, 2}, {3, 0}, {-3, 0}};
    for (const auto& p : pairs) {
        const int a = p[0], b = p[1];
        // Integer division by zero is undefined in C++ and invalid in Fortran, so pairs such as
        // {3, 0} skip the three quotient operations and go on to sign and dim, which accept a
        // zero.
        if (b != 0) {
            out.push_back({"mod", 'i', a, b, 0, std::to_string(fm::mod(a, b))});
            out.push_back({"modulo", 'i', a, b, 0, std::to_string(fm::modulo(a, b))});
            out.push_back({"div", 'i', a, b, 0, std::to_string(a / b)});
        }
        out.push_back({"sign", 'i', a, b, 0, std::to_string(fm::sign(a, b))});
        out.push_back({"dim", 'i', a, b, 0, std::to_string(fm::dim(a, b))});
    }
    // Each power fits in 32 bits: 7**11 is 1977326743, below 2147483647. A larger one would
    // overflow on both sides and compare nothing useful.
    const int pw[][2] = {{2, 10}, {-3, 3}, {-3, 4}, {2, -1}, {1, -5}, {-1, -3}, {-1, -4}, {5, 0}, {0, 0}, {7, 11}, {-2, -2}};
    for (const auto& p : pw) out.push_back({"pow", 'i', p[0], p[1], 0, std::to_string(fm::ipow(p[0], p[1]))});
    out.push_back({"max3", 'i', 3, 9, -1, std::to_string(fm::max(3, 9, -1))});
    out.push_back({"min3", 'i', 3, 9, -1, std::to_string(fm::min(3, 9, -1))});
}

/// True when the two printed results agree: equal texts, or two NaN bit patterns of the kind.
bool results_agree(char kind, const std::string& ours, const std::string& theirs) {
    if (ours == theirs) return true;
    if (kind == 'i') return false;
    try {
        // The texts hold bit patterns, not values, so they are parsed as integers and cast back.
        // Two NaNs may differ in sign or payload and still agree; two ordinary values that differ
        // in one bit do not.
        std::int64_t a = std::stoll(ours), b = std::stoll(theirs);
        if (kind == 'd') return std::isnan(std::bit_cast<double>(a)) && std::isnan(std::bit_cast<double>(b));
        return std::isnan(std::bit_cast<float>(static_cast<std::int32_t>(a))) &&
               std::isnan(std::bit_cast<float>(static_cast<std::int32_t>(b)));
    } catch (...) {
        // stoll throws when the text is not a number, as with the program's 'bad op' line, and
        // that counts as a disagreement.
        return false;
    }
}

TEST(FmathOracle, AgreesWithGfortran) {
    namespace fs = std::filesystem;
    const std::string fc = GFORTRAN_EXECUTABLE;
    // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, so that text
    // is tested as well as an empty one. A missing compiler skips the test and does not fail it.
    if (fc.empty() || fc.find("NOTFOUND") != std::string::npos || !fs::exists(fc))
        GTEST_SKIP() << "gfortran not found: the Fortran oracle comparison is skipped";

    const fs::path dir = fs::path(TEST_SCRATCH_DIR) / "fmath_oracle";
    // With an error_code the call reports a failure through ec, which becomes a readable assertion
    // instead of an exception.
    std::error_code ec;
    fs::create_directories(dir, ec);
    ASSERT_FALSE(ec) << ec.message();

    std::vector<OracleCase> cases;
    // The results carry no label, so a case is known by its position alone. The vector must keep
    // its order from the writing of cases.txt to the last comparison.
    add_real_cases<double>(cases, 'd');
    add_real_cases<float>(cases, 'f');
    add_float_function_cases(cases);
    add_int_cases(cases);

    {
        // The enclosing block closes both streams before the shell commands run; otherwise the
        // compiler or the program could read a file whose tail is still in a buffer.
        std::ofstream src(dir / "oracle.f90");
        src << kOracleSource;
        std::ofstream in(dir / "cases.txt");
        for (const auto& c : cases) in << c.op << ' ' << c.kind << ' ' << c.a << ' ' << c.b << ' ' << c.c << '\n';
    }
    // -O0 and operands read at run time: nothing is folded at compile time, so the run-time
    // library routines are what is compared.
    const std::string q = "'";
    // Each path is put in single quotes so that a space in it does not split the shell command.
    // The compiler's messages go to compile.log, which the failure text below points to.
    const std::string compile = q + fc + q + " -O0 -o " + q + (dir / "oracle").string() + q + " " + q +
                                (dir / "oracle.f90").string() + q + " 2>" + q + (dir / "compile.log").string() + q;
    ASSERT_EQ(std::system(compile.c_str()), 0) << "gfortran failed to compile the oracle; see " << (dir / "compile.log");
    const std::string run = q + (dir / "oracle").string() + q + " <" + q + (dir / "cases.txt").string() + q + " >" +
                            q + (dir / "results.txt").string() + q;
    // ASSERT ends the test here, so the partial output of a program that stopped early is not
    // compared.
    ASSERT_EQ(std::system(run.c_str()), 0) << "the oracle program failed";

    std::ifstream res(dir / "results.txt");
    std::string line;
    std::size_t i = 0;
    // The i-th line belongs to the i-th case. The size check keeps the index within the vector
    // should the program print more lines than it was given cases.
    while (std::getline(res, line) && i < cases.size()) {
        const auto& c = cases[i++];
        // The message prints the operands just as they stand in cases.txt, so a failing case can
        // be fed to the oracle again by hand.
        EXPECT_TRUE(results_agree(c.kind, c.ours, line))
            << c.op << " kind " << c.kind << " operands(bits) " << c.a << ' ' << c.b << ' ' << c.c << ": ours "
            << c.ours << ", gfortran " << line;
    }
    EXPECT_EQ(i, cases.size()) << "the oracle printed fewer results than cases";
}

}  // namespace
