// The catenary method against closed-form elastic catenaries.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <tuple>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "frame/numutil.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"

using namespace linestatics;
using lstest::Seg;

namespace {

struct MlocabCase {
    double th, vs, w, L, ea;
};

// Textbook elastic catenary element hanging upward from a point where the
// tension has the horizontal component th and the upward vertical component vs.
void textbook(const MlocabCase& c, double& x, double& z, double& s) {
    const double v2 = c.vs + c.w * c.L;
    x = (c.th / c.w) * (std::asinh(v2 / c.th) - std::asinh(c.vs / c.th)) + c.th * c.L / c.ea;
    z = (c.th / c.w) * (std::sqrt(1 + (v2 / c.th) * (v2 / c.th)) - std::sqrt(1 + (c.vs / c.th) * (c.vs / c.th))) +
        (c.vs * c.L + 0.5 * c.w * c.L * c.L) / c.ea;
    // Stretched length: L + integral of T/EA over the unstretched length.
    auto F = [&](double v) { return v * std::sqrt(c.th * c.th + v * v) + c.th * c.th * std::asinh(v / c.th); };
    s = c.L + (F(v2) - F(c.vs)) / (2.0 * c.w * c.ea);
}

class MlocabTextbook : public ::testing::TestWithParam<MlocabCase> {};

TEST_P(MlocabTextbook, ProjectionsTensionAndLength) {
    const auto c = GetParam();
    float t1 = 0, h = static_cast<float>(-c.th), v = static_cast<float>(-c.vs), t2, h2, v2, dx, dz, s;
    cat::MLOCAB(t1, h, v, static_cast<float>(c.w), static_cast<float>(c.L), static_cast<float>(c.ea), t2, h2, v2, dx, dz, s);
    double x, z, sl;
    textbook(c, x, z, sl);
    const double tol = 2e-6 * c.L + 1e-4;
    EXPECT_NEAR(dx, x, tol);
    EXPECT_NEAR(dz, z, tol);
    EXPECT_NEAR(s, sl, tol);
    EXPECT_NEAR(t1, std::hypot(c.th, c.vs), 1e-5 * std::hypot(c.th, c.vs));
    EXPECT_NEAR(t2, std::hypot(c.th, c.vs + c.w * c.L), 1e-5 * t2);
    EXPECT_NEAR(h2, c.th, 1e-5 * c.th);
    EXPECT_NEAR(v2, c.vs + c.w * c.L, 1e-5 * (std::fabs(v2) + c.th));
}

INSTANTIATE_TEST_SUITE_P(Cases, MlocabTextbook,
                         ::testing::Values(MlocabCase{5.0e5, 1.0e5, 1100, 50, 6e8},      // ordinary sag
                                           MlocabCase{2.0e5, 0.0, 1100, 300, 6e8},       // from a horizontal start
                                           MlocabCase{1.0e5, -2.0e5, 1100, 400, 6e8},    // passing a low point
                                           MlocabCase{1.0e3, 5.0e5, 350, 100, 4e8},      // nearly vertical
                                           MlocabCase{1.0e6, 0.0, 1100, 0.0179, 6e8},    // R just under 1e-4
                                           MlocabCase{1.0e6, 0.0, 1100, 0.0186, 6e8},    // R just over 1e-4
                                           MlocabCase{3.0e5, 2.0e5, 1100, 200, 1e15}),   // inextensible
                         [](const ::testing::TestParamInfo<MlocabCase>& i) { return "case" + std::to_string(i.index); });

TEST(Mlocab, NegativeLoadMirrorsTheElementAndKeepsTheInputs) {
    float t1 = 0, h = -4.0e5f, v = 1.0e5f, t2, h2, v2, dx, dz, s;
    cat::MLOCAB(t1, h, v, -800.0f, 60.0f, 5e8f, t2, h2, v2, dx, dz, s);
    EXPECT_EQ(h, -4.0e5f);
    EXPECT_EQ(v, 1.0e5f);
    // The same element under +800 with the start force turned by 180 degrees.
    float t1m = 0, hm = 4.0e5f, vm = -1.0e5f, t2m, h2m, v2m, dxm, dzm, sm;
    cat::MLOCAB(t1m, hm, vm, 800.0f, 60.0f, 5e8f, t2m, h2m, v2m, dxm, dzm, sm);
    EXPECT_FLOAT_EQ(dx, -dxm);
    EXPECT_FLOAT_EQ(dz, -dzm);
    EXPECT_FLOAT_EQ(h2, -h2m);
    EXPECT_FLOAT_EQ(v2, -v2m);
    EXPECT_FLOAT_EQ(s, sm);
    EXPECT_FLOAT_EQ(t2, t2m);
}

TEST(Mlocab, StraightAndLogarithmicFormsAgreeAtTheThreshold) {
    auto span = [](float L) {
        float t1 = 0, h = -1.0e6f, v = 0.0f, t2, h2, v2, dx, dz, s;
        cat::MLOCAB(t1, h, v, 1100.0f, L, 6e8f, t2, h2, v2, dx, dz, s);
        return std::array<float, 3>{dx, dz, s};
    };
    // w L / (T1 + T2) = 1e-4 at L = 2e6 * 1e-4 / 1100 = 0.1818
    const auto a = span(0.18180f), b = span(0.18183f);
    EXPECT_NEAR(a[0], b[0], 1e-4);
    EXPECT_NEAR(a[1], b[1], 1e-4);
    EXPECT_NEAR(a[2], b[2], 1e-4);
}

TEST(Cabel2, WithoutCurrentEqualsTheGravityElement) {
    const float T = 4.0e5f, a1 = 2.3f, dl = 20.0f, w = 1100.0f, ea = 6e8f;
    float chord, achord, aend, t2, s;
    cat::CABEL2(a1, T, dl, -w * std::cos(a1), w * std::sin(a1), a1, ea, chord, achord, aend, t2, s);
    float t1 = T, h = -T * std::sin(a1), v = -T * std::cos(a1), t2g, h2, v2, dx, dz, sg;
    cat::MLOCAB(t1, h, v, w, dl, ea, t2g, h2, v2, dx, dz, sg);
    EXPECT_NEAR(chord * std::sin(achord), dx, 1e-3);
    EXPECT_NEAR(chord * std::cos(achord), dz, 1e-3);
    EXPECT_NEAR(t2, t2g, 1e-2);
    EXPECT_NEAR(aend, std::atan2(h2, v2), 1e-5);
    EXPECT_NEAR(s, sg, 1e-4);
}

// The bottom contact leaves out the free line below the touch-down point
// where a search does not want the stretched length, but only where CURSEG
// says it cannot fail (a failure ends the contact): with CABEL2 and a
// current of one level, or of levels in turn apart, no element fails,
// however slack, steep, partly in the air or dragged; with CABEL1 a slack
// element does, two levels at one height are left to the look-up to judge,
// and data that are impossible fail either way.
TEST(Curseg, WhatCannotFailDoesNot) {
    auto L = std::make_unique<cat::LineWork>();
    constexpr int kEl = 6;
    cat::SegData S;
    S.slgth = 60.0f;
    S.nsel = kEl;
    S.segdat = {1400.0f, 180.0f, 2.4f, 1.15f};
    S.iea = 1;
    S.iel1 = 1;
    S.iel2 = kEl;
    const std::vector<float> ea{6.0e8f};
    const auto shoot = [&](const cat::SegStep& P, float t, float ang, float z) {
        std::vector<float> x(3 * (kEl + 1), 0.0f), tn(kEl + 1, 0.0f), an(kEl + 1, 0.0f);
        const cat::NodeView N{x.data(), tn.data(), an.data()};
        N.Z(kEl + 1) = z;
        N.T(kEl + 1) = t;
        N.A(kEl + 1) = ang;
        float aout = 0.0f, sout = 0.0f;
        int ielf = 0, ierr = 0;
        cat::CURSEG(S, ea, *L, ang, P, 1, N, aout, sout, ielf, 0, -1, ierr);
        return ierr;
    };
    const cat::SegStep cabel2{.idir = -1, .icab = 2};
    // A current turning with depth: 2 m/s along the line at the surface, 1
    // across it at 100 m, none at 400 m.
    const std::array<float, 3> zl{0.0f, -100.0f, -400.0f}, v1{2.0f, 0.3f, 0.0f}, v2{-1.5f, 1.0f, 0.0f};
    for (std::size_t k = 0; k < zl.size(); ++k) {
        L->zcur(static_cast<int>(k) + 1) = zl[k];
        L->vcur1(static_cast<int>(k) + 1) = v1[k];
        L->vcur2(static_cast<int>(k) + 1) = v2[k];
    }
    for (const int ncur : {0, 1, 3}) {
        L->ncur = ncur;
        ASSERT_TRUE(cat::curseg_cannot_fail(S, ea, *L, cabel2));
        for (const float t : {0.0f, 1.0f, 5.0e4f, 2.0e6f})
            for (const float ang : {-3.1f, -1.6f, -0.3f, 0.0f, 1.2f, 3.1f})
                for (const float z : {-200.0f, -30.0f, 10.0f})
                    EXPECT_EQ(shoot(cabel2, t, ang, z), 0) << "current levels " << ncur << ", T " << t << ", angle "
                                                           << ang << ", z " << z;
    }
    L->ncur = 0;
    const cat::SegStep cabel1{.idir = -1, .icab = 1};
    EXPECT_FALSE(cat::curseg_cannot_fail(S, ea, *L, cabel1));
    EXPECT_NE(shoot(cabel1, 1.0f, -3.1f, -200.0f), 0);
    L->ncur = 3;
    L->zcur(3) = L->zcur(2);
    EXPECT_FALSE(cat::curseg_cannot_fail(S, ea, *L, cabel2));
    L->ncur = 0;
    for (const float len : {0.0f, -5.0f}) {
        S.slgth = len;
        EXPECT_FALSE(cat::curseg_cannot_fail(S, ea, *L, cabel2));
        EXPECT_EQ(shoot(cabel2, 5.0e4f, -3.1f, -200.0f), -2);
    }
}

TEST(AngleRoutines, AngesiAndIquad) {
    float a = -3.1f, b = 3.1f;
    cat::ANGESI(a, b);
    EXPECT_NEAR(a, 3.1832f, 1e-4);
    EXPECT_FLOAT_EQ(b, 3.1f);
    a = 0.5f;
    b = 0.7f;
    cat::ANGESI(a, b);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.7f);
    EXPECT_EQ(cat::IQUAD(0.1f), 1);
    EXPECT_EQ(cat::IQUAD(2.0f), 2);
    EXPECT_EQ(cat::IQUAD(-2.0f), 3);
    EXPECT_EQ(cat::IQUAD(-0.1f), 4);
}

