// The modal form of the linear LF model (MODALREP), the modal covariance
// under tabulated force spectra (MODCOV), the model and the force spectra
// moved to a point (MODTRF, SPCTRF), and the spectral bandwidth (SPCBWD).
#include "motion/modal.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/dvkerr.hpp"
#include "platform/lapack.hpp"

namespace motion {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;

// Builds the first-order system x' = A x + input and diagonalises it. One real solve gives M^-1 K,
// M^-1 B and M^-1, SGEEV gives the eigenpairs of A, and a complex solve projects the input onto
// the modes. The first two failures leave LAMBDA, V and GAMMA untouched; a failure of the last
// comes after LAMBDA and V have been filled.
void MODALREP(int /*msgunit*/, const plat::Array2<float>& m, const plat::Array2<float>& b,
              const plat::Array2<float>& k, CVector& lambda, CMatrix& v, CMatrix& gamma, int& istat) {
    const int n = static_cast<int>(std::max<long>(m.extent(1), 0));
    const int nn = 2 * n;
    // M^-1 [K | B | I] by one LU solve.
    std::vector<float> mc(static_cast<std::size_t>(n * n)), rhs(static_cast<std::size_t>(n * 3 * n), 0.0f);
    // The right-hand side is stored by columns as three n x n blocks: K in columns 1..n, B in
    // n+1..2n and the identity in 2n+1..3n. A copy of M is used because SGESV overwrites its
    // matrix with the LU factors.
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            const auto ij = static_cast<std::size_t>((i - 1) + (j - 1) * n);
            mc[ij] = m(i, j);
            rhs[ij] = k(i, j);
            rhs[ij + static_cast<std::size_t>(n * n)] = b(i, j);
        }
    for (int i = 1; i <= n; ++i) rhs[static_cast<std::size_t>((i - 1) + (2 * n + i - 1) * n)] = 1.0f;
    // Sized 2n, not n, because the CGESV call on the eigenvector matrix reuses it.
    std::vector<int> ipiv(static_cast<std::size_t>(std::max(nn, 1)));
    int info = 0;
    const int nrhs = 3 * n, lda = std::max(n, 1);
    if (n > 0) info = plat::lapack::SGESV(n, nrhs, mc, lda, ipiv, rhs, lda);
    if (info != 0) {
        istat = -1;
        frame::ERRTXT("MODALREP", "Singular mass matrix", 1);
        return;
    }
    // System matrix A (column-major, 2n x 2n) and input matrix (2n x n).
    std::vector<float> a(static_cast<std::size_t>(nn * nn), 0.0f);
    const auto at = [&](int i, int j) -> float& { return a[static_cast<std::size_t>((i - 1) + (j - 1) * nn)]; };
    const auto r = [&](int i, int j) { return rhs[static_cast<std::size_t>((i - 1) + (j - 1) * n)]; };
    // A = [0 I; -M^-1 K, -M^-1 B]. With n = 1, m = 2, b = 4, k = 10 the solve gives 5, 2 and 0.5,
    // so A = [0 1; -5 -2] and the eigenvalues are -1 + 2i and -1 - 2i.
    for (int i = 1; i <= n; ++i) at(i, n + i) = 1.0f;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            at(n + i, j) = -r(i, j);
            at(n + i, n + j) = -r(i, n + j);
        }
    std::vector<float> wr(static_cast<std::size_t>(nn)), wi(static_cast<std::size_t>(nn)),
        vr(static_cast<std::size_t>(nn * nn)), work(static_cast<std::size_t>(std::max(16 * n, 1)));
    // Left eigenvectors are not requested ('N'), so a single dummy element stands in for their
    // array.
    float vl = 0.0f;
    const int ldvl = 1, lwork = 16 * n, lda2 = std::max(nn, 1);
    info = 0;
    if (nn > 0)
        info = plat::lapack::SGEEV('N', 'V', nn, a, lda2, wr, wi, std::span<float>(&vl, 1), ldvl, vr, lda2, work, lwork);
    if (info != 0) {
        istat = -1;
        frame::ERRTXT("MODALREP", "SGEEV failed to compute eigensystem", 1);
        return;
    }
    lambda.fill(cfloat{});
    v.fill(cfloat{});
    const auto vrat = [&](int i, int j) { return vr[static_cast<std::size_t>((i - 1) + (j - 1) * nn)]; };
    const int rows = static_cast<int>(std::min<long>(v.extent(1), nn));
    for (int kk = 1; kk <= nn;) {
        const auto ks = static_cast<std::size_t>(kk - 1);
        // SGEEV returns an imaginary part of exactly zero for a real eigenvalue. The test on the
        // last index keeps the pair branch from reaching column 2n + 1.
        if (wi[ks] == 0.0f || kk == nn) {
            lambda(kk) = cfloat(wr[ks], 0.0f);
            for (int i = 1; i <= rows; ++i) v(i, kk) = cfloat(vrat(i, kk), 0.0f);
            kk += 1;
        } else {
            lambda(kk) = cfloat(wr[ks], wi[ks]);
            lambda(kk + 1) = cfloat(wr[ks], -wi[ks]);
            for (int i = 1; i <= rows; ++i) {
                // For a complex pair SGEEV stores the real part of the eigenvector in column kk
                // and the imaginary part in kk + 1; the second vector is the conjugate of the
                // first. Both columns are consumed, hence the step of two.
                v(i, kk) = cfloat(vrat(i, kk), vrat(i, kk + 1));
                v(i, kk + 1) = cfloat(vrat(i, kk), -vrat(i, kk + 1));
            }
            kk += 2;
        }
    }
    // Gamma = V^-1 (0; M^-1).
    gamma.fill(cfloat{});
    // Only the lower n rows of the right-hand side are non-zero: a force enters the velocity
    // equations, not the identity x' = x'.
    for (int i = 1; i <= n; ++i)
        for (int p = 1; p <= n; ++p) gamma(n + i, p) = cfloat(r(i, 2 * n + p), 0.0f);
    // CGESV destroys its matrix, so it works on a copy and V is still valid for the caller.
    std::vector<cfloat> vc(static_cast<std::size_t>(nn * nn));
    for (int j = 1; j <= nn; ++j)
        for (int i = 1; i <= nn; ++i) vc[static_cast<std::size_t>((i - 1) + (j - 1) * nn)] = v(i, j);
    info = 0;
    const int ldb = static_cast<int>(gamma.extent(1));
    // The solution replaces the right-hand side inside GAMMA itself, so its first extent, passed
    // as the leading dimension, must be at least 2n.
    if (nn > 0) info = plat::lapack::CGESV(nn, n, vc, lda2, ipiv, std::span<cfloat>(gamma.data(), gamma.size()), ldb);
    if (info != 0) {
        istat = -1;
        frame::ERRTXT("MODALREP", "CGESV failed", 1);
    }
}

