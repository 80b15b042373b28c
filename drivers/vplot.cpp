// The vector plot-file driver: order execution with dashes, markers and
// stroked device text, and the record writer of the 200-word records.
#include "drivers/vplot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "drivers/textbuf.hpp"
#include "frame/plotfile.hpp"
#include "graphics/kernel/text.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"

namespace drivers {

namespace {

// Orders change S, and strokes leave as triples of x, y and a code through VPFPUT, which VPFAPP
// packs into the 200-word record in B. Code 3 moves the pen, code 2 draws. POSPND not 0 means the
// pen is not known to stand at XPOS, YPOS, so the next draw must first write a move.
VpfstaArea& S = VPFSTA;
VpfbufArea& B = VPFBUF;

// Dash tables, entry 0 unused: length of an element before scaling by DSHFAC, step to the next
// element, and pen code. Line type 3 alternates elements 1 and 2, type 4 alternates 3 and 4. Type
// 5 runs 5, 6, 7, 8 and returns by -3 to 5; its element 7 has length 0 and gives a dot.
constexpr float kDshLen[9] = {0.0f, 0.02f, 0.25f, 0.25f, 0.25f, 0.25f, 0.125f, 0.0f, 0.125f};
constexpr int kDshStp[9] = {0, 1, -1, 1, -1, 1, 1, 1, -3};
constexpr int kDshPen[9] = {0, 2, 3, 2, 3, 2, 3, 2, 3};

// Packs a marker grid point, column and row 0 to 4, into one integer with 64 as the draw flag:
// mk(3, 1, 1) is 24 + 1 + 64 = 89.
constexpr int mk(int col, int row, bool draw) { return col * 8 + row + (draw ? 64 : 0); }
constexpr int kMrkStr[41] = {0,
                             mk(1, 1, 0), mk(1, 3, 1), mk(3, 3, 1), mk(3, 1, 1), mk(1, 1, 1),
                             mk(0, 0, 0), mk(4, 0, 1), mk(2, 4, 1), mk(0, 0, 1),
                             mk(2, 0, 0), mk(4, 4, 1), mk(0, 4, 1), mk(2, 0, 1),
                             mk(2, 0, 0), mk(2, 4, 1), mk(0, 2, 0), mk(4, 2, 1),
                             mk(0, 0, 0), mk(4, 4, 1), mk(0, 4, 0), mk(4, 0, 1),
                             mk(0, 0, 0), mk(4, 0, 1), mk(4, 4, 1), mk(0, 4, 1), mk(0, 0, 1),
                             mk(2, 0, 0), mk(4, 2, 1), mk(2, 4, 1), mk(0, 2, 1), mk(2, 0, 1),
                             mk(1, 0, 0), mk(3, 0, 1), mk(4, 1, 1), mk(4, 3, 1), mk(3, 4, 1), mk(1, 4, 1), mk(0, 3, 1),
                             mk(0, 1, 1), mk(1, 0, 1)};
// Strokes of shape m are kMrkBeg[m] up to kMrkBeg[m + 1] - 1, so the last entry is only an end
// mark and shapes 0 to 7 can be looked up.
constexpr int kMrkBeg[9] = {1, 6, 10, 14, 18, 22, 27, 32, 41};

// ---------------------------------------------------------------- record writer

// Bytes of one record in a plot file: its length before and after the 200 reals.
constexpr std::uint32_t kRecordBytes = 200 * sizeof(float);
// 800 bytes of data and two 4-byte lengths make 808, the distance VPFEND steps back over one
// record.
constexpr long kFramedBytes = kRecordBytes + 2 * sizeof(std::uint32_t);

// Writes RECBUF[1..200] as one record. The unit's unformatted write is given the words alone; for
// a handle the length words are put around them here. INDX is left to the caller.
void VPFREC()
{
    const std::span<const float> words = std::span<const float>(B.RECBUF).subspan(1, 200);
    if (B.IHND < 0) {
        (void)plat::fio::write_unf(B.IUT, words);
        return;
    }
    std::array<unsigned char, kFramedBytes> rec{};
    std::memcpy(rec.data(), &kRecordBytes, sizeof kRecordBytes);
    std::memcpy(rec.data() + sizeof kRecordBytes, words.data(), kRecordBytes);
    std::memcpy(rec.data() + sizeof kRecordBytes + kRecordBytes, &kRecordBytes, sizeof kRecordBytes);
    (void)frame::plotfile_write_bytes(B.IHND, rec.data(), rec.size());
}

// INDX is the next free word, 1 to 200 between calls, because a record is written as soon as it is
// full. A triple may straddle two records: with INDX 199, two words complete the old record, the
// third becomes word 1 of the next and INDX ends at 2.
void VPFAPP(const float* w, int n)
{
    int k = 0;
    while (200 - B.INDX + 1 <= n - k) {
        while (B.INDX <= 200) B.RECBUF[static_cast<std::size_t>(B.INDX++)] = w[k++];
        VPFREC();
        B.INDX = 1;
    }
    while (k < n) B.RECBUF[static_cast<std::size_t>(B.INDX++)] = w[k++];
}

// Fills a started record with zeros, which makes VPFAPP write it out; an empty one is left alone.
// The count is the free words divided by 3, rounded up: at INDX 199 two words are free, n is 1 and
// only two zeros are appended.
void VPFPAD()
{
    if (B.INDX <= 1) return;
    const int n = (200 - B.INDX + 1 + 2) / 3;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        // Words of the last triple that do not fit are dropped.
        const int room = 200 - B.INDX + 1;
        VPFAPP(zero, room < 3 ? room : 3);
    }
}

// Appends the values -1 to -200 twice. INDX must be 1 on entry, so that they form exactly two
// records. The step back over the second one lets output that follows take its place, while the
// first stays as a separator.
void VPFEND()
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int g = 0; g < 20; ++g) {
            float w[10];
            for (int i = 0; i < 10; ++i) w[i] = -static_cast<float>(g * 10 + i + 1);
            VPFAPP(w, 10);
        }
    }
    if (B.IHND < 0) (void)plat::fio::backspace(B.IUT);
    else (void)frame::plotfile_step_back(B.IHND, kFramedBytes);
}

