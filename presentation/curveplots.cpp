// The restoring-curve plot (PLTRES, dres) and the line tension columns
// (dtens, HATCH).
#include "presentation/curveplots.hpp"

#include <algorithm>
#include <cmath>

#include "frame/prtcom.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "presentation/plotxt.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// Draws two kinds of chart: a restoring force or moment curve together with the maximum line
// tension, and a pair of tension columns for each mooring line. PLTRES chooses the device and
// title and passes a callback to draw_plot_page, which has dres draw the curves and then fills the
// caption lines in PLOTXT. The second chart stands on its own and uses HATCH to fill its maximum
// tension columns and the matching legend box. Forces and moments are divided by 1000 for display.
std::string position_line(float x1, float x2, float headdeg) {
    return fio::format("(A,F8.1,A,F8.1,A,F8.1,A)", "X1=", x1, " m,   X2=", x2, " m,   Heading=", headdeg, " deg.*.");
}

}  // namespace

// KIND 0 plots the force and KIND 1 the moment, while any other value leaves the title blank and
// draws no curves. THRUST changes only the captions. HEAD is in radians and is converted for the
// caption, whereas DIR is printed as given, in degrees.
void PLTRES(std::span<const int> IUNIT, std::string& TEXT, int KIND, int THRUST, float DIR, float X1, float X2,
            float HEAD, std::span<const float> XOFF, std::span<const float> F, std::span<const float> M,
            std::span<const float> T, bool SCREEN) {
    int idev = SCREEN ? frame::UnitList{IUNIT}.screen_device() : file_device();
    PLOTXT.blank(64);
    std::string title(50, ' ');
    // A negative answer ends the plot before a page is started.
    if (ASKDEV(TEXT, idev) < 0) return;
    int nplno = 0;
    if (!SCREEN) frame::LINCNT(IUNIT, 1, nplno);
    if (KIND == 0) plat::assign(title, std::string(16, ' ') + "RESTORING FORCE*.");
    if (KIND == 1) plat::assign(title, std::string(16, ' ') + "RESTORING MOMENT*.");
    draw_plot_page(IUNIT, idev, nplno, title, PLOTXT.text, 4, [&](const PlotPage& pg) {
        if (KIND == 0 || KIND == 1) {
            // Scratch space for dres, which limits its point count to the shortest array. At most
            // 11 points are therefore drawn, and fewer if a table is shorter.
            std::array<float, 11> work{};
            dres(pg.irot, KIND, 11, XOFF, F, M, T, work, pg.draw);
            const std::string pos = position_line(X1, X2, HEAD / plat::fm::deg_to_rad_f);
            const std::string dirs = fio::format("(F7.1)", DIR);
            const std::string legend = KIND == 0
                                            ? "Restoring force / max. line tension (solid / dashed line)*."
                                            : "Restoring moment / max. line tension (solid / dashed line)*.";
            if (KIND == 0 && THRUST == 0) {
                PLOTXT.set(1, "  Restoring force due to offset in global direction" + dirs + " deg*.");
                PLOTXT.set(2, "  from current position :*.");
                PLOTXT.set(3, "  " + pos);
            } else if (KIND == 0 && THRUST == 1) {
                PLOTXT.set(1, "  Restoring force incl. thrust due to offset in*.");
                PLOTXT.set(2, "  global direction" + dirs + " deg from current position :*.");
                PLOTXT.set(3, "  " + pos);
            } else if (KIND == 1 && THRUST == 0) {
                PLOTXT.set(1, "  Restoring moment due to rotation from current heading:*.");
                PLOTXT.set(2, "  " + pos);
                PLOTXT.set(3, "  *.");
            } else if (KIND == 1 && THRUST == 1) {
                PLOTXT.set(1, "  Restoring moment incl. thrust due to rotation from:*.");
                PLOTXT.set(2, "  current heading:*.");
                PLOTXT.set(3, "  " + pos);
            }
            // Set for either kind, even when THRUST is neither 0 nor 1 and the three lines above
            // stay blank.
            PLOTXT.set(4, "  " + legend);
        }
    });
}

