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
#include "model/moorsys.hpp"

namespace tension {

namespace {

constexpr float kCap = 99.99f;

void report(int unit, int where, const char* text) {
    frame::DVKERR("SAFFAC", where, plat::pad(text, 79), 1, unit);
}

}  // namespace

int line_points(int ic) {
    using model::MOORSYS;
    if (ic < 1 || ic > model::MXCHA) return 1;
    int n = 0;
    const int first = MOORSYS.iseg1(ic);
    for (int k = 0; k < MOORSYS.nseg(ic); ++k) {
        const int s = first + k;
        if (s >= 1 && s <= model::MXSEG) n += std::max(MOORSYS.nel(s), 0);
    }
    return n + 1;
}

float capped_safety(float brk, float t) { return t > 0.0f ? std::min(brk / t, kCap) : kCap; }

void SAFFAC(int IUNIT, int LINENO, std::string_view CMODE, int IDYN, float TFL, float TFLM, std::span<const float> POS,
            plat::Array2<float>& XPNT, plat::Array1<float>& TPNT, plat::Array1<float>& APNT, std::span<float> TSEGT,
            std::span<float> TSEGS, std::span<float> QSEG, std::span<float> SFSEG, int& IERR) {
    using model::MOORSYS;
    const int ic = MOORSYS.lichar(LINENO);
    const int first = MOORSYS.iseg1(ic);
    const int nseg = std::clamp(MOORSYS.nseg(ic), 0, static_cast<int>(TSEGT.size()));
    const float t0 = IDYN == 1 ? TFLM : TFL;
    const float d = IDYN == 1 ? TFL - TFLM : 0.0f;

    if (MOORSYS.linpty(ic) == 1) {
        // A characteristic given as a table: one factor, from the first segment.
        if (TSEGT.empty()) return;
        const float brk = (first >= 1 && first <= model::MXSEG) ? MOORSYS.brkstr(first) : 0.0f;
        SFSEG[0] = TFL > 0.0f ? brk / TFL : kCap;
        TSEGT[0] = TFL;
        TSEGS[0] = t0;
        return;
    }

    const std::array<float, 3> fl{MOORSYS.tpx1(LINENO), MOORSYS.tpx2(LINENO), MOORSYS.tpx3(ic)};
    const std::array<float, 3> anc{MOORSYS.x1ganc(LINENO), MOORSYS.x2ganc(LINENO), MOORSYS.x3ganc(ic)};
    float xl = 0.0f, dir = 0.0f, dz = 0.0f;
    int ist = 0;
    linestatics::FAIRGL(fl, POS, anc, xl, dir, dz, ist);
    if (ist != 0) {
        // The position had neither 3 nor 6 values: no geometry to compute with.
        report(IUNIT, 3, "Error returned from FAIRGL");
        IERR = -1;
        return;
    }
    float hf = 0.0f;
    float ttop = t0;
    if (MOORSYS.linpty(ic) == 3) {
        std::array<float, 3> f{};
        linestatics::GET_LINESTATICS_FROM_TENSION(LINENO, t0, dz, nullptr, &f, nullptr, nullptr);
        hf = f[0];
    }
    plat::Array1<float> qpnt(std::max(static_cast<int>(TPNT.extent(1)), 1));
    float ty = 0, tv = 0, susl = 0, botl = 0, tlow = 0, atop = 0;
    int ibtel = 0, cerr = 0;
    const linestatics::LineDefinition line = linestatics::line_definition(LINENO);
    linestatics::LICONF({.line = line, .ibcond = 1, .depth2 = line.x3ganc - dz, .ielmod = 0, .xnode = XPNT,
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
        const int s = first + k - 1;
        const int p1 = p0 + std::max(MOORSYS.nel(s), 0);
        float lower = TPNT(p0);
        const int ib = MOORSYS.ibuoy(s);
        if (ib > 0 && ib <= model::MXBUOY) {
            const int nfz = std::clamp(MOORSYS.nfz(ib), 0, model::MXNFZ);
            std::array<float, model::MXNFZ> z{}, f{};
            for (int j = 1; j <= nfz; ++j) z[j - 1] = MOORSYS.zbuoy(j, ib), f[j - 1] = MOORSYS.fbuoy(j, ib);
            float b = 0.0f;
            int lerr = 0;
            frame::LINEEX(z, f, nfz, XPNT(3, p0), 0.0f, 0.0f, 2, 2, IUNIT, b, lerr);
            if (lerr < 0 || nfz < 1) {
                report(IUNIT, 2, "Error returned from LINEEX");
                IERR = -1;
                return;
            }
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
        TSEGT[j] = std::max(g + d, 0.0f);
        TSEGS[j] = std::max(g, 0.0f);
        SFSEG[j] = capped_safety(MOORSYS.brkstr(s), TSEGT[j]);
        p0 = p1;
    }
}

}  // namespace tension