TEST(CurrentLookup, TableEndsBelongToTheTableAndOutsideIsZero) {
    const std::array<float, 3> z{0.0f, -50.0f, -100.0f}, v1{1.0f, 0.5f, 0.2f}, v2{0.0f, 0.5f, 0.0f};
    float a, b;
    int ierr = 0;
    cat::CURV1V2(z, v1, v2, 3, -100.0f, a, b, ierr, 6);
    EXPECT_FLOAT_EQ(a, 0.2f);
    cat::CURV1V2(z, v1, v2, 3, 0.0f, a, b, ierr, 6);
    EXPECT_FLOAT_EQ(a, 1.0f);
    cat::CURV1V2(z, v1, v2, 3, -100.5f, a, b, ierr, 6);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    // A current turning with depth keeps the interpolated speed.
    cat::CURV1V2(z, v1, v2, 3, -25.0f, a, b, ierr, 6);
    const float sp = 0.5f * (1.0f + std::sqrt(0.5f));
    EXPECT_NEAR(std::hypot(a, b), sp, 1e-6);
}

// The look-up finds the levels' interval once for the speed and both
// components: what it gives is, to the bit, the three interpolations of
// LINEEX (end values outside) with the components scaled to the speed,
// at the levels, between them and at the table's ends, falling or rising.
TEST(CurrentLookup, OneIntervalForAllThreeIsLineexToTheBit) {
    const std::array<float, 5> zf{0.0f, -35.5f, -120.0f, -121.0f, -400.0f}, u{2.0f, 1.1f, 0.3f, -0.2f, 0.05f},
        w{-1.5f, 0.4f, 1.0f, 0.9f, 0.0f};
    std::array<float, 5> zr{};
    for (std::size_t k = 0; k < zr.size(); ++k) zr[k] = zf[zf.size() - 1 - k];
    std::array<float, 5> ur{}, wr{};
    for (std::size_t k = 0; k < zr.size(); ++k) {
        ur[k] = u[u.size() - 1 - k];
        wr[k] = w[w.size() - 1 - k];
    }
    for (const auto& [z, v1, v2] : {std::tuple{zf, u, w}, std::tuple{zr, ur, wr}}) {
        for (int n = 1; n <= 5; ++n) {
            std::vector<float> at{-0.0f, -400.0f, 0.25f, -401.0f};
            for (std::size_t k = 0; k < z.size(); ++k) at.push_back(z[k]);
            for (float x = 0.0f; x > -400.0f; x -= 7.3f) at.push_back(x);
            for (const float Z : at) {
                float a = 0.0f, b = 0.0f;
                int ierr = 0;
                cat::CURV1V2(z, v1, v2, n, Z, a, b, ierr, -1);
                ASSERT_EQ(ierr, 0);
                // The reference: zero outside the levels, else LINEEX three times.
                const float z1 = z[0], zn = z[static_cast<std::size_t>(n - 1)];
                const bool rising = n > 1 && z[1] > z[0];
                float ra = 0.0f, rb = 0.0f;
                if (!(rising ? (Z < z1 || Z > zn) : (Z > z1 || Z < zn))) {
                    std::array<float, 5> sp{};
                    for (std::size_t k = 0; k < sp.size(); ++k) sp[k] = std::sqrt(v1[k] * v1[k] + v2[k] * v2[k]);
                    float s = 0.0f;
                    int e = 0;
                    frame::LINEEX(z, sp, n, Z, 0.0f, 0.0f, 2, 2, -1, s, e);
                    frame::LINEEX(z, v1, n, Z, 0.0f, 0.0f, 2, 2, -1, ra, e);
                    frame::LINEEX(z, v2, n, Z, 0.0f, 0.0f, 2, 2, -1, rb, e);
                    const float vl = std::sqrt(ra * ra + rb * rb);
                    if (vl >= 1.0e-10f) {
                        ra = ra * s / vl;
                        rb = rb * s / vl;
                    }
                }
                EXPECT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(ra)) << n << " levels at " << Z;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(b), std::bit_cast<std::uint32_t>(rb)) << n << " levels at " << Z;
            }
        }
    }
}

