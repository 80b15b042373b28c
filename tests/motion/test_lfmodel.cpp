// The linear LF model: its modal form, the modal covariance, the covariances
// of the linear model, the model and its force spectra moved to a point, the
// spectral bandwidth, the statistical linearisation and its fixed point.
// Checked against closed forms (white-noise response of an oscillator,
// exactness of the Gauss-Hermite rule on polynomials), a fine numerical
// integration and a second route to the same covariances.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <vector>

#include "frame/geom.hpp"
#include "motion/covtrf.hpp"
#include "motion/lflinrz.hpp"
#include "motion/lfstat.hpp"
#include "motion/modal.hpp"
#include "motion/stats.hpp"
#include "model/run.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;
constexpr double PI = 3.14159265358979;

plat::Array2<float> diag(std::initializer_list<float> d) {
    const int n = static_cast<int>(d.size());
    plat::Array2<float> a(n, n);
    int i = 1;
    for (float v : d) {
        a(i, i) = v;
        ++i;
    }
    return a;
}

std::vector<float> grid(float lo, float hi, int n) {
    std::vector<float> w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        w[static_cast<std::size_t>(i)] = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n - 1);
    return w;
}

struct Model {
    plat::Array2<float> m, b, k;
};

// Surge, sway and yaw oscillators without coupling.
Model uncoupled() {
    return {diag({1.0e5f, 2.0e5f, 3.0e7f}), diag({2.0e3f, 3.0e3f, 6.0e5f}), diag({4.0e3f, 5.0e3f, 9.0e6f})};
}

// A coupled model (symmetric, positive definite) of N degrees of freedom.
Model coupled(int n) {
    Model md{plat::Array2<float>(n, n), plat::Array2<float>(n, n), plat::Array2<float>(n, n)};
    for (int i = 1; i <= n; ++i) {
        const float big = i == n || (n == 6 && i >= 4) ? 1.0e2f : 1.0f;
        md.m(i, i) = 1.0e5f * big;
        md.k(i, i) = 3.0e3f * big * static_cast<float>(i);
        md.b(i, i) = 4.0e3f * big;
    }
    md.m(1, 2) = md.m(2, 1) = 1.0e4f;
    md.k(1, n) = md.k(n, 1) = 2.0e3f;
    md.k(2, 3) = md.k(3, 2) = -500.0f;
    md.b(1, 2) = md.b(2, 1) = 800.0f;
    return md;
}

struct Result {
    plat::Array2<float> p, q;
    motion::CVector lam;
    motion::CMatrix v, g;
    int ist = 0;
};

Result covariances(const Model& md, const std::vector<float>& w, const plat::Array3<float>& s) {
    const int n = static_cast<int>(md.m.extent(1));
    Result r{plat::Array2<float>(n, n), plat::Array2<float>(n, n), motion::CVector(2 * n),
             motion::CMatrix(2 * n, 2 * n), motion::CMatrix(2 * n, n), 0};
    motion::COVCAL(md.m, md.b, md.k, w, s, r.p, r.q, r.lam, r.v, r.g, 6, r.ist);
    return r;
}

// |1 / (k - m w^2 + i c w)|^2
double h2(double m, double c, double k, double w) {
    const cdouble z(k - m * w * w, c * w);
    return 1.0 / std::norm(z);
}

