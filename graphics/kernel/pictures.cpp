// Pictures (BGNPIC, ENDPIC), window and viewport, the user transformation
// with its stack, and the four coordinate conversions.
#include "graphics/kernel/pictures.hpp"

#include <array>
#include <cmath>

#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/matrix.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/orders.hpp"
#include "platform/run.hpp"
#include "platform/fmath.hpp"

namespace graphics {
namespace {

// The inverse survives between WINUSR calls so that mode 0 can reuse it. It starts as the
// identity, so mode 0 before any mode 1 returns the window point unchanged.
std::array<float, 16> g_inverse{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const bool g_inverse_kept = plat::keep_for_process(g_inverse);  // the graphics library lives as long as the process

std::span<float> mspan() { return {KSTATE.M.data(), 16}; }

std::array<float, 16> identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

void send_viewport() {
    const KstateArea& s = KSTATE;
    // Each axis sends its extent first and then its centre, not its two limits; send_window uses
    // the same order.
    const float v[6] = {s.VEXT(1), s.VCTR(1), s.VEXT(2), s.VCTR(2), s.VEXT(3), s.VCTR(3)};
    ORDDAT(OC_ATTR, A_VIEWPORT, std::span<const float>(v), 6);
}

void request_picture_control() {
    for (int k = 1; k <= 6; ++k) ORDBLK.INST(k) = 0;
    DEVREQ(6, 64 + RQ_PICTURE);
}

}  // namespace

void send_window() {
    const KstateArea& s = KSTATE;
    const float w[6] = {s.WEXT(1), s.WCTR(1), s.WEXT(2), s.WCTR(2), s.WEXT(3), s.WCTR(3)};
    ORDDAT(OC_ATTR, A_WINDOW, std::span<const float>(w), 6);
}

void BGNPIC(int n) {
    if (!ENTCHK(60, 2)) return;
    KENTRY.ARGNUM = 1;
    KstateArea& s = KSTATE;
    s.PICTURE = ARGCHK(n, 1, 268435455);
    // A window or viewport set while no picture is open was only stored, so both are sent here,
    // before the order that opens the picture.
    if (s.VDIM >= 1) send_viewport();
    if (s.WDIM >= 1) send_window();
    if (s.SLOTREC(1, s.SLOT) == 1) RAIERR(53, s.CURCODE);
    request_picture_control();
    ORDVAL(OC_PIC, n);
    s.ERR8 = 0;
    // The device position and attributes are treated as unknown in a new picture. The marks make
    // the next primitive send them, and LSTYLE 1 means that PNTOUT sends a line style only for
    // another pen value.
    s.RESEND = 1;
    s.LSTYLE = 1;
    KCHR.SPCHANGED = true;
    KCHR.JCHANGED = true;
    KCHR.FCHANGED = true;
    s.MSCHANGED = 1;
    // A device without its own colour table gets the code of colour 1, matching the COLOUR value
    // set below; code 0 is not sent.
    if ((s.SLOTREC(3, s.SLOT) & 1) == 0 && s.CTAB(1, s.SLOT) != 0) ORDPAR(OC_SET, S_COLCODE, s.CTAB(1, s.SLOT));
    s.COLOUR = 1;
    for (int a = 1; a <= 3; ++a) s.UPT(a) = 0.0f;
    // The user point is now the origin, and M applied to (0, 0, 0, 1) is the fourth column of M.
    // After a shift by (10, 5) the window point is therefore (10, 5, 0, 1), in step with UPT.
    for (int a = 1; a <= 4; ++a) s.DPT(a) = s.M(a, 4);
}

void ENDPIX() {
    KstateArea& s = KSTATE;
    // Order value 0 closes the picture; BGNPIC checks its number against a lower limit of 1, which
    // keeps the two apart.
    ORDVAL(OC_PIC, 0);
    if (s.SLOT >= 1 && s.SLOTREC(1, s.SLOT) == 1) {
        ORDBLK.INST(1) = 0;
        DEVREQ(1, 64 + RQ_ENDSTORED);
    }
    s.PICTURE = 0;
    s.ERR8 = -1;
    request_picture_control();
}

void ENDPIC() {
    if (!ENTCHK(61, 0)) return;
    ENDPIX();
}

void WINDW(std::span<const float> w) {
    if (!ENTCHK(20, -1)) return;
    KstateArea& s = KSTATE;
    s.WDIM = 2;
    for (int a = 1; a <= 2; ++a) {
        // W holds low and high limits in pairs, x in elements 0 and 1 and y in elements 2 and 3.
        const float lo = w[2 * a - 2], hi = w[2 * a - 1];
        const float ext = hi - lo;
        // Reversed limits give a negative extent and are rejected too. The error names the
        // position of the low limit, 1 for x and 3 for y.
        if (ext < 1.0e-6f) {
            RAIERR(152, 2 * a - 1);
            return;
        }
        s.WMIN(a) = lo;
        s.WMAX(a) = hi;
        s.WEXT(a) = ext;
        s.WCTR(a) = lo + ext / 2.0f;
    }
    s.PMIN = 1.0e-6f * s.WEXT(1);
    // Until CSIZES is called, the character size follows the window: a window of 100 by 50 gives
    // characters 1.25 wide and 1.25 high.
    if (!KCHR.SIZESET) {
        KCHR.WIDTH = 0.0125f * std::fabs(s.WEXT(1));
        KCHR.HEIGHT = 0.025f * std::fabs(s.WEXT(2));
    }
    if (s.PICTURE != 0) send_window();
}

void VPORT(std::span<const float> v) {
    if (!ENTCHK(40, 3)) return;
    KstateArea& s = KSTATE;
    for (int a = 1; a <= 2; ++a) {
        const float ext = v[2 * a - 1] - v[2 * a - 2];
        if (ext < 1.0e-6f) {
            RAIERR(152, 2 * a - 1);
            return;
        }
        s.VEXT(a) = ext;
        s.VCTR(a) = v[2 * a - 2] + ext / 2.0f;
    }
    // Unlike WINDW, this routine only stores its values; BGNPIC sends them with the next picture.
    s.VDIM = 2;
}

void CLICTL(int i) {
    if (!ENTCHK(22, -1)) return;
    KENTRY.ARGNUM = 1;
    KSTATE.CLIP = ARGCHK(i, 0, 1) == 1;
}

void MODTRN(int m) {
    if (!ENTCHK(23, -1)) return;
    KENTRY.ARGNUM = 2;
    KSTATE.TRMODE = ARGCHK(m, 0, 1);
}

void TRNCMP(std::span<const float> w) {
    KstateArea& s = KSTATE;
    // While TRFLAG is false M is the identity, so composing amounts to a copy. The flag also lets
    // the point routines skip the multiplication.
    if (!s.TRFLAG) {
        for (int k = 0; k < 16; ++k) s.M.data()[k] = w[k];
        s.TRFLAG = true;
        return;
    }
    // The old matrix is copied first because the product is written straight into M.
    std::array<float, 16> old{};
    for (int k = 0; k < 16; ++k) old[k] = s.M.data()[k];
    // The mode only swaps the factors, but that matters: a shift followed by a turn places points
    // differently from a turn followed by a shift.
    if (s.TRMODE == 0) {
        MATMUL(old, w, mspan());
    } else {
        MATMUL(w, old, mspan());
    }
}

void XLTMAT(float dx, float dy, float dz, std::span<float> w) {
    const auto id = identity();
    for (int k = 0; k < 16; ++k) w[k] = id[k];
    // Storage runs column by column, so elements 12 to 14 are the top of the fourth column, which
    // holds the translation.
    w[12] = dx;
    w[13] = dy;
    w[14] = dz;
}

void ROTMAT(float angle, int iaxis, std::span<float> w) {
    const auto id = identity();
    for (int k = 0; k < 16; ++k) w[k] = id[k];
    const float c = std::cos(angle), sn = std::sin(angle);
    // This maps one-based row and column to column storage: e(2, 3) is w[9].
    auto e = [&](int i, int j) -> float& { return w[4 * (j - 1) + i - 1]; };
    if (iaxis == 1) {
        e(2, 2) = c; e(3, 2) = sn; e(2, 3) = -sn; e(3, 3) = c;
    } else if (iaxis == 2) {
        e(1, 1) = c; e(1, 3) = sn; e(3, 1) = -sn; e(3, 3) = c;
    } else {
        // A positive angle turns x towards y, so 90 degrees takes (1, 0) to (0, 1); about axis 1
        // it turns y towards z, and about axis 2 z towards x. Any other axis number is treated as
        // 3.
        e(1, 1) = c; e(2, 1) = sn; e(1, 2) = -sn; e(2, 2) = c;
    }
}

void IDEN() {
    if (!ENTCHK(26, -1)) return;
    const auto id = identity();
    for (int k = 0; k < 16; ++k) KSTATE.M.data()[k] = id[k];
    KSTATE.TRFLAG = false;
}

void XLAT(float dx, float dy) {
    if (!ENTCHK(27, -1)) return;
    std::array<float, 16> w{};
    XLTMAT(dx, dy, 0.0f, w);
    TRNCMP(w);
}

void ROTAD(float a, int iaxis) {
    if (!ENTCHK(33, -1)) return;
    KENTRY.ARGNUM = 2;
    iaxis = ARGCHK(iaxis, 1, 3);
    std::array<float, 16> w{};
    // The degree factor is the rounded 0.0174533, not pi / 180: the rotated
    // plots (a turn of 90 degrees) place their points with it.
    ROTMAT(a * plat::fm::deg_to_rad_rounded_f, iaxis, w);
    TRNCMP(w);
}

void COMP(std::span<const float> t) {
    if (!ENTCHK(25, -1)) return;
    TRNCMP(t);
}

void SAVTRN(std::span<float> t) {
    if (!ENTCHK(34, -1)) return;
    for (int k = 0; k < 16; ++k) t[k] = KSTATE.M.data()[k];
}

void BGNTRN() {
    if (!ENTCHK(35, -1)) return;
    KstateArea& s = KSTATE;
    if (s.TRDEPTH >= MAXTRN) {
        RAIERR(162, s.TRDEPTH);
        return;
    }
    s.TRDEPTH += 1;
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) s.TRSTACK(i, j, s.TRDEPTH) = s.M(i, j);
    s.TRSFLAG(s.TRDEPTH) = s.TRFLAG ? 1 : 0;
    // The saved modes form a binary stack with the newest in the lowest bit: modes 1, 0, 1 give 5,
    // and ENDTRN takes them back by remainder and halving.
    s.TRMBITS = 2 * s.TRMBITS + s.TRMODE;
}

void ENDTRN() {
    if (!ENTCHK(36, -1)) return;
    KstateArea& s = KSTATE;
    if (s.TRDEPTH <= 0) {
        RAIERR(162, s.TRDEPTH);
        return;
    }
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) s.M(i, j) = s.TRSTACK(i, j, s.TRDEPTH);
    s.TRMODE = s.TRMBITS % 2;
    s.TRMBITS /= 2;
    // The saved flag belongs to the matrix just restored, so it is read before the depth goes
    // down.
    s.TRFLAG = s.TRSFLAG(s.TRDEPTH) != 0;
    s.TRDEPTH -= 1;
}

