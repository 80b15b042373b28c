// The characteristic plot (PLTCHA) and the line profile plot (PLTPRO).  Both
// draw in the plot frame through the graphics library; in a build without
// them the plot is announced as missing in one line on the screen and the
// dialogue goes on.
#include <string>

#include "linestatics/singleline/singleline.hpp"
#include "platform/fio.hpp"

namespace singleline {

namespace fio = plat::fio;

namespace {

// The screen unit: element 2 of the unit table (6 when the table is too short).
int screen_unit(std::span<const int> units) { return units.size() >= 2 ? units[1] : 6; }

void not_in_build(std::span<const int> units, std::string_view what) {
    fio::write(screen_unit(units), "(1X,A,A)", what, " is not in this build");
}

}  // namespace

PlotTexts characteristic_plot_texts(int IL, int IFLAG, float WDEPTH) {
    PlotTexts t;
    t.title = std::string(14, ' ') + "LINE CHARACTERISTIC*.";
    t.figure[0] = fio::format("(4X,A,I3,A)", "Tension/displacement characteristics of line no. :", IL, "*.");
    t.figure[1] = "";
    t.figure[2] = "    Total and horizontal tension  (solid and dashed line)*.";
    t.figure[3] = IFLAG == 1 ? std::string("*.") : fio::format("(4X,A,F8.1,A)", "Net water depth", WDEPTH, " m*.");
    return t;
}

PlotTexts profile_plot_texts(int LINENO, float TENS, float X1, float DEPTH1) {
    PlotTexts t;
    t.title = std::string(16, ' ') + "LINE PROFILE*.";
    t.figure[0] =
        fio::format("(4X,A,I3,A,F9.1,A)", "Profile of line No.", LINENO, " for tension", TENS / 1000.0f, " kN.*.");
    t.figure[1] = fio::format("(4X,A,F8.1,A)", "Horizontal distance to anchor", X1, " m.*.");
    t.figure[2] = fio::format("(4X,A,F8.1,A)", "Water depth ", DEPTH1, " m.*.");
    t.figure[3] = "*.";
    return t;
}

void PLTCHA(std::span<const int> IUNIT, std::string& /*TEXT*/, int /*unused*/, int /*IL*/, int /*IFLAG*/,
            float /*WDEPTH*/, std::span<const float> /*TENS*/, std::span<const float> /*TH*/,
            std::span<const float> /*XL*/, int /*NP*/, std::span<float> /*WORK*/, bool /*SCREEN*/, int /*LTEXT*/) {
    // With the plot frame: ASKDEV, the plot number, the frame with the texts of
    // characteristic_plot_texts and the drawing DCHAR.
    not_in_build(IUNIT, "The line characteristic plot");
}

void PLTPRO(std::span<const int> IUNIT, std::string& /*TEXT*/, int /*unused*/, int /*LINENO*/,
            std::span<const float> /*X*/, std::span<const float> /*ELEV*/, int /*N*/, int /*NSEG*/, int /*LD*/,
            std::span<const int> /*SEG*/, int /*ITD*/, float /*TENS*/, float /*ANBOT*/, bool /*SCREEN*/) {
    // With the plot frame: the texts of profile_plot_texts, ASKDEV, "Xmax on
    // plot (m)", "Equal scaling of axes?", the frame and the drawing DPROF.
    not_in_build(IUNIT, "The line profile plot");
}

}  // namespace singleline