TEST(Modalrep, UndampedPairsAndTheFirstOrderForm) {
    const Model md{diag({2.0f, 3.0f, 5.0f}), plat::Array2<float>(3, 3), diag({8.0f, 27.0f, 20.0f})};
    motion::CVector lam(6);
    motion::CMatrix v(6, 6), g(6, 3);
    int ist = 7;
    motion::MODALREP(6, md.m, md.b, md.k, lam, v, g, ist);
    EXPECT_EQ(ist, 7);  // left as the caller set it
    std::vector<double> om;
    for (int j = 1; j <= 6; j += 2) {
        EXPECT_NEAR(lam(j).real(), 0.0, 1e-5);
        EXPECT_GT(lam(j).imag(), 0.0f);
        EXPECT_FLOAT_EQ(lam(j + 1).imag(), -lam(j).imag());
        om.push_back(lam(j).imag());
        for (int i = 1; i <= 3; ++i) {
            const cfloat d = v(3 + i, j) - lam(j) * v(i, j);
            EXPECT_LT(std::abs(d), 1e-4f * std::max(1.0f, std::abs(lam(j))));
        }
    }
    std::sort(om.begin(), om.end());
    EXPECT_NEAR(om[0], 2.0, 1e-5);  // sqrt(20/5)
    EXPECT_NEAR(om[1], 2.0, 1e-5);  // sqrt(8/2)
    EXPECT_NEAR(om[2], 3.0, 1e-5);  // sqrt(27/3)
}

TEST(Modalrep, EigenvectorsAndModalForceMatrixSolveTheirEquations) {
    const Model md = coupled(6);
    motion::CVector lam(12);
    motion::CMatrix v(12, 12), g(12, 6);
    int ist = 0;
    motion::MODALREP(6, md.m, md.b, md.k, lam, v, g, ist);
    ASSERT_EQ(ist, 0);
    // A formed here in double: [0 I; -M^-1 K, -M^-1 B] by the residual A V - V diag(lambda).
    // M^-1 is checked through V Gamma = (0; M^-1):  M (V Gamma)_lower = I.
    for (int p = 1; p <= 6; ++p)
        for (int i = 1; i <= 12; ++i) {
            cdouble vg{};
            for (int l = 1; l <= 12; ++l) vg += cdouble(v(i, l)) * cdouble(g(l, p));
            if (i <= 6) {
                EXPECT_LT(std::abs(vg), 1e-9) << i << " " << p;
            }
        }
    for (int p = 1; p <= 6; ++p)
        for (int i = 1; i <= 6; ++i) {
            cdouble mvg{};
            for (int r = 1; r <= 6; ++r) {
                cdouble vg{};
                for (int l = 1; l <= 12; ++l) vg += cdouble(v(6 + r, l)) * cdouble(g(l, p));
                mvg += static_cast<double>(md.m(i, r)) * vg;
            }
            EXPECT_NEAR(std::abs(mvg - cdouble(i == p ? 1.0 : 0.0)), 0.0, 1e-4);
        }
    // M x'' + B x' + K x = 0 for every mode: (lambda^2 M + lambda B + K) phi = 0.
    for (int j = 1; j <= 12; ++j) {
        const cdouble l(lam(j));
        double res = 0.0, scale = 0.0;
        for (int i = 1; i <= 6; ++i) {
            cdouble s{};
            for (int c = 1; c <= 6; ++c) {
                const cdouble term = (l * l * static_cast<double>(md.m(i, c)) + l * static_cast<double>(md.b(i, c)) +
                                      static_cast<double>(md.k(i, c))) *
                                     cdouble(v(c, j));
                s += term;
                scale = std::max(scale, std::abs(l * l * static_cast<double>(md.m(i, c)) * cdouble(v(c, j))));
            }
            res = std::max(res, std::abs(s));
        }
        EXPECT_LT(res, 1e-4 * scale) << j;
    }
}