// Draws two curves over one horizontal axis, each with its own vertical scale. WORK holds first
// the tensions and then the force or moment, so the first curve must be drawn before the array is
// refilled.
void dres(int IROT, int KIND, int N, std::span<const float> XOFF, std::span<const float> F, std::span<const float> M,
          std::span<const float> T, std::span<float> WORK, const Viewport& VDRAW) {
    const AreaFrame fr = area_frame(VDRAW, IROT);
    // The count is held to the shortest array, so no loop below runs past the end of one.
    const int n = std::clamp(N, 0, static_cast<int>(std::min({XOFF.size(), F.size(), M.size(), T.size(), WORK.size()})));
    const auto un = static_cast<std::size_t>(n);
    graphics::MSIZE(0.01f);
    graphics::CSIZES(fr.r / 70.0f, 1.0f / 40.0f);
    map_area(VDRAW, IROT);
    graphics::BGNPIC(2);
    frame_sides(fr);
    // The presentation layer's page range at the start of a run, set here
    // so that the curves do not take the range the plot drawn before left
    // (a strip of the transient time series, the margins of a profile).
    graphics::DEFPAG(0.15f, 0.85f, 1);
    graphics::DEFPAG(0.15f, 0.85f, 2);
    axis_from_table(XOFF, n, 1);
    for (std::size_t i = 0; i < un; ++i) WORK[i] = T[i] / 1000.0f;
    axis_from_table(WORK, n, 2);
    graphics::AXIS(1, 1);
    graphics::AXALAB();
    graphics::AXTIT(KIND == 1 ? "Rotation from current position  (deg)*." : "Offset from current position  (m)*.");
    graphics::AXIS(1, -1);
    graphics::AXIS(1, 2);
    graphics::AXALAB();
    graphics::AXTIT("Tension (kN)*.");
    graphics::AXIS(1, -2);
    graphics::PLOSMO(XOFF, WORK, n, 1, 4);
    std::string_view title;
    if (KIND == 0) {
        // The sign is turned so that a force acting against the offset plots as positive: F =
        // -250000 becomes 250 kN. The moment below keeps its sign.
        for (std::size_t i = 0; i < un; ++i) WORK[i] = -F[i] / 1000.0f;
        title = "Restoring force  (kN)*.";
    } else if (KIND == 1) {
        for (std::size_t i = 0; i < un; ++i) WORK[i] = M[i] / 1000.0f;
        title = "Restoring moment  (KNm)*.";
    } else {
        // Any other KIND leaves only the tension curve. The picture still has to be closed before
        // returning.
        graphics::ENDPIC();
        graphics::IDEN();
        return;
    }
    // Rescales vertical axis 2 for the new values. Doing this before the tension curve was drawn
    // would plot the tensions on the wrong scale.
    axis_from_table(WORK, n, 2);
    graphics::AXIS(2, 2);
    graphics::AXALAB();
    graphics::AXTIT(title);
    graphics::AXIS(2, -2);
    graphics::PLOSMO(XOFF, WORK, n, 1, 1);
    graphics::ENDPIC();
    graphics::IDEN();
}

// Fills an upright rectangle with parallel lines rising to the right. The corners come in the
// order bottom left, top left, top right, bottom right, and only the first, second and fourth are
// read. ASPECT is the number of x units that look as long as one y unit, and ANGLE is measured
// from the vertical.
void HATCH(std::span<const float> X, std::span<const float> Y, float SP, float ANGLE, float ASPECT) {
    const float xl = X[0], xr = X[3], yb = Y[0], yt = Y[1];
    const float t = std::tan(ANGLE);
    // The gaps between neighbouring lines along the top and the left edge, chosen so that their
    // distance at right angles is SP.
    const float dx = SP / std::cos(ANGLE), dy = SP / (ASPECT * std::sin(ANGLE));
    // Steps that are not positive would never carry the lines across the rectangle. The negated
    // comparisons also turn away NaN.
    if (!(dx > 0.0f) || !(dy > 0.0f) || !(t * ASPECT > 0.0f)) return;
    // A rectangle without height or width (a column of zero tension) has no
    // inside to hatch: its lines would all be single points.
    if (!(yt > yb) || !(xr > xl)) return;
    // Four phases of at most 99999 lines each.
    for (int k = 1; k <= 4 * 99999; ++k) {
        const float fk = static_cast<float>(k);
        const float yl = yt - fk * dy, xq = xl + fk * dx;
        float px = xl, py = yl;
        if (yl < yb) {
            px = xl + ASPECT * t * (yb - yl);
            py = yb;
        }
        float qx = xq, qy = yt;
        if (xq > xr) {
            qx = xr;
            qy = yt - (xq - xr) / (t * ASPECT);
        }
        // The line has passed the bottom right corner. All later ones lie further out, so the
        // hatching is complete.
        if (px > xr || qy < yb) return;
        graphics::LINE(px, py, 0);
        graphics::LINE(qx, qy, 1);
    }
}

