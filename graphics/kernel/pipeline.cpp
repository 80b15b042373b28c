// The point pipeline: transformation, displacement, clipping against the
// window box, and the move / draw / line-style orders; the box visibility
// test of the text routines.
#include "graphics/kernel/pipeline.hpp"

#include "graphics/kernel/fill.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/matrix.hpp"
#include "graphics/kernel/ordblk.hpp"
#include "graphics/kernel/orders.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

// A weight below this limit is treated as lying at or behind the eye, where dividing by it gives
// no usable point.
constexpr float k_eps = 1.0e-6f;

bool box3() { return KSTATE.WDIM > 2; }

void send_pos(int subcode, const std::array<float, 3>& p) {
    ORDDAT(OC_POS, subcode, std::span<const float>(p), 3);
}

std::array<float, 3> divided(float x, float y, float z, float w) {
    // The shortcut returns the coordinates of ordinary two-dimensional points exactly and saves
    // three divisions.
    if (w == 1.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

// The point of the segment from window point 0 to window point 1
// (homogeneous) where z = zmax w.
std::array<float, 3> eye_crossing(const std::array<float, 4>& p0, const std::array<float, 4>& p1) {
    const float zmax = KSTATE.WMAX(3);
    const float n = p1[3] * zmax - p1[2];
    // t runs from point 1 to point 0 and is where zmax w - z becomes 0. With zmax 0.5, p0 having z
    // 0, w 1 and p1 having z 1, w 0, n is -1 and t is 2/3; that gives z 1/3 and w 2/3, whose
    // quotient is 0.5.
    const float t = n / (n + p0[2] - zmax * p0[3]);
    const float w = p1[3] + (p0[3] - p1[3]) * t;
    return {(p1[0] + (p0[0] - p1[0]) * t) / w, (p1[1] + (p0[1] - p1[1]) * t) / w, zmax};
}

// Clipping of the current segment, given the undivided end points.
void clip_segment(const std::array<float, 4>& p0, const std::array<float, 4>& p1) {
    KpipeArea& k = KPIPE;
    if (box3()) {
        const float zmax = KSTATE.WMAX(3);
        if (p0[3] >= k_eps && p1[3] < k_eps) {
            // If the end in front of the eye is already beyond zmax, no part of the segment is
            // visible and result 4 drops it.
            if (k.S[2] > zmax) {
                k.CLIPRES = 4;
                return;
            }
            k.E = eye_crossing(p0, p1);
        } else if (p0[3] < k_eps) {
            if (p1[3] < k_eps || k.E[2] > zmax) {
                k.CLIPRES = 4;
                return;
            }
            k.S = eye_crossing(p0, p1);
        }
    }
    CLPLIN();
}

std::array<float, 4> g_p0{};   // current window point before the new one, for CLPLIN
const bool g_p0_kept = plat::keep_for_process(g_p0);  // the graphics library lives as long as the process

}  // namespace

int OUTCOD(const std::array<float, 3>& p) {
    const KstateArea& s = KSTATE;
    int c = 0;
    // The comparisons are strict, so a point exactly on a side counts as inside. In a window of 0
    // to 100 by 0 to 50 the point (-1, 60) gets 1 + 8 = 9.
    if (p[0] < s.WMIN(1)) c |= 1;
    if (p[0] > s.WMAX(1)) c |= 2;
    if (p[1] < s.WMIN(2)) c |= 4;
    if (p[1] > s.WMAX(2)) c |= 8;
    if (box3()) {
        if (p[2] < s.WMIN(3)) c |= 16;
        if (p[2] > s.WMAX(3)) c |= 32;
    }
    return c;
}

void CLPINT(std::array<float, 3>& p, const std::array<float, 3>& q, int code) {
    // Only one side is handled per call, the one with the highest bit set in the code, so CLPLIN
    // recomputes the code and calls again.
    int bit = 32;
    while (bit > 1 && (code & bit) == 0) bit >>= 1;
    int axis = 0;
    float b = 0.0f;
    switch (bit) {
        case 1: axis = 0; b = KSTATE.WMIN(1); break;
        case 2: axis = 0; b = KSTATE.WMAX(1); break;
        case 4: axis = 1; b = KSTATE.WMIN(2); break;
        case 8: axis = 1; b = KSTATE.WMAX(2); break;
        case 16: axis = 2; b = KSTATE.WMIN(3); break;
        default: axis = 2; b = KSTATE.WMAX(3); break;
    }
    // The point q must not lie beyond the same side, or the crossing is not between the two. From
    // (-10, 0) towards (30, 20) with the side x = 0, t is -10 / -40 = 0.25 and y becomes 5.
    const float t = (p[axis] - b) / (p[axis] - q[axis]);
    for (int o = 0; o < 3; ++o) {
        if (o != axis) p[o] = p[o] + t * (q[o] - p[o]);
    }
    // The coordinate is set to the side itself, so rounding cannot leave it just outside and the
    // next OUTCOD clears this bit.
    p[axis] = b;
}

void CLPLIN() {
    KpipeArea& k = KPIPE;
    int cs = OUTCOD(k.S);
    int ce = OUTCOD(k.E);
    if (cs == 0 && ce == 0) {
        k.CLIPRES = 0;
        return;
    }
    int res = 0;
    if (cs != 0) {
        res = 1;
        for (int pass = 0; pass < 3 && cs != 0; ++pass) {
            // A shared bit means that both ends lie beyond the same side, so nothing of the
            // segment can cross the box.
            if ((cs & ce) != 0) {
                k.CLIPRES = 4;
                return;
            }
            CLPINT(k.S, k.E, cs);
            cs = OUTCOD(k.S);
        }
    }
    if (ce != 0) {
        for (int pass = 0; pass < 3 && ce != 0; ++pass) {
            CLPINT(k.E, k.S, ce);
            ce = OUTCOD(k.E);
        }
        res += 2;
    }
    // The result is 0 for an unchanged segment, 1 for a moved start, 2 for a moved end and 3 for
    // both; 4 means nothing is visible.
    k.CLIPRES = res;
}

void PNTOUT() {
    KpipeArea& k = KPIPE;
    KstateArea& s = KSTATE;
    std::array<float, 4> p{k.X, k.Y, k.Z, k.W};
    if (s.TRFLAG) VECMAT(std::array<float, 4>(p), std::span<const float>(s.M.data(), 16), p);
    if (k.MODE > 0) {
        for (int a = 0; a < 4; ++a) p[a] += s.DPT(a + 1);
    }
    // A negative mode marks a point that is already absolute, so DPT was not added above. The sign
    // is dropped so that the tests below see 2 or 3.
    if (k.MODE < 0) k.MODE = -k.MODE;
    k.X = p[0];
    k.Y = p[1];
    k.Z = p[2];
    k.W = p[3];
    k.CLIPRES = 0;
    if (k.PEN != 0) {
        k.E = divided(p[0], p[1], p[2], p[3]);
        if (s.CLIP || s.RESEND != 0) {
            k.S = divided(s.DPT(1), s.DPT(2), s.DPT(3), s.DPT(4));
            if (s.CLIP) {
                g_p0 = {s.DPT(1), s.DPT(2), s.DPT(3), s.DPT(4)};
                clip_segment(g_p0, p);
            }
        }
        if (k.CLIPRES != 4) {
            // The device must first go to the start if it is not there, or if clipping moved the
            // start onto the box.
            if (s.RESEND != 0 || k.CLIPRES == 1 || k.CLIPRES == 3) send_pos(P_MOVE, k.S);
            if (k.PEN != s.LSTYLE) {
                ORDPAR(OC_SET, S_LSTYLE, k.PEN);
                s.LSTYLE = k.PEN;
            }
            const int sub = k.MODE == 2 ? P_TEXTEND : k.MODE == 3 ? P_TEXTREF : P_DRAW;
            send_pos(sub, k.E);
            s.RESEND = 0;
            // A text reference point leaves the current window point as it was, so the update
            // below is skipped.
            if (k.MODE == 3) return;
        }
    }
    // The unclipped and undivided end is kept, so the next segment is clipped from its true start.
    for (int a = 1; a <= 4; ++a) s.DPT(a) = p[a - 1];
    // After a clipped end, a dropped segment or a pen-up move the device is not at DPT. Only this
    // mark is set, so several moves in a row cost a single move order at the next draw.
    if (k.CLIPRES >= 2 || k.PEN <= 0) s.RESEND = 1;
}

void PNTUSR() {
    KpipeArea& k = KPIPE;
    KstateArea& s = KSTATE;
    if (k.MODE >= 1) {
        // A two-dimensional displacement leaves z alone, whereas a two-dimensional absolute point
        // takes over the current z below.
        if (k.TWOD == 1) k.Z = 0.0f;
        s.UPT(1) += k.X;
        s.UPT(2) += k.Y;
        s.UPT(3) += k.Z;
        k.W = 0.0f;
    } else {
        if (k.TWOD == 1) k.Z = s.UPT(3);
        s.UPT(1) = k.X;
        s.UPT(2) = k.Y;
        s.UPT(3) = k.Z;
        k.W = 1.0f;
    }
    PNTOUT();
}

void PNTVEC() {
    // The vector moves only the window point; UPT stays where it was, and W 0 keeps the
    // translation of M out of it.
    KPIPE.Z = 0.0f;
    KPIPE.W = 0.0f;
    PNTOUT();
}

int CRNCOD(const std::array<float, 3>& corner) {
    const KstateArea& s = KSTATE;
    // The corner is taken as a displacement from the user point and added to DPT, so it lands
    // where drawing from the current point would put it, even if M has changed since.
    std::array<float, 4> d{corner[0] - s.UPT(1), corner[1] - s.UPT(2), corner[2] - s.UPT(3), 0.0f};
    if (s.TRFLAG) VECMAT(std::array<float, 4>(d), std::span<const float>(s.M.data(), 16), d);
    for (int a = 0; a < 4; ++a) d[a] += s.DPT(a + 1);
    // All six bits are set for a corner behind the eye, so it counts as beyond every side.
    if (box3() && d[3] < k_eps) return 63;
    return OUTCOD(divided(d[0], d[1], d[2], d[3]));
}

int BOXVIS(const float* corners, int n) {
    if (n < 1) return 4;
    int all = 63;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const int c = CRNCOD({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
        // The running AND keeps only the sides that all corners so far lie beyond. Corners with
        // codes 1 and 2 leave 0, so the box may cross the window and the result is 1.
        all &= c;
        if (c != 0) {
            any = true;
            if (all == 0) return 1;
        }
    }
    // A bit left over means the whole box lies beyond one side, giving 4; otherwise 0 means fully
    // inside and 1 partly or possibly visible.
    if (all != 0) return 4;
    return any ? 1 : 0;
}

void init_pipeline() {
    KPIPE = KpipeArea{};
    init_fill();
}

// The graphics library, started by the program, lives as long as the process.
const bool KPIPE_kept = plat::keep_for_process(KPIPE);

}  // namespace graphics
