// A test line for the line model: segments along a straight line from the
// anchor to the fairlead, or along a static shape given node by node, handed
// to the set-up and the assembly as the element-method tension routine hands
// them (control words, the line's definition with its segments, buoy, the
// seabed's angle and the anchor's depth as the characteristic holds it: below
// the water level, positive down, the same number as the static shape's depth
// at the anchor, then the static shape and tensions).
#pragma once

#include <cmath>
#include <vector>

#include "fdlines/fdlines.hpp"
#include "tests/support/scripted_port.hpp"

namespace fdtest {

struct Seg {
    float len, dia, emod, uwiw, watfac, cdn, cdl;
    int nel;
};

struct Line {
    std::vector<Seg> segs;
    float xanc = 0.0f, danc = 100.0f;   ///< anchor: horizontal position and depth
    float xfair = 300.0f, dfair = 10.0f; ///< fairlead
    float tension = 1.0e6f;              ///< static tension along the line, N
    int ibotco = 0;
    int linpty = 0;                      ///< the table method whose statics gave the shape (3: cable elements)
    float anbot = 0.0f;                  ///< the seabed's angle, rising from the anchor towards the fairlead, rad
    std::vector<float> freq;             ///< analysis frequencies, rad/s
    float watdep = 100.0f;
    int buoy_seg = 0;                    ///< segment whose lower end carries buoy 1 (0 none)
    std::vector<float> buoy;             ///< its 17 reals: depths, forces, cdh, cdv, mass, cmh, cmv
    int buoy_nfz = 0;
    /// A static shape given node by node (3 per node from the anchor: x, y and
    /// depth, positive down); empty: the nodes on the chord.
    std::vector<float> shape;
    std::vector<float> tensions;         ///< static tension per node, N; empty: `tension` everywhere
};

inline void fill_ifdctl(fdlines::FdModel& m, int nseg, int nel, int nbuoy, int ealen, int ibotco) {
    fdlines::FdControl& c = m.IFDCTL;
    c = fdlines::FdControl{};
    c.nseg = nseg;
    c.ealen = ealen;
    c.nbuoy = nbuoy;
    c.nnod = nel + 1;
    c.bottom_contact = ibotco;
    c.nel = nel;
    c.nfree = 3 * nel - 3;
}

/// Sets up and assembles the line; returns the status of the assembly.  The
/// set-up's pauses go to USER, or to a script when none is given.
inline int build(const Line& l, fdlines::FdModel& m, int iw = 6, frame::DialoguePort* user = nullptr) {
    const int nseg = static_cast<int>(l.segs.size());
    int nel = 0;
    for (const Seg& s : l.segs) nel += s.nel;
    const int nbuoy = l.buoy_seg > 0 ? 1 : 0;
    m.allocate(nel, nseg, nbuoy);
    fill_ifdctl(m, nseg, nel, nbuoy, nseg, l.ibotco);
    linestatics::LineDefinition line;
    line.nseg = nseg;
    line.ibotco = l.ibotco;
    line.linpty = l.linpty;
    line.anbot = l.anbot;
    // The anchor's depth goes over as the tension routine hands over the
    // characteristic's anchor coordinate: positive down.
    line.x3ganc = l.danc;
    float total = 0.0f;
    for (const Seg& g : l.segs) {
        linestatics::SegmentDefinition d;
        d.nel = g.nel;
        d.nea = 1;
        d.sleng = g.len;
        d.dia = g.dia;
        d.emod = g.emod;
        d.emfact = 1.0f;
        d.uwiw = g.uwiw;
        d.watfac = g.watfac;
        d.cdn = g.cdn;
        d.cdl = g.cdl;
        line.segments.push_back(d);
        total += g.len;
    }
    if (nbuoy) {
        line.segments[static_cast<std::size_t>(l.buoy_seg - 1)].ibuoy = 1;
        line.nbuoy = 1;
        line.buoys[0].nfz = l.buoy_nfz;
        line.buoys[0].ibdty = 1;
        for (std::size_t k = 0; k < l.buoy.size() && k < 17; ++k) line.buoys[0].rea[k] = l.buoy[k];
    }
    // Static shape: the one given, or the nodes spread along the chord by
    // unstretched length.
    std::vector<float> pts(3 * (nel + 1)), tens(nel + 1, l.tension), cur(3 * (nel + 1), 0.0f);
    if (!l.tensions.empty()) tens = l.tensions;
    int n = 0;
    float along = 0.0f;
    pts[0] = l.xanc;
    pts[1] = 0.0f;
    pts[2] = l.danc;
    for (const Seg& g : l.segs)
        for (int e = 0; e < g.nel; ++e) {
            along += g.len / g.nel;
            ++n;
            const float t = along / total;
            pts[3 * n] = l.xanc + t * (l.xfair - l.xanc);
            pts[3 * n + 1] = 0.0f;
            pts[3 * n + 2] = l.danc + t * (l.dfair - l.danc);
        }
    if (!l.shape.empty()) pts = l.shape;
    const float pos6[6] = {l.xfair, 0.0f, l.dfair, 0.0f, 0.0f, 0.0f};
    fdlines::FEMCTL(m, l.freq, l.watdep);
    testsupport::ScriptedPort script;  // the model runs without the dialogue
    fdlines::INISYS(m, line, pts, tens, cur, pos6, l.watdep, user != nullptr ? *user : script);
    if (fdlines::BUILDFEM(m, iw) != 0) return -1;
    return fdlines::BUILDSYS(m, iw);
}

/// A taut single-segment wire: EA 1e8 N, 1000 m long horizontal-ish.
inline Line taut_wire(int nel = 40) {
    Line l;
    // dia 0.1 m; emod so that EA = 1e8 N; weight 100 N/m in water, 0.85 ratio.
    const float dia = 0.1f;
    l.segs.push_back(Seg{1000.0f, dia, 1.0e8f / (0.7853982f * dia * dia), 100.0f, 0.85f, 1.2f, 0.1f, nel});
    l.xanc = 0.0f;
    l.danc = 60.0f;
    l.xfair = 1000.0f;
    l.dfair = 60.0f;
    l.tension = 1.0e6f;
    for (int i = 0; i < 20; ++i) l.freq.push_back(0.2f + 0.05f * i);
    return l;
}

}  // namespace fdtest
