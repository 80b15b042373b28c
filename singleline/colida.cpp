// COMPUTATION OF LINE DATA: the configuration of one line for a given fairlead
// tension or distance to the anchor, its report, the long-term pick of its
// main values, and its profile printout and plots.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/fairgl.hpp"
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
        value(u, "Line length from anchor to first lift off .... :", r.Lb, " m**");
        value(u, "Suspended length from fairl. to first touchdown:", r.Ls, " m**");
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
    for (int k = 1; k < d.nseg; ++k) {
        const int j = d.first_node(k + 1);
        const float t = j <= static_cast<int>(w.tnode.extent(1)) ? w.tnode(j) : 0.0f;
        fio::write(u, "(9X,A,I2,A,I2,A,F10.2,A)", "Tension at connection between segments ", k, " and", k + 1, ":",
                   t / 1000.0f, " kN");
    }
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

}  // namespace

void COLIDA(int IL, int NCUR, std::span<const float> VCURP, std::span<const float> VCURN,
            std::span<const float> ZCUR, float TENS, float XHOR, std::span<const float> POS, int& IERR) {
    IERR = 0;
    const int inunit = UNITNO.input_unit(), screen = UNITNO.screen_unit();
    const int report = UNITNO.report_unit(), msgunit = UNITNO.error_unit();
    const std::span<const int> units = UNITNO.unit_list();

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

    // Defaults of every prompt of this call: the caller's tension and distance.
    const float deftens = TENS / 1000.0f;
    const float defdist = XHOR;
    Result r;
    int ielmod = 0, iopt = 0;
    float atop = 0.0f;
    int ifile = 0, iresu = 0;
    int iaux[2] = {0, 0};

    // The error exit: message, pause, and the work arrays go with the return.
    const auto error_exit = [&](int u) {
        IERR = -1;
        fio::write(u, "(/9X,A/9X,A,I5)", "*** Error in routine COLIDA ***", "IERR = ", IERR);
        files::GRTC(inunit, u, 1);
    };

    static const std::vector<std::string> options{"Tension", "Distance to anchor"};
    for (;;) {
        int u = screen;
        dialogue::WRTEXT(2, 0, "COMPUTATION OF LINE DATA                             DORVAK");
        int isel = 0, ist = 0;
        dialogue::MENU(ifile, iresu, iaux, "COMPUTATION OF LINE DATA", 2, options, dialogue::MENU_RETURN, isel, ist);
        dialogue::WRTEXT(2, 0, 0, {});

        const std::array<float, 3> fl{MOORSYS.tpx1(IL), MOORSYS.tpx2(IL), d.tpx3};
        const std::array<float, 3> anc{MOORSYS.x1ganc(IL), MOORSYS.x2ganc(IL), d.x3ganc};
        float xh = 0.0f, dir = 0.0f, dz = 0.0f;
        int gst = 0;
        linestatics::FAIRGL(fl, POS, anc, xh, dir, dz, gst);

        if (isel != 1 && isel != 2) return;  // Return (or a menu that gave no answer)
        if (gst < 0) {
            error_exit(u);
            return;
        }

        int mode = 0;
        if (isel == 2) {
            float dist = defdist;
            int pst = 0;
            dialogue::PARIN(ifile, iresu, iaux, "Distance to anchor (m)", 0.01f, 100000.0f, dist, pst);
            if (pst < 0) continue;
            r.D = dist;
            mode = 2;
        } else {
            float t0 = 0.0f;
            linestatics::GET_LINESTATIC_FROM_DISTANCE(IL, 0.0f, dz, &t0, nullptr, nullptr, nullptr);
            float tens = deftens;
            int pst = 0;
            dialogue::PARIN(ifile, iresu, iaux, "Tension  (kN)", t0 / 1000.0f, 100000.0f, tens, pst);
            if (pst < 0) continue;
            r.T = tens * 1000.0f;
            if (d.linpty == 3) {
                // The finite-element configuration is computed for the horizontal force.
                std::array<float, 3> f{r.Hx, 0.0f, 0.0f};
                linestatics::GET_LINESTATICS_FROM_TENSION(IL, r.T, dz, nullptr, &f, nullptr, nullptr);
                r.Hx = f[0];
            }
            mode = 1;
        }

        const float depth1 = d.x3ganc;
        const float depth2 = depth1 - dz;
        int cst = 0;
        linestatics::LICONF(IL, mode, depth1, depth2, ielmod, ncur, ZCUR, VCURP, VCURN, w.xnode, w.tnode, w.anode, w.fourth, r.D,
               r.T, r.Hx, r.Hy, r.V, r.Ls, r.Lb, r.Ta, iopt, atop, r.W, u, cst);
        r.H = std::sqrt(r.Hx * r.Hx + r.Hy * r.Hy);
        if (cst <= -10) {
            IERR = 0;
            warning(u, "TOO LOW TENSION, TRY TO INCREASE DISTANCE OR TENSION");
            files::GRTC(inunit, u, 1);
            continue;
        }
        if (cst < 0) {
            error_exit(u);
            return;
        }
        if (cst == 2) {
            IERR = 0;
            warning(u, "Possibly because tension is too low, try to increase distance or tension");
            files::GRTC(inunit, u, 1);
            continue;
        }

        const float sb = std::sin(d.anbot), cb = std::cos(d.anbot);
        const float lb = r.Lb;
        if (d.ibotco == 0) {
            r.Xc = r.D;
            r.Zc = d.x3ganc - d.tpx3;
        } else {
            r.Xc = r.D - lb * cb;
            r.Zc = (d.x3ganc - d.tpx3) - lb * sb;
        }
        r.angle = w.anode(d.np) * 180.0f / plat::fm::pi_f;

        // The report on the screen, the question, the long-term pick, and the copy in the report file.
        if (iresu > 0) write_report(u, d, r, w);
        int idef = 0, ians = 0, yst = 0;
        dialogue::YESNO(ifile, iresu, iaux, "Results to file ?", idef, ians, yst);
        if (yst < 0) {
            error_exit(u);
            return;
        }
        if (files::LTS_FLAG()) {
            std::vector<float> values;
            std::vector<std::string> texts;
            pick_list(d, r, w, values, texts);
            int lst = 0;
            files::LTS_PICK(values, texts, lst);
            if (lst < 0) {
                frame::DVKERR("COLIDA", 11, "Number of values to be saved is exceeded", 1, msgunit);
                error_exit(u);
                return;
            }
        }
        if (ians == 1) {
            u = report;
            write_report(u, d, r, w);
        }

        // The profile.
        u = screen;
        idef = 0;
        dialogue::YESNO(ifile, iresu, iaux, "Print profile ?", idef, ians, yst);
        if (yst < 0) {
            error_exit(u);
            return;
        }
        for (int n = 1; n <= d.np; ++n) {
            const auto k = static_cast<std::size_t>(n - 1);
            w.x1[k] = w.xnode(1, n);
            w.x2[k] = w.xnode(2, n);
            w.x3[k] = w.xnode(3, n);
        }
        const std::span<const int> seg = MOORSYS.segint.span_at(static_cast<std::size_t>(5 * d.nseg), 1, d.iseg1);
        if (ians == 1)
            PRTPRO(w.x1, w.x2, w.x3, w.tnode.all(), w.anode.all(), d.np, r.T, IL, d.nseg, 5, seg, r.W, units, plat::fm::pi_f);

        std::string text(72, ' ');
        std::vector<float> elev(w.x3.size());
        std::transform(w.x3.begin(), w.x3.end(), elev.begin(), [](float z) { return 0.0f - z; });
        idef = 0;
        dialogue::YESNO(ifile, iresu, iaux, "Plot on screen ?", idef, ians, yst);
        if (ians == 1)
            PLTPRO(units, text, 0, IL, w.x1, elev, d.np, d.nseg, 5, seg, r.W, r.T, d.anbot, true);
        idef = 0;
        dialogue::YESNO(ifile, iresu, iaux, "Plot to file ?", idef, ians, yst);
        if (ians == 1)
            PLTPRO(units, text, 0, IL, w.x1, elev, d.np, d.nseg, 5, seg, r.W, r.T, d.anbot, false);
    }
}

}  // namespace singleline
