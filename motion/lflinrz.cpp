// Statistical linearisation of the LF model: equivalent damping and
// stiffness (EQVLIN), LF covariances of the linear model (COVCAL) and the
// relaxed fixed-point iteration of the two (LFLINRZ).
#include "motion/lflinrz.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "computations/fmtot.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "motion/stats.hpp"
#include "platform/fio.hpp"
#include "platform/lapack.hpp"
#include "model/run.hpp"

namespace motion {

namespace fio = plat::fio;
using cfloat = std::complex<float>;

// Replaces the force on the vessel by a linear damping and stiffness that depend on how much the
// vessel moves, then iterates until motion and coefficients agree. LFLINRZ starts from a first
// guess or from the solution kept in g_saved. Each step hands covariances to EQVLIN, passes the
// resulting damping and stiffness to COVCAL, and blends the covariances that come back with the
// previous ones. A negative status ends the chain at once. Since g_saved is shared by successive
// calls, the path of an iteration depends on what ran before it, and calls must not overlap.
TotalForce total_force() {
    return [](std::span<float> f, std::span<const float> x, std::span<const float> v, int unit, int& ist) {
        computations::FMTOT(f, x, v, unit, ist);
    };
}

namespace {

// Messages are written into records of 80 blanks, so the padding has to go before the text is
// reported; an all-blank record becomes empty.
std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Lower Cholesky factor of the n x n matrix A (lower triangle read) in
// column-major storage, upper part zeroed.  Returns SPOTRF's code.
int cholesky(const plat::Array2<float>& a, int n, std::vector<float>& l) {
    l.assign(static_cast<std::size_t>(n * n), 0.0f);
    // Storage is by columns: with n = 3, element (3, 2) lands at index 2 + 1 * 3 = 5.
    for (int j = 1; j <= n; ++j)
        for (int i = j; i <= n; ++i) l[static_cast<std::size_t>((i - 1) + (j - 1) * n)] = a(i, j);
    const int info = plat::lapack::SPOTRF('L', n, l, n);
    for (int j = 2; j <= n; ++j)
        for (int i = 1; i < j; ++i) l[static_cast<std::size_t>((i - 1) + (j - 1) * n)] = 0.0f;
    return info;
}

// Rotates the pair V[first], V[first + 1] (FIRST counts from 0) and leaves the other components
// alone. Both values are read before either is written, so the turn can be done in place.
void turn(std::span<float> v, int first, float angle, bool to_global) {
    const frame::Vec2 in{v[static_cast<std::size_t>(first)], v[static_cast<std::size_t>(first + 1)]};
    const frame::Vec2 out = to_global ? frame::ROTV2G(in, angle) : frame::ROTG2V(in, angle);
    v[static_cast<std::size_t>(first)] = out[0];
    v[static_cast<std::size_t>(first + 1)] = out[1];
}

}  // namespace

// Rests on a property of Gaussian variables: for zero-mean x with covariance P, the mean of x f'
// equals P times the transposed mean gradient of f. Solving with P therefore yields the averaged
// slope of the force without differentiating it. For one component with variance 4 and f = -5x,
// the mean of x f is -20; negated and divided by 4 it gives the stiffness 5.
void EQVLIN(std::span<const float> position, const plat::Array2<float>& p, const plat::Array2<float>& q,
            const plat::Array2<float>& x, std::span<const float> w, plat::Array2<float>& b, plat::Array2<float>& k,
            std::span<float> work, int msgunit, int& istat, const TotalForce& force) {
    frame::ERRCLR();
    const int n = static_cast<int>(position.size());
    const auto fail = [&](std::string_view text) {
        istat = -1;
        frame::ERRTXT("EQVLIN", text, 1);
    };
    if (n != 3 && n != 6) return fail("Number of degrees of freedom must be 3 or 6");
    const int t = n == 3 ? 2 : 3, h = n;
    const int d = static_cast<int>(x.extent(1));
    if (d != n) {
        std::string rec(80, ' ');
        (void)fio::write_str(rec, "*", "Dimension of Gauss-Hermite points (", d, ") is wrong");
        return fail(trim(rec));
    }
    const int np = static_cast<int>(x.extent(2));
    const float pp = np > 0 ? std::exp(std::log(static_cast<float>(np)) / static_cast<float>(d)) : 0.0f;
    // The points must form a full grid with the same whole number, at least 2, in each direction.
    // For d = 3, 27 points give the root 3 and pass, while 10 give 2.15 and are refused. The
    // tolerance absorbs the rounding of exp and log.
    if ((1L << d) > np || std::fabs(pp - std::round(pp)) > 1.0e-5f || static_cast<int>(w.size()) < np) {
        std::string rec(80, ' ');
        (void)fio::write_str(rec, "(A,I12,A)", "Illegal number of Gauss-Hermite points (", np, ")");
        return fail(trim(rec));
    }
    istat = 0;
    // The heading is the last component for both 3 and 6 degrees of freedom.
    const float psi = position[static_cast<std::size_t>(h - 1)];
    std::vector<float> l, xs(static_cast<std::size_t>(n)), arg(static_cast<std::size_t>(n)),
        f(static_cast<std::size_t>(n)), zero(static_cast<std::size_t>(n), 0.0f), s(static_cast<std::size_t>(n * n));
    // The first pass samples velocities from Q and gives B, the second samples displacements from
    // P and gives K.
    for (int pass = 0; pass < 2; ++pass) {
        const bool damping = pass == 0;
        const int info = cholesky(damping ? q : p, n, l);
        if (info < 0) {
            std::string rec(80, ' ');
            (void)fio::write_str(rec, "(I0,A)", -info, "th argument to SPOTRF is wrong");
            return fail(trim(rec));
        }
        std::fill(s.begin(), s.end(), 0.0f);
        for (int kp = 1; kp <= np; ++kp) {
            for (int i = 1; i <= n; ++i) {
                float sum = 0.0f;
                // Multiplying a standard normal point by L gives a sample whose covariance is L
                // L', the matrix that was factorised. The sum stops at i because L is lower
                // triangular: rows (2, 0) and (1, 3) turn the point (1, 1) into (2, 4).
                for (int j = 1; j <= i; ++j) sum += l[static_cast<std::size_t>((i - 1) + (j - 1) * n)] * x(j, kp);
                xs[static_cast<std::size_t>(i - 1)] = sum;
            }
            // XS must stay in vessel axes for the moment sum below, so only a copy is turned to
            // global axes.
            arg = xs;
            turn(arg, 0, psi, true);
            istat = 0;
            if (damping) {
                // The vessel stays at POSITION here, so the force already refers to the heading
                // psi and needs no turning back.
                force(f, position, arg, msgunit, istat);
            } else {
                for (int i = 0; i < n; ++i) arg[static_cast<std::size_t>(i)] += position[static_cast<std::size_t>(i)];
                force(f, arg, zero, msgunit, istat);
                // The displaced vessel has its own heading, and the force is taken to refer to it.
                // Going to global axes with hz and back with psi puts all the samples in the same
                // axes; with psi = 0.5 and hz = 0.6 the net turn is 0.1 rad.
                const float hz = arg[static_cast<std::size_t>(h - 1)];
                turn(f, 0, hz, true);
                turn(f, 0, psi, false);
                if (n == 6) {
                    turn(f, 3, hz, true);
                    turn(f, 3, psi, false);
                }
            }
            (void)t;
            const float wk = w[static_cast<std::size_t>(kp - 1)];
            // Accumulates the weighted products of sample i and force j, with the force index
            // running over the columns so that they serve as right-hand sides for SPOTRS.
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    s[static_cast<std::size_t>(i + j * n)] +=
                        wk * xs[static_cast<std::size_t>(i)] * f[static_cast<std::size_t>(j)];
        }
        // The change of sign gives coefficients that are positive for a restoring force.
        for (float& v : s) v = -v;
        const int info2 = plat::lapack::SPOTRS('L', n, n, l, n, s, n);
        if (info2 != 0) return fail("Wrong argument to SPOTRS");
        auto& out = damping ? b : k;
        // The solution holds the transposed coefficients, sample direction first, so the indices
        // are swapped to get force component i per unit motion j.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) out(i, j) = s[static_cast<std::size_t>((j - 1) + (i - 1) * n)];
    }
    if (!work.empty()) std::fill(work.begin(), work.end(), 0.0f);
}

void COVCAL(const plat::Array2<float>& m, const plat::Array2<float>& b, const plat::Array2<float>& k,
            std::span<const float> omega, const plat::Array3<float>& s, plat::Array2<float>& p,
            plat::Array2<float>& q, CVector& lambda, CMatrix& v, CMatrix& gamma, int msgunit, int& istat) {
    frame::ERRCLR();
    const int n = static_cast<int>(m.extent(1)), nm = 2 * n;
    const auto fail = [&](std::string_view text) {
        istat = -1;
        frame::ERRTXT("COVCAL", text, 1);
    };
    if (omega.size() < 2) return fail("Less than two frequencies in force power spectra");
    istat = 0;
    MODALREP(msgunit, m, b, k, lambda, v, gamma, istat);
    if (istat < 0) return;
    // Damping is adjusted in copies only. LAMBDA and V go back to the caller unchanged, and
    // LFLINRZ needs the true real parts to judge stability.
    CVector lg = lambda;
    CMatrix vg = v;
    for (int j = 1; j <= nm; ++j) {
        const std::complex<double> lj(lg(j));
        const auto r = static_cast<float>(std::abs(lj));
        if (r < 1.0e-20f) return fail("Zero eigenvalue. Is there stiffness in the system ?");
        const float zeta = -lg(j).real() / r;
        // Too little or negative damping would give an unbounded or meaningless covariance. For
        // lambda = 0.001 + 0.02i, r is about 0.02 and zeta about -0.05, so the real part becomes
        // about -2e-6. The lower half of the eigenvector is the velocity, lambda times the
        // displacement, and must follow the new value.
        if (zeta < 1.0e-4f) {
            lg(j) = cfloat(-1.0e-4f * r, lg(j).imag());
            for (int i = 1; i <= n; ++i) vg(n + i, j) = lg(j) * vg(i, j);
        }
    }
    CMatrix psi(nm, nm);
    MODCOV(lg, gamma, s, omega, psi);
    // R = V' Psi V'^H; only the two diagonal blocks are returned.
    CMatrix vp(nm, nm);
    // Forming V' Psi once keeps each element of R down to a single sum over the modes.
    for (int a = 1; a <= nm; ++a)
        for (int j = 1; j <= nm; ++j) {
            cfloat sum{};
            for (int l = 1; l <= nm; ++l) sum += vg(a, l) * psi(l, j);
            vp(a, j) = sum;
        }
    const auto r = [&](int a, int c) {
        cfloat sum{};
        for (int j = 1; j <= nm; ++j) sum += vp(a, j) * std::conj(vg(c, j));
        return sum;
    };
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // Displacements occupy the first n rows of the state and velocities the last n, hence
            // the offset n for Q.
            p(i, j) = r(i, j).real();
            q(i, j) = r(n + i, n + j).real();
        }
}

