// The drag-linearised line model: the response of the geometric motion in
// closed form, the damping iteration against a bisection of the same
// equation, and the motion-to-tension transfer function of a real line
// against the closed-form catenary's quasi-static stiffness.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <span>
#include <vector>

#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "tension/dynlin.hpp"
#include "tests/support/test_support.hpp"
#include "tests/tension/line_fixture.hpp"

namespace {

using namespace tension;

// A one-sided spectrum of motion with standard deviation 1 m over W.
std::vector<float> motion_spectrum(const std::vector<float>& w, double peak = 0.6) {
    std::vector<float> s(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double x = w[i] / peak;
        s[i] = static_cast<float>(std::pow(x, -5.0) * std::exp(-1.25 * std::pow(x, -4.0)));
    }
    double m0 = 0;
    for (std::size_t i = 1; i < w.size(); ++i) m0 += 0.5 * (s[i] + s[i - 1]) * (w[i] - w[i - 1]);
    for (float& v : s) v = static_cast<float>(v / m0);
    return s;
}

std::vector<float> grid(float a, float b, int n) {
    std::vector<float> w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = a + (b - a) * static_cast<float>(i) / static_cast<float>(n - 1);
    return w;
}

TEST(Umot, ResponseIsTheDampedOneDegreeOfFreedomModel) {
    GeometricModel g;
    g.ke = 1.0e6f, g.kg = 2.0e5f, g.m1 = 3.0e4f, g.m2 = 4.0e4f, g.clin = 5.0e4f;
    const std::vector<float> w = grid(0.05f, 3.0f, 60);
    const std::vector<float> s = motion_spectrum(w);
    const float v = 0.3f;
    std::vector<float> hre(w.size()), him(w.size()), sv(w.size());
    float up = 0;
    UMOT(g, static_cast<int>(w.size()), w, s, v, up, hre, him, sv);
    const double b = g.clin * v, k = g.kg + g.ke;
    double var = 0;
    std::vector<double> svd(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double om = w[i];
        // the normal mass weighted by the cosine of the response phase (1 at the first frequency)
        const double cf = i == 0 ? 1.0 : std::cos(std::atan(b * om / k));
        const double m = std::sqrt(g.m2 * g.m2 + g.m1 * g.m1 * cf);
        const double kd = g.ke - m * om * om;
        const std::complex<double> h = kd > 0 ? kd / std::complex<double>(k, b * om) : 0.0;
        EXPECT_NEAR(hre[i], h.real(), 1e-5) << om;
        EXPECT_NEAR(him[i], h.imag(), 1e-5) << om;
        svd[i] = om * om * s[i] * std::norm(h);
    }
    for (std::size_t i = 1; i < w.size(); ++i) var += 0.5 * (svd[i] + svd[i - 1]) * (w[i] - w[i - 1]);
    EXPECT_NEAR(up, std::sqrt(var), 1e-4 * std::sqrt(var));
    // One frequency: no interval to integrate over.
    UMOT(g, 1, w, s, v, up, hre, him, sv);
    EXPECT_EQ(up, 0.0f);
}

TEST(Umot, WithoutDampingTheMassesAddInQuadrature) {
    GeometricModel g;
    g.ke = 5.0e5f, g.kg = 1.0e5f, g.m1 = 6.0e3f, g.m2 = 8.0e3f, g.clin = 0.0f;  // sqrt(m1^2 + m2^2) = 1e4
    const std::vector<float> w{0.1f, 2.0f, 7.0f, 7.1f, 8.0f};
    const std::vector<float> s(w.size(), 1.0f);
    std::vector<float> hre(w.size()), him(w.size()), sv(w.size());
    float up = 0;
    UMOT(g, 5, w, s, 123.0f, up, hre, him, sv);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double kd = 5.0e5 - 1.0e4 * w[i] * w[i];
        EXPECT_NEAR(hre[i], kd > 0 ? kd / 6.0e5 : 0.0, 1e-6) << w[i];
        EXPECT_EQ(him[i], 0.0f);
    }
}

