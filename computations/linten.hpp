// The lines of the mooring system at a trial position of the vessel in the
// horizontal plane (LINTEN), and the resultant of a list of line tensions
// (LINFOR).
//
// Per-line arrays are indexed by the line number: element L-1 holds line L
// (the columns of MOORSYS, e.g. MOORSYS.linrea.span_at(MXLIN, 1, 11) for the
// winch runs).  The characteristic tables are read at one vertical level.
//
//     computations::LineTables tab = computations::moorsys_tables(1);
//     float fx, fy, mz, tmax;  int lmax;
//     computations::LINTEN(3, x1, x2, head, xwinch, tpx1, tpx2, x1ganc, x2ganc, tab, npocha, nlin, iline, lichar,
//                          intact, 5, 6, pi, xhor, alfa, tens, tensx, tensa, suspl, fx, fy, mz, tmax, lmax);
#pragma once

#include <span>

#include "platform/farray.hpp"
#include "model/moorsys.hpp"

namespace computations {

/// One vertical level of the five characteristic tables of every line
/// (point, level, line number): fairlead tension, horizontal tension,
/// suspended length, anchor tension and horizontal distance.
struct LineTables {
    const plat::Array3<float>* tenslc = nullptr;
    const plat::Array3<float>* txlc = nullptr;
    const plat::Array3<float>* susplc = nullptr;
    const plat::Array3<float>* tenalc = nullptr;
    const plat::Array3<float>* xllc = nullptr;
    int level = 1;
    /// Column of line IL of table T at this level (all its points).
    std::span<const float> col(const plat::Array3<float>& t, int il) const {
        return t.span_at(static_cast<std::size_t>(t.extent(1)), 1, level, il);
    }
};

/// Every line's value of a per-line item, indexed by line number - 1: the
/// view from line 1's entry of MOORSYS (the per-line tables keep an item of
/// all lines together).
inline std::span<float> per_line(float& first) { return std::span<float>(&first, model::MXLIN); }
inline std::span<int> per_line(int& first) { return std::span<int>(&first, model::MXLIN); }
/// The number of table points of every characteristic, from characteristic 1's entry.
inline std::span<int> per_characteristic(int& first) { return std::span<int>(&first, model::MXCHA); }

/// The tables of MOORSYS at level LEV.
LineTables moorsys_tables(int lev);

/// Distance XHOR and direction ALFA (relative to the heading, not reduced)
/// from fairlead to anchor of the NLIN lines ILINE at the trial position X1,
/// X2, HEAD, and with MODE > 0 their state from the tables at the distance
/// less the winch run: MODE 1 the horizontal tension TENSX, 2 also the
/// fairlead tension TENS, 3 or more also the anchor tension TENSA and the
/// suspended length SUSPL.  FX1, FX2 the resultant horizontal force of the
/// intact lines in global axes, XMOM its yaw moment about the vessel origin,
/// TMAX the largest tension of the intact lines (horizontal in mode 1,
/// fairlead tension above) and LMAX its line (the earlier one on a tie; 0
/// when none is positive).  Only the entries of the listed lines are
/// written; a line whose number or characteristic is outside the tables is
/// skipped.
void LINTEN(int MODE, float X1, float X2, float HEAD, std::span<const float> XWINCH, std::span<const float> TPX1,
            std::span<const float> TPX2, std::span<const float> X1GANC, std::span<const float> X2GANC,
            const LineTables& TAB, std::span<const int> NPOCHA, int NLIN, std::span<const int> ILINE,
            std::span<const int> LICHAR, std::span<const int> INTACT, int IIN, int IOUT, float PI,
            std::span<float> XHOR, std::span<float> ALFA, std::span<float> TENS, std::span<float> TENSX,
            std::span<float> TENSA, std::span<float> SUSPL, float& FX1, float& FX2, float& XMOM, float& TMAX,
            int& LMAX);

/// Resultant FX = sum T cos a, FY = sum T sin a, M = sum T (x sin a - y cos a)
/// of the intact lines among the N listed in ILINE (tension TEN, direction
/// ALFA, fairlead X, Y, all indexed by line number).  N < 1: all 0.
void LINFOR(int N, std::span<const int> ILINE, std::span<const int> INTACT, std::span<const float> TEN,
            std::span<const float> ALFA, std::span<const float> X, std::span<const float> Y, float& FX, float& FY,
            float& M);

}  // namespace computations
