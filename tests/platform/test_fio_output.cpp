// Formatted and list-directed output of the I/O runtime compared byte for
// byte with gfortran: every case of the tables below becomes one WRITE of a
// Fortran program that is compiled and run once; each case's records are
// compared with what plat::fio writes for the same format and values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <limits>
#include <string>
#include <vector>

#include "fio.hpp"
#include "test_fio_support.hpp"

namespace test_fio_output {

using namespace plat;

namespace {

/// One value of an output list, of one of the kinds the tables use.
struct Val {
    enum class K { I, R, D, L, A, I1, I2, I8 } k;
    int i = 0;
    float r = 0;
    double d = 0;
    bool l = false;
    std::string a{};
    long long j = 0;
    signed char i1 = 0;
    short i2 = 0;

    // Gives the value as Fortran source text for the generated program. It must describe the same
    // value and kind that add_to hands to the runtime, or the two sides of a comparison write
    // different things.
    std::string fortran() const {
        switch (k) {
        // The one-byte and two-byte kinds are written as a default integer converted by int(...,
        // kind), so I1(-128) reaches the program as a conversion to kind 1.
        case K::I1: return "int(" + fio_test::f_int4(i1) + ",1)";
        case K::I2: return "int(" + fio_test::f_int4(i2) + ",2)";
        case K::I8: return fio_test::f_int8(j);
        case K::I: return fio_test::f_int4(i);
        case K::R: return fio_test::f_real(r);
        case K::D: return fio_test::f_double(d);
        case K::L: return l ? ".true." : ".false.";
        case K::A: return fio_test::f_string(a);
        }
        // Every enumerator returns above; this only gives a defined result for a k outside the
        // enumeration.
        return {};
    }
    // Appends the value to the runtime's output list. The type of the field picks the out
    // overload, so i1, i2 and j must be passed as they are: widening them to int or narrowing j
    // would test another kind than the Fortran side writes.
    void add_to(fio::List& list) const {
        switch (k) {
        case K::I1: list.out(i1); break;
        case K::I2: list.out(i2); break;
        case K::I8: list.out(j); break;
        case K::I: list.out(i); break;
        case K::R: list.out(r); break;
        case K::D: list.out(d); break;
        case K::L: list.out(l); break;
        case K::A: list.out(a); break;
        }
    }
};
// These helpers keep the tables short. Each sets k and then, by position, the one field that
// belongs to it; the zeros between are placeholders for the fields in front.
Val I(int v) { return {Val::K::I, v}; }
Val R(float v) { return {Val::K::R, 0, v}; }
Val D(double v) { return {Val::K::D, 0, 0, v}; }
Val L(bool v) { return {Val::K::L, 0, 0, 0, v}; }
Val A(std::string v) { return {Val::K::A, 0, 0, 0, false, std::move(v)}; }
// The value has to land in the eighth member, so i, r, d, l, a and j are all filled first.
Val I1(signed char v) { return {Val::K::I1, 0, 0, 0, false, {}, 0, v}; }
Val I2(short v) { return {Val::K::I2, 0, 0, 0, false, {}, 0, 0, v}; }
Val I8(long long v) { return {Val::K::I8, 0, 0, 0, false, {}, v}; }

/// One WRITE: a format ("*" for list-directed) and its list.
struct OutCase {
    // Either "*" alone or a format with its outer parentheses; SetUpTestSuite tests for exactly
    // "*" to choose the form of the WRITE statement.
    std::string fmt;
    // May be empty: the WRITE then has no list, which is a case of its own, as with "(I3)" or "*"
    // and no values.
    std::vector<Val> vals;
};

// Held in both precisions because R and D values go through different out overloads and different
// Fortran literals.
const float kInfF = std::numeric_limits<float>::infinity();
const double kInf = std::numeric_limits<double>::infinity();
const float kNanF = std::numeric_limits<float>::quiet_NaN();
const double kNan = std::numeric_limits<double>::quiet_NaN();

/// Each value written under each of the formats.
std::vector<OutCase> each(const std::vector<std::string>& fmts, const std::vector<Val>& vals) {
    // Builds the full product, format by format, with one value per case. Ten formats and eighteen
    // values, as in the first block of f_cases, give 180 cases, so one more entry in either list
    // adds a whole row or column.
    std::vector<OutCase> r;
    for (const auto& f : fmts)
        for (const auto& v : vals) r.push_back({f, {v}});
    return r;
}
std::vector<OutCase> join(std::vector<std::vector<OutCase>> parts) {
    // Keeps the order of the parts and of the cases in them. A case is later found by its index in
    // the joined table.
    std::vector<OutCase> r;
    for (auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// ---------------------------------------------------------------- the tables

/// F editing: rounding at every width, carries, zeros, overflow, magnitudes.
const std::vector<OutCase>& f_cases() {
    // Built on the first call and returned by reference from then on. The address of this object
    // is the key of ids_, so a function that returned a fresh copy would break the lookup in
    // check. Many values sit at a boundary: 9.9995 with three decimals is next to the carry to
    // 10.000, which fills all six columns of F6.3 and overflows F5.3. 16777217.0f cannot be held
    // in single precision and becomes 16777216 before it is written.
    static const std::vector<OutCase> c = join({
        each({"(F6.3)", "(F7.3)", "(F5.3)", "(F4.3)", "(F6.2)", "(F5.1)", "(F3.0)", "(F2.0)", "(F0.3)", "(F0.0)"},
             {D(9.9995), R(9.9995f), D(-9.9995), D(0.0), D(-0.0), R(-0.0f), D(0.5), D(1.5), D(2.5), D(-0.5),
              D(0.125), D(0.375), D(0.0004), D(-0.0004), D(99.95), D(1.0), D(0.09995), R(3.14159265f)}),
        each({"(F10.3)", "(F12.5)", "(F4.1)", "(F1.0)", "(F9.0)"},
             {D(1.0005), D(1.0015), D(2.675), R(2.675f), D(-123.4567), D(1e10), D(-1e9), D(12345.5), D(0.05),
              R(1e-8f)}),
        each({"(F40.10)", "(F30.2)", "(F0.5)"},
             {D(1e25), R(1e25f), D(1e-20), D(6.02214076e23), R(0.1f), D(0.1), D(1.0 / 3.0), R(1.0f / 3.0f),
              D(-2.5e-6)}),
        each({"(F15.10)", "(F25.17)", "(F0.20)"}, {R(0.1f), D(0.1), R(16777217.0f), D(9007199254740993.0)}),
        each({"(F8.3)", "(F25.3)"}, {D(1.7976931348623157e308), D(4.9e-324), R(3.4028235e38f), R(1.4e-45f)}),
        each({"(2PF10.3)", "(-1PF10.3)", "(3PF6.1)", "(-3PF8.2)", "(1PF0.2)"},
             {D(1.2345), D(-0.0012345), R(9.9995f), D(0.0), D(123.456)}),
    });
    return c;
}

/// E, ES, EN and D editing.
const std::vector<OutCase>& e_cases() {
    // The large and small magnitudes probe the width of the exponent. In the 0.d form of E editing
    // 1e99 is 0.1000 times ten to the 100, so E12.4 already needs three exponent digits, while
    // ES12.4 writes the same value with exponent 99.
    static const std::vector<OutCase> c = join({
        each({"(E10.4)", "(E11.4)", "(E9.4)", "(E12.5)", "(E8.1)", "(E7.1)", "(E10.3E1)", "(E12.4E3)", "(E9.1E4)"},
             {D(0.99995), R(0.99995f), D(-0.99995), D(9.9995), D(0.0), D(-0.0), D(1.0), D(123456.789), D(-1e-5),
              D(1e10), D(1e-10)}),
        each({"(E12.4)", "(E11.4)", "(E10.4)", "(E12.4E3)", "(E14.4E4)", "(E12.4E2)", "(D12.4)", "(ES12.4)",
              "(EN12.4)", "(ES11.4E3)"},
             {D(1e99), D(9.99995e99), D(1e100), D(-1e100), D(1e-99), D(1e-100), D(1.7976931348623157e308),
              D(2.2250738585072014e-308), D(4.9e-324), D(-1.2345e-250), R(3.4028235e38f), R(1.17549435e-38f),
              R(1.4e-45f)}),
        each({"(ES10.3)", "(ES9.2)", "(ES12.5E3)", "(ES7.0)", "(ES0.3)", "(E0.3)", "(EN0.3)", "(D0.3)", "(E0.3E3)",
              "(1PE0.3)", "(SP,E0.3)", "(-1PE0.3)", "(EN0.1)"},
             {D(9.9995), D(0.099995), D(123456.0), D(-0.0), D(0.0), R(6.02214076e23f), D(1.5e-7), D(5.0)}),
        each({"(EN12.3)", "(EN10.1)", "(EN9.1)", "(EN12.3E3)", "(EN14.5)", "(EN8.0)"},
             {D(12345.6), D(999.95), D(999.5), D(0.99995), D(1.0), D(0.001), D(-0.00099995), D(0.0),
              D(-0.0), R(999.95f), R(99999.5f), D(1e-9), D(9.9999e5)}),
        each({"(D10.3)", "(D12.4)", "(1PD12.4)"}, {D(1.2345), D(-9.9995e-300), D(0.0)}),
        each({"(1PE12.4)", "(2PE12.4)", "(-2PE12.4)", "(0PE12.4)", "(5PE12.4)", "(-3PE12.4)", "(1PE10.4E3)",
              "(1PE8.0)"},
             {D(1.2345), D(-99.996), D(0.099996), D(0.0), R(6.25e-5f), D(1e100)}),
    });
    return c;
}

/// G editing: F or E, boundaries, scale factor, other types.
const std::vector<OutCase>& g_cases() {
    // G editing changes from F to E form at limits that depend on the digits d: roughly 0.1 -
    // 0.5*10**(-d-1) below and 10**d - 0.5 above. For G10.3 these are 0.09995 and 999.5, for G11.4
    // 0.099995 and 9999.5, and both pairs are in the list. The nextafter values are the closest
    // neighbours below 0.1 in each precision.
    static const std::vector<OutCase> c = join({
        each({"(G10.3)", "(G11.4)", "(G13.5)", "(G9.2)", "(G12.4E3)", "(G8.1)", "(G15.7)", "(G7.3)"},
             {D(0.1), D(std::nextafter(0.1, 0.0)), R(std::nextafter(0.1f, 0.0f)), D(0.09995), D(0.099995),
              D(0.0995), R(0.09995f), D(999.95), D(999.5), R(999.95f), D(9999.5), D(99999.5), D(1e7),
              D(9999999.5), R(1e7f), D(1.0), D(0.0), D(-0.0), D(-1.5), D(123.456), D(1e-3), D(1.5e12)}),
        each({"(1PG13.5)", "(2PG13.5)", "(-1PG13.5)", "(3PG12.4)"},
             {D(1.5), D(0.0123), D(1e10), D(-1e-10), D(0.0), D(99999.5)}),
        each({"(G0)", "(G0.3)", "(G0.10)"},
             {D(1.5), R(1.5f), D(0.1), R(0.1f), D(1e10), R(1e-10f), D(-0.0), D(0.0), D(123456789.0), R(1e7f),
              D(1e20)}),
        each({"(G0)"}, {I(42), I(-7), I(123456), L(true), A("text")}),
        each({"(G12.4)", "(G20.10)"}, {I(42), L(false), A("abc")}),
    });
    return c;
}

/// Infinities and NaN under F, E, ES, EN, G at every width that matters.
const std::vector<OutCase>& special_cases() {
    // The widths surround the lengths of the words: NaN and Inf need three columns, -Inf four,
    // Infinity eight and a signed Infinity nine. The SP formats add the plus sign, which moves the
    // limit for positive infinity by one column.
    static const std::vector<OutCase> c = join({
        each({"(F1.0)", "(F2.0)", "(F3.0)", "(F4.1)", "(F5.1)", "(F7.2)", "(F8.2)", "(F9.2)", "(F10.3)", "(F0.3)",
              "(E8.1)", "(E9.2)", "(E10.3)", "(ES12.4)", "(EN12.3)", "(G12.4)", "(G3.1)", "(G4.1)", "(G0)", "(E0.3)",
              "(SP,ES0.3)",
              "(SP,F9.2)", "(SP,F8.2)", "(SP,F4.1)"},
             {D(kInf), D(-kInf), D(kNan), R(kInfF), R(-kInfF), R(kNanF)}),
    });
    return c;
}

/// I, B, O, Z, L, A editing and sign control.
const std::vector<OutCase>& int_text_cases() {
    // The values sit at the edges of the fields: -99 fits I3 and -100 does not, and the smallest
    // 64-bit integer fills I20 exactly. Reals under Z, B and O show their bit pattern: a single
    // fits Z8, whereas the double 1.0 needs sixteen hex digits.
    static const std::vector<OutCase> c = join({
        each({"(I5)", "(I1)", "(I3)", "(I0)", "(I5.3)", "(I5.0)", "(I3.3)", "(I0.0)", "(I0.2)", "(I11)",
              "(SP,I5)", "(SP,I0)", "(SP,I3.0)", "(B12)", "(O12)", "(Z9)", "(Z8.8)", "(B0)", "(Z0.4)"},
             {I(0), I(7), I(-7), I(123), I(-99), I(-100), I(12345), I(INT32_MAX), I(INT32_MIN)}),
        each({"(I0)", "(I4)", "(I20)", "(SP,I21)", "(Z17)", "(B9)", "(O23)", "(G0)"},
             {I1(-128), I1(127), I2(-32768), I2(12345), I8(INT64_MIN), I8(INT64_MAX), I8(-1), I8(0)}),
        each({"(Z8)", "(Z16)", "(B32)", "(O12.12)"}, {R(1.0f), R(-0.0f), D(1.0), D(-2.5)}),
        each({"(L1)", "(L5)"}, {L(true), L(false)}),
        each({"(A)", "(A3)", "(A8)", "(A1)"}, {A("abcdef"), A(""), A("x"), A("it's \"q\"")}),
        std::vector<OutCase>{
            {"(SP,I4,F7.2,E11.3,SS,I4,F7.2,SP,I4,S,I4)",
             {I(5), D(1.5), D(2.5), I(6), D(3.5), I(7), I(8)}},
            {"(SP,G12.4,G12.4,ES11.3,EN11.3)", {D(1.5), D(1e10), D(0.0), D(2.0)}},
            {"(SP,F6.2,SS,F6.2)", {D(-0.0), D(0.0)}},
        },
    });
    return c;
}

/// Positioning, records, literals, repeats, groups and reversion.
const std::vector<OutCase>& layout_cases() {
    // Each case pairs its own format with its own list, so each is not used here. Two to trace:
    // "(A,TL2,A)" with abcdef and XY steps back two columns and gives abcdXY. "(I2,(I3,I4))" with
    // six integers writes 1, 2, 3, then reverts to the inner group for a new record with 4, 5 and
    // another with 6.
    static const std::vector<OutCase> c = {
        {"(A,T10,A)", {A("abc"), A("def")}},
        {"(A,TL2,A)", {A("abcdef"), A("XY")}},
        {"(T5,A,T1,A)", {A("abc"), A("XY")}},
        {"(A,TR3,A,3X,A)", {A("a"), A("b"), A("c")}},
        {"(A,5X)", {A("abc")}},
        {"(A,T20)", {A("abc")}},
        {"(A,TL10,A)", {A("abc"), A("Z")}},
        {"(T3,A,TL1,A,T10,I3,TR2,I2)", {A("ab"), A("Q"), I(1), I(2)}},
        {"(10X,A,T2,'x')", {A("end")}},
        {"(I3/I3)", {I(1), I(2)}},
        {"(I3//I3)", {I(1), I(2)}},
        {"(I3,3/,I3)", {I(1), I(2)}},
        {"(/I3/)", {I(1)}},
        {"(2/)", {}},
        {"(3(I3,:,','))", {I(1), I(2)}},
        {"(3(I3,','))", {I(1), I(2)}},
        {"(I3,:,' tail')", {I(1)}},
        {"(I3,' tail')", {I(1)}},
        {"('abc',I3)", {I(1)}},
        {"(5Habcde,I2)", {I(9)}},
        {"(1X,3Hx y,2H''/1H ,A)", {A("z")}},
        {"('it''s',\"q\"\"q\",'\"')", {}},
        {"('only literal')", {}},
        {"(3I4)", {I(1), I(2), I(3)}},
        {"(2(I3,F5.1))", {I(1), D(1.5), I(2), D(2.5)}},
        {"(2(2(I2),'|'))", {I(1), I(2), I(3), I(4)}},
        {"(I3,2(F5.1))", {I(1), D(1.0), D(2.0), D(3.0), D(4.0), D(5.0), D(6.0)}},
        {"(1X,I3)", {I(1), I(2), I(3)}},
        {"(I2,(I3,I4))", {I(1), I(2), I(3), I(4), I(5), I(6)}},
        {"('<',2(I2,(I3)),'>')", {I(1), I(2), I(3), I(4), I(5), I(6), I(7)}},
        {"(1X,3G13.5)", {D(1.0), D(-2.5e-3), D(123456.7), D(0.0), D(1e10), D(0.1), D(99999.5)}},
        {"(1X,10G13.5)", {R(1.0f), R(2.5f), R(-3.75f), R(1e-2f), R(1e5f), R(99999.5f), R(0.0f), R(-1e-20f),
                          R(6.02e23f), R(0.099999f), R(12.5f), R(-0.0f)}},
        {"(1X,2G13.5)", {R(0.5f), R(1e6f), R(-123.456f)}},
        {"(1X,A,I5,F10.3)", {A("Line"), I(12), R(1234.5678f)}},
        {"(1X,A,F10.3,A,E12.4,A,I4)", {A("T="), D(-1.25), A(" E="), D(6.5e-7), A(" N="), I(-12)}},
        {"(2X,L3,I4,1X,A5)", {L(true), I(-3), A("xy")}},
        {"(F8.2,2X,F8.2)", {R(1.005f), R(-1.005f), R(2.0f)}},
        {"(I3)", {}},
        {"(3X)", {}},
        {"(2(/),I2)", {I(5)}},
        {"( 1X , 2 I 4 , F 8 . 2 ,E 1 2 . 4 )", {I(1), I(2), D(3.25), D(-4.5)}},
        {"(1x,i5,f8.2,es10.2e3,en10.1,g10.3,a,l2,tr1,t2,'lower')", {I(1), D(2.0), D(3.0), D(4.0), D(5.0),
                                                                   A("s"), L(true)}},
        {"(I2,2(I3,I4))", {I(1), I(2), I(3), I(4), I(5), I(6), I(7), I(8), I(9)}},
        {"(1P,E12.4,(E12.4))", {D(1.0), D(2.0), D(3.0)}},
        {"(SP,I3,(I3))", {I(1), I(2), I(3), I(4)}},
        {"(2P,F8.2,E12.4,0P,F8.2,-1P,G12.4)", {D(1.5), D(1.5), D(1.5), D(1e10)}},
        {"(20I1)", {I(1), I(2), I(3)}},
        {"(A,:,I3)", {A("x")}},
    };
    return c;
}

/// List-directed output: one PRINT * per case.
const std::vector<OutCase>& list_cases() {
    // The lists mix kinds because the separator depends on the neighbours: ab, cd and ef run
    // together as abcdef, while numbers are set apart in fields whose width follows their kind.
    static const std::vector<OutCase> c = {
        {"*", {I(0)}},
        {"*", {I(1), I(-1), I(INT32_MAX), I(INT32_MIN)}},
        {"*", {R(0.0f)}},
        {"*", {R(1.0f), R(-1.5f), R(0.1f), R(1e-5f), R(1e10f)}},
        {"*", {R(0.1f - 1e-9f), R(0.09999999f), R(9999999.0f), R(99999999.0f), R(123456.789f)}},
        {"*", {R(3.4028235e38f), R(1.17549435e-38f), R(1.4e-45f), R(-0.0f)}},
        {"*", {R(kInfF), R(-kInfF), R(kNanF)}},
        {"*", {D(0.0)}},
        {"*", {D(1.0), D(-1.5), D(0.1), D(1e-5), D(1e10), D(1.0 / 3.0)}},
        {"*", {D(1e16), D(9999999999999998.0), D(1e17), D(0.09999999999999999), D(1e-100), D(1e100)}},
        {"*", {D(1.7976931348623157e308), D(4.9e-324), D(-0.0), D(kInf), D(kNan)}},
        {"*", {L(true), L(false)}},
        {"*", {A("text")}},
        {"*", {A("ab"), A("cd"), A("ef")}},
        {"*", {A("x"), I(1), A("y"), R(2.5f), A("z"), D(3.5), A("w"), L(true), A("v")}},
        {"*", {I(1), A("after int"), L(false), A("after logical")}},
        {"*", {A("Tension"), I(3), R(1234.5f), D(-0.001), A("kN")}},
        {"*", {}},
        {"*", {A("")}},
        {"*", {A(" lead"), A("trail  ")}},
        {"*", {I1(-128), I2(-32768), I8(INT64_MIN), I8(1), I(5)}},
    };
    return c;
}

/// Random real edits with a fixed seed: descriptor, width, digits, exponent
/// digits and scale factor drawn within the ranges gfortran accepts, values
/// with runs of 9s and 5s near rounding boundaries, over many magnitudes.
const std::vector<OutCase>& random_real_cases() {
    // The lambda runs once, on the first call, so the Fortran program and the comparison see the
    // same 1500 cases.
    static const std::vector<OutCase> c = [] {
        // The sequence of mt19937 for a given seed is fixed by the C++ standard, so the cases are
        // the same on every platform. Adding, removing or reordering a pick call changes the cases
        // that follow it.
        std::mt19937 gen(20240611u);
        // Draws from lo to hi, both included; pick(1, 12) is 1 plus a remainder from 0 to 11. It
        // needs hi >= lo. The plain remainder is used with the fixed sequence because the standard
        // distributions may differ between libraries.
        auto pick = [&](int lo, int hi) { return lo + static_cast<int>(gen() % static_cast<unsigned>(hi - lo + 1)); };
        std::vector<OutCase> r;
        for (int n = 0; n < 1500; ++n) {
            // The value: a decimal text of 1 to 12 digits, mostly 9s, 5s and 0s.
            std::string digits;
            const int nd = pick(1, 12);
            for (int k = 0; k < nd; ++k) {
                const int t = pick(0, 9);
                // Of the ten values of t, three give 9, two give 5, one gives 0 and four give a
                // fresh random digit.
                digits.push_back(t < 3 ? '9' : t < 5 ? '5' : t < 6 ? '0' : static_cast<char>('0' + pick(0, 9)));
            }
            const bool single = pick(0, 2) == 0;
            // The low ends reach into the subnormal numbers of each kind. A double never
            // overflows, since 9.99e307 is still finite, but a single with exponent 38 and a
            // leading part above about 3.4 becomes infinity.
            const int ex = single ? pick(-40, 38) : pick(-320, 307);
            // Puts the point after the first digit: the digits 995 with ex = -3 become 9.95e-3.
            // With one digit, substr(1) is empty and the text is like 5.e-3, which strtof and
            // strtod accept.
            const std::string text = (pick(0, 3) == 0 ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) +
                                     "e" + std::to_string(ex);
            // The descriptor.
            const char* ops[] = {"F", "E", "ES", "EN", "D", "G"};
            const std::string op = ops[pick(0, 5)];
            int w = pick(1, 30);
            // At most the width itself, so narrow fields with too little room for the sign, point
            // or exponent are drawn too and must come out as gfortran writes them.
            int d = pick(0, std::min(w, 15));
            std::string fmt;
            if (op == "F") {
                const int k = pick(0, 3) == 0 ? pick(-3, 3) : 0;
                // One F descriptor in seven gets width 0, the minimal-width form. This comes after
                // d is drawn, so d still varies.
                if (pick(0, 6) == 0) w = 0;
                fmt = std::to_string(k) + "PF" + std::to_string(w) + "." + std::to_string(d);
            } else {
                // With d = 0 the scale factor 0 would fall outside the range allowed for E and D
                // editing, so these get at least one digit; EN and ES may keep none.
                if (op != "EN" && op != "ES" && d == 0) d = 1;
                int k = 0;
                // E and D editing accept a scale factor k with -d < k < d + 2. For d = 3 this
                // draws from -2 to 4, both ends legal.
                if ((op == "E" || op == "D" || op == "G") && pick(0, 2) == 0) k = pick(-d + 1, d + 1);
                fmt = std::to_string(k) + "P" + op + std::to_string(w) + "." + std::to_string(d);
                // D editing has no form with an exponent width, so it never gets the suffix.
                if (op != "D" && pick(0, 2) == 0) fmt += "E" + std::to_string(pick(1, 4));
            }
            OutCase oc{"(" + fmt + ")", {}};
            // A single is parsed straight from the text by strtof; going through a double first
            // could round twice and give a neighbouring float.
            if (single) oc.vals.push_back(R(std::strtof(text.c_str(), nullptr)));
            else oc.vals.push_back(D(std::strtod(text.c_str(), nullptr)));
            r.push_back(oc);
        }
        return r;
    }();
    return c;
}

// ---------------------------------------------------------------- the fixture

struct Block {
    const std::vector<OutCase>* cases;
    std::vector<int> ids;
};

/// All tables in one Fortran program, built and run once.
class FioOutput : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, and collects the cases of all tables, so the
    // compiler is started once however many tests follow. Without gfortran it leaves oracle_ null,
    // which check takes as the sign to skip.
    static void SetUpTestSuite() {
        const std::string fc = fio_test::gfortran();
        if (fc.empty()) return;
        oracle_ = new fio_test::Oracle;
        // A table passed to check must be listed here; otherwise ids_.at finds no entry for it and
        // throws.
        for (const auto* table : {&f_cases(), &e_cases(), &g_cases(), &special_cases(), &int_text_cases(),
                                  &layout_cases(), &list_cases(), &random_real_cases()}) {
            auto& ids = ids_[table];
            for (const OutCase& oc : *table) {
                std::string list;
                // Puts a blank before the first value and a comma between values; an empty list
                // adds nothing after the closing parenthesis of the WRITE.
                for (const Val& v : oc.vals) list += (list.empty() ? " " : ", ") + v.fortran();
                std::string stmt;
                if (oc.fmt == "*") {
                    stmt = "  write(*,*)" + list;
                } else {
                    // The format becomes a Fortran constant in double quotes, in which a quote is
                    // written twice. The format ('"') is therefore sent as ('""'), and Fortran
                    // reads the original text back.
                    std::string f = "\"";
                    for (char ch : oc.fmt) {
                        f.push_back(ch);
                        if (ch == '"') f.push_back('"');
                    }
                    stmt = "  write(*," + f + "\")" + list;
                }
                // One id per case, in table order, so ids[n] in check belongs to table[n].
                ids.push_back(oracle_->add(stmt));
            }
        }
        // A failed build or run is only remembered here; each test then reports it through its own
        // assertion with the oracle's error text.
        ok_ = oracle_->run("FioOutput");
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also holds when no oracle was made.
        delete oracle_;
        oracle_ = nullptr;
    }

    /// Compares every case of a table: through fio::format (no unit) and,
    /// for list-directed cases, through a file on a unit as well.
    void check(const std::vector<OutCase>& table) {
        // Must come before any use of oracle_. Both this macro and the assertion below return from
        // check, which is why it returns void and why the tests do nothing after calling it.
        if (oracle_ == nullptr) GTEST_SKIP() << "gfortran is not on PATH: the oracle of these tests is missing";
        ASSERT_TRUE(ok_) << oracle_->error();
        // The lookup is by address, not by content: the argument has to be the very object the
        // table function returns.
        const auto& ids = ids_.at(&table);
        int failures = 0;
        for (std::size_t n = 0; n < table.size(); ++n) {
            const OutCase& oc = table[n];
            fio::List l;
            for (const Val& v : oc.vals) v.add_to(l);
            std::string ours;
            // The same call takes both "*" and formats in parentheses, and its text, record ends
            // included, is compared whole with the oracle's.
            fio::format_items(ours, oc.fmt, l.items());
            const std::string want = oracle_->output(ids[n]);
            // The order of the two conditions matters: every mismatch is counted, but only the
            // first 60 are described, so a broad breakage does not flood the log.
            if (ours != want && ++failures <= 60) {
                std::string vals;
                for (const Val& v : oc.vals) vals += v.fortran() + " ";
                ADD_FAILURE() << "format " << oc.fmt << " values " << vals << "\n  gfortran: [" << want
                              << "]\n  plat::fio: [" << ours << "]";
            }
        }
        // Gives the full number of mismatches, including those past the first 60.
        EXPECT_EQ(failures, 0) << "cases that differ from gfortran";
    }

    // Static because googletest makes a new fixture object for each test, while the program's
    // results have to last for the whole suite.
    static fio_test::Oracle* oracle_;
    static bool ok_;
    // Maps the address of a table to the oracle ids of its cases, index for index.
    static std::map<const std::vector<OutCase>*, std::vector<int>> ids_;
};
fio_test::Oracle* FioOutput::oracle_ = nullptr;
bool FioOutput::ok_ = false;
std::map<const std::vector<OutCase>*, std::vector<int>> FioOutput::ids_;

// One test per table, so a failure names the kind of editing at fault. Running a single one still
// builds the program with all tables.
TEST_F(FioOutput, FEditingMatchesGfortran) { check(f_cases()); }
TEST_F(FioOutput, EEsEnDEditingMatchesGfortran) { check(e_cases()); }
TEST_F(FioOutput, GEditingMatchesGfortran) { check(g_cases()); }
TEST_F(FioOutput, InfinityAndNanMatchGfortran) { check(special_cases()); }
TEST_F(FioOutput, IntegerLogicalTextAndSignMatchGfortran) { check(int_text_cases()); }
TEST_F(FioOutput, LayoutGroupsAndReversionMatchGfortran) { check(layout_cases()); }
TEST_F(FioOutput, ListDirectedMatchesGfortran) { check(list_cases()); }
// A reported random case can be reproduced: its format and values are in the message, and the next
// run generates the same list.
TEST_F(FioOutput, RandomRealEditsMatchGfortran) { check(random_real_cases()); }

}  // namespace

}  // namespace test_fio_output
