// Presentation layer: entry and exit of its routines, pages, axes, rounded
// ranges, page scales and the drawing of axis lines and ticks.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/errors.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/presentation/plosta.hpp"

namespace graphics {
namespace {

// Deepest nesting of routines that call PLPUSH; KPLOSTK.ROUTINES must hold at least this many
// entries.
constexpr int k_maxdepth = 5;

// Stores how far outward the current axis has been filled, so that a later axis on the same side
// can continue there. It must run before CURAX or SIDE changes. SIDE 0, an axis through the
// current position, has nothing to store.
void save_side() {
    PlostaArea& p = PLOSTA;
    if (p.CURAX > 0 && p.SIDE > 0) p.SIDEPOS(p.SIDE, p.CURAX) = p.POSN;
}

// Marks axis a as changed and leaves the scaling to the next PLSCAL. No axis is selected
// afterwards, so labels need a new AXIS or SELAX.
void AXDEFD(int a) {
    PlostaArea& p = PLOSTA;
    p.SCALOK = 0;
    p.AXCHG(a) = 1;
    p.AXDEF(a) = 1;
    save_side();
    p.CURAX = 0;
    PLOPEN(0.5f, 1.0f, 0);
}

// The axis frame: (s, t) along and across the axis to page coordinates.
void set_axis_frame(float p0) {
    PlostaArea& p = PLOSTA;
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) p.AXM(i, j) = i == j ? 1.0f : 0.0f;
    // Axis 1 needs just a shift. Axis 2 is turned by a quarter, with s running up and t to the
    // left: s = 0.2, t = 0.1 lands 0.1 left of p0 and 0.2 above the lower page limit.
    if (p.CURAX == 1) {
        p.AXM(1, 4) = p.PAGE(1, 1);
        p.AXM(2, 4) = p0;
    } else {
        p.AXM(1, 1) = 0.0f;
        p.AXM(2, 1) = 1.0f;
        p.AXM(1, 2) = -1.0f;
        p.AXM(2, 2) = 0.0f;
        p.AXM(1, 4) = p0;
        p.AXM(2, 4) = p.PAGE(1, 2);
    }
}

void frame_point(float s, float t, float& x, float& y) {
    const PlostaArea& p = PLOSTA;
    x = p.AXM(1, 1) * s + p.AXM(1, 2) * t + p.AXM(1, 4);
    y = p.AXM(2, 1) * s + p.AXM(2, 2) * t + p.AXM(2, 4);
}

void AXDRAW() {
    PlostaArea& p = PLOSTA;
    std::int32_t id[1];
    float r[2];
    DATCHR(id, 0, r, 2);
    // The tick length follows the character size, and TICKDIR gives it its sign.
    const float tl = 0.5f * p.TICKDIR * r[1];
    float x[2], y[2];
    // The line runs from the far end back to the start, which leaves the pen near the first tick.
    frame_point(p.LEN, p.POSN, x[0], y[0]);
    frame_point(0.0f, p.POSN, x[1], y[1]);
    PLYLIN(x, y, 2, false, 1);
    float s = p.CFOFF;
    for (int i = 1; i <= p.CNTICK; ++i) {
        frame_point(s, p.POSN, x[0], y[0]);
        frame_point(s, p.POSN + tl, x[1], y[1]);
        PLYLIN(x, y, 2, false, 1);
        s += p.CPSTEP;
    }
    // Labels start where the ticks end.
    p.POSN += tl;
}

}  // namespace

// Sets the starting state: page limits 0.15 to 0.85, no axis defined, identity scale. The page is
// marked as changed so that the first PLSCAL computes both directions.
void PLINIT() {
    PlostaArea& p = PLOSTA;
    KSTATE.plo_initialised = true;
    KPLOSTK.DEPTH = 0;
    for (int d = 1; d <= 3; ++d) {
        p.PAGE(1, d) = 0.15f;
        p.PAGE(2, d) = 0.85f;
        p.PAGCHG(d) = 1;
        p.AXCHG(d) = 0;
        p.AXDEF(d) = 0;
    }
    p.CURAX = 0;
    p.SCALOK = 0;
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) p.PM(i, j) = i == j ? 1.0f : 0.0f;
    p.UNDEF = 1.0e30f;
    p.HATCH_MM = 0.3f;
}