TEST(LineariseDrag, AgreesWithABisectionOfTheSameEquation) {
    // The start V0 of the model: the upper-end velocity's standard deviation
    // times KE / (KG + KE), which no damped response exceeds.
    const float cases[] = {5.0e4f, 2.0e5f, 1.0e3f, 0.0f, 3.0e6f};
    const std::vector<float> w = grid(0.05f, 2.5f, 80);
    const std::vector<float> s = motion_spectrum(w);
    double m2 = 0;
    for (std::size_t i = 1; i < w.size(); ++i)
        m2 += 0.5 * (w[i] * w[i] * s[i] + w[i - 1] * w[i - 1] * s[i - 1]) * (w[i] - w[i - 1]);
    for (const float clin : cases) {
        struct {
            float clin, v0;
        } c{clin, static_cast<float>(2.0e6 / 2.3e6 * std::sqrt(m2))};
        GeometricModel g;
        g.ke = 2.0e6f, g.kg = 3.0e5f, g.m1 = 2.0e4f, g.m2 = 1.0e4f, g.clin = c.clin;
        std::vector<float> hre(w.size()), him(w.size()), sv(w.size());
        auto f = [&](double v) {
            float up = 0;
            UMOT(g, static_cast<int>(w.size()), w, s, static_cast<float>(v), up, hre, him, sv);
            return v - up;
        };
        // Bisection: f(0) < 0 (the undamped velocity is positive), f grows without bound.
        double lo = 0.0, hi = 1.0;
        while (f(hi) < 0) hi *= 2;
        for (int it = 0; it < 100; ++it) {
            const double m = 0.5 * (lo + hi);
            (f(m) < 0 ? lo : hi) = m;
        }
        const double root = 0.5 * (lo + hi);
        float v = 0, up = 0;
        int neval = 0;
        ASSERT_EQ(linearise_drag(g, static_cast<int>(w.size()), w, s, c.v0, v, up, hre, him, sv, neval), 0)
            << c.clin << " root " << root << " v " << v << " up " << up << " n " << neval;
        EXPECT_LE(std::fabs(v - up), 0.01f * up + 1e-6f);
        EXPECT_NEAR(v, root, 0.02 * root) << c.clin;
        EXPECT_LT(neval, 30);
    }
}

// The test chain LINE (line 1's definition: one segment, its anchor 300 m
// deep on a bottom it rests on) at the horizontal distance XHOR with its
// upper end 10 m deep, moving along ANGLE with the spectrum S over W
// (standard deviation SIGMA, mean period TZ).
LineMotion chain_motion(const linestatics::LineDefinition& line, float xhor, float angle, const std::vector<float>& w,
                        const std::vector<float>& s, float sigma, float tz) {
    return {.line = line, .xhor = xhor, .angle = angle, .nfre = static_cast<int>(w.size()), .freq = w, .smot = s,
            .sigma = sigma, .tz = tz, .nel = tentest::MOORSYS.nelt(1), .zup = 10.0f};
}

// Line 1 as the store holds it, checked against the chain it should be.
linestatics::LineDefinition chain_definition() {
    linestatics::LineDefinition line = linestatics::line_definition(1);
    EXPECT_EQ(line.segments.size(), 1u);
    EXPECT_EQ(line.x3ganc, 300.0f);
    EXPECT_EQ(line.ibotco, 1);
    EXPECT_EQ(line.anbot, 0.0f);
    EXPECT_EQ(line.linpty, 2);
    return line;
}

class DynlinLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        ASSERT_EQ(plat::fio::open({.unit = 66, .file = (dir_ / "msg.txt").string(), .status = "REPLACE"}), 0);
    }
    void TearDown() override { (void)plat::fio::close(66); }
    std::string messages() {
        EXPECT_EQ(plat::fio::flush(66), 0);
        return testsupport::read_file(dir_ / "msg.txt");
    }
    std::filesystem::path dir_;
};

TEST_F(DynlinLine, LowFrequencyTransferFunctionIsTheCatenarysQuasiStaticStiffness) {
    ASSERT_EQ(tentest::chain_line(), 0);
    const linestatics::LineDefinition line = chain_definition();
    const float xhor = tentest::MOORSYS.xhor(1);
    std::vector<float> w = grid(0.05f, 2.0f, 40);
    w.insert(w.begin(), 1.0e-3f);
    const std::vector<float> s = motion_spectrum(w);
    const float sigma = 1.0f;
    // The motion along the line's tangent at the fairlead (from the horizontal, positive downward).
    const auto c0 = tentest::closed_form(xhor, 290.0);
    ASSERT_TRUE(c0.ok);
    const float angle = static_cast<float>(-std::atan2(c0.v, c0.h));
    std::vector<float> trf(w.size());
    float tens = 0, gdampq = 0, upstv = 0;
    int ierr = 1;
    GeometricModel g;
    DYNLIN(chain_motion(line, xhor, angle, w, s, sigma, 8.0f), plat::fm::water_density_f, tens, trf, gdampq, upstv, 66, ierr,
           &g);
    ASSERT_EQ(ierr, 0) << messages();
    // The mean tension and the quasi-static stiffness of the closed form.
    const auto c2 = tentest::closed_form(xhor + 2.0 * sigma * std::cos(angle), 290.0 - 2.0 * sigma * std::sin(angle));
    ASSERT_TRUE(c2.ok);
    EXPECT_NEAR(tens, c0.t, 2e-3 * c0.t);
    const double ktot = (c2.t - c0.t) / (2.0 * sigma);
    EXPECT_NEAR(trf[0], ktot, 0.01 * ktot);
    // The reduced model is the one of the stiffnesses: KE is the chain's EA / L.
    EXPECT_NEAR(g.ke, tentest::kEA / tentest::kLength, 1e-3 * tentest::kEA / tentest::kLength);
    EXPECT_NEAR(g.ke * g.kg / (g.ke + g.kg), ktot, 0.01 * ktot);
    EXPECT_GT(g.clin, 0.0f);
    EXPECT_GT(gdampq, 0.0f);
    EXPECT_NEAR(gdampq, g.clin / 1.5957691f, 1e-3f * gdampq);
    // The transfer function is KE |1 - H| at every frequency.
    for (std::size_t i = 0; i < w.size(); ++i) EXPECT_GT(trf[i], 0.5 * ktot);
}

