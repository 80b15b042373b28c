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

// Builds A, the weights and G for NL lines and NT thrusters (N unknowns).
// False when A W A^T is singular.
bool set_up(const OptforLines& L, const OptforThrusters& T, int nl, int nt, std::span<const int, 3> mask,
            const OptforSetup& S, const OptforWork& wk, int n) {
    const std::span<const float> alfa = L.alfa, tpx = L.tpx, tpy = L.tpy, wlin = L.wlin, t0 = L.t0, cap = L.cap;
    const std::span<const float> ftmax = T.ftmax, ttpx1 = T.ttpx1, ttpx2 = T.ttpx2, wthr = T.wthr;
    const std::span<const float> tdir = T.tdir;
    const std::span<const int> ithrty = T.ithrty;
    const int ld = S.ld;
    const std::span<float> g = S.g, a = S.a, at_ = wk.at, w = wk.w, p = wk.p;
    std::fill(w.begin(), w.begin() + n, 0.0f);
    for (int i = 1; i <= nt; ++i) {
        const int c1 = 2 * i - 1, c2 = 2 * i;
        const float x = ttpx1[ix(i)], y = ttpx2[ix(i)];
        const float wt = std::fabs(wthr[ix(i)] * ftmax[ix(i)]);
        if (ithrty[ix(i)] == 1) {
            a[at(1, c1, 3)] = 1.0f, a[at(2, c1, 3)] = 0.0f, a[at(3, c1, 3)] = -y;
            a[at(1, c2, 3)] = 0.0f, a[at(2, c2, 3)] = 1.0f, a[at(3, c2, 3)] = x;
            w[ix(c1)] = wt;
            w[ix(c2)] = wt;
        } else {
            const float co = std::cos(tdir[ix(i)]), si = std::sin(tdir[ix(i)]);
            a[at(1, c1, 3)] = co, a[at(2, c1, 3)] = si, a[at(3, c1, 3)] = x * si - y * co;
            a[at(1, c2, 3)] = 0.0f, a[at(2, c2, 3)] = 0.0f, a[at(3, c2, 3)] = 0.0f;
            w[ix(c1)] = wt;
        }
    }
    for (int j = 1; j <= nl; ++j) {
        const int c = 2 * nt + j;
        const float co = std::cos(alfa[ix(j)]), si = std::sin(alfa[ix(j)]);
        a[at(1, c, 3)] = co, a[at(2, c, 3)] = si, a[at(3, c, 3)] = tpx[ix(j)] * si - tpy[ix(j)] * co;
        w[ix(c)] = std::max(0.0f, (cap[ix(j)] - t0[ix(j)]) * wlin[ix(j)]);
    }
    float wmax = 0.0f;
    for (int k = 1; k <= n; ++k) wmax = std::max(wmax, w[ix(k)]);
    if (wmax > 0.0f)
        for (int k = 1; k <= n; ++k) w[ix(k)] /= wmax;
    for (int r = 1; r <= 3; ++r)
        if (mask[ix(r)] == 0)
            for (int k = 1; k <= n; ++k) a[at(r, k, 3)] = 0.0f;

    std::array<float, 9> c{}, ci{};
    MULSYM(a, w, c, 3, n, 3, 3);
    for (int r = 1; r <= 3; ++r)
        if (mask[ix(r)] == 0) c[at(r, r, 3)] = 1.0f;
    int ist = 0;
    INV33(c, ci, ist);
    if (ist < 0) return false;
    for (int r = 1; r <= 3; ++r)
        if (mask[ix(r)] == 0) ci[at(r, r, 3)] = 0.0f;
    MTRSP(a, at_, 3, n, 3, ld);
    MULT(at_, ci, p, n, 3, 3, ld, 3, ld);
    MULTD(w, p, g, n, 3, ld, ld);
    return true;
}

}  // namespace

void OPTFOR(float PI, int IUNIT, const OptforLines& L, const OptforThrusters& T, std::span<const float, 3> F,
            std::span<const int, 3> MASK, const OptforSetup& S, const OptforWork& W, int& ISTAT) {
    int NT = T.nt, NL = L.nl;
    const std::span<const float> T0 = L.t0, WTHR = T.wthr;
    const std::span<const int> IFLAG = L.iflag, ITHRTY = T.ithrty;
    const std::span<float> TLIN = L.tlin, TFORCE = T.tforce, TDIR = T.tdir;
    int& ISETUP = S.isetup;
    const int LD = S.ld;
    const std::span<const float> G = S.g, A = S.a;
    OptforCounts& COUNTS = S.counts;
    const std::span<float> X0 = W.x0, X = W.x;
    ISTAT = 0;
    NT = std::max(NT, 0);
    NL = std::max(NL, 0);
    if (ISETUP != 1) {
        ISETUP = 0;
        const int n = NL + 2 * NT;
        if (!set_up(L, T, NL, NT, MASK, S, W, n)) {
            report_span(IUNIT, NT, NL, MASK);
            ISTAT = -1;
            return;
        }
        COUNTS = OptforCounts{n, 2 * NT};
        ISETUP = 1;
    }

    // Solve with the kept gain matrix about the base distribution.
    const int n = COUNTS.n, n2t = COUNTS.n2t;
    for (int k = 1; k <= n; ++k) X0[ix(k)] = k <= n2t ? 0.0f : static_cast<float>(IFLAG[ix(k - n2t)]) * T0[ix(k - n2t)];
    std::array<float, 3> df{};
    for (int r = 1; r <= 3; ++r) {
        float s = 0.0f;
        for (int k = 1; k <= n; ++k) s += A[at(r, k, 3)] * X0[ix(k)];
        df[ix(r)] = F[ix(r)] - s;
    }
    for (int k = 1; k <= n; ++k)
        X[ix(k)] = G[at(k, 1, LD)] * df[0] + G[at(k, 2, LD)] * df[1] + G[at(k, 3, LD)] * df[2] + X0[ix(k)];

    for (int i = 1; i <= n2t / 2; ++i) {
        if (WTHR[ix(i)] <= 0.0f) continue;
        const float x1 = X[ix(2 * i - 1)], x2 = X[ix(2 * i)];
        if (ITHRTY[ix(i)] == 1) {
            TFORCE[ix(i)] = std::sqrt(x1 * x1 + x2 * x2);
            TDIR[ix(i)] = frame::DIRANG(PI, x2, x1);
        } else {
            TFORCE[ix(i)] = x1;
        }
    }
    for (int j = 1; j <= n - n2t; ++j) TLIN[ix(j)] = X[ix(n2t + j)];
}

void OPTFOR(float PI, int IUNIT, int NL, std::span<const float> ALFA, std::span<const float> TPX,
            std::span<const float> TPY, std::span<const float> WLIN, std::span<const float> T0,
            std::span<const float> CAP, std::span<const int> IFLAG, std::span<const float> FTMAX, int NT,
            std::span<const int> ITHRTY, std::span<const float> TTPX1, std::span<const float> TTPX2,
            std::span<const float> WTHR, std::span<const float, 3> F, std::span<const int, 3> MASK,
            std::span<float> TLIN, std::span<float> TFORCE, std::span<float> TDIR, int& ISETUP, int LD,
            std::span<float> G, std::span<float> A, OptforCounts& COUNTS, std::span<float> AT, std::span<float> W,
            std::span<float> X0, std::span<float> X, std::span<float> P, int& ISTAT) {
    const OptforLines lines{NL, ALFA, TPX, TPY, WLIN, T0, CAP, IFLAG, TLIN};
    const OptforThrusters thrusters{NT, FTMAX, ITHRTY, TTPX1, TTPX2, WTHR, TFORCE, TDIR};
    OPTFOR(PI, IUNIT, lines, thrusters, F, MASK, OptforSetup{ISETUP, LD, G, A, COUNTS}, OptforWork{AT, W, X0, X, P},
           ISTAT);
}

}  // namespace positioning
