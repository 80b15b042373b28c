// The SVG driver: entry and control requests, documents and own files,
// writers, path elements, order execution, text, fill areas with patterns
// and gradients, and markers.
#include "drivers/svg.hpp"

#include <algorithm>
#include <cmath>

#include "drivers/textbuf.hpp"
#include "frame/plotfile.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "platform/run.hpp"
#include "platform/fmath.hpp"

namespace drivers {

namespace {

// Turns the kernel's drawing orders into SVG text. SVGDRV hands orders to SVGEXE, which splits the
// packed word and calls one function per order class, and hands control requests to SVGCTL. Both
// work on the one state S: lines gather as rounded points in XPT and YPT, SVGPTH writes them as
// path data, and SVGCLS ends the element still open before other markup may follow. Attribute
// orders store a requested value, and SVGCUR makes it current only after that closing. Opening the
// device only marks a document as pending; the first picture writes its head.
SvgstaArea& S = SVGSTA;

// SVGOPN copies these rows into colour table entries 0 to 15 and leaves the entries from 16 on as
// they were.
constexpr int kDefCol[16][3] = {{255, 255, 255}, {0, 0, 0},       {255, 0, 0},    {0, 255, 0},
                                {0, 0, 255},     {0, 255, 255},   {255, 0, 255},  {255, 255, 0},
                                {219, 147, 112}, {35, 107, 142},  {255, 127, 0},  {219, 112, 219},
                                {204, 127, 50},  {204, 50, 50},   {142, 35, 107}, {165, 42, 42}};

// Read from index 1, so the first element only fills the place of index 0; SVGCTL copies at most
// 24 values.
constexpr int kCapTab[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 33, 20, 1, 4, 0, 255, 1, 2, 0, 0, 0, 0};

struct SvgFont {
    const char* family;
    // The size factor turns the character height into the font-size. The width factor scales the
    // text extents of control request 10 and the alignment shift in SVGSTR.
    float size, width;
    bool bold, outline;
    // Scales the letter-spacing that SVGSTR writes when the width factor CHWFAC differs from 0.7.
    float spacing;
};
// Indexed by FONTRQ, 0 to 19. Row 3 is the italic face, but the table has no flag for it: SVGSTR
// tests for index 3, so moving rows breaks that test.
constexpr SvgFont kFonts[20] = {
    {"Courier New, Courier", 1.63997f, 0.99f, false, false, 1.43f},
    {"Arial, Helvetica", 1.3997f, 0.791f, false, false, 1.1f},
    {"Times New Roman, Times", 1.5103f, 0.782f, false, false, 1.1f},
    {"Times New Roman, Times", 1.5103f, 0.782f, false, false, 1.05f},
    {"Arial, Helvetica", 1.3997f, 0.791f, true, false, 1.1f},
    {"Garamond", 1.60183f, 0.78f, false, false, 1.1f},
    {"Times New Roman, Times", 1.5103f, 0.782f, true, false, 1.1f},
    {"Arial, Helvetica", 1.3997f, 0.791f, true, true, 1.1f},
    {"Verdana", 1.38444f, 0.882f, false, false, 1.15f},
    {"Georgia", 1.43936f, 0.816f, false, false, 1.1f},
    {"Palatino Linotype", 1.46072f, 0.757f, false, false, 1.1f},
    {"Garamond", 1.60183f, 0.78f, true, false, 1.18f},
    {"Verdana", 1.38444f, 0.993f, true, false, 1.3f},
    {"Georgia", 1.43936f, 0.921f, true, false, 1.21f},
    {"Palatino Linotype", 1.46072f, 0.757f, true, false, 1.1f},
    {"Georgia", 1.43936f, 0.921f, true, true, 1.21f},
    {"Times New Roman, Times", 1.5103f, 0.782f, true, true, 1.1f},
    {"Verdana", 1.38444f, 0.993f, true, true, 1.3f},
    {"Monotype Corsiva", 1.75439f, 0.791f, false, false, 1.1f},
    {"Wingdings", 1.33486f, 1.15f, false, false, 1.5f},
};

// The ASCII codes that a national character set may replace; a position here is the column in
// kNat.
constexpr int kNatPos[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// The row is CHLANG - 2, and 0 keeps the ASCII character. With CHLANG 2, code 91 stands at
// position 3 of kNatPos, so row 0 gives 198 and the text gets the reference for that code.
constexpr int kNat[10][12] = {
    {0, 0, 0, 198, 216, 197, 0, 0, 230, 248, 229, 175},     {0, 164, 0, 196, 214, 197, 0, 0, 228, 246, 229, 175},
    {0, 0, 167, 196, 214, 220, 0, 0, 228, 246, 252, 223},   {163, 0, 224, 176, 231, 167, 0, 0, 233, 249, 232, 168},
    {163, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 175},               {163, 0, 167, 176, 231, 233, 0, 249, 224, 242, 232, 236},
    {163, 0, 167, 161, 209, 191, 0, 0, 176, 241, 231, 0},   {0, 0, 167, 195, 199, 213, 0, 0, 227, 231, 245, 176},
    {167, 0, 0, 198, 216, 197, 0, 0, 230, 248, 229, 0},     {0, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},
};

// Each shape lies in the 8 by 8 view box that SVGFIL gives its pattern. Entries 3 to 6 are closed
// shapes that are filled; the others are stroked, so the order is tied to the test there.
constexpr const char* kPatTab[12] = {"M1 1l5 5M1 6l5 -5",
                                     "M0 4h8m-4 -4v8",
                                     "M0 0l8 8m-8 0l8 -8",
                                     "M1 1h5v5h-5z",
                                     "M1 4l3 3l3 -3l-3 -3z",
                                     "M0 8h8l-4 -8z",
                                     "M0 0 v8l8 -4z",
                                     "M-1 1l5 5l5 -5",
                                     "M1 -1l5 5l-5 5",
                                     "M0 4h2v2h4v-4h-4v2m4 0h2m-4 2v2m0 -6v-2",
                                     "M0 2h2v-2M0 5h2v3M5 0v2h3M5 8v-3h3M2 2l3 3M2 5l3 -3",
                                     "M1 4l3 3v2v-2l3 -3h2h-2l-3 -3v-2v2l-3 3h-2"};

// Shapes span -2 to 2 around the origin, so a scale of a quarter of the marker size gives the full
// size. Entry 0 is empty because SVGMRK draws that marker as a circle.
constexpr const char* kMrkTab[9] = {"",
                                    "m0 -2l2 4h-4z",
                                    "m0 2l2 -4h -4z",
                                    "m-2 0h4m-2 2v-4",
                                    "m-2 -2l4 4m-4 0l4 -4",
                                    "m-2 -2h4v4h-4z",
                                    "m-2 0l2 2 2 -2 -2 -2z",
                                    "m-1 -2h2l1 1v2l-1 1h-2l-1 -1v-2z",
                                    "m-2 0h4m-2 2v-4m2 0l-4 4m4 0l-4 -4"};

int rnd(float v) { return to_int(v + 0.5f); }

/// A colour of the table as "#rrggbb" in double quotes; CLOSE false leaves
/// the value open.
void SVGCOL(int k, bool close = true)
{
    if (k < 0 || k > 255) k = 1;
    static constexpr char hex[] = "0123456789abcdef";
    SVGCHR('"');
    SVGCHR('#');
    for (int v : {S.COLTBR(k), S.COLTBG(k), S.COLTBB(k)}) {
        // The table holds whatever the colour order brought, and the mask keeps both digits inside
        // the hex string. 219 becomes 13 and 11, written "db".
        v &= 255;
        SVGCHR(hex[v / 16]);
        SVGCHR(hex[v % 16]);
    }
    if (close) SVGCHR('"');
}

void SVGREF(int k)
{
    SVGTXT("&#");
    SVGINT(k, false);
    SVGCHR(';');
}

/// A character of a text from outside, made safe for XML character data and
/// attribute values: the special characters and codes from 128 on as
/// references, control characters (not allowed in XML) as "?".
void xml_char(int k)
{
    if (k >= 128 || k == 34 || k == 38 || k == 60 || k == 62) SVGREF(k);
    else if (k < 32) SVGCHR('?');
    else SVGCHR(k);
}

// Makes a requested attribute current. Paths are written with the current values, so SVGCLS has to
// run first; otherwise points already buffered would take the new look. Line type and dash length
// change together.
void SVGCUR(int k)
{
    if (k == 1) {
        S.COLOUT = S.COLREQ;
    } else if (k == 2) {
        S.LTYOUT = S.LTYREQ;
        S.DSHOUT = S.DSHREQ;
    } else {
        S.LWDOUT = S.LWDREQ;
    }
}

// Maps the window onto the viewport, both given by size and centre: a device x is x * TRSX + TROX.
// With window and viewport at size 1 and centre 0.5 and UNITX 8191, the scale is 8191 and the
// offset 0, so 0.25 lands at 2047.75.
void SVGTRF()
{
    S.TRSX = (S.VPW / S.WNW) * S.UNITX;
    S.TRSY = (S.VPH / S.WNH) * S.UNITY;
    S.TROX = S.VPX * S.UNITX - S.WNX * S.TRSX;
    S.TROY = S.VPY * S.UNITY - S.WNY * S.TRSY;
    S.TRNVAL = true;
}

// ---------------------------------------------------------------- paths

void SVGPTH(int close);

// Ends the element in progress, whichever kind it is. Buffered points are tested first because
// they must be written before the element can end; ELMOPN and TXTOPN mark elements whose data is
// already out. With nothing open it writes nothing, so callers may use it freely.
void SVGCLS()
{
    if (S.NPT > 1) {
        SVGPTH(1);
    } else if (S.PTHSTA == 10 || S.PTHSTA == 11) {
        // A fill area's head is written: its data must end the element even
        // when the outline holds fewer than two points.
        SVGTXT(" d=\"");
        if (S.NPT == 1 && S.PTHSTA == 10) {
            SVGCHR('M');
            SVGINT(S.XPT[1], true);
            SVGINT(S.PLTHGT - S.YPT[1], false);
        }
        SVGTXT("\" />^");
        S.NPT = 0;
        S.PTHSTA = 0;
        S.NPTPTH = 0;
    } else if (S.ELMOPN) {
        SVGTXT("\" />^");
        S.ELMOPN = false;
        S.PTHSTA = 0;
    } else if (S.TXTOPN) {
        SVGTXT("^</text>^</g>^");
        S.TXTOPN = false;
        S.PTHSTA = 0;
    }
}

// Writes the buffered points as path data and empties the buffer. PTHSTA tells how to start: 0
// writes a new element's head, 10 follows a fill head that still lacks its data, 2 starts a new
// subpath in the open element, and 1 goes on from the last point written. XPEND and YPEND keep
// that last point. The buffer must hold at least one point, since the first and last are read
// without a test.
void SVGPTH(int close)
{
    const int n = S.NPT;
    auto X = [](int i) -> int& { return S.XPT[static_cast<std::size_t>(i)]; };
    auto Y = [](int i) -> int& { return S.YPT[static_cast<std::size_t>(i)]; };
    // The length of a dot. Round and square caps add half the line width at both ends by
    // themselves, so one unit is enough with them.
    const int W = S.LCAP != 0 ? 1 : std::max(to_int(S.LWDOUT), 1);
    // A solid line of no length would paint nothing with flat ends, so it is stretched to W about
    // its place: with W 5, x 500 becomes 498 to 503.
    if (S.LTYOUT == 1 && n == 2 && (S.PTHSTA == 0 || S.PTHSTA == 2) && X(1) == X(2) && Y(1) == Y(2)) {
        X(1) -= W / 2;
        X(2) = X(1) + W;
    }
    if (S.PTHSTA == 0) {
        SVGTXT("<path fill=\"none\" stroke=");
        // The picture's group already carries the nominal stroke width, so only another width is
        // written. Both branches leave their last value's quote open, for the dash attribute or
        // the quote after it to close.
        if (S.LWDOUT == S.LWDNOM) {
            SVGCOL(S.COLOUT, false);
        } else {
            SVGCOL(S.COLOUT);
            SVGTXT(" stroke-width=\"");
            SVGREA(S.LWDOUT, 1);
        }
        if (S.LTYOUT > 2) {
            SVGLBR(60);
            SVGTXT("\" stroke-dasharray=\"");
            const int D = to_int(S.DSHOUT * S.DSHUNI);
            // Dash lengths are never negative (a wide line with a short dash).
            auto dash = [](int v) { SVGINT(v < 0 ? 0 : v, false); };
            // Dash and gap add up to D, the scaled dash length, so a wider line shortens the gap
            // and leaves the period alone.
            if (S.LTYOUT == 3) {
                dash(W);
                SVGCHR(',');
                dash(D - W);
            } else if (S.LTYOUT == 4) {
                dash(D);
                SVGCHR(',');
                dash(D);
            } else {
                // Dash, gap, dot, gap, with a period of 2D when D is even. D 100 and W 15 give
                // 100, 43, 15 and 42, together 200; the halves are split so that integer division
                // loses nothing of W.
                dash(D);
                SVGCHR(',');
                dash(D / 2 - W / 2);
                SVGCHR(',');
                dash(W);
                SVGCHR(',');
                dash(D / 2 - W + W / 2);
            }
        }
        SVGCHR('"');
        if (S.LCAP > 0) {
            SVGLBR(60);
            SVGTXT(S.LCAP == 1 ? " stroke-linecap=\"round\"" : " stroke-linecap=\"square\"");
        }
        SVGLBR(60);
        if (S.LJOIN > 0) {
            // A miter limit of 4 is the SVG default and needs no attribute.
            SVGTXT(S.LJOIN == 1 ? " stroke-linejoin=\"round\"" : " stroke-linejoin=\"bevel\"");
        } else if (S.MITLIM != 4.0f) {
            SVGTXT(" stroke-miterlimit=\"");
            SVGREA(S.MITLIM, 2);
            SVGCHR('"');
        }
    }
    const bool dots = S.LTYOUT == 2;
    if (S.PTHSTA == 0 || S.PTHSTA == 10) {
        SVGLBR(60);
        SVGTXT(" d=\"M");
        // For dots the coordinates after the M come from the first dot in the loop below, so they
        // are held back here.
        if (!dots) {
            SVGINT(X(1), true);
            SVGINT(S.PLTHGT - Y(1), false);
        }
    } else if (S.PTHSTA == 2) {
        SVGLBR(60);
        if (S.ELMOPN) {
            SVGCHR('M');
            SVGINT(X(1), true);
            SVGINT(S.PLTHGT - Y(1), false);
        } else {
            SVGCHR('m');
            // Relative to the last point written; the y difference is reversed because y grows
            // downwards in SVG.
            SVGINT(X(1) - S.XPEND, true);
            SVGINT(S.YPEND - Y(1), false);
        }
    }
    for (int i = 2; i <= n; ++i) {
        // Steps are differences of points already rounded, so rounding errors do not add up along
        // a path. From (100,200) to (100,260) gives "v-60".
        const int dx = X(i) - X(i - 1), dy = Y(i) - Y(i - 1);
        if (!dots) {
            if (dx == 0) {
                SVGCHR('v');
                SVGINT(-dy, false);
            } else if (dy == 0) {
                SVGCHR('h');
                SVGINT(dx, false);
            } else {
                SVGCHR('l');
                SVGINT(dx, true);
                SVGINT(-dy, false);
            }
        } else {
            // Each point after the first gets a horizontal stroke of length W centred on it. With
            // W 5, going from x 100 to 200 starts the stroke at 198.
            const int dxp = dx - W / 2;
            if (i == 2 && (S.PTHSTA == 0 || S.PTHSTA == 10)) {
                SVGINT(X(1) + dxp, true);
                SVGINT(S.PLTHGT - Y(1) - dy, false);
            } else {
                SVGCHR('m');
                SVGINT(dxp, true);
                SVGINT(-dy, false);
            }
            SVGCHR('h');
            SVGINT(W, false);
            // Moves the stored point to where the pen really stands after the stroke, 203 in that
            // case, because the next step is measured from it.
            X(i) = X(i) + W - W / 2;
        }
        SVGLBR(63);
    }
    S.NPTPTH += n;
    S.XPEND = X(n);
    S.YPEND = Y(n);
    S.NPT = 0;
    if (close == 1) {
        SVGTXT("\" />^");
        S.PTHSTA = 0;
        S.NPTPTH = 0;
        // The next draw must open a new element at the current position instead of going on with
        // this one.
        S.PTHBRK = 2;
        S.ELMOPN = false;
    }
}

void store_point(int i, float x, float y)
{
    S.XPT[static_cast<std::size_t>(i)] = rnd(x);
    S.YPT[static_cast<std::size_t>(i)] = rnd(y);
}

// Adds a line from the current position to XNEW, YNEW. The line only enters the buffer; it is
// written when the buffer fills, the pen has moved, or SVGCLS ends the path.
void SVGDRW()
{
    // Outline points of a fill area pass through next_area_point, which gets SVGPTH(0) as the way
    // to empty the buffer without ending the element.
    if (S.FILSTA > 0) {
        next_area_point(S, [] { SVGPTH(0); });
        store_point(S.NPT, S.XNEW, S.YNEW);
        S.XPOS = S.XNEW;
        S.YPOS = S.YNEW;
        return;
    }
    if (S.PTHBRK != 0) {
        if (S.NPT > 1) {
            // The finished piece normally stays in the same element and the new one becomes
            // another subpath. Beyond 500 points, and for dotted lines, a new element is started
            // instead, which keeps single elements bounded.
            if (S.NPTPTH > 500 || S.LTYOUT == 2) {
                SVGPTH(1);
                S.PTHSTA = 0;
            } else {
                SVGPTH(0);
                S.PTHSTA = 2;
            }
        } else {
            // No buffered line to write, but an arc or a text may have left its element open; it
            // must end before a new path head is written.
            if (S.ELMOPN) {
                SVGTXT("\" />^");
                S.ELMOPN = false;
            } else if (S.TXTOPN) {
                SVGTXT("^</text>^</g>^");
                S.TXTOPN = false;
            }
            S.PTHSTA = 0;
        }
        store_point(1, S.XPOS, S.YPOS);
        S.NPT = 1;
    } else if (S.NPT >= 100) {
        // The last point is taken before writing, since SVGPTH shifts the points of dotted lines.
        // It becomes the first of the next batch, so the line stays joined, and a first point gets
        // no dot, so it is not marked twice.
        const int xr = S.XPT[100], yr = S.YPT[100];
        if (S.NPTPTH > 500 || S.LTYOUT == 2) {
            SVGPTH(1);
            S.PTHSTA = 0;
        } else {
            SVGPTH(0);
            S.PTHSTA = 1;
        }
        S.XPT[1] = xr;
        S.YPT[1] = yr;
        S.NPT = 1;
    }
    ++S.NPT;
    store_point(S.NPT, S.XNEW, S.YNEW);
    // From here the buffered points show that a path is in progress, and SVGCLS goes by their
    // number.
    S.ELMOPN = false;
    S.TXTOPN = false;
    S.PTHBRK = 0;
    S.XPOS = S.XNEW;
    S.YPOS = S.YNEW;
}

// Draws an arc from the current position to XENDP, YENDP about XCENP, YCENP, which earlier
// position orders must have set. Direction 0 is counter-clockwise on the drawing and any other
// value clockwise. Pending line points are written first, and the arc is appended to the same
// element.
void SVGARC(int dir)
{
    dir = dir == 0 ? 0 : 1;
    if (S.PTHBRK == 1) {
        SVGCLS();
        store_point(1, S.XPOS, S.YPOS);
        S.NPT = 1;
        S.PTHSTA = 0;
    } else if (S.PTHBRK == 2) {
        if (S.TXTOPN) {
            SVGTXT("^</text>^</g>^");
            S.TXTOPN = false;
            S.PTHSTA = 0;
        }
        if (S.NPT < 2 || S.ELMOPN) {
            store_point(1, S.XPOS, S.YPOS);
            S.NPT = 1;
            // The pen has moved since the last piece, so the data must start with a move and not
            // continue from the old point.
            if (S.PTHSTA == 1) S.PTHSTA = 2;
        } else {
            SVGPTH(0);
            store_point(1, S.XPOS, S.YPOS);
            S.NPT = 1;
            S.PTHSTA = 2;
        }
    }
    // SVGPTH reads the first and last point without a test, so the buffer must not be empty.
    if (S.NPT < 1) {
        store_point(1, S.XPOS, S.YPOS);
        S.NPT = 1;
    }
    SVGPTH(0);
    const float rx = S.XPOS - S.XCENP, ry = S.YPOS - S.YCENP;
    // A centre less than one unit away on both axes leaves no usable radius, and no arc data is
    // written.
    if (!(std::fabs(rx) < 1.0f && std::fabs(ry) < 1.0f)) {
        const int r = static_cast<int>(std::sqrt(rx * rx + ry * ry) + 0.5f);
        const float a0 = SVGANG(rx, ry);
        int kind;   // 1 one arc (flag below), 2 two arcs (second large when full)
        int large = 0;
        bool full = false;
        // Start and end within two units on both axes count as the same point, which means a full
        // circle and not an arc of no length.
        if (std::fabs(S.XPOS - S.XENDP) < 2.0f && std::fabs(S.YPOS - S.YENDP) < 2.0f) {
            full = true;
            kind = 2;
        } else {
            float a1 = SVGANG(S.XENDP - S.XCENP, S.YENDP - S.YCENP);
            // Brings the end angle to the proper side of the start. Counter-clockwise from 350 to
            // 20 degrees, the end becomes 380 and the sweep 30.
            if (dir == 0 && a0 > a1) a1 += 360.0f;
            if (dir == 1 && a1 > a0) a1 -= 360.0f;
            const float sw = std::fabs(a1 - a0);
            if (sw > 181.0f) {
                kind = 1;
                large = 1;
            } else if (sw < 179.0f) {
                kind = 1;
            } else {
                // Close to a half circle the two centres SVG could choose nearly coincide, so
                // rounded coordinates might pick the wrong one. Such an arc is split after a
                // quarter turn, as is a full circle, which SVG cannot express as one arc.
                kind = 2;
            }
        }
        S.XPEND = rnd(S.XENDP);
        S.YPEND = rnd(S.YENDP);
        // The SVG y axis points down: a counter-clockwise arc on the drawing
        // has sweep flag 0.
        auto arc_head = [&]() {
            SVGTXT(" A");
            SVGINT(r, true);
            SVGINT(r, true);
            // This is the axis rotation of the ellipse; with two equal radii it does not change
            // the shape.
            SVGREA(a0, 1);
            SVGCHR(' ');
        };
        SVGLBR(60);
        arc_head();
        if (kind == 1) {
            SVGCHR('0' + large);
            SVGCHR(' ');
            SVGCHR('0' + dir);
            SVGCHR(' ');
            SVGINT(S.XPEND, true);
            SVGINT(S.PLTHGT - S.YPEND, false);
        } else {
            int qx, qy;
            if (dir == 0) {
                // The radius vector turned by 90 degrees. With the centre at (1000,1000) and the
                // start at (1500,1000), the split point is (1000,1500) counter-clockwise and
                // (1000,500) clockwise, before y is flipped.
                qx = to_int(S.XCENP + 0.5f - ry);
                qy = S.PLTHGT - to_int(S.YCENP + 0.5f + rx);
            } else {
                qx = to_int(S.XCENP + 0.5f + ry);
                qy = S.PLTHGT - to_int(S.YCENP + 0.5f - rx);
            }
            SVGTXT("0 ");
            SVGCHR('0' + dir);
            SVGCHR(' ');
            SVGINT(qx, true);
            SVGINT(qy, false);
            SVGCHR('A');
            SVGINT(r, true);
            SVGINT(r, true);
            SVGREA(a0, 1);
            SVGCHR(' ');
            // The second part covers the remaining 270 degrees of a full circle, which needs the
            // large flag, or the remaining 90 or so of a half circle.
            SVGCHR(full ? '1' : '0');
            SVGCHR(' ');
            SVGCHR('0' + dir);
            SVGCHR(' ');
            SVGINT(S.XPEND, true);
            SVGINT(S.PLTHGT - S.YPEND, false);
        }
    }
    // The arc's end becomes the first buffered point with state 1, so a following line joins it
    // without a move. ELMOPN makes SVGCLS end the element if no line follows.
    S.XPT[1] = S.XPEND;
    S.YPT[1] = S.YPEND;
    S.NPT = 1;
    S.PTHSTA = 1;
    S.XPOS = S.XENDP;
    S.YPOS = S.YENDP;
    S.PTHBRK = 0;
    S.ELMOPN = true;
}

// ---------------------------------------------------------------- text

void SVGSTR(int n)
{
    const int f = (S.FONTRQ >= 0 && S.FONTRQ <= 19) ? S.FONTRQ : 0;
    const int room = ord_text_room();
    if (n > room) n = room;
    const float bx = S.XENDP - S.XPOS, by = S.YENDP - S.YPOS;
    const float vx = S.XCENP - S.XPOS, vy = S.YCENP - S.YPOS;
    const float L = std::sqrt(bx * bx + by * by);
    // The cross product over the base length is the height at right angles to the base line. A
    // base of (1000,0) and an up vector of (0,120) give 120000 / 1000 = 120, times CHHFAC.
    const float cross = bx * vy - by * vx;
    // A text without characters or without a base line has no size: only the
    // current point moves.
    if (n < 1 || !(L > 0.0f) || !std::isfinite(L)) {
        S.XPOS = S.XENDP;
        S.YPOS = S.YENDP;
        S.PTHBRK = 2;
        return;
    }
    const float cw = L / static_cast<float>(n);
    const float w = S.CHWFAC * cw;
    const float h = cross / L * S.CHHFAC;
    // Characters under one unit wide or high are left out. With positive factors this also catches
    // an up direction to the right of the base line, where the height is negative, so the cross
    // product is positive further down.
    if (w < 1.0f || h < 1.0f) {
        S.XPOS = S.XENDP;
        S.YPOS = S.YENDP;
        S.PTHBRK = 2;
        return;
    }
    const float A = SVGANG(bx, by);
    // The slant in degrees with the rounded pi 3.1415, not the pi of SVGANG.
    const float Sl = std::atan((bx * vx + by * vy) / cross) * 180.0f / plat::fm::pi_rounded_f;
    const float F = kFonts[f].size * h;
    // Relative to a width of 0.7 of the height, which counts as unscaled. A width of 42 at a
    // height of 120 gives 0.5; a deviation above one percent adds a horizontal scale to the group.
    const float X = (w / h) / 0.7f;
    const bool scaled = std::fabs(X - 1.0f) > 0.01f;
    const float J = S.CHJUST;
    // A text may join the open element only if it follows a left-aligned text directly and looks
    // the same. Colour and line width need no test here, because changing them closes the element;
    // a move sets PTHBRK to 2.
    const bool cont = S.TXTOPN && S.PTHBRK == 1 && A == S.TANG && Sl == S.TSLANT && std::fabs(X - S.TXSC) <= 0.01f &&
                      f == S.TFONT && std::fabs(F - S.TFSIZ) <= 0.1f && S.CHWFAC == S.TCHW;
    if (!cont) {
        SVGCLS();
        S.TANG = A;
        S.TSLANT = Sl;
        S.TXSC = X;
        S.TFONT = f;
        S.TFSIZ = F;
        S.TCHW = S.CHWFAC;
        int x, y;
        const char* anchor = nullptr;
        if (J == 0.0f) {
            x = rnd(S.XPOS);
            y = S.PLTHGT - rnd(S.YPOS);
        } else {
            // Leaves out the gap after the last character: ten cells of 100 with characters 70
            // wide take 970 of the 1000 units.
            const float L2 = L - cw + w;
            const float b2x = bx * L2 / L, b2y = by * L2 / L;
            const float dx = (1.0f - kFonts[f].width) * b2x, dy = (1.0f - kFonts[f].width) * b2y;
            // SVG knows three anchors only, so the nearest is used and the rest becomes a shift by
            // the slack between nominal and font width. At J 0.5 and 1 that shift is zero.
            if (J > 0.75f) {
                anchor = "end";
                x = to_int(S.XPOS + b2x - (1.0f - J) * dx);
                y = S.PLTHGT - to_int(S.YPOS + b2y - (1.0f - J) * dy);
            } else if (J >= 0.25f) {
                anchor = "middle";
                x = to_int(S.XPOS + 0.5f * b2x + (J - 0.5f) * dx);
                y = S.PLTHGT - to_int(S.YPOS + 0.5f * b2y + (J - 0.5f) * dy);
            } else {
                x = to_int(S.XPOS + J * dx);
                y = S.PLTHGT - to_int(S.YPOS + J * dy);
            }
        }
        SVGTXT("<g transform=\"translate(");
        SVGINT(x, false);
        SVGCHR(',');
        SVGINT(y, false);
        // Every further transform begins with the parenthesis that closes the one before; the last
        // is closed after them. The angle is negated because y points down in SVG. SVGANG returns
        // no negative angles, so a test against 0.1 is enough.
        if (A > 0.1f) {
            SVGTXT(") rotate(");
            SVGREA(-A, 1);
        }
        if (std::fabs(Sl) > 0.1f) {
            SVGTXT(") skewX(");
            SVGREA(-Sl, 1);
        }
        if (scaled) {
            SVGTXT(") scale(");
            SVGREA(X, 3);
            SVGTXT(",1");
        }
        SVGTXT(")\" >^<text x=\"0\" y=\"0\" font-family=\"");
        SVGTXT(kFonts[f].family);
        SVGTXT("\"^font-size=\"");
        SVGINT(rnd(F), false);
        if (kFonts[f].bold) SVGTXT("\" font-weight=\"bold");
        else if (f == 3) SVGTXT("\" font-style=\"italic");
        if (std::fabs(S.CHWFAC - 0.7f) > 0.01f) {
            SVGTXT("\" letter-spacing=\"");
            // Divided by X because the group's scale multiplies it again. With CHWFAC 0.6, spacing
            // 1.1, cells of 100 and X 1 this gives 11.
            SVGREA((0.7f - S.CHWFAC) * kFonts[f].spacing * cw / X, 2);
        }
        if (anchor != nullptr) {
            SVGTXT("\" text-anchor=\"");
            SVGTXT(anchor);
        }
        SVGTXT("\"^fill=");
        // Outline fonts are stroked only without a horizontal scale, which would make the stroke
        // uneven; otherwise they are filled like the rest.
        if (kFonts[f].outline && !scaled) {
            SVGTXT("\"none\" stroke-width=\"");
            SVGREA(S.LWDOUT / X, 1);
            SVGTXT("\" stroke=");
            SVGCOL(S.COLOUT);
        } else {
            SVGCOL(S.COLOUT);
        }
        SVGTXT(" >^");
    }
    for (int k = 1; k <= n; ++k) {
        const int K = ord_char(k);
        int rep = 0;
        if (K < 128 && S.CHLANG > 1 && S.CHLANG <= 11)
            for (int j = 0; j < 12; ++j)
                if (kNatPos[j] == K) rep = kNat[S.CHLANG - 2][j];
        if (rep != 0) SVGREF(rep);
        else xml_char(K);
    }
    // Left-aligned text stays open so that the next one can join it. With an anchor the position
    // depends on the complete string, so the element must end here.
    if (J == 0.0f) {
        S.TXTOPN = true;
        S.PTHBRK = 1;
    } else {
        SVGTXT("^</text>^</g>^");
        S.TXTOPN = false;
        S.PTHBRK = 2;
    }
    S.XPOS = S.XENDP;
    S.YPOS = S.YENDP;
}

// ---------------------------------------------------------------- fills and markers

void SVGFIL()
{
    const int F = S.FILSTA;
    const int T = rnd(S.PATSIZ);
    // Only the first use in a document writes the definition, since an id may occur once; SVGDOC
    // empties the sets for each new document.
    if (F >= 128 && F <= 1023 && S.PATREG.insert(F).second) {
        // The number packs a shape and a pair of colours, background j below foreground m, counted
        // in a triangle. F 200 gives k 72, shape 0 and q 6; m stops at 4, the first with m * (m +
        // 1) / 2 above 6, and j is 6 - 6 = 0.
        const int k = F - 128, r = k % 12, q = k / 12;
        int m = 1;
        while (m * (m + 1) / 2 <= q) ++m;
        const int j = q - m * (m - 1) / 2;
        SVGTXT("<defs><pattern id=\"p");
        SVGINT(F, false);
        SVGTXT("\" patternUnits=\"userSpaceOnUse\" stroke-width=\"1\"^x=\"0\" y=\"0\" width=\"");
        SVGINT(T, false);
        SVGTXT("\" height=\"");
        SVGINT(T, false);
        SVGTXT("\" viewBox=\"0 0 8 8\" >^<path fill=");
        SVGCOL(j > 255 ? 1 : j);
        SVGTXT(" d=\"M0 0h8v8h-8z\" />^<path fill=");
        const bool filled = r >= 3 && r <= 6;
        if (!filled) SVGTXT("\"none\" stroke=");
        SVGCOL(m > 255 ? 1 : m);
        SVGTXT(" d=\"");
        SVGTXT(kPatTab[r]);
        SVGTXT("\" />^</pattern></defs>^");
    } else if (F >= 1024) {
        // The gradient is packed in bits: F 2083 has kind 2, no symmetry, first colour 2 and
        // second colour 3.
        const int c2 = F & 15, c1 = (F >> 4) & 15, sym = (F >> 8) & 1, g = (F >> 10) & 7;
        const bool radial = g >= 5;
        if ((radial ? S.RGRREG : S.LGRREG).insert(F).second) {
            if (!radial) {
                SVGTXT("<defs><linearGradient id=\"lg");
                SVGINT(F, false);
                // Without these attributes an SVG gradient runs from left to right. Kind 2 runs
                // upwards, 3 diagonally down and 4 diagonally up.
                if (g == 2) SVGTXT("\" x2=\"0%\" y1=\"100%\" y2=\"0%");
                else if (g == 3) SVGTXT("\" y2=\"100%");
                else if (g == 4) SVGTXT("\" y1=\"100%\" y2=\"0%");
                SVGTXT("\">^<stop offset=\"5%\" stop-color=");
            } else {
                SVGTXT("<defs><radialGradient id=\"rg");
                SVGINT(F, false);
                SVGTXT("\" cx=\"50%\" cy=\"50%\" r=\"60%\">^<stop offset=\"0%\" stop-color=");
            }
            SVGCOL(c1);
            SVGTXT(" />^");
            if (sym == 1) {
                SVGTXT("<stop offset=\"50%\" stop-color=");
                SVGCOL(c2);
                SVGTXT(" />^");
            }
            SVGTXT(radial ? "<stop offset=\"100%\" stop-color=" : "<stop offset=\"95%\" stop-color=");
            // A symmetric gradient returns to its first colour, with the second one at the 50
            // percent stop.
            SVGCOL(sym == 1 ? c1 : c2);
            SVGTXT(radial ? " />^</radialGradient></defs>^" : " />^</linearGradient></defs>^");
        }
    }
    SVGTXT("<path fill=");
    if (F == 1) {
        SVGCOL(S.COLOUT);
        SVGTXT(" stroke=");
        SVGCOL(S.COLOUT);
    } else if (F < 1024) {
        SVGTXT("\"url(#p");
        SVGINT(F, false);
        SVGTXT(")\"");
    } else {
        SVGTXT(((F >> 10) & 7) >= 5 ? "\"url(#rg" : "\"url(#lg");
        SVGINT(F, false);
        SVGTXT(")\"");
    }
}

// Draws marker n at the current position as an element of its own; a number outside 0 to 8 becomes
// 0. That one is a filled circle of 1 mm radius, whatever the marker size.
void SVGMRK(int n)
{
    SVGCLS();
    if (n > 8 || n < 0) n = 0;
    const int x = rnd(S.XPOS), y = S.PLTHGT - rnd(S.YPOS);
    if (n == 0) {
        SVGTXT("<circle cx=\"");
        SVGINT(x, false);
        SVGTXT("\" cy=\"");
        SVGINT(y, false);
        SVGTXT("\" r=\"");
        SVGREA(S.UNPMM, 1);
        SVGTXT("\" stroke=\"none\" fill=");
        SVGCOL(S.COLOUT);
        SVGTXT(" />^");
    } else {
        const float z = 0.25f * S.MRKDEV;
        SVGTXT("<g transform=\"translate(");
        SVGINT(x, false);
        SVGCHR(',');
        SVGINT(y, false);
        SVGTXT(") scale(");
        SVGREA(z, 1);
        SVGTXT(")\" >^<path fill=\"none\" stroke=");
        SVGCOL(S.COLOUT);
        SVGTXT(" stroke-width=\"");
        // Divided by the scale so that the stroke is back at the nominal width once the group
        // enlarges it.
        SVGREA(S.LWDNOM / z, 1);
        SVGTXT("\" d=\"");
        SVGTXT(kMrkTab[n]);
        SVGTXT("\" />^</g>^");
    }
    S.PTHBRK = 2;
}

// ---------------------------------------------------------------- documents

/// Opens the own output file NAME; an existing file of that name is kept as
/// NAME.bak (by the frame's checked open, which refuses a name open in the
/// run or not an ordinary file).  The whole name is used, blanks included.
int open_own(const std::string& name)
{
    const auto w = frame::words_of_text(name);
    // Every name opened is remembered, so that SVGDOC can keep a later document from reusing it.
    S.OWNNAMES.insert(name);
    return frame::plotfile_open(w, static_cast<int>(w.size()));
}

// Steps from one document to the next: a negative mode resets the count, 255 ends the last
// document, and any other mode ends the previous one, if there is one, and writes a new head.
// Since the count goes up first, a call with 255 before any document writes no closing tag.
void SVGDOC(int mode)
{
    if (mode < 0) {
        S.NDOC = 0;
        return;
    }
    ++S.NDOC;
    if (S.NDOC > 1) {
        if (S.NCOLMN > 0) {
            buf_put(S.NBUF, 10);
            S.NCOLMN = 0;
        }
        SVGTXT("</svg>^");
        // The buffer must be written out before the handle below is closed or replaced.
        SVGFLS();
    }
    if (mode == 255) {
        if (S.OWNFIL) {
            (void)frame::plotfile_close(S.IOUT);
            S.OWNFIL = false;
            // Orders after the end have no file: they must not reach a
            // file that later takes over the closed handle.
            S.IOUT = -1;
        }
        return;
    }
    // An own file holds one document, so the next gets a new file; with a handle from outside,
    // documents follow each other in the same file. After plot.svg comes plou.svg, or plou0.svg if
    // that name was used.
    if (S.NDOC > 1 && S.OWNFIL) {
        (void)frame::plotfile_close(S.IOUT);
        std::string next = svg_next_name(S.FNAME);
        // The succession never returns to a name this device has written:
        // the name grows by one character instead.
        while (S.OWNNAMES.count(next) != 0) next = next.substr(0, next.size() - 4) + "0.svg";
        S.FNAME = next;
        S.IOUT = open_own(S.FNAME);
    }
    SVGTXT("<?xml version=\"1.0\" standalone=\"no\"?>^");
    SVGTXT("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"^  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">^");
    SVGTXT("<svg width=\"");
    SVGINT(S.PAGW, false);
    SVGTXT("mm\" height=\"");
    SVGINT(S.PAGH, false);
    SVGTXT("mm\" version=\"1.1\"^");
    SVGTXT("     viewBox=\"0 0 ");
    // The shorter page side spans 8191 units. A page of 297 by 210 mm gives a view box of 11584 by
    // 8191.
    const long long vbw = static_cast<long long>(S.CAPR[1] * S.UNITS + 0.5f);
    const long long vbh = static_cast<long long>(S.UNITS * S.CAPR[2] + 0.5f);
    SVGINT(vbw, true);
    SVGINT(vbh, false);
    SVGTXT("\" preserveAspectRatio=\"none\"^");
    SVGTXT("     xmlns=\"http://www.w3.org/2000/svg\">^");
    SVGTXT("<title>");
    for (char c : S.DOCTTL) xml_char(static_cast<unsigned char>(c));
    SVGTXT("</title>^");
    if (S.BGCOL >= 0) {
        SVGTXT("<rect x=\"0\" y=\"0\" width=\"");
        SVGINT(vbw, false);
        SVGTXT("\" height=\"");
        SVGINT(vbh, false);
        SVGTXT("\" fill=");
        SVGCOL(S.BGCOL > 255 ? 1 : S.BGCOL);
        SVGTXT(" />^");
    }
    SVGFLS();
    // Values no order can request, so nothing carries over from the previous document as already
    // current.
    S.COLOUT = -1;
    S.LTYOUT = 999;
    S.LWDOUT = -1.0f;
    S.DSHOUT = -1.0f;
    S.PATREG.clear();
    S.LGRREG.clear();
    S.RGRREG.clear();
    S.GRPIDS.clear();
    S.NGRP = 0;
}

// Opens the device: picks the output, takes title, page and pattern size from the options, and
// resets the drawing state. A handle in option 1 wins over a file name, and the name over the
// variant.
void SVGOPN()
{
    std::array<std::int32_t, 1> iopt{};
    std::array<float, 1> ropt{};
    std::array<std::int32_t, 2> tlen{};
    std::array<std::string, 2> text{std::string(255, ' '), std::string(255, ' ')};
    graphics::DRVOPT(iopt, 0, ropt, 0, tlen, text, 2);
    // The lengths are limited to the 255 characters the text buffers hold.
    const int l1 = std::min(std::max(tlen[0], 0), 255), l2 = std::min(std::max(tlen[1], 0), 255);
    const int opt1 = ord_opt(1);
    const int variant = ord_w(1) & 127;
    S.OWNFIL = false;
    S.OWNNAMES.clear();
    if (opt1 > 0) {
        S.IOUT = opt1;
    } else if (l1 > 0) {
        S.FNAME = text[0].substr(0, static_cast<std::size_t>(l1)) + ".svg";
        S.OWNFIL = true;
        S.IOUT = open_own(S.FNAME);
    } else {
        // The variant stands in for a handle only when none was given.
        S.IOUT = variant > 0 ? variant : 1;
    }
    S.DOCTTL = l2 > 0 ? text[1].substr(0, static_cast<std::size_t>(l2)) : std::string("DRAK-F SVG");
    S.CHLANG = ord_w(3) & 255;
    if (S.CHLANG > 11) S.CHLANG = 11;
    S.BGCOL = ord_opt(2);
    for (int i = 0; i < 16; ++i) {
        S.COLTBR(i) = kDefCol[i][0];
        S.COLTBG(i) = kDefCol[i][1];
        S.COLTBB(i) = kDefCol[i][2];
    }
    set_ord_w(4, 0);
    set_ord_w(5, 0);
    set_ord_w(6, 33);
    // Both page sides must be given; otherwise the page is 150 by 150 mm.
    if (ord_opt(6) > 0 && ord_opt(7) > 0) {
        S.PAGW = ord_opt(6);
        S.PAGH = ord_opt(7);
    } else {
        S.PAGW = S.PAGH = 150;
    }
    const float M = static_cast<float>(std::min(S.PAGW, S.PAGH));
    S.CAPR[1] = static_cast<float>(S.PAGW) / M;
    S.CAPR[2] = static_cast<float>(S.PAGH) / M;
    const float ph = S.CAPR[2] * 8191.0f + 0.5f;
    // Limited before the conversion, because a float too large for an int has no defined result.
    S.PLTHGT = ph < 2.0e9f ? static_cast<int>(ph) : 2000000000;
    S.UNITX = S.UNITY = S.UNITS = 8191.0f;
    S.CAPR[3] = 10000.0f;
    S.CAPR[4] = 0.001f * M;
    S.UNPMM = 8191.0f / M;
    // Option 5 is in tenths of a millimetre: 25 gives a pattern tile of 2.5 mm, the same as the
    // default.
    S.PATSIZ = ord_opt(5) != 0 ? 0.1f * static_cast<float>(ord_opt(5)) * S.UNPMM : 2.5f * S.UNPMM;
    S.CAPR[5] = S.PATSIZ * 0.125f / 8191.0f;
    S.CAPR[6] = 50.0f;
    // The drawing fields.
    S.VPW = S.VPH = S.WNW = S.WNH = 1.0f;
    S.VPX = S.VPY = S.WNX = S.WNY = 0.5f;
    S.NPT = S.PTHBRK = S.FILSTA = 0;
    S.FILHI = 0;   // a fill kind of an earlier device does not carry over
    S.CHJUST = 0.0f;
    S.FONTRQ = S.LCAP = S.LJOIN = 0;
    S.TRNVAL = S.ELMOPN = S.TXTOPN = false;
    S.NBUFMX = 280;
    S.NBUF = S.NCOLMN = 0;
    S.MITLIM = 4.0f;
    S.LWDNOM = 0.2f * S.UNPMM;
    S.DSHUNI = 2.0f * S.UNPMM;
    S.PTHSTA = 0;
    SVGDOC(-1);
    // The head waits for the first picture, so a device released without one gets no SVG text.
    S.DOCPND = true;
}

void SVGCTL()
{
    int k = ord_request();
    if (k == 11) k = 0;
    switch (k) {
    case 0: SVGOPN(); break;
    case 1: {
        // The caller says how much it wants; the limits are the sizes of kCapTab and CAPR.
        const int ni = std::min(ord_w(1), 24), nr = std::min(ord_w(3), 6);
        for (int i = 1; i <= ni; ++i) set_reply_int(i, kCapTab[i]);
        for (int i = 1; i <= nr; ++i) set_ord_rda(i, S.CAPR[static_cast<std::size_t>(i)]);
        break;
    }
    case 3: set_ord_w(1, 0); break;
    case 7:
        SVGCLS();
        // The element was ended for the flush, so the next draw has to start a new one from the
        // current position.
        S.PTHBRK = 2;
        SVGFLS();
        break;
    case 9: {
        // Cap, join and miter limit stand in the head of a path, so the open one must be finished
        // with the old values.
        SVGCLS();
        const int f = ord_escape_function();
        auto clamp02 = [](int v) { return v < 0 ? 0 : (v > 2 ? 2 : v); };
        if (f == 2335 && ord_w(2) >= 1) S.LCAP = clamp02(reply_int(1));
        if (f == 2336) {
            if (ord_w(2) >= 1) S.LJOIN = clamp02(reply_int(1));
            if (ord_w(4) >= 1) S.MITLIM = ord_rda(1);
        }
        break;
    }
    case 10: {
        const int f = (S.FONTRQ >= 0 && S.FONTRQ <= 19) ? S.FONTRQ : 0;
        // Corrects the nominal text extents to the width of the requested font, the same factor
        // SVGSTR uses for alignment.
        set_ord_w_real(2, ord_w_real(2) * kFonts[f].width);
        set_ord_w_real(3, ord_w_real(3) * kFonts[f].width);
        break;
    }
    default: break;
    }
}

// Class 4: the character, marker and mapping settings.
void settings_order(int sub)
{
    switch (sub) {
    case 4: S.CHJUST = ord_real(1); break;
    case 6: {
        const float m = ord_real(1) * S.UNITX;
        // A marker size below half a millimetre, or one that is not finite, is replaced by 3 mm,
        // which also keeps the scale in SVGMRK above zero.
        S.MRKDEV = (m < 0.5f * S.UNPMM || !std::isfinite(m)) ? 3.0f * S.UNPMM : m;
        break;
    }
    case 7:
        S.CHWFAC = ord_real(1);
        S.CHHFAC = ord_real(2);
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        if (take_mapping_order(sub, S)) SVGTRF();
        break;
    default: break;
    }
}

// Class 5: a move or a draw, the end point or the centre of an arc.
void position_order(int sub)
{
    S.XNEW = ord_real(1) * S.TRSX + S.TROX;
    S.YNEW = ord_real(2) * S.TRSY + S.TROY;
    if (sub <= 3) {
        // Sub-classes 2 and 3 draw, 0 and 1 move.
        if (sub & 2) {
            SVGDRW();
        } else {
            // Inside a fill area a move does not break the outline.
            if (S.FILSTA <= 0) S.PTHBRK = 2;
            S.XPOS = S.XNEW;
            S.YPOS = S.YNEW;
        }
    } else if (sub == 5) {
        S.XENDP = S.XNEW;
        S.YENDP = S.YNEW;
    } else if (sub == 9) {
        S.XCENP = S.XNEW;
        S.YCENP = S.YNEW;
    }
}

// Class 8, sub-class 11: a fill area begins or ends.
void fill_order(int p8)
{
    // While an area is open any such order ends it, whatever its parameter.
    if (S.FILSTA > 0) {
        SVGCLS();
        S.FILSTA = 0;
        S.PTHBRK = 2;
    } else if (p8 == 1 || p8 >= 128) {
        // FILHI comes from an earlier class 12 order. FILHI 15 and p8 163 give 1920 + 163 = 2083,
        // a gradient.
        S.FILSTA = p8 == 1 ? 1 : S.FILHI * 128 + p8;
        if (S.FILSTA > 0) {
            SVGCLS();
            S.NPT = 0;
            // State 10 tells SVGPTH that SVGFIL has written the head and only the path data is
            // missing.
            S.PTHSTA = 10;
            SVGFIL();
        }
    }
}

// Class 8: markers, line type and width, document end, arcs, fill areas,
// character set and font.
void attribute_order(int sub, int p8)
{
    switch (sub) {
    case 0: SVGMRK(p8); break;
    case 1:
        S.LTYREQ = p8 > 5 ? 1 : p8;
        // Compared with the current value, so a repeated request does not split the path.
        if (S.LTYREQ != S.LTYOUT) {
            SVGCLS();
            SVGCUR(2);
        }
        break;
    case 2: {
        // Two ranges: 64 gives half the nominal width, 128 the nominal width itself, and 255
        // exactly 12 units, with a straight line between the last two.
        float w = p8 < 128 ? S.LWDNOM * 0.0078125f * static_cast<float>(p8)
                           : S.LWDNOM + static_cast<float>(p8 - 128) * (12.0f - S.LWDNOM) / 127.0f;
        if (w < 0.01f) w = 0.01f;
        S.LWDREQ = w;
        if (std::fabs(w - S.LWDOUT) > 0.1f) {
            SVGCLS();
            SVGCUR(3);
        }
        break;
    }
    case 4:
        if (p8 == 255) SVGDOC(255);
        else S.DOCPND = true;
        break;
    case 8:
    case 9: SVGARC(p8); break;
    case 11: fill_order(p8); break;
    case 12: S.CHLANG = p8 > 11 ? 11 : p8; break;
    case 13: S.FONTRQ = p8 > 19 ? 0 : p8; break;
    default: break;
    }
}

// Class 10: a picture begins (a group with the nominal attributes) or ends.
void picture_order(int pak)
{
    const int p = static_cast<int>(static_cast<unsigned>(pak) >> 4);
    if (p <= 0) {
        SVGCLS();
        SVGTXT("</g>^");
        SVGFLS();
        return;
    }
    // The document head has to come before the group and may change the output file.
    if (S.DOCPND) {
        SVGDOC(1);
        S.DOCPND = false;
    }
    if (!S.TRNVAL) SVGTRF();
    S.LTYREQ = 1;
    S.LWDREQ = S.LWDNOM;
    S.DSHREQ = 1.0f;
    S.COLREQ = 1;
    // The group carries these nominal values, so requested and current attributes are set alike
    // and no order from an earlier picture has an effect.
    S.COLOUT = 1;
    S.LWDOUT = S.LWDNOM;
    if (S.LTYOUT != 1) {
        S.LTYOUT = 1;
        S.DSHOUT = 1.0f;
    }
    S.PTHSTA = 0;
    S.NPTPTH = 0;
    // The group id is a valid XML name, unique in the document.
    ++S.NGRP;
    SVGTXT("<g id=\"pic");
    SVGINT(p, false);
    // A picture number used again in the document gets the running group count added: a second
    // picture 5 that is the seventh group becomes pic5_7.
    if (!S.GRPIDS.insert(p).second) {
        SVGCHR('_');
        SVGINT(S.NGRP, false);
    }
    SVGTXT("\" stroke-width=\"");
    SVGREA(S.LWDNOM, 1);
    SVGTXT("\">^");
}

// Class 11: the colour index, or a part of the colour table.
void colour_order(int sub)
{
    if (sub == 0) {
        const int c = ord_int(1);
        S.COLREQ = (c < 0 || c > 255) ? 1 : c;
        if (S.COLREQ != S.COLOUT) {
            SVGCLS();
            SVGCUR(1);
        }
    } else if (sub == 1) {
        const int i0 = ord_int(1);
        if (i0 < 0 || i0 > 255) return;
        // Two words of the count are not colour values, and each entry takes three: a count of 8
        // sets two entries. The end is cut off at index 255.
        const int n = (ord_cnt() - 2) / 3;
        const int last = std::min(i0 + n - 1, 255);
        for (int i = i0, w = 2; i <= last; ++i, w += 3) {
            S.COLTBR(i) = ord_int(w);
            S.COLTBG(i) = ord_int(w + 1);
            S.COLTBB(i) = ord_int(w + 2);
        }
        if (S.COLOUT >= i0 && S.COLOUT <= last) {
            SVGCLS();
            S.COLOUT = S.COLREQ;
            SVGFLS();
        }
    }
}

// Class 12: the high part of a fill pattern, the line width as a factor of
// the nominal one, the dash length.
void extended_order(int sub, int pak, int p8)
{
    if (sub == 1) {
        S.FILHI = static_cast<int>(static_cast<unsigned>(pak) >> 10);
    } else if (sub == 2) {
        // In tenths of the nominal width: 15 gives one and a half times, and 0 a hairline of 0.01
        // units.
        const float f = static_cast<float>(p8) / 10.0f;
        S.LWDREQ = f == 0.0f ? 0.01f : S.LWDNOM * f;
        if (S.LWDREQ != S.LWDOUT) {
            SVGCLS();
            SVGCUR(3);
        }
    } else if (sub == 3) {
        S.DSHREQ = p8 == 0 ? 1.0f : static_cast<float>(p8) / 10.0f;
        // Line types 1 and 2 use no dash length, so the path can go on; the request stays stored
        // until SVGCUR takes it over with the next line type.
        if (S.DSHREQ != S.DSHOUT && S.LTYREQ > 2) {
            SVGCLS();
            SVGCUR(2);
        }
    }
}

// Executes the order in ORDBLK: one function per order class.
void SVGEXE()
{
    // The low four bits are the class, the next four the sub-class, and the rest the parameter.
    // 1320 is class 8, sub-class 2 with parameter 5, a line width. Classes 10 and 12 also get the
    // whole word, because they cut it differently.
    const int pak = ord_pak();
    const int cls = pak & 15;
    const int sub = (pak >> 4) & 15;
    const int p8 = static_cast<int>(static_cast<unsigned>(pak) >> 8);
    switch (cls) {
    case 4: settings_order(sub); break;
    case 5: position_order(sub); break;
    case 7:
        if (sub == 1) SVGSTR(pak / 256);
        break;
    case 8: attribute_order(sub, p8); break;
    case 10: picture_order(pak); break;
    case 11: colour_order(sub); break;
    case 12: extended_order(sub, pak, p8); break;
    default: break;
    }
}

}  // namespace

void SVGTXT(std::string_view text) { col_text(S, text); }

void SVGCHR(int c) { col_char(S, c); }

void SVGLBR(int n) { col_break(S, n); }

void SVGFLS() { buf_flush(S); }

void SVGINT(long long n, bool blank)
{
    put_decimal(n, SVGCHR);
    if (blank) SVGCHR(' ');
}

void SVGREA(float x, int d) { put_fixed(x, d, SVGCHR); }

// The direction of a vector in degrees, from 0 to below 360. Values just under 360 become 0, so
// that a horizontal direction with a tiny error counts as unrotated. The result is also left in
// S.ANGLE.
float SVGANG(float x, float y)
{
    float a = std::atan2(y, x) * 180.0f / plat::fm::pi_f;
    if (a < 0.0f) a += 360.0f;
    if (a > 359.995f) a = 0.0f;
    S.ANGLE = a;
    return a;
}

std::string svg_next_name(const std::string& name)
{
    std::string n = name;
    if (n.size() < 5) return n + "0";
    const std::size_t p = n.size() - 5;
    int c = static_cast<unsigned char>(n[p]) + 1;
    if (c > 'z') c = '0';
    else if (c > 'Z' && c < 'a') c = 'a';
    else if (c > '9' && c < 'A') c = 'A';
    n[p] = static_cast<char>(c);
    return n;
}

// Function 2 executes an order and 4 answers a control request; other codes do nothing.
void SVGDRV(int function)
{
    if (function == 2) SVGEXE();
    else if (function == 4) SVGCTL();
}

// The driver's state, with the plot file it writes, outlives a run reset.
const bool SVGSTA_kept = plat::keep_for_process(SVGSTA);

}  // namespace drivers
