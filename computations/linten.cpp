// The mooring lines at a trial position in the horizontal plane (LINTEN) and
// the resultant of a list of line tensions (LINFOR).
#include "computations/linten.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/geom.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "model/moorsys.hpp"

namespace computations {

namespace {

// Finds each line's distance, direction and tension for a given horizontal position and heading,
// and sums the pulls into a force and a moment. LINTEN does the work on arrays handed to it in one
// call record; lines_at_position fills that record from MOORSYS, so the distances, directions and
// horizontal tensions stored there are refreshed. LINFOR sums tensions that are already known.
// Line numbers start at 1, and in_range and at turn them into checked indices from 0.
bool in_range(int k, std::size_t n) { return k >= 1 && static_cast<std::size_t>(k) <= n; }
std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

std::vector<int> table_points() {
    using model::MOORSYS;
    // Indexed by line, not by characteristic. A line without a valid characteristic keeps a count
    // of 0.
    std::vector<int> n(model::MXLIN, 0);
    for (int il = 1; il <= model::MXLIN; ++il) {
        const int ic = MOORSYS.lichar(il);
        if (ic >= 1 && ic <= model::MXCHA) n[static_cast<std::size_t>(il - 1)] = MOORSYS.npoint(il);
    }
    return n;
}

LineTables moorsys_tables(int lev) {
    using model::MOORSYS;
    // Holds addresses of the MOORSYS tables and no copies, so a look-up sees their contents at the
    // time of the call.
    return LineTables{&MOORSYS.tenslc, &MOORSYS.txlc, &MOORSYS.susplc, &MOORSYS.tenalc, &MOORSYS.xllc, lev};
}

void lines_at_position(float x1, float x2, float head, int iout, float& fx1, float& fx2, float& xmom) {
    using model::MOORSYS;
    // Keeps only usable line numbers, in listed order; nlin in the call is then the length of this
    // list and not the stored count.
    std::vector<int> ilist;
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    for (int k = 1; k <= nlin; ++k)
        if (MOORSYS.iline(k) >= 1 && MOORSYS.iline(k) <= model::MXLIN) ilist.push_back(MOORSYS.iline(k));
    // Mode 1 needs only horizontal tensions, but a look-up beyond the table writes the other
    // quantities too. These arrays take them, so MOORSYS does not receive them.
    std::vector<float> scratch_t(model::MXLIN), scratch_a(model::MXLIN), scratch_s(model::MXLIN);
    float tmax = 0.0f;
    int lmax = 0;
    LINTEN({.mode = 1, .x1 = x1, .x2 = x2, .head = head, .xwinch = per_line(MOORSYS.xwinch(1)),
            .tpx1 = per_line(MOORSYS.tpx1(1)), .tpx2 = per_line(MOORSYS.tpx2(1)),
            .x1ganc = per_line(MOORSYS.x1ganc(1)), .x2ganc = per_line(MOORSYS.x2ganc(1)), .tab = moorsys_tables(1),
            .npoint = table_points(), .nlin = static_cast<int>(ilist.size()), .iline = ilist,
            .lichar = per_line(MOORSYS.lichar(1)), .intact = per_line(MOORSYS.intact(1)), .iout = iout,
            .xhor = per_line(MOORSYS.xhor(1)), .alfa = per_line(MOORSYS.alfa(1)), .tens = scratch_t,
            .tensx = per_line(MOORSYS.thor(1)), .tensa = scratch_a, .suspl = scratch_s, .fx1 = fx1, .fx2 = fx2,
            .xmom = xmom, .tmax = tmax, .lmax = lmax});
}

void LINTEN(const LineTensionCall& C) {
    float fx = 0.0f, fy = 0.0f;
    C.xmom = 0.0f;
    C.tmax = 0.0f;
    C.lmax = 0;
    const float ca = std::cos(C.head), sa = std::sin(C.head);
    const std::size_t nper = C.xhor.size();
    // Stops at the end of the list even if nlin is larger.
    for (int k = 1; k <= C.nlin && in_range(k, C.iline.size()); ++k) {
        const int il = C.iline[at(k)];
        if (!in_range(il, nper) || !in_range(il, C.xwinch.size()) || !in_range(il, C.lichar.size())) continue;
        const std::size_t l = at(il);
        // Geometry: the fairlead in global axes and the way to the anchor.
        const float g1 = C.x1 + C.tpx1[l] * ca - C.tpx2[l] * sa;
        const float g2 = C.x2 + C.tpx1[l] * sa + C.tpx2[l] * ca;
        const float d1 = C.x1ganc[l] - g1, d2 = C.x2ganc[l] - g2;
        C.xhor[l] = std::sqrt(d1 * d1 + d2 * d2);
        // The direction is made relative to the heading and is not reduced again, so it can be
        // negative: an anchor at 10 degrees with a heading of 30 gives -20. Its cosine and sine
        // are unaffected.
        const float rel = frame::DIRANG(d2, d1) - C.head;
        C.alfa[l] = rel;
        // With mode 0 or below only distances and directions are updated; force, moment and
        // maximum come out as zero.
        if (C.mode <= 0) continue;

        const int ic = C.lichar[l];
        const LineTables& tab = C.tab;
        if (!in_range(ic, static_cast<std::size_t>(model::MXCHA)) || !in_range(il, C.npoint.size()) || tab.xllc == nullptr) continue;
        float ta = 0.0f, tb = 0.0f, tc = 0.0f, td = 0.0f;
        int ipos = 0, ist = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::XLTEN(0, il, C.xhor[l] - C.xwinch[l], C.mode, tab.col(*tab.tenslc, il), tab.col(*tab.txlc, il),
                           tab.col(*tab.susplc, il), tab.col(*tab.tenalc, il), tab.col(*tab.xllc, il),
                           C.npoint[l], ta, tb, tc, td, ipos, C.iout, user, ist);
        // XLTEN supplies the horizontal tension always, the fairlead tension
        // from mode 2 and the rest from mode 3 (all four beyond the table).
        C.tensx[l] = tb;
        // What the mode does not supply is left unwritten, so the caller's earlier values remain
        // in those elements.
        if (C.mode >= 2 || ipos != 0) C.tens[l] = ta;
        if (C.mode >= 3 || ipos != 0) {
            C.suspl[l] = tc;
            C.tensa[l] = td;
        }
        // A broken line still gets its geometry and tension stored; the zero factor only keeps it
        // out of the force, the moment and the maximum.
        const float flag = static_cast<float>(C.intact[l]);
        const float h = C.tensx[l] * flag;
        const float m = (C.mode == 1 ? C.tensx[l] : C.tens[l]) * flag;
        // The maximum is of horizontal tension in mode 1 and of fairlead tension above that. Of
        // equal tensions the first listed line is kept, and lmax stays 0 when no intact line has a
        // positive tension.
        if (m > C.tmax) {
            C.tmax = m;
            C.lmax = il;
        }
        // Components in vessel axes. A pull of 100 at 90 degrees on a fairlead at (10, 0) gives ly
        // = 100 and a moment of 10 * 100 = 1000.
        const float lx = h * std::cos(rel), ly = h * std::sin(rel);
        fx += lx;
        fy += ly;
        C.xmom += C.tpx1[l] * ly - C.tpx2[l] * lx;
    }
    // Turns the summed force into global axes: at heading 90 degrees a pull of 100 along the
    // vessel becomes (0, 100). The moment is about the vertical axis and needs no turning.
    C.fx1 = fx * ca - fy * sa;
    C.fx2 = fx * sa + fy * ca;
}

void LINFOR(int N, std::span<const int> ILINE, std::span<const int> INTACT, std::span<const float> TEN,
            std::span<const float> ALFA, std::span<const float> X, std::span<const float> Y, float& FX, float& FY,
            float& M) {
    // Cleared first, so an empty list or one with only broken lines gives a zero resultant.
    FX = 0.0f;
    FY = 0.0f;
    M = 0.0f;
    for (int k = 1; k <= N && in_range(k, ILINE.size()); ++k) {
        const int il = ILINE[at(k)];
        // Only the length of INTACT is checked, so TEN, ALFA, X and Y must reach at least as far.
        if (!in_range(il, INTACT.size()) || INTACT[at(il)] == 0) continue;
        const std::size_t l = at(il);
        // The resultant is in the axes in which ALFA, X and Y are given; with the directions
        // LINTEN stores, these are vessel axes.
        const float c = std::cos(ALFA[l]), s = std::sin(ALFA[l]);
        FX += TEN[l] * c;
        FY += TEN[l] * s;
        M += TEN[l] * (X[l] * s - Y[l] * c);
    }
}

}  // namespace computations
