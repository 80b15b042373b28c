// WAFOR: the mean wave-drift force on the vessel of a discretised directional
// sea spectrum.
#include "environment/wafor.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "platform/fio.hpp"

namespace environment {

// Sums the mean drift force over the direction columns of the sea table. For each column the drift
// coefficients are interpolated first in direction, then in frequency, and the result is
// integrated against the wave density. The relative water velocity feeds both the optional damping
// term and the optional current interaction. The force is zeroed on entry, so an early return
// leaves it zero.
void WAFOR(std::span<float> force, std::span<const float> vel, float heading, float curspd, float curdrn,
           const WaveTable& sea, const plat::Array1<float>& cwad_dir, const plat::Array1<float>& cwad_fre,
           const plat::Array3<float>& cwad, const plat::Array4<float>& wddc, int idamp,
           std::span<const float, 2> rates, int icurwd, int iunit, int& istat) {
    istat = 0;
    std::fill(force.begin(), force.end(), 0.0f);
    const int n = static_cast<int>(force.size());
    // Takes 1-based component numbers and reads 0 beyond the end, so a short velocity vector is
    // accepted.
    auto v = [&](int k) { return k >= 1 && k <= static_cast<int>(vel.size()) ? vel[static_cast<std::size_t>(k - 1)] : 0.0f; };

    // Water velocity relative to the vessel, vessel axes: surge, sway, yaw rate.
    const float b = curdrn - heading;
    // With heading 0, a current of 1 m/s towards 90 degrees and a vessel at rest, this gives (0,
    // 1, 0). Yaw rate is taken from the last component, index 3 or 6 for vectors of those lengths.
    const std::array<float, 3> vr{curspd * std::cos(b) - v(1), curspd * std::sin(b) - v(2), -v(n)};

    const int nsd = sea.nd();
    // A sea without directions is a valid zero force with ISTAT 0, decided before the coefficient
    // tables are checked.
    if (nsd < 1) return;
    const int nfs = sea.nf();

    // Each count is the smaller of the axis length and the table extent, which keeps the loops
    // inside both. Force components beyond ncomp stay 0.
    const int ncd = static_cast<int>(std::min<long>(cwad_dir.size(), cwad.extent(2)));
    const int nfc = static_cast<int>(std::min<long>(cwad_fre.size(), cwad.extent(1)));
    const int ncomp = static_cast<int>(std::min<long>(n, cwad.extent(3)));
    if (ncd < 1 || nfc < 1) {
        const std::string what = ncd < 1 ? "Non-positive number of wave directions:"
                                         : "Non-positive number of wave-drift frequencies:";
        std::string line = plat::fio::format("(A,1X,I0)", what, ncd < 1 ? ncd : nfc);
        line = plat::pad(" " + line, 80);
        frame::DVKERR("WAFOR", 1, line, 1, iunit);
        istat = -1;
        return;
    }
    // The damping table is used only when it covers the coefficient grid.
    const bool damping = idamp >= 1 && wddc.allocated() && wddc.extent(1) >= nfc && wddc.extent(2) >= ncd &&
                         wddc.extent(3) >= ncomp && wddc.extent(4) >= 3;

    std::vector<float> a(static_cast<std::size_t>(nfc) * static_cast<std::size_t>(std::max(ncomp, 1)), 0.0f);
    std::vector<float> e(static_cast<std::size_t>(std::max(nfs, 0)) * static_cast<std::size_t>(std::max(ncomp, 1)), 0.0f);
    std::vector<float> row(static_cast<std::size_t>(std::max(ncomp, 1))), slope(row.size());
    // A and E are 1-based and stored by column, frequency running fastest. INTRW2 receives the raw
    // array with nfc as its row count, so this layout must stay.
    auto A = [&](int k, int i) -> float& { return a[static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(i - 1) * nfc]; };
    auto E = [&](int p, int i) -> float& { return e[static_cast<std::size_t>(p - 1) + static_cast<std::size_t>(i - 1) * nfs]; };
    // Damping adds to the coefficient a sum of table values times the three relative velocities,
    // so it vanishes when the vessel moves with the water.
    auto g = [&](int k, int l, int i) {
        float s = 0.0f;
        for (int m = 1; m <= 3; ++m) s += vr[static_cast<std::size_t>(m - 1)] * wddc(k, l, i, m);
        return s;
    };

    for (int j = 1; j <= nsd; ++j) {
        // Coefficients at the relative wave direction.
        const float t = frame::ANG2PI(sea.dir(j) - heading);
        // Interpolation reads column l + 1, so a table with a single direction takes the other
        // branch and its column serves all headings.
        if (ncd > 1) {
            int l = 1;
            float w = 1.0f;
            frame::INTIDX(t, cwad_dir.span_at(static_cast<std::size_t>(ncd), 1), l, w);
            for (int i = 1; i <= ncomp; ++i)
                for (int k = 1; k <= nfc; ++k) {
                    // The weight w belongs to the lower neighbour: w = 0.25 takes a quarter of
                    // column l and three quarters of column l + 1.
                    float c = w * cwad(k, l, i) + (1.0f - w) * cwad(k, l + 1, i);
                    if (damping) c += w * g(k, l, i) + (1.0f - w) * g(k, l + 1, i);
                    A(k, i) = c;
                }
        } else {
            for (int i = 1; i <= ncomp; ++i)
                for (int k = 1; k <= nfc; ++k) A(k, i) = cwad(k, 1, i);
        }
        // ... at the spectrum's frequencies, the search moving forward only.
        int kk = 1;
        for (int p = 1; p <= nfs; ++p) {
            frame::INTRW2(sea.freq(p), cwad_fre.span_at(static_cast<std::size_t>(nfc), 1), a, nfc, kk, row, slope, nfc);
            for (int i = 1; i <= ncomp; ++i) E(p, i) = row[static_cast<std::size_t>(i - 1)];
        }
        // Twice the trapezoidal integral of coefficient times density.
        std::vector<float> fd(static_cast<std::size_t>(n), 0.0f);
        for (int i = 1; i <= ncomp; ++i) {
            // Products of 4 and 6 at frequencies 0.5 and 0.6 give 0.5 * 0.1 * 10 = 0.5, doubled to
            // 1.0. A single frequency has no interval and gives 0.
            float sum = 0.0f;
            for (int p = 1; p <= nfs - 1; ++p)
                sum += 0.5f * (sea.freq(p + 1) - sea.freq(p)) *
                       (E(p + 1, i) * sea.dens(p + 1, j) + E(p, i) * sea.dens(p, j));
            fd[static_cast<std::size_t>(i - 1)] = 2.0f * sum;
        }
        // Wave-drift/current interaction in surge and sway.
        if (icurwd == 1) {
            for (int k = 0; k < std::min(2, n); ++k) {
                // The sign of s tells whether force and relative velocity point the same way. With
                // a rate of 0.1 and a force of -10, a velocity of -2 gives s = 2 and -12, while +2
                // gives s = -2 and -8.
                const float s = vr[static_cast<std::size_t>(k)] * fd[static_cast<std::size_t>(k)] >= 0.0f
                                    ? std::fabs(vr[static_cast<std::size_t>(k)])
                                    : -std::fabs(vr[static_cast<std::size_t>(k)]);
                fd[static_cast<std::size_t>(k)] *= 1.0f + rates[static_cast<std::size_t>(k)] * s;
            }
        }
        for (int i = 0; i < n; ++i) force[static_cast<std::size_t>(i)] += fd[static_cast<std::size_t>(i)];
    }
}

}  // namespace environment
