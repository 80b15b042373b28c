// The force distribution and its matrix helpers, checked against an
// independent weighted pseudo-inverse in double precision and against the
// identity: MINPD(A) A = I, INV33(C) C = I, and A x = F for every
// distribution.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "positioning/matrix.hpp"
#include "positioning/optfor.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"

namespace {

using namespace positioning;
constexpr float kPi = 3.1415927f;

// Flushes unit 6, the unit solve() hands to OPTFOR, before the capture ends, so that buffered text
// lands in the returned string. Needs a CaptureStdout() begun earlier; each call ends one capture.
std::string captured() {
    (void)plat::fio::flush(6);
    return testing::internal::GetCapturedStdout();
}

TEST(Matrix, MinpdTimesTheMatrixIsTheIdentity) {
    // The fixed seed gives the same matrices on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int n = 1; n <= 6; ++n) {
        // Each size is tried packed (lda equal to n) and with unused rows below the matrix (lda
        // 8), which catches code that takes n for the column stride.
        for (int lda : {n, 8}) {
            // B B^T + n I is symmetric positive definite; scale the rows like a mass matrix.
            std::vector<double> b(static_cast<std::size_t>(n * n));
            for (double& v : b) v = u(gen);
            // The fill of -99 marks storage that does not belong to the matrix; the check on a[n]
            // below looks for it.
            std::vector<float> a(static_cast<std::size_t>(lda * n), -99.0f);
            std::vector<double> orig(static_cast<std::size_t>(n * n));
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // B B^T alone could be nearly singular; the n on the diagonal keeps every
                    // eigenvalue at n or more before scaling.
                    double s = i == j ? n : 0.0;
                    for (int k = 0; k < n; ++k) s += b[static_cast<std::size_t>(i + n * k)] * b[static_cast<std::size_t>(j + n * k)];
                    // Scaling rows and columns alike keeps the matrix symmetric and positive
                    // definite, while its entries spread widely: the factor is 1e6 inside the
                    // first three axes, 3e7 across and 9e8 inside the last three.
                    s *= (i < 3 ? 1.0e3 : 3.0e4) * (j < 3 ? 1.0e3 : 3.0e4);  // D M D, like a mass matrix
                    // MINPD overwrites a with the inverse, so the product check needs this
                    // separate copy, kept in double precision.
                    orig[static_cast<std::size_t>(i + n * j)] = s;
                    a[static_cast<std::size_t>(i + lda * j)] = static_cast<float>(s);
                }
            // Starts at a value that is neither success nor failure, so the 0 checked below must
            // have been written by MINPD.
            int ist = 5;
            MINPD(a, n, lda, ist);
            ASSERT_EQ(ist, 0) << n;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double s = 0.0;
                    for (int k = 0; k < n; ++k)
                        s += static_cast<double>(a[static_cast<std::size_t>(i + lda * k)]) * orig[static_cast<std::size_t>(k + n * j)];
                    EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 2.0e-4) << n << " " << i << " " << j;
                    // both triangles written
                    EXPECT_EQ(a[static_cast<std::size_t>(i + lda * j)], a[static_cast<std::size_t>(j + lda * i)]);
                }
            if (lda > n) {
                // Element n is the first one below column 0: with n = 3 and lda = 8 the column
                // fills 0 to 2, and index 3 must still hold the fill.
                EXPECT_EQ(a[static_cast<std::size_t>(n)], -99.0f);  // outside the matrix untouched
            }
        }
    }
    // Not positive definite: a negative pivot, a zero one, a 1 x 1 of 0.
    for (std::vector<float> m : {std::vector<float>{1, 2, 2, 1}, std::vector<float>{0, 0, 0, 1}}) {
        // Starts at the success value, so the -1 must come from MINPD. For {1, 2, 2, 1} the second
        // pivot is 1 - 2 * 2 = -3; for {0, 0, 0, 1} the first is already 0.
        int ist = 0;
        MINPD(m, 2, 2, ist);
        EXPECT_EQ(ist, -1);
    }
    std::vector<float> z{0.0f};
    int ist = 0;
    MINPD(z, 1, 1, ist);
    EXPECT_EQ(ist, -1);
}