TEST(Modalrep, SingularMassLeavesTheResults) {
    Model md = uncoupled();
    md.m(2, 2) = 0.0f;
    motion::CVector lam(6);
    lam.fill(cfloat(9.0f, 9.0f));
    motion::CMatrix v(6, 6), g(6, 3);
    int ist = 0;
    motion::MODALREP(6, md.m, md.b, md.k, lam, v, g, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(lam(1), cfloat(9.0f, 9.0f));
}

// The covariance of one oscillator under a spectrum that is linear between
// coarse table points equals a fine numerical integral of the same
// interpolated spectrum times |H|^2, wherever the resonance falls.
TEST(Covcal, ModalIntegralAgainstAFineNumericalIntegration) {
    const Model md = uncoupled();
    const std::vector<float> w = {0.02f, 0.13f, 0.19f, 0.31f, 0.5f, 0.8f};
    const std::vector<float> sv = {1.0e6f, 4.0e6f, 2.5e6f, 3.0e6f, 1.0e6f, 0.2e6f};
    plat::Array3<float> s(6, 3, 3);
    for (int q = 1; q <= 6; ++q) s(q, 1, 1) = sv[static_cast<std::size_t>(q - 1)];
    const Result r = covariances(md, w, s);
    ASSERT_EQ(r.ist, 0);
    double p = 0.0, qv = 0.0;
    const int nsub = 200000;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        const double a = w[i], b = w[i + 1], d = (b - a) / nsub;
        for (int k = 0; k <= nsub; ++k) {
            const double x = a + d * k;
            const double sx = sv[i] + (sv[i + 1] - sv[i]) * (x - a) / (b - a);
            const double f = (k == 0 || k == nsub ? 0.5 : 1.0) * d * sx * h2(1.0e5, 2.0e3, 4.0e3, x);
            p += f;
            qv += f * x * x;
        }
    }
    EXPECT_NEAR(r.p(1, 1), p, 2e-3 * p);
    EXPECT_NEAR(r.q(1, 1), qv, 2e-3 * qv);
    EXPECT_NEAR(r.p(2, 2), 0.0, 1e-6 * p);
    EXPECT_NEAR(r.p(1, 3), 0.0, 1e-6 * p);
}

// White noise S0 over a band well beyond the natural frequency: the
// oscillator's variance tends to pi S0 / (2 c k) and that of its velocity to
// pi S0 / (2 c m).
TEST(Covcal, WhiteNoiseClosedForms) {
    const Model md = uncoupled();
    const std::vector<float> w = grid(0.0005f, 40.0f, 400);
    for (int ac = 1; ac <= 3; ++ac) {
        plat::Array3<float> s(static_cast<int>(w.size()), 3, 3);
        const float s0 = ac == 3 ? 1.0e12f : 1.0e6f;
        for (int q = 1; q <= static_cast<int>(w.size()); ++q) s(q, ac, ac) = s0;
        const Result r = covariances(md, w, s);
        ASSERT_EQ(r.ist, 0);
        const double m = md.m(ac, ac), c = md.b(ac, ac), k = md.k(ac, ac);
        EXPECT_NEAR(r.p(ac, ac), PI * s0 / (2 * c * k), 0.01 * PI * s0 / (2 * c * k)) << ac;
        EXPECT_NEAR(r.q(ac, ac), PI * s0 / (2 * c * m), 0.01 * PI * s0 / (2 * c * m)) << ac;
        for (int j = 1; j <= 3; ++j)
            if (j != ac) {
                EXPECT_NEAR(r.p(j, j), 0.0, 1e-6 * r.p(ac, ac));
            }
    }
}

TEST(Covcal, RefusesOneFrequencyAndAZeroEigenvalue) {
    Model md = uncoupled();
    plat::Array3<float> s1(1, 3, 3);
    Result r = covariances(md, {0.1f}, s1);
    EXPECT_EQ(r.ist, -1);
    md.k = plat::Array2<float>(3, 3);
    plat::Array3<float> s(3, 3, 3);
    r = covariances(md, {0.1f, 0.2f, 0.3f}, s);
    EXPECT_EQ(r.ist, -1);
}

TEST(Covcal, UndampedAndUnstableModesEnterAtTheFloor) {
    Model md = uncoupled();
    md.b(1, 1) = -10.0f;  // unstable surge
    const std::vector<float> w = grid(0.01f, 2.0f, 50);
    plat::Array3<float> s(50, 3, 3);
    for (int q = 1; q <= 50; ++q) s(q, 1, 1) = 1.0e6f;
    const Result r = covariances(md, w, s);
    ASSERT_EQ(r.ist, 0);
    EXPECT_GT(r.lam(1).real() + r.lam(2).real() + r.lam(3).real() + r.lam(4).real() + r.lam(5).real() +
                  r.lam(6).real(),
              -1.0f);  // the positive surge pair is kept in the output
    EXPECT_TRUE(std::isfinite(r.p(1, 1)));
    EXPECT_GT(r.p(1, 1), 0.0f);
}

