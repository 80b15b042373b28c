// Presentation layer: tables drawn as polylines (PLOTAB), as smooth curves
// through the points (PLOSMO), and single strokes (PLOLIN).  Undefined
// values (1.0E30 and above) break a curve.
#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/output.hpp"
#include "graphics/presentation/plosta.hpp"
#include "platform/run.hpp"

namespace graphics {
namespace {

using Vec = std::array<float, 2>;

// The window of at most four points of PLOSMO and its tangent system.
struct Smooth {
    // Index 0 is left unused so that points count from 1. p holds the page points, d the tangents
    // to be found, and b the right-hand side, each with an x and a y part.
    std::array<Vec, 5> p{}, d{}, b{};
    // h[i] is the chord length from point i to point i + 1 and serves as the curve parameter over
    // that interval.
    std::array<float, 4> h{};
    // Columns 1, 2 and 3 of a row hold the coefficients of the previous, own and next tangent.
    std::array<std::array<float, 4>, 5> a{};
};

// Fills the chord lengths and the two end rows of the tangent system. Mode 1 starts a new curve
// with zero second derivative at point 1, while mode 2 takes d[1] as already known from the window
// before. The divisions by h need distinct neighbouring points, which PLOSMO ensures by treating a
// repeated point as a break.
void SMOSET(Smooth& w, int n, int mode) {
    for (int i = 1; i <= n - 1; ++i)
        w.h[static_cast<std::size_t>(i)] = std::hypot(w.p[static_cast<std::size_t>(i + 1)][0] - w.p[static_cast<std::size_t>(i)][0],
                                                      w.p[static_cast<std::size_t>(i + 1)][1] - w.p[static_cast<std::size_t>(i)][1]);
    w.a[1][2] = 1.0f;
    if (mode == 1) {
        w.a[1][3] = 0.5f;
        for (int c = 0; c < 2; ++c) w.b[1][static_cast<std::size_t>(c)] = 1.5f / w.h[1] * (w.p[2][static_cast<std::size_t>(c)] - w.p[1][static_cast<std::size_t>(c)]);
    } else {
        w.a[1][3] = 0.0f;
        w.b[1] = w.d[1];
    }
    const auto un = static_cast<std::size_t>(n);
    // The last point gets zero second derivative as well: 2 d[n-1] + 4 d[n] = 6 / h times the last
    // chord.
    w.a[un][1] = 2.0f;
    w.a[un][2] = 4.0f;
    for (int c = 0; c < 2; ++c)
        w.b[un][static_cast<std::size_t>(c)] = 6.0f / w.h[un - 1] * (w.p[un][static_cast<std::size_t>(c)] - w.p[un - 1][static_cast<std::size_t>(c)]);
}

// Adds the rows for the inner points, which make the second derivative agree on both sides, then
// solves the tridiagonal system for d. SMOSET must have run first for the same n. With h0 = h1 = 1
// and points 0, 1, 2 on a line, the row reads 1, 4, 1 with right side 6, which tangents of 1
// satisfy.
void SMOSOL(Smooth& w, int n) {
    for (int i = 2; i <= n - 1; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float h0 = w.h[k - 1], h1 = w.h[k];
        w.a[k][1] = h1;
        w.a[k][2] = 2.0f * (h0 + h1);
        w.a[k][3] = h0;
        for (int c = 0; c < 2; ++c) {
            const auto cc = static_cast<std::size_t>(c);
            w.b[k][cc] = 3.0f / (h0 * h1) * (h0 * h0 * (w.p[k + 1][cc] - w.p[k][cc]) + h1 * h1 * (w.p[k][cc] - w.p[k - 1][cc]));
        }
    }
    // Forward elimination; the coefficient below the diagonal is not cleared because the back
    // substitution does not read it.
    for (int i = 1; i <= n - 1; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (w.a[k + 1][1] != 0.0f) {
            const float f = w.a[k + 1][1] / w.a[k][2];
            w.a[k + 1][2] -= f * w.a[k][3];
            for (int c = 0; c < 2; ++c) w.b[k + 1][static_cast<std::size_t>(c)] -= f * w.b[k][static_cast<std::size_t>(c)];
        }
    }
    const auto un = static_cast<std::size_t>(n);
    for (int c = 0; c < 2; ++c) w.d[un][static_cast<std::size_t>(c)] = w.b[un][static_cast<std::size_t>(c)] / w.a[un][2];
    for (int i = n - 1; i >= 1; --i) {
        const auto k = static_cast<std::size_t>(i);
        for (int c = 0; c < 2; ++c) {
            const auto cc = static_cast<std::size_t>(c);
            w.d[k][cc] = (w.b[k][cc] - w.a[k][3] * w.d[k + 1][cc]) / w.a[k][2];
        }
    }
}

// Draws the first ndraw - 1 intervals, each as a cubic of ns straight pieces. The cubic meets both
// points with their tangents; with h = 1, q = 1 and both tangents 1, a2 and a3 become 0 and a
// straight line is left.
void SMOCUR(const Smooth& w, int ndraw, int ns, int ipen) {
    for (int i = 1; i <= ndraw - 1; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float u = 1.0f / w.h[k];
        Vec a2{}, a3{};
        for (int c = 0; c < 2; ++c) {
            const auto cc = static_cast<std::size_t>(c);
            const float q = w.p[k + 1][cc] - w.p[k][cc];
            a2[cc] = 3.0f * u * u * q - (2.0f * w.d[k][cc] + w.d[k + 1][cc]) * u;
            a3[cc] = (w.d[k][cc] + w.d[k + 1][cc]) * u * u - 2.0f * u * u * u * q;
        }
        const float dt = w.h[k] / static_cast<float>(ns);
        // The first piece ends at dt, not 0, because the pen already stands on point k.
        float t = dt;
        for (int s = 1; s <= ns; ++s) {
            const float x = w.p[k][0] + w.d[k][0] * t + a2[0] * t * t + a3[0] * t * t * t;
            const float y = w.p[k][1] + w.d[k][1] * t + a2[1] * t * t + a3[1] * t * t * t;
            PLOPEN(x, y, ipen);
            t += dt;
        }
    }
}

}  // namespace

// Turns entry i, counted from 1, of a table into the page coordinate of axis k. An undefined value
// is returned unscaled so that the caller can still compare it with UNDEF. PLSCAL must have set
// the scale before.
float TABVAL(int k, std::span<const float> t, int i) {
    const float v = t[static_cast<std::size_t>(i - 1)];
    const PlostaArea& p = PLOSTA;
    return v < p.UNDEF ? p.PM(k, k) * v + p.PM(k, 4) : v;
}

// Lifts the pen to the upper x limit of the page at the y that DATUSR returns. The call with pen
// -1 returns at once in PLOPEN.
void PLOEND() {
    PLOPEN(0.0f, 0.0f, -1);
    float x = 0, y = 0, z = 0;
    DATUSR(x, y, z);
    PLOPEN(PLOSTA.PAGE(2, 1), y, 0);
}

void PLOTAB(std::span<const float> x, std::span<const float> y, int n, int ipen) {
    PLPUSH(621);
    PLARGN(3);
    n = ARGCHK(n, 1, 10000);
    // The shorter table limits n, so an empty table leaves 0 and the loop is skipped.
    n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
    PlostaArea& p = PLOSTA;
    if (p.SCALOK == 0) PLSCAL();
    // Pen 0 moves without drawing, so the first point and the first one after a gap start a new
    // stroke. With point 3 of 5 undefined, strokes 1-2 and 4-5 result.
    int pen = 0;
    for (int i = 1; i <= n; ++i) {
        const float xp = TABVAL(1, x, i), yp = TABVAL(2, y, i);
        if (xp < p.UNDEF && yp < p.UNDEF) {
            PLOPEN(xp, yp, pen);
            pen = ipen;
        } else {
            pen = 0;
        }
    }
    PLOEND();
    PLPOP();
}

// Takes a single point in user coordinates. There is no PLOEND here, so the pen stays at the point
// and the next stroke can go on from it.
void PLOLIN(float x, float y, int ipen) {
    PLPUSH(625);
    float xp = 0, yp = 0;
    PLOPAG(x, y, xp, yp);
    PLOPEN(xp, yp, ipen);
    PLPOP();
}

// Slides a window of four points along the table and draws just its first interval while more
// points follow. For six points, point 4 triggers interval 1-2, point 5 triggers 2-3, and point 6
// draws the remaining three.
void PLOSMO(std::span<const float> x, std::span<const float> y, int n, int ns, int ipen) {
    PLPUSH(622);
    PLARGN(3);
    n = ARGCHK(n, 2, 10000);
    PLARGN(4);
    ns = ARGCHK(ns, 1, 100);
    n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
    PlostaArea& p = PLOSTA;
    if (p.SCALOK == 0) PLSCAL();
    Smooth w;
    int mode = 1, count = 0, ndraw = 2;
    bool brk = false, dup = false;
    for (int i = 1; i <= n; ++i) {
        Vec v{TABVAL(1, x, i), TABVAL(2, y, i)};
        if (count >= 1) {
            const Vec& last = w.p[static_cast<std::size_t>(count)];
            if (std::fabs(v[0] - last[0]) + std::fabs(v[1] - last[1]) == 0.0f) {
                // A repeated point would give a zero chord, so it is sent down the path of an
                // undefined value; dup remembers that the curve goes on from there, with a corner.
                v[1] = p.UNDEF;
                dup = true;
            }
        }
        bool process = false;
        if (v[0] >= p.UNDEF || v[1] >= p.UNDEF) {
            brk = true;
            // No later point can influence this piece, so the whole rest of the window is drawn.
            ndraw = count;
            process = true;
        } else {
            count += 1;
            w.p[static_cast<std::size_t>(count)] = v;
            if (i == n) {
                ndraw = count;
                process = true;
            } else if (count == 4) {
                process = true;
            }
        }
        if (!process) continue;
        if (count >= 2) {
            // In mode 2 the pen already stands on the first point of the window, where the
            // previous interval ended.
            if (mode == 1) PLOPEN(w.p[1][0], w.p[1][1], 0);
            for (auto& row : w.a) row = {0, 0, 0, 0};
            SMOSET(w, count, mode);
            SMOSOL(w, count);
            SMOCUR(w, ndraw, ns, ipen);
        }
        if (i == n) break;
        if (brk) {
            mode = 1;
            ndraw = 2;
            brk = false;
            if (dup) {
                w.p[1] = w.p[static_cast<std::size_t>(count)];
                count = 1;
                dup = false;
            } else {
                count = 0;
            }
        } else {
            for (int k = 1; k <= 3; ++k) w.p[static_cast<std::size_t>(k)] = w.p[static_cast<std::size_t>(k + 1)];
            // The tangent solved at the joint becomes the fixed start tangent of the next window,
            // which keeps the slope continuous.
            w.d[1] = w.d[2];
            mode = 2;
            count = 3;
        }
    }
    PLOEND();
    PLPOP();
}

// The graphics library, started by the program, lives as long as the process.
const bool PLOSTA_kept = plat::keep_for_process(PLOSTA);

}  // namespace graphics
