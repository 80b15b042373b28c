// An independent frequency-domain solver of a mooring line's dynamics, to
// hold the element method against: the line given node by node (positions,
// the static tension of each element, its properties per unit length),
// lumped masses (structure, transverse added mass, point masses such as a
// clump's) at the nodes, the axial and geometric stiffness of each element,
// the drag linearised stochastically per component of each element's axes
// and lumped half to each end, stiffness-proportional damping, seabed springs
// under the nodes the caller says rest on the seabed, each frequency solved as
// a complex banded system by LAPACK (ZGBSV), the linearisation iterated until
// it no longer moves.  The fairlead (the last node) is moved; the anchor (the
// first) is fixed.  Axes: x along the line from the anchor, y across, z up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

extern "C" void zgbsv_(const int* n, const int* kl, const int* ku, const int* nrhs, std::complex<double>* ab,
                       const int* ldab, int* ipiv, std::complex<double>* b, const int* ldb, int* info);

namespace lumped {

using cplx = std::complex<double>;
using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>;  // column-major 3 x 3

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRho = 1025.0, kG = 9.81;

inline Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vec3 unit(const Vec3& a) {
    const double n = std::sqrt(dot(a, a));
    return {a[0] / n, a[1] / n, a[2] / n};
}
/// M += f a b^T.
inline void add_outer(Mat3& m, double f, const Vec3& a, const Vec3& b) {
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) m[3 * j + i] += f * a[i] * b[j];
}

/// The properties of a line per unit length.
struct Section {
    double dia = 0.0;     ///< nominal diameter, m (drag and added mass)
    double ea = 0.0;      ///< axial stiffness, N
    double w = 0.0;       ///< weight in water, N/m
    double watfac = 1.0;  ///< weight in water over weight in air
    double cdn = 0.0, cdl = 0.0;
    double mass() const { return w / (watfac * kG); }
    double added() const { return kRho * kPi / 4.0 * dia * dia; }
};

/// The line: NNOD nodes from the anchor, the section and the static tension
/// of each of the NNOD - 1 elements, a point mass (and its added masses
/// along x, y, z) at any node, and the nodes that rest on the seabed.
struct Input {
    std::vector<Vec3> x;
    std::vector<Section> section;
    std::vector<double> tension;
    std::vector<double> point_mass;
    std::vector<Vec3> point_added;
    std::vector<bool> resting;
    double kv = 0.0;  ///< vertical seabed spring per unit length, N/m2 (across the same, along the line 1 %)
};

/// Standard deviations of the dynamic tension at the two ends of the line, N.
struct Ends {
    double fairlead = 0.0, anchor = 0.0;
};

class LumpedLine {
public:
    explicit LumpedLine(const Input& in) : nnod_(static_cast<int>(in.x.size())) {
        kd_.assign(static_cast<std::size_t>(nnod_), Mat3{});
        md_.assign(static_cast<std::size_t>(nnod_), Mat3{});
        for (int e = 0; e + 1 < nnod_; ++e) {
            const Section& c = in.section[static_cast<std::size_t>(e)];
            Element el;
            const Vec3 d = sub(in.x[static_cast<std::size_t>(e) + 1], in.x[static_cast<std::size_t>(e)]);
            const double t = in.tension[static_cast<std::size_t>(e)];
            el.l = std::sqrt(dot(d, d));
            el.lh = std::hypot(d[0], d[1]);
            el.l0 = el.l * c.ea / (c.ea + t);
            el.eal0 = c.ea / el.l0;
            // Drag per unit length and unit standard deviation of the
            // relative velocity: 1/2 rho Cd D sqrt(8/pi).
            el.drag = {0.5 * kRho * c.cdl * c.dia * std::sqrt(8.0 / kPi),
                       0.5 * kRho * c.cdn * c.dia * std::sqrt(8.0 / kPi)};
            const Vec3 tv = unit(d), n1 = unit(cross({0.0, 0.0, 1.0}, tv)), n2 = cross(tv, n1);
            el.axes = {tv, n1, n2};
            // Axial stiffness EA / L0 along the element, the tension's
            // geometric stiffness T / L across it.
            add_outer(el.k, el.eal0, tv, tv);
            add_outer(el.k, t / el.l, n1, n1);
            add_outer(el.k, t / el.l, n2, n2);
            for (int n : {e, e + 1}) {
                Mat3& m = md_[static_cast<std::size_t>(n)];
                for (int q = 0; q < 9; ++q) kd_[static_cast<std::size_t>(n)][q] += el.k[q];
                add_outer(m, c.mass() * el.l0 / 2.0, {1, 0, 0}, {1, 0, 0});
                add_outer(m, c.mass() * el.l0 / 2.0, {0, 1, 0}, {0, 1, 0});
                add_outer(m, c.mass() * el.l0 / 2.0, {0, 0, 1}, {0, 0, 1});
                add_outer(m, c.added() * el.l0 / 2.0, n1, n1);
                add_outer(m, c.added() * el.l0 / 2.0, n2, n2);
            }
            el_.push_back(el);
        }
        for (int n = 0; n < nnod_ && static_cast<std::size_t>(n) < in.point_mass.size(); ++n) {
            const std::size_t k = static_cast<std::size_t>(n);
            for (int i = 0; i < 3; ++i) md_[k][4 * i] += in.point_mass[k] + in.point_added[k][static_cast<std::size_t>(i)];
        }
        seabed(in);
    }

