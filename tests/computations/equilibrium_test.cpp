// The total force and the static equilibrium: the stiffness of a symmetric
// spread against its closed form, two opposed lines of linear tables moving
// F/(2k), the equilibrium of a loaded spread against a Newton solve written
// here over the same closed-form characteristics, and the failures that
// must not pass as an equilibrium.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "computations/eqlsolve.hpp"
#include "computations/fmmoor.hpp"
#include "computations/fmtot.hpp"
#include "environment/forces.hpp"
#include "frame/prtcom.hpp"
#include "mooring_fixture.hpp"
#include "platform/fio.hpp"
#include "model/fixforce.hpp"
#include "tests/support/test_support.hpp"
#include "tests/support/scripted_port.hpp"

namespace {

using namespace computations;
constexpr double kPi = 3.141592653589793;

std::string captured() {
    (void)plat::fio::flush(6);
    return testing::internal::GetCapturedStdout();
}

std::span<const int> units() { return frame::UNITNO.unit_list(); }

// N radial lines, fairleads at radius R, anchors X further out on the same ray.
void radial_spread(int n, double r, double x, const mfix::Table& t, double phase = 0.3) {
    mfix::clear_all();
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2 * kPi * i / n;
        mfix::add_line(i + 1, static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
                       static_cast<float>((r + x) * std::cos(a)), static_cast<float>((r + x) * std::sin(a)), t);
    }
}

std::array<double, 3> mooring_force(std::array<float, 3> pos) {
    std::array<float, 3> f{};
    int ist = 0;
    FMMOOR(pos, f, 6, ist);
    EXPECT_EQ(ist, 0);
    return {f[0], f[1], f[2]};
}

