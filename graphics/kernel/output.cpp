// Output primitives (lines, polygons, text, numbers, markers) and the
// attribute routines with their inquiries.
#include "graphics/kernel/output.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/fill.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/matrix.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/pipeline.hpp"
#include "graphics/kernel/text.hpp"

namespace graphics {
namespace {

// Common body of LINE, LINE3 and LINER: the user point moves before the
// entry check, so it moves even when no picture is open.
void LINOUT(int number, float x, float y, float z, float w, int ivis, int ivis_arg) {
    KstateArea& s = KSTATE;
    if (s.initialised) {
        // W 0 marks a displacement, so LINER(2, 1) from (5, 5) leaves the user point at (7, 6),
        // while W 1 replaces the point outright.
        if (w == 0.0f) {
            s.UPT(1) += x;
            s.UPT(2) += y;
            s.UPT(3) += z;
        } else {
            s.UPT(1) = x;
            s.UPT(2) = y;
            s.UPT(3) = z;
        }
    }
    if (!ENTCHK(number, 0)) return;
    // The position of IVIS differs by caller, 3 in LINE and LINER but 4 in LINE3, so it is passed
    // in and stored before ARGCHK runs.
    KENTRY.ARGNUM = ivis_arg;
    ivis = ARGCHK(ivis, 0, 255);
    KPIPE.X = x;
    KPIPE.Y = y;
    KPIPE.Z = z;
    KPIPE.W = w;
    // With W 0 the translation column of M contributes nothing, and MODE 1 makes PNTOUT add the
    // turned and scaled displacement to the current window point.
    KPIPE.MODE = w == 0.0f ? 1 : 0;
    KPIPE.TWOD = 0;
    KPIPE.PEN = ivis;
    // PNTOUT is called directly because UPT has already moved above; going through PNTUSR would
    // move it a second time.
    PNTOUT();
}

// Slot 0 means that no slot is selected, so there is no record to read and all flag bits count as
// clear.
int slot_flags() { return KSTATE.SLOT >= 1 ? KSTATE.SLOTREC(3, KSTATE.SLOT) : 0; }

// Colour code of a colour given by components 0-1 (devices without table).
int colour_code(float r, float g, float b) {
    // Red and blue are reduced to two levels and green to three, which is what the table
    // distinguishes: (1, 0.5, 0) becomes (255, 127, 0) and gets code 50.
    const int ir = r * 255.0f < 128.0f ? 0 : 255;
    const int ib = b * 255.0f < 128.0f ? 0 : 255;
    const float gg = g * 255.0f;
    const int ig = gg < 64.0f ? 0 : gg < 192.0f ? 127 : 255;
    struct Entry { int r, g, b, code; };
    constexpr Entry table[] = {{0, 0, 0, 100},   {255, 255, 255, 0}, {255, 0, 255, 10}, {0, 0, 255, 20}, {0, 255, 0, 30},
                               {255, 255, 0, 40}, {255, 127, 0, 50},  {255, 0, 0, 60},   {0, 255, 255, 70}};
    for (const Entry& e : table)
        if (e.r == ir && e.g == ig && e.b == ib) return e.code;
    // A reduced colour that has no row, such as (0, 127, 0), shares code 0 with (255, 255, 255).
    return 0;
}

}  // namespace

void LINE(float x, float y, int ivis) {
    // The current user z is passed on, so a two-argument line stays in the plane that the last
    // three-dimensional point left.
    const float z = KSTATE.UPT(3);
    LINOUT(106, x, y, z, 1.0f, ivis, 3);
}

void LINE3(float x, float y, float z, int ivis) { LINOUT(104, x, y, z, 1.0f, ivis, 4); }

void LINER(float dx, float dy, int ivis) { LINOUT(107, dx, dy, 0.0f, 0.0f, ivis, 3); }

void POLY(std::span<const float> x, std::span<const float> y, int n, int istyle) {
    if (!ENTCHK(134, 0)) return;
    KstateArea& s = KSTATE;
    KENTRY.ARGNUM = 3;
    n = ARGCHK(n, 3, 10000);
    KENTRY.ARGNUM = 4;
    istyle = ARGCHK(istyle, 1, 127);
    n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});   // never past the tables
    const int flags = slot_flags();
    int type = 0;   // 0 device fill, 3 hatch, 4 pattern
    int dstyle = istyle;
    if (istyle <= 2) {
        ORDPAR(OC_SET, S_AREA, istyle);
    } else {
        // Flag bit 32 selects variant 2, which becomes type 4 (pattern); without it variant 1
        // becomes type 3 (hatch). Styles 1 and 2 never get here and remain device fills.
        const int variant = (flags & 32) != 0 ? 2 : 1;
        type = variant + 2;
        ORDPAR(OC_FILL, F_VARIANT, variant);
        // A pattern needs at least one of the flag bits 2, 4 and 8; if none is set, the polygon
        // falls back to a device fill with area style 2.
        if (type == 4 && (flags & 14) == 0) {
            type = 0;
            dstyle = 2;
            ORDPAR(OC_SET, S_AREA, dstyle);
        }
    }
    const bool clip = s.CLIP;
    // Clipping is switched off while the outline is processed, because PNTOUT would otherwise clip
    // each edge as a separate line. PLYCLP clips the polygon as a whole, and the saved setting is
    // put back at the end.
    s.CLIP = false;
    KfillArea& f = KFILL;
    f.NVERT = 0;
    f.STYLE = istyle;
    for (int i = 1; i <= n; ++i) {
        s.UPT(1) = x[static_cast<std::size_t>(i - 1)];
        s.UPT(2) = y[static_cast<std::size_t>(i - 1)];
        s.UPT(3) = 0.0f;
        if (clip) {
            // The clip box is in window coordinates, so each vertex is transformed before PLYCLP
            // sees it. Starting with q equal to p lets the point through unchanged when no
            // transformation is active.
            std::array<float, 4> p{s.UPT(1), s.UPT(2), 0.0f, 1.0f}, q = p;
            if (s.TRFLAG) VECMAT(p, std::span<const float>(s.M.data(), 16), q);
            KPIPE.X = q[0];
            KPIPE.Y = q[1];
            KPIPE.Z = q[2];
            KPIPE.W = q[3];
            // The first argument is 0 for the first vertex, 1 for the following ones and -1 after
            // the loop; the second is 0 for a device fill and 1 for a hatch or pattern.
            PLYCLP(i == 1 ? 0 : 1, type == 0 ? 0 : 1);
        } else if (type == 0) {
            KPIPE.X = s.UPT(1);
            KPIPE.Y = s.UPT(2);
            KPIPE.Z = 0.0f;
            // The first vertex is a move and the later ones are draws, so the device receives one
            // connected outline.
            KPIPE.PEN = i == 1 ? 0 : 1;
            KPIPE.MODE = 0;
            KPIPE.TWOD = 0;
            PNTUSR();
        } else if (f.NVERT < MAXVERT) {
            f.NVERT += 1;
            f.VX(f.NVERT) = s.UPT(1);
            f.VY(f.NVERT) = s.UPT(2);
            f.VZ(f.NVERT) = 0.0f;
        }
    }
    if (clip) PLYCLP(-1, type == 0 ? 0 : 1);
    // A device fill's outline ends with a draw back to its first vertex: the
    // drivers take the moved-to point as the start and the drawn points as
    // the outline, so without it a rectangle would lose its first corner.
    // (The polygon clipper closes the clipped outline itself.)
    if (!clip && type == 0 && n >= 1) {
        s.UPT(1) = x[0];
        s.UPT(2) = y[0];
        s.UPT(3) = 0.0f;
        KPIPE.X = s.UPT(1);
        KPIPE.Y = s.UPT(2);
        KPIPE.Z = 0.0f;
        KPIPE.PEN = 1;
        KPIPE.MODE = 0;
        KPIPE.TWOD = 0;
        PNTUSR();
    }
    if (type != 0) {
        if (f.NVERT >= MAXVERT) RAIERR(512, f.NVERT);
        int nv = f.NVERT;
        if (clip) {
            if (nv > 0) nv -= 1;   // the repeated closing vertex
            if (s.TRFLAG && nv > 0) {
                // HATFIL and PATFIL get user coordinates on both paths. Clipped vertices are in
                // window coordinates, so they go back through the inverse of M, which is computed
                // on a copy because MATINV overwrites its argument.
                std::array<float, 16> inv{};
                for (int k = 0; k < 16; ++k) inv[static_cast<std::size_t>(k)] = s.M.data()[k];
                bool singular = false;
                MATINV(inv, singular);
                if (singular) RAIERR(503, 0);
                for (int k = 1; k <= nv; ++k) {
                    std::array<float, 4> p{f.VX(k), f.VY(k), f.VZ(k), 1.0f}, q{};
                    VECMAT(p, inv, q);
                    // The inverse can leave a weight other than 1, so each coordinate is divided
                    // by it.
                    f.VX(k) = q[0] / q[3];
                    f.VY(k) = q[1] / q[3];
                    f.VZ(k) = q[2] / q[3];
                }
            }
        }
        // Clipping may leave fewer than three vertices, for instance when the polygon lies wholly
        // outside the window; then there is no area to fill.
        if (nv >= 3) {
            std::span<float> vx(f.VX.data(), static_cast<std::size_t>(nv)), vy(f.VY.data(), static_cast<std::size_t>(nv)),
                vz(f.VZ.data(), static_cast<std::size_t>(nv));
            if (type == 3) {
                HATFIL(vx, vy, vz, nv);
            } else {
                PATFIL(vx, vy, vz, nv);
            }
        }
    } else {
        // Area style 0 ends the device fill that the earlier S_AREA order began, so it must follow
        // the last outline point.
        ORDPAR(OC_SET, S_AREA, 0);
    }
    s.CLIP = clip;
    for (int a = 1; a <= 3; ++a) s.ABSFLG(a) = 1;
}