// Entry of a presentation routine, to be matched by one PLPOP on each way out. It records the
// routine number that KENTRY holds while the routine runs.
void PLPUSH(int number) {
    if (!KSTATE.initialised) {
        // The first graphics call of all: the kernel initialises itself.
        (void)ENTCHK(number, -1);
    }
    if (!KSTATE.plo_initialised) PLINIT();
    KENTRY.CALLS += 1;
    KENTRY.ARGNUM = 0;
    KplostkArea& k = KPLOSTK;
    // A call that is too deep raises error 163 and is not recorded.
    if (k.DEPTH >= k_maxdepth) {
        RAIERR(163, k.DEPTH);
        return;
    }
    k.DEPTH += 1;
    k.ROUTINES[static_cast<std::size_t>(k.DEPTH - 1)] = number;
    KENTRY.ROUTINE = number;
    // The count is kept at the outermost entry and put back by PLPOP, so nested routines do not
    // add to it: a call that raises CALLS from 10 to 11 leaves it at 11.
    if (k.DEPTH == 1) k.SAVEDCALLS = KENTRY.CALLS;
}

// Names the argument checked next. It must be set again after a nested routine, because PLPOP
// clears it.
void PLARGN(int n) { KENTRY.ARGNUM = n; }

void PLPOP() {
    KplostkArea& k = KPLOSTK;
    if (k.DEPTH < 1) {
        RAIERR(163, k.DEPTH);
        return;
    }
    k.DEPTH -= 1;
    KENTRY.CALLS = k.SAVEDCALLS;
    // The calling routine becomes current again once a nested one ends.
    if (k.DEPTH > 0) KENTRY.ROUTINE = k.ROUTINES[static_cast<std::size_t>(k.DEPTH - 1)];
    KENTRY.ARGNUM = 0;
}

// Pen -1 leaves both the pen and the remembered last position alone.
void PLOPEN(float x, float y, int ipen) {
    if (ipen == -1) return;
    LINE(x, y, ipen);
    PLOSTA.LASTX = x;
    PLOSTA.LASTY = y;
}

// Needs at least one point, since the first is read before n is looked at. It calls LINE directly
// and so leaves LASTX and LASTY unchanged.
void PLYLIN(std::span<const float> x, std::span<const float> y, int n, bool closed, int ipen) {
    LINE(x[0], y[0], 0);
    for (int k = 1; k < n; ++k) LINE(x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)], ipen);
    if (closed) LINE(x[0], y[0], ipen);
}

void DEFPAG(float pmin, float pmax, int idir) {
    PLPUSH(600);
    // The position must be saved before CURAX is cleared below, or save_side would skip it.
    save_side();
    PLARGN(3);
    idir = ARGCHK(idir, 1, 3);
    PLARGN(2);
    if (pmin >= pmax) RAIERR(623, 0);
    PlostaArea& p = PLOSTA;
    p.SCALOK = 0;
    p.CURAX = 0;
    p.PAGE(1, idir) = pmin;
    p.PAGE(2, idir) = pmax;
    p.PAGCHG(idir) = 1;
    PLPOP();
}

void DEFAX(float vmin, float vmax, float step, int iax) {
    PLPUSH(601);
    PLARGN(4);
    iax = ARGCHK(iax, 1, 3);
    PLARGN(2);
    if (vmin == vmax) RAIERR(623, 0);
    PlostaArea& p = PLOSTA;
    p.AXLIM(1, iax) = vmin;
    p.AXLIM(2, iax) = vmax;
    PLARGN(3);
    // The step must point from vmin to vmax: an axis from 10 down to 0 takes -2, not 2.
    if ((vmax > vmin && step <= 0.0f) || (vmin > vmax && step >= 0.0f)) RAIERR(623, 0);
    p.STEP(iax) = step;
    AXDEFD(iax);
    PLPOP();
}

// Derives limits and step from the defined values of the table, aiming at about five intervals.
// The size of n is the count, and a negative n gives a descending axis.
void DEFAXA(std::span<const float> t, int n, int iax) {
    PLPUSH(670);
    PLARGN(2);
    const int na = ARGCHK(std::abs(n), 1, 10000);
    PLARGN(3);
    iax = ARGCHK(iax, 1, 3);
    float tmin = 0, tmax = 0, amin = 0, amax = 0, s = 0;
    MIMATB(t, na, 1, tmin, tmax);
    NICLAB(tmin, tmax, 5, amin, amax, s);
    PlostaArea& p = PLOSTA;
    if (n > 0) {
        p.AXLIM(1, iax) = amin;
        p.AXLIM(2, iax) = amax;
        p.STEP(iax) = s;
    } else {
        p.AXLIM(1, iax) = amax;
        p.AXLIM(2, iax) = amin;
        p.STEP(iax) = -s;
    }
    AXDEFD(iax);
    PLPOP();
}