void dtens(int IROT, const Viewport& VDRAW, int KIND, std::span<const int> LINES, std::span<const int> FLAGS, int NL,
           std::span<const float> MEAN, std::span<const float> TMAX, std::span<const float> BRK, std::span<float> XCOL) {
    const int nl = std::clamp(NL, 0, static_cast<int>(std::min(LINES.size(), XCOL.size())));
    // A line number is one-based and must lie inside all four tables, with its flag set. A line
    // that fails this keeps its place and number on the axis but gets no columns.
    auto have = [&](int l) {
        const auto u = static_cast<std::size_t>(l - 1);
        return l >= 1 && u < FLAGS.size() && u < MEAN.size() && u < TMAX.size() && u < BRK.size() && FLAGS[u] != 0;
    };
    auto at = [](std::span<const float> a, int l) { return a[static_cast<std::size_t>(l - 1)]; };
    float top = 0.0f;
    for (int i = 0; i < nl; ++i) {
        const int l = LINES[static_cast<std::size_t>(i)];
        if (!have(l)) continue;
        // Half of BRK takes part because a mark is drawn at that height, and it has to fit the
        // scale.
        top = std::max({top, at(MEAN, l), at(TMAX, l), at(BRK, l) / 2.0f});
    }
    top = top * 1.01f / 1000.0f;
    // Nothing to scale (no line with columns): a scale of 0 to 1 kN keeps the
    // window of the picture non-empty.
    if (!(top > 0.0f)) top = 1.0f;
    float low = 0.0f, high = 0.0f, step = 0.0f;
    graphics::NICLAB(0.0f, top, 5, low, high, step);
    // The factors make the plot area exactly high - low tall, so one y unit is 1 kN and tensions
    // need no further scaling. With a range of 0 to 2000, wy is about 2857 and the area runs from
    // 514 to 2514.
    const float wx = static_cast<float>(std::max(nl, 1)) / 0.7f, wy = (high - low) / 0.7f;
    const float xa = 0.16f * wx, xb = 0.94f * wx, ya = 0.18f * wy, yb = 0.88f * wy;
    graphics::VPORT(VDRAW);
    const std::array<float, 4> win = IROT == 1 ? std::array<float, 4>{0.0f, wy, 0.0f, wx}
                                               : std::array<float, 4>{0.0f, wx, 0.0f, wy};
    graphics::WINDW(win);
    const float cw = wx / 70.0f, ch = wy / 40.0f;
    graphics::CSIZES(cw, ch);
    // Turning the page by 90 degrees would put the picture at negative x. The shift by wy brings
    // it back into the window, whose sides were swapped above, so the drawing below uses the same
    // coordinates either way.
    if (IROT == 1) {
        graphics::XLAT(wy, 0.0f);
        graphics::ROTAD(90.0f, 3);
    }
    graphics::BGNPIC(1);
    graphics::LINE(0.0f, wy, 0);
    graphics::LINE(0.0f, 0.0f, 1);
    graphics::LINE(wx, 0.0f, 1);
    graphics::LINE(wx, wy, 1);
    graphics::LINE(xa, ya, 0);
    graphics::LINE(xb, ya, 1);
    const float dx = (xb - xa) / static_cast<float>(std::max(nl, 1));
    for (int i = 0; i < nl; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // The centre of each slot, built on the previous one. XCOL hands the centres back to the
        // caller, and the column loop below reads them again.
        XCOL[u] = i == 0 ? xa + dx / 2.0f : XCOL[u - 1] + dx;
        graphics::LINE(XCOL[u] - 2.0f * cw, ya - 1.5f * ch, 0);
        graphics::CHARI(LINES[u], 3);
    }
    graphics::LINE(xb - 10.0f * cw, ya - 2.5f * ch, 0);
    graphics::CHARC("Line no.*.");
    graphics::LINE(xa, ya, 0);
    graphics::LINE(xa, yb, 1);
    graphics::LINE(xb, ya, 0);
    graphics::LINE(xb, yb, 1);
    // The small addition keeps rounding from losing the top tick. A range of 2000 in steps of 500
    // gives 5 ticks.
    const int nt = static_cast<int>((high - low) / step + 0.001f) + 1;
    for (int k = 1; k <= nt; ++k) {
        const float y = ya + static_cast<float>(k - 1) * step;
        graphics::LINE(xa - cw, y, 0);
        graphics::LINE(xa, y, 1);
        graphics::LINE(xa - 10.0f * cw, y - 0.3f * ch, 0);
        graphics::CHARF(low + static_cast<float>(k - 1) * step, 8, 1);
        graphics::LINE(xb, y, 0);
        graphics::LINER(cw, 0.0f, 1);
    }
    graphics::LINE(xa - 9.0f * cw, yb + 2.5f * ch, 0);
    graphics::CHARC("Tension*.");
    graphics::LINE(xa - 8.0f * cw, yb + 1.5f * ch, 0);
    graphics::CHARC("(kN)*.");
    // Each column takes a quarter of its slot, mean to the left of the centre and maximum to the
    // right, so half the slot stays free between neighbours. The aspect is that of the plot area
    // in window units, which HATCH needs because x counts slots and y counts kN.
    const float w = dx / 4.0f, sp = w / 3.3f, angle = plat::fm::quarter_pi_f, aspect = (xb - xa) / (yb - ya);
    auto column = [](float x0, float x1, float y0, float y1) {
        graphics::LINE(x0, y0, 0);
        graphics::LINE(x0, y1, 1);
        graphics::LINE(x1, y1, 1);
        graphics::LINE(x1, y0, 1);
    };
    for (int i = 0; i < nl; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const int l = LINES[u];
        if (!have(l)) continue;
        const float xc = XCOL[u];
        column(xc - w, xc, ya, ya + at(MEAN, l) / 1000.0f);
        const float ym = ya + at(TMAX, l) / 1000.0f;
        const std::array<float, 4> hx{xc, xc, xc + w, xc + w}, hy{ya, ym, ym, ya};
        HATCH(hx, hy, sp, angle, aspect);
        column(xc, xc + w, ya, ym);
        // Marks a third and a half of BRK across both columns, in kN: a value of 6000000 gives
        // 2000 and 3000. Values up to 1 get no marks.
        if (at(BRK, l) > 1.0f) {
            for (const float h : {ya + at(BRK, l) / 3000.0f, ya + at(BRK, l) / 2000.0f}) {
                graphics::LINE(xc - w, h, 0);
                graphics::LINER(2.0f * w, 0.0f, 1);
            }
        }
    }
    // The legend is stacked in fifths of the space below the line numbers. The box width is capped
    // because with a single line w would be almost a fifth of the page.
    const float b = ya - 1.5f * ch, lw = std::min(w, 0.05f * wx), x0 = 0.1f * wx;
    auto box = [&](float y0, float y1) {
        graphics::LINE(x0, y0, 0);
        graphics::LINE(x0, y1, 1);
        graphics::LINE(x0 + lw, y1, 1);
        graphics::LINE(x0 + lw, y0, 1);
        graphics::LINE(x0, y0, 1);
    };
    box(3.0f * b / 5.0f, 4.0f * b / 5.0f);
    graphics::LINE(x0 + lw + 2.0f * cw, 13.0f * b / 20.0f, 0);
    graphics::CHARC("Mean tension*.");
    box(b / 5.0f, 2.0f * b / 5.0f);
    const std::array<float, 4> hx{x0, x0, x0 + lw, x0 + lw}, hy{b / 5.0f, 2.0f * b / 5.0f, 2.0f * b / 5.0f, b / 5.0f};
    HATCH(hx, hy, sp, angle, aspect);
    graphics::LINE(x0 + lw + 2.0f * cw, b / 4.0f, 0);
    // The hatched columns are named by KIND: -1 for a specified point, 0 or more for the maximum.
    // Lower values leave the box without a caption.
    if (KIND == -1) graphics::CHARC("Tension at specified point*.");
    if (KIND >= 0) graphics::CHARC("Max. tension*.");
    graphics::ENDPIC();
    graphics::IDEN();
}

}  // namespace presentation