void CHARC(std::string_view text) {
    if (!ENTCHK(145, 0)) return;
    TXTOUT(text, 3);
}

std::string int_text(int ival, int nch) {
    std::string digits;
    // The value is widened before its sign is changed, because the negative of the smallest int
    // does not fit in an int.
    long long v = ival < 0 ? -static_cast<long long>(ival) : ival;
    // The loop body runs at least once, so zero yields the digit 0 instead of an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
        v /= 10;
    } while (v > 0);
    if (ival < 0) digits.insert(digits.begin(), '-');
    // The sign counts towards the width: -42 in 5 characters gives two blanks and -42, but in 2
    // characters it gives two asterisks. NCH must not be negative, since it becomes a string
    // length.
    if (static_cast<int>(digits.size()) > nch) return std::string(static_cast<std::size_t>(nch), '*');
    return std::string(static_cast<std::size_t>(nch) - digits.size(), ' ') + digits;
}

std::string fixed_text(float rval, int nch, int ndec) {
    if (ndec < 0) ndec = 0;
    double mag = std::fabs(static_cast<double>(rval));
    if (mag <= 1.0e-30) mag = 0.0;
    // The value is scaled to whole units of the last decimal and rounded half up, with a small
    // excess for halves that fall just short in binary. As a float 0.35 is 0.349999994; times 10
    // plus 0.5000001 it passes 4, so one decimal gives 0.4 where a plain 0.5 would give 0.3.
    const double scaled = std::floor(mag * std::pow(10.0, ndec) + 0.5000001);
    // The negated test also catches NaN and infinity, which would fail a direct comparison, and
    // keeps the conversion to a 64-bit integer within range.
    if (!(scaled < 9.0e18)) return std::string(static_cast<std::size_t>(nch), '*');
    long long units = static_cast<long long>(scaled);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + units % 10));
        units /= 10;
    } while (units > 0);
    while (static_cast<int>(digits.size()) < ndec + 1) digits.insert(digits.begin(), '0');
    // The zeros added above guarantee a digit before the point: 0.05 with two decimals has the
    // single digit 5, is padded to 005 and becomes 0.05. With no decimals the point still ends the
    // text.
    std::string out = digits.substr(0, digits.size() - static_cast<std::size_t>(ndec)) + "." +
                      digits.substr(digits.size() - static_cast<std::size_t>(ndec));
    // The sign depends on the rounded value, so -0.001 with two decimals prints as 0.00 without a
    // minus.
    if (rval < 0.0f && scaled > 0.0) out.insert(out.begin(), '-');
    if (static_cast<int>(out.size()) > nch) return std::string(static_cast<std::size_t>(nch), '*');
    return std::string(static_cast<std::size_t>(nch) - out.size(), ' ') + out;
}

