// The interpolation kernel: the searches against the standard library's
// binary searches on random ascending and descending tables, the NaN rule of
// each forward scan, and every value form written out again here to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/interp.hpp"

namespace {

namespace ip = plat::interp;

// Makes a sorted table of n values between -10 and 10. The generator is passed by reference, so
// successive calls continue one random sequence.
std::vector<float> ascending_table(std::mt19937& gen, int n) {
    std::uniform_real_distribution<float> u(-10.0f, 10.0f);
    std::vector<float> t(static_cast<std::size_t>(n));
    for (float& v : t) v = u(gen);
    std::sort(t.begin(), t.end());
    // Raising the second entry to the third keeps the order intact. Tables of one or two entries
    // get no duplicate.
    if (n > 2) t[1] = t[2];  // a repeated abscissa
    return t;
}

TEST(InterpKernel, SearchesAgreeWithTheStandardBinarySearches) {
    std::mt19937 gen(7);
    // Wider than the table's range, so some points fall below the first entry and some above the
    // last.
    std::uniform_real_distribution<float> u(-12.0f, 12.0f);
    for (int n : {1, 2, 3, 8, 33}) {
        const std::vector<float> t = ascending_table(gen, n);
        std::vector<float> d(t.rbegin(), t.rend());
        for (int rep = 0; rep < 200; ++rep) {
            // Every fifth point is a table entry itself, since a random float would seldom hit
            // one, and equality is where the searches differ.
            const float x = rep % 5 == 0 ? t[static_cast<std::size_t>(rep % n)] : u(gen);
            // Counts the entries at or below x, while the next line counts those strictly below.
            // For {1, 2, 2, 4} and x = 2 they are 3 and 1, so the scans, which give 1-based
            // positions, must return 4 and 2.
            const int above = static_cast<int>(std::upper_bound(t.begin(), t.end(), x) - t.begin());
            const int at_or_above = static_cast<int>(std::lower_bound(t.begin(), t.end(), x) - t.begin());
            // bisect takes tables of either direction, and one whose ends are equal has no
            // direction, so it is left out.
            if (t.back() > t.front()) {
                EXPECT_EQ(ip::bisect(t, n, x), above);
            }
            EXPECT_EQ(ip::scan_above<float>(t, n, x, 1), above + 1);
            EXPECT_EQ(ip::scan_above<float>(t, n, x, 1, ip::OnNaN::end), above + 1);
            EXPECT_EQ(ip::scan_at_or_above<float>(t, n, x, 1), at_or_above + 1);
            if (n >= 2 && t.back() > t.front()) {
                // Descending: the largest i with d(i) >= x.
                const int ge = static_cast<int>(std::upper_bound(d.begin(), d.end(), x, std::greater<>()) - d.begin());
                EXPECT_EQ(ip::bisect(d, n, x), ge);
                EXPECT_EQ(ip::scan_below<float>(d, n, x, 1), ge + 1);
            }
            if (n >= 2 && t.front() <= x && x <= t.back()) {
                // At x equal to the last entry the count is n, but the result is held to n - 1 so
                // that the entry after it still exists.
                EXPECT_EQ(ip::bisect_between(t, 1, n, x), std::min(above, n - 1));
            }
        }
    }
    // An empty table must give 0.
    const std::vector<float> none;
    EXPECT_EQ(ip::bisect(none, 0, 1.0f), 0);
}

TEST(InterpKernel, ANaNStopsOrEndsAScanAsAsked) {
    const std::vector<float> t{1.0f, 2.0f, 3.0f, 4.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every ordered comparison with a NaN is false. By default the scan stops where it began, at
    // 2; with OnNaN::end it runs off the table and returns n + 1 = 5.
    EXPECT_EQ(ip::scan_above<float>(t, 4, nan, 2), 2);
    EXPECT_EQ(ip::scan_above<float>(t, 4, nan, 2, ip::OnNaN::end), 5);
    EXPECT_EQ(ip::scan_at_or_above<float>(t, 4, nan, 2), 2);
    EXPECT_EQ(ip::scan_below<float>(t, 4, nan, 2), 5);
    // A double point in a float table compares in double.
    EXPECT_EQ(ip::scan_above<float>(t, 4, 2.0000000001, 1), 3);
}

// The forms are equal in algebra but not in rounding, so the expected values repeat each order of
// operations and are compared exactly. Regrouping a formula on either side can break the test.
TEST(InterpKernel, EveryFormRoundsAsItIsWritten) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-100.0f, 100.0f);
    for (int rep = 0; rep < 2000; ++rep) {
        // The added 0.01 keeps x1 above x0, so no divisor is zero. x is drawn freely and often
        // lies outside the interval, which covers extrapolation too.
        const float x0 = u(gen), x1 = x0 + std::fabs(u(gen)) + 0.01f, x = u(gen), y0 = u(gen), y1 = u(gen);
        const float s = (y1 - y0) / (x1 - x0);
        const float w = (x - x0) / (x1 - x0);
        EXPECT_EQ(ip::slope(x0, x1, y0, y1), s);
        EXPECT_EQ(ip::upper_weight(x, x0, x1), w);
        EXPECT_EQ(ip::lower_weight(x, x0, x1), (x1 - x) / (x1 - x0));
        EXPECT_EQ(ip::value(ip::Form::slope, x, x0, x1, y0, y1), y0 + s * (x - x0));
        EXPECT_EQ(ip::value(ip::Form::fraction, x, x0, x1, y0, y1), y0 + (y1 - y0) * (x - x0) / (x1 - x0));
        EXPECT_EQ(ip::value(ip::Form::weights, x, x0, x1, y0, y1), (1.0f - w) * y0 + w * y1);
        EXPECT_EQ(ip::value(ip::Form::line, x, x0, x1, y0, y1), s * x + (y0 - s * x0));
        EXPECT_EQ(ip::value(ip::Form::balance, x, x0, x1, y0, y1), ((x - x0) * y1 + (x1 - x) * y0) / (x1 - x0));
        const double dx = x, dx0 = x0, dx1 = x1, dy0 = y0, dy1 = y1;
        EXPECT_EQ(ip::value(ip::Form::fraction, dx, dx0, dx1, dy0, dy1), dy0 + (dy1 - dy0) * (dx - dx0) / (dx1 - dx0));
    }
    // Every form passes through the end points of a simple interval.
    for (ip::Form f : {ip::Form::slope, ip::Form::fraction, ip::Form::weights, ip::Form::line, ip::Form::balance}) {
        // Small whole numbers make every step exact, so even the line form can be tested for
        // equality: the slope is (7 - 3) / (4 - 2) = 2, and at 3 it gives 2 * 3 + (3 - 2 * 2) = 5.
        EXPECT_EQ(ip::value(f, 2.0f, 2.0f, 4.0f, 3.0f, 7.0f), 3.0f);
        EXPECT_EQ(ip::value(f, 4.0f, 2.0f, 4.0f, 3.0f, 7.0f), 7.0f);
        EXPECT_EQ(ip::value(f, 3.0f, 2.0f, 4.0f, 3.0f, 7.0f), 5.0f);
    }
}

}  // namespace
