// The mooring lines at a trial position in the horizontal plane (LINTEN) and
// the resultant of a list of line tensions (LINFOR).
#include "computations/linten.hpp"

#include <algorithm>
#include <cmath>

#include "frame/geom.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/line_dialogue.hpp"
#include "model/moorsys.hpp"

namespace computations {

namespace {

bool in_range(int k, std::size_t n) { return k >= 1 && static_cast<std::size_t>(k) <= n; }
std::size_t at(int k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

LineTables moorsys_tables(int lev) {
    using model::MOORSYS;
    return LineTables{&MOORSYS.tenslc, &MOORSYS.txlc, &MOORSYS.susplc, &MOORSYS.tenalc, &MOORSYS.xllc, lev};
}

void LINTEN(const LineTensionCall& C) {
    const int MODE = C.mode, NLIN = C.nlin, IIN = C.iin, IOUT = C.iout;
    const float X1 = C.x1, X2 = C.x2, HEAD = C.head, PI = C.pi;
    const std::span<const float> XWINCH = C.xwinch, TPX1 = C.tpx1, TPX2 = C.tpx2, X1GANC = C.x1ganc,
                                 X2GANC = C.x2ganc;
    const LineTables& TAB = C.tab;
    const std::span<const int> NPOCHA = C.npocha, ILINE = C.iline, LICHAR = C.lichar, INTACT = C.intact;
    const std::span<float> XHOR = C.xhor, ALFA = C.alfa, TENS = C.tens, TENSX = C.tensx, TENSA = C.tensa,
                           SUSPL = C.suspl;
    float &FX1 = C.fx1, &FX2 = C.fx2, &XMOM = C.xmom, &TMAX = C.tmax;
    int& LMAX = C.lmax;
    float fx = 0.0f, fy = 0.0f;
    XMOM = 0.0f;
    TMAX = 0.0f;
    LMAX = 0;
    const float ca = std::cos(HEAD), sa = std::sin(HEAD);
    const std::size_t nper = XHOR.size();
    for (int k = 1; k <= NLIN && in_range(k, ILINE.size()); ++k) {
        const int il = ILINE[at(k)];
        if (!in_range(il, nper) || !in_range(il, XWINCH.size()) || !in_range(il, LICHAR.size())) continue;
        const std::size_t l = at(il);
        // Geometry: the fairlead in global axes and the way to the anchor.
        const float g1 = X1 + TPX1[l] * ca - TPX2[l] * sa;
        const float g2 = X2 + TPX1[l] * sa + TPX2[l] * ca;
        const float d1 = X1GANC[l] - g1, d2 = X2GANC[l] - g2;
        XHOR[l] = std::sqrt(d1 * d1 + d2 * d2);
        const float rel = frame::DIRANG(PI, d2, d1) - HEAD;
        ALFA[l] = rel;
        if (MODE <= 0) continue;

        const int ic = LICHAR[l];
        if (!in_range(ic, NPOCHA.size()) || TAB.xllc == nullptr) continue;
        float ta = 0.0f, tb = 0.0f, tc = 0.0f, td = 0.0f;
        int ipos = 0, ist = 0;
        linestatics::ProgramDialogue line_dialogue;
        linestatics::XLTEN(0, il, XHOR[l] - XWINCH[l], MODE, TAB.col(*TAB.tenslc, il), TAB.col(*TAB.txlc, il),
                           TAB.col(*TAB.susplc, il), TAB.col(*TAB.tenalc, il), TAB.col(*TAB.xllc, il), NPOCHA[at(ic)],
                           ta, tb, tc, td, ipos, IIN, IOUT, line_dialogue, ist);
        // XLTEN supplies the horizontal tension always, the fairlead tension
        // from mode 2 and the rest from mode 3 (all four beyond the table).
        TENSX[l] = tb;
        if (MODE >= 2 || ipos != 0) TENS[l] = ta;
        if (MODE >= 3 || ipos != 0) {
            SUSPL[l] = tc;
            TENSA[l] = td;
        }
        const float flag = static_cast<float>(INTACT[l]);
        const float h = TENSX[l] * flag;
        const float m = (MODE == 1 ? TENSX[l] : TENS[l]) * flag;
        if (m > TMAX) {
            TMAX = m;
            LMAX = il;
        }
        const float lx = h * std::cos(rel), ly = h * std::sin(rel);
        fx += lx;
        fy += ly;
        XMOM += TPX1[l] * ly - TPX2[l] * lx;
    }
    FX1 = fx * ca - fy * sa;
    FX2 = fx * sa + fy * ca;
}

void LINTEN(int MODE, float X1, float X2, float HEAD, std::span<const float> XWINCH, std::span<const float> TPX1,
            std::span<const float> TPX2, std::span<const float> X1GANC, std::span<const float> X2GANC,
            const LineTables& TAB, std::span<const int> NPOCHA, int NLIN, std::span<const int> ILINE,
            std::span<const int> LICHAR, std::span<const int> INTACT, int IIN, int IOUT, float PI,
            std::span<float> XHOR, std::span<float> ALFA, std::span<float> TENS, std::span<float> TENSX,
            std::span<float> TENSA, std::span<float> SUSPL, float& FX1, float& FX2, float& XMOM, float& TMAX,
            int& LMAX) {
    LINTEN(LineTensionCall{MODE, X1, X2, HEAD, XWINCH, TPX1, TPX2, X1GANC, X2GANC, TAB, NPOCHA, NLIN, ILINE, LICHAR,
                           INTACT, IIN, IOUT, PI, XHOR, ALFA, TENS, TENSX, TENSA, SUSPL, FX1, FX2, XMOM, TMAX, LMAX});
}

void LINFOR(int N, std::span<const int> ILINE, std::span<const int> INTACT, std::span<const float> TEN,
            std::span<const float> ALFA, std::span<const float> X, std::span<const float> Y, float& FX, float& FY,
            float& M) {
    FX = 0.0f;
    FY = 0.0f;
    M = 0.0f;
    for (int k = 1; k <= N && in_range(k, ILINE.size()); ++k) {
        const int il = ILINE[at(k)];
        if (!in_range(il, INTACT.size()) || INTACT[at(il)] == 0) continue;
        const std::size_t l = at(il);
        const float c = std::cos(ALFA[l]), s = std::sin(ALFA[l]);
        FX += TEN[l] * c;
        FY += TEN[l] * s;
        M += TEN[l] * (X[l] * s - Y[l] * c);
    }
}

}  // namespace computations