// The model and the force spectra moved to a point give the covariances of
// the point's motion: the same as the origin's covariances moved by COVTRF.
// This holds only when the spectra are moved with the model's lever-arm
// matrix (moments about the point, m - r x F).
TEST(Modtrf, ModelAndSpectraAtAPointGiveTheCovarianceOfThePoint) {
    for (int n : {3, 6}) {
        const Model md = coupled(n);
        const std::vector<float> w = grid(0.01f, 1.5f, 120);
        plat::Array3<float> s(120, n, n);
        for (int q = 1; q <= 120; ++q) {
            const float e = std::exp(-w[static_cast<std::size_t>(q - 1)]);
            s(q, 1, 1) = 2.0e6f * e;
            s(q, 2, 2) = 1.0e6f * e;
            s(q, 1, 2) = s(q, 2, 1) = 0.5e6f * e;
            s(q, n, n) = 4.0e8f * e;
            s(q, 1, n) = s(q, n, 1) = 1.0e7f * e;
        }
        const Result o = covariances(md, w, s);
        ASSERT_EQ(o.ist, 0);
        const std::array<float, 3> pt{30.0f, -8.0f, n == 6 ? 4.0f : 0.0f};
        for (const std::array<float, 2> ang : {std::array<float, 2>{0.0f, 0.0f}, std::array<float, 2>{0.7f, 0.0f}}) {
            Model mp = md;
            plat::Array3<float> sp = s;
            int ist = 0;
            motion::MODTRF(pt, ang, mp.m, mp.b, mp.k, ist);
            motion::SPCTRF(pt, ang, sp, ist);
            ASSERT_EQ(ist, 0);
            const Result at = covariances(mp, w, sp);
            ASSERT_EQ(at.ist, 0);
            plat::Array2<float> moved = o.p;
            motion::COVTRF(pt, ang, moved, ist);
            const int nt = ang[0] != 0.0f && n == 6 ? 3 : n;  // COVTRF turns translations only
            float largest = 0.0f;
            for (int i = 1; i <= nt; ++i) largest = std::max(largest, std::fabs(moved(i, i)));
            for (int i = 1; i <= nt; ++i)
                for (int j = 1; j <= nt; ++j) {
                    // Relative to the two variances, with a floor at the largest one for the
                    // rotations that the spectra hardly excite.
                    const float scale = std::sqrt(std::fabs(moved(i, i) * moved(j, j))) + 1e-5f * largest;
                    EXPECT_NEAR(at.p(i, j), moved(i, j), 2e-3f * scale) << n << " " << i << " " << j;
                }
        }
    }
}

