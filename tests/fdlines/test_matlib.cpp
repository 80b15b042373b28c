// The matrix-assembly library against independent computations: COMSOL
// against LAPACK's complex symmetric solver (zsysv) on random skyline
// matrices and on an assembled line; PRASS and ADDEM against a dense
// assembly of the constraint transformation.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <random>
#include <vector>

#include "fdlines/matlib.hpp"
#include "line_fixture.hpp"

// Checks the skyline solver and the assembly routines by holding the same problem twice, once in
// packed skyline form for the library and once as a full matrix for the reference. The solver
// tests fill both forms from the same coefficients, run COMSOL on the packed one and zsysv on the
// dense one, and compare the solutions. The assembly test calls PRASS first, because its equation
// numbers and column positions size the arrays and steer ADDEM, and then forms the constrained
// products by plain loops. Further tests pin down the error codes. Library indices count from 1,
// while the vectors here count from 0, hence the many "- 1" terms.
extern "C" void zsysv_(const char* uplo, const int* n, const int* nrhs, std::complex<double>* a, const int* lda,
                       int* ipiv, std::complex<double>* b, const int* ldb, std::complex<double>* work,
                       const int* lwork, int* info);

namespace {

using cplx = std::complex<double>;

/// Dense solution of the symmetric (not Hermitian) system by zsysv.
std::vector<cplx> lapack_solve(std::vector<cplx> a, std::vector<cplx> b, int n, int nrhs) {
    std::vector<int> ipiv(n);
    int lwork = 64 * n, info = 0;
    std::vector<cplx> work(lwork);
    // zsysv reads only the upper triangle and overwrites both the matrix and the right-hand side,
    // which comes back as the solution. The by-value parameters keep the caller's data intact.
    zsysv_("U", &n, &nrhs, a.data(), &n, ipiv.data(), b.data(), &n, work.data(), &lwork, &info);
    EXPECT_EQ(info, 0);
    return b;
}

struct Sky {
    int n;
    // Entry j - 1 is the 1-based position of the diagonal of column j; the column height is its
    // difference from the entry before. Heights 1, 2, 1 give 1, 3, 4, and entry (i, j) sits at
    // msky(j) - (j - i).
    std::vector<int> msky;
    std::vector<double> a;   // complex pairs at the skyline positions
    std::vector<cplx> dense; // the full symmetric matrix, column-major
};

// Draws column heights from 1 to 7, cut to j so that no column reaches above row 1. Entries
// outside the skyline stay zero in the dense matrix, so both forms describe the same system.
Sky random_skyline(int n, std::mt19937& rng) {
    std::uniform_int_distribution<int> hdist(1, 7);
    std::uniform_real_distribution<double> v(-1.0, 1.0);
    Sky s{n, std::vector<int>(n), {}, std::vector<cplx>(static_cast<std::size_t>(n) * n)};
    int pos = 0;
    for (int j = 1; j <= n; ++j) {
        const int h = std::min(j, hdist(rng));
        pos += h;
        s.msky[j - 1] = pos;
        for (int i = j - h + 1; i <= j; ++i) {
            cplx x(v(rng), v(rng));
            if (i == j) x += cplx(8.0, 3.0);  // well conditioned, complex diagonal
            s.dense[(j - 1) * n + (i - 1)] = x;
            s.dense[(i - 1) * n + (j - 1)] = x;
        }
    }
    // The packed array can only be sized now, since pos has become the total number of stored
    // entries; each takes two doubles. Entry p occupies the 0-based places 2(p - 1) and 2(p - 1) +
    // 1.
    s.a.resize(2 * static_cast<std::size_t>(pos));
    for (int j = 1; j <= n; ++j) {
        const int h = s.msky[j - 1] - (j == 1 ? 0 : s.msky[j - 2]);
        for (int i = j - h + 1; i <= j; ++i) {
            const int p = s.msky[j - 1] - (j - i);
            s.a[2 * (p - 1)] = s.dense[(j - 1) * n + (i - 1)].real();
            s.a[2 * (p - 1) + 1] = s.dense[(j - 1) * n + (i - 1)].imag();
        }
    }
    return s;
}

TEST(Comsol, AgreesWithZsysvOnRandomSkylines) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> v(-1.0, 1.0);
    // The sizes run from a single equation, which has nothing to eliminate, to orders well above
    // the greatest column height of 7, where the profile really leaves entries out.
    for (int n : {1, 2, 5, 17, 60}) {
        Sky s = random_skyline(n, rng);
        const int nrhs = 3;
        std::vector<cplx> b(static_cast<std::size_t>(n) * nrhs);
        for (cplx& x : b) x = cplx(v(rng), v(rng));
        const std::vector<cplx> ref = lapack_solve(s.dense, b, n, nrhs);
        std::vector<double> bb(2 * b.size());
        for (std::size_t k = 0; k < b.size(); ++k) {
            bb[2 * k] = b[k].real();
            bb[2 * k + 1] = b[k].imag();
        }
        int ierr = 99;
        // The length argument counts doubles per right-hand side, hence 2 * n. Mode 3 factorises
        // and solves in one call, and the solution replaces the loads in bb.
        fdlines::COMSOL(s.a, bb, s.msky, 1.0e-6, 2 * n, nrhs, 6, 3, ierr);
        ASSERT_EQ(ierr, 0) << n;
        for (std::size_t k = 0; k < b.size(); ++k) {
            EXPECT_NEAR(bb[2 * k], ref[k].real(), 1e-11) << n << " " << k;
            EXPECT_NEAR(bb[2 * k + 1], ref[k].imag(), 1e-11) << n << " " << k;
        }
    }
}