TEST(Stiffness, SymmetricSpreadAgreesWithTheClosedForm) {
    struct Case {
        int n;
        double r, x;
        mfix::Table t;
    };
    const std::vector<Case> cases{{3, 60.0, 800.0, {}},
                                  {4, 80.0, 1000.0, {1.0e6, 500.0, 0.5, 0.0, 0.4}},
                                  {8, 40.0, 1200.0, {5.0e5, 0.0, 1.0, 0.0, 0.7}},
                                  {12, 100.0, 700.0, {}}};
    for (const auto& c : cases) {
        radial_spread(c.n, c.r, c.x, c.t);
        const double th = c.t.th(c.x), dth = c.t.dth(c.x);
        const double kxx = c.n / 2.0 * (dth + th / c.x);
        const double kyaw = c.n * th * c.r * (c.r + c.x) / c.x;
        const float h = 0.5f, hy = 0.002f;
        std::array<std::array<double, 3>, 3> k{};
        for (int j = 0; j < 3; ++j) {
            std::array<float, 3> p{}, m{};
            p[static_cast<std::size_t>(j)] = j == 2 ? hy : h;
            m[static_cast<std::size_t>(j)] = -(j == 2 ? hy : h);
            const auto fp = mooring_force(p), fm = mooring_force(m);
            for (int i = 0; i < 3; ++i)
                k[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                    -(fp[static_cast<std::size_t>(i)] - fm[static_cast<std::size_t>(i)]) / (2.0 * (j == 2 ? hy : h));
        }
        EXPECT_NEAR(k[0][0] / kxx, 1.0, 2e-3) << c.n;
        EXPECT_NEAR(k[1][1] / kxx, 1.0, 2e-3) << c.n;
        EXPECT_NEAR(k[0][1] / kxx, 0.0, 2e-3) << c.n;
        EXPECT_NEAR(k[2][2] / kyaw, 1.0, 2e-3) << c.n;
        // At rest a symmetric spread pulls nowhere.
        const auto f0 = mooring_force({0, 0, 0});
        EXPECT_NEAR(f0[0], 0.0, 1e-5 * c.n * th);
        EXPECT_NEAR(f0[1], 0.0, 1e-5 * c.n * th);
    }
}

void fixed_force(float fx, float fy, float mz) {
    const std::array<float, 6> f{fx, fy, 0.0f, 0.0f, 0.0f, mz};
    const std::array<float, 3> p{0.0f, 0.0f, 0.0f};
    model::set_fixedforce(std::span<const float>(f), std::span<const float>(p));
}

TEST(Equilibrium, TwoOpposedLinesOfLinearTablesMoveFOverTwoK) {
    const double k = 2.0e4, x0 = 1000.0, t0 = 1.5e6;
    const mfix::Table lin{t0 - k * x0, k, 0.0, 0.0, 0.3};
    for (double f : {2.0e4, 1.0e5, -3.0e5, 6.0e5}) {
        for (bool dof6 : {false, true}) {
            mfix::clear_all();
            mfix::add_line(1, 50.0f, 0.0f, 50.0f + static_cast<float>(x0), 0.0f, lin);
            mfix::add_line(2, -50.0f, 0.0f, -50.0f - static_cast<float>(x0), 0.0f, lin);
            fixed_force(static_cast<float>(f), 0.0f, 0.0f);
            std::vector<float> x0v(dof6 ? 6 : 3, 0.0f), x(x0v.size(), 9.0f);
            model::VESSEL_DAT.DOF6 = dof6;
            if (dof6) {
                // heave, roll and pitch held by the hydrostatic stiffness
                model::VESSEL_DAT.stif(1, 1) = 1.0e8f;
                model::VESSEL_DAT.stif(2, 2) = 5.0e10f;
                model::VESSEL_DAT.stif(3, 3) = 5.0e11f;
            }
            int ist = 1;
            testing::internal::CaptureStdout();
            EQLSOLVE(static_cast<int>(x.size()), x0v, x, units(), ist);
            const std::string out = captured();
            ASSERT_EQ(ist, 0) << f << out;
            EXPECT_TRUE(out.empty()) << out;
            EXPECT_NEAR(x[0], f / (2 * k), 100.0 / k) << f << " dof6 " << dof6;
            EXPECT_NEAR(x[1], 0.0, 1e-3);
            EXPECT_NEAR(x.back(), 0.0, 1e-4);
        }
    }
}

// The force of the fixture's lines on the vessel at (x, y, psi) in global
// axes, with the fixed global force (fx, fy) and moment mz: the residual of
// the equilibrium, in double precision, from the closed-form tables.
struct Spread {
    struct Line {
        double px, py, ax, ay;
    };
    std::vector<Line> lines;
    mfix::Table t;
    double fx = 0, fy = 0, mz = 0;
    std::array<double, 3> residual(const std::array<double, 3>& s) const {
        std::array<double, 3> r{fx, fy, mz};
        const double c = std::cos(s[2]), si = std::sin(s[2]);
        for (const auto& l : lines) {
            const double ox = l.px * c - l.py * si, oy = l.px * si + l.py * c;
            const double dx = l.ax - s[0] - ox, dy = l.ay - s[1] - oy, d = std::hypot(dx, dy);
            const double th = t.th(d), tn = t.normal * th;
            const double gx = (th * dx - tn * dy) / d, gy = (th * dy + tn * dx) / d;
            r[0] += gx, r[1] += gy, r[2] += ox * gy - oy * gx;
        }
        return r;
    }
    // Newton on a central-difference Jacobian, in double precision.
    std::array<double, 3> solve() const {
        std::array<double, 3> s{};
        for (int it = 0; it < 50; ++it) {
            const auto r = residual(s);
            double j[3][3];
            for (int c = 0; c < 3; ++c) {
                const double h = c == 2 ? 1e-6 : 1e-4;
                auto sp = s, sm = s;
                sp[static_cast<std::size_t>(c)] += h, sm[static_cast<std::size_t>(c)] -= h;
                const auto rp = residual(sp), rm = residual(sm);
                for (int i = 0; i < 3; ++i) j[i][c] = (rp[static_cast<std::size_t>(i)] - rm[static_cast<std::size_t>(i)]) / (2 * h);
            }
            // Cramer's rule for J d = -r.
            auto det = [](double a[3][3]) {
                return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
            };
            const double d0 = det(j);
            for (int c = 0; c < 3; ++c) {
                double m[3][3];
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b) m[a][b] = b == c ? -r[static_cast<std::size_t>(a)] : j[a][b];
                s[static_cast<std::size_t>(c)] += det(m) / d0;
            }
        }
        return s;
    }
};

