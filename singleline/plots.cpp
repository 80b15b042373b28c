// The characteristic plot (PLTCHA) and the line profile plot (PLTPRO), both
// on a page of the plot frame.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "frame/prtcom.hpp"
#include "singleline/singleline.hpp"
#include "platform/fio.hpp"
#include "presentation/lineplots.hpp"
#include "presentation/plotframe.hpp"
#include "presentation/plotxt.hpp"

namespace singleline {

namespace fio = plat::fio;

PlotTexts characteristic_plot_texts(int IL, int IFLAG, float WDEPTH) {
    PlotTexts t;
    t.title = std::string(14, ' ') + "LINE CHARACTERISTIC*.";
    t.figure[0] = fio::format("(4X,A,I3,A)", "Tension/displacement characteristics of line no. :", IL, "*.");
    t.figure[1] = "";
    t.figure[2] = "    Total and horizontal tension  (solid and dashed line)*.";
    // With IFLAG 1 the fourth line carries no depth and WDEPTH goes unused; any other value prints
    // it.
    t.figure[3] = IFLAG == 1 ? std::string("*.") : fio::format("(4X,A,F8.1,A)", "Net water depth", WDEPTH, " m*.");
    return t;
}

PlotTexts profile_plot_texts(int LINENO, float TENS, float X1, float DEPTH1) {
    PlotTexts t;
    t.title = std::string(16, ' ') + "LINE PROFILE*.";
    // TENS comes in newtons and is printed in kilonewtons: 1250000 appears as 1250.0.
    t.figure[0] =
        fio::format("(4X,A,I3,A,F9.1,A)", "Profile of line No.", LINENO, " for tension", TENS / 1000.0f, " kN.*.");
    t.figure[1] = fio::format("(4X,A,F8.1,A)", "Horizontal distance to anchor", X1, " m.*.");
    t.figure[2] = fio::format("(4X,A,F8.1,A)", "Water depth at anchor", DEPTH1, " m.*.");
    t.figure[3] = "*.";
    return t;
}

void PLTCHA(std::span<const int> IUNIT, std::string& TEXT, int IL, int IFLAG, float WDEPTH, std::span<const float> TENS,
            std::span<const float> TH, std::span<const float> XL, int NP, std::span<float> WORK, bool SCREEN) {
    namespace pr = presentation;
    // The shortest array, WORK included, limits the point count, and a negative NP becomes 0. NP =
    // 50 with a WORK of 40 plots 40 points.
    const int np = std::clamp(NP, 0, static_cast<int>(std::min({TENS.size(), TH.size(), XL.size(), WORK.size()})));
    int idev = SCREEN ? frame::UnitList{IUNIT}.screen_device() : pr::file_device();
    const PlotTexts t = characteristic_plot_texts(IL, IFLAG, WDEPTH);
    pr::PLOTXT.blank(64);
    // PLOTXT is shared by the plots, so it is blanked first and must be filled before
    // draw_plot_page reads its text. Its lines count from 1, the figure array from 0.
    for (int i = 1; i <= 4; ++i) pr::PLOTXT.set(i, t.figure[static_cast<std::size_t>(i - 1)].view());
    // A negative result ends the call before a page is counted or drawn.
    if (pr::ASKDEV(TEXT, idev) < 0) return;
    int nplno = 0;
    if (!SCREEN) frame::LINCNT(IUNIT, 1, nplno);
    // DCHAR takes TH before TENS, the reverse of this function's own parameter order. Both are
    // float spans, so a swap would compile unnoticed.
    pr::draw_plot_page(IUNIT, idev, nplno, t.title.view(), pr::PLOTXT.text, 4,
                       [&](const pr::PlotPage& pg) { pr::DCHAR(pg.irot, pg.draw, TH, TENS, XL, np, WORK); });
}

void PLTPRO(std::span<const int> IUNIT, std::string& TEXT, int LINENO, std::span<const float> X,
            std::span<const float> ELEV, int N, int NSEG, int LD, std::span<const int> SEG, int ITD, float TENS,
            float ANBOT, bool SCREEN) {
    // The qualifier is needed: a plain PLTPRO here would name this very function and call it
    // without end.
    presentation::PLTPRO(IUNIT, TEXT, LINENO, X, ELEV, N, NSEG, LD, SEG, ITD, TENS, ANBOT, SCREEN);
}

}  // namespace singleline