// ---------------------------------------------------------------- driver

void put(float x, float y, int code)
{
    // The negated comparisons also catch NaN, which would pass a plain y < 0 test, and turn it
    // into 0. X has no upper limit here; VPFLIN applies XMAXP for lines.
    if (!(y >= 0.0f)) y = 0.0f;
    if (y > S.PLTY) y = S.PLTY;
    if (!(x >= 0.0f)) x = 0.0f;
    VPFPUT(x, y, static_cast<float>(code));
}

// Computes device = order value x TRS + TRO, mapping the window's centre onto the viewport's. With
// the start values and an 80 x 80 plot the scale is 80 and the offset 0. The division relies on
// take_mapping_order refusing windows with a zero side.
void VPFSCL()
{
    S.TRSX = S.VPW / S.WNW * S.PLTX;
    S.TRSY = S.VPH / S.WNH * S.PLTY;
    S.TROX = S.VPX * S.PLTX - S.WNX * S.TRSX;
    S.TROY = S.VPY * S.PLTY - S.WNY * S.TRSY;
    // r is twice the viewport's right edge in device units, so XMAXP is twice the larger of that
    // edge and PLTX: 160 with the start values.
    const float r = (S.VPW + 2.0f * S.VPX) * S.PLTX;
    S.XMAXP = S.PLTX > 0.5f * r ? 2.0f * S.PLTX : r;
    S.TRNVAL = true;
}

// Writes the postponed frame and pen changes just before a line order needs them, so that changes
// with no line after them leave no triples. The frame goes first, and the pen is then set within
// the new frame. CHGPND must be set along with either flag, or it is not noticed.
void VPFPND()
{
    if (!S.CHGPND) return;
    S.CHGPND = false;
    if (S.FRMPND) {
        S.FRMPND = false;
        VPFFRM();
    }
    if (S.PENPND) {
        S.PENPND = false;
        VPFPEN(S.PENCUR);
    }
}

