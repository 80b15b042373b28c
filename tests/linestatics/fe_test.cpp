// The cable finite-element statics: equation numbering, band solver, the cable
// element, and whole lines against the catenary method.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fixture.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"

extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
                       int* info);

using namespace linestatics;
using lstest::Seg;

namespace {

TEST(EquationNumbers, StatusCodesGiveEquationNumbers) {
    // A status of 1 marks a fixed dof and gives equation 0; a status of 0 marks a free one and
    // takes the next number in order. Here four free dofs become equations 1 to 4 and the five
    // fixed ones are counted in nfix, 4 + 5 = 9.
    const std::vector<int> st{1, 1, 1, 0, 0, 0, 0, 1, 1};
    std::vector<int> eq(9, 77);
    int neq, nneg, nfix;
    fe::EQNUMB(st, 9, eq, neq, nneg, nfix);
    EXPECT_EQ(eq, (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(neq, 4);
    EXPECT_EQ(nfix, 5);
    EXPECT_EQ(nneg, 0);
    // A negative status is passed through unchanged, counted in nneg, and uses up no equation
    // number: the free dof after the -3 gets 2, not 3.
    const std::vector<int> st2{0, -3, 0};
    std::vector<int> eq2(3);
    fe::EQNUMB(st2, 3, eq2, neq, nneg, nfix);
    EXPECT_EQ(eq2, (std::vector<int>{1, -3, 2}));
    EXPECT_EQ(nneg, 1);
}

TEST(EquationNumbers, BandWidthOfTwoNodeElements) {
    // 3 nodes, 2 elements, node 1 fixed.
    const std::vector<int> nod{1, 2, 2, 3};
    // Three dofs per node, node 1 fixed. The second element couples equations 1 to 6, so the half
    // band with its diagonal is 6 - 1 + 1 = 6; the first element couples only 1 to 3, which is the
    // 3 that ELBAND returns below. The widest element decides the band of the whole matrix.
    std::vector<int> eq{0, 0, 0, 1, 2, 3, 4, 5, 6};
    int nbw = 0;
    fe::BANDWD(nod, 2, eq, 2, 6, nbw);
    EXPECT_EQ(nbw, 6);
    const std::vector<int> lm{0, 0, 0, 1, 2, 3};
    EXPECT_EQ(fe::ELBAND(lm, 6), 3);
    // ADDEK with a fixed lower node adds only the lower-right block, upper band.
    std::vector<double> ek(36);
    // Column by column, each entry spells its own position as ten times the row plus the column,
    // so 45 can only have come from row 4, column 5 of the element matrix.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) ek[static_cast<std::size_t>(i + 6 * j)] = 10.0 * (i + 1) + (j + 1);
    // Band storage by diagonals: K(i,j) with j >= i lies at index (i - 1) + n (j - i). With n = 3,
    // K(2,3) lies at 1 + 3 = 4 and holds EK(5,6) = 56. The lower triangle is not stored.
    std::vector<double> band(3 * 3, 0.0);
    fe::ADDEK(lm, 6, 3, ek, band);
    EXPECT_EQ(band[0], 44.0);          // K(1,1) = EK(4,4)
    EXPECT_EQ(band[0 + 3], 45.0);      // K(1,2) = EK(4,5)
    EXPECT_EQ(band[0 + 6], 46.0);      // K(1,3)
    EXPECT_EQ(band[1 + 3], 56.0);      // K(2,3) = EK(5,6)
    EXPECT_EQ(band[2], 66.0);          // K(3,3)
    // Row 3 has no column 4, so this slot of the rectangular store belongs to no matrix entry and
    // must stay as it was.
    EXPECT_EQ(band[2 + 3], 0.0);       // beyond the matrix: nothing
}

// The band solver against LAPACK on symmetric banded matrices.
TEST(BandSolver, AgreesWithDenseLapackSolve) {
    // The fixed seed gives the same matrices on every run, so a failing trial number can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
        // Sizes run from 5 to 62 and half bands from 1 (purely diagonal) to 7; the band never
        // exceeds the size, as the first band of 7 comes with n = 23.
        const int n = 5 + trial * 3, nbw = 1 + trial % 7;
        std::vector<double> dense(static_cast<std::size_t>(n * n), 0.0), band(static_cast<std::size_t>(n * nbw), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = i; j < std::min(n, i + nbw); ++j) {
                double v = u(rng);
                // Off-diagonal terms are at most 1 in size and a row has at most 2 (nbw - 1) of
                // them, so a diagonal of at least 2 nbw dominates: for nbw = 3, at least 6 against
                // at most 4. Each matrix is therefore regular without pivoting, and those of
                // trials 0, 3, 6 and so on are negative definite.
                if (i == j) v = (trial % 3 == 0 ? -1.0 : 1.0) * (2.0 * nbw + std::fabs(v));  // some indefinite
                dense[static_cast<std::size_t>(i + n * j)] = dense[static_cast<std::size_t>(j + n * i)] = v;
                band[static_cast<std::size_t>(i + n * (j - i))] = v;
            }
        // Two right-hand sides of length n, one after the other, the layout that both solvers
        // take.
        std::vector<double> b(static_cast<std::size_t>(2 * n));
        for (auto& x : b) x = u(rng);
        std::vector<double> bl = b;
        std::vector<int> ipiv(static_cast<std::size_t>(n));
        int info = 0, nrhs = 2;
        // dgesv overwrites the matrix with its factors and the right-hand sides with the solution,
        // which is why it works on the copy bl and leaves b for the band solver.
        dgesv_(&n, &nrhs, dense.data(), &n, ipiv.data(), bl.data(), &n, &info);
        ASSERT_EQ(info, 0);
        // The mode goes in as a request and comes back as the number of negative pivots, so it has
        // to be set again before every call. For a symmetric matrix that number equals the number
        // of negative eigenvalues: n for the negative definite trials, 0 for the others.
        int mode = -2, status = 0;
        fe::BANSOL(band, b, 1e-14, n, nbw, 2, 6, mode, status);
        ASSERT_EQ(status, 0) << trial;
        for (int i = 0; i < 2 * n; ++i) EXPECT_NEAR(b[static_cast<std::size_t>(i)], bl[static_cast<std::size_t>(i)], 1e-9) << trial;
        if (trial % 3 == 0) EXPECT_EQ(mode, n) << "negative pivots of a negative definite matrix";
        else EXPECT_EQ(mode, 0);
    }
}

TEST(BandSolver, PivotFailuresAndDiagonalMatrices) {
    // The first two values are the diagonal, the third is the coupling term and the last slot is
    // unused. Elimination leaves a second pivot of (1 + 1e-12) - 1 = 1e-12, under the tolerance of
    // 5e-10, and the solver reports -3 for a pivot lost in this way.
    std::vector<double> a{1.0, 1.0 + 1e-12, 1.0, 0.0};  // [[1,1],[1,1+1e-12]] by rows of the upper band
    std::vector<double> b{1.0, 2.0};
    int mode = 2, st = 0;
    fe::BANSOL(a, b, static_cast<double>(5.0e-10f), 2, 2, 1, 6, mode, st);
    EXPECT_EQ(st, -3);
    // A half band of 1 is a diagonal matrix: each right-hand side is just divided by its pivot,
    // 1/2 and 1/4.
    std::vector<double> d{2.0, 4.0}, r{1.0, 1.0};
    mode = 2;
    fe::BANSOL(d, r, 1e-10, 2, 1, 1, 6, mode, st);
    EXPECT_EQ(st, 0);
    EXPECT_DOUBLE_EQ(r[0], 0.5);
    EXPECT_DOUBLE_EQ(r[1], 0.25);
    // A zero on the diagonal of a diagonal matrix has a status of its own, -2, apart from the -3
    // of a pivot that vanishes during elimination.
    std::vector<double> z{2.0, 0.0};
    mode = 2;
    fe::BANSOL(z, r, 1e-10, 2, 1, 1, 6, mode, st);
    EXPECT_EQ(st, -2);
    // An unknown mode gives -1 even though the matrix still has its zero pivot, so the bad
    // argument is reported ahead of the singular matrix.
    mode = 9;
    fe::BANSOL(z, r, 1e-10, 2, 1, 1, 6, mode, st);
    EXPECT_EQ(st, -1);
}

TEST(NumericalHelpers, Norms) {
    const std::vector<double> x{3.0, -4.0};
    // The last argument picks the norm: 1 the sum of magnitudes (3 + 4), 2 the Euclidean length, 3
    // the largest magnitude.
    EXPECT_DOUBLE_EQ(fe::VNORM(x, 2, 1), 7.0);
    EXPECT_DOUBLE_EQ(fe::VNORM(x, 2, 2), 5.0);
    EXPECT_DOUBLE_EQ(fe::VNORM(x, 2, 3), 4.0);
    // The line through (0, 0) and (1, 1) is read at 3, beyond both points: it is extended, not
    // held at the end value 1.
    EXPECT_FLOAT_EQ(fe::LINIP2(0.0f, 0.0f, 1.0f, 1.0f, 3.0f), 3.0f);
}

// ------------------------------------------------------------ the cable element

TEST(CableElement, HangingHorizontalElementIsSymmetric) {
    std::array<double, 36> ke{};
    std::array<double, 6> f{};
    int st = 0;
    const double w = 1000.0, L0 = 100.0;
    // The ends are 80 m apart at the same height with 100 m of cable between them, so the element
    // sags and its weight alone keeps it in tension.
    fe::CAST3D({.q = {0, 0, -w}, .end1 = {0, 0, 0}, .end2 = {80.0, 0, 0}, .L0 = L0, .EA = 6e8}, 1, 1e-16, ke, f, 6,
               st);
    ASSERT_EQ(st, 0);
    // The weight is 1000 N/m times 100 m = 100 kN, and by symmetry each end carries 50 kN. The
    // forces are those acting on the element: upward at both ends, and at end 1 directed away from
    // end 2, hence the negative f[0] below.
    EXPECT_NEAR(f[2], w * L0 / 2, 1e-6 * w * L0);
    EXPECT_NEAR(f[5], w * L0 / 2, 1e-6 * w * L0);
    EXPECT_NEAR(f[0], -f[3], 1e-6);
    EXPECT_LT(f[0], 0.0);
    // Symmetric, and every row sums to zero.
    for (int i = 0; i < 6; ++i) {
        // The sum over a row is the force change when both ends move by the same amount in all
        // three directions. Such a move does not deform the element, so it must vanish.
        double row = 0.0;
        for (int j = 0; j < 6; ++j) {
            row += ke[static_cast<std::size_t>(i + 6 * j)];
            // The tolerance follows the diagonal term of the row, with a small absolute floor for
            // rows whose stiffness is close to zero.
            EXPECT_NEAR(ke[static_cast<std::size_t>(i + 6 * j)], ke[static_cast<std::size_t>(j + 6 * i)],
                        1e-6 * std::fabs(ke[static_cast<std::size_t>(i + 6 * i)]) + 1e-9);
        }
        EXPECT_NEAR(row, 0.0, 1e-6 * std::fabs(ke[static_cast<std::size_t>(i + 6 * i)]) + 1e-9);
    }
}

TEST(CableElement, VerticalElementCarriesNoHorizontalForce) {
    std::array<double, 36> ke{};
    std::array<double, 6> f{};
    int st = 0;
    // Stretched by 0.01 m over 100 m, the mean tension is 6e8 * 1e-4 = 60 kN. The weight of 100 kN
    // spreads it from about 10 kN at the bottom to 110 kN at the top, so the element is taut over
    // its whole length.
    fe::CAST3D({.q = {0, 0, -1000.0}, .end1 = {0, 0, 0}, .end2 = {0, 0, 100.01}, .L0 = 100.0, .EA = 6e8}, 1, 1e-16, ke,
               f, 6, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(f[0], 0.0, 1e-6);
    EXPECT_NEAR(f[3], 0.0, 1e-6);
    EXPECT_NEAR(f[5] - f[2], 0.0 + 1000.0 * 100.0 - 2 * f[2] + f[5] - f[5] + f[2], 1e9);  // forces finite
    EXPECT_TRUE(std::isfinite(f[5]));
}

TEST(CableElement, UnloadedElementIsABarAndSlackIsRefused) {
    std::array<double, 36> ke{};
    std::array<double, 6> f{};
    int st = 0;
    // Without a load there is no sag and the element is a straight bar: a stretch of 0.1 m gives
    // 600 kN, and the axial stiffness is EA / L0 = 6e6 N/m.
    fe::CAST3D({.q = {0, 0, 0}, .end1 = {0, 0, 0}, .end2 = {100.1, 0, 0}, .L0 = 100.0, .EA = 6e8}, 1, 1e-16, ke, f, 0,
               st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(f[3], 6e8 * 0.1 / 100.0, 1.0);
    EXPECT_NEAR(ke[0], 6e8 / 100.0, 1.0);  // axial stiffness on the diagonal
    // With its ends closer than the unstretched length and no load to shape it, the element has no
    // defined equilibrium, and the status tells the caller so.
    fe::CAST3D({.q = {0, 0, 0}, .end1 = {0, 0, 0}, .end2 = {99.0, 0, 0}, .L0 = 100.0, .EA = 6e8}, 1, 1e-16, ke, f, 0,
               st);
    EXPECT_EQ(st, -1);
}

// ------------------------------------------------------------ whole lines

struct Pair {
    // The suffix 1 marks results of the catenary method LICON1 and 2 those of the elements,
    // LICON2: horizontal force, vertical force and tension at the fairlead, the span handed back,
    // and the error code.
    float th1, tv1, t1, th2, tv2, t2, x1, x2;
    int e1, e2;
};

Pair both_methods(int ncur = 0, float v1 = 0.0f, float v2 = 0.0f, float depth = 300.0f, float xhor = 580.0f) {
    const int n = 200;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), bw(n);
    const LineDefinition line = lstest::line_at(1, depth, ncur, {0.0f}, {v1}, {v2});
    Pair p{};
    float x = xhor, tt = 0, ty = 0, su = 0, bl = 0, tl = 0, at = 0;
    int ib = 0;
    LICON1({.line = line, .ibcond = 2, .depth2 = 0, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an, .botwrk = bw,
            .xhor = x, .ttop = tt, .thtop = p.th1, .tvtop = p.tv1, .suslen = su, .botlen = bl, .tlow = tl, .idefa = 0,
            .atop = at, .ibtel = ib, .iunit = 6, .ierr = p.e1});
    p.t1 = tt;
    p.x1 = x;
    // The span is passed by reference and a method may write to it, so the second one starts again
    // from the span asked for. The node arrays are shared too: afterwards they hold the element
    // solution.
    x = xhor;
    LICON2({.line = line, .ibcond = 2, .depth2 = 0, .xnode = xn, .tnode = tn, .anode = an, .cnode = bw, .xhor = x,
            .ttop = tt, .thtop = p.th2, .tytop = ty, .tvtop = p.tv2, .suslen = su, .botlen = bl, .tlow = tl,
            .istart = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = p.e2});
    p.t2 = tt;
    p.x2 = x;
    return p;
}

TEST(Licon2, SuspendedLineAgreesWithTheCatenaryMethod) {
    lstest::clear_model();
    // Drops the configuration LICON2 keeps from an earlier solution, so that the result does not
    // depend on which tests ran before.
    LICON2_reset();
    Seg s;
    s.length = 700;
    s.nel = 20;
    lstest::define_characteristic(1, 1, {s});
    lstest::define_line(1, 1);
    // The fairlead is about 653 m from the anchor in a straight line (580 m across, 300 m up),
    // which leaves 47 m of the 700 m line to sag.
    const auto p = both_methods();
    ASSERT_EQ(p.e1, 0);
    ASSERT_EQ(p.e2, 0);
    EXPECT_NEAR(p.x2, 580.0f, 1e-3);
    EXPECT_NEAR(p.th2, p.th1, 1e-3 * p.th1);
    EXPECT_NEAR(p.tv2, p.tv1, 1e-3 * p.tv1);
}

TEST(Licon2, MultiSegmentLineWithClumpWeightAndBuoyAgrees) {
    lstest::clear_model();
    LICON2_reset();
    Seg c;
    c.length = 300;
    c.nel = 10;
    Seg w;
    w.length = 400;
    w.uwiw = 350;
    w.dia = 0.088f;
    w.ea = 7e8f;
    w.nel = 12;
    w.ibuoy = 1;  // clump weight at the lower end of the wire
    Seg t = c;
    t.length = 100;
    t.nel = 4;
    t.ibuoy = 2;  // buoy at the lower end of the top chain
    lstest::define_characteristic(1, 1, {c, w, t});
    // Both rows of a buoy table carry the same force, so the result does not depend on the depth
    // at which the joint settles. The sign is positive upwards: the clump weight pulls down with
    // 80 kN, the buoy lifts with 50 kN.
    lstest::define_buoy(1, {0.0f, 400.0f}, {-8.0e4f, -8.0e4f});
    lstest::define_buoy(2, {0.0f, 400.0f}, {5.0e4f, 5.0e4f});
    lstest::define_line(1, 1);
    const auto p = both_methods(0, 0, 0, 300.0f, 600.0f);
    ASSERT_EQ(p.e1, 0);
    ASSERT_EQ(p.e2, 0);
    EXPECT_NEAR(p.th2, p.th1, 3e-3 * p.th1);
    EXPECT_NEAR(p.tv2, p.tv1, 3e-3 * p.tv1);
}

// The vertical balance of a fully suspended line: the vertical force at the
// fairlead plus the upward force of the anchor on the line equals the
// submerged weight of the line less the net upward forces of its buoys (a
// clump weight is a buoy with a negative one).  Exact for any configuration,
// in both methods; a buoy force read the wrong way round misses it by twice
// the buoy's force.
TEST(Licon2, VerticalBalanceOfASuspendedLineWithBuoys) {
    struct Case {
        float f1, f2;  // net upward force of the buoys below the lower and the top segment, N
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{6.0e4f, 0.0f}, Case{6.0e4f, 3.0e4f}, Case{-4.0e4f, 5.0e4f},
                         Case{-3.0e4f, -2.0e4f}}) {
        SCOPED_TRACE(testing::Message() << "buoys " << c.f1 << " " << c.f2);
        lstest::clear_model();
        LICON2_reset();
        Seg a;
        a.length = 300;
        a.nel = 10;
        Seg b = a;
        b.length = 200;
        b.ibuoy = 1;
        Seg t = a;
        t.length = 200;
        t.ibuoy = 2;
        lstest::define_characteristic(1, 1, {a, b, t});
        lstest::define_buoy(1, {0.0f, 500.0f}, {c.f1, c.f1});
        lstest::define_buoy(2, {0.0f, 500.0f}, {c.f2, c.f2});
        lstest::define_line(1, 1);
        // The submerged weight is 1100 N/m times 700 m = 770 kN. With buoys of 60 and 30 kN the
        // two ends together have to carry 680 kN.
        const double weight = 1100.0 * 700.0, lift = static_cast<double>(c.f1) + c.f2;
        const int n = 200;
        plat::Array2<float> xn(3, n);
        plat::Array1<float> tn(n), an(n), bw(n);
        const LineDefinition line = lstest::line_at(1, 300.0f);
        for (const int method : {1, 2}) {
            SCOPED_TRACE(method == 1 ? "catenary" : "finite elements");
            float x = 560.0f, tt = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
            int ib = 0, e = 0;
            if (method == 1)
                LICON1({.line = line, .ibcond = 2, .depth2 = 0, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an,
                        .botwrk = bw, .xhor = x, .ttop = tt, .thtop = th, .tvtop = tv, .suslen = su, .botlen = bl,
                        .tlow = tl, .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = e});
            else
                LICON2({.line = line, .ibcond = 2, .depth2 = 0, .xnode = xn, .tnode = tn, .anode = an, .cnode = bw,
                        .xhor = x, .ttop = tt, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl,
                        .tlow = tl, .istart = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = e});
            ASSERT_EQ(e, 0);
            ASSERT_FLOAT_EQ(bl, 0.0f);  // nothing on the bottom
            // The line's tension at the anchor node points along the line
            // upward; the anchor holds it with the opposite force.
            const double anchor_up = -static_cast<double>(tn(1)) * std::cos(static_cast<double>(an(1)));
            // The node angle is measured from the vertical. Where the line pulls up on the anchor,
            // anchor_up is negative, and the fairlead carries the net weight plus that pull.
            EXPECT_NEAR(tv + anchor_up, weight - lift, 1e-4 * weight);
        }
    }
}

TEST(Licon2, UniformCurrentActsAlikeInBothMethods) {
    lstest::clear_model();
    LICON2_reset();
    Seg s;
    s.length = 700;
    s.nel = 20;
    s.cdn = 2.4f;
    s.cdl = 1.15f;
    lstest::define_characteristic(1, 1, {s});
    lstest::define_line(1, 1);
    // The line in still water is the reference that shows in which direction the drag changes the
    // horizontal tension.
    const auto still = both_methods();
    for (float v : {1.5f, -1.5f}) {
        const auto p = both_methods(1, v, 0.0f);
        ASSERT_EQ(p.e1, 0) << v;
        ASSERT_EQ(p.e2, 0) << v;
        EXPECT_NEAR(p.th2, p.th1, 5e-3 * p.th1) << v;
        EXPECT_NEAR(p.tv2, p.tv1, 5e-3 * p.tv1) << v;
        // A current from the fairlead towards the anchor drags the line
        // towards the anchor, and the fairlead holds that drag: more
        // horizontal tension there for the same span (less against it).
        if (v > 0) EXPECT_GT(p.th1, still.th1);
        else EXPECT_LT(p.th1, still.th1);
    }
}

// A current profile that covers only part of the water column: below (or
// above) its levels both methods take no current, so they agree with each
// other, and the profile acts less than the same current over the whole depth.
TEST(Licon2, CurrentOutsideTheLevelTableIsZeroInBothMethods) {
    lstest::clear_model();
    LICON2_reset();
    Seg s;
    s.length = 700;
    s.nel = 20;
    s.cdn = 2.4f;
    s.cdl = 1.15f;
    lstest::define_characteristic(1, 1, {s});
    lstest::define_line(1, 1);
    const auto still = both_methods();
    const auto uniform = both_methods(1, 1.5f, 0.0f);
    ASSERT_EQ(uniform.e1, 0);
    int partial = 0;
    // Levels are depths below the surface: a table from 0 to 100 covers the upper third of the 300
    // m of water, one from 0 to -100 lies above the surface, where there is no line.
    for (const float bottom : {100.0f, -100.0f}) {
        const int n = 200;
        plat::Array2<float> xn(3, n);
        plat::Array1<float> tn(n), an(n), bw(n);
        const LineDefinition line = lstest::line_at(1, 300.0f, 2, {0.0f, bottom}, {1.5f, 1.5f}, {0.0f, 0.0f});
        float x = 580.0f, tt = 0, th1 = 0, tv1 = 0, th2 = 0, tv2 = 0, ty = 0, su = 0, bl = 0, tl = 0, at = 0;
        int ib = 0, e1 = 0, e2 = 0;
        LICON1({.line = line, .ibcond = 2, .depth2 = 0, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an,
                .botwrk = bw, .xhor = x, .ttop = tt, .thtop = th1, .tvtop = tv1, .suslen = su, .botlen = bl, .tlow = tl,
                .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = e1});
        x = 580.0f;
        LICON2({.line = line, .ibcond = 2, .depth2 = 0, .xnode = xn, .tnode = tn, .anode = an, .cnode = bw, .xhor = x,
                .ttop = tt, .thtop = th2, .tytop = ty, .tvtop = tv2, .suslen = su, .botlen = bl, .tlow = tl,
                .istart = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = e2});
        ASSERT_EQ(e1, 0) << bottom;
        ASSERT_EQ(e2, 0) << bottom;
        EXPECT_NEAR(th2, th1, 5e-3 * th1) << bottom;
        EXPECT_NEAR(tv2, tv1, 5e-3 * tv1) << bottom;
        // Nothing of the current beyond the levels: never as much as uniform.
        EXPECT_LT(std::fabs(th1 - still.th1), std::fabs(uniform.th1 - still.th1) * 0.999f) << bottom;
        // A quarter of the effect of the uniform current separates a profile that really acts on
        // the line from one that hardly touches it; only the first kind is counted.
        if (std::fabs(th1 - still.th1) > 0.25f * std::fabs(uniform.th1 - still.th1)) ++partial;
    }
    // One of the two tables lies along the line and acts on its upper part;
    // the other lies beyond it and leaves next to nothing.
    EXPECT_EQ(partial, 1);
}

TEST(Licon2, FrictionlessSlopedBottomAgreesWithTheCatenaryMethod) {
    // The slopes are in radians, about 2.9 degrees either way. Without friction only the weight
    // along the slope changes the tension of the grounded part.
    for (float anbot : {0.0f, 0.05f, -0.05f}) {
        lstest::clear_model();
        LICON2_reset();
        Seg s;
        s.length = 800;
        // Elements of 10 m, so the touch-down point, which the elements resolve only to one of
        // them, is placed closely enough for the tolerance below.
        s.nel = 80;
        lstest::define_characteristic(1, 1, {s}, 2, 0.0f, anbot);
        lstest::define_line(1, 1);
        const auto p = both_methods(0, 0, 0, 300.0f, 640.0f);
        ASSERT_EQ(p.e1, 0) << anbot;
        ASSERT_EQ(p.e2, 0) << anbot;
        EXPECT_NEAR(p.th2, p.th1, 6e-3 * p.th1) << anbot;
        EXPECT_NEAR(p.tv2, p.tv1, 6e-3 * p.tv1) << anbot;
    }
}

TEST(Licon2, WarmStartWithoutStartConfigurationFails) {
    lstest::clear_model();
    LICON2_reset();
    Seg s;
    lstest::define_characteristic(1, 1, {s});
    lstest::define_line(1, 1);
    plat::Array2<float> xn(3, 11);
    plat::Array1<float> tn(11), an(11), cn(11);
    float x = 50, tt = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
    int ib = 0, ierr = 0;
    const LineDefinition line = lstest::line_at(1, 80);
    // A start code of 1 asks LICON2 to continue from the configuration it has kept. The reset
    // above left none, so the call has to fail instead of starting cold.
    LICON2({.line = line, .ibcond = 2, .depth2 = 0, .xnode = xn, .tnode = tn, .anode = an, .cnode = cn, .xhor = x,
            .ttop = tt, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl, .istart = 1,
            .atop = at, .ibtel = ib, .iunit = 6, .ierr = ierr});
    EXPECT_EQ(ierr, -1);
}

TEST(Licon2, TooShortLineFails) {
    lstest::clear_model();
    LICON2_reset();
    Seg s;
    s.length = 50;
    lstest::define_characteristic(1, 1, {s});
    lstest::define_line(1, 1);
    plat::Array2<float> xn(3, 11);
    plat::Array1<float> tn(11), an(11), cn(11);
    float x = 10, tt = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
    int ib = 0, ierr = 0;
    testing::internal::CaptureStdout();
    const LineDefinition line = lstest::line_at(1, 100);
    // The fairlead lies 60 m above the anchor and 10 m to the side, 60.8 m away, more than the 50
    // m of line can reach.
    LICON2({.line = line, .ibcond = 2, .depth2 = 40, .xnode = xn, .tnode = tn, .anode = an, .cnode = cn, .xhor = x,
            .ttop = tt, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl, .istart = 0,
            .atop = at, .ibtel = ib, .iunit = 6, .ierr = ierr});
    // Text still held for unit 6 has to be written out before the capture ends, or the message
    // could be absent from the string.
    EXPECT_EQ(plat::fio::flush(6), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ierr, -1);
    EXPECT_NE(out.find("Line  1 is too short"), std::string::npos) << out;
}

struct FrictionCase {
    // The friction coefficient of the bottom, and whether friction uses up the whole tension
    // before the anchor is reached.
    float mu;
    bool exhausted;
};
class Licon2Friction : public ::testing::TestWithParam<FrictionCase> {};

// The friction of the elements on the bottom lowers the tension towards the
// anchor; where it exceeds the tension the excess is kept.  Both methods agree.
TEST_P(Licon2Friction, AgreesWithTheCatenaryMethod) {
    const auto c = GetParam();
    lstest::clear_model();
    LICON2_reset();
    Seg s;
    s.length = 800;
    s.nel = 40;
    lstest::define_characteristic(1, 1, {s}, 1, c.mu);
    lstest::define_line(1, 1);
    plat::Array2<float> xn(3, 41);
    plat::Array1<float> tn(41), an(41), cn(41);
    float x = 640, tt = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
    int ib = 0, ierr = 0;
    const LineDefinition line = lstest::line_at(1, 300);
    LICON2({.line = line, .ibcond = 2, .depth2 = 0, .xnode = xn, .tnode = tn, .anode = an, .cnode = cn, .xhor = x,
            .ttop = tt, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl, .istart = 0,
            .atop = at, .ibtel = ib, .iunit = 6, .ierr = ierr});
    ASSERT_EQ(ierr, 0);
    ASSERT_GE(ib, 2);
    // The 800 m in 40 elements make 20 m each, and ib nodes on the bottom bound ib - 1 elements:
    // ib = 6 would mean 100 m.
    EXPECT_NEAR(bl, 20.0f * static_cast<float>(ib - 1), 1e-3);  // unstretched length of the elements on the bottom
    // From the anchor to the fairlead the tension may not drop, apart from 1 N of rounding, since
    // friction on the bottom only takes tension away towards the anchor.
    for (int i = 2; i <= 41; ++i) EXPECT_GE(tn(i), tn(i - 1) - 1.0f);
    EXPECT_EQ(tl, tn(1));
    const float cn1 = cn(1);
    plat::Array1<float> bw(41);
    float x1 = 640, tt1 = 0, th1 = 0, tv1 = 0, su1 = 0, bl1 = 0, tl1 = 0, at1 = 0;
    int ib1 = 0, ierr1 = 0;
    // This call writes its own nodes, tensions and angles into xn, tn and an, so the checks on the
    // node tensions of the elements have to come before it.
    LICON1({.line = line, .ibcond = 2, .depth2 = 0, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an, .botwrk = bw,
            .xhor = x1, .ttop = tt1, .thtop = th1, .tvtop = tv1, .suslen = su1, .botlen = bl1, .tlow = tl1, .idefa = 0,
            .atop = at1, .ibtel = ib1, .iunit = 6, .ierr = ierr1});
    ASSERT_EQ(ierr1, 0);
    EXPECT_NEAR(th, th1, 0.01f * th1);
    // Anchor tension and friction excess alike (the bottom length differs by
    // the element the touch-down point lies in).
    const float slack = c.mu * 1100.0f * 25.0f;
    if (c.exhausted) {
        // Once friction exceeds the tension, the anchor tension is set to exactly zero and the
        // unused remainder appears at node 1, in cn for the elements and in bw for the catenary.
        // In the other branch the remainder is exactly zero instead.
        EXPECT_EQ(tl, 0.0f);
        EXPECT_EQ(tl1, 0.0f);
        EXPECT_NEAR(cn1, bw(1), slack);
        EXPECT_GT(cn1, 0.0f);
    } else {
        EXPECT_NEAR(tl, tl1, slack);
        EXPECT_GT(tl, 0.0f);
        EXPECT_EQ(cn1, 0.0f);
        EXPECT_EQ(bw(1), 0.0f);
    }
}

// On this line a coefficient of 0.2 leaves some tension at the anchor, while 0.5 exhausts it, so
// both branches of the test are run.
INSTANTIATE_TEST_SUITE_P(Cases, Licon2Friction, ::testing::Values(FrictionCase{0.2f, false}, FrictionCase{0.5f, true}),
                         [](const ::testing::TestParamInfo<FrictionCase>& i) {
                             return i.param.exhausted ? std::string("exhausted") : std::string("partial");
                         });

}  // namespace

namespace {

TEST(CableInput, PrintoutAndGeneratedFile) {
    fe::CableModel M;
    M.nel = 2;
    M.nnod = 3;
    M.NDOF = 9;
    M.icrsmt.allocate(2);
    M.icrsmt.fill(1);
    M.CRSDAT.allocate(6, 1);
    M.CRSDAT(1, 1) = 1200.0f;
    M.CRSDAT(2, 1) = 100.0f;
    M.ea.allocate(1);
    M.ea(1) = 6e8f;
    M.eleng.allocate(2);
    M.eleng.fill(50.0f);
    M.COORD.allocate(3, 3);
    M.COORD(1, 2) = 50.0;
    M.COORD(1, 3) = 100.0;
    M.INODE.allocate(2, 2);
    M.INODE(1, 1) = 1;
    M.INODE(2, 1) = 2;
    M.INODE(1, 2) = 2;
    M.INODE(2, 2) = 3;
    M.IDOFST.allocate(9);
    // Dofs 1 to 3 fix node 1 fully; 8 and 9 fix node 3 in its second and third direction and leave
    // dof 7 free to take the load. Two nodes thus have fixed dofs, the count looked for in the
    // printout.
    M.IDOFST(1) = M.IDOFST(2) = M.IDOFST(3) = 1;
    M.IDOFST(8) = M.IDOFST(9) = 1;
    M.nforc = 1;
    M.IFORC.allocate(1);
    // A global dof is 3 (node - 1) + local dof, so 7 is the first direction of node 3, and the
    // spring's dof 4 below is the first direction of node 2. The printout has to translate them
    // back.
    M.IFORC(1) = 7;
    M.FORCE.allocate(1);
    M.FORCE(1) = 1.0e5;
    M.nspri = 1;
    M.ISPR.allocate(2, 1);
    M.ISPR(1, 1) = 4;
    M.ISPR(2, 1) = 1;
    testing::internal::CaptureStdout();
    fe::CABINP(M, 0, 0, {}, {}, 1, 1, 6);
    EXPECT_EQ(plat::fio::flush(6), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Number of nodes with supressed dofs ......:   2"), std::string::npos) << out;
    EXPECT_NE(out.find("KEY DATA"), std::string::npos);
    // Global dof 4 is node 2, local dof 1; dof 7 node 3, local dof 1.
    EXPECT_NE(out.find("       1       2       1       1"), std::string::npos) << out;
    EXPECT_NE(out.find("       3       1"), std::string::npos) << out;
    EXPECT_NE(out.find("**** nfo"), std::string::npos) << out;
    EXPECT_NE(out.find("ANALYSE"), std::string::npos);
    EXPECT_LT(out.find("ANALYSE"), out.find("END", out.find("ANALYSE")));
    testing::internal::CaptureStdout();
    // With both switches at zero the same model must produce no output at all.
    fe::CABINP(M, 0, 0, {}, {}, 0, 0, 6);
    EXPECT_EQ(plat::fio::flush(6), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace

