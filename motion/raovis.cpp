// The solver of the transfer-function pre-calculation: element data
// (ELEMRD), the equation of motion per frequency (CMOT, GJSOLV), response
// standard deviations (RESSIG, LININ), element drag loads (SLPOND7, SLCYLD7)
// and the viscous iteration (RAOVIS).
#include "motion/raovis.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace motion {

namespace fio = plat::fio;
using cfloat = std::complex<float>;
using V3 = std::array<float, 3>;

namespace {

constexpr float PI = plat::fm::pi_f;

// Builds a capacity message such as "Number of pontoon elements    25 exceeds the capacity 20".
// The blank-filled 80-character record gives the formatted write its room, and the trailing blanks
// are cut afterwards.
std::string with_counts(std::string_view head, int n, int cap) {
    std::string rec(80, ' ');
    (void)fio::write_str(rec, "(A,I6,A,I3)", head, n, " exceeds the capacity", cap);
    while (!rec.empty() && rec.back() == ' ') rec.pop_back();
    return rec;
}

V3 cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

// Reads the element data from an open unit in a fixed order: the three counts, the reference
// level, then the pontoon, vertical cylinder and cylinder records. EL is filled only when every
// record has been read; after a failure it is empty and ISTAT is -1, so a caller never sees half a
// table.
void ELEMRD(int unit, ElementData& el, int msgunit, int& istat) {
    el = ElementData{};
    istat = 0;
    // Each error path ends here: one report, EL emptied again and ISTAT set. The lambda cannot
    // leave ELEMRD itself, so its callers must return after it.
    const auto fail = [&](const std::string& text) {
        frame::DVKERR("ELEMRD", std::nullopt, text, 1, msgunit);
        el = ElementData{};
        istat = -1;
    };
    int np = 0, nv = 0, nc = 0;
    float zref = 0.0f;
    if (fio::read(unit, "*", np, nv, nc) != 0) return fail("The element counts cannot be read");
    if (np > MXPONT) return fail(with_counts("Number of pontoon elements", np, MXPONT));
    if (nv > MXVCYL) return fail(with_counts("Number of vertical cylinder elements", nv, MXVCYL));
    if (nc > MXCYL) return fail(with_counts("Number of cylinder elements", nc, MXCYL));
    if (fio::read(unit, "*", zref) != 0) return fail("The reference level cannot be read");
    // Reads N records into the columns of T, with as many values per record as T has rows (its
    // first extent). The counts must have been checked against the capacities beforehand, because
    // nothing here bounds r.
    const auto records = [&](int n, plat::Array2<float>& t, const char* what) {
        const int nval = static_cast<int>(t.extent(1));
        for (int r = 1; r <= n; ++r) {
            std::vector<float> v(static_cast<std::size_t>(nval));
            if (fio::read(unit, "*", v) != 0) {
                std::string rec(80, ' ');
                (void)fio::write_str(rec, "(A,A,I4,A)", what, " record", r, " cannot be read");
                while (!rec.empty() && rec.back() == ' ') rec.pop_back();
                fail(rec);
                return false;
            }
            for (int k = 1; k <= nval; ++k) t(k, r) = v[static_cast<std::size_t>(k - 1)];
        }
        return true;
    };
    ElementData e;
    // A negative count passes the capacity checks above and is taken as zero, so that no records
    // of that kind are read.
    e.npont = std::max(np, 0);
    e.nvcyl = std::max(nv, 0);
    e.ncyl = std::max(nc, 0);
    e.zref = zref;
    if (!records(e.npont, e.pont, "Pontoon") || !records(e.nvcyl, e.vcyl, "Vertical cylinder") ||
        !records(e.ncyl, e.cyl, "Cylinder"))
        return;
    el = e;
}

// Solves A x = Y by Gauss-Jordan elimination with full pivoting, for NRHS right-hand sides. A and
// Y are stored by columns with leading dimension NMAX and both are overwritten, Y by the solution.
// IWORK needs 3*NMAX entries. Returns 1 on success and 2 for a singular matrix.
int GJSOLV(std::span<float> a, int nmax, int n, std::span<float> y, int nrhs, std::span<int> iwork) {
    const auto A = [&](int i, int j) -> float& { return a[static_cast<std::size_t>((i - 1) + (j - 1) * nmax)]; };
    const auto Y = [&](int i, int j) -> float& { return y[static_cast<std::size_t>((i - 1) + (j - 1) * nmax)]; };
    const auto ipiv = [&](int i) -> int& { return iwork[static_cast<std::size_t>(i - 1)]; };
    const auto indxr = [&](int i) -> int& { return iwork[static_cast<std::size_t>(nmax + i - 1)]; };
    const auto indxc = [&](int i) -> int& { return iwork[static_cast<std::size_t>(2 * nmax + i - 1)]; };
    for (int j = 1; j <= n; ++j) ipiv(j) = 0;
    for (int s = 1; s <= n; ++s) {
        float big = 0.0f;
        int ir = 0, ic = 0;
        for (int j = 1; j <= n; ++j) {
            if (ipiv(j) == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (ipiv(k) > 1) return 2;
                // Only rows and columns that have not yet supplied a pivot take part, so each step
                // fixes one new unknown. ipiv marks those already used.
                if (ipiv(k) == 0 && std::fabs(A(j, k)) > big) {
                    big = std::fabs(A(j, k));
                    ir = j;
                    ic = k;
                }
            }
        }
        // Nothing but zeros is left in the unused rows and columns, so the matrix is singular. The
        // test is for exact zero: a nearly singular matrix passes and gives large values.
        if (ic == 0 || big == 0.0f) return 2;
        ++ipiv(ic);
        indxr(s) = ir;
        indxc(s) = ic;
        if (ir != ic) {
            // The row swap brings the pivot onto the diagonal. The right-hand sides must be
            // swapped with it; the solution for unknown ic then ends up in row ic of Y and needs
            // no reordering.
            for (int l = 1; l <= n; ++l) std::swap(A(ir, l), A(ic, l));
            for (int l = 1; l <= nrhs; ++l) std::swap(Y(ir, l), Y(ic, l));
        }
        const float p = A(ic, ic);
        // Putting 1 in the pivot's place before the division leaves 1/p there, so the inverse
        // builds up in the storage of A itself. p has to be saved first.
        A(ic, ic) = 1.0f;
        for (int l = 1; l <= n; ++l) A(ic, l) /= p;
        for (int l = 1; l <= nrhs; ++l) Y(ic, l) /= p;
        for (int row = 1; row <= n; ++row) {
            if (row == ic) continue;
            // The factor is saved before its place is cleared, since the row update below writes
            // that same entry again.
            const float t = A(row, ic);
            A(row, ic) = 0.0f;
            for (int l = 1; l <= n; ++l) A(row, l) -= A(ic, l) * t;
            for (int l = 1; l <= nrhs; ++l) Y(row, l) -= Y(ic, l) * t;
        }
    }
    for (int j = 1; j <= n; ++j)
        if (ipiv(j) != 1) return 2;
    return 1;
}

// Solves (R - w²M - i w (B + BV)) x = F + FV for the six complex motions at one frequency, as a
// real system of twelve equations. The sign of the damping term belongs to a time factor exp(-i w
// t), the same one with which element_loads forms velocities. Returns 0, or -1 after a message on
// MSGUNIT.
int CMOT(float w, const plat::Array2<float>& m, const plat::Array2<float>& b, const plat::Array2<float>& bv,
         const plat::Array2<float>& r, std::span<cfloat> f, std::span<const cfloat> fv, int msgunit,
         std::span<cfloat> x) {
    // The viscous force is added into the caller's F, so a second call with the same F would count
    // it twice. RAOVIS passes a fresh copy for each frequency.
    for (std::size_t i = 0; i < 6; ++i) f[i] += fv[i];
    std::array<float, 144> a{};
    std::array<float, 12> y{};
    std::array<int, 36> iwork{};
    const auto A = [&](int i, int j) -> float& { return a[static_cast<std::size_t>((i - 1) + (j - 1) * 12)]; };
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            // With D = R - w²M and E = w(B + BV), the real rows read D xr + E xi = Fr and the
            // imaginary rows -E xr + D xi = Fi. For one motion with R = 5, M = 1, w = 2, B = 0.5
            // and F = 1, D and E are both 1 and x = 0.5 + 0.5i.
            const float d = r(i, j) - w * w * m(i, j);
            const float e = w * (b(i, j) + bv(i, j));
            A(i, j) = d;
            A(i, j + 6) = e;
            A(i + 6, j) = -e;
            A(i + 6, j + 6) = d;
        }
    for (std::size_t i = 0; i < 6; ++i) {
        y[i] = f[i].real();
        y[i + 6] = f[i].imag();
    }
    const int st = GJSOLV(a, 12, 12, y, 1, iwork);
    // X is filled before the status is tested, so after a return of -1 it holds the remains of a
    // broken-off elimination and must not be used.
    for (std::size_t i = 0; i < 6; ++i) x[i] = cfloat(y[i], y[i + 6]);
    if (st != 1) {
        for (int k = 0; k < 4; ++k) fio::write(msgunit, "(A)", "");
        fio::write(msgunit, "(5X,A,A)", "*** THE COEFFICIENT MATRIX IN CMOT IS", " SINGULAR ***");
        fio::write(msgunit, "(A)", "");
        return -1;
    }
    return 0;
}

