// Mooring data for the line-statics tests: lines, characteristics, segments
// and buoys written straight into MOORSYS, and closed-form elastic catenaries
// to check the computed configurations against.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/line_definition.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "platform/fio.hpp"

namespace lstest {

/// The listing (unit 6) captured since testing::internal::CaptureStdout().
inline std::string captured() {
    EXPECT_EQ(plat::fio::flush(6), 0);
    return testing::internal::GetCapturedStdout();
}

struct Seg {
    float length = 100.0f;
    float dia = 0.076f;
    float ea = 6.0e8f;       // wanted axial stiffness, N (emod follows from it)
    float uwiw = 1100.0f;    // weight in water, N/m
    float watfac = 0.87f;
    float cdn = 0.0f, cdl = 0.0f;
    int nel = 10;
    int ieltyp = 0;
    int ibuoy = 0;
    std::vector<float> stresses{}, strains{};  // a force-strain table (stresses in N/m2)
};

/// A segment as a system file gives it: its length (m) in NEL elements, its
/// diameter (m), Young's modulus (kN/m2) and its factor, its weight in water
/// (kN/m) and weight factor in water, its drag coefficients across and
/// along, and the buoy or clump weight at its lower end.
inline Seg segment(float length, int nel, float dia, float e_kn, float factor, float w_kn, float watfac, float cdn,
                   float cdl, int ibuoy) {
    Seg s;
    s.length = length;
    s.nel = nel;
    s.dia = dia;
    s.ea = e_kn * 1000.0f * factor * 0.7853982f * dia * dia;
    s.uwiw = w_kn * 1000.0f;
    s.watfac = watfac;
    s.cdn = cdn;
    s.cdl = cdl;
    s.ibuoy = ibuoy;
    return s;
}

/// The axial stiffness the statics compute from a segment's data.
inline double seg_ea(int is) {
    using model::MOORSYS;
    return static_cast<double>(MOORSYS.emod(is) * MOORSYS.emfact(is) * 0.7853982f * MOORSYS.dia(is) * MOORSYS.dia(is));
}

inline void clear_model() {
    model::reset();
    frame::ERRCLR();
}

/// Defines characteristic IC with its segments from segment index ISEG1 on.
inline void define_characteristic(int ic, int iseg1, const std::vector<Seg>& segs, int ibotco = 0, float fric = 0.0f,
                                  float anbot = 0.0f, int linpty = 2, int npocha = 40, int nvl = 1, float tpx3 = 0.0f,
                                  float x3ganc = 300.0f, float tmax = 2.0e6f) {
    using model::MOORSYS;
    MOORSYS.linpty(ic) = linpty;
    MOORSYS.npocha(ic) = npocha;
    MOORSYS.nvl(ic) = nvl;
    MOORSYS.nseg(ic) = static_cast<int>(segs.size());
    MOORSYS.iseg1(ic) = iseg1;
    MOORSYS.ibotco(ic) = ibotco;
    MOORSYS.fric(ic) = fric;
    MOORSYS.anbot(ic) = anbot;
    MOORSYS.tpx3(ic) = tpx3;
    MOORSYS.x3ganc(ic) = x3ganc;
    MOORSYS.tmax(ic) = tmax;
    MOORSYS.icompu(ic) = 1;
    int nelt = 0;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const Seg& s = segs[k];
        const int is = iseg1 + static_cast<int>(k);
        MOORSYS.sleng(is) = s.length;
        MOORSYS.dia(is) = s.dia;
        MOORSYS.emfact(is) = 1.0f;
        MOORSYS.emod(is) = s.ea / (0.7853982f * s.dia * s.dia);
        MOORSYS.uwiw(is) = s.uwiw;
        MOORSYS.watfac(is) = s.watfac;
        MOORSYS.cdn(is) = s.cdn;
        MOORSYS.cdl(is) = s.cdl;
        MOORSYS.nel(is) = s.nel;
        MOORSYS.ieltyp(is) = s.ieltyp;
        MOORSYS.ibuoy(is) = s.ibuoy;
        MOORSYS.nea(is) = s.stresses.empty() ? 1 : static_cast<int>(s.stresses.size());
        for (std::size_t j = 0; j < s.stresses.size(); ++j) {
            MOORSYS.stress(static_cast<int>(j) + 1, is) = s.stresses[j];
            MOORSYS.strain(static_cast<int>(j) + 1, is) = s.strains[j];
        }
        nelt += s.nel;
    }
    MOORSYS.nelt(ic) = nelt;
    model::MOORDIM.ncha() = std::max(model::MOORDIM.ncha(), ic);
    model::MOORDIM.nsegus() = std::max(model::MOORDIM.nsegus(), iseg1 + static_cast<int>(segs.size()) - 1);
}

