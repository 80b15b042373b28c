// The weighted minimum-norm distribution of a required force among thrusters
// and mooring lines: set-up of the gain matrix and the solve.
#include "positioning/optfor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "positioning/matrix.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "platform/fio.hpp"

namespace positioning {

namespace {

inline std::size_t at(int i, int j, int ld) {
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ld);
}
inline std::size_t ix(int i) { return static_cast<std::size_t>(i - 1); }

// The report of a set-up whose units do not span the controlled axes.
void report_span(int iunit, int nt, int nl, std::span<const int, 3> mask) {
    const int count = static_cast<int>(std::count_if(mask.begin(), mask.end(), [](int m) { return m != 0; }));
    // Stays 4 when there are neither thrusters nor lines, the one case in which no branch below
    // replaces the message.
    int number = 4;
    std::string line = "Error due to singular matrix";
    if (nt > 0 && nl > 0) {
        number = 1;
        line = plat::fio::format("(A,I2,A)", "Thrusters and mooring lines do not span", count, " dimensions");
    } else if (nt > 0) {
        number = 2;
        line = plat::fio::format("(A,I2,A)", "Thrusters do not span", count, " dimensions");
    } else if (nl > 0) {
        number = 3;
        line = plat::fio::format("(A,I2,A)", "Mooring lines do not span", count, " dimensions");
    }
    frame::DVKERR("OPTFOR", number, line, 1, iunit);
}

// Builds A, the weights and G for the NL lines and NT thrusters (N
// unknowns).  False when A W A^T is singular.
bool set_up(const OptforLines& L, const OptforThrusters& T, int nl, int nt, std::span<const int, 3> mask,
            const OptforSetup& S, const OptforWork& wk, int n) {
    // A thruster that is not steerable never sets its second weight, so it must start at zero:
    // that unknown then adds nothing to A W A^T and gets a zero row in G.
    std::fill(wk.w.begin(), wk.w.begin() + n, 0.0f);
    for (int i = 1; i <= nt; ++i) {
        const int c1 = 2 * i - 1, c2 = 2 * i;
        const float x = T.ttpx1[ix(i)], y = T.ttpx2[ix(i)];
        const float wt = std::fabs(T.wthr[ix(i)] * T.ftmax[ix(i)]);
        if (T.ithrty[ix(i)] == 1) {
            // Unit forces along the two axes, with their moment in row 3: at x = 10, y = 2 the
            // columns are (1, 0, -2) and (0, 1, 10).
            S.a[at(1, c1, 3)] = 1.0f, S.a[at(2, c1, 3)] = 0.0f, S.a[at(3, c1, 3)] = -y;
            S.a[at(1, c2, 3)] = 0.0f, S.a[at(2, c2, 3)] = 1.0f, S.a[at(3, c2, 3)] = x;
            wk.w[ix(c1)] = wt;
            wk.w[ix(c2)] = wt;
        } else {
            const float co = std::cos(T.tdir[ix(i)]), si = std::sin(T.tdir[ix(i)]);
            S.a[at(1, c1, 3)] = co, S.a[at(2, c1, 3)] = si, S.a[at(3, c1, 3)] = x * si - y * co;
            S.a[at(1, c2, 3)] = 0.0f, S.a[at(2, c2, 3)] = 0.0f, S.a[at(3, c2, 3)] = 0.0f;
            wk.w[ix(c1)] = wt;
        }
    }
    for (int j = 1; j <= nl; ++j) {
        const int c = 2 * nt + j;
        const float co = std::cos(L.alfa[ix(j)]), si = std::sin(L.alfa[ix(j)]);
        S.a[at(1, c, 3)] = co, S.a[at(2, c, 3)] = si, S.a[at(3, c, 3)] = L.tpx[ix(j)] * si - L.tpy[ix(j)] * co;
        // A line weighs by the capacity left above t0: cap 500, t0 300 and wlin 0.5 give 100. One
        // already at its capacity gets zero, not a negative weight.
        wk.w[ix(c)] = std::max(0.0f, (L.cap[ix(j)] - L.t0[ix(j)]) * L.wlin[ix(j)]);
    }
    float wmax = 0.0f;
    for (int k = 1; k <= n; ++k) wmax = std::max(wmax, wk.w[ix(k)]);
    // A common factor in the weights cancels in G, so scaling the largest to 1 changes only the
    // size of the numbers. The test avoids dividing by zero when no unit has weight.
    if (wmax > 0.0f)
        for (int k = 1; k <= n; ++k) wk.w[ix(k)] /= wmax;
    for (int r = 1; r <= 3; ++r)
        if (mask[ix(r)] == 0)
            for (int k = 1; k <= n; ++k) S.a[at(r, k, 3)] = 0.0f;

    std::array<float, 9> c{}, ci{};
    MULSYM(S.a, wk.w, c, 3, n, 3, 3);
    // The zeroed row of A leaves row and column r of c zero; a 1 on the diagonal lets INV33 invert
    // the controlled axes alone.
    for (int r = 1; r <= 3; ++r)
        if (mask[ix(r)] == 0) c[at(r, r, 3)] = 1.0f;
    int ist = 0;
    INV33(c, ci, ist);
    if (ist < 0) return false;
    for (int r = 1; r <= 3; ++r)
        if (mask[ix(r)] == 0) ci[at(r, r, 3)] = 0.0f;
    MTRSP(S.a, wk.at, 3, n, 3, S.ld);
    MULT(wk.at, ci, wk.p, n, 3, 3, S.ld, 3, S.ld);
    // G = W A^T (A W A^T)^-1, so A G is the identity on the controlled axes. Column r of G is zero
    // for a masked axis, and the solve therefore ignores F there.
    MULTD(wk.w, wk.p, S.g, n, 3, S.ld, S.ld);
    return true;
}

}  // namespace