    /// The standard deviations of the dynamic tension at the fairlead and at
    /// the anchor for the fairlead moved by MOTION (per metre of wave) in the
    /// wave spectrum S at the frequencies OM, with the stiffness-proportional
    /// damping BETA: once the drag linearisation has settled, or after PASSES
    /// solutions (the first undamped by drag, each later one with the mean
    /// of the drag coefficients before it and those of the last solution).
    Ends tension_sd(const Vec3& motion, const std::vector<double>& om, const std::vector<double>& s, double beta,
                    int passes = 0) {
        const int nf = static_cast<int>(om.size()), nfree = nnod_ - 2;
        sigma_.assign(static_cast<std::size_t>(nnod_) * 2 * 3, 0.0);  // node, side (element before/after), axis
        std::vector<cplx> u(static_cast<std::size_t>(3 * nfree) * static_cast<std::size_t>(nf));
        double change = 1.0;
        for (int it = 1;; ++it) {
            for (int f = 0; f < nf; ++f)
                solve(om[static_cast<std::size_t>(f)], motion, beta, &u[static_cast<std::size_t>(3 * nfree * f)]);
            if (it == passes) break;
            change = relinearise(u, om, s);
            if (passes == 0 && (change <= 1.0e-6 || it >= 200)) break;
        }
        if (passes == 0) {
            EXPECT_LE(change, 1.0e-6) << "the independent linearisation did not settle";
        }
        // The dynamic tension of an element: EA / L0 times its stretch, the
        // difference of its ends' displacements along it.
        std::vector<double> top(static_cast<std::size_t>(nf)), bottom(static_cast<std::size_t>(nf));
        const Element &last = el_.back(), &first = el_.front();
        for (int f = 0; f < nf; ++f) {
            const cplx* uf = &u[static_cast<std::size_t>(3 * nfree * f)];
            const cplx* un = uf + 3 * (nfree - 1);
            cplx dt = 0.0, da = 0.0;
            for (std::size_t i = 0; i < 3; ++i) {
                dt += last.axes[0][i] * (motion[i] - un[i]);
                da += first.axes[0][i] * uf[i];
            }
            top[static_cast<std::size_t>(f)] = std::norm(last.eal0 * dt) * s[static_cast<std::size_t>(f)];
            bottom[static_cast<std::size_t>(f)] = std::norm(first.eal0 * da) * s[static_cast<std::size_t>(f)];
        }
        return {std::sqrt(trapezoid(top, om)), std::sqrt(trapezoid(bottom, om))};
    }

    static double trapezoid(const std::vector<double>& y, const std::vector<double>& x) {
        double r = 0.0;
        for (std::size_t i = 1; i < x.size(); ++i) r += 0.5 * (y[i - 1] + y[i]) * (x[i] - x[i - 1]);
        return r;
    }

private:
    /// One element: stretched length, its horizontal part, unstretched
    /// length, EA / L0, axes (tangent, a horizontal normal, the normal in the
    /// vertical plane), the linearised drag factors (along, across) and the
    /// element stiffness in global axes.
    struct Element {
        double l = 0, lh = 0, l0 = 0, eal0 = 0;
        std::array<double, 2> drag{};
        std::array<Vec3, 3> axes{};
        Mat3 k{};
    };

    /// Seabed springs per unit length: vertical KV, across the line the same,
    /// along it a hundredth; each element with a resting end gives that end
    /// half of its length's springs.
    void seabed(const Input& in) {
        const double kv = in.kv, kl = 0.01 * kv, kt = kv;
        for (int e = 0; e + 1 < nnod_; ++e) {
            const Element& el = el_[static_cast<std::size_t>(e)];
            const Vec3 d = sub(in.x[static_cast<std::size_t>(e) + 1], in.x[static_cast<std::size_t>(e)]);
            const Vec3 along{d[0] / el.lh, d[1] / el.lh, 0.0}, across{-along[1], along[0], 0.0};
            for (int n : {e, e + 1}) {
                if (!in.resting[static_cast<std::size_t>(n)]) continue;
                Mat3& k = kd_[static_cast<std::size_t>(n)];
                add_outer(k, kv * el.l / 2.0, {0, 0, 1}, {0, 0, 1});
                add_outer(k, kl * el.lh / 2.0, along, along);
                add_outer(k, kt * el.lh / 2.0, across, across);
            }
        }
    }

