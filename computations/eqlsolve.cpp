// The static equilibrium solver: Newton iteration on a central-difference
// Jacobian with step limits, halving of a step that raises the residual, and
// a walk along the residual force where the Newton step points against it.
#include "computations/eqlsolve.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "computations/fmtot.hpp"
#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/lapack.hpp"

namespace computations {

namespace {

// Bounds one counter shared by the outer passes and the trial points. The residuals taken for a
// Jacobian, two per degree of freedom, are not counted, so FMTOT can run far more often than this.
constexpr int kMaxCount = 1000;

// Per degree of freedom (X1, X2, X3, roll, pitch, heading): difference base
// step, largest step, residual scale and step tolerance.
constexpr std::array<float, 6> kBase{1.0f, 1.0f, 0.1f, 0.001f, 0.001f, 0.01f};
// Caps on a single move, both for a Newton step and for a step of the walk.
constexpr std::array<float, 6> kLargest{5.0f, 5.0f, 0.5f, 0.01f, 0.01f, 0.1f};
// A residual component equal to its scale counts as 1 in the norm: 100 for a force, 1000 for a
// moment.
constexpr std::array<float, 6> kScale{100.0f, 100.0f, 100.0f, 1000.0f, 1000.0f, 1000.0f};
// Steps below these count as negligible: their direction is ignored and they are not halved
// further. They also set a floor under the difference steps.
constexpr std::array<float, 6> kTol{0.001f, 0.001f, 0.001f, 0.0001f, 0.0001f, 0.0001f};
// With three degrees of freedom the third is the heading, so it takes row 5 and not the row of X3.
constexpr std::array<int, 3> kRows3{0, 1, 5};

using Vec = std::array<float, 6>;

// The constants above in the solver's own order: b base step, l largest step, s scale, t
// tolerance. Entries past n stay zero, so loops that divide by them must stop at n.
struct Tables {
    Vec b{}, l{}, s{}, t{};
};

Tables tables(int n) {
    Tables tb;
    for (int i = 0; i < n; ++i) {
        const std::size_t r = n == 6 ? static_cast<std::size_t>(i) : static_cast<std::size_t>(kRows3[static_cast<std::size_t>(i)]);
        tb.b[static_cast<std::size_t>(i)] = kBase[r];
        tb.l[static_cast<std::size_t>(i)] = kLargest[r];
        tb.s[static_cast<std::size_t>(i)] = kScale[r];
        tb.t[static_cast<std::size_t>(i)] = kTol[r];
    }
    return tb;
}

// Root mean square of the scaled components, with 1 as the limit for equilibrium. One component
// may exceed its scale: (150, 0, 0) with three degrees of freedom gives sqrt(2.25 / 3) = 0.87,
// which is accepted.
float norm(const Vec& r, const Vec& s, int n) {
    float q = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float v = r[static_cast<std::size_t>(i)] / s[static_cast<std::size_t>(i)];
        q += v * v;
    }
    return std::sqrt(q / static_cast<float>(n));
}

// Divides the whole step by its worst ratio, so its direction is kept. For example (10, 2, 0.05)
// against (5, 5, 0.1) has q = 2 and becomes (5, 1, 0.025).
void limit(Vec& step, const Vec& lim, int n) {
    float q = 0.0f;
    for (int i = 0; i < n; ++i) q = std::max(q, std::fabs(step[static_cast<std::size_t>(i)] / lim[static_cast<std::size_t>(i)]));
    if (q > 1.0f)
        for (int i = 0; i < n; ++i) step[static_cast<std::size_t>(i)] /= q;
}

class Solver {
public:
    Solver(int n, std::span<const int> units)
        : n_(n), tb_(tables(n)), msgunit_(frame::UnitList{units}.message()),
          repunit_(frame::UnitList{units}.report()) {}

    // The residual at X: the total force, its force components in global axes.
    bool residual(const Vec& x, Vec& r, int& istat) {
        Vec f{};
        const Vec zero{};
        istat = 0;
        FMTOT(std::span<float>(f.data(), static_cast<std::size_t>(n_)), std::span<const float>(x.data(), static_cast<std::size_t>(n_)),
              std::span<const float>(zero.data(), static_cast<std::size_t>(n_)), msgunit_, istat);
        // Only a negative status stops the solver. Zero or a positive one stays in istat and
        // reaches the caller if this was the last evaluation.
        if (istat < 0) return false;
        if (n_ == 6) {
            // The unknown positions are in global axes, so the forces are turned by the attitude
            // being tried, not by that of the starting point. The moments are passed on unturned.
            const frame::Vec3 g = frame::TRPV2G({f[0], f[1], f[2]}, x[3], x[4], x[5]);
            r = {g[0], g[1], g[2], f[3], f[4], f[5]};
        } else {
            const frame::Vec2 g = frame::ROTV2G(frame::Vec2{f[0], f[1]}, x[2]);
            r = {g[0], g[1], f[2], 0.0f, 0.0f, 0.0f};
        }
        return true;
    }

