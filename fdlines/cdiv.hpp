// Complex division with the bits of the compiler runtime's careful division
// (Smith's method with its guards against overflow and underflow), without
// the call.  The solver divides by each pivot many times, so the part that
// depends on the divisor alone (the ratio of its smaller to its larger
// component and the scaled denominator) is formed once.
//
//     const fdlines::Divisor q(d);          // d a complex pivot
//     std::complex<double> x = q.divide(n);  // n / d, bit for bit
//
// Where every value lies between 2^-200 and 2^200 in magnitude (or is zero),
// the runtime's scalings by powers of two are exact and its alternative
// order for a tiny ratio gives the same result as the main one, so its
// result is the main formula's below; outside that range, and for a zero or
// non-finite divisor, the runtime's division itself is called.
#pragma once

#include <cmath>
#include <complex>

namespace fdlines {

class Divisor {
public:
    explicit Divisor(std::complex<double> d) : d_(d) {
        const double c = d.real(), e = d.imag(), ac = std::fabs(c), ae = std::fabs(e);
        imag_larger_ = ac < ae;
        const double big = imag_larger_ ? ae : ac, small = imag_larger_ ? ac : ae;
        plain_ = big >= kLow && big <= kHigh && (small == 0.0 || small >= kLow);
        if (!plain_) return;
        if (imag_larger_) {
            ratio_ = c / e;
            denom_ = (c * ratio_) + e;
        } else {
            ratio_ = e / c;
            denom_ = (e * ratio_) + c;
        }
    }

    /// N / D with the bits of the runtime's division.
    [[nodiscard]] std::complex<double> divide(std::complex<double> n) const {
        const double a = n.real(), b = n.imag();
        if (!plain_ || !in_range(a) || !in_range(b)) return n / d_;
        if (imag_larger_) return {((a * ratio_) + b) / denom_, ((b * ratio_) - a) / denom_};
        return {((b * ratio_) + a) / denom_, (b - (a * ratio_)) / denom_};
    }

private:
    static constexpr double kLow = 0x1p-200, kHigh = 0x1p+200;
    static bool in_range(double v) {
        const double a = std::fabs(v);
        return a == 0.0 || (a >= kLow && a <= kHigh);
    }
    std::complex<double> d_;
    bool imag_larger_ = false, plain_ = false;
    double ratio_ = 0.0, denom_ = 0.0;
};

}  // namespace fdlines
