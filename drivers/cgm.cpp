// The CGM driver: entry and control requests, metafile and picture
// structure, the three encodings and their element writers, attribute
// setter, colour table, point lists, order execution, text, fills and
// patterns, and image rows as cell arrays.
#include "drivers/cgm.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "drivers/textbuf.hpp"
#include "frame/plotfile.hpp"
#include "graphics/kernel/pltinf.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"

namespace drivers {

namespace {

// The one state block shared by the order, control and element routines. It lasts between calls,
// so a point, colour or fill order takes effect when a later order draws with it.
CgmstaArea& S = CGMSTA;

// Indexed from 1 to match the reply words: CGMCTL copies entries 1 to 24 and entry 0 only fills
// the place.
constexpr int kCapTab[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0};
constexpr int kCharSets[11] = {0x42, 0x60, 0x47, 0x4B, 0x66, 0x41, 0x59, 0x5A, 0x4C, 0x60, 0x48};
// Marker codes 0-8 to CGM marker types. Types below zero are the private range of the standard, so
// what they look like depends on the program that reads the metafile.
constexpr int kMarkerType[9] = {1, -1, -2, 2, 5, -5, -6, 4, 3};
// Twelve 8 x 8 masks, one byte per row with the highest bit as the leftmost column. CGMHPT also
// uses them inverted, which gives the 24 masks that fill_start counts on.
constexpr int kBitmaps[12][8] = {
    {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00}, {0xF8, 0x88, 0x88, 0x88, 0xF8, 0x00, 0x02, 0x00},
    {0x10, 0x28, 0x44, 0x92, 0x44, 0x28, 0x10, 0x01}, {0x8F, 0x50, 0x20, 0x50, 0x8F, 0x88, 0x88, 0x88},
    {0x08, 0x08, 0x3E, 0x22, 0xE3, 0x22, 0x3E, 0x08}, {0x1C, 0x22, 0x41, 0x80, 0x80, 0x80, 0x41, 0x22},
    {0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81}, {0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88},
    {0x1F, 0x11, 0x11, 0x11, 0xF1, 0x11, 0x11, 0x11}, {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
    {0x88, 0x50, 0x20, 0x10, 0x08, 0x04, 0x02, 0x05}, {0x11, 0x0A, 0x04, 0x08, 0x10, 0x20, 0x40, 0xA0}};

// Clear-text element names, indexed by element id within a class. The id limits tested in CGMBEG
// must match the length of these tables. The empty name at class 1, id 12 is not reached, because
// the defaults replacement is handled before the lookup.
const char* const kNames0[] = {"", "Beg_MF", "End_MF", "BegPic", "BegPicBody", "EndPic"};
const char* const kNames1[] = {"",         "MF_Version",   "MF_Desc",    "VDC_Type",     "INTEGER_Prec",
                               "REAL_Prec", "INDEX_Prec",  "ColrPrec",   "ColrIndexPrec", "MaxColrIndex",
                               "ColrValueExt", "MF_ElemList", "",         "FontList",     "CharSetList", "CharCoding"};
const char* const kNames2[] = {"", "ScaleMode", "ColrMode", "LineWidthMode", "MarkerSizeMode", "EdgeWidthMode", "VDC_Ext", "BackColr"};
const char* const kNames3[] = {"", "VDC_IntegerPrec", "VDC_RealPrec", "AUX_Colr", "Transparency", "ClipRect", "Clip"};
const char* const kNames4[] = {"",       "Line",        "DisjtLine", "Marker", "Text",   "RestrText",     "ApndText",
                               "Polygon", "PolygonSet", "CellArray", "GDP",    "Rect",   "Circle",        "Arc3pt",
                               "Arc3ptClose", "ArcCtr", "ArcCtrClose", "Ellipse", "EllipArc", "EllipArcClose"};
const char* const kNames5[] = {"",          "LineIndex",  "LineType",       "LineWidth",    "LineColr",   "MarkerIndex",
                               "MarkerType", "MarkerSize", "MarkerColr",    "TextIndex",    "TextFontIndex", "TextPrec",
                               "CharExpan", "CharSpace",  "TextColr",       "CharHeight",   "CharOri",    "TextPath",
                               "TextAlign", "CharSetIndex", "AltCharSetIndex", "FillIndex", "IntStyle",   "FillColr",
                               "HatchIndex", "PatIndex",  "EdgeIndex",      "EdgeType",     "EdgeWidth",  "EdgeColr",
                               "EdgeVis",   "FillRefPt",  "PatTable",       "PatSize",      "ColrTable",  "ASF"};

// ENCOD is 2 for the character encoding, 3 for binary and 4 for clear text; CGMOPN turns any other
// value into 2. Code that tests neither binary nor clear text is therefore the character encoding.
bool binary() { return S.ENCOD == 3; }
bool clear_text() { return S.ENCOD == 4; }

// Every byte of the metafile passes here. TOTAL is not reset when the buffer is written out, so a
// difference of two TOTAL values gives an element's length even if part of the element has already
// left the buffer.
void put(int b)
{
    S.CGMBUF.push_back(static_cast<std::uint8_t>(b & 255));
    ++S.TOTAL;
}

// The plot file takes one byte per 32-bit word. Clearing the buffer also drops the binary header
// that IHPOS points to, so an element that may be written out part way must have its length set by
// CGMLEN beforehand.
void write_out()
{
    if (S.CGMBUF.empty()) return;
    std::vector<std::int32_t> w(S.CGMBUF.begin(), S.CGMBUF.end());
    (void)frame::plotfile_write(S.IUNIT, w, static_cast<int>(w.size()));
    S.CGMBUF.clear();
}

/// Writes out when more than the threshold is held; never inside the
/// binary defaults replacement, whose header waits for its length.
void check_out()
{
    if (binary() && S.LDEFOP) return;
    if (static_cast<int>(S.CGMBUF.size()) > S.LBUF) write_out();
}

/// A clear-text record: the text and a line end.
void record(std::string_view text)
{
    for (char c : text) put(static_cast<unsigned char>(c));
    put(10);
}

/// An integer right-aligned in WIDTH columns (asterisks when it does not fit).
std::string int_field(long long v, int width)
{
    std::string s;
    const bool neg = v < 0;
    // Negating in unsigned arithmetic keeps the most negative value from overflowing. With width
    // 6, -5 becomes four blanks and "-5".
    unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        s.insert(s.begin(), static_cast<char>('0' + a % 10));
        a /= 10;
    } while (a > 0);
    if (neg) s.insert(s.begin(), '-');
    if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

/// The basic format of the character encoding: |v| cut into 5-bit groups.
void basic_format(unsigned long long a, bool neg, int maxgroups)
{
    // Groups are taken lowest first and sent highest first. Each byte is 0x40 plus the group, with
    // 0x20 set while more bytes follow; the first byte also carries the sign in 0x10. The array
    // has eight places because seven groups may need one more in front.
    int g[8] = {};
    for (int k = 0; k < maxgroups; ++k) g[k] = static_cast<int>((a >> (5 * k)) & 31);
    int n = 1;
    for (int k = 0; k < maxgroups; ++k)
        if (g[k] != 0) n = k + 1;
    // The sign takes the fifth bit of the first byte, so a leading group of 16 or more needs an
    // empty group before it. For example 20 is sent as 0x60 0x54, while -3 fits in the single byte
    // 0x53.
    if (g[n - 1] >= 16) {
        ++n;
        g[n - 1] = 0;
    }
    put(0x40 + g[n - 1] + (neg ? 0x10 : 0) + (n > 1 ? 0x20 : 0));
    for (int k = n - 2; k >= 0; --k) put(0x40 + g[k] + (k > 0 ? 0x20 : 0));
}

void char_int(long long v)
{
    // The magnitude is held to 15 bits, which is what three groups of five can carry; the sign is
    // passed on separately.
    const unsigned long long a = (v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v)) & 0x7FFF;
    basic_format(a, v < 0, 3);
}

void bin16(int v)
{
    put((v >> 8) & 255);
    put(v & 255);
}

// Fills in the length of the binary element whose four header bytes start at IHPOS. Above 30 the
// five length bits are set to 31 and the second word holds the length. Otherwise the short header
// moves to the last two bytes and the first two become an empty no-op element. A marker of 8 bytes
// turns 40 60 00 00 into 00 00 40 68.
void settle(long long L)
{
    auto& b = S.CGMBUF;
    const std::size_t h = S.IHPOS;
    // The header has to be in the buffer still; if its four bytes are not there, nothing is
    // changed and LLENOK stays false.
    if (h + 3 >= b.size()) return;
    if (L > 30) {
        b[h + 1] = static_cast<std::uint8_t>(b[h + 1] | 31);
        b[h + 2] = static_cast<std::uint8_t>((L >> 8) & 127);
        b[h + 3] = static_cast<std::uint8_t>(L & 255);
    } else {
        b[h + 2] = b[h];
        b[h + 3] = static_cast<std::uint8_t>(b[h + 1] | L);
        b[h] = 0;
        b[h + 1] = 0;
    }
    S.LLENOK = true;
}

// Gives the parameter length ahead, for elements whose lists may be written out before they end.
// Call it straight after CGMBEG, while the header is still in the buffer; CGMEND then leaves the
// header alone. The other encodings have no length, so the call does nothing there.
void CGMLEN(long long L)
{
    if (binary()) settle(L);
}

// ---------------------------------------------------------------- attributes and lists

void CGMPTS();

// Writes the collected line before anything else is written. Points held while LFILL is set belong
// to the open polygon and must stay, and fewer than two points make no line.
void flush_polyline()
{
    if (S.NPTS >= 2 && !S.LFILL) CGMPTS();
}

// Writes an attribute only when it differs from MEMORY, which mirrors what the metafile last set
// in this picture. A caller changing a line attribute must flush the polyline first, or the points
// already collected would be drawn with the new value. With STYLE the value counts from 1 and the
// CGM code from 0, so 2 gives code 1, SOLID.
void int_attr(int cls, int id, int& memory, int value, bool style = false)
{
    if (value == memory) return;
    CGMBEG(cls, id);
    if (style) {
        static const char* const kw[] = {"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};
        CGMENU(value - 1, kw[std::clamp(value - 1, 0, 4)]);
    } else {
        CGMIDX(value);
    }
    CGMEND();
    memory = value;
}

void real_attr(int cls, int id, float& memory, float value)
{
    // A change within the tolerance leaves the memory at the value really written, so many tiny
    // changes cannot add up to an unnoticed large one.
    if (std::fabs(memory - value) <= 1.0e-5f) return;
    CGMBEG(cls, id);
    CGMREA(value);
    CGMEND();
    memory = value;
}

// Writes the height vector (0, PSZY steps) and then the width vector (PSZX steps, 0), so one
// pattern cell covers one raster step of the device.
void pattern_size()
{
    CGMBEG(5, 33);
    CGMREA(0.0f);
    CGMREA(static_cast<float>(S.PSZY) * S.YRES);
    CGMREA(static_cast<float>(S.PSZX) * S.XRES);
    CGMREA(0.0f);
    CGMEND();
}

/// COLOUR TABLE from index FIRST with N colours taken from data word W0 on
/// (or from the default table when W0 is 0).
void CGMCTB(int first, int n, int w0)
{
    // A range running past MAXCI is cut: first 250 with 10 colours writes 250 to 255. K counts
    // from 0 whatever FIRST is, so the default table matches its indices only when FIRST is 0.
    if (first > S.MAXCI || first < 0 || n < 1) return;
    const int last = std::min(first + n - 1, S.MAXCI);
    auto colour = [&](int k, int c) { return w0 > 0 ? ord_int(w0 + 3 * k + c) : S.DEFCOL[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)]; };
    if (!S.LDEFOP && !clear_text()) write_out();
    CGMBEG(5, 34);
    if (binary()) {
        // Two bytes of index and three per colour: eight colours give 3 * 7 + 5 = 26. The length
        // must be known here because the loop below may write the header out.
        CGMLEN(3LL * (last - first) + 5);
        bin16(first);
    } else if (clear_text()) {
        record("    " + int_field(first, 6));
    } else {
        char_int(first);
        char_int(0);
    }
    for (int i = first, k = 0; i <= last; ++i, ++k) {
        if (!clear_text()) check_out();
        CGMCOL(colour(k, 0), colour(k, 1), colour(k, 2));
    }
    CGMEND();
    if (!S.LDEFOP && !clear_text()) write_out();
    // Index 0 is the background, so its colour is kept for the background element that CGMPIC
    // writes at the start of the next picture.
    if (first == 0) S.IBKRGB = {colour(0, 0), colour(0, 1), colour(0, 2)};
}

// Writes the collected points as a polyline, or as the vertices of the polygon that fill_start has
// already begun, and ends the element. PENST 2 makes the next draw_to start a new line from the
// current position.
void CGMPTS()
{
    if (!S.LFILL) CGMBEG(4, 1);
    // Each coordinate takes four bytes in binary, so a point takes eight. A full list of 128
    // points is 1024 bytes, well over the buffer threshold, so the header has to be complete
    // before the loop.
    if (binary()) CGMLEN(8LL * S.NPTS);
    for (int k = 1; k <= S.NPTS; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (clear_text()) {
            CGMPNT(S.XPTS[i], S.YPTS[i]);
        } else if (binary()) {
            check_out();
            CGMPNT(S.XPTS[i], S.YPTS[i]);
        } else if (k == 1) {
            CGMPNT(S.XPTS[i], S.YPTS[i]);
        } else {
            check_out();
            // In the character encoding the points after the first are sent as steps from the one
            // before: (1,1), (3,2) goes out as 1,1 and then 2,1.
            CGMPNT(S.XPTS[i] - S.XPTS[i - 1], S.YPTS[i] - S.YPTS[i - 1]);
        }
    }
    CGMEND();
    S.NPTS = 0;
    S.PENST = 2;
}

// ---------------------------------------------------------------- structure

void CGMPIC(int arg)
{
    // Any open picture is ended first. ARG 255 then ends the metafile; any other value begins the
    // next picture.
    if (S.LPICOP) {
        CGMBEG(0, 5);
        CGMEND();
        check_out();
        S.LPICOP = false;
    }
    if (arg == 255) {
        CGMBEG(0, 2);
        CGMEND();
        write_out();
        return;
    }
    // A CGM picture starts from the metafile defaults, not from the state the last picture ended
    // in, so the attribute memory goes back to those defaults here. Without this int_attr and
    // real_attr would skip settings the new picture lacks. The -1 for marker size and text height
    // matches no real size, so the first use writes it.
    S.IPLTYP = 1;
    S.CLWIDT = 1.0f;
    S.IPLCOL = 1;
    S.IMKTYP = 3;
    S.CMARSZ = -1.0f;
    S.IMKCOL = 1;
    S.IFONTC = 1;
    S.ILANGC = S.ICHSET0;
    S.ITXCOL = 1;
    S.IFAIS = 1;
    S.IFACI = 1;
    S.IHTCH = 1;
    S.IPATT = 1;
    S.LCHH = -1.0f;
    S.LCHSP = 0.0f;
    S.LCHEX = 1.0f;
    S.LORI = {0.0f, 1.0f, 1.0f, 0.0f};
    ++S.NPIC;
    std::string name = "PICTURE ";
    // The number has three digits, as in "PICTURE 001"; from 1000 on asterisks take their place.
    if (S.NPIC > 999) {
        name += "***";
    } else {
        const std::string d = int_field(S.NPIC, 3);
        for (char c : d) name += c == ' ' ? '0' : c;
    }
    CGMBEG(0, 3);
    CGMSTR(name);
    CGMEND();
    CGMBEG(2, 7);
    CGMCOL(S.IBKRGB[0], S.IBKRGB[1], S.IBKRGB[2]);
    CGMEND();
    // Metric scaling gives the millimetres per coordinate unit, here 10, so units are centimetres.
    // In binary the factor is an IEEE float, high byte first, and not the fixed-point form that
    // CGMREA writes.
    if (S.LMETRC) {
        CGMBEG(2, 1);
        if (binary()) {
            bin16(1);
            const auto u = std::bit_cast<std::uint32_t>(10.0f);
            put(static_cast<int>(u >> 24));
            put(static_cast<int>(u >> 16));
            put(static_cast<int>(u >> 8));
            put(static_cast<int>(u));
        } else {
            CGMENU(1, "METRIC");
            CGMREA(10.0f);
        }
        CGMEND();
    }
    CGMBEG(0, 4);
    CGMEND();
    if (!clear_text()) write_out();
    S.LPICOP = true;
}

// Writes the metafile descriptor and the defaults replacement. It must run before the first
// CGMPIC, which needs the background colour that CGMCTB stores here. BACKGROUND other than 0 gives
// white paper with black as colour 1, and 0 the reverse.
void CGMHDR(int background)
{
    static constexpr int rest[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
    if (background != 0) {
        S.DEFCOL[0] = {255, 255, 255};
        S.DEFCOL[1] = {0, 0, 0};
    } else {
        S.DEFCOL[0] = {0, 0, 0};
        S.DEFCOL[1] = {255, 255, 255};
    }
    for (int i = 0; i < 6; ++i) S.DEFCOL[static_cast<std::size_t>(i + 2)] = {rest[i][0], rest[i][1], rest[i][2]};
    S.MAXCI = 255;
    S.CGMBUF.clear();
    // Metafile name: "CGM " and the clock text.
    std::string t(40, ' ');
    int len = 0;
    graphics::PLTINF(5, t, len);
    if (len < 1) t = "?", len = 1;
    const std::string name = ("CGM " + t.substr(0, static_cast<std::size_t>(std::min(len, 40)))).substr(0, 64);
    CGMBEG(0, 1);
    if (S.ENCOD == 2) {
        put(0x1B);
        put(0x5C);
    }
    CGMSTR(name);
    CGMEND();
    const int one = 1;
    CGMBEG(1, 1);
    CGMINT(&one, 1);
    CGMEND();
    CGMBEG(1, 2);
    CGMSTR("DRAK-F: CGM driver 1994-06");
    CGMEND();
    auto ints = [](std::initializer_list<int> v) {
        const std::vector<int> a(v);
        for (int x : a) CGMINT(&x, 1);
    };
    // Used for both the real precision and the coordinate precision, so that every real number can
    // go through the one format of CGMREA. A change here needs the matching change there.
    auto real_precision = [&]() {
        if (S.ENCOD == 2) ints({16, -16, -16, 1});
        else if (binary()) ints({1, 16, 16});
        else {
            CGMREA(-32767.0f);
            CGMREA(32767.0f);
            ints({5});
        }
    };
    CGMBEG(1, 3);
    if (clear_text()) CGMENU(1, "REAL");
    else ints({1});
    CGMEND();
    CGMBEG(1, 4);
    if (clear_text()) ints({-32767, 32767});
    else ints({16});
    CGMEND();
    CGMBEG(1, 5);
    real_precision();
    CGMEND();
    CGMBEG(1, 6);
    if (S.ENCOD == 2) ints({14});
    else if (binary()) ints({16});
    else ints({-8191, 8191});
    CGMEND();
    CGMBEG(1, 7);
    ints({clear_text() ? 255 : 8});
    CGMEND();
    CGMBEG(1, 8);
    ints({clear_text() ? 32767 : 16});
    CGMEND();
    CGMBEG(1, 9);
    ints({32767});
    CGMEND();
    CGMBEG(1, 10);
    CGMCOL(0, 0, 0);
    CGMCOL(255, 255, 255);
    CGMEND();
    CGMBEG(1, 11);
    if (S.ENCOD == 2) CGMSTR("A");
    else if (binary()) ints({1, -1, 1});
    else CGMSTR("DRAWINGPLUS");
    CGMEND();
    CGMBEG(1, 14);
    for (int k = 0; k < 11; ++k) {
        CGMENU(0, "STD94");
        CGMSTR(std::string(1, static_cast<char>(kCharSets[k])));
    }
    CGMEND();
    // Metafile defaults replacement.
    CGMBEG(1, 12);
    // From here to the second CGMBEG(1, 12) the elements lie inside the defaults replacement. In
    // binary nothing may be written out meanwhile, since the length of the whole block is filled
    // in only at its end.
    CGMBEG(3, 2);
    real_precision();
    CGMEND();
    CGMBEG(2, 4);
    CGMENU(0, "ABSOLUTE");
    CGMEND();
    if (S.LVDCEX) {
        CGMBEG(2, 6);
        CGMPNT(0.0f, 0.0f);
        CGMPNT(S.XSIZE, S.YSIZE);
        CGMEND();
    }
    CGMBEG(5, 11);
    CGMENU(2, "STROKE");
    CGMEND();
    // 1 is the index a reader assumes by itself, so the element is written only when the starting
    // character set differs.
    S.ILANGC = 1;
    int_attr(5, 19, S.ILANGC, S.ICHSET0);
    CGMCTB(0, 8, 0);
    // The same call that opened the block now closes it; the CGMEND after it completes the outer
    // element.
    CGMBEG(1, 12);
    CGMEND();
}

// ---------------------------------------------------------------- order execution

void transform()
{
    // Scale and offset such that window point WNX lands on VPX * SCALE. With the opening values
    // and SCALE 19 this gives scale 19 and offset 9.5 - 9.5 = 0, so 0 to 1 maps to 0 to 19.
    S.TRSX = S.VPW / S.WNW * S.SCALE;
    S.TROX = S.VPX * S.SCALE - S.WNX * S.TRSX;
    S.TRSY = S.VPH / S.WNH * S.SCALE;
    S.TROY = S.VPY * S.SCALE - S.WNY * S.TRSY;
    S.TRNVAL = true;
}

void append_point(float x, float y)
{
    // Points are stored from index 1 and at most 128 are held. draw_to writes a full polyline out
    // before adding to it; for a polygon the points past 128 are not stored.
    if (S.NPTS >= 128) return;
    ++S.NPTS;
    S.XPTS[static_cast<std::size_t>(S.NPTS)] = x;
    S.YPTS[static_cast<std::size_t>(S.NPTS)] = y;
}

// Draws from the current position to (tx, ty). The caller moves XCUR and YCUR only afterwards,
// because a new polyline takes its first point from them. Inside a fill the point is just another
// vertex.
void draw_to(float tx, float ty)
{
    if (S.LFILL) {
        append_point(tx, ty);
        return;
    }
    if (S.COLIDX != S.IPLCOL || std::fabs(S.LWID - S.CLWIDT) > 1.0e-5f) {
        flush_polyline();
        int_attr(5, 4, S.IPLCOL, S.COLIDX);
        real_attr(5, 3, S.CLWIDT, S.LWID);
    }
    // Line kind 2 marks only the target point: a solid line of two equal points, written at once.
    if (S.KLTYP == 2) {
        flush_polyline();
        int_attr(5, 2, S.IPLTYP, 1);
        S.NPTS = 0;
        append_point(tx, ty);
        append_point(tx, ty);
        CGMPTS();
        S.PENST = 0;
        return;
    }
    // CGMPTS leaves PENST at 2, so the next line begins again at the current position, the last
    // point written, and the two pieces join.
    if (S.NPTS >= 128) CGMPTS();
    if (S.CLTYP != S.IPLTYP) {
        flush_polyline();
        int_attr(5, 2, S.IPLTYP, S.CLTYP);
    }
    if (S.PENST != 0) {
        flush_polyline();
        S.NPTS = 0;
        append_point(S.XCUR, S.YCUR);
    }
    append_point(tx, ty);
    S.PENST = 0;
}

/// Ends an open POLYGON before another element is begun: elements never
/// nest, whatever order the kernel sends inside a fill area.
void close_fill()
{
    if (!S.LFILL) return;
    // Must come before LFILL is cleared: with the flag off CGMPTS would begin a polyline of its
    // own instead of completing the open polygon.
    CGMPTS();
    S.LFILL = false;
    S.PENST = 2;
}

void marker(int code)
{
    close_fill();
    flush_polyline();
    const int t = (code >= 0 && code <= 8) ? kMarkerType[code] : 1;
    int_attr(5, 6, S.IMKTYP, t);
    int_attr(5, 8, S.IMKCOL, S.COLIDX);
    real_attr(5, 7, S.CMARSZ, S.MSIZ);
    CGMBEG(4, 3);
    CGMPNT(S.XCUR, S.YCUR);
    CGMEND();
    S.PENST = 2;
}

// The centre is in XUP, YUP, the start is the current position and the end is XEND, YEND, so the
// point orders for these must come first.
void arc(int p)
{
    const float mx = S.XUP, my = S.YUP;
    const float r = std::hypot(S.XCUR - mx, S.YCUR - my);
    close_fill();
    flush_polyline();
    // Equal start and end mean a full circle. The circle is a fill element, so its outline is
    // drawn as a hollow interior and takes the fill colour, not the line colour.
    if (std::fabs(S.XCUR - S.XEND) <= 1.0e-5f && std::fabs(S.YCUR - S.YEND) <= 1.0e-5f) {
        int_attr(5, 23, S.IFACI, S.COLIDX);
        int_attr(5, 22, S.IFAIS, 1, true);
        CGMBEG(4, 12);
        CGMPNT(mx, my);
        CGMREA(r);
        CGMEND();
    } else {
        int_attr(5, 2, S.IPLTYP, S.CLTYP);
        int_attr(5, 4, S.IPLCOL, S.COLIDX);
        real_attr(5, 3, S.CLWIDT, S.LWID);
        float sx = S.XCUR - mx, sy = S.YCUR - my, ex = S.XEND - mx, ey = S.YEND - my;
        // The arc element runs counter-clockwise from the first vector to the second, so the other
        // direction is had by swapping the ends.
        if (p == 1) {
            std::swap(sx, ex);
            std::swap(sy, ey);
        }
        CGMBEG(4, 15);
        CGMPNT(mx, my);
        CGMPNT(sx, sy);
        CGMPNT(ex, ey);
        CGMREA(r);
        CGMEND();
    }
    S.XCUR = S.XEND;
    S.YCUR = S.YEND;
    S.PENST = 2;
}

void CGMTEL(int n)
{
    if (n > 254) n = 254;
    // A text that would take the buffer past the threshold starts on an empty one.
    if (!clear_text() && !S.CGMBUF.empty() && static_cast<int>(S.CGMBUF.size()) + n + 12 > S.LBUF) write_out();
    CGMBEG(4, 4);
    CGMPNT(S.XCUR, S.YCUR);
    CGMENU(1, "FINAL");
    std::string s;
    for (int i = 1; i <= n; ++i) s += static_cast<char>(ord_char(i) & 127);
    CGMSTR(s);
    CGMEND();
}

// The text box comes from three points: the current position, the up point and the end of the base
// line. Their distances give height, character width and direction. Each text attribute is written
// only when it has changed.
void CGMTXT(int n)
{
    const int room = ord_text_room();
    if (n > room) n = room;
    close_fill();
    flush_polyline();
    const float ux = S.XUP - S.XCUR, uy = S.YUP - S.YCUR;
    const float bx = S.XEND - S.XCUR, by = S.YEND - S.YCUR;
    const float lu = std::hypot(ux, uy);
    const float h = lu * S.CHHF;
    const float w = std::hypot(bx, by);
    // A text without characters, without height or without base line has
    // no box to fill: only the position moves.
    if (n >= 1 && h > 0.0f && w > 0.0f && std::isfinite(h) && std::isfinite(w)) {
        if (std::fabs(h - S.LCHH) > 1.0e-5f) {
            CGMBEG(5, 15);
            CGMREA(h);
            CGMEND();
            S.LCHH = h;
        }
        // D is the base line shared evenly among the characters. Spacing and expansion are both
        // relative to the height and add up to d / h: with d = h = 1 and CHBF 0.35 each is 0.5,
        // and with CHBF 0.7 the spacing is 0 and the expansion 1.
        const float d = w / static_cast<float>(n);
        const float sp = (1.0f - S.CHBF / 0.7f) * d / h;
        if (std::fabs(sp - S.LCHSP) > 1.0e-4f) {
            CGMBEG(5, 13);
            CGMREA(sp);
            CGMEND();
            S.LCHSP = sp;
        }
        const float e = d * S.CHBF / 0.7f / h;
        if (std::fabs(e - S.LCHEX) > 1.0e-4f) {
            CGMBEG(5, 12);
            CGMREA(e);
            CGMEND();
            S.LCHEX = e;
        }
        const std::array<float, 4> ori{ux / lu, uy / lu, bx / w, by / w};
        bool change = false;
        for (int k = 0; k < 4; ++k) change = change || std::fabs(ori[static_cast<std::size_t>(k)] - S.LORI[static_cast<std::size_t>(k)]) > 1.0e-4f;
        if (change) {
            CGMBEG(5, 16);
            for (float v : ori) CGMREA(v);
            CGMEND();
            S.LORI = ori;
        }
        int_attr(5, 14, S.ITXCOL, S.COLIDX);
        int_attr(5, 19, S.ILANGC, S.CHSET);
        int_attr(5, 10, S.IFONTC, S.FONTIX);
        CGMTEL(n);
    }
    S.XCUR = S.XEND;
    S.YCUR = S.YEND;
    S.PENST = 2;
}

/// One cell list of a PATTERN TABLE or CELL ARRAY: cells in groups of 8.
template <class Cell>
void cell_list(int m, Cell cell)
{
    // CELL is asked for cells 1 to M. The buffer may be written out between groups, so in binary
    // the caller must have set the element's length already.
    for (int k0 = 1; k0 <= m; k0 += 8) {
        const int cnt = std::min(8, m - k0 + 1);
        if (!clear_text()) check_out();
        if (clear_text()) {
            std::vector<int> v;
            for (int k = 0; k < cnt; ++k) v.push_back(cell(k0 + k));
            CGMINT(v.data(), cnt);
        } else {
            for (int k = 0; k < cnt; ++k) {
                if (binary()) bin16(cell(k0 + k));
                else char_int(cell(k0 + k));
            }
        }
    }
}

// Begins a pattern table and leaves it open; the caller sends the nx * ny cells and the CGMEND.
// For 8 x 8 cells the binary length is 128 + 8 = 136.
void pattern_table_head(int index, int nx, int ny)
{
    CGMBEG(5, 32);
    if (binary()) {
        CGMLEN(2LL * nx * ny + 8);
        bin16(index);
        bin16(nx);
        bin16(ny);
        bin16(0);
    } else {
        const int head[4] = {index, nx, ny, 0};
        for (int x : head) CGMINT(&x, 1);
        if (S.ENCOD == 2) char_int(0);
    }
}

// Defines a two-colour pattern from mask S: 1-12 are the bitmaps and 13-24 the same inverted, with
// B for set bits and A for the rest. It goes to table index S + 8, clear of 1-8, which CGMPAT
// uses. S = 13 is the first bitmap inverted, at index 21.
void CGMHPT(int s, int a, int b)
{
    flush_polyline();
    const int k = s <= 12 ? s : s - 12;
    const bool inv = s > 12;
    pattern_table_head(s + 8, 8, 8);
    cell_list(64, [&](int i) {
        const int row = (i - 1) / 8, col = (i - 1) % 8;
        const bool bit = ((kBitmaps[k - 1][row] >> (7 - col)) & 1) != 0;
        return (bit != inv) ? b : a;
    });
    CGMEND();
}

// One pattern may arrive in several orders. The first gives the size and begins the element,
// PATOPN keeps it open for the next, and the order whose continuation part is 0 ends it. Codes
// 3-10 become table indices 1-8, so code 5 is pattern 3.
void CGMPAT()
{
    close_fill();
    flush_polyline();
    const int w1 = ord_int(1);
    const int code = w1 % 256, cont = w1 / 256;
    if (code < 3 || code > 10) return;
    if (!S.PATOPN) {
        const int k = code - 2;
        const int nx = std::max(ord_int(2), 0), ny = std::max(ord_int(3), 0);
        S.PATOPN = true;
        S.UPNX[static_cast<std::size_t>(k)] = nx;
        S.UPNY[static_cast<std::size_t>(k)] = ny;
        pattern_table_head(k, nx, ny);
    }
    const int m = std::max(ord_cnt() - 4, 0);
    cell_list(m, [](int i) { return ord_int(3 + i); });
    if (cont == 0) {
        CGMEND();
        S.PATOPN = false;
    }
}

// Chooses interior style, pattern or hatch for fill kind P and begins the polygon. Anything a
// pattern needs is written first, since no element may come between the polygon's header and its
// vertices.
void fill_start(int p)
{
    flush_polyline();
    const int i = p <= 127 ? p : S.FILHI * 128 + p;
    int style = 1;   // HOLLOW
    int hatch = 0, pattern = 0, nx = 0, ny = 0;
    if (i == 1) {
        style = 2;
    } else if (i == 2) {
        style = 1;
    } else if (S.FILMOD == 1) {
        if (i >= 128) {
            style = 4;
            hatch = i - 127;
        }
    } else if (i >= 3 && i <= 10) {
        style = 3;
        pattern = i - 2;
        nx = S.UPNX[static_cast<std::size_t>(pattern)];
        ny = S.UPNY[static_cast<std::size_t>(pattern)];
    } else if (i >= 128) {
        // Kinds from 128 on combine 24 masks with a colour pair a < b. Kind 200 gives j = 72, so
        // mask 0 and pair 3; the loop stops at b = 3 and a = 3 - 3 = 0, colours 0 and 3. The limit
        // 671 is 28 pairs of colours 0-7 times 24 masks, less one.
        int j = i - 128;
        if (j > 671) j = 0;
        const int r = j % 24, q = j / 24;
        int b = 1;
        while (b * (b + 1) / 2 <= q) ++b;
        const int a = q - b * (b - 1) / 2;
        // PATKEY remembers the colour pair last written for each mask, so the table is sent again
        // only when the pair changes. B is at least 1, so the cleared value 0 matches no pair.
        if (S.PATKEY[static_cast<std::size_t>(r)] != b + 8 * a) {
            S.PATKEY[static_cast<std::size_t>(r)] = b + 8 * a;
            CGMHPT(r + 1, a, b);
        }
        style = 3;
        pattern = r + 9;
        nx = ny = 8;
    }
    if (style == 3) {
        if (nx != S.PSZX || ny != S.PSZY) {
            S.PSZX = nx;
            S.PSZY = ny;
            pattern_size();
        }
        int_attr(5, 25, S.IPATT, pattern);
    }
    if (style == 4) int_attr(5, 24, S.IHTCH, hatch);
    int_attr(5, 22, S.IFAIS, style, true);
    // A pattern's cells bring their own colours, so only the other styles need the fill colour.
    if (style != 3) int_attr(5, 23, S.IFACI, S.COLIDX);
    CGMBEG(4, 7);
    S.LFILL = true;
    S.NPTS = 0;
}

void fill_end()
{
    if (!S.LFILL) return;
    CGMPTS();
    S.LFILL = false;
    S.PENST = 2;
}

// Writes one image row as a cell array one cell high. Words 1 and 2 are the column and row in
// raster steps, and the colours follow from word 3.
void CGMCEL()
{
    close_fill();
    flush_polyline();
    const int c0 = ord_int(1), r0 = ord_int(2);
    const int m = std::max(ord_cnt() - 3, 0);
    if (!clear_text() && !S.CGMBUF.empty() && static_cast<int>(S.CGMBUF.size()) + 34 > S.LBUF) write_out();
    const float ux = S.XRES, uy = S.YRES;
    CGMBEG(4, 9);
    // The fixed part is 32 bytes: three points of 8, three integers and the cell representation,
    // each of 2. A row of 100 cells gives 232.
    if (binary()) CGMLEN(2LL * m + 32);
    CGMPNT(static_cast<float>(c0) * ux, static_cast<float>(r0) * uy);
    CGMPNT(static_cast<float>(c0 + m) * ux, static_cast<float>(r0 - 1) * uy);
    CGMPNT(static_cast<float>(c0 + m) * ux, static_cast<float>(r0) * uy);
    const int head[3] = {m, 1, 0};
    for (int x : head) CGMINT(&x, 1);
    if (binary()) bin16(1);
    else if (S.ENCOD == 2) char_int(0);
    cell_list(m, [](int i) { return ord_int(2 + i); });
    CGMEND();
}

// Runs one order. The low four bits of its first word are the class, the next four the sub-code
// and the rest a parameter: 0x318 is class 8, sub-code 1, value 3. Many orders only set state that
// a later drawing order uses.
void CGMORD()
{
    const int pak = ord_pak();
    const int cls = pak & 15, sub = (pak >> 4) & 15;
    const int p8 = static_cast<int>(static_cast<unsigned>(pak) >> 8);
    switch (cls) {
    case 4:
        if (sub == 6) {
            const float m = ord_real(1) * S.SCALE;
            // A marker size that is not finite or lies below m0 / 3.1 becomes the default. In
            // metric mode 0.05 is under 0.097 and turns into 0.3.
            const float m0 = S.LMETRC ? 0.3f : 0.003f;
            S.MSIZ = (m < m0 / 3.1f || !std::isfinite(m)) ? m0 : m;
        } else if (sub == 7) {
            S.CHBF = ord_real(1);
            S.CHHF = ord_real(2);
        } else if (take_mapping_order(sub, S)) {
            transform();
        }
        break;
    case 5: {
        // Coordinates are mapped once here, so all stored positions are already in metafile units.
        const float tx = ord_real(1) * S.TRSX + S.TROX, ty = ord_real(2) * S.TRSY + S.TROY;
        if (sub <= 2) {
            S.PENST = 2;
            S.XCUR = tx;
            S.YCUR = ty;
        } else if (sub == 3) {
            draw_to(tx, ty);
            S.XCUR = tx;
            S.YCUR = ty;
        } else if (sub == 5) {
            S.XEND = tx;
            S.YEND = ty;
        } else if (sub == 9) {
            S.XUP = tx;
            S.YUP = ty;
        }
        break;
    }
    case 7:
        if (sub == 1) CGMTXT(pak / 256);
        break;
    case 8:
        switch (sub) {
        case 0: marker(p8); break;
        case 1: {
            static constexpr int lt[7] = {1, 1, 1, 3, 2, 4, 5};
            // KLTYP keeps the raw code because draw_to must tell kind 2 from the other kinds that
            // map to solid. Codes above 6 become negative, private line types.
            S.KLTYP = p8;
            S.CLTYP = p8 <= 6 ? lt[p8] : -p8;
            break;
        }
        // Up to 128 the width is in 128ths, above that in steps of a sixteenth: 64 gives 0.5 and
        // 143 gives 1 + 16 * 0.0625 = 2.
        case 2: S.LWID = p8 <= 128 ? static_cast<float>(p8) / 128.0f : 1.0f + static_cast<float>(p8 - 127) * 0.0625f; break;
        case 4:
            close_fill();
            flush_polyline();
            CGMPIC(p8 > 255 ? 255 : p8);
            break;
        case 8:
        case 9: arc(p8); break;
        case 11:
            // A running fill is ended in either case, so a new kind can follow without an explicit
            // end; 0 only ends.
            fill_end();
            if (p8 != 0) fill_start(p8);
            break;
        case 12: S.CHSET = p8; break;
        case 13: S.FONTIX = p8 + 1; break;
        default: break;
        }
        break;
    case 10: {
        const int p = static_cast<int>(static_cast<unsigned>(pak) >> 4);
        if (p < 1) {
            close_fill();
            flush_polyline();
            if (!clear_text()) write_out();
        } else {
            // Needed when no mapping order has come since the device was opened; otherwise points
            // would be scaled with leftover values.
            if (!S.TRNVAL) transform();
            S.KLTYP = 1;
            S.CLTYP = 1;
            S.COLIDX = 1;
            S.LWID = 1.0f;
        }
        break;
    }
    case 11:
        if (sub == 0) {
            const int c = ord_int(1);
            S.COLIDX = (c > S.MAXCI || c < 0) ? 1 : c;
        } else if (sub == 1) {
            close_fill();
            CGMCTB(ord_int(1), (ord_cnt() - 2) / 3, 2);
        } else if (sub == 2) {
            if (ord_int(1) % 256 <= 10) CGMPAT();
        } else if (sub == 6) {
            CGMCEL();
        }
        break;
    case 12:
        if (sub == 1) {
            // Keeps the high part and mode of a fill kind. They must arrive before the class 8
            // order that starts the fill, which reads them in fill_start.
            S.FILHI = static_cast<int>(static_cast<unsigned>(pak) >> 10);
            S.FILMOD = p8 % 4;
        } else if (sub == 2) {
            S.LWID = std::max(static_cast<float>(p8) * 0.1f, 0.1f);
        }
        break;
    default: break;
    }
}

// Opens the metafile. Encoding, sizes, threshold and flags must all be set before CGMHDR, whose
// first element already depends on them.
void CGMOPN()
{
    set_ord_w(4, 0);
    set_ord_w(5, 0);
    set_ord_w(6, 1067);
    S.ICHSET0 = ord_w(3) & 255;
    const int opt1 = ord_opt(1), variant = ord_w(1) & 255;
    // The handle is option 1; the device variant stands in only when no
    // handle was given.
    S.IUNIT = opt1 >= 1 ? opt1 : (variant >= 1 ? variant : 1);
    const int enc = ord_opt(3);
    S.ENCOD = (enc >= 2 && enc <= 4) ? enc : 2;
    const int o6 = ord_opt(6), o7 = ord_opt(7);
    if (ord_opt(2) > 0) {
        S.LMETRC = true;
        // A negative size option still sets the size by its absolute value but leaves the
        // coordinate extent out of the metafile.
        S.LVDCEX = o6 >= 0 && o7 >= 0;
        S.XSIZE = o6 == 0 ? 27.0f : static_cast<float>(std::abs(o6));
        S.YSIZE = o7 == 0 ? 19.0f : static_cast<float>(std::abs(o7));
    } else {
        S.LMETRC = false;
        S.LVDCEX = true;
        // Without metric scaling the options are hundredths: 142 gives 1.42.
        S.XSIZE = o6 >= 1 ? static_cast<float>(o6) / 100.0f : 1.42f;
        S.YSIZE = o7 >= 1 ? static_cast<float>(o7) / 100.0f : 1.0f;
    }
    // The shorter side is the unit of the normalised coordinates, so the square 0 to 1 fits on the
    // surface.
    S.SCALE = std::min(S.XSIZE, S.YSIZE);
    S.VPW = S.VPH = S.WNW = S.WNH = 1.0f;
    S.VPX = S.VPY = S.WNX = S.WNY = 0.5f;
    if (ord_opt(4) == 0) {
        S.IRESX = S.IRESY = 512;
    } else {
        S.IRESX = ord_opt(4);
        S.IRESY = ord_opt(5) != 0 ? ord_opt(5) : ord_opt(4);
    }
    // Resolutions below one step count as one.
    S.IRESX = std::max(S.IRESX, 1);
    S.IRESY = std::max(S.IRESY, 1);
    S.XRES = S.SCALE / static_cast<float>(S.IRESX);
    S.YRES = S.SCALE / static_cast<float>(S.IRESY);
    S.PATKEY.fill(0);
    // No real pattern has this size, so the first pattern fill always writes its size.
    S.PSZX = S.PSZY = -1;
    S.NPTS = 0;
    S.TRNVAL = false;
    S.LPICOP = false;
    S.NPIC = 0;
    S.PENST = 0;
    S.LFILL = false;
    S.PATOPN = false;
    S.FILHI = 0;   // a fill kind of an earlier device does not carry over
    S.FILMOD = 0;
    S.LBUF = 288;
    S.LDEFOP = false;
    S.CHSET = S.ICHSET0;
    CGMHDR(ord_opt(8));
    CGMPIC(0);
}

void CGMCTL()
{
    switch (ord_request()) {
    case 0: CGMOPN(); break;
    case 1: {
        const int ni = std::min(ord_w(1), 24);
        for (int i = 1; i <= ni; ++i) set_reply_int(i, kCapTab[i]);
        // A count of zero or less asks for all seven values; the limits here keep the copies
        // within the two tables.
        const int nr = ord_w(3) <= 0 ? 7 : std::min(ord_w(3), 7);
        const float r[8] = {0.0f,
                            S.XSIZE / S.SCALE,
                            S.YSIZE / S.SCALE,
                            10000.0f,
                            S.LMETRC ? S.SCALE / 100.0f : S.SCALE,
                            1.0f / (static_cast<float>(S.IRESX) + 0.1f),
                            10.0f,
                            1.0f / (static_cast<float>(S.IRESY) + 0.1f)};
        for (int i = 1; i <= nr; ++i) set_ord_rda(i, r[i]);
        break;
    }
    case 3: set_ord_w(1, 0); break;
    case 7:
        // An open polygon keeps its vertices until its fill ends.
        if (S.NPTS >= 2 && !S.LFILL) CGMPTS();
        break;
    default: break;
    }
}

}  // namespace

// ---------------------------------------------------------------- element writers

void CGMBEG(int cls, int id)
{
    // Class 1, id 12 is a switch: the first call opens the defaults replacement, the next one
    // closes it.
    const bool defaults = cls == 1 && id == 12;
    const bool closing = defaults && S.LDEFOP;
    if (clear_text()) {
        if (defaults) {
            record(closing ? " EndMF_Defaults" : " BegMF_Defaults ;");
            S.LDEFOP = !closing;
            return;
        }
        const char* name = "";
        switch (cls) {
        case 0: name = id >= 1 && id <= 5 ? kNames0[id] : ""; break;
        case 1: name = id >= 1 && id <= 15 ? kNames1[id] : ""; break;
        case 2: name = id >= 1 && id <= 7 ? kNames2[id] : ""; break;
        case 3: name = id >= 1 && id <= 6 ? kNames3[id] : ""; break;
        case 4: name = id >= 1 && id <= 19 ? kNames4[id] : ""; break;
        case 5: name = id >= 1 && id <= 35 ? kNames5[id] : ""; break;
        case 6: name = "ESCAPE"; break;
        case 7: name = id == 1 ? "Message" : "ApplData"; break;
        default: break;
        }
        record(std::string(" ") + name);
        return;
    }
    if (S.ENCOD == 2) {
        check_out();
        switch (cls) {
        case 0:
        case 2:
        case 3:
            put(0x30 + cls);
            put(0x1F + id);
            break;
        case 1:
            put(0x31);
            if (id <= 11) put(0x1F + id);
            else if (id == 12) put(closing ? 0x2C : 0x2B);
            else put(0x20 + id);
            break;
        case 4:
            if (id <= 11) {
                put(0x1F + id);
            } else {
                put(0x34);
                put(0x14 + id);
            }
            break;
        case 5:
            // The ids fall into four runs of codes, split over two lead bytes: 4 gives 0x35 0x23,
            // 14 gives 0x35 0x35, 22 gives 0x36 0x21 and 34 gives 0x36 0x30.
            if (id <= 8) put(0x35), put(0x1F + id);
            else if (id <= 20) put(0x35), put(0x27 + id);
            else if (id <= 33) put(0x36), put(0x0B + id);
            else put(0x36), put(0x0E + id);
            break;
        case 6:
            put(0x37);
            put(id >= 0 ? 0x1F + id : 0x30);
            break;
        default:
            put(0x37);
            put(0x20 + id);
            break;
        }
        if (defaults) S.LDEFOP = !closing;
        return;
    }
    // Binary.
    if (closing) {
        // The elements inside the block have moved IHPOS and IPTOT on. Restoring the outer pair
        // lets the following CGMEND measure and fill in the length of the whole block.
        S.IHPOS = S.IDHPOS;
        S.IPTOT = S.IDPTOT;
        S.LDEFOP = false;
        S.LLENOK = false;
        return;
    }
    S.LLENOK = false;
    // The block starts on an empty buffer, because from here until it closes the buffer can only
    // grow.
    if (defaults) write_out();
    else check_out();
    // Class in the top four bits, id in the next seven, and five bits left for the length: a
    // polyline, 4 and 1, is 0x4020. Two spare bytes follow so that settle can choose the long form
    // later.
    const int H = cls * 4096 + id * 32;
    S.IHPOS = S.CGMBUF.size();
    put(H >> 8);
    put(H & 255);
    put(0);
    put(0);
    // Taken after the header, so the difference at CGMEND counts parameter bytes only.
    S.IPTOT = S.TOTAL;
    if (defaults) {
        S.IDHPOS = S.IHPOS;
        S.IDPTOT = S.IPTOT;
        S.LDEFOP = true;
    }
}

void CGMEND()
{
    if (clear_text()) {
        record(" ;");
    } else if (S.ENCOD == 2) {
        put(10);
    } else {
        const long long L = S.TOTAL - S.IPTOT;
        if (!S.LLENOK) settle(L);
        S.LLENOK = true;
        // Binary elements start on an even byte. The filler is not part of the length, so it is
        // added after the length has been fixed.
        if (L % 2 != 0) put(0);
    }
    // Only now may the buffer go out, since the header is complete.
    check_out();
}

void CGMINT(const int* v, int n)
{
    if (n < 1) return;
    if (clear_text()) {
        if (n == 1) {
            record("    " + int_field(v[0], 6));
            return;
        }
        std::string rec = "  ";
        for (int k = 0; k < n; ++k) {
            // Clear text gets eight values to a record.
            if (k > 0 && k % 8 == 0) {
                record(rec);
                rec.clear();
            }
            rec += "  " + int_field(v[k], 6);
        }
        record(rec);
        return;
    }
    for (int k = 0; k < n; ++k) {
        if (binary()) bin16(v[k]);
        else char_int(v[k]);
    }
}

void CGMIDX(int v) { CGMINT(&v, 1); }

void CGMENU(int code, std::string_view keyword)
{
    if (clear_text()) {
        record("    " + std::string(keyword));
        return;
    }
    CGMINT(&code, 1);
}

// Gives an 11-character field with five significant digits. K is the number of digits before the
// point, so 123.456 has k = 3 and is written with F7.2 as 123.46. The limits lie just under the
// powers of ten, so a value that rounds up to 10 is already treated as having two digits.
std::string cgm_real_field(float x)
{
    const float a = std::fabs(x);
    std::string rec(11, ' ');
    if (x == 0.0f || (a >= 0.0999995f && a < 99999.5f)) {
        int k;
        if (x == 0.0f) k = 1;
        else if (a < 0.999995f) k = 0;
        else if (a < 9.99995f) k = 1;
        else if (a < 99.9995f) k = 2;
        else if (a < 999.995f) k = 3;
        else if (a < 9999.95f) k = 4;
        else k = 5;
        const std::string fmt = "(F7." + std::to_string(x == 0.0f ? 4 : 5 - k) + ",4X)";
        (void)plat::fio::write_str(rec, fmt, x);
    } else {
        (void)plat::fio::write_str(rec, "(E11.5)", x);
    }
    return rec;
}

void CGMREA(float x)
{
    // The formats have no form for infinity or NaN, so these are written as 0.
    if (!std::isfinite(x)) x = 0.0f;
    if (clear_text()) {
        record("    " + cgm_real_field(x));
        return;
    }
    if (binary()) {
        // Fixed point with a signed whole part and an unsigned fraction of 16 bits each. Rounding
        // down keeps the fraction positive: -1.25 is -2 + 0.75, bytes FF FE C0 00.
        const float w = std::floor(x);
        const float fr = x - w;
        const int wi = static_cast<int>(std::clamp(w, -32768.0f, 32767.0f));
        const int b = static_cast<int>(2.0f * fr);
        const int r = static_cast<int>((2.0f * fr - static_cast<float>(b)) * 32768.0f);
        bin16(wi);
        put(b * 128 + (r >> 8));
        put(r & 255);
        return;
    }
    const float ax = std::fabs(x);
    const float ip = std::trunc(ax);
    const float f = ax - ip;
    const int b = static_cast<int>(2.0f * f);
    // The magnitude in units of 1/65536, to suit the exponent -16 declared in CGMHDR: 1.5 gives
    // 98304. The whole part is held to 19 bits, which with 16 of fraction fills the seven groups
    // of five.
    const long long M = (static_cast<long long>(std::fmod(ip, 524288.0f)) << 16) + b * 32768LL +
                        static_cast<long long>((2.0f * f - static_cast<float>(b)) * 32768.0f);
    basic_format(static_cast<unsigned long long>(M), x < 0.0f && M != 0, 7);
}

void CGMPNT(float x, float y)
{
    if (clear_text()) {
        // The clear-text point is built without CGMREA, so it needs its own check for values that
        // are not finite.
        if (!std::isfinite(x)) x = 0.0f;
        if (!std::isfinite(y)) y = 0.0f;
        record("    (" + cgm_real_field(x) + "," + cgm_real_field(y) + ")");
        return;
    }
    CGMREA(x);
    CGMREA(y);
}

void CGMCOL(int r, int g, int b)
{
    if (clear_text()) {
        record("    " + int_field(r, 3) + "," + int_field(g, 3) + "," + int_field(b, 3));
        return;
    }
    if (binary()) {
        put(r);
        put(g);
        put(b);
        return;
    }
    // Each byte carries two bits of every component, highest first, so four bytes hold all eight
    // bits. Pure red, 255 0 0, gives 0x64 four times.
    for (int k = 1; k <= 4; ++k) {
        const int hi = 9 - 2 * k, lo = 8 - 2 * k;
        const int v = (((r >> hi) & 1) << 5) | (((g >> hi) & 1) << 4) | (((b >> hi) & 1) << 3) | (((r >> lo) & 1) << 2) |
                      (((g >> lo) & 1) << 1) | ((b >> lo) & 1);
        put(0x40 + v);
    }
}

void CGMSTR(std::string_view s)
{
    if (clear_text()) {
        std::string rec = "    \"";
        for (char c : s) {
            // A double quote inside a string is doubled.
            if (c == '"') rec += '"';
            rec += c;
        }
        rec += '"';
        record(rec);
        return;
    }
    if (binary()) {
        // The count takes one byte, and 255 there would announce a long string, so the text is cut
        // at 254.
        const std::size_t n = std::min<std::size_t>(s.size(), 254);
        put(static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) put(static_cast<unsigned char>(s[i]));
        return;
    }
    put(0x1B);
    put(0x58);
    for (char c : s) put(static_cast<unsigned char>(c));
    put(0x1B);
    put(0x5C);
}

// Writes out whatever is held, without regard to the threshold. In binary it should be called
// between elements, because an open element's header must stay in the buffer until its length is
// set.
void CGMFLS() { write_out(); }

// The driver's entry: 2 runs a drawing order, 4 a control request, and other functions are
// ignored. The control request 0 has to come first, since it sets up the state the orders work on.
void CGMDRV(int function)
{
    if (function == 2) CGMORD();
    else if (function == 4) CGMCTL();
}

// The driver's state, with the plot file it writes, outlives a run reset.
const bool CGMSTA_kept = plat::keep_for_process(CGMSTA);

}  // namespace drivers