TEST(Comsol, FactoriseOnceThenSolveInSteps) {
    std::mt19937 rng(7);
    Sky s = random_skyline(12, rng);
    std::vector<cplx> b(12, cplx(1.0, -2.0));
    const std::vector<cplx> ref = lapack_solve(s.dense, b, 12, 1);
    std::vector<double> bb(24);
    for (int k = 0; k < 12; ++k) {
        bb[2 * k] = 1.0;
        bb[2 * k + 1] = -2.0;
    }
    int ierr = 0;
    // The three calls must keep this order: s.a carries the factors from the first to the other
    // two, and bb carries the load, then the reduced load, then the solution. Factorising must
    // therefore leave bb alone.
    fdlines::COMSOL(s.a, bb, s.msky, 1.0e-6, 24, 1, 6, 1, ierr);  // factorise
    ASSERT_EQ(ierr, 0);
    fdlines::COMSOL(s.a, bb, s.msky, 1.0e-6, 24, 1, 6, 5, ierr);  // reduce
    fdlines::COMSOL(s.a, bb, s.msky, 1.0e-6, 24, 1, 6, 6, ierr);  // back-substitute
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(bb[2 * k], ref[k].real(), 1e-12);
}

TEST(Comsol, ReportsItsFailures) {
    // A zero pivot in equation 2 of a 2 x 2 matrix [[1, 1], [1, 1]].
    std::vector<int> msky{1, 3};
    // Positions 1, 2 and 3 hold a11, a12 and a22 as pairs. Eliminating the first equation leaves
    // d2 = 1 - 1 * 1 / 1 = 0, reported as -3.
    std::vector<double> a{1, 0, 1, 0, 1, 0};
    std::vector<double> b(4, 1.0);
    int ierr = 0;
    fdlines::COMSOL(a, b, msky, 1.0e-6, 4, 1, -1, 3, ierr);
    EXPECT_EQ(ierr, -3);
    // Stability: d2 = 1 - 1/1.0001 is 1e-4 of a22 = 1: fails with EPS 1e-3, passes with 1e-5.
    for (auto [eps, want] : {std::pair{1.0e-3, -4}, std::pair{1.0e-5, 0}}) {
        // Built anew in each pass, because the factorisation works in place and the second
        // tolerance must see the original matrix.
        std::vector<double> a2{1.0001, 0, 1, 0, 1, 0};
        fdlines::COMSOL(a2, b, msky, eps, 4, 1, -1, 1, ierr);
        EXPECT_EQ(ierr, want) << eps;
    }
    // Three calls with one bad argument each, all answered with -1: a length of 1, too short for
    // one complex equation; no right-hand side; and the unknown mode 7.
    fdlines::COMSOL(a, b, msky, 1.0e-6, 1, 1, -1, 3, ierr);
    EXPECT_EQ(ierr, -1);
    fdlines::COMSOL(a, b, msky, 1.0e-6, 4, 0, -1, 3, ierr);
    EXPECT_EQ(ierr, -1);
    fdlines::COMSOL(a, b, msky, 1.0e-6, 4, 1, -1, 7, ierr);
    EXPECT_EQ(ierr, -1);
    // A single equation only divides.
    std::vector<int> m1{1};
    // 4 / (2i) = -2i. The pivot has no real part, so a zero test on the real part alone would
    // wrongly reject it.
    std::vector<double> a1{0.0, 2.0}, b1{4.0, 0.0};
    fdlines::COMSOL(a1, b1, m1, 1.0e-6, 2, 1, -1, 3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(b1[0], 0.0);
    EXPECT_DOUBLE_EQ(b1[1], -2.0);
}

/// A chain of NEL two-node elements with NPN degrees of freedom per node and
/// the constraint equations given: PRASS, then every element matrix added by
/// ADDEM, compared with the dense T^T K T and the loads -T^T K c of the
/// transformation u = T v + c.
TEST(Prass, AssemblyAgreesWithDenseConstraintTransformation) {
    const int nel = 6, npn = 2, nnod = nel + 1, ndof = npn * nnod;
    // The pointer arrays have one entry more than there are nodes or elements, so that the end of
    // the last one can be read like the others: mpndof ends with 15 = ndof + 1.
    std::vector<int> mpndof(nnod + 1), mpelnd(nel + 1), melnd(2 * nel), msc(ndof, 1);
    for (int n = 1; n <= nnod + 1; ++n) mpndof[n - 1] = npn * (n - 1) + 1;
    for (int e = 1; e <= nel + 1; ++e) mpelnd[e - 1] = 2 * e - 1;
    for (int e = 1; e <= nel; ++e) {
        melnd[2 * e - 2] = e;
        melnd[2 * e - 1] = e + 1;
    }
    // dof 1, 2 prescribed (c0 = 0.3, -0.2); dof 7 depends on dofs 3 and 12 with
    // constant 0.1; dof 14 prescribed; dof 5 retained (numbered last).
    msc[0] = msc[1] = msc[6] = msc[13] = 0;
    msc[4] = 2;
    // Equation c occupies the entries from mpmceq(c) up to the one before mpmceq(c + 1). The first
    // names the constrained dof and holds its constant, the rest name the dofs it follows and
    // their factors. Equation 3 covers entries 3 to 5: u7 = 0.1 + 0.5 u3 - 0.7 u12.
    std::vector<int> mpmceq{1, 2, 3, 6, 7}, mceqdf{1, 2, 7, 3, 12, 14};
    std::vector<double> ceqcof{0.3, -0.2, 0.1, 0.5, -0.7, 0.25};
    std::vector<int> meleq(4), mdofeq(ndof), msky(ndof);
    fdlines::Msamp msamp;
    msamp.nnod = nnod;
    msamp.nel = nel;
    msamp.ndof = ndof;
    msamp.nceq = 4;
    int ierr = 0;
    fdlines::PRASS(mpndof, mpelnd, melnd, msc, mpmceq, mceqdf, 6, msamp, meleq, mdofeq, msky, ierr);
    ASSERT_EQ(ierr, 0);
    const int neq = msamp.neq;
    EXPECT_EQ(neq, ndof - 4);
    EXPECT_EQ(msamp.npres, 3);  // prescribed
    EXPECT_EQ(msamp.ndep, 1);   // dependent
    EXPECT_EQ(mdofeq[4], neq); // the retained dof comes last
    // A constrained dof has no equation of its own; it carries the negative number of its
    // constraint equation, here the third.
    EXPECT_EQ(mdofeq[6], -3);

    // Dense transformation u = T v + c over all dofs; prescribed columns split.
    std::vector<double> T(static_cast<std::size_t>(ndof) * neq, 0.0), C(static_cast<std::size_t>(ndof) * 3, 0.0);
    for (int i = 1; i <= ndof; ++i)
        if (mdofeq[i - 1] > 0) T[(mdofeq[i - 1] - 1) * ndof + i - 1] = 1.0;
    // One column per prescribed dof. Dof 14 belongs to the fourth constraint equation but takes
    // the third column, because the dependent dof 7 gets none.
    C[0 * ndof + 0] = 0.3;
    C[1 * ndof + 1] = -0.2;
    C[2 * ndof + 13] = 0.25;
    T[(mdofeq[2] - 1) * ndof + 6] = 0.5;
    T[(mdofeq[11] - 1) * ndof + 6] = -0.7;
    std::vector<double> Cdep(ndof, 0.0);
    // The constant of the dependent dof belongs to no prescribed motion, so it is kept apart and
    // enters only the total load s1.
    Cdep[6] = 0.1;

    std::mt19937 rng(3);
    std::uniform_real_distribution<double> v(-1.0, 1.0);
    std::vector<double> K(static_cast<std::size_t>(ndof) * ndof, 0.0);
    std::vector<double> sysk(msamp.nsky, 0.0), sysv(static_cast<std::size_t>(neq) * 3, 0.0), sysv1(neq, 0.0);
    std::vector<double> dummy(1);
    for (int e = 1; e <= nel; ++e) {
        std::vector<double> em(16);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i <= j; ++i) em[j * 4 + i] = em[i * 4 + j] = v(rng) + (i == j ? 3.0 : 0.0);
        // The dofs of element e follow one another from npn * (e - 1), as its nodes are e and e +
        // 1. Adding sums the contributions at the shared nodes.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) K[(npn * (e - 1) + j) * ndof + npn * (e - 1) + i] += em[j * 4 + i];
        // NSV 3 equals the number of prescribed dofs and asks for one load column for each. The
        // call with -1 gathers all constants into one vector; it gets a one-element array in place
        // of the stiffness, so it must add to the load only.
        fdlines::ADDEM(em, ceqcof, msamp, mpndof, mdofeq, mpelnd, melnd, mpmceq, mceqdf, msky, e, 4, 6, 3, sysk, sysv,
                       meleq, ierr);
        ASSERT_EQ(ierr, 0);
        fdlines::ADDEM(em, ceqcof, msamp, mpndof, mdofeq, mpelnd, melnd, mpmceq, mceqdf, msky, e, 4, 6, -1, dummy,
                       sysv1, meleq, ierr);
        ASSERT_EQ(ierr, 0);
    }
    // Reference T^T K T and -T^T K C.
    for (int q = 1; q <= neq; ++q)
        for (int p = 1; p <= q; ++p) {
            double s = 0.0;
            for (int i = 0; i < ndof; ++i)
                for (int j = 0; j < ndof; ++j) s += T[(p - 1) * ndof + i] * K[j * ndof + i] * T[(q - 1) * ndof + j];
            const int h = msky[q - 1] - (q == 1 ? 0 : msky[q - 2]);
            // Dofs 3 and 12 share no element and couple only through dof 7. This branch fails if
            // PRASS left such a coupling out of the column heights.
            if (p < q - h + 1) {
                EXPECT_NEAR(s, 0.0, 1e-12) << "outside the skyline " << p << " " << q;
            } else {
                EXPECT_NEAR(sysk[msky[q - 1] - (q - p) - 1], s, 1e-12) << p << " " << q;
            }
        }
    for (int c = 0; c < 3; ++c)
        for (int q = 1; q <= neq; ++q) {
            double s = 0.0, s1 = 0.0;
            for (int i = 0; i < ndof; ++i)
                for (int j = 0; j < ndof; ++j) {
                    s -= T[(q - 1) * ndof + i] * K[j * ndof + i] * C[c * ndof + j];
                    s1 -= T[(q - 1) * ndof + i] * K[j * ndof + i] * (C[0 * ndof + j] + C[ndof + j] + C[2 * ndof + j] + Cdep[j]);
                }
            EXPECT_NEAR(sysv[c * neq + q - 1], s, 1e-12) << c << " " << q;
            if (c == 0) {
                EXPECT_NEAR(sysv1[q - 1], s1, 1e-12) << q;
            }
        }
}

