// The vector plot-file driver (device type 14, device code 13) and its
// record writer.
//
// The driver turns the kernel's orders into pen movements in plot units
// (centimetres; the unit square is 80 x 80): moves, draws, pen selections
// and new frames, drawing line types as dashes, markers from a stroke table
// and device text with the library's stroke font itself.  Each stroke end
// is one (x, y, code) triple; the record writer packs the triples into
// unformatted sequential records of 200 reals, writes a header triple
// (0, unit, 6) when a file starts and, at the terminate call, the end triple
// (0, 0, 999), zero padding and two filler records (-1 .. -200), then steps
// back one record.
//
// Where the records go, by the options of the open:
//   - option 3 not 0: option 1 is the handle of a plot file that the
//     application opened (OPNPLF) for this device.  The records go into that
//     file, framed as the I/O layer frames unformatted sequential records (a
//     4-byte length 800 before and after the 800 bytes of each record, in the
//     machine's byte order), and nothing else is touched.  The header names
//     the unit the device would write on (13 unless the device variant names
//     another).  The file ends at the terminate call: the driver keeps no
//     hold on a handle after its device is released, so the next open starts
//     a file of its own with its header.
//   - otherwise: the records go to a numbered unit, option 1 (at least 1) or
//     the device variant, 1 counting as 13; a later open on the same unit
//     continues that file over its second filler record.
//
//     graphics::DEVREG(14, drivers::VPFDRV);
//     int fd = graphics::OPNPLF(13, "dvk022.ps");
//     const std::array<std::int32_t, 5> opt{fd, 0, 1, 4, 0};   // option 3: fd is a handle
//     graphics::NITOPT(opt, 5);
//     graphics::NITDEV(13);  ...  graphics::RLSDEV(13);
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
    int IHND = -1;  // plot-file handle the records go to; -1: the numbered unit IUT
    int INDX = 1;
    int IEND = 0;   // 0 no file yet, 1 data being written, 2 data closed
    int NREC = 200;
    std::array<float, 201> RECBUF{};   // [1..200]
};
inline VpfbufArea VPFBUF;

/// The driver entry (function codes 1-4).
void VPFDRV(int function);

// The record writer.  VPFBEG starts (or keeps) the file on UNIT; with a
// HANDLE of 0 or more the records go into that plot file instead, under the
// header of UNIT.
void VPFBEG(int unit, int handle = -1);
void VPFPUT(float x, float y, float code);
void VPFPEN(int pen);
void VPFFRM();

}  // namespace drivers
