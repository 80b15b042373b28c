// The CGM plot-file driver (device type 56, device code 35): a Computer
// Graphics Metafile (ISO 8632) in the character (2), binary (3) or clear-text
// (4) encoding.
//
// The kernel's dispatcher calls CGMDRV with a function code: 2 executes the
// order in ORDBLK, 4 answers a control request, 1 and 3 do nothing.  The open
// request writes the metafile header and begins picture 1; each clear order
// with a mode other than 255 begins the next picture; the clear order with
// 255 ends the metafile.  All three encodings are written as bytes to the
// file handle of option 1 (clear text as one line per record).
//
//     graphics::DEVREG(56, drivers::CGMDRV);
//
// Options: 1 file handle, 2 > 0 metric page, 3 encoding, 4 and 5 raster
// resolution, 6 and 7 page size (cm when metric, hundredths otherwise),
// 8 nonzero white background.
//
// The output buffer grows as an element needs, so an element begun near the
// write-out threshold never runs past it; strings in clear text have their
// double quotes doubled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace drivers {

struct CgmstaArea {
    int ENCOD = 2;
    int IUNIT = 1;
    bool LMETRC = false;
    float XSIZE = 1.42f, YSIZE = 1.0f, SCALE = 1.0f;
    bool LVDCEX = true;
    int IRESX = 512, IRESY = 512;
    float XRES = 0.0f, YRES = 0.0f;
    float VPW = 1.0f, VPX = 0.5f, VPH = 1.0f, VPY = 0.5f;
    float WNW = 1.0f, WNX = 0.5f, WNH = 1.0f, WNY = 0.5f;
    float TRSX = 0.0f, TRSY = 0.0f, TROX = 0.0f, TROY = 0.0f;
    bool TRNVAL = false;
    int NPTS = 0;
    std::array<float, 129> XPTS{}, YPTS{};   // [1..128]
    bool LFILL = false;
    int PENST = 0;
    int PSZX = -1, PSZY = -1;                // last pattern size
    std::array<int, 24> PATKEY{};
    int NPIC = 0;
    bool LPICOP = false, LDEFOP = false;
    int LBUF = 288;
    int ICHSET0 = 2;
    int MAXCI = 255;
    std::array<int, 3> IBKRGB{};
    std::array<std::array<int, 3>, 8> DEFCOL{};
    // Output buffer and binary element framing.
    std::vector<std::uint8_t> CGMBUF;
    long long TOTAL = 0;                     // bytes ever appended
    std::size_t IHPOS = 0;
    long long IPTOT = 0;
    bool LLENOK = false;
    std::size_t IDHPOS = 0;
    long long IDPTOT = 0;
    // Attribute memory of the picture.
    int IPLTYP = 1;
    float CLWIDT = 1.0f;
    int IPLCOL = 1, IMKTYP = 3;
    float CMARSZ = -1.0f;
    int IMKCOL = 1, IFONTC = 1, ILANGC = 2, ITXCOL = 1, IFAIS = 1, IFACI = 1, IHTCH = 1, IPATT = 1;
    float LCHH = -1.0f, LCHSP = 0.0f, LCHEX = 1.0f;
    std::array<float, 4> LORI{0.0f, 1.0f, 1.0f, 0.0f};
    // Drawing state.
    float XCUR = 0.0f, YCUR = 0.0f, XEND = 0.0f, YEND = 0.0f, XUP = 0.0f, YUP = 0.0f;
    int KLTYP = 1, CLTYP = 1, COLIDX = 1;
    float LWID = 1.0f, MSIZ = 0.003f;
    float CHBF = 0.7f, CHHF = 0.5f;
    int CHSET = 2, FONTIX = 1;
    int FILHI = 0, FILMOD = 0;
    std::array<int, 9> UPNX{}, UPNY{};       // user patterns 1-8
    bool PATOPN = false;
};
inline CgmstaArea CGMSTA;

/// The driver entry (function codes 1-4).
void CGMDRV(int function);

// Element writers, public for the tests.
void CGMBEG(int cls, int id);
void CGMEND();
void CGMINT(const int* v, int n);
void CGMIDX(int v);
void CGMENU(int code, std::string_view keyword);
void CGMREA(float x);
void CGMPNT(float x, float y);
void CGMCOL(int r, int g, int b);
void CGMSTR(std::string_view s);
/// Writes the buffer out.
void CGMFLS();
/// The clear-text real field of 11 characters.
[[nodiscard]] std::string cgm_real_field(float x);

}  // namespace drivers
