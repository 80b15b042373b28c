// Text: the string decoder, stroke characters of fonts 0-7, device
// characters, and the string measures.
#include "graphics/kernel/text.hpp"

#include <cmath>

#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/fonts.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/matrix.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/pipeline.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

// A displacement through the point pipeline (current user point unchanged).
void vec(float dx, float dy, int pen, int mode) {
    // All fields but Z are set on each call, because the pipeline replaces the point in the record
    // by its image; Z needs no value, as PNTVEC takes it as 0.
    KPIPE.X = dx;
    KPIPE.Y = dy;
    KPIPE.PEN = pen;
    KPIPE.MODE = mode;
    KPIPE.TWOD = 1;
    PNTVEC();
}

// A displacement that also moves the current user point.
void usr_move(float dx, float dy, int pen) {
    // PNTUSR with mode 1 advances the current user point itself, so a caller must not add the step
    // to UPT again; after vec it has to.
    KPIPE.X = dx;
    KPIPE.Y = dy;
    KPIPE.Z = 0.0f;
    KPIPE.PEN = pen;
    KPIPE.MODE = 1;
    KPIPE.TWOD = 1;
    PNTUSR();
}

bool device_draws_text() {
    const int slot = KSTATE.SLOT;
    return slot >= 1 && (KSTATE.SLOTREC(2, slot) & 2) != 0;
}

void send_spacing_if_changed() {
    if (!KCHR.SPCHANGED) return;
    const float sp[2] = {KCHR.SPACING, KCHR.SPACING2};
    ORDDAT(OC_ATTR, A_SPACING, std::span<const float>(sp), 2);
    KCHR.SPCHANGED = false;
}

// Position of CODE in a font, counted from 1. Codes outside the font's ranges give 1, which is
// also the place of the blank (32 - 31). The ranges are packed without gaps: in font 6, 175 gives
// 144 and 224 gives 145.
int glyph_number(int font, int code) {
    const StrokeFontInfo& fi = FONT_INFO[static_cast<std::size_t>(font - 1)];
    if (code < 32 || code > fi.highest) return 1;
    if (font == 6) {
        if (code <= 175) return code - 31;
        if (code >= 224 && code <= 241) return code - 79;
        return 1;
    }
    if (code <= 127) return code - 31;
    if (code >= 160) return code - 63;
    return 1;
}

}  // namespace

// POS is the number of characters already consumed, so the first call takes 0 and later calls go
// on where the last one stopped. A text of exactly 80 plain characters needs two calls: the first
// ends with STATUS 1, the second with STATUS 2 and an empty buffer.
void STRDEC(std::string_view text, int kind, int& case_state, int& pos) {
    KtextArea& t = KTEXT;
    t.NBUF = 0;
    bool escape = false, shift = false;
    int zeros = 0;
    const int len = static_cast<int>(text.size());
    for (;;) {
        pos += 1;
        if (pos > len) {
            t.STATUS = 2;
            return;
        }
        int code = static_cast<unsigned char>(text[static_cast<std::size_t>(pos - 1)]);
        // The shift is applied before the escape test, so a shifted escape character counts as an
        // ordinary one: an asterisk (42) becomes 170.
        if (shift) {
            code += 128;
            shift = false;
        }
        // The first escape character only sets the flag; a second one directly after it clears the
        // flag and falls through to be stored as itself.
        if (kind == 3 && code == static_cast<unsigned char>(KCHR.ESCAPE)) {
            if (!escape) {
                escape = true;
                continue;
            }
            escape = false;
        } else if (escape) {
            escape = false;
            switch (code) {
                case '.': t.STATUS = 2; return;
                case 'C': t.STATUS = 3; return;
                case 'N': t.STATUS = 4; return;
                case 'L': case_state = 0; continue;
                case 'U': case_state = 1; continue;
                case 'P': continue;
                case 'S': shift = true; continue;
                default:
                    RAIERR(172, code);
                    t.STATUS = 6;
                    return;
            }
        }
        // An ordinary character.
        zeros = code == 0 ? zeros + 1 : 0;
        // One or two zero codes in a row become blanks below; the third is taken as an error and
        // ends the text.
        if (zeros >= 3) {
            RAIERR(172, 0);
            t.STATUS = 6;
            return;
        }
        // The range runs three codes past Z, so square brackets and backslash change as well: 91
        // becomes 123, a brace.
        if (case_state == 0 && code >= 65 && code <= 93) code += 32;
        if (code < 32) code = 32;
        if (KCHR.FONT == 6 && KCHR.SOFT == 1) {
            if (code >= 176 && code <= 223) code = 32;
        } else if (code >= 128 && code <= 159) {
            code = 32;
        }
        t.BUF[static_cast<std::size_t>(t.NBUF)] = code;
        t.NBUF += 1;
        if (t.NBUF == 80) {
            t.STATUS = 1;
            return;
        }
    }
}

// Needs a font from 1 to 7, since FONT - 1 is used as an index. Runs the stroke program of the
// glyph and returns points relative to the character origin, sheared and rotated, for SOFOUT to
// draw; the step A is set before any return.
void SOFGLY(int code, bool width_only, std::span<float> x, std::span<float> y, std::span<int> pen, int& n,
            float& a) {
    const int font = KCHR.FONT;
    const StrokeFontInfo& fi = FONT_INFO[static_cast<std::size_t>(font - 1)];
    // With SPACING 0.7 this is WIDTH / 21, the unit of the step A; SPACING changes the shape of
    // the glyph but not its step.
    const float xu = (KCHR.SPACING * KCHR.WIDTH) / 21.0f / 0.7f;
    const float yu = (KCHR.SPACING2 * KCHR.HEIGHT) / 21.0f;
    const int g = fi.glyph_base + glyph_number(font, code) - 1;
    int start = FONT_GSTART[static_cast<std::size_t>(g - 1)];
    int width = FONT_GWIDTH[static_cast<std::size_t>(g - 1)];
    const int lang = (KCHR.LANG >= 1 && KCHR.LANG <= 11) ? KCHR.LANG : 2;
    auto national = [&](std::span<const std::int16_t> tab, int k) {
        if (fi.group < 1) return 0;
        // The table holds 12 entries per language and 11 languages per group, all counted from 1:
        // group 1, language 2, entry 3 is at index (0 * 11 + 1) * 12 + 2 = 14.
        return static_cast<int>(tab[static_cast<std::size_t>(((fi.group - 1) * 11 + lang - 1) * 12 + k - 1)]);
    };
    if (start < 0) start = national(FONT_NSTART, -start);
    if (width < 0) width = national(FONT_NWIDTH, -width);
    a = KCHR.WIDTH * static_cast<float>(width) / 21.0f;
    n = 0;
    if (width_only || start < 1) return;
    int stack[4] = {};
    int depth = 0;
    int p = start;
    const float s = KCHR.SHEAR, sr = KCHR.SINA, cr = KCHR.COSA;
    for (int guard = 0; guard < 4096; ++guard) {
        const int word = FONT_STROKES[static_cast<std::size_t>(fi.stroke_base + p - 2)];
        // The top bits hold the command: 0 ends the glyph or returns from a shared part, 1 calls
        // the part at the address in the low 12 bits, 2 draws to a point, others move.
        const int cmd = word / 4096;
        if (cmd == 0) {
            if (depth == 0) return;
            p = stack[--depth];
            continue;
        }
        if (cmd == 1) {
            if (depth < 4) stack[depth++] = p + 1;
            p = word & 4095;
            continue;
        }
        // Two six-bit fields with offsets 10 and 11, which allow negative coordinates: 9163 = 2 *
        // 4096 + 15 * 64 + 11 is a draw to (5, 0).
        const int gx = ((word >> 6) & 63) - 10, gy = (word & 63) - 11;
        const float x0 = static_cast<float>(gx) * xu, y0 = static_cast<float>(gy) * yu;
        const float u = s * y0 + x0;
        if (n < 68 && n < static_cast<int>(x.size())) {
            x[static_cast<std::size_t>(n)] = cr * u - sr * y0;
            y[static_cast<std::size_t>(n)] = cr * y0 + sr * u;
            pen[static_cast<std::size_t>(n)] = cmd == 2 ? 1 : 0;
            n += 1;
        }
        p += 1;
    }
}

int SOFCST(int code, int language) {
    if (code < 32) code = 32;
    if (code > 255) code = 255;
    // The table leaves out 128-159, which STRDEC has turned into blanks for font 0: 127 uses entry
    // 95 and 160 uses entry 96.
    const int idx = code < 128 ? code : code - 32;
    int start = FONT0_START[static_cast<std::size_t>(idx - 32)];
    if (start < 0) {
        const int lang = (language >= 1 && language <= 11) ? language : 2;
        start = FONT0_NATIONAL[static_cast<std::size_t>((lang - 1) * 12 + (-start) - 1)];
    }
    return start;
}

int SOFCBY(int n) {
    // An index outside the table gives 0, which SOFCH0 reads as the end of a glyph or part.
    if (n < 0 || n / 2 >= static_cast<int>(FONT0_BYTES.size())) return 0;
    const int w = FONT0_BYTES[static_cast<std::size_t>(n / 2)];
    return n % 2 == 0 ? (w >> 8) & 255 : w & 255;
}

void SOFCH0(int code) {
    KtextArea& t = KTEXT;
    const float xu = 0.25f * KCHR.SPACING * KCHR.WIDTH;
    const float yu = KCHR.SPACING2 * KCHR.HEIGHT / 6.0f;
    const float s = KCHR.SHEAR, sr = KCHR.SINA, cr = KCHR.COSA;
    int gx = 0, gy = 0;
    t.LASTX = 0.0f;
    t.LASTY = 0.0f;
    int stack[4] = {};
    int depth = 0;
    int b = SOFCST(code, KCHR.LANG);
    // Four bits with sign: 0 to 10 stand for themselves, 11 to 15 for -1 to -5.
    auto value = [](int byte) { const int v = byte & 15; return v <= 10 ? v : 10 - v; };
    for (int guard = 0; guard < 4096; ++guard) {
        const int byte = SOFCBY(b);
        const int cmd = byte >> 5;
        const int pen = (byte >> 4) & 1;
        if (byte < 32) {
            if (depth == 0) return;
            b = stack[--depth];
            continue;
        }
        if (cmd >= 4) {
            // A call of a shared part. The address has 12 bits, so bytes 131 and 16 give 3 * 256 +
            // 16 = 784; the return goes past both bytes.
            const int target = (byte & 15) * 256 + SOFCBY(b + 1);
            if (depth < 4) stack[depth++] = b + 2;
            b = target;
            continue;
        }
        if (cmd == 1) {
            gx = value(byte);
            b += 1;
        } else if (cmd == 2) {
            gy = value(byte);
            b += 1;
        } else {
            // Here y is in this byte and x in the next; the two commands above change one
            // coordinate and keep the other from the previous point.
            gy = value(byte);
            gx = value(SOFCBY(b + 1));
            b += 2;
        }
        const float x0 = static_cast<float>(gx) * xu, y0 = static_cast<float>(gy) * yu;
        const float u = s * y0 + x0;
        const float px = cr * u - sr * y0, py = cr * y0 + sr * u;
        // Displacements go from the last point, not from the origin; LASTX and LASTY stay set so
        // that SOFOUT can complete the step to the next character.
        vec(px - t.LASTX, py - t.LASTY, pen, 1);
        t.LASTX = px;
        t.LASTY = py;
    }
}

float TXTLEN() {
    const KtextArea& t = KTEXT;
    if (KCHR.SOFT == 1 && KCHR.FONT >= 1) {
        float sum = 0.0f;
        float none[1];
        int npen[1];
        for (int i = 0; i < t.NBUF; ++i) {
            int n = 0;
            float a = 0.0f;
            SOFGLY(t.BUF[static_cast<std::size_t>(i)], true, none, none, npen, n, a);
            sum += a;
        }
        return sum;
    }
    return static_cast<float>(t.NBUF) * KCHR.WIDTH;
}

void TXTBOX(int& status) {
    KtextArea& t = KTEXT;
    const float l = TXTLEN();
    const float sr = KCHR.SINA, cr = KCHR.COSA, s = KCHR.SHEAR, h = KCHR.HEIGHT;
    t.STEPX = l * cr;
    t.STEPY = l * sr;
    t.UPX = (cr * s - sr) * h;
    t.UPY = (cr + sr * s) * h;
    // Without clipping STATUS keeps the caller's value, so SOFOUT presets it to 2, which matches
    // neither of its tests.
    if (KSTATE.CLIP) {
        const float x0 = KSTATE.UPT(1), y0 = KSTATE.UPT(2), z0 = KSTATE.UPT(3);
        const float c[12] = {x0,           y0,           z0, x0 + t.STEPX,         y0 + t.STEPY,         z0,
                             x0 + t.UPX,   y0 + t.UPY,   z0, x0 + t.STEPX + t.UPX, y0 + t.STEPY + t.UPY, z0};
        status = BOXVIS(c, 4);
    }
    // Sums up the negated steps of the line, so TXTBOX must run once per buffer; TXTOUT uses the
    // sum to get back to the line start.
    t.LSOX -= t.STEPX;
    t.LSOY -= t.STEPY;
}

void TXTORD(int cls, int subcode, std::span<const int> codes, int n) {
    ORDBLK.DATA(1) = order_word(cls, subcode, n);
    // Two codes per word, the first in the high byte, with 0 after an odd last one: 65, 66, 67
    // give 16706 and 17152, and NWORDS is 3 with the order word.
    for (int i = 0; i < n; i += 2) {
        const int hi = codes[static_cast<std::size_t>(i)] & 255;
        const int lo = i + 1 < n ? codes[static_cast<std::size_t>(i + 1)] & 255 : 0;
        ORDBLK.DATA(2 + i / 2) = hi * 256 + lo;
    }
    ORDBLK.NWORDS = (n + 1) / 2 + 1;
    SNDORD();
}

