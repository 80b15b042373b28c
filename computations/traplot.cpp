// The transient plots: their texts, time axis, ranges and arrow strokes; the
// drawing itself waits for the graphics library.
#include "computations/traplot.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/fio.hpp"

namespace computations {

namespace fio = plat::fio;

namespace {

int screen_unit(std::span<const int> units) { return units.size() >= 2 ? units[1] : 6; }

void not_in_build(std::span<const int> units, std::string_view what) {
    fio::write(screen_unit(units), "(1X,A,A)", what, " is not in this build");
}

}  // namespace

TransientPlotTexts transient_motion_plot_texts(float arrowdt, const std::string& first) {
    TransientPlotTexts t;
    t.title = std::string(14, ' ') + "TRANSIENT MOTION*.";
    t.figure[0] = first;
    t.figure[1] = "  The arrows indicate the vessel heading.*.";
    t.figure[2] = fio::format("(2X,'Time interval between arrows :',F8.1,' seconds*.')", arrowdt);
    t.figure[3] = "*.";
    return t;
}

TransientPlotTexts transient_tension_plot_texts(int line) {
    TransientPlotTexts t;
    t.title = std::string(9, ' ') + "LINE TENSION DURING TRANSIENT*.";
    t.figure[0] = fio::format("(2X,'Tension in line no:',I4,'*.')", line);
    t.figure[1] = t.figure[2] = t.figure[3] = "*.";
    return t;
}

void transient_time_axis(float dt, std::span<float> time) {
    float t = 0.0f;
    for (float& v : time) {
        v = t;
        t += dt;
    }
}

void PRE_NICLAB(float& vmin, float& vmax) {
    if (vmax != vmin) return;
    if (vmin == 0.0f) {
        vmin = 0.0f;
        vmax = 1.0f;
    } else if (vmin > 0.0f) {
        vmin *= 0.99f;
        vmax *= 1.01f;
    } else {
        vmin *= 1.01f;
        vmax *= 0.99f;
    }
}

std::array<std::array<float, 4>, 3> DARROW(float pi, float x, float y, float angle, float length) {
    const float h = length / 2.0f, head = 0.15f * length;
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float tx = x + h * ca, ty = y + h * sa;
    const float a1 = angle + 0.75f * pi, a2 = angle + 1.25f * pi;
    return {{{x - h * ca, y - h * sa, tx, ty},
             {tx, ty, tx + head * std::cos(a1), ty + head * std::sin(a1)},
             {tx, ty, tx + head * std::cos(a2), ty + head * std::sin(a2)}}};
}

int transient_arrow_count(int nt, int every) { return every > 0 && nt > 0 ? (nt + every - 1) / every : 0; }

void PLTRMO(std::span<const int> units, float /*pi*/, std::span<const float> /*north*/,
            std::span<const float> /*east*/, std::span<const float> /*yaw*/,
            std::span<const std::string, 4> /*figtexts*/, int /*nt*/, float /*dt*/, float /*fixnorth*/,
            float /*fixeast*/, bool /*screen*/) {
    // With the plot frame: ASKDEV, the plot number, the frame with the texts of
    // transient_motion_plot_texts and the drawing of the track (DTRAMO).
    not_in_build(units, "The transient motion plot");
}

void PLTRTI(int /*device*/, std::span<const int> units, const std::string& /*title*/,
            std::span<const std::string, 3> /*labels*/, std::span<const std::string, 4> /*figtexts*/,
            std::span<const float> /*s1*/, std::span<const float> /*s2*/, std::span<const float> /*s3*/, int nt,
            float dt, std::span<float> time, bool /*screen*/) {
    transient_time_axis(dt, time.first(std::min<std::size_t>(time.size(), static_cast<std::size_t>(std::max(nt, 0)))));
    not_in_build(units, "The transient time-series plot");
}

void PLTRTE(std::span<const int> units, int nt, float dt, std::span<const float> /*tension*/, std::span<float> time,
            int /*line*/, bool /*screen*/) {
    transient_time_axis(dt, time.first(std::min<std::size_t>(time.size(), static_cast<std::size_t>(std::max(nt, 0)))));
    not_in_build(units, "The line tension plot");
}

}  // namespace computations