// Linear interpolation of the table (X1, Y1) at the points X2, continued along the first or last
// interval outside the table. Both abscissas must increase strictly and the table needs at least
// two points; otherwise a message goes to unit 6, -1 is returned and Y2 is left as it was.
int LININ(std::span<const float> x1, std::span<const float> y1, std::span<const float> x2, std::span<float> y2) {
    const int n1 = static_cast<int>(std::min(x1.size(), y1.size()));
    const int n2 = static_cast<int>(std::min(x2.size(), y2.size()));
    if (n1 < 2) {
        frame::error_banner(6, frame::Banner::in, "LININ", {.indent = 10}, fio::format("(A,I4)", " N1=", n1));
        return -1;
    }
    const auto increasing = [](std::span<const float> x, int n) {
        for (int i = 1; i < n; ++i) {
            const float d = x[static_cast<std::size_t>(i)] - x[static_cast<std::size_t>(i - 1)];
            if (d <= 0.0f) {
                frame::error_banner(6, frame::Banner::in, "LININ", {.indent = 10}, " ");
                fio::write(6, "(A,2I3,3F6.3)", "ARGUMENTS NOT IN INCREASING ORDER", i, i + 1,
                           x[static_cast<std::size_t>(i - 1)], x[static_cast<std::size_t>(i)], d);
                return false;
            }
        }
        return true;
    };
    if (!increasing(x1, n1)) return -1;
    if (n2 >= 2 && !increasing(x2, n2)) return -1;
    const auto X = [&](int i) { return x1[static_cast<std::size_t>(i - 1)]; };
    const auto Yv = [&](int i) { return y1[static_cast<std::size_t>(i - 1)]; };
    // m is the upper end of the bracketing interval and is kept from point to point; as X2
    // increases, the table is walked through only once. With X1 = 1, 2, 4 and x = 2, m moves on to
    // 3 and the result is exactly the second ordinate. At the last abscissa m stops at n1.
    int m = 2;
    for (int j = 0; j < n2; ++j) {
        const float x = x2[static_cast<std::size_t>(j)];
        float v;
        if (x < X(1)) {
            // Continues the slope of the first interval: for the points (1, 10) and (2, 14), x =
            // 0.5 gives 10 - 4 * 0.5 = 8. The branch for x above the table does the same with the
            // last interval, so x = 3 gives 18.
            v = Yv(1) - (Yv(2) - Yv(1)) * (X(1) - x) / (X(2) - X(1));
        } else if (x > X(n1)) {
            v = Yv(n1) - (Yv(n1 - 1) - Yv(n1)) * (X(n1) - x) / (X(n1 - 1) - X(n1));
        } else {
            if (m > 2 && X(m - 1) > x) m = 2;
            while (m < n1 && X(m) <= x) ++m;
            v = Yv(m - 1) + (x - X(m - 1)) / (X(m) - X(m - 1)) * (Yv(m) - Yv(m - 1));
        }
        y2[static_cast<std::size_t>(j)] = v;
    }
    return 0;
}

