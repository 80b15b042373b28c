// The line profile plot (PLTPRO, DPROF) and the line characteristic drawing
// (DCHAR).
#include "presentation/lineplots.hpp"

#include <algorithm>
#include <cmath>

#include "dialogue/ask.hpp"
#include "frame/prtcom.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "presentation/plotxt.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// Index i counts from 1, as the header numbers the points, so at(X, 1) is the anchor. There is no
// range check: i must lie between 1 and the array size.
float at(std::span<const float> a, int i) { return a[static_cast<std::size_t>(i - 1)]; }

// Number of points that every array holds, at most N.
int points(int n, std::initializer_list<std::size_t> sizes) {
    // N = 100 with arrays of 80 and 90 values gives 80, so a count larger than the data never
    // leads a loop past the shortest array. A negative N ends as 0.
    int m = n;
    for (const std::size_t s : sizes) m = std::min(m, static_cast<int>(s));
    return std::max(m, 0);
}

}  // namespace

void PLTPRO(std::span<const int> IUNIT, std::string& TEXT, int LINENO, std::span<const float> X,
            std::span<const float> ELEV, int N, int NSEG, int LD, std::span<const int> SEG, int ITD, float TENS,
            float ANBOT, bool SCREEN) {
    // The checked count n replaces N from here on. Fewer than two points leave before a question
    // is asked, and at(X, n - 1) below needs at least two.
    const int n = points(N, {X.size(), ELEV.size()});
    if (n < 2) return;
    PLOTXT.blank(64);
    int idev = SCREEN ? frame::UnitList{IUNIT}.screen_device() : file_device();
    int nplno = 0;
    if (!SCREEN) frame::LINCNT(IUNIT, 1, nplno);
    std::string title(50, ' ');
    plat::assign(title, std::string(16, ' ') + "LINE PROFILE*.");
    // TENS comes in newtons and is printed in kilonewtons: 1500000 appears as 1500.0.
    PLOTXT.set(1, fio::format("(4X,A,I3,A,F9.1,A)", "Profile of line No.", LINENO, " for tension", TENS / 1000.0f,
                              " kN.*."));
    // X is measured from the fairlead, so the anchor's own X is the horizontal distance wanted
    // here.
    PLOTXT.set(2, fio::format("(4X,A,F8.1,A)", "Horizontal distance to anchor", at(X, 1), " m.*."));
    // The depth is the anchor's: on a sloping seabed the water under the
    // fairlead is deeper or shallower than that, so the text says where.
    PLOTXT.set(3, fio::format("(4X,A,F8.1,A)", "Water depth at anchor", -at(ELEV, 1), " m.*."));
    PLOTXT.set(4, "*.");
    if (ASKDEV(TEXT, idev) < 0) return;
    // Point ITD gives the offered plot extent only when it lies in 2..n; otherwise the anchor
    // distance is offered, which shows the whole line.
    float xmax = ITD >= 2 && ITD <= n ? at(X, ITD) : at(X, 1);
    // The answer must lie between the X of the point next to the fairlead and twice the anchor
    // distance. A negative status here or at the next question leaves before the page is started.
    if (dialogue::ask("Xmax on plot (m)", at(X, n - 1), 2.0f * at(X, 1), xmax) < 0) return;
    int iequal = 1;
    if (dialogue::yesno("Equal scaling of axes?", 1, iequal) < 0) return;
    draw_plot_page(IUNIT, idev, nplno, title, PLOTXT.text, 4, [&](const PlotPage& pg) {
        DPROF(pg.irot, pg.draw, X, ELEV, n, NSEG, LD, SEG, ANBOT, xmax, iequal);
    });
}

