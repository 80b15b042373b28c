// Pixel-exact cairo drawing of the screen and printer devices: polylines
// with the device line styles, polygons, pixel rows and device-font texts.
#include "graphics/devices/paint.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/fmath.hpp"

namespace devices {
namespace {

constexpr double k_pi = plat::fm::pi;

void set_colour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}

// These stand at namespace scope because dash_of returns spans onto them, which must stay valid
// after the call.
constexpr std::array<double, 2> k_dotted = {1.0, 3.0};
constexpr std::array<double, 2> k_dashed = {5.0, 3.0};
constexpr std::array<double, 4> k_dashdot = {5.0, 3.0, 1.0, 3.0};

}  // namespace

// The remainder by 4 gives the family, the upper half of each group of eight is bold, and 8 and up
// is italic. Face 13 is thus Liberation Sans, bold and italic. An index out of range falls back to
// face 0.
FaceChoice face_of(int face) {
    if (face < 0 || face > 15) face = 0;
    static constexpr std::array<const char*, 4> families = {"Liberation Mono", "Liberation Sans", "Liberation Serif",
                                                            "Liberation Serif"};
    return {families[static_cast<std::size_t>(face % 4)], (face % 8) >= 4, face >= 8};
}

// The string_view makes this compare the characters and not the two pointers.
bool is_fixed_pitch(int face) { return std::string_view(face_of(face).family) == "Liberation Mono"; }

std::span<const double> dash_of(int style) {
    switch (style) {
        case 3: return k_dotted;
        case 4: return k_dashed;
        case 5: return k_dashdot;
        default: return {};
    }
}

// The context is borrowed: the painter never destroys it, so it must outlive the painter. The
// setting made here holds for all methods, since each one that changes the state saves and
// restores it.
Painter::Painter(cairo_t* cr) : cr_(cr) { cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE); }

void Painter::polyline(std::span<const Pixel> p, Rgb c, int style, int w) {
    if (style == 0 || p.empty()) return;
    cairo_save(cr_);
    set_colour(cr_, c);
    cairo_set_line_width(cr_, static_cast<double>(std::max(w, 1) * pen_factor_));
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    // A dash of length L with square caps covers L + 1 pixels; the gaps
    // shrink by one pixel each, so the dash array is given without the caps.
    const auto dash = dash_of(style);
    if (!dash.empty()) cairo_set_dash(cr_, dash.data(), static_cast<int>(dash.size()), 0.0);
    // An odd width is centred on the pixel centre, an even one on the pixel edge, so that both
    // cover whole pixels. Width 3 at pixel 10 covers 9 to 11, and width 2 covers 9 and 10.
    const double odd = (std::max(w, 1) * pen_factor_) % 2 == 1 ? 0.5 : 0.0;
    if (style == 2) {
        const Pixel& q = p.back();
        cairo_rectangle(cr_, std::floor(q.x), std::floor(q.y), 1.0, 1.0);
        cairo_fill(cr_);
    } else if (p.size() == 1) {
        // Cairo strokes nothing for a path that is only a move, so a lone point is filled as a
        // one-pixel square, whatever the width.
        cairo_rectangle(cr_, std::floor(p[0].x), std::floor(p[0].y), 1.0, 1.0);
        cairo_fill(cr_);
    } else {
        // floor, unlike a cast to int, also takes negative positions to the pixel on their left:
        // -0.3 belongs to pixel -1.
        cairo_move_to(cr_, std::floor(p[0].x) + odd, std::floor(p[0].y) + odd);
        for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr_, std::floor(p[i].x) + odd, std::floor(p[i].y) + odd);
        cairo_stroke(cr_);
    }
    cairo_restore(cr_);
}