// Moves or draws from XPOS, YPOS to XNEW, YNEW; the caller updates the current point afterwards. A
// move writes no triple itself, it only sets POSPND, so of several moves in a row just the last
// reaches the file. Clearing LTLAST makes a dash pattern start afresh after a move.
void VPFLIN(int pen)
{
    VPFPND();
    S.XNEW = std::min(S.XNEW, S.XMAXP);
    if (pen == 0) {
        S.LTLAST = -1;
        S.POSPND = 2;
        return;
    }
    // Line type 2 marks only the end point, by a move and a draw to the same place.
    if (S.LTYPE == 2) {
        put(S.XNEW, S.YNEW, 3);
        put(S.XNEW, S.YNEW, 2);
        S.POSPND = 0;
        S.LTLAST = 2;
        return;
    }
    if (S.POSPND != 0) put(S.XPOS, S.YPOS, 3);
    if (S.LTYPE < 3 || S.LTYPE > 5) {
        put(S.XNEW, S.YNEW, 2);
        S.POSPND = 0;
        S.LTLAST = S.LTYPE;
        return;
    }
    const float dx = S.XNEW - S.XPOS, dy = S.YNEW - S.YPOS;
    float L = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction to divide by. DSHREM stays as it was, so the pattern
    // is not disturbed.
    if (L == 0.0f || !std::isfinite(L)) return;
    const float ux = dx / L, uy = dy / L;
    float qx = S.XPOS, qy = S.YPOS;
    // Finishes the current dash element: goes its remaining length along the line, writes its end
    // with its pen code and loads the next element.
    auto step = [&]() {
        qx += S.DSHREM * ux;
        qy += S.DSHREM * uy;
        L -= S.DSHREM;
        put(qx, qy, kDshPen[S.DSHIDX]);
        S.DSHIDX += kDshStp[S.DSHIDX];
        S.DSHREM = S.DSHFAC * kDshLen[S.DSHIDX];
    };
    bool go = true;
    // An unbroken line of the same type carries its pattern round corners: DSHREM is what the last
    // segment left of the element. If the new segment is shorter than that, no element ends within
    // it. Otherwise the pattern starts at element 1, 3 or 5 for line types 3, 4 and 5.
    if (S.LTYPE == S.LTLAST) {
        if (L < S.DSHREM) go = false;
        else step();
    } else {
        S.DSHIDX = 2 * S.LTYPE - 5;
        S.LTLAST = S.LTYPE;
        S.DSHREM = S.DSHFAC * kDshLen[S.DSHIDX];
    }
    // The dash scale is positive, so every element advances; a bound on the
    // triples of one draw keeps a tiny scale from running without end.
    int guard = 0;
    while (go && S.DSHREM <= L && ++guard <= 1000000) step();
    // The rest of the segment lies inside the current element. With scale 1, type 4 and length
    // 0.6, a dash and a gap of 0.25 each are written, then 0.1 of the next dash, and DSHREM keeps
    // 0.15 for the next segment.
    put(S.XNEW, S.YNEW, kDshPen[S.DSHIDX]);
    S.DSHREM -= L;
    S.POSPND = 0;
}

// Bits 2 and 3 of s choose the target: 0 to 3 the current point, 4 to 7 the end point, 8 to 11 the
// up point; bit 1 is the pen. So s = 2 draws, while s = 4 only stores XENDP, YENDP for a later
// order.
void VPFPTO(int s)
{
    S.XNEW = ord_real(1) * S.TRSX + S.TROX;
    S.YNEW = ord_real(2) * S.TRSY + S.TROY;
    const int k = (s / 4) % 4 + 1;
    const int pen = (s / 2) % 2;
    if (k == 2) {
        S.XENDP = S.XNEW;
        S.YENDP = S.YNEW;
        return;
    }
    if (k == 3) {
        S.XUPP = S.XNEW;
        S.YUPP = S.YNEW;
        return;
    }
    if (k != 1) return;
    VPFLIN(pen);
    S.XPOS = S.XNEW;
    S.YPOS = S.YNEW;
}