namespace {

struct LfCov {
    plat::Array2<float> p, q;
};

// The last solution of the run, the starting point of the next linearisation.
struct SavedSolution {
    LfCov cov;
    bool valid = false;
};
SavedSolution g_saved;
// The initialiser runs the registration at program start; g_saved has to be defined above it.
const bool g_saved_kept = model::keep_for_run(g_saved);

}  // namespace

void LFLINRZ(std::span<const float> position, const plat::Array3<float>& s, std::span<const float> omega,
             const plat::Array2<float>& m, plat::Array2<float>& b, plat::Array2<float>& k, CVector& lambda,
             CMatrix& v, CMatrix& gamma, plat::Array2<float>& p, plat::Array2<float>& q, bool& stable, int msgunit,
             int& istat, const TotalForce& force) {
    const int n = static_cast<int>(position.size());
    if (n != 3 && n != 6) {
        istat = -1;
        frame::ERRTXT("LFLINRZ", "Number of degrees of freedom must be 3 or 6", 1);
        return;
    }
    istat = 0;
    stable = false;
    float rho = 1.0f;
    // A solution for another number of degrees of freedom cannot start this one, so a change from
    // 6 to 3 drops it and the default guess is used.
    if (!g_saved.cov.p.allocated() || g_saved.cov.p.extent(1) != n) {
        g_saved.cov.p.allocate(n, n);
        g_saved.cov.q.allocate(n, n);
        g_saved.valid = false;
    }
    const int h = n;  // the rotational components: 3 (n = 3) or 4..6
    const auto rotational = [&](int i) { return n == 3 ? i == 3 : i >= 4; };
    // The radius of gyration, which turns angles into comparable lengths. A mass of 1e7 and an
    // inertia of 9e9 give r = 30, so the floor of 0.1 becomes 0.0033 for a rotation and its
    // variance gets the weight 900.
    const float r = std::sqrt(m(h, h) / ((m(1, 1) + m(2, 2)) / 2.0f));
    std::vector<float> dmin(static_cast<std::size_t>(n)), vmin(static_cast<std::size_t>(n)),
        wgt(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const auto u = static_cast<std::size_t>(i - 1);
        dmin[u] = rotational(i) ? 0.1f / r : 0.1f;
        vmin[u] = rotational(i) ? 0.001f / r : 0.001f;
        wgt[u] = rotational(i) ? r * r : 1.0f;
    }
    LfCov s0{plat::Array2<float>(n, n), plat::Array2<float>(n, n)};
    if (g_saved.valid) {
        s0 = g_saved.cov;
    } else {
        // The default start has standard deviations of 1 in displacement and 0.1 in velocity,
        // divided by r for rotations.
        for (int i = 1; i <= n; ++i) {
            s0.p(i, i) = rotational(i) ? 1.0f / (r * r) : 1.0f;
            s0.q(i, i) = rotational(i) ? (0.1f / r) * (0.1f / r) : 0.01f;
        }
    }
    // Three points per direction make 27 or 729 in all; rounding guards against a power that falls
    // just below the whole number.
    const int npts = static_cast<int>(std::lround(std::pow(3.0, n)));
    plat::Array2<float> x(n, npts);
    plat::Array1<float> w(npts);
    int gst = 0;
    GAUSHERM(n, 3, x, w, msgunit, gst);
    if (gst != 0) {
        istat = -1;
        frame::ERRTXT("LFLINRZ", "Error in GAUSHERM", 1);
        return;
    }
    std::vector<float> work(static_cast<std::size_t>(n));
    const auto step = [&](const LfCov& st, LfCov& out) {
        plat::Array2<float> px = st.p, qv = st.q;
        for (int i = 1; i <= n; ++i) {
            const auto u = static_cast<std::size_t>(i - 1);
            const auto floor = [&](plat::Array2<float>& c, float smin) {
                // A vanishing variance would make the Cholesky factor singular. The couplings are
                // cleared along with the raise, because old covariances need not fit the new
                // diagonal. ST itself keeps its values for the blending below.
                if (c(i, i) < smin * smin) {
                    for (int j = 1; j <= n; ++j) c(i, j) = c(j, i) = 0.0f;
                    c(i, i) = smin * smin;
                }
            };
            floor(px, dmin[u]);
            floor(qv, vmin[u]);
        }
        EQVLIN(position, px, qv, x, w.all(), b, k, work, msgunit, istat, force);
        if (istat < 0) return;
        // PX and QV change role here: they went into EQVLIN as the assumed covariances and come
        // out of COVCAL as the response to them.
        COVCAL(m, b, k, omega, s, px, qv, lambda, v, gamma, msgunit, istat);
        if (istat < 0) return;
        out.p.allocate(n, n);
        out.q.allocate(n, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // Under-relaxation: rho = 1 takes half of the new response, rho = 3 only a
                // quarter.
                out.p(i, j) = (rho * st.p(i, j) + px(i, j)) / (rho + 1.0f);
                out.q(i, j) = (rho * st.q(i, j) + qv(i, j)) / (rho + 1.0f);
            }
    };
    // Compares displacement variances only, as the root of their weighted mean difference;
    // velocities do not take part in the convergence test.
    const auto covdif = [&](const LfCov& a, const LfCov& c) {
        float sum = 0.0f;
        for (int i = 1; i <= n; ++i) sum += wgt[static_cast<std::size_t>(i - 1)] * std::fabs(a.p(i, i) - c.p(i, i));
        return std::sqrt(sum / static_cast<float>(n));
    };
    const auto covnrm = [&](const LfCov& a) {
        float sum = 0.0f;
        for (int i = 1; i <= n; ++i) sum += wgt[static_cast<std::size_t>(i - 1)] * std::fabs(a.p(i, i));
        return std::sqrt(sum / static_cast<float>(n));
    };
    LfCov s1, s2;
    step(s0, s1);
    int count = 1;
    // After a failure S1 has not been filled, so this test must come before any use of it.
    if (istat < 0) return;
    float dprev = covdif(s0, s1);
    if (covnrm(s1) < 1.0e-14f) {
        istat = -1;
        frame::ERRTXT("LFLINRZ", "No motion response", 1);
        return;
    }
    constexpr int MAXITE = 100;
    for (;;) {
        step(s1, s2);
        ++count;
        if (istat < 0) return;
        const float dd = covdif(s1, s2);
        // Both measures are square roots of variances, so a ratio of 0.01 means that the weighted
        // variances changed by less than 1e-4 of their sum. Testing this first lets a solution
        // that converges on the last permitted step count as converged.
        if (dd / covnrm(s2) < 0.01f) break;
        if (count >= MAXITE) {
            istat = 1;
            std::string rec(80, ' ');
            (void)fio::write_str(rec, "(A,I12)", "Maximum number of iterations exceeded. MAXITE = ", MAXITE);
            frame::ERRTXT("LFLINRZ", trim(rec), 3);
            break;
        }
        // A change that does not shrink points to oscillation, so later steps are damped more; rho
        // is never lowered again.
        if (dd >= dprev) rho += 1.0f;
        s0 = s1;
        s1 = s2;
        dprev = dd;
    }
    // P and Q are written only here, whereas B, K and the eigen system are overwritten in each
    // step and belong to the covariances that entered the last one.
    p = s2.p;
    q = s2.q;
    g_saved.cov = s2;
    g_saved.valid = true;
    stable = true;
    // A real part of exactly zero also counts as unstable, since such a mode never dies out.
    for (int j = 1; j <= 2 * n; ++j)
        if (lambda(j).real() >= 0.0f) stable = false;
}

}  // namespace motion
