// The HP-GL command writer that both HP-GL drivers (the HP-GL/2 plot file
// and the HP-GL pen plotters) write through: characters into the shared
// output buffer, numbers, the commands with two arguments, the label size,
// direction and slant kept in force, the arc command, the marker strokes,
// and the move of the pen to an end point.
//
// Each function works on the words of the driver's state S that carry the
// same names in both drivers: the buffer (NBUF, NBUFMX, IOUT), the pen
// position (XPOS, YPOS, IXPOS, IYPOS, XENDP, YENDP, XCENP, YCENP) and the
// label settings in force (SIWOUT, SIHOUT, DIXOUT, DIYOUT, SLOUT).
//
//     hpgl::text(S, "SP");  hpgl::integer(S, pen);
//     hpgl::pair(S, "PA", x, y);                 // PAx,y
//     hpgl::label_size(S, w, h, 0.01f);           // SIw,h when it changed
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "drivers/textbuf.hpp"
#include "platform/fmath.hpp"

namespace drivers::hpgl {

/// Appends C; a full buffer is written out.
template <class State>
void put(State& s, int c)
{
    buf_put(s.NBUF, c);
    if (s.NBUF >= s.NBUFMX) buf_out(s.IOUT, s.NBUF);
}

/// Appends the characters of T.
template <class State>
void text(State& s, std::string_view t)
{
    for (char c : t) put(s, static_cast<unsigned char>(c));
}

/// I in decimal.
template <class State>
void integer(State& s, long long i)
{
    put_decimal(i, [&s](int c) { put(s, c); });
}

/// X to three decimals (put_real3).
template <class State>
void real(State& s, float x)
{
    put_real3(x, [&s](int c) { put(s, c); });
}

/// The command CMD with the whole numbers A and B: "CMDa,b".
template <class State>
void pair(State& s, std::string_view cmd, long long a, long long b)
{
    text(s, cmd);
    integer(s, a);
    put(s, ',');
    integer(s, b);
}

/// The command CMD with the reals A and B: "CMDa,b".
template <class State>
void pair_real(State& s, std::string_view cmd, float a, float b)
{
    text(s, cmd);
    real(s, a);
    put(s, ',');
    real(s, b);
}

/// SI with the character width W and height H (cm), when either differs
/// from the size in force by more than TOL.
template <class State>
void label_size(State& s, float w, float h, float tol)
{
    if (std::fabs(h - s.SIHOUT) > tol || std::fabs(w - s.SIWOUT) > tol) {
        pair_real(s, "SI", w, h);
        s.SIWOUT = w;
        s.SIHOUT = h;
    }
}

/// DI along the base line (AX, AY), scaled into -127..127, when it differs
/// from the direction in force by more than one unit.
template <class State>
void label_direction(State& s, float ax, float ay)
{
    float dx = ax, dy = ay;
    const float mx = std::max(std::fabs(dx), std::fabs(dy));
    if (mx > 127.0f) {
        dx = dx * 127.0f / mx;
        dy = dy * 127.0f / mx;
    }
    if (std::fabs(dx - s.DIXOUT) > 1.0f || std::fabs(dy - s.DIYOUT) > 1.0f) {
        pair_real(s, "DI", dx, dy);
        s.DIXOUT = dx;
        s.DIYOUT = dy;
    }
}

/// SL with the slant SL (written without a value below 0.01), when it
/// differs from the slant in force.
template <class State>
void label_slant(State& s, float sl)
{
    if (sl != s.SLOUT) {
        text(s, "SL");
        if (std::fabs(sl) >= 0.01f) real(s, sl);
        s.SLOUT = sl;
    }
}

/// The pen position moves to the end point E.
template <class State>
void move_to_end(State& s)
{
    s.XPOS = s.XENDP;
    s.YPOS = s.YENDP;
    s.IXPOS = to_int(s.XPOS);
    s.IYPOS = to_int(s.YPOS);
}

/// The sweep (degrees) of the arc from the pen position P through the end
/// point E about the centre C, given as E - P = (AX, AY) and C - P = (BX,
/// BY): a full circle when E is P; Q 1 turns it clockwise.
[[nodiscard]] inline float arc_sweep(float ax, float ay, float bx, float by, int q)
{
    const float d = ax * bx + ay * by, cr = ax * by - ay * bx;
    float sweep;
    if (ax == 0.0f && ay == 0.0f) {
        sweep = 360.0f;
    } else {
        const float a = d == 0.0f ? -90.0f : std::atan2(cr, d) * 180.0f / plat::fm::pi_f;
        sweep = (90.0f - a) * 2.0f;
    }
    if (q == 1 && sweep != 360.0f) sweep -= 360.0f;
    return sweep;
}

/// AA about the centre C with SWEEP and the chord angle that keeps the
/// chords of radius |(BX, BY)| about 8000 units / 5 degrees long at most.
template <class State>
void arc_command(State& s, float sweep, float bx, float by)
{
    pair(s, "AA", to_int(s.XCENP), to_int(s.YCENP));
    put(s, ',');
    real(s, sweep);
    put(s, ',');
    real(s, std::min(5.0f, 8000.0f / std::sqrt(bx * bx + by * by)));
}

/// Marker strokes on a 4 x 4 grid: bits 0-2 y, bits 3-5 x, bit 6 draw;
/// markers 0 to 7, each ended by -1.
constexpr int stroke(int x, int y, bool d) { return y + 8 * x + (d ? 64 : 0); }
inline constexpr std::array<std::array<int, 10>, 8> kMarkStrokes = {{
    {stroke(1, 1, 0), stroke(1, 3, 1), stroke(3, 3, 1), stroke(3, 1, 1), stroke(1, 1, 1), -1},
    {stroke(0, 0, 0), stroke(4, 0, 1), stroke(2, 4, 1), stroke(0, 0, 1), -1},
    {stroke(2, 0, 0), stroke(4, 4, 1), stroke(0, 4, 1), stroke(2, 0, 1), -1},
    {stroke(2, 0, 0), stroke(2, 4, 1), stroke(0, 2, 0), stroke(4, 2, 1), -1},
    {stroke(0, 0, 0), stroke(4, 4, 1), stroke(0, 4, 0), stroke(4, 0, 1), -1},
    {stroke(0, 0, 0), stroke(4, 0, 1), stroke(4, 4, 1), stroke(0, 4, 1), stroke(0, 0, 1), -1},
    {stroke(2, 0, 0), stroke(4, 2, 1), stroke(2, 4, 1), stroke(0, 2, 1), stroke(2, 0, 1), -1},
    {stroke(1, 0, 0), stroke(3, 0, 1), stroke(4, 1, 1), stroke(4, 3, 1), stroke(3, 4, 1), stroke(1, 4, 1),
     stroke(0, 3, 1), stroke(0, 1, 1), stroke(1, 0, 1), -1},
}};

/// The strokes of marker N (0-7; 8 draws 3 and 4 over each other) with the
/// grid's corner at (OX, OY) and its step STEP, each through PLOT(x, y, pen).
template <class Plot>
void marker(int n, int ox, int oy, int step, Plot plot)
{
    const auto strokes = [&](int m) {
        for (int e : kMarkStrokes[static_cast<std::size_t>(m)]) {
            if (e < 0) break;
            plot(ox + ((e >> 3) & 7) * step, oy + (e & 7) * step, (e & 64) ? 1 : 0);
        }
    };
    if (n == 8) {
        strokes(3);
        strokes(4);
    } else {
        strokes(n);
    }
}

}  // namespace drivers::hpgl