void MIMATB(std::span<const float> t, int n, int inc, float& tmin, float& tmax) {
    PLPUSH(640);
    PLARGN(2);
    n = ARGCHK(n, 1, 10000);
    const float undef = PLOSTA.UNDEF;
    // The limits start reversed, so a table without defined values returns tmin = UNDEF and tmax =
    // -UNDEF.
    tmin = undef;
    tmax = -undef;
    for (int k = 0; k < n; ++k) {
        const long idx = static_cast<long>(k) * inc;
        if (idx < 0 || idx >= static_cast<long>(t.size())) break;   // never past the table
        const float v = t[static_cast<std::size_t>(idx)];
        if (v < undef) {
            tmin = std::min(v, tmin);
            tmax = std::max(v, tmax);
        }
    }
    PLPOP();
}

void NICLAB(float vmin, float vmax, int n, float& amin, float& amax, float& step) {
    PLPUSH(642);
    PLARGN(1);
    if (vmin >= vmax) RAIERR(113, 0);
    PLARGN(3);
    n = ARGCHK(n, 1, 1000);
    const float d = (vmax - vmin) / static_cast<float>(n);
    int e = static_cast<int>(std::log(d) / 2.3025851f);
    // The cast cuts toward zero, so d below 1 needs the next lower power. An exact 0.1 may get e =
    // -2, but then m = 10 picks factor 10 and the step is 0.1 again.
    if (d < 1.0f) e -= 1;
    const float p = std::pow(10.0f, static_cast<float>(e));
    const float m = d / p;
    // The thresholds are the geometric means of neighbouring factors: the roots of 2, 10 and 50.
    const float mult = m < 1.414214f ? 1.0f : m < 3.162278f ? 2.0f : m < 7.071068f ? 5.0f : 10.0f;
    step = mult * p;
    const float l = vmin / step;
    int kl = static_cast<int>(l);
    if (l < 0.0f) kl -= 1;
    // A quotient just short of a whole number through rounding counts as that number: 2.99999
    // gives 3, not 2. The min below still keeps vmin inside the range.
    if (std::fabs(1.0f - l + static_cast<float>(kl)) < 2.0e-5f) kl += 1;
    amin = std::min(static_cast<float>(kl) * step, vmin);
    const float h = vmax / step;
    int kh = static_cast<int>(h);
    if (h >= -1.0f) kh += 1;
    if (std::fabs(h + 1.0f - static_cast<float>(kh)) < 2.0e-5f) kh -= 1;
    amax = std::max(static_cast<float>(kh) * step, vmax);
    PLPOP();
}

// Computes scale, offset and ticks for both directions, and does nothing while SCALOK is 1. An
// undefined axis raises error 613 and leaves SCALOK at 0, so the next call tries again.
void PLSCAL() {
    PlostaArea& p = PLOSTA;
    if (p.SCALOK == 1) return;
    for (int d = 1; d <= 2; ++d) {
        if (p.AXDEF(d) == 0) {
            RAIERR(613, d);
            return;
        }
        if (p.AXCHG(d) == 0 && p.PAGCHG(d) == 0) continue;
        const float amin = p.AXLIM(1, d), amax = p.AXLIM(2, d), st = p.STEP(d);
        const float s = (p.PAGE(2, d) - p.PAGE(1, d)) / (amax - amin);
        p.AXCHG(d) = 0;
        p.PAGCHG(d) = 0;
        p.PM(d, d) = s;
        p.PM(d, 4) = p.PAGE(1, d) - amin * s;
        p.PSTEP(d) = st * s;
        const float r = amin / st;
        // Adding slightly less than 1 before cutting rounds up to the first multiple of the step,
        // but lets a start just past a multiple keep it. From 1 to 10 by 2, r = 0.5 gives 1.4999,
        // then 1, so the ticks are 2, 4, 6, 8 and 10.
        const float q = std::fabs(r) > 1000.0f ? 0.99f : 0.9999f;
        float first = amin;
        // For larger quotients the ticks start at amin itself.
        if (std::fabs(r) < 32000.0f) {
            const float f = std::trunc(r >= 0.0f ? r + q : r + q - 1.0f);
            first = f * st;
        }
        p.NTICK(d) = static_cast<int>((amax - first) / st + 1.0001f);
        p.FOFF(d) = s * (first - amin);
        p.FIRST(d) = first;
    }
    p.SCALOK = 1;
}