    void fmtot_failed() const { frame::DVKERR("EQLSOLVE", 2, "Error in FMTOT", 2, msgunit_); }

    void limit_reached() const {
        const std::string line =
            plat::fio::format("(A,I4,A)", "Max number of iterations (", kMaxCount, ") exceeded");
        frame::DVKERR("EQLSOLVE", 1, line, 1, msgunit_);
        frame::DVKERR("EQLSOLVE", 1, line, 1, repunit_);
    }

    // Counts a trial point; false (after the report) at the limit.
    bool count(int& k) const {
        ++k;
        if (k % 100 == 0)
            dialogue::WRTEXT(0, 0, plat::fio::format("(A,I4)", "Equilibrium iteration step number ", k));
        // By now the trial point has been evaluated and copied out, so the caller receives it
        // along with the limit status.
        if (k >= kMaxCount) {
            limit_reached();
            return false;
        }
        return true;
    }

    // Newton step dx of J dx = -r, solved on the system scaled by the
    // residual scales and the difference steps.  False when J is singular:
    // a zero pivot, or one below the rounding level of the scaled matrix.
    bool newton_step(const std::array<float, 36>& jac, const Vec& r, Vec& dx) const {
        const int n = n_;
        std::array<float, 36> a{};
        float amax = 0.0f;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const std::size_t ij = static_cast<std::size_t>(i + n * j);
                // Solves for y = dx / b with each row divided by its residual scale, which makes
                // forces and moments, metres and radians comparable in the pivot test. A stiffness
                // of 1e5 in X1 becomes 1e5 * 1 / 100 = 1000.
                a[ij] = jac[ij] * tb_.b[static_cast<std::size_t>(j)] / tb_.s[static_cast<std::size_t>(i)];
                amax = std::max(amax, std::fabs(a[ij]));
            }
        // Turns away a matrix of zeros or one with an infinite entry. std::max passes over a NaN,
        // so that case is left to the pivot test.
        if (!(amax > 0.0f) || !std::isfinite(amax)) return false;
        Vec y{};
        for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] = -r[static_cast<std::size_t>(i)] / tb_.s[static_cast<std::size_t>(i)];
        std::array<int, 6> ipiv{};
        // Overwrites a with its LU factors and y with the solution, so the diagonal read below
        // holds the pivots.
        if (plat::lapack::SGESV(n, 1, a, n, ipiv, y, n) != 0) return false;
        // The threshold is about 1.9e-6 of the largest entry: with amax = 1000 a pivot of 0.0019
        // or less is singular. The negated comparison makes a NaN pivot fail too.
        for (int i = 0; i < n; ++i)
            if (!(std::fabs(a[static_cast<std::size_t>(i + n * i)]) > 16.0f * FLT_EPSILON * amax)) return false;
        for (int i = 0; i < n; ++i) dx[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)] * tb_.b[static_cast<std::size_t>(i)];
        return true;
    }

    // Each pass starts with r belonging to x, tests for equilibrium, builds a Jacobian, and then
    // takes either a Newton step with halving or a walk along the residual. Every move of x is
    // followed by put(), so xout holds the latest point tried even when the solver gives up.
    void solve(std::span<const float> x0, std::span<float> xout, int& istat) {
        const int n = n_;
        const auto un = static_cast<std::size_t>(n);
        Vec x{}, r{}, r0{}, dx{};
        // Working on a copy lets the caller pass the same array as start and result.
        std::copy_n(x0.begin(), un, x.begin());
        const auto put = [&] { std::copy_n(x.begin(), un, xout.begin()); };
        put();
        // Multiplies the base difference steps. The first Jacobian uses them as they are, and
        // later ones use the factor fitted to the stiffness found.
        float f = 1.0f;
        if (!residual(x, r, istat)) {
            fmtot_failed();
            return;
        }
        int k = 0;
        // Stored by columns, entry (i, j) at i + n * j, as SGESV expects with leading dimension n.
        std::array<float, 36> jac{};
        for (;;) {
            put();
            ++k;
            if (k >= kMaxCount) {
                limit_reached();
                istat = EQL_ITERATION_LIMIT;
                return;
            }
            if (norm(r, tb_.s, n) <= 1.0f) return;

            // Jacobian by central differences about x.
            Vec t = x;
            bool ok = true;
            for (int j = 0; j < n && ok; ++j) {
                const auto uj = static_cast<std::size_t>(j);
                // h is the whole distance between the two points, half on each side of x, hence
                // the division by h and not 2h.
                const float h = f * tb_.b[uj];
                Vec rp{}, rm{};
                t[uj] = x[uj] + 0.5f * h;
                ok = residual(t, rp, istat);
                if (ok) {
                    t[uj] = x[uj] - 0.5f * h;
                    ok = residual(t, rm, istat);
                }
                // Restored from x, so the next column varies its own coordinate alone.
                t[uj] = x[uj];
                if (ok)
                    for (int i = 0; i < n; ++i)
                        jac[static_cast<std::size_t>(i + n * j)] = (rp[static_cast<std::size_t>(i)] - rm[static_cast<std::size_t>(i)]) / h;
            }
            if (ok) {
                // Difference step factor from the weighted mean diagonal stiffness; a
                // vanishing stiffness leaves the factor as it was.
                float sbk = 0.0f, sb2 = 0.0f, ssb = 0.0f, tb = 0.0f;
                // The factor comes to sum(s * b) / sum(b * b * |Jii|), aiming at residual changes
                // near the scales. With three degrees of freedom and stiffnesses 1e5, 1e5 and 1e9
                // it is 210 / 3e5 = 0.0007, which the floor tb raises to 0.01. The walk below uses
                // the new value at once, the differences in the next pass.
                for (int i = 0; i < n; ++i) {
                    const auto ui = static_cast<std::size_t>(i);
                    const float b2 = tb_.b[ui] * tb_.b[ui];
                    sbk += b2 * std::fabs(jac[static_cast<std::size_t>(i + n * i)]);
                    sb2 += b2;
                    ssb += tb_.s[ui] * tb_.b[ui];
                    tb = std::max(tb, tb_.t[ui] / tb_.b[ui]);
                }
                const float kbar = sbk / sb2;
                if (kbar > 0.0f && std::isfinite(kbar)) f = std::max(ssb / (kbar * sb2), tb);
            }
            if (!ok) {
                fmtot_failed();
                return;
            }
            if (!newton_step(jac, r, dx)) {
                frame::DVKERR("EQLSOLVE", 3, "Singular Jacobian", 1, msgunit_);
                istat = EQL_SINGULAR;
                return;
            }

            bool newton = true;
            // The step is accepted if each component moves the way its residual pushes or is
            // negligible. A residual of 500 with a step of -0.2 at x = 0 fails, as happens where
            // the stiffness does not restore, and the walk takes over.
            for (int i = 0; i < n && newton; ++i) {
                const auto ui = static_cast<std::size_t>(i);
                // The tolerance is also relative, which matters for coordinates beyond 1: at X1 =
                // 200 a step under 0.2 is negligible.
                newton = r[ui] * dx[ui] > 0.0f || std::fabs(dx[ui]) < tb_.t[ui] * std::fabs(x[ui]) ||
                         std::fabs(dx[ui]) < tb_.t[ui];
            }
            if (newton) {
                limit(dx, tb_.l, n);
                // Must be taken before residual() overwrites r with the values at the new point.
                const float rho_old = norm(r, tb_.s, n);
                for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] += dx[static_cast<std::size_t>(i)];
                put();
                if (!residual(x, r, istat)) {
                    fmtot_failed();
                    return;
                }
                float rho = norm(r, tb_.s, n);
                if (rho <= 1.0f) return;
                if (!count(k)) {
                    istat = EQL_ITERATION_LIMIT;
                    return;
                }
                // True only while every component exceeds its tolerance, so a single tiny
                // component ends the halving.
                auto above_tol = [&] {
                    for (int i = 0; i < n; ++i)
                        if (!(std::fabs(dx[static_cast<std::size_t>(i)]) > tb_.t[static_cast<std::size_t>(i)])) return false;
                    return true;
                };
                while (rho > rho_old && above_tol()) {
                    // Halving dx and then subtracting it leaves x at its old value plus the new
                    // dx: a step of 4 goes back to 2, then to 1.
                    for (int i = 0; i < n; ++i) {
                        dx[static_cast<std::size_t>(i)] *= 0.5f;
                        x[static_cast<std::size_t>(i)] -= dx[static_cast<std::size_t>(i)];
                    }
                    put();
                    if (!residual(x, r, istat)) {
                        fmtot_failed();
                        return;
                    }
                    if (!count(k)) {
                        istat = EQL_ITERATION_LIMIT;
                        return;
                    }
                    rho = norm(r, tb_.s, n);
                }
                // The point is kept even if its residual is still the higher one, and the next
                // pass builds a fresh Jacobian there.
                continue;
            }

            // Descent along the residual force, the step doubled while no
            // residual component changes sign.
            r0 = r;
            float m = 1.0f;
            for (;;) {
                bool turned = false;
                // On entry r0 equals r, so no product is negative and at least one step is taken.
                // Later a sign change means some component has passed its balance, and the outer
                // loop resumes from that point.
                for (int i = 0; i < n; ++i) turned = turned || r[static_cast<std::size_t>(i)] * r0[static_cast<std::size_t>(i)] < 0.0f;
                if (turned) break;
                Vec d{}, fb{};
                for (int i = 0; i < n; ++i) {
                    const auto ui = static_cast<std::size_t>(i);
                    // Weighting by the base step squared turns the residual into a displacement.
                    // It is first held within the difference step, then multiplied by m and capped
                    // by the largest step. If X1 governs with f = 0.01, the steps run 0.01, 0.02,
                    // 0.04 and so on up to 5.
                    d[ui] = r[ui] * tb_.b[ui] * tb_.b[ui];
                    fb[ui] = f * tb_.b[ui];
                }
                limit(d, fb, n);
                for (int i = 0; i < n; ++i) d[static_cast<std::size_t>(i)] *= m;
                limit(d, tb_.l, n);
                for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] += d[static_cast<std::size_t>(i)];
                put();
                // Saved before the evaluation, so the sign test compares neighbouring points and
                // not the start of the walk.
                r0 = r;
                if (!residual(x, r, istat)) {
                    fmtot_failed();
                    return;
                }
                if (norm(r, tb_.s, n) <= 1.0f) break;
                if (!count(k)) {
                    istat = EQL_ITERATION_LIMIT;
                    return;
                }
                // The walk doubles its step; once it is far beyond the largest
                // step (which caps it anyway) the multiplier stops growing, so
                // that a long walk cannot overflow it into a step of NaN.
                if (m < 1.0e20f) m *= 2.0f;
            }
        }
    }