/// Defines buoy IB: depths (m) and net upward forces (N; negative: a clump weight).
inline void define_buoy(int ib, const std::vector<float>& depths, const std::vector<float>& forces, float cdh = 0.0f) {
    using model::MOORSYS;
    const int n = static_cast<int>(depths.size());
    MOORSYS.nfz(ib) = n;
    MOORSYS.ibdty(ib) = 1;
    for (int k = 1; k <= n; ++k) {
        MOORSYS.zbuoy(k, ib) = depths[static_cast<std::size_t>(k - 1)];
        MOORSYS.fbuoy(k, ib) = forces[static_cast<std::size_t>(k - 1)];
    }
    MOORSYS.cdh(ib) = cdh;
    model::MOORDIM.nbuoy() = std::max(model::MOORDIM.nbuoy(), ib);
}

/// Adds line IL (appended to the line list) using characteristic IC.
inline void define_line(int il, int ic, float alfa = 0.0f, int inilin = 1, float tens = 1.0e6f) {
    using model::MOORSYS;
    const int k = ++model::MOORDIM.nlin();
    MOORSYS.iline(k) = il;
    MOORSYS.lichar(il) = ic;
    MOORSYS.inilin(il) = inilin;
    MOORSYS.intact(il) = 1;
    MOORSYS.iniflg(il) = 1;
    MOORSYS.lcflag(il) = 0;
    MOORSYS.alfa(il) = alfa;
    MOORSYS.tens(il) = tens;
    model::MOORDIM.nlin() = k;
}

/// Columns of one level of a line's characteristic (point order).
struct Columns {
    std::span<const float> xl, tens, tx, ty, tz, susp, tenanc;
};

/// Stores COLUMNS as the one level (at the level coordinate ZL) of line
/// IL's characteristic, as the system's initialisation leaves a table in the
/// model's store for the line's look-ups: the slot holds as many points as
/// the columns.
inline void store_table(int il, float zl, const Columns& c) {
    using model::MOORSYS;
    MOORSYS.zllc(1, MOORSYS.lichar(il)) = zl;
    MOORSYS.nplc(il) = static_cast<int>(c.xl.size());
    for (std::size_t i = 0; i < c.xl.size(); ++i) {
        const int p = static_cast<int>(i) + 1;
        MOORSYS.xllc(p, 1, il) = c.xl[i];
        MOORSYS.tenslc(p, 1, il) = c.tens[i];
        MOORSYS.txlc(p, 1, il) = c.tx[i];
        MOORSYS.tylc(p, 1, il) = c.ty[i];
        MOORSYS.tzlc(p, 1, il) = c.tz[i];
        MOORSYS.susplc(p, 1, il) = c.susp[i];
        MOORSYS.tenalc(p, 1, il) = c.tenanc[i];
    }
}

/// The definition of line IL as the model holds it, with its anchor at DEPTH
/// (the lower end the statics compute to) and NCUR levels of the current
/// given (depths ZC, in-plane V1, normal V2).
inline linestatics::LineDefinition line_at(int il, float depth, int ncur = 0, const std::vector<float>& zc = {},
                                           const std::vector<float>& v1 = {}, const std::vector<float>& v2 = {}) {
    linestatics::LineDefinition line = linestatics::line_definition(il);
    line.x3ganc = depth;
    line.current = linestatics::LineCurrent::first(ncur, zc, v1, v2);
    return line;
}

// ------------------------------------------------------------ closed forms

