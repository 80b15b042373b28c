// An independent model of the test chain's in-plane dynamics: the line cut
// into straight bars between points of the closed-form inelastic catenary
// (equal lengths from the anchor), lumped masses with the transverse added
// mass, bar and tension stiffness, stiff seabed springs under the points that
// lie on the bottom, no drag.  It gives the fairlead tension per unit
// fairlead motion along the line, at any frequency, to check the element
// method against: the same physics built another way (positions from the
// closed form, lumped instead of consistent masses, a dense solve).
#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace tentest {

struct LumpedChain {
    int nel = 20;
    double length = 800.0, weight = 1100.0, ea = 6.0e8, dia = 0.076, watfac = 0.87;
    double height = 290.0;  ///< fairlead above the bottom (the anchor's level)
    double h = 4.8e5;       ///< horizontal tension, N
    double contact = 0.11;  ///< points less than this above the bottom rest on it, m

    /// The amplitude of the fairlead tension for a unit motion of the
    /// fairlead along the line's horizontal direction at frequency W (rad/s).
    double tension_per_metre(double w) const {
        const double a = h / weight, s = std::sqrt(height * height + 2.0 * height * a), lb = length - s;
        const int n = nel + 1;
        std::vector<double> x(n), z(n), t(n);
        for (int i = 0; i < n; ++i) {
            const double q = length * i / nel;
            if (q <= lb) {
                x[i] = q, z[i] = 0.0, t[i] = h;
            } else {
                const double u = q - lb;
                x[i] = lb + a * std::asinh(u / a);
                z[i] = a * (std::sqrt(1.0 + (u / a) * (u / a)) - 1.0);
                t[i] = std::hypot(h, weight * u);
            }
        }
        const double mass = weight / (watfac * 9.81), added = 1025.0 * 3.14159265358979 / 4.0 * dia * dia;
        const double kv = weight / (dia / 2.0);
        const int nd = 2 * n;
        std::vector<double> k(static_cast<std::size_t>(nd) * nd, 0.0);
        auto K = [&](int i, int j) -> double& { return k[static_cast<std::size_t>(i) * nd + j]; };
        double ka_last = 0, ex_last = 0, ez_last = 0;
        for (int e = 0; e < nel; ++e) {
            const double dx = x[e + 1] - x[e], dz = z[e + 1] - z[e], l = std::hypot(dx, dz);
            const double ex = dx / l, ez = dz / l, te = 0.5 * (t[e] + t[e + 1]);
            const double l0 = l * ea / (ea + te), ka = ea / l0, kg = te / l;
            const double dir[2] = {ex, ez};
            for (int p = 0; p < 2; ++p)
                for (int q = 0; q < 2; ++q) {
                    const double id = p == q ? 1.0 : 0.0;
                    const double kk = ka * dir[p] * dir[q] + kg * (id - dir[p] * dir[q]);
                    const double mm = 0.5 * l0 * (mass * id + added * (id - dir[p] * dir[q]));
                    K(2 * e + p, 2 * e + q) += kk - w * w * mm;
                    K(2 * e + 2 + p, 2 * e + 2 + q) += kk - w * w * mm;
                    K(2 * e + p, 2 * e + 2 + q) -= kk;
                    K(2 * e + 2 + p, 2 * e + q) -= kk;
                }
            for (int node : {e, e + 1})
                if (z[node] < contact) {
                    K(2 * node + 1, 2 * node + 1) += kv * l / 2.0;
                    K(2 * node, 2 * node) += 0.01 * kv * std::fabs(dx) / 2.0;
                }
            ka_last = ka, ex_last = ex, ez_last = ez;
        }
        // Anchor fixed, fairlead moved by (1, 0): solve for the points between.
        const int nf = nd - 4;
        std::vector<double> a2(static_cast<std::size_t>(nf) * nf), b(nf);
        for (int i = 0; i < nf; ++i) {
            for (int j = 0; j < nf; ++j) a2[static_cast<std::size_t>(i) * nf + j] = K(i + 2, j + 2);
            b[i] = -K(i + 2, nd - 2);
        }
        for (int c = 0; c < nf; ++c) {
            int piv = c;
            for (int r = c + 1; r < nf; ++r)
                if (std::fabs(a2[static_cast<std::size_t>(r) * nf + c]) > std::fabs(a2[static_cast<std::size_t>(piv) * nf + c]))
                    piv = r;
            for (int j = 0; j < nf; ++j)
                std::swap(a2[static_cast<std::size_t>(c) * nf + j], a2[static_cast<std::size_t>(piv) * nf + j]);
            std::swap(b[c], b[piv]);
            for (int r = c + 1; r < nf; ++r) {
                const double f = a2[static_cast<std::size_t>(r) * nf + c] / a2[static_cast<std::size_t>(c) * nf + c];
                for (int j = c; j < nf; ++j) a2[static_cast<std::size_t>(r) * nf + j] -= f * a2[static_cast<std::size_t>(c) * nf + j];
                b[r] -= f * b[c];
            }
        }
        std::vector<double> u(nf);
        for (int c = nf - 1; c >= 0; --c) {
            double v = b[c];
            for (int j = c + 1; j < nf; ++j) v -= a2[static_cast<std::size_t>(c) * nf + j] * u[j];
            u[c] = v / a2[static_cast<std::size_t>(c) * nf + c];
        }
        // The last bar: from the last free point (u[nf-2], u[nf-1]) to the fairlead (1, 0).
        return std::fabs(ka_last * (ex_last * (1.0 - u[nf - 2]) + ez_last * (0.0 - u[nf - 1])));
    }
};

}  // namespace tentest