void DPROF(int IROT, const Viewport& VDRAW, std::span<const float> X, std::span<const float> ELEV, int N, int NSEG,
           int LD, std::span<const int> SEG, float ANBOT, float XMAX, int IEQUAL) {
    const int n = points(N, {X.size(), ELEV.size()});
    if (n < 1) return;
    const auto un = static_cast<std::size_t>(n);
    // Taking 0 into each range keeps the fairlead's X and the water surface on the plot, even when
    // the data do not reach them.
    const float xmin = std::min(0.0f, *std::min_element(X.begin(), X.begin() + n));
    const float zmin = std::min(0.0f, *std::min_element(ELEV.begin(), ELEV.begin() + n));
    const float zmax = std::max(0.0f, *std::max_element(ELEV.begin(), ELEV.begin() + n));
    const AreaFrame fr = area_frame(VDRAW, IROT);
    graphics::CSIZES(fr.fw / 80.0f, fr.fh / 40.0f);
    map_area(VDRAW, IROT);
    graphics::DEFPAG(0.1f, 0.95f, 1);
    graphics::DEFPAG(0.1f, 0.95f, 2);
    graphics::BGNPIC(2);
    frame_sides(fr);
    graphics::CLICTL(1);
    // A profile without horizontal or vertical extent (a plot extent of 0
    // for a line hanging straight down, a line at the surface) gets a range
    // an axis can be drawn for.
    float xend = XMAX, ztop = zmax, xbeg = xmin, zbot = zmin;
    // Widening has to come before NICLAB, which derives the axis limits and step from these
    // ranges.
    widen_range(xbeg, xend);
    widen_range(zbot, ztop);
    float xlo = 0.0f, xhi = 0.0f, xstep = 0.0f, zlo = 0.0f, zhi = 0.0f, zstep = 0.0f;
    graphics::NICLAB(xbeg, xend, 6, xlo, xhi, xstep);
    // The axis is held at exactly 0 when the data start there, whatever lower limit the rounding
    // returned. The second test makes sure that widening has not moved the start.
    if (xmin == 0.0f && xbeg == 0.0f) xlo = 0.0f;
    graphics::NICLAB(zbot, ztop, 6, zlo, zhi, zstep);
    if (zmin == 0.0f && zbot == 0.0f) zlo = 0.0f;
    // With separate scales the axes stop at the requested extent and the highest elevation, not at
    // the rounded upper limits.
    if (IEQUAL != 1) {
        graphics::DEFAX(xlo, xend, xstep, 1);
        graphics::DEFAX(zlo, ztop, zstep, 2);
    } else {
        // Equal scaling gives both axes the longer span and one common step; both also use the
        // same page fractions, 0.1 to 0.95. A longer Z span extends X to the right only, keeping
        // xlo. Otherwise Z grows about its middle: with X 0 to 1000 and Z -200 to 0, zlo becomes
        // (0 - 200 - 1000) / 2 = -600 and zhi 400, still centred on -100.
        const float xr = xhi - xlo, zr = zhi - zlo;
        float step = xstep;
        if (zr > xr) {
            step = zstep;
            xhi = xlo + zr;
        } else {
            zlo = (zhi + zlo - xr) / 2.0f;
            zhi = zlo + xr;
        }
        graphics::DEFAX(xlo, xhi, step, 1);
        graphics::DEFAX(zlo, zhi, step, 2);
    }
    graphics::AXIS(1, 1);
    graphics::AXALAB();
    graphics::AXTIT("Horizontal distance (m)*.");
    graphics::AXIS(1, -1);
    graphics::AXIS(1, 2);
    graphics::AXALAB();
    graphics::AXTIT("  Depth (m)*.");
    graphics::AXIS(1, -2);
    graphics::PLOTAB(X, ELEV, n, 1);
    graphics::MSIZE(0.009f);
    graphics::PLOMAR(X.first(1), ELEV.first(1), 1, 9);
    // The running point number starts at the anchor and grows by each segment's element count:
    // counts of 10 and 20 put markers at points 11 and 31.
    int end = 1;
    for (int s = 1; s <= NSEG; ++s) {
        // Word 2 of segment s, as an index from 0: with LD = 5, segment 2 has its count at index
        // 6. Marking stops at a segment outside SEG, or when the sum leaves 1..n.
        const auto w2 = static_cast<std::size_t>((s - 1) * LD + 1);
        if (LD < 2 || w2 >= SEG.size()) break;
        end += SEG[w2];
        if (end < 1 || end > n) break;
        graphics::MSIZE(0.006f);
        const auto e = static_cast<std::size_t>(end - 1);
        graphics::PLOMAR(X.subspan(e, 1), ELEV.subspan(e, 1), 1, 7);
    }
    // The seabed is one straight line from the anchor to below the last point. A positive ANBOT
    // (radians) rises towards the fairlead: from -300 m at X = 1000, 0.01 reaches about -290 m at
    // X = 0.
    graphics::PLOLIN(X[0], ELEV[0], 0);
    graphics::PLOLIN(X[un - 1], ELEV[0] + std::tan(ANBOT) * (X[0] - X[un - 1]), 1);
    graphics::CLICTL(0);
    graphics::ENDPIC();
    graphics::IDEN();
}

void DCHAR(int IROT, const Viewport& VDRAW, std::span<const float> TH, std::span<const float> T,
           std::span<const float> X, int N, std::span<float> WORK) {
    // WORK counts too, because it receives n scaled values; a short WORK shortens both curves.
    const int n = points(N, {TH.size(), T.size(), X.size(), WORK.size()});
    if (n < 2) return;
    const auto un = static_cast<std::size_t>(n);
    const AreaFrame fr = area_frame(VDRAW, IROT);
    graphics::VPORT(VDRAW);
    const std::array<float, 4> win{0.0f, 1.0f, 0.0f, fr.r};
    graphics::WINDW(win);
    graphics::DEFPAG(0.1f, 0.9f, 1);
    graphics::DEFPAG(0.1f, 0.9f, 2);
    graphics::MSIZE(0.01f);
    graphics::CSIZES(fr.r / 70.0f, 1.0f / 35.0f);
    if (IROT == 1) {
        graphics::XLAT(1.0f, 0.0f);
        graphics::ROTAD(90.0f, 3);
    }
    graphics::BGNPIC(2);
    frame_sides(fr);
    axis_from_table(X, n, 1);
    // WORK holds one curve at a time in kN. The total tension must be drawn before the loop
    // further down overwrites it with the horizontal tension.
    for (std::size_t i = 0; i < un; ++i) WORK[i] = T[i] / 1000.0f;
    float lo = 0.0f, hi = 0.0f, step = 0.0f;
    // The last total tension alone sets the top of the axis for both curves; no search is made for
    // a larger value. The negated test below also catches a NaN.
    float top = WORK[un - 1];
    // A last tension of 0 or below gives no axis range: a range of 1 kN.
    if (!(top > 0.0f)) top = 1.0f;
    graphics::NICLAB(0.0f, top, 6, lo, hi, step);
    // Only the step is taken from NICLAB: the axis ends at the tension itself, not at the rounded
    // hi.
    graphics::DEFAX(0.0f, top, step, 2);
    graphics::AXIS(1, 1);
    graphics::AXALAB();
    graphics::AXTIT("Distance to anchor  (m)*.");
    graphics::AXIS(1, -1);
    graphics::AXIS(1, 2);
    graphics::AXALAB();
    graphics::AXTIT("Tension (kN)*.");
    graphics::AXIS(1, -2);
    graphics::PLOSMO(X, WORK, n, 2, 1);
    for (std::size_t i = 0; i < un; ++i) WORK[i] = TH[i] / 1000.0f;
    graphics::PLOSMO(X, WORK, n, 2, 4);
    graphics::ENDPIC();
    graphics::IDEN();
}

}  // namespace presentation