// Standard deviation of a response with transfer-function modulus H over OMEGA in a sea of density
// S over WS: the square root of the integral of H² S. SIGMA is zero whenever -1 is returned.
int RESSIG(std::span<const float> h, std::span<const float> omega, std::span<const float> s,
           std::span<const float> ws, float& sigma) {
    sigma = 0.0f;
    const std::size_t ns = std::min(s.size(), ws.size());
    if (ns > static_cast<std::size_t>(MXSPEC)) return -1;
    std::array<float, MXSPEC> hs{};
    // H is brought onto the spectrum's frequencies, not the reverse, so the integration keeps the
    // full resolution of the spectrum. This makes at least two strictly increasing OMEGA values a
    // condition for every caller.
    if (LININ(omega, h, ws.first(ns), std::span<float>(hs).first(ns)) != 0) return -1;
    // A spectrum of fewer than two points has no interval to integrate; that counts as no
    // response, not as an error.
    if (ns < 2) return 0;
    // Trapezoidal rule on H² S. With H = 2 and S = 1 at two points 1 rad/s apart, m0 = 0.5 * (4 +
    // 4) * 1 = 4 and sigma = 2.
    float m0 = 0.0f;
    for (std::size_t k = 0; k + 1 < ns; ++k)
        m0 += 0.5f * (hs[k + 1] * hs[k + 1] * s[k + 1] + hs[k] * hs[k] * s[k]) * (ws[k + 1] - ws[k]);
    sigma = std::sqrt(std::max(m0, 0.0f));
    return 0;
}

