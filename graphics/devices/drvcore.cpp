// Order logic shared by the screen and printer drivers: mapping, pen and
// polyline buffer, markers, device texts, area fills and colours.
#include "graphics/devices/drvcore.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/kernel/ordblk.hpp"
#include "platform/run.hpp"
#include "platform/fmath.hpp"

namespace devices {
namespace {

using graphics::ORDBLK;

constexpr double k_pi = plat::fm::pi;

// Replacement characters of the national character sets 2-11 for the codes
// 35 36 64 91 92 93 94 96 123 124 125 126.
constexpr std::array<int, 12> k_national_codes = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// The row is charset - 2 and the column is the code's place in k_national_codes. In set 4, code 91
// (column 3) becomes 196. An entry equal to its own code means the character stays as it is.
constexpr std::array<std::array<int, 12>, 10> k_national = {{
    {35, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 175},
    {35, 164, 64, 196, 214, 197, 94, 96, 228, 246, 229, 175},
    {35, 36, 167, 196, 214, 220, 94, 96, 228, 246, 252, 223},
    {163, 36, 224, 176, 231, 167, 94, 96, 233, 249, 232, 168},
    {163, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 175},
    {163, 36, 167, 176, 231, 233, 94, 249, 224, 242, 232, 236},
    {163, 36, 167, 161, 209, 191, 94, 96, 176, 241, 231, 126},
    {35, 36, 167, 195, 199, 213, 94, 96, 227, 231, 245, 176},
    {167, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 126},
    {35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},
}};

// Marker strokes on the 0-4 grid; -1 separates strokes.
struct Stroke {
    std::vector<int> p;   // x0 y0 x1 y1 ...
};
// The outer index is the marker type. The table is built once, on the first call, and each stroke
// is drawn by marker() as a polyline of its own around the grid centre 2, 2.
const std::vector<std::vector<Stroke>>& marker_table() {
    static const std::vector<std::vector<Stroke>> t = {
        {{{1, 1, 1, 3, 3, 3, 3, 1, 1, 1}}},
        {{{0, 0, 4, 0, 2, 4, 0, 0}}},
        {{{2, 0, 4, 4, 0, 4, 2, 0}}},
        {{{2, 0, 2, 4}}, {{0, 2, 4, 2}}},
        {{{0, 0, 4, 4}}, {{0, 4, 4, 0}}},
        {{{0, 0, 4, 0, 4, 4, 0, 4, 0, 0}}},
        {{{2, 0, 4, 2, 2, 4, 0, 2, 2, 0}}},
        {{{1, 0, 3, 0, 4, 1, 4, 3, 3, 4, 1, 4, 0, 3, 0, 1, 1, 0}}},
        {{{2, 0, 2, 4}}, {{0, 2, 4, 2}}, {{0, 0, 4, 4}}, {{0, 4, 4, 0}}},
    };
    return t;
}

// Whole pixels of V, held within what an integer and the drawing take (a
// point far outside the surface stays far outside it).
int trunc_int(float v) {
    // Only a NaN differs from itself. It must be caught before the clamp, which would pass it on
    // to an undefined float to int conversion.
    if (!(v == v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1.0e8f, 1.0e8f)));
}

// V held within the same bounds, its fraction kept.
float held(float v) {
    if (!(v == v)) return 0.0f;
    return std::clamp(v, -1.0e8f, 1.0e8f);
}

// Point K of the polyline buffer: the pixel position X, Y.
void put_point(DriverCore& c, int k, float x, float y) {
    // Both forms are stored so that flush_buffer can pick either. K is not checked here and nbuf
    // is left to the caller, who must keep K below MAXBUF.
    const auto i = static_cast<std::size_t>(k);
    c.bufx[i] = trunc_int(x);
    c.bufy[i] = trunc_int(y);
    c.fbufx[i] = held(x);
    c.fbufy[i] = held(y);
}

// Subcodes up to 2 move the pen, 3 draws to the point, and 5 and 9 set the corners that text()
// reads as baseline end and up vector. A move only marks the pen; the buffered line stays until
// the next draw or flush.
void position(DriverCore& c, const Canvas& cv, int sub, float x, float y) {
    const float X = c.ax * x + c.bx, Y = c.ay * y + c.by;
    if (sub <= 2) {
        if (!c.filling) c.pen = 2;
        c.px = X;
        c.py = Y;
        return;
    }
    if (sub == 3) {
        if (c.filling) {
            // The outline starts where the pen was moved to.
            if (c.nbuf == 0) {
                // The first drawn point of an area therefore stores two vertices, the starting
                // position and the point itself.
                put_point(c, 0, c.px, c.py);
                c.nbuf = 1;
            }
            // An outline cannot be flushed halfway, so once the buffer is full each further point
            // replaces the last entry, and nbuf never passes MAXBUF.
            const int k = std::min(c.nbuf, MAXBUF - 1);
            put_point(c, k, X, Y);
            c.nbuf = k + 1;
            c.px = X;
            c.py = Y;
            return;
        }
        // All points in the buffer share one colour, width and style, kept in bcolour, bwidth and
        // bstyle. The old points must go out before these change, because flush_buffer draws with
        // them.
        if (c.colour != c.bcolour || c.lwidth != c.bwidth) {
            if (c.nbuf >= 2) {
                flush_buffer(c, cv);
                c.pen = 2;
            }
            c.bcolour = c.colour;
            c.bwidth = c.lwidth;
        } else if (c.nbuf >= MAXBUF) {
            // Setting pen to 2 makes the code below start a new buffer at the last position, so a
            // line of more than MAXBUF points continues without a gap.
            flush_buffer(c, cv);
            c.pen = 2;
        }
        // If the check above has already flushed, nbuf is 0 here and nothing is drawn twice.
        if (c.lstyle != c.bstyle) {
            if (c.nbuf >= 2) {
                flush_buffer(c, cv);
                c.pen = 2;
            }
            c.bstyle = c.lstyle;
        }
        // After a move or a text, the draw starts a new polyline at px, py. A move to 10, 10 and a
        // draw to 20, 10 leave two points in the buffer and pen at 0.
        if (c.pen != 0) {
            if (c.nbuf >= 2) flush_buffer(c, cv);
            c.nbuf = 1;
            put_point(c, 0, c.px, c.py);
        } else if (c.nbuf == 0) {
            // The buffer can be emptied while pen stays 0, for example by a marker. The line then
            // resumes from the last position.
            c.nbuf = 1;
            put_point(c, 0, c.px, c.py);
        }
        put_point(c, c.nbuf, X, Y);
        c.nbuf += 1;
        c.pen = 0;
        c.px = X;
        c.py = Y;
        c.drawn = true;
        return;
    }
    if (sub == 5) {
        c.c1x = X;
        c.c1y = Y;
    } else if (sub == 9) {
        c.c2x = X;
        c.c2y = Y;
    }
}

// The pending polyline is flushed first so that the marker lands on top of it. Types above 8 use
// the last shape. Line style and width are fixed at 1 and 0, whatever the current line attributes
// are.
void marker(DriverCore& c, const Canvas& cv, int type) {
    flush_buffer(c, cv);
    const auto& table = marker_table();
    const auto& strokes = table[static_cast<std::size_t>(std::min(type, 8))];
    // One grid step is a quarter of the marker size, and taking off two steps centres the grid on
    // the position. With mhalf 5, h is 2, and at x 100 the marker runs from 96 to 104.
    const int h = c.mhalf / 2;
    const int ox = trunc_int(c.px) - 2 * h, oy = trunc_int(c.py) - 2 * h;
    for (const Stroke& s : strokes) {
        std::vector<int> xs, ys;
        for (std::size_t i = 0; i + 1 < s.p.size(); i += 2) {
            xs.push_back(ox + s.p[i] * h);
            ys.push_back(oy + s.p[i + 1] * h);
        }
        cv.polyline(xs, ys, static_cast<int>(xs.size()), c.colour, 1, 0);
    }
    c.drawn = true;
}

std::string text_of_order(int n, int charset) {
    std::string t;
    for (int i = 1; i <= n; ++i) {
        int ch = graphics::order_char(ORDBLK, i);
        if (charset >= 2 && charset <= 11) {
            // The loop runs on after a hit, but a replacement is either the code itself or above
            // 126, so it cannot match a later code.
            for (std::size_t k = 0; k < k_national_codes.size(); ++k)
                if (ch == k_national_codes[k]) ch = k_national[static_cast<std::size_t>(charset - 2)][k];
        }
        t.push_back(static_cast<char>(ch));
    }
    return t;
}

// Height in pixels and angle in tenths of a degree of a text along B with
// up vector U; false when the text is too small to draw.
bool text_geometry(const DriverCore& c, float bx, float by, float ux, float uy, double& height, int& tenths,
                   double& angle_rad, int& skew) {
    // The cross product over the baseline length is the part of U at right angles to B. For B =
    // (10, 0) and U = (5, 12) it is 120 / 10 = 12, however far U leans. The length is held to at
    // least 1 so that a zero baseline does not divide by zero.
    const double cross = static_cast<double>(bx) * uy - static_cast<double>(by) * ux;
    const double blen = std::max(1.0, static_cast<double>(std::hypot(bx, by)));
    height = cross / blen * c.hfactor;
    double deg = std::atan2(by, bx) * 180.0 / k_pi;
    if (deg < 0.0) deg += 360.0;
    // Angles a hair below a full turn count as 0, since the truncation below would make them 359
    // degrees.
    if (deg > 359.995) deg = 0.0;
    if (std::fabs(bx) < 1.0f && std::fabs(by) < 1.0f) deg = -1.0;
    // The angle handed to the canvas is cut to whole degrees, 45.7 giving 450, while angle_rad
    // keeps the exact direction for working out where the text ends.
    tenths = static_cast<int>(std::trunc(deg)) * 10;
    angle_rad = std::atan2(by, bx);
    const double dot = static_cast<double>(bx) * ux + static_cast<double>(by) * uy;
    // A text is skewed when U leans forward along the baseline by more than a tenth of its height,
    // or when the face is one of 8 and up. U = (5, 12) on B = (10, 0) gives 50 / 120, so it is
    // skewed.
    skew = (cross != 0.0 && dot / cross > 0.1) || c.face > 7 ? 1 : 0;
    // The test on cross also refuses a U on the other side of the baseline, where the product is
    // negative.
    return height >= 1.0 && cross >= 1.0;
}

// PLACED: a string of the application's characters that the kernel placed
// with its own matrix (drawn smooth where the canvas can).
void text(DriverCore& c, const Canvas& cv, int n, bool placed) {
    flush_buffer(c, cv);
    const float bx = c.c1x - c.px, by = c.c1y - c.py, ux = c.c2x - c.px, uy = c.c2y - c.py;
    double height = 0.0, arad = 0.0;
    int tenths = 0, skew = 0;
    if (text_geometry(c, bx, by, ux, uy, height, tenths, arad, skew) && n > 0) {
        const std::string t = text_of_order(n, c.charset);
        float sx = c.px, sy = c.py;
        // With pen still 1, this text continues where the last one really ended, as measured by
        // the canvas, and not at the position of the order.
        if (c.pen == 1) {
            sx = c.tx;
            sy = c.ty;
        } else {
            const float blen = std::hypot(bx, by);
            // The gap after the last character does not count for the alignment. With blen 100, n
            // 10, spacing 0.8 and align 0.5 the shift is 0.5 * (100 - 2) = 49 pixels.
            const float along = c.align * (blen - (1.0f - c.spacing) * blen / static_cast<float>(n));
            if (blen > 0.0f) {
                sx += along * bx / blen;
                sy += along * by / blen;
            }
        }
        TextBlock tb;
        tb.x = trunc_int(sx);
        tb.y = trunc_int(sy);
        tb.colour = c.colour;
        tb.face = c.face;
        tb.height = height;
        tb.skew = skew;
        tb.align = static_cast<int>(std::lround(c.align * 1000.0f));
        // The baseline spans the string's character cells.
        tb.cell_width = std::hypot(bx, by) / static_cast<double>(n);
        tb.smooth = placed;
        const int width = cv.text(t, tb, tenths, true);
        c.drawn = true;
        // Only a left-aligned text starts at sx, sy, so only then is start plus width its end,
        // from which a following text can go on.
        if (c.align == 0.0f) {
            c.pen = 1;
            c.tx = sx + static_cast<float>(width * std::cos(arad));
            c.ty = sy + static_cast<float>(width * std::sin(arad));
        } else {
            c.pen = 2;
        }
    } else {
        c.pen = 2;
    }
    // The position goes to the baseline end even when nothing was drawn, so later orders do not
    // depend on whether the text was large enough.
    c.px = c.c1x;
    c.py = c.c1y;
}

// While an area is being collected, any call closes it, whatever P is. Otherwise P chooses the
// fill: 1 is mode 1, values above 127 select a pattern, and 0, 2 and the rest start nothing.
void area(DriverCore& c, const Canvas& cv, int p) {
    if (c.filling) {
        if (c.nbuf >= 2) cv.fill(std::span<const int>(c.bufx.data(), static_cast<std::size_t>(c.nbuf)),
                                 std::span<const int>(c.bufy.data(), static_cast<std::size_t>(c.nbuf)), c.nbuf, c.colour,
                                 c.fill);
        c.nbuf = 0;
        c.filling = false;
        c.fill = 0;
        c.pen = 2;
        c.drawn = true;
        return;
    }
    if (p == 0) return;
    if (p == 2) {
        c.fill = 0;
        return;
    }
    if (p == 1) {
        // Pattern numbers count from 1 across banks of 128: bank 1 with p 130 is pattern 131,
        // passed on as fill 258. A number beyond npatterns starts no area.
        c.fill = 1;
    } else if (p > 127 && c.bank * 128 + p - 127 <= c.npatterns) {
        c.fill = c.bank * 128 + p;
    } else {
        c.fill = 0;
        return;
    }
    // This must come before filling is set, because flush_buffer neither draws nor empties the
    // buffer during an area.
    flush_buffer(c, cv);
    c.filling = true;
    c.nbuf = 0;
}

void colours(DriverCore& c, const Canvas& cv, int sub) {
    const int nw = ORDBLK.NWORDS;
    if (sub == 0) {
        const int k = ORDBLK.DATA(2);
        c.colour = (k > c.ncol || k < 0) ? 1 : k;
    } else if (sub == 1) {
        const int first = ORDBLK.DATA(2);
        // Word 1 is the order, word 2 the first index, and then come triples of red, green and
        // blue, so 8 words hold 2 colours.
        int n = (nw - 2) / 3;
        if (c.ncol <= 1 || first > c.ncol || first < 0 || n <= 0) return;
        // ncol is the highest index, so with ncol 15 and first 14 at most 2 entries are set.
        n = std::min(n, c.ncol - first + 1);
        flush_buffer(c, cv);
        std::vector<int> rgb;
        for (int k = 0; k < 3 * n; ++k) rgb.push_back(std::clamp(static_cast<int>(ORDBLK.DATA(3 + k)), 0, 255));
        cv.set_colours(first, rgb, n);
    } else if (sub == 6) {
        flush_buffer(c, cv);
        // The bound leaves room to add the pixel offset below without overflowing an int.
        const int x = std::clamp(static_cast<int>(ORDBLK.DATA(2)), -100000000, 100000000);
        const int y = std::clamp(static_cast<int>(ORDBLK.DATA(3)), -100000000, 100000000);
        std::vector<int> row;
        for (int k = 4; k <= std::min(nw, 120); ++k) {
            const int v = ORDBLK.DATA(k);
            row.push_back((v > c.ncol || v < 0) ? 1 : v);
        }
        // The pieces hold up to 200 pixels. Words 4 to 120 give at most 117, so one pass is
        // enough.
        for (std::size_t i = 0; i < row.size(); i += 200) {
            const std::size_t m = std::min<std::size_t>(200, row.size() - i);
            cv.pixel_row(x + static_cast<int>(i), y, std::span<const int>(row.data() + i, m), static_cast<int>(m));
        }
        c.drawn = true;
    }
}

}  // namespace