TEST(Equilibrium, LoadedSpreadAgreesWithAnIndependentNewtonSolve) {
    struct Case {
        double fx, fy, mz;
        double normal;
    };
    for (const Case& c : {Case{8.0e5, 3.0e5, 2.0e7, 0.0}, Case{-4.0e5, 9.0e5, -5.0e7, 0.0},
                          Case{1.5e6, -2.0e5, 0.0, 0.05}}) {
        Spread s;
        s.t = {3.0e5, 300.0, 1.5, c.normal, 0.5};
        s.fx = c.fx, s.fy = c.fy, s.mz = c.mz;
        mfix::clear_all();
        const double angles[] = {40, 45, 50, 130, 135, 140, 220, 225, 230, 310, 315, 320};
        for (int i = 0; i < 12; ++i) {
            const double a = angles[i] * kPi / 180.0;
            const double px = (i / 3 == 0 || i / 3 == 3) ? 110.0 : -110.0, py = (i / 3 < 2) ? 21.0 : -21.0;
            const Spread::Line l{px, py, px + 900.0 * std::cos(a), py + 900.0 * std::sin(a)};
            s.lines.push_back(l);
            mfix::add_line(i + 1, static_cast<float>(l.px), static_cast<float>(l.py), static_cast<float>(l.ax),
                           static_cast<float>(l.ay), s.t);
        }
        fixed_force(static_cast<float>(c.fx), static_cast<float>(c.fy), static_cast<float>(c.mz));
        const auto ref = s.solve();
        const auto rr = s.residual(ref);
        ASSERT_LT(std::hypot(rr[0], rr[1]), 1e-3);
        std::array<float, 3> x0{}, x{};
        int ist = 0;
        EQLSOLVE(3, x0, x, units(), ist);
        ASSERT_EQ(ist, 0);
        // Converged means a scaled residual of at most 1: 100 N and 1000 Nm.
        const auto r = s.residual({x[0], x[1], x[2]});
        EXPECT_LT(std::sqrt((r[0] * r[0] + r[1] * r[1]) / 1e4 + r[2] * r[2] / 1e6), std::sqrt(3.0) * 1.01);
        EXPECT_NEAR(x[0], ref[0], 0.05) << c.fx;
        EXPECT_NEAR(x[1], ref[1], 0.05) << c.fy;
        EXPECT_NEAR(x[2], ref[2], 2e-4) << c.mz;
        EXPECT_GT(std::hypot(ref[0], ref[1]), 5.0);  // a real offset
    }
}

TEST(Equilibrium, StartAtEquilibriumIsReturnedUnchanged) {
    radial_spread(4, 50.0, 900.0, {});
    const std::array<float, 3> x0{0.0f, 0.0f, 0.0f};
    std::array<float, 3> x{7, 7, 7};
    int ist = 3;
    testing::internal::CaptureStdout();
    EQLSOLVE(3, x0, x, units(), ist);
    EXPECT_TRUE(captured().empty());
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(x, x0);
}

TEST(Equilibrium, SingularJacobianAndFailedForceAreFailures) {
    // No lines: the force does not change with the position.
    mfix::clear_all();
    fixed_force(1.0e5f, 0.0f, 0.0f);
    std::array<float, 3> x0{1, 2, 0.1f}, x{};
    int ist = 0;
    testing::internal::CaptureStdout();
    EQLSOLVE(3, x0, x, units(), ist);
    std::string out = captured();
    EXPECT_EQ(ist, EQL_SINGULAR);
    EXPECT_NE(out.find("Singular Jacobian"), std::string::npos) << out;
    EXPECT_EQ(x, x0);

    // A line whose table cannot serve the look-up: the total force fails.
    mfix::clear_all();
    mfix::add_line(1, 0, 0, 900, 0, {}, 2);
    fixed_force(1.0e5f, 0.0f, 0.0f);
    ist = 0;
    testing::internal::CaptureStdout();
    EQLSOLVE(3, x0, x, units(), ist);
    out = captured();
    EXPECT_LT(ist, 0);
    EXPECT_NE(out.find("ERROR in EQLSOLVE"), std::string::npos) << out;  // "Error in FMTOT", returned from below
    frame::ERRCLR();
}

TEST(Equilibrium, IterationLimitIsAFailureReportedTwice) {
    // Two lines whose tension falls off beyond 1000 m cannot hold a load of
    // 3000 kN pulling away from their anchors: the vessel walks away.
    mfix::clear_all();
    const mfix::Table t{1.0e6 - 1.0e9, 2.0e6, -1.0e3, 0.0, 0.3};  // 1e6 - 1e3 (x - 1000)^2
    mfix::add_line(1, 0.0f, 20.0f, 1000.0f, 20.0f, t);
    mfix::add_line(2, 0.0f, -20.0f, 1000.0f, -20.0f, t);
    fixed_force(-3.0e6f, 0.0f, 0.0f);
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    ASSERT_EQ(plat::fio::open({.unit = 20, .file = (dir / "REPORT.DAT").string(), .status = "REPLACE"}), 0);
    std::array<float, 3> x0{-100.0f, 0.0f, 0.0f}, x{};
    int ist = 0;
    testing::internal::CaptureStdout();
    EQLSOLVE(3, x0, x, units(), ist);
    const std::string out = captured();
    (void)plat::fio::close(20);
    EXPECT_EQ(ist, EQL_ITERATION_LIMIT);
    for (float v : x) EXPECT_TRUE(std::isfinite(v)) << v;  // the last trial point, not an overflow
    EXPECT_LT(x[0], -1000.0f);
    EXPECT_NE(out.find("Max number of iterations (1000) exceeded"), std::string::npos) << out;
    const std::string rep = testsupport::read_file(dir / "REPORT.DAT");
    EXPECT_NE(rep.find("Max number of iterations (1000) exceeded"), std::string::npos) << rep;
}

TEST(Equilibrium, NormAndStepLimit) {
    EXPECT_NEAR(EQLNORM(std::array<float, 3>{100.0f, 0.0f, 0.0f}), std::sqrt(1.0 / 3.0), 1e-6);
    EXPECT_NEAR(EQLNORM(std::array<float, 3>{200.0f, 0.0f, 0.0f}), 1.1547, 1e-4);
    EXPECT_NEAR(EQLNORM(std::array<float, 6>{0, 0, 0, 0, 0, 1000.0f}), std::sqrt(1.0 / 6.0), 1e-6);
    std::array<float, 3> step{20.0f, -5.0f, 0.1f};
    EQLLIMIT(step, std::array<float, 3>{5.0f, 5.0f, 0.1f});
    EXPECT_FLOAT_EQ(step[0], 5.0f);  // divided by 4 as a whole
    EXPECT_FLOAT_EQ(step[1], -1.25f);
    EXPECT_FLOAT_EQ(step[2], 0.025f);
}

TEST(TotalForce, PartsAddUpAndNothingDefinedGivesZero) {
    mfix::clear_all();
    std::array<float, 3> f{9, 9, 9};
    int ist = 5;
    FMTOT(f, std::array<float, 3>{10, -3, 0.4f}, std::array<float, 3>{1.0f, 0.5f, 0.01f}, 6, ist);
    EXPECT_EQ(ist, 0);
    for (float v : f) EXPECT_EQ(v, 0.0f);

    // Lines, a fixed force and a given thrust: the sum of the parts.
    radial_spread(4, 50.0, 900.0, {});
    fixed_force(2.0e5f, -1.0e5f, 3.0e6f);
    model::THRDAT.nthr = 1;
    model::THRDAT.tforce(1) = 5.0e4f;
    model::THRDAT.tdir(1) = 0.5f;
    model::THRDAT.ttpx1(1) = -80.0f;
    model::THRDAT.ithrdp(1) = 1;
    model::SYSSTA(model::SS_THRUSTERS) = 1;
    const std::array<float, 3> s{12.0f, -4.0f, 0.2f};
    std::array<float, 3> tens{};
    std::array<float, model::MXLIN> t{};
    FMTOT(f, s, std::array<float, 3>{}, 6, ist, t);
    ASSERT_EQ(ist, 0);
    std::array<float, 3> m{}, x{};
    int ms = 0;
    FMMOOR(s, m, 6, ms);
    environment::FIXFOR(x, s);
    const float co = std::cos(0.5f), si = std::sin(0.5f);
    const std::array<float, 3> th{5.0e4f * co, 5.0e4f * si, 5.0e4f * (-80.0f * si)};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(f[k], m[k] + x[k] + th[k], 1e-5 * 1e7) << k;
    EXPECT_GT(t[0], 1.0e5f);  // tensions through
    (void)tens;

    // A failure leaves the force as it was.
    mfix::add_line(9, 0, 0, 900, 0, {}, 2);
    std::array<float, 3> g{1, 2, 3};
    testing::internal::CaptureStdout();
    FMTOT(g, s, std::array<float, 3>{}, 6, ist);
    captured();
    EXPECT_LT(ist, 0);
    EXPECT_EQ(g, (std::array<float, 3>{1, 2, 3}));
    frame::ERRCLR();
}

TEST(TotalForce, HydrostaticRestoringForce) {
    std::array<float, 9> h{2.0e7f, 1.0e5f, 3.0e5f, 1.0e5f, 4.0e9f, 0.0f, 3.0e5f, 0.0f, 9.0e10f};
    std::array<float, 6> f{};
    FMHYDR(f, std::array<float, 6>{0, 0, 0.3f, 0, 0, 1.0f}, h);
    EXPECT_FLOAT_EQ(f[2], -(2.0e7f * 0.3f));
    EXPECT_FLOAT_EQ(f[3], -(1.0e5f * 0.3f));
    EXPECT_FLOAT_EQ(f[4], -(3.0e5f * 0.3f));
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_EQ(f[5], 0.0f);
    // Heeled: the vertical force turned by the heel keeps its length.
    FMHYDR(f, std::array<float, 6>{0, 0, 0.3f, 0.05f, -0.02f, 1.0f}, h);
    const double fz = -(2.0e7 * 0.3 + 1.0e5 * 0.05 + 3.0e5 * -0.02);
    EXPECT_NEAR(std::sqrt(double(f[0]) * f[0] + double(f[1]) * f[1] + double(f[2]) * f[2]), std::fabs(fz), 1e-5 * std::fabs(fz));
    EXPECT_GT(std::fabs(f[0]) + std::fabs(f[1]), 1.0f);
}

}  // namespace

