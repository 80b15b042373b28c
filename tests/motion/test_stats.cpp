// Spectral moments, Rayleigh and non-Rayleigh extremes and the Gauss-Hermite
// rule, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "motion/stats.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_stats {

namespace {

// Single precision, because it builds float arguments such as the durations handed to RAYMAX;
// expected values computed in double use M_PI.
constexpr float PI = 3.1415927f;

// Pierson-Moskowitz spectrum of significant height hs and peak frequency wp:
// its zeroth moment is hs^2 / 16.
double pm(double w, double hs, double wp) {
    // Zero is the limit of the spectrum as w falls to 0; evaluating the formula there would divide
    // by zero.
    if (w <= 0.0) return 0.0;
    // The integrand is hs^2 / 16 times the derivative of exp(-1.25 (wp / w)^4), which rises from 0
    // to 1 over all w, hence the zeroth moment hs^2 / 16.
    return 5.0 / 16.0 * hs * hs * std::pow(wp, 4) / std::pow(w, 5) * std::exp(-1.25 * std::pow(wp / w, 4));
}

TEST(Moment, PiersonMoskowitzZerothMomentAndNarrowBand) {
    struct Case { double hs, tp; };
    for (const Case c : {Case{2.0, 8.0}, Case{6.5, 12.0}, Case{12.0, 16.0}}) {
        const double wp = 2.0 * M_PI / c.tp;
        std::vector<float> w, s;
        // The grid runs from 0.05 to 4.05 in steps of 0.001. The tail cut off above 4.05 holds 1 -
        // exp(-1.25 (wp / 4.05)^4) of m0: for tp = 8, wp = 0.785 and the loss is about 0.0018,
        // just inside the 0.002 relative tolerance below. A shorter grid would fail that case
        // first.
        for (int i = 0; i <= 4000; ++i) {
            const double wi = 0.05 + i * 0.001;
            w.push_back(static_cast<float>(wi));
            s.push_back(static_cast<float>(pm(wi, c.hs, wp)));
        }
        float m0, m1, m2, m4, e2, q;
        motion::MOMENT(s, w, static_cast<int>(w.size()), m0, m1, m2, m4, e2, q);
        EXPECT_NEAR(m0, c.hs * c.hs / 16.0, 2e-3 * c.hs * c.hs / 16.0) << c.hs;
        // m1/m0 lies above the peak for this right-skewed spectrum.
        EXPECT_GT(m1 / m0, wp);
        // Both width measures compare moments, e2 = 1 - m2^2 / (m0 m4) and q = sqrt(1 - m1^2 / (m0
        // m2)). They lie strictly between 0 and 1 for a spectrum spread over several frequencies.
        EXPECT_GT(e2, 0.0f);
        EXPECT_LT(e2, 1.0f);
        EXPECT_GT(q, 0.0f);
        EXPECT_LT(q, 1.0f);
    }
}

TEST(Moment, TrapezoidOfAStraightLineIsExact) {
    // S = w on [1, 3]: m0 = 4, m1 = 26/3 by exact integration; the trapezoid
    // of w*S = w^2 over two intervals of 1 gives 9 instead.
    const std::vector<float> w{1.0f, 2.0f, 3.0f}, s{1.0f, 2.0f, 3.0f};
    float m0, m1, m2, m4, e2, q;
    motion::MOMENT(s, w, 3, m0, m1, m2, m4, e2, q);
    EXPECT_FLOAT_EQ(m0, 4.0f);
    EXPECT_FLOAT_EQ(m1, 9.0f);
    // w^2 * S is w^3, with nodes 1, 8 and 27; the middle node counts twice, so m2 = 0.5 * 44 = 22.
    // In the same way m4 uses w^5 and gives 0.5 * 308 = 154.
    EXPECT_FLOAT_EQ(m2, 0.5f * (1 + 2 * 8 + 27) * 1.0f);
    EXPECT_FLOAT_EQ(m4, 0.5f * (1 + 2 * 32 + 243) * 1.0f);
    // With these moments e2 = 1 - 484 / 616 = 0.214 and q = sqrt(1 - 81 / 88) = 0.282.
    EXPECT_NEAR(e2, 1.0 - (22.0 / 4.0) * (22.0 / 154.0), 1e-6);
    EXPECT_NEAR(q, std::sqrt(1.0 - 81.0 / (4.0 * 22.0)), 1e-6);
}

TEST(Moment, DegenerateInputGivesZeros) {
    // Left unset on purpose of the check: MOMENT has to write all six outputs even when it has
    // nothing to integrate. A NaN in one of them would also make the sums below differ from zero.
    float m0, m1, m2, m4, e2, q;
    const std::vector<float> w1{1.0f}, s1{1.0f};
    motion::MOMENT(s1, w1, 1, m0, m1, m2, m4, e2, q);
    EXPECT_EQ(m0 + m1 + m2 + m4 + e2 + q, 0.0f);
    // Frequencies must ascend; a descending table counts as degenerate.
    const std::vector<float> wd{3.0f, 2.0f, 1.0f}, sd{1.0f, 1.0f, 1.0f};
    motion::MOMENT(sd, wd, 3, m0, m1, m2, m4, e2, q);
    EXPECT_EQ(m0 + m1 + m2 + m4 + e2 + q, 0.0f);
    // Here sd takes the frequency slot, so the spectrum is zero and the frequencies are all equal.
    // With m0 = 0 the ratios behind e2 and q have no value, yet they must come out as 0.
    const std::vector<float> z{0.0f, 0.0f, 0.0f};
    motion::MOMENT(z, sd, 3, m0, m1, m2, m4, e2, q);
    EXPECT_EQ(m0 + m1 + m2 + m4 + e2 + q, 0.0f);
    // A count larger than the tables reads nothing outside them.
    motion::MOMENT(sd, std::span<const float>(w1), 3, m0, m1, m2, m4, e2, q);
    EXPECT_EQ(m0, 0.0f);
}

TEST(Raymax, QuantileIsTheProbabilityOfTheLargestPeak) {
    // The largest of n Rayleigh peaks stays below x with probability
    // (1 - exp(-x^2 / (2 m0)))^n.
    for (const float q : {0.1f, 0.5f, 0.9f, 0.999f}) {
        for (const float m0 : {0.25f, 4.0f}) {
            // Tz is 2 pi sqrt(m0 / m2), so the fixed ratio 0.16 gives 15.7 s for both m0 values
            // and about 688 peaks in 10800 s.
            const float m2 = m0 * 0.16f;  // Tz = 2 pi / 0.4 s
            const float t = 10800.0f;
            float sig, xmax, tz;
            motion::RAYMAX(2, q, m0, m2, t, sig, xmax, tz);
            const double n = t / tz;
            EXPECT_NEAR(tz, 2.0 * M_PI / 0.4, 1e-4);
            EXPECT_FLOAT_EQ(sig, 2.0f * std::sqrt(m0));
            // The returned extreme is put back into the distribution, which checks the inversion
            // without repeating it.
            const double p = std::pow(1.0 - std::exp(-double(xmax) * xmax / (2.0 * m0)), n);
            EXPECT_NEAR(p, q, 2e-3) << q << " " << m0;
        }
    }
}

TEST(Raymax, ExpectedAndMostProbableAsymptotics) {
    const float m0 = 1.0f, m2 = 1.0f, t = 1000.0f * 2.0f * PI;  // n = 1000
    float sig, xe, xm, xq, tz;
    // Option 0 returns the expected extreme, 1 the most probable and 2 the quantile q. For n =
    // 1000 they are about 3.872, 3.717 and 4.280.
    motion::RAYMAX(0, 0.9f, m0, m2, t, sig, xe, tz);
    motion::RAYMAX(1, 0.9f, m0, m2, t, sig, xm, tz);
    motion::RAYMAX(2, 0.9f, m0, m2, t, sig, xq, tz);
    const double r = std::sqrt(std::log(1000.0));
    EXPECT_NEAR(xm, std::sqrt(2.0) * r, 1e-4);
    // The constant 0.2886 is half of Euler's constant 0.5772.
    EXPECT_NEAR(xe, std::sqrt(2.0) * (r + 0.2886 / r), 1e-4);
    EXPECT_GT(xq, xm);
    EXPECT_GT(xe, xm);
}

TEST(Raymax, OutOfRangeGivesZerosAndOneMaximumIsFinite) {
    struct Case { int iopt; float m0, m2, t; };
    // In order: no duration, no variance, negative m2, zero m2, a duration of 3 s that is shorter
    // than one period of 6.28 s (n below 1), and an unknown option.
    for (const Case c : {Case{0, 1.0f, 1.0f, 0.0f}, Case{0, 0.0f, 1.0f, 100.0f}, Case{0, 1.0f, -1.0f, 100.0f},
                         Case{0, 1.0f, 0.0f, 100.0f}, Case{0, 1.0f, 1.0f, 3.0f}, Case{3, 1.0f, 1.0f, 100.0f}}) {
        // Nonzero presets show that the zeros are written by RAYMAX.
        float sig = 9, xmax = 9, tz = 9;
        motion::RAYMAX(c.iopt, 0.9f, c.m0, c.m2, c.t, sig, xmax, tz);
        EXPECT_EQ(sig, 0.0f);
        EXPECT_EQ(xmax, 0.0f);
        EXPECT_EQ(tz, 0.0f);
    }
    // n exactly 1: the mean of one Rayleigh peak, sqrt(pi m0 / 2).
    float sig, xmax, tz;
    // Here ln n = 0, so the asymptotic form with 0.2886 / r would divide by zero; the exact mean,
    // 2.507, is expected instead.
    motion::RAYMAX(0, 0.9f, 4.0f, 4.0f, 2.0f * PI, sig, xmax, tz);
    EXPECT_TRUE(std::isfinite(xmax));
    EXPECT_NEAR(xmax, 2.0 * std::sqrt(M_PI / 2.0), 1e-5);
    EXPECT_FLOAT_EQ(sig, 4.0f);
}

TEST(Nraymx, ReferenceTable) {
    struct Row { float r, e, mp, q9; };
    // For R = 1 the row follows from ln 100 = 4.6052: add 0.577 for the mean and -ln(-ln 0.9) =
    // 2.2504 for the 0.9 quantile. Every column falls as R grows, and at R = 80 the most probable
    // value is still above the Rayleigh figure sqrt(2 ln 100) = 3.035.
    for (const Row row : {Row{1, 5.1822f, 4.6052f, 6.8555f}, Row{4, 4.4548f, 3.9889f, 5.8058f},
                          Row{20, 3.7017f, 3.4187f, 4.5224f}, Row{80, 3.3757f, 3.1658f, 3.9842f}}) {
        EXPECT_NEAR(motion::NRAYMX(0, 0.9f, 1.0f, 100.0f, row.r), row.e, 2e-4) << row.r;
        EXPECT_NEAR(motion::NRAYMX(1, 0.9f, 1.0f, 100.0f, row.r), row.mp, 2e-4) << row.r;
        EXPECT_NEAR(motion::NRAYMX(2, 0.9f, 1.0f, 100.0f, row.r), row.q9, 2e-4) << row.r;
    }
}

TEST(Nraymx, ClosedFormsAndZeros) {
    // R = 1: d = f = 1, the most probable extreme sigma ln N.
    EXPECT_NEAR(motion::NRAYMX(1, 0.9f, 2.5f, 50.0f, 1.0f), 2.5 * (std::log(50.0) + 1.0 - 1.0), 1e-5);
    EXPECT_NEAR(motion::NRAYMX(0, 0.9f, 2.0f, 50.0f, 1.0f), 2.0 * (std::log(50.0) + 0.577), 1e-4);
    // Linear in sigma.
    EXPECT_NEAR(motion::NRAYMX(2, 0.5f, 3.0f, 2.0f, 7.0f), 3.0f * motion::NRAYMX(2, 0.5f, 1.0f, 2.0f, 7.0f), 1e-5);
    // R = 0, sigma = 0 and an unknown option each give 0.
    EXPECT_EQ(motion::NRAYMX(0, 0.9f, 1.0f, 100.0f, 0.0f), 0.0f);
    EXPECT_EQ(motion::NRAYMX(0, 0.9f, 0.0f, 100.0f, 4.0f), 0.0f);
    EXPECT_EQ(motion::NRAYMX(3, 0.9f, 1.0f, 100.0f, 4.0f), 0.0f);
}

TEST(Gausherm, ThreePointRule) {
    plat::Array2<float> x(1, 3);
    plat::Array1<float> w(3);
    int istat = 9;
    motion::GAUSHERM(1, 3, x, w, 6, istat);
    // A failed call leaves the arrays unfilled, so the test stops here before reading them.
    ASSERT_EQ(istat, 0);
    EXPECT_NEAR(x(1, 1), -std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(x(1, 2), 0.0, 1e-7);
    EXPECT_NEAR(x(1, 3), std::sqrt(3.0), 1e-6);
    // The weights sum to 1 and the variance is 2 * 3 / 6 = 1: the rule is scaled to the standard
    // normal density, not to exp(-x^2).
    EXPECT_NEAR(w(1), 1.0 / 6.0, 1e-6);
    EXPECT_NEAR(w(2), 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(w(3), 1.0 / 6.0, 1e-6);
}

TEST(Gausherm, GridOrderAndWeights) {
    plat::Array2<float> x(3, 27);
    plat::Array1<float> w(27);
    int istat = 9;
    motion::GAUSHERM(3, 3, x, w, 6, istat);
    ASSERT_EQ(istat, 0);
    const float r3 = std::sqrt(3.0f);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(x(k, 1), -r3, 1e-6);
    EXPECT_NEAR(w(1), 1.0 / 216.0, 1e-7);
    // Point 14 is the centre of the grid, 1 + 1 + 3 + 9, with the middle node in each dimension
    // and weight (2/3)^3.
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(x(k, 14), 0.0, 1e-7);
    EXPECT_NEAR(w(14), 8.0 / 27.0, 1e-6);
    // The first dimension varies fastest: points 1 to 3 step through its nodes while dimensions 2
    // and 3 stay at their first node.
    EXPECT_NEAR(x(1, 2), 0.0, 1e-7);
    EXPECT_NEAR(x(1, 3), r3, 1e-6);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_NEAR(x(2, p), -r3, 1e-6);
        EXPECT_NEAR(x(3, p), -r3, 1e-6);
    }
    plat::Array2<float> x2(2, 4);
    plat::Array1<float> w2(4);
    motion::GAUSHERM(2, 2, x2, w2, 6, istat);
    const float e[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_NEAR(x2(1, p), e[p - 1][0], 1e-6);
        EXPECT_NEAR(x2(2, p), e[p - 1][1], 1e-6);
        EXPECT_NEAR(w2(p), 0.25, 1e-6);
    }
}

TEST(Gausherm, EveryRuleIntegratesNormalMomentsExactly) {
    // An m-point rule is exact for polynomials up to degree 2m - 1:
    // E[z^(2j)] = (2j - 1)!!, odd moments 0.  Two dimensions: products.
    for (int m = 2; m <= 10; ++m) {
        const int np = m * m;
        plat::Array2<float> x(2, np);
        plat::Array1<float> w(np);
        int istat = 9;
        motion::GAUSHERM(2, m, x, w, 6, istat);
        ASSERT_EQ(istat, 0);
        for (int j1 = 0; 2 * j1 <= 2 * m - 1; ++j1) {
            for (int j2 = 0; 2 * j2 <= 2 * m - 1; ++j2) {
                double sum = 0.0;
                // std::pow(0, 0) is 1, so a node at zero still adds its weight to the sums with j1
                // or j2 = 0.
                for (int p = 1; p <= np; ++p) sum += w(p) * std::pow(x(1, p), 2 * j1) * std::pow(x(2, p), 2 * j2);
                double exact = 1.0;
                // Builds the double factorial: j1 = 3 multiplies 1, 3 and 5 to 15, and j1 = 0
                // leaves 1.
                for (int i = 1; i < 2 * j1; i += 2) exact *= i;
                for (int i = 1; i < 2 * j2; i += 2) exact *= i;
                // The table holds the nodes and weights to six or seven digits; the
                // small outer weights carry the high moments.
                EXPECT_NEAR(sum, exact, (j1 + j2 <= 4 ? 2e-5 : 1e-4) * exact) << m << " " << j1 << " " << j2;
            }
        }
        // z1 * z2^2 is odd in z1, so mirrored nodes must cancel.
        double odd = 0.0;
        for (int p = 1; p <= np; ++p) odd += w(p) * x(1, p) * x(2, p) * x(2, p);
        EXPECT_NEAR(odd, 0.0, 1e-5);
    }
}

// Runs GAUSHERM with the message unit on a scratch file and returns its text.
std::string gausherm_report(int n, int m, plat::Array2<float>& x, plat::Array1<float>& w, int& istat) {
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR) ;
    const std::string file = (dir / "msg.txt").string();
    constexpr int unit = 41;
    EXPECT_EQ(plat::fio::open({.unit = unit, .file = file, .status = "REPLACE"}), 0);
    motion::GAUSHERM(n, m, x, w, unit, istat);
    (void)plat::fio::close(unit);
    // Read only after the unit is closed, so that the complete message is in the file.
    return testsupport::read_file(file);
}

TEST(Gausherm, ErrorsLeaveTheArraysAlone) {
    plat::Array2<float> x(1, 3);
    plat::Array1<float> w(3);
    x(1, 1) = 7.0f;
    w(1) = 7.0f;
    int istat = 0;
    // Both arguments are invalid here, yet only the point count is reported: it is checked first
    // and ends the call.
    std::string out = gausherm_report(0, 11, x, w, istat);
    EXPECT_EQ(istat, -1);
    EXPECT_NE(out.find("ERROR  1 in GAUSHERM"), std::string::npos) << out;
    EXPECT_NE(out.find(" Gauss-Hermite integration requested with 11 points.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Must be in range 2 - 10\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Number of dimensions"), std::string::npos);
    // Reset so that the second -1 can only come from the second call.
    istat = 0;
    out = gausherm_report(0, 3, x, w, istat);
    EXPECT_NE(out.find("ERROR  2 in GAUSHERM"), std::string::npos) << out;
    EXPECT_NE(out.find("Number of dimensions must be positive"), std::string::npos) << out;
    EXPECT_EQ(istat, -1);
    EXPECT_EQ(x(1, 1), 7.0f);
    EXPECT_EQ(w(1), 7.0f);
}

}  // namespace

}  // namespace test_stats