void CHARI(int ival, int nch) {
    if (!ENTCHK(142, 0)) return;
    KENTRY.ARGNUM = 2;
    nch = ARGCHK(nch, 1, 30);
    TXTOUT(int_text(ival, nch), 5);
}

void CHARF(float rval, int nch, int ndec) {
    if (!ENTCHK(144, 0)) return;
    KENTRY.ARGNUM = 2;
    nch = ARGCHK(nch, 1, 30);
    TXTOUT(fixed_text(rval, nch, ndec), 5);
}

void MARKER(int n) {
    if (!ENTCHK(146, 0)) return;
    KENTRY.ARGNUM = 1;
    n = ARGCHK(n, 0, 255);
    KstateArea& s = KSTATE;
    // DPT is kept undivided, so the marker position has to be divided by its weight before it is
    // tested or sent.
    const float w = s.DPT(4);
    const std::array<float, 3> p{s.DPT(1) / w, s.DPT(2) / w, s.DPT(3) / w};
    if (s.CLIP) {
        if (OUTCOD(p) != 0) return;
        // Division hides the sign of the weight, so a point at or behind the eye can pass OUTCOD;
        // in a window with a z range it is rejected here.
        if (s.WDIM > 2 && w < 1.0e-6f) return;
    }
    if (s.MSCHANGED != 0) {
        const float ms[1] = {KCHR.MSIZE};
        ORDDAT(OC_ATTR, A_MSIZE, std::span<const float>(ms), 1);
        s.MSCHANGED = 0;
    }
    // RESEND means that the device is not at the current point, for instance after a pen-up move
    // that was only remembered. The move must precede the marker order, which carries no position.
    if (s.RESEND != 0) {
        ORDDAT(OC_POS, P_MOVE, std::span<const float>(p), 3);
        s.RESEND = 0;
    }
    ORDPAR(OC_SET, S_MARKER, n);
}