namespace {

// The loads of one element between the ends P1 and P2 with the drag factors
// (per unit standard deviation of the relative velocity) KF of the x, y and
// z components.
void element_loads(const V3& p1, const V3& p2, float zref, const V3& kf, float beta, std::span<const float> omega,
                   int d, std::span<const float> waveno, int nseg, const CTable& x, std::span<const float> s,
                   std::span<const float> ws, CTable& f, plat::Array3<float>& b) {
    // F and B are overwritten, not added to; RAOVIS sums the elements. Clearing them before the
    // length test means that an element without length, or a call with no segments, returns zero
    // loads.
    const int nfre = static_cast<int>(omega.size());
    for (int i = 1; i <= nfre; ++i)
        for (int j = 1; j <= 6; ++j) {
            f(i, j, 1) = cfloat{};
            for (int l = 1; l <= 6; ++l) b(i, j, l) = 0.0f;
        }
    const V3 t{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const float len = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    if (nseg <= 0 || len <= 0.0f) return;
    const V3 e{t[0] / len, t[1] / len, t[2] / len};
    const float dl = len / static_cast<float>(nseg);
    const float cb = std::cos(beta), sb = std::sin(beta);
    // Takes the part of a vector at right angles to the element axis e. It serves both complex
    // velocities and real unit velocities, since only flow across the element produces drag here.
    const auto normal = [&](const auto& q) {
        using T = std::remove_cvref_t<decltype(q[0])>;
        const T dot = e[0] * q[0] + e[1] * q[1] + e[2] * q[2];
        return std::array<T, 3>{q[0] - e[0] * dot, q[1] - e[1] * dot, q[2] - e[2] * dot};
    };
    std::vector<std::array<cfloat, 3>> un(static_cast<std::size_t>(nfre));
    std::array<std::vector<float>, 3> rn;
    for (auto& v : rn) v.assign(static_cast<std::size_t>(nfre), 0.0f);
    for (int seg = 1; seg <= nseg; ++seg) {
        // Each segment is represented by its midpoint: a 20 m element in 10 segments has dl = 2 m
        // and is evaluated at 1, 3, ... 19 m from P1.
        const float sl = (static_cast<float>(seg) - 0.5f) * dl;
        const V3 p{p1[0] + sl * e[0], p1[1] + sl * e[1], p1[2] + sl * e[2]};
        // Two positions are needed: p, with z measured from the still water level, for the wave
        // kinematics, and r, with z measured from ZREF, for the lever arms of rotations and
        // moments.
        const V3 r{p[0], p[1], p[2] - zref};
        for (int i = 1; i <= nfre; ++i) {
            const auto u = static_cast<std::size_t>(i - 1);
            const float w = omega[u], k = waveno[u];
            const float th = k * (p[0] * cb + p[1] * sb);
            // Orbital velocity per unit wave amplitude in deep water, decaying as exp(kz) with z
            // negative below the surface. The horizontal components are i times the vertical one,
            // a quarter period apart, hence the exchanged sine and cosine below.
            const float amp = w * std::exp(k * p[2]);
            const float ct = std::cos(th), st = std::sin(th);
            const std::array<cfloat, 3> uw{cfloat(-amp * cb * st, amp * cb * ct), cfloat(-amp * sb * st, amp * sb * ct),
                                           cfloat(amp * ct, amp * st)};
            const auto X = [&](int j) { return x(i, d, j); };
            // Displacement of the segment from the current motions X: translation plus rotation
            // vector times lever arm (cross product). X is the solution of the previous pass,
            // which is what makes the scheme iterative.
            const std::array<cfloat, 3> dsp{X(1) + X(5) * r[2] - X(6) * r[1], X(2) + X(6) * r[0] - X(4) * r[2],
                                            X(3) + X(4) * r[1] - X(5) * r[0]};
            std::array<cfloat, 3> rel{};
            for (std::size_t c = 0; c < 3; ++c) {
                // Multiplication by -i w turns the displacement into a velocity: (a + ib) becomes
                // w b - i w a. It must agree with the sign of the damping terms in CMOT.
                const cfloat vel(w * dsp[c].imag(), -w * dsp[c].real());
                rel[c] = uw[c] - vel;
            }
            // The wave velocity alone is kept for the exciting force, while the relative velocity
            // only sets the size of the drag factor. The body's share of the drag comes back as
            // damping in B.
            un[u] = normal(uw);
            const auto rnn = normal(rel);
            for (std::size_t c = 0; c < 3; ++c) rn[c][u] = std::abs(rnn[c]);
        }
        V3 kap{};
        for (std::size_t c = 0; c < 3; ++c) {
            // The status can be dropped when called through RAOVIS: it depends on the frequencies,
            // the spectrum and their sizes, not on the values of rn, and RAOVIS has already passed
            // the same ones through RESSIG before asking for loads.
            float sig = 0.0f;
            (void)RESSIG(rn[c], omega, s, ws, sig);
            // The quadratic drag is replaced by a linear one whose factor is proportional to the
            // standard deviation of the relative velocity, separately for x, y and z. sig is an
            // integral over the sea, so kap is the same for all frequencies.
            kap[c] = kf[c] * dl * sig;
        }
        for (int i = 1; i <= nfre; ++i) {
            const auto& q = un[static_cast<std::size_t>(i - 1)];
            const std::array<cfloat, 3> fv{kap[0] * q[0], kap[1] * q[1], kap[2] * q[2]};
            for (int c = 1; c <= 3; ++c) f(i, c, 1) += fv[static_cast<std::size_t>(c - 1)];
            f(i, 4, 1) += r[1] * fv[2] - r[2] * fv[1];
            f(i, 5, 1) += r[2] * fv[0] - r[0] * fv[2];
            f(i, 6, 1) += r[0] * fv[1] - r[1] * fv[0];
        }
        // Damping matrix of the segment. Column l holds the force and moment that a unit velocity
        // in motion l produces; kap does not vary with frequency, so the one matrix is added to
        // every frequency.
        std::array<std::array<float, 6>, 6> bp{};
        for (int l = 1; l <= 6; ++l) {
            V3 v{};
            if (l <= 3) {
                v[static_cast<std::size_t>(l - 1)] = 1.0f;
            } else {
                V3 unit{};
                unit[static_cast<std::size_t>(l - 4)] = 1.0f;
                // A unit rotation rate moves the segment with the velocity unit x r, the same
                // relation as in the displacement above.
                v = cross(unit, r);
            }
            const V3 vn = normal(v);
            const V3 g{kap[0] * vn[0], kap[1] * vn[1], kap[2] * vn[2]};
            const V3 m = cross(r, g);
            for (std::size_t c = 0; c < 3; ++c) {
                bp[c][static_cast<std::size_t>(l - 1)] = g[c];
                bp[c + 3][static_cast<std::size_t>(l - 1)] = m[c];
            }
        }
        for (int i = 1; i <= nfre; ++i)
            for (int j = 1; j <= 6; ++j)
                for (int l = 1; l <= 6; ++l)
                    b(i, j, l) += bp[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(l - 1)];
    }
}

}  // namespace

// Loads of a pontoon element, with one drag factor for the two horizontal components and another
// for the vertical one. The ends are used as given: unlike SLCYLD7, nothing is cut off at the
// water surface, and P1 and P2 stay unchanged.
void SLPOND7(std::span<const float, 3> p1, std::span<const float, 3> p2, float zref, float a8, float a9, float a6,
             float a7, float beta, std::span<const float> omega, float rho, int d, std::span<const float> waveno,
             int nseg, const CTable& x, std::span<const float> s, std::span<const float> ws, CTable& f,
             plat::Array3<float>& b) {
    // Linearising u|u| for a Gaussian velocity gives sqrt(8/pi) * sigma * u; with the factor rho/2
    // of the drag force this becomes rho * sqrt(2/pi), about 0.80 rho. sigma itself is applied per
    // segment in element_loads.
    const float c = rho * std::sqrt(2.0f / PI);
    const float kh = c * a6 * a9, kz = c * a7 * a8;
    element_loads({p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}, zref, {kh, kh, kz}, beta, omega, d, waveno, nseg, x,
                  s, ws, f, b);
}

// Loads of a cylinder element on its part below z = 0. P1 and P2 are changed in place: on return
// P1 is the lower end and P2 may have been moved to the water surface, so callers must pass copies
// of their data.
void SLCYLD7(std::span<float, 3> p1, std::span<float, 3> p2, float zref, float c1, float c2, float beta,
             std::span<const float> omega, float rho, int d, std::span<const float> waveno, int nseg, const CTable& x,
             std::span<const float> s, std::span<const float> ws, CTable& f, plat::Array3<float>& b) {
    // An element with neither end below the surface carries no load. The call with zero segments
    // is there to clear F and B, which would otherwise still hold the loads of the preceding
    // element.
    if (!(p1[2] < 0.0f) && !(p2[2] < 0.0f)) {
        element_loads({0, 0, 0}, {0, 0, 0}, zref, {0, 0, 0}, beta, omega, d, waveno, 0, x, s, ws, f, b);
        return;
    }
    // The cut below assumes that P1 is the lower end. After the swap P1 lies below the surface, so
    // the divisor p1z - p2z cannot be zero when P2 is above it.
    if (p2[2] < p1[2]) std::swap_ranges(p1.begin(), p1.end(), p2.begin());
    if (p2[2] > 0.0f) {
        // Moves the upper end along the axis to z = 0. From (0, 0, -10) to (6, 0, 5), q = 5 / -15
        // = -1/3 and x becomes 6 - (-6)(-1/3) = 4, two thirds of the way up. The segments then
        // divide the wetted length only.
        const float q = p2[2] / (p1[2] - p2[2]);
        p2[0] -= (p1[0] - p2[0]) * q;
        p2[1] -= (p1[1] - p2[1]) * q;
        p2[2] = 0.0f;
    }
    const float k = rho * c1 * c2 * std::sqrt(2.0f / PI);
    element_loads({p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}, zref, {k, k, k}, beta, omega, d, waveno, nseg, x, s,
                  ws, f, b);
}

// Largest relative change of the six standard deviations between two passes, the convergence
// measure of RAOVIS.
float motion_change(std::span<const float, 6> sold, std::span<const float, 6> snew) {
    // The largest standard deviation of the translations and of the rotations.
    const std::array<float, 2> big{std::max({snew[0], snew[1], snew[2]}), std::max({snew[3], snew[4], snew[5]})};
    float worst = 0.0f;
    for (std::size_t j = 0; j < 6; ++j) {
        // A motion is measured against at least 1 % of the largest one in its group (j / 3 is 0
        // for translations, 1 for rotations). With a largest translation of 1.0, a sway of 0.001
        // that changed by 0.0005 counts as 0.05 and not 0.5, so negligible motions do not hold up
        // convergence. A group that is practically zero is skipped.
        const float ref = std::max(snew[j], 0.01f * big[j / 3]);
        if (ref > 1e-9f) worst = std::max(worst, std::fabs(snew[j] - sold[j]) / ref);
    }
    return worst;
}

// For each heading, solves the motions without viscous loads (POT) and then repeats the solution
// with loads linearised about the latest motions (VIS) until the standard deviations settle. The
// headings are independent, each taking the whole spectrum S as coming from its own direction.
// ISTAT is 0, or -1 after a report; POT and VIS may then be only partly filled.
void RAOVIS(std::span<const float> omega, std::span<const float> waveno, std::span<const float> head,
            const ElementData& el, float rho, const CTable& fexc, const plat::Array3<float>& mass,
            const plat::Array3<float>& damp, const plat::Array3<float>& rest, std::span<const float> ws,
            std::span<const float> s, CTable& pot, CTable& vis, int msgunit, int trace, int& istat) {
    istat = 0;
    const int nf = static_cast<int>(omega.size()), nh = static_cast<int>(head.size());
    const auto fail = [&](const std::string& text) {
        frame::DVKERR("RAOVIS", std::nullopt, text, 1, msgunit);
        istat = -1;
    };
    if (nf > MXFRE) return fail(with_counts("Number of frequencies", nf, MXFRE));
    if (nh > MXHEAD) return fail(with_counts("Number of wave headings", nh, MXHEAD));
    if (static_cast<int>(std::min(s.size(), ws.size())) > MXSPEC)
        return fail(with_counts("Number of spectrum points", static_cast<int>(ws.size()), MXSPEC));
    // The tables are indexed up to nf and nh without further tests below, so short ones are turned
    // away here.
    if (static_cast<int>(waveno.size()) < nf || fexc.extent(1) < nf || fexc.extent(2) < nh || mass.extent(3) < nf ||
        damp.extent(3) < nf || rest.extent(3) < nf)
        return fail("The frequency tables of the equation of motion are incomplete");
    pot.allocate(std::max(nf, 0), std::max(nh, 0), 6);
    vis.allocate(std::max(nf, 0), std::max(nh, 0), 6);
    plat::Array2<float> m(6, 6), b(6, 6), r(6, 6), zero(6, 6);
    const auto matrices = [&](int k) {
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                m(i, j) = mass(i, j, k);
                b(i, j) = damp(i, j, k);
                r(i, j) = rest(i, j, k);
            }
    };
    // fone and bone receive the loads of a single element, fvis and bvis their sum for the heading
    // in hand. They are shared by the lambdas below, so vislod must run before a viscous solve.
    CTable fvis(std::max(nf, 1), 6, 1), fone(std::max(nf, 1), 6, 1);
    plat::Array3<float> bvis(std::max(nf, 1), 6, 6), bone(std::max(nf, 1), 6, 6);
    // Standard deviations of the six motions in VIS for one heading. It fails when there are fewer
    // than two frequencies or when the frequencies do not increase, which stops the run before any
    // element loads are computed.
    const auto sigmas = [&](int ih, std::array<float, 6>& sig) {
        std::vector<float> h(static_cast<std::size_t>(nf));
        for (int j = 1; j <= 6; ++j) {
            for (int k = 1; k <= nf; ++k) h[static_cast<std::size_t>(k - 1)] = std::abs(vis(k, ih, j));
            if (RESSIG(h, omega, s, ws, sig[static_cast<std::size_t>(j - 1)]) != 0) return false;
        }
        return true;
    };
    // Solves all frequencies of one heading into OUT1 and, if given, OUT2. Without the viscous
    // flag the extra force and damping stay zero.
    const auto solve = [&](int ih, bool viscous, CTable& out1, CTable* out2) {
        for (int k = 1; k <= nf; ++k) {
            matrices(k);
            std::array<cfloat, 6> f{}, fv{}, x{};
            plat::Array2<float> bv(6, 6);
            for (int j = 1; j <= 6; ++j) {
                f[static_cast<std::size_t>(j - 1)] = fexc(k, ih, j);
                if (viscous) {
                    fv[static_cast<std::size_t>(j - 1)] = fvis(k, j, 1);
                    for (int l = 1; l <= 6; ++l) bv(j, l) = bvis(k, j, l);
                }
            }
            if (CMOT(omega[static_cast<std::size_t>(k - 1)], m, b, bv, r, f, fv, msgunit, x) != 0) return false;
            for (int j = 1; j <= 6; ++j) {
                out1(k, ih, j) = x[static_cast<std::size_t>(j - 1)];
                if (out2) (*out2)(k, ih, j) = x[static_cast<std::size_t>(j - 1)];
            }
        }
        return true;
    };
    // Sums the linearised loads of all elements for heading ih, using the motions now in VIS. The
    // sums are cleared first, because loads from an earlier pass or heading must not carry over.
    const auto vislod = [&](int ih) {
        fvis.fill(cfloat{});
        bvis.fill(0.0f);
        const float beta = head[static_cast<std::size_t>(ih - 1)];
        const auto add = [&] {
            for (int k = 1; k <= nf; ++k)
                for (int j = 1; j <= 6; ++j) {
                    fvis(k, j, 1) += fone(k, j, 1);
                    for (int l = 1; l <= 6; ++l) bvis(k, j, l) += bone(k, j, l);
                }
        };
        for (int p = 1; p <= el.npont; ++p) {
            const auto& t = el.pont;
            // A pontoon record has a single level, t(1), for both ends, followed by the horizontal
            // coordinates of the two ends; such an element is always horizontal.
            const std::array<float, 3> e1{t(2, p), t(3, p), t(1, p)}, e2{t(4, p), t(5, p), t(1, p)};
            SLPOND7(e1, e2, el.zref, t(8, p), t(9, p), t(6, p), t(7, p), beta, omega.first(static_cast<std::size_t>(nf)),
                    rho, ih, waveno, 10, vis, s, ws, fone, bone);
            add();
        }
        for (int p = 1; p <= el.ncyl; ++p) {
            const auto& t = el.cyl;
            // The ends are copied out of the table for each call because SLCYLD7 may swap and
            // shorten them; the element data must stay intact for the next pass.
            std::array<float, 3> e1{t(1, p), t(2, p), t(3, p)}, e2{t(4, p), t(5, p), t(6, p)};
            SLCYLD7(e1, e2, el.zref, t(7, p), t(9, p), beta, omega.first(static_cast<std::size_t>(nf)), rho, ih,
                    waveno, 10, vis, s, ws, fone, bone);
            add();
        }
        for (int p = 1; p <= el.nvcyl; ++p) {
            const auto& t = el.vcyl;
            // A vertical cylinder has one horizontal position and two levels, t(3) and t(4), in
            // either order, as SLCYLD7 sorts them.
            std::array<float, 3> e1{t(1, p), t(2, p), t(3, p)}, e2{t(1, p), t(2, p), t(4, p)};
            SLCYLD7(e1, e2, el.zref, t(5, p), t(6, p), beta, omega.first(static_cast<std::size_t>(nf)), rho, ih,
                    waveno, 10, vis, s, ws, fone, bone);
            add();
        }
    };
    constexpr int MAXPASS = 50;
    for (int ih = 1; ih <= nh; ++ih) {
        // The potential solution is also stored in VIS, as the starting point from which the first
        // pass computes its relative velocities.
        if (!solve(ih, false, pot, &vis)) return fail("Singular equation of motion in the potential solution");
        std::array<float, 6> sold{}, snew{};
        if (!sigmas(ih, sold)) return fail("The spectrum cannot be interpolated to the transfer functions");
        // One pass takes loads from the old VIS, overwrites VIS with the new solution and compares
        // the standard deviations. This order matters: vislod has to see the motions before solve
        // replaces them.
        for (int pass = 1;; ++pass) {
            vislod(ih);
            if (!solve(ih, true, vis, nullptr)) return fail("Singular equation of motion in the viscous iteration");
            if (!sigmas(ih, snew)) return fail("The spectrum cannot be interpolated to the transfer functions");
            // Converged when no motion changed by more than 0.01 % of its reference. The test
            // comes before the pass limit, so a solution that settles in the last permitted pass
            // is still accepted.
            if (motion_change(sold, snew) <= 1e-4f) break;
            if (pass >= MAXPASS) {
                fio::write(msgunit, "(A)", "");
                fio::write(msgunit, "(A)", "");
                fio::write(msgunit, "(2X,A,I2,A,F6.2)", " WARNING : CONVERGENCE NOT OBTAINED AFTER ", MAXPASS,
                           "ITERATIONS FOR PERIOD :", 2.0f * PI / omega[static_cast<std::size_t>(nf - 1)]);
                return fail("The viscous iteration has not converged");
            }
            // The new deviations become the reference for the next pass. The trace is written
            // here, so it shows only passes that are followed by another; the converged pass is
            // not listed.
            for (std::size_t j = 0; j < 6; ++j) {
                sold[j] = snew[j];
                if (trace > 0) fio::write(trace, "(I3,I3,F8.3)", pass, static_cast<int>(j + 1), snew[j]);
            }
        }
    }
}

}  // namespace motion