TEST(Matrix, Inverse33AndItsSingularityTest) {
    // Symmetric, so it reads the same by rows or by columns. The last diagonal entry is far larger
    // than the rest, as a yaw term beside force terms would be.
    const std::array<float, 9> c{4, 1, 2, 1, 5, -1, 2, -1, 3e3};
    std::array<float, 9> ci{};
    int ist = 9;
    INV33(c, ci, ist);
    ASSERT_EQ(ist, 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k) s += ci[static_cast<std::size_t>(i + 3 * k)] * c[static_cast<std::size_t>(k + 3 * j)];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-5);
        }
    // Exactly zero, and zero to the precision of the reals (a third row
    // that is the sum of the others apart from rounding): both singular.
    const std::array<float, 9> zero_row{1, 0, 0, 2, 3, 0, 5, 4, 0};
    // In float this rounds to the next value above 1, so 3.0e4f * e misses the exact sum 1.0e4 +
    // 2.0e4 by a few thousandths. The determinant is then not exactly zero, and a plain comparison
    // with 0 would let the matrix through.
    const float e = 1.0f + 1.0e-7f;
    const std::array<float, 9> dependent{1.0e4f, 2.0e4f, 3.0e4f * e, 3.0f, 5.0f, 8.0f, 7.0e3f, 1.1e4f, 1.8e4f};
    for (const auto& m : {zero_row, dependent}) {
        // A singular matrix must leave the output as it was; the fill makes a write to the first
        // element visible.
        ci.fill(-7.0f);
        ist = 0;
        INV33(m, ci, ist);
        EXPECT_EQ(ist, -1);
        EXPECT_EQ(ci[0], -7.0f);
    }
}

// The units of one distribution problem.
struct Problem {
    // One entry per line in each of these: direction, point of attack, weight, base tension,
    // capacity, and in iflag whether the base tension counts. nl() reads the length of alfa alone,
    // so all seven must be kept equally long.
    std::vector<float> alfa, tpx, tpy, wlin, t0, cap;
    std::vector<int> iflag;
    // One entry per thruster, with nt() taken from ftmax. Where ithrty is 1 the thruster has two
    // unknowns, its x and y thrust; otherwise it has one, along tdir.
    std::vector<float> ftmax, ttpx1, ttpx2, wthr, tdir;
    std::vector<int> ithrty;
    std::array<float, 3> f{};
    // A nonzero entry means that axis (surge, sway, yaw) is to be balanced; reference() drops the
    // rows that are 0.
    std::array<int, 3> mask{1, 1, 1};
    int nl() const { return static_cast<int>(alfa.size()); }
    int nt() const { return static_cast<int>(ftmax.size()); }
};

struct Result {
    int istat = 0, isetup = 0;
    std::vector<float> tlin, tforce, tdir;
    std::string out;
};

// Runs OPTFOR once on tables sized for the problem and returns its outputs with the text it wrote.
// The set-up tables are local, so no call sees those of another.
Result solve(const Problem& p, int isetup = 0) {
    // One unknown per line and two per thruster, the second reserved for fixed thrusters too. The
    // mixed problem gives 4 + 2 * 3 = 10.
    const int n = p.nl() + 2 * p.nt();
    // Two more than the unknowns, so that the leading dimension differs from the count and a
    // mix-up of the two would show.
    const int ld = n + 2;
    std::vector<float> g(static_cast<std::size_t>(3 * ld)), a(static_cast<std::size_t>(3 * n)),
        at(static_cast<std::size_t>(3 * ld)), w(static_cast<std::size_t>(n)), x0(w.size()), x(w.size()),
        pm(static_cast<std::size_t>(3 * ld));
    OptforCounts cnt;
    Result r;
    // -1 for tensions and -5 for thrusts are start values the tests look for later, to tell an
    // untouched output from a computed one.
    r.tlin.assign(static_cast<std::size_t>(p.nl()), -1.0f);
    r.tforce.assign(static_cast<std::size_t>(p.nt()), -5.0f);
    r.tdir = p.tdir;
    r.isetup = isetup;
    testing::internal::CaptureStdout();
    const OptforLines lines{p.nl(), p.alfa, p.tpx, p.tpy, p.wlin, p.t0, p.cap, p.iflag, r.tlin};
    const OptforThrusters thrusters{p.nt(), p.ftmax, p.ithrty, p.ttpx1, p.ttpx2, p.wthr, r.tforce, r.tdir};
    OPTFOR(6, lines, thrusters, p.f, p.mask, OptforSetup{r.isetup, ld, g, a, cnt}, OptforWork{at, w, x0, x, pm},
           r.istat);
    r.out = captured();
    return r;
}

