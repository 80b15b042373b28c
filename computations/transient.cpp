// The transient simulation: the time integration of the vessel's motion under
// the total force (TRACAL) and one integration step with the Euler-angle
// kinematics (ACCAL); the mass matrix is inverted by positioning::MINPD.
#include "computations/transient.hpp"

#include <array>
#include <cmath>
#include <string>

#include "computations/fmtot.hpp"
#include "positioning/matrix.hpp"
#include "frame/dvkerr.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"

namespace computations {

namespace {

constexpr int kMessageUnit = 11;  // element of the unit list for DVKERR and the force

// K counts from 1, so element 11 is units[10]; a list shorter than K gives unit 6 instead of a
// read past its end.
int unit_of(std::span<const int> units, int k) {
    return static_cast<int>(units.size()) >= k ? units[static_cast<std::size_t>(k - 1)] : 6;
}

}  // namespace

// The matrix is stored by columns: r[0] to r[2] are the global components of the vessel's first
// axis. At zero roll and pitch and a yaw of 90 degrees they are (0, 1, 0), so that axis points
// along global X2. MATVC3 relies on this layout.
void EULROT(float roll, float pitch, float yaw, std::span<float, 9> r) {
    const float sr = std::sin(roll), cr = std::cos(roll);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    const float sy = std::sin(yaw), cy = std::cos(yaw);
    r[0] = cp * cy;
    r[1] = cp * sy;
    r[2] = -sp;
    r[3] = sr * sp * cy - cr * sy;
    r[4] = cr * cy + sr * sp * sy;
    r[5] = sr * cp;
    r[6] = sr * sy + cr * sp * cy;
    r[7] = cr * sp * sy - sr * cy;
    r[8] = cr * cp;
}

// The roll rate already acts about the vessel's first axis; the pitch and yaw rates act about axes
// that are tilted against the vessel and are resolved here. At zero roll and pitch the result
// equals the rates. EULACC differentiates the inverse of this relation, so the sign conventions of
// the two must change together.
void EULOMG(std::span<const float, 3> ang, std::span<const float, 3> rate, std::span<float, 3> omega) {
    const float sr = std::sin(ang[0]), cr = std::cos(ang[0]);
    const float sp = std::sin(ang[1]), cp = std::cos(ang[1]);
    omega[0] = rate[0] - sp * rate[2];
    omega[1] = cr * rate[1] + sr * cp * rate[2];
    omega[2] = cr * cp * rate[2] - sr * rate[1];
}

void MATVC3(std::span<const float, 9> r, std::span<const float, 3> x, std::span<float, 3> y) {
    // Indices i, i+3 and i+6 pick row i out of the column storage. Y must not overlap X, because
    // y[0] is written before the later rows read x[0].
    for (int i = 0; i < 3; ++i) y[static_cast<std::size_t>(i)] = r[static_cast<std::size_t>(i)] * x[0] +
                                                                 r[static_cast<std::size_t>(i + 3)] * x[1] +
                                                                 r[static_cast<std::size_t>(i + 6)] * x[2];
}

void EULACC(std::span<const float, 3> ang, std::span<const float, 3> rate, std::span<const float, 3> omega,
            std::span<const float, 3> domega, std::span<float, 3> acc) {
    const float sr = std::sin(ang[0]), cr = std::cos(ang[0]);
    const float sp = std::sin(ang[1]);
    float cp = std::cos(ang[1]);
    // Held away from 0 so that the rates stay finite at a pitch of +-90 degrees.
    if (std::fabs(cp) < 1.0e-8f) cp = cp >= 0.0f ? 1.0e-8f : -1.0e-8f;
    const float k = 1.0f / cp, tp = sp * k;
    const float q = omega[1], r = omega[2];
    // Put into EULOMG's formulas, u is cos(pitch) times the yaw rate and w is the pitch rate, here
    // recovered from the vessel-axis velocity.
    const float u = q * sr + r * cr;
    const float w = q * cr - r * sr;
    const float phid = rate[0], thd = rate[1];
    // These are the time derivatives of roll rate = p + tan(pitch) u, pitch rate = w and yaw rate
    // = u / cos(pitch). The terms with phid and thd arise because the angles themselves change;
    // without them the result would hold only for a vessel that is not turning.
    acc[0] = domega[0] + tp * (domega[1] * sr + domega[2] * cr + phid * w) + k * k * thd * u;
    acc[1] = domega[1] * cr - domega[2] * sr - phid * u;
    acc[2] = k * (domega[1] * sr + domega[2] * cr + phid * w + tp * thd * u);
}

void ACCAL(int istep, float dt, std::span<const float, 36> ainv, std::span<const float, 6> force,
           std::span<float, 6> x, std::span<float, 6> v, int unit, int& istat) {
    istat = 0;
    const float h = dt;
    // One step adds a h h to an angle, so an acceleration at this limit would turn the vessel by 1
    // rad in a single step. With DT = 2 s the limit is 0.25 rad/s2.
    const float rotlim = 1.0f / (h * h);
    std::array<float, 9> r{};
    EULROT(x[3], x[4], x[5], r);
    const std::array<float, 3> ang{x[3], x[4], x[5]}, rate{v[3], v[4], v[5]};
    std::array<float, 3> omega{};
    EULOMG(ang, rate, omega);
    std::array<float, 6> b{};
    // The product is still in vessel axes: b[0..2] needs the rotation and b[3..5] the Euler-angle
    // kinematics before either can be added to V, which holds global velocities and angle rates.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) b[static_cast<std::size_t>(i)] += ainv[static_cast<std::size_t>(i + 6 * j)] * force[static_cast<std::size_t>(j)];
    std::array<float, 6> a{};
    MATVC3(r, std::span<const float, 3>(b.data(), 3), std::span<float, 3>(a.data(), 3));
    EULACC(ang, rate, omega, std::span<const float, 3>(b.data() + 3, 3), std::span<float, 3>(a.data() + 3, 3));

    // Divergence check on the magnitudes: a large acceleration of either sign stops the run.
    for (int idof = 1; idof <= 6; ++idof) {
        const float ai = a[static_cast<std::size_t>(idof - 1)];
        const float lim = idof <= 3 ? 100.0f : rotlim;
        // A NaN compares false with the limit, so it needs its own test. All six components are
        // checked before V or X is touched, which leaves the state unchanged when a step is
        // refused.
        if (std::fabs(ai) > lim || std::isnan(ai)) {
            istat = -1;
            const std::string lines[] = {
                plat::pad("Too large acceleration", 60),
                plat::pad(plat::fio::format("('Acceleration',G13.5,' in IDOF',I2,' Time =',F8.2)", ai, idof,
                                            static_cast<float>(istep - 1) * dt),
                          60)};
            frame::DVKERR("ACCAL ", 1, lines, 3, unit);
            return;
        }
    }
    for (std::size_t i = 0; i < 6; ++i) {
        // The position moves with the velocity just updated. From rest with a = 0.5 and h = 2, v
        // becomes 1 and x moves by 2 in the same step. Swapping the two lines would give the
        // explicit Euler scheme, which adds energy to an undamped oscillation.
        v[i] += a[i] * h;
        x[i] += v[i] * h;
    }
}

void TRAPNT(float x1, float x2, float x3, float roll, float pitch, float yaw, float p1, float p2, float p3, float& g1,
            float& g2, float& g3) {
    std::array<float, 9> r{};
    EULROT(roll, pitch, yaw, r);
    const std::array<float, 3> p{p1, p2, p3};
    std::array<float, 3> g{};
    MATVC3(r, p, g);
    g1 = x1 + g[0];
    g2 = x2 + g[1];
    g3 = x3 + g[2];
}

void tracal_under(const TotalForce& fmtot, std::span<const int> units, float dt, int nt,
                  std::span<const float, 6> pos, plat::Array2<float>& hist, int nlines, std::span<const int> lines,
                  std::span<float> tenmax, std::span<float> ttenmax, std::span<float> safmin,
                  std::span<float> tsafmin, int& istat) {
    istat = 0;
    const int iunit = unit_of(units, kMessageUnit);
    const auto& vd = model::VESSEL_DAT;
    const int n = vd.DOF6 ? 6 : 3;

    // The inverse mass matrix in the 6 x 6 layout; a 3 x 3 mass goes to rows and columns 1, 2 and 6.
    std::array<float, 36> ainv{};
    // The allocation is tested first, so the extents are not asked of a matrix that does not
    // exist.
    if (!vd.mass.allocated() || vd.mass.extent(1) < n || vd.mass.extent(2) < n) {
        const std::string text[] = {"There is no vessel mass matrix"};
        frame::DVKERR("TRACAL", 1, text, 1, iunit);
        istat = -1;
        return;
    }
    std::array<float, 36> m{};
    // Indexing starts from the array's own lower bounds, and the copy is packed with n rows per
    // column to match the dimensions given to MINPD, which leaves the inverse in m.
    const long l1 = vd.mass.lbound(1), l2 = vd.mass.lbound(2);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m[static_cast<std::size_t>(i + n * j)] = vd.mass(static_cast<int>(l1 + i), static_cast<int>(l2 + j));
    positioning::MINPD(std::span<float>(m.data(), static_cast<std::size_t>(n * n)), n, n, istat);
    if (istat < 0) {
        const std::string text[] = {"Mass matrix is not positive definite", "Error in MINPD"};
        frame::DVKERR("TRACAL", 1, text, 1, iunit);
        return;
    }
    // For three degrees of freedom only the first three slots are used. The yaw element m[8] goes
    // to ainv[35], and the rows and columns of X3, roll and pitch stay zero.
    const std::array<int, 6> slot = n == 6 ? std::array<int, 6>{0, 1, 2, 3, 4, 5} : std::array<int, 6>{0, 1, 5};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            ainv[static_cast<std::size_t>(slot[static_cast<std::size_t>(i)] + 6 * slot[static_cast<std::size_t>(j)])] =
                m[static_cast<std::size_t>(i + n * j)];

    if (nt < 1) return;
    std::array<float, 6> x{}, v{}, f{};
    for (int c = 1; c <= 6; ++c) {
        x[static_cast<std::size_t>(c - 1)] = pos[static_cast<std::size_t>(c - 1)];
        hist(1, c) = pos[static_cast<std::size_t>(c - 1)];
    }
    // X3, roll and pitch at the start, put back after each step of a 3-degree run.
    const std::array<float, 3> start{x[2], x[3], x[4]};
    std::array<float, 3> xs{}, vs{}, fs{};
    int fst = 0;
    const int nl = std::min<int>(nlines, static_cast<int>(lines.size()));
    // Line numbers outside the tables or the caller's arrays are skipped without a message, since
    // il - 1 indexes all four result arrays as well as tens.
    auto valid = [&](int il) {
        return il >= 1 && il <= model::MXLIN && static_cast<std::size_t>(il) <= tenmax.size() &&
               static_cast<std::size_t>(il) <= ttenmax.size() && static_cast<std::size_t>(il) <= safmin.size() &&
               static_cast<std::size_t>(il) <= tsafmin.size();
    };
    std::array<float, model::MXLIN> tens{};
    for (int istep = 2; istep <= nt; ++istep) {
        // Cleared for each step, so a line the force routine does not write counts as slack and
        // does not keep the tension of the step before.
        tens.fill(0.0f);
        fst = 0;
        if (n == 6) {
            fmtot(f, x, v, iunit, fst, tens);
        } else {
            // The short vectors hold X1, X2 and yaw, so the third force component is the yaw
            // moment and returns to f[5].
            xs = {x[0], x[1], x[5]};
            vs = {v[0], v[1], v[5]};
            fs = {0.0f, 0.0f, 0.0f};
            fmtot(fs, xs, vs, iunit, fst, tens);
            f = {fs[0], fs[1], 0.0f, 0.0f, 0.0f, fs[2]};
        }
        // A failed force (a line look-up, the thrusters, the wave drift) is no force to move on.
        if (fst < 0) {
            const std::string text[] = {
                plat::fio::format("('Error in the total force at time',F10.2,' s')", static_cast<float>(istep - 2) * dt),
                "Transient simulation not completed"};
            frame::DVKERR("TRACAL", 3, text, 1, iunit);
            istat = -1;
            return;
        }
        // The force belongs to the state in row istep - 1, hence the time (istep - 2) DT: step 2
        // examines the start at time 0. The state in row NT is stored but its tensions are not
        // examined.
        const float t = static_cast<float>(istep - 2) * dt;
        for (int k = 0; k < nl; ++k) {
            const int il = lines[static_cast<std::size_t>(k)];
            if (!valid(il)) continue;
            const std::size_t e = static_cast<std::size_t>(il - 1);
            const float tl = tens[e];
            // The strict comparison keeps the earliest time when the same maximum occurs again.
            if (tl > tenmax[e]) {
                tenmax[e] = tl;
                ttenmax[e] = t;
            }
            // A line without tension has no finite safety factor: it never becomes the smallest.
            if (tl > 0.0f) {
                const float s = model::MOORSYS.brklin(il) / tl;
                if (s < safmin[e]) {
                    safmin[e] = s;
                    tsafmin[e] = t;
                }
            }
        }
        ACCAL(istep, dt, ainv, f, x, v, iunit, istat);
        if (istat < 0) {
            const std::string text[] = {"Transient simulation not completed", ""};
            frame::DVKERR("TRACAL", 2, text, 1, iunit);
            return;
        }
        // With a start roll or pitch other than zero, the rotation and the angle kinematics can
        // give these components an acceleration, so their positions are reset before the row is
        // stored.
        if (n == 3) {
            x[2] = start[0];
            x[3] = start[1];
            x[4] = start[2];
        }
        for (int c = 1; c <= 6; ++c) hist(istep, c) = x[static_cast<std::size_t>(c - 1)];
    }
}

void TRACAL(std::span<const int> units, float dt, int nt, std::span<const float, 6> pos, plat::Array2<float>& hist,
            int nlines, std::span<const int> lines, std::span<float> tenmax, std::span<float> ttenmax,
            std::span<float> safmin, std::span<float> tsafmin, int& istat) {
    tracal_under(
        [](std::span<float> f, std::span<const float> x, std::span<const float> v, int u, int& s,
           std::span<float> t) { FMTOT(f, x, v, u, s, t); },
        units, dt, nt, pos, hist, nlines, lines, tenmax, ttenmax, safmin, tsafmin, istat);
}

}  // namespace computations