void CSIZES(float w, float h) {
    if (!ENTCHK(190, -1)) return;
    KCHR.WIDTH = w;
    KCHR.HEIGHT = h;
    // From now on WINDW no longer derives the character size from the window.
    KCHR.SIZESET = true;
}

void CSHEA(float sh) {
    if (!ENTCHK(192, -1)) return;
    KCHR.SHEAR = sh;
}

void CROTA(float a) {
    if (!ENTCHK(193, -1)) return;
    KCHR.ANGLE = a;
    // The angle is in radians; its sine and cosine are kept so that the text routines need not
    // compute them for each string.
    KCHR.SINA = std::sin(a);
    KCHR.COSA = std::cos(a);
}

void CJUST(float h, float v) {
    if (!ENTCHK(195, -1)) return;
    KCHR.HJUST = h;
    KCHR.VJUST = v;
    KCHR.JCHANGED = true;
}

void CFONT(int n) {
    if (!ENTCHK(196, -1)) return;
    KENTRY.ARGNUM = 1;
    n = ARGCHK(n, 0, 127);
    // The requested number is kept for DATCHR, while FONT holds what is sent to the device:
    // CFONT(12) reports 12 but sends font 0.
    KCHR.FONTREQ = n;
    KCHR.FONT = n <= 7 ? n : 0;
    KCHR.FCHANGED = true;
}

void CLANG(int n) {
    if (!ENTCHK(197, -1)) return;
    KENTRY.ARGNUM = 1;
    n = ARGCHK(n, 0, 127);
    // Language 0 stands for the default 2 and is also reported as 2. A number above 11 sends
    // language 2 too, but LANGREQ keeps the requested number.
    if (n == 0) n = 2;
    KCHR.LANGREQ = n;
    KCHR.LANG = n <= 11 ? n : 2;
    KCHR.FCHANGED = true;
}

void MSIZE(float sz) {
    if (!ENTCHK(198, -1)) return;
    KENTRY.ARGNUM = 1;
    // A negative size leaves the previous marker size in force and sets no change mark.
    if (sz < 0.0f) {
        RAIERR(112, static_cast<int>(sz));
        return;
    }
    KCHR.MSIZE = sz;
    KSTATE.MSCHANGED = 1;
}

void SOFCHA(int i) {
    if (!ENTCHK(90, -1)) return;
    KENTRY.ARGNUM = 1;
    KCHR.SOFT = ARGCHK(i, 0, 1);
}

void CESCAP(char ch) {
    if (!ENTCHK(91, -1)) return;
    KENTRY.ARGNUM = 1;
    // Going through unsigned char keeps codes above 127 from turning negative before the range
    // check.
    KCHR.ESCAPE = static_cast<char>(ARGCHK(static_cast<unsigned char>(ch), 32, 127));
}

