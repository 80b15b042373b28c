// The definition of one line, read once from the model's store.
#include "linestatics/line_definition.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/moorsys.hpp"
#include "platform/fmath.hpp"

namespace linestatics {

// line_definition copies with the store's bounds into arrays sized by these constants; a mismatch
// would overrun them or leave entries out.
static_assert(kMaxStressStrain == model::MXSTS && kMaxBuoys == model::MXBUOY && kBuoyReals == model::NBUORE &&
                  kMaxBuoyPoints == model::MXNFZ,
              "the line definition holds what the store holds");

LineCurrent LineCurrent::first(int n, std::span<const float> z, std::span<const float> in_plane,
                               std::span<const float> normal) {
    LineCurrent c;
    const auto take = [n](std::span<const float> from, std::vector<float>& to) {
        // A negative N becomes 0 before the unsigned conversion, which would otherwise turn it
        // into a huge count. Each column is cut to its own length: N = 5 with 3 entries takes 3.
        const std::size_t k = std::min(static_cast<std::size_t>(std::max(n, 0)), from.size());
        to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(k));
    };
    take(z, c.z);
    take(in_plane, c.in_plane);
    take(normal, c.normal);
    return c;
}

namespace {

SegmentDefinition segment_from_store(int s) {
    using model::MOORSYS;
    SegmentDefinition d;
    d.ieltyp = MOORSYS.ieltyp(s);
    d.nel = MOORSYS.nel(s);
    d.ibuoy = MOORSYS.ibuoy(s);
    d.nea = MOORSYS.nea(s);
    d.istrain = MOORSYS.istrain(s);
    d.sleng = MOORSYS.sleng(s);
    d.dia = MOORSYS.dia(s);
    d.emod = MOORSYS.emod(s);
    d.emfact = MOORSYS.emfact(s);
    d.uwiw = MOORSYS.uwiw(s);
    d.watfac = MOORSYS.watfac(s);
    d.cdn = MOORSYS.cdn(s);
    d.cdl = MOORSYS.cdl(s);
    d.brkstr = MOORSYS.brkstr(s);
    // The curve's pairs, where the store has room for them (a segment with
    // more is refused by the methods that read it).
    if (d.nea >= 1 && d.nea <= model::MXSTS)
        for (int k = 1; k <= d.nea; ++k) {
            // Outside the range 1 to MXSTS the curve stays zero, while nea keeps the stored count.
            d.stresses[static_cast<std::size_t>(k - 1)] = MOORSYS.stress(k, s);
            d.strains[static_cast<std::size_t>(k - 1)] = MOORSYS.strain(k, s);
        }
    return d;
}

}  // namespace

// Fills the definition in stages, buoys, then line, then characteristic, checking each index
// before the store is read with it. An early return hands back what was filled so far and defaults
// for the rest.
LineDefinition line_definition(int il) {
    using model::MOORSYS;
    LineDefinition d;
    d.il = il;
    d.nbuoy = std::clamp(model::MOORDIM.nbuoy(), 0, model::MXBUOY);
    for (int b = 1; b <= model::MXBUOY; ++b) {
        BuoyDefinition& y = d.buoys[static_cast<std::size_t>(b - 1)];
        y.nfz = MOORSYS.buoint(1, b);
        y.ibdty = MOORSYS.buoint(2, b);
        for (int k = 1; k <= model::NBUORE; ++k) y.rea[static_cast<std::size_t>(k - 1)] = MOORSYS.buorea(k, b);
    }
    if (il < 1 || il > model::MXLIN) return d;
    const int ic = MOORSYS.lichar(il);
    d.ic = ic;
    d.tpx1 = MOORSYS.tpx1(il);
    d.tpx2 = MOORSYS.tpx2(il);
    d.x1ganc = MOORSYS.x1ganc(il);
    d.x2ganc = MOORSYS.x2ganc(il);
    if (ic < 1 || ic > model::MXCHA) return d;
    // These are views, not copies, so the store must outlive the definition. The columns are
    // picked by line, the level coordinates by characteristic.
    d.tables = {column(MOORSYS.tenslc, il), column(MOORSYS.txlc, il),   column(MOORSYS.tylc, il),
                column(MOORSYS.tzlc, il),   column(MOORSYS.susplc, il), column(MOORSYS.tenalc, il),
                column(MOORSYS.xllc, il),   column(MOORSYS.frexlc, il), levels(MOORSYS.zllc, ic)};
    d.linpty = MOORSYS.linpty(ic);
    d.npocha = MOORSYS.npocha(ic);
    d.npoint = MOORSYS.npoint(il);
    d.nvl = MOORSYS.nvl(ic);
    d.nseg = MOORSYS.nseg(ic);
    d.iseg1 = MOORSYS.iseg1(ic);
    d.ibotco = MOORSYS.ibotco(ic);
    d.icurli = MOORSYS.icurli(ic);
    d.anbot = MOORSYS.anbot(ic);
    d.tpx3 = MOORSYS.tpx3(ic);
    d.x3ganc = MOORSYS.x3ganc(ic);
    d.tmax = MOORSYS.tmax(ic);
    d.fric = MOORSYS.fric(ic);
    // The whole run of segments must fit: iseg1 = 4 with nseg = 3 needs rows 4 to 6. Otherwise the
    // list stays empty although nseg keeps its value.
    if (d.nseg >= 1 && d.iseg1 >= 1 && d.iseg1 + d.nseg - 1 <= model::MXSEG)
        for (int k = 1; k <= d.nseg; ++k) d.segments.push_back(segment_from_store(d.iseg1 + k - 1));
    return d;
}

