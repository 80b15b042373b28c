// The definition of one mooring line as the line statics and the line
// dynamics take it: the values of its characteristic, its segments from the
// anchor up, the buoys of the system, the places of its fairlead and its
// anchor, the depth of its anchor, the tables of its characteristic and the
// current acting on it.
//
// The caller builds it once (line_definition(il) reads the model's store) and
// hands it to the catenary method (LICON1), the cable finite-element method
// (LICON2), their dispatcher (LICONF), the tabulation of a characteristic
// (LICHA1, LICHA2), and to the dynamic tension's methods (the simplified
// dynamic model, its drag linearisation and the element method), which read
// nothing of the model themselves.  The items keep the names of the system
// file (and of the store's accessors).
//
//     linestatics::LineDefinition line = linestatics::line_definition(il);
//     line.current = linestatics::LineCurrent::first(ncur, zlev, in_plane, normal);  // when it acts
//     linestatics::LICON1({.line = line, .ibcond = 2, .depth2 = zfair, ...});
//
// Depths are positive downward.  The anchor stands on the seabed: x3ganc is
// the water depth at the anchor, and the bottom of a line with bottom contact
// rises from there at the angle anbot towards the fairlead.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "linestatics/characteristic/xlzlten.hpp"
#include "platform/farray.hpp"

namespace linestatics {

inline constexpr int kMaxStressStrain = 10;  ///< stress-strain pairs of one segment
inline constexpr int kMaxBuoys = 20;         ///< buoys of the system
inline constexpr int kBuoyReals = 17;        ///< reals of one buoy
inline constexpr int kMaxBuoyPoints = 6;     ///< points of a buoy's force table

namespace detail {
// Element k (1-based) of A, the index checked in the test build.
template <class A>
auto& item(A& a, int k) {
    if constexpr (plat::kBoundsCheck)
        if (k < 1 || static_cast<std::size_t>(k) > a.size())
            plat::bounds_failure(1, k, plat::Bounds{1, static_cast<long>(a.size())});
    return a[static_cast<std::size_t>(k - 1)];
}
}  // namespace detail

/// One segment of a line.
struct SegmentDefinition {
    int ieltyp = 0;  ///< 0 catenary, 1 rigid
    int nel = 0;     ///< number of elements
    int ibuoy = 0;   ///< buoy at the lower end (its number in the system), 0 none
    int nea = 0;     ///< stress-strain pairs, 1 = the linear modulus emod
    int istrain = 0; ///< stress-strain switch, 1 or 2
    float sleng = 0.0f;   ///< length, m
    float dia = 0.0f;     ///< diameter, m
    float emod = 0.0f;    ///< modulus of elasticity, N/m2
    float emfact = 0.0f;  ///< factor of elasticity
    float uwiw = 0.0f;    ///< unit weight in water, N/m
    float watfac = 0.0f;  ///< weight in water / weight in air
    float cdn = 0.0f;     ///< normal drag coefficient
    float cdl = 0.0f;     ///< longitudinal drag coefficient
    float brkstr = 0.0f;  ///< breaking load, N
    std::array<float, kMaxStressStrain> stresses{};  ///< the stress-strain curve: stresses, N/m2
    std::array<float, kMaxStressStrain> strains{};   ///< and strains
    float stress(int k) const { return detail::item(stresses, k); }
    float strain(int k) const { return detail::item(strains, k); }
};

/// One buoy (or clump weight): its force table, NFZ depths and the net upward
/// force at each, then its coefficients, in the store's order.
struct BuoyDefinition {
    int nfz = 0;    ///< points of the force table
    int ibdty = 0;  ///< buoy type
    std::array<float, kBuoyReals> rea{};
    float zbuoy(int k) const { return detail::item(rea, k); }        ///< depth of point k, m
    float fbuoy(int k) const { return detail::item(rea, nfz + k); }  ///< net upward force at point k, N
    float cdh() const { return detail::item(rea, 2 * nfz + 1); }     ///< horizontal drag coefficient
};

/// The current acting on a line, resolved into its vertical plane: the depths
/// of the levels and, at each, the component in the plane (positive from the
/// upper end towards the anchor) and the one normal to it.
struct LineCurrent {
    std::vector<float> z;         ///< level depths, m
    std::vector<float> in_plane;  ///< m/s
    std::vector<float> normal;    ///< m/s
    int levels() const { return static_cast<int>(z.size()); }
    /// The first N levels of the tables (none for N <= 0).
    static LineCurrent first(int n, std::span<const float> z, std::span<const float> in_plane,
                             std::span<const float> normal);
};

/// The tabulated characteristic of one line, as views of the store's tables
/// (the line's slot, NPOCHA points on each of NVL levels at the coordinates
/// ZLLC): the fairlead tension, its components, the suspended length, the
/// anchor tension, the horizontal distance and the friction excess at the
/// anchor.  Null views for a line without a characteristic.
struct LineTables {
    CharColumn tens, tx, ty, tz, susp, tenanc, xl, frexc;
    std::span<const float> zllc;
};

/// One line with its characteristic, segments, buoys and current.
struct LineDefinition {
    int il = 0;      ///< the line's number (named in messages)
    int ic = 0;      ///< its characteristic's number (named in messages)
    int linpty = 0;  ///< 1 table given, 2 catenary, 3 finite elements
    int npocha = 0;  ///< points per level of the characteristic: the rows of its tension grid
    int npoint = 0;  ///< points per level of the line's tables: npocha, or more where rows were put between
    int nvl = 0;     ///< vertical levels of the characteristic, 1 or 2
    int nseg = 0;    ///< number of segments
    int iseg1 = 0;   ///< index of the first segment in the system's segment table (named in messages)
    int ibotco = 0;  ///< bottom contact option
    int icurli = 0;  ///< 1 the current acts on the line
    float anbot = 0.0f;   ///< bottom angle from the horizontal, rad
    float tpx1 = 0.0f;    ///< fairlead x, vessel axes, m
    float tpx2 = 0.0f;    ///< fairlead y, vessel axes, m
    float tpx3 = 0.0f;    ///< fairlead depth below the vessel's reference point, m
    float x1ganc = 0.0f;  ///< anchor x, global axes, m
    float x2ganc = 0.0f;  ///< anchor y, global axes, m
    float x3ganc = 0.0f;  ///< anchor depth: the water depth at the anchor, m
    float tmax = 0.0f;    ///< largest tension of the characteristic, N
    float fric = 0.0f;    ///< bottom friction coefficient
    /// The NSEG segments from the anchor up; empty when they do not lie in
    /// the system's segment table (no line can then be computed).
    std::vector<SegmentDefinition> segments;
    int nbuoy = 0;  ///< buoys defined in the system
    /// The system's buoy table: buoy b is buoys[b - 1] (also beyond NBUOY).
    std::array<BuoyDefinition, kMaxBuoys> buoys{};
    LineTables tables;    ///< the characteristic's tables of the line
    LineCurrent current;  ///< none unless the caller sets it