void COTIND(int i) {
    if (!ENTCHK(200, 0)) return;
    KENTRY.ARGNUM = 1;
    i = ARGCHK(i, 0, 32767);
    KstateArea& s = KSTATE;
    // Flag bit 1 marks a device with its own colour table, which takes the index itself; other
    // devices get the colour code stored in CTAB.
    if ((slot_flags() & 1) != 0) {
        const std::int32_t d[1] = {i};
        ORDDAT(OC_COLOUR, C_INDEX, std::span<const std::int32_t>(d), 1);
    } else {
        // CTAB serves only indices 0 to 7 here, so COTIND(12) uses the code of entry 1, although
        // COLOUR still records 12.
        const int k = i >= 8 ? 1 : i;
        ORDPAR(OC_SET, S_COLCODE, s.CTAB(k, s.SLOT));
    }
    s.COLOUR = i;
}

void COTRGB(int i, std::span<const float> r, std::span<const float> g, std::span<const float> b, int n) {
    if (!ENTCHK(201, 1)) return;
    KENTRY.ARGNUM = 1;
    i = ARGCHK(i, 0, 32767);
    KENTRY.ARGNUM = 5;
    n = ARGCHK(n, 1, 32767 - i);
    n = std::min({n, static_cast<int>(r.size()), static_cast<int>(g.size()), static_cast<int>(b.size())});
    for (int k = 0; k < n; ++k) {
        for (float c : {r[static_cast<std::size_t>(k)], g[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k)]})
            if (c < 0.0f || c > 1.0f) RAIERR(113, -9999);
    }
    KstateArea& s = KSTATE;
    if ((slot_flags() & 1) != 0) {
        // Definitions go out in blocks of at most 39 colours, that is 1 + 3 x 39 = 118 data words.
        // For n = 100 the blocks hold 39, 39 and 22 colours and start at i, i + 39 and i + 78.
        for (int k0 = 0; k0 < n; k0 += 39) {
            const int m = std::min(39, n - k0);
            std::vector<std::int32_t> d;
            d.push_back(i + k0);
            for (int k = k0; k < k0 + m; ++k) {
                // Components are truncated, not rounded: 0.5 becomes 127.
                d.push_back(static_cast<std::int32_t>(r[static_cast<std::size_t>(k)] * 255.0f));
                d.push_back(static_cast<std::int32_t>(g[static_cast<std::size_t>(k)] * 255.0f));
                d.push_back(static_cast<std::int32_t>(b[static_cast<std::size_t>(k)] * 255.0f));
            }
            ORDDAT(OC_COLOUR, C_DEFINE, std::span<const std::int32_t>(d), static_cast<int>(d.size()));
        }
    } else {
        // Nothing is sent on this path; the codes reach the device with a later COTIND or BGNPIC.
        for (int k = 0; k < std::min(n, 8); ++k)
            s.CTAB(k, s.SLOT) = colour_code(r[static_cast<std::size_t>(k)], g[static_cast<std::size_t>(k)],
                                            b[static_cast<std::size_t>(k)]);
    }
}

void DATCHR(std::span<std::int32_t> idata, int ni, std::span<float> rdata, int nr) {
    if (!ENTCHK(313, -1)) return;
    KENTRY.ARGNUM = 2;
    ni = ARGCHK(ni, 0, 10000);
    KENTRY.ARGNUM = 4;
    nr = ARGCHK(nr, 0, 10000);
    // The escape character sits in the low byte with three blanks above it, so an asterisk gives
    // hexadecimal 2020202A.
    const std::int32_t esc = static_cast<unsigned char>(KCHR.ESCAPE) | (' ' << 8) | (' ' << 16) | (' ' << 24);
    const std::int32_t iv[4] = {KCHR.SOFT, esc, KCHR.LANGREQ, KCHR.FONTREQ};
    ni = std::min(ni, static_cast<int>(idata.size()));
    nr = std::min(nr, static_cast<int>(rdata.size()));
    // The count is limited by the request, the caller's table and the four values available;
    // elements beyond that stay untouched.
    for (int k = 0; k < std::min(ni, 4); ++k) idata[static_cast<std::size_t>(k)] = iv[k];
    const float rv[10] = {KCHR.WIDTH, KCHR.HEIGHT, KCHR.SPACING, KCHR.SPACING2, KCHR.SINA,
                          KCHR.COSA,  KCHR.SHEAR,  KCHR.ANGLE,   KCHR.HJUST,    KCHR.VJUST};
    for (int k = 0; k < std::min(nr, 10); ++k) rdata[static_cast<std::size_t>(k)] = rv[k];
}

