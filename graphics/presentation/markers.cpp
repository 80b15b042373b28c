// Presentation layer: markers drawn as strokes and hatched areas in page
// coordinates (PLOMAR), and the millimetre lengths of the coordinate systems
// on the current device (MMLENG).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/kernel/pictures.hpp"
#include "graphics/presentation/plosta.hpp"

namespace graphics {
namespace {

// Markers 0-89: 100 x first figure + second figure.
constexpr std::array<int, 90> k_tab1 = {
    0,    1,    51,   7,    8,    2,    3,    4,    708,  703,  700,  901,  5951, 1205, 3730, 702,  703,  704,
    904,  5904, 800,  901,  5951, 5,    30,   802,  1003, 1104, 104,  5104, 1300, 1301, 1351, 1305, 1330, 1302,
    1303, 1304, 504,  3004, 0,    1,    51,   5,    30,   2,    3,    4,    1702, 4202, 0,    1401, 6551, 2105,
    630,  1602, 2203, 2304, 1804, 4304, 0,    1501, 6451, 7105, 5630, 6602, 7203, 7304, 104,  5104, 0,    1901,
    7051, 8105, 9630, 9102, 9703, 9804, 504,  3004, 0,    2001, 6951, 3105, 4630, 4102, 4703, 4804, 502,  3002};
// Shapes 0-23: 100 x first stroke + number of strokes.
constexpr std::array<int, 24> k_tab2 = {104,  503,  804,  1204, 1616, 3204, 3603, 3904, 4304, 4705, 5204, 5604,
                                        6004, 6404, 6803, 7104, 7504, 7906, 8512, 9703, 10003, 3303, 1303, 2309};
// Strokes 1-102: 10000 x pen + 100 x (dx + 40) + (dy + 40), in 80ths of the size.
constexpr std::array<int, 102> k_tab3 = {
    2020,  2060,  6060,  26020, 620,   7420,  24080, 0,     8000,  8080,  20080, 4000,  8040,  4080,  20040,
    325,   1212,  2503,  4000,  5503,  6812,  7725,  8040,  7755,  6868,  5577,  4080,  2577,  1268,  355,
    20040, 4015,  8040,  4065,  20040, 6540,  4080,  21540, 4000,  14080, 40,    18040, 0,     18080, 80,
    18000, 620,   4040,  17420, 4040,  14080, 2020,  16060, 2060,  16020, 1212,  16868, 1268,  16812, 40,
    18040, 4065,  14015, 3838,  4238,  4242,  23842, 6340,  4080,  21740, 1740,  620,   7420,  26340, 8040,
    8080,  80,    20040, 0,     8000,  4040,  8080,  80,    24040, 6868,  5577,  4080,  2577,  1268,  4040,
    1212,  2503,  4000,  5503,  6812,  24040, 620,   4020,  24080, 4020,  7420,  24080};

// The position in this list, counted from 1, is the code MMLENG branches on, so the order must not
// change.
constexpr std::array<std::string_view, 4> k_mmkeys = {"PLO", "PAG", "WIN", "NDC"};

// Compares just the leading characters, so PAGE matches PAG. The first pass takes the name as
// written, the second in capitals; 0 means no match.
int OPTMAT(std::string_view name) {
    for (int pass = 1; pass <= 2; ++pass) {
        for (std::size_t k = 0; k < k_mmkeys.size(); ++k) {
            const std::string_view key = k_mmkeys[k];
            // Without a blank in the key, find returns the largest size_t and min falls back to
            // the full key length.
            const std::size_t l = std::min(key.find(' '), key.size());
            if (l > name.size()) continue;
            std::string head(name.substr(0, l));
            if (pass == 2)
                for (char& c : head) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            if (head == key.substr(0, l)) return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

// Horizontal hatch lines SPACING apart through the closed polygon X, Y,
// reference point its first point; alternating direction.
int HATPOL(std::vector<float> x, std::vector<float> y, float spacing) {
    const int n = static_cast<int>(x.size());
    const float xr = x[0], yr = y[0];
    for (int i = 0; i < n; ++i) {
        // Hatch lines lie at multiples of the spacing from the first point, so the pattern moves
        // along with the marker.
        x[static_cast<std::size_t>(i)] -= xr;
        y[static_cast<std::size_t>(i)] -= yr;
    }
    const float ymin = *std::min_element(y.begin(), y.end()), ymax = *std::max_element(y.begin(), y.end());
    int line = 0;
    for (int k = static_cast<int>(std::ceil(ymin / spacing)); static_cast<float>(k) * spacing <= ymax; ++k) {
        const float yl = static_cast<float>(k) * spacing;
        if (yl < ymin) continue;
        std::vector<float> cx;
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % n);
            const float d1 = yl - y[a], d2 = yl - y[b];
            // An end point exactly on the line counts as above it. A line through a corner is thus
            // not counted twice where the outline passes upward, and horizontal edges give no
            // crossing, which keeps the count even.
            if ((d1 > 0.0f && d2 <= 0.0f) || (d2 > 0.0f && d1 <= 0.0f)) {
                if (cx.size() == 40) return -1;
                cx.push_back(x[a] + d1 / (d1 - d2) * (x[b] - x[a]));
            }
        }
        if (cx.size() % 2 != 0) return -2;
        std::stable_sort(cx.begin(), cx.end());
        const std::size_t m = cx.size();
        for (std::size_t pr = 0; pr < m / 2; ++pr) {
            float px[2], py[2] = {yl + yr, yl + yr};
            // Every other line runs its pairs from the right end, so the pen goes back and forth
            // instead of returning each time.
            if (line % 2 == 0) {
                px[0] = cx[2 * pr] + xr;
                px[1] = cx[2 * pr + 1] + xr;
            } else {
                px[0] = cx[m - 1 - 2 * pr] + xr;
                px[1] = cx[m - 2 - 2 * pr] + xr;
            }
            PLYLIN(px, py, 2, false, 1);
        }
        ++line;
    }
    return 0;
}

// Draws one marker around a page point. A negative size or hatch asks for the value to be worked
// out and is replaced by it, so PLOMAR pays for that once per table.
void MARDRW(int imark, float xc, float yc, float& size, float& hatch) {
    int m = 0;
    bool filled = false;
    if (imark >= 0) {
        // Numbers below 0 and those ending in 90 to 99 draw marker 0.
        m = imark % 100;
        if (m > 89) m = 0;
        // Hatching applies to markers 0-7 when 100 or more is added, and to 40-89 in either case.
        filled = (imark >= 100 && m < 8) || m >= 40;
    }
    if (size < 0.0f) {
        float s = 0.0f;
        DATMAR(s);
        float xl = 0, yl = 0;
        if (s != 0.0f) {
            // MMLENG gives one millimetre in NDC, so the division turns the marker size into
            // millimetres, and the product with the page value below gives page units. A stored
            // size of 0 stands for 3 mm.
            MMLENG("NDC", xl, yl);
            s /= xl;
        } else {
            s = 3.0f;
        }
        MMLENG("PAGE", xl, yl);
        s *= xl;
        size = s;
    }
    const float hs = size / 80.0f;
    const int code = k_tab1[static_cast<std::size_t>(m)];
    std::vector<int> figures;
    // Code 5951 means figures 59 and 51, while a code below 100 is a single figure.
    if (code / 100 >= 1) figures.push_back(code / 100);
    figures.push_back(code % 100);
    bool first_figure = true;
    for (int f : figures) {
        // A figure is 25 x quarter turns + shape. Figure 51 is shape 1 turned twice: entry 503
        // selects strokes 5 to 7, whose offsets (-34, -20), (34, -20) and (0, 40) form a triangle,
        // here pointing down.
        const int q = f / 25, s0 = f % 25;
        const int start = k_tab2[static_cast<std::size_t>(s0)] / 100, npts = k_tab2[static_cast<std::size_t>(s0)] % 100;
        std::vector<float> px, py;
        for (int k = start; k < start + npts; ++k) {
            const int c = k_tab3[static_cast<std::size_t>(k - 1)];
            const int pen = c / 10000;
            const float dx = static_cast<float>((c / 100) % 100 - 40) * hs, dy = static_cast<float>(c % 100 - 40) * hs;
            float rx = dx, ry = dy;
            // q counts quarter turns clockwise: for q = 1 the offset (0, 40) becomes (40, 0).
            if (q == 1) { rx = dy; ry = -dx; }
            if (q == 2) { rx = -dx; ry = -dy; }
            if (q == 3) { rx = -dy; ry = dx; }
            px.push_back(xc + rx);
            py.push_back(yc + ry);
            // Pen 0 just collects the point, 1 ends an open line and 2 ends a closed one; the last
            // two draw what was collected and start afresh.
            if (pen == 0) continue;
            const int n = static_cast<int>(px.size());
            // The first figure alone is hatched, so a second figure inside or over it stays an
            // outline.
            if (pen == 2 && filled && first_figure) {
                if (hatch < 0.0f) {
                    float xl = 0, yl = 0;
                    MMLENG("PAGE", xl, yl);
                    hatch = PLOSTA.HATCH_MM * xl;
                }
                (void)HATPOL(px, py, hatch);
            }
            PLYLIN(px, py, n, pen == 2, 1);
            px.clear();
            py.clear();
        }
        first_figure = false;
    }
}

}  // namespace

// Returns how many units of the named system make one millimetre in x and y. An unknown name
// raises error 682 and leaves xl and yl as they were.
void MMLENG(std::string_view name, float& xl, float& yl) {
    PLPUSH(699);
    const int k = OPTMAT(name);
    if (k == 0) {
        RAIERR(682, -1);
        PLPOP();
        return;
    }
    std::int32_t idata[1] = {};
    float caps[4] = {};
    DATDEV(idata, 1, caps, 4);
    const float cap4 = caps[3];
    float lx = 1.0f, ly = 1.0f;
    if (k == 1 || k == 2) {
        float dx = 1.0f, dy = 1.0f;
        // For PLO, the page lengths of one user unit come from mapping (0, 0) and (1, 1). This
        // needs defined axes, as PLOPAG may have to scale first.
        if (k == 1) {
            float a0, b0, a1, b1;
            PLOPAG(0, 0, a0, b0);
            PLOPAG(1, 1, a1, b1);
            dx = a1 - a0;
            dy = b1 - b0;
        }
        float w[3][3], nd[3][3];
        USRWIN(0, 0, 0, w[0][0], w[0][1], w[0][2]);
        USRWIN(dx, 0, 0, w[1][0], w[1][1], w[1][2]);
        USRWIN(0, dy, 0, w[2][0], w[2][1], w[2][2]);
        for (int i = 0; i < 3; ++i) WINNDC(w[i][0], w[i][1], w[i][2], nd[i][0], nd[i][1], nd[i][2]);
        // The unit steps are measured as distances in NDC, so a turned picture still gives their
        // full length.
        lx = std::hypot(nd[1][0] - nd[0][0], nd[1][1] - nd[0][1]);
        ly = std::hypot(nd[2][0] - nd[0][0], nd[2][1] - nd[0][1]);
    } else if (k == 3) {
        float n0[3], n1[3];
        WINNDC(0, 0, 0, n0[0], n0[1], n0[2]);
        WINNDC(1, 1, 0, n1[0], n1[1], n1[2]);
        lx = n1[0] - n0[0];
        ly = n1[1] - n0[1];
    }
    // 0.001 / cap4 is one millimetre in NDC. With cap4 = 0.2 and lx = 0.5, it is 0.005 in NDC and
    // xl becomes 0.01. The large value stands in where a unit has no extent and the division is
    // impossible.
    xl = lx == 0.0f ? 1.0e6f : 0.001f / cap4 / lx;
    yl = ly == 0.0f ? 1.0e6f : 0.001f / cap4 / ly;
    PLPOP();
}

// Draws the marker at each defined point of the table and skips the others.
void PLOMAR(std::span<const float> x, std::span<const float> y, int n, int imark) {
    PLPUSH(624);
    PLARGN(3);
    n = ARGCHK(n, 1, 10000);
    PLARGN(4);
    imark = ARGCHK(imark, -255, 255);
    n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
    PlostaArea& p = PLOSTA;
    if (p.SCALOK == 0) PLSCAL();
    float size = -1.0f, hatch = -1.0f;
    float lx = 0.5f, ly = 0.5f;
    for (int i = 1; i <= n; ++i) {
        const float xp = TABVAL(1, x, i), yp = TABVAL(2, y, i);
        if (xp < p.UNDEF && yp < p.UNDEF) {
            MARDRW(imark, xp, yp, size, hatch);
            lx = xp;
            ly = yp;
        }
    }
    // Marker strokes leave the pen off centre, so it is set back on the last point drawn, or on
    // (0.5, 0.5) if there was none, before PLOEND reads its y.
    LINE(lx, ly, 0);
    PLOEND();
    PLPOP();
}

}  // namespace graphics