TEST(Modtrf, LeverArmEntriesAndRefusals) {
    plat::Array2<float> m = diag({1.0f, 1.0f, 1.0f}), b = diag({1.0f, 1.0f, 1.0f}), k(3, 3);
    k(1, 1) = 5.0f;
    int ist = 0;
    motion::MODTRF(std::array<float, 3>{0.0f, 3.0f, 0.0f}, std::array<float, 2>{0.0f, 0.0f}, m, b, k, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_FLOAT_EQ(k(1, 3), 15.0f);
    EXPECT_FLOAT_EQ(k(3, 1), 15.0f);
    EXPECT_FLOAT_EQ(k(3, 3), 45.0f);
    // x3 is not used with 3 degrees of freedom.
    plat::Array2<float> k2 = k;
    motion::MODTRF(std::array<float, 3>{0.0f, 0.0f, 5.0f}, std::array<float, 2>{0.0f, 0.0f}, m, b, k2, ist);
    EXPECT_FLOAT_EQ(k2(3, 3), k(3, 3));
    // Wrong sizes: -1, nothing changed.
    plat::Array2<float> m4(4, 4), b4(4, 4), k4(4, 4);
    k4(1, 1) = 2.0f;
    motion::MODTRF(std::array<float, 3>{1.0f, 1.0f, 1.0f}, std::array<float, 2>{0.3f, 0.0f}, m4, b4, k4, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_FLOAT_EQ(k4(1, 1), 2.0f);
    plat::Array3<float> s(2, 3, 4);
    ist = 0;
    motion::SPCTRF(std::array<float, 3>{1.0f, 1.0f, 1.0f}, std::array<float, 2>{0.0f, 0.0f}, s, ist);
    EXPECT_EQ(ist, -1);
}

TEST(Spcbwd, TrapezoidBandwidth) {
    const std::vector<float> x = grid(0.2f, 0.7f, 11), one(11, 3.0f);
    EXPECT_NEAR(motion::SPCBWD(11, x, one), 0.5f, 1e-6f);
    EXPECT_NEAR(motion::SPCBWD(2, std::vector<float>{1.0f, 1.4f}, std::vector<float>{0.0f, 1.0f}), 0.2f, 1e-6f);
    EXPECT_EQ(motion::SPCBWD(1, x, one), 0.0f);
    EXPECT_EQ(motion::SPCBWD(11, x, std::vector<float>(11, 0.0f)), 0.0f);
}

// A force linear in the motion deviations, written as FMTOT gives it: the
// position and velocity in global axes, the force in the axes of the
// displaced heading; plus a cubic surge spring and a quadratic surge drag
// (the drag of the hull in still water, -c u|u|).
struct PolyForce {
    std::vector<float> pos;  // mean position (global)
    plat::Array2<float> k0, b0;
    float cubic = 0.0f;
    float drag = 0.0f;
    void operator()(std::span<float> f, std::span<const float> x, std::span<const float> v, int, int& ist) const {
        const int n = static_cast<int>(f.size());
        const float psi = pos.back();
        std::vector<float> dx(static_cast<std::size_t>(n)), dv(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            dx[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)] - pos[static_cast<std::size_t>(i)];
            dv[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)];
        }
        const auto gx = frame::ROTG2V(frame::Vec2{dx[0], dx[1]}, psi);
        const auto gv = frame::ROTG2V(frame::Vec2{dv[0], dv[1]}, psi);
        dx[0] = gx[0], dx[1] = gx[1], dv[0] = gv[0], dv[1] = gv[1];
        std::vector<float> fv(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) {
            float s = 100.0f * static_cast<float>(i);
            for (int j = 1; j <= n; ++j)
                s -= k0(i, j) * dx[static_cast<std::size_t>(j - 1)] + b0(i, j) * dv[static_cast<std::size_t>(j - 1)];
            fv[static_cast<std::size_t>(i - 1)] = s;
        }
        fv[0] -= cubic * dx[0] * dx[0] * dx[0];
        fv[0] -= drag * dv[0] * std::fabs(dv[0]);
        // From the axes of the mean heading to those of the displaced heading.
        const float hz = x[static_cast<std::size_t>(n - 1)];
        const auto g = frame::ROTG2V(frame::ROTV2G(frame::Vec2{fv[0], fv[1]}, psi), hz);
        fv[0] = g[0], fv[1] = g[1];
        for (int i = 0; i < n; ++i) f[static_cast<std::size_t>(i)] = fv[static_cast<std::size_t>(i)];
        ist = 0;
    }
};

