// The constants of fmath.hpp against the decimal values the program's REAL
// and DOUBLE PRECISION constants are written with: the same bits, so that a
// result computed with a named constant is the result computed with the
// written value.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/fmath.hpp"

namespace {

namespace fm = plat::fm;

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST(FmathConstants, SinglePrecisionValuesAreTheWrittenOnes) {
    const struct {
        const char* name;
        float named, written;
    } cases[] = {
        {"pi_f", fm::pi_f, 3.1415927f},
        {"two_pi_f", fm::two_pi_f, 6.2831855f},
        {"half_pi_f", fm::half_pi_f, 1.5707964f},
        {"quarter_pi_f", fm::quarter_pi_f, 0.7853982f},
        {"deg_to_rad_f", fm::deg_to_rad_f, 0.017453292f},
        {"4 pi_f", 4.0f * fm::pi_f, 12.566371f},
        {"2 deg_to_rad_f", 2.0f * fm::deg_to_rad_f, 0.034906585f},
        {"pi_f - 1e-6", fm::pi_f - 0.000001f, 3.1415918f},
        {"pi_f + 1e-6", fm::pi_f + 0.000001f, 3.1415937f},
        {"deg_to_rad_rounded_f", fm::deg_to_rad_rounded_f, 0.0174533f},
        {"pi_rounded_f", fm::pi_rounded_f, 3.1415f},
    };
    for (const auto& c : cases) EXPECT_TRUE(same_bits(c.named, c.written)) << c.name;
}

TEST(FmathConstants, TheRoundedFactorsAreNotTheExactOnes) {
    // Turning 90 degrees with the rounded factor leaves a cosine of about
    // -6.4e-7 where pi / 180 leaves -4.4e-8: the turned plots differ in their
    // last digits, so neither value may stand for the other.
    EXPECT_FALSE(same_bits(fm::deg_to_rad_rounded_f, fm::deg_to_rad_f));
    EXPECT_FALSE(same_bits(std::cos(90.0f * fm::deg_to_rad_rounded_f), std::cos(90.0f * fm::deg_to_rad_f)));
    EXPECT_FALSE(same_bits(fm::pi_rounded_f, fm::pi_f));
}

TEST(FmathConstants, DoublesOfTheSinglePrecisionValuesAreTheWrittenOnes) {
    const struct {
        const char* name;
        double named, written;
    } cases[] = {
        {"pi_f", static_cast<double>(fm::pi_f), 3.1415927410125732},
        {"two_pi_f", static_cast<double>(fm::two_pi_f), 6.2831854820251465},
        {"half_pi_f", static_cast<double>(fm::half_pi_f), 1.5707963705062866},
        {"quarter_pi_f", static_cast<double>(fm::quarter_pi_f), 0.7853981852531433},
        {"pi_f / 96", static_cast<double>(fm::pi_f / 96.0f), 0.03272492438554764},
        {"pi_f / 24", static_cast<double>(fm::pi_f / 24.0f), 0.13089969754219055},
        {"1/sqrt(2 pi_f)", 1.0 / std::sqrt(2.0 * static_cast<double>(fm::pi_f)), 0.3989422748506426},
        {"sqrt(2 pi_f)", std::sqrt(2.0 * static_cast<double>(fm::pi_f)), 2.5066283095076436},
        {"sqrt(8 / pi_f)", std::sqrt(8.0 / static_cast<double>(fm::pi_f)), 1.5957690994025704},
        {"pi", fm::pi, 3.14159265358979323846},
        {"quarter_pi", fm::quarter_pi, 0.78539816339744830962},
    };
    for (const auto& c : cases) EXPECT_TRUE(same_bits(c.named, c.written)) << c.name;
}

}  // namespace