// Draws the marker centred on the current point, which is grid point (2, 2), reaching MRKDEV to
// each side. Numbers outside 0 to 8 become 0. Number 8 has no table entry and is made of shapes 3
// and 4. The pen ends away from the current point, hence POSPND.
void VPFMRK(int m)
{
    if (m >= 9 || m < 0) m = 0;
    const float ox = S.XPOS - S.MRKDEV, oy = S.YPOS - S.MRKDEV, st = S.MRKDEV / 2.0f;
    auto strokes = [&](int mm) {
        for (int k = kMrkBeg[mm]; k < kMrkBeg[mm + 1]; ++k) {
            const int c = kMrkStr[k];
            put(ox + static_cast<float>((c / 8) % 8) * st, oy + static_cast<float>(c % 8) * st, (c & 64) ? 2 : 3);
        }
    };
    if (m == 8) {
        strokes(3);
        strokes(4);
    } else {
        strokes(m);
    }
    S.POSPND = 2;
}

// Runs the stroke bytes of one character on a grid of 4 by 6 steps per w by h. ux, uy is the unit
// baseline direction, and shear shifts a point along it in proportion to its height.
void VPFCHR(int code, float ox, float oy, float w, float h, float ux, float uy, float shear)
{
    const float sx = w / 4.0f, sy = h / 6.0f;
    int idx = graphics::SOFCST(code % 128, S.CHLANG);
    float x = 0.0f, y = 0.0f, rx = 0.0f, ry = 0.0f;
    bool down = false;
    int stack[5];
    int depth = 0;
    // The low four bits are a signed grid coordinate: 0 to 10 stand for themselves, 11 to 15 for
    // -1 to -5.
    auto val = [](int b) {
        const int v = b & 15;
        return static_cast<float>(v <= 10 ? v : 10 - v);
    };
    auto out = [&](float cx, float cy, int c) {
        put(ox + ux * (cx + shear * cy) - uy * cy, oy + uy * (cx + shear * cy) + ux * cy, c);
    };
    // A stroke sequence is bounded: a table that never ends a character
    // stops after this many bytes.
    for (int guard = 0; guard < 4096; ++guard) {
        const int b = graphics::SOFCBY(idx++);
        // A byte from 128 up calls a shared stroke sequence, whose 12-bit position is the low four
        // bits and the next byte: 130 then 5 gives 517. Bytes below 32 return from it, or end the
        // character when nothing is left to return to. Nesting stops at five.
        if (b >= 128) {
            if (depth >= 5) break;
            const int next = graphics::SOFCBY(idx);
            stack[depth++] = idx + 1;
            idx = (b % 16) * 256 + next;
        } else if (b < 32) {
            if (depth == 0) break;
            idx = stack[--depth];
        } else {
            const int kind = b / 32;
            const bool pen = (b & 16) != 0;
            // Kind 1 changes x only, kind 2 y only, and kind 3 both, with x in a second byte. Bit
            // 16 is the pen: 53 = 32 + 16 + 5 draws to x = 5 steps.
            if (kind == 1) {
                x = val(b) * sx;
            } else if (kind == 2) {
                y = val(b) * sy;
            } else {
                y = val(b) * sy;
                x = val(graphics::SOFCBY(idx++)) * sx;
            }
            if (!pen) {
                rx = x;
                ry = y;
                down = false;
            } else {
                // The move to the start is written only once a stroke follows it, so pen-up
                // positions without a stroke cost no triples.
                if (!down) out(rx, ry, 3);
                out(x, y, 2);
                down = true;
            }
        }
    }
}

void VPFTXT(int n)
{
    const int room = ord_text_room();
    if (n > room) n = room;
    const float ax = S.XENDP - S.XPOS, ay = S.YENDP - S.YPOS;
    const float L = std::sqrt(ax * ax + ay * ay);
    const float vx = S.XUPP - S.XPOS, vy = S.YUPP - S.YPOS;
    // The cross product is the signed area of the text box. For baseline (10, 0) and up vector (1,
    // 2) it is 20, so the height is 2 and the shear 10 / 20 = 0.5, which moves the top by 1. A
    // negative area gives a negative height and mirrors the text.
    const float c = ax * vy - ay * vx;
    // A text without characters or without a box draws nothing.
    if (n >= 1 && L >= 0.01f && std::fabs(c) >= 0.0001f && std::isfinite(L)) {
        const float ux = ax / L, uy = ay / L;
        const float h = c / L;
        const float shear = (vx * ax + vy * ay) / c;
        const float stx = ax / static_cast<float>(n), sty = ay / static_cast<float>(n);
        const float w = L / static_cast<float>(n);
        for (int i = 1; i <= n; ++i)
            VPFCHR(ord_char(i), S.XPOS + static_cast<float>(i - 1) * stx, S.YPOS + static_cast<float>(i - 1) * sty,
                   w * S.CHWFAC, h * S.CHHFAC, ux, uy, shear);
    }
    // The current point moves to the end of the baseline even if nothing was drawn.
    S.XPOS = S.XENDP;
    S.YPOS = S.YENDP;
    S.POSPND = 1;
}