TEST(Prass, CountsEveryErrorAndAddemChecksItsArguments) {
    std::vector<int> mpndof{1, 3, 5}, mpelnd{1, 3}, melnd{1, 2}, msc{1, 5, 1, -1};
    std::vector<int> mpmceq{1}, mceqdf{1}, meleq(4), mdofeq(4), msky(4);
    fdlines::Msamp msamp;
    msamp.nnod = 2;
    msamp.nel = 1;
    msamp.ndof = 4;
    int ierr = 0;
    fdlines::PRASS(mpndof, mpelnd, melnd, msc, mpmceq, mceqdf, 0, msamp, meleq, mdofeq, msky, ierr);
    EXPECT_EQ(ierr, -2);  // two illegal status codes, nothing printed with IW 0
    msamp.ndof = 5;       // inconsistent dof count
    fdlines::PRASS(mpndof, mpelnd, melnd, msc, mpmceq, mceqdf, 0, msamp, meleq, mdofeq, msky, ierr);
    // The illegal codes are still in msc, so -1 instead of a count shows that the dof total is
    // checked before the codes.
    EXPECT_EQ(ierr, -1);

    fdtest::Line l = fdtest::taut_wire(4);
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    std::vector<double> em(36, 1.0), sv(100);
    fdlines::ADDEM(em, m.CEQCOF.all(), m.MSAMP, m.MPNDOF.all(), m.MDOFEQ.all(), m.MPELND.all(), m.MELND.all(),
                   m.MPMCEQ.all(), m.MCEQDF.all(), m.MSKY.all(), 5, 6, 0, 0, m.sysk.all(), sv, meleq, ierr);
    EXPECT_EQ(ierr, -1);  // element 5 of 4
    fdlines::ADDEM(em, m.CEQCOF.all(), m.MSAMP, m.MPNDOF.all(), m.MDOFEQ.all(), m.MPELND.all(), m.MELND.all(),
                   m.MPMCEQ.all(), m.MCEQDF.all(), m.MSKY.all(), 1, 6, 0, 3, m.sysk.all(), sv, meleq, ierr);
    EXPECT_EQ(ierr, -1);  // NSV 3 with 6 prescribed dofs
}