namespace {

TEST(TotalForce, DriftCurrentAndWindAtTheHeading) {
    using computations::FMTOT;
    mfix::clear_all();
    auto& v = model::VESSEL_DAT;
    // Drift coefficients constant over frequency and direction: A0 in surge, -A0/2 in sway.
    const float a0 = 1.0e4f;
    v.cwad.allocate(3, 2, 3), v.cwad_fre.allocate(3), v.cwad_dir.allocate(2);
    for (int k = 1; k <= 3; ++k) v.cwad_fre(k) = 0.2f * static_cast<float>(k);
    v.cwad_dir(1) = 0.0f, v.cwad_dir(2) = 6.2831853f;
    for (int k = 1; k <= 3; ++k)
        for (int l = 1; l <= 2; ++l) v.cwad(k, l, 1) = a0, v.cwad(k, l, 2) = -0.5f * a0, v.cwad(k, l, 3) = 0.0f;
    v.cwad_present = 1;
    // Current coefficients: 5e4 N/(m/s)^2 in surge for flow from the bow (relative direction 0).
    v.ccurq.allocate(2, 3), v.ccurq_dir.allocate(2);
    v.ccurq_dir(1) = 0.0f, v.ccurq_dir(2) = 6.2831853f;
    for (int l = 1; l <= 2; ++l) v.ccurq(l, 1) = 5.0e4f, v.ccurq(l, 2) = 0.0f, v.ccurq(l, 3) = 0.0f;
    v.cdmpl.allocate(3, 3);
    v.cdmpq.allocate(3);
    v.ccur_present = 1;
    // Wind coefficients: linear in the relative direction, sway only.
    v.cwin.allocate(2, 3), v.cwin_dir.allocate(2);
    v.cwin_dir(1) = 0.0f, v.cwin_dir(2) = 6.2831853f;
    v.cwin(1, 2) = 0.0f, v.cwin(2, 2) = 6.2831853f * 100.0f;
    v.cwin_present = 1;
    const float psi = 0.6f;
    model::CURDAT.CURSPD = 1.5f, model::CURDAT.CURDRN = psi;          // along the heading
    model::WINDAT.WINSPD = 20.0f, model::WINDAT.WINDRN = psi - 1.0f;  // relative 2 pi - 1
    environment::SeaState sea = environment::get_wave_parameters();
    sea.type = environment::SPEC_JONSWAP;
    sea.shape = {.hs = 4.0f, .period = 10.0f, .form = environment::JonswapForm{1.25f, 3.3f, 0.07f, 0.09f, 0.0f}};
    sea.dir = 2.0f;
    environment::set_sea_state(sea);

    std::array<float, 3> f{};
    int ist = 0;
    FMTOT(f, std::array<float, 3>{5.0f, 5.0f, psi}, std::array<float, 3>{}, 6, ist);
    ASSERT_EQ(ist, 0);
    // Twice the trapezoidal integral of the density, computed here from the table.
    const environment::WaveTable t = environment::WAVSPC(testsupport::ScriptedPort{});
    double m0 = 0.0;
    for (int i = 1; i < t.nf(); ++i) m0 += 0.5 * (t.freq(i + 1) - t.freq(i)) * (t.dens(i, 1) + t.dens(i + 1, 1));
    const double drift = 2.0 * a0 * m0;
    EXPECT_GT(drift, 1.0e4);
    const double wind = (6.2831853 - 1.0) * 100.0 * 400.0;
    EXPECT_NEAR(f[0], drift + 5.0e4 * 1.5 * 1.5, 1e-4 * drift + 1.0);
    EXPECT_NEAR(f[1], -0.5 * drift + wind, 1e-4 * wind + 1.0);
    EXPECT_NEAR(f[2], 0.0, 1.0);
    // A flag left set by an earlier failure (a refused spectrum, say) neither
    // fails the evaluation nor is lost.
    frame::ERRSET();
    std::array<float, 3> g{};
    FMTOT(g, std::array<float, 3>{5.0f, 5.0f, psi}, std::array<float, 3>{}, 6, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(g, f);
    EXPECT_TRUE(frame::ERRGET());
    mfix::clear_all();
}

}  // namespace
