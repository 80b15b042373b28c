// FMMOOR: the static force of the intact mooring lines on the vessel, summed
// from each line's fairlead force, and ANDIST, a vessel point's distance to an anchor.
#include "computations/fmmoor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/fairgl.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"

namespace computations {

namespace {

void report(int unit, std::string_view text) { frame::DVKERR("FMMOOR", 1, text, 1, unit); }

}  // namespace

void FMMOOR(std::span<const float> POS, std::span<float> FORCE, int IUNIT, int& ISTAT, std::span<float> TENS) {
    using model::MOORSYS;
    std::fill(FORCE.begin(), FORCE.end(), 0.0f);
    const std::size_t n = POS.size();
    const bool dof6 = n == 6;
    if ((n == 3 || n == 6) && FORCE.size() < n) {
        report(IUNIT, "The force record is shorter than the vessel state");
        ISTAT = -1;
        return;
    }
    const float heading = n > 0 ? POS[n - 1] : 0.0f;
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);

    // A failure of a look-up shows in the application error flag: a flag left
    // set by an earlier failure is put aside for the sum and set again after.
    const frame::KeptErrorWord kept;

    // Tension of the i-th listed line, stored into TENS only once every line is summed.
    std::vector<float> tline(static_cast<std::size_t>(nlin), 0.0f);
    for (int i = 1; i <= nlin; ++i) {
        const int il = MOORSYS.iline(i);
        if (il < 1 || il > model::MXLIN) {
            report(IUNIT, plat::fio::format("(A,I6)", "Line number out of range:", il));
            ISTAT = -1;
            return;
        }
        if (MOORSYS.intact(il) == 0) continue;
        const int ic = MOORSYS.lichar(il);
        if (ic < 1 || ic > model::MXCHA) {
            report(IUNIT, plat::fio::format("(A,I6,A,I4)", "Line characteristic number out of range:", ic,
                                            " for line", il));
            ISTAT = -1;
            return;
        }
        const std::array<float, 3> fl{MOORSYS.tpx1(il), MOORSYS.tpx2(il), MOORSYS.tpx3(ic)};
        const std::array<float, 3> anc{MOORSYS.x1ganc(il), MOORSYS.x2ganc(il), MOORSYS.x3ganc(ic)};
        float xhor = 0.0f, dir = 0.0f, zl = 0.0f;
        linestatics::FAIRGL(fl, POS, model::MOORING_PTRS.zref, anc, xhor, dir, zl, ISTAT);
        if (ISTAT < 0) {
            report(IUNIT, "Error in ANDIST_D. Wrong number of DOFS");
            return;
        }

        float t = 0.0f;
        std::array<float, 3> tc{};
        linestatics::GET_LINESTATIC_FROM_DISTANCE(il, xhor - MOORSYS.xwinch(il), zl, &t, &tc, nullptr, nullptr);
        if (frame::ERRGET()) {
            // The sum would lack this line and those after it: no force is returned as valid.
            frame::DVKERR("FMMOOR", 2, plat::fio::format("(A,I4)", "Look-up failed for line", il), 2, IUNIT);
            ISTAT = -1;
            return;
        }
        tline[static_cast<std::size_t>(i - 1)] = t;

        // Components along and normal to the direction to the anchor, turned into vessel axes.
        const float a = dir - heading;
        const float co = std::cos(a), si = std::sin(a);
        const frame::Vec3 f{tc[0] * co - tc[1] * si, tc[0] * si + tc[1] * co, tc[2]};
        if (dof6) {
            const frame::Vec3 ft = frame::ROTRP3(f, POS[3], POS[4]);
            frame::Vec3 m{};
            frame::XVECPR(frame::Vec3{fl[0], fl[1], fl[2]}, ft, m);
            for (std::size_t k = 0; k < 3; ++k) {
                FORCE[k] += ft[k];
                FORCE[k + 3] += m[k];
            }
        } else {
            FORCE[0] += f[0];
            FORCE[1] += f[1];
            FORCE[2] += fl[0] * f[1] - fl[1] * f[0];
        }
    }

    if (TENS.empty()) return;
    for (int i = 1; i <= nlin; ++i) {
        const int il = MOORSYS.iline(i);
        const auto k = static_cast<std::size_t>(il - 1);
        if (k < TENS.size()) TENS[k] = MOORSYS.intact(il) != 0 ? tline[static_cast<std::size_t>(i - 1)] : 0.0f;
    }
}

void ANDIST(float XP, float YP, float XR, float YR, float HEADING, float XA, float YA, float& XG, float& YG,
            float& DISTANCE, float& DIRECTION) {
    const float co = std::cos(HEADING), si = std::sin(HEADING);
    XG = XP * co - YP * si + XR;
    YG = XP * si + YP * co + YR;
    const float dx = XA - XG, dy = YA - YG;
    DISTANCE = std::sqrt(dx * dx + dy * dy);
    DIRECTION = frame::DIRANG(dy, dx);
}

}  // namespace computations