// The distribution by the formula, in double precision, independently of
// the routine: x = x0 + W A^T (A W A^T)^-1 (F - A x0) over the masked rows.
std::vector<double> reference(const Problem& p) {
    // Thruster i owns columns 2i and 2i + 1, and the lines follow from 2 nt. A fixed thruster
    // leaves its second column and weight at zero, so that slot adds nothing to the system.
    const int nt = p.nt(), nl = p.nl(), n = nl + 2 * nt;
    std::vector<std::array<double, 3>> col(static_cast<std::size_t>(n));
    std::vector<double> w(static_cast<std::size_t>(n), 0.0), x0(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < nt; ++i) {
        const double x = p.ttpx1[static_cast<std::size_t>(i)], y = p.ttpx2[static_cast<std::size_t>(i)];
        const double wt = std::fabs(static_cast<double>(p.wthr[static_cast<std::size_t>(i)]) * p.ftmax[static_cast<std::size_t>(i)]);
        if (p.ithrty[static_cast<std::size_t>(i)] == 1) {
            // A column holds surge, sway and yaw per unit of the unknown. The yaw entry is x * fy
            // - y * fx, hence -y for a pure x thrust and x for a pure y thrust.
            col[static_cast<std::size_t>(2 * i)] = {1, 0, -y};
            col[static_cast<std::size_t>(2 * i + 1)] = {0, 1, x};
            w[static_cast<std::size_t>(2 * i)] = w[static_cast<std::size_t>(2 * i + 1)] = wt;
        } else {
            const double th = p.tdir[static_cast<std::size_t>(i)];
            col[static_cast<std::size_t>(2 * i)] = {std::cos(th), std::sin(th), x * std::sin(th) - y * std::cos(th)};
            w[static_cast<std::size_t>(2 * i)] = wt;
        }
    }
    for (int j = 0; j < nl; ++j) {
        const double al = p.alfa[static_cast<std::size_t>(j)];
        const std::size_t k = static_cast<std::size_t>(2 * nt + j);
        col[k] = {std::cos(al), std::sin(al), p.tpx[static_cast<std::size_t>(j)] * std::sin(al) - p.tpy[static_cast<std::size_t>(j)] * std::cos(al)};
        // The weight is the room left above the base tension, never negative. The last line of
        // mixed() has 0.8e6 - 0.9e6 = -1e5, which becomes 0, so it stays at its base and takes no
        // share.
        w[k] = std::max(0.0, (static_cast<double>(p.cap[static_cast<std::size_t>(j)]) - p.t0[static_cast<std::size_t>(j)]) * p.wlin[static_cast<std::size_t>(j)]);
        x0[k] = p.iflag[static_cast<std::size_t>(j)] * static_cast<double>(p.t0[static_cast<std::size_t>(j)]);
    }
    // Active rows only: the reduced system.
    std::vector<int> rows;
    for (int r = 0; r < 3; ++r)
        if (p.mask[static_cast<std::size_t>(r)] != 0) rows.push_back(r);
    const std::size_t m = rows.size();
    std::vector<double> c(m * m, 0.0), d(m, 0.0);
    for (std::size_t a = 0; a < m; ++a) {
        // The right side is what remains of the asked force once the base tensions have done their
        // part.
        d[a] = p.f[static_cast<std::size_t>(rows[a])];
        for (int k = 0; k < n; ++k) d[a] -= col[static_cast<std::size_t>(k)][static_cast<std::size_t>(rows[a])] * x0[static_cast<std::size_t>(k)];
        for (std::size_t b = 0; b < m; ++b)
            for (int k = 0; k < n; ++k)
                c[a + m * b] += col[static_cast<std::size_t>(k)][static_cast<std::size_t>(rows[a])] * w[static_cast<std::size_t>(k)] *
                                col[static_cast<std::size_t>(k)][static_cast<std::size_t>(rows[b])];
    }
    // Gaussian elimination with partial pivoting: lambda = C^-1 d.
    for (std::size_t i = 0; i < m; ++i) {
        // Pivoting matters here because force and moment rows differ by orders of magnitude. A
        // solution exists only if the weighted units span the active axes, so problems that fail
        // this must not be passed in.
        std::size_t piv = i;
        for (std::size_t r = i + 1; r < m; ++r)
            if (std::fabs(c[r + m * i]) > std::fabs(c[piv + m * i])) piv = r;
        for (std::size_t j = 0; j < m; ++j) std::swap(c[i + m * j], c[piv + m * j]);
        std::swap(d[i], d[piv]);
        for (std::size_t r = i + 1; r < m; ++r) {
            const double q = c[r + m * i] / c[i + m * i];
            for (std::size_t j = i; j < m; ++j) c[r + m * j] -= q * c[i + m * j];
            d[r] -= q * d[i];
        }
    }
    std::vector<double> lam(m);
    // The index is unsigned: the test comes before the decrement, so the loop runs from m - 1 down
    // to 0 and stops without wrapping.
    for (std::size_t i = m; i-- > 0;) {
        double s = d[i];
        for (std::size_t j = i + 1; j < m; ++j) s -= c[i + m * j] * lam[j];
        lam[i] = s / c[i + m * i];
    }
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        double s = 0.0;
        for (std::size_t a = 0; a < m; ++a) s += col[static_cast<std::size_t>(k)][static_cast<std::size_t>(rows[a])] * lam[a];
        x[static_cast<std::size_t>(k)] = x0[static_cast<std::size_t>(k)] + w[static_cast<std::size_t>(k)] * s;
    }
    return x;
}