/// Horizontal span X and height Z (fairlead above anchor) of a homogeneous
/// elastic catenary of unstretched length L, weight w per length and axial
/// stiffness EA, from the fairlead tension components H, V; the part not
/// carried (V < wL) rests on a flat bottom, where friction mu lowers the
/// tension linearly from H, cut at zero.
struct CatResult {
    double X, Z, Lb, Tanchor;
};
inline CatResult catenary_xz(double H, double V, double L, double w, double EA, double mu, bool bottom) {
    CatResult r{};
    if (bottom && V < w * L) {
        const double Ls = V / w, Lb = L - Ls;
        double stretch;
        if (mu <= 0.0) {
            stretch = H * Lb / EA;
            r.Tanchor = H;
        } else {
            const double s0 = H / (mu * w);
            stretch = Lb <= s0 ? (H * Lb - 0.5 * mu * w * Lb * Lb) / EA : H * H / (2.0 * mu * w * EA);
            r.Tanchor = std::max(H - mu * w * Lb, 0.0);
        }
        r.X = Lb + stretch + (H / w) * std::asinh(V / H) + H * Ls / EA;
        r.Z = (H / w) * (std::sqrt(1.0 + (V / H) * (V / H)) - 1.0) + V * V / (2.0 * w * EA);
        r.Lb = Lb;
    } else {
        const double Va = V - w * L;
        r.X = (H / w) * (std::asinh(V / H) - std::asinh(Va / H)) + H * L / EA;
        r.Z = (H / w) * (std::sqrt(1.0 + (V / H) * (V / H)) - std::sqrt(1.0 + (Va / H) * (Va / H))) +
              (V * L - 0.5 * w * L * L) / EA;
        r.Tanchor = std::hypot(H, Va);
        r.Lb = 0.0;
    }
    return r;
}

/// Newton on two unknowns with a numerical Jacobian: f(u) = 0 from u0.
inline bool newton2(const std::function<std::array<double, 2>(double, double)>& f, double& a, double& b) {
    for (int it = 0; it < 200; ++it) {
        const auto r = f(a, b);
        if (std::fabs(r[0]) < 1e-9 && std::fabs(r[1]) < 1e-9) return true;
        const double ha = 1e-6 * std::max(std::fabs(a), 1.0), hb = 1e-6 * std::max(std::fabs(b), 1.0);
        const auto ra = f(a + ha, b), rb = f(a, b + hb);
        const double j11 = (ra[0] - r[0]) / ha, j21 = (ra[1] - r[1]) / ha, j12 = (rb[0] - r[0]) / hb,
                     j22 = (rb[1] - r[1]) / hb;
        const double det = j11 * j22 - j12 * j21;
        double da = (r[0] * j22 - r[1] * j12) / det, db = (j11 * r[1] - j21 * r[0]) / det;
        // Damped: stay positive.
        double lam = 1.0;
        while ((a - lam * da <= 0.0 || b - lam * db <= 0.0) && lam > 1e-6) lam *= 0.5;
        a -= lam * da;
        b -= lam * db;
    }
    const auto r = f(a, b);
    return std::fabs(r[0]) < 1e-6 && std::fabs(r[1]) < 1e-6;
}

/// The least value of F over [LO, HI): a scan in steps of the factor RATIO,
/// then a ternary search within a step on either side of the least value
/// the scan found (to a millionth of the argument).  F may be infinite where
/// it has no value.
inline double least_of(const std::function<double(double)>& f, double lo, double hi, double ratio) {
    double best = lo, least = std::numeric_limits<double>::infinity();
    for (double x = lo; x < hi; x *= ratio) {
        const double v = f(x);
        if (v < least) {
            least = v;
            best = x;
        }
    }
    double a = best / ratio, b = best * ratio;
    while (b - a > 1e-6 * b) {
        const double m1 = a + (b - a) / 3.0, m2 = b - (b - a) / 3.0;
        const double v1 = f(m1), v2 = f(m2);
        least = std::min({least, v1, v2});
        if (v1 < v2) {
            b = m2;
        } else {
            a = m1;
        }
    }
    return least;
}

}  // namespace lstest
