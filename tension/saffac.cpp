// SAFFAC: the governing tension and the safety factor of every segment of a
// line for a given fairlead tension.
#include "tension/saffac.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/ftext.hpp"

namespace tension {

namespace {

// Turns one fairlead tension into a governing tension and safety factor per segment. A tabulated
// characteristic is settled at once from its first segment. Otherwise FAIRGL supplies the line
// geometry, LICONF computes the configuration at the static tension, and a walk from the anchor
// upwards compares the two ends of each segment. The dynamic part joins only after that
// comparison, so it never shapes the configuration. Failures are reported on the caller's unit and
// end the run with IERR -1.
constexpr float kCap = 99.99f;

void report(int unit, int where, const char* text) {
    frame::DVKERR("SAFFAC", where, plat::pad(text, 79), 1, unit);
}

}  // namespace

// Neighbouring segments share their joint, hence the single extra point: 10 and 5 elements give 11
// + 5 = 16. The caller's XPNT, TPNT and APNT must hold this many points, because SAFFAC indexes
// them by the same count.
int line_points(const linestatics::LineDefinition& LINE) {
    int n = 0;
    for (const linestatics::SegmentDefinition& s : LINE.segments) n += std::max(s.nel, 0);
    return n + 1;
}

float capped_safety(float brk, float t) { return t > 0.0f ? std::min(brk / t, kCap) : kCap; }

void SAFFAC(int IUNIT, const linestatics::LineDefinition& LINE, std::string_view CMODE, int IDYN, float TFL, float TFLM,
            std::span<const float> POS, float ZREF, plat::Array2<float>& XPNT, plat::Array1<float>& TPNT,
            plat::Array1<float>& APNT, std::span<float> TSEGT, std::span<float> TSEGS, std::span<float> QSEG,
            std::span<float> SFSEG, int& IERR) {
    // The size of TSEGT limits the segments treated, so TSEGS, QSEG and SFSEG must be at least as
    // long.
    const int nseg = std::clamp(static_cast<int>(LINE.segments.size()), 0, static_cast<int>(TSEGT.size()));
    const float t0 = IDYN == 1 ? TFLM : TFL;
    const float d = IDYN == 1 ? TFL - TFLM : 0.0f;

    if (LINE.linpty == 1) {
        // A characteristic given as a table: one factor, from the first segment.
        if (TSEGT.empty()) return;
        const float brk = LINE.segments.empty() ? 0.0f : LINE.segment(1).brkstr;
        SFSEG[0] = TFL > 0.0f ? brk / TFL : kCap;
        TSEGT[0] = TFL;
        TSEGS[0] = t0;
        return;
    }

    float xl = 0.0f, dir = 0.0f, dz = 0.0f;
    int ist = 0;
    linestatics::FAIRGL(LINE.fairlead(), POS, ZREF, LINE.anchor(), xl, dir, dz, ist);
    if (ist != 0) {
        // The position had neither 3 nor 6 values: no geometry to compute with.
        report(IUNIT, 3, "Error returned from FAIRGL");
        IERR = -1;
        return;
    }
    float hf = 0.0f;
    float ttop = t0;
    // Only this kind of characteristic needs the horizontal force looked up from the tension
    // beforehand; for the others hf stays 0.
    if (LINE.linpty == 3) {
        std::array<float, 3> f{};
        linestatics::GET_LINESTATICS_FROM_TENSION(LINE.il, t0, dz, nullptr, &f, nullptr, nullptr);
        hf = f[0];
    }
    plat::Array1<float> qpnt(std::max(static_cast<int>(TPNT.extent(1)), 1));
    float ty = 0, tv = 0, susl = 0, botl = 0, tlow = 0, atop = 0;
    int ibtel = 0, cerr = 0;
    linestatics::LICONF({.line = LINE, .ibcond = 1, .depth2 = LINE.x3ganc - dz, .ielmod = 0, .xnode = XPNT,
                         .tnode = TPNT, .anode = APNT, .fourth = qpnt, .xhor = xl, .ttop = ttop, .thtop = hf, .ty = ty,
                         .tvtop = tv, .suslen = susl, .botlen = botl, .tlow = tlow, .iopt = 0, .atop = atop,
                         .ibtel = ibtel, .iunit = IUNIT, .ierr = cerr});
    if (cerr != 0) {
        report(IUNIT, 1, "Error returned from LICONF");
        IERR = -1;
        return;
    }

    const bool max_mode = CMODE.substr(0, 3) == "MAX";
    int p0 = 1;
    for (int k = 1; k <= nseg; ++k) {
        const linestatics::SegmentDefinition& s = LINE.segment(k);
        // The upper point of one segment is the lower point of the next, so p0 must move to p1 at
        // the end of each pass.
        const int p1 = p0 + std::max(s.nel, 0);
        float lower = TPNT(p0);
        const int ib = s.ibuoy;
        if (ib > 0 && ib <= linestatics::kMaxBuoys) {
            const linestatics::BuoyDefinition& buoy = LINE.buoy(ib);
            const int nfz = std::clamp(buoy.nfz, 0, linestatics::kMaxBuoyPoints);
            std::array<float, linestatics::kMaxBuoyPoints> z{}, f{};
            for (int j = 1; j <= nfz; ++j) z[j - 1] = buoy.zbuoy(j), f[j - 1] = buoy.fbuoy(j);
            float b = 0.0f;
            int lerr = 0;
            frame::LINEEX(z, f, nfz, XPNT(3, p0), 0.0f, 0.0f, 2, 2, IUNIT, b, lerr);
            if (lerr < 0 || nfz < 1) {
                report(IUNIT, 2, "Error returned from LINEEX");
                IERR = -1;
                return;
            }
            // The angle is measured from the vertical, so the buoy force b changes only the cosine
            // part. With a tension of 5 split into h = 3 and v = 4, b = -4 leaves 3.
            const float h = lower * std::sin(APNT(p0)), v = lower * std::cos(APNT(p0));
            lower = std::sqrt(h * h + (v + b) * (v + b));
        }
        const float a = lower - qpnt(p0);
        const float bu = TPNT(p1) - qpnt(p1);
        float g = 0.0f;
        const std::size_t j = static_cast<std::size_t>(k - 1);
        if (max_mode ? a > bu : !(bu < a)) {
            g = a;
            QSEG[j] = qpnt(p0);
        } else {
            g = bu;
            QSEG[j] = qpnt(p1);
        }
        // Both values are floored at 0 separately, so they need not differ by d: g = -50 with d =
        // 80 gives TSEGT 30 and TSEGS 0.
        TSEGT[j] = std::max(g + d, 0.0f);
        TSEGS[j] = std::max(g, 0.0f);
        SFSEG[j] = capped_safety(s.brkstr, TSEGT[j]);
        p0 = p1;
    }
}

}  // namespace tension