TEST(CurrentLookup, OneLevelSpansThatLevelAndRisingTablesAndTooManyLevels) {
    float a = -1, b = -1;
    int ierr = 0;
    // A table of one level: the current at that level only (a constant
    // profile is the caller's to apply).
    const std::array<float, 2> z1{-40.0f, 0.0f}, u1{0.8f, 0.0f}, w1{0.6f, 0.0f};
    cat::CURV1V2(z1, u1, w1, 1, -40.0f, a, b, ierr, 6);
    EXPECT_FLOAT_EQ(a, 0.8f);
    EXPECT_FLOAT_EQ(b, 0.6f);
    for (const float at : {-39.0f, -41.0f, 0.0f}) {
        cat::CURV1V2(z1, u1, w1, 1, at, a, b, ierr, 6);
        EXPECT_EQ(a, 0.0f) << at;
        EXPECT_EQ(b, 0.0f) << at;
        EXPECT_EQ(ierr, 0);
    }
    // A rising table: zero below its first and above its last level.
    const std::array<float, 3> zr{-100.0f, -50.0f, 0.0f}, ur{0.2f, 0.6f, 1.0f}, wr{0.0f, 0.0f, 0.0f};
    const std::pair<float, float> rising[] = {{-100.0f, 0.2f}, {-75.0f, 0.4f}, {0.0f, 1.0f}, {-100.1f, 0.0f}, {0.1f, 0.0f}};
    for (const auto& [at, want] : rising) {
        cat::CURV1V2(zr, ur, wr, 3, at, a, b, ierr, 6);
        EXPECT_NEAR(a, want, 1e-6f) << at;
    }
    // More levels than the look-up takes: a warning, then the first 200.
    std::vector<float> zm(201), um(201, 0.5f), wm(201, 0.0f);
    for (std::size_t k = 0; k < zm.size(); ++k) zm[k] = -static_cast<float>(k);
    testing::internal::CaptureStdout();
    cat::CURV1V2(zm, um, wm, 201, -10.5f, a, b, ierr, 6);
    EXPECT_EQ(plat::fio::flush(6), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_NE(out.find(" ** Warning from routine CURV1V2 **\n Too many levels of sea current\n NCUR =     201"),
              std::string::npos)
        << out;
}

// A buoy's drag in a constant current profile (one level) acts at any depth.
TEST(Adbuoy, ConstantCurrentProfileDragsTheBuoyAtAnyDepth) {
    auto L = std::make_unique<cat::LineWork>();
    L->nbuoy = 1;
    L->buoint(1, 1) = 1;
    L->buorea(1, 1) = 0.0f;     // height
    L->buorea(2, 1) = 0.0f;     // no vertical load
    L->buorea(3, 1) = 500.0f;   // drag coefficient, N/(m/s)2
    L->ncur = 1;
    L->zcur(1) = 0.0f;
    L->vcur1(1) = 1.2f;
    L->vcur2(1) = 0.5f;
    for (const float z : {-10.0f, -150.0f}) {
        float t = 1.0e5f, ang = 0.0f;
        int ierr = 0;
        cat::ADBUOY(*L, 1, z, t, ang, 6, ierr);
        ASSERT_EQ(ierr, 0);
        const float fc = 1.2f * 500.0f * std::sqrt(1.2f * 1.2f + 0.5f * 0.5f);
        EXPECT_NEAR(t * std::sin(ang), -fc, 1e-3f * fc) << z;
        EXPECT_NEAR(t * std::cos(ang), 1.0e5f, 1.0f) << z;
    }
}

// ------------------------------------------------------------ LICON1 against closed forms

struct LineCase {
    const char* name;
    float L, w, ea, depth, xhor;
    int ibotco;
    float mu;
    int nel;
};

class Licon1ClosedForm : public ::testing::TestWithParam<LineCase> {};

TEST_P(Licon1ClosedForm, SpanAndTensionsMatch) {
    const auto c = GetParam();
    lstest::clear_model();
    Seg s;
    s.length = c.L;
    s.uwiw = c.w;
    s.ea = c.ea;
    s.nel = c.nel;
    lstest::define_characteristic(1, 1, {s}, c.ibotco, c.mu);
    lstest::define_line(1, 1);
    const double EA = lstest::seg_ea(1);
    const int n = c.nel + 1;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), bw(n);
    float xhor = c.xhor, ttop = 0, th = 0, tv = 0, susl = 0, botl = 0, tlow = 0, atop = 0;
    int ibtel = 0, ierr = 0;
    const LineDefinition line = lstest::line_at(1, c.depth);
    LICON1({.line = line, .ibcond = 2, .depth2 = 0.0f, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an, .botwrk = bw,
            .xhor = xhor, .ttop = ttop, .thtop = th, .tvtop = tv, .suslen = susl, .botlen = botl, .tlow = tlow,
            .idefa = 0, .atop = atop, .ibtel = ibtel, .iunit = 6, .ierr = ierr});
    ASSERT_GE(ierr, 0) << c.name;
    // The shot converges on the span within 0.01 m, or stops once it makes no
    // progress within a ten-thousandth of the line length.
    const float xtol = std::max(0.011f, c.L / 10000.0f);
    EXPECT_NEAR(xhor, c.xhor, xtol) << c.name;
    // The closed form at the computed fairlead force reproduces span and depth.
    const bool bottom = c.ibotco > 0;
    const auto r = lstest::catenary_xz(th, tv, c.L, c.w, EA, c.ibotco == 1 ? c.mu : 0.0, bottom);
    EXPECT_NEAR(r.X, xhor, 0.02) << c.name;
    EXPECT_NEAR(r.Z, c.depth, 0.02) << c.name;
    // Independent solution of the closed form for the given span and depth.
    double H = 0.5 * c.w * c.L, V = c.w * c.L * 0.8;
    auto f = [&](double a, double b) {
        const auto q = lstest::catenary_xz(a, b, c.L, c.w, EA, c.ibotco == 1 ? c.mu : 0.0, bottom);
        return std::array<double, 2>{q.X - xhor, q.Z - c.depth};
    };
    ASSERT_TRUE(lstest::newton2(f, H, V)) << c.name;
    EXPECT_NEAR(th, H, 2e-3 * H + 50.0) << c.name;
    EXPECT_NEAR(tv, V, 2e-3 * V + 50.0) << c.name;
    EXPECT_NEAR(ttop, std::hypot(H, V), 2e-3 * std::hypot(H, V)) << c.name;
    const auto rs = lstest::catenary_xz(H, V, c.L, c.w, EA, c.ibotco == 1 ? c.mu : 0.0, bottom);
    EXPECT_NEAR(tlow, rs.Tanchor, 2e-3 * std::hypot(H, V) + 50.0) << c.name;
    if (bottom && V < c.w * c.L) {
        EXPECT_GT(ibtel, 0) << c.name;
        EXPECT_NEAR(botl, rs.Lb, 0.05 + 2e-3 * rs.Lb) << c.name;  // stretched on the bottom, nearly Lb
    } else {
        EXPECT_EQ(botl, 0.0f) << c.name;
    }
    // Nodes: anchor at the given distance and depth, fairlead at the origin.
    EXPECT_NEAR(xn(1, 1), xhor, 1e-3) << c.name;
    EXPECT_NEAR(xn(3, 1), c.depth, 0.011) << c.name;
    EXPECT_NEAR(xn(1, n), 0.0f, 1e-6) << c.name;
    EXPECT_NEAR(xn(3, n), 0.0f, 0.011) << c.name;
    // Where the anchor holds the line down or the line rests on the bottom,
    // the tension never falls towards the fairlead.
    if (bottom || V >= c.w * c.L) {
        for (int i = 2; i <= n; ++i) EXPECT_GE(tn(i), tn(i - 1) - 1.0f) << c.name << " node " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Licon1ClosedForm,
    ::testing::Values(LineCase{"frictionless", 800, 1100, 6e8f, 300, 640, 1, 0.0f, 40},
                      LineCase{"frictional", 800, 1100, 6e8f, 300, 640, 1, 1.0f, 40},
                      LineCase{"frictional_long_bottom", 1200, 1100, 6e8f, 300, 950, 1, 0.8f, 60},
                      LineCase{"friction_exhausted", 1500, 1100, 6e8f, 300, 1250, 1, 1.0f, 60},
                      LineCase{"suspended", 700, 1100, 6e8f, 300, 580, 0, 0.0f, 35},
                      LineCase{"suspended_taut", 700, 1100, 6e8f, 300, 625, 0, 0.0f, 35},
                      LineCase{"inextensible_bottom", 800, 1100, 1e13f, 300, 620, 1, 0.0f, 40},
                      LineCase{"inextensible_suspended", 700, 1100, 1e13f, 300, 560, 0, 0.0f, 35}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

}  // namespace