    /// The drag damping of node N: each neighbouring element gives it half
    /// its length's linearised drag in the element's axes, at the node's own
    /// velocity deviations along those axes.
    Mat3 damping(int n) const {
        Mat3 c{};
        for (int side = 0; side < 2; ++side) {
            const int e = n - 1 + side;
            if (e < 0 || e + 1 >= nnod_) continue;
            const Element& el = el_[static_cast<std::size_t>(e)];
            for (int k = 0; k < 3; ++k)
                add_outer(c, el.l / 2.0 * el.drag[k == 0 ? 0 : 1] * sigma(n, side, k), el.axes[static_cast<std::size_t>(k)],
                          el.axes[static_cast<std::size_t>(k)]);
        }
        return c;
    }
    double& sigma(int n, int side, int k) { return sigma_[static_cast<std::size_t>((n * 2 + side) * 3 + k)]; }
    double sigma(int n, int side, int k) const { return sigma_[static_cast<std::size_t>((n * 2 + side) * 3 + k)]; }

    /// The free nodes' displacements U (3 per node 1 .. NNOD-2) at frequency
    /// OM: (K (1 - i om beta) - om^2 M - i om C) U = the fairlead's motion
    /// through the last element's stiffness, in band storage for ZGBSV.
    void solve(double om, const Vec3& motion, double beta, cplx* u) const {
        const int nfree = nnod_ - 2, n = 3 * nfree, kl = 5, ku = 5, ldab = 2 * kl + ku + 1, nrhs = 1;
        std::vector<cplx> ab(static_cast<std::size_t>(ldab) * static_cast<std::size_t>(n), 0.0);
        auto at = [&](int i, int j) -> cplx& {
            return ab[static_cast<std::size_t>(j) * static_cast<std::size_t>(ldab) + static_cast<std::size_t>(kl + ku + i - j)];
        };
        const cplx kf(1.0, -om * beta);
        for (int p = 1; p <= nfree; ++p) {
            const Mat3 c = damping(p);
            const std::size_t pk = static_cast<std::size_t>(p);
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const std::size_t q = static_cast<std::size_t>(3 * j + i);
                    at(3 * (p - 1) + i, 3 * (p - 1) + j) = kd_[pk][q] * kf - om * om * md_[pk][q] - cplx(0.0, om) * c[q];
                    if (p < nfree) {
                        at(3 * (p - 1) + i, 3 * p + j) = -el_[pk].k[q] * kf;
                        at(3 * p + i, 3 * (p - 1) + j) = -el_[pk].k[q] * kf;
                    }
                }
        }
        for (int i = 0; i < n; ++i) u[i] = 0.0;
        const Mat3& kc = el_[static_cast<std::size_t>(nfree)].k;  // the last element, from node NNOD-2 to the fairlead
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) u[3 * (nfree - 1) + static_cast<int>(i)] += kc[3 * j + i] * kf * motion[j];
        std::vector<int> ipiv(static_cast<std::size_t>(n));
        int info = 0;
        zgbsv_(&n, &kl, &ku, &nrhs, ab.data(), &ldab, ipiv.data(), u, &n, &info);
        ASSERT_EQ(info, 0) << "the independent solver's system is singular at " << om;
    }

    /// New velocity deviations of the free nodes along the axes of their two
    /// elements from the displacements U, taken half and half with the last
    /// ones; the largest change relative to the largest deviation.
    double relinearise(const std::vector<cplx>& u, const std::vector<double>& om, const std::vector<double>& s) {
        const int nf = static_cast<int>(om.size()), nfree = nnod_ - 2;
        double most = 0.0, moved = 0.0;
        std::vector<double> v(static_cast<std::size_t>(nf));
        for (int n = 1; n <= nfree; ++n)
            for (int side = 0; side < 2; ++side)
                for (int k = 0; k < 3; ++k) {
                    const Vec3& a = el_[static_cast<std::size_t>(n - 1 + side)].axes[static_cast<std::size_t>(k)];
                    for (int f = 0; f < nf; ++f) {
                        const cplx* un = &u[static_cast<std::size_t>(3 * nfree * f + 3 * (n - 1))];
                        const cplx along = a[0] * un[0] + a[1] * un[1] + a[2] * un[2];
                        const std::size_t fk = static_cast<std::size_t>(f);
                        v[fk] = om[fk] * om[fk] * std::norm(along) * s[fk];
                    }
                    const double sd = std::sqrt(trapezoid(v, om)), old = sigma(n, side, k);
                    sigma(n, side, k) = 0.5 * (sd + old);
                    most = std::max(most, sd);
                    moved = std::max(moved, std::abs(sd - old));
                }
        return most > 0.0 ? moved / most : 0.0;
    }

    int nnod_;
    std::vector<Element> el_;
    std::vector<Mat3> kd_, md_;  ///< diagonal blocks of stiffness and mass per node
    std::vector<double> sigma_;
};

}  // namespace lumped