void SOFOUT() {
    KtextArea& t = KTEXT;
    KstateArea& s = KSTATE;
    const bool clip = s.CLIP;
    int status = 2;
    TXTBOX(status);
    const float sr = KCHR.SINA, cr = KCHR.COSA;
    if (KCHR.FONT >= 1) {
        if (status == 0) s.CLIP = false;
        float gx[68], gy[68];
        int gp[68];
        for (int i = 0; i < t.NBUF; ++i) {
            int n = 0;
            float a = 0.0f;
            SOFGLY(t.BUF[static_cast<std::size_t>(i)], false, gx, gy, gp, n, a);
            float lx = 0.0f, ly = 0.0f;
            for (int k = 0; k < n; ++k) {
                vec(gx[k] - lx, gy[k] - ly, gp[k], 1);
                lx = gx[k];
                ly = gy[k];
            }
            // A pen-up move from the last glyph point to the origin of the next character; vec
            // leaves UPT alone, so the whole step is added after the loop.
            vec(cr * a - lx, sr * a - ly, 0, 1);
        }
        s.CLIP = clip;
        s.UPT(1) += t.STEPX;
        s.UPT(2) += t.STEPY;
        return;
    }
    // Font 0.
    if (clip && status == 4) {
        usr_move(t.STEPX, t.STEPY, 0);
        return;
    }
    if (clip && status == 0) s.CLIP = false;
    if (t.NBUF > 2 && device_draws_text()) {
        send_spacing_if_changed();
        if (s.RESEND != 0) {
            const float w = s.DPT(4) == 1.0f ? 1.0f : s.DPT(4);
            const float p[3] = {s.DPT(1) / w, s.DPT(2) / w, s.DPT(3) / w};
            ORDDAT(OC_POS, P_MOVE, std::span<const float>(p), 3);
            s.RESEND = 0;
        }
        if (s.LSTYLE != 1) {
            ORDPAR(OC_SET, S_LSTYLE, 1);
            s.LSTYLE = 1;
        }
        std::array<float, 16> cell{KCHR.WIDTH * cr, KCHR.WIDTH * sr, 0, 0, t.UPX, t.UPY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::array<float, 16> m = cell;
        if (s.TRFLAG) MATMUL(std::span<const float>(s.M.data(), 16), cell, m);
        ORDDAT(OC_ATTR, A_TEXTMAT, std::span<const float>(m), 16);
        TXTORD(OC_TEXT, T_PLACED, t.BUF, t.NBUF);
        ORDPAR(OC_ATTR, A_TEXTEND, 0);
        usr_move(t.STEPX, t.STEPY, 0);
    } else {
        for (int i = 0; i < t.NBUF; ++i) {
            SOFCH0(t.BUF[static_cast<std::size_t>(i)]);
            vec(KCHR.WIDTH * cr - t.LASTX, KCHR.WIDTH * sr - t.LASTY, 0, 1);
        }
        s.UPT(1) += t.STEPX;
        s.UPT(2) += t.STEPY;
    }
    s.CLIP = clip;
}

void DEVSTR() {
    KtextArea& t = KTEXT;
    KstateArea& s = KSTATE;
    int dummy = 2;
    const bool clip = s.CLIP;
    // Clipping is off for this call so that TXTBOX gives only the vectors; the characters are
    // tested one by one below.
    s.CLIP = false;
    TXTBOX(dummy);
    s.CLIP = clip;
    const float sr = KCHR.SINA, cr = KCHR.COSA, w = KCHR.WIDTH;
    int first = 0, last = t.NBUF - 1;
    if (clip) {
        // A character counts as visible only if its whole box lies inside the window. Others are
        // cut from both ends; those between the first and last visible one go out untested.
        auto visible = [&](int i) {
            const float x0 = s.UPT(1) + static_cast<float>(i) * w * cr, y0 = s.UPT(2) + static_cast<float>(i) * w * sr;
            const float z0 = s.UPT(3);
            const float c[12] = {x0, y0, z0, x0 + w * cr, y0 + w * sr, z0, x0 + t.UPX, y0 + t.UPY, z0,
                                 x0 + w * cr + t.UPX, y0 + w * sr + t.UPY, z0};
            return BOXVIS(c, 4) == 0;
        };
        while (first < t.NBUF && !visible(first)) ++first;
        while (last >= first && !visible(last)) --last;
    }
    // Taken before the moves below, because usr_move changes UPT.
    const float endx = s.UPT(1) + t.STEPX, endy = s.UPT(2) + t.STEPY, endz = s.UPT(3);
    if (first <= last) {
        if (KCHR.FCHANGED) {
            ORDPAR(OC_SET, S_LANG, KCHR.LANG);
            ORDPAR(OC_SET, S_FONT, KCHR.FONT);
            KCHR.FCHANGED = false;
        }
        if (first > 0) usr_move(static_cast<float>(first) * w * cr, static_cast<float>(first) * w * sr, 0);
        const int n = last - first + 1;
        const float l = static_cast<float>(n) * w;
        s.CLIP = false;
        const int pen = s.LSTYLE;
        vec(t.UPX, t.UPY, pen, 3);
        vec(l * cr, l * sr, pen, 2);
        s.CLIP = clip;
        send_spacing_if_changed();
        if (KCHR.JCHANGED) {
            const float j[2] = {KCHR.HJUST, KCHR.VJUST};
            ORDDAT(OC_ATTR, A_JUST, std::span<const float>(j), 2);
            KCHR.JCHANGED = false;
        }
        TXTORD(OC_TEXT, T_STRING, std::span<const int>(t.BUF).subspan(static_cast<std::size_t>(first)), n);
    }
    // The current point ends at the string's end, without an order.
    KPIPE.X = endx;
    KPIPE.Y = endy;
    KPIPE.Z = endz;
    KPIPE.PEN = 0;
    KPIPE.MODE = 0;
    KPIPE.TWOD = 0;
    PNTUSR();
}

void TXTEXT(std::string_view text, int kind, float& wmax, int& nlines) {
    int case_state = 1, pos = 0;
    float line = 0.0f;
    wmax = 0.0f;
    nlines = 1;
    for (;;) {
        STRDEC(text, kind, case_state, pos);
        // A full buffer (STATUS 1) does not end the line, so a line longer than 80 characters is
        // summed over several calls.
        line += TXTLEN();
        const int st = KTEXT.STATUS;
        // Both commands close a line, but C goes back over the same one, so only N raises the
        // count.
        if (st == 3 || st == 4) {
            wmax = std::max(wmax, line);
            line = 0.0f;
            if (st == 4) nlines += 1;
        }
        if (st == 2 || st == 6) break;
    }
    wmax = std::max(wmax, line);
}

void TXTOUT(std::string_view text, int kind) {
    KstateArea& s = KSTATE;
    KtextArea& t = KTEXT;
    const float sr = KCHR.SINA, cr = KCHR.COSA, h = KCHR.HEIGHT;
    const bool just = std::fabs(KCHR.HJUST) + std::fabs(KCHR.VJUST) >= 1.0e-6f;
    const float sx = s.UPT(1), sy = s.UPT(2), sz = s.UPT(3);
    if (just) {
        float width = 0.0f;
        int nl = 0;
        TXTEXT(text, kind, width, nl);
        // Goes back by HJUST widths along the baseline and VJUST heights along its normal: HJUST
        // 0.5, VJUST 0 and width 10 without rotation give dx = -5.
        const float dx = KCHR.VJUST * sr * h - KCHR.HJUST * cr * width;
        const float dy = -KCHR.HJUST * sr * width - KCHR.VJUST * cr * h;
        usr_move(dx, dy, 0);
    }
    int case_state = 1, pos = 0;
    t.LSOX = 0.0f;
    t.LSOY = 0.0f;
    for (;;) {
        STRDEC(text, kind, case_state, pos);
        // The buffer is drawn before STATUS is acted on, since its characters stand ahead of the
        // command that ended it.
        if (t.NBUF > 0) {
            if (KCHR.SOFT == 1) {
                SOFOUT();
            } else {
                DEVSTR();
            }
        }
        const int st = t.STATUS;
        if (st == 3 || st == 4) {
            float dx = t.LSOX, dy = t.LSOY;
            if (st == 4) {
                dx += sr * h;
                dy -= cr * h;
            }
            usr_move(dx, dy, 0);
            t.LSOX = 0.0f;
            t.LSOY = 0.0f;
        }
        if (st == 2 || st == 6) break;
    }
    // Only justified text returns to its start; otherwise the current point stays where the text
    // ended.
    if (just) {
        KPIPE.X = sx;
        KPIPE.Y = sy;
        KPIPE.Z = sz;
        KPIPE.PEN = 0;
        KPIPE.MODE = 0;
        KPIPE.TWOD = 0;
        PNTUSR();
    }
}

// The graphics library, started by the program, lives as long as the process.
const bool KTEXT_kept = plat::keep_for_process(KTEXT);

}  // namespace graphics