SegmentSection segment_section(const SegmentDefinition& s) {
    // With uwiw = 870 and watfac = 0.87 the weight in air is 1000 and the buoyancy 130; a zero
    // watfac gives zero buoyancy.
    const float wair = s.watfac != 0.0f ? s.uwiw / s.watfac : s.uwiw;
    constexpr float rho_half = plat::fm::half_water_density_f;
    return {wair, wair - s.uwiw, rho_half * s.cdn * s.dia, rho_half * s.cdl * s.dia};
}

// First finds the hanging length h, then adds up weights over that length from the fairlead down.
float hanging_weight(const LineDefinition& line, float depth2) {
    const int nseg = static_cast<int>(line.segments.size());
    const float v = line.x3ganc - depth2;
    float len = 0.0f;
    for (const SegmentDefinition& g : line.segments) len += g.sleng;
    float h;
    if (line.ibotco == 0) {
        // Without bottom contact the slack line hangs in two vertical legs, h and h - v, which
        // together make len: v = 100 and len = 300 give h = 200.
        h = 0.5f * (v + len);
    } else {
        const float s = std::sin(line.anbot);
        // A length b lies on the slope and rises by s * b, so h = v - s * b and h + b = len. With
        // v = 100, len = 300 and s = 0.2, b = 250 and h = 50. A nearly vertical bottom is caught
        // first because 1 - s approaches zero.
        float b = s > 0.9999f ? 0.0f : std::max((len - v) / (1.0f - s), 0.0f);
        h = std::clamp(v - s * b, 0.0f, len);
    }
    float sum = 0.0f, rest = h;
    // Segments are stored from the anchor up, so counting down starts at the fairlead.
    for (int k = nseg; k >= 1; --k) {
        const SegmentDefinition& g = line.segment(k);
        // The last hanging segment counts only in part: h = 50 over segments of 30 and 40 takes 30
        // and then 20.
        sum += g.uwiw * std::min(g.sleng, rest);
        rest -= g.sleng;
        // Leaves before the buoy is considered, since the lower end of a partly hanging segment
        // rests below the hanging part.
        if (rest < 0.0f) break;
        // A buoy below the segment lifts the hanging line by its net
        // upward force (a clump weight, a negative one, adds to it); the
        // largest lift of its table keeps the estimate at the slack side.
        const int b = g.ibuoy;
        if (b > 0 && b <= kMaxBuoys && line.buoy(b).nfz >= 1) {
            const BuoyDefinition& y = line.buoy(b);
            // Starts from the first entry rather than 0, so a table of negative forces keeps its
            // sign: -500 and -400 give -400, which adds 400 to the sum.
            float lift = y.fbuoy(1);
            for (int j = 2; j <= y.nfz; ++j) lift = std::max(lift, y.fbuoy(j));
            sum -= lift;
        }
    }
    // Buoy lifts can exceed the weight, so the floor keeps the estimate positive.
    return std::max(sum, 100.0f);
}

float seabed_limit(const LineDefinition& line, float fairlead) {
    // The negated comparison also sends a NaN angle here, and a flat bottom never reaches the
    // division by its tangent.
    if (line.ibotco == 0 || !(line.anbot > 0.0f)) return std::numeric_limits<float>::infinity();
    return (line.x3ganc - fairlead) / std::tan(line.anbot);
}

}  // namespace linestatics