// Each pair of modes is integrated in closed form, interval by interval. Partial fractions split
// H_j conj(H_i) into two simple poles over -(lambda_j + conj(lambda_i)), so a linear spectrum
// leaves one logarithm per pole and the common divisor can wait until the sum over frequencies is
// complete.
void MODCOV(const CVector& lambda, const CMatrix& gamma, const plat::Array3<float>& s, std::span<const float> omega,
            CMatrix& psi) {
    const int nm = static_cast<int>(gamma.extent(1));
    const int nc = static_cast<int>(gamma.extent(2));
    const int nf = static_cast<int>(omega.size());
    const cfloat ii(0.0f, 1.0f);
    std::vector<cfloat> u(static_cast<std::size_t>(nc));
    for (int i = 1; i <= nm; ++i) {
        const cfloat lci = std::conj(lambda(i));
        // PSI is Hermitian, so only j <= i is integrated and the other half is filled by
        // conjugation.
        for (int j = 1; j <= i; ++j) {
            const cfloat lj = lambda(j);
            cfloat t{};
            cfloat vprev{};
            for (int q = 1; q <= nf; ++q) {
                // Projects the force spectrum at this frequency onto the two modes: first S times
                // row j of GAMMA, then the product with the conjugate of row i.
                for (int p = 1; p <= nc; ++p) {
                    cfloat sum{};
                    for (int r = 1; r <= nc; ++r) sum += s(q, p, r) * gamma(j, r);
                    u[static_cast<std::size_t>(p - 1)] = sum;
                }
                cfloat vk{};
                for (int p = 1; p <= nc; ++p) vk += std::conj(gamma(i, p)) * u[static_cast<std::size_t>(p - 1)];
                // The first frequency only supplies the left end value of the first interval.
                if (q >= 2) {
                    const float w0 = omega[static_cast<std::size_t>(q - 2)], w1 = omega[static_cast<std::size_t>(q - 1)];
                    const float d = w1 - w0;
                    // The line through both end values. For w0 = 1, w1 = 2 with values 3 and 5 the
                    // slope is 2 and the intercept (2*3 - 1*5)/1 = 1. Two equal frequencies would
                    // divide by zero here.
                    const cfloat slope = (vk - vprev) / d;
                    const cfloat icpt = (w1 * vprev - w0 * vk) / d;
                    // The quotients of the end values in double precision, the logarithm in single.
                    const cdouble q1 = (cdouble(w1) + cdouble(0.0, 1.0) * cdouble(lj)) /
                                       (cdouble(w0) + cdouble(0.0, 1.0) * cdouble(lj));
                    const cdouble q2 = (cdouble(w1) - cdouble(0.0, 1.0) * cdouble(lci)) /
                                       (cdouble(w0) - cdouble(0.0, 1.0) * cdouble(lci));
                    // Taking the logarithm of the quotient, not the difference of two logarithms,
                    // avoids a branch jump: along the interval w + i lambda_j keeps the constant
                    // imaginary part Re(lambda_j), so its argument turns by less than pi and the
                    // principal value is right.
                    const cfloat l1 = std::log(cfloat(q1)), l2 = std::log(cfloat(q2));
                    // The terms proportional to slope times interval width from the two poles
                    // cancel, so only the logarithms remain.
                    t += (lj * slope + ii * icpt) * l1 + (lci * slope - ii * icpt) * l2;
                }
                vprev = vk;
            }
            const cfloat rr = cfloat(cdouble(t) / (cdouble(lj) + cdouble(lci)));
            psi(j, i) = rr;
            psi(i, j) = std::conj(rr);
        }
    }
}

