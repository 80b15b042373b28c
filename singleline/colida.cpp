// COMPUTATION OF LINE DATA: the configuration of one line for a given fairlead
// tension or distance to the anchor, its report, the long-term pick of its
// main values, and its profile printout and plots.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
#include "singleline/singleline.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"

namespace singleline {

namespace fio = plat::fio;
using frame::UNITNO;
using model::MOORSYS;

namespace {

constexpr int kMaxPickSegments = 90;

// The line and characteristic data that one call works with.
struct LineData {
    int il = 0;
    int ic = 0;
    int linpty = 0;
    int nseg = 0;
    int iseg1 = 0;
    int nelt = 0;
    int ibotco = 0;
    float anbot = 0.0f;
    float tpx3 = 0.0f;
    float x3ganc = 0.0f;
    int np = 0;  // profile nodes, number of elements + 1

    int nel(int k) const { return MOORSYS.nel(iseg1 + k - 1); }  // segment k of the characteristic, k = 1..nseg
    // First node of segment k: node 1 + the elements of the segments below it.
    int first_node(int k) const {
        int j = 1;
        for (int m = 1; m < k; ++m) j += std::max(nel(m), 0);
        return j;
    }
};

// Reads the data of line IL; false when a number lies outside the tables.
bool line_data(int il, LineData& d, int& sumnel) {
    if (il < 1 || il > model::MXLIN) return false;
    d.il = il;
    d.ic = MOORSYS.lichar(il);
    if (d.ic < 1 || d.ic > model::MXCHA) return false;
    d.linpty = MOORSYS.linpty(d.ic);
    d.nseg = MOORSYS.nseg(d.ic);
    d.iseg1 = MOORSYS.iseg1(d.ic);
    d.nelt = MOORSYS.nelt(d.ic);
    d.ibotco = MOORSYS.ibotco(d.ic);
    d.anbot = MOORSYS.anbot(d.ic);
    d.tpx3 = MOORSYS.tpx3(d.ic);
    d.x3ganc = MOORSYS.x3ganc(d.ic);
    if (d.nseg < 1 || d.iseg1 < 1 || d.iseg1 + d.nseg - 1 > model::MXSEG || d.nelt < 1) return false;
    sumnel = 0;
    for (int k = 1; k <= d.nseg; ++k) sumnel += std::max(d.nel(k), 0);
    d.np = d.nelt + 1;
    return true;
}

// The work arrays of one call: they live from entry to exit.
struct Work {
    plat::Array2<float> xnode;
    plat::Array1<float> tnode, anode, fourth;
    std::vector<float> x1, x2, x3;
    void allocate(int n, int np) {
        xnode.allocate(3, n);
        tnode.allocate(n);
        anode.allocate(n);
        fourth.allocate(n);
        x1.assign(static_cast<std::size_t>(np), 0.0f);
        x2.assign(static_cast<std::size_t>(np), 0.0f);
        x3.assign(static_cast<std::size_t>(np), 0.0f);
    }
};

// The result values of one computation (SI units).
struct Result {
    float D = 0, T = 0, Hx = 0, Hy = 0, V = 0, Ls = 0, Lb = 0, Ta = 0;
    int W = 0;
    int stretches = 0;  // of the line on the seabed (the element method)
    // The side of a buoy or clump at a connection whose tension the node
    // holds: above it for the element method and for a catenary shot from
    // the anchor, below it for a catenary shot from the fairlead.
    bool above_buoy = false;
    float H = 0, Xc = 0, Zc = 0, angle = 0;
};

void value(int u, std::string_view label, float v, std::string_view unit) {
    fio::write(u, "(9X,A,F11.2,A)", label, v, unit);
}

void write_report(int u, const LineData& d, const Result& r, const Work& w) {
    const bool fem = d.linpty == 3;
    fio::write(u, "(////9X,A/9X,A/)",
               fem ? "* COMPUTATION OF LINE DATA (FEM - analysis) *" : "* COMPUTATION OF LINE DATA (CAT - analysis) *",
               std::string(45, '-'));
    fio::write(u, "(9X,A,I7)", "Line number .................................. :", d.il);
    value(u, "Line tension ................................. :", r.T / 1000.0f, " kN");
    if (fem) {
        value(u, "Horizontal component of tension .............. :", r.H / 1000.0f, " kN");
        value(u, "Vertical component of tension ................ :", r.V / 1000.0f, " kN");
        value(u, "Tension at anchor ............................ :", r.Ta / 1000.0f, " kN");
        value(u, "Horizontal distance to anchor ................ :", r.D, " m");
        // The length on the seabed is all of it, the suspended length the
        // rest: the anchor's stretch and the suspended line above it when
        // the line rests on the seabed once.
        if (r.stretches > 1) {
            value(u, "Length on seabed ............................. :", r.Lb, " m**");
            value(u, "Suspended length ............................. :", r.Ls, " m**");
        } else {
            value(u, "Line length from anchor to first lift off .... :", r.Lb, " m**");
            value(u, "Suspended length from fairl. to first touchdown:", r.Ls, " m**");
        }
        value(u, "Vertical projection of suspended length ...... :", r.Zc, " m");
        value(u, "Angle from vertical at upper end ............. :", r.angle, " deg");
    } else {
        value(u, "Horizontal component of tension  ............. :", r.H / 1000.0f, " kN");
        value(u, "Vertical component of tension ................ :", r.V / 1000.0f, " kN");
        value(u, "Tension at anchor ............................ :", r.Ta / 1000.0f, " kN");
        value(u, "Horizontal distance to anchor ................ :", w.xnode(1, 1), " m");
        value(u, "Length on seabed ............................. :", r.Lb, " m");
        value(u, "Suspended length ............................. :", r.Ls, " m");
        value(u, "Horizontal projection of suspended length..... :", r.Xc, " m");
        value(u, "Vertical projection of suspended length....... :", r.Zc, " m");
        value(u, "Angle at upper end from vertical ............. :", r.angle, " deg");
    }
    bool buoyed = false;
    for (int k = 1; k < d.nseg; ++k) {
        const int j = d.first_node(k + 1);
        const float t = j <= static_cast<int>(w.tnode.extent(1)) ? w.tnode(j) : 0.0f;
        fio::write(u, "(9X,A,I2,A,I2,A,F10.2,A)", "Tension at connection between segments ", k, " and", k + 1, ":",
                   t / 1000.0f, " kN");
        buoyed = buoyed || MOORSYS.ibuoy(d.iseg1 + k) > 0;
    }
    // The tension steps at a buoy or clump: say which side is printed.
    if (buoyed)
        fio::write(u, "(9X,A)",
                   r.above_buoy ? "(at a buoy or clump: the tension just above it)"
                                : "(at a buoy or clump: the tension just below it)");
    if (fem)
        fio::write(u, "(/9X,A/9X,A)", "** Accuracy is within the length of the element where ",
                   "   touchdown/lift-off occurs");
}

// The long-term pick list: ten fixed items and one per segment (at most 90).
void pick_list(const LineData& d, const Result& r, const Work& w, std::vector<float>& values,
               std::vector<std::string>& texts) {
    static constexpr std::array<const char*, 10> names{" TENSION, kN", " HTENS0, kN", " VTENS0, kN", " TENSA0, kN",
                                                       " DIST.ANCH.",  " BTM.LGTH. ", " SUSPL ",     " XCHORD ",
                                                       " ZCHORD ",     " CATANG, deg"};
    values.assign(100, 0.0f);
    texts.clear();
    const std::array<float, 10> v{r.T / 1000.0f, r.H / 1000.0f, r.V / 1000.0f, r.Ta / 1000.0f, w.xnode(1, 1),
                                  r.Lb,          r.Ls,          r.Xc,          r.Zc,           r.angle};
    for (std::size_t k = 0; k < names.size(); ++k) {
        values[k] = v[k];
        texts.push_back(plat::pad(fio::format("(A,I2,A)", " Line", d.il, names[k]), 64));
    }
    const int nk = std::min(d.nseg, kMaxPickSegments);
    for (int k = 1; k <= nk; ++k) {
        const int j = d.first_node(k);
        const float t = j <= static_cast<int>(w.tnode.extent(1)) ? w.tnode(j) : 0.0f;
        values[static_cast<std::size_t>(9 + k)] = t / 1000.0f;
        texts.push_back(plat::pad(fio::format("(A,I2,A,I2,A)", " Line", d.il, " Seg", k, " AXFCAT, kN "), 64));
    }
}

void warning(int u, std::string_view text) {
    fio::write(u, "(/9X,A/9X,A)", "*** Warning from routine COLIDA ***", text);
}

// Line IL as its configuration takes it, with the current of the call
// (NCUR levels).
linestatics::LineDefinition line_with_current(int il, int ncur, std::span<const float> zcur,
                                              std::span<const float> vcurp, std::span<const float> vcurn) {
    linestatics::LineDefinition line = linestatics::line_definition(il);
    line.current = linestatics::LineCurrent::first(ncur, zcur, vcurp, vcurn);
    return line;
}

/// What one pass of the COMPUTATION OF LINE DATA menu leads to.
enum class Next { go, again, stop };

/// One COMPUTATION OF LINE DATA dialogue on line IL: the line's data, the
/// work arrays, the result kept from pass to pass, and the dialogue's
/// switches.  Each step of a pass is one member function.
class LineDataRun {
public:
    LineDataRun(int il, int ncur, std::span<const float> vcurp, std::span<const float> vcurn,
                std::span<const float> zcur, float tens, float xhor, std::span<const float> pos, int& ierr,
                const LineData& d, Work& w)
        : il_(il), line_(line_with_current(il, ncur, zcur, vcurp, vcurn)), pos_(pos), ierr_(ierr), d_(d), w_(w),
          deftens_(tens / 1000.0f), defdist_(xhor) {}

    /// The menu, asked until RETURN or an error.
    void run();

private:
    [[nodiscard]] Next pass();
    [[nodiscard]] int ask_given(int isel, float dz);
    [[nodiscard]] Next configure(int mode, float dz);
    void chord_and_angle();
    [[nodiscard]] bool report_and_pick();
    [[nodiscard]] bool profile_and_plots();
    void error_exit(bool said = false);

    const int inunit_ = UNITNO.input_unit(), screen_ = UNITNO.screen_unit();
    const int report_ = UNITNO.report_unit(), msgunit_ = UNITNO.error_unit();
    const std::span<const int> units_ = UNITNO.unit_list();
    int il_;
    const linestatics::LineDefinition line_;  // the line with the current of the call
    std::span<const float> pos_;
    int& ierr_;
    const LineData& d_;
    Work& w_;
    // Defaults of every prompt of this call: the caller's tension and distance.
    const float deftens_, defdist_;
    Result r_;
    int ielmod_ = 0, iopt_ = 0;
    float atop_ = 0.0f;
    int ifile_ = 0, iresu_ = 0;
    int iaux_[2] = {0, 0};
};

// The error exit: message, pause, and the work arrays go with the return.
// Where the configuration's own refusal said why (SAID), the bare status
// adds nothing and is not written.
void LineDataRun::error_exit(bool said) {
    ierr_ = -1;
    if (!said) {
        frame::error_banner(screen_, frame::Banner::routine_mixed3, "COLIDA", {.before = 1, .indent = 9});
        fio::write(screen_, "(9X,A,I5)", "IERR = ", ierr_);
    }
    files::GRTC(inunit_, screen_, 1);
}

void LineDataRun::run() {
    while (pass() != Next::stop) {
    }
}

// One pass: the menu, the given value, the configuration, its report and
// its profile.
Next LineDataRun::pass() {
    static const std::vector<std::string> options{"Tension", "Distance to anchor"};
    dialogue::WRTEXT(2, 0, "COMPUTATION OF LINE DATA                             DORVAK");
    int isel = 0, ist = 0;
    dialogue::MENU(ifile_, iresu_, iaux_, "COMPUTATION OF LINE DATA", 2, options, dialogue::MENU_RETURN, isel, ist);
    dialogue::WRTEXT(2, 0, 0, {});

    const std::array<float, 3> fl{MOORSYS.tpx1(il_), MOORSYS.tpx2(il_), d_.tpx3};
    const std::array<float, 3> anc{MOORSYS.x1ganc(il_), MOORSYS.x2ganc(il_), d_.x3ganc};
    float xh = 0.0f, dir = 0.0f, dz = 0.0f;
    int gst = 0;
    linestatics::FAIRGL(fl, pos_, model::MOORING_PTRS.zref, anc, xh, dir, dz, gst);

    if (isel != 1 && isel != 2) return Next::stop;  // Return (or a menu that gave no answer)
    if (gst < 0) {
        error_exit();
        return Next::stop;
    }
    const int mode = ask_given(isel, dz);
    if (mode == 0) return Next::again;
    if (const Next n = configure(mode, dz); n != Next::go) return n;
    chord_and_angle();
    if (!report_and_pick()) return Next::stop;
    return profile_and_plots() ? Next::again : Next::stop;
}

// The distance (item 2) or the tension (item 1) the line is computed for;
// returns LICONF's mode, 0 when the question gave no value.
int LineDataRun::ask_given(int isel, float dz) {
    if (isel == 2) {
        float dist = defdist_;
        int pst = 0;
        dialogue::PARIN(ifile_, iresu_, iaux_, "Distance to anchor (m)", 0.01f, 100000.0f, dist, pst);
        if (pst < 0) return 0;
        r_.D = dist;
        return 2;
    }
    float t0 = 0.0f;
    linestatics::GET_LINESTATIC_FROM_DISTANCE(il_, 0.0f, dz, &t0, nullptr, nullptr, nullptr);
    float tens = deftens_;
    int pst = 0;
    dialogue::PARIN(ifile_, iresu_, iaux_, "Tension  (kN)", t0 / 1000.0f, 100000.0f, tens, pst);
    if (pst < 0) return 0;
    r_.T = tens * 1000.0f;
    if (d_.linpty == 3) {
        // The finite-element configuration is computed for the horizontal force.
        std::array<float, 3> f{r_.Hx, 0.0f, 0.0f};
        linestatics::GET_LINESTATICS_FROM_TENSION(il_, r_.T, dz, nullptr, &f, nullptr, nullptr);
        r_.Hx = f[0];
    }
    return 1;
}

// The configuration; a tension too low is warned of and asked again.
Next LineDataRun::configure(int mode, float dz) {
    int cst = 0;
    linestatics::LICONF({.line = line_, .ibcond = mode, .depth2 = line_.x3ganc - dz, .ielmod = ielmod_,
                         .xnode = w_.xnode,
                         .tnode = w_.tnode, .anode = w_.anode, .fourth = w_.fourth, .xhor = r_.D, .ttop = r_.T,
                         .thtop = r_.Hx, .ty = r_.Hy, .tvtop = r_.V, .suslen = r_.Ls, .botlen = r_.Lb, .tlow = r_.Ta,
                         .iopt = iopt_, .atop = atop_, .ibtel = r_.W, .iunit = screen_, .ierr = cst});
    r_.H = std::sqrt(r_.Hx * r_.Hx + r_.Hy * r_.Hy);
    r_.stretches = d_.linpty == 3 && cst == 0 ? linestatics::LICON2_contact().stretches : 0;
    r_.above_buoy = d_.linpty == 3 || linestatics::LICON1_shot_from_anchor();
    // A tension or distance the line cannot take is asked again; a batch
    // run ends at it.
    const char* given = mode == 1 ? "Tension  (kN)" : "Distance to anchor (m)";
    if (cst <= -10) {
        ierr_ = 0;
        warning(screen_, "TOO LOW TENSION, TRY TO INCREASE DISTANCE OR TENSION");
        dialogue::refuse_answer(given);
        files::GRTC(inunit_, screen_, 1);
        return Next::again;
    }
    if (cst < 0) {
        // A distance outside the line's characteristic is refused by the
        // configuration with the table's range.
        error_exit(mode == 2 && linestatics::LICONF_outside(line_));
        return Next::stop;
    }
    if (cst == 2) {
        ierr_ = 0;
        warning(screen_, "Possibly because tension is too low, try to increase distance or tension");
        dialogue::refuse_answer(given);
        files::GRTC(inunit_, screen_, 1);
        return Next::again;
    }
    // A configuration that the current or the slope folds back past the
    // anchor, or that heaps up a line on the seabed (the current pushing its
    // hanging part to the anchor harder than the fairlead pulls where its
    // friction holds it, or its grounded part slid down a frictionless
    // bottom falling towards the fairlead, folded on itself short of the
    // anchor), is printed as solved, but it is no state of the line: its
    // characteristic holds none such.  Only a line with a node behind its
    // anchor is said to be folded back past it.
    if (d_.linpty == 3 && linestatics::LICON2_stretched(w_.xnode) && linestatics::LICON2_gathered(line_, w_.xnode))
        warning(screen_, "The line lies heaped up on the seabed: no state of its characteristic");
    else if (d_.linpty == 3 && !linestatics::LICON2_on_line(line_, w_.xnode))
        warning(screen_, linestatics::LICON2_past_anchor(w_.xnode)
                             ? "The line lies folded back past its anchor: no state of its characteristic"
                             : "The line lies heaped up on the seabed: no state of its characteristic");
    // Where the current's drag on the line lying on the seabed exceeds what
    // its friction holds, the current drags it across the seabed.
    if (d_.linpty == 3 && cst == 0 && linestatics::LICON2_contact().slides)
        warning(screen_, "The current drags the line across the seabed, more than its friction holds");
    return Next::go;
}

// The chord of the suspended part and the angle at the upper end.
void LineDataRun::chord_and_angle() {
    const float sb = std::sin(d_.anbot), cb = std::cos(d_.anbot);
    const float lb = r_.Lb;
    if (d_.ibotco == 0) {
        r_.Xc = r_.D;
        r_.Zc = d_.x3ganc - d_.tpx3;
    } else {
        r_.Xc = r_.D - lb * cb;
        r_.Zc = (d_.x3ganc - d_.tpx3) - lb * sb;
    }
    r_.angle = w_.anode(d_.np) * 180.0f / plat::fm::pi_f;
}

// The report on the screen, the question, the long-term pick, and the copy
// in the report file.  False after an error exit.
bool LineDataRun::report_and_pick() {
    if (iresu_ > 0) write_report(screen_, d_, r_, w_);
    int idef = 0, ians = 0, yst = 0;
    dialogue::YESNO(ifile_, iresu_, iaux_, "Results to file ?", idef, ians, yst);
    if (yst < 0) {
        error_exit();
        return false;
    }
    if (files::LTS_FLAG()) {
        std::vector<float> values;
        std::vector<std::string> texts;
        pick_list(d_, r_, w_, values, texts);
        int lst = 0;
        files::LTS_PICK(values, texts, lst);
        if (lst < 0) {
            frame::DVKERR("COLIDA", 11, "Number of values to be saved is exceeded", 1, msgunit_);
            error_exit();
            return false;
        }
    }
    if (ians == 1) write_report(report_, d_, r_, w_);
    return true;
}

// The profile printout and the plots on request.  False after an error exit.
bool LineDataRun::profile_and_plots() {
    int idef = 0, ians = 0, yst = 0;
    dialogue::YESNO(ifile_, iresu_, iaux_, "Print profile ?", idef, ians, yst);
    if (yst < 0) {
        error_exit();
        return false;
    }
    for (int n = 1; n <= d_.np; ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        w_.x1[k] = w_.xnode(1, n);
        w_.x2[k] = w_.xnode(2, n);
        w_.x3[k] = w_.xnode(3, n);
    }
    const std::span<const int> seg = MOORSYS.segint.span_at(static_cast<std::size_t>(5 * d_.nseg), 1, d_.iseg1);
    if (ians == 1)
        PRTPRO(w_.x1, w_.x2, w_.x3, w_.tnode.all(), w_.anode.all(), d_.np, r_.T, d_.nseg, 5, seg, r_.W, units_);

    std::string text(72, ' ');
    std::vector<float> elev(w_.x3.size());
    std::transform(w_.x3.begin(), w_.x3.end(), elev.begin(), [](float z) { return 0.0f - z; });
    idef = 0;
    dialogue::YESNO(ifile_, iresu_, iaux_, "Plot on screen ?", idef, ians, yst);
    if (ians == 1)
        PLTPRO(units_, text, il_, w_.x1, elev, d_.np, d_.nseg, 5, seg, r_.W, r_.T, d_.anbot, true);
    idef = 0;
    dialogue::YESNO(ifile_, iresu_, iaux_, "Plot to file ?", idef, ians, yst);
    if (ians == 1)
        PLTPRO(units_, text, il_, w_.x1, elev, d_.np, d_.nseg, 5, seg, r_.W, r_.T, d_.anbot, false);
    return true;
}

}  // namespace

void COLIDA(int IL, int NCUR, std::span<const float> VCURP, std::span<const float> VCURN,
            std::span<const float> ZCUR, float TENS, float XHOR, std::span<const float> POS, int& IERR) {
    IERR = 0;
    const int msgunit = UNITNO.error_unit();

    LineData d;
    int sumnel = 0;
    if (!line_data(IL, d, sumnel) || (d.linpty != 2 && d.linpty != 3)) {
        frame::DVKERR("COLIDA", 2, fio::format("(A,I4,A)", "Line", IL, " has no segment data to compute"), 1,
                      msgunit);
        IERR = -1;
        return;
    }
    // The current arguments are read up to NCUR levels: never beyond what was passed.
    const int ncur = std::clamp(NCUR, 0, static_cast<int>(std::min({VCURP.size(), VCURN.size(), ZCUR.size()})));

    Work w;
    try {
        // Room for every node the configuration can produce.
        w.allocate(std::max(d.nelt, sumnel) + 1, d.np);
    } catch (const std::bad_alloc&) {
        frame::DVKERR("COLIDA", 1, fio::format("(A,I6)", " Allocation/Deallocation error. STAT=", -1), 1, msgunit);
        IERR = -1;
        return;
    }
    LineDataRun(IL, ncur, VCURP, VCURN, ZCUR, TENS, XHOR, POS, IERR, d, w).run();
}

}  // namespace singleline