void DATCXC(std::string_view text, float& wmax, int& nlines) {
    if (!ENTCHK(316, -1)) return;
    KstateArea& s = KSTATE;
    // Only an open picture with device characters and slot word 2 bit 256 lets the device measure;
    // otherwise TXTEXT computes the extent.
    const bool measure = s.PICTURE != 0 && KCHR.SOFT == 0 && s.SLOT >= 1 && (s.SLOTREC(2, s.SLOT) & 256) != 0;
    if (!measure) {
        TXTEXT(text, 3, wmax, nlines);
        return;
    }
    // The device measures each segment: the character vectors go in NDC, the
    // returned end vector comes back in window units along the baseline.
    if (KCHR.FCHANGED) {
        // The measured width depends on language, font and spacing, so pending changes have to
        // reach the device before the first request.
        ORDPAR(OC_SET, S_LANG, KCHR.LANG);
        ORDPAR(OC_SET, S_FONT, KCHR.FONT);
        KCHR.FCHANGED = false;
    }
    if (KCHR.SPCHANGED) {
        const float sp[2] = {KCHR.SPACING, KCHR.SPACING2};
        ORDDAT(OC_ATTR, A_SPACING, std::span<const float>(sp), 2);
        KCHR.SPCHANGED = false;
    }
    // These factors turn window lengths into NDC lengths: a window 100 wide on a viewport 1 wide
    // gives 0.01.
    const float kx = s.VEXT(1) / s.WEXT(1), ky = s.VEXT(2) / s.WEXT(2);
    int case_state = 1, pos = 0;
    float line = 0.0f;
    wmax = 0.0f;
    nlines = 1;
    for (;;) {
        STRDEC(text, 3, case_state, pos);
        const int nb = KTEXT.NBUF;
        if (nb > 0) {
            ORDBLK.INST(1) = -nb;
            // Words 2 and 3 hold the width vector along the baseline, words 4 and 5 the height
            // vector at right angles to it. Each axis has its own factor because window and
            // viewport may differ in shape.
            ORDBLK.set_inst_real(2, KCHR.WIDTH * KCHR.COSA * kx);
            ORDBLK.set_inst_real(3, KCHR.WIDTH * KCHR.SINA * ky);
            ORDBLK.set_inst_real(4, -KCHR.HEIGHT * KCHR.SINA * kx);
            ORDBLK.set_inst_real(5, KCHR.HEIGHT * KCHR.COSA * ky);
            for (int k = 1; k <= nb; ++k) ORDBLK.DATA(k) = KTEXT.BUF[static_cast<std::size_t>(k - 1)];
            DEVREQ(5, 64 + RQ_TEXTEXT);
            // The reply overwrites words 2 and 3. Taking the length of the vector makes the result
            // independent of the text angle: (3, 4) counts as 5.
            const float ex = ORDBLK.inst_real(2) / kx, ey = ORDBLK.inst_real(3) / ky;
            line += std::sqrt(ex * ex + ey * ey);
        }
        const int st = KTEXT.STATUS;
        // Status 3 and status 4 both close the running width, but only 4 counts a new line; 2 and
        // 6 end the text.
        if (st == 3 || st == 4) {
            wmax = std::max(wmax, line);
            line = 0.0f;
            if (st == 4) nlines += 1;
        }
        if (st == 2 || st == 6) break;
    }
    // The last stretch ends without status 3 or 4, so it is compared here.
    wmax = std::max(wmax, line);
}

void DATMAR(float& sz) {
    if (!ENTCHK(318, -1)) return;
    sz = KCHR.MSIZE;
}

void DATUSR(float& x, float& y, float& z) {
    if (!ENTCHK(320, -1)) return;
    // UPT can move outside a picture, but the inquiry then reports zeros.
    const bool open = KSTATE.PICTURE != 0;
    x = open ? KSTATE.UPT(1) : 0.0f;
    y = open ? KSTATE.UPT(2) : 0.0f;
    z = open ? KSTATE.UPT(3) : 0.0f;
}

}  // namespace graphics