TEST(Comsol, SolvesTheAssembledDynamicSystemAsZsysv) {
    fdtest::Line l = fdtest::taut_wire(10);
    fdlines::FdModel m;
    ASSERT_EQ(fdtest::build(l, m), 0);
    const int neq = m.MSAMP.neq, nsky = m.MSAMP.nsky;
    EXPECT_EQ(neq, 27);
    EXPECT_EQ(m.MSAMP.npres, 6);
    // A node couples only with itself and its predecessor in the upper triangle, which gives at
    // most 3 + 3 rows.
    EXPECT_LE(m.MSAMP.maxcol, 6);  // a chain numbered along the line
    const double w = 0.8;
    std::vector<double> a(2 * nsky);
    std::vector<cplx> dense(static_cast<std::size_t>(neq) * neq);
    for (int j = 1; j <= neq; ++j) {
        const int h = m.MSKY(j) - (j == 1 ? 0 : m.MSKY(j - 1));
        for (int i = j - h + 1; i <= j; ++i) {
            const int p = m.MSKY(j) - (j - i);
            // Dynamic stiffness K - w^2 M - i w C with C = 0.05 K, in the exp(-i w t) convention.
            // At w = 0.8 the factors are 1 - 0.04i on K and 0.64 on M.
            const cplx x(m.sysk(p) - w * w * m.sysm(p), -w * 0.05 * m.sysk(p));
            a[2 * (p - 1)] = x.real();
            a[2 * (p - 1) + 1] = x.imag();
            dense[(j - 1) * neq + i - 1] = dense[(i - 1) * neq + j - 1] = x;
        }
    }
    std::vector<cplx> b(neq);
    std::vector<double> bb(2 * neq);
    for (int k = 0; k < neq; ++k) {
        // The load columns lie one behind the other, so 5 * neq = 135 skips the first five
        // prescribed dofs. The loads are real, and the imaginary parts of bb stay at their initial
        // zero.
        b[k] = cplx(m.rhs(k + 1 + 5 * neq), 0.0);  // the load of a unit vertical fairlead motion
        bb[2 * k] = b[k].real();
    }
    const std::vector<cplx> ref = lapack_solve(dense, b, neq, 1);
    int ierr = 0;
    fdlines::COMSOL(a, bb, m.MSKY.all(), 1.0e-6, 2 * neq, 1, 6, 3, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 0; k < neq; ++k) {
        // The tolerance is absolute for small components and relative for large ones.
        EXPECT_NEAR(bb[2 * k], ref[k].real(), 1e-9 * (1.0 + std::abs(ref[k])));
        EXPECT_NEAR(bb[2 * k + 1], ref[k].imag(), 1e-9 * (1.0 + std::abs(ref[k])));
    }
}

}  // namespace