// For 15 this gives 15 * 16 / 2 * 24 = 2880. From 26 on the count stays at 8424.
int pattern_count(int ncol) {
    const int n = std::min(ncol, 26);
    return n * (n + 1) / 2 * 24;
}

void make_mapping(DriverCore& c) {
    const WdvstaArea& w = WDVSTA;
    // A window extent of 0 is taken as 1 to keep the divisions below defined.
    const float wx = w.WIN[0] != 0.0f ? w.WIN[0] : 1.0f, wy = w.WIN[2] != 0.0f ? w.WIN[2] : 1.0f;
    c.ax = w.VPT[0] / wx * c.S;
    c.ay = w.VPT[2] / wy * c.S;
    // The window centre falls on the viewport centre plus half a pixel, so that truncating a
    // non-negative position rounds it to the nearest pixel. With extent 2 and centre 1 in the
    // window, 0.5 and 0.25 in the viewport and S 1000, ax is 250, bx is 0.5 and x = 1 lands on
    // 250.5.
    c.bx = w.VPT[1] * c.S + 0.5f - w.WIN[1] * c.ax;
    c.by = w.VPT[3] * c.S + 0.5f - w.WIN[3] * c.ay;
    WDVSTA.VALID = true;
}

void flush_buffer(DriverCore& c, const Canvas& cv) {
    // The line is drawn with the attributes it was collected under, not the current ones. A single
    // point is dropped undrawn, and an outline being collected is left untouched.
    if (c.nbuf >= 2 && !c.filling) {
        const auto n = static_cast<std::size_t>(c.nbuf);
        if (cv.polyline_at != nullptr) {
            cv.polyline_at(std::span<const float>(c.fbufx.data(), n), std::span<const float>(c.fbufy.data(), n), c.nbuf,
                           c.bcolour, c.bstyle, c.bwidth);
        } else {
            cv.polyline(std::span<const int>(c.bufx.data(), n), std::span<const int>(c.bufy.data(), n), c.nbuf,
                        c.bcolour, c.bstyle, c.bwidth);
        }
    }
    if (!c.filling) c.nbuf = 0;
}