TEST_F(DynlinLine, WithoutDragTheTransferFunctionHasItsClosedForm) {
    ASSERT_EQ(tentest::chain_line(0.0f, 0.0f), 0);
    const linestatics::LineDefinition line = chain_definition();
    auto& M = tentest::MOORSYS;
    const std::vector<float> w = grid(0.05f, 3.0f, 60);
    const std::vector<float> s = motion_spectrum(w);
    std::vector<float> trf(w.size());
    float tens = 0, gdampq = -1, upstv = 0;
    int ierr = 1;
    GeometricModel g;
    DYNLIN(chain_motion(line, M.xhor(1), 0.3f, w, s, 1.5f, 9.0f), plat::fm::water_density_f, tens, trf, gdampq, upstv, 66,
           ierr, &g);
    ASSERT_EQ(ierr, 0) << messages();
    EXPECT_EQ(g.clin, 0.0f);
    EXPECT_EQ(gdampq, 0.0f);
    const double m = std::sqrt(double(g.m1) * g.m1 + double(g.m2) * g.m2), k = g.ke + g.kg;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double kd = g.ke - m * w[i] * w[i];
        const double want = kd > 0 ? g.ke * std::fabs(1.0 - kd / k) : g.ke;
        EXPECT_NEAR(trf[i], want, 1e-4 * want) << w[i];
    }
}

TEST_F(DynlinLine, TooManyFrequenciesAndAFailedConfigurationAreReported) {
    ASSERT_EQ(tentest::chain_line(), 0);
    linestatics::LineDefinition line = chain_definition();
    auto& M = tentest::MOORSYS;
    for (int n : {500, 501}) {
        const std::vector<float> w = grid(0.01f, 3.0f, n);
        const std::vector<float> s = motion_spectrum(w);
        std::vector<float> trf(w.size());
        float tens = 0, gd = 0, up = 0;
        int ierr = 0;
        DYNLIN(chain_motion(line, M.xhor(1), 0.0f, w, s, 1.0f, 8.0f), plat::fm::water_density_f, tens, trf, gd, up, 66, ierr);
        EXPECT_EQ(ierr, n == 500 ? 0 : -1);
    }
    const std::string m = messages();
    EXPECT_NE(m.find("\n       ***** ERROR IN ROUTINE DYNLIN *****\n"), std::string::npos) << m;
    EXPECT_NE(m.find("             maximum number of frequencies ! MAXFRE =  500\n"), std::string::npos) << m;
    // A span the line cannot reach: the configuration fails, so does DYNLIN.
    const std::vector<float> w = grid(0.05f, 2.0f, 20);
    const std::vector<float> s = motion_spectrum(w);
    std::vector<float> trf(w.size(), -7.0f);
    float tens = 0, gd = 0, up = 0;
    int ierr = 0;
    DYNLIN(chain_motion(line, 2000.0f, 0.0f, w, s, 1.0f, 8.0f), plat::fm::water_density_f, tens, trf, gd, up, 66, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(trf[0], -7.0f);
    // A force-strain table whose strain falls as the stress rises: the
    // configuration follows it, but its secant modulus between the two
    // configurations is negative, so the line has no axial stiffness.
    linestatics::SegmentDefinition& g = line.segments[0];
    g.nea = 2, g.istrain = 2;
    g.stresses[0] = 1.0e8f, g.stresses[1] = 4.0e8f;
    g.strains[0] = 0.002f, g.strains[1] = 0.001f;
    ierr = 0;
    DYNLIN(chain_motion(line, M.xhor(1), -0.7f, w, s, 1.0f, 8.0f), plat::fm::water_density_f, tens, trf, gd, up, 66,
           ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(trf[0], -7.0f);
    const std::string m2 = messages();
    EXPECT_NE(m2.find("Line length or axial stiffness of the line"), std::string::npos) << m2;
}

}  // namespace