    /// The characteristic's table with FIRST in the tension slot, as
    /// XLZLTEN reads it (tables.tens: the fairlead tension).
    CharTable table(CharColumn first) const {
        return {first, tables.tx, tables.ty, tables.tz, tables.susp, tables.tenanc, tables.xl, npoint, tables.zllc,
                nvl};
    }
    /// The fairlead in vessel axes (x, y, depth below the reference point).
    std::array<float, 3> fairlead() const { return {tpx1, tpx2, tpx3}; }
    /// The anchor in global axes (x, y, depth).
    std::array<float, 3> anchor() const { return {x1ganc, x2ganc, x3ganc}; }
    /// Segment K (1 .. NSEG) of the line.
    const SegmentDefinition& segment(int k) const { return detail::item(segments, k); }
    /// Buoy B (1 .. kMaxBuoys) of the system.
    const BuoyDefinition& buoy(int b) const { return detail::item(buoys, b); }
};

/// The definition of line IL from the model's store, without current.  A line
/// number or characteristic out of range gives a definition without
/// segments (NSEG 0), which every method refuses.
LineDefinition line_definition(int il);

/// Per-unit-length values of a segment, as the catenary and the
/// finite-element line models take them: the weight in air (the weight in
/// water over WATFAC, the weight in water itself when WATFAC is 0), the
/// buoyancy (weight in air less weight in water) and the normal and tangential
/// drag factors rho/2 CDN DIA and rho/2 CDL DIA (rho the sea water density).
struct SegmentSection {
    float wair = 0.0f, buoyancy = 0.0f, cdn = 0.0f, cdl = 0.0f;
};
SegmentSection segment_section(const SegmentDefinition& s);

/// The weight (N, at least 100) of the line hanging from its fairlead at the
/// depth DEPTH2 with no horizontal force, its anchor on the seabed: the
/// estimate of the least fairlead tension of the line's configurations.  A
/// buoy below the hanging part takes off the largest lift of its table (a
/// clump weight adds its weight).
float hanging_weight(const LineDefinition& line, float depth2);

/// The distance from the anchor beyond which a seabed rising towards the
/// fairlead (the line's bottom angle, positive) lies above the fairlead at
/// the depth FAIRLEAD: (anchor depth − fairlead depth) / tan(bottom angle).
/// Infinite for a line without bottom contact or on a bottom that does not
/// rise.  The characteristic ends short of it.
float seabed_limit(const LineDefinition& line, float fairlead);

}  // namespace linestatics
