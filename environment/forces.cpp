// The steady current, wind and fixed-force loads on the vessel (FMCURR, FMWIND,
// FMFIX), and the transfer of a force record to another point (FORPNT).
#include "environment/forces.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "platform/fmath.hpp"
#include "model/vessel_dat.hpp"
#include "model/fixforce.hpp"

namespace environment {

namespace {


// Coefficients of a (direction, component) table at the direction THETA:
// linear between the neighbouring listed directions, the end directions'
// values outside the list.  Components beyond the table stay 0.
std::vector<float> coefficients(const plat::Array2<float>& tab, const plat::Array1<float>& dirs, float theta,
                                int n) {
    std::vector<float> row(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    // A table that is not allocated yields zero coefficients, so its term drops out of the force
    // without a special case in the callers.
    if (!tab.allocated() || !dirs.allocated()) return row;
    const int ndir = static_cast<int>(std::min<long>(dirs.size(), tab.extent(1)));
    const int ncomp = static_cast<int>(std::min<long>(n, tab.extent(2)));
    if (ndir < 1 || ncomp < 1) return row;
    std::vector<float> slope(static_cast<std::size_t>(ncomp));
    // Only the first ncomp entries are filled; the slopes are required by the call but not used.
    // The table's full first extent is passed besides ndir because ndir can be smaller when the
    // direction list is shorter.
    frame::INTROW(theta, dirs.all(), tab.all(), ndir, std::span<float>(row.data(), static_cast<std::size_t>(ncomp)),
                  slope, static_cast<int>(tab.extent(1)));
    return row;
}

// Reads component k counted from 1, and 0 past the end, so a short velocity acts as if padded with
// zeros. k must be at least 1.
float at(std::span<const float> v, int k) { return k <= static_cast<int>(v.size()) ? v[static_cast<std::size_t>(k - 1)] : 0.0f; }

}  // namespace

void FMCURR(std::span<float> force, std::span<const float, 2> uc, std::span<const float> vel) {
    std::fill(force.begin(), force.end(), 0.0f);
    const auto& vd = model::VESSEL_DAT;
    // Returns before the damping terms too: without current data the vessel velocity gives no
    // force either.
    if (vd.ccur_present == 0) return;
    const int n = static_cast<int>(force.size());

    const float ur = uc[0] - at(vel, 1);
    const float vr = uc[1] - at(vel, 2);
    const float s = std::sqrt(ur * ur + vr * vr);
    const float theta = frame::DIRANG(vr, ur);
    const std::vector<float> cq = coefficients(vd.ccurq, vd.ccurq_dir, theta, n);
    const std::vector<float> cl = coefficients(vd.ccurl, vd.ccurl_dir, theta, n);
    // The speed is factored out of CQ s^2 + CL s: CQ = 2, CL = 3, s = 2 gives (4 + 3) * 2 = 14. At
    // zero relative speed the force is 0 whatever direction was looked up.
    for (int k = 0; k < n; ++k) force[static_cast<std::size_t>(k)] = (cq[static_cast<std::size_t>(k)] * s + cl[static_cast<std::size_t>(k)]) * s;

    // Linear damping of the vessel velocity.
    if (vd.cdmpl.allocated()) {
        const int ni = static_cast<int>(std::min<long>(n, vd.cdmpl.extent(1)));
        const int nj = static_cast<int>(std::min<long>(n, vd.cdmpl.extent(2)));
        for (int i = 1; i <= ni; ++i) {
            float d = 0.0f;
            for (int j = 1; j <= nj; ++j) d += vd.cdmpl(i, j) * at(vel, j);
            force[static_cast<std::size_t>(i - 1)] -= d;
        }
    }

    // Quadratic damping of the vessel velocity at the damping reference point.
    if (vd.cdmpq.allocated() && n >= 3) {
        auto q = [&](int k) { return k <= vd.cdmpq.extent(1) ? vd.cdmpq(k) : 0.0f; };
        const frame::Vec3 r{vd.cdmpq_r[0], vd.cdmpq_r[1], vd.cdmpq_r[2]};
        if (n == 6) {
            const frame::Vec3 om{at(vel, 4), at(vel, 5), at(vel, 6)};
            const frame::Vec3 rot = frame::cross_product(om, r);
            // Velocity of the damping reference point, the translation plus omega x r; the damping
            // acts there and not at the origin.
            const frame::Vec3 u{at(vel, 1) + rot[0], at(vel, 2) + rot[1], at(vel, 3) + rot[2]};
            frame::Vec3 fq{};
            // |u| u keeps the sign of u, so the subtraction below opposes the motion: u = -2 with
            // coefficient 3 gives -12, and the force gains +12.
            for (int k = 0; k < 3; ++k) fq[k] = std::fabs(u[k]) * q(k + 1) * u[k];
            // Carries the damping force from the reference point back to the origin; the next line
            // adds the damping of the rotation itself, with coefficients 4 to 6.
            frame::Vec3 m = frame::cross_product(r, fq);
            for (int k = 0; k < 3; ++k) m[k] += std::fabs(om[k]) * q(k + 4) * om[k];
            for (int k = 0; k < 3; ++k) {
                force[static_cast<std::size_t>(k)] -= fq[k];
                force[static_cast<std::size_t>(k + 3)] -= m[k];
            }
        } else {
            const float w = at(vel, 3);
            const float u = at(vel, 1) - w * r[1];
            const float v = at(vel, 2) + w * r[0];
            // Here both horizontal components share the resultant speed, unlike the six-component
            // branch, which damps each axis by its own speed. For u = 3, v = 4 and unit
            // coefficients this gives 15 and 20, where the other branch gives 9 and 16.
            const float h = std::sqrt(u * u + v * v);
            const float fx = q(1) * h * u;
            const float fy = q(2) * h * v;
            const float mz = r[0] * fy - r[1] * fx + w * std::fabs(w) * q(3);
            force[0] -= fx;
            force[1] -= fy;
            force[2] -= mz;
        }
    }
}

void FMWIND(std::span<float> force, const model::WindatArea& windat, float alpha) {
    std::fill(force.begin(), force.end(), 0.0f);
    const auto& vd = model::VESSEL_DAT;
    if (vd.cwin_present == 0) return;
    const float theta = frame::ANG2PI(alpha);
    const std::vector<float> cw = coefficients(vd.cwin, vd.cwin_dir, theta, static_cast<int>(force.size()));
    const float u2 = windat.WINSPD * windat.WINSPD;
    // The coefficients already include everything but the speed squared: 50 at 10 m/s gives 5000.
    for (std::size_t k = 0; k < force.size(); ++k) force[k] = cw[k] * u2;
}

void FMFIX(std::span<float> force, std::span<const float> state) {
    std::fill(force.begin(), force.end(), 0.0f);
    const std::size_t n = force.size();
    std::vector<float> f(n, 0.0f);
    // The planar record takes only x and y of the point of attack; p[2] then stays 0.
    const std::size_t np = n == 6 ? 3 : 2;
    std::array<float, 3> p{};
    model::get_fixedforce(std::span<float>(f), std::span<float>(p.data(), np));
    // The store is asked before n is checked, so that it can raise the error flag for an
    // unsupported n. FORCE is already zero at this point, and FMENV reads the same flag after the
    // call.
    if (frame::ERRGET() || (n != 3 && n != 6) || state.size() < n) return;
    if (n == 6) {
        const frame::Vec3 ft = frame::VECTIL({f[0], f[1], f[2]}, state[3], state[4], state[5]);
        // The point is used as it is, in vessel axes; only the force is turned. The stored moments
        // are added without turning.
        const frame::Vec3 m = frame::cross_product(p, ft);
        for (int k = 0; k < 3; ++k) {
            force[static_cast<std::size_t>(k)] = ft[k];
            force[static_cast<std::size_t>(k + 3)] = m[k] + f[static_cast<std::size_t>(k + 3)];
        }
    } else {
        const float h = state[2];
        const float co = std::cos(h), si = std::sin(h);
        // Global to vessel axes. A force (100, 0) at heading pi/2 becomes fx = 0, fy = -100;
        // acting at p = (10, 0) it adds -1000 to the yaw moment.
        const float fx = f[0] * co + f[1] * si;
        const float fy = -f[0] * si + f[1] * co;
        force[0] = fx;
        force[1] = fy;
        force[2] = f[2] + p[0] * fy - p[1] * fx;
    }
}

void FORPNT(std::span<const float, 6> f, int n, std::span<const float> points, std::span<float> results) {
    for (int k = 0; k < n; ++k) {
        const std::size_t ip = static_cast<std::size_t>(k) * 3, ir = static_cast<std::size_t>(k) * 6;
        // Stops at the first point that does not fit in either array; the records before it stay
        // written.
        if (ip + 3 > points.size() || ir + 6 > results.size()) return;
        const float x = points[ip], y = points[ip + 1], z = points[ip + 2];
        std::span<float> r = results.subspan(ir, 6);
        r[0] = f[0];
        r[1] = f[1];
        r[2] = f[2];
        r[3] = f[3] - y * f[2] + z * f[1];
        r[4] = f[4] - z * f[0] + x * f[2];
        // A sway force of 100 N acting at x = 10 has yaw moment 1000 about the origin; about the
        // point (10, 0, 0) this gives 1000 - 10 * 100 = 0.
        r[5] = f[5] - x * f[1] + y * f[0];
    }
}

}  // namespace environment