namespace {

bool any_nonzero(std::span<const float> v) {
    return std::any_of(v.begin(), v.end(), [](float x) { return x != 0.0f; });
}

// Missing entries read as zero, so a planar caller may pass a shorter POINT or ANGLES.
float at(std::span<const float> v, std::size_t i) { return i < v.size() ? v[i] : 0.0f; }

// The lever-arm matrix: a force record at the origin (F, m) becomes (F, m - r x F).
plat::Array2<float> lever_arm(int n, std::span<const float> r) {
    // Only the diagonal and the lever entries are assigned below, so the remaining entries have to
    // start at zero.
    plat::Array2<float> t(n, n);
    for (int i = 1; i <= n; ++i) t(i, i) = 1.0f;
    const float r1 = at(r, 0), r2 = at(r, 1), r3 = at(r, 2);
    if (n == 3) {
        // The planar case has two forces and one moment. With r = (2, 1), F = (0, 10) and m = 50
        // the last row gives 50 + 1*0 - 2*10 = 30.
        t(3, 1) = r2;
        t(3, 2) = -r1;
    } else {
        t(4, 2) = r3;
        t(4, 3) = -r2;
        t(5, 1) = -r3;
        t(5, 3) = r1;
        t(6, 1) = r2;
        t(6, 2) = -r1;
    }
    return t;
}

// The rotation into the axes turned by a1 about x3 and then a2 about the turned x2.
plat::Array2<float> rotation(int n, std::span<const float> a) {
    plat::Array2<float> q(n, n);
    const float c1 = std::cos(at(a, 0)), s1 = std::sin(at(a, 0));
    // The planar model uses the first angle alone; its moment about x3 is unchanged by the turn.
    if (n == 3) {
        q(1, 1) = c1;
        q(1, 2) = s1;
        q(2, 1) = -s1;
        q(2, 2) = c1;
        q(3, 3) = 1.0f;
        return q;
    }
    const float c2 = std::cos(at(a, 1)), s2 = std::sin(at(a, 1));
    // The rows are the turned axes in the old ones. With a1 = pi/2 and a2 = 0 a force (0, 10, 0)
    // becomes (10, 0, 0) to rounding. The same block serves forces and moments.
    const float q3[3][3] = {{c1 * c2, s1 * c2, -s2}, {-s1, c1, 0.0f}, {c1 * s2, s1 * s2, c2}};
    for (int blk = 0; blk < 2; ++blk)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) q(3 * blk + i + 1, 3 * blk + j + 1) = q3[i][j];
    return q;
}

