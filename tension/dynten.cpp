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
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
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

    // The table with FIRST in the tension slot.
    linestatics::CharTable table(linestatics::CharColumn first) const {
        return {first, tx, ty, tz, susp, tan, xl, npoints, lev, nvl};
    }
};

// T(p) and A(p); an out-of-range point is warned about and the values stand.
[[nodiscard]] int tensions(const Line& L, Point p, float& t, float& a) {
    linestatics::CharValues r;
    int ipos = 0, ist = 0;
    linestatics::XLZLTEN(3, p[0], p[1], L.table(L.ten), r, ipos, ist, L.imsg);
    t = r.tens;
    a = r.tenanc;
    if (ist < 0) return ist;
    if (ipos != 0) TENRNG(L.il, t);
    return 0;
}

// One column only (the tension slot): the fairlead tension, or the reduction table.
[[nodiscard]] int column_at(const Line& L, linestatics::CharColumn col, Point p, float& v) {
    linestatics::CharValues r;
    int ipos = 0, ist = 0;
    linestatics::XLZLTEN(0, p[0], p[1], L.table(col), r, ipos, ist, L.imsg);
    v = r.tens;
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
    const int imsg = frame::UnitList{units}.message();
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
    motion::WFSTAT(units, motion::WfPoint{.nr = 1, .ip = 0, .p = point, .a3 = hang, .a2 = vang},
                   motion::MotionTransfer{vd.wfm, vd.wfm_fre.all(), vd.wfm_dir.all(), heading},
                   motion::WfSea{sea, w.freq, wdir, dur}, motion::WfStats{sd, sig, xmax, tz, eps}, rs, ist);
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

std::string missing_motion_data(bool WFMOT) {
    const auto& vd = model::VESSEL_DAT;
    if (WFMOT && (vd.wfm_present == 0 || vd.wfm.size() == 0))
        return "No transfer functions read - WF motion cannot be computed";
    if (WFMOT && !environment::WAVSPC(dialogue::UserPort()).has_waves()) return "No wave spectrum defined - WF motion cannot be computed";
    return {};
}

void TENRNG(int LINENO, float T) {
    const std::vector<std::string> lines{
        fio::format("(A,I3,A,F6.0,A)", "Tension in Line", LINENO, " (", T / 1000.0f, " kN) is outside"),
        "range of tabulated values in characteristic."};
    frame::ERRLST("DYNTEN", lines, 3);
    (void)dialogue::pause();
}

namespace {

// One dynamic-tension computation: the request, its results and what the
// steps hand each other.  run() calls the steps in order; a step returns 0 or
// the negative status that ends the computation.
class Dynten {
public:
    Dynten(DynamicTensionCall& c, std::span<float> tenfl, std::span<float> tenan, plat::Array2<float>& tenseg)
        : c_(c), tenfl_(tenfl), tenan_(tenan), tenseg_(tenseg) {}

    int run() {
        if (int e = check_request(); e < 0) return e;
        c_.ierr = 0;
        frame::ERRCLR();
        if (model::VESSEL_DAT.cwad_present == 0) c_.lfmot = false;
        clear_results();
        if (int e = set_up_line(); e < 0) return e;
        if (int e = mean_point(); e < 0) return e;
        if (c_.lfmot)
            if (int e = lf_fairlead_motion(); e < 0) return e;
        pb_ = p0_ + (L_.s * sl2_) * g_;
        if (c_.wfmot)
            if (int e = wf_fairlead_motion(); e < 0) return e;
        if (int e = tensions(L_, p0_, t0_, a0_); e < 0) return e;
        fl(1) = t0_, an(1) = a0_;
        tb_ = t0_, ab_ = a0_;
        tl_ = {t0_, t0_, t0_, t0_};
        if (c_.lfmot)
            if (int e = lf_tensions(); e < 0) return e;
        te_.assign(static_cast<std::size_t>(nseg_), 0.0f);
        sf_.assign(te_.size(), 99.99f);
        qseg_.assign(te_.size(), 0.0f);
        jm_.assign(te_.size(), 1);
        if (c_.wfmot)
            if (int e = wf_tensions(); e < 0) return e;
        safety_factors();
        if (c_.segres && nseg_ > 0) segment_results();
        return serr_ < 0 ? serr_ : 0;
    }

private:
    float& fl(int i) { return tenfl_[static_cast<std::size_t>(i - 1)]; }
    float& an(int i) { return tenan_[static_cast<std::size_t>(i - 1)]; }

    int check_request();
    void clear_results();
    int set_up_line();
    int mean_point();
    int lf_fairlead_motion();
    int wf_fairlead_motion();
    int lf_tensions();
    int wf_tensions();
    void qs_tensions(float t4, float a4, float t5, float a5, float t6, float a6);
    int fem_configuration();
    int fem_node_currents();
    int fem_model(float& sa, float& sa2, float& xa, float& tza);
    void fem_segment_extremes();
    void dynamic_results(float sa, float sa2, float xa, float tza);
    void segment_tensions(float t, std::vector<float>& out);
    void safety_factors();
    void segment_results();
    void segment_wf_rows(std::vector<float>& row21);

    DynamicTensionCall& c_;
    std::span<float> tenfl_, tenan_;
    plat::Array2<float>& tenseg_;
    bool qs_ = false, sam_ = false, fem_ = false;
    linestatics::LineDefinition line_;  // the line, built once; every method takes it from here
    Line L_;
    int iscr_ = 6, nseg_ = 0, nnode_ = 0, nlev_ = 0;
    float heading_ = 0.0f;
    std::vector<float> pos_;           // x, y, heading, or all six
    std::array<float, 3> fl_{};        // the fairlead
    std::array<float, 3> pv_{};        // the vessel offset in vessel axes (element method)
    Point p0_{}, g_{};                 // the mean point and the unit gradient there
    float sl_ = 0, sl2_ = 0, xlf_ = 0, tzl_ = 0;  // the LF motion
    WfMotion wf_;
    Point gw_{}, pb_{};                // the WF base and the unit gradient at the LF significant point
    float theta_ = 0.0f;
    environment::WaveTable wt_;
    float t0_ = 0, a0_ = 0, tb_ = 0, ab_ = 0;
    std::array<float, 4> tl_{};        // T0, T1, T2, T3
    float d_ = 0.0f;                   // the reduction at the WF base
    std::array<float, 3> tw_{0, 0, 0};  // T4, T5, T6 ("QS ")
    float sigt_ = 0, signt_ = 0, xt_ = 0, tzt_ = 0;  // the dynamic fairlead tension ("SAM", "FEM")
    FemNodes fn_;
    plat::Array2<float> xp_;           // the configuration along the line for the safety factors
    plat::Array1<float> tp_, ap_;
    std::vector<float> te_, sf_, qseg_;
    std::vector<int> jm_;
    int serr_ = 0;  // a failure of the simplified model or the safety factors: reported, the rest still computed
};

// The method, the mode and the motions asked for.
int Dynten::check_request() {
    const std::string_view meth = c_.method.substr(0, std::min<std::size_t>(3, c_.method.size()));
    qs_ = meth == "QS" || meth == "QS ", sam_ = meth == "SAM", fem_ = meth == "FEM";
    if (!qs_ && !sam_ && !fem_) {
        frame::ERRTXT("DYNTEN", "Internal error", 1);
        return -1;
    }
    const std::string_view mode = c_.mode.substr(0, std::min<std::size_t>(3, c_.mode.size()));
    if (mode != "MAX" && mode != "MIN") {
        frame::ERRLST("DYNTEN", std::vector<std::string>{"Internal error: Mode must be 'MAX' 'MIN'"}, 1);
        return -1;
    }
    L_.s = mode == "MAX" ? 1.0f : -1.0f;
    if (!qs_ && !c_.wfmot) {
        frame::ERRTXT("DYNTEN", "Trying to calculate dynamic line tension without WF-motion", 1);
        return -1;
    }
    return 0;
}

// The anchor list is cleared too: a position the motion type does not write
// must not show the values of another line or an earlier run.
void Dynten::clear_results() {
    std::fill(tenfl_.begin(), tenfl_.end(), 0.0f);
    std::fill(tenan_.begin(), tenan_.end(), 0.0f);
    tenseg_.fill(0.0f);
}

// The line's definition (the caller's, or read once from the store: its
// characteristic's tables, its segments and buoys, its anchor), and the
// vessel position list.
int Dynten::set_up_line() {
    const int il = c_.lineno;
    const frame::UnitList ul{c_.units};
    line_ = c_.line != nullptr ? *c_.line : linestatics::line_definition(il);
    L_.il = il;
    L_.ic = line_.ic;
    L_.imsg = ul.message();
    const int ic = L_.ic;
    if (ic < 1 || ic > model::MXCHA) {
        frame::ERRTXT("DYNTEN", "The line has no characteristic", 1);
        return -1;
    }
    const linestatics::LineTables& t = line_.tables;
    L_.ten = t.tens, L_.tx = t.tx, L_.ty = t.ty, L_.tz = t.tz;
    L_.susp = t.susp, L_.tan = t.tenanc, L_.xl = t.xl, L_.red = t.frexc;
    L_.lev = t.zllc;
    L_.npoints = line_.npoint;
    L_.nvl = line_.nvl;
    iscr_ = ul.screen();
    nseg_ = std::clamp(static_cast<int>(line_.segments.size()), 0, static_cast<int>(tenseg_.extent(2)));
    nnode_ = line_points(line_);
    heading_ = c_.posves[5];
    const auto& p = c_.posves;
    pos_ = c_.dof6 ? std::vector<float>(p.begin(), p.end()) : std::vector<float>{p[0], p[1], p[5]};
    return 0;
}

// The fairlead geometry, the line's direction relative to the vessel, the
// mean point and the unit gradient there.
int Dynten::mean_point() {
    const int il = c_.lineno;
    fl_ = line_.fairlead();
    float xlh = 0, phi = 0, dz = 0;
    int gst = 0;
    linestatics::FAIRGL(fl_, pos_, model::MOORING_PTRS.zref, line_.anchor(), xlh, phi, dz, gst);
    if (gst < 0) {
        frame::ERRTXT("DYNTEN", fio::format("(A,I2)", "Wrong number of DOFS: ", static_cast<int>(pos_.size())), 1);
        return gst;
    }
    c_.dirrel = frame::ANG2PI(phi - heading_);
    p0_ = {xlh - MOORSYS.xwinch(il), dz};
    return unit_gradient(L_, p0_, g_);
}

// The LF motion of the fairlead along the tension gradient.
int Dynten::lf_fairlead_motion() {
    const float s = L_.s;
    const float hang = s > 0.0f ? frame::ANG2PI(c_.dirrel + kPi) : frame::ANG2PI(c_.dirrel);
    const float vang = kPi - frame::DIRANG(s * g_[1], s * g_[0]);
    if (lf_motion(c_.units, c_.newlf, c_.dur, pos_, fl_, hang, vang, sl_, sl2_, xlf_, tzl_) < 0) {
        frame::ERRTXT("DYNTEN", "Calculation of LF-motion failed", 3);
        return -1;
    }
    c_.extmot = xlf_;
    return 0;
}

// The WF motion of the fairlead and the WF base: the combination with the LF
// motion, and for the simplified model the motion along the line's top angle.
int Dynten::wf_fairlead_motion() {
    const float s = L_.s;
    const Point p1 = p0_ + (s * sl2_) * g_;
    if (int e = unit_gradient(L_, p1, gw_); e < 0) return e;
    const float thw = -frame::DIRANG(gw_[1], gw_[0]);
    wt_ = environment::WAVSPC(dialogue::UserPort());
    if (int e = wf_motion(c_.units, wt_, heading_, c_.dur, fl_, c_.dirrel, thw, wf_); e < 0) return e;
    float a = 0, b = 0;
    if (!c_.nocomb) {
        const Point av = wf_.sig * gw_ + xlf_ * g_, bv = wf_.xmax * gw_ + sl2_ * g_;
        a = norm(av), b = norm(bv);
        pb_ = a <= b ? p0_ + (s * sl2_) * g_ : p0_ + s * (av - wf_.xmax * gw_);
    }
    if (qs_ || fem_) c_.extmot = std::max(a, b);
    if (qs_) c_.vang = thw;
    if (!sam_) return 0;
    linestatics::CharValues r;
    int ipos = 0, ist = 0;
    linestatics::XLZLTEN(1, pb_[0], pb_[1], L_.table(L_.ten), r, ipos, ist, L_.imsg);
    if (ist < 0) return ist;
    theta_ = -frame::DIRANG(r.tz, r.tx);
    if (int e = wf_motion(c_.units, wt_, heading_, c_.dur, fl_, c_.dirrel, theta_, wf_); e < 0) return e;
    c_.extmot = norm((pb_ - p0_) + wf_.xmax * Point{std::cos(theta_), std::sin(theta_)});
    c_.vang = theta_;
    return 0;
}

// The LF tensions at the standard deviation, significant value and extreme.
int Dynten::lf_tensions() {
    const float s = L_.s;
    float t1 = 0, a1 = 0, t2 = 0, a2 = 0, t3 = 0, a3 = 0;
    if (int e = tensions(L_, p0_ + (s * sl_) * g_, t1, a1); e < 0) return e;
    if (int e = tensions(L_, p0_ + (s * sl2_) * g_, t2, a2); e < 0) return e;
    if (int e = tensions(L_, p0_ + (s * xlf_) * g_, t3, a3); e < 0) return e;
    tl_ = {t0_, t1, t2, t3};
    fl(2) = std::fabs(t1 - t0_), fl(3) = std::fabs(t2 - t0_), fl(4) = t3 - t0_;
    fl(5) = tzl_, fl(21) = t3;
    an(2) = std::fabs(a1 - a0_), an(3) = std::fabs(a2 - a0_), an(4) = a3 - a0_;
    an(5) = tzl_, an(21) = a3;
    return 0;
}

// The WF tensions by the method asked for.
int Dynten::wf_tensions() {
    const float s = L_.s;
    if (int e = tensions(L_, pb_, tb_, ab_); e < 0) return e;
    if (sam_ || fem_)
        if (int e = column_at(L_, L_.red, pb_, d_); e < 0) return e;
    if (qs_) {
        float t4 = 0, a4 = 0, t5 = 0, a5 = 0, t6 = 0, a6 = 0;
        if (int e = tensions(L_, pb_ + (s * wf_.sd) * gw_, t4, a4); e < 0) return e;
        if (int e = tensions(L_, pb_ + (s * wf_.sig) * gw_, t5, a5); e < 0) return e;
        if (int e = tensions(L_, pb_ + (s * wf_.xmax) * gw_, t6, a6); e < 0) return e;
        qs_tensions(t4, a4, t5, a5, t6, a6);
        return 0;
    }
    float sa = 0, sa2 = 0, xa = 0, tza = 0;
    if (sam_) {
        float tmean = tb_;
        const LineMotion m{.line = line_, .xhor = pb_[0], .angle = theta_, .nfre = wf_.nw, .freq = wf_.freq,
                           .smot = wf_.rs, .sigma = wf_.sd, .tz = wf_.tz, .nel = nnode_ - 1,
                           .zup = line_.x3ganc - pb_[1]};
        TensionStats r;
        dialogue::UserPort user;
        SIMPLEDYN(m, c_.units, c_.itrfil, c_.iprint, frame::UnitList{c_.units}.report(), tmean, c_.dur, r, serr_,
                  user);
        sigt_ = r.sigt, signt_ = r.signt, xt_ = r.text, tzt_ = r.tzt;
        sa = sigt_, sa2 = signt_, xa = xt_, tza = tzt_;
    } else {
        if (int e = fem_configuration(); e < 0) return e;
        if (int e = fem_node_currents(); e < 0) return e;
        if (int e = fem_model(sa, sa2, xa, tza); e < 0) return e;
        fem_segment_extremes();
    }
    dynamic_results(sa, sa2, xa, tza);
    return 0;
}

// The quasi-static WF results from the tensions at the WF motion's standard
// deviation (T4), significant value (T5) and extreme (T6).
void Dynten::qs_tensions(float t4, float a4, float t5, float a5, float t6, float a6) {
    tw_ = {t4, t5, t6};
    fl(11) = tb_, fl(12) = std::fabs(t4 - tb_), fl(13) = std::fabs(t5 - tb_);
    fl(14) = t6 - tb_, fl(15) = wf_.tz, fl(16) = wf_.sd, fl(21) = t6;
    an(11) = ab_, an(12) = std::fabs(a4 - ab_), an(13) = std::fabs(a5 - ab_);
    an(14) = a6 - ab_, an(15) = wf_.tz, an(16) = wf_.sd, an(21) = a6;
}

// Element method: the line's configuration at the WF base in the current
// turned into the line's plane, its nodes moved to global coordinates.
int Dynten::fem_configuration() {
    auto& cd = model::CURDAT;
    nlev_ = line_.icurli == 0 ? 0 : std::clamp(cd.NLCUR, 0, model::MXCUR);
    for (int i = 1; i <= nlev_; ++i) {
        const float ai = cd.CURDIR(i) - heading_ - c_.dirrel;
        cd.CURVLP(i) = cd.CURVEL(i) * std::cos(ai);
        cd.CURVLN(i) = cd.CURVEL(i) * std::sin(ai);
    }
    fn_.x.allocate(3, nnode_);
    fn_.vcur.allocate(3, nnode_);
    fn_.ts.allocate(nnode_);
    fn_.ang.allocate(nnode_);
    fn_.r.allocate(nnode_);
    float xl = pb_[0], ttop = tb_, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tlo = 0, atop = 0;
    int ibtel = 0, cerr = 0;
    // The line with the current that acts on it here (the other methods take
    // it without).
    linestatics::LineDefinition line = line_;
    line.current = linestatics::LineCurrent::first(nlev_, cd.ZLEV.all(), cd.CURVLP.all(), cd.CURVLN.all());
    linestatics::LICONF({.line = line, .ibcond = 2, .depth2 = line.x3ganc - pb_[1], .ielmod = 0, .xnode = fn_.x,
                         .tnode = fn_.ts, .anode = fn_.ang, .fourth = fn_.r, .xhor = xl, .ttop = ttop, .thtop = th,
                         .ty = ty, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tlo, .iopt = 0, .atop = atop,
                         .ibtel = ibtel, .iunit = L_.imsg, .ierr = cerr});
    if (cerr < 0) return cerr;
    const auto& p = c_.posves;
    const frame::Vec3 v = frame::ROTG2V(frame::Vec3{p[0], p[1], c_.dof6 ? p[2] : 0.0f}, heading_);
    pv_ = {v[0], v[1], v[2]};
    const float ca = std::cos(c_.dirrel), sa0 = std::sin(c_.dirrel);
    for (int n = 1; n <= nnode_; ++n) {
        const float x = fn_.x(1, n), y = fn_.x(2, n);
        fn_.x(1, n) = fl_[0] + pv_[0] + ca * x - sa0 * y;
        fn_.x(2, n) = fl_[1] + pv_[1] + sa0 * x + ca * y;
    }
    return 0;
}

// The current at each node's depth, in vessel axes.
int Dynten::fem_node_currents() {
    auto& cd = model::CURDAT;
    std::vector<float> dirs(static_cast<std::size_t>(nlev_));
    for (int i = 1; i <= nlev_; ++i) dirs[static_cast<std::size_t>(i - 1)] = cd.CURDIR(i) + 2.0f * kPi;
    for (int n = 1; n <= nnode_; ++n) {
        fn_.vcur(1, n) = fn_.vcur(2, n) = fn_.vcur(3, n) = 0.0f;
        if (nlev_ == 0) continue;
        float sp = 0, dr = 0;
        int e1 = 0, e2 = 0;
        frame::LINEEX(cd.ZLEV.all(), cd.CURVEL.all(), nlev_, fn_.x(3, n), 0.0f, 0.0f, 2, 2, L_.imsg, sp, e1);
        frame::LINEEX(cd.ZLEV.all(), dirs, nlev_, fn_.x(3, n), 0.0f, 0.0f, 2, 2, L_.imsg, dr, e2);
        if (e1 < 0 || e2 < 0) {
            frame::ERRTXT("DYNTEN", "Error when interpolating current depth profile with depths of nodes", 1);
            return e1 < 0 ? e1 : e2;
        }
        fn_.vcur(1, n) = sp * std::cos(dr - heading_);
        fn_.vcur(2, n) = sp * std::sin(dr - heading_);
    }
    return 0;
}

// The element model in the one-direction sea (from the first frequency past
// the spectrum's negligible low end): the node statistics, the fairlead's
// (last node) and the anchor's (first node).
int Dynten::fem_model(float& sa, float& sa2, float& xa, float& tza) {
    if (wt_.nd() > 1) {
        frame::ERRTXT("DYNTEN", "Only unidir. wave allowed with FEM line dynamics", 1);
        return -1;
    }
    const int nf = wt_.nf();
    float smax = 0.0f;
    for (int i = 1; i <= nf; ++i) smax = std::max(smax, wt_.dens(i, 1));
    int i0 = nf;
    for (int i = 1; i <= nf; ++i)
        if (wt_.dens(i, 1) >= 1.0e-6f * smax) {
            i0 = i;
            break;
        }
    // The sea as the element method takes it: the frequencies and their
    // densities, then as many zeros.
    std::vector<float> freq, swav;
    for (int i = i0 + 1; i <= nf; ++i) freq.push_back(wt_.freq(i)), swav.push_back(wt_.dens(i, 1));
    swav.resize(2 * freq.size(), 0.0f);
    const std::size_t nn = static_cast<std::size_t>(nnode_);
    fn_.f1.assign(nn, 0.0f), fn_.f2.assign(nn, 0.0f), fn_.f3.assign(nn, 0.0f), fn_.f4.assign(nn, 0.0f);
    const auto& vd = model::VESSEL_DAT;
    const ElementMethodLine line{.definition = line_,
                                 .xnod = fn_.x,
                                 .tnod = fn_.ts.all(),
                                 .vcur = fn_.vcur,
                                 .voff = {pv_[0], pv_[1], pv_[2], 0.0f, 0.0f, 0.0f},
                                 .wfm_count = vd.wfm_count,
                                 .wfm = vd.wfm,
                                 .fre = vd.wfm_fre,
                                 .dir = vd.wfm_dir,
                                 .wdir = wt_.dir(1) - heading_,
                                 .freq = freq,
                                 .swav = swav,
                                 .watdep = vd.watdep,
                                 .dur = c_.dur};
    dialogue::UserPort user;
    if (const int ferr = FREADM(line, {fn_.f1, fn_.f2, fn_.f3, fn_.f4}, iscr_, user); ferr < 0) return ferr;
    sigt_ = fn_.f1[nn - 1], signt_ = fn_.f2[nn - 1], xt_ = fn_.f3[nn - 1], tzt_ = fn_.f4[nn - 1];
    sa = fn_.f1[0], sa2 = fn_.f2[0], xa = fn_.f3[0], tza = fn_.f4[0];
    return 0;
}

// Safety factors per segment from the node extremes.
void Dynten::fem_segment_extremes() {
    const float s = L_.s;
    int n0 = 1;
    for (int k = 1; k <= nseg_; ++k) {
        const linestatics::SegmentDefinition& seg = line_.segment(k);
        const int n1 = std::min(n0 + std::max(seg.nel, 0), nnode_);
        fn_.first.push_back(n0), fn_.last.push_back(n1);
        float ext = 0.0f;
        int best = n0;
        for (int j = n0; j <= n1; ++j) {
            const float tn = std::max(0.0f, fn_.ts(j) + s * fn_.f3[static_cast<std::size_t>(j - 1)]);
            if (j == n0 || (s > 0.0f ? tn > ext : tn < ext)) ext = tn, best = j;
        }
        te_[static_cast<std::size_t>(k - 1)] = ext;
        jm_[static_cast<std::size_t>(k - 1)] = best;
        sf_[static_cast<std::size_t>(k - 1)] = capped_safety(seg.brkstr, ext);
        n0 = n1;
    }
}

// The fairlead's and the anchor's WF results of the simplified model or the
// element method.
void Dynten::dynamic_results(float sa, float sa2, float xa, float tza) {
    const float s = L_.s;
    fl(11) = tb_, fl(12) = sigt_, fl(13) = signt_, fl(14) = s * xt_;
    fl(15) = tzt_, fl(21) = std::max(tb_ + s * xt_, 0.0f);
    an(11) = ab_, an(12) = std::max(sa - d_, 0.0f), an(13) = std::max(sa2 - d_, 0.0f);
    an(14) = std::max(xa - d_, 0.0f), an(15) = tza;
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
    an(21) = std::max(ab_ + s * an(14), 0.0f);
}

// The tension of each segment for the fairlead tension T.
void Dynten::segment_tensions(float t, std::vector<float>& out) {
    std::vector<float> a(te_.size()), b(te_.size()), c(te_.size());
    out.assign(te_.size(), 0.0f);
    int e = 0;
    SAFFAC(iscr_, line_, c_.mode, 0, t, 0.0f, pos_, model::MOORING_PTRS.zref, xp_, tp_, ap_, out, a, b, c, e);
    if (e < 0) serr_ = e;
}

// The safety factors along the line, the smallest and the first segment
// that has it; a line without segments has no tension-limited factor and
// shows the cap.
void Dynten::safety_factors() {
    xp_.allocate(3, nnode_);
    tp_.allocate(nnode_);
    ap_.allocate(nnode_);
    if (!fem_) {
        std::vector<float> tsegs(te_.size(), 0.0f);
        int e = 0;
        SAFFAC(iscr_, line_, c_.mode, sam_ ? 1 : 0, fl(21), tb_, pos_, model::MOORING_PTRS.zref, xp_, tp_, ap_, te_,
               tsegs, qseg_, sf_, e);
        if (e < 0) serr_ = e;
    }
    float sfmin = nseg_ > 0 ? std::numeric_limits<float>::max() : 99.99f;
    int kmin = 0;
    for (int k = 1; k <= nseg_; ++k)
        if (sf_[static_cast<std::size_t>(k - 1)] < sfmin) sfmin = sf_[static_cast<std::size_t>(k - 1)], kmin = k;
    fl(22) = sfmin;
    fl(23) = static_cast<float>(kmin);
}

// The results per segment: static, LF and WF rows, the total extreme and
// the safety factor.
void Dynten::segment_results() {
    const float s = L_.s;
    std::vector<float> r1, r11, sx;
    segment_tensions(t0_, r1);
    if (c_.lfmot && c_.wfmot) segment_tensions(tb_, r11);
    else r11 = r1;
    for (int k = 1; k <= nseg_; ++k) {
        tenseg_(1, k) = r1[static_cast<std::size_t>(k - 1)];
        tenseg_(11, k) = r11[static_cast<std::size_t>(k - 1)];
    }
    if (c_.lfmot) {
        for (int q = 1; q <= 3; ++q) {
            segment_tensions(tl_[static_cast<std::size_t>(q)], sx);
            for (int k = 1; k <= nseg_; ++k) {
                const float v = std::fabs(sx[static_cast<std::size_t>(k - 1)] - tenseg_(1, k));
                tenseg_(1 + q, k) = q == 3 ? s * v : v;
            }
        }
        for (int k = 1; k <= nseg_; ++k) tenseg_(5, k) = fl(5);
    }
    std::vector<float> row21(te_);
    if (c_.wfmot) segment_wf_rows(row21);
    for (int k = 1; k <= nseg_; ++k) {
        tenseg_(21, k) = row21[static_cast<std::size_t>(k - 1)];
        tenseg_(22, k) = sf_[static_cast<std::size_t>(k - 1)];
    }
}

// The WF rows 12 to 15 per segment, and the total extreme ROW21 of the
// quasi-static method and the element method.
void Dynten::segment_wf_rows(std::vector<float>& row21) {
    const float s = L_.s;
    if (qs_) {
        std::vector<float> sx;
        for (int q = 0; q < 3; ++q) {
            segment_tensions(tw_[static_cast<std::size_t>(q)], sx);
            for (int k = 1; k <= nseg_; ++k) {
                const float v = sx[static_cast<std::size_t>(k - 1)];
                if (q == 0) tenseg_(12, k) = std::fabs(v - tenseg_(11, k));
                if (q == 1) tenseg_(13, k) = std::fabs(v - tenseg_(11, k));
                if (q == 2) row21[static_cast<std::size_t>(k - 1)] = v, tenseg_(14, k) = v - tenseg_(11, k);
            }
        }
    } else if (sam_) {
        for (int k = 1; k <= nseg_; ++k) {
            const float tbk = tenseg_(11, k), r = qseg_[static_cast<std::size_t>(k - 1)];
            const float base = std::max(tbk - r, 0.0f);
            tenseg_(12, k) = std::fabs(std::max(tbk + s * sigt_ - r, 0.0f) - base);
            tenseg_(13, k) = std::fabs(std::max(tbk + s * signt_ - r, 0.0f) - base);
            tenseg_(14, k) = std::max(tbk + s * xt_ - r, 0.0f) - base;
        }
    } else {
        for (int k = 1; k <= nseg_; ++k) {
            const int j = jm_[static_cast<std::size_t>(k - 1)];
            const std::size_t jj = static_cast<std::size_t>(j - 1);
            const float ts = fn_.ts(j), r = fn_.r(j);
            const float base = std::max(ts - r, 0.0f);
            row21[static_cast<std::size_t>(k - 1)] = std::max(te_[static_cast<std::size_t>(k - 1)] - r, 0.0f);
            tenseg_(12, k) = std::fabs(std::max(ts + s * fn_.f1[jj] - r, 0.0f) - base);
            tenseg_(13, k) = std::fabs(std::max(ts + s * fn_.f2[jj] - r, 0.0f) - base);
            tenseg_(14, k) = std::max(ts + s * fn_.f3[jj] - r, 0.0f) - base;
            tenseg_(15, k) = fn_.f4[jj];
        }
    }
    if (!fem_)
        for (int k = 1; k <= nseg_; ++k) tenseg_(15, k) = fl(15);
}

}  // namespace

void DYNTEN(DynamicTensionCall& C, std::span<float> TENFL, std::span<float> TENAN, plat::Array2<float>& TENSEG) {
    Dynten d(C, TENFL, TENAN, TENSEG);
    C.ierr = d.run();
}

}  // namespace tension
