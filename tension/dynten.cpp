// DYNTEN: the static, LF, WF and total tensions of one line at the
// fairlead and the anchor, the safety factors along the line and the
// per-segment results, by the quasi-static method, the simplified dynamic
// model or the element method.
#include "tension/dynten.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "environment/wavspc.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/fairgl.hpp"
#include "motion/lfstat.hpp"
#include "motion/wfstat.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/curdat.hpp"
#include "model/moorsys.hpp"
#include "model/vessel_dat.hpp"
#include "tension/freadm.hpp"
#include "tension/interp.hpp"
#include "tension/saffac.hpp"
#include "tension/simpledyn.hpp"

namespace tension {

namespace fio = plat::fio;
using model::MOORSYS;

namespace {

constexpr float kPi = plat::fm::pi_f;

using Point = std::array<float, 2>;  // (XL, ZL): horizontal distance and vertical difference

Point operator+(Point a, Point b) { return {a[0] + b[0], a[1] + b[1]}; }
Point operator-(Point a, Point b) { return {a[0] - b[0], a[1] - b[1]}; }
Point operator*(float s, Point a) { return {s * a[0], s * a[1]}; }
float norm(Point a) { return std::sqrt(a[0] * a[0] + a[1] * a[1]); }

int unit_at(std::span<const int> u, int i, int def) {
    return static_cast<int>(u.size()) >= i ? u[static_cast<std::size_t>(i - 1)] : def;
}

// The LF motion statistics of one point along one direction (horizontal
// angle relative to the vessel, vertical angle): standard deviation,
// significant value, extreme and period.  Returns the status.
[[nodiscard]] int lf_motion(std::span<const int> units, bool& newlf, float dur, std::span<const float> pos,
                            const std::array<float, 3>& point, float hang, float vang, float& sd, float& sig,
                            float& xmax, float& tz) {
    std::array<float, 1> a{}, b{}, c{}, d{}, bw{}, fp{};
    const std::array<float, 2> angles{hang, vang};
    bool stable = false;
    int ist = 0;
    motion::LFSTAT(units, 1, newlf, false, dur, pos, point, angles, a, b, c, d, bw, fp, stable, ist);
    sd = a[0], sig = b[0], xmax = c[0], tz = d[0];
    return ist;
}

// Everything of the line that the steps share.
struct Line {
    int il = 0, ic = 0, imsg = 6;
    float s = 1.0f;
    linestatics::CharColumn ten, tx, ty, tz, susp, tan, xl, red;
    std::span<const float> lev;
    int npoints = 0, nvl = 1;
};

// T(p) and A(p); an out-of-range point is warned about and the values stand.
[[nodiscard]] int tensions(const Line& L, Point p, float& t, float& a) {
    float tx = 0, ty = 0, tz = 0, su = 0;
    int ipos = 0, ist = 0;
    linestatics::XLZLTEN(3, p[0], p[1], L.ten, L.tx, L.ty, L.tz, L.susp, L.tan, L.xl, L.npoints, L.lev, L.nvl, t, tx, ty,
                         tz, su, a, ipos, ist, L.imsg);
    if (ist < 0) return ist;
    if (ipos != 0) TENRNG(L.il, t);
    return 0;
}

// One column only (the tension slot): the fairlead tension, or the reduction table.
[[nodiscard]] int column_at(const Line& L, linestatics::CharColumn col, Point p, float& v) {
    float tx = 0, ty = 0, tz = 0, su = 0, ta = 0;
    int ipos = 0, ist = 0;
    linestatics::XLZLTEN(0, p[0], p[1], col, L.tx, L.ty, L.tz, L.susp, L.tan, L.xl, L.npoints, L.lev, L.nvl, v, tx, ty, tz,
                         su, ta, ipos, ist, L.imsg);
    return ist < 0 ? ist : 0;
}

// TENGRD: the change of the fairlead tension for unit steps in XL and ZL.
[[nodiscard]] int tengrd(const Line& L, Point p, Point& grad) {
    float t0 = 0, t1 = 0, t2 = 0;
    if (int e = column_at(L, L.ten, p, t0); e < 0) return e;
    if (int e = column_at(L, L.ten, {p[0] + 1.0f, p[1]}, t1); e < 0) return e;
    if (int e = column_at(L, L.ten, {p[0], p[1] + 1.0f}, t2); e < 0) return e;
    grad = {t1 - t0, t2 - t0};
    return 0;
}

// The unit gradient at p; (1, 0) for a gradient under 0.01 N/m.
[[nodiscard]] int unit_gradient(const Line& L, Point p, Point& g) {
    Point gr{};
    if (int e = tengrd(L, p, gr); e < 0) return e;
    const float n = norm(gr);
    g = n < 0.01f ? Point{1.0f, 0.0f} : Point{gr[0] / n, gr[1] / n};
    return 0;
}

// The WF statistics of the fairlead motion along the horizontal direction
// HANG (relative to the vessel) and the vertical angle VANG.
struct WfMotion {
    float sd = 0, sig = 0, xmax = 0, tz = 0;
    std::vector<float> freq, rs;  // the spectrum's frequencies and the response spectrum
    int nw = 1;
};

[[nodiscard]] int wf_motion(std::span<const int> units, const environment::WaveTable& wt, float heading, float dur,
                            const std::array<float, 3>& point, float hang, float vang, WfMotion& w) {
    auto& vd = model::VESSEL_DAT;
    const int imsg = unit_at(units, 11, 6);
    if (vd.wfm_present == 0 || vd.wfm.size() == 0 || !wt.has_waves()) {
        frame::ERRTXT("DYNTEN", vd.wfm_present == 0 || vd.wfm.size() == 0
                                    ? "No motion transfer functions read - WF motion cannot be computed"
                                    : "No wave spectrum defined - WF motion cannot be computed",
                      1);
        return -1;
    }
    const int nf = wt.nf(), nd = wt.nd();
    plat::Array2<float> sea(nf, nd), rs(nf, 1);
    std::vector<float> wdir(static_cast<std::size_t>(nd));
    w.freq.assign(static_cast<std::size_t>(nf), 0.0f);
    for (int i = 1; i <= nf; ++i) w.freq[static_cast<std::size_t>(i - 1)] = wt.freq(i);
    for (int j = 1; j <= nd; ++j) {
        wdir[static_cast<std::size_t>(j - 1)] = wt.dir(j);
        for (int i = 1; i <= nf; ++i) sea(i, j) = wt.dens(i, j);
    }
    std::array<float, 1> sd{}, sig{}, xmax{}, tz{}, eps{};
    int ist = 0;
    motion::WFSTAT(units, 1, 0, heading, vd.wfm, vd.wfm_fre.all(), vd.wfm_dir.all(), sea, w.freq, wdir, dur, point,
                   hang, vang, sd, sig, xmax, tz, eps, rs, ist);
    if (ist < 0) return ist;
    w.sd = sd[0], w.sig = sig[0], w.xmax = xmax[0], w.tz = tz[0];
    w.rs.assign(static_cast<std::size_t>(nf), 0.0f);
    for (int i = 1; i <= nf; ++i) w.rs[static_cast<std::size_t>(i - 1)] = rs(i, 1);
    int ierr = 0;
    w.nw = NWFUNC(nf, w.rs, 1.0e-6f, imsg, ierr);
    return ierr;
}

// The node results of the element method for one line (the static
// configuration at the WF base, its node currents, the model's results).
struct FemNodes {
    plat::Array2<float> x, vcur;
    plat::Array1<float> ts, ang, r;
    std::vector<float> f1, f2, f3, f4;
    std::vector<int> first, last;
};

}  // namespace

std::string missing_motion_data(bool WFMOT, bool LFMOT) {
    const auto& vd = model::VESSEL_DAT;
    if (WFMOT && (vd.wfm_present == 0 || vd.wfm.size() == 0))
        return "No transfer functions read - WF motion cannot be computed";
    if (WFMOT && !environment::WAVSPC().has_waves()) return "No wave spectrum defined - WF motion cannot be computed";
    (void)LFMOT;
    return {};
}

void TENRNG(int LINENO, float T) {
    const std::vector<std::string> lines{
        fio::format("(A,I3,A,F6.0,A)", "Tension in Line", LINENO, " (", T / 1000.0f, " kN) is outside"),
        "range of tabulated values in characteristic."};
    frame::ERRLST("DYNTEN", lines, 3);
    (void)dialogue::pause();
}

void DYNTEN(int LINENO, std::string_view CMODE, std::span<const int> IOPT, int ITRFIL, int IPRINT, bool WFMOT,
            bool& LFMOT, std::string_view METHOD, std::span<const float, 6> POSVES, bool DOF6, bool& NEWLF,
            bool SEGRES, float DUR, float& EXTMOT, float& DIRREL, float& VANG, std::span<float> TENFL,
            std::span<float> TENAN, plat::Array2<float>& TENSEG, bool NOCOMB, int& IERR) {
    const std::string_view meth = METHOD.substr(0, std::min<std::size_t>(3, METHOD.size()));
    const bool qs = meth == "QS" || meth == "QS ", sam = meth == "SAM", fem = meth == "FEM";
    if (!qs && !sam && !fem) {
        frame::ERRTXT("DYNTEN", "Internal error", 1);
        IERR = -1;
        return;
    }
    const std::string_view mode = CMODE.substr(0, std::min<std::size_t>(3, CMODE.size()));
    if (mode != "MAX" && mode != "MIN") {
        frame::ERRLST("DYNTEN", std::vector<std::string>{"Internal error: Mode must be 'MAX' 'MIN'"}, 1);
        IERR = -1;
        return;
    }
    const float s = mode == "MAX" ? 1.0f : -1.0f;
    if (!qs && !WFMOT) {
        frame::ERRTXT("DYNTEN", "Trying to calculate dynamic line tension without WF-motion", 1);
        IERR = -1;
        return;
    }
    IERR = 0;
    frame::ERRCLR();
    if (model::VESSEL_DAT.cwad_present == 0) LFMOT = false;
    auto at = [](std::span<float> v, int i) -> float& { return v[static_cast<std::size_t>(i - 1)]; };
    std::fill(TENFL.begin(), TENFL.end(), 0.0f);
    // The anchor list is cleared too: a position the motion type does not
    // write must not show the values of another line or an earlier run.
    std::fill(TENAN.begin(), TENAN.end(), 0.0f);
    for (long k = 1; k <= TENSEG.extent(2); ++k)
        for (long r = 1; r <= TENSEG.extent(1); ++r) TENSEG(r, k) = 0.0f;

    Line L;
    L.il = LINENO;
    L.ic = MOORSYS.lichar(LINENO);
    L.imsg = unit_at(IOPT, 11, 6);
    L.s = s;
    const int ic = L.ic;
    if (ic < 1 || ic > model::MXCHA) {
        frame::ERRTXT("DYNTEN", "The line has no characteristic", 1);
        IERR = -1;
        return;
    }
    L.ten = linestatics::column(MOORSYS.tenslc, LINENO);
    L.tx = linestatics::column(MOORSYS.txlc, LINENO);
    L.ty = linestatics::column(MOORSYS.tylc, LINENO);
    L.tz = linestatics::column(MOORSYS.tzlc, LINENO);
    L.susp = linestatics::column(MOORSYS.susplc, LINENO);
    L.tan = linestatics::column(MOORSYS.tenalc, LINENO);
    L.xl = linestatics::column(MOORSYS.xllc, LINENO);
    L.red = linestatics::column(MOORSYS.frexlc, LINENO);
    L.lev = linestatics::levels(MOORSYS.zllc, ic);
    L.npoints = MOORSYS.npocha(ic);
    L.nvl = MOORSYS.nvl(ic);
    const int iscr = unit_at(IOPT, 2, 6);
    const int nseg = std::clamp(MOORSYS.nseg(ic), 0, static_cast<int>(TENSEG.extent(2)));
    const int iseg1 = MOORSYS.iseg1(ic);
    const bool has_segs = nseg >= 1 && iseg1 >= 1 && iseg1 + nseg - 1 <= model::MXSEG;
    const std::span<const int> isegs =
        has_segs ? std::span<const int>(MOORSYS.segint.span_at(static_cast<std::size_t>(5 * nseg), 1, iseg1))
                 : std::span<const int>();
    const std::span<const float> rsegs =
        has_segs ? std::span<const float>(MOORSYS.segrea.span_at(static_cast<std::size_t>(29 * nseg), 1, iseg1))
                 : std::span<const float>();
    const int nnode = line_points(ic);
    const float heading = POSVES[5];

    // The vessel position list: x, y, heading, or all six.
    std::vector<float> pos = DOF6 ? std::vector<float>(POSVES.begin(), POSVES.end())
                                  : std::vector<float>{POSVES[0], POSVES[1], POSVES[5]};

    // Fairlead geometry and the mean point.
    const std::array<float, 3> fl{MOORSYS.tpx1(LINENO), MOORSYS.tpx2(LINENO), MOORSYS.tpx3(ic)};
    const std::array<float, 3> anc{MOORSYS.x1ganc(LINENO), MOORSYS.x2ganc(LINENO), MOORSYS.x3ganc(ic)};
    float xlh = 0, phi = 0, dz = 0;
    int gst = 0;
    linestatics::FAIRGL(fl, pos, anc, xlh, phi, dz, gst);
    if (gst < 0) {
        frame::ERRTXT("DYNTEN", fio::format("(A,I2)", "Wrong number of DOFS: ", static_cast<int>(pos.size())), 1);
        IERR = gst;
        return;
    }
    DIRREL = frame::ANG2PI(phi - heading);
    const Point p0{xlh - MOORSYS.xwinch(LINENO), dz};

    Point g{};
    if ((IERR = unit_gradient(L, p0, g)) < 0) return;

    // LF motion of the fairlead.
    float sl = 0, sl2 = 0, xlf = 0, tzl = 0;
    if (LFMOT) {
        const float hang = s > 0.0f ? frame::ANG2PI(DIRREL + kPi) : frame::ANG2PI(DIRREL);
        const float vang = kPi - frame::DIRANG(kPi, s * g[1], s * g[0]);
        if (lf_motion(IOPT, NEWLF, DUR, pos, fl, hang, vang, sl, sl2, xlf, tzl) < 0) {
            frame::ERRTXT("DYNTEN", "Calculation of LF-motion failed", 3);
            IERR = -1;
            return;
        }
        EXTMOT = xlf;
    }

    // WF motion of the fairlead and the WF base.
    WfMotion wf;
    Point gw{}, pb = p0 + (s * sl2) * g;
    float theta = 0.0f;
    environment::WaveTable wt;
    if (WFMOT) {
        const Point p1 = p0 + (s * sl2) * g;
        if ((IERR = unit_gradient(L, p1, gw)) < 0) return;
        const float thw = -frame::DIRANG(kPi, gw[1], gw[0]);
        wt = environment::WAVSPC();
        if ((IERR = wf_motion(IOPT, wt, heading, DUR, fl, DIRREL, thw, wf)) < 0) return;
        float a = 0, b = 0;
        if (!NOCOMB) {
            const Point av = wf.sig * gw + xlf * g, bv = wf.xmax * gw + sl2 * g;
            a = norm(av), b = norm(bv);
            pb = a <= b ? p0 + (s * sl2) * g : p0 + s * (av - wf.xmax * gw);
        }
        if (qs || fem) EXTMOT = std::max(a, b);
        if (qs) VANG = thw;
        if (sam) {
            float t = 0, tx = 0, ty = 0, tzc = 0, su = 0, ta = 0;
            int ipos = 0, ist = 0;
            linestatics::XLZLTEN(1, pb[0], pb[1], L.ten, L.tx, L.ty, L.tz, L.susp, L.tan, L.xl, L.npoints, L.lev, L.nvl,
                                 t, tx, ty, tzc, su, ta, ipos, ist, L.imsg);
            if (ist < 0) {
                IERR = ist;
                return;
            }
            theta = -frame::DIRANG(kPi, tzc, tx);
            if ((IERR = wf_motion(IOPT, wt, heading, DUR, fl, DIRREL, theta, wf)) < 0) return;
            EXTMOT = norm((pb - p0) + wf.xmax * Point{std::cos(theta), std::sin(theta)});
            VANG = theta;
        }
    }

    // Static tension.
    float t0 = 0, a0 = 0;
    if ((IERR = tensions(L, p0, t0, a0)) < 0) return;
    at(TENFL, 1) = t0;
    at(TENAN, 1) = a0;
    float tb = t0, ab = a0;

    // LF tensions.
    std::array<float, 4> tl{t0, t0, t0, t0};  // T0, T1, T2, T3
    if (LFMOT) {
        float t1 = 0, a1 = 0, t2 = 0, a2 = 0, t3 = 0, a3 = 0;
        if ((IERR = tensions(L, p0 + (s * sl) * g, t1, a1)) < 0) return;
        if ((IERR = tensions(L, p0 + (s * sl2) * g, t2, a2)) < 0) return;
        if ((IERR = tensions(L, p0 + (s * xlf) * g, t3, a3)) < 0) return;
        tl = {t0, t1, t2, t3};
        at(TENFL, 2) = std::fabs(t1 - t0), at(TENFL, 3) = std::fabs(t2 - t0), at(TENFL, 4) = t3 - t0;
        at(TENFL, 5) = tzl, at(TENFL, 21) = t3;
        at(TENAN, 2) = std::fabs(a1 - a0), at(TENAN, 3) = std::fabs(a2 - a0), at(TENAN, 4) = a3 - a0;
        at(TENAN, 5) = tzl, at(TENAN, 21) = a3;
    }

    // WF tensions.
    float d = 0.0f;
    std::array<float, 3> tw{0, 0, 0};           // T4, T5, T6 ("QS ")
    float sigt = 0, signt = 0, xt = 0, tzt = 0;  // the dynamic fairlead tension ("SAM", "FEM")
    FemNodes fn;
    std::vector<float> te(static_cast<std::size_t>(nseg), 0.0f), sf(te.size(), 99.99f), qseg(te.size(), 0.0f);
    std::vector<int> jm(te.size(), 1);
    int serr = 0;  // a failure of the simplified model or the safety factors: reported, the rest still computed
    if (WFMOT) {
        if ((IERR = tensions(L, pb, tb, ab)) < 0) return;
        if (sam || fem) {
            if ((IERR = column_at(L, L.red, pb, d)) < 0) return;
        }
        if (qs) {
            float t4 = 0, a4 = 0, t5 = 0, a5 = 0, t6 = 0, a6 = 0;
            if ((IERR = tensions(L, pb + (s * wf.sd) * gw, t4, a4)) < 0) return;
            if ((IERR = tensions(L, pb + (s * wf.sig) * gw, t5, a5)) < 0) return;
            if ((IERR = tensions(L, pb + (s * wf.xmax) * gw, t6, a6)) < 0) return;
            tw = {t4, t5, t6};
            at(TENFL, 11) = tb, at(TENFL, 12) = std::fabs(t4 - tb), at(TENFL, 13) = std::fabs(t5 - tb);
            at(TENFL, 14) = t6 - tb, at(TENFL, 15) = wf.tz, at(TENFL, 16) = wf.sd, at(TENFL, 21) = t6;
            at(TENAN, 11) = ab, at(TENAN, 12) = std::fabs(a4 - ab), at(TENAN, 13) = std::fabs(a5 - ab);
            at(TENAN, 14) = a6 - ab, at(TENAN, 15) = wf.tz, at(TENAN, 16) = wf.sd, at(TENAN, 21) = a6;
        } else {
            float sa = 0, sa2 = 0, xa = 0, tza = 0;
            if (sam) {
                float tmean = tb;
                const float zanc = MOORSYS.x3ganc(ic);
                SIMPLEDYN(LINENO, IOPT, ITRFIL, IPRINT, unit_at(IOPT, 4, 20), tmean, theta, pb[0], wf.sd, wf.tz, DUR,
                          wf.nw, wf.freq, wf.rs, isegs, rsegs, MOORSYS.linpty(ic), nseg, nnode - 1, MOORSYS.ibotco(ic),
                          MOORSYS.anbot(ic), zanc - pb[1], zanc, sigt, signt, xt, tzt, serr);
                sa = sigt, sa2 = signt, xa = xt, tza = tzt;
            } else {
                // Element method: the line's configuration at the WF base, its
                // node currents and the one-direction sea.
                const int nlev = MOORSYS.icurli(ic) == 0 ? 0 : std::clamp(model::CURDAT.NLCUR, 0, model::MXCUR);
                auto& cd = model::CURDAT;
                for (int i = 1; i <= nlev; ++i) {
                    const float ai = cd.CURDIR(i) - heading - DIRREL;
                    cd.CURVLP(i) = cd.CURVEL(i) * std::cos(ai);
                    cd.CURVLN(i) = cd.CURVEL(i) * std::sin(ai);
                }
                fn.x.allocate(3, nnode);
                fn.vcur.allocate(3, nnode);
                fn.ts.allocate(nnode);
                fn.ang.allocate(nnode);
                fn.r.allocate(nnode);
                float xl = pb[0], ttop = tb, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tlo = 0, atop = 0;
                int ibtel = 0, cerr = 0;
                const float zanc = MOORSYS.x3ganc(ic);
                linestatics::LICONF(LINENO, 2, zanc, zanc - pb[1], 0, nlev, cd.ZLEV.all(), cd.CURVLP.all(),
                                    cd.CURVLN.all(), fn.x, fn.ts, fn.ang, fn.r, xl, ttop, th, ty, tv, su, bl, tlo, 0,
                                    atop, ibtel, L.imsg, cerr);
                if (cerr < 0) {
                    IERR = cerr;
                    return;
                }
                std::array<float, 3> pv{};
                {
                    const frame::Vec3 v = frame::ROTG2V(frame::Vec3{POSVES[0], POSVES[1], DOF6 ? POSVES[2] : 0.0f},
                                                        heading);
                    pv = {v[0], v[1], v[2]};
                }
                const float ca = std::cos(DIRREL), sa0 = std::sin(DIRREL);
                for (int n = 1; n <= nnode; ++n) {
                    const float x = fn.x(1, n), y = fn.x(2, n);
                    fn.x(1, n) = fl[0] + pv[0] + ca * x - sa0 * y;
                    fn.x(2, n) = fl[1] + pv[1] + sa0 * x + ca * y;
                }
                const std::array<float, 6> voff{pv[0], pv[1], pv[2], 0.0f, 0.0f, 0.0f};
                for (int n = 1; n <= nnode; ++n) {
                    fn.vcur(1, n) = fn.vcur(2, n) = fn.vcur(3, n) = 0.0f;
                    if (nlev == 0) continue;
                    std::vector<float> dirs(static_cast<std::size_t>(nlev));
                    for (int i = 1; i <= nlev; ++i) dirs[static_cast<std::size_t>(i - 1)] = cd.CURDIR(i) + 2.0f * kPi;
                    float sp = 0, dr = 0;
                    int e1 = 0, e2 = 0;
                    frame::LINEEX(cd.ZLEV.all(), cd.CURVEL.all(), nlev, fn.x(3, n), 0.0f, 0.0f, 2, 2, L.imsg, sp, e1);
                    frame::LINEEX(cd.ZLEV.all(), dirs, nlev, fn.x(3, n), 0.0f, 0.0f, 2, 2, L.imsg, dr, e2);
                    if (e1 < 0 || e2 < 0) {
                        frame::ERRTXT("DYNTEN", "Error when interpolating current depth profile with depths of nodes",
                                      1);
                        IERR = e1 < 0 ? e1 : e2;
                        return;
                    }
                    fn.vcur(1, n) = sp * std::cos(dr - heading);
                    fn.vcur(2, n) = sp * std::sin(dr - heading);
                }
                if (wt.nd() > 1) {
                    frame::ERRTXT("DYNTEN", "Only unidir. wave allowed with FEM line dynamics", 1);
                    IERR = -1;
                    return;
                }
                const int nf = wt.nf();
                float smax = 0.0f;
                for (int i = 1; i <= nf; ++i) smax = std::max(smax, wt.dens(i, 1));
                int i0 = nf;
                for (int i = 1; i <= nf; ++i)
                    if (wt.dens(i, 1) >= 1.0e-6f * smax) {
                        i0 = i;
                        break;
                    }
                std::vector<float> fq, sw;
                for (int i = i0 + 1; i <= nf; ++i) fq.push_back(wt.freq(i)), sw.push_back(wt.dens(i, 1));
                sw.resize(2 * fq.size(), 0.0f);
                const std::size_t nn = static_cast<std::size_t>(nnode);
                fn.f1.assign(nn, 0.0f), fn.f2.assign(nn, 0.0f), fn.f3.assign(nn, 0.0f), fn.f4.assign(nn, 0.0f);
                auto& vd = model::VESSEL_DAT;
                int ferr = 0;
                FREADM(fn.f1, fn.f2, fn.f3, fn.f4, DUR, voff, wt.dir(1) - heading, nseg, isegs, rsegs, fn.x,
                       std::span<const float>(fn.ts.all()), MOORSYS.buoint.all(), MOORSYS.buorea.all(), fn.vcur,
                       vd.wfm_count, vd.wfm, vd.wfm_fre, vd.wfm_dir, fq, sw, vd.watdep, zanc, MOORSYS.ibotco(ic), iscr,
                       ferr);
                if (ferr < 0) {
                    IERR = ferr;
                    return;
                }
                sigt = fn.f1[nn - 1], signt = fn.f2[nn - 1], xt = fn.f3[nn - 1], tzt = fn.f4[nn - 1];
                sa = fn.f1[0], sa2 = fn.f2[0], xa = fn.f3[0], tza = fn.f4[0];
                // Safety factors per segment from the node extremes.
                int n0 = 1;
                for (int k = 1; k <= nseg; ++k) {
                    const int n1 = std::min(n0 + std::max(MOORSYS.nel(iseg1 + k - 1), 0), nnode);
                    fn.first.push_back(n0), fn.last.push_back(n1);
                    float ext = 0.0f;
                    int best = n0;
                    for (int j = n0; j <= n1; ++j) {
                        const float tn = std::max(0.0f, fn.ts(j) + s * fn.f3[static_cast<std::size_t>(j - 1)]);
                        if (j == n0 || (s > 0.0f ? tn > ext : tn < ext)) ext = tn, best = j;
                    }
                    te[static_cast<std::size_t>(k - 1)] = ext;
                    jm[static_cast<std::size_t>(k - 1)] = best;
                    sf[static_cast<std::size_t>(k - 1)] = capped_safety(MOORSYS.brkstr(iseg1 + k - 1), ext);
                    n0 = n1;
                }
            }
            at(TENFL, 11) = tb, at(TENFL, 12) = sigt, at(TENFL, 13) = signt, at(TENFL, 14) = s * xt;
            at(TENFL, 15) = tzt, at(TENFL, 21) = std::max(tb + s * xt, 0.0f);
            at(TENAN, 11) = ab, at(TENAN, 12) = std::max(sa - d, 0.0f), at(TENAN, 13) = std::max(sa2 - d, 0.0f);
            at(TENAN, 14) = std::max(xa - d, 0.0f), at(TENAN, 15) = tza;
            // The anchor's extreme: its static tension and its dynamic extreme,
            // which has already paid the friction excess.  The excess is taken
            // once: it is how far the friction holds the anchor's tension below
            // zero, so the anchor feels only what the dynamic tension has left
            // over it (where there is an excess the static anchor tension is
            // cut at zero).  In a swell too long for inertia and drag this is
            // the quasi-static anchor tension less the friction that the chain
            // lifted off the bottom releases, which a model linear about the
            // static line does not carry; taking the excess again would fall
            // short of that by the excess.
            at(TENAN, 21) = std::max(ab + s * at(TENAN, 14), 0.0f);
        }
    }

    // Safety factors along the line.
    const float tmax = at(TENFL, 21);
    plat::Array2<float> xp(3, nnode);
    plat::Array1<float> tp(nnode), ap(nnode);
    std::vector<float> tsegs(te.size(), 0.0f);
    auto segment_tensions = [&](float t, std::vector<float>& out) {
        std::vector<float> a(te.size()), b(te.size()), c(te.size());
        out.assign(te.size(), 0.0f);
        int e = 0;
        SAFFAC(iscr, LINENO, CMODE, 0, t, 0.0f, pos, xp, tp, ap, out, a, b, c, e);
        if (e < 0) serr = e;
    };
    if (!fem) {
        int e = 0;
        SAFFAC(iscr, LINENO, CMODE, sam ? 1 : 0, tmax, tb, pos, xp, tp, ap, te, tsegs, qseg, sf, e);
        if (e < 0) serr = e;
    }
    // The smallest factor and the first segment that has it; a line without
    // segments has no tension-limited factor and shows the cap.
    float sfmin = nseg > 0 ? std::numeric_limits<float>::max() : 99.99f;
    int kmin = 0;
    for (int k = 1; k <= nseg; ++k)
        if (sf[static_cast<std::size_t>(k - 1)] < sfmin) sfmin = sf[static_cast<std::size_t>(k - 1)], kmin = k;
    at(TENFL, 22) = sfmin;
    at(TENFL, 23) = static_cast<float>(kmin);

    // Results per segment.
    if (SEGRES && nseg > 0) {
        std::vector<float> r1, r11, sx;
        segment_tensions(t0, r1);
        if (LFMOT && WFMOT) segment_tensions(tb, r11);
        else r11 = r1;
        for (int k = 1; k <= nseg; ++k) {
            TENSEG(1, k) = r1[static_cast<std::size_t>(k - 1)];
            TENSEG(11, k) = r11[static_cast<std::size_t>(k - 1)];
        }
        if (LFMOT) {
            for (int q = 1; q <= 3; ++q) {
                segment_tensions(tl[static_cast<std::size_t>(q)], sx);
                for (int k = 1; k <= nseg; ++k) {
                    const float v = std::fabs(sx[static_cast<std::size_t>(k - 1)] - TENSEG(1, k));
                    TENSEG(1 + q, k) = q == 3 ? s * v : v;
                }
            }
            for (int k = 1; k <= nseg; ++k) TENSEG(5, k) = at(TENFL, 5);
        }
        std::vector<float> row21(te);
        if (WFMOT) {
            if (qs) {
                for (int q = 0; q < 3; ++q) {
                    segment_tensions(tw[static_cast<std::size_t>(q)], sx);
                    for (int k = 1; k <= nseg; ++k) {
                        const float v = sx[static_cast<std::size_t>(k - 1)];
                        if (q == 0) TENSEG(12, k) = std::fabs(v - TENSEG(11, k));
                        if (q == 1) TENSEG(13, k) = std::fabs(v - TENSEG(11, k));
                        if (q == 2) row21[static_cast<std::size_t>(k - 1)] = v, TENSEG(14, k) = v - TENSEG(11, k);
                    }
                }
            } else if (sam) {
                for (int k = 1; k <= nseg; ++k) {
                    const float tbk = TENSEG(11, k), r = qseg[static_cast<std::size_t>(k - 1)];
                    const float base = std::max(tbk - r, 0.0f);
                    TENSEG(12, k) = std::fabs(std::max(tbk + s * sigt - r, 0.0f) - base);
                    TENSEG(13, k) = std::fabs(std::max(tbk + s * signt - r, 0.0f) - base);
                    TENSEG(14, k) = std::max(tbk + s * xt - r, 0.0f) - base;
                }
            } else {
                for (int k = 1; k <= nseg; ++k) {
                    const int j = jm[static_cast<std::size_t>(k - 1)];
                    const std::size_t jj = static_cast<std::size_t>(j - 1);
                    const float ts = fn.ts(j), r = fn.r(j);
                    const float base = std::max(ts - r, 0.0f);
                    row21[static_cast<std::size_t>(k - 1)] = std::max(te[static_cast<std::size_t>(k - 1)] - r, 0.0f);
                    TENSEG(12, k) = std::fabs(std::max(ts + s * fn.f1[jj] - r, 0.0f) - base);
                    TENSEG(13, k) = std::fabs(std::max(ts + s * fn.f2[jj] - r, 0.0f) - base);
                    TENSEG(14, k) = std::max(ts + s * fn.f3[jj] - r, 0.0f) - base;
                    TENSEG(15, k) = fn.f4[jj];
                }
            }
            if (!fem)
                for (int k = 1; k <= nseg; ++k) TENSEG(15, k) = at(TENFL, 15);
        }
        for (int k = 1; k <= nseg; ++k) {
            TENSEG(21, k) = row21[static_cast<std::size_t>(k - 1)];
            TENSEG(22, k) = sf[static_cast<std::size_t>(k - 1)];
        }
    }
    if (serr < 0) IERR = serr;
}

}  // namespace tension