private:
    int n_;
    Tables tb_;
    int msgunit_, repunit_;
};

}  // namespace

// The solver's own measure for callers: 1 or less is equilibrium. Three components are read as two
// forces and the moment about the vertical, an empty span gives 0, and anything past the sixth is
// ignored.
float EQLNORM(std::span<const float> R) {
    const int n = static_cast<int>(std::min<std::size_t>(R.size(), 6));
    if (n < 1) return 0.0f;
    const Tables tb = tables(n == 6 ? 6 : 3);
    Vec r{};
    std::copy_n(R.begin(), n, r.begin());
    return norm(r, tb.s, n);
}

// The ratio is taken over the entries both spans have, but the reduction applies to the whole of
// STEP. The limits must not be zero.
void EQLLIMIT(std::span<float> STEP, std::span<const float> LIMITS) {
    float q = 0.0f;
    for (std::size_t i = 0; i < STEP.size() && i < LIMITS.size(); ++i) q = std::max(q, std::fabs(STEP[i] / LIMITS[i]));
    if (q > 1.0f)
        for (float& s : STEP) s /= q;
}

// A wrong N or a span shorter than N gives -1 and leaves X untouched. Otherwise X holds the last
// point tried and ISTAT tells how the search ended: a negative value from FMTOT, the iteration
// limit, a singular Jacobian, or the status of the last evaluation.
void EQLSOLVE(int N, std::span<const float> X0, std::span<float> X, std::span<const int> UNITS, int& ISTAT) {
    ISTAT = 0;
    const int n = N == 6 ? 6 : 3;
    if ((N != 3 && N != 6) || X0.size() < static_cast<std::size_t>(n) || X.size() < static_cast<std::size_t>(n)) {
        frame::DVKERR("EQLSOLVE", 4, "Number of DOFS must be 3 or 6", 1, UNITS.size() > 10 ? UNITS[10] : 6);
        ISTAT = -1;
        return;
    }
    Solver s(n, UNITS);
    s.solve(X0, X, ISTAT);
}

}  // namespace computations
