// The PostScript/EPSF plot-file driver (device type 58, device code 90).
//
// The kernel's dispatcher calls PSCDRV with a function code: 1 initialise and
// 3 terminate do nothing (the trailer is written by the clear order with mode
// 255 that the kernel sends when the device is released), 2 executes the
// order in ORDBLK, 4 answers a control request.  The file handle comes as
// option 1 of the open request; the driver writes bytes to it and never
// closes it.
//
//     graphics::DEVREG(58, drivers::PSCDRV);   // once, before the device opens
//
// The file is an EPSF 1.2 file: eight header comments, a prolog that defines
// the dictionary Dr$Dict of short procedures, one "%%Page:" section per page
// (each in its own save level, in device units of 1/300 inch), and a trailer
// with the bounding box of everything drawn and the page count.  Options of
// the open request: 1 file handle, 2 = 1 leaves out "showpage", 3 = 1 colour
// (else grey), 4 paper code (0 A4 landscape, 1 A4 portrait, 2 A3 landscape,
// 3 A3 portrait), 5 image pixels per inch, 6 and 7 paper width and height in
// mm, 8 and 9 left and bottom margins in mm.
//
// The state lives in PSDSTA from one open request to the next.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/farray.hpp"

namespace drivers {

struct PsdstaArea {
    int IOUT = 1;                  // file handle
    int NBUFMX = 300;              // buffer limit
    int NBUF = 0;                  // characters in the shared buffer
    int NCOLMN = 0;                // characters on the current output line
    bool COLMOD = false;           // RGB output, else grey
    bool SHOWPG = true;            // pages end with showpage
    bool LANDSC = true;            // plot turned by -90 degrees on the page
    int PAPER = 0;
    float PAPW = 297.0f, PAPH = 210.0f;
    int XMARG = 20, YMARG = 25;    // margins, points
    int PLTWID = 0, PLTHGT = 0;    // plot area, points
    float UNITX = 0.0f, UNITY = 0.0f;
    float PIXDEV = 2.0f;           // device units per image pixel
    std::array<float, 7> CAPR{};   // CAPR[1..6]
    int NCOLMX = 24;
    plat::Array1<int> COLTBR{plat::Bounds{0, 255}}, COLTBG{plat::Bounds{0, 255}}, COLTBB{plat::Bounds{0, 255}};
    float VPW = 1.0f, VPX = 0.5f, VPH = 1.0f, VPY = 0.5f;
    float WNW = 1.0f, WNX = 0.5f, WNH = 1.0f, WNY = 0.5f;
    float TRSX = 0.0f, TROX = 0.0f, TRSY = 0.0f, TROY = 0.0f;
    bool TRNVAL = false;
    float XCUR = 0.0f, YCUR = 0.0f;
    float XPEN = 0.0f, YPEN = 0.0f;
    float XTXB = 0.0f, YTXB = 0.0f;
    float XTXE = 0.0f, YTXE = 0.0f;
    float CHJUS = 0.0f;
    float CBOXW = 0.7f, CBOXH = 0.5f;
    int CHRSET = 2;
    int FONTRQ = 0, FONTOU = -1;
    float MRKHSZ = 14.7f;
    int LTYREQ = 1, LTYOUT = 999;
    float LWDNOM = 1.5f;
    float LWDREQ = 1.5f, LWDOUT = -1.0f;
    float DSHREQ = 1.0f, DSHOUT = -1.0f;
    int COLREQ = 1, COLOUT = -1;
    int LCAP = 0, LJOIN = 0;
    float MITLIM = 2.613f;
    // Path buffer and path state.
    int NPT = 0, NPTPTH = 0, PTHSTA = -1, PTHBRK = 0;
    std::array<float, 101> XPT{}, YPT{};   // [1..100]
    float XLST = 0.0f, YLST = 0.0f;
    bool ARCOPN = false, PIXOPN = false, IMGOPN = false;
    int ARESTY = 0, FILDEN = 0;
    float XFMIN = 0.0f, XFMAX = 0.0f, YFMIN = 0.0f, YFMAX = 0.0f;
    // Pixel pattern slots 1-5 (patterns 3-7).
    std::array<int, 6> PATW{}, PATR{};
    plat::Array2<int> PATDAT{1024, 5};
    int PATIDX = 0;
    std::array<bool, 6> PATSET{};
    int IMGNX = 0, IMGROW = 0;
    int PIXCNT = 0;                // codes written in the open pixel block
    std::array<bool, 20> FNTDEF{};
    float LSTW = 0.0f, LSTH = 0.0f, LSTS = 0.0f, LSTANG = 0.0f;
    float BBXMIN = 0.0f, BBXMAX = 0.0f, BBYMIN = 0.0f, BBYMAX = 0.0f;
    int NPAGE = 0;
};
inline PsdstaArea PSDSTA;

/// The driver entry (function codes 1-4).
void PSCDRV(int function);

// The routines below are the driver's own; they are public for the tests.
void PSCCHR(int ch);
void PSCTXT(std::string_view text);
void PSCINT(long long i);
void PSCREL(float x, int n);
void PSCHEX(int b);
void PSCLBR(int n);
void PSCFLS();
void PSCPLY(int final);
void PSCBRK();

}  // namespace drivers