// The base problem the cases below are cut from: two azimuth thrusters and a fixed one along y,
// and four lines, the third without base tension and the fourth without weight.
Problem mixed() {
    Problem p;
    p.ftmax = {8.0e5f, 5.0e5f, 3.0e5f};
    p.ttpx1 = {-110.0f, 95.0f, 100.0f};
    p.ttpx2 = {0.0f, 12.0f, -8.0f};
    p.wthr = {1.0f, 0.6f, 1.5f};
    p.ithrty = {1, 1, 2};
    p.tdir = {0.0f, 0.0f, 1.5707964f};
    p.alfa = {0.7f, 2.4f, 3.9f, 5.5f};
    p.tpx = {108.0f, -108.0f, -110.0f, 110.0f};
    p.tpy = {21.0f, 21.0f, -21.0f, -21.0f};
    p.wlin = {1.0f, 1.0f, 0.5f, 1.0f};
    p.t0 = {1.0e6f, 1.2e6f, 1.1e6f, 0.9e6f};
    p.cap = {4.0e6f, 4.0e6f, 4.0e6f, 0.8e6f};  // the last at or below its base: weight 0
    p.iflag = {1, 1, 0, 1};
    p.f = {1.5e6f, -0.7e6f, 3.0e7f};
    return p;
}