void Painter::stroke(std::span<const Pixel> p, Rgb c, int style, int w, bool grid) {
    if (style == 0 || p.empty()) return;
    if (style == 2 || p.size() == 1) {
        // A single point: the pixel under it, as polyline lights it.
        const Pixel& q = style == 2 ? p.back() : p.front();
        // Style 1 with one point leads straight to the single-pixel case of polyline, without
        // antialiasing.
        polyline(std::span<const Pixel>(&q, 1), c, 1, w);
        return;
    }
    cairo_save(cr_);
    // The change of antialiasing ends with the restore below, so later calls draw in whole pixels
    // again.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    set_colour(cr_, c);
    cairo_set_line_width(cr_, static_cast<double>(std::max(w, 1) * pen_factor_));
    cairo_set_line_cap(cr_, grid ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, grid ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    const auto dash = dash_of(style);
    if (!dash.empty()) cairo_set_dash(cr_, dash.data(), static_cast<int>(dash.size()), 0.0);
    cairo_move_to(cr_, p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr_, p[i].x, p[i].y);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Painter::polygon(std::span<const Pixel> p, Rgb fill, Rgb line) {
    if (p.size() < 2) return;
    cairo_save(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    // The half pixel puts the one-pixel outline on pixel centres, where it lights whole pixels.
    cairo_move_to(cr_, std::floor(p[0].x) + 0.5, std::floor(p[0].y) + 0.5);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr_, std::floor(p[i].x) + 0.5, std::floor(p[i].y) + 0.5);
    cairo_close_path(cr_);
    set_colour(cr_, fill);
    // The path has to survive the fill because the outline is stroked along the same one.
    cairo_fill_preserve(cr_);
    set_colour(cr_, line);
    cairo_set_line_width(cr_, 1.0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Painter::rectangle(int x, int y, int width, int height, Rgb c) {
    cairo_save(cr_);
    set_colour(cr_, c);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// The font is set to the wanted cell height, fitted to the character cells if asked, measured, and
// then drawn. Measuring without DRAW takes the same steps, so the width returned is the one a
// drawn text has. Empty text or a cell height of 0 or less gives 0.
double Painter::text(std::string_view text, Pixel p, int face, double cell, bool skew, int angle, int align, Rgb c,
                     bool draw, double cell_width, bool smooth) {
    if (text.empty() || cell <= 0.0) return 0.0;
    const FaceChoice f = face_of(face);
    cairo_save(cr_);
    cairo_select_font_face(cr_, f.family, (f.italic || skew) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The face's ascent plus descent per em, read unhinted at a large size.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, fo);
    cairo_set_font_size(cr_, 1000.0);
    cairo_font_extents_t fe{};
    cairo_font_extents(cr_, &fe);
    // If ascent and descent add up to 1130 at size 1000, this is 1.13, and a cell of 22.6 pixels
    // needs size 20.
    const double per_unit = (fe.ascent + fe.descent) / 1000.0;
    const double size = per_unit > 0.0 ? cell / per_unit : cell;
    cairo_set_font_size(cr_, size);
    cairo_font_options_destroy(fo);
    const std::string u = utf8_of_latin1(text);
    cairo_text_extents_t te{};
    cairo_text_extents(cr_, u.c_str(), &te);
    if (cell_width > 0.0 && te.x_advance > 0.0) {
        // The caller's layout counts in cells of CELL_WIDTH pixels; the
        // face's own width at this height may be wider.  A fixed-pitch face
        // is scaled across to fill its cells exactly (columns stay in line);
        // a proportional one only narrowed so it never leaves them.
        const double cells = cell_width * static_cast<double>(text.size());
        // Five characters in cells of 10 have 50 pixels. An advance of 60 is narrowed by 0.83 in
        // either kind of face, while one of 40 is widened by 1.25 only in a fixed-pitch face.
        double across = cells / te.x_advance;
        if (!is_fixed_pitch(face)) across = std::min(across, 1.0);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, size * across, size);
        cairo_set_font_matrix(cr_, &m);
        // The new matrix changes the advance, so the text is measured again for the width and the
        // alignment.
        cairo_text_extents(cr_, u.c_str(), &te);
    }
    const double width = std::round(te.x_advance);
    if (draw) {
        set_colour(cr_, c);
        // The origin moves to the baseline start before the turn, so that the alignment shift
        // below runs along the turned text. Width 80 with align 500 shifts it by 40 pixels.
        cairo_translate(cr_, std::floor(p.x), std::floor(p.y));
        // With y pointing down, cairo turns clockwise for positive angles, hence the minus sign.
        if (angle != 0) cairo_rotate(cr_, -angle / 10.0 * k_pi / 180.0);
        cairo_move_to(cr_, -std::round(width * align / 1000.0), 0.0);
        cairo_show_text(cr_, u.c_str());
    }
    cairo_restore(cr_);
    return width;
}

void pixel_row(cairo_surface_t* image, int x, int y, std::span<const Rgb> colours) {
    // Pending drawing must reach the image before its memory is touched, and cairo must be told of
    // the change afterwards, or it may go on with stale contents.
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (data == nullptr || y < 0 || y >= h) return;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const long px = x + static_cast<long>(i);
        if (px < 0 || px >= w) continue;
        // The stride counts bytes, so the row is found on the byte pointer before it is read as
        // 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        row[px] = 0xff000000u | colours[i];
    }
    cairo_surface_mark_dirty(image);
}

Rgb pixel_at(cairo_surface_t* image, int x, int y) {
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    if (data == nullptr || x < 0 || y < 0 || x >= w || y >= h) return 0;
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                                      cairo_image_surface_get_stride(image));
    // The top byte is masked off, so the result compares directly with an Rgb. Black pixels and
    // places outside the image both give 0.
    return row[x] & 0xffffffu;
}

std::string utf8_of_latin1(std::string_view text) {
    std::string u;
    for (char ch : text) {
        // Plain char may be signed, and a code above 127 would then be negative and pass the test
        // for ASCII.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 128) {
            u.push_back(static_cast<char>(c));
        } else {
            // Each code from 128 up becomes two bytes, the top two bits in the first and the low
            // six in the second: 228 gives 0xC3 0xA4.
            u.push_back(static_cast<char>(0xc0 | (c >> 6)));
            u.push_back(static_cast<char>(0x80 | (c & 63)));
        }
    }
    return u;
}

}  // namespace devices