void flush_output(DriverCore& c, const Canvas& cv) {
    if (c.filling) {
        area(c, cv, 0);
    } else {
        flush_buffer(c, cv);
    }
}

// The header word is split into class, subcode and parameter, and the remaining words hold the
// operands. A false result leaves the order to the calling driver.
bool core_order(DriverCore& c, const Canvas& cv) {
    const std::int32_t w = ORDBLK.DATA(1);
    const int cls = graphics::order_class(w), sub = graphics::order_subcode(w), p = graphics::order_parameter(w);
    switch (cls) {
        case graphics::OC_ATTR:
            if (sub == 4) {
                c.align = std::clamp(ORDBLK.data_real(2), 0.0f, 1.0f);
            } else if (sub == 6) {
                const float mm_per_unit = c.metres_per_unit * 1000.0f;
                float mm = ORDBLK.data_real(2) * mm_per_unit;
                // Sizes under half a millimetre become 2.5 mm. At 0.2 metres per unit, an operand
                // of 0.02 is 4 mm, which at S 1000 makes 20 pixels and mhalf 10.
                if (mm < 0.5f) mm = 2.5f;
                const float pixels = mm_per_unit > 0.0f ? mm / mm_per_unit * c.S : 0.0f;
                c.mhalf = trunc_int(pixels) / 2;
            } else if (sub == 7) {
                c.spacing = ORDBLK.data_real(2);
                c.hfactor = ORDBLK.data_real(3);
            } else if (sub == 8 || sub == 9) {
                for (int k = 0; k < 4; ++k) WDVSTA.VPT[static_cast<std::size_t>(k)] = ORDBLK.data_real(2 + k);
                // The coefficients are not recomputed here. They follow with the next window
                // order, so until then positions still use the old viewport.
                WDVSTA.VALID = false;
            } else if (sub == 12) {
                for (int k = 0; k < 16; ++k) c.place[static_cast<std::size_t>(k)] = ORDBLK.data_real(2 + k);
            } else if (sub == 10 || sub == 11) {
                for (int k = 0; k < 4; ++k) WDVSTA.WIN[static_cast<std::size_t>(k)] = ORDBLK.data_real(2 + k);
                make_mapping(c);
            }
            return true;
        case graphics::OC_POS: position(c, cv, sub, ORDBLK.data_real(2), ORDBLK.data_real(3)); return true;
        case graphics::OC_TEXT:
            if (sub == 1) {
                // Each word after the first packs two characters, so an order of 4 words holds at
                // most 6. The limit stops a larger P from reading past them.
                text(c, cv, std::min(p, 2 * (ORDBLK.NWORDS - 1)), false);
            } else if (sub == 2) {
                // A placed string: the matrix's first column is the advance
                // of one character, its second the up vector; the string
                // starts at the current point.
                const int n = std::min(p, 2 * (ORDBLK.NWORDS - 1));
                const auto& m = c.place;
                // These are directions, so they are scaled by ax and ay without the offsets. The
                // corners stored by earlier position orders are overwritten.
                c.c1x = c.px + static_cast<float>(n) * c.ax * m[0];
                c.c1y = c.py + static_cast<float>(n) * c.ay * m[1];
                c.c2x = c.px + c.ax * m[4];
                c.c2y = c.py + c.ay * m[5];
                text(c, cv, n, true);
            }
            return true;
        case graphics::OC_SET:
            switch (sub) {
                case 0: marker(c, cv, p); return true;
                case 1: c.lstyle = p > 10 ? 1 : p; return true;
                case 11: area(c, cv, p); return true;
                case 12: c.charset = std::min(p, 11); return true;
                case 13: c.face = p > 15 ? 0 : p; return true;
                case 4: return false;
                default: return true;
            }
        case graphics::OC_COLOUR: colours(c, cv, sub); return true;
        case graphics::OC_FILL:
            // The shift is made on the unsigned word so that a set sign bit does not turn the bank
            // negative.
            if (sub == 1) c.bank = static_cast<int>(static_cast<std::uint32_t>(w) >> 10);
            return true;
        default: return false;
    }
}

int measure_text(DriverCore& c, const Canvas& cv, int n, float bx, float by, float ux, float uy) {
    double height = 0.0, arad = 0.0;
    int tenths = 0, skew = 0;
    (void)text_geometry(c, bx, by, ux, uy, height, tenths, arad, skew);
    if (height <= 0.0 || n <= 0) return 0;
    std::string t;
    // Here the codes begin at word 1, one to a word, with no order header before them. At most 120
    // are read.
    for (int k = 1; k <= std::min(n, 120); ++k) t.push_back(static_cast<char>(ORDBLK.DATA(k) & 255));
    TextBlock tb;
    tb.face = c.face;
    tb.height = height;
    tb.skew = skew;
    tb.cell_width = std::hypot(bx, by);   // one character's width vector
    return cv.text(t, tb, tenths, false);
}

// The graphics library, started by the program, lives as long as the process.
const bool WDVSTA_kept = plat::keep_for_process(WDVSTA);

}  // namespace devices