TEST(Optfor, AgreesWithTheWeightedPseudoInverseAndProducesTheForce) {
    struct Case {
        const char* name;
        Problem p;
    };
    std::vector<Case> cases{{"thrusters and lines", mixed()}};
    {
        Problem p = mixed();
        // Emptying alfa makes nl() zero; the other line vectors are emptied with it to keep the
        // lengths equal.
        p.alfa.clear(), p.tpx.clear(), p.tpy.clear(), p.wlin.clear(), p.t0.clear(), p.cap.clear(), p.iflag.clear();
        cases.push_back({"thrusters only", p});
    }
    {
        Problem p = mixed();
        p.ftmax.clear(), p.ttpx1.clear(), p.ttpx2.clear(), p.wthr.clear(), p.ithrty.clear(), p.tdir.clear();
        // Gives the fourth line a weight of 3.1e6, so that all four lines take part when there are
        // no thrusters.
        p.cap[3] = 4.0e6f;
        cases.push_back({"lines only", p});
    }
    {
        Problem p = mixed();
        // The yaw moment stays in f but is neither solved for nor compared.
        p.mask = {1, 1, 0};
        cases.push_back({"yaw not balanced", p});
    }
    for (const auto& c : cases) {
        const Result r = solve(c.p);
        ASSERT_EQ(r.istat, 0) << c.name << r.out;
        EXPECT_EQ(r.isetup, 1);
        const std::vector<double> x = reference(c.p);
        const int nt = c.p.nt();
        std::array<double, 3> got{};
        for (int i = 0; i < nt; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            double fx, fy;
            if (c.p.ithrty[ui] == 1) {
                const double ex = x[2 * ui], ey = x[2 * ui + 1];
                // Azimuth thrusters come back as size and direction, so the size is compared with
                // the length of the two reference unknowns, then the components. The added 1.0
                // keeps the tolerance usable near zero thrust.
                EXPECT_NEAR(r.tforce[ui], std::hypot(ex, ey), 1e-4 * std::hypot(ex, ey) + 1.0) << c.name;
                fx = r.tforce[ui] * std::cos(r.tdir[ui]), fy = r.tforce[ui] * std::sin(r.tdir[ui]);
                EXPECT_NEAR(fx, ex, 1e-4 * std::fabs(r.tforce[ui]) + 1.0) << c.name;
                EXPECT_NEAR(fy, ey, 1e-4 * std::fabs(r.tforce[ui]) + 1.0) << c.name;
                EXPECT_GE(r.tdir[ui], 0.0f);
                EXPECT_LT(r.tdir[ui], 2 * kPi);
            } else {
                // A fixed thruster's thrust carries a sign, since its direction is an input and
                // must come back unchanged.
                EXPECT_NEAR(r.tforce[ui], x[2 * ui], 1e-4 * std::fabs(x[2 * ui]) + 1.0) << c.name;
                EXPECT_EQ(r.tdir[ui], c.p.tdir[ui]);
                fx = r.tforce[ui] * std::cos(c.p.tdir[ui]), fy = r.tforce[ui] * std::sin(c.p.tdir[ui]);
            }
            // Summed from the returned thrusts and directions, not from the reference, so the
            // balance check stands on its own.
            got[0] += fx, got[1] += fy, got[2] += c.p.ttpx1[ui] * fy - c.p.ttpx2[ui] * fx;
        }
        for (int j = 0; j < c.p.nl(); ++j) {
            const auto uj = static_cast<std::size_t>(j);
            const double t = x[static_cast<std::size_t>(2 * nt + j)];
            EXPECT_NEAR(r.tlin[uj], t, 1e-4 * std::fabs(t) + 1.0) << c.name << " line " << j;
            const double co = std::cos(c.p.alfa[uj]), si = std::sin(c.p.alfa[uj]);
            got[0] += r.tlin[uj] * co, got[1] += r.tlin[uj] * si, got[2] += r.tlin[uj] * (c.p.tpx[uj] * si - c.p.tpy[uj] * co);
        }
        for (int k = 0; k < 3; ++k)
            if (c.p.mask[static_cast<std::size_t>(k)] != 0) {
                // The tolerance follows the yaw moment, 3e7 in every case: 2e-4 * 3e7 = 6000 for
                // yaw, and a fiftieth of that, 120, for surge and sway.
                EXPECT_NEAR(got[static_cast<std::size_t>(k)], c.p.f[static_cast<std::size_t>(k)],
                            2e-4 * std::fabs(c.p.f[2]) / (k == 2 ? 1 : 50))
                    << c.name << k;
            }
    }
}