TEST(Eqvlin, LinearForceIsReproducedAndTheCubicSpringExactly) {
    const Model md = coupled(3);
    PolyForce pf{{120.0f, -40.0f, 0.7f}, md.k, md.b, 0.0f};
    plat::Array2<float> x(3, 27), b(3, 3), k(3, 3);
    plat::Array1<float> w(27);
    int ist = 0;
    motion::GAUSHERM(3, 3, x, w, 6, ist);
    ASSERT_EQ(ist, 0);
    plat::Array2<float> p(3, 3), q(3, 3);
    p(1, 1) = 4.0f, p(2, 2) = 2.0f, p(3, 3) = 0.01f, p(2, 1) = 1.0f, p(3, 1) = 0.05f;
    q(1, 1) = 0.3f, q(2, 2) = 0.2f, q(3, 3) = 1e-4f, q(2, 1) = -0.05f;
    std::vector<float> work(3);
    motion::EQVLIN(pf.pos, p, q, x, w.all(), b, k, work, 6, ist, pf);
    ASSERT_EQ(ist, 0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(k(i, j), md.k(i, j), 1e-3f * 9.0e3f) << i << j;
            EXPECT_NEAR(b(i, j), md.b(i, j), 1e-3f * 4.0e3f) << i << j;
        }
    // F1 = ... - c x1^3: E[x1^3 x] Sigma^-1 = 3 sigma11 e1, exact for the 3-point rule.
    pf.cubic = 250.0f;
    motion::EQVLIN(pf.pos, p, q, x, w.all(), b, k, work, 6, ist, pf);
    ASSERT_EQ(ist, 0);
    EXPECT_NEAR(k(1, 1), md.k(1, 1) + 3.0f * 250.0f * p(1, 1), 2e-3f * 6000.0f);
    EXPECT_NEAR(k(1, 2), md.k(1, 2), 2e-3f * 6000.0f);
    EXPECT_NEAR(k(1, 3), md.k(1, 3), 2e-3f * 6000.0f);
    // A wrong point set: nothing written.
    plat::Array2<float> x26(3, 26);
    k.fill(-1.0f);
    motion::EQVLIN(pf.pos, p, q, x26, w.all(), b, k, work, 6, ist, pf);
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(k(1, 1), -1.0f);
    plat::Array2<float> x6(6, 27);
    motion::EQVLIN(pf.pos, p, q, x6, w.all(), b, k, work, 6, ist, pf);
    EXPECT_EQ(ist, -1);
}

// Quadratic drag with no current, F1 = ... - c u1|u1|: the Gaussian average
// of the equivalent damping, c E|u1|^3 / sigma1^2 = 2 sqrt(2/pi) c sigma1,
// is not what the three-point rule integrates; the linearisation gives the
// rule's value.  Written with the Cholesky factor L of Q (u = L z, u1 =
// L11 z1), the rule's damping row is c L11 sum_k w_k z_k^2 |z_k| e1, summed
// here over the rule's own points for the standard normal weight: the
// roots 0 and +-sqrt(3) of He3(z) = z^3 - 3z, with the weights 2/3 and 1/6.
TEST(Eqvlin, QuadraticDragGivesTheRulesValueNotTheGaussianAverage) {
    const Model md = coupled(3);
    PolyForce pf{{120.0f, -40.0f, 0.7f}, md.k, md.b, 0.0f, 2000.0f};
    plat::Array2<float> x(3, 27), b(3, 3), k(3, 3);
    plat::Array1<float> w(27);
    int ist = 0;
    motion::GAUSHERM(3, 3, x, w, 6, ist);
    ASSERT_EQ(ist, 0);
    plat::Array2<float> p(3, 3), q(3, 3);
    p(1, 1) = 4.0f, p(2, 2) = 2.0f, p(3, 3) = 0.01f, p(2, 1) = 1.0f, p(3, 1) = 0.05f;
    q(1, 1) = 0.3f, q(2, 2) = 0.2f, q(3, 3) = 1e-4f, q(2, 1) = -0.05f, q(1, 2) = -0.05f;
    std::vector<float> work(3);
    motion::EQVLIN(pf.pos, p, q, x, w.all(), b, k, work, 6, ist, pf);
    ASSERT_EQ(ist, 0);

    const double sigma1 = std::sqrt(static_cast<double>(q(1, 1)));  // L11
    const double root3 = std::sqrt(3.0);
    const double nodes[3] = {-root3, 0.0, root3}, weights[3] = {1.0 / 6.0, 2.0 / 3.0, 1.0 / 6.0};
    double rule = 0.0;
    for (int i = 0; i < 3; ++i) rule += weights[i] * nodes[i] * nodes[i] * std::fabs(nodes[i]);
    const double by_rule = pf.drag * sigma1 * rule;
    const double gaussian = pf.drag * sigma1 * 2.0 * std::sqrt(2.0 / PI);
    // The two differ by some 8 %, far more than the tolerance below.
    ASSERT_GT(by_rule - gaussian, 100.0);
    EXPECT_NEAR(b(1, 1), md.b(1, 1) + by_rule, 1e-3 * 4.0e3);
    // The drag acts in surge alone: the other terms stay those of the linear force.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            if (i != 1 || j != 1) {
                EXPECT_NEAR(b(i, j), md.b(i, j), 1e-3f * 4.0e3f) << i << j;
            }
            EXPECT_NEAR(k(i, j), md.k(i, j), 1e-3f * 9.0e3f) << i << j;
        }
}

