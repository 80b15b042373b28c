// ASKTRF, TENCOL and TENALG: the file transfer-function question, the
// column plot of the maximum tensions and the tensions along the lines.
#include "tension/tenalg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/numutil.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "presentation/curveplots.hpp"
#include "presentation/plotframe.hpp"
#include "presentation/plotxt.hpp"
#include "model/moorsys.hpp"
#include "tension/saffac.hpp"

namespace tension {

namespace fio = plat::fio;
using model::MOORSYS;

namespace {

float by_line(std::span<const float> v, int il) {
    return il >= 1 && static_cast<std::size_t>(il) <= v.size() ? v[static_cast<std::size_t>(il - 1)] : 0.0f;
}

}  // namespace

int ASKTRF(int MAXVAL, int& ITRFIL) {
    dialogue::wr(1, 0,
                 {"Transfer function of line dynamics read from file may be used",
                  "ITRFIL = 0: Use transfer function computed by program",
                  "       > 0: Transf. func. read from file is used for lines with",
                  "            characteristic number LESS or EQUAL to ITRFIL"});
    const int st = dialogue::ask("Transfer func. read from file used by char. < or = ", 0.0f,
                                 static_cast<float>(MAXVAL), ITRFIL);
    // Only a negative status is passed on; a positive one becomes 0, so the caller need only test
    // for less than 0.
    return st < 0 ? st : 0;
}

// Fills the four caption lines and settles the device before any page is counted, so a refused
// device question leaves with nothing drawn. The drawing itself is done in the callback given to
// draw_plot_page.
void TENCOL(std::span<const int> IOPT, std::span<const int> SEL, int NSEL, std::span<const float> TENS,
            std::span<const float> MAXTOT, int IDYN, int MOTION, bool SCREEN) {
    namespace pr = presentation;
    int idev = SCREEN ? frame::UnitList{IOPT}.screen_device() : pr::file_device();
    std::string text(80, ' ');
    pr::PLOTXT.blank(64);
    static constexpr const char* kMotion[] = {"  Vessel motion: HF (1st order wave induced motion.)*.",
                                              "  Vessel motion: LF (slowdrift, induced by waves and wind).*.",
                                              " Vessel motion: HF + LF (1st order wave induced + slowdrift.*."};
    // The clamp keeps the index within 0..2: a MOTION of 0 or less takes the first text, one above
    // 3 the last.
    pr::PLOTXT.set(1, kMotion[std::clamp(MOTION, 1, 3) - 1]);
    pr::PLOTXT.set(2, IDYN != 0 ? "  ( including line dynamics )*." : "*.");
    pr::PLOTXT.set(3, " Levels corresponding to 1/3 and 1/2 of breaking strength*.");
    pr::PLOTXT.set(4, " of upper segments are indicated on the columns.*.");
    if (pr::ASKDEV(text, idev) < 0) return;
    int nplno = 0;
    // Only a plot for the file goes through the counter here; on the screen nplno stays 0.
    if (!SCREEN) frame::LINCNT(IOPT, 1, nplno);
    std::string title(50, ' ');
    plat::assign(title, std::string(13, ' ') + "MAXIMUM LINE TENSION*.");
    // Per line number: intact flag and the breaking strength of the upper
    // segment (every line carries its characteristic's top-segment load).
    std::vector<int> intact(static_cast<std::size_t>(model::MXLIN), 0);
    std::vector<float> brk(static_cast<std::size_t>(model::MXLIN), 0.0f);
    // Both tables cover all line numbers up to MXLIN, not just the selected ones, so that they can
    // be looked up with the numbers held in SEL.
    for (int il = 1; il <= model::MXLIN; ++il) {
        intact[static_cast<std::size_t>(il - 1)] = MOORSYS.intact(il);
        brk[static_cast<std::size_t>(il - 1)] = MOORSYS.brklin(il);
    }
    // The count may exceed neither SEL, or first(nl) below would be out of range, nor the 100
    // places of work. An NSEL of 120 with 150 entries in SEL gives 100, a negative one 0.
    const int nl = std::clamp(NSEL, 0, static_cast<int>(std::min<std::size_t>(SEL.size(), 100)));
    std::array<float, 100> work{};
    pr::draw_plot_page(IOPT, idev, nplno, title, pr::PLOTXT.text, 4, [&](const pr::PlotPage& pg) {
        pr::dtens(pg.irot, pg.draw, IDYN, SEL.first(static_cast<std::size_t>(nl)), intact, nl, TENS, MAXTOT, brk, work);
    });
}

// Works line by line: choose the tension to solve at, let LICONF find the node positions, tensions
// and angles, then print the line's summary and its segments. Lines that are not intact, or whose
// numbers are out of range, are passed over without a message.
void TENALG(std::span<const int> IOPT, int IDYN, std::span<const linestatics::LineDefinition> LINES,
            std::span<const float> MAXTOT, std::span<const float> STAT, std::string_view CMODE, float ZVES, int& IERR) {
    const int irep = frame::UnitList{IOPT}.report(), iscr = frame::UnitList{IOPT}.screen();
    // Three letters in any case decide, so "max" and "Maximum" both match. The mode changes only
    // the printed wording, not the figures.
    std::string mode(CMODE.substr(0, std::min<std::size_t>(3, CMODE.size())));
    std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool mx = mode == "MAX";
    IERR = 0;
    for (const linestatics::LineDefinition& line : LINES) {
        const int il = line.il;
        if (il < 1 || il > model::MXLIN || MOORSYS.intact(il) == 0) continue;
        if (line.ic < 1 || line.ic > model::MXCHA) continue;
        // A characteristic given as a table has no configuration to follow.
        if (line.linpty != 2 && line.linpty != 3) continue;
        float t = 0.0f, d = 0.0f;
        // With dynamics the shape is solved at the static tension t, and the increment d is added
        // to each printed tension afterwards. A static 1000 kN and a total of 1300 kN give d = 300
        // kN along the whole line. Without dynamics d stays 0 and the shape is solved at the total
        // itself.
        if (IDYN != 0) {
            t = by_line(STAT, il);
            if (t == 0.0f) continue;
            d = by_line(MAXTOT, il) - t;
        } else {
            t = by_line(MAXTOT, il);
        }
        // Nodes count from 1 at the anchor to nnel + 1 at the upper end, one more than the
        // elements.
        const int npt = line_points(line);
        const int nnel = npt - 1;
        plat::Array2<float> x(3, npt);
        plat::Array1<float> ten(npt), ang(npt), q(npt);
        const float ztop = line.tpx3 + ZVES, zanc = line.x3ganc;
        float hf = 0.0f;
        // This method needs the horizontal force at the top as well, so it is found from the
        // tension before LICONF is called; for the other method hf goes in as 0.
        if (line.linpty == 3) {
            std::array<float, 3> f{};
            linestatics::GET_LINESTATICS_FROM_TENSION(il, t, zanc - ztop, nullptr, &f, nullptr, nullptr);
            hf = f[0];
        }
        // ttop is a copy, so t still holds the chosen tension when top is formed below. Of the
        // scalars set here, only tanc and cerr are read after the call.
        float xl = 0, ttop = t, ty = 0, tv = 0, su = 0, bl = 0, tanc = 0, atop = 0;
        int ibtel = 0, cerr = 0;
        linestatics::LICONF({.line = line, .ibcond = 1, .depth2 = ztop, .ielmod = 0, .xnode = x, .tnode = ten,
                             .anode = ang, .fourth = q, .xhor = xl, .ttop = ttop, .thtop = hf, .ty = ty, .tvtop = tv,
                             .suslen = su, .botlen = bl, .tlow = tanc, .iopt = 0, .atop = atop, .ibtel = ibtel,
                             .iunit = iscr, .ierr = cerr});
        IERR = cerr;
        // A line whose configuration fails prints nothing, and the loop goes on to the next one.
        if (cerr != 0) continue;
        // Degrees are for printing only; the sines and cosines below take the radians in ang.
        const float a1 = ang(nnel + 1) * plat::fm::rad_to_deg_f, a0 = ang(1) * plat::fm::rad_to_deg_f;
        const float top = t + d;
        int cnt = 0;
        frame::LINCNT(IOPT, 0, cnt);
        fio::write(irep, "(/,/,2X,A,/,2X,A,/)",
                   mx ? "*  Maximum tensions along the line *" : "*  Minimum tensions along the line *",
                   std::string(36, '-'));
        fio::write(irep, "(2X,A,I7)", "Line number .................................. :", il);
        const char* kn = "(2X,A,F8.1,A)";
        fio::write(irep, kn, "Top Tension .................................. :", top / 1000.0f, " kN");
        // The angle is measured from the vertical, so the sine gives the horizontal part: 1000 kN
        // at 60 degrees is 866 kN across and 500 kN up or down.
        fio::write(irep, kn, "Horizontal Component of Top Tension  ......... :",
                   std::fabs(top * std::sin(ang(nnel + 1))) / 1000.0f, " kN");
        fio::write(irep, kn, "Vertical Component of Top Tension ............ :",
                   std::fabs(top * std::cos(ang(nnel + 1))) / 1000.0f, " kN");
        fio::write(irep, kn, "Tension at Anchor ............................ :", (tanc + d) / 1000.0f, " kN");
        fio::write(irep, kn, "Angle at Upper End from vertical ............. :", a1, " deg");
        fio::write(irep, kn, "Angle at Anchor from vertical ................ :", a0, " deg");
        // Segment by segment from the anchor up: the largest tension at its
        // ends, the lower end taken above the segment's buoy (the buoy's net
        // upward force at the node's depth added to the vertical component).
        int k0 = 1;
        for (int j = 1; j <= static_cast<int>(line.segments.size()); ++j) {
            const linestatics::SegmentDefinition& seg = line.segment(j);
            // Neighbouring segments share a node: with 10 and 20 elements the first spans nodes 1
            // to 11, the second 11 to 31. The limit npt keeps k1 inside the arrays, and a negative
            // nel counts as 0.
            const int k1 = std::min(k0 + std::max(seg.nel, 0), npt);
            float tl = ten(k0);
            const int ib = seg.ibuoy;
            if (ib > 0 && ib <= linestatics::kMaxBuoys) {
                const linestatics::BuoyDefinition& buoy = line.buoy(ib);
                const int nfz = std::clamp(buoy.nfz, 0, linestatics::kMaxBuoyPoints);
                std::array<float, linestatics::kMaxBuoyPoints> zb{}, fb{};
                for (int k = 1; k <= nfz; ++k) zb[k - 1] = buoy.zbuoy(k), fb[k - 1] = buoy.fbuoy(k);
                float b = 0.0f;
                int lerr = 0;
                frame::LINEEX(zb, fb, nfz, x(3, k0), 0.0f, 0.0f, 2, 2, iscr, b, lerr);
                // The break leaves only the segment loop: this line's remaining segments go
                // unprinted, and the next line is still worked through.
                if (lerr < 0 || nfz < 1) {
                    IERR = -1;
                    break;
                }
                // The buoy changes only the vertical part. With 300 kN across, 400 kN vertical and
                // a buoy force of 320 kN, the tension goes from 500 kN to 780 kN.
                const float h = tl * std::sin(ang(k0)), v = tl * std::cos(ang(k0)) + b;
                tl = std::sqrt(h * h + v * v);
            }
            fio::write(irep, "(2X,A,I2,A,F8.1,A)", mx ? "Maximum tension in segment no " : "Minimum tension in segment no ",
                       j, " ............. :", (std::max(tl, ten(k1)) + d) / 1000.0f, " kN");
            // The upper node of this segment is the lower node of the next, so k0 must move on
            // even when a segment has no elements.
            k0 = k1;
        }
    }
}

}  // namespace tension
