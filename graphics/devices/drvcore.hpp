// The order logic that the screen driver WSCDRV and the printer driver WPRDRV
// share: the mapping of window coordinates to pixels (WDVSTA), the pen and
// its polyline buffer, markers, device texts, area fills, colours and pixel
// rows.  Each driver keeps one DriverCore and hands the drawing to its window
// layer through a Canvas; the device windows, the set-up of output, the
// clears and the control requests are the drivers' own.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/devices/xscreen.hpp"

namespace devices {

/// Window and viewport of the current picture and whether the mapping made
/// from them is valid; shared by the screen and the printer drivers.
struct WdvstaArea {
    std::array<float, 4> WIN{1.0f, 0.5f, 1.0f, 0.5f};   // x extent, x centre, y extent, y centre
    std::array<float, 4> VPT{1.0f, 0.5f, 1.0f, 0.5f};
    bool VALID = false;
};
inline WdvstaArea WDVSTA;

/// The drawing operations of a window layer.
struct Canvas {
    void (*polyline)(std::span<const int> x, std::span<const int> y, int count, int colour, int style, int width);
    void (*fill)(std::span<const int> x, std::span<const int> y, int count, int colour, int mode);
    void (*pixel_row)(int x, int y, std::span<const int> colours, int count);
    void (*set_colours)(int first, std::span<const int> rgb, int count);
    int (*text)(std::string_view text, const TextBlock& tb, int angle, bool draw);
    /// A polyline at the pen's own positions, in pixels with their fractions
    /// (the whole pixel of a position is its truncation); a layer without it
    /// takes the whole pixels through POLYLINE.
    void (*polyline_at)(std::span<const float> x, std::span<const float> y, int count, int colour, int style,
                        int width) = nullptr;
};

inline constexpr int MAXBUF = 200;

struct DriverCore {
    // Mapping: x pixel = ax x + bx, y pixel = ay y + by; S the scale.
    float ax = 1.0f, bx = 0.0f, ay = 1.0f, by = 0.0f, S = 1.0f;
    float metres_per_unit = 0.001f;
    float px = 0.5f, py = 0.5f;          // last position (pixels)
    float c1x = 0.5f, c1y = 0.5f;        // first corner
    float c2x = 0.5f, c2y = 0.5f;        // second corner
    float tx = 0.0f, ty = 0.0f;          // end of the last text
    int pen = 0;                          // 0 drawing, 1 after a text, 2 moved
    std::array<int, MAXBUF> bufx{}, bufy{};
    std::array<float, MAXBUF> fbufx{}, fbufy{};   // the same points with their fractions
    int nbuf = 0, bcolour = 1, bstyle = 1, bwidth = 0;
    int colour = 1, lstyle = 1, lwidth = 0, mhalf = 0;
    float align = 0.0f, spacing = 1.0f, hfactor = 1.0f;
    int face = 0, charset = 0, fill = 0, bank = 0;
    bool filling = false;
    int ncol = 1;                         // number of colours - 1
    int npatterns = 0;
    int error = 0;                        // error word, 10 x error + severity
    int output = 0;                       // begin-output flag
    bool drawn = false;                   // something drawn since the last mark
    std::array<float, 16> place{};        // matrix placing the next placed string
};

/// The mapping coefficients from WDVSTA and the scale S.
void make_mapping(DriverCore& c);
/// Draws the polyline buffer (2 points or more) and empties it.
void flush_buffer(DriverCore& c, const Canvas& cv);
/// Fills the collected area and ends the fill, or draws the buffer.
void flush_output(DriverCore& c, const Canvas& cv);
/// Executes the order in ORDBLK when it is one of the shared ones (classes
/// 4, 5, 7, 11, 12 and class 8 except the clear); false for the others.
[[nodiscard]] bool core_order(DriverCore& c, const Canvas& cv);
/// Width in pixels of the text of N codes (one per word of ORDBLK.DATA) for
/// the baseline and up vectors BX, BY, UX, UY (pixels).
[[nodiscard]] int measure_text(DriverCore& c, const Canvas& cv, int n, float bx, float by, float ux, float uy);
/// Number of colours - 1 -> number of patterns.
[[nodiscard]] int pattern_count(int ncol);

}  // namespace devices
