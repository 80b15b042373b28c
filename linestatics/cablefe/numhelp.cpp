// Numerical helpers of the cable statics: the symmetric band solver, vector
// norms and operations, two-point interpolation and bisection search.
#include <algorithm>
#include <cmath>

#include "linestatics/cablefe/cablefe.hpp"

namespace linestatics {

// Works on the caller's arrays in place and keeps no state between calls. Matrix, equation and
// search indices count from 1 and pass through u, while the plain vector loops count from 0. Only
// BANSOL has an order of calls: a factorization overwrites the matrix, and later calls can reuse
// it for new right-hand sides. The vector, update and search routines take the caller's counts as
// given, without comparing them with the span lengths.
void DZERO(std::span<double> A, int M, int N) {
    const long n = static_cast<long>(M) * static_cast<long>(N);
    if (n < 1) return;
    std::fill_n(A.begin(), std::min<std::size_t>(static_cast<std::size_t>(n), A.size()), 0.0);
}

namespace fe {

namespace {
// The index must be at least 1, since 0 would wrap to a huge offset.
inline std::size_t u(int i) { return static_cast<std::size_t>(i - 1); }
}  // namespace

// Factors the matrix as U^T D U, with U unit upper triangular. By absolute value, mode 1 factors,
// 2 factors and solves, 3 solves with factors already in A, 4 does only the forward reduction and
// 5 only the scaling and back substitution, so 4 followed by 5 equals 3. On success a negative
// mode is replaced by the number of negative pivots, which is 0 when nothing was factored.
void BANSOL(std::span<double> A, std::span<double> b, double tol, int n, int nbw, int nrhs, int /*unit*/, int& mode,
            int& status) {
    const int md = std::abs(mode);
    if (md < 1 || md > 5 || n < 1 || nbw < 1 || A.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(nbw) ||
        (md >= 2 && b.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(std::max(nrhs, 0)))) {
        status = -1;
        return;
    }
    status = 0;
    // Column jc of row i holds matrix element (i, i + jc - 1), so column 1 is the diagonal and
    // only the upper band is stored.
    auto a = [&](int i, int jc) -> double& { return A[u(i) + static_cast<std::size_t>(jc - 1) * static_cast<std::size_t>(n)]; };
    const bool factorize = md == 1 || md == 2;
    int nneg = 0;
    if (n == 1 || nbw == 1) {
        // A diagonal matrix.
        if (factorize) {
            for (int i = 1; i <= n; ++i) {
                if (a(i, 1) == 0.0) {
                    status = -2;
                    return;
                }
                if (a(i, 1) < 0.0) ++nneg;
                a(i, 1) = 1.0 / a(i, 1);
            }
        }
        if (md != 1 && md != 4)
            for (int r = 0; r < nrhs; ++r)
                for (int i = 1; i <= n; ++i) b[u(i) + static_cast<std::size_t>(r * n)] *= a(i, 1);
        if (mode < 0) mode = nneg;
        return;
    }
    if (factorize) {
        for (int i = 1; i <= n; ++i) {
            const double aii = a(i, 1);
            // Subtract the contributions of the earlier rows within the band.
            for (int k = std::max(1, i - nbw + 1); k < i; ++k) {
                const double uki = a(k, i - k + 1);
                if (uki == 0.0) continue;
                // Row k is finished, so its diagonal slot holds the reciprocal pivot. For the
                // matrix (4, 2; 2, 3), row 1 leaves 0.25 and 0.5, then f = 0.5 * 4 = 2 and the
                // second pivot is 3 - 2 * 0.5 = 2.
                const double dk = 1.0 / a(k, 1);
                const double f = uki * dk;
                const int jmax = std::min(n, k + nbw - 1);
                for (int j = i; j <= jmax; ++j) a(i, j - i + 1) -= f * a(k, j - k + 1);
            }
            const double di = a(i, 1);
            if (di == 0.0) {
                status = -2;
                return;
            }
            // Compares the pivot with the diagonal before subtraction; row 1 has nothing
            // subtracted. Earlier rows are already overwritten on this return, so A must be
            // refilled before another factorization.
            if (i > 1 && std::fabs(di) <= tol * std::fabs(aii)) {
                status = -3;
                return;
            }
            if (di < 0.0) ++nneg;
            const int jmax = std::min(n, i + nbw - 1);
            for (int j = i + 1; j <= jmax; ++j) a(i, j - i + 1) /= di;
            a(i, 1) = 1.0 / di;
        }
        for (int jc = 2; jc <= nbw; ++jc) a(n, jc) = 0.0;
    }
    if (md >= 2) {
        for (int r = 0; r < nrhs; ++r) {
            double* x = b.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(n);
            if (md == 2 || md == 3 || md == 4) {  // forward reduction: U^T y = b
                for (int i = 1; i <= n; ++i) {
                    const double xi = x[i - 1];
                    if (xi == 0.0) continue;
                    const int jmax = std::min(n, i + nbw - 1);
                    for (int j = i + 1; j <= jmax; ++j) x[j - 1] -= a(i, j - i + 1) * xi;
                }
            }
            if (md == 2 || md == 3 || md == 5) {  // scaling and back substitution
                for (int i = 1; i <= n; ++i) x[i - 1] *= a(i, 1);
                for (int i = n; i >= 1; --i) {
                    const int jmax = std::min(n, i + nbw - 1);
                    double s = x[i - 1];
                    for (int j = i + 1; j <= jmax; ++j) s -= a(i, j - i + 1) * x[j - 1];
                    x[i - 1] = s;
                }
            }
        }
    }
    if (mode < 0) mode = nneg;
}

// Any type other than 1 or 2 gives the largest magnitude: (3, -4) yields 7, 5 and 4 for types 1, 2
// and 3.
double VNORM(std::span<const double> x, int n, int type) {
    if (n < 1) return 0.0;
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = std::fabs(x[static_cast<std::size_t>(i)]);
        if (type == 1) s += v;
        else if (type == 2) s += v * v;
        else s = std::max(s, v);
    }
    return type == 2 ? std::sqrt(s) : s;
}

void VSCAL(std::span<double> x, int n, double c) {
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] *= c;
}

