// A mooring system built directly in the data areas for the tests of the
// mooring computations: lines whose characteristic tables follow a closed
// form that the look-up reproduces exactly (quadratic in the distance), and
// an environment with nothing defined.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "positioning/thrall.hpp"
#include "model/curdat.hpp"
#include "environment/wavepar.hpp"
#include "environment/wavspc.hpp"
#include "model/run.hpp"
#include "frame/dvkerr.hpp"
#include "model/vessel_dat.hpp"
#include "model/fixforce.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"

namespace mfix {

/// A characteristic: horizontal tension along the line Th(x) = a + b x + c x^2
/// (N, x the horizontal distance in m), a normal component `normal` Th and a
/// vertical component `vert` Th; the fairlead tension is their length.
struct Table {
    double a = 2.0e5, b = 0.0, c = 2.0;
    double normal = 0.0, vert = 0.5;
    double th(double x) const { return a + b * x + c * x * x; }
    double dth(double x) const { return b + 2.0 * c * x; }
    double t(double x) const { return th(x) * std::sqrt(1.0 + normal * normal + vert * vert); }
};

/// Everything cleared: no lines, no thrusters, the ATA/DP system off, no
/// environment, no vessel data, the error flag clear.
inline void clear_all() {
    model::reset();
    frame::ERRCLR();
}

/// Adds line IL (characteristic number IL) from the fairlead (PX, PY) in
/// vessel axes, 10 m deep, to the anchor (AX, AY) in global axes, 200 m
/// deep, with table T tabulated at NP points from X0 in steps DX.
inline void add_line(int il, float px, float py, float ax, float ay, const Table& t = {}, int np = 40,
                     double x0 = 100.0, double dx = 50.0) {
    using model::MOORSYS;
    const int k = ++model::MOORDIM.nlin();
    MOORSYS.iline(k) = il;
    MOORSYS.lichar(il) = il;
    MOORSYS.intact(il) = 1;
    MOORSYS.tpx1(il) = px;
    MOORSYS.tpx2(il) = py;
    MOORSYS.x1ganc(il) = ax;
    MOORSYS.x2ganc(il) = ay;
    MOORSYS.linpty(il) = 1;
    MOORSYS.npocha(il) = np;
    MOORSYS.nvl(il) = 1;
    MOORSYS.tpx3(il) = 10.0f;
    MOORSYS.x3ganc(il) = 200.0f;
    MOORSYS.zllc(1, il) = 190.0f;
    for (int i = 1; i <= np; ++i) {
        const double x = x0 + dx * (i - 1), th = t.th(x);
        MOORSYS.xllc(i, 1, il) = static_cast<float>(x);
        MOORSYS.tenslc(i, 1, il) = static_cast<float>(t.t(x));
        MOORSYS.txlc(i, 1, il) = static_cast<float>(th);
        MOORSYS.tylc(i, 1, il) = static_cast<float>(t.normal * th);
        MOORSYS.tzlc(i, 1, il) = static_cast<float>(t.vert * th);
    }
    model::MOORDIM.ncha() = std::max(model::MOORDIM.ncha(), il);
    model::MOOPTR();
    model::SYSSTA(model::SS_MOORING) = 1;
}

}  // namespace mfix
