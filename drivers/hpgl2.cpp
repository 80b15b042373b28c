// The HP-GL/2 driver: entry, open with the PCL 5 header, output stream and
// number writers, polyline encoding, attributes, markers, labels, arcs, fill
// areas, colour tables and raster fill patterns.
#include "drivers/hpgl2.hpp"

#include <algorithm>
#include <cmath>

#include "drivers/hpgl.hpp"
#include "drivers/textbuf.hpp"
#include "platform/run.hpp"

namespace drivers {

namespace {

// Orders reach HG2DRV, are split into class, subclass and parameter by HG2ORD, and end as HP-GL/2
// text in a buffer that HG2FLS empties. Attribute orders record a requested value and raise
// ATTCHG; HG2ATT later writes what differs from the values last sent, so it has to run before
// anything is drawn. Positions are held twice: IXPOS, IYPOS is where the program stands, IXDEV,
// IYDEV where the plotter's pen was last sent. Between them, POSPND marks a move still owed and
// ABSPOS demands an absolute one. An open PE command must be closed by end_pe before another
// command is written.
Hg2staArea& S = HG2STA;

// Indexed by the last digit of the line type. Digits 0 to 2 write no pattern number, so their
// entries are not read.
constexpr int kPattern[10] = {0, 0, 0, 1, 2, 5, 3, 4, 6, 8};
constexpr int kTypeface[8] = {48, 52, 5, 5, 52, 101, 5, 3};
constexpr int kWeight[8] = {0, 0, 0, 0, 3, 0, 3, 0};
constexpr int kPosture[8] = {0, 0, 0, 1, 0, 0, 0, 0};
constexpr int kSymSet[13] = {0, 21, 4, 19, 39, 38, 37, 9, 83, 21, 4, 19, 0};
constexpr int kShade[7] = {2, 5, 15, 30, 40, 60, 90};

void HG2CHR(int c) { hpgl::put(S, c); }

void HG2CH2(std::string_view t) { hpgl::text(S, t); }

// PE takes coordinates until a semicolon, so letters written while it is open would be read as
// coordinates.
void end_pe()
{
    if (S.PEOPEN) {
        HG2CHR(';');
        S.PEOPEN = false;
    }
}

// Combines window and viewport into one scale and offset per axis, so that WNX lands on VPX times
// UNITS. With the opening values and UNITS 7800 the scale is 7800 and the offset 3900 - 3900 = 0,
// so 0.5 becomes 3900. It must be repeated whenever a mapping value or UNITS changes.
void HG2TRN()
{
    S.TRSX = S.VPW / S.WNW * S.UNITS;
    S.TRSY = S.VPH / S.WNH * S.UNITS;
    S.TROX = S.VPX * S.UNITS - S.WNX * S.TRSX;
    S.TROY = S.VPY * S.UNITS - S.WNY * S.TRSY;
    S.TRNVAL = true;
}

// Sends the pen to (x, y), as a relative step inside PE or, when ABSPOS is set, as PU and PA. The
// absolute branch ignores the pen argument: it moves with the pen up, so a caller that wants a
// line from a known start calls twice. A relative step of zero length writes nothing.
void HG2PLT(int x, int y, int pen)
{
    if (!S.ABSPOS) {
        const int dx = x - S.IXDEV, dy = y - S.IYDEV;
        if (dx != 0 || dy != 0) {
            if (!S.PEOPEN) {
                HG2CH2("PE7");
                S.PEOPEN = true;
            }
            if (pen != 0) {
                HG2PEC(dx, dy);
            } else {
                // The sign < makes the next step a pen-up one. Each underscore is the single digit
                // 0 (code 95), so the pair is a step of (0, 0) with the pen down: it leaves a dot
                // at the new point, which is how line type 2 is drawn.
                HG2CHR('<');
                HG2PEC(dx, dy);
                HG2CH2("__");
            }
            S.PENDWN = true;
        }
    } else {
        end_pe();
        if (S.PENDWN) {
            HG2CH2("PU");
            S.PENDWN = false;
        }
        hpgl::pair(S, "PA", x, y);
        S.ABSPOS = false;
    }
    S.IXDEV = x;
    S.IYDEV = y;
}

/// The width that goes with the line type: dotted kinds are drawn with
/// round ends at least 0.36 mm wide, for as long as they are in force.
float width_in_force()
{
    // The last digit is the kind of line and the digits before it carry the pattern length, so 53
    // counts as kind 3.
    const int k = S.LTYREQ % 10;
    return (k == 2 || k == 3) ? std::max(S.LWDREQ, 0.36f) : S.LWDREQ;
}

// Brings pen, line type and width up to date. Each group is compared with what was last sent and
// closes an open PE only when it has something to write, so unchanged attributes do not break up a
// polyline.
void HG2ATT()
{
    S.ATTCHG = false;
    if (S.PENREQ != S.PENOUT) {
        end_pe();
        HG2CH2("SP");
        HG2INT(S.PENREQ);
        S.PENOUT = S.PENREQ;
    }
    if (S.LTYREQ != S.LTYOUT || S.DSHREQ != S.DSHOUT) {
        end_pe();
        const int k = S.LTYREQ % 10, kp = S.LTYOUT % 10;
        // LA1,4 asks for round line ends, without which a step of zero length would not show as a
        // round dot. A bare LA restores the defaults when a dotted kind is left, which is why
        // LTYOUT is still needed here and is updated further down.
        if (k == 2 || k == 3) HG2CH2("LA1,4");
        else if (kp == 2 || kp == 3) HG2CH2("LA");
        HG2CH2("LT");
        // The tens give the length, and 10 or more of them ask for the adaptive form with a
        // negative pattern number. Type 54 writes pattern 2 with length 5 and mode 0, type 154 the
        // same with pattern -2. Type 4 has no length, so it takes 5 times DSHREQ with mode 1,
        // which HP-GL/2 reads as millimetres; mode 0 is a percentage of the P1 to P2 distance.
        if (k > 2) {
            int t = S.LTYREQ / 10;
            const bool adaptive = t >= 10;
            if (adaptive) {
                t -= 10;
                HG2CHR('-');
            }
            const int pat = kPattern[k];
            HG2INT(pat);
            HG2CHR(',');
            float len = t != 0 ? static_cast<float>(t) : 5.0f * S.DSHREQ;
            if (k == 3) len *= 0.5f;
            if (pat == 6 || pat == 8) len *= 2.0f;
            HG2REA(len);
            HG2CHR(',');
            HG2CHR(t != 0 ? '0' : '1');
        }
        S.LTYOUT = S.LTYREQ;
        S.DSHOUT = S.DSHREQ;
    }
    // Worked out after the line type, since a change of kind can raise or lower the width even
    // when LWDREQ stays the same.
    const float w = width_in_force();
    if (w != S.LWDOUT) {
        end_pe();
        HG2CH2("PW");
        HG2REA(w);
        S.LWDOUT = w;
    }
}

// Scales the point, then either stores it as the end point (5) or centre (9) for a later text or
// arc, moves to it (below 3) or draws to it (3).
void point_order(int sub)
{
    const float x = ord_real(1) * S.TRSX + S.TROX, y = ord_real(2) * S.TRSY + S.TROY;
    if (sub == 5) {
        S.XENDP = x;
        S.YENDP = y;
        return;
    }
    if (sub == 9) {
        S.XCENP = x;
        S.YCENP = y;
        return;
    }
    if (sub > 3) return;
    S.XNEW = x;
    S.YNEW = y;
    S.IXNEW = to_int(x);
    S.IYNEW = to_int(y);
    if (sub != 3) {
        // Polygon mode starts its outline at the current pen position, so the move has to be
        // written before PM. Outside a fill the move is merely noted, and of several moves in a
        // row just the last one reaches the plotter.
        if (S.FILTYP != 0) {
            S.ABSPOS = true;
            HG2PLT(S.IXNEW, S.IYNEW, 0);
            HG2CH2("PM");
            S.POSPND = 0;
        } else {
            S.POSPND = 2;
        }
    } else {
        if (S.ATTCHG) HG2ATT();
        // Line type 2 skips the owed move, because a relative pen-up step would put a dot at the
        // start point as well.
        if (S.POSPND > 0 && S.LTYREQ != 2) HG2PLT(S.IXPOS, S.IYPOS, 0);
        HG2PLT(S.IXNEW, S.IYNEW, S.LTYREQ == 2 ? 0 : 1);
        S.POSPND = 0;
    }
    S.XPOS = S.XNEW;
    S.YPOS = S.YNEW;
    S.IXPOS = S.IXNEW;
    S.IYPOS = S.IYNEW;
}

// Draws the marker centred on the current position with solid lines, then asks for the old line
// type again. A size of 80 gives half 40 and step 20, a grid 80 units wide; a size of 83 gives the
// same step with half 41, so integer division moves the grid one unit off centre.
void HG2MRK(int n)
{
    if (n >= 9 || n < 0) n = 0;
    const int saved = S.LTYREQ;
    if (S.LTYREQ != 1) {
        S.LTYREQ = 1;
        S.ATTCHG = true;
    }
    if (S.ATTCHG) HG2ATT();
    const int half = to_int(S.MRKDEV) / 2, step = half / 2;
    const int ox = S.IXPOS - half, oy = S.IYPOS - half;
    hpgl::marker(n, ox, oy, step, HG2PLT);
    if (saved != 1) {
        S.LTYREQ = saved;
        S.ATTCHG = true;
    }
    // The last stroke leaves the pen on the marker's outline while IXPOS, IYPOS stay at its
    // centre, so the next line must move back first.
    S.POSPND = 2;
}

// The value 1 means the pen stands where the label ended, not at the computed end point. Another
// text continues from there, whereas a line or an arc first moves to IXPOS, IYPOS. The label's
// movement is unknown to IXDEV, IYDEV, so that move must be absolute.
void text_end()
{
    hpgl::move_to_end(S);
    S.POSPND = 1;
    S.ABSPOS = true;
}

// Writes N characters along the base line from the current position P to the end point E, with the
// centre point C giving the height and slant. Font, size, direction, spacing and slant are each
// sent only when they differ from those in force.
void HG2TXT(int n)
{
    const int room = ord_text_room();
    if (n > room) n = room;
    if (S.ATTCHG) HG2ATT();
    end_pe();
    if (S.POSPND >= 2) {
        S.ABSPOS = true;
        HG2PLT(S.IXPOS, S.IYPOS, 0);
    }
    const int lang = (S.CHLANG >= 0 && S.CHLANG <= 12) ? S.CHLANG : 0;
    const int f = (S.FONTRQ >= 0 && S.FONTRQ <= 7) ? S.FONTRQ : 0;
    const int set = kSymSet[lang], face = kTypeface[f], wgt = kWeight[f], pos = kPosture[f];
    // The spacing (0 fixed for font 7, 1 proportional otherwise) needs no comparison of its own,
    // since typeface 3 belongs to font 7 alone.
    if (set != S.SETOUT || face != S.TYPOUT || wgt != S.WGTOUT || pos != S.POSOUT) {
        HG2CH2("SD1,");
        HG2INT(set);
        HG2CH2(",2,");
        HG2INT(f == 7 ? 0 : 1);
        HG2CH2(",5,");
        HG2INT(pos);
        HG2CH2(",6,");
        HG2INT(wgt);
        HG2CH2(",7,");
        HG2INT(face);
        HG2CH2("SS");
        S.SETOUT = set;
        S.TYPOUT = face;
        S.WGTOUT = wgt;
        S.POSOUT = pos;
    }
    const float ax = S.XENDP - S.XPOS, ay = S.YENDP - S.YPOS;
    const float bx = S.XCENP - S.XPOS, by = S.YCENP - S.YPOS;
    const float L = std::sqrt(ax * ax + ay * ay);
    // A text without characters or without a base line writes no label.
    if (n < 1 || !(L >= 1.0f) || !std::isfinite(L)) {
        text_end();
        return;
    }
    // The cross product divided by L is the distance of C from the base line. There are 400
    // plotter units to the centimetre, so C at 400 units with CHHFAC 0.5 gives a height of 0.5 cm,
    // and a base line of 4000 units for 10 characters with CHWFAC 0.67 gives a width of 0.67 cm.
    const float cr = ax * by - ay * bx;
    const float h = std::fabs(cr) / L * S.CHHFAC / 400.0f;
    const float w = S.CHWFAC * L / static_cast<float>(n) / 400.0f;
    hpgl::label_size(S, w, h, 0.0005f);
    hpgl::label_direction(S, ax, ay);
    // The extra space makes up for the width factor: w times (1 + e) comes to 0.7 of L / n,
    // whatever CHWFAC is. For 0.67, e is about 0.045.
    const float e = S.CHWFAC != 0.0f ? (0.7f - S.CHWFAC) / S.CHWFAC : 0.0f;
    if (std::fabs(e - S.ESOUT) > 0.0005f) {
        HG2CH2("ES");
        HG2REA(e);
        S.ESOUT = e;
    }
    // The slant is the tangent of C's lean away from the perpendicular: with E - P = (100, 0) and
    // C - P = (20, 80) it is 2000 / 8000 = 0.25. When C lies on the base line there is no angle to
    // take, and 0 is used.
    hpgl::label_slant(S, cr != 0.0f ? (ax * bx + ay * by) / cr : 0.0f);
    // Empties the buffer first when the label would reach its limit, so a label that fits is not
    // cut in two. With 150 bytes waiting, 80 characters give 236, above 228.
    if (S.NBUF > 0 && S.NBUF + n + 6 >= S.NBUFMX) buf_out(S.IOUT, S.NBUF);
    HG2CH2("LB");
    for (int i = 1; i <= n; ++i) {
        // Folding to 7 bits comes before the test for control characters: code 135 becomes 7, the
        // label terminator, and is then blanked.
        const int c = ord_char(i) % 128;
        // Control characters would end the label or act as commands: they
        // are written as blanks.
        HG2CHR(c < 32 ? ' ' : c);
    }
    // Must be the same character that DT declares in HG2OPN, or the label would swallow the
    // commands after it.
    HG2CHR(7);
    text_end();
}

void HG2ARC(int q)
{
    if (S.ATTCHG) HG2ATT();
    end_pe();
    if (S.POSPND > 0) {
        S.ABSPOS = true;
        HG2PLT(S.IXPOS, S.IYPOS, 0);
    }
    // AA draws only with the pen down, and an absolute move has just raised it.
    if (!S.PENDWN) {
        HG2CH2("PD");
        S.PENDWN = true;
    }
    float ax = S.XENDP - S.XPOS, ay = S.YENDP - S.YPOS;
    // An end point within one unit of the start counts as the start itself, because arc_sweep
    // recognises a full circle by exact zeros.
    if (std::fabs(ax) < 1.0f && std::fabs(ay) < 1.0f) ax = ay = 0.0f;
    float bx = S.XCENP - S.XPOS, by = S.YCENP - S.YPOS;
    if (std::fabs(bx) < 1.0f) bx = 0.0f;
    if (std::fabs(by) < 1.0f) by = 0.0f;
    // A centre on the start point means radius zero, for which the chord angle would divide by
    // zero; no arc is written then.
    if (bx != 0.0f || by != 0.0f) {
        hpgl::arc_command(S, hpgl::arc_sweep(ax, ay, bx, by, q), bx, by);
        HG2CHR(';');
    }
    hpgl::move_to_end(S);
    // AA leaves the pen at the end of the arc, so the device position follows it and the next
    // relative step is measured from there.
    S.IXDEV = S.IXPOS;
    S.IYDEV = S.IYPOS;
    S.POSPND = 0;
}

// Opens or closes a filled area. While one is open (FILTYP not 0) a call with any P closes and
// fills it; otherwise P picks the fill, and the outline comes from the point orders that follow.
void fill_style(int p)
{
    if (S.FILTYP != 0) {
        HG2CHR(';');
        S.PEOPEN = false;
        HG2CH2("PM2FP");
        S.FILTYP = 0;
        S.POSPND = 2;
        S.ABSPOS = true;
        // A fill from 128 upward borrowed another pen, so the one in use before is requested
        // again.
        if (S.PENSAV >= 0) {
            S.PENREQ = S.PENSAV;
            if (S.PENREQ != S.PENOUT) S.ATTCHG = true;
        }
        return;
    }
    if (p == 0 || S.CLRMOD == 2) return;
    S.PENSAV = -1;
    if (p == 2) return;
    // Solid fill uses the pen's own colour in colour modes 1 and 3; otherwise the colour is
    // imitated by shading (type 10) at the percentage in the grey table.
    if (p == 1) {
        if (S.CLRMOD == 1 || S.CLRMOD == 3 || S.PENREQ < 1) {
            S.FILTYP = 1;
            S.FILLEV = 0;
        } else {
            S.FILTYP = 10;
            S.FILLEV = S.GREY(S.GRYIDX >= 0 && S.GRYIDX <= 255 ? S.GRYIDX : 1);
        }
    } else if (p >= 3 && p <= 10) {
        // Numbers 3 to 10 select raster fills 1 to 8, the same offset of 2 that HG2RFP applies
        // when it defines them.
        S.FILTYP = 11;
        S.FILLEV = p - 2;
    } else if (p >= 128) {
        // Each pen has seven shades: P 137 gives i = 9, hence pen 2 with shading 15. Beyond NPATMX
        // no area is opened, and the outline is drawn as ordinary lines.
        const int i = p - 128;
        if (i + 1 > S.NPATMX) return;
        S.PENSAV = S.PENREQ;
        S.PENREQ = i / 7 + 1;
        if (S.PENREQ != S.PENOUT) S.ATTCHG = true;
        S.FILTYP = 10;
        S.FILLEV = kShade[i % 7];
    } else {
        return;
    }
    if (S.LTYREQ != 1) {
        S.LTYREQ = 1;
        S.ATTCHG = true;
    }
    // Attributes go out now, before PM opens the polygon, because polygon mode accepts few
    // commands. This also clears ATTCHG, so the first outline point does not write them in the
    // middle.
    if (S.ATTCHG) HG2ATT();
    end_pe();
    // Type and level share one number, for example 1015 for shading 15 and 1103 for raster fill 3.
    if (S.FILTYP * 100 + S.FILLEV != S.FILOUT) {
        HG2CH2("FT");
        HG2INT(S.FILTYP);
        if (S.FILTYP == 10 || S.FILTYP == 11) {
            HG2CHR(',');
            HG2INT(S.FILLEV);
        }
        S.FILOUT = S.FILTYP * 100 + S.FILLEV;
    }
}

// Sets N colours from index FIRST; word 1 of the order is the index, so the triples start at word
// 2. The colour modes send PC, whereas mode 0 writes nothing and stores the darkness for later
// fills. Pure red gives 100 - 30 * 255 / 255 = 70, the value default_colours also holds.
void HG2COL(int first, int n)
{
    if (S.CLRMOD == 2 || first < 0) return;
    if (S.CLRMOD == 1 || S.CLRMOD == 3) {
        if (first > S.NPENS) return;
        end_pe();
        const int last = std::min(first + n - 1, S.NPENS);
        for (int i = first, w = 2; i <= last; ++i, w += 3) {
            HG2CH2("PC");
            HG2INT(i);
            HG2CHR(',');
            HG2INT(ord_int(w));
            HG2CHR(',');
            HG2INT(ord_int(w + 1));
            HG2CHR(',');
            HG2INT(ord_int(w + 2));
        }
    } else {
        if (first > S.NGREY) return;
        const int last = std::min(first + n - 1, S.NGREY);
        for (int i = first, w = 2; i <= last; ++i, w += 3)
            S.GREY(i) = 100 - (30 * ord_int(w) + 59 * ord_int(w + 1) + 11 * ord_int(w + 2)) / 255;
    }
}

void default_colours()
{
    static constexpr int rgb[8][3] = {{255, 255, 255}, {0, 0, 0},     {255, 0, 0},   {0, 255, 0},
                                      {0, 0, 255},     {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
    if (S.CLRMOD == 1 || S.CLRMOD == 3) {
        for (int i = 0; i < 8; ++i) {
            HG2CH2("PC");
            HG2INT(i);
            for (int c = 0; c < 3; ++c) {
                HG2CHR(',');
                HG2INT(rgb[i][c]);
            }
        }
    } else {
        static constexpr int grey[8] = {0, 100, 70, 41, 89, 30, 59, 11};
        for (int i = 0; i < 8; ++i) S.GREY(i) = grey[i];
    }
}

// Defines a raster fill, possibly over several orders. The low byte of word 1 is the fill number,
// and a value of 256 or more says that more cells follow: 259 begins fill 1 and leaves RF open,
// and a following 3 adds its cells and closes it. Nothing else may be written between such orders,
// as it would land among the cells.
void HG2RFP()
{
    if (S.CLRMOD == 2) return;
    const int w1 = ord_int(1);
    const int k = static_cast<signed char>(w1 & 255);
    if (k > 10) return;
    end_pe();
    if (!S.RFCONT) {
        HG2CH2("RF");
        HG2INT(k - 2);
        HG2CHR(',');
        HG2INT(std::min(ord_int(2), 64));
        HG2CHR(',');
        HG2INT(std::min(ord_int(3), 64));
    }
    const int ncell = ord_cnt() - 4;
    for (int i = 1; i <= ncell; ++i) {
        const int v = ord_int(3 + i);
        HG2CHR(',');
        HG2INT(v > S.NPENS ? 1 : v);
    }
    if (w1 < 256) {
        HG2CHR(';');
        S.RFCONT = false;
    } else {
        S.RFCONT = true;
    }
}

// Ejects the page; 255 or more ends the plot in PCL mode, exactly 255 puts the pen away otherwise.
// In PCL mode the stream leaves HP-GL/2 for the form feed and enters it again for the next page.
void new_page(int p)
{
    if (S.PCLMOD) {
        HG2CHR(27);
        HG2CH2("%0A");
        if (p >= 255) {
            HG2CHR(27);
            HG2CHR('E');
        } else {
            HG2CHR(12);
            HG2CHR(27);
            HG2CH2("%0B");
        }
    } else {
        HG2PLT(0, 0, 0);
        HG2CHR(';');
        S.PEOPEN = false;
        if (p == 255) HG2CH2("SP");
        HG2CH2("PG;");
    }
    // No request can equal these values, so the next HG2ATT and fill send everything again on the
    // new page.
    S.PENOUT = -1;
    S.FILOUT = -1;
    S.LTYOUT = -1;
    S.LWDOUT = -1.0f;
    S.DSHOUT = -1.0f;
    HG2CHR(13);
    HG2CHR(10);
    HG2FLS();
}

void HG2OPN()
{
    const int opt1 = ord_opt(1), variant = ord_w(1) & 255;
    // The handle is option 1; the device variant stands in only when no
    // handle was given.
    S.IOUT = opt1 >= 1 ? opt1 : (variant >= 1 ? variant : 1);
    S.CHLANG = ord_w(3) & 255;
    S.PCLMOD = ord_opt(3) == 0;
    S.CLRMOD = ord_opt(5);
    if (S.CLRMOD < 0 || S.CLRMOD > 3) S.CLRMOD = 0;
    S.ROTPLT = ord_opt(8) > 0;
    S.NPENS = S.CLRMOD == 0 ? 1 : (S.CLRMOD == 2 ? 7 : 255);
    S.NGREY = 255;
    S.NPATMX = S.CLRMOD == 0 ? 7 : (S.CLRMOD == 2 ? 0 : 49);
    set_ord_w(4, 0);
    set_ord_w(5, 0);
    set_ord_w(6, S.CLRMOD == 2 ? 1 : 1033);
    // A plotter unit is 1/40 mm, so a paper of 297 by 210 mm gives 11280 by 7800 units.
    if (ord_opt(6) > 0 && ord_opt(7) > 0) {
        // Papers smaller than the 15 mm allowance keep a plotting area of
        // one plotter unit.
        S.PLTW = std::max(ord_opt(6) * 40 - 600, 1);
        S.PLTH = std::max(ord_opt(7) * 40 - 600, 1);
    } else {
        switch (ord_opt(4)) {
        case 10: S.PLTW = 46080, S.PLTH = 33200; break;
        case 1: S.PLTW = 32160, S.PLTH = 22280; break;
        case 2: S.PLTW = 23320, S.PLTH = 15320; break;
        case 3:
            if (S.CLRMOD == 2) S.PLTW = 15320, S.PLTH = 11440;
            else S.PLTW = 16000, S.PLTH = 11200;
            break;
        default:
            if (S.CLRMOD == 2) S.PLTW = 10440, S.PLTH = 7800;
            else S.PLTW = 11200, S.PLTH = 7800;
            break;
        }
    }
    // The shorter side is coordinate 1.0, so 11200 by 7800 units report capabilities of about
    // 1.436 and 1. CAPR[4] is that side in metres, 0.195 here.
    S.UNITS = static_cast<float>(std::min(S.PLTW, S.PLTH));
    float c1 = static_cast<float>(S.PLTW) / S.UNITS, c2 = static_cast<float>(S.PLTH) / S.UNITS;
    if (S.ROTPLT) std::swap(c1, c2);
    S.CAPR[1] = c1;
    S.CAPR[2] = c2;
    S.CAPR[3] = 10000.0f;
    S.CAPR[4] = S.UNITS / 40000.0f;
    S.CAPR[5] = 1.0f / S.UNITS;
    S.CAPR[6] = 5.0f;
    S.VPW = S.VPH = S.WNW = S.WNH = 1.0f;
    S.VPX = S.VPY = S.WNX = S.WNY = 0.5f;
    S.TRNVAL = S.PEOPEN = S.PENDWN = false;
    S.POSPND = 0;
    S.PENOUT = -1;
    S.LTYOUT = -1;
    S.DSHOUT = -1.0f;
    S.LWDOUT = -1.0f;
    S.LWDNOM = 0.2f;
    S.LWDMAX = 5.0f;
    S.CHWFAC = 0.67f;
    S.CHHFAC = 0.5f;
    S.SETOUT = S.TYPOUT = S.WGTOUT = S.POSOUT = -1;
    S.SIWOUT = S.SIHOUT = 0.0f;
    S.DIXOUT = S.DIYOUT = -1.0f;
    S.ESOUT = 0.0f;
    S.SLOUT = 0.0f;
    S.FILOUT = -1;
    S.NBUF = 0;
    S.NBUFMX = 228;
    if (S.PCLMOD) {
        // The factor 0.709 turns plotter units (1016 to the inch) into the decipoints (720 to the
        // inch) of the PCL picture frame: 11200 becomes 7941, plus 180 gives 8121.
        int w = static_cast<int>(static_cast<float>(S.PLTW) * 0.709f + 0.5f) + 180;
        int h = static_cast<int>(static_cast<float>(S.PLTH) * 0.709f + 0.5f) + 180;
        if (S.ROTPLT) std::swap(w, h);
        HG2CHR(27);
        HG2CHR('E');
        HG2CHR(27);
        // In a combined PCL sequence a lower-case letter continues it and a capital ends it, so
        // the case of these letters matters.
        HG2CH2("&l26a");
        HG2CHR(S.ROTPLT ? '0' : '1');
        HG2CHR('o');
        HG2CHR(ord_opt(2) != 0 ? '2' : '1');
        HG2CH2("h0E");
        HG2CHR(27);
        HG2CH2("*p0x0Y");
        HG2CHR(27);
        HG2CH2("*c");
        HG2INT(w);
        HG2CHR('x');
        HG2INT(h);
        HG2CH2("y0T");
        HG2CHR(27);
        HG2CH2("%0B");
    }
    // IN resets the plotter, so the palette size, label terminator and colours must come after it.
    HG2CH2("IN");
    if (!S.PCLMOD && S.ROTPLT) HG2CH2("RO90;IP;");
    if (S.CLRMOD == 2) HG2CH2("NP8");
    else if (S.CLRMOD == 1 || S.CLRMOD == 3) HG2CH2("NP256");
    if (S.CLRMOD != 2) HG2CH2("TR0AC");
    HG2CH2(";DT");
    HG2CHR(7);
    if (S.CLRMOD != 2) default_colours();
    HG2FLS();
}

// Answers open (0), capabilities (1), flush (7) and escape (9). The capability counts are cut to
// the sizes of the two tables, whose entry 0 is unused.
void HG2CTL()
{
    switch (ord_request()) {
    case 0: HG2OPN(); break;
    case 1: {
        const int m = S.CLRMOD;
        const int iw[25] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 8, 1,
                            m == 2 ? 1 : 3, (m == 0 || m == 3) ? 1 : 0, S.NPENS, m == 2 ? 0 : 1, 1, 8, 0, 0, 0};
        const int ni = std::min(ord_w(1), 24), nr = std::min(ord_w(3), 6);
        for (int i = 1; i <= ni; ++i) set_reply_int(i, iw[i]);
        for (int i = 1; i <= nr; ++i) set_ord_rda(i, S.CAPR[static_cast<std::size_t>(i)]);
        break;
    }
    case 7: HG2FLS(); break;
    case 9: {
        if (S.ATTCHG) HG2ATT();
        end_pe();
        // Raw output for callers that need a device command of their own;
        // the program passes no outside input to it.
        const int n = std::min(ord_w(2), 80);
        if (ord_escape_function() == 2324 && n >= 1) {
            for (int i = 1; i <= n; ++i) HG2CHR(reply_int(i) & 255);
            HG2FLS();
        }
        // The raw bytes may have moved the pen, so the next drawing starts with an absolute move.
        S.POSPND = 2;
        S.ABSPOS = true;
        break;
    }
    default: break;
    }
}

// The low four bits are the class, the next four the subclass, the rest the parameter: 5164 is
// class 12, subclass 2, parameter 20, a line width of twice the nominal, 0.4 mm.
void HG2ORD()
{
    const int pak = ord_pak();
    const int cls = pak & 15, sub = (pak >> 4) & 15;
    const int p8 = static_cast<int>(static_cast<unsigned>(pak) >> 8);
    switch (cls) {
    case 4:
        if (sub == 6) {
            const float m = ord_real(1) * S.UNITS;
            // Sizes under 5 units would leave a grid step of 1 or 0, so they and non-finite ones
            // become 80 units, 2 mm.
            S.MRKDEV = (m < 5.0f || !std::isfinite(m)) ? 80.0f : m;
        } else if (sub == 7) {
            S.CHWFAC = ord_real(1);
            S.CHHFAC = ord_real(2);
        } else if (take_mapping_order(sub, S)) {
            HG2TRN();
        }
        break;
    case 5: point_order(sub); break;
    case 7:
        if (sub == 1) HG2TXT(pak / 256);
        break;
    case 8:
        switch (sub) {
        case 0: HG2MRK(p8); break;
        case 1: {
            const int k = p8 % 10;
            if (k <= 2) {
                S.LTYREQ = k;
                // Forgetting the type last sent makes a repeated request for dots write its line
                // attributes again.
                if (k == 2) S.LTYOUT = -1;
            } else {
                S.LTYREQ = p8;
            }
            if (S.LTYREQ != S.LTYOUT) S.ATTCHG = true;
            break;
        }
        case 4: new_page(p8); break;
        case 8:
        case 9: HG2ARC(p8); break;
        case 11: fill_style(p8); break;
        case 12: S.CHLANG = p8; break;
        case 13: S.FONTRQ = p8 < 8 ? p8 : 0; break;
        default: break;
        }
        break;
    case 10: {
        const int p = static_cast<int>(static_cast<unsigned>(pak) >> 4);
        // A parameter of 1 or more resets the attributes to their defaults for new drawing; 0
        // lifts the pen and writes the buffer out.
        if (p >= 1) {
            if (!S.TRNVAL) HG2TRN();
            S.LTYREQ = 1;
            S.DSHREQ = 1.0f;
            S.PENREQ = 1;
            S.GRYIDX = 1;
            S.LWDREQ = S.LWDNOM;
            S.ATTCHG = true;
            S.ABSPOS = true;
        } else {
            end_pe();
            if (S.PENDWN) {
                HG2CH2("PU;");
                S.PENDWN = false;
            }
            HG2FLS();
        }
        break;
    }
    case 11:
        if (sub == 0) {
            const int v = ord_int(1);
            // The same index serves as pen and grey level, with separate limits: in mode 0, index
            // 5 keeps pen 1 but selects grey entry 5.
            S.PENREQ = (v > S.NPENS || v < 0) ? 1 : v;
            S.GRYIDX = (v > S.NGREY || v < 0) ? 1 : v;
            if (S.PENREQ != S.PENOUT) S.ATTCHG = true;
        } else if (sub == 1) {
            HG2COL(ord_int(1), (ord_cnt() - 2) / 3);
        } else if (sub == 2) {
            HG2RFP();
        }
        break;
    case 12:
        if (sub == 2) {
            const float f = static_cast<float>(p8) / 10.0f;
            S.LWDREQ = f == 0.0f ? S.LWDNOM : std::min(S.LWDNOM * f, S.LWDMAX);
            if (S.LWDREQ != S.LWDOUT) S.ATTCHG = true;
        } else if (sub == 3) {
            S.DSHREQ = p8 == 0 ? 1.0f : static_cast<float>(p8) / 10.0f;
            if (S.DSHREQ != S.DSHOUT) S.ATTCHG = true;
        }
        break;
    default: break;
    }
}

}  // namespace

void HG2INT(long long i) { hpgl::integer(S, i); }

void HG2REA(float x) { hpgl::real(S, x); }

// Writes each step in base 32, lowest digit first, with the sign in the lowest bit. Digits that
// continue are offset by 63, the last by 95, which marks the end. 40 becomes 80, digits 16 and 2,
// written as O and a; -3 becomes 7, written as f. The unsigned negation also holds for the
// smallest int.
void HG2PEC(int dx, int dy)
{
    for (int v : {dx, dy}) {
        unsigned long long u = v >= 0 ? 2ULL * static_cast<unsigned>(v) : 2ULL * (0ULL - static_cast<long long>(v)) + 1ULL;
        while (u >= 32) {
            HG2CHR(static_cast<int>(u % 32) + 63);
            u >>= 5;
        }
        HG2CHR(static_cast<int>(u) + 95);
    }
}

void HG2FLS() { buf_flush(S); }

void HG2DRV(int function)
{
    if (function == 2) HG2ORD();
    else if (function == 4) HG2CTL();
}

// The driver's state, with the plot file it writes, outlives a run reset.
const bool HG2STA_kept = plat::keep_for_process(HG2STA);

}  // namespace drivers