TEST(Optfor, ReuseKeptStateAndUnweightedUnits) {
    // Two azimuth thrusters of equal weight at (x, 0) and (-x, 0) share a surge force equally.
    Problem p;
    p.ftmax = {1.0e5f, 1.0e5f};
    p.ttpx1 = {40.0f, -40.0f};
    p.ttpx2 = {0.0f, 0.0f};
    p.wthr = {1.0f, 1.0f};
    p.ithrty = {1, 1};
    // Start directions other than the answer, so the zeros expected below show that they were
    // overwritten.
    p.tdir = {1.0f, 2.0f};
    p.f = {6.0e4f, 0.0f, 0.0f};
    Result r = solve(p);
    ASSERT_EQ(r.istat, 0);
    EXPECT_NEAR(r.tforce[0], 3.0e4f, 0.5f);
    EXPECT_NEAR(r.tforce[1], 3.0e4f, 0.5f);
    EXPECT_FLOAT_EQ(r.tdir[0], 0.0f);
    EXPECT_FLOAT_EQ(r.tdir[1], 0.0f);

    // A fixed thruster along y asked for -y pushes backwards; a thruster of weight 0 keeps its values.
    Problem q;
    q.ftmax = {1.0e5f, 1.0e5f, 1.0e5f};
    q.ttpx1 = {50.0f, -50.0f, 0.0f};
    q.ttpx2 = {0.0f, 0.0f, 0.0f};
    q.wthr = {1.0f, 1.0f, 0.0f};
    q.ithrty = {2, 1, 1};
    q.tdir = {1.5707964f, 0.0f, 0.4f};
    // The two weighted thrusters sit at x = 50 and -50, so zero yaw makes them share the sway
    // equally, -1e4 each. The fixed one cannot turn, so its thrust comes back negative.
    q.f = {0.0f, -2.0e4f, 0.0f};
    r = solve(q);
    ASSERT_EQ(r.istat, 0);
    EXPECT_LT(r.tforce[0], 0.0f);
    // Both are the values solve() passed in: a unit without weight is skipped, not set to zero.
    EXPECT_EQ(r.tforce[2], -5.0f);
    EXPECT_EQ(r.tdir[2], 0.4f);
}

TEST(Optfor, UnitsThatDoNotSpanTheAxesAreReportedAndWriteNothing) {
    struct Case {
        const char* name;
        Problem p;
        const char* message;
    };
    Problem thr;  // one azimuth thruster at the origin, one fixed thruster whose line of action passes through it
    thr.ftmax = {1e5f, 1e5f};
    // With direction 0 at (30, 0) the fixed thruster's yaw entry is 30 * sin 0 - 0 * cos 0 = 0,
    // and the azimuth one at the origin has none either, so nothing can produce yaw.
    thr.ttpx1 = {0.0f, 30.0f};
    thr.ttpx2 = {0.0f, 0.0f};
    thr.wthr = {1.0f, 1.0f};
    thr.ithrty = {1, 2};
    thr.tdir = {0.0f, 0.0f};
    thr.f = {1e4f, 0, 0};
    Problem lines;  // lines all along x
    lines.alfa = {0.0f, 0.0f};
    lines.tpx = {10.0f, -10.0f};
    lines.tpy = {0.0f, 0.0f};
    lines.wlin = {1.0f, 1.0f};
    lines.t0 = {1e5f, 1e5f};
    lines.cap = {1e6f, 1e6f};
    lines.iflag = {1, 1};
    lines.f = {1e4f, 0, 0};
    // Adds a fixed thruster at the origin that also pushes along x, so sway and yaw stay out of
    // reach and the message must name both kinds of unit.
    Problem both = lines;
    both.ftmax = {1e5f};
    both.ttpx1 = {0.0f};
    both.ttpx2 = {0.0f};
    both.wthr = {1.0f};
    both.ithrty = {2};
    both.tdir = {0.0f};
    // Without yaw two axes remain, and sway is still not reached; the count in the message must
    // follow the mask.
    Problem masked = lines;
    masked.mask = {1, 1, 0};
    const std::vector<Case> cases{
        {"thrusters", thr, "Thrusters do not span 3 dimensions"},
        {"lines", lines, "Mooring lines do not span 3 dimensions"},
        {"both", both, "Thrusters and mooring lines do not span 3 dimensions"},
        {"masked", masked, "Mooring lines do not span 2 dimensions"},
    };
    for (const auto& c : cases) {
        const Result r = solve(c.p);
        EXPECT_EQ(r.istat, -1) << c.name;
        EXPECT_EQ(r.isetup, 0) << c.name;  // a failed set-up is not kept
        EXPECT_NE(r.out.find("ERROR"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("in OPTFOR"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << r.out;
        // The start values from solve() must survive, which shows that the failure is found before
        // any result is stored.
        for (float t : r.tlin) EXPECT_EQ(t, -1.0f);
        for (float t : r.tforce) EXPECT_EQ(t, -5.0f);
    }
}

}  // namespace