void OPTFOR(int IUNIT, const OptforLines& L, const OptforThrusters& T, std::span<const float, 3> F,
            std::span<const int, 3> MASK, const OptforSetup& S, const OptforWork& W, int& ISTAT) {
    ISTAT = 0;
    const int nt = std::max(T.nt, 0), nl = std::max(L.nl, 0);
    // With isetup at 1 the kept A, G and counts are used again, and changes to weights, positions,
    // fixed directions or MASK have no effect until it is cleared. Clearing it before the set-up
    // makes a failed one run again on the next call.
    if (S.isetup != 1) {
        S.isetup = 0;
        const int n = nl + 2 * nt;
        if (!set_up(L, T, nl, nt, MASK, S, W, n)) {
            report_span(IUNIT, nt, nl, MASK);
            ISTAT = -1;
            return;
        }
        S.counts = OptforCounts{n, 2 * nt};
        S.isetup = 1;
    }

    // Solve with the kept gain matrix about the base distribution.
    const int n = S.counts.n, n2t = S.counts.n2t;
    for (int k = 1; k <= n; ++k)
        W.x0[ix(k)] = k <= n2t ? 0.0f : static_cast<float>(L.iflag[ix(k - n2t)]) * L.t0[ix(k - n2t)];
    std::array<float, 3> df{};
    for (int r = 1; r <= 3; ++r) {
        float s = 0.0f;
        for (int k = 1; k <= n; ++k) s += S.a[at(r, k, 3)] * W.x0[ix(k)];
        df[ix(r)] = F[ix(r)] - s;
    }
    // Only the remainder is distributed: if the base tensions give 30 of a required 100 on an
    // axis, G shares out 70.
    for (int k = 1; k <= n; ++k)
        W.x[ix(k)] = S.g[at(k, 1, S.ld)] * df[0] + S.g[at(k, 2, S.ld)] * df[1] + S.g[at(k, 3, S.ld)] * df[2] +
                     W.x0[ix(k)];

    for (int i = 1; i <= n2t / 2; ++i) {
        if (T.wthr[ix(i)] <= 0.0f) continue;
        const float x1 = W.x[ix(2 * i - 1)], x2 = W.x[ix(2 * i)];
        if (T.ithrty[ix(i)] == 1) {
            T.tforce[ix(i)] = std::sqrt(x1 * x1 + x2 * x2);
            T.tdir[ix(i)] = frame::DIRANG(x2, x1);
        } else {
            // The force along a fixed direction keeps its sign; a negative value acts against
            // tdir.
            T.tforce[ix(i)] = x1;
        }
    }
    for (int j = 1; j <= n - n2t; ++j) L.tlin[ix(j)] = W.x[ix(n2t + j)];
}

}  // namespace positioning
