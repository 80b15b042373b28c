// The vector plot-file driver (device type 14, device code 13) and its
// record writer.
//
// The driver turns the kernel's orders into pen movements in plot units
// (centimetres; the unit square is 80 x 80): moves, draws, pen selections
// and new frames, drawing line types as dashes, markers from a stroke table
// and device text with the library's stroke font itself.  Each stroke end
// is one (x, y, code) triple; the record writer packs the triples into
// unformatted sequential records of 200 reals on a numbered unit (13 unless
// the device variant or option 1 names another), writes a header triple
// (0, unit, 6) when a file starts and, at the terminate call, the end triple
// (0, 0, 999), zero padding and two filler records (-1 .. -200), then steps
// back one record so that a later run on the same unit continues the file.
//
//     graphics::DEVREG(14, drivers::VPFDRV);
//
// Codes: 2 draw, 3 move, 12 pen (x = pen 0-7), 16 new frame, 6 header,
// 999 end, 0 padding.
#pragma once

#include <array>

namespace drivers {

struct VpfstaArea {
    float PLTX = 80.0f, PLTY = 80.0f;
    float VPW = 1.0f, VPX = 0.5f, VPH = 1.0f, VPY = 0.5f;
    float WNW = 1.0f, WNX = 0.5f, WNH = 1.0f, WNY = 0.5f;
    float TRSX = 0.0f, TRSY = 0.0f, TROX = 0.0f, TROY = 0.0f;
    bool TRNVAL = false;
    float XMAXP = 160.0f;
    float XNEW = 0.0f, YNEW = 0.0f, XPOS = 0.0f, YPOS = 0.0f;
    float XENDP = 0.0f, YENDP = 0.0f, XUPP = 0.0f, YUPP = 0.0f;
    int POSPND = 0;
    int LTYPE = 1, LTLAST = -1;
    int DSHIDX = 1;
    float DSHREM = 0.0f, DSHFAC = 1.0f;
    float MRKDEV = 0.1f;
    float CHWFAC = 0.7f, CHHFAC = 0.5f;
    int CHLANG = 2;
    int PENCUR = -1;
    bool PENPND = true, FRMPND = false, CHGPND = true;
};
inline VpfstaArea VPFSTA;

struct VpfbufArea {
    int IUT = 0;
    int INDX = 1;
    int IEND = 0;   // 0 no file yet, 1 data being written, 2 data closed
    int NREC = 200;
    std::array<float, 201> RECBUF{};   // [1..200]
};
inline VpfbufArea VPFBUF;

/// The driver entry (function codes 1-4).
void VPFDRV(int function);

// The record writer.
void VPFBEG(int unit);
void VPFPUT(float x, float y, float code);
void VPFPEN(int pen);
void VPFFRM();

}  // namespace drivers