// The order word holds the class in bits 0-3, the sub-order in bits 4-7 and a parameter above: 280
// is class 8, sub-order 1, parameter 1, which selects line type 1.
void VPFORD()
{
    const int pak = ord_pak();
    const int cls = pak & 15, sub = (pak >> 4) & 15;
    const int p8 = static_cast<int>(static_cast<unsigned>(pak) >> 8);
    switch (cls) {
    case 4:
        if (sub == 6) {
            const float h = 0.5f * ord_real(1) * S.PLTX;
            // The order gives the full size as a part of the plot width: 0.05 on 80 units gives a
            // half size of 2. Tiny or non-finite sizes become 0.1.
            S.MRKDEV = (h > 0.00001f && std::isfinite(h)) ? h : 0.1f;
        } else if (sub == 7) {
            S.CHWFAC = ord_real(1);
            S.CHHFAC = ord_real(2);
        } else if (take_mapping_order(sub, S)) {
            VPFSCL();
        }
        break;
    case 5:
        if (sub < 12) VPFPTO(sub);
        break;
    case 7:
        if (sub == 1) VPFTXT(pak / 256);
        break;
    case 8:
        switch (sub) {
        case 0: VPFMRK(p8); break;
        case 1: S.LTYPE = p8; break;
        case 4:
            // Parameter 255 is the clear sent at release and must not start a new frame.
            if (p8 != 255) {
                S.FRMPND = true;
                S.CHGPND = true;
            }
            break;
        case 8:
        case 9:
            S.XPOS = S.XENDP;
            S.YPOS = S.YENDP;
            S.POSPND = 2;
            break;
        case 12: S.CHLANG = p8; break;
        default: break;
        }
        break;
    case 10: {
        const int p = static_cast<int>(static_cast<unsigned>(pak) >> 4);
        if (p > 0) {
            // A viewport order only marks the transformation out of date, so it is brought up to
            // date here if no window order has done so.
            if (!S.TRNVAL) VPFSCL();
            S.LTYPE = 1;
            if (S.PENCUR != 1) {
                S.PENCUR = 1;
                S.PENPND = true;
                S.CHGPND = true;
            }
        }
        break;
    }
    case 11:
        if (sub == 0) {
            int p = ord_int(1);
            if (p > 7 || p < 0) p = 1;
            if (p != S.PENCUR) {
                S.PENCUR = p;
                S.PENPND = true;
                S.CHGPND = true;
            }
        }
        break;
    default: break;
    }
}

// Answers control requests by writing into the order block: 0 opens the file, 1 reports
// capabilities and 9 takes the dash scale.
void VPFCTL()
{
    switch (ord_request()) {
    case 0: {
        const int opt1 = std::max(ord_opt(1), 1);
        const int variant = ord_w(1) % 128;
        // With option 3 option 1 is the handle of the plot file; the header
        // then names the unit of the device variant.
        const bool handle = ord_opt(3) != 0 && ord_opt(1) >= 0;
        // The unit is option 1; the device variant stands in only when no
        // unit was given.
        int u = ord_opt(1) >= 1 && !handle ? opt1 : std::max(variant, 1);
        if (u == 1) u = 13;
        VPFBEG(u, handle ? ord_opt(1) : -1);
        S.CHLANG = ord_w(3);
        set_ord_w(4, 0);
        set_ord_w(5, 0);
        set_ord_w(6, 1);
        break;
    }
    case 1: {
        int capi[25] = {};
        capi[13] = 33;
        capi[14] = 1;
        capi[16] = 1;
        capi[18] = 7;
        const float capr[7] = {0.0f, 45.0f, 1.0f, 10000.0f, S.PLTY / 100.0f, 0.0000625f, 1.0f};
        // The requested counts are cut to the last index of each table; entry 0 is unused, as the
        // replies count from 1.
        const int ni = std::min(ord_w(1), 24), nr = std::min(ord_w(3), 6);
        for (int i = 1; i <= ni; ++i) set_reply_int(i, capi[i]);
        for (int i = 1; i <= nr; ++i) set_ord_rda(i, capr[i]);
        break;
    }
    case 9:
        if (ord_escape_function() == 2317 && ord_w(4) >= 1) {
            const float f = ord_rda(1);
            // Dash scales that are not positive numbers keep the dashes as
            // they are.
            if (std::isfinite(f) && f > 0.0f) S.DSHFAC = f;
        }
        break;
    default: break;
    }
}

}  // namespace

