// Drawing on a cairo context in whole pixels, shared by the screen and the
// printer devices: polylines with the device line styles, filled polygons,
// pixel rows, and texts in the device fonts.  Coordinates are pixels with
// the origin at the top left and y downwards; a point names the pixel whose
// centre is half a pixel further, so that a thin line lights exactly the
// pixels it passes through.  Antialiasing is off: what is drawn is exactly
// reproducible from pixel to pixel.  stroke() is the exception: it takes its
// points as they stand and antialiases them (the screen's lines).
//
//     Painter p(cr);                          // on an image or PDF surface
//     p.polyline(pts, rgb(255, 0, 0), 4, 1);  // a dashed red line
//
// Device fonts (face index 0-15): 0 Courier New, 1 Arial, 2 and 3 Times New
// Roman, 4-7 the same in bold, 8-15 the first eight in italic.  They are
// drawn with the Liberation fonts (Mono, Sans, Serif), whose widths are those
// of the faces they stand for, so texts measure the same on every machine.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace devices {

/// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;
[[nodiscard]] constexpr Rgb rgb(int r, int g, int b) {
    return (static_cast<Rgb>(r & 255) << 16) | (static_cast<Rgb>(g & 255) << 8) | static_cast<Rgb>(b & 255);
}

struct Pixel {
    double x = 0.0, y = 0.0;
};

/// The Liberation family, slant and weight that stand for device face FACE.
struct FaceChoice {
    const char* family;
    bool bold;
    bool italic;
};
[[nodiscard]] FaceChoice face_of(int face);
/// True when face index FACE maps to a fixed-pitch family.
[[nodiscard]] bool is_fixed_pitch(int face);

/// Dash lengths in pixels of line style STYLE (empty: solid): 3 dotted, 4
/// dashed, 5 dash-dot.  Each dash covers its length plus one pixel.
[[nodiscard]] std::span<const double> dash_of(int style);

class Painter {
public:
    explicit Painter(cairo_t* cr);
    /// Pen width factor: a line of width W is W x FACTOR pixels wide.
    void set_pen_factor(int factor) { pen_factor_ = factor < 1 ? 1 : factor; }
    /// A polyline in colour C with line style STYLE (0 nothing, 2 only the
    /// last point, 3-5 dashed, the others solid) and width W (at least 1).
    void polyline(std::span<const Pixel> p, Rgb c, int style, int w);
    /// A polyline through the points P as they stand (no whole pixels
    /// taken), antialiased, in colour C with line style STYLE and width W as
    /// polyline.  With GRID (every segment lies along x or y on pixel
    /// centres) its ends and corners are square, so that it lights the very
    /// pixels polyline lights; else they are round, which keeps small
    /// strokes of characters from ending in spikes.
    void stroke(std::span<const Pixel> p, Rgb c, int style, int w, bool grid);
    /// A polygon filled in FILL (even-odd rule), its one-pixel outline in LINE.
    void polygon(std::span<const Pixel> p, Rgb fill, Rgb line);
    /// Fills the rectangle of pixels X, Y (top left), WIDTH x HEIGHT.
    void rectangle(int x, int y, int width, int height, Rgb c);
    /// Text TEXT (Latin-1 codes) with its baseline start at P, turned by
    /// ANGLE tenths of a degree counter-clockwise, CELL pixels of cell height
    /// (ascent plus descent), shifted left by ALIGN thousandths of its width;
    /// drawn in C when DRAW.  With CELL_WIDTH above 0 the text keeps to
    /// character cells that many pixels wide: the font is scaled across so
    /// that a fixed-pitch face advances exactly one cell per character and a
    /// proportional face is narrowed when its text would run past its
    /// cells.  With SMOOTH the glyphs are antialiased (small texts stay
    /// legible), else drawn in whole pixels.  Returns the width in pixels.
    double text(std::string_view text, Pixel p, int face, double cell, bool skew, int angle, int align, Rgb c,
                bool draw, double cell_width = 0.0, bool smooth = false);

private:
    cairo_t* cr_;
    int pen_factor_ = 1;
};

/// One row of pixels of COLOURS starting at pixel X, Y of an image surface
/// (pixels outside the surface are left alone).
void pixel_row(cairo_surface_t* image, int x, int y, std::span<const Rgb> colours);

/// The colour of pixel X, Y of an image surface (0 outside it).
[[nodiscard]] Rgb pixel_at(cairo_surface_t* image, int x, int y);

/// Latin-1 text as UTF-8.
[[nodiscard]] std::string utf8_of_latin1(std::string_view text);

}  // namespace devices