// Makes axis 1 or 2 current and copies its values into the C fields that AXDRAW, AXLAB and AXTIT
// use. A positive iax takes the lower or left page side, a negative one the opposite side. The
// tick values come from PLSCAL, which must have run.
void SELAX(int iax) {
    PLPUSH(603);
    PLARGN(1);
    save_side();
    if (std::abs(iax) != 1 && std::abs(iax) != 2) RAIERR(113, iax);
    PlostaArea& p = PLOSTA;
    p.CURAX = std::abs(iax);
    const float g = iax > 0 ? -1.0f : 1.0f;
    p.SIDE = iax > 0 ? 1 : 2;
    // t points up for axis 1 but left for axis 2, so the sign is reversed there to make ticks
    // point outward on either side.
    p.TICKDIR = p.CURAX == 1 ? g : -g;
    const int o = 3 - p.CURAX;
    const float p0 = p.SIDE == 1 ? p.PAGE(1, o) : p.PAGE(2, o);
    p.POSN = p.SIDEPOS(p.SIDE, p.CURAX);
    set_axis_frame(p0);
    const int a = p.CURAX;
    p.CAMIN = p.AXLIM(1, a);
    p.CAMAX = p.AXLIM(2, a);
    p.CSTEP = p.STEP(a);
    p.CFIRST = p.FIRST(a);
    p.CFOFF = p.FOFF(a);
    p.CPSTEP = p.PSTEP(a);
    p.CNTICK = p.NTICK(a);
    p.LEN = p.PAGE(2, a) - p.PAGE(1, a);
    PLPOP();
}

// Option 1 starts afresh at the page edge, 2 continues outside what is already on that side, and 0
// runs through the current position. A negative option sets the axis up without drawing it.
void AXIS(int iopt, int iax) {
    PLPUSH(610);
    PlostaArea& p = PLOSTA;
    if (p.SCALOK == 0) PLSCAL();
    PLARGN(1);
    iopt = ARGCHK(iopt, -3, 3);
    const bool draw = iopt >= 0;
    int opt = std::abs(iopt);
    // Option 0 cannot carry a sign, so -3 selects it without drawing.
    if (opt == 3) opt = 0;
    SELAX(iax);
    const int a = p.CURAX, o = 3 - a;
    float p0 = 0.0f;
    if (opt == 0) {
        float x = 0, y = 0, z = 0;
        DATUSR(x, y, z);
        p0 = o == 1 ? x : y;
        p.SIDE = 0;
        p.POSN = 0.0f;
    } else {
        if (opt == 2 && p.USED(p.SIDE, a) == 0) {
            // With nothing on this side yet, option 2 raises error 642 and goes on as option 1.
            RAIERR(642, 2);
            opt = 1;
        }
        p0 = p.SIDE == 1 ? p.PAGE(1, o) : p.PAGE(2, o);
        if (opt == 1) {
            p.USED(p.SIDE, a) = 1;
            p.SIDEPOS(p.SIDE, a) = 0.0f;
            p.POSN = 0.0f;
        } else {
            p.POSN = p.SIDEPOS(p.SIDE, a);
        }
    }
    // SELAX has already set the frame to the page edge; it is set again because option 0 uses
    // another p0.
    set_axis_frame(p0);
    if (draw) AXDRAW();
    PLPOP();
}

// Maps one point from user to page coordinates, scaling first if necessary. Unlike TABVAL it does
// not look for undefined values.
void PLOPAG(float xu, float yu, float& xp, float& yp) {
    PLPUSH(650);
    PlostaArea& p = PLOSTA;
    if (p.SCALOK == 0) PLSCAL();
    xp = p.PM(1, 1) * xu + p.PM(1, 4);
    yp = p.PM(2, 2) * yu + p.PM(2, 4);
    PLPOP();
}

}  // namespace graphics
