// FMTHRU: the thruster system's force on the vessel, the given thrust plus
// the DP/ATA controller force (DPFOR, DPFOTH), with the thrust sum THRSUM.
#include "environment/fmthru.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "platform/fmath.hpp"
#include "positioning/thrall.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "model/run.hpp"

namespace environment {

// Turns the thruster system's state into a force and yaw moment in vessel axes. FMTHRU drives the
// rest: it sums the given thrust with THRSUM, gets the controller's part from DPFOTH, which takes
// the demand of DPFOR and either masks it or hands it to the thruster allocation, and adds the
// two. Thruster data, gains and switches are read from the shared areas THRDAT, ATADAT and SYSSTA,
// so these must be filled before the call. With six components the roll and pitch moments of the
// thrust go on top of the finished sum.
void THRSUM(int nt, std::span<const float> thrust, std::span<const float> dir, std::span<const float> x,
            std::span<const float> y, std::span<const int> flag, int mode, float& fx, float& fy, float& mz) {
    fx = fy = mz = 0.0f;
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(nt, 0)), thrust.size(), dir.size(), x.size(),
                                    y.size(), flag.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const bool take = mode == 2 ? flag[i] == 2 : mode == 3 ? true : flag[i] == 1;
        if (!take) continue;
        const float co = std::cos(dir[i]), si = std::sin(dir[i]);
        fx += thrust[i] * co;
        fy += thrust[i] * si;
        // Yaw moment x Fy - y Fx about the vessel origin: 100 N at direction pi/2 and x = 10, y =
        // 0 gives Fy = 100 and mz = 1000.
        mz += thrust[i] * (x[i] * si - y[i] * co);
    }
}

void DPFOR(std::span<const float, 3> pos, std::span<const float, 3> vel, std::span<const float, 9> k,
           std::span<const float, 9> d, std::span<const float, 3> ref, std::span<const float, 2> vref,
           std::span<const float, 3> f0, std::span<float, 3> f) {
    const float ex = ref[0] - pos[0];
    const float ey = ref[1] - pos[1];
    const float e3 = frame::PIPI(ref[2] - pos[2]);
    float xr, yr;
    frame::ROTATE(ex, ey, pos[2], xr, yr);
    // VREF is given in vessel axes, so it can be subtracted only after the global position error
    // has been turned by the heading.
    const std::array<float, 3> e{xr - vref[0], yr - vref[1], e3};
    float u, v;
    frame::ROTATE(vel[0], vel[1], pos[2], u, v);
    // The reference is at rest, so the velocity error is minus the vessel's own velocity, and a
    // positive diagonal term of D opposes the motion.
    const std::array<float, 3> w{-u, -v, -vel[2]};
    for (int i = 0; i < 3; ++i) {
        float s = f0[static_cast<std::size_t>(i)];
        for (int j = 0; j < 3; ++j) {
            const std::size_t ij = static_cast<std::size_t>(i + 3 * j);  // by columns
            s += k[ij] * e[static_cast<std::size_t>(j)] + d[ij] * w[static_cast<std::size_t>(j)];
        }
        f[static_cast<std::size_t>(i)] = s;
    }
}

void DPFOTH(std::span<const float, 3> pos, std::span<const float, 3> vel, int iswi, std::span<float, 3> f,
            int iunit, int& istat) {
    const auto& ata = model::ATADAT;
    std::array<float, 3> fc{};
    DPFOR(pos, vel, std::span<const float, 9>(ata.atastf.data(), 9), std::span<const float, 9>(ata.atadmp.data(), 9),
          ata.atagrf, ata.atavrf, ata.atafst, fc);
    if (iswi == 2) {
        std::array<float, 3> got{};
        int st = 0;
        dialogue::UserPort user;  // the allocation prints at the dialogue's level of result output
        positioning::allocate_dp_thrust(fc, got, iunit, user, st);
        // On failure F keeps what the caller had. ISTAT is written only here, so the caller must
        // set it to 0 beforehand, as FMTHRU does.
        if (st < 0) {
            istat = st;
            return;
        }
        std::copy(got.begin(), got.end(), f.begin());
    } else if (iswi == 1) {
        for (std::size_t k = 0; k < 3; ++k) f[k] = static_cast<float>(ata.dpmask[k]) * fc[k];
    }
}

void FMTHRU(std::span<const float> state, std::span<const float> velocity, std::span<float> force, int iunit,
            int& istat) {
    const std::size_t n = state.size();
    if (n != 3 && n != 6) {
        frame::DVKERR("FMTHRU", 1, "Number of DOFS must be 3 or 6", 1, iunit);
        istat = -1;
        return;
    }
    istat = 0;
    const std::size_t nf = std::min(n, force.size());
    // Cleared before the controller runs, so that a failed allocation leaves a zero force rather
    // than the given thrust alone.
    std::fill(force.begin(), force.end(), 0.0f);
    std::vector<float> a(n, 0.0f), b(n, 0.0f);
    const auto& th = model::THRDAT;
    const int nt = std::clamp(th.nthr, 0, model::MXTHR);
    if (model::SYSSTA(model::SS_THRUSTERS) != 0 && nt > 0)
        THRSUM(nt, th.tforce.all(), th.tdir.all(), th.ttpx1.all(), th.ttpx2.all(), th.ithrdp.all(), 1, a[0], a[1],
               a[n - 1]);
    const int iswi = model::SYSSTA(model::SS_ATA);
    if (iswi > 0) {
        auto vel = [&](std::size_t k) { return k < velocity.size() ? velocity[k] : 0.0f; };
        const std::array<float, 3> pos{state[0], state[1], state[n - 1]};
        // Heading and heading rate are the last components, index 2 of 3 or 5 of 6. Velocity
        // components the caller did not supply count as 0.
        const std::array<float, 3> v{vel(0), vel(1), vel(n - 1)};
        std::array<float, 3> fb{};
        int st = 0;
        DPFOTH(pos, v, iswi, fb, iunit, st);
        if (st < 0) {
            istat = -1;
            return;
        }
        b[0] = fb[0];
        b[1] = fb[1];
        b[n - 1] = fb[2];
    }
    for (std::size_t k = 0; k < nf; ++k) force[k] = a[k] + b[k];
    if (n == 6 && nf == 6) {
        // Heeling moments of the horizontal thrust acting at the thrusters' height.
        for (int i = 1; i <= nt; ++i) {
            // The roll and pitch parts of r x F for a horizontal force: -z Fy and z Fx. With t =
            // 100, direction 0 and height coordinate 5, pitch gains 500. This must follow the loop
            // above, which assigns FORCE.
            const float t = th.tforce(i), co = std::cos(th.tdir(i)), si = std::sin(th.tdir(i));
            force[3] -= t * th.ttpx3(i) * si;
            force[4] += t * th.ttpx3(i) * co;
        }
    }
}

}  // namespace environment
