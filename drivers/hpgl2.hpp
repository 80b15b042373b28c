// The HP-GL/2 plot-file driver (device type 62, device code 93), optionally
// wrapped in a PCL 5 job.
//
// The kernel's dispatcher calls HG2DRV with a function code: 2 executes the
// order in ORDBLK, 4 answers a control request, 1 and 3 do nothing.  The
// file handle is option 1 of the open request; the driver never opens or
// closes a file.
//
//     graphics::DEVREG(62, drivers::HG2DRV);
//
// Options: 1 file handle, 2 paper source, 3 = 0 PCL 5 wrapper (else bare
// HP-GL/2), 4 paper code (10 A0, 1 A1, 2 A2, 3 A3, else A4, landscape),
// 5 colour mode (0 grey shading, 1 and 3 colour pens, 2 eight pens without
// fills), 6 and 7 paper size in mm, 8 > 0 rotated.  Coordinates are plotter
// units (40 per mm); lines go out as relative pairs in the 7-bit polyline
// encoding (PE).
#pragma once

#include <array>
#include <string_view>

#include "platform/farray.hpp"

namespace drivers {

struct Hg2staArea {
    int IOUT = 1;
    int NBUF = 0, NBUFMX = 228;
    bool PCLMOD = true;
    int CLRMOD = 0;
    bool ROTPLT = false;
    int PLTW = 11200, PLTH = 7800;
    float UNITS = 7800.0f;
    std::array<float, 7> CAPR{};
    float VPW = 1.0f, VPX = 0.5f, VPH = 1.0f, VPY = 0.5f;
    float WNW = 1.0f, WNX = 0.5f, WNH = 1.0f, WNY = 0.5f;
    float TRSX = 0.0f, TRSY = 0.0f, TROX = 0.0f, TROY = 0.0f;
    bool TRNVAL = false;
    int NPENS = 1, NGREY = 255, NPATMX = 7;
    plat::Array1<int> GREY{plat::Bounds{0, 255}};
    bool PEOPEN = false, PENDWN = false, ABSPOS = false, ATTCHG = false;
    int POSPND = 0;
    // Drawing fields.
    float XPOS = 0.0f, YPOS = 0.0f;
    int IXPOS = 0, IYPOS = 0;
    float XNEW = 0.0f, YNEW = 0.0f;
    int IXNEW = 0, IYNEW = 0;
    float XENDP = 0.0f, YENDP = 0.0f, XCENP = 0.0f, YCENP = 0.0f;
    int IXDEV = 0, IYDEV = 0;
    int PENREQ = 1, PENOUT = -1, GRYIDX = 1;
    int LTYREQ = 1, LTYOUT = -1;
    float DSHREQ = 1.0f, DSHOUT = -1.0f;
    float LWDREQ = 0.2f, LWDOUT = -1.0f, LWDNOM = 0.2f, LWDMAX = 5.0f;
    float MRKDEV = 0.0f;
    float CHWFAC = 0.67f, CHHFAC = 0.5f;
    int CHLANG = 2, FONTRQ = 0;
    int SETOUT = -1, TYPOUT = -1, WGTOUT = -1, POSOUT = -1;
    float SIWOUT = 0.0f, SIHOUT = 0.0f, DIXOUT = -1.0f, DIYOUT = -1.0f, ESOUT = 0.0f, SLOUT = 0.0f;
    int FILTYP = 0, FILLEV = 0, FILOUT = -1, PENSAV = -1;
    bool RFCONT = false;
};
inline Hg2staArea HG2STA;

/// The driver entry (function codes 1-4).
void HG2DRV(int function);

// Writers, public for the tests.
void HG2INT(long long i);
void HG2REA(float x);
void HG2PEC(int dx, int dy);
void HG2FLS();

}  // namespace drivers
