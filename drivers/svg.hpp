// The SVG plot-file driver (device type 23, device code 95): SVG 1.1
// documents, one per page.
//
// The kernel's dispatcher calls SVGDRV with a function code: 2 executes the
// order in ORDBLK, 4 answers a control request, 1 and 3 do nothing (the clear
// order with mode 255, sent when the device is released, ends the output).
//
//     graphics::DEVREG(23, drivers::SVGDRV);
//
// Output: a caller's file handle (option 1), or a file the driver opens
// itself from text option 1 (".svg" appended; each further document goes to
// the next name of the succession plot1, plot2, ..., plot9, plotA, ...,
// plotz, extended by one character instead of returning to a name already
// written, and an existing file of that name is kept as ".bak").  Options:
// 2 background colour index (negative: none), 5 pattern tile side in tenths
// of a millimetre, 6 and 7 drawing width and height in mm; text option 2 the
// title.  The drawing's unit square is 8191 x 8191 device units, the SVG user
// units; y is written as height - y.
//
// Every text that comes from outside (the title, texts of the drawing) is
// written with the XML special characters as character references, and
// every picture group gets an id that is a valid XML name, unique in its
// document.
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "platform/farray.hpp"

namespace drivers {

struct SvgstaArea {
    float UNITX = 8191.0f, UNITY = 8191.0f, UNITS = 8191.0f;
    float TRSX = 0.0f, TRSY = 0.0f, TROX = 0.0f, TROY = 0.0f;
    float VPW = 1.0f, VPH = 1.0f, VPX = 0.5f, VPY = 0.5f;
    float WNW = 1.0f, WNH = 1.0f, WNX = 0.5f, WNY = 0.5f;
    int PTHBRK = 0;
    float CHJUST = 0.0f;
    int LCAP = 0, LJOIN = 0;
    float MITLIM = 4.0f;
    int FILSTA = 0, FILHI = 0;
    int NCOLMN = 0;
    int COLOUT = -1, COLREQ = 1;
    std::array<float, 7> CAPR{};
    int IOUT = 1;
    int NBUFMX = 280, NBUF = 0;
    float PATSIZ = 0.0f;
    float DSHOUT = -1.0f, DSHREQ = 1.0f;
    int LTYOUT = 999, LTYREQ = 1;
    float MRKDEV = 0.0f;
    float LWDOUT = -1.0f, LWDREQ = 0.0f, LWDNOM = 0.0f;
    int CHLANG = 2, FONTRQ = 0;
    int NPTPTH = 0, NPT = 0, PTHSTA = 0;
    int PLTHGT = 8191;
    int PAGW = 150, PAGH = 150;
    std::array<int, 101> XPT{}, YPT{};   // [1..100]
    plat::Array1<int> COLTBR{plat::Bounds{0, 255}}, COLTBG{plat::Bounds{0, 255}}, COLTBB{plat::Bounds{0, 255}};
    int BGCOL = 0;
    float DSHUNI = 0.0f, UNPMM = 0.0f;
    bool TRNVAL = false, ELMOPN = false, DOCPND = true, TXTOPN = false, OWNFIL = false;
    std::string FNAME;                   // own output file name
    std::string DOCTTL = "DRAK-F SVG";
    float XPOS = 0.0f, YPOS = 0.0f, XNEW = 0.0f, YNEW = 0.0f;
    float XENDP = 0.0f, YENDP = 0.0f, XCENP = 0.0f, YCENP = 0.0f;
    int XPEND = 0, YPEND = 0;
    float CHWFAC = 0.7f, CHHFAC = 0.5f;
    std::set<int> PATREG, LGRREG, RGRREG;   // fill styles defined in this document
    int NDOC = 0;
    float ANGLE = 0.0f;
    // The open text element's attributes.
    float TANG = 0.0f, TSLANT = 0.0f, TXSC = 1.0f, TFSIZ = 0.0f, TCHW = 0.7f;
    int TFONT = -1;
    // Picture group ids of this document, and the own files written.
    std::set<int> GRPIDS;
    int NGRP = 0;
    std::set<std::string> OWNNAMES;
};
inline SvgstaArea SVGSTA;

/// The driver entry (function codes 1-4).
void SVGDRV(int function);

// Writers, public for the tests.
void SVGTXT(std::string_view text);
void SVGCHR(int c);
void SVGLBR(int n);
void SVGFLS();
void SVGINT(long long n, bool blank);
void SVGREA(float x, int d);
[[nodiscard]] float SVGANG(float x, float y);
/// The name that follows NAME (ending in ".svg") in the own-file succession.
[[nodiscard]] std::string svg_next_name(const std::string& name);

}  // namespace drivers