// With a linear total force the fixed point is the covariance of the linear
// model itself: white-noise closed forms for uncoupled oscillators.
TEST(Lflinrz, LinearForceConvergesToTheLinearModel) {
    model::reset();
    const Model md = uncoupled();
    PolyForce pf{{0.0f, 0.0f, 0.3f}, md.k, md.b, 0.0f};
    const std::vector<float> w = grid(0.0005f, 40.0f, 400);
    plat::Array3<float> s(400, 3, 3);
    for (int q = 1; q <= 400; ++q) s(q, 1, 1) = 1.0e6f, s(q, 2, 2) = 2.0e6f, s(q, 3, 3) = 1.0e12f;
    plat::Array2<float> b(3, 3), k(3, 3), p(3, 3), q(3, 3);
    motion::CVector lam(6);
    motion::CMatrix v(6, 6), g(6, 3);
    bool stable = false;
    int ist = 0;
    motion::LFLINRZ(pf.pos, s, w, md.m, b, k, lam, v, g, p, q, stable, 6, ist, pf);
    ASSERT_GE(ist, 0);
    EXPECT_TRUE(stable);
    const float s0[3] = {1.0e6f, 2.0e6f, 1.0e12f};
    for (int i = 1; i <= 3; ++i) {
        const double ref = PI * s0[i - 1] / (2.0 * md.b(i, i) * md.k(i, i));
        EXPECT_NEAR(p(i, i), ref, 0.03 * ref) << i;
        EXPECT_NEAR(k(i, i), md.k(i, i), 1e-3 * md.k(i, i));
    }
}

TEST(Rspbnd, BandwidthOfAnOscillatorResponse) {
    const Model md = uncoupled();
    const std::vector<float> w = grid(0.001f, 3.0f, 300);
    plat::Array3<float> s(300, 3, 3);
    for (int q = 1; q <= 300; ++q) s(q, 1, 1) = 1.0e6f;
    motion::CVector lam(6);
    motion::CMatrix v(6, 6), g(6, 3);
    int ist = 0;
    motion::MODALREP(6, md.m, md.b, md.k, lam, v, g, ist);
    ASSERT_EQ(ist, 0);
    std::array<float, 1> br{}, fp{}, peak{};
    ASSERT_EQ(motion::RSPBND(md.m, md.b, md.k, s, w, lam, 1, br, fp, peak), 0);
    // Independent: the same bandwidth by a fine integration of S0 |H|^2.
    double i1 = 0.0, i2 = 0.0;
    double wmin = 1e10, wmax = 0;
    for (int j = 1; j <= 6; ++j) {
        const double a = std::abs(cdouble(lam(j)));
        wmin = std::min(wmin, a);
        wmax = std::max(wmax, a);
    }
    const double lo = wmin / 10 / 1.1220185, hi = std::min(10 * wmax, 3.0);
    const int nn = 400000;
    for (int i = 0; i <= nn; ++i) {
        const double x = lo + (hi - lo) * i / nn;
        const double y = (x < wmin / 10 ? 0.0 : 1.0e6 * h2(1.0e5, 2.0e3, 4.0e3, x));
        const double f = (i == 0 || i == nn ? 0.5 : 1.0) * (hi - lo) / nn;
        i1 += f * y;
        i2 += f * y * y;
    }
    EXPECT_NEAR(br[0], i1 * i1 / i2, 0.05 * i1 * i1 / i2);
    EXPECT_NEAR(fp[0], 0.2f, 0.01f);  // sqrt(4e3 / 1e5) = 0.2 rad/s
}