void WINNDC(float xw, float yw, float zw, float& xn, float& yn, float& zn) {
    if (!ENTCHK(248, -1)) return;
    const KstateArea& s = KSTATE;
    // The window position becomes a fraction, is centred about 0 and is scaled onto the viewport.
    // With window 0 to 100, viewport extent 1 and centre 0.5, xw = 25 gives (0.25 - 0.5) x 1 + 0.5
    // = 0.25.
    xn = ((xw - s.WMIN(1)) / s.WEXT(1) - 0.5f) * s.VEXT(1) + s.VCTR(1);
    yn = ((yw - s.WMIN(2)) / s.WEXT(2) - 0.5f) * s.VEXT(2) + s.VCTR(2);
    zn = ((zw - s.WMIN(3)) / s.WEXT(3) - 0.5f) * s.VEXT(3) + s.VCTR(3);
}

void NDCWIN(float xn, float yn, float zn, float& xw, float& yw, float& zw) {
    if (!ENTCHK(247, -1)) return;
    const KstateArea& s = KSTATE;
    // This undoes WINNDC step by step: with the same numbers 0.25 gives (0.25 - 0.5 + 0.5) x 100 /
    // 1 + 0 = 25.
    xw = (xn - s.VCTR(1) + 0.5f * s.VEXT(1)) * s.WEXT(1) / s.VEXT(1) + s.WMIN(1);
    yw = (yn - s.VCTR(2) + 0.5f * s.VEXT(2)) * s.WEXT(2) / s.VEXT(2) + s.WMIN(2);
    zw = (zn - s.VCTR(3) + 0.5f * s.VEXT(3)) * s.WEXT(3) / s.VEXT(3) + s.WMIN(3);
}