void VADDC(int n, std::span<double> x, double c) {
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] += c;
}

double VMEAN(std::span<const double> x, int n) {
    if (n < 1) return 0.0;
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += x[static_cast<std::size_t>(i)];
    return s / n;
}

void DVCOPY(std::span<const double> x, std::span<double> y, int n) {
    for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)];
}

// An equation number of zero or less leaves its coordinate unchanged.
void CRDUPD(int ndof, std::span<const int> eq, std::span<double> coord, std::span<const double> dx) {
    for (int g = 1; g <= ndof; ++g) {
        const int e = eq[u(g)];
        if (e > 0) coord[u(g)] += dx[u(e)];
    }
}

// Points outside the interval are extrapolated; x1 and x2 must differ.
float LINIP2(float x1, float y1, float x2, float y2, float x) { return ((x2 - x) * y1 + (x - x1) * y2) / (x2 - x1); }
float SLOPE2(float x1, float y1, float x2, float y2) { return (y2 - y1) / (x2 - x1); }
double LINIP8(double x1, double y1, double x2, double y2, double x) {
    return ((x2 - x) * y1 + (x - x1) * y2) / (x2 - x1);
}
double SLOPE8(double x1, double y1, double x2, double y2) { return (y2 - y1) / (x2 - x1); }

// Returns the 1-based position of the last entry not past x, or 0 when x lies before the first. In
// (1, 3, 5), x = 3 gives 2 and x = 9 gives 3.
int BINSR8(std::span<const double> table, int n, double x) {
    if (n < 1) return 0;
    const bool ascending = table[u(n)] > table[0];
    // Both bounds start outside the table and are never read, because mid stays strictly between
    // them.
    int lo = 0, hi = n + 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const double t = table[u(mid)];
        if (ascending ? t <= x : t >= x) lo = mid;
        else hi = mid;
    }
    return lo;
}

}  // namespace fe
}  // namespace linestatics