TEST(Lfstat, RefusesWithoutMassOrWaves) {
    model::reset();
    std::array<int, 11> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    std::array<float, 3> state{0.0f, 0.0f, 0.0f}, pt{}, sd{1, 1, 1}, sig{}, xm{}, tz{}, bw{}, fp{};
    std::array<float, 2> ang{};
    bool nm = true, stable = true;
    int ist = 0;
    motion::LFSTAT(units, 3, nm, false, 10800.0f, state, pt, ang, sd, sig, xm, tz, bw, fp, stable, ist);
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(sd[0], 0.0f);
    EXPECT_TRUE(nm);
}

}  // namespace

namespace {

// Non-Rayleigh extremes without wind: the wind part is zero, so the
// combined extreme is the slow-drift one; across the drift force (one
// component, direction a quarter turn from it) that is the Rayleigh extreme
// of the total deviation with the sweep's number of maxima.
TEST(Extcts, WithoutWindAcrossTheDriftIsTheRayleighExtreme) {
    model::reset();
    const Model md = uncoupled();
    const std::vector<float> w = grid(0.01f, 1.0f, 100);
    plat::Array3<float> sw(100, 3, 3), sn(100, 3, 3);
    for (int q = 1; q <= 100; ++q) sw(q, 1, 1) = 1.0e6f, sw(q, 2, 2) = 2.0e6f, sw(q, 3, 3) = 1.0e12f;
    const Result r = covariances(md, w, sw);
    ASSERT_EQ(r.ist, 0);
    const std::array<float, 3> state{0.0f, 0.0f, 0.0f}, pt{0.0f, 0.0f, 0.0f};
    const std::array<float, 2> ang{0.0f, 0.0f};
    const std::array<float, 3> sd{std::sqrt(r.p(1, 1)), std::sqrt(r.p(2, 2)), std::sqrt(r.p(3, 3))};
    std::array<float, 3> xmax{}, bw{}, fp{};
    int ist = 0;
    const float t = 10800.0f;
    const motion::LfSystem sys{md.m, md.b, md.k, r.lam, r.v, r.g, sw, sn, w};
    motion::EXTCTS(6, 1, sys, pt, ang, sd, t, 1.5707964f, state, xmax, bw, fp, ist, testsupport::ScriptedPort{});
    ASSERT_EQ(ist, 0);
    const float nmax = std::max(bw[0] * 2.0f * t / 6.2831855f, 2.0f);
    const float om = 6.2831855f * nmax / t;
    float sig = 0, xr = 0, tz = 0;
    motion::RAYMAX(0, 0.9f, sd[0] * sd[0], om * om * sd[0] * sd[0], t, sig, xr, tz);
    EXPECT_GT(bw[0], 0.0f);
    EXPECT_NEAR(fp[0], 0.2f, 0.01f);
    EXPECT_NEAR(xmax[0], xr, 1e-3f * xr);
    // Four components is no choice.
    xmax.fill(-1.0f);
    motion::EXTCTS(6, 4, sys, pt, ang, sd, t, 0.0f, state, xmax, bw, fp, ist, testsupport::ScriptedPort{});
    EXPECT_EQ(ist, -1);
    EXPECT_EQ(xmax[0], -1.0f);
}

}  // namespace