// IEND is 0 with no file, 1 while one is being written and 2 once its end has been written.
void VPFBEG(int unit, int handle)
{
    B.NREC = 200;
    // A plot file of its own always starts afresh; a unit's file goes on.
    if (handle < 0 && B.IHND < 0 && (B.IEND == 1 || B.IEND == 2) && unit == B.IUT) return;
    if (B.IEND == 1) {
        (void)plat::fio::write(6, "(A,I5)", " **IRREGULAR OPEN CALL ENCOUNTERED TO PLOT FILE:", unit);
        // Ends the unfinished file first; IUT and IHND must still name the old file here, or its
        // last records would go to the new one.
        VPFPUT(0.0f, 0.0f, 999.0f);
    }
    B.IUT = unit;
    B.IHND = handle;
    B.INDX = 1;
    B.IEND = 1;
    const float h[3] = {0.0f, static_cast<float>(unit), 6.0f};
    VPFAPP(h, 3);
}

// Appends one triple; without a begun file it is dropped. A code from 32 up, such as 999, ends the
// file: its triple is stored, the record is filled up and the end records follow on a record
// boundary.
void VPFPUT(float x, float y, float code)
{
    if (B.IEND == 0) return;   // no file begun
    const float t[3] = {x, y, code};
    VPFAPP(t, 3);
    if (code >= 32.0f) {
        B.IEND = 2;
        VPFPAD();
        B.INDX = 1;
        VPFEND();
    }
}

// Pen and frame changes travel as triples too, with code 12 and the pen number in the x place, or
// code 16. They bypass put, whose limits are meant for coordinates.
void VPFPEN(int pen) { VPFPUT(static_cast<float>(pen), 0.0f, 12.0f); }

void VPFFRM() { VPFPUT(0.0f, 0.0f, 16.0f); }

void VPFDRV(int function)
{
    switch (function) {
    case 1:
        // The current point is kept; everything else starts afresh.
        S.PLTX = S.PLTY = 80.0f;
        S.VPW = S.VPH = S.WNW = S.WNH = 1.0f;
        S.VPX = S.VPY = S.WNX = S.WNY = 0.5f;
        S.TRNVAL = false;
        S.POSPND = 0;
        S.DSHFAC = 1.0f;
        S.MRKDEV = 0.1f;
        S.CHWFAC = 0.7f;
        S.CHHFAC = 0.5f;
        // -1 equals none of the pens 0 to 7, so the first pen order counts as a change.
        S.PENCUR = -1;
        S.PENPND = true;
        S.FRMPND = false;
        S.CHGPND = true;
        break;
    case 2: VPFORD(); break;
    case 3:
        VPFPUT(0.0f, 0.0f, 999.0f);
        // The handle is the application's, which closes it after the
        // release: the next open begins a new file.
        if (B.IHND >= 0) {
            B.IHND = -1;
            B.IEND = 0;
        }
        break;
    case 4: VPFCTL(); break;
    default: break;
    }
}

// The driver's state, with the plot file it writes, outlives a run reset.
const bool VPFSTA_kept = plat::keep_for_process(VPFSTA);
const bool VPFBUF_kept = plat::keep_for_process(VPFBUF);

}  // namespace drivers