void USRWIN(float xu, float yu, float zu, float& xw, float& yw, float& zw) {
    if (!ENTCHK(250, -1)) return;
    std::array<float, 4> p{xu, yu, zu, 1.0f}, q = p;
    if (KSTATE.TRFLAG) VECMAT(p, mspan(), q);
    xw = q[0] / q[3];
    yw = q[1] / q[3];
    zw = q[2] / q[3];
}

void WINUSR(int mode, float xw, float yw, float zw, float& xu, float& yu, float& zu) {
    if (!ENTCHK(249, -1)) return;
    KENTRY.ARGNUM = 1;
    mode = ARGCHK(mode, 0, 1);
    // Mode 1 inverts the current M, while mode 0 uses the inverse from the last mode 1 call, even
    // if M has changed since. This saves an inversion per point in a series.
    if (mode == 1) {
        const int calls = KENTRY.CALLS;
        SAVTRN(g_inverse);
        // SAVTRN is an entry point with its own entry check, so the call count and routine number
        // are put back; an error raised below then names this routine.
        KENTRY.CALLS = calls;
        KENTRY.ROUTINE = 249;
        bool singular = false;
        MATINV(g_inverse, singular);
        if (singular) RAIERR(503, 0);
    }
    std::array<float, 4> p{xw, yw, zw, 1.0f}, q{};
    VECMAT(p, g_inverse, q);
    xu = q[0] / q[3];
    yu = q[1] / q[3];
    zu = q[2] / q[3];
}

}  // namespace graphics
