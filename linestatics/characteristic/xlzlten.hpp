// Interpolation in a tabulated line characteristic.
//
// XLZLTEN interpolates in a table of one or two vertical levels: for a
// horizontal distance XL and a level coordinate ZL the fairlead tension, the
// force components, the suspended length and the anchor tension, in any
// subset.  XLTEN interpolates in one level with any abscissa column and four
// ordinate columns.  Inside a table both use the quadratic through three
// points (the line through the first two where that quadratic falls at the
// first point); beyond the last point they extrapolate linearly.
//
//     using namespace linestatics;
//     plat::Array2<float> te(np, nv), tx(np, nv), ..., xl(np, nv);   // (point, level)
//     const CharTable tab{column(te), column(tx), ..., column(xl), np, zlevels, nv};
//     CharValues r;  int ipos, ist;
//     XLZLTEN(0, x, zl, tab, r, ipos, ist, 6);   // r.tens
#pragma once

#include <cstddef>
#include <span>

#include "frame/dialogue_port.hpp"
#include "platform/farray.hpp"

namespace linestatics {

/// A column of a characteristic table, (point, level), with leading
/// dimension LD: element (i, l) is p[(l-1)*ld + i-1].  Passed without copying.
struct CharColumn {
    const float* p = nullptr;
    int ld = 0;
    float operator()(int i, int l) const { return p[(l - 1) * ld + (i - 1)]; }
    /// The first N points of level L.
    std::span<const float> level(int l, int n) const {
        return std::span<const float>(p + static_cast<std::ptrdiff_t>((l - 1) * ld), static_cast<std::size_t>(n));
    }
};

/// The slot of line IL of a table of every line's characteristic, (point,
/// level, line).
inline CharColumn column(const plat::Array3<float>& table, int il) {
    return CharColumn{&table(1, 1, il), static_cast<int>(table.extent(1))};
}
/// A table of the caller's own, (points, levels).
inline CharColumn column(const plat::Array2<float>& table) {
    return CharColumn{table.data(), static_cast<int>(table.extent(1))};
}
/// The level coordinates zllc(1..2, IC) of a characteristic.
inline std::span<const float> levels(const plat::Array2<float>& zllc, int ic) {
    return std::span<const float>(&zllc(1, ic), static_cast<std::size_t>(zllc.extent(1)));
}

/// One line's characteristic table as XLZLTEN reads it: the abscissa column
/// XL, the column whose value is the first result (the fairlead tension, or
/// any column the caller puts in its place), the force components, the
/// suspended length and the anchor tension; NPOCHA points on each of NVL
/// levels at the coordinates ZLLC.
struct CharTable {
    CharColumn tens, tx, ty, tz, susp, tenanc, xl;
    int npocha = 0;
    std::span<const float> zllc;
    int nvl = 0;
};

/// The six results of an interpolation in a CharTable.
struct CharValues {
    float tens = 0.0f, tx = 0.0f, ty = 0.0f, tz = 0.0f, susp = 0.0f, tenanc = 0.0f;
};

/// MODE 0 the tension only; 1 the force components only; 2 both; 3 all six
/// results.  Results of the levels are weighted linearly in ZL (extrapolated
/// outside the levels; only level 1 within 0.001 of its coordinate).  Below
/// the first abscissa the first point's values (no extrapolation).  IPOS -1
/// when XL lay outside the abscissae of the last level evaluated, else 0.
/// ISTAT 0, or -1 with a report on IUNIT (results 0) for fewer than 3 points,
/// equal level coordinates, or abscissae that are not strictly ascending
/// where they are used.
void XLZLTEN(int MODE, float XL, float ZL, const CharTable& T, CharValues& R, int& IPOS, int& ISTAT, int IUNIT);

/// What XLTEN writes on IUNIT where X lies beyond its table (IWRITE): nothing;
/// the distance look-up's words (XTAB the distances: "ATTEMPT TO PLACE UPPER
/// TERMINAL POINT OF LINE ... M AWAY FROM ANCHOR."); or the horizontal-tension
/// look-up's words (XTAB the horizontal tensions, in N, printed in kN).
inline constexpr int XLTEN_QUIET = 0;
inline constexpr int XLTEN_BY_DISTANCE = 1;
inline constexpr int XLTEN_BY_TENSION = 2;

/// One level, abscissa XTAB (ascending) and ordinates Y1..Y4.  Inside: MODE 1
/// R2 only, 2 R2 and R1, otherwise all four.  Below: all four extrapolated
/// linearly, R1 at least Y1(1) - Y2(1) and R2 at least 0 (IPOS -1).  Beyond:
/// all four extrapolated linearly (IPOS 1), with a warning on IUNIT in the
/// words IWRITE names (above).  ISTAT 0; -1 for NPOCHA <= 2 or abscissae that are not
/// strictly ascending where used: then a message on IUNIT, a pause of
/// USER, results 0 and IPOS unchanged.
void XLTEN(int IWRITE, int IL, float X, int MODE, std::span<const float> Y1, std::span<const float> Y2,
           std::span<const float> Y3, std::span<const float> Y4, std::span<const float> XTAB, int NPOCHA, float& R1,
           float& R2, float& R3, float& R4, int& IPOS, int IUNIT, frame::DialoguePort& user, int& ISTAT);

}  // namespace linestatics
