// The lines of the mooring system at a trial position of the vessel in the
// horizontal plane (LINTEN), and the resultant of a list of line tensions
// (LINFOR).
//
// Per-line arrays are indexed by the line number: element L-1 holds line L
// (the columns of MOORSYS, e.g. MOORSYS.linrea.span_at(MXLIN, 1, 11) for the
// winch runs).  The characteristic tables are read at one vertical level.
//
//     float fx, fy, mz, tmax;  int lmax;
//     computations::LINTEN({.mode = 3, .x1 = x1, .x2 = x2, .head = head, .xwinch = xwinch, ...,
//                           .tab = computations::moorsys_tables(1), ..., .fx1 = fx, .fx2 = fy, .xmom = mz,
//                           .tmax = tmax, .lmax = lmax});
#pragma once

#include <span>
#include <vector>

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
/// The points per level of every line's table (MOORSYS.npoint), indexed by
/// line number - 1.
std::vector<int> table_points();

/// The tables of MOORSYS at level LEV.
LineTables moorsys_tables(int lev);

/// The mooring lines at one trial position of the vessel and what LINTEN
/// gives back.  Per-line spans are indexed by line number - 1; the scalar
/// results go straight to the caller's variables.
struct LineTensionCall {
    int mode = 0;                   ///< 0 geometry only; 1 horizontal tension; 2 also fairlead; 3+ also anchor, suspended length
    float x1 = 0.0f;                ///< trial position of the vessel origin, global x, m
    float x2 = 0.0f;                ///< trial position of the vessel origin, global y, m
    float head = 0.0f;              ///< trial heading, rad
    std::span<const float> xwinch;  ///< winch run per line (taken off the distance to the anchor), m
    std::span<const float> tpx1;    ///< fairlead x per line, vessel axes, m
    std::span<const float> tpx2;    ///< fairlead y per line, vessel axes, m
    std::span<const float> x1ganc;  ///< anchor x per line, global axes, m
    std::span<const float> x2ganc;  ///< anchor y per line, global axes, m
    LineTables tab;                 ///< the characteristic tables at one level (no tables: geometry only)
    std::span<const int> npoint;    ///< table points per line (table_points)
    int nlin = 0;                   ///< number of listed lines
    std::span<const int> iline;     ///< the listed line numbers
    std::span<const int> lichar;    ///< characteristic per line
    std::span<const int> intact;    ///< per line: 1 intact, 0 broken (left out of the resultant)
    int iout = 6;                   ///< message unit
    std::span<float> xhor;          ///< out per line: horizontal distance fairlead to anchor, m
    std::span<float> alfa;          ///< out per line: direction fairlead to anchor relative to the heading, rad
    std::span<float> tens;          ///< out per line: fairlead tension, N (mode 2 and above)
    std::span<float> tensx;         ///< out per line: horizontal tension, N (mode 1 and above)
    std::span<float> tensa;         ///< out per line: anchor tension, N (mode 3 and above)
    std::span<float> suspl;         ///< out per line: suspended length, m (mode 3 and above)
    float& fx1;                     ///< out: resultant horizontal force of the intact lines, global x, N
    float& fx2;                     ///< out: the same, global y, N
    float& xmom;                    ///< out: its yaw moment about the vessel origin, N m
    float& tmax;                    ///< out: the largest tension of the intact lines, N
    int& lmax;                      ///< out: its line (0 when none is positive)
};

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
/// skipped.  (The items of C, named in upper case.)
void LINTEN(const LineTensionCall& C);

/// The listed lines of MOORSYS evaluated at the vessel position X1, X2 (m,
/// global) and heading HEAD (rad): their horizontal distances, directions
/// and horizontal tensions in MOORSYS (xhor, alfa, thor) are those of that
/// position afterwards, from the first level of the tables.  FX1, FX2: the
/// lines' resultant force in global axes, XMOM their moment (N, N m).  IOUT:
/// the screen unit of LINTEN's messages.
void lines_at_position(float x1, float x2, float head, int iout, float& fx1, float& fx2, float& xmom);

/// Resultant FX = sum T cos a, FY = sum T sin a, M = sum T (x sin a - y cos a)
/// of the intact lines among the N listed in ILINE (tension TEN, direction
/// ALFA, fairlead X, Y, all indexed by line number).  N < 1: all 0.
void LINFOR(int N, std::span<const int> ILINE, std::span<const int> INTACT, std::span<const float> TEN,
            std::span<const float> ALFA, std::span<const float> X, std::span<const float> Y, float& FX, float& FY,
            float& M);

}  // namespace computations