// X := T X T' for the n x n matrix read and written through GET/SET.
template <class Get, class Set>
void congruence(const plat::Array2<float>& t, int n, Get get, Set set) {
    // X is only read while T X is formed and only written at the end, so GET and SET may address
    // the same storage.
    plat::Array2<float> tx(n, n), r(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            float sum = 0.0f;
            for (int l = 1; l <= n; ++l) sum += t(i, l) * get(l, j);
            tx(i, j) = sum;
        }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            float sum = 0.0f;
            for (int l = 1; l <= n; ++l) sum += tx(i, l) * t(j, l);
            r(i, j) = sum;
        }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) set(i, j, r(i, j));
}

void congruence(const plat::Array2<float>& t, int n, plat::Array2<float>& x) {
    congruence(t, n, [&](int i, int j) { return x(i, j); }, [&](int i, int j, float val) { x(i, j) = val; });
}

}  // namespace

void MODTRF(std::span<const float> point, std::span<const float> angles, plat::Array2<float>& m,
            plat::Array2<float>& b, plat::Array2<float>& k, int& istat) {
    const int n = static_cast<int>(std::max<long>(m.extent(1), 0));
    // All extents are checked before anything is changed, so a rejected call cannot leave one
    // matrix moved and another not.
    if ((n != 3 && n != 6) || b.extent(1) != n || k.extent(1) != n || m.extent(2) != n || b.extent(2) != n ||
        k.extent(2) != n) {
        istat = -1;
        return;
    }
    // The lever arm comes first because POINT is given in the unturned axes; after the rotation
    // its coordinates would no longer match the matrices.
    if (any_nonzero(point)) {
        const auto t = lever_arm(n, point);
        for (auto* x : {&m, &b, &k}) congruence(t, n, *x);
    }
    if (any_nonzero(angles)) {
        const auto q = rotation(n, angles);
        for (auto* x : {&m, &b, &k}) congruence(q, n, *x);
    }
}

void SPCTRF(std::span<const float> point, std::span<const float> angles, plat::Array3<float>& s, int& istat) {
    const int n = static_cast<int>(std::max<long>(s.extent(2), 0));
    const int nf = static_cast<int>(std::max<long>(s.extent(1), 0));
    if ((n != 3 && n != 6) || s.extent(3) != n) {
        istat = -1;
        return;
    }
    // Every frequency slice goes through the same congruence. The spectra must be moved with the
    // same POINT and ANGLES as the matrices, or model and excitation refer to different axes.
    const auto move_all = [&](const plat::Array2<float>& t) {
        for (int f = 1; f <= nf; ++f)
            congruence(t, n, [&](int i, int j) { return s(f, i, j); },
                       [&](int i, int j, float val) { s(f, i, j) = val; });
    };
    if (any_nonzero(point)) move_all(lever_arm(n, point));
    if (any_nonzero(angles)) move_all(rotation(n, angles));
}

float SPCBWD(int n, std::span<const float> omega, std::span<const float> s) {
    // N is cut to the shorter of the two lists, so neither is read past its end.
    const int nn = std::min({n, static_cast<int>(omega.size()), static_cast<int>(s.size())});
    if (nn < 2) return 0.0f;
    float a = 0.0f, b = 0.0f;
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(nn); ++i) {
        const float dw = omega[i + 1] - omega[i];
        a += 0.5f * (s[i] + s[i + 1]) * dw;
        b += 0.5f * (s[i] * s[i] + s[i + 1] * s[i + 1]) * dw;
    }
    // The ratio does not depend on the height of S. A flat spectrum of 2 from 0.5 to 0.9 gives a =
    // 0.8 and b = 1.6, hence 0.64/1.6 = 0.4, its own width.
    return b == 0.0f ? 0.0f : a * a / b;
}

}  // namespace motion
